#pragma once

// The planner behind PlanMerge, shared by its parts (MergePlan.cpp, MergePlan_Class.cpp): it reads what the emitters
// made and the files, and writes only its plan. A merged type is reshaped on a copy of it; the builder stays as it was.

#include "CodeGen/MergePlan.h"
#include "Parsing/CppConstructorScan.h"
#include "Parsing/CppFileModel.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
class MergePlanner
{
public:
    MergePlanner(const CodeBuilder& InEmitted, const std::vector<FMergeFile>& InFiles);
    FMergePlan Make();

    // What the merge does with one type of the builder.
    enum class EAction
    {
        // A merged class with nothing new.
        Skip,
        // Merged into the existing native class (the class is requorified).
        Merge,
        // Declared by the existing header already: it gains what it lacks.
        Update,
        // An enum the existing header declares already: it stays as it is.
        Keep,
        // New to the header: inserted whole after the generated-header include.
        Insert
    };

    static constexpr std::size_t HeaderFile = 0;
    static constexpr std::size_t SourceFile = 1;
    static constexpr std::size_t NoFile = static_cast<std::size_t>(-1);

    // A body of the class's code that takes the lines the merge adds to it: the constructor that makes the object, or
    // GetLifetimeReplicatedProps; in a file, with the branch it stands in.
    struct FBody
    {
        std::size_t File = NoFile;
        FConstructorSite Site;
        std::size_t Branch = std::wstring::npos;
        // The lines it takes.
        QRFY_FString Code;
    };
    // Where a class's constructors and GetLifetimeReplicatedProps stand.
    struct FClassSites
    {
        // Every constructor that makes the object (each branch's copy; a delegating, copying or moving one makes none),
        // with a body to take code.
        std::vector<FBody> Constructors;
        // Without one: how the class body writes its first constructor, and the line of its parameters.
        EConstructorForm HeaderForm = EConstructorForm::None;
        int32_t HeaderFormLine = 0;
        // Why the constructors cannot all take the code (one defaulted beside others, a body that does not close).
        QRFY_FString ConstructorRefusal;
        std::vector<FBody> Replications;
        QRFY_FString ReplicationRefusal;
    };

private:
    using EmittedType = CodeBuilder::EmittedType;

    // Asks each file what the plan needs of it: the header every type, every file the members of the classes.
    void AskFiles();
    // Plans each type by what the merge does with it; the index of the first class inserted whole, -1 for none.
    int32_t PlanTypes();
    // The types inserted whole into the header, with the delegates it lacks, each before the ones inserted earlier;
    // gathers what goes to the end of the source.
    std::vector<QRFY_FString> InsertedTypes(int32_t FirstInsertedClass);
    // The block of forward declarations the header lacks; empty for none.
    QRFY_FString MissingForwardDeclarations() const;
    EAction ActionFor(const QRFY_FString& Name, const EmittedType& Type) const;
    // Plans the merge of the requorified class ClassName; false when it writes nothing. Sets the refusal when the files
    // cannot take it.
    bool PlanMergedClass(const QRFY_FString& ClassName, const EmittedType& Emitted);
    // The interfaces the class's head lacks; false when it has them all.
    bool PlanBases(const QRFY_FString& ClassName, const FCppClassBody& Body, const EmittedType& Type);
    // Whether the files can take the class's constructor and replication code and its definitions (with the includes
    // they need); sets the refusal when they cannot.
    bool CanTakeBodies(const QRFY_FString& ClassName, const EmittedType& Type, const FClassSites& Sites,
                       const std::vector<std::wstring>& Namespaces);
    // The class's new sections, its code in every body that takes it (or new ones), and what goes to the source's end.
    void WriteMergedClass(const QRFY_FString& ClassName, const FCppClassBody& Body, EmittedType& Type,
                          const FClassSites& Sites);
    FClassSites FindClassSites(const QRFY_FString& ClassName, const std::vector<std::wstring>& Namespaces) const;
    void FindConstructorSites(const QRFY_FString& ClassName, const std::vector<std::wstring>& Namespaces,
                              FClassSites& Sites) const;
    void FindReplicationSites(const QRFY_FString& ClassName, const std::vector<std::wstring>& Namespaces,
                              FClassSites& Sites) const;
    // Why a body of File cannot take the merged code: it does not close.
    QRFY_FString NoBodyIn(std::size_t File) const;
    // For a class an earlier merge gave some of the type's members already: leaves in Type only what the class lacks
    // (sections, definitions), and gives each body the lines it lacks. False when nothing is left.
    bool LeaveOutWhatTheClassHas(const QRFY_FString& ClassName, EmittedType& Type, FClassSites& Sites,
                                 const std::vector<std::wstring>& Namespaces) const;
    // Refuses a merge that creates components when a definition of the class creates a subobject under a name that is
    // no string literal; notes the subobjects the merged code creates.
    void CheckSubobjectNames(const QRFY_FString& ClassName, const EmittedType& Type, const FClassSites& Sites,
                             const std::vector<std::wstring>& Namespaces);
    void NeedIncludesIn(const QRFY_FString& ClassName, std::size_t File, const std::set<QRFY_FString>& Includes,
                        std::size_t BodyEnd);
    bool ModuleDefines(const QRFY_FString& QualifiedName, const std::vector<std::wstring>& Namespaces) const;
    void PlanUpdatedType(const QRFY_FString& Name, const EmittedType& Type);
    // The source takes definitions at its end: it includes the class's header, or gains that include.
    void NeedOwnHeaderInSource(const QRFY_FString& ClassName);
    void PlanIncludes();
    void PlanHeaderInsertions(const QRFY_FString& Declarations, const std::vector<QRFY_FString>& Inserted);
    void PlanAppendedDefinitions();
    // Code at the "}" of a body: on the brace's own line, before the blanks that indent it.
    void InsertBeforeBrace(std::size_t File, std::size_t BodyClose, const QRFY_FString& Code);
    void InsertAtLineStart(std::size_t File, std::size_t Offset, const QRFY_FString& Code);
    void Insert(std::size_t File, std::size_t Offset, const QRFY_FString& Code);
    // Refuses the merge naming ClassName, unless it is refused already or Why is empty.
    void Refuse(const QRFY_FString& ClassName, const QRFY_FString& Why);
    QRFY_FString MissingDelegates() const;
    QRFY_FString DefinitionsOfInsertedTypes() const;
    const CppFileModel& Model(std::size_t File) const { return *Files[File].Model; }
    const std::wstring& TextOf(std::size_t File) const { return *Files[File].Text; }
    // How a file takes includes: 0 as a header, above its generated-header include; 1 as a source, below the includes
    // it starts with (a file of the module without any, an inline file, at its start).
    int32_t IncludeKindOf(std::size_t File) const;
    std::size_t IncludePlaceOf(std::size_t File) const;

