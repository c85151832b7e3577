#include "Backup/FaultInjectingFileSystem.h"
#include "Run/DoorSceneFixture.h"
#include "Run/ModuleCode.h"
#include "Support/TestFiles.h"

#include "Backup/FileBackupManager.h"
#include "Host/QCW_All.h"
#include "IFileBackupManager.h"
#include "Parsing/BuildCsParsingHelper.h"
#include "Run/DefaultRunServices.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StandInHost/Builders/AssetBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class RunScenarioTest : public DoorSceneFixture
{
protected:
    // Converts the tree once with the Blueprints kept on their Blueprint parents (no post-processor re-parents them),
    // so that a second conversion finds every type of its output files declared already. The editor knows no class
    // ADoor afterwards (a class it knows cannot be made anew, and its node would not be ready).
    void ConvertKeepingBlueprintParents()
    {
        FRunServices WithoutPostProcessor = MakeDefaultRunServices();
        WithoutPostProcessor.MakePostProcessor = nullptr;
        Core->SetRunServices(std::move(WithoutPostProcessor));
        Scene.Editor.OnCompiled = [this] {
            Build.NativeEnum(L"EDoorState", L"Sample").Entry(L"Closed", 0).Entry(L"Open", 1);
        };
        Prepare();
        ASSERT_EQ(Run().Code, 1u);
        Scene.Editor.OnCompiled = nullptr;
    }

    // DoorHinge: "Open Angle" and a "Rest State" of the door's enum, which gains a third enumerator, "Half Open".
    StandIn::StructRef HingeWithARestState()
    {
        State.Entry(L"NewEnumerator2", L"Half Open");
        StandIn::StructRef Hinge = Build.UserStruct(L"DoorHinge");
        Hinge.Property(EPropertyKind::Float, L"Open Angle");
        Hinge.Property(EPropertyKind::Byte, L"Rest State").Of(State);
        return Hinge;
    }
};

TEST_F(RunScenarioTest, ConvertsTheTreeEndToEnd)
{
    Prepare();
    const Results R = Run();

    EXPECT_EQ(R.Code, 1u);
    EXPECT_TRUE(MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Public/Door.h"), "Run/Expected/Door.h.txt"));
    EXPECT_TRUE(
        MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Private/Door.cpp"), "Run/Expected/Door.cpp.txt"));
    EXPECT_TRUE(MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Public/DoorState.h"),
                                    "Run/Expected/DoorState.h.txt"));
    EXPECT_FALSE(Exists("Source/Sample/Private/DoorState.cpp"));
    EXPECT_TRUE(MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Sample.build.cs"),
                                    "Run/Expected/Sample.build.cs.txt"));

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
    // The door is re-parented onto the compiled class and post-processed, and the references are updated.
    EXPECT_EQ(Door.Get()->GetParentClass()->GetName(), L"Door");
    EXPECT_EQ(LogMessages(4), std::vector<std::wstring>{L"Successfully post processed blueprint BP_Door"});
    EXPECT_EQ(LogMessages(3), std::vector<std::wstring>{});
    EXPECT_EQ(R.Message, L"");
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
    EXPECT_EQ(Reports[0].Message, R.Message);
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
    // Every other link is there again; the binding went with its links, as the native class binds the delegate now.
    EXPECT_EQ(StandIn::LinksOf(*Door.Record()),
              (std::vector<std::wstring>{L"EventGraph: K2Node_CustomEvent_HandleOpened.then -> Swing.execute",
                                         L"EventGraph: GetHealth.Health -> Swing.Hinge_Angle",
                                         L"Open: K2Node_FunctionEntry_Open.then -> SetState.execute"}));
    // The enum became native: the Set node keeps the same value under the native enumerator's name.
    EXPECT_EQ(SetState.Pin(L"State").Record()->DefaultValue, L"Open");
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

TEST_F(RunScenarioTest, AFailedCompileStartWithAFailedRestoreSaysSo)
{
    Prepare();
    Scene.Editor.bStartCompileSucceeds = false;
    Scene.DialogAnswers.Answers = {1};
    // While the dialog is open a folder with content takes the place of a generated header, which then cannot go.
    Scene.DialogAnswers.WhileOpen = [this] {
        std::filesystem::remove(Scene.Project.Root() / "Source/Sample/Public/DoorState.h");
        Write("Source/Sample/Public/DoorState.h/Notes.txt", "kept\n");
    };

    const Results R = Run();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"Failed to compile. See Output Log and/or Live Coding console window for details\n\n"
                         L"Additionally, backup restoration failed: Some files could not be restored: " +
                             ProjectPath("Source/Sample/Public/DoorState.h") + L". The next start tries them again.");
    EXPECT_EQ(Scene.Editor.BuildRequests,
              (std::vector<std::wstring>{L"GenerateProjectFiles", L"StartLiveCodingCompile"}));
    EXPECT_FALSE(Exists("Source/Sample/Public/Door.h"));
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Sample.build.cs"), OriginalRules);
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
    FailWritesOf({ProjectPath("Source/Sample/Public/DoorState.h")});

    const Results R = Run();

    const std::wstring Expected = L"Failed to save header file: " + ProjectPath("Source/Sample/Public/DoorState.h") +
                                  L" (check if it's read-only)" + StopNote(L"BP_Door", L"saving files") +
                                  L"\n\nAll modified files have been restored to their original state.";
    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, Expected);
    EXPECT_FALSE(Exists("Source/Sample/Public/Door.h"));
    EXPECT_TRUE(R.Renames.empty());
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(LogMessages(2).back(), L"Quorify Exception thrown! " + Expected);
    EXPECT_EQ(Scene.ProgressTasks[1]->Events.back(), L"Finish");
    EXPECT_FALSE(Core->IsQuorifying());
}

TEST_F(RunScenarioTest, AFailedBuildRulesWriteRestoresTheRunAndItsBackupsOutliveTheNextRun)
{
    // An earlier output where the enum's output goes, with notes the user added: the run makes it anew, so its backup
    // is the only copy of the notes.
    const std::string HandWritten = "#pragma once\n// Notes written by hand.\nUENUM(meta = (QUORIFIED))\n";
    Write("Source/Sample/Public/DoorState.h", HandWritten);
    Prepare();
    const std::shared_ptr<BackupTesting::FaultInjectingFileSystem> Files =
        FailWritesOf({ProjectPath("Source/Sample/Sample.build.cs")});

    const Results First = Run();

    EXPECT_EQ(First.Code, 2u);
    EXPECT_EQ(First.Message, L"Failed to write Build.cs file. Please make sure that the file is not ReadOnly\n\nAll "
                             L"modified files have been restored to their original state.");
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Public/DoorState.h"), HandWritten);
    EXPECT_FALSE(Exists("Source/Sample/Public/Door.h"));
    EXPECT_TRUE(Scene.Editor.BuildRequests.empty());
    ASSERT_NE(Core->GetFileBackupManager(), nullptr);
    const std::wstring FirstSession = Core->GetFileBackupManager()->GetSessionDirectory();

    Files->FailWhen = nullptr;
    EXPECT_EQ(Run().Code, 1u);

    // The failed run's session was ended without deleting anything: its manifest and copies are still there.
    const std::filesystem::path Kept(WideToUtf8(FirstSession));
    EXPECT_TRUE(std::filesystem::exists(Kept / "manifest.json"));
    bool bHoldsTheCopy = false;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Kept))
    {
        std::ifstream Copy(Entry.path(), std::ios::binary);
        bHoldsTheCopy |= Entry.is_regular_file() && std::string(std::istreambuf_iterator<char>(Copy), {}) == HandWritten;
    }
    EXPECT_TRUE(bHoldsTheCopy);
    const std::vector<std::wstring> Warnings = LogMessages(3);
    EXPECT_NE(std::find(Warnings.begin(), Warnings.end(),
                        L"Backups of the previous run, which did not succeed, are kept in " + FirstSession),
              Warnings.end());
}

// The module's build rules with another constructor signature, or with something else at the end of its body (a module
// listed for some builds only, a return): the run adds the module for every build, or is refused before it writes.
struct FBuildRulesCase
{
    const char* Name;
    std::string Signature;
    std::string BodyEnd = {};
    // The run's message when it is refused ("<rules>" stands for the file's path); empty when it converts.
    std::wstring Refusal = {};
    // The file's lines end in a carriage return and a line feed.
    bool bCrLf = false;
    // The modules the run adds, and what the public list holds for every build after the run (nothing before a use of
    // the list that the reader cannot follow).
    std::string Added = "\"UMG\"";
    std::vector<std::wstring> PublicAfter = {L"Core", L"CoreUObject", L"Engine", L"UMG"};
};

const std::string StandardSignature = "(ReadOnlyTargetRules Target) : base(Target)";

