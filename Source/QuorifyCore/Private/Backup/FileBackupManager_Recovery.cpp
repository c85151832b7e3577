#include "Backup/FileBackupManager.h"

#include "Backup/BackupCopyNames.h"
#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupSessionFolders.h"
#include "Backup/BackupSessionLock.h"

namespace Quorify
{
namespace
{
// The folder under Root that the lock names (its last part, so that a project moved with its backups is still
// found); empty when that is no session folder.
QRFY_FString SessionFolderOf(const FBackupSessionLock& Lock, const QRFY_FString& Root)
{
    std::wstring Folder = Lock.SessionDirectory.GetData();
    while (!Folder.empty() && Folder.back() == L'/')
    {
        Folder.pop_back();
    }
    const QRFY_FString Name(Folder.substr(Folder.find_last_of(L'/') + 1));
    return BackupSessionFolders::IsSessionFolderName(Name) ? Root + Name + L"/" : QRFY_FString();
}

bool Stands(const FBackupFileStatus& Status)
{
    return Status.bExists || Status.bIsSymbolicLink;
}
} // namespace

BackupOperationResult FileBackupManager::RecoverSession(const BackupConfig& Config)
{
    BackupOperationResult Result;
    Result.Success = true;
    if (SessionActive)
    {
        return Result;
    }
    const QRFY_FString Root = ResolveRoot(Config);
    const QRFY_FString Lock = Root + BackupSessionFolders::LockFileName;
    std::string Stale;
    const EBackupReadResult Read = FileSystem->ReadFile(Lock, BackupSessionLock::MaxFileBytes, Stale);
    if (Read == EBackupReadResult::Missing)
    {
        return Result;
    }
    Result.Success = false;
    if (Read != EBackupReadResult::Read)
    {
        Result.Message = QRFY_FString::Printf(L"Backup session refused: %s; remove it and try again.",
                                              DescribeReadFailure(Read, Lock, BackupSessionLock::MaxFileBytes).c_str());
        return Result;
    }
    const std::optional<FBackupSessionLock> Owner = BackupSessionLock::Parse(Stale);
    const QRFY_FString Folder = Owner ? SessionFolderOf(*Owner, Root) : QRFY_FString();
    if (Folder.IsEmpty() || BackupSessionLock::IsOwnerAlive(*Owner) ||
        !TakeOverLock(Lock, Stale, Folder, Owner->SessionId))
    {
        Result.Message = RefusalMessage(Root);
        return Result;
    }

    // The session is this manager's from here on: no other session begins under the root meanwhile.
    Configuration = Config;
    Configuration.BackupRootDirectory = Root;
    SessionDirectory = Folder;
    SessionId = Owner->SessionId;
    FBackupFileStatus Status;
    if (FileSystem->GetStatus(Folder, Status) && !Stands(Status))
    {
        // The process ended before it made its folder: nothing was backed up, so nothing was changed.
        ReleaseLock();
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Removed the lock of a backup session whose process is gone and "
                                                   L"which has no folder: %s",
                                                   *Folder));
        Result.Success = true;
        return Result;
    }
    FLoadedManifest Manifest;
    QRFY_FString Problem;
    const QRFY_FString Marker = Folder + BackupSessionFolders::UnfinishedMarkerName;
    bool bUnfinished = false;
    bool bHasManifest = false;
    if (!IsSessionFolderIntact())
    {
        Problem = QRFY_FString::Printf(L"%s is not a folder of its own", *Folder);
    }
    else if (!FileSystem->GetStatus(Marker, Status))
    {
        Problem = QRFY_FString::Printf(L"%s cannot be read", *Marker);
    }
    else
    {
        bUnfinished = Stands(Status);
        // A session that registered nothing has no manifest: its run changed no file.
        const EManifestRead Read = ReadManifest(Manifest, Problem);
        bHasManifest = Read == EManifestRead::Loaded;
        if (Read == EManifestRead::Missing)
        {
            Problem = QRFY_FString();
        }
    }
    if (!Problem.IsEmpty())
    {
        HandBackLock(Stale);
        EndSession();
        Result.Message = QRFY_FString::Printf(
            L"Backup session refused: the backup session in %s, left by a process that is gone, cannot be read: %s. "
            L"Its copies are kept there; delete %s to begin a new session without it.",
            *Folder, *Problem, *Lock);
        return Result;
    }
    if (bHasManifest)
    {
        ApplyManifest(std::move(Manifest));
    }
    SessionActive = true;
    if (!bUnfinished)
    {
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Took over the backup session of a process that is gone; its run "
                                                   L"had finished, so nothing was rolled back: %s",
                                                   *Folder));
        Result.Success = true;
        return Result;
    }

    QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Rolling back the unfinished backup session of a process that is "
                                               L"gone: %s",
                                               *Folder));
    const QRFY_TArray<QRFY_FString> NotPutBack = RollBack(Result);
    SaveManifest();
    if (!NotPutBack.IsEmpty())
    {
        // Its folder, its unfinished mark and its lock stay as they were, so that the next start tries again.
        HandBackLock(Stale);
        EndSession();
        Result.Message = QRFY_FString::Printf(
            L"Backup session refused: the unfinished backup session in %s, left by a process that is gone, could not "
            L"be rolled back; not put back: %s. Its copies are kept there; put those files back by hand, or delete %s "
            L"to begin a new session without rolling it back.",
            *Folder, *QRFY_FString::Join(NotPutBack, L", "), *Lock);
        return Result;
    }
    MarkSessionFinished();
    const QRFY_FString KeptIn =
        HoldsReplacedFiles() ? QRFY_FString::Printf(L"; the files it replaced are kept in %s%s/", *Folder,
                                                    BackupSessionFolders::ReplacedFolderName)
                             : QRFY_FString();
    QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Rolled back the unfinished backup session in %s: %d files put back%s",
                                               *Folder, Result.RestoredFiles.Num(), *KeptIn));
    Result.Success = true;
    return Result;
}

