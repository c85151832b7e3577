#include "Run/RunFixture.h"

#include "Host/QCW_All.h"
#include "IConversionContextManager.h"
#include "Settings/QuorifyCoreSettings.h"
#include "Support/ChildProcess.h"
#include "Support/StackUse.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
using DependencyCollectionTest = RunFixture;

std::wstring PropertyNameOf(const DependencyNode::ReferenceInfo& Reference)
{
    return Reference.Property ? Reference.Property->GetName() : std::wstring(L"<none>");
}

// Door refers to Lock once and to Hinge twice; Lock refers to Mode and back to Door. Each asset
// must get exactly one node, and a repeated or cyclic reference adds none.
TEST_F(DependencyCollectionTest, EachAssetGetsOneNodeBelowTheNodeThatMetItFirst)
{
    StandIn::EnumRef Mode = Build.UserEnum(L"DoorMode").Entry(L"A");
    StandIn::StructRef Hinge = Build.UserStruct(L"Hinge");
    StandIn::BlueprintRef Lock = Build.Blueprint(L"BP_Lock", Pawn);
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Object, L"TheLock").Of(Lock.GeneratedClass());
    Door.Variable(EPropertyKind::Struct, L"First").Of(Hinge);
    Door.Variable(EPropertyKind::Struct, L"Second").Of(Hinge);
    Lock.Variable(EPropertyKind::Byte, L"Mode").Of(Mode);
    Lock.Variable(EPropertyKind::Object, L"Back").Of(Door.GeneratedClass());

    const BlueprintDependencies& Tree = Collect(Door.Get());

    ASSERT_TRUE(Tree.IsValid());
    // Nodes are finished children first: DoorMode, met below Lock, comes before Lock, Hinge after
    // Lock, and the root last.
    EXPECT_EQ(VisitOrder(), (std::vector<std::wstring>{L"/Game/DoorMode", L"/Game/BP_Lock", L"/Game/Hinge",
                                                        L"/Game/BP_Door"}));
    // Only Lock and Hinge: the "Second" reference to Hinge adds no child, and Lock's "Back"
    // reference to Door adds no node.
    ASSERT_EQ(Tree.Root->Children.size(), 2u);
    // Hinge's reference keeps the first property that met it, "First".
    EXPECT_EQ(PropertyNameOf(Tree.Root->Children[1]), L"First");
    EXPECT_EQ(Tree.Root->Children[1].Node->DependencyType, EDependencyType::UserDefinedStruct);
    EXPECT_EQ(Tree.Blueprints.size(), 2u);
    EXPECT_EQ(Tree.Structs.size(), 1u);
    EXPECT_EQ(Tree.Enums.size(), 1u);
    // The root's type is named from its prefix "A" and the Blueprint's own name.
    EXPECT_EQ(Tree.Root->ConversionSettings.TypePrefix + Tree.Root->ConversionSettings.TypeName, L"ABP_Door");
    // The root shares the core's context manager, and the interface accessor hands back that same
    // object.
    EXPECT_EQ(Tree.Root->ContextManager, &Core->GetContextManager());
    EXPECT_EQ(Core->GetConversionContextManager(), &Core->GetContextManager());
}

