// The core's string type: access, search, parts, in-place edits, case, trimming, number text, splitting and joining.

#include "QRFY_FString.h"

#include "Foundation/CaseFold.h"
#include "Foundation/ReportAndThrow.h"
#include "QRFY_TArray.h"

#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <exception>
#include <string_view>

namespace Quorify
{
namespace
{
// Fixed location texts of the checks that report where they failed.
constexpr const wchar_t* IndexLocation = L"Quorify::QRFY_FString::[]::<lambda_1>::operator ()";
constexpr const wchar_t* NullInsertLocation = L"Quorify::QRFY_FString::InsertAt::<lambda_1>::operator ()";
constexpr const wchar_t* InsertIndexLocation = L"Quorify::QRFY_FString::InsertAt::<lambda_2>::operator ()";
constexpr const wchar_t* InsertFailureLocation = L"Quorify::QRFY_FString::InsertAt::<lambda_3>::operator ()";

// A null pointer reads as empty text. Every const wchar_t* overload below therefore treats null as
// "", except InsertAt, which checks for null itself and fails.
std::wstring_view ViewOf(const wchar_t* Text)
{
    return Text != nullptr ? std::wstring_view(Text) : std::wstring_view();
}

std::wstring_view ViewOf(const QRFY_FString& Text)
{
    return Text.GetData();
}

// Negative indices and counts become large unsigned values, so the bounds checks below reject them
// as too large without a separate sign test. For example, -1 becomes 4294967295, and the report
// shows it that way too.
uint32_t AsUnsigned(int32_t Value)
{
    return static_cast<uint32_t>(Value);
}

bool IgnoresCase(int32_t SearchCase)
{
    return SearchCase == ESearchCase::IgnoreCase;
}

// A standard exception's narrow message, one wide character per byte.
std::wstring Widened(const char* Text)
{
    // Bytes are not decoded: a character above 127 in the message becomes one wide character per
    // byte.
    std::wstring Out;
    for (const char* Cursor = Text; Cursor != nullptr && *Cursor != '\0'; ++Cursor)
    {
        Out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*Cursor)));
    }
    return Out;
}

[[noreturn]] void Fail(std::wstring Message, const wchar_t* Operation, const std::wstring& Content,
                       uint32_t RequestedIndex, uint32_t ActualLength, uint32_t RequestedCount)
{
    // Reports and throws a QRFY_FStringException carrying the operation, the string's content, and
    // the requested index, length and count. It never returns, which is why callers need no value
    // after it.
    ReportAndThrowDiagnostic<QRFY_FStringException>(std::move(Message), std::wstring(Operation), Content,
                                                    RequestedIndex, ActualLength, RequestedCount);
}

// Runs a standard-string operation; a standard exception from it becomes the string failure
// "std::string::<Method> failed in <Operation>: <what>".
template <typename Callable>
decltype(auto) Guarded(const wchar_t* Method, const wchar_t* Operation, const std::wstring& Content,
                       uint32_t RequestedIndex, uint32_t RequestedCount, Callable&& Body)
{
    try
    {
        // The result type follows Body's, so a body returning nothing makes Guarded return
        // nothing. Only std::exception is turned into a failure; anything else passes through
        // unchanged.
        return Body();
    }
    catch (const std::exception& Error)
    {
        std::wstring Message = std::wstring(L"std::string::") + Method + L" failed in " + Operation + L": ";
        Fail(Message + Widened(Error.what()), Operation, Content, RequestedIndex,
             static_cast<uint32_t>(Content.size()), RequestedCount);
    }
}

// Whether Text from At holds Sub, character by character once folded (as in folded copies of both).
bool MatchesFoldedAt(std::wstring_view Text, std::size_t At, std::wstring_view Sub)
{
    // Has no bounds check of its own. Each caller first makes sure that At plus Sub's length fits
    // inside Text.
    for (std::size_t Offset = 0; Offset < Sub.size(); ++Offset)
    {
        if (FoldCase(Text[At + Offset]) != FoldCase(Sub[Offset]))
        {
            return false;
        }
    }
    return true;
}

