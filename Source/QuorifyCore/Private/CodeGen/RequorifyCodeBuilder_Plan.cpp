// Working out where a merged class's constructor code, replication lines and definitions go, which of its components
// are named apart from the subobjects its constructor creates, and why the existing files refuse a merge.

#include "CodeGen/RequorifyCodeBuilder.h"
#include "CodeGen/RequorifyMergeText.h"

#include "Contexts/ContextHelpers.h"
#include "FilterExistingIncludes.h"
#include "Foundation/CaseFold.h"
#include "Parsing/CPPParser.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
namespace
{
constexpr int32_t HeaderFile = 0;
constexpr int32_t SourceFile = 1;
constexpr const wchar_t* ReplicationFunction = L"GetLifetimeReplicatedProps";
// The parent's constructor takes the object initializer.
constexpr int32_t ObjectInitializerKind = 2;

// Why the component code of the merged class ClassName cannot go into the constructor its header declares without a
// body here, with the form Form at Line, naming the header and the source as HeaderWhere and SourceWhere.
QRFY_FString NoConstructorBody(const QRFY_FString& ClassName, EConstructorForm Form, int32_t Line,
                               int32_t BaseConstructorKind, const QRFY_FString& HeaderWhere,
                               const QRFY_FString& SourceWhere)
{
    switch (Form)
    {
    case EConstructorForm::Defaulted:
        return QRFY_FString::Printf(
            L"its constructor at line %d of %s is defaulted (\"= default\"), so the component "
            L"code has no body to go into: declare it as \"%s\" there, define it in %s "
            L"(\"%s\" with an empty body), and convert again",
            Line, *HeaderWhere, *RequorifyMergeText::AddedConstructorDeclaration(ClassName, BaseConstructorKind),
            *SourceWhere, *RequorifyMergeText::AddedConstructorHead(ClassName, BaseConstructorKind));
    case EConstructorForm::Deleted:
        return QRFY_FString::Printf(L"its constructor at line %d of %s is deleted (\"= delete\"), so the class cannot "
                                    L"create the components the Blueprint adds",
                                    Line, *HeaderWhere);
    default:
        return QRFY_FString::Printf(L"the constructor of %s is declared, but its body is in neither %s nor %s nor "
                                    L"another source of its module: the component code cannot be added to it",
                                    *ClassName, *HeaderWhere, *SourceWhere);
    }
}
} // namespace

namespace RequorifyMergeText
{
QRFY_FString AddedConstructorDeclaration(const QRFY_FString& ClassName, int32_t BaseConstructorKind)
{
    return BaseConstructorKind == ObjectInitializerKind
               ? QRFY_FString::Printf(L"%s(const FObjectInitializer& ObjectInitializer);", *ClassName)
               : QRFY_FString::Printf(L"%s();", *ClassName);
}

QRFY_FString AddedConstructorHead(const QRFY_FString& ClassName, int32_t BaseConstructorKind)
{
    return BaseConstructorKind == ObjectInitializerKind
               ? QRFY_FString::Printf(L"%s::%s(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)",
                                      *ClassName, *ClassName)
               : QRFY_FString::Printf(L"%s::%s()", *ClassName, *ClassName);
}

QRFY_FString NoIncludePlace(const CPPParser& Parser, int32_t FileKind, const QRFY_FString& Where)
{
    if (FileKind == HeaderFile)
    {
        return QRFY_FString::Printf(L"%s has no line that includes its generated header, above which the includes "
                                    L"the merged code needs could go",
                                    *Where);
    }
    if (const int32_t RegionLine = Parser.LineOfRegionHoldingFirstCode(); RegionLine > 0)
    {
        return QRFY_FString::Printf(L"%s has no #include line above the conditional region at line %d, which holds "
                                    L"its first code: includes the merged code needs would hold only where that region "
                                    L"is compiled",
                                    *Where, RegionLine);
    }
    return QRFY_FString::Printf(L"%s has no #include line before its first code, below which the includes the merged "
                                L"code needs could go",
                                *Where);
}

QRFY_FString NoDefinitionPlace(const CPPParser& Source, const QRFY_FString& Where)
{
    const int32_t Line = Source.Content.IsEmpty() ? 0 : Source.LineOfRegionSplittingDefinitions();
    if (Line == 0)
    {
        return QRFY_FString();
    }
    return QRFY_FString::Printf(L"%s holds its includes in a branch of the conditional region at line %d that another "
                                L"branch follows: the definitions the merge appends would stand in another branch than "
                                L"the includes they need",
                                *Where, Line);
}
} // namespace RequorifyMergeText

using namespace RequorifyMergeText;

