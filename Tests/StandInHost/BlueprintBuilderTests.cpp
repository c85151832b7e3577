#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// Fixture fields are initialised in declaration order. Build takes the Scenario, Door is made from
// Build with the actor class as its parent, and DoorClass is read from Door. Reordering these
// fields would use a member before it is constructed.
class StandInBlueprints : public testing::Test
{
protected:
    // Gathers GetName() of each entry in list order, so a whole query result can be compared
    // against one expected vector. The template works for any type with GetName, such as event
    // nodes, variable nodes and graphs.
    template <typename Node>
    static std::vector<std::wstring> NamesOf(const QRFY_TArray<std::shared_ptr<Node>>& Nodes)
    {
        std::vector<std::wstring> Names;
        for (const std::shared_ptr<Node>& Each : Nodes)
        {
            Names.push_back(Each->GetName());
        }
        return Names;
    }

    // "Name direction category" of every pin of the node, in pin order.
    static std::vector<std::wstring> PinsOf(const IQCW_UEdGraphNode& Node)
    {
        // GetAllPins fills the array in the node's own pin order, which the expected lists in the
        // tests rely on.
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
        Node.GetAllPins(Pins);
        std::vector<std::wstring> Texts;
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
        {
            // A direction of 1 is printed as "out" and any other value as "in", so a component
            // event's first pin reads "OutputDelegate out delegate".
            Texts.push_back(Pin->GetPinName() + (Pin->GetDirection() == 1 ? L" out " : L" in ") +
                            Pin->GetPinType()->GetPinCategory());
        }
        return Texts;
    }

    StandIn::Scenario Scenario;
    StandIn::Builder Build{Scenario};
    // Door's parent is the builder's actor class. Its generated class is fetched once into
    // DoorClass so tests can add functions and properties to it directly.
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
};
} // namespace