// What find and rfind answer in folded copies of Text and Sub, without the copies.
std::size_t FindFolded(std::wstring_view Text, std::wstring_view Sub, std::size_t Position, bool bForward)
{
    const std::size_t Length = Text.size();
    const std::size_t SubLength = Sub.size();
    if (bForward)
    {
        if (SubLength == 0)
        {
            // An empty Sub matches at Position itself, as std::wstring_view::find does. For
            // example, position 3 in "abc" gives 3, and position 4 gives npos.
            return Position <= Length ? Position : std::wstring_view::npos;
        }
        // At < Length is tested first, so Length - At cannot wrap. The size test then keeps every
        // trial match inside Text.
        for (std::size_t At = Position; At < Length && SubLength <= Length - At; ++At)
        {
            if (MatchesFoldedAt(Text, At, Sub))
            {
                return At;
            }
        }
        return std::wstring_view::npos;
    }
    // A Sub longer than Text is never found backward, whatever the position.
    if (SubLength > Length)
    {
        return std::wstring_view::npos;
    }
    // The last start that fits is Length - SubLength, and any larger Position (npos included) is
    // clamped to it, as rfind does. For example, "abcab" searched for "AB" from npos starts at 3
    // and answers 3. The explicit zero test stops the countdown before unsigned At would wrap.
    for (std::size_t At = std::min(Length - SubLength, Position);; --At)
    {
        if (MatchesFoldedAt(Text, At, Sub))
        {
            return At;
        }
        if (At == 0)
        {
            return std::wstring_view::npos;
        }
    }
}

int32_t FindIn(std::wstring_view Text, std::wstring_view Sub, int32_t SearchCase, int32_t SearchDir,
               int32_t Start)
{
    // A negative Start becomes a large position. A forward search from it finds nothing, while a
    // backward search starts from the end of the text.
    const std::size_t Position = AsUnsigned(Start);
    const bool bForward = SearchDir == ESearchDir::FromStart;
    std::size_t Found = std::wstring_view::npos;
    if (IgnoresCase(SearchCase))
    {
        Found = FindFolded(Text, Sub, Position, bForward);
    }
    else
    {
        Found = bForward ? Text.find(Sub, Position) : Text.rfind(Sub, Position);
    }
    return Found == std::wstring_view::npos ? -1 : static_cast<int32_t>(Found);
}

bool EqualIn(std::wstring_view Left, std::wstring_view Right, int32_t SearchCase)
{
    if (!IgnoresCase(SearchCase))
    {
        return Left == Right;
    }
    // Folding works character by character, so the lengths must be equal first; MatchesFoldedAt
    // then compares the two from offset 0.
    return Left.size() == Right.size() && MatchesFoldedAt(Left, 0, Right);
}

bool StartsWithIn(std::wstring_view Text, std::wstring_view Prefix, int32_t SearchCase)
{
    // The size test comes first, so substr never gets a start beyond the text. An empty prefix
    // matches every string.
    return Prefix.size() <= Text.size() && EqualIn(Text.substr(0, Prefix.size()), Prefix, SearchCase);
}

bool EndsWithIn(std::wstring_view Text, std::wstring_view Suffix, int32_t SearchCase)
{
    return Suffix.size() <= Text.size() && EqualIn(Text.substr(Text.size() - Suffix.size()), Suffix, SearchCase);
}
} // namespace

// A null pointer builds an empty string.
QRFY_FString::QRFY_FString(const wchar_t* Text) : Data(ViewOf(Text))
{
}

// Access --------------------------------------------------------------------------------------

wchar_t& QRFY_FString::operator[](int32_t Index)
{
    // An invalid index reports and throws instead of touching memory outside the data.
    if (!IsValidIndex(Index))
    {
        Fail(std::wstring(L"String index out of bounds in ") + IndexLocation, IndexLocation, Data,
             AsUnsigned(Index), static_cast<uint32_t>(Data.size()), 0);
    }
    return Data[AsUnsigned(Index)];
}

wchar_t QRFY_FString::operator[](int32_t Index) const
{
    if (!IsValidIndex(Index))
    {
        Fail(std::wstring(L"String index out of bounds in ") + IndexLocation, IndexLocation, Data,
             AsUnsigned(Index), static_cast<uint32_t>(Data.size()), 0);
    }
    return Data[AsUnsigned(Index)];
}

// Comparison and search ------------------------------------------------------------------------

bool QRFY_FString::Equals(const QRFY_FString& Other, int32_t SearchCase) const
{
    return EqualIn(Data, ViewOf(Other), SearchCase);
}

