// A merge into existing files planned once as a value, from the files' readings and what the emitters made, and
// applied once: the types the header gains, the includes, forward declarations and delegates each file lacks, and what
// goes to the end of the source.

#include "CodeGen/MergePlan.h"

#include "CodeGen/MergePlanner.h"
#include "CodeGen/RequorifyMergeText.h"
#include "Parsing/CodeScan.h"
#include "Parsing/CppFileModel.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// The first definition of Name in the header with the keyword Keyword ("class" or "struct"), as FindTypeDefinition
// finds it; null when there is none or its braces do not balance.
const FTypeDefinition* DefinitionWithKeyword(const CppFileModel& Header, const QRFY_FString& Name,
                                             const wchar_t* Keyword)
{
    const FTypeDefinitions* Found = Header.TypeDefinitionsOf(Name.GetData());
    if (Found == nullptr)
    {
        return nullptr;
    }
    const std::wstring_view Wanted(Keyword);
    for (const FTypeDefinition& Definition : Found->Classes)
    {
        if (Header.Text().compare(Definition.Keyword, Wanted.size(), Wanted) == 0)
        {
            return Definition.BodyClose == NotFound ? nullptr : &Definition;
        }
    }
    return nullptr;
}

// Whether the text holds nothing but blanks, comments and directives.
bool HoldsNoCode(const std::wstring& Text)
{
    CodeCursor Cursor(Text, ECodeLanguage::Cpp);
    for (std::size_t Position = Cursor.Next(); Position != NotFound; Position = Cursor.Next())
    {
        if (!IsBlankCharacter(Text[Position]))
        {
            return false;
        }
    }
    return true;
}

// The set's elements in order with Separator between them.
QRFY_FString JoinSet(const std::set<QRFY_FString>& Elements, const wchar_t* Separator)
{
    QRFY_FString Joined;
    for (const QRFY_FString& Element : Elements)
    {
        if (!Joined.IsEmpty())
        {
            Joined.Append(Separator);
        }
        Joined.Append(Element);
    }
    return Joined;
}
} // namespace

using namespace MergePlanText;
using namespace RequorifyMergeText;

bool FMergePlan::operator==(const FMergePlan& Other) const
{
    if (Refusal != Other.Refusal || Includes != Other.Includes || Subobjects != Other.Subobjects ||
        Edits.size() != Other.Edits.size())
    {
        return false;
    }
    for (std::size_t File = 0; File < Edits.size(); ++File)
    {
        if (Edits[File].Num() != Other.Edits[File].Num() ||
            !std::equal(Edits[File].begin(), Edits[File].end(), Other.Edits[File].begin()))
        {
            return false;
        }
    }
    return true;
}

FMergePlan PlanMerge(const CodeBuilder& Emitted, const std::vector<FMergeFile>& Files)
{
    return MergePlanner(Emitted, Files).Make();
}

