// The host's view of the file backup manager: its session calls answered as host results, one at a time, or failing
// when it is gone.

#include "Backup/FileBackupManagerWrapper.h"

#include "Backup/FileBackupManager.h"

#include <mutex>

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

// The operation's outcome with one of its lists of files.
FileBackupResult ToHostResult(const BackupOperationResult& Operation, const QRFY_TArray<QRFY_FString>& Files)
{
    FileBackupResult Result;
    Result.Success = Operation.Success;
    Result.Message = Operation.Message.GetData();
    Result.Files = Files.ToStdVector();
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
    if (!Locked)
    {
        return NoManager();
    }
    const std::scoped_lock OneAtATime(Locked->HostCalls());
    // An undo lists every file it did not put back, for the host to name: the next undo tries them again. It lists
    // what it kept aside that may hold later work too.
    const BackupOperationResult Restored = Locked->RestoreAllBackups();
    FileBackupResult Result = ToHostResult(Restored, Restored.FailedFiles);
    for (const FKeptFile& Kept : Restored.KeptFiles)
    {
        if (Kept.Holds != FKeptFile::EHolds::TheRunsOutput)
        {
            Result.KeptFiles.push_back(FileBackupKeptFile{Kept.Path.GetData(), Kept.KeptAs.GetData(), Kept.bRemoved});
        }
    }
    return Result;
}

FileBackupResult FileBackupManagerWrapper::CommitSession(bool bCleanup)
{
    const std::shared_ptr<FileBackupManager> Locked = Manager.lock();
    if (!Locked)
    {
        return NoManager();
    }
    const std::scoped_lock OneAtATime(Locked->HostCalls());
    const BackupOperationResult Committed = Locked->CommitSession(bCleanup);
    return ToHostResult(Committed, Committed.BackedUpFiles);
}

bool FileBackupManagerWrapper::IsSessionActive()
{
    const std::shared_ptr<FileBackupManager> Locked = Manager.lock();
    if (!Locked)
    {
        return false;
    }
    const std::scoped_lock OneAtATime(Locked->HostCalls());
    return Locked->IsSessionActive();
}

std::vector<std::wstring> FileBackupManagerWrapper::GetModifiedFiles()
{
    const std::shared_ptr<FileBackupManager> Locked = Manager.lock();
    if (!Locked)
    {
        return std::vector<std::wstring>();
    }
    const std::scoped_lock OneAtATime(Locked->HostCalls());
    return Locked->GetModifiedFiles().ToStdVector();
}

std::wstring FileBackupManagerWrapper::GetSessionDirectory()
{
    const std::shared_ptr<FileBackupManager> Locked = Manager.lock();
    if (!Locked)
    {
        return std::wstring();
    }
    const std::scoped_lock OneAtATime(Locked->HostCalls());
    return Locked->GetSessionDirectory().GetData();
}
} // namespace Quorify
