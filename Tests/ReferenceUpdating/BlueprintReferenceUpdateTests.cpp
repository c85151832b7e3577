// The lookups of a Blueprint's reference update, the rebuilding of a node with its links, the changes to the
// Blueprint as a whole, and the finishing steps (class defaults, variable defaults, failures).

#include "ReferenceUpdating/BlueprintUpdateFixture.h"

#include "Foundation/ModuleGlobals.h"
#include "ReferenceUpdating/PinTypeRetargeting.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/Instances.h"

using namespace Quorify;
using StandIn::ENodeKind;

namespace
{

// Adds nothing to the fixture, so each test starts from a fresh BP_Gate, the converted types, an
// empty edit log and a cleared context manager installed as the global one.
class BlueprintReferenceUpdateTest : public BlueprintUpdateFixture
{
};

// The four cases cover Hinge in the object slot only, in the value-type slot only, in both, and in
// neither. UpdatePinType is expected to return true when either slot held Hinge. Each slot that
// held Hinge should then name DoorHinge, and an empty slot should stay empty.
TEST_F(BlueprintReferenceUpdateTest, APinTypeIsRetargetedInItsObjectAndInItsValueType)
{
    const struct
    {
        bool bObjectIsHinge;
        bool bValueIsHinge;
        const wchar_t* Object;
        const wchar_t* Value;
    } Cases[] = {
        {true, false, L"DoorHinge", L""},
        {false, true, L"", L"DoorHinge"},
        {true, true, L"DoorHinge", L"DoorHinge"},
        {false, false, L"", L""},
    };
    for (const auto& Case : Cases)
    {
        // Passing nullptr leaves SubCategoryObject empty, so NameOf reads it as "" and the
        // expected Object is L"".
        const std::shared_ptr<StandIn::PinTypeRecord> Type =
            PinTypes::Of(L"struct", Case.bObjectIsHinge ? Hinge.Record() : nullptr);
        Type->ValueTypeObject = Case.bValueIsHinge ? Hinge.Record() : nullptr;
        // The checks read Type itself rather than the handle, so the update made through Handle is
        // expected to land in this same record.
        const std::shared_ptr<IQCW_FEdGraphPinType> Handle = StandIn::WrapPinType(Type);
        // Example: for {false, false} nothing refers to Hinge, so the call must return false and
        // both names stay "".
        EXPECT_EQ(UpdatePinType(*Handle, *Hinge.Get(), *DoorHinge.Get()), Case.bObjectIsHinge || Case.bValueIsHinge);
        EXPECT_EQ(NameOf(Type->SubCategoryObject), Case.Object);
        EXPECT_EQ(NameOf(Type->ValueTypeObject), Case.Value);
    }
}

// The metadata keys ArrayParm, MapParam, SetParam and CustomThunk make a call a wildcard call, but
// only when one of its pins is of the searched type; Category does not count even with such a pin.
TEST_F(BlueprintReferenceUpdateTest, OnlyGenericCallsWithAPinOfTheTypeAreWildcardCalls)
{
    const struct
    {
        const wchar_t* Key;
        bool bPinOfType;
        bool bExpected;
    } Cases[] = {
        {L"ArrayParm", true, true},   {L"ArrayParm", false, false}, {L"MapParam", true, true},
        {L"SetParam", true, true},    {L"CustomThunk", true, true}, {L"Category", true, false},
    };
    StandIn::ClassRef Library = Build.NativeClass(L"Library", Build.Object());
    for (const auto& Case : Cases)
    {
        // The suffix keeps the names distinct in Library: the two ArrayParm cases become
        // "ArrayParmOfHinge" and "ArrayParmOfOther".
        const std::wstring Name = std::wstring(Case.Key) + (Case.bPinOfType ? L"OfHinge" : L"OfOther");
        StandIn::FunctionRef Function = Library.Function(Name).Meta(Case.Key, L"true");
        // The "Other" case keeps the metadata but types its only parameter as DoorHinge, so no pin
        // is of the searched type and the expected result is false.
        Function.Param(EPropertyKind::Struct, L"Item").Of(Case.bPinOfType ? Hinge : DoorHinge);
        const auto Node = std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(Events.Call(Name, Function).Get());
        EXPECT_EQ(IsWildcardCallReferencingType(*Node, *Hinge.Get()), Case.bExpected) << Case.Key;
    }
    // The value type of a map pin counts as well.
    StandIn::FunctionRef ByMap = Library.Function(L"ByMap").Meta(L"MapParam", L"true");
    StandIn::PropertyRef Items = ByMap.Param(EPropertyKind::Map, L"Items");
    Items.Element(EPropertyKind::Name);
    Items.Value(EPropertyKind::Struct).Of(Hinge);
    const auto MapCall = std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(Events.Call(L"MapCall", ByMap).Get());
    EXPECT_TRUE(IsWildcardCallReferencingType(*MapCall, *Hinge.Get()));
}

// FindQuorifiedSuperFunction is called on the bottom of a super chain. Each chain is built from
// level names, and the expected name shows which level is returned, or that none is.
TEST_F(BlueprintReferenceUpdateTest, TheGeneratedSuperFunctionIsFoundTwoLevelsUpBeforeAnyNativeFunction)
{
    StandIn::ClassRef Native = Build.NativeClass(L"Base", Build.Object());
    const auto Chain = [&](const std::wstring& Name, std::initializer_list<const wchar_t*> Levels) {
        // Levels from the function itself upwards: "bp", "tagged bp", "native", "tagged native".
        std::vector<StandIn::FunctionRef> Functions;
        // Depth numbers each level from 0 at the function itself. For example, "TwoUp2" is the
        // third function in its chain: the tagged native one.
        int32_t Depth = 0;
        for (const wchar_t* Level : Levels)
        {
            const std::wstring Kind = Level;
            // A level name ending in "native" puts the function on the native Base class; any
            // other level goes on BP_Door's generated class.
            StandIn::FunctionRef Made = (Kind.ends_with(L"native") ? Native : Door.GeneratedClass())
                                            .Function(Name + std::to_wstring(Depth++));
            if (Kind.starts_with(L"tagged"))
            {
                Made.Meta(L"QUORIFIED", L"true");
            }
            if (!Functions.empty())
            {
                // Each new function becomes the super of the one made before it, so
                // Functions.front() is the bottom of the chain and the search starts there.
                Functions.back().Super(Made);
            }
            Functions.push_back(Made);
        }
        const std::shared_ptr<IQCW_UFunction> Found = FindQuorifiedSuperFunction(Functions.front().Get());
        // A null result is turned into "(none)" so the expectations can compare plain strings.
        return Found ? Found->GetName() : std::wstring(L"(none)");
    };
    // Expected outcomes: the function itself when it is tagged, when its direct super is native,
    // or when it is alone. A tagged level two or three steps up is found. No result when three
    // untagged Blueprint levels run out, or when an untagged native level sits below the tagged
    // one.
    EXPECT_EQ(Chain(L"Tagged", {L"tagged bp", L"tagged native"}), L"Tagged0");
    EXPECT_EQ(Chain(L"NativeAbove", {L"bp", L"tagged native"}), L"NativeAbove0");
    EXPECT_EQ(Chain(L"Alone", {L"bp"}), L"Alone0");
    EXPECT_EQ(Chain(L"TwoUp", {L"bp", L"bp", L"tagged native"}), L"TwoUp2");
    EXPECT_EQ(Chain(L"ThreeUp", {L"bp", L"bp", L"bp", L"tagged bp"}), L"ThreeUp3");
    EXPECT_EQ(Chain(L"RunsOut", {L"bp", L"bp", L"bp"}), L"(none)");
    EXPECT_EQ(Chain(L"NativeBetween", {L"bp", L"bp", L"native", L"tagged native"}), L"(none)");
    // A null function yields a null result rather than a failure.
    EXPECT_FALSE(FindQuorifiedSuperFunction(nullptr));
}

// The cache lookup matches the registered key exactly: "open wide" misses and leaves the out
// parameter as it was, while "Open Wide" writes the registered name.
TEST_F(BlueprintReferenceUpdateTest, TheIdentifierCacheIsReadAsGiven)
{
    GUniqueNameCache.Register(L"Open Wide", L"OpenWide_1");
    QRFY_FString Name(L"untouched");
    EXPECT_FALSE(FindCachedUniqueName(L"open wide", Name));
    EXPECT_EQ(Name.GetData(), L"untouched");
    EXPECT_TRUE(FindCachedUniqueName(L"Open Wide", Name));
    EXPECT_EQ(Name.GetData(), L"OpenWide_1");
}

// A node whose definition changes inside the edit: its typed pin is renamed and retyped, as is one untyped pin.
TEST_F(BlueprintReferenceUpdateTest, RetargetingANodeRelinksTheRecordedPinsAndLeavesTheRestToTheHost)
{
    // Swing gets four linked inputs: an exec pin, an object "self" pin of Door, a struct pin of
    // Hinge, and an int "Count" pin.
    StandIn::NodeRef Swing = Events.Node(L"Swing");
    Events.Node(L"Begin").Out(L"then", PinTypes::Exec()).LinkTo(Swing.In(L"execute", PinTypes::Exec()));
    Events.Node(L"Owner").Out(L"Door", PinTypes::Of(L"object", NativeDoor)).LinkTo(
        Swing.In(L"self", PinTypes::Of(L"object", NativeDoor)));
    Events.Node(L"Source").Out(L"Hinge", PinTypes::Of(L"struct", Hinge)).LinkTo(
        Swing.In(L"Hinge In", PinTypes::Of(L"struct", Hinge)));
    Events.Node(L"Counter").Out(L"Count", PinTypes::Of(L"int")).LinkTo(Swing.In(L"Count", PinTypes::Of(L"int")));
    // This callback plays the definition change. It checks that no outputs were recorded (Swing
    // has only inputs) and that each record belongs to Swing. It then replaces "Hinge In" with
    // "HingeIn" of DoorHinge and renames "Count" to "Amount".
    const auto EditDefinition = [this](IQCW_UEdGraphNode& Node, QRFY_TArray<PinConnectionInfo>& Inputs,
                                       QRFY_TArray<PinConnectionInfo>& Outputs) {
        EXPECT_EQ(Outputs.Num(), 0);
        for (const PinConnectionInfo& Record : Inputs)
        {
            EXPECT_EQ(Record.OwningNode->GetName(), Node.GetName());
        }
        for (StandIn::PinSpec& Spec : StandIn::NodeRecordOf(Node.AsSharedConst())->Definition)
        {
            if (Spec.Name == L"Hinge In")
            {
                Spec = StandIn::PinSpec{L"HingeIn", 0, PinTypes::Of(L"struct", DoorHinge), L"", false};
            }
            Spec.Name = Spec.Name == L"Count" ? L"Amount" : Spec.Name;
        }
    };

    // With the filter on, the link of the Hinge-typed pin is expected to land on the new
    // "HingeIn". The int Count pin is not handled by the update: the host keeps its link on an
    // orphan "Count", listed after the new "Amount". The exec and self links stay on their
    // unchanged names.
    ReferenceUpdater::RetargetNodeKeepingLinks(*Swing.Get(), *Hinge.Get(), *DoorHinge.Get(), true, EditDefinition);
    EXPECT_EQ(PinsOf(Swing), (Texts{L"execute", L"self", L"HingeIn", L"Amount", L"Count (orphan)"}));
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: Begin.then -> Swing.execute", L"EventGraph: Owner.Door -> Swing.self",
                                    L"EventGraph: Source.Hinge -> Swing.HingeIn",
                                    L"EventGraph: Counter.Count -> Swing.Count"}));

    // Without a type filter every pin is recorded (the orphan too), and a record the edit renames is the one
    // matched after the rebuild.
    ReferenceUpdater::RetargetNodeKeepingLinks(
        *Swing.Get(), *Hinge.Get(), *DoorHinge.Get(), false,
        [](IQCW_UEdGraphNode& Node, QRFY_TArray<PinConnectionInfo>& Inputs, QRFY_TArray<PinConnectionInfo>&) {
            for (PinConnectionInfo& Record : Inputs)
            {
                // Only the Count record is renamed. The other records keep their names and so
                // match their own pins after the rebuild.
                Record.PinName = Record.PinName == QRFY_FString(L"Count") ? QRFY_FString(L"HingeIn") : Record.PinName;
            }
            // This removes the last spec, Amount; the pin order checked above shows it is last.
            StandIn::NodeRecordOf(Node.AsSharedConst())->Definition.pop_back();
        });
    // Counter's link now ends on HingeIn through the renamed record. No Amount pin or orphan
    // remains.
    EXPECT_EQ(PinsOf(Swing), (Texts{L"execute", L"self", L"HingeIn"}));
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: Begin.then -> Swing.execute", L"EventGraph: Owner.Door -> Swing.self",
                                    L"EventGraph: Source.Hinge -> Swing.HingeIn",
                                    L"EventGraph: Counter.Count -> Swing.HingeIn"}));
}

