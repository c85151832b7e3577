/*
 * Checks how PinLinkTracker brings a Blueprint's pin links back after its pins were recombined,
 * rebuilt or retyped. RecordBlueprint takes the records, RecombineAllSplitPins undoes the splits,
 * and RestoreAllPinLinks splits recorded pins again, rebuilds nodes left with orphaned pins and
 * remakes each recorded link. Restoring reads the published manager's struct, type-name and
 * interface contexts. The tests call these steps in that order and break every link in between, so
 * only the tracker's records can bring the links back.
 */
#include "UtilitiesFixture.h"

#include "Contexts/ContextHelpers.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/PinLinkTracker.h"

using namespace Quorify;
using StandIn::PinTypes;

namespace
{
// BP_Door: Open.then -> Close.execute, and Make's split struct pin F whose sub-pin F_Width feeds Close.Width and
// whose sub-pin F_Hinge is split again, its F_Hinge_Angle feeding Close.Angle.
class PinLinkRestorationTest : public UtilitiesFixture
{
protected:
    PinLinkRestorationTest()
        : Frame(Build.UserStruct(L"S_Frame")), Hinge(Build.UserStruct(L"S_Hinge")),
          Door(Build.Blueprint(L"BP_Door", Build.Actor())), Graph(Door.EventGraph()), Open(Graph.Node(L"Open")),
          Close(Graph.Node(L"Close")), Make(Graph.Node(L"Make"))
    {
        Hinge.Property(StandIn::EPropertyKind::Float, L"Angle");
        Frame.Property(StandIn::EPropertyKind::Float, L"Width");
        Frame.Property(StandIn::EPropertyKind::Struct, L"Hinge").Of(Hinge);
        Open.Out(L"then", PinTypes::Exec()).LinkTo(Close.In(L"execute", PinTypes::Exec()));
        Close.In(L"Width", PinTypes::Of(L"real"));
        Close.In(L"Angle", PinTypes::Of(L"real"));
        StandIn::PinRef FramePin = Make.Out(L"F", PinTypes::Of(L"struct", Frame.Record())).Split();
        // Sub-pin names are read back from the pins the split made, so the tests compare against
        // whatever names that split gives.
        Width = FramePin.Sub(L"Width").Record()->Name;
        FramePin.Sub(L"Width").LinkTo(Close.Pin(L"Width"));
        HingePin = FramePin.Sub(L"Hinge").Split().Record()->Name;
        Angle = FramePin.Sub(L"Hinge").Sub(L"Angle").LinkTo(Close.Pin(L"Angle")).Record()->Name;
    }

    void BreakEveryLink()
    {
        // Only live nodes are visited, so the pins of a destroyed node are left as they are.
        for (const std::shared_ptr<StandIn::NodeRecord>& Node : Graph.Record()->LiveNodes())
        {
            for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node->Pins)
            {
                StandIn::GraphEdit::BreakAllLinks(Pin);
            }
        }
    }

    StandIn::StructRef Frame;
    StandIn::StructRef Hinge;
    StandIn::BlueprintRef Door;
    StandIn::GraphRef Graph;
    StandIn::NodeRef Open;
    StandIn::NodeRef Close;
    StandIn::NodeRef Make;
    std::wstring Width;
    std::wstring HingePin;
    std::wstring Angle;
    // The run's plan, which tells the native class of a converted interface.
    QuorificationContext Run;
    PinLinkTracker Tracker{&Run.Plan};
};

