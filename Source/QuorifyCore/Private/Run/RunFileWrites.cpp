// The run's writes of project files: checked against what the run read, and put in place only over what it knew.
#include "Run/RunFileWrites.h"

#include "Backup/FileBackupManager.h"
#include "Host/IQCW_OstrelEngine.h"

#include <functional>
#include <optional>

namespace Quorify
{
FReadOfFile FReadOfFile::OfText(const std::wstring& Text)
{
    return FReadOfFile{EKind::Text, std::hash<std::wstring>{}(Text)};
}

bool RunFileWrites::IsAsRead(FileBackupManager& Backups, IQCW_OstrelEngine& Engine, const QRFY_FString& Path,
                             const FReadOfFile& Read)
{
    if (Read.Kind == FReadOfFile::EKind::Nothing)
    {
        return true;
    }
    const std::optional<BackupEntry> Entry = Backups.GetFileEntry(Path);
    if (!Entry)
    {
        return false;
    }
    if (Read.Kind == FReadOfFile::EKind::Absent)
    {
        return !Entry->FileExistedBeforeBackup;
    }
    // The copy is the session's own, which nothing changes: read as the host read the file, it is what the run read
    // when its content is.
    std::wstring Copied;
    return Entry->FileExistedBeforeBackup && Engine.LoadFileToString(Copied, Entry->BackupPath.GetData()) &&
           FReadOfFile::OfText(Copied).TextHash == Read.TextHash;
}

RunFileWrites::EWrite RunFileWrites::Write(FileBackupManager& Backups, IQCW_OstrelEngine& Engine,
                                           const QRFY_FString& Path, const std::wstring& Text)
{
    switch (Backups.WriteRegisteredFile(
        Path, [&](const QRFY_FString& Staged) { return Engine.SaveStringToFile(Text, Staged.GetData()); }))
    {
    case FileBackupManager::EWrite::Written:
        return EWrite::Written;
    case FileBackupManager::EWrite::Changed:
        return EWrite::Changed;
    case FileBackupManager::EWrite::Failed:
        break;
    }
    return EWrite::Failed;
}

std::wstring RunFileWrites::StopAtChangedFile(FileBackupManager& Backups, const QRFY_FString& Path)
{
    Backups.LeaveAsItIs(Path);
    return QRFY_FString::Printf(L"The run stopped before writing %s: it changed while the run wrote it; nothing of "
                                L"yours was written over: convert again",
                                *Path)
        .GetData();
}
} // namespace Quorify
