#include "StandInHost/Defaults/DefaultGraph.h"

#include "StandInHost/NotModeled.h"

namespace StandIn
{
using namespace Quorify;

// IQCW_UEdGraph

void DefaultUEdGraph::GetSubGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>&) const
{
    // The message names the interface, IQCW_UEdGraph, not DefaultUEdGraph. A wrapper that derives
    // from this default and leaves the method alone therefore reports the operation the caller
    // asked for. The throw comes before anything touches the out-array, so whatever the caller put
    // in it stays as it was.
    throw NotModeled("IQCW_UEdGraph::GetSubGraphs");
}

// Parameters are left unnamed in every body in this file. This keeps unused-parameter warnings
// quiet while each signature still matches its override in the header.
void DefaultUEdGraph::GetNodes(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetNodes");
}

// Each typed getter from here through GetFunctionEntryNodes carries its own message, so a caught
// NotModeled names the node kind that was requested. None of them is built on GetNodes or on
// another getter. A wrapper that models GetNodes alone still throws on every typed one.
void DefaultUEdGraph::GetAddDelegateNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddDelegate>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetAddDelegateNodes");
}

void DefaultUEdGraph::GetMCDelegateNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_BaseMCDelegate>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetMCDelegateNodes");
}

void DefaultUEdGraph::GetCallFunctionNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CallFunction>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetCallFunctionNodes");
}

void DefaultUEdGraph::GetComponentBoundEventNodes(
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_ComponentBoundEvent>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetComponentBoundEventNodes");
}

void DefaultUEdGraph::GetEventNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Event>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetEventNodes");
}

void DefaultUEdGraph::GetCustomEventNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CustomEvent>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetCustomEventNodes");
}

void DefaultUEdGraph::GetFunctionEntryNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>>&) const
{
    throw NotModeled("IQCW_UEdGraph::GetFunctionEntryNodes");
}

// IQCW_UEdGraphNode

void DefaultUEdGraphNode::DestroyNode()
{
    // Mutating node operations such as this one throw before changing anything, so a failed call
    // leaves the node and its graph as they were.
    throw NotModeled("IQCW_UEdGraphNode::DestroyNode");
}

// No return statement is needed even though a pointer is returned: the throw means control never
// reaches the end of the body.
std::shared_ptr<IQCW_UEdGraphPin> DefaultUEdGraphNode::FindPin(const std::wstring&, int32_t) const
{
    throw NotModeled("IQCW_UEdGraphNode::FindPin");
}

// Throws the same exception type as FindPin, and only the message text differs. A handler cannot
// tell the checked variant apart by exception type.
std::shared_ptr<IQCW_UEdGraphPin> DefaultUEdGraphNode::FindPinChecked(const std::wstring&, int32_t) const
{
    throw NotModeled("IQCW_UEdGraphNode::FindPinChecked");
}

std::shared_ptr<IQCW_UEdGraph> DefaultUEdGraphNode::GetGraph() const
{
    throw NotModeled("IQCW_UEdGraphNode::GetGraph");
}

std::wstring DefaultUEdGraphNode::GetNodeComment() const
{
    throw NotModeled("IQCW_UEdGraphNode::GetNodeComment");
}

// Position and height getters throw rather than answer zero. A caller therefore cannot mistake an
// unmodeled node for one placed at the origin.
int32_t DefaultUEdGraphNode::GetNodePosY() const
{
    throw NotModeled("IQCW_UEdGraphNode::GetNodePosY");
}

int32_t DefaultUEdGraphNode::GetNodePosX() const
{
    throw NotModeled("IQCW_UEdGraphNode::GetNodePosX");
}

int32_t DefaultUEdGraphNode::GetNodeHeight() const
{
    throw NotModeled("IQCW_UEdGraphNode::GetNodeHeight");
}

void DefaultUEdGraphNode::GetAllPins(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>&) const
{
    throw NotModeled("IQCW_UEdGraphNode::GetAllPins");
}

void DefaultUEdGraphNode::PinConnectionListChanged(std::shared_ptr<IQCW_UEdGraphPin>)
{
    throw NotModeled("IQCW_UEdGraphNode::PinConnectionListChanged");
}

void DefaultUEdGraphNode::ReconstructNode()
{
    throw NotModeled("IQCW_UEdGraphNode::ReconstructNode");
}

void DefaultUEdGraphNode::ReplaceNodeWith(std::shared_ptr<IQCW_UEdGraphNode>)
{
    throw NotModeled("IQCW_UEdGraphNode::ReplaceNodeWith");
}

