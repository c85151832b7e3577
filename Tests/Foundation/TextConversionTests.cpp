/*
 * Checks conversions between wide strings and UTF-8, the ANSI conversion, and HeldText's byte
 * form. Valid text, including embedded nulls and characters beyond U+FFFF, must round-trip
 * unchanged. Malformed UTF-8, unpaired surrogates and out-of-range wide values become U+FFFD.
 * HeldText must instead return every wchar_t value exactly, match UTF-8 only for Unicode scalar
 * values, and encode text appended in pieces the same as the whole.
 */
#include "Foundation/HeldText.h"
#include "QRFY_FString.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <string>
#include <string_view>

using namespace Quorify;

TEST(TextConversionTest, NonAsciiTextSurvivesTheRoundTrip)
{
    // Mixes 2-, 3- and 4-byte UTF-8 characters. U+1F600 needs four bytes.
    const std::wstring Text = L"Gr\u00fc\u00dfe \u20ac \U0001F600 \u6f22";
    const std::string Utf8 = WideToUtf8(Text);
    // The literal is split because "\x9Fe" would be read as a single hex escape that swallows the
    // 'e'.
    EXPECT_EQ(Utf8, "Gr\xC3\xBC\xC3\x9F"
                    "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xE6\xBC\xA2");
    EXPECT_EQ(Utf8ToWide(Utf8), Text);
    EXPECT_EQ(WideToUtf8(QRFY_FString(Text)), Utf8) << "an own string converts as it is";

    EXPECT_EQ(WideToUtf8(L""), "");
    EXPECT_EQ(Utf8ToWide(""), L"");
}

TEST(TextConversionTest, EmbeddedNullsAreConvertedLikeAnyOtherUnit)
{
    // The length argument keeps the embedded null, which must pass through both directions.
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
    // Each bad sequence yields one U+FFFD and decoding resumes at the next byte, so "(z" survives.
    // Each byte that cannot start a sequence gets its own replacement.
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

    // 0xD800 is a lone high surrogate and 0x110000 lies beyond Unicode. Each becomes EF BF BD, the
    // UTF-8 form of U+FFFD.
    std::wstring Unpaired = L"x";
    Unpaired.push_back(static_cast<wchar_t>(0xD800));
    Unpaired.push_back(static_cast<wchar_t>(0x110000));
    EXPECT_EQ(WideToUtf8(Unpaired), "x\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextConversionTest, AnsiTextStopsAtTheFirstNullAndReplacesWhatItCannotHold)
{
    EXPECT_EQ(WideToAnsi(L""), "");
    // The length 15 includes "\0tail", yet output stops at the null. The expected bytes for ü are
    // its UTF-8 form.
    EXPECT_EQ(WideToAnsi(std::wstring(L"/tmp/Q\u00fc.zip\0tail", 15)), "/tmp/Q\xC3\xBC.zip");
    std::wstring Unpaired = L"/tmp/";
    Unpaired.push_back(static_cast<wchar_t>(0xDC00));
    EXPECT_EQ(WideToAnsi(Unpaired), "/tmp/\xEF\xBF\xBD");
    // A leading null yields empty text even though more characters follow.
    EXPECT_EQ(WideToAnsi(std::wstring(L"\0x", 2)), "");
}

TEST(HeldTextTest, EveryWideCharacterComesBackAndScalarValuesAreHeldAsUtf8)
{
    // The edges of each encoded length, surrogates, and values no Unicode text holds.
    const uint32_t Codes[] = {0x0,      0x41,      0x7F,      0x80,       0x7FF,      0x800,     0xD7FF,
                              0xD800,   0xDBFF,    0xDC00,    0xDFFF,     0xE000,     0xFFFF,    0x10000,
                              0x10FFFF, 0x110000,  0x1FFFFF,  0x200000,   0x3FFFFFF,  0x4000000, 0x7FFFFFFF,
                              0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    // Each code is followed by "aé", so the 5-character pieces below cut the text at varying
    // offsets.
    std::wstring All;
    for (const uint32_t Code : Codes)
    {
        const std::wstring One(1, static_cast<wchar_t>(Code));
        // Every value must decode back exactly, even non-scalar ones, and EncodedSize must predict
        // the byte count.
        const std::string Bytes = HeldText::Encoded(One);
        EXPECT_EQ(HeldText::Decoded(Bytes), One) << std::hex << Code;
        EXPECT_EQ(HeldText::EncodedSize(One), Bytes.size()) << std::hex << Code;
        // Scalar values run up to 0x10FFFF and exclude the surrogates D800 to DFFF. Only for those
        // must HeldText equal WideToUtf8.
        const bool bScalar = Code <= 0x10FFFF && (Code < 0xD800 || Code > 0xDFFF);
        if (bScalar)
        {
            EXPECT_EQ(Bytes, WideToUtf8(One)) << std::hex << Code;
        }
        All += One;
        All += L"a\u00e9";
    }
    // Appended piece by piece, the text is held as it is whole, and comes back whole.
    std::string Pieces;
    // Append adds to the existing bytes, and substr clamps, so the last piece may be shorter than
    // 5.
    for (std::size_t At = 0; At < All.size(); At += 5)
    {
        HeldText::Append(std::wstring_view(All).substr(At, 5), Pieces);
    }
    EXPECT_EQ(Pieces, HeldText::Encoded(All));
    EXPECT_EQ(HeldText::Decoded(Pieces), All);
    EXPECT_EQ(HeldText::Encoded(L""), "");
    EXPECT_EQ(HeldText::Decoded(""), L"");
}