namespace
{
// How the lines of a stretch of text are indented: how many begin with spaces and how many with a tab (lines of code
// only), and the fewest spaces that begin one.
struct FIndents
{
    std::size_t Spaces = 0;
    std::size_t Tabs = 0;
    std::size_t Fewest = 0;
};

FIndents IndentsOf(const std::wstring& Text, std::size_t From, std::size_t To)
{
    FIndents Found;
    std::size_t LineStart = From;
    while (LineStart > 0 && Text[LineStart - 1] != L'\n')
    {
        --LineStart;
    }
    while (LineStart < To)
    {
        std::size_t Spaces = 0;
        while (LineStart + Spaces < Text.size() && Text[LineStart + Spaces] == L' ')
        {
            ++Spaces;
        }
        const std::size_t After = LineStart + Spaces;
        const bool bCode = After < Text.size() && Text[After] != L'\n' && Text[After] != L'\r';
        if (bCode && After < Text.size() && Text[After] == L'\t')
        {
            ++Found.Tabs;
        }
        else if (bCode && Spaces > 0)
        {
            ++Found.Spaces;
            Found.Fewest = Found.Fewest == 0 ? Spaces : std::min(Found.Fewest, Spaces);
        }
        const std::size_t LineFeed = Text.find(L'\n', LineStart);
        LineStart = LineFeed == std::wstring::npos ? Text.size() : LineFeed + 1;
    }
    return Found;
}

// The unit lines inserted at Offset are indented with: the unit of spaces the block around the place indents its lines
// with (the class body for its new members, a function's body for its new lines), when most of its indented lines begin
// with spaces; a tab (empty) when most begin with a tab. A block with no indented line follows the whole file.
std::wstring IndentUnitAt(const std::wstring& Text, std::size_t Offset)
{
    std::vector<std::size_t> Open;
    CodeCursor Cursor(Text, ECodeLanguage::Cpp);
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos && Position < Offset;
         Position = Cursor.Next())
    {
        if (Text[Position] == L'{')
        {
            Open.push_back(Position);
        }
        else if (Text[Position] == L'}' && !Open.empty())
        {
            Open.pop_back();
        }
    }
    FIndents Found;
    if (!Open.empty())
    {
        const std::size_t Close = FindMatchingBraceInCode(Text, Open.back(), ECodeLanguage::Cpp, Text.size());
        Found = IndentsOf(Text, Open.back() + 1, Close == std::wstring::npos ? Text.size() : Close);
    }
    if (Found.Spaces == 0 && Found.Tabs == 0)
    {
        Found = IndentsOf(Text, 0, Text.size());
    }
    return Found.Spaces > Found.Tabs ? std::wstring(std::min<std::size_t>(Found.Fewest, 8), L' ') : std::wstring();
}

// Text inserted at Offset of a file with its lines' leading tabs written as the file's unit of spaces.
std::wstring WithIndent(const std::wstring& Text, bool bAtLineStart, const std::wstring& Unit)
{
    std::wstring Out;
    Out.reserve(Text.size());
    bool bLeading = bAtLineStart;
    for (const wchar_t Character : Text)
    {
        if (bLeading && Character == L'\t')
        {
            Out.append(Unit);
            continue;
        }
        bLeading = Character == L'\n';
        Out.push_back(Character);
    }
    return Out;
}
} // namespace

QRFY_FString AppliedText(const FMergePlan& Plan, const std::vector<FMergeFile>& Files, std::size_t File)
{
    const FMergeFile& Target = Files[File];
    if (!Plan.Changes(File))
    {
        return QRFY_FString(*Target.Text);
    }
    // Inserted lines end as the lines around them do.
    QRFY_TArray<CodeText::TextEdit> Edits = Plan.Edits[File];
    // Inserted lines are indented as the block they go into indents its own: with spaces where it indents with spaces.
    const std::wstring& Original = *Target.Text;
    for (CodeText::TextEdit& Edit : Edits)
    {
        const std::wstring Unit = IndentUnitAt(Target.Model->Text(), static_cast<std::size_t>(Edit.Offset));
        if (!Unit.empty())
        {
            const std::size_t Offset = static_cast<std::size_t>(Edit.Offset);
            const bool bAtLineStart = Offset == 0 || (Offset <= Original.size() && (Original[Offset - 1] == L'\n' ||
                                                                                    Original[Offset - 1] == L'\r'));
            Edit.Replacement = QRFY_FString(WithIndent(Edit.Replacement.GetData(), bAtLineStart, Unit));
        }
        const std::wstring LineEnd = Target.Model->LineEndAt(static_cast<std::size_t>(Edit.Offset));
        if (LineEnd != L"\n")
        {
            Edit.Replacement = QRFY_FString(WithLineEnds(Edit.Replacement.GetData(), LineEnd));
        }
    }
    return CodeText::ApplyTextEdits(QRFY_FString(*Target.Text), Edits);
}

MergePlanner::MergePlanner(const CodeBuilder& InEmitted, const std::vector<FMergeFile>& InFiles)
    : Emitted(InEmitted), Files(InFiles)
{
}

