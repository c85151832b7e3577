// The node pass of a Blueprint's reference update, judged by the graph it leaves once the update and the end of the
// run are done: which pin links to which, what each node names, which defaults it holds.

#include "ReferenceUpdating/BlueprintUpdateFixture.h"

#include "StandInHost/Editor/InstanceBuilder.h"

using namespace Quorify;
using StandIn::ENodeKind;

namespace
{

// Builds small Blueprint graphs, mostly in BP_Gate's event graph, and runs the reference update
// that moves them from a user enum, struct, interface or Blueprint class to its native
// counterpart. Each test then checks the pins, links, names, defaults and logged editor edits the
// update leaves. Tests that only need the final graph call UpdateAndFinishRun. Tests that need to
// tell edits made during the update from those made at the end of the run call Update, check,
// clear the edit log, then call RunDeferredActions. The class adds two helpers that several tests
// share: a node reading an enum variable, and an exec input pin to link switch cases to.
class BlueprintNodeUpdateTest : public BlueprintUpdateFixture
{
protected:
    // A variable of BP_Gate holding the user enum, and a node that reads it.
    StandIn::NodeRef StateVariable()
    {
        // The variable must exist on BP_Gate before VariableGet, so the get node has a member to
        // read and an output pin typed by the enum.
        Gate.Variable(EPropertyKind::Byte, L"State").Of(State);
        return Events.VariableGet(L"State");
    }
    // Gives the input pin named "execute" on the event-graph node of that name, so each switch
    // case can be linked to its own target node.
    StandIn::PinRef Exec(const std::wstring& NodeName) { return Events.Node(NodeName).In(L"execute", PinTypes::Exec()); }
};

TEST_F(BlueprintNodeUpdateTest, ASwitchKeepsEachCaseLinkOnTheCaseOfTheSameValue)
{
    StandIn::NodeRef GetState = StateVariable();
    StandIn::NodeRef Switch = Events.EnumNode(L"SwitchState", ENodeKind::SwitchEnum, State);
    GetState.Pin(L"State").LinkTo(Switch.Pin(L"Selection"));
    // Each case pin is linked to a different node, so the final links show which native enumerator
    // each old case was mapped to.
    Switch.Pin(L"NewEnumerator0").LinkTo(Exec(L"Shut"));
    Switch.Pin(L"NewEnumerator1").LinkTo(Exec(L"Swing"));
    Switch.Pin(L"NewEnumerator2").LinkTo(Exec(L"Repair"));

    UpdateAndFinishRun(State, DoorState);
    EXPECT_EQ(NameOf(Switch.Record()->TypeObject), L"EDoorState");
    // Case pins are renamed to the native enumerators and listed in the native enum's order (Open,
    // Broken, Closed), not in the order of the old NewEnumerator pins.
    EXPECT_EQ(PinsOf(Switch), (Texts{L"execute", L"Selection", L"Open", L"Broken", L"Closed"}));
    // Links follow the value, not the place: NewEnumerator1 led to Swing and now Open does;
    // NewEnumerator0 led to Shut and now Closed does. So NewEnumerator0, 1 and 2 map to Closed,
    // Open and Broken.
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: GetState.State -> SwitchState.Selection",
                                    L"EventGraph: SwitchState.Open -> Swing.execute",
                                    L"EventGraph: SwitchState.Broken -> Repair.execute",
                                    L"EventGraph: SwitchState.Closed -> Shut.execute"}));
    // The variable get node that feeds the switch is retyped as well, so the Selection link stays
    // between pins of the same enum type.
    EXPECT_EQ(CarriedBy(PinOf(GetState, L"State")), L"EDoorState");
}

