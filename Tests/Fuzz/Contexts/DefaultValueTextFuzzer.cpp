// Runs the default-value text parsers on arbitrary text. They must end, raise nothing but the core's own failures,
// hand out groups and segments that lie in the text in order, never write a string or text initialiser that is not a
// well-formed literal, and write booleans, numbers, enumerators, references, interfaces, delegates and math structs
// only in the form of their kind, also as container items and struct members.
#include "Fuzz/Parsing/FuzzChecks.h"
#include "Fuzz/Parsing/HostAllocation.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/DefaultValueText.h"
#include "Contexts/PropertyValueText.h"
#include "Foundation/CppText.h"
#include "Foundation/MinidumpPlatform.h"
#include "Foundation/ModuleGlobals.h"
#include "QuorifyCoreExceptions.h"
#include "QuorifyDiagnosticExceptions.h"
#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// Failures are reported as always, but the report finds no module folder and writes nothing.
class NoReportPlatform final : public MinidumpPlatform
{
public:
    std::string GetModuleFileName() override { return std::string(); }
    MinidumpFileHandle CreateFile(const std::string&) override { return InvalidMinidumpFile; }
};

struct FormattedProperty
{
    std::shared_ptr<IQCW_FProperty> Property;
    std::shared_ptr<IQCW_FProperty> Inner;
    std::shared_ptr<IQCW_FProperty> Second;
};

// The engine objects every input is formatted for: one property of each kind, containers and structs.
struct Scene
{
    StandIn::ObjectRegistry Registry;
    // Build is constructed on Registry, so Registry must stay declared above it: members
    // initialise in declaration order, and swapping the two would hand Build a registry not yet
    // constructed.
    StandIn::Builder Build{Registry};
    // Every property that goes through Add, in the order added; CheckFormatting formats each input
    // once for each entry.
    std::vector<FormattedProperty> Formatted;
    // The named wrappers are copies of shared pointers that Formatted also holds, so CheckLiteral
    // and CheckScalar pick what to expect for a result by comparing pointers.
    std::shared_ptr<IQCW_FProperty> Label;
    std::shared_ptr<IQCW_FProperty> Caption;
    std::shared_ptr<IQCW_FProperty> Icon;
    std::shared_ptr<IQCW_FProperty> Flag;
    std::shared_ptr<IQCW_FProperty> Speed;
    std::shared_ptr<IQCW_FProperty> Angle;
    std::shared_ptr<IQCW_FProperty> EnumState;
    std::shared_ptr<IQCW_FProperty> Watched;
    std::shared_ptr<IQCW_FProperty> IntArray;
    std::shared_ptr<IQCW_FProperty> BoolArray;
    std::shared_ptr<IQCW_FProperty> StrArray;
    std::shared_ptr<IQCW_FProperty> NameSet;
    std::shared_ptr<IQCW_FProperty> IconArray;
    std::shared_ptr<IQCW_FProperty> LockArray;
    std::shared_ptr<IQCW_FProperty> Lock;
    std::shared_ptr<IQCW_FProperty> OnLock;
    std::shared_ptr<IQCW_FProperty> OnHit;
    std::shared_ptr<IQCW_FProperty> BoundStruct;
    // The Vector, Quat, Rotator and Transform struct properties and the array of Quat; every one
    // of them is held to IsMathInitialiser.
    std::vector<std::shared_ptr<IQCW_FProperty>> MathStructs;
    // EnumArray and EnumMap never go through Add, so they are not formatted; only CheckRemap uses
    // them.
    std::shared_ptr<IQCW_FProperty> EnumArray;
    std::shared_ptr<IQCW_FProperty> EnumMap;
    std::shared_ptr<IQCW_UObject> UserColors;

