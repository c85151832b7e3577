/*
 * Checks the helpers that turn numbers into text. SanitizeFloat formats a double and trims its
 * fractional zeros down to a minimum count. StripNegativeZero clears the sign of an exact negative
 * zero and nothing else. The vector and quaternion forms join sanitized components with ", ".
 * QRFY_FString::TrimTrailingZeros and its inline form trim zeros only from a fraction. The tests
 * are table-driven, and each failure message shows the input and the minimum.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quorify;

TEST(NumberTextTest, SanitizeFloatFoldsNegativeZeroAndTrimsToTheMinimum)
{
    struct Case
    {
        double Value;
        int32_t Minimum;
        const wchar_t* Expected;
    };
    // The rows show six fractional digits as the most that is printed: 1.5 gives "1.500000" with
    // minimum 6 and also with minimum 9. -1e-8 prints as "-0.0" because it is not an exact
    // negative zero, so only -0.0 itself folds to "0.0".
    const Case Cases[] = {
        {0.0, 1, L"0.0"},     {-0.0, 1, L"0.0"},   {2.5, 1, L"2.5"},        {100.0, 1, L"100.0"},
        {-1e-8, 1, L"-0.0"},  {1.0, 0, L"1."},     {0.125, 2, L"0.125"},    {0.1, 3, L"0.100"},
        {1.5, 6, L"1.500000"}, {1.5, 9, L"1.500000"}, {-2.25, 1, L"-2.25"}, {123456.789, 1, L"123456.789"},
    };
    for (const Case& Row : Cases)
    {
        EXPECT_EQ(SanitizeFloat(Row.Value, Row.Minimum).GetData(), Row.Expected) << Row.Value << " / " << Row.Minimum;
    }
}

TEST(NumberTextTest, StripNegativeZeroChangesOnlyNegativeZero)
{
    double Zero = -0.0;
    StripNegativeZero(Zero);
    EXPECT_FALSE(std::signbit(Zero));
    // A tiny nonzero negative must pass through untouched, with its sign and its exact value both
    // kept.
    double Small = -1e-300;
    StripNegativeZero(Small);
    EXPECT_EQ(Small, -1e-300);
}

TEST(NumberTextTest, VectorsAndQuaternionsJoinTheirComponents)
{
    // The exact -0.0 component folds to "0.0". With minimum 0, whole numbers such as -100.0 keep
    // their separator but lose every fractional digit.
    EXPECT_EQ(SanitizeVector(QRFY_FVector{1.0, 0.0, -0.0}, 1).GetData(), L"1.0, 0.0, 0.0");
    EXPECT_EQ(SanitizeVector(QRFY_FVector{0.5, -100.0, 2.0}, 0).GetData(), L"0.5, -100., 2.");
    EXPECT_EQ(SanitizeQuat(QRFY_FQuat{0.0, 0.0, 0.7071068, 0.7071068}, 1).GetData(),
              L"0.0, 0.0, 0.707107, 0.707107");
}

TEST(NumberTextTest, TrimTrailingZerosKeepsTheMinimumOfFractionalDigits)
{
    struct Case
    {
        const wchar_t* Text;
        int32_t Minimum;
        const wchar_t* Expected;
    };
    // A text with neither "." nor "," has no fraction and is left whole. The separator is the
    // first "." if there is one, and otherwise a ",". Zeros that come after an "e" or "E" belong
    // to the exponent and are never trimmed, as the last four rows show.
    const Case Cases[] = {
        {L"100", 1, L"100"},
        {L"0", 0, L"0"},
        {L"1,500", 0, L"1,5"},
        {L"12.50", 2, L"12.50"},
        {L"12.50", 1, L"12.50"}, // no more zeros than the minimum: unchanged
        {L"12.500", 1, L"12.5"},
        {L"1.000000", 0, L"1."},
        {L"1.000000", 1, L"1.0"},
        {L"0.100000", 3, L"0.100"},
        {L"10.0", 0, L"10."},
        {L"100.000", -1, L"100.000"}, // a negative minimum is a huge one
        {L"1,000.500", 0, L"1,000.5"}, // the first "." wins over any ","
        // Only zeros of the fraction go; an exponent keeps its digits.
        {L"1.5e+10", 1, L"1.5e+10"},
        {L"1.0E100", 1, L"1.0E100"},
        {L"1.500000e-20", 0, L"1.5e-20"},
        {L"2.000000e+10", 0, L"2.e+10"},
    };
    // The copying form runs first, so the inline call on the same Text still sees the original
    // input.
    for (const Case& Row : Cases)
    {
        QRFY_FString Text(Row.Text);
        EXPECT_EQ(Text.TrimTrailingZeros(Row.Minimum).GetData(), Row.Expected) << Row.Text << " / " << Row.Minimum;
        Text.TrimTrailingZerosInline(Row.Minimum);
        EXPECT_EQ(Text.GetData(), Row.Expected) << Row.Text << " / " << Row.Minimum;
    }
}
