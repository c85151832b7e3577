/*
 * Checks QuorifyCoreSettings. It covers the values of a fresh instance and the shared instance
 * from GetCoreSettings, read through its interface and the free tag helpers. It covers the
 * whitespace texts the setters rebuild from counts and the spaces flag, and the clamping of
 * negative counts. It also covers FormatToolTipComment: its four comment styles, its escape
 * handling, the steps that keep tooltip text from closing or continuing a comment into code, and
 * the exception for an unknown style. Most tests use a local instance, and only the singleton test
 * writes the shared one.
 */
#include "Settings/QuorifyCoreSettings.h"

#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quorify;

TEST(QuorifyCoreSettings, FreshInstanceHasItsDefaultsAndTexts)
{
    // Getters read from a const local instance show the defaults, apart from anything other tests
    // set on the singleton.
    const QuorifyCoreSettings Settings;
    EXPECT_FALSE(Settings.GetDeclareDelegatesInClass());
    EXPECT_FALSE(Settings.GetIndentWithSpaces());
    EXPECT_EQ(Settings.GetIndentSpaceCount(), 4);
    EXPECT_EQ(Settings.GetNewLinesBetweenTypes(), 1);
    EXPECT_EQ(Settings.GetNewLinesBetweenFunctionsAndProperties(), 1);
    EXPECT_EQ(Settings.GetNewLinesBetweenProperties(), 0);
    EXPECT_EQ(Settings.GetNewLinesBetweenFunctions(), 0);
    EXPECT_EQ(Settings.GetNewLinesBeforeAccessSpecifiers(), 1);
    EXPECT_EQ(Settings.GetEqualSpaceCount(), 1);
    EXPECT_TRUE(Settings.GetNamePrefixesToRemove().empty());
    EXPECT_TRUE(Settings.GetInitializeEmptyDefaults());
    EXPECT_EQ(Settings.GetToolTipCommentStyle(), 2);
    // The single tag and the tag list are held apart; a fresh list holds just the default single
    // tag.
    EXPECT_EQ(Settings.GetQuorifiedTag(), L"QUORIFIED");
    EXPECT_EQ(Settings.GetQuorifiedTags(), std::vector<std::wstring>{L"QUORIFIED"});
    EXPECT_EQ(Settings.GetUnreadStringSetting(), L"");
    EXPECT_TRUE(Settings.GetDefaultValueStructs().empty());
    EXPECT_TRUE(Settings.GetDefaultValueStructs2().empty());
    EXPECT_TRUE(Settings.GetGenerateProjectFiles());

    // Each _Str text is derived from its count above: 1 newline gives "\n", 0 gives "", and
    // indentation is a tab while spaces are off, though the space count is 4.
    EXPECT_EQ(Settings.GetIndentation().GetData(), L"\t");
    EXPECT_EQ(Settings.GetNewLinesBetweenTypes_Str().GetData(), L"\n");
    EXPECT_EQ(Settings.GetNewLinesBetweenFunctionsAndProperties_Str().GetData(), L"\n");
    EXPECT_EQ(Settings.GetNewLinesBetweenProperties_Str().GetData(), L"");
    EXPECT_EQ(Settings.GetNewLinesBetweenFunctions_Str().GetData(), L"");
    EXPECT_EQ(Settings.GetNewLinesBeforeAccessSpecifiers_Str().GetData(), L"\n");
    EXPECT_EQ(Settings.GetEqualSpaces().GetData(), L" ");
}

