#include "StandInHost/Editor/EditorBlueprints.h"

#include "StandInHost/Objects/Blueprints.h"

#include "Host/QCW_Graph.h"
#include "QRFY_TArray.h"

namespace StandIn
{
std::shared_ptr<Quorify::IQCW_UObject> EditorBlueprintRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<EditorBlueprint>(Self);
}

void EditorBlueprint::GetAllGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const
{
    for (const std::shared_ptr<LiveGraphRecord>& Graph : Editable().Graphs)
    {
        if (!Graph->bRemovedFromBlueprint)
        {
            OutGraphs.Add(WrapAs<Quorify::IQCW_UEdGraph>(Graph));
        }
    }
}
} // namespace StandIn
