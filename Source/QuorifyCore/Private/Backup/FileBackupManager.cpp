#include "Backup/FileBackupManager.h"

#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupSessionFolders.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Quorify
{
FileBackupManager::FileBackupManager(IQCW_OstrelEngine* InEngine, std::shared_ptr<IBackupFileSystem> InFileSystem)
    : Engine(InEngine), FileSystem(InFileSystem ? std::move(InFileSystem) : MakeDefaultBackupFileSystem())
{
}

FileBackupManager::~FileBackupManager()
{
    // The session folder stays as it is: nothing is restored or committed here.
    if (SessionActive)
    {
        QUORIFY_BACKUP_LOG(3, L"FileBackupManager destroyed with active session");
    }
}

BackupOperationResult FileBackupManager::BeginSession(const BackupConfig& Config)
{
    BackupOperationResult Result;
    if (SessionActive)
    {
        Result.Message = L"Backup session already active";
        return Result;
    }
    Configuration = Config;
    SessionId = BackupSessionFolders::MakeSessionId();
    if (Configuration.BackupRootDirectory.IsEmpty())
    {
        const std::wstring StorageDirectory = Engine != nullptr ? Engine->GetProjectStorageDir() : std::wstring();
        Configuration.BackupRootDirectory = QRFY_FString::Printf(L"%sQuorifyBackups/", StorageDirectory.c_str());
    }
    if (Configuration.UseTimestampedFolders)
    {
        SessionDirectory = QRFY_FString::Printf(L"%s%s_%s/", *Configuration.BackupRootDirectory,
                                                *BackupSessionFolders::LocalTimestamp(), *SessionId);
    }
    else
    {
        SessionDirectory = QRFY_FString::Printf(L"%sCurrent/", *Configuration.BackupRootDirectory);
    }
    if (!FileSystem->CreateDirectories(SessionDirectory))
    {
        Result.Message = QRFY_FString::Printf(L"Failed to create backup session directory: %s", *SessionDirectory);
        return Result;
    }
    SessionActive = true;
    TotalBackupSize = 0;
    BackupEntries.clear();
    ModificationOrder = QRFY_TArray<QRFY_FString>();
    QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Backup session started: %s", *SessionDirectory));
    Result.Success = true;
    return Result;
}

BackupOperationResult FileBackupManager::CommitSession(bool bCleanup)
{
    BackupOperationResult Result;
    Result.Success = true;
    if (!SessionActive)
    {
        Result.Success = false;
        Result.Message = L"No active backup session";
        return Result;
    }
    QUORIFY_BACKUP_LOG(5, L"Committing backup session");
    if (bCleanup && HasFailedEntries())
    {
        // A failed restore must stay retryable: its copies are the only good versions left.
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup copies kept in %s: some files could not be restored",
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
    EndSession();
    QUORIFY_BACKUP_LOG(5, L"Backup session committed and cleaned up");
    return Result;
}

void FileBackupManager::ResetSession()
{
    EndSession();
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
        if (!IsActiveSessionFolder(Folders[Index].Path))
        {
            FileSystem->RemoveDirectoryTree(Folders[Index].Path);
        }
    }
    return Result;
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

void FileBackupManager::EndSession()
{
    SessionActive = false;
    BackupEntries.clear();
    ModificationOrder = QRFY_TArray<QRFY_FString>();
    TotalBackupSize = 0;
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
