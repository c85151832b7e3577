#pragma once

// Blueprint graphs: graphs with their sub-graphs, the nodes the editor keeps in them (events, custom events,
// component-bound events, function entries, add-delegate nodes), pins with their links and owning nodes, member
// references, and the descriptions a Blueprint keeps of its variables and implemented interfaces.

#include "StandInHost/Defaults/DefaultGraph.h"
#include "StandInHost/Defaults/DefaultProperties.h"
#include "StandInHost/Objects/Wrapping.h"

#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct ClassRecord;
struct FunctionRecord;
struct PropertyRecord;
struct GraphNodeRecord;

// A reference from a node to a member: its name and the class that declares it.
struct MemberReferenceRecord
{
    std::wstring MemberName;
    std::weak_ptr<ClassRecord> ParentClass;
    // The member belongs to the Blueprint's own class.
    bool bSelfContext = false;
};

// A pin of a node. Pins are no engine objects: their identity is their id. A link is kept on both of its pins.
struct PinRecord
{
    uint64_t Id = 0;
    std::wstring Name;
    // 0 input, 1 output.
    int32_t Direction = 0;
    std::weak_ptr<GraphNodeRecord> OwningNode;
    std::vector<std::weak_ptr<PinRecord>> LinkedTo;
};

// Links two pins both ways, as the graph schema does.
void LinkPins(const std::shared_ptr<PinRecord>& First, const std::shared_ptr<PinRecord>& Second);

enum class ENodeKind
{
    // An event the class overrides (its reference names the class that declares it).
    Event,
    // An event the Blueprint declares itself, or one that implements an interface event (its reference names the
    // interface).
    CustomEvent,
    // An event bound to a delegate of a component of the Blueprint.
    ComponentBoundEvent,
    // The entry node of a function graph.
    FunctionEntry,
    // A node that binds an event to a multicast delegate.
    AddDelegate
};

// One node of a graph; its outer is the graph.
struct GraphNodeRecord : EngineObject
{
    ENodeKind Kind = ENodeKind::Event;
    std::wstring Comment;
    // The node's pins, owned by the node.
    std::vector<std::shared_ptr<PinRecord>> Pins;
    // Events: the name of the function the node stands for (custom events: their own name).
    std::wstring FunctionName;
    // Events: the event's member; function entries: the function's member.
    MemberReferenceRecord Reference;
    // Component-bound events: the component variable and its delegate property.
    std::wstring ComponentPropertyName;
    std::wstring DelegatePropertyName;
    // Add-delegate nodes: the delegate property and its signature; either may be missing.
    std::weak_ptr<PropertyRecord> DelegateProperty;
    std::weak_ptr<FunctionRecord> DelegateSignature;