// Fills one event graph with each kind of event, two delegate bindings, one unbinding, variable
// and struct nodes, and a collapsed sub-graph. It then checks that each per-kind query returns
// only its own kind, in creation order, and that a binding links pins in both directions.
TEST_F(StandInBlueprints, GraphsListTheirNodesByKindAndLinkPinsBothWays)
{
    StandIn::ClassRef Usable = Build.NativeInterface(L"Usable");
    StandIn::FunctionRef Open = DoorClass.Function(L"Open");
    StandIn::GraphRef Events = Door.EventGraph();
    // The comment is attached to the node just made and is read back through GetNodeComment on the
    // first event node.
    Events.Event(L"ReceiveBeginPlay").Comment(L"Starts");
    StandIn::NodeRef Opened = Events.CustomEvent(L"Opened");
    // The interface event and the component-bound event sit between the two plain events, yet the
    // expected event list holds only the plain ones.
    Events.InterfaceEvent(L"Use", Usable);
    Events.ComponentBoundEvent(L"Box", L"OnComponentHit", L"BndEvt__Box");
    const StandIn::PropertyRef OnOpen = DoorClass.Property(EPropertyKind::MulticastDelegate, L"OnOpen");
    StandIn::NodeRef Binding = Events.AddDelegate(OnOpen);
    // Bind links the add-delegate node's delegate pin to the custom event's OutputDelegate pin;
    // both ends of that link are checked further down.
    Binding.Bind(Opened);
    // The collapsed sub-graph gets a function entry for Open so the test can finally check that
    // the entry resolves back to that function.
    Events.SubGraph(L"Collapsed").FunctionEntry(Open);

    const std::shared_ptr<IQCW_UBlueprint> Asset = Door.Get();
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Asset->GetEventGraphs(Graphs);
    ASSERT_EQ(Graphs.Num(), 1);
    const std::shared_ptr<IQCW_UEdGraph> Graph = Graphs[0];
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Event>> EventNodes;
    Graph->GetEventNodes(EventNodes);
    EXPECT_EQ(NamesOf(EventNodes),
              (std::vector<std::wstring>{L"K2Node_Event_ReceiveBeginPlay", L"K2Node_CustomEvent_Opened"}))
        << "interface and component events have queries of their own";
    EXPECT_EQ(EventNodes[0]->GetNodeComment(), L"Starts");
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CustomEvent>> CustomEvents;
    Graph->GetCustomEventNodes(CustomEvents);
    // The two custom-event nodes are Opened and the interface event Use. The second one's event
    // reference names the Usable interface as its parent class.
    ASSERT_EQ(CustomEvents.Num(), 2);
    EXPECT_TRUE(CustomEvents[1]->GetEventReference()->GetMemberParentClass() == Usable.Get());
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_ComponentBoundEvent>> Bound;
    Graph->GetComponentBoundEventNodes(Bound);
    ASSERT_EQ(Bound.Num(), 1);
    EXPECT_EQ(Bound[0]->GetComponentNode()->GetFunctionName(), L"BndEvt__Box");
    // A component-bound event exposes only a delegate output and an exec output, in that order.
    EXPECT_EQ(PinsOf(*Bound[0]), (std::vector<std::wstring>{L"OutputDelegate out delegate", L"then out exec"}));

    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddDelegate>> AddDelegates;
    Graph->GetAddDelegateNodes(AddDelegates);
    ASSERT_EQ(AddDelegates.Num(), 1);
    EXPECT_EQ(AddDelegates[0]->GetDelegateProperty()->GetName(), L"OnOpen");
    EXPECT_EQ(PinsOf(*AddDelegates[0]), (std::vector<std::wstring>{L"execute in exec", L"then out exec",
                                                                     L"self in object", L"Delegate in delegate"}));
    // Following the link from the delegate pin to Opened and then back again must return a pin
    // equal to the start pin. This shows the link is stored on both pins.
    const std::shared_ptr<IQCW_UEdGraphPin> DelegatePin = AddDelegates[0]->GetDelegatePin();
    EXPECT_TRUE(DelegatePin->HasAnyConnections());
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Linked;
    DelegatePin->GetLinkedTo(Linked);
    ASSERT_EQ(Linked.Num(), 1);
    EXPECT_TRUE(Linked[0]->GetOwningNode() == Opened.Get());
    EXPECT_EQ(Linked[0]->GetPinName(), L"OutputDelegate");
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Back;
    Linked[0]->GetLinkedTo(Back);
    ASSERT_EQ(Back.Num(), 1);
    EXPECT_TRUE(Back[0]->Equals(DelegatePin));
    // A second binding made without any Bind call keeps its delegate pin unlinked.
    const auto Unbound = std::dynamic_pointer_cast<IQCW_UK2Node_AddDelegate>(
        Events.AddDelegate(DoorClass.Property(EPropertyKind::MulticastDelegate, L"OnClose")).Get());
    EXPECT_TRUE(Unbound->GetDelegatePin()->HasNoConnections());
    // An unbinding has a binding's pins and delegate; it is a multicast-delegate node, not an add-delegate node.
    StandIn::NodeRef Unbinding = Events.RemoveDelegate(OnOpen);
    Unbinding.Bind(Opened);
    // GetMCDelegateNodes returns add and remove nodes together in creation order: OnOpen, then
    // OnClose, then the removal of OnOpen.
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_BaseMCDelegate>> DelegateNodes;
    Graph->GetMCDelegateNodes(DelegateNodes);
    ASSERT_EQ(NamesOf(DelegateNodes),
              (std::vector<std::wstring>{L"K2Node_AddDelegate_OnOpen", L"K2Node_AddDelegate_OnClose",
                                         L"K2Node_RemoveDelegate_OnOpen"}));
    EXPECT_TRUE(IsA<IQCW_UK2Node_RemoveDelegate>(DelegateNodes[2].get()));
    EXPECT_FALSE(IsA<IQCW_UK2Node_AddDelegate>(DelegateNodes[2].get()));
    EXPECT_EQ(PinsOf(*DelegateNodes[2]), PinsOf(*AddDelegates[0]));
    EXPECT_EQ(DelegateNodes[2]->GetDelegateProperty()->GetName(), L"OnOpen");
    EXPECT_TRUE(DelegateNodes[2]->GetDelegatePin()->HasAnyConnections());
    // These queries append to the array they are given, as the sub-graph query below relies on.
    // The list is therefore cleared so the count covers only add-delegate nodes: two, with the
    // unbinding not among them.
    AddDelegates.Empty();
    Graph->GetAddDelegateNodes(AddDelegates);
    EXPECT_EQ(AddDelegates.Num(), 2);

    // The setter takes its Health input pin from the member reference and the "real" pin type
    // given here, behind the exec in/out pins.
    Events.VariableNode(L"SetHealth", true, StandIn::MakeMemberReference(L"Health", nullptr, true),
                        StandIn::PinTypes::Of(L"real"));
    Events.Node(L"Break", StandIn::ENodeKind::BreakStruct);
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Variable>> Variables;
    Graph->GetVariableNodes(Variables);
    // The struct-break node comes back from the variable query after the setter, in creation
    // order.
    EXPECT_EQ(NamesOf(Variables), (std::vector<std::wstring>{L"SetHealth", L"Break"}))
        << "struct nodes are variable nodes to the editor";
    EXPECT_EQ(PinsOf(*Variables[0]),
              (std::vector<std::wstring>{L"execute in exec", L"then out exec", L"Health in real"}));
    EXPECT_EQ(Variables[1]->GetVarName(), L"");

    // Graphs still holds the event graph from the first query, so after the append the collapsed
    // graph sits at index 1.
    Graph->GetSubGraphs(Graphs);
    ASSERT_EQ(Graphs.Num(), 2) << "sub-graphs are appended";
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>> Entries;
    Graphs[1]->GetFunctionEntryNodes(Entries);
    ASSERT_EQ(Entries.Num(), 1);
    EXPECT_TRUE(Entries[0]->GetFunctionReference()->ResolveFunction() == Open.Get());
}

