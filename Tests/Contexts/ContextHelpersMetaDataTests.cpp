/*
 * Checks the metadata side of ContextHelpers: GetMetaDataSpecifiers turns a key-value map, or a
 * built member's metadata, into specifier strings, and IsMetaDataAllowed, IsNumeric and
 * IsMetaDataValueValid decide which entries survive. Listed and List convert between the host's
 * string arrays and std::wstring vectors so gtest can compare and print results. Fixture tests use
 * the project scene, whose key redirects and built classes feed the lookups. The last three tests
 * need no scene and cover moving matched specifiers, chopping a trailing guid and escaping
 * characters.
 */
#include "Support/ProjectFixture.h"

#include "Contexts/ContextHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
using Names = std::vector<std::wstring>;

// Copies each element's text into a std::wstring in array order; an empty array gives an empty
// vector.
Names Listed(const QRFY_TArray<QRFY_FString>& List)
{
    Names Out;
    for (int32_t Index = 0; Index < List.Num(); ++Index)
    {
        Out.push_back(List[Index].GetData());
    }
    return Out;
}

// Builds a host string array from plain strings, keeping their order, for calls that take array
// input.
QRFY_TArray<QRFY_FString> List(const Names& Items)
{
    QRFY_TArray<QRFY_FString> Out;
    for (const std::wstring& Item : Items)
    {
        Out.Add(QRFY_FString(Item));
    }
    return Out;
}

using ContextHelpersMetaData = ProjectFixture;
} // namespace

TEST_F(ContextHelpersMetaData, EntriesAreEscapedFilteredAndInKeyOrder)
{
    // Six of the thirteen entries survive. ClampMax with a negative value, UIMin with a decimal
    // and an empty UIMax fail the numeric rule. The lower-case Tooltip with no value is left out,
    // and HideCategories, ModuleRelativePath and MakeStructureDefaultValue are dropped.
    const FMetaDataMap MetaData{
        {L"ToolTip", L"Say \"hi\"\nto\r\tC:\\Doors 'now'"},
        {L"Category", L"Door|State"},
        {L"ClampMin", L"10"},
        {L"ClampMax", L"-5"},
        {L"UIMin", L"0.5"},
        {L"UIMax", L""},
        {L"EditCondition", L"bOpen"},
        {L"HideCategories", L"Rendering"},
        {L"ModuleRelativePath", L"Public/Door.h"},
        {L"MakeStructureDefaultValue", L"1"},
        {L"Tooltip", L""},
        {L"Categories", L""},
        {L"ExposeOnSpawn", L""},
    };
    // Output is sorted by key, so Categories precedes Category, and an empty value gives the bare
    // key. The ToolTip keeps its text but loses the newline, while carriage return, tab, backslash
    // and both quote kinds are escaped.
    EXPECT_EQ(Listed(ContextHelpers::GetMetaDataSpecifiers(MetaData, nullptr)),
              (Names{L"Categories", L"Category=\"Door|State\"", L"ClampMin=\"10\"", L"EditCondition=\"bOpen\"",
                     L"ExposeOnSpawn", L"ToolTip=\"Say \\\"hi\\\"to\\r\\tC:\\\\Doors \\'now\\'\""}));
}

TEST_F(ContextHelpersMetaData, KeysThatAreNoPlainNamesAreLeftOut)
{
    // Legacy is itself a plain name, but it redirects to one with a space, so its entry is left
    // out: the name check sees the redirected key.
    Scene.MetaDataKeyRedirects[L"Legacy"] = L"Old Name";
    // Keys holding parentheses, a quote, a space, slashes or no characters at all are dropped; the
    // expected list shows that a dot, underscores and digits pass.
    const FMetaDataMap MetaData{
        {L"X), BlueprintCallable, meta=(Y", L""},
        {L"Key\"", L"1"},
        {L"Two Words", L"1"},
        {L"Note//", L"1"},
        {L"", L"1"},
        {L"Legacy", L"1"},
        {L"Red.ToolTip", L"Hot"},
        {L"bOpen_2", L""},
    };
    EXPECT_EQ(Listed(ContextHelpers::GetMetaDataSpecifiers(MetaData, nullptr)),
              (Names{L"Red.ToolTip=\"Hot\"", L"bOpen_2"}));
}

