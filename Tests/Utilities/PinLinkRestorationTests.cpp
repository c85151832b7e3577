#include "UtilitiesFixture.h"

#include "Utilities/PinLinkTracker.h"

using namespace Quorify;
using StandIn::PinTypes;

namespace
{
// BP_Door: Open.then -> Close.execute, and Make's split struct pin F whose sub-pin F_Width feeds Close.Width.
class PinLinkRestorationTest : public UtilitiesFixture
{
protected:
    PinLinkRestorationTest()
        : Frame(Build.UserStruct(L"S_Frame")), Door(Build.Blueprint(L"BP_Door", Build.Actor())),
          Graph(Door.EventGraph()), Open(Graph.Node(L"Open")), Close(Graph.Node(L"Close")),
          Make(Graph.Node(L"Make"))
    {
        Frame.Property(StandIn::EPropertyKind::Float, L"Width");
        Open.Out(L"then", PinTypes::Exec()).LinkTo(Close.In(L"execute", PinTypes::Exec()));
        Close.In(L"Width", PinTypes::Of(L"real"));
        StandIn::PinRef FramePin = Make.Out(L"F", PinTypes::Of(L"struct", Frame.Record())).Split();
        Width = FramePin.Sub(L"Width").Record()->Name;
        FramePin.Sub(L"Width").LinkTo(Close.Pin(L"Width"));
    }

    void BreakEveryLink()
    {
        for (const std::shared_ptr<StandIn::NodeRecord>& Node : Graph.Record()->LiveNodes())
        {
            for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node->Pins)
            {
                StandIn::GraphEdit::BreakAllLinks(Pin);
            }
        }
    }

    StandIn::StructRef Frame;
    StandIn::BlueprintRef Door;
    StandIn::GraphRef Graph;
    StandIn::NodeRef Open;
    StandIn::NodeRef Close;
    StandIn::NodeRef Make;
    std::wstring Width;
    PinLinkTracker Tracker;
};

TEST_F(PinLinkRestorationTest, SplitPinsAreRecombinedAndEveryLinkIsRestoredAtTheEnd)
{
    PublishManager();
    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    Tracker.RecombineAllSplitPins();
    EXPECT_TRUE(PinOf(Make, L"F")->SubPins.empty());
    EXPECT_TRUE(PinOf(Close, L"Width")->LinkedTo.empty());
    BreakEveryLink();

    Scene.Editing.Log.clear();
    Tracker.RestoreAllPinLinks();
    EXPECT_EQ(Edits(L"SplitPin"), Texts{L"SplitPin:Make.F"}) << "split once, then left split";
    EXPECT_EQ(LinksOf(PinOf(Open, L"then")), Texts{L"Close.execute"});
    EXPECT_EQ(LinksOf(PinOf(Close, L"Width")), Texts{L"Make." + Width});
    EXPECT_EQ(Edits(L"MakeLinkTo"), Texts{});
}

TEST_F(PinLinkRestorationTest, ASplitPinOfANodeThatIsGoneCannotBeSplitAgain)
{
    PublishManager();
    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    BreakEveryLink();
    Make.Get()->DestroyNode();
    Tracker.RecombineAllSplitPins();
    EXPECT_EQ(Edits(L"RecombinePin"), Texts{});

    EXPECT_EQ(ErrorMessageOf<PinLinkTrackerException>([&] { Tracker.RestoreAllPinLinks(); }), L"Failed to find pin to split");
    EXPECT_TRUE(PinOf(Open, L"then")->LinkedTo.empty());
}

TEST_F(PinLinkRestorationTest, LinksNeedThePublishedManagerUnlessTheirNodesAreGone)
{
    PinLinkTracker Empty;
    Empty.RecombineAllSplitPins();
    Empty.RestoreAllPinLinks();

    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    StandIn::NodeRef Lever = Gate.EventGraph().Node(L"Lever");
    Lever.In(L"Pull");
    Tracker.SaveAllPinLinksForBlueprint(*Gate.Get());
    Lever.Get()->DestroyNode();
    Tracker.RestoreAllPinLinks();

    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    EXPECT_EQ(ErrorMessageOf<PinLinkTrackerException>([&] { Tracker.RestoreAllPinLinks(); }), L"Null manager with links");
}

