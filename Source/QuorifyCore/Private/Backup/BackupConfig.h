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

// A file that an undo or a rollback copied aside before it replaced or deleted it.
struct FKeptFile
{
    enum class EHolds
    {
        // Just what the run wrote to it.
        TheRunsOutput,
        // Other than what the run wrote: work done after the run.
        WorkAfterTheRun,
        // A package's file, which the editor saves after the run: it may hold work saved since.
        APackage,
        // What the run wrote to it is not known (its session does not say): it may hold work done after the run.
        NotKnown
    };
    // The file, as registered.
    QRFY_FString Path;
    // Where it is kept, in the session's "Replaced" folder.
    QRFY_FString KeptAs;
    EHolds Holds = EHolds::NotKnown;
    // The file was not there before the run: it is removed once kept, not replaced.
    bool bRemoved = false;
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
    // What an undo or a rollback kept aside before it replaced or deleted it, in order.
    QRFY_TArray<FKeptFile> KeptFiles;
    // Why particular files were left as they are, each as "<path>: <why>", where the lists alone do not say.
    QRFY_TArray<QRFY_FString> Notes;
};

// What an operation that needs an open session reports without one.
inline BackupOperationResult NoActiveSessionResult()
{
    BackupOperationResult Result;
    Result.Message = L"No active backup session";
    return Result;
}
} // namespace Quorify