TEST_F(BlueprintNodeUpdateTest, ASelectKeepsItsIndexAndOptionLinksAndTranslatesOptionDefaults)
{
    StandIn::NodeRef GetState = StateVariable();
    StandIn::NodeRef PickLabel =
        Events.EnumNode(L"PickLabel", ENodeKind::Select, State).WildcardType(PinTypes::Of(L"string"));
    GetState.Pin(L"State").LinkTo(PickLabel.Pin(L"Index"));
    for (const wchar_t* Option : {L"NewEnumerator0", L"NewEnumerator1", L"NewEnumerator2"})
    {
        // Index 13 of each option name is its final digit, so the three source nodes are named
        // Label0, Label1 and Label2.
        Events.Node(std::wstring(L"Label") + Option[13]).Out(L"Text", PinTypes::Of(L"string")).LinkTo(
            PickLabel.Pin(Option));
    }
    // Linking the result pin shows that the rebuilt select keeps its output link, not only the
    // links into its options.
    PickLabel.Pin(L"ReturnValue").LinkTo(Events.Node(L"Print").In(L"Text", PinTypes::Of(L"string")));
    // A select whose options are values of the enum, indexed by a number.
    StandIn::NodeRef PickState = Events.Node(L"PickState", ENodeKind::Select).WildcardType(PinTypes::Of(L"byte", State));
    // This select is indexed by a number and carries the enum only through its wildcard option
    // type, so only its option defaults should be translated.
    PickState.Pin(L"Index").Default(L"1");
    PickState.Pin(L"Option 0").Default(L"NewEnumerator2");
    PickState.Pin(L"Option 1").Default(L"NewEnumerator0");
    // A select that hands out no result pin is passed over.
    StandIn::NodeRef Damaged = Events.Node(L"Damaged", ENodeKind::Select);
    // Removing the result pin gives the update a select with nothing to hand out; the test only
    // needs the update to finish without failing on it.
    std::erase(Damaged.Record()->Pins, PinOf(Damaged, L"ReturnValue"));

    UpdateAndFinishRun(State, DoorState);
    EXPECT_EQ(NameOf(PickLabel.Record()->TypeObject), L"EDoorState");
    // The option links follow the same value map as the switch: Label0 was on NewEnumerator0 and
    // now feeds Closed, Label1 feeds Open and Label2 feeds Broken.
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: GetState.State -> PickLabel.Index",
                                    L"EventGraph: PickLabel.ReturnValue -> Print.Text",
                                    L"EventGraph: Label0.Text -> PickLabel.Closed",
                                    L"EventGraph: Label1.Text -> PickLabel.Open",
                                    L"EventGraph: Label2.Text -> PickLabel.Broken"}));
    // Option defaults are translated by value: NewEnumerator2 becomes Broken and NewEnumerator0
    // becomes Closed.
    EXPECT_EQ(PinOf(PickState, L"Option 0")->DefaultValue, L"Broken");
    EXPECT_EQ(PinOf(PickState, L"Option 1")->DefaultValue, L"Closed");
    // The index is a plain number, not an enumerator, so it is kept as written.
    EXPECT_EQ(PinOf(PickState, L"Index")->DefaultValue, L"1");
    EXPECT_EQ(CarriedBy(PinOf(PickState, L"Option 1")), L"EDoorState") << "the rebuilt select keeps its option type";
}

TEST_F(BlueprintNodeUpdateTest, EnumNodesTakeTheNativeEnumAndEnumDefaultsFollowByValue)
{
    // Declared before VariableSet so that the set node's State pin exists and is typed by the user
    // enum.
    Gate.Variable(EPropertyKind::Byte, L"State").Of(State);
    StandIn::NodeRef SetState = Events.VariableSet(L"State");
    SetState.Pin(L"State").Default(L"NewEnumerator2");
    StandIn::NodeRef EachState = Events.EnumNode(L"EachState", ENodeKind::ForEachElementInEnum, State);
    StandIn::NodeRef ToState = Events.EnumNode(L"ToState", ENodeKind::CastByteToEnum, State);
    StandIn::NodeRef IsOpen = Events.EnumNode(L"IsOpen", ENodeKind::EnumEquality, State);
    IsOpen.Pin(L"A").Default(L"NewEnumerator1");
    // "Ajar" is no enumerator of the user enum, so it has no value to follow and is expected to
    // stay.
    IsOpen.Pin(L"B").Default(L"Ajar");
    StandIn::FunctionRef Setup = Gate.GeneratedClass().Function(L"Setup");
    // Both the parameter and the return value are typed by the user enum, so the entry node's
    // output pin and the result node's input pin each carry an enumerator default to translate.
    Setup.Param(EPropertyKind::Byte, L"Mode").Of(State);
    Setup.Return(EPropertyKind::Byte).Of(State);
    StandIn::GraphRef SetupGraph = Gate.FunctionGraph(Setup);
    StandIn::NodeRef Configure = SetupGraph.Entry();
    StandIn::NodeRef Result = SetupGraph.FunctionResult(Setup);
    Result.Pin(L"ReturnValue").Default(L"NewEnumerator0");
    Configure.Pin(L"Mode").Default(L"NewEnumerator1");
    StandIn::NodeRef Opened = Events.CustomEvent(L"Opened");
    // The custom event's user-defined pin holds its default in the node's user pin list, which is
    // checked apart from the pin itself below.
    Opened.UserPin(L"Mode", 1, PinTypes::Of(L"byte", State), L"NewEnumerator0");

    UpdateAndFinishRun(State, DoorState);
    // Each of these three node kinds holds the enum as its type object, and each must now name the
    // native enum.
    for (const StandIn::NodeRef& Node : {EachState, ToState, IsOpen})
    {
        EXPECT_EQ(NameOf(Node.Record()->TypeObject), L"EDoorState") << Node.Record()->Name;
    }
    // The for-each node's value pin is typed by the enum and must be retyped along with the node.
    EXPECT_EQ(CarriedBy(PinOf(EachState, L"EnumValue")), L"EDoorState");
    // Every default here is mapped by the same value table: NewEnumerator0, 1 and 2 become Closed,
    // Open and Broken.
    EXPECT_EQ(PinOf(SetState, L"State")->DefaultValue, L"Broken");
    EXPECT_EQ(PinOf(IsOpen, L"A")->DefaultValue, L"Open");
    EXPECT_EQ(PinOf(IsOpen, L"B")->DefaultValue, L"Ajar") << "a text the user enum does not know stays";
    EXPECT_EQ(PinOf(Configure, L"Mode")->DefaultValue, L"Open");
    EXPECT_EQ(CarriedBy(PinOf(Configure, L"Mode")), L"EDoorState") << "the function's parameter was retyped";
    EXPECT_EQ(PinOf(Result, L"ReturnValue")->DefaultValue, L"Closed");
    // The user pin's stored default must be translated too; if only the visible pin were changed,
    // a rebuild of the node from its user pins would bring the old name back.
    EXPECT_EQ(Opened.Record()->UserPins[0]->DefaultValue, L"Closed");
    EXPECT_EQ(CarriedBy(PinOf(Opened, L"Mode")), L"EDoorState");
}

