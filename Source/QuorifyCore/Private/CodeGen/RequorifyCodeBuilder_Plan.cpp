// Planning the merge of a class into its existing native class: where its constructor code, replication lines and
// definitions go, what the class has already, which of its components are named apart from the subobjects the class's
// code creates, and why the existing files refuse the merge.

#include "CodeGen/RequorifyCodeBuilder.h"
#include "CodeGen/RequorifyMergeText.h"
#include "CodeGen/RequorifyPlan.h"

#include "Contexts/ContextHelpers.h"
#include "Foundation/CaseFold.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// Offsets from the file models use npos to mean "absent"; every site and place field below
// (BodyOpen, BodyClose, BaseColon, Region, ParametersOpen) is checked against it before it is used
// as a position.
constexpr std::size_t NotFound = std::wstring::npos;
// The parent's constructor takes the object initializer.
constexpr int32_t ObjectInitializerKind = 2;

// Why the component code of the merged class ClassName cannot go into the constructor its header declares without a
// body here, with the form Form at Line, naming the header and the source as HeaderWhere and SourceWhere.
QRFY_FString NoConstructorBody(const QRFY_FString& ClassName, EConstructorForm Form, int32_t Line,
                               int32_t BaseConstructorKind, const QRFY_FString& HeaderWhere,
                               const QRFY_FString& SourceWhere)
{
    // Defaulted and Deleted report the header line of the constructor. Every other form falls to
    // the default case. From PlanMergedClass that case is the Declared one: a constructor is
    // declared, but no file of the plan holds its body.
    switch (Form)
    {
    case EConstructorForm::Defaulted:
        // The remedy quotes the texts that AddedConstructorDeclaration and AddedConstructorHead
        // produce. With BaseConstructorKind 2, both take "const FObjectInitializer&
        // ObjectInitializer". With any other kind, both take no parameters.
        return QRFY_FString::Printf(
            L"its constructor at line %d of %s is defaulted (\"= default\"), so the component "
            L"code has no body to go into: declare it as \"%s\" there, define it in %s "
            L"(\"%s\" with an empty body), and convert again",
            Line, *HeaderWhere, *RequorifyMergeText::AddedConstructorDeclaration(ClassName, BaseConstructorKind),
            *SourceWhere, *RequorifyMergeText::AddedConstructorHead(ClassName, BaseConstructorKind));
    // No remedy is offered here: a deleted constructor is reported only with its line and the
    // header's name.
    case EConstructorForm::Deleted:
        return QRFY_FString::Printf(L"its constructor at line %d of %s is deleted (\"= delete\"), so the class cannot "
                                    L"create the components the Blueprint adds",
                                    Line, *HeaderWhere);
    // The class name is printed here, not a line, because a declaration with no body found gives
    // no definition to point at.
    default:
        return QRFY_FString::Printf(L"the constructor of %s is declared, but its body is in neither %s nor %s nor "
                                    L"another source of its module: the component code cannot be added to it",
                                    *ClassName, *HeaderWhere, *SourceWhere);
    }
}

// Why the class's definition in the header cannot take members (CPPParser::WhyNoClassBody), or empty when it can.
QRFY_FString WhyNoClassBody(const CppFileModel& Header, const QRFY_FString& ClassName, const QRFY_FString& Where)
{
    // Found is null when the header never names the class. Definitions then refers to the empty
    // None, so the checks below need no null test.
    const FTypeDefinitions* Found = Header.TypeDefinitionsOf(ClassName.GetData());
    const std::vector<FTypeDefinition> None;
    const std::vector<FTypeDefinition>& Definitions = Found != nullptr ? Found->Classes : None;
    if (Definitions.size() > 1)
    {
        return QRFY_FString::Printf(L"the class is defined more than once in %s, at lines %d and %d", *Where,
                                    Header.LineAt(Definitions[0].Keyword), Header.LineAt(Definitions[1].Keyword));
    }
    // Exactly one definition whose closing brace was found is the only case that accepts members.
    if (Definitions.size() == 1 && Definitions[0].BodyClose != NotFound)
    {
        return QRFY_FString();
    }
    // A head that could not be parsed is reported only when no definition was read at all. With
    // one readable definition, the size checks above decide.
    if (Definitions.empty() && Found != nullptr && Found->UnreadableHead != NotFound)
    {
        return QRFY_FString::Printf(L"the head of its definition at line %d of %s could not be read",
                                    Header.LineAt(Found->UnreadableHead), *Where);
    }
    // This is also reached when the single definition has no closing brace, not only when the
    // class is absent.
    return QRFY_FString::Printf(L"no definition of the class was found in %s", *Where);
}

// The first definition of Member of the class in the file, in the class's namespaces; null for none.
const FMemberDefinition* OwnDefinition(const CppFileModel& File, const QRFY_FString& ClassName,
                                       const std::vector<std::wstring>& Namespaces, const std::wstring& Member)
{
    // Member is the bare name after "::". The constructor is looked up by the class name itself,
    // so "AMyActor" finds AMyActor::AMyActor.
    return File.DefinitionOf(ClassName.GetData(), Member, Namespaces);
}
} // namespace

