#pragma once

// Worlds with their persistent level and its level-script Blueprint, and level sequences with their director
// Blueprint.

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
};

class LevelSequence final : public AssetWrapper<DefaultULevelSequence>
{
public:
    using AssetWrapper::AssetWrapper;

    std::shared_ptr<Quorify::IQCW_UBlueprint> GetDirectorBlueprint() const override;
};
} // namespace StandIn
