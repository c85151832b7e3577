#pragma once

// The plan of a merge into existing files, shared by the parts of RequorifyCodeBuilder: the files as read once, the
// edits planned for them, and what the merged classes need.

#include "CodeGen/RequorifyCodeBuilder.h"
#include "Parsing/CppFileModel.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
struct RequorifyCodeBuilder::FPlan
{
    // How refusals name the header and the source.
    QRFY_FString HeaderWhere;
    QRFY_FString SourceWhere;
    // Why the files refuse the merge ("Cannot merge into <Class>: ..."); empty when they take it.
    QRFY_FString Refusal;
    // The header, the source, then the module's other files in the order of ModuleSources.
    std::vector<FMergeFile> Files;
    std::map<QRFY_FString, EMergeAction> Actions;
    // The type the refusals of the files name: the class merged into the header, else the first type written.
    QRFY_FString Named;
    // Something is written; the builder's includes go to the header and the source.
    bool bWrote = false;
    bool bBuilderIncludes = false;
    // The includes each file (by index of Files) is to have.
    std::map<int32_t, std::set<QRFY_FString>> Includes;
    // What each merged or updated type appends to the source, and all that is appended, in the order of the walk from
    // the last type to the first.
    std::map<QRFY_FString, QRFY_FString> TypeAppends;
    std::vector<QRFY_FString> AppendedDefinitions;
};

// Where a class's constructor and GetLifetimeReplicatedProps stand: a file (InHeader, InSource, an index of
// ModuleSources, or NewDefinition) and the site there (a body that may not close).
struct RequorifyCodeBuilder::FClassSites
{
    int32_t ConstructorFile = NewDefinition;
    FConstructorSite Constructor;
    // How the header's class body writes its constructor, and the line of its parameters.
    EConstructorForm HeaderForm = EConstructorForm::None;
    int32_t HeaderFormLine = 0;
    int32_t ReplicationFile = NewDefinition;
    FConstructorSite Replication;
    // Why a body cannot be chosen: it is defined in two other files of the module.
    QRFY_FString ConstructorRefusal;
    QRFY_FString ReplicationRefusal;
};

namespace RequorifyPlanDetail
{
inline constexpr const wchar_t* Marker = L"// Requorified code below\n\n";
inline constexpr const wchar_t* ReplicationFunction = L"GetLifetimeReplicatedProps";

// The index in FPlan::Files of a file of a site (InHeader, InSource or a module source's index).
inline int32_t FileIndexOf(int32_t File)
{
    return File == RequorifyCodeBuilder::InHeader ? 0 : File == RequorifyCodeBuilder::InSource ? 1 : File + 2;
}

// How a file of the plan (by index of FPlan::Files) takes includes: 0 as a header, above its generated-header include;
// 1 as a source, below the includes it starts with. The output's header and source are each what they are; another
// file of the module is a header when it includes its generated header.
inline int32_t IncludeKindOf(const RequorifyCodeBuilder::FMergeFile& File, int32_t Index)
{
    return Index == 0 || (Index >= 2 && File.Model->IsHeader()) ? 0 : 1;
}
// Where that kind of file takes includes; npos for nowhere.
inline std::size_t IncludePlaceOf(const CppFileModel& File, int32_t IncludeKind)
{
    return IncludeKind == 0 ? File.HeaderIncludePlace() : File.SourcePlaces().Line;
}

// Definitions for a class that its header declares inside namespaces: the same namespaces opened around them, so that
// "ADoor::Open" names the class there. Text as it is without namespaces.
QRFY_FString InNamespaces(const QRFY_FString& Text, const std::vector<std::wstring>& Namespaces);

// The members of Type that the class body declares already.
std::set<QRFY_FString> DeclaredMembers(const CodeBuilder::EmittedType& Type, const FCppClassBody& Body);

// The lines of the members named in Names, in order.
QRFY_FString LinesOfMembers(const QRFY_TArray<CodeBuilder::EmittedType::FMemberLines>& Lines,
                            const std::set<QRFY_FString>& Names);

// The interfaces of the type that the class's definition in the header does not name in its base list.
QRFY_TArray<CodeBuilder::EmittedType::FBase> MissingBases(const CppFileModel& Header, const QRFY_FString& ClassName,
                                                         const CodeBuilder::EmittedType& Type);

// Text with each line feed that no carriage return precedes written as LineEnd.
std::wstring WithLineEnds(const std::wstring& Text, const std::wstring& LineEnd);
} // namespace RequorifyPlanDetail
} // namespace Quorify
