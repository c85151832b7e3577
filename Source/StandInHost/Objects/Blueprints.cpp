#include "StandInHost/Objects/Blueprints.h"

#include "StandInHost/Objects/Types.h"

namespace StandIn
{
std::shared_ptr<Quorify::IQCW_UObject> BlueprintRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<Blueprint>(Self);
}

std::shared_ptr<Quorify::IQCW_UClass> Blueprint::GetGeneratedClass() const
{
    return WrapAs<Quorify::IQCW_UClass>(RecordAs<BlueprintRecord>().GeneratedClass);
}

std::shared_ptr<Quorify::IQCW_UClass> Blueprint::GetParentClass() const
{
    const std::shared_ptr<ClassRecord> Generated = RecordAs<BlueprintRecord>().GeneratedClass.lock();
    return Generated ? WrapAs<Quorify::IQCW_UClass>(std::shared_ptr<EngineObject>(Generated->Super)) : nullptr;
}
} // namespace StandIn
