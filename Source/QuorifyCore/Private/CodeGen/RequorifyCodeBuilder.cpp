// Merging newly generated types and members into an existing header and source instead of writing new files.

#include "CodeGen/RequorifyCodeBuilder.h"

#include "CodeGen/CodeText.h"
#include "CodeGen/RequorifyMergeText.h"
#include "FilterExistingIncludes.h"
#include "Foundation/ReportAndThrow.h"
#include "Parsing/CPPParser.h"
#include "Parsing/CppTypeScan.h"
#include "Parsing/NativeHeaderText.h"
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
constexpr const wchar_t* Marker = L"// Requorified code below\n\n";
constexpr const wchar_t* RemoveOperation =
    L"Quorify::RequorifyCodeBuilder::RemoveRedundantGetLifetimeReplicatedPropsDefinition";
constexpr int32_t HeaderFile = 0;
constexpr int32_t SourceFile = 1;

constexpr const wchar_t* ReplicationFunction = L"GetLifetimeReplicatedProps";

// Definitions for a class that its header declares inside namespaces: the same namespaces opened around them, so that
// "ADoor::Open" names the class there. Text as it is without namespaces.
QRFY_FString InNamespaces(const QRFY_FString& Text, const std::vector<std::wstring>& Namespaces)
{
    if (Namespaces.empty())
    {
        return Text;
    }
    QRFY_FString Wrapped;
    for (const std::wstring& Name : Namespaces)
    {
        Wrapped.Append(Name.empty() ? QRFY_FString(L"namespace\n{\n")
                                    : QRFY_FString::Printf(L"namespace %s\n{\n", Name.c_str()));
    }
    Wrapped.Append(Text);
    if (!Text.EndsWith(L"\n", ESearchCase::CaseSensitive))
    {
        Wrapped.Append(L"\n");
    }
    for (auto Name = Namespaces.rbegin(); Name != Namespaces.rend(); ++Name)
    {
        Wrapped.Append(Name->empty() ? QRFY_FString(L"} // namespace\n")
                                     : QRFY_FString::Printf(L"} // namespace %s\n", Name->c_str()));
    }
    return Wrapped;
}

// The members of Type that the body of the class or struct BodyName in Header declares already. One pass over the
// body answers every name (MemberNameIndex); a delegate type declared in the class is looked for in the body's code.
std::set<QRFY_FString> DeclaredMembers(const CodeBuilder::EmittedType& Type, const QRFY_FString& Header,
                                       const QRFY_FString& BodyName, const QRFY_FString& ModuleName)
{
    const MemberNameIndex Members(Header, BodyName, ModuleName);
    const CPPParser Body(Header, BodyName, ModuleName);
    std::set<QRFY_FString> Declared;
    for (const CodeBuilder::EmittedType::FMember& Member : Type.Members)
    {
        const bool bDeclared =
            Member.IsDelegateType
                ? Body.DeclaresDelegateTypeInClass(Member.Name)
                : Members.Find(Member.Name, Member.IsProperty ? EMemberUse::Variable : EMemberUse::Function) != -1;
        if (bDeclared)
        {
            Declared.insert(Member.Name);
        }
    }
    return Declared;
}

// The lines of the members named in Names, in order.
QRFY_FString LinesOfMembers(const QRFY_TArray<CodeBuilder::EmittedType::FMemberLines>& Lines,
                            const std::set<QRFY_FString>& Names)
{
    QRFY_FString Text;
    for (const CodeBuilder::EmittedType::FMemberLines& Line : Lines)
    {
        if (Names.contains(Line.MemberName))
        {
            Text.Append(Line.Text);
        }
    }
    return Text;
}

// The definitions of Type, but for those named in Skipped, that the parsed source does not define in its code, nor
// (when given) DefinedElsewhere says another source does.
QRFY_FString DefinitionsTheSourceLacks(const CodeBuilder::EmittedType& Type, const CPPParser& Source,
                                       const std::set<QRFY_FString>& Skipped,
                                       const std::function<bool(const QRFY_FString&)>& DefinedElsewhere = nullptr)
{
    QRFY_FString Lacked;
    for (const CodeBuilder::EmittedType::FDefinition& Definition : Type.Definitions)
    {
        if (!Skipped.contains(Definition.QualifiedName) && !Source.DefinesFunction(Definition.QualifiedName) &&
            !(DefinedElsewhere && DefinedElsewhere(Definition.QualifiedName)))
        {
            Lacked.Append(Definition.Text);
        }
    }
    return Lacked;
}

} // namespace