void PrintTo(const FBuildRulesCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const std::wstring RefusedForItsConstructor =
    L"Invalid output directory, the build rules of module Sample cannot take the modules the generated code needs: "
    L"<rules>: no constructor \"public Sample(ReadOnlyTargetRules Target)\" was found in it. Fix the build rules, or "
    L"choose a folder of another module.";

const FBuildRulesCase BuildRulesCases[] = {
    {"ParameterNamedRules", "(ReadOnlyTargetRules rules) : base(rules)"},
    {"OlderRulesType", "(TargetInfo Target) : base(Target)"},
    {"QualifiedTypeCommentsAndBlanks",
     "( OstrelBuildTool.ReadOnlyTargetRules /* in */ InTarget )\n\t\t: base(InTarget)"},
    // A module taken off a list under a version condition adds nothing, and the statement stays.
    {"ModuleRemovedUnderAVersionCondition", "(ReadOnlyTargetRules Target) : base(Target)",
     "\t\tif (Target.Version.MajorVersion >= 5)\n\t\t{\n\t\t\tPrivateDependencyModuleNames.Remove(\"SlateCore\");\n\t\t}\n"},
    // The module the generated code needs, listed for some builds only: the run adds it for every build.
    {"ModuleOnlyInTheEditorsBuild", StandardSignature,
     "\t\tif (Target.bBuildEditor)\n\t\t{\n\t\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\t}\n"},
    {"ModuleOnlyInTheEditorsBuildCrLf", StandardSignature,
     "\t\tif (Target.bBuildEditor)\n\t\t{\n\t\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\t}\n", {}, true},
    {"ModuleAddedThenRemovedUnderAVersionIf", StandardSignature,
     "\t\tPrivateDependencyModuleNames.Add(\"UMG\");\n#if OE_5_0_OR_LATER\n"
     "\t\tPrivateDependencyModuleNames.Remove(\"UMG\");\n#endif\n",
     {}, true},
    {"ModuleOnlyInOneBranchOfAVersionIf", StandardSignature,
     "#if OE_5_0_OR_LATER\n\t\tPublicDependencyModuleNames.Add(\"UMG\");\n#else\n\t\tbUseRTTI = true;\n#endif\n"},
    // A constructor that can return before its end would skip the added modules in those builds.
    {"ConstructorThatReturnsEarly", StandardSignature,
     "\t\tif (Target.Type == TargetType.Server)\n\t\t{\n\t\t\treturn;\n\t\t}\n",
     L"Cannot add the modules the generated code needs to <rules>: its constructor can return before the end of its "
     L"body (line 10), where modules are added, so that they would not hold for every build. Nothing was written"},
    // Refused by readiness, node by node.
    {"NoModuleConstructor", "(ModuleContext Context) : base(Context)", "",
     L"Quorification canceled, these assets cannot be converted as they are set up:\n/Game/DoorState: " +
         RefusedForItsConstructor + L"\n/Game/BP_Door: " + RefusedForItsConstructor},
    // A constructor without a body of its own to extend: refused by the run before it writes a file.
    // A list handed on, which the reader cannot follow: it lists nothing and may take anything off its list, so the
    // module is added (again) at the end of the constructor, every other byte kept.
    {"ListHandedToAHelperMethod", StandardSignature, "\t\tAddSharedModules(PrivateDependencyModuleNames);\n"},
    {"ListHeldByALocalAlias", StandardSignature,
     "\t\tvar Deps = PublicDependencyModuleNames;\n\t\tDeps.Add(\"UMG\");\n", {}, false, "\"UMG\"", {L"UMG"}},
    {"ListChosenByACondition", StandardSignature,
     "\t\t(Target.bBuildEditor ? PublicDependencyModuleNames : PrivateDependencyModuleNames).Add(\"UMG\");\n", {},
     true, "\"UMG\"", {L"UMG"}},
    {"ExpressionBodiedConstructor", "(ReadOnlyTargetRules Target) : base(Target) => Configure();\n\n\tvoid Configure()",
     "",
     L"Cannot add the modules the generated code needs to <rules>: the body of its constructor could not be read. "
     L"Nothing was written"},
};

class BuildRulesRunTest : public DoorSceneFixture, public testing::WithParamInterface<FBuildRulesCase>
{
};

TEST_P(BuildRulesRunTest, TheRulesTakeTheModulesForEveryBuildWhateverTheirConstructorOrTheRunIsRefused)
{
    const FBuildRulesCase& Case = GetParam();
    const std::string Signature = "(ReadOnlyTargetRules Target) : base(Target)";
    const std::wstring RulesPath = ProjectPath("Source/Sample/Sample.build.cs");
    const auto Ended = [&](std::string Text) {
        for (std::size_t At = Case.bCrLf ? Text.find('\n') : std::string::npos; At != std::string::npos;
             At = Text.find('\n', At + 2))
        {
            Text.insert(At, 1, '\r');
        }
        return Text;
    };
    std::string Rules = OriginalRules;
    ASSERT_NE(Rules.find(Signature), std::string::npos);
    Rules.replace(Rules.find(Signature), Signature.size(), Case.Signature);
    const std::string BeforeBodyEnd = Rules.substr(0, Rules.rfind("\t}\n}\n")) + Case.BodyEnd;
    Rules = Ended(BeforeBodyEnd + "\t}\n}\n");
    Write("Source/Sample/Sample.build.cs", Rules);
    Prepare();

    const Results R = Run();

    if (!Case.Refusal.empty())
    {
        std::wstring Message = Case.Refusal;
        for (std::size_t At = Message.find(L"<rules>"); At != std::wstring::npos; At = Message.find(L"<rules>"))
        {
            Message.replace(At, 7, RulesPath);
        }
        EXPECT_EQ(R.Code, 2u);
        EXPECT_EQ(R.Message, Message);
        EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Sample.build.cs"), Rules);
        EXPECT_TRUE(Scene.Files.Written.empty());
        EXPECT_TRUE(Scene.Editor.BuildRequests.empty());
        return;
    }
    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // Every old line is kept byte for byte, with its line end; the module is added right before the constructor's
    // closing brace, where it holds for every build.
    const std::string Edited =
        Ended(BeforeBodyEnd + "\t\t// Quorify: Automatically added modules\n"
                              "\t\tPublicDependencyModuleNames.AddRange(new string[] { " +
                              Case.Added + " } );\n\t}\n}\n");
    const std::string Written = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");
    EXPECT_EQ(Written, Edited);
    // Read again, the file lists the module for every build; adding it again changes nothing.
    BuildCsParsingHelper Again(QRFY_FString(RulesPath), QRFY_FString(Utf8ToWide(Written)));
    QRFY_TArray<QRFY_FString> Lists[4];
    Again.ParseModuleLists(Lists[0], Lists[1], Lists[2], Lists[3]);
    EXPECT_EQ(Lists[0].ToStdVector(), Case.PublicAfter);
    QRFY_TArray<QRFY_FString> Umg;
    Umg.Add(QRFY_FString(L"UMG"));
    EXPECT_TRUE(Again.AddModules(Umg, 0));
    EXPECT_EQ(WideToUtf8(Again.Content.GetData()), Written);
}

INSTANTIATE_TEST_SUITE_P(Rules, BuildRulesRunTest, testing::ValuesIn(BuildRulesCases),
                         [](const testing::TestParamInfo<FBuildRulesCase>& Info) {
                             return std::string(Info.param.Name);
                         });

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

TEST_F(RunScenarioTest, EveryFileIsListedInTheManifestOnDiskBeforeItIsWritten)
{
    // An existing header, so that the run changes a file that exists as well as new ones.
    // An earlier run's output: it is made anew.
    Write("Source/Sample/Public/DoorState.h", ReadTestFile("Run/Expected/DoorState.h.txt"));
    Prepare();
    std::vector<std::wstring> Written;
    std::vector<std::wstring> Unlisted;
    // A file changes when what the host wrote beside it takes its place.
    const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        if (Operation != "ReplaceIfUnchanged")
        {
            return false;
        }
        Written.push_back(Path);
        IFileBackupManager* Backups = Core->GetFileBackupManager();
        std::ifstream Manifest(std::filesystem::path(WideToUtf8(Backups->GetSessionDirectory())) / "manifest.json");
        const std::string Listed{std::istreambuf_iterator<char>(Manifest), {}};
        if (Listed.find("\"" + WideToUtf8(Path) + "\"") == std::string::npos)
        {
            Unlisted.push_back(Path);
        }
        return false;
    };
    Core->SetBackupFileSystem(Files);

    ASSERT_EQ(Run().Code, 1u);

    EXPECT_EQ(Written, (std::vector<std::wstring>{ProjectPath("Source/Sample/Public/Door.h"),
                                                  ProjectPath("Source/Sample/Private/Door.cpp"),
                                                  ProjectPath("Source/Sample/Public/DoorState.h"),
                                                  ProjectPath("Source/Sample/Sample.build.cs")}));
    EXPECT_EQ(Unlisted, std::vector<std::wstring>{}) << "files changed before the manifest on disk listed them";
}

TEST_F(RunScenarioTest, ConvertingAgainOverTheFirstRunsOutputChangesNoFile)
{
    ConvertKeepingBlueprintParents();
    std::vector<std::string> First;
    for (const char* File : {"Source/Sample/Public/Door.h", "Source/Sample/Private/Door.cpp",
                             "Source/Sample/Public/DoorState.h"})
    {
        First.push_back(Scene.Project.ReadFile(File));
    }
    Prepare();

    EXPECT_EQ(Run().Code, 1u);
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Public/Door.h"), First[0]);
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Private/Door.cpp"), First[1]);
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Public/DoorState.h"), First[2]);
}

