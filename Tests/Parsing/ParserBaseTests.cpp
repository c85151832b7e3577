/*
 * Checks the text-walking primitives of ParserBase and the brace matcher FindMatchingBraceInCode.
 * A ParserBase holds Content, ContentLength and a HeadIndex. Its forward scans move the head onto
 * a match or stop at the end without starting over. Its backward scans report a position,
 * optionally one past the match. Insertions grow Content at the head while keeping HeadIndex,
 * ContentLength and the ReadText transcript in step. SkipComments decides whether forward scans
 * step over comments. FindMatchingBraceInCode counts braces only in C++ or C# code, not in
 * comments, literals or inactive preprocessor branches.
 */
#include "Parsing/CodeScan.h"
#include "Parsing/ParserBase.h"
#include "QuorifyDiagnosticExceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;

namespace
{
ParserBase Parser(const wchar_t* Text, int32_t SkipComments = 0)
{
    ParserBase Out{QRFY_FString(Text)};
    Out.SkipComments = SkipComments;
    return Out;
}
} // namespace

TEST(ParserBaseTest, ForwardSearchesStopOnTheMatchOrAtTheEnd)
{
    ParserBase Empty = Parser(L"");
    Empty.AdvanceReadHeadUntilString(QRFY_FString(L"x"));
    Empty.AdvanceReadHeadUntilChar(L'x');
    Empty.EatUntilString(QRFY_FString(L"x"));
    Empty.EatUntilChar(L'x');
    // On empty text every scan leaves the head at 0, and no closing brace can be matched.
    EXPECT_EQ(Empty.HeadIndex, 0);
    EXPECT_EQ(Empty.FindMatchingClosingChar(0, L'{', L'}'), -1);

    ParserBase Text = Parser(L"abc abd");
    Text.AdvanceReadHeadUntilString(QRFY_FString(L"abd"));
    EXPECT_EQ(Text.HeadIndex, 4);
    Text.AdvanceReadHeadUntilString(QRFY_FString(L"abd"));
    EXPECT_EQ(Text.HeadIndex, 4) << "a match under the head is found without a step";
    Text.AdvanceReadHeadUntilString(QRFY_FString(L"abdef"));
    EXPECT_EQ(Text.HeadIndex, 7) << "longer than the rest of the text";
    Text.ResetReadHead();
    Text.AdvanceReadHeadUntilString(QRFY_FString(L"zz"));
    EXPECT_EQ(Text.HeadIndex, 7);
    Text.ResetReadHead();
    Text.EatUntilString(QRFY_FString(L"c a"));
    // EatUntilString stops on the first character of the match: "c a" begins at index 2.
    EXPECT_EQ(Text.HeadIndex, 2);
    Text.AdvanceReadHeadUntilChar(L'd');
    // Searching resumes from the current head at 2, and the first 'd' after it is at 6.
    EXPECT_EQ(Text.HeadIndex, 6);
}

// In "a// {\n{" skipping reaches the '{' at 6 on the next line, while a plain scan stops at the
// commented one at 4. Runs of adjacent comments are all skipped.
TEST(ParserBaseTest, CommentSkippingDecidesWhichBraceIsFound)
{
    struct Row
    {
        const wchar_t* Text;
        int32_t Skipping;
        int32_t Plain;
    };
    const Row Rows[] = {
        {L"a// {\n{", 6, 4},
        {L"a\n// {\n// {\n/*{*//*{*/{", 22, 5}, // comments one right after another
    };
    for (const Row& Each : Rows)
    {
        // Eat and Advance scans must agree on the position, so both are checked with the same
        // expectations.
        for (const bool bEat : {false, true})
        {
            ParserBase Skipping = Parser(Each.Text, 1);
            ParserBase Plain = Parser(Each.Text, 0);
            if (bEat)
            {
                Skipping.EatUntilChar(L'{');
                Plain.EatUntilChar(L'{');
            }
            else
            {
                Skipping.AdvanceReadHeadUntilChar(L'{');
                Plain.AdvanceReadHeadUntilChar(L'{');
            }
            EXPECT_EQ(Skipping.HeadIndex, Each.Skipping) << Each.Text << bEat;
            EXPECT_EQ(Plain.HeadIndex, Each.Plain) << Each.Text << bEat;
        }
    }
}

