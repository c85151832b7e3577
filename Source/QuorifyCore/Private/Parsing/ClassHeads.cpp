// Reading a class's head as every build compiles it, for the places where new bases go.

#include "Parsing/ClassHeads.h"

#include "Foundation/CppNames.h"
#include "Parsing/CodeScan.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace Quorify
{
namespace
{
// The most builds' heads read: each conditional region of a head multiplies them by its branches.
constexpr std::size_t MostHeads = 16;

// A code character of the head, with the branch it stands in: the index of its region among the head's regions and of
// the branch within the region. Region is npos for code every build compiles.
struct FHeadCode
{
    std::size_t Position = 0;
    std::size_t Region = NotFound;
    std::size_t Branch = 0;
};

// A conditional region that begins and ends inside the head.
struct FHeadRegion
{
    // The "#" of its "#if".
    std::size_t If = NotFound;
    std::size_t Branches = 1;
    // It ends with an "#else" branch: some branch is always taken. Without one, a build may take none.
    bool bHasElse = false;
};

// The head as one build compiles it: a branch of each region (Branches of a region without "#else": none taken).
struct FBuildHead
{
    std::vector<std::size_t> Choice;
    // The head's code this build compiles, every other character a blank, from the head's start to the body's "{".
    std::wstring Text;
    FTypeDefinition Definition;
    // The place of the head's end in the file, and its base words with where each first stands in the file.
    std::size_t End = NotFound;
    std::map<std::wstring, std::size_t> Words;
};

// The directive whose "#" is at Hash is "#else" (not "#elif").
bool IsElse(const std::wstring& Text, std::size_t Hash)
{
    std::size_t Word = Hash + 1;
    while (Word < Text.size() && (Text[Word] == L' ' || Text[Word] == L'\t'))
    {
        ++Word;
    }
    return Text.compare(Word, 4, L"else") == 0 && (Word + 4 >= Text.size() || !IsCppIdentifierChar(Text[Word + 4]));
}

FClassHeads Unreadable(std::size_t At)
{
    FClassHeads Heads;
    Heads.Unreadable = At;
    return Heads;
}

// Reads the head of one build from its text (Start: where the text begins in the file); false when no head of the
// class ends at the text's last character, the "{".
bool ReadBuildHead(FBuildHead& Build, const std::wstring& Name, std::size_t Start)
{
    const std::size_t Open = Build.Text.size() - 1;
    if (!FindTypeDefinition(Build.Text, Name, ETypeKeyword::ClassOrStruct, Build.Definition) ||
        Build.Definition.BodyOpen != Open)
    {
        return false;
    }
    std::size_t Last = Open;
    while (Last > 0 && Build.Text[Last - 1] == L' ')
    {
        --Last;
    }
    Build.End = Start + Last;
    const std::size_t Colon = Build.Definition.BaseColon;
    for (std::size_t At = Colon == NotFound ? Open : Colon + 1; At < Open; ++At)
    {
        if (IsCppIdentifierChar(Build.Text[At]) && !IsCppIdentifierChar(Build.Text[At - 1]))
        {
            std::size_t WordEnd = At;
            while (WordEnd < Open && IsCppIdentifierChar(Build.Text[WordEnd]))
            {
                ++WordEnd;
            }
            Build.Words.emplace(Build.Text.substr(At, WordEnd - At), Start + At);
            At = WordEnd;
        }
    }
    return true;
}

// The place End with what the heads of Builds hold there.
FBasePlace PlaceFor(std::size_t End, const std::vector<const FBuildHead*>& Builds)
{
    FBasePlace Place;
    Place.End = End;
    Place.bHasBases = Builds.front()->Definition.BaseColon != NotFound;
    for (const FBuildHead* Build : Builds)
    {
        for (const std::pair<const std::wstring, std::size_t>& Word : Build->Words)
        {
            const bool bEverywhere = std::all_of(Builds.begin(), Builds.end(), [&](const FBuildHead* Other) {
                return Other->Words.contains(Word.first);
            });
            if (bEverywhere)
            {
                Place.BaseWords.insert(Word.first);
            }
            else if (auto [Named, bNew] = Place.PartlyNamed.insert(Word); !bNew)
            {
                Named->second = std::min(Named->second, Word.second);
            }
        }
    }
    return Place;
}
} // namespace

FClassHeads ReadClassHeads(const std::wstring& Text, const FTypeDefinition& Definition,
                           const ConditionalBranches& Branches)
{
    const std::size_t Open = Definition.BodyOpen;
    if (Definition.Keyword == NotFound || Definition.Name == NotFound || Open == NotFound || Open >= Text.size())
    {
        return Unreadable(Definition.Keyword);
    }
    std::size_t NameEnd = Definition.Name;
    while (NameEnd < Text.size() && IsCppIdentifierChar(Text[NameEnd]))
    {
        ++NameEnd;
    }
    const std::wstring Name = Text.substr(Definition.Name, NameEnd - Definition.Name);

    // The head begins at its keyword, or, when the keyword stands in a branch that the "{" does not, at the "#if" of
    // the outermost such region: the other branches hold the other builds' heads.
    std::size_t Start = Definition.Keyword;
    for (std::size_t Probe = Start; !Branches.HoldsAt(Probe, Open);)
    {
        Start = Branches.RegionDirectiveAt(Probe);
        if (Start == 0 || Start == NotFound)
        {
            break;
        }
        Probe = Start - 1;
    }

    // The head's code, each character with its branch; regions begin and end inside the head, none inside another.
    std::vector<FHeadRegion> Regions;
    std::vector<FHeadCode> Code;
    std::size_t Region = NotFound;
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, Start);
    for (std::size_t At = Cursor.Next(); At != NotFound && At < Open; At = Cursor.Next())
    {
        const std::size_t Hash = Cursor.PassedDirectiveStart();
        EDirective Directive = Cursor.PassedDirective();
        if (Directive == EDirective::Else && Hash == Start)
        {
            // The head begins at the first live branch after those "#if 0" disables: the region begins there.
            Directive = EDirective::If;
        }
        switch (Directive)
        {
        case EDirective::If:
            if (Region != NotFound)
            {
                return Unreadable(Hash);
            }
            // After branches "#if 0" disables, a live "#else" is the region's only branch, always taken.
            Regions.push_back(FHeadRegion{Hash, 1, IsElse(Text, Hash)});
            Region = Regions.size() - 1;
            break;
        case EDirective::Else:
            if (Region == NotFound)
            {
                return Unreadable(Hash);
            }
            ++Regions[Region].Branches;
            Regions[Region].bHasElse = Regions[Region].bHasElse || IsElse(Text, Hash);
            break;
        case EDirective::EndIf:
            if (Region == NotFound)
            {
                return Unreadable(Hash);
            }
            Region = NotFound;
            break;
        default:
            break;
        }
        if (!IsBlankCharacter(Text[At]))
        {
            Code.push_back(FHeadCode{At, Region, Region == NotFound ? 0 : Regions[Region].Branches - 1});
        }
    }
    if (Region != NotFound)
    {
        // The "{" stands in a branch the head begins.
        return Unreadable(Regions[Region].If);
    }
    const std::size_t Where = Regions.empty() ? Definition.Keyword : Regions.front().If;

    // Every build's head: one branch of each region (or none, for a region without "#else").
    std::size_t Count = 1;
    for (const FHeadRegion& Each : Regions)
    {
        Count *= Each.Branches + (Each.bHasElse ? 0 : 1);
        if (Count > MostHeads)
        {
            return Unreadable(Each.If);
        }
    }
    std::vector<FBuildHead> Builds(Count);
    for (std::size_t Index = 0; Index < Count; ++Index)
    {
        FBuildHead& Build = Builds[Index];
        std::size_t Rest = Index;
        for (const FHeadRegion& Each : Regions)
        {
            const std::size_t Choices = Each.Branches + (Each.bHasElse ? 0 : 1);
            Build.Choice.push_back(Rest % Choices);
            Rest /= Choices;
        }
        Build.Text.assign(Open - Start + 1, L' ');
        Build.Text.back() = L'{';
        for (const FHeadCode& Each : Code)
        {
            if (Each.Region == NotFound || Build.Choice[Each.Region] == Each.Branch)
            {
                Build.Text[Each.Position - Start] = Text[Each.Position];
            }
        }
        if (!ReadBuildHead(Build, Name, Start))
        {
            return Unreadable(Where);
        }
    }

    // Whether Build compiles the code character at Position.
    const auto Compiles = [&](const FBuildHead& Build, std::size_t Position) {
        const auto Found = std::lower_bound(Code.begin(), Code.end(), Position,
                                            [](const FHeadCode& Each, std::size_t At) { return Each.Position < At; });
        return Found != Code.end() && Found->Position == Position &&
               (Found->Region == NotFound || Build.Choice[Found->Region] == Found->Branch);
    };
    std::vector<std::size_t> Ends;
    for (const FBuildHead& Build : Builds)
    {
        Ends.push_back(Build.End);
    }
    std::sort(Ends.begin(), Ends.end());
    Ends.erase(std::unique(Ends.begin(), Ends.end()), Ends.end());

    // Each build's head ends where no other build's does: a place at each end.
    const bool bEndsApart = std::all_of(Builds.begin(), Builds.end(), [&](const FBuildHead& Build) {
        return std::none_of(Ends.begin(), Ends.end(),
                            [&](std::size_t End) { return End != Build.End && Compiles(Build, End - 1); });
    });
    FClassHeads Heads;
    if (bEndsApart)
    {
        for (const std::size_t End : Ends)
        {
            std::vector<const FBuildHead*> Sharing;
            for (const FBuildHead& Build : Builds)
            {
                if (Build.End == End)
                {
                    Sharing.push_back(&Build);
                }
            }
            const bool bAgree = std::all_of(Sharing.begin(), Sharing.end(), [&](const FBuildHead* Build) {
                return (Build->Definition.BaseColon != NotFound) == (Sharing.front()->Definition.BaseColon != NotFound);
            });
            if (!bAgree)
            {
                return Unreadable(Where);
            }
            Heads.Places.push_back(PlaceFor(End, Sharing));
        }
        return Heads;
    }

    // One build's head ends in code every build compiles, and the others go on from there with more bases: one
    // place there, inside every build's base list.
    const auto Shared = std::find_if(Ends.begin(), Ends.end(), [&](std::size_t End) {
        return std::all_of(Builds.begin(), Builds.end(),
                           [&](const FBuildHead& Build) { return Compiles(Build, End - 1); });
    });
    if (Shared == Ends.end())
    {
        return Unreadable(Where);
    }
    std::vector<const FBuildHead*> All;
    for (const FBuildHead& Build : Builds)
    {
        const std::size_t At = *Shared - Start;
        const std::size_t Colon = Build.Definition.BaseColon;
        const std::size_t Next = Build.Text.find_first_not_of(L' ', At);
        if (Colon == NotFound || Colon >= At || (Build.End != *Shared && Build.Text[Next] != L','))
        {
            return Unreadable(Where);
        }
        All.push_back(&Build);
    }
    Heads.Places.push_back(PlaceFor(*Shared, All));
    return Heads;
}
} // namespace Quorify