TEST_F(RunScenarioTest, GeneratedTextReachesTheEditorsSaveAsItWasMade)
{
    // The texts wait for the save stage in a compact form: every wide character a Blueprint holds comes back, those
    // beyond ASCII, a lone surrogate and values above U+10FFFF and below zero too.
    std::wstring Greeting = L"Gr\u00fc\u00dfe \u6f22 \U0001F600 ";
    for (const uint32_t Code : {0xD800u, 0xDFFFu, 0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        Greeting.push_back(static_cast<wchar_t>(Code));
    }
    Door.Variable(EPropertyKind::Str, L"Greeting", Greeting);
    Prepare();

    ASSERT_EQ(Run().Code, 1u);
    int Holding = 0;
    for (const auto& [Path, Text] : Scene.Files.WrittenBeyondUtf8)
    {
        Holding += Text.find(Greeting) != std::wstring::npos ? 1 : 0;
    }
    EXPECT_GE(Holding, 1) << "the default value is written as the Blueprint holds it";
}

TEST_F(RunScenarioTest, ConvertingAgainDefinesWhatTheSourceNamesOnlyInALiteralOrADisabledBranch)
{
    // The second conversion finds the types of its files declared by the first. Since then the user's source names
    // ADoor::Close() in a literal and keeps an old ADoor::Knock() that "#if 0" disables, and the Blueprint gained both
    // functions: the class declares each once, and the source defines each once, in code.
    ConvertKeepingBlueprintParents();
    const std::string Edited = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp") +
                               "\nstatic const TCHAR* DoorHint = TEXT(\"Call ADoor::Close() to shut it\");\n\n#if 0\n"
                               "void ADoor::Knock()\n{\n}\n#endif\n";
    Write("Source/Sample/Private/Door.cpp", Edited);
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Close"));
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Knock"));
    Prepare();

    ASSERT_EQ(Run().Code, 1u);
    const std::string Header = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
    const std::string Source = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp");
    const auto Count = [](const std::string& Text, const std::string& Part) {
        int Found = 0;
        for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
        {
            ++Found;
        }
        return Found;
    };
    EXPECT_EQ(Count(Header, "\tvoid Close();"), 1) << Header;
    EXPECT_EQ(Count(Header, "\tvoid Knock();"), 1) << Header;
    EXPECT_TRUE(Source.starts_with(Edited)) << Source;
    EXPECT_EQ(Count(Source, "void ADoor::Close()\n{"), 1) << Source;
    EXPECT_EQ(Count(Source, "\tKnock_Deprecated();"), 1) << Source;
}

// Since the first conversion the user moved the definition of ADoor::Open out of the source: into the class's header
// after the class, or into another header of the module. The second conversion, which adds Close, defines Open nowhere
// again.
class HeaderDefinitionRunTest : public RunScenarioTest, public testing::WithParamInterface<std::string>
{
};

TEST_P(HeaderDefinitionRunTest, ConvertingAgainDefinesNothingAHeaderOfTheModuleDefinesOutOfTheClass)
{
    ConvertKeepingBlueprintParents();
    std::string Source = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp");
    const std::size_t Start = Source.find("void ADoor::Open()");
    ASSERT_NE(Start, std::string::npos);
    const std::size_t End = Source.find("}\n", Start) + 2;
    const std::string Definition = "inline " + Source.substr(Start, End - Start);
    Source.erase(Start, End - Start);
    Write("Source/Sample/Private/Door.cpp", Source);
    const std::string Path = "Source/Sample/Public/" + GetParam();
    const std::string Held = GetParam() == "Door.h" ? Scene.Project.ReadFile(Path) : "#pragma once\n#include \"Door.h\"\n";
    Write(Path, Held + "\n" + Definition);
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Close"));
    Prepare();

    ASSERT_EQ(Run().Code, 1u);
    const ModuleCode Code(Scene.Project.SourceDir() / "Sample");
    Code.ExpectOneDefinitionOfEachMember();
    const std::string Merged = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp");
    EXPECT_EQ(Merged.find("void ADoor::Open()"), std::string::npos) << Merged;
    EXPECT_NE(Merged.find("void ADoor::Close()"), std::string::npos) << Merged;
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderDefinitionRunTest, testing::Values("Door.h", "DoorInline.h"),
                         [](const testing::TestParamInfo<std::string>& Info) {
                             return Info.param == "Door.h" ? std::string("ItsOwn") : std::string("AnotherOne");
                         });

TEST_F(RunScenarioTest, ATreeWithANodeInErrorIsNotConvertedAndEachSuchNodeIsListed)
{
    Prepare();
    const auto NamesOf = [this](const std::wstring& Enum, const std::wstring& Door) {
        Core->ForEachDependencyNode([&](DependencyNode& Node) {
            Node.ConversionSettings.TypeName = Node.DependencyType == EDependencyType::UserDefinedEnum ? Enum : Door;
        });
    };
    const auto Before = SnapshotOfFolder(Scene.Project.Root());
    const std::wstring Refused = L"Quorification canceled, these assets cannot be converted as they are set up:\n";

    // The host never checked the nodes: the run does, and refuses before its backup session begins.
    NamesOf(L"", L"Door");
    const Results One = Run();
    EXPECT_EQ(One.Code, 2u);
    EXPECT_EQ(One.Message, Refused + L"/Game/DoorState: Invalid type name, empty type name. Give the node a type name.");
    EXPECT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Core->GetFileBackupManager(), nullptr);
    EXPECT_EQ(Scene.ProgressTasks.size(), 1u) << "only the collection's";

    // Each node in error is listed with its own message, in the order the tree is converted.
    NamesOf(L"", L"Actor");
    EXPECT_EQ(Run().Message, Refused + L"/Game/DoorState: Invalid type name, empty type name. Give the node a type "
                                       L"name.\n"
                                       L"/Game/BP_Door: A class named AActor already exists.");
    EXPECT_EQ(SnapshotOfFolder(Scene.Project.Root()), Before);
    EXPECT_FALSE(Exists("Saved"));
    EXPECT_TRUE(Scene.Files.Written.empty());

    // Mended in the graph, the tree converts.
    NamesOf(L"DoorState", L"Door");
    EXPECT_EQ(Run().Code, 1u);
    EXPECT_TRUE(MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Public/Door.h"), "Run/Expected/Door.h.txt"));
}

TEST_F(RunScenarioTest, ANodeInWarningIsConvertedAsTheUserConfirmedIt)
{
    // Content of a plugin: the user is asked to confirm, and converting goes on as for the game's own.
    Door.Record()->Outer->Name = L"/DoorKit/BP_Door";
    Prepare();
    std::wstring Status;
    Core->ForEachDependencyNode([&](DependencyNode& Node) {
        if (Node.DependencyType == EDependencyType::Blueprint)
        {
            EXPECT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Warning);
            Status = Node.ConversionSettings.StatusMessage;
        }
    });
    EXPECT_EQ(Status, L"Asset, BP_Door is not in the game's Content directory. Are you sure you want to Quorify "
                      L"this?\nBP_Door is in DoorKit");

    EXPECT_EQ(Run().Code, 1u);

    EXPECT_TRUE(MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Public/Door.h"), "Run/Expected/Door.h.txt"));
    EXPECT_TRUE(
        MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Private/Door.cpp"), "Run/Expected/Door.cpp.txt"));
}

TEST_F(RunScenarioTest, AnEmptyTreeIsRefusedWithoutTouchingAnything)
{
    const Results R = Run();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"No assets to quorify. Quorification canceled. Choose a Blueprint, a user-defined struct or "
                         L"a user-defined enum to quorify first.");
    EXPECT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Core->GetFileBackupManager(), nullptr);
    EXPECT_TRUE(Scene.ProgressTasks.empty());
}

TEST_F(RunScenarioTest, AnOutputNamedAfterATypesFileStillIncludesIt)
{
    Prepare();
    NameOutput(L"Door", L"DoorStateHolder");
    // Post-processing needs the class the compile made.
    Scene.Editor.OnCompiled = [this] { Build.NativeClass(L"DoorStateHolder", Pawn, L"Sample").Prefix(L"A"); };

    EXPECT_EQ(Run().Code, 1u);

    const std::string Header = Scene.Project.ReadFile("Source/Sample/Public/DoorStateHolder.h");
    EXPECT_NE(Header.find("#include \"Sample/Public/DoorState.h\"\n"), std::string::npos) << Header;
}

TEST_F(RunScenarioTest, AnExceptionOfNoStandardKindRestoresTheSession)
{
    Prepare();
    Scene.Editor.OnCompiled = [] { throw 42; };

    const Results R = Run();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"Quorify Unknown exception" + StopNote(L"BP_Door", L"compiling") +
                             L"\n\nAll modified files have been restored to their original state.");
    EXPECT_FALSE(Exists("Source/Sample/Public/Door.h"));
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Sample.build.cs"), OriginalRules);
    EXPECT_FALSE(Core->IsQuorifying());
    EXPECT_EQ(Scene.ProgressTasks[1]->Events.back(), L"Finish");
    EXPECT_EQ(Reports.size(), 1u);
}

// The host hears the result once, with the run's session final on disk: a callback that throws as it hears of success
// has the run neither undone nor reported again.
TEST_F(RunScenarioTest, AResultCallbackThatThrowsIsCalledOnce)
{
    Prepare();
    int32_t Calls = 0;
    bool bFinishedWhenHeard = false;

    const Results R = Core->Quorify([&](Results Heard) {
        ++Calls;
        EXPECT_EQ(Heard.Code, 1u);
        const std::filesystem::path Session(WideToUtf8(Core->GetBackupManager()->GetSessionDirectory().GetData()));
        bFinishedWhenHeard = !std::filesystem::exists(Session / "session.unfinished");
        throw std::runtime_error("The host's callback failed");
    });

    EXPECT_EQ(Calls, 1);
    EXPECT_TRUE(bFinishedWhenHeard);
    EXPECT_EQ(R.Code, 2u);
    // What it changed in the editor goes with the files it keeps.
    EXPECT_EQ(R.Message, L"The host's callback failed\n\nThe run's files are kept, as its success had been reported.\n\n"
                         L"The run changed these assets in the editor, or hands them over to be saved: save them to "
                         L"keep the run; to undo it, restore the backup session and reload them without saving: "
                         L"/Game/BP_Door, /Game/DoorState");
    EXPECT_FALSE(Core->IsQuorifying());
    EXPECT_TRUE(Exists("Source/Sample/Public/Door.h"));
    EXPECT_NE(Scene.Project.ReadFile("Source/Sample/Sample.build.cs"), OriginalRules);
}

// How the run ends before the host's callback throws on hearing of it.
enum class EUnsuccessfulEnding
{
    // Nothing was collected.
    NoTree,
    // The door's output folder does not exist: the run is refused before its session begins.
    NotReady,
    // The compile makes no class ADoor: the run stops as it re-parents the door, and puts back every file.
    FailsAtReparenting,
    // The compile fails and the user has the code files put back.
    CompileFailsAndIsUndone
};

