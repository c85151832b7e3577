// The re-parenting entry: what must survive the change of parent is recorded, the Blueprint is prepared and moved
// onto its native class, and the recorded pins are put back on the rebuilt graphs.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/BlueprintUtilities.h"
#include "Utilities/FListFilterArgs.h"
#include "Utilities/PinConnectionInfo.h"
#include "Utilities/PinLinkTracker.h"
#include "ValuePass/UObjectUtilities.h"

#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// The pin of a multicast-delegate node that carries the class the delegate belongs to.
constexpr int32_t DelegateClassPinIndex = 2;
} // namespace

using namespace PostProcessDetail;

void BlueprintPostProcessor::ProcessReparenting()
{
    if (!FindQuorifiedClass())
    {
        ReportAndThrow<BlueprintPostProcessorException>(
            L"Failed to find quorified UClass for %s: after compiling, the editor knows no native class %s for "
            L"%s. Make sure the project compiles and the editor loads the module's new classes (restart the "
            L"editor when live coding did not add them), then run Quorify again.",
            *BlueprintContext->TypeName, *BlueprintContext->TypeName, Blueprint->GetName().c_str());
    }
    Context->Plan.ConvertedOf(*Blueprint).bReparentingBegun = true;
    if (IsAnimBlueprint())
    {
        CallPreReparent();
    }
    else
    {
        CreatePostProcessWorld();
    }
    FixUpDelegateReferences();

    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    std::vector<PinConnectionInfo> NodePins;
    BlueprintUtilities::ForEachNode(Graphs, [&NodePins](const std::shared_ptr<IQCW_UEdGraphNode>& Node) {
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
        Node->GetAllPins(Pins);
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
        {
            NodePins.emplace_back(*Pin, true);
        }
    });

    RemoveImplementedInterfaces(Graphs);

    if (!BlueprintContext->IsRequorify)
    {
        BlueprintUtilities::ReparentBlueprint(*Blueprint, *QuorifiedClass);
        RemoveVariablesTheNativeClassTakes();
        const std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript =
            Blueprint->GetSimpleConstructionScript();
        if (BlueprintUtilities::IsScriptObject(ConstructionScript) && !ConstructionScript->GetRootNodes().empty())
        {
            ConstructionScript->RemoveNode(ConstructionScript->GetRootNodes()[0]);
            Engine().MarkBlueprintModified(Blueprint);
        }
    }

    // Each descendant's default object and nodes are refreshed once the last re-parenting above it is done: those below
    // a descendant whose own re-parenting is still to come are refreshed by that one's step (an animation Blueprint's
    // step refreshes none).
    const std::vector<std::shared_ptr<IQCW_UBlueprint>> Refreshed =
        IsAnimBlueprint() ? std::vector<std::shared_ptr<IQCW_UBlueprint>>()
                          : Context->Plan.DescendantsOf(Family(), [this](const IQCW_UBlueprint& Descendant) {
                                return ReparentingToCome(Descendant);
                            });
    for (const std::shared_ptr<IQCW_UBlueprint>& Child : Refreshed)
    {
        UpdateFromSuperDefaultObject(AuthoritativeClassOf(*Child));
        Engine().RefreshBlueprintNodes(Child);
    }

    // A pin the rebuilt node shows under its recorded name takes its record again, with the links to pins shown under
    // theirs. One the node shows no more by that name (a parameter of a function that a converted ancestor's native
    // version renamed, now that the chain leads there) is left to the run's records, which follow the renames and are
    // restored at the end of the run: a near name could be another parameter's.
    const auto ShownAs = [](const std::shared_ptr<IQCW_UEdGraphNode>& Node, const QRFY_FString& Name, int32_t Direction) {
        const std::shared_ptr<IQCW_UEdGraphPin> Pin = Node ? Node->FindPin(Name.GetData(), Direction) : nullptr;
        return Pin && !Pin->IsOrphanedPin();
    };
    for (PinConnectionInfo Record : NodePins)
    {
        if (!Record.OwningNode || !Engine().IsValid(Record.OwningNode))
        {
            continue;
        }
        const std::shared_ptr<IQCW_UEdGraph> Graph = Record.OwningNode->GetGraph();
        if (Graph && Graph->ContainsNode(Record.OwningNode))
        {
            QRFY_TArray<LinkedToPinInfo> Links;
            for (const LinkedToPinInfo& Link : Record.LinkedTo)
            {
                if (ShownAs(Link.OwningNode, Link.PinName, Link.Direction))
                {
                    Links.Add(Link);
                }
            }
            Record.LinkedTo = std::move(Links);
            const std::shared_ptr<IQCW_UEdGraphPin> LivePin =
                ShownAs(Record.OwningNode, Record.PinName, Record.Direction) ? Record.FindPin() : nullptr;
            if (LivePin)
            {
                BlueprintGraphUtilities::ChangeNodeTypeReferences(Record, *LivePin, true);
            }
        }
        else
        {
            Tracker->NotifyNodeDestroyed(*Blueprint, *Record.OwningNode);
        }
    }
}

void BlueprintPostProcessor::RemoveVariablesTheNativeClassTakes()
{
    for (const std::shared_ptr<IQCW_FBPVariableDescription>& Variable : Blueprint->GetNewVariables())
    {
        FPropertyRecord Probe;
        Probe.PropertyName = Variable->GetVarName();
        if (UObjectUtilities::FindPropertyToApply(QuorifiedClass, Probe, BlueprintContext))
        {
            Engine().RemoveMemberVariable(Blueprint, Variable->GetVarName());
        }
    }
}

void BlueprintPostProcessor::FixUpDelegateReferences()
{
    const auto FixDelegateReference = [this](const std::shared_ptr<IQCW_UEdGraph>& Graph) {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_BaseMCDelegate>> Nodes;
        Graph->GetMCDelegateNodes(Nodes);
        for (const std::shared_ptr<IQCW_UK2Node_BaseMCDelegate>& Node : Nodes)
        {
            // Only the Blueprint's own delegates move, and only to the native class that declares them now: a
            // delegate of another class (a placed actor's, a component's) stays with the class that declares it.
            const FieldConversionContext* Delegate = Node ? NativeOwnDelegateOf(*Node) : nullptr;
            QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
            if (Delegate != nullptr)
            {
                Node->GetAllPins(Pins);
            }
            // A node without the pin that carries the class is left as it is.
            if (Delegate == nullptr || Pins.Num() <= DelegateClassPinIndex)
            {
                continue;
            }
            Node->GetDelegateReference()->SetExternalMember(Delegate->QuorifiedName.GetData(), QuorifiedClass);
            const std::shared_ptr<IQCW_UEdGraphPin>& TargetPin = Pins[DelegateClassPinIndex];
            if (const std::shared_ptr<IQCW_FEdGraphPinType> TargetType = TargetPin->GetPinType())
            {
                TargetType->SetPinSubCategoryObject(QuorifiedClass);
            }
            QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Linked;
            TargetPin->GetLinkedTo(Linked);
            for (const std::shared_ptr<IQCW_UEdGraphPin>& Other : Linked)
            {
                Other->BreakAllLinks(false);
            }
            Node->ReconstructNode();
        }
    };
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        if (Graph)
        {
            FixDelegateReference(Graph);
        }
    }
}
} // namespace Quorify