// GetTopLevelGraph is expected to return the function graph directly under the Blueprint, both for
// a node in that graph and for one two collapsed graphs down.
TEST_F(BlueprintReferenceUpdateTest, TheTopLevelGraphOfANodeIsTheGraphBelowTheBlueprint)
{
    StandIn::GraphRef Open = Gate.FunctionGraph(Gate.GeneratedClass().Function(L"Open"));
    StandIn::NodeRef Direct = Open.Node(L"Direct");
    StandIn::NodeRef Nested = Open.SubGraph(L"Collapsed").SubGraph(L"Inner").Node(L"Nested");
    for (const StandIn::NodeRef& Node : {Direct, Nested})
    {
        const std::shared_ptr<IQCW_UEdGraph> Graph = ReferenceUpdater::GetTopLevelGraph(*Node.Get());
        ASSERT_TRUE(Graph);
        EXPECT_EQ(Graph->GetName(), L"Open");
    }
    // This node record is kept alive but never placed in any graph, so the result must be null.
    const auto Loose = Scene.Objects.Keep(StandIn::MakeRecord<StandIn::NodeRecord>(L"Loose"));
    EXPECT_FALSE(ReferenceUpdater::GetTopLevelGraph(*StandIn::NodeRef(Loose).Get()));
}

// Degrees and Turn become orphans. Turn shares the friendly name "Opening" with the live Angle
// pin, so its link should move to Angle and the orphan should go. Degrees has no friendly name and
// stays an orphan holding its link.
TEST_F(BlueprintReferenceUpdateTest, AnOrphanIsHandedOnlyToALivePinOfItsFriendlyName)
{
    StandIn::NodeRef Swing = Events.Node(L"Swing");
    Swing.In(L"Hinge", PinTypes::Of(L"struct", Hinge));
    Swing.In(L"Angle", PinTypes::Of(L"real"), L"Opening");
    StandIn::PinRef Degrees = Swing.In(L"Degrees", PinTypes::Of(L"real"));
    StandIn::PinRef Turn = Swing.In(L"Turn", PinTypes::Of(L"real"), L"Opening");
    for (const StandIn::PinRef& Orphan : {Degrees, Turn})
    {
        Events.Node(L"From" + Orphan.Record()->Name).Out(L"Value", PinTypes::Of(L"real")).LinkTo(Orphan);
        // Removing the spec from the definition keeps a rebuild from recreating the pin; bOrphaned
        // then marks the leftover pin.
        std::erase_if(Swing.Record()->Definition,
                      [&](const StandIn::PinSpec& Spec) { return Spec.Name == Orphan.Record()->Name; });
        Orphan.Record()->bOrphaned = true;
    }

    Update(Hinge, DoorHinge);
    EXPECT_EQ(PinsOf(Swing), (Texts{L"Hinge", L"Angle", L"Degrees (orphan)"}))
        << "an orphan without a friendly name names no pin to take it over";
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: FromDegrees.Value -> Swing.Degrees",
                                    L"EventGraph: FromTurn.Value -> Swing.Angle"}));
}

