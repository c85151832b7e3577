// Runs the readings of a C++ file that the run makes (the file model a merge and the native class models read, the
// constructor, member, macro and subobject scans, the places of includes and definitions, the scope words of the
// module index) and a merge planned over the text as a header and as a source, on arbitrary text. They must end and
// raise nothing; every place they give lies in the text; one pass for all names reads what a pass per name reads; and
// the merge's plan is a value: planned twice it is the same, and applied it only inserts text.
#include "FuzzChecks.h"
#include "HostAllocation.h"

#include "CodeGen/CodeBuilder.h"
#include "CodeGen/MergePlan.h"
#include "Parsing/CppConstructorScan.h"
#include "Parsing/CppFileModel.h"
#include "Parsing/CppTypeScan.h"
#include "Parsing/NativeClassModel.h"
#include "Parsing/NativeCodeFiles.h"
#include "Parsing/NativeHeaderText.h"
#include "Parsing/Preprocessor.h"
#include "QuorifyCoreExceptions.h"
#include "TextConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
const std::wstring ClassName = L"AMyActor";

// The file's reading: what one pass over all the names finds is what a pass per name finds; definitions, bodies and
// places lie in the text in order; a block of a body's lines is found in it.
void CheckFileModel(const std::wstring& Text)
{
    FCppFileQuestions Questions;
    Questions.Types = {ClassName, L"FOther", L"EKind"};
    Questions.Scopes = {ClassName, L"FOther"};
    Questions.ForwardDeclarations = {L"class UStaticMesh;"};
    CppFileModel Model(Text, Questions);
    const std::wstring& Read = Model.Text();
    FuzzChecks::Require(Read.size() == Text.size(), "the reading's text is not the file's length");
    for (const std::wstring& Name : Questions.Types)
    {
        const FTypeDefinitions* Found = Model.TypeDefinitionsOf(Name);
        auto Alone = FindTypeDefinitionsOf(Read, FTypeNames{Name});
        FTypeDefinitions* One = Alone.empty() ? nullptr : &Alone.begin()->second;
        if (One != nullptr)
        {
            // The model keeps the definitions in the reflected class's namespaces.
            KeepTheReflectedNamespace(Read, One->Classes);
        }
        FuzzChecks::Require((Found ? Found->Classes.size() : 0) == (One ? One->Classes.size() : 0) &&
                                (Found ? Found->Enums.size() : 0) == (One ? One->Enums.size() : 0) &&
                                (Found ? Found->UnreadableHead : std::wstring::npos) ==
                                    (One ? One->UnreadableHead : std::wstring::npos),
                            "one pass for all names finds other definitions than a pass per name");
        for (std::size_t Index = 0; Found != nullptr && Index < Found->Classes.size(); ++Index)
        {
            FuzzChecks::Require(Found->Classes[Index].BodyOpen == One->Classes[Index].BodyOpen &&
                                    Found->Classes[Index].BodyClose == One->Classes[Index].BodyClose &&
                                    Found->Classes[Index].Namespaces == One->Classes[Index].Namespaces,
                                "a definition read otherwise in one pass for all names");
        }
        if (const FCppClassBody* Body = Model.ClassBodyOf(Name))
        {
            const FTypeDefinition& Definition = Body->Definition;
            FuzzChecks::Require(Definition.BodyOpen < Definition.BodyClose && Definition.BodyClose < Read.size(),
                                "class body out of place");
            // Bases go into a head, before the body, once at each place; without a place the reading says where.
            std::size_t Previous = 0;
            for (const FBasePlace& Place : Body->Heads.Places)
            {
                FuzzChecks::Require(Place.End > Previous && Place.End <= Definition.BodyOpen,
                                    "a place for bases outside the head");
                Previous = Place.End;
            }
            FuzzChecks::Require(!Body->Heads.Places.empty() || Body->Heads.Unreadable < Definition.BodyOpen,
                                "a head without places for bases that names nothing unreadable");
            for (const FSubobjectCreation& Created : Body->Subobjects)
            {
                FuzzChecks::Require(Created.Call > Definition.BodyOpen && Created.Call < Definition.BodyClose,
                                    "subobject outside the class body");
            }
            for (const FConstructorSite& Site : Body->Constructors)
            {
                FuzzChecks::Require(Site.ParametersOpen > Definition.BodyOpen &&
                                        Site.ParametersOpen < Definition.BodyClose &&
                                        (Site.BodyClose == std::wstring::npos || Site.BodyClose < Definition.BodyClose),
                                    "constructor outside the class body");
                ConstructorRoleOf(Read, Site, Name);
            }
            const CodeLineIndex Lines(Read, Definition.BodyOpen, Definition.BodyClose);
            Lines.Contains(Read.substr(Definition.BodyOpen + 1, Definition.BodyClose - Definition.BodyOpen - 1));
            Lines.Contains(L"\tFrame = CreateDefaultSubobject(TEXT(\"Frame\"));\n\tSetRootComponent(Frame);\n");
        }
    }
    // Asking again, or one name at a time, reads nothing new.
    Model.Ask(FCppFileQuestions{{ClassName}, {L"FOther"}, {}});
    // Each member definition is a qualified name followed by parameters and a body, in text order, each after the last.
    std::size_t Last = 0;
    for (const FMemberDefinition& Definition : Model.MemberDefinitions())
    {
        const FConstructorSite& Site = Definition.Site;
        FuzzChecks::Require(Questions.Scopes.contains(Definition.Scope) && Site.ParametersOpen >= Last &&
                                Read[Site.ParametersOpen] == L'(' && Site.ParametersClose < Site.BodyOpen &&
                                Read[Site.BodyOpen] == L'{' &&
                                (Site.BodyClose == std::wstring::npos || Read[Site.BodyClose] == L'}'),
                            "member definition out of place");
        FuzzChecks::Require(Definition.Branch == std::wstring::npos ||
                                (Definition.Branch < Site.ParametersOpen && Read[Definition.Branch] == L'#'),
                            "a definition's branch out of place");
        Last = Site.BodyClose == std::wstring::npos ? Read.size() : Site.BodyClose;
        std::size_t NameEnd = 0;
        const std::size_t Named = FindQualifiedName(Read, Definition.Scope, Definition.Name, 0, NameEnd);
        FuzzChecks::Require(Named != std::wstring::npos && NameEnd <= Site.ParametersOpen,
                            "a member definition without its qualified name");
        ConstructorRoleOf(Read, Site, ClassName);
        for (const FSubobjectCreation& Created : Model.SubobjectsOf(Definition))
        {
            FuzzChecks::Require(Created.Call > Site.BodyOpen && Read.compare(Created.Call, 6, L"Create") == 0,
                                "subobject out of place");
        }
    }
    // The subobjects of the class across the file, a name an FName constant holds read as its literal.
    for (const FClassSubobject& Subobject : SubobjectsOfClass({&Model}, ClassName, {}))
    {
        FuzzChecks::Require(Subobject.Creation.Call < Read.size() && Subobject.File == 0, "class subobject out of place");
    }
    const std::size_t HeaderPlace = Model.HeaderIncludePlace();
    FuzzChecks::Require(HeaderPlace == std::wstring::npos || HeaderPlace < Read.size(), "header include place");
    for (const std::size_t Line : {Model.LineAfterGeneratedInclude(), Model.LineAfterLastGeneratedInclude()})
    {
        FuzzChecks::Require(Line == std::wstring::npos || (Line <= Read.size() && Line > 0), "line out of the text");
    }
    FuzzChecks::Require(Model.LineAt(0) == 1 && Model.LineAt(Read.size()) >= Model.LineAt(Read.size() / 2),
                        "lines out of order");
    // Where includes and appended definitions go: places in the text, the definitions' at a line start after the
    // includes', and a region that splits them only beside a place for the includes.
    const FIncludePlace& Places = Model.SourcePlaces();
    FuzzChecks::Require(Places.Line == std::wstring::npos || Places.Line <= Read.size(), "include place out of text");
    if (Places.AppendAt != std::wstring::npos)
    {
        FuzzChecks::Require(Places.Line != std::wstring::npos && Places.AppendAt >= Places.Line &&
                                Places.AppendAt < Read.size() &&
                                (Places.AppendAt == 0 || Read[Places.AppendAt - 1] == L'\n'),
                            "definition place out of place");
    }
    FuzzChecks::Require(Places.AppendRegion == std::wstring::npos ||
                            (Places.Line != std::wstring::npos && Places.AppendAt == std::wstring::npos &&
                             Read[Places.AppendRegion] == L'#'),
                        "splitting region out of place");
    for (int32_t FileKind : {0, 1})
    {
        for (const std::wstring& Path : Model.IncludesHolding(FileKind))
        {
            FuzzChecks::Require(Read.find(Path) != std::wstring::npos, "include out of the text");
        }
    }
    for (const std::size_t At : {std::size_t(0), Read.size() / 2, Read.size()})
    {
        const std::wstring End = Model.LineEndAt(At);
        FuzzChecks::Require(End == L"\n" || End == L"\r\n" || End == L"\r", "a line end that is none");
    }
    const ConstructorInfo Constructor = ConstructorOfClass(Model, ClassName);
    FuzzChecks::Require(Constructor.Kind >= 0 && Constructor.Kind <= 2 && Constructor.Access >= 0 &&
                            Constructor.Access <= 3,
                        "constructor info out of range");
}

