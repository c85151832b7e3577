#pragma once

// Graph wrappers: graphs, nodes, pins, pin types, the graph schema and member references.
// Every wrapper interface is forward-declared and registered with its root in QCW_Fwd.h, so that
// handle comparisons follow the host; add new interfaces there as well.

#include "Host/QCW_Fwd.h"
#include "Host/QCW_Objects.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
// A graph of a Blueprint. Each node query fills a list of the graph's nodes of its kind.
class IQCW_UEdGraph : public virtual IQCW_UObject
{
public:
    // Appends the graph's sub-graphs.
    virtual void GetSubGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& InOutGraphs) const = 0;
    virtual void GetNodes(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>>& OutNodes) const = 0;
    virtual void GetAddDelegateNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddDelegate>>& OutNodes) const = 0;
    virtual void GetMCDelegateNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_BaseMCDelegate>>& OutNodes) const = 0;
    virtual void GetCallFunctionNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CallFunction>>& OutNodes) const = 0;
    virtual void GetComponentBoundEventNodes(
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_ComponentBoundEvent>>& OutNodes) const = 0;
    virtual void GetEventNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Event>>& OutNodes) const = 0;
    virtual void GetCustomEventNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CustomEvent>>& OutNodes) const = 0;
    virtual void GetFunctionEntryNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>>& OutNodes) const = 0;
    // True while the graph holds the node.
    virtual bool ContainsNode(std::shared_ptr<const IQCW_UEdGraphNode> Node) const = 0;
    virtual void GetVariableNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Variable>>& OutNodes) const = 0;
    virtual void GetAddComponentNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddComponent>>& OutNodes) const = 0;
    virtual void RemoveFromBlueprint(bool bDontRecompile) = 0;
    // Tells the graph's listeners that it changed.
    virtual void NotifyGraphChanged() = 0;
};

// An animation graph.
class IQCW_UAnimationGraph : public virtual IQCW_UEdGraph
{
};

// A node of a graph.
class IQCW_UEdGraphNode : public virtual IQCW_UObject
{
public:
    virtual void DestroyNode() = 0;
    // Direction 2 = any; empty when absent.
    virtual std::shared_ptr<IQCW_UEdGraphPin> FindPin(const std::wstring& Name, int32_t Direction) const = 0;
    // Never empty.
    virtual std::shared_ptr<IQCW_UEdGraphPin> FindPinChecked(const std::wstring& Name, int32_t Direction) const = 0;
    virtual std::shared_ptr<IQCW_UEdGraph> GetGraph() const = 0;
    virtual std::wstring GetNodeComment() const = 0;
    virtual int32_t GetNodePosY() const = 0;
    virtual int32_t GetNodePosX() const = 0;
    virtual int32_t GetNodeHeight() const = 0;
    // Sub-pins of split pins included.
    virtual void GetAllPins(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>& OutPins) const = 0;
    virtual void PinConnectionListChanged(std::shared_ptr<IQCW_UEdGraphPin> Pin) = 0;
    virtual void ReconstructNode() = 0;
    virtual void ReplaceNodeWith(std::shared_ptr<IQCW_UEdGraphNode> NewNode) = 0;
    virtual void SetDisableOrphanPinSaving(bool bDisable) = 0;
    virtual void SetNodePosX(int32_t X) = 0;
    virtual void SetNodePosY(int32_t Y) = 0;
    // Takes the pin off the node.
    virtual void RemovePin(std::shared_ptr<IQCW_UEdGraphPin> Pin) = 0;
    // Follow-up of ReconstructNode.
    virtual void PostReconstructNode() = 0;
    // The first of the node's pins the predicate accepts, or empty.
    virtual std::shared_ptr<IQCW_UEdGraphPin> FindPinByPredicate(
        const std::function<bool(const std::shared_ptr<IQCW_UEdGraphPin>& Pin)>& Predicate) const = 0;
    // The node reacts to a change of one of its pins.
    virtual void NotifyPinChanged(std::shared_ptr<IQCW_UEdGraphPin> Pin) = 0;
    // Three values of how the editor shows the node; a node that replaces another copies them.
    virtual int32_t GetPresentationValue() const = 0;
    virtual void SetPresentationValue(int32_t Value) = 0;
    virtual bool GetPresentationFlagA() const = 0;
    virtual void SetPresentationFlagA(bool bValue) = 0;
    virtual bool GetPresentationFlagB() const = 0;
    virtual void SetPresentationFlagB(bool bValue) = 0;

