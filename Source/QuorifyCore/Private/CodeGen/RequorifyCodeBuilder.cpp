// Merging newly generated types and members into an existing header and source instead of writing new files: the
// files are read once, the merge is planned once as edits of them, and each file's edits are applied at once.

#include "CodeGen/RequorifyCodeBuilder.h"

#include "CodeGen/RequorifyMergeText.h"
#include "CodeGen/RequorifyPlan.h"
#include "Foundation/ReportAndThrow.h"
#include "Parsing/CppFileModel.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
constexpr const wchar_t* RemoveOperation =
    L"Quorify::RequorifyCodeBuilder::RemoveRedundantGetLifetimeReplicatedPropsDefinition";
constexpr int32_t HeaderFile = 0;
constexpr int32_t SourceFile = 1;
constexpr std::size_t NotFound = std::wstring::npos;

// The type's body in the header: an interface's functions live in its "I" class.
QRFY_FString BodyNameOf(const QRFY_FString& Name, const CodeBuilder::EmittedType& Type)
{
    return Type.Kind == CodeBuilder::EmittedType::EKind::Interface ? L"I" + Name.RightChop(1) : Name;
}

// The first definition of Name in the header with the keyword Keyword ("class" or "struct"), as FindTypeDefinition finds
// it; null when there is none or its braces do not balance.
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
} // namespace

using namespace RequorifyMergeText;
using namespace RequorifyPlanDetail;

RequorifyCodeBuilder::RequorifyCodeBuilder(const QRFY_FString& InExistingHeader, const QRFY_FString& InExistingSource,
                                           const QRFY_FString& InModuleName)
    : ExistingHeader(InExistingHeader), ExistingSource(InExistingSource), ModuleName(InModuleName)
{
}

RequorifyCodeBuilder::~RequorifyCodeBuilder() = default;

bool RequorifyCodeBuilder::GetCodePieces(FTextPieces& Header, FTextPieces& Source)
{
    if (ExistingHeader.IsEmpty() && ExistingSource.IsEmpty())
    {
        return CodeBuilder::GetCodePieces(Header, Source);
    }
    FPlan& Planned = Plan();
    if (!Planned.Refusal.IsEmpty())
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(Planned.Refusal.GetData(),
                                                                Planned.Files[HeaderFile].Text, std::wstring(L"GetCodeText"),
                                                                0);
    }
    Header.Take(Applied(Planned.Files[HeaderFile]));
    Source.Take(Applied(Planned.Files[SourceFile]));
    for (std::size_t Index = 0; Index < ModuleSources.size(); ++Index)
    {
        const FMergeFile& File = Planned.Files[Index + 2];
        ModuleSources[Index].bChanged = File.Edits.Num() > 0;
        if (ModuleSources[Index].bChanged)
        {
            ModuleSources[Index].Text = Applied(File);
        }
    }
    return true;
}

QRFY_FString RequorifyCodeBuilder::MergeRefusal(const QRFY_FString& HeaderPath, const QRFY_FString& SourcePath)
{
    if (ExistingHeader.IsEmpty() && ExistingSource.IsEmpty())
    {
        return QRFY_FString();
    }
    if (!MergePlan)
    {
        MergePlan = std::make_unique<FPlan>();
        MergePlan->HeaderWhere = HeaderPath;
        MergePlan->SourceWhere = SourcePath;
        MakePlan(*MergePlan);
    }
    return MergePlan->Refusal;
}

RequorifyCodeBuilder::FPlan& RequorifyCodeBuilder::Plan()
{
    if (!MergePlan)
    {
        MergePlan = std::make_unique<FPlan>();
        MergePlan->HeaderWhere = ExistingHeaderPath.IsEmpty() ? QRFY_FString(L"its header") : ExistingHeaderPath;
        MergePlan->SourceWhere = ExistingSourcePath.IsEmpty() ? QRFY_FString(L"its source") : ExistingSourcePath;
        MakePlan(*MergePlan);
    }
    return *MergePlan;
}

RequorifyCodeBuilder::FMergeFile& RequorifyCodeBuilder::FileOf(FPlan& Planned, int32_t File)
{
    return Planned.Files[static_cast<std::size_t>(FileIndexOf(File))];
}