bool QRFY_FString::Equals(const wchar_t* Other, int32_t SearchCase) const
{
    return EqualIn(Data, ViewOf(Other), SearchCase);
}

bool QRFY_FString::Contains(const QRFY_FString& Text, int32_t SearchCase) const
{
    return FindIn(Data, ViewOf(Text), SearchCase, ESearchDir::FromStart, 0) != -1;
}

bool QRFY_FString::Contains(const wchar_t* Text, int32_t SearchCase) const
{
    return FindIn(Data, ViewOf(Text), SearchCase, ESearchDir::FromStart, 0) != -1;
}

bool QRFY_FString::StartsWith(const QRFY_FString& Prefix, int32_t SearchCase) const
{
    return StartsWithIn(Data, ViewOf(Prefix), SearchCase);
}

bool QRFY_FString::StartsWith(const wchar_t* Prefix, int32_t SearchCase) const
{
    return StartsWithIn(Data, ViewOf(Prefix), SearchCase);
}

bool QRFY_FString::EndsWith(const QRFY_FString& Suffix, int32_t SearchCase) const
{
    return EndsWithIn(Data, ViewOf(Suffix), SearchCase);
}

bool QRFY_FString::EndsWith(const wchar_t* Suffix, int32_t SearchCase) const
{
    return EndsWithIn(Data, ViewOf(Suffix), SearchCase);
}

int32_t QRFY_FString::Find(const QRFY_FString& Text, int32_t SearchCase, int32_t SearchDir, int32_t Start) const
{
    return FindIn(Data, ViewOf(Text), SearchCase, SearchDir, Start);
}

int32_t QRFY_FString::Find(const wchar_t* Text, int32_t SearchCase, int32_t SearchDir, int32_t Start) const
{
    return FindIn(Data, ViewOf(Text), SearchCase, SearchDir, Start);
}

// Parts of the string ---------------------------------------------------------------------------

QRFY_FString QRFY_FString::Left(int32_t Count) const
{
    // substr clamps the count to the length, so Left(10) of "abc" gives "abc". A negative Count
    // becomes a huge count and likewise keeps the whole string.
    return Guarded(L"substr", L"Left", Data, 0, AsUnsigned(Count),
                   [&] { return QRFY_FString(Data.substr(0, AsUnsigned(Count))); });
}

void QRFY_FString::LeftInline(int32_t Count)
{
    Guarded(L"substr", L"LeftInline", Data, 0, AsUnsigned(Count), [&] {
        // Erases only when Count is shorter than the string, so a larger Count leaves it whole.
        if (AsUnsigned(Count) < Data.size())
        {
            Data.erase(AsUnsigned(Count));
        }
    });
}

QRFY_FString QRFY_FString::LeftChop(int32_t Count) const
{
    const uint32_t Length = static_cast<uint32_t>(Data.size());
    // Left chop drops Count characters from the end: "abcde" with 2 gives "abc". A Count above the
    // length, or a negative one, fails here before substr runs.
    if (AsUnsigned(Count) > Length)
    {
        Fail(L"LeftChop count exceeds string length", L"LeftChop", Data, 0, Length, AsUnsigned(Count));
    }
    return Guarded(L"substr", L"LeftChop", Data, 0, AsUnsigned(Count),
                   [&] { return QRFY_FString(Data.substr(0, Length - AsUnsigned(Count))); });
}

void QRFY_FString::LeftChopInline(int32_t Count)
{
    const uint32_t Length = static_cast<uint32_t>(Data.size());
    if (AsUnsigned(Count) > Length)
    {
        Fail(L"LeftChopInline count exceeds string length", L"LeftChopInline", Data, 0, Length, AsUnsigned(Count));
    }
    Guarded(L"substr", L"LeftChopInline", Data, 0, AsUnsigned(Count),
            [&] { Data.erase(Length - AsUnsigned(Count)); });
}

QRFY_FString QRFY_FString::RightChop(int32_t Count) const
{
    const uint32_t Length = static_cast<uint32_t>(Data.size());
    // Right chop drops Count characters from the start: "abcde" with 2 gives "cde". A Count equal
    // to the length gives an empty string.
    if (AsUnsigned(Count) > Length)
    {
        Fail(L"RightChop count exceeds string length", L"RightChop", Data, AsUnsigned(Count), Length, 0);
    }
    return Guarded(L"substr", L"RightChop", Data, AsUnsigned(Count), 0,
                   [&] { return QRFY_FString(Data.substr(AsUnsigned(Count))); });
}