void DefaultUEdGraphNode::SetDisableOrphanPinSaving(bool)
{
    throw NotModeled("IQCW_UEdGraphNode::SetDisableOrphanPinSaving");
}

// The setters mirror the getters above. A wrapper that models node position has to override the
// getter and the setter of each axis together, or reading back a value it has just set still
// throws.
void DefaultUEdGraphNode::SetNodePosX(int32_t)
{
    throw NotModeled("IQCW_UEdGraphNode::SetNodePosX");
}

void DefaultUEdGraphNode::SetNodePosY(int32_t)
{
    throw NotModeled("IQCW_UEdGraphNode::SetNodePosY");
}

// IQCW_UK2Node

std::shared_ptr<IQCW_UClass> DefaultUK2Node::GetK2NodeReferencedObject() const
{
    // Messages in this group name IQCW_UK2Node. A call from any K2 node default derived from
    // DefaultUK2Node that reaches these bodies is reported under this base interface, not the more
    // derived one.
    throw NotModeled("IQCW_UK2Node::GetK2NodeReferencedObject");
}

std::vector<std::shared_ptr<IQCW_UEdGraphPin>> DefaultUK2Node::GetNodeLinkedPins() const
{
    throw NotModeled("IQCW_UK2Node::GetNodeLinkedPins");
}

std::vector<std::shared_ptr<IQCW_UEdGraphPin>> DefaultUK2Node::GetNodeDelegatePins() const
{
    throw NotModeled("IQCW_UK2Node::GetNodeDelegatePins");
}

// IQCW_UK2Node_EditablePinBase

void DefaultUK2Node_EditablePinBase::RemoveUserDefinedPin()
{
    // The function-terminator, function-entry, function-result, event, custom-event,
    // component-bound-event and macro-instance defaults all inherit these three bodies. The
    // message reads IQCW_UK2Node_EditablePinBase for every one of them.
    throw NotModeled("IQCW_UK2Node_EditablePinBase::RemoveUserDefinedPin");
}

void DefaultUK2Node_EditablePinBase::GetUserDefinedPins(QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>>&) const
{
    throw NotModeled("IQCW_UK2Node_EditablePinBase::GetUserDefinedPins");
}

void DefaultUK2Node_EditablePinBase::ReconstructUserDefinedPins(bool)
{
    throw NotModeled("IQCW_UK2Node_EditablePinBase::ReconstructUserDefinedPins");
}

// IQCW_UK2Node_FunctionTerminator

std::shared_ptr<IQCW_UFunction> DefaultUK2Node_FunctionTerminator::GetSignatureFunction() const
{
    // Both the function-entry and function-result defaults inherit this unchanged, so either node
    // kind reports FunctionTerminator in the message.
    throw NotModeled("IQCW_UK2Node_FunctionTerminator::GetSignatureFunction");
}

std::shared_ptr<IQCW_FMemberReference> DefaultUK2Node_FunctionTerminator::GetFunctionReference() const
{
    // This is a separate body from DefaultUK2Node_CallFunction::GetFunctionReference further down.
    // The two share a name but not a class, and each message names its own interface.
    throw NotModeled("IQCW_UK2Node_FunctionTerminator::GetFunctionReference");
}

// IQCW_UK2Node_FunctionEntry

std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> DefaultUK2Node_FunctionEntry::GetLocalVariables() const
{
    throw NotModeled("IQCW_UK2Node_FunctionEntry::GetLocalVariables");
}

void DefaultUK2Node_FunctionEntry::RefreshFunctionEntry(bool)
{
    throw NotModeled("IQCW_UK2Node_FunctionEntry::RefreshFunctionEntry");
}

// IQCW_UK2Node_Event

std::shared_ptr<IQCW_UFunction> DefaultUK2Node_Event::FindEventSignatureFunction() const
{
    throw NotModeled("IQCW_UK2Node_Event::FindEventSignatureFunction");
}

std::wstring DefaultUK2Node_Event::GetFunctionName() const
{
    // The custom-event and component-bound-event defaults reach this body.
    // DefaultUK2Node_CreateDelegate has its own same-named body with a different message.
    throw NotModeled("IQCW_UK2Node_Event::GetFunctionName");
}

std::shared_ptr<IQCW_FMemberReference> DefaultUK2Node_Event::GetEventReference() const
{
    throw NotModeled("IQCW_UK2Node_Event::GetEventReference");
}

