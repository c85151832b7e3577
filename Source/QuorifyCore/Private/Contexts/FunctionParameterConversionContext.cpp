// A function parameter's conversion context: enums named directly, object pointer wrappers made raw pointers.

#include "Contexts/FieldConversionContext.h"

#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Properties.h"

#include <memory>

namespace Quorify
{
namespace
{
const wchar_t* const ObjectPtrPrefix = L"TObjectPtr<";
constexpr int32_t ObjectPtrPrefixLength = 11;

bool IsObjectReference(const std::shared_ptr<const IQCW_FProperty>& Property)
{
    return CachedPointerCast<const IQCW_FObjectPropertyBase>(Property) != nullptr;
}
} // namespace

FunctionParameterConversionContext::FunctionParameterConversionContext() = default;
FunctionParameterConversionContext::FunctionParameterConversionContext(const FunctionParameterConversionContext&) =
    default;
FunctionParameterConversionContext::FunctionParameterConversionContext(FunctionParameterConversionContext&&) noexcept =
    default;
FunctionParameterConversionContext& FunctionParameterConversionContext::operator=(
    const FunctionParameterConversionContext&) = default;
FunctionParameterConversionContext& FunctionParameterConversionContext::operator=(
    FunctionParameterConversionContext&&) noexcept = default;
FunctionParameterConversionContext::~FunctionParameterConversionContext() = default;

void FunctionParameterConversionContext::FillFrom(std::shared_ptr<const IQCW_FProperty> InProperty,
                                                  const QRFY_FString& InDefaultValue, const IQCW_UObject& Owner)
{
    FieldConversionContext::FillFrom(InProperty, InDefaultValue, Owner);

    // Parameters name the enum itself, not its byte wrapper.
    const auto Byte = CachedPointerCast<const IQCW_FByteProperty>(InProperty);
    if (Byte && Byte->GetEnum() && CppType.StartsWith(L"TEnumAsByte<", ESearchCase::IgnoreCase))
    {
        CppType.RemoveFromStart(L"TEnumAsByte<");
        CppType.RemoveFromEnd(L">");
    }
    ReplaceObjectPtrs(InProperty);
}

void FunctionParameterConversionContext::ResolveTypeText()
{
    FieldConversionContext::ResolveTypeText();
    ReplaceObjectPtrs(Property);
}

bool FunctionParameterConversionContext::ReplaceObjectPtrs(std::shared_ptr<const IQCW_FProperty> InProperty)
{
    if (IsObjectReference(InProperty))
    {
        return ReplaceObjectPtrsInCppType();
    }
    if (const auto Array = CachedPointerCast<const IQCW_FArrayProperty>(InProperty))
    {
        return IsObjectReference(Array->GetInner()) && ReplaceObjectPtrsInCppType();
    }
    if (const auto Set = CachedPointerCast<const IQCW_FSetProperty>(InProperty))
    {
        return IsObjectReference(Set->GetElementProp()) && ReplaceObjectPtrsInCppType();
    }
    if (const auto Map = CachedPointerCast<const IQCW_FMapProperty>(InProperty))
    {
        const bool bKeyIsReference = IsObjectReference(Map->GetKeyProp());
        const bool bValueIsReference = IsObjectReference(Map->GetValueProp());
        return (bKeyIsReference || bValueIsReference) && ReplaceObjectPtrsInCppType();
    }
    return false;
}

bool FunctionParameterConversionContext::ReplaceObjectPtrsInCppType()
{
    if (!CppType.Contains(ObjectPtrPrefix, ESearchCase::CaseSensitive))
    {
        return false;
    }

    int32_t SearchPosition = 0;
    for (;;)
    {
        const int32_t Found =
            CppType.Find(ObjectPtrPrefix, ESearchCase::CaseSensitive, ESearchDir::FromStart, SearchPosition);
        if (Found == -1)
        {
            break;
        }

        // Find the '>' that closes this wrapper; nested templates raise the depth.
        const int32_t InnerStart = Found + ObjectPtrPrefixLength;
        int32_t Depth = 1;
        int32_t Index = InnerStart;
        while (Index < CppType.Len() && Depth != 0)
        {
            const wchar_t Character = CppType.GetData()[static_cast<std::size_t>(Index)];
            if (Character == L'<')
            {
                ++Depth;
            }
            else if (Character == L'>')
            {
                --Depth;
            }
            ++Index;
        }
        if (Depth != 0)
        {
            SearchPosition = Found + 1;
            continue;
        }

        const QRFY_FString InnerType = CppType.Mid(InnerStart, Index - 1 - InnerStart);
        const QRFY_FString ToReplace = QRFY_FString::Printf(L"%s%s>", ObjectPtrPrefix, *InnerType);
        const QRFY_FString Replacement = QRFY_FString::Printf(L"%s*", *InnerType);
        CppType.ReplaceInline(*ToReplace, *Replacement, ESearchCase::CaseSensitive);
        SearchPosition = Found + Replacement.Len();
    }
    return true;
}
} // namespace Quorify
