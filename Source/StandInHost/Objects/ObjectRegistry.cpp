/*
 * Keeps every record of a scenario in one list that only grows, and answers lookups by path, by
 * outer and name, by outer, and by class name from indexes of positions in that list.
 * IndexNewPaths lists each newly kept record lazily. NoteRenamed adds the record's new keys, and
 * through IndexPathsBelow the new paths of everything below it. Old keys are never removed, so
 * each lookup checks the record's current path, name or outer and drops duplicate positions.
 * Creations and touches are copied into one RegistryChanges per reader, and TakeChanges empties
 * one reader's set and starts a new touch mark.
 */
#include "StandInHost/Objects/ObjectRegistry.h"

#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_Flags.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace StandIn
{
namespace
{
// Positions listed under one key, ascending and each once (a record renamed back and forth is listed again).
std::vector<std::size_t> SortedOnce(std::vector<std::size_t> Positions)
{
    // Sorting first lets unique drop every repeat. For example, a record renamed A to B and back
    // to A is listed twice under A, so {3, 7, 3} becomes {3, 7}.
    std::sort(Positions.begin(), Positions.end());
    Positions.erase(std::unique(Positions.begin(), Positions.end()), Positions.end());
    return Positions;
}
} // namespace

std::shared_ptr<EngineObject> ObjectRegistry::FindByPath(const std::wstring& PathName) const
{
    IndexNewPaths();
    const auto Listed = PositionsByPath.find(PathName);
    if (Listed == PositionsByPath.end())
    {
        return nullptr;
    }
    // A live object first: what a closed package held stays known by its path until it is loaded again.
    std::size_t First = Records.size();
    std::size_t FirstLive = Records.size();
    for (const std::size_t Position : Listed->second)
    {
        // A stale entry: the record at this position has been renamed or moved away from this path
        // since it was listed.
        if (Records[Position]->PathName() != PathName)
        {
            continue;
        }
        First = std::min(First, Position);
        if ((Records[Position]->Flags & Quorify::ObjectFlags::Garbage) == 0)
        {
            FirstLive = std::min(FirstLive, Position);
        }
    }
    // For example, positions {2, 5} listed under the path, with 2 garbage and 5 live, give
    // FirstLive 5 and return record 5. If both are garbage, FirstLive stays at Records.size() and
    // First, 2, is returned.
    const std::size_t Found = FirstLive < Records.size() ? FirstLive : First;
    return Found < Records.size() ? Records[Found] : nullptr;
}

ObjectRegistry::FNameKey ObjectRegistry::NameKeyOf(const EngineObject& Record)
{
    // Keys by the outer's id rather than its address. bHasOuter keeps "no outer" apart from an
    // outer whose id is 0.
    return FNameKey{static_cast<bool>(Record.Outer), Record.Outer ? Record.Outer->Id : 0, Record.Name};
}

std::shared_ptr<EngineObject> ObjectRegistry::FindLiveByName(const EngineObject* Outer, const std::wstring& Name) const
{
    IndexNewPaths();
    const auto Listed = PositionsByName.find(FNameKey{Outer != nullptr, Outer ? Outer->Id : 0, Name});
    if (Listed == PositionsByName.end())
    {
        return nullptr;
    }
    std::size_t First = Records.size();
    for (const std::size_t Position : Listed->second)
    {
        const EngineObject& Record = *Records[Position];
        // Positions are listed in the order notes arrived, not sorted, so the smallest one is
        // found by comparison. The key check drops names the record no longer has.
        if (Position < First && NameKeyOf(Record) == Listed->first &&
            (Record.Flags & Quorify::ObjectFlags::Garbage) == 0)
        {
            First = Position;
        }
    }
    return First < Records.size() ? Records[First] : nullptr;
}

void ObjectRegistry::IndexNewPaths() const
{
    // PathsIndexed is mutable so that const lookups can catch up. Each kept record is indexed here
    // once, under the path, name and outer it has at that moment.
    for (; PathsIndexed < Records.size(); ++PathsIndexed)
    {
        const EngineObject& Record = *Records[PathsIndexed];
        PositionsByPath[Record.PathName()].push_back(PathsIndexed);
        PositionsByName[NameKeyOf(Record)].push_back(PathsIndexed);
        if (Record.Outer)
        {
            // A record without an outer is not listed by outer, so Inside never returns it.
            PositionsByOuter[Record.Outer.get()].push_back(PathsIndexed);
        }
    }
}

void ObjectRegistry::IndexPathsBelow(std::size_t Position) const
{
    const EngineObject& Record = *Records[Position];
    // A rename or move changes the path of every record below, so the subtree is walked and each
    // current path is appended.
    PositionsByPath[Record.PathName()].push_back(Position);
    const auto Inner = PositionsByOuter.find(&Record);
    if (Inner == PositionsByOuter.end())
    {
        return;
    }
    for (const std::size_t Below : Inner->second)
    {
        // A record that moved away since stays listed under its old outer.
        if (Records[Below]->Outer.get() == &Record)
        {
            IndexPathsBelow(Below);
        }
    }
}

std::vector<std::shared_ptr<EngineObject>> ObjectRegistry::Inside(const EngineObject& Outer) const
{
    IndexNewPaths();
    std::vector<std::shared_ptr<EngineObject>> Found;
    const auto Listed = PositionsByOuter.find(&Outer);
    if (Listed == PositionsByOuter.end())
    {
        return Found;
    }
    // A record that moved away since stays listed under its old outer.
    for (const std::size_t Position : SortedOnce(Listed->second))
    {
        if (Records[Position]->Outer.get() == &Outer)
        {
            Found.push_back(Records[Position]);
        }
    }
    return Found;
}

std::size_t ObjectRegistry::PositionOf(const EngineObject& Record) const
{
    const auto Found = Positions.find(&Record);
    // Positions is filled by emplace in NoteKept, which keeps the first place if a record is kept
    // twice. Records.size() marks a record that was never kept.
    return Found == Positions.end() ? Records.size() : Found->second;
}

const EngineObject& TopLevelObjectOf(const EngineObject& Record)
{
    const EngineObject* Current = &Record;
    // Climbs until the outer has no outer of its own, that is, until the outer is the package. For
    // example, with package P, asset A in P and S in A, starting from S the loop stops at A. A
    // package, or a record without an outer, returns itself.
    while (Current->Outer && Current->Outer->Outer)
    {
        Current = Current->Outer.get();
    }
    return *Current;
}

void ObjectRegistry::NoteTouched(const EngineObject& Record)
{
    const EngineObject* TopLevel = &TopLevelObjectOf(Record);
    // Two cheap filters come first: a run of touches in the same top-level object is skipped by
    // pointer, and an object already marked with the current TouchMark has already been noted for
    // every reader.
    if (TopLevel == LastTouchedTopLevel)
    {
        return;
    }
    LastTouchedTopLevel = TopLevel;
    if (TopLevel->TouchMark == TouchMark)
    {
        return;
    }
    TopLevel->TouchMark = TouchMark;
    // A top-level object without an outer is itself the package.
    const EngineObject* Package = TopLevel->Outer ? TopLevel->Outer.get() : TopLevel;
    for (RegistryChanges& Reader : Changes)
    {
        Reader.TouchedTopLevelObjects.insert(TopLevel);
        // Skipping the package touched last only saves an insert: it was already added to every
        // reader's set, and TakeChanges clears it when any reader takes its changes.
        if (Package != LastTouchedPackage)
        {
            Reader.TouchedPackages.insert(Package);
        }
    }
    LastTouchedPackage = Package;
}

void ObjectRegistry::NoteRenamed(const EngineObject& Record, bool bMoved)
{
    for (RegistryChanges& Reader : Changes)
    {
        // The flags are set before the position check, so readers learn of a rename even for a
        // record this registry does not keep.
        Reader.bRenamed = true;
        Reader.bMoved = Reader.bMoved || bMoved;
    }
    IndexNewPaths();
    const std::size_t Position = PositionOf(Record);
    if (Position == Records.size())
    {
        return;
    }
    // The new name and outer are appended; the old entries stay and are filtered out at lookup
    // time.
    PositionsByName[NameKeyOf(Record)].push_back(Position);
    if (Record.Outer)
    {
        PositionsByOuter[Record.Outer.get()].push_back(Position);
    }
    // For a record that is not a class, the cast yields null, which ClassPositions never holds, so
    // the find fails.
    if (const auto Class = ClassPositions.find(dynamic_cast<const ClassRecord*>(&Record));
        Class != ClassPositions.end())
    {
        ClassPositionsByName[Record.Name].push_back(Class->second);
    }
    IndexPathsBelow(Position);
}

std::vector<std::shared_ptr<ClassRecord>> ObjectRegistry::ClassesNamed(const std::wstring& Name) const
{
    std::vector<std::shared_ptr<ClassRecord>> Found;
    const auto Listed = ClassPositionsByName.find(Name);
    if (Listed == ClassPositionsByName.end())
    {
        return Found;
    }
    for (const std::size_t Position : SortedOnce(Listed->second))
    {
        // Needs no IndexNewPaths, because NoteKept fills the class-name index as soon as each
        // class is kept. The name check drops names the class no longer has.
        if (ClassRecords[Position]->Name == Name &&
            (ClassRecords[Position]->Flags & Quorify::ObjectFlags::Garbage) == 0)
        {
            Found.push_back(ClassRecords[Position]);
        }
    }
    return Found;
}

uint64_t ObjectRegistry::NewTouchMark()
{
    // One counter shared by every registry, so a new mark has never been used by any registry and
    // cannot match a stale TouchMark.
    static std::atomic<uint64_t> Next{1};
    return Next++;
}

RegistryChanges ObjectRegistry::TakeChanges(EReader Reader)
{
    // The next touch of the package touched last is noted again, for every reader.
    LastTouchedPackage = nullptr;
    LastTouchedTopLevel = nullptr;
    TouchMark = NewTouchMark();
    // Hands back this reader's gathered changes and leaves it an empty set; the other readers'
    // sets stay as they are.
    return std::exchange(Changes[static_cast<std::size_t>(Reader)], RegistryChanges());
}

void ObjectRegistry::NoteKept(const std::shared_ptr<EngineObject>& Record)
{
    // Keep pushes the record before calling this, so size() - 1 is its place.
    Positions.emplace(Record.get(), Records.size() - 1);
    for (RegistryChanges& Reader : Changes)
    {
        Reader.Created.push_back(Record);
    }
    NoteTouched(*Record);
    if (auto Class = std::dynamic_pointer_cast<ClassRecord>(Record))
    {
        // ClassRecords.size() is taken before the push, so it is the index the class is about to
        // get.
        ClassPositions.emplace(Class.get(), ClassRecords.size());
        ClassPositionsByName[Class->Name].push_back(ClassRecords.size());
        ClassRecords.push_back(std::move(Class));
    }
    else if (auto Enum = std::dynamic_pointer_cast<EnumRecord>(Record))
    {
        EnumRecords.push_back(std::move(Enum));
    }
    else if (auto Struct = std::dynamic_pointer_cast<ScriptStructRecord>(Record))
    {
        ScriptStructRecords.push_back(std::move(Struct));
    }
}

void NoteObjectTouched(const EngineObject& Record)
{
    if (Scenario* Current = Engine::Get().CurrentScenario())
    {
        Current->Objects.NoteTouched(Record);
    }
}

void NoteObjectRenamed(const EngineObject& Record, bool bNewOuter)
{
    if (Scenario* Current = Engine::Get().CurrentScenario())
    {
        Current->Objects.NoteTouched(Record);
        // A record without an outer is a package, and renaming it changes every path below it, so
        // that case counts as moved too.
        Current->Objects.NoteRenamed(Record, bNewOuter || !Record.Outer);
    }
}
} // namespace StandIn