// The Blueprint interface is swapped for a native one. The implemented entry should name Openable.
// Graphs should be renamed: "Open Wide" through the cache to "OpenWideNow", and "Close All" by
// dropping the space. Entry, result and interface-event nodes should be re-pointed at Openable.
// The custom event is left as it was.
TEST_F(BlueprintReferenceUpdateTest, AnImplementedInterfaceAndItsGraphsNameTheNativeInterface)
{
    StandIn::ClassRef Openable = Build.BlueprintInterface(L"BPI_Openable_C");
    StandIn::FunctionRef OpenWide = Openable.Function(L"Open Wide");
    StandIn::FunctionRef CloseAll = Openable.Function(L"Close All");
    StandIn::ClassRef NativeOpenable = Build.NativeInterface(L"Openable");
    // Only "Open Wide" is registered, so "Close All" shows the name produced without the cache:
    // "CloseAll".
    GUniqueNameCache.Register(L"Open Wide", L"OpenWideNow");
    StandIn::InterfaceImplRef Implemented = Gate.Implements(Openable);
    StandIn::GraphRef OpenGraph = Implemented.Graph(L"Open Wide");
    StandIn::NodeRef OpenEntry = OpenGraph.FunctionEntry(OpenWide);
    StandIn::NodeRef OpenResult = OpenGraph.FunctionResult(OpenWide);
    StandIn::GraphRef CloseGraph = Implemented.Graph(L"Close All");
    StandIn::NodeRef CloseEntry = CloseGraph.FunctionEntry(CloseAll);
    StandIn::NodeRef Opened = Events.InterfaceEvent(L"On Opened", Openable);
    StandIn::NodeRef Own = Events.CustomEvent(L"Own Event");

    Update(Openable, NativeOpenable);
    EXPECT_EQ(NameOf(Implemented.Record()->InterfaceClass), L"Openable");
    EXPECT_EQ(OpenGraph.Record()->Name, L"OpenWideNow");
    EXPECT_EQ(CloseGraph.Record()->Name, L"CloseAll");
    EXPECT_EQ(ReferenceOf(OpenEntry), L"OpenWideNow@Openable");
    EXPECT_EQ(ReferenceOf(OpenResult), L"OpenWideNow@Openable");
    EXPECT_EQ(ReferenceOf(CloseEntry), L"CloseAll@Openable");
    EXPECT_EQ(ReferenceOf(Opened), L"OnOpened@Openable");
    EXPECT_EQ(ReferenceOf(Own), L"Own Event@self");
    // Expected order: each graph is renamed, then each entry or result node in it is rebuilt with
    // orphan-pin saving turned off around the rebuild, then the graph change is announced. "Open
    // Wide" is renamed a second time, to its own new name, before its result node. The interface
    // event is rebuilt after the graphs, and the nodes are refreshed once at the end.
    EXPECT_EQ(EditsOf({L"RenameGraph", L"SetDisableOrphanPinSaving", L"ReconstructNode", L"NotifyGraphChanged",
                       L"RefreshBlueprintNodes"}),
              (Texts{L"RenameGraph:Open Wide=OpenWideNow",
                     L"SetDisableOrphanPinSaving:K2Node_FunctionEntry_Open Wide=true",
                     L"ReconstructNode:K2Node_FunctionEntry_Open Wide",
                     L"SetDisableOrphanPinSaving:K2Node_FunctionEntry_Open Wide=false",
                     L"RenameGraph:OpenWideNow=OpenWideNow",
                     L"SetDisableOrphanPinSaving:K2Node_FunctionResult_Open Wide=true",
                     L"ReconstructNode:K2Node_FunctionResult_Open Wide",
                     L"SetDisableOrphanPinSaving:K2Node_FunctionResult_Open Wide=false",
                     L"NotifyGraphChanged:OpenWideNow", L"RenameGraph:Close All=CloseAll",
                     L"SetDisableOrphanPinSaving:K2Node_FunctionEntry_Close All=true",
                     L"ReconstructNode:K2Node_FunctionEntry_Close All",
                     L"SetDisableOrphanPinSaving:K2Node_FunctionEntry_Close All=false", L"NotifyGraphChanged:CloseAll",
                     L"SetDisableOrphanPinSaving:K2Node_CustomEvent_On Opened=true",
                     L"ReconstructNode:K2Node_CustomEvent_On Opened",
                     L"SetDisableOrphanPinSaving:K2Node_CustomEvent_On Opened=false",
                     L"RefreshBlueprintNodes:BP_Gate"}));
}

