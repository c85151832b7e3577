#pragma once

#include "QRFY_FString.h"

#include <cstddef>
#include <string>

namespace Quorify
{
class FileBackupManager;
class IQCW_OstrelEngine;

// What the run knew of a file when it made the text it writes there: nothing (the file is written over whatever its
// backup finds), that no file was there, or the text it read (kept as a hash), which the file must still hold.
struct FReadOfFile
{
    enum class EKind
    {
        Nothing,
        Absent,
        Text
    };
    EKind Kind = EKind::Nothing;
    std::size_t TextHash = 0;

    static FReadOfFile Absent() { return FReadOfFile{EKind::Absent, 0}; }
    static FReadOfFile OfText(const std::wstring& Text);
};

// The run's writes of project files: each is backed up first, checked against what the run read of it, and written
// the one way the backups write a project file (FileBackupManager::WriteRegisteredFile), so that an edit saved while
// the run writes is never written over.
class RunFileWrites
{
public:
    enum class EWrite
    {
        Written,
        // The file is not what the run last knew of it: nothing was written over it.
        Changed,
        Failed
    };
    // The registered file Path is still what the run read of it: its backup copy holds the text the run read, as the
    // host reads it, or it was absent then and is now. True when the run read nothing of it.
    static bool IsAsRead(FileBackupManager& Backups, IQCW_OstrelEngine& Engine, const QRFY_FString& Path,
                         const FReadOfFile& Read);
    // Has the host write Text to the registered file Path: to a temporary file beside it, which then takes its place
    // while the file is still what the backups last knew of it.
    static EWrite Write(FileBackupManager& Backups, IQCW_OstrelEngine& Engine, const QRFY_FString& Path,
                        const std::wstring& Text);
    // The run stops at Path, which changed while it wrote: nothing of the run is in it, so no undo puts it back.
    // Answers the run's message, which names it.
    static std::wstring StopAtChangedFile(FileBackupManager& Backups, const QRFY_FString& Path);
};
} // namespace Quorify
