/*
 * Checks how BlueprintGraphUtilities::ChangeNodeTypeReferences puts a recorded pin's links and
 * default back onto a live pin. Results are read from the editing log, which Edits filters, and
 * from the pins' links. Each test records a pin as a PinConnectionInfo, changes the graph the way
 * a rebuild or a retyping would, and then re-applies the record; the fixture's RecordAndUnlink and
 * Reapply keep that order for Call.Target. The cases cover schema or direct linking, records whose
 * node or live pin no longer fits, defaults of each kind, orphaned pins and create-delegate nodes.
 */
#include "UtilitiesFixture.h"

#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/PinConnectionInfo.h"

using namespace Quorify;
using StandIn::PinTypes;

namespace
{
// Get.Value -> Call.Target; the test records Call.Target, breaks its links as a rebuild would, and re-applies it.
class ChangeNodeTypeReferencesTest : public UtilitiesFixture
{
protected:
    ChangeNodeTypeReferencesTest()
        : Door(Build.Blueprint(L"BP_Door", Build.Actor())), Graph(Door.EventGraph()), Get(Graph.Node(L"Get")),
          Call(Graph.Node(L"Call"))
    {
        // Target is kept as the shared pin record rather than a wrapper, so later steps can break,
        // relink and inspect the very pin the record was taken from.
        Target = Call.In(L"Target", PinTypes::Of(L"int")).Record();
        Get.Out(L"Value", PinTypes::Of(L"int")).LinkTo(StandIn::PinRef(Target));
    }

    // Clearing the log first leaves Edits() with only what this one call did; the live pin is
    // passed as a record and wrapped here, so it can be any pin, not just the recorded one.
    void Reapply(const PinConnectionInfo& Record, bool LinkDirectly, const std::shared_ptr<StandIn::PinRecord>& Live)
    {
        Scene.Editing.Log.clear();
        BlueprintGraphUtilities::ChangeNodeTypeReferences(Record, *StandIn::WrapPin(Live), LinkDirectly);
    }
    PinConnectionInfo RecordAndUnlink()
    {
        // The record must be taken while the link still exists, since losing that link is what it
        // has to survive; false leaves bIgnorePinType unset.
        PinConnectionInfo Record(*StandIn::WrapPin(Target), false);
        StandIn::GraphEdit::BreakAllLinks(Target);
        return Record;
    }