// The members of the class body as written, and as the preprocessor gives them with the text's own definitions (for
// each build): each found at a place of the text, and a function or variable only where a member is.
void CheckMembers(const std::wstring& Text)
{
    const MemberNameIndex Members(QRFY_FString(Text), QRFY_FString(ClassName), QRFY_FString(L"MyGame"));
    for (const FMacroUse& Use : Members.MacroUses())
    {
        FuzzChecks::Require(Use.Position < Text.size() && Text.compare(Use.Position, Use.Name.size(), Use.Name) == 0,
                            "macro use out of place");
    }
    // The text alone: nothing it includes is found.
    FPreprocessorFiles Files;
    Files.Read = [](const std::wstring&) -> const std::wstring* { return nullptr; };
    Files.Locate = [](const std::wstring&, bool, const std::wstring&) { return std::wstring(); };
    Files.LeftAsWritten = [](std::wstring_view Name) { return IsReadByTheHeaderTool(Name); };
    int32_t BodyStart = -1;
    int32_t BodyEnd = -1;
    FindClassBody(QRFY_FString(Text), QRFY_FString(ClassName), QRFY_FString(L"MyGame"), BodyStart, BodyEnd);
    const std::size_t RegionStart = BodyStart < 0 ? 0 : static_cast<std::size_t>(BodyStart) + 1;
    const std::size_t RegionEnd = BodyEnd < 0 ? Text.size() : static_cast<std::size_t>(BodyEnd);
    for (const EBuild Build : Builds)
    {
        const FPreprocessed Expanded = Preprocess(L"/MyGame/MyActor.h", Text, RegionStart, RegionEnd, Build, Files);
        for (std::size_t At = 0; At < Expanded.Text.size(); At += 1 + At / 4)
        {
            FuzzChecks::Require(Expanded.OriginAt(At) < std::max<std::size_t>(Text.size(), 1),
                                "expanded text from outside the file");
        }
        for (const FRegionMacroUse& Use : Expanded.Uses)
        {
            FuzzChecks::Require(Use.Position >= RegionStart && Use.Position < RegionEnd &&
                                    Text.compare(Use.Position, Use.Name.size(), Use.Name) == 0,
                                "expanded macro use out of place");
        }
        const std::wstring Wrapped = L"{" + Expanded.Text + L"\n}";
        MemberNameIndex Read;
        Read.Add(MemberNameIndex(Wrapped, 0, Wrapped.size() - 1, ClassName),
                 [&](std::size_t At) { return At == 0 ? RegionStart : Expanded.OriginAt(At - 1); });
        for (const wchar_t* Name : {L"Tick", L"Count", L"Health"})
        {
            const int32_t Found = Read.Find(QRFY_FString(Name), EMemberUse::AnyMember);
            FuzzChecks::Require(Found == -1 || static_cast<std::size_t>(Found) <= Text.size(),
                                "expanded member out of the text");
        }
    }
    for (const wchar_t* Name : {L"Tick", L"Count", L"Health"})
    {
        const int32_t Any = Members.Find(QRFY_FString(Name), EMemberUse::AnyMember);
        FuzzChecks::Require(Any == -1 || static_cast<std::size_t>(Any) < Text.size(), "member out of the text");
        for (const EMemberUse Use : {EMemberUse::Function, EMemberUse::HandWrittenMember, EMemberUse::Variable})
        {
            const int32_t Found = Members.Find(QRFY_FString(Name), Use);
            FuzzChecks::Require(Found == -1 || (Any != -1 && Any <= Found), "member uses out of step");
        }
    }
}

