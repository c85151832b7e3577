/*
 * Answers the editor's graph questions from the records. A graph's node queries walk its weakly
 * held nodes, skip expired ones, filter by node kind and append a new wrapper for each match. Pin
 * wrappers are made on demand around shared pin records: links are followed through weak pointers,
 * and two pins are equal when their record ids match. Member references and interface descriptions
 * resolve their classes through weak pointers, so an expired class yields an empty wrapper. A
 * function fits a delegate signature when its parameters match the signature's position by
 * position.
 */
#include "StandInHost/Objects/Graphs.h"

#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include "QRFY_TArray.h"

namespace StandIn
{
namespace
{
// Tested against the effective flags of the class a node's reference names, to tell an event that
// implements an interface from one the class declares or overrides.
constexpr uint32_t InterfaceClassFlag = 0x4000;
// The parameter flags that make two signatures differ: parameter, output, return value, reference.
constexpr uint64_t SignatureParameterFlags = 0x80 | 0x100 | 0x400 | 0x8000000;

using FNodeFilter = bool (*)(const GraphNodeRecord&);

// Appends to OutNodes without clearing it, in the graph's node order; a node whose record has
// expired is skipped rather than wrapped as empty.
template <typename I>
void AppendNodesOf(const GraphRecord& Graph, Quorify::QRFY_TArray<std::shared_ptr<I>>& OutNodes, FNodeFilter Accepts)
{
    for (const std::weak_ptr<GraphNodeRecord>& Node : Graph.Nodes)
    {
        const std::shared_ptr<GraphNodeRecord> Locked = Node.lock();
        if (Locked && Accepts(*Locked))
        {
            // Each accepted node gets a new wrapper viewed as I, so repeated queries never return
            // the same wrapper object.
            OutNodes.Add(WrapAs<I>(std::shared_ptr<EngineObject>(Locked)));
        }
    }
}

// Shared by the add-delegate and multicast-delegate queries, so the multicast query returns
// exactly the add-delegate nodes.
bool IsAddDelegate(const GraphNodeRecord& Node)
{
    return Node.Kind == ENodeKind::AddDelegate;
}

// Keeps the declaration order of the function's properties and drops null entries and every
// property without the first signature flag, so locals never count as parameters; the order
// matters because signatures are matched by index.
std::vector<const PropertyRecord*> ParametersOf(const FunctionRecord& Function)
{
    std::vector<const PropertyRecord*> Parameters;
    for (const std::shared_ptr<PropertyRecord>& Property : Function.Properties)
    {
        if (Property && (Property->Flags & 0x80) != 0)
        {
            Parameters.push_back(Property.get());
        }
    }
    return Parameters;
}

// Two missing or expired type objects count as the same; otherwise the types must be the same
// object or share an id.
bool SameTypeObject(const PropertyRecord& Left, const PropertyRecord& Right)
{
    const std::shared_ptr<EngineObject> LeftType = Left.TypeObject.lock();
    const std::shared_ptr<EngineObject> RightType = Right.TypeObject.lock();
    return LeftType == RightType || (LeftType && RightType && LeftType->Id == RightType->Id);
}
} // namespace

// Records the link on both pins so either side sees it; calling this twice for the same pair
// stores the link twice on each pin.
void LinkPins(const std::shared_ptr<PinRecord>& First, const std::shared_ptr<PinRecord>& Second)
{
    First->LinkedTo.push_back(Second);
    Second->LinkedTo.push_back(First);
}

// Matches on name alone, whatever the direction, and returns the first match in pin order.
std::shared_ptr<PinRecord> GraphNodeRecord::FindPin(const std::wstring& PinName) const
{
    for (const std::shared_ptr<PinRecord>& Pin : Pins)
    {
        if (NamesEqual(Pin->Name, PinName))
        {
            return Pin;
        }
    }
    return nullptr;
}

// Self must be the shared pointer to this node, because the new pin keeps it as its owner; the pin
// gets a fresh id and goes to the end of the pin list.
std::shared_ptr<PinRecord> GraphNodeRecord::AddPin(const std::shared_ptr<GraphNodeRecord>& Self,
                                                   const std::wstring& PinName, int32_t Direction)
{
    auto Made = std::make_shared<PinRecord>();
    Made->Id = NextObjectId();
    Made->Name = PinName;
    Made->Direction = Direction;
    Made->OwningNode = Self;
    Pins.push_back(Made);
    return Made;
}

// False when the reference has no parent class or that class has expired.
bool GraphNodeRecord::ImplementsInterface() const
{
    const std::shared_ptr<ClassRecord> Parent = Reference.ParentClass.lock();
    return Parent && (Parent->EffectiveClassFlags() & InterfaceClassFlag) != 0;
}

// Only five node kinds get a wrapper here; every other kind yields an empty pointer.
std::shared_ptr<Quorify::IQCW_UObject> GraphNodeRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    switch (Kind)
    {
    case ENodeKind::Event:
        return std::make_shared<EventNode>(Self);
    case ENodeKind::CustomEvent:
        return std::make_shared<CustomEventNode>(Self);
    case ENodeKind::ComponentBoundEvent:
        return std::make_shared<ComponentBoundEventNode>(Self);
    case ENodeKind::FunctionEntry:
        return std::make_shared<FunctionEntryNode>(Self);
    case ENodeKind::AddDelegate:
        return std::make_shared<AddDelegateNode>(Self);
    }
    return nullptr;
}