using namespace RequorifyMergeText;

RequorifyCodeBuilder::RequorifyCodeBuilder(const QRFY_FString& InExistingHeader, const QRFY_FString& InExistingSource,
                                           const QRFY_FString& InModuleName)
    : ExistingHeader(InExistingHeader), ExistingSource(InExistingSource), ModuleName(InModuleName)
{
}

RequorifyCodeBuilder::~RequorifyCodeBuilder() = default;

bool RequorifyCodeBuilder::GetCodeText(QRFY_FString& Header, QRFY_FString& Source)
{
    if (ExistingHeader.IsEmpty() && ExistingSource.IsEmpty())
    {
        return CodeBuilder::GetCodeText(Header, Source);
    }
    // An empty file is no place to merge into: it starts as a new file would.
    Header = ExistingHeader.IsEmpty() && !HeaderBoilerplate.IsEmpty() ? FilledHeaderBoilerplate(false) : ExistingHeader;
    Source = ExistingSource.IsEmpty() && !SourceBoilerplate.IsEmpty() ? FilledSourceBoilerplate() : ExistingSource;

    std::map<QRFY_FString, EMergeAction> Actions;
    int32_t FirstInsertedClass = -1;
    for (int32_t Index = 0; Index < EmissionOrder.Num(); ++Index)
    {
        const QRFY_FString& Name = EmissionOrder[Index];
        const EMergeAction Action = ActionFor(Name, EmittedTypes[Name]);
        Actions[Name] = Action;
        if (Action == EMergeAction::Insert && EmittedTypes[Name].Kind == EmittedType::EKind::Class &&
            FirstInsertedClass == -1)
        {
            FirstInsertedClass = Index;
        }
    }
    const QRFY_FString Delegates = MissingDelegates(Header);
    const auto InsertDelegates = [&] {
        CPPParser HeaderParser(Header, QRFY_FString(), ModuleName);
        HeaderParser.AddCodeAfterLastGeneratedInclude(Delegates);
        Header = HeaderParser.Content;
    };
    // Without a new class the delegates stand below the new types, above the classes the header has.
    if (!Delegates.IsEmpty() && FirstInsertedClass == -1)
    {
        InsertDelegates();
    }

    bool Wrote = false;
    int32_t InsertedTypes = 0;
    // From the last type to the first: new types are all inserted at one place, so they end up in emission order.
    for (int32_t Index = static_cast<int32_t>(EmissionOrder.Num()) - 1; Index >= 0; --Index)
    {
        const QRFY_FString Name = EmissionOrder[Index];
        EmittedType& Type = EmittedTypes[Name];
        const EMergeAction Action = Actions[Name];
        if (Action == EMergeAction::Skip || Action == EMergeAction::Keep)
        {
            continue;
        }
        if (Action == EMergeAction::Update)
        {
            Wrote = UpdateDeclaredType(Name, Type, Header, Source) || Wrote;
            continue;
        }
        CPPParser HeaderParser(Header, Name, ModuleName);
        CPPParser CppParser(Source, Name, ModuleName);
        if (Action == EMergeAction::Merge)
        {
            Wrote = MergeRequorifiedClass(Name, Type, HeaderParser, CppParser) || Wrote;
        }
        else
        {
            InsertNewType(Type, InsertedTypes, HeaderParser, CppParser);
            ++InsertedTypes;
            Wrote = true;
        }
        Header = HeaderParser.Content;
        Source = CppParser.Content;
        if (Index == FirstInsertedClass && !Delegates.IsEmpty())
        {
            InsertDelegates();
        }
    }

    if (Wrote)
    {
        AddMissingForwardDeclarations(Header);
    }
    return true;
}

void RequorifyCodeBuilder::AddMissingForwardDeclarations(QRFY_FString& Header) const
{
    // The forward declarations the header lacks, once, above every inserted type.
    if (ForwardDeclarations.empty())
    {
        return;
    }
    CPPParser HeaderParser(Header, QRFY_FString(), ModuleName);
    std::set<QRFY_FString> Missing;
    for (const QRFY_FString& Declaration : ForwardDeclarations)
    {
        if (!HeaderParser.HasForwardDeclaration(Declaration))
        {
            Missing.insert(Declaration);
        }
    }
    if (!Missing.empty())
    {
        HeaderParser.AddCodeAfterGeneratedInclude(QRFY_FString::Printf(L"\n%s%s\n", Marker, *JoinSet(Missing, L"\n")));
        Header = HeaderParser.Content;
    }
}

