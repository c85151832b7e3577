#pragma once

#include "QRFY_FString.h"

#include <cstddef>
#include <cstdint>

namespace Quorify
{
// Names of backup copies inside a session folder.
class BackupCopyNames
{
public:
    // Longest file name the file system takes, in bytes of UTF-8.
    static constexpr std::size_t MaxNameBytes = 255;

    // The copy name of a normalised path: its part below ProjectFolder when it lies there (the
    // project's folder with its trailing slash; empty for none), so that a user finds a copy by
    // the path the project knows the file by, else the whole path with a leading drive ("C:")
    // dropped; then every slash and every backslash written as "__". Attempt 0 gives that name;
    // each larger attempt a distinct alternative with "~<attempt>" appended, for a name already
    // taken. A name too long for the file system keeps its end behind a hash of the whole name.
    // (Copies named by an earlier version after the whole path are found through the manifest,
    // which records each copy's path.)
    static QRFY_FString MakeName(const QRFY_FString& NormalizedPath, const QRFY_FString& ProjectFolder,
                                 int32_t Attempt);
};
} // namespace Quorify
