/*
 * Tests how a filled BlueprintConversionContext gets its functions, parameter names, delegate
 * bindings and renames. The fixture builds a door Blueprint over a native pawn whose header
 * declares Fire and Reload, and maps "ABP_Door" to "ADoor". Each test adds graphs, events,
 * parameters or variables, calls Fill and reads back Functions (as "TypeName:Kind"), parameter
 * names, DelegateBinds and Manager.Renames. A rename lists the previous and new name, the owner,
 * and the native class, header and line it clashed with. The last three are empty and -1 when the
 * clash is not with a native header.
 */
#include "BlueprintFixture.h"

#include <optional>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class BlueprintFunctionTest : public BlueprintFixture
{
protected:
    // Members are initialized before this body runs, so the door already exists when its converted
    // name is registered. BlueprintFixture's constructor cleared the manager before either.
    BlueprintFunctionTest() { Converts(L"ABP_Door", L"ADoor"); }

    // The pawn's header declares "Fire" on line 10 and "Reload" on line 11.
    StandIn::ClassRef Pawn = NativeClassWithHeader(
        L"QuPawn", Build.Actor(), "public:\n\tAQuPawn();\n\tvoid Fire(float Speed);\n\tvoid Reload();\n");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    // Functions declared on the generated class are the ones a graph node can stand for.
    StandIn::ClassRef DoorClass = Door.GeneratedClass();

    // Begin play runs the nodes one after the other, each through its "execute" and "then".
    static void RunAtStart(const StandIn::NodeRef& BeginPlay, const std::vector<StandIn::NodeRef>& Nodes)
    {
        // Each node's "execute" is linked to the previous "then", starting from BeginPlay's, so
        // the execution chain follows the vector's order.
        StandIn::PinRef Then = BeginPlay.Pin(L"then");
        for (const StandIn::NodeRef& Node : Nodes)
        {
            Then.LinkTo(Node.Pin(L"execute"));
            Then = Node.Pin(L"then");
        }
    }
};
} // namespace

TEST_F(BlueprintFunctionTest, FunctionsThatAGraphNodeStandsForBecomeContexts)
{
    StandIn::GraphRef Events = Door.EventGraph();
    // The comment holds a CRLF and a backslash, so the escaping of the Tooltip specifier can be
    // checked.
    Events.CustomEvent(L"OnOpened").Comment(L"Opens the \"door\".\r\nC:\\");
    Events.Event(L"ReceiveTick");
    // A custom event inside a collapsed sub-graph still yields a function.
    Events.SubGraph(L"Collapsed").CustomEvent(L"Knock");
    StandIn::FunctionRef Nested = DoorClass.Function(L"Nested");
    StandIn::GraphRef Open = Door.FunctionGraph(DoorClass.Function(L"Open"));
    // A function entry in a sub-graph of the Open graph makes Nested a function too.
    Open.SubGraph(L"Inner").FunctionEntry(Nested);
    // The class has no function named Missing, so this entry yields no context.
    Open.FunctionEntry(L"Missing", DoorClass);
    // This flag and the next four lines give functions whose flags or metadata keep them out of
    // Functions.
    Door.FunctionGraph(DoorClass.Function(L"NativeOne").Flags(FunctionFlags::Native));
    Door.FunctionGraph(DoorClass.Function(L"NetOne").Flags(FunctionFlags::UbergraphFunction));
    Door.FunctionGraph(DoorClass.Function(L"Editor").Flags(FunctionFlags::Delegate));
    Door.FunctionGraph(DoorClass.Function(L"Tagged").Meta(L"QUORIFIED", L"true"));
    Door.FunctionGraph(DoorClass.Function(L"Internal").Meta(L"BlueprintInternalUseOnly", L"true"));
    // The events declared their functions when they were made, before the graphs' functions.
    DoorClass.Function(L"OnOpened").Flags(FunctionFlags::Event);
    // ReceiveTick has the Blueprint event flags and is left out. Unreferenced, on the next line,
    // has no graph node and is left out too.
    DoorClass.Function(L"ReceiveTick").Flags(FunctionFlags::BlueprintEventFlags);
    DoorClass.Function(L"Unreferenced");

    const BlueprintConversionContext& Context = Fill(Door);

    // Every function here has Kind 0.
    EXPECT_EQ(FunctionsOf(Context), (Texts{L"OnOpened:0", L"Knock:0", L"Nested:0", L"Open:0"}))
        << "in the order of the class's functions; sub-graphs count, left-out flags and metadata do not";
    ASSERT_EQ(Context.Functions.Num(), 4);
    // "\r\n" is dropped without a space ("door\".C:"). The quotes and the backslash are escaped,
    // and the key is spelled "Tooltip".
    EXPECT_EQ(TextsOf(Context.Functions[0].MetaSpecifiers), (Texts{L"Tooltip=\"Opens the \\\"door\\\".C:\\\\\""}))
        << "a comment loses its line breaks and is escaped";
    EXPECT_EQ(TextsOf(Context.Functions[1].MetaSpecifiers), Texts{});
    EXPECT_TRUE(Manager.Renames.empty());
}