TEST_F(ContextHelpersMetaData, EmptyCategoryIsDroppedAnyOtherEmptyValueKept)
{
    // Only Category is dropped for an empty value; BlueprintPure, equally empty, is written as a
    // bare key.
    EXPECT_EQ(Listed(ContextHelpers::GetMetaDataSpecifiers(FMetaDataMap{{L"Category", L""}, {L"BlueprintPure", L""}},
                                                          nullptr)),
              Names{L"BlueprintPure"});
}

TEST_F(ContextHelpersMetaData, EngineRenamedKeysAreWrittenUnderTheirNewName)
{
    // Output order follows the original keys, so Keep comes before OldCategory, but the new names
    // decide validity. Range becomes ClampMin, its value -1 then fails the numeric rule, and it is
    // dropped.
    Scene.MetaDataKeyRedirects[L"OldCategory"] = L"Category";
    Scene.MetaDataKeyRedirects[L"Range"] = L"ClampMin";
    EXPECT_EQ(Listed(ContextHelpers::GetMetaDataSpecifiers(
                  FMetaDataMap{{L"OldCategory", L"Doors"}, {L"Range", L"-1"}, {L"Keep", L"1"}}, nullptr)),
              (Names{L"Keep=\"1\"", L"Category=\"Doors\""}));
    // The empty-value rule looks at the key as the map has it.
    EXPECT_EQ(Listed(ContextHelpers::GetMetaDataSpecifiers(FMetaDataMap{{L"OldCategory", L""}}, nullptr)),
              Names{L"Category"});
}

TEST_F(ContextHelpersMetaData, FieldAndObjectForms)
{
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor()).Meta(L"DisplayName", L"Door");
    StandIn::PropertyRef Health =
        Door.Property(EPropertyKind::Float, L"Health").Meta(L"ClampMin", L"0").Meta(L"Tooltip", L"");
    // The property form reads the property's own metadata; its empty Tooltip is left out as in the
    // map form.
    EXPECT_EQ(Listed(ContextHelpers::GetMetaDataSpecifiers(Health.Get())), Names{L"ClampMin=\"0\""});
    // A null property gives an empty list rather than failing.
    EXPECT_EQ(Listed(ContextHelpers::GetMetaDataSpecifiers(std::shared_ptr<const IQCW_FProperty>())), Names{});
    // A class passed as a plain object still yields its own metadata.
    EXPECT_EQ(Listed(ContextHelpers::GetMetaDataSpecifiers(std::shared_ptr<const IQCW_UObject>(Door.Get()))),
              Names{L"DisplayName=\"Door\""});
}

TEST_F(ContextHelpersMetaData, FunctionParameterKeysStayOutOfTheFunctionsMetadata)
{
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    // Speed is a member of Door, not of Open, so the Speed key on Open stays in the function's
    // list.
    Door.Property(EPropertyKind::Float, L"Speed");
    StandIn::FunctionRef Open = Door.Function(L"Open")
                                    .Meta(L"bFast", L"true")
                                    .Meta(L"Speed", L"2")
                                    .Meta(L"Keywords", L"open door")
                                    .Meta(L"ModuleRelativePath", L"Door.h");
    // With bFast as a parameter of Open, the bFast key is kept out of the function's list, and
    // ModuleRelativePath is dropped as well.
    Open.Param(EPropertyKind::Bool, L"bFast");
    EXPECT_EQ(Listed(ContextHelpers::GetMetaDataSpecifiers(std::shared_ptr<const IQCW_UObject>(Open.Get()))),
              (Names{L"Keywords=\"open door\"", L"Speed=\"2\""}));

    EXPECT_FALSE(ContextHelpers::IsMetaDataAllowed(QRFY_FString(L"ModuleRelativePath"), nullptr));
    // MakeStructureDefaultValue is refused even with a class given as context.
    EXPECT_FALSE(ContextHelpers::IsMetaDataAllowed(QRFY_FString(L"MakeStructureDefaultValue"), Door.Get()));
    EXPECT_FALSE(ContextHelpers::IsMetaDataAllowed(QRFY_FString(L"BFAST"), Open.Get()))
        << "the engine finds members ignoring case";
    EXPECT_TRUE(ContextHelpers::IsMetaDataAllowed(QRFY_FString(L"Keywords"), Open.Get()));
    // Door has no member called bFast, so the key is allowed there.
    EXPECT_TRUE(ContextHelpers::IsMetaDataAllowed(QRFY_FString(L"bFast"), Door.Get()));
}