QRFY_FString RequorifyCodeBuilder::MergeRefusal(const QRFY_FString& HeaderPath, const QRFY_FString& SourcePath) const
{
    if (ExistingHeader.IsEmpty() && ExistingSource.IsEmpty())
    {
        return QRFY_FString();
    }
    // The type the message names: the class merged into the header, else the first type the merge writes.
    QRFY_FString Named;
    for (const QRFY_FString& Name : EmissionOrder)
    {
        const auto Found = EmittedTypes.find(Name);
        const EMergeAction Action =
            Found == EmittedTypes.end() ? EMergeAction::Skip : ActionFor(Name, Found->second);
        if (Action == EMergeAction::Skip || Action == EMergeAction::Keep)
        {
            continue;
        }
        if (Named.IsEmpty() || Action == EMergeAction::Merge)
        {
            Named = Name;
        }
        if (Action != EMergeAction::Merge)
        {
            continue;
        }
        CPPParser HeaderParser(ExistingHeader, Name, ModuleName);
        QRFY_FString Why = HeaderParser.WhyNoClassBody(HeaderPath);
        if (Why.IsEmpty())
        {
            // What the class lacks, planned as the merge plans it.
            EmittedType Lacked = Found->second;
            CPPParser CppParser(ExistingSource, Name, ModuleName);
            if (LeaveOutWhatTheClassHas(Name, Lacked, ExistingHeader, CppParser))
            {
                Why = PlanClass(Name, Lacked, ExistingHeader, ExistingSource, HeaderPath, SourcePath).Refusal;
            }
        }
        if (!Why.IsEmpty())
        {
            return QRFY_FString::Printf(L"Cannot merge into %s: %s", *Name, *Why);
        }
    }
    if (Named.IsEmpty())
    {
        return QRFY_FString();
    }
    for (const auto& [FileKind, Path] : {std::pair{HeaderFile, &HeaderPath}, std::pair{SourceFile, &SourcePath}})
    {
        const QRFY_FString Why = WhyNoIncludes(FileKind, *Path);
        if (!Why.IsEmpty())
        {
            return QRFY_FString::Printf(L"Cannot merge into %s: %s", *Named, *Why);
        }
    }
    // The definitions of the types written whole, and of a type the header declares already, go to the end of the
    // source, into the regions its includes stand in.
    const bool bAppendsOthers = std::any_of(EmittedTypes.begin(), EmittedTypes.end(), [&](const auto& Entry) {
        const EMergeAction Action = ActionFor(Entry.first, Entry.second);
        return (Action == EMergeAction::Insert || Action == EMergeAction::Update) && Entry.second.Definitions.Num() > 0;
    });
    if (bAppendsOthers)
    {
        const QRFY_FString Why = NoDefinitionPlace(CPPParser(ExistingSource, QRFY_FString(), ModuleName), SourcePath);
        if (!Why.IsEmpty())
        {
            return QRFY_FString::Printf(L"Cannot merge into %s: %s", *Named, *Why);
        }
    }
    return QRFY_FString();
}

QRFY_FString RequorifyCodeBuilder::WhyNoIncludes(int32_t FileKind, const QRFY_FString& Where) const
{
    // An empty file starts as a new one would, with its includes.
    const QRFY_FString& Existing = FileKind == HeaderFile ? ExistingHeader : ExistingSource;
    if (Existing.IsEmpty())
    {
        return QRFY_FString();
    }
    // Every include the merge may add to the file: the builder's, and for a header those of the component code and
    // of the interfaces a merged class may gain.
    std::set<QRFY_FString> Includes = FileKind == HeaderFile ? HeaderIncludes : SourceIncludes;
    if (FileKind == HeaderFile)
    {
        for (const auto& [Name, Type] : EmittedTypes)
        {
            if (!Type.IsRequorified)
            {
                continue;
            }
            Includes.insert(Type.ConstructorIncludes.begin(), Type.ConstructorIncludes.end());
            for (const EmittedType::FBase& Base : Type.Interfaces)
            {
                if (!Base.IncludePath.IsEmpty())
                {
                    Includes.insert(Base.IncludePath);
                }
            }
        }
    }
    CPPParser Parser(Existing, QRFY_FString(), ModuleName);
    if (Includes.empty() || FilterExistingIncludes(Parser, Includes, FileKind).Num() == 0 ||
        Parser.HasIncludePlace(FileKind))
    {
        return QRFY_FString();
    }
    return NoIncludePlace(Parser, FileKind, Where);
}

