// Events of a re-parented Blueprint: a custom event, or an event bound to a component's delegate, whose
// "_Deprecated" function the native class declares is replaced by an event node overriding that function. A custom
// event the conversion left to the Blueprint, named like an event the native class gets through an interface (an
// interface event with no native body, which lost its interface when the interface was taken off the Blueprint),
// is replaced by an event node implementing that interface function again. The new node stands where the old one
// stood (moved a little aside), looks the same and has its links; the old nodes are destroyed once every graph was
// walked, and the pin-link tracker follows both.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/MemberClashRenames.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Utilities/PinLinkTracker.h"

#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Where a replacement lands relative to the node it replaces.
constexpr int32_t ReplacementOffsetX = -100;
constexpr int32_t ReplacementOffsetY = 20;

using FNodeList = QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>>;

// The interface declaring the Blueprint event Name that Class gets through an interface it implements (itself or
// through a super class), or empty.
std::shared_ptr<IQCW_UClass> InterfaceDeclaringEvent(const IQCW_UClass& Class, const QRFY_FString& Name)
{
    const std::shared_ptr<IQCW_UFunction> Function =
        Class.FindFunctionByName(Name.GetData(), FunctionSearch::IncludeSuper);
    if (!Function || !Function->HasAnyFunctionFlags(EFunctionFlags{FunctionFlags::BlueprintEvent}))
    {
        return nullptr;
    }
    std::shared_ptr<IQCW_UClass> Owner = std::dynamic_pointer_cast<IQCW_UClass>(Function->GetOuter());
    return Owner && Owner->HasAnyClassFlags(ClassFlags::Interface) ? Owner : nullptr;
}

void DestroyReplacedNodes(const FNodeList& NodesToNuke, const IQCW_UBlueprint& Blueprint, PinLinkTracker& Tracker)
{
    for (const std::shared_ptr<IQCW_UEdGraphNode>& Node : NodesToNuke)
    {
        Node->DestroyNode();
        Tracker.NotifyNodeDestroyed(Blueprint, *Node);
    }
}
} // namespace

void BlueprintPostProcessor::ReplaceCustomEventNodes()
{
    FNodeList NodesToNuke;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CustomEvent>> CustomEvents;
        Graph->GetCustomEventNodes(CustomEvents);
        for (const std::shared_ptr<IQCW_UK2Node_CustomEvent>& Node : CustomEvents)
        {
            QRFY_FString NodeFuncName(Node->GetCustomFunctionName());
            const FunctionConversionContext* Context =
                PostProcessDetail::FindFunctionContext(*BlueprintContext, NodeFuncName.GetData());
            if (Context != nullptr)
            {
                NodeFuncName = Context->NativeName();
            }
            QRFY_FString FuncName = NodeFuncName + DeprecatedSuffix;
            std::shared_ptr<IQCW_UClass> MemberParent = QuorifiedClass;
            if (!QuorifiedClass->FindFunctionByName(FuncName.GetData(), FunctionSearch::ExcludeSuper))
            {
                // An interface event no C++ took over stays the Blueprint's, as the interface's event again.
                MemberParent = Context == nullptr ? InterfaceDeclaringEvent(*QuorifiedClass, NodeFuncName) : nullptr;
                if (!MemberParent)
                {
                    continue;
                }
                FuncName = NodeFuncName;
            }
            NodesToNuke.Add(Node);
            // A binding of the event comes to the native function through a create-delegate node: the links of its
            // delegate output are not brought back, while every other link passes to the node that replaces it.
            const std::shared_ptr<IQCW_UEdGraphPin> DelegatePin = Node->FindPinChecked(L"OutputDelegate", PinDirection::Any);
            if (DelegatePin && DelegatePin->HasAnyConnections())
            {
                Tracker->NotifyPinLinksBroken(*Blueprint, *Node, QRFY_FString(DelegatePin->GetPinName()));
            }
            ReplaceEventNode(*Node, FuncName, MemberParent, true, Context);
        }
    }
    DestroyReplacedNodes(NodesToNuke, *Blueprint, *Tracker);
}

