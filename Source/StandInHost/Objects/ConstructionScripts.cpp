/*
 * Exposes construction-script records and their node records through wrapper objects. Nodes are
 * held as weak pointers in root and child lists. Each accessor locks them, drops the expired ones
 * and wraps the rest, keeping their order. AllNodes flattens the tree in preorder with an explicit
 * stack, so a deep attachment tree causes no recursion.
 */
#include "StandInHost/Objects/ConstructionScripts.h"

#include "StandInHost/Objects/Types.h"

#include <utility>
#include <vector>

namespace StandIn
{
namespace
{
// Each node before its children, children in order. A tree of attached components is as deep as the project makes
// it: the nodes still to take wait in a list, the next one last.
void CollectNodes(const std::vector<std::weak_ptr<ConstructionScriptNodeRecord>>& Nodes,
                  std::vector<std::shared_ptr<ConstructionScriptNodeRecord>>& Out)
{
    // Used as a stack: its back is the next node to emit.
    std::vector<std::shared_ptr<ConstructionScriptNodeRecord>> Pending;
    const auto Add = [&Pending](const std::vector<std::weak_ptr<ConstructionScriptNodeRecord>>& Listed) {
        // Pushing in reverse puts the first listed node on top. Example: children A, B, C are
        // pushed as C, B, A; A pops first and its own children go above B, so A's whole subtree
        // comes out before B.
        for (auto Node = Listed.rbegin(); Node != Listed.rend(); ++Node)
        {
            // An expired node is skipped, and with it its whole subtree.
            if (std::shared_ptr<ConstructionScriptNodeRecord> Locked = Node->lock())
            {
                Pending.push_back(std::move(Locked));
            }
        }
    };
    Add(Nodes);
    while (!Pending.empty())
    {
        std::shared_ptr<ConstructionScriptNodeRecord> Node = std::move(Pending.back());
        Pending.pop_back();
        // Children are queued before Node is moved into Out; after the move, Node would be empty.
        Add(Node->Children);
        Out.push_back(std::move(Node));
    }
}

std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> WrapNodes(
    const std::vector<std::shared_ptr<ConstructionScriptNodeRecord>>& Nodes)
{
    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> Wrapped;
    for (const std::shared_ptr<ConstructionScriptNodeRecord>& Node : Nodes)
    {
        // Converts to the base record pointer that WrapAs takes; the output has the same length
        // and order as the input.
        Wrapped.push_back(WrapAs<Quorify::IQCW_USCS_Node>(std::shared_ptr<EngineObject>(Node)));
    }
    return Wrapped;
}

std::vector<std::shared_ptr<ConstructionScriptNodeRecord>> Lock(
    const std::vector<std::weak_ptr<ConstructionScriptNodeRecord>>& Nodes)
{
    std::vector<std::shared_ptr<ConstructionScriptNodeRecord>> Locked;
    for (const std::weak_ptr<ConstructionScriptNodeRecord>& Node : Nodes)
    {
        if (std::shared_ptr<ConstructionScriptNodeRecord> Each = Node.lock())
        {
            // Keeps the listed order and drops expired nodes.
            Locked.push_back(Each);
        }
    }
    return Locked;
}
} // namespace

std::vector<std::shared_ptr<ConstructionScriptNodeRecord>> ConstructionScriptRecord::AllNodes() const
{
    std::vector<std::shared_ptr<ConstructionScriptNodeRecord>> Nodes;
    CollectNodes(RootNodes, Nodes);
    return Nodes;
}

std::shared_ptr<Quorify::IQCW_UObject> ConstructionScriptRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<ConstructionScript>(Self);
}

std::shared_ptr<Quorify::IQCW_UObject> ConstructionScriptNodeRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<ConstructionScriptNode>(Self);
}

std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> ConstructionScript::GetAllNodes() const
{
    return WrapNodes(RecordAs<ConstructionScriptRecord>().AllNodes());
}

std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> ConstructionScript::GetRootNodes() const
{
    // Only the top-level nodes, unlike GetAllNodes, which includes every descendant.
    return WrapNodes(Lock(RecordAs<ConstructionScriptRecord>().RootNodes));
}

std::shared_ptr<Quorify::IQCW_USCS_Node> ConstructionScript::GetDefaultSceneRootNode() const
{
    return WrapAs<Quorify::IQCW_USCS_Node>(RecordAs<ConstructionScriptRecord>().DefaultSceneRootNode);
}

std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> ConstructionScriptNode::GetChildNodes() const
{
    return WrapNodes(Lock(RecordAs<ConstructionScriptNodeRecord>().Children));
}

std::shared_ptr<Quorify::IQCW_UClass> ConstructionScriptNode::GetComponentClass() const
{
    return WrapAs<Quorify::IQCW_UClass>(RecordAs<ConstructionScriptNodeRecord>().ComponentClass);
}

std::shared_ptr<Quorify::IQCW_UObject> ConstructionScriptNode::GetComponentTemplate() const
{
    // The template may be missing, in which case an empty pointer goes to Wrap.
    return Wrap(RecordAs<ConstructionScriptNodeRecord>().ComponentTemplate.lock());
}
} // namespace StandIn
