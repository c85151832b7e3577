#pragma once

// Wrappers of the graph model (Objects/Graphs.h): graphs with their node queries, nodes of each kind, pins, pin
// types, the schema, member references, and the descriptions a Blueprint keeps of its variables and implemented
// interfaces. Every query hands out new wrappers; identity comes from the records.

#include "StandInHost/Defaults/DefaultGraph.h"
#include "StandInHost/Defaults/DefaultProperties.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Wrapping.h"

#include "QRFY_TArray.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
// A new wrapper of the pin, or empty.
std::shared_ptr<Quorify::IQCW_UEdGraphPin> WrapPin(const std::shared_ptr<PinRecord>& Record);
// A new wrapper of the pin type: it reads and edits that record.
std::shared_ptr<Quorify::IQCW_FEdGraphPinType> WrapPinType(const std::shared_ptr<PinTypeRecord>& Type);
// The node's reference as the editor hands it out (made empty on first use).
std::shared_ptr<Quorify::IQCW_FMemberReference> ReferenceOf(const std::shared_ptr<NodeRecord>& Node);
// Wrappers of the node kinds of Objects/GraphNodeKinds.cpp (Objects/GraphNodeWrappers.cpp); empty for other kinds.
std::shared_ptr<Quorify::IQCW_UObject> MakeKindNodeWrapper(ENodeKind Kind, const std::shared_ptr<EngineObject>& Self);
// The user-defined pins of an editable node: the pins the user added, or a function's parameters.
void AppendUserPins(const std::vector<std::shared_ptr<UserPinRecord>>& UserPins,
                    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_FUserPinInfo>>& OutPins);
void AppendParameterPins(const std::shared_ptr<FunctionRecord>& Function, bool bOutputs,
                         Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_FUserPinInfo>>& OutPins);
// The pin record behind a wrapper of this model, or empty.
std::shared_ptr<PinRecord> PinRecordOf(const std::shared_ptr<const Quorify::IQCW_UEdGraphPin>& Pin);
std::shared_ptr<NodeRecord> NodeRecordOf(const std::shared_ptr<const Quorify::IQCW_UObject>& Node);
// Wrappers of every graph in the list, in order.
void AppendGraphs(const std::vector<std::weak_ptr<GraphRecord>>& Graphs,
                  Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs);

class Graph final : public ObjectWrapper<DefaultUEdGraph>
{
public:
    using ObjectWrapper::ObjectWrapper;

    void GetSubGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& InOutGraphs) const override;
    void GetNodes(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphNode>>& OutNodes) const override;
    void GetAddDelegateNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_AddDelegate>>& OutNodes) const override;
    void GetMCDelegateNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_BaseMCDelegate>>& OutNodes) const override;
    void GetCallFunctionNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_CallFunction>>& OutNodes) const override;
    void GetComponentBoundEventNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_ComponentBoundEvent>>& OutNodes) const override;
    // The events the class overrides or declares itself; events bound to a component and events that implement an
    // interface have queries of their own.
    void GetEventNodes(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_Event>>& OutNodes) const override;
    // Every custom event, also those that implement an interface event.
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
    void NotifyGraphChanged() override { LogEdit(L"NotifyGraphChanged:" + GetRecord()->Name); }

private:
    const GraphRecord& Data() const { return RecordAs<GraphRecord>(); }
};

// What every node of the model does.
template <typename Base>
class NodeWrapper : public ObjectWrapper<Base>
{
public:
    using ObjectWrapper<Base>::ObjectWrapper;