    // Typed handles to this object; see IQCW_UObject::AsShared.
    template <typename Self = const IQCW_UEdGraphNode>
    std::shared_ptr<Self> AsSharedConst() const
    {
        return std::dynamic_pointer_cast<Self>(
            static_cast<const IQCW_UObject&>(*this).AsSharedConst());
    }
    template <typename Self = IQCW_UEdGraphNode>
    std::shared_ptr<Self> AsShared()
    {
        return std::dynamic_pointer_cast<Self>(static_cast<IQCW_UObject&>(*this).AsShared());
    }
    template <typename Self = const IQCW_UEdGraphNode>
    std::shared_ptr<Self> AsShared() const { return AsSharedConst(); }
};

// A Blueprint node; every node kind below derives from it.
class IQCW_UK2Node : public virtual IQCW_UObject, public virtual IQCW_UEdGraphNode
{
public:
    // The class of the Blueprint that holds the node.
    virtual std::shared_ptr<IQCW_UClass> GetK2NodeReferencedObject() const = 0;
    virtual std::vector<std::shared_ptr<IQCW_UEdGraphPin>> GetNodeLinkedPins() const = 0;
    virtual std::vector<std::shared_ptr<IQCW_UEdGraphPin>> GetNodeDelegatePins() const = 0;
    // The execution input pin, or empty.
    virtual std::shared_ptr<IQCW_UEdGraphPin> GetExecPin() const = 0;
    // The execution output pin, or empty.
    virtual std::shared_ptr<IQCW_UEdGraphPin> GetThenPin() const = 0;
};

// A node with user-defined pins.
class IQCW_UK2Node_EditablePinBase : public virtual IQCW_UK2Node
{
public:
    virtual void RemoveUserDefinedPin() = 0;
    virtual void GetUserDefinedPins(QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>>& OutPins) const = 0;
    virtual void ReconstructUserDefinedPins(bool bNotify) = 0;
};

// A user-defined pin of an editable node.
class IQCW_FUserPinInfo
{
public:
    virtual ~IQCW_FUserPinInfo() = default;

    // Never empty.
    virtual std::shared_ptr<IQCW_FEdGraphPinType> GetPinType() const = 0;
    // Empty when the pin has none.
    virtual std::wstring GetPinDefaultValue() const = 0;
    virtual void SetPinDefaultValue(const std::wstring& Value) = 0;
};

// The entry or result node of a function graph.
class IQCW_UK2Node_FunctionTerminator : public virtual IQCW_UK2Node_EditablePinBase
{
public:
    // May be empty.
    virtual std::shared_ptr<IQCW_UFunction> GetSignatureFunction() const = 0;
    virtual std::shared_ptr<IQCW_FMemberReference> GetFunctionReference() const = 0;
};

// The entry node of a function graph.
class IQCW_UK2Node_FunctionEntry : public virtual IQCW_UK2Node_FunctionTerminator
{
public:
    virtual std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> GetLocalVariables() const = 0;
    virtual void RefreshFunctionEntry(bool bUpdateFunction) = 0;
    // The entry flag that admits the function to being implemented by its native version.
    virtual bool GetEntryFlag() const = 0;
};

// The result node of a function graph.
class IQCW_UK2Node_FunctionResult : public virtual IQCW_UK2Node_FunctionTerminator
{
};

// An event node.
class IQCW_UK2Node_Event : public virtual IQCW_UK2Node_EditablePinBase
{
public:
    // May be empty.
    virtual std::shared_ptr<IQCW_UFunction> FindEventSignatureFunction() const = 0;
    // The function the event stands for.
    virtual std::wstring GetFunctionName() const = 0;
    virtual std::shared_ptr<IQCW_FMemberReference> GetEventReference() const = 0;
    virtual void SetOverrideFunction(bool bOverride) = 0;
    // True when the event overrides a function of a parent class.
    virtual bool IsOverrideFunction() const = 0;
};