void BlueprintPostProcessor::ReplaceComponentBoundEventNodes()
{
    FNodeList NodesToNuke;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_ComponentBoundEvent>> BoundEvents;
        Graph->GetComponentBoundEventNodes(BoundEvents);
        for (const std::shared_ptr<IQCW_UK2Node_ComponentBoundEvent>& Node : BoundEvents)
        {
            const std::wstring ComponentName = Node->GetComponentPropertyName();
            const ComponentConversionContext* Component = BlueprintContext->Components.FindByPredicate(
                [&](const ComponentConversionContext& Each) { return Each.OriginalName == ComponentName; });
            if (Component == nullptr)
            {
                continue;
            }
            // The function the native class binds is the one the bound event's context names (a clash may have
            // renamed it), else the one the component's and the delegate's names make.
            QRFY_FString BoundName =
                QRFY_FString::Printf(L"%s_%s", *Component->VariableName, Node->GetDelegatePropertyName().c_str());
            const std::shared_ptr<IQCW_UK2Node_Event> Event = Node->GetComponentNode();
            const FunctionConversionContext* Context =
                Event ? PostProcessDetail::FindFunctionContext(*BlueprintContext, Event->GetFunctionName()) : nullptr;
            if (Context != nullptr)
            {
                BoundName = Context->NativeName();
            }
            const QRFY_FString BoundFunctionName = BoundName + DeprecatedSuffix;
            if (!QuorifiedClass->FindFunctionByName(BoundFunctionName.GetData(), FunctionSearch::ExcludeSuper))
            {
                continue;
            }
            NodesToNuke.Add(Node->AsShared<IQCW_UEdGraphNode>());
            ReplaceEventNode(*Node, BoundFunctionName, QuorifiedClass, true, Context);
        }
    }
    DestroyReplacedNodes(NodesToNuke, *Blueprint, *Tracker);
}

void BlueprintPostProcessor::ReplaceEventNode(IQCW_UK2Node& Node, const QRFY_FString& FunctionName,
                                              const std::shared_ptr<IQCW_UClass>& MemberParent, bool NotifyTracker,
                                              const FunctionConversionContext* Context)
{
    const std::shared_ptr<IQCW_UEdGraphNode> NodeGraphNode = Node.AsShared<IQCW_UEdGraphNode>();
    const std::shared_ptr<IQCW_UEdGraph> Graph = Node.GetGraph();
    const std::shared_ptr<IQCW_GraphNodeCreator> EventNodeCreator =
        Graph ? Engine().CreateReplacementNode(Graph) : nullptr;
    const auto EventNode = EventNodeCreator
                               ? std::dynamic_pointer_cast<IQCW_UK2Node_Event>(EventNodeCreator->CreateNode(false))
                               : nullptr;
    const std::shared_ptr<IQCW_FMemberReference> EventReference = EventNode ? EventNode->GetEventReference() : nullptr;
    if (!EventReference)
    {
        ReportAndThrow<BlueprintPostProcessorException>(L"Unable to create an event node to replace %s in graph, %s",
                                                        Node.GetName().c_str(),
                                                        Graph ? Graph->GetName().c_str() : L"(none)");
    }
    const std::shared_ptr<IQCW_UEdGraphNode> EventNodeGraphNode = EventNode;

    EventReference->SetExternalMemberFromClass(FunctionName.GetData(), MemberParent);
    EventNode->SetOverrideFunction(true);
    EventNodeGraphNode->SetNodePosX(Node.GetNodePosX());
    EventNodeGraphNode->SetNodePosY(Node.GetNodePosY());
    EventNodeGraphNode->SetPresentationValue(Node.GetPresentationValue());
    EventNodeGraphNode->SetPresentationFlagA(Node.GetPresentationFlagA());
    EventNodeGraphNode->SetPresentationFlagB(Node.GetPresentationFlagB());
    EventNodeCreator->Finalize();

    // Pins correspond by index alone; an old pin past the new node's last pin has no counterpart.
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> PinLinks;
    Node.GetAllPins(PinLinks);
    for (int32_t Index = 0; Index < PinLinks.Num(); ++Index)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> EventNodePinLinks;
        EventNodeGraphNode->GetAllPins(EventNodePinLinks);
        if (Index >= EventNodePinLinks.Num())
        {
            break;
        }
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Linked;
        PinLinks[Index]->GetLinkedTo(Linked);
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Other : Linked)
        {
            EventNodePinLinks[Index]->MakeLinkTo(Other);
        }
    }

    EventNodeGraphNode->ReconstructNode();
    EventNodeGraphNode->SetNodePosX(EventNodeGraphNode->GetNodePosX() + ReplacementOffsetX);
    EventNodeGraphNode->SetNodePosY(EventNodeGraphNode->GetNodePosY() + ReplacementOffsetY);
    if (NotifyTracker)
    {
        Tracker->NotifyNodeReplaced(*Blueprint, *NodeGraphNode, *EventNodeGraphNode);
        // The new node gives out renamed parameters under their C++ names: the links recorded for the old names are
        // restored there, not on a near-named pin.
        for (const auto& [OldName, NewName] :
             Context ? Context->RenamedParameterPins() : std::vector<std::pair<std::wstring, std::wstring>>())
        {
            Tracker->NotifyPinNameChanged(*Blueprint, *EventNodeGraphNode, QRFY_FString(OldName), QRFY_FString(NewName));
        }
    }
}
} // namespace Quorify
