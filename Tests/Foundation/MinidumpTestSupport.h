#pragma once

#include "Foundation/MinidumpPlatform.h"
#include "Foundation/ModuleGlobals.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unzip.h>
#include <vector>

// The reporter's platform for tests: the module counts as installed in ModuleFolder, the bytes
// of the dump are recorded, and switches force each kind of failure. Installed for its lifetime.
class TestMinidumpPlatform final : public Quorify::MinidumpPlatform
{
public:
    // Keeps whichever platform was current so the destructor can restore it, so nested instances
    // must be destroyed in reverse order of creation.
    explicit TestMinidumpPlatform(std::filesystem::path InModuleFolder)
        : ModuleFolder(std::move(InModuleFolder)), Previous(Quorify::SetMinidumpPlatform(this))
    {
    }
    ~TestMinidumpPlatform() override { Quorify::SetMinidumpPlatform(Previous); }

    std::filesystem::path ModuleFolder;
    // When set, the dump is these bytes instead of the real writer's output.
    std::optional<std::string> DumpContent;
    // When set, the local time the archive entry is stamped with.
    std::optional<std::tm> LocalTime;
    bool bFailCreateDump = false;
    bool bFailWriteDump = false; // writes part of the dump, then fails
    bool bFailCreateArchive = false;
    // When set, a write that would take the archive beyond this many bytes fails.
    std::optional<uint64_t> ArchiveByteLimit;
    bool bFailCloseArchive = false;
    bool bFailReadDump = false;

    void ResetSwitches()
    {
        DumpContent.reset();
        // LocalTime is not cleared here, so a fixed time stays in force across a reset.
        bFailCreateDump = bFailWriteDump = bFailCreateArchive = bFailCloseArchive = bFailReadDump = false;
        ArchiveByteLimit.reset();
    }

    // Everything written into the dump file.
    std::string DumpBytes;

    // The module path is only a name under ModuleFolder; no file is created there.
    std::string GetModuleFileName() override { return (ModuleFolder / "libQuorifyCore.so").string(); }

    bool GetLocalTime(std::tm& Out) override
    {
        if (LocalTime)
        {
            Out = *LocalTime;
            return true;
        }
        return MinidumpPlatform::GetLocalTime(Out);
    }

    Quorify::MinidumpFileHandle CreateFile(const std::string& Path) override
    {
        const bool bArchive = IsArchive(Path);
        // The path decides which switch applies: a .zip extension in any letter case is an
        // archive, and any other path is a dump.
        if (bArchive ? bFailCreateArchive : bFailCreateDump)
        {
            return Quorify::InvalidMinidumpFile;
        }
        const Quorify::MinidumpFileHandle File = MinidumpPlatform::CreateFile(Path);
        (bArchive ? ArchiveFiles : DumpFiles).insert(File);
        return File;
    }

    Quorify::MinidumpFileHandle OpenFileForReading(const std::string& Path) override
    {
        const Quorify::MinidumpFileHandle File = MinidumpPlatform::OpenFileForReading(Path);
        // Every file opened for reading counts as a dump reader, so bFailReadDump fails reads of
        // any of them.
        DumpReaders.insert(File);
        return File;
    }

    int64_t ReadFile(Quorify::MinidumpFileHandle File, void* Buffer, uint64_t Size) override
    {
        if (bFailReadDump && DumpReaders.count(File) != 0)
        {
            return -1;
        }
        return MinidumpPlatform::ReadFile(File, Buffer, Size);
    }

    bool WriteFile(Quorify::MinidumpFileHandle File, const void* Buffer, uint64_t Size) override
    {
        // The limit is one budget across all archive writes: with a limit of 100, a write of 60
        // passes and leaves 40, then a write of 50 fails, writes nothing and leaves the budget at
        // 40.
        if (ArchiveFiles.count(File) != 0 && ArchiveByteLimit)
        {
            if (Size > *ArchiveByteLimit)
            {
                return false;
            }
            *ArchiveByteLimit -= Size;
        }
        if (DumpFiles.count(File) != 0)
        {
            // Only dump handles are recorded, and the bytes are appended before the real write, so
            // they show up even if that write fails.
            DumpBytes.append(static_cast<const char*>(Buffer), Size);
        }
        return MinidumpPlatform::WriteFile(File, Buffer, Size);
    }

    bool CloseHandle(Quorify::MinidumpFileHandle File) override
    {
        const bool bArchive = ArchiveFiles.erase(File) != 0;
        DumpFiles.erase(File);
        DumpReaders.erase(File);
        const bool bClosed = MinidumpPlatform::CloseHandle(File);
        // The handle is forgotten and the base close always runs; the forced failure changes only
        // the result for an archive.
        return bClosed && !(bArchive && bFailCloseArchive);
    }

    bool WriteDump(Quorify::MinidumpFileHandle File, uint32_t ProcessId, uint32_t DumpType,
                   const Quorify::MinidumpExceptionInformation* Exception) override
    {
        if (bFailWriteDump)
        {
            // Going through WriteFile means the partial bytes are written and also recorded in
            // DumpBytes.
            WriteFile(File, "MDMP", 4);
            return false;
        }
        if (DumpContent)
        {
            // Replacement content takes the same WriteFile path, so it is recorded like real
            // output.
            return WriteFile(File, DumpContent->data(), DumpContent->size());
        }
        return MinidumpPlatform::WriteDump(File, ProcessId, DumpType, Exception);
    }

private:
    static bool IsArchive(const std::string& Path)
    {
        std::string Extension = std::filesystem::path(Path).extension().string();
        // Goes through unsigned char because std::tolower needs a non-negative value.
        std::transform(Extension.begin(), Extension.end(), Extension.begin(),
                       [](unsigned char Character) { return static_cast<char>(std::tolower(Character)); });
        return Extension == ".zip";
    }