// A custom event node.
class IQCW_UK2Node_CustomEvent : public virtual IQCW_UK2Node_Event
{
public:
    virtual std::wstring GetCustomFunctionName() const = 0;
};

// An event bound to a delegate of a component.
class IQCW_UK2Node_ComponentBoundEvent : public virtual IQCW_UK2Node_Event
{
public:
    // The node as an event node; its GetFunctionName names the bound function.
    virtual std::shared_ptr<IQCW_UK2Node_Event> GetComponentNode() const = 0;
    virtual std::wstring GetDelegatePropertyName() const = 0;
    // The component variable's name.
    virtual std::wstring GetComponentPropertyName() const = 0;
};

// A function call node.
class IQCW_UK2Node_CallFunction : public virtual IQCW_UK2Node
{
public:
    virtual std::shared_ptr<IQCW_FMemberReference> GetFunctionReference() const = 0;
    // Empty when the host cannot resolve it.
    virtual std::shared_ptr<IQCW_UFunction> GetTargetFunction() const = 0;
    virtual void SetFromFunction(std::shared_ptr<IQCW_UFunction> Function) = 0;
    // The graph of the called function, or empty.
    virtual std::shared_ptr<IQCW_UEdGraph> GetFunctionGraph() const = 0;
};

// A call of the parent's implementation.
class IQCW_UK2Node_CallParentFunction : public virtual IQCW_UK2Node_CallFunction
{
};

// A call of an array function.
class IQCW_UK2Node_CallArrayFunction : public virtual IQCW_UK2Node_CallFunction
{
};

// An interface message call.
class IQCW_UK2Node_Message : public virtual IQCW_UK2Node_CallFunction
{
};

// A switch on an enum.
class IQCW_UK2Node_SwitchEnum : public virtual IQCW_UK2Node
{
public:
    virtual std::shared_ptr<IQCW_UEnum> GetEnum() const = 0;
    virtual void SetEnum(std::shared_ptr<IQCW_UEnum> Enum) = 0;
};

// A loop over the enumerators of an enum.
class IQCW_UK2Node_ForEachElementInEnum : public virtual IQCW_UK2Node
{
public:
    virtual std::shared_ptr<IQCW_UEnum> GetEnum() const = 0;
    virtual void SetEnum(std::shared_ptr<IQCW_UEnum> Enum) = 0;
};

// A cast of a byte to an enum.
class IQCW_UK2Node_CastByteToEnum : public virtual IQCW_UK2Node
{
public:
    virtual std::shared_ptr<IQCW_UEnum> GetEnum() const = 0;
    virtual void SetEnum(std::shared_ptr<IQCW_UEnum> Enum) = 0;
};

// A select node, possibly indexed by an enum.
class IQCW_UK2Node_Select : public virtual IQCW_UK2Node
{
public:
    virtual std::shared_ptr<IQCW_UEnum> GetEnum() const = 0;
    virtual void SetEnum(std::shared_ptr<IQCW_UEnum> Enum) = 0;
};

// A cast to a class.
class IQCW_UK2Node_DynamicCast : public virtual IQCW_UK2Node
{
public:
    virtual std::shared_ptr<IQCW_UClass> GetTargetType() const = 0;
    virtual void SetTargetType(std::shared_ptr<IQCW_UClass> TargetType) = 0;
};

// A comparison of two enum values.
class IQCW_UK2Node_EnumEquality : public virtual IQCW_UK2Node
{
public:
    virtual std::shared_ptr<IQCW_UEdGraphPin> GetInput1Pin() const = 0;
    virtual std::shared_ptr<IQCW_UEdGraphPin> GetInput2Pin() const = 0;
};

