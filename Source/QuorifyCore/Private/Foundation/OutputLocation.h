#pragma once

// Where the files of a generated output go, and whether the run may write them there.

#include "QRFY_FString.h"

#include <string>

namespace Quorify::OutputLocation
{
// Header "<base>.h" and source "<base>.cpp" of an output base path (folder and file name, no extension); a header
// under a Public folder pairs with a source under the matching Private folder.
void MakeFilePaths(const QRFY_FString& BasePath, QRFY_FString& OutHeaderPath, QRFY_FString& OutSourcePath);

// Why the files at HeaderPath and SourcePath, made for an output in OutputDirectory, may not be written, or empty
// when they may. Their module is the one whose build-rules file ModuleUtilities::GetModuleName finds for the folder.
// Once links, "." and ".." are resolved, the folder and both files must lie inside that module's folder, and neither
// file may be a symbolic link: the run never writes through a link planted in the way. A folder in no module gives
// no finding here; whether there is a module is a check of its own.
std::wstring WhyNotWritable(const std::wstring& OutputDirectory, const std::wstring& HeaderPath,
                            const std::wstring& SourcePath);
} // namespace Quorify::OutputLocation
