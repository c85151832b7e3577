// Where a header takes what a merge adds around its generated-header include: its includes above it, the types below
// the first and the last of them.

#include "Parsing/CppFileModel.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quorify
{
namespace
{
// The parser's read head over a text, stepping over the comments it lands on.
class FHead
{
public:
    // Eats comments at the start as well, so the head's first position is already code or the end
    // of the text.
    explicit FHead(const std::wstring& InData) : Data(InData), Length(static_cast<int64_t>(InData.size()))
    {
        EatComments();
    }

    // Reads outside the text as L'\0', which ends every forward loop at the end of the text.
    wchar_t Current() const { return Index >= 0 && Index < Length ? Data[static_cast<std::size_t>(Index)] : L'\0'; }
    void Advance()
    {
        ++Index;
        // Comments are eaten after each step, so the head stops on code and never on a comment's
        // first "/".
        EatComments();
    }
    void AdvanceUntil(wchar_t Character)
    {
        while (Index < Length && Current() != Character)
        {
            Advance();
        }
    }
    // Matches only where the head lands, so a Wanted inside a comment is not found; when fewer
    // characters are left than Wanted has, Index jumps to Length, which callers read as not found.
    void AdvanceUntil(std::wstring_view Wanted)
    {
        while (Index < Length)
        {
            if (Index + static_cast<int64_t>(Wanted.size()) > Length)
            {
                Index = Length;
                return;
            }
            if (Data.compare(static_cast<std::size_t>(Index), Wanted.size(), Wanted) == 0)
            {
                return;
            }
            Advance();
        }
    }
    // Steps back one character at a time without skipping comments, starting at the last character
    // when the head is past the end, and stops at 0 whether or not Character was met.
    void MoveBackUntil(wchar_t Character)
    {
        if (Index >= Length)
        {
            Index = std::max<int64_t>(Length - 1, 0);
        }
        while (Index > 0 && Current() != Character)
        {
            --Index;
        }
    }

    const std::wstring& Data;
    const int64_t Length;
    int64_t Index = 0;

private:
    void EatComments()
    {
        // Checking that Index is below Length - 1 keeps Data[Next] in range; an unclosed comment
        // runs to Length, and the loop handles comments that follow one another.
        while (Current() == L'/' && Index < Length - 1)
        {
            const std::size_t Next = static_cast<std::size_t>(Index) + 1;
            if (Data[Next] == L'/')
            {
                const std::size_t LineFeed = Data.find(L'\n', Next);
                Index = LineFeed == std::wstring::npos ? Length : static_cast<int64_t>(LineFeed + 1);
            }
            else if (Data[Next] == L'*')
            {
                const std::size_t Closing = Data.find(L"*/", Next);
                Index = Closing == std::wstring::npos ? Length : static_cast<int64_t>(Closing + 2);
            }
            else
            {
                return;
            }
        }
    }
};
} // namespace

std::size_t HeaderIncludePlace(const std::wstring& Text)
{
    FHead Head(Text);
    Head.AdvanceUntil(std::wstring_view(L".generated.h"));
    // A match at position 0 has no "#" before it, so it counts as not found.
    if (Head.Index >= Head.Length || Head.Index == 0)
    {
        return std::wstring::npos;
    }
    Head.MoveBackUntil(L'#');
    if (Head.Index <= Head.Length - 8 && Text[static_cast<std::size_t>(Head.Index) + 1] != L'i')
    {
        return std::wstring::npos;
    }
    return static_cast<std::size_t>(Head.Index);
}

std::size_t LineAfterGeneratedInclude(const std::wstring& Text)
{
    FHead Head(Text);
    Head.AdvanceUntil(std::wstring_view(GeneratedInclude));
    if (Head.Index >= Head.Length || Head.Index == 0)
    {
        return std::wstring::npos;
    }
    Head.AdvanceUntil(L'\n');
    if (Head.Index < Head.Length)
    {
        // Stepping past the line feed also eats a comment that opens the next line, so the result
        // can lie after it.
        Head.Advance();
    }
    return static_cast<std::size_t>(Head.Index);
}

std::size_t LineAfterLastGeneratedInclude(const std::wstring& Text)
{
    // The last generated-header include that ends its line (line feed, carriage return and line feed, or the end of
    // the text); position 0 is never taken.
    const std::wstring_view Include(GeneratedInclude);
    // Searches the raw text, comments included, unlike the two functions above.
    std::size_t Found = Text.rfind(Include);
    while (Found != std::wstring::npos && Found > 0)
    {
        const std::size_t After = Found + Include.size();
        if (After == Text.size())
        {
            return After;
        }
        if (Text[After] == L'\n' || (Text[After] == L'\r' && After + 1 < Text.size() && Text[After + 1] == L'\n'))
        {
            return After + (Text[After] == L'\n' ? 1 : 2);
        }
        // Found - 1 makes the next search start strictly before this match.
        Found = Text.rfind(Include, Found - 1);
    }
    return std::wstring::npos;
}
} // namespace Quorify
