// The end of a Blueprint's reference update: recorded pin types retargeted, the Blueprint compiled, orphaned pins
// handed to their live successors, every recorded link made again, the queued nodes rebuilt (and, where the end of
// the run must see them again, queued for it) and a second compile.

#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"
#include "ReferenceUpdating/BlueprintReferenceUpdate.h"
#include "ReferenceUpdating/PinTypeRetargeting.h"
#include "ReferenceUpdating/ReferenceUpdater.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintGraphUtilities.h"

namespace Quorify
{
void BlueprintReferenceUpdate::Finish()
{
    for (PinConnectionInfo& Record : PinConnectionInfos)
    {
        if (Record.PinType)
        {
            UpdatePinType(*Record.PinType, ReferencedType, ReplacementType);
        }
        for (LinkedToPinInfo& Link : Record.LinkedTo)
        {
            if (Link.PinType)
            {
                UpdatePinType(*Link.PinType, ReferencedType, ReplacementType);
            }
        }
    }
    Engine->CompileBlueprint(BP, CompileOptions::SkipGarbageCollection);

    for (const std::shared_ptr<IQCW_UEdGraphNode>& RefreshedNode : NodesToRefresh)
    {
        if (Engine->IsValid(RefreshedNode))
        {
            TakeOverOrphanedPins(*RefreshedNode);
        }
    }

    for (const PinConnectionInfo& Record : PinConnectionInfos)
    {
        if (const std::shared_ptr<IQCW_UEdGraphPin> LivePin = Record.FindPin())
        {
            BlueprintGraphUtilities::ChangeNodeTypeReferences(Record, *LivePin, true);
        }
    }

    const std::shared_ptr<IQCW_OstrelEngine> DeferredEngine = Engine;
    for (const std::shared_ptr<IQCW_UK2Node_MacroInstance>& MacroNode : MacroNodesToReconnect)
    {
        ReferenceUpdater::RetargetNodeKeepingLinks(*MacroNode, ReferencedType, ReplacementType, true, nullptr);
        const std::shared_ptr<IQCW_UEdGraphNode> DeferredNode = MacroNode;
        Context.DeferAction([DeferredNode, DeferredEngine] {
            if (DeferredEngine->IsValid(DeferredNode))
            {
                ReferenceUpdater::ReconstructNodeKeepingLinks(*DeferredNode);
            }
        });
    }

    for (const std::shared_ptr<IQCW_UEdGraphNode>& RefreshedNode : NodesToRefresh)
    {
        if (Engine->IsValid(RefreshedNode))
        {
            RefreshedNode->ReconstructNode();
            RefreshedNode->PostReconstructNode();
        }
    }

    for (const std::shared_ptr<IQCW_UK2Node_CallFunction>& CallFunctionNode : CallFunctionNodesToReconnect)
    {
        ReferenceUpdater::RetargetNodeKeepingLinks(*CallFunctionNode, ReferencedType, ReplacementType, false, nullptr);
        CallFunctionNode->PostReconstructNode();
        if (bStructNodeDeferred)
        {
            DeferRebuildAndCompile(CallFunctionNode);
        }
    }
    Engine->CompileBlueprint(BP, CompileOptions::SkipGarbageCollection);
}

// An orphaned pin whose live successor carries its friendly name hands it what it held and leaves the node.
void BlueprintReferenceUpdate::TakeOverOrphanedPins(IQCW_UEdGraphNode& RefreshedNode) const
{
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> PinsToRemove;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    RefreshedNode.GetAllPins(Pins);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        if (!Pin || !Pin->IsOrphanedPin())
        {
            continue;
        }
        // An empty friendly name names no pin in particular.
        const std::wstring FriendlyName = Pin->GetPinFriendlyName();
        if (FriendlyName.empty())
        {
            continue;
        }
        const std::shared_ptr<IQCW_UEdGraphPin> NonOrphanedPin =
            RefreshedNode.FindPinByPredicate([&](const std::shared_ptr<IQCW_UEdGraphPin>& Candidate) {
                return Candidate && !Candidate->IsOrphanedPin() && Candidate->GetPinFriendlyName() == FriendlyName;
            });
        if (NonOrphanedPin)
        {
            NonOrphanedPin->TakeOverFromPin(Pin);
            PinsToRemove.Add(Pin);
        }
    }
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : PinsToRemove)
    {
        RefreshedNode.RemovePin(Pin);
    }
}

} // namespace Quorify
