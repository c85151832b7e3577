#include "Run/RunFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"
#include "IQuorifyCoreSettings.h"
#include "Settings/QuorifyCoreSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
using PreQuorifyTest = RunFixture;

TEST_F(PreQuorifyTest, AFreshCoreHasAnEmptyTreeAndNoManagers)
{
    EXPECT_FALSE(Core->IsPreQuorifying());
    EXPECT_EQ(Core->GetConversionContextManager(), nullptr);
    EXPECT_EQ(Core->GetFileBackupManager(), nullptr);
    std::vector<const DependencyNode*> Visited;
    Core->ForEachDependencyNode([&](DependencyNode& Node) { Visited.push_back(&Node); });
    // Even with nothing collected, the walk visits exactly one node, and that node holds no
    // object.
    ASSERT_EQ(Visited.size(), 1u);
    EXPECT_FALSE(Visited[0]->Object);
    // An empty visitor visits nothing and throws nothing into the host.
    EXPECT_NO_THROW(Core->ForEachDependencyNode(nullptr));
    // A second core on the same engine returns the same settings as the fixture's core and as the
    // free GetCoreSettings.
    QuorifyCore Other(StandIn::Engine::Get());
    EXPECT_EQ(Core->GetCoreSettings(), Other.GetCoreSettings());
    EXPECT_EQ(Core->GetCoreSettings(), GetCoreSettings());
}

// The host's readiness pass may rename the node it is given; a node checked after it sees the new name.
TEST_F(PreQuorifyTest, AHostsReadinessPassSeesTheNamesItsVisitorChanged)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    // The object variable of the window's class makes BP_Window a dependency of BP_Door, so the
    // tree has two nodes.
    Door.Variable(EPropertyKind::Object, L"Pane").Of(Build.Blueprint(L"BP_Window", Pawn).GeneratedClass());
    Collect(Door.Get());
    PlaceOutputs();
    std::vector<std::wstring> Statuses;
    // The walk visits the window before the door, as the order of the expected statuses shows. The
    // window's check already sees its new type name BP_Door. The clash names the other node by its
    // asset name, so the window's message names BP_Door and the door's names BP_Window.
    Core->ForEachDependencyNode([&](DependencyNode& Node) {
        if (Node.Name.ends_with(L"BP_Window"))
        {
            Node.ConversionSettings.TypeName = L"BP_Door";
        }
        Node.UpdateReadyState();
        Statuses.push_back(Node.ConversionSettings.StatusMessage);
    });
    EXPECT_EQ(Statuses,
              (std::vector<std::wstring>{L"This node's type name conflicts with the following nodes: BP_Door. Give each "
                                         L"of them a type name of its own.",
                                         L"This node's type name conflicts with the following nodes: BP_Window. Give "
                                         L"each of them a type name of its own."}));
}

// A node the host renamed between two of its calls is seen by every node its next readiness pass checks, those met
// before it too, and by the run's own pass.
TEST_F(PreQuorifyTest, AReadinessPassSeesTheNamesTheHostChangedBeforeIt)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Object, L"Pane").Of(Build.Blueprint(L"BP_Window", Pawn).GeneratedClass());
    const BlueprintDependencies& Tree = Collect(Door.Get());
    PlaceOutputs();
    // With distinct type names the window's readiness message is empty; the second member of each
    // entry is the message.
    EXPECT_EQ(Readiness().at(L"/Game/BP_Window").second, L"");

    // Outside a walk; the window is checked first.
    Tree.Root->ConversionSettings.TypeName = L"BP_Window";
    const std::wstring Clash = L"This node's type name conflicts with the following nodes: ";
    const auto ClashWith = [&Clash](const std::wstring& Other) {
        return Clash + Other + L". Give each of them a type name of its own.";
    };
    // The root now has the window's type name, so both nodes report a clash with each other.
    const auto Found = Readiness();
    EXPECT_EQ(Found.at(L"/Game/BP_Window").second, ClashWith(L"BP_Door"));
    EXPECT_EQ(Found.at(L"/Game/BP_Door").second, ClashWith(L"BP_Window"));

    // Renamed in its visit, unchecked: the root, visited later in the same walk, finds it.
    Tree.Root->ConversionSettings.TypeName = L"Door";
    std::wstring RootMessage;
    // The root is renamed to Door first, so only the window's rename inside the walk makes a
    // clash. The window is never checked here, yet the root, checked later in the same walk, sees
    // the new name.
    Core->ForEachDependencyNode([&](DependencyNode& Node) {
        if (Node.Name.ends_with(L"BP_Window"))
        {
            Node.ConversionSettings.TypeName = L"Door";
        }
        else if (&Node == Tree.Root.get())
        {
            Node.UpdateReadyState();
            RootMessage = Node.ConversionSettings.StatusMessage;
        }
    });
    EXPECT_EQ(RootMessage, ClashWith(L"BP_Window"));
    // Quorify runs its own readiness pass on the current names, finds both nodes clashing, and
    // cancels with one line per node.
    const Results R = Core->Quorify(nullptr);
    EXPECT_EQ(R.Message, L"Quorification canceled, these assets cannot be converted as they are set up:\n"
                         L"/Game/BP_Window: " +
                             ClashWith(L"BP_Door") + L"\n/Game/BP_Door: " + ClashWith(L"BP_Window"));
}

