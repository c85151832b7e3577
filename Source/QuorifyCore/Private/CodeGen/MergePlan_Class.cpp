// Planning the merge of a class into its existing native class: where its constructor code, replication lines and
// definitions go, what the class has already, and why the existing files refuse the merge.

#include "CodeGen/MergePlanner.h"

#include "CodeGen/RequorifyMergeText.h"
#include "Foundation/CppNames.h"
#include "Parsing/CodeScan.h"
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
// Why the component code of the merged class ClassName cannot go into the constructor its header declares without a
// body, with the form Form at Line, naming the header and the source as HeaderWhere and SourceWhere.
QRFY_FString NoConstructorBody(const QRFY_FString& ClassName, EConstructorForm Form, int32_t Line,
                               int32_t BaseConstructorKind, const QRFY_FString& HeaderWhere,
                               const QRFY_FString& SourceWhere)
{
    // Defaulted and deleted constructors each get a message that names their line in the header.
    // Every other form, including Declared, falls to the default message, which names only the
    // class and the files and does not use Line.
    switch (Form)
    {
    // The remedy quotes the declaration and the out-of-class head that RequorifyMergeText builds
    // from ClassName and BaseConstructorKind, so the text the user is told to write matches what
    // the merge itself would add to a class without a constructor.
    case EConstructorForm::Defaulted:
        return QRFY_FString::Printf(
            L"its constructor at line %d of %s is defaulted (\"= default\"), so the component "
            L"code has no body to go into: declare it as \"%s\" there, define it in %s "
            L"(\"%s\" with an empty body), and convert again",
            Line, *HeaderWhere, *RequorifyMergeText::AddedConstructorDeclaration(ClassName, BaseConstructorKind),
            *SourceWhere, *RequorifyMergeText::AddedConstructorHead(ClassName, BaseConstructorKind));
    // A deleted constructor gets no remedy: only its line and the header are named.
    case EConstructorForm::Deleted:
        return QRFY_FString::Printf(L"its constructor at line %d of %s is deleted (\"= delete\"), so the class cannot "
                                    L"create the components the Blueprint adds",
                                    Line, *HeaderWhere);
    // Reached when the header declares a constructor but no body for it was found in the header,
    // the source or another source of the module.
    default:
        return QRFY_FString::Printf(L"the constructor of %s is declared, but its body is in neither %s nor %s nor "
                                    L"another source of its module: the component code cannot be added to it",
                                    *ClassName, *HeaderWhere, *SourceWhere);
    }
}

// The file name at the end of an include path.
std::wstring FileNameOf(const std::wstring& Path)
{
    // Both separators are searched, so "Public/Foo/Bar.h" and "Public\Foo\Bar.h" both give
    // "Bar.h". A path with no separator is returned whole.
    const std::size_t Slash = Path.find_last_of(L"/\\");
    return Slash == NotFound ? Path : Path.substr(Slash + 1);
}

// The parameter list of a definition as types only ("const FObjectInitializer &"): blanks, comments, default arguments
// and parameter names left out, so that two definitions of one constructor read alike.
std::wstring SignatureOf(const std::wstring& Text, const FConstructorSite& Site)
{
    // Each parameter's kept tokens are joined by single spaces and closed by a comma. For example,
    // "(const FObjectInitializer& Init = FObjectInitializer::Get())" gives the tokens const,
    // FObjectInitializer, & and Init; the default is dropped, then the name, so the result is
    // "const FObjectInitializer & ,".
    std::wstring Signature;
    std::vector<std::wstring> Parameter;
    bool bDefault = false;
    // Drops the name, writes the remaining tokens, and resets both the token list and the default
    // flag so that the next parameter starts clean. A single-token parameter such as "int" is kept
    // whole, because a name is only dropped when more than one token is left.
    const auto EndParameter = [&] {
        // The last word of a parameter of more than one word is its name.
        if (Parameter.size() > 1 && IsCppIdentifierChar(Parameter.back().front()))
        {
            Parameter.pop_back();
        }
        for (const std::wstring& Token : Parameter)
        {
            Signature += Token + L" ";
        }
        Signature += L",";
        Parameter.clear();
        bDefault = false;
    };
    // Depth counts open parentheses, angle brackets and braces, so a comma or '=' inside
    // "TMap<int, int>" or inside a default expression neither ends a parameter nor starts a
    // default. The decrement stops at zero, so a stray closer cannot make Depth negative.
    int64_t Depth = 0;
    // The cursor starts just after the opening parenthesis. The loop ends at the closing
    // parenthesis or when the cursor yields NotFound.
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, Site.ParametersOpen + 1);
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < Site.ParametersClose;
         Position = Cursor.Next())
    {
        const wchar_t Character = Text[Position];
        Depth += Character == L'(' || Character == L'<' || Character == L'{' ? 1 : 0;
        Depth -= (Character == L')' || Character == L'>' || Character == L'}') && Depth > 0 ? 1 : 0;
        // Only a comma at the top level ends a parameter.
        if (Character == L',' && Depth == 0)
        {
            EndParameter();
        }
        else if (Character == L'=' && Depth == 0)
        {
            // From a top-level '=' up to the next top-level comma, every character belongs to the
            // default argument and is skipped; EndParameter clears the flag.
            bDefault = true;
        }
        else if (!bDefault && !IsBlankCharacter(Character))
        {
            // An identifier character that directly follows another in the text extends the
            // current token, so "const" becomes one token. A blank between words starts a new
            // token, and any other non-blank character is a token of its own: "TArray<int>&" gives
            // TArray, <, int, > and &.
            if (IsCppIdentifierChar(Character) && Position > 0 && IsCppIdentifierChar(Text[Position - 1]) &&
                !Parameter.empty())
            {
                Parameter.back().push_back(Character);
            }
            else
            {
                Parameter.emplace_back(1, Character);
            }
        }
    }
    // The last parameter has no comma after it, so it is closed here. An empty list "()" therefore
    // yields just ",".
    EndParameter();
    return Signature;
}