    Scene()
    {
        // Static, so the platform outlives the scene that registers it; it is set before anything
        // in the scene is built.
        static NoReportPlatform Platform;
        SetMinidumpPlatform(&Platform);
        GSharedHostEngine = StandIn::Engine::Get().GetSharedEngine();

        StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
        StandIn::StructRef Vector = Build.NativeStruct(L"Vector");
        StandIn::StructRef Quat = Build.NativeStruct(L"Quat");
        // Quat gets X, Y, Z and W doubles, while Vector skips W by testing the first character, so
        // it ends with X, Y and Z only.
        for (const wchar_t* Axis : {L"X", L"Y", L"Z", L"W"})
        {
            Quat.Property(EPropertyKind::Double, Axis);
            if (Axis[0] != L'W')
            {
                Vector.Property(EPropertyKind::Double, Axis);
            }
        }
        StandIn::StructRef Pair = Build.NativeStruct(L"Pair");
        Pair.Property(EPropertyKind::Int, L"A");
        Pair.Property(EPropertyKind::Str, L"B");
        // DoorState nests Pair as a struct member and as a map value, with an array, a text and a
        // name, so formatting has to go through several levels.
        StandIn::StructRef State = Build.UserStruct(L"DoorState");
        State.Property(EPropertyKind::Int, L"Count");
        State.Property(EPropertyKind::Struct, L"Inner").Of(Pair);
        State.Property(EPropertyKind::Array, L"Values").Element(EPropertyKind::Float);
        State.Property(EPropertyKind::Text, L"Caption");
        State.Property(EPropertyKind::Name, L"Tag");
        StandIn::PropertyRef Mapped = State.Property(EPropertyKind::Map, L"Mapped");
        Mapped.Element(EPropertyKind::Str);
        Mapped.Value(EPropertyKind::Struct).Of(Pair);
        StandIn::EnumRef Colors = Build.NativeEnum(L"EColor").Entry(L"Red").Entry(L"Green");
        // UserColors keeps this user enum's object for the remapping calls in CheckRemap.
        StandIn::EnumRef User = Build.UserEnum(L"Colors").Entry(L"NewEnumerator0").Entry(L"NewEnumerator1");
        UserColors = User.Get();

        // Add reads the record's Inner and Value when it is called, so a container's Element and
        // Value kinds are set before the container is passed here; the property wrapper is
        // returned so the caller can also keep it by name.
        const auto Add = [&](StandIn::PropertyRef Property) {
            const auto& Record = Property.Record();
            std::shared_ptr<IQCW_FProperty> Wrapper = Property.Get();
            Formatted.push_back({Wrapper, StandIn::WrapProperty(Record->Inner), StandIn::WrapProperty(Record->Value)});
            return Wrapper;
        };
        Label = Add(Door.Property(EPropertyKind::Str, L"Label"));
        Add(Door.Property(EPropertyKind::Name, L"Tag"));
        Caption = Add(Door.Property(EPropertyKind::Text, L"Caption"));
        Flag = Add(Door.Property(EPropertyKind::Bool, L"bOpen"));
        Speed = Add(Door.Property(EPropertyKind::Float, L"Speed"));
        Angle = Add(Door.Property(EPropertyKind::Double, L"Angle"));
        // Unnamed in the scene, so CheckScalar has no form to hold it to; it only has to format or
        // fail with a core exception.
        Add(Door.Property(EPropertyKind::Byte, L"Color").Of(User));
        EnumState = Add(Door.Property(EPropertyKind::Enum, L"State").Of(Colors));
        // A class whose references the host lets stand as their exported text.
        StandIn::ClassRef Placed = Build.NativeClass(L"StaticMesh", Build.Object(), L"Engine").NeedsPropertyDefault();
        Watched = Add(Door.Property(EPropertyKind::WeakObject, L"Watched").Of(Placed));
        Icon = Add(Door.Property(EPropertyKind::SoftObject, L"Icon").Of(Build.Object()));
        Add(Door.Property(EPropertyKind::Object, L"Target").Of(Build.Actor()));
        // Five arrays, all named "Array", one per element kind; only the int, bool and string ones
        // are kept by name, and the text and struct arrays are only formatted.
        for (const EPropertyKind Element : {EPropertyKind::Int, EPropertyKind::Text, EPropertyKind::Str,
                                            EPropertyKind::Bool, EPropertyKind::Struct})
        {
            // Each pass builds a fresh property under the same name, so the five arrays are
            // separate entries in Formatted.
            StandIn::PropertyRef Array = Door.Property(EPropertyKind::Array, L"Array");
            StandIn::PropertyRef Inner = Array.Element(Element);
            if (Element == EPropertyKind::Struct)
            {
                Inner.Of(State);
            }
            const std::shared_ptr<IQCW_FProperty> Added = Add(Array);
            if (Element == EPropertyKind::Int)
            {
                IntArray = Added;
            }
            else if (Element == EPropertyKind::Bool)
            {
                BoolArray = Added;
            }
            else if (Element == EPropertyKind::Str)
            {
                StrArray = Added;
            }
        }
        StandIn::PropertyRef Names = Door.Property(EPropertyKind::Set, L"Names");
        Names.Element(EPropertyKind::Name);
        NameSet = Add(Names);
        StandIn::PropertyRef Icons = Door.Property(EPropertyKind::Array, L"Icons");
        Icons.Element(EPropertyKind::SoftObject).Of(Build.Object());
        IconArray = Add(Icons);
        StandIn::ClassRef Lockable = Build.NativeInterface(L"Lockable");
        StandIn::PropertyRef Locks = Door.Property(EPropertyKind::Array, L"Locks");
        Locks.Element(EPropertyKind::Interface).Of(Lockable);
        LockArray = Add(Locks);
        // CheckScalar fails on any non-empty initialiser for Lock and OnHit, so for these the
        // formatter has to give empty text or raise a core exception.
        Lock = Add(Door.Property(EPropertyKind::Interface, L"Lock").Of(Lockable));
        OnLock = Add(Door.Property(EPropertyKind::Delegate, L"OnLock").Of(Door.Function(L"OnLocked")));
        OnHit = Add(Door.Property(EPropertyKind::MulticastDelegate, L"OnHit").Of(Door.Function(L"OnHit")));
        // Binding mixes an interface and a delegate member, which CheckScalar expects either
        // member by member after a leading nullptr, or as a number list.
        StandIn::StructRef Binding = Build.NativeStruct(L"DoorBinding");
        Binding.Property(EPropertyKind::Interface, L"Lock").Of(Lockable);
        Binding.Property(EPropertyKind::Delegate, L"OnLock").Of(Door.Function(L"OnLocked"));
        BoundStruct = Add(Door.Property(EPropertyKind::Struct, L"Bound").Of(Binding));
        StandIn::PropertyRef Set = Door.Property(EPropertyKind::Set, L"Points");
        Set.Element(EPropertyKind::Struct).Of(Vector);
        Add(Set);
        StandIn::PropertyRef Map = Door.Property(EPropertyKind::Map, L"Captions");
        Map.Element(EPropertyKind::Name);
        Map.Value(EPropertyKind::Text);
        Add(Map);
        // Two struct properties share the name "Struct" here and in the math loop; they differ
        // only in the struct each one holds.
        Add(Door.Property(EPropertyKind::Struct, L"Struct").Of(State));
        Add(Door.Property(EPropertyKind::Struct, L"Struct").Of(Pair));
        for (const StandIn::StructRef& Struct :
             {Vector, Quat, Build.NativeStruct(L"Rotator"), Build.NativeStruct(L"Transform")})
        {
            MathStructs.push_back(Add(Door.Property(EPropertyKind::Struct, L"Struct").Of(Struct)));
        }
        StandIn::PropertyRef Turns = Door.Property(EPropertyKind::Array, L"Turns");
        Turns.Element(EPropertyKind::Struct).Of(Quat);
        MathStructs.push_back(Add(Turns));

        // Get rather than Add keeps these two out of Formatted.
        StandIn::PropertyRef Array = Door.Property(EPropertyKind::Array, L"Colors");
        Array.Element(EPropertyKind::Byte).Of(Colors);
        EnumArray = Array.Get();
        StandIn::PropertyRef EnumMapRef = Door.Property(EPropertyKind::Map, L"ColorMap");
        EnumMapRef.Element(EPropertyKind::Byte).Of(Colors);
        EnumMapRef.Value(EPropertyKind::Enum).Of(Colors);
        EnumMap = EnumMapRef.Get();
    }
};