TEST_F(BlueprintFunctionTest, ComponentBoundEventsBindTheirComponentsDelegate)
{
    StandIn::ClassRef Box = Build.NativeClass(L"BoxComponent", Build.SceneComponent(), L"Engine");
    Door.Component(L"Box", Box);
    StandIn::GraphRef Events = Door.EventGraph();
    // The Ghost event names no component of the door, so it yields no function.
    Events.ComponentBoundEvent(L"Box", L"OnComponentHit", L"BndEvt__Box_Hit");
    Events.ComponentBoundEvent(L"Ghost", L"OnComponentHit", L"BndEvt__Ghost_Hit");
    // A dispatcher of a Blueprint component: its name is asset text and must not reach the code as it is.
    Events.ComponentBoundEvent(L"Box", L"On Hit.Clear(); Box->On Hit", L"BndEvt__Box_Dispatch");
    StandIn::StructRef HitResult = Build.NativeStruct(L"HitResult", L"Engine");
    // The generated function takes a struct, yet the parameter is checked below to be passed by
    // value.
    DoorClass.Function(L"BndEvt__Box_Hit").Param(EPropertyKind::Struct, L"Hit").Of(HitResult);

    const BlueprintConversionContext& Context = Fill(Door);

    // A component-bound event becomes "<Component>_<Delegate>" with Kind 3.
    EXPECT_EQ(FunctionsOf(Context), (Texts{L"Box_OnComponentHit:3", L"Box_OnHitClearBoxOnHit:3"}));
    ASSERT_EQ(Context.Functions[0].Parameters.Num(), 1);
    EXPECT_FALSE(Context.Functions[0].Parameters[0].IsReference) << "the delegate's signature decides the passing";
    ASSERT_EQ(Context.Components.Num(), 1);
    // The bindings go to the component's DelegateBinds, and the context's own list stays empty.
    EXPECT_EQ(BindsOf(Context.Components[0].DelegateBinds),
              (Texts{L"OnComponentHit->Box_OnComponentHit", L"OnHitClearBoxOnHit->Box_OnHitClearBoxOnHit"}));
    EXPECT_EQ(BindsOf(Context.DelegateBinds), Texts{});
}

TEST_F(BlueprintFunctionTest, InterfaceImplementationsGetImplementationNamesAndBlueprintOnlyEventsStayInTheBlueprint)
{
    // A native interface's native events (with a body C++ overrides) and one it leaves to Blueprints alone.
    StandIn::ClassRef Interactable = Build.NativeInterface(L"Interactable");
    // Interact is Native and gets an implementation function. OnTouched has only Blueprint event
    // flags and yields none.
    StandIn::FunctionRef Interact = Interactable.Function(L"Interact").Flags(FunctionFlags::Native);
    StandIn::FunctionRef Touched = Interactable.Function(L"OnTouched").Flags(FunctionFlags::BlueprintEventFlags);
    // Poke is both Native and a Blueprint event and gets an implementation. Wave, on the next
    // line, has only Blueprint event flags and yields none.
    Interactable.Function(L"Poke").Flags(FunctionFlags::Native | FunctionFlags::BlueprintEventFlags);
    Interactable.Function(L"Wave").Flags(FunctionFlags::BlueprintEventFlags);
    StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C");
    StandIn::FunctionRef Use = Usable.Function(L"Use");
    // The Blueprint interface's functions convert because it has a converted name, so Use and
    // Shout Out get implementations.
    Converts(L"UBPI_Usable", L"UUsable");

    StandIn::InterfaceImplRef Native = Door.Implements(Interactable);
    Native.Graph(L"Interact").FunctionEntry(Interact);
    Native.Graph(L"OnTouched").FunctionEntry(Touched);
    StandIn::InterfaceImplRef Converted = Door.Implements(Usable);
    Converted.Graph(L"Use").FunctionEntry(Use);
    StandIn::GraphRef Events = Door.EventGraph();
    Events.InterfaceEvent(L"Poke", Interactable);
    Events.InterfaceEvent(L"Wave", Interactable);
    Events.InterfaceEvent(L"Shout Out", Usable);
    // The door's generated class declares each of these functions as well.
    for (const wchar_t* Name : {L"Interact", L"OnTouched", L"Use", L"Poke", L"Wave", L"Shout Out"})
    {
        DoorClass.Function(Name);
    }

    const BlueprintConversionContext& Context = Fill(Door);

    // Every implementation has Kind 2 and the "_Implementation" suffix, with spaces stripped from
    // the name ("ShoutOut"). The interface graphs come first, in implementation order, then the
    // event graph's events.
    EXPECT_EQ(FunctionsOf(Context), (Texts{L"Interact_Implementation:2", L"Use_Implementation:2",
                                           L"Poke_Implementation:2", L"ShoutOut_Implementation:2"}));
}

