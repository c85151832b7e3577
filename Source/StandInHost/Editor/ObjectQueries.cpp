/*
 * Answers the editor's questions about the object registry in two ways: by a walk over the
 * records, and through ObjectQueryIndex. The questions are a class's derived classes, what was
 * made from an archetype, child Blueprints, a class's assets, the objects of a class's family, and
 * a live object found by outer and name. The index keeps each listed record in one list, keyed by
 * the object it hangs under: its archetype, class, super class or generated class. Each index
 * query first calls Update, which takes the registry's changes and rebuilds, adds or re-lists
 * entries; once a record has been added twice, the walks answer until the next rebuild. With
 * bCheckAgainstWalk set, each answer is compared with the walk's, and a difference throws
 * std::logic_error listing both.
 */
#include "StandInHost/Editor/ObjectQueries.h"

#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Objects/Assets.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/Wrapping.h"

#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Flags.h"
#include "TextConversion.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace StandIn
{
namespace
{
// Live means the Garbage flag is clear; answers leave out records that fail this, though the walks
// still pass through them to what was made from them.
bool IsLive(const EngineObject& Object)
{
    return (Object.Flags & Quorify::ObjectFlags::Garbage) == 0;
}

// True when the chain of archetypes of Object reaches Archetype.
bool IsBasedOn(const EngineObject& Object, const EngineObject& Archetype)
{
    // Seen starts with Object's own Id, so a chain that repeats ends with false instead of
    // looping: if A's archetype is B and B's is A, IsBasedOn(A, C) visits B, then finds A already
    // seen and stops.
    std::set<uint64_t> Seen{Object.Id};
    for (std::shared_ptr<EngineObject> Current = ArchetypeOf(Object); Current; Current = ArchetypeOf(*Current))
    {
        if (Current->Id == Archetype.Id)
        {
            return true;
        }
        if (!Seen.insert(Current->Id).second)
        {
            return false;
        }
    }
    return false;
}

// The records of the entries in the registry's order (their positions in it).
template <typename Entry>
std::vector<std::shared_ptr<EngineObject>> InRegistryOrder(std::vector<std::pair<std::size_t, const Entry*>> Positioned)
{
    // Pairs compare by position first, so the records come out in registry order whatever order
    // the lists held them in.
    std::sort(Positioned.begin(), Positioned.end());
    std::vector<std::shared_ptr<EngineObject>> Records;
    for (const auto& [Position, Each] : Positioned)
    {
        Records.push_back(Each->Record);
    }
    return Records;
}

template <typename R>
std::wstring Listed(const std::vector<std::shared_ptr<R>>& Records)
{
    std::wstring Text;
    for (const std::shared_ptr<R>& Record : Records)
    {
        // A null record prints as "(none)", which lets the single answer of LiveObjectNamed be
        // shown when nothing was found.
        Text += L" " + (Record ? Record->PathName() : std::wstring(L"(none)"));
    }
    return Text;
}

template <typename R>
void CheckAnswer(const wchar_t* Question, const EngineObject* Of, const std::vector<std::shared_ptr<R>>& Indexed,
                 const std::vector<std::shared_ptr<R>>& Walked)
{
    // The vectors compare their shared pointers element by element, so the same records in another
    // order count as a mismatch; ObjectsOfFamily sorts both sides by Id before calling this.
    if (Indexed != Walked)
    {
        throw std::logic_error(Quorify::WideToUtf8(std::wstring(L"the object query index answers") + Listed(Indexed) +
                                                   L" for the " + Question + L" of " +
                                                   (Of ? Of->PathName() : std::wstring(L"(none)")) + L", the walk" +
                                                   Listed(Walked)));
    }
}

} // namespace

// Scans the registry's classes, skipping Base itself and dead classes; a recursive query takes any
// class IsChildOf places under Base, otherwise only those whose Super has Base's Id.
std::vector<std::shared_ptr<ClassRecord>> DerivedClassesByWalk(const ObjectRegistry& Objects, const EngineObject& Base,
                                                               bool bRecursive)
{
    std::vector<std::shared_ptr<ClassRecord>> Derived;
    for (const std::shared_ptr<ClassRecord>& Record : Objects.Classes())
    {
        if (Record->Id == Base.Id || !IsLive(*Record))
        {
            continue;
        }
        if (bRecursive ? Record->IsChildOf(Base) : Record->Super && Record->Super->Id == Base.Id)
        {
            Derived.push_back(Record);
        }
    }
    return Derived;
}

std::vector<std::shared_ptr<EngineObject>> ArchetypeInstancesByWalk(const ObjectRegistry& Objects,
                                                                    const EngineObject& Archetype)
{
    // Only a class default object has other default objects among its instances: those of its subclasses. The
    // candidates are the instances and the classes' default objects, in the order of the instances and classes.
    const bool bDefaultObject = dynamic_cast<const ClassDefaultObjectRecord*>(&Archetype) != nullptr;
    std::vector<std::pair<std::size_t, std::shared_ptr<EngineObject>>> Candidates;
    for (const std::shared_ptr<EngineObject>& Record : Objects.OfKind<InstanceRecord>())
    {
        Candidates.emplace_back(Objects.PositionOf(*Record), Record);
    }
    if (bDefaultObject)
    {
        // A default object's chain of archetypes runs through its class's supers: only the default objects of the
        // archetype's subclasses can reach it.
        const std::shared_ptr<ClassRecord> ArchetypeClass =
            static_cast<const ClassDefaultObjectRecord&>(Archetype).Class.lock();
        for (const std::shared_ptr<ClassRecord>& Class : Objects.Classes())
        {
            // With the archetype's class expired, every class's default object becomes a candidate
            // and IsBasedOn alone decides.
            if (!ArchetypeClass || Class->IsChildOf(*ArchetypeClass))
            {
                Candidates.emplace_back(Objects.PositionOf(*Class), ClassDefaultObjectOf(Class));
            }
        }
        // Sorting is needed only when default objects were appended after the instances; each
        // carries its class's position, so the two kinds interleave by where they sit in the
        // registry.
        std::sort(Candidates.begin(), Candidates.end(),
                  [](const auto& Left, const auto& Right) { return Left.first < Right.first; });
    }
    std::vector<std::shared_ptr<EngineObject>> Instances;
    for (const auto& [Position, Candidate] : Candidates)
    {
        // Classes without a default object give null candidates, which are skipped, as are the
        // archetype itself and dead objects; what remains must reach the archetype through its
        // chain.
        if (Candidate && Candidate->Id != Archetype.Id && IsLive(*Candidate) && IsBasedOn(*Candidate, Archetype))
        {
            Instances.push_back(Candidate);
        }
    }
    return Instances;
}

// Only direct children: a Blueprint whose generated class has Parent as its Super. The Blueprint
// must be live; the generated class's liveness is not checked.
std::vector<std::shared_ptr<EngineObject>> ChildBlueprintsByWalk(const ObjectRegistry& Objects,
                                                                 const ClassRecord& Parent)
{
    std::vector<std::shared_ptr<EngineObject>> Children;
    for (const std::shared_ptr<EngineObject>& Record : Objects.OfKind<BlueprintRecord>())
    {
        const std::shared_ptr<ClassRecord> ChildClass =
            static_cast<const BlueprintRecord&>(*Record).GeneratedClass.lock();
        if (ChildClass && ChildClass->Super && ChildClass->Super->Id == Parent.Id && IsLive(*Record))
        {
            Children.push_back(Record);
        }
    }
    return Children;
}

// The asset's class is compared by address, not by Id, so only this exact class record matches.
std::vector<std::shared_ptr<EngineObject>> AssetsOfClassByWalk(const ObjectRegistry& Objects, const ClassRecord& Class)
{
    std::vector<std::shared_ptr<EngineObject>> Assets;
    for (const std::shared_ptr<EngineObject>& Record : Objects.OfKind<AssetRecord>())
    {
        if (static_cast<const AssetRecord&>(*Record).Class.lock().get() == &Class && IsLive(*Record))
        {
            Assets.push_back(Record);
        }
    }
    return Assets;
}

// The family in this order: what was made from the class's default object, the default object
// itself (live or not), the assets of every derived class, then the class's own assets. Without a
// default object only the assets remain.
std::vector<std::shared_ptr<EngineObject>> ObjectsOfFamilyByWalk(const ObjectRegistry& Objects,
                                                                 const std::shared_ptr<ClassRecord>& Class)
{
    std::vector<std::shared_ptr<EngineObject>> Found;
    const std::shared_ptr<EngineObject> DefaultObject = ClassDefaultObjectOf(Class);
    if (DefaultObject)
    {
        Found = ArchetypeInstancesByWalk(Objects, *DefaultObject);
        Found.push_back(DefaultObject);
    }
    std::vector<std::shared_ptr<ClassRecord>> Classes = DerivedClassesByWalk(Objects, *Class, true);
    for (const std::shared_ptr<ClassRecord>& Each : Classes)
    {
        for (std::shared_ptr<EngineObject>& Asset : AssetsOfClassByWalk(Objects, *Each))
        {
            Found.push_back(std::move(Asset));
        }
    }
    for (std::shared_ptr<EngineObject>& Asset : AssetsOfClassByWalk(Objects, *Class))
    {
        Found.push_back(std::move(Asset));
    }
    return Found;
}

// Returns the first match in All(); a null Outer matches only records without an Outer, and other
// outers are matched by Id.
std::shared_ptr<EngineObject> LiveObjectNamedByWalk(const ObjectRegistry& Objects, const EngineObject* Outer,
                                                    const std::wstring& Name)
{
    for (const std::shared_ptr<EngineObject>& Record : Objects.All())
    {
        const bool bSameOuter = Outer == nullptr ? !Record->Outer : Record->Outer && Record->Outer->Id == Outer->Id;
        if (bSameOuter && Record->Name == Name && IsLive(*Record))
        {
            return Record;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<ClassRecord>> ObjectQueryIndex::DerivedClasses(ObjectRegistry& Objects,
                                                                           const EngineObject& Base, bool bRecursive)
{
    // Brings the lists up to date first; a rebuild here also clears bKeptTwice, so the walk branch
    // below may not be taken.
    Update(Objects);
    std::vector<std::shared_ptr<ClassRecord>> Found;
    if (bKeptTwice)
    {
        Found = DerivedClassesByWalk(Objects, Base, bRecursive);
    }
    else
    {
        std::vector<std::pair<std::size_t, const FEntry*>> Positioned;
        // Seen holds Base and every class reached, so a super chain that loops back is not walked
        // twice, and Base is never reported.
        std::unordered_set<const EngineObject*> Seen{&Base};
        std::vector<const EngineObject*> Pending{&Base};
        while (!Pending.empty())
        {
            const EngineObject* Super = Pending.back();
            Pending.pop_back();
            for (const FEntry* Child : ListedUnder(SubclassesBySuper, Super))
            {
                if (!Seen.insert(Child->Record.get()).second)
                {
                    continue;
                }
                if (Child->Record->Id != Base.Id)
                {
                    Positioned.emplace_back(Objects.PositionOf(*Child->Record), Child);
                }
                // Without recursion nothing but Base is ever pending, so only its direct
                // subclasses are found.
                if (bRecursive)
                {
                    Pending.push_back(Child->Record.get());
                }
            }
        }
        // Sorted by registry position so the order matches the walk's.
        std::sort(Positioned.begin(), Positioned.end());
        for (const auto& [Position, Class] : Positioned)
        {
            Found.push_back(std::static_pointer_cast<ClassRecord>(Class->Record));
        }
    }
    if (bCheckAgainstWalk)
    {
        CheckAnswer(bRecursive ? L"derived classes" : L"direct subclasses", &Base, Found,
                    DerivedClassesByWalk(Objects, Base, bRecursive));
    }
    return Found;
}

std::vector<std::shared_ptr<EngineObject>> ObjectQueryIndex::ArchetypeInstances(ObjectRegistry& Objects,
                                                                                const EngineObject& Archetype)
{
    Update(Objects);
    // Null when Archetype is not a class default object; only then is the expired-class check
    // below skipped.
    const auto* DefaultObject = dynamic_cast<const ClassDefaultObjectRecord*>(&Archetype);
    // A default object without its class reaches every class's default object: the walk answers.
    std::vector<std::shared_ptr<EngineObject>> Found =
        bKeptTwice || (DefaultObject != nullptr && !DefaultObject->Class.lock())
            ? ArchetypeInstancesByWalk(Objects, Archetype)
            : IndexedArchetypeInstances(Objects, Archetype);
    if (bCheckAgainstWalk)
    {
        CheckAnswer(L"archetype instances", &Archetype, Found, ArchetypeInstancesByWalk(Objects, Archetype));
    }
    return Found;
}

// A depth-first walk from the archetype over the lists. Dead objects are still followed: if
// archetype A has a dead instance B, and C was made from B, then C is reported and B is not.
std::vector<std::shared_ptr<EngineObject>> ObjectQueryIndex::IndexedArchetypeInstances(
    const ObjectRegistry& Objects, const EngineObject& Archetype) const
{
    // The objects whose archetype is one found already, from the archetype on: the instances made from it, and for a
    // class default object the instances made from the class's default object and the default objects of its direct
    // subclasses (placed where their classes are).
    std::vector<std::pair<std::size_t, std::shared_ptr<EngineObject>>> Positioned;
    std::unordered_set<const EngineObject*> Seen{&Archetype};
    std::vector<const EngineObject*> Pending{&Archetype};
    // Each object is reached once; it is queued even when dead, but only a live object other than
    // the archetype joins the answer.
    const auto Reach = [&](std::size_t Position, const std::shared_ptr<EngineObject>& Object) {
        if (!Seen.insert(Object.get()).second)
        {
            return;
        }
        Pending.push_back(Object.get());
        if (Object->Id != Archetype.Id && IsLive(*Object))
        {
            Positioned.emplace_back(Position, Object);
        }
    };
    while (!Pending.empty())
    {
        const EngineObject* Current = Pending.back();
        Pending.pop_back();
        for (const FEntry* Instance : ListedUnder(InstancesByArchetype, Current))
        {
            Reach(Objects.PositionOf(*Instance->Record), Instance->Record);
        }
        const auto* Default = dynamic_cast<const ClassDefaultObjectRecord*>(Current);
        const std::shared_ptr<ClassRecord> Class = Default ? Default->Class.lock() : nullptr;
        // A default object that has no class, or is no longer its class's default object, yields
        // only what was made from it directly; the class's other instances and its subclasses'
        // defaults are reached through the current default object.
        if (!Class || Class->DefaultObject().get() != Current)
        {
            continue;
        }
        // Instances whose archetype is gone are listed under their class (see ListingOf); these
        // count as made from the class's default object.
        for (const FEntry* Instance : ListedUnder(InstancesByClass, Class.get()))
        {
            Reach(Objects.PositionOf(*Instance->Record), Instance->Record);
        }
        for (const FEntry* Child : ListedUnder(SubclassesBySuper, Class.get()))
        {
            if (const std::shared_ptr<EngineObject> ChildDefault =
                    ClassDefaultObjectOf(std::static_pointer_cast<ClassRecord>(Child->Record)))
            {
                // A subclass's default object takes its class's registry position, as in
                // ArchetypeInstancesByWalk, so both answers sort alike.
                Reach(Objects.PositionOf(*Child->Record), ChildDefault);
            }
        }
    }
    std::sort(Positioned.begin(), Positioned.end(),
              [](const auto& Left, const auto& Right) { return Left.first < Right.first; });
    std::vector<std::shared_ptr<EngineObject>> Instances;
    for (auto& [Position, Instance] : Positioned)
    {
        Instances.push_back(std::move(Instance));
    }
    return Instances;
}

std::vector<std::shared_ptr<EngineObject>> ObjectQueryIndex::ChildBlueprints(ObjectRegistry& Objects,
                                                                             const ClassRecord& Parent)
{
    Update(Objects);
    std::vector<std::shared_ptr<EngineObject>> Found;
    if (bKeptTwice)
    {
        Found = ChildBlueprintsByWalk(Objects, Parent);
    }
    else
    {
        std::vector<std::pair<std::size_t, const FEntry*>> Positioned;
        // Blueprints hang under their generated class, so Parent's direct subclasses are searched.
        // Dead classes and dead Blueprints are never listed, so ListedUnder already leaves them
        // out.
        for (const FEntry* Child : ListedUnder(SubclassesBySuper, &Parent))
        {
            for (const FEntry* Blueprint : ListedUnder(BlueprintsByGeneratedClass, Child->Record.get()))
            {
                Positioned.emplace_back(Objects.PositionOf(*Blueprint->Record), Blueprint);
            }
        }
        Found = InRegistryOrder(std::move(Positioned));
    }
    if (bCheckAgainstWalk)
    {
        CheckAnswer(L"child Blueprints", &Parent, Found, ChildBlueprintsByWalk(Objects, Parent));
    }
    return Found;
}

std::vector<std::shared_ptr<EngineObject>> ObjectQueryIndex::AssetsOfClass(ObjectRegistry& Objects,
                                                                           const ClassRecord& Class)
{
    Update(Objects);
    std::vector<std::shared_ptr<EngineObject>> Found;
    if (bKeptTwice)
    {
        Found = AssetsOfClassByWalk(Objects, Class);
    }
    else
    {
        std::vector<std::pair<std::size_t, const FEntry*>> Positioned;
        for (const FEntry* Asset : ListedUnder(AssetsByClass, &Class))
        {
            // ListingOf keeps dead assets listed, so liveness is checked here.
            if (IsLive(*Asset->Record))
            {
                Positioned.emplace_back(Objects.PositionOf(*Asset->Record), Asset);
            }
        }
        Found = InRegistryOrder(std::move(Positioned));
    }
    if (bCheckAgainstWalk)
    {
        CheckAnswer(L"assets", &Class, Found, AssetsOfClassByWalk(Objects, Class));
    }
    return Found;
}

std::shared_ptr<EngineObject> ObjectQueryIndex::LiveObjectNamed(ObjectRegistry& Objects, const EngineObject* Outer,
                                                                const std::wstring& Name)
{
    // No Update: the name lookup goes to the registry's FindLiveByName rather than to the index
    // lists.
    std::shared_ptr<EngineObject> Found = Objects.FindLiveByName(Outer, Name);
    if (bCheckAgainstWalk)
    {
        // Each single answer is wrapped in a one-element vector for CheckAnswer; a null result
        // prints as "(none)".
        CheckAnswer((L"live object named " + Name).c_str(), Outer, std::vector{Found},
                    std::vector{LiveObjectNamedByWalk(Objects, Outer, Name)});
    }
    return Found;
}

std::vector<std::shared_ptr<EngineObject>> ObjectQueryIndex::ObjectsOfFamily(
    ObjectRegistry& Objects, const std::shared_ptr<ClassRecord>& Class)
{
    Update(Objects);
    std::vector<std::shared_ptr<EngineObject>> Found;
    const std::shared_ptr<EngineObject> DefaultObject = ClassDefaultObjectOf(Class);
    if (bKeptTwice)
    {
        Found = ObjectsOfFamilyByWalk(Objects, Class);
    }
    else
    {
        // The family's classes, each with its assets, its default object and what was made from it, as
        // IndexedArchetypeInstances reaches them: a class's default object when its super class's was reached (the
        // class's own when it has one), the objects made from one reached, at any depth. Each record is marked as the
        // walk reaches it: the walk costs what the family holds.
        static uint64_t GWalk = 0;
        // GWalk is one counter shared by every index; each call takes a fresh number, so marks
        // left by earlier calls never match and nothing needs clearing.
        const uint64_t Walk = ++GWalk;
        std::vector<const EngineObject*> Pending;
        const auto Reach = [&](const std::shared_ptr<EngineObject>& Object) {
            if (Object->WalkMark == Walk)
            {
                return;
            }
            Object->WalkMark = Walk;
            Pending.push_back(Object.get());
            if (IsLive(*Object))
            {
                Found.push_back(Object);
            }
        };
        const auto ReachMadeFrom = [&]() {
            while (!Pending.empty())
            {
                const EngineObject* Current = Pending.back();
                Pending.pop_back();
                ForEachListedUnder(InstancesByArchetype, Current,
                                   [&](const FEntry& Instance) { Reach(Instance.Record); });
            }
        };
        // Each class with whether its default object is reached.
        std::vector<std::pair<std::shared_ptr<ClassRecord>, bool>> Classes{{Class, DefaultObject != nullptr}};
        // The root class is marked first, so a subclass listing that leads back to it does not
        // queue it again.
        Class->WalkMark = Walk;
        // Indexed rather than iterated, because Classes grows as subclasses are found.
        for (std::size_t At = 0; At < Classes.size(); ++At)
        {
            // Copied by value, because emplace_back in the subclass visitor may reallocate
            // Classes.
            const std::shared_ptr<ClassRecord> Each = Classes[At].first;
            const bool bDefaultsReached = Classes[At].second;
            if (bDefaultsReached)
            {
                // Entry 0 uses the DefaultObject looked up above; for later entries, bChildReached
                // being true means ClassDefaultObjectOf returned non-null.
                Reach(At == 0 ? DefaultObject : ClassDefaultObjectOf(Each));
                ForEachListedUnder(InstancesByClass, Each.get(),
                                   [&](const FEntry& Instance) { Reach(Instance.Record); });
                // Drains Pending, so objects made from those just reached are found at any depth
                // before the next class.
                ReachMadeFrom();
            }
            ForEachListedUnder(SubclassesBySuper, Each.get(), [&](const FEntry& Child) {
                if (Child.Record->WalkMark == Walk)
                {
                    return;
                }
                Child.Record->WalkMark = Walk;
                auto ChildClass = std::static_pointer_cast<ClassRecord>(Child.Record);
                // A subclass's default object is reached only if its super's was and it has one.
                // If the root class has no default object, its subclasses are still walked for
                // their assets, but none of their defaults are reached.
                const bool bChildReached = bDefaultsReached && ClassDefaultObjectOf(ChildClass) != nullptr;
                Classes.emplace_back(std::move(ChildClass), bChildReached);
            });
            // Dead assets stay listed, so only live ones are added.
            ForEachListedUnder(AssetsByClass, Each.get(), [&](const FEntry& Asset) {
                if (IsLive(*Asset.Record))
                {
                    Found.push_back(Asset.Record);
                }
            });
        }
        // The default object itself is one of the family whether or not it is live.
        if (DefaultObject && !IsLive(*DefaultObject))
        {
            // Reach skipped it because it is dead; it goes in front, matching the walk, which adds
            // it whether or not it is live.
            Found.insert(Found.begin(), DefaultObject);
        }
    }
    if (bCheckAgainstWalk)
    {
        // The two answers come in different orders, so both are sorted by Id before they are
        // compared.
        const auto ById = [](std::vector<std::shared_ptr<EngineObject>> Records) {
            std::sort(Records.begin(), Records.end(),
                      [](const auto& Left, const auto& Right) { return Left->Id < Right->Id; });
            return Records;
        };
        CheckAnswer(L"objects of the family", Class.get(), ById(Found), ById(ObjectsOfFamilyByWalk(Objects, Class)));
    }
    return Found;
}

// Filters entries like ListedUnder but calls Visit directly, with no vector. The visitors here
// change only the walk's own state, never Lists, which is being iterated.
template <typename Visitor>
void ObjectQueryIndex::ForEachListedUnder(EList List, const EngineObject* Under, const Visitor& Visit) const
{
    const auto Found = Lists[List].find(Under);
    if (Found == Lists[List].end())
    {
        return;
    }
    for (const EngineObject* Record : Found->second)
    {
        // An edit the registry was not told about leaves an entry in the wrong place: it is passed over.
        const FEntry& Entry = Entries.at(Record);
        // ListingOf is recomputed, so an entry is visited only if it still belongs under this key.
        if (ListingOf(*Entry.Record) == std::pair{List, Under})
        {
            Visit(Entry);
        }
    }
}

// Maps each record to at most one list and key; NotListed means the record gets no entry.
std::pair<ObjectQueryIndex::EList, const EngineObject*> ObjectQueryIndex::ListingOf(const EngineObject& Record)
{
    // A class or Blueprint of a closed package is no answer; loading it again makes new ones.
    // An instance first: the kinds are apart, and instances are most of what is listed.
    if (const auto* Instance = Quorify::CachedCast<const InstanceRecord>(&Record))
    {
        // An instance whose archetype is still alive hangs under it; otherwise it hangs under its
        // class. With the class gone too the key is null, and Reindex never stores a null key.
        if (const std::shared_ptr<EngineObject> Archetype = Instance->Archetype.lock())
        {
            return {InstancesByArchetype, Archetype.get()};
        }
        return {InstancesByClass, Instance->Class.lock().get()};
    }
    const auto* Class = Quorify::CachedCast<const ClassRecord>(&Record);
    const auto* Blueprint = Class == nullptr ? Quorify::CachedCast<const BlueprintRecord>(&Record) : nullptr;
    // Dead classes and Blueprints are dropped from the lists; dead instances and assets stay
    // listed, and the queries check their liveness.
    if (!IsLive(Record) && (Class != nullptr || Blueprint != nullptr))
    {
        return {NotListed, nullptr};
    }
    if (Class != nullptr)
    {
        // A root class has a null Super, so it is never stored under any key.
        return {SubclassesBySuper, Class->Super.get()};
    }
    if (Blueprint != nullptr)
    {
        return {BlueprintsByGeneratedClass, Blueprint->GeneratedClass.lock().get()};
    }
    if (const auto* Asset = Quorify::CachedCast<const AssetRecord>(&Record))
    {
        return {AssetsByClass, Asset->Class.lock().get()};
    }
    return {NotListed, nullptr};
}

// Returns a copy of the matching entries. Entries.at throws std::out_of_range if a listed record
// has no entry.
std::vector<const ObjectQueryIndex::FEntry*> ObjectQueryIndex::ListedUnder(EList List, const EngineObject* Under) const
{
    std::vector<const FEntry*> Listed;
    const auto Found = Lists[List].find(Under);
    if (Found == Lists[List].end())
    {
        return Listed;
    }
    for (const EngineObject* Record : Found->second)
    {
        // An edit the registry was not told about leaves an entry in the wrong place: it is passed over.
        const FEntry& Entry = Entries.at(Record);
        if (ListingOf(*Entry.Record) == std::pair{List, Under})
        {
            Listed.push_back(&Entry);
        }
    }
    return Listed;
}

void ObjectQueryIndex::Update(ObjectRegistry& Objects)
{
    // Takes the changes the registry recorded for the Queries reader.
    const RegistryChanges Changes = Objects.TakeChanges(ObjectRegistry::EReader::Queries);
    // Rebuilds from scratch on first use and whenever the changes report bMoved; otherwise only
    // the entries affected are touched.
    if (!bBuilt || Changes.bMoved)
    {
        Rebuild(Objects);
        return;
    }
    // Add lists each new record; those created under a touched top-level object are re-listed
    // again below, which changes nothing.
    for (const std::shared_ptr<EngineObject>& Created : Changes.Created)
    {
        Add(Created);
    }
    // Edits are reported by top-level object. Every entry grouped under one is re-listed, since
    // ListingOf may now give it another list or key.
    for (const EngineObject* TopLevel : Changes.TouchedTopLevelObjects)
    {
        if (const auto Below = ByTopLevelObject.find(TopLevel); Below != ByTopLevelObject.end())
        {
            for (const EngineObject* Object : Below->second)
            {
                Reindex(Entries.at(Object));
            }
        }
    }
}

void ObjectQueryIndex::Rebuild(const ObjectRegistry& Objects)
{
    // Rebuild is the only place bKeptTwice is cleared, so queries fall back to the walks until the
    // next one.
    bKeptTwice = false;
    Entries.clear();
    ByTopLevelObject.clear();
    for (FList& List : Lists)
    {
        List.clear();
    }
    for (const std::shared_ptr<EngineObject>& Object : Objects.All())
    {
        Add(Object);
    }
    bBuilt = true;
}

void ObjectQueryIndex::Add(const std::shared_ptr<EngineObject>& Record)
{
    // A record that is unlisted when added gets no entry and no group, so Update's re-listing
    // never visits it.
    if (ListingOf(*Record).first == NotListed)
    {
        return;
    }
    // Entries are keyed by address and the FEntry holds the shared pointer. A second Add of the
    // same record sets bKeptTwice instead of listing it again.
    const auto [Entry, bAdded] = Entries.emplace(Record.get(), FEntry{Record});
    if (!bAdded)
    {
        bKeptTwice = true;
        return;
    }
    // Groups the record under its top-level object so Update can re-list it when that object is
    // reported as touched.
    ByTopLevelObject[&TopLevelObjectOf(*Record)].push_back(Record.get());
    Reindex(Entry->second);
}

void ObjectQueryIndex::Reindex(FEntry& Entry)
{
    // When the list and key are unchanged there is nothing to move.
    const auto [List, Under] = ListingOf(*Entry.Record);
    if (List == Entry.List && Under == Entry.ListedUnder)
    {
        return;
    }
    // Removes the record from its old list before it is listed anew.
    if (Entry.List != NotListed && Entry.ListedUnder != nullptr)
    {
        Lists[Entry.List][Entry.ListedUnder].erase(Entry.Record.get());
    }
    Entry.List = List;
    Entry.ListedUnder = Under;
    // A null key, such as a root class's Super or an instance with neither archetype nor class,
    // leaves the record listed nowhere.
    if (Under != nullptr)
    {
        Lists[List][Under].insert(Entry.Record.get());
    }
}
} // namespace StandIn