namespace RequorifyMergeText
{
// For example, ClassName "AMyActor" with kind 2 gives "AMyActor(const FObjectInitializer&
// ObjectInitializer);". Any other kind gives "AMyActor();".
QRFY_FString AddedConstructorDeclaration(const QRFY_FString& ClassName, int32_t BaseConstructorKind)
{
    return BaseConstructorKind == ObjectInitializerKind
               ? QRFY_FString::Printf(L"%s(const FObjectInitializer& ObjectInitializer);", *ClassName)
               : QRFY_FString::Printf(L"%s();", *ClassName);
}

// Only the head is built, with no braces. PlanMergedClass appends the body as "\n{\n...}\n". The
// initializer form forwards ObjectInitializer to Super so the parent constructor still gets it.
QRFY_FString AddedConstructorHead(const QRFY_FString& ClassName, int32_t BaseConstructorKind)
{
    return BaseConstructorKind == ObjectInitializerKind
               ? QRFY_FString::Printf(L"%s::%s(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)",
                                      *ClassName, *ClassName)
               : QRFY_FString::Printf(L"%s::%s()", *ClassName, *ClassName);
}

// Three reasons are chosen in order. Kind 0 means no generated-header include. Otherwise,
// SourcePlaces().Region means the first code sits in a conditional region with no include above
// it. Failing both, there is simply no include before the first code.
QRFY_FString NoIncludePlace(const CppFileModel& File, int32_t FileKind, const QRFY_FString& Where)
{
    if (FileKind == 0)
    {
        return QRFY_FString::Printf(L"%s has no line that includes its generated header, above which the includes "
                                    L"the merged code needs could go",
                                    *Where);
    }
    // The region is read in the if-initializer, so the fallback message below is used only when no
    // such region was found.
    if (const std::size_t Region = File.SourcePlaces().Region; Region != NotFound)
    {
        return QRFY_FString::Printf(L"%s has no #include line above the conditional region at line %d, which holds "
                                    L"its first code: includes the merged code needs would hold only where that region "
                                    L"is compiled",
                                    *Where, File.LineAt(Region));
    }
    return QRFY_FString::Printf(L"%s has no #include line before its first code, below which the includes the merged "
                                L"code needs could go",
                                *Where);
}

// An empty refusal means the source can take appended definitions. A found AppendRegion means the
// includes sit in a branch that another branch follows.
QRFY_FString NoDefinitionPlace(const CppFileModel& Source, const QRFY_FString& Where)
{
    // An empty source text never refuses, because Region stays NotFound for it.
    const std::size_t Region = Source.Text().empty() ? NotFound : Source.SourcePlaces().AppendRegion;
    if (Region == NotFound)
    {
        return QRFY_FString();
    }
    return QRFY_FString::Printf(L"%s holds its includes in a branch of the conditional region at line %d that another "
                                L"branch follows: the definitions the merge appends would stand in another branch than "
                                L"the includes they need",
                                *Where, Source.LineAt(Region));
}

// This message is for the types inserted whole, which go below the generated-header include.
QRFY_FString NoTypePlace(const QRFY_FString& Where)
{
    return QRFY_FString::Printf(L"%s has no line that includes its generated header, below which the new types could go",
                                *Where);
}
} // namespace RequorifyMergeText

namespace RequorifyPlanDetail
{
// The namespaces are opened outermost first; an empty name opens an anonymous namespace. For
// example, {"Game", ""} and "void A::F(){}\n" give "namespace Game\n{\nnamespace\n{\nvoid
// A::F(){}\n} // namespace\n} // namespace Game\n".
QRFY_FString InNamespaces(const QRFY_FString& Text, const std::vector<std::wstring>& Namespaces)
{
    // Without namespaces the text is returned as is, so no trailing newline is added in that case.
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
    // The newline ensures that the first closing brace starts its own line even when Text ends
    // mid-line.
    if (!Text.EndsWith(L"\n", ESearchCase::CaseSensitive))
    {
        Wrapped.Append(L"\n");
    }
    // Walking in reverse closes the innermost namespace first, matching the order in which they
    // were opened.
    for (auto Name = Namespaces.rbegin(); Name != Namespaces.rend(); ++Name)
    {
        Wrapped.Append(Name->empty() ? QRFY_FString(L"} // namespace\n")
                                     : QRFY_FString::Printf(L"} // namespace %s\n", Name->c_str()));
    }
    return Wrapped;
}

// A member counts as declared when the existing body names it for the same use. Delegate types are
// matched by name in DelegateTypes. Properties are matched only as variables and functions only as
// functions, so a property and a function sharing a name do not hide each other. Find returns -1
// for absent.
std::set<QRFY_FString> DeclaredMembers(const CodeBuilder::EmittedType& Type, const FCppClassBody& Body)
{
    std::set<QRFY_FString> Declared;
    for (const CodeBuilder::EmittedType::FMember& Member : Type.Members)
    {
        const bool bDeclared = Member.IsDelegateType
                                   ? Body.DelegateTypes.contains(Member.Name.GetData())
                                   : Body.Members.Find(Member.Name, Member.IsProperty ? EMemberUse::Variable
                                                                                      : EMemberUse::Function) != -1;
        if (bDeclared)
        {
            Declared.insert(Member.Name);
        }
    }
    return Declared;
}

// The texts are concatenated in the order of Lines, not of Names, so the emitted order of the
// lines is kept.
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

// These are the interfaces of the emitted type that the class's base list does not name yet. With
// no class body or no base colon, every interface is missing. An interface with an empty name
// always counts as missing.
QRFY_TArray<CodeBuilder::EmittedType::FBase> MissingBases(const CppFileModel& Header, const QRFY_FString& ClassName,
                                                         const CodeBuilder::EmittedType& Type)
{
    QRFY_TArray<CodeBuilder::EmittedType::FBase> Missing;
    const FCppClassBody* Body = Header.ClassBodyOf(ClassName.GetData());
    for (const CodeBuilder::EmittedType::FBase& Base : Type.Interfaces)
    {
        // The match is by word of the base list, so "IInteractable" is found in "public AActor,
        // public IInteractable".
        const bool bNamed = Body != nullptr && Body->Definition.BaseColon != NotFound &&
                            !Base.Name.IsEmpty() && Body->BaseWords.contains(Base.Name.GetData());
        if (!bNamed)
        {
            Missing.Add(Base);
        }
    }
    return Missing;
}

// Only bare "\n" is rewritten. An existing "\r\n" is copied unchanged, so "a\nb\r\nc" with L"\r\n"
// becomes "a\r\nb\r\nc" and not "\r\r\n". The Index == 0 test keeps Text[Index - 1] in range.
std::wstring WithLineEnds(const std::wstring& Text, const std::wstring& LineEnd)
{
    std::wstring Out;
    Out.reserve(Text.size());
    for (std::size_t Index = 0; Index < Text.size(); ++Index)
    {
        if (Text[Index] == L'\n' && (Index == 0 || Text[Index - 1] != L'\r'))
        {
            Out.append(LineEnd);
            continue;
        }
        Out.push_back(Text[Index]);
    }
    return Out;
}
} // namespace RequorifyPlanDetail