TEST_F(DependencyCollectionTest, ParentsAndInterfacesHangBelowTheBlueprintThatUsesThem)
{
    StandIn::StructRef Payload = Build.UserStruct(L"Payload");
    StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C");
    Usable.Function(L"Use").Param(EPropertyKind::Struct, L"What").Of(Payload);
    StandIn::ClassRef NativeUsable = Build.NativeInterface(L"Openable");
    StandIn::BlueprintRef Base = Build.Blueprint(L"BP_Base", Pawn);
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Base.GeneratedClass());
    Build.BlueprintOf(Usable);
    Door.Implements(Usable);
    Door.Implements(NativeUsable);

    const BlueprintDependencies& Tree = Collect(Door.Get());

    // Only the parent and the Blueprint interface appear; the native interface Openable adds no
    // child.
    ASSERT_EQ(Tree.Root->Children.size(), 2u);
    EXPECT_EQ(Tree.Root->Children[0].Node->Name, L"/Game/BP_Base");
    EXPECT_EQ(PropertyNameOf(Tree.Root->Children[0]), L"<none>");
    const DependencyNode& Interface = *Tree.Root->Children[1].Node;
    // The Blueprint interface's node is of kind Class, and what its function's parameters name
    // hangs below it.
    EXPECT_EQ(Interface.DependencyType, EDependencyType::Class);
    ASSERT_EQ(Interface.Children.size(), 1u);
    EXPECT_EQ(Interface.Children[0].Node->Name, L"/Game/Payload");
    // InterfaceClasses holds only the Blueprint interface, not the native one.
    EXPECT_EQ(Tree.InterfaceClasses.size(), 1u);
}

// Which properties lead to which nodes: containers are looked through, classes count by their meta class.
TEST_F(DependencyCollectionTest, PropertiesLeadToTheAssetTheirTypeNames)
{
    // Name labels the trace and the owner Blueprint. AddVariable adds one variable to a fresh
    // owner. Kinds lists the expected kinds of the root's children in order. ReferenceProperty is
    // the expected property of the first child, or null to skip that check.
    struct Case
    {
        const wchar_t* Name;
        std::function<void(StandIn::BlueprintRef&)> AddVariable;
        std::vector<EDependencyType> Kinds;
        const wchar_t* ReferenceProperty;
    };
    StandIn::BlueprintRef Target = Build.Blueprint(L"BP_Target", Pawn);
    StandIn::EnumRef Color = Build.UserEnum(L"Color").Entry(L"Red");
    StandIn::StructRef Point = Build.UserStruct(L"Point");
    StandIn::ClassRef Native = Build.NativeClass(L"Thing", Build.Object());
    // A native meta class, a plain byte and a bool add no child. An array's reference is named
    // after its inner property, "V_Inner".
    const std::vector<Case> Cases{
        {L"ClassOfBlueprint",
         [&](auto& B) { B.Variable(EPropertyKind::Class, L"V").MetaClass(Target.GeneratedClass()); },
         {EDependencyType::Blueprint}, L"V"},
        {L"ClassOfNative", [&](auto& B) { B.Variable(EPropertyKind::Class, L"V").MetaClass(Native); }, {}, nullptr},
        {L"SoftClassOfBlueprint",
         [&](auto& B) { B.Variable(EPropertyKind::SoftClass, L"V").MetaClass(Target.GeneratedClass()); },
         {EDependencyType::Blueprint}, L"V"},
        {L"PlainByte", [&](auto& B) { B.Variable(EPropertyKind::Byte, L"V"); }, {}, nullptr},
        {L"EnumByte", [&](auto& B) { B.Variable(EPropertyKind::Byte, L"V").Of(Color); },
         {EDependencyType::UserDefinedEnum}, L"V"},
        {L"ArrayOfStruct", [&](auto& B) { B.Variable(EPropertyKind::Array, L"V").Element(EPropertyKind::Struct).Of(Point); },
         {EDependencyType::UserDefinedStruct}, L"V_Inner"},
        {L"Bool", [&](auto& B) { B.Variable(EPropertyKind::Bool, L"V"); }, {}, nullptr},
        // An event dispatcher names types in its signature as a function does in its parameters.
        {L"DispatcherOfStruct",
         [&](auto& B) {
             // The signature function belongs to the owner's generated class, and its parameter
             // "To" is what names the struct.
             StandIn::FunctionRef Signature = B.GeneratedClass().Function(L"OnMoved__DelegateSignature");
             Signature.Param(EPropertyKind::Struct, L"To").Of(Point);
             B.Variable(EPropertyKind::MulticastDelegate, L"V").Of(Signature);
         },
         {EDependencyType::UserDefinedStruct}, L"To"},
        {L"MapKeyBeforeValue",
         [&](auto& B) {
             // The value is added before the key, yet the expected kinds put the key's enum first
             // and name the reference "V_Key". So the key is examined before the value.
             StandIn::PropertyRef Map = B.Variable(EPropertyKind::Map, L"V");
             Map.Value(EPropertyKind::Class).MetaClass(Target.GeneratedClass());
             Map.Element(EPropertyKind::Byte).Of(Color);
         },
         {EDependencyType::UserDefinedEnum, EDependencyType::Blueprint}, L"V_Key"},
    };
    // Each case gets a new owner named "BP_" plus the case name, so no case sees another's
    // variables.
    for (const Case& Each : Cases)
    {
        // Failures inside the loop are tagged with the case name, converted to UTF-8 for the test
        // framework.
        SCOPED_TRACE(testing::Message() << Quorify::WideToUtf8(Each.Name));
        StandIn::BlueprintRef Owner = Build.Blueprint(std::wstring(L"BP_") + Each.Name, Pawn);
        Each.AddVariable(Owner);
        const BlueprintDependencies& Tree = Collect(Owner.Get());
        ASSERT_TRUE(Tree.IsValid());
        std::vector<EDependencyType> Kinds;
        for (const DependencyNode::ReferenceInfo& Child : Tree.Root->Children)
        {
            Kinds.push_back(Child.Node->DependencyType);
        }
        EXPECT_EQ(Kinds, Each.Kinds);
        // Skipped when no property is expected or the owner got no child, so an empty tree fails
        // only the kinds check.
        if (Each.ReferenceProperty != nullptr && !Tree.Root->Children.empty())
        {
            EXPECT_EQ(PropertyNameOf(Tree.Root->Children[0]), Each.ReferenceProperty);
        }
    }
}

