// A backup session's life: beginning under an exclusive lock, committing or restoring, and cleaning up old sessions.

#include "Backup/FileBackupManager.h"

#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupSessionFolders.h"
#include "Backup/BackupSessionLock.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Quorify
{
namespace
{
// Every manager of this process, to tell whether one of them holds a session; the core runs on one thread.
std::set<const FileBackupManager*>& ManagersOfThisProcess()
{
    static std::set<const FileBackupManager*> Managers;
    return Managers;
}
} // namespace

FileBackupManager::FileBackupManager(IQCW_OstrelEngine* InEngine, std::shared_ptr<IBackupFileSystem> InFileSystem,
                                     uint64_t InMaxManifestBytes)
    : Session(InEngine, std::move(InFileSystem)), Manifest(Session, InMaxManifestBytes), Copies(Session)
{
    ManagersOfThisProcess().insert(this);
}

FileBackupManager::~FileBackupManager()
{
    // The session folder stays as it is: nothing is restored, committed or marked here (a session still marked
    // unfinished is rolled back by the next start, as its run's message said). It stays marked open, so clean-up keeps
    // it; only the root's lock is given up, as no one can use it any more.
    if (Session.IsActive())
    {
        QUORIFY_BACKUP_LOG(3, L"FileBackupManager destroyed with active session");
    }
    Session.ReleaseLock();
    ManagersOfThisProcess().erase(this);
}

BackupOperationResult FileBackupManager::BeginSession(const BackupConfig& Config)
{
    BackupOperationResult Result;
    if (Session.IsActive())
    {
        Result.Message = L"Backup session already active";
        return Result;
    }
    BackupConfig NewConfiguration = Config;
    NewConfiguration.BackupRootDirectory = Session.ResolveRoot(Config);
    const QRFY_FString NewId = BackupSessionFolders::MakeSessionId();
    const QRFY_FString NewDirectory =
        NewConfiguration.UseTimestampedFolders
            ? QRFY_FString::Printf(L"%s%s_%s/", *NewConfiguration.BackupRootDirectory,
                                   *BackupSessionFolders::LocalTimestamp(), *NewId)
            : QRFY_FString::Printf(L"%sCurrent/", *NewConfiguration.BackupRootDirectory);
    // The root's lock is taken for the new session, and a crashed run's files are put back, before anything else is
    // written; a session left over otherwise stays on disk as it is. The lock is kept from there on.
    const BackupOperationResult Recovered = Recover(Config, NewDirectory, NewId);
    ForgetSession();
    Session.SetConfig(NewConfiguration);
    Session.SetPlace(NewDirectory, NewId);
    if (!Recovered.Success)
    {
        Result.Message = Recovered.Message;
        Result.FailedFiles = Recovered.FailedFiles;
        return Result;
    }
    if (!Session.OpenFolder(Result.Message))
    {
        return Result;
    }
    // Written after the lock and the folder, naming this process as the lock does: until its run marks it
    // finished, a session whose process is gone is a crashed run, whether or not its lock is still there.
    if (!Session.MarkUnfinished())
    {
        Session.ReleaseLock();
        Result.Message = QRFY_FString::Printf(L"Failed to create backup session directory: %s", *NewDirectory);
        return Result;
    }
    Session.SetActive();
    Manifest.Recount();
    QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Backup session started: %s", *NewDirectory));
    Result.Success = true;
    return Result;
}

BackupOperationResult FileBackupManager::CommitSession(bool bCleanup)
{
    if (!Session.IsActive())
    {
        return NoActiveSessionResult();
    }
    if (Session.IsFinishUnrecorded())
    {
        // Its run has finished: a session ended while still marked unfinished would be rolled back by the next start.
        const BackupOperationResult Finished = MarkSessionFinished();
        if (!Finished.Success)
        {
            BackupOperationResult Refused;
            Refused.Message = L"Backup session not committed, as it could not be marked finished: " + Finished.Message;
            return Refused;
        }
    }
    BackupOperationResult Result;
    Result.Success = true;
    QUORIFY_BACKUP_LOG(5, L"Committing backup session");
    const QRFY_FString& Directory = Session.Directory();
    IBackupFileSystem& Files = Session.Files();
    if (bCleanup && Manifest.HasFailedEntries())
    {
        // A failed restore, or an entry left out as unsafe, must stay retryable: its copies are the only good
        // versions left, and the folder stays marked open so that clean-up keeps them too.
        QUORIFY_BACKUP_LOG(
            3, QRFY_FString::Printf(L"Backup copies kept in %s: some files could not be restored", *Directory));
    }
    else if (Copies.HoldsKeptWork() || !Manifest.KeptFiles().empty())
    {
        // What an undo or a rollback replaced may be all that is left of someone's work: the folder stays, marked
        // open. What it kept of the run's own output alone goes with the folder.
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup session kept in %s: it holds the files an undo or a "
                                                   L"rollback replaced",
                                                   *Directory));
    }
    else if (bCleanup && !Session.IsFolderIntact())
    {
        // Whatever now stands at the session folder's path is not this session's: nothing is removed through it.
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup session directory is no longer a folder of its own; "
                                                   L"nothing was cleaned up: %s",
                                                   *Directory));
    }
    else if (bCleanup)
    {
        RemoveSessionFolder(Result);
    }
    else
    {
        // Committed: the folder's copies are no longer needed and clean-up may remove them.
        Files.RemoveFile(Directory + BackupSessionFolders::OpenMarkerName);
    }
    EndSession();
    QUORIFY_BACKUP_LOG(5, L"Backup session committed and cleaned up");
    return Result;
}

