/*
 * Declares the defaults for the graph side of the host: graphs, nodes and their K2 subtypes, pins,
 * pin types, terminal types, the K2 schema, member references and the node creator. Each default
 * pairs its virtual interface base with the default one level up. An unoverridden call falls
 * through to the nearest ancestor that defines the method. Object-backed defaults pass constructor
 * arguments down the chain to DefaultUObject, while pin, pin-type, terminal-type,
 * pin-member-reference, member-reference, user-pin-info and node-creator defaults have no such
 * base. Repeated using-declarations of AsShared and AsSharedConst choose which interface's
 * versions each class exposes.
 */
#pragma once

// Stand-in defaults: one class per host interface, mirroring the interface hierarchy. Every operation a
// default declares answers with NotModeled naming the operation; concrete stand-in wrappers derive from
// these and override only what they model.

#include "StandInHost/Defaults/DefaultObjects.h"
#include "Host/QCW_Graph.h"

namespace StandIn
{
// The interface is inherited virtually, so if another base also reaches IQCW_UEdGraph there is one
// shared subobject and these overrides are the ones it dispatches to. The inherited constructor
// hands creation arguments straight to DefaultUObject.
class DefaultUEdGraph : public virtual Quorify::IQCW_UEdGraph, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    void GetSubGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& InOutGraphs) const override;
    // The untyped GetNodes sits beside seven typed getters, and each of those is answered on its
    // own. A wrapper must override every one it needs, not only this one.
    void GetNodes(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphNode>>& OutNodes) const override;
    void GetAddDelegateNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_AddDelegate>>& OutNodes) const override;
    void GetMCDelegateNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_BaseMCDelegate>>& OutNodes) const override;
    void GetCallFunctionNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_CallFunction>>& OutNodes) const override;
    void GetComponentBoundEventNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_ComponentBoundEvent>>& OutNodes) const override;
    void GetEventNodes(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_Event>>& OutNodes) const override;
    void GetCustomEventNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_CustomEvent>>& OutNodes) const override;
    void GetFunctionEntryNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_FunctionEntry>>& OutNodes) const override;
    bool ContainsNode(std::shared_ptr<const Quorify::IQCW_UEdGraphNode> Node) const override;
    void GetVariableNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_Variable>>& OutNodes) const override;
    void GetAddComponentNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_AddComponent>>& OutNodes) const override;
    void RemoveFromBlueprint(bool bDontRecompile) override;
    void NotifyGraphChanged() override;
};

// Adds no members. It lets an animation-graph wrapper derive from a type that implements
// IQCW_UAnimationGraph while taking every graph answer from DefaultUEdGraph.
class DefaultUAnimationGraph : public virtual Quorify::IQCW_UAnimationGraph, public DefaultUEdGraph
{
public:
    using DefaultUEdGraph::DefaultUEdGraph;
};

// The using-declarations for AsShared and AsSharedConst pick IQCW_UEdGraphNode's versions over any
// that another base brings in. Unqualified calls on this class then name a single function instead
// of being ambiguous. Every node default below repeats this for its own interface.
class DefaultUEdGraphNode : public virtual Quorify::IQCW_UEdGraphNode, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;
    using Quorify::IQCW_UEdGraphNode::AsShared;
    using Quorify::IQCW_UEdGraphNode::AsSharedConst;

    void DestroyNode() override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> FindPin(const std::wstring& Name, int32_t Direction) const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> FindPinChecked(const std::wstring& Name,
                                                              int32_t Direction) const override;
    std::shared_ptr<Quorify::IQCW_UEdGraph> GetGraph() const override;
    std::wstring GetNodeComment() const override;
    int32_t GetNodePosY() const override;
    int32_t GetNodePosX() const override;
    int32_t GetNodeHeight() const override;
    void GetAllPins(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const override;
    void PinConnectionListChanged(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin) override;
    void ReconstructNode() override;
    void ReplaceNodeWith(std::shared_ptr<Quorify::IQCW_UEdGraphNode> NewNode) override;
    void SetDisableOrphanPinSaving(bool bDisable) override;
    void SetNodePosX(int32_t X) override;
    void SetNodePosY(int32_t Y) override;
    void RemovePin(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin) override;
    void PostReconstructNode() override;
    // The predicate sees each pin through a const shared_ptr reference, so calling it does not
    // copy the pointer or change its reference count.
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> FindPinByPredicate(
        const std::function<bool(const std::shared_ptr<Quorify::IQCW_UEdGraphPin>& Pin)>& Predicate) const override;
    void NotifyPinChanged(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin) override;
    int32_t GetPresentationValue() const override;
    void SetPresentationValue(int32_t Value) override;
    bool GetPresentationFlagA() const override;
    void SetPresentationFlagA(bool bValue) override;
    bool GetPresentationFlagB() const override;
    void SetPresentationFlagB(bool bValue) override;
};

