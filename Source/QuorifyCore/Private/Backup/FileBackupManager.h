#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupEntry.h"
#include "Backup/BackupManifest.h"
#include "Backup/BackupManifestDiskState.h"
#include "Backup/BackupSessionLock.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
class IBackupFileSystem;
class IQCW_OstrelEngine;
enum class EBackupReadResult;
struct FBackupDirectoryEntry;
struct FBackupFileStatus;

// Keeps a copy of every file a run is about to change or create, in a session folder with a
// manifest, so that the run can be undone file by file or as a whole, or committed.
// Failures are reported in the results; no operation throws for a file-system failure.
class FileBackupManager
{
public:
    // Engine: the host, asked for the project storage folder and path normalisation (not
    // owned). FileSystem: where every file operation goes; null means the real file system.
    // MaxManifestBytes: the largest manifest a session writes and reads back (tests make it small).
    explicit FileBackupManager(IQCW_OstrelEngine* InEngine, std::shared_ptr<IBackupFileSystem> InFileSystem = nullptr,
                               uint64_t InMaxManifestBytes = BackupManifest::MaxFileBytes);
    ~FileBackupManager();
    FileBackupManager(const FileBackupManager&) = delete;
    FileBackupManager& operator=(const FileBackupManager&) = delete;

    // Sessions (FileBackupManager.cpp). A session begins only once the sessions left under the root by
    // processes that are gone, or by runs of this process that have returned, have been dealt with as
    // RecoverSession does; they then stay on disk as they are. It is refused while a session under the root is
    // unfinished and a process that is alive still runs it (a manager of this process holds it, or it is of
    // another process), as it would take the files that session left changed for the originals.
    BackupOperationResult BeginSession(const BackupConfig& Config);
    BackupOperationResult CommitSession(bool bCleanup);
    // What the next start of the core does with this session, as its marks on disk say: the one place that decides it,
    // which the run's message reads. A session marked finished keeps its run (the next start takes it over as it is,
    // for the host to undo or commit); one still marked unfinished is rolled back, every file it lists put back.
    enum class ENextStart
    {
        NoSession,
        KeepsTheRun,
        RollsBack
    };
    ENextStart NextStart() const;
    void ResetSession();
    BackupOperationResult CleanupOldBackups();
    bool IsSessionActive() const { return SessionActive; }
    // The run of the session has ended. A session not so marked when its process is gone is a crashed run,
    // which the next start rolls back; a marked one is never rolled back. A session with files that could not
    // be restored, with manifest entries left out as unsafe, or whose manifest on disk may not be its state (a
    // write of it failed since, and fails again now), stays unmarked, so that the next start tries them again.
    // Succeeds once the session is marked finished on disk: its unfinished mark removed or, when that fails, a finished
    // mark written beside it (the message then says so). Fails, saying why, when the session stays unfinished; when
    // neither mark could be changed, a commit tries again first and is refused while it fails.
    BackupOperationResult MarkSessionFinished();