// EatComment returns 0 and moves the head past a comment that starts at the head. It returns 1 for
// a slash in the last position and 2 when no comment starts there, including past the end; in both
// of those cases the head stays put.
TEST(ParserBaseTest, EatCommentAnswersAndPositions)
{
    struct Row
    {
        const wchar_t* Text;
        int32_t Head;
        int32_t Expected;
        int32_t HeadAfter;
    };
    const Row Rows[] = {
        {L"/*/x", 0, 0, 3},              // "/*/" is a whole comment
        {L"// a\nb", 0, 0, 5},           // to the first character of the next line
        {L"a /* b */c", 2, 0, 9},        // just after "*/"
        {L"// no line feed", 0, 0, 15},  // a last-line comment runs to the end
        {L"x /* unclosed", 2, 0, 13},    // so does an unclosed block comment
        {L"ab/", 2, 1, 2},               // a slash in the last position
        {L"a/b", 1, 2, 1},               // a slash that starts no comment
        {L"ab", 0, 2, 0},
        {L"ab", 5, 2, 5},                // past the end
    };
    for (const Row& Each : Rows)
    {
        ParserBase Base = Parser(Each.Text);
        Base.HeadIndex = Each.Head;
        EXPECT_EQ(Base.EatComment(), Each.Expected) << Each.Text;
        EXPECT_EQ(Base.HeadIndex, Each.HeadAfter) << Each.Text;
    }
}

TEST(ParserBaseTest, ScansEndAtTheEndOfTextsThatEndInsideAComment)
{
    // Every forward scan over a text ending inside a comment stops at the end instead of
    // starting over.
    for (const wchar_t* Text : {L"int a; // trailing", L"int a; /* open", L"int a; /* open *", L"//", L"/*"})
    {
        const int32_t End = static_cast<int32_t>(std::wstring(Text).size());
        ParserBase Advancing = Parser(Text, 1);
        Advancing.AdvanceReadHeadUntilChar(L'{');
        EXPECT_EQ(Advancing.HeadIndex, End) << Text;
        ParserBase Eating = Parser(Text, 1);
        Eating.EatUntilString(QRFY_FString(L"{}"));
        EXPECT_EQ(Eating.HeadIndex, End) << Text;
        ParserBase Skipping = Parser(Text, 0);
        // The head starts on the first slash, because the text opens with code and
        // EatWhitespaceAndComments would stop on it at once.
        Skipping.HeadIndex = static_cast<int32_t>(std::wstring(Text).find(L'/'));
        Skipping.EatWhitespaceAndComments();
        EXPECT_EQ(Skipping.HeadIndex, End) << Text;
    }
}

TEST(ParserBaseTest, EatWhitespaceAndCommentsStopsOnCode)
{
    struct Row
    {
        const wchar_t* Text;
        int32_t Expected;
    };
    // In the first row the head passes blanks, a block comment and a line comment ended by "\r\n",
    // then stops on 'x' at 20. A slash that opens no comment is code and stops the scan.
    const Row Rows[] = {
        {L" \t\r\n/* a */ // b\r\n  x", 20},
        {L"/**//**/y", 8},
        {L"  /", 2},   // a lone slash in the last position
        {L" / x", 1},  // a slash that starts no comment
        {L"   ", 3},
        {L"", 0},
    };
    for (const Row& Each : Rows)
    {
        ParserBase Base = Parser(Each.Text);
        Base.EatWhitespaceAndComments();
        EXPECT_EQ(Base.HeadIndex, Each.Expected) << Each.Text;
    }
}

// The result is the first bracket at which the running count, begun at Start, is back to zero.
// "}{" reaches -1 and then 0 at index 1. From index 5 of "{a{b}c}d" the '}' drives the count to -1
// and it never returns, so the result is -1.
TEST(ParserBaseTest, FindMatchingClosingCharCountsFromStart)
{
    const ParserBase Nested = Parser(L"{a{b}c}d");
    EXPECT_EQ(Nested.FindMatchingClosingChar(0, L'{', L'}'), 6);
    EXPECT_EQ(Nested.FindMatchingClosingChar(2, L'{', L'}'), 4);
    EXPECT_EQ(Nested.FindMatchingClosingChar(5, L'{', L'}'), -1);
    EXPECT_EQ(Parser(L"}{").FindMatchingClosingChar(0, L'{', L'}'), 1) << "a stray closing brace is counted";
    EXPECT_EQ(Parser(L"f(a, (b)").FindMatchingClosingChar(1, L'(', L')'), -1) << "unmatched bracket at the end";
    EXPECT_EQ(Parser(L"{ \"}\" }").FindMatchingClosingChar(0, L'{', L'}'), 3) << "literals count like code";
}

