/*
 * Tests how a dependency node decides whether it is ready for output. UpdateReadyState runs a
 * fixed series of checks, stops at the first one that fails, and stores that check's status and
 * message on the node. Each test starts from a Door Blueprint node whose output already passes
 * every check. It then breaks one input and compares the exact message: the Blueprint's state, its
 * package, its conversion context, other nodes' type names, the output settings or the host's
 * class registry. Several tests set two faults at once to pin down which check runs first.
 */
#include "Support/ProjectFixture.h"

#include "BlueprintDependencies.h"
#include "Contexts/ConversionContextManager.h"
#include "DependencyNode.h"
#include "Foundation/OutputLocation.h"
#include "Host/QCW_All.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;

namespace
{
// What a member clash and a header holding a dependency tell the user to do.
const std::wstring RenameThem = L"Rename them in the editor so that no two share a name and none is named like the type, "
                                L"then choose the asset to quorify again.";
// Appended to every conflicting-header message, because a different output file name gives the
// node a header no dependency can already live in.
const std::wstring OwnFileName = L"Give this node an output file name of its own.";

// A Blueprint node that passes every check: its output goes to an existing folder of the project's module.
class ReadinessTest : public ProjectFixture
{
protected:
    // The project's module is Game, so Source/Game holds the build rules that the module and
    // constructor checks read.
    ReadinessTest() : ProjectFixture("Game")
    {
        // MakeFolder creates the folder, so the "doesn't exist" and "not in any module" checks
        // pass for the default node.
        OutputFolder = MakeFolder("Source/Game/Public/Doors");
        Node().Object = Door.Get();
        Node().Engine = Engine;
        Node().ContextManager = &Manager;
        // Prefix A joined to Door gives ADoor, the class name the host is asked about. File name
        // Door makes OutputFolder/Door.h the header that the conflict tests point their
        // dependencies at.
        SetOutput(Node(), L"A", L"Door");
    }

    // The root of the tree is the node under test. Nodes added through AddChild are the others its
    // type name is compared against.
    DependencyNode& Node() { return *Tree.Root; }
    void SetOutput(DependencyNode& Target, const wchar_t* Prefix, const wchar_t* TypeName)
    {
        Target.ConversionSettings.OutputDirectory = OutputFolder;
        // The file name follows the type name here, so tests that later change only TypeName leave
        // the header path unchanged.
        Target.ConversionSettings.OutputFileName = TypeName;
        Target.ConversionSettings.TypePrefix = Prefix;
        Target.ConversionSettings.TypeName = TypeName;
    }
    BlueprintConversionContext& DoorContext()
    {
        // try_emplace creates an empty context on first use and returns the same one afterwards.
        // Tests can therefore add variables or errors before Update reads them. The key is the
        // Door asset viewed as a Blueprint.
        return Manager.BlueprintContexts.try_emplace(std::dynamic_pointer_cast<IQCW_UBlueprint>(Door.Get()))
            .first->second;
    }
    std::shared_ptr<DependencyNode> AddChild(const StandIn::BlueprintRef& Blueprint, const wchar_t* TypeName)
    {
        // The child hangs under the root and shares the engine. Giving it the fixture's manager
        // lets Update run its checks too, as the struct test does.
        std::shared_ptr<DependencyNode> Child = Node().AddDependency(Engine, *Blueprint.Get(), nullptr);
        Child->ContextManager = &Manager;
        SetOutput(*Child, L"A", TypeName);
        return Child;
    }
    // Runs the checks; the status must also be the one stored.
    NodeErrorStatus Update(DependencyNode& Target)
    {
        // Returning the status alone is not enough. The test also requires IsReadyForOutput to
        // report it afterwards, so a check that returned one status and stored another would fail
        // every test.
        const NodeErrorStatus Status = Target.UpdateReadyState();
        EXPECT_EQ(Target.IsReadyForOutput(), Status);
        return Status;
    }
    NodeErrorStatus Update() { return Update(Node()); }
    const std::wstring& Message() { return Node().ConversionSettings.StatusMessage; }