Scene& TheScene()
{
    // Built on the first call and reused by every later input; because the pointer is never
    // deleted, the scene is not torn down when the process exits.
    static Scene* Instance = new Scene();
    return *Instance;
}

// Each piece lies in Text after the previous one.
void RequireInOrder(const std::wstring& Text, const std::vector<std::wstring>& Pieces, const char* What)
{
    // Position moves past each match, so pieces may not overlap and a repeated piece has to occur
    // twice; with Text "(a)(b)" and Pieces "(a)", "(b)", the first is found at 0, Position becomes
    // 3, and the second is found at 3.
    std::size_t Position = 0;
    for (const std::wstring& Piece : Pieces)
    {
        const std::size_t Found = Text.find(Piece, Position);
        FuzzChecks::Require(Found != std::wstring::npos, What);
        Position = Found + Piece.size();
    }
}

// First pass gathers every group and decides acceptance from the first character alone; the second
// pass returns Stop from its callback and counts the calls.
void CheckContainerParser(const QRFY_FString& Text)
{
    std::vector<std::wstring> Groups;
    try
    {
        // Continue asks for every group, so Groups holds them all in the order the parser gave
        // them.
        ContextHelpers::ParseContainerDefaultValue(Text, [&](const QRFY_FString& Group) {
            FuzzChecks::Require(!Group.IsEmpty(), "empty group");
            Groups.push_back(Group.GetData());
            return ContextHelpers::EParseCallbackResult::Continue;
        });
    }
    catch (const ContextHelperException&)
    {
        // Rejection is allowed only for a non-empty text whose first character is not an opening
        // parenthesis.
        FuzzChecks::Require(!Text.IsEmpty() && Text.GetData()[0] != L'(', "bad start for a good start");
        return;
    }
    // The converse: an accepted text is empty or opens with a parenthesis.
    FuzzChecks::Require(Text.IsEmpty() || Text.GetData()[0] == L'(', "a bad start was accepted");
    RequireInOrder(Text.GetData(), Groups, "groups out of the text");

    int Calls = 0;
    ContextHelpers::ParseContainerDefaultValue(Text, [&](const QRFY_FString&) {
        ++Calls;
        return ContextHelpers::EParseCallbackResult::Stop;
    });
    // Stop must end parsing after the first group, so there is exactly one call when the full pass
    // found any group, and none otherwise.
    FuzzChecks::Require(Calls == (Groups.empty() ? 0 : 1), "stop did not stop");
}

