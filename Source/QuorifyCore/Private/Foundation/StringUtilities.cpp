// Small helpers on standard wide strings: cutting left and right, removing prefixes, joining with a separator.

#include "StringUtilities.h"

#include "Foundation/CaseFold.h"

namespace Quorify
{
std::wstring StringUtilities::Left(const std::wstring& Text, uint64_t Count)
{
    // A Count at or past the length returns the whole text. For example, Left(L"abc", 5) gives
    // "abc" and Left(L"abc", 2) gives "ab".
    return Count < Text.size() ? Text.substr(0, Count) : Text;
}

void StringUtilities::LeftInline(std::wstring& Text, uint32_t Count)
{
    if (Count < Text.size())
    {
        Text.erase(Count);
    }
}

// Drops Count characters from the end; a Count at or past the length empties the text. For
// example, "abcde" with Count 2 becomes "abc".
void StringUtilities::LeftChopInline(std::wstring& Text, uint64_t Count)
{
    if (Count < Text.size())
    {
        Text.erase(Text.size() - Count);
    }
    else
    {
        Text.clear();
    }
}

std::wstring StringUtilities::RightChop(const std::wstring& Text, uint64_t Count)
{
    // Drops the first Count characters. For example, "abcde" with Count 2 gives "cde", and any
    // Count from 5 up gives an empty string.
    return Count < Text.size() ? Text.substr(Count) : std::wstring();
}

bool StringUtilities::RemoveFromStart(std::wstring& Text, const std::wstring& Prefix, int32_t SearchCase)
{
    // The ignore-case test compares folded copies of both strings. An empty Prefix counts as found
    // in either mode and erases nothing.
    const bool Found = SearchCase == ESearchCase::IgnoreCase ? FoldedCase(Text).starts_with(FoldedCase(Prefix))
                                                             : Text.find(Prefix) == 0;
    if (Found)
    {
        Text.erase(0, Prefix.size());
    }
    return Found;
}

std::wstring StringUtilities::Join(const std::vector<std::wstring>& Parts, const wchar_t* Separator)
{
    std::wstring Out;
    for (std::size_t Index = 0; Index < Parts.size(); ++Index)
    {
        // The separator goes only between parts, so {"a","b","c"} with ", " gives "a, b, c". A
        // null separator concatenates the parts, and an empty Parts gives an empty string.
        if (Index > 0 && Separator != nullptr)
        {
            Out.append(Separator);
        }
        Out.append(Parts[Index]);
    }
    return Out;
}

QRFY_FString StringUtilities::JoinStrings(const QRFY_TArray<QRFY_FString>& Parts, const wchar_t* Separator)
{
    return QRFY_FString::Join(Parts, Separator);
}

// Removes at most one prefix: the first in list order that matches. For example, with prefixes
// {"U","UE"} and the name "UEngine", only "U" comes off.
bool RemoveFirstMatchingPrefix(QRFY_FString& Name, const std::vector<std::wstring>& Prefixes)
{
    for (const std::wstring& Prefix : Prefixes)
    {
        if (Name.RemoveFromStart(QRFY_FString(Prefix)))
        {
            return true;
        }
    }
    return false;
}
} // namespace Quorify