// Why two bodies of Bodies cannot both be taken: the same function defined in two files outside any conditional
// region, where the module can compile only one; empty when none are.
QRFY_FString WhyDefinedTwice(const std::vector<MergePlanner::FBody>& Bodies, const std::vector<FMergeFile>& Files,
                             const wchar_t* What)
{
    // Every pair of bodies is compared once, and the first clashing pair is reported. A clash
    // needs two different files, both bodies outside any conditional branch, and equal type-only
    // signatures. Overloads with different parameter types, or two definitions in one file, never
    // clash here.
    for (std::size_t First = 0; First < Bodies.size(); ++First)
    {
        for (std::size_t Second = First + 1; Second < Bodies.size(); ++Second)
        {
            const MergePlanner::FBody& Left = Bodies[First];
            const MergePlanner::FBody& Right = Bodies[Second];
            if (Left.File != Right.File && Left.Branch == NotFound && Right.Branch == NotFound &&
                SignatureOf(*Files[Left.File].Text, Left.Site) == SignatureOf(*Files[Right.File].Text, Right.Site))
            {
                return QRFY_FString::Printf(L"its %s is defined in both %s and %s, outside any conditional region: "
                                            L"only one of them can be compiled into the module, and the merge cannot "
                                            L"tell which",
                                            What, *Files[Left.File].Where, *Files[Right.File].Where);
            }
        }
    }
    // An empty text means no clash; callers test it with IsEmpty.
    return QRFY_FString();
}

// True as soon as one body has been given code; false for an empty list.
bool AnyCode(const std::vector<MergePlanner::FBody>& Bodies)
{
    return std::any_of(Bodies.begin(), Bodies.end(),
                       [](const MergePlanner::FBody& Body) { return !Body.Code.IsEmpty(); });
}

// Some body takes code: one of Bodies, or, without any, a new one that takes Code.
bool HasCode(const std::vector<MergePlanner::FBody>& Bodies, const QRFY_FString& Code)
{
    // With no existing bodies, the emitted code decides whether a new body must be written.
    // Otherwise only the per-body Code set in LeaveOutWhatTheClassHas counts, so a class whose
    // bodies already hold every line gives false.
    return Bodies.empty() ? !Code.IsEmpty() : AnyCode(Bodies);
}
} // namespace

namespace MergePlanText
{
// For an interface, the header's body is looked up under the name with its first character
// replaced by "I": a Name of "UPickup" is read as "IPickup". Structs and classes keep Name as it
// is.
QRFY_FString BodyNameOf(const QRFY_FString& Name, const CodeBuilder::EmittedType& Type)
{
    return Type.Kind == CodeBuilder::EmittedType::EKind::Interface ? L"I" + Name.RightChop(1) : Name;
}

// One block is opened per namespace, outermost first; an empty name opens an anonymous namespace.
// The blocks are closed in reverse order. For {"Game", "Items"} the text comes out as "namespace
// Game\n{\nnamespace Items\n{\n<Text>\n} // namespace Items\n} // namespace Game\n".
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
    // A missing final line end is added so that the closing braces start on lines of their own.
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

// A delegate type is looked up among the body's delegate types, a property as a variable, and
// anything else as a function. A function and a variable that share a name are therefore not taken
// for each other.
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

// The lines come out in the order of Lines, not of Names. A member with several lines contributes
// all of them.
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

// An interface counts as missing unless its name is among the base words of every head the class
// has. When the class body is not found, or it has no head places, every interface is missing, as
// is any base with an empty name.
QRFY_TArray<CodeBuilder::EmittedType::FBase> MissingBases(const CppFileModel& Header, const QRFY_FString& ClassName,
                                                         const CodeBuilder::EmittedType& Type)
{
    QRFY_TArray<CodeBuilder::EmittedType::FBase> Missing;
    const FCppClassBody* Body = Header.ClassBodyOf(ClassName.GetData());
    // When there is no body, this empty vector stands in so that Places can be a reference in both
    // cases.
    const std::vector<FBasePlace> None;
    const std::vector<FBasePlace>& Places = Body != nullptr ? Body->Heads.Places : None;
    for (const CodeBuilder::EmittedType::FBase& Base : Type.Interfaces)
    {
        // Named in the head of every build.
        const bool bNamed = !Places.empty() && !Base.Name.IsEmpty() &&
                            std::all_of(Places.begin(), Places.end(), [&](const FBasePlace& Place) {
                                return Place.BaseWords.contains(Base.Name.GetData());
                            });
        if (!bNamed)
        {
            Missing.Add(Base);
        }
    }
    return Missing;
}

// Starts with a blank line, then the indentation and Marker, then the public, protected and
// private labels. Each label is followed by the placeholder names of its functions and then its
// properties.
QRFY_FString SectionTemplate()
{
    return QRFY_FString::Printf(L"\n%s%spublic:\n%s%sprotected:\n%s%sprivate:\n%s%s\n",
                                *GetCoreSettings()->GetIndentation(), Marker, L"#PUBLIC_FUNCTION_SECTION#\n",
                                L"#PUBLIC_PROPERTY_SECTION#\n", L"#PROTECTED_FUNCTION_SECTION#\n",
                                L"#PROTECTED_PROPERTY_SECTION#\n", L"#PRIVATE_FUNCTION_SECTION#\n",
                                L"#PRIVATE_PROPERTY_SECTION#\n");
}

// Used when the class body already names GetLifetimeReplicatedProps, so that the emitted
// declaration is not added a second time.
void RemoveReplicationDeclaration(CodeBuilder::EmittedType& Type)
{
    std::wstring Text = Type.PublicFunctions.GetData();
    // Only the first occurrence is removed. Text with no such declaration, or with no semicolon
    // after it, is left as it was.
    const std::size_t Found = Text.find(L"void GetLifetimeReplicatedProps");
    const std::size_t Semicolon = Found == NotFound ? NotFound : Text.find(L';', Found);
    if (Semicolon == NotFound)
    {
        return;
    }
    // Its line goes, and the lines around it stay apart: a declaration followed by a line takes its own line end, a
    // last one the line end before it.
    const std::size_t LineFeed = Found == 0 ? NotFound : Text.rfind(L'\n', Found - 1);
    std::size_t End = Semicolon + 1;
    const bool bFollowed = End < Text.size() && Text[End] == L'\n';
    // For "A;\n  void GetLifetimeReplicatedProps() const;\nB;" the declaration is followed by a
    // line end, so the erase runs from after the first '\n' through the second, leaving "A;\nB;".
    // When the declaration is last, as in "A;\n  void GetLifetimeReplicatedProps() const;", the
    // erase starts at the '\n' before it, leaving "A;".
    const std::size_t Start = LineFeed == NotFound ? 0 : bFollowed ? LineFeed + 1 : LineFeed;
    End += bFollowed ? 1 : 0;
    Text.erase(Start, End - Start);
    Type.PublicFunctions = QRFY_FString(std::move(Text));
}

// Only a '\n' that has no '\r' before it is replaced. With LineEnd "\r\n", the text "a\nb\r\nc"
// becomes "a\r\nb\r\nc", and an existing "\r\n" is never doubled.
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
} // namespace MergePlanText