TEST_F(PinLinkRestorationTest, SplitPinsAreRecombinedAndEveryLinkIsRestoredAtTheEnd)
{
    // The manager must be published before restoring whenever recorded links exist; see
    // LinksNeedThePublishedManagerUnlessTheirNodesAreGone.
    PublishManager();
    Tracker.RecordBlueprint(*Door.Get());
    // Recombining drops F's sub-pins and, with them, the links they had, among them Close.Width's.
    Tracker.RecombineAllSplitPins();
    EXPECT_TRUE(PinOf(Make, L"F")->SubPins.empty());
    EXPECT_TRUE(PinOf(Close, L"Width")->LinkedTo.empty());
    BreakEveryLink();

    Scene.Editing.Log.clear();
    Tracker.RestoreAllPinLinks();
    // Make.F is split again, and then its Hinge sub-pin, each exactly once.
    EXPECT_EQ(Edits(L"SplitPin"), (Texts{L"SplitPin:Make.F", L"SplitPin:Make." + HingePin}))
        << "split once at every depth, then left split";
    // Each recorded link is made again, through the schema, on the pins as they are now.
    const struct
    {
        const wchar_t* Pin;
        std::wstring LinkedTo;
    } Rows[] = {{L"execute", L"Open.then"}, {L"Width", L"Make." + Width}, {L"Angle", L"Make." + Angle}};
    for (const auto& Row : Rows)
    {
        EXPECT_EQ(LinksOf(PinOf(Close, Row.Pin)), Texts{Row.LinkedTo}) << Row.Pin;
    }
    // No MakeLinkTo edit shows that every link went through the schema.
    EXPECT_EQ(Edits(L"MakeLinkTo"), Texts{});
}

// The frame and its hinge were converted to native structs whose members C++ names otherwise, further from the
// members' own names than pin matching would reach: each level's sub-pins are found by their native member names.
// The reference update retyped the split pin in place, which the record shares.
TEST_F(PinLinkRestorationTest, ASplitPinSplitAgainFindsEachLevelsSubPinsByTheNativeMemberNames)
{
    PublishManager();
    StandIn::StructRef NativeHinge = Build.NativeStruct(L"DoorHinge");
    NativeHinge.Property(StandIn::EPropertyKind::Float, L"Swing");
    StandIn::StructRef NativeFrame = Build.NativeStruct(L"DoorFrame");
    NativeFrame.Property(StandIn::EPropertyKind::Float, L"Span");
    NativeFrame.Property(StandIn::EPropertyKind::Struct, L"Pivot").Of(NativeHinge);
    // Converted fills the published manager's StructConversionContext for a user struct with one
    // FieldConversionContext per property, pairing property names with native member names by
    // position.
    const auto Converted = [this](const StandIn::StructRef& User, const std::vector<std::wstring>& NativeNames) {
        StructConversionContext& Context =
            Manager.StructContexts[std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(User.Get())];
        for (std::size_t Index = 0; Index < NativeNames.size(); ++Index)
        {
            FieldConversionContext& Field = Context.Fields.Add_GetRef(FieldConversionContext());
            Field.PropertyName = QRFY_FString(User.Record()->Properties[Index]->Name);
            Field.QuorifiedName = QRFY_FString(NativeNames[Index]);
        }
    };
    Converted(Frame, {L"Span", L"Pivot"});
    Converted(Hinge, {L"Swing"});
    Tracker.RecordBlueprint(*Door.Get());
    Tracker.RecombineAllSplitPins();
    BreakEveryLink();
    PinOf(Make, L"F")->Type->SubCategoryObject = NativeFrame.Record();

    Tracker.RestoreAllPinLinks();
    // The sub-pins now carry the native member names: Span and Pivot under F, Swing under F_Pivot.
    EXPECT_EQ(Edits(L"SplitPin"), (Texts{L"SplitPin:Make.F", L"SplitPin:Make.F_Pivot"}));
    EXPECT_EQ(LinksOf(PinOf(Close, L"Width")), Texts{L"Make.F_Span"});
    EXPECT_EQ(LinksOf(PinOf(Close, L"Angle")), Texts{L"Make.F_Pivot_Swing"});
}

