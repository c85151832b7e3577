// What a message of the backups quotes of a file it did not write: a text up to its bound whole, a longer one cut with
// an ellipsis (also UTF-8 text cut inside a character), a list up to its bound whole, a longer one with how many more.
#include "Backup/BackupQuotes.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;

TEST(BackupQuotesTest, AQuoteIsCutAtItsBoundWithAnEllipsis)
{
    const std::wstring Bound(BackupQuotes::MaxCharacters, L'\u00e9');
    EXPECT_EQ(BackupQuotes::Quote(QRFY_FString(Bound)).GetData(), Bound);
    EXPECT_EQ(BackupQuotes::Quote(QRFY_FString(Bound + L"x")).GetData(), Bound + L"\u2026");

    // Two-byte characters: the bound counts characters, and a cut through a character leaves no broken one.
    std::string Utf8;
    for (std::size_t Index = 0; Index < BackupQuotes::MaxCharacters * 4; ++Index)
    {
        Utf8 += "\xc3\xa9";
    }
    EXPECT_EQ(BackupQuotes::QuoteUtf8(Utf8).GetData(), Bound + L"\u2026");
    EXPECT_EQ(BackupQuotes::QuoteUtf8(Utf8.substr(0, Bound.size() * 2)).GetData(), Bound);
    EXPECT_EQ(BackupQuotes::QuoteUtf8("short").GetData(), L"short");
}

TEST(BackupQuotesTest, AListIsCutAtItsBoundSayingHowManyMore)
{
    QRFY_TArray<QRFY_FString> Items;
    for (int32_t Index = 0; Index < BackupQuotes::MaxItems; ++Index)
    {
        Items.Add(QRFY_FString::Printf(L"/p/%d", Index));
    }
    const std::wstring Whole = BackupQuotes::QuoteList(Items).GetData();
    EXPECT_TRUE(Whole.starts_with(L"/p/0, /p/1, ")) << Whole.substr(0, 40);
    EXPECT_TRUE(Whole.ends_with(L", /p/99")) << Whole.substr(Whole.size() - 40);
    Items.Add(QRFY_FString(std::wstring(BackupQuotes::MaxCharacters + 1, L'a')));
    Items.Add(L"/p/101");
    EXPECT_EQ(BackupQuotes::QuoteList(Items).GetData(), Whole + L" and 2 more");
    QRFY_TArray<QRFY_FString> Long;
    Long.Add(QRFY_FString(std::wstring(BackupQuotes::MaxCharacters + 1, L'a')));
    EXPECT_EQ(BackupQuotes::QuoteList(Long).GetData(), std::wstring(BackupQuotes::MaxCharacters, L'a') + L"\u2026");
}