using namespace MergePlanText;
using namespace RequorifyMergeText;

// The name is split at its first "::", so "AFoo::Bar" looks for Bar in the scope AFoo. A name
// without "::" is never counted as defined, so its definition is always kept.
bool MergePlanner::ModuleDefines(const QRFY_FString& QualifiedName, const std::vector<std::wstring>& Namespaces) const
{
    const std::wstring& Name = QualifiedName.GetData();
    const std::size_t Colons = Name.find(L"::");
    if (Colons == NotFound)
    {
        return false;
    }
    const std::wstring Scope = Name.substr(0, Colons);
    const std::wstring Member = Name.substr(Colons + 2);
    // Any file's reading counts. Every file must have its Model set, because each one is
    // dereferenced here.
    return std::any_of(Files.begin(), Files.end(), [&](const FMergeFile& File) {
        return File.Model->DefinitionOf(Scope, Member, Namespaces) != nullptr;
    });
}

// Constructor sites are found first, then replication sites. Both fill the same Sites, and each
// step records its own refusal field.
MergePlanner::FClassSites MergePlanner::FindClassSites(const QRFY_FString& ClassName,
                                                       const std::vector<std::wstring>& Namespaces) const
{
    FClassSites Sites;
    FindConstructorSites(ClassName, Namespaces, Sites);
    FindReplicationSites(ClassName, Namespaces, Sites);
    return Sites;
}

// Used as the refusal when a body's opening brace was found but its closing brace was not.
QRFY_FString MergePlanner::NoBodyIn(std::size_t File) const
{
    return QRFY_FString::Printf(L"%s has no body that takes the merged code", *Files[File].Where);
}

void MergePlanner::FindConstructorSites(const QRFY_FString& ClassName, const std::vector<std::wstring>& Namespaces,
                                        FClassSites& Sites) const
{
    const CppFileModel& Header = Model(HeaderFile);
    const std::wstring Class = ClassName.GetData();
    // Body may be null. The loop below then runs over an empty vector, and the header form is not
    // set.
    const FCppClassBody* Body = Header.ClassBodyOf(Class);

    // The constructors the class body defines in place, then every one defined out of it, in every file and every
    // branch: each that makes the object takes the component code. One defaulted beside them makes an object without
    // it.
    std::size_t Defaulted = NotFound;
    for (const FConstructorSite& Site : Body != nullptr ? Body->Constructors : std::vector<FConstructorSite>())
    {
        // Constructors declared by the class macro, and those whose role is not Makes, neither
        // take code nor cause a refusal.
        if (Site.bDeclaredByClassMacro || ConstructorRoleOf(Header.Text(), Site, Class) != EConstructorRole::Makes)
        {
            continue;
        }
        if (Site.BodyOpen == NotFound)
        {
            // Only the first defaulted constructor is remembered, by its ParametersOpen offset;
            // that offset later gives the line the refusal names.
            Defaulted = Defaulted == NotFound && BodilessFormOf(Header.Text(), Site) == EBodilessForm::Defaulted
                            ? Site.ParametersOpen
                            : Defaulted;
            continue;
        }
        // The refusal is recorded but the scan goes on, so a later body without a closing brace
        // replaces the text recorded here.
        if (Site.BodyClose == NotFound)
        {
            Sites.ConstructorRefusal = NoBodyIn(HeaderFile);
            continue;
        }
        Sites.Constructors.push_back(FBody{HeaderFile, Site, Header.BranchAt(Site.ParametersOpen), {}});
    }
    // Each file, the header included, is asked for out-of-class definitions of Class::Class in the
    // class's namespaces. Each of them carries the branch its reading found it in.
    for (std::size_t File = 0; File < Files.size(); ++File)
    {
        for (const FMemberDefinition* Definition : Model(File).DefinitionsOf(Class, Class, Namespaces))
        {
            if (ConstructorRoleOf(Model(File).Text(), Definition->Site, Class) != EConstructorRole::Makes)
            {
                continue;
            }
            if (Definition->Site.BodyClose == NotFound)
            {
                Sites.ConstructorRefusal = NoBodyIn(File);
                continue;
            }
            Sites.Constructors.push_back(FBody{File, Definition->Site, Definition->Branch, {}});
        }
    }
    // Only when no constructor body was found anywhere are the form and line of the header's
    // declaration recorded, for CanTakeBodies to refuse with. The offset is clamped to the text
    // size before it is turned into a line.
    if (Sites.Constructors.empty() && Body != nullptr && Body->Constructor.ParametersOpen != NotFound)
    {
        const FConstructorSite& Site = Body->Constructor;
        Sites.HeaderFormLine = Header.LineAt(std::min(Site.ParametersOpen, Header.Text().size()));
        // A declaration with an opening brace counts as Declared. A bodiless one takes the form
        // BodilessFormOf reads, and any form other than defaulted or deleted also counts as
        // Declared.
        if (Site.BodyOpen != NotFound)
        {
            Sites.HeaderForm = EConstructorForm::Declared;
        }
        else
        {
            const EBodilessForm Form = BodilessFormOf(Header.Text(), Site);
            Sites.HeaderForm = Form == EBodilessForm::Defaulted  ? EConstructorForm::Defaulted
                               : Form == EBodilessForm::Deleted  ? EConstructorForm::Deleted
                                                                 : EConstructorForm::Declared;
        }
    }
    // A missing closing brace is reported before definitions found twice, because only an empty
    // refusal is replaced.
    if (Sites.ConstructorRefusal.IsEmpty())
    {
        Sites.ConstructorRefusal = WhyDefinedTwice(Sites.Constructors, Files, L"constructor");
    }
    // A defaulted constructor beside bodies that take code would make objects without the
    // components, so it is refused. EmittedTypes.at requires ClassName to be an emitted type.
    if (!Sites.Constructors.empty() && Defaulted != NotFound && Sites.ConstructorRefusal.IsEmpty())
    {
        Sites.ConstructorRefusal = NoConstructorBody(
            ClassName, EConstructorForm::Defaulted, Header.LineAt(Defaulted),
            Emitted.EmittedTypes.at(ClassName).BaseConstructorKind, Files[HeaderFile].Where, Files[SourceFile].Where);
    }
}

