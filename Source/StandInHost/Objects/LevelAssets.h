#pragma once

// Worlds with their persistent level and its level-script Blueprint (part of the level: its outer is the level), and
// level sequences with their director Blueprint. The editor also makes worlds on request
// (IQCW_OstrelEngine::CreateWorld); an actor placed in a world has the world as its outer (InstanceBuilder::ActorIn).

#include "StandInHost/Defaults/DefaultAssets.h"
#include "StandInHost/Objects/Assets.h"

#include <memory>

namespace StandIn
{
struct BlueprintRecord;

// The persistent level of a world (an object inside the world).
struct LevelRecord : AssetRecord
{
    std::weak_ptr<BlueprintRecord> LevelScriptBlueprint;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

struct WorldRecord : AssetRecord
{
    std::weak_ptr<LevelRecord> PersistentLevel;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

struct LevelSequenceRecord : AssetRecord
{
    std::weak_ptr<BlueprintRecord> DirectorBlueprint;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class Level final : public AssetWrapper<DefaultULevel>
{
public:
    using AssetWrapper::AssetWrapper;

    std::shared_ptr<Quorify::IQCW_UBlueprint> GetLevelScriptBlueprint() const override;
};

class World final : public AssetWrapper<DefaultUWorld>
{
public:
    using AssetWrapper::AssetWrapper;

    std::shared_ptr<Quorify::IQCW_ULevel> GetWorldSubobject() const override;
    // The live actors of the world whose class is the class or derives from it; none for an empty class.
    void GetActorsOfClass(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_AActor>>& OutActors,
                          std::shared_ptr<Quorify::IQCW_UClass> Class) const override;
    // The world and every actor in it are gone.
    void DestroyWorld(bool bInformEngine, std::shared_ptr<Quorify::IQCW_UWorld> NewWorld) override;
};

class LevelSequence final : public AssetWrapper<DefaultULevelSequence>
{
public:
    using AssetWrapper::AssetWrapper;

    std::shared_ptr<Quorify::IQCW_UBlueprint> GetDirectorBlueprint() const override;
};
} // namespace StandIn
