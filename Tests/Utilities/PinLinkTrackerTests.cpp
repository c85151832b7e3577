/*
 * Checks how PinLinkTracker records a Blueprint's pins, links and split pins, and how it keeps
 * those records current when told of a destroyed node, a replaced node or a renamed pin. Describe
 * prints the tracker's records as text, so each test compares the whole recorded state at once. A
 * notification changes only the records of the Blueprint it names.
 */
#include "UtilitiesFixture.h"

#include "Utilities/PinLinkTracker.h"

using namespace Quorify;
using StandIn::PinTypes;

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
                    // Each pin is named through its own owning node, which can differ from the
                    // container's node once records have been moved between containers.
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
    // Sub-splits are nested in parentheses after their parent, at any depth.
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
        : Door(Build.Blueprint(L"BP_Door", Build.Actor())), Graph(Door.EventGraph()),
          Open(Graph.Node(L"Open")), Close(Graph.Node(L"Close"))
    {
        Open.Out(L"then", PinTypes::Exec()).LinkTo(Close.In(L"execute", PinTypes::Exec()));
        Close.In(L"self", PinTypes::Of(L"object"));
        Close.In(L"Speed", PinTypes::Of(L"real")).Default(L"2.0");
        // Recording happens in the fixture, before any test changes the graph.
        Tracker.RecordBlueprint(*Door.Get());
    }

    StandIn::BlueprintRef Door;
    StandIn::GraphRef Graph;
    StandIn::NodeRef Open;
    StandIn::NodeRef Close;
};

TEST_F(RecordedDoorTest, RecordsEveryPinOnceButUnlinkedSelfPins)
{
    // Close.self has no link and is named exactly "self", so it is left out.
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Open: Open.then>Close.execute",
                                 L"BP_Door/Close: Close.execute>Open.then Close.Speed"}));

    // Recording again adds nothing, also after the graph changed.
    Close.In(L"Extra");
    // The Extra pin added since is not recorded, because a Blueprint that is already recorded is
    // skipped.
    Tracker.RecordBlueprint(*Door.Get());
    EXPECT_EQ(Describe().size(), 2u);
    // Close's container still holds only execute and Speed.
    EXPECT_EQ(Tracker.Blueprints[0].Nodes[1].Pins.Num(), 2);
}

TEST_F(PinLinkTrackerTest, SelfPinsWithLinksOrAnotherCaseAreRecorded)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::GraphRef Graph = Door.EventGraph();
    StandIn::NodeRef Get = Graph.Node(L"Get");
    StandIn::NodeRef Call = Graph.Node(L"Call");
    // A linked self pin is recorded, and so is an unlinked "Self", since the skip compares the
    // name with its letter case.
    Get.Out(L"Door", PinTypes::Of(L"object")).LinkTo(Call.In(L"self", PinTypes::Of(L"object")));
    Call.In(L"Self", PinTypes::Of(L"object"));

    Tracker.RecordBlueprint(*Door.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Get: Get.Door>Call.self", L"BP_Door/Call: Call.self>Get.Door Call.Self"}));
}

TEST_F(PinLinkTrackerTest, SplitPinsAreRecordedAtEveryDepthAndFollowAReplacedNode)
{
    StandIn::StructRef Hinge = Build.UserStruct(L"S_Hinge");
    Hinge.Property(StandIn::EPropertyKind::Float, L"Angle");
    StandIn::StructRef Frame = Build.UserStruct(L"S_Frame");
    Frame.Property(StandIn::EPropertyKind::Struct, L"Hinge").Of(Hinge);
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::NodeRef Make = Door.EventGraph().Node(L"Make");
    StandIn::PinRef FramePin = Make.Out(L"F", PinTypes::Of(L"struct", Frame.Record())).Split();
    FramePin.Sub(L"Hinge").Split();
    const std::wstring HingePin = FramePin.Sub(L"Hinge").Record()->Name;
    const std::wstring AnglePin = FramePin.Sub(L"Hinge").Sub(L"Angle").Record()->Name;

    // Every pin is recorded, sub-pins included, but only split pins go into the split list: F with
    // its split Hinge, not Angle.
    Tracker.RecordBlueprint(*Door.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Make: Make.F Make." + HingePin + L" Make." + AnglePin + L" [split Make.F(Make." +
                                 HingePin + L")]"}));

    // A replacement node takes over the split pins at every depth.
    StandIn::NodeRef Shaped = Door.EventGraph(L"Other").Node(L"Shaped");
    // Shaped lies in another graph of the same Blueprint and still takes over Make's records and
    // splits at every depth.
    Tracker.NotifyNodeReplaced(*Door.Get(), *Make.Get(), *Shaped.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Shaped: Shaped.F Shaped." + HingePin + L" Shaped." + AnglePin +
                                 L" [split Shaped.F(Shaped." + HingePin + L")]"}));
}

