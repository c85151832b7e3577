#pragma once

#include "QRFY_FString.h"

#include <cstdint>

namespace Quorify
{
// State of a registered file; the numbers are stored in the manifest (4 names no state).
enum class EBackupEntryState : int32_t
{
    None = 0,
    Registered = 1,
    Modified = 2,
    Restored = 3,
    Failed = 5,
};

// What the backup manager knows about one registered file.
struct BackupEntry
{
    // The normalised path of the registered file; also its key in the manager.
    QRFY_FString OriginalPath;
    // The copy in the session folder; empty for a file that did not exist.
    QRFY_FString BackupPath;
    // Content hash at registration; empty without verification or for a new file.
    QRFY_FString ContentHash;
    uint64_t OriginalSize = 0;
    // Last-write time at registration, whole seconds since 1970-01-01 UTC.
    uint64_t OriginalTimestamp = 0;
    bool FileExistedBeforeBackup = false;
    bool WasReadOnly = false;
    EBackupEntryState State = EBackupEntryState::None;
};
} // namespace Quorify