// DoorHinge is a struct, not a native class, so the implemented interface, the event reference and
// the node refresh are all left untouched.
TEST_F(BlueprintReferenceUpdateTest, AnInterfaceWithoutANativeClassStaysImplemented)
{
    StandIn::ClassRef Openable = Build.BlueprintInterface(L"BPI_Openable_C");
    StandIn::InterfaceImplRef Implemented = Gate.Implements(Openable);
    StandIn::NodeRef Opened = Events.InterfaceEvent(L"On Opened", Openable);

    Update(Openable, DoorHinge);
    EXPECT_EQ(NameOf(Implemented.Record()->InterfaceClass), L"BPI_Openable_C");
    EXPECT_EQ(ReferenceOf(Opened), L"On Opened@BPI_Openable_C");
    EXPECT_EQ(Edits(L"RefreshBlueprintNodes"), Texts{});
}

// The enum-typed variable and a map's value type should be retyped to EDoorState. The Blueprint is
// expected to be compiled twice, and no PreEditChange should be logged.
TEST_F(BlueprintReferenceUpdateTest, VariablesAreRetypedAndTheirDefaultsLeftToTheRun)
{
    StandIn::PropertyRef StateVariable =
        Gate.Variable(EPropertyKind::Byte, L"State", L"NewEnumerator0").Of(State).Flags(PropertyFlags::Edit);
    StandIn::PropertyRef Other =
        Gate.Variable(EPropertyKind::Byte, L"Other", L"NewEnumerator1").Flags(PropertyFlags::Edit);
    StandIn::PropertyRef ByName = Gate.Variable(EPropertyKind::Map, L"ByName");
    ByName.Element(EPropertyKind::Name);
    ByName.Value(EPropertyKind::Byte).Of(State);

    // The values the gate's objects hold are the run's to put back (Run tests), once every type is final.
    UpdateAndFinishRun(State, DoorState);
    EXPECT_EQ(NameOf(StateVariable.Record()->TypeObject), L"EDoorState");
    EXPECT_EQ(NameOf(ByName.Record()->Value->TypeObject), L"EDoorState") << "a map's value type";
    // Texts(2, ...) builds two identical lines: the same CompileBlueprint entry, expected twice.
    EXPECT_EQ(EditsOf({L"CompileBlueprint"}), Texts(2, L"CompileBlueprint:BP_Gate=0x20"));
    EXPECT_EQ(Edits(L"PreEditChange"), Texts{});
}

