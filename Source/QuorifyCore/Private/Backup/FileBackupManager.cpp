// A backup session's life: beginning under an exclusive lock, committing or restoring, and cleaning up old sessions.

#include "Backup/FileBackupManager.h"

#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupSessionFolders.h"
#include "Backup/BackupSessionLock.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "TextConversion.h"

#include <algorithm>
#include <set>
#include <string_view>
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
    : Engine(InEngine), MaxManifestBytes(InMaxManifestBytes),
      FileSystem(InFileSystem ? std::move(InFileSystem) : MakeDefaultBackupFileSystem())
{
    ManagersOfThisProcess().insert(this);
}

FileBackupManager::~FileBackupManager()
{
    // The session folder stays as it is: nothing is restored, committed or marked here (a session still marked
    // unfinished is rolled back by the next start, as its run's message said). It stays marked open, so clean-up keeps
    // it; only the root's lock is given up, as no one can use it any more.
    if (SessionActive)
    {
        QUORIFY_BACKUP_LOG(3, L"FileBackupManager destroyed with active session");
    }
    ReleaseLock();
    ManagersOfThisProcess().erase(this);
}

BackupOperationResult FileBackupManager::BeginSession(const BackupConfig& Config)
{
    BackupOperationResult Result;
    if (SessionActive)
    {
        Result.Message = L"Backup session already active";
        return Result;
    }
    BackupConfig NewConfiguration = Config;
    NewConfiguration.BackupRootDirectory = ResolveRoot(Config);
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
    Configuration = NewConfiguration;
    SessionId = NewId;
    SessionDirectory = NewDirectory;
    if (!Recovered.Success)
    {
        Result.Message = Recovered.Message;
        Result.FailedFiles = Recovered.FailedFiles;
        return Result;
    }
    if (!OpenSessionFolder(Result.Message))
    {
        return Result;
    }
    // Written after the lock and the folder, naming this process as the lock does: until its run marks it
    // finished, a session whose process is gone is a crashed run, whether or not its lock is still there.
    if (!FileSystem->WriteFile(SessionDirectory + BackupSessionFolders::UnfinishedMarkerName, HeldLock))
    {
        ReleaseLock();
        Result.Message = QRFY_FString::Printf(L"Failed to create backup session directory: %s", *SessionDirectory);
        return Result;
    }
    SessionActive = true;
    RecountManifest();
    QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Backup session started: %s", *SessionDirectory));
    Result.Success = true;
    return Result;
}

BackupOperationResult FileBackupManager::CommitSession(bool bCleanup)
{
    if (!SessionActive)
    {
        return NoActiveSessionResult();
    }
    if (bFinishNotRecorded)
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
    if (bCleanup && HasFailedEntries())
    {
        // A failed restore, or an entry left out as unsafe, must stay retryable: its copies are the only good
        // versions left, and the folder stays marked open so that clean-up keeps them too.
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup copies kept in %s: some files could not be restored",
                                    *SessionDirectory));
    }
    else if (HoldsReplacedFiles())
    {
        // What a rollback replaced may be all that is left of someone's work: the folder stays, marked open.
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup session kept in %s: it holds the files a rollback "
                                                   L"replaced",
                                                   *SessionDirectory));
    }
    else if (bCleanup && !IsSessionFolderIntact())
    {
        // Whatever now stands at the session folder's path is not this session's: nothing is
        // removed through it.
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup session directory is no longer a folder of its own; "
                                                   L"nothing was cleaned up: %s",
                                                   *SessionDirectory));
    }
    else if (bCleanup)
    {
        for (const auto& [Path, Entry] : BackupEntries)
        {
            FBackupFileStatus Status;
            if (Entry.BackupPath.IsEmpty() || (FileSystem->GetStatus(Entry.BackupPath, Status) && !Status.bExists))
            {
                continue;
            }
            if (Status.bExists && FileSystem->RemoveFile(Entry.BackupPath))
            {
                Result.RestoredFiles.Add(Entry.BackupPath);
            }
            else
            {
                Result.FailedFiles.Add(Entry.BackupPath);
            }
        }
        FileSystem->RemoveDirectoryTree(SessionDirectory);
    }
    else
    {
        // Committed: the folder's copies are no longer needed and clean-up may remove them.
        FileSystem->RemoveFile(SessionDirectory + BackupSessionFolders::OpenMarkerName);
    }
    EndSession();
    QUORIFY_BACKUP_LOG(5, L"Backup session committed and cleaned up");
    return Result;
}

void FileBackupManager::ResetSession()
{
    EndSession();
}

