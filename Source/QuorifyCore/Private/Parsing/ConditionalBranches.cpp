// The branches of C++ and C# conditional regions, and what of a text holds at a place in it.

#include "Parsing/ConditionalBranches.h"

#include "Foundation/CppNames.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace Quorify
{
namespace
{
// The path of the "#include" line whose "#" is at Hash, as written between its quotes or angle brackets; empty for
// another directive or an include of another form (a macro).
std::wstring IncludedPath(const std::wstring& Text, std::size_t Hash, std::size_t LineEnd)
{
    const auto SkipBlanks = [&](std::size_t Index) {
        while (Index < LineEnd && (Text[Index] == L' ' || Text[Index] == L'\t'))
        {
            ++Index;
        }
        return Index;
    };
    const std::size_t Word = SkipBlanks(Hash + 1);
    std::size_t WordEnd = Word;
    while (WordEnd < LineEnd && IsCppIdentifierChar(Text[WordEnd]))
    {
        ++WordEnd;
    }
    if (std::wstring_view(Text).substr(Word, WordEnd - Word) != L"include")
    {
        return {};
    }
    const std::size_t Open = SkipBlanks(WordEnd);
    if (Open >= LineEnd || (Text[Open] != L'"' && Text[Open] != L'<'))
    {
        return {};
    }
    const wchar_t Close = Text[Open] == L'"' ? L'"' : L'>';
    const std::size_t End = Text.find(Close, Open + 1);
    if (End == NotFound || End >= LineEnd)
    {
        return {};
    }
    return Text.substr(Open + 1, End - Open - 1);
}
} // namespace

ConditionalBranches::ConditionalBranches(const std::wstring& Text, ECodeLanguage Language)
{
    std::vector<std::size_t> Open;
    CodeCursor Cursor(Text, Language);
    std::size_t ReadHash = NotFound;
    for (std::size_t Position = Cursor.Next();; Position = Cursor.Next())
    {
        // Each directive is passed right before the line feed that ends it, or at the end of the text.
        const EDirective Kind = Cursor.PassedDirective();
        if (Kind != EDirective::None && Cursor.PassedDirectiveStart() != ReadHash)
        {
            ReadHash = Cursor.PassedDirectiveStart();
            OnDirective(Text, ReadHash, Position == NotFound ? Text.size() : Position, Kind, Open);
        }
        if (Position == NotFound)
        {
            break;
        }
    }
}

void ConditionalBranches::OnDirective(const std::wstring& Text, std::size_t Hash, std::size_t LineEnd, EDirective Kind,
                                      std::vector<std::size_t>& Open)
{
    const std::size_t Innermost = Open.empty() ? NotFound : Open.back();
    switch (Kind)
    {
    case EDirective::If:
        Branches.push_back(FBranch{LineEnd, NotFound, Innermost, Hash, Hash});
        Open.push_back(Branches.size() - 1);
        break;
    case EDirective::Else:
        if (Innermost == NotFound)
        {
            return;
        }
        Branches[Innermost].End = Hash;
        Branches.push_back(
            FBranch{LineEnd, NotFound, Branches[Innermost].Parent, Hash, Branches[Innermost].RegionDirective});
        Open.back() = Branches.size() - 1;
        break;
    case EDirective::EndIf:
        if (Innermost == NotFound)
        {
            return;
        }
        Branches[Innermost].End = Hash;
        Open.pop_back();
        break;
    default:
        if (std::wstring Path = IncludedPath(Text, Hash, LineEnd); !Path.empty())
        {
            Includes.push_back(FInclude{Hash, Innermost, std::move(Path)});
        }
        return;
    }
    // From this directive on, up to the next that opens or ends a branch, code lies in the innermost one open now.
    Segments.push_back(FSegment{Hash, Open.empty() ? NotFound : Open.back()});
}

std::size_t ConditionalBranches::BranchAt(std::size_t Position) const
{
    const auto After = std::upper_bound(Segments.begin(), Segments.end(), Position,
                                        [](std::size_t At, const FSegment& Segment) { return At < Segment.Start; });
    return After == Segments.begin() ? NotFound : std::prev(After)->Branch;
}

std::size_t ConditionalBranches::BranchDirectiveAt(std::size_t Position) const
{
    const std::size_t Branch = BranchAt(Position);
    return Branch == NotFound ? NotFound : Branches[Branch].Directive;
}

std::size_t ConditionalBranches::RegionDirectiveAt(std::size_t Position) const
{
    const std::size_t Branch = BranchAt(Position);
    return Branch == NotFound ? NotFound : Branches[Branch].RegionDirective;
}

bool ConditionalBranches::Holds(std::size_t Branch, std::size_t Place) const
{
    // A branch inside another lies within it: the innermost one that holds Place says it for all around it.
    return Branch == NotFound || (Branches[Branch].Start <= Place && Place < Branches[Branch].End);
}

bool ConditionalBranches::HoldsAt(std::size_t Position, std::size_t Place) const
{
    return Holds(BranchAt(Position), Place);
}

std::set<std::wstring> ConditionalBranches::IncludesHoldingAt(std::size_t Place) const
{
    std::set<std::wstring> Paths;
    for (const FInclude& Include : Includes)
    {
        if (Include.Hash < Place && Holds(Include.Branch, Place))
        {
            Paths.insert(Include.Path);
        }
    }
    return Paths;
}
} // namespace Quorify
