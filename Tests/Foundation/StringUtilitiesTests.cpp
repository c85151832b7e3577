/*
 * Checks StringUtilities helpers: clamped left and right cuts, RemoveFromStart with a case mode,
 * the two Join forms and RemoveFirstMatchingPrefix. The table-driven cases list an input, whether
 * a change is reported and the expected text. Each row checks both the returned flag and the
 * string afterwards.
 */
#include "StringUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;

TEST(StringUtilitiesTest, CountsAreClampedNeverRejected)
{
    // A count larger than the length returns the whole string instead of failing.
    EXPECT_EQ(StringUtilities::Left(L"abc", 5), L"abc");
    EXPECT_EQ(StringUtilities::Left(L"abc", 2), L"ab");
    EXPECT_EQ(StringUtilities::RightChop(L"abc", 1), L"bc");
    EXPECT_EQ(StringUtilities::RightChop(L"abc", 3), L"");
    // Even the largest possible count clamps to the length and gives an empty string.
    EXPECT_EQ(StringUtilities::RightChop(L"abc", UINT64_MAX), L"");

    std::wstring Text = L"abc";
    StringUtilities::LeftInline(Text, 3);
    EXPECT_EQ(Text, L"abc");
    StringUtilities::LeftInline(Text, 1);
    EXPECT_EQ(Text, L"a");

    Text = L"abcdef";
    // LeftChopInline removes from the end, so 6 - 2 leaves 4 characters. Chopping everything, or
    // 10 from 3, leaves the string empty.
    StringUtilities::LeftChopInline(Text, 2);
    EXPECT_EQ(Text, L"abcd");
    StringUtilities::LeftChopInline(Text, 4);
    EXPECT_EQ(Text, L"");
    Text = L"abc";
    StringUtilities::LeftChopInline(Text, 10);
    EXPECT_EQ(Text, L"");
}

TEST(StringUtilitiesTest, RemoveFromStartTakesACaseMode)
{
    struct Case
    {
        const wchar_t* Text;
        const wchar_t* Prefix;
        int32_t SearchCase;
        bool Removed;
        const wchar_t* Expected;
    };
    // In these rows, mode 1 matches regardless of case and mode 0 only in exact case. The prefix
    // must be at the start. An empty prefix matches and removes nothing. A prefix longer than the
    // text never matches.
    const Case Cases[] = {
        {L"SKEL_Body", L"SKEL_", 1, true, L"Body"},
        {L"skel_Body", L"SKEL_", 1, true, L"Body"},
        {L"skel_Body", L"SKEL_", 0, false, L"skel_Body"},
        {L"Body_SKEL_", L"SKEL_", 1, false, L"Body_SKEL_"},
        {L"Body", L"", 0, true, L"Body"},
        {L"ab", L"abc", 1, false, L"ab"},
    };
    for (const Case& Row : Cases)
    {
        std::wstring Text = Row.Text;
        EXPECT_EQ(StringUtilities::RemoveFromStart(Text, Row.Prefix, Row.SearchCase), Row.Removed) << Row.Text;
        EXPECT_EQ(Text, Row.Expected) << Row.Text;
    }
}

TEST(StringUtilitiesTest, JoinFormsPutSeparatorsBetweenNeighbours)
{
    // An empty list gives empty text and one element gets no separator. Empty elements still get
    // separators on both sides.
    EXPECT_EQ(StringUtilities::Join({}, L", "), L"");
    EXPECT_EQ(StringUtilities::Join({L"a"}, L", "), L"a");
    EXPECT_EQ(StringUtilities::Join({L"a", L"", L"c"}, L", "), L"a, , c");

    QRFY_TArray<QRFY_FString> Parts;
    // JoinStrings takes a QRFY_TArray and returns a QRFY_FString, and yields empty text for no
    // parts.
    EXPECT_EQ(StringUtilities::JoinStrings(Parts, L", ").GetData(), L"");
    Parts.Add(QRFY_FString(L"0.0"));
    Parts.Add(QRFY_FString(L"1.0"));
    EXPECT_EQ(StringUtilities::JoinStrings(Parts, L", ").GetData(), L"0.0, 1.0");
}

TEST(StringUtilitiesTest, RemoveFirstMatchingPrefixRemovesAtMostOne)
{
    struct Case
    {
        const wchar_t* Name;
        std::vector<std::wstring> Prefixes;
        bool Removed;
        const wchar_t* Expected;
    };
    // Prefixes are tried in list order and only the first match is removed, so "BP_S_Door" keeps
    // "S_". "bp_Door" shows the match ignores case, and an empty list removes nothing.
    const Case Cases[] = {
        {L"BP_S_Door", {L"BP_", L"S_"}, true, L"S_Door"},
        {L"S_BP_Door", {L"BP_", L"S_"}, true, L"BP_Door"},
        {L"bp_Door", {L"BP_"}, true, L"Door"},
        {L"Door", {L"BP_", L"S_"}, false, L"Door"},
        {L"BP_Door", {}, false, L"BP_Door"},
    };
    for (const Case& Row : Cases)
    {
        QRFY_FString Name(Row.Name);
        EXPECT_EQ(RemoveFirstMatchingPrefix(Name, Row.Prefixes), Row.Removed) << Row.Name;
        EXPECT_EQ(Name.GetData(), Row.Expected) << Row.Name;
    }
}
