#pragma once

// The macros of a native class, read as the compiler reads them: where their definitions are looked for (the header's
// includes, in include order, found where the compiler of the class's module finds them), which definition holds where
// the class body uses a macro (for the editor's and for the game's build), what the expansion declares, and which
// macros stay unknown, with where they were looked for.

#include "Parsing/ConstructorInfo.h"
#include "Parsing/NativeHeaderText.h"
#include "Parsing/Preprocessor.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
class CppFileModel;
class IQCW_OstrelEngine;
class NativeCodeFiles;

// The modules a header's includes are looked for in, in order: the class's own module, the other modules of the
// project (by name), the modules the build rules of each of them depend on (public then private, then the public
// dependencies of those, as their build rules give them), and the modules of the class's native ancestors.
struct FIncludeSearch
{
    std::vector<std::wstring> Modules;
};

// Where includes are found, each include looked for once per search: beside the file that includes it (for "..."),
// then in each module of the search (NativeHeaderIn: its "Public", "Classes" and own folder, as the engine's class
// headers are found), then below each of the project's folders. Files are read through the reader of native code.
class IncludeLookup
{
public:
    IncludeLookup(IQCW_OstrelEngine* InEngine, NativeCodeFiles& InFiles, std::vector<std::wstring> InProjectFolders);

    // The search for a header of Module, a class whose native ancestors are in AncestorModules; made once per module.
    const FIncludeSearch& SearchOf(const std::wstring& Module, const std::vector<std::wstring>& AncestorModules);
    // The full path of the file Include names from IncludingFile; empty when none is found, and for the header tool's
    // ".generated.h" and the standard library's headers ("<cstdint>"), which are looked for nowhere.
    std::wstring Locate(const std::wstring& Include, bool bAngled, const std::wstring& IncludingFile,
                        const FIncludeSearch& Search);
    // The preprocessor's view of the files: read through the reader, found through Locate with Search.
    FPreprocessorFiles FilesFor(const FIncludeSearch& Search);

    // Whether a "#define" line of the file at Path, or of a file it includes (followed as Locate finds them, each
    // once), names Name: what the preprocessor may find defined once it has read the file. The files each header
    // reaches are listed once.
    bool MayDefine(const std::wstring& Path, const FIncludeSearch& Search, const std::wstring& Name);

    // Files were added or removed since includes were looked for: each is looked for again on its next question.
    void ForgetWhereFound();

private:
    // What a file's directives name: the macros its "#define" lines define and what its "#include" lines include.
    struct FDirectives
    {
        std::set<std::wstring> Defines;
        std::vector<std::pair<std::wstring, bool>> Includes;
    };
    const FDirectives* DirectivesOf(const std::wstring& Path);
    std::vector<std::wstring> ModulesListedBy(const std::wstring& Module, bool bPublicOnly);

    // Not owned.
    IQCW_OstrelEngine* Engine = nullptr;
    NativeCodeFiles& Files;
    std::vector<std::wstring> ProjectFolders;
    bool bProjectModulesListed = false;
    std::vector<std::wstring> ProjectModules;
    std::map<std::wstring, FIncludeSearch> Searches;
    std::map<std::wstring, std::wstring> Located;
    std::map<std::wstring, std::unique_ptr<FDirectives>> Directives;
    // The files each header reaches, by the header's path.
    std::map<std::wstring, std::vector<const FDirectives*>> Reached;
};

// What the preprocessor makes of a class body, for the editor's and the game's build together.
struct FClassMacroReading
{
    // Every member the expanded body declares in either build, at the place of its declaration in the header or, for
    // a member a macro declares, of the macro's use.
    MemberNameIndex Members;
    // The constructor a macro the body uses declares, when the body declares none itself (Kind 0 without one).
    ConstructorInfo Constructor;
    // That macro, and the macros the body uses that stay unknown, with where they were looked for.
    FClassMacros Macros;
    // Every macro defined once the header is read, in either build, sorted.
    std::vector<std::wstring> Defined;
};

// Reads the class ClassName that Header (at HeaderPath) defines through the preprocessor, for both builds, with Files
// reaching what it includes. SearchText says where the includes were looked for (for the message about a macro that
// stays unknown). bOwnConstructor: the body declares a constructor itself.
FClassMacroReading ReadClassMacros(const CppFileModel& Header, const std::wstring& HeaderPath,
                                   const std::wstring& ClassName, const FPreprocessorFiles& Files,
                                   const std::wstring& SearchText, bool bOwnConstructor);

// "Sample, Shared, Core, CoreUObject and Engine".
std::wstring ModuleListText(const FIncludeSearch& Search);
} // namespace Quorify