void DefaultUK2Node_Event::SetOverrideFunction(bool)
{
    throw NotModeled("IQCW_UK2Node_Event::SetOverrideFunction");
}

// IQCW_UK2Node_CustomEvent

std::wstring DefaultUK2Node_CustomEvent::GetCustomFunctionName() const
{
    throw NotModeled("IQCW_UK2Node_CustomEvent::GetCustomFunctionName");
}

// IQCW_UK2Node_ComponentBoundEvent

std::shared_ptr<IQCW_UK2Node_Event> DefaultUK2Node_ComponentBoundEvent::GetComponentNode() const
{
    throw NotModeled("IQCW_UK2Node_ComponentBoundEvent::GetComponentNode");
}

std::wstring DefaultUK2Node_ComponentBoundEvent::GetDelegatePropertyName() const
{
    throw NotModeled("IQCW_UK2Node_ComponentBoundEvent::GetDelegatePropertyName");
}

std::wstring DefaultUK2Node_ComponentBoundEvent::GetComponentPropertyName() const
{
    throw NotModeled("IQCW_UK2Node_ComponentBoundEvent::GetComponentPropertyName");
}

// IQCW_UK2Node_CallFunction

std::shared_ptr<IQCW_FMemberReference> DefaultUK2Node_CallFunction::GetFunctionReference() const
{
    // The parent-call, array-call and message node defaults inherit these three bodies unchanged,
    // so their messages read IQCW_UK2Node_CallFunction.
    throw NotModeled("IQCW_UK2Node_CallFunction::GetFunctionReference");
}

std::shared_ptr<IQCW_UFunction> DefaultUK2Node_CallFunction::GetTargetFunction() const
{
    throw NotModeled("IQCW_UK2Node_CallFunction::GetTargetFunction");
}

void DefaultUK2Node_CallFunction::SetFromFunction(std::shared_ptr<IQCW_UFunction>)
{
    throw NotModeled("IQCW_UK2Node_CallFunction::SetFromFunction");
}

// IQCW_UK2Node_SwitchEnum

std::shared_ptr<IQCW_UEnum> DefaultUK2Node_SwitchEnum::GetEnum() const
{
    // The switch, for-each, byte-cast and select defaults each define their own GetEnum, with no
    // shared enum base. The message pinpoints the node kind, and overriding it on one of them does
    // not change the others.
    throw NotModeled("IQCW_UK2Node_SwitchEnum::GetEnum");
}

void DefaultUK2Node_SwitchEnum::SetEnum(std::shared_ptr<IQCW_UEnum>)
{
    throw NotModeled("IQCW_UK2Node_SwitchEnum::SetEnum");
}

// IQCW_UK2Node_ForEachElementInEnum

std::shared_ptr<IQCW_UEnum> DefaultUK2Node_ForEachElementInEnum::GetEnum() const
{
    throw NotModeled("IQCW_UK2Node_ForEachElementInEnum::GetEnum");
}

void DefaultUK2Node_ForEachElementInEnum::SetEnum(std::shared_ptr<IQCW_UEnum>)
{
    throw NotModeled("IQCW_UK2Node_ForEachElementInEnum::SetEnum");
}

// IQCW_UK2Node_CastByteToEnum

std::shared_ptr<IQCW_UEnum> DefaultUK2Node_CastByteToEnum::GetEnum() const
{
    throw NotModeled("IQCW_UK2Node_CastByteToEnum::GetEnum");
}

void DefaultUK2Node_CastByteToEnum::SetEnum(std::shared_ptr<IQCW_UEnum>)
{
    throw NotModeled("IQCW_UK2Node_CastByteToEnum::SetEnum");
}

// IQCW_UK2Node_Select

std::shared_ptr<IQCW_UEnum> DefaultUK2Node_Select::GetEnum() const
{
    throw NotModeled("IQCW_UK2Node_Select::GetEnum");
}

// IQCW_UK2Node_DynamicCast

std::shared_ptr<IQCW_UClass> DefaultUK2Node_DynamicCast::GetTargetType() const
{
    throw NotModeled("IQCW_UK2Node_DynamicCast::GetTargetType");
}

void DefaultUK2Node_DynamicCast::SetTargetType(std::shared_ptr<IQCW_UClass>)
{
    throw NotModeled("IQCW_UK2Node_DynamicCast::SetTargetType");
}

// IQCW_UK2Node_EnumEquality