void CheckNsLocText(const std::wstring& Text)
{
    // The input follows the macro name, which is nine characters long, so index 8 is the last
    // character of the name.
    const QRFY_FString Full(L"NSLOCTEXT" + Text);
    QRFY_FString Value(L"NSLOCTEXT");
    int32_t Index = 8;
    try
    {
        // Index starts on the last character of the name, and Value already holds the name; the
        // call extends Value and moves Index.
        ContextHelpers::CompleteNsLocTextInline(Value, Full, Index);
    }
    catch (const QRFY_FStringException&)
    {
        // Only an empty tail, where nothing follows the name, may fail with a string range
        // failure.
        FuzzChecks::Require(Text.empty(), "range failure inside the text");
        return;
    }
    const int32_t Length = Full.Len();
    FuzzChecks::Require(Index >= 9 && Index <= Length, "index out of the text");
    FuzzChecks::Require(Index == Length || Full.GetData()[static_cast<std::size_t>(Index)] == L')',
                        "stopped elsewhere than on a parenthesis");
    // When the helper stops on a parenthesis, that parenthesis belongs to the value: for Text
    // "(x)y", Full is "NSLOCTEXT(x)y" and the parenthesis is at 11, so if Index stops there, Taken
    // is 12 and Value must be "NSLOCTEXT(x)".
    const std::size_t Taken = static_cast<std::size_t>(Index == Length ? Length : Index + 1);
    FuzzChecks::Require(Value.GetData() == Full.GetData().substr(0, Taken), "value is not the text read");
}

