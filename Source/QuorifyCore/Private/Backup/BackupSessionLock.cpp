/*
 * Writes and reads the text of the backup root's lock file, and decides whether the process a lock
 * names still runs, using Linux /proc files and POSIX calls. ForThisProcess gathers this process's
 * id, its start time from /proc/self/stat, the boot id and the host name. Write renders these as a
 * title line followed by keyed lines, and Parse reads such text back. IsOwnerAlive and
 * IsThisProcess compare a parsed lock with the running system through the same /proc readers, so a
 * lock written by one process can be judged by another.
 */
#include "Backup/BackupSessionLock.h"

#include "Backup/BackupFileSystem.h"
#include "TextConversion.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <string_view>
#include <unistd.h>

namespace Quorify
{
namespace
{
constexpr std::string_view Title = "Quorify backup session lock";
// "process start: " does not begin with "process: ", so Parse never takes a start-time line for a
// process line.
constexpr std::string_view ProcessKey = "process: ";
constexpr std::string_view StartKey = "process start: ";
constexpr std::string_view BootKey = "boot: ";
constexpr std::string_view HostKey = "host: ";
constexpr std::string_view SessionKey = "session: ";
// Files of /proc read here are one short line.
constexpr uint64_t ProcLineBytes = 4096;

// The whole text must be the number: from_chars rejects leading spaces and a "+" sign, "12 "
// leaves text over, and a value too large for T fails, each giving nothing.
template <typename T>
std::optional<T> ParseNumber(std::string_view Text)
{
    T Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Error != std::errc() || End != Text.data() + Text.size())
    {
        return std::nullopt;
    }
    return Value;
}

// Only trailing newlines and spaces go; leading spaces stay.
std::string TrimmedLine(std::string Text)
{
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == ' '))
    {
        Text.pop_back();
    }
    return Text;
}

struct FProcessStat
{
    char State = '?';
    uint64_t StartTime = 0;
};

// State and start time of a process from /proc/<pid>/stat; nothing when that cannot be read.
std::optional<FProcessStat> ReadProcessStat(const std::string& Process)
{
    std::string Text;
    if (ReadRegularFile("/proc/" + Process + "/stat", ProcLineBytes, Text) != EBackupReadResult::Read)
    {
        return std::nullopt;
    }
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so fields are counted from
    // the last ")". The state is field 3, the start time field 22.
    const std::size_t NameEnd = Text.rfind(')');
    if (NameEnd == std::string::npos)
    {
        return std::nullopt;
    }
    std::string_view Rest = std::string_view(Text).substr(NameEnd + 1);
    FProcessStat Stat;
    // Each pass skips spaces and takes one space-separated token; a file with fewer than 22 fields
    // gives nothing.
    for (int Field = 3; Field <= 22; ++Field)
    {
        const std::size_t Start = Rest.find_first_not_of(' ');
        if (Start == std::string_view::npos)
        {
            return std::nullopt;
        }
        Rest.remove_prefix(Start);
        // The last token has no space after it: find gives npos and the token runs to the end.
        const std::size_t End = std::min(Rest.find(' '), Rest.size());
        const std::string_view Value = Rest.substr(0, End);
        if (Field == 3)
        {
            Stat.State = Value.empty() ? '?' : Value.front();
        }
        else if (Field == 22)
        {
            // TrimmedLine drops a newline that would end the file if field 22 were its last.
            const std::optional<uint64_t> StartTime = ParseNumber<uint64_t>(TrimmedLine(std::string(Value)));
            if (!StartTime)
            {
                return std::nullopt;
            }
            Stat.StartTime = *StartTime;
        }
        Rest.remove_prefix(End);
    }
    return Stat;
}

std::string ThisBootId()
{
    std::string Text;
    // The boot id file ends in a newline, trimmed off; an empty text means it could not be read.
    return ReadRegularFile("/proc/sys/kernel/random/boot_id", ProcLineBytes, Text) == EBackupReadResult::Read
               ? TrimmedLine(Text)
               : std::string();
}

std::string ThisHostName()
{
    char Name[256] = {};
    // One byte is held back so the name ends in a zero even when gethostname truncates it without
    // one.
    return ::gethostname(Name, sizeof(Name) - 1) == 0 ? std::string(Name) : std::string();
}
} // namespace

FBackupSessionLock BackupSessionLock::ForThisProcess(const QRFY_FString& SessionDirectory,
                                                     const QRFY_FString& SessionId)
{
    FBackupSessionLock Lock;
    // When /proc/self/stat cannot be read the start time stays absent, and Write then leaves its
    // line out.
    Lock.ProcessId = static_cast<int32_t>(::getpid());
    if (const std::optional<FProcessStat> Stat = ReadProcessStat("self"))
    {
        Lock.ProcessStartTime = Stat->StartTime;
    }
    Lock.BootId = ThisBootId();
    Lock.HostName = ThisHostName();
    Lock.SessionDirectory = SessionDirectory;
    Lock.SessionId = SessionId;
    return Lock;
}