// A Blueprint's parent first, then the types of its class's properties, of its function graphs' parameters, of the
// signatures its events are named after, of the delegates its unbound delegate nodes add to, and its interfaces.
TEST_F(DependencyCollectionTest, WhatABlueprintRefersToIsMetInItsOrder)
{
    // Each struct is new and named after the place that refers to it, so the expected list shows
    // which source each child came from.
    const auto Struct = [&](const wchar_t* Name) { return Build.UserStruct(Name); };
    StandIn::BlueprintRef Base = Build.Blueprint(L"BP_Base", Pawn);
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Base.GeneratedClass());
    StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C");
    Build.BlueprintOf(Usable);
    Door.Implements(Usable);
    StandIn::ClassRef Knocker = Build.NativeClass(L"Knocker", Build.Object());
    // The delegate belongs to a native class, and the struct is named only through its signature's
    // parameter "By".
    StandIn::FunctionRef Knocked = Knocker.Function(L"OnKnocked__DelegateSignature");
    Knocked.Param(EPropertyKind::Struct, L"By").Of(Struct(L"S_Delegate"));
    StandIn::PropertyRef OnKnocked = Knocker.Property(EPropertyKind::MulticastDelegate, L"OnKnocked").Of(Knocked);
    StandIn::GraphRef Events = Door.EventGraph();
    // The delegate and the event are added before the function graph and the variable. The
    // expected order below therefore comes from the collector, not from the order of building.
    Events.AddDelegate(OnKnocked);
    Events.Event(L"OnKnock");
    StandIn::FunctionRef KnockSignature = Door.GeneratedClass().Function(L"OnKnock");
    KnockSignature.Param(EPropertyKind::Struct, L"How").Of(Struct(L"S_Event"));
    // The event "OnKnock" names its types only through this signature graph's parameter "How".
    Door.SignatureGraph(KnockSignature);
    StandIn::FunctionRef Open = Door.GeneratedClass().Function(L"Open");
    Open.Param(EPropertyKind::Struct, L"Speed").Of(Struct(L"S_Function"));
    Door.FunctionGraph(Open);
    Door.Variable(EPropertyKind::Struct, L"Frame").Of(Struct(L"S_Class"));

    const BlueprintDependencies& Tree = Collect(Door.Get());

    std::vector<std::wstring> Children;
    for (const DependencyNode::ReferenceInfo& Child : Tree.Root->Children)
    {
        Children.push_back(Child.Node->Name + L" by " + PropertyNameOf(Child));
    }
    // The parent comes first and the interface last, both without a property. Between them come
    // the class property, the function graph's parameter, the event's signature and the delegate's
    // signature.
    EXPECT_EQ(Children, (std::vector<std::wstring>{L"/Game/BP_Base by <none>", L"/Game/S_Class by Frame",
                                                   L"/Game/S_Function by Speed", L"/Game/S_Event by How",
                                                   L"/Game/S_Delegate by By", L"/Game/BPI_Usable by <none>"}));
}