    void DestroyNode() override { GraphEdit::DestroyNode(Self()); }
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> FindPin(const std::wstring& Name, int32_t Direction) const override
    {
        return WrapPin(Self()->FindPin(Name, Direction));
    }
    // As the editor's checked lookup in a release build: empty when the node has no such pin.
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> FindPinChecked(const std::wstring& Name,
                                                              int32_t Direction) const override
    {
        return FindPin(Name, Direction);
    }
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> FindPinByPredicate(
        const std::function<bool(const std::shared_ptr<Quorify::IQCW_UEdGraphPin>& Pin)>& Predicate) const override
    {
        for (const std::shared_ptr<PinRecord>& Pin : Self()->Pins)
        {
            if (std::shared_ptr<Quorify::IQCW_UEdGraphPin> Wrapped = WrapPin(Pin); Predicate(Wrapped))
            {
                return Wrapped;
            }
        }
        return nullptr;
    }
    void NotifyPinChanged(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin) override;
    std::shared_ptr<Quorify::IQCW_UEdGraph> GetGraph() const override
    {
        return WrapAs<Quorify::IQCW_UEdGraph>(this->GetRecord()->Outer);
    }
    std::wstring GetNodeComment() const override { return Self()->Comment; }
    void GetAllPins(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const override
    {
        for (const std::shared_ptr<PinRecord>& Pin : Self()->Pins)
        {
            OutPins.Add(WrapPin(Pin));
        }
    }
    void PinConnectionListChanged(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin) override;
    void ReconstructNode() override { GraphEdit::ReconstructNode(Self()); }
    void PostReconstructNode() override;
    void SetDisableOrphanPinSaving(bool bDisable) override
    {
        Self()->bDisableOrphanPinSaving = bDisable;
        LogEdit(L"SetDisableOrphanPinSaving:" + Self()->Name + (bDisable ? L"=true" : L"=false"));
    }
    void RemovePin(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin) override;
    std::shared_ptr<Quorify::IQCW_UClass> GetK2NodeReferencedObject() const override;
    int32_t GetNodePosX() const override { return Self()->PosX; }
    int32_t GetNodePosY() const override { return Self()->PosY; }
    int32_t GetNodeHeight() const override { return Self()->Height; }
    void SetNodePosX(int32_t X) override { Self()->PosX = X; }
    void SetNodePosY(int32_t Y) override { Self()->PosY = Y; }
    int32_t GetPresentationValue() const override { return Self()->PresentationValue; }
    void SetPresentationValue(int32_t Value) override { Self()->PresentationValue = Value; }
    bool GetPresentationFlagA() const override { return Self()->bPresentationFlagA; }
    void SetPresentationFlagA(bool bValue) override { Self()->bPresentationFlagA = bValue; }
    bool GetPresentationFlagB() const override { return Self()->bPresentationFlagB; }
    void SetPresentationFlagB(bool bValue) override { Self()->bPresentationFlagB = bValue; }
    // The execution input "execute" and output "then", or empty for a node without them.
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetExecPin() const override
    {
        return WrapPin(Self()->FindPin(L"execute", 0));
    }
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetThenPin() const override
    {
        return WrapPin(Self()->FindPin(L"then", 1));
    }

protected:
    std::shared_ptr<NodeRecord> Self() const { return std::static_pointer_cast<NodeRecord>(this->GetRecord()); }
};

// What every variable node models, struct nodes among them: its member reference and the value pin named after it.
template <typename Base>
class VariableNodeWrapper : public NodeWrapper<Base>
{
public:
    using NodeWrapper<Base>::NodeWrapper;