TEST(QuorifyCoreSettings, SingletonIsOneObjectSeenThroughTheInterface)
{
    QuorifyCoreSettings* Settings = GetCoreSettings();
    // GetCoreSettings returns the same non-null pointer on each call, so all callers share one
    // instance.
    ASSERT_NE(Settings, nullptr);
    EXPECT_EQ(GetCoreSettings(), Settings);

    // Setting through the IQuorifyCoreSettings base reaches the same object that the free
    // functions GetQuorifiedTagSpecifier and GetQuorifiedTagList read.
    IQuorifyCoreSettings* Host = Settings;
    Host->SetQuorifiedTag(L"MADE_BY_TOOL");
    Host->SetQuorifiedTags({L"OLD_TAG", L"QUORIFIED"});
    // The specifier is built from the single tag, not the list. The flag decides whether ", " is
    // appended so more specifiers can follow; the list comes only from SetQuorifiedTags.
    EXPECT_EQ(GetQuorifiedTagSpecifier(true).GetData(), L"MADE_BY_TOOL, ");
    EXPECT_EQ(GetQuorifiedTagSpecifier(false).GetData(), L"MADE_BY_TOOL");
    EXPECT_EQ(GetQuorifiedTagList(), (std::vector<std::wstring>{L"OLD_TAG", L"QUORIFIED"}));
}

TEST(QuorifyCoreSettings, DefaultTagSpecifier)
{
    // With the default tag, the specifier is "QUORIFIED, " or "QUORIFIED", depending on the flag.
    EXPECT_EQ(GetQuorifiedTagSpecifier(true).GetData(), L"QUORIFIED, ");
    EXPECT_EQ(GetQuorifiedTagSpecifier(false).GetData(), L"QUORIFIED");
}

TEST(QuorifyCoreSettings, IndentationFollowsSpacesAndTheirCount)
{
    QuorifyCoreSettings Settings;
    // The count alone keeps the tab; it takes effect once spaces are switched on.
    Settings.SetIndentSpaceCount(2);
    EXPECT_EQ(Settings.GetIndentation().GetData(), L"\t");
    Settings.SetIndentWithSpaces(true);
    // With spaces on, the indentation is the space count repeated: 2 gives two spaces, and a later
    // 4 gives four.
    EXPECT_EQ(Settings.GetIndentation().GetData(), L"  ");
    Settings.SetIndentSpaceCount(4);
    EXPECT_EQ(Settings.GetIndentation().GetData(), L"    ");
    Settings.SetIndentSpaceCount(0);
    // A count of zero with spaces on gives an empty indentation, not a fallback to the tab.
    EXPECT_EQ(Settings.GetIndentation().GetData(), L"");
    Settings.SetIndentSpaceCount(3);
    Settings.SetIndentWithSpaces(false);
    EXPECT_EQ(Settings.GetIndentation().GetData(), L"\t");
    // Switching spaces off brings the tab back but keeps the stored count of 3 for when spaces
    // return.
    EXPECT_EQ(Settings.GetIndentSpaceCount(), 3);
}