    const CodeBuilder& Emitted;
    const std::vector<FMergeFile>& Files;
    FMergePlan Plan;
    std::map<QRFY_FString, EAction> Actions;
    // The type the refusals of the files name: the class merged into the header, else the first type written.
    QRFY_FString Named;
    bool bWrote = false;
    bool bBuilderIncludes = false;
    // What each merged or updated type appends to the source, and all that is appended, in the order of the walk from
    // the last type to the first.
    std::map<QRFY_FString, QRFY_FString> TypeAppends;
    std::vector<QRFY_FString> AppendedDefinitions;
    // The declaration each merged class's members take in the header, as reshaped for it.
    std::map<QRFY_FString, EmittedType> Reshaped;
};

namespace MergePlanText
{
inline constexpr const wchar_t* Marker = L"// Requorified code below\n\n";
inline constexpr const wchar_t* ReplicationFunction = L"GetLifetimeReplicatedProps";

// The type's body in the header: an interface's functions live in its "I" class.
QRFY_FString BodyNameOf(const QRFY_FString& Name, const CodeBuilder::EmittedType& Type);
// Definitions for a class that its header declares inside namespaces: the same namespaces opened around them.
QRFY_FString InNamespaces(const QRFY_FString& Text, const std::vector<std::wstring>& Namespaces);
// The members of Type that the class body declares already.
std::set<QRFY_FString> DeclaredMembers(const CodeBuilder::EmittedType& Type, const FCppClassBody& Body);
// The lines of the members named in Names, in order.
QRFY_FString LinesOfMembers(const QRFY_TArray<CodeBuilder::EmittedType::FMemberLines>& Lines,
                            const std::set<QRFY_FString>& Names);
// The interfaces of the type that the class's definition in the header does not name in its base list.
QRFY_TArray<CodeBuilder::EmittedType::FBase> MissingBases(const CppFileModel& Header, const QRFY_FString& ClassName,
                                                         const CodeBuilder::EmittedType& Type);
// The declaration that replaces a merged class's own: the marker comment and the six sections under their labels.
QRFY_FString SectionTemplate();
// Takes the generated GetLifetimeReplicatedProps declaration out of the type's public functions, for a class that
// declares it already.
void RemoveReplicationDeclaration(CodeBuilder::EmittedType& Type);
// Text with each line feed that no carriage return precedes written as LineEnd.
std::wstring WithLineEnds(const std::wstring& Text, const std::wstring& LineEnd);
} // namespace MergePlanText
} // namespace Quorify