// A node that works on a multicast delegate.
class IQCW_UK2Node_BaseMCDelegate : public virtual IQCW_UK2Node
{
public:
    virtual std::shared_ptr<IQCW_FMemberReference> GetDelegateReference() const = 0;
    // May be empty.
    virtual std::shared_ptr<IQCW_UEdGraphPin> GetDelegatePin() const = 0;
    // May be empty.
    virtual std::shared_ptr<IQCW_UFunction> GetDelegateSignature() const = 0;
    // May be empty.
    virtual std::shared_ptr<IQCW_FProperty> GetDelegateProperty() const = 0;
};

// A node that binds an event to a multicast delegate.
class IQCW_UK2Node_AddDelegate : public virtual IQCW_UK2Node_BaseMCDelegate
{
};

// A node that removes an event's binding from a multicast delegate: the binding of the same object and function that
// an add-delegate node with the same pins made.
class IQCW_UK2Node_RemoveDelegate : public virtual IQCW_UK2Node_BaseMCDelegate
{
};

// A node that gives the object running the graph (its output pin "self").
class IQCW_UK2Node_Self : public virtual IQCW_UK2Node
{
};

// A node that makes a delegate of a function.
class IQCW_UK2Node_CreateDelegate : public virtual IQCW_UK2Node
{
public:
    virtual std::wstring GetFunctionName() const = 0;
    virtual void HandleAnyChange(bool bForceModify) = 0;
    virtual void SetFunction(const std::wstring& Name) = 0;
    // The delegate output pin.
    virtual std::shared_ptr<IQCW_UEdGraphPin> GetDelegateOutPin() const = 0;
};

// A node that spawns an actor of a class: besides its own pins it shows one input per property of that class (its
// own and inherited) exposed on spawn, named after the property, and is rebuilt from the class it spawns.
class IQCW_UK2Node_SpawnActorFromClass : public virtual IQCW_UK2Node
{
public:
    // The class the node spawns: its class pin's default, or the class of what is linked to that pin; empty when it
    // names none.
    virtual std::shared_ptr<IQCW_UClass> GetClassToSpawn() const = 0;
    // The input that names the class to spawn.
    virtual std::shared_ptr<IQCW_UEdGraphPin> GetClassPin() const = 0;
};

// A node that reads or writes a variable.
class IQCW_UK2Node_Variable : public virtual IQCW_UK2Node
{
public:
    virtual std::wstring GetVarName() const = 0;
    virtual std::shared_ptr<IQCW_UEdGraphPin> GetValuePin() const = 0;
    virtual std::shared_ptr<IQCW_FMemberReference> GetVariableReference() const = 0;
    virtual FHostGuid GetVarGuid() const = 0;
    virtual std::wstring GetVarScopeName() const = 0;
    // The property the variable stands for, or empty.
    virtual std::shared_ptr<IQCW_FProperty> GetPropertyForVariable() const = 0;
};

// A node that writes a variable.
class IQCW_UK2Node_VariableSet : public virtual IQCW_UK2Node_Variable
{
};

// A node that works on the members of a struct.
class IQCW_UK2Node_StructOperation : public virtual IQCW_UK2Node_Variable
{
public:
    virtual std::shared_ptr<IQCW_UScriptStruct> GetStructType() const = 0;
    virtual void SetStructType(std::shared_ptr<IQCW_UScriptStruct> Struct) = 0;
};

// A node that reads struct members.
class IQCW_UK2Node_StructMemberGet : public virtual IQCW_UK2Node_StructOperation
{
public:
    // Which members are shown.
    virtual void GetShowPinForProperties(QRFY_TArray<FOptionalPinRecord>& OutRecords) const = 0;
    virtual void SetShowPinForProperties(const QRFY_TArray<FOptionalPinRecord>& Records) = 0;
};

// A node that writes struct members.
class IQCW_UK2Node_StructMemberSet : public virtual IQCW_UK2Node_StructOperation
{
public:
    // Which members are shown.
    virtual void GetShowPinForProperties(QRFY_TArray<FOptionalPinRecord>& OutRecords) const = 0;
    virtual void SetShowPinForProperties(const QRFY_TArray<FOptionalPinRecord>& Records) = 0;
};

// A node that breaks a struct into its members.
class IQCW_UK2Node_BreakStruct : public virtual IQCW_UK2Node_StructMemberGet
{
};