using namespace RequorifyMergeText;
using namespace RequorifyPlanDetail;

// The name is split at the first "::". "AMyActor::BeginPlay" gives Scope "AMyActor" and Member
// "BeginPlay", while "A::B::C" gives Member "B::C". A name with no "::" is never counted as
// defined. Every plan file is searched: the header, the source and each module source.
bool RequorifyCodeBuilder::ModuleDefines(const FPlan& Planned, const QRFY_FString& QualifiedName,
                                         const std::vector<std::wstring>& Namespaces) const
{
    const std::wstring& Name = QualifiedName.GetData();
    const std::size_t Colons = Name.find(L"::");
    if (Colons == NotFound)
    {
        return false;
    }
    const QRFY_FString Scope(Name.substr(0, Colons));
    const std::wstring Member = Name.substr(Colons + 2);
    return std::any_of(Planned.Files.begin(), Planned.Files.end(), [&](const FMergeFile& File) {
        return OwnDefinition(*File.Model, Scope, Namespaces, Member) != nullptr;
    });
}

// Planned.Files holds the header at 0 and the source at 1. From index 2 on it holds the module
// sources, in ModuleSources order. Refusals about those sources are only recorded in Sites;
// PlanMergedClass decides whether they apply.
RequorifyCodeBuilder::FClassSites RequorifyCodeBuilder::FindClassSites(
    const FPlan& Planned, const QRFY_FString& ClassName, const std::vector<std::wstring>& Namespaces) const
{
    FClassSites Sites;
    const CppFileModel& Header = *Planned.Files[0].Model;
    const CppFileModel& Source = *Planned.Files[1].Model;
    // The one other file of the module that defines Member; refused when two do.
    const auto InModuleFile = [&](const std::wstring& Member, const wchar_t* What, QRFY_FString& Refusal,
                                  FConstructorSite& Site) {
        // Every module source is scanned. The site of the first one defining Member is kept, and
        // each defining file is recorded by its ModuleSources position (plan index minus 2).
        std::vector<int32_t> Defining;
        for (std::size_t Index = 2; Index < Planned.Files.size(); ++Index)
        {
            if (const FMemberDefinition* Found = OwnDefinition(*Planned.Files[Index].Model, ClassName, Namespaces, Member))
            {
                if (Defining.empty())
                {
                    // Later definitions do not overwrite Site, so the reported site matches the
                    // first path named in a refusal.
                    Site = Found->Site;
                }
                Defining.push_back(static_cast<int32_t>(Index) - 2);
            }
        }
        if (Defining.size() > 1)
        {
            Refusal = QRFY_FString::Printf(L"its %s is defined in both %s and %s: the code the merge adds to it "
                                           L"would go into only one of them",
                                           What, *ModuleSources[static_cast<std::size_t>(Defining[0])].Path,
                                           *ModuleSources[static_cast<std::size_t>(Defining[1])].Path);
        }
        // The first defining file is returned even when a refusal was set, so the site is still
        // filled in. The refusal is carried to PlanMergedClass through the Refusal reference.
        return Defining.empty() ? NewDefinition : Defining[0];
    };
    const FCppClassBody* Body = Header.ClassBodyOf(ClassName.GetData());

    // The constructor: the one the source defines, else another file of the module, else the header's class body.
    const FMemberDefinition* InSourceConstructor = OwnDefinition(Source, ClassName, Namespaces, ClassName.GetData());
    // A constructor in the source counts only when its body closes. A declaration-only match falls
    // through to the module files and the header.
    if (InSourceConstructor != nullptr && InSourceConstructor->Site.BodyClose != NotFound)
    {
        Sites.ConstructorFile = InSource;
        Sites.Constructor = InSourceConstructor->Site;
    }
    else if (const int32_t Other =
                 InModuleFile(ClassName.GetData(), L"constructor", Sites.ConstructorRefusal, Sites.Constructor);
             Other != NewDefinition)
    {
        Sites.ConstructorFile = Other;
    }
    else if (Body != nullptr && Body->Constructor.ParametersOpen != NotFound)
    {
        const FConstructorSite& Site = Body->Constructor;
        // ParametersOpen is clamped to the text size before LineAt. The line is kept for every
        // header form and used only in refusal messages.
        Sites.HeaderFormLine = Header.LineAt(std::min(Site.ParametersOpen, Header.Text().size()));
        if (Site.BodyOpen != NotFound)
        {
            // With an opening brace, the form is WithBody if the body closes and Declared
            // otherwise.
            Sites.HeaderForm = Site.BodyClose != NotFound ? EConstructorForm::WithBody : EConstructorForm::Declared;
        }
        else
        {
            // Without a body, the text after the parameter list decides between "= default" and "=
            // delete". Anything else counts as a plain declaration.
            const EBodilessForm Form = BodilessFormOf(Header.Text(), Site);
            Sites.HeaderForm = Form == EBodilessForm::Defaulted  ? EConstructorForm::Defaulted
                               : Form == EBodilessForm::Deleted  ? EConstructorForm::Deleted
                                                                 : EConstructorForm::Declared;
        }
        // Only a header constructor with a full body becomes the target. The other forms leave
        // ConstructorFile as FClassSites holds it, and HeaderForm carries the reason
        // PlanMergedClass reports.
        if (Sites.HeaderForm == EConstructorForm::WithBody)
        {
            Sites.ConstructorFile = InHeader;
            Sites.Constructor = Site;
        }
    }

    // GetLifetimeReplicatedProps: the one the source defines, else another file, else the header (in the class body
    // or after it).
    const FMemberDefinition* InSourceReplication = OwnDefinition(Source, ClassName, Namespaces, ReplicationFunction);
    // The out-of-class header definition is looked up in advance but is used only as the last
    // choice, after an inline body in the class.
    const FMemberDefinition* InHeaderReplication = OwnDefinition(Header, ClassName, Namespaces, ReplicationFunction);
    // As with the constructor, only a closed body in the source takes the replication lines.
    if (InSourceReplication != nullptr && InSourceReplication->Site.BodyClose != NotFound)
    {
        Sites.ReplicationFile = InSource;
        Sites.Replication = InSourceReplication->Site;
    }
    else if (const int32_t Other =
                 InModuleFile(ReplicationFunction, L"GetLifetimeReplicatedProps", Sites.ReplicationRefusal,
                              Sites.Replication);
             Other != NewDefinition)
    {
        Sites.ReplicationFile = Other;
    }
    else if (Body != nullptr && Body->Replication.BodyOpen != NotFound && Body->Replication.BodyClose != NotFound)
    {
        // A GetLifetimeReplicatedProps defined inside the class body wins over one defined after
        // the class in the same header.
        Sites.ReplicationFile = InHeader;
        Sites.Replication = Body->Replication;
    }
    else if (InHeaderReplication != nullptr && InHeaderReplication->Site.BodyClose != NotFound)
    {
        // This is a definition in the header placed outside the class body, for example inline
        // after the class.
        Sites.ReplicationFile = InHeader;
        Sites.Replication = InHeaderReplication->Site;
    }
    return Sites;
}