TEST_F(BlueprintNodeUpdateTest, ABreakNodeRelinksItsMembersByDistanceAndShowsTheSameMembers)
{
    // BP_Gate's variable of the user struct gives GetHinge a struct output pin to feed the break
    // node.
    Gate.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    StandIn::NodeRef GetHinge = Events.VariableGet(L"Hinge");
    StandIn::NodeRef BreakHinge = Events.StructNode(L"BreakHinge", ENodeKind::BreakStruct, Hinge);
    // Speed is hidden before the update; the pin list checked below has no Speed pin, so the
    // rebuilt node shows the same members it showed before.
    BreakHinge.ShowPin(L"Speed", false);
    GetHinge.Pin(L"Hinge").LinkTo(BreakHinge.Pin(L"S_Hinge"));
    StandIn::NodeRef Print = Events.Node(L"Print");
    // Member pins are found through the fixture's helper by the user struct's member name, which
    // is not the name of the pin itself.
    MemberPin(BreakHinge, L"Open Angle").LinkTo(Print.In(L"Angle", PinTypes::Of(L"real")));
    MemberPin(BreakHinge, L"Locked").LinkTo(Print.In(L"Locked", PinTypes::Of(L"bool")));

    Update(Hinge, DoorHinge);
    // A break node of the native struct is rebuilt during the update itself, so nothing is left to
    // the end of the run; the deferred actions run only so the check below sees the finished
    // graph.
    EXPECT_EQ(Context.DeferredActions.Num(), 0) << "a node of the native struct needs no later rebuild";
    RunDeferredActions();
    EXPECT_EQ(NameOf(BreakHinge.Record()->TypeObject), L"DoorHinge");
    // The struct pin and member pins take native names: S_Hinge becomes DoorHinge, "Open Angle"
    // becomes OpenAngle and "Locked" becomes bLocked.
    EXPECT_EQ(PinsOf(BreakHinge), (Texts{L"DoorHinge", L"OpenAngle", L"bLocked"}));
    // The member links are matched to the new pins by how close their names are, which is how
    // "Locked" reaches bLocked.
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: GetHinge.Hinge -> BreakHinge.DoorHinge",
                                    L"EventGraph: BreakHinge.OpenAngle -> Print.Angle",
                                    L"EventGraph: BreakHinge.bLocked -> Print.Locked"}));
}

