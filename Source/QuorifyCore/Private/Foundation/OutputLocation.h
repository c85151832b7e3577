#pragma once

// Where the files of a generated output go, and whether the run may write them there.

#include "QRFY_FString.h"

#include <map>
#include <string>

namespace Quorify
{
struct FConversionSettings;
}

namespace Quorify::OutputLocation
{
// Where the files of one node's output go. Made only by OutputFilesOf, and read by readiness and by every stage of
// the run, so that all of them name the same files however the folder was written.
struct FOutputFiles
{
    // The output folder as the host resolves it: full, without "." or ".." and without a trailing separator. Empty
    // when the settings name no folder.
    QRFY_FString Folder;
    // Folder and file name, without extension: the key of the run's pending outputs.
    QRFY_FString BasePath;
    QRFY_FString HeaderPath;
    QRFY_FString SourcePath;
    // The module the files lie in and its build-rules file; both empty when the folder is in no module.
    QRFY_FString ModuleName;
    QRFY_FString ModulePath;
};

// Native headers that Blueprints are merged into, each with the source file found for it.
using FMergedSources = std::map<std::wstring, std::wstring>;

// The files of an output in Settings' folder under its file name: "<base>.h", and "<base>.cpp" beside it or, for a
// header under a Public folder, under the matching Private folder; a header listed in MergedSources keeps the source
// found for it.
FOutputFiles OutputFilesOf(const FConversionSettings& Settings, const FMergedSources& MergedSources = {});

// Header "<base>.h" and source "<base>.cpp" of an output base path (folder and file name, no extension); a header
// under a Public folder pairs with a source under the matching Private folder. The pairing rule of OutputFilesOf.
void MakeFilePaths(const QRFY_FString& BasePath, QRFY_FString& OutHeaderPath, QRFY_FString& OutSourcePath);

// Why the files of an output may not be written, or empty when they may. Once links, "." and ".." are resolved, the
// folder and both files must lie inside the folder of the output's module, and neither file nor the module's
// build-rules file (which the run extends) may be a symbolic link: the run never writes through a link planted in the
// way. An output in no module gives no finding here; whether
// there is a module is a check of its own.
std::wstring WhyNotWritable(const FOutputFiles& Files);
} // namespace Quorify::OutputLocation