QRFY_TArray<CodeBuilder::EmittedType::FBase> RequorifyCodeBuilder::MissingBases(const QRFY_FString& ClassName,
                                                                                const EmittedType& Type,
                                                                                const QRFY_FString& Header) const
{
    QRFY_TArray<EmittedType::FBase> Missing;
    if (Type.Interfaces.Num() == 0)
    {
        return Missing;
    }
    const CPPParser Parser(Header, ClassName, ModuleName);
    for (const EmittedType::FBase& Base : Type.Interfaces)
    {
        if (!Parser.NamesBase(Base.Name))
        {
            Missing.Add(Base);
        }
    }
    return Missing;
}

bool RequorifyCodeBuilder::AddMissingBases(const QRFY_TArray<EmittedType::FBase>& Missing,
                                           CPPParser& HeaderParser) const
{
    if (Missing.Num() == 0)
    {
        return false;
    }
    // The class implements the interface only when it derives from it: its overrides need the base.
    bool bHasBases = HeaderParser.HasBaseClause();
    QRFY_FString Code;
    for (const EmittedType::FBase& Base : Missing)
    {
        Code.Append(bHasBases ? L", public " : L" : public ");
        Code.Append(Base.Name);
        bHasBases = true;
    }
    return HeaderParser.AddCodeToClassHead(Code);
}

RequorifyCodeBuilder::EMergeAction RequorifyCodeBuilder::ActionFor(const QRFY_FString& Name,
                                                                    const EmittedType& Type) const
{
    if (Type.IsRequorified)
    {
        return Type.IsEmpty() && MissingBases(Name, Type, ExistingHeader).Num() == 0 ? EMergeAction::Skip
                                                                                     : EMergeAction::Merge;
    }
    const std::wstring Code = CodeText::MaskCommentsAndLiterals(ExistingHeader.GetData());
    int32_t Open = 0;
    int32_t Close = 0;
    switch (Type.Kind)
    {
    case EmittedType::EKind::Enum:
        return CodeText::FindTypeBody(Code, L"enum class", Name.GetData(), Open, Close) ? EMergeAction::Keep
                                                                                       : EMergeAction::Insert;
    case EmittedType::EKind::Struct:
        return CodeText::FindTypeBody(Code, L"struct", Name.GetData(), Open, Close) ? EMergeAction::Update
                                                                                   : EMergeAction::Insert;
    case EmittedType::EKind::Interface:
        return CodeText::FindTypeBody(Code, L"class", L"I" + Name.RightChop(1).GetData(), Open, Close)
                   ? EMergeAction::Update
                   : EMergeAction::Insert;
    case EmittedType::EKind::Class:
        break;
    }
    return CodeText::FindTypeBody(Code, L"class", Name.GetData(), Open, Close) ? EMergeAction::Update
                                                                              : EMergeAction::Insert;
}

