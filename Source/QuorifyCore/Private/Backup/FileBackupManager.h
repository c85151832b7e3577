#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupCopies.h"
#include "Backup/BackupEntry.h"
#include "Backup/BackupManifest.h"
#include "Backup/BackupSession.h"
#include "Backup/BackupSessionLock.h"
#include "Backup/BackupSessionManifest.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Quorify
{
class IBackupFileSystem;
class IQCW_OstrelEngine;
struct FBackupDirectoryEntry;

// Keeps a copy of every file a run is about to change or create, in a session folder with a manifest, so that the run
// can be undone file by file or as a whole, or committed. The face of the backups: the session (BackupSession), what it
// lists (BackupSessionManifest) and its copies (BackupCopies) are its parts. Failures are reported in the results; no
// operation throws for a file-system failure.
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
    // which the run's message reads.
    using ENextStart = BackupSession::ENextStart;
    ENextStart NextStart() const { return Session.NextStart(); }
    void ResetSession();
    BackupOperationResult CleanupOldBackups();
    bool IsSessionActive() const { return Session.IsActive(); }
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
    QRFY_FString GetSessionDirectory() const { return Session.Directory(); }
    QRFY_FString GetSessionId() const { return Session.Id(); }
    const BackupConfig& GetConfiguration() const { return Session.Config(); }
    uint64_t GetTotalBackupSize() const { return Manifest.TotalBackupSize(); }
    // The size of the manifest the session writes now, exactly; and the bound it stays within.
    uint64_t GetManifestBytes() const { return Manifest.Bytes(); }
    uint64_t GetMaxManifestBytes() const { return Manifest.GetBudget().GetMaxBytes(); }
    // Keeps room in the manifest for files to be registered later, so that earlier registrations cannot take it:
    // a caller that changes files between its registrations reserves the later ones before it changes the first
    // file, and a session too large for the manifest is then refused before anything changes. Fails, reserving
    // nothing, when the room is not there; the message says how large the manifest could grow with it. Fails too, with
    // them in FailedFiles and the message naming each and why, when files lead through symbolic links to where an undo
    // could not put them back, which their registrations would refuse.
    BackupOperationResult ReserveManifestRoom(const QRFY_TArray<QRFY_FString>& Paths);
    // The size the manifest can grow to with the files it keeps room for: each at its largest entry.
    uint64_t GetManifestBytesWithRoomKept() const
    {
        return Manifest.GetBudget().WithRoomKept(Manifest.Bytes(), Manifest.TotalBackupSize());
    }

    // Registering and restoring files (FileBackupManager_Files.cpp). A registration succeeds only once its entry is
    // in the manifest on disk (or, in a batch, is left to the batch's end): one whose manifest cannot be written is
    // undone, and its file must not change. A file that a symbolic link leads to (its own name is a link, or a folder
    // on its way) is backed up as its content and where the link leads, and put back there while the link still leads
    // there; one whose link leads to nothing, outside the project folder or into the backups is refused, saying why.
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
    const std::vector<FBackedUpPackage>& GetBackedUpPackages() const { return Manifest.Packages(); }
    // The packages listed whose files are not backed up, each as "<package>: <why>", in the order listed.
    QRFY_TArray<QRFY_FString> PackagesNotBackedUp() const { return Manifest.PackagesNotBackedUp(); }
    // A package's file, as the editor writes one: its name ends in ".uasset" or ".umap", in any case.
    static bool IsPackageFile(const QRFY_FString& Path) { return FBackedUpPackage::IsPackageFile(Path); }
    // The run is about to write Bytes to the registered file Path: their hash is recorded in its entry as what the run
    // wrote, so that an undo can tell work done after the run from the run's own output. It goes on disk with the end
    // of the batch the file registered in, or at once outside a batch. Nothing for a file not registered, or without
    // verification (nothing is hashed then).
    void NoteWrite(const QRFY_FString& Path, std::string_view Bytes);
    // How a write of a registered file ended.
    enum class EWrite
    {
        Written,
        // The file is not what the session last knew of it (what was registered, or what the run last wrote to it):
        // it changed while the run wrote, and nothing was written over it.
        Changed,
        Failed
    };
    // The run writes the registered file Path, as every write of a project file goes (BackupCopies::PutInPlace):
    // WriteStaged writes the new content to the temporary file it is given beside the file, which then takes the
    // file's place only while the file is still what the session last knew of it, compared by content hash (absent,
    // for a new file) as the file system replaces it. Where a symbolic link leads is written as a put back writes it
    // (WhereToPutBack). What was written is recorded as what the run wrote (the host encodes text its own way) before
    // the file changes. Failed for a file not registered, or still read-only (the host could not make it writable).
    EWrite WriteRegisteredFile(const QRFY_FString& Path,
                               const std::function<bool(const QRFY_FString& Staged)>& WriteStaged);
    // The registered file Path changed while the run wrote, before the run wrote it: nothing of the run is in it, so
    // no undo or rollback of the session puts it back (the manifest on disk says so too).
    void LeaveAsItIs(const QRFY_FString& Path);
    // Puts back every registered file, last registered first; a file that could not be put back before is tried
    // again, as a crash's rollback does (IsToPutBack). Whatever a file holds is kept aside in the session folder
    // before it is replaced or deleted (KeptFiles). FailedFiles lists every file not put back. The message names what
    // was kept that may hold work done after the run, with where; with packages listed, it (also on success) names
    // the packages whose files are put back, which the editor still holds as the run left them, and those whose
    // files could not be, with what to do.
    BackupOperationResult RestoreAllBackups();
    BackupOperationResult RestoreFile(const QRFY_FString& Path);
    void MarkFileModified(const QRFY_FString& Path);
    QRFY_TArray<QRFY_FString> GetModifiedFiles() const;
    QRFY_TArray<QRFY_FString> GetRegisteredFiles() const;
    bool IsFileRegistered(const QRFY_FString& Path) const;
    std::optional<BackupEntry> GetFileEntry(const QRFY_FString& Path) const;
    bool VerifyBackup(const BackupEntry& Entry) const { return Copies.VerifyBackup(Entry); }
    // Empty when the file cannot be read.
    QRFY_FString ComputeFileHash(const QRFY_FString& FilePath) const { return Copies.ComputeFileHash(FilePath); }
    // The copy path a normalised path gets when no other registered file uses it.
    QRFY_FString GetBackupPath(const QRFY_FString& NormalizedPath) const
    {
        return Copies.GetBackupPath(NormalizedPath);
    }
    bool CopyToBackup(const QRFY_FString& SourcePath, const QRFY_FString& DestinationPath) const
    {
        return Copies.CopyToBackup(SourcePath, DestinationPath);
    }

    // The manifest (FileBackupManager_Manifest.cpp). SaveManifest answers whether the manifest on disk is now the
    // session's.
    bool SaveManifest() { return Manifest.Save(); }
    bool LoadManifest();

    // The host may call from threads of its own: its calls of one manager, through every wrapper of it, hold this while
    // they run, so that two undos (or an undo and a commit) run one after the other.
    std::mutex& HostCalls() { return HostCallsMutex; }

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
    // Fills a new entry from what stands at its path: whether the file exists, its size, time and read-only state, its
    // copy's path and hash. False, with the message, when it cannot be backed up.
    bool DescribeForBackup(BackupEntry& Entry, QRFY_FString& OutMessage);
    // Makes and verifies the entry's copy; false, with the message, when it cannot be made or is not what was read.
    bool CopyForBackup(const BackupEntry& Entry, bool bListedBeforeCopy, QRFY_FString& OutMessage);
    // What RecoverSession does; with a Planned folder and id, the lock names that session (about to begin) and is
    // kept even when no session is held. Its steps: the lock, the sessions left under the root, their rollback, and
    // the session the lock taken over names held.
    BackupOperationResult Recover(const BackupConfig& Config, const QRFY_FString& PlannedFolder,
                                  const QRFY_FString& PlannedId);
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
    bool HoldNamedSession(const QRFY_FString& Named, const BackupSession::FGoneLock& Gone, const FLeftSessions& Left,
                          bool bHeld, const BackupConfig& Base, QRFY_FString& OutRefusal);
    static bool IsFolderNamed(const QRFY_FString& Folder, const QRFY_FString& Named);
    // Rolls back the session loaded; answers the paths that could not be put back, its entries left out as unsafe or
    // damaged among them.
    QRFY_TArray<QRFY_FString> RollBack(BackupOperationResult& Result);
    // Why the files the run of the left session in Folder changed are not known (empty when they are): copies without a
    // manifest that lists them.
    QRFY_FString WhyFilesAreNotKnown(const QRFY_FString& Folder) const;
    // Rolls back the unfinished session in Folder (this manager's state is the session's meanwhile, and afterwards
    // with bKeep, else empty); false, with the message in Result, when it cannot be read or not all of it is put
    // back. bOurs: the session was left by a run of this process that has returned, not by a process that is gone.
    bool RollBackLeftSession(const QRFY_FString& Folder, const std::optional<FBackupSessionLock>& Owner,
                             const BackupConfig& Base, bool bKeep, bool bOurs, BackupOperationResult& Result);
    // Names what the session in Folder lists as kept by its undos and rollbacks that may hold someone's work, with
    // where each is kept, in the log (but those NamedAlready): a start names it, as every undo does, until the
    // session is committed.
    void LogKeptWork(const QRFY_FString& Folder, const QRFY_TArray<FKeptFile>& NamedAlready) const;
    // Says that the session in Folder was rolled back, PutBack files put back, and where what it replaced is kept.
    void LogRolledBack(const QRFY_FString& Folder, int32_t PutBack) const;
    // The refusal of a new session while the unfinished session in Folder is of process ProcessId, which still runs;
    // the files its manifest lists as not put back go into Result's failed files.
    QRFY_FString RunningSessionRefusal(const QRFY_FString& Folder, int32_t ProcessId, const BackupConfig& Base,
                                       BackupOperationResult& Result);
    // Makes the session in Folder (with id Id, unless its manifest has one) this manager's, as its manifest has it,
    // over the configuration Base; false when it cannot be read.
    bool HoldLeftSession(const QRFY_FString& Folder, const QRFY_FString& Id, const BackupConfig& Base,
                         QRFY_FString& OutProblem);
    // Some manager of this process, this one included, holds the session in Folder active.
    static bool IsHeldInThisProcess(const QRFY_FString& Folder);
    // A commit's clean-up: deletes the session's copies, listing each in Result, and then its folder.
    void RemoveSessionFolder(BackupOperationResult& Result);
    // Forgets the session; EndSession also gives up the lock.
    void ForgetSession();
    void EndSession();
    // Puts back the entries given, in their order, as an undo or a rollback does (BackupCopies' two steps): what each
    // first step keeps that may hold someone's work is recorded in the manifest on disk before any of their files
    // changes; a file whose kept work cannot be recorded is left as it is. Answers the paths not put back.
    QRFY_TArray<QRFY_FString> PutBackEntries(const std::vector<BackupEntry*>& Entries, BackupOperationResult& Result,
                                             BackupCopies::EBy By);
    // What the session lists as kept aside by its undos and rollbacks so far that Result does not name yet goes into
    // Result's KeptFiles, so that every later undo names it until the session is committed.
    void AddKeptSoFar(BackupOperationResult& Result) const;
    // What RestoreAllBackups says of the packages listed: each put back (to reload) or not, and why.
    QRFY_FString PackagesRestoredNote() const;
    // What an undo says of the files it kept aside that may hold work done after the run, with where each is kept.
    static QRFY_FString KeptFilesNote(const QRFY_TArray<FKeptFile>& Kept);
    void Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const;

    // The session's place, configuration, lock and marks.
    BackupSession Session;
    // What the session lists, and its manifest on disk.
    BackupSessionManifest Manifest;
    // The session's copies, made and put back.
    BackupCopies Copies;
    std::mutex HostCallsMutex;
    // What the run last wrote to each registered file it wrote in this session, by normalised path: the next write of
    // that file compares with it.
    std::map<QRFY_FString, QRFY_FString> WrittenByRun;
};
} // namespace Quorify
