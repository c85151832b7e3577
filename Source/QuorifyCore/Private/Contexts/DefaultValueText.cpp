// Telling whether default-value text is safe in generated code: identifiers, dotted names, plain numbers and paths.

#include "Contexts/DefaultValueText.h"

#include "Foundation/CaseFold.h"

#include <algorithm>
#include <cstddef>

namespace Quorify::DefaultValueText
{
namespace
{
bool IsDigit(wchar_t Character)
{
    return Character >= L'0' && Character <= L'9';
}

bool IsAsciiLetter(wchar_t Character)
{
    return (Character >= L'A' && Character <= L'Z') || (Character >= L'a' && Character <= L'z');
}

// The number of digits at Text[Index...].
std::size_t CountDigits(std::wstring_view Text, std::size_t Index)
{
    std::size_t Count = 0;
    // Index may be at or past the end (Index + 1 after a trailing dot); the bound check then gives
    // 0.
    while (Index + Count < Text.size() && IsDigit(Text[Index + Count]))
    {
        ++Count;
    }
    return Count;
}
} // namespace

bool IsCppIdentifier(std::wstring_view Text)
{
    // Empty text and a leading digit are refused: "_1" passes, "1a" does not.
    if (Text.empty() || IsDigit(Text.front()))
    {
        return false;
    }
    return std::all_of(Text.begin(), Text.end(), [](wchar_t Character) {
        return IsAsciiLetter(Character) || IsDigit(Character) || Character == L'_';
    });
}

bool IsDottedName(std::wstring_view Text)
{
    for (std::size_t Start = 0;;)
    {
        const std::size_t Dot = Text.find(L'.', Start);
        // Each dot-separated segment must be an identifier, so ".A", "A." and "A..B" fail on an
        // empty segment. For the last segment npos as length takes the rest: "Door.Lock" checks
        // "Door", then "Lock".
        if (!IsCppIdentifier(Text.substr(Start, Dot == std::wstring_view::npos ? Dot : Dot - Start)))
        {
            return false;
        }
        if (Dot == std::wstring_view::npos)
        {
            return true;
        }
        Start = Dot + 1;
    }
}

bool IsPlainNumber(std::wstring_view Text)
{
    std::size_t Index = 0;
    if (Index < Text.size() && (Text[Index] == L'+' || Text[Index] == L'-'))
    {
        ++Index;
    }
    const std::size_t IntegerStart = Index;
    const std::size_t IntegerDigits = CountDigits(Text, Index);
    // At least one integer digit is required, so ".5" and "-" are refused. "5." passes, since the
    // fraction may have no digits.
    if (IntegerDigits == 0)
    {
        return false;
    }
    Index += IntegerDigits;
    bool bWhole = true;
    if (Index < Text.size() && Text[Index] == L'.')
    {
        bWhole = false;
        // The 1 skips the dot; then the fraction's digits, possibly none, are skipped.
        Index += 1 + CountDigits(Text, Index + 1);
    }
    if (Index < Text.size() && (Text[Index] == L'e' || Text[Index] == L'E'))
    {
        bWhole = false;
        ++Index;
        if (Index < Text.size() && (Text[Index] == L'+' || Text[Index] == L'-'))
        {
            ++Index;
        }
        const std::size_t ExponentDigits = CountDigits(Text, Index);
        // An exponent needs digits, so "1e" and "1e+" are refused.
        if (ExponentDigits == 0)
        {
            return false;
        }
        Index += ExponentDigits;
    }
    // Only whole numbers can be octal: "010", "-010" and "00" are refused, while "0", "-0", "0.10"
    // and "010e1" pass. IntegerStart is read after any sign.
    const bool bOctal = bWhole && IntegerDigits > 1 && Text[IntegerStart] == L'0';
    return Index == Text.size() && !bOctal;
}

QRFY_FString NonFiniteConstant(std::wstring_view Text, std::wstring_view FloatType)
{
    // The sign is read before it is stripped, so "+inf" gives the unsigned form and "-nan" keeps
    // its minus.
    const bool bNegative = !Text.empty() && Text.front() == L'-';
    if (!Text.empty() && (Text.front() == L'-' || Text.front() == L'+'))
    {
        Text.remove_prefix(1);
    }
    const auto IsWord = [](std::wstring_view Part, std::wstring_view Word) {
        // Only Part's characters are folded; Word is compared as written, so each word passed must
        // already be in folded form.
        return Part.size() == Word.size() && std::equal(Part.begin(), Part.end(), Word.begin(),
                                                        [](wchar_t A, wchar_t B) { return FoldCase(A) == B; });
    };
    const wchar_t* Member = nullptr;
    if (IsWord(Text, L"inf") || IsWord(Text, L"infinity"))
    {
        Member = L"infinity";
    }
    else if (Text.size() >= 3 && IsWord(Text.substr(0, 3), L"nan"))
    {
        // "nan", or "nan(" letters, digits and "_" ")".
        const std::wstring_view Rest = Text.substr(3);
        // "nan()" counts: Rest is "()", and all_of over the empty range between the parentheses is
        // true. "nanx" sets no Member and gives empty.
        const bool bPayload = Rest.size() >= 2 && Rest.front() == L'(' && Rest.back() == L')' &&
                              std::all_of(Rest.begin() + 1, Rest.end() - 1, [](wchar_t Character) {
                                  return IsAsciiLetter(Character) || IsDigit(Character) || Character == L'_';
                              });
        if (Rest.empty() || bPayload)
        {
            Member = L"quiet_NaN";
        }
    }
    // A recognised word still gives empty for any FloatType other than "float" or "double".
    if (Member == nullptr || (FloatType != L"float" && FloatType != L"double"))
    {
        return QRFY_FString();
    }
    return QRFY_FString::Printf(L"%sstd::numeric_limits<%s>::%s()", bNegative ? L"-" : L"",
                                std::wstring(FloatType).c_str(), Member);
}

bool UsesNumericLimits(std::wstring_view Initialiser)
{
    // A plain substring search: any initialiser containing this text counts, wherever it stands.
    return Initialiser.find(L"std::numeric_limits<") != std::wstring_view::npos;
}

QRFY_FString SignedIntegerConstant(const QRFY_FString& Text)
{
    // The match is exact and case-sensitive; "+9223372036854775808" or a suffixed text is returned
    // unchanged.
    if (Text.Equals(L"-9223372036854775808", ESearchCase::CaseSensitive))
    {
        return QRFY_FString(L"(-9223372036854775807LL - 1)");
    }
    return Text;
}

bool IsInertReferenceText(std::wstring_view Text)
{
    // all_of is true on an empty range, hence the separate !Text.empty() test below.
    const bool bPathCharacters = std::all_of(Text.begin(), Text.end(), [](wchar_t Character) {
        return IsAsciiLetter(Character) || IsDigit(Character) || Character == L'_' || Character == L'/' ||
               Character == L'.' || Character == L':' || Character == L'-';
    });
    // No "*" can stand in it, so "//" is the only comment it could open.
    return !Text.empty() && bPathCharacters && Text.find(L"//") == std::wstring_view::npos;
}

QRFY_FString AddSpaceAfterCommas(const QRFY_FString& Text)
{
    std::wstring Spaced;
    // The extra 8 only sizes the first allocation; more added spaces still fit as the string
    // grows.
    Spaced.reserve(Text.GetData().size() + 8);
    QuoteTracker Quotes;
    for (const wchar_t Character : Text.GetData())
    {
        // A comma never changes the quote state, so Step before the test judges it correctly:
        // A,"b,c" becomes A, "b,c".
        Quotes.Step(Character);
        Spaced.push_back(Character);
        if (Character == L',' && !Quotes.IsInString())
        {
            Spaced.push_back(L' ');
        }
    }
    return QRFY_FString(std::move(Spaced));
}
} // namespace Quorify::DefaultValueText
