// Walking C++ and C# text by its code only, past comments, literals and preprocessor lines, and searching in it.

#include "Parsing/CodeScan.h"

#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"

#include <cstdint>
#include <string_view>

namespace Quorify
{
namespace
{
// The longest delimiter a C++ raw string may have.
constexpr std::size_t RawDelimiterLimit = 16;
constexpr wchar_t ByteOrderMark = L'\xFEFF';

bool MatchesAt(const std::wstring& Text, std::size_t Position, const std::wstring& Wanted, bool bIgnoreCase)
{
    if (Wanted.size() > Text.size() - Position)
    {
        return false;
    }
    for (std::size_t Offset = 0; Offset < Wanted.size(); ++Offset)
    {
        const wchar_t Have = Text[Position + Offset];
        const wchar_t Want = Wanted[Offset];
        if (bIgnoreCase ? FoldCase(Have) != FoldCase(Want) : Have != Want)
        {
            return false;
        }
    }
    return true;
}

// Whether only blanks stand between the line's start and Position.
bool IsLineStart(const std::wstring& Text, std::size_t Position)
{
    std::size_t Back = Position < Text.size() ? Position : Text.size();
    while (Back > 0 && (Text[Back - 1] == L' ' || Text[Back - 1] == L'\t' || Text[Back - 1] == L'\r'))
    {
        --Back;
    }
    // A byte order mark that starts the text is no character of its first line.
    return Back == 0 || Text[Back - 1] == L'\n' || (Back == 1 && Text[0] == ByteOrderMark);
}

EDirective DirectiveNamed(std::wstring_view Name)
{
    if (Name == L"if" || Name == L"ifdef" || Name == L"ifndef")
    {
        return EDirective::If;
    }
    if (Name == L"else" || Name == L"elif" || Name == L"elifdef" || Name == L"elifndef")
    {
        return EDirective::Else;
    }
    if (Name == L"endif")
    {
        return EDirective::EndIf;
    }
    return EDirective::Other;
}

// The value of the C# escape sequence whose backslash is at Position; Length is how many
// characters it spans. Unknown escapes stand for themselves.
wchar_t EscapedCharacter(const std::wstring& Text, std::size_t Position, std::size_t& Length)
{
    Length = 2;
    const wchar_t Letter = Position + 1 < Text.size() ? Text[Position + 1] : L'\\';
    switch (Letter)
    {
    case L'0':
        return L'\0';
    case L'a':
        return L'\a';
    case L'b':
        return L'\b';
    case L'f':
        return L'\f';
    case L'n':
        return L'\n';
    case L'r':
        return L'\r';
    case L't':
        return L'\t';
    case L'v':
        return L'\v';
    case L'u':
    {
        uint32_t Code = 0;
        for (std::size_t Digit = 0; Digit < 4; ++Digit)
        {
            const std::size_t At = Position + 2 + Digit;
            const wchar_t Hex = At < Text.size() ? Text[At] : L'\0';
            const int32_t Value = Hex >= L'0' && Hex <= L'9'   ? Hex - L'0'
                                  : Hex >= L'a' && Hex <= L'f' ? Hex - L'a' + 10
                                  : Hex >= L'A' && Hex <= L'F' ? Hex - L'A' + 10
                                                               : -1;
            if (Value < 0)
            {
                return Letter;
            }
            Code = Code * 16 + static_cast<uint32_t>(Value);
        }
        Length = 6;
        return static_cast<wchar_t>(Code);
    }
    default:
        return Letter;
    }
}
// The end of the preprocessor line whose "#" is at Hash: the line feed that ends it (not one after
// a backslash), which is code again, or the end of the text. Kind receives the directive's kind.
std::size_t DirectiveEnd(const std::wstring& Text, std::size_t Hash, EDirective* Kind)
{
    const std::size_t Size = Text.size();
    std::size_t Word = Hash + 1;
    while (Word < Size && (Text[Word] == L' ' || Text[Word] == L'\t'))
    {
        ++Word;
    }
    std::size_t Index = Word;
    while (Index < Size && IsCppIdentifierChar(Text[Index]))
    {
        ++Index;
    }
    if (Kind != nullptr)
    {
        *Kind = DirectiveNamed(std::wstring_view(Text).substr(Word, Index - Word));
    }
    while (Index < Size)
    {
        const wchar_t Character = Text[Index];
        if (Character == L'\n')
        {
            std::size_t Last = Index;
            if (Last > 0 && Text[Last - 1] == L'\r')
            {
                --Last;
            }
            if (Last == 0 || Text[Last - 1] != L'\\')
            {
                return Index;
            }
            ++Index;
            continue;
        }
        const std::size_t AfterComment = CommentEnd(Text, Index);
        if (AfterComment != Index)
        {
            // A block comment may carry the line on; a line comment ends it.
            if (AfterComment < Size && Text[AfterComment] == L'\n' && Text[Index + 1] == L'/')
            {
                return AfterComment;
            }
            Index = AfterComment;
            continue;
        }
        ++Index;
    }
    return Size;
}

// The directive word of the preprocessor line whose "#" is at Hash.
std::wstring_view DirectiveWord(const std::wstring& Text, std::size_t Hash)
{
    std::size_t Word = Hash + 1;
    while (Word < Text.size() && (Text[Word] == L' ' || Text[Word] == L'\t'))
    {
        ++Word;
    }
    std::size_t End = Word;
    while (End < Text.size() && IsCppIdentifierChar(Text[End]))
    {
        ++End;
    }
    return std::wstring_view(Text).substr(Word, End - Word);
}

// Whether the "#if" or "#elif" line whose "#" is at Hash (ending at LineEnd) disables its branch: its condition,
// without comments, blanks and line continuations, is "0" or "false".
bool DisablesItsBranch(const std::wstring& Text, std::size_t Hash, std::size_t LineEnd)
{
    const std::wstring_view Word = DirectiveWord(Text, Hash);
    if (Word != L"if" && Word != L"elif")
    {
        return false;
    }
    std::size_t Index = static_cast<std::size_t>(Word.data() - Text.data()) + Word.size();
    // The condition's first characters: one more than "false" has is enough to tell.
    wchar_t Condition[6] = {};
    std::size_t Length = 0;
    while (Index < LineEnd && Length < 6)
    {
        const std::size_t AfterComment = CommentEnd(Text, Index);
        if (AfterComment != Index)
        {
            Index = AfterComment;
            continue;
        }
        const wchar_t Character = Text[Index];
        if (!IsBlankCharacter(Character) && Character != L'\\')
        {
            Condition[Length++] = Character;
        }
        ++Index;
    }
    const std::wstring_view Read(Condition, Length);
    return Read == L"0" || Read == L"false";
}

// From From (in a branch that a directive disabled), the "#" of the "#elif", "#else" or "#endif" that ends the branch
// at its own level; the end of the text when none does. Nested conditionals and comments are passed over; nothing
// else of the disabled text counts (an apostrophe in it opens no literal).
std::size_t EndOfDisabledBranch(const std::wstring& Text, std::size_t From)
{
    const std::size_t Size = Text.size();
    int64_t Nesting = 0;
    bool bLineStart = IsLineStart(Text, From);
    std::size_t Index = From;
    while (Index < Size)
    {
        const wchar_t Character = Text[Index];
        if (Character == L'\n')
        {
            bLineStart = true;
            ++Index;
            continue;
        }
        const std::size_t AfterComment = CommentEnd(Text, Index);
        if (AfterComment != Index)
        {
            Index = AfterComment;
            continue;
        }
        if (Character == L'#' && bLineStart)
        {
            EDirective Kind = EDirective::None;
            const std::size_t End = DirectiveEnd(Text, Index, &Kind);
            if (Kind == EDirective::If)
            {
                ++Nesting;
            }
            else if ((Kind == EDirective::Else || Kind == EDirective::EndIf) && Nesting == 0)
            {
                return Index;
            }
            else if (Kind == EDirective::EndIf)
            {
                --Nesting;
            }
            Index = End;
            continue;
        }
        if (Character != L' ' && Character != L'\t' && Character != L'\r')
        {
            bLineStart = false;
        }
        ++Index;
    }
    return Size;
}
} // namespace

std::size_t CommentEnd(const std::wstring& Text, std::size_t Position)
{
    const std::size_t Size = Text.size();
    if (Position + 1 >= Size || Text[Position] != L'/')
    {
        return Position;
    }
    if (Text[Position + 1] == L'/')
    {
        const std::size_t LineFeed = Text.find(L'\n', Position + 2);
        return LineFeed == NotFound ? Size : LineFeed;
    }
    if (Text[Position + 1] == L'*')
    {
        const std::size_t Closing = Text.find(L"*/", Position + 2);
        return Closing == NotFound ? Size : Closing + 2;
    }
    return Position;
}

std::size_t SkipTrivia(const std::wstring& Text, std::size_t From, std::size_t Limit)
{
    const std::size_t End = Limit < Text.size() ? Limit : Text.size();
    bool bLineStart = IsLineStart(Text, From);
    std::size_t Index = From;
    while (Index < End)
    {
        const wchar_t Character = Text[Index];
        if (Character == L'\n')
        {
            bLineStart = true;
            ++Index;
            continue;
        }
        if (Character == L' ' || Character == L'\t' || Character == L'\r' || (Index == 0 && Character == ByteOrderMark))
        {
            ++Index;
            continue;
        }
        const std::size_t AfterComment = CommentEnd(Text, Index);
        if (AfterComment != Index)
        {
            Index = AfterComment;
            continue;
        }
        if (Character == L'#' && bLineStart)
        {
            Index = DirectiveEnd(Text, Index, nullptr);
            continue;
        }
        return Index;
    }
    return Limit;
}

namespace
{
// A conditional region open at the start of a source: its "#", the place for includes before it (with the number of
// regions around that place), and whether a branch of it held an include.
struct FLeadingRegion
{
    std::size_t Hash = NotFound;
    std::size_t FoundBefore = NotFound;
    std::size_t FoundBeforeDepth = 0;
    bool bHeldInclude = false;
};

// How many of the conditional regions open at the code position From (OpenRegions of them, outermost first) hold the
// rest of the text: no code other than blanks stands below their "#endif".
std::size_t RegionsHoldingTheRest(const std::wstring& Text, std::size_t From, std::size_t OpenRegions)
{
    std::size_t Holding = OpenRegions;
    std::size_t Depth = OpenRegions;
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, From);
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Holding > 0; Position = Cursor.Next())
    {
        const EDirective Directive = Cursor.PassedDirective();
        if (Directive == EDirective::If)
        {
            ++Depth;
        }
        else if (Directive == EDirective::EndIf && Depth > 0)
        {
            --Depth;
        }
        // Code at this depth stands below the "#endif" of every region from this depth in.
        if (!IsBlankCharacter(Text[Position]) && Depth < Holding)
        {
            Holding = Depth;
        }
    }
    return Holding;
}