std::shared_ptr<IQCW_UEdGraphPin> DefaultUK2Node_EnumEquality::GetInput1Pin() const
{
    // Throwing, instead of returning an empty pointer, keeps an unmodeled pin lookup distinct from
    // a pin that is genuinely absent.
    throw NotModeled("IQCW_UK2Node_EnumEquality::GetInput1Pin");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUK2Node_EnumEquality::GetInput2Pin() const
{
    throw NotModeled("IQCW_UK2Node_EnumEquality::GetInput2Pin");
}

// IQCW_UK2Node_BaseMCDelegate

std::shared_ptr<IQCW_FMemberReference> DefaultUK2Node_BaseMCDelegate::GetDelegateReference() const
{
    // The add-delegate and remove-delegate defaults inherit these four bodies, so their messages
    // read IQCW_UK2Node_BaseMCDelegate.
    throw NotModeled("IQCW_UK2Node_BaseMCDelegate::GetDelegateReference");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUK2Node_BaseMCDelegate::GetDelegatePin() const
{
    throw NotModeled("IQCW_UK2Node_BaseMCDelegate::GetDelegatePin");
}

std::shared_ptr<IQCW_UFunction> DefaultUK2Node_BaseMCDelegate::GetDelegateSignature() const
{
    throw NotModeled("IQCW_UK2Node_BaseMCDelegate::GetDelegateSignature");
}

std::shared_ptr<IQCW_FProperty> DefaultUK2Node_BaseMCDelegate::GetDelegateProperty() const
{
    throw NotModeled("IQCW_UK2Node_BaseMCDelegate::GetDelegateProperty");
}

// IQCW_UK2Node_CreateDelegate

std::wstring DefaultUK2Node_CreateDelegate::GetFunctionName() const
{
    throw NotModeled("IQCW_UK2Node_CreateDelegate::GetFunctionName");
}

void DefaultUK2Node_CreateDelegate::HandleAnyChange(bool)
{
    throw NotModeled("IQCW_UK2Node_CreateDelegate::HandleAnyChange");
}

void DefaultUK2Node_CreateDelegate::SetFunction(const std::wstring&)
{
    throw NotModeled("IQCW_UK2Node_CreateDelegate::SetFunction");
}

// IQCW_UK2Node_SpawnActorFromClass

std::shared_ptr<IQCW_UClass> DefaultUK2Node_SpawnActorFromClass::GetClassToSpawn() const
{
    throw NotModeled("IQCW_UK2Node_SpawnActorFromClass::GetClassToSpawn");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUK2Node_SpawnActorFromClass::GetClassPin() const
{
    throw NotModeled("IQCW_UK2Node_SpawnActorFromClass::GetClassPin");
}

// IQCW_UK2Node_Variable

std::wstring DefaultUK2Node_Variable::GetVarName() const
{
    // The variable-set, struct-operation and struct member get, set, break, make and set-fields
    // defaults all descend from DefaultUK2Node_Variable and share these bodies.
    throw NotModeled("IQCW_UK2Node_Variable::GetVarName");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUK2Node_Variable::GetValuePin() const
{
    throw NotModeled("IQCW_UK2Node_Variable::GetValuePin");
}

std::shared_ptr<IQCW_FMemberReference> DefaultUK2Node_Variable::GetVariableReference() const
{
    throw NotModeled("IQCW_UK2Node_Variable::GetVariableReference");
}

FHostGuid DefaultUK2Node_Variable::GetVarGuid() const
{
    throw NotModeled("IQCW_UK2Node_Variable::GetVarGuid");
}

std::wstring DefaultUK2Node_Variable::GetVarScopeName() const
{
    throw NotModeled("IQCW_UK2Node_Variable::GetVarScopeName");
}

// IQCW_UK2Node_StructOperation

std::shared_ptr<IQCW_UScriptStruct> DefaultUK2Node_StructOperation::GetStructType() const
{
    throw NotModeled("IQCW_UK2Node_StructOperation::GetStructType");
}

void DefaultUK2Node_StructOperation::SetStructType(std::shared_ptr<IQCW_UScriptStruct>)
{
    throw NotModeled("IQCW_UK2Node_StructOperation::SetStructType");
}

// IQCW_UK2Node_StructMemberGet

void DefaultUK2Node_StructMemberGet::GetShowPinForProperties(QRFY_TArray<FOptionalPinRecord>&) const
{
    // Break-struct defaults reach this body, while make-struct and set-fields-in-struct defaults
    // reach the StructMemberSet one. The message shows which side of the struct chain was called.
    throw NotModeled("IQCW_UK2Node_StructMemberGet::GetShowPinForProperties");
}

void DefaultUK2Node_StructMemberGet::SetShowPinForProperties(const QRFY_TArray<FOptionalPinRecord>&)
{
    throw NotModeled("IQCW_UK2Node_StructMemberGet::SetShowPinForProperties");
}

// IQCW_UK2Node_StructMemberSet

void DefaultUK2Node_StructMemberSet::GetShowPinForProperties(QRFY_TArray<FOptionalPinRecord>&) const
{
    throw NotModeled("IQCW_UK2Node_StructMemberSet::GetShowPinForProperties");
}

void DefaultUK2Node_StructMemberSet::SetShowPinForProperties(const QRFY_TArray<FOptionalPinRecord>&)
{
    throw NotModeled("IQCW_UK2Node_StructMemberSet::SetShowPinForProperties");
}

// IQCW_UEdGraphPin

std::wstring DefaultUEdGraphPin::GetDefaultValue() const
{
    // Pin defaults do not derive from DefaultUObject but follow the same pattern. The default
    // value, default object and default text each have their own getter and setter, and each is
    // unmodeled separately.
    throw NotModeled("IQCW_UEdGraphPin::GetDefaultValue");
}

std::shared_ptr<IQCW_UObject> DefaultUEdGraphPin::GetDefaultObject() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetDefaultObject");
}

std::wstring DefaultUEdGraphPin::GetDefaultTextValue() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetDefaultTextValue");
}

std::wstring DefaultUEdGraphPin::GetPinFriendlyName() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetPinFriendlyName");
}

bool DefaultUEdGraphPin::IsOrphanedPin() const
{
    throw NotModeled("IQCW_UEdGraphPin::IsOrphanedPin");
}

void DefaultUEdGraphPin::GetLinkedTo(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>&) const
{
    throw NotModeled("IQCW_UEdGraphPin::GetLinkedTo");
}

std::shared_ptr<IQCW_UEdGraphNode> DefaultUEdGraphPin::GetOwningNode() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetOwningNode");
}