TEST_F(BlueprintNodeUpdateTest, AWildcardArrayCallIsRebuiltOnceAtTheEndAndAgainAfterADeferredStructNode)
{
    StandIn::ClassRef Library = Build.NativeClass(L"KismetArrayLibrary", Build.Object(), L"Engine");
    StandIn::FunctionRef Add = Library.Function(L"Array_Add")
                                   .Flags(FunctionFlags::Static)
                                   .Meta(L"CustomThunk", L"true")
                                   .Meta(L"ArrayParm", L"TargetArray")
                                   .Meta(L"ArrayTypeDependentParams", L"NewItem");
    // TargetArray is the array parameter and NewItem depends on its element type (per the metadata
    // above), so the node's wildcard type decides both pins' types.
    Add.Param(EPropertyKind::Array, L"TargetArray").Flags(PropertyFlags::ReferenceParm).Element(EPropertyKind::Int);
    Add.Param(EPropertyKind::Int, L"NewItem");
    Add.Return(EPropertyKind::Int);
    Gate.Variable(EPropertyKind::Array, L"Hinges").Element(EPropertyKind::Struct).Of(Hinge);
    StandIn::NodeRef GetHinges = Events.VariableGet(L"Hinges");
    StandIn::NodeRef MakeHinge = Events.StructNode(L"MakeHinge", ENodeKind::MakeStruct, Hinge);
    StandIn::NodeRef AddHinge =
        Events.Call(L"AddHinge", Add, ENodeKind::CallArrayFunction).WildcardType(PinTypes::Of(L"struct", Hinge));
    GetHinges.Pin(L"Hinges").LinkTo(AddHinge.Pin(L"TargetArray"));
    MakeHinge.Pin(L"S_Hinge").LinkTo(AddHinge.Pin(L"NewItem"));
    // A node of another user-defined struct is rebuilt once more at the end of the run.
    StandIn::StructRef Latch = Build.UserStruct(L"S_Latch");
    Latch.Property(EPropertyKind::Bool, L"Engaged");
    // BreakLatch is not linked to anything; it only adds a node of another user struct, whose
    // rebuild at the end of the run should force AddHinge to be rebuilt again.
    Events.StructNode(L"BreakLatch", ENodeKind::BreakStruct, Latch);

    Update(Hinge, DoorHinge);
    // During the update the array call is rebuilt and refreshed once, between two compiles of
    // BP_Gate.
    EXPECT_EQ(EditsOf({L"CompileBlueprint", L"ReconstructNode:AddHinge", L"PostReconstructNode:AddHinge"}),
              (Texts{L"CompileBlueprint:BP_Gate=0x20", L"ReconstructNode:AddHinge", L"PostReconstructNode:AddHinge",
                     L"CompileBlueprint:BP_Gate=0x20"}));
    // Clearing the log here means the next check counts only edits made by the deferred actions.
    Scene.Editing.Log.clear();
    RunDeferredActions();
    // At the end of the run BreakLatch is rebuilt first; after the compile that follows, AddHinge
    // is rebuilt again so that its wildcard pins match the graph as it now stands.
    EXPECT_EQ(EditsOf({L"CompileBlueprint", L"ReconstructNode"}),
              (Texts{L"ReconstructNode:BreakLatch", L"CompileBlueprint:BP_Gate=0x20", L"ReconstructNode:AddHinge",
                     L"CompileBlueprint:BP_Gate=0x20"}));
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: GetHinges.Hinges -> AddHinge.TargetArray",
                                    L"EventGraph: MakeHinge.DoorHinge -> AddHinge.NewItem"}));
    // Both pins that depend on the wildcard end up carrying the native struct.
    EXPECT_EQ(CarriedBy(PinOf(AddHinge, L"TargetArray")), L"DoorHinge");
    EXPECT_EQ(CarriedBy(PinOf(AddHinge, L"NewItem")), L"DoorHinge");
}

TEST_F(BlueprintNodeUpdateTest, AnInterfaceMessageIsRebuiltUnderTheNativeNameWithItsLinks)
{
    StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C");
    StandIn::FunctionRef UseDoor = Usable.Function(L"Use Door");
    UseDoor.Param(EPropertyKind::Float, L"Force Amount");
    UseDoor.Return(EPropertyKind::Bool);
    StandIn::ClassRef NativeUsable = Build.NativeInterface(L"Usable");
    StandIn::FunctionRef NativeUse = NativeUsable.Function(L"UseDoor");
    NativeUse.Param(EPropertyKind::Float, L"ForceAmount");
    NativeUse.Return(EPropertyKind::Bool);
    FunctionConversionContext UseDoorContext;
    UseDoorContext.OriginalName = L"Use Door";
    // The conversion context maps the interface function's user name "Use Door" to the C++ name
    // UseDoor; only functions listed here get a native name to call.
    UseDoorContext.TypeName = QRFY_FString(L"UseDoor");
    // The context is stored against the Blueprint interface, which is the class the update starts
    // from below.
    Manager.InterfaceContexts[Usable.Get()].Functions.Add(UseDoorContext);

    StandIn::NodeRef UseIt = Events.Call(L"UseIt", UseDoor, ENodeKind::Message);
    // A function the interface's context does not know has no C++ name to call: its message is left alone.
    StandIn::FunctionRef Unknown = Usable.Function(L"Knock");
    Unknown.Param(EPropertyKind::Float, L"Strength");
    StandIn::NodeRef KnockIt = Events.Call(L"KnockIt", Unknown, ENodeKind::Message);
    Events.Node(L"Hard").Out(L"Value", PinTypes::Of(L"real")).LinkTo(KnockIt.Pin(L"Strength"));
    Events.Node(L"Begin").Out(L"then", PinTypes::Exec()).LinkTo(UseIt.Pin(L"execute"));
    Events.Node(L"Force").Out(L"Value", PinTypes::Of(L"real")).LinkTo(UseIt.Pin(L"Force Amount"));
    UseIt.Pin(L"ReturnValue").LinkTo(Events.Node(L"Branch").In(L"Condition", PinTypes::Of(L"bool")));

    UpdateAndFinishRun(Usable, NativeUsable);
    EXPECT_EQ(ReferenceOf(UseIt), L"UseDoor@Usable");
    // The message is rebuilt with native pin names, so "Force Amount" becomes ForceAmount, while
    // exec, self and return pins keep their names.
    EXPECT_EQ(PinsOf(UseIt), (Texts{L"execute", L"then", L"self", L"ForceAmount", L"ReturnValue"}));
    // KnockIt keeps naming the Blueprint interface, since the context has no entry for Knock.
    EXPECT_EQ(ReferenceOf(KnockIt), L"Knock@BPI_Usable_C");
    // Links on both messages survive: the untouched KnockIt keeps its link, and the Force link
    // follows the renamed ForceAmount pin.
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: UseIt.ReturnValue -> Branch.Condition",
                                    L"EventGraph: Hard.Value -> KnockIt.Strength",
                                    L"EventGraph: Begin.then -> UseIt.execute",
                                    L"EventGraph: Force.Value -> UseIt.ForceAmount"}));
}