// The directive that ends the branch, open at the code position From, of the region Target (0 the outermost of the
// OpenRegions regions open there): the "#" of its "#else" or "#elif" (bElse), or of its "#endif". npos when the text
// ends first. With bWholeRegion, an "#else" or "#elif" is passed over: the "#" of the region's "#endif".
struct FBranchEnd
{
    std::size_t Hash = NotFound;
    bool bElse = false;
};

FBranchEnd EndOfOpenBranch(const std::wstring& Text, std::size_t From, std::size_t OpenRegions, std::size_t Target,
                           bool bWholeRegion)
{
    std::size_t Depth = OpenRegions;
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, From);
    // A directive that ends the text is reported once the walk has nothing more to yield.
    for (bool bMore = true; bMore;)
    {
        bMore = Cursor.Next() != NotFound;
        const EDirective Directive = Cursor.PassedDirective();
        if (Directive == EDirective::If)
        {
            ++Depth;
        }
        else if (Directive == EDirective::Else && Depth == Target + 1 && !bWholeRegion)
        {
            return FBranchEnd{Cursor.PassedDirectiveStart(), true};
        }
        else if (Directive == EDirective::EndIf && Depth > 0)
        {
            if (Depth == Target + 1)
            {
                return FBranchEnd{Cursor.PassedDirectiveStart(), false};
            }
            --Depth;
        }
    }
    return FBranchEnd{};
}

