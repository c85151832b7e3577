#include "UtilitiesFixture.h"

#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintGraphUtilities.h"

using namespace Quorify;
using StandIn::PinTypes;

namespace
{
class VariableNodeFixUpTest : public UtilitiesFixture
{
protected:
    VariableNodeFixUpTest() : Door(Build.Blueprint(L"BP_Door", Build.Actor())), Graph(Door.EventGraph())
    {
        Manager.Clear();
        Door.Variable(StandIn::EPropertyKind::Float, L"Health");
    }

    static std::shared_ptr<StandIn::MemberReferenceRecord> SelfMember(const std::wstring& Name)
    {
        std::shared_ptr<StandIn::MemberReferenceRecord> Reference = Member(Name);
        Reference->bSelfContext = true;
        return Reference;
    }
    void FixUp()
    {
        Scene.Editing.Log.clear();
        BlueprintGraphUtilities::FixUpVariableNodes(*Door.Get(), Manager, Run.Plan);
    }

    StandIn::BlueprintRef Door;
    StandIn::GraphRef Graph;
    // The run's plan, which walks the converted ancestors.
    QuorificationContext Run;
};

TEST_F(VariableNodeFixUpTest, NodesWhoseMemberStillResolvesAreLeftAlone)
{
    Graph.VariableNode(L"GetHealth", false, SelfMember(L"Health"), PinTypes::Of(L"real"));
    FixUp();
    EXPECT_EQ(Edits(), Texts{});
}

TEST_F(VariableNodeFixUpTest, AMissingMemberIsRepointedRebuiltAndRelinked)
{
    // The Blueprint's variable moved into its native parent under its generated name.
    StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Build.Actor());
    NativeDoor.Property(StandIn::EPropertyKind::Float, L"DoorSpeed");
    Door.GeneratedClass().Super(NativeDoor);
    Manager.AddQuorifiedVariableName(QRFY_FString(L"Speed"), QRFY_FString(L"DoorSpeed"));
    StandIn::NodeRef Get = Graph.VariableGet(L"Speed");
    StandIn::NodeRef Print = Graph.Node(L"Print");
    StandIn::NodeRef Add = Graph.Node(L"Add");
    Get.Pin(L"Speed").LinkTo(Print.In(L"Value", PinTypes::Of(L"real"))).LinkTo(
        Add.In(L"A", PinTypes::Of(L"real")));
    StandIn::NodeRef Unknown =
        Graph.VariableNode(L"GetWidth", false, SelfMember(L"Width"), PinTypes::Of(L"real"));
    Unknown.Pin(L"Width").LinkTo(Add.In(L"B", PinTypes::Of(L"real")));

    FixUp();
    EXPECT_EQ(Get.Record()->Reference->MemberName, L"DoorSpeed");
    EXPECT_EQ(LinksOf(PinOf(Get, L"DoorSpeed")), (Texts{L"Print.Value", L"Add.A"}));
    EXPECT_EQ(PinOf(Get, L"DoorSpeed")->Type->Category, L"real") << "rebuilt with the member's type";
    // A name the manager does not know stays, and the node is rebuilt and re-linked under it.
    EXPECT_EQ(Unknown.Record()->Reference->MemberName, L"Width");
    EXPECT_EQ(LinksOf(PinOf(Unknown, L"Width")), Texts{L"Add.B"});
    EXPECT_EQ(Edits(L"ReconstructNode"), (Texts{L"ReconstructNode:GetSpeed", L"ReconstructNode:GetWidth"}));
    EXPECT_EQ(Edits(L"SetSelfMember"), (Texts{L"SetSelfMember:DoorSpeed", L"SetSelfMember:Width"}));

    // The node still names a member of the Blueprint's class: the one under the new name.
    const auto Node = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(Get.Get());
    const std::shared_ptr<IQCW_FMemberReference> Reference = Node->GetVariableReference();
    EXPECT_TRUE(Reference->IsSelfContext());
    const std::shared_ptr<IQCW_FProperty> Resolved = Reference->ResolveMember(Node->GetK2NodeReferencedObject());
    ASSERT_TRUE(Resolved);
    EXPECT_EQ(Resolved->GetName(), L"DoorSpeed");
}

