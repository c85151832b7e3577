// A file the run changes that is a symbolic link: a package's file (saved by the host after the run), a generated
// header the run writes again, the module's build rules; linked to a file of the project, to one outside it, or to one
// through a linked folder. The run writes through the link, the host saves through it, and the undo gives back the link
// and its target as they were before the run; or the run is refused before it changes anything, naming the file and
// why.
#include "Run/DoorSceneFixture.h"
#include "Run/ProjectFiles.h"

#include "IFileBackupManager.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/ProjectFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>

using namespace Quorify;
using RunTesting::FProjectFiles;
using RunTesting::ReadBytes;

namespace
{
namespace fs = std::filesystem;

struct FLinkedFile
{
    const char* Name;
    // Below the project folder.
    const char* File;
};

enum class ELink
{
    // To a file of the project.
    InsideTheProject,
    // To a file outside it: the run is refused.
    OutsideTheProject,
    // To a file of the project, through a folder that is a link.
    ThroughALinkedFolder,
    // Not a link itself, in a folder that is a link to a folder of the project.
    InALinkedFolder
};

void PrintTo(const FLinkedFile& File, std::ostream* Out)
{
    *Out << File.Name;
}

void PrintTo(ELink Kind, std::ostream* Out)
{
    *Out << static_cast<int>(Kind);
}

const FLinkedFile LinkedFiles[] = {
    {"APackagesFile", "Content/Castle.umap"},
    {"AGeneratedHeader", "Source/Sample/Public/DoorState.h"},
    {"TheBuildRules", "Source/Sample/Sample.build.cs"},
};

class RunLinkTest : public DoorSceneFixture, public testing::WithParamInterface<std::tuple<FLinkedFile, ELink>>
{
protected:
    RunLinkTest()
    {
        // An earlier run's output of the enum, since edited by hand: the run writes it again.
        Write("Source/Sample/Public/DoorState.h", "#pragma once\n// Written by hand.\nUENUM(meta = (QUORIFIED))\n");
        StandIn::InstanceBuilder(Scene).ActorIn(Assets.World(L"Castle"), L"CastleDoor", Door.GeneratedClass());
        StandIn::SavePackage(Scene, L"/Game/Castle");
    }

    // Moves the file to where the link leads and puts the link in its place.
    void Link(const std::string& File, ELink Kind)
    {
        const fs::path Path = Scene.Project.Root() / File;
        const std::string Name = Path.filename().string();
        fs::path Target = Scene.Project.Root() / "Linked" / Name;
        if (Kind == ELink::OutsideTheProject)
        {
            Target = Outside.Root() / Name;
        }
        else if (Kind == ELink::InALinkedFolder)
        {
            const fs::path Folder = Path.parent_path();
            const fs::path Moved = Folder.parent_path() / "Shelf" / Folder.filename();
            fs::create_directories(Moved.parent_path());
            fs::rename(Folder, Moved);
            fs::create_symlink(Moved, Folder);
            LinkedTo = Moved;
            TargetFile = Moved / Name;
            LinkPath = Folder;
            return;
        }
        else if (Kind == ELink::ThroughALinkedFolder)
        {
            fs::create_directories(Scene.Project.Root() / "Shelf");
            fs::create_symlink(Scene.Project.Root() / "Shelf", Scene.Project.Root() / "Via");
            fs::rename(Path, Scene.Project.Root() / "Shelf" / Name);
            fs::create_symlink(Scene.Project.Root() / "Via" / Name, Path);
            Target = Scene.Project.Root() / "Shelf" / Name;
            LinkedTo = fs::read_symlink(Path);
            TargetFile = Target;
            LinkPath = Path;
            return;
        }
        fs::create_directories(Target.parent_path());
        fs::rename(Path, Target);
        fs::create_symlink(Target, Path);
        LinkedTo = Target;
        TargetFile = Target;
        LinkPath = Path;
    }

    FProjectFiles ProjectFiles() const { return RunTesting::ProjectFilesOf(Scene.Project.Root()); }