std::shared_ptr<Quorify::IQCW_UObject> GraphRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<Graph>(Self);
}

// Graph

void Graph::GetSubGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& InOutGraphs) const
{
    // Appends after whatever the caller already put in the array.
    AppendGraphs(RecordAs<GraphRecord>().SubGraphs, InOutGraphs);
}

void Graph::GetNodes(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphNode>>& OutNodes) const
{
    AppendNodesOf(RecordAs<GraphRecord>(), OutNodes, [](const GraphNodeRecord&) { return true; });
}

void Graph::GetAddDelegateNodes(
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_AddDelegate>>& OutNodes) const
{
    AppendNodesOf(RecordAs<GraphRecord>(), OutNodes, IsAddDelegate);
}

void Graph::GetMCDelegateNodes(
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_BaseMCDelegate>>& OutNodes) const
{
    AppendNodesOf(RecordAs<GraphRecord>(), OutNodes, IsAddDelegate);
}

void Graph::GetCallFunctionNodes(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_CallFunction>>&) const {}

void Graph::GetComponentBoundEventNodes(
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_ComponentBoundEvent>>& OutNodes) const
{
    AppendNodesOf(RecordAs<GraphRecord>(), OutNodes,
                  [](const GraphNodeRecord& Node) { return Node.Kind == ENodeKind::ComponentBoundEvent; });
}

void Graph::GetEventNodes(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_Event>>& OutNodes) const
{
    AppendNodesOf(RecordAs<GraphRecord>(), OutNodes, [](const GraphNodeRecord& Node) {
        // A custom event whose reference names an interface class is left out, while one whose
        // reference names the Blueprint's own class is kept.
        return (Node.Kind == ENodeKind::Event || Node.Kind == ENodeKind::CustomEvent) && !Node.ImplementsInterface();
    });
}

void Graph::GetCustomEventNodes(
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_CustomEvent>>& OutNodes) const
{
    AppendNodesOf(RecordAs<GraphRecord>(), OutNodes,
                  [](const GraphNodeRecord& Node) { return Node.Kind == ENodeKind::CustomEvent; });
}

void Graph::GetFunctionEntryNodes(
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_FunctionEntry>>& OutNodes) const
{
    AppendNodesOf(RecordAs<GraphRecord>(), OutNodes,
                  [](const GraphNodeRecord& Node) { return Node.Kind == ENodeKind::FunctionEntry; });
}

// Graphs whose records have expired are skipped, so the output can be shorter than the list.
void AppendGraphs(const std::vector<std::weak_ptr<GraphRecord>>& Graphs,
                  Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs)
{
    for (const std::weak_ptr<GraphRecord>& Each : Graphs)
    {
        if (std::shared_ptr<GraphRecord> Locked = Each.lock())
        {
            OutGraphs.Add(WrapAs<Quorify::IQCW_UEdGraph>(std::shared_ptr<EngineObject>(Locked)));
        }
    }
}

// Nodes

std::shared_ptr<Quorify::IQCW_UK2Node_Event> ComponentBoundEventNode::GetComponentNode() const
{
    // Wraps the node's own record, so the event returned is this node seen as an event.
    return WrapAs<Quorify::IQCW_UK2Node_Event>(GetRecord());
}

std::shared_ptr<Quorify::IQCW_UEdGraphPin> AddDelegateNode::GetDelegatePin() const
{
    // Looks the pin up by name only, in either direction.
    return WrapPin(Node().FindPin(L"Delegate"));
}

std::shared_ptr<Quorify::IQCW_UFunction> AddDelegateNode::GetDelegateSignature() const
{
    return WrapAs<Quorify::IQCW_UFunction>(Node().DelegateSignature);
}

std::shared_ptr<Quorify::IQCW_FProperty> AddDelegateNode::GetDelegateProperty() const
{
    return WrapProperty(Node().DelegateProperty.lock());
}

// Pins

