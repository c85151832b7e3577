// The stand-in editor's node kinds that refer to a function, an enum, a class or a struct: their pins come from what
// they refer to now, their pin types are live, and what a rebuild keeps of them.

#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Objects/GraphWrappers.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::ENodeKind;
using StandIn::EPropertyKind;
using StandIn::PinTypes;

namespace
{
using Texts = std::vector<std::wstring>;

// Fixture that builds one Blueprint, BP_Door, with its event graph and a two-entry user enum.
// Members initialise in declaration order, so Scenario must stay before Build, and Build before
// Door, Events and State, which are made through it.
class StandInNodeKinds : public testing::Test
{
protected:
    // "Name direction category[:object][ (Friendly)]" of every pin, in pin order.
    static Texts PinsOf(const StandIn::NodeRef& Node)
    {
        Texts Lines;
        for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node.Record()->Pins)
        {
            const std::shared_ptr<StandIn::EngineObject> Object = Pin->Type->SubCategoryObject.lock();
            // Direction 1 reads as out and every other value as in. The sub-category object, when
            // still alive, follows a colon and a friendly name follows in brackets, e.g.
            // NewEnumerator0 out exec (Closed).
            Lines.push_back(Pin->Name + (Pin->Direction == 1 ? L" out " : L" in ") + Pin->Type->Category +
                            (Object ? L":" + Object->Name : L"") +
                            (Pin->FriendlyName.empty() ? L"" : L" (" + Pin->FriendlyName + L")"));
        }
        return Lines;
    }

    StandIn::Scenario Scenario;
    StandIn::Builder Build{Scenario};
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::GraphRef Events = Door.EventGraph();
    // Each entry pairs an internal name with a display name; the switch pins below are named by
    // the first and show the second as friendly name.
    StandIn::EnumRef State =
        Build.UserEnum(L"E_State").Entry(L"NewEnumerator0", L"Closed").Entry(L"NewEnumerator1", L"Open");
};

