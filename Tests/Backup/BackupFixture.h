#pragma once

#include "Backup/FileBackupManager.h"
#include "FaultInjectingFileSystem.h"
#include "Foundation/ModuleGlobals.h"
#include "IQuorifyCore.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "Support/TestFiles.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace BackupTesting
{
namespace fs = std::filesystem;

inline std::wstring Wide(const fs::path& Path)
{
    return Quorify::Utf8ToWide(Path.string());
}

inline fs::path PathOf(const std::wstring& Path)
{
    return fs::path(Quorify::WideToUtf8(Path));
}

inline std::string ReadBytes(const fs::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& Path, const std::string& Bytes)
{
    fs::create_directories(Path.parent_path());
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out << Bytes;
}

inline bool IsOwnerWritable(const fs::path& Path)
{
    return (fs::status(Path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

inline std::vector<std::wstring> Strings(const Quorify::QRFY_TArray<Quorify::QRFY_FString>& List)
{
    return List.ToStdVector();
}

// A scenario with its project folder, the engine handle for log lines, and backup managers
// whose file operations go through a fault-injecting file system.
class BackupTest : public ::testing::Test
{
protected:
    // As in the editor, the core object exists first: from then on the module allocates from the
    // host, and log lines reach the scenario through the shared engine handle.
    void SetUp() override { Core.reset(QC::CreateCoreInstance(StandIn::Engine::Get())); }
    void TearDown() override
    {
        Core.reset();
        Quorify::GSharedHostEngine.reset();
    }

    fs::path Root() const { return Scene.Project.Root(); }
    fs::path BackupRoot() const { return Root() / "Backups"; }

    // Backups under <project>/Backups/; "Current/" unless timestamped folders are asked for.
    Quorify::BackupConfig Config(bool bTimestamped = false) const
    {
        Quorify::BackupConfig Result;
        Result.BackupRootDirectory = Wide(BackupRoot()) + L"/";
        Result.UseTimestampedFolders = bTimestamped;
        return Result;
    }

    std::shared_ptr<Quorify::FileBackupManager> MakeManager()
    {
        return std::make_shared<Quorify::FileBackupManager>(&StandIn::Engine::Get(), Files);
    }

    // A manager with an active session of Config().
    std::shared_ptr<Quorify::FileBackupManager> BeginManager(const Quorify::BackupConfig& Configuration)
    {
        std::shared_ptr<Quorify::FileBackupManager> Manager = MakeManager();
        EXPECT_TRUE(Manager->BeginSession(Configuration).Success);
        return Manager;
    }

    fs::path WriteProjectFile(const std::string& RelativePath, const std::string& Bytes) const
    {
        return Scene.Project.WriteFile(RelativePath, Bytes);
    }

    // The run writes Bytes to a file it registered, noting them first as the run does: an undo then knows them for the
    // run's output.
    static void RunWrites(Quorify::FileBackupManager& Manager, const fs::path& Path, const std::string& Bytes)
    {
        Manager.NoteWrite(Wide(Path), Bytes);
        WriteBytes(Path, Bytes);
    }

    // The messages logged at a level, in order.
    std::vector<std::wstring> LogMessages(int32_t Level) const { return LoggedMessages(Scene, Level); }

    StandIn::Scenario Scene;
    std::unique_ptr<Quorify::IQuorifyCore> Core;
    std::shared_ptr<FaultInjectingFileSystem> Files = std::make_shared<FaultInjectingFileSystem>();
};
} // namespace BackupTesting
