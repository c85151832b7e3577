#pragma once

#include "Parsing/ClassMacros.h"
#include "Parsing/ConstructorInfo.h"
#include "Parsing/CppFileModel.h"
#include "Parsing/NativeCodeFiles.h"
#include "Parsing/NativeHeaderText.h"
#include "QRFY_FString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
class IQCW_OstrelEngine;
class IQCW_UClass;
class IQCW_UObject;
class IncludeLookup;
class NativeClassModels;

// A definition of a member of a native class out of its body: the file of the class's model that holds it (an index of
// NativeClassModel::Files) and the definition there, with the branch it stands in.
struct FNativeDefinition
{
    std::size_t File = 0;
    const FMemberDefinition* Definition = nullptr;
};

// The constructor the class's body in Header declares first (FindConstructorsInClassBody): its kind and access; Kind 0
// and access 3 without one. The body is the class's first definition with a closed body, or, when its head cannot be
// read, the braces that follow that head.
ConstructorInfo ConstructorOfClass(const CppFileModel& Header, const std::wstring& ClassName);

// One native class the run touches, read once and read by every step: where its header lies (found once, by the one
// rule of Foundation/NativeHeaderLocation), the files that hold its code (its header, and for a class of the project
// every file of its module that names it before "::"), each read once into one reading (CppFileModel), its definition
// in the header with every member its body declares (also through the macros it uses, read by the preprocessor as the
// editor's and the game's build compile the header: ClassMacros), every definition of each member out of its body with
// the conditional branch it stands in, the default subobjects its code creates, and the constructor its header
// declares.
class NativeClassModel
{
public:
    // The class's path name ("/Script/Sample.Door"), its C++ name ("ADoor") and its module.
    std::wstring PathName;
    QRFY_FString CppName;
    QRFY_FString ModuleName;
    // The full path of its header; empty when it is not found.
    std::wstring HeaderPath;
    // The folder of its module; empty when the module is not found.
    std::wstring ModuleFolder;
    // Its header lies in a folder of the project: the files of its module are read for its definitions.
    bool bInProject = false;

    // One file of the class: its path and its reading.
    struct FFile
    {
        std::wstring Path;
        CppFileModel* Model = nullptr;
    };
    // The header first (when it can be read), then, for a class of the project, the other files of its module that
    // name the class, in path order. The header is read when the model is made; the module's files on the first
    // question about them, unless the run made the model with the others (NativeClassModels::MakeModels).
    const std::vector<FFile>& Files() const;

    // The header could be read and holds text.
    bool HasHeader() const { return bHeaderRead && !FileList.empty() && !Header().Text().empty(); }
    const CppFileModel& Header() const { return *FileList.front().Model; }
    // The definitions of the class in its header; null when there is none.
    const FTypeDefinitions* Definitions() const;
    // Its body in its header when the header defines it once, with a closed body; null otherwise.
    const FCppClassBody* Body() const;
    // The namespaces its header declares it in (none without a definition).
    const std::vector<std::wstring>& Namespaces() const;
    // Every member its body declares (MemberNameIndex), with the members of the macros it uses.
    const MemberNameIndex& Members() const
    {
        ExpandMacros();
        return MemberIndex;
    }
    // The constructor its body declares first, or, without one, the first a macro it uses declares: its kind and
    // access; Kind 0 without one.
    const ConstructorInfo& Constructor() const
    {
        ExpandMacros();
        return FirstConstructor;
    }
    // What the macros its body uses declare beyond its text: a constructor, and the macros whose definitions were
    // found nowhere.
    const FClassMacros& Macros() const
    {
        ExpandMacros();
        return MacroDeclarations;
    }
    // Whether Name is a macro once its header is read (in the editor's or the game's build): what code that includes
    // the header writes as Name is the macro's expansion.
    bool DefinesMacro(const std::wstring& Name) const;