TEST_F(StandInNodeKinds, EachKindMakesItsPinsFromWhatItRefersTo)
{
    // Open is a member function of BP_Door's class with an out parameter and an enum return.
    // CountDoors is static and pure on a native library, so its call node has no exec or self
    // pins.
    StandIn::ClassRef Doors = Build.NativeClass(L"DoorLibrary", Build.Object());
    StandIn::FunctionRef Open = Door.GeneratedClass().Function(L"Open");
    Open.Param(EPropertyKind::Float, L"Speed");
    Open.Param(EPropertyKind::Bool, L"Opened").Flags(PropertyFlags::OutParm);
    Open.Return(EPropertyKind::Byte).Of(State);
    StandIn::FunctionRef Count =
        Doors.Function(L"CountDoors").Flags(FunctionFlags::BlueprintPure | FunctionFlags::Static);
    Count.Return(EPropertyKind::Int);
    StandIn::StructRef Hinge = Build.UserStruct(L"S_Hinge");
    Hinge.Property(EPropertyKind::Float, L"Angle");
    Hinge.Property(EPropertyKind::Bool, L"Locked");
    // A spawn node shows the variables of the spawned class and of its parents that are exposed on spawn.
    Door.Variable(EPropertyKind::Float, L"Door State").Meta(L"ExposeOnSpawn", L"true");
    Door.Variable(EPropertyKind::Float, L"Secret");
    // BP_FrontDoor derives from BP_Door's class, so its spawn node lists its own exposed Bell and
    // then the inherited Door State, while the unexposed Secret stays out.
    StandIn::BlueprintRef FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
    FrontDoor.Variable(EPropertyKind::Bool, L"Bell").Meta(L"ExposeOnSpawn", L"true");
    const StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened");
    // Each case builds one node and lists the pins it must have. A result node takes out
    // parameters and the return as inputs. An enum select names its options after the entries and
    // types them by the wildcard type given, while a plain select has an int index and two
    // wildcard options. A make node omits a member hidden with ShowPin.
    const struct
    {
        StandIn::NodeRef Node;
        Texts Expected;
    } Cases[] = {
        {Events.Call(L"OpenIt", Open),
         {L"execute in exec", L"then out exec", L"self in object:BP_Door_C (Target)", L"Speed in real",
          L"Opened out bool", L"ReturnValue out byte:E_State"}},
        {Events.Call(L"CountIt", Count), {L"ReturnValue out int"}},
        {Door.FunctionGraph(Open).FunctionResult(Open),
         {L"execute in exec", L"Opened in bool", L"ReturnValue in byte:E_State"}},
        {Events.EnumNode(L"Switch", ENodeKind::SwitchEnum, State),
         {L"execute in exec", L"Selection in byte:E_State", L"NewEnumerator0 out exec (Closed)",
          L"NewEnumerator1 out exec (Open)"}},
        {Events.EnumNode(L"Pick", ENodeKind::Select, State).WildcardType(PinTypes::Of(L"real")),
         {L"Index in byte:E_State", L"NewEnumerator0 in real", L"NewEnumerator1 in real", L"ReturnValue out real"}},
        {Events.Node(L"PickByIndex", ENodeKind::Select),
         {L"Index in int", L"Option 0 in wildcard", L"Option 1 in wildcard", L"ReturnValue out wildcard"}},
        {Events.EnumNode(L"ToState", ENodeKind::CastByteToEnum, State),
         {L"Byte in byte", L"ReturnValue out byte:E_State"}},
        {Events.EnumNode(L"Same", ENodeKind::EnumEquality, State),
         {L"A in byte:E_State", L"B in byte:E_State", L"ReturnValue out bool"}},
        {Events.Cast(L"AsDoor", Door.GeneratedClass()),
         {L"execute in exec", L"then out exec", L"CastFailed out exec", L"Object in object",
          L"AsBP_Door out object:BP_Door_C"}},
        {Events.StructNode(L"BreakHinge", ENodeKind::BreakStruct, Hinge),
         {L"S_Hinge in struct:S_Hinge", L"Angle_0 out real (Angle)", L"Locked_1 out bool (Locked)"}},
        {Events.StructNode(L"MakeHinge", ENodeKind::MakeStruct, Hinge).ShowPin(L"Angle", false),
         {L"Locked_1 in bool (Locked)", L"S_Hinge out struct:S_Hinge"}},
        {Events.SpawnActor(L"SpawnFront", FrontDoor.GeneratedClass()),
         {L"execute in exec", L"then out exec", L"Class in class", L"Bell in bool", L"Door State in real",
          L"ReturnValue out object:BP_FrontDoor_C"}},
        {Events.ClearDelegate(OnOpened), {L"execute in exec", L"then out exec", L"self in object:BP_Door_C"}},
    };
    for (const auto& Case : Cases)
    {
        Texts Pins = PinsOf(Case.Node);
        // Member names carry the editor's GUID: compare without it.
        for (std::wstring& Pin : Pins)
        {
            // Member pins look like Angle_0 followed by an underscore and a suffix. The erase
            // takes 33 characters from the second underscore on, so the pin compares as Angle_0
            // out real (Angle).
            if (const std::size_t Guid = Pin.find(L"_", Pin.find(L"_") + 1); Pin.starts_with(L"Angle_") ||
                                                                            Pin.starts_with(L"Locked_"))
            {
                Pin.erase(Guid, 33);
            }
        }
        EXPECT_EQ(Pins, Case.Expected) << Case.Node.Record()->Name;
    }

    // A node rebuilds from what it refers to now.
    StandIn::EnumRef Native = Build.NativeEnum(L"EDoorState").Entry(L"Shut", 0);
    // Cases[3] is the switch on E_State. After SetEnum and a rebuild, its selection pin takes the
    // native enum and its outputs come from that enum's entries, with the old unlinked outputs
    // gone.
    const auto Switch = std::dynamic_pointer_cast<IQCW_UK2Node_SwitchEnum>(Cases[3].Node.Get());
    Switch->SetEnum(Native.Get());
    Switch->ReconstructNode();
    EXPECT_EQ(PinsOf(Cases[3].Node), (Texts{L"execute in exec", L"Selection in byte:EDoorState",
                                            L"Shut out exec (Shut)"}));
    EXPECT_FALSE(Switch->FindPinChecked(L"NewEnumerator0", 2)) << "a checked lookup can answer empty";

    // A spawn node spawns the class linked to its class pin, and is rebuilt for it.
    const auto Spawn = std::dynamic_pointer_cast<IQCW_UK2Node_SpawnActorFromClass>(Cases[11].Node.Get());
    // An out pin typed as BP_Door_C's class, linked to the spawn node's Class pin, decides
    // GetClassToSpawn. The rebuild then lists only Door State, the exposed variable of that class,
    // and drops Bell.
    Events.Node(L"PickClass")
        .Out(L"Class", PinTypes::Of(L"class", Door.GeneratedClass()))
        .LinkTo(Cases[11].Node.Pin(L"Class"));
    EXPECT_EQ(Spawn->GetClassToSpawn()->GetName(), L"BP_Door_C");
    Spawn->ReconstructNode();
    EXPECT_EQ(PinsOf(Cases[11].Node), (Texts{L"execute in exec", L"then out exec", L"Class in class",
                                             L"Door State in real", L"ReturnValue out object:BP_Door_C"}));

    // A broadcast takes the parameters of the delegate it resolves to, and a rebuilt event bound through an
    // add-delegate node gives them out (its user pins made anew from them): those of the native delegate of the name
    // once the references name the native class.
    StandIn::FunctionRef Signature = Door.GeneratedClass().Function(L"OnRung__DelegateSignature");
    // OnRung gets this signature through Of below, with one float parameter named Ring Speed.
    Signature.Param(EPropertyKind::Float, L"Ring Speed");
    const StandIn::PropertyRef OnRung = Door.Variable(EPropertyKind::MulticastDelegate, L"OnRung").Of(Signature);
    StandIn::NodeRef Ring = Events.CallDelegate(OnRung);
    StandIn::NodeRef BindRung = Events.AddDelegate(OnRung);
    StandIn::NodeRef Rung = Events.CustomEvent(L"HandleRung");
    // The custom event gets a user pin the signature lacks. The rebuild after Bind remakes its
    // user pins from the signature, so Stale is absent from the expected list.
    Rung.UserPin(L"Stale", 1, PinTypes::Of(L"int"));
    BindRung.Bind(Rung);
    Rung.Get()->ReconstructNode();
    EXPECT_EQ(PinsOf(Ring).back(), L"Ring Speed in real");
    EXPECT_EQ(PinsOf(Rung), (Texts{L"OutputDelegate out delegate", L"then out exec", L"Ring Speed out real"}));
    StandIn::ClassRef Bell = Build.NativeClass(L"Bell", Build.Actor());
    StandIn::FunctionRef NativeSignature = Bell.Function(L"OnRung__DelegateSignature");
    NativeSignature.Param(EPropertyKind::Float, L"RingSpeed");
    Bell.Property(EPropertyKind::MulticastDelegate, L"OnRung").Of(NativeSignature);
    // Pointing the parent class of both references at Bell makes the next rebuilds resolve OnRung
    // there. The broadcast and the bound event then take RingSpeed from Bell's signature in place
    // of Ring Speed.
    for (const StandIn::NodeRef& Node : {Ring, BindRung})
    {
        Node.Record()->Reference->ParentClass = Bell.Record();
    }
    Ring.Get()->ReconstructNode();
    Rung.Get()->ReconstructNode();
    EXPECT_EQ(PinsOf(Ring).back(), L"RingSpeed in real");
    EXPECT_EQ(PinsOf(Rung), (Texts{L"OutputDelegate out delegate", L"then out exec", L"RingSpeed out real"}));
}

