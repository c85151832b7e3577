#pragma once

#include "CodeGen/CodeBuilder.h"
#include "QRFY_FString.h"
#include "Results.h"

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace Quorify
{
class CPPParser;

// The code builder of an output whose header and source exist already: the emitters fill it like a plain builder,
// and GetCodeText merges the result into the existing texts. A class that is merged into the existing native
// class gets its new members as fresh access sections at the end of its body, its constructor body and replication
// lines inside the existing functions (or new ones), and its definitions at the end of the source; every other type
// of the file is inserted whole after the generated-header include. Each inserted block is introduced by
// "// Requorified code below".
class RequorifyCodeBuilder : public CodeBuilder
{
public:
    RequorifyCodeBuilder(const QRFY_FString& InExistingHeader, const QRFY_FString& InExistingSource,
                         const QRFY_FString& InModuleName);
    ~RequorifyCodeBuilder() override;

    // The merged texts (a plain file pair when both existing texts are empty). Unlike the plain builder's it changes
    // the builder: call it once.
    bool GetCodeText(QRFY_FString& Header, QRFY_FString& Source) override;

    // Why the existing files cannot take what is merged into them, naming the file ("Cannot merge into <Class>:
    // ..."): the first class merged into the header whose definition the header lacks, defines more than once in live
    // code, or gives in a head that cannot be read, or whose component code or replication lines have no body to go
    // into, or whose constructor creates a subobject under a name that is no string literal; else a file that lacks
    // includes the merged code needs and has no place for them (a header without its generated-header include, a
    // source without an "#include" line before its first code), or a source whose appended definitions could not
    // stand in the conditional regions its includes stand in. Empty when everything can be merged (or nothing is
    // merged).
    QRFY_FString MergeRefusal(const QRFY_FString& HeaderPath, const QRFY_FString& SourcePath) const;

    // Another source of the module that names a merged class before "::" ("DoorReplication.cpp" beside
    // "Door.cpp"): the merge adds to the constructor and GetLifetimeReplicatedProps where such a source defines them
    // (with the includes that code needs), and defines nothing again that one defines. Set before MergeRefusal and
    // GetCodeText; GetCodeText edits Text and sets bChanged.
    struct FModuleSource
    {
        QRFY_FString Path;
        QRFY_FString Text;
        bool bChanged = false;
    };
    std::vector<FModuleSource> ModuleSources;
    // The paths of the existing header and source, for the rename records.
    QRFY_FString ExistingHeaderPath;
    QRFY_FString ExistingSourcePath;
    // Filled by GetCodeText: the component subobjects named apart from a subobject of the same name (names compare
    // ignoring case) that the class's constructor creates already, each with the file and line of that one.
    std::vector<FRenameRecord> SubobjectRenames;

    // Removes the generated GetLifetimeReplicatedProps declaration (with the line feeds around it) from the type's
    // public functions, for a class that declares it already.
    void RemoveRedundantGetLifetimeReplicatedPropsDefinition(EmittedType& Type);
    // Inserts the include lines the parsed text lacks (FileKind 0 header, 1 source); nothing when it lacks none.
    // Throws RequorifyCodeBuilderException when it lacks some and the parser finds no place for them: the code that
    // needs them would not compile.
    void AddIncludesToFile(CPPParser& Parser, const std::set<QRFY_FString>& Includes, int32_t FileKind);
    // The declaration that replaces a merged class's own: the marker comment and the six sections under their
    // access labels.
    QRFY_FString MakeSectionTemplate() const;

    QRFY_FString ExistingHeader;
    QRFY_FString ExistingSource;
    // The module of the header; its export macro marks the class declaration.
    QRFY_FString ModuleName;

private:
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

    EMergeAction ActionFor(const QRFY_FString& Name, const EmittedType& Type) const;

    // Where a merged class's definitions stand, worked out from the texts before anything is merged.
    static constexpr int32_t InHeader = -1;
    static constexpr int32_t InSource = -2;
    // A new definition at the end of the source.
    static constexpr int32_t NewDefinition = -3;
    struct FClassPlan
    {
        // The file whose body takes the component code and the one whose body takes the replication lines:
        // InHeader, InSource, NewDefinition or the index of a module source.
        int32_t ConstructorFile = NewDefinition;
        int32_t ReplicationFile = NewDefinition;
        // The subobjects of the type (by index) whose names the constructor uses already, and all the names it uses
        // (folded to lower case); the line of the one each clashes with, in the file of ConstructorFile.
        std::vector<std::pair<int32_t, int32_t>> ClashingSubobjects;
        std::set<std::wstring> TakenSubobjectNames;
        // Why the class cannot be merged; empty when it can.
        QRFY_FString Refusal;
    };
    // The plan for the class whose type Type already holds only what the class lacks (LeaveOutWhatTheClassHas), in
    // Header and Source (named HeaderWhere and SourceWhere in a refusal) and the module sources.
    FClassPlan PlanClass(const QRFY_FString& ClassName, const EmittedType& Type, const QRFY_FString& Header,
                         const QRFY_FString& Source, const QRFY_FString& HeaderWhere,
                         const QRFY_FString& SourceWhere) const;
    // Whether a module source defines QualifiedName; the indexes of those that do.
    std::vector<int32_t> ModuleSourcesDefining(const QRFY_FString& QualifiedName) const;
    // Gives each clashing subobject of the plan a name neither the constructor nor another component uses, in the
    // type's constructor lines and body, and records the rename.
    void NameSubobjectsApart(const QRFY_FString& ClassName, EmittedType& Type, const FClassPlan& Plan);
    // Returns whether it wrote anything. Throws RequorifyCodeBuilderException when the header does not define the
    // class.
    bool MergeRequorifiedClass(const QRFY_FString& ClassName, EmittedType& Type, CPPParser& HeaderParser,
                               CPPParser& CppParser);
    // Puts the component code where the plan says: the constructor the source, another source of the module or the
    // header defines, or a new definition when none declares one. Throws RequorifyCodeBuilderException when the
    // constructor has no body there to take it.
    void AddConstructorCode(const QRFY_FString& ClassName, EmittedType& Type, const FClassPlan& Plan,
                            CPPParser& HeaderParser, CPPParser& CppParser);
    // Appends the class's new definitions to the source, with the replication lines in the class's
    // GetLifetimeReplicatedProps body or a new definition of it.
    void AppendToSource(const QRFY_FString& ClassName, const EmittedType& Type, const FClassPlan& Plan,
                        CPPParser& HeaderParser, CPPParser& CppParser);
    // Inserts Code with Insert into the module source Index (its class ClassName), with the includes it lacks of
    // Includes first.
    void AddToModuleSource(int32_t Index, const QRFY_FString& ClassName, const std::set<QRFY_FString>& Includes,
                           const std::function<bool(CPPParser&)>& Insert);
    // Appends Code to the source, in the regions its includes stand in; throws when it cannot.
    void AppendDefinitions(CPPParser& CppParser, const QRFY_FString& Code) const;
    // Inserts the forward declarations the header does not have in force below its generated-header include.
    void AddMissingForwardDeclarations(QRFY_FString& Header) const;
    // For a class an earlier merge gave some of the type's members already: leaves only what the class lacks in the
    // type (sections, constructor and replication lines, definitions the source lacks). False when nothing is left.
    bool LeaveOutWhatTheClassHas(const QRFY_FString& ClassName, EmittedType& Type, const QRFY_FString& Header,
                                 CPPParser& CppParser) const;
    // The interfaces of the type that the class's definition in Header does not name in its base list.
    QRFY_TArray<EmittedType::FBase> MissingBases(const QRFY_FString& ClassName, const EmittedType& Type,
                                                 const QRFY_FString& Header) const;
    // Adds the missing interfaces to the class's base list; returns whether it added any.
    bool AddMissingBases(const QRFY_TArray<EmittedType::FBase>& Missing, CPPParser& HeaderParser) const;
    // Returns whether it wrote anything.
    bool UpdateDeclaredType(const QRFY_FString& Name, const EmittedType& Type, QRFY_FString& Header,
                            QRFY_FString& Source);
    void InsertNewType(EmittedType& Type, int32_t InsertedTypes, CPPParser& HeaderParser, CPPParser& CppParser);
    // The file-scope delegates the header does not declare yet, as one block; empty for none.
    QRFY_FString MissingDelegates(const QRFY_FString& Header) const;
    // Why the existing header or source (FileKind 0 or 1, named Where) cannot take the includes the merge may add to
    // it, or empty.
    QRFY_FString WhyNoIncludes(int32_t FileKind, const QRFY_FString& Where) const;
    // The builder's source definitions of the types that are inserted whole.
    QRFY_FString DefinitionsOfInsertedTypes() const;
};

// The set's elements in order with Separator between them.
QRFY_FString JoinSet(const std::set<QRFY_FString>& Elements, const wchar_t* Separator);
} // namespace Quorify