    std::wstring GetVarName() const override { return GetVariableReference()->GetMemberName(); }
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetValuePin() const override
    {
        return WrapPin(this->Self()->FindPin(GetVarName()));
    }
    std::shared_ptr<Quorify::IQCW_FMemberReference> GetVariableReference() const override
    {
        return ReferenceOf(this->Self());
    }
    std::shared_ptr<Quorify::IQCW_FProperty> GetPropertyForVariable() const override
    {
        return WrapProperty(VariablePropertyOf(*this->Self()));
    }
};

void PinConnectionListChangedOn(NodeRecord& Node, const std::shared_ptr<Quorify::IQCW_UEdGraphPin>& Pin);
void PostReconstructNodeOn(NodeRecord& Node);
void NotifyPinChangedOn(const NodeRecord& Node, const std::shared_ptr<Quorify::IQCW_UEdGraphPin>& Pin);
// Takes the pin off the node; a user-defined pin of its name and direction goes with it.
void RemovePinOf(const std::shared_ptr<NodeRecord>& Node, const std::shared_ptr<Quorify::IQCW_UEdGraphPin>& Pin);
// A function terminator's user-defined pins become the pins it shows besides its execution pins.
void ReconstructUserDefinedPinsOf(NodeRecord& Node);
// Drops the terminator's user-defined pins that its function's parameters now give.
void RemoveUserDefinedPinsOf(NodeRecord& Node);
// The property a variable node's reference names: a member of its class, or a parameter or local variable of the
// function that scopes it; empty when there is none.
std::shared_ptr<PropertyRecord> VariablePropertyOf(const NodeRecord& Node);
// The function graph of a Blueprint-generated class's function (the Blueprint's function graph of its name), or
// empty.
std::shared_ptr<GraphRecord> FunctionGraphOf(const FunctionRecord& Function);
// The generated class of the Blueprint whose graphs hold the node.
std::shared_ptr<Quorify::IQCW_UClass> BlueprintClassOfNode(const NodeRecord& Node);

template <typename Base>
void NodeWrapper<Base>::PinConnectionListChanged(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin)
{
    PinConnectionListChangedOn(*Self(), Pin);
}

template <typename Base>
void NodeWrapper<Base>::PostReconstructNode()
{
    PostReconstructNodeOn(*Self());
}

template <typename Base>
void NodeWrapper<Base>::NotifyPinChanged(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin)
{
    NotifyPinChangedOn(*Self(), Pin);
}

template <typename Base>
void NodeWrapper<Base>::RemovePin(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin)
{
    RemovePinOf(Self(), Pin);
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UClass> NodeWrapper<Base>::GetK2NodeReferencedObject() const
{
    return BlueprintClassOfNode(*Self());
}

class Pin final : public DefaultUEdGraphPin
{
public:
    explicit Pin(std::shared_ptr<PinRecord> InRecord) : Record(std::move(InRecord)) {}

    const std::shared_ptr<PinRecord>& GetRecord() const { return Record; }

    std::wstring GetDefaultValue() const override { return Record->DefaultValue; }
    std::shared_ptr<Quorify::IQCW_UObject> GetDefaultObject() const override
    {
        return Wrap(Record->DefaultObject.lock());
    }
    std::wstring GetDefaultTextValue() const override { return Record->DefaultTextValue; }
    std::wstring GetPinFriendlyName() const override { return Record->FriendlyName; }
    bool IsOrphanedPin() const override { return Record->bOrphaned; }
    void GetLinkedTo(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphNode> GetOwningNode() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEdGraphPin>> GetSubPins() const override;
    int32_t GetDirection() const override { return Record->Direction; }
    // The friendly name when there is one, else the name.
    std::wstring GetDisplayName() const override
    {
        return Record->FriendlyName.empty() ? Record->Name : Record->FriendlyName;
    }
    std::wstring GetPinName() const override { return Record->Name; }
    std::shared_ptr<Quorify::IQCW_FEdGraphPinType> GetPinType() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphSchema_K2> GetSchema() const override;
    bool Equals(std::shared_ptr<const Quorify::IQCW_UEdGraphPin> Other) const override;
    bool HasNoConnections() const override { return Record->LinkedTo.empty(); }
    void MakeLinkTo(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Other) override;
    void SetDefaultValue(const std::wstring& Value) override;
    void SetDefaultObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;
    void SetDefaultTextValue(const std::wstring& Value) override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetParentPin() const override
    {
        return WrapPin(Record->ParentPin.lock());
    }
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> AsShared() const override { return WrapPin(Record); }
    bool HasAnyConnections() const override { return !Record->LinkedTo.empty(); }
    bool WasTrashed() const override { return Record->bTrashed; }
    std::shared_ptr<Quorify::IQCW_UEdGraphNode> GetOwningNodeUnchecked() const override { return GetOwningNode(); }
    bool IgnoresDefaultValue() const override { return Record->bIgnoresDefaultValue; }
    bool BelongsToNode(std::shared_ptr<const Quorify::IQCW_UEdGraphNode> Node) const override;
    void SetSavePinIfOrphaned(bool bSave) override { Record->bSavePinIfOrphaned = bSave; }
    void BreakAllLinks(bool bNotifyNodes) override;
    // Takes the old pin's links and defaults.
    void TakeOverFromPin(std::shared_ptr<Quorify::IQCW_UEdGraphPin> OldPin) override;

private:
    std::shared_ptr<PinRecord> Record;
};

class VariableDescription final : public DefaultFBPVariableDescription
{
public:
    explicit VariableDescription(std::shared_ptr<VariableDescriptionRecord> InRecord) : Record(std::move(InRecord)) {}

    std::wstring GetDefaultValue() const override { return Record->DefaultValue; }
    std::wstring GetVarName() const override { return Record->VarName; }
    // A Blueprint variable's type is its member's: an edit retypes the member.
    std::shared_ptr<Quorify::IQCW_FEdGraphPinType> GetVarType() const override;
    void SetDefaultValue(const std::wstring& Value) override;
    Quorify::FHostGuid GetVarGuid() const override { return Record->Guid; }

private:
    std::shared_ptr<VariableDescriptionRecord> Record;
};

class InterfaceDescription final : public DefaultFBPInterfaceDescription
{
public:
    explicit InterfaceDescription(std::shared_ptr<InterfaceDescriptionRecord> InRecord) : Record(std::move(InRecord)) {}

    void GetGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetInterfaceClass() const override;
    void SetInterfaceClass(std::shared_ptr<Quorify::IQCW_UClass> InterfaceClass) override;

private:
    std::shared_ptr<InterfaceDescriptionRecord> Record;
};

// One implemented-interface entry of a class.
class ImplementedInterface final : public DefaultFImplementedInterface
{
public:
    explicit ImplementedInterface(std::weak_ptr<ClassRecord> InInterfaceClass)
        : InterfaceClass(std::move(InInterfaceClass))
    {
    }

    std::shared_ptr<Quorify::IQCW_UClass> GetInterfaceClass() const override;

private:
    std::weak_ptr<ClassRecord> InterfaceClass;
};
} // namespace StandIn