TEST_F(BlueprintNodeUpdateTest, ParentAndPlainCallsReachTheRenamedAndTheNativeFunctions)
{
    // BP_Door's own "Foo" was renamed when the native Door took it over; "Open Door" is "OpenDoor" in C++.
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    // The door's own Foo exists only under its renamed _Deprecated name, since the native class
    // has Foo.
    DoorClass.Function(L"Foo_Deprecated");
    DoorClass.Function(L"Open Door");
    DoorClass.Function(L"Bar");
    NativeDoor.Function(L"Foo");
    NativeDoor.Function(L"OpenDoor");
    NativeDoor.Function(L"Swing");
    // Both Swing and Swing_Deprecated exist natively, so a call can only be right if exactly one
    // _Deprecated suffix is stripped.
    NativeDoor.Function(L"Swing_Deprecated");
    // The door derives from the native door, as the run leaves it. The native "Bar_Deprecated" is no version of the
    // door's "Bar" that a parent call may run: the door's class has none.
    DoorClass.Super(NativeDoor);
    NativeDoor.Function(L"Bar_Deprecated");
    // BP_Fancy derives from BP_Door through BP_Mid: a parent call names its own parent class.
    StandIn::BlueprintRef Mid = Build.Blueprint(L"BP_Mid", DoorClass);
    StandIn::BlueprintRef Fancy = Build.Blueprint(L"BP_Fancy", Mid.GeneratedClass());
    // Both the door and BP_Fancy declare the "Open Door" to OpenDoor mapping, so a call of either
    // class's function has a C++ name to reach.
    for (const StandIn::BlueprintRef& Blueprint : {Door, Fancy})
    {
        FunctionConversionContext OpenDoor;
        OpenDoor.OriginalName = L"Open Door";
        OpenDoor.TypeName = QRFY_FString(L"OpenDoor");
        Manager.BlueprintContexts[Blueprint.Get()].Functions.Add(OpenDoor);
    }
    StandIn::GraphRef Graph = Fancy.EventGraph();
    const struct
    {
        const wchar_t* Node;
        const wchar_t* Function;
        ENodeKind Kind;
        const wchar_t* Expected;
        const wchar_t* Target;
    } Cases[] = {
        {L"ParentFoo", L"Foo", ENodeKind::CallParentFunction, L"Foo_Deprecated@BP_Mid_C", L"Foo_Deprecated"},
        {L"ParentFooUpper", L"Foo_DEPRECATED", ENodeKind::CallParentFunction, L"Foo_DEPRECATED@BP_Mid_C",
         L"Foo_Deprecated"},
        {L"ParentBar", L"Bar", ENodeKind::CallParentFunction, L"Bar@BP_Door_C", L"Bar"},
        {L"PlainFoo", L"Foo_DEPRECATED", ENodeKind::CallFunction, L"Foo@Door", L"Foo"},
        {L"PlainOpen", L"Open Door", ENodeKind::CallFunction, L"OpenDoor@Door", L"OpenDoor"},
        // The version of a function the user named "Swing_Deprecated" is the native "Swing_Deprecated", not "Swing".
        {L"PlainSwing", L"Swing_Deprecated_Deprecated", ENodeKind::CallFunction, L"Swing_Deprecated@Door",
         L"Swing_Deprecated"},
    };
    std::vector<StandIn::NodeRef> Nodes;
    for (const auto& Case : Cases)
    {
        // Every case node is built against the door's generated class, so any change of class in
        // the expected reference comes from the update.
        Nodes.push_back(Graph.Call(Case.Node, Case.Function, DoorClass, Case.Kind));
    }
    // A call of the Blueprint's own function, which its own context declares: the update of its own class re-points
    // it, not the door's.
    StandIn::NodeRef SelfOpen = Graph.Call(L"SelfOpen", L"Open Door", Fancy.GeneratedClass());

    // Updates BP_Fancy's graph for the move from the door's generated class to the native Door.
    Update(Fancy, DoorClass, NativeDoor);
    for (std::size_t Index = 0; Index < Nodes.size(); ++Index)
    {
        EXPECT_EQ(ReferenceOf(Nodes[Index]), Cases[Index].Expected) << Cases[Index].Node;
        // Besides the name the node stores, its resolved target function is checked, so a
        // reference that only looks right but resolves to nothing shows up as "(none)".
        const auto Call = std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(Nodes[Index].Get());
        const std::shared_ptr<IQCW_UFunction> Target = Call->GetTargetFunction();
        EXPECT_EQ(Target ? Target->GetName() : L"(none)", Cases[Index].Target) << Cases[Index].Node;
    }
    EXPECT_EQ(ReferenceOf(SelfOpen), L"Open Door@self");
}