bool RequorifyCodeBuilder::LeaveOutWhatTheClassHas(const QRFY_FString& ClassName, EmittedType& Type,
                                                   const QRFY_FString& Header, CPPParser& CppParser) const
{
    CPPParser HeaderParser(Header, ClassName, ModuleName);
    if (!HeaderParser.HasClassDefinition())
    {
        return true;
    }
    const std::set<QRFY_FString> Declared = DeclaredMembers(Type, Header, ClassName, ModuleName);
    // A class may declare GetLifetimeReplicatedProps of its own; any other member it shares with the Blueprint came
    // from an earlier merge.
    if (std::none_of(Declared.begin(), Declared.end(),
                     [](const QRFY_FString& Name) { return Name != ReplicationFunction; }))
    {
        return true;
    }

    // Only the members the class lacks, with their lines in the constructor and replication bodies and the
    // definitions the source lacks.
    Type.PublicFunctions.Empty();
    Type.ProtectedFunctions.Empty();
    Type.PrivateFunctions.Empty();
    Type.PublicProperties.Empty();
    Type.ProtectedProperties.Empty();
    Type.PrivateProperties.Empty();
    for (const EmittedType::FMember& Member : Type.Members)
    {
        if (!Declared.contains(Member.Name))
        {
            Type.AddCode(Member.Text, Member.Access, Member.IsProperty);
        }
    }
    // Lines an earlier merge wrote are in the code of the source or the header already.
    const auto LinesOfMissingMembers = [&](const QRFY_TArray<EmittedType::FMemberLines>& Lines) {
        QRFY_FString Text;
        for (const EmittedType::FMemberLines& Line : Lines)
        {
            const bool bInAModuleSource =
                std::any_of(ModuleSources.begin(), ModuleSources.end(), [&](const FModuleSource& Other) {
                    return CPPParser(Other.Text, ClassName, ModuleName).ContainsCode(Line.Text);
                });
            if (!Declared.contains(Line.MemberName) && !CppParser.ContainsCode(Line.Text) &&
                !HeaderParser.ContainsCode(Line.Text) && !bInAModuleSource)
            {
                Text.Append(Line.Text);
            }
        }
        return Text;
    };
    if (!Type.ConstructorBody.IsEmpty())
    {
        Type.ConstructorBody = LinesOfMissingMembers(Type.ConstructorLines);
    }
    if (!Type.ReplicationBody.IsEmpty())
    {
        Type.ReplicationBody = LinesOfMissingMembers(Type.ReplicationLines);
    }
    // The constructor and GetLifetimeReplicatedProps are written by their own steps.
    Type.SourceDefinitions = DefinitionsTheSourceLacks(
        Type, CppParser, {ClassName + L"::" + ClassName, ClassName + L"::" + ReplicationFunction},
        [this](const QRFY_FString& QualifiedName) { return !ModuleSourcesDefining(QualifiedName).empty(); });
    return !Type.IsEmpty() || !Type.ConstructorBody.IsEmpty() || !Type.ReplicationBody.IsEmpty() ||
           !Type.SourceDefinitions.IsEmpty();
}

bool RequorifyCodeBuilder::MergeRequorifiedClass(const QRFY_FString& ClassName, EmittedType& Type,
                                                 CPPParser& HeaderParser, CPPParser& CppParser)
{
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();
    // The members go into the class's own body: a header that does not define the class (once, in a head that can
    // be read) takes nothing.
    const QRFY_FString Why = HeaderParser.WhyNoClassBody(QRFY_FString(L"its header"));
    if (!Why.IsEmpty())
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            L"Cannot merge into " + std::wstring(ClassName.GetData()) + L": " + Why.GetData(),
            HeaderParser.Content.GetData(), std::wstring(L"MergeRequorifiedClass"), 0);
    }
    const QRFY_TArray<EmittedType::FBase> Bases = MissingBases(ClassName, Type, HeaderParser.Content);
    const bool bAddedBases = AddMissingBases(Bases, HeaderParser);
    // Merged again over an earlier merge: only what the class lacks.
    if (!LeaveOutWhatTheClassHas(ClassName, Type, HeaderParser.Content, CppParser))
    {
        if (bAddedBases)
        {
            std::set<QRFY_FString> BaseIncludes;
            for (const EmittedType::FBase& Base : Bases)
            {
                if (!Base.IncludePath.IsEmpty())
                {
                    BaseIncludes.insert(Base.IncludePath);
                }
            }
            AddIncludesToFile(HeaderParser, BaseIncludes, HeaderFile);
        }
        return bAddedBases;
    }

    // Where the constructor and replication code go, refused as MergeRefusal refuses it before anything is written.
    const FClassPlan Plan = PlanClass(ClassName, Type, HeaderParser.Content, CppParser.Content,
                                      QRFY_FString(L"its header"), QRFY_FString(L"its source"));
    if (!Plan.Refusal.IsEmpty())
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            L"Cannot merge into " + std::wstring(ClassName.GetData()) + L": " + Plan.Refusal.GetData(),
            HeaderParser.Content.GetData(), std::wstring(L"MergeRequorifiedClass"), 0);
    }
    NameSubobjectsApart(ClassName, Type, Plan);

    if (HeaderParser.HasGetLifetimeReplicatedProps())
    {
        RemoveRedundantGetLifetimeReplicatedPropsDefinition(Type);
    }
    if (!Type.ConstructorBody.IsEmpty() && HeaderParser.GetConstructorKind() == 0)
    {
        Type.PublicFunctions.Appendf(L"%s%s\n", *Indentation,
                                     *AddedConstructorDeclaration(ClassName, Type.BaseConstructorKind));
    }
    // The component code goes into a constructor the header defines when no source does: the headers that code
    // needs, the header must include then (those it includes already are left out below).
    if (!Type.ConstructorBody.IsEmpty() && Plan.ConstructorFile == InHeader)
    {
        HeaderIncludes.insert(Type.ConstructorIncludes.begin(), Type.ConstructorIncludes.end());
    }
    if (!HeaderIncludes.empty())
    {
        AddIncludesToFile(HeaderParser, HeaderIncludes, HeaderFile);
    }
    if (!SourceIncludes.empty())
    {
        AddIncludesToFile(CppParser, SourceIncludes, SourceFile);
    }

    Type.Declaration = MakeSectionTemplate();

    AddConstructorCode(ClassName, Type, Plan, HeaderParser, CppParser);
    AppendToSource(ClassName, Type, Plan, HeaderParser, CppParser);
    HeaderParser.AddCodeToClassBody(Type.GetCode());
    return true;
}