// Reuses DefaultUEdGraphNode's constructor and node answers. The K2-specific queries declared here
// are shared by the node-kind defaults below that derive from it directly or through intermediate
// defaults.
class DefaultUK2Node : public virtual Quorify::IQCW_UK2Node, public DefaultUEdGraphNode
{
public:
    using DefaultUEdGraphNode::DefaultUEdGraphNode;
    using Quorify::IQCW_UK2Node::AsShared;
    using Quorify::IQCW_UK2Node::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UClass> GetK2NodeReferencedObject() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEdGraphPin>> GetNodeLinkedPins() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEdGraphPin>> GetNodeDelegatePins() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetExecPin() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetThenPin() const override;
};

// Base for the defaults whose nodes carry user-defined pins: function terminators, events and
// macro instances all derive from it.
class DefaultUK2Node_EditablePinBase : public virtual Quorify::IQCW_UK2Node_EditablePinBase, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_EditablePinBase::AsShared;
    using Quorify::IQCW_UK2Node_EditablePinBase::AsSharedConst;

    void RemoveUserDefinedPin() override;
    void GetUserDefinedPins(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_FUserPinInfo>>& OutPins) const override;
    void ReconstructUserDefinedPins(bool bNotify) override;
};

// Has neither a DefaultUObject base nor an inherited constructor, and declares no constructor of
// its own.
class DefaultFUserPinInfo : public virtual Quorify::IQCW_FUserPinInfo
{
public:
    std::shared_ptr<Quorify::IQCW_FEdGraphPinType> GetPinType() const override;
    std::wstring GetPinDefaultValue() const override;
    void SetPinDefaultValue(const std::wstring& Value) override;
};

// Shared parent of the function-entry and function-result defaults. Its using-declaration inherits
// the editable-pin base's constructor, which in turn reaches DefaultUObject's.
class DefaultUK2Node_FunctionTerminator : public virtual Quorify::IQCW_UK2Node_FunctionTerminator,
                                          public DefaultUK2Node_EditablePinBase
{
public:
    using DefaultUK2Node_EditablePinBase::DefaultUK2Node_EditablePinBase;
    using Quorify::IQCW_UK2Node_FunctionTerminator::AsShared;
    using Quorify::IQCW_UK2Node_FunctionTerminator::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UFunction> GetSignatureFunction() const override;
    std::shared_ptr<Quorify::IQCW_FMemberReference> GetFunctionReference() const override;
};

class DefaultUK2Node_FunctionEntry : public virtual Quorify::IQCW_UK2Node_FunctionEntry,
                                     public DefaultUK2Node_FunctionTerminator
{
public:
    using DefaultUK2Node_FunctionTerminator::DefaultUK2Node_FunctionTerminator;
    using Quorify::IQCW_UK2Node_FunctionEntry::AsShared;
    using Quorify::IQCW_UK2Node_FunctionEntry::AsSharedConst;

    std::vector<std::shared_ptr<Quorify::IQCW_FBPVariableDescription>> GetLocalVariables() const override;
    void RefreshFunctionEntry(bool bUpdateFunction) override;
    bool GetEntryFlag() const override;
};

// Declares no methods. Every answer a function-result wrapper does not override comes from
// DefaultUK2Node_FunctionTerminator or an ancestor of it.
class DefaultUK2Node_FunctionResult : public virtual Quorify::IQCW_UK2Node_FunctionResult,
                                      public DefaultUK2Node_FunctionTerminator
{
public:
    using DefaultUK2Node_FunctionTerminator::DefaultUK2Node_FunctionTerminator;
    using Quorify::IQCW_UK2Node_FunctionResult::AsShared;
    using Quorify::IQCW_UK2Node_FunctionResult::AsSharedConst;
};