    // The platform that was current before this one, restored by the destructor.
    Quorify::MinidumpPlatform* Previous;
    // Handles stay in these sets until CloseHandle erases them from all three.
    std::set<Quorify::MinidumpFileHandle> DumpFiles;
    std::set<Quorify::MinidumpFileHandle> ArchiveFiles;
    std::set<Quorify::MinidumpFileHandle> DumpReaders;
};

// A zip archive read back with minizip's reader.
struct ArchiveContents
{
    bool bOpened = false;
    uint64_t EntryCount = 0;
    uint64_t GlobalCommentSize = 0;
    std::string EntryName;
    unz_file_info64 Info{};
    std::string Content;
    bool bContentRead = false;
};

inline ArchiveContents ReadArchive(const std::filesystem::path& Path)
{
    ArchiveContents Result;
    // A null handle means the file could not be opened as a zip; bOpened then stays false and
    // every other field stays empty.
    unzFile Zip = unzOpen64(Path.string().c_str());
    if (Zip == nullptr)
    {
        return Result;
    }
    Result.bOpened = true;
    unz_global_info64 Global{};
    unzGetGlobalInfo64(Zip, &Global);
    Result.EntryCount = Global.number_entry;
    Result.GlobalCommentSize = Global.size_comment;
    char Name[1024] = {};
    // Only the first entry is read; the chain stops at the first step that fails, leaving the name
    // and content empty.
    if (unzGoToFirstFile(Zip) == UNZ_OK &&
        unzGetCurrentFileInfo64(Zip, &Result.Info, Name, sizeof(Name), nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(Zip) == UNZ_OK)
    {
        Result.EntryName = Name;
        std::vector<char> Buffer(4096);
        int Read = 0;
        // unzReadCurrentFile returns a byte count, 0 at the end of the entry, or a negative code
        // on error; either of the last two ends the loop.
        while ((Read = unzReadCurrentFile(Zip, Buffer.data(), static_cast<unsigned>(Buffer.size()))) > 0)
        {
            Result.Content.append(Buffer.data(), static_cast<std::size_t>(Read));
        }
        // unzCloseCurrentFile checks the CRC of what was read.
        Result.bContentRead = Read == 0 && unzCloseCurrentFile(Zip) == UNZ_OK;
    }
    unzClose(Zip);
    return Result;
}

// Names of the files in Folder, sorted.
inline std::vector<std::string> FileNamesIn(const std::filesystem::path& Folder)
{
    std::vector<std::string> Names;
    // A missing or unreadable folder gives an empty list instead of an exception.
    std::error_code Ignored;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Ignored))
    {
        Names.push_back(Entry.path().filename().string());
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

inline std::string ReadBytes(const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Content;
    Content << In.rdbuf();
    return Content.str();
}

inline std::filesystem::perms PermissionsOf(const std::filesystem::path& Path)
{
    // Masking with perms::all drops the set-user-id, set-group-id and sticky bits, so only read,
    // write and execute bits are compared.
    return std::filesystem::status(Path).permissions() & std::filesystem::perms::all;
}

// Bytes that deflate cannot shrink much, so the archive is written in several chunks.
inline std::string NoiseBytes(std::size_t Size)
{
    std::string Bytes(Size, '\0');
    // The bytes depend only on Size, so every run produces the same data.
    uint32_t State = 2463534242u;
    for (char& Byte : Bytes)
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        Byte = static_cast<char>(State);
    }
    return Bytes;
}

inline std::wstring Wide(const std::filesystem::path& Path)
{
    return Quorify::Utf8ToWide(Path.string());
}

// 2024-03-09 17:45:38.
inline std::tm FixedLocalTime()
{
    // tm_year counts from 1900 and tm_mon from zero; unset fields, including tm_isdst, stay zero.
    std::tm Time{};
    Time.tm_year = 124;
    Time.tm_mon = 2;
    Time.tm_mday = 9;
    Time.tm_hour = 17;
    Time.tm_min = 45;
    Time.tm_sec = 38;
    return Time;
}

// A scenario that records dialogs and progress, with the engine handle set and the reporter's
// files in the scenario's folder "Reports", where the module counts as installed too.
class MinidumpReportTest : public ::testing::Test
{
protected:
    MinidumpReportTest()
    {
        // The engine global is reset in the destructor so it does not outlive the scenario.
        Quorify::GSharedHostEngine = StandIn::Engine::Get().GetSharedEngine();
        std::filesystem::create_directories(Folder);
        // A fixed time makes the stamp on the archive entry predictable.
        Platform.LocalTime = FixedLocalTime();
    }
    ~MinidumpReportTest() override { Quorify::GSharedHostEngine.reset(); }

    void ForgetRecords()
    {
        Scene.Dialogs.clear();
        Scene.ProgressTasks.clear();
        // Clears what earlier steps recorded so a test can check a later step alone; switches and
        // files on disk stay.
        Platform.DumpBytes.clear();
    }

    StandIn::Scenario Scene;
    // Members initialise in declaration order: Scene exists before Folder reads its project root,
    // and Folder is set before Platform is built from it.
    const std::filesystem::path Folder = Scene.Project.Root() / "Reports";
    TestMinidumpPlatform Platform{Folder};
    // Wide forms of the base path and of the archive and dump paths beside it in the reports
    // folder.
    const std::wstring Base = Wide(Folder / "report");
    const std::wstring ArchivePath = Wide(Folder / "report.zip");
    const std::wstring DumpPath = Wide(Folder / "report.dmp");
};