void RequorifyCodeBuilder::AddToModuleSource(int32_t Index, const QRFY_FString& ClassName,
                                             const std::set<QRFY_FString>& Includes,
                                             const std::function<bool(CPPParser&)>& Insert)
{
    FModuleSource& Other = ModuleSources[static_cast<std::size_t>(Index)];
    CPPParser Parser(Other.Text, ClassName, ModuleName);
    if (!Includes.empty())
    {
        AddIncludesToFile(Parser, Includes, SourceFile);
    }
    if (!Insert(Parser))
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            L"Cannot merge into " + std::wstring(ClassName.GetData()) + L": " + Other.Path.GetData() +
                L" has no body that takes the merged code",
            Parser.Content.GetData(), std::wstring(L"AddToModuleSource"), 0);
    }
    Other.Text = Parser.Content;
    Other.bChanged = true;
}

void RequorifyCodeBuilder::AppendDefinitions(CPPParser& CppParser, const QRFY_FString& Code) const
{
    // An empty source (without boilerplate to start from) takes nothing, as before.
    if (CppParser.Content.IsEmpty())
    {
        return;
    }
    if (!CppParser.AddDefinitionsAtEnd(Code))
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            L"Cannot merge into " + std::wstring(CppParser.ClassName.GetData()) + L": " +
                NoDefinitionPlace(CppParser, QRFY_FString(L"its source")).GetData(),
            CppParser.Content.GetData(), std::wstring(L"AppendDefinitions"), 0);
    }
}

void RequorifyCodeBuilder::AddConstructorCode(const QRFY_FString& ClassName, EmittedType& Type, const FClassPlan& Plan,
                                              CPPParser& HeaderParser, CPPParser& CppParser)
{
    if (Type.ConstructorBody.IsEmpty())
    {
        return;
    }
    const QRFY_FString BodyCode =
        QRFY_FString::Printf(L"\n%s%s%s", *GetCoreSettings()->GetIndentation(), Marker, *Type.ConstructorBody);
    bool bAdded = true;
    switch (Plan.ConstructorFile)
    {
    case InSource:
        bAdded = CppParser.AddCodeToConstructor(BodyCode);
        break;
    case InHeader:
        bAdded = HeaderParser.AddCodeToConstructor(BodyCode);
        break;
    case NewDefinition:
        Type.SourceDefinitions.Appendf(L"%s\n{\n%s}\n", *AddedConstructorHead(ClassName, Type.BaseConstructorKind),
                                       *Type.ConstructorBody);
        break;
    default:
        // In the source of the module that defines the constructor, with the headers the code needs.
        AddToModuleSource(Plan.ConstructorFile, ClassName, Type.ConstructorIncludes,
                          [&BodyCode](CPPParser& Parser) { return Parser.AddCodeToConstructor(BodyCode); });
        break;
    }
    // PlanClass refused a constructor without a body to take the code; one that still has none here is no place to
    // drop the components.
    if (!bAdded)
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            L"Cannot merge into " + std::wstring(ClassName.GetData()) +
                L": its constructor has no body that takes the component code",
            HeaderParser.Content.GetData(), std::wstring(L"MergeRequorifiedClass"), 0);
    }
}