TEST_F(StandInNodeKinds, PinTypesAreLiveAndEditsReachTheVariablesAndParametersTheyStandFor)
{
    StandIn::EnumRef Native = Build.NativeEnum(L"EDoorState");
    StandIn::PropertyRef Variable = Door.Variable(EPropertyKind::Byte, L"State").Of(State);
    StandIn::NodeRef Get = Events.VariableGet(L"State");
    // GetPinType returns a handle on the pin's type, not a copy: setting the sub-category object
    // through it changes the pin record at once.
    const std::shared_ptr<IQCW_FEdGraphPinType> Type = Get.Get()->FindPin(L"State", 1)->GetPinType();
    Type->SetPinSubCategoryObject(Native.Get());
    EXPECT_EQ(Get.Record()->FindPin(L"State")->Type->SubCategoryObject.lock(), Native.Record())
        << "the edit shows on the pin";
    EXPECT_EQ(Variable.Record()->TypeObject.lock(), State.Record()) << "a node's pin is no variable";
    // The rebuild makes a fresh pin typed from the variable, which still refers to E_State, while
    // the old handle keeps the native enum.
    Get.Get()->ReconstructNode();
    EXPECT_EQ(Type->GetPinSubCategoryObject()->GetName(), L"EDoorState") << "the type outlives its pin";
    EXPECT_EQ(Get.Record()->FindPin(L"State")->Type->SubCategoryObject.lock(), State.Record())
        << "the rebuilt pin has the member's type";

    // A variable's type and a function parameter's user pin retype what they stand for.
    Door.Get()->GetNewVariables()[0]->GetVarType()->SetPinSubCategoryObject(Native.Get());
    EXPECT_EQ(Variable.Record()->TypeObject.lock(), Native.Record());
    StandIn::FunctionRef Open = Door.GeneratedClass().Function(L"Open");
    StandIn::PropertyRef Mode = Open.Param(EPropertyKind::Byte, L"Mode").Of(State);
    // The entry of Open's graph shows Mode as its one user-defined pin. Editing that pin's type
    // and default writes through to the parameter record.
    const auto Entry = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionEntry>(Door.FunctionGraph(Open).Entry().Get());
    QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>> UserPins;
    Entry->GetUserDefinedPins(UserPins);
    ASSERT_EQ(UserPins.Num(), 1);
    UserPins[0]->GetPinType()->SetPinSubCategoryObject(Native.Get());
    UserPins[0]->SetPinDefaultValue(L"Shut");
    EXPECT_EQ(Mode.Record()->TypeObject.lock(), Native.Record());
    EXPECT_EQ(Mode.Record()->DefaultText, L"Shut");
}