TEST_F(PinLinkRestorationTest, ASplitPinOfANodeThatIsGoneCannotBeSplitAgain)
{
    PublishManager();
    Tracker.RecordBlueprint(*Door.Get());
    BreakEveryLink();
    // Make is destroyed after recording, so its split pins have no node to return to: recombining
    // makes no edit, and the restore below throws.
    Make.Get()->DestroyNode();
    Tracker.RecombineAllSplitPins();
    EXPECT_EQ(Edits(L"RecombinePin"), Texts{});

    EXPECT_EQ(ErrorMessageOf<PinLinkTrackerException>([&] { Tracker.RestoreAllPinLinks(); }), L"Failed to find pin to split");
    // The throw comes before any link is remade, so Open.then stays unlinked.
    EXPECT_TRUE(PinOf(Open, L"then")->LinkedTo.empty());
}

TEST_F(PinLinkRestorationTest, LinksNeedThePublishedManagerUnlessTheirNodesAreGone)
{
    // A tracker with nothing recorded and no plan runs both steps without any manager.
    PinLinkTracker Empty;
    Empty.RecombineAllSplitPins();
    Empty.RestoreAllPinLinks();

    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    StandIn::NodeRef Lever = Gate.EventGraph().Node(L"Lever");
    Lever.In(L"Pull");
    // Gate's only pin has no links and its node is destroyed before restoring, so this restore
    // also needs no manager; once Door's linked records are added, the next restore throws.
    Tracker.RecordBlueprint(*Gate.Get());
    Lever.Get()->DestroyNode();
    Tracker.RestoreAllPinLinks();

    Tracker.RecordBlueprint(*Door.Get());
    EXPECT_EQ(ErrorMessageOf<PinLinkTrackerException>([&] { Tracker.RestoreAllPinLinks(); }), L"Null manager with links");
}

TEST_F(PinLinkRestorationTest, ANodeWithOrphanedPinsIsRebuiltOnceWithoutThem)
{
    PublishManager();
    Tracker.RecordBlueprint(*Door.Get());
    // Renaming the definition's first pin and rebuilding the node leaves execute as an orphan on
    // Close.
    Close.Record()->Definition[0].Name = L"executed";
    Close.Get()->ReconstructNode();
    ASSERT_TRUE(Close.Record()->FindPin(L"execute")->bOrphaned);

    Scene.Editing.Log.clear();
    Tracker.RestoreAllPinLinks();
    // Close is rebuilt once and gets one PostReconstructNode, after which the orphan is gone and
    // Open.then links to the renamed executed pin.
    EXPECT_EQ(Edits(L"ReconstructNode"), Texts{L"ReconstructNode:Close"});
    EXPECT_EQ(Edits(L"PostReconstructNode"), Texts{L"PostReconstructNode:Close"});
    EXPECT_FALSE(Close.Record()->FindPin(L"execute"));
    EXPECT_EQ(LinksOf(PinOf(Open, L"then")), Texts{L"Close.executed"});
}

