#pragma once

// The editor's questions about objects that a walk of every object would answer: the classes derived from a class,
// the objects made from an archetype, the child Blueprints of a Blueprint, and the live object of a name inside an
// outer. ObjectQueryIndex answers them in time proportional to the answer.

#include "StandInHost/Objects/EngineObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace StandIn
{
class ObjectRegistry;
struct BlueprintRecord;
struct ClassRecord;

// The walks: every class of the registry derived from Base (bRecursive: at any depth, else its direct subclasses),
// in creation order, Base itself left out.
std::vector<std::shared_ptr<ClassRecord>> DerivedClassesByWalk(const ObjectRegistry& Objects, const EngineObject& Base,
                                                               bool bRecursive);
// Every live object whose chain of archetypes (ArchetypeOf) reaches Archetype, in creation order: the instances,
// and for a class default object the default objects of its class's subclasses (placed where their classes are).
std::vector<std::shared_ptr<EngineObject>> ArchetypeInstancesByWalk(const ObjectRegistry& Objects,
                                                                    const EngineObject& Archetype);
// The Blueprints (in creation order) whose generated class's super class is Parent.
std::vector<std::shared_ptr<EngineObject>> ChildBlueprintsByWalk(const ObjectRegistry& Objects,
                                                                 const ClassRecord& Parent);
// The live assets (in creation order) whose class is Class: data assets of a class of the project, data tables,
// worlds ... of the engine's.
std::vector<std::shared_ptr<EngineObject>> AssetsOfClassByWalk(const ObjectRegistry& Objects, const ClassRecord& Class);
// What a compile of the class re-instances (ObjectQueryIndex::ObjectsOfFamily): its default object, the objects made
// from it and the assets of it and of the classes derived from it.
std::vector<std::shared_ptr<EngineObject>> ObjectsOfFamilyByWalk(const ObjectRegistry& Objects,
                                                                 const std::shared_ptr<ClassRecord>& Class);
// The first live object (in creation order) of that name directly inside Outer (compared by id; null: an object
// without outer), or empty.
std::shared_ptr<EngineObject> LiveObjectNamedByWalk(const ObjectRegistry& Objects, const EngineObject* Outer,
                                                    const std::wstring& Name);

// The same answers from indexes derived from the registry: subclasses by super class, instances by the archetype
// they were made from (or by class, for those made from their class's default object), Blueprints by their
// generated class and assets by their class. Before it answers, the index looks again at its entries below every
// top-level object the registry noted as touched since (objects made, reached through a wrapper or edited), and at
// everything after a move or a package rename. Names are looked up in the registry's index of names
// (ObjectRegistry::FindLiveByName).
class ObjectQueryIndex
{
public:
    std::vector<std::shared_ptr<ClassRecord>> DerivedClasses(ObjectRegistry& Objects, const EngineObject& Base,
                                                             bool bRecursive);
    std::vector<std::shared_ptr<EngineObject>> ArchetypeInstances(ObjectRegistry& Objects,
                                                                  const EngineObject& Archetype);
    std::vector<std::shared_ptr<EngineObject>> ChildBlueprints(ObjectRegistry& Objects, const ClassRecord& Parent);
    std::vector<std::shared_ptr<EngineObject>> AssetsOfClass(ObjectRegistry& Objects, const ClassRecord& Class);
    std::shared_ptr<EngineObject> LiveObjectNamed(ObjectRegistry& Objects, const EngineObject* Outer,
                                                  const std::wstring& Name);
    // What a compile of Class re-instances: its default object, the live objects made from it (ArchetypeInstances) and
    // the live assets of it and of every class derived from it; each once, in no order. Read from the index in one pass
    // over the family, so that a compile costs what the family holds.
    std::vector<std::shared_ptr<EngineObject>> ObjectsOfFamily(ObjectRegistry& Objects,
                                                               const std::shared_ptr<ClassRecord>& Class);

    // Each answer is checked against its walk, and a difference throws std::logic_error. On for tests; a benchmark
    // turns it off.
    bool bCheckAgainstWalk = true;

private:
    // The lists of the index, each by the record its entries are listed under.
    enum EList
    {
        SubclassesBySuper,
        InstancesByArchetype,
        // Instances without an archetype of their own, made from their class's default object.
        InstancesByClass,
        BlueprintsByGeneratedClass,
        AssetsByClass,
        ListCount,
        NotListed = ListCount
    };
    struct FEntry
    {
        std::shared_ptr<EngineObject> Record;
        EList List = NotListed;
        const EngineObject* ListedUnder = nullptr;
    };
    // The records listed under each record, in no order (every answer is sorted by creation): a record leaves its
    // list in constant time however many share it (every class the project derives from one native class).
    using FList = std::unordered_map<const EngineObject*, std::unordered_set<const EngineObject*>>;

    // Where the record belongs now; NotListed for records of other kinds.
    static std::pair<EList, const EngineObject*> ListingOf(const EngineObject& Record);
    void Update(ObjectRegistry& Objects);
    void Rebuild(const ObjectRegistry& Objects);
    void Add(const std::shared_ptr<EngineObject>& Record);
    void Reindex(FEntry& Entry);
    // The entries listed under Under that still belong there.
    std::vector<const FEntry*> ListedUnder(EList List, const EngineObject* Under) const;
    // Calls Visit for each of them, in no order.
    template <typename Visitor>
    void ForEachListedUnder(EList List, const EngineObject* Under, const Visitor& Visit) const;
    std::vector<std::shared_ptr<EngineObject>> IndexedArchetypeInstances(const ObjectRegistry& Objects,
                                                                         const EngineObject& Archetype) const;

    bool bBuilt = false;
    // A record kept twice is listed twice by the walks: the index then answers by walking.
    bool bKeptTwice = false;
    std::unordered_map<const EngineObject*, FEntry> Entries;
    // The entries by the top-level object that holds them (ObjectRegistry::NoteTouched).
    std::unordered_map<const EngineObject*, std::vector<const EngineObject*>> ByTopLevelObject;
    FList Lists[ListCount];
};
} // namespace StandIn
