// Loading a backup session's manifest into the manager, and writing registrations in batches.

#include "Backup/FileBackupManager.h"

#include "Backup/BackupLogLine.h"

#include <utility>

namespace Quorify
{
// Opening a batch on construction pairs with the close in the destructor, so a batch object that
// leaves scope on any path closes what it opened.
FileBackupManager::ManifestBatch::ManifestBatch(FileBackupManager& InManager) : Manager(&InManager)
{
    Manager->Manifest.OpenBatch();
}

FileBackupManager::ManifestBatch::~ManifestBatch()
{
    // End runs only when CloseBatch reports true, and its result is dropped here; a caller that
    // needs the outcome calls End itself.
    if (Manager->Manifest.CloseBatch())
    {
        End();
    }
}

BackupOperationResult FileBackupManager::ManifestBatch::End()
{
    return Manager->Manifest.EndBatch();
}

// Returns false when there is no session folder or the manifest cannot be loaded; only a read that
// fails outright is logged, while a missing or unreadable manifest returns quietly.
bool FileBackupManager::LoadManifest()
{
    if (Session.Directory().IsEmpty())
    {
        return false;
    }
    BackupSessionManifest::FLoaded Loaded;
    QRFY_FString Error;
    switch (Manifest.Read(Loaded, Error))
    {
    case BackupSessionManifest::ERead::Loaded:
        break;
    case BackupSessionManifest::ERead::Missing:
    case BackupSessionManifest::ERead::Unreadable:
        return false;
    case BackupSessionManifest::ERead::Failed:
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to load manifest: %s", *Error));
        return false;
    }
    QRFY_FString Refused;
    // The root's lock is taken for the session loaded, never over what another process left under it.
    if (!Session.IsActive() && (!Session.TakeRootLock(Session.Config().BackupRootDirectory, Session.Directory(),
                                                      Session.Id(), nullptr, Refused) ||
                                !Session.OpenFolder(Refused)))
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to load manifest: %s", *Refused));
        return false;
    }
    // The loaded entries replace the manager's only after the lock and folder are secured, so a
    // refusal leaves the manifest as it was.
    Manifest.Apply(std::move(Loaded));
    Session.SetActive();
    QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Loaded backup manifest: %d entries",
                                               static_cast<int32_t>(Manifest.Entries().size())));
    return true;
}
} // namespace Quorify