class ThrowingCallbackTest : public RunScenarioTest, public testing::WithParamInterface<EUnsuccessfulEnding>
{
};

// A callback that throws on hearing of a failure or a refusal is handled as one that throws on hearing of a success: it
// is called once, its exception never reaches the host's caller, and Quorify returns code 2 with what it threw, then
// what it had heard. The run ended as it was told (its files put back, nothing running), and the next run converts.
TEST_P(ThrowingCallbackTest, IsCalledOnceAndWhatItThrewIsReturned)
{
    const EUnsuccessfulEnding Ending = GetParam();
    const auto Compiled = Scene.Editor.OnCompiled;
    if (Ending != EUnsuccessfulEnding::NoTree)
    {
        Prepare();
    }
    if (Ending == EUnsuccessfulEnding::NotReady)
    {
        Core->ForEachDependencyNode(
            [&](DependencyNode& Node) { Node.ConversionSettings.OutputDirectory = ProjectPath("Source/Sample/Doors"); });
    }
    if (Ending == EUnsuccessfulEnding::FailsAtReparenting)
    {
        Scene.Editor.OnCompiled = [this] { Build.NativeEnum(L"EDoorState", L"Sample").Entry(L"Closed", 0); };
    }
    if (Ending == EUnsuccessfulEnding::CompileFailsAndIsUndone)
    {
        Scene.Editor.bCompileSucceeds = false;
        Scene.DialogAnswers.Answers = {1};
    }
    const RunTesting::FProjectFiles Before = RunTesting::ProjectFilesOf(Scene.Project.Root());
    std::vector<Results> Heard;

    Results R;
    EXPECT_NO_THROW(R = Core->Quorify([&](Results Told) {
        Heard.push_back(Told);
        throw std::runtime_error("The host's callback failed");
    }));

    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Code, 2u);
    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"The host's callback failed\n\n" + Heard[0].Message);
    EXPECT_TRUE(std::any_of(Scene.Logs.begin(), Scene.Logs.end(), [](const StandIn::LogLine& Line) {
        return Line.Level == 2 &&
               Line.Message == L"The host's callback failed on hearing the run's result: The host's callback failed";
    }));
    EXPECT_FALSE(Core->IsQuorifying());
    EXPECT_EQ(RunTesting::ProjectFilesOf(Scene.Project.Root()), Before);
    if (const std::shared_ptr<FileBackupManager> Backups = Core->GetBackupManager())
    {
        EXPECT_FALSE(std::filesystem::exists(
            std::filesystem::path(WideToUtf8(Backups->GetSessionDirectory().GetData())) / "session.unfinished"));
    }

    Scene.Editor.OnCompiled = Compiled;
    Scene.Editor.bCompileSucceeds = true;
    if (Ending == EUnsuccessfulEnding::NoTree)
    {
        ASSERT_TRUE(Collect(Door.Get()).IsValid());
        NameOutput(L"BP_Door", L"Door");
    }
    PlaceOutputs();
    const Results Next = Run();
    EXPECT_EQ(Next.Code, 1u) << WideToUtf8(Next.Message);
}

std::string EndingName(const testing::TestParamInfo<EUnsuccessfulEnding>& Info)
{
    const char* const Names[] = {"NoTree", "NotReady", "FailsAtReparenting", "CompileFailsAndIsUndone"};
    return Names[static_cast<int>(Info.param)];
}

INSTANTIATE_TEST_SUITE_P(Endings, ThrowingCallbackTest,
                         testing::Values(EUnsuccessfulEnding::NoTree, EUnsuccessfulEnding::NotReady,
                                         EUnsuccessfulEnding::FailsAtReparenting,
                                         EUnsuccessfulEnding::CompileFailsAndIsUndone),
                         EndingName);

TEST_F(RunScenarioTest, PreQuorifyIsRefusedDuringARunAndLeavesItsTreeAndProgress)
{
    Prepare();
    const BlueprintDependencies* During = nullptr;
    std::shared_ptr<DependencyNode> RootBefore;
    Core->ForEachDependencyNode([&RootBefore](DependencyNode& Node) { RootBefore = Node.shared_from_this(); });
    const auto Compiled = Scene.Editor.OnCompiled;
    Scene.Editor.OnCompiled = [&] {
        Compiled();
        During = &Core->PreQuorify(State.Get(), IgnoreConversionSettingsCache::Yes);
    };

    const Results R = Run();

    EXPECT_EQ(R.Code, 1u);
    ASSERT_NE(During, nullptr);
    EXPECT_EQ(During->Root, RootBefore);
    EXPECT_EQ(R.ConvertedBlueprints.size(), 1u);
    EXPECT_EQ(LogMessages(2), std::vector<std::wstring>{L"Cannot have multiple instances of Quorification running."});
    EXPECT_FALSE(Core->IsPreQuorifying());
    // No progress task of its own (the crash report of the refusal shows one), and the run's task finished once.
    const auto Preparing = [](const std::shared_ptr<StandIn::ProgressRecord>& Task) {
        return Task->FirstMessage == L"Preparing to Quorify...";
    };
    EXPECT_EQ(std::count_if(Scene.ProgressTasks.begin(), Scene.ProgressTasks.end(), Preparing), 1);
    const std::vector<std::wstring>& Events = Scene.ProgressTasks[1]->Events;
    EXPECT_EQ(std::count(Events.begin(), Events.end(), L"Finish"), 1);
    EXPECT_EQ(Events.back(), L"Finish");
}

// A backup session that cannot begin, or whose manifest could not list every file the run backs up, ends the run
// before it changes anything, saying why.
enum class ESessionRefusal
{
    FileWhereTheBackupsGo,
    RunTooLargeForTheManifest
};

class SessionRefusalTest : public RunScenarioTest, public testing::WithParamInterface<ESessionRefusal>
{
};

TEST_P(SessionRefusalTest, TheRunEndsUntouched)
{
    std::wstring Expected;
    std::wstring Ending;
    if (GetParam() == ESessionRefusal::FileWhereTheBackupsGo)
    {
        Write("Saved/QuorifyBackups", "not a folder\n");
        Expected = L"BackupManager failed to initialize backup system: Failed to create backup session directory: " +
                   ProjectPath("Saved/QuorifyBackups/");
    }
    else
    {
        // Room for the door's header and source, the enum's, and the build rules, each at its largest, takes more.
        Core->SetBackupFileSystem(nullptr, 2048);
        Expected = L"BackupManager failed to initialize backup system: Backup manifest size limit exceeded: the "
                   L"manifest of a backup session may take at most 2048 bytes, and with room for 5 more files it "
                   L"would take up to ";
        Ending = L".\n\nNothing was changed: the run backs up every file it writes, and this one writes more than one "
                 L"backup session can list. Convert fewer assets at a time.";
    }
    Prepare();
    const auto Before = SnapshotOfFolder(Scene.Project.Root() / "Source");

    const Results R = Run();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message.rfind(Expected, 0), 0u) << WideToUtf8(R.Message);
    EXPECT_TRUE(R.Message.ends_with(Ending)) << WideToUtf8(R.Message);
    EXPECT_EQ(Reports.size(), 1u);
    // The run's own progress task never began.
    EXPECT_EQ(Scene.ProgressTasks.size(), 1u);
    EXPECT_EQ(SnapshotOfFolder(Scene.Project.Root() / "Source"), Before);
    EXPECT_TRUE(Scene.Files.Written.empty());
    EXPECT_FALSE(Core->IsQuorifying());
}

INSTANTIATE_TEST_SUITE_P(Refusals, SessionRefusalTest,
                         testing::Values(ESessionRefusal::FileWhereTheBackupsGo,
                                         ESessionRefusal::RunTooLargeForTheManifest),
                         [](const testing::TestParamInfo<ESessionRefusal>& Info) {
                             return Info.param == ESessionRefusal::FileWhereTheBackupsGo
                                        ? std::string("FileWhereTheBackupsGo")
                                        : std::string("RunTooLargeForTheManifest");
                         });

