// The core's one case fold: which texts it takes for one name, in every script a project's names are written in, and
// that no locale changes it.
#include "Foundation/CaseFold.h"

#include "QRFY_FString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

using namespace Quorify;

namespace
{
struct FFoldCase
{
    const wchar_t* First;
    const wchar_t* Second;
    // A file system that ignores case holds them as one file.
    bool bOneName;
};

const FFoldCase FoldCases[] = {
    {L"Door", L"DOOR", true},
    // Latin-1 and Latin Extended-A.
    {L"T\u00fcr", L"T\u00dcR", true},
    {L"\u00e0\u00e9\u00ee\u00f5\u00f8\u00fe", L"\u00c0\u00c9\u00ce\u00d5\u00d8\u00de", true},
    {L"\u00ff", L"\u0178", true},
    {L"\u0101\u0107\u0111\u0142\u0144\u0153\u0161\u017e", L"\u0100\u0106\u0110\u0141\u0143\u0152\u0160\u017d", true},
    // The long s is an s; the micro sign is a mu.
    {L"\u017ftop", L"STOP", true},
    {L"\u00b5m", L"\u039cM", true},
    // Greek: with its accents, and final, small and capital sigma alike.
    {L"\u03b8\u03cd\u03c1\u03b1", L"\u0398\u038e\u03a1\u0391", true},
    {L"\u03c3\u03c2", L"\u03a3\u03a3", true},
    // Cyrillic.
    {L"\u0434\u0432\u0435\u0440\u044c", L"\u0414\u0412\u0415\u0420\u042c", true},
    {L"\u0451\u0456\u0491", L"\u0401\u0406\u0490", true},
    // Beyond the basic plane.
    {L"\U00010428", L"\U00010400", true},
    // A fold never changes a text's length: sharp s is not "ss", nor is dotted capital I "i".
    {L"Stra\u00dfe", L"STRASSE", false},
    {L"\u0130", L"i", false},
    {L"\u0131", L"I", false},
    // Letters that only look alike, and what has no case.
    {L"\u0430", L"a", false},
    {L"\u00e9", L"e", false},
    {L"_1-\u4e00", L"_1-\u4e00", true},
};

class CaseFoldTest : public testing::TestWithParam<FFoldCase>
{
};

// UTF-8 made here, not by the module: gtest prints the cases as it registers them, before the module hands out memory
// the test may free.
std::string Utf8Of(const wchar_t* Text)
{
    std::string Out;
    for (const wchar_t* Cursor = Text; *Cursor != L'\0'; ++Cursor)
    {
        const auto Code = static_cast<uint32_t>(*Cursor);
        const int Extra = Code < 0x80 ? 0 : Code < 0x800 ? 1 : Code < 0x10000 ? 2 : 3;
        constexpr uint32_t Lead[] = {0x00, 0xC0, 0xE0, 0xF0};
        Out += static_cast<char>(Lead[Extra] | (Code >> (6 * Extra)));
        for (int Index = Extra - 1; Index >= 0; --Index)
        {
            Out += static_cast<char>(0x80u | (Code >> (6 * Index) & 0x3Fu));
        }
    }
    return Out;
}

void PrintTo(const FFoldCase& Case, std::ostream* Out)
{
    *Out << Utf8Of(Case.First) << " / " << Utf8Of(Case.Second);
}

TEST_P(CaseFoldTest, TextsAreOneNameExactlyWhereACaseBlindFileSystemHoldsThemAsOne)
{
    const FFoldCase& Case = GetParam();
    EXPECT_EQ(EqualsIgnoringCase(Case.First, Case.Second), Case.bOneName);
    EXPECT_EQ(FoldedCase(Case.First) == FoldedCase(Case.Second), Case.bOneName);
    EXPECT_EQ(QRFY_FString(Case.First).Equals(Case.Second, ESearchCase::IgnoreCase), Case.bOneName);
    EXPECT_EQ(FoldedCase(Case.First).size(), std::wstring(Case.First).size());
}

INSTANTIATE_TEST_SUITE_P(Texts, CaseFoldTest, testing::ValuesIn(FoldCases));

// The fold is the core's own: a locale whose towlower maps more than ASCII, set by the host or by another library in
// the process, changes nothing.
TEST(CaseFoldLocaleTest, NoLocaleChangesTheFold)
{
    std::wstring Every;
    for (wchar_t Character = 1; Character < 0x3000; ++Character)
    {
        Every.push_back(Character);
    }
    const std::wstring InC = FoldedCase(Every);
    const std::string Previous = std::setlocale(LC_ALL, nullptr);
    for (const char* Locale : {"C.UTF-8", "en_US.UTF-8", "tr_TR.UTF-8"})
    {
        if (std::setlocale(LC_ALL, Locale) != nullptr)
        {
            EXPECT_EQ(FoldedCase(Every), InC) << Locale;
        }
    }
    std::setlocale(LC_ALL, Previous.c_str());
}
} // namespace