TEST_F(PreQuorifyTest, ADestroyedCoreWithdrawsItsPublishedManager)
{
    Collect(Build.UserEnum(L"Color").Entry(L"Red").Get());
    // Collecting publishes the core's context manager in the global; destroying the core resets it
    // to null.
    ASSERT_EQ(GConversionContextManager, &Core->GetContextManager());
    Core.reset();
    EXPECT_EQ(GConversionContextManager, nullptr);
}

TEST_F(PreQuorifyTest, RefusedAssetsGiveAnEmptyTreeAndALogLine)
{
    struct Case
    {
        std::shared_ptr<IQCW_UObject> Asset;
        std::wstring Message;
    };
    StandIn::StructRef Row = Build.UserStruct(L"Row");
    const std::vector<Case> Cases{
        {nullptr, L"Object is null. Cannot Quorify."},
        {Build.DataTable(L"DT_Rows", Row),
         L"Object is non-Quorifiable type. /Game/DT_Rows.DT_Rows is a DataTable: choose a Blueprint, a user-defined "
         L"struct or a user-defined enum to quorify (the assets that use them are updated with them)."},
        {Build.Blueprint(L"BP_Broken", Pawn).NoGeneratedClass().Get(),
         L"Error: Blueprint, BP_Broken has no generated class"},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(WideToUtf8(Each.Message));
        // A valid tree is collected before each refusal, so the check shows that a refused asset
        // replaces it with an invalid tree. The logs are cleared so that only the refusal's line
        // is compared.
        Collect(Row.Get());
        Scene.Logs.clear();
        const BlueprintDependencies& Tree = Collect(Each.Asset);
        EXPECT_FALSE(Tree.IsValid());
        EXPECT_EQ(LogMessages(2), std::vector<std::wstring>{Each.Message});
        EXPECT_FALSE(Core->IsPreQuorifying());
        ASSERT_FALSE(Scene.ProgressTasks.empty());
        // Even a refused asset closes its progress task with Finish.
        EXPECT_EQ(Scene.ProgressTasks.back()->Events.back(), L"Finish");
    }
    // The last CompileBlueprint entry shows that the blueprint without a generated class was still
    // handed to the editor to compile.
    EXPECT_EQ(Scene.Editing.LogOf(L"CompileBlueprint").back(), L"CompileBlueprint:BP_Broken=0x0");
}

TEST_F(PreQuorifyTest, ShowsItsStepsAndFillsEveryContext)
{
    StandIn::EnumRef Mode = Build.UserEnum(L"DoorMode").Entry(L"Open");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Byte, L"Mode").Of(Mode);

    Collect(Door.Get());

    ASSERT_EQ(Scene.ProgressTasks.size(), 1u);
    // The three steps match the three Frame events that follow the dialog.
    EXPECT_EQ(Scene.ProgressTasks[0]->Steps, 3);
    EXPECT_EQ(Scene.ProgressTasks[0]->FirstMessage, L"Preparing to Quorify...");
    EXPECT_EQ(Scene.ProgressTasks[0]->Events,
              (std::vector<std::wstring>{L"Initialize", L"MakeDialog", L"Frame:Searching for assets...",
                                         L"Frame:Collecting Dependencies...", L"Frame:Gathering Context Information...",
                                         L"Finish"}));
    EXPECT_EQ(Scene.Editor.AssetScans, 1);
    ConversionContextManager& Manager = Core->GetContextManager();
    EXPECT_EQ(Manager.BlueprintContexts.size(), 1u);
    EXPECT_EQ(Manager.EnumContexts.size(), 1u);
    // The blueprint's type name is recorded in the manager, mapped to itself.
    EXPECT_EQ(Manager.QuorifiedTypeNames.at(QRFY_FString(L"ABP_Door")), QRFY_FString(L"ABP_Door"));
    // Outputs outside every module are fine while the tree is only shown.
    EXPECT_TRUE(Core->IsStrictModuleResolution());
}

TEST_F(PreQuorifyTest, AFailingFillLeavesModuleResolutionStrict)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    // A user struct the editor keeps no editor data for fails the fill of its context.
    StandIn::StructRef Frame = Build.UserStruct(L"Frame").NoEditorData();
    Frame.Property(EPropertyKind::Int, L"Width");
    Door.Variable(EPropertyKind::Struct, L"Frame").Of(Frame);

    EXPECT_FALSE(Collect(Door.Get()).IsValid());

    // The same failure is logged twice. Module resolution stays strict, and the core leaves
    // pre-quorifying even though the fill failed.
    EXPECT_EQ(LogMessages(2),
              std::vector<std::wstring>(2, L"Unable to get editor data while processing struct, Frame"));
    EXPECT_TRUE(Core->IsStrictModuleResolution());
    EXPECT_FALSE(Core->IsPreQuorifying());
}

