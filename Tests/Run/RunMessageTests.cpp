// The table of the messages a user reads: each row reaches one message through the stand-in editor, as a user meets
// it (a node's status in the Quorify Graph, a run's result, an undo's result, a dialog), and holds its whole text: what
// happened, then what to do. A message reached with a few items of a list, or through another, reads the same in
// every row.
#include "Run/RunFixture.h"

#include "Backup/FaultInjectingFileSystem.h"
#include "Backup/FileBackupManager.h"
#include "Host/QCW_All.h"
#include "IFileBackupManager.h"
#include "Run/DefaultRunServices.h"
#include "Run/ProjectFiles.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/PackageFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// Declared ahead of its definition because the std::function members of FMessageCase take a
// RunMessageTest&, and the row lambdas in MessageCases call into the class defined below.
class RunMessageTest;

// Where the user reads the message.
enum class EShown
{
    // The status message of a node of the tree (BP_Door's, unless the row names another).
    Node,
    // The message of the run's result.
    Run,
    // The message of the result of an undo after a run that succeeded.
    Undo,
    // A dialog the run shows: its title and its text.
    Dialog,
};

// One row of the table. The test calls Arrange on a fresh fixture, then reads the message at the
// place Shown names, and only then calls Message on the same fixture. Expected texts can therefore
// use this test's own project paths and the backup session that the run has just opened.
struct FMessageCase
{
    // Becomes the test's instance name through the lambda passed to INSTANTIATE_TEST_SUITE_P.
    // gtest requires each name to be unique and to hold only letters, digits and underscores.
    const char* Name;
    // Chooses which branch of RunMessageTest::Read produces the text that is compared.
    EShown Shown;
    // Sets the scene up so that the user meets the message.
    std::function<void(RunMessageTest&)> Arrange;
    // Builds the whole expected text. It takes the fixture because many texts hold paths from
    // ProjectPath, HeaderPathOf or the session folder, and those differ for each test's project.
    std::function<std::wstring(RunMessageTest&)> Message;
};

// gtest prints a parameter with this function when a row fails. Printing only the name keeps the
// output readable; a type without PrintTo or operator<< would be printed as raw bytes.
void PrintTo(const FMessageCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// The rows are lambdas outside the class, so the using-declarations below make the protected
// RunFixture members they need public. Each row receives a new fixture whose constructor has
// already built BP_Door.
class RunMessageTest : public RunFixture, public testing::WithParamInterface<FMessageCase>
{
public:
    // Every row starts from BP_Door on Pawn. Rows that need another Blueprint assign a new one to
    // Door, and set ShownNode as well when a node's status is read.
    RunMessageTest() : Door(Build.Blueprint(L"BP_Door", Pawn))
    {
        // The Float variable Width defaults to "2.0". A row that replaces Door loses this variable
        // unless it adds it again, as DoorMergedInto does.
        Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    }

    // The door collected, its output in the module's public folder.
    void PrepareDoor()
    {
        // An ASSERT inside a void helper returns only from this helper. When collection fails, the
        // row's Arrange continues and the comparison of texts is what shows the failure.
        ASSERT_TRUE(Collect(Door.Get()).IsValid());
        // Outputs are placed only after Collect, because the dependency nodes whose settings they
        // fill exist only once the tree is collected.
        PlaceOutputs();
    }
    // The door collected and placed, and a compile that makes the native class of every Blueprint of the tree.
    void DoorConverts()
    {
        PrepareDoor();
        CompileMakesNativeClasses();
    }
    // BP_Door on the native class ADoor an earlier run generated from it, whose header is in the module's public
    // folder: a run merges into that class.
    void DoorOnItsGeneratedClass()
    {
        // The header is the one an earlier run would leave: ADoor derives from ASamplePawn and has
        // an empty body after GENERATED_BODY().
        Write("Source/Sample/Public/Door.h",
              "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include \"Door.generated.h\"\n\n"
              "UCLASS()\nclass SAMPLE_API ADoor : public ASamplePawn\n{\n\tGENERATED_BODY()\n};\n");
        // The native class is tied to Door.h through its IncludePath meta, and the quorified tag
        // specifier is set to "true" on it. Readiness can then locate its header and treat it as a
        // class to merge into.
        StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn, L"Sample")
                                       .Meta(L"IncludePath", L"Door.h")
                                       .Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
        // This replaces the BP_Door built by the constructor with one whose parent is the native
        // class, and whose QuorifiedClass meta names /Script/Sample.Door. The new Blueprint has no
        // Width variable.
        Door = Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Door");
    }
    // Sets the folder on every node of the collected tree, so it has an effect only after Collect.
    // An empty string is accepted here; the NoOutputFolder row uses one to reach the empty-folder
    // message.
    void SetOutputDirectory(const std::wstring& Folder)
    {
        // The lambda captures Folder by reference, which is safe because ForEachDependencyNode
        // runs it before this call returns.
        Core->ForEachDependencyNode([&](DependencyNode& Node) { Node.ConversionSettings.OutputDirectory = Folder; });
    }
    // The settings of the node of the package.
    FConversionSettings& SettingsOf(const std::wstring& Package = L"/Game/BP_Door")
    {
        // Stays null until a node's Name equals Package. Package names are full paths such as
        // /Game/BP_Twin, not asset names.
        FConversionSettings* Found = nullptr;
        // Every node is visited. If two nodes shared a name, the last one visited would be
        // returned.
        Core->ForEachDependencyNode([&](DependencyNode& Node) {
            if (Node.Name == Package)
            {
                // The pointer refers to the node's own settings. Rows write through the returned
                // reference, and the next readiness check sees those changes.
                Found = &Node.ConversionSettings;
            }
        });
        if (Found == nullptr)
        {
            // The throw escapes Arrange and gtest reports it as a failure of the row, so a
            // misspelled package does not pass silently.
            throw std::logic_error("no node of that package");
        }
        return *Found;
    }
    // BP_Door, with its variable Width, to be merged into the class ADoor of the hand-written Door.h (whose class
    // body holds Body) and Door.cpp; the compile makes the class again.
    void DoorMergedInto(const std::string& Body)
    {
        // Starts from the generated-class setup above. The Door.h written there is replaced
        // straight away by the version that contains Body.
        DoorOnItsGeneratedClass();
        Write("Source/Sample/Public/Door.h",
              "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include \"Door.generated.h\"\n\n"
              "UCLASS()\nclass SAMPLE_API ADoor : public ASamplePawn\n{\n\tGENERATED_BODY()\n" +
                  Body + "};\n");
        // A source file beside the header lets the merge find one. The
        // AClassToMergeIntoWithoutItsSource row omits it and gets the "no source file was found"
        // message.
        Write("Source/Sample/Private/Door.cpp", "#include \"Door.h\"\n");
        // Width is added to the replacement Blueprint, which lacks it. This gives the merge a
        // member to add to ADoor.
        Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
        // The tree is collected after the header, source and variable are in place, because
        // collection sees the project as it is at that moment.
        ASSERT_TRUE(Collect(Door.Get()).IsValid());
        // The compile makes ADoor again, so a run can finish. The AnUndoOfAMergedFileEditedSince
        // row depends on this, since it needs a run that succeeds.
        CompileMakesNativeClasses();
    }
    // The backups' file system, whose operations fail where Fails says.
    void BackupsFailWhen(std::function<bool(const std::string& Operation, const std::wstring& Path)> Fails)
    {
        // The session's backups use this file system from now on. Fails receives each operation's
        // name and path, and returning true makes that operation fail.
        const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
        Files->FailWhen = std::move(Fails);
        // The core stores the shared pointer, so the fault-injecting file system outlives this
        // helper.
        Core->SetBackupFileSystem(Files);
    }
    // The session's folder, as the undo names it.
    std::wstring SessionFolder() { return Core->GetFileBackupManager()->GetSessionDirectory(); }
    // Static so that RefusedTreeTest, which is not a RunMessageTest, can begin its expected text
    // with the same first line.
    static std::wstring Refused() { return L"Quorification canceled, these assets cannot be converted as they are set up:\n"; }

    // The message as the user reads it there.
    std::wstring Read(EShown Shown)
    {
        // The Run, Undo and Dialog branches each start a run themselves, so Arrange must not start
        // one.
        switch (Shown)
        {
        case EShown::Node:
            // Reads the status text of the node named by ShownNode, from the readiness results,
            // without starting a run.
            return Readiness()[ShownNode].second;
        case EShown::Run:
            // The run is given no callback. Only its result message is compared, and its code is
            // ignored.
            return Core->Quorify(nullptr).Message;
        case EShown::Undo:
        {
            // An undo is read only after a run that succeeded (code 1). A refused or failed run
            // fails the row here, and the printed text shows why.
            const Results Run = Core->Quorify(nullptr);
            EXPECT_EQ(Run.Code, 1u) << WideToUtf8(Run.Message);
            // AfterRun stands for what the user does between the run and the undo: editing a file,
            // saving a package, adding a hard link, damaging the manifest or committing the
            // session.
            if (AfterRun)
            {
                AfterRun();
            }
            // The message of RestoreAllBackups is what the undo rows compare. Whether it succeeded
            // is not checked here.
            return Core->GetFileBackupManager()->RestoreAllBackups().Message;
        }
        case EShown::Dialog:
            // The run's result is ignored. The dialog it showed is what the row compares.
            Core->Quorify(nullptr);
            // Only the last dialog counts, written as its title, ": ", then its text. With no
            // dialog shown, the empty string makes the comparison fail and the diff shows the
            // whole expected text.
            return Scene.Dialogs.empty() ? std::wstring() : Scene.Dialogs.back().Title + L": " + Scene.Dialogs.back().Message;
        }
        // Reached only with a value outside EShown. The empty string then fails the row instead of
        // leaving the result undefined.
        return std::wstring();
    }

    using RunFixture::Build;
    using RunFixture::Collect;
    using RunFixture::CompileMakesNativeClasses;
    using RunFixture::Core;
    using RunFixture::HeaderPathOf;
    using RunFixture::MakeFolder;
    using RunFixture::NativeClassWithHeader;
    using RunFixture::Pawn;
    using RunFixture::ProjectPath;
    using RunFixture::Scene;
    using RunFixture::StopNote;
    using RunFixture::Write;
    using RunFixture::WriteHeader;
    // Rows reassign Door. The constructor builds it, DoorOnItsGeneratedClass rebinds it, and
    // several rows point it at Blueprints in other packages.
    StandIn::BlueprintRef Door;
    // The node whose status a row reads.
    std::wstring ShownNode = L"/Game/BP_Door";
    // What the user does between a run and its undo.
    std::function<void()> AfterRun;
};

