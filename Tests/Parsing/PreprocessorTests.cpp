// The preprocessor the native code is read through: a region of a file as one build compiles it, each piece of the
// expanded text traced to its place in the file, and every problem of the text an outcome, never an exception.
#include "Parsing/Preprocessor.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
// Files by path; an include is found as a file of that path below "/Project/".
struct FFakeFiles
{
    // Texts are keyed by full path, so includes can only reach files stored under "/Project/".
    std::map<std::wstring, std::wstring> Texts;

    FPreprocessorFiles Files()
    {
        FPreprocessorFiles Reach;
        // Read returns a pointer into Texts, and the hooks capture this, so the FFakeFiles must
        // outlive the FPreprocessorFiles it returns.
        Reach.Read = [this](const std::wstring& Path) -> const std::wstring* {
            const auto Found = Texts.find(Path);
            return Found == Texts.end() ? nullptr : &Found->second;
        };
        // Locate ignores its other arguments and resolves an include only to "/Project/" plus the
        // include text, or to an empty path.
        Reach.Locate = [this](const std::wstring& Include, bool, const std::wstring&) {
            return Texts.contains(L"/Project/" + Include) ? L"/Project/" + Include : std::wstring();
        };
        // Only UPROPERTY stays unexpanded, which is why "UPROPERTY(Meta)" survives into the
        // expected text.
        Reach.LeftAsWritten = [](std::wstring_view Name) { return Name == L"UPROPERTY"; };
        return Reach;
    }
};

// The expanded region with every run of blanks made one space.
std::wstring Squeezed(const std::wstring& Text)
{
    std::wstring Out;
    for (const wchar_t Character : Text)
    {
        const bool bBlank = Character == L' ' || Character == L'\t' || Character == L'\n' || Character == L'\r';
        // A blank becomes a space only after a non-blank, so runs collapse and leading blanks
        // vanish: "\n\tfloat  N" becomes "float N".
        if (!bBlank || (!Out.empty() && Out.back() != L' '))
        {
            Out.push_back(bBlank ? L' ' : Character);
        }
    }
    while (!Out.empty() && Out.back() == L' ')
    {
        Out.pop_back();
    }
    return Out.starts_with(L" ") ? Out.substr(1) : Out;
}
} // namespace

TEST(Preprocessor, TheRegionIsReadAsEachBuildCompilesItEachPieceAtItsPlace)
{
    FFakeFiles Fake;
    Fake.Texts[L"/Project/Stats.h"] = L"#pragma once\n#define INNER(N) float N = 1.f;\n#define STATS(...) INNER(__VA_ARGS__)\n"
                                       L"#define ONLY_OLD float Old;\n#undef ONLY_OLD\n#define ONLY_OLD float New;\n"
                                       L"#if WITH_EDITOR\n#define EDITOR_ONLY float Tools;\n#else\n#define EDITOR_ONLY\n"
                                       L"#endif\n#define PRAGMAS _Pragma(\"once\")\n";
    const std::wstring Main = L"#include \"Stats.h\"\n#include \"Missing.h\"\nclass A\n{\n\tSTATS(Health)\n\tONLY_OLD\n"
                              L"\tEDITOR_ONLY\n\tPRAGMAS\n\tUPROPERTY(Meta) int32 Count;\n};\n#define AFTER 1\n";
    const std::size_t Open = Main.find(L'{');
    const std::size_t Close = Main.find(L'}');
    // The region runs from just after '{' up to the '}', so the includes and definitions before it
    // still take effect.
    const FPreprocessed Editor = Preprocess(L"/Project/A.h", Main, Open + 1, Close, EBuild::Editor, Fake.Files());
    EXPECT_EQ(Squeezed(Editor.Text), L"float Health = 1.f; float New; float Tools; UPROPERTY(Meta) int32 Count;");
    EXPECT_TRUE(Editor.bRegionRead);
    EXPECT_FALSE(Editor.bStopped);
    EXPECT_TRUE(Editor.Problems.empty());
    // Text a definition gave stands at the macro's use; text as written at its own place.
    EXPECT_EQ(Editor.OriginAt(Editor.Text.find(L"float")), Main.find(L"STATS"));
    EXPECT_EQ(Editor.OriginAt(Editor.Text.find(L"Health")), Main.find(L"Health"));
    EXPECT_EQ(Editor.OriginAt(Editor.Text.find(L"New")), Main.find(L"ONLY_OLD"));
    EXPECT_EQ(Editor.OriginAt(Editor.Text.find(L"Count")), Main.find(L"Count"));
    ASSERT_GE(Editor.Uses.size(), 3u);
    EXPECT_EQ(Editor.Uses.front().Name, L"STATS");
    EXPECT_EQ(Editor.Uses.front().Position, Main.find(L"STATS"));
    // Each missed include is kept as written, quotes included, together with the file that asked
    // for it.
    EXPECT_EQ(Editor.Missed, (std::vector<std::pair<std::wstring, std::wstring>>{{L"\"Missing.h\"", L"/Project/A.h"}}));
    // binary_search requires Defined to be sorted. AFTER is defined past the region yet still
    // listed, while WITH_EDITOR comes from the build and not from any #define in the text.
    for (const wchar_t* Name : {L"AFTER", L"INNER", L"ONLY_OLD", L"STATS"})
    {
        EXPECT_TRUE(std::binary_search(Editor.Defined.begin(), Editor.Defined.end(), std::wstring(Name)))
            << WideToUtf8(Name);
    }
    EXPECT_FALSE(std::binary_search(Editor.Defined.begin(), Editor.Defined.end(), std::wstring(L"WITH_EDITOR")));

    const FPreprocessed Game = Preprocess(L"/Project/A.h", Main, Open + 1, Close, EBuild::Game, Fake.Files());
    // In the game build EDITOR_ONLY expands to nothing, so Tools is gone.
    EXPECT_EQ(Squeezed(Game.Text), L"float Health = 1.f; float New; UPROPERTY(Meta) int32 Count;");
}

