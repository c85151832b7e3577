#include "Run/RunFixture.h"

#include "Backup/FileBackupManager.h"
#include "Host/QCW_All.h"
#include "IFileBackupManager.h"
#include "Settings/QuorifyCoreSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// An expected file kept in Tests/Run/Expected (".txt", so that no build picks it up).
std::string ExpectedFile(const std::string& Name)
{
    std::ifstream Stream(std::filesystem::path(__FILE__).parent_path() / "Expected" / Name, std::ios::binary);
    std::ostringstream Content;
    Content << Stream.rdbuf();
    return Content.str();
}

// A Blueprint door on the sample pawn with an enum variable, a widget reference from a module the build rules do
// not list, and a function; the user named it ADoor and placed every type in the module's public folder.
class RunScenarioTest : public RunFixture
{
protected:
    RunScenarioTest()
    {
        Write("Engine/UMG/UMG.build.cs", "public class UMG : ModuleRules {}\n");
        Write("Engine/UMG/Public/Blueprint/UserWidget.h", "#pragma once\n");
        Scene.Files.ModuleFolders[L"UMG"] = ProjectPath("Engine/UMG");
        StandIn::ClassRef Widget =
            Build.NativeClass(L"UserWidget", Build.Object(), L"UMG").Meta(L"IncludePath", L"Blueprint/UserWidget.h");
        State = Build.UserEnum(L"DoorState").Entry(L"NewEnumerator0", L"Closed").Entry(L"NewEnumerator1", L"Open");
        Door = Build.Blueprint(L"BP_Door", Pawn);
        Door.Variable(EPropertyKind::Float, L"Health", L"100.0");
        Door.Variable(EPropertyKind::Byte, L"State").Of(State);
        Door.Variable(EPropertyKind::Object, L"Prompt").Of(Widget);
        Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
        Scene.Editor.ProjectNotice = L"Copyright Sample Studio.";
        Scene.Editor.OnCompiled = [this] {
            Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
            Build.NativeEnum(L"EDoorState", L"Sample");
        };
        OriginalRules = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");
    }

    void Prepare()
    {
        ASSERT_TRUE(Collect(Door.Get()).IsValid());
        PlaceOutputs();
        Core->ForEachDependencyNode([](DependencyNode& Node) {
            if (Node.ConversionSettings.TypeName == L"BP_Door")
            {
                Node.ConversionSettings.TypeName = L"Door";
                Node.ConversionSettings.OutputFileName = L"Door";
            }
        });
    }

    Results Run()
    {
        return Core->Quorify([this](Results Reported) { Reports.push_back(Reported); });
    }

    bool Exists(const std::string& Relative) const { return std::filesystem::exists(Scene.Project.Root() / Relative); }

    StandIn::EnumRef State{Scene.Objects, nullptr};
    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    std::string OriginalRules;
    std::vector<Results> Reports;
};