const FMessageCase MessageCases[] = {
    // ---- A node's status in the Quorify Graph ----
    {"ANodeWhoseAssetCouldNotBeLoaded", EShown::Node,
     [](RunMessageTest& Test) {
         // The tree is collected and placed first, so the nodes exist before their assets are
         // dropped.
         Test.PrepareDoor();
         // Drops the asset of every node after collection, which makes readiness find nothing it
         // can load for BP_Door.
         Test.Core->ForEachDependencyNode([](DependencyNode& Node) { Node.Object.reset(); });
     },
     [](RunMessageTest&) -> std::wstring {
         return L"The asset of this node could not be loaded. Make sure /Game/BP_Door exists and opens in the editor "
                L"(restore it, or fix what it refers to), then choose the asset to quorify again.";
     }},
    // The door's file would be the header of a native type it holds.
    {"AHeaderThatHoldsATypeTheNodeDependsOn", EShown::Node,
     [](RunMessageTest& Test) {
         // The Hinge variable makes the tree depend on a native type whose header is Hinge.h in
         // the module's Public folder.
         Test.Door.Variable(EPropertyKind::Object, L"Hinge")
             .Of(Test.NativeClassWithHeader(L"Hinge", Test.Build.Object(), ""));
         Test.PrepareDoor();
         // Giving BP_Door the output file name Hinge points its generated header at Hinge.h, the
         // file that declares a type BP_Door depends on.
         Test.SettingsOf().OutputFileName = L"Hinge";
     },
     [](RunMessageTest& Test) {
         return L"Header file " + Test.ProjectPath("Source/Sample/Public/Hinge.h") +
                L" contains a conflicting dependency: Hinge. Give this node an output file name of its own.";
     }},
    {"ABlueprintThatFailedToCompile", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // This Status value is the one the row's message reports as "failed to compile". It is
         // set after collection, so the node exists when the status changes.
         Test.Door.Status(2);
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Node, BP_Door failed to compile. Exit the Quorify Graph and fix its errors before continuing.";
     }},
    {"AnAbstractBlueprint", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // Marked abstract after collection, so the node exists and readiness reports the abstract
         // class.
         Test.Door.Abstract();
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Node, BP_Door is abstract. Quorify does not accept abstract classes. Clear its Generate Abstract "
                L"Class setting, then choose the asset to quorify again.";
     }},
    {"AnAssetOfTheEngine", EShown::Node,
     [](RunMessageTest& Test) {
         // The third argument puts the Blueprint in a package under /Engine. ShownNode follows it,
         // because the status read is that node's.
         Test.Door = Test.Build.Blueprint(L"BP_EngineDoor", Test.Pawn, Test.Build.Package(L"/Engine/Doors/BP_EngineDoor"));
         Test.ShownNode = L"/Engine/Doors/BP_EngineDoor";
         Test.PrepareDoor();
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Asset, BP_EngineDoor is in the engine's Content directory. Replace usages with asset's native parent "
                L"or with an asset in this project before continuing.";
     }},
    // A warning, which the user confirms: the node is converted once confirmed.
    {"AnAssetOfAPlugin", EShown::Node,
     [](RunMessageTest& Test) {
         // A package under /DoorKit, outside /Game. This is a warning the user can confirm, and
         // the text names DoorKit as where the asset lives.
         Test.Door = Test.Build.Blueprint(L"BP_KitDoor", Test.Pawn, Test.Build.Package(L"/DoorKit/Doors/BP_KitDoor"));
         Test.ShownNode = L"/DoorKit/Doors/BP_KitDoor";
         Test.PrepareDoor();
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Asset, BP_KitDoor is not in the game's Content directory. Are you sure you want to Quorify this?\n"
                L"BP_KitDoor is in DoorKit";
     }},
    {"ATypeNameAnotherNodeHas", EShown::Node,
     [](RunMessageTest& Test) {
         // BP_Twin becomes a second node of the tree through the object variable Twin.
         Test.Door.Variable(EPropertyKind::Object, L"Twin")
             .Of(Test.Build.Blueprint(L"BP_Twin", Test.Pawn).GeneratedClass());
         Test.PrepareDoor();
         // BP_Twin is given BP_Door's own type name. The conflict appears on BP_Door's node and
         // names the other node, BP_Twin.
         Test.SettingsOf(L"/Game/BP_Twin").TypeName = L"BP_Door";
     },
     [](RunMessageTest&) -> std::wstring {
         return L"This node's type name conflicts with the following nodes: BP_Twin. Give each of them a type name of "
                L"its own.";
     }},
    {"AMemberNamedLikeTheType", EShown::Node,
     [](RunMessageTest& Test) {
         // Named as the type is named: type prefix A plus BP_Door gives ABP_Door, which is why the
         // message starts with that name.
         Test.Door.Variable(EPropertyKind::Float, L"ABP_Door");
         Test.PrepareDoor();
     },
     [](RunMessageTest&) -> std::wstring {
         return L"ABP_Door has a name conflict with one or more of its properties. Rename them in the editor so that "
                L"no two share a name and none is named like the type, then choose the asset to quorify again.";
     }},
    {"NoOutputFolder", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // An empty folder reaches the "empty output directory" case, which is separate from a
         // folder that does not exist.
         Test.SetOutputDirectory(L"");
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Invalid output directory, empty output directory. Choose the folder the generated files go to, "
                L"inside a code module of the project.";
     }},
    {"AnOutputFolderThatDoesNotExist", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // The folder is inside the module's folder but is never created.
         Test.SetOutputDirectory(Test.ProjectPath("Source/Sample/Doors"));
     },
     [](RunMessageTest& Test) {
         return L"Invalid output directory, output directory doesn't exist: " + Test.ProjectPath("Source/Sample/Doors") +
                L". Create it, or choose an existing folder inside a code module of the project.";
     }},
    {"NoFileName", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         Test.SettingsOf().OutputFileName.clear();
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Invalid output file name, empty file name. Give the node a file name.";
     }},
    {"AFileNameWindowsRefuses", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // '?' is one of the characters the message lists. Any one of them leads to the same text.
         Test.SettingsOf().OutputFileName = L"Door?";
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Invalid output file name, Door?: it holds one of < > : | ? *, which Windows does not take in a file "
                L"name. Choose another file name.";
     }},
    {"AnOutputFolderInNoModule", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // MakeFolder creates the folder, so this row reaches the "not in any module" case and not
         // the "doesn't exist" case.
         Test.SetOutputDirectory(Test.MakeFolder("Content/Doors"));
     },
     [](RunMessageTest& Test) {
         return L"Invalid output directory, output directory is not in any module: " + Test.ProjectPath("Content/Doors") +
                L". Choose a folder inside a code module of the project, below the folder that holds the module's "
                L"build rules (<Module>.build.cs).";
     }},
    {"AnOutputFolderThatLeadsOutOfItsModule", EShown::Node,
     [](RunMessageTest& Test) {
         Test.MakeFolder("Content");
         // Source/Sample/Doors is written under the module, but it is a link to Content. The
         // expected text uses canonical() so the resolved path is spelled as the platform resolves
         // it.
         std::filesystem::create_directory_symlink(Test.Scene.Project.Root() / "Content",
                                                   Test.Scene.Project.Root() / "Source/Sample/Doors");
         Test.PrepareDoor();
         Test.SetOutputDirectory(Test.ProjectPath("Source/Sample/Doors"));
     },
     [](RunMessageTest& Test) {
         return L"Invalid output directory, " + Test.ProjectPath("Source/Sample/Doors") +
                L" leaves its module Sample once links and \"..\" are resolved: it is " +
                Utf8ToWide(std::filesystem::canonical(Test.Scene.Project.Root() / "Content").string()) +
                L". Choose a folder inside the module itself.";
     }},
    {"ALinkWhereTheHeaderGoes", EShown::Node,
     [](RunMessageTest& Test) {
         // A real file is the link's target, so the link is valid and readiness meets a link, not
         // a missing file.
         Test.Write("Source/Sample/Public/Notes.h", "// Notes.\n");
         // BP_Door.h is the default header name the expected text names, and here it is a link to
         // Notes.h.
         std::filesystem::create_symlink(Test.Scene.Project.Root() / "Source/Sample/Public/Notes.h",
                                         Test.Scene.Project.Root() / "Source/Sample/Public/BP_Door.h");
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         return L"Invalid output file, " + Test.ProjectPath("Source/Sample/Public/BP_Door.h") +
                L" is a symbolic link, which the run never writes through. Remove the link, or choose another file "
                L"name.";
     }},
    {"ASourceFolderThatLeadsOutOfItsModule", EShown::Node,
     [](RunMessageTest& Test) {
         Test.MakeFolder("Content");
         // The whole Private folder is a link to Content, so BP_Door.cpp resolves to
         // Content/BP_Door.cpp, outside module Sample.
         std::filesystem::create_directory_symlink(Test.Scene.Project.Root() / "Content",
                                                   Test.Scene.Project.Root() / "Source/Sample/Private");
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         return L"Invalid output file, " + Test.ProjectPath("Source/Sample/Private/BP_Door.cpp") +
                L" leaves its module Sample once links and \"..\" are resolved: it is " +
                Utf8ToWide((std::filesystem::canonical(Test.Scene.Project.Root() / "Content") / "BP_Door.cpp").string()) +
                L". Choose a folder inside the module itself.";
     }},
    {"BuildRulesThatAreALink", EShown::Node,
     [](RunMessageTest& Test) {
         // The build rules are moved to Rules/ and a link is left at their old place. The module's
         // folder itself stays real.
         const std::filesystem::path Rules = Test.Scene.Project.Root() / "Source/Sample/Sample.build.cs";
         const std::filesystem::path Kept = Test.Scene.Project.Root() / "Rules/Sample.build.cs";
         std::filesystem::create_directories(Kept.parent_path());
         std::filesystem::rename(Rules, Kept);
         // The link's target exists, so readiness reports a link, not missing rules. The expected
         // text gives the canonical path of the target.
         std::filesystem::create_symlink(Kept, Rules);
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         return L"Invalid build rules file, " + Test.ProjectPath("Source/Sample/Sample.build.cs") +
                L" is a symbolic link to " +
                Utf8ToWide(std::filesystem::canonical(Test.Scene.Project.Root() / "Rules/Sample.build.cs").string()) +
                L": the run adds the modules the generated code needs to it, and never writes through a link. Put the "
                L"file itself in the link's place, or choose a folder of another module.";
     }},
    {"BuildRulesWithoutTheModulesConstructor", EShown::Node,
     [](RunMessageTest& Test) {
         // Valid-looking rules with an empty class body. Without the "public
         // Sample(ReadOnlyTargetRules Target)" constructor, the run has nowhere to add modules.
         Test.Write("Source/Sample/Sample.build.cs", "public class Sample : ModuleRules\n{\n}\n");
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         return L"Invalid output directory, the build rules of module Sample cannot take the modules the generated "
                L"code needs: " +
                Test.ProjectPath("Source/Sample/Sample.build.cs") +
                L": no constructor \"public Sample(ReadOnlyTargetRules Target)\" was found in it. Fix the build rules, "
                L"or choose a folder of another module.";
     }},
    {"NoTypeName", EShown::Node,
     [](RunMessageTest& Test) {
         // Set after collection, when the settings exist; clear() leaves an empty type name.
         Test.PrepareDoor();
         Test.SettingsOf().TypeName.clear();
     },
     [](RunMessageTest&) -> std::wstring { return L"Invalid type name, empty type name. Give the node a type name."; }},
    {"ATypeNameThatIsNoIdentifier", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // The prefix A is put in front of the name before the check, so "Front Door" is reported
         // as "AFront Door". The space is not an identifier character.
         Test.SettingsOf().TypeName = L"Front Door";
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Invalid type name, AFront Door is not a C++ identifier: it may hold only ASCII letters, digits and "
                L"underscores. Choose another type name.";
     }},
    {"AnExistingHeaderThatCannotBeRead", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // SamplePawn.h already exists in Public, so the run would merge into it instead of
         // writing a new file.
         Test.SettingsOf().OutputFileName = L"SamplePawn";
         // Reading the existing header fails, which is reported before anything else about that
         // header.
         Test.Scene.Files.FailingReads.insert(Test.ProjectPath("Source/Sample/Public/SamplePawn.h"));
     },
     [](RunMessageTest& Test) {
         return L"Invalid output file name, SamplePawn: the existing header " +
                Test.ProjectPath("Source/Sample/Public/SamplePawn.h") +
                L" cannot be read to merge into. Make it readable, or choose another file name.";
     }},
    {"AHandWrittenHeaderWithoutASource", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // Same file name as the row above, but the header can be read. It is hand-written and has
         // no SamplePawn.cpp, so the message names the missing source.
         Test.SettingsOf().OutputFileName = L"SamplePawn";
     },
     [](RunMessageTest& Test) {
         return L"Invalid output file name, SamplePawn: the existing header " +
                Test.ProjectPath("Source/Sample/Public/SamplePawn.h") +
                L" was not generated by Quorify, and it cannot be merged into as its source file " +
                Test.ProjectPath("Source/Sample/Private/SamplePawn.cpp") +
                L" cannot be read. Make the source file readable, or choose another file name.";
     }},
    {"AClassToMergeIntoWhoseHeaderIsGone", EShown::Node,
     [](RunMessageTest& Test) {
         // Readiness now merges BP_Door into ADoor, whose header is Door.h.
         Test.DoorOnItsGeneratedClass();
         // The source exists, so the only missing piece this row produces is the header.
         Test.Write("Source/Sample/Private/Door.cpp", "#include \"Door.h\"\n");
         Test.PrepareDoor();
         // The header is removed after collection. Collection found the class, and only the
         // readiness check that follows sees the header gone.
         std::filesystem::remove(Test.Scene.Project.Root() / "Source/Sample/Public/Door.h");
     },
     [](RunMessageTest& Test) {
         return L"Cannot merge into the native parent class: its header file was not found at " +
                Test.ProjectPath("Source/Sample/Public/Door.h") +
                L". Put the class's header back there, then choose the asset to quorify again.";
     }},
    {"AClassToMergeIntoWithoutItsSource", EShown::Node,
     [](RunMessageTest& Test) {
         Test.DoorOnItsGeneratedClass();
         // No Door.cpp is written, so the class's header is found but it has no source file.
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         return L"Cannot merge into the native parent class: no source file was found for its header " +
                Test.ProjectPath("Source/Sample/Public/Door.h") +
                L". Put the class's source file back in its module, then choose the asset to quorify again.";
     }},
    // The editor's own reason, as it gives it.
    {"AClassNameTheEditorRefuses", EShown::Node,
     [](RunMessageTest& Test) {
         Test.Scene.RejectedClassNames[L"ABP_Door"] = L"A class named ABP_Door already exists.";
         Test.PrepareDoor();
     },
     [](RunMessageTest&) -> std::wstring { return L"A class named ABP_Door already exists."; }},
    {"ATypeNameTheEngineDeclares", EShown::Node,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // Prefix F plus type name String gives FString, which the engine declares already.
         Test.SettingsOf().TypePrefix = L"F";
         Test.SettingsOf().TypeName = L"String";
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Invalid type name, FString is declared by the engine already. Choose another type name.";
     }},
    // What filling the Blueprint's context found that it cannot convert.
    {"ADefaultThatCannotBeRead", EShown::Node,
     [](RunMessageTest& Test) {
         // The struct has only the member Count. The default below also names Missing.
         StandIn::StructRef Hinge = Test.Build.NativeStruct(L"Hinge", L"Sample");
         Hinge.Property(EPropertyKind::Int, L"Count");
         // The struct default is given as text. Its second member name is one the struct lacks,
         // and the message quotes the whole text back.
         Test.Door.Variable(EPropertyKind::Struct, L"Hinge", L"(Count=1,Missing=2)").Of(Hinge);
         Test.PrepareDoor();
     },
     [](RunMessageTest&) -> std::wstring {
         return L"The default value of the variable Hinge of BP_Door cannot be read, it names Missing, a member its "
                L"struct does not have: (Count=1,Missing=2). Fix or reset that default in the editor, then choose the "
                L"asset to quorify again.";
     }},
    {"AMemberTypeWhoseHeaderIsNotFound", EShown::Node,
     [](RunMessageTest& Test) {
         // The include path points at Doors/Lock.h, which is never written. The message lists each
         // folder that was searched.
         Test.Door.Variable(EPropertyKind::Object, L"Lock")
             .Of(Test.Build.NativeClass(L"Lock", Test.Build.Object(), L"Sample").Meta(L"IncludePath", L"Doors/Lock.h"));
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         return L"Unable to load contents from: the header of ULock (/Script/Sample.Lock), the type of the variable "
                L"Lock of BP_Door, is not found: \"Doors/Lock.h\" was looked for in the Public and Classes folders of "
                L"the module folder " +
                Test.ProjectPath("Source/Sample") +
                L" and in that folder itself (folder names ignoring case). Put the header where its module keeps its "
                L"headers, or correct the type's include path, then compile and run Quorify again.";
     }},
    {"AParentWhoseHeaderIsNotFound", EShown::Node,
     [](RunMessageTest& Test) {
         // The parent's include path names LostPawn.h, which is never written, so the parent's
         // header cannot be found.
         Test.Door = Test.Build.Blueprint(
             L"BP_LostDoor", Test.Build.NativeClass(L"LostPawn", Test.Pawn, L"Sample").Meta(L"IncludePath", L"LostPawn.h"));
         // The node read is the new Blueprint's, not the default /Game/BP_Door.
         Test.ShownNode = L"/Game/BP_LostDoor";
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         return L"Unable to load contents from: the header of ALostPawn (/Script/Sample.LostPawn), the parent class "
                L"of BP_LostDoor, is not found: \"LostPawn.h\" was looked for in the Public and Classes folders of the "
                L"module folder " +
                Test.ProjectPath("Source/Sample") +
                L" and in that folder itself (folder names ignoring case). Put the header where its module keeps its "
                L"headers, or correct the class's include path, then compile and run Quorify again.";
     }},
    {"AParentWhoseHeaderIsEmpty", EShown::Node,
     [](RunMessageTest& Test) {
         // Writes the class with an empty body. The WriteHeader call that follows then overwrites
         // the header with no text at all.
         StandIn::ClassRef Empty = Test.NativeClassWithHeader(L"EmptyPawn", Test.Pawn, "");
         // An empty header reaches "cannot be read or is empty", not "is not found", because the
         // file exists.
         Test.WriteHeader(L"EmptyPawn", "");
         Test.Door = Test.Build.Blueprint(L"BP_BareDoor", Empty);
         Test.ShownNode = L"/Game/BP_BareDoor";
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         return L"Unable to load contents from: " + Test.HeaderPathOf(L"EmptyPawn") +
                L": the header of AEmptyPawn (/Script/Sample.EmptyPawn), the parent class of BP_BareDoor, cannot be "
                L"read or is empty. Make it readable, then run Quorify again.";
     }},
    {"AParentWithAPrivateConstructor", EShown::Node,
     [](RunMessageTest& Test) {
         // The class body declares the constructor with no access specifier before it, and
         // readiness reports it as private.
         StandIn::ClassRef Sealed = Test.NativeClassWithHeader(
             L"SealedPawn", Test.Pawn, "\tASealedPawn(const FObjectInitializer& ObjectInitializer);\n");
         Test.Door = Test.Build.Blueprint(L"BP_SealedDoor", Sealed);
         Test.ShownNode = L"/Game/BP_SealedDoor";
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         return L"Parent class 'ASealedPawn' has a private constructor. Child classes cannot call the parent "
                L"constructor, which will result in compilation errors. Make the constructor public or protected in: " +
                Test.HeaderPathOf(L"SealedPawn");
     }},
    {"ADispatcherWithMoreParametersThanADelegateTakes", EShown::Node,
     [](RunMessageTest& Test) {
         // The dispatcher's signature function is created on the generated class. Its parameters
         // are what readiness counts.
         StandIn::FunctionRef Signature = Test.Door.GeneratedClass().Function(L"OnStruck__DelegateSignature");
         // Ten parameters, P0 to P9, one more than the 9 the message says a native delegate takes.
         for (int Index = 0; Index < 10; ++Index)
         {
             Signature.Param(EPropertyKind::Float, L"P" + std::to_wstring(Index));
         }
         // The multicast delegate variable OnStruck is tied to the signature, so its parameters
         // count against the dispatcher.
         Test.Door.Variable(EPropertyKind::MulticastDelegate, L"OnStruck").Of(Signature);
         Test.PrepareDoor();
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Event dispatcher 'OnStruck' has 10 parameters, and a native delegate takes at most 9. Pass some of "
                L"them together in a struct before converting.";
     }},

    // ---- A run's result ----
    {"ARunWithoutATree", EShown::Run, [](RunMessageTest&) {},
     [](RunMessageTest&) -> std::wstring {
         // No Arrange at all: nothing is collected, so the run finds an empty tree.
         return L"No assets to quorify. Quorification canceled. Choose a Blueprint, a user-defined struct or a "
                L"user-defined enum to quorify first.";
     }},
    {"AnAssetOfNoKindThatConverts", EShown::Run,
     [](RunMessageTest& Test) {
         // A data table of a user-defined struct is collected. The message names the kind of asset
         // the user chose and the three kinds that convert.
         Test.Collect(Test.Build.DataTable(L"DT_Rows", Test.Build.UserStruct(L"Row")));
     },
     [](RunMessageTest&) -> std::wstring {
         return L"No assets to quorify. Quorification canceled. Preparing DT_Rows failed: Object is non-Quorifiable "
                L"type. /Game/DT_Rows.DT_Rows is a DataTable: choose a Blueprint, a user-defined struct or a "
                L"user-defined enum to quorify (the assets that use them are updated with them).";
     }},
    // Each node that is not ready with the first line of its own message (a tree of many: RefusedTreeTest).
    {"ATreeWithANodeThatIsNotReady", EShown::Run,
     [](RunMessageTest& Test) {
         // Two missing headers, Lock before Latch. The run's message quotes the node's first
         // reason, which is the one for Lock.
         for (const wchar_t* Name : {L"Lock", L"Latch"})
         {
             Test.Door.Variable(EPropertyKind::Object, Name)
                 .Of(Test.Build.NativeClass(Name, Test.Build.Object(), L"Sample")
                         .Meta(L"IncludePath", L"Doors/" + std::wstring(Name) + L".h"));
         }
         // The order in which the variables were added decides which missing header comes first in
         // the node's message.
         Test.PrepareDoor();
     },
     [](RunMessageTest& Test) {
         // The node's reason is prefixed with its package path and followed by "(its node says
         // more)", since only its first line is shown.
         return RunMessageTest::Refused() +
                L"/Game/BP_Door: Unable to load contents from: the header of ULock (/Script/Sample.Lock), the type of "
                L"the variable Lock of BP_Door, is not found: \"Doors/Lock.h\" was looked for in the Public and "
                L"Classes folders of the module folder " +
                Test.ProjectPath("Source/Sample") +
                L" and in that folder itself (folder names ignoring case). Put the header where its module keeps its "
                L"headers, or correct the type's include path, then compile and run Quorify again. (its node says "
                L"more)";
     }},
    // Nothing to do: the class has every member of the Blueprint already.
    {"ABlueprintMergedWithNothingNew", EShown::Run,
     [](RunMessageTest& Test) {
         // The Blueprint on ADoor has no Width, because the rebinding drops the constructor's
         // variable. The class therefore already holds every member.
         Test.DoorOnItsGeneratedClass();
         Test.Write("Source/Sample/Private/Door.cpp", "#include \"Door.h\"\n");
         // No compile setup and no placed outputs: the run ends before writing anything.
         ASSERT_TRUE(Test.Collect(Test.Door.Get()).IsValid());
     },
     [](RunMessageTest&) -> std::wstring { return L"No Requorification needed"; }},
    // The compile made no class of the generated code: the run stops before it re-parents the door.
    {"ANativeClassTheCompileDidNotMake", EShown::Run, [](RunMessageTest& Test) { Test.PrepareDoor(); },
     [](RunMessageTest& Test) {
         return L"Failed to find quorified UClass for ABP_Door: after compiling, the editor knows no native class "
                L"ABP_Door for BP_Door. Make sure the project compiles and the editor loads the module's new classes "
                L"(restart the editor when live coding did not add them), then run Quorify again." +
                Test.StopNote(L"BP_Door", L"re-parenting BP_Door") +
                L"\n\nAll modified files have been restored to their original state.\n\nThese assets were changed in "
                L"the editor, which a restore of files cannot undo; reload them without saving: /Game/BP_Door";
     }},
    // A failure whose text is the failing step's own: the message says what was being converted and what to do.
    {"AnInternalFailure", EShown::Run,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // The exception's what() text starts the run's message, followed by the stop note for the
         // compiling step.
         Test.Scene.Editor.OnCompiled = [] { throw std::runtime_error("Expected '.' character not found"); };
     },
     [](RunMessageTest& Test) {
         return L"Expected '.' character not found" + Test.StopNote(L"BP_Door", L"compiling") +
                L"\n\nAll modified files have been restored to their original state.";
     }},
    {"ACompileThatFailsAndIsUndone", EShown::Run,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // The compile fails, so the run asks the user whether to restore. The queued answer is
         // taken from DialogAnswers.
         Test.Scene.Editor.bCompileSucceeds = false;
         // With answer 1 the expected result reports the code files restored. The
         // ACompileThatFails dialog row answers 0 and reads the question instead.
         Test.Scene.DialogAnswers.Answers = {1};
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Failed to compile. See Output Log and/or Live Coding console window for details\n\nAll modified "
                L"code files have been restored to their original state.";
     }},
    {"ProjectFilesThatFailAndAreKept", EShown::Run,
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         // Project-file generation fails. With answer 0 the expected result is only the failure,
         // with no restore note.
         Test.Scene.Editor.bGenerateProjectFilesSucceeds = false;
         Test.Scene.DialogAnswers.Answers = {0};
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Failed to generate project files. See Output Log for details";
     }},
    // The run converted the door, but its enum's native type was not made: what refers to the enum keeps it.
    {"ATypeNoNativeTypeReplaced", EShown::Run,
     [](RunMessageTest& Test) {
         // The Byte variable State refers to the user enum DoorState. The run converts the door
         // but makes no native enum, so DoorState is listed as not replaced.
         Test.Door.Variable(EPropertyKind::Byte, L"State")
             .Of(Test.Build.UserEnum(L"DoorState").Entry(L"NewEnumerator0", L"Closed"));
         Test.DoorConverts();
     },
     [](RunMessageTest&) -> std::wstring {
         return L"References not updated (no native type replaced them): DoorState";
     }},
    {"APackageWhoseFileIsNotKnown", EShown::Run,
     [](RunMessageTest& Test) {
         // The editor names no file for BP_Door's package, so the backup cannot hold it. The run
         // still reports success with this note.
         Test.Scene.Assets.PackagesWithoutFile.insert(L"/Game/BP_Door");
         Test.DoorConverts();
     },
     [](RunMessageTest&) -> std::wstring {
         return L"The files of these packages could not be backed up, so restoring the backup session will not put "
                L"them back: /Game/BP_Door: the editor names no file for it. To undo the run, put them back from "
                L"source control or a copy of your own.";
     }},

    // The class's body uses a macro the reading finds no definition of: what it declares cannot be told.
    {"AMergeIntoABodyThatUsesAMacroDefinedNowhere", EShown::Run,
     [](RunMessageTest& Test) { Test.DoorMergedInto("\tMISSING_VITALS()\n"); },
     [](RunMessageTest& Test) {
         // The header path appears three times in the expected text, so it is computed once.
         const std::wstring Header = Test.ProjectPath("Source/Sample/Public/Door.h");
         return L"Cannot merge into ADoor: its body uses the macro MISSING_VITALS at line 10 of " + Header +
                L", and no definition of it holds there in the editor's or the game's build (" + Header +
                L" and every file it includes were read as the editor's and the game's build compile them, each "
                L"include looked for beside the file that includes it and in the modules Sample, Core, CoreUObject "
                L"and Engine), so the members it declares cannot be kept apart from those the Blueprint adds: define "
                L"it in a header that " +
                Header +
                L" includes, or include the header that defines it there (found beside it or in one of those "
                L"modules), and convert again";
     }},
    // The user saves the header the run makes as the run writes it: the run stops there, before writing over it.
    {"AFileSavedWhileTheRunWritesIt", EShown::Run,
     [](RunMessageTest& Test) {
         // A run that gets far enough to write its header.
         Test.DoorConverts();
         // Called before each file write the run makes. The user's edit is made once, at the first
         // write into Public while BP_Door.h does not yet exist. After the edit the file exists,
         // so later writes do not trigger it again.
         Test.Scene.Files.BeforeWrite = [&Test](const std::wstring& Path) {
             // The header is written under a temporary name beside it, then renamed into place.
             if (Path.starts_with(Test.ProjectPath("Source/Sample/Public/")) &&
                 !std::filesystem::exists(Test.Scene.Project.Root() / "Source/Sample/Public/BP_Door.h"))
             {
                 // Writes the user's own content at the final name before the run's rename. The
                 // run must find the change and stop there, leaving "// Mine." as it is.
                 Test.Scene.Project.EditAsTheUser("Source/Sample/Public/BP_Door.h", "// Mine.\n");
             }
         };
     },
     [](RunMessageTest& Test) {
         return L"The run stopped before writing " + Test.ProjectPath("Source/Sample/Public/BP_Door.h") +
                L": it changed while the run wrote it; nothing of yours was written over: convert again";
     }},
    // The door's package file has a second name, which the editor's save in place would change too.
    {"APackageFileWithASecondName", EShown::Run,
     [](RunMessageTest& Test) {
         // The package is saved in the Arrange step so that its file exists on disk before the
         // hard link is made.
         Test.DoorConverts();
         StandIn::SavePackage(Test.Scene, L"/Game/BP_Door");
         const std::filesystem::path Package = StandIn::PackageFile(Test.Scene, L"/Game/BP_Door");
         std::filesystem::create_directories(Test.Scene.Project.Root() / "Shared");
         // A second name for the package file, made before the run. Backing up the package fails,
         // and the run stops with nothing changed.
         std::filesystem::create_hard_link(Package, Test.Scene.Project.Root() / "Shared/BP_Door.uasset");
     },
     [](RunMessageTest& Test) {
         return L"Failed to backup package file of /Game/BP_Door, so the run stopped before it changed the package: "
                L"Failed to create backup of: " +
                Test.ProjectPath("Content/BP_Door.uasset") +
                L": it has 2 names (hard links), and an undo would put it back under this one only, leaving the "
                L"others changed; give it a single name (copy it over itself) and try again" +
                Test.StopNote(L"BP_Door", L"backing up the package files of the assets it changes") +
                L"\n\nNothing was changed: every file is as it was before the run.";
     }},
    // The build rules cannot be read back to check the copy the backup made of them.
    {"ABackupCopyThatCannotBeVerified", EShown::Run,
     [](RunMessageTest& Test) {
         Test.DoorConverts();
         const std::wstring Rules = Test.ProjectPath("Source/Sample/Sample.build.cs");
         // Only reading the build rules fails. Copying them into the backup succeeds, but checking
         // the copy against them cannot, which gives the integrity-verification message.
         Test.BackupsFailWhen([Rules](const std::string& Operation, const std::wstring& Path) {
             // The path is compared in the same form ProjectPath gives, so this matches only the
             // build rules file.
             return Operation == "OpenForReading" && Path == Rules;
         });
     },
     [](RunMessageTest& Test) {
         return L"Failed to backup module dependency file: Backup integrity verification failed for: " +
                Test.ProjectPath("Source/Sample/Sample.build.cs") +
                L": it could not be read to check its backup copy against it; make sure it can be read, then convert "
                L"again\n\nAll modified files have been restored to their original state.";
     }},

    // ---- An undo's result ----
    {"AnUndo", EShown::Undo, [](RunMessageTest& Test) { Test.DoorConverts(); },
     [](RunMessageTest&) -> std::wstring {
         return L"The run's packages are on disk again as they were before it, but the editor still holds them as the "
                L"run left them; reload them without saving: /Game/BP_Door";
     }},
    // A generated file the user edited after the run: kept aside, named by its path in the project, then removed.
    {"AnUndoOfAGeneratedFileEditedSince", EShown::Undo,
     [](RunMessageTest& Test) {
         Test.DoorConverts();
         // Changes the header the run generated. The undo keeps a copy under the session's
         // Replaced folder, with separators turned into "__": Source/Sample/Public/BP_Door.h
         // becomes Replaced/Source__Sample__Public__BP_Door.h.
         Test.AfterRun = [&Test] { Test.Write("Source/Sample/Public/BP_Door.h", "// Mine now.\n"); };
     },
     [](RunMessageTest& Test) -> std::wstring {
         return L"The run's packages are on disk again as they were before it, but the editor still holds them as the "
                L"run left them; reload them without saving: /Game/BP_Door\n\nThese files the run made changed after "
                L"it wrote them; the undo kept each as it was, then removed it: " +
                Test.ProjectPath("Source/Sample/Public/BP_Door.h") + L" (kept as " +
                Test.Core->GetFileBackupManager()->GetSessionDirectory() +
                L"Replaced/Source__Sample__Public__BP_Door.h).";
     }},
    // A file the run merged into, which the user edited after the run: kept aside, then put back as it was.
    {"AnUndoOfAMergedFileEditedSince", EShown::Undo,
     [](RunMessageTest& Test) {
         // An empty Body: the run merges Width into Door.h and Door.cpp, which existed before it.
         Test.DoorMergedInto("");
         // Changes the merged header after the run. The undo keeps the user's version aside and
         // puts back what was there before the run.
         Test.AfterRun = [&Test] { Test.Scene.Project.EditAsTheUser("Source/Sample/Public/Door.h", "// Mine now.\n"); };
     },
     [](RunMessageTest& Test) {
         return L"The run's packages are on disk again as they were before it, but the editor still holds them as the "
                L"run left them; reload them without saving: /Game/BP_Door\n\nThese files changed after the run "
                L"wrote them; the undo kept each as it was, then put back what was there before the run: " +
                Test.ProjectPath("Source/Sample/Public/Door.h") + L" (kept as " + Test.SessionFolder() +
                L"Replaced/Source__Sample__Public__Door.h).";
     }},
    // The editor saved the converted Blueprint after the run: its package file may hold work saved since.
    {"AnUndoOfAPackageSavedSince", EShown::Undo,
     [](RunMessageTest& Test) {
         Test.DoorConverts();
         // Saving after the run changes the package file. The undo still puts it back and keeps
         // the replaced file in the session.
         Test.AfterRun = [&Test] { StandIn::SavePackage(Test.Scene, L"/Game/BP_Door"); };
     },
     [](RunMessageTest& Test) {
         return L"The run's packages are on disk again as they were before it, but the editor still holds them as the "
                L"run left them; reload them without saving: /Game/BP_Door\n\nThe undo kept the package files it "
                L"replaced or deleted, as the editor may have saved work in them since the run: " +
                Test.ProjectPath("Content/BP_Door.uasset") + L" (kept as " + Test.SessionFolder() +
                L"Replaced/Content__BP_Door.uasset).";
     }},
    // The package file gained a second name after the run: putting it back under one would leave the other changed.
    {"AnUndoOfAPackageFileWithASecondName", EShown::Undo,
     [](RunMessageTest& Test) {
         // Saved before the run so that the package file exists and is backed up with a single
         // name.
         StandIn::SavePackage(Test.Scene, L"/Game/BP_Door");
         // The run happens between the save and the link, so the backup succeeds.
         Test.DoorConverts();
         // The hard link is added only after the run. The undo then meets a file with 2 names and
         // leaves it as it is.
         Test.AfterRun = [&Test] {
             std::filesystem::create_directories(Test.Scene.Project.Root() / "Shared");
             // The package file and Shared/BP_Door.uasset are the same file under two names.
             std::filesystem::create_hard_link(StandIn::PackageFile(Test.Scene, L"/Game/BP_Door"),
                                               Test.Scene.Project.Root() / "Shared/BP_Door.uasset");
         };
     },
     [](RunMessageTest& Test) {
         // The package path appears three times in the expected text: in the "Not restored" list,
         // in the reason, and again in the list of packages that could not be put back.
         const std::wstring Package = Test.ProjectPath("Content/BP_Door.uasset");
         return L"Some files could not be restored. See FailedFiles for details. Not restored: " + Package +
                L".\n\n" + Package +
                L": it has 2 names (hard links), and putting it back under this one would leave the others as they "
                L"are; give it a single name and try again\n\nThese packages of the run could not be put back: "
                L"/Game/BP_Door (its file could not be restored). The editor holds them as the run left them: reload "
                L"each without saving, and put back the file of one saved since the run from source control or a "
                L"copy of your own.";
     }},
    // The session's manifest, read again, has an entry with a value of the wrong type: its file is left as it is.
    {"AnUndoOfASessionWithADamagedManifestEntry", EShown::Undo,
     [](RunMessageTest& Test) {
         // A successful run writes the manifest that this AfterRun then damages.
         Test.DoorConverts();
         Test.AfterRun = [&Test] {
             // The concrete manager is used because LoadManifest is called on it below.
             const std::shared_ptr<FileBackupManager> Backups = Test.Core->GetBackupManager();
             const std::filesystem::path Manifest =
                 std::filesystem::path(WideToUtf8(Backups->GetSessionDirectory().GetData())) / "manifest.json";
             // The manifest is read and written as bytes, so its line endings are kept.
             std::string Text = RunTesting::ReadBytes(Manifest);
             // Finds the OriginalSize key of the entry that follows "BP_Door.h\"", so only that
             // file's entry is damaged.
             const std::size_t Size = Text.find("\"OriginalSize\": ", Text.find("BP_Door.h\""));
             ASSERT_NE(Size, std::string::npos) << Text;
             // The end of the value is patched first, at the first comma or line end after the
             // key, and the opening quote after it. For example, "OriginalSize": 123, becomes
             // "OriginalSize": "1230", which is a string and not an unsigned integer.
             Text.insert(Text.find_first_of(",\r\n", Size), "0\"");
             // 16 is the length of "OriginalSize": with its quotes, colon and space (1+12+1+1+1),
             // so Size + 16 is where the value starts.
             Text.insert(Size + 16, "\"");
             std::ofstream(Manifest, std::ios::binary) << Text;
             // Reloads the manifest so the undo acts on the damaged text, not on what the manager
             // held in memory.
             ASSERT_TRUE(Backups->LoadManifest());
         };
     },
     [](RunMessageTest& Test) {
         // The header is both the file that is not restored and the entry named as damaged.
         const std::wstring Header = Test.ProjectPath("Source/Sample/Public/BP_Door.h");
         return L"Some files could not be restored. See FailedFiles for details. Not restored: " + Header +
                L".\n\nThis undo may be partial: the backup session's manifest has entries that are damaged or unsafe "
                L"to act on, and their files are left as they are: " +
                Header +
                L" (its manifest entry is damaged: \"OriginalSize\" is not an unsigned integer). Put those back by "
                L"hand.\n\nThe run's packages are on disk again as they were before it, but the editor still holds "
                L"them as the run left them; reload them without saving: /Game/BP_Door";
     }},
    {"AnUndoAfterTheRunWasKept", EShown::Undo,
     [](RunMessageTest& Test) {
         // The run succeeds first, so a session exists to commit.
         Test.DoorConverts();
         // Committing ends the session, so the undo that follows finds no active session.
         Test.AfterRun = [&Test] { Test.Core->GetFileBackupManager()->CommitSession(false); };
     },
     [](RunMessageTest&) -> std::wstring { return L"No active backup session"; }},

    // ---- A dialog ----
    {"ACompileThatFails", EShown::Dialog,
     [](RunMessageTest& Test) {
         // The same failing compile as ACompileThatFailsAndIsUndone, but this row reads the dialog
         // that asks about it.
         Test.PrepareDoor();
         Test.Scene.Editor.bCompileSucceeds = false;
         // The answer is queued so the run does not wait for one. The dialog shown before the
         // answer is what is compared.
         Test.Scene.DialogAnswers.Answers = {0};
     },
     [](RunMessageTest&) -> std::wstring {
         return L"Compilation Failed: Would you like to restore the modified code files back to their unmodified "
                L"state before this Quorification run?";
     }},
};

