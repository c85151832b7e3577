#pragma once

#include "Backup/BackupManifest.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>

namespace Quorify
{
// Whether a session's manifest on disk is the session's state: that one is there, which registrations it does not list
// yet (files, and packages of the editor), and whether a write of it has failed since it was last written.
class BackupManifestDiskState
{
public:
    // Registrations the manifest on disk does not list yet, in order: the files' paths and the packages' names.
    struct FUnsaved
    {
        QRFY_TArray<QRFY_FString> Paths;
        QRFY_TArray<QRFY_FString> Packages;
    };

    // A manifest of the session is on disk.
    bool IsOnDisk() const { return bOnDisk; }
    // A write of the manifest failed since it was last written: what is on disk may not be the session's state.
    bool IsBehind() const { return bBehind; }
    bool HasUnsaved() const { return UnsavedPaths > 0 || !UnsavedPackages.IsEmpty(); }

    // A registration of a file, or a listing of a package, that the next write of the manifest puts on disk. The files
    // not on disk are the last ones of the session's order (a write puts every registration on disk), so only their
    // number is kept: the session holds every path of a run at once while it saves.
    void AddUnsaved() { NoteFirstUnsaved(); ++UnsavedPaths; }
    void AddUnsavedPackage(const QRFY_FString& Name);
    // What the run wrote to a registered file changed, and the next write of the manifest puts it on disk. Nothing
    // hangs on it but what an undo can tell of later work: a manifest without it still restores every file.
    void AddUnsavedWrite() { bWritesUnsaved = true; }
    bool HasUnsavedWrites() const { return bWritesUnsaved; }
    // The manifest on disk is the session's state: just written, or just read.
    void MarkCurrent();
    void MarkWriteFailed() { bBehind = true; }
    // The registrations not on disk are undone, so the manifest on disk is as it was before them: answers them, the
    // files' paths from the end of the session's Order.
    FUnsaved TakeUnsaved(const FBackupPathOrder& Order);
    // No manifest of a session is on disk.
    void Reset() { *this = BackupManifestDiskState(); }

private:
    void NoteFirstUnsaved();

    int32_t UnsavedPaths = 0;
    QRFY_TArray<QRFY_FString> UnsavedPackages;
    // Whether the manifest was behind before the first of them.
    bool bBehindBeforeUnsaved = false;
    bool bOnDisk = false;
    bool bBehind = false;
    bool bWritesUnsaved = false;
};
} // namespace Quorify