void CheckVectors(const QRFY_FString& Text)
{
    for (const wchar_t* Type : {L"FVector", L"FRotator", L"FQuat", L"FTransform"})
    {
        // Each type name formats its own copy, so a replacement made for one type is never seen by
        // the next.
        QRFY_FString Copy = Text;
        // It raises nothing: a part that is no number, or beyond single precision, is no constant.
        const bool bReplaced = ContextHelpers::FormatVectorDefaultValue(QRFY_FString(Type), Copy);
        // A replacement must bring in a scoped name; without one, the copy must still equal the
        // input exactly.
        FuzzChecks::Require(bReplaced ? Copy.GetData().find(L"::") != std::wstring::npos : Copy == Text,
                            "vector text changed without a constant");
    }
}

void CheckSplitting(const QRFY_FString& Text)
{
    std::vector<std::wstring> Segments;
    for (const QRFY_FString& Segment : SplitTopLevelSegments(Text))
    {
        const std::wstring& Data = Segment.GetData();
        // Trimmed means the first and last characters are neither space, tab, line feed nor
        // carriage return; an empty segment passes.
        FuzzChecks::Require(Data.empty() || (Data.find_first_of(L" \t\n\r") != 0 &&
                                             Data.find_last_of(L" \t\n\r") != Data.size() - 1),
                            "segment not trimmed");
        Segments.push_back(Data);
    }
    RequireInOrder(Text.GetData(), Segments, "segments out of the text");
    const int32_t Stripped = StripOuterParentheses(Text).Len();
    // Stripping removes either nothing or exactly one pair, two characters: "(1,2)" of length 5
    // must give length 5 or 3.
    FuzzChecks::Require(Stripped == Text.Len() || Stripped == Text.Len() - 2, "strip length");
    // The result is not checked; the call only has to end without raising.
    SplitPair(Text);
}

void CheckRemap(const QRFY_FString& Text)
{
    Scene& World = TheScene();
    // Label holds a string, so remapping must hand back the text unchanged, whatever enum is
    // given.
    FuzzChecks::Require(ContextHelpers::RemapPropertyValueText(Text, World.Label, World.UserColors, nullptr) == Text,
                        "a string value was remapped");
    // The enum array and enum map remaps are only required to end and raise nothing; their results
    // are not checked.
    ContextHelpers::RemapPropertyValueText(Text, World.EnumArray, World.UserColors, nullptr);
    ContextHelpers::RemapPropertyValueText(Text, World.EnumMap, World.UserColors, World.UserColors);
}

// Result is Prefix, one string literal and Suffix.
bool WrapsOneLiteral(const std::wstring& Result, const std::wstring& Prefix, const std::wstring& Suffix)
{
    // The size test runs first, so Prefix and Suffix cannot overlap, and the length given to
    // substr cannot wrap below zero.
    return Result.size() >= Prefix.size() + Suffix.size() && Result.starts_with(Prefix) && Result.ends_with(Suffix) &&
           CppText::IsCompleteStringLiteral(
               Result.substr(Prefix.size(), Result.size() - Prefix.size() - Suffix.size()));
}

// A string initialiser is the engine's wide text macro around one literal; a text or soft path initialiser wraps one
// literal too.
void CheckLiteral(const std::shared_ptr<IQCW_FProperty>& Property, const std::wstring& Result)
{
    // An empty result has no initialiser to check.
    if (Result.empty())
    {
        return;
    }
    Scene& World = TheScene();
    // The same wrapper objects the scene keeps.
    if (Property.get() == World.Label.get())
    {
        FuzzChecks::Require(WrapsOneLiteral(Result, L"TEXT(", L")"), "string initialiser is no wide literal");
    }
    else if (Property.get() == World.Caption.get())
    {
        FuzzChecks::Require(WrapsOneLiteral(Result, L"FText::FromString(L", L")"), "text initialiser is no literal");
    }
    else if (Property.get() == World.Icon.get() && Result != L"nullptr")
    {
        FuzzChecks::Require(WrapsOneLiteral(Result, L"TSoftObjectPtr<UObject>{ FSoftObjectPath{ L", L" } }"),
                            "soft path initialiser is no literal");
    }
}