void QRFY_FString::RightChopInline(int32_t Count)
{
    const uint32_t Length = static_cast<uint32_t>(Data.size());
    if (AsUnsigned(Count) > Length)
    {
        Fail(L"RightChopInline count exceeds string length", L"RightChopInline", Data, AsUnsigned(Count), Length, 0);
    }
    Guarded(L"substr", L"RightChopInline", Data, AsUnsigned(Count), 0, [&] { Data.erase(0, AsUnsigned(Count)); });
}

QRFY_FString QRFY_FString::Mid(int32_t Start, int32_t Count) const
{
    const uint32_t Length = static_cast<uint32_t>(Data.size());
    // Start must lie inside the string, so Start equal to the length fails even with Count 0.
    // Count is then clamped by substr: Mid(1, 99) of "abc" gives "bc".
    if (AsUnsigned(Start) >= Length)
    {
        Fail(L"Mid start index out of bounds", L"Mid", Data, AsUnsigned(Start), Length, AsUnsigned(Count));
    }
    return Guarded(L"substr", L"Mid", Data, AsUnsigned(Start), AsUnsigned(Count),
                   [&] { return QRFY_FString(Data.substr(AsUnsigned(Start), AsUnsigned(Count))); });
}

bool QRFY_FString::Split(const wchar_t* Delimiter, QRFY_FString& LeftPart, QRFY_FString& RightPart) const
{
    const std::wstring_view Separator = ViewOf(Delimiter);
    // Splits at the first occurrence only: "a=b=c" on "=" gives "a" and "b=c". A null or empty
    // delimiter is found at 0, which gives an empty left part, the whole text on the right, and
    // true.
    const std::size_t Found = Data.find(Separator);
    if (Found == std::wstring::npos)
    {
        // With no delimiter, the whole text goes to LeftPart, RightPart is cleared, and the answer
        // is false.
        LeftPart.Data = Data;
        RightPart.Data.clear();
        return false;
    }
    // Copies first: either output may be this string itself.
    std::wstring Before = Data.substr(0, Found);
    std::wstring After = Data.substr(Found + Separator.size());
    LeftPart.Data = std::move(Before);
    RightPart.Data = std::move(After);
    return true;
}

// Editing in place -----------------------------------------------------------------------------

QRFY_FString& QRFY_FString::Append(const wchar_t* Text)
{
    Data.append(ViewOf(Text));
    return *this;
}

QRFY_FString& QRFY_FString::Append(const QRFY_FString& Text)
{
    Data.append(Text.Data);
    return *this;
}

QRFY_FString& QRFY_FString::AppendChar(wchar_t Character)
{
    Data.push_back(Character);
    return *this;
}

void QRFY_FString::InsertAt(int32_t Index, const wchar_t* Text)
{
    const uint32_t Length = static_cast<uint32_t>(Data.size());
    // Checks run in order: null text, then index, then the insert itself. Index equal to the
    // length appends at the end.
    if (Text == nullptr)
    {
        Fail(std::wstring(L"Null substring pointer in ") + NullInsertLocation, NullInsertLocation, Data,
             AsUnsigned(Index), Length, 0);
    }
    if (AsUnsigned(Index) > Length)
    {
        Fail(std::wstring(L"Insert index out of bounds in ") + InsertIndexLocation, InsertIndexLocation, Data,
             AsUnsigned(Index), Length, 0);
    }
    try
    {
        // An exception from the insert, such as a length error, becomes a reported string failure
        // that keeps the original length.
        Data.insert(AsUnsigned(Index), Text);
    }
    catch (const std::exception& Error)
    {
        Fail(std::wstring(L"std::string::insert failed in ") + InsertFailureLocation + L": " + Widened(Error.what()),
             InsertFailureLocation, Data, AsUnsigned(Index), Length, 0);
    }
}

void QRFY_FString::InsertAt(int32_t Index, const QRFY_FString& Text)
{
    // A copy, so that inserting a string into itself reads the text from before the change.
    const std::wstring Inserted = Text.Data;
    InsertAt(Index, Inserted.c_str());
}