// The start of the line that holds Position.
std::size_t LineStartOf(const std::wstring& Text, std::size_t Position)
{
    const std::size_t LineFeed = Position == 0 ? NotFound : Text.rfind(L'\n', Position - 1);
    return LineFeed == NotFound ? 0 : LineFeed + 1;
}

// The place Line, inside Depth of the Regions open at the first code (at From): where definitions appended to the
// text go to stand in the same regions.
FIncludePlace PlaceInRegions(const std::wstring& Text, std::size_t From, std::size_t Line, std::size_t Depth,
                             const std::vector<FLeadingRegion>& Regions)
{
    FIncludePlace Place;
    Place.Line = Line;
    if (Line == NotFound || Depth == 0 || Depth > Regions.size())
    {
        return Place;
    }
    const FBranchEnd End = EndOfOpenBranch(Text, From, Regions.size(), Depth - 1, false);
    if (End.bElse)
    {
        Place.AppendRegion = Regions[Depth - 1].Hash;
    }
    else if (End.Hash != NotFound)
    {
        Place.AppendAt = LineStartOf(Text, End.Hash);
    }
    return Place;
}
} // namespace

FIncludePlace LineAfterLeadingIncludes(const std::wstring& Text)
{
    const std::size_t Size = Text.size();
    // The place so far with the number of regions around it, and the conditional regions open.
    std::size_t Found = NotFound;
    std::size_t FoundDepth = 0;
    std::vector<FLeadingRegion> Regions;
    // The first code of a region passed over, and such a region that held includes (which tells why there may be
    // no place).
    std::size_t CodeAbove = NotFound;
    std::size_t PassedRegion = NotFound;
    // A byte order mark that starts the text is no code.
    std::size_t Index = Size > 0 && Text[0] == ByteOrderMark ? 1 : 0;
    while (true)
    {
        while (Index < Size)
        {
            const wchar_t Character = Text[Index];
            if (IsBlankCharacter(Character))
            {
                ++Index;
                continue;
            }
            const std::size_t AfterComment = CommentEnd(Text, Index);
            if (AfterComment != Index)
            {
                Index = AfterComment;
                continue;
            }
            // Only blanks and comments stand before a "#" here: it begins a directive. Anything else is the first
            // code.
            if (Character != L'#')
            {
                break;
            }
            EDirective Kind = EDirective::None;
            const std::size_t Hash = Index;
            const std::size_t End = DirectiveEnd(Text, Hash, &Kind);
            const std::size_t LineAfter = End < Size ? End + 1 : Size;
            if (Kind == EDirective::If)
            {
                Regions.push_back(FLeadingRegion{Hash, Found, FoundDepth, false});
            }
            else if (Kind == EDirective::Else && !Regions.empty())
            {
                // An include of the branch that ends holds for no code of the next one.
                Found = Regions.back().FoundBefore;
                FoundDepth = Regions.back().FoundBeforeDepth;
            }
            else if (Kind == EDirective::EndIf && !Regions.empty())
            {
                // Below the region, the includes of whichever branch was taken are all in.
                const bool bHeldInclude = Regions.back().bHeldInclude;
                Regions.pop_back();
                if (bHeldInclude)
                {
                    Found = LineAfter;
                    FoundDepth = Regions.size();
                    if (!Regions.empty())
                    {
                        Regions.back().bHeldInclude = true;
                    }
                }
            }
            else if (Kind == EDirective::Other && DirectiveWord(Text, Hash) == L"include")
            {
                Found = LineAfter;
                FoundDepth = Regions.size();
                if (!Regions.empty())
                {
                    Regions.back().bHeldInclude = true;
                }
            }
            Index = End;
            if (Kind != EDirective::Other && DisablesItsBranch(Text, Hash, End))
            {
                // On the directive that ends the disabled branch.
                Index = EndOfDisabledBranch(Text, End);
            }
        }
        if (Index >= Size || Regions.empty())
        {
            break;
        }
        // The first code lies in the open regions. The outermost place that an include precedes, among the regions
        // that hold the rest of the text (those hold every line the merge adds too) and the next one: includes inside
        // that next one would hold only where it is compiled, the code below it everywhere.
        const std::size_t Holding = RegionsHoldingTheRest(Text, Index, Regions.size());
        for (std::size_t Region = 0; Region <= Holding && Region < Regions.size(); ++Region)
        {
            if (Regions[Region].FoundBefore != NotFound)
            {
                FIncludePlace Place =
                    PlaceInRegions(Text, Index, Regions[Region].FoundBefore, Regions[Region].FoundBeforeDepth, Regions);
                Place.CodeAbove = CodeAbove;
                return Place;
            }
        }
        if (Holding == Regions.size())
        {
            FIncludePlace Place = PlaceInRegions(Text, Index, Found, FoundDepth, Regions);
            Place.CodeAbove = Place.Line == NotFound ? NotFound : CodeAbove;
            return Place;
        }
        // No include stands above the region that holds the first code and ends before the rest of the text (an
        // editor-only block above the source's own include): it is passed over, and the includes after it count.
        const FBranchEnd RegionEnd = EndOfOpenBranch(Text, Index, Regions.size(), Holding, true);
        if (RegionEnd.Hash == NotFound)
        {
            // A region whose end is not found holds the rest after all: nothing is passed over.
            FIncludePlace None;
            None.Region = Found == NotFound ? PassedRegion : Regions[Holding].Hash;
            return None;
        }
        if (CodeAbove == NotFound)
        {
            CodeAbove = Index;
        }
        if (Found != NotFound && PassedRegion == NotFound)
        {
            PassedRegion = Regions[Holding].Hash;
        }
        Found = Regions[Holding].FoundBefore;
        FoundDepth = Regions[Holding].FoundBeforeDepth;
        Regions.resize(Holding);
        Index = DirectiveEnd(Text, RegionEnd.Hash, nullptr);
    }
    if (Found == NotFound)
    {
        FIncludePlace None;
        None.Region = PassedRegion;
        return None;
    }
    FIncludePlace Place = PlaceInRegions(Text, Index < Size ? Index : Size, Found, FoundDepth, Regions);
    Place.CodeAbove = CodeAbove;
    return Place;
}