TEST_F(StandInNodeKinds, StructNodesShowTheSameMembersUntilRebuiltForAnotherStruct)
{
    StandIn::StructRef Hinge = Build.UserStruct(L"S_Hinge");
    Hinge.Property(EPropertyKind::Float, L"Open Angle");
    Hinge.Property(EPropertyKind::Float, L"Speed");
    StandIn::StructRef Native = Build.NativeStruct(L"DoorHinge");
    Native.Property(EPropertyKind::Float, L"OpenAngle");
    Native.Property(EPropertyKind::Float, L"Speed");
    // With Speed hidden, the rebuild leaves the struct pin and Open Angle only.
    StandIn::NodeRef Break = Events.StructNode(L"BreakHinge", ENodeKind::BreakStruct, Hinge).ShowPin(L"Speed", false);
    const auto Node = std::dynamic_pointer_cast<IQCW_UK2Node_BreakStruct>(Break.Get());
    Node->ReconstructNode();
    EXPECT_EQ(Break.Record()->Pins.size(), 2u) << "the struct pin and the shown member";

    // Shown is a snapshot of which members are visible, taken before the struct changes.
    QRFY_TArray<FOptionalPinRecord> Shown;
    Node->GetShowPinForProperties(Shown);
    Node->SetStructType(Native.Get());
    Node->ReconstructNode();
    EXPECT_EQ(PinsOf(Break), (Texts{L"DoorHinge in struct:DoorHinge", L"OpenAngle out real", L"Speed out real"}))
        << "a rebuild for another struct shows every member";
    // Handing back the snapshot hides Speed again because the native struct has a member of that
    // name. OpenAngle does not match Open Angle, so it stays shown.
    Node->SetShowPinForProperties(Shown);
    Node->ReconstructNode();
    EXPECT_EQ(PinsOf(Break), (Texts{L"DoorHinge in struct:DoorHinge", L"OpenAngle out real"}))
        << "the list given back applies to the members of the same authored names";
}

TEST_F(StandInNodeKinds, ALinkedPinWithoutSuccessorStaysAsAnOrphanUnlessSavingIsOff)
{
    StandIn::NodeRef Switch = Events.EnumNode(L"Switch", ENodeKind::SwitchEnum, State);
    // Both outputs get a link so that neither is simply dropped when the enum changes.
    Switch.Pin(L"NewEnumerator0").LinkTo(Events.Node(L"Shut").In(L"execute", PinTypes::Exec()));
    Switch.Pin(L"NewEnumerator1").LinkTo(Events.Node(L"Swing").In(L"execute", PinTypes::Exec()));
    const auto Node = std::dynamic_pointer_cast<IQCW_UK2Node_SwitchEnum>(Switch.Get());
    // The new enum has only Open, so neither NewEnumerator output has a successor after the
    // rebuild.
    Node->SetEnum(Build.NativeEnum(L"EDoorState").Entry(L"Open", 1).Get());
    // Only this pin opts out of saving, so it vanishes although it is linked.
    Node->FindPin(L"NewEnumerator1", 1)->SetSavePinIfOrphaned(false);
    Node->ReconstructNode();
    // The orphan comes after the new pins and keeps its old friendly name.
    EXPECT_EQ(PinsOf(Switch), (Texts{L"execute in exec", L"Selection in byte:EDoorState", L"Open out exec (Open)",
                                     L"NewEnumerator0 out exec (Closed)"}));
    EXPECT_TRUE(Switch.Record()->FindPin(L"NewEnumerator0")->bOrphaned);

    // With saving turned off for the whole node, the linked NewEnumerator0 goes as well.
    Node->SetDisableOrphanPinSaving(true);
    Node->ReconstructNode();
    EXPECT_EQ(PinsOf(Switch), (Texts{L"execute in exec", L"Selection in byte:EDoorState", L"Open out exec (Open)"}));
}