void RequorifyCodeBuilder::AppendToSource(const QRFY_FString& ClassName, const EmittedType& Type,
                                          const FClassPlan& Plan, CPPParser& HeaderParser, CPPParser& CppParser)
{
    // What goes to the end of the source: the definitions, then a new GetLifetimeReplicatedProps when the class has
    // no body of it to take the replication lines. One marker above them, and the class's namespaces around them.
    QRFY_FString Appended = Type.SourceDefinitions;
    if (!Type.ReplicationBody.IsEmpty())
    {
        const QRFY_FString ReplicationCode = QRFY_FString::Printf(L"\n%s%s", Marker, *Type.ReplicationBody);
        switch (Plan.ReplicationFile)
        {
        case InSource:
            CppParser.AddCodeToGetLifetimeReplicatedProps(ReplicationCode);
            break;
        case InHeader:
            HeaderParser.AddCodeToGetLifetimeReplicatedProps(ReplicationCode);
            break;
        case NewDefinition:
            Appended.Appendf(L"void %s::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) "
                             L"const\n{\n%sSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n\n%s}",
                             *ClassName, *GetCoreSettings()->GetIndentation(), *Type.ReplicationBody);
            break;
        default:
            AddToModuleSource(Plan.ReplicationFile, ClassName, Type.ReplicationIncludes, [&](CPPParser& Parser) {
                return Parser.AddCodeToGetLifetimeReplicatedProps(ReplicationCode);
            });
            break;
        }
    }
    if (!Appended.IsEmpty())
    {
        AppendDefinitions(CppParser, QRFY_FString::Printf(L"\n%s%s", Marker,
                                                          *InNamespaces(Appended, HeaderParser.ClassNamespaces())));
    }
}

bool RequorifyCodeBuilder::UpdateDeclaredType(const QRFY_FString& Name, const EmittedType& Type,
                                              QRFY_FString& Header, QRFY_FString& Source)
{
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();
    // An interface's functions live in its "I" class.
    const bool IsStruct = Type.Kind == EmittedType::EKind::Struct;
    const QRFY_FString BodyName = Type.Kind == EmittedType::EKind::Interface ? L"I" + Name.RightChop(1) : Name;
    FTypeDefinition TypeDefinition;
    if (!FindTypeDefinition(CodeText::MaskCommentsAndLiterals(Header.GetData()), BodyName.GetData(),
                            IsStruct ? ETypeKeyword::Struct : ETypeKeyword::Class, TypeDefinition) ||
        TypeDefinition.BodyClose == std::wstring::npos)
    {
        return false;
    }

    const std::set<QRFY_FString> Declared = DeclaredMembers(Type, Header, BodyName, ModuleName);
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
    CPPParser CppParser(Source, Name, ModuleName);
    const QRFY_FString NewDefinitions = DefinitionsTheSourceLacks(Type, CppParser, {});
    if (Added.IsEmpty() && NewDefinitions.IsEmpty())
    {
        return false;
    }
    // Lines of the new members go into the constructor and replication bodies the source has already; a body the
    // source lacks comes whole with the new definitions.
    const QRFY_FString ConstructorLines = LinesOfMembers(Type.ConstructorLines, AddedNames);
    const QRFY_FString ReplicationLines = LinesOfMembers(Type.ReplicationLines, AddedNames);
    const bool HasConstructor = CppParser.DefinesFunction(Name + L"::" + Name);
    const bool HasReplication = CppParser.DefinesFunction(Name + L"::" + ReplicationFunction);

    if (!HeaderIncludes.empty() || !SourceIncludes.empty())
    {
        CPPParser HeaderParser(Header, Name, ModuleName);
        AddIncludesToFile(HeaderParser, HeaderIncludes, HeaderFile);
        AddIncludesToFile(CppParser, SourceIncludes, SourceFile);
        Header = HeaderParser.Content;
    }
    int32_t Open = 0;
    int32_t Close = 0;
    // The header may have gained includes above the type: its body is found again.
    if (!Added.IsEmpty() && CodeText::FindTypeBody(CodeText::MaskCommentsAndLiterals(Header.GetData()),
                                                   IsStruct ? L"struct" : L"class", BodyName.GetData(), Open, Close))
    {
        Added.Declaration = MakeSectionTemplate();
        Header.InsertAt(Close, Added.GetCode());
    }
    if (!ConstructorLines.IsEmpty() && HasConstructor)
    {
        CppParser.AddCodeToConstructor(QRFY_FString::Printf(L"\n%s%s%s", *Indentation, Marker, *ConstructorLines));
    }
    if (!ReplicationLines.IsEmpty() && HasReplication)
    {
        CppParser.AddCodeToGetLifetimeReplicatedProps(QRFY_FString::Printf(L"\n%s%s", Marker, *ReplicationLines));
    }
    if (!NewDefinitions.IsEmpty())
    {
        AppendDefinitions(CppParser, QRFY_FString::Printf(L"\n%s%s", Marker,
                                                          *InNamespaces(NewDefinitions, TypeDefinition.Namespaces)));
    }
    Source = CppParser.Content;
    return true;
}