TEST_F(BlueprintNodeUpdateTest, OverridesOfGeneratedFunctionsNameTheBlueprintsRenamedVersion)
{
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    // Each native function carries the QUORIFIED metadata, and each door function overrides one of
    // them, so the door's own versions are the renamed _Deprecated ones.
    StandIn::FunctionRef NativeOpen = NativeDoor.Function(L"Open").Meta(L"QUORIFIED", L"true");
    StandIn::FunctionRef NativeUse = NativeDoor.Function(L"ReceiveUse").Meta(L"QUORIFIED", L"true");
    StandIn::FunctionRef NativeClose = NativeDoor.Function(L"Close").Meta(L"QUORIFIED", L"true");
    StandIn::FunctionRef DoorOpen = DoorClass.Function(L"Open").Super(NativeOpen);
    StandIn::FunctionRef DoorUse = DoorClass.Function(L"ReceiveUse").Super(NativeUse);
    StandIn::FunctionRef DoorClose = DoorClass.Function(L"Close").Super(NativeClose);
    StandIn::BlueprintRef Mid = Build.Blueprint(L"BP_Mid", DoorClass);
    // BP_Mid overrides only ReceiveUse, so BP_Fancy's ReceiveUse event sits two overrides below
    // the door's version.
    Mid.GeneratedClass().Function(L"ReceiveUse").Super(DoorUse);
    StandIn::BlueprintRef Fancy = Build.Blueprint(L"BP_Fancy", Mid.GeneratedClass());
    StandIn::FunctionRef Open = Fancy.GeneratedClass().Function(L"Open").Super(DoorOpen);
    Open.Param(EPropertyKind::Object, L"Other").Of(DoorClass);
    // Close is already named with the upper-case suffix in BP_Fancy, which shows the case the
    // update must leave alone.
    StandIn::FunctionRef Close = Fancy.GeneratedClass().Function(L"Close_DEPRECATED").Super(DoorClose);
    Close.Param(EPropertyKind::Object, L"Other").Of(DoorClass);
    StandIn::GraphRef OpenGraph = Fancy.FunctionGraph(Open);
    StandIn::NodeRef OpenResult = OpenGraph.FunctionResult(Open);
    StandIn::NodeRef CloseEntry = Fancy.FunctionGraph(Close).Entry();
    StandIn::NodeRef Use = Fancy.EventGraph().Event(L"ReceiveUse");

    Update(Fancy, DoorClass, NativeDoor);
    // Both the entry and the result node of an override must name the door's renamed function in
    // BP_Door_C, not the native one.
    EXPECT_EQ(ReferenceOf(OpenGraph.Entry()), L"Open_Deprecated@BP_Door_C");
    EXPECT_EQ(ReferenceOf(OpenResult), L"Open_Deprecated@BP_Door_C");
    EXPECT_EQ(ReferenceOf(Use), L"ReceiveUse_Deprecated@BP_Door_C") << "two levels up through BP_Mid";
    // A reference that names the renamed version already is left, and the node needs no refresh.
    EXPECT_EQ(ReferenceOf(CloseEntry), L"Close_DEPRECATED@self");
    // No ReconstructNode for the Close entry shows that an unchanged reference also means no
    // refresh; the Open entry, whose reference changed, is rebuilt exactly once.
    EXPECT_EQ(Edits(L"ReconstructNode:K2Node_FunctionEntry_Close"), Texts{});
    EXPECT_EQ(Edits(L"ReconstructNode:K2Node_FunctionEntry_Open"), Texts{L"ReconstructNode:K2Node_FunctionEntry_Open"});
}