TEST_P(RunMessageTest, EachMessageSaysWhatHappenedAndWhatToDo)
{
    // Arrange runs first, on this fixture. Rows that change settings rely on the tree having been
    // collected within Arrange.
    GetParam().Arrange(*this);

    // The message is read before the expected text is built, because undo texts name the session
    // folder, which exists only once the run has begun its session.
    const std::wstring Read = this->Read(GetParam().Shown);

    // The whole text is compared, so any change of wording, order or punctuation fails its row.
    EXPECT_EQ(Read, GetParam().Message(*this));
}

// Each row's Name becomes the test's name, so a failure names the row.
INSTANTIATE_TEST_SUITE_P(Messages, RunMessageTest, testing::ValuesIn(MessageCases),
                         [](const testing::TestParamInfo<FMessageCase>& Info) { return Info.param.Name; });

// A tree of 2,001 Blueprints, none ready: the run's message names a few of them with why, then counts the others,
// each of which keeps its own message on its node.
class RefusedTreeTest : public RunFixture
{
};

// BP_House depends on 2,000 rooms, which makes 2,001 nodes, all with the same missing output
// folder.
TEST_F(RefusedTreeTest, ARefusedRunOfThousandsOfAssetsNamesAFewAndCountsTheRest)
{
    StandIn::BlueprintRef House = Build.Blueprint(L"BP_House", Pawn);
    constexpr int Rooms = 2000;
    for (int Index = 0; Index < Rooms; ++Index)
    {
        const std::wstring Name = L"BP_Room" + std::to_wstring(Index);
        House.Variable(EPropertyKind::Object, Name).Of(Build.Blueprint(Name, Pawn).GeneratedClass());
    }
    ASSERT_TRUE(Collect(House.Get()).IsValid());
    // The folder is under the module but never created, so every node fails the same check.
    const std::wstring Missing = ProjectPath("Source/Sample/Rooms");
    // Applied to every node. No node is ready, so the run is refused before it changes anything.
    Core->ForEachDependencyNode([&](DependencyNode& Node) { Node.ConversionSettings.OutputDirectory = Missing; });

    const Results R = Core->Quorify(nullptr);

    const std::wstring Why = L"Invalid output directory, output directory doesn't exist: " + Missing +
                             L". Create it, or choose an existing folder inside a code module of the project.";
    std::wstring Expected = RunMessageTest::Refused();
    // The message names the first five nodes. The expected list holds BP_Room0 to BP_Room4 in that
    // order, and BP_House is not among them.
    for (int Index = 0; Index < 5; ++Index)
    {
        Expected += L"/Game/BP_Room" + std::to_wstring(Index) + L": " + Why + L"\n";
    }
    // 2,001 nodes minus the 5 named leaves 1,996 counted.
    Expected += L"and 1996 more, each with why on its node in the Quorify Graph.";
    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, Expected);
    // Counts the nodes while checking that each one's status holds the whole reason, not only the
    // five named in the message.
    std::size_t Nodes = 0;
    Core->ForEachDependencyNode([&](DependencyNode& Node) {
        ++Nodes;
        EXPECT_EQ(Node.ConversionSettings.StatusMessage, Why) << WideToUtf8(Node.Name);
    });
    // 2,000 rooms plus BP_House, so each Blueprint got a node.
    EXPECT_EQ(Nodes, static_cast<std::size_t>(Rooms + 1));
}

