#pragma once

#include "QRFY_Printf.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace Quorify
{
template <typename T>
class QRFY_TArray;

// Case mode of searches and comparisons: 1 ignores case (both texts are compared as case-folded
// copies: Unicode simple case folding, whatever the locale); every other value is case-sensitive.
namespace ESearchCase
{
inline constexpr int32_t CaseSensitive = 0;
inline constexpr int32_t IgnoreCase = 1;
} // namespace ESearchCase

// Direction of Find: 0 from the start, every other value from the end.
namespace ESearchDir
{
inline constexpr int32_t FromStart = 0;
inline constexpr int32_t FromEnd = 1;
} // namespace ESearchDir

// The core's own wide string. Positions and counts are signed 32-bit values compared with the
// length as unsigned ones, so a negative position or count behaves like a very large one.
// Checked operations throw QRFY_FStringException (QuorifyDiagnosticExceptions.h) after the
// crash report and leave the string unchanged. A null text argument counts as an empty text,
// except for InsertAt, which rejects it.
struct QRFY_FString
{
public:
    QRFY_FString() = default;
    QRFY_FString(const wchar_t* Text);
    QRFY_FString(const std::wstring& Text) : Data(Text) {}
    QRFY_FString(std::wstring&& Text) noexcept : Data(std::move(Text)) {}
    QRFY_FString(const QRFY_FString&) = default;
    QRFY_FString(QRFY_FString&&) noexcept = default;
    QRFY_FString& operator=(const QRFY_FString&) = default;
    QRFY_FString& operator=(QRFY_FString&&) noexcept = default;
    ~QRFY_FString() = default;

    // Access.
    const std::wstring& GetData() const { return Data; }
    std::wstring& GetData() { return Data; }
    operator const std::wstring&() const { return Data; }
    // The null-terminated text, valid until the string changes; what "%s" of Printf takes.
    const wchar_t* operator*() const { return Data.c_str(); }
    wchar_t& operator[](int32_t Index);
    wchar_t operator[](int32_t Index) const;
    int32_t Len() const { return static_cast<int32_t>(Data.size()); }
    bool IsEmpty() const { return Data.empty(); }
    bool IsValidIndex(int32_t Index) const { return static_cast<uint32_t>(Index) < Data.size(); }
    void Empty() { Data.clear(); }

    // Comparison and search.
    bool Equals(const QRFY_FString& Other, int32_t SearchCase) const;
    bool Equals(const wchar_t* Other, int32_t SearchCase) const;
    bool Contains(const QRFY_FString& Text, int32_t SearchCase) const;
    bool Contains(const wchar_t* Text, int32_t SearchCase) const;
    bool StartsWith(const QRFY_FString& Prefix, int32_t SearchCase) const;
    bool StartsWith(const wchar_t* Prefix, int32_t SearchCase) const;
    bool EndsWith(const QRFY_FString& Suffix, int32_t SearchCase) const;
    bool EndsWith(const wchar_t* Suffix, int32_t SearchCase) const;
    // From the start: the first occurrence at or after Start; from the end: the last one at
    // or before Start. -1 when there is none.
    int32_t Find(const QRFY_FString& Text, int32_t SearchCase, int32_t SearchDir, int32_t Start) const;
    int32_t Find(const wchar_t* Text, int32_t SearchCase, int32_t SearchDir, int32_t Start) const;

    // Parts of the string. Left clamps; the chops throw for a count above the length; Mid
    // throws for a start not below the length and clamps its count.
    QRFY_FString Left(int32_t Count) const;
    void LeftInline(int32_t Count);
    QRFY_FString LeftChop(int32_t Count) const;
    void LeftChopInline(int32_t Count);
    QRFY_FString RightChop(int32_t Count) const;
    void RightChopInline(int32_t Count);
    QRFY_FString Mid(int32_t Start, int32_t Count) const;
    // Splits at the first occurrence of Delimiter (case-sensitive). Not found: Left gets the
    // whole string, Right is emptied, and the answer is false.
    bool Split(const wchar_t* Delimiter, QRFY_FString& Left, QRFY_FString& Right) const;

    // Editing in place.
    QRFY_FString& Append(const wchar_t* Text);
    QRFY_FString& Append(const QRFY_FString& Text);
    QRFY_FString& AppendChar(wchar_t Character);
    QRFY_FString& operator+=(const wchar_t* Text) { return Append(Text); }
    QRFY_FString& operator+=(const QRFY_FString& Text) { return Append(Text); }
    void InsertAt(int32_t Index, const wchar_t* Text);
    void InsertAt(int32_t Index, const QRFY_FString& Text);
    void RemoveAt(int32_t Index, int32_t Count);
    // Remove the text once from the start (end) when the string starts (ends) with it,
    // always ignoring case.
    bool RemoveFromStart(const wchar_t* Prefix);
    bool RemoveFromStart(const QRFY_FString& Prefix);
    bool RemoveFromEnd(const wchar_t* Suffix);
    void RemoveWhitespace();
    // Replaces every occurrence present before the call, left to right; inserted text is never
    // searched again. An empty From changes nothing.
    void ReplaceInline(const wchar_t* From, const wchar_t* To, int32_t SearchCase);
    QRFY_FString Replace(const wchar_t* From, const wchar_t* To, int32_t SearchCase) const;
    // Escapes the string for a C++ string literal: backslash, newline, carriage return, tab, double quote and
    // single quote become their backslash forms.
    void ReplaceCharsWithEscapesInline();
    // Appends a path element, first adding "/" unless the string ends with "/" or "\".
    void PathAppend(const wchar_t* Text);
    void PathAppend(const QRFY_FString& Text);

    // Case and trimming; a character set is a null-terminated text of its members. The case mappings are the C
    // library's in the module's "C" locale (ASCII letters only): they make text, they do not compare it.
    void ToLowerInline();
    void ToUpperInline();
    QRFY_FString ToUpper() const;
    void TrimStartInline(const wchar_t* CharacterSet);
    void TrimEndInline(const wchar_t* CharacterSet);
    QRFY_FString TrimStartAndEnd(const wchar_t* CharacterSet) const;
    QRFY_FString TrimQuotes() const;

    // Number text: removes surplus trailing zeros of the fraction, keeping at least
    // MinFractionalDigits (taken as unsigned) fractional digits.
    QRFY_FString TrimTrailingZeros(int32_t MinFractionalDigits) const;
    void TrimTrailingZerosInline(int32_t MinFractionalDigits);

    // Splitting: appends the pieces between the delimiters (case-sensitive) to Out, leaving
    // out empty ones when CullEmpty is set; returns Out's element count afterwards. An empty
    // delimiter gives the whole string as one piece.
    int32_t ParseIntoArray(QRFY_TArray<QRFY_FString>& Out, const wchar_t* Delimiter, bool CullEmpty) const;
    int32_t ParseIntoArrayLines(QRFY_TArray<QRFY_FString>& Out, bool CullEmpty) const;

    // Formatting (see QRFY_Printf.h): the format is a literal, checked against its arguments when
    // the project is compiled; an empty string only when no memory is left for the text.
    template <typename... Types>
    static QRFY_FString Printf(PrintfDetail::FormatFor<Types...> Format, const Types&... Arguments)
    {
        return QRFY_FString(PrintfDetail::FormatText(Format.Get(), Arguments...));
    }
    template <typename... Types>
    QRFY_FString& Appendf(PrintfDetail::FormatFor<Types...> Format, const Types&... Arguments)
    {
        Data += PrintfDetail::FormatText(Format.Get(), Arguments...);
        return *this;
    }
    // Formatting with a format made at run time: checked when called; a format that does not
    // match its arguments throws QRFY_FStringException (operation "PrintfRuntimeFormat") instead
    // of giving less text.
    template <typename... Types>
    static QRFY_FString PrintfRuntimeFormat(const wchar_t* Format, const Types&... Arguments)
    {
        return QRFY_FString(PrintfDetail::FormatRuntimeText(L"PrintfRuntimeFormat", Format, Arguments...));
    }
    static QRFY_FString Join(const QRFY_TArray<QRFY_FString>& Parts, const wchar_t* Separator);

    friend bool operator==(const QRFY_FString& Left, const QRFY_FString& Right) { return Left.Data == Right.Data; }
    // Code unit by code unit, case-sensitive: the key order of ordered maps and sets.
    friend bool operator<(const QRFY_FString& Left, const QRFY_FString& Right)
    {
        return Left.Data.compare(Right.Data) < 0;
    }

private:
    std::wstring Data;
};

QRFY_FString operator+(const QRFY_FString& Left, const QRFY_FString& Right);
QRFY_FString operator+(const QRFY_FString& Left, const wchar_t* Right);
QRFY_FString operator+(const wchar_t* Left, const QRFY_FString& Right);
// Path join: a copy of Left with PathAppend of Right.
QRFY_FString operator/(const QRFY_FString& Left, const QRFY_FString& Right);
QRFY_FString operator/(const QRFY_FString& Left, const wchar_t* Right);
} // namespace Quorify

namespace std
{
// Hash of the text, for unordered maps and sets keyed by strings.
template <>
struct hash<Quorify::QRFY_FString>
{
    size_t operator()(const Quorify::QRFY_FString& Text) const noexcept { return hash<wstring>()(Text.GetData()); }
};
} // namespace std