    // Every node in these tests shares this engine and, unless a test swaps it, this manager.
    std::shared_ptr<IQCW_OstrelEngine> Engine = StandIn::Engine::Get().GetSharedEngine();
    ConversionContextManager Manager;
    BlueprintDependencies Tree;
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    std::wstring OutputFolder;
};
} // namespace

TEST_F(ReadinessTest, AValidNodeIsReadyOnceTheHostAcceptsItsClass)
{
    // A stale message proves that a Ready update clears the message rather than leaving it
    // untouched.
    Node().ConversionSettings.StatusMessage = L"stale";
    EXPECT_EQ(Update(), NodeErrorStatus::Ready);
    EXPECT_TRUE(Message().empty());
    // The host is asked exactly once, with the prefix already joined to the type name.
    EXPECT_EQ(Scene.ClassPathValidations, std::vector<std::wstring>{L"ADoor"});

    // The host refuses the name of an existing class and says why.
    SetOutput(Node(), L"A", L"Actor");
    // AActor names a class that already exists, so the host refuses it and its reason becomes the
    // node's message.
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(), L"A class named AActor already exists.");
}

TEST_F(ReadinessTest, ATypeNameTheEngineDeclaresIsRefusedOnceTheHostAcceptsIt)
{
    // The host knows its classes; the engine's structs, templates and macros the core knows.
    for (const auto& [Prefix, Name] :
         {std::pair{L"F", L"String"}, {L"F", L"Vector"}, {L"T", L"Array"}, {L"E", L"Name"}})
    {
        // Each pair joins into a name the engine declares, such as F + String giving FString.
        SetOutput(Node(), Prefix, Name);
        EXPECT_EQ(Update(), NodeErrorStatus::Error);
        EXPECT_EQ(Message(),
                  L"Invalid type name, " + std::wstring(Prefix) + Name +
                      L" is declared by the engine already. Choose another type name.");
    }
    // The host was still asked about all four names. This shows the engine-declaration check runs
    // only after the host accepts a name.
    EXPECT_EQ(Scene.ClassPathValidations, (std::vector<std::wstring>{L"FString", L"FVector", L"TArray", L"EName"}));
    SetOutput(Node(), L"F", L"Strings");
    // FStrings differs from FString by one letter and passes, so only the whole name is matched.
    EXPECT_EQ(Update(), NodeErrorStatus::Ready);
}

TEST_F(ReadinessTest, AConflictingHeaderComesFirst)
{
    TypeDependencyInfo Dependency;
    // The dependency's header is the very file this node would write, so generating it would
    // overwrite where Hinge is declared.
    Dependency.HeaderPath = FSharedHeaderPath(OutputFolder + L"/Door.h");
    Dependency.Field = Build.NativeClass(L"Hinge", Build.Object()).Get();
    FieldConversionContext Variable;
    Variable.TypeDependencies.Add(Dependency);
    DoorContext().Variables.Add(Variable);
    // The Blueprint also fails to compile, yet the header conflict is reported, so that check runs
    // first.
    Door.Status(2);

    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(), L"Header file " + OutputFolder + L"/Door.h contains a conflicting dependency: Hinge. " + OwnFileName);

    // An unresolved record names no header yet.
    DoorContext().Variables[0].TypeDependencies[0].Unresolved = 1;
    Update();
    // With the header conflict gone, the compile failure from Status(2) is the next fault
    // reported.
    EXPECT_EQ(Message(),
              L"Node, BP_Door failed to compile. Exit the Quorify Graph and fix its errors before continuing.");
}

TEST_F(ReadinessTest, BlueprintStateAndConversionErrorsInOrder)
{
    // Three faults at once: a conversion error, a status that fails compilation, and the abstract
    // flag.
    DoorContext().ConversionError = L"Parent class 'AThing' has a private constructor.";
    Door.Status(2).Abstract();
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(),
              L"Node, BP_Door failed to compile. Exit the Quorify Graph and fix its errors before continuing.")
        << "compile failure before abstract";

    // Status(3) lets the compile check pass, as the abstract message that follows shows.
    Door.Status(3);
    Update();
    EXPECT_EQ(Message(), L"Node, BP_Door is abstract. Quorify does not accept abstract classes. Clear its Generate Abstract Class "
         L"setting, then choose the asset to quorify again.");

    Door.Abstract(false);
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    // The conversion error recorded in the Blueprint's context is checked only after the
    // Blueprint's own state.
    EXPECT_EQ(Message(), L"Parent class 'AThing' has a private constructor.");
    // Every update stopped before the host was reached, so no class name was validated.
    EXPECT_TRUE(Scene.ClassPathValidations.empty());
}