CodeCursor::CodeCursor(const std::wstring& InText, ECodeLanguage InLanguage, std::size_t From)
    : Text(InText), Language(InLanguage), Index(From)
{
    Restart(From);
}

void CodeCursor::Restart(std::size_t From)
{
    Index = From;
    bLineStart = IsLineStart(Text, From);
    RunStart = NotFound;
    Directive = EDirective::None;
}

bool CodeCursor::RunIs(const wchar_t* Word) const
{
    const std::wstring_view Wanted(Word);
    return RunStart != NotFound && RunEnd == Index && Index - RunStart == Wanted.size() &&
           Text.compare(RunStart, Wanted.size(), Wanted) == 0;
}

std::size_t CodeCursor::Next()
{
    Directive = EDirective::None;
    const std::size_t Size = Text.size();
    while (Index < Size)
    {
        const wchar_t Character = Text[Index];
        const std::size_t Before = Index;
        if (Index == 0 && Character == ByteOrderMark)
        {
            // A byte order mark that starts the text is no code, and a directive may follow it.
            ++Index;
            continue;
        }
        if (Character == L'/')
        {
            Index = CommentEnd(Text, Index);
        }
        else if (Character == L'#' && bLineStart)
        {
            DirectiveStart = Index;
            Index = DirectiveEnd(Text, Index, &Directive);
            if (Language == ECodeLanguage::Cpp && Directive == EDirective::If && DisablesItsBranch(Text, Before, Index))
            {
                SkipDisabledBranches();
            }
        }
        else if (Language == ECodeLanguage::CSharp && StartsCSharpStringLiteral(Text, Index))
        {
            FStringLiteral Literal;
            ReadCSharpStringLiteral(Text, Index, Literal, false);
            Index = Literal.End;
        }
        else if (Language == ECodeLanguage::Cpp && Character == L'"')
        {
            const bool bRaw = RunIs(L"R") || RunIs(L"LR") || RunIs(L"uR") || RunIs(L"UR") || RunIs(L"u8R");
            if (!bRaw || !SkipRawString())
            {
                SkipQuoted(L'"');
            }
        }
        else if (Character == L'\'' &&
                 !(Language == ECodeLanguage::Cpp && RunStart != NotFound && RunEnd == Index && bRunIsNumber))
        {
            SkipQuoted(L'\'');
        }
        if (Index != Before)
        {
            // A comment, literal or directive was passed.
            if (Character != L'/' && Character != L'#')
            {
                bLineStart = false;
            }
            RunStart = NotFound;
            continue;
        }

        // A code character.
        if (Character == L'\n')
        {
            bLineStart = true;
        }
        else if (Character != L' ' && Character != L'\t' && Character != L'\r')
        {
            bLineStart = false;
        }
        if (IsCppIdentifierChar(Character) || Character == L'\'')
        {
            // A "'" reaches here only as a digit separator, inside a run.
            if (RunStart == NotFound || RunEnd != Index)
            {
                RunStart = Index;
                bRunIsNumber = Character >= L'0' && Character <= L'9';
            }
            RunEnd = Index + 1;
        }
        else
        {
            RunStart = NotFound;
        }
        return Index++;
    }
    return NotFound;
}