TEST_F(BlueprintNodeUpdateTest, ClassPinsCastsAndDelegatesNameTheNativeClass)
{
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"On Opened");
    FieldConversionContext OnOpenedContext;
    OnOpenedContext.PropertyName = QRFY_FString(L"On Opened");
    OnOpenedContext.QuorifiedName = QRFY_FString(L"OnOpened");
    OnOpenedContext.IsMulticastDelegate = true;
    // The field context maps "On Opened" to OnOpened and marks it as a multicast delegate, so
    // delegate nodes are re-pointed to the native property of that name.
    Manager.BlueprintContexts[Door.Get()].Variables.Add(OnOpenedContext);
    NativeDoor.Property(EPropertyKind::MulticastDelegate, L"OnOpened");
    StandIn::InstanceBuilder Instances(Scene);
    const StandIn::InstanceRef PlacedDoor = Instances.Actor(L"Door1", DoorClass);

    StandIn::NodeRef Spawn = Events.Node(L"Spawn");
    // A class pin typed by the door class whose default value is that class: both its type and its
    // value must move to the native class.
    Spawn.In(L"Class", PinTypes::Of(L"class", DoorClass)).DefaultObject(DoorClass.Record());
    // The default of this object pin is a placed actor, not the class, so only the pin's type
    // should change.
    Spawn.In(L"Target", PinTypes::Of(L"object", DoorClass)).DefaultObject(PlacedDoor.Record());
    StandIn::NodeRef AsDoor = Events.Cast(L"AsDoor", DoorClass);
    StandIn::NodeRef Bind = Events.AddDelegate(OnOpened);
    // A delegate node that hands out fewer pins than its target pin's place: only its reference changes.
    StandIn::NodeRef Stunted = Events.AddDelegate(OnOpened);
    // Cutting the pin list to two leaves the node without the pin its target is looked up at; the
    // update must still re-point its reference without touching that pin.
    Stunted.Record()->Pins.resize(2);
    // The same delegate bound inside BP_Door itself, on itself.
    StandIn::NodeRef BindOwn = Door.EventGraph().AddDelegate(OnOpened);

    Update(DoorClass, NativeDoor);
    EXPECT_EQ(NameOf(PinOf(Spawn, L"Class")->DefaultObject), L"Door");
    EXPECT_EQ(NameOf(PinOf(Spawn, L"Target")->DefaultObject), L"Door1") << "an instance keeps being the value";
    EXPECT_EQ(CarriedBy(PinOf(Spawn, L"Target")), L"Door");
    EXPECT_EQ(NameOf(AsDoor.Record()->TypeObject), L"Door");
    EXPECT_EQ(ReferenceOf(Bind), L"OnOpened@Door");
    EXPECT_EQ(CarriedBy(PinOf(Bind, L"self")), L"Door");
    EXPECT_EQ(ReferenceOf(Stunted), L"OnOpened@Door");

    // A second update, of BP_Door itself, is what re-points its own delegate node; the update of
    // BP_Gate above does not reach it.
    Update(Door, DoorClass, NativeDoor);
    EXPECT_EQ(ReferenceOf(BindOwn), L"OnOpened@Door");
}

TEST_F(BlueprintNodeUpdateTest, ADefaultObjectThatIsTheTypeIsReplacedOnAnyPinAndItsNodeRefreshed)
{
    // Pins whose type does not name the converted class but whose value is that class: a class pin of a parent
    // class and a soft class pin. The node changes by its value alone and is refreshed like a retyped one.
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    StandIn::NodeRef Spawn = Events.Node(L"SpawnAny");
    // The pin is typed by Actor, so only the default value names the door class.
    Spawn.In(L"Class", PinTypes::Of(L"class", Build.Actor())).DefaultObject(DoorClass.Record());
    StandIn::NodeRef Load = Events.Node(L"LoadLater");
    Load.In(L"Class", PinTypes::Of(L"softclass", Build.Actor())).DefaultObject(DoorClass.Record());
    StandIn::NodeRef Other = Events.Node(L"SpawnOther");
    // This default is Actor itself, not the converted class, so it must stay, and its node must
    // not be refreshed.
    Other.In(L"Class", PinTypes::Of(L"class", Build.Actor())).DefaultObject(Build.Actor().Record());

    Update(DoorClass, NativeDoor);
    EXPECT_EQ(NameOf(PinOf(Spawn, L"Class")->DefaultObject), L"Door");
    EXPECT_EQ(NameOf(PinOf(Load, L"Class")->DefaultObject), L"Door");
    EXPECT_EQ(NameOf(PinOf(Other, L"Class")->DefaultObject), L"Actor");
    // Only the two nodes whose value changed are rebuilt and refreshed, each once and in the order
    // they were built.
    EXPECT_EQ(EditsOf({L"ReconstructNode", L"PostReconstructNode"}),
              (Texts{L"ReconstructNode:SpawnAny", L"PostReconstructNode:SpawnAny", L"ReconstructNode:LoadLater",
                     L"PostReconstructNode:LoadLater"}));
}

TEST_F(BlueprintNodeUpdateTest, EveryRecordedLinkIsMadeAgainDirectlyBetweenTheTwoCompiles)
{
    Gate.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    StandIn::NodeRef GetHinge = Events.VariableGet(L"Hinge");
    StandIn::NodeRef Swing = Events.Node(L"Swing");
    GetHinge.Pin(L"Hinge").LinkTo(Swing.In(L"Hinge", PinTypes::Of(L"struct", Hinge)));
    // The exec link is made too, to show that execution links survive without being recorded and
    // made again.
    Events.Node(L"Begin").Out(L"then", PinTypes::Exec()).LinkTo(Swing.In(L"execute", PinTypes::Exec()));

    // Update alone is enough here, since the link edits checked below all happen between the two
    // compiles of the update.
    Update(Hinge, DoorHinge);
    // Each end of a recorded link makes it again, without asking the schema; execution pins are not recorded.
    EXPECT_EQ(EditsOf({L"CompileBlueprint", L"MakeLinkTo", L"TryCreateConnection"}),
              (Texts{L"CompileBlueprint:BP_Gate=0x20", L"MakeLinkTo:GetHinge.Hinge->Swing.Hinge",
                     L"MakeLinkTo:Swing.Hinge->GetHinge.Hinge", L"CompileBlueprint:BP_Gate=0x20"}));
    // The final graph still holds the exec link, though no MakeLinkTo was logged for it.
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: GetHinge.Hinge -> Swing.Hinge",
                                    L"EventGraph: Begin.then -> Swing.execute"}));
}

