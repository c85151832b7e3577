#include "UtilitiesFixture.h"

#include "Utilities/PinLinkTracker.h"

using namespace Quorify;
using StandIn::LiveGraphBuilder;

namespace
{
class PinLinkTrackerTest : public UtilitiesFixture
{
protected:
    // One line per recorded node: "BP/Node: pin>Node.pin,Node.pin pin ..." with "[split Pin(Sub ...)]" after it.
    Texts Describe() const
    {
        Texts Lines;
        for (const BPConnectionContainer& Blueprint : Tracker.Blueprints)
        {
            for (const NodeConnectionContainer& Node : Blueprint.Nodes)
            {
                std::wstring Line = Blueprint.Blueprint->GetName() + L"/" + Node.Node->GetName() + L":";
                for (const PinConnectionInfo& Pin : Node.Pins)
                {
                    Line += L" " + Pin.OwningNode->GetName() + L"." + Pin.PinName.GetData();
                    for (int32_t Index = 0; Index < Pin.LinkedTo.Num(); ++Index)
                    {
                        const LinkedToPinInfo& Link = Pin.LinkedTo[Index];
                        Line += (Index == 0 ? L">" : L",") + Link.OwningNode->GetName() + L"." + Link.PinName.GetData();
                    }
                }
                for (const NodeConnectionContainer::SplitPinInfo& Split : Node.SplitPins)
                {
                    Line += L" [split " + DescribeSplit(Split) + L"]";
                }
                Lines.push_back(Line);
            }
        }
        return Lines;
    }
    static std::wstring DescribeSplit(const NodeConnectionContainer::SplitPinInfo& Split)
    {
        std::wstring Text = Split.PinInfo.OwningNode->GetName() + L"." + Split.PinInfo.PinName.GetData();
        for (const NodeConnectionContainer::SplitPinInfo& Sub : Split.SubSplitPins)
        {
            Text += L"(" + DescribeSplit(Sub) + L")";
        }
        return Text;
    }
    Texts RecordedBlueprints() const
    {
        Texts Names;
        for (const BPConnectionContainer& Blueprint : Tracker.Blueprints)
        {
            Names.push_back(Blueprint.Blueprint->GetName());
        }
        return Names;
    }

    PinLinkTracker Tracker;
};

// BP_Door: Open.then -> Close.execute; Close.self unlinked; Close.Speed default.
class RecordedDoorTest : public PinLinkTrackerTest
{
protected:
    RecordedDoorTest()
        : Door(Graphs.Blueprint(L"BP_Door", Build.Actor())), Graph(Door.Graph(L"EventGraph")),
          Open(Graph.Node(L"Open")), Close(Graph.Node(L"Close"))
    {
        Open.Out(L"then", LiveGraphBuilder::Exec()).LinkTo(Close.In(L"execute", LiveGraphBuilder::Exec()));
        Close.In(L"self", LiveGraphBuilder::Type(L"object"));
        Close.In(L"Speed", LiveGraphBuilder::Type(L"real")).Default(L"2.0");
        Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    }

    StandIn::LiveBlueprintRef Door;
    StandIn::LiveGraphRef Graph;
    StandIn::LiveNodeRef Open;
    StandIn::LiveNodeRef Close;
};

TEST_F(RecordedDoorTest, RecordsEveryPinOnceButUnlinkedSelfPins)
{
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Open: Open.then>Close.execute",
                                 L"BP_Door/Close: Close.execute>Open.then Close.Speed"}));

    // Recording again adds nothing, also after the graph changed.
    Close.In(L"Extra");
    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    EXPECT_EQ(Describe().size(), 2u);
    EXPECT_EQ(Tracker.Blueprints[0].Nodes[1].Pins.Num(), 2);
}

TEST_F(PinLinkTrackerTest, SelfPinsWithLinksOrAnotherCaseAreRecorded)
{
    StandIn::LiveBlueprintRef Door = Graphs.Blueprint(L"BP_Door", Build.Actor());
    StandIn::LiveGraphRef Graph = Door.Graph(L"EventGraph");
    StandIn::LiveNodeRef Get = Graph.Node(L"Get");
    StandIn::LiveNodeRef Call = Graph.Node(L"Call");
    Get.Out(L"Door", LiveGraphBuilder::Type(L"object")).LinkTo(Call.In(L"self", LiveGraphBuilder::Type(L"object")));
    Call.In(L"Self", LiveGraphBuilder::Type(L"object"));

    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Get: Get.Door>Call.self", L"BP_Door/Call: Call.self>Get.Door Call.Self"}));
}

TEST_F(PinLinkTrackerTest, SplitPinsAreRecordedWithTheirSplitSubPinsAndAsPins)
{
    StandIn::StructRef Hinge = Build.UserStruct(L"S_Hinge");
    Hinge.Property(StandIn::EPropertyKind::Float, L"Angle");
    StandIn::StructRef Frame = Build.UserStruct(L"S_Frame");
    Frame.Property(StandIn::EPropertyKind::Struct, L"Hinge").Of(Hinge);
    StandIn::LiveBlueprintRef Door = Graphs.Blueprint(L"BP_Door", Build.Actor());
    StandIn::LiveNodeRef Make = Door.Graph(L"EventGraph").Node(L"Make");
    StandIn::LivePinRef FramePin = Make.Out(L"F", LiveGraphBuilder::Type(L"struct", Frame.Record())).Split();
    FramePin.Sub(L"Hinge").Split();
    const std::wstring HingePin = FramePin.Sub(L"Hinge").Record()->Name;
    const std::wstring AnglePin = FramePin.Sub(L"Hinge").Sub(L"Angle").Record()->Name;

    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Make: Make.F Make." + HingePin + L" Make." + AnglePin + L" [split Make.F(Make." +
                                 HingePin + L")]"}));
}

