#pragma once

#include "CodeGen/CodeBuilder.h"
#include "QRFY_FString.h"

#include <cstdint>
#include <set>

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
    // code, or gives in a head that cannot be read; else a file that lacks includes the merged code needs and has no
    // place for them (a header without its generated-header include, a source without an "#include" line before its
    // first code). Empty when everything can be merged (or nothing is merged).
    QRFY_FString MergeRefusal(const QRFY_FString& HeaderPath, const QRFY_FString& SourcePath) const;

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
    // Returns whether it wrote anything. Throws RequorifyCodeBuilderException when the header does not define the
    // class.
    bool MergeRequorifiedClass(const QRFY_FString& ClassName, EmittedType& Type, CPPParser& HeaderParser,
                               CPPParser& CppParser);
    // Puts the component code into the constructor the source or the header defines, or a new definition when neither
    // declares one. Throws RequorifyCodeBuilderException when the constructor has no body here to take it.
    void AddConstructorCode(const QRFY_FString& ClassName, EmittedType& Type, CPPParser& HeaderParser,
                            CPPParser& CppParser);
    // Appends the class's new definitions to the source, with the replication lines in the class's
    // GetLifetimeReplicatedProps body or a new definition of it.
    void AppendToSource(const QRFY_FString& ClassName, const EmittedType& Type, CPPParser& HeaderParser,
                        CPPParser& CppParser) const;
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
