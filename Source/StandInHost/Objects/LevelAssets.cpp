/*
 * Connects level, world and level-sequence records to their editor-facing wrappers. Each record's
 * MakeWrapper builds the matching wrapper around the shared record. The wrapper getters read the
 * record's weak links and return them wrapped through WrapAs. World queries and destruction walk
 * the current scenario's objects inside the world through ActorsIn, which skips anything flagged
 * Garbage, so actors removed by DestroyWorld drop out of later GetActorsOfClass answers.
 */
#include "StandInHost/Objects/LevelAssets.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"

#include <vector>

namespace StandIn
{
namespace
{
// The actors whose outer is the world, in creation order.
std::vector<std::shared_ptr<InstanceRecord>> ActorsIn(const EngineObject& World)
{
    std::vector<std::shared_ptr<InstanceRecord>> Actors;
    const Scenario* Current = Engine::Get().CurrentScenario();
    if (Current == nullptr)
    {
        // Without a loaded scenario there are no objects to search, so every world reports no
        // actors.
        return Actors;
    }
    for (const std::shared_ptr<EngineObject>& Record : Current->Objects.Inside(World))
    {
        auto Actor = std::dynamic_pointer_cast<InstanceRecord>(Record);
        // The cast drops objects that are not instance records, and the kind test drops non-actor
        // instances such as components. Garbage actors are left out so destroyed ones stay hidden.
        if (Actor && Actor->Kind == EInstanceKind::Actor && (Actor->Flags & Quorify::ObjectFlags::Garbage) == 0)
        {
            Actors.push_back(std::move(Actor));
        }
    }
    return Actors;
}
} // namespace

std::shared_ptr<Quorify::IQCW_UObject> LevelRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<Level>(Self);
}

std::shared_ptr<Quorify::IQCW_UObject> WorldRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<World>(Self);
}

std::shared_ptr<Quorify::IQCW_UObject> LevelSequenceRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<LevelSequence>(Self);
}

std::shared_ptr<Quorify::IQCW_UBlueprint> Level::GetLevelScriptBlueprint() const
{
    return WrapAs<Quorify::IQCW_UBlueprint>(RecordAs<LevelRecord>().LevelScriptBlueprint);
}

std::shared_ptr<Quorify::IQCW_ULevel> World::GetWorldSubobject() const
{
    return WrapAs<Quorify::IQCW_ULevel>(RecordAs<WorldRecord>().PersistentLevel);
}

std::shared_ptr<Quorify::IQCW_UBlueprint> LevelSequence::GetDirectorBlueprint() const
{
    return WrapAs<Quorify::IQCW_UBlueprint>(RecordAs<LevelSequenceRecord>().DirectorBlueprint);
}
void World::GetActorsOfClass(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_AActor>>& OutActors,
                             std::shared_ptr<Quorify::IQCW_UClass> Class) const
{
    // RecordOf yields null for a class wrapper not made by this host, so both a null class and a
    // foreign one append nothing.
    const EngineObject* Wanted = Class ? RecordOf(*Class) : nullptr;
    if (Wanted == nullptr)
    {
        return;
    }
    // Matches are appended; OutActors is not cleared first.
    for (const std::shared_ptr<InstanceRecord>& Actor : ActorsIn(*GetRecord()))
    {
        const std::shared_ptr<ClassRecord> ActorClass = Actor->Class.lock();
        // An actor whose class record has expired is skipped.
        if (ActorClass && ActorClass->IsChildOf(*Wanted))
        {
            OutActors.Add(WrapAs<Quorify::IQCW_AActor>(std::static_pointer_cast<EngineObject>(Actor)));
        }
    }
}

void World::DestroyWorld(bool, std::shared_ptr<Quorify::IQCW_UWorld>)
{
    // Both parameters are ignored. Each live actor and each of its still-held components is
    // flagged Garbage before the world itself.
    for (const std::shared_ptr<InstanceRecord>& Actor : ActorsIn(*GetRecord()))
    {
        Actor->Flags |= Quorify::ObjectFlags::Garbage;
        for (const std::weak_ptr<InstanceRecord>& Component : Actor->Components)
        {
            if (const std::shared_ptr<InstanceRecord> Locked = Component.lock())
            {
                Locked->Flags |= Quorify::ObjectFlags::Garbage;
            }
        }
    }
    GetRecord()->Flags |= Quorify::ObjectFlags::Garbage;
    NoteObjectTouched(*GetRecord());
    LogEdit(L"DestroyWorld:" + GetRecord()->Name);
}
} // namespace StandIn