TEST_F(ReadinessTest, EngineContentIsAnErrorEvenWhenTheNameAlsoClashes)
{
    StandIn::BlueprintRef EngineDoor =
        Build.Blueprint(L"BP_EngineDoor", Build.Actor(), Build.Package(L"/Engine/Doors/BP_EngineDoor"));
    Node().Object = EngineDoor.Get();
    // The child's type name also yields ADoor and clashes, but the engine-content check comes
    // earlier and wins.
    AddChild(Door, L"Door");
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(), L"Asset, BP_EngineDoor is in the engine's Content directory. Replace usages with asset's "
                         L"native parent or with an asset in this project before continuing.");
}

TEST_F(ReadinessTest, PluginContentIsAWarningThatEndsTheChecks)
{
    Node().Object = Build.Blueprint(L"BP_KitDoor", Build.Actor(), Build.Package(L"/DoorKit/Doors/BP_KitDoor")).Get();
    AddChild(Door, L"Door");
    // The output directory is cleared, yet no output error appears. The plugin warning ends the
    // checks before the output settings are read.
    Node().ConversionSettings.OutputDirectory.clear();
    EXPECT_EQ(Update(), NodeErrorStatus::Warning);
    // The plugin is named by the first segment of the package path: /DoorKit/Doors/BP_KitDoor
    // gives DoorKit.
    EXPECT_EQ(Message(), L"Asset, BP_KitDoor is not in the game's Content directory. Are you sure you want to Quorify "
                         L"this?\nBP_KitDoor is in DoorKit");
    EXPECT_TRUE(Scene.ClassPathValidations.empty());

    // A package path with a single segment names that segment as the plugin.
    Node().Object = Build.Blueprint(L"BP_Top", Build.Actor(), Build.Package(L"/Top")).Get();
    Update();
    EXPECT_EQ(Message(), L"Asset, BP_Top is not in the game's Content directory. Are you sure you want to Quorify "
                         L"this?\nBP_Top is in Top");
}

TEST_F(ReadinessTest, TypeNameConflictsListTheOtherNodes)
{
    // The root's type name is Door, so Door2 and Door3 clash and Window does not.
    AddChild(Build.Blueprint(L"BP_Door2", Build.Actor()), L"Door");
    AddChild(Build.Blueprint(L"BP_Window", Build.Actor()), L"Window");
    AddChild(Build.Blueprint(L"BP_Door3", Build.Actor()), L"Door");
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    // The clashing nodes are listed in the order they were added, each by its asset's name.
    EXPECT_EQ(Message(), L"This node's type name conflicts with the following nodes: BP_Door2, BP_Door3. Give each "
                         L"of them a type name of its own.");
}

// A struct or enum node clashes also with a node whose prefix and name joined give its own: the parts may split
// anywhere.
TEST_F(ReadinessTest, AStructNodeAlsoClashesByPrefixAndNameJoined)
{
    // The struct node's full name is F + Hinge = FHinge, and that joined name is what the others
    // are matched against.
    const std::shared_ptr<DependencyNode> Hinge = Node().AddDependency(
        Engine, *std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Build.UserStruct(L"S_Hinge").Get()), nullptr);
    Hinge->ContextManager = &Manager;
    SetOutput(*Hinge, L"F", L"Hinge");
    const struct
    {
        const wchar_t* Blueprint;
        const wchar_t* Prefix;
        const wchar_t* TypeName;
    } Others[] = {{L"BP_Glued", L"", L"FHinge"}, {L"BP_Shorter", L"F", L"Hing"},  {L"BP_Split", L"FH", L"inge"},
                  {L"BP_Longer", L"F", L"Hinges"}, {L"BP_Same", L"A", L"Hinge"}, {L"BP_Other", L"X", L"FHinge"},
                  {L"BP_Alike", L"F", L"Hinga"}};
    for (const auto& Other : Others)
    {
        // AddChild's empty type name is overwritten at once by the case's own prefix and name.
        SetOutput(*AddChild(Build.Blueprint(Other.Blueprint, Build.Actor()), L""), Other.Prefix, Other.TypeName);
    }
    EXPECT_EQ(Update(*Hinge), NodeErrorStatus::Error);
    EXPECT_EQ(Hinge->ConversionSettings.StatusMessage,
              L"This node's type name conflicts with the following nodes: BP_Glued, BP_Split, BP_Same. Give each of "
              L"them a type name of its own.");
}