void MergePlanner::FindReplicationSites(const QRFY_FString& ClassName, const std::vector<std::wstring>& Namespaces,
                                        FClassSites& Sites) const
{
    // GetLifetimeReplicatedProps: defined in the class body, and out of it in every file and branch.
    const CppFileModel& Header = Model(HeaderFile);
    const FCppClassBody* Body = Header.ClassBodyOf(ClassName.GetData());
    // An in-class definition counts only when both of its braces were found. Unlike the
    // constructor scan, a missing brace here causes no refusal.
    if (Body != nullptr && Body->Replication.BodyOpen != NotFound && Body->Replication.BodyClose != NotFound)
    {
        Sites.Replications.push_back(
            FBody{HeaderFile, Body->Replication, Header.BranchAt(Body->Replication.ParametersOpen), {}});
    }
    for (std::size_t File = 0; File < Files.size(); ++File)
    {
        // Out-of-class definitions of ClassName::GetLifetimeReplicatedProps are collected from
        // every file and branch.
        for (const FMemberDefinition* Definition :
             Model(File).DefinitionsOf(ClassName.GetData(), ReplicationFunction, Namespaces))
        {
            if (Definition->Site.BodyClose == NotFound)
            {
                Sites.ReplicationRefusal = NoBodyIn(File);
                continue;
            }
            Sites.Replications.push_back(FBody{File, Definition->Site, Definition->Branch, {}});
        }
    }
    if (Sites.ReplicationRefusal.IsEmpty())
    {
        Sites.ReplicationRefusal = WhyDefinedTwice(Sites.Replications, Files, L"GetLifetimeReplicatedProps");
    }
}

bool MergePlanner::LeaveOutWhatTheClassHas(const QRFY_FString& ClassName, EmittedType& Type, FClassSites& Sites,
                                           const std::vector<std::wstring>& Namespaces) const
{
    // The body is dereferenced without a check: PlanMergedClass calls this only after NoClassBody
    // has found the class body.
    const FCppClassBody& Body = *Model(HeaderFile).ClassBodyOf(ClassName.GetData());
    const std::set<QRFY_FString> Declared = DeclaredMembers(Type, Body);
    // A class may declare GetLifetimeReplicatedProps of its own; any other member it shares with the Blueprint came
    // from an earlier merge.
    const bool bMergedBefore = std::any_of(Declared.begin(), Declared.end(),
                                           [](const QRFY_FString& Name) { return Name != ReplicationFunction; });
    // A line an earlier merge wrote is in the body it serves: each body takes the lines of new members it lacks.
    const auto Lacking = [&](const QRFY_TArray<EmittedType::FMemberLines>& Lines, const FBody& Each) {
        // The index covers the text between the body's braces. A line that is already there is not
        // written again, which keeps a repeated merge from duplicating lines.
        const CodeLineIndex Existing(Model(Each.File).Text(), Each.Site.BodyOpen, Each.Site.BodyClose);
        QRFY_FString Text;
        for (const EmittedType::FMemberLines& Line : Lines)
        {
            // Lines of members the class already declares are left out even when they are absent
            // from this body.
            if (!Declared.contains(Line.MemberName) && !Existing.Contains(Line.Text.GetData()))
            {
                Text.Append(Line.Text);
            }
        }
        return Text;
    };
    for (FBody& Each : Sites.Constructors)
    {
        Each.Code = bMergedBefore ? Lacking(Type.ConstructorLines, Each) : Type.ConstructorBody;
    }
    for (FBody& Each : Sites.Replications)
    {
        Each.Code = bMergedBefore ? Lacking(Type.ReplicationLines, Each) : Type.ReplicationBody;
    }
    // On a first merge the emitted type is written as it is, and the result is always true.
    if (!bMergedBefore)
    {
        return true;
    }

    // Only the members the class lacks, with their lines in a new constructor or replication body, and the definitions
    // the module lacks.
    Type.PublicFunctions.Empty();
    Type.ProtectedFunctions.Empty();
    Type.PrivateFunctions.Empty();
    Type.PublicProperties.Empty();
    Type.ProtectedProperties.Empty();
    Type.PrivateProperties.Empty();
    std::set<QRFY_FString> New;
    for (const EmittedType::FMember& Member : Type.Members)
    {
        if (!Declared.contains(Member.Name))
        {
            Type.AddCode(Member.Text, Member.Access, Member.IsProperty);
            New.insert(Member.Name);
        }
    }
    // These bodies are kept only for when a new constructor or replication function is written, in
    // which case they carry just the lines of the new members.
    if (!Type.ConstructorBody.IsEmpty())
    {
        Type.ConstructorBody = LinesOfMembers(Type.ConstructorLines, New);
    }
    if (!Type.ReplicationBody.IsEmpty())
    {
        Type.ReplicationBody = LinesOfMembers(Type.ReplicationLines, New);
    }
    // The constructor and GetLifetimeReplicatedProps are written by their own steps.
    Type.SourceDefinitions.Empty();
    for (const EmittedType::FDefinition& Definition : Type.Definitions)
    {
        const bool bOwnStep = Definition.QualifiedName == ClassName + L"::" + ClassName ||
                              Definition.QualifiedName == ClassName + L"::" + ReplicationFunction;
        if (!bOwnStep && !ModuleDefines(Definition.QualifiedName, Namespaces))
        {
            Type.SourceDefinitions.Append(Definition.Text);
        }
    }
    // False means nothing is left to add beyond base changes; PlanMergedClass then returns the
    // result of PlanBases.
    return !Type.IsEmpty() || HasCode(Sites.Constructors, Type.ConstructorBody) ||
           HasCode(Sites.Replications, Type.ReplicationBody) || !Type.SourceDefinitions.IsEmpty();
}