void RequorifyCodeBuilder::InsertNewType(EmittedType& Type, int32_t InsertedTypes, CPPParser& HeaderParser,
                                         CPPParser& CppParser)
{
    QRFY_FString TypeCode = QRFY_FString::Printf(L"\n%s\n", *Type.GetCode());
    if (InsertedTypes < static_cast<int64_t>(EmittedTypes.size()) - 1)
    {
        TypeCode.Append(GetCoreSettings()->GetNewLinesBetweenTypes_Str());
    }
    HeaderParser.AddCodeAfterLastGeneratedInclude(TypeCode);

    if (!HeaderIncludes.empty())
    {
        AddIncludesToFile(HeaderParser, HeaderIncludes, HeaderFile);
    }
    if (!SourceIncludes.empty())
    {
        AddIncludesToFile(CppParser, SourceIncludes, SourceFile);
    }

    if (!SourceCode.IsEmpty())
    {
        // The definitions of merged and updated classes are written into the existing source by their own steps;
        // only those of inserted types are appended here.
        const QRFY_FString NewDefinitions = DefinitionsOfInsertedTypes();
        if (!NewDefinitions.IsEmpty())
        {
            AppendDefinitions(CppParser, NewDefinitions);
        }
        SourceCode.Empty();
    }
}

QRFY_FString RequorifyCodeBuilder::DefinitionsOfInsertedTypes() const
{
    QRFY_TArray<CodeText::TextEdit> Removals;
    for (const auto& [Name, Type] : EmittedTypes)
    {
        if (Type.SourceLength > 0 && ActionFor(Name, Type) != EMergeAction::Insert)
        {
            Removals.Add(CodeText::TextEdit{Type.SourceOffset, Type.SourceLength, QRFY_FString()});
        }
    }
    return CodeText::ApplyTextEdits(SourceCode, Removals);
}

QRFY_FString RequorifyCodeBuilder::MissingDelegates(const QRFY_FString& Header) const
{
    if (GetCoreSettings()->GetDeclareDelegatesInClass())
    {
        return QRFY_FString();
    }
    const CPPParser Parser(Header, QRFY_FString(), ModuleName);
    QRFY_FString Block;
    for (const auto& [Name, Text] : FileScopeDelegates)
    {
        if (Parser.DeclaresDelegateType(Name))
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

void RequorifyCodeBuilder::AddIncludesToFile(CPPParser& Parser, const std::set<QRFY_FString>& Includes,
                                             int32_t FileKind)
{
    const QRFY_TArray<QRFY_FString> FilteredIncludes = FilterExistingIncludes(Parser, Includes, FileKind);
    if (FilteredIncludes.Num() == 0)
    {
        return;
    }
    // MergeRefusal turns a file without a place away before the run writes anything; code merged without the
    // includes it needs would not compile.
    if (!Parser.AddIncludes(QRFY_FString::Printf(L"\n%s%s\n\n", Marker, *ConcatenateIncludes(FilteredIncludes)),
                            FileKind))
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            L"Cannot merge into " + std::wstring(Parser.ClassName.GetData()) + L": " +
                NoIncludePlace(Parser, FileKind, QRFY_FString(FileKind == HeaderFile ? L"its header" : L"its source"))
                    .GetData(),
            Parser.Content.GetData(), std::wstring(L"AddIncludesToFile"), 0);
    }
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