TEST_F(ReadinessTest, MemberClashesGiveOneLinePerKindInAscendingOrder)
{
    FieldConversionContext Variable;
    // A property named ADoor shares the class's own name, and so does the function's type name
    // below.
    Variable.QuorifiedName = L"ADoor";
    FunctionConversionContext Function;
    Function.TypeName = L"ADoor";
    DoorContext().Variables.Add(Variable);
    // The same variable is added twice, but the message still holds one properties line. Conflicts
    // are grouped by kind, not listed per member.
    DoorContext().Variables.Add(Variable);
    DoorContext().Functions.Add(Function);
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    // The functions line comes before the properties line. The lines are sorted by kind, not by
    // the order the members were added.
    EXPECT_EQ(Message(), L"ADoor has a name conflict with one or more of its functions.\n"
                         L"ADoor has a name conflict with one or more of its properties. " +
                             RenameThem);
}

TEST_F(ReadinessTest, OtherTypeClashesNameEnumeratorsOrMembers)
{
    // A manager that reports the given kinds for any asset.
    struct ReportingManager : ConversionContextManager
    {
        // Reports every listed kind against the type name and returns Error, whatever the asset.
        // This lets the test choose exactly which kinds appear.
        NodeErrorStatus FindMemberNameConflicts(const IQCW_UObject&, const std::wstring& TypeName,
                                                FMemberNameConflicts& NameConflicts) const override
        {
            for (const EConflictingMemberType Kind : Kinds)
            {
                NameConflicts[Kind].Add(QRFY_FString(TypeName));
            }
            return NodeErrorStatus::Error;
        }
        std::vector<EConflictingMemberType> Kinds;
    } Reporting;
    // The kinds are given out of order to show the lines are sorted. OtherType is worded as
    // members for a Blueprint node.
    Reporting.Kinds = {EConflictingMemberType::OtherType, EConflictingMemberType::None,
                       EConflictingMemberType::Enumerator};
    Node().ContextManager = &Reporting;

    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(), L"ADoor has a name conflict with one or more of its .\n"
                         L"ADoor has a name conflict with one or more of its enumerators.\n"
                         L"ADoor has a name conflict with one or more of its members. " +
                             RenameThem);

    Node().DependencyType = EDependencyType::UserDefinedEnum;
    Node().Object = Build.UserEnum(L"E_Side").Get();
    SetOutput(Node(), L"E", L"Side");
    // For an enum node the same OtherType kind is worded as enumerators.
    Reporting.Kinds = {EConflictingMemberType::OtherType};
    Update();
    EXPECT_EQ(Message(), L"ESide has a name conflict with one or more of its enumerators. " + RenameThem);
}

TEST_F(ReadinessTest, AnEnumWhoseEnumeratorsCleanToOneNameIsReady)
{
    // Numbered apart in the enum's context, which is what the check reads.
    StandIn::EnumRef Side =
        Build.UserEnum(L"E_Side").Entry(L"NewEnumerator0", L"Left Side").Entry(L"NewEnumerator1", L"LeftSide");
    auto Enum = std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Side.Get());
    Manager.AddQuorifiedTypeName(QRFY_FString(L"EE_Side"), QRFY_FString(L"ESide"));
    // Filling the enum's context is what numbers the second enumerator apart. The readiness check
    // reads that context, not the raw entries.
    Manager.FillContextForEnum(*Enum, false);
    Node().DependencyType = EDependencyType::UserDefinedEnum;
    Node().Object = Enum;
    SetOutput(Node(), L"E", L"Side");

    EXPECT_EQ(Update(), NodeErrorStatus::Ready) << WideToUtf8(Message());
    // The second value carries the numbered suffix, which is why the first check finds no clash.
    EXPECT_EQ(Manager.GetContextForEnum(*Enum)->Values[1].QuorifiedEnumName, L"LeftSide_DUPLICATE_0");
}