void MergePlanner::CheckSubobjectNames(const QRFY_FString& ClassName, const EmittedType& Type,
                                       const FClassSites& Sites, const std::vector<std::wstring>& Namespaces)
{
    // The components the merged code creates, under the names the contexts chose for them.
    const auto Creates = [&](const QRFY_FString& Line) {
        // With no existing constructor, a new one will hold Type.ConstructorBody, so that body is
        // searched. Otherwise only the code given to each existing body counts.
        if (Sites.Constructors.empty())
        {
            return Type.ConstructorBody.Contains(Line, ESearchCase::CaseSensitive);
        }
        return std::any_of(Sites.Constructors.begin(), Sites.Constructors.end(),
                           [&](const FBody& Each) { return Each.Code.Contains(Line, ESearchCase::CaseSensitive); });
    };
    for (const EmittedType::FSubobject& Subobject : Type.Subobjects)
    {
        if (Creates(Subobject.CreationLine))
        {
            // Keyed by the member variable. A later subobject with the same variable replaces the
            // name recorded earlier.
            Plan.Subobjects[Subobject.VariableName] = Subobject.Name;
        }
    }
    // When the merged code creates no components, there are no names to keep apart, and the
    // class's own subobjects are not read.
    if (Plan.Subobjects.empty())
    {
        return;
    }
    // A subobject the class's code creates under a name that is no string literal cannot be told apart from them.
    std::vector<const CppFileModel*> Models;
    for (const FMergeFile& File : Files)
    {
        Models.push_back(File.Model);
    }
    for (const FClassSubobject& Subobject : SubobjectsOfClass(Models, ClassName.GetData(), Namespaces))
    {
        // Subobjects whose creation name was read are skipped; only those with an empty name lead
        // to a refusal.
        if (!Subobject.Creation.Name.empty())
        {
            continue;
        }
        // Decides where the message points: inside a constructor body (by offset within one file),
        // in the class body when no member is named, or in the named member function.
        const bool bInConstructor =
            std::any_of(Sites.Constructors.begin(), Sites.Constructors.end(), [&](const FBody& Each) {
                return Each.File == Subobject.File && Subobject.Creation.Call > Each.Site.BodyOpen &&
                       Subobject.Creation.Call < Each.Site.BodyClose;
            });
        const QRFY_FString Where = bInConstructor            ? QRFY_FString(L"the constructor")
                                   : Subobject.Member.empty() ? QRFY_FString(L"the class body")
                                                              : QRFY_FString::Printf(L"its function %s",
                                                                                     Subobject.Member.c_str());
        Refuse(ClassName,
               QRFY_FString::Printf(L"%s creates a default subobject at line %d of %s under a name that is no string "
                                    L"literal nor an FName constant its files define with one, so the names of the "
                                    L"components the Blueprint adds cannot be kept apart from it: write the name there "
                                    L"as TEXT(\"...\")",
                                    *Where, Model(Subobject.File).LineAt(Subobject.Creation.Call),
                                    *Files[Subobject.File].Where));
        // Only the first such subobject is reported.
        return;
    }
}

