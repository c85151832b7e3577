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