bool RequorifyCodeBuilder::LeaveOutWhatTheClassHas(const FPlan& Planned, const QRFY_FString& ClassName,
                                                   EmittedType& Type, const FClassSites& Sites,
                                                   const std::vector<std::wstring>& Namespaces) const
{
    // ClassBodyOf is dereferenced unchecked. PlanMergedClass calls this only after WhyNoClassBody
    // found one readable definition.
    const FCppClassBody& Body = *Planned.Files[0].Model->ClassBodyOf(ClassName.GetData());
    const std::set<QRFY_FString> Declared = DeclaredMembers(Type, Body);
    // A class may declare GetLifetimeReplicatedProps of its own; any other member it shares with the Blueprint came
    // from an earlier merge.
    if (std::none_of(Declared.begin(), Declared.end(),
                     [](const QRFY_FString& Name) { return Name != ReplicationFunction; }))
    {
        // If the class declares none of the members, or only GetLifetimeReplicatedProps, this is a
        // first merge. Type is kept whole and the result is true.
        return true;
    }

    // Only the members the class lacks, with their lines in the constructor and replication bodies and the
    // definitions the module lacks.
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
            // AddCode puts each kept member back under its own access level and as property or
            // function, as it was emitted.
            Type.AddCode(Member.Text, Member.Access, Member.IsProperty);
        }
    }
    // A line an earlier merge wrote is in the class's own constructor, or its own GetLifetimeReplicatedProps: the code
    // of another class (or of another function) creates another object's subobject, or serves another.
    const auto BodyOf = [&](int32_t File, const FConstructorSite& Site) {
        // An empty index is used when the target is a new definition or has no closed body, so no
        // line is dropped as already present.
        return File == NewDefinition || Site.BodyClose == NotFound
                   ? CodeLineIndex()
                   : CodeLineIndex(Planned.Files[static_cast<std::size_t>(FileIndexOf(File))].Text, Site.BodyOpen,
                                   Site.BodyClose);
    };
    // A line is kept only when its member is new and its exact text is not already in the existing
    // body. For example, a CreateDefaultSubobject line for an already declared component is
    // dropped, even if the body lacks it.
    const auto LinesOfMissingMembers = [&](const QRFY_TArray<EmittedType::FMemberLines>& Lines,
                                           const CodeLineIndex& Existing) {
        QRFY_FString Text;
        for (const EmittedType::FMemberLines& Line : Lines)
        {
            if (!Declared.contains(Line.MemberName) && !Existing.Contains(Line.Text.GetData()))
            {
                Text.Append(Line.Text);
            }
        }
        return Text;
    };
    // Empty bodies stay empty, so a type without constructor or replication code gains none here.
    if (!Type.ConstructorBody.IsEmpty())
    {
        Type.ConstructorBody = LinesOfMissingMembers(Type.ConstructorLines, BodyOf(Sites.ConstructorFile, Sites.Constructor));
    }
    if (!Type.ReplicationBody.IsEmpty())
    {
        Type.ReplicationBody =
            LinesOfMissingMembers(Type.ReplicationLines, BodyOf(Sites.ReplicationFile, Sites.Replication));
    }
    // The constructor and GetLifetimeReplicatedProps are written by their own steps.
    Type.SourceDefinitions.Empty();
    // SourceDefinitions is rebuilt from Definitions. A definition is skipped when it is the
    // constructor or replication function, which later steps write, or when any plan file already
    // defines it.
    for (const EmittedType::FDefinition& Definition : Type.Definitions)
    {
        // For ClassName "AMyActor", the names "AMyActor::AMyActor" and
        // "AMyActor::GetLifetimeReplicatedProps" are the two skipped here.
        const bool bOwnStep = Definition.QualifiedName == ClassName + L"::" + ClassName ||
                              Definition.QualifiedName == ClassName + L"::" + ReplicationFunction;
        if (!bOwnStep && !ModuleDefines(Planned, Definition.QualifiedName, Namespaces))
        {
            Type.SourceDefinitions.Append(Definition.Text);
        }
    }
    // False means this merge adds nothing to the class: no members, no body lines and no
    // definitions.
    return !Type.IsEmpty() || !Type.ConstructorBody.IsEmpty() || !Type.ReplicationBody.IsEmpty() ||
           !Type.SourceDefinitions.IsEmpty();
}