FMergePlan MergePlanner::Make()
{
    Plan.Edits.resize(Files.size());
    AskFiles();
    const int32_t FirstInsertedClass = PlanTypes();
    if (!Named.IsEmpty() && Plan.Refusal.IsEmpty())
    {
        PlanIncludes();
    }
    if (!Named.IsEmpty() && Plan.Refusal.IsEmpty())
    {
        PlanHeaderInsertions(MissingForwardDeclarations(), InsertedTypes(FirstInsertedClass));
    }
    if (!Named.IsEmpty() && Plan.Refusal.IsEmpty())
    {
        PlanAppendedDefinitions();
    }
    return Plan.Refusal.IsEmpty() ? std::move(Plan) : FMergePlan{Plan.Refusal, {}, {}, {}};
}

void MergePlanner::AskFiles()
{
    // What each file is read for: the header for every type, every file for the members of the classes.
    FCppFileQuestions HeaderQuestions;
    FCppFileQuestions OtherQuestions;
    for (const auto& [Name, Type] : Emitted.EmittedTypes)
    {
        HeaderQuestions.Types.insert(BodyNameOf(Name, Type).GetData());
        if (Type.Kind == EmittedType::EKind::Class)
        {
            HeaderQuestions.Scopes.insert(Name.GetData());
            OtherQuestions.Scopes.insert(Name.GetData());
        }
    }
    Files[HeaderFile].Model->Ask(HeaderQuestions);
    for (std::size_t Index = SourceFile; Index < Files.size(); ++Index)
    {
        Files[Index].Model->Ask(OtherQuestions);
    }
}

int32_t MergePlanner::PlanTypes()
{
    // Each type by what the merge does with it, in emission order: a merged class that the files refuse ends the plan.
    int32_t FirstInsertedClass = -1;
    for (int32_t Index = 0; Index < Emitted.EmissionOrder.Num(); ++Index)
    {
        const QRFY_FString& Name = Emitted.EmissionOrder[Index];
        const EmittedType& Type = Emitted.EmittedTypes.at(Name);
        const EAction Action = ActionFor(Name, Type);
        Actions[Name] = Action;
        if (Action == EAction::Skip || Action == EAction::Keep)
        {
            continue;
        }
        if (Named.IsEmpty() || Action == EAction::Merge)
        {
            Named = Name;
        }
        if (Action == EAction::Insert && Type.Kind == EmittedType::EKind::Class && FirstInsertedClass == -1)
        {
            FirstInsertedClass = Index;
        }
        if (Action == EAction::Merge)
        {
            bWrote = PlanMergedClass(Name, Type) || bWrote;
            if (!Plan.Refusal.IsEmpty())
            {
                break;
            }
        }
        else if (Action == EAction::Update)
        {
            PlanUpdatedType(Name, Type);
        }
        else
        {
            bBuilderIncludes = true;
            bWrote = true;
        }
    }
    return FirstInsertedClass;
}