void RequorifyCodeBuilder::MakePlan(FPlan& Planned)
{
    // An empty file is no place to merge into: it starts as a new file would.
    Planned.Files.resize(ModuleSources.size() + 2);
    FMergeFile& Header = Planned.Files[HeaderFile];
    FMergeFile& Source = Planned.Files[SourceFile];
    Header.Where = Planned.HeaderWhere;
    Source.Where = Planned.SourceWhere;
    Header.Text = (ExistingHeader.IsEmpty() && !HeaderBoilerplate.IsEmpty() ? FilledHeaderBoilerplate(false)
                                                                              : ExistingHeader)
                      .GetData();
    Source.Text =
        (ExistingSource.IsEmpty() && !SourceBoilerplate.IsEmpty() ? FilledSourceBoilerplate() : ExistingSource)
            .GetData();
    for (std::size_t Index = 0; Index < ModuleSources.size(); ++Index)
    {
        Planned.Files[Index + 2].Where = ModuleSources[Index].Path;
        Planned.Files[Index + 2].Text = ModuleSources[Index].Text.GetData();
    }

    // What each file is read for: the header for every type, every file for the members of the classes.
    FCppFileQuestions HeaderQuestions;
    FCppFileQuestions OtherQuestions;
    for (const auto& [Name, Type] : EmittedTypes)
    {
        HeaderQuestions.Types.insert(BodyNameOf(Name, Type).GetData());
        if (Type.Kind == EmittedType::EKind::Class)
        {
            HeaderQuestions.Scopes.insert(Name.GetData());
            OtherQuestions.Scopes.insert(Name.GetData());
        }
    }
    for (const QRFY_FString& Declaration : ForwardDeclarations)
    {
        HeaderQuestions.ForwardDeclarations.insert(Declaration.GetData());
    }
    Header.Model = std::make_unique<CppFileModel>(Header.Text, HeaderQuestions);
    for (std::size_t Index = SourceFile; Index < Planned.Files.size(); ++Index)
    {
        Planned.Files[Index].Model = std::make_unique<CppFileModel>(Planned.Files[Index].Text, OtherQuestions);
    }

    // Each type by what the merge does with it, in emission order: a merged class that the files refuse ends the plan.
    int32_t FirstInsertedClass = -1;
    for (int32_t Index = 0; Index < EmissionOrder.Num(); ++Index)
    {
        const QRFY_FString& Name = EmissionOrder[Index];
        EmittedType& Type = EmittedTypes[Name];
        const EMergeAction Action = ActionFor(Planned, Name, Type);
        Planned.Actions[Name] = Action;
        if (Action == EMergeAction::Skip || Action == EMergeAction::Keep)
        {
            continue;
        }
        if (Planned.Named.IsEmpty() || Action == EMergeAction::Merge)
        {
            Planned.Named = Name;
        }
        if (Action == EMergeAction::Insert && Type.Kind == EmittedType::EKind::Class && FirstInsertedClass == -1)
        {
            FirstInsertedClass = Index;
        }
        if (Action == EMergeAction::Merge)
        {
            Planned.bWrote = PlanMergedClass(Planned, Name, Type) || Planned.bWrote;
            if (!Planned.Refusal.IsEmpty())
            {
                return;
            }
        }
        else if (Action == EMergeAction::Update)
        {
            PlanUpdatedType(Planned, Name, Type);
        }
        else
        {
            Planned.bBuilderIncludes = true;
            Planned.bWrote = true;
        }
    }
    if (Planned.Named.IsEmpty())
    {
        return;
    }

    PlanIncludes(Planned);
    if (!Planned.Refusal.IsEmpty())
    {
        return;
    }

    // New types all go to the line after the last generated-header include, each inserted before the ones inserted
    // earlier: walked from the last to the first, they end up in emission order. The delegates the header lacks stand
    // above the first new class, or below the new types when there is none.
    const QRFY_FString Delegates = MissingDelegates(Planned);
    std::vector<QRFY_FString> Inserted;
    Planned.AppendedDefinitions.clear();
    if (!Delegates.IsEmpty() && FirstInsertedClass == -1)
    {
        Inserted.push_back(Delegates);
    }
    int32_t InsertedTypes = 0;
    bool bInsertedDefinitions = false;
    for (int32_t Index = static_cast<int32_t>(EmissionOrder.Num()) - 1; Index >= 0; --Index)
    {
        const QRFY_FString& Name = EmissionOrder[Index];
        EmittedType& Type = EmittedTypes[Name];
        const EMergeAction Action = Planned.Actions[Name];
        if (Action == EMergeAction::Merge || Action == EMergeAction::Update)
        {
            const auto Pieces = Planned.TypeAppends.find(Name);
            if (Pieces != Planned.TypeAppends.end())
            {
                Planned.AppendedDefinitions.push_back(Pieces->second);
            }
            continue;
        }
        if (Action != EMergeAction::Insert)
        {
            continue;
        }
        QRFY_FString TypeCode = QRFY_FString::Printf(L"\n%s\n", *Type.GetCode());
        if (InsertedTypes < static_cast<int64_t>(EmittedTypes.size()) - 1)
        {
            TypeCode.Append(GetCoreSettings()->GetNewLinesBetweenTypes_Str());
        }
        Inserted.push_back(TypeCode);
        ++InsertedTypes;
        // The definitions of merged and updated classes are written into the existing source by their own steps;
        // only those of inserted types are appended here, once.
        if (!bInsertedDefinitions && !SourceCode.IsEmpty())
        {
            bInsertedDefinitions = true;
            const QRFY_FString NewDefinitions = DefinitionsOfInsertedTypes(Planned);
            if (!NewDefinitions.IsEmpty())
            {
                Planned.AppendedDefinitions.push_back(NewDefinitions);
            }
        }
        if (Index == FirstInsertedClass && !Delegates.IsEmpty())
        {
            Inserted.push_back(Delegates);
        }
    }

    // The forward declarations the header lacks, once, above every inserted type.
    QRFY_FString Declarations;
    if (Planned.bWrote)
    {
        std::set<QRFY_FString> Missing;
        for (const QRFY_FString& Declaration : ForwardDeclarations)
        {
            if (!Header.Model->HasForwardDeclaration(Declaration.GetData()))
            {
                Missing.insert(Declaration);
            }
        }
        if (!Missing.empty())
        {
            Declarations = QRFY_FString::Printf(L"\n%s%s\n", Marker, *JoinSet(Missing, L"\n"));
        }
    }
    PlanHeaderInsertions(Planned, Declarations, Inserted);
    if (!Planned.Refusal.IsEmpty())
    {
        return;
    }
    PlanAppendedDefinitions(Planned);
}

