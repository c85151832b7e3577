#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupEntry.h"
#include "Backup/BackupFileSystem.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <functional>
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
    QRFY_FString MakeUniqueBackupPath(const QRFY_FString& NormalizedPath, const FBackupCopyPaths& Taken) const;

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
    // Who puts a file back, as the log says it.
    enum class EBy
    {
        // The host's undo, a run's restore after it failed, or a restore of one file.
        Undo,
        // The next start's rollback of a crashed run.
        Rollback
    };
    // The one rule of the undo and of a crash's rollback: every entry not put back yet is put back, one that failed
    // before included.
    static bool IsToPutBack(const BackupEntry& Entry);

    // Putting a registered file back, for the undo and the rollback alike, goes in two steps, so that what is kept
    // aside is recorded in the manifest before any file it stood for changes. The first keeps aside what stands at the
    // file (Result's KeptFiles say where, and what it may hold) and changes no project file; the second, once what
    // was kept is recorded, puts the verified copy over the file, or deletes a new file, while the file still is what
    // the first step kept (compared as the file system replaces it), and leaves it as it is, named, when it is not. A
    // file that is as it was backed up changes nothing (an entry that failed before is put back then); one that cannot
    // be kept aside is left as it is. The outcome goes into the entry's state, Result's lists and the log.
    struct FPutBack
    {
        BackupEntry* Entry = nullptr;
        // Where it acts: the entry's own path, or where a link on its way led when it was backed up.
        QRFY_FString Where;
        // What the second step does: nothing but settle what the first decided (Unchanged, or Failed with Why), put
        // back the read-only state of a file as it was backed up, or put the copy over the file (or delete a new one).
        enum class ENext
        {
            Settle,
            PutBackReadOnlyState,
            Overwrite
        };
        ENext Next = ENext::Overwrite;
        EPutBack Decided = EPutBack::Failed;
        // Why it is left as it is, when a step leaves it; or that it could not be kept aside.
        QRFY_FString Why;
        bool bNotKept = false;
        // What stood at Where when the first step kept it.
        FBackupExpected Found;
        // What the first step kept that may hold someone's work, to be recorded before the second step.
        std::optional<FKeptFile> Kept;
    };
    FPutBack KeepBeforePutBack(BackupEntry& Entry, BackupOperationResult& Result, EBy By) const;
    EPutBack FinishPutBack(FPutBack& Step, BackupOperationResult& Result, EBy By) const;
    // What the first step kept could not be recorded: the second step leaves the file as it is, named.
    static void LeaveUnrecorded(FPutBack& Step);

    // How the run writes a project file, as an undo or a rollback writes one (compared with what the writer last read
    // or wrote, IBackupFileSystem): Stage writes the new content to the temporary file it is given beside Where
    // (nothing stands there before), which must then be a plain file; BeforeSwap (when given) may refuse it; it then
    // takes Where's place while Where is still what Expected says (ReplaceIfUnchanged, with Where's permissions when
    // bTakeTargetMode). The temporary file is gone afterwards.
    EBackupSwapResult PutInPlace(const QRFY_FString& Where, const FBackupExpected& Expected,
                                 const std::function<bool(const QRFY_FString& Staged)>& Stage,
                                 const std::function<bool(const QRFY_FString& Staged)>& BeforeSwap,
                                 bool bTakeTargetMode) const;
    // The file a write or a put back acts on: the entry's own path, or, for one backed up as a link and its target,
    // the target while the link still leads there. Nothing, with why, when a link that was not there when the file
    // was backed up would be written through.
    std::optional<QRFY_FString> WhereToPutBack(const BackupEntry& Entry, QRFY_FString& OutWhy) const;

    // The session's "Replaced" folder holds something.
    bool HoldsReplacedFiles() const;
    // It holds something that may be someone's work: anything but what was kept as just the run's output (which the
    // run writes again), or what cannot be told. Such a folder is never removed.
    bool HoldsKeptWork() const;

    // The folder holds backup copies (files that are neither its manifest, its markers nor temporary files); true when
    // that cannot be told.
    bool HoldsBackupCopies(const QRFY_FString& Folder) const;
    // Removes what interrupted writes left in a left session's folder, its "Replaced" folder and the folders of its
    // files.
    void RemoveStrayTemporaryFiles(const QRFY_FString& Folder,
                                   const std::map<QRFY_FString, BackupEntry>& Entries) const;

private:
    // What needs no new content: an existing file whose content is what was backed up needs only its read-only state
    // put back (Unchanged, or Restored once the second step has set it), and a new file that is absent nothing.
    // Nothing when the file is to be replaced or deleted, or nothing tells (copies are not verified).
    std::optional<EPutBack> PutBackWithoutChange(const BackupEntry& Entry, const QRFY_FString& Where) const;
    bool IsWritableOnceBack(const BackupEntry& Entry) const;
    // Copies what stands at the entry's file into the session's "Replaced" folder, under a name no earlier kept file
    // has, and says so in Result; OutFound is what stood there, as the second step compares it. Nothing is kept of a
    // file that is absent, is a link (it is replaced, not what it points to) or holds what was backed up. False, with
    // why in OutWhy when it is not a failure to copy, when it could not be kept or must not be replaced: a file with
    // more than one name. A file that holds just what the run wrote, which the run writes again, may be put back when
    // it cannot be kept.
    bool KeepAside(const BackupEntry& Entry, const QRFY_FString& Where, EBy By, BackupOperationResult& Result,
                   FBackupExpected& OutFound, std::optional<FKeptFile>& OutKept, QRFY_FString& OutWhy) const;
    // Copies From, what stands at the registered file Path, into the "Replaced" folder (its "RunOutput" folder for just
    // what the run wrote) under the first of Path's copy names that nothing stands at, unless one of its names holds it
    // already (Hash, when known): a retry keeps a file once. The kept path, or nothing when it could not be copied.
    std::optional<QRFY_FString> CopyAside(const QRFY_FString& From, const QRFY_FString& Path, const QRFY_FString& Hash,
                                          bool bRunOutput) const;
    // The entry's verified copy over its file, with its read-only state, or a new file deleted, while the file is
    // still what the first step found there (Found). Called once what stands there is kept aside and recorded; a file
    // that changed since is left as it is, with why in OutWhy.
    EPutBack Overwrite(const BackupEntry& Entry, const QRFY_FString& Where, const FBackupExpected& Found,
                       QRFY_FString& OutWhy) const;
    // The outcome of putting the entry back: its state, Result's lists, the log.
    EPutBack Settle(BackupEntry& Entry, EPutBack Outcome, BackupOperationResult& Result) const;
    void Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const;

    BackupSession& Session;
};
} // namespace Quorify