FileBackupManager::ENextStart FileBackupManager::NextStart() const
{
    if (!SessionActive)
    {
        return ENextStart::NoSession;
    }
    return bMarkedFinished ? ENextStart::KeepsTheRun : ENextStart::RollsBack;
}

BackupOperationResult FileBackupManager::MarkSessionFinished()
{
    if (!SessionActive)
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    if (HasFailedEntries())
    {
        Result.Message = L"some of its files could not be restored, so the next start tries them again";
        return Result;
    }
    if (!IsSessionFolderIntact())
    {
        Result.Message = QRFY_FString::Printf(L"%s is no longer a folder of its own", *SessionDirectory);
        return Result;
    }
    // The manifest on disk may not say what the session did (a write of it failed since): it is written again first.
    if (ManifestOnDisk.IsBehind() && !SaveManifest())
    {
        // The next start rolls the session back through what is on disk.
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup session left unfinished, as its manifest could not be "
                                                   L"written: %s",
                                                   *SessionDirectory));
        Result.Message = QRFY_FString::Printf(L"its manifest %s%s could not be written, so the next start rolls the "
                                              L"session back",
                                              *SessionDirectory, BackupManifest::FileName);
        return Result;
    }
    const QRFY_FString Marker = SessionDirectory + BackupSessionFolders::UnfinishedMarkerName;
    FBackupFileStatus Status;
    if (FileSystem->GetStatus(Marker, Status) &&
        (!(Status.bExists || Status.bIsSymbolicLink) || FileSystem->RemoveFile(Marker)))
    {
        bFinishNotRecorded = false;
        bMarkedFinished = true;
        Result.Success = true;
        return Result;
    }
    // The mark stays (held open by another program, say): a mark beside it that holds the same text says that this
    // very run has finished, and the next start trusts it over the unfinished one.
    const QRFY_FString Finished = SessionDirectory + BackupSessionFolders::FinishedMarkerName;
    std::string Text;
    if (FileSystem->ReadFile(Marker, BackupSessionLock::MaxFileBytes, Text) == EBackupReadResult::Read &&
        FileSystem->WriteFile(Finished, Text))
    {
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup session marked finished by %s, as %s could not be removed",
                                                   *Finished, *Marker));
        bFinishNotRecorded = false;
        bMarkedFinished = true;
        Result.Success = true;
        Result.Message = QRFY_FString::Printf(L"%s could not be removed, so %s marks the session finished instead, "
                                              L"and the next start keeps its run",
                                              *Marker, *Finished);
        return Result;
    }
    QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to mark the backup session finished: %s", *Marker));
    bFinishNotRecorded = true;
    Result.Message = QRFY_FString::Printf(L"%s could not be removed, nor %s written. Delete %s by hand to keep the "
                                          L"session's run: while it is there, an editor started anew rolls the run "
                                          L"back",
                                          *Marker, *Finished, *Marker);
    return Result;
}

BackupOperationResult FileBackupManager::CleanupOldBackups()
{
    BackupOperationResult Result;
    Result.Success = true;
    const QRFY_FString& Root = Configuration.BackupRootDirectory;
    FBackupFileStatus RootStatus;
    if (!FileSystem->GetStatus(Root, RootStatus) || !RootStatus.bIsDirectory)
    {
        return Result;
    }
    std::vector<FBackupDirectoryEntry> Folders;
    if (!FileSystem->ListSubdirectories(Root, Folders))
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
    const int32_t Keep = Configuration.MaxBackupsToRetain;
    if (Keep < 0 || Folders.size() <= static_cast<std::size_t>(Keep))
    {
        return Result;
    }
    for (std::size_t Index = static_cast<std::size_t>(Keep); Index < Folders.size(); ++Index)
    {
        // A session that is open, here or in another manager, or that was never committed keeps
        // its folder; so does one whose state cannot be read.
        FBackupFileStatus Marker;
        const bool bOpen = !FileSystem->GetStatus(Folders[Index].Path + L"/" + BackupSessionFolders::OpenMarkerName,
                                                  Marker) ||
                           Marker.bExists || Marker.bIsSymbolicLink;
        if (!bOpen && !IsActiveSessionFolder(Folders[Index].Path))
        {
            FileSystem->RemoveDirectoryTree(Folders[Index].Path);
        }
    }
    return Result;
}

QRFY_FString FileBackupManager::ResolveRoot(const BackupConfig& Config) const
{
    if (!Config.BackupRootDirectory.IsEmpty())
    {
        return Config.BackupRootDirectory;
    }
    const std::wstring StorageDirectory = Engine != nullptr ? Engine->GetProjectStorageDir() : std::wstring();
    return QRFY_FString::Printf(L"%sQuorifyBackups/", StorageDirectory.c_str());
}

