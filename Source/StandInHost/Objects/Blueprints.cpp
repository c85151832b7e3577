#include "StandInHost/Objects/Blueprints.h"

#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/Widgets.h"

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <functional>

namespace StandIn
{
std::shared_ptr<Quorify::IQCW_UObject> BlueprintRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    const std::shared_ptr<ClassRecord> Generated = GeneratedClass.lock();
    if (Generated && Generated->bWidgetBlueprintGenerated)
    {
        return std::make_shared<WidgetBlueprint>(Self);
    }
    return std::make_shared<Blueprint>(Self);
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UClass> BlueprintWrapper<Base>::GetGeneratedClass() const
{
    return WrapAs<Quorify::IQCW_UClass>(Data().GeneratedClass);
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UClass> BlueprintWrapper<Base>::GetParentClass() const
{
    const std::shared_ptr<ClassRecord> Generated = Data().GeneratedClass.lock();
    return Generated ? WrapAs<Quorify::IQCW_UClass>(std::shared_ptr<EngineObject>(Generated->Super)) : nullptr;
}

template <typename Base>
void BlueprintWrapper<Base>::GetHideCategories(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutCategories) const
{
    for (const std::wstring& Category : Data().HideCategories)
    {
        OutCategories.Add(Quorify::QRFY_FString(Category));
    }
}

template <typename Base>
void BlueprintWrapper<Base>::GetEventGraphs(
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const
{
    AppendGraphs(Data().EventGraphs, OutGraphs);
}

template <typename Base>
std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>> BlueprintWrapper<Base>::GetFunctionGraphs() const
{
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>> Graphs;
    AppendGraphs(Data().FunctionGraphs, Graphs);
    return std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>>(Graphs.begin(), Graphs.end());
}

template <typename Base>
void BlueprintWrapper<Base>::GetAllGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const
{
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>> Graphs;
    AppendGraphs(Data().EventGraphs, Graphs);
    AppendGraphs(Data().FunctionGraphs, Graphs);
    for (const std::shared_ptr<InterfaceDescriptionRecord>& Interface : Data().ImplementedInterfaces)
    {
        AppendGraphs(Interface->Graphs, Graphs);
    }
    AppendGraphs(Data().SignatureGraphs, Graphs);
    const std::function<void(const std::shared_ptr<Quorify::IQCW_UEdGraph>&)> AddWithSubGraphs =
        [&](const std::shared_ptr<Quorify::IQCW_UEdGraph>& Graph) {
            OutGraphs.Add(Graph);
            Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>> SubGraphs;
            Graph->GetSubGraphs(SubGraphs);
            for (const std::shared_ptr<Quorify::IQCW_UEdGraph>& SubGraph : SubGraphs)
            {
                AddWithSubGraphs(SubGraph);
            }
        };
    for (const std::shared_ptr<Quorify::IQCW_UEdGraph>& Graph : Graphs)
    {
        AddWithSubGraphs(Graph);
    }
}

template <typename Base>
std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>> BlueprintWrapper<Base>::GetScannedGraphs() const
{
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>> Graphs;
    AppendGraphs(Data().SignatureGraphs, Graphs);
    return std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>>(Graphs.begin(), Graphs.end());
}

template <typename Base>
std::vector<std::shared_ptr<Quorify::IQCW_FBPInterfaceDescription>> BlueprintWrapper<Base>::GetImplementedInterfaces()
    const
{
    std::vector<std::shared_ptr<Quorify::IQCW_FBPInterfaceDescription>> Descriptions;
    for (const std::shared_ptr<InterfaceDescriptionRecord>& Each : Data().ImplementedInterfaces)
    {
        Descriptions.push_back(std::make_shared<InterfaceDescription>(Each));
    }
    return Descriptions;
}

template <typename Base>
std::vector<std::shared_ptr<Quorify::IQCW_FBPVariableDescription>> BlueprintWrapper<Base>::GetNewVariables() const
{
    std::vector<std::shared_ptr<Quorify::IQCW_FBPVariableDescription>> Descriptions;
    for (const std::shared_ptr<VariableDescriptionRecord>& Each : Data().NewVariables)
    {
        Descriptions.push_back(std::make_shared<VariableDescription>(Each));
    }
    return Descriptions;
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> BlueprintWrapper<Base>::GetSimpleConstructionScript() const
{
    const std::shared_ptr<ClassRecord> Generated = Data().GeneratedClass.lock();
    return Generated ? WrapAs<Quorify::IQCW_USimpleConstructionScript>(Generated->ConstructionScript) : nullptr;
}

std::shared_ptr<Quorify::IQCW_UWidgetTree> WidgetBlueprint::GetWidgetObject() const
{
    const std::shared_ptr<ClassRecord> Generated = Data().GeneratedClass.lock();
    return Generated ? WrapAs<Quorify::IQCW_UWidgetTree>(Generated->WidgetTree) : nullptr;
}

template class BlueprintWrapper<DefaultUBlueprint>;
template class BlueprintWrapper<DefaultUWidgetBlueprint>;
} // namespace StandIn