std::string BackupSessionLock::Write(const FBackupSessionLock& Lock)
{
    // Older versions read the first and the last line only; the lines between are new.
    std::string Text = std::string(Title) + "\n" + std::string(ProcessKey) + std::to_string(Lock.ProcessId) + "\n";
    // The start time, boot and host lines are written only when known, so such a lock reads back
    // like an older one in those fields.
    if (Lock.ProcessStartTime)
    {
        Text += std::string(StartKey) + std::to_string(*Lock.ProcessStartTime) + "\n";
    }
    if (!Lock.BootId.empty())
    {
        Text += std::string(BootKey) + Lock.BootId + "\n";
    }
    if (!Lock.HostName.empty())
    {
        Text += std::string(HostKey) + Lock.HostName + "\n";
    }
    Text += std::string(SessionKey) + WideToUtf8(Lock.SessionDirectory.GetData()) + " (" +
            WideToUtf8(Lock.SessionId.GetData()) + ")\n";
    return Text;
}

std::optional<FBackupSessionLock> BackupSessionLock::Parse(const std::string& Text)
{
    FBackupSessionLock Lock;
    bool bProcess = false;
    bool bSession = false;
    std::string_view Rest = Text;
    // The title line, newline included, must come first; any other text is no lock.
    if (!Rest.starts_with(std::string(Title) + "\n"))
    {
        return std::nullopt;
    }
    while (!Rest.empty())
    {
        const std::size_t End = std::min(Rest.find('\n'), Rest.size());
        const std::string_view Line = Rest.substr(0, End);
        // The last line may lack a newline: End is then the text's size, and without the min the
        // prefix removed would run past the end.
        Rest.remove_prefix(std::min(End + 1, Rest.size()));
        if (Line.starts_with(ProcessKey))
        {
            const std::optional<int32_t> Id = ParseNumber<int32_t>(Line.substr(ProcessKey.size()));
            // Lines may come in any order and a repeated key's last line wins; a process id of
            // zero, a negative one or an unreadable one leaves the lock refused unless a later
            // process line is valid.
            bProcess = Id.has_value() && *Id > 0;
            Lock.ProcessId = Id.value_or(0);
        }
        else if (Line.starts_with(StartKey))
        {
            Lock.ProcessStartTime = ParseNumber<uint64_t>(Line.substr(StartKey.size()));
        }
        else if (Line.starts_with(BootKey))
        {
            Lock.BootId = std::string(Line.substr(BootKey.size()));
        }
        else if (Line.starts_with(HostKey))
        {
            Lock.HostName = std::string(Line.substr(HostKey.size()));
        }
        else if (Line.starts_with(SessionKey))
        {
            // "<folder> (<id>)": the folder may hold " (" itself, the id never does.
            const std::string_view Value = Line.substr(SessionKey.size());
            // The last " (" is taken: for "/b/a (1)/S (ab12)" the folder is "/b/a (1)/S" and the
            // id "ab12", the size less Open less 3 skipping " (" and the closing ")".
            const std::size_t Open = Value.rfind(" (");
            bSession = Open != std::string_view::npos && Value.ends_with(')');
            if (bSession)
            {
                Lock.SessionDirectory = QRFY_FString(Utf8ToWide(std::string(Value.substr(0, Open))));
                Lock.SessionId = QRFY_FString(Utf8ToWide(std::string(Value.substr(Open + 2, Value.size() - Open - 3))));
            }
        }
    }
    if (!bProcess || !bSession)
    {
        return std::nullopt;
    }
    return Lock;
}

bool BackupSessionLock::IsOwnerAlive(const FBackupSessionLock& Lock)
{
    // A lock of another machine is taken as alive, since nothing here can check its process.
    if (!Lock.HostName.empty() && Lock.HostName != ThisHostName())
    {
        return true;
    }
    if (!Lock.BootId.empty())
    {
        const std::string Boot = ThisBootId();
        // Another boot id proves a restart since the lock was written; when this machine's boot id
        // cannot be read the check falls through.
        if (!Boot.empty() && Boot != Lock.BootId)
        {
            return false;
        }
    }
    // Signal 0 only tests that the id exists; ESRCH means no process has it, while a refusal for
    // lack of permission still means one does.
    if (::kill(static_cast<pid_t>(Lock.ProcessId), 0) != 0 && errno == ESRCH)
    {
        return false;
    }
    const std::optional<FProcessStat> Stat = ReadProcessStat(std::to_string(Lock.ProcessId));
    if (!Stat)
    {
        // Without its stat the process cannot be judged, so it counts as alive.
        return true;
    }
    // Z is a zombie waiting to be reaped, X a process already dead.
    if (Stat->State == 'Z' || Stat->State == 'X')
    {
        return false;
    }
    // Start times compare only within one boot; an older lock without a boot id is taken to be of this one.
    return !Lock.ProcessStartTime || *Lock.ProcessStartTime == Stat->StartTime;
}

bool BackupSessionLock::IsThisProcess(const FBackupSessionLock& Lock)
{
    // The session fields are left empty, as only the identity fields are compared.
    const FBackupSessionLock Me = ForThisProcess(QRFY_FString(), QRFY_FString());
    // If this process's own start time could not be read, Me has none and no lock matches.
    return Lock.ProcessId == Me.ProcessId && Lock.ProcessStartTime.has_value() &&
           Lock.ProcessStartTime == Me.ProcessStartTime && Lock.BootId == Me.BootId && Lock.HostName == Me.HostName;
}
} // namespace Quorify
