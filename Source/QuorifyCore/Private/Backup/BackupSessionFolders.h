#pragma once

#include "QRFY_FString.h"

namespace Quorify
{
// Names of backup session folders: "<local start time>_<id>" or "Current".
class BackupSessionFolders
{
public:
    // Beside the session folders: held by the one session that is open under a root.
    static constexpr const wchar_t* LockFileName = L"session.lock";
    // Beside the lock, for a moment: a start's claim to take over the lock of a process that is gone, numbered
    // from 1 ("session.takeover.1"). Only one start can make each number.
    static QRFY_FString ClaimName(int32_t Number);
    // In a session folder from its start until it is committed: clean-up leaves such a folder alone.
    static constexpr const wchar_t* OpenMarkerName = L"session.open";
    // In a session folder from its start until its run has finished: a session left so by a process that is
    // gone is a crashed run, rolled back by the next start.
    static constexpr const wchar_t* UnfinishedMarkerName = L"session.unfinished";
    // Beside an unfinished mark that could not be removed once its run had finished: it holds that mark's text, and
    // so says that this run, and no later one in the same folder, has finished.
    static constexpr const wchar_t* FinishedMarkerName = L"session.finished";
    // In a session folder: what an undo or a rollback replaced or deleted, kept under the copy names of the files.
    static constexpr const wchar_t* ReplacedFolderName = L"Replaced";
    // In the "Replaced" folder: what held just the run's output when it was replaced, which the run writes again. It
    // goes with its session; whatever else is kept keeps the session's folder.
    static constexpr const wchar_t* RunOutputFolderName = L"RunOutput";

    // Names in a session folder that are not backup copies: the manifest, the markers, the "Replaced" folder.
    static bool IsReservedName(const QRFY_FString& Name);

    // 8 lower-case hexadecimal digits drawn from a generator seeded by the random device.
    static QRFY_FString MakeSessionId();
    // The local time now as "%Y-%m-%d_%H-%M-%S".
    static QRFY_FString LocalTimestamp();
    // True for "Current" and for names of the form 2024-05-17_09-03-41_3f0a9c1e.
    static bool IsSessionFolderName(const QRFY_FString& Name);
    // Whether two folder paths name the same folder once "." parts, ".." parts, repeated and
    // trailing slashes are resolved as text.
    static bool IsSameFolder(const QRFY_FString& Left, const QRFY_FString& Right);
};
} // namespace Quorify
