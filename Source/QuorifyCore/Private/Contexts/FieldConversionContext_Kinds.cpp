// The type text and default value of a field by its property's kind: texts, delegates, numbers, enums, references.

#include "Contexts/FieldConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Contexts/DefaultValueRefusals.h"
#include "Contexts/DefaultValueText.h"
#include "Foundation/CppText.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Quorify
{
namespace
{
// C++ form of an enum declared as "enum class" (IQCW_UEnum::GetCppForm).
constexpr uint8_t EnumClassForm = 2;

// Engine forms of a localised text and the number of string arguments each takes.
struct FLocalisedTextForm
{
    // The macro name that the whole text must begin with.
    std::wstring_view Macro;
    std::size_t ArgumentCount;
};
// The counts are the string arguments each macro takes: three for NSLOCTEXT, one for INVTEXT and
// two for LOCTABLE.
constexpr FLocalisedTextForm LocalisedTextForms[] = {{L"NSLOCTEXT", 3}, {L"INVTEXT", 1}, {L"LOCTABLE", 2}};

// Only spaces and tabs are skipped, so a line break between tokens makes the text fail the check.
bool IsSpace(wchar_t Character)
{
    return Character == L' ' || Character == L'\t';
}

// True when Text is exactly one call of the engine's localised-text macros whose arguments are all complete string
// literals: 'NSLOCTEXT("Ns", "Key", "Hi")', 'INVTEXT("Hi")', 'LOCTABLE("Table", "Key")'. Such a text is a C++
// expression of its own and nothing in it can reach outside its literals.
bool IsLocalisedTextCall(const std::wstring& Text)
{
    // The first form whose name prefixes the text decides the result. A name followed by anything
    // other than spaces and "(" fails at the parenthesis test, and a text that matches no form
    // gives false.
    for (const FLocalisedTextForm& Form : LocalisedTextForms)
    {
        if (!std::wstring_view(Text).starts_with(Form.Macro))
        {
            continue;
        }
        std::size_t Index = Form.Macro.size();
        // The lambda captures Index by reference, so each call advances the shared cursor past
        // spaces and tabs.
        auto SkipSpaces = [&] {
            while (Index < Text.size() && IsSpace(Text[Index]))
            {
                ++Index;
            }
        };
        SkipSpaces();
        if (Index >= Text.size() || Text[Index] != L'(')
        {
            return false;
        }
        ++Index;
        for (std::size_t Argument = 0; Argument < Form.ArgumentCount; ++Argument)
        {
            SkipSpaces();
            if (Argument > 0)
            {
                // Each argument after the first must be preceded by a comma, with spaces allowed
                // on both sides of it.
                if (Index >= Text.size() || Text[Index] != L',')
                {
                    return false;
                }
                ++Index;
                SkipSpaces();
            }
            if (Index >= Text.size() || Text[Index] != L'"')
            {
                return false;
            }
            // The literal ends at the first double quote that no backslash escapes.
            std::size_t End = Index + 1;
            while (End < Text.size() && Text[End] != L'"')
            {
                // A backslash skips the character after it, so an escaped quote never ends the
                // literal. A trailing backslash can push End past the text's size, which the test
                // below treats as no closing quote.
                End += Text[End] == L'\\' ? 2 : 1;
            }
            // The candidate literal, both quotes included, must also pass
            // CppText::IsCompleteStringLiteral, so a literal that runs to the end of the text is
            // refused.
            if (End >= Text.size() || !CppText::IsCompleteStringLiteral(Text.substr(Index, End - Index + 1)))
            {
                return false;
            }
            Index = End + 1;
        }
        SkipSpaces();
        // The closing parenthesis must be the last character. 'LOCTABLE("T", "K")' passes, while
        // 'INVTEXT("Hi") + X' is refused because text follows the ")".
        return Index + 1 == Text.size() && Text[Index] == L')';
    }
    return false;
}

template <typename Kind>
std::shared_ptr<const Kind> AsPropertyKind(const std::shared_ptr<const IQCW_FProperty>& Property)
{
    return CachedPointerCast<const Kind>(Property);
}
} // namespace

// The kinds are tested in this order and the first match decides. The enum, delegate and object
// tests run before the broader numeric and other cases, and a kind matched by none throws, which
// stops this field's fill.
void FieldConversionContext::FillFromKind(const IQCW_UObject& Owner)
{
    if (AsPropertyKind<IQCW_FBoolProperty>(Property))
    {
        // Bool, name and string defaults are formatted from the property alone, without inner
        // properties or the manager.
        DefaultValue = FormatPlainDefault();
    }
    else if (const auto EnumProperty = AsPropertyKind<IQCW_FEnumProperty>(Property))
    {
        FillFromEnumProperty(*EnumProperty);
    }
    else if (const auto Delegate = AsPropertyKind<IQCW_FMulticastDelegateProperty>(Property))
    {
        FillFromMulticastDelegate(*Delegate, Owner);
    }
    else if (AsPropertyKind<IQCW_FNumericProperty>(Property))
    {
        FillFromNumeric();
    }
    else if (const auto Reference = AsPropertyKind<IQCW_FObjectPropertyBase>(Property))
    {
        FillFromObjectReference(*Reference, Owner);
    }
    else if (const auto Interface = AsPropertyKind<IQCW_FInterfaceProperty>(Property))
    {
        FillFromInterfaceProperty(*this, Interface, QRFY_FString());
        // An interface member never gets an initialiser, whatever default the host exported.
        DefaultValue.Empty();
    }
    else if (AsPropertyKind<IQCW_FNameProperty>(Property) || AsPropertyKind<IQCW_FStrProperty>(Property))
    {
        DefaultValue = FormatPlainDefault();
    }
    else if (AsPropertyKind<IQCW_FTextProperty>(Property))
    {
        // A localised text keeps its exported form, which is a C++ expression; any other text becomes a literal.
        if (!DefaultValue.IsEmpty() && !IsLocalisedTextCall(DefaultValue.GetData()))
        {
            DefaultValue = FormatPlainDefault();
        }
    }
    else if (const auto Array = AsPropertyKind<IQCW_FArrayProperty>(Property))
    {
        FillFromArray(*Array);
    }
    else if (const auto Map = AsPropertyKind<IQCW_FMapProperty>(Property))
    {
        FillFromMap(*Map);
    }
    else if (const auto Set = AsPropertyKind<IQCW_FSetProperty>(Property))
    {
        FillFromSet(*Set);
    }
    else if (const auto Struct = AsPropertyKind<IQCW_FStructProperty>(Property))
    {
        // A struct default is formatted with the manager but no inner properties. The struct
        // itself becomes the member's dependency.
        DefaultValue = FormatDefault(nullptr, nullptr, Manager);
        AddTypeDependency(Struct->GetStruct(), 0);
    }
    else if (AsPropertyKind<IQCW_FDelegateProperty>(Property))
    {
        // A single-cast delegate keeps its exported binding ("Object.Function"); any other text is no initialiser.
        if (!DefaultValue.IsEmpty() && !DefaultValueText::IsDottedName(DefaultValue.GetData()))
        {
            // The refused text is reported before it is cleared, so the report still holds it.
            DefaultValueRefusals::Report(DefaultValue);
            DefaultValue.Empty();
        }
    }
    else
    {
        ReportAndThrow<FieldConversionContextException>(L"Unsupported type for Property, %s.",
                                                        Property->GetName().c_str());
    }
}

void FieldConversionContext::FillFromEnumProperty(const IQCW_FEnumProperty& EnumProperty)
{
    // The default is formatted before the enum is checked, so a null enum throws only after the
    // default has been read.
    DefaultValue = FormatPlainDefault();

    const std::shared_ptr<IQCW_UEnum> Enum = EnumProperty.GetEnum();
    if (!Enum)
    {
        ReportAndThrow<FieldConversionContextException>(L"EnumProperty, %s returned a null enum",
                                                        EnumProperty.GetName().c_str());
    }
    // A native enum keeps the host's type text and records only a dependency. A user enum gets its
    // generated name as the type text and records no dependency here.
    if (Enum->IsNative())
    {
        AddTypeDependency(Enum, 0);
        return;
    }
    QRFY_FString EnumTypeName = Manager->GetQuorifiedTypeName(Enum);
    // The prefix check is case-insensitive: "Colors" becomes "EColors", while "eColors" is kept as
    // it is.
    if (!EnumTypeName.StartsWith(L"E", ESearchCase::IgnoreCase))
    {
        EnumTypeName.InsertAt(0, L"E");
    }
    CppType = EnumTypeName;
}

void FieldConversionContext::FillFromMulticastDelegate(const IQCW_FMulticastDelegateProperty& Delegate,
                                                       const IQCW_UObject& Owner)
{
    IsMulticastDelegate = true;

    const std::shared_ptr<IQCW_UFunction> Signature = Delegate.GetSignatureFunction();
    if (!Signature)
    {
        ReportAndThrow<FieldConversionContextException>(
            L"MulticastDelegateProperty, %s returned a null signature function", Delegate.GetName().c_str());
    }
    SignatureMetaSpecifiers = ContextHelpers::GetMetaDataSpecifiers(std::shared_ptr<const IQCW_UObject>(Signature));

    for (const std::shared_ptr<IQCW_FProperty>& Parameter :
         GetHostEngine()->GetProperties(Signature, FieldListFlags::AllMembers))
    {
        // Each signature parameter context shares this field's manager and is filled with an empty
        // default. FillFrom is the parameter override, so the parameter form of the type text
        // applies.
        FunctionParameterConversionContext& ParameterContext = SignatureParameters.AddDefaulted_GetRef();
        ParameterContext.Manager = Manager;
        // The parameter fill: a signature parameter gets the parameter form of its type text.
        ParameterContext.FillFrom(Parameter, QRFY_FString(), Owner);
    }

    QRFY_FString ExtendedTypeText;
    QRFY_FString TypeName = ContextHelpers::GetCppTypeNameFromProperty(
        Property, &ExtendedTypeText, ExportFlags::DelegateTypeFlags, true, QRFY_FString());
    // The engine decorates the names of Blueprint delegate types; "__pf_" goes first.
    TypeName.ReplaceInline(L"__pf_", L"", ESearchCase::IgnoreCase);
    // The owner suffix is removed wherever it appears, ignoring case:
    // "FOnHit_MulticastDelegate_MyOwner" with owner "MyOwner" becomes "FOnHit".
    TypeName.ReplaceInline(L"_MulticastDelegate", L"", ESearchCase::IgnoreCase);
    TypeName.ReplaceInline(*QRFY_FString::Printf(L"_%s", Owner.GetName().c_str()), L"", ESearchCase::IgnoreCase);
    TypeName.RemoveWhitespace();

    CppType = TypeName;
    // Multicast delegate members never get an initialiser.
    DefaultValue.Empty();
}

void FieldConversionContext::FillFromNumeric()
{
    if (const auto Byte = AsPropertyKind<IQCW_FByteProperty>(Property))
    {
        // Only a byte property with an enum takes the enum path; a plain byte falls through and is
        // treated as a number.
        if (const std::shared_ptr<IQCW_UEnum> Enum = Byte->GetEnum())
        {
            FillFromByteEnum(Enum);
            return;
        }
    }
    // A double exposed on spawn is declared as a float.
    if (AsPropertyKind<IQCW_FDoubleProperty>(Property) && Property->HasMetaData(L"ExposeOnSpawn"))
    {
        // Only the type text changes here; the default is still formatted as a number below.
        CppType = QRFY_FString(L"float");
    }
    DefaultValue = FormatPlainDefault();
}

void FieldConversionContext::FillFromByteEnum(const std::shared_ptr<IQCW_UEnum>& Enum)
{
    // The bare generated name is kept apart from CppType, because CppType may become
    // "TEnumAsByte<...>" and cannot then serve as a qualifier.
    const QRFY_FString EnumTypeName = Manager->GetQuorifiedTypeName(Enum);
    CppType = GetEnumCppType(Enum);
    AddTypeDependency(Enum, 0);
    // With no default there is nothing to translate or qualify, so only the type text and the
    // dependency are set.
    if (DefaultValue.IsEmpty())
    {
        return;
    }

    // The editor stores enumerator names of user-defined enums ("NewEnumerator3"); the generated enum has its own.
    if (const auto UserEnum = CachedPointerCast<const IQCW_UUserDefinedEnum>(Enum))
    {
        // A user enum must have a filled context with at least one value; both a missing context
        // and an empty one throw.
        const EnumConversionContext* EnumContext = Manager->GetContextForEnum(*UserEnum);
        if (EnumContext == nullptr)
        {
            ReportAndThrow<FieldConversionContextException>(
                L"ByteProperty, %s refers to enum, %s which has no conversion context", Property->GetName().c_str(),
                Enum->GetName().c_str());
        }
        if (EnumContext->Values.Num() == 0)
        {
            ReportAndThrow<FieldConversionContextException>(
                L"ByteProperty, %s refers to enum, %s whose conversion context has no values",
                Property->GetName().c_str(), Enum->GetName().c_str());
        }
        // The editor's enumerator name is matched against each value's host name and replaced with
        // its generated C++ name.
        const EnumValueInfo* Found = EnumContext->Values.FindByPredicate(
            [this](const EnumValueInfo& Value) { return Value.EnumName == DefaultValue.GetData(); });
        if (Found != nullptr)
        {
            DefaultValue = QRFY_FString(Found->QuorifiedEnumName);
        }
        else if (DefaultValue.GetData() == L"(INVALID)")
        {
            // The enum's implicit maximum.
            DefaultValue = QRFY_FString(EnumContext->Values[static_cast<int32_t>(EnumContext->Values.Num() - 1)]
                                            .QuorifiedEnumName);
        }
    }

    // An enum class is qualified by CppType, which is its plain name. Other forms use the bare
    // name, so a regular native enum "EOld" with default "A" gives "EOld::A" rather than
    // "TEnumAsByte<EOld>::A".
    const QRFY_FString& Prefix = Enum->GetCppForm() == EnumClassForm ? CppType : EnumTypeName;
    const QRFY_FString Qualifier = QRFY_FString::Printf(L"%s::", *Prefix);
    // A constructed class default ("EColors::Red") names its enum already; qualifying it again would not compile.
    const bool bQualified = DefaultValue.StartsWith(Qualifier, ESearchCase::CaseSensitive);
    // Only the part after an existing qualifier is tested, so "EColors::Red" is checked as "Red".
    const std::wstring_view Enumerator =
        std::wstring_view(DefaultValue.GetData()).substr(bQualified ? Qualifier.GetData().size() : 0);
    // The enumerator lands in the generated code: a text that is no identifier gives no initialiser.
    if (!DefaultValueText::IsCppIdentifier(Enumerator))
    {
        DefaultValueRefusals::Report(DefaultValue);
        DefaultValue.Empty();
    }
    else if (!bQualified)
    {
        DefaultValue = QRFY_FString::Printf(L"%s::%s", *Prefix, *DefaultValue);
    }
}

void FieldConversionContext::FillFromObjectReference(const IQCW_FObjectPropertyBase& Reference,
                                                     const IQCW_UObject& Owner)
{
    DefaultValue = FormatPlainDefault();

    const std::shared_ptr<IQCW_UClass> PropertyClass = Reference.GetPropertyClass();
    if (!PropertyClass)
    {
        ReportAndThrow<FieldConversionContextException>(
            L"ObjectPropertyBaseProperty, %s returned a null property class pointer", Reference.GetName().c_str());
    }
    AddTypeDependency(PropertyClass, 0);

    // For a Blueprint class, the host's name is first replaced with the generated name. Any
    // leftover "_C" is then stripped from the plain, pointer and wrapped forms ("X_C*", "X_C",
    // "<X_C*>", "<X_C>").
    if (!PropertyClass->IsNative())
    {
        // The Blueprint class's own name ("ABP_Door_C") becomes the generated class's name.
        const QRFY_FString BPTypeName = Manager->GetBPTypeName(PropertyClass);
        CppType.ReplaceInline(*BPTypeName, *Manager->GetQuorifiedTypeName(PropertyClass), ESearchCase::IgnoreCase);
        if (CppType.EndsWith(L"_C*", ESearchCase::IgnoreCase))
        {
            CppType.LeftChopInline(3);
            CppType.AppendChar(L'*');
        }
        CppType.RemoveFromEnd(L"_C");
        CppType.ReplaceInline(L"_C*>", L"*>", ESearchCase::CaseSensitive);
        CppType.ReplaceInline(L"_C>", L">", ESearchCase::CaseSensitive);
    }

    // A widget Blueprint's reference to one of its own widgets is bound to it.
    if (const auto WidgetClass =
            CachedPointerCast<const IQCW_UWidgetBlueprintGeneratedClass>(Owner.AsSharedConst()))
    {
        const std::shared_ptr<IQCW_UWidgetTree> WidgetTree = WidgetClass->GetWidgetObject();
        // "BindWidget" is added only when the widget tree holds a widget with the property's exact
        // name and the engine reports the class as convertible.
        if (WidgetTree && WidgetTree->FindWidget(Property->GetName()) &&
            GetHostEngine()->IsFieldConvertible(PropertyClass))
        {
            MetaSpecifiers.Add(QRFY_FString(L"BindWidget"));
        }
    }

    if (const auto ClassReference = AsPropertyKind<IQCW_FClassProperty>(Property))
    {
        const std::shared_ptr<IQCW_UClass> MetaClass = ClassReference->GetMetaClass();
        AddTypeDependency(MetaClass, 0);
        // A native meta class is named from the engine's prefix and name: prefix "A" and name
        // "Actor" give "TSubclassOf<AActor>". A null prefix gives the bare name.
        if (MetaClass->IsNative())
        {
            const wchar_t* Prefix = MetaClass->GetPrefixCPP();
            CppType = QRFY_FString::Printf(L"TSubclassOf<%s%s>", Prefix ? Prefix : L"", MetaClass->GetName().c_str());
        }
        else
        {
            CppType = QRFY_FString::Printf(L"TSubclassOf<%s>", *Manager->GetQuorifiedTypeName(MetaClass));
            CppType.ReplaceInline(L"_C>", L">", ESearchCase::CaseSensitive);
        }
    }
    else if (const auto SoftClassReference = AsPropertyKind<IQCW_FSoftClassProperty>(Property))
    {
        // Only the meta class is named by the type text.
        TypeDependencies = QRFY_TArray<TypeDependencyInfo>();
        // The reset above discards the property-class dependency added earlier, leaving this meta
        // class as the only one.
        AddTypeDependency(SoftClassReference->GetMetaClass(), 0);
    }
    else if (AsPropertyKind<IQCW_FObjectProperty>(Property))
    {
        // "AActor*" becomes "TObjectPtr<AActor>". A hard object reference gets no initialiser,
        // even though one was formatted above.
        CppType = QRFY_FString::Printf(L"TObjectPtr<%s>", *CppType.LeftChop(1));
        DefaultValue.Empty();
    }
    else if (!AsPropertyKind<IQCW_FWeakObjectProperty>(Property) && !AsPropertyKind<IQCW_FSoftObjectProperty>(Property))
    {
        ReportAndThrow<FieldConversionContextException>(
            L"Couldn't find property subtype for ObjectPropertyBaseProperty, %s ", Reference.GetName().c_str());
    }
}
} // namespace Quorify