void CodeCursor::SkipDisabledBranches()
{
    // Index is on the line feed that ends a disabled "#if": its branch is no code. What follows an "#else" or a live
    // "#elif" is the first live branch of the region, as after an "#if"; after the "#endif" the region is gone.
    const std::size_t Size = Text.size();
    while (true)
    {
        const std::size_t Hash = EndOfDisabledBranch(Text, Index);
        if (Hash >= Size)
        {
            Index = Size;
            Directive = EDirective::None;
            return;
        }
        EDirective Kind = EDirective::None;
        DirectiveStart = Hash;
        Index = DirectiveEnd(Text, Hash, &Kind);
        if (Kind == EDirective::EndIf)
        {
            Directive = EDirective::None;
            return;
        }
        if (!DisablesItsBranch(Text, Hash, Index))
        {
            Directive = EDirective::If;
            return;
        }
    }
}

void CodeCursor::SkipQuoted(wchar_t Quote)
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
        if (Character == Quote)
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

bool CodeCursor::SkipRawString()
{
    const std::size_t Size = Text.size();
    std::size_t Paren = Index + 1;
    while (Paren < Size && Paren - Index - 1 <= RawDelimiterLimit && Text[Paren] != L'(')
    {
        const wchar_t Character = Text[Paren];
        if (Character == L')' || Character == L'\\' || Character == L'"' || IsBlankCharacter(Character))
        {
            return false;
        }
        ++Paren;
    }
    if (Paren >= Size || Text[Paren] != L'(')
    {
        return false;
    }
    std::wstring Terminator = L")";
    Terminator.append(Text, Index + 1, Paren - Index - 1);
    Terminator.push_back(L'"');
    const std::size_t Closing = Text.find(Terminator, Paren + 1);
    Index = Closing == NotFound ? Size : Closing + Terminator.size();
    return true;
}

