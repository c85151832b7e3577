#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupEntry.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Quorify
{
class IBackupFileSystem;
class IQCW_OstrelEngine;
struct FBackupFileStatus;

// Keeps a copy of every file a run is about to change or create, in a session folder with a
// manifest, so that the run can be undone file by file or as a whole, or committed.
// Failures are reported in the results; no operation throws for a file-system failure.
class FileBackupManager
{
public:
    // Engine: the host, asked for the project storage folder and path normalisation (not
    // owned). FileSystem: where every file operation goes; null means the real file system.
    explicit FileBackupManager(IQCW_OstrelEngine* InEngine, std::shared_ptr<IBackupFileSystem> InFileSystem = nullptr);
    ~FileBackupManager();
    FileBackupManager(const FileBackupManager&) = delete;
    FileBackupManager& operator=(const FileBackupManager&) = delete;

    // Sessions (FileBackupManager.cpp).
    BackupOperationResult BeginSession(const BackupConfig& Config);
    BackupOperationResult CommitSession(bool bCleanup);
    void ResetSession();
    BackupOperationResult CleanupOldBackups();
    bool IsSessionActive() const { return SessionActive; }
    QRFY_FString GetSessionDirectory() const { return SessionDirectory; }
    QRFY_FString GetSessionId() const { return SessionId; }
    const BackupConfig& GetConfiguration() const { return Configuration; }
    uint64_t GetTotalBackupSize() const { return TotalBackupSize; }

    // Registering and restoring files (FileBackupManager_Files.cpp).
    BackupOperationResult RegisterFileForBackup(const QRFY_FString& Path);
    BackupOperationResult RegisterFilesForBackup(const QRFY_TArray<QRFY_FString>& Paths);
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

    // The manifest (FileBackupManager_Manifest.cpp).
    void SaveManifest();
    bool LoadManifest();

    // While a batch is open, registrations write the manifest once, when the batch ends, instead of once each: a
    // caller registers every file of the batch, ends it, and only then changes those files, so each file is still
    // listed in the manifest on disk before it changes. Batches nest; the outermost end writes.
    class ManifestBatch
    {
    public:
        explicit ManifestBatch(FileBackupManager& InManager);
        ~ManifestBatch();
        ManifestBatch(const ManifestBatch&) = delete;
        ManifestBatch& operator=(const ManifestBatch&) = delete;
        // Writes the manifest now if a registration of the batch is not on disk yet; later registrations of the
        // batch wait for the next End or the end of the batch.
        void End();

    private:
        FileBackupManager* Manager;
    };

private:
    QRFY_FString Normalize(const QRFY_FString& Path) const;
    QRFY_FString MakeUniqueBackupPath(const QRFY_FString& NormalizedPath) const;
    // Deletes a new file that exists; answers whether the entry ends Restored (true), Failed
    // (false) or, when the file is absent, unset.
    std::optional<bool> DeleteNewFile(const QRFY_FString& Path);
    bool HasFailedEntries() const;
    // Why a manifest entry must not be acted on (empty when it may): Project and BackupRoot are the
    // resolved project folder (empty when unknown) and backup root.
    QRFY_FString UnsafeEntryReason(const BackupEntry& Entry, const std::wstring& Project,
                                   const std::wstring& BackupRoot) const;
    // The project folder as the host names it (the folder of its project file); empty when unknown.
    QRFY_FString ProjectFolder() const;
    bool IsActiveSessionFolder(const QRFY_FString& FolderPath) const;
    // The session folder is a real folder, not a link to somewhere else.
    bool IsSessionFolderIntact() const;
    // Takes the lock of the backup root, makes the session folder and marks it open. On failure
    // nothing is held and OutMessage says why.
    bool OpenSessionFolder(QRFY_FString& OutMessage);
    QRFY_FString LockPath() const;
    // Gives up the lock of the backup root when this manager holds it.
    void ReleaseLock();
    void EndSession();
    // Writes the manifest after a registration, or leaves it to the end of the open batch.
    void SaveManifestAfterRegistration();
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
    // A registration of an open batch is not in the manifest on disk yet.
    bool bManifestPending = false;
    std::shared_ptr<IBackupFileSystem> FileSystem;
    // What this manager wrote into the lock file while it holds the lock; empty otherwise.
    std::string HeldLock;
};
} // namespace Quorify