TEST_F(PinLinkRestorationTest, APinNamedAfterItsTypeIsLookedForUnderTheNativeTypesName)
{
    PublishManager();
    // A pin named after its user struct is rebuilt under the native struct's name (after the editor's redirects).
    const struct
    {
        std::wstring UserStruct;
        std::wstring NativeStruct;
        StandIn::ENodeKind Kind;
        std::wstring Redirected;
        // A pin whose name differs from its type's name in letter case is no type-named pin.
        std::wstring OtherCase;
    } Rows[] = {{L"S_Point", L"DoorPoint", StandIn::ENodeKind::BreakStruct, L"DoorPoint", L"s_point"},
                {L"S_Hinge", L"DoorHinge", StandIn::ENodeKind::Generic, L"Pivot", L"s_hinge"}};
    std::vector<StandIn::NodeRef> Nodes;
    for (const auto& Row : Rows)
    {
        const StandIn::StructRef Native = Build.NativeStruct(Row.NativeStruct);
        const StandIn::StructRef User = Build.UserStruct(Row.UserStruct);
        // The user struct's C++ name is mapped to the native type's name, which is F followed by
        // the native struct name.
        Manager.AddQuorifiedTypeName(ContextHelpers::GetCppTypeName(User.Get(), 1, false),
                                     QRFY_FString(L"F" + Row.NativeStruct));
        // The redirect sends the native struct's name on to the name the rebuilt pin gets; in the
        // BreakStruct row that is the native name itself.
        Scene.Editing.NameRedirects[Row.NativeStruct] = Row.Redirected;
        StandIn::NodeRef Node = Graph.Node(L"Use" + Row.NativeStruct, Row.Kind);
        Node.In(Row.UserStruct, PinTypes::Of(L"struct", User)).LinkTo(
            Open.Out(Row.UserStruct, PinTypes::Of(L"struct", User)));
        // This second pin matches the user struct's name only when letter case is ignored.
        Node.In(Row.OtherCase, PinTypes::Of(L"struct", User));
        // The rebuilt node's definition puts one pin of the native struct type under the
        // redirected name.
        Node.Record()->Definition[0] = {Row.Redirected, 0, PinTypes::Of(L"struct", Native), L"", false};
        Nodes.push_back(Node);
    }
    Tracker.RecordBlueprint(*Door.Get());
    BreakEveryLink();
    for (const StandIn::NodeRef& Node : Nodes)
    {
        Node.Get()->ReconstructNode();
    }

    Tracker.RestoreAllPinLinks();
    for (std::size_t Index = 0; Index < Nodes.size(); ++Index)
    {
        // The type-named pin's link is found again under the redirected name, while Open's pin
        // keeps its user-struct name.
        EXPECT_EQ(LinksOf(PinOf(Nodes[Index], Rows[Index].Redirected)), Texts{L"Open." + Rows[Index].UserStruct})
            << Rows[Index].Redirected;
        Texts Records;
        for (const NodeConnectionContainer& Node : Tracker.Blueprints[0].Nodes)
        {
            for (const PinConnectionInfo& Pin : Node.Pins)
            {
                if (Pin.OwningNode->GetName() == Nodes[Index].Record()->Name)
                {
                    Records.push_back(Pin.PinName.GetData());
                }
            }
        }
        // The type-named record itself is renamed to the redirected name; the other-case record
        // keeps its own name.
        EXPECT_EQ(Records, (Texts{Rows[Index].Redirected, Rows[Index].OtherCase}));
    }
}

TEST_F(PinLinkRestorationTest, AConvertedInterfaceDefaultBecomesItsNativeClass)
{
    PublishManager();
    const StandIn::ClassRef Openable = Build.BlueprintInterface(L"BPI_Openable");
    const StandIn::ClassRef Native = Build.NativeInterface(L"Openable");
    // A class with a context of the interface kind that is no interface (the flag decides).
    const StandIn::ClassRef Lever = Build.BlueprintClass(L"BP_Lever_C", Build.Actor());
    // The run's plan finds the native class among the host's classes by its C++ name.
    for (const StandIn::ClassRef& Converted : {Openable, Lever})
    {
        // Both the interface and the class get an interface context that names the native class by
        // its prefix and name.
        Manager.InterfaceContexts[Converted.Get()].TypeName = std::wstring(Native.Get()->GetPrefixCPP()) + L"Openable";
    }
    const struct
    {
        const wchar_t* Pin;
        StandIn::ClassRef Default;
        StandIn::ClassRef Expected;
    } Rows[] = {{L"Interface", Openable, Native}, {L"Class", Build.Actor(), Build.Actor()}, {L"Lever", Lever, Lever}};
    StandIn::NodeRef Check = Graph.Node(L"Check");
    for (const auto& Row : Rows)
    {
        Check.In(Row.Pin, PinTypes::Of(L"class")).DefaultObject(Row.Default.Record());
    }
    Tracker.RecordBlueprint(*Door.Get());

    Tracker.RestoreAllPinLinks();
    for (const auto& Row : Rows)
    {
        // Only the real interface is swapped for its native class; Lever stays itself even though
        // it has a context, and so does the plain Actor class.
        EXPECT_EQ(PinOf(Check, Row.Pin)->DefaultObject.lock(), Row.Expected.Record()) << Row.Pin;
    }
}
} // namespace