// A child met while its parent's expansion is under way (the parent refers to it) examines the parent's properties too:
// what they refer to is met first below the child, as before the parent goes on. A parent whose expansion is done
// examined them already.
TEST_F(DependencyCollectionTest, AChildMetWhileItsParentIsExpandedMeetsWhatTheParentsPropertiesReferTo)
{
    // Base refers to Door, its own child class, and to S_Frame; Door refers to S_Hinge. Collection
    // starts at Base.
    StandIn::BlueprintRef Base = Build.Blueprint(L"BP_Base", Pawn);
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Base.GeneratedClass());
    Base.Variable(EPropertyKind::Object, L"Front").Of(Door.GeneratedClass());
    Base.Variable(EPropertyKind::Struct, L"Frame").Of(Build.UserStruct(L"S_Frame"));
    Door.Variable(EPropertyKind::Struct, L"Hinge").Of(Build.UserStruct(L"S_Hinge"));

    const BlueprintDependencies& Tree = Collect(Base.Get());

    ASSERT_TRUE(Tree.IsValid());
    // S_Frame does not appear again under the root, because it was already met below Door.
    ASSERT_EQ(Tree.Root->Children.size(), 1u);
    const DependencyNode& Child = *Tree.Root->Children[0].Node;
    std::vector<std::wstring> Below;
    for (const DependencyNode::ReferenceInfo& Each : Child.Children)
    {
        Below.push_back(Each.Node->Name + L" by " + PropertyNameOf(Each));
    }
    EXPECT_EQ(Child.Name, L"/Game/BP_Door");
    // Door's own property comes first, then Base's property, which Door examined because Base's
    // expansion was still under way.
    EXPECT_EQ(Below, (std::vector<std::wstring>{L"/Game/S_Hinge by Hinge", L"/Game/S_Frame by Frame"}));
}

TEST_F(DependencyCollectionTest, ADeprecatedBlueprintIsNamedWithoutItsMarks)
{
    // The "DEPRECATED_" mark must be dropped from the type name and the output file name.
    StandIn::BlueprintRef Door = Build.Blueprint(L"DEPRECATED_Door", Pawn).Deprecated();

    const BlueprintDependencies& Tree = Collect(Door.Get());

    EXPECT_EQ(Tree.Root->ConversionSettings.TypePrefix, L"A");
    EXPECT_EQ(Tree.Root->ConversionSettings.TypeName, L"Door");
    EXPECT_EQ(Tree.Root->ConversionSettings.OutputFileName, L"Door");
}