// Parent of the custom-event and component-bound-event defaults, which both inherit its event
// answers along with the editable-pin ones.
class DefaultUK2Node_Event : public virtual Quorify::IQCW_UK2Node_Event, public DefaultUK2Node_EditablePinBase
{
public:
    using DefaultUK2Node_EditablePinBase::DefaultUK2Node_EditablePinBase;
    using Quorify::IQCW_UK2Node_Event::AsShared;
    using Quorify::IQCW_UK2Node_Event::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UFunction> FindEventSignatureFunction() const override;
    std::wstring GetFunctionName() const override;
    std::shared_ptr<Quorify::IQCW_FMemberReference> GetEventReference() const override;
    void SetOverrideFunction(bool bOverride) override;
    bool IsOverrideFunction() const override;
};

class DefaultUK2Node_CustomEvent : public virtual Quorify::IQCW_UK2Node_CustomEvent, public DefaultUK2Node_Event
{
public:
    using DefaultUK2Node_Event::DefaultUK2Node_Event;
    using Quorify::IQCW_UK2Node_CustomEvent::AsShared;
    using Quorify::IQCW_UK2Node_CustomEvent::AsSharedConst;

    std::wstring GetCustomFunctionName() const override;
};

class DefaultUK2Node_ComponentBoundEvent : public virtual Quorify::IQCW_UK2Node_ComponentBoundEvent,
                                           public DefaultUK2Node_Event
{
public:
    using DefaultUK2Node_Event::DefaultUK2Node_Event;
    using Quorify::IQCW_UK2Node_ComponentBoundEvent::AsShared;
    using Quorify::IQCW_UK2Node_ComponentBoundEvent::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UK2Node_Event> GetComponentNode() const override;
    std::wstring GetDelegatePropertyName() const override;
    std::wstring GetComponentPropertyName() const override;
};

// Parent of the parent-call, array-call and message defaults below, none of which declares methods
// of its own. Overriding a method in a wrapper of one of those replaces this class's answer only
// for that wrapper.
class DefaultUK2Node_CallFunction : public virtual Quorify::IQCW_UK2Node_CallFunction, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_CallFunction::AsShared;
    using Quorify::IQCW_UK2Node_CallFunction::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_FMemberReference> GetFunctionReference() const override;
    std::shared_ptr<Quorify::IQCW_UFunction> GetTargetFunction() const override;
    void SetFromFunction(std::shared_ptr<Quorify::IQCW_UFunction> Function) override;
    std::shared_ptr<Quorify::IQCW_UEdGraph> GetFunctionGraph() const override;
};

// Exists only so a parent-call wrapper can implement IQCW_UK2Node_CallParentFunction while
// inheriting every call-function answer.
class DefaultUK2Node_CallParentFunction : public virtual Quorify::IQCW_UK2Node_CallParentFunction,
                                          public DefaultUK2Node_CallFunction
{
public:
    using DefaultUK2Node_CallFunction::DefaultUK2Node_CallFunction;
    using Quorify::IQCW_UK2Node_CallParentFunction::AsShared;
    using Quorify::IQCW_UK2Node_CallParentFunction::AsSharedConst;
};

class DefaultUK2Node_CallArrayFunction : public virtual Quorify::IQCW_UK2Node_CallArrayFunction,
                                         public DefaultUK2Node_CallFunction
{
public:
    using DefaultUK2Node_CallFunction::DefaultUK2Node_CallFunction;
    using Quorify::IQCW_UK2Node_CallArrayFunction::AsShared;
    using Quorify::IQCW_UK2Node_CallArrayFunction::AsSharedConst;
};

class DefaultUK2Node_Message : public virtual Quorify::IQCW_UK2Node_Message, public DefaultUK2Node_CallFunction
{
public:
    using DefaultUK2Node_CallFunction::DefaultUK2Node_CallFunction;
    using Quorify::IQCW_UK2Node_Message::AsShared;
    using Quorify::IQCW_UK2Node_Message::AsSharedConst;
};

