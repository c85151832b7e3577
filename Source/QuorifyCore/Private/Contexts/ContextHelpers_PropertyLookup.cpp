// The C++ type text of a property: object and class references, structs and the host's own text for the rest.

#include "Contexts/ContextHelpers.h"

#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "QuorifyCoreExceptions.h"

namespace Quorify
{
namespace
{
// The type text of a class or object reference: the host's text for the property, with the caller's flags and
// prefix, provided the referenced class is known.
QRFY_FString GetCppTypeFromObjectProperty(const IQCW_FObjectPropertyBase& Property,
                                          const std::shared_ptr<IQCW_UClass>& Class, QRFY_FString* ExtendedTypeText,
                                          uint32_t CPPExportFlags, bool bAddFlag2, const QRFY_FString& Prefix)
{
    // The result stays empty when the referenced class is null, and the check below then throws
    // with "(0)".
    QRFY_FString Result;
    if (Class)
    {
        // bAddFlag2 ORs ArgumentOrReturnValue into the caller's export flags. Otherwise the flags
        // pass through unchanged.
        const uint32_t Flags = bAddFlag2 ? CPPExportFlags | ExportFlags::ArgumentOrReturnValue : CPPExportFlags;
        const std::wstring TypeText =
            Property.GetCPPType(ExtendedTypeText ? &ExtendedTypeText->GetData() : nullptr, Flags);
        // Prefix is placed directly before the host's text, with no separator added.
        Result = Prefix + QRFY_FString(TypeText);
    }
    // An empty type text from the host also throws.
    if (Result.IsEmpty())
    {
        ReportAndThrow<ContextHelperException>(L"%s", L"(0) Empty result during property lookup");
    }
    return Result;
}
} // namespace

QRFY_FString ContextHelpers::GetCppTypeNameFromProperty(std::shared_ptr<const IQCW_FProperty> Property,
                                                        QRFY_FString* ExtendedTypeText, uint32_t CPPExportFlags,
                                                        bool bAddFlag2, const QRFY_FString& Prefix)
{
    QRFY_FString Result;
    // Class and soft class references are object references too, so they are tested first. Each
    // resolves through its meta class, not its property class.
    if (const auto Class = CachedPointerCast<const IQCW_FClassProperty>(Property))
    {
        Result = GetCppTypeFromObjectProperty(*Class, Class->GetMetaClass(), ExtendedTypeText, CPPExportFlags,
                                              bAddFlag2, Prefix);
    }
    else if (const auto SoftClass = CachedPointerCast<const IQCW_FSoftClassProperty>(Property))
    {
        Result = GetCppTypeFromObjectProperty(*SoftClass, SoftClass->GetMetaClass(), ExtendedTypeText,
                                              CPPExportFlags, bAddFlag2, Prefix);
    }
    else if (const auto Object = CachedPointerCast<const IQCW_FObjectPropertyBase>(Property))
    {
        Result = GetCppTypeFromObjectProperty(*Object, Object->GetPropertyClass(), ExtendedTypeText, CPPExportFlags,
                                              bAddFlag2, Prefix);
    }
    else if (const auto Struct = CachedPointerCast<const IQCW_FStructProperty>(Property))
    {
        // A struct's name comes from GetCppTypeName, which registers it in the type-name cache.
        // Flags, prefix and ExtendedTypeText play no part here.
        Result = GetCppTypeName(Struct->GetStruct(), 0, false);
    }
    else if (CachedPointerCast<const IQCW_FDelegateProperty>(Property))
    {
        // Delegate properties always throw.
        ReportAndThrow<ContextHelperException>(L"%s", L"Unsupported type in property lookup");
    }
    else if (Property)
    {
        // Any other property takes the host's text with no flags. A null property falls through
        // with an empty result and throws below.
        Result = QRFY_FString(Property->GetCPPType(nullptr, 0));
    }

    if (Result.IsEmpty())
    {
        ReportAndThrow<ContextHelperException>(L"%s", L"(1) Empty result during property lookup");
    }
    return Result;
}
} // namespace Quorify
