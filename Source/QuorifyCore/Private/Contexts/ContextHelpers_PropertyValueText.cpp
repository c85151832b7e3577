// Exported property values with enumerators renamed to the property enum's names, through arrays, sets and maps.

#include "Contexts/ContextHelpers.h"

#include "Contexts/DefaultValueText.h"
#include "Contexts/PropertyValueText.h"
#include "Foundation/EnumeratorRemap.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

namespace Quorify
{
namespace
{
// These characters are trimmed from both ends of each segment.
const wchar_t* const SegmentWhiteSpace = L" \t\n\r";

// The element of an array property or, failing that, of a set property; empty for any other property.
std::shared_ptr<const IQCW_FProperty> ContainerElement(const std::shared_ptr<const IQCW_FProperty>& Property,
                                                       bool& bIsContainer)
{
    // Arrays are tested before sets. For any other property, bIsContainer is false and the element
    // is null.
    if (const auto Array = std::dynamic_pointer_cast<const IQCW_FArrayProperty>(Property))
    {
        bIsContainer = true;
        return Array->GetInner();
    }
    if (const auto Set = std::dynamic_pointer_cast<const IQCW_FSetProperty>(Property))
    {
        bIsContainer = true;
        return Set->GetElementProp();
    }
    bIsContainer = false;
    return nullptr;
}

QRFY_FString RemapEnumValue(const QRFY_FString& ValueText, const IQCW_UEnum& PropertyEnum,
                            const std::shared_ptr<const IQCW_UObject>& ValueEnum)
{
    // Only text written with a user-defined enum is renamed. Any other source enum, or none,
    // leaves the text as it is.
    const auto UserEnum = std::dynamic_pointer_cast<const IQCW_UUserDefinedEnum>(ValueEnum);
    if (!UserEnum)
    {
        return ValueText;
    }
    std::wstring Name = RemapEnumerator(*UserEnum, PropertyEnum, ValueText.GetData());
    // An empty name from RemapEnumerator means no match, and the original text is kept.
    return Name.empty() ? ValueText : QRFY_FString(std::move(Name));
}
} // namespace

// The enum of a byte or enum property. It is null for every other property, and for a byte
// property without an enum.
std::shared_ptr<IQCW_UEnum> GetPropertyEnum(std::shared_ptr<const IQCW_FProperty> Property)
{
    if (const auto Byte = std::dynamic_pointer_cast<const IQCW_FByteProperty>(Property))
    {
        return Byte->GetEnum();
    }
    if (const auto Enum = std::dynamic_pointer_cast<const IQCW_FEnumProperty>(Property))
    {
        return Enum->GetEnum();
    }
    return nullptr;
}

QRFY_FString StripOuterParentheses(const QRFY_FString& Text)
{
    const std::wstring& Data = Text.GetData();
    // Exactly one outer pair is removed, and only when both ends are parentheses. For example,
    // "(A,B)" becomes "A,B", while "A" or "(" is returned unchanged.
    if (Data.size() > 1 && Data.front() == L'(' && Data.back() == L')')
    {
        return QRFY_FString(Data.substr(1, Data.size() - 2));
    }
    return Text;
}

QRFY_TArray<QRFY_FString> SplitTopLevelSegments(const QRFY_FString& Text)
{
    QRFY_TArray<QRFY_FString> Segments;
    QRFY_FString Current;
    DefaultValueText::NestingTracker Nesting;
    for (const wchar_t Character : Text.GetData())
    {
        // NestingTracker splits only at commas outside any nesting. For example, "(A,B),C" gives
        // "(A,B)" and "C".
        if (Nesting.StepIsTopLevelComma(Character))
        {
            // Inner segments are kept even when empty, so "A,,B" gives three segments. A trailing
            // empty segment is dropped, so "A," gives one.
            Segments.Add(Current.TrimStartAndEnd(SegmentWhiteSpace));
            Current.Empty();
            continue;
        }
        Current.AppendChar(Character);
    }
    QRFY_FString Last = Current.TrimStartAndEnd(SegmentWhiteSpace);
    if (!Last.IsEmpty())
    {
        Segments.Add(std::move(Last));
    }
    return Segments;
}

std::pair<QRFY_FString, QRFY_FString> SplitPair(const QRFY_FString& Text)
{
    const QRFY_TArray<QRFY_FString> Segments = SplitTopLevelSegments(StripOuterParentheses(Text));
    // Only the first two segments are used. With fewer than two, the whole text, parentheses
    // included, becomes the key and the value is empty.
    if (Segments.Num() >= 2)
    {
        return {Segments[0], Segments[1]};
    }
    return {Text, QRFY_FString()};
}

QRFY_FString ContextHelpers::RemapPropertyValueText(const QRFY_FString& ValueText,
                                                    std::shared_ptr<const IQCW_FProperty> Property,
                                                    std::shared_ptr<const IQCW_UObject> ValueEnum,
                                                    std::shared_ptr<const IQCW_UObject> MapValueEnum)
{
    // A null property or empty text is returned as it is.
    if (!Property || ValueText.IsEmpty())
    {
        return ValueText;
    }
    // A property with an enum is a single value, never a container.
    if (const std::shared_ptr<IQCW_UEnum> PropertyEnum = GetPropertyEnum(Property))
    {
        // ValueEnum names the enum the text was written with, and PropertyEnum is the enum whose
        // names the result uses.
        return RemapEnumValue(ValueText, *PropertyEnum, ValueEnum);
    }

    bool bIsArrayOrSet = false;
    const std::shared_ptr<const IQCW_FProperty> Element = ContainerElement(Property, bIsArrayOrSet);
    if (bIsArrayOrSet)
    {
        // An empty container such as "()" is returned as written.
        const QRFY_FString Inside = StripOuterParentheses(ValueText);
        if (Inside.IsEmpty())
        {
            return ValueText;
        }
        QRFY_TArray<QRFY_FString> Elements = SplitTopLevelSegments(Inside);
        for (QRFY_FString& Item : Elements)
        {
            // Each element recurses with the element property and ValueEnum. Nested values never
            // receive the map's value enum.
            Item = RemapPropertyValueText(Item, Element, ValueEnum, nullptr);
        }
        // Elements are rejoined with "," and no spaces, so "(A, B)" comes back as "(A,B)".
        return QRFY_FString::Printf(L"(%s)", *QRFY_FString::Join(Elements, L","));
    }

    if (const auto Map = std::dynamic_pointer_cast<const IQCW_FMapProperty>(Property))
    {
        const QRFY_FString Inside = StripOuterParentheses(ValueText);
        if (Inside.IsEmpty())
        {
            return ValueText;
        }
        const std::shared_ptr<const IQCW_FProperty> KeyProperty = Map->GetKeyProp();
        const std::shared_ptr<const IQCW_FProperty> ValueProperty = Map->GetValueProp();
        QRFY_TArray<QRFY_FString> Entries = SplitTopLevelSegments(Inside);
        for (QRFY_FString& Entry : Entries)
        {
            const auto [Key, Value] = SplitPair(Entry);
            // An entry that does not split into a key and a value is left as written.
            if (Value.IsEmpty())
            {
                continue;
            }
            // Keys are remapped with ValueEnum and values with MapValueEnum. Each entry is
            // rewritten as "(Key,Value)".
            Entry = QRFY_FString::Printf(L"(%s,%s)", *RemapPropertyValueText(Key, KeyProperty, ValueEnum, nullptr),
                                         *RemapPropertyValueText(Value, ValueProperty, MapValueEnum, nullptr));
        }
        return QRFY_FString::Printf(L"(%s)", *QRFY_FString::Join(Entries, L","));
    }
    // Structs and every other property kind pass through unchanged.
    return ValueText;
}
} // namespace Quorify
