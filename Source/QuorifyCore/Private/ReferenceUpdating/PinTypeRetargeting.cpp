// Pin-type steps of the reference update: retargeting a pin type, wildcard calls that carry it, tagged super functions.

#include "ReferenceUpdating/PinTypeRetargeting.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "QRFY_TArray.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
namespace
{
// The function this one overrides, taken from its super struct; null when there is none or it is
// not a function.
std::shared_ptr<IQCW_UFunction> SuperFunctionOf(const IQCW_UFunction& Function)
{
    return std::dynamic_pointer_cast<IQCW_UFunction>(Function.GetSuperStruct());
}

// The pin type names the type, directly or as its map value type.
bool CarriesType(const IQCW_FEdGraphPinType& PinType, const std::shared_ptr<const IQCW_UField>& Type)
{
    if (PinType.GetPinSubCategoryObject() == Type)
    {
        return true;
    }
    // A map pin keeps its value type apart from the key, so the type is also looked for there.
    const std::shared_ptr<IQCW_FEdGraphTerminalType> ValueType = PinType.GetPinValueType();
    return ValueType && ValueType->GetTerminalSubCategoryObject() == Type;
}
} // namespace

// Replaces the referenced type in the pin's own sub-category object and in a map's value type
// independently, so a map with the type as both key and value gets both changed; returns whether
// either changed.
bool UpdatePinType(IQCW_FEdGraphPinType& PinType, const IQCW_UField& ReferencedType, IQCW_UField& ReplacementType)
{
    // Object handles: the pin types hold objects, and a typed handle would cast the same field for every pin.
    const std::shared_ptr<const IQCW_UObject> Referenced =
        static_cast<const IQCW_UObject&>(ReferencedType).AsSharedConst();
    bool bChanged = false;
    if (PinType.GetPinSubCategoryObject() == Referenced)
    {
        PinType.SetPinSubCategoryObject(static_cast<IQCW_UObject&>(ReplacementType).AsShared());
        bChanged = true;
    }
    const std::shared_ptr<IQCW_FEdGraphTerminalType> ValueType = PinType.GetPinValueType();
    if (ValueType && ValueType->GetTerminalSubCategoryObject() == Referenced)
    {
        ValueType->SetTerminalSubCategoryObject(static_cast<IQCW_UObject&>(ReplacementType).AsShared());
        bChanged = true;
    }
    return bChanged;
}

bool IsWildcardCallReferencingType(const IQCW_UK2Node_CallFunction& Node, const IQCW_UField& ReferencedType)
{
    const std::shared_ptr<IQCW_UFunction> TargetFunction = Node.GetTargetFunction();
    if (!TargetFunction)
    {
        return false;
    }
    // Only calls whose target carries CustomThunk or container-parameter metadata count as
    // wildcard calls; any other call returns false without its pins being read.
    const bool bCustomThunk = TargetFunction->GetBoolMetaData(L"CustomThunk");
    const bool bContainerParameters = TargetFunction->GetBoolMetaData(L"ArrayParm") ||
                                      TargetFunction->GetBoolMetaData(L"MapParam") ||
                                      TargetFunction->GetBoolMetaData(L"SetParam");
    if (!bCustomThunk && !bContainerParameters)
    {
        return false;
    }
    const std::shared_ptr<const IQCW_UField> Referenced = ReferencedType.AsSharedConst();
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Node.GetAllPins(Pins);
    // Null pins, and pins without a pin type, are passed over; the first pin that carries the type
    // ends the search.
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        const std::shared_ptr<IQCW_FEdGraphPinType> PinType = Pin ? Pin->GetPinType() : nullptr;
        if (PinType && CarriesType(*PinType, Referenced))
        {
            return true;
        }
    }
    return false;
}

// A function counts as tagged when the boolean metadata named by GetQuorifiedTagSpecifier(false)
// is set on it.
bool IsQuorifiedFunction(const IQCW_UFunction& Function)
{
    return Function.GetBoolMetaData(GetQuorifiedTagSpecifier(false).GetData());
}

// Returns null for null, the function itself when it is tagged or has no super function, or the
// first tagged ancestor above the direct super.
std::shared_ptr<IQCW_UFunction> FindQuorifiedSuperFunction(std::shared_ptr<IQCW_UFunction> Function)
{
    if (!Function || IsQuorifiedFunction(*Function))
    {
        return Function;
    }
    // The direct super function only ends the walk when it is native; the tag is looked for above it.
    std::shared_ptr<IQCW_UFunction> SuperFunction = SuperFunctionOf(*Function);
    while (SuperFunction)
    {
        if (SuperFunction->IsNative())
        {
            // Only on the first pass is Function still the original. For F -> S1 -> S2 with S2
            // native and S1 untagged, the first pass moves to S2 and clears Function, and the
            // second pass returns null.
            return Function;
        }
        SuperFunction = SuperFunctionOf(*SuperFunction);
        if (SuperFunction && IsQuorifiedFunction(*SuperFunction))
        {
            return SuperFunction;
        }
        Function = nullptr;
    }
    // Running out of super functions after the first step yields null.
    return Function;
}

bool FindCachedUniqueName(const std::wstring& Name, QRFY_FString& OutName)
{
    // On a miss OutName is left as it was.
    const std::wstring* Found = GUniqueNameCache.Find(Name);
    if (Found == nullptr)
    {
        return false;
    }
    OutName = QRFY_FString(*Found);
    return true;
}

void ThrowNullPinError(const std::shared_ptr<IQCW_UEdGraphNode>& Node)
{
    // Node must not be null, since its name is read for the message.
    ReportAndThrow<ReferenceUpdaterException>(L"Node, %s returned null pin", Node->GetName().c_str());
}
} // namespace Quorify
