#pragma once

// Small text helpers of default-value parsing and formatting: quoted runs in engine texts and the forms of values that
// may be written into generated code as they come. String literals are made by CppText.

#include "QRFY_FString.h"

#include <string>
#include <string_view>

namespace Quorify::DefaultValueText
{
// Follows double-quoted runs through a text one character at a time. A backslash escapes the next character (so an
// escaped backslash escapes nothing); a double quote that is not escaped opens or closes a run.
class QuoteTracker
{
public:
    void Step(wchar_t Character)
    {
        if (bEscaped)
        {
            bEscaped = false;
            return;
        }
        if (Character == L'\\')
        {
            bEscaped = true;
            return;
        }
        if (Character == L'"')
        {
            bInString = !bInString;
        }
    }
    bool IsInString() const { return bInString; }

private:
    bool bInString = false;
    bool bEscaped = false;
};

// Follows parentheses and double-quoted runs through an exported list ("(A=1,B=(2,3)),(A=4)"), one character at a
// time, to find the commas that separate its top-level elements.
class NestingTracker
{
public:
    // True when Character is a comma outside every parenthesis and string.
    bool StepIsTopLevelComma(wchar_t Character)
    {
        Quotes.Step(Character);
        if (Quotes.IsInString())
        {
            return false;
        }
        if (Character == L'(')
        {
            ++Depth;
        }
        else if (Character == L')')
        {
            --Depth;
        }
        return Character == L',' && Depth == 0;
    }
    bool IsTopLevel() const { return Depth == 0; }

private:
    QuoteTracker Quotes;
    int Depth = 0;
};

// True when Text is a C++ identifier: ASCII letters, digits and '_', not starting with a digit.
bool IsCppIdentifier(std::wstring_view Text);

// True when Text is C++ identifiers joined by single dots ("Door.Lock"), as the engine writes a delegate binding:
// nothing in it can call or end anything.
bool IsDottedName(std::wstring_view Text);

// True when Text is a plain decimal number as the engine exports numbers: an optional sign, digits, an optional
// fraction ("." and digits) and an optional exponent ("e" or "E", an optional sign, digits). A whole number with a
// leading zero ("010") is refused: C++ would read it as octal.
bool IsPlainNumber(std::wstring_view Text);

// The header the numeric-limits forms of NonFiniteConstant need, as an include path ("<limits>", a standard header).
inline constexpr const wchar_t* NumericLimitsHeader = L"<limits>";

// A floating-point number that is not finite, as C's printf writes one ("inf", "infinity", "nan" or "nan(...)", in
// any letter case, with an optional sign), as a C++ expression of the floating type FloatType ("float" or "double")
// with that value: "std::numeric_limits<float>::infinity()", "-std::numeric_limits<double>::infinity()",
// "std::numeric_limits<float>::quiet_NaN()". Empty for any other text. No literal has these values.
QRFY_FString NonFiniteConstant(std::wstring_view Text, std::wstring_view FloatType);

// True when an initialiser holds a NonFiniteConstant form, so that its file must include NumericLimitsHeader.
bool UsesNumericLimits(std::wstring_view Initialiser);

// An integer text as a constant of a signed type: the smallest 64-bit integer, whose digits alone make a constant
// too large for any signed type (so that the minus sign negates an unsigned one), becomes
// "(-9223372036854775807LL - 1)"; every other text is returned as it is.
QRFY_FString SignedIntegerConstant(const QRFY_FString& Text);

// True when Text, written as an expression, cannot reach beyond itself: it is made only of ASCII letters, digits and
// "_", "/", ".", ":", "-" (an asset path such as "/Game/Door.Door"), and opens no comment.
bool IsInertReferenceText(std::wstring_view Text);

// Every "," outside double-quoted runs followed by a space; string contents stay as they are.
QRFY_FString AddSpaceAfterCommas(const QRFY_FString& Text);
} // namespace Quorify::DefaultValueText
