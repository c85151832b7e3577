#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupEntry.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace Quorify
{
class BackupSession;

// The copies of a backup session: made and verified in its folder, and put back over the files they were made of, with
// whatever that replaces kept aside first.
class BackupCopies
{
public:
    explicit BackupCopies(BackupSession& InSession) : Session(InSession) {}

    // Empty when the file cannot be read.
    QRFY_FString ComputeFileHash(const QRFY_FString& FilePath) const;
    // The entry's hash is the hash of its copy, which can be read.
    bool VerifyBackup(const BackupEntry& Entry) const;
    bool CopyToBackup(const QRFY_FString& SourcePath, const QRFY_FString& DestinationPath) const;
    // The copy path a normalised path gets when no other registered file uses it.
    QRFY_FString GetBackupPath(const QRFY_FString& NormalizedPath) const;
    // The first copy path of a normalised path that Taken does not hold and that names no file of the session folder's
    // own (the manifest, the markers, the "Replaced" folder).
    QRFY_FString MakeUniqueBackupPath(const QRFY_FString& NormalizedPath, const std::set<QRFY_FString>& Taken) const;

    // What putting one registered file back did.
    enum class EPutBack
    {
        Restored,
        Deleted,
        // The file is as it was backed up (a new file never written, an existing one with its content and read-only
        // state): nothing to do.
        Unchanged,
        Failed
    };
    // The one rule of the undo and of a crash's rollback: every entry not put back yet is put back, one that failed
    // before included.
    static bool IsToPutBack(const BackupEntry& Entry);
    // Puts one registered file back: its copy over it, or a new file deleted. The outcome goes into the entry's state,
    // Result's lists and the log; a file that is as it was backed up changes nothing (an entry that failed before is
    // put back then).
    EPutBack PutBack(BackupEntry& Entry, BackupOperationResult& Result) const;
    // Copies the entry's verified copy over its file and gives the file its read-only state back.
    bool RestoreSingleFile(const BackupEntry& Entry) const;
    // Before a rollback replaces or deletes a file that holds what the session did not back up (written by the crashed
    // run, or by a person since), copies it into the session's "Replaced" folder. False when it could not be kept.
    bool KeepReplacedFile(const BackupEntry& Entry) const;
    bool HoldsReplacedFiles() const;

    // The folder holds backup copies (files that are neither its manifest, its markers nor temporary files); true when
    // that cannot be told.
    bool HoldsBackupCopies(const QRFY_FString& Folder) const;
    // Removes what interrupted writes left in a left session's folder, its "Replaced" folder and the folders of its
    // files.
    void RemoveStrayTemporaryFiles(const QRFY_FString& Folder,
                                   const std::map<QRFY_FString, BackupEntry>& Entries) const;

private:
    // An existing file whose content is what was backed up needs no copy, only its read-only state put back: Unchanged
    // or Restored then; nothing when it needs its copy (or nothing tells, as copies are not verified).
    std::optional<EPutBack> PutBackWithoutCopy(const BackupEntry& Entry) const;
    // Deletes a new file that exists; answers whether the entry ends Restored (true), Failed (false) or, when the file
    // is absent, unset.
    std::optional<bool> DeleteNewFile(const QRFY_FString& Path) const;
    void Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const;

    BackupSession& Session;
};
} // namespace Quorify