    StandIn::BlueprintRef Door;
    StandIn::GraphRef Graph;
    StandIn::NodeRef Get;
    StandIn::NodeRef Call;
    std::shared_ptr<StandIn::PinRecord> Target;
};

TEST_F(ChangeNodeTypeReferencesTest, LinksGoThroughTheSchemaUnlessItRefusesOrLinkingIsDirect)
{
    // Through the schema the link is made by TryCreateConnection, and the recorded default, empty
    // here, is then written with SetDefaultValue.
    const PinConnectionInfo Record = RecordAndUnlink();
    Reapply(Record, false, Target);
    EXPECT_EQ(LinksOf(Target), Texts{L"Get.Value"});
    EXPECT_EQ(Edits(), (Texts{L"TryCreateConnection:Call.Target->Get.Value", L"SetDefaultValue:Call.Target="}));

    StandIn::GraphEdit::BreakAllLinks(Target);
    // When the far end's node refuses, the link is still made with MakeLinkTo, and both ends are
    // then sent PinConnectionListChanged before the default is written.
    Scene.Editing.NodesRefusingConnections.insert(Get.Record()->Id);
    Reapply(Record, false, Target);
    EXPECT_EQ(LinksOf(Target), Texts{L"Get.Value"});
    EXPECT_EQ(Edits(), (Texts{L"TryCreateConnection refused:Call.Target->Get.Value", L"MakeLinkTo:Call.Target->Get.Value",
                              L"PinConnectionListChanged:Call.Target", L"PinConnectionListChanged:Get.Value",
                              L"SetDefaultValue:Call.Target="}));

    StandIn::GraphEdit::BreakAllLinks(Target);
    // With LinkDirectly set, the schema is never asked and MakeLinkTo is used at once.
    Reapply(Record, true, Target);
    EXPECT_EQ(Edits(L"TryCreateConnection"), Texts{});
    EXPECT_EQ(Edits(L"MakeLinkTo"), Texts{L"MakeLinkTo:Call.Target->Get.Value"});
}

TEST_F(ChangeNodeTypeReferencesTest, AStaleRecordOrASplitLivePinChangesNothing)
{
    // Hinge gives the Call node a struct pin that is split; that split pin is the first live pin
    // handed in.
    StandIn::StructRef Hinge = Build.UserStruct(L"S_Hinge");
    Hinge.Property(StandIn::EPropertyKind::Float, L"Angle");
    StandIn::PinRef Split = Call.In(L"Hinge", PinTypes::Of(L"struct", Hinge.Record())).Split();
    StandIn::PinRef(Target).Default(L"3");
    const PinConnectionInfo Record = RecordAndUnlink();

    // A split live pin makes the call do nothing at all, not even write the default "3" that the
    // record holds.
    Reapply(Record, true, Split.Record());
    EXPECT_EQ(Edits(), Texts{});

    StandIn::NodeRef Successor = Graph.Node(L"Successor");
    const std::shared_ptr<StandIn::PinRecord> Live = Successor.In(L"Target", PinTypes::Of(L"int")).Record();
    // Destroying the record's owning node makes the record stale: even a matching live pin on
    // another node gets neither links nor default.
    Call.Get()->DestroyNode();
    Reapply(Record, true, Live);
    EXPECT_EQ(Edits(), Texts{});
    EXPECT_TRUE(Live->LinkedTo.empty());
}

TEST_F(ChangeNodeTypeReferencesTest, LinkEndsThatAreGoneAreSkipped)
{
    // Target gets a second link end, so the record holds both Get.Value and Other.Value.
    StandIn::NodeRef Other = Graph.Node(L"Other");
    Other.Out(L"Value", PinTypes::Of(L"int")).LinkTo(StandIn::PinRef(Target));
    const PinConnectionInfo Record = RecordAndUnlink();
    // Only the Get end loses its node; the call skips that end and still links the one that
    // remains.
    Get.Get()->DestroyNode();
    Reapply(Record, true, Target);
    EXPECT_EQ(LinksOf(Target), Texts{L"Other.Value"});
}

TEST_F(ChangeNodeTypeReferencesTest, DefaultsAreWrittenInTheirKind)
{
    // Each Pins pair below is one case: the Old pin is recorded and re-applied to the same-named
    // New pin. Per the expected edits, E_DoorState's NewEnumerator0 ends as Closed and
    // NewEnumerator1 as Open on EDoorState.
    const StandIn::EnumRef OldState =
        Build.UserEnum(L"E_DoorState").Entry(L"NewEnumerator0").Entry(L"NewEnumerator1").Entry(L"NewEnumerator5", 5);
    const StandIn::EnumRef NewState = Build.NativeEnum(L"EDoorState").Entry(L"Closed").Entry(L"Open");
    const std::shared_ptr<StandIn::EngineObject> Mesh = Build.Package(L"/Game/SM_Door").Record();
    const std::shared_ptr<StandIn::EngineObject> GoneMesh = Build.Package(L"/Game/SM_Gone").Record();
    // A default object flagged Garbage is not written: Gone has no SetDefault edit in the expected
    // list.
    GoneMesh->Flags |= Quorify::ObjectFlags::Garbage;

    StandIn::NodeRef Old = Graph.Node(L"Old");
    StandIn::NodeRef New = Graph.Node(L"New");
    const auto Pins = [&](const wchar_t* Name, const std::shared_ptr<StandIn::PinTypeRecord>& OldType,
                          const std::shared_ptr<StandIn::PinTypeRecord>& NewType) {
        return std::make_pair(Old.In(Name, OldType), New.In(Name, NewType));
    };
    auto [OldEnum, NewEnum] = Pins(L"State", PinTypes::Of(L"byte", OldState.Record()),
                                   PinTypes::Of(L"byte", NewState.Record()));
    OldEnum.Default(L"NewEnumerator1");
    NewEnum.Default(L"NewEnumerator1");
    // The recorded enumerator wins over what the rebuilt pin starts with: another enumerator, or none.
    auto [OldLive, NewLive] = Pins(L"Live", PinTypes::Of(L"byte", OldState.Record()),
                                   PinTypes::Of(L"byte", NewState.Record()));
    OldLive.Default(L"NewEnumerator0");
    NewLive.Default(L"NewEnumerator1");
    auto [OldRebuilt, NewRebuilt] =
        Pins(L"Rebuilt", PinTypes::Of(L"byte", OldState.Record()), PinTypes::Of(L"byte", NewState.Record()));
    OldRebuilt.Default(L"NewEnumerator1");
    // A recorded enumerator a pass renamed already stays; without a recorded one, the live pin's is mapped.
    auto [OldRenamed, NewRenamed] =
        Pins(L"Renamed", PinTypes::Of(L"byte", OldState.Record()), PinTypes::Of(L"byte", NewState.Record()));
    // Open already belongs to EDoorState, so it is written as it is, even though the live pin
    // holds Closed.
    OldRenamed.Default(L"Open");
    NewRenamed.Default(L"Closed");
    auto [OldCarried, NewCarried] =
        Pins(L"Carried", PinTypes::Of(L"byte", OldState.Record()), PinTypes::Of(L"byte", NewState.Record()));
    NewCarried.Default(L"NewEnumerator1");
    auto [OldUnknown, NewUnknown] = Pins(L"Unknown", PinTypes::Of(L"byte", OldState.Record()),
                                         PinTypes::Of(L"byte", NewState.Record()));
    // Ajar is in neither enum and the record has no default, so nothing is written for Unknown.
    NewUnknown.Default(L"Ajar");
    // A value the live enum has no enumerator for: the default stays rather than becoming empty.
    auto [OldMissing, NewMissing] = Pins(L"Missing", PinTypes::Of(L"byte", OldState.Record()),
                                         PinTypes::Of(L"byte", NewState.Record()));
    NewMissing.Default(L"NewEnumerator5");
    auto [OldInt, NewEnumFromInt] = Pins(L"Count", PinTypes::Of(L"int"),
                                         PinTypes::Of(L"byte", NewState.Record()));
    // An int default going onto an enum pin writes nothing: Count has no edit in the expected
    // list.
    OldInt.Default(L"1");
    auto [OldText, NewText] = Pins(L"Label", PinTypes::Of(L"text"), PinTypes::Of(L"text"));
    OldText.TextDefault(L"Front door");
    auto [OldPlain, NewPlain] = Pins(L"Speed", PinTypes::Of(L"real"), PinTypes::Of(L"real"));
    OldPlain.Default(L"2.5");
    auto [OldMesh, NewMesh] = Pins(L"Mesh", PinTypes::Of(L"object"), PinTypes::Of(L"object"));
    OldMesh.DefaultObject(Mesh);
    // The live pin's stale plain default is cleared, then its text default, and only then is the
    // object set: three edits for one object default.
    NewMesh.Default(L"Stale");
    auto [OldGone, NewGone] = Pins(L"Gone", PinTypes::Of(L"object"), PinTypes::Of(L"object"));
    OldGone.DefaultObject(GoneMesh);
    auto [OldIgnored, NewIgnored] = Pins(L"Ignored", PinTypes::Of(L"int"), PinTypes::Of(L"int"));
    OldIgnored.Default(L"9");
    // A pin that ignores defaults gets none, even though the record holds "9".
    NewIgnored.IgnoresDefault();

    // The loop never clears the log, so the edits of all cases pile up in this order; only those
    // starting with SetDefault are compared.
    for (const wchar_t* Name : {L"State", L"Live", L"Rebuilt", L"Renamed", L"Carried", L"Unknown", L"Missing", L"Count",
                                L"Label", L"Speed", L"Mesh", L"Gone", L"Ignored"})
    {
        const PinConnectionInfo Record(*Old.Pin(Name).Get(), false);
        BlueprintGraphUtilities::ChangeNodeTypeReferences(Record, *New.Pin(Name).Get(), true);
    }
    EXPECT_EQ(Edits(L"SetDefault"),
              (Texts{L"SetDefaultValue:New.State=Open", L"SetDefaultValue:New.Live=Closed",
                     L"SetDefaultValue:New.Rebuilt=Open", L"SetDefaultValue:New.Renamed=Open",
                     L"SetDefaultValue:New.Carried=Open", L"SetDefaultTextValue:New.Label=Front door",
                     L"SetDefaultValue:New.Speed=2.5", L"SetDefaultValue:New.Mesh=", L"SetDefaultTextValue:New.Mesh=",
                     L"SetDefaultObject:New.Mesh=/Game/SM_Door"}));
    // Missing produced no SetDefault edit, and its default is still the one it started with.
    EXPECT_EQ(New.Pin(L"Missing").Record()->DefaultValue, L"NewEnumerator5");
}

TEST_F(ChangeNodeTypeReferencesTest, TheOrphanLeftByARebuildIsRemovedExceptOnMacroInstances)
{
    // The record is taken from Get.Value before the node is rebuilt with its first pin renamed to
    // Result, which leaves Value behind as an orphan.
    const std::shared_ptr<StandIn::PinRecord> Value = PinOf(Get, L"Value");
    const PinConnectionInfo Record(*StandIn::WrapPin(Value), false);
    Get.Record()->Definition[0].Name = L"Result";
    Get.Get()->ReconstructNode();
    ASSERT_TRUE(Value->bOrphaned);

    // Applied to the renamed pin, the record moves the link to Result, and the orphan Value is
    // removed from Get.
    Reapply(Record, true, PinOf(Get, L"Result"));
    EXPECT_EQ(Edits(L"RemovePin"), Texts{L"RemovePin:Get.Value"});
    EXPECT_EQ(LinksOf(PinOf(Get, L"Result")), Texts{L"Call.Target"});

    // On a macro instance the same steps make no RemovePin, and the orphaned Out pin stays.
    StandIn::NodeRef Macro = Graph.Node(L"Macro", StandIn::ENodeKind::MacroInstance);
    const std::shared_ptr<StandIn::PinRecord> Out = Macro.Out(L"Out", PinTypes::Of(L"int")).Record();
    StandIn::GraphEdit::Link(Out, Target);
    const PinConnectionInfo MacroRecord(*StandIn::WrapPin(Out), false);
    Macro.Record()->Definition[0].Name = L"Output";
    Macro.Get()->ReconstructNode();
    Reapply(MacroRecord, true, PinOf(Macro, L"Output"));
    EXPECT_EQ(Edits(L"RemovePin"), Texts{});
    EXPECT_TRUE(Out->bOrphaned);
}

TEST_F(ChangeNodeTypeReferencesTest, CreateDelegateNodesOnBothEndsKeepTheirFunctions)
{
    // The editor drops a create-delegate node's function when one of its links changes: the node of the record and
    // the node at the far end get theirs back after the links are made, the far end's first.
    const struct
    {
        bool LinkDirectly;
        const wchar_t* BindFunction;
        const wchar_t* MakeFunction;
        Texts Restored;
    } Rows[] = {{true, L"OnOpened", L"", {L"SetFunction:Bind=OnOpened"}},
                {true, L"", L"OnClosed", {L"SetFunction:Make=OnClosed"}},
                {false, L"OnOpened", L"OnClosed", {L"SetFunction:Make=OnClosed", L"SetFunction:Bind=OnOpened"}}};
    for (const auto& Row : Rows)
    {
        // Both nodes are made afresh for each row, since their function names differ from row to
        // row.
        StandIn::NodeRef Bind = Graph.Node(L"Bind", StandIn::ENodeKind::CreateDelegate);
        StandIn::NodeRef Make = Graph.Node(L"Make", StandIn::ENodeKind::CreateDelegate);
        Bind.Record()->FunctionName = Row.BindFunction;
        Make.Record()->FunctionName = Row.MakeFunction;
        const std::shared_ptr<StandIn::PinRecord> Delegate = Bind.Out(L"Delegate", PinTypes::Of(L"delegate")).Record();
        StandIn::GraphEdit::Link(Delegate, Make.In(L"Event", PinTypes::Of(L"delegate")).Record());
        const PinConnectionInfo Record(*StandIn::WrapPin(Delegate), false);
        StandIn::GraphEdit::BreakAllLinks(Delegate);

        // The first two rows link directly and the last through the schema; in every row the
        // function names end as they began.
        Reapply(Record, Row.LinkDirectly, Delegate);
        EXPECT_EQ(LinksOf(Delegate), Texts{L"Make.Event"});
        EXPECT_EQ(Bind.Record()->FunctionName, Row.BindFunction) << Row.BindFunction << Row.MakeFunction;
        EXPECT_EQ(Make.Record()->FunctionName, Row.MakeFunction) << Row.BindFunction << Row.MakeFunction;
        // A node without function name has nothing restored; the others are told of the change.
        EXPECT_EQ(Edits(L"SetFunction"), Row.Restored);
        EXPECT_EQ(Edits(L"HandleAnyChange").size(), Row.Restored.size());
    }
}
} // namespace
