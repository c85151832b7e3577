// Whether a backup session's manifest on disk is the session's state.

#include "Backup/BackupManifestDiskState.h"

#include <utility>

namespace Quorify
{
void BackupManifestDiskState::NoteFirstUnsaved()
{
    if (!HasUnsaved())
    {
        bBehindBeforeUnsaved = bBehind;
    }
}

void BackupManifestDiskState::AddUnsaved(const QRFY_FString& Path)
{
    NoteFirstUnsaved();
    UnsavedRegistrations.Paths.Add(Path);
}

void BackupManifestDiskState::AddUnsavedPackage(const QRFY_FString& Name)
{
    NoteFirstUnsaved();
    UnsavedRegistrations.Packages.Add(Name);
}

void BackupManifestDiskState::MarkCurrent()
{
    UnsavedRegistrations = FUnsaved();
    bOnDisk = true;
    bBehind = false;
    bWritesUnsaved = false;
}

BackupManifestDiskState::FUnsaved BackupManifestDiskState::TakeUnsaved()
{
    FUnsaved Taken = std::move(UnsavedRegistrations);
    UnsavedRegistrations = FUnsaved();
    bBehind = bBehindBeforeUnsaved;
    return Taken;
}
} // namespace Quorify
