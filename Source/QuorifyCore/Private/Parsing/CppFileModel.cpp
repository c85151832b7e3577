// One C++ file of a merge read once: its types, the definitions of its classes' members, and where code goes in it.

#include "Parsing/CppFileModel.h"

#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"
#include "Parsing/CPPParser.h"

#include <algorithm>
#include <string_view>

namespace Quorify
{
namespace
{
constexpr std::size_t NotFound = std::wstring::npos;
constexpr std::wstring_view GeneratedInclude = L".generated.h\"";
constexpr std::wstring_view ReplicationFunction = L"GetLifetimeReplicatedProps";
constexpr std::wstring_view DynamicDelegateMacro = L"DECLARE_DYNAMIC_MULTICAST_DELEGATE";

bool ContainsIgnoringCase(const std::wstring& Text, std::wstring_view Wanted)
{
    const auto Found = std::search(Text.begin(), Text.end(), Wanted.begin(), Wanted.end(),
                                   [](wchar_t Left, wchar_t Right) { return FoldCase(Left) == FoldCase(Right); });
    return Found != Text.end();
}
} // namespace

bool NamesClassIn(const std::vector<std::wstring>& DefinitionNamespaces,
                  const std::vector<std::wstring>& ClassNamespaces)
{
    return DefinitionNamespaces.size() <= ClassNamespaces.size() &&
           std::equal(DefinitionNamespaces.begin(), DefinitionNamespaces.end(), ClassNamespaces.begin());
}

CodeLineIndex::CodeLineIndex(const std::wstring& InText, std::size_t BodyOpen, std::size_t BodyClose)
    : Text(&InText), End(std::min(BodyClose, InText.size()))
{
    if (BodyOpen == NotFound || BodyOpen >= End)
    {
        return;
    }
    // The first code character of each line; a line feed ends the line it stands on.
    bool bLineHasCode = false;
    CodeCursor Cursor(InText, ECodeLanguage::Cpp, BodyOpen + 1);
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < End; Position = Cursor.Next())
    {
        const wchar_t Character = InText[Position];
        if (Character == L'\n')
        {
            bLineHasCode = false;
            continue;
        }
        if (bLineHasCode || IsBlankCharacter(Character))
        {
            continue;
        }
        bLineHasCode = true;
        std::size_t LineEnd = InText.find(L'\n', Position);
        LineEnd = std::min(LineEnd == NotFound ? InText.size() : LineEnd, End);
        while (LineEnd > Position && IsBlankCharacter(InText[LineEnd - 1]))
        {
            --LineEnd;
        }
        Lines.emplace_back(InText.substr(Position, LineEnd - Position), Position);
    }
    std::sort(Lines.begin(), Lines.end());
}

bool CodeLineIndex::Contains(const std::wstring& Block) const
{
    const std::size_t First = Block.find_first_not_of(L" \t\r\n");
    if (Text == nullptr || First == NotFound)
    {
        return false;
    }
    const std::size_t Last = Block.find_last_not_of(L" \t\r\n");
    const std::wstring_view Wanted = std::wstring_view(Block).substr(First, Last + 1 - First);
    std::wstring_view FirstLine = Wanted.substr(0, Wanted.find(L'\n'));
    while (!FirstLine.empty() && IsBlankCharacter(FirstLine.back()))
    {
        FirstLine.remove_suffix(1);
    }
    // Lines that begin with the block's first line, each compared with the whole block.
    for (auto Line = std::lower_bound(Lines.begin(), Lines.end(), std::pair<std::wstring, std::size_t>(FirstLine, 0));
         Line != Lines.end() && std::wstring_view(Line->first).starts_with(FirstLine); ++Line)
    {
        std::size_t At = Line->second;
        std::size_t Index = 0;
        while (Index < Wanted.size() && At < End)
        {
            if ((*Text)[At] == L'\r' && Wanted[Index] != L'\r' && At + 1 < End && (*Text)[At + 1] == L'\n')
            {
                ++At;
                continue;
            }
            if ((*Text)[At] != Wanted[Index])
            {
                break;
            }
            ++At;
            ++Index;
        }
        if (Index == Wanted.size())
        {
            return true;
        }
    }
    return false;
}

std::vector<FClassSubobject> SubobjectsOfClass(const std::vector<const CppFileModel*>& Files, const std::wstring& Class,
                                               const std::vector<std::wstring>& Namespaces)
{
    std::vector<FClassSubobject> Found;
    for (std::size_t File = 0; File < Files.size(); ++File)
    {
        if (Files[File] == nullptr)
        {
            continue;
        }
        if (const FCppClassBody* Body = Files[File]->ClassBodyOf(Class))
        {
            for (const FSubobjectCreation& Creation : Body->Subobjects)
            {
                Found.push_back(FClassSubobject{Creation, File, std::wstring()});
            }
        }
        for (const FMemberDefinition* Definition : Files[File]->DefinitionsOf(Class, Namespaces))
        {
            for (const FSubobjectCreation& Creation : Files[File]->SubobjectsOf(*Definition))
            {
                Found.push_back(FClassSubobject{Creation, File, Definition->Name});
            }
        }
    }
    return Found;
}

