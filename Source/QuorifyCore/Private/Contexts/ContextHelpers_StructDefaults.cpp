// Struct default values as C++ initialisers: math structs in compact form, other structs member by member.

#include "Contexts/ContextHelpers.h"

#include "Contexts/DefaultValueFormatting.h"
#include "Contexts/DefaultValueRefusals.h"
#include "Contexts/DefaultValueText.h"
#include "Contexts/MemberDefaults.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "QRFY_TArray.h"
#include "QuorifyCoreExceptions.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StringUtilities.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace Quorify
{
namespace
{
using PropertyHandle = std::shared_ptr<const IQCW_FProperty>;

// Why the text cannot be read. The fill of the field whose default it is names the field and its asset.
[[noreturn]] void Fail(const wchar_t* Message)
{
    ReportAndThrow<ContextHelperException>(L"%s", Message);
}

// The same, when the text names a member its struct lacks, or gives one member twice: the user is told which.
[[noreturn]] void FailOnMissingMember(const wchar_t* Message, const QRFY_FString& Member)
{
    UnreadableDefaultException Exception(
        QRFY_FString::Printf(L"%s (its struct has no member %s)", Message, *Member).GetData(),
        QRFY_FString::Printf(L"it names %s, a member its struct does not have", *Member).GetData());
    ThrowReported(Exception);
}
[[noreturn]] void FailOnRepeatedMember(const wchar_t* Message, const QRFY_FString& Member)
{
    UnreadableDefaultException Exception(
        Message, QRFY_FString::Printf(L"it gives the member %s more than one value", *Member).GetData());
    ThrowReported(Exception);
}

bool IsListed(const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& Structs,
              const std::shared_ptr<IQCW_UScriptStruct>& Struct)
{
    return std::any_of(Structs.begin(), Structs.end(),
                       [&](const std::shared_ptr<IQCW_UScriptStruct>& Listed) { return Listed == Struct; });
}

// A struct the host wants listed before it gets an initialiser, and that neither settings list holds.
bool IsUnlistedStruct(const std::shared_ptr<IQCW_UScriptStruct>& Struct)
{
    if (!Struct || !Struct->RequiresListedDefault())
    {
        return false;
    }
    const QuorifyCoreSettings* Settings = GetCoreSettings();
    return !IsListed(Settings->GetDefaultValueStructs(), Struct) &&
           !IsListed(Settings->GetDefaultValueStructs2(), Struct);
}

// True when every part is a plain decimal number: the only text a struct's compact form may put into the code.
bool AreAllPlainNumbers(const QRFY_TArray<QRFY_FString>& Parts)
{
    return std::all_of(Parts.begin(), Parts.end(),
                       [](const QRFY_FString& Part) { return DefaultValueText::IsPlainNumber(Part.GetData()); });
}

// Every number part of a math struct as C++: a plain number with trailing zeros removed down to one fractional
// digit, a number that is not finite as the limit of a double (the math structs hold doubles). False, with the parts
// unchanged, when a part is neither.
bool FormatNumberParts(QRFY_TArray<QRFY_FString>& Parts)
{
    QRFY_TArray<QRFY_FString> Formatted;
    for (const QRFY_FString& Part : Parts)
    {
        QRFY_FString Number = DefaultValueText::IsPlainNumber(Part.GetData())
                                  ? Part.TrimTrailingZeros(1)
                                  : DefaultValueText::NonFiniteConstant(Part.GetData(), L"double");
        if (Number.IsEmpty())
        {
            return false;
        }
        Formatted.Add(std::move(Number));
    }
    Parts = std::move(Formatted);
    return true;
}

// The number parts of Text split at ",", as FormatNumberParts writes them, joined by ", "; nothing when a part is no
// number.
std::optional<QRFY_FString> JoinNumberParts(const QRFY_FString& Text)
{
    QRFY_TArray<QRFY_FString> Parts;
    Text.ParseIntoArray(Parts, L",", true);
    if (!FormatNumberParts(Parts))
    {
        return std::nullopt;
    }
    return QRFY_FString::Join(Parts, L", ");
}

// The engine's constant for the numbers, or "<Type> { <numbers> }". A limit is no number the constants are read
// from.
QRFY_FString VectorForm(const QRFY_FString& Type, const QRFY_FString& Numbers)
{
    QRFY_FString Text = Numbers;
    if (DefaultValueText::UsesNumericLimits(Numbers.GetData()) || !ContextHelpers::FormatVectorDefaultValue(Type, Text))
    {
        Text = QRFY_FString::Printf(L"%s { %s }", *Type, *Numbers);
    }
    return Text;
}

// A vector or rotator; no initialiser when a part is no plain number.
QRFY_FString FormatVectorDefault(const QRFY_FString& DefaultValue, const QRFY_FString& Type)
{
    const std::optional<QRFY_FString> Numbers = JoinNumberParts(DefaultValue);
    if (!Numbers)
    {
        DefaultValueRefusals::Report(DefaultValue);
        return QRFY_FString();
    }
    return VectorForm(Type, *Numbers);
}

// A quaternion; no initialiser when a component is no plain number.
QRFY_FString FormatQuatDefault(const QRFY_FString& DefaultValue, const QRFY_FString& Type)
{
    // Without the enclosing parentheses.
    const QRFY_FString Inside = DefaultValue.RightChop(1).LeftChop(1);
    QRFY_TArray<QRFY_FString> QuatParts;
    Inside.ParseIntoArray(QuatParts, L",", true);
    if (QuatParts.Num() != 4)
    {
        Fail(L"Quaternion should have had 4 parts to it");
    }
    for (QRFY_FString& Part : QuatParts)
    {
        if (!Part.IsEmpty())
        {
            // The component label, as in "X=".
            Part.RightChopInline(2);
        }
    }
    if (!FormatNumberParts(QuatParts))
    {
        DefaultValueRefusals::Report(DefaultValue);
        return QRFY_FString();
    }
    return VectorForm(Type, StringUtilities::JoinStrings(QuatParts, L", "));
}

// A transform; no initialiser when a part of its translation, rotation or scale is no plain number.
QRFY_FString FormatTransformDefault(const QRFY_FString& DefaultValue, const QRFY_FString& Type)
{
    static const std::array<const wchar_t*, 3> PartTypes{L"FVector", L"FRotator", L"FVector"};
    QRFY_TArray<QRFY_FString> TransformParts;
    DefaultValue.ParseIntoArray(TransformParts, L"|", true);
    if (TransformParts.Num() == 0)
    {
        Fail(L"Transform has no parts to it");
    }
    // Translation, rotation and scale, in this order.
    if (TransformParts.Num() != 3)
    {
        Fail(L"Transform should have had 3 parts to it");
    }
    for (int32_t Index = 0; Index < 3; ++Index)
    {
        const std::optional<QRFY_FString> Numbers = JoinNumberParts(TransformParts[Index]);
        if (!Numbers)
        {
            DefaultValueRefusals::Report(DefaultValue);
            return QRFY_FString();
        }
        TransformParts[Index] = VectorForm(QRFY_FString(PartTypes[Index]), *Numbers);
    }
    if (TransformParts[0].Equals(L"FVector::ZeroVector", ESearchCase::CaseSensitive) &&
        TransformParts[1].Equals(L"FRotator::ZeroRotator", ESearchCase::CaseSensitive) &&
        TransformParts[2].Equals(L"FVector::OneVector", ESearchCase::CaseSensitive))
    {
        return QRFY_FString(L"FTransform::Identity");
    }
    // The constructor takes rotation, translation and scale.
    return QRFY_FString::Printf(L"%s { %s, %s, %s }", *Type, *TransformParts[1], *TransformParts[0],
                                *TransformParts[2]);
}

// Another struct's text without member names is kept only when it is plain numbers separated by single commas:
// nothing else in it has a form the code could take.
QRFY_FString FormatOtherCompactDefault(const QRFY_FString& DefaultValue)
{
    QRFY_TArray<QRFY_FString> Parts;
    DefaultValue.ParseIntoArray(Parts, L",", false);
    return AreAllPlainNumbers(Parts) ? DefaultValue : QRFY_FString();
}

// The compact texts of the math structs and of other structs.
QRFY_FString FormatSpecialForm(const QRFY_FString& DefaultValue, const QRFY_FString& Type)
{
    if (Type.Equals(L"FVector", ESearchCase::CaseSensitive) || Type.Equals(L"FRotator", ESearchCase::CaseSensitive))
    {
        return FormatVectorDefault(DefaultValue, Type);
    }
    if (Type.Equals(L"FQuat", ESearchCase::CaseSensitive))
    {
        return FormatQuatDefault(DefaultValue, Type);
    }
    if (Type.Equals(L"FTransform", ESearchCase::CaseSensitive))
    {
        return FormatTransformDefault(DefaultValue, Type);
    }
    return FormatOtherCompactDefault(DefaultValue);
}

// Reads a member-wise struct text "(Name=Value,...)" into one initialiser per member of the struct.
class MemberWiseReader
{
public:
    MemberWiseReader(const IQCW_FStructProperty& InStructProperty, const ConversionContextManager* InManager)
        : Struct(InStructProperty.GetStruct()), Manager(InManager)
    {
    }

    QRFY_FString Read(const QRFY_FString& DefaultValue, const QRFY_FString& Type)
    {
        Text = DefaultValue;
        if (!Text.IsEmpty())
        {
            Text.RightChopInline(1);
            Text.LeftChopInline(1);
        }
        for (Position = 0; Position < Text.Len(); ++Position)
        {
            ReadCharacter(Text[Position]);
        }
        return Complete(Type);
    }

private:
    struct FMemberValue
    {
        QRFY_FString Name;
        QRFY_FString Initialiser;
        // The value equals the default the member was declared with.
        bool bUnchanged = false;
    };

    bool IsLastPosition() const { return Position == Text.Len() - 1; }

    void ReadCharacter(wchar_t Character)
    {
        // Inside a quoted value every character belongs to the value; the last one still ends it.
        if (!bReadingKey && (ValueQuotes.IsInString() || Character == L'"'))
        {
            ValueQuotes.Step(Character);
            Value.AppendChar(Character);
            if (IsLastPosition())
            {
                AddFormattedMember();
            }
            return;
        }
        if (Character == L'=')
        {
            bReadingKey = false;
            if (IsLastPosition())
            {
                AddEmptyMember();
            }
            else if (Text[Position + 1] == L'(')
            {
                AddParenthesisedMember();
            }
            return;
        }
        if (bReadingKey)
        {
            Key.AppendChar(Character);
            return;
        }
        if (Character == L',' || IsLastPosition())
        {
            if (IsLastPosition())
            {
                Value.AppendChar(Character);
            }
            AddFormattedMember();
            return;
        }
        Value.AppendChar(Character);
        ValueQuotes.Step(Character);
        // A localised text is read whole: the commas between its arguments do not end the value.
        if (Value.Equals(L"NSLOCTEXT", ESearchCase::IgnoreCase))
        {
            ContextHelpers::CompleteNsLocTextInline(Value, Text, Position);
            // A call that ends the text ends its member too; no comma follows to complete it.
            if (Position >= Text.Len() - 1)
            {
                AddFormattedMember();
            }
        }
    }

    bool HasMember(const QRFY_FString& Name) const
    {
        return std::any_of(Members.begin(), Members.end(), [&](const FMemberValue& Member) {
            return Member.Name.Equals(Name, ESearchCase::CaseSensitive);
        });
    }

    PropertyHandle FindMember(const QRFY_FString& Name, const wchar_t* NotFoundMessage) const
    {
        std::shared_ptr<IQCW_FProperty> Member = Struct ? Struct->FindPropertyByName(Name.GetData()) : nullptr;
        if (!Member)
        {
            FailOnMissingMember(NotFoundMessage, Name);
        }
        return Member;
    }

    void StartNextMember()
    {
        Key.Empty();
        Value.Empty();
        ValueQuotes = DefaultValueText::QuoteTracker();
        bReadingKey = true;
    }

    // "Name=" at the end of the text: the member's constructed default.
    void AddEmptyMember()
    {
        if (Key.IsEmpty())
        {
            Fail(L"(0) Key came back empty during default value lookup");
        }
        if (HasMember(Key))
        {
            FailOnRepeatedMember(L"Key already exists during default value lookup", Key);
        }
        const PropertyHandle Member = FindMember(Key, L"(1) Field came back null during default value lookup");
        Members.push_back({Key, ContextHelpers::ConstructDefaultValue(*Member, Manager),
                           DefaultValueFormatting::RecordedDefaultValue(Manager, Member) == Value});
        StartNextMember();
    }

    // "Name=(...)": the first parenthesised group is the member's value.
    void AddParenthesisedMember()
    {
        const QRFY_FString Group = Text.RightChop(Position + 1);
        const PropertyHandle Member = FindMember(Key, L"(2) Field came back null during default value lookup");
        ContextHelpers::ParseContainerDefaultValue(Group, [&](const QRFY_FString& MemberText) {
            Position += MemberText.Len();
            PropertyHandle First;
            PropertyHandle Second;
            if (const auto Array = std::dynamic_pointer_cast<const IQCW_FArrayProperty>(Member))
            {
                First = Array->GetInner();
            }
            else if (const auto Set = std::dynamic_pointer_cast<const IQCW_FSetProperty>(Member))
            {
                First = Set->GetElementProp();
            }
            else if (const auto Map = std::dynamic_pointer_cast<const IQCW_FMapProperty>(Member))
            {
                First = Map->GetKeyProp();
                Second = Map->GetValueProp();
            }
            QRFY_FString Formatted = ContextHelpers::FormatDefaultValueFor(MemberText, Member, First, Second, Manager);
            if (Key.IsEmpty())
            {
                Fail(L"(1) Key came back empty during default value lookup");
            }
            Members.push_back({Key, std::move(Formatted), false});
            return ContextHelpers::EParseCallbackResult::Stop;
        });
        // Onto the comma after the group; the loop steps past it.
        ++Position;
        Key.Empty();
        bReadingKey = true;
    }

    // "Name=Value": the value formatted for the member.
    void AddFormattedMember()
    {
        if (HasMember(Key))
        {
            FailOnRepeatedMember(L"Struct default value already contains key", Key);
        }
        const PropertyHandle Member = FindMember(Key, L"(0) Field came back null during metadata lookup");
        Members.push_back({Key, ContextHelpers::FormatDefaultValueFor(Value, Member, nullptr, nullptr, Manager),
                           DefaultValueFormatting::RecordedDefaultValue(Manager, Member) == Value});
        StartNextMember();
    }

    // One initialiser per member of the struct, in the struct's member order: the value the text gave (names
    // compared ignoring case) or the member's constructed default.
    QRFY_FString Complete(const QRFY_FString& Type)
    {
        std::vector<FMemberValue> Ordered;
        for (const std::shared_ptr<IQCW_FProperty>& Member :
             GetHostEngine()->GetProperties(Struct, FieldListFlags::AllMembers))
        {
            if (!Member)
            {
                Fail(L"(3) Field came back null during metadata lookup");
            }
            const QRFY_FString MemberName(Member->GetName());
            const auto Given = std::find_if(Members.begin(), Members.end(), [&](const FMemberValue& Read) {
                return Read.Name.Equals(MemberName, ESearchCase::IgnoreCase);
            });
            if (Given != Members.end())
            {
                Ordered.push_back(*Given);
                // A value that formats to no initialiser (a struct that keeps its defaults, an empty container, a
                // reference the host leaves out) still holds its place.
                Ordered.back().Initialiser =
                    DefaultValueFormatting::InitialiserOrConstructed(Given->Initialiser, *Member, Manager);
                continue;
            }
            QRFY_FString Constructed = ContextHelpers::ConstructDefaultValue(*Member, Manager);
            const bool bUnchanged = DefaultValueFormatting::RecordedDefaultValue(Manager, Member) == Constructed;
            Ordered.push_back({MemberName, std::move(Constructed), bUnchanged});
        }

        const bool bAllUnchanged = std::all_of(Ordered.begin(), Ordered.end(),
                                               [](const FMemberValue& Member) { return Member.bUnchanged; });
        if (Ordered.empty() || bAllUnchanged)
        {
            // The struct keeps its own defaults.
            return QRFY_FString();
        }
        QRFY_TArray<QRFY_FString> Initialisers;
        for (const FMemberValue& Member : Ordered)
        {
            Initialisers.Add(Member.Initialiser);
        }
        QRFY_FString Result = QRFY_FString::Join(Initialisers, L", ");
        // A limit is no number the constants are read from.
        if (DefaultValueText::UsesNumericLimits(Result.GetData()) ||
            !ContextHelpers::FormatVectorDefaultValue(Type, Result))
        {
            Result = QRFY_FString::Printf(L"{ %s }", *Result);
        }
        return Result;
    }

    const std::shared_ptr<IQCW_UScriptStruct> Struct;
    const ConversionContextManager* Manager;

    QRFY_FString Text;
    int32_t Position = 0;
    QRFY_FString Key;
    QRFY_FString Value;
    DefaultValueText::QuoteTracker ValueQuotes;
    bool bReadingKey = true;
    std::vector<FMemberValue> Members;
};
} // namespace

QRFY_FString DefaultValueFormatting::FormatStructDefaultValue(const QRFY_FString& DefaultValue,
                                                              const IQCW_FStructProperty& StructProperty,
                                                              const ConversionContextManager* Manager)
{
    if (IsUnlistedStruct(StructProperty.GetStruct()))
    {
        return QRFY_FString();
    }
    if (DefaultValue.Equals(L"()", ESearchCase::CaseSensitive))
    {
        return QRFY_FString(L"{ }");
    }
    const QRFY_FString Type(StructProperty.GetCPPType(nullptr, 0));
    if (!DefaultValue.Contains(L"=", ESearchCase::IgnoreCase) || Type.Equals(L"FQuat", ESearchCase::CaseSensitive))
    {
        return FormatSpecialForm(DefaultValue, Type);
    }
    return MemberWiseReader(StructProperty, Manager).Read(DefaultValue, Type);
}
} // namespace Quorify
