#pragma once

#include "CodeGen/CodeBuilder.h"
#include "CodeGen/MergePlan.h"
#include "QRFY_FString.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorify
{
class CppFileModel;

// The code builder of an output whose header and source exist already: the emitters fill it like a plain builder,
// and GetCodePieces merges the result into the existing texts. A class that is merged into the existing native
// class gets its new members as fresh access sections at the end of its body, its constructor lines in every
// constructor that makes its object and its replication lines in every GetLifetimeReplicatedProps (or new ones), and
// its definitions at the end of the source; every other type of the file is inserted whole after the generated-header
// include. Each inserted block is introduced by "// Requorified code below".
//
// The merge reads the files as the run read them once (NativeCodeFiles: the header, the source and the other files of
// the module that define members of its classes), is planned once as a value (PlanMerge: edits of the files, the names
// of the subobjects its code creates, the includes each file gains), kept from the refusal check to the merge, and
// applied once, each inserted line ending as the lines around it do.
class RequorifyCodeBuilder : public CodeBuilder
{
public:
    // A file the run read: its path, text and reading, which outlive the builder.
    struct FReadFile
    {
        QRFY_FString Path;
        const std::wstring* Text = nullptr;
        CppFileModel* Model = nullptr;
    };
    RequorifyCodeBuilder(const FReadFile& Header, const FReadFile& Source, const QRFY_FString& InModuleName);
    // A merge into texts the builder reads itself.
    RequorifyCodeBuilder(const QRFY_FString& InExistingHeader, const QRFY_FString& InExistingSource,
                         const QRFY_FString& InModuleName);
    ~RequorifyCodeBuilder() override;

    // The merged texts (a plain file pair when both existing texts are empty); the other sources of the module the
    // merge adds to get their texts in ModuleSources. Throws RequorifyCodeBuilderException with MergeRefusal's message
    // when the files refuse the merge. Call it once, after every type is emitted.
    bool GetCodePieces(FTextPieces& Header, FTextPieces& Source) override;

    // Why the existing files cannot take what is merged into them, naming the file ("Cannot merge into <Class>:
    // ..."); empty when everything can be merged (or nothing is merged). The files are named by HeaderPath and
    // SourcePath (or ExistingHeaderPath and ExistingSourcePath, else "its header" and "its source", when the merge was
    // planned before). Plans the merge, once.
    QRFY_FString MergeRefusal(const QRFY_FString& HeaderPath, const QRFY_FString& SourcePath);
    // The merge's plan, made once (with the paths as MergeRefusal names them).
    const FMergePlan& Plan();

    // Another file of the module that names a merged or updated class before "::" ("DoorReplication.cpp" beside
    // "Door.cpp"): the merge adds to every constructor and GetLifetimeReplicatedProps such a file defines (with the
    // includes that code needs), and defines nothing again that one defines. Set before MergeRefusal and
    // GetCodePieces: a file the run read (Read and Model), or a text of its own (Text); GetCodePieces sets Text to the
    // merged text and bChanged when it changed.
    struct FModuleSource
    {
        QRFY_FString Path;
        QRFY_FString Text;
        bool bChanged = false;
        const std::wstring* Read = nullptr;
        CppFileModel* Model = nullptr;
    };
    std::vector<FModuleSource> ModuleSources;
    // The paths of the existing header and source, for the refusals.
    QRFY_FString ExistingHeaderPath;
    QRFY_FString ExistingSourcePath;
    // The module of the header; its export macro marks the class declaration.
    QRFY_FString ModuleName;

private:
    // The files of the merge, as the plan reads them: an empty header or source starts from its boilerplate.
    const std::vector<FMergeFile>& MergeFiles(const QRFY_FString& HeaderWhere, const QRFY_FString& SourceWhere);
    // A text of the builder's own, with its reading.
    FMergeFile Own(const QRFY_FString& Where, std::wstring Text);
    bool IsEmptyMerge() const;

    FReadFile ExistingHeader;
    FReadFile ExistingSource;
    std::vector<std::unique_ptr<std::wstring>> OwnTexts;
    std::vector<std::unique_ptr<CppFileModel>> OwnModels;
    std::vector<FMergeFile> Files;
    std::optional<FMergePlan> Planned;
};
} // namespace Quorify