QRFY_FString FileBackupManager::Normalize(const QRFY_FString& Path) const
{
    std::wstring Normalized = Path.GetData();
    if (Engine != nullptr)
    {
        Engine->NormalizeFilename(&Normalized);
    }
    return QRFY_FString(std::move(Normalized));
}

bool FileBackupManager::IsActiveSessionFolder(const QRFY_FString& FolderPath) const
{
    return SessionActive && BackupSessionFolders::IsSameFolder(FolderPath, SessionDirectory);
}

bool FileBackupManager::IsHeldInThisProcess(const QRFY_FString& Folder)
{
    return std::any_of(ManagersOfThisProcess().begin(), ManagersOfThisProcess().end(),
                       [&](const FileBackupManager* Manager) { return Manager->IsActiveSessionFolder(Folder); });
}

bool FileBackupManager::IsSessionFolderIntact() const
{
    FBackupFileStatus Status;
    return FileSystem->GetStatus(SessionDirectory, Status) && Status.bIsDirectory && !Status.bIsSymbolicLink;
}

QRFY_FString FileBackupManager::LockPath() const
{
    return Configuration.BackupRootDirectory + BackupSessionFolders::LockFileName;
}

bool FileBackupManager::OpenSessionFolder(QRFY_FString& OutMessage)
{
    const QRFY_FString FolderFailure =
        QRFY_FString::Printf(L"Failed to create backup session directory: %s", *SessionDirectory);
    if (!FileSystem->CreateDirectories(SessionDirectory) || !IsSessionFolderIntact())
    {
        FBackupFileStatus Status;
        if (FileSystem->GetStatus(SessionDirectory, Status) && Status.bIsSymbolicLink)
        {
            QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Backup session directory is a symbolic link; remove it and "
                                                       L"try again: %s",
                                                       *SessionDirectory));
        }
        ReleaseLock();
        OutMessage = FolderFailure;
        return false;
    }
    if (!FileSystem->WriteFile(SessionDirectory + BackupSessionFolders::OpenMarkerName,
                               "Backup session open or not committed; its copies may still be needed.\n"))
    {
        ReleaseLock();
        OutMessage = FolderFailure;
        return false;
    }
    return true;
}

QRFY_FString FileBackupManager::RefusalMessage(const QRFY_FString& Root) const
{
    return QRFY_FString::Printf(
        L"Backup session refused: another backup session is open in %s. Commit or restore that session, or close "
        L"the editor that runs it, and try again; if no other session is running, delete %s.",
        *Root, *(Root + BackupSessionFolders::LockFileName));
}

void FileBackupManager::ReleaseLock()
{
    if (HeldLock.empty())
    {
        return;
    }
    // Only a lock that is still this manager's is removed, never one another session took since.
    const QRFY_FString Lock = LockPath();
    std::string Found;
    if (FileSystem->ReadFile(Lock, BackupSessionLock::MaxFileBytes, Found) == EBackupReadResult::Read &&
        Found == HeldLock && !FileSystem->RemoveFile(Lock))
    {
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Failed to release backup session lock: %s", *Lock));
    }
    HeldLock.clear();
}

void FileBackupManager::ForgetSession()
{
    SessionActive = false;
    bFinishNotRecorded = false;
    bMarkedFinished = false;
    BackupEntries.clear();
    BackupPaths.clear();
    ManifestOnDisk.Reset();
    ModificationOrder = QRFY_TArray<QRFY_FString>();
    TotalBackupSize = 0;
    UnsafeEntries = QRFY_TArray<QRFY_FString>();
    ManifestEmptyBytes = 0;
    ManifestEntryBytes = 0;
    ManifestOrderBytes = 0;
    ManifestReserve.clear();
    ManifestReserveBytes = 0;
    Packages.clear();
    ListedPackages.clear();
    ManifestPackagesBytes = 0;
    PackagesDamage = QRFY_FString();
}

void FileBackupManager::EndSession()
{
    ForgetSession();
    ReleaseLock();
}

void FileBackupManager::Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const
{
    IQCW_OstrelEngine* Host = GetHostEngine();
    if (!Configuration.EnableLogging || Host == nullptr)
    {
        return;
    }
    // The source path from the module's folder on, as the project lays it out.
    std::string_view File = SourceFile;
    const std::size_t Private = File.rfind("Private/");
    if (Private != std::string_view::npos)
    {
        File.remove_prefix(Private);
    }
    Host->Log(1, Level, Message.GetData(), std::wstring(File.begin(), File.end()), Line);
}
} // namespace Quorify