std::shared_ptr<Quorify::IQCW_UEdGraphPin> WrapPin(const std::shared_ptr<PinRecord>& Record)
{
    // An empty record gives an empty wrapper, so a failed pin lookup can be passed straight
    // through.
    return Record ? std::make_shared<Pin>(Record) : nullptr;
}

// Links to pins whose records have expired are skipped.
void Pin::GetLinkedTo(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const
{
    for (const std::weak_ptr<PinRecord>& Linked : Record->LinkedTo)
    {
        if (std::shared_ptr<PinRecord> Locked = Linked.lock())
        {
            OutPins.Add(WrapPin(Locked));
        }
    }
}

std::shared_ptr<Quorify::IQCW_UEdGraphNode> Pin::GetOwningNode() const
{
    return WrapAs<Quorify::IQCW_UEdGraphNode>(Record->OwningNode);
}

bool Pin::HasNoConnections() const
{
    for (const std::weak_ptr<PinRecord>& Linked : Record->LinkedTo)
    {
        if (!Linked.expired())
        {
            return false;
        }
    }
    return true;
}

// Identity comes from the record id: two wrappers of one record are equal, and a pin wrapper of
// any other class never is.
bool Pin::Equals(std::shared_ptr<const Quorify::IQCW_UEdGraphPin> Other) const
{
    const auto* OtherPin = dynamic_cast<const Pin*>(Other.get());
    return OtherPin != nullptr && OtherPin->Record->Id == Record->Id;
}

// Member references and descriptions

std::shared_ptr<Quorify::IQCW_FMemberReference> WrapMemberReference(const MemberReferenceRecord& Record)
{
    return std::make_shared<MemberReference>(Record);
}

std::shared_ptr<Quorify::IQCW_UFunction> MemberReference::ResolveFunction() const
{
    // An expired parent class gives an empty function instead of a lookup.
    const std::shared_ptr<ClassRecord> Parent = Record.ParentClass.lock();
    return Parent ? WrapAs<Quorify::IQCW_UFunction>(Parent->FindFunction(Record.MemberName, true)) : nullptr;
}

std::shared_ptr<Quorify::IQCW_UClass> MemberReference::GetMemberParentClass() const
{
    return WrapAs<Quorify::IQCW_UClass>(Record.ParentClass);
}

void InterfaceDescription::GetGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const
{
    AppendGraphs(Record->Graphs, OutGraphs);
}

std::shared_ptr<Quorify::IQCW_UClass> InterfaceDescription::GetInterfaceClass() const
{
    return WrapAs<Quorify::IQCW_UClass>(Record->InterfaceClass);
}

void InterfaceDescription::SetInterfaceClass(std::shared_ptr<Quorify::IQCW_UClass> InterfaceClass)
{
    // A class that does not wrap a class record of this model clears the interface instead of
    // keeping the old one.
    const auto* Own = dynamic_cast<const Object*>(InterfaceClass.get());
    Record->InterfaceClass = Own ? std::dynamic_pointer_cast<ClassRecord>(Own->GetRecord()) : nullptr;
}

std::shared_ptr<Quorify::IQCW_UClass> ImplementedInterface::GetInterfaceClass() const
{
    return WrapAs<Quorify::IQCW_UClass>(InterfaceClass);
}

// Delegate signatures: a function fits a signature when its parameters match the signature's one by one in kind,
// type and passing (names do not count).
bool Function::IsSignatureCompatibleWith(std::shared_ptr<const Quorify::IQCW_UFunction> Signature) const
{
    // A missing signature, or one that is not backed by a function record, fits nothing.
    const auto* SignatureRecord = Signature ? TypedRecordOf<FunctionRecord>(*Signature) : nullptr;
    if (SignatureRecord == nullptr)
    {
        return false;
    }
    const std::vector<const PropertyRecord*> Own = ParametersOf(RecordAs<FunctionRecord>());
    const std::vector<const PropertyRecord*> Wanted = ParametersOf(*SignatureRecord);
    // Comparing counts first keeps the index loop inside both lists.
    if (Own.size() != Wanted.size())
    {
        return false;
    }
    for (std::size_t Index = 0; Index < Own.size(); ++Index)
    {
        // Example: the own (int input, bool output) against the wanted (int input passed by
        // reference, bool output) fails at index 0 on the reference flag; parameter names are
        // never compared.
        if (Own[Index]->Kind != Wanted[Index]->Kind || !SameTypeObject(*Own[Index], *Wanted[Index]) ||
            (Own[Index]->Flags & SignatureParameterFlags) != (Wanted[Index]->Flags & SignatureParameterFlags))
        {
            return false;
        }
    }
    return true;
}
} // namespace StandIn