    // Every definition of Member out of the body, in the class's namespaces, file by file, each in text order.
    std::vector<FNativeDefinition> DefinitionsOf(const std::wstring& Member) const;
    // The default subobjects the class's code creates: in its body and in every member defined out of it.
    std::vector<FClassSubobject> Subobjects() const;

private:
    friend class NativeClassModels;
    // Reads the macros its body uses, once.
    void ExpandMacros() const;
    mutable MemberNameIndex MemberIndex;
    mutable ConstructorInfo FirstConstructor;
    mutable FClassMacros MacroDeclarations;
    // The class, for the modules of its native ancestors, which its header's includes are looked for in too.
    std::shared_ptr<const IQCW_UObject> Class;
    // Where its header's includes are looked for, found once.
    mutable const FIncludeSearch* IncludeSearch = nullptr;
    // The header was read through the preprocessor, and the macros defined once it is read (sorted).
    mutable bool bPreprocessed = false;
    mutable std::vector<std::wstring> DefinedMacros;
    bool bHeaderRead = false;
    // Its body uses macros not read yet.
    mutable bool bMacrosPending = false;
    // The store that reads the module's files, once.
    NativeClassModels* Store = nullptr;
    mutable bool bModuleFilesRead = false;
    mutable std::vector<FFile> FileList;
};

// The models of the native classes a run touches, each made once, on the first question about it, and the one reader
// of native code (NativeCodeFiles) they read through. The run makes the models of its Blueprints' native ancestors
// before it fills their contexts (MakeModels), so that each file is read once whatever step asks.
class NativeClassModels
{
public:
    // Files, when given, is the reader of an earlier pass of the same conversion: what it read is not read again.
    explicit NativeClassModels(IQCW_OstrelEngine* InEngine, std::unique_ptr<NativeCodeFiles> Files = nullptr);
    ~NativeClassModels();
    NativeClassModels(const NativeClassModels&) = delete;
    NativeClassModels& operator=(const NativeClassModels&) = delete;

    // The folders of the project: a class whose header lies in one of them is read with the files of its module that
    // name it, and their headers answer the project's type questions (NativeCodeFiles::ProjectHeadersHolding). Set
    // before the first question; without it, classes are placed by the project's source and plugin folders, and no
    // header answers a type question.
    void SetProjectFolders(std::vector<std::wstring> Folders);
    const std::vector<std::wstring>& ProjectFolders();

    // The model of a native class, made on first use; null for a class that is not native.
    NativeClassModel* ModelOf(const IQCW_UClass& Class);
    // The models of every native class of the list and of its native parents, made at once: the files of their modules
    // that name them are kept as the module indexes read them, and read no second time.
    void MakeModels(const std::vector<std::shared_ptr<IQCW_UClass>>& Classes);

    NativeCodeFiles& Files() { return *CodeFiles; }
    // Hands the reader over to the models of the next pass of the same conversion; these models read nothing more.
    std::unique_ptr<NativeCodeFiles> TakeFiles();

private:
    // A model whose file was let go holds none of its files any more: nothing asks it after the merges.
    void ForgetFile(const std::wstring& Path);
    void NoteFile(const NativeClassModel& Model, const std::wstring& Path, CppFileModel* File);
    friend class NativeClassModel;
    void Fill(NativeClassModel& Model, const IQCW_UClass& Class);
    // Reads the class's header, and what the model reads of it but the macros its body uses.
    void ReadHeader(NativeClassModel& Model);
    // Reads its header through the preprocessor (ReadClassMacros); when its body uses macros, what they declare
    // takes the place of what its text shows.
    void ExpandMacros(const NativeClassModel& Model);
    bool DefinesMacro(const NativeClassModel& Model, const std::wstring& Name);
    // Where its header's includes are looked for.
    const FIncludeSearch& SearchOf(const NativeClassModel& Model);
    // Where includes are found: one lookup with the reader of native code, which the next pass of the conversion takes
    // over with it.
    IncludeLookup& Includes();
    // Reads the files of its module that name it.
    void ReadModuleFiles(const NativeClassModel& Model);

    // Not owned.
    IQCW_OstrelEngine* Engine = nullptr;
    std::unique_ptr<NativeCodeFiles> CodeFiles;
    std::map<std::wstring, std::unique_ptr<NativeClassModel>> Models;
    // The models that read each file.
    std::map<std::wstring, std::vector<const NativeClassModel*>> ModelsOfFile;
    std::vector<std::wstring> Folders;
    bool bFoldersSet = false;
};
} // namespace Quorify