// A node that makes a struct from its members.
class IQCW_UK2Node_MakeStruct : public virtual IQCW_UK2Node_StructMemberSet
{
};

// A node that sets members of a struct.
class IQCW_UK2Node_SetFieldsInStruct : public virtual IQCW_UK2Node_MakeStruct
{
};

// An instance of a macro; its pins are the macro's user-defined pins.
class IQCW_UK2Node_MacroInstance : public virtual IQCW_UK2Node_EditablePinBase
{
};

// A node of a user construction script that adds a component.
class IQCW_UK2Node_AddComponent : public virtual IQCW_UK2Node
{
public:
    // The component template the node adds, or empty.
    virtual std::shared_ptr<IQCW_UActorComponent> GetTemplateFromNode() const = 0;
};

// A pin of a graph node. Identity is the host's: two wrappers may stand for the same pin.
class IQCW_UEdGraphPin
{
public:
    virtual ~IQCW_UEdGraphPin() = default;

    virtual std::wstring GetDefaultValue() const = 0;
    // May be empty.
    virtual std::shared_ptr<IQCW_UObject> GetDefaultObject() const = 0;
    virtual std::wstring GetDefaultTextValue() const = 0;
    virtual std::wstring GetPinFriendlyName() const = 0;
    virtual bool IsOrphanedPin() const = 0;
    virtual void GetLinkedTo(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>& OutPins) const = 0;
    virtual std::shared_ptr<IQCW_UEdGraphNode> GetOwningNode() const = 0;
    // Empty when the pin is not split.
    virtual std::vector<std::shared_ptr<IQCW_UEdGraphPin>> GetSubPins() const = 0;
    // 0 input, 1 output.
    virtual int32_t GetDirection() const = 0;
    virtual std::wstring GetDisplayName() const = 0;
    virtual std::wstring GetPinName() const = 0;
    // Never empty.
    virtual std::shared_ptr<IQCW_FEdGraphPinType> GetPinType() const = 0;
    virtual std::shared_ptr<IQCW_UEdGraphSchema_K2> GetSchema() const = 0;
    // The same pin; Other may be empty.
    virtual bool Equals(std::shared_ptr<const IQCW_UEdGraphPin> Other) const = 0;
    virtual bool HasNoConnections() const = 0;
    virtual void MakeLinkTo(std::shared_ptr<IQCW_UEdGraphPin> Other) = 0;
    virtual void SetDefaultValue(const std::wstring& Value) = 0;
    virtual void SetDefaultObject(std::shared_ptr<IQCW_UObject> Object) = 0;
    virtual void SetDefaultTextValue(const std::wstring& Value) = 0;
    // The parent of a split pin, or empty.
    virtual std::shared_ptr<IQCW_UEdGraphPin> GetParentPin() const = 0;
    // A shared handle to this pin.
    virtual std::shared_ptr<IQCW_UEdGraphPin> AsShared() const = 0;
    // True when the pin has at least one link.
    virtual bool HasAnyConnections() const = 0;
    // True for a pin its node has dropped.
    virtual bool WasTrashed() const = 0;
    // The owning node, possibly empty or no longer valid.
    virtual std::shared_ptr<IQCW_UEdGraphNode> GetOwningNodeUnchecked() const = 0;
    // True: no default value is written to this pin.
    virtual bool IgnoresDefaultValue() const = 0;
    // True while the node holds the pin.
    virtual bool BelongsToNode(std::shared_ptr<const IQCW_UEdGraphNode> Node) const = 0;
    // False: the pin does not survive as an orphan when its node is rebuilt.
    virtual void SetSavePinIfOrphaned(bool bSave) = 0;
    virtual void BreakAllLinks(bool bNotifyNodes) = 0;
    // Takes over what the old pin held (the host decides what), so that the old pin can be removed.
    virtual void TakeOverFromPin(std::shared_ptr<IQCW_UEdGraphPin> OldPin) = 0;
};

// The type of a pin.
class IQCW_FEdGraphPinType
{
public:
    virtual ~IQCW_FEdGraphPinType() = default;