// Adds graphs of every role the builder offers: nested collapsed graphs, a second event graph, a
// function graph, the construction script, an interface graph and a delegate signature graph. It
// checks that GetAllGraphs returns the same graphs, in the same order, as walking each role list
// with its sub-graphs depth first.
TEST_F(StandInBlueprints, EveryGraphOfEveryRoleIsAmongAllGraphsInOneOrder)
{
    StandIn::GraphRef Events = Door.EventGraph();
    Events.SubGraph(L"Collapsed").SubGraph(L"Inner");
    Door.EventGraph(L"Second");
    Door.FunctionGraph(DoorClass.Function(L"Open"));
    Door.UserConstructionScript();
    StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C");
    Door.Implements(Usable).Graph(L"Use").FunctionEntry(Usable.Function(L"Use"));
    Door.SignatureGraph(DoorClass.Function(L"OnOpened__DelegateSignature"));

    const std::shared_ptr<IQCW_UBlueprint> Asset = Door.Get();
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> All;
    Asset->GetAllGraphs(All);
    // The per-role lists, each graph followed by its sub-graphs, as the core walks them.
    std::vector<std::shared_ptr<IQCW_UEdGraph>> ByRole;
    using FGraph = std::shared_ptr<IQCW_UEdGraph>;
    // The lambda recurses through the std::function it is stored in, so each graph is followed
    // right away by its sub-graphs and theirs. The first event graph therefore yields EventGraph,
    // Collapsed, Inner.
    const std::function<void(const FGraph&)> Add = [&](const FGraph& Graph) {
        ByRole.push_back(Graph);
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Subs;
        Graph->GetSubGraphs(Subs);
        for (const std::shared_ptr<IQCW_UEdGraph>& Sub : Subs)
        {
            Add(Sub);
        }
    };
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> EventGraphs;
    Asset->GetEventGraphs(EventGraphs);
    std::for_each(EventGraphs.begin(), EventGraphs.end(), Add);
    // GetFunctionGraphs holds Open and the construction script. The count of one after Open is
    // removed below confirms that the script is listed here.
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Asset->GetFunctionGraphs())
    {
        Add(Graph);
    }
    for (const std::shared_ptr<IQCW_FBPInterfaceDescription>& Interface : Asset->GetImplementedInterfaces())
    {
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> InterfaceGraphs;
        Interface->GetGraphs(InterfaceGraphs);
        std::for_each(InterfaceGraphs.begin(), InterfaceGraphs.end(), Add);
    }
    // The delegate signature graph comes from GetScannedGraphs and is last in the expected order.
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Asset->GetScannedGraphs())
    {
        Add(Graph);
    }

    EXPECT_EQ(NamesOf(All), (std::vector<std::wstring>{L"EventGraph", L"Collapsed", L"Inner", L"Second", L"Open",
                                                         L"UserConstructionScript", L"Use",
                                                         L"OnOpened__DelegateSignature"}));
    ASSERT_EQ(static_cast<std::size_t>(All.Num()), ByRole.size());
    for (int32_t Index = 0; Index < All.Num(); ++Index)
    {
        // Each pair must be the same graph under Equals and yet be distinct wrapper objects,
        // because each query here builds its own wrappers.
        EXPECT_TRUE(All[Index]->Equals(ByRole[static_cast<std::size_t>(Index)])) << Index;
        EXPECT_NE(All[Index].get(), ByRole[static_cast<std::size_t>(Index)].get()) << "fresh wrappers";
    }
    // Index 5 is UserConstructionScript in the expected order, so the engine's lookup must find
    // that graph.
    EXPECT_TRUE(StandIn::Engine::Get().FindUserConstructionScript(Asset)->Equals(All[5]));

    // A graph taken out of its Blueprint is in none of the lists.
    All[4]->RemoveFromBlueprint(true);
    // Removing Open leaves only the construction script among the function graphs, and seven of
    // the eight graphs overall.
    EXPECT_EQ(Asset->GetFunctionGraphs().size(), 1u);
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Left;
    Asset->GetAllGraphs(Left);
    EXPECT_EQ(Left.Num(), 7);
}