bool StartsCSharpStringLiteral(const std::wstring& Text, std::size_t Start)
{
    std::size_t Quote = Start;
    while (Quote < Text.size() && Quote < Start + 2 && (Text[Quote] == L'@' || Text[Quote] == L'$'))
    {
        ++Quote;
    }
    return Quote < Text.size() && Text[Quote] == L'"';
}

void ReadCSharpStringLiteral(const std::wstring& Text, std::size_t Start, FStringLiteral& Out, bool bWithValue)
{
    const std::size_t Size = Text.size();
    Out = FStringLiteral();
    bool bVerbatim = false;
    std::size_t Index = Start;
    while (Index < Size && (Text[Index] == L'@' || Text[Index] == L'$'))
    {
        bVerbatim = bVerbatim || Text[Index] == L'@';
        Out.bInterpolated = Out.bInterpolated || Text[Index] == L'$';
        ++Index;
    }
    // Past the opening quote.
    ++Index;
    while (Index < Size)
    {
        const wchar_t Character = Text[Index];
        if (Character == L'"')
        {
            if (bVerbatim && Index + 1 < Size && Text[Index + 1] == L'"')
            {
                if (bWithValue)
                {
                    Out.Value.push_back(L'"');
                }
                Index += 2;
                continue;
            }
            Out.End = Index + 1;
            Out.bClosed = true;
            return;
        }
        if (!bVerbatim && Character == L'\n')
        {
            // A regular literal ends with its line.
            Out.End = Index;
            return;
        }
        if (!bVerbatim && Character == L'\\')
        {
            std::size_t Length = 2;
            const wchar_t Escaped = EscapedCharacter(Text, Index, Length);
            if (bWithValue)
            {
                Out.Value.push_back(Escaped);
            }
            Index += Length;
            continue;
        }
        if (bWithValue)
        {
            Out.Value.push_back(Character);
        }
        ++Index;
    }
    Out.End = Size;
}