// Targets that exist before a run: a read-only earlier output (its declaration carries the run's tag) is made
// writable and replaced; the stray source beside a header-only output is checked out and made writable, but neither
// backed up nor written.
TEST_F(RunScenarioTest, ExistingTargetsAreCheckedOutAndMadeWritableButOnlyOutputsAreWritten)
{
    const std::wstring Header =
        Write("Source/Sample/Public/Door.h", "// An earlier output.\nUCLASS(meta = (QUORIFIED))\n");
    const std::filesystem::path HeaderFile(WideToUtf8(Header));
    using std::filesystem::perms;
    std::filesystem::permissions(HeaderFile, perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
    const std::string Stray = "// A source the enum never had.\n";
    const std::wstring StraySource = Write("Source/Sample/Private/DoorState.cpp", Stray);
    Prepare();

    EXPECT_EQ(Run().Code, 1u);

    EXPECT_TRUE(MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Public/Door.h"), "Run/Expected/Door.h.txt"));
    EXPECT_NE(std::filesystem::status(HeaderFile).permissions() & perms::owner_write, perms::none);
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Private/DoorState.cpp"), Stray);
    EXPECT_TRUE(MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Public/DoorState.h"),
                                    "Run/Expected/DoorState.h.txt"));
    EXPECT_EQ(Scene.Files.MadeWritable, (std::vector<std::wstring>{Header, StraySource}));
    // Checked out before writing, per output; then the build rules; then what the run wrote.
    ASSERT_EQ(Scene.Files.SourceControlCalls.size(), 4u);
    EXPECT_EQ(Scene.Files.SourceControlCalls[0], std::vector<std::wstring>{Header});
    EXPECT_EQ(Scene.Files.SourceControlCalls[1], std::vector<std::wstring>{StraySource});
    EXPECT_EQ(Scene.Files.SourceControlCalls[3].back(), ProjectPath("Source/Sample/Public/DoorState.h"));
    const QRFY_TArray<QRFY_FString> Registered = Core->GetBackupManager()->GetRegisteredFiles();
    EXPECT_FALSE(Registered.Contains(QRFY_FString(StraySource)));
}

TEST_F(RunScenarioTest, AStructsOnlyRunSendsNoConsoleCommandAndPostProcessesNothing)
{
    StandIn::StructRef Hinge = Build.UserStruct(L"Hinge");
    Hinge.Property(EPropertyKind::Float, L"Angle");
    ASSERT_TRUE(Collect(Hinge.Get()).IsValid());
    PlaceOutputs();

    const Results R = Run();

    EXPECT_EQ(R.Code, 1u);
    EXPECT_TRUE(Exists("Source/Sample/Public/Hinge.h"));
    EXPECT_TRUE(Scene.Editor.ConsoleCommands.empty());
    EXPECT_TRUE(Scene.Editing.LogOf(L"CompileBlueprint").empty());
    EXPECT_TRUE(R.ConvertedBlueprints.empty());
    EXPECT_EQ(R.ConvertedTypes.size(), 1u);
    EXPECT_EQ(Scene.ProgressTasks[1]->Events.end()[-2], L"Frame:Updating Blueprints...");
    EXPECT_EQ(Reports.size(), 1u);
}

TEST_F(RunScenarioTest, AConvertedStructAndEnumAreRePointedInTheAssetsThatUseThem)
{
    StandIn::EnumRef Mood =
        Build.UserEnum(L"Mood").Entry(L"NewEnumerator0", L"Calm").Entry(L"NewEnumerator1", L"Angry");
    StandIn::StructRef Loot = Build.UserStruct(L"Loot");
    Loot.Property(EPropertyKind::Int, L"Item Count").Default(L"1");
    Loot.Property(EPropertyKind::Byte, L"Temper").Of(Mood).Default(L"NewEnumerator0");
    StandIn::AssetBuilder Assets(Scene);
    StandIn::DataTableRef Table = Assets.DataTable(L"DT_Loot", Loot);
    Table.Row(L"Sword", {{L"Item Count", L"3"}, {L"Temper", L"NewEnumerator1"}}).Row(L"Shield", {});
    StandIn::BlackboardRef Blackboard = Assets.Blackboard(L"BB_Guard");
    Blackboard.EnumKey(L"Mood", Mood);
    StandIn::StateTreeRef Tree = Assets.StateTree(L"ST_Guard");
    Tree.Parameter(L"Mood", Mood.Record(), L"NewEnumerator1")
        .Parameter(L"Loot", Loot.Record(), L"()")
        .StructReference(Loot);
    // The editor knows the native types once they are compiled, with the members the generated header declares.
    StandIn::EnumRef NativeMood{Scene.Objects, nullptr};
    StandIn::StructRef NativeLoot{Scene.Objects, nullptr};
    Scene.Editor.OnCompiled = [&] {
        NativeMood = Build.NativeEnum(L"EMood", L"Sample").Entry(L"Calm", 0).Entry(L"Angry", 1);
        NativeLoot = Build.NativeStruct(L"Loot", L"Sample");
        NativeLoot.Property(EPropertyKind::Int, L"ItemCount");
        NativeLoot.Property(EPropertyKind::Byte, L"Temper").Of(NativeMood);
    };
    ASSERT_TRUE(Collect(Loot.Get()).IsValid());
    PlaceOutputs();

    const Results R = Run();

    EXPECT_EQ(R.Code, 1u) << R.Message;
    EXPECT_EQ(Table.Get()->GetRowStruct()->GetPathName(), L"/Script/Sample.Loot");
    EXPECT_EQ(Table.Get()->GetTableAsString(), L"---,ItemCount,Temper\nSword,3,Angry\nShield,1,Calm\n");
    EXPECT_EQ(Blackboard.KeyType(L"Mood")->EnumType.lock(), NativeMood.Record());
    const std::vector<StandIn::PropertyBagEntry>& Parameters = Tree.Record()->Bags[0]->Entries;
    EXPECT_EQ(Parameters[0].ValueType.lock(), NativeMood.Record());
    EXPECT_EQ(Parameters[0].ValueText, L"Angry");
    EXPECT_EQ(Parameters[1].ValueType.lock(), NativeLoot.Record());
    EXPECT_EQ(Tree.Record()->StructReferences[0].lock(), NativeLoot.Record());
    EXPECT_EQ(Tree.Record()->Finalizations, 2);
    // The host received the struct the enum update changed, and compiled it with the native enum.
    EXPECT_EQ(Scene.Editor.FinalizedAssets, std::vector<std::wstring>{L"/Game/Loot.Loot"});
    EXPECT_EQ(Loot.Record()->Properties[1]->TypeObject.lock(), NativeMood.Record());
    EXPECT_EQ(Scene.Assets.ModifiedDataTables,
              (std::vector<std::wstring>{L"/Game/DT_Loot.DT_Loot", L"/Game/DT_Loot.DT_Loot"}));
    std::vector<std::wstring> Changed;
    for (const ObjectMessage& Package : R.UpdatedAssets)
    {
        Changed.push_back(Package.Object->GetName());
    }
    EXPECT_EQ(Changed, (std::vector<std::wstring>{L"/Game/Loot", L"/Game/DT_Loot", L"/Game/BB_Guard",
                                                  L"/Game/ST_Guard"}));
}

TEST_F(RunScenarioTest, AnotherBlueprintUsingTheConvertedTypesNamesTheNativeOnesWithEveryLinkKept)
{
    // The door gets a struct of its own and its function a parameter; the gate Blueprint calls the door's function,
    // reads its variables, switches on its enum and breaks its struct. The native types name members and
    // enumerators as the generated code does, and the native enum declares its values in another order.
    StandIn::StructRef Hinge = Build.UserStruct(L"DoorHinge");
    const std::wstring Angle = Hinge.Property(EPropertyKind::Float, L"Open Angle").Record()->Name;
    const std::wstring Locked = Hinge.Property(EPropertyKind::Bool, L"Locked").Record()->Name;
    Door.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    StandIn::FunctionRef Open(Scene.Objects, DoorClass.Record()->FindFunction(L"Open", false));
    Open.Param(EPropertyKind::Float, L"Speed");
    Scene.Editor.OnCompiled = [&] {
        StandIn::StructRef NativeHinge = Build.NativeStruct(L"DoorHinge", L"Sample");
        NativeHinge.Property(EPropertyKind::Float, L"OpenAngle");
        NativeHinge.Property(EPropertyKind::Bool, L"Locked");
        StandIn::EnumRef NativeState =
            Build.NativeEnum(L"EDoorState", L"Sample").Entry(L"Open", 1).Entry(L"Closed", 0);
        StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
        NativeDoor.Property(EPropertyKind::Float, L"Health");
        NativeDoor.Property(EPropertyKind::Byte, L"State").Of(NativeState);
        NativeDoor.Property(EPropertyKind::Struct, L"Hinge").Of(NativeHinge);
        for (const wchar_t* Name : {L"Open", L"Open_Deprecated"})
        {
            NativeDoor.Function(Name).Param(EPropertyKind::Float, L"Speed");
        }
    };

    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    Gate.Variable(EPropertyKind::Object, L"Front").Of(DoorClass);
    StandIn::GraphRef Events = Gate.EventGraph();
    StandIn::NodeRef GetFront = Events.VariableGet(L"Front");
    StandIn::NodeRef OpenIt = Events.Call(L"OpenIt", Open);
    StandIn::NodeRef GetHealth = Events.VariableNode(L"GetHealth", false,
                                                     StandIn::MakeMemberReference(L"Health", DoorClass.Record()));
    StandIn::NodeRef GetState =
        Events.VariableNode(L"GetState", false, StandIn::MakeMemberReference(L"State", DoorClass.Record()));
    StandIn::NodeRef GetHinge =
        Events.VariableNode(L"GetHinge", false, StandIn::MakeMemberReference(L"Hinge", DoorClass.Record()));
    StandIn::NodeRef Switch = Events.EnumNode(L"SwitchState", StandIn::ENodeKind::SwitchEnum, State);
    StandIn::NodeRef BreakHinge = Events.StructNode(L"BreakHinge", StandIn::ENodeKind::BreakStruct, Hinge);
    StandIn::NodeRef Swing = Events.Node(L"Swing");
    StandIn::NodeRef Shut = Events.Node(L"Shut");
    Events.Event(L"ReceiveBeginPlay").Pin(L"then").LinkTo(OpenIt.Pin(L"execute"));
    for (const StandIn::NodeRef& Reader : {OpenIt, GetHealth, GetState, GetHinge})
    {
        GetFront.Pin(L"Front").LinkTo(Reader.Pin(L"self"));
    }
    GetHealth.Pin(L"Health").LinkTo(OpenIt.Pin(L"Speed"));
    OpenIt.Pin(L"then").LinkTo(Switch.Pin(L"execute"));
    GetState.Pin(L"State").LinkTo(Switch.Pin(L"Selection"));
    Switch.Pin(L"NewEnumerator0").LinkTo(Shut.In(L"execute", StandIn::PinTypes::Exec()));
    Switch.Pin(L"NewEnumerator1").LinkTo(Swing.In(L"execute", StandIn::PinTypes::Exec()));
    GetHinge.Pin(L"Hinge").LinkTo(BreakHinge.Pin(L"DoorHinge"));
    for (const std::shared_ptr<StandIn::PinRecord>& Member : BreakHinge.Record()->Pins)
    {
        if (Member->FriendlyName == L"Open Angle")
        {
            StandIn::PinRef(Member).LinkTo(Swing.In(L"Angle", StandIn::PinTypes::Of(L"real")));
        }
        else if (Member->FriendlyName == L"Locked")
        {
            StandIn::PinRef(Member).LinkTo(Shut.In(L"Locked", StandIn::PinTypes::Of(L"bool")));
        }
    }
    ASSERT_EQ(StandIn::LinksOf(*Gate.Record()).size(), 13u);
    // A hinge the gate passes by value: the pin-link tracker recorded the gate, so the end of the run writes the
    // recorded default back.
    Shut.In(L"Stop", StandIn::PinTypes::Of(L"struct", Hinge))
        .Default(L"(" + Angle + L"=30.000000," + Locked + L"=True)");

    Prepare();
    const Results R = Run();

    EXPECT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    const auto MemberOf = [](const StandIn::NodeRef& Node) {
        const StandIn::MemberReferenceRecord& Reference = *Node.Record()->Reference;
        const std::shared_ptr<StandIn::ClassRecord> Parent = Reference.ParentClass.lock();
        return Reference.MemberName + L"@" + (Parent ? Parent->Name : L"");
    };
    const auto Target = std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(OpenIt.Get())->GetTargetFunction();
    ASSERT_TRUE(Target);
    EXPECT_EQ(Target->GetOuter()->GetName(), L"Door");
    EXPECT_EQ(MemberOf(GetHealth), L"Health@Door");
    EXPECT_EQ(MemberOf(GetState), L"State@Door");
    EXPECT_EQ(MemberOf(GetHinge), L"Hinge@Door");
    const auto PathOf = [](const std::weak_ptr<StandIn::EngineObject>& Object) {
        const std::shared_ptr<StandIn::EngineObject> Locked = Object.lock();
        return Locked ? Locked->PathName() : std::wstring();
    };
    EXPECT_EQ(PathOf(Switch.Record()->TypeObject), L"/Script/Sample.EDoorState");
    EXPECT_EQ(PathOf(BreakHinge.Record()->TypeObject), L"/Script/Sample.DoorHinge");
    EXPECT_EQ(PathOf(GetFront.Pin(L"Front").Record()->Type->SubCategoryObject), L"/Script/Sample.Door");
    EXPECT_EQ(Shut.Pin(L"Stop").Record()->DefaultValue, L"(OpenAngle=30.000000,Locked=True)");
    // Every link is there again, on the pins of the native members and enumerators of the same value.
    EXPECT_EQ(StandIn::LinksOf(*Gate.Record()),
              (std::vector<std::wstring>{L"EventGraph: GetFront.Front -> OpenIt.self",
                                         L"EventGraph: GetFront.Front -> GetHealth.self",
                                         L"EventGraph: GetFront.Front -> GetState.self",
                                         L"EventGraph: GetFront.Front -> GetHinge.self",
                                         L"EventGraph: OpenIt.then -> SwitchState.execute",
                                         L"EventGraph: GetHealth.Health -> OpenIt.Speed",
                                         L"EventGraph: GetState.State -> SwitchState.Selection",
                                         L"EventGraph: GetHinge.Hinge -> BreakHinge.DoorHinge",
                                         L"EventGraph: SwitchState.Open -> Swing.execute",
                                         L"EventGraph: SwitchState.Closed -> Shut.execute",
                                         L"EventGraph: BreakHinge.OpenAngle -> Swing.Angle",
                                         L"EventGraph: BreakHinge.Locked -> Shut.Locked",
                                         L"EventGraph: K2Node_Event_ReceiveBeginPlay.then -> OpenIt.execute"}));
}

// A chest Blueprint uses the door's struct DoorHinge with split pins: a call of its function Adjust(Fitting) and a
// Set node of its Hinge variable, each split into "Open Angle" (linked) and "Locked" (a default). The run converts the
// struct alone, the door that uses it (but not the chest), or the chest itself.
enum class ESplitPinRun
{
    StructAlone,
    DoorUsingTheStruct,
    ChestToo
};

class SplitPinRunTest : public RunScenarioTest, public testing::WithParamInterface<ESplitPinRun>
{
};

TEST_P(SplitPinRunTest, EveryMemberPinKeepsItsLinkAndDefaultUnderItsNativeName)
{
    StandIn::StructRef Hinge = Build.UserStruct(L"DoorHinge");
    Hinge.Property(EPropertyKind::Float, L"Open Angle");
    Hinge.Property(EPropertyKind::Bool, L"Locked");
    StandIn::BlueprintRef Chest = Build.Blueprint(L"BP_Chest", Pawn);
    Chest.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    StandIn::FunctionRef Adjust = Chest.GeneratedClass().Function(L"Adjust");
    Adjust.Param(EPropertyKind::Struct, L"Fitting").Of(Hinge);
    Chest.FunctionGraph(Adjust);
    StandIn::GraphRef Events = Chest.EventGraph();
    StandIn::NodeRef Source = Events.Node(L"Source");
    StandIn::PinRef Angle = Source.Out(L"Out", StandIn::PinTypes::Of(L"real"));
    for (const auto& [Node, Pin] :
         {std::pair{Events.Call(L"CallAdjust", Adjust), L"Fitting"}, std::pair{Events.VariableSet(L"Hinge"), L"Hinge"}})
    {
        StandIn::PinRef Split = Node.Pin(Pin).Split();
        Angle.LinkTo(Split.Sub(L"Open Angle"));
        Split.Sub(L"Locked").Default(L"true");
    }
    if (GetParam() == ESplitPinRun::DoorUsingTheStruct)
    {
        Door.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    }
    const std::function<void()> Compiled = Scene.Editor.OnCompiled;
    Scene.Editor.OnCompiled = [&, Compiled] {
        Compiled();
        StandIn::StructRef NativeHinge = Build.NativeStruct(L"DoorHinge", L"Sample");
        NativeHinge.Property(EPropertyKind::Float, L"OpenAngle");
        NativeHinge.Property(EPropertyKind::Bool, L"Locked");
        StandIn::ClassRef NativeChest = Build.NativeClass(L"Chest", Pawn, L"Sample").Prefix(L"A");
        NativeChest.Property(EPropertyKind::Struct, L"Hinge").Of(NativeHinge);
        for (const wchar_t* Name : {L"Adjust", L"Adjust_Deprecated"})
        {
            NativeChest.Function(Name).Param(EPropertyKind::Struct, L"Fitting").Of(NativeHinge);
        }
    };
    // The member's own name carries a number and a GUID after the name the user gave it.
    const std::wstring OpenAngle = Hinge.Record()->Properties[0]->Name;
    ASSERT_TRUE(OpenAngle.starts_with(L"Open Angle_"));
    ASSERT_EQ(StandIn::LinksOf(*Chest.Record()),
              (std::vector<std::wstring>{L"EventGraph: Source.Out -> CallAdjust.Fitting_" + OpenAngle,
                                         L"EventGraph: Source.Out -> SetHinge.Hinge_" + OpenAngle}));

    std::shared_ptr<IQCW_UObject> Root = Door.Get();
    if (GetParam() == ESplitPinRun::StructAlone)
    {
        Root = Hinge.Get();
    }
    else if (GetParam() == ESplitPinRun::ChestToo)
    {
        Root = Chest.Get();
    }
    ASSERT_TRUE(Collect(Root).IsValid());
    PlaceOutputs();
    Core->ForEachDependencyNode([](DependencyNode& Node) {
        if (Node.ConversionSettings.TypeName.starts_with(L"BP_"))
        {
            Node.ConversionSettings.TypeName = Node.ConversionSettings.TypeName.substr(3);
            Node.ConversionSettings.OutputFileName = Node.ConversionSettings.TypeName;
        }
    });
    const Results R = Run();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // Recombined before the references were re-pointed, as in a run that converts Blueprints, and split again.
    EXPECT_EQ(Scene.Editing.LogOf(L"RecombinePin"),
              (std::vector<std::wstring>{L"RecombinePin:CallAdjust.Fitting", L"RecombinePin:SetHinge.Hinge"}));
    EXPECT_EQ(Scene.Editing.LogOf(L"SplitPin"),
              (std::vector<std::wstring>{L"SplitPin:CallAdjust.Fitting", L"SplitPin:SetHinge.Hinge"}));
    EXPECT_EQ(StandIn::LinksOf(*Chest.Record()),
              (std::vector<std::wstring>{L"EventGraph: Source.Out -> CallAdjust.Fitting_OpenAngle",
                                         L"EventGraph: Source.Out -> SetHinge.Hinge_OpenAngle"}));
    for (const auto& [Node, Pin] :
         {std::pair{L"CallAdjust", L"Fitting_Locked"}, std::pair{L"SetHinge", L"Hinge_Locked"}})
    {
        SCOPED_TRACE(WideToUtf8(Node));
        std::shared_ptr<StandIn::PinRecord> Locked;
        for (const std::shared_ptr<StandIn::NodeRecord>& Each : Chest.Record()->AllNodes())
        {
            Locked = Each->Name == Node ? Each->FindPin(Pin) : Locked;
        }
        ASSERT_TRUE(Locked);
        EXPECT_EQ(Locked->DefaultValue, L"true");
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SplitPinRunTest,
                         testing::Values(ESplitPinRun::StructAlone, ESplitPinRun::DoorUsingTheStruct,
                                         ESplitPinRun::ChestToo),
                         [](const testing::TestParamInfo<ESplitPinRun>& Info) -> std::string {
                             switch (Info.param)
                             {
                             case ESplitPinRun::StructAlone:
                                 return "StructAlone";
                             case ESplitPinRun::DoorUsingTheStruct:
                                 return "DoorUsingTheStruct";
                             default:
                                 return "ChestToo";
                             }
                         });

// The door's struct DoorHinge holds "Open Angle" and "Rest State" of the door's enum; the user sets its members one by
// one, Half Open and an angle, in the graphs of the converted door and of a gate the run does not convert: on a split
// input of an event graph and of a function graph, on a split function-entry output and on a make node, whose hinge a
// break node takes apart. The parameter: the editor gives a pin it rebuilds for a struct member the member's own
// default (the native enum's first enumerator) instead of none.
class HingeMemberRunTest : public RunScenarioTest, public testing::WithParamInterface<bool>
{
};

TEST_P(HingeMemberRunTest, EveryEnumMemberReadsItsNativeEnumeratorWithEveryLinkKept)
{
    Scene.Editing.bRebuiltMemberPinsTakeMemberDefaults = GetParam();
    StandIn::StructRef Hinge = HingeWithARestState();
    Door.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    Gate.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    // In each graph: Swing's split hinge input and MakeHinge's member pins hold Half Open and an angle; the made hinge
    // goes to Hold and to BreakHinge, whose members go to Show; in a function graph the entry's split hinge output
    // (Half Open too) goes to Check.
    const auto Furnish = [&](StandIn::GraphRef Graph, const StandIn::FunctionRef* Function) {
        StandIn::PinRef Split = Graph.Node(L"Swing").In(L"Hinge", StandIn::PinTypes::Of(L"struct", Hinge)).Split();
        Split.Sub(L"Rest State").Default(L"NewEnumerator2");
        Split.Sub(L"Open Angle").Default(L"30.0");
        StandIn::NodeRef Make = Graph.StructNode(L"MakeHinge", StandIn::ENodeKind::MakeStruct, Hinge);
        StandIn::NodeRef Break = Graph.StructNode(L"BreakHinge", StandIn::ENodeKind::BreakStruct, Hinge);
        StandIn::NodeRef Show = Graph.Node(L"Show");
        for (const std::shared_ptr<StandIn::PinRecord>& Member : Make.Record()->Pins)
        {
            if (Member->FriendlyName == L"Rest State")
            {
                StandIn::PinRef(Member).Default(L"NewEnumerator2");
            }
            else if (Member->FriendlyName == L"Open Angle")
            {
                StandIn::PinRef(Member).Default(L"45.0");
            }
        }
        Make.Pin(L"DoorHinge").LinkTo(Graph.Node(L"Hold").In(L"Hinge", StandIn::PinTypes::Of(L"struct", Hinge)));
        Make.Pin(L"DoorHinge").LinkTo(Break.Pin(L"DoorHinge"));
        for (const std::shared_ptr<StandIn::PinRecord>& Member : Break.Record()->Pins)
        {
            if (Member->FriendlyName == L"Rest State")
            {
                StandIn::PinRef(Member).LinkTo(Show.In(L"State", StandIn::PinTypes::Of(L"byte", State)));
            }
            else if (Member->FriendlyName == L"Open Angle")
            {
                StandIn::PinRef(Member).LinkTo(Show.In(L"Angle", StandIn::PinTypes::Of(L"real")));
            }
        }
        if (Function != nullptr)
        {
            StandIn::NodeRef Check = Graph.Node(L"Check");
            StandIn::PinRef Fitting = Graph.Entry().Pin(L"Fitting").Split();
            Fitting.Sub(L"Rest State")
                .Default(L"NewEnumerator2")
                .LinkTo(Check.In(L"State", StandIn::PinTypes::Of(L"byte", State)));
            Fitting.Sub(L"Open Angle").LinkTo(Check.In(L"Angle", StandIn::PinTypes::Of(L"real")));
        }
    };
    StandIn::FunctionRef Fit = Door.GeneratedClass().Function(L"Fit");
    Fit.Param(EPropertyKind::Struct, L"Fitting").Of(Hinge);
    StandIn::FunctionRef Brace = Gate.GeneratedClass().Function(L"Brace");
    Brace.Param(EPropertyKind::Struct, L"Fitting").Of(Hinge);
    Furnish(Door.EventGraph(), nullptr);
    Furnish(Door.FunctionGraph(Fit), &Fit);
    Furnish(Gate.EventGraph(), nullptr);
    Furnish(Gate.FunctionGraph(Brace), &Brace);
    Scene.Editor.OnCompiled = [this] {
        StandIn::EnumRef NativeState =
            Build.NativeEnum(L"EDoorState", L"Sample").Entry(L"Closed", 0).Entry(L"Open", 1).Entry(L"HalfOpen", 2);
        StandIn::StructRef NativeHinge = Build.NativeStruct(L"DoorHinge", L"Sample");
        NativeHinge.Property(EPropertyKind::Float, L"OpenAngle");
        NativeHinge.Property(EPropertyKind::Enum, L"RestState").Of(NativeState).Default(L"Closed");
        StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
        NativeDoor.Property(EPropertyKind::Float, L"Health");
        NativeDoor.Property(EPropertyKind::Enum, L"State").Of(NativeState);
        NativeDoor.Property(EPropertyKind::Struct, L"Hinge").Of(NativeHinge);
        for (const wchar_t* Name : {L"Fit", L"Fit_Deprecated"})
        {
            NativeDoor.Function(Name).Param(EPropertyKind::Struct, L"Fitting").Of(NativeHinge);
        }
    };

    Prepare();
    const Results R = Run();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    for (const auto& [Blueprint, Function] : {std::pair{Door, L"Fit"}, std::pair{Gate, L"Brace"}})
    {
        SCOPED_TRACE(WideToUtf8(Blueprint.Record()->Name));
        const std::wstring Graph = Function;
        const std::wstring Entry = Graph + L": K2Node_FunctionEntry_" + Function + L".Fitting_";
        std::vector<std::wstring> Links;
        for (const std::wstring& In : {std::wstring(L"EventGraph"), Graph})
        {
            Links.insert(Links.end(),
                         {In + L": MakeHinge.DoorHinge -> Hold.Hinge",
                          In + L": MakeHinge.DoorHinge -> BreakHinge.DoorHinge",
                          In + L": BreakHinge.OpenAngle -> Show.Angle", In + L": BreakHinge.RestState -> Show.State"});
        }
        Links.insert(Links.begin() + 4, {Entry + L"OpenAngle -> Check.Angle", Entry + L"RestState -> Check.State"});
        EXPECT_EQ(StandIn::LinksOf(*Blueprint.Record()), Links);
        // Each member pin's default, by node and pin name, in both graphs.
        std::map<std::wstring, std::vector<std::wstring>> Defaults;
        for (const std::shared_ptr<StandIn::NodeRecord>& Node : Blueprint.Record()->AllNodes())
        {
            for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node->Pins)
            {
                if (!Pin->DefaultValue.empty() || Pin->Name.ends_with(L"RestState"))
                {
                    Defaults[Pin->Label()].push_back(Pin->DefaultValue);
                }
            }
        }
        using FDefaults = std::vector<std::wstring>;
        EXPECT_EQ(Defaults, (std::map<std::wstring, FDefaults>{
                                {L"Swing.Hinge_RestState", FDefaults(2, L"HalfOpen")},
                                {L"Swing.Hinge_OpenAngle", FDefaults(2, L"30.0")},
                                {L"MakeHinge.RestState", FDefaults(2, L"HalfOpen")},
                                {L"MakeHinge.OpenAngle", FDefaults(2, L"45.0")},
                                {L"BreakHinge.RestState", FDefaults(2, L"")},
                                {L"K2Node_FunctionEntry_" + Graph + L".Fitting_RestState", FDefaults{L"HalfOpen"}}}));
    }
}

INSTANTIATE_TEST_SUITE_P(RebuiltPins, HingeMemberRunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "StartWithTheMemberDefault" : "StartEmpty";
                         });

