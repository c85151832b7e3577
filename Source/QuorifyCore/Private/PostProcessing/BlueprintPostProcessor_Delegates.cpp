// Delegate bindings of a re-parented Blueprint. Nodes that bind to one of the Blueprint's own multicast delegates,
// now declared natively, are taken out with the execution flow closed around them. A delegate pin that ends at an
// event overriding a "_Deprecated" function gets a create-delegate node bound to the native function of the same
// name; one that ends at a create-delegate node has that node bound to the function's C++ name.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/PinLinkTracker.h"

namespace Quorify
{
namespace
{
constexpr const wchar_t* DeprecatedSuffix = L"_Deprecated";
constexpr const wchar_t* DelegateSignatureSuffix = L"__DelegateSignature";
constexpr const wchar_t* DelegatePinCategory = L"delegate";
constexpr int32_t InputDirection = 0;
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
} // namespace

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
            // A node without a delegate pin binds nothing.
            if (!HasConnections(Node->GetDelegatePin()))
            {
                continue;
            }
            const std::shared_ptr<IQCW_FMemberReference> Reference = Node->GetDelegateReference();
            const std::shared_ptr<IQCW_UClass> DelegateOwner = Reference ? Reference->GetMemberParentClass() : nullptr;
            if (!(DelegateOwner == Blueprint->GetGeneratedClass()))
            {
                continue;
            }
            const std::shared_ptr<IQCW_UFunction> DelegateSignature = Node->GetDelegateSignature();
            if (!DelegateSignature)
            {
                continue;
            }
            QRFY_FString DelegateName(DelegateSignature->GetName());
            DelegateName.RemoveFromEnd(DelegateSignatureSuffix);
            const bool bNativeDelegate =
                BlueprintContext->Variables.ContainsByPredicate([&](const FieldConversionContext& Variable) {
                    return Variable.IsMulticastDelegate && Variable.CppType.RightChop(1) == DelegateName;
                });
            if (!bNativeDelegate)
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

void BlueprintPostProcessor::UpdateExternalAddDelegateNodes()
{
    const std::shared_ptr<IQCW_OstrelEngine> HostEngine = Context->Engine;
    const auto ProcessDelegatePinLinkedToEvent = [HostEngine, this](std::shared_ptr<IQCW_UEdGraphPin> DelegatePin,
                                                                    std::shared_ptr<IQCW_UEdGraphNode> Node) {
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
            FuncName.ReplaceInline(DeprecatedSuffix, L"", ESearchCase::IgnoreCase);

            const std::shared_ptr<IQCW_GraphNodeCreator> CreateDelegateNodeCreator =
                HostEngine->CreateAddDelegateNode(EventNode->GetGraph());
            const auto CreateDelegateNode =
                std::dynamic_pointer_cast<IQCW_UK2Node_CreateDelegate>(CreateDelegateNodeCreator->CreateNode(false));
            const std::shared_ptr<IQCW_UEdGraphNode> CreateDelegateGraphNode = CreateDelegateNode;
            CreateDelegateGraphNode->SetNodePosX(Node->GetNodePosX());
            CreateDelegateGraphNode->SetNodePosY(Node->GetNodePosY() + Node->GetNodeHeight() + CreateDelegateGapY);
            CreateDelegateNodeCreator->Finalize();

            const std::shared_ptr<IQCW_UEdGraphPin> OutPin = CreateDelegateNode->GetDelegateOutPin();
            if (!DelegatePin->GetSchema()->TryCreateConnection(DelegatePin, OutPin))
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
    };

    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddDelegate>> AddDelegateNodes;
        Graph->GetAddDelegateNodes(AddDelegateNodes);
        for (const std::shared_ptr<IQCW_UK2Node_AddDelegate>& Node : AddDelegateNodes)
        {
            const std::shared_ptr<IQCW_UEdGraphPin> DelegatePin = Node->GetDelegatePin();
            if (HasConnections(DelegatePin))
            {
                ProcessDelegatePinLinkedToEvent(DelegatePin, Node);
            }
        }

        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CallFunction>> CallNodes;
        Graph->GetCallFunctionNodes(CallNodes);
        for (const std::shared_ptr<IQCW_UK2Node_CallFunction>& Node : CallNodes)
        {
            QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
            Node->GetAllPins(Pins);
            for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
            {
                if (Pin->GetDirection() == InputDirection && Pin->GetPinType()->GetPinCategory() == DelegatePinCategory)
                {
                    ProcessDelegatePinLinkedToEvent(Pin, Node);
                }
            }
        }
    }
}
} // namespace Quorify