TEST_F(StandInNodeKinds, RebuiltNodesKeepTheTypesTheirLinksGaveThem)
{
    StandIn::StructRef Hinge = Build.NativeStruct(L"DoorHinge");
    StandIn::ClassRef Library = Build.NativeClass(L"ArrayLibrary", Build.Object());
    // ArrayParm names the array parameter whose type the node follows, and
    // ArrayTypeDependentParams the parameters typed along with it. Until something is linked, both
    // show as wildcard.
    StandIn::FunctionRef Add = Library.Function(L"Array_Add")
                                   .Flags(FunctionFlags::BlueprintPure | FunctionFlags::Static)
                                   .Meta(L"ArrayParm", L"TargetArray")
                                   .Meta(L"ArrayTypeDependentParams", L"NewItem");
    Add.Param(EPropertyKind::Array, L"TargetArray").Element(EPropertyKind::Int);
    Add.Param(EPropertyKind::Int, L"NewItem");
    StandIn::NodeRef AddIt = Events.Call(L"AddIt", Add, ENodeKind::CallArrayFunction);
    EXPECT_EQ(PinsOf(AddIt), (Texts{L"TargetArray in wildcard", L"NewItem in wildcard"}));
    // Linking a DoorHinge struct pin to TargetArray and running PostReconstructNode types both
    // pins from the link; a full rebuild then keeps that type.
    Events.Node(L"Hinges").Out(L"Value", PinTypes::Of(L"struct", Hinge)).LinkTo(AddIt.Pin(L"TargetArray"));
    AddIt.Get()->PostReconstructNode();
    EXPECT_EQ(PinsOf(AddIt), (Texts{L"TargetArray in struct:DoorHinge", L"NewItem in struct:DoorHinge"}));
    AddIt.Get()->ReconstructNode();
    EXPECT_EQ(PinsOf(AddIt), (Texts{L"TargetArray in struct:DoorHinge", L"NewItem in struct:DoorHinge"}));

    // A select keeps the option type its result had; an equality the enum its first pin had.
    StandIn::NodeRef Pick = Events.Node(L"Pick", ENodeKind::Select);
    // The result is retyped straight on its record with no link, and the rebuild spreads real to
    // both options.
    Pick.Record()->FindPin(L"ReturnValue")->Type = PinTypes::Of(L"real");
    StandIn::NodeRef Same = Events.EnumNode(L"Same", ENodeKind::EnumEquality, State);
    StandIn::EnumRef Native = Build.NativeEnum(L"EDoorState");
    // A's enum is set through its live pin type, and the rebuild gives B the same enum.
    Same.Get()->FindPin(L"A", 0)->GetPinType()->SetPinSubCategoryObject(Native.Get());
    Pick.Get()->ReconstructNode();
    Same.Get()->ReconstructNode();
    EXPECT_EQ(PinsOf(Pick), (Texts{L"Index in int", L"Option 0 in real", L"Option 1 in real", L"ReturnValue out real"}));
    EXPECT_EQ(PinsOf(Same), (Texts{L"A in byte:EDoorState", L"B in byte:EDoorState", L"ReturnValue out bool"}));
}
} // namespace

namespace
{
// Function entries and results, node creators and compiles as the graph passes of post-processing meet them.
class StandInGraphEditing : public StandInNodeKinds
{
protected:
    // Writes each pin as its name, plus (linked) when it has any link and =value when its default
    // is not empty.
    static Texts Names(const StandIn::NodeRef& Node)
    {
        Texts Lines;
        for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node.Record()->Pins)
        {
            Lines.push_back(Pin->Name + (Pin->LinkedTo.empty() ? L"" : L" (linked)") +
                            (Pin->DefaultValue.empty() ? L"" : L"=" + Pin->DefaultValue));
        }
        return Lines;
    }

    // A native actor class Door with prefix A; entries and events below are pointed at its
    // functions.
    StandIn::ClassRef Native = Build.NativeClass(L"Door", Build.Actor()).Prefix(L"A");
};

TEST_F(StandInGraphEditing, TerminatorsKeepTheirUserDefinedPinsBesideTheirFunctionsAndTakeANewFunctionsDefaults)
{
    StandIn::FunctionRef Open = Door.GeneratedClass().Function(L"Open");
    Open.Param(EPropertyKind::Float, L"Speed");
    Open.Param(EPropertyKind::Bool, L"Done").Flags(PropertyFlags::OutParm);
    StandIn::FunctionRef Deprecated = Native.Function(L"Open_Deprecated");
    Deprecated.Param(EPropertyKind::Float, L"InSpeed");
    Deprecated.Param(EPropertyKind::Bool, L"Done").Flags(PropertyFlags::OutParm);
    StandIn::GraphRef Graph = Door.FunctionGraph(Open);
    StandIn::NodeRef Entry = Graph.Entry();
    StandIn::NodeRef Result = Graph.FunctionResult(Open);
    // The entry's Speed gets a link and the result's Done a default, to see which of them survives
    // the switch to another function.
    Entry.Pin(L"Speed").LinkTo(Graph.Node(L"Print").In(L"Value", PinTypes::Of(L"real")));
    Result.Pin(L"Done").Default(L"true");

    for (const StandIn::NodeRef& Node : {Entry, Result})
    {
        // Both terminators go through the same steps in this order: retarget to Native's
        // Open_Deprecated, rebuild user-defined pins, call RemoveUserDefinedPin, then rebuild the
        // node.
        const auto Terminator = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionTerminator>(Node.Get());
        Terminator->GetFunctionReference()->SetExternalMemberFromClass(L"Open_Deprecated", Native.Get());
        Terminator->ReconstructUserDefinedPins(false);
        Terminator->RemoveUserDefinedPin();
        Terminator->ReconstructNode();
    }

    // The entry shows the new signature and keeps the old parameter's pin with its link; the result's pin is the new
    // function's, without the old default.
    EXPECT_EQ(Names(Entry), (Texts{L"then", L"InSpeed", L"Speed (linked)"}));
    EXPECT_EQ(Names(Result), (Texts{L"execute", L"Done"}));
    // A removed pin does not come back, and a default set now survives the next rebuild.
    Entry.Get()->RemovePin(Entry.Pin(L"Speed").Get());
    Result.Pin(L"Done").Default(L"false");
    Entry.Get()->ReconstructNode();
    Result.Get()->ReconstructNode();
    EXPECT_EQ(Names(Entry), (Texts{L"then", L"InSpeed"}));
    EXPECT_EQ(Names(Result), (Texts{L"execute", L"Done=false"}));
}