// Builds a function entry whose struct parameter is split two levels deep, links the innermost
// sub-pin and the exec pin, and sets a default. It then adds a parameter and reconstructs the
// node, checking that the pins come from the function's current signature while defaults and links
// are carried over by pin name.
TEST_F(StandInBlueprints, ReconstructionRebuildsPinsFromTheDefinitionAndCarriesLinksByName)
{
    StandIn::StructRef Angle = Build.NativeStruct(L"Angle");
    Angle.Property(EPropertyKind::Float, L"Degrees");
    StandIn::StructRef Hinge = Build.NativeStruct(L"Hinge");
    Hinge.Property(EPropertyKind::Struct, L"Turn").Of(Angle);
    StandIn::FunctionRef Open = DoorClass.Function(L"Open");
    Open.Param(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    Open.Return(EPropertyKind::Bool);
    StandIn::GraphRef Graph = Door.FunctionGraph(Open);
    StandIn::NodeRef Entry = Graph.Entry();
    StandIn::NodeRef Swing = Graph.Node(L"Swing");
    Entry.Pin(L"then").LinkTo(Swing.In(L"execute", StandIn::PinTypes::Exec()));
    // Splitting joins the parent pin's name and the member name with an underscore. Hinge gives
    // Hinge_Turn, and splitting that gives Hinge_Turn_Degrees.
    StandIn::PinRef Turn = Entry.Pin(L"Hinge").Split().Sub(L"Turn");
    Turn.Split().Sub(L"Degrees").LinkTo(Swing.In(L"Degrees", StandIn::PinTypes::Of(L"real")));
    // The default is placed on the exec pin so that its survival across reconstruction can be
    // checked.
    Entry.Pin(L"then").Default(L"kept");
    const auto Node = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionEntry>(Entry.Get());
    EXPECT_EQ(PinsOf(*Node), (std::vector<std::wstring>{L"then out exec", L"Hinge out struct", L"Hinge_Turn out struct",
                                                        L"Hinge_Turn_Degrees out real"}))
        << "the return value is no input of the function";
    // The old pin wrappers are kept so the test can later see that reconstruction trashed them.
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Before;
    Node->GetAllPins(Before);

    // The function gains a parameter; the rebuilt entry shows it and keeps links, defaults and split state.
    Open.Param(EPropertyKind::Int, L"Speed");
    // Speed appears last among the rebuilt pins. The new "then" pin takes the "kept" default, and
    // Hinge_Turn_Degrees takes the link to Degrees, because both are matched to the old pins by
    // name.
    Node->ReconstructNode();
    EXPECT_EQ(PinsOf(*Node), (std::vector<std::wstring>{L"then out exec", L"Hinge out struct", L"Hinge_Turn out struct",
                                                        L"Hinge_Turn_Degrees out real", L"Speed out int"}));
    EXPECT_TRUE(Before[0]->WasTrashed());
    EXPECT_FALSE(Node->FindPin(L"then", 1)->Equals(Before[0])) << "new pins";
    EXPECT_EQ(Node->FindPin(L"then", 1)->GetDefaultValue(), L"kept");
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Linked;
    Node->FindPin(L"Hinge_Turn_Degrees", 1)->GetLinkedTo(Linked);
    ASSERT_EQ(Linked.Num(), 1);
    EXPECT_EQ(Linked[0]->GetPinName(), L"Degrees");

    // Every query hands out a new wrapper of the same pin, with the pin's own type handle.
    const std::shared_ptr<IQCW_UEdGraphPin> First = Node->FindPin(L"Speed", 2);
    const std::shared_ptr<IQCW_UEdGraphPin> Second = Node->FindPin(L"Speed", 2);
    EXPECT_NE(First.get(), Second.get());
    EXPECT_TRUE(First->Equals(Second));
    EXPECT_EQ(First->GetPinType(), Second->GetPinType());
}

// Native Pawn and Character classes get default subobjects, and Door gets construction-script
// components. The test checks the instancing flag, the order and kind of default subobjects, how
// RootComponent is read from default objects, and the shape of Door's construction script.
TEST_F(StandInBlueprints, ComponentsDefaultObjectsAndTheirValues)
{
    StandIn::ClassRef Capsule = Build.NativeClass(L"CapsuleComponent", Build.SceneComponent(), L"Engine");
    StandIn::ClassRef Audio = Build.NativeClass(L"AudioComponent", Build.ActorComponent(), L"Engine");
    StandIn::ClassRef Pawn = Build.NativeClass(L"Pawn", Build.Actor(), L"Engine");
    // AsRootComponent makes the capsule the value that RootComponent reads on Pawn's default
    // object, and through inheritance on Character's.
    StandIn::ComponentObjectRef Root = Pawn.DefaultSubobject(L"CollisionCylinder", Capsule).AsRootComponent();
    StandIn::ClassRef Character = Build.NativeClass(L"Character", Pawn, L"Engine");
    Character.DefaultSubobject(L"Speaker", Audio).EditorOnly();

    EXPECT_TRUE(Audio.Get()->HasAnyClassFlags(ClassFlags::DefaultToInstanced)) << "component classes inherit the flag";
    EXPECT_FALSE(Pawn.Get()->HasAnyClassFlags(ClassFlags::DefaultToInstanced));

    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Subobjects;
    Character.Get()->GetDefaultObjectSubobjects(Subobjects);
    ASSERT_EQ(Subobjects.Num(), 2);
    // Pawn's CollisionCylinder comes before Character's own Speaker.
    EXPECT_EQ(Subobjects[0]->GetName(), L"CollisionCylinder") << "the super classes' first";
    EXPECT_TRUE(IsA<IQCW_USceneComponent>(Subobjects[0].get()));
    EXPECT_FALSE(IsA<IQCW_USceneComponent>(Subobjects[1].get()));
    EXPECT_TRUE(Subobjects[1]->IsEditorOnly());
    EXPECT_TRUE(Subobjects[1]->GetClass() == Audio.Get());

    // RootComponent is found through DoorClass because the actor base declares it. The Int
    // property Count is no object property, so the same lookup returns null for it.
    const std::shared_ptr<IQCW_FObjectProperty> RootProperty =
        StandIn::Engine::Get().FindObjectProperty(DoorClass.Get(), L"RootComponent");
    ASSERT_TRUE(RootProperty);
    const std::shared_ptr<IQCW_UObject> CharacterDefaults = Character.Get()->GetClassDefaultObject(false);
    EXPECT_TRUE(CharacterDefaults->GetClass() == Character.Get());
    EXPECT_TRUE(CharacterDefaults->Equals(Character.Get()->GetDefaultObject()));
    EXPECT_TRUE(RootProperty->GetObjectValue(CharacterDefaults, 0) == Root.Get()) << "inherited from the pawn";
    // Door's default object has no root subobject, and the class itself is not a default object,
    // so both reads return null.
    EXPECT_FALSE(RootProperty->GetObjectValue(DoorClass.Get()->GetClassDefaultObject(false), 0));
    EXPECT_FALSE(RootProperty->GetObjectValue(Character.Get(), 0)) << "not a default object";
    DoorClass.Property(EPropertyKind::Int, L"Count");
    EXPECT_FALSE(StandIn::Engine::Get().FindObjectProperty(DoorClass.Get(), L"Count"));

    // Door's script has two root nodes. The default scene root has a scene-component template
    // named with the _GEN_VARIABLE suffix and the parent name None. Shield is attached to the
    // native CollisionCylinder at socket "arm". Speaker is a child of the scene root and not a
    // root node, and its audio template is not a scene component.
    StandIn::ComponentNodeRef SceneRoot = Door.DefaultSceneRoot();
    StandIn::ComponentNodeRef Speaker = SceneRoot.Child(L"Speaker", Audio);
    Door.Component(L"Shield", Capsule).AttachToParentComponent(L"CollisionCylinder").Socket(L"arm");
    const std::shared_ptr<IQCW_USimpleConstructionScript> Script = Door.Get()->GetSimpleConstructionScript();
    ASSERT_TRUE(Script);
    EXPECT_TRUE(Script->GetDefaultSceneRootNode() == SceneRoot.Get());
    const std::vector<std::shared_ptr<IQCW_USCS_Node>> Roots = Script->GetRootNodes();
    ASSERT_EQ(Roots.size(), 2u);
    EXPECT_TRUE(IsA<IQCW_USceneComponent>(Roots[0]->GetComponentTemplate().get()));
    EXPECT_EQ(Roots[0]->GetComponentTemplate()->GetName(), L"DefaultSceneRoot_GEN_VARIABLE");
    EXPECT_FALSE(IsA<IQCW_USceneComponent>(Speaker.Get()->GetComponentTemplate().get()));
    EXPECT_EQ(Roots[0]->GetParentComponentOrVariableName(), L"None");
    EXPECT_EQ(Roots[1]->GetParentComponentOrVariableName(), L"CollisionCylinder");
    EXPECT_TRUE(Roots[1]->IsParentComponentNative());
    EXPECT_EQ(Roots[1]->GetAttachToName(), L"arm");
    EXPECT_TRUE(DoorClass.Get()->FindPropertyByName(L"Shield")) << "the compiled class has the variable";
}

// A class keeps what it takes from its chain (whether its default object is an actor, the default subobjects of its
// default object, the members of its chain) as an editor keeps it once the class is linked: at the end of a long chain
// too, after a re-parent above it and after a new default subobject of a class above it.
TEST_F(StandInBlueprints, WhatAClassTakesFromItsChainFollowsEveryChangeAboveIt)
{
    StandIn::ClassRef Pawn = Build.NativeClass(L"Pawn", Build.Actor(), L"Engine");
    Pawn.DefaultSubobject(L"Body", Build.SceneComponent());
    StandIn::BlueprintRef Top = Build.Blueprint(L"BP_Top", Pawn);
    StandIn::ClassRef Leaf = Top.GeneratedClass();
    // Forty generated classes are stacked under BP_Top's, so Leaf ends 40 levels below it. Every
    // change made above must reach the end of this chain.
    for (int Index = 0; Index < 40; ++Index)
    {
        Leaf = Build.Blueprint(L"BP_Link" + std::to_wstring(Index), Leaf).GeneratedClass();
    }
    // Flattens the leaf into one string. It holds "actor" or "object" for its default object, then
    // each default subobject's name in order, then "+name" for each lookup that FindPropertyByName
    // answers, then "#Name" for each chain property named Speed or Reach.
    const auto State = [&Leaf] {
        QRFY_TArray<std::shared_ptr<IQCW_UObject>> Subobjects;
        Leaf.Get()->GetDefaultObjectSubobjects(Subobjects);
        std::wstring Text = IsA<IQCW_AActor>(Leaf.Get()->GetClassDefaultObject(false).get()) ? L"actor" : L"object";
        for (const std::shared_ptr<IQCW_UObject>& Subobject : Subobjects)
        {
            Text += L" " + Subobject->GetName();
        }
        // The members of its chain, by name (ignoring case) and as a compile reads values through them.
        for (const wchar_t* Name : {L"speed", L"reach"})
        {
            Text += Leaf.Get()->FindPropertyByName(Name) ? std::wstring(L" +") + Name : std::wstring();
        }
        for (const auto& [Id, Member] : Leaf.Record()->ChainProperties())
        {
            Text += Member->Name == L"Speed" || Member->Name == L"Reach" ? L" #" + Member->Name : std::wstring();
        }
        return Text;
    };
    // So far only Pawn's Body subobject exists, and neither member has been added.
    EXPECT_EQ(State(), L"actor Body");

    Pawn.DefaultSubobject(L"Arm", Build.SceneComponent());
    Top.GeneratedClass().DefaultSubobject(L"Lid", Build.SceneComponent());
    Top.Variable(EPropertyKind::Float, L"Speed");
    // Pawn's new Arm comes ahead of BP_Top's Lid, and BP_Top's variable shows through both
    // lookups, all without touching the leaf.
    EXPECT_EQ(State(), L"actor Body Arm Lid +speed #Speed");

    StandIn::ClassRef Plain = Build.NativeClass(L"Plain", Build.Object(), L"Engine");
    Plain.DefaultSubobject(L"Part", Build.SceneComponent());
    Plain.Property(EPropertyKind::Float, L"Reach");
    // Re-parenting BP_Top onto a plain object class replaces Pawn's Body and Arm with Plain's Part
    // and makes the default object a non-actor. It also adds Plain's Reach to the chain, while
    // BP_Top's own Lid and Speed stay.
    Top.Get()->SetParentClass(Plain.Get());
    EXPECT_EQ(State(), L"object Part Lid +speed +reach #Speed #Reach");

    // Re-parenting back to Pawn restores exactly the earlier state.
    Top.Get()->SetParentClass(Pawn.Get());
    EXPECT_EQ(State(), L"actor Body Arm Lid +speed #Speed");

    // Removing the variable through the engine drops it from both the name lookup and the chain
    // properties.
    StandIn::Engine::Get().RemoveMemberVariable(Top.Get(), L"Speed");
    EXPECT_EQ(State(), L"actor Body Arm Lid");
}

// Builds functions on DoorClass and compares each with Wanted. A function with the same parameter
// kinds and flags fits. One parameter fewer, a different kind, an out flag on the last parameter,
// or a null signature does not.
TEST_F(StandInBlueprints, AFunctionFitsASignatureWithTheSameParameters)
{
    // Parameters are named P0, P1 and so on, and LastFlags is applied to the last parameter only.
    const auto Signature = [&](const std::wstring& Name, std::vector<EPropertyKind> Kinds, uint64_t LastFlags) {
        StandIn::FunctionRef Made = DoorClass.Function(Name);
        for (std::size_t Index = 0; Index < Kinds.size(); ++Index)
        {
            StandIn::PropertyRef Parameter = Made.Param(Kinds[Index], L"P" + std::to_wstring(Index));
            if (Index + 1 == Kinds.size())
            {
                Parameter.Flags(LastFlags);
            }
        }
        return Made;
    };
    StandIn::FunctionRef Wanted = Signature(L"Wanted", {EPropertyKind::Float, EPropertyKind::Object}, 0);
    EXPECT_TRUE(Signature(L"Same", {EPropertyKind::Float, EPropertyKind::Object}, 0)
                    .Get()
                    ->IsSignatureCompatibleWith(Wanted.Get()));
    EXPECT_FALSE(Signature(L"Fewer", {EPropertyKind::Float}, 0).Get()->IsSignatureCompatibleWith(Wanted.Get()));
    EXPECT_FALSE(Signature(L"Other", {EPropertyKind::Int, EPropertyKind::Object}, 0)
                     .Get()
                     ->IsSignatureCompatibleWith(Wanted.Get()));
    EXPECT_FALSE(Signature(L"Out", {EPropertyKind::Float, EPropertyKind::Object}, PropertyFlags::OutParm)
                     .Get()
                     ->IsSignatureCompatibleWith(Wanted.Get()));
    EXPECT_FALSE(Wanted.Get()->IsSignatureCompatibleWith(nullptr));
}