std::vector<int32_t> RequorifyCodeBuilder::ModuleSourcesDefining(const QRFY_FString& QualifiedName) const
{
    std::vector<int32_t> Defining;
    for (int32_t Index = 0; Index < static_cast<int32_t>(ModuleSources.size()); ++Index)
    {
        if (CPPParser(ModuleSources[Index].Text, QRFY_FString(), ModuleName).DefinesFunction(QualifiedName))
        {
            Defining.push_back(Index);
        }
    }
    return Defining;
}

RequorifyCodeBuilder::FClassPlan RequorifyCodeBuilder::PlanClass(const QRFY_FString& ClassName, const EmittedType& Type,
                                                                 const QRFY_FString& Header, const QRFY_FString& Source,
                                                                 const QRFY_FString& HeaderWhere,
                                                                 const QRFY_FString& SourceWhere) const
{
    FClassPlan Plan;
    CPPParser HeaderParser(Header, ClassName, ModuleName);
    CPPParser CppParser(Source, ClassName, ModuleName);
    const auto ParserOf = [&](int32_t File) {
        return File == InHeader   ? HeaderParser
               : File == InSource ? CppParser
                                  : CPPParser(ModuleSources[File].Text, ClassName, ModuleName);
    };
    const auto NameOf = [&](int32_t File) {
        return File == InHeader ? HeaderWhere : File == InSource ? SourceWhere : ModuleSources[File].Path;
    };
    // The one source of the module, besides the class's own, that defines QualifiedName; refused when two do.
    const auto DefiningModuleSource = [&](const QRFY_FString& QualifiedName, const wchar_t* What) {
        const std::vector<int32_t> Defining = ModuleSourcesDefining(QualifiedName);
        if (Defining.size() > 1 && Plan.Refusal.IsEmpty())
        {
            Plan.Refusal =
                QRFY_FString::Printf(L"its %s is defined in both %s and %s: the code the merge adds to it "
                                     L"would go into only one of them",
                                     What, *ModuleSources[Defining[0]].Path, *ModuleSources[Defining[1]].Path);
        }
        return Defining.empty() ? NewDefinition : Defining[0];
    };
    // Code that goes into a body of File needs Includes there: a file that lacks some needs a place for them above
    // that body.
    const auto NeedsIncludes = [&](int32_t File, const std::set<QRFY_FString>& Includes, int32_t BodyEnd) {
        if (File == InHeader || File == NewDefinition || !Plan.Refusal.IsEmpty())
        {
            return;
        }
        CPPParser Parser = ParserOf(File);
        // The source of the class takes the builder's source includes as well.
        std::set<QRFY_FString> Added = Includes;
        if (File == InSource)
        {
            Added.insert(SourceIncludes.begin(), SourceIncludes.end());
        }
        if (Added.empty() || FilterExistingIncludes(Parser, Added, SourceFile).Num() == 0)
        {
            return;
        }
        if (!Parser.HasIncludePlace(SourceFile))
        {
            Plan.Refusal = NoIncludePlace(Parser, SourceFile, NameOf(File));
            return;
        }
        const std::size_t Place = Parser.SourcePlaces().Line;
        if (BodyEnd >= 0 && static_cast<std::size_t>(BodyEnd) < Place)
        {
            Plan.Refusal = QRFY_FString::Printf(L"the body that takes its code at line %d of %s stands above the line "
                                                L"%d, where the includes that code needs go",
                                                Parser.LineAt(static_cast<std::size_t>(BodyEnd)), *NameOf(File),
                                                Parser.LineAt(Place));
        }
    };

    // The component code: into the constructor the source defines, else another source of the module, else the
    // header; a new constructor when none is declared.
    if (!Type.ConstructorBody.IsEmpty())
    {
        int32_t Line = 0;
        if (CppParser.GetConstructorKind() != 0)
        {
            Plan.ConstructorFile = InSource;
        }
        else if (const int32_t Other = DefiningModuleSource(ClassName + L"::" + ClassName, L"constructor");
                 Other != NewDefinition)
        {
            Plan.ConstructorFile = Other;
        }
        else if (const EConstructorForm Form = HeaderParser.ConstructorForm(Line); Form == EConstructorForm::WithBody)
        {
            Plan.ConstructorFile = InHeader;
        }
        else if (Form != EConstructorForm::None && Plan.Refusal.IsEmpty())
        {
            Plan.Refusal = NoConstructorBody(ClassName, Form, Line, Type.BaseConstructorKind, HeaderWhere, SourceWhere);
        }
        if (Plan.ConstructorFile != NewDefinition && Plan.Refusal.IsEmpty())
        {
            // The subobjects the constructor creates already: the components' names are kept apart from theirs,
            // compared as the engine compares names, ignoring case.
            CPPParser Constructor = ParserOf(Plan.ConstructorFile);
            std::map<std::wstring, int32_t> Existing;
            for (const FSubobjectCreation& Created : Constructor.ConstructorSubobjects())
            {
                const int32_t CallLine = Constructor.LineAt(Created.Call);
                if (Created.Name.empty())
                {
                    Plan.Refusal = QRFY_FString::Printf(
                        L"the constructor creates a default subobject at line %d of %s under a name that is no string "
                        L"literal, so the names of the components the Blueprint adds cannot be kept apart from it: "
                        L"write the name there as TEXT(\"...\")",
                        CallLine, *NameOf(Plan.ConstructorFile));
                    break;
                }
                Existing.emplace(FoldedCase(Created.Name), CallLine);
            }
            for (const auto& [Name, CallLine] : Existing)
            {
                Plan.TakenSubobjectNames.insert(Name);
            }
            for (int32_t Index = 0; Index < Type.Subobjects.Num(); ++Index)
            {
                const EmittedType::FSubobject& Subobject = Type.Subobjects[Index];
                const std::wstring Folded = FoldedCase(Subobject.Name.GetData());
                const auto Clash = Existing.find(Folded);
                if (Type.ConstructorBody.Contains(Subobject.CreationLine, ESearchCase::CaseSensitive))
                {
                    if (Clash != Existing.end())
                    {
                        Plan.ClashingSubobjects.emplace_back(Index, Clash->second);
                    }
                    else
                    {
                        Plan.TakenSubobjectNames.insert(Folded);
                    }
                }
            }
        }
        NeedsIncludes(Plan.ConstructorFile, Type.ConstructorIncludes,
                      Plan.ConstructorFile == NewDefinition ? -1 : ParserOf(Plan.ConstructorFile).ConstructorBodyEnd());
    }

    // The replication lines: into the body of GetLifetimeReplicatedProps the source has, else another source of the
    // module, else the header; a new definition when there is none.
    if (!Type.ReplicationBody.IsEmpty())
    {
        if (CppParser.ReplicationBodyEnd() != -1)
        {
            Plan.ReplicationFile = InSource;
        }
        else if (const int32_t Other =
                     DefiningModuleSource(ClassName + L"::" + ReplicationFunction, L"GetLifetimeReplicatedProps");
                 Other != NewDefinition)
        {
            Plan.ReplicationFile = Other;
        }
        else if (HeaderParser.ReplicationBodyEnd() != -1)
        {
            Plan.ReplicationFile = InHeader;
        }
        NeedsIncludes(Plan.ReplicationFile, Type.ReplicationIncludes,
                      Plan.ReplicationFile == NewDefinition ? -1 : ParserOf(Plan.ReplicationFile).ReplicationBodyEnd());
    }

    // What goes to the end of the source stands in the regions its includes stand in.
    const bool bAppends = !Type.SourceDefinitions.IsEmpty() ||
                          (!Type.ConstructorBody.IsEmpty() && Plan.ConstructorFile == NewDefinition) ||
                          (!Type.ReplicationBody.IsEmpty() && Plan.ReplicationFile == NewDefinition);
    if (bAppends && Plan.Refusal.IsEmpty())
    {
        Plan.Refusal = NoDefinitionPlace(CppParser, SourceWhere);
    }
    return Plan;
}