TEST_F(RunScenarioTest, ConvertsTheTreeEndToEnd)
{
    Prepare();
    const Results R = Run();

    EXPECT_EQ(R.Code, 1u);
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Public/Door.h"), ExpectedFile("Door.h.txt"));
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Private/Door.cpp"), ExpectedFile("Door.cpp.txt"));
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Public/DoorState.h"), ExpectedFile("DoorState.h.txt"));
    EXPECT_FALSE(Exists("Source/Sample/Private/DoorState.cpp"));
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Sample.build.cs"), ExpectedFile("Sample.build.cs.txt"));

    ASSERT_EQ(Scene.ProgressTasks.size(), 6u);
    const StandIn::ProgressRecord& Task = *Scene.ProgressTasks[1];
    EXPECT_EQ(Task.Steps, 8);
    EXPECT_EQ(Task.FirstMessage, L"Quorifying Blueprint...");
    EXPECT_EQ(Task.Events,
              (std::vector<std::wstring>{L"Initialize", L"MakeDialog", L"Frame:Filling Conversion Contexts...",
                                         L"Frame:Emitting Code...", L"Frame:Saving Files...",
                                         L"Frame:Generating Project Files and Compiling...", L"Frame:Compiling...",
                                         L"Frame:Notifying Source Control...", L"Frame:Updating Blueprints...",
                                         L"Finish"}));
    EXPECT_EQ(Scene.ProgressTasks[2]->FirstMessage, L"Re-parenting BP_Door to the Quorified type...");
    EXPECT_EQ(Scene.ProgressTasks[3]->FirstMessage, L"Post-processing BP_Door...");
    EXPECT_EQ(Scene.ProgressTasks[4]->FirstMessage, L"Updating references to DoorState...");
    EXPECT_EQ(Scene.ProgressTasks[5]->FirstMessage, L"Updating references to BP_Door...");
    EXPECT_EQ(LogMessages(4), std::vector<std::wstring>{L"Successfully post processed blueprint BP_Door"});
    EXPECT_EQ(Scene.Editor.ConsoleCommands,
              (std::vector<std::wstring>{L"net.ValidateReplicatedPropertyRegistration 0",
                                         L"net.ValidateReplicatedPropertyRegistration 1"}));
    EXPECT_EQ(Scene.Editor.BuildRequests, (std::vector<std::wstring>{L"GenerateProjectFiles", L"StartLiveCodingCompile",
                                                                     L"WaitForLiveCodingCompile"}));
    ASSERT_FALSE(Scene.Files.SourceControlCalls.empty());
    EXPECT_EQ(Scene.Files.SourceControlCalls.back(),
              (std::vector<std::wstring>{ProjectPath("Source/Sample/Public/Door.h"),
                                         ProjectPath("Source/Sample/Private/Door.cpp"),
                                         ProjectPath("Source/Sample/Public/DoorState.h")}));

    // The callback sees the results before the lists of converted assets are filled.
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Code, 1u);
    EXPECT_TRUE(Reports[0].ConvertedBlueprints.empty());
    ASSERT_EQ(R.ConvertedBlueprints.size(), 1u);
    EXPECT_EQ(R.ConvertedBlueprints[0].Message, std::optional<std::wstring>(L"ADoor"));
    ASSERT_EQ(R.ConvertedTypes.size(), 1u);
    EXPECT_EQ(R.ConvertedTypes[0].Message, std::optional<std::wstring>(L"EDoorState"));
    EXPECT_EQ(R.ConvertedTypes[0].Object->GetPathName(), L"/Game/DoorState");

    IFileBackupManager* Backups = Core->GetFileBackupManager();
    ASSERT_NE(Backups, nullptr);
    EXPECT_EQ(Backups, Core->GetFileBackupManager());
    EXPECT_TRUE(Backups->IsSessionActive());
    EXPECT_FALSE(Core->IsQuorifying());
}

TEST_F(RunScenarioTest, TheLinksOfTheConvertedBlueprintExistAgainAfterTheRun)
{
    // The door's function sets its state; a custom event bound at begin play by an add-delegate node feeds its
    // health into a split struct pin.
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened")
                                        .Of(DoorClass.Function(L"OnOpened__DelegateSignature"));
    DoorClass.Function(L"HandleOpened");
    StandIn::StructRef Hinge = Build.NativeStruct(L"DoorHinge", L"Sample");
    Hinge.Property(EPropertyKind::Float, L"Angle");
    Hinge.Property(EPropertyKind::Float, L"Width");
    StandIn::GraphRef Open(Scene.Objects, Door.Record()->FunctionGraphs[0].lock());
    StandIn::NodeRef SetState = Open.VariableSet(L"State");
    Open.Entry().Pin(L"then").LinkTo(SetState.Pin(L"execute"));
    SetState.Pin(L"State").Default(L"NewEnumerator1");
    StandIn::GraphRef Events = Door.EventGraph();
    StandIn::NodeRef Handler = Events.CustomEvent(L"HandleOpened");
    StandIn::NodeRef Binding = Events.AddDelegate(OnOpened).Bind(Handler);
    Events.Event(L"ReceiveBeginPlay").Pin(L"then").LinkTo(Binding.Pin(L"execute"));
    StandIn::NodeRef Health = Events.VariableGet(L"Health");
    StandIn::NodeRef Swing = Events.Node(L"Swing");
    Handler.Pin(L"then").LinkTo(Swing.In(L"execute", StandIn::PinTypes::Exec()));
    Swing.In(L"Hinge", StandIn::PinTypes::Of(L"struct", Hinge)).Split().Sub(L"Angle").LinkTo(Health.Pin(L"Health"));
    const std::vector<std::wstring> Before = StandIn::LinksOf(*Door.Record());
    ASSERT_EQ(Before.size(), 5u);

    Prepare();
    const Results R = Run();

    EXPECT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // The split pin lost its links before post-processing and was split and linked again at the end.
    EXPECT_EQ(Scene.Editing.LogOf(L"RecombinePin"), std::vector<std::wstring>{L"RecombinePin:Swing.Hinge"});
    EXPECT_EQ(Scene.Editing.LogOf(L"SplitPin"), std::vector<std::wstring>{L"SplitPin:Swing.Hinge"});
    EXPECT_EQ(StandIn::LinksOf(*Door.Record()), Before);
    EXPECT_EQ(SetState.Pin(L"State").Record()->DefaultValue, L"NewEnumerator1");
}

