#pragma once

#include "StandInHost/Objects/EngineObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace StandIn
{
struct ClassRecord;
struct EnumRecord;
struct ScriptStructRecord;

// What changed in a registry since the last ObjectRegistry::TakeChanges: the objects made, the packages (outermost
// objects) and top-level objects whose objects were made, read or edited, and renames. Indexes derived from the registry (the asset
// registry's references, the editor's object queries) bring themselves up to date from it.
struct RegistryChanges
{
    std::vector<std::shared_ptr<EngineObject>> Created;
    std::unordered_set<const EngineObject*> TouchedPackages;
    // The same touches by top-level object: the object directly inside its package (a package itself when touched).
    std::unordered_set<const EngineObject*> TouchedTopLevelObjects;
    // An object below a package was renamed: paths written as text may now name another object.
    bool bRenamed = false;
    // An object moved to another outer, or a package was renamed: every package path may have changed.
    bool bMoved = false;
};

// Every engine object of one scenario. Records point at each other weakly except upwards (see EngineObject), so
// the registry is what keeps a test's objects alive.
class ObjectRegistry
{
public:
    template <typename R>
    std::shared_ptr<R> Keep(std::shared_ptr<R> Record)
    {
        Records.push_back(Record);
        NoteKept(Records.back());
        return Record;
    }

    // The first live object (in All() order) with that path name ("/Game/Folder/Package.Name"), else the first one that
    // is garbage (an object of a closed package), or empty. Answered from an index of paths that renames bring up to
    // date (NoteRenamed).
    std::shared_ptr<EngineObject> FindByPath(const std::wstring& PathName) const;
    const std::vector<std::shared_ptr<EngineObject>>& All() const { return Records; }
    // The classes, enums and script structs among All(), in the same order: a question about one kind looks at
    // that kind only, as an editor's object iterator does.
    const std::vector<std::shared_ptr<ClassRecord>>& Classes() const { return ClassRecords; }
    const std::vector<std::shared_ptr<EnumRecord>>& Enums() const { return EnumRecords; }
    const std::vector<std::shared_ptr<ScriptStructRecord>>& ScriptStructs() const { return ScriptStructRecords; }
    // The live classes whose name (without prefix) is Name, each once, in Classes() order. Answered from an index of
    // class names that renames bring up to date (NoteRenamed).
    std::vector<std::shared_ptr<ClassRecord>> ClassesNamed(const std::wstring& Name) const;
    // The records of kind R (R or derived from it) among All(), in the same order. The registry only grows, so each
    // kind's list is brought up to date from where it was last asked.
    template <typename R>
    const std::vector<std::shared_ptr<EngineObject>>& OfKind() const
    {
        FKindList& List = KindLists[std::type_index(typeid(R))];
        for (; List.Scanned < Records.size(); ++List.Scanned)
        {
            if (dynamic_cast<const R*>(Records[List.Scanned].get()) != nullptr)
            {
                List.Found.push_back(Records[List.Scanned]);
            }
        }
        return List.Found;
    }
    // The records directly inside Outer now, in All() order. Answered from the index of records by outer, which renames
    // bring up to date (NoteRenamed).
    std::vector<std::shared_ptr<EngineObject>> Inside(const EngineObject& Outer) const;
    // Where the record stands in All() (its first place), or All().size() for a record the registry does not keep.
    std::size_t PositionOf(const EngineObject& Record) const;

    // Notes that the record's package may have changed (a wrapper reached the record, an edit changed it).
    void NoteTouched(const EngineObject& Record);
    // Notes that the record was renamed or took another outer (bMoved also for a package: every path below it
    // changed).
    void NoteRenamed(const EngineObject& Record, bool bMoved);
    // The indexes derived from the registry: each takes the changes since its own last call.
    enum class EReader
    {
        References,
        Queries,
        Count
    };
    RegistryChanges TakeChanges(EReader Reader);
    // The first live object (in All() order) of that name directly inside the outer (by id; none: an object without
    // outer), or empty. Answered from an index of names that renames bring up to date (NoteRenamed).
    std::shared_ptr<EngineObject> FindLiveByName(const EngineObject* Outer, const std::wstring& Name) const;

private:
    void NoteKept(const std::shared_ptr<EngineObject>& Record);
    // Indexes the paths of the records kept since the last call.
    void IndexNewPaths() const;
    // Indexes the current path of the record at Position and of every record below it.
    void IndexPathsBelow(std::size_t Position) const;

    std::vector<std::shared_ptr<EngineObject>> Records;
    std::vector<std::shared_ptr<ClassRecord>> ClassRecords;
    std::vector<std::shared_ptr<EnumRecord>> EnumRecords;
    std::vector<std::shared_ptr<ScriptStructRecord>> ScriptStructRecords;
    std::unordered_map<const EngineObject*, std::size_t> Positions;
    struct FKindList
    {
        std::size_t Scanned = 0;
        std::vector<std::shared_ptr<EngineObject>> Found;
    };
    mutable std::unordered_map<std::type_index, FKindList> KindLists;
    // Positions by path (a path a record had may stay listed: lookups check the current path) and by outer.
    mutable std::size_t PathsIndexed = 0;
    mutable std::unordered_map<std::wstring, std::vector<std::size_t>> PositionsByPath;
    mutable std::unordered_map<const EngineObject*, std::vector<std::size_t>> PositionsByOuter;
    // Positions by outer (its id) and name; a name a record had may stay listed, as with paths.
    struct FNameKey
    {
        bool bHasOuter = false;
        uint64_t OuterId = 0;
        std::wstring Name;
        bool operator==(const FNameKey&) const = default;
    };
    struct FNameKeyHash
    {
        std::size_t operator()(const FNameKey& Key) const
        {
            return std::hash<std::wstring>()(Key.Name) ^ (std::hash<uint64_t>()(Key.OuterId) * 31 + Key.bHasOuter);
        }
    };
    static FNameKey NameKeyOf(const EngineObject& Record);
    // Positions in ClassRecords by class name; a name a class had may stay listed, as with paths.
    std::unordered_map<std::wstring, std::vector<std::size_t>> ClassPositionsByName;
    std::unordered_map<const ClassRecord*, std::size_t> ClassPositions;
    mutable std::unordered_map<FNameKey, std::vector<std::size_t>, FNameKeyHash> PositionsByName;
    RegistryChanges Changes[static_cast<std::size_t>(EReader::Count)];
    // The package and top-level object touched last: a run of touches in one of them is noted once.
    const EngineObject* LastTouchedPackage = nullptr;
    const EngineObject* LastTouchedTopLevel = nullptr;
    // A top-level object whose TouchMark equals this mark is already noted for every reader; the mark changes (to
    // a value no registry has used) whenever a reader takes its changes.
    uint64_t TouchMark = NewTouchMark();
    static uint64_t NewTouchMark();
};

// The object directly inside the record's package that holds the record (the record itself when its outer is a package
// or when it has none).
const EngineObject& TopLevelObjectOf(const EngineObject& Record);

// Notes a touch or a rename in the current scenario's registry; nothing without a scenario.
void NoteObjectTouched(const EngineObject& Record);
void NoteObjectRenamed(const EngineObject& Record, bool bNewOuter);
} // namespace StandIn