TEST_F(ReadinessTest, OutputChecksRunInTheirOrder)
{
    struct Case
    {
        std::wstring Directory;
        const wchar_t* FileName;
        const wchar_t* TypeName;
        std::wstring Message;
    };
    // Content/Doors exists but lies outside every code module.
    const std::wstring Outside = MakeFolder("Content/Doors");
    // ProjectPath builds the path without creating the folder, so the directory check fails on it.
    const std::wstring Missing = ProjectPath("Source/Game/Missing");
    // Each case clears the fault the previous one reported, so the list also fixes the order:
    // directory empty, directory missing, file name empty, directory outside a module, type name
    // empty. The last two cases check characters.
    const std::vector<Case> Cases{
        {L"", L"", L"",
         L"Invalid output directory, empty output directory. Choose the folder the generated files go to, inside a "
         L"code module of the project."},
        {Missing, L"", L"",
         L"Invalid output directory, output directory doesn't exist: " + Missing +
             L". Create it, or choose an existing folder inside a code module of the project."},
        {Outside, L"", L"", L"Invalid output file name, empty file name. Give the node a file name."},
        {Outside, L"Door", L"",
         L"Invalid output directory, output directory is not in any module: " + Outside +
             L". Choose a folder inside a code module of the project, below the folder that holds the module's build "
             L"rules (<Module>.build.cs)."},
        {OutputFolder, L"Door", L"", L"Invalid type name, empty type name. Give the node a type name."},
        // Names written into the generated code as they are typed must be what they stand for there.
        {Outside, L"Door.generated.h\"\nvoid Boom() {}//", L"Door",
         L"Invalid output file name, Door.generated.h\"\nvoid Boom() {}//: it holds a double quote or a control "
         L"character. Choose another file name."},
        {OutputFolder, L"Door", L"Door {}; void Boom() {} class X",
         L"Invalid type name, ADoor {}; void Boom() {} class X is not a C++ identifier: it may hold only ASCII "
         L"letters, digits and underscores. Choose another type name."},
    };
    for (const Case& Each : Cases)
    {
        Node().ConversionSettings.OutputDirectory = Each.Directory;
        Node().ConversionSettings.OutputFileName = Each.FileName;
        Node().ConversionSettings.TypeName = Each.TypeName;
        EXPECT_EQ(Update(), NodeErrorStatus::Error);
        EXPECT_EQ(Message(), Each.Message);
    }
    // Every case failed on its output settings, so the host was never asked.
    EXPECT_TRUE(Scene.ClassPathValidations.empty());
}

TEST_F(ReadinessTest, ARequorifyNodeOfItsRecordedParentNeedsItsFilesAndSkipsTheHost)
{
    // The host would refuse ADoor; the requorify path must not ask it.
    Scene.RejectedClassNames[L"ADoor"] = L"The class exists.";
    Node().IsRequorify = true;
    Node().ConversionSettings.ParentIsQuorifiedClass = true;
    // The parent's header and source must both have been found, and the output must still name that header.
    const std::wstring Header = OutputFolder + L"/Door.h";
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(), L"Cannot merge into the native parent class: its header file was not found at " + Header +
                             L". Put the class's header back there, then choose the asset to quorify again.");
    // Once the header exists, the next missing piece is the source file for that header.
    Node().NativeHeaderPath = Write("Source/Game/Public/Doors/Door.h");
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(), L"Cannot merge into the native parent class: no source file was found for its header " + Header +
                             L". Put the class's source file back in its module, then choose the asset to quorify "
                             L"again.");
    Node().NativeSourcePath = Write("Source/Game/Private/Doors/Door.cpp");
    // A different output file name would write Gate.h instead of the parent's Door.h, so the node
    // is refused.
    Node().ConversionSettings.OutputFileName = L"Gate";
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    Node().ConversionSettings.OutputFileName = L"Door";
    EXPECT_EQ(Update(), NodeErrorStatus::Ready);
    EXPECT_TRUE(Message().empty());
    // Ready was reached without asking the host, despite the rejection set up above.
    EXPECT_TRUE(Scene.ClassPathValidations.empty());

    // Without a recorded quorified parent, the host is asked again and its refusal returns.
    Node().ConversionSettings.ParentIsQuorifiedClass = false;
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(), L"The class exists.");
}