    // Crash recovery (FileBackupManager_Recovery.cpp). Takes the root's "session.lock" for this manager, in one
    // step that only one start can win, and deals with what processes that are gone left under the root of
    // Config: every session still marked unfinished by a process that is gone (its "session.unfinished" names
    // the process, so with or without a lock), or by this process while none of its managers holds it (its run
    // has returned without putting every file back), is rolled back through its manifest, in reverse order,
    // every file put back from its copy and every new file deleted, with whatever the rollback replaces kept in
    // the session's "Replaced" folder; the session a lock left by a process that is gone names is then held by this
    // manager for the host to restore or commit. Succeeds without a session when no lock was left, or with this
    // manager's own session active. Fails, changing nothing, while the lock's process is alive, another start
    // is taking it over, or the lock cannot be read; fails, keeping the session as it is for the next start to
    // try again, when a session cannot be read or a file cannot be put back or is unsafe to act on (the message
    // names each one).
    BackupOperationResult RecoverSession(const BackupConfig& Config);
    QRFY_FString GetSessionDirectory() const { return SessionDirectory; }
    QRFY_FString GetSessionId() const { return SessionId; }
    const BackupConfig& GetConfiguration() const { return Configuration; }
    uint64_t GetTotalBackupSize() const { return TotalBackupSize; }
    // The size of the manifest the session writes now, exactly; and the bound it stays within.
    uint64_t GetManifestBytes() const;
    uint64_t GetMaxManifestBytes() const { return MaxManifestBytes; }
    // Keeps room in the manifest for files to be registered later, so that earlier registrations cannot take it:
    // a caller that changes files between its registrations reserves the later ones before it changes the first
    // file, and a session too large for the manifest is then refused before anything changes. Fails, reserving
    // nothing, when the room is not there; the message says how large the manifest could grow with it.
    BackupOperationResult ReserveManifestRoom(const QRFY_TArray<QRFY_FString>& Paths);
    // The size the manifest can grow to with the files it keeps room for: each at its largest entry.
    uint64_t GetManifestBytesWithRoomKept() const;

    // Registering and restoring files (FileBackupManager_Files.cpp). A registration succeeds only once its entry is
    // in the manifest on disk (or, in a batch, is left to the batch's end): one whose manifest cannot be written is
    // undone, and its file must not change.
    BackupOperationResult RegisterFileForBackup(const QRFY_FString& Path);
    BackupOperationResult RegisterFilesForBackup(const QRFY_TArray<QRFY_FString>& Paths);
    // Lists a package of the editor in the manifest with its file, backed up through RegisterFileForBackup like any
    // other, so that RestoreAllBackups puts the file back with the others and names what became of the package.
    // Succeeds once the listing (and the file's entry) is in the manifest on disk, or, in a batch, is left to the
    // batch's end; fails, listing nothing, when the file cannot be backed up or the manifest cannot be written. A
    // package whose file cannot be backed up however often it is tried is listed without a backup (PackagesNotBackedUp
    // says why): one the editor names no file for, one whose file is no package's file, and one whose file lies outside
    // the project folder, which a manifest read back would leave out. A package listed already keeps its first listing,
    // and nothing is written for it.
    BackupOperationResult RegisterPackageForBackup(const FBackedUpPackage& Package);
    const std::vector<FBackedUpPackage>& GetBackedUpPackages() const { return Packages; }
    // The packages listed whose files are not backed up, each as "<package>: <why>", in the order listed.
    QRFY_TArray<QRFY_FString> PackagesNotBackedUp() const;
    // A package's file, as the editor writes one: its name ends in ".uasset" or ".umap", in any case.
    static bool IsPackageFile(const QRFY_FString& Path);
    // Puts back every registered file, last registered first; a file that could not be put back before is tried
    // again, as a crash's rollback does (IsToPutBack). FailedFiles lists every file not put back. With packages
    // listed, the message (also on success) names the packages whose files are put back, which the editor still
    // holds as the run left them, and those whose files could not be, with what to do.
    BackupOperationResult RestoreAllBackups();
    BackupOperationResult RestoreFile(const QRFY_FString& Path);
    bool RestoreSingleFile(const BackupEntry& Entry);
    void MarkFileModified(const QRFY_FString& Path);
    QRFY_TArray<QRFY_FString> GetModifiedFiles() const;
    QRFY_TArray<QRFY_FString> GetRegisteredFiles() const;
    bool IsFileRegistered(const QRFY_FString& Path) const;
    std::optional<BackupEntry> GetFileEntry(const QRFY_FString& Path) const;
    bool VerifyBackup(const BackupEntry& Entry);
    // Empty when the file cannot be read.
    QRFY_FString ComputeFileHash(const QRFY_FString& FilePath);
    // The copy path a normalised path gets when no other registered file uses it.
    QRFY_FString GetBackupPath(const QRFY_FString& NormalizedPath) const;
    bool CopyToBackup(const QRFY_FString& SourcePath, const QRFY_FString& DestinationPath);

