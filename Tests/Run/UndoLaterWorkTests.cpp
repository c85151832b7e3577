// After a run the host kept and saved, the user goes on working: writes the new implementation into the generated
// source, edits the generated header, saves the level or the converted Blueprint again, edits a file of their own. The
// undo, in the same editor or in one started anew after it died, puts back every file the run changed as it was before
// the run, keeps each piece of later work aside in the session's folder, and names it with where it is kept, in its
// message and in the host's result; a file the run did not touch is left as the user made it.
#include "Run/DoorSceneFixture.h"
#include "Run/ProjectFiles.h"
#include "Run/RunWriteFaults.h"

#include "Backup/FileBackupManager.h"
#include "IFileBackupManager.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

using namespace Quorify;
using RunTesting::FProjectFiles;
using RunTesting::ReadBytes;

namespace
{
namespace fs = std::filesystem;

struct FLaterWork
{
    const char* Name;
    // The file the user changes after the run and the host's save, below the project folder.
    const char* File;
    // The run wrote or backed it up, so the undo puts it back.
    bool bTheRuns = true;
};

void PrintTo(const FLaterWork& Work, std::ostream* Out)
{
    *Out << Work.Name;
}

const FLaterWork LaterWork[] = {
    {"AGeneratedSource", "Source/Sample/Private/Door.cpp"},
    {"AGeneratedHeader", "Source/Sample/Public/Door.h"},
    {"APackageTheRunChanged", "Content/Castle.umap"},
    // The converted Blueprint had never been saved: its file is the host's save of what the run made of it.
    {"APackageTheRunMade", "Content/BP_Door.uasset"},
    {"TheBuildRules", "Source/Sample/Sample.build.cs"},
    {"AFileTheRunDidNotTouch", "Source/Sample/Public/Notes.h", false},
};

class UndoLaterWorkTest : public DoorSceneFixture, public testing::WithParamInterface<std::tuple<FLaterWork, bool>>
{
protected:
    UndoLaterWorkTest()
    {
        StandIn::InstanceBuilder(Scene).ActorIn(Assets.World(L"Castle"), L"CastleDoor", Door.GeneratedClass());
        StandIn::SavePackage(Scene, L"/Game/Castle");
        Write("Source/Sample/Public/Notes.h", "// Notes of the user's own.\n");
    }

    FProjectFiles ProjectFiles() const { return RunTesting::ProjectFilesOf(Scene.Project.Root()); }

    // The run, the host's save of what it hands over, and the user's work on File afterwards; "" when all went well.
    std::string RunSaveAndWorkOn(const std::string& File)
    {
        const Results R = Run();
        if (R.Code != 1)
        {
            return "the run failed: " + WideToUtf8(R.Message);
        }
        StandIn::SavePackage(Scene, L"/Game/BP_Door");
        StandIn::SavePackage(Scene, L"/Game/Castle");
        const fs::path Path = Scene.Project.Root() / File;
        if (!fs::exists(Path))
        {
            return File + " is not there after the run";
        }
        std::ofstream(Path, std::ios::binary | std::ios::app) << LaterBytes;
        return "";
    }

    StandIn::AssetBuilder Assets{Scene};
    const std::string LaterBytes = "\n// New implementation goes here: the user's own.\n";
};

TEST_P(UndoLaterWorkTest, TheUndoPutsBackTheRunsFilesAndKeepsLaterWorkNamed)
{
    const FLaterWork& Work = std::get<0>(GetParam());
    const bool bNewStart = std::get<1>(GetParam());
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    IFileBackupManager* Host = nullptr;
    if (bNewStart)
    {
        // In a child, which then dies without a word to the backups, as an editor that crashes.
        const std::string Told = RunTesting::InChild([&] { return RunSaveAndWorkOn(Work.File); });
        ASSERT_EQ(Told, "");
        Core = std::make_unique<QuorifyCore>(StandIn::Engine::Get());
        Host = Core->GetFileBackupManager();
    }
    else
    {
        ASSERT_EQ(RunSaveAndWorkOn(Work.File), "");
        Host = Core->GetFileBackupManager();
    }
    ASSERT_NE(Host, nullptr);
    const std::string Later = ReadBytes(Scene.Project.Root() / Work.File);

    const FileBackupResult Undone = Host->RestoreAllBackups();
    EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message);
    EXPECT_TRUE(Undone.Files.empty());
    // Every file the run changed as it was before the run; the user's own file as they left it.
    FProjectFiles Expected = Before;
    if (!Work.bTheRuns)
    {
        Expected[Work.File] = Later;
    }
    EXPECT_EQ(ProjectFiles(), Expected);

