#pragma once

// Graph utilities shared by link restoration, post-processing and reference updating: finding the live pin that
// matches a recorded one, re-applying a recorded pin to a live pin, and repairing variable nodes.

#include "QRFY_FString.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quorify
{
class ConversionContextManager;
class ConvertedAssetPlan;
class IQCW_UBlueprint;
class IQCW_UEdGraphNode;
class IQCW_UEdGraphPin;
class IQCW_FEdGraphPinType;
class IQCW_UK2Node_CreateDelegate;
struct PinConnectionInfo;

class BlueprintGraphUtilities
{
public:
    using FPinFilter = std::function<bool(const IQCW_UEdGraphPin& Pin)>;

    // The pin of Node whose name is closest to PinName (by the host's string distance, within half the name's
    // length), among pins that are neither trashed nor orphaned, that Filter accepts, whose type fits PinType
    // (unless bIgnorePinType) and whose direction is Direction (2: any). Empty when none fits.
    static std::shared_ptr<IQCW_UEdGraphPin> FindMatchingPin(std::shared_ptr<IQCW_UEdGraphNode> Node,
                                                             const QRFY_FString& PinName, bool bIgnorePinType,
                                                             std::shared_ptr<IQCW_FEdGraphPinType> PinType,
                                                             int32_t Direction, FPinFilter Filter,
                                                             bool bStripDuplicateSuffix);
    // A pin name as pin matching compares it: a long name (a struct member's) without its GUID suffix.
    static QRFY_FString PinNameForMatching(const QRFY_FString& PinName);
    static bool IsPinTypeCompatible(std::shared_ptr<IQCW_FEdGraphPinType> PinType,
                                    std::shared_ptr<IQCW_UEdGraphPin> OtherPin);
    static bool ArePinTypesEqual(const IQCW_FEdGraphPinType& First, const IQCW_FEdGraphPinType& Second);

    // Re-creates the record's links on LivePin (directly, or through the schema first unless LinkDirectly), writes
    // the recorded default back, and takes the recorded pin off its node when the rebuild left it as an orphan.
    static void ChangeNodeTypeReferences(const PinConnectionInfo& Record, IQCW_UEdGraphPin& LivePin,
                                         bool LinkDirectly);

    // Re-scopes local-variable nodes and re-points, rebuilds and re-links variable nodes whose member is gone, and
    // those that name a member of the Blueprint (or of an ancestor the run converts, also where the Blueprint itself
    // is not converted) by a name the conversion gave another C++ name, which the Blueprint's class has now: such a
    // node may still resolve, to a member of that name the native class's authors wrote. The nearest converted
    // Blueprint that declares the member names it (the run's plan walks the ancestors).
    static void FixUpVariableNodes(IQCW_UBlueprint& Blueprint, const ConversionContextManager& Manager,
                                   ConvertedAssetPlan& Plan);
};

// Keeps a create-delegate node bound to the function it names now: on leaving the scope the name is set again and
// the node updates itself.
class ScopedFunctionReference
{
public:
    explicit ScopedFunctionReference(std::shared_ptr<IQCW_UK2Node_CreateDelegate> InNode);
    ~ScopedFunctionReference() noexcept(false);
    ScopedFunctionReference(const ScopedFunctionReference&) = delete;
    ScopedFunctionReference& operator=(const ScopedFunctionReference&) = delete;

private:
    std::shared_ptr<IQCW_UK2Node_CreateDelegate> Node;
    QRFY_FString FunctionName;
    int UncaughtAtStart = 0;
};
} // namespace Quorify