    // For example "exec" or "delegate".
    virtual std::wstring GetPinCategory() const = 0;
    // The class, struct or enum the pin carries, or empty.
    virtual std::shared_ptr<IQCW_UObject> GetPinSubCategoryObject() const = 0;
    // The value type of a map pin.
    virtual std::shared_ptr<IQCW_FEdGraphTerminalType> GetPinValueType() const = 0;
    // Called once by every record that keeps this handle.
    virtual void Retain() = 0;
    virtual std::wstring GetPinSubCategory() const = 0;
    virtual bool GetFlag() const = 0;
    virtual int32_t GetKind() const = 0;
    // Never empty.
    virtual std::shared_ptr<IQCW_FPinMemberReference> GetMemberReference() const = 0;
    virtual void SetPinSubCategoryObject(std::shared_ptr<IQCW_UObject> Object) = 0;
};

// The member a pin type refers to (delegate signatures).
class IQCW_FPinMemberReference
{
public:
    virtual ~IQCW_FPinMemberReference() = default;

    virtual bool Equals(std::shared_ptr<const IQCW_FPinMemberReference> Other) const = 0;
};

// The value type of a container pin.
class IQCW_FEdGraphTerminalType
{
public:
    virtual ~IQCW_FEdGraphTerminalType() = default;

    virtual std::shared_ptr<IQCW_UObject> GetTerminalSubCategoryObject() const = 0;
    virtual void SetTerminalSubCategoryObject(std::shared_ptr<IQCW_UObject> Object) = 0;
    virtual bool Equals(std::shared_ptr<const IQCW_FEdGraphTerminalType> Other) const = 0;
};

// The schema of Blueprint graphs: links and split pins.
class IQCW_UEdGraphSchema_K2 : public virtual IQCW_UObject
{
public:
    virtual bool TryCreateConnection(std::shared_ptr<IQCW_UEdGraphPin> PinA,
                                     std::shared_ptr<IQCW_UEdGraphPin> PinB) const = 0;
    virtual void SplitPin(std::shared_ptr<IQCW_UEdGraphPin> Pin, bool bNotify) const = 0;
    virtual void RecombinePin(std::shared_ptr<IQCW_UEdGraphPin> Pin) const = 0;
};

// A reference from a node to a function or variable.
class IQCW_FMemberReference
{
public:
    virtual ~IQCW_FMemberReference() = default;

    // Empty when it names no function.
    virtual std::shared_ptr<IQCW_UFunction> ResolveFunction() const = 0;
    virtual std::wstring GetMemberName() const = 0;
    virtual std::shared_ptr<IQCW_UClass> GetMemberParentClass() const = 0;
    virtual std::wstring GetMemberNameString() const = 0;
    virtual bool IsSelfContext() const = 0;
    virtual void SetExternalMember(const std::wstring& Name, std::shared_ptr<IQCW_UClass> ParentClass) = 0;
    virtual void SetExternalMemberFromClass(const std::wstring& Name, std::shared_ptr<IQCW_UClass> Class) = 0;
    virtual void SetLocalMember(const std::wstring& Name, const std::wstring& ScopeName, const FHostGuid& Guid) = 0;
    virtual void SetMemberWithNode(const std::wstring& Name, std::shared_ptr<IQCW_UEdGraphNode> Node,
                                   int32_t Flags) = 0;
    virtual void SetSelfMember(const std::wstring& Name) = 0;
    // The scope of a local variable (its function's name).
    virtual std::wstring GetMemberScopeName() const = 0;
    virtual bool IsLocalScope() const = 0;
    // The variable the reference names in that class, or empty.
    virtual std::shared_ptr<IQCW_FProperty> ResolveMember(std::shared_ptr<IQCW_UClass> Class) const = 0;
};

// Creates one node in a graph: the node first, then Finalize.
class IQCW_GraphNodeCreator
{
public:
    virtual ~IQCW_GraphNodeCreator() = default;

    virtual std::shared_ptr<IQCW_UEdGraphNode> CreateNode(bool bSelectNewNode) = 0;
    virtual void Finalize() = 0;
};
} // namespace Quorify