    // Named is only what may hold work done after the run: not the run's own output, which is kept unnamed.
    const std::wstring Path = ProjectPath(Work.File);
    for (const FileBackupKeptFile& File : Undone.KeptFiles)
    {
        EXPECT_TRUE(File.File == Path || FileBackupManager::IsPackageFile(File.File)) << WideToUtf8(File.File);
    }
    const auto Kept = std::find_if(Undone.KeptFiles.begin(), Undone.KeptFiles.end(),
                                   [&](const FileBackupKeptFile& File) { return File.File == Path; });
    if (!Work.bTheRuns)
    {
        EXPECT_EQ(Kept, Undone.KeptFiles.end());
        EXPECT_EQ(Undone.Message.find(Path), std::wstring::npos) << WideToUtf8(Undone.Message);
        return;
    }
    ASSERT_NE(Kept, Undone.KeptFiles.end()) << WideToUtf8(Undone.Message);
    EXPECT_TRUE(Kept->KeptAs.starts_with(Host->GetSessionDirectory())) << WideToUtf8(Kept->KeptAs);
    EXPECT_EQ(ReadBytes(fs::path(WideToUtf8(Kept->KeptAs))), Later);
    // Removed where the run made the file, else put back.
    EXPECT_EQ(Kept->Removed, !Before.contains(Work.File));
    EXPECT_NE(Undone.Message.find(Path + L" (kept as " + Kept->KeptAs + L")"), std::wstring::npos)
        << WideToUtf8(Undone.Message);
    // The kept work outlives the session's commit.
    EXPECT_TRUE(Host->CommitSession(true).Success);
    EXPECT_EQ(ReadBytes(fs::path(WideToUtf8(Kept->KeptAs))), Later);
}

INSTANTIATE_TEST_SUITE_P(LaterWork, UndoLaterWorkTest, testing::Combine(testing::ValuesIn(LaterWork), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<FLaterWork, bool>>& Info) {
                             return std::string(std::get<0>(Info.param).Name) +
                                    (std::get<1>(Info.param) ? "_AfterANewStart" : "_InTheSameEditor");
                         });

// The undo of a run whose generated source holds the user's later work dies at each of its writes in turn, before it
// and after it. Whatever it had done by then, the next start and a second undo give back the project as it was before
// the run, and that undo names the later work with where it is kept, and that it was removed (the run made the file),
// in its message and in the host's result: what an undo keeps aside is in the session's manifest before the file it
// stood for changes.
TEST_F(UndoLaterWorkTest, AnUndoKilledAtEachWriteLeavesTheLaterWorkForTheNextUndoToName)
{
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    const char* const Work = "Source/Sample/Private/Door.cpp";
    // In a child: the run and the user's work, then the undo with Faults armed; the number of the undo's writes.
    const auto RunWorkAndUndo = [&](RunTesting::FWriteFaults& Faults) {
        const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
        Faults.Disarm();
        Faults.Install(*Files, Scene.Files);
        Core->SetBackupFileSystem(Files);
        const Results R = Run();
        if (R.Code != 1)
        {
            return "the run failed: " + WideToUtf8(R.Message);
        }
        std::ofstream(Scene.Project.Root() / Work, std::ios::binary | std::ios::app) << LaterBytes;
        Faults.Arm();
        Core->GetFileBackupManager()->RestoreAllBackups();
        return std::string();
    };
    std::vector<RunTesting::FWrite> Writes;
    const std::string Counted = RunTesting::InChild([&] {
        RunTesting::FWriteFaults Recorder(RunTesting::EFault::FailsOnce, -1, &Writes);
        const std::string Failed = RunWorkAndUndo(Recorder);
        return Failed.empty() ? std::to_string(Writes.size()) : Failed;
    });
    const int32_t Count = std::atoi(Counted.c_str());
    ASSERT_GT(Count, 0) << Counted;
    const std::wstring Path = ProjectPath(Work);
    for (int32_t Index = 0; Index < Count; ++Index)
    {
        for (const RunTesting::EFault Fault : {RunTesting::EFault::KilledBefore, RunTesting::EFault::KilledAfter})
        {
            SCOPED_TRACE("undo write " + std::to_string(Index) + " " + RunTesting::NameOf(Fault));
            RunTesting::PutBack(Scene.Project.Root(), Before);
            Core = std::make_unique<QuorifyCore>(StandIn::Engine::Get());
            Prepare();
            const std::string Told = RunTesting::InChild([&] {
                RunTesting::FWriteFaults Faults(Fault, Index);
                return RunWorkAndUndo(Faults);
            });
            ASSERT_EQ(Told, "(killed)");

            // Started anew, the host undoes the run again.
            Core = std::make_unique<QuorifyCore>(StandIn::Engine::Get());
            IFileBackupManager* Host = Core->GetFileBackupManager();
            ASSERT_NE(Host, nullptr);
            const FileBackupResult Undone = Host->RestoreAllBackups();
            EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message);
            EXPECT_EQ(ProjectFiles(), Before);
            const auto Kept = std::find_if(Undone.KeptFiles.begin(), Undone.KeptFiles.end(),
                                           [&](const FileBackupKeptFile& File) { return File.File == Path; });
            if (Kept == Undone.KeptFiles.end())
            {
                ADD_FAILURE() << "the later work is not named: " << WideToUtf8(Undone.Message);
                continue;
            }
            EXPECT_NE(ReadBytes(fs::path(WideToUtf8(Kept->KeptAs))).find(LaterBytes), std::string::npos);
            // The run made the source: the undo removed it, as the manifest says of it after the new start too.
            EXPECT_TRUE(Kept->Removed);
            EXPECT_NE(Undone.Message.find(L"These files the run made changed after it wrote them; the undo kept each as "
                                          L"it was, then removed it: " +
                                          Path + L" (kept as " + Kept->KeptAs + L")"),
                      std::wstring::npos)
                << WideToUtf8(Undone.Message);
        }
    }
}
} // namespace