// The switch, for-each, byte-cast and select defaults each declare their own GetEnum/SetEnum pair
// directly on DefaultUK2Node rather than sharing an enum base. Overriding the pair on one of them
// leaves the others' answers as they were.
class DefaultUK2Node_SwitchEnum : public virtual Quorify::IQCW_UK2Node_SwitchEnum, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_SwitchEnum::AsShared;
    using Quorify::IQCW_UK2Node_SwitchEnum::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UEnum> GetEnum() const override;
    void SetEnum(std::shared_ptr<Quorify::IQCW_UEnum> Enum) override;
};

class DefaultUK2Node_ForEachElementInEnum : public virtual Quorify::IQCW_UK2Node_ForEachElementInEnum,
                                            public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_ForEachElementInEnum::AsShared;
    using Quorify::IQCW_UK2Node_ForEachElementInEnum::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UEnum> GetEnum() const override;
    void SetEnum(std::shared_ptr<Quorify::IQCW_UEnum> Enum) override;
};

class DefaultUK2Node_CastByteToEnum : public virtual Quorify::IQCW_UK2Node_CastByteToEnum, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_CastByteToEnum::AsShared;
    using Quorify::IQCW_UK2Node_CastByteToEnum::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UEnum> GetEnum() const override;
    void SetEnum(std::shared_ptr<Quorify::IQCW_UEnum> Enum) override;
};

class DefaultUK2Node_Select : public virtual Quorify::IQCW_UK2Node_Select, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_Select::AsShared;
    using Quorify::IQCW_UK2Node_Select::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UEnum> GetEnum() const override;
    void SetEnum(std::shared_ptr<Quorify::IQCW_UEnum> Enum) override;
};

class DefaultUK2Node_DynamicCast : public virtual Quorify::IQCW_UK2Node_DynamicCast, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_DynamicCast::AsShared;
    using Quorify::IQCW_UK2Node_DynamicCast::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UClass> GetTargetType() const override;
    void SetTargetType(std::shared_ptr<Quorify::IQCW_UClass> TargetType) override;
};

class DefaultUK2Node_EnumEquality : public virtual Quorify::IQCW_UK2Node_EnumEquality, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_EnumEquality::AsShared;
    using Quorify::IQCW_UK2Node_EnumEquality::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetInput1Pin() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetInput2Pin() const override;
};

// Parent of the add-delegate and remove-delegate defaults. The graph default's GetMCDelegateNodes
// returns pointers typed to this node's interface, and GetAddDelegateNodes returns pointers typed
// to the add-delegate one.
class DefaultUK2Node_BaseMCDelegate : public virtual Quorify::IQCW_UK2Node_BaseMCDelegate, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_BaseMCDelegate::AsShared;
    using Quorify::IQCW_UK2Node_BaseMCDelegate::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_FMemberReference> GetDelegateReference() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetDelegatePin() const override;
    std::shared_ptr<Quorify::IQCW_UFunction> GetDelegateSignature() const override;
    std::shared_ptr<Quorify::IQCW_FProperty> GetDelegateProperty() const override;
};

class DefaultUK2Node_AddDelegate : public virtual Quorify::IQCW_UK2Node_AddDelegate,
                                   public DefaultUK2Node_BaseMCDelegate
{
public:
    using DefaultUK2Node_BaseMCDelegate::DefaultUK2Node_BaseMCDelegate;
    using Quorify::IQCW_UK2Node_AddDelegate::AsShared;
    using Quorify::IQCW_UK2Node_AddDelegate::AsSharedConst;
};

class DefaultUK2Node_RemoveDelegate : public virtual Quorify::IQCW_UK2Node_RemoveDelegate,
                                      public DefaultUK2Node_BaseMCDelegate
{
public:
    using DefaultUK2Node_BaseMCDelegate::DefaultUK2Node_BaseMCDelegate;
    using Quorify::IQCW_UK2Node_RemoveDelegate::AsShared;
    using Quorify::IQCW_UK2Node_RemoveDelegate::AsSharedConst;
};

// Declares nothing beyond the using-declarations. A self-node wrapper can implement
// IQCW_UK2Node_Self through it while taking every answer from DefaultUK2Node.
class DefaultUK2Node_Self : public virtual Quorify::IQCW_UK2Node_Self, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_Self::AsShared;
    using Quorify::IQCW_UK2Node_Self::AsSharedConst;
};