CppFileModel::CppFileModel(const std::wstring& InText, const FCppFileQuestions& Questions) : TextOf(&InText)
{
    const std::wstring& Data = InText;
    bHeader = ContainsIgnoringCase(Data, GeneratedInclude);
    LineStarts.push_back(0);
    for (std::size_t Index = Data.find(L'\n'); Index != NotFound; Index = Data.find(L'\n', Index + 1))
    {
        if (LineStarts.size() == 1 && Index > 0 && Data[Index - 1] == L'\r')
        {
            LineEndText = L"\r\n";
        }
        LineStarts.push_back(Index + 1);
    }

    Types = FindTypeDefinitionsOf(Data, Questions.Types);
    for (const auto& [Name, Found] : Types)
    {
        if (Found.Classes.size() == 1 && Found.Classes[0].BodyClose != NotFound)
        {
            ReadClassBody(Name, Found.Classes[0]);
        }
    }
    Definitions = FindMemberDefinitions(Data, Questions.Scopes);
    for (std::size_t Index = 0; Index < Definitions.size(); ++Index)
    {
        DefinitionsByClass[Definitions[Index].Scope].push_back(Index);
        DefinitionsByName[Definitions[Index].Scope + L"::" + Definitions[Index].Name].push_back(Index);
    }
    ReadDelegateTypes();
    for (auto& [Name, Body] : Bodies)
    {
        for (const auto& [Delegate, At] : DelegateDeclarations)
        {
            if (At > Body.Definition.BodyOpen && At < Body.Definition.BodyClose)
            {
                Body.DelegateTypes.insert(Delegate);
            }
        }
    }

    HeaderPlace = Quorify::HeaderIncludePlace(Data);
    SourcePlace = LineAfterLeadingIncludes(Data);
    AfterGeneratedInclude = Quorify::LineAfterGeneratedInclude(Data);
    AfterLastGeneratedInclude = Quorify::LineAfterLastGeneratedInclude(Data);
    const ConditionalBranches Branches(Data);
    HeaderIncludes = Branches.IncludesHoldingAt(HeaderPlace == NotFound ? Data.size() : HeaderPlace);
    SourceIncludes = Branches.IncludesHoldingAt(SourcePlace.Line == NotFound ? Data.size() : SourcePlace.Line);
    ReadForwardDeclarations(Questions.ForwardDeclarations, Branches);
}

const FTypeDefinitions* CppFileModel::TypeDefinitionsOf(const std::wstring& Name) const
{
    const auto Found = Types.find(Name);
    return Found == Types.end() ? nullptr : &Found->second;
}

const FCppClassBody* CppFileModel::ClassBodyOf(const std::wstring& Name) const
{
    const auto Found = Bodies.find(Name);
    return Found == Bodies.end() ? nullptr : &Found->second;
}

std::vector<FSubobjectCreation> CppFileModel::SubobjectsOf(const FMemberDefinition& Definition) const
{
    return SubobjectsCreatedIn(Text(), Definition.Site.BodyOpen, Definition.Site.BodyClose);
}

std::vector<const FMemberDefinition*> CppFileModel::DefinitionsOf(const std::wstring& Class,
                                                                 const std::vector<std::wstring>& Namespaces) const
{
    std::vector<const FMemberDefinition*> Found;
    const auto Of = DefinitionsByClass.find(Class);
    for (const std::size_t Index : Of == DefinitionsByClass.end() ? std::vector<std::size_t>() : Of->second)
    {
        if (NamesClassIn(Definitions[Index].Namespaces, Namespaces))
        {
            Found.push_back(&Definitions[Index]);
        }
    }
    return Found;
}

const FMemberDefinition* CppFileModel::DefinitionOf(const std::wstring& Class, const std::wstring& Member,
                                                    const std::vector<std::wstring>& Namespaces) const
{
    const auto Of = DefinitionsByName.find(Class + L"::" + Member);
    if (Of == DefinitionsByName.end())
    {
        return nullptr;
    }
    for (const std::size_t Index : Of->second)
    {
        if (NamesClassIn(Definitions[Index].Namespaces, Namespaces))
        {
            return &Definitions[Index];
        }
    }
    return nullptr;
}

int32_t CppFileModel::LineAt(std::size_t Position) const
{
    const std::size_t At = std::min(Position, Text().size());
    return static_cast<int32_t>(std::upper_bound(LineStarts.begin(), LineStarts.end(), At) - LineStarts.begin());
}