void MergePlanner::NeedIncludesIn(const QRFY_FString& ClassName, std::size_t File,
                                  const std::set<QRFY_FString>& Includes, std::size_t BodyEnd)
{
    // After any refusal no includes are planned, so a refused plan gains no include entries here.
    if (!Plan.Refusal.IsEmpty())
    {
        return;
    }
    // In the header every needed include is recorded without the checks below: no lookup of
    // existing includes, no include place, and no comparison with BodyEnd.
    if (File == HeaderFile)
    {
        // Code in the header: the header includes what it needs (those it includes already are left out).
        Plan.Includes[HeaderFile].insert(Includes.begin(), Includes.end());
        return;
    }
    // The source of the class takes the builder's source includes as well.
    std::set<QRFY_FString> Added = Includes;
    // Only the class's own source also takes the builder's source includes; any other source of
    // the module takes just the includes of the body it receives.
    if (File == SourceFile)
    {
        Added.insert(Emitted.SourceIncludes.begin(), Emitted.SourceIncludes.end());
    }
    // Each include is looked up among those the file already holds of its include kind. When all
    // are present, or the file is empty, nothing is added.
    const int32_t IncludeKind = IncludeKindOf(File);
    const bool bLacksSome = std::any_of(Added.begin(), Added.end(), [&](const QRFY_FString& Include) {
        return !Model(File).IncludesHolding(IncludeKind).contains(Include.GetData());
    });
    if (!bLacksSome || TextOf(File).empty())
    {
        return;
    }
    // A file that needs includes but has no place for them refuses the merge.
    const std::size_t Place = IncludePlaceOf(File);
    if (Place == NotFound)
    {
        Refuse(ClassName, NoIncludePlace(Model(File), IncludeKind, Files[File].Where));
        return;
    }
    // When the body's closing brace lies above the include place, the includes would land below
    // the code that needs them, so the merge is refused. PlanUpdatedType passes NotFound to skip
    // this check.
    if (BodyEnd != NotFound && BodyEnd < Place)
    {
        Refuse(ClassName,
               QRFY_FString::Printf(L"the body that takes its code at line %d of %s stands above the line %d, where "
                                    L"the includes that code needs go",
                                    Model(File).LineAt(BodyEnd), *Files[File].Where, Model(File).LineAt(Place)));
        return;
    }
    Plan.Includes[File].insert(Added.begin(), Added.end());
}

void MergePlanner::NeedOwnHeaderInSource(const QRFY_FString& ClassName)
{
    // Definitions of the class's members need its declaration: a source that does not include its header (one that
    // holds only a comment) gains that include above them.
    const QRFY_FString& Own = Emitted.OwnHeaderInclude;
    // Nothing is done without an own-header include, or for an empty source.
    if (Own.IsEmpty() || TextOf(SourceFile).empty())
    {
        return;
    }
    // Includes are compared by file name only, so an existing "Foo.h" satisfies a wanted
    // "Public/Game/Foo.h".
    const std::wstring Wanted = FileNameOf(Own.GetData());
    for (const std::wstring& Include : Model(SourceFile).IncludesHolding(1))
    {
        if (FileNameOf(Include) == Wanted)
        {
            return;
        }
    }
    if (IncludePlaceOf(SourceFile) == NotFound)
    {
        Refuse(ClassName, NoIncludePlace(Model(SourceFile), 1, Files[SourceFile].Where));
        return;
    }
    Plan.Includes[SourceFile].insert(Own);
}

bool MergePlanner::PlanMergedClass(const QRFY_FString& ClassName, const EmittedType& EmittedClass)
{
    // The steps run in order: the class body, the bases, the sites, the reduction to what the
    // class lacks, unknown macros, the body checks, then the writing. The result is false on a
    // refusal, the PlanBases result when only bases change, and true once the class is written.
    const CppFileModel& Header = Model(HeaderFile);
    // The members go into the class's own body: a header that does not define the class (once, in a head that can
    // be read) takes nothing.
    if (const QRFY_FString Why = NoClassBody(Header, ClassName, Files[HeaderFile].Where); !Why.IsEmpty())
    {
        Refuse(ClassName, Why);
        return false;
    }
    const FCppClassBody& Body = *Header.ClassBodyOf(ClassName.GetData());
    const std::vector<std::wstring>& Namespaces = Body.Definition.Namespaces;
    // The type as the merge writes it: a copy of what was emitted, reshaped for what the class has.
    EmittedType Type = EmittedClass;
    // PlanBases refuses before making any edit, so a refusal here leaves no partial base list
    // behind.
    const bool bBases = PlanBases(ClassName, Body, Type);
    if (!Plan.Refusal.IsEmpty())
    {
        return false;
    }

    // Merged again over an earlier merge: only what the class lacks.
    FClassSites Sites = FindClassSites(ClassName, Namespaces);
    // Nothing beyond bases is left to add, so only PlanBases' result is returned.
    if (!LeaveOutWhatTheClassHas(ClassName, Type, Sites, Namespaces))
    {
        return bBases;
    }
    // A macro of the class that stays unknown once its header is read may declare what the merge adds.
    if (!Type.IsEmpty() && !Type.ClassMacros.Unknown.empty())
    {
        const auto& [Macro, Line] = Type.ClassMacros.Unknown.front();
        Refuse(ClassName,
               QRFY_FString::Printf(L"its body uses the macro %s at line %d of %s, and no definition of it holds there "
                                    L"in the editor's or the game's build (%s), so the members it declares cannot be "
                                    L"kept apart from those the Blueprint adds: define it in a header that %s includes, "
                                    L"or include the header that defines it there (found beside it or in one of those "
                                    L"modules), and convert again",
                                    Macro.c_str(), Line, *Files[HeaderFile].Where,
                                    Type.ClassMacros.WhereLooked.c_str(), *Files[HeaderFile].Where));
        return false;
    }
    if (!CanTakeBodies(ClassName, Type, Sites, Namespaces))
    {
        return false;
    }
    bBuilderIncludes = true;
    WriteMergedClass(ClassName, Body, Type, Sites);
    return true;
}