TEST_F(RunScenarioTest, AFailedCompileRestoresEveryFileWhenTheUserSaysYes)
{
    Prepare();
    Scene.Editor.bCompileSucceeds = false;
    Scene.DialogAnswers.Answers = {1};

    const Results R = Run();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"Failed to compile. See Output Log and/or Live Coding console window for details\n\nAll "
                         L"modified code files have been restored to their original state.");
    ASSERT_EQ(Scene.Dialogs.size(), 1u);
    EXPECT_EQ(Scene.Dialogs[0].Title, L"Compilation Failed");
    EXPECT_EQ(Scene.Dialogs[0].Category, 0);
    EXPECT_EQ(Scene.Dialogs[0].Buttons, 1);
    for (const char* Generated : {"Source/Sample/Public/Door.h", "Source/Sample/Private/Door.cpp",
                                  "Source/Sample/Public/DoorState.h"})
    {
        EXPECT_FALSE(Exists(Generated)) << Generated;
    }
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Sample.build.cs"), OriginalRules);
    EXPECT_TRUE(Scene.Editor.ConsoleCommands.empty());
    EXPECT_EQ(Scene.ProgressTasks[1]->Events.end()[-2], L"Frame:Updating Blueprints...");
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Message, R.Message);
    EXPECT_TRUE(R.ConvertedBlueprints.empty());
    EXPECT_EQ(Scene.Editor.AssetScans, 1);
}

TEST_F(RunScenarioTest, AFailedCompileKeepsTheFilesWhenTheUserSaysNo)
{
    Prepare();
    Scene.Editor.bGenerateProjectFilesSucceeds = false;
    Scene.DialogAnswers.Answers = {0};

    const Results R = Run();

    EXPECT_EQ(R.Message, L"Failed to generate project files. See Output Log for details");
    EXPECT_TRUE(Exists("Source/Sample/Public/Door.h"));
    EXPECT_EQ(Scene.Editor.BuildRequests, std::vector<std::wstring>{L"GenerateProjectFiles"});
    EXPECT_TRUE(Core->GetFileBackupManager()->IsSessionActive());
}

TEST_F(RunScenarioTest, AFileThatCannotBeWrittenRestoresTheSession)
{
    Prepare();
    Scene.Files.FailingWrites.insert(ProjectPath("Source/Sample/Public/DoorState.h"));

    const Results R = Run();

    const std::wstring Expected = L"Failed to save header file: " + ProjectPath("Source/Sample/Public/DoorState.h") +
                                  L" (check if it's read-only)\n\nAll modified files have been restored to their "
                                  L"original state.";
    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, Expected);
    EXPECT_FALSE(Exists("Source/Sample/Public/Door.h"));
    EXPECT_TRUE(R.Renames.empty());
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(LogMessages(2).back(), L"Quorify Exception thrown! " + Expected);
    EXPECT_EQ(Scene.ProgressTasks[1]->Events.back(), L"Finish");
    EXPECT_FALSE(Core->IsQuorifying());
}

TEST_F(RunScenarioTest, AFailedBackupStopsTheRunBeforeCompiling)
{
    Prepare();
    // A folder where the enum's header belongs cannot be backed up as a file.
    MakeFolder("Source/Sample/Public/DoorState.h");

    const Results R = Run();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message.rfind(L"Failed to backup header file: ", 0), 0u) << WideToUtf8(R.Message);
    EXPECT_TRUE(Scene.Editor.BuildRequests.empty());
    EXPECT_TRUE(Scene.Editor.ConsoleCommands.empty());
    EXPECT_EQ(Scene.ProgressTasks[1]->Events.end()[-2], L"Frame:Updating Blueprints...");
    EXPECT_EQ(Reports.size(), 1u);
}

TEST_F(RunScenarioTest, AnEmptyTreeIsRefusedWithoutTouchingAnything)
{
    const Results R = Run();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"No assets to quorify. Quorification canceled.");
    EXPECT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Core->GetFileBackupManager(), nullptr);
    EXPECT_TRUE(Scene.ProgressTasks.empty());
}

TEST_F(RunScenarioTest, ASecondRunCommitsTheFirstRunsSession)
{
    Prepare();
    Run();
    const std::wstring FirstSession = Core->GetFileBackupManager()->GetSessionDirectory();
    Run();

    EXPECT_FALSE(std::filesystem::exists(WideToUtf8(FirstSession)));
    EXPECT_NE(Core->GetFileBackupManager()->GetSessionDirectory(), FirstSession);
    EXPECT_TRUE(Core->GetFileBackupManager()->IsSessionActive());
}
} // namespace