std::vector<QRFY_FString> MergePlanner::InsertedTypes(int32_t FirstInsertedClass)
{
    // New types all go to the line after the last generated-header include, each inserted before the ones inserted
    // earlier: walked from the last to the first, they end up in emission order. The delegates the header lacks stand
    // above the first new class, or below the new types when there is none. What merged and updated types append to
    // the source is gathered on the way.
    const QRFY_FString Delegates = MissingDelegates();
    std::vector<QRFY_FString> Inserted;
    if (!Delegates.IsEmpty() && FirstInsertedClass == -1)
    {
        Inserted.push_back(Delegates);
    }
    int32_t Count = 0;
    bool bInsertedDefinitions = false;
    for (int32_t Index = static_cast<int32_t>(Emitted.EmissionOrder.Num()) - 1; Index >= 0; --Index)
    {
        const QRFY_FString& Name = Emitted.EmissionOrder[Index];
        const EAction Action = Actions[Name];
        if (Action == EAction::Merge || Action == EAction::Update)
        {
            const auto Pieces = TypeAppends.find(Name);
            if (Pieces != TypeAppends.end())
            {
                AppendedDefinitions.push_back(Pieces->second);
            }
            continue;
        }
        if (Action != EAction::Insert)
        {
            continue;
        }
        QRFY_FString TypeCode = QRFY_FString::Printf(L"\n%s\n", *Emitted.EmittedTypes.at(Name).GetCode());
        if (Count < static_cast<int64_t>(Emitted.EmittedTypes.size()) - 1)
        {
            TypeCode.Append(GetCoreSettings()->GetNewLinesBetweenTypes_Str());
        }
        Inserted.push_back(TypeCode);
        ++Count;
        // The definitions of merged and updated classes are written into the existing source by their own steps;
        // only those of inserted types are appended here, once.
        if (!bInsertedDefinitions && !Emitted.SourceCode.IsEmpty())
        {
            bInsertedDefinitions = true;
            const QRFY_FString NewDefinitions = DefinitionsOfInsertedTypes();
            if (!NewDefinitions.IsEmpty())
            {
                AppendedDefinitions.push_back(NewDefinitions);
            }
        }
        if (Index == FirstInsertedClass && !Delegates.IsEmpty())
        {
            Inserted.push_back(Delegates);
        }
    }
    return Inserted;
}

QRFY_FString MergePlanner::MissingForwardDeclarations() const
{
    // The forward declarations the header lacks, once, above every inserted type.
    if (!bWrote)
    {
        return QRFY_FString();
    }
    std::set<std::wstring> Wanted;
    for (const QRFY_FString& Declaration : Emitted.ForwardDeclarations)
    {
        Wanted.insert(Declaration.GetData());
    }
    const std::set<std::wstring> Has = Model(HeaderFile).ForwardDeclarationsOf(Wanted);
    std::set<QRFY_FString> Missing;
    for (const QRFY_FString& Declaration : Emitted.ForwardDeclarations)
    {
        if (!Has.contains(Declaration.GetData()))
        {
            Missing.insert(Declaration);
        }
    }
    return Missing.empty() ? QRFY_FString() : QRFY_FString::Printf(L"\n%s%s\n", Marker, *JoinSet(Missing, L"\n"));
}

void MergePlanner::Refuse(const QRFY_FString& ClassName, const QRFY_FString& Why)
{
    if (Plan.Refusal.IsEmpty() && !Why.IsEmpty())
    {
        Plan.Refusal = QRFY_FString::Printf(L"Cannot merge into %s: %s", *ClassName, *Why);
    }
}

void MergePlanner::PlanHeaderInsertions(const QRFY_FString& Declarations, const std::vector<QRFY_FString>& Inserted)
{
    const CppFileModel& Header = Model(HeaderFile);
    const std::size_t AfterFirst = Header.LineAfterGeneratedInclude();
    // At the place both take, the declarations come first: they were inserted after the types.
    if (!Declarations.IsEmpty() && AfterFirst != NotFound)
    {
        InsertAtLineStart(HeaderFile, AfterFirst, Declarations);
    }
    if (Inserted.empty())
    {
        return;
    }
    QRFY_FString Types;
    for (auto Piece = Inserted.rbegin(); Piece != Inserted.rend(); ++Piece)
    {
        Types.Append(*Piece);
    }
    if (TextOf(HeaderFile).empty())
    {
        // An empty header simply receives the first type; nothing marks a place for more.
        Insert(HeaderFile, 0, Inserted.front());
        return;
    }
    const std::size_t AfterLast = Header.LineAfterLastGeneratedInclude();
    if (AfterLast == NotFound)
    {
        Refuse(Named, NoTypePlace(Files[HeaderFile].Where));
        return;
    }
    InsertAtLineStart(HeaderFile, AfterLast, Types);
}