TEST_F(BlueprintNodeUpdateTest, VariableNodesFollowTheirMemberAndLocalsAreScopedToTheirFunction)
{
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    Door.Variable(EPropertyKind::Float, L"Health");
    NativeDoor.Property(EPropertyKind::Float, L"Health");
    Gate.Variable(EPropertyKind::Object, L"Front").Of(DoorClass);
    StandIn::NodeRef GetFront = Events.VariableGet(L"Front");
    StandIn::NodeRef GetHealth =
        Events.VariableNode(L"GetHealth", false, StandIn::MakeMemberReference(L"Health", DoorClass.Record()));
    GetFront.Pin(L"Front").LinkTo(GetHealth.Pin(L"self"));
    GetHealth.Pin(L"Health").LinkTo(Events.Node(L"Print").In(L"Value", PinTypes::Of(L"real")));
    // A local variable read inside a collapsed graph of its function.
    StandIn::FunctionRef Open = Gate.GeneratedClass().Function(L"Open");
    StandIn::GraphRef OpenGraph = Gate.FunctionGraph(Open);
    // The local variable is declared on the function's entry node, which is where its Guid is
    // kept.
    OpenGraph.Entry().Local(L"Steps", L"3", PinTypes::Of(L"int"));
    StandIn::NodeRef GetSteps = OpenGraph.SubGraph(L"Collapsed").VariableNode(
        L"GetSteps", false, StandIn::MakeMemberReference(L"Steps", nullptr, true), PinTypes::Of(L"int"));

    UpdateAndFinishRun(DoorClass, NativeDoor);
    // Health exists natively under the same name, so only the owning class changes.
    EXPECT_EQ(ReferenceOf(GetHealth), L"Health@Door");
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: GetFront.Front -> GetHealth.self",
                                    L"EventGraph: GetHealth.Health -> Print.Value"}));
    EXPECT_EQ(CarriedBy(PinOf(GetHealth, L"self")), L"Door");
    EXPECT_EQ(ReferenceOf(GetSteps), L"Steps@Open (local)");
    // The local reference is tied to its variable by Guid, so it keeps pointing at that variable
    // even if the name were shared.
    EXPECT_TRUE(GetSteps.Record()->Reference->Guid == OpenGraph.Entry().Record()->LocalVariables[0]->Guid);
}

TEST_F(BlueprintNodeUpdateTest, AMacroOfTheStructIsRebuiltAtOnceAndAgainAtTheEndOfTheRun)
{
    Gate.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    StandIn::NodeRef GetHinge = Events.VariableGet(L"Hinge");
    StandIn::NodeRef Swing = Events.Node(L"SwingHinge", ENodeKind::MacroInstance);
    // The macro's pin is a user-defined pin typed by the user struct, with index 0; the exec
    // output below has index 1.
    GetHinge.Pin(L"Hinge").LinkTo(Swing.UserPin(L"Hinge", 0, PinTypes::Of(L"struct", Hinge)));
    Swing.UserPin(L"Done", 1, PinTypes::Exec()).LinkTo(Exec(L"After"));

    Update(Hinge, DoorHinge);
    // During the update the macro node is rebuilt once and not given a second rebuild on top.
    EXPECT_EQ(Edits(L"ReconstructNode:SwingHinge"), Texts{L"ReconstructNode:SwingHinge"})
        << "rebuilt once, not refreshed as well";
    // Cleared so the next check counts the end-of-run rebuild on its own.
    Scene.Editing.Log.clear();
    RunDeferredActions();
    // The end of the run rebuilds the macro one more time, after which its Hinge pin carries the
    // native struct and both links still hold.
    EXPECT_EQ(Edits(L"ReconstructNode:SwingHinge"), Texts{L"ReconstructNode:SwingHinge"});
    EXPECT_EQ(CarriedBy(PinOf(Swing, L"Hinge")), L"DoorHinge");
    EXPECT_EQ(LinksOf(Gate), (Texts{L"EventGraph: GetHinge.Hinge -> SwingHinge.Hinge",
                                    L"EventGraph: SwingHinge.Done -> After.execute"}));
}

TEST_F(BlueprintNodeUpdateTest, ANodeThatHandsOutANullPinIsReportedByName)
{
    StandIn::NodeRef Broken = Events.Node(L"Broken");
    Broken.Out(L"Value", PinTypes::Of(L"real"));
    // A null entry in the pin list is what makes the update throw.
    Broken.Record()->Pins.push_back(nullptr);
    // The exception's message names the node, so the node can be found in the graph.
    EXPECT_EQ(ErrorMessageOf<ReferenceUpdaterException>([&] { Update(State, DoorState); }),
              L"Node, Broken returned null pin");
}
} // namespace
