// One C++ file of a merge read once: its types, the definitions of its classes' members, and where code goes in it.

#include "Parsing/CppFileModel.h"

#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace Quorify
{
namespace
{
// Both names are matched as prefixes of code. The replication name sets a class body's flag and is
// the function looked for in it. The delegate macro also matches its suffixed forms, because
// ReadDelegateTypes skips any identifier characters after it.
constexpr std::wstring_view ReplicationFunctionName = L"GetLifetimeReplicatedProps";
constexpr std::wstring_view DynamicDelegateMacro = L"DECLARE_DYNAMIC_MULTICAST_DELEGATE";

// Compares characters through FoldCase, so both sides are folded. It scans the whole text,
// comments included.
bool ContainsIgnoringCase(const std::wstring& Text, std::wstring_view Wanted)
{
    const auto Found = std::search(Text.begin(), Text.end(), Wanted.begin(), Wanted.end(),
                                   [](wchar_t Left, wchar_t Right) { return FoldCase(Left) == FoldCase(Right); });
    return Found != Text.end();
}
} // namespace

// True when the definition's namespaces are a leading part of the class's, in order. Example:
// {"Game"} against {"Game","Doors"} is true, {"Doors"} against the same is false, and an empty
// list always passes.
bool NamesClassIn(const std::vector<std::wstring>& DefinitionNamespaces,
                  const std::vector<std::wstring>& ClassNamespaces)
{
    return DefinitionNamespaces.size() <= ClassNamespaces.size() &&
           std::equal(DefinitionNamespaces.begin(), DefinitionNamespaces.end(), ClassNamespaces.begin());
}

// End clamps BodyClose to the text, so an npos close indexes up to the end of the text.
CodeLineIndex::CodeLineIndex(const std::wstring& InText, std::size_t BodyOpen, std::size_t BodyClose)
    : Text(&InText), End(std::min(BodyClose, InText.size()))
{
    // An index left empty here answers false to every Contains.
    if (BodyOpen == NotFound || BodyOpen >= End)
    {
        return;
    }
    // The first code character of each line; a line feed ends the line it stands on.
    bool bLineHasCode = false;
    // Starts one past BodyOpen, so the body's own "{" is not indexed.
    CodeCursor Cursor(InText, ECodeLanguage::Cpp, BodyOpen + 1);
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < End; Position = Cursor.Next())
    {
        const wchar_t Character = InText[Position];
        if (Character == L'\n')
        {
            bLineHasCode = false;
            continue;
        }
        // Only the first non-blank code character of a line starts an entry; the rest of that line
        // is passed over until its line feed.
        if (bLineHasCode || IsBlankCharacter(Character))
        {
            continue;
        }
        bLineHasCode = true;
        // The entry's text runs from that character to the line feed or End, whichever comes
        // first, with trailing blanks cut.
        std::size_t LineEnd = InText.find(L'\n', Position);
        LineEnd = std::min(LineEnd == NotFound ? InText.size() : LineEnd, End);
        while (LineEnd > Position && IsBlankCharacter(InText[LineEnd - 1]))
        {
            --LineEnd;
        }
        Lines.emplace_back(InText.substr(Position, LineEnd - Position), Position);
    }
    // Sorted by text, then position, so Contains can find every line beginning with a given text
    // by binary search.
    std::sort(Lines.begin(), Lines.end());
}

