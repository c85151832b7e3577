/*
 * Steps a cursor through C# text so that searches see only code, never comments or string and
 * character literals. Next returns one code position per call and advances Index. When Next sees a
 * literal opening, SkipString or SkipCharacter moves Index past that literal. FindInCode and
 * FindMatchingBraceInCode each start a fresh cursor and pull positions until one matches.
 */
#include "Parsing/CSharpCodeScan.h"

#include "Parsing/CaseFolding.h"

#include <cstdint>

namespace Quorify
{
namespace
{
bool MatchesIgnoringCase(const std::wstring& Text, std::size_t Position, const std::wstring& Wanted)
{
    // Position comes from Next, so it is below Text.size() and the subtraction cannot wrap; this
    // stops the comparison from reading past the end.
    if (Wanted.size() > Text.size() - Position)
    {
        return false;
    }
    for (std::size_t Offset = 0; Offset < Wanted.size(); ++Offset)
    {
        if (FoldCase(Text[Position + Offset]) != FoldCase(Wanted[Offset]))
        {
            return false;
        }
    }
    return true;
}
} // namespace

CSharpCodeCursor::CSharpCodeCursor(const std::wstring& InText, std::size_t From) : Text(InText), Index(From)
{
}

std::size_t CSharpCodeCursor::Next()
{
    const std::size_t Size = Text.size();
    while (Index < Size)
    {
        const wchar_t Character = Text[Index];
        const wchar_t Following = Index + 1 < Size ? Text[Index + 1] : L'\0';
        if (Character == L'/' && Following == L'/')
        {
            const std::size_t LineFeed = Text.find(L'\n', Index + 2);
            // Index stops on the line feed rather than past it, so the next pass yields that line
            // feed as a code position.
            Index = LineFeed == std::wstring::npos ? Size : LineFeed;
            continue;
        }
        if (Character == L'/' && Following == L'*')
        {
            const std::size_t Closing = Text.find(L"*/", Index + 2);
            Index = Closing == std::wstring::npos ? Size : Closing + 2;
            continue;
        }
        // A prefix counts only before a quote or another prefix, so $@"x" passes both prefixes in
        // one call.
        if (Character == L'"' || ((Character == L'@' || Character == L'$') && (Following == L'"' || Following == L'@' ||
                                                                               Following == L'$')))
        {
            SkipString();
            continue;
        }
        if (Character == L'\'')
        {
            SkipCharacter();
            continue;
        }
        // Returns the current position and moves past it, so the following call resumes on the
        // next character.
        return Index++;
    }
    return std::wstring::npos;
}

void CSharpCodeCursor::SkipString()
{
    const std::size_t Size = Text.size();
    bool bVerbatim = false;
    while (Index < Size && (Text[Index] == L'@' || Text[Index] == L'$'))
    {
        // Any "@" among the prefixes makes the string verbatim, so in $@"a\b" the backslash is
        // plain text.
        bVerbatim = bVerbatim || Text[Index] == L'@';
        ++Index;
    }
    if (Index >= Size || Text[Index] != L'"')
    {
        // "@" or "$" not followed by a string: plain code characters, already passed.
        return;
    }
    ++Index;
    while (Index < Size)
    {
        const wchar_t Character = Text[Index];
        if (bVerbatim)
        {
            if (Character == L'"')
            {
                // In a verbatim string a doubled quote stands for one quote: @"a""b" ends only
                // after b.
                if (Index + 1 < Size && Text[Index + 1] == L'"')
                {
                    Index += 2;
                    continue;
                }
                ++Index;
                return;
            }
            ++Index;
            continue;
        }
        if (Character == L'\\')
        {
            // Skips the escaped character, so \" does not close the string; a step past the end
            // leaves the loop, and Index is then set to Size.
            Index += 2;
            continue;
        }
        if (Character == L'"')
        {
            ++Index;
            return;
        }
        // The line feed is not consumed, so an unterminated regular string ends at its line.
        if (Character == L'\n')
        {
            return;
        }
        ++Index;
    }
    Index = Size;
}

void CSharpCodeCursor::SkipCharacter()
{
    const std::size_t Size = Text.size();
    ++Index;
    while (Index < Size)
    {
        const wchar_t Character = Text[Index];
        if (Character == L'\\')
        {
            Index += 2;
            continue;
        }
        if (Character == L'\'')
        {
            ++Index;
            return;
        }
        if (Character == L'\n')
        {
            return;
        }
        ++Index;
    }
    Index = Size;
}

std::size_t FindInCode(const std::wstring& Text, const std::wstring& Wanted)
{
    CSharpCodeCursor Cursor(Text);
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos; Position = Cursor.Next())
    {
        if (MatchesIgnoringCase(Text, Position, Wanted))
        {
            return Position;
        }
    }
    return std::wstring::npos;
}

std::size_t FindMatchingBraceInCode(const std::wstring& Text, std::size_t Start)
{
    CSharpCodeCursor Cursor(Text, Start);
    // bOpened keeps the scan from returning at depth 0 before any "{" has been seen. For "{ a { }
    // }", depths go 1, 2, 1, 0, and the last "}" is returned.
    int64_t Depth = 0;
    bool bOpened = false;
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos; Position = Cursor.Next())
    {
        if (Text[Position] == L'{')
        {
            ++Depth;
            bOpened = true;
        }
        else if (Text[Position] == L'}')
        {
            --Depth;
        }
        if (bOpened && Depth == 0)
        {
            return Position;
        }
    }
    return std::wstring::npos;
}
} // namespace Quorify
