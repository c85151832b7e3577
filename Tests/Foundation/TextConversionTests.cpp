#include "QRFY_FString.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;

TEST(TextConversionTest, NonAsciiTextSurvivesTheRoundTrip)
{
    const std::wstring Text = L"Gr\u00fc\u00dfe \u20ac \U0001F600 \u6f22";
    const std::string Utf8 = WideToUtf8(Text);
    EXPECT_EQ(Utf8, "Gr\xC3\xBC\xC3\x9F"
                    "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xE6\xBC\xA2");
    EXPECT_EQ(Utf8ToWide(Utf8), Text);
    EXPECT_EQ(WideToUtf8(QRFY_FString(Text)), Utf8) << "an own string converts as it is";

    EXPECT_EQ(WideToUtf8(L""), "");
    EXPECT_EQ(Utf8ToWide(""), L"");
}

TEST(TextConversionTest, EmbeddedNullsAreConvertedLikeAnyOtherUnit)
{
    const std::wstring Text(L"a\0b", 3);
    EXPECT_EQ(WideToUtf8(Text), std::string("a\0b", 3));
    EXPECT_EQ(Utf8ToWide(std::string("a\0b", 3)), Text);
}

TEST(TextConversionTest, InvalidInputBecomesTheReplacementCharacter)
{
    struct Case
    {
        std::string Bytes;
        std::wstring Expected;
    };
    const Case Cases[] = {
        {"a\x80z", L"a\uFFFDz"},                       // stray continuation byte
        {"a\xE2\x82", L"a\uFFFD"},                     // truncated at the end
        {"\xE2(z", L"\uFFFD(z"},                       // interrupted sequence
        {"\xC0\xAF", L"\uFFFD"},                       // overlong encoding
        {"\xED\xA0\x80", L"\uFFFD"},                   // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD"},               // beyond U+10FFFF
        {"\xFF\xFE", L"\uFFFD\uFFFD"},                 // bytes that never start a sequence
    };
    for (const Case& Row : Cases)
    {
        EXPECT_EQ(Utf8ToWide(Row.Bytes), Row.Expected);
    }

    std::wstring Unpaired = L"x";
    Unpaired.push_back(static_cast<wchar_t>(0xD800));
    Unpaired.push_back(static_cast<wchar_t>(0x110000));
    EXPECT_EQ(WideToUtf8(Unpaired), "x\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextConversionTest, AnsiTextStopsAtTheFirstNullAndReplacesWhatItCannotHold)
{
    EXPECT_EQ(WideToAnsi(L""), "");
    EXPECT_EQ(WideToAnsi(std::wstring(L"/tmp/Q\u00fc.zip\0tail", 15)), "/tmp/Q\xC3\xBC.zip");
    std::wstring Unpaired = L"/tmp/";
    Unpaired.push_back(static_cast<wchar_t>(0xDC00));
    EXPECT_EQ(WideToAnsi(Unpaired), "/tmp/\xEF\xBF\xBD");
    EXPECT_EQ(WideToAnsi(std::wstring(L"\0x", 2)), "");
}