void QRFY_FString::RemoveAt(int32_t Index, int32_t Count)
{
    const uint32_t Length = static_cast<uint32_t>(Data.size());
    // Index must lie inside the string. Count is clamped by erase, so RemoveAt(1, 99) of "abc"
    // leaves "a".
    if (AsUnsigned(Index) >= Length)
    {
        Fail(L"RemoveAt index out of bounds", L"RemoveAt", Data, AsUnsigned(Index), Length, AsUnsigned(Count));
    }
    Guarded(L"erase", L"RemoveAt", Data, AsUnsigned(Index), AsUnsigned(Count),
            [&] { Data.erase(AsUnsigned(Index), AsUnsigned(Count)); });
}

bool QRFY_FString::RemoveFromStart(const wchar_t* Prefix)
{
    const std::wstring_view Text = ViewOf(Prefix);
    // Always ignores case, so "classes/Foo.h" loses "classes/" as well. A null or empty prefix
    // matches, removes nothing and returns true.
    if (!StartsWithIn(Data, Text, ESearchCase::IgnoreCase))
    {
        return false;
    }
    Data.erase(0, Text.size());
    return true;
}

bool QRFY_FString::RemoveFromStart(const QRFY_FString& Prefix)
{
    return RemoveFromStart(Prefix.Data.c_str());
}

bool QRFY_FString::RemoveFromEnd(const wchar_t* Suffix)
{
    const std::wstring_view Text = ViewOf(Suffix);
    // Also ignores case; erasing from the end keeps the string's own spelling of everything before
    // the suffix.
    if (!EndsWithIn(Data, Text, ESearchCase::IgnoreCase))
    {
        return false;
    }
    Data.erase(Data.size() - Text.size());
    return true;
}

void QRFY_FString::RemoveWhitespace()
{
    // Whitespace is whatever std::iswspace reports under the current C locale.
    std::erase_if(Data, [](wchar_t Character) { return std::iswspace(static_cast<wint_t>(Character)) != 0; });
}

void QRFY_FString::ReplaceInline(const wchar_t* From, const wchar_t* To, int32_t SearchCase)
{
    const std::wstring_view Old = ViewOf(From);
    const std::wstring_view New = ViewOf(To);
    // An empty From would match at every position; with an empty To the search would then never
    // advance.
    if (Old.empty())
    {
        return;
    }
    if (!IgnoresCase(SearchCase))
    {
        // Each search resumes after the inserted text, so a replacement is never searched again.
        // For example, replacing "a" with "aa" in "aa" gives "aaaa".
        for (std::size_t Found = Data.find(Old); Found != std::wstring::npos; Found = Data.find(Old, Found))
        {
            Data.replace(Found, Old.size(), New);
            Found += New.size();
        }
        return;
    }
    // Occurrences are found in a folded copy that takes the same replacements, so positions
    // in the copy stay valid in the string.
    std::wstring Shadow = FoldedCase(Data);
    const std::wstring FoldedOld = FoldedCase(Old);
    for (std::size_t Found = Shadow.find(FoldedOld); Found != std::wstring::npos; Found = Shadow.find(FoldedOld, Found))
    {
        Data.replace(Found, FoldedOld.size(), New);
        Shadow.replace(Found, FoldedOld.size(), New);
        // Skipping past New keeps the inserted text out of later matches in both strings, even
        // though its copy in Shadow is not folded.
        Found += New.size();
    }
}

QRFY_FString QRFY_FString::Replace(const wchar_t* From, const wchar_t* To, int32_t SearchCase) const
{
    QRFY_FString Copy(*this);
    Copy.ReplaceInline(From, To, SearchCase);
    return Copy;
}

void QRFY_FString::PathAppend(const wchar_t* Text)
{
    // Read first: Text may point into this string.
    const std::wstring Element(ViewOf(Text));
    // A separator is added only when the string does not already end in one. So "a/" joined with
    // "b" gives "a/b", and an empty string joined with "b" gives "/b".
    if (Data.empty() || (Data.back() != L'/' && Data.back() != L'\\'))
    {
        Data.push_back(L'/');
    }
    Data.append(Element);
}

void QRFY_FString::PathAppend(const QRFY_FString& Text)
{
    PathAppend(Text.Data.c_str());
}

// Case and trimming ----------------------------------------------------------------------------