TEST_F(ReadinessTest, WithoutAManagerItsChecksAreSkipped)
{
    // A header conflict, a property named like the class and a conversion error are all set up.
    // With no manager, none of them is detected.
    TypeDependencyInfo Dependency;
    Dependency.HeaderPath = FSharedHeaderPath(OutputFolder + L"/Door.h");
    Dependency.Field = Build.NativeClass(L"Hinge", Build.Object()).Get();
    FieldConversionContext Variable;
    Variable.QuorifiedName = L"ADoor";
    Variable.TypeDependencies.Add(Dependency);
    DoorContext().Variables.Add(Variable);
    DoorContext().ConversionError = L"Broken.";

    Node().ContextManager = nullptr;
    EXPECT_EQ(Update(), NodeErrorStatus::Ready);
    EXPECT_TRUE(Message().empty());
}

TEST_F(ReadinessTest, ClassNodesAreCheckedThroughTheirBlueprint)
{
    // Class nodes are checked through the Blueprint that generated them, when there is one.
    Node().DependencyType = EDependencyType::Class;

    // A native class: no Blueprint state, no location.
    Node().Object = Build.NativeClass(L"EngineThing", Build.Object(), L"Engine").Get();
    // A native class has no Blueprint state or package to check, so it is Ready.
    EXPECT_EQ(Update(), NodeErrorStatus::Ready);

    // A generated class without a generating Blueprint is treated alike, even in engine content.
    Node().Object = Build.BlueprintClass(L"BPI_Loose_C", Build.InterfaceBase(), Build.Package(L"/Engine/BPI_Loose"))
                        .Flags(ClassFlags::Interface)
                        .Get();
    // This class sits under /Engine, yet it is Ready because no Blueprint generated it.
    EXPECT_EQ(Update(), NodeErrorStatus::Ready);

    // A Blueprint interface's class: its Blueprint's state and package decide.
    StandIn::BlueprintRef Use = Build.BlueprintOf(Build.BlueprintInterface(L"BPI_Use_C")).Status(2);
    Node().Object = Use.GeneratedClass().Get();
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    // The message names the generated class, BPI_Use_C, while the state comes from its Blueprint.
    EXPECT_EQ(Message(),
              L"Node, BPI_Use_C failed to compile. Exit the Quorify Graph and fix its errors before continuing.");
    StandIn::BlueprintRef EngineUse = Build.BlueprintOf(
        Build.BlueprintClass(L"BPI_Engine_C", Build.InterfaceBase(), Build.Package(L"/Engine/BPI_Engine")));
    Node().Object = EngineUse.GeneratedClass().Get();
    Update();
    EXPECT_EQ(Message(), L"Asset, BPI_Engine_C is in the engine's Content directory. Replace usages with asset's "
                         L"native parent or with an asset in this project before continuing.");
}

TEST_F(ReadinessTest, ANodeWithoutAnAssetIsAnErrorNotACrash)
{
    // With the object gone, the check reports a load failure before touching the Blueprint, the
    // context or the host.
    Node().Object.reset();
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(), L"The asset of this node could not be loaded. Make sure it exists and opens in the editor "
                         L"(restore it, or fix what it refers to), then choose the asset to quorify again.");
    EXPECT_TRUE(Scene.ClassPathValidations.empty());
}