TEST(QuorifyCoreSettings, CountsAreClampedAndTextsRebuilt)
{
    struct Case
    {
        const char* Name;
        std::function<void(QuorifyCoreSettings&, int32_t)> Set;
        std::function<int32_t(const QuorifyCoreSettings&)> Get;
        std::function<std::wstring(const QuorifyCoreSettings&)> Text;
        const wchar_t* Unit;
        bool bClamped;
    };
    // Each case binds one count's setter, getter and derived text, with the unit that is repeated
    // once per count. NewLinesBetweenTypes is the only count that stores a negative value as
    // given; the others store 0.
    const std::vector<Case> Cases{
        {"NewLinesBetweenTypes", &QuorifyCoreSettings::SetNewLinesBetweenTypes,
         &QuorifyCoreSettings::GetNewLinesBetweenTypes,
         [](const QuorifyCoreSettings& S) { return S.GetNewLinesBetweenTypes_Str().GetData(); }, L"\n", false},
        {"NewLinesBetweenFunctionsAndProperties", &QuorifyCoreSettings::SetNewLinesBetweenFunctionsAndProperties,
         &QuorifyCoreSettings::GetNewLinesBetweenFunctionsAndProperties,
         [](const QuorifyCoreSettings& S) { return S.GetNewLinesBetweenFunctionsAndProperties_Str().GetData(); },
         L"\n", true},
        {"NewLinesBetweenProperties", &QuorifyCoreSettings::SetNewLinesBetweenProperties,
         &QuorifyCoreSettings::GetNewLinesBetweenProperties,
         [](const QuorifyCoreSettings& S) { return S.GetNewLinesBetweenProperties_Str().GetData(); }, L"\n", true},
        {"NewLinesBetweenFunctions", &QuorifyCoreSettings::SetNewLinesBetweenFunctions,
         &QuorifyCoreSettings::GetNewLinesBetweenFunctions,
         [](const QuorifyCoreSettings& S) { return S.GetNewLinesBetweenFunctions_Str().GetData(); }, L"\n", true},
        {"NewLinesBeforeAccessSpecifiers", &QuorifyCoreSettings::SetNewLinesBeforeAccessSpecifiers,
         &QuorifyCoreSettings::GetNewLinesBeforeAccessSpecifiers,
         [](const QuorifyCoreSettings& S) { return S.GetNewLinesBeforeAccessSpecifiers_Str().GetData(); }, L"\n",
         true},
        {"EqualSpaceCount", &QuorifyCoreSettings::SetEqualSpaceCount, &QuorifyCoreSettings::GetEqualSpaceCount,
         [](const QuorifyCoreSettings& S) { return S.GetEqualSpaces().GetData(); }, L" ", true},
    };
    for (const Case& Each : Cases)
    {
        QuorifyCoreSettings Settings;
        Each.Set(Settings, 3);
        EXPECT_EQ(Each.Get(Settings), 3) << Each.Name;
        // A count of 3 yields the unit three times, for example "\n\n\n" or three spaces.
        EXPECT_EQ(Each.Text(Settings), std::wstring(Each.Unit) + Each.Unit + Each.Unit) << Each.Name;
        Each.Set(Settings, 0);
        EXPECT_EQ(Each.Text(Settings), L"") << Each.Name;
        Each.Set(Settings, -3);
        EXPECT_EQ(Each.Get(Settings), Each.bClamped ? 0 : -3) << Each.Name;
        // At -3 the text is empty whether the stored count was clamped to 0 or kept negative, so a
        // negative count never yields text.
        EXPECT_EQ(Each.Text(Settings), L"") << Each.Name;
    }

    QuorifyCoreSettings Settings;
    // The indent space count clamps too: -3 is stored as 0.
    Settings.SetIndentSpaceCount(-3);
    EXPECT_EQ(Settings.GetIndentSpaceCount(), 0);
}

TEST(QuorifyCoreSettings, ToolTipCommentStyles)
{
    struct Case
    {
        uint8_t Style;
        const wchar_t* Text;
        int32_t IndentLevel;
        const wchar_t* Expected;
    };
    const std::vector<Case> Cases{
        {0, L"Opens the door", 1, L""},
        {0, L"Line\\rLine", 0, L""},
        {1, L"Opens the door", 2, L"// Opens the door"},
        {1, L"First\\rSecond\\RThird", 1, L"// First\n\t// Second\n\t// Third"},
        {2, L"Opens the door", 1, L"/* Opens the door */"},
        {2, L"First\\rSecond", 2, L"/* First\n\t\t Second */"},
        {3, L"Opens the door", 1, L"/*\n\t * Opens the door\n\t */"},
        {3, L"First\\rSecond", 0, L"/*\n * First\n * Second\n */"},
        // Escaped quotes lose their backslash; an escaped n is no line break.
        {1, L"Say \\\"hi\\\" and \\'bye\\'", 0, L"// Say \"hi\" and 'bye'"},
        {2, L"Keep\\nthis", 0, L"/* Keep\\nthis */"},
        {3, L"", 1, L"/*\n\t * \n\t */"},
    };
    for (const Case& Each : Cases)
    {
        QuorifyCoreSettings Settings;
        Settings.SetToolTipCommentStyle(Each.Style);
        EXPECT_EQ(Settings.FormatToolTipComment(QRFY_FString(Each.Text), Each.IndentLevel).GetData(), Each.Expected)
            << "style " << int(Each.Style) << ": " << testing::PrintToString(std::wstring(Each.Text));
    }
}

