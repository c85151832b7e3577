#pragma once

// Blueprints as the editor edits them: their graphs of the live graph model (Editor/LiveGraph.h).

#include "StandInHost/Defaults/DefaultObjects.h"
#include "StandInHost/Editor/LiveGraph.h"
#include "StandInHost/Objects/Blueprints.h"

#include <memory>
#include <vector>

namespace StandIn
{
struct EditorBlueprintRecord : BlueprintRecord
{
    // Every graph, in the editor's order.
    std::vector<std::shared_ptr<LiveGraphRecord>> Graphs;
    // The Blueprint's kind allows a construction script.
    bool bCanHaveConstructionScript = true;
    // The user construction script graph, if any (also listed in Graphs).
    std::shared_ptr<LiveGraphRecord> UserConstructionScript;
    // The handler of the overrides of inherited components, made on first request; the editor may refuse to.
    std::shared_ptr<EngineObject> InheritableComponentHandler;
    bool bNoInheritableComponentHandler = false;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class EditorBlueprint final : public BlueprintWrapper<DefaultUBlueprint>
{
public:
    using BlueprintWrapper::BlueprintWrapper;

    void GetAllGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const override;
    // The generated class's script; where the Blueprint may have one but has none, a wrapper that equals nothing.
    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> GetSimpleConstructionScript() const override;
    void SetSimpleConstructionScript(
        std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> ConstructionScript) override;
    void SetParentClass(std::shared_ptr<Quorify::IQCW_UClass> ParentClass) override;
    std::shared_ptr<Quorify::IQCW_UInheritableComponentHandler> GetInheritableComponentHandler(
        bool bCreateIfMissing) override;

private:
    const EditorBlueprintRecord& Editable() const { return RecordAs<EditorBlueprintRecord>(); }
};
} // namespace StandIn