void RequorifyCodeBuilder::NameSubobjectsApart(FPlan& Planned, const QRFY_FString& ClassName, EmittedType& Type,
                                               const FClassSites& Sites, const std::vector<std::wstring>& Namespaces)
{
    // The components the body creates; without any, nothing is to be kept apart.
    std::vector<int32_t> Created;
    // A subobject counts as created by this merge only if its creation line survived
    // LeaveOutWhatTheClassHas in ConstructorBody.
    for (int32_t Index = 0; Index < Type.Subobjects.Num(); ++Index)
    {
        if (Type.ConstructorBody.Contains(Type.Subobjects[Index].CreationLine, ESearchCase::CaseSensitive))
        {
            Created.push_back(Index);
        }
    }
    if (Created.empty())
    {
        return;
    }
    // Every subobject the class's definitions create (a default subobject can only be made while the object is
    // constructed, by the constructor or a function it calls), then those of its parents in the project.
    struct FExisting
    {
        QRFY_FString ClassName;
        QRFY_FString Path;
        int32_t Line = 0;
    };
    // Keys are case-folded, so "Mesh" and "mesh" clash. emplace keeps the first entry, so the
    // class's own creations win over inherited ones with the same folded name.
    std::map<std::wstring, FExisting> Existing;
    std::vector<const CppFileModel*> Models;
    // The models are listed in plan order, so Subobject.File indexes Planned.Files directly.
    for (const FMergeFile& File : Planned.Files)
    {
        Models.push_back(File.Model.get());
    }
    for (const FClassSubobject& Subobject : SubobjectsOfClass(Models, ClassName.GetData(), Namespaces))
    {
        const FMergeFile& File = Planned.Files[Subobject.File];
        const int32_t Line = File.Model->LineAt(Subobject.Creation.Call);
        // An empty name means the creation call does not name the subobject with a string literal.
        // The whole merge is refused at once, because no clash could be ruled out.
        if (Subobject.Creation.Name.empty())
        {
            // This only decides the wording of the refusal: a call between the constructor's
            // braces in the constructor's own file is reported as "the constructor".
            const bool bInConstructor = FileIndexOf(Sites.ConstructorFile) == static_cast<int32_t>(Subobject.File) &&
                                        Sites.ConstructorFile != NewDefinition &&
                                        Subobject.Creation.Call > Sites.Constructor.BodyOpen &&
                                        Subobject.Creation.Call < Sites.Constructor.BodyClose;
            const QRFY_FString Where = bInConstructor            ? QRFY_FString(L"the constructor")
                                       : Subobject.Member.empty() ? QRFY_FString(L"the class body")
                                                                  : QRFY_FString::Printf(L"its function %s",
                                                                                         Subobject.Member.c_str());
            Planned.Refusal = QRFY_FString::Printf(
                L"Cannot merge into %s: %s creates a default subobject at line %d of %s under a name that is no string "
                L"literal, so the names of the components the Blueprint adds cannot be kept apart from it: write the "
                L"name there as TEXT(\"...\")",
                *ClassName, *Where, Line, *File.Where);
            return;
        }
        // File 0 maps to the header path, 1 to the source path, and any other value to
        // ModuleSources[File - 2].
        const QRFY_FString& Path = Subobject.File == 0   ? ExistingHeaderPath
                                   : Subobject.File == 1 ? ExistingSourcePath
                                                         : ModuleSources[Subobject.File - 2].Path;
        Existing.emplace(FoldedCase(Subobject.Creation.Name), FExisting{ClassName, Path, Line});
    }
    // Inherited names are added after the class's own. An inherited name equal to one already in
    // the map does not replace its entry.
    for (const FInheritedSubobject& Inherited : Type.InheritedSubobjects)
    {
        Existing.emplace(FoldedCase(Inherited.Name.GetData()),
                         FExisting{Inherited.ClassName, Inherited.Path, Inherited.Line});
    }

    // Taken begins with every existing name. Created names that do not clash are added below, so
    // each new name avoids those too.
    std::set<std::wstring> Taken;
    for (const auto& [Name, Where] : Existing)
    {
        Taken.insert(Name);
    }
    std::vector<std::pair<int32_t, const FExisting*>> Clashing;
    for (const int32_t Index : Created)
    {
        const std::wstring Folded = FoldedCase(Type.Subobjects[Index].Name.GetData());
        const auto Clash = Existing.find(Folded);
        // Clashing names are only collected here. They are renamed after the loop, once Taken
        // holds every non-clashing created name.
        if (Clash != Existing.end())
        {
            Clashing.emplace_back(Index, &Clash->second);
        }
        else
        {
            Taken.insert(Folded);
        }
    }
    for (const auto& [Index, Clash] : Clashing)
    {
        EmittedType::FSubobject& Subobject = Type.Subobjects[Index];
        // The loop retries until the folded name is free. Adding each chosen name to Taken keeps
        // two renamed components from getting the same new name.
        QRFY_FString NewName = ContextHelpers::MakeDuplicateName(Subobject.Name);
        while (Taken.contains(FoldedCase(NewName.GetData())))
        {
            NewName = ContextHelpers::MakeDuplicateName(Subobject.Name);
        }
        Taken.insert(FoldedCase(NewName.GetData()));
        // The component's creation line names it anew, wherever the type keeps that line.
        const QRFY_FString NewLine = Subobject.CreationLine.Replace(
            *QRFY_FString::Printf(L"(TEXT(\"%s\"));", *Subobject.Name),
            *QRFY_FString::Printf(L"(TEXT(\"%s\"));", *NewName), ESearchCase::CaseSensitive);
        // Only the exact text (TEXT("<Name>")); is rewritten. ConstructorLines is updated together
        // with ConstructorBody, so both keep the same creation line.
        Type.ConstructorBody =
            Type.ConstructorBody.Replace(*Subobject.CreationLine, *NewLine, ESearchCase::CaseSensitive);
        for (EmittedType::FMemberLines& Lines : Type.ConstructorLines)
        {
            Lines.Text = Lines.Text.Replace(*Subobject.CreationLine, *NewLine, ESearchCase::CaseSensitive);
        }
        // Each rename records the old and new names and the native class, header path and line
        // whose subobject caused the clash.
        FRenameRecord& Rename = SubobjectRenames.emplace_back();
        Rename.PreviousName = Subobject.Name.GetData();
        Rename.NewName = NewName.GetData();
        Rename.OwnerTypeName = ClassName.GetData();
        Rename.NativeClassName = Clash->ClassName.GetData();
        Rename.NativeHeaderPath = Clash->Path.GetData();
        Rename.NativePosition = Clash->Line;
        // CreationLine is updated last because it served as the search text in the replacements
        // above.
        Subobject.CreationLine = NewLine;
        Subobject.Name = NewName;
    }
}