// A split pin split again: a gate the run does not convert calls its Mount with a door frame (a hinge, a lock state
// and an offset, an engine vector) split into its members, the hinge and the offset split in turn; the open angle
// comes from GetAngle, the rest state is Half Open, the lock state Open and the offset's X 5. Mount's entry splits
// its frame the same way and hands the hinge's open angle and rest state on to Check. The run converts the frame with
// the hinge and the door state: the frame's and the hinge's members take their native names, the vector's keep
// theirs below the frame's. The parameter: the editor gives a member pin it makes anew the member's own default
// (Closed, 0) instead of none.
class NestedSplitPinRunTest : public RunScenarioTest, public testing::WithParamInterface<bool>
{
};

TEST_P(NestedSplitPinRunTest, EveryLevelKeepsItsLinksAndDefaultsUnderTheNativeMemberNames)
{
    Scene.Editing.bRebuiltMemberPinsTakeMemberDefaults = GetParam();
    StandIn::StructRef Hinge = HingeWithARestState();
    StandIn::StructRef Frame = Build.UserStruct(L"DoorFrame");
    Frame.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    Frame.Property(EPropertyKind::Byte, L"Lock State").Of(State);
    StandIn::StructRef Vector = Build.NativeStruct(L"Vector", L"CoreUObject");
    Vector.Property(EPropertyKind::Double, L"X").Default(L"0.0");
    Vector.Property(EPropertyKind::Double, L"Y").Default(L"0.0");
    Frame.Property(EPropertyKind::Struct, L"Offset").Of(Vector);
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    StandIn::FunctionRef Mount = Gate.GeneratedClass().Function(L"Mount");
    Mount.Param(EPropertyKind::Struct, L"Frame").Of(Frame);
    StandIn::GraphRef Events = Gate.EventGraph();
    StandIn::PinRef Framed = Events.Call(L"CallMount", Mount).Pin(L"Frame").Split();
    StandIn::PinRef HingeIn = Framed.Sub(L"Hinge").Split();
    Events.Node(L"GetAngle").Out(L"ReturnValue", StandIn::PinTypes::Of(L"real")).LinkTo(HingeIn.Sub(L"Open Angle"));
    HingeIn.Sub(L"Rest State").Default(L"NewEnumerator2");
    Framed.Sub(L"Lock State").Default(L"NewEnumerator1");
    Framed.Sub(L"Offset").Split().Sub(L"X").Default(L"5.0");
    StandIn::GraphRef MountGraph = Gate.FunctionGraph(Mount);
    StandIn::NodeRef Check = MountGraph.Node(L"Check");
    StandIn::PinRef HingeOut = MountGraph.Entry().Pin(L"Frame").Split().Sub(L"Hinge").Split();
    HingeOut.Sub(L"Open Angle").LinkTo(Check.In(L"Angle", StandIn::PinTypes::Of(L"real")));
    HingeOut.Sub(L"Rest State").LinkTo(Check.In(L"State", StandIn::PinTypes::Of(L"byte", State)));
    Scene.Editor.OnCompiled = [this, Vector] {
        StandIn::EnumRef NativeState =
            Build.NativeEnum(L"EDoorState", L"Sample").Entry(L"Closed", 0).Entry(L"Open", 1).Entry(L"HalfOpen", 2);
        StandIn::StructRef NativeHinge = Build.NativeStruct(L"DoorHinge", L"Sample");
        NativeHinge.Property(EPropertyKind::Float, L"OpenAngle");
        NativeHinge.Property(EPropertyKind::Enum, L"RestState").Of(NativeState).Default(L"Closed");
        StandIn::StructRef NativeFrame = Build.NativeStruct(L"DoorFrame", L"Sample");
        NativeFrame.Property(EPropertyKind::Struct, L"Hinge").Of(NativeHinge);
        NativeFrame.Property(EPropertyKind::Enum, L"LockState").Of(NativeState).Default(L"Closed");
        NativeFrame.Property(EPropertyKind::Struct, L"Offset").Of(Vector);
    };

    ASSERT_TRUE(Collect(Frame.Get()).IsValid());
    PlaceOutputs();
    const Results R = Run();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    EXPECT_EQ(StandIn::LinksOf(*Gate.Record()),
              (std::vector<std::wstring>{L"EventGraph: GetAngle.ReturnValue -> CallMount.Frame_Hinge_OpenAngle",
                                         L"Mount: K2Node_FunctionEntry_Mount.Frame_Hinge_OpenAngle -> Check.Angle",
                                         L"Mount: K2Node_FunctionEntry_Mount.Frame_Hinge_RestState -> Check.State"}));
    std::map<std::wstring, std::wstring> Defaults;
    for (const std::shared_ptr<StandIn::NodeRecord>& Node : Gate.Record()->AllNodes())
    {
        for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node->Pins)
        {
            if (Pin->Name.ends_with(L"State") || Pin->Name.starts_with(L"Frame_Offset_"))
            {
                Defaults[Pin->Label()] = Pin->DefaultValue;
            }
        }
    }
    EXPECT_EQ(Defaults,
              (std::map<std::wstring, std::wstring>{{L"CallMount.Frame_Hinge_RestState", L"HalfOpen"},
                                                    {L"CallMount.Frame_LockState", L"Open"},
                                                    {L"CallMount.Frame_Offset_X", L"5.0"},
                                                    {L"CallMount.Frame_Offset_Y", GetParam() ? L"0.0" : L""},
                                                    {L"Check.State", L""},
                                                    {L"K2Node_FunctionEntry_Mount.Frame_Hinge_RestState", L""},
                                                    {L"K2Node_FunctionEntry_Mount.Frame_LockState", L""}}));
}