// Every head place is checked before any insertion, so that a base which cannot be placed refuses
// the merge with no edit made.
bool MergePlanner::PlanBases(const QRFY_FString& ClassName, const FCppClassBody& Body, const EmittedType& Type)
{
    // The interfaces it now implements join its base list, in the head of every build: its overrides need the bases.
    const QRFY_TArray<EmittedType::FBase> Bases = MissingBases(Model(HeaderFile), ClassName, Type);
    for (const EmittedType::FBase& Base : Bases)
    {
        if (const QRFY_FString Why = NoBasePlace(Model(HeaderFile), Body, Base.Name, Files[HeaderFile].Where);
            !Why.IsEmpty())
        {
            Refuse(ClassName, Why);
            return false;
        }
    }
    for (const FBasePlace& Place : Body.Heads.Places)
    {
        // bHasBases decides between ": public" and ", public". For "class AFoo : public AActor"
        // with IPickup missing, ", public IPickup" goes at Place.End. A head with no bases gets "
        // : public IPickup", and each later base added to the same head gets ", public".
        bool bHasBases = Place.bHasBases;
        QRFY_FString Code;
        for (const EmittedType::FBase& Base : Bases)
        {
            // A head that already names a base skips it, so heads of different builds may receive
            // different insertions.
            if (Place.BaseWords.contains(Base.Name.GetData()))
            {
                continue;
            }
            Code.Append(bHasBases ? L", public " : L" : public ");
            Code.Append(Base.Name);
            bHasBases = true;
        }
        if (!Code.IsEmpty())
        {
            Insert(HeaderFile, Place.End, Code);
        }
    }
    // Each added base's include goes into the header whether or not the header already has it;
    // that case is left to the header rule in NeedIncludesIn.
    for (const EmittedType::FBase& Base : Bases)
    {
        if (!Base.IncludePath.IsEmpty())
        {
            Plan.Includes[HeaderFile].insert(Base.IncludePath);
        }
    }
    return Bases.Num() > 0;
}

bool MergePlanner::CanTakeBodies(const QRFY_FString& ClassName, const EmittedType& Type, const FClassSites& Sites,
                                 const std::vector<std::wstring>& Namespaces)
{
    // Where the constructor and replication code go, refused when the files cannot take it.
    const bool bConstructorCode = HasCode(Sites.Constructors, Type.ConstructorBody);
    const bool bReplicationCode = HasCode(Sites.Replications, Type.ReplicationBody);
    if (bConstructorCode)
    {
        const FClassMacros& Macros = Type.ClassMacros;
        // With no existing constructor body, a class macro that declares the constructor together
        // with its body leaves nowhere to put the component code.
        if (Sites.Constructors.empty() && Macros.ConstructorKind != 0 && Macros.bConstructorBody)
        {
            Refuse(ClassName,
                   QRFY_FString::Printf(L"its constructor is declared with its body by the macro %s at line %d of %s, "
                                        L"so the component code has no body to go into: let the macro only declare "
                                        L"it, define it in %s, and convert again",
                                        Macros.ConstructorMacro.c_str(), Macros.ConstructorLine,
                                        *Files[HeaderFile].Where, *Files[SourceFile].Where));
            return false;
        }
        // A constructor declared in the header with no usable body refuses the merge with the form
        // and line FindConstructorSites recorded.
        if (Sites.Constructors.empty() && Sites.HeaderForm != EConstructorForm::None)
        {
            Refuse(ClassName, NoConstructorBody(ClassName, Sites.HeaderForm, Sites.HeaderFormLine,
                                                Type.BaseConstructorKind, Files[HeaderFile].Where,
                                                Files[SourceFile].Where));
            return false;
        }
        Refuse(ClassName, Sites.ConstructorRefusal);
        CheckSubobjectNames(ClassName, Type, Sites, Namespaces);
        // Includes are planned only for bodies that take code, each against its own closing brace,
        // so that the includes land above it.
        for (const FBody& Each : Sites.Constructors)
        {
            if (!Each.Code.IsEmpty())
            {
                NeedIncludesIn(ClassName, Each.File, Type.ConstructorIncludes, Each.Site.BodyClose);
            }
        }
    }
    if (bReplicationCode)
    {
        Refuse(ClassName, Sites.ReplicationRefusal);
        for (const FBody& Each : Sites.Replications)
        {
            if (!Each.Code.IsEmpty())
            {
                NeedIncludesIn(ClassName, Each.File, Type.ReplicationIncludes, Each.Site.BodyClose);
            }
        }
    }
    // What goes to the end of the source stands in the regions its includes stand in, below the class's header.
    const bool bAppends = !Type.SourceDefinitions.IsEmpty() || (bConstructorCode && Sites.Constructors.empty()) ||
                          (bReplicationCode && Sites.Replications.empty());
    if (bAppends && Plan.Refusal.IsEmpty())
    {
        Refuse(ClassName, NoDefinitionPlace(Model(SourceFile), Files[SourceFile].Where));
        NeedOwnHeaderInSource(ClassName);
    }
    return Plan.Refusal.IsEmpty();
}