TEST_F(StandInGraphEditing, NodeCreatorsMakeOneNodeInTheGraphWhosePinsComeOnFinalize)
{
    Native.Function(L"Ring").Param(EPropertyKind::Object, L"Who").Of(Build.Actor());
    // Another graph of the Blueprint already holds K2Node_Event_0, so the new event in Events is
    // numbered 1.
    Door.EventGraph(L"Other").Node(L"K2Node_Event_0");
    StandIn::Engine& Editor = StandIn::Engine::Get();

    const std::shared_ptr<IQCW_GraphNodeCreator> Creator = Editor.CreateReplacementNode(Events.Get());
    // CreateNode adds the node to the graph at once but gives it no pins until Finalize.
    const auto Event = std::dynamic_pointer_cast<IQCW_UK2Node_Event>(Creator->CreateNode(false));
    ASSERT_TRUE(Event);
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
    Events.Get()->GetNodes(Nodes);
    ASSERT_EQ(Nodes.Num(), 1);
    EXPECT_EQ(Nodes[0]->GetName(), L"K2Node_Event_1");
    Event->GetEventReference()->SetExternalMemberFromClass(L"Ring", Native.Get());
    Event->SetNodePosY(40);
    Event->SetPresentationValue(3);
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Event->GetAllPins(Pins);
    EXPECT_TRUE(Pins.IsEmpty());
    // Finalize builds the pins from the event reference set above and keeps the position and
    // presentation value set before it.
    Creator->Finalize();
    EXPECT_EQ(PinsOf(StandIn::NodeRef(StandIn::NodeRecordOf(Event))),
              (Texts{L"OutputDelegate out delegate", L"then out exec", L"Who out object:Actor"}));
    EXPECT_EQ(Event->GetNodePosY(), 40);
    EXPECT_EQ(Event->GetPresentationValue(), 3);
    // A creator makes one node only; a second CreateNode throws std::logic_error.
    EXPECT_THROW(Creator->CreateNode(false), std::logic_error);

    const std::shared_ptr<IQCW_GraphNodeCreator> DelegateCreator = Editor.CreateAddDelegateNode(Events.Get());
    const auto Binding = std::dynamic_pointer_cast<IQCW_UK2Node_CreateDelegate>(DelegateCreator->CreateNode(false));
    ASSERT_TRUE(Binding);
    DelegateCreator->Finalize();
    // The first create-delegate node is numbered 0 although an event node already exists in the
    // graph.
    EXPECT_EQ(Binding->GetName(), L"K2Node_CreateDelegate_0");
    EXPECT_EQ(Binding->GetDelegateOutPin()->GetPinName(), L"OutputDelegate");
    EXPECT_FALSE(Binding->GetExecPin());

    // In a graph the test lists, a creator makes no node.
    Scenario.Editing.GraphsRefusingNewNodes.insert(Events.Record()->Id);
    EXPECT_FALSE(Editor.CreateReplacementNode(Events.Get())->CreateNode(false));
    EXPECT_EQ(Events.Record()->LiveNodes().size(), 2u);
}