TEST_F(BlueprintFunctionTest, ParametersNamedLikeAVariableGetAnInPrefix)
{
    Door.Variable(EPropertyKind::Float, L"Speed");
    StandIn::FunctionRef Move = DoorClass.Function(L"Move");
    // Only the parameter that matches the variable's C++ name gets the "In" prefix. Time keeps its
    // name.
    Move.Param(EPropertyKind::Float, L"Speed");
    Move.Param(EPropertyKind::Float, L"Time");
    Door.FunctionGraph(Move);

    const BlueprintConversionContext& Context = Fill(Door);

    ASSERT_EQ(Context.Functions.Num(), 1);
    const FunctionConversionContext& Function = Context.Functions[0];
    ASSERT_EQ(Function.Parameters.Num(), 2);
    EXPECT_EQ(Function.Parameters[0].QuorifiedName.GetData(), L"InSpeed");
    EXPECT_EQ(Function.Parameters[1].QuorifiedName.GetData(), L"Time");
}

TEST_F(BlueprintFunctionTest, ParametersNamedLikeAnInheritedMemberGetAnInPrefixByTheMembersCppName)
{
    // The guard's header declares a member the engine does not reflect, and one through a macro of another header.
    Write("Source/Game/Public/GuardStats.h", "#pragma once\n#define GUARD_STAMINA float Stamina = 1.f;\n");
    // The guard's header gets the macro header as its fourth argument, so the Stamina member from
    // GUARD_STAMINA sits in the guard's header.
    StandIn::ClassRef Guard =
        NativeClassWithHeader(L"QuGuard", Pawn,
                              "public:\n\tfloat Armor = 0.f;\n\tfloat Shield = 0.f;\n\tfloat InShield = 0.f;\n\tfloat "
                              "Gear = 0.f;\n\tGUARD_STAMINA\n",
                              {"GuardStats.h"});
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Guard);
    Converts(L"ABP_Gate", L"AGate");
    // Both filter to "OpenSpeed": the second is named apart.
    Gate.Variable(EPropertyKind::Float, L"OpenSpeed");
    Gate.Variable(EPropertyKind::Float, L"Open Speed");
    // Inner's parent is the Gate Blueprint, so Gate's converted variable names count as inherited
    // members.
    StandIn::BlueprintRef Inner = Build.Blueprint(L"BP_Inner", Gate.GeneratedClass());
    Converts(L"ABP_Inner", L"AInner");
    StandIn::FunctionRef Move = Inner.GeneratedClass().Function(L"Move");
    struct FRow
    {
        const wchar_t* Parameter;
        const wchar_t* CppName;
    };
    // The rows show that the prefix is added again when "In<Name>" also meets a member or another
    // parameter ("Shield" gives "InInShield"). A parameter already named "InGear" keeps that name.
    const FRow Rows[] = {
        {L"Open Speed", L"InOpenSpeed_DUPLICATE_0"}, // the parent's variable named apart
        {L"Armor", L"InArmor"},                      // a native ancestor's member
        {L"Stamina", L"InStamina"},                  // a member a macro of the native ancestor declares
        {L"Time", L"Time"},                          // no member of that name
        {L"Shield", L"InInShield"},                  // "InShield" is a member too
        {L"Gear", L"InInGear"},                      // "InGear" is another parameter's name
        {L"InGear", L"InGear"},
    };
    for (const FRow& Row : Rows)
    {
        Move.Param(EPropertyKind::Float, Row.Parameter);
    }
    Inner.FunctionGraph(Move);

    // Gate is filled first, so Inner's fill can take its parent's variable names from Gate's
    // context.
    const BlueprintConversionContext& Parent = Fill(Gate);
    ASSERT_EQ(VariableNamesOf(Parent), (Texts{L"OpenSpeed", L"OpenSpeed_DUPLICATE_0"}));
    const BlueprintConversionContext& Context = Fill(Inner);

    ASSERT_EQ(Context.Functions.Num(), 1);
    const FunctionConversionContext& Function = Context.Functions[0];
    ASSERT_EQ(Function.Parameters.Num(), static_cast<int32_t>(std::size(Rows)));
    for (int32_t Index = 0; Index < Function.Parameters.Num(); ++Index)
    {
        EXPECT_EQ(Function.Parameters[Index].QuorifiedName.GetData(), std::wstring(Rows[Index].CppName))
            << Rows[Index].Parameter;
    }
}

