#include "StandInHost/Objects/Blueprints.h"

#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Types.h"

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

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

void Blueprint::GetHideCategories(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutCategories) const
{
    for (const std::wstring& Category : RecordAs<BlueprintRecord>().HideCategories)
    {
        OutCategories.Add(Quorify::QRFY_FString(Category));
    }
}

void Blueprint::GetEventGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const
{
    AppendGraphs(RecordAs<BlueprintRecord>().EventGraphs, OutGraphs);
}

std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>> Blueprint::GetFunctionGraphs() const
{
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>> Graphs;
    AppendGraphs(RecordAs<BlueprintRecord>().FunctionGraphs, Graphs);
    return std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>>(Graphs.begin(), Graphs.end());
}

std::vector<std::shared_ptr<Quorify::IQCW_FBPInterfaceDescription>> Blueprint::GetImplementedInterfaces() const
{
    std::vector<std::shared_ptr<Quorify::IQCW_FBPInterfaceDescription>> Descriptions;
    for (const std::shared_ptr<InterfaceDescriptionRecord>& Each : RecordAs<BlueprintRecord>().ImplementedInterfaces)
    {
        Descriptions.push_back(std::make_shared<InterfaceDescription>(Each));
    }
    return Descriptions;
}

std::vector<std::shared_ptr<Quorify::IQCW_FBPVariableDescription>> Blueprint::GetNewVariables() const
{
    std::vector<std::shared_ptr<Quorify::IQCW_FBPVariableDescription>> Descriptions;
    for (const std::shared_ptr<VariableDescriptionRecord>& Each : RecordAs<BlueprintRecord>().NewVariables)
    {
        Descriptions.push_back(std::make_shared<VariableDescription>(Each));
    }
    return Descriptions;
}

std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> Blueprint::GetSimpleConstructionScript() const
{
    const std::shared_ptr<ClassRecord> Generated = RecordAs<BlueprintRecord>().GeneratedClass.lock();
    return Generated ? WrapAs<Quorify::IQCW_USimpleConstructionScript>(Generated->ConstructionScript) : nullptr;
}
} // namespace StandIn
