// NotModeled answers of the graph operations that pin-link tracking, pin matching and variable-node fix-ups call.

#include "StandInHost/Defaults/DefaultGraph.h"

#include "StandInHost/NotModeled.h"

namespace StandIn
{
using namespace Quorify;

// The node parameter is unnamed and never read, so a null node and a node held by this graph both
// end in the same throw; callers get no membership answer, true or false.
bool DefaultUEdGraph::ContainsNode(std::shared_ptr<const IQCW_UEdGraphNode>) const
{
    throw NotModeled("IQCW_UEdGraph::ContainsNode");
}

// The throw comes before any write, so the caller's array keeps whatever it held on entry; a
// caller reusing one array across calls should not expect it to be cleared. GetAddComponentNodes
// below behaves the same way.
void DefaultUEdGraph::GetVariableNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Variable>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetVariableNodes");
}

void DefaultUEdGraph::GetAddComponentNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddComponent>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetAddComponentNodes");
}

// The bool is ignored and the graph is not detached from anything before the exception leaves, so
// a caller that catches it finds the graph where it was.
void DefaultUEdGraph::RemoveFromBlueprint(bool)
{
    throw NotModeled("IQCW_UEdGraph::RemoveFromBlueprint");
}

void DefaultUEdGraphNode::RemovePin(std::shared_ptr<IQCW_UEdGraphPin>)
{
    // The label names the IQCW_ interface method, not DefaultUEdGraphNode, so the message shows
    // which interface call reached this body.
    throw NotModeled("IQCW_UEdGraphNode::RemovePin");
}

void DefaultUEdGraphNode::PostReconstructNode()
{
    throw NotModeled("IQCW_UEdGraphNode::PostReconstructNode");
}

std::shared_ptr<IQCW_UActorComponent> DefaultUK2Node_AddComponent::GetTemplateFromNode() const
{
    throw NotModeled("IQCW_UK2Node_AddComponent::GetTemplateFromNode");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUEdGraphPin::AsShared() const
{
    throw NotModeled("IQCW_UEdGraphPin::AsShared");
}

bool DefaultUEdGraphPin::HasAnyConnections() const
{
    // No connection list is examined, so callers get neither true nor false, even for a pin they
    // just linked.
    throw NotModeled("IQCW_UEdGraphPin::HasAnyConnections");
}

bool DefaultUEdGraphPin::WasTrashed() const
{
    throw NotModeled("IQCW_UEdGraphPin::WasTrashed");
}

std::shared_ptr<IQCW_UEdGraphNode> DefaultUEdGraphPin::GetOwningNodeUnchecked() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetOwningNodeUnchecked");
}

bool DefaultUEdGraphPin::IgnoresDefaultValue() const
{
    throw NotModeled("IQCW_UEdGraphPin::IgnoresDefaultValue");
}

bool DefaultUEdGraphPin::BelongsToNode(std::shared_ptr<const IQCW_UEdGraphNode>) const
{
    throw NotModeled("IQCW_UEdGraphPin::BelongsToNode");
}

void DefaultUEdGraphPin::SetSavePinIfOrphaned(bool)
{
    throw NotModeled("IQCW_UEdGraphPin::SetSavePinIfOrphaned");
}

// No link is broken before the throw, so a caller that catches it still sees the pin's connections
// as they were, whatever the bool says.
void DefaultUEdGraphPin::BreakAllLinks(bool)
{
    throw NotModeled("IQCW_UEdGraphPin::BreakAllLinks");
}

void DefaultFEdGraphPinType::Retain()
{
    // Nothing is retained or counted; the call changes no state before throwing.
    throw NotModeled("IQCW_FEdGraphPinType::Retain");
}

std::wstring DefaultFEdGraphPinType::GetPinSubCategory() const
{
    throw NotModeled("IQCW_FEdGraphPinType::GetPinSubCategory");
}

bool DefaultFEdGraphPinType::GetFlag() const
{
    throw NotModeled("IQCW_FEdGraphPinType::GetFlag");
}

int32_t DefaultFEdGraphPinType::GetKind() const
{
    throw NotModeled("IQCW_FEdGraphPinType::GetKind");
}

std::shared_ptr<IQCW_FPinMemberReference> DefaultFEdGraphPinType::GetMemberReference() const
{
    throw NotModeled("IQCW_FEdGraphPinType::GetMemberReference");
}

bool DefaultFPinMemberReference::Equals(std::shared_ptr<const IQCW_FPinMemberReference>) const
{
    // No comparison is made, so neither equal nor unequal references yield a result; the
    // terminal-type Equals below ends the same way.
    throw NotModeled("IQCW_FPinMemberReference::Equals");
}

bool DefaultFEdGraphTerminalType::Equals(std::shared_ptr<const IQCW_FEdGraphTerminalType>) const
{
    throw NotModeled("IQCW_FEdGraphTerminalType::Equals");
}

std::wstring DefaultFMemberReference::GetMemberScopeName() const
{
    throw NotModeled("IQCW_FMemberReference::GetMemberScopeName");
}

bool DefaultFMemberReference::IsLocalScope() const
{
    throw NotModeled("IQCW_FMemberReference::IsLocalScope");
}

std::shared_ptr<IQCW_FProperty> DefaultFMemberReference::ResolveMember(std::shared_ptr<IQCW_UClass>) const
{
    // The class argument is not consulted, so a null class also ends here rather than giving an
    // empty property.
    throw NotModeled("IQCW_FMemberReference::ResolveMember");
}
} // namespace StandIn
