// The editor's node creators: a creator makes one node of its kind in its graph, named "<Kind>_<n>" apart from
// the other nodes of its Blueprint; the node has no pins until Finalize builds them from its definition. In a graph
// a test lists in Editing.GraphsRefusingNewNodes a creator makes no node.

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Object.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Wrapping.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace StandIn
{
namespace
{
// A one-shot creator: CreateNode succeeds at most once, and Finalize must follow it exactly once.
// It holds the registry by reference, so the scenario's objects must outlive it.
class NodeCreator final : public Quorify::IQCW_GraphNodeCreator
{
public:
    NodeCreator(ObjectRegistry& InRegistry, std::shared_ptr<GraphRecord> InGraph, ENodeKind InKind,
                std::wstring InBaseName)
        : Registry(InRegistry), Graph(std::move(InGraph)), Kind(InKind), BaseName(std::move(InBaseName))
    {
    }

    std::shared_ptr<Quorify::IQCW_UEdGraphNode> CreateNode(bool) override
    {
        // A refused call leaves Node empty, so only a creator that actually made a node rejects a
        // second CreateNode.
        if (Node)
        {
            throw std::logic_error("stand-in editor: a node creator makes one node");
        }
        // A refusal returns null and logs "CreateNode refused:<graph>". It makes no node, so
        // Finalize afterwards throws.
        if (CurrentEditor().GraphsRefusingNewNodes.contains(Graph->Id))
        {
            LogEdit(L"CreateNode refused:" + Graph->Name);
            return nullptr;
        }
        // The node gets its name now but no pins until Finalize.
        Node = GraphEdit::AddNode(Registry, Graph, Kind, UniqueName());
        LogEdit(L"CreateNode:" + Node->Name);
        return WrapAs<Quorify::IQCW_UEdGraphNode>(std::static_pointer_cast<EngineObject>(Node));
    }
    void Finalize() override
    {
        // Finalize throws before any node exists, after a refusal, or a second time.
        if (!Node || bFinalized)
        {
            throw std::logic_error("stand-in editor: a node creator finalizes the one node it made");
        }
        // The flag is set before the pins are built, so a repeated Finalize throws even if
        // building them failed.
        bFinalized = true;
        GraphEdit::AllocateDefaultPins(Node);
        LogEdit(L"FinalizeNode:" + Node->Name);
    }

private:
    // Unique among the nodes of the graph's Blueprint (or of the graph, outside a Blueprint).
    std::wstring UniqueName() const
    {
        // Starts from the graph's own live nodes. Once an enclosing Blueprint is found up the
        // outer chain, all its nodes are used instead, so names stay unique across its graphs.
        std::vector<std::shared_ptr<NodeRecord>> Nodes = Graph->LiveNodes();
        for (const EngineObject* Outer = Graph.get(); Outer != nullptr; Outer = Outer->Outer.get())
        {
            if (const auto* Blueprint = dynamic_cast<const BlueprintRecord*>(Outer))
            {
                Nodes = Blueprint->AllNodes();
                break;
            }
        }
        // Numbers start at 0 and the first free one is used. Example: with K2Node_Event_0 and
        // K2Node_Event_1 taken, the name is K2Node_Event_2.
        for (int32_t Number = 0;; ++Number)
        {
            std::wstring Name = BaseName + L"_" + std::to_wstring(Number);
            const bool bTaken = std::any_of(Nodes.begin(), Nodes.end(),
                                            [&](const std::shared_ptr<NodeRecord>& Each) { return Each->Name == Name; });
            if (!bTaken)
            {
                return Name;
            }
        }
    }

    ObjectRegistry& Registry;
    std::shared_ptr<GraphRecord> Graph;
    ENodeKind Kind;
    std::wstring BaseName;
    // Empty until a CreateNode call succeeds.
    std::shared_ptr<NodeRecord> Node;
    bool bFinalized = false;
};

// Returns null without a current scenario, or when the graph is not a GraphRecord of this editor.
std::shared_ptr<Quorify::IQCW_GraphNodeCreator> MakeCreator(Scenario* Current,
                                                            const std::shared_ptr<Quorify::IQCW_UEdGraph>& Graph,
                                                            ENodeKind Kind, const wchar_t* BaseName)
{
    auto Record = std::dynamic_pointer_cast<GraphRecord>(Graph ? SharedRecordOf(*Graph) : nullptr);
    if (Current == nullptr || !Record)
    {
        return nullptr;
    }
    return std::make_shared<NodeCreator>(Current->Objects, std::move(Record), Kind, BaseName);
}
} // namespace

// The replacement node is an event node named from "K2Node_Event".
std::shared_ptr<Quorify::IQCW_GraphNodeCreator> Engine::CreateReplacementNode(
    std::shared_ptr<Quorify::IQCW_UEdGraph> Graph)
{
    return MakeCreator(Current, Graph, ENodeKind::Event, L"K2Node_Event");
}

// Named from "K2Node_CreateDelegate", like the engine's own node class.
std::shared_ptr<Quorify::IQCW_GraphNodeCreator> Engine::CreateAddDelegateNode(std::shared_ptr<Quorify::IQCW_UEdGraph> Graph)
{
    return MakeCreator(Current, Graph, ENodeKind::CreateDelegate, L"K2Node_CreateDelegate");
}
} // namespace StandIn