QRFY_TArray<QRFY_FString> FileBackupManager::RollBack(BackupOperationResult& Result)
{
    // Every file the crashed run may have touched, last registered first; a file put back already (by the run's
    // own restore, or an earlier rollback) stays as it is, one that failed before is tried again.
    QRFY_TArray<QRFY_FString> NotPutBack;
    for (int64_t Index = ModificationOrder.Num() - 1; Index >= 0; --Index)
    {
        const auto Found = BackupEntries.find(ModificationOrder[static_cast<int32_t>(Index)]);
        if (Found == BackupEntries.end() || Found->second.State == EBackupEntryState::Restored)
        {
            continue;
        }
        BackupEntry& Entry = Found->second;
        if (!KeepReplacedFile(Entry))
        {
            Entry.State = EBackupEntryState::Failed;
            Result.FailedFiles.Add(Entry.OriginalPath);
            NotPutBack.Add(Entry.OriginalPath);
            QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"FAILED to keep the file a rollback replaces, so it is left "
                                                       L"as it is: %s",
                                                       *Entry.OriginalPath));
            continue;
        }
        if (PutBack(Entry, Result) == EPutBack::Failed)
        {
            NotPutBack.Add(Entry.OriginalPath);
        }
    }
    return NotPutBack;
}

bool FileBackupManager::KeepReplacedFile(const BackupEntry& Entry)
{
    FBackupFileStatus Status;
    if (!FileSystem->GetStatus(Entry.OriginalPath, Status))
    {
        return false;
    }
    // A link is replaced, not what it points to; an absent file holds nothing.
    if (!Status.bExists || Status.bIsSymbolicLink || !Status.bIsRegularFile)
    {
        return true;
    }
    if (Entry.FileExistedBeforeBackup)
    {
        const QRFY_FString Now = ComputeFileHash(Entry.OriginalPath);
        const QRFY_FString Then = Entry.ContentHash.IsEmpty() ? ComputeFileHash(Entry.BackupPath) : Entry.ContentHash;
        if (!Now.IsEmpty() && Now == Then)
        {
            return true;
        }
    }
    const QRFY_FString Folder = SessionDirectory + BackupSessionFolders::ReplacedFolderName + L"/";
    FBackupFileStatus FolderStatus;
    if (!IsSessionFolderIntact() || !FileSystem->CreateDirectories(Folder) ||
        !FileSystem->GetStatus(Folder, FolderStatus) || !FolderStatus.bIsDirectory || FolderStatus.bIsSymbolicLink)
    {
        return false;
    }
    // Never over an earlier kept file: a second rollback keeps both.
    for (int32_t Attempt = 0; Attempt < 1000; ++Attempt)
    {
        const QRFY_FString Kept = Folder + BackupCopyNames::MakeName(Entry.OriginalPath, Attempt);
        FBackupFileStatus KeptStatus;
        if (!FileSystem->GetStatus(Kept, KeptStatus))
        {
            return false;
        }
        if (Stands(KeptStatus))
        {
            continue;
        }
        if (!FileSystem->CopyFile(Entry.OriginalPath, Kept))
        {
            return false;
        }
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Kept the file the rollback replaces: %s -> %s",
                                                   *Entry.OriginalPath, *Kept));
        return true;
    }
    return false;
}

bool FileBackupManager::HoldsReplacedFiles() const
{
    FBackupFileStatus Status;
    return !SessionDirectory.IsEmpty() &&
           (!FileSystem->GetStatus(SessionDirectory + BackupSessionFolders::ReplacedFolderName, Status) ||
            Stands(Status));
}

bool FileBackupManager::TakeOverLock(const QRFY_FString& Lock, const std::string& StaleText, const QRFY_FString& Folder,
                                     const QRFY_FString& Id)
{
    // Read again just before it is removed: a lock another start has taken since is left alone.
    std::string Now;
    if (FileSystem->ReadFile(Lock, BackupSessionLock::MaxFileBytes, Now) != EBackupReadResult::Read ||
        Now != StaleText || !FileSystem->RemoveFile(Lock))
    {
        return false;
    }
    const std::string Ours = BackupSessionLock::Write(BackupSessionLock::ForThisProcess(Folder, Id));
    if (FileSystem->CreateNewFile(Lock, Ours) != EBackupCreateResult::Created)
    {
        return false;
    }
    HeldLock = Ours;
    return true;
}

void FileBackupManager::HandBackLock(const std::string& StaleText)
{
    ReleaseLock();
    // A lock another session has taken since stays as it is.
    FileSystem->CreateNewFile(LockPath(), StaleText);
}
} // namespace Quorify