std::vector<std::shared_ptr<IQCW_UEdGraphPin>> DefaultUEdGraphPin::GetSubPins() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetSubPins");
}

int32_t DefaultUEdGraphPin::GetDirection() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetDirection");
}

std::wstring DefaultUEdGraphPin::GetDisplayName() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetDisplayName");
}

std::wstring DefaultUEdGraphPin::GetPinName() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetPinName");
}

std::shared_ptr<IQCW_FEdGraphPinType> DefaultUEdGraphPin::GetPinType() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetPinType");
}

std::shared_ptr<IQCW_UEdGraphSchema_K2> DefaultUEdGraphPin::GetSchema() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetSchema");
}

// Equality throws too, so pins that rely on this default cannot be compared or deduplicated until
// a wrapper overrides it.
bool DefaultUEdGraphPin::Equals(std::shared_ptr<const IQCW_UEdGraphPin>) const
{
    throw NotModeled("IQCW_UEdGraphPin::Equals");
}

bool DefaultUEdGraphPin::HasNoConnections() const
{
    throw NotModeled("IQCW_UEdGraphPin::HasNoConnections");
}

// Link creation throws before either pin is touched, so the other pin's links stay as they were.
void DefaultUEdGraphPin::MakeLinkTo(std::shared_ptr<IQCW_UEdGraphPin>)
{
    throw NotModeled("IQCW_UEdGraphPin::MakeLinkTo");
}

void DefaultUEdGraphPin::SetDefaultValue(const std::wstring&)
{
    throw NotModeled("IQCW_UEdGraphPin::SetDefaultValue");
}

void DefaultUEdGraphPin::SetDefaultObject(std::shared_ptr<IQCW_UObject>)
{
    throw NotModeled("IQCW_UEdGraphPin::SetDefaultObject");
}

