// Constructing and comparing the records of a node's or a Blueprint's pin links, split pins included.

#include "Utilities/PinLinkRecords.h"

#include "Host/QCW_All.h"

namespace Quorify
{
NodeConnectionContainer::SplitPinInfo::SplitPinInfo(const IQCW_UEdGraphPin& SplitPin)
    : PinInfo(SplitPin, true), Pin(SplitPin.AsShared()), Struct(SplitPin.GetPinType()->GetPinSubCategoryObject())
{
    // Only sub-pins that are split in turn get a nested entry, built by this same constructor, so
    // the nesting is as deep as the splits go.
    for (const std::shared_ptr<IQCW_UEdGraphPin>& SubPin : SplitPin.GetSubPins())
    {
        if (!SubPin->GetSubPins().empty())
        {
            SubSplitPins.Add(SplitPinInfo(*SubPin));
        }
    }
}

NodeConnectionContainer::NodeConnectionContainer(const IQCW_UEdGraphNode& InNode) : Node(InNode.AsSharedConst())
{
}

bool NodeConnectionContainer::operator==(const NodeConnectionContainer& Other) const
{
    // Compares the nodes through Equals, not by handle address; NotifyNodeDestroyed's Remove finds
    // a node's container by this.
    return Node->Equals(std::shared_ptr<const IQCW_UObject>(Other.Node));
}

BPConnectionContainer::BPConnectionContainer(const IQCW_UBlueprint& InBlueprint)
    : Blueprint(InBlueprint.AsShared<const IQCW_UBlueprint>())
{
}
} // namespace Quorify
