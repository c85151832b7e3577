#pragma once

#include "QRFY_FString.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quorify
{
// What "session.lock" says: the session that holds a backup root and the process that opened it.
struct FBackupSessionLock
{
    int32_t ProcessId = 0;
    // When the process started, in clock ticks since the machine booted (field 22 of /proc/<pid>/stat): with
    // the boot id it tells the process apart from a later one given the same id. Absent in older locks.
    std::optional<uint64_t> ProcessStartTime;
    // /proc/sys/kernel/random/boot_id of the machine at the time; empty in older locks.
    std::string BootId;
    // The machine's host name; empty in older locks.
    std::string HostName;
    QRFY_FString SessionDirectory;
    QRFY_FString SessionId;
};

// The text of "session.lock" and the question whether its process still runs.
class BackupSessionLock
{
public:
    // A lock is a few short lines and one path: anything larger is not one.
    static constexpr uint64_t MaxFileBytes = 65536;

    // The lock of a session this process opens.
    static FBackupSessionLock ForThisProcess(const QRFY_FString& SessionDirectory, const QRFY_FString& SessionId);
    static std::string Write(const FBackupSessionLock& Lock);
    // A lock written by Write, or by earlier versions that wrote only the "process:" and "session:" lines;
    // nothing for text that is no lock.
    static std::optional<FBackupSessionLock> Parse(const std::string& Text);

    // False only when this machine shows that the lock's process has ended: the machine has restarted
    // since (another boot id), no process has its id, the process under that id started at another time
    // (the id was given to a later process), or it has ended and only waits to be reaped. A lock from another
    // machine, or an older lock whose process id is in use, counts as alive: nothing here can tell.
    static bool IsOwnerAlive(const FBackupSessionLock& Lock);
    // True when the lock is of this very process: its id, start time, boot and host. An older lock, without a start
    // time, never is: nothing here can tell it from one of an earlier process given the same id.
    static bool IsThisProcess(const FBackupSessionLock& Lock);
};
} // namespace Quorify