// A run that changed many assets in the editor and then failed names a few of them and counts the rest; the log
// names every one, for the user who reloads them.
TEST_F(RefusedTreeTest, AFailedRunThatChangedManyAssetsNamesAFewAndTheLogNamesThemAll)
{
    // 1 house and 7 rooms, so the run changes 8 assets in the editor.
    StandIn::BlueprintRef House = Build.Blueprint(L"BP_House", Pawn);
    constexpr int Rooms = 7;
    for (int Index = 0; Index < Rooms; ++Index)
    {
        const std::wstring Name = L"BP_Room" + std::to_wstring(Index);
        House.Variable(EPropertyKind::Object, Name).Of(Build.Blueprint(Name, Pawn).GeneratedClass());
    }
    // Kept on their Blueprint parents: the editor knows no native classes of them after the stand-in's compile.
    FRunServices WithoutPostProcessor = MakeDefaultRunServices();
    // With no post processor the Blueprints keep their Blueprint parents, so the editor knows no
    // native classes of them after the compile.
    WithoutPostProcessor.MakePostProcessor = nullptr;
    // The run services are replaced before Collect, so collection and the run both use them.
    Core->SetRunServices(std::move(WithoutPostProcessor));
    ASSERT_TRUE(Collect(House.Get()).IsValid());
    PlaceOutputs();
    // Cleared after collection and placement, so only log lines from the run are searched below.
    Scene.Logs.clear();

    // The host's callback throws after the run has changed assets, which gives a failed run (code
    // 2) that lists them.
    const Results R = Core->Quorify([](Results) { throw std::runtime_error("The host's callback failed"); });

    ASSERT_EQ(R.Code, 2u);
    const std::wstring Note = L"save them to keep the run; to undo it, restore the backup session and reload them "
                              L"without saving: ";
    const std::size_t Listed = R.Message.find(Note);
    ASSERT_NE(Listed, std::wstring::npos) << WideToUtf8(R.Message);
    // The list is the text after the note, up to the end of the message.
    const std::wstring List = R.Message.substr(Listed + Note.size());
    // 8 changed assets minus 3 counted leaves 5 named in the message.
    EXPECT_NE(List.find(L" and 3 more (the log names them all)"), std::wstring::npos) << WideToUtf8(List);
    // The list ends the message on one line, with nothing after it.
    EXPECT_EQ(List.find(L'\n'), std::wstring::npos);
    std::wstring Logged;
    for (const StandIn::LogLine& Line : Scene.Logs)
    {
        if (Line.Message.starts_with(L"Assets the run changed in the editor: "))
        {
            // If several lines match, the last one is kept.
            Logged = Line.Message;
        }
    }
    // BP_House and the first and last rooms are checked. BP_Room6 is among the assets the message
    // counts without naming, so only the log holds it.
    for (const wchar_t* Asset : {L"/Game/BP_House", L"/Game/BP_Room0", L"/Game/BP_Room6"})
    {
        EXPECT_NE(Logged.find(Asset), std::wstring::npos) << WideToUtf8(Asset);
    }
}
} // namespace
