#pragma once

// Records of a node's pins, of its split struct pins, and of a Blueprint's nodes.

#include "Utilities/PinConnectionInfo.h"

#include <memory>

namespace Quorify
{
class IQCW_UBlueprint;

struct NodeConnectionContainer
{
    // A struct pin broken into sub-pins, with those of its sub-pins that are split in turn.
    struct SplitPinInfo
    {
        // Records the split pin (ignoring its type when it is looked for again) and its split sub-pins.
        explicit SplitPinInfo(const IQCW_UEdGraphPin& SplitPin);

        PinConnectionInfo PinInfo;
        QRFY_TArray<SplitPinInfo> SubSplitPins;
        std::shared_ptr<IQCW_UEdGraphPin> Pin;
        // The struct the pin was split by when it was recorded, whose members name its sub-pins; the pin type the
        // record shares with the host may name another struct by the time the pin is split again.
        std::shared_ptr<IQCW_UObject> Struct;
    };

    explicit NodeConnectionContainer(const IQCW_UEdGraphNode& InNode);

    std::shared_ptr<const IQCW_UEdGraphNode> Node;
    QRFY_TArray<PinConnectionInfo> Pins;
    QRFY_TArray<SplitPinInfo> SplitPins;

    // The same node.
    bool operator==(const NodeConnectionContainer& Other) const;
};

struct BPConnectionContainer
{
    explicit BPConnectionContainer(const IQCW_UBlueprint& InBlueprint);

    std::shared_ptr<const IQCW_UBlueprint> Blueprint;
    QRFY_TArray<NodeConnectionContainer> Nodes;
};
} // namespace Quorify