    // The pin of that name, or empty.
    std::shared_ptr<PinRecord> FindPin(const std::wstring& PinName) const;
    // A new pin of this node.
    std::shared_ptr<PinRecord> AddPin(const std::shared_ptr<GraphNodeRecord>& Self, const std::wstring& PinName,
                                      int32_t Direction);
    // True for an event that implements a function of an interface.
    bool ImplementsInterface() const;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// A graph; its outer is the Blueprint (a sub-graph's, the graph above it).
struct GraphRecord : EngineObject
{
    std::vector<std::weak_ptr<GraphNodeRecord>> Nodes;
    std::vector<std::weak_ptr<GraphRecord>> SubGraphs;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// The description of one Blueprint variable.
struct VariableDescriptionRecord
{
    std::wstring VarName;
    // Empty when the variable has none.
    std::wstring DefaultValue;
};

// The description of one interface a Blueprint implements: the interface and the graphs of its functions.
struct InterfaceDescriptionRecord
{
    std::weak_ptr<ClassRecord> InterfaceClass;
    std::vector<std::weak_ptr<GraphRecord>> Graphs;
};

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
    // No call nodes are modelled: none are listed.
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
};

// What every node models: its graph, comment and pins.
template <typename Base>
class NodeWrapper : public ObjectWrapper<Base>
{
public:
    using ObjectWrapper<Base>::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UEdGraph> GetGraph() const override
    {
        return WrapAs<Quorify::IQCW_UEdGraph>(this->GetRecord()->Outer);
    }
    std::wstring GetNodeComment() const override { return Node().Comment; }
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> FindPin(const std::wstring& Name, int32_t Direction) const override;
    void GetAllPins(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const override;

protected:
    const GraphNodeRecord& Node() const { return this->template RecordAs<GraphNodeRecord>(); }
};

// A new wrapper of the pin, or empty.
std::shared_ptr<Quorify::IQCW_UEdGraphPin> WrapPin(const std::shared_ptr<PinRecord>& Record);
// A new member reference of the record (copied).
std::shared_ptr<Quorify::IQCW_FMemberReference> WrapMemberReference(const MemberReferenceRecord& Record);

template <typename Base>
std::shared_ptr<Quorify::IQCW_UEdGraphPin> NodeWrapper<Base>::FindPin(const std::wstring& Name, int32_t Direction) const
{
    const std::shared_ptr<PinRecord> Pin = Node().FindPin(Name);
    return Pin && (Direction == 2 || Pin->Direction == Direction) ? WrapPin(Pin) : nullptr;
}

template <typename Base>
void NodeWrapper<Base>::GetAllPins(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const
{
    for (const std::shared_ptr<PinRecord>& Pin : Node().Pins)
    {
        OutPins.Add(WrapPin(Pin));
    }
}

// What every event node models: the function it stands for and its member reference.
template <typename Base>
class EventWrapper : public NodeWrapper<Base>
{
public:
    using NodeWrapper<Base>::NodeWrapper;

    std::wstring GetFunctionName() const override { return this->Node().FunctionName; }
    std::shared_ptr<Quorify::IQCW_FMemberReference> GetEventReference() const override
    {
        return WrapMemberReference(this->Node().Reference);
    }
};

class EventNode final : public EventWrapper<DefaultUK2Node_Event>
{
public:
    using EventWrapper::EventWrapper;
};

class CustomEventNode final : public EventWrapper<DefaultUK2Node_CustomEvent>
{
public:
    using EventWrapper::EventWrapper;

    std::wstring GetCustomFunctionName() const override { return Node().FunctionName; }
};

class ComponentBoundEventNode final : public EventWrapper<DefaultUK2Node_ComponentBoundEvent>
{
public:
    using EventWrapper::EventWrapper;

    std::shared_ptr<Quorify::IQCW_UK2Node_Event> GetComponentNode() const override;
    std::wstring GetDelegatePropertyName() const override { return Node().DelegatePropertyName; }
    std::wstring GetComponentPropertyName() const override { return Node().ComponentPropertyName; }
};

class FunctionEntryNode final : public NodeWrapper<DefaultUK2Node_FunctionEntry>
{
public:
    using NodeWrapper::NodeWrapper;

    std::shared_ptr<Quorify::IQCW_FMemberReference> GetFunctionReference() const override
    {
        return WrapMemberReference(Node().Reference);
    }
    // The function the entry's reference names, or empty.
    std::shared_ptr<Quorify::IQCW_UFunction> GetSignatureFunction() const override
    {
        return WrapMemberReference(Node().Reference)->ResolveFunction();
    }
};

class AddDelegateNode final : public NodeWrapper<DefaultUK2Node_AddDelegate>
{
public:
    using NodeWrapper::NodeWrapper;

    // The input pin "Delegate", to which the bound event's delegate pin is linked.
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetDelegatePin() const override;
    std::shared_ptr<Quorify::IQCW_UFunction> GetDelegateSignature() const override;
    std::shared_ptr<Quorify::IQCW_FProperty> GetDelegateProperty() const override;
};

class Pin final : public DefaultUEdGraphPin
{
public:
    explicit Pin(std::shared_ptr<PinRecord> InRecord) : Record(std::move(InRecord)) {}

    const std::shared_ptr<PinRecord>& GetRecord() const { return Record; }

    std::wstring GetPinName() const override { return Record->Name; }
    int32_t GetDirection() const override { return Record->Direction; }
    void GetLinkedTo(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphNode> GetOwningNode() const override;
    bool HasNoConnections() const override;
    bool Equals(std::shared_ptr<const Quorify::IQCW_UEdGraphPin> Other) const override;

private:
    std::shared_ptr<PinRecord> Record;
};

class MemberReference final : public DefaultFMemberReference
{
public:
    explicit MemberReference(MemberReferenceRecord InRecord) : Record(std::move(InRecord)) {}

    // The function of that name in the parent class or its supers, or empty.
    std::shared_ptr<Quorify::IQCW_UFunction> ResolveFunction() const override;
    std::wstring GetMemberName() const override { return Record.MemberName; }
    std::wstring GetMemberNameString() const override { return Record.MemberName; }
    std::shared_ptr<Quorify::IQCW_UClass> GetMemberParentClass() const override;
    bool IsSelfContext() const override { return Record.bSelfContext; }

private:
    MemberReferenceRecord Record;
};

class VariableDescription final : public DefaultFBPVariableDescription
{
public:
    explicit VariableDescription(std::shared_ptr<VariableDescriptionRecord> InRecord) : Record(std::move(InRecord)) {}

    std::wstring GetDefaultValue() const override { return Record->DefaultValue; }
    std::wstring GetVarName() const override { return Record->VarName; }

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

// Wrappers of every graph in the list, in order.
void AppendGraphs(const std::vector<std::weak_ptr<GraphRecord>>& Graphs,
                  Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs);
} // namespace StandIn