void MergePlanner::PlanAppendedDefinitions()
{
    // An empty source (without boilerplate to start from) takes nothing, as before.
    if (AppendedDefinitions.empty() || TextOf(SourceFile).empty())
    {
        return;
    }
    const CppFileModel& Source = Model(SourceFile);
    const FIncludePlace& Places = Source.SourcePlaces();
    if (Places.AppendRegion != NotFound)
    {
        Refuse(Named, NoDefinitionPlace(Source, Files[SourceFile].Where));
        return;
    }
    QRFY_FString Code;
    for (const QRFY_FString& Piece : AppendedDefinitions)
    {
        Code.Append(Piece);
        // Before a region's "#endif", each piece stands on lines of its own.
        if (Places.AppendAt != NotFound && !Piece.EndsWith(L"\n", ESearchCase::CaseSensitive))
        {
            Code.Append(L"\n");
        }
    }
    // At the end of a source whose last line ends, the definitions end their last line too.
    const std::wstring& Text = TextOf(SourceFile);
    if (Places.AppendAt == NotFound && !Text.empty() && (Text.back() == L'\n' || Text.back() == L'\r') &&
        !Code.EndsWith(L"\n", ESearchCase::CaseSensitive))
    {
        Code.Append(L"\n");
    }
    Insert(SourceFile, Places.AppendAt == NotFound ? Text.size() : Places.AppendAt, Code);
}

MergePlanner::EAction MergePlanner::ActionFor(const QRFY_FString& Name, const EmittedType& Type) const
{
    const CppFileModel& Header = Model(HeaderFile);
    if (Type.IsRequorified)
    {
        return Type.IsEmpty() && MissingBases(Header, Name, Type).Num() == 0 ? EAction::Skip : EAction::Merge;
    }
    switch (Type.Kind)
    {
    case EmittedType::EKind::Enum:
    {
        const FTypeDefinitions* Found = Header.TypeDefinitionsOf(Name.GetData());
        const bool bDeclared = Found != nullptr && !Found->Enums.empty() && Found->Enums[0].BodyClose != NotFound;
        return bDeclared ? EAction::Keep : EAction::Insert;
    }
    case EmittedType::EKind::Struct:
        return DefinitionWithKeyword(Header, Name, L"struct") ? EAction::Update : EAction::Insert;
    case EmittedType::EKind::Interface:
    case EmittedType::EKind::Class:
        break;
    }
    return DefinitionWithKeyword(Header, BodyNameOf(Name, Type), L"class") ? EAction::Update : EAction::Insert;
}

int32_t MergePlanner::IncludeKindOf(std::size_t File) const
{
    return File == HeaderFile || (File > SourceFile && Model(File).IsHeader()) ? 0 : 1;
}

std::size_t MergePlanner::IncludePlaceOf(std::size_t File) const
{
    const CppFileModel& Target = Model(File);
    if (IncludeKindOf(File) == 0)
    {
        return Target.HeaderIncludePlace();
    }
    // A file of the module that includes nothing before its code (an inline file another source includes) takes the
    // includes at its start: they hold wherever it is included. A source without any code (a comment) takes them at
    // its end, above what the merge appends.
    const FIncludePlace& Places = Target.SourcePlaces();
    if (Places.Line == NotFound && Places.Region == NotFound && Target.IncludesHolding(1).empty())
    {
        if (HoldsNoCode(Target.Text()))
        {
            return Target.Text().size();
        }
        if (File > SourceFile)
        {
            return 0;
        }
    }
    return Places.Line;
}

