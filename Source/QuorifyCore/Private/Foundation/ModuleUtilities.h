#pragma once

#include "QRFY_FString.h"

#include <optional>
#include <string>

namespace Quorify
{
struct DependencyNode;

// The module a file or folder belongs to: the one whose build-rules file ("*.build.cs", any
// letter case) lies in the nearest folder at or above it. Answers from the file system alone,
// through the host's path and directory operations. The lookups of an output file's include path read the module's
// build-rules file and are defined beside its parser (Parsing/ModuleUtilities_OutputFiles.cpp).
class ModuleUtilities
{
public:
    // OutModuleName: the build-rules file's name without its two extensions; OutModulePath: the
    // file's full path as the host lists it. A Path without extension is taken as a file in the
    // folder that holds it (an output base path). When the starting folder does not exist both
    // outputs keep their values. Strict: an empty name throws ModuleUtilitiesException
    // "Module name is empty", then an empty path "Module path is empty".
    static void GetModuleName(const QRFY_FString& Path, QRFY_FString& OutModuleName, QRFY_FString& OutModulePath,
                              bool Strict);
    // What strict mode asks of a module found: throws as GetModuleName does when the name or the path is empty.
    static void RequireModule(const QRFY_FString& ModuleName, const QRFY_FString& ModulePath);
    // The module of an output file (OutputDirectory joined with OutputFileName, no extension)
    // and the path by which other files include its header: relative to the module's folder
    // with ".h", prefixed with the module name unless the module lists its own name among its
    // include paths.
    static void GetModuleOfOutputPath(const QRFY_FString& OutputDirectory, const QRFY_FString& OutputFileName,
                                      QRFY_FString& OutModuleName, QRFY_FString& OutIncludePath, bool Strict);
    // GetModuleOfOutputPath for the output location of a dependency node's settings.
    static void GetModuleOfOutputFile(const DependencyNode& Node, QRFY_FString& OutModuleName,
                                      QRFY_FString& OutIncludePath, bool Strict);
    // Why the run could not add the modules its code needs to the build-rules file at BuildRulesPath, or empty when
    // it could: it cannot be read, or the build-rules parser finds no module constructor in it; unless
    // bSignatureOnly, also when it finds no end of the constructor's body or cannot read the module lists. While a
    // listing scope is open the signature is read from each file once; the whole check reads the file as it is.
    static std::wstring WhyBuildRulesCannotTakeModules(const QRFY_FString& BuildRulesPath, bool bSignatureOnly);
    // The folder of the first module (in the host's listing order) below the project's source
    // folder, or the source folder itself.
    static QRFY_FString GetCurrentModulePath();

    // While a scope is open, GetModuleName lists each folder at most once: what a folder holds in the way of a
    // build-rules file (and the text of a build-rules file whose signature WhyBuildRulesCannotTakeModules reads) is
    // remembered until the outermost scope closes, as are the native headers found (NativeHeaderIn). A run holds one,
    // as it moves no build-rules file; callers outside a scope see the folders as they are at each call.
    class ListingScope
    {
    public:
        ListingScope();
        ~ListingScope();
        ListingScope(const ListingScope&) = delete;
        ListingScope& operator=(const ListingScope&) = delete;

        // Whether a scope is open.
        static bool IsOpen();
        // The text of a build-rules file remembered while a scope is open (null when it could not be read), or
        // nothing when it was not read yet.
        static const std::optional<std::wstring>* FindBuildRulesText(const std::wstring& BuildRulesPath);
        // Remembers a build-rules file's text, or that it cannot be read, while a scope is open; nothing otherwise.
        static void KeepBuildRulesText(const std::wstring& BuildRulesPath, std::optional<std::wstring> Text);
    };
};
} // namespace Quorify