void QRFY_FString::ToLowerInline()
{
    for (wchar_t& Character : Data)
    {
        // Uses std::towlower per character under the current C locale, which is separate from the
        // FoldCase used by the ignore-case comparisons above.
        Character = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(Character)));
    }
}

void QRFY_FString::ToUpperInline()
{
    for (wchar_t& Character : Data)
    {
        Character = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(Character)));
    }
}

QRFY_FString QRFY_FString::ToUpper() const
{
    QRFY_FString Copy(*this);
    Copy.ToUpperInline();
    return Copy;
}

void QRFY_FString::TrimStartInline(const wchar_t* CharacterSet)
{
    // When every character is in the set, find_first_not_of answers npos and the whole string is
    // erased. A null set trims nothing.
    const std::size_t First = Data.find_first_not_of(ViewOf(CharacterSet));
    Data.erase(0, First == std::wstring::npos ? Data.size() : First);
}

void QRFY_FString::TrimEndInline(const wchar_t* CharacterSet)
{
    const std::size_t Last = Data.find_last_not_of(ViewOf(CharacterSet));
    // npos here means every character is in the set, so erasing from 0 empties the string.
    Data.erase(Last == std::wstring::npos ? 0 : Last + 1);
}

QRFY_FString QRFY_FString::TrimStartAndEnd(const wchar_t* CharacterSet) const
{
    QRFY_FString Copy(*this);
    Copy.TrimStartInline(CharacterSet);
    Copy.TrimEndInline(CharacterSet);
    return Copy;
}

QRFY_FString QRFY_FString::TrimQuotes() const
{
    // Needs at least two characters, so a lone quote is never taken for a pair, while "\"\"" gives
    // an empty string.
    if (Data.size() > 1 && Data.front() == L'"' && Data.back() == L'"')
    {
        return QRFY_FString(Data.substr(1, Data.size() - 2));
    }
    return *this;
}

// Number text ----------------------------------------------------------------------------------

QRFY_FString QRFY_FString::TrimTrailingZeros(int32_t MinFractionalDigits) const
{
    QRFY_FString Copy(*this);
    Copy.TrimTrailingZerosInline(MinFractionalDigits);
    return Copy;
}

void QRFY_FString::TrimTrailingZerosInline(int32_t MinFractionalDigits)
{
    // The fraction starts after the first '.', or, failing that, after the last ','. Text with
    // neither is left as it is.
    std::size_t Separator = Data.find(L'.');
    if (Separator == std::wstring::npos)
    {
        Separator = Data.rfind(L',');
    }
    if (Separator == std::wstring::npos)
    {
        return;
    }
    // Only zeros of the fraction (the digits right after the separator) may go. An exponent after it stays as it is
    // ("1.50e+10" gives "1.5e+10", never "1.5e+1"); after anything else the text is no number to trim.
    const auto IsDigit = [](wchar_t Character) { return Character >= L'0' && Character <= L'9'; };
    std::size_t FractionEnd = Separator + 1;
    while (FractionEnd < Data.size() && IsDigit(Data[FractionEnd]))
    {
        ++FractionEnd;
    }
    // Something follows the fraction digits. It is trimmed only when it is an exponent: e or E, an
    // optional sign, then one or more digits up to the end. So "1.50f" stays as it is.
    if (FractionEnd < Data.size())
    {
        std::size_t Exponent = FractionEnd + 1;
        if (Exponent < Data.size() && (Data[Exponent] == L'+' || Data[Exponent] == L'-'))
        {
            ++Exponent;
        }
        const bool bExponent = (Data[FractionEnd] == L'e' || Data[FractionEnd] == L'E') && Exponent < Data.size() &&
                               std::all_of(Data.begin() + static_cast<std::ptrdiff_t>(Exponent), Data.end(), IsDigit);
        if (!bExponent)
        {
            return;
        }
    }
    const std::size_t Minimum = AsUnsigned(MinFractionalDigits);
    // Counts the zeros that end the fraction. For "1.500000", FractionEnd is 8 and the last
    // non-zero is at 2, giving 5 zeros. An empty fraction such as "5." finds the separator itself
    // and counts 0.
    const std::size_t LastNonZero = Data.find_last_not_of(L'0', FractionEnd - 1);
    const std::size_t Zeros = FractionEnd - 1 - LastNonZero;
    // Nothing to trim when there are no more zeros than the minimum: "2.00" with minimum 2 stays.
    if (Zeros <= Minimum)
    {
        return;
    }
    // A fraction of only zeros keeps exactly Minimum of them: "3.000" with minimum 1 gives "3.0".
    std::size_t Kept = Minimum;
    if (LastNonZero > Separator)
    {
        // The fraction has a non-zero digit: zeros are kept only to reach the minimum.
        const std::size_t Digits = LastNonZero - Separator;
        // Kept is whatever the non-zero digits fall short of the minimum. For example, "0.120000"
        // with minimum 4 has 2 digits, keeps 2 zeros and gives "0.1200".
        Kept = Minimum > Digits ? Minimum - Digits : 0;
    }
    // Erases just before FractionEnd, so an exponent stays: "1.50e+10" has one zero, which is
    // erased, giving "1.5e+10".
    Data.erase(FractionEnd - (Zeros - Kept), Zeros - Kept);
}