// Each context answers from one set of its converted ancestors' C++ names, made from its parent's: the grandparent's
// names count as the parent's do, and a name only a sibling has does not.
TEST_F(BlueprintFunctionTest, ParametersAreNamedApartByEveryConvertedAncestorsVariables)
{
    StandIn::BlueprintRef Base = Build.Blueprint(L"BP_Base", Pawn);
    Converts(L"ABP_Base", L"ABase");
    Base.Variable(EPropertyKind::Float, L"Reach");
    Base.Variable(EPropertyKind::Float, L"InReach");
    StandIn::BlueprintRef Mid = Build.Blueprint(L"BP_Mid", Base.GeneratedClass());
    Converts(L"ABP_Mid", L"AMid");
    Mid.Variable(EPropertyKind::Float, L"Grip");
    StandIn::BlueprintRef Side = Build.Blueprint(L"BP_Side", Base.GeneratedClass());
    Converts(L"ABP_Side", L"ASide");
    Side.Variable(EPropertyKind::Float, L"Span");
    StandIn::BlueprintRef Tip = Build.Blueprint(L"BP_Tip", Mid.GeneratedClass());
    Converts(L"ABP_Tip", L"ATip");
    Tip.Variable(EPropertyKind::Float, L"Own");
    StandIn::FunctionRef Aim = Tip.GeneratedClass().Function(L"Aim");
    // "Reach" becomes "InInReach" because the grandparent also has a variable "InReach".
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> Rows{
        {L"Reach", L"InInReach"}, // the grandparent's, and so is "InReach"
        {L"Grip", L"InGrip"},     // the parent's
        {L"Own", L"InOwn"},       // the class's own
        {L"Span", L"Span"},       // a sibling's
    };
    for (const auto& [Parameter, CppName] : Rows)
    {
        Aim.Param(EPropertyKind::Float, Parameter);
    }
    Tip.FunctionGraph(Aim);

    // The ancestors are filled before Tip, and the sibling Side too, to show that its names do not
    // reach Tip.
    for (const StandIn::BlueprintRef* Filled : {&Base, &Mid, &Side})
    {
        Fill(*Filled);
    }
    const BlueprintConversionContext& Context = Fill(Tip);
    ASSERT_EQ(Context.Functions.Num(), 1);
    Texts Names;
    for (const FunctionParameterConversionContext& Parameter : Context.Functions[0].Parameters)
    {
        Names.push_back(Parameter.QuorifiedName.GetData());
    }
    Texts Expected;
    for (const auto& [Parameter, CppName] : Rows)
    {
        Expected.push_back(CppName);
    }
    EXPECT_EQ(Names, Expected);
}

TEST_F(BlueprintFunctionTest, ParametersAreNamedApartByTheAncestorsCppNamesOnlyAndLeaveOtherClassesTheirNames)
{
    // The keeper reflects Health as it is and Speed, which is deprecated, as "Speed_DEPRECATED".
    StandIn::ClassRef Keeper = NativeClassWithHeader(
        L"QuKeeper", Pawn,
        "public:\n\tUPROPERTY()\n\tfloat Health = 0.f;\n\tUPROPERTY()\n\tfloat Speed_DEPRECATED = 0.f;\n");
    // These lines register the reflected members: Health as it is, and Speed flagged Deprecated,
    // so its C++ name is "Speed_DEPRECATED".
    Keeper.Property(EPropertyKind::Float, L"Health");
    Keeper.Property(EPropertyKind::Float, L"Speed").Flags(PropertyFlags::Deprecated);
    StandIn::BlueprintRef Tower = Build.Blueprint(L"BP_Tower", Keeper);
    Converts(L"ABP_Tower", L"ATower");
    StandIn::FunctionRef Guard = Tower.GeneratedClass().Function(L"Guard");
    // A Blueprint of its own, filled after the tower, with variables named like the tower's parameters.
    StandIn::BlueprintRef Shed = Build.Blueprint(L"BP_Shed", Build.Actor());
    Converts(L"ABP_Shed", L"AShed");
    struct FRow
    {
        const wchar_t* Name;
        const wchar_t* ParameterCppName;
        const wchar_t* ShedVariableCppName;
    };
    // A parameter "Speed" does not clash, because the member's C++ name is "Speed_DEPRECATED". A
    // parameter of exactly that name is prefixed.
    const FRow Rows[] = {
        {L"Health", L"InHealth", L"Health"}, // the keeper's member of that name
        {L"Speed", L"Speed", L"Speed"},      // the keeper's member is "Speed_DEPRECATED": no clash
        {L"Speed_DEPRECATED", L"InSpeed_DEPRECATED", L"Speed_DEPRECATED"},
        {L"Time", L"Time", L"Time"},
    };
    for (const FRow& Row : Rows)
    {
        Guard.Param(EPropertyKind::Float, Row.Name);
        Shed.Variable(EPropertyKind::Float, Row.Name);
    }
    Tower.FunctionGraph(Guard);

    const BlueprintConversionContext& Context = Fill(Tower);
    // The unrelated Shed is filled after the tower. Its variables keep their names, so the tower's
    // parameter names do not leak into other classes.
    const BlueprintConversionContext& Other = Fill(Shed);

    ASSERT_EQ(Context.Functions.Num(), 1);
    const FunctionConversionContext& Function = Context.Functions[0];
    ASSERT_EQ(Function.Parameters.Num(), static_cast<int32_t>(std::size(Rows)));
    ASSERT_EQ(Other.Variables.Num(), static_cast<int32_t>(std::size(Rows)));
    for (int32_t Index = 0; Index < Function.Parameters.Num(); ++Index)
    {
        EXPECT_EQ(Function.Parameters[Index].QuorifiedName.GetData(), std::wstring(Rows[Index].ParameterCppName))
            << Rows[Index].Name;
        EXPECT_EQ(Other.Variables[Index].QuorifiedName.GetData(), std::wstring(Rows[Index].ShedVariableCppName))
            << Rows[Index].Name << " in the unrelated class";
    }
}