// Derives straight from DefaultUK2Node, not from the multicast-delegate default, so none of the
// delegate-reference answers above apply to it.
class DefaultUK2Node_CreateDelegate : public virtual Quorify::IQCW_UK2Node_CreateDelegate, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_CreateDelegate::AsShared;
    using Quorify::IQCW_UK2Node_CreateDelegate::AsSharedConst;

    std::wstring GetFunctionName() const override;
    void HandleAnyChange(bool bForceModify) override;
    void SetFunction(const std::wstring& Name) override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetDelegateOutPin() const override;
};

class DefaultUK2Node_SpawnActorFromClass : public virtual Quorify::IQCW_UK2Node_SpawnActorFromClass,
                                           public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_SpawnActorFromClass::AsShared;
    using Quorify::IQCW_UK2Node_SpawnActorFromClass::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UClass> GetClassToSpawn() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetClassPin() const override;
};

// Root of a deep chain: variable-set, struct-operation, then struct member get and set, then
// break, make and set-fields-in-struct all reach these answers.
class DefaultUK2Node_Variable : public virtual Quorify::IQCW_UK2Node_Variable, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_Variable::AsShared;
    using Quorify::IQCW_UK2Node_Variable::AsSharedConst;

    std::wstring GetVarName() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetValuePin() const override;
    std::shared_ptr<Quorify::IQCW_FMemberReference> GetVariableReference() const override;
    // Returns FHostGuid by value, so an overriding wrapper hands back its own copy rather than a
    // reference into its state.
    Quorify::FHostGuid GetVarGuid() const override;
    std::wstring GetVarScopeName() const override;
    std::shared_ptr<Quorify::IQCW_FProperty> GetPropertyForVariable() const override;
};

class DefaultUK2Node_VariableSet : public virtual Quorify::IQCW_UK2Node_VariableSet, public DefaultUK2Node_Variable
{
public:
    using DefaultUK2Node_Variable::DefaultUK2Node_Variable;
    using Quorify::IQCW_UK2Node_VariableSet::AsShared;
    using Quorify::IQCW_UK2Node_VariableSet::AsSharedConst;
};

// Derives from the variable default, so struct nodes answer the variable queries as well as the
// struct-type pair declared here.
class DefaultUK2Node_StructOperation : public virtual Quorify::IQCW_UK2Node_StructOperation,
                                       public DefaultUK2Node_Variable
{
public:
    using DefaultUK2Node_Variable::DefaultUK2Node_Variable;
    using Quorify::IQCW_UK2Node_StructOperation::AsShared;
    using Quorify::IQCW_UK2Node_StructOperation::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UScriptStruct> GetStructType() const override;
    void SetStructType(std::shared_ptr<Quorify::IQCW_UScriptStruct> Struct) override;
};

// The Get and Set defaults each declare their own copy of the show-pin accessors. Break-struct
// wrappers and make-struct wrappers therefore override different functions even though the
// signatures match.
class DefaultUK2Node_StructMemberGet : public virtual Quorify::IQCW_UK2Node_StructMemberGet,
                                       public DefaultUK2Node_StructOperation
{
public:
    using DefaultUK2Node_StructOperation::DefaultUK2Node_StructOperation;
    using Quorify::IQCW_UK2Node_StructMemberGet::AsShared;
    using Quorify::IQCW_UK2Node_StructMemberGet::AsSharedConst;

    // The getter writes into a caller-supplied array of FOptionalPinRecord held by value. The
    // setter takes a whole array by const reference and cannot change the caller's copy.
    void GetShowPinForProperties(Quorify::QRFY_TArray<Quorify::FOptionalPinRecord>& OutRecords) const override;
    void SetShowPinForProperties(const Quorify::QRFY_TArray<Quorify::FOptionalPinRecord>& Records) override;
};

class DefaultUK2Node_StructMemberSet : public virtual Quorify::IQCW_UK2Node_StructMemberSet,
                                       public DefaultUK2Node_StructOperation
{
public:
    using DefaultUK2Node_StructOperation::DefaultUK2Node_StructOperation;
    using Quorify::IQCW_UK2Node_StructMemberSet::AsShared;
    using Quorify::IQCW_UK2Node_StructMemberSet::AsSharedConst;

    void GetShowPinForProperties(Quorify::QRFY_TArray<Quorify::FOptionalPinRecord>& OutRecords) const override;
    void SetShowPinForProperties(const Quorify::QRFY_TArray<Quorify::FOptionalPinRecord>& Records) override;
};

