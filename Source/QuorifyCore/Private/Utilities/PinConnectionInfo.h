#pragma once

// Records of a pin before a graph changes: its names, links, default value and type, so that its live successor can
// be found again and its links and default re-created.

#include "Foundation/PooledName.h"
#include "Host/QCW_Handles.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>
#include <variant>

namespace Quorify
{
class IQCW_UEdGraphNode;
class IQCW_UEdGraphPin;
class IQCW_FEdGraphPinType;
class IQCW_UObject;

// One link of a recorded pin: the pin at the far end. Names are pooled: graphs repeat few pin names many times.
struct LinkedToPinInfo
{
    PooledName PinName;
    PooledName PinDisplayName;
    std::shared_ptr<IQCW_UEdGraphNode> OwningNode;
    std::shared_ptr<IQCW_FEdGraphPinType> PinType;
    bool bIgnorePinType = false;
    int32_t Direction = 0;

    // The live pin that matches this link end, or empty.
    std::shared_ptr<IQCW_UEdGraphPin> FindPin() const;

    // Names, node and flags alike, and the very same pin-type handle.
    bool operator==(const LinkedToPinInfo& Other) const;
};

// One recorded pin. Names are pooled, as a link's are.
struct PinConnectionInfo
{
    using FDefaultValue = std::variant<QRFY_FString, std::shared_ptr<IQCW_UObject>>;

    // Records the pin; throws BlueprintGraphUtilitiesException when it has neither a name nor a friendly name.
    PinConnectionInfo(const IQCW_UEdGraphPin& LivePin, bool bInIgnorePinType);

    PooledName PinName;
    PooledName PinFriendlyName;
    QRFY_TArray<LinkedToPinInfo> LinkedTo;
    FDefaultValue DefaultValue;
    std::shared_ptr<IQCW_UEdGraphNode> OwningNode;
    std::shared_ptr<IQCW_UEdGraphPin> Pin;
    std::shared_ptr<IQCW_FEdGraphPinType> PinType;
    int32_t Direction = 0;
    // The text came from the pin's text default.
    bool bDefaultValueIsText = false;
    // Finding the live pin again does not test the pin type.
    bool bIgnorePinType = false;

    // The live pin that matches this record, or empty.
    std::shared_ptr<IQCW_UEdGraphPin> FindPin() const;

    // Names, node, pin, links and direction alike; defaults and types take no part.
    bool operator==(const PinConnectionInfo& Other) const;
};
} // namespace Quorify