TEST(Preprocessor, WhatTheTextHoldsIsAProblemOfTheResultNeverAnException)
{
    FFakeFiles Fake;
    const struct
    {
        std::wstring Text;
        // The expanded region, squeezed, and whether the reading stopped.
        std::wstring Region;
        bool bStopped;
    } Rows[] = {
        {L"#error not here\nclass A {\nint X;\n};\n", L"int X;", false},
        {L"#define A 1\n#define A 2\nclass A2 {\nint X = A;\n};\n", L"int X = 1;", false},
        {L"#define F(a, b) a\nclass A {\nF(1, 2\nint X;\n};\n", L"", true},
        {L"#if 1\nclass A {\nint X;\n};\n", L"int X;", false},
        {L"#include \"Self.h\"\nclass A {\n#endif\nint X;\n};\n", L"int X;", false},
        {L"class A {\n#define\n#include\n#if\n#endif\nint X;\n};\n", L"int X;", false},
        {L"", L"", false},
        {L"class A {\nint X = 'a;\n};\n", L"", false},
        {L"class A {\n#pragma\nint X;\n#pragma once\n};\n", L"int X;", false},
    };
    for (const auto& Row : Rows)
    {
        const std::size_t Open = Row.Text.find(L'{');
        const std::size_t Close = Row.Text.rfind(L'}');
        // Without braces the whole text is the region, so the empty text reads as the range 0 to
        // 0.
        const FPreprocessed Read =
            Preprocess(L"/Project/A.h", Row.Text, Open == std::wstring::npos ? 0 : Open + 1,
                       Close == std::wstring::npos ? Row.Text.size() : Close, EBuild::Editor, Fake.Files());
        // An empty Region means the expanded text of that row is not compared.
        if (!Row.Region.empty())
        {
            EXPECT_EQ(Squeezed(Read.Text), Row.Region) << WideToUtf8(Row.Text);
        }
        EXPECT_EQ(Read.bStopped, Row.bStopped) << WideToUtf8(Row.Text);
        for (const std::wstring& Problem : Read.Problems)
        {
            // Every problem names the file it came from as " of /Project/A.h".
            EXPECT_NE(Problem.find(L" of /Project/A.h"), std::wstring::npos) << WideToUtf8(Problem);
        }
    }
}