TEST(QuorifyCoreSettings, ToolTipTextCannotLeaveTheComment)
{
    struct Case
    {
        uint8_t Style;
        const wchar_t* Text;
        const wchar_t* Expected;
    };
    const std::vector<Case> Cases{
        // A raw line break continues the comment as the escaped one does.
        {1, L"Opens\nUPROPERTY()", L"// Opens\n\t// UPROPERTY()"},
        {1, L"Opens\r\nCloses\rLocks", L"// Opens\n\t// Closes\n\t// Locks"},
        {2, L"Opens\nCloses", L"/* Opens\n\t Closes */"},
        // A backslash ending a line would join the next line of code to a line comment.
        {1, L"Saved in C:\\Games\\", L"// Saved in C:\\Games"},
        {1, L"Dir C:\\ \\rNext \\\\", L"// Dir C:\n\t// Next"},
        {1, L"Trailing blank ", L"// Trailing blank "},
        {2, L"Ends with C:\\", L"/* Ends with C:\\ */"},
        // "*/" would close a block comment early.
        {2, L"Opens */ int Evil; /* the door", L"/* Opens * / int Evil; /* the door */"},
        {3, L"Opens **/\\r*/", L"/*\n\t * Opens ** /\n\t * * /\n\t */"},
        {1, L"Opens */ the door", L"// Opens */ the door"},
    };
    for (const Case& Each : Cases)
    {
        QuorifyCoreSettings Settings;
        Settings.SetToolTipCommentStyle(Each.Style);
        // Every case indents at level 1, so each continuation line starts with one tab.
        EXPECT_EQ(Settings.FormatToolTipComment(QRFY_FString(Each.Text), 1).GetData(), Each.Expected)
            << "style " << int(Each.Style) << ": " << testing::PrintToString(std::wstring(Each.Text));
    }
}

TEST(QuorifyCoreSettings, ToolTipCommentIndentsWithTheConfiguredUnit)
{
    QuorifyCoreSettings Settings;
    Settings.SetIndentWithSpaces(true);
    Settings.SetIndentSpaceCount(2);
    Settings.SetToolTipCommentStyle(1);
    // With spaces on and a count of 2, level 2 gives four spaces: the indentation unit is repeated
    // once per level.
    EXPECT_EQ(Settings.FormatToolTipComment(QRFY_FString(L"A\\rB"), 2).GetData(), L"// A\n    // B");
    // A negative level indents by nothing, and it is not an error.
    EXPECT_EQ(Settings.FormatToolTipComment(QRFY_FString(L"A\\rB"), -1).GetData(), L"// A\n// B");
}

TEST(QuorifyCoreSettings, UnknownToolTipCommentStyleFailsOnlyWhenUsed)
{
    QuorifyCoreSettings Settings;
    Settings.SetToolTipCommentStyle(7);
    // Any style number is stored as given; the range is checked only when a comment is formatted.
    EXPECT_EQ(Settings.GetToolTipCommentStyle(), 7);
    try
    {
        Settings.FormatToolTipComment(QRFY_FString(L"Text"), 0);
        // Reaching this line means FormatToolTipComment returned without throwing.
        FAIL() << "no exception";
    }
    catch (const QuorifyCoreSettingsException& Error)
    {
        EXPECT_EQ(Error.ToResults().Message, L"Invalid ToolTipCommentStyle");
        // ToResults carries the exception's message text and numeric code for comparison.
        EXPECT_EQ(Error.ToResults().Code, 2u);
    }
}
