/*
 * Covers the everyday behaviour of QRFY_FString: construction and value semantics, code-unit
 * ordering, and searching with case and direction modes given as plain integers. It also covers
 * substring and chop operations that clamp their counts, splitting, editing, replacing, path
 * joining, case mapping, trimming, and parsing into and joining from QRFY_TArray. One test checks
 * every ignore-case query against a case-sensitive query on copies folded by FoldedCase. Texts
 * turns an array of strings into std::wstring values so gtest can compare and print whole arrays.
 */
#include "Foundation/CaseFold.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;

namespace
{
// Copies each element's text into a standard vector, keeping the array's order.
std::vector<std::wstring> Texts(const QRFY_TArray<QRFY_FString>& Array)
{
    std::vector<std::wstring> Out;
    for (const QRFY_FString& Element : Array)
    {
        Out.push_back(Element.GetData());
    }
    return Out;
}
} // namespace

TEST(QRFY_FStringTest, ConstructionAccessAndValueSemantics)
{
    // A null pointer builds an empty string whose data is an empty wide string, not a null
    // pointer.
    const QRFY_FString FromNull(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(FromNull.IsEmpty());
    EXPECT_STREQ(*FromNull, L"");

    QRFY_FString Text(L"abc");
    EXPECT_EQ(Text.Len(), 3);
    EXPECT_EQ(Text[2], L'c');
    Text[0] = L'x';
    EXPECT_EQ(Text.GetData(), L"xbc");
    EXPECT_TRUE(Text.IsValidIndex(2));
    EXPECT_FALSE(Text.IsValidIndex(3));
    EXPECT_FALSE(Text.IsValidIndex(-1));

    // Appending to the copy must leave Text alone, which shows each string owns its own storage.
    QRFY_FString Copy = Text;
    Copy.AppendChar(L'!');
    EXPECT_EQ(Text.GetData(), L"xbc") << "a copy owns its own text";
    // QRFY_FString binds to a const std::wstring reference, so it can be used wherever a standard
    // wide string is read.
    const std::wstring& Standard = Copy;
    EXPECT_EQ(Standard, L"xbc!");

    std::wstring Source = L"moved";
    const QRFY_FString Moved(std::move(Source));
    EXPECT_EQ(Moved.GetData(), L"moved");

    Copy.Empty();
    EXPECT_TRUE(Copy.IsEmpty());
}

TEST(QRFY_FStringTest, EqualityAndOrderAreCaseSensitiveCodeUnitOrder)
{
    EXPECT_TRUE(QRFY_FString(L"abc") == QRFY_FString(L"abc"));
    EXPECT_TRUE(QRFY_FString(L"abc") != QRFY_FString(L"ABC"));
    EXPECT_TRUE(QRFY_FString(L"abc") == L"abc");

    // Code-unit order puts an uppercase letter before any lowercase one ('B' is 0x42 and 'a' is
    // 0x61), and it puts a prefix before its extensions. That gives "B" < "a" < "ab" < "b".
    std::map<QRFY_FString, int> Ordered{{L"b", 0}, {L"ab", 0}, {L"a", 0}, {L"B", 0}};
    std::vector<std::wstring> Keys;
    for (const auto& [Key, Value] : Ordered)
    {
        Keys.push_back(Key.GetData());
    }
    EXPECT_EQ(Keys, (std::vector<std::wstring>{L"B", L"a", L"ab", L"b"}));
}

TEST(QRFY_FStringTest, EqualsHonoursOnlyModeOneAsIgnoreCase)
{
    const QRFY_FString Upper(L"ABC");
    // Only mode 1 ignores case. Mode 0 and the unknown mode 2 both compare exactly, and
    // ESearchCase::IgnoreCase is accepted where the integer is.
    EXPECT_TRUE(Upper.Equals(L"abc", 1));
    EXPECT_FALSE(Upper.Equals(L"abc", 0));
    EXPECT_FALSE(Upper.Equals(L"abc", 2));
    EXPECT_TRUE(Upper.Equals(QRFY_FString(L"aBc"), ESearchCase::IgnoreCase));
    EXPECT_FALSE(Upper.Equals(L"ab", ESearchCase::IgnoreCase));
}

TEST(QRFY_FStringTest, FindFromEitherEndWithStartAndCase)
{
    struct Case
    {
        const wchar_t* Text;
        const wchar_t* Sought;
        int32_t SearchCase;
        int32_t SearchDir;
        int32_t Start;
        int32_t Expected;
    };
    // Columns are case mode, direction and start. A forward search begins at Start, and a negative
    // start finds nothing. A backward search only finds matches that begin before Start. In
    // "a.b.c", a backward search from 2 finds the "." at 1, not the one at 3.
    const Case Cases[] = {
        {L"a.b.c", L".", 0, 0, 0, 1},
        {L"a.b.c", L".", 0, 0, 2, 3},
        {L"a.b.c", L".", 0, 0, 4, -1},
        {L"a.b.c", L".", 0, 1, -1, 3}, // -1 is a huge start: the whole string from the end
        {L"a.b.c", L".", 0, 1, 2, 1},
        {L"a.b.c", L".", 0, 5, 0, -1}, // any direction but 0 searches from the end
        {L"a.b.c", L"x", 0, 0, 0, -1},
        {L"a.b.c", L".", 0, 0, -1, -1},
        {L"Hello World", L"WORLD", 1, 0, 0, 6},
        {L"Hello World", L"WORLD", 0, 0, 0, -1},
        {L"Hello World", L"o", 1, 1, 100, 7},
    };
    for (const Case& Row : Cases)
    {
        EXPECT_EQ(QRFY_FString(Row.Text).Find(Row.Sought, Row.SearchCase, Row.SearchDir, Row.Start), Row.Expected)
            << Row.Text << " / " << Row.Sought << " start " << Row.Start;
    }
}

// Ignoring case, a search finds what a case-sensitive search finds in case-folded copies, from every start and in both
// directions, also for an empty text sought and one longer than the text; comparisons agree with folded copies too.
TEST(QRFY_FStringTest, IgnoringCaseAnswersAsFoldedCopiesDo)
{
    const auto FoldedCopy = [](const wchar_t* Text) { return QRFY_FString(FoldedCase(Text)); };
    // The pairs include an empty sought text, sought text longer than the text, repeated
    // overlapping letters, and letters outside ASCII, so folding beyond ASCII is exercised too.
    const std::pair<const wchar_t*, const wchar_t*> Pairs[] = {
        {L"aAaAa", L"AA"},
        {L"aAaAa", L"aaa"},
        {L"Hello World", L"O"},
        {L"Hello World", L""},
        {L"ab", L"ABC"},
        {L"", L""},
        {L"", L"x"},
        {L"MiXeD CaSe mixed", L"MIXED"},
        {L"\u00C4\u00D6\u00FC", L"\u00E4\u00F6"},
        {L"abc", L"ABC"},
        {L"abcABC", L"abcabcabcabc"},
        {L"x", L"X"},
        {L"T\u00fcr", L"T\u00dcR"},
        {L"\u0398\u038e\u03a1\u0391", L"\u03b8\u03cd"},
    };
    for (const auto& [Text, Sought] : Pairs)
    {
        const QRFY_FString FoldedText = FoldedCopy(Text);
        const QRFY_FString FoldedSought = FoldedCopy(Sought);
        const int32_t Length = static_cast<int32_t>(std::wcslen(Text));
        // Start runs from -1 to Length + 1, so negative, first, middle, last and past-the-end
        // starts are all compared in both directions.
        for (int32_t Start = -1; Start <= Length + 1; ++Start)
        {
            for (const int32_t Direction : {0, 1})
            {
                EXPECT_EQ(QRFY_FString(Text).Find(Sought, 1, Direction, Start),
                          FoldedText.Find(FoldedSought, 0, Direction, Start))
                    << Text << " / " << Sought << " start " << Start << " direction " << Direction;
            }
        }
        const QRFY_FString Whole(Text);
        EXPECT_EQ(Whole.Equals(QRFY_FString(Sought), 1), FoldedText.Equals(FoldedSought, 0)) << Text << " / " << Sought;
        EXPECT_EQ(Whole.StartsWith(Sought, 1), FoldedText.StartsWith(FoldedSought, 0)) << Text << " / " << Sought;
        EXPECT_EQ(Whole.EndsWith(Sought, 1), FoldedText.EndsWith(FoldedSought, 0)) << Text << " / " << Sought;
        EXPECT_EQ(Whole.Contains(Sought, 1), FoldedText.Contains(FoldedSought, 0)) << Text << " / " << Sought;
    }
}

TEST(QRFY_FStringTest, ContainsStartsWithAndEndsWith)
{
    const QRFY_FString Text(L"TEnumAsByte<EColor>");
    EXPECT_TRUE(Text.Contains(L"AsByte", 0));
    EXPECT_FALSE(Text.Contains(L"asbyte", 0));
    EXPECT_TRUE(Text.Contains(QRFY_FString(L"asbyte"), 1));

    // An empty prefix or suffix always matches. A prefix or suffix longer than the text never
    // does, even when case is ignored.
    EXPECT_TRUE(Text.StartsWith(L"", 0));
    EXPECT_TRUE(Text.StartsWith(L"tenum", 1));
    EXPECT_FALSE(Text.StartsWith(L"tenum", 0));
    EXPECT_FALSE(QRFY_FString(L"ab").StartsWith(L"abc", 1));

    EXPECT_TRUE(Text.EndsWith(L"<ECOLOR>", 1));
    EXPECT_FALSE(Text.EndsWith(L"<ECOLOR>", 0));
    EXPECT_FALSE(QRFY_FString(L"bc").EndsWith(L"abc", 1));
    EXPECT_TRUE(Text.EndsWith(L"", 0));
}

TEST(QRFY_FStringTest, LeftMidAndChopsTakeTheirParts)
{
    const QRFY_FString Text(L"abcdef");
    // Left and Mid treat a count that is too large, or -1, as "to the end". A chop equal to the
    // length leaves an empty result, and Mid(5, 0) is valid because 5 is still inside "abcdef".
    EXPECT_EQ(Text.Left(2).GetData(), L"ab");
    EXPECT_EQ(Text.Left(0).GetData(), L"");
    EXPECT_EQ(Text.Left(100).GetData(), L"abcdef");
    EXPECT_EQ(Text.Left(-1).GetData(), L"abcdef");
    EXPECT_EQ(Text.LeftChop(2).GetData(), L"abcd");
    EXPECT_EQ(Text.LeftChop(6).GetData(), L"");
    EXPECT_EQ(Text.RightChop(2).GetData(), L"cdef");
    EXPECT_EQ(Text.RightChop(6).GetData(), L"");
    EXPECT_EQ(Text.Mid(2, 100).GetData(), L"cdef");
    EXPECT_EQ(Text.Mid(2, -1).GetData(), L"cdef");
    EXPECT_EQ(Text.Mid(1, 2).GetData(), L"bc");
    EXPECT_EQ(Text.Mid(5, 0).GetData(), L"");
}

TEST(QRFY_FStringTest, InlineFormsMatchTheirCopyingForms)
{
    struct Case
    {
        const wchar_t* Name;
        // Member-function pointers let one loop pair each inline form with its copying form. Each
        // row starts from a fresh copy of Original, so rows cannot affect one another.
        void (QRFY_FString::*Inline)(int32_t);
        QRFY_FString (QRFY_FString::*Copying)(int32_t) const;
        int32_t Count;
    };
    const Case Cases[] = {
        {L"Left", &QRFY_FString::LeftInline, &QRFY_FString::Left, 2},
        {L"Left", &QRFY_FString::LeftInline, &QRFY_FString::Left, 6},
        {L"Left", &QRFY_FString::LeftInline, &QRFY_FString::Left, -1},
        {L"LeftChop", &QRFY_FString::LeftChopInline, &QRFY_FString::LeftChop, 2},
        {L"LeftChop", &QRFY_FString::LeftChopInline, &QRFY_FString::LeftChop, 6},
        {L"RightChop", &QRFY_FString::RightChopInline, &QRFY_FString::RightChop, 2},
        {L"RightChop", &QRFY_FString::RightChopInline, &QRFY_FString::RightChop, 6},
    };
    for (const Case& Row : Cases)
    {
        const QRFY_FString Original(L"abcdef");
        QRFY_FString Changed = Original;
        (Changed.*Row.Inline)(Row.Count);
        EXPECT_EQ(Changed.GetData(), (Original.*Row.Copying)(Row.Count).GetData()) << Row.Name << " " << Row.Count;
    }
}

TEST(QRFY_FStringTest, SplitAtTheFirstDelimiter)
{
    QRFY_FString Left;
    // Right starts as "stale" to show that a failed Split overwrites both outputs: Left gets the
    // whole text and Right becomes empty.
    QRFY_FString Right(L"stale");
    // Only the first delimiter splits, so the later "=" stays in Right.
    EXPECT_TRUE(QRFY_FString(L"a=b=c").Split(L"=", Left, Right));
    EXPECT_EQ(Left.GetData(), L"a");
    EXPECT_EQ(Right.GetData(), L"b=c");

    EXPECT_FALSE(QRFY_FString(L"abc").Split(L"=", Left, Right));
    EXPECT_EQ(Left.GetData(), L"abc");
    EXPECT_EQ(Right.GetData(), L"");

    EXPECT_TRUE(QRFY_FString(L"Key::Value").Split(L"::", Left, Right));
    EXPECT_EQ(Left.GetData(), L"Key");
    EXPECT_EQ(Right.GetData(), L"Value");

    // The string is both the source and the Left output, so Split must read the whole source
    // before it writes Left.
    QRFY_FString Self(L"x,y");
    EXPECT_TRUE(Self.Split(L",", Self, Right)) << "an output may be the string itself";
    EXPECT_EQ(Self.GetData(), L"x");
    EXPECT_EQ(Right.GetData(), L"y");
}

TEST(QRFY_FStringTest, AppendInsertAndRemoveAt)
{
    QRFY_FString Text(L"bc");
    Text.Append(L"d").Append(QRFY_FString(L"e")).AppendChar(L'f');
    Text += L"g";
    Text += QRFY_FString(L"h");
    EXPECT_EQ(Text.GetData(), L"bcdefgh");

    Text.InsertAt(0, L"a");
    Text.InsertAt(Text.Len(), QRFY_FString(L"!"));
    Text.InsertAt(2, L"--");
    EXPECT_EQ(Text.GetData(), L"ab--cdefgh!");
    // The whole pre-insert text "ab--cdefgh!" goes in after the first character, giving "a" +
    // "ab--cdefgh!" + "b--cdefgh!".
    Text.InsertAt(1, Text);
    EXPECT_EQ(Text.GetData(), L"aab--cdefgh!b--cdefgh!") << "inserting a string into itself";

    QRFY_FString Removed(L"abcdef");
    // A count past the end clamps to the end, and -1 removes everything from the index onward.
    Removed.RemoveAt(4, 10);
    EXPECT_EQ(Removed.GetData(), L"abcd");
    Removed.RemoveAt(1, 2);
    EXPECT_EQ(Removed.GetData(), L"ad");
    Removed.RemoveAt(0, -1);
    EXPECT_EQ(Removed.GetData(), L"");
}

TEST(QRFY_FStringTest, RemoveFromStartAndEndAlwaysIgnoreCase)
{
    QRFY_FString Include(L"Public/Door.h");
    // Matching ignores case. A prefix or suffix that does not match returns false and leaves the
    // string unchanged.
    EXPECT_TRUE(Include.RemoveFromStart(L"public/"));
    EXPECT_EQ(Include.GetData(), L"Door.h");
    EXPECT_FALSE(Include.RemoveFromStart(QRFY_FString(L"Private/")));
    EXPECT_EQ(Include.GetData(), L"Door.h");

    QRFY_FString Type(L"TEnumAsByte<EColor>");
    EXPECT_TRUE(Type.RemoveFromStart(L"tenumasbyte<"));
    EXPECT_TRUE(Type.RemoveFromEnd(L">"));
    EXPECT_EQ(Type.GetData(), L"EColor");
    EXPECT_FALSE(Type.RemoveFromEnd(L"longer than EColor"));
    EXPECT_TRUE(Type.RemoveFromEnd(L"COLOR"));
    EXPECT_EQ(Type.GetData(), L"E");
}

TEST(QRFY_FStringTest, RemoveWhitespaceKeepsTheOtherCharactersInOrder)
{
    QRFY_FString Text(L" a b\tc\n\r\v\f");
    Text.RemoveWhitespace();
    EXPECT_EQ(Text.GetData(), L"abc");
}

TEST(QRFY_FStringTest, ReplaceEveryOccurrenceOnceFromLeftToRight)
{
    struct Case
    {
        const wchar_t* Text;
        const wchar_t* From;
        const wchar_t* To;
        int32_t SearchCase;
        const wchar_t* Expected;
    };
    // Inserted text is never searched again: "aaa" with "a" to "aa" gives six a's instead of
    // looping. An empty From changes nothing, and an empty To deletes each match.
    const Case Cases[] = {
        {L"aaa", L"a", L"aa", 0, L"aaaaaa"},
        {L"AbAB", L"ab", L"x", 1, L"xx"},
        {L"AbAB", L"ab", L"x", 0, L"AbAB"},
        {L"AbAB", L"Ab", L"x", 0, L"xAB"},
        {L"a,b,,c", L",", L", ", 0, L"a, b, , c"},
        {L"Hello HELLO hello", L"hello", L"Bye", 1, L"Bye Bye Bye"},
        {L"xXx", L"x", L"yXy", 1, L"yXyyXyyXy"},
        {L"abc", L"b", L"", 0, L"ac"},
        {L"abc", L"", L"z", 0, L"abc"},
    };
    for (const Case& Row : Cases)
    {
        QRFY_FString Text(Row.Text);
        EXPECT_EQ(Text.Replace(Row.From, Row.To, Row.SearchCase).GetData(), Row.Expected) << Row.Text;
        EXPECT_EQ(Text.GetData(), Row.Text) << "Replace leaves its string as it was";
        Text.ReplaceInline(Row.From, Row.To, Row.SearchCase);
        EXPECT_EQ(Text.GetData(), Row.Expected) << Row.Text;
    }
}

TEST(QRFY_FStringTest, PathAppendKeepsAnExistingSeparator)
{
    struct Case
    {
        const wchar_t* Path;
        const wchar_t* Element;
        const wchar_t* Expected;
    };
    // A "/" is added unless the path already ends in "/" or "\". An empty path still gains a
    // leading "/", and an empty element leaves a trailing "/".
    const Case Cases[] = {
        {L"a", L"b", L"a/b"},
        {L"a/", L"b", L"a/b"},
        {L"a\\", L"b", L"a\\b"},
        {L"", L"b", L"/b"},
        {L"a", L"", L"a/"},
    };
    for (const Case& Row : Cases)
    {
        QRFY_FString Path(Row.Path);
        Path.PathAppend(Row.Element);
        EXPECT_EQ(Path.GetData(), Row.Expected) << Row.Path << " + " << Row.Element;
        // Both forms of operator/ must agree with PathAppend.
        EXPECT_EQ((QRFY_FString(Row.Path) / Row.Element).GetData(), Row.Expected);
        EXPECT_EQ((QRFY_FString(Row.Path) / QRFY_FString(Row.Element)).GetData(), Row.Expected);
    }
}

TEST(QRFY_FStringTest, ConcatenationForms)
{
    const QRFY_FString Left(L"Door");
    EXPECT_EQ((Left + QRFY_FString(L"_C")).GetData(), L"Door_C");
    EXPECT_EQ((Left + L".h").GetData(), L"Door.h");
    // A wide literal works on the left of + as well.
    EXPECT_EQ((L"BP_" + Left).GetData(), L"BP_Door");
}

TEST(QRFY_FStringTest, CaseMappingAndTrimming)
{
    QRFY_FString Name(L"Door_01");
    EXPECT_EQ(Name.ToUpper().GetData(), L"DOOR_01");
    EXPECT_EQ(Name.GetData(), L"Door_01");
    Name.ToLowerInline();
    EXPECT_EQ(Name.GetData(), L"door_01");
    Name.ToUpperInline();
    EXPECT_EQ(Name.GetData(), L"DOOR_01");

    QRFY_FString Padded(L" \t a b \n");
    // A trim set is a set of single characters, not a sequence. Trimming removes any run of them
    // from the chosen end, and a string made only of set characters becomes empty.
    EXPECT_EQ(Padded.TrimStartAndEnd(L" \t\n\r").GetData(), L"a b");
    Padded.TrimStartInline(L" \t");
    EXPECT_EQ(Padded.GetData(), L"a b \n");
    Padded.TrimEndInline(L" \n");
    EXPECT_EQ(Padded.GetData(), L"a b");

    QRFY_FString OnlySet(L" \t ");
    OnlySet.TrimEndInline(L" \t");
    EXPECT_TRUE(OnlySet.IsEmpty());
    OnlySet = L"xx";
    OnlySet.TrimStartInline(L"x");
    EXPECT_TRUE(OnlySet.IsEmpty());
}

TEST(QRFY_FStringTest, TrimQuotesRemovesOneEnclosingPair)
{
    struct Case
    {
        const wchar_t* Text;
        const wchar_t* Expected;
    };
    // One enclosing pair is removed only when the text has at least two characters and starts and
    // ends with a quote. A lone quote, or a quote at just one end, stays.
    const Case Cases[] = {
        {L"\"", L"\""},         {L"\"\"", L""},       {L"\"a\"", L"a"},
        {L"\"\"a\"\"", L"\"a\""}, {L"a\"", L"a\""}, {L"", L""},
    };
    for (const Case& Row : Cases)
    {
        EXPECT_EQ(QRFY_FString(Row.Text).TrimQuotes().GetData(), Row.Expected) << Row.Text;
    }
}

TEST(QRFY_FStringTest, ParseIntoArrayAppendsPiecesAndCountsAll)
{
    struct Case
    {
        const wchar_t* Text;
        const wchar_t* Delimiter;
        bool CullEmpty;
        std::vector<std::wstring> Expected;
    };
    // Without culling, empty text yields one empty piece, and a trailing delimiter yields an empty
    // last piece. Culling drops both. An empty delimiter returns the whole text as one piece.
    const Case Cases[] = {
        {L"a,,b,", L",", false, {L"a", L"", L"b", L""}},
        {L"a,,b,", L",", true, {L"a", L"b"}},
        {L"", L",", false, {L""}},
        {L"", L",", true, {}},
        {L",,,", L",", true, {}},
        {L"(X=1)::(Y=2)", L"::", false, {L"(X=1)", L"(Y=2)"}},
        {L"abc", L"", false, {L"abc"}},
    };
    for (const Case& Row : Cases)
    {
        QRFY_TArray<QRFY_FString> Pieces;
        EXPECT_EQ(QRFY_FString(Row.Text).ParseIntoArray(Pieces, Row.Delimiter, Row.CullEmpty),
                  static_cast<int32_t>(Row.Expected.size()));
        EXPECT_EQ(Texts(Pieces), Row.Expected) << Row.Text << " cull " << Row.CullEmpty;
    }

    QRFY_TArray<QRFY_FString> Existing;
    Existing.Add(QRFY_FString(L"one"));
    Existing.Add(QRFY_FString(L"two"));
    // Pieces are appended after the existing elements, and the return value is the array's new
    // total: 2 existing plus 2 new gives 4.
    EXPECT_EQ(QRFY_FString(L"x,y").ParseIntoArray(Existing, L",", false), 4);
    EXPECT_EQ(Texts(Existing), (std::vector<std::wstring>{L"one", L"two", L"x", L"y"}));

    QRFY_TArray<QRFY_FString> Lines;
    // With culling on, the blank line and the empty piece after the final newline are both
    // dropped.
    EXPECT_EQ(QRFY_FString(L"first\n\nsecond\n").ParseIntoArrayLines(Lines, true), 2);
    EXPECT_EQ(Texts(Lines), (std::vector<std::wstring>{L"first", L"second"}));
}

TEST(QRFY_FStringTest, JoinPutsTheSeparatorOnlyBetweenNeighbours)
{
    QRFY_TArray<QRFY_FString> Parts;
    // An empty array joins to empty text, and a single element gets no separator. An empty element
    // still sits between two separators.
    EXPECT_EQ(QRFY_FString::Join(Parts, L", ").GetData(), L"");
    Parts.Add(QRFY_FString(L"X"));
    EXPECT_EQ(QRFY_FString::Join(Parts, L", ").GetData(), L"X");
    Parts.Add(QRFY_FString(L""));
    Parts.Add(QRFY_FString(L"Z"));
    EXPECT_EQ(QRFY_FString::Join(Parts, L", ").GetData(), L"X, , Z");
}