TEST_F(VariableNodeFixUpTest, AMemberTheConversionNamedOtherwiseIsReachedByItsNewNameThoughItsOldOneResolves)
{
    // The native parent's authors wrote a member Arrow: the Blueprint's Arrow became Arrow_DUPLICATE_0 there. Its Width
    // was to become Width_DUPLICATE_1, which the native class does not declare: the Blueprint keeps it.
    StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Build.Actor());
    NativeDoor.Property(StandIn::EPropertyKind::Float, L"Arrow");
    NativeDoor.Property(StandIn::EPropertyKind::Float, L"Arrow_DUPLICATE_0");
    Door.GeneratedClass().Super(NativeDoor);
    Door.Variable(StandIn::EPropertyKind::Float, L"Width");
    BlueprintConversionContext& Context = Manager.BlueprintContexts[Door.Get()];
    Context.Manager = &Manager;
    for (const auto& [Name, CppName] :
         {std::pair{L"Arrow", L"Arrow_DUPLICATE_0"}, std::pair{L"Width", L"Width_DUPLICATE_1"}})
    {
        FieldConversionContext& Field = Context.Variables.AddDefaulted_GetRef();
        Field.PropertyName = QRFY_FString(Name);
        Field.QuorifiedName = QRFY_FString(CppName);
    }
    StandIn::NodeRef Arrow = Graph.VariableNode(L"GetArrow", false, SelfMember(L"Arrow"), PinTypes::Of(L"real"));
    Arrow.Pin(L"Arrow").LinkTo(Graph.Node(L"Aim").In(L"Value", PinTypes::Of(L"real")));
    StandIn::NodeRef Width = Graph.VariableGet(L"Width");
    // Another class's Arrow, on an object of that class, is not the Blueprint's.
    StandIn::ClassRef Bell = Build.NativeClass(L"Bell", Build.Actor());
    Bell.Property(StandIn::EPropertyKind::Float, L"Arrow");
    StandIn::NodeRef BellArrow =
        Graph.VariableNode(L"GetBellArrow", false, StandIn::MakeMemberReference(L"Arrow", Bell.Record()));

    // A child the run does not convert names the door's Arrow on itself too.
    StandIn::BlueprintRef FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
    StandIn::GraphRef FrontGraph = FrontDoor.EventGraph();
    StandIn::NodeRef FrontArrow =
        FrontGraph.VariableNode(L"GetFrontArrow", false, SelfMember(L"Arrow"), PinTypes::Of(L"real"));
    FrontArrow.Pin(L"Arrow").LinkTo(FrontGraph.Node(L"Aim").In(L"Value", PinTypes::Of(L"real")));

    FixUp();
    BlueprintGraphUtilities::FixUpVariableNodes(*FrontDoor.Get(), Manager, Run.Plan);
    ASSERT_EQ(Arrow.Record()->Reference->MemberName, L"Arrow_DUPLICATE_0");
    EXPECT_EQ(LinksOf(PinOf(Arrow, L"Arrow_DUPLICATE_0")), Texts{L"Aim.Value"});
    EXPECT_EQ(Width.Record()->Reference->MemberName, L"Width");
    EXPECT_EQ(BellArrow.Record()->Reference->MemberName, L"Arrow");
    ASSERT_EQ(FrontArrow.Record()->Reference->MemberName, L"Arrow_DUPLICATE_0");
    EXPECT_TRUE(FrontArrow.Record()->Reference->bSelfContext);
    EXPECT_EQ(LinksOf(PinOf(FrontArrow, L"Arrow_DUPLICATE_0")), Texts{L"Aim.Value"});
    EXPECT_EQ(Edits(L"ReconstructNode"), (Texts{L"ReconstructNode:GetArrow", L"ReconstructNode:GetFrontArrow"}));
}

TEST_F(VariableNodeFixUpTest, LocalVariablesOfTheGraphsFunctionAreRescoped)
{
    StandIn::GraphRef Function = Door.FunctionGraph(Door.GeneratedClass().Function(L"OpenDoor"));
    Function.Entry().Local(L"Steps");
    Function.VariableNode(L"GetSteps", false, SelfMember(L"Steps"), PinTypes::Of(L"int"));
    // Scoped to the function and showing its variable's pin: left alone although it is no local variable.
    std::shared_ptr<StandIn::MemberReferenceRecord> Scoped = Member(L"Angle");
    Scoped->ScopeName = L"OpenDoor";
    Function.VariableNode(L"GetAngle", false, Scoped, PinTypes::Of(L"real"));
    // Outside a function graph the same kind of node is fixed up.
    std::shared_ptr<StandIn::MemberReferenceRecord> Elsewhere = Member(L"Angle");
    Elsewhere->ScopeName = L"OpenDoor";
    Graph.VariableNode(L"GetAngleHere", false, Elsewhere, PinTypes::Of(L"real"));

    FixUp();
    EXPECT_EQ(Edits(), (Texts{L"SetExternalMember:Angle", L"BreakAllLinks:GetAngleHere.Angle",
                              L"ReconstructNode:GetAngleHere", L"SetLocalMember:Steps@OpenDoor",
                              L"ReconstructNode:GetSteps"}));
}

TEST_F(VariableNodeFixUpTest, ALinkedPinOfAUserTypeHandsItsLinksToItsSameNamedPartner)
{
    const StandIn::StructRef UserPoint = Build.UserStruct(L"S_Point");
    const StandIn::StructRef NativePoint = Build.NativeStruct(L"DoorPoint");
    StandIn::NodeRef Get = Graph.VariableNode(L"GetPoint", false, SelfMember(L"Point"),
                                                  PinTypes::Of(L"struct", NativePoint.Record()));
    StandIn::PinRef Stale = Get.Out(L"Point", PinTypes::Of(L"struct", UserPoint.Record()));
    Get.Record()->Definition.clear();
    Stale.LinkTo(Graph.Node(L"Break").In(L"Point", PinTypes::Of(L"struct", UserPoint.Record())));
    Get.Out(L"Other", PinTypes::Of(L"int"));
    Get.Out(L"Other", PinTypes::Of(L"int"));
    Get.Record()->Definition.clear();

    FixUp();
    EXPECT_FALSE(Stale.Record()->bSavePinIfOrphaned);
    // Handed to the native pin in both orders of the pair, then re-made on the rebuilt pin.
    EXPECT_EQ(Edits(L"MakeLinkTo"), Texts(3, L"MakeLinkTo:GetPoint.Point->Break.Point"));
    EXPECT_EQ(LinksOf(PinOf(Get, L"Point")), Texts{L"Break.Point"});
    EXPECT_FALSE(PinOf(Get, L"Other"));
}
} // namespace