bool IsBool(const std::wstring& Text)
{
    return Text == L"true" || Text == L"false";
}

// "{ item, item }" with every item of the given form.
bool IsListOf(const std::wstring& Result, bool (*IsItem)(const std::wstring&))
{
    if (!Result.starts_with(L"{ ") || !Result.ends_with(L" }"))
    {
        return false;
    }
    // For "{ 1, 2 }", Items is "1, 2", and the loop below tests "1", then "2".
    const std::wstring Items = Result.substr(2, Result.size() - 4);
    for (std::size_t Start = 0;;)
    {
        const std::size_t Comma = Items.find(L", ", Start);
        // With no further comma, npos as the length takes the rest of Items as the last item.
        if (!IsItem(Items.substr(Start, Comma == std::wstring::npos ? Comma : Comma - Start)))
        {
            return false;
        }
        if (Comma == std::wstring::npos)
        {
            return true;
        }
        Start = Comma + 2;
    }
}

bool IsNumber(const std::wstring& Text)
{
    return DefaultValueText::IsPlainNumber(Text);
}

// A number no literal can write, as the limit of the floating type FloatType.
bool IsLimitOf(std::wstring_view Text, std::wstring_view FloatType)
{
    // One leading minus sign is allowed, so negative infinity passes; the rest must be the type's
    // infinity() or quiet_NaN() call.
    if (Text.starts_with(L'-'))
    {
        Text.remove_prefix(1);
    }
    const std::wstring Type = L"std::numeric_limits<" + std::wstring(FloatType) + L">::";
    return Text == Type + L"infinity()" || Text == Type + L"quiet_NaN()";
}

// An integer, the smallest 64-bit one written as a signed constant.
bool IsInteger(const std::wstring& Text)
{
    return IsNumber(Text) || Text == L"(-9223372036854775807LL - 1)";
}

bool IsNullptr(const std::wstring& Text)
{
    return Text == L"nullptr";
}

// The end of the string literal that starts at Items[Start], or npos when it does not close.
std::size_t LiteralEnd(std::wstring_view Items, std::size_t Start)
{
    // Start is the opening quote, and a backslash skips the character after it: for the characters
    // quote, a, backslash, quote, b, quote, End goes 1, 2, 4, 5, stops on the closing quote at 5,
    // and 6 is returned; if the text ends first, npos is returned.
    std::size_t End = Start + 1;
    while (End < Items.size() && Items[End] != L'"')
    {
        End += Items[End] == L'\\' ? 2 : 1;
    }
    return End < Items.size() ? End + 1 : std::wstring_view::npos;
}

// "{ item, item }" with every item one complete string literal (inside Wrapper and ")" when a Wrapper is given) or one
// of Words.
bool IsListOfLiterals(const std::wstring& Result, std::initializer_list<std::wstring_view> Words,
                      std::wstring_view Wrapper = {})
{
    if (!Result.starts_with(L"{ ") || !Result.ends_with(L" }"))
    {
        return false;
    }
    // Items are scanned in place: each one is a word, or Wrapper, a literal and ")", and each is
    // followed by ", " or the end of Items.
    const std::wstring_view Items = std::wstring_view(Result).substr(2, Result.size() - 4);
    for (std::size_t Start = 0;;)
    {
        const std::wstring_view Rest = Items.substr(Start);
        // Words match as prefixes, so a word must be followed straight away by ", " or the end, or
        // the list is rejected below.
        const auto Word = std::find_if(Words.begin(), Words.end(),
                                       [&](std::wstring_view Candidate) { return Rest.starts_with(Candidate); });
        std::size_t End = std::wstring_view::npos;
        if (Word != Words.end())
        {
            End = Start + Word->size();
        }
        else if (Rest.starts_with(Wrapper) && Rest.substr(Wrapper.size()).starts_with(L'"'))
        {
            const std::size_t Literal = Start + Wrapper.size();
            // For Items TEXT("a"), NAME_NONE and the wrapper "TEXT(", the literal starts at 5 and
            // ends at 8, the parenthesis at 8 moves End to 9, the comma and space take Start to
            // 11, and NAME_NONE reaches the end at 20, so the list holds.
            End = LiteralEnd(Items, Literal);
            if (End == std::wstring_view::npos ||
                !CppText::IsCompleteStringLiteral(std::wstring(Items.substr(Literal, End - Literal))))
            {
                return false;
            }
            if (!Wrapper.empty())
            {
                if (End >= Items.size() || Items[End] != L')')
                {
                    return false;
                }
                ++End;
            }
        }
        if (End == std::wstring_view::npos)
        {
            return false;
        }
        if (End == Items.size())
        {
            return true;
        }
        if (!Items.substr(End).starts_with(L", "))
        {
            return false;
        }
        Start = End + 2;
    }
}

