// Delegate bindings of a re-parented Blueprint. Nodes that bind to one of the Blueprint's own multicast delegates,
// now declared natively (the native constructor binds them), are taken out with the execution flow closed around
// them. A delegate pin that ends at an event overriding a "_Deprecated" function gets a create-delegate node bound to
// the native function of the same name; one that ends at a create-delegate node has that node bound to the
// function's C++ name. Every node that takes a delegate is re-pointed so (bindings, unbindings, calls and any
// other): an unbinding removes what the object and function compare equal to, so it must name the function its
// binding (in the Blueprint or in the native constructor) now names.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/DelegateBindingRules.h"
#include "Contexts/MemberClashRenames.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/PinLinkTracker.h"

#include <cwchar>

namespace Quorify
{
namespace
{
constexpr const wchar_t* DelegateSignatureSuffix = L"__DelegateSignature";
constexpr const wchar_t* DelegatePinCategory = L"delegate";
// A new create-delegate node stands this far below the node whose pin it feeds.
constexpr int32_t CreateDelegateGapY = 50;

using FPinList = QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>;

FPinList LinkedPinsOf(const IQCW_UEdGraphPin& Pin)
{
    FPinList Linked;
    Pin.GetLinkedTo(Linked);
    return Linked;
}

bool HasConnections(const std::shared_ptr<IQCW_UEdGraphPin>& Pin)
{
    return Pin && Pin->HasAnyConnections();
}

// Whether the native function can be bound to the delegate the node takes: its signature fits the node's delegate
// signature, or, for a node that names none (a call taking a delegate), that of the event the pin was bound to.
bool FitsDelegate(const std::shared_ptr<IQCW_UFunction>& Function, const IQCW_UEdGraphNode& Node,
                  const std::shared_ptr<IQCW_UFunction>& EventSignature)
{
    if (!Function)
    {
        return false;
    }
    const auto* Delegate = dynamic_cast<const IQCW_UK2Node_BaseMCDelegate*>(&Node);
    const std::shared_ptr<IQCW_UFunction> Signature = Delegate != nullptr ? Delegate->GetDelegateSignature() : nullptr;
    return Function->IsSignatureCompatibleWith(Signature ? Signature : EventSignature);
}
} // namespace

const FieldConversionContext* BlueprintPostProcessor::NativeOwnDelegateOf(const IQCW_UK2Node_BaseMCDelegate& Node) const
{
    const std::shared_ptr<IQCW_UClass> OwnClass = Blueprint->GetGeneratedClass();
    // Named in the Blueprint's own class (by its Blueprint name), or already in the native class (by its C++ name);
    // a delegate of any other class is not the Blueprint's, whatever its name.
    const DelegateBindingRules::EDelegateOwner Owner =
        OwnClass ? DelegateBindingRules::OwnerOf(Node, *OwnClass, QuorifiedClass.get())
                 : DelegateBindingRules::EDelegateOwner::Other;
    const std::shared_ptr<IQCW_FMemberReference> Reference = Node.GetDelegateReference();
    const std::shared_ptr<IQCW_UFunction> DelegateSignature = Node.GetDelegateSignature();
    if (Owner == DelegateBindingRules::EDelegateOwner::Other || !Reference || !DelegateSignature)
    {
        return nullptr;
    }
    const bool bInOwnClass = Owner == DelegateBindingRules::EDelegateOwner::OwnClass;
    const std::wstring MemberName = Reference->GetMemberName();
    // The delegate type's C++ name is the signature's name without white space ("On Opened" gives FOnOpened).
    QRFY_FString DelegateName(DelegateSignature->GetName());
    DelegateName.RemoveFromEnd(DelegateSignatureSuffix);
    DelegateName.RemoveWhitespace();
    // A Blueprint delegate is its variable's own signature, also when its type was named apart from another
    // Blueprint's of the same name.
    const auto IsOwnSignature = [&](const FieldConversionContext& Variable) {
        const auto Property = std::dynamic_pointer_cast<const IQCW_FMulticastDelegateProperty>(Variable.Property);
        const std::shared_ptr<IQCW_UFunction> Signature = Property ? Property->GetSignatureFunction() : nullptr;
        return Signature && Signature == DelegateSignature;
    };
    return BlueprintContext->Variables.FindByPredicate([&](const FieldConversionContext& Variable) {
        const QRFY_FString& Name = bInOwnClass ? Variable.PropertyName : Variable.QuorifiedName;
        return Variable.IsMulticastDelegate && Name.GetData() == MemberName &&
               (Variable.CppType.RightChop(1) == DelegateName || (bInOwnClass && IsOwnSignature(Variable)));
    });
}

bool BlueprintPostProcessor::IsBoundNatively(const std::shared_ptr<IQCW_UK2Node_AddDelegate>& Node) const
{
    const std::shared_ptr<IQCW_UEdGraphNode> Self = Node;
    return BlueprintContext->DelegateBinds.ContainsByPredicate(
        [&Self](const DelegateBind& Bind) { return Bind.Node && Bind.Node == Self; });
}

void BlueprintPostProcessor::RemoveAddDelegateNodes()
{
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddDelegate>> Nodes;
        Graph->GetAddDelegateNodes(Nodes);
        for (const std::shared_ptr<IQCW_UK2Node_AddDelegate>& Node : Nodes)
        {
            // A node without a delegate pin binds nothing; a delegate of another class stays bound here, and so does
            // a binding the native constructor does not make (to anything but a custom event): taking it out would
            // lose it.
            if (!HasConnections(Node->GetDelegatePin()) || NativeOwnDelegateOf(*Node) == nullptr ||
                !IsBoundNatively(Node))
            {
                continue;
            }

            const std::shared_ptr<IQCW_UEdGraphPin> ExecPin = Node->GetExecPin();
            for (const std::shared_ptr<IQCW_UEdGraphPin>& Predecessor : ExecPin ? LinkedPinsOf(*ExecPin) : FPinList())
            {
                const std::shared_ptr<IQCW_UEdGraphPin> ThenPin = Node->GetThenPin();
                if (HasConnections(ThenPin))
                {
                    Predecessor->MakeLinkTo(LinkedPinsOf(*ThenPin)[0]);
                }
            }
            Node->DestroyNode();
            Tracker->NotifyNodeDestroyed(*Blueprint, *Node);
        }
    }
}