void RequorifyCodeBuilder::PlanHeaderInsertions(FPlan& Planned, const QRFY_FString& Declarations,
                                                const std::vector<QRFY_FString>& Inserted)
{
    FMergeFile& Header = Planned.Files[HeaderFile];
    const std::size_t AfterFirst = Header.Model->LineAfterGeneratedInclude();
    // At the place both take, the declarations come first: they were inserted after the types.
    if (!Declarations.IsEmpty() && AfterFirst != NotFound)
    {
        InsertAtLineStart(Planned, InHeader, AfterFirst, Declarations);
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
    if (Header.Text.empty())
    {
        // An empty header simply receives the first type; nothing marks a place for more.
        Insert(Planned, InHeader, 0, Inserted.front());
        return;
    }
    const std::size_t AfterLast = Header.Model->LineAfterLastGeneratedInclude();
    if (AfterLast == NotFound)
    {
        Planned.Refusal =
            QRFY_FString::Printf(L"Cannot merge into %s: %s", *Planned.Named, *NoTypePlace(Header.Where));
        return;
    }
    InsertAtLineStart(Planned, InHeader, AfterLast, Types);
}

void RequorifyCodeBuilder::PlanAppendedDefinitions(FPlan& Planned)
{
    FMergeFile& Source = Planned.Files[SourceFile];
    // An empty source (without boilerplate to start from) takes nothing, as before.
    if (Planned.AppendedDefinitions.empty() || Source.Text.empty())
    {
        return;
    }
    const FIncludePlace& Places = Source.Model->SourcePlaces();
    if (Places.AppendRegion != NotFound)
    {
        Planned.Refusal = QRFY_FString::Printf(L"Cannot merge into %s: %s", *Planned.Named,
                                               *NoDefinitionPlace(*Source.Model, Source.Where));
        return;
    }
    QRFY_FString Code;
    for (const QRFY_FString& Piece : Planned.AppendedDefinitions)
    {
        Code.Append(Piece);
        // Before a region's "#endif", each piece stands on lines of its own.
        if (Places.AppendAt != NotFound && !Piece.EndsWith(L"\n", ESearchCase::CaseSensitive))
        {
            Code.Append(L"\n");
        }
    }
    Insert(Planned, InSource, Places.AppendAt == NotFound ? Source.Text.size() : Places.AppendAt, Code);
}

RequorifyCodeBuilder::EMergeAction RequorifyCodeBuilder::ActionFor(const FPlan& Planned, const QRFY_FString& Name,
                                                                    const EmittedType& Type) const
{
    const CppFileModel& Header = *Planned.Files[HeaderFile].Model;
    if (Type.IsRequorified)
    {
        return Type.IsEmpty() && MissingBases(Header, Name, Type).Num() == 0 ? EMergeAction::Skip
                                                                             : EMergeAction::Merge;
    }
    switch (Type.Kind)
    {
    case EmittedType::EKind::Enum:
    {
        const FTypeDefinitions* Found = Header.TypeDefinitionsOf(Name.GetData());
        const bool bDeclared = Found != nullptr && !Found->Enums.empty() && Found->Enums[0].BodyClose != NotFound;
        return bDeclared ? EMergeAction::Keep : EMergeAction::Insert;
    }
    case EmittedType::EKind::Struct:
        return DefinitionWithKeyword(Header, Name, L"struct") ? EMergeAction::Update : EMergeAction::Insert;
    case EmittedType::EKind::Interface:
    case EmittedType::EKind::Class:
        break;
    }
    return DefinitionWithKeyword(Header, BodyNameOf(Name, Type), L"class") ? EMergeAction::Update
                                                                          : EMergeAction::Insert;
}

void RequorifyCodeBuilder::PlanUpdatedType(FPlan& Planned, const QRFY_FString& Name, const EmittedType& Type)
{
    const CppFileModel& Header = *Planned.Files[HeaderFile].Model;
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();
    const bool IsStruct = Type.Kind == EmittedType::EKind::Struct;
    const QRFY_FString BodyName = BodyNameOf(Name, Type);
    const FTypeDefinition* Definition = DefinitionWithKeyword(Header, BodyName, IsStruct ? L"struct" : L"class");
    const FCppClassBody* Body = Header.ClassBodyOf(BodyName.GetData());
    if (Definition == nullptr || Body == nullptr)
    {
        return;
    }

    const std::set<QRFY_FString> Declared = DeclaredMembers(Type, *Body);
    EmittedType Added;
    std::set<QRFY_FString> AddedNames;
    for (const EmittedType::FMember& Member : Type.Members)
    {
        if (!Declared.contains(Member.Name))
        {
            Added.AddCode(Member.Text, Member.Access, Member.IsProperty);
            AddedNames.insert(Member.Name);
        }
    }
    QRFY_FString NewDefinitions;
    for (const EmittedType::FDefinition& Each : Type.Definitions)
    {
        if (!ModuleDefines(Planned, Each.QualifiedName, Definition->Namespaces))
        {
            NewDefinitions.Append(Each.Text);
        }
    }
    if (Added.IsEmpty() && NewDefinitions.IsEmpty())
    {
        return;
    }
    Planned.bWrote = true;
    Planned.bBuilderIncludes = true;

    // Lines of the new members go into the constructor and replication bodies the module has already; a body it lacks
    // comes whole with the new definitions.
    const FClassSites Sites = FindClassSites(Planned, Name, Definition->Namespaces);
    const QRFY_FString ConstructorLines = LinesOfMembers(Type.ConstructorLines, AddedNames);
    const QRFY_FString ReplicationLines = LinesOfMembers(Type.ReplicationLines, AddedNames);
    if (!Added.IsEmpty())
    {
        Added.Declaration = MakeSectionTemplate();
        Insert(Planned, InHeader, Body->Definition.BodyClose, Added.GetCode());
    }
    if (!ConstructorLines.IsEmpty() && Sites.ConstructorFile != NewDefinition &&
        Sites.Constructor.BodyClose != NotFound && Sites.ConstructorFile != InHeader)
    {
        Insert(Planned, Sites.ConstructorFile, Sites.Constructor.BodyClose,
               QRFY_FString::Printf(L"\n%s%s%s", *Indentation, Marker, *ConstructorLines));
        NeedIncludesIn(Planned, Name, Sites.ConstructorFile, Type.ConstructorIncludes, NotFound);
    }
    if (!ReplicationLines.IsEmpty() && Sites.ReplicationFile != NewDefinition &&
        Sites.Replication.BodyClose != NotFound && Sites.ReplicationFile != InHeader)
    {
        Insert(Planned, Sites.ReplicationFile, Sites.Replication.BodyClose,
               QRFY_FString::Printf(L"\n%s%s", Marker, *ReplicationLines));
        NeedIncludesIn(Planned, Name, Sites.ReplicationFile, Type.ReplicationIncludes, NotFound);
    }
    if (!NewDefinitions.IsEmpty())
    {
        Planned.TypeAppends[Name] =
            QRFY_FString::Printf(L"\n%s%s", Marker, *InNamespaces(NewDefinitions, Definition->Namespaces));
    }
}

void RequorifyCodeBuilder::PlanIncludes(FPlan& Planned)
{
    // The includes each file lacks, as one block: in a header above its generated-header include, in a source below
    // the includes it starts with. Every include the merge writes code for is among them.
    if (Planned.bBuilderIncludes)
    {
        Planned.Includes[HeaderFile].insert(HeaderIncludes.begin(), HeaderIncludes.end());
        Planned.Includes[SourceFile].insert(SourceIncludes.begin(), SourceIncludes.end());
    }
    for (const auto& [Index, Includes] : Planned.Includes)
    {
        FMergeFile& File = Planned.Files[static_cast<std::size_t>(Index)];
        const int32_t FileKind = IncludeKindOf(File, Index);
        QRFY_TArray<QRFY_FString> Missing;
        for (const QRFY_FString& Include : Includes)
        {
            if (!File.Model->IncludesHolding(FileKind).contains(Include.GetData()))
            {
                Missing.Add(Include);
            }
        }
        // An empty file without boilerplate takes none: it has no place for them.
        if (Missing.Num() == 0 || File.Text.empty())
        {
            continue;
        }
        const std::size_t Place = IncludePlaceOf(*File.Model, FileKind);
        if (Place == NotFound)
        {
            Planned.Refusal = QRFY_FString::Printf(L"Cannot merge into %s: %s", *Planned.Named,
                                                   *NoIncludePlace(*File.Model, FileKind, File.Where));
            return;
        }
        const QRFY_FString Block = QRFY_FString::Printf(L"\n%s%s\n\n", Marker, *ConcatenateIncludes(Missing));
        const int32_t Site = Index == HeaderFile ? InHeader : Index == SourceFile ? InSource : Index - 2;
        if (FileKind == HeaderFile)
        {
            Insert(Planned, Site, Place, Block);
        }
        else
        {
            InsertAtLineStart(Planned, Site, Place, Block);
        }
    }
}

void RequorifyCodeBuilder::InsertAtLineStart(FPlan& Planned, int32_t File, std::size_t Offset, const QRFY_FString& Code)
{
    FMergeFile& Target = FileOf(Planned, File);
    // At the end of a text whose last line has no line end, the code begins a line of its own.
    if (Offset >= Target.Text.size() && !Target.Text.empty() && Target.Text.back() != L'\n')
    {
        Insert(Planned, File, Target.Text.size(), L"\n" + Code);
        return;
    }
    Insert(Planned, File, Offset, Code);
}

void RequorifyCodeBuilder::Insert(FPlan& Planned, int32_t File, std::size_t Offset, const QRFY_FString& Code)
{
    FileOf(Planned, File).Edits.Add(CodeText::TextEdit{static_cast<int32_t>(Offset), 0, Code});
}

QRFY_FString RequorifyCodeBuilder::Applied(const FMergeFile& File) const
{
    // Inserted lines end as the file's lines do.
    QRFY_TArray<CodeText::TextEdit> Edits = File.Edits;
    if (File.Model && File.Model->LineEnd() != L"\n")
    {
        for (CodeText::TextEdit& Edit : Edits)
        {
            Edit.Replacement = QRFY_FString(WithLineEnds(Edit.Replacement.GetData(), File.Model->LineEnd()));
        }
    }
    return CodeText::ApplyTextEdits(QRFY_FString(File.Text), Edits);
}

QRFY_FString RequorifyCodeBuilder::DefinitionsOfInsertedTypes(const FPlan& Planned) const
{
    QRFY_TArray<CodeText::TextEdit> Removals;
    for (const auto& [Name, Type] : EmittedTypes)
    {
        const auto Action = Planned.Actions.find(Name);
        if (Type.SourceLength > 0 && Action != Planned.Actions.end() && Action->second != EMergeAction::Insert)
        {
            Removals.Add(CodeText::TextEdit{Type.SourceOffset, Type.SourceLength, QRFY_FString()});
        }
    }
    return CodeText::ApplyTextEdits(SourceCode, Removals);
}

QRFY_FString RequorifyCodeBuilder::MissingDelegates(const FPlan& Planned) const
{
    if (GetCoreSettings()->GetDeclareDelegatesInClass())
    {
        return QRFY_FString();
    }
    const CppFileModel& Header = *Planned.Files[HeaderFile].Model;
    QRFY_FString Block;
    for (const auto& [Name, Text] : FileScopeDelegates)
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

QRFY_FString RequorifyCodeBuilder::MakeSectionTemplate() const
{
    return QRFY_FString::Printf(L"\n%s%spublic:\n%s%sprotected:\n%s%sprivate:\n%s%s\n",
                                *GetCoreSettings()->GetIndentation(), Marker, L"#PUBLIC_FUNCTION_SECTION#\n",
                                L"#PUBLIC_PROPERTY_SECTION#\n", L"#PROTECTED_FUNCTION_SECTION#\n",
                                L"#PROTECTED_PROPERTY_SECTION#\n", L"#PRIVATE_FUNCTION_SECTION#\n",
                                L"#PRIVATE_PROPERTY_SECTION#\n");
}

void RequorifyCodeBuilder::RemoveRedundantGetLifetimeReplicatedPropsDefinition(EmittedType& Type)
{
    QRFY_FString& Text = Type.PublicFunctions;
    const int32_t Found =
        Text.Find(L"void GetLifetimeReplicatedProps", ESearchCase::CaseSensitive, ESearchDir::FromStart, 0);
    if (Found == -1)
    {
        return;
    }
    // From the line feed before the declaration (or the start) to the semicolon and a line feed right after it.
    int32_t Start = Text.Find(L"\n", ESearchCase::CaseSensitive, ESearchDir::FromEnd, Found);
    if (Start == -1)
    {
        Start = 0;
    }
    const int32_t Semicolon = Text.Find(L";", ESearchCase::CaseSensitive, ESearchDir::FromStart, Found);
    if (Semicolon == -1)
    {
        return;
    }
    int32_t End = Semicolon + 1;
    if (End < Text.Len())
    {
        try
        {
            if (Text[End] == L'\n')
            {
                ++End;
            }
        }
        catch (const QRFY_FStringException& Failure)
        {
            ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
                std::wstring(L"String access error in ") + RemoveOperation + L": " + Failure.GetOperation(),
                Text.GetData(), std::wstring(RemoveOperation), End);
        }
    }
    if (Start < 0 || Start >= Text.Len())
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            std::wstring(L"Invalid start index for RemoveAt in ") + RemoveOperation, Text.GetData(),
            std::wstring(RemoveOperation), Start);
    }
    const int32_t Count = End - Start;
    if (Count < 0 || Start + Count > Text.Len())
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            std::wstring(L"Invalid count for RemoveAt in ") + RemoveOperation, Text.GetData(),
            std::wstring(RemoveOperation), Start);
    }
    try
    {
        Text.RemoveAt(Start, Count);
    }
    catch (const QRFY_FStringException& Failure)
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            std::wstring(L"RemoveAt failed in ") + RemoveOperation + L": " + Failure.GetOperation(), Text.GetData(),
            std::wstring(RemoveOperation), Start);
    }
}

QRFY_FString JoinSet(const std::set<QRFY_FString>& Elements, const wchar_t* Separator)
{
    QRFY_FString Joined;
    for (const QRFY_FString& Element : Elements)
    {
        Joined.Append(Element).Append(Separator);
    }
    if (!Joined.IsEmpty())
    {
        Joined.LeftChopInline(QRFY_FString(Separator).Len());
    }
    return Joined;
}
} // namespace Quorify