// Splitting and joining ------------------------------------------------------------------------

int32_t QRFY_FString::ParseIntoArray(QRFY_TArray<QRFY_FString>& Out, const wchar_t* Delimiter,
                                     bool CullEmpty) const
{
    const std::wstring_view Separator = ViewOf(Delimiter);
    // Read from a copy: Out may hold this very string.
    const std::wstring Text = Data;
    std::size_t PieceStart = 0;
    // A null or empty delimiter splits nothing: the whole text becomes one piece, or none when it
    // is empty and culled.
    if (!Separator.empty())
    {
        for (std::size_t Found = Text.find(Separator); Found != std::wstring::npos;
             Found = Text.find(Separator, PieceStart))
        {
            // Without culling, adjacent delimiters give empty pieces: "a,,b" gives "a", "", "b".
            // With culling it gives "a", "b".
            if (!CullEmpty || Found > PieceStart)
            {
                Out.Add(QRFY_FString(Text.substr(PieceStart, Found - PieceStart)));
            }
            PieceStart = Found + Separator.size();
        }
    }
    // The piece after the last delimiter: "a," gives a trailing empty piece unless culled.
    if (!CullEmpty || PieceStart < Text.size())
    {
        Out.Add(QRFY_FString(Text.substr(PieceStart)));
    }
    // Out is appended to, not cleared, so the count includes any pieces it held before the call.
    return static_cast<int32_t>(Out.Num());
}

int32_t QRFY_FString::ParseIntoArrayLines(QRFY_TArray<QRFY_FString>& Out, bool CullEmpty) const
{
    // Splits on "\n" only, so text with "\r\n" line ends keeps a "\r" at the end of each piece.
    return ParseIntoArray(Out, L"\n", CullEmpty);
}

QRFY_FString QRFY_FString::Join(const QRFY_TArray<QRFY_FString>& Parts, const wchar_t* Separator)
{
    const std::wstring_view Between = ViewOf(Separator);
    QRFY_FString Out;
    for (int64_t Index = 0; Index < Parts.Num(); ++Index)
    {
        // The separator goes only between parts: empty Parts gives an empty string, and one part
        // gives that part alone.
        if (Index > 0)
        {
            Out.Data.append(Between);
        }
        Out.Data.append(Parts[static_cast<int32_t>(Index)].Data);
    }
    return Out;
}

// Concatenation and path joining ----------------------------------------------------------------

QRFY_FString operator+(const QRFY_FString& Left, const QRFY_FString& Right)
{
    return QRFY_FString(Left.GetData() + Right.GetData());
}

QRFY_FString operator+(const QRFY_FString& Left, const wchar_t* Right)
{
    QRFY_FString Out(Left);
    Out.Append(Right);
    return Out;
}

QRFY_FString operator+(const wchar_t* Left, const QRFY_FString& Right)
{
    QRFY_FString Out(Left);
    Out.Append(Right);
    return Out;
}

// Joins two path parts with a single separator, following PathAppend's rule.
QRFY_FString operator/(const QRFY_FString& Left, const QRFY_FString& Right)
{
    QRFY_FString Out(Left);
    Out.PathAppend(Right);
    return Out;
}

QRFY_FString operator/(const QRFY_FString& Left, const wchar_t* Right)
{
    QRFY_FString Out(Left);
    Out.PathAppend(Right);
    return Out;
}
} // namespace Quorify
