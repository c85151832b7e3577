#pragma once

#include "QRFY_FString.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string_view>

namespace Quorify
{
// State of a registered file; the numbers are stored in the manifest (4 names no state).
enum class EBackupEntryState : int32_t
{
    None = 0,
    Registered = 1,
    Modified = 2,
    Restored = 3,
    Failed = 5,
};

// What the backup manager knows about one registered file.
struct BackupEntry
{
    // The normalised path of the registered file; also its key in the manager.
    QRFY_FString OriginalPath;
    // The copy in the session folder; empty for a file that did not exist.
    QRFY_FString BackupPath;
    // Where the file really is, every symbolic link on its way followed, when a link leads there (its own name is a
    // link, or a folder on its way): it is put back there, and only while its path still leads there. Empty when the
    // path is the file's own.
    QRFY_FString LinkTarget;
    // Content hash at registration; empty without verification or for a new file.
    QRFY_FString ContentHash;
    // Content hash of what the run last wrote to the file; empty when no write of the run is known. It tells work done
    // after the run from the run's own output when the file is put back.
    QRFY_FString WrittenHash;
    uint64_t OriginalSize = 0;
    // Last-write time at registration, whole seconds since 1970-01-01 UTC.
    uint64_t OriginalTimestamp = 0;
    bool FileExistedBeforeBackup = false;
    bool WasReadOnly = false;
    EBackupEntryState State = EBackupEntryState::None;
};

// A package of the editor whose file the session backs up before the host saves it (a run hands the packages it
// changed over to be saved): the undo names what became of each, as the editor still holds it as the run left it.
// The copy paths of a session's entries, each seen where its entry keeps it: an entry stays in its place and keeps its
// copy path while it is listed here.
using FBackupCopyPaths = std::set<std::wstring_view, std::less<>>;

struct FBackedUpPackage
{
    // The package's name ("/Game/Castle").
    QRFY_FString Name;
    // Its file, normalised; empty when the host knows none. Backed up when the session has an entry for it.
    QRFY_FString File;

    bool operator==(const FBackedUpPackage&) const = default;

    // A package's file, as the editor writes one: its name ends in ".uasset" or ".umap", in any case.
    static bool IsPackageFile(const QRFY_FString& Path);
};
} // namespace Quorify