class DefaultUK2Node_BreakStruct : public virtual Quorify::IQCW_UK2Node_BreakStruct,
                                   public DefaultUK2Node_StructMemberGet
{
public:
    using DefaultUK2Node_StructMemberGet::DefaultUK2Node_StructMemberGet;
    using Quorify::IQCW_UK2Node_BreakStruct::AsShared;
    using Quorify::IQCW_UK2Node_BreakStruct::AsSharedConst;
};

class DefaultUK2Node_MakeStruct : public virtual Quorify::IQCW_UK2Node_MakeStruct,
                                  public DefaultUK2Node_StructMemberSet
{
public:
    using DefaultUK2Node_StructMemberSet::DefaultUK2Node_StructMemberSet;
    using Quorify::IQCW_UK2Node_MakeStruct::AsShared;
    using Quorify::IQCW_UK2Node_MakeStruct::AsSharedConst;
};

// Derives from the make-struct default, so its show-pin accessors are the StructMemberSet ones,
// not the StructMemberGet ones.
class DefaultUK2Node_SetFieldsInStruct : public virtual Quorify::IQCW_UK2Node_SetFieldsInStruct,
                                         public DefaultUK2Node_MakeStruct
{
public:
    using DefaultUK2Node_MakeStruct::DefaultUK2Node_MakeStruct;
    using Quorify::IQCW_UK2Node_SetFieldsInStruct::AsShared;
    using Quorify::IQCW_UK2Node_SetFieldsInStruct::AsSharedConst;
};

// Sits on the editable-pin base beside events and function terminators, not on the call-function
// chain.
class DefaultUK2Node_MacroInstance : public virtual Quorify::IQCW_UK2Node_MacroInstance,
                                     public DefaultUK2Node_EditablePinBase
{
public:
    using DefaultUK2Node_EditablePinBase::DefaultUK2Node_EditablePinBase;
    using Quorify::IQCW_UK2Node_MacroInstance::AsShared;
    using Quorify::IQCW_UK2Node_MacroInstance::AsSharedConst;
};

class DefaultUK2Node_AddComponent : public virtual Quorify::IQCW_UK2Node_AddComponent, public DefaultUK2Node
{
public:
    using DefaultUK2Node::DefaultUK2Node;
    using Quorify::IQCW_UK2Node_AddComponent::AsShared;
    using Quorify::IQCW_UK2Node_AddComponent::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UActorComponent> GetTemplateFromNode() const override;
};