void BlueprintPostProcessor::RepointDelegateInput(const std::shared_ptr<IQCW_UEdGraphPin>& DelegatePin,
                                                 const IQCW_UEdGraphNode& Node)
{
    const FPinList Linked = LinkedPinsOf(*DelegatePin);
    if (Linked.IsEmpty())
    {
        return;
    }
    const std::shared_ptr<IQCW_UEdGraphNode> LinkedNode = Linked[0]->GetOwningNode();
    if (const auto EventNode = std::dynamic_pointer_cast<IQCW_UK2Node_Event>(LinkedNode))
    {
        const std::shared_ptr<IQCW_UFunction> EventSignatureFunction = EventNode->FindEventSignatureFunction();
        if (!EventSignatureFunction)
        {
            return;
        }
        QRFY_FString FuncName(EventSignatureFunction->GetName());
        if (!FuncName.EndsWith(DeprecatedSuffix, ESearchCase::IgnoreCase))
        {
            return;
        }
        // The native function is the event's name without its last suffix: a handler the user named
        // "X_Deprecated" overrides "X_Deprecated_Deprecated" and is bound as "X_Deprecated", never as "X".
        FuncName.LeftChopInline(static_cast<int32_t>(std::wcslen(DeprecatedSuffix)));
        const std::shared_ptr<IQCW_UFunction> NativeFunction =
            QuorifiedClass ? QuorifiedClass->FindFunctionByName(FuncName.GetData(), FunctionSearch::IncludeSuper)
                           : nullptr;
        if (!FitsDelegate(NativeFunction, Node, EventSignatureFunction))
        {
            // A function the delegate cannot call is not bound: the pin stays with the event, as the Blueprint had it.
            return;
        }

        const std::shared_ptr<IQCW_UEdGraph> EventGraph = EventNode->GetGraph();
        const std::shared_ptr<IQCW_GraphNodeCreator> CreateDelegateNodeCreator =
            EventGraph ? Context->Engine->CreateAddDelegateNode(EventGraph) : nullptr;
        const std::shared_ptr<IQCW_UEdGraphNode> MadeNode =
            CreateDelegateNodeCreator ? CreateDelegateNodeCreator->CreateNode(false) : nullptr;
        const auto CreateDelegateNode = std::dynamic_pointer_cast<IQCW_UK2Node_CreateDelegate>(MadeNode);
        if (!CreateDelegateNode)
        {
            ReportAndThrow<BlueprintPostProcessorException>(
                L"Unable to create a create-delegate node for %s in graph, %s", EventNode->GetName().c_str(),
                EventGraph ? EventGraph->GetName().c_str() : L"(none)");
        }
        const std::shared_ptr<IQCW_UEdGraphNode> CreateDelegateGraphNode = CreateDelegateNode;
        CreateDelegateGraphNode->SetNodePosX(Node.GetNodePosX());
        CreateDelegateGraphNode->SetNodePosY(Node.GetNodePosY() + Node.GetNodeHeight() + CreateDelegateGapY);
        CreateDelegateNodeCreator->Finalize();

        const std::shared_ptr<IQCW_UEdGraphPin> OutPin = CreateDelegateNode->GetDelegateOutPin();
        if (!OutPin)
        {
            ReportAndThrow<BlueprintPostProcessorException>(L"Create-delegate node, %s has no delegate output",
                                                            CreateDelegateGraphNode->GetName().c_str());
        }
        const std::shared_ptr<IQCW_UEdGraphSchema_K2> Schema = DelegatePin->GetSchema();
        if (!Schema || !Schema->TryCreateConnection(DelegatePin, OutPin))
        {
            DelegatePin->MakeLinkTo(OutPin);
            DelegatePin->GetOwningNode()->PinConnectionListChanged(DelegatePin);
            OutPin->GetOwningNode()->PinConnectionListChanged(OutPin);
        }
        CreateDelegateNode->SetFunction(FuncName.GetData());
        CreateDelegateNode->HandleAnyChange(true);
        CreateDelegateGraphNode->ReconstructNode();
    }
    else if (const auto CreateDelegate = std::dynamic_pointer_cast<IQCW_UK2Node_CreateDelegate>(LinkedNode))
    {
        if (const FunctionConversionContext* Function =
                PostProcessDetail::FindFunctionContext(*BlueprintContext, CreateDelegate->GetFunctionName()))
        {
            CreateDelegate->SetFunction(Function->TypeName.GetData());
            CreateDelegate->HandleAnyChange(true);
            CreateDelegate->ReconstructNode();
        }
    }
}

void BlueprintPostProcessor::UpdateExternalAddDelegateNodes()
{
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        // Every node that takes a delegate: bindings, unbindings, calls, function results, macro instances. The
        // create-delegate nodes made on the way take none.
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
        Graph->GetNodes(Nodes);
        for (const std::shared_ptr<IQCW_UEdGraphNode>& Node : Nodes)
        {
            QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
            Node->GetAllPins(Pins);
            for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
            {
                if (Pin->GetDirection() == PinDirection::Input && Pin->GetPinType()->GetPinCategory() == DelegatePinCategory)
                {
                    RepointDelegateInput(Pin, *Node);
                }
            }
        }
    }
}
} // namespace Quorify