// Code going into the header or into a new definition needs no includes planned here, and nothing
// is planned once a refusal is set.
void RequorifyCodeBuilder::NeedIncludesIn(FPlan& Planned, const QRFY_FString& ClassName, int32_t File,
                                          const std::set<QRFY_FString>& Includes, std::size_t BodyEnd)
{
    if (File == InHeader || File == NewDefinition || !Planned.Refusal.IsEmpty())
    {
        return;
    }
    const FMergeFile& Target = FileOf(Planned, File);
    // The source of the class takes the builder's source includes as well.
    std::set<QRFY_FString> Added = Includes;
    // The class's own source also takes every include in the builder's SourceIncludes, not only
    // the ones this body needs.
    if (File == InSource)
    {
        Added.insert(SourceIncludes.begin(), SourceIncludes.end());
    }
    const int32_t IncludeKind = IncludeKindOf(Target, FileIndexOf(File));
    // The include place is looked for only if at least one needed include is not held for that
    // file's include kind.
    const bool bLacksSome = std::any_of(Added.begin(), Added.end(), [&](const QRFY_FString& Include) {
        return !Target.Model->IncludesHolding(IncludeKind).contains(Include.GetData());
    });
    // An empty target text is skipped: the file starts from boilerplate.
    if (!bLacksSome || Target.Text.empty())
    {
        return;
    }
    const std::size_t Place = IncludePlaceOf(*Target.Model, IncludeKind);
    // No place for includes refuses the merge, using the reason NoIncludePlace gives for the
    // file's kind.
    if (Place == NotFound)
    {
        Planned.Refusal = QRFY_FString::Printf(L"Cannot merge into %s: %s", *ClassName,
                                               *NoIncludePlace(*Target.Model, IncludeKind, Target.Where));
        return;
    }
    // A body that ends above the include place is refused, because the added includes would come
    // after the code that uses them.
    if (BodyEnd != NotFound && BodyEnd < Place)
    {
        Planned.Refusal = QRFY_FString::Printf(
            L"Cannot merge into %s: the body that takes its code at line %d of %s stands above the line %d, where the "
            L"includes that code needs go",
            *ClassName, Target.Model->LineAt(BodyEnd), *Target.Where, Target.Model->LineAt(Place));
        return;
    }
    // All of Added is recorded, including the ones the file already holds.
    Planned.Includes[FileIndexOf(File)].insert(Added.begin(), Added.end());
}

