// Rebuilding a node for what it now refers to while keeping its links: the pins are recorded, detached, rebuilt by
// the host and linked again as the records say.

#include "Host/QCW_All.h"
#include "ReferenceUpdating/ReferenceUpdater.h"
#include "Utilities/PinConnectionInfo.h"
#include "Utilities/BlueprintGraphUtilities.h"

namespace Quorify
{
namespace
{
// Execution pins and the target pin are left to the host's rebuild.
bool IsLeftToTheHost(const IQCW_UEdGraphPin& Pin)
{
    // True for exec-category pins and for the pin named self; both callers skip such pins, so they
    // are neither recorded nor relinked.
    return Pin.GetPinType()->GetPinCategory() == L"exec" || Pin.GetPinName() == L"self";
}

void DetachPins(const QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>& PinsToBreak)
{
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : PinsToBreak)
    {
        // Only clears each listed pin's save-if-orphaned flag, before the host rebuilds the node.
        Pin->SetSavePinIfOrphaned(false);
    }
}

void RelinkRecords(const QRFY_TArray<PinConnectionInfo>& Records)
{
    for (const PinConnectionInfo& Record : Records)
    {
        // Each record looks up its pin on the rebuilt node; a record whose pin is not found is
        // skipped and its links are not restored.
        if (const std::shared_ptr<IQCW_UEdGraphPin> LivePin = Record.FindPin())
        {
            BlueprintGraphUtilities::ChangeNodeTypeReferences(Record, *LivePin, true);
        }
    }
}
} // namespace

// Order matters: pins are recorded and flagged, EditNode may adjust the node and the records, the
// host rebuilds the node, then input records are relinked before output records.
void ReferenceUpdater::RetargetNodeKeepingLinks(IQCW_UEdGraphNode& Node, const IQCW_UField& ReferencedType,
                                                IQCW_UField& ReplacementType, bool bOnlyTypedPins, FEditNode EditNode)
{
    const std::shared_ptr<const IQCW_UField> Referenced = ReferencedType.AsSharedConst();
    const std::shared_ptr<IQCW_UField> Replacement = ReplacementType.AsShared();
    const std::shared_ptr<IQCW_UEdGraphNode> NodeHandle = Node.AsShared();
    // Break-struct (member get) and make-struct (member set) nodes are told apart here so that
    // their struct pin's record can be renamed below.
    const bool bBreakStruct = static_cast<bool>(std::dynamic_pointer_cast<IQCW_UK2Node_StructMemberGet>(NodeHandle));
    const bool bMakeStruct = static_cast<bool>(std::dynamic_pointer_cast<IQCW_UK2Node_StructMemberSet>(NodeHandle));

    QRFY_TArray<PinConnectionInfo> InputRecords;
    QRFY_TArray<PinConnectionInfo> OutputRecords;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> PinsToBreak;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Node.GetAllPins(Pins);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        if (!Pin || IsLeftToTheHost(*Pin))
        {
            continue;
        }
        // With bOnlyTypedPins, only pins whose sub-category object is exactly one of the two types
        // are recorded; shared pointers compare by address.
        if (bOnlyTypedPins)
        {
            const std::shared_ptr<IQCW_UObject> Carried = Pin->GetPinType()->GetPinSubCategoryObject();
            if (!(Carried == Referenced) && !(Carried == Replacement))
            {
                continue;
            }
        }
        const bool bInput = Pin->GetDirection() == PinDirection::Input;
        QRFY_TArray<PinConnectionInfo>& Records = bInput ? InputRecords : OutputRecords;
        const int32_t Index = Records.AddUnique(PinConnectionInfo(*Pin, true));
        // The rebuilt struct pin of a struct node is named after the replacement struct.
        if ((bInput ? bBreakStruct : bMakeStruct) && Pin->GetPinName() == ReferencedType.GetName())
        {
            // For example, with referenced type FOld and replacement FNew, an input pin named FOld
            // on a break-struct node gets a record named FNew, so FindPin can match the rebuilt
            // pin.
            Records[Index].PinName = ReplacementType.GetName();
        }
        PinsToBreak.Add(Pin);
    }
    DetachPins(PinsToBreak);
    // EditNode is optional; it runs after flagging and before the rebuild, and it may change the
    // node and both record lists.
    if (EditNode)
    {
        EditNode(Node, InputRecords, OutputRecords);
    }
    Node.ReconstructNode();
    RelinkRecords(InputRecords);
    RelinkRecords(OutputRecords);
}

// Same record, flag, rebuild and relink sequence as RetargetNodeKeepingLinks, with one list for
// both directions and no type filter, renaming or edit step.
void ReferenceUpdater::ReconstructNodeKeepingLinks(IQCW_UEdGraphNode& Node)
{
    QRFY_TArray<PinConnectionInfo> Records;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> PinsToBreak;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Node.GetAllPins(Pins);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        if (Pin && !IsLeftToTheHost(*Pin))
        {
            Records.AddUnique(PinConnectionInfo(*Pin, true));
            PinsToBreak.Add(Pin);
        }
    }
    DetachPins(PinsToBreak);
    Node.ReconstructNode();
    RelinkRecords(Records);
}

// Climbs the outer chain from the node's graph and stops at the last object before a Blueprint or
// a null outer; null when the node has no graph or that object is not a graph.
std::shared_ptr<IQCW_UEdGraph> ReferenceUpdater::GetTopLevelGraph(IQCW_UEdGraphNode& Node)
{
    std::shared_ptr<IQCW_UObject> Current = Node.GetGraph();
    if (!Current)
    {
        return nullptr;
    }
    for (std::shared_ptr<IQCW_UObject> Outer = Current->GetOuter(); Outer && !IsA<IQCW_UBlueprint>(Outer.get());
         Outer = Current->GetOuter())
    {
        Current = Outer;
    }
    return std::dynamic_pointer_cast<IQCW_UEdGraph>(Current);
}
} // namespace Quorify
