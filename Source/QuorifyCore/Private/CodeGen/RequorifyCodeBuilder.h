#pragma once

#include "CodeGen/CodeBuilder.h"
#include "CodeGen/CodeText.h"
#include "QRFY_FString.h"
#include "Results.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
class CppFileModel;

// The code builder of an output whose header and source exist already: the emitters fill it like a plain builder,
// and GetCodePieces merges the result into the existing texts. A class that is merged into the existing native
// class gets its new members as fresh access sections at the end of its body, its constructor body and replication
// lines inside the existing functions (or new ones), and its definitions at the end of the source; every other type
// of the file is inserted whole after the generated-header include. Each inserted block is introduced by
// "// Requorified code below".
//
// The merge works from one model of the files: each file (the header, the source and the other sources of the module
// that define members of its classes) is read once (CppFileModel), the merge is planned once from those readings as
// edits of the files (file, offset, length, text), and the plan is kept from the refusal check to the merge, which
// applies each file's edits at once. Inserted lines end as the file's lines do.
class RequorifyCodeBuilder : public CodeBuilder
{
public:
    RequorifyCodeBuilder(const QRFY_FString& InExistingHeader, const QRFY_FString& InExistingSource,
                         const QRFY_FString& InModuleName);
    ~RequorifyCodeBuilder() override;

    // The merged texts (a plain file pair when both existing texts are empty); the other sources of the module the
    // merge adds to get their texts in ModuleSources. Throws RequorifyCodeBuilderException with MergeRefusal's message
    // when the files refuse the merge. It changes the builder: call it once, after every type is emitted.
    bool GetCodePieces(FTextPieces& Header, FTextPieces& Source) override;

    // Why the existing files cannot take what is merged into them, naming the file ("Cannot merge into <Class>:
    // ..."): the first class merged into the header whose definition the header lacks, defines more than once in live
    // code, or gives in a head that cannot be read, or whose component code or replication lines have no body to go
    // into, or whose constructor or another of its definitions creates a subobject under a name that is no string
    // literal; else a file that lacks includes the merged code needs and has no place for them (a header without its
    // generated-header include, a source without an "#include" line before its first code), a header without a place
    // for the new types, or a source whose appended definitions could not stand in the conditional regions its
    // includes stand in. Empty when everything can be merged (or nothing is merged). The files are named by
    // HeaderPath and SourcePath (or ExistingHeaderPath and ExistingSourcePath, else "its header" and "its source",
    // when the merge was planned before). Plans the merge, once.
    QRFY_FString MergeRefusal(const QRFY_FString& HeaderPath, const QRFY_FString& SourcePath);

    // Another file of the module that names a merged or updated class before "::" ("DoorReplication.cpp" beside
    // "Door.cpp"): the merge adds to the constructor and GetLifetimeReplicatedProps where such a file defines them
    // (with the includes that code needs), and defines nothing again that one defines. Set before MergeRefusal and
    // GetCodePieces; GetCodePieces sets Text to the merged text and bChanged when it changed.
    struct FModuleSource
    {
        QRFY_FString Path;
        QRFY_FString Text;
        bool bChanged = false;
    };
    std::vector<FModuleSource> ModuleSources;
    // The paths of the existing header and source, for the rename records and the refusals.
    QRFY_FString ExistingHeaderPath;
    QRFY_FString ExistingSourcePath;

    // Removes the generated GetLifetimeReplicatedProps declaration (with the line feeds around it) from the type's
    // public functions, for a class that declares it already.
    void RemoveRedundantGetLifetimeReplicatedPropsDefinition(EmittedType& Type);
    // The declaration that replaces a merged class's own: the marker comment and the six sections under their
    // access labels.
    QRFY_FString MakeSectionTemplate() const;

    QRFY_FString ExistingHeader;
    QRFY_FString ExistingSource;
    // The module of the header; its export macro marks the class declaration.
    QRFY_FString ModuleName;

    // What the merge does with one type of the builder.
    enum class EMergeAction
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

    // Where a class's constructor or GetLifetimeReplicatedProps stands: the file (InHeader, InSource, an index of
    // ModuleSources, or NewDefinition when none defines it) and its site there.
    static constexpr int32_t InHeader = -1;
    static constexpr int32_t InSource = -2;
    static constexpr int32_t NewDefinition = -3;

