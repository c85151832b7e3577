// Whether a backup session's manifest on disk is the session's state.

#include "Backup/BackupManifestDiskState.h"

#include <utility>

namespace Quorify
{
void BackupManifestDiskState::AddUnsaved(const QRFY_FString& Path)
{
    if (UnsavedRegistrations.IsEmpty())
    {
        bBehindBeforeUnsaved = bBehind;
    }
    UnsavedRegistrations.Add(Path);
}

void BackupManifestDiskState::MarkCurrent()
{
    UnsavedRegistrations.Empty();
    bOnDisk = true;
    bBehind = false;
}

QRFY_TArray<QRFY_FString> BackupManifestDiskState::TakeUnsaved()
{
    QRFY_TArray<QRFY_FString> Taken = std::move(UnsavedRegistrations);
    UnsavedRegistrations = QRFY_TArray<QRFY_FString>();
    bBehind = bBehindBeforeUnsaved;
    return Taken;
}
} // namespace Quorify
