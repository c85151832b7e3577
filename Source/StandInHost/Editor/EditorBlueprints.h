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
    // Every graph, in the editor's order; held weakly (a graph's outer is its Blueprint), the registry keeps them.
    std::vector<std::weak_ptr<LiveGraphRecord>> Graphs;
    // The Blueprint's kind allows a construction script.
    bool bCanHaveConstructionScript = true;
    // The user construction script graph, if any (also listed in Graphs).
    std::weak_ptr<LiveGraphRecord> UserConstructionScript;
    // The handler of the overrides of inherited components, made on first request; the editor may refuse to.
    std::weak_ptr<EngineObject> InheritableComponentHandler;
    bool bNoInheritableComponentHandler = false;

    std::vector<std::shared_ptr<LiveGraphRecord>> LiveGraphs() const;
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
