#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorify
{
// The position a search of a text returns when it finds nothing.
inline constexpr std::size_t NotFound = std::wstring::npos;

enum class ECodeLanguage : uint8_t
{
    CSharp,
    Cpp
};

// The kind of a preprocessor line: the start, the other branches and the end of a conditional
// region, or any other directive.
enum class EDirective : uint8_t
{
    None,
    If,
    Else,
    EndIf,
    Other
};

inline bool IsBlankCharacter(wchar_t Character)
{
    return Character == L' ' || Character == L'\t' || Character == L'\n' || Character == L'\r';
}

// Walks C# or C++ text and yields the positions that are code: outside "//" and "/* */" comments,
// string and character literals and preprocessor lines (a "#" first on its line, up to the end of
// the line and its backslash continuations). C# literals: regular, verbatim "@", interpolated
// "$"; C++ literals: regular with any prefix, raw R"d(...)d", and a "'" inside a number is a
// digit separator, not a literal. Unterminated comments and literals run to the end of the text
// (regular strings and character literals to the end of their line), so the walk always moves
// forward and visits each character once. In C++ a branch that "#if 0" (or "#if false", or such an "#elif")
// disables is no code either: its text is passed over up to the directive that ends it.
class CodeCursor
{
public:
    // From must be a position in code.
    CodeCursor(const std::wstring& InText, ECodeLanguage InLanguage, std::size_t From = 0);

    // The next code position, or std::wstring::npos at the end.
    std::size_t Next();
    // Goes on from From (a position in code) instead.
    void Restart(std::size_t From);
    // The preprocessor line passed over right before the position Next returned last (None when
    // there was none).
    EDirective PassedDirective() const { return Directive; }
    // The "#" of that line (after disabled branches, of the line that ends them).
    std::size_t PassedDirectiveStart() const { return DirectiveStart; }

private:
    // A literal that starts with a quote (Quote is '"' or '\''; C++ strings, character literals
    // of both languages), ending at the same quote or at the end of its line.
    void SkipQuoted(wchar_t Quote);
    // C++: the raw string whose quote is under the index; false when the delimiter is malformed.
    bool SkipRawString();
    bool RunIs(const wchar_t* Word) const;
    // C++: past the branches a disabled "#if" (whose line ends at the index) begins, up to the first live branch of
    // its region or past its "#endif"; Directive tells which.
    void SkipDisabledBranches();

    const std::wstring& Text;
    ECodeLanguage Language;
    std::size_t Index;
    // Only blanks since the last line feed: a "#" here begins a preprocessor line.
    bool bLineStart = true;
    // The run of identifier characters (with C++ digit separators) that ends at RunEnd, among the
    // code positions yielded; RunStart is npos when the last yield was no such character.
    std::size_t RunStart = std::wstring::npos;
    std::size_t RunEnd = 0;
    bool bRunIsNumber = false;
    EDirective Directive = EDirective::None;
    std::size_t DirectiveStart = std::wstring::npos;
};

// Where the comment that starts at Position ends: just after its "*/", or on the line feed that
// ends a "//" comment (the end of the text when unterminated); Position when none starts there.
std::size_t CommentEnd(const std::wstring& Text, std::size_t Position);

// The first position at or after From, and before Limit, that is neither blank nor in a comment or
// a preprocessor line; Limit when there is none.
std::size_t SkipTrivia(const std::wstring& Text, std::size_t From, std::size_t Limit);

// Where include lines go in a C++ source file (LineAfterLeadingIncludes), and where definitions appended to it go.
struct FIncludePlace
{
    // The start of the line the includes go on (the end of the text when that line is the last); npos for none.
    std::size_t Line = std::wstring::npos;
    // Without a place because the includes before the first code stand only inside a conditional region that holds
    // code and does not hold the whole text: the "#" of that region's "#if". Includes there would hold only where the
    // region is compiled, the code below it everywhere. npos otherwise.
    std::size_t Region = std::wstring::npos;
    // Where definitions appended to the text go, so that they stand inside the same conditional regions as the
    // includes: npos for the end of the text; else the start of the line of the "#endif" of the innermost region
    // around the place (a region that holds the rest of the text).
    std::size_t AppendAt = std::wstring::npos;
    // No place for appended definitions: the branch of the innermost region around the place is followed by another
    // branch ("#else", "#elif"), so that nothing can stand in the place's branch and after the rest of the code. The
    // "#" of that region's "#if"; npos otherwise.
    std::size_t AppendRegion = std::wstring::npos;
    // The first code of the text when it stands above the place, inside a conditional region that ends before the
    // includes the place follows (an editor-only block above the source's own include); npos otherwise. Code merged
    // into that stretch would come before the includes.
    std::size_t CodeAbove = std::wstring::npos;
};

// Where include lines go in a C++ source file, before its first code and after the includes it starts with: the start
// of the line after the last "#include" line, passing other directives (a "#define", a "#pragma"). Below the "#endif"
// of a region that ends before the first code, the line after that "#endif" counts (the includes of the branch taken
// are all in there). When the first code lies inside conditional regions, the place is the one before the outermost
// region still open there that an include precedes, among the regions that hold the rest of the text and the first
// one that does not; without one, a text those regions hold keeps the place inside, in the branch that goes on to the
// first code. A region without an include above it that holds code and ends before the rest of the text (an
// editor-only block above the source's own include) is passed over, and the includes after it count. A branch that
// "#if 0" disables is passed over. A byte order mark that starts the text is no code.
FIncludePlace LineAfterLeadingIncludes(const std::wstring& Text);

// A C# string literal read by ReadCSharpStringLiteral.
struct FStringLiteral
{
    // Just after the closing quote, or where an unterminated literal stops.
    std::size_t End = 0;
    bool bClosed = false;
    // "$": the value holds the interpolation holes as written.
    bool bInterpolated = false;
    // The text the literal stands for: escapes of a regular literal resolved, the doubled quotes
    // of a verbatim one made single.
    std::wstring Value;
};

// Whether a C# string literal starts at Start ("\"", "@\"", "$\"", "$@\"" or "@$\"").
bool StartsCSharpStringLiteral(const std::wstring& Text, std::size_t Start);
// Reads the C# string literal that starts at Start; Value is left empty when Out is only
// wanted for its end (bWithValue false).
void ReadCSharpStringLiteral(const std::wstring& Text, std::size_t Start, FStringLiteral& Out, bool bWithValue = true);

// A bracket depth over a code walk in which, inside a conditional region, only the first branch
// counts: "#if A" "{" "#else" "{" "#endif" opens one brace, as either branch alone does.
class BranchAwareDepth
{
public:
    void OnDirective(EDirective Directive)
    {
        if (Directive != EDirective::None && Directive != EDirective::Other)
        {
            OnConditional(Directive);
        }
    }

    // Counts an opening bracket ("(", "[", "{") up and a closing one down.
    void OnBracket(wchar_t Character)
    {
        if (Character == L'(' || Character == L'[' || Character == L'{')
        {
            ++Depth;
        }
        else if (Character == L')' || Character == L']' || Character == L'}')
        {
            --Depth;
        }
    }

    int64_t Depth = 0;

private:
    void OnConditional(EDirective Directive);

    struct FRegion
    {
        int64_t AtStart = 0;
        int64_t AfterFirstBranch = 0;
        bool bPastFirstBranch = false;
    };
    std::vector<FRegion> Regions;
};

// The first code position at or after From where Text holds Wanted (ignoring case when
// bIgnoreCase); npos when none.
std::size_t FindInCode(const std::wstring& Text, const std::wstring& Wanted, ECodeLanguage Language,
                       std::size_t From = 0, bool bIgnoreCase = true);

// The index of the Close that balances the Opens counted in code from Start (a position in code,
// normally the Open itself), looking no further than Limit; npos when the brackets do not
// balance before it.
std::size_t FindMatchingInCode(const std::wstring& Text, std::size_t Start, wchar_t Open, wchar_t Close,
                               ECodeLanguage Language, std::size_t Limit = std::wstring::npos);

// FindMatchingInCode with braces.
inline std::size_t FindMatchingBraceInCode(const std::wstring& Text, std::size_t Start, ECodeLanguage Language,
                                           std::size_t Limit = std::wstring::npos)
{
    return FindMatchingInCode(Text, Start, L'{', L'}', Language, Limit);
}
} // namespace Quorify