    // The manifest (FileBackupManager_Manifest.cpp). SaveManifest answers whether the manifest on disk is now the
    // session's.
    bool SaveManifest();
    bool LoadManifest();

    // While a batch is open, registrations write the manifest once, when the batch ends, instead of once each: a
    // caller registers every file of the batch, ends it, and only once End has succeeded changes those files, so
    // each file is still listed in the manifest on disk before it changes. Batches nest; the outermost end writes.
    class ManifestBatch
    {
    public:
        explicit ManifestBatch(FileBackupManager& InManager);
        ~ManifestBatch();
        ManifestBatch(const ManifestBatch&) = delete;
        ManifestBatch& operator=(const ManifestBatch&) = delete;
        // Writes the manifest now if a registration of the batch is not on disk yet; later registrations of the
        // batch wait for the next End or the end of the batch. When the manifest cannot be written, the registrations
        // not on disk are undone and fail: they are in FailedFiles, and their files must not change.
        BackupOperationResult End();

    private:
        FileBackupManager* Manager;
    };

private:
    // What a manifest read back gives the session.
    struct FLoadedManifest
    {
        FParsedBackupManifest Parsed;
        std::map<QRFY_FString, BackupEntry> Entries;
        // A log line for each entry left out, and its path.
        QRFY_TArray<QRFY_FString> Skipped;
        QRFY_TArray<QRFY_FString> SkippedPaths;
    };
    enum class EManifestRead
    {
        Loaded,
        Missing,
        // The file could not be opened or read.
        Unreadable,
        // Not a regular file, too large, or not a manifest.
        Failed
    };
    enum class EPutBack
    {
        Restored,
        Deleted,
        // The file is as it was backed up (a new file never written, an existing one with its content and read-only
        // state): nothing to do.
        Unchanged,
        Failed
    };

