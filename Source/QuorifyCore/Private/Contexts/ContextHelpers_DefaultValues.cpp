// A property's exported default value as a C++ initialiser by its kind, with any text that is unsafe in code refused.

#include "Contexts/ContextHelpers.h"

#include "Contexts/DefaultValueFormatting.h"
#include "Contexts/DefaultValueRefusals.h"
#include "Contexts/DefaultValueText.h"
#include "Contexts/PropertyValueText.h"
#include "Foundation/CppText.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "QRFY_TArray.h"
#include "QuorifyCoreExceptions.h"

#include <string_view>

namespace Quorify
{
namespace
{
using PropertyHandle = std::shared_ptr<const IQCW_FProperty>;

const wchar_t* const ContainerWhiteSpace = L" \t\n\r";

template <typename Kind>
std::shared_ptr<const Kind> As(const PropertyHandle& Property)
{
    return CachedPointerCast<const Kind>(Property);
}

template <typename Kind>
bool IsKind(const PropertyHandle& Property)
{
    return As<Kind>(Property) != nullptr;
}

QRFY_FString CppTypeOf(const IQCW_FProperty& Property)
{
    return QRFY_FString(Property.GetCPPType(nullptr, 0));
}

// A name or string default, as the engine's wide text literal "TEXT(...)", so that its characters keep their value
// whatever code page the compiler reads narrow literals in: a text that already is one string literal once its raw
// control characters are escaped is wrapped as it is (the empty "TEXT(\"\")" stays); any other text becomes a
// literal of its own characters.
QRFY_FString FormatStringDefault(const QRFY_FString& DefaultValue)
{
    if (DefaultValue.Equals(L"TEXT(\"\")", ESearchCase::CaseSensitive))
    {
        return DefaultValue;
    }
    const QRFY_FString Literal = CppText::EscapeControlCharacters(DefaultValue);
    if (CppText::IsCompleteStringLiteral(Literal.GetData()))
    {
        return QRFY_FString::Printf(L"TEXT(%s)", *Literal);
    }
    return QRFY_FString::Printf(L"TEXT(\"%s\")", *CppText::EscapeForStringLiteral(DefaultValue));
}

// What goes between the quotes of a literal made from a text: the inside of a string literal as it is (raw control
// characters escaped); any other text (without one pair of enclosing quotes) escaped.
QRFY_FString LiteralContent(const QRFY_FString& DefaultValue)
{
    const QRFY_FString Literal = CppText::EscapeControlCharacters(DefaultValue);
    return CppText::IsCompleteStringLiteral(Literal.GetData())
               ? Literal.TrimQuotes()
               : CppText::EscapeForStringLiteral(DefaultValue.TrimQuotes());
}

QRFY_FString FormatTextDefault(const QRFY_FString& DefaultValue)
{
    return QRFY_FString::Printf(L"FText::FromString(L\"%s\")", *LiteralContent(DefaultValue));
}

// A boolean is written only as "true" or "false" (the engine's "True" and "False" lower-cased); any other text gives
// no initialiser.
QRFY_FString FormatBoolDefault(const QRFY_FString& DefaultValue)
{
    QRFY_FString Lowered = DefaultValue;
    Lowered.ToLowerInline();
    const bool bBool = Lowered.Equals(L"true", ESearchCase::CaseSensitive) ||
                       Lowered.Equals(L"false", ESearchCase::CaseSensitive);
    if (!bBool)
    {
        DefaultValueRefusals::Report(DefaultValue);
        return QRFY_FString();
    }
    return Lowered;
}

// A number is written only as a plain decimal literal; any other text gives no initialiser.
QRFY_FString FormatNumberDefault(const QRFY_FString& DefaultValue)
{
    if (!DefaultValueText::IsPlainNumber(DefaultValue.GetData()))
    {
        DefaultValueRefusals::Report(DefaultValue);
        return QRFY_FString();
    }
    return DefaultValue;
}

// The C++ type of a floating-point property's literals: "float" for a float property and for a double exposed on
// spawn (which is declared as a float), "double" for any other double property; null for every other kind.
const wchar_t* FloatingTypeOf(const PropertyHandle& Property)
{
    const bool bDouble = IsKind<IQCW_FDoubleProperty>(Property);
    if (IsKind<IQCW_FFloatProperty>(Property) || (bDouble && Property->HasMetaData(L"ExposeOnSpawn")))
    {
        return L"float";
    }
    return bDouble ? L"double" : nullptr;
}

// The number of a numeric property as FormatNumberDefault writes it. A floating-point number that is not finite,
// which no literal can write, is the limit of its C++ type (std::numeric_limits); the smallest 64-bit integer is
// written as a signed constant.
QRFY_FString FormatNumericDefault(const QRFY_FString& DefaultValue, const PropertyHandle& Property)
{
    if (const wchar_t* FloatingType = FloatingTypeOf(Property))
    {
        QRFY_FString Limit = DefaultValueText::NonFiniteConstant(DefaultValue.GetData(), FloatingType);
        return Limit.IsEmpty() ? FormatNumberDefault(DefaultValue) : Limit;
    }
    return DefaultValueText::SignedIntegerConstant(FormatNumberDefault(DefaultValue));
}

// "<EnumName>::<Enumerator>" for an enumerator that is a C++ identifier, given bare or already qualified by EnumName;
// any other text gives no initialiser.
QRFY_FString FormatEnumeratorDefault(const QRFY_FString& EnumName, const QRFY_FString& DefaultValue)
{
    const QRFY_FString Qualifier = QRFY_FString::Printf(L"%s::", *EnumName);
    const bool bQualified = DefaultValue.StartsWith(Qualifier, ESearchCase::CaseSensitive);
    const std::wstring_view Enumerator =
        std::wstring_view(DefaultValue.GetData()).substr(bQualified ? Qualifier.GetData().size() : 0);
    if (!DefaultValueText::IsCppIdentifier(Enumerator))
    {
        DefaultValueRefusals::Report(DefaultValue);
        return QRFY_FString();
    }
    return bQualified ? DefaultValue : Qualifier + DefaultValue;
}

// A single-cast delegate keeps only the engine's binding text ("Object.Function"); any other text gives no
// initialiser.
QRFY_FString FormatDelegateDefault(const QRFY_FString& DefaultValue)
{
    if (!DefaultValueText::IsDottedName(DefaultValue.GetData()))
    {
        DefaultValueRefusals::Report(DefaultValue);
        return QRFY_FString();
    }
    return DefaultValue;
}

QRFY_FString FormatUserEnumDefault(const QRFY_FString& DefaultValue, const IQCW_UEnum& Enum,
                                   const ConversionContextManager* Manager)
{
    const int32_t Index = Enum.GetIndexByNameString(DefaultValue.GetData(), 0);
    const QRFY_FString EnumeratorDisplayName = DefaultValueFormatting::EnumeratorIdentifier(Enum, Index);
    const QRFY_FString EnumName = QRFY_FString(L"E") + QRFY_FString(Enum.GetName());
    if (Manager == nullptr)
    {
        ReportAndThrow<StructConversionContextException>(L"%s", L"Attempting formatting with a null manager");
    }
    const QRFY_FString QuorifiedEnumName = DefaultValueFormatting::QuorifiedTypeNameOrSelf(*Manager, EnumName);
    return QRFY_FString::Printf(L"%s::%s", *QuorifiedEnumName, *EnumeratorDisplayName);
}

QRFY_FString FormatByteDefault(const QRFY_FString& DefaultValue, const IQCW_FByteProperty& Byte,
                               const ConversionContextManager* Manager)
{
    const std::shared_ptr<IQCW_UEnum> Enum = Byte.GetEnum();
    if (!Enum)
    {
        return FormatNumberDefault(DefaultValue);
    }
    if (Enum->IsNative())
    {
        return FormatEnumeratorDefault(QRFY_FString(Enum->GetName()), DefaultValue);
    }
    return FormatUserEnumDefault(DefaultValue, *Enum, Manager);
}

QRFY_FString FormatObjectReferenceDefault(const QRFY_FString& DefaultValue, const PropertyHandle& Property)
{
    if (DefaultValue.Equals(L"None", ESearchCase::CaseSensitive) || IsKind<IQCW_FClassProperty>(Property))
    {
        return QRFY_FString(L"nullptr");
    }
    if (IsKind<IQCW_FSoftClassProperty>(Property))
    {
        return QRFY_FString::Printf(L"%s{ FSoftClassPath{ L\"%s\" } }", *CppTypeOf(*Property),
                                    *LiteralContent(DefaultValue));
    }
    if (IsKind<IQCW_FSoftObjectProperty>(Property))
    {
        return QRFY_FString::Printf(L"%s{ FSoftObjectPath{ L\"%s\" } }", *CppTypeOf(*Property),
                                    *LiteralContent(DefaultValue));
    }
    if (IsKind<IQCW_FObjectProperty>(Property) || IsKind<IQCW_FWeakObjectProperty>(Property))
    {
        // The host decides whether a reference of that class can stand in an initialiser at all. Where it can, the
        // exported text is written as it comes, so only a text that cannot reach beyond itself is kept.
        const std::shared_ptr<IQCW_UClass> Class = As<IQCW_FObjectPropertyBase>(Property)->GetPropertyClass();
        if (GetHostEngine()->IsPropertyDefaultSupported(Class))
        {
            return QRFY_FString();
        }
        if (!DefaultValueText::IsInertReferenceText(DefaultValue.GetData()))
        {
            DefaultValueRefusals::Report(DefaultValue);
            return QRFY_FString();
        }
        return DefaultValue;
    }
    ReportAndThrow<StructConversionContextException>(L"%s", L"Attempting formatting an unknown object property base");
}

// The exported text without its enclosing characters (the parentheses, which are not inspected) and white space.
QRFY_FString ContainerInside(QRFY_FString Text)
{
    if (!Text.IsEmpty())
    {
        Text.RightChopInline(1);
        Text.LeftChopInline(1);
    }
    return Text.TrimStartAndEnd(ContainerWhiteSpace);
}

// An element of an enum type (an enum property or a byte property with an enum).
bool IsEnumElement(const PropertyHandle& Element)
{
    const auto Byte = As<IQCW_FByteProperty>(Element);
    return IsKind<IQCW_FEnumProperty>(Element) || (Byte && Byte->GetEnum());
}

// A soft reference element: "None" is no reference; any other text is the path, written as a string literal as
// the single form writes it (a string literal keeps its inside, other text is escaped).
QRFY_FString FormatSoftPathElement(const QRFY_FString& Element)
{
    if (Element.IsEmpty())
    {
        return QRFY_FString();
    }
    if (Element.Equals(L"None", ESearchCase::CaseSensitive))
    {
        return QRFY_FString(L"nullptr");
    }
    return QRFY_FString::Printf(L"\"%s\"", *LiteralContent(Element));
}

// An element written one by one in its single form: every kind but structs, hard references and texts, which
// have their own forms, and kinds that cannot stand in an array or set.
bool IsSingleValueElement(const PropertyHandle& Element)
{
    return IsKind<IQCW_FBoolProperty>(Element) || IsKind<IQCW_FNumericProperty>(Element) ||
           IsKind<IQCW_FEnumProperty>(Element) || IsKind<IQCW_FNameProperty>(Element) ||
           IsKind<IQCW_FStrProperty>(Element) || IsKind<IQCW_FWeakObjectProperty>(Element) ||
           IsKind<IQCW_FSoftObjectProperty>(Element) || IsKind<IQCW_FInterfaceProperty>(Element) ||
           IsKind<IQCW_FDelegateProperty>(Element) || IsKind<IQCW_FMulticastDelegateProperty>(Element);
}

// The single value of an element. Numbers skip the floating-point step (it looks at the container, so their text
// stays as the engine wrote it) and soft paths the type around them; enumerators name their enum as a single enum
// default does.
QRFY_FString FormatElement(const QRFY_FString& Element, const PropertyHandle& InnerProperty,
                           const ConversionContextManager* Manager)
{
    if (IsEnumElement(InnerProperty))
    {
        return ContextHelpers::FormatDefaultValueFor(Element, InnerProperty, nullptr, nullptr, Manager);
    }
    if (IsKind<IQCW_FBoolProperty>(InnerProperty))
    {
        return FormatBoolDefault(Element);
    }
    if (IsKind<IQCW_FNumericProperty>(InnerProperty))
    {
        return FormatNumericDefault(Element, InnerProperty);
    }
    if (IsKind<IQCW_FWeakObjectProperty>(InnerProperty))
    {
        return FormatObjectReferenceDefault(Element, InnerProperty);
    }
    if (IsKind<IQCW_FSoftObjectProperty>(InnerProperty))
    {
        return FormatSoftPathElement(Element);
    }
    // Strings, names, interfaces and delegates.
    return ContextHelpers::FormatDefaultValueFor(Element, InnerProperty, nullptr, nullptr, Manager);
}

// Every element in its single form; an element that comes out empty keeps its place with its constructed default.
QRFY_FString FormatEachElement(const QRFY_FString& Inside, const PropertyHandle& InnerProperty,
                               const ConversionContextManager* Manager)
{
    QRFY_TArray<QRFY_FString> Elements = SplitTopLevelSegments(Inside);
    for (QRFY_FString& Element : Elements)
    {
        Element = DefaultValueFormatting::InitialiserOrConstructed(FormatElement(Element, InnerProperty, Manager),
                                                                   *InnerProperty, Manager);
    }
    return QRFY_FString::Printf(L"{ %s }", *QRFY_FString::Join(Elements, L", "));
}

// Text elements are each written as a single text default; an empty string literal takes the constructed default.
QRFY_FString FormatTextElements(const QRFY_FString& Inside, const PropertyHandle& InnerProperty,
                                const ConversionContextManager* Manager)
{
    QRFY_TArray<QRFY_FString> Elements = SplitTopLevelSegments(Inside);
    for (QRFY_FString& Element : Elements)
    {
        if (Element.Equals(L"\"\"", ESearchCase::CaseSensitive))
        {
            Element = ContextHelpers::ConstructDefaultValue(*InnerProperty, Manager);
        }
        else if (!Element.IsEmpty())
        {
            Element = FormatTextDefault(Element);
        }
    }
    return QRFY_FString::Printf(L"{ %s }", *QRFY_FString::Join(Elements, L", "));
}

QRFY_FString FormatArrayOrSetDefault(const QRFY_FString& DefaultValue, const PropertyHandle& Property,
                                     const PropertyHandle& InnerProperty, const ConversionContextManager* Manager)
{
    const QRFY_FString Inside = ContainerInside(DefaultValue);
    if (Inside.IsEmpty())
    {
        return QRFY_FString();
    }
    if (!InnerProperty)
    {
        ReportAndThrow<ContextHelperException>(L"%s", L"Invalid inner property on container");
    }

    QRFY_FString Output;
    if (IsKind<IQCW_FStructProperty>(InnerProperty))
    {
        const auto Array = As<IQCW_FArrayProperty>(Property);
        QRFY_TArray<QRFY_FString> ElementDefaultValueStrs;
        ContextHelpers::ParseContainerDefaultValue(Inside, [&](const QRFY_FString& Element) {
            const PropertyHandle ElementProperty =
                Array ? Array->GetInner() : As<IQCW_FSetProperty>(Property)->GetElementProp();
            ElementDefaultValueStrs.Add(DefaultValueFormatting::InitialiserOrConstructed(
                ContextHelpers::FormatDefaultValueFor(Element, ElementProperty, nullptr, nullptr, Manager),
                *ElementProperty, Manager));
            return ContextHelpers::EParseCallbackResult::Continue;
        });
        const QRFY_FString JoinedDefaultValues = QRFY_FString::Join(ElementDefaultValueStrs, L",");
        Output = DefaultValueText::AddSpaceAfterCommas(QRFY_FString::Printf(L"{ %s }", *JoinedDefaultValues));
    }
    else if (IsKind<IQCW_FObjectProperty>(InnerProperty))
    {
        return QRFY_FString();
    }
    else if (IsKind<IQCW_FTextProperty>(InnerProperty))
    {
        Output = FormatTextElements(Inside, InnerProperty, Manager);
    }
    else if (IsSingleValueElement(InnerProperty))
    {
        Output = FormatEachElement(Inside, InnerProperty, Manager);
    }
    else
    {
        // No element of another kind has a form its text could take.
        return QRFY_FString();
    }

    if (IsKind<IQCW_FBoolProperty>(InnerProperty))
    {
        Output.ToLowerInline();
    }
    return Output;
}

QRFY_FString FormatMapDefault(const QRFY_FString& DefaultValue, const PropertyHandle& KeyProperty,
                              const PropertyHandle& ValueProperty, const ConversionContextManager* Manager)
{
    if (!KeyProperty)
    {
        ReportAndThrow<ContextHelperException>(L"%s", L"Invalid first inner property on container");
    }
    if (!ValueProperty)
    {
        ReportAndThrow<ContextHelperException>(L"%s", L"Invalid second inner property on container");
    }
    const QRFY_FString Inside = ContainerInside(DefaultValue);
    if (Inside.IsEmpty() || IsKind<IQCW_FObjectProperty>(KeyProperty) || IsKind<IQCW_FObjectProperty>(ValueProperty))
    {
        return QRFY_FString();
    }

    QRFY_TArray<std::pair<QRFY_FString, QRFY_FString>> KVPs;
    ContextHelpers::ParseContainerDefaultValue(Inside, [&](const QRFY_FString& Entry) {
        KVPs.Add(ContextHelpers::FormatMapEntryDefaultValue(Entry, KeyProperty, ValueProperty, Manager));
        return ContextHelpers::EParseCallbackResult::Continue;
    });
    QRFY_FString JoinedKVPs;
    for (const auto& [Key, Value] : KVPs)
    {
        JoinedKVPs.Appendf(L"{ %s, %s }, ",
                           *DefaultValueFormatting::InitialiserOrConstructed(Key, *KeyProperty, Manager),
                           *DefaultValueFormatting::InitialiserOrConstructed(Value, *ValueProperty, Manager));
    }
    if (!JoinedKVPs.IsEmpty())
    {
        JoinedKVPs.LeftChopInline(2);
    }
    return QRFY_FString::Printf(L"{ %s }", *JoinedKVPs);
}

// Floating-point numbers get the literal of their C++ type: float (also a double exposed on spawn, which is
// declared as a float) with "f" and a decimal point, double with at least one fractional digit.
void ApplyFloatingPointForm(QRFY_FString& OutDefaultValue, const PropertyHandle& Property)
{
    const auto Numeric = As<IQCW_FNumericProperty>(Property);
    // The limit of a type that stands for a number that is not finite is no literal.
    if (OutDefaultValue.IsEmpty() || !Numeric || !Numeric->IsFloatingPoint() ||
        DefaultValueText::UsesNumericLimits(OutDefaultValue.GetData()))
    {
        return;
    }
    const bool bDouble = IsKind<IQCW_FDoubleProperty>(Property);
    if (IsKind<IQCW_FFloatProperty>(Property) || (bDouble && Property->HasMetaData(L"ExposeOnSpawn")))
    {
        OutDefaultValue.TrimTrailingZerosInline(0);
        const std::wstring& Digits = OutDefaultValue.GetData();
        if (Digits.find_first_of(L".eE") == std::wstring::npos)
        {
            OutDefaultValue.AppendChar(L'.');
        }
        OutDefaultValue.AppendChar(L'f');
    }
    else if (bDouble)
    {
        OutDefaultValue.TrimTrailingZerosInline(1);
    }
}
} // namespace

QRFY_FString ContextHelpers::FormatDefaultValueFor(const QRFY_FString& DefaultValue,
                                                   std::shared_ptr<const IQCW_FProperty> Property,
                                                   std::shared_ptr<const IQCW_FProperty> InnerProperty,
                                                   std::shared_ptr<const IQCW_FProperty> SecondInnerProperty,
                                                   const ConversionContextManager* Manager)
{
    if (DefaultValue.IsEmpty())
    {
        return QRFY_FString();
    }

    QRFY_FString OutDefaultValue = DefaultValue;
    // The kinds are recognised in this order; the first that matches decides.
    if (IsKind<IQCW_FBoolProperty>(Property))
    {
        OutDefaultValue = FormatBoolDefault(DefaultValue);
    }
    else if (IsKind<IQCW_FEnumProperty>(Property))
    {
        OutDefaultValue = FormatEnumeratorDefault(CppTypeOf(*Property), DefaultValue);
    }
    else if (const auto Byte = As<IQCW_FByteProperty>(Property))
    {
        OutDefaultValue = FormatByteDefault(DefaultValue, *Byte, Manager);
    }
    else if (IsKind<IQCW_FNameProperty>(Property) || IsKind<IQCW_FStrProperty>(Property))
    {
        OutDefaultValue = FormatStringDefault(DefaultValue);
    }
    else if (IsKind<IQCW_FTextProperty>(Property))
    {
        OutDefaultValue = FormatTextDefault(DefaultValue);
    }
    else if (IsKind<IQCW_FObjectPropertyBase>(Property))
    {
        OutDefaultValue = FormatObjectReferenceDefault(DefaultValue, Property);
    }
    else if (IsKind<IQCW_FArrayProperty>(Property) || IsKind<IQCW_FSetProperty>(Property))
    {
        OutDefaultValue = FormatArrayOrSetDefault(OutDefaultValue, Property, InnerProperty, Manager);
    }
    else if (IsKind<IQCW_FMapProperty>(Property))
    {
        OutDefaultValue = FormatMapDefault(OutDefaultValue, InnerProperty, SecondInnerProperty, Manager);
    }
    else if (const auto Struct = As<IQCW_FStructProperty>(Property))
    {
        // The struct forms need no floating-point step.
        return DefaultValueFormatting::FormatStructDefaultValue(DefaultValue, *Struct, Manager);
    }
    else if (IsKind<IQCW_FNumericProperty>(Property))
    {
        OutDefaultValue = FormatNumericDefault(DefaultValue, Property);
    }
    else if (IsKind<IQCW_FDelegateProperty>(Property))
    {
        OutDefaultValue = FormatDelegateDefault(DefaultValue);
    }
    else if (IsKind<IQCW_FInterfaceProperty>(Property) || IsKind<IQCW_FMulticastDelegateProperty>(Property))
    {
        // As for a field of these kinds, the exported text gives no initialiser.
        OutDefaultValue.Empty();
    }

    ApplyFloatingPointForm(OutDefaultValue, Property);
    return OutDefaultValue;
}

std::pair<QRFY_FString, QRFY_FString> ContextHelpers::FormatMapEntryDefaultValue(
    const QRFY_FString& EntryText, std::shared_ptr<const IQCW_FProperty> KeyProperty,
    std::shared_ptr<const IQCW_FProperty> ValueProperty, const ConversionContextManager* Manager)
{
    const auto [KeyText, ValueText] = SplitPair(EntryText);
    // The value is formatted first.
    QRFY_FString ValueInitialiser =
        FormatDefaultValueFor(ValueText, ValueProperty->AsShared(), nullptr, nullptr, Manager);
    QRFY_FString KeyInitialiser = FormatDefaultValueFor(KeyText, KeyProperty->AsShared(), nullptr, nullptr, Manager);
    return {std::move(KeyInitialiser), std::move(ValueInitialiser)};
}
} // namespace Quorify