    // One file of the merge read once, with the edits the plan makes to it.
    struct FMergeFile
    {
        // How a refusal names it.
        QRFY_FString Where;
        // The text the merge starts from (a boilerplate for an empty file) and its reading.
        std::wstring Text;
        std::unique_ptr<CppFileModel> Model;
        QRFY_TArray<CodeText::TextEdit> Edits;
    };

private:
    struct FPlan;
    struct FClassSites;

    // Reads the files and plans the merge, once.
    FPlan& Plan();
    void MakePlan(FPlan& Planned);
    FMergeFile& FileOf(FPlan& Planned, int32_t File);
    EMergeAction ActionFor(const FPlan& Planned, const QRFY_FString& Name, const EmittedType& Type) const;

    // Plans the merge of the requorified class ClassName: its bases, sections, constructor and replication code and
    // definitions; false when it writes nothing. Sets the plan's refusal when the files cannot take it.
    bool PlanMergedClass(FPlan& Planned, const QRFY_FString& ClassName, EmittedType& Type);
    // Where the class's constructor and GetLifetimeReplicatedProps stand in the module's files.
    FClassSites FindClassSites(const FPlan& Planned, const QRFY_FString& ClassName,
                               const std::vector<std::wstring>& Namespaces) const;
    // For a class an earlier merge gave some of the type's members already: leaves only what the class lacks in the
    // type (sections, the constructor lines its own constructor lacks, the replication lines its own
    // GetLifetimeReplicatedProps lacks, the definitions the module lacks). False when nothing is left.
    bool LeaveOutWhatTheClassHas(const FPlan& Planned, const QRFY_FString& ClassName, EmittedType& Type,
                                 const FClassSites& Sites, const std::vector<std::wstring>& Namespaces) const;
    // Gives each component whose subobject name a definition of the class (or a parent in the project) uses already a
    // free name, in the type's constructor lines and body, and records the rename. Sets the plan's refusal for a
    // subobject a definition of the class creates under a name that is no string literal.
    void NameSubobjectsApart(FPlan& Planned, const QRFY_FString& ClassName, EmittedType& Type,
                             const FClassSites& Sites, const std::vector<std::wstring>& Namespaces);
    // Code of ClassName that goes into a body of File (ending at BodyEnd) needs Includes there (and in the class's
    // source, the builder's source includes): refuses when the file lacks some and has no place for them above that
    // body; otherwise notes them for the file.
    void NeedIncludesIn(FPlan& Planned, const QRFY_FString& ClassName, int32_t File,
                        const std::set<QRFY_FString>& Includes, std::size_t BodyEnd);
    // Whether the module defines QualifiedName ("ADoor::Open") for a class in Namespaces: in the class's source, its
    // header (out of the class) or another file of the module.
    bool ModuleDefines(const FPlan& Planned, const QRFY_FString& QualifiedName,
                       const std::vector<std::wstring>& Namespaces) const;
    // Plans what a type the header declares already gains.
    void PlanUpdatedType(FPlan& Planned, const QRFY_FString& Name, const EmittedType& Type);
    // The include blocks the header and source lack; refuses a file without a place for them.
    void PlanIncludes(FPlan& Planned);
    // The forward declarations and the new types after the generated-header include (Inserted in the order they are
    // inserted, each before the ones inserted earlier).
    void PlanHeaderInsertions(FPlan& Planned, const QRFY_FString& Declarations,
                              const std::vector<QRFY_FString>& Inserted);
    // What goes to the end of the source, in the regions its includes stand in.
    void PlanAppendedDefinitions(FPlan& Planned);
    // Inserts Code into File at Offset; at a line's start, a line end first at the end of a text that lacks one.
    void InsertAtLineStart(FPlan& Planned, int32_t File, std::size_t Offset, const QRFY_FString& Code);
    void Insert(FPlan& Planned, int32_t File, std::size_t Offset, const QRFY_FString& Code);
    // The file-scope delegates the header does not declare yet, as one block; empty for none.
    QRFY_FString MissingDelegates(const FPlan& Planned) const;
    // The builder's source definitions of the types that are inserted whole.
    QRFY_FString DefinitionsOfInsertedTypes(const FPlan& Planned) const;
    // The text of File with its edits applied, its inserted lines ending as its lines do.
    QRFY_FString Applied(const FMergeFile& File) const;

    std::unique_ptr<FPlan> MergePlan;
};

// The set's elements in order with Separator between them.
QRFY_FString JoinSet(const std::set<QRFY_FString>& Elements, const wchar_t* Separator);
} // namespace Quorify