TEST_F(ContextHelpersMetaData, NumericChecks)
{
    // IsNumeric accepts only non-empty runs of ASCII digits, leading zeros included. Every text in
    // the loop is rejected: signed, fractional, spaced, exponent, or the escaped wide character.
    EXPECT_TRUE(ContextHelpers::IsNumeric(L"0"));
    EXPECT_TRUE(ContextHelpers::IsNumeric(L"0012"));
    for (const wchar_t* Text : {L"", L"-1", L"1.5", L"+1", L" 1", L"1e3", L"\u0661"})
    {
        EXPECT_FALSE(ContextHelpers::IsNumeric(Text)) << testing::PrintToString(std::wstring(Text));
    }
    // UIMax, UIMin and ClampMax need IsNumeric values, so negatives and empty text fail.
    // Lower-case clampmin and unrelated keys such as SliderExponent take any value.
    EXPECT_TRUE(ContextHelpers::IsMetaDataValueValid(L"UIMax", L"100"));
    EXPECT_FALSE(ContextHelpers::IsMetaDataValueValid(L"UIMin", L"-100"));
    EXPECT_FALSE(ContextHelpers::IsMetaDataValueValid(L"ClampMax", L""));
    EXPECT_TRUE(ContextHelpers::IsMetaDataValueValid(L"clampmin", L"-1")) << "keys compare exactly";
    EXPECT_TRUE(ContextHelpers::IsMetaDataValueValid(L"SliderExponent", L"0.5"));
}

// For each name, the first metadata entry whose key matches, ignoring case, is appended after the
// existing specifiers, and every matching entry leaves MetaData. Category="New" is removed but not
// moved, and Keywords, matching nothing, changes neither array.
TEST(ContextHelpersMetaDataMoves, FirstMatchMovesEveryMatchLeaves)
{
    QRFY_TArray<QRFY_FString> MetaData =
        List({L"category=\"Old\"", L"DisplayName=\"Door\"", L"Category=\"New\"", L"ToolTip=\"Opens\""});
    QRFY_TArray<QRFY_FString> Specifiers = List({L"BlueprintType"});
    ContextHelpers::MoveMetadataSpecifiers(List({L"Category", L"DisplayName", L"Keywords"}), MetaData, Specifiers);
    EXPECT_EQ(Listed(Specifiers), (Names{L"BlueprintType", L"category=\"Old\"", L"DisplayName=\"Door\""}));
    EXPECT_EQ(Listed(MetaData), Names{L"ToolTip=\"Opens\""});
}

// Per the cases, a name longer than 32 characters loses its last 33, then a trailing underscore
// and digits. Health_3_ plus 32 hex characters drops to Health_3 and then Health, Door plus 32
// drops to Doo, and 33 characters drop to empty. Names of 32 or fewer characters stay as they are.
TEST(ContextHelpersMetaDataGuids, ChopGuidInline)
{
    struct Case
    {
        std::wstring Name;
        std::wstring Expected;
    };
    const std::vector<Case> Cases{
        {L"Health_3_0123456789ABCDEF0123456789ABCDEF", L"Health"},
        {L"Hit_Points_12_0123456789ABCDEF0123456789ABCDEF", L"Hit_Points"},
        {std::wstring(32, L'x'), std::wstring(32, L'x')},
        {std::wstring(33, L'x'), L""},
        {L"Health_0123456789ABCDEF0123456789ABCDEF", L"Health"},
        {L"Door0123456789ABCDEF0123456789ABCDEF", L"Doo"},
        {L"", L""},
    };
    for (const Case& Each : Cases)
    {
        QRFY_FString Name(Each.Name);
        ContextHelpers::ChopGuidInline(Name);
        EXPECT_EQ(Name.GetData(), Each.Expected) << testing::PrintToString(Each.Name);
    }
}

TEST(ContextHelpersMetaDataEscapes, EveryEscapeOnce)
{
    // Backslash, newline, carriage return, tab, double quote and single quote each become a
    // backslash sequence.
    EXPECT_EQ(ContextHelpers::ReplaceCharsWithEscapes(L"a\\b\nc\rd\te\"f'g").GetData(),
              L"a\\\\b\\nc\\rd\\te\\\"f\\'g");
    // An existing backslash-n is escaped as a backslash plus n, not read as a newline, so each
    // character is escaped exactly once.
    EXPECT_EQ(ContextHelpers::ReplaceCharsWithEscapes(L"\\n").GetData(), L"\\\\n");
    QRFY_FString InPlace(L"\"\"");
    // The in-place member gives the same result on the string itself.
    InPlace.ReplaceCharsWithEscapesInline();
    EXPECT_EQ(InPlace.GetData(), L"\\\"\\\"");
}