// The update here is for the unrelated enum. The variable-get node is re-pointed anyway, through
// the manager's name mapping, because its member Speed is no longer found.
TEST_F(BlueprintReferenceUpdateTest, AVariableNodeWhoseMemberIsGoneFollowsItUnderItsNativeName)
{
    // The gate's variable moved into its native parent under its generated name; whatever type the update is for,
    // the node reading it is re-pointed and keeps its link.
    StandIn::ClassRef NativeGate = Build.NativeClass(L"Gate", Build.Actor());
    NativeGate.Property(EPropertyKind::Float, L"GateSpeed");
    Gate.GeneratedClass().Super(NativeGate);
    // This records on the manager the fixture installed globally that the Blueprint's "Speed" is
    // now "GateSpeed".
    Manager.AddQuorifiedVariableName(QRFY_FString(L"Speed"), QRFY_FString(L"GateSpeed"));
    StandIn::NodeRef GetSpeed = Events.VariableGet(L"Speed");
    GetSpeed.Pin(L"Speed").LinkTo(Events.Node(L"Print").In(L"Value", PinTypes::Of(L"real")));

    UpdateAndFinishRun(State, DoorState);
    // The node now reads GateSpeed in self context. Its output pin takes the new name, and the
    // link to Print is kept.
    EXPECT_EQ(ReferenceOf(GetSpeed), L"GateSpeed@self");
    EXPECT_EQ(LinksOf(Gate), Texts{L"EventGraph: GetSpeed.GateSpeed -> Print.Value"});
}

// Both a Blueprint with no generated class and one whose class has no default object must raise
// the same error, naming the Blueprint.
TEST_F(BlueprintReferenceUpdateTest, ABlueprintWithoutAClassDefaultObjectIsReportedByName)
{
    StandIn::BlueprintRef WithoutClass = Build.Blueprint(L"BP_Lost", Build.Actor());
    WithoutClass.NoGeneratedClass();
    StandIn::BlueprintRef WithoutDefault = Build.Blueprint(L"BP_Empty", Build.Actor());
    WithoutDefault.GeneratedClass().NoDefaultObject();
    for (const StandIn::BlueprintRef& Blueprint : {WithoutClass, WithoutDefault})
    {
        // ErrorMessageOf returns the message of the ReferenceUpdaterException that the lambda
        // raises, so only the text is compared.
        EXPECT_EQ(ErrorMessageOf<ReferenceUpdaterException>([&] { Update(Blueprint, State, DoorState); }),
                  L"Can't get CDO for " + Blueprint.Record()->Name);
        EXPECT_EQ(Edits(L"CompileBlueprint"), Texts{}) << "raised before the nodes are visited";
    }

}
} // namespace
