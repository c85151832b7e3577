#pragma once

// The run's memory of how the pins of every Blueprint involved were linked before anything changed: recorded at the
// start of a run, kept current while passes destroy or replace nodes and rename pins, restored at the end.

#include "Host/QCW_Handles.h"
#include "Utilities/PinLinkRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Quorify
{
class ConvertedAssetPlan;
class IQCW_UBlueprint;
class IQCW_UEdGraphNode;
class IQCW_UEdGraphPin;

class PinLinkTracker
{
public:
    // Plan (when given) tells the native class of a converted Blueprint interface that a restored default names; it
    // must outlive the tracker.
    explicit PinLinkTracker(ConvertedAssetPlan* InPlan = nullptr) : Plan(InPlan) {}
    PinLinkTracker(const PinLinkTracker&) = delete;
    PinLinkTracker& operator=(const PinLinkTracker&) = delete;

    // Records every pin of every node of the Blueprint; a Blueprint that is recorded already is left as it is. The
    // run's walk (FamilyWalk) records each Blueprint it reaches: the converted ones, their child and referencing
    // Blueprints, and those that use a converted struct.
    void RecordBlueprint(const IQCW_UBlueprint& Blueprint);
    // Forgets the node's records and every link to it.
    void NotifyNodeDestroyed(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& Node);
    // Points every record and link end of the old node at the new node.
    void NotifyNodeReplaced(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& OldNode,
                            IQCW_UEdGraphNode& NewNode);
    // Forgets the links of the node's pin of that name, from its record and from those of the pins at their far ends:
    // a pass that takes them away on purpose does not get them back.
    void NotifyPinLinksBroken(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& Node,
                              const QRFY_FString& PinName);
    // Renames the node's recorded pin and the link ends that point at it.
    void NotifyPinNameChanged(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& Node,
                              const QRFY_FString& OldName, const QRFY_FString& NewName);
    // The pin's default text changed: its record (by node, name and direction) keeps the new text, so that restoring
    // the links writes that.
    void NotifyPinDefaultChanged(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& Node,
                                 const IQCW_UEdGraphPin& Pin);

    // Recombines every recorded split pin that can be found (before post-processing).
    void RecombineAllSplitPins();
    // Splits the recorded split pins again and re-creates every recorded link and default (at the end of a run).
    void RestoreAllPinLinks();

    // One container per recorded Blueprint, appended in recording order.
    QRFY_TArray<BPConnectionContainer> Blueprints;

private:
    // Recorded pin names of one node, each mapped to the name of the live pin it stands for now.
    using FPinRenames = std::map<std::wstring, std::wstring>;

    BPConnectionContainer* FindContainer(const IQCW_UBlueprint& Blueprint);
    // Where the Blueprint's container stands in Blueprints, or -1: from an index of the containers in the host's
    // order, which takes in containers added since it last looked and is made anew when the list changed otherwise.
    int64_t FindContainerIndex(const IQCW_UBlueprint& Blueprint);
    void RecombineSplitPin(const NodeConnectionContainer::SplitPinInfo& SplitPin);
    void RestoreAllSplitPins();
    // Splits the node's recorded split pins again, at every level, and names their records, the records of their
    // sub-pins and the link ends that point at those after the live pins.
    static void ReSplitNodePins(BPConnectionContainer& Blueprint, NodeConnectionContainer& Node);
    // Splits the recorded pin and its recorded split sub-pins again; adds to Renames each recorded sub-pin name
    // whose live pin is named otherwise now (by its struct's native member names).
    static void ReSplitPin(NodeConnectionContainer::SplitPinInfo& SplitPin, FPinRenames& Renames);
    // Renames the node's records, and the link ends in the Blueprint's records that point at the node, by Renames.
    static void RenameRecordedPins(BPConnectionContainer& Blueprint, const IQCW_UEdGraphNode& Node,
                                   const FPinRenames& Renames);
    void RestorePinLinks(PinConnectionInfo& Record);

    ConvertedAssetPlan* Plan = nullptr;
    std::map<std::shared_ptr<const IQCW_UBlueprint>, int64_t> ContainerPositions;
    int64_t IndexedContainers = 0;
};
} // namespace Quorify