// A math struct's initialiser holds nothing but plain numbers, limits of doubles, braces, commas and the names of
// the math types and their constants.
bool IsMathInitialiser(const std::wstring& Result)
{
    static const std::vector<std::wstring> Names{L"FVector",
                                                 L"FRotator",
                                                 L"FQuat",
                                                 L"FTransform",
                                                 L"FVector::ZeroVector",
                                                 L"FVector::OneVector",
                                                 L"FRotator::ZeroRotator",
                                                 L"FQuat::Identity",
                                                 L"FTransform::Identity"};
    std::wstring Token;
    // One step past the end reads a space, which flushes the last token through the same test as
    // the others.
    for (std::size_t Index = 0; Index <= Result.size(); ++Index)
    {
        const wchar_t Character = Index < Result.size() ? Result[Index] : L' ';
        // Only spaces, braces and commas split tokens, so a whole limit call such as
        // std::numeric_limits<double>::infinity() is checked as one token.
        if (Character != L' ' && Character != L'{' && Character != L'}' && Character != L',')
        {
            Token.push_back(Character);
            continue;
        }
        // For "FVector{ 1, 2, 3 }", the tokens FVector, 1, 2 and 3 each pass, since the type name
        // is listed and the rest are plain numbers.
        if (!Token.empty() && !IsNumber(Token) && !IsLimitOf(Token, L"double") &&
            std::find(Names.begin(), Names.end(), Token) == Names.end())
        {
            return false;
        }
        Token.clear();
    }
    return true;
}

// Plain numbers separated by single commas.
bool IsNumberList(const std::wstring& Text)
{
    for (std::size_t Start = 0;;)
    {
        // The separator is a bare comma, and each part between commas must be a plain number as it
        // stands.
        const std::size_t Comma = Text.find(L',', Start);
        if (!IsNumber(Text.substr(Start, Comma == std::wstring::npos ? Comma : Comma - Start)))
        {
            return false;
        }
        if (Comma == std::wstring::npos)
        {
            return true;
        }
        Start = Comma + 1;
    }
}