void BranchAwareDepth::OnConditional(EDirective Directive)
{
    switch (Directive)
    {
    case EDirective::If:
        Regions.push_back(FRegion{Depth, 0, false});
        break;
    case EDirective::Else:
        if (!Regions.empty())
        {
            FRegion& Region = Regions.back();
            if (!Region.bPastFirstBranch)
            {
                Region.AfterFirstBranch = Depth;
                Region.bPastFirstBranch = true;
            }
            Depth = Region.AtStart;
        }
        break;
    case EDirective::EndIf:
        if (!Regions.empty())
        {
            if (Regions.back().bPastFirstBranch)
            {
                Depth = Regions.back().AfterFirstBranch;
            }
            Regions.pop_back();
        }
        break;
    default:
        break;
    }
}

std::size_t FindInCode(const std::wstring& Text, const std::wstring& Wanted, ECodeLanguage Language, std::size_t From,
                       bool bIgnoreCase)
{
    CodeCursor Cursor(Text, Language, From);
    for (std::size_t Position = Cursor.Next(); Position != NotFound; Position = Cursor.Next())
    {
        if (MatchesAt(Text, Position, Wanted, bIgnoreCase))
        {
            return Position;
        }
    }
    return NotFound;
}

std::size_t FindMatchingInCode(const std::wstring& Text, std::size_t Start, wchar_t Open, wchar_t Close,
                               ECodeLanguage Language, std::size_t Limit)
{
    CodeCursor Cursor(Text, Language, Start);
    BranchAwareDepth Brackets;
    bool bOpened = false;
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < Limit; Position = Cursor.Next())
    {
        Brackets.OnDirective(Cursor.PassedDirective());
        if (Text[Position] == Open)
        {
            ++Brackets.Depth;
            bOpened = true;
        }
        else if (Text[Position] == Close)
        {
            --Brackets.Depth;
        }
        if (bOpened && Brackets.Depth == 0)
        {
            return Position;
        }
    }
    return NotFound;
}
} // namespace Quorify
