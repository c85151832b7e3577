// The messages a user reads when a run cannot convert what was chosen, or stops: each keeps the system's own text at
// its start and says what was being converted and what the user can do.
#include "Run/RunFixture.h"

#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class RunMessageTest;

struct FMessageCase
{
    const char* Name;
    // Sets the run up so that it ends with the message.
    std::function<void(RunMessageTest&)> Arrange;
    std::function<std::wstring(RunMessageTest&)> Message;
};

void PrintTo(const FMessageCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class RunMessageTest : public RunFixture, public testing::WithParamInterface<FMessageCase>
{
public:
    RunMessageTest() : Door(Build.Blueprint(L"BP_Door", Pawn))
    {
        Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    }

    // The door collected, its output in the module's public folder.
    void PrepareDoor()
    {
        ASSERT_TRUE(Collect(Door.Get()).IsValid());
        PlaceOutputs();
    }
    void SetOutputDirectory(const std::wstring& Folder)
    {
        Core->ForEachDependencyNode([&](DependencyNode& Node) { Node.ConversionSettings.OutputDirectory = Folder; });
    }

    using RunFixture::Build;
    using RunFixture::Collect;
    using RunFixture::Core;
    using RunFixture::MakeFolder;
    using RunFixture::Pawn;
    using RunFixture::ProjectPath;
    using RunFixture::Scene;
    using RunFixture::StopNote;
    StandIn::BlueprintRef Door;
};

const std::wstring RefusedLead = L"Quorification canceled, these assets cannot be converted as they are set up:\n";

const FMessageCase MessageCases[] = {
    {"AnAssetOfNoKindThatConverts",
     [](RunMessageTest& Test) {
         Test.Collect(Test.Build.DataTable(L"DT_Rows", Test.Build.UserStruct(L"Row")));
     },
     [](RunMessageTest&) -> std::wstring {
         return L"No assets to quorify. Quorification canceled. Preparing DT_Rows failed: Object is non-Quorifiable "
                L"type. /Game/DT_Rows.DT_Rows is a DataTable: choose a Blueprint, a user-defined struct or a "
                L"user-defined enum to quorify (the assets that use them are updated with them). Fix what that names, "
                L"then choose the asset to quorify again.";
     }},
    // The door's window, a node of the tree, could not be loaded again.
    {"ANodeWhoseAssetCouldNotBeLoaded",
     [](RunMessageTest& Test) {
         Test.Door.Variable(EPropertyKind::Object, L"Pane")
             .Of(Test.Build.Blueprint(L"BP_Window", Test.Pawn).GeneratedClass());
         Test.PrepareDoor();
         Test.Core->ForEachDependencyNode([](DependencyNode& Node) {
             if (Node.Name.ends_with(L"BP_Window"))
             {
                 Node.Object.reset();
             }
         });
     },
     [](RunMessageTest&) {
         return RefusedLead + L"/Game/BP_Window: The asset of this node could not be loaded. Make sure /Game/BP_Window "
                          L"exists and opens in the editor (restore it, or fix what it refers to), then choose the "
                          L"asset to quorify again.";
     }},
    {"AnOutputFolderThatDoesNotExist",
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         Test.SetOutputDirectory(Test.ProjectPath("Source/Sample/Doors"));
     },
     [](RunMessageTest& Test) {
         return RefusedLead + L"/Game/BP_Door: Invalid output directory, output directory doesn't exist: " +
                Test.ProjectPath("Source/Sample/Doors") +
                L". Create it, or choose an existing folder inside a code module of the project.";
     }},
    {"AnOutputFolderInNoModule",
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         Test.SetOutputDirectory(Test.MakeFolder("Content/Doors"));
     },
     [](RunMessageTest& Test) {
         return RefusedLead + L"/Game/BP_Door: Invalid output directory, output directory is not in any module: " +
                Test.ProjectPath("Content/Doors") +
                L". Choose a folder inside a code module of the project, below the folder that holds the module's "
                L"build rules (<Module>.build.cs).";
     }},
    // The compile made no class of the generated code: the run stops before it re-parents the door.
    {"ANativeClassTheCompileDidNotMake", [](RunMessageTest& Test) { Test.PrepareDoor(); },
     [](RunMessageTest& Test) {
         return L"Failed to find quorified UClass for ABP_Door: after compiling, the editor knows no native class "
                L"ABP_Door for BP_Door. Make sure the project compiles and the editor loads the module's new classes "
                L"(restart the editor when live coding did not add them), then run Quorify again." +
                Test.StopNote(L"BP_Door", L"re-parenting BP_Door") +
                L"\n\nAll modified files have been restored to their original state.\n\nThese assets were changed in "
                L"the editor, which a restore of files cannot undo; reload them without saving: /Game/BP_Door";
     }},
    // A failure whose text is the failing step's own: the message says what was being converted and what to do.
    {"AnInternalFailure",
     [](RunMessageTest& Test) {
         Test.PrepareDoor();
         Test.Scene.Editor.OnCompiled = [] { throw std::runtime_error("Expected '.' character not found"); };
     },
     [](RunMessageTest& Test) {
         return L"Expected '.' character not found" + Test.StopNote(L"BP_Door", L"compiling") +
                L"\n\nAll modified files have been restored to their original state.";
     }},
};

TEST_P(RunMessageTest, EachMessageSaysWhatWasConvertedAndWhatToDo)
{
    GetParam().Arrange(*this);

    const Results R = Core->Quorify(nullptr);

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, GetParam().Message(*this));
}

INSTANTIATE_TEST_SUITE_P(Messages, RunMessageTest, testing::ValuesIn(MessageCases),
                         [](const testing::TestParamInfo<FMessageCase>& Info) { return Info.param.Name; });
} // namespace