// Looks for the block, trimmed of surrounding blanks and line breaks, as code lines starting at a
// line's first code character. It is false for a blank block or an index with no text.
bool CodeLineIndex::Contains(const std::wstring& Block) const
{
    const std::size_t First = Block.find_first_not_of(L" \t\r\n");
    if (Text == nullptr || First == NotFound)
    {
        return false;
    }
    const std::size_t Last = Block.find_last_not_of(L" \t\r\n");
    const std::wstring_view Wanted = std::wstring_view(Block).substr(First, Last + 1 - First);
    // The block's first line without trailing blanks is the search key. lower_bound with position
    // 0 finds the first entry not below it, and the loop stops at the first entry that no longer
    // starts with it.
    std::wstring_view FirstLine = Wanted.substr(0, Wanted.find(L'\n'));
    while (!FirstLine.empty() && IsBlankCharacter(FirstLine.back()))
    {
        FirstLine.remove_suffix(1);
    }
    // Lines that begin with the block's first line, each compared with the whole block.
    for (auto Line = std::lower_bound(Lines.begin(), Lines.end(), std::pair<std::wstring, std::size_t>(FirstLine, 0));
         Line != Lines.end() && std::wstring_view(Line->first).starts_with(FirstLine); ++Line)
    {
        // Compares the whole block from the line's position onward, across line breaks, and never
        // past End.
        std::size_t At = Line->second;
        std::size_t Index = 0;
        while (Index < Wanted.size() && At < End)
        {
            // A "\r\n" in the text matches a bare "\n" in the block. Example: text "a;\r\nb;" and
            // block "a;\nb;": at '\r' the block holds '\n', so the '\r' is skipped and the '\n'
            // characters match.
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

// When a name has several definitions, keeps only those in the namespaces of the first reflected
// one. Fewer than two definitions, or none reflected, leaves the list as it is.
void KeepTheReflectedNamespace(const std::wstring& Text, std::vector<FTypeDefinition>& Classes)
{
    if (Classes.size() < 2)
    {
        return;
    }
    // A definition is reflected when the engine's reflection macro opens its declaration: "UCLASS(...)" between the
    // statement or block before it and its keyword.
    const auto IsReflected = [&](const FTypeDefinition& Definition) {
        // Head is the text between the last ';', '{' or '}' before the keyword and the keyword
        // itself. Example: in "};\nUCLASS()\nclass ADoor", Head is "\nUCLASS()\n". It is a plain
        // text search, and a keyword at 0 gives an empty Head.
        const std::size_t Before = Text.find_last_of(L";{}", Definition.Keyword == 0 ? 0 : Definition.Keyword - 1);
        const std::size_t From = Before == NotFound || Definition.Keyword == 0 ? 0 : Before + 1;
        const std::wstring_view Head = std::wstring_view(Text).substr(From, Definition.Keyword - From);
        return Head.find(L"UCLASS") != std::wstring_view::npos || Head.find(L"USTRUCT") != std::wstring_view::npos ||
               Head.find(L"UINTERFACE") != std::wstring_view::npos;
    };
    const auto Reflected = std::find_if(Classes.begin(), Classes.end(), IsReflected);
    if (Reflected == Classes.end())
    {
        return;
    }
    // Copied because erase_if moves elements of Classes, which Reflected points into.
    const std::vector<std::wstring> Namespaces = Reflected->Namespaces;
    std::erase_if(Classes, [&](const FTypeDefinition& Each) { return Each.Namespaces != Namespaces; });
}

// Gathers the subobjects created in the class body of each file and in each out-of-body member
// definition of the class. It records the file's index and the member's name, which stays empty
// for code in the body. Identifier-named creations are then resolved against all files.
std::vector<FClassSubobject> SubobjectsOfClass(const std::vector<const CppFileModel*>& Files, const std::wstring& Class,
                                               const std::vector<std::wstring>& Namespaces)
{
    std::vector<FClassSubobject> Found;
    for (std::size_t File = 0; File < Files.size(); ++File)
    {
        // A null entry is skipped, but File still counts it, so indices match positions in Files.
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
    // A subobject named by an FName constant takes the one literal the class's files define it with.
    for (FClassSubobject& Subobject : Found)
    {
        if (!Subobject.Creation.Name.empty() || Subobject.Creation.Identifier.empty())
        {
            continue;
        }
        std::set<std::wstring> Literals;
        bool bOther = false;
        for (const CppFileModel* Each : Files)
        {
            if (Each != nullptr)
            {
                FNameConstantDefinitions(Each->Text(), Class, Subobject.Creation.Identifier, Literals, bOther);
            }
        }
        // A name is set only when every file agrees on one literal. Example: "Item" defined in
        // both header and source gives a set of one; "Item" and "Item2" give two, and Name stays
        // empty, as it does when any definition has no single literal.
        if (Literals.size() == 1 && !bOther)
        {
            Subobject.Creation.Name = *Literals.begin();
        }
    }
    return Found;
}

// Keeps a pointer to InText, so the text must outlive the model. Scanned is copied only at the
// first lone carriage return. Each change replaces one character with one, so positions agree
// between the two texts: "a\rb" reads as "a\nb".
CppFileModel::CppFileModel(const std::wstring& InText, const FCppFileQuestions& Questions) : TextOf(&InText)
{
    // A carriage return that ends a line on its own is read as a line feed: the scans end lines, comments and
    // directives at line feeds.
    for (std::size_t Index = InText.find(L'\r'); Index != NotFound; Index = InText.find(L'\r', Index + 1))
    {
        if (Index + 1 >= InText.size() || InText[Index + 1] != L'\n')
        {
            if (Scanned.empty())
            {
                Scanned = InText;
            }
            Scanned[Index] = L'\n';
        }
    }
    const std::wstring& Data = Text();
    bHeader = ContainsIgnoringCase(Data, GeneratedInclude);
    // Each line's start: 0, then one past every line feed; LineAt searches these.
    LineStarts.push_back(0);
    for (std::size_t Index = Data.find(L'\n'); Index != NotFound; Index = Data.find(L'\n', Index + 1))
    {
        LineStarts.push_back(Index + 1);
    }
    // The file's own break style is read from the original text, where lone carriage returns still
    // stand.
    LineEndText = LineEndAt(0);
    // Runs before Ask, because ReadClassBody assigns DelegateDeclarations to the class bodies that
    // enclose them.
    ReadDelegateTypes();

    HeaderPlace = Quorify::HeaderIncludePlace(Data);
    SourcePlace = LineAfterLeadingIncludes(Data);
    AfterGeneratedInclude = Quorify::LineAfterGeneratedInclude(Data);
    AfterLastGeneratedInclude = Quorify::LineAfterLastGeneratedInclude(Data);
    // Built before the include lists and Ask, which read branches from it. A place that was not
    // found is taken as the end of the text.
    Branches = std::make_unique<ConditionalBranches>(Data);
    HeaderIncludes = Branches->IncludesHoldingAt(HeaderPlace == NotFound ? Data.size() : HeaderPlace);
    SourceIncludes = Branches->IncludesHoldingAt(SourcePlace.Line == NotFound ? Data.size() : SourcePlace.Line);
    Ask(Questions);
}

CppFileModel::~CppFileModel() = default;

// Incremental: each type, scope and forward declaration is read once per model, so asking again
// costs nothing and only new names are scanned.
void CppFileModel::Ask(const FCppFileQuestions& Questions)
{
    const std::wstring& Data = Text();
    FTypeNames NewTypes;
    for (const std::wstring& Name : Questions.Types)
    {
        if (AskedTypes.insert(Name).second)
        {
            NewTypes.insert(Name);
        }
    }
    for (auto& [Name, Found] : FindTypeDefinitionsOf(Data, NewTypes))
    {
        KeepTheReflectedNamespace(Data, Found.Classes);
        // A class body is read only when exactly one definition is left and its braces balance.
        if (Found.Classes.size() == 1 && Found.Classes[0].BodyClose != NotFound)
        {
            ReadClassBody(Name, Found.Classes[0]);
        }
        Types.emplace(Name, std::move(Found));
    }

    FTypeNames NewScopes;
    for (const std::wstring& Name : Questions.Scopes)
    {
        if (AskedScopes.insert(Name).second)
        {
            NewScopes.insert(Name);
        }
    }
    // New definitions are appended, each tagged with the branch around its "(", and then the
    // indexes are rebuilt.
    if (!NewScopes.empty())
    {
        for (FMemberDefinition& Definition : FindMemberDefinitions(Data, NewScopes))
        {
            Definition.Branch = Branches->BranchDirectiveAt(Definition.Site.ParametersOpen);
            Definitions.push_back(std::move(Definition));
        }
        IndexDefinitions();
    }

    std::set<std::wstring> NewDeclarations;
    for (const std::wstring& Declaration : Questions.ForwardDeclarations)
    {
        if (AskedForwardDeclarations.insert(Declaration).second)
        {
            NewDeclarations.insert(Declaration);
        }
    }
    ReadForwardDeclarations(NewDeclarations, ForwardDeclarations);
}

// Stable sort by "(" position, so definitions from successive Asks fall into text order. The
// indexes are rebuilt from scratch because sorting moves entries. Keys are the scope ("ADoor") and
// the qualified name ("ADoor::Open").
void CppFileModel::IndexDefinitions()
{
    // In text order, whichever question read them.
    std::stable_sort(Definitions.begin(), Definitions.end(),
                     [](const FMemberDefinition& Left, const FMemberDefinition& Right) {
                         return Left.Site.ParametersOpen < Right.Site.ParametersOpen;
                     });
    DefinitionsByClass.clear();
    DefinitionsByName.clear();
    for (std::size_t Index = 0; Index < Definitions.size(); ++Index)
    {
        DefinitionsByClass[Definitions[Index].Scope].push_back(Index);
        DefinitionsByName[Definitions[Index].Scope + L"::" + Definitions[Index].Name].push_back(Index);
    }
}

// The line break at or after Position in the original text. Example: in "a\r\nb" from 0 it is
// "\r\n", and a lone '\r' gives "\r". With no break after Position, the last break before it is
// used; with none at all, "\n".
std::wstring CppFileModel::LineEndAt(std::size_t Position) const
{
    const std::wstring& Data = Original();
    const auto EndAt = [&Data](std::size_t Break) {
        if (Data[Break] == L'\n')
        {
            return Break > 0 && Data[Break - 1] == L'\r' ? std::wstring(L"\r\n") : std::wstring(L"\n");
        }
        return std::wstring(L"\r");
    };
    const std::size_t From = std::min(Position, Data.size());
    const std::size_t Next = Data.find_first_of(L"\r\n", From);
    if (Next != NotFound)
    {
        // A carriage return before a line feed ends its line with it.
        return Data[Next] == L'\r' && Next + 1 < Data.size() && Data[Next + 1] == L'\n' ? std::wstring(L"\r\n")
                                                                                       : EndAt(Next);
    }
    const std::size_t Previous = From == 0 ? NotFound : Data.find_last_of(L"\r\n", From - 1);
    return Previous == NotFound ? std::wstring(L"\n") : EndAt(Previous);
}

std::size_t CppFileModel::BranchAt(std::size_t Position) const
{
    return Branches->BranchDirectiveAt(Position);
}

// Answers from what Ask cached. A declaration never asked is read now without caching, since this
// is const. One asked but not found is known absent and is skipped.
std::set<std::wstring> CppFileModel::ForwardDeclarationsOf(const std::set<std::wstring>& Wanted) const
{
    std::set<std::wstring> Found;
    std::set<std::wstring> Unasked;
    for (const std::wstring& Declaration : Wanted)
    {
        if (ForwardDeclarations.contains(Declaration))
        {
            Found.insert(Declaration);
        }
        else if (!AskedForwardDeclarations.contains(Declaration))
        {
            Unasked.insert(Declaration);
        }
    }
    ReadForwardDeclarations(Unasked, Found);
    return Found;
}

const FTypeDefinitions* CppFileModel::TypeDefinitionsOf(const std::wstring& Name) const
{
    const auto Found = Types.find(Name);
    return Found == Types.end() ? nullptr : &Found->second;
}

// Only types read with one balanced definition have a body; others give nullptr.
const FCppClassBody* CppFileModel::ClassBodyOf(const std::wstring& Name) const
{
    const auto Found = Bodies.find(Name);
    return Found == Bodies.end() ? nullptr : &Found->second;
}

// Scans the definition's body again on each call; nothing is cached.
std::vector<FSubobjectCreation> CppFileModel::SubobjectsOf(const FMemberDefinition& Definition) const
{
    return SubobjectsCreatedIn(Text(), Definition.Site.BodyOpen, Definition.Site.BodyClose);
}

// Definitions keep text order, since the index was built after sorting; each is kept only when its
// namespaces can name the class.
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

// The first definition in text order whose namespaces can name the class; nullptr when none can.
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

std::vector<const FMemberDefinition*> CppFileModel::DefinitionsOf(const std::wstring& Class,
                                                                 const std::wstring& Member,
                                                                 const std::vector<std::wstring>& Namespaces) const
{
    std::vector<const FMemberDefinition*> Found;
    const auto Of = DefinitionsByName.find(Class + L"::" + Member);
    for (const std::size_t Index : Of == DefinitionsByName.end() ? std::vector<std::size_t>() : Of->second)
    {
        if (NamesClassIn(Definitions[Index].Namespaces, Namespaces))
        {
            Found.push_back(&Definitions[Index]);
        }
    }
    return Found;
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
    // Exactly "struct" at the keyword sets the default access the constructor scan assumes.
    Body.bStruct = Data.compare(Definition.Keyword, 6, L"struct") == 0;

    Body.Heads = ReadClassHeads(Data, Definition, *Branches);

    Body.Members = MemberNameIndex(Data, Definition.BodyOpen, Definition.BodyClose, Name);
    CodeCursor Inside(Data, ECodeLanguage::Cpp, Definition.BodyOpen);
    for (std::size_t Position = Inside.Next(); Position != NotFound && Position < Definition.BodyClose;
         Position = Inside.Next())
    {
        // Any code occurrence starting with the name counts, a call or a longer identifier
        // included; the first one ends the search.
        if (Data.compare(Position, ReplicationFunctionName.size(), ReplicationFunctionName) == 0)
        {
            Body.bNamesReplication = true;
            break;
        }
    }
    Body.Constructors =
        FindConstructorsInClassBody(Data, Definition.BodyOpen, Definition.BodyClose, Name, Body.bStruct);
    // With no constructor, Constructor has the default site: npos positions and Access 3.
    Body.Constructor = Body.Constructors.empty() ? FConstructorSite() : Body.Constructors.front();
    // The result is not checked; Replication keeps its default when there is no definition in the
    // body.
    FindFunctionDefinitionInClassBody(Data, Definition.BodyOpen, Definition.BodyClose,
                                      std::wstring(ReplicationFunctionName), Body.Replication);
    Body.Subobjects = SubobjectsCreatedIn(Data, Definition.BodyOpen, Definition.BodyClose);
    for (const auto& [Delegate, At] : DelegateDeclarations)
    {
        // Only delegates declared strictly between the body's braces belong to it.
        if (At > Definition.BodyOpen && At < Definition.BodyClose)
        {
            Body.DelegateTypes.insert(Delegate);
        }
    }
}

// Each match must start a word, since the character before it must not be an identifier character.
// Example: "DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpened, bool, bOpen);" records
// "FOnOpened" with the macro's position.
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
        // Without a "(" Start is To, so End equals Start and nothing is recorded.
        const std::size_t Start = Open < To && Data[Open] == L'(' ? SkipTrivia(Data, Open + 1, To) : To;
        std::size_t End = Start;
        while (End < To && IsCppIdentifierChar(Data[End]))
        {
            ++End;
        }
        const std::size_t Next = End < To ? SkipTrivia(Data, End, To) : To;
        // The first argument must be a single identifier followed by ',' or ')'.
        if (End > Start && Next < To && (Data[Next] == L',' || Data[Next] == L')'))
        {
            DelegateDeclarations.emplace_back(Data.substr(Start, End - Start), Position);
            DelegateTypes.insert(Data.substr(Start, End - Start));
        }
    }
}

// Adds each wanted declaration that stands in code where a declaration can begin, under the branch
// check against the place after the generated include. Nothing is found in a text without that
// place.
void CppFileModel::ReadForwardDeclarations(const std::set<std::wstring>& Wanted, std::set<std::wstring>& Found) const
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
            // A directive resets Last, so the word ending the line before it cannot block a
            // declaration after it.
            Last = L';';
        }
        if (!IsCppIdentifierChar(Last))
        {
            for (const std::wstring& Declaration : Wanted)
            {
                if (!Declaration.empty() && Data.compare(Position, Declaration.size(), Declaration) == 0 &&
                    Branches->HoldsAt(Position, AfterGeneratedInclude))
                {
                    Found.insert(Declaration);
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
