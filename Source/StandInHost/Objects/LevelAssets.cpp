#include "StandInHost/Objects/LevelAssets.h"

#include "StandInHost/Objects/Blueprints.h"

#include "Host/QCW_Assets.h"
#include "Host/QCW_Objects.h"

namespace StandIn
{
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
} // namespace StandIn