// A merge of a class with a component, a function, a replicated member and an interface into the text as its header,
// and into the text as its source: the plan is the same planned twice, and applied it only inserts.
void CheckMerge(const std::wstring& Text)
{
    CodeBuilder Builder;
    CodeBuilder::ClassArgs Args;
    Args.ClassName = QRFY_FString(ClassName);
    Args.ParentClassName = QRFY_FString(L"AActor");
    Args.ModuleName = QRFY_FString(L"MyGame");
    Args.IsRequorify = true;
    CodeBuilder::ComponentArgs& Frame = Args.Components.AddDefaulted_GetRef();
    Frame.VariableName = QRFY_FString(L"Frame");
    Frame.ComponentName = QRFY_FString(L"Frame");
    Frame.ComponentClass = QRFY_FString(L"USceneComponent");
    Frame.IsSceneComponent = true;
    Frame.Parent = QRFY_FString(L"None");
    Frame.Socket = QRFY_FString(L"None");
    CodeBuilder::PropertyArgs& Width = Args.Properties.AddDefaulted_GetRef();
    Width.Name = QRFY_FString(L"Width");
    Width.CppType = QRFY_FString(L"float");
    Width.IsReplicated = true;
    CodeBuilder::FunctionArgs& Open = Args.Functions.AddDefaulted_GetRef();
    Open.Name = QRFY_FString(L"Open");
    Open.OwnerClass = &Args;
    Args.Interfaces.AddDefaulted_GetRef().Name = QRFY_FString(L"IUsable");
    Builder.Class(Args);
    for (const bool bAsHeader : {true, false})
    {
        const std::wstring Other = bAsHeader ? L"#include \"MyActor.h\"\n" : L"#include \"MyActor.generated.h\"\n";
        CppFileModel TextModel(Text);
        CppFileModel OtherModel(Other);
        const std::vector<FMergeFile> Files = bAsHeader
                                                  ? std::vector<FMergeFile>{{QRFY_FString(L"H"), &Text, &TextModel},
                                                                            {QRFY_FString(L"S"), &Other, &OtherModel}}
                                                  : std::vector<FMergeFile>{{QRFY_FString(L"H"), &Other, &OtherModel},
                                                                            {QRFY_FString(L"S"), &Text, &TextModel}};
        const std::size_t Index = bAsHeader ? 0 : 1;
        try
        {
            const FMergePlan Plan = PlanMerge(Builder, Files);
            FuzzChecks::Require(PlanMerge(Builder, Files) == Plan, "a plan that differs planned twice");
            FuzzChecks::Require(Plan.Refusal.IsEmpty() || !Plan.Changes(0), "a refused plan that edits");
            const std::wstring Merged = AppliedText(Plan, Files, Index).GetData();
            // Every character of the text stays, in order: the merge only inserts.
            std::size_t At = 0;
            for (const wchar_t Character : Text)
            {
                At = Merged.find(Character, At);
                FuzzChecks::Require(At != std::wstring::npos, "the merge lost a character of the text");
                ++At;
            }
        }
        catch (const CodeBuilderException&)
        {
            // A declaration too short to close, which the builder refuses.
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::wstring Text = Utf8ToWide(std::string(reinterpret_cast<const char*>(Data), Size));

    CheckFileModel(Text);
    CheckMembers(Text);
    CheckMerge(Text);
    for (const std::wstring& Word : ScopeWords(Text))
    {
        FuzzChecks::Require(!Word.empty() && Text.find(Word) != std::wstring::npos, "scope word out of the text");
    }
    for (const ETypeKeyword Keyword :
         {ETypeKeyword::ClassOrStruct, ETypeKeyword::Class, ETypeKeyword::Struct, ETypeKeyword::Enum})
    {
        FTypeDefinition Definition;
        if (FindTypeDefinition(Text, ClassName, Keyword, Definition))
        {
            FuzzChecks::Require(
                Definition.Keyword < Definition.BodyOpen && Text[Definition.BodyOpen] == L'{' &&
                    (Definition.BodyClose == std::wstring::npos ||
                     (Definition.BodyClose > Definition.BodyOpen && Text[Definition.BodyClose] == L'}')),
                "type definition out of place");
            const std::wstring MemberType = FindMemberTypeName(Text, Definition, L"OnOpened");
            FuzzChecks::Require(MemberType.empty() || Definition.BodyClose == std::wstring::npos ||
                                    Text.find(MemberType, Definition.BodyOpen) < Definition.BodyClose,
                                "member type outside the body");
        }
    }
    DeclaresTypeName(Text, L"FOnOpened");
    return 0;
}
