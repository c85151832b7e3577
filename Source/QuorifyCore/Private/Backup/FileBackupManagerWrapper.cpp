// The host's view of the file backup manager: its session calls answered as host results, or failing when it is gone.

#include "Backup/FileBackupManagerWrapper.h"

#include "Backup/FileBackupManager.h"

namespace Quorify
{
namespace
{
FileBackupResult NoManager()
{
    FileBackupResult Result;
    Result.Message = L"No backup manager available";
    return Result;
}

FileBackupResult ToHostResult(const BackupOperationResult& Operation)
{
    FileBackupResult Result;
    Result.Success = Operation.Success;
    Result.Message = Operation.Message.GetData();
    Result.Files = Operation.BackedUpFiles.ToStdVector();
    return Result;
}
} // namespace

FileBackupManagerWrapper::FileBackupManagerWrapper(const std::shared_ptr<FileBackupManager>& InManager)
    : Manager(InManager)
{
}

FileBackupResult FileBackupManagerWrapper::RestoreAllBackups()
{
    const std::shared_ptr<FileBackupManager> Locked = Manager.lock();
    return Locked ? ToHostResult(Locked->RestoreAllBackups()) : NoManager();
}

FileBackupResult FileBackupManagerWrapper::CommitSession(bool bCleanup)
{
    const std::shared_ptr<FileBackupManager> Locked = Manager.lock();
    return Locked ? ToHostResult(Locked->CommitSession(bCleanup)) : NoManager();
}

bool FileBackupManagerWrapper::IsSessionActive()
{
    const std::shared_ptr<FileBackupManager> Locked = Manager.lock();
    return Locked && Locked->IsSessionActive();
}

std::vector<std::wstring> FileBackupManagerWrapper::GetModifiedFiles()
{
    const std::shared_ptr<FileBackupManager> Locked = Manager.lock();
    return Locked ? Locked->GetModifiedFiles().ToStdVector() : std::vector<std::wstring>();
}

std::wstring FileBackupManagerWrapper::GetSessionDirectory()
{
    const std::shared_ptr<FileBackupManager> Locked = Manager.lock();
    return Locked ? Locked->GetSessionDirectory().GetData() : std::wstring();
}
} // namespace Quorify
