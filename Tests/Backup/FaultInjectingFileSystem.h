/*
 * Wraps the default backup file system so tests can make chosen calls fail and watch every call.
 * Each override first goes through Fails, which records and numbers the call and decides whether
 * it fails; only when it does not fail is the call forwarded to Real. Operations that change the
 * disk then go through Written, which runs AfterWrite after the real work or the injected failure.
 * Streams from OpenForReading are wrapped in Reader, so each Read is numbered and can fail in the
 * same way. Calls, FailingCall and the hooks are public fields that a test sets between calls.
 */
#pragma once

#include "Backup/BackupFileSystem.h"
#include "TextConversion.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace BackupTesting
{
// The real file system with failures on demand. Every call is numbered and recorded; the call
// numbered FailingCall fails, and so does every call FailWhen accepts. A failing copy leaves a
// half-written destination behind: the worst a failed copy could do, which the manager must
// survive even though the real copy replaces its destination only once complete. AfterWrite is
// called once an operation that writes (IsWrite) has been done, or has failed.
class FaultInjectingFileSystem final : public Quorify::IBackupFileSystem
{
public:
    // Real is the default file system, and every call that is not failed is forwarded to it
    // unchanged.
    FaultInjectingFileSystem() : Real(Quorify::MakeDefaultBackupFileSystem()) {}

    // Each call adds one entry, in order: the operation name, a space and the path in UTF-8. An
    // entry's index is the number compared with FailingCall, so the first call is 0.
    std::vector<std::string> Calls;
    // The default of -1 never matches, since call numbers start at 0.
    int64_t FailingCall = -1;
    // Consulted on each call whose number is not FailingCall, and returning true fails that call.
    // For copies and renames it sees the target path, not the source.
    std::function<bool(const std::string& Operation, const std::wstring& Path)> FailWhen;
    // Runs after each disk-changing operation with the name and path that were recorded, whether
    // the operation succeeded or failed. Reads and listings never call it.
    std::function<void(const std::string& Operation, const std::wstring& Path)> AfterWrite;
    // Counts the calls that Fails decided to fail, whether through FailingCall or FailWhen.
    int64_t FailuresInjected = 0;

    // The operations that change the disk.
    static bool IsWrite(const std::string& Operation)
    {
        // Uses the same strings that Fails and Written receive. GetStatus, OpenForReading, Read,
        // ReadFile and the listings are absent because they only look at the disk.
        return Operation == "CreateDirectories" || Operation == "CopyFile" || Operation == "SetOwnerWritable" ||
               Operation == "RemoveFile" || Operation == "RenameReplacing" || Operation == "RemoveDirectoryTree" ||
               Operation == "WriteFile" || Operation == "CreateNewFile" || Operation == "ReplaceIfUnchanged";
    }

    bool GetStatus(const std::wstring& Path, Quorify::FBackupFileStatus& OutStatus) override
    {
        // An injected failure resets OutStatus to a default value rather than leaving whatever the
        // caller passed in.
        if (Fails("GetStatus", Path))
        {
            OutStatus = Quorify::FBackupFileStatus();
            return false;
        }
        return Real->GetStatus(Path, OutStatus);
    }

    bool CreateDirectories(const std::wstring& Path) override
    {
        // The && short-circuits, so when Fails says yes Real is never touched and the disk stays
        // unchanged, yet the hook still runs.
        return Written("CreateDirectories", Path, !Fails("CreateDirectories", Path) && Real->CreateDirectories(Path));
    }

    bool CopyFile(const std::wstring& From, const std::wstring& To) override
    {
        // Recorded under the destination path, so FailWhen can single out copies by where they go.
        if (Fails("CopyFile", To))
        {
            WriteHalf(From, To);
            return Written("CopyFile", To, false);
        }
        return Written("CopyFile", To, Real->CopyFile(From, To));
    }

    bool SetOwnerWritable(const std::wstring& Path, bool bWritable) override
    {
        return Written("SetOwnerWritable", Path,
                       !Fails("SetOwnerWritable", Path) && Real->SetOwnerWritable(Path, bWritable));
    }

    bool RemoveFile(const std::wstring& Path) override
    {
        return Written("RemoveFile", Path, !Fails("RemoveFile", Path) && Real->RemoveFile(Path));
    }

    bool RenameReplacing(const std::wstring& From, const std::wstring& To) override
    {
        // Recorded and hooked under To, the path that gets replaced.
        return Written("RenameReplacing", To, !Fails("RenameReplacing", To) && Real->RenameReplacing(From, To));
    }

    bool RemoveDirectoryTree(const std::wstring& Path) override
    {
        return Written("RemoveDirectoryTree", Path,
                       !Fails("RemoveDirectoryTree", Path) && Real->RemoveDirectoryTree(Path));
    }

    // A copy or a removal compared with what is expected counts as the copy or the removal, named by its target: a
    // hook of the operation acts before the target is compared. A failing one leaves a half-written target, as a
    // failing copy does.
    Quorify::EBackupSwapResult CopyFileIfUnchanged(const std::wstring& From, const std::wstring& Target,
                                                   const Quorify::FBackupExpected& Expected) override
    {
        // Both the failure check and the hook use the name CopyFile, so a FailWhen or AfterWrite
        // keyed on CopyFile also covers conditional copies.
        if (Fails("CopyFile", Target))
        {
            WriteHalf(From, Target);
            Written("CopyFile", Target, false);
            return Quorify::EBackupSwapResult::Failed;
        }
        const Quorify::EBackupSwapResult Done = Real->CopyFileIfUnchanged(From, Target, Expected);
        // The true only triggers the hook. The real result, which may be a mismatch or a failure,
        // is what gets returned.
        Written("CopyFile", Target, true);
        return Done;
    }

    Quorify::EBackupSwapResult ReplaceIfUnchanged(const std::wstring& Staged, const std::wstring& Target,
                                                  const Quorify::FBackupExpected& Expected,
                                                  bool bTakeTargetMode) override
    {
        // An injected failure here leaves the staged file and the target untouched, unlike a
        // failing copy.
        const Quorify::EBackupSwapResult Done =
            Fails("ReplaceIfUnchanged", Target) ? Quorify::EBackupSwapResult::Failed
                                                : Real->ReplaceIfUnchanged(Staged, Target, Expected, bTakeTargetMode);
        Written("ReplaceIfUnchanged", Target, true);
        return Done;
    }

    Quorify::EBackupSwapResult RemoveFileIfUnchanged(const std::wstring& Target,
                                                     const Quorify::FBackupExpected& Expected) override
    {
        // Recorded and hooked as RemoveFile, so hooks keyed on plain removals see this call too.
        const Quorify::EBackupSwapResult Done = Fails("RemoveFile", Target)
                                                    ? Quorify::EBackupSwapResult::Failed
                                                    : Real->RemoveFileIfUnchanged(Target, Expected);
        Written("RemoveFile", Target, true);
        return Done;
    }

    std::unique_ptr<Quorify::IBackupReadStream> OpenForReading(const std::wstring& Path) override
    {
        if (Fails("OpenForReading", Path))
        {
            return nullptr;
        }
        std::unique_ptr<Quorify::IBackupReadStream> Stream = Real->OpenForReading(Path);
        if (!Stream)
        {
            return nullptr;
        }
        // Reader holds a reference to this object, so the returned stream must not outlive it.
        return std::make_unique<Reader>(*this, Path, std::move(Stream));
    }

    bool WriteFile(const std::wstring& Path, const std::string& Bytes) override
    {
        return Written("WriteFile", Path, !Fails("WriteFile", Path) && Real->WriteFile(Path, Bytes));
    }

    Quorify::EBackupReadResult ReadFile(const std::wstring& Path, uint64_t MaxBytes, std::string& OutBytes) override
    {
        // Cleared first, so an injected failure leaves OutBytes empty instead of holding the
        // caller's old content.
        OutBytes.clear();
        return Fails("ReadFile", Path) ? Quorify::EBackupReadResult::Failed : Real->ReadFile(Path, MaxBytes, OutBytes);
    }

    Quorify::EBackupCreateResult CreateNewFile(const std::wstring& Path, const std::string& Bytes) override
    {
        const Quorify::EBackupCreateResult Created =
            Fails("CreateNewFile", Path) ? Quorify::EBackupCreateResult::Failed : Real->CreateNewFile(Path, Bytes);
        Written("CreateNewFile", Path, true);
        return Created;
    }

    bool ListSubdirectories(const std::wstring& Path, std::vector<Quorify::FBackupDirectoryEntry>& OutEntries) override
    {
        return !Fails("ListSubdirectories", Path) && Real->ListSubdirectories(Path, OutEntries);
    }

    bool ListEntries(const std::wstring& Path, std::vector<Quorify::FBackupFolderItem>& OutEntries) override
    {
        return !Fails("ListEntries", Path) && Real->ListEntries(Path, OutEntries);
    }

    bool ResolvePath(const std::wstring& Path, std::wstring& OutResolved) override
    {
        return !Fails("ResolvePath", Path) && Real->ResolvePath(Path, OutResolved);
    }

private:
    class Reader final : public Quorify::IBackupReadStream
    {
    public:
        Reader(FaultInjectingFileSystem& InOwner, std::wstring InPath, std::unique_ptr<Quorify::IBackupReadStream> InStream)
            : Owner(InOwner), Path(std::move(InPath)), Stream(std::move(InStream))
        {
        }
        int64_t Read(char* Buffer, int64_t Size) override
        {
            // Each Read is numbered and recorded like any other call, under the path the stream
            // was opened with, so a test can fail a stream partway through. The failure is
            // returned as -1.
            return Owner.Fails("Read", Path) ? -1 : Stream->Read(Buffer, Size);
        }

    private:
        FaultInjectingFileSystem& Owner;
        std::wstring Path;
        std::unique_ptr<Quorify::IBackupReadStream> Stream;
    };

    bool Fails(const std::string& Operation, const std::wstring& Path)
    {
        // The call's number is the size of Calls before this entry is added: with three calls
        // already recorded, this call is number 3.
        const int64_t Number = static_cast<int64_t>(Calls.size());
        Calls.push_back(Operation + " " + Quorify::WideToUtf8(Path));
        // When the number matches FailingCall, FailWhen is not called for this call.
        const bool bFails = Number == FailingCall || (FailWhen && FailWhen(Operation, Path));
        FailuresInjected += bFails ? 1 : 0;
        return bFails;
    }

    bool Written(const std::string& Operation, const std::wstring& Path, bool bDone)
    {
        if (AfterWrite)
        {
            AfterWrite(Operation, Path);
        }
        return bDone;
    }

    // Works on the disk directly through standard streams rather than through Real, so it is
    // neither recorded nor hooked.
    static void WriteHalf(const std::wstring& From, const std::wstring& To)
    {
        std::ifstream In(std::filesystem::path(Quorify::WideToUtf8(From)), std::ios::binary);
        if (!In)
        {
            // An unreadable source leaves the destination as it was.
            return;
        }
        const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        std::ofstream Out(std::filesystem::path(Quorify::WideToUtf8(To)), std::ios::binary | std::ios::trunc);
        // Truncates the destination and writes the first half of the source, rounded down: a
        // 5-byte source leaves 2 bytes, and a 1-byte source leaves an empty file.
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size() / 2));
    }

    std::shared_ptr<Quorify::IBackupFileSystem> Real;
};
} // namespace BackupTesting