// Two parameters share the name Speed. RenameParameter changes the first of them, the return value
// of that name and the first matching entry of ConstRefParameterNames. The second Speed keeps its
// name everywhere.
TEST(FunctionConversionContextRename, RenamesTheFirstParameterTheReturnValueAndTheFirstConstReference)
{
    FunctionConversionContext Function;
    for (const wchar_t* Name : {L"Speed", L"Speed", L"Time"})
    {
        Function.Parameters.AddDefaulted_GetRef().QuorifiedName = Name;
        Function.ConstRefParameterNames.Add(QRFY_FString(Name));
    }
    Function.ReturnValue.emplace().QuorifiedName = L"Speed";

    Function.RenameParameter(Function.Parameters[0].QuorifiedName, QRFY_FString(L"InSpeed"));

    EXPECT_EQ(Function.Parameters[0].QuorifiedName.GetData(), L"InSpeed");
    EXPECT_EQ(Function.Parameters[1].QuorifiedName.GetData(), L"Speed");
    EXPECT_EQ(Function.ReturnValue->QuorifiedName.GetData(), L"InSpeed");
    EXPECT_EQ(Function.ConstRefParameterNames.ToStdVector(),
              (std::vector<std::wstring>{L"InSpeed", L"Speed", L"Time"}));
}

TEST_F(BlueprintFunctionTest, FunctionsClashingWithAParentOrANativeHeaderAreRenamedOnce)
{
    // Fire is a native function of the pawn. Reload is only declared in the header, yet both are
    // renamed below, so the header's declarations count as well.
    Pawn.Function(L"Fire").Flags(FunctionFlags::Native);
    // Base is another reference to the door, whose generated class gains Jump, a function the
    // child meets without any native header.
    StandIn::BlueprintRef Base = Door;
    Base.GeneratedClass().Function(L"Jump");
    StandIn::BlueprintRef Child = Build.Blueprint(L"BP_Child", Base.GeneratedClass());
    Converts(L"ABP_Child", L"AChild");
    StandIn::ClassRef ChildClass = Child.GeneratedClass();
    // An earlier run gave the pawn Shut and its companion, which the Blueprint's graph of Shut implements since: the
    // class has that member, which is no new function.
    Pawn.Function(L"Shut_Deprecated");
    for (const wchar_t* Name : {L"Fire", L"Reload", L"Jump", L"Shut_Deprecated", L"Stay"})
    {
        Child.FunctionGraph(ChildClass.Function(Name));
    }

    const BlueprintConversionContext& Context = Fill(Child);

    // The "_DUPLICATE_" number is shared across the fill and counts up: 0, 1, 2. The child's
    // Shut_Deprecated graph yields no function.
    EXPECT_EQ(FunctionsOf(Context),
              (Texts{L"Fire_DUPLICATE_0:0", L"Reload_DUPLICATE_1:0", L"Jump_DUPLICATE_2:0", L"Stay:0"}));
    const std::wstring Header = HeaderPathOf(L"QuPawn");
    // Native clashes record the pawn's header and the line of the declaration (10 and 11). Jump's
    // clash with a Blueprint parent has empty native fields and -1.
    EXPECT_EQ(Renames(), (Texts{L"Fire->Fire_DUPLICATE_0|AChild|AQuPawn|" + Header + L"|10",
                                L"Reload->Reload_DUPLICATE_1|AChild|AQuPawn|" + Header + L"|11",
                                L"Jump->Jump_DUPLICATE_2|AChild|||-1"}));
}