TEST_F(ReadinessTest, EachCheckDecidesOnlyOnceTheEarlierOnesPass)
{
    // A node that fails every check; each step mends the fault the last update reported.
    SetOutput(Node(), L"A", L"");
    Node().ConversionSettings.OutputDirectory.clear();
    Node().ConversionSettings.OutputFileName.clear();
    TypeDependencyInfo Dependency;
    // With empty directory and file name, the output header path works out to "/.h", the path the
    // first message names.
    Dependency.HeaderPath = FSharedHeaderPath(OutputLocation::OutputFilesOf(Node().ConversionSettings).HeaderPath.GetData());
    Dependency.Field = Build.NativeClass(L"Hinge", Build.Object()).Get();
    FieldConversionContext Variable;
    // A property named "A" equals the prefix joined to the empty type name, so it clashes with the
    // class.
    Variable.QuorifiedName = L"A";
    Variable.TypeDependencies.Add(Dependency);
    DoorContext().Variables.Add(Variable);
    DoorContext().ConversionError = L"Broken.";
    Door.Status(2).Abstract();
    // Moving the package under /Engine makes the asset engine content.
    Door.Record()->Outer->Name = L"/Engine/BP_Door";
    // Twin's empty type name also joins to "A", so it clashes with the root.
    const std::shared_ptr<DependencyNode> Twin = AddChild(Build.Blueprint(L"BP_Twin", Build.Actor()), L"");
    Scene.RejectedClassNames[L"ADoor"] = L"The class exists.";
    const std::wstring Outside = MakeFolder("Content/Doors");
    // The module's build rules have no constructor the run could extend.
    const std::string Rules = Scene.Project.ReadFile("Source/Game/Game.build.cs");
    const std::string Signature = "(ReadOnlyTargetRules Target) : base(Target)";
    ASSERT_NE(Rules.find(Signature), std::string::npos);
    // This constructor takes no target rules, so the module check finds nothing to extend.
    const std::wstring RulesPath =
        Write("Source/Game/Game.build.cs", "public class Game : ModuleRules\n{\n\tpublic Game() { }\n}\n");

    // Each step mends only the fault reported by the update before it, so each message proves the
    // earlier checks now pass. The order is: header, compile, abstract, conversion error, engine
    // content, type-name clash, member clash, the output checks, build rules, type name, host.
    const std::vector<std::pair<std::function<void()>, std::wstring>> Steps{
        {[] {}, L"Header file /.h contains a conflicting dependency: Hinge. Give this node an output file name of its "
                L"own."},
        {[&] { DoorContext().Variables[0].TypeDependencies[0].Unresolved = 1; },
         L"Node, BP_Door failed to compile. Exit the Quorify Graph and fix its errors before continuing."},
        {[&] { Door.Status(3); }, L"Node, BP_Door is abstract. Quorify does not accept abstract classes. Clear its Generate Abstract Class "
         L"setting, then choose the asset to quorify again."},
        {[&] { Door.Abstract(false); }, L"Broken."},
        {[&] { DoorContext().ConversionError.clear(); },
         L"Asset, BP_Door is in the engine's Content directory. Replace usages with asset's native parent or with an "
         L"asset in this project before continuing."},
        {[&] { Door.Record()->Outer->Name = L"/Game/BP_Door"; },
         L"This node's type name conflicts with the following nodes: BP_Twin. Give each of them a type name of its "
         L"own."},
        {[&] { Twin->ConversionSettings.TypeName = L"Twin"; },
         L"A has a name conflict with one or more of its properties. " + RenameThem},
        {[&] { DoorContext().Variables[0].QuorifiedName = L"Health"; },
         L"Invalid output directory, empty output directory. Choose the folder the generated files go to, inside a "
         L"code module of the project."},
        {[&] { Node().ConversionSettings.OutputDirectory = ProjectPath("Source/Game/Missing"); },
         L"Invalid output directory, output directory doesn't exist: " + ProjectPath("Source/Game/Missing") +
             L". Create it, or choose an existing folder inside a code module of the project."},
        {[&] { Node().ConversionSettings.OutputDirectory = Outside; }, L"Invalid output file name, empty file name. Give the node a file name."},
        {[&] { Node().ConversionSettings.OutputFileName = L"Door"; },
         L"Invalid output directory, output directory is not in any module: " + Outside +
             L". Choose a folder inside a code module of the project, below the folder that holds the module's build "
             L"rules (<Module>.build.cs)."},
        {[&] { Node().ConversionSettings.OutputDirectory = OutputFolder; },
         L"Invalid output directory, the build rules of module Game cannot take the modules the generated code "
         L"needs: " +
             RulesPath +
             L": no constructor \"public Game(ReadOnlyTargetRules Target)\" was found in it. Fix the build rules, or "
             L"choose a folder of another module."},
        // Any name of the constructor's parameter will do.
        {[&] {
             // Only the parameter's name changes, to rules. The check then accepts the
             // constructor, showing the parameter's name is not part of the match.
             std::string Renamed = Rules;
             Write("Source/Game/Game.build.cs", Renamed.replace(Renamed.find(Signature), Signature.size(),
                                                                "(ReadOnlyTargetRules rules) : base(rules)"));
         },
         L"Invalid type name, empty type name. Give the node a type name."},
        {[&] { Node().ConversionSettings.TypeName = L"Door"; }, L"The class exists."},
    };
    for (const auto& [Mend, Expected] : Steps)
    {
        Mend();
        EXPECT_EQ(Update(), NodeErrorStatus::Error);
        EXPECT_EQ(Message(), Expected);
    }
    // Only the final update reached the host, once the type name became Door.
    EXPECT_EQ(Scene.ClassPathValidations, std::vector<std::wstring>{L"ADoor"}) << "the host is asked last";
}