void CppFileModel::ReadClassBody(const std::wstring& Name, const FTypeDefinition& Definition)
{
    const std::wstring& Data = Text();
    FCppClassBody& Body = Bodies[Name];
    Body.Definition = Definition;
    Body.bStruct = Data.compare(Definition.Keyword, 6, L"struct") == 0;

    // The head: its last code character, and the words of its base clause.
    std::size_t Last = Definition.Name;
    CodeCursor Head(Data, ECodeLanguage::Cpp, Definition.Name);
    for (std::size_t Position = Head.Next(); Position != NotFound && Position < Definition.BodyOpen;
         Position = Head.Next())
    {
        if (IsBlankCharacter(Data[Position]))
        {
            continue;
        }
        Last = Position;
        const bool bWordStart = IsCppIdentifierChar(Data[Position]) && !IsCppIdentifierChar(Data[Position - 1]);
        if (Definition.BaseColon != NotFound && Position > Definition.BaseColon && bWordStart)
        {
            std::size_t End = Position;
            while (End < Definition.BodyOpen && IsCppIdentifierChar(Data[End]))
            {
                ++End;
            }
            Body.BaseWords.insert(Data.substr(Position, End - Position));
        }
    }
    Body.HeadEnd = Last + 1;

    Body.Members = MemberNameIndex(Data, Definition.BodyOpen, Definition.BodyClose);
    CodeCursor Inside(Data, ECodeLanguage::Cpp, Definition.BodyOpen);
    for (std::size_t Position = Inside.Next(); Position != NotFound && Position < Definition.BodyClose;
         Position = Inside.Next())
    {
        if (Data.compare(Position, ReplicationFunction.size(), ReplicationFunction) == 0)
        {
            Body.bNamesReplication = true;
            break;
        }
    }
    if (!FindConstructorInClassBody(Data, Definition.BodyOpen, Definition.BodyClose, Name, Body.Constructor,
                                    Body.bStruct))
    {
        Body.Constructor = FConstructorSite();
    }
    FindFunctionDefinitionInClassBody(Data, Definition.BodyOpen, Definition.BodyClose,
                                      std::wstring(ReplicationFunction), Body.Replication);
    Body.Subobjects = SubobjectsCreatedIn(Data, Definition.BodyOpen, Definition.BodyClose);
}

void CppFileModel::ReadDelegateTypes()
{
    // The name each "DECLARE_DYNAMIC_MULTICAST_DELEGATE..." macro of the code declares: its first argument.
    const std::wstring& Data = Text();
    const std::size_t To = Data.size();
    CodeCursor Cursor(Data, ECodeLanguage::Cpp);
    for (std::size_t Position = Cursor.Next(); Position != NotFound; Position = Cursor.Next())
    {
        if (Data.compare(Position, DynamicDelegateMacro.size(), DynamicDelegateMacro) != 0 ||
            (Position > 0 && IsCppIdentifierChar(Data[Position - 1])))
        {
            continue;
        }
        std::size_t Open = Position + DynamicDelegateMacro.size();
        while (Open < To && IsCppIdentifierChar(Data[Open]))
        {
            ++Open;
        }
        Open = SkipTrivia(Data, Open, To);
        const std::size_t Start = Open < To && Data[Open] == L'(' ? SkipTrivia(Data, Open + 1, To) : To;
        std::size_t End = Start;
        while (End < To && IsCppIdentifierChar(Data[End]))
        {
            ++End;
        }
        const std::size_t Next = End < To ? SkipTrivia(Data, End, To) : To;
        if (End > Start && Next < To && (Data[Next] == L',' || Data[Next] == L')'))
        {
            DelegateDeclarations.emplace_back(Data.substr(Start, End - Start), Position);
            DelegateTypes.insert(Data.substr(Start, End - Start));
        }
    }
}

void CppFileModel::ReadForwardDeclarations(const std::set<std::wstring>& Wanted, const ConditionalBranches& Branches)
{
    const std::wstring& Data = Text();
    if (Wanted.empty() || Data.empty() || AfterGeneratedInclude == NotFound)
    {
        return;
    }
    // A declaration begins where no word of another ("friend") stands right before it; a directive ends what stood
    // before it.
    wchar_t Last = L';';
    CodeCursor Cursor(Data, ECodeLanguage::Cpp);
    for (std::size_t Position = Cursor.Next(); Position != NotFound; Position = Cursor.Next())
    {
        if (Cursor.PassedDirective() != EDirective::None)
        {
            Last = L';';
        }
        if (!IsCppIdentifierChar(Last))
        {
            for (const std::wstring& Declaration : Wanted)
            {
                if (!Declaration.empty() && Data.compare(Position, Declaration.size(), Declaration) == 0 &&
                    Branches.HoldsAt(Position, AfterGeneratedInclude))
                {
                    ForwardDeclarations.insert(Declaration);
                }
            }
        }
        if (!IsBlankCharacter(Data[Position]))
        {
            Last = Data[Position];
        }
    }
}
} // namespace Quorify