TEST_F(PinLinkTrackerTest, ChildAndReferencingBlueprintsAreRecordedOnceEach)
{
    StandIn::LiveBlueprintRef Door = Graphs.Blueprint(L"BP_Door", Build.Actor());
    StandIn::LiveBlueprintRef Gate = Graphs.Blueprint(L"BP_Gate", Build.Actor());
    StandIn::LiveBlueprintRef Child = Graphs.Blueprint(L"BP_DoorChild", Build.Actor());
    StandIn::LiveBlueprintRef Lonely = Graphs.Blueprint(L"BP_Lonely", Build.Actor());
    Graphs.ChildOf(Child, Door);
    Graphs.Refers(Child.Record(), Door);
    Graphs.Refers(Gate.Record(), Door);
    Graphs.Refers(Door.Record(), Gate);
    Graphs.Refers(Build.Package(L"/Game/Maps/Level").Record(), Door);

    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    EXPECT_EQ(RecordedBlueprints(), (Texts{L"BP_Door", L"BP_DoorChild", L"BP_Gate"}));
    Tracker.SaveAllPinLinksForBlueprint(*Lonely.Get());
    EXPECT_EQ(RecordedBlueprints().size(), 4u);
}

TEST_F(PinLinkTrackerTest, APinWithoutNamesStopsRecordingAndKeepsWhatWasRecorded)
{
    StandIn::LiveBlueprintRef Door = Graphs.Blueprint(L"BP_Door", Build.Actor());
    StandIn::LiveNodeRef Node = Door.Graph(L"EventGraph").Node(L"Node");
    Node.In(L"First");
    Node.In(L"");
    Node.In(L"Last");

    EXPECT_EQ(ErrorMessageOf<BlueprintGraphUtilitiesException>([&] { Tracker.SaveAllPinLinksForBlueprint(*Door.Get()); }),
              L"Pin connection needs a non-empty name");
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Node: Node.First"}));
    Tracker.SaveAllPinLinksForBlueprint(*Door.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Node: Node.First"}));
}

TEST_F(RecordedDoorTest, ADestroyedNodeIsForgottenWithEveryLinkToIt)
{
    Close.Get()->DestroyNode();
    Tracker.NotifyNodeDestroyed(*Door.Get(), *Close.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Open: Open.then"}));
}

TEST_F(RecordedDoorTest, ANodeWithoutContainerStillLosesItsRecordsAndLinks)
{
    // Close's records are kept, as a pass might, in Open's container only.
    Tracker.Blueprints[0].Nodes[0].Pins.Add(Tracker.Blueprints[0].Nodes[1].Pins[1]);
    Tracker.Blueprints[0].Nodes.RemoveAt(1);
    Tracker.NotifyNodeDestroyed(*Door.Get(), *Close.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Open: Open.then"}));
}

TEST_F(RecordedDoorTest, AReplacedNodeTakesOverRecordsAndLinkEnds)
{
    StandIn::LiveNodeRef Shut = Graph.Node(L"Shut");
    Tracker.NotifyNodeReplaced(*Door.Get(), *Close.Get(), *Shut.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Open: Open.then>Shut.execute",
                                 L"BP_Door/Shut: Shut.execute>Open.then Shut.Speed"}));

    // A node that only owns link ends changes only those.
    Tracker.NotifyNodeReplaced(*Door.Get(), *Open.Get(), *Close.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Close: Close.then>Shut.execute",
                                 L"BP_Door/Shut: Shut.execute>Close.then Shut.Speed"}));
}

TEST_F(RecordedDoorTest, ARenamedPinIsRenamedInItsRecordAndInLinkEnds)
{
    Tracker.NotifyPinNameChanged(*Door.Get(), *Close.Get(), QRFY_FString(L"Execute"), QRFY_FString(L"Run"));
    EXPECT_EQ(Describe()[1], L"BP_Door/Close: Close.execute>Open.then Close.Speed");

    Tracker.NotifyPinNameChanged(*Door.Get(), *Close.Get(), QRFY_FString(L"execute"), QRFY_FString(L"Run"));
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Open: Open.then>Close.Run", L"BP_Door/Close: Close.Run>Open.then Close.Speed"}));
}

TEST_F(RecordedDoorTest, NotificationsForAnotherBlueprintChangeNothing)
{
    StandIn::LiveBlueprintRef Other = Graphs.Blueprint(L"BP_Other", Build.Actor());
    const Texts Before = Describe();
    Tracker.NotifyNodeDestroyed(*Other.Get(), *Close.Get());
    Tracker.NotifyNodeReplaced(*Other.Get(), *Close.Get(), *Open.Get());
    Tracker.NotifyPinNameChanged(*Other.Get(), *Close.Get(), QRFY_FString(L"execute"), QRFY_FString(L"Run"));
    EXPECT_EQ(Describe(), Before);
}
} // namespace
