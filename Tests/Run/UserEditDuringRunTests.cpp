// The user saves a file in the code editor while the run writes: at each write of the run in turn (each backup copy,
// each write of the manifest, each file the run writes), for a merge into Door.h and Door.cpp and for a new class.
// Either the run succeeds and the file holds the user's edit and the run's text, or the run stops, every file is as the
// user left it, and the message names the file. An edit that keeps the file's size and last write time is told apart
// all the same.
#include "Run/ProjectFiles.h"
#include "Run/RunFixture.h"
#include "Run/RunWriteFaults.h"

#include "Backup/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace Quorify;
using RunTesting::EFault;
using RunTesting::FProjectFiles;
using RunTesting::FWrite;
using RunTesting::FWriteFaults;
using StandIn::EPropertyKind;

namespace
{
namespace fs = std::filesystem;

enum class EScene
{
    // BP_Door is merged into the hand-written ADoor of Door.h and Door.cpp: its variable Width becomes a member, its
    // function Open a member function defined in Door.cpp.
    Merge,
    // BP_Door becomes the new class ADoor; its widget variable adds the module UMG to the build rules.
    NewClass
};

struct FEditCase
{
    const char* Name;
    EScene Scene;
    // The file the user saves, below the project folder.
    const char* File;
    // The edit keeps the file's size and last write time: a member renamed to a name of the same length.
    bool bKeepsSizeAndTime = false;
    // What the run's text of the file holds, which a run that succeeded leaves in it.
    const char* RunsText = "";
};

void PrintTo(const FEditCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const FEditCase EditCases[] = {
    {"TheMergedHeader", EScene::Merge, "Source/Sample/Public/Door.h", false, "float Width"},
    {"TheMergedSource", EScene::Merge, "Source/Sample/Private/Door.cpp", false, "void ADoor::Open()"},
    {"TheMergedHeaderKeepingSizeAndTime", EScene::Merge, "Source/Sample/Public/Door.h", true, "float Width"},
    {"TheNewClassesBuildRules", EScene::NewClass, "Source/Sample/Sample.build.cs", false, "\"UMG\""},
    // The user saves a header of their own where the new class's goes (or adds to the one the run wrote).
    {"TheNewClassesHeader", EScene::NewClass, "Source/Sample/Public/Door.h", false, "class SAMPLE_API ADoor"},
};

const std::string UsersLine = "\n// Saved by the user while the run wrote.\n";

class UserEditDuringRunTest : public RunFixture, public testing::WithParamInterface<FEditCase>
{
protected:
    void BuildScene(EScene Which)
    {
        if (Which == EScene::Merge)
        {
            StandIn::ClassRef Native =
                NativeClassWithHeader(L"Door", Pawn, "public:\n\tUPROPERTY()\n\tfloat Hinge = 1.f;\n",
                                      {"CoreMinimal.h", "SamplePawn.h"})
                    .Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
            Write("Source/Sample/Private/Door.cpp", "#include \"Door.h\"\n");
            StandIn::BlueprintRef Door =
                Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Door");
            Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
            Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
            ASSERT_TRUE(Collect(Door.Get()).IsValid());
        }
        else
        {
            Write("Engine/UMG/UMG.build.cs", "public class UMG : ModuleRules {}\n");
            Write("Engine/UMG/Public/Blueprint/UserWidget.h", "#pragma once\n");
            Scene.Files.ModuleFolders[L"UMG"] = ProjectPath("Engine/UMG");
            StandIn::ClassRef Widget = Build.NativeClass(L"UserWidget", Build.Object(), L"UMG")
                                           .Meta(L"IncludePath", L"Blueprint/UserWidget.h");
            StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
            Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
            Door.Variable(EPropertyKind::Object, L"Prompt").Of(Widget);
            ASSERT_TRUE(Collect(Door.Get()).IsValid());
            PlaceOutputs();
            DropBlueprintPrefixes();
        }
        CompileMakesNativeClasses();
    }

    // The user's save of the file: a line added (the file made when it is not there), or a member renamed keeping the
    // file's size and time. Answers what the file holds then.
    std::string SaveAsTheUser(const FEditCase& Case) const
    {
        const fs::path Path = Scene.Project.Root() / Case.File;
        std::string Text = fs::exists(Path) ? RunTesting::ReadBytes(Path) : std::string();
        if (Case.bKeepsSizeAndTime)
        {
            const std::size_t Member = Text.find("Hinge");
            if (Member != std::string::npos)
            {
                Text.replace(Member, 5, "Latch");
            }
        }
        else
        {
            Text += UsersLine;
        }
        Scene.Project.EditAsTheUser(Case.File, Text, Case.bKeepsSizeAndTime);
        return Text;
    }

    // In a child: the run with Faults armed, the user's save made at the write they name; "done" or "stopped", what
    // the file held once the user saved it, and the run's message, each on a line of its own (the last ones to the
    // end).
    std::string RunWithTheEdit(FWriteFaults& Faults, const FEditCase& Case)
    {
        return RunTesting::InChild([&] {
            std::optional<std::string> Saved;
            Faults.Edit = [&] { Saved = SaveAsTheUser(Case); };
            const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
            Faults.Install(*Files, Scene.Files);
            Core->SetBackupFileSystem(Files);
            const Results R = Core->Quorify(nullptr);
            std::string Saves = Saved ? *Saved : std::string("(no save)");
            // Kept on one line.
            for (std::size_t At = Saves.find('\n'); At != std::string::npos; At = Saves.find('\n', At + 2))
            {
                Saves.replace(At, 1, "\\n");
            }
            return (R.Code == 1 ? "done\n" : "stopped\n") + Saves + "\n" + WideToUtf8(R.Message);
        });
    }

    static std::string Unescaped(std::string Text)
    {
        for (std::size_t At = Text.find("\\n"); At != std::string::npos; At = Text.find("\\n", At + 1))
        {
            Text.replace(At, 2, "\n");
        }
        return Text;
    }
};

TEST_P(UserEditDuringRunTest, AFileSavedWhileTheRunWritesKeepsTheEditOrStopsTheRunNamingIt)
{
    const FEditCase& Case = GetParam();
    BuildScene(Case.Scene);
    const FProjectFiles Before = RunTesting::ProjectFilesOf(Scene.Project.Root());
    const std::wstring Path = ProjectPath(Case.File);

    std::vector<FWrite> Writes;
    const std::string Counted = RunTesting::InChild([&] {
        FWriteFaults Recorder(EFault::FailsOnce, -1, &Writes);
        const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
        Recorder.Install(*Files, Scene.Files);
        Core->SetBackupFileSystem(Files);
        const Results R = Core->Quorify(nullptr);
        return R.Code == 1 ? std::to_string(Writes.size()) : "the run failed: " + WideToUtf8(R.Message);
    });
    RunTesting::PutBack(Scene.Project.Root(), Before);
    const int32_t Count = std::atoi(Counted.c_str());
    ASSERT_GT(Count, 0) << Counted;

    int32_t Stopped = 0;
    for (int32_t Index = 0; Index < Count; ++Index)
    {
        SCOPED_TRACE("the user saves at write " + std::to_string(Index));
        FWriteFaults Faults(EFault::EditedBefore, Index);
        const std::string Told = RunWithTheEdit(Faults, Case);
        std::istringstream Lines(Told);
        std::string Outcome;
        std::string Saved;
        std::getline(Lines, Outcome);
        std::getline(Lines, Saved);
        const std::string Message((std::istreambuf_iterator<char>(Lines)), {});
        ASSERT_NE(Saved, "(no save)") << Told;
        Saved = Unescaped(Saved);
        const FProjectFiles After = RunTesting::ProjectFilesOf(Scene.Project.Root());
        const std::string Now = After.contains(Case.File) ? After.at(Case.File) : std::string("(none)");
        if (Outcome == "done")
        {
            // The user's edit and the run's text are both in the file.
            EXPECT_NE(Now.find(Case.bKeepsSizeAndTime ? "float Latch" : UsersLine), std::string::npos) << Now;
            EXPECT_NE(Now.find(Case.RunsText), std::string::npos) << Now;
        }
        else
        {
            // Nothing of the run's is left, the file is as the user saved it, and the message names it.
            ++Stopped;
            FProjectFiles Expected = Before;
            Expected[Case.File] = Saved;
            EXPECT_EQ(After, Expected) << Message;
            EXPECT_NE(Message.find(WideToUtf8(Path)), std::string::npos) << Message;
        }
        RunTesting::PutBack(Scene.Project.Root(), Before);
    }
    // The edits the run would have written over stop it.
    EXPECT_GT(Stopped, 0);
}

INSTANTIATE_TEST_SUITE_P(Edits, UserEditDuringRunTest, testing::ValuesIn(EditCases),
                         [](const testing::TestParamInfo<FEditCase>& Info) { return std::string(Info.param.Name); });
} // namespace