void DefaultUEdGraphPin::SetDefaultTextValue(const std::wstring&)
{
    throw NotModeled("IQCW_UEdGraphPin::SetDefaultTextValue");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUEdGraphPin::GetParentPin() const
{
    throw NotModeled("IQCW_UEdGraphPin::GetParentPin");
}

// IQCW_FEdGraphPinType

std::wstring DefaultFEdGraphPinType::GetPinCategory() const
{
    throw NotModeled("IQCW_FEdGraphPinType::GetPinCategory");
}

std::shared_ptr<IQCW_UObject> DefaultFEdGraphPinType::GetPinSubCategoryObject() const
{
    throw NotModeled("IQCW_FEdGraphPinType::GetPinSubCategoryObject");
}

std::shared_ptr<IQCW_FEdGraphTerminalType> DefaultFEdGraphPinType::GetPinValueType() const
{
    throw NotModeled("IQCW_FEdGraphPinType::GetPinValueType");
}

// IQCW_FEdGraphTerminalType

std::shared_ptr<IQCW_UObject> DefaultFEdGraphTerminalType::GetTerminalSubCategoryObject() const
{
    throw NotModeled("IQCW_FEdGraphTerminalType::GetTerminalSubCategoryObject");
}

void DefaultFEdGraphTerminalType::SetTerminalSubCategoryObject(std::shared_ptr<IQCW_UObject>)
{
    throw NotModeled("IQCW_FEdGraphTerminalType::SetTerminalSubCategoryObject");
}

// IQCW_UEdGraphSchema_K2

bool DefaultUEdGraphSchema_K2::TryCreateConnection(std::shared_ptr<IQCW_UEdGraphPin>,
                                                   std::shared_ptr<IQCW_UEdGraphPin>) const
{
    // Throws instead of answering false, so an unmodeled schema is never read as a refused
    // connection.
    throw NotModeled("IQCW_UEdGraphSchema_K2::TryCreateConnection");
}

void DefaultUEdGraphSchema_K2::SplitPin(std::shared_ptr<IQCW_UEdGraphPin>, bool) const
{
    throw NotModeled("IQCW_UEdGraphSchema_K2::SplitPin");
}

void DefaultUEdGraphSchema_K2::RecombinePin(std::shared_ptr<IQCW_UEdGraphPin>) const
{
    throw NotModeled("IQCW_UEdGraphSchema_K2::RecombinePin");
}

// IQCW_FMemberReference

std::shared_ptr<IQCW_UFunction> DefaultFMemberReference::ResolveFunction() const
{
    // The five setters below each throw before storing anything. A failed set leaves the
    // reference's name, scope and parent class unchanged.
    throw NotModeled("IQCW_FMemberReference::ResolveFunction");
}

std::wstring DefaultFMemberReference::GetMemberName() const
{
    throw NotModeled("IQCW_FMemberReference::GetMemberName");
}

std::shared_ptr<IQCW_UClass> DefaultFMemberReference::GetMemberParentClass() const
{
    throw NotModeled("IQCW_FMemberReference::GetMemberParentClass");
}

std::wstring DefaultFMemberReference::GetMemberNameString() const
{
    throw NotModeled("IQCW_FMemberReference::GetMemberNameString");
}

bool DefaultFMemberReference::IsSelfContext() const
{
    throw NotModeled("IQCW_FMemberReference::IsSelfContext");
}

void DefaultFMemberReference::SetExternalMember(const std::wstring&, std::shared_ptr<IQCW_UClass>)
{
    throw NotModeled("IQCW_FMemberReference::SetExternalMember");
}

void DefaultFMemberReference::SetExternalMemberFromClass(const std::wstring&, std::shared_ptr<IQCW_UClass>)
{
    throw NotModeled("IQCW_FMemberReference::SetExternalMemberFromClass");
}

void DefaultFMemberReference::SetLocalMember(const std::wstring&, const std::wstring&, const FHostGuid&)
{
    throw NotModeled("IQCW_FMemberReference::SetLocalMember");
}

void DefaultFMemberReference::SetMemberWithNode(const std::wstring&, std::shared_ptr<IQCW_UEdGraphNode>, int32_t)
{
    throw NotModeled("IQCW_FMemberReference::SetMemberWithNode");
}

void DefaultFMemberReference::SetSelfMember(const std::wstring&)
{
    throw NotModeled("IQCW_FMemberReference::SetSelfMember");
}

// IQCW_GraphNodeCreator

std::shared_ptr<IQCW_UEdGraphNode> DefaultGraphNodeCreator::CreateNode(bool)
{
    // A caller that creates nodes and then finalizes never gets past CreateNode on this default,
    // because no node is ever produced.
    throw NotModeled("IQCW_GraphNodeCreator::CreateNode");
}

void DefaultGraphNodeCreator::Finalize()
{
    throw NotModeled("IQCW_GraphNodeCreator::Finalize");
}
} // namespace StandIn