TEST_F(BlueprintFunctionTest, MembersMeetingAHandWrittenMemberOfTheNativeClassAreRenamedOnce)
{
    // The native class a merge goes into: members its authors wrote, and two that an earlier run generated.
    StandIn::ClassRef Gate = NativeClassWithHeader(
        L"QuGate", Pawn,
        "public:\n\tint32 Count() const;\n\tint32 Handle = 0;\n\tint32 Total{0};\n\tvoid Shut_Deprecated();\n"
        "\tUPROPERTY(meta = (QUORIFIED))\n\tfloat Width = 2.f;\n"
        "\tUFUNCTION(BlueprintImplementableEvent, meta = (QUORIFIED))\n\tvoid Swing_Deprecated();\n");
    StandIn::BlueprintRef Merged = Build.Blueprint(L"BP_Gate", Gate);
    // The Blueprint converts to the native parent's own name, which makes this a merge into
    // AQuGate.
    Converts(L"ABP_Gate", L"AQuGate");
    // Count meets the hand-written Count() function, and Width meets the QUORIFIED-tagged Width
    // that an earlier run wrote.
    Merged.Variable(EPropertyKind::Int, L"Count", L"3");
    Merged.Variable(EPropertyKind::Float, L"Width", L"2.0");
    StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine");
    // The Handle component meets the Handle variable. The child Knob is attached to it, so Knob's
    // parent expression follows Handle's new name.
    Merged.Component(L"Handle", Mesh).Child(L"Knob", Mesh);
    StandIn::ClassRef GateClass = Merged.GeneratedClass();
    for (const wchar_t* Name : {L"Total", L"Shut", L"Swing"})
    {
        // Total meets "int32 Total{0};", which the header scan must count as a variable too. Shut
        // meets the hand-written Shut_Deprecated. Swing keeps its name because Swing_Deprecated is
        // tagged QUORIFIED.
        Merged.FunctionGraph(GateClass.Function(Name));
    }

    const BlueprintConversionContext& Context = Fill(Merged);

    // A variable meets a function, a component a variable, a function a variable, a companion a function; what the
    // earlier run wrote is the Blueprint's own member and keeps its name.
    EXPECT_EQ(VariableNamesOf(Context), (Texts{L"Count_DUPLICATE_0", L"Width", L"Handle_DUPLICATE_1", L"Knob"}));
    // Components appear both here and in Variables. A root component's parent expression and
    // socket read "None".
    EXPECT_EQ(ComponentsOf(Context), (Texts{L"Handle_DUPLICATE_1|Handle|UStaticMeshComponent|None|None|scene",
                                            L"Knob|Knob|UStaticMeshComponent|Handle_DUPLICATE_1|None|scene"}));
    EXPECT_EQ(FunctionsOf(Context), (Texts{L"Total_DUPLICATE_2:0", L"Shut_DUPLICATE_3:0", L"Swing:0"}));
    const std::wstring Header = HeaderPathOf(L"QuGate");
    // Each rename records the header line of the member it met (9 to 12), with AQuGate as both
    // owner and native class.
    EXPECT_EQ(Renames(), (Texts{L"Count->Count_DUPLICATE_0|AQuGate|AQuGate|" + Header + L"|9",
                                L"Handle->Handle_DUPLICATE_1|AQuGate|AQuGate|" + Header + L"|10",
                                L"Total->Total_DUPLICATE_2|AQuGate|AQuGate|" + Header + L"|11",
                                L"Shut->Shut_DUPLICATE_3|AQuGate|AQuGate|" + Header + L"|12"}));
}

TEST_F(BlueprintFunctionTest, AMemberNamedLikeAnotherFunctionsCompanionIsRenamedAndTheCompanionKept)
{
    // The variable "Open_Deprecated" is named like the companion of the Open function, so the
    // variable is renamed and the function keeps its name.
    Door.Variable(EPropertyKind::Float, L"Open_Deprecated", L"1.0");
    // "close_Deprecated" meets Close's companion "Close_Deprecated" although the letter case
    // differs, and "Close_Deprecated_Deprecated" keeps its name.
    for (const wchar_t* Name : {L"Open", L"Close", L"close_Deprecated", L"Close_Deprecated_Deprecated"})
    {
        Door.FunctionGraph(DoorClass.Function(Name));
    }

    const BlueprintConversionContext& Context = Fill(Door);

    // The chain is followed: "close_Deprecated" meets Close's companion, and its own companion would meet the next.
    EXPECT_EQ(VariableNamesOf(Context), Texts{L"Open_Deprecated_DUPLICATE_0"});
    EXPECT_EQ(FunctionsOf(Context),
              (Texts{L"Open:0", L"Close:0", L"close_Deprecated_DUPLICATE_1:0", L"Close_Deprecated_Deprecated:0"}));
    // Both clashes are within the Blueprint, so the native class, header and line are empty and
    // -1.
    EXPECT_EQ(Renames(), (Texts{L"Open_Deprecated->Open_Deprecated_DUPLICATE_0|ADoor|||-1",
                                L"close_Deprecated->close_Deprecated_DUPLICATE_1|ADoor|||-1"}));
}