    StandIn::AssetBuilder Assets{Scene};
    StandIn::ProjectFolder Outside{"Outside"};
    // The link, where it leads, and the file the run's writes reach through it.
    fs::path LinkPath;
    fs::path LinkedTo;
    fs::path TargetFile;
};

TEST_P(RunLinkTest, TheUndoGivesBackTheLinkAndItsTargetOrTheRunIsRefused)
{
    const FLinkedFile& File = std::get<0>(GetParam());
    const ELink Kind = std::get<1>(GetParam());
    Link(File.File, Kind);
    Prepare();
    const fs::path Path = Scene.Project.Root() / File.File;
    const FProjectFiles Before = ProjectFiles();
    const std::string TargetBefore = ReadBytes(TargetFile);

    const Results R = Run();
    // The run never writes its own files through a link to a file (its readiness says so), nor backs up a package's
    // file it could not put back.
    const bool bPackage = std::string(File.File).ends_with(".umap");
    if (Kind == ELink::OutsideTheProject || (!bPackage && Kind != ELink::InALinkedFolder))
    {
        // Refused before it changed anything, naming the file and why.
        EXPECT_EQ(R.Code, 2u);
        EXPECT_NE(R.Message.find(ProjectPath(File.File)), std::wstring::npos) << WideToUtf8(R.Message);
        EXPECT_NE(R.Message.find(L"symbolic link"), std::wstring::npos) << WideToUtf8(R.Message);
        if (bPackage)
        {
            EXPECT_NE(R.Message.find(L"it leads through a symbolic link to " + Utf8ToWide(TargetFile.string()) +
                                     L", outside the project folder"),
                      std::wstring::npos)
                << WideToUtf8(R.Message);
        }
        EXPECT_TRUE(Scene.Files.Written.empty());
        EXPECT_EQ(ProjectFiles(), Before);
        EXPECT_EQ(ReadBytes(TargetFile), TargetBefore);
        EXPECT_EQ(fs::read_symlink(LinkPath), LinkedTo);
        return;
    }
    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // The host saves what the run hands over; the level is saved again, through the link.
    StandIn::SavePackage(Scene, L"/Game/Castle");
    if (bPackage)
    {
        std::ofstream(Path, std::ios::binary | std::ios::app) << "Saved after the run\n";
    }
    EXPECT_EQ(fs::read_symlink(LinkPath), LinkedTo);
    EXPECT_NE(ReadBytes(TargetFile), TargetBefore);

    const FileBackupResult Undone = Core->GetFileBackupManager()->RestoreAllBackups();
    EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message);
    EXPECT_TRUE(Undone.Files.empty());
    ASSERT_TRUE(fs::is_symlink(LinkPath));
    EXPECT_EQ(fs::read_symlink(LinkPath), LinkedTo);
    EXPECT_EQ(ReadBytes(TargetFile), TargetBefore);
    EXPECT_EQ(ProjectFiles(), Before);
}

std::string RowName(const testing::TestParamInfo<std::tuple<FLinkedFile, ELink>>& Info)
{
    const char* const Kinds[] = {"ALinkIntoTheProject", "ALinkOutOfTheProject", "ALinkThroughALinkedFolder",
                                 "InALinkedFolder"};
    return std::string(std::get<0>(Info.param).Name) + "_" + Kinds[static_cast<int>(std::get<1>(Info.param))];
}

// A module whose folder is a link out of the project: the run keeps room in its session for every file it backs up when
// the session begins, and is refused then, before it changes anything, naming each file and why.
TEST_F(RunLinkTest, AModuleLinkedOutOfTheProjectIsRefusedWhenTheSessionBegins)
{
    const fs::path Module = Scene.Project.Root() / "Source/Sample";
    fs::rename(Module, Outside.Root() / "Sample");
    fs::create_symlink(Outside.Root() / "Sample", Module);
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    const Results R = Run();
    EXPECT_EQ(R.Code, 2u);
    EXPECT_TRUE(R.Message.starts_with(L"BackupManager failed to initialize backup system: These files cannot be backed "
                                      L"up so that an undo could put them back: "))
        << WideToUtf8(R.Message);
    EXPECT_NE(R.Message.find(ProjectPath("Source/Sample/Sample.build.cs") + L" (it leads through a symbolic link to " +
                             Utf8ToWide((Outside.Root() / "Sample/Sample.build.cs").string()) +
                             L", outside the project folder, where an undo may not write)"),
              std::wstring::npos)
        << WideToUtf8(R.Message);
    EXPECT_TRUE(R.Message.ends_with(L".\n\nNothing was changed.")) << WideToUtf8(R.Message);
    EXPECT_TRUE(Scene.Files.Written.empty());
    EXPECT_EQ(ProjectFiles(), Before);
}

// A file the run would change that has a second name (a hard link), inside the project or outside it: the host saves a
// package in place, so both names would change, while an undo puts a file back under one name. The run is refused
// before it changes anything, naming the file and why; both names keep what they held.
TEST_F(RunLinkTest, AFileWithASecondNameIsRefusedBeforeAnythingChanges)
{
    Prepare();
    for (const FLinkedFile& File : LinkedFiles)
    {
        for (const bool bOutside : {false, true})
        {
            SCOPED_TRACE(std::string(File.Name) +
                         (bOutside ? ", its second name outside" : ", its second name inside"));
            const fs::path Path = Scene.Project.Root() / File.File;
            const fs::path Second =
                bOutside ? Outside.Root() / Path.filename() : Scene.Project.Root() / "Shared" / Path.filename();
            fs::create_directories(Second.parent_path());
            fs::create_hard_link(Path, Second);
            const FProjectFiles Before = ProjectFiles();
            Scene.Files.Written.clear();

            const Results R = Run();

            EXPECT_EQ(R.Code, 2u);
            // Named when the session begins (the run's sources and build rules), or when the package is backed up.
            const std::wstring Why = L"it has 2 names (hard links), and an undo would put it back under this one only, "
                                     L"leaving the others changed; give it a single name (copy it over itself) and try "
                                     L"again";
            EXPECT_TRUE(R.Message.find(ProjectPath(File.File) + L": " + Why) != std::wstring::npos ||
                        R.Message.find(ProjectPath(File.File) + L" (" + Why + L")") != std::wstring::npos)
                << WideToUtf8(R.Message);
            EXPECT_TRUE(Scene.Files.Written.empty());
            EXPECT_EQ(ProjectFiles(), Before);
            EXPECT_EQ(ReadBytes(Second), ReadBytes(Path));
            fs::remove(Second);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LinkedFiles, RunLinkTest,
                         testing::Combine(testing::ValuesIn(LinkedFiles),
                                          testing::Values(ELink::InsideTheProject, ELink::OutsideTheProject,
                                                          ELink::ThroughALinkedFolder, ELink::InALinkedFolder)),
                         RowName);
} // namespace
