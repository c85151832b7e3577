#pragma once

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>

namespace Quorify
{
// Configuration of one backup session, copied into the manager when the session begins.
struct BackupConfig
{
    // Parent of the session folders; empty means the host's project storage folder followed by
    // "QuorifyBackups/".
    QRFY_FString BackupRootDirectory;
    // True: a new folder per session named after its start time and id; false: "Current/".
    bool UseTimestampedFolders = true;
    // Compare content hashes after making a backup copy and after restoring a file.
    bool VerifyBackupIntegrity = true;
    // Make a restored file read-only again when it was read-only at backup time.
    bool PreserveReadOnlyState = true;
    // Limit of the total size of a session's copies, in units of 1,048,576 bytes.
    uint64_t MaxBackupSizeMB = 1024;
    // Session folders CleanupOldBackups keeps; a negative value keeps every one.
    int32_t MaxBackupsToRetain = 5;
    bool EnableLogging = true;
};

// What a backup manager operation reports.
struct BackupOperationResult
{
    bool Success = false;
    QRFY_FString Message;
    // The normalised path a registration newly registered.
    QRFY_TArray<QRFY_FString> BackedUpFiles;
    // Paths handled successfully: restored or deleted files, deleted backup copies, registered paths.
    QRFY_TArray<QRFY_FString> RestoredFiles;
    QRFY_TArray<QRFY_FString> FailedFiles;
};

// What an operation that needs an open session reports without one.
inline BackupOperationResult NoActiveSessionResult()
{
    BackupOperationResult Result;
    Result.Message = L"No active backup session";
    return Result;
}
} // namespace Quorify