TEST_F(BlueprintFunctionTest, AddDelegateNodesBindTheFunctionOfTheirCustomEvent)
{
    StandIn::FunctionRef Signature = DoorClass.Function(L"OnOpened__DelegateSignature");
    StandIn::FunctionRef MoveSignature = DoorClass.Function(L"OnMoved__DelegateSignature");
    // Only OnMoved's signature takes a parameter (Distance). Functions without it do not fit
    // OnMoved.
    MoveSignature.Param(EPropertyKind::Float, L"Distance");
    StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened").Of(Signature);
    StandIn::PropertyRef OnMoved = Door.Variable(EPropertyKind::MulticastDelegate, L"OnMoved").Of(MoveSignature);
    // OnClosed is a property of the class but not a Blueprint variable of the door. Its binding to
    // Handler does not appear in DelegateBinds.
    StandIn::PropertyRef OnClosed = DoorClass.Property(EPropertyKind::MulticastDelegate, L"OnClosed").Of(Signature);
    Door.FunctionGraph(DoorClass.Function(L"Reset"));

    StandIn::GraphRef Events = Door.EventGraph();
    StandIn::NodeRef Handler = Events.CustomEvent(L"HandleOpened");
    // Added since the Blueprint was last compiled: its class has no function for it yet.
    StandIn::NodeRef Orphan = Events.CustomEvent(L"Orphan");
    // Removing Orphan's function from the class record makes the event look like one added since
    // the last compile.
    DoorClass.Record()->Functions.erase_if(
        [](const std::weak_ptr<StandIn::FunctionRecord>& Function) { return Function.lock()->Name == L"Orphan"; });
    // Bound to OnMoved since the Blueprint was last compiled (the event's pins follow the delegate): its class's
    // function takes no distance yet.
    StandIn::NodeRef Stale = Events.CustomEvent(L"HandleMoved");
    StandIn::NodeRef BeginPlay = Events.Event(L"ReceiveBeginPlay");
    // Only two of the seven nodes bind. Orphan on OnOpened falls back to Reset, the first declared
    // function with no parameters (it is declared before HandleOpened's). The unbound node and the
    // one bound to BeginPlay yield nothing. OnMoved finds no function taking Distance for either
    // Orphan or Stale.
    RunAtStart(BeginPlay, {Events.AddDelegate(OnOpened).Bind(Handler), Events.AddDelegate(OnOpened).Bind(Orphan),
                           Events.AddDelegate(OnOpened), Events.AddDelegate(OnOpened).Bind(BeginPlay),
                           Events.AddDelegate(OnClosed).Bind(Handler), Events.AddDelegate(OnMoved).Bind(Orphan),
                           Events.AddDelegate(OnMoved).Bind(Stale)});

    const BlueprintConversionContext& Context = Fill(Door);

    // Reset, which AActor declares virtual, is named apart; the binding names its new name.
    EXPECT_EQ(BindsOf(Context.DelegateBinds), (Texts{L"OnOpened->HandleOpened", L"OnOpened->Reset_DUPLICATE_0"}))
        << "an event without a function falls back to the first function that fits; one whose function does not fit "
           "is bound by none";
}