TEST(ParserBaseTest, BackwardSearches)
{
    ParserBase OnlyAtStart = Parser(L"abcab");
    // For a string search, a head that ends at 0 returns 0 whatever the placement.
    for (const int32_t Placement : {0, 1})
    {
        OnlyAtStart.HeadIndex = 4;
        EXPECT_EQ(OnlyAtStart.MoveReadHeadBackUntilString(QRFY_FString(L"abc"), Placement), 0)
            << "position 0 is never compared";
    }

    ParserBase Middle = Parser(L"abXYcd");
    Middle.HeadIndex = 5;
    // Placement 1 puts the answer one past the match: "XY" at index 2 gives 4, and placement 0
    // gives 2.
    EXPECT_EQ(Middle.MoveReadHeadBackUntilString(QRFY_FString(L"XY"), 1), 4);
    Middle.HeadIndex = 5;
    EXPECT_EQ(Middle.MoveReadHeadBackUntilString(QRFY_FString(L"XY"), 0), 2);
    Middle.HeadIndex = 40;
    EXPECT_EQ(Middle.MoveReadHeadBackUntilString(QRFY_FString(L"cd"), 0), 4) << "from past the end";

    ParserBase Chars = Parser(L"#include\nx");
    Chars.HeadIndex = 100;
    EXPECT_EQ(Chars.MoveReadHeadBackUntilChar(L'\n', 0), 8) << "from the last character";
    Chars.HeadIndex = 9;
    EXPECT_EQ(Chars.MoveReadHeadBackUntilChar(L'\n', 1), 9);
    Chars.HeadIndex = 5;
    EXPECT_EQ(Chars.MoveReadHeadBackUntilChar(L'#', 0), 0);
    Chars.HeadIndex = 5;
    EXPECT_EQ(Chars.MoveReadHeadBackUntilChar(L'?', 1), 1) << "placement applies at 0 too";
    ParserBase Empty = Parser(L"");
    EXPECT_EQ(Empty.MoveReadHeadBackUntilChar(L'#', 0), 0);
}

// Each insertion leaves the head after the inserted text, so the next insertion follows it. X at 1
// and then Y at 2 give "aXYc" with the head at 3. The inserted text is also appended to ReadText.
TEST(ParserBaseTest, InsertionsKeepTheirOrderAndUpdateTheTranscript)
{
    ParserBase Base = Parser(L"ac");
    Base.AdvanceReadHead();
    EXPECT_EQ(Base.ReadText.GetData(), L"c");
    Base.InsertAtHeadIndex(QRFY_FString(L"X"));
    Base.InsertAtHeadIndex(QRFY_FString(L"Y"));
    EXPECT_EQ(Base.Content.GetData(), L"aXYc");
    EXPECT_EQ(Base.HeadIndex, 3);
    EXPECT_EQ(Base.ContentLength, 4);
    EXPECT_EQ(Base.ReadText.GetData(), L"cXY");
    // A head equal to ContentLength is still a valid insertion point, at the very end.
    Base.HeadIndex = Base.ContentLength;
    Base.InsertAtHeadIndex(QRFY_FString(L"!"));
    Base.AppendContent(QRFY_FString(L"?"));
    EXPECT_EQ(Base.Content.GetData(), L"aXYc!?");
    EXPECT_EQ(Base.HeadIndex, 5) << "appending does not move the head";
    Base.EatUntilChar(L'?');
    EXPECT_EQ(Base.ReadText.GetData(), L"cXY!?") << "Eat operations record nothing";
    Base.ResetReadHead();
    EXPECT_EQ(Base.HeadIndex, 0);
    EXPECT_TRUE(Base.ReadText.IsEmpty());

    ParserBase Empty = Parser(L"");
    Empty.InsertAtHeadIndex(QRFY_FString(L"new"));
    EXPECT_EQ(Empty.Content.GetData(), L"new");
}

