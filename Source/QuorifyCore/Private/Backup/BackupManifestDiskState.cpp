// Whether a backup session's manifest on disk is the session's state.

#include "Backup/BackupManifestDiskState.h"

#include <algorithm>
#include <utility>

namespace Quorify
{
// bBehind is saved only at the first unsaved registration, so later failed writes don't hide what
// the disk held before them.
void BackupManifestDiskState::NoteFirstUnsaved()
{
    if (!HasUnsaved())
    {
        bBehindBeforeUnsaved = bBehind;
    }
}

void BackupManifestDiskState::AddUnsavedPackage(const QRFY_FString& Name)
{
    NoteFirstUnsaved();
    UnsavedPackages.Add(Name);
}

void BackupManifestDiskState::MarkCurrent()
{
    UnsavedPaths = 0;
    UnsavedPackages = QRFY_TArray<QRFY_FString>();
    bOnDisk = true;
    bBehind = false;
    bWritesUnsaved = false;
}

BackupManifestDiskState::FUnsaved BackupManifestDiskState::TakeUnsaved(const FBackupPathOrder& Order)
{
    FUnsaved Taken;
    // The unsaved paths are the last UnsavedPaths entries of Order. For example, with 10 paths and
    // 3 unsaved, indices 7 to 9 are taken. The max with 0 guards an Order shorter than the count.
    for (int64_t Index = std::max<int64_t>(Order.Num() - UnsavedPaths, 0); Index < Order.Num(); ++Index)
    {
        Taken.Paths.Add(Order[static_cast<int32_t>(Index)]);
    }
    Taken.Packages = std::move(UnsavedPackages);
    UnsavedPaths = 0;
    UnsavedPackages = QRFY_TArray<QRFY_FString>();
    // With these registrations undone, the disk is as behind as before the first of them.
    bBehind = bBehindBeforeUnsaved;
    return Taken;
}
} // namespace Quorify