TEST_F(BlueprintFunctionTest, OnlyBindingsOfTheDoorsOwnDelegatesOnItselfBecomeConstructorBindings)
{
    // Each binding has a handler of its own; the door holds a neighbour (another door) and a bell whose delegate is
    // named like the door's. "On Opened" is C++'s OnOpened.
    StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"On Opened")
                                        .Of(DoorClass.Function(L"On Opened__DelegateSignature"));
    Door.Variable(EPropertyKind::Object, L"Neighbour").Of(DoorClass);
    StandIn::ClassRef Bell = Build.NativeClass(L"Bell", Build.Actor());
    StandIn::PropertyRef BellOpened = Bell.Property(EPropertyKind::MulticastDelegate, L"On Opened")
                                          .Of(Bell.Function(L"On Opened__DelegateSignature"));
    Door.Variable(EPropertyKind::Object, L"Bell").Of(Bell);

    StandIn::GraphRef Events = Door.EventGraph();
    // The rows show that a binding counts only when its delegate is the door's and its target is
    // the door itself, either left unwired or wired to a Self node. Targets through Neighbour or
    // Bell do not count, nor does the bell's delegate with no target.
    StandIn::NodeRef Self = Events.Node(L"Self", StandIn::ENodeKind::Self);
    StandIn::NodeRef GetNeighbour = Events.VariableGet(L"Neighbour");
    StandIn::NodeRef GetBell = Events.VariableGet(L"Bell");
    std::vector<StandIn::NodeRef> Bindings;
    const auto Binding = [&](const StandIn::PropertyRef& Delegate, const std::wstring& Handler,
                             std::optional<StandIn::PinRef> Target) {
        StandIn::NodeRef Made = Events.AddDelegate(Delegate).Bind(Events.CustomEvent(Handler));
        if (Target)
        {
            Target->LinkTo(Made.Pin(L"self"));
        }
        Bindings.push_back(Made);
    };
    Binding(OnOpened, L"HandleOwn", std::nullopt);
    Binding(OnOpened, L"HandleSelf", Self.Pin(L"self"));
    Binding(OnOpened, L"HandleNeighbour", GetNeighbour.Pin(L"Neighbour"));
    Binding(BellOpened, L"HandleBell", GetBell.Pin(L"Bell"));
    // Not wired to a bell yet: still the bell's delegate.
    Binding(BellOpened, L"HandleLooseBell", std::nullopt);
    RunAtStart(Events.Event(L"ReceiveBeginPlay"), Bindings);

    const BlueprintConversionContext& Context = Fill(Door);

    // The Blueprint name "On Opened" appears as "OnOpened" in the binding.
    EXPECT_EQ(BindsOf(Context.DelegateBinds), (Texts{L"OnOpened->HandleOwn", L"OnOpened->HandleSelf"}));
}

TEST_F(BlueprintFunctionTest, AnAddDelegateNodeWithoutSignatureOrPropertyFailsTheFill)
{
    StandIn::FunctionRef Signature = DoorClass.Function(L"OnOpened__DelegateSignature");
    StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened").Of(Signature);
    StandIn::GraphRef Events = Door.EventGraph(L"Main");
    StandIn::NodeRef Handler = Events.CustomEvent(L"HandleOpened");
    StandIn::NodeRef Binding = Events.AddDelegate(OnOpened).Bind(Handler).NoSignature();
    // The message names the node ("K2Node_AddDelegate_OnOpened"), its event graph ("Main") and the
    // generated class ("BP_Door_C").
    EXPECT_EQ(FillError(Door), L"AddDelegate node, K2Node_AddDelegate_OnOpened in event graph, Main in BP, BP_Door_C "
                               L"returned a null delegate signature");

    // The manager is cleared between the two fills. The node then gets its signature back and
    // loses its property, so the second fill fails on the property.
    Manager.Clear();
    Binding.Signature(Signature).NoProperty();
    EXPECT_EQ(FillError(Door), L"AddDelegate node, K2Node_AddDelegate_OnOpened in event graph, Main in BP, BP_Door_C "
                               L"returned a null delegate property");
}

TEST_F(BlueprintFunctionTest, ADispatcherFilledAgainKeepsTheNameItsDelegateTypeWasGiven)
{
    // FTransform is the engine's: the type is numbered once, and a second fill of the same Blueprint keeps that name.
    Door.Variable(EPropertyKind::MulticastDelegate, L"Transform")
        .Of(DoorClass.Function(L"Transform__DelegateSignature"));
    // Each call fills the door again and returns the C++ type of the first multicast delegate
    // variable, or "none" when there is none.
    const auto TypeOfDispatcher = [this]() {
        const BlueprintConversionContext& Context = Fill(Door);
        const FieldConversionContext* Dispatcher = Context.Variables.FindByPredicate(
            [](const FieldConversionContext& Variable) { return Variable.IsMulticastDelegate; });
        return Dispatcher != nullptr ? Dispatcher->CppType.GetData() : std::wstring(L"none");
    };

    const std::wstring First = TypeOfDispatcher();

    // The delegate type would be "FTransform", which the engine already has, so it is numbered
    // like any other clash.
    EXPECT_TRUE(First.starts_with(L"FTransform_DUPLICATE_")) << WideToUtf8(First);
    EXPECT_EQ(TypeOfDispatcher(), First);
    // The second fill reuses the name given by the first and adds no second rename.
    EXPECT_EQ(Manager.Renames.size(), 1u);
}