TEST_F(ReadinessTest, TheHeaderOfADependencyIsFoundHoweverTheFolderIsSpelled)
{
    // The Blueprint uses a type declared in the header it would be written to, which the host names in full.
    TypeDependencyInfo Dependency;
    Dependency.HeaderPath = FSharedHeaderPath(OutputFolder + L"/Door.h");
    Dependency.Field = Build.NativeClass(L"Hinge", Build.Object()).Get();
    FieldConversionContext Variable;
    // The property is named Hinge, not ADoor, so no member clash hides the header check.
    Variable.QuorifiedName = L"Hinge";
    Variable.TypeDependencies.Add(Dependency);
    DoorContext().Variables.Add(Variable);
    // A trailing separator, a spelling relative to the project, "." and "..": each is the same folder.
    for (const std::wstring& Spelling :
         std::vector<std::wstring>{OutputFolder + L"/", L"Source/Game/Public/Doors",
                                   ProjectPath("Source/Game/Private/../Public/./Doors/")})
    {
        Node().ConversionSettings.OutputDirectory = Spelling;
        EXPECT_EQ(Update(), NodeErrorStatus::Error) << WideToUtf8(Spelling);
        EXPECT_EQ(Message(), L"Header file " + OutputFolder + L"/Door.h contains a conflicting dependency: Hinge. " + OwnFileName)
            << WideToUtf8(Spelling);
    }
}

TEST_F(ReadinessTest, AnEnumNodeIsNeverCheckedForAConflictingHeader)
{
    // A manager that finds a conflicting header for any asset.
    struct ConflictingManager : ConversionContextManager
    {
        // Returns Hinge for any header and asset, so a conflict is found whenever this method is
        // asked.
        std::shared_ptr<IQCW_UObject> FindConflictingDependency(const std::wstring&,
                                                                const IQCW_UObject&) const override
        {
            return Hinge;
        }
        std::shared_ptr<IQCW_UObject> Hinge;
    } Conflicting;
    Conflicting.Hinge = Build.NativeClass(L"Hinge", Build.Object()).Get();
    Node().ContextManager = &Conflicting;
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    // A Blueprint node is asked and fails on the reported conflict.
    EXPECT_EQ(Message(), L"Header file " + OutputFolder + L"/Door.h contains a conflicting dependency: Hinge. " + OwnFileName);

    Node().DependencyType = EDependencyType::UserDefinedEnum;
    Node().Object = Build.UserEnum(L"E_Side").Get();
    SetOutput(Node(), L"E", L"Side");
    // The enum node is Ready with the same manager, so the header check is never run for it.
    EXPECT_EQ(Update(), NodeErrorStatus::Ready);
    EXPECT_TRUE(Message().empty());
}

TEST_F(ReadinessTest, AClashingNodeWhoseAssetIsLostGoesByItsTypeName)
{
    // A stale asset the engine could not reload still holds its type name; naming it must not crash.
    AddChild(Build.Blueprint(L"BP_Door2", Build.Actor()), L"Door")->Object.reset();
    EXPECT_EQ(Update(), NodeErrorStatus::Error);
    EXPECT_EQ(Message(), L"This node's type name conflicts with the following nodes: ADoor. Give each of them a type "
                         L"name of its own.");
}