// Unlike the node defaults, it overrides AsShared itself to return a pin pointer instead of
// importing the method with a using-declaration. It also has no DefaultUObject base or inherited
// constructor.
class DefaultUEdGraphPin : public virtual Quorify::IQCW_UEdGraphPin
{
public:
    std::wstring GetDefaultValue() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetDefaultObject() const override;
    std::wstring GetDefaultTextValue() const override;
    std::wstring GetPinFriendlyName() const override;
    bool IsOrphanedPin() const override;
    void GetLinkedTo(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphNode> GetOwningNode() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEdGraphPin>> GetSubPins() const override;
    int32_t GetDirection() const override;
    std::wstring GetDisplayName() const override;
    std::wstring GetPinName() const override;
    std::shared_ptr<Quorify::IQCW_FEdGraphPinType> GetPinType() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphSchema_K2> GetSchema() const override;
    // Takes a pointer to a const pin, so a comparison cannot change the other pin through that
    // pointer.
    bool Equals(std::shared_ptr<const Quorify::IQCW_UEdGraphPin> Other) const override;
    bool HasNoConnections() const override;
    void MakeLinkTo(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Other) override;
    void SetDefaultValue(const std::wstring& Value) override;
    void SetDefaultObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;
    void SetDefaultTextValue(const std::wstring& Value) override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetParentPin() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> AsShared() const override;
    bool HasAnyConnections() const override;
    bool WasTrashed() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphNode> GetOwningNodeUnchecked() const override;
    bool IgnoresDefaultValue() const override;
    // Takes the node as a pointer to const, so callers holding only a const node can still ask
    // whether a pin belongs to it.
    bool BelongsToNode(std::shared_ptr<const Quorify::IQCW_UEdGraphNode> Node) const override;
    void SetSavePinIfOrphaned(bool bSave) override;
    void BreakAllLinks(bool bNotifyNodes) override;
    void TakeOverFromPin(std::shared_ptr<Quorify::IQCW_UEdGraphPin> OldPin) override;
};

// Retain and SetPinSubCategoryObject are its only non-const members. The const getters hand out
// terminal-type and member-reference objects whose defaults are declared next.
class DefaultFEdGraphPinType : public virtual Quorify::IQCW_FEdGraphPinType
{
public:
    std::wstring GetPinCategory() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetPinSubCategoryObject() const override;
    std::shared_ptr<Quorify::IQCW_FEdGraphTerminalType> GetPinValueType() const override;
    void Retain() override;
    std::wstring GetPinSubCategory() const override;
    bool GetFlag() const override;
    int32_t GetKind() const override;
    std::shared_ptr<Quorify::IQCW_FPinMemberReference> GetMemberReference() const override;
    void SetPinSubCategoryObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;
};

// Declares only equality, taking the other reference as a pointer to const.
class DefaultFPinMemberReference : public virtual Quorify::IQCW_FPinMemberReference
{
public:
    bool Equals(std::shared_ptr<const Quorify::IQCW_FPinMemberReference> Other) const override;
};

// The terminal subcategory object has a getter and a setter here, unlike the pin type, which also
// adds a separate subcategory string.
class DefaultFEdGraphTerminalType : public virtual Quorify::IQCW_FEdGraphTerminalType
{
public:
    std::shared_ptr<Quorify::IQCW_UObject> GetTerminalSubCategoryObject() const override;
    void SetTerminalSubCategoryObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;
    bool Equals(std::shared_ptr<const Quorify::IQCW_FEdGraphTerminalType> Other) const override;
};

// Besides the graph and node defaults, the only one here that derives from DefaultUObject. Its
// connection, split and recombine operations are all const, so callers can use them through a
// const schema pointer.
class DefaultUEdGraphSchema_K2 : public virtual Quorify::IQCW_UEdGraphSchema_K2, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    bool TryCreateConnection(std::shared_ptr<Quorify::IQCW_UEdGraphPin> PinA,
                             std::shared_ptr<Quorify::IQCW_UEdGraphPin> PinB) const override;
    void SplitPin(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin, bool bNotify) const override;
    void RecombinePin(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin) const override;
};

// Setters cover self, local, external, class-based and node-based members. The matching readers
// are the name, name-string, scope and parent-class getters plus the self and local tests.
class DefaultFMemberReference : public virtual Quorify::IQCW_FMemberReference
{
public:
    std::shared_ptr<Quorify::IQCW_UFunction> ResolveFunction() const override;
    std::wstring GetMemberName() const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetMemberParentClass() const override;
    std::wstring GetMemberNameString() const override;
    bool IsSelfContext() const override;
    void SetExternalMember(const std::wstring& Name, std::shared_ptr<Quorify::IQCW_UClass> ParentClass) override;
    void SetExternalMemberFromClass(const std::wstring& Name, std::shared_ptr<Quorify::IQCW_UClass> Class) override;
    void SetLocalMember(const std::wstring& Name, const std::wstring& ScopeName,
                        const Quorify::FHostGuid& Guid) override;
    void SetMemberWithNode(const std::wstring& Name, std::shared_ptr<Quorify::IQCW_UEdGraphNode> Node,
                           int32_t Flags) override;
    void SetSelfMember(const std::wstring& Name) override;
    std::wstring GetMemberScopeName() const override;
    bool IsLocalScope() const override;
    std::shared_ptr<Quorify::IQCW_FProperty> ResolveMember(std::shared_ptr<Quorify::IQCW_UClass> Class) const override;
};

// CreateNode and Finalize are both non-const, so a creator must be held through a non-const
// pointer to build nodes.
class DefaultGraphNodeCreator : public virtual Quorify::IQCW_GraphNodeCreator
{
public:
    std::shared_ptr<Quorify::IQCW_UEdGraphNode> CreateNode(bool bSelectNewNode) override;
    void Finalize() override;
};
} // namespace StandIn