void MergePlanner::WriteMergedClass(const QRFY_FString& ClassName, const FCppClassBody& Body, EmittedType& Type,
                                    const FClassSites& Sites)
{
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();
    const bool bConstructorCode = HasCode(Sites.Constructors, Type.ConstructorBody);
    const bool bReplicationCode = HasCode(Sites.Replications, Type.ReplicationBody);
    // The header already names GetLifetimeReplicatedProps, so the emitted declaration is removed
    // before the sections are written.
    if (Body.bNamesReplication)
    {
        RemoveReplicationDeclaration(Type);
    }
    // A constructor declaration is added only when the header declares none and no class macro
    // declares one.
    if (bConstructorCode && Body.Constructor.ParametersOpen == NotFound && Type.ClassMacros.ConstructorKind == 0)
    {
        // The declaration on a line of its own, whatever the functions before it end with.
        if (!Type.PublicFunctions.IsEmpty() && !Type.PublicFunctions.EndsWith(L"\n", ESearchCase::CaseSensitive))
        {
            Type.PublicFunctions.Append(L"\n");
        }
        Type.PublicFunctions.Appendf(L"%s%s\n", *Indentation,
                                     *AddedConstructorDeclaration(ClassName, Type.BaseConstructorKind));
    }
    // The type's declaration becomes the section template, so the header receives the new members
    // under access labels rather than a whole class.
    Type.Declaration = SectionTemplate();

    // The component code into every constructor that makes the object, or a new one.
    if (bConstructorCode && Sites.Constructors.empty())
    {
        // A constructor a macro of the class declares is defined in the form it declares.
        const QRFY_FString Head =
            Type.ClassMacros.ConstructorKind == 0 ? AddedConstructorHead(ClassName, Type.BaseConstructorKind)
            : Type.ClassMacros.ConstructorKind != 2
                ? AddedConstructorHead(ClassName, 1)
            : Type.BaseConstructorKind == 2
                ? AddedConstructorHead(ClassName, 2)
                : QRFY_FString::Printf(L"%s::%s(const FObjectInitializer& ObjectInitializer)", *ClassName, *ClassName);
        Type.SourceDefinitions.Appendf(L"%s\n{\n%s}\n", *Head, *Type.ConstructorBody);
    }
    for (const FBody& Each : Sites.Constructors)
    {
        if (!Each.Code.IsEmpty())
        {
            // Each existing body that takes code receives, before its closing brace, a new line
            // with the indentation, Marker and its own code.
            InsertBeforeBrace(Each.File, Each.Site.BodyClose,
                              QRFY_FString::Printf(L"\n%s%s%s", *Indentation, Marker, *Each.Code));
        }
    }
    // The definitions, then a new GetLifetimeReplicatedProps when the class has no body of it to take the
    // replication lines; one marker above them, and the class's namespaces around them.
    QRFY_FString Appended = Type.SourceDefinitions;
    if (bReplicationCode && Sites.Replications.empty())
    {
        // The new function calls Super's GetLifetimeReplicatedProps first, then holds the
        // replication lines.
        Appended.Appendf(L"void %s::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) "
                         L"const\n{\n%sSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n\n%s}",
                         *ClassName, *Indentation, *Type.ReplicationBody);
    }
    for (const FBody& Each : Sites.Replications)
    {
        if (!Each.Code.IsEmpty())
        {
            // Replication lines go in after Marker with no added indentation, unlike the
            // constructor lines.
            InsertBeforeBrace(Each.File, Each.Site.BodyClose, QRFY_FString::Printf(L"\n%s%s", Marker, *Each.Code));
        }
    }
    if (!Appended.IsEmpty())
    {
        // One entry per class, with one Marker above the appended text, wrapped in the class's
        // namespaces.
        TypeAppends[ClassName] =
            QRFY_FString::Printf(L"\n%s%s", Marker, *InNamespaces(Appended, Body.Definition.Namespaces));
    }
    // The header's edit goes at the class body's closing brace, after any base-list edits made by
    // PlanBases.
    Insert(HeaderFile, Body.Definition.BodyClose, Type.GetCode());
}

void MergePlanner::PlanUpdatedType(const QRFY_FString& Name, const EmittedType& Type)
{
    const CppFileModel& Header = Model(HeaderFile);
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();
    const QRFY_FString BodyName = BodyNameOf(Name, Type);
    const FCppClassBody* Body = Header.ClassBodyOf(BodyName.GetData());
    const bool bStruct = Type.Kind == EmittedType::EKind::Struct;
    // A type with no body in the header, or whose body is a struct where a class was emitted (or
    // the reverse), is passed over without any refusal.
    if (Body == nullptr || Body->bStruct != bStruct)
    {
        return;
    }
    const std::vector<std::wstring>& Namespaces = Body->Definition.Namespaces;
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
    // Definitions are kept only when no file of the module defines them; unlike a merged class,
    // constructor and replication definitions are not set apart.
    for (const EmittedType::FDefinition& Each : Type.Definitions)
    {
        if (!ModuleDefines(Each.QualifiedName, Namespaces))
        {
            NewDefinitions.Append(Each.Text);
        }
    }
    if (Added.IsEmpty() && NewDefinitions.IsEmpty())
    {
        return;
    }
    // Set only when something is added; types that need nothing leave both flags as they were.
    bWrote = true;
    bBuilderIncludes = true;

    // Lines of the new members go into the constructor and replication bodies the module's sources have already; a
    // body it lacks comes whole with the new definitions.
    const FClassSites Sites = FindClassSites(Name, Namespaces);
    const QRFY_FString ConstructorLines = LinesOfMembers(Type.ConstructorLines, AddedNames);
    const QRFY_FString ReplicationLines = LinesOfMembers(Type.ReplicationLines, AddedNames);
    if (!Added.IsEmpty())
    {
        Added.Declaration = SectionTemplate();
        Insert(HeaderFile, Body->Definition.BodyClose, Added.GetCode());
    }
    for (const FBody& Each : Sites.Constructors)
    {
        // Only sources take the new lines; constructor bodies in the header are passed over.
        // NotFound skips the check of the include place against the body.
        if (!ConstructorLines.IsEmpty() && Each.File != HeaderFile)
        {
            InsertBeforeBrace(Each.File, Each.Site.BodyClose,
                              QRFY_FString::Printf(L"\n%s%s%s", *Indentation, Marker, *ConstructorLines));
            NeedIncludesIn(Name, Each.File, Type.ConstructorIncludes, NotFound);
        }
    }
    for (const FBody& Each : Sites.Replications)
    {
        if (!ReplicationLines.IsEmpty() && Each.File != HeaderFile)
        {
            InsertBeforeBrace(Each.File, Each.Site.BodyClose,
                              QRFY_FString::Printf(L"\n%s%s", Marker, *ReplicationLines));
            NeedIncludesIn(Name, Each.File, Type.ReplicationIncludes, NotFound);
        }
    }
    // New definitions go to the end of the source, inside the type's namespaces, and need the
    // type's own header included there.
    if (!NewDefinitions.IsEmpty())
    {
        TypeAppends[Name] = QRFY_FString::Printf(L"\n%s%s", Marker, *InNamespaces(NewDefinitions, Namespaces));
        NeedOwnHeaderInSource(Name);
    }
}
} // namespace Quorify