TEST_F(StandInGraphEditing, TheSchemaReplacesTheLinkOfAPinThatHoldsOneAndAddsToAnyOtherPin)
{
    struct FCase
    {
        const wchar_t* Kind;
        int32_t Direction;
        std::wstring Category;
        bool bHoldsOneLink;
    };
    // Input data pins of every category here, and the output exec pin, hold one link. The input
    // exec pin and output data pins take many.
    const std::vector<FCase> Cases{{L"Value", 0, L"real", true},       {L"Target", 0, L"object", true},
                                   {L"Delegate", 0, L"delegate", true}, {L"Any", 0, L"wildcard", true},
                                   {L"execute", 0, L"exec", false},     {L"then", 1, L"exec", true},
                                   {L"Result", 1, L"real", false},      {L"OutputDelegate", 1, L"delegate", false}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(WideToUtf8(Case.Kind));
        // Only the object category gets a sub-category object, the Actor class; the other types
        // have none.
        const std::shared_ptr<StandIn::EngineObject> Object =
            Case.Category == L"object" ? std::static_pointer_cast<StandIn::EngineObject>(Build.Actor().Record())
                                       : nullptr;
        const auto Type = [&] { return PinTypes::Of(Case.Category, Object); };
        const auto Make = [&](const std::wstring& NodeName, int32_t Direction) {
            StandIn::NodeRef Node = Events.Node(NodeName + L"_" + Case.Kind);
            return Direction == 0 ? Node.In(Case.Kind, Type()) : Node.Out(Case.Kind, Type());
        };
        // Pin has the case's direction, and First and Second face it from the other side. First is
        // linked before the schema connects Second.
        StandIn::PinRef Pin = Make(L"Pin", Case.Direction);
        StandIn::PinRef First = Make(L"First", 1 - Case.Direction);
        StandIn::PinRef Second = Make(L"Second", 1 - Case.Direction);
        First.LinkTo(Pin);

        ASSERT_TRUE(Pin.Get()->GetSchema()->TryCreateConnection(Pin.Get(), Second.Get()));

        Texts Linked;
        for (const std::weak_ptr<StandIn::PinRecord>& Other : Pin.Record()->LinkedTo)
        {
            Linked.push_back(Other.lock()->Label());
        }
        const std::wstring FirstLabel = First.Record()->Label();
        const std::wstring SecondLabel = Second.Record()->Label();
        // A one-link pin ends linked to Second alone and First loses its link; otherwise both
        // stay, First first.
        EXPECT_EQ(Linked, Case.bHoldsOneLink ? Texts{SecondLabel} : (Texts{FirstLabel, SecondLabel}));
        EXPECT_EQ(First.Record()->LinkedTo.empty(), Case.bHoldsOneLink);
    }
}

// As the editor's compile gives a Blueprint's class a function for each of its custom and component-bound events, the
// builder's events declare theirs; an event that implements an interface's function or overrides one declares none.
TEST_F(StandInGraphEditing, EachCustomAndComponentBoundEventDeclaresAFunctionOfItsClassThatACompileKeeps)
{
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    StandIn::ClassRef Openable = Build.NativeInterface(L"Openable");
    Openable.Function(L"Poke").Flags(FunctionFlags::BlueprintEventFlags);
    Build.Actor().Function(L"ReceiveTick").Flags(FunctionFlags::BlueprintEventFlags);
    Door.Implements(Openable);
    Events.CustomEvent(L"Ping");
    // An event inside a collapsed sub graph still declares a function of the Blueprint's class.
    Events.SubGraph(L"Collapsed").CustomEvent(L"Nested");
    Events.ComponentBoundEvent(L"Button", L"OnClicked", L"BndEvt__Button_OnClicked");
    Events.InterfaceEvent(L"Poke", Openable);
    Events.Event(L"ReceiveTick");
    // Lists each function of the class in order, with the name of the node that declares it or the
    // word nothing.
    const auto Declarations = [&] {
        Texts Lines;
        for (const std::weak_ptr<StandIn::FunctionRecord>& Each : DoorClass.Record()->Functions)
        {
            const std::shared_ptr<StandIn::FunctionRecord> Function = Each.lock();
            Lines.push_back(Function->Name + L" by " +
                            (Function->DeclaringNode ? Function->DeclaringNode->Name : std::wstring(L"nothing")));
        }
        return Lines;
    };
    const Texts Made{L"Ping by K2Node_CustomEvent_Ping", L"Nested by K2Node_CustomEvent_Nested",
                     L"BndEvt__Button_OnClicked by K2Node_ComponentBoundEvent_BndEvt__Button_OnClicked"};
    EXPECT_EQ(Declarations(), Made);
    // A test that gives the event's function a signature gives it to that one function.
    EXPECT_EQ(DoorClass.Function(L"Ping").Record().get(), DoorClass.Record()->FindFunction(L"Ping", false).get());
    const std::shared_ptr<StandIn::FunctionRecord> Handler = DoorClass.Record()->FindFunction(L"Nested", false);

    // The compile keeps the three made functions, Nested as the very same record, and adds
    // ReceiveTick declared by its event node.
    StandIn::Engine::Get().CompileBlueprint(Door.Get(), CompileOptions::SkipGarbageCollection);
    EXPECT_EQ(Declarations(), (Texts{Made[0], Made[1], Made[2], L"ReceiveTick by K2Node_Event_ReceiveTick"}));
    EXPECT_EQ(DoorClass.Record()->FindFunction(L"Nested", false), Handler);

    // The interface taken off, the editor puts a custom event of the class in place of its event: the next compile
    // gives the class its function, declared by the new node.
    StandIn::Engine::Get().RemoveImplementedInterface(Door.Get(), Openable.Record()->PathName(), true);
    EXPECT_FALSE(DoorClass.Record()->FindFunction(L"Poke", false));
    StandIn::Engine::Get().CompileBlueprint(Door.Get(), CompileOptions::SkipGarbageCollection);
    const std::shared_ptr<StandIn::FunctionRecord> Poke = DoorClass.Record()->FindFunction(L"Poke", false);
    ASSERT_TRUE(Poke);
    ASSERT_TRUE(Poke->DeclaringNode);
    EXPECT_EQ(static_cast<StandIn::NodeRecord&>(*Poke->DeclaringNode).Kind, ENodeKind::CustomEvent);
    EXPECT_FALSE(Poke->Super);
}