void RequorifyCodeBuilder::NameSubobjectsApart(const QRFY_FString& ClassName, EmittedType& Type, const FClassPlan& Plan)
{
    std::set<std::wstring> Taken = Plan.TakenSubobjectNames;
    for (const auto& [Index, ClashLine] : Plan.ClashingSubobjects)
    {
        EmittedType::FSubobject& Subobject = Type.Subobjects[Index];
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
        Type.ConstructorBody =
            Type.ConstructorBody.Replace(*Subobject.CreationLine, *NewLine, ESearchCase::CaseSensitive);
        for (EmittedType::FMemberLines& Lines : Type.ConstructorLines)
        {
            Lines.Text = Lines.Text.Replace(*Subobject.CreationLine, *NewLine, ESearchCase::CaseSensitive);
        }
        FRenameRecord Rename;
        Rename.PreviousName = Subobject.Name.GetData();
        Rename.NewName = NewName.GetData();
        Rename.OwnerTypeName = ClassName.GetData();
        Rename.NativeClassName = ClassName.GetData();
        const QRFY_FString& Path = Plan.ConstructorFile == InHeader   ? ExistingHeaderPath
                                   : Plan.ConstructorFile == InSource ? ExistingSourcePath
                                                                      : ModuleSources[Plan.ConstructorFile].Path;
        Rename.NativeHeaderPath = Path.GetData();
        Rename.NativePosition = ClashLine;
        SubobjectRenames.push_back(Rename);
        Subobject.CreationLine = NewLine;
        Subobject.Name = NewName;
    }
}

} // namespace Quorify