// A head one past the end (4 in a 3-character text) makes InsertAtHeadIndex throw a
// ParserBaseException with code 2. Its message carries the head, the length and the content, and
// Content is left as it was.
TEST(ParserBaseTest, InsertingPastTheEndFailsWithDiagnostics)
{
    ParserBase Base = Parser(L"abc");
    Base.AdvanceReadHeadUntilChar(L'x');
    Base.AdvanceReadHead();
    ASSERT_EQ(Base.HeadIndex, 4);
    try
    {
        Base.InsertAtHeadIndex(QRFY_FString(L"X"));
        FAIL() << "no exception";
    }
    catch (const ParserBaseException& Error)
    {
        EXPECT_EQ(Error.ToResults().Message,
                  L"HeadIndex exceeds content length in Quorify::ParserBase::InsertAtHeadIndex Operation: "
                  L"Quorify::ParserBase::InsertAtHeadIndex Head Index: 4 Content Length: 3 Parser Content: \"abc\"");
        EXPECT_EQ(Error.ToResults().Code, 2u);
    }
    EXPECT_EQ(Base.Content.GetData(), L"abc");
}

TEST(CodeScanTest, BracesCountOnlyInCode)
{
    // Each text opens with "{"; the last character is the "}" that balances it, unless npos is
    // expected.
    struct Row
    {
        ECodeLanguage Language;
        const wchar_t* Text;
        bool bBalances;
    };
    // An unterminated string ends at its line break. A digit separator quote is not a character
    // literal. #define lines, including their continuations, are ignored. Only one branch of an
    // #if chain is counted; otherwise those rows would have more '{' than '}'. A block comment
    // opened on a directive line runs on over lines. In C#, verbatim strings use "" and not
    // backslash as the escape, and braces inside interpolated strings do not count.
    const Row Rows[] = {
        {ECodeLanguage::Cpp, L"{ // }\n }", true},
        {ECodeLanguage::Cpp, L"{ /* } */ }", true},
        {ECodeLanguage::Cpp, L"{ S = \"}\\\"}\"; }", true},
        {ECodeLanguage::Cpp, L"{ S = \"unterminated }\n }", true},
        {ECodeLanguage::Cpp, L"{ C = '}'; D = '\\''; }", true},
        {ECodeLanguage::Cpp, L"{ N = 1'000; C = '}'; }", true},
        {ECodeLanguage::Cpp, L"{ R = R\"x(})\")x\"; L = LR\"(})\"; }", true},
        {ECodeLanguage::Cpp, L"{\n#define OPEN {\n  #  define BLOCK(x) \\\n    { x\n}", true},
        {ECodeLanguage::Cpp, L"{\n#if WITH_EDITOR\n\tif (A) {\n#else\n\tif (B) {\n#endif\n\t}\n}", true},
        {ECodeLanguage::Cpp, L"{\n#endif /* a comment\n { over lines */ }\n}", true},
        {ECodeLanguage::Cpp, L"{ { }", false},
        {ECodeLanguage::CSharp, L"{ P = @\"C:\\\" }", true},
        {ECodeLanguage::CSharp, L"{ P = @\"say \"\"}\"\" now\"; }", true},
        {ECodeLanguage::CSharp, L"{ P = $\"{Value}\"; Q = $@\"{A}\\\"; }", true},
        {ECodeLanguage::CSharp, L"{ C = '}'; }", true},
        {ECodeLanguage::CSharp, L"{\n#if OLD\n\tif (A) {\n#elif NEWER\n\tif (B) {\n#else\n\tif (C) {\n#endif\n\t}\n}", true},
    };
    for (const Row& Each : Rows)
    {
        const std::wstring Text = Each.Text;
        // The expected result is the index of the last character, or npos when the text, like "{ {
        // }", never balances.
        const std::size_t Expected = Each.bBalances ? Text.size() - 1 : std::wstring::npos;
        EXPECT_EQ(FindMatchingBraceInCode(Text, 0, Each.Language), Expected) << Each.Text;
    }
}