TEST_F(PreQuorifyTest, AFunctionLibraryGetsNoContextButItsDependenciesDo)
{
    StandIn::EnumRef Mode = Build.UserEnum(L"DoorMode").Entry(L"Open");
    // The library has no blueprint context and no type name of its own, while the enum it uses
    // gets both.
    StandIn::BlueprintRef Library = Build.Blueprint(L"BP_Library", Pawn).Type(5);
    Library.Variable(EPropertyKind::Byte, L"Mode").Of(Mode);

    ASSERT_TRUE(Collect(Library.Get()).IsValid());

    ConversionContextManager& Manager = Core->GetContextManager();
    EXPECT_TRUE(Manager.BlueprintContexts.empty());
    EXPECT_EQ(Manager.EnumContexts.size(), 1u);
    EXPECT_EQ(Manager.QuorifiedTypeNames.count(QRFY_FString(L"ABP_Library")), 0u);
    EXPECT_EQ(Manager.QuorifiedTypeNames.count(QRFY_FString(L"EDoorMode")), 1u);
}

TEST_F(PreQuorifyTest, SettingsTheUserChoseComeBackForTheSameAsset)
{
    StandIn::EnumRef Mode = Build.UserEnum(L"DoorMode").Entry(L"Open");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Byte, L"Mode").Of(Mode);
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Pawn);
    Gate.Variable(EPropertyKind::Byte, L"Mode").Of(Mode);

    Collect(Door.Get());
    // Every node of the door's tree gets a changed type name, output folder and default type name,
    // so the next collects show which of these are carried over.
    Core->ForEachDependencyNode([](DependencyNode& Node) {
        Node.ConversionSettings.TypeName += L"Chosen";
        Node.ConversionSettings.OutputDirectory = L"/Chosen";
        Node.ConversionSettings.DefaultTypeName = L"Kept";
    });

    // An asset of both trees gets its settings back; the defaults of the new node stay its own.
    const BlueprintDependencies& GateTree = Collect(Gate.Get());
    // The enum node shared with the door's tree keeps its chosen type name, but the default type
    // name is not carried over.
    EXPECT_EQ(GateTree.Root->Children[0].Node->ConversionSettings.TypeName, L"DoorModeChosen");
    EXPECT_EQ(GateTree.Root->Children[0].Node->ConversionSettings.DefaultTypeName, L"");
    // The gate was not in the earlier tree, so it keeps its own name.
    EXPECT_EQ(GateTree.Root->ConversionSettings.TypeName, L"BP_Gate");

    EXPECT_EQ(Collect(Door.Get()).Root->ConversionSettings.TypeName, L"BP_DoorChosen");

    // Ignoring the cache forgets what only earlier trees knew, not what the last tree had.
    Collect(Gate.Get());
    // Gate's tree was the last collected. Ignoring the cache drops the door's chosen name, known
    // only from an earlier tree, but keeps the enum's, which that last tree had.
    const BlueprintDependencies& Again = Core->PreQuorify(Door.Get(), IgnoreConversionSettingsCache::Yes);
    EXPECT_EQ(Again.Root->ConversionSettings.TypeName, L"BP_Door");
    EXPECT_EQ(Again.Root->Children[0].Node->ConversionSettings.TypeName, L"DoorModeChosen");
}

TEST_F(PreQuorifyTest, ARecordOfAConvertedTypeOutsideEveryModuleResolvesLeniently)
{
    StandIn::StructRef Hinge = Build.UserStruct(L"Hinge");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    // An array of a user struct makes the door's variable depend on a converted type.
    Door.Variable(EPropertyKind::Array, L"Hinges").Element(EPropertyKind::Struct).Of(Hinge);
    // The collected outputs have no folder yet: their records get no module, and no failure.
    ASSERT_TRUE(Collect(Door.Get()).IsValid());
    const BlueprintConversionContext* Context = Core->GetContextManager().GetContextForBlueprint(*Door.Get());
    ASSERT_NE(Context, nullptr);
    ASSERT_EQ(Context->Variables.Num(), 1);
    const FieldConversionContext& Hinges = Context->Variables[0];
    ASSERT_GE(Hinges.TypeDependencies.Num(), 1);
    // The struct's type resolves with no unresolved parts and an empty module name, and the
    // variable's C++ type wraps it in TArray.
    EXPECT_EQ(Hinges.TypeDependencies[0].Unresolved, 0);
    EXPECT_EQ(Hinges.TypeDependencies[0].CPPTypeName, L"FHinge");
    EXPECT_TRUE(Hinges.TypeDependencies[0].ModuleName.IsEmpty());
    EXPECT_EQ(Hinges.CppType, QRFY_FString(L"TArray<FHinge>"));
}
} // namespace
