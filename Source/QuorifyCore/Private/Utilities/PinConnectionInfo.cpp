// The record of one pin: its names, default value, type, direction and links, and finding its live pin again.

#include "Utilities/PinConnectionInfo.h"

#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Graph.h"
#include "Utilities/BlueprintGraphUtilities.h"

namespace Quorify
{
namespace
{
// Handle equality of two nodes, asked of the left one.
bool SameNode(const std::shared_ptr<IQCW_UEdGraphNode>& Left, const std::shared_ptr<IQCW_UEdGraphNode>& Right)
{
    // Compares the addresses the two handles hold, not node identity through Equals, so two empty
    // handles count as the same node.
    return Left == Right;
}

[[noreturn]] void ThrowEmptyPinName()
{
    // The message is passed as an argument to a bare "%s" format, so its text is never read as a
    // format itself.
    ReportAndThrow<BlueprintGraphUtilitiesException>(L"%s", L"Pin connection needs a non-empty name");
}
} // namespace

PinConnectionInfo::PinConnectionInfo(const IQCW_UEdGraphPin& LivePin, bool bInIgnorePinType)
    : DefaultValue(QRFY_FString()), OwningNode(LivePin.GetOwningNode()), Pin(LivePin.AsShared()),
      bIgnorePinType(bInIgnorePinType)
{
    PinName = LivePin.GetPinName();
    PinFriendlyName = LivePin.GetPinFriendlyName();
    // Only a pin with both names empty is rejected; a pin with just a friendly name is recorded
    // with an empty PinName, and FindPin looks it up by that empty name.
    if (PinName.IsEmpty() && PinFriendlyName.IsEmpty())
    {
        ThrowEmptyPinName();
    }

    // An object default takes precedence over a non-empty text default, which takes precedence
    // over the plain string default. Only the text branch sets bDefaultValueIsText, so
    // NotifyPinDefaultChanged leaves such records alone.
    if (std::shared_ptr<IQCW_UObject> DefaultObject = LivePin.GetDefaultObject())
    {
        DefaultValue = std::move(DefaultObject);
    }
    else if (const std::wstring TextValue = LivePin.GetDefaultTextValue(); !TextValue.empty())
    {
        DefaultValue = QRFY_FString(TextValue);
        bDefaultValueIsText = true;
    }
    else
    {
        // A pin with no default object and an empty text default ends here, so it records whatever
        // GetDefaultValue returns, which may be empty.
        DefaultValue = QRFY_FString(LivePin.GetDefaultValue());
    }

    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> LinkedPins;
    LivePin.GetLinkedTo(LinkedPins);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& LinkedPin : LinkedPins)
    {
        LinkedToPinInfo& Link = LinkedTo.AddDefaulted_GetRef();
        Link.PinName = LinkedPin->GetPinName();
        Link.PinDisplayName = LinkedPin->GetDisplayName();
        Link.OwningNode = LinkedPin->GetOwningNode();
        Link.PinType = LinkedPin->GetPinType();
        // Each link end takes this record's bIgnorePinType, so its FindPin tests the type just as
        // the record's own FindPin does.
        Link.bIgnorePinType = bIgnorePinType;
        Link.Direction = LinkedPin->GetDirection();
        Link.PinType->Retain();
    }

    PinType = LivePin.GetPinType();
    Direction = LivePin.GetDirection();
    PinType->Retain();
}

bool LinkedToPinInfo::operator==(const LinkedToPinInfo& Other) const
{
    // Pin types compare by handle address, so two equal types held through different handles make
    // the links unequal.
    return PinName == Other.PinName && PinDisplayName == Other.PinDisplayName && SameNode(OwningNode, Other.OwningNode) &&
           PinType.get() == Other.PinType.get() && bIgnorePinType == Other.bIgnorePinType &&
           Direction == Other.Direction;
}

bool PinConnectionInfo::operator==(const PinConnectionInfo& Other) const
{
    // Links compare position by position, so the same links listed in another order make two
    // records unequal.
    if (!(PinName == Other.PinName) || !(PinFriendlyName == Other.PinFriendlyName) ||
        !SameNode(OwningNode, Other.OwningNode) || !(Pin == Other.Pin) || LinkedTo.Num() != Other.LinkedTo.Num())
    {
        return false;
    }
    for (int32_t Index = 0; Index < LinkedTo.Num(); ++Index)
    {
        if (!(LinkedTo[Index] == Other.LinkedTo[Index]))
        {
            return false;
        }
    }
    return Direction == Other.Direction;
}

std::shared_ptr<IQCW_UEdGraphPin> PinConnectionInfo::FindPin() const
{
    // The result depends on the node's pins at the time of the call, so the same record can find a
    // pin before a graph change and none after it.
    return BlueprintGraphUtilities::FindMatchingPin(OwningNode, PinName, bIgnorePinType, PinType, Direction, nullptr,
                                                    false);
}

std::shared_ptr<IQCW_UEdGraphPin> LinkedToPinInfo::FindPin() const
{
    return BlueprintGraphUtilities::FindMatchingPin(OwningNode, PinName, bIgnorePinType, PinType, Direction, nullptr,
                                                    false);
}
} // namespace Quorify