TEST_F(DependencyCollectionTest, ARowStructOfADataTableIsMarked)
{
    StandIn::StructRef Row = Build.UserStruct(L"ItemRow");
    StandIn::StructRef Other = Build.UserStruct(L"Other");
    Row.Property(EPropertyKind::Struct, L"Nested").Of(Other);
    // The table makes Row its row struct; Other is only nested in Row.
    Build.DataTable(L"DT_Items", Row);

    const BlueprintDependencies& Tree = Collect(Row.Get());

    // The mark goes on the row struct's node only, not on the struct it contains.
    EXPECT_TRUE(Tree.Root->IsDataTableRowStruct);
    ASSERT_EQ(Tree.Root->Children.size(), 1u);
    EXPECT_FALSE(Tree.Root->Children[0].Node->IsDataTableRowStruct);
    // The dynamic_cast to a reference throws std::bad_cast if the object is not a user-defined
    // struct.
    const StructConversionContext* Context =
        Core->GetContextManager().GetContextForStruct(dynamic_cast<IQCW_UUserDefinedStruct&>(*Row.Get()));
    ASSERT_NE(Context, nullptr);
    EXPECT_TRUE(Context->IsDataTableRowStruct);
}

TEST_F(DependencyCollectionTest, AMalformedGraphIsLoggedAtEveryLevelAndGivesAnEmptyTree)
{
    StandIn::BlueprintRef Deep = Build.Blueprint(L"BP_Deep", Pawn);
    // The function graph's entry names "Broken"; clearing the class's functions leaves that graph
    // without a signature function.
    Deep.FunctionGraph(Deep.GeneratedClass().Function(L"Broken"));
    // The entry node names a function the class no longer has.
    Deep.GeneratedClass().Record()->Functions.clear();
    StandIn::BlueprintRef Middle = Build.Blueprint(L"BP_Middle", Pawn);
    // Door refers to Middle, and Middle refers to Deep, so the failure lies two levels below the
    // root.
    Middle.Variable(EPropertyKind::Object, L"Deep").Of(Deep.GeneratedClass());
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Object, L"Middle").Of(Middle.GeneratedClass());

    const BlueprintDependencies& Tree = Collect(Door.Get());

    EXPECT_FALSE(Tree.IsValid());
    // The same message is expected four times.
    EXPECT_EQ(LogMessages(2), std::vector<std::wstring>(4, L"Function, Broken has no signature function"));
    // After the failure the core is not left in its pre-quorify state.
    EXPECT_FALSE(Core->IsPreQuorifying());
}

class RequorifyTargetTest : public RunFixture
{
protected:
    // A native door that an earlier run generated into Source/Sample/Public/Doors/Door.h.
    StandIn::ClassRef MakeGeneratedDoor()
    {
        Write("Source/Sample/Public/Doors/Door.h", "#pragma once\nclass SAMPLE_API ADoor : public ASamplePawn {};\n");
        // The class is in module Sample, with an include path below Public and the quorified tag
        // set. These mark it as output of an earlier run.
        return Build.NativeClass(L"Door", Pawn, L"Sample")
            .Meta(L"IncludePath", L"Doors/Door.h")
            .Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
    }
};

// The Blueprint's "QuorifiedClass" names its own native parent, "/Script/Sample.Door".
TEST_F(RequorifyTargetTest, ABlueprintOnEarlierOutputPointsAtTheExistingHeader)
{
    StandIn::ClassRef Native = MakeGeneratedDoor();
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Door");

    const BlueprintDependencies& Tree = Collect(Door.Get());

    const FConversionSettings& Settings = Tree.Root->ConversionSettings;
    EXPECT_TRUE(Tree.Root->IsRequorify);
    EXPECT_TRUE(Settings.ParentIsQuorifiedClass);
    // The type name, file name and directory come from the existing class and its include path,
    // not from "BP_Door".
    EXPECT_EQ(Settings.TypePrefix + Settings.TypeName, L"ADoor");
    EXPECT_EQ(Settings.OutputFileName, L"Door");
    EXPECT_EQ(Settings.OutputDirectory, ProjectPath("Source/Sample/Public/Doors"));
    EXPECT_EQ(Settings.DefaultOutputDirectory, Settings.OutputDirectory);
    EXPECT_EQ(Settings.DefaultTypeName, L"Door");
    // A Blueprint that only targets the existing header gets no children.
    EXPECT_TRUE(Tree.Root->Children.empty());
}