// Booleans, numbers, enumerators, references the host lets stand as text, strings, names, soft paths, interfaces,
// delegates and math structs come out only in their own form, alone, as container items and as struct members.
void CheckScalar(const std::shared_ptr<IQCW_FProperty>& Property, const std::wstring& Result)
{
    if (Result.empty())
    {
        return;
    }
    Scene& World = TheScene();
    // Properties that match none of the branches below are not held to any form here.
    const IQCW_FProperty* Which = Property.get();
    if (Which == World.Flag.get())
    {
        FuzzChecks::Require(IsBool(Result), "boolean initialiser is no boolean");
    }
    else if (Which == World.Speed.get())
    {
        // A float needs a plain number followed by f, as in "1.5f", or a float limit; a bare
        // number without f fails.
        FuzzChecks::Require((Result.ends_with(L"f") && IsNumber(Result.substr(0, Result.size() - 1))) ||
                                IsLimitOf(Result, L"float"),
                            "float initialiser is no float literal");
    }
    else if (Which == World.Angle.get())
    {
        FuzzChecks::Require(IsNumber(Result) || IsLimitOf(Result, L"double"), "double initialiser is no number");
    }
    else if (Which == World.EnumState.get())
    {
        // The prefix "EColor::" is eight characters, so the part after it must be one identifier.
        FuzzChecks::Require(Result.starts_with(L"EColor::") && DefaultValueText::IsCppIdentifier(Result.substr(8)),
                            "enum initialiser is no enumerator");
    }
    else if (Which == World.Watched.get())
    {
        FuzzChecks::Require(Result == L"nullptr" || DefaultValueText::IsInertReferenceText(Result),
                            "reference initialiser is no plain path");
    }
    else if (Which == World.IntArray.get())
    {
        FuzzChecks::Require(IsListOf(Result, IsInteger), "integer list holds other than numbers");
    }
    else if (Which == World.BoolArray.get())
    {
        FuzzChecks::Require(IsListOf(Result, IsBool), "boolean list holds other than booleans");
    }
    else if (Which == World.StrArray.get())
    {
        FuzzChecks::Require(IsListOfLiterals(Result, {}, L"TEXT("), "string list holds other than wide literals");
    }
    else if (Which == World.NameSet.get())
    {
        FuzzChecks::Require(IsListOfLiterals(Result, {L"NAME_NONE"}, L"TEXT("),
                            "name set holds other than wide literals");
    }
    else if (Which == World.IconArray.get())
    {
        FuzzChecks::Require(IsListOfLiterals(Result, {L"nullptr"}), "soft path list holds other than literals");
    }
    else if (Which == World.LockArray.get())
    {
        FuzzChecks::Require(IsListOf(Result, IsNullptr), "interface list holds other than nullptr");
    }
    else if (Which == World.Lock.get() || Which == World.OnHit.get())
    {
        // The result is known to be non-empty here, so any initialiser for these two fails.
        FuzzChecks::Require(false, "interface or multicast delegate took an initialiser");
    }
    else if (Which == World.OnLock.get())
    {
        FuzzChecks::Require(DefaultValueText::IsDottedName(Result), "delegate initialiser is no binding");
    }
    else if (Which == World.BoundStruct.get())
    {
        // Member by member ("()" keeps every member's default), or a text without member names that is only
        // numbers.
        const std::wstring Prefix = L"{ nullptr, ";
        // For "{ nullptr, { } }", the prefix is 11 characters and the closing " }" is 2 of the 16,
        // which leaves the 3 characters "{ }" as Bound.
        const bool bShape = Result.starts_with(Prefix) && Result.ends_with(L" }");
        const std::wstring Bound = bShape ? Result.substr(Prefix.size(), Result.size() - Prefix.size() - 2) : L"";
        const bool bMembers = bShape && (Bound == L"{ }" || DefaultValueText::IsDottedName(Bound));
        FuzzChecks::Require(Result == L"{ }" || bMembers || IsNumberList(Result),
                            "struct holds an interface or delegate in another form");
    }
    else if (std::find_if(World.MathStructs.begin(), World.MathStructs.end(), [&](const auto& Math) {
                 return Math.get() == Which;
             }) != World.MathStructs.end())
    {
        FuzzChecks::Require(IsMathInitialiser(Result), "math struct initialiser holds other than numbers");
    }
}

void CheckFormatting(const QRFY_FString& Text)
{
    for (const FormattedProperty& Entry : TheScene().Formatted)
    {
        try
        {
            // Entry.Inner and Entry.Second carry the container's element and value wrappers
            // alongside the property.
            const QRFY_FString Result =
                ContextHelpers::FormatDefaultValueFor(Text, Entry.Property, Entry.Inner, Entry.Second, nullptr);
            CheckLiteral(Entry.Property, Result.GetData());
            CheckScalar(Entry.Property, Result.GetData());
        }
        catch (const QuorifyCoreException&)
        {
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // The input bytes are read as UTF-8 and turned into wide text before any check.
    const std::wstring Text = Utf8ToWide(std::string(reinterpret_cast<const char*>(Data), Size));
    const QRFY_FString Own(Text);
    CheckContainerParser(Own);
    // CheckNsLocText gets the standard string, since it builds its own text with the macro name in
    // front.
    CheckNsLocText(Text);
    CheckVectors(Own);
    CheckSplitting(Own);
    CheckRemap(Own);
    CheckFormatting(Own);
    return 0;
}
