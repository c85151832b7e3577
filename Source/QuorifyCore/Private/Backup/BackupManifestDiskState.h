#pragma once

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

namespace Quorify
{
// Whether a session's manifest on disk is the session's state: that one is there, which registrations it does not list
// yet, and whether a write of it has failed since it was last written.
class BackupManifestDiskState
{
public:
    // A manifest of the session is on disk.
    bool IsOnDisk() const { return bOnDisk; }
    // A write of the manifest failed since it was last written: what is on disk may not be the session's state.
    bool IsBehind() const { return bBehind; }
    // Registrations the manifest on disk does not list yet, in order.
    const QRFY_TArray<QRFY_FString>& Unsaved() const { return UnsavedRegistrations; }

    // A registration that the next write of the manifest puts on disk.
    void AddUnsaved(const QRFY_FString& Path);
    // The manifest on disk is the session's state: just written, or just read.
    void MarkCurrent();
    void MarkWriteFailed() { bBehind = true; }
    // The registrations not on disk are undone, so the manifest on disk is as it was before them: answers them.
    QRFY_TArray<QRFY_FString> TakeUnsaved();
    // No manifest of a session is on disk.
    void Reset() { *this = BackupManifestDiskState(); }

private:
    QRFY_TArray<QRFY_FString> UnsavedRegistrations;
    // Whether the manifest was behind before the first of them.
    bool bBehindBeforeUnsaved = false;
    bool bOnDisk = false;
    bool bBehind = false;
};
} // namespace Quorify
