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

    // The copy name of a normalised path: a leading drive ("C:") dropped, then every slash and
    // every backslash written as "__". Attempt 0 gives that name; each larger attempt a
    // distinct alternative with "~<attempt>" appended, for a name already taken. A name too
    // long for the file system keeps its end behind a hash of the whole name.
    static QRFY_FString MakeName(const QRFY_FString& NormalizedPath, int32_t Attempt);
};
} // namespace Quorify
