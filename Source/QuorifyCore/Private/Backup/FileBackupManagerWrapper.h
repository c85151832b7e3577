#pragma once

#include "IFileBackupManager.h"

#include <memory>

namespace Quorify
{
class FileBackupManager;

// The host's view of a backup manager. It holds only a weak reference: once the manager is
// gone every operation answers a fixed default.
class FileBackupManagerWrapper final : public IFileBackupManager
{
public:
    explicit FileBackupManagerWrapper(const std::shared_ptr<FileBackupManager>& InManager);

    FileBackupResult RestoreAllBackups() override;
    FileBackupResult CommitSession(bool bCleanup) override;
    bool IsSessionActive() override;
    std::vector<std::wstring> GetModifiedFiles() override;
    std::wstring GetSessionDirectory() override;

    // The manager while it exists, else null.
    std::shared_ptr<FileBackupManager> GetManager() const { return Manager.lock(); }

private:
    std::weak_ptr<FileBackupManager> Manager;
};
} // namespace Quorify