    QRFY_FString Normalize(const QRFY_FString& Path) const;
    // The configured root, or the host's project storage folder followed by "QuorifyBackups/".
    QRFY_FString ResolveRoot(const BackupConfig& Config) const;
    // Reads and checks the manifest of SessionDirectory into OutManifest; OutError says why it failed.
    EManifestRead ReadManifest(FLoadedManifest& OutManifest, QRFY_FString& OutError);
    // Makes the session's state the manifest's (the session's activity aside).
    void ApplyManifest(FLoadedManifest&& Manifest);
    // The one rule of the undo and of a crash's rollback: every entry not put back yet is put back, one that failed
    // before included.
    static bool IsToPutBack(const BackupEntry& Entry);
    // Puts one registered file back: its copy over it, or a new file deleted. The outcome goes into the
    // entry's state, Result's lists and the log; a file that is as it was backed up changes nothing (an entry that
    // failed before is put back then).
    EPutBack PutBack(BackupEntry& Entry, BackupOperationResult& Result);
    // An existing file whose content is what was backed up needs no copy, only its read-only state put back:
    // Unchanged or Restored then; nothing when it needs its copy (or nothing tells, as copies are not verified).
    std::optional<EPutBack> PutBackWithoutCopy(const BackupEntry& Entry);
    // Before a rollback replaces or deletes a file that holds what the session did not back up (written by
    // the crashed run, or by a person since), copies it into the session's "Replaced" folder. False when it
    // could not be kept.
    bool KeepReplacedFile(const BackupEntry& Entry);
    bool HoldsReplacedFiles() const;
    // Rolls back the session loaded; answers the paths that could not be put back.
    QRFY_TArray<QRFY_FString> RollBack(BackupOperationResult& Result);
    // A lock a start took over from a process that is gone, and its text, to hand it back as it was.
    struct FGoneLock
    {
        std::optional<FBackupSessionLock> Lock;
        std::string Text;
    };
    // An unfinished session left under the root, and whose it is, as its mark says.
    struct FLeftSession
    {
        QRFY_FString Folder;
        std::optional<FBackupSessionLock> Owner;
        // Left by a run of this process that has returned, not by a process that is gone.
        bool bOurs = false;
    };
    // What a start finds under the root: the unfinished sessions to roll back, newest first, and the first one a
    // process that is alive still runs.
    struct FLeftSessions
    {
        std::vector<FLeftSession> ToRollBack;
        std::optional<FLeftSession> Running;
        // The session the lock taken over names is one a process that is alive still runs.
        bool bNamedRuns = false;
    };
    // What RecoverSession does; with a Planned folder and id, the lock names that session (about to begin) and is
    // kept even when no session is held. Its steps: the lock, the sessions left under the root, their rollback, and
    // the session the lock taken over names held.
    BackupOperationResult Recover(const BackupConfig& Config, const QRFY_FString& PlannedFolder,
                                  const QRFY_FString& PlannedId);
    // The session folders under Root, newest first; false, with the refusal, when they cannot be listed or a link
    // stands where a session folder belongs.
    bool ListSessionFolders(const QRFY_FString& Root, std::vector<FBackupDirectoryEntry>& OutFolders,
                            QRFY_FString& OutRefusal);
    // Sorts the unfinished sessions under Root by what becomes of them; Named is the folder the lock Gone taken over
    // names. False, with the refusal, when one of them cannot be read.
    bool FindLeftSessions(const QRFY_FString& Root, const QRFY_FString& Named,
                          const std::optional<FBackupSessionLock>& Gone, FLeftSessions& Out, QRFY_FString& OutRefusal);
    // Holds the session Named for the host (bHeld: it is held already, rolled back last); false, with the refusal,
    // when it cannot be read.
    bool HoldNamedSession(const QRFY_FString& Named, const FGoneLock& Gone, const FLeftSessions& Left, bool bHeld,
                          const BackupConfig& Base, QRFY_FString& OutRefusal);
    static bool IsFolderNamed(const QRFY_FString& Folder, const QRFY_FString& Named);
    // The one way this manager takes the root's lock: made anew, naming Planned (or, without it, a session that will
    // never have a folder). A lock that stands is refused, unless OutGone is given and its process is gone: it is then
    // taken over, named in OutGone, and the lock names Planned or, without it, the session the lock taken over named.
    bool TakeRootLock(const QRFY_FString& Root, const QRFY_FString& PlannedFolder, const QRFY_FString& PlannedId,
                      FGoneLock* OutGone, QRFY_FString& OutMessage);
    // Puts the lock a start took over back as it found it, in one step, while the lock is still this manager's: a
    // start that refuses what that lock names leaves it for the next start, which then sees what this one saw.
    void HandBackLock(const std::string& GoneText);
    enum class EClaim
    {
        Won,
        // Another start that is alive is taking the lock over.
        Busy,
        // The lock has changed since it was read: read it again.
        Changed,
        Failed
    };
    // Takes over the lock that stands under Root when its process is gone, naming the session it named when
    // bNameLeftSession, else the fresh one; OutMessage says why when it is not Won or Changed.
    EClaim TakeOverStaleLock(const QRFY_FString& Root, bool bNameLeftSession, const QRFY_FString& FreshFolder,
                             const QRFY_FString& FreshId, FGoneLock& OutGone, QRFY_FString& OutMessage);
    // Replaces the lock StaleText of a process that is gone by Ours: first a numbered claim beside it is made,
    // which only one start can make, then the claim is renamed over the lock. OutProblem says why it failed when a
    // claim is in the way.
    EClaim ClaimStaleLock(const QRFY_FString& Root, const std::string& StaleText, const std::string& Ours,
                          QRFY_FString& OutProblem);
    // Reads the unfinished mark of the session in Folder into OutText: Missing when there is none, or when its run has
    // finished all the same (a finished mark beside it holds the same text). OutPath names the mark a read failed on.
    EBackupReadResult ReadUnfinishedMark(const QRFY_FString& Folder, std::string& OutText, QRFY_FString& OutPath);
    // Removes what interrupted writes left in a left session's folder, its "Replaced" folder and the folders of its
    // files (the session loaded).
    void RemoveStrayTemporaryFiles(const QRFY_FString& Folder);
    // The folder holds backup copies (files that are neither its manifest, its markers nor temporary files); true
    // when that cannot be told.
    bool HoldsBackupCopies(const QRFY_FString& Folder);
    // Rolls back the unfinished session in Folder (this manager's state is the session's meanwhile, and afterwards
    // with bKeep, else empty); false, with the message in Result, when it cannot be read or not all of it is put
    // back.
    // bOurs: the session was left by a run of this process that has returned, not by a process that is gone.
    bool RollBackLeftSession(const QRFY_FString& Folder, const std::optional<FBackupSessionLock>& Owner,
                             const BackupConfig& Base, bool bKeep, bool bOurs, BackupOperationResult& Result);
    // Says that the session in Folder was rolled back, PutBack files put back, and where what it replaced is kept.
    void LogRolledBack(const QRFY_FString& Folder, int32_t PutBack) const;
    // Gives an unfinished mark of an older version, which names no process, the process Owner of the lock that named
    // its session.
    void NameOwnerInOlderMark(const QRFY_FString& Folder, const FBackupSessionLock& Owner);
    // The refusal of a new session while the unfinished session in Folder is of process ProcessId, which still runs;
    // the files its manifest lists as not put back go into Result's failed files.
    QRFY_FString RunningSessionRefusal(const QRFY_FString& Folder, int32_t ProcessId, const BackupConfig& Base,
                                       BackupOperationResult& Result);
    // Makes the session in Folder (with id Id, unless its manifest has one) this manager's, as its manifest has it,
    // over the configuration Base; false when it cannot be read.
    bool HoldLeftSession(const QRFY_FString& Folder, const QRFY_FString& Id, const BackupConfig& Base,
                         QRFY_FString& OutProblem);
    QRFY_FString MakeUniqueBackupPath(const QRFY_FString& NormalizedPath) const;
    // Deletes a new file that exists; answers whether the entry ends Restored (true), Failed
    // (false) or, when the file is absent, unset.
    std::optional<bool> DeleteNewFile(const QRFY_FString& Path);
    // Entries that failed to be restored, or were left out of a loaded manifest as unsafe.
    bool HasFailedEntries() const;
    // The folder with every link resolved, as FileSystem resolves it; once per folder while a manifest is read.
    bool ResolveFolder(const std::wstring& Folder, std::wstring& OutResolved) const;
    // Makes the list of packages a manifest read back the session's, with what of it could not be read: a package is
    // listed once, and a file that is no package's file is not taken for one.
    void ApplyPackages(std::vector<FBackedUpPackage>&& Read, QRFY_FString&& Damage);
    // Why a manifest entry must not be acted on (empty when it may): Project and BackupRoot are the
    // resolved project folder (empty when unknown) and backup root.
    QRFY_FString UnsafeEntryReason(const BackupEntry& Entry, const std::wstring& Project,
                                   const std::wstring& BackupRoot) const;
    // The project folder as the host names it (the folder of its project file); empty when unknown.
    QRFY_FString ProjectFolder() const;
    // The project folder and the backup root with every link resolved, without trailing slashes; the project empty
    // when it cannot be told.
    void ResolveProjectAndRoot(std::wstring& OutProject, std::wstring& OutRoot) const;
    // A manifest read back would act on an entry of that path (UnsafeEntryReason finds nothing against it).
    bool IsRestorableAfterRestart(const QRFY_FString& NormalizedPath) const;
    bool IsActiveSessionFolder(const QRFY_FString& FolderPath) const;
    // Some manager of this process, this one included, holds the session in Folder active.
    static bool IsHeldInThisProcess(const QRFY_FString& Folder);
    // The session folder is a real folder, not a link to somewhere else.
    bool IsSessionFolderIntact() const;
    // With the lock held, makes the session folder and marks it open. On failure nothing is held and
    // OutMessage says why.
    bool OpenSessionFolder(QRFY_FString& OutMessage);
    QRFY_FString RefusalMessage(const QRFY_FString& Root) const;
    QRFY_FString LockPath() const;
    // Gives up the lock of the backup root when this manager holds it.
    void ReleaseLock();
    // Forgets the session; EndSession also gives up the lock.
    void ForgetSession();
    void EndSession();
    // The manifest's size with one more entry and path, and the room kept for others.
    uint64_t ManifestBytesWith(const BackupEntry& Entry, uint64_t Total) const;
    // Counts the manifest's parts again from the session's state.
    void RecountManifest();
    QRFY_FString ManifestLimitMessage() const;
    // What RestoreAllBackups says of the packages listed: each put back (to reload) or not, and why.
    QRFY_FString PackagesRestoredNote() const;
    // Writes the manifest after a registration, or leaves it to the end of the open batch; false when it could not
    // be written, the registrations not on disk then undone.
    bool SaveManifestAfterRegistration();
    // Writes the manifest with the registrations not on disk yet; when it cannot be written, undoes them (their
    // copies removed, their packages no longer listed) and answers them.
    BackupManifestDiskState::FUnsaved SaveUnsavedRegistrations();
    QRFY_FString ManifestWriteFailure(const BackupManifestDiskState::FUnsaved& NotSaved) const;
    // Writes the manifest as it would be with Entry registered, before the session's first copy is made: a folder
    // that holds a copy always holds a manifest that lists it. False when it could not be written.
    bool SaveManifestListing(const BackupEntry& Entry);
    // Through the module's engine handle, when the configuration asks for log lines.
    void Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const;

