// The special members of the file backup manager interface, defined once so that the module exports them.

#include "IFileBackupManager.h"

namespace Quorify
{
// Defined here so that the module exports the special members and the table of virtual
// operations of the interface.
IFileBackupManager::IFileBackupManager() = default;

IFileBackupManager::IFileBackupManager(const IFileBackupManager&)
{
}

IFileBackupManager::~IFileBackupManager()
{
}

IFileBackupManager& IFileBackupManager::operator=(const IFileBackupManager&)
{
    return *this;
}
} // namespace Quorify
