#pragma once

#include <cstddef>
#include <string>

namespace Quorify
{
// Walks C# text (a build-rules file) and yields the positions that are code: outside "//" and
// "/* */" comments, string literals (regular, verbatim "@", interpolated "$") and character
// literals. Unterminated comments and literals run to the end of the text (regular strings and
// character literals to the end of their line), so the walk always moves forward.
class CSharpCodeCursor
{
public:
    // From must be a position in code.
    explicit CSharpCodeCursor(const std::wstring& InText, std::size_t From = 0);

    // The next code position, or std::wstring::npos at the end.
    std::size_t Next();

private:
    void SkipString();
    void SkipCharacter();

    const std::wstring& Text;
    std::size_t Index;
};

// The first code position where Text holds Wanted, compared ignoring case; npos when none.
std::size_t FindInCode(const std::wstring& Text, const std::wstring& Wanted);

// The index of the "}" that balances the braces counted in code from Start (a position in
// code); npos when the braces do not balance.
std::size_t FindMatchingBraceInCode(const std::wstring& Text, std::size_t Start);
} // namespace Quorify