// The order is: class body check, missing bases, sites, what the class already has, then
// constructor and replication checks with renames and includes, then the append place, and only
// then the edits. A refusal sets Planned.Refusal and returns false before any edit except the base
// list.
bool RequorifyCodeBuilder::PlanMergedClass(FPlan& Planned, const QRFY_FString& ClassName, EmittedType& Type)
{
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();
    const CppFileModel& Header = *Planned.Files[0].Model;
    const QRFY_FString& HeaderWhere = Planned.Files[0].Where;
    const QRFY_FString& SourceWhere = Planned.Files[1].Where;
    // Each refusal is prefixed with "Cannot merge into <Class>: " and makes PlanMergedClass return
    // false.
    const auto Refuse = [&](const QRFY_FString& Why) {
        Planned.Refusal = QRFY_FString::Printf(L"Cannot merge into %s: %s", *ClassName, *Why);
        return false;
    };
    // The members go into the class's own body: a header that does not define the class (once, in a head that can
    // be read) takes nothing.
    if (const QRFY_FString Why = WhyNoClassBody(Header, ClassName, HeaderWhere); !Why.IsEmpty())
    {
        return Refuse(Why);
    }
    // ClassBodyOf is dereferenced on the strength of the WhyNoClassBody check just above.
    const FCppClassBody& Body = *Header.ClassBodyOf(ClassName.GetData());
    const std::vector<std::wstring>& Namespaces = Body.Definition.Namespaces;

    // The interfaces it now implements join its base list: its overrides need the bases.
    const QRFY_TArray<EmittedType::FBase> Bases = MissingBases(Header, ClassName, Type);
    if (Bases.Num() > 0)
    {
        // The first missing base opens the list with " : public" when the class has no bases; each
        // later one adds ", public". For example, a class without bases and interfaces IA and IB
        // gets " : public IA, public IB" at HeadEnd.
        bool bHasBases = Body.Definition.BaseColon != NotFound;
        QRFY_FString Code;
        for (const EmittedType::FBase& Base : Bases)
        {
            Code.Append(bHasBases ? L", public " : L" : public ");
            Code.Append(Base.Name);
            bHasBases = true;
            if (!Base.IncludePath.IsEmpty())
            {
                // A base's include goes to the header's include set, index 0.
                Planned.Includes[0].insert(Base.IncludePath);
            }
        }
        Insert(Planned, InHeader, Body.HeadEnd, Code);
    }

    // Merged again over an earlier merge: only what the class lacks.
    const FClassSites Sites = FindClassSites(Planned, ClassName, Namespaces);
    // When nothing else is left to merge, true is returned only if base-list edits were inserted.
    if (!LeaveOutWhatTheClassHas(Planned, ClassName, Type, Sites, Namespaces))
    {
        return Bases.Num() > 0;
    }

    // Where the constructor and replication code go, refused when the files cannot take it.
    if (!Type.ConstructorBody.IsEmpty())
    {
        // No constructor body was found anywhere, but the header declares, defaults or deletes a
        // constructor. A new definition would clash with it, so the merge is refused with that
        // form's reason.
        if (Sites.ConstructorFile == NewDefinition && Sites.HeaderForm != EConstructorForm::None)
        {
            return Refuse(NoConstructorBody(ClassName, Sites.HeaderForm, Sites.HeaderFormLine, Type.BaseConstructorKind,
                                            HeaderWhere, SourceWhere));
        }
        if (!Sites.ConstructorRefusal.IsEmpty())
        {
            return Refuse(Sites.ConstructorRefusal);
        }
        // The chosen file has a constructor site whose body does not close, so there is no brace
        // to insert before.
        if (Sites.Constructor.BodyClose == NotFound && Sites.ConstructorFile != NewDefinition)
        {
            return Refuse(QRFY_FString::Printf(L"%s has no body that takes the merged code",
                                               *FileOf(Planned, Sites.ConstructorFile).Where));
        }
        // Renaming runs after the refusal checks and before the include plan, so the include check
        // sees the final constructor code.
        NameSubobjectsApart(Planned, ClassName, Type, Sites, Namespaces);
        NeedIncludesIn(Planned, ClassName, Sites.ConstructorFile, Type.ConstructorIncludes, Sites.Constructor.BodyClose);
        if (!Planned.Refusal.IsEmpty())
        {
            return false;
        }
    }
    if (!Type.ReplicationBody.IsEmpty())
    {
        if (!Sites.ReplicationRefusal.IsEmpty())
        {
            return Refuse(Sites.ReplicationRefusal);
        }
        if (Sites.Replication.BodyClose == NotFound && Sites.ReplicationFile != NewDefinition)
        {
            return Refuse(QRFY_FString::Printf(L"%s has no body that takes the merged code",
                                               *FileOf(Planned, Sites.ReplicationFile).Where));
        }
        NeedIncludesIn(Planned, ClassName, Sites.ReplicationFile, Type.ReplicationIncludes, Sites.Replication.BodyClose);
        if (!Planned.Refusal.IsEmpty())
        {
            return false;
        }
    }
    // What goes to the end of the source stands in the regions its includes stand in.
    const bool bAppends = !Type.SourceDefinitions.IsEmpty() ||
                          (!Type.ConstructorBody.IsEmpty() && Sites.ConstructorFile == NewDefinition) ||
                          (!Type.ReplicationBody.IsEmpty() && Sites.ReplicationFile == NewDefinition);
    if (bAppends)
    {
        if (const QRFY_FString Why = NoDefinitionPlace(*Planned.Files[1].Model, SourceWhere); !Why.IsEmpty())
        {
            return Refuse(Why);
        }
    }
    // The builder's own includes are wanted only once every refusal check has passed.
    Planned.bBuilderIncludes = true;

    if (Body.bNamesReplication)
    {
        RemoveRedundantGetLifetimeReplicatedPropsDefinition(Type);
    }
    // Constructor code with no constructor declared in the header gets a public declaration. Its
    // matching head is written below when the constructor is a new definition.
    if (!Type.ConstructorBody.IsEmpty() && Body.Constructor.ParametersOpen == NotFound)
    {
        Type.PublicFunctions.Appendf(L"%s%s\n", *Indentation,
                                     *AddedConstructorDeclaration(ClassName, Type.BaseConstructorKind));
    }
    // The component code goes into a constructor the header defines when no source does: the headers that code
    // needs, the header includes then (those it includes already are left out).
    if (!Type.ConstructorBody.IsEmpty() && Sites.ConstructorFile == InHeader)
    {
        // When the constructor lives in the header, the includes its component code needs go to
        // the header.
        Planned.Includes[0].insert(Type.ConstructorIncludes.begin(), Type.ConstructorIncludes.end());
    }
    Type.Declaration = MakeSectionTemplate();

    // The component code into the constructor where it stands, or a new one.
    QRFY_FString Appended;
    if (!Type.ConstructorBody.IsEmpty())
    {
        if (Sites.ConstructorFile == NewDefinition)
        {
            // The new constructor is appended after the other source definitions, with the head
            // that matches the declaration added above.
            Type.SourceDefinitions.Appendf(L"%s\n{\n%s}\n", *AddedConstructorHead(ClassName, Type.BaseConstructorKind),
                                           *Type.ConstructorBody);
        }
        else
        {
            // The code is inserted before the closing brace of the existing body, on a new
            // indented line that starts with Marker.
            Insert(Planned, Sites.ConstructorFile, Sites.Constructor.BodyClose,
                   QRFY_FString::Printf(L"\n%s%s%s", *Indentation, Marker, *Type.ConstructorBody));
        }
    }
    // The definitions, then a new GetLifetimeReplicatedProps when the class has no body of it to take the
    // replication lines; one marker above them, and the class's namespaces around them.
    Appended = Type.SourceDefinitions;
    // Replication lines go into an existing body's closing brace, or become a new function
    // appended with the definitions.
    if (!Type.ReplicationBody.IsEmpty())
    {
        if (Sites.ReplicationFile == NewDefinition)
        {
            // The new function calls Super::GetLifetimeReplicatedProps before the merged lines, so
            // the parent's replicated properties are kept.
            Appended.Appendf(L"void %s::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) "
                             L"const\n{\n%sSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n\n%s}",
                             *ClassName, *Indentation, *Type.ReplicationBody);
        }
        else
        {
            Insert(Planned, Sites.ReplicationFile, Sites.Replication.BodyClose,
                   QRFY_FString::Printf(L"\n%s%s", Marker, *Type.ReplicationBody));
        }
    }
    if (!Appended.IsEmpty())
    {
        // One Marker precedes the whole block, wrapped in the class's namespaces. Assigning by
        // class name replaces any earlier append for that class.
        Planned.TypeAppends[ClassName] = QRFY_FString::Printf(L"\n%s%s", Marker, *InNamespaces(Appended, Namespaces));
    }
    // The rebuilt member sections go in at the class body's closing brace, so they end up at the
    // end of the body.
    Insert(Planned, InHeader, Body.Definition.BodyClose, Type.GetCode());
    return true;
}
} // namespace Quorify
