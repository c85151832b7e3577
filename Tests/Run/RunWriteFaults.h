#pragma once

// The writes of a run or an undo, counted one by one as they come (the backups' and the editor's), and what befalls
// the one numbered Index: it fails once, the disk is full from it on, the process dies before or after it, or the user
// edits a file of the project just before it.
#include "Backup/FaultInjectingFileSystem.h"

#include "StandInHost/FileSystemScript.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace RunTesting
{
enum class EFault
{
    FailsOnce,
    DiskFullFromIt,
    KilledBefore,
    KilledAfter,
    // The user saves an edit just before the write, whatever the write is.
    EditedBefore
};

inline const char* NameOf(EFault Fault)
{
    switch (Fault)
    {
    case EFault::FailsOnce:
        return "fails once";
    case EFault::DiskFullFromIt:
        return "disk full from it on";
    case EFault::KilledBefore:
        return "killed before it";
    case EFault::KilledAfter:
        return "killed after it";
    case EFault::EditedBefore:
        return "edited before it";
    }
    return "";
}

// One write as it comes: a backup operation, or the editor's write of a file ("Save", to the temporary file beside the
// project file that then takes its place).
struct FWrite
{
    std::string Operation;
    std::wstring Path;
};

// Counts the writes of the backups and of the editor, and does to write Index what Fault says.
class FWriteFaults
{
public:
    FWriteFaults(EFault InFault, int32_t InIndex, std::vector<FWrite>* InRecord = nullptr)
        : Fault(InFault), Index(InIndex), Record(InRecord)
    {
    }

    // What the user does for EditedBefore.
    std::function<void()> Edit;

    // Writes count from here on; until then none does, and none fails.
    void Arm() { bArmed = true; }
    void Disarm() { bArmed = false; }

    // Through Files for the backups, and the scene's file script for the editor.
    void Install(BackupTesting::FaultInjectingFileSystem& Files, StandIn::FileSystemScript& Host)
    {
        Files.FailWhen = [this](const std::string& Operation, const std::wstring& Path) {
            return BackupTesting::FaultInjectingFileSystem::IsWrite(Operation) && Before(Operation, Path);
        };
        Files.AfterWrite = [this](const std::string&, const std::wstring&) { After(); };
        // An editor write that fails reaches neither of the script's other hooks.
        Host.FailWhen = [this](const std::wstring& Path) { return Before("Save", Path); };
        Host.AfterWrite = [this](const std::wstring&) { After(); };
    }

private:
    bool Before(const std::string& Operation, const std::wstring& Path)
    {
        if (!bArmed)
        {
            Current = -1;
            return false;
        }
        if (Record != nullptr)
        {
            Record->push_back(FWrite{Operation, Path});
        }
        Current = Seen++;
        if (Fault == EFault::KilledBefore && Current == Index)
        {
            ::kill(::getpid(), SIGKILL);
        }
        if (Fault == EFault::EditedBefore && Current == Index && Edit)
        {
            Edit();
        }
        return (Fault == EFault::FailsOnce && Current == Index) ||
               (Fault == EFault::DiskFullFromIt && Current >= Index);
    }

    void After()
    {
        if (Fault == EFault::KilledAfter && Current == Index)
        {
            ::kill(::getpid(), SIGKILL);
        }
    }

    EFault Fault;
    int32_t Index;
    std::vector<FWrite>* Record;
    int32_t Seen = 0;
    int32_t Current = -1;
    bool bArmed = true;
};
} // namespace RunTesting