TEST_F(PinLinkTrackerTest, APinWithoutNamesStopsRecordingAndKeepsWhatWasRecorded)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::NodeRef Node = Door.EventGraph().Node(L"Node");
    Node.In(L"First");
    Node.In(L"");
    Node.In(L"Last");

    // The unnamed pin throws after First is recorded, and Last is never reached.
    EXPECT_EQ(ErrorMessageOf<BlueprintGraphUtilitiesException>([&] { Tracker.RecordBlueprint(*Door.Get()); }),
              L"Pin connection needs a non-empty name");
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Node: Node.First"}));
    // Recording again does not retry: the partial record stands.
    Tracker.RecordBlueprint(*Door.Get());
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Node: Node.First"}));
}

TEST_F(RecordedDoorTest, ADestroyedNodeIsForgottenWithEveryLinkToIt)
{
    Close.Get()->DestroyNode();
    // Close's container is removed, and so is the link end Open.then held to it.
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
    StandIn::NodeRef Shut = Graph.Node(L"Shut");
    // Records owned by Close and link ends pointing at it now name Shut, and Close's container
    // becomes Shut's.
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
    // Names are matched with their letter case, so Execute finds nothing and nothing changes.
    Tracker.NotifyPinNameChanged(*Door.Get(), *Close.Get(), QRFY_FString(L"Execute"), QRFY_FString(L"Run"));
    EXPECT_EQ(Describe()[1], L"BP_Door/Close: Close.execute>Open.then Close.Speed");

    Tracker.NotifyPinNameChanged(*Door.Get(), *Close.Get(), QRFY_FString(L"execute"), QRFY_FString(L"Run"));
    // The rename reaches both the record and the link end that points at it.
    EXPECT_EQ(Describe(), (Texts{L"BP_Door/Open: Open.then>Close.Run", L"BP_Door/Close: Close.Run>Open.then Close.Speed"}));
}

// Among many recorded Blueprints, each is recorded once and a notification reaches the records of its own Blueprint.
TEST_F(PinLinkTrackerTest, NotificationsReachTheirOwnBlueprintAmongMany)
{
    std::vector<std::pair<StandIn::BlueprintRef, StandIn::NodeRef>> Doors;
    for (const wchar_t* Name : {L"BP_A", L"BP_B", L"BP_C", L"BP_D"})
    {
        StandIn::BlueprintRef Door = Build.Blueprint(Name, Build.Actor());
        StandIn::GraphRef Graph = Door.EventGraph();
        StandIn::NodeRef Close = Graph.Node(L"Close");
        Graph.Node(L"Open").Out(L"then", PinTypes::Exec()).LinkTo(Close.In(L"execute", PinTypes::Exec()));
        // Describe lists nodes in the order they were made, so Close comes before Open in each
        // Blueprint.
        Tracker.RecordBlueprint(*Door.Get());
        Doors.emplace_back(Door, Close);
    }
    for (const auto& [Door, Close] : Doors)
    {
        // Recording each Blueprint a second time adds no second entry.
        Tracker.RecordBlueprint(*Door.Get());
    }
    EXPECT_EQ(RecordedBlueprints(), (Texts{L"BP_A", L"BP_B", L"BP_C", L"BP_D"}));

    Doors[2].second.Get()->DestroyNode();
    // Destroying BP_C's Close and renaming a pin in BP_B leave the other Blueprints' records
    // unchanged.
    Tracker.NotifyNodeDestroyed(*Doors[2].first.Get(), *Doors[2].second.Get());
    Tracker.NotifyPinNameChanged(*Doors[1].first.Get(), *Doors[1].second.Get(), QRFY_FString(L"execute"),
                                 QRFY_FString(L"Run"));
    EXPECT_EQ(Describe(), (Texts{L"BP_A/Close: Close.execute>Open.then", L"BP_A/Open: Open.then>Close.execute",
                                 L"BP_B/Close: Close.Run>Open.then", L"BP_B/Open: Open.then>Close.Run",
                                 L"BP_C/Open: Open.then", L"BP_D/Close: Close.execute>Open.then",
                                 L"BP_D/Open: Open.then>Close.execute"}));
}

TEST_F(RecordedDoorTest, NotificationsForAnotherBlueprintChangeNothing)
{
    StandIn::BlueprintRef Other = Build.Blueprint(L"BP_Other", Build.Actor());
    const Texts Before = Describe();
    // Close and Open belong to BP_Door, yet each notification names BP_Other, and none of them
    // changes anything.
    Tracker.NotifyNodeDestroyed(*Other.Get(), *Close.Get());
    Tracker.NotifyNodeReplaced(*Other.Get(), *Close.Get(), *Open.Get());
    Tracker.NotifyPinNameChanged(*Other.Get(), *Close.Get(), QRFY_FString(L"execute"), QRFY_FString(L"Run"));
    EXPECT_EQ(Describe(), Before);
}
} // namespace
