/*
 * Tests the CodeText helpers on literal input: comma lists that may end with the tag from the core
 * settings, tooltip values, tooltip comments in each comment style, label replacement at line
 * starts, and applying a batch of offset-based text edits. Each test compares the exact output,
 * or, for refused input, the CodeBuilderException message caught through ErrorMessageOf. The tag
 * and comment style are read from the shared core settings, so each Settings() call must come
 * before the CodeText call it is meant to affect.
 */
#include "CodeGen/CodeText.h"

#include "CodeGenTestSupport.h"
#include "Support/ErrorMessage.h"

#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;
using namespace CodeGenTest;

TEST(CodeText, ListsEndWithTheTagUnlessItIsEmpty)
{
    CodeText::CommaList List;
    EXPECT_EQ(List.Close().GetData(), L"");
    // With no entries, CloseWithTag yields the tag alone, with no separator before it.
    EXPECT_EQ(List.CloseWithTag().GetData(), L"QUORIFIED");
    // Add returns the list, so calls chain; entries are joined with ", " exactly as given, inner
    // quotes included.
    List.Add(QRFY_FString(L"A")).Add(QRFY_FString(L"B=\"x\""));
    EXPECT_EQ(List.Close().GetData(), L"A, B=\"x\"");
    // Close does not consume the entries: the same two entries are still there for CloseWithTag.
    EXPECT_EQ(List.CloseWithTag().GetData(), L"A, B=\"x\", QUORIFIED");

    // An empty tag makes CloseWithTag add nothing, so an empty list now closes to an empty string.
    Settings().SetQuorifiedTag(L"");
    EXPECT_EQ(CodeText::CommaList().CloseWithTag().GetData(), L"");
}

TEST(CodeText, ToolTipValueIsTheQuotedPartOrTheWholeEntry)
{
    const wchar_t* Name = L"Quorify::CodeBuilder::Property";
    // The value is the text between the opening and closing quotes, with its escaped quotes left
    // escaped.
    EXPECT_EQ(CodeText::ToolTipValue(QRFY_FString(L"ToolTip=\"Hit \\\"points\\\"\""), Name).GetData(),
              L"Hit \\\"points\\\"");
    // An entry without "=" is returned whole.
    EXPECT_EQ(CodeText::ToolTipValue(QRFY_FString(L"ToolTip"), Name).GetData(), L"ToolTip");
    // A lone opening quote leaves nothing to chop, so the call throws; the message ends with the
    // name passed as the second argument.
    const std::wstring Message = ErrorMessageOf<CodeBuilderException>(
        [&] { CodeText::ToolTipValue(QRFY_FString(L"ToolTip=\""), Name); });
    EXPECT_EQ(Message, L"String too short for LeftChopInline in Quorify::CodeBuilder::Property");
}

TEST(CodeText, ToolTipCommentsCannotBeEndedByTheirText)
{
    struct Case
    {
        // Style 1 gives line comments, 2 a block comment on its own lines, and 3 a block comment
        // with a leading "*" on each line, as the expected texts show.
        uint8_t Style;
        const wchar_t* Text;
        const wchar_t* Expected;
    };
    // Raw line breaks and escaped ones continue the comment; "*/" cannot close a block comment; a line comment line
    // never ends in a backslash (it would carry the next line of code into the comment).
    const Case Cases[] = {
        {1, L"Opens\nthe door\r\nfast", L"// Opens\n\t// the door\n\t// fast"},
        {1, L"Path C:\\Doors\\ ", L"// Path C:\\Doors"},
        {1, L"Ends \\\\\\rnext", L"// Ends\n\t// next"},
        {1, L"a */ b", L"// a */ b"},
        {2, L"a */ b\nc", L"/* a * / b\n\t c */"},
        {2, L"say \\\"hi\\\"", L"/* say \"hi\" */"},
        {3, L"x*/", L"/*\n\t * x* /\n\t */"},
    };
    for (const Case& Each : Cases)
    {
        // The style is read from the shared settings, so it is set before each call.
        Settings().SetToolTipCommentStyle(Each.Style);
        EXPECT_EQ(CodeText::ToolTipComment(QRFY_FString(Each.Text), 1).GetData(), std::wstring(Each.Expected))
            << "style " << int(Each.Style);
    }
}

TEST(CodeText, LabelsAreReplacedOnlyAtTheStartOfALine)
{
    // Matching ignores case, since the leading "Protected:" is replaced too; the "protected:"
    // after "// not " is not at a line start and stays.
    QRFY_FString Text(L"Protected:\n\t// not protected:\nprotected:\n");
    CodeText::ReplaceLabels(Text, L"protected:", QRFY_FString(L"\nprotected:"));
    EXPECT_EQ(Text.GetData(), L"\nprotected:\n\t// not protected:\n\nprotected:\n");
}

TEST(CodeText, EditsApplyOnceAgainstTheOriginalOffsets)
{
    // Traced against "0123456789": "<" goes before 0, "234" is removed, "a" and "b" are inserted
    // at 5 and then "5" becomes "c", "8" becomes "xy", and ">" follows 9, giving "<01abc67xy9>".
    const QRFY_FString Text(L"0123456789");
    QRFY_TArray<CodeText::TextEdit> Edits;
    Edits.Add({8, 1, QRFY_FString(L"xy")});
    Edits.Add({2, 3, QRFY_FString()});
    Edits.Add({0, 0, QRFY_FString(L"<")});
    Edits.Add({10, 0, QRFY_FString(L">")});
    // Insertions at one place keep their order, before a replacement from there.
    Edits.Add({5, 0, QRFY_FString(L"a")});
    Edits.Add({5, 0, QRFY_FString(L"b")});
    Edits.Add({5, 1, QRFY_FString(L"c")});
    EXPECT_EQ(CodeText::ApplyTextEdits(Text, Edits).GetData(), L"<01abc67xy9>");
    // With no edits the text comes back unchanged.
    EXPECT_EQ(CodeText::ApplyTextEdits(Text, QRFY_TArray<CodeText::TextEdit>()).GetData(), L"0123456789");
}

TEST(CodeText, EditsThatWouldLoseTextAreRefused)
{
    // Each case pairs a valid first edit with a second one that is refused; the message names the
    // offset and length of the refused edit.
    const QRFY_FString Text(L"0123456789");
    const struct
    {
        CodeText::TextEdit First;
        CodeText::TextEdit Second;
        const wchar_t* Expected;
    } Cases[] = {
        {{2, 3, QRFY_FString()}, {4, 2, QRFY_FString(L"x")}, L"Text edit at 4 (length 2) overlaps another edit"},
        {{5, 2, QRFY_FString()}, {5, 0, QRFY_FString(L"a")}, L"Text edit at 5 (length 0) overlaps another edit"},
        {{5, 2, QRFY_FString()}, {6, 0, QRFY_FString(L"a")}, L"Text edit at 6 (length 0) overlaps another edit"},
        {{0, 1, QRFY_FString()}, {9, 5, QRFY_FString(L"x")},
         L"Text edit at 9 (length 5) lies outside the text of length 10"},
        {{0, 1, QRFY_FString()}, {-1, 1, QRFY_FString()},
         L"Text edit at -1 (length 1) lies outside the text of length 10"},
    };
    for (const auto& Each : Cases)
    {
        QRFY_TArray<CodeText::TextEdit> Edits;
        Edits.Add(Each.First);
        Edits.Add(Each.Second);
        EXPECT_EQ(ErrorMessageOf<CodeBuilderException>([&] { CodeText::ApplyTextEdits(Text, Edits); }), Each.Expected)
            << Each.Expected;
    }
}
