#pragma once

#include <cstddef>
#include <cwctype>
#include <string_view>

namespace Quorify
{
// towlower of one character, with ASCII handled inline: the parsers fold every character they
// compare ignoring case. The module keeps the "C" locale, where towlower changes only "A"-"Z"
// among ASCII characters, so the answers are the same.
inline wchar_t FoldCase(wchar_t Character)
{
    if (static_cast<unsigned long>(Character) < 0x80)
    {
        return Character >= L'A' && Character <= L'Z' ? static_cast<wchar_t>(Character + (L'a' - L'A')) : Character;
    }
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(Character)));
}

inline bool EqualsIgnoringCase(std::wstring_view Text, std::wstring_view Wanted)
{
    if (Text.size() != Wanted.size())
    {
        return false;
    }
    for (std::size_t Index = 0; Index < Text.size(); ++Index)
    {
        if (FoldCase(Text[Index]) != FoldCase(Wanted[Index]))
        {
            return false;
        }
    }
    return true;
}
} // namespace Quorify