INSTANTIATE_TEST_SUITE_P(RebuiltPins, NestedSplitPinRunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "StartWithTheMemberDefault" : "StartEmpty";
                         });

TEST_F(RunScenarioTest, ASecondRunCommitsTheFirstRunsSession)
{
    Prepare();
    Run();
    ASSERT_NE(Core->GetFileBackupManager(), nullptr);
    const std::wstring FirstSession = Core->GetFileBackupManager()->GetSessionDirectory();
    // The first run's class exists now: the user names the door's class anew for the second.
    NameOutput(L"Door", L"DoorAgain");
    Run();

    // The second run emitted the tree afresh: nothing of the first run's emission is written again.
    const std::string Header = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
    EXPECT_EQ(Header.find("class SAMPLE_API ADoor"), Header.rfind("class SAMPLE_API ADoor"));

    EXPECT_FALSE(std::filesystem::exists(WideToUtf8(FirstSession)));
    EXPECT_NE(Core->GetFileBackupManager()->GetSessionDirectory(), FirstSession);
    EXPECT_TRUE(Core->GetFileBackupManager()->IsSessionActive());
}

TEST_F(RunScenarioTest, AConvertedTypeWithoutANativeReplacementIsNamedInTheMessageAndTheLog)
{
    StandIn::AssetBuilder Assets(Scene);
    StandIn::BlackboardRef Blackboard = Assets.Blackboard(L"BB_Guard");
    Blackboard.EnumKey(L"State", State);
    // The compile makes the door's class but not its enum.
    Scene.Editor.OnCompiled = [this] { Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A"); };
    Prepare();

    const Results R = Run();

    EXPECT_EQ(R.Code, 1u);
    EXPECT_EQ(R.Message, L"References not updated (no native type replaced them): DoorState");
    EXPECT_EQ(Reports.at(0).Message, R.Message);
    EXPECT_EQ(LogMessages(3),
              std::vector<std::wstring>{L"Skipped updating references to DoorState: no native type replaced it"});
    EXPECT_EQ(Blackboard.KeyType(L"State")->EnumType.lock(), State.Record());
}

// A run that completed but whose session could not be closed says what the next start does with it, and keeps every
// other note of the run. The next run in that editor is such a start: it rolls the run back first, as it was told.
TEST_F(RunScenarioTest, ARunWhoseSessionCannotBeClosedKeepsItsOtherNotes)
{
    const std::string RulesBefore = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Pawn);
    Scene.Editor.OnCompiled = [this] { Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A"); };
    const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
    Files->FailWhen = [](const std::string& Operation, const std::wstring& Path) {
        return (Operation == "RemoveFile" && Path.ends_with(L"/session.unfinished")) ||
               (Operation == "WriteFile" && Path.ends_with(L"/session.finished"));
    };
    Core->SetBackupFileSystem(Files);
    Prepare();

    const Results R = Run();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_TRUE(R.Message.starts_with(L"Quorification completed, but its backup session could not be closed: "))
        << WideToUtf8(R.Message);
    EXPECT_NE(R.Message.find(L"\n\nThe next start rolls the run back: it puts every file the run changed back as "
                             L"it was before the run, the files of the packages it changed among them.\n\nReferences "
                             L"not updated (no native type replaced them): DoorState\n\nThese assets were changed in "
                             L"the editor, which a restore of files cannot undo; reload them without saving: "
                             L"/Game/BP_Door"),
              std::wstring::npos)
        << WideToUtf8(R.Message);
    EXPECT_EQ(Reports.at(0).Message, R.Message);

    Files->FailWhen = nullptr;
    std::string RulesAtStart;
    Scene.OnProgressEvent = [&](const StandIn::ProgressRecord&, const std::wstring& Event) {
        if (Event == L"Frame:Filling Conversion Contexts...")
        {
            RulesAtStart = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");
        }
    };
    ASSERT_TRUE(Collect(Gate.Get()).IsValid());
    PlaceOutputs();
    Run();
    EXPECT_EQ(RulesAtStart, RulesBefore);
    EXPECT_NE(std::find_if(Scene.Logs.begin(), Scene.Logs.end(),
                           [](const StandIn::LogLine& Line) {
                               return Line.Message.starts_with(
                                   L"Rolling back the unfinished backup session of an earlier run in this editor: ");
                           }),
              Scene.Logs.end());
}

// The door's enum is also used by a blackboard and by a gate Blueprint that holds a door. The editor's compile of
// the gate throws at the gate's compile of the run given: the first or the second compile of the enum's reference
// update, or the first of the door class's update that follows it.
class EditorChangesNoteTest : public RunScenarioTest, public testing::WithParamInterface<int>
{
};

TEST_P(EditorChangesNoteTest, AReferenceUpdateThatThrowsNamesEveryAssetItChangedOnce)
{
    StandIn::AssetBuilder Assets(Scene);
    StandIn::BlackboardRef Blackboard = Assets.Blackboard(L"BB_Guard");
    Blackboard.EnumKey(L"State", State);
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    Gate.Variable(EPropertyKind::Byte, L"State").Of(State);
    Gate.Variable(EPropertyKind::Object, L"Front").Of(Door.GeneratedClass());
    int GateCompiles = 0;
    Scene.Editor.OnBlueprintCompiled = [&](const std::wstring& Name) {
        if (Name == L"BP_Gate" && ++GateCompiles == GetParam())
        {
            throw std::runtime_error("The editor could not compile BP_Gate");
        }
    };
    Prepare();

    const Results R = Run();

    ASSERT_EQ(GateCompiles, GetParam());
    EXPECT_EQ(Blackboard.KeyType(L"State")->EnumName, L"EDoorState") << "changed before the compile threw";
    EXPECT_EQ(R.Code, 2u);
    // The gate's first two compiles are the update of the references to the door's enum, the third the door's own.
    EXPECT_EQ(R.Message, L"The editor could not compile BP_Gate" +
                             StopNote(L"BP_Door", GetParam() < 3 ? L"updating the references to DoorState"
                                                                 : L"updating the references to BP_Door") +
                             L"\n\nAll modified files have been restored to their original state.\n\nThese assets "
                             L"were changed in the editor, which a restore of files cannot undo; reload them without "
                             L"saving: /Game/BP_Door, /Game/BB_Guard, /Game/BP_Gate");
}

INSTANTIATE_TEST_SUITE_P(ThrowingGateCompile, EditorChangesNoteTest, testing::Values(1, 2, 3));
} // namespace
