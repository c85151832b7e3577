// The C++ type text of a field once its dependencies are resolved: arrays, sets, maps and single wrapped types.

#include "Contexts/FieldConversionContext.h"

#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Properties.h"

#include <memory>

namespace Quorify
{
namespace
{
// Characters trimmed from the key and value texts of a map type.
const wchar_t* const MapArgumentTrimCharacters = L" \t\n\r";

// The text between the first '<' and the first '>'.
QRFY_FString FirstTemplateArgument(const QRFY_FString& TypeText)
{
    // Both searches start at index 0. With "TWeakObjectPtr<UFoo>", Open is 14 and Close is 19, so
    // Mid(15, 4) gives "UFoo".
    const int32_t Open = TypeText.Find(L"<", ESearchCase::CaseSensitive, ESearchDir::FromStart, 0);
    const int32_t Close = TypeText.Find(L">", ESearchCase::CaseSensitive, ESearchDir::FromStart, 0);
    return TypeText.Mid(Open + 1, Close - Open - 1);
}
} // namespace

// The container kind is chosen by casting Property. An array or set takes its single dependency as
// the element type, and a map rebuilds its key and value. Any other kind with exactly one
// dependency replaces or rewraps CppType. With zero or several dependencies and no container,
// CppType is left as it was.
void FieldConversionContext::ResolveTypeText()
{
    // The count is read once and checked in each container branch before TypeDependencies[0] is
    // indexed.
    const int32_t Count = static_cast<int32_t>(TypeDependencies.Num());

    if (std::dynamic_pointer_cast<const IQCW_FArrayProperty>(Property))
    {
        // An array has one element type, so zero or two dependencies raise
        // FieldConversionContextException, naming the property and the actual count.
        if (Count != 1)
        {
            ReportAndThrow<FieldConversionContextException>(
                L"Array property, %s has %d dependencies. It should have exactly 1.", Property->GetName().c_str(),
                Count);
        }
        // The previous CppType is discarded. A dependency whose full name is "FVector" gives
        // "TArray<FVector>".
        CppType = QRFY_FString::Printf(L"TArray<%s>", TypeDependencies[0].GetFullTypeName().c_str());
    }
    else if (std::dynamic_pointer_cast<const IQCW_FSetProperty>(Property))
    {
        if (Count != 1)
        {
            ReportAndThrow<FieldConversionContextException>(
                L"Set property, %s has %d dependencies. It should have exactly 1.", Property->GetName().c_str(), Count);
        }
        CppType = QRFY_FString::Printf(L"TSet<%s>", TypeDependencies[0].GetFullTypeName().c_str());
    }
    else if (std::dynamic_pointer_cast<const IQCW_FMapProperty>(Property))
    {
        // A map may resolve only its key, only its value, or both, so it may have one or two
        // dependencies.
        if (Count != 1 && Count != 2)
        {
            ReportAndThrow<FieldConversionContextException>(
                L"Map property, %s has %d dependencies. It should have exactly 1 or 2.", Property->GetName().c_str(),
                Count);
        }
        // "TMap<" and the closing '>' off; the key is what comes before the first comma.
        const QRFY_FString KeyValueString = CppType.RightChop(5).LeftChop(1);
        // The old key and value are recovered from the current CppType. "TMap<int32, FString>"
        // chops to "int32, FString", and splitting at the first comma gives "int32" and "
        // FString".
        QRFY_FString KeyTypeString;
        QRFY_FString ValueTypeString;
        KeyValueString.Split(L",", KeyTypeString, ValueTypeString);
        // Spaces, tabs and line breaks are trimmed from both ends of both parts, so " FString"
        // becomes "FString" before it may be kept in the rebuilt text.
        KeyTypeString.TrimStartInline(MapArgumentTrimCharacters);
        KeyTypeString.TrimEndInline(MapArgumentTrimCharacters);
        ValueTypeString.TrimStartInline(MapArgumentTrimCharacters);
        ValueTypeString.TrimEndInline(MapArgumentTrimCharacters);

        // Each dependency replaces the argument its ContainerArgumentIndex names. An argument that
        // no dependency names keeps its old text. A later dependency with the same index wins, and
        // other indices are ignored.
        for (const TypeDependencyInfo& Dependency : TypeDependencies)
        {
            if (Dependency.ContainerArgumentIndex == 0)
            {
                KeyTypeString = QRFY_FString(Dependency.GetFullTypeName());
            }
            else if (Dependency.ContainerArgumentIndex == 1)
            {
                ValueTypeString = QRFY_FString(Dependency.GetFullTypeName());
            }
        }
        // For "TMap<int32, FString>" and one dependency at index 1 named "FMyStruct", the result
        // is "TMap<int32, FMyStruct>".
        CppType = QRFY_FString::Printf(L"TMap<%s, %s>", *KeyTypeString, *ValueTypeString);
    }
    else if (Count == 1)
    {
        const QRFY_FString NewType(TypeDependencies[0].GetFullTypeName());
        // A weak or soft wrapper stays and only takes the new argument.
        if (!CppType.StartsWith(L"TObjectPtr<", ESearchCase::IgnoreCase) &&
            NewType.StartsWith(L"TObjectPtr<", ESearchCase::IgnoreCase) &&
            CppType.EndsWith(L">", ESearchCase::IgnoreCase) && NewType.EndsWith(L">", ESearchCase::IgnoreCase))
        {
            const QRFY_FString PrevInnerType = FirstTemplateArgument(CppType);
            const QRFY_FString NewInnerType = FirstTemplateArgument(NewType);
            // Every case-sensitive occurrence of the old inner text in CppType is replaced with
            // the new inner text.
            CppType.ReplaceInline(*PrevInnerType, *NewInnerType, ESearchCase::CaseSensitive);
        }
        else
        {
            // This also applies when CppType is already a TObjectPtr or is not a template at all.
            CppType = NewType;
        }
    }
}
} // namespace Quorify