TEST_F(StandInGraphEditing, ACompileDropsTheFunctionsTheirNodesNoLongerDeclareAndMakesThoseOfOverridingGraphs)
{
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    StandIn::FunctionRef Open = DoorClass.Function(L"Open");
    // Kept has no declaring node, and every compile below keeps it.
    DoorClass.Function(L"Kept");
    StandIn::FunctionRef NativeOpen = Native.Function(L"Open_Deprecated");
    NativeOpen.Param(EPropertyKind::Float, L"Speed");
    StandIn::NodeRef Entry = Door.FunctionGraph(Open).Entry();
    StandIn::NodeRef Ping = Events.CustomEvent(L"Ping");
    const auto Functions = [&] {
        Texts Names;
        for (const std::weak_ptr<StandIn::FunctionRecord>& Function : DoorClass.Record()->Functions)
        {
            Names.push_back(Function.lock()->Name);
        }
        return Names;
    };

    // The first compile keeps Open declared by its graph's entry, Kept, and Ping from the custom
    // event.
    StandIn::Engine::Get().CompileBlueprint(Door.Get(), CompileOptions::SkipGarbageCollection);
    EXPECT_EQ(Functions(), (Texts{L"Open", L"Kept", L"Ping"}));

    // Destroying Ping and retargeting the entry leaves neither Open nor Ping declared, so the
    // compile drops both.
    Ping.Get()->DestroyNode();
    std::dynamic_pointer_cast<IQCW_UK2Node_FunctionEntry>(Entry.Get())
        ->GetFunctionReference()
        ->SetExternalMemberFromClass(L"Open_Deprecated", Native.Get());
    StandIn::Engine::Get().CompileBlueprint(Door.Get(), CompileOptions::SkipGarbageCollection);
    // The native door is no super class yet: the graph overrides nothing.
    EXPECT_EQ(Functions(), Texts{L"Kept"});

    // Re-parented onto the native door, the graph overrides its function: the class gets a function of that name over
    // it, with its parameters, which the entry declares and later compiles keep.
    DoorClass.Super(Native);
    StandIn::Engine::Get().CompileBlueprint(Door.Get(), CompileOptions::SkipGarbageCollection);
    EXPECT_EQ(Functions(), (Texts{L"Kept", L"Open_Deprecated"}));
    const std::shared_ptr<StandIn::FunctionRecord> Made = DoorClass.Record()->FindFunction(L"Open_Deprecated", false);
    ASSERT_TRUE(Made);
    // The made function has the native one as its Super and holds its own copy of Speed, with a
    // new id and owned by the made function.
    EXPECT_EQ(Made->Super.get(), NativeOpen.Record().get());
    ASSERT_EQ(Made->Properties.size(), 1u);
    EXPECT_EQ(Made->Properties[0]->Name, L"Speed");
    EXPECT_NE(Made->Properties[0]->Id, NativeOpen.Record()->Properties[0]->Id);
    EXPECT_EQ(Made->Properties[0]->Owner.lock().get(), Made.get());
    // A further compile keeps the same record instead of making a new one.
    StandIn::Engine::Get().CompileBlueprint(Door.Get(), CompileOptions::SkipGarbageCollection);
    EXPECT_EQ(DoorClass.Record()->FindFunction(L"Open_Deprecated", false).get(), Made.get());

    // An entry naming a function no super class has: the override goes, and nothing comes in its place.
    std::dynamic_pointer_cast<IQCW_UK2Node_FunctionEntry>(Entry.Get())
        ->GetFunctionReference()
        ->SetExternalMemberFromClass(L"Close_Deprecated", Native.Get());
    StandIn::Engine::Get().CompileBlueprint(Door.Get(), CompileOptions::SkipGarbageCollection);
    EXPECT_EQ(Functions(), Texts{L"Kept"});
}
} // namespace