TEST_F(RequorifyTargetTest, ABlueprintOfAnotherOriginDoesNotMatchItsParent)
{
    StandIn::ClassRef Native = MakeGeneratedDoor();
    // This Blueprint names "Gate", not the native parent "Door".
    StandIn::BlueprintRef Other = Build.Blueprint(L"BP_Other", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Gate");
    StandIn::BlueprintRef Plain = Build.Blueprint(L"BP_Plain", Native);

    // Any Blueprint whose parent is generated counts as requorify, even if it names another class.
    EXPECT_TRUE(Collect(Other.Get()).Root->IsRequorify);
    EXPECT_FALSE(Collect(Other.Get()).Root->ConversionSettings.ParentIsQuorifiedClass);
    EXPECT_FALSE(Collect(Plain.Get()).Root->ConversionSettings.ParentIsQuorifiedClass);
    // A Blueprint on a plain native parent is not requorify.
    EXPECT_FALSE(Collect(Build.Blueprint(L"BP_OnPawn", Pawn).Get()).Root->IsRequorify);
}

// Every walk of a conversion (collection, the host's walk, the run's walks, freeing the tree) holds its path through
// the tree in a work list: a chain of Blueprints, each referring to the next, is converted on stacks with little more
// room than a chain of two took for each step, too little for a walk that keeps a few dozen bytes per Blueprint on the
// stack (frames are larger under AddressSanitizer, where a shorter chain shows it). The host's visitor and the run's
// per-Blueprint progress tasks are called at one stack depth for every Blueprint of the chain.
TEST_F(DependencyCollectionTest, AChainOfBlueprintsIsConvertedOnTheStackThatTwoOfThemTake)
{
    // The long chain holds 60 Blueprints under AddressSanitizer and 200 otherwise.
    const int LongChain = bAddressSanitizer ? 60 : 200;
    // Bytes of stack the long chain may use beyond what the short chain took in the same step.
    constexpr std::size_t Room = 2048;
    // Builds Count Blueprints named Stem plus an index; each refers to the next through "Next",
    // and the last refers to none.
    const auto MakeChain = [&](const std::wstring& Stem, int Count) {
        std::vector<StandIn::BlueprintRef> Chain;
        for (int Index = 0; Index < Count; ++Index)
        {
            Chain.push_back(Build.Blueprint(Stem + std::to_wstring(Index), Pawn));
        }
        for (int Index = 0; Index + 1 < Count; ++Index)
        {
            Chain[Index].Variable(EPropertyKind::Object, L"Next").Of(Chain[Index + 1].GeneratedClass());
        }
        return Chain;
    };
    // First only warms up, Short is measured, Long is checked against Short's measure, and Other
    // is the tree collected after the chain.
    const std::vector<StandIn::BlueprintRef> First = MakeChain(L"BP_First", 2);
    const std::vector<StandIn::BlueprintRef> Short = MakeChain(L"BP_Short", 2);
    const std::vector<StandIn::BlueprintRef> Long = MakeChain(L"BP_Long", LongChain);
    const StandIn::BlueprintRef Other = Build.Blueprint(L"BP_Other", Pawn);
    // Only the core's walks are measured: the stand-in's checks of its indexes walk every object per question.
    Scene.References.bCheckAgainstWalk = false;
    Scene.Queries.bCheckAgainstWalk = false;
    Scene.Editing.bKeepLog = false;

    // Runs every step and returns the failed checks as errors. The macro runs it in a child
    // process, so a stack overflow cannot bring down the test run.
    const auto ConvertInSteps = [&] {
        ChildChecks Checks;
        FCallDepths Visits;
        FCallDepths Reparenting;
        FCallDepths ReferenceUpdates;
        // Only progress tasks for the long chain's Blueprints are noted, matched by the prefix of
        // their first message.
        Scene.OnProgressEvent = [&](const StandIn::ProgressRecord& Task, const std::wstring&) {
            if (Task.FirstMessage.starts_with(L"Re-parenting BP_Long"))
            {
                Reparenting.Note();
            }
            else if (Task.FirstMessage.starts_with(L"Updating references to BP_Long"))
            {
                ReferenceUpdates.Note();
            }
        };
        using FChain = std::vector<StandIn::BlueprintRef>;
        const std::vector<std::pair<std::string, std::function<void(const FChain&)>>> Steps{
            {"collection",
             [&](const FChain& Chain) {
                 const BlueprintDependencies& Tree = Collect(Chain[0].Get());
                 std::size_t Depth = 0;
                 // Follows the first child from the root. The depth equals the chain's length only
                 // if each Blueprint hangs below the one before it.
                 for (const DependencyNode* Node = Tree.Root.get(); Node != nullptr;
                      Node = Node->Children.empty() ? nullptr : Node->Children[0].Node.get())
                 {
                     ++Depth;
                 }
                 Checks.Check(Depth == Chain.size(), "each Blueprint's node is below the one before");
             }},
            {"the host's walk",
             [&](const FChain& Chain) {
                 PlaceOutputs();
                 Core->ForEachDependencyNode([&](DependencyNode& Node) {
                     Node.UpdateReadyState();
                     // Visits are noted only for the long chain, so the short chain's measure adds
                     // none.
                     if (&Chain == &Long)
                     {
                         Visits.Note();
                     }
                 });
                 CompileMakesNativeClasses();
             }},
            {"the run",
             [&](const FChain& Chain) {
                 const Results R = Core->Quorify(nullptr);
                 // A result code of 1 is taken as success; the message is shown when it differs.
                 Checks.Check(R.Code == 1, "the run succeeds: " + WideToUtf8(R.Message));
                 Checks.Check(R.ConvertedBlueprints.size() == Chain.size(), "every Blueprint is converted");
             }},
            // The next collection frees the chain's tree.
            {"freeing the tree",
             [&](const FChain&) { Checks.Check(Collect(Other.Get()).IsValid(), "another tree is collected"); }},
        };
        // What the first conversion of a process does once (binding library calls) takes stack of its own.
        for (const auto& [Name, Step] : Steps)
        {
            // Every step runs once on the warm-up chain before anything is measured.
            Step(First);
        }
        std::vector<std::size_t> Taken;
        for (const auto& Step : Steps)
        {
            // Each short-chain step runs on a thread with a painted stack of 1 << 21 = 2097152
            // bytes, which reports how much of it was used.
            FPaintedStack Roomy(1 << 21);
            Checks.Check(Roomy.Run([&] { Step.second(Short); }), "a thread runs on a stack of its own");
            Taken.push_back(Roomy.Used());
        }
        for (std::size_t Index = 0; Index < Steps.size(); ++Index)
        {
            // If the short chain took 30000 bytes in a step, the long chain gets 32048 for that
            // step and must finish without running out.
            FPaintedStack Tight(Taken[Index] + Room);
            Checks.Check(Tight.Run([&] { Steps[Index].second(Long); }),
                         "a thread runs on a stack of its own for " + Steps[Index].first);
        }
        for (const auto& [What, Depths] :
             {std::pair{"the host's visitor", &Visits}, std::pair{"re-parenting", &Reparenting},
              std::pair{"reference updates", &ReferenceUpdates}})
        {
            // Each callback must have been called at least once, and its deepest and shallowest
            // calls must lie less than 1024 bytes apart.
            Checks.Check(
                Depths->Noted() && Depths->Spread() < 1024,
                std::string(What) + " is called at one depth: " + std::to_string(Depths->Spread()) + " bytes apart");
        }
        return Checks.Errors;
    };
    QUORIFY_EXPECT_IN_CHILD(ConvertInSteps);
}
} // namespace