    IQCW_OstrelEngine* Engine = nullptr;
    BackupConfig Configuration;
    QRFY_FString SessionDirectory;
    QRFY_FString SessionId;
    bool SessionActive = false;
    uint64_t TotalBackupSize = 0;
    std::map<QRFY_FString, BackupEntry> BackupEntries;
    QRFY_TArray<QRFY_FString> ModificationOrder;
    // The copy paths of BackupEntries, so that a new copy name is checked against them in one lookup.
    std::set<QRFY_FString> BackupPaths;
    int32_t OpenManifestBatches = 0;
    // Whether the manifest on disk is the session's state.
    BackupManifestDiskState ManifestOnDisk;
    // The session's run has finished, and neither its unfinished mark could be removed nor a finished mark written.
    bool bFinishNotRecorded = false;
    // The session is marked finished on disk: the next start keeps its run.
    bool bMarkedFinished = false;
    uint64_t MaxManifestBytes = BackupManifest::MaxFileBytes;
    // The manifest's size in parts (BackupManifest::EmptyBytes with no backup size, the entries' and the paths'
    // shares), and the room kept for paths not registered yet, by path.
    uint64_t ManifestEmptyBytes = 0;
    uint64_t ManifestEntryBytes = 0;
    uint64_t ManifestOrderBytes = 0;
    std::map<QRFY_FString, uint64_t> ManifestReserve;
    uint64_t ManifestReserveBytes = 0;
    // Paths of a loaded manifest's entries left out as unsafe: the session cannot be restored whole.
    QRFY_TArray<QRFY_FString> UnsafeEntries;
    // The packages listed for the host's saves, their names, and the bytes their list takes in the manifest.
    std::vector<FBackedUpPackage> Packages;
    std::set<QRFY_FString> ListedPackages;
    uint64_t ManifestPackagesBytes = 0;
    // What of the list of packages a manifest read back could not read; empty when it read it whole.
    QRFY_FString PackagesDamage;
    // While a manifest is read, the folders of its entries resolved so far (none where a folder could not be).
    mutable std::map<std::wstring, std::optional<std::wstring>>* ResolvedFolders = nullptr;
    std::shared_ptr<IBackupFileSystem> FileSystem;
    // What this manager wrote into the lock file while it holds the lock; empty otherwise.
    std::string HeldLock;
};
} // namespace Quorify
