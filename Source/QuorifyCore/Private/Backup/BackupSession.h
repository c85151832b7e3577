#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupSessionLock.h"
#include "QRFY_FString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quorify
{
class IBackupFileSystem;
class IQCW_OstrelEngine;
enum class EBackupReadResult;

// Where a backup session lives and how it stands: its configuration, folder and id, whether it is active, the root's
// lock while this session holds it, and its marks on disk (open, unfinished, finished), from which the one rule of what
// the next start does with it is read. Every file operation of the backups goes through its file system.
class BackupSession
{
public:
    BackupSession(IQCW_OstrelEngine* InEngine, std::shared_ptr<IBackupFileSystem> InFileSystem);

    // What the next start of the core does with this session, as its marks on disk say: a session marked finished keeps
    // its run (the next start takes it over as it is, for the host to undo or commit); one still marked unfinished is
    // rolled back, every file it lists put back.
    enum class ENextStart
    {
        NoSession,
        KeepsTheRun,
        RollsBack
    };
    ENextStart NextStart() const;

    IBackupFileSystem& Files() const { return *FileSystem; }
    IQCW_OstrelEngine* GetEngine() const { return Engine; }
    bool IsActive() const { return bActive; }
    const BackupConfig& Config() const { return Configuration; }
    const QRFY_FString& Directory() const { return SessionDirectory; }
    const QRFY_FString& Id() const { return SessionId; }
    // The text of the lock this session holds; empty while it holds none.
    const std::string& HeldLockText() const { return HeldLock; }
    bool IsMarkedFinished() const { return bMarkedFinished; }
    bool IsFinishUnrecorded() const { return bFinishNotRecorded; }

    void SetConfig(const BackupConfig& Config) { Configuration = Config; }
    void SetPlace(const QRFY_FString& Directory, const QRFY_FString& Id);
    void SetId(const QRFY_FString& Id) { SessionId = Id; }
    void SetActive() { bActive = true; }
    // The session's run has finished and is marked so on disk (or was found so): the next start keeps it.
    void NoteFinished()
    {
        bMarkedFinished = true;
        bFinishNotRecorded = false;
    }
    // The session is no longer active; its place and configuration stay known.
    void Forget();

    // The configured root, or the host's project storage folder followed by "QuorifyBackups/".
    QRFY_FString ResolveRoot(const BackupConfig& Config) const;
    QRFY_FString Normalize(const QRFY_FString& Path) const;
    // The project folder as the host names it (the folder of its project file); empty when unknown.
    QRFY_FString ProjectFolder() const;
    // The session folder is a real folder, not a link to somewhere else.
    bool IsFolderIntact() const;
    bool IsActiveFolder(const QRFY_FString& FolderPath) const;
    QRFY_FString LockPath() const;

    // With the lock held, makes the session folder and marks it open. On failure nothing is held and OutMessage says
    // why.
    bool OpenFolder(QRFY_FString& OutMessage);
    // Marks the session folder unfinished, naming this process as the lock does; false when it could not be written.
    bool MarkUnfinished();
    // Marks the session's run finished on disk: its unfinished mark removed or, when that fails, a finished mark
    // written beside it. Fails, saying why in OutMessage, when neither could be done (a commit then tries again first);
    // OutMessage also says so when the finished mark stands in for the unfinished one.
    bool MarkFinishedOnDisk(QRFY_FString& OutMessage);

    // A lock a start took over from a process that is gone, and its text, to hand it back as it was.
    struct FGoneLock
    {
        std::optional<FBackupSessionLock> Lock;
        std::string Text;
    };
    // The one way a session takes the root's lock: made anew, naming Planned (or, without it, a session that will never
    // have a folder). A lock that stands is refused, unless OutGone is given and its process is gone: it is then taken
    // over, named in OutGone, and the lock names Planned or, without it, the session the lock taken over named.
    bool TakeRootLock(const QRFY_FString& Root, const QRFY_FString& PlannedFolder, const QRFY_FString& PlannedId,
                      FGoneLock* OutGone, QRFY_FString& OutMessage);
    // Puts the lock a start took over back as it found it, in one step, while the lock is still this session's: a start
    // that refuses what that lock names leaves it for the next start, which then sees what this one saw.
    void HandBackLock(const std::string& GoneText);
    // Gives up the lock of the backup root when this session holds it.
    void ReleaseLock();
    QRFY_FString RefusalMessage(const QRFY_FString& Root) const;
    // The folder under Root that a lock names (its last part, so that a project moved with its backups is still
    // found); empty when that is no session folder.
    static QRFY_FString FolderNamedBy(const FBackupSessionLock& Lock, const QRFY_FString& Root);

    // Reads the unfinished mark of the session in Folder into OutText: Missing when there is none, or when its run has
    // finished all the same (a finished mark beside it holds the same text). OutPath names the mark a read failed on.
    EBackupReadResult ReadUnfinishedMark(const QRFY_FString& Folder, std::string& OutText, QRFY_FString& OutPath);
    // Gives an unfinished mark of an older version, which names no process, the process Owner of the lock that named
    // its session.
    void NameOwnerInOlderMark(const QRFY_FString& Folder, const FBackupSessionLock& Owner);

    // Through the module's engine handle, when the configuration asks for log lines.
    void Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const;

private:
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
    // Replaces the lock StaleText of a process that is gone by Ours: first a numbered claim beside it is made, which
    // only one start can make, then the claim is renamed over the lock. OutProblem says why it failed when a claim is
    // in the way.
    EClaim ClaimStaleLock(const QRFY_FString& Root, const std::string& StaleText, const std::string& Ours,
                          QRFY_FString& OutProblem);

    // The host, asked for the project storage folder, the project file and path normalisation (not owned).
    IQCW_OstrelEngine* Engine = nullptr;
    std::shared_ptr<IBackupFileSystem> FileSystem;
    BackupConfig Configuration;
    QRFY_FString SessionDirectory;
    QRFY_FString SessionId;
    bool bActive = false;
    // The session's run has finished, and neither its unfinished mark could be removed nor a finished mark written.
    bool bFinishNotRecorded = false;
    // The session is marked finished on disk: the next start keeps its run.
    bool bMarkedFinished = false;
    // What this session wrote into the lock file while it holds the lock; empty otherwise.
    std::string HeldLock;
};
} // namespace Quorify