TEST_F(PinLinkRestorationTest, ANodeWithOrphanedPinsIsRebuiltOnceWithoutThem)
{
    PublishManager();
    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    Close.Record()->Definition[0].Name = L"executed";
    Close.Get()->ReconstructNode();
    ASSERT_TRUE(Close.Record()->FindPin(L"execute")->bOrphaned);

    Scene.Editing.Log.clear();
    Tracker.RestoreAllPinLinks();
    EXPECT_EQ(Edits(L"ReconstructNode"), Texts{L"ReconstructNode:Close"});
    EXPECT_EQ(Edits(L"PostReconstructNode"), Texts{L"PostReconstructNode:Close"});
    EXPECT_FALSE(Close.Record()->FindPin(L"execute"));
    EXPECT_EQ(LinksOf(PinOf(Open, L"then")), Texts{L"Close.executed"});
}

TEST_F(PinLinkRestorationTest, APinNamedAfterItsTypeIsLookedForUnderTheNativeTypesName)
{
    PublishManager();
    const StandIn::StructRef NativePoint = Build.NativeStruct(L"DoorPoint");
    const StandIn::StructRef UserPoint = Build.UserStruct(L"S_Point");
    Manager.AddQuorifiedTypeName(ContextHelpers::GetCppTypeName(UserPoint.Get(), 1, false), QRFY_FString(L"FDoorPoint"));
    StandIn::NodeRef Break = Graph.Node(L"Break", StandIn::ENodeKind::BreakStruct);
    Break.In(L"S_Point", PinTypes::Of(L"struct", UserPoint.Record())).LinkTo(
        Open.Out(L"Point", PinTypes::Of(L"struct", UserPoint.Record())));
    Break.In(L"s_point", PinTypes::Of(L"struct", UserPoint.Record()));
    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());

    BreakEveryLink();
    Break.Record()->Definition[0] = {L"DoorPoint", 0, PinTypes::Of(L"struct", NativePoint.Record()), L"", false};
    Break.Get()->ReconstructNode();
    Tracker.RestoreAllPinLinks();

    EXPECT_EQ(LinksOf(PinOf(Break, L"DoorPoint")), Texts{L"Open.Point"});
    Texts BreakRecords;
    for (const NodeConnectionContainer& Node : Tracker.Blueprints[0].Nodes)
    {
        for (const PinConnectionInfo& Pin : Node.Pins)
        {
            if (Pin.OwningNode->GetName() == L"Break")
            {
                BreakRecords.push_back(Pin.PinName.GetData());
            }
        }
    }
    EXPECT_EQ(BreakRecords, (Texts{L"DoorPoint", L"s_point"}));
}

TEST_F(PinLinkRestorationTest, AConvertedInterfaceDefaultBecomesItsNativeClass)
{
    PublishManager();
    const StandIn::ClassRef Openable = Build.BlueprintInterface(L"BPI_Openable");
    const StandIn::ClassRef Native = Build.NativeInterface(L"Openable");
    // The run finds the native class among the host's classes by its C++ name.
    Manager.InterfaceContexts[Openable.Get()].TypeName = std::wstring(Native.Get()->GetPrefixCPP()) + L"Openable";
    StandIn::NodeRef Check = Graph.Node(L"Check");
    Check.In(L"Interface", PinTypes::Of(L"class")).DefaultObject(Openable.Record());
    Check.In(L"Class", PinTypes::Of(L"class")).DefaultObject(Build.Actor().Record());
    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());

    Tracker.RestoreAllPinLinks();
    EXPECT_EQ(PinOf(Check, L"Interface")->DefaultObject.lock(), Native.Record());
    EXPECT_EQ(PinOf(Check, L"Class")->DefaultObject.lock(), Build.Actor().Record());
}
} // namespace