void FileBackupManager::RemoveSessionFolder(BackupOperationResult& Result)
{
    IBackupFileSystem& Files = Session.Files();
    for (const auto& [Path, Entry] : Manifest.Entries())
    {
        FBackupFileStatus Status;
        if (Entry.BackupPath.IsEmpty() || (Files.GetStatus(Entry.BackupPath, Status) && !Status.bExists))
        {
            continue;
        }
        if (Status.bExists && Files.RemoveFile(Entry.BackupPath))
        {
            Result.RestoredFiles.Add(Entry.BackupPath);
        }
        else
        {
            Result.FailedFiles.Add(Entry.BackupPath);
        }
    }
    Files.RemoveDirectoryTree(Session.Directory());
}

void FileBackupManager::ResetSession()
{
    EndSession();
}

BackupOperationResult FileBackupManager::MarkSessionFinished()
{
    if (!Session.IsActive())
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    if (Manifest.HasFailedEntries())
    {
        Result.Message = L"some of its files could not be restored, so the next start tries them again";
        return Result;
    }
    if (!Session.IsFolderIntact())
    {
        Result.Message = QRFY_FString::Printf(L"%s is no longer a folder of its own", *Session.Directory());
        return Result;
    }
    // The manifest on disk may not say what the session did (a write of it failed since): it is written again first.
    if (Manifest.OnDisk().IsBehind() && !Manifest.Save())
    {
        // The next start rolls the session back through what is on disk.
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup session left unfinished, as its manifest could not be "
                                                   L"written: %s",
                                                   *Session.Directory()));
        Result.Message = QRFY_FString::Printf(L"its manifest %s%s could not be written, so the next start rolls the "
                                              L"session back",
                                              *Session.Directory(), BackupManifest::FileName);
        return Result;
    }
    Result.Success = Session.MarkFinishedOnDisk(Result.Message);
    return Result;
}

BackupOperationResult FileBackupManager::CleanupOldBackups()
{
    BackupOperationResult Result;
    Result.Success = true;
    const QRFY_FString& Root = Session.Config().BackupRootDirectory;
    IBackupFileSystem& Files = Session.Files();
    FBackupFileStatus RootStatus;
    if (!Files.GetStatus(Root, RootStatus) || !RootStatus.bIsDirectory)
    {
        return Result;
    }
    std::vector<FBackupDirectoryEntry> Folders;
    if (!Files.ListSubdirectories(Root, Folders))
    {
        // Nothing has been removed yet.
        Result.Success = false;
        Result.Message = QRFY_FString::Printf(L"Failed to list backup sessions in: %s", *Root);
        return Result;
    }
    // Only folders this manager makes are candidates; anything else under the root is not ours.
    std::erase_if(Folders, [](const FBackupDirectoryEntry& Folder) {
        return !BackupSessionFolders::IsSessionFolderName(Folder.Name);
    });
    std::sort(Folders.begin(), Folders.end(), [](const FBackupDirectoryEntry& Left, const FBackupDirectoryEntry& Right) {
        return Left.LastWriteNanoseconds > Right.LastWriteNanoseconds;
    });
    const int32_t Keep = Session.Config().MaxBackupsToRetain;
    if (Keep < 0 || Folders.size() <= static_cast<std::size_t>(Keep))
    {
        return Result;
    }
    for (std::size_t Index = static_cast<std::size_t>(Keep); Index < Folders.size(); ++Index)
    {
        // A session that is open, here or in another manager, or that was never committed keeps
        // its folder; so does one whose state cannot be read.
        FBackupFileStatus Marker;
        const bool bOpen =
            !Files.GetStatus(Folders[Index].Path + L"/" + BackupSessionFolders::OpenMarkerName, Marker) ||
            Marker.bExists || Marker.bIsSymbolicLink;
        if (!bOpen && !Session.IsActiveFolder(Folders[Index].Path))
        {
            Files.RemoveDirectoryTree(Folders[Index].Path);
        }
    }
    return Result;
}

bool FileBackupManager::IsHeldInThisProcess(const QRFY_FString& Folder)
{
    return std::any_of(ManagersOfThisProcess().begin(), ManagersOfThisProcess().end(),
                       [&](const FileBackupManager* Manager) { return Manager->Session.IsActiveFolder(Folder); });
}

void FileBackupManager::ForgetSession()
{
    Session.Forget();
    Manifest.Forget();
    WrittenByRun.clear();
}

void FileBackupManager::EndSession()
{
    ForgetSession();
    Session.ReleaseLock();
}

void FileBackupManager::Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const
{
    Session.Log(Level, Message, SourceFile, Line);
}
} // namespace Quorify