void MergePlanner::PlanIncludes()
{
    // The includes each file lacks, as one block: in a header above its generated-header include, in a source below
    // the includes it starts with. Every include the merge writes code for is among them.
    if (bBuilderIncludes)
    {
        Plan.Includes[HeaderFile].insert(Emitted.HeaderIncludes.begin(), Emitted.HeaderIncludes.end());
        Plan.Includes[SourceFile].insert(Emitted.SourceIncludes.begin(), Emitted.SourceIncludes.end());
    }
    for (auto& [Index, Includes] : Plan.Includes)
    {
        const CppFileModel& File = Model(Index);
        const int32_t FileKind = IncludeKindOf(Index);
        std::set<QRFY_FString> Lacking;
        QRFY_TArray<QRFY_FString> Missing;
        for (const QRFY_FString& Include : Includes)
        {
            if (!File.IncludesHolding(FileKind).contains(Include.GetData()))
            {
                Lacking.insert(Include);
                Missing.Add(Include);
            }
        }
        Includes = std::move(Lacking);
        // An empty file without boilerplate takes none: it has no place for them.
        if (Missing.Num() == 0 || TextOf(Index).empty())
        {
            continue;
        }
        const std::size_t Place = IncludePlaceOf(Index);
        if (Place == NotFound)
        {
            Refuse(Named, NoIncludePlace(File, FileKind, Files[Index].Where));
            return;
        }
        const QRFY_FString Block =
            QRFY_FString::Printf(L"\n%s%s\n\n", Marker, *CodeBuilder::ConcatenateIncludes(Missing));
        if (FileKind == 0 || Place == 0)
        {
            Insert(Index, Place, Place == 0 ? Block.RightChop(1) : Block);
        }
        else
        {
            InsertAtLineStart(Index, Place, Block);
        }
    }
    for (auto Entry = Plan.Includes.begin(); Entry != Plan.Includes.end();)
    {
        Entry = Entry->second.empty() ? Plan.Includes.erase(Entry) : std::next(Entry);
    }
}

void MergePlanner::InsertAtLineStart(std::size_t File, std::size_t Offset, const QRFY_FString& Code)
{
    const std::wstring& Target = TextOf(File);
    // At the end of a text whose last line has no line end, the code begins a line of its own.
    if (Offset >= Target.size() && !Target.empty() && Target.back() != L'\n' && Target.back() != L'\r')
    {
        Insert(File, Target.size(), L"\n" + Code);
        return;
    }
    Insert(File, Offset, Code);
}

void MergePlanner::InsertBeforeBrace(std::size_t File, std::size_t BodyClose, const QRFY_FString& Code)
{
    // The brace keeps its indentation: code goes before the blanks that indent it on its own line.
    const std::wstring& Target = Model(File).Text();
    std::size_t At = BodyClose;
    while (At > 0 && (Target[At - 1] == L' ' || Target[At - 1] == L'\t'))
    {
        --At;
    }
    if (At == 0 || Target[At - 1] == L'\n')
    {
        Insert(File, At, Code);
        return;
    }
    Insert(File, BodyClose, Code);
}

void MergePlanner::Insert(std::size_t File, std::size_t Offset, const QRFY_FString& Code)
{
    Plan.Edits[File].Add(CodeText::TextEdit{static_cast<int32_t>(Offset), 0, Code});
}

QRFY_FString MergePlanner::DefinitionsOfInsertedTypes() const
{
    QRFY_TArray<CodeText::TextEdit> Removals;
    for (const auto& [Name, Type] : Emitted.EmittedTypes)
    {
        const auto Action = Actions.find(Name);
        if (Type.SourceLength > 0 && Action != Actions.end() && Action->second != EAction::Insert)
        {
            Removals.Add(CodeText::TextEdit{Type.SourceOffset, Type.SourceLength, QRFY_FString()});
        }
    }
    return CodeText::ApplyTextEdits(Emitted.SourceCode, Removals);
}

QRFY_FString MergePlanner::MissingDelegates() const
{
    if (GetCoreSettings()->GetDeclareDelegatesInClass())
    {
        return QRFY_FString();
    }
    const CppFileModel& Header = Model(HeaderFile);
    QRFY_FString Block;
    for (const auto& [Name, Text] : Emitted.FileScopeDelegates)
    {
        if (Header.DeclaresDelegateType(Name.GetData()))
        {
            continue;
        }
        if (!Block.IsEmpty())
        {
            Block.Append(GetCoreSettings()->GetNewLinesBetweenProperties_Str());
        }
        Block.Append(Text);
    }
    return Block.IsEmpty() ? Block : QRFY_FString::Printf(L"\n%s%s", Marker, *Block);
}
} // namespace Quorify
