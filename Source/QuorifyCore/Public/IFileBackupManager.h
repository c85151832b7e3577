#pragma once

#include <string>
#include <vector>

namespace Quorify
{
// A file an undo kept aside before it replaced or deleted it, as it may hold work done after the run.
struct FileBackupKeptFile
{
    std::wstring File;
    // Where it is kept, in the session's "Replaced" folder.
    std::wstring KeptAs;
    // The run made the file: once kept, the undo removed it rather than putting back what was there before the run.
    bool Removed = false;
};

// Outcome of a backup operation seen by the host.
struct FileBackupResult
{
    bool Success = false;
    std::wstring Message;
    // After RestoreAllBackups, every file it did not put back (a later undo tries them again); empty otherwise.
    std::vector<std::wstring> Files;
    // After RestoreAllBackups, every file an undo or a rollback of the session kept aside that may hold work done after
    // the run (one that changed since the run wrote it, a package's file the editor may have saved since, one whose
    // written content is not known), with where it is kept and whether it was removed; empty otherwise. The session's
    // manifest lists each ("KeptFiles": its "File", "Holds", "KeptAs", and "Removed" for one removed) before the file
    // changes, so an undo after a new start names what an earlier one kept, until the session is committed. Files that
    // held just what the run wrote are kept too, and not listed.
    std::vector<FileBackupKeptFile> KeptFiles;
};

// The backup session of the last run, as the host sees it: undo it (restore every file),
// commit it, or ask about it. Handed out by the core, which keeps ownership.
class IFileBackupManager
{
public:
    IFileBackupManager();
    IFileBackupManager(const IFileBackupManager& Other);
    virtual ~IFileBackupManager();
    IFileBackupManager& operator=(const IFileBackupManager& Other);

    virtual FileBackupResult RestoreAllBackups() = 0;
    virtual FileBackupResult CommitSession(bool bCleanup) = 0;
    virtual bool IsSessionActive() = 0;
    virtual std::vector<std::wstring> GetModifiedFiles() = 0;
    virtual std::wstring GetSessionDirectory() = 0;
};
} // namespace Quorify
