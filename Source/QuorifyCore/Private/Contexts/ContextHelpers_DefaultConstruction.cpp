// The empty value of a property's type, class default values as text, and the nearest native class of a class.

#include "Contexts/ContextHelpers.h"

#include "Contexts/DefaultValueFormatting.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "QuorifyCoreExceptions.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
namespace
{
// Passes for every kind the property can be cast to, base kinds included, so which kind a caller
// tests first decides the result.
template <typename Kind>
bool IsPropertyKind(const std::shared_ptr<const IQCW_FProperty>& Property)
{
    return CachedPointerCast<const Kind>(Property) != nullptr;
}

// The first enumerator of a byte property's enum, "0" without an enum.
QRFY_FString FirstEnumeratorOf(const IQCW_FByteProperty& Byte, const ConversionContextManager* Manager)
{
    // The enum is optional: a byte property without one is a plain number and gets "0".
    const std::shared_ptr<IQCW_UEnum> Enum = Byte.GetEnum();
    if (!Enum)
    {
        return QRFY_FString(L"0");
    }
    const QRFY_FString EnumName(Enum->GetName());
    // A native enum is written with its own name and the name that the enum gives to the value at
    // index 0, joined by "::".
    if (Enum->IsNative())
    {
        const QRFY_FString Enumerator(Enum->GetNameStringByValue(Enum->GetValueByIndex(0)));
        return QRFY_FString::Printf(L"%s::%s", *EnumName, *Enumerator);
    }
    // A user-defined enum the run converts: named as the conversion names it.
    const QRFY_FString EnumeratorDisplayName = DefaultValueFormatting::EnumeratorIdentifier(*Enum, 0);
    // The "E" prefix is added before the manager lookup, so the lookup sees the prefixed name.
    const QRFY_FString PrefixedName = QRFY_FString(L"E") + EnumName;
    // The manager is checked only on this path, so a native enum or a byte without an enum needs
    // none.
    if (Manager == nullptr)
    {
        ReportAndThrow<ContextHelperException>(L"%s", L"Null manager when looking for default value");
    }
    const QRFY_FString QuorifiedEnumName = DefaultValueFormatting::QuorifiedTypeNameOrSelf(*Manager, PrefixedName);
    return QRFY_FString::Printf(L"%s::%s", *QuorifiedEnumName, *EnumeratorDisplayName);
}
} // namespace

QRFY_FString ContextHelpers::ConstructDefaultValue(const IQCW_FProperty& Property,
                                                   const ConversionContextManager* Manager)
{
    // The cached casts below take a shared handle, so the reference is turned into one once here.
    const std::shared_ptr<const IQCW_FProperty> Shared = Property.AsShared();
    // The first kind that matches decides: a class property is an object property too.
    if (IsPropertyKind<IQCW_FBoolProperty>(Shared))
    {
        return QRFY_FString(L"false");
    }
    if (IsPropertyKind<IQCW_FEnumProperty>(Shared))
    {
        ReportAndThrow<ContextHelperException>(
            L"%s", L"FEnum properties are deprecated in OE so this shouldn't be happening");
    }
    // A byte property's value comes from FirstEnumeratorOf: its first enumerator when it has an
    // enum, "0" otherwise.
    if (const auto Byte = CachedPointerCast<const IQCW_FByteProperty>(Shared))
    {
        return FirstEnumeratorOf(*Byte, Manager);
    }
    if (IsPropertyKind<IQCW_FMulticastDelegateProperty>(Shared))
    {
        return QRFY_FString(L"{ }");
    }
    if (const auto Numeric = CachedPointerCast<const IQCW_FNumericProperty>(Shared))
    {
        // Only the integer flag is read: an integer property gets "0", every other numeric
        // property "0.0".
        return QRFY_FString(Numeric->IsInteger() ? L"0" : L"0.0");
    }
    if (IsPropertyKind<IQCW_FObjectPropertyBase>(Shared) || IsPropertyKind<IQCW_FInterfaceProperty>(Shared))
    {
        return QRFY_FString(L"nullptr");
    }
    if (IsPropertyKind<IQCW_FNameProperty>(Shared))
    {
        return QRFY_FString(L"NAME_NONE");
    }
    if (IsPropertyKind<IQCW_FStrProperty>(Shared))
    {
        return QRFY_FString(L"TEXT(\"\")");
    }
    if (IsPropertyKind<IQCW_FTextProperty>(Shared))
    {
        return QRFY_FString(L"FText::GetEmpty()");
    }
    // Containers, structs and single-cast delegates are all value-initialised with empty braces.
    if (IsPropertyKind<IQCW_FArrayProperty>(Shared) || IsPropertyKind<IQCW_FMapProperty>(Shared) ||
        IsPropertyKind<IQCW_FSetProperty>(Shared) || IsPropertyKind<IQCW_FStructProperty>(Shared) ||
        IsPropertyKind<IQCW_FDelegateProperty>(Shared))
    {
        return QRFY_FString(L"{ }");
    }
    // Reached by any property kind that none of the checks above matched.
    ReportAndThrow<ContextHelperException>(L"%s", L"Type not supported so cannot construct default value");
}

void ContextHelpers::GetClassDefaultValue(std::shared_ptr<IQCW_UClass> Class,
                                          std::shared_ptr<const IQCW_FProperty> Property, QRFY_FString& InOutValue,
                                          const ConversionContextManager* Manager)
{
    // With no class or no property, the call returns without touching InOutValue.
    if (!Class || !Property)
    {
        return;
    }
    const std::shared_ptr<IQCW_UObject> DefaultObject = Class->GetDefaultObject();
    if (!DefaultObject)
    {
        ReportAndThrow<ContextHelperException>(L"%s", L"Class default object returned null in property lookup");
    }
    // The host writes the default object's value of the property as text into InOutValue's data.
    GetHostEngine()->ExportPropertyValueText(Property, DefaultObject, InOutValue.GetData());

    // An export counts as empty when it has no characters or is just a pair of quotes, as an empty
    // string exports.
    const bool bEmptyValue = InOutValue.IsEmpty() || InOutValue.Equals(L"\"\"", ESearchCase::CaseSensitive);
    // With the setting off, an empty export is left in InOutValue as it came.
    if (bEmptyValue && GetCoreSettings()->GetInitializeEmptyDefaults())
    {
        InOutValue = ConstructDefaultValue(*Property, Manager);
    }
}

std::shared_ptr<IQCW_UClass> ContextHelpers::FindNativeClass(std::shared_ptr<IQCW_UClass> Class)
{
    if (!Class)
    {
        ReportAndThrow<ContextHelperException>(L"%s", L"Null class provided for lookup");
    }
    // The walk checks the given class itself first, so a native class returns itself; it stops
    // when GetSuperClass gives null.
    for (std::shared_ptr<IQCW_UClass> ItClass = std::move(Class); ItClass; ItClass = ItClass->GetSuperClass())
    {
        if (ItClass->HasAnyClassFlags(ClassFlags::Native))
        {
            return ItClass;
        }
    }
    // Reached only when no class in the chain has the Native flag.
    ReportAndThrow<ContextHelperException>(L"%s", L"Should have found native class");
}
} // namespace Quorify
