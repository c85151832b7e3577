#pragma once

// The one case fold of the core: every comparison of names, paths and code words that ignores case folds both sides
// with it. It is the Unicode simple case folding (one character to one character, so a text keeps its length), from a
// table of its own (Foundation/CaseFoldTable.h), never the C library's: the module keeps the "C" locale, whose towlower
// changes ASCII letters only, and a fold must not change with the locale. It folds as the file systems that ignore case
// compare names: "Tür" and "TÜR", "θύρα" and "ΘΎΡΑ", "σ", "ς" and "Σ" fold alike, while "ß" stays apart from "ss".

#include <cstddef>
#include <string>
#include <string_view>

namespace Quorify
{
// The fold of a character beyond ASCII (the character itself when it has none).
wchar_t FoldCaseBeyondAscii(wchar_t Character);

// The fold of one character, ASCII inline: the parsers fold every character they compare.
inline wchar_t FoldCase(wchar_t Character)
{
    if (static_cast<unsigned long>(Character) < 0x80)
    {
        return Character >= L'A' && Character <= L'Z' ? static_cast<wchar_t>(Character + (L'a' - L'A')) : Character;
    }
    return FoldCaseBeyondAscii(Character);
}

// The text with every character folded.
std::wstring FoldedCase(std::wstring_view Text);
// The text with its first character folded: two identifiers the engine's names would not tell apart, equal or equal
// but for the case of the first letter, give one text.
std::wstring WithFirstLetterFolded(std::wstring_view Text);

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
