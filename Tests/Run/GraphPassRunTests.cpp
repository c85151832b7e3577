// Whole runs (PreQuorify and Quorify through the stand-in editor) of Blueprints whose graphs the post-processing
// passes change: re-parenting, the graph passes and the restore of the recorded links at the end of the run.

#include "Run/RunFixture.h"

#include "Host/QCW_All.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/PackageFiles.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;
using StandIn::PinTypes;

namespace
{
using Texts = std::vector<std::wstring>;

// How often Needle occurs in Text.
std::size_t CountOf(const std::string& Text, const std::string& Needle)
{
    std::size_t Count = 0;
    for (std::size_t At = Text.find(Needle); At != std::string::npos; At = Text.find(Needle, At + Needle.size()))
    {
        ++Count;
    }
    return Count;
}

// What the graphs of a Blueprint refer to, read as the core reads them.
class GraphReading
{
public:
    // Reads the Blueprint the reference holds when asked.
    explicit GraphReading(const StandIn::BlueprintRef& InBlueprint) : Blueprint(InBlueprint) {}

    std::shared_ptr<StandIn::NodeRecord> NodeNamed(const std::wstring& Name) const
    {
        for (const std::shared_ptr<StandIn::NodeRecord>& Node : Blueprint.Record()->AllNodes())
        {
            if (Node->Name == Name)
            {
                return Node;
            }
        }
        return nullptr;
    }
    // "Class::Function" a call node calls.
    std::wstring Calls(const std::wstring& NodeName) const
    {
        const auto Node = std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(StandIn::Wrap(NodeNamed(NodeName)));
        const std::shared_ptr<IQCW_UFunction> Target = Node ? Node->GetTargetFunction() : nullptr;
        return Target ? Target->GetOwnerClass()->GetName() + L"::" + Target->GetName() : std::wstring(L"none");
    }
    // "Class::Member" a node's member reference names.
    std::wstring Names(const std::wstring& NodeName) const
    {
        const std::shared_ptr<StandIn::NodeRecord> Node = NodeNamed(NodeName);
        const std::shared_ptr<StandIn::ClassRecord> Parent = Node ? Node->Reference->ParentClass.lock() : nullptr;
        return Parent ? Parent->Name + L"::" + Node->Reference->MemberName : std::wstring(L"none");
    }
    // "Node.Pin" of every pin linked to the node's pin.
    Texts LinkedTo(const std::wstring& NodeName, const std::wstring& PinName) const
    {
        Texts Labels;
        const std::shared_ptr<StandIn::NodeRecord> Node = NodeNamed(NodeName);
        const std::shared_ptr<StandIn::PinRecord> Pin = Node ? Node->FindPin(PinName) : nullptr;
        for (const std::weak_ptr<StandIn::PinRecord>& Other : Pin ? Pin->LinkedTo : decltype(Pin->LinkedTo)())
        {
            Labels.push_back(Other.lock()->Label());
        }
        return Labels;
    }
    // Labels of the pins linked to the node's "execute", in order; an event as its reference's class and function.
    Texts PredecessorsOf(const std::wstring& NodeName) const
    {
        Texts Labels;
        for (const std::wstring& Label : LinkedTo(NodeName, L"execute"))
        {
            const std::wstring Owner = Label.substr(0, Label.find(L'.'));
            const std::shared_ptr<StandIn::NodeRecord> Node = NodeNamed(Owner);
            const bool bEvent =
                Node && (Node->Kind == StandIn::ENodeKind::Event || Node->Kind == StandIn::ENodeKind::CustomEvent);
            Labels.push_back(bEvent ? Names(Owner) : Label);
        }
        return Labels;
    }
    // The function of the create-delegate node that alone feeds the node's "Delegate" pin; else what feeds it.
    std::wstring BoundFunction(const std::wstring& NodeName, const std::wstring& PinName = L"Delegate") const
    {
        const Texts Linked = LinkedTo(NodeName, PinName);
        const std::shared_ptr<StandIn::NodeRecord> Bound =
            Linked.size() == 1 ? NodeNamed(Linked[0].substr(0, Linked[0].find(L'.'))) : nullptr;
        if (Bound && Bound->Kind == StandIn::ENodeKind::CreateDelegate)
        {
            return Bound->FunctionName;
        }
        std::wstring Feeds = L"fed by";
        for (const std::wstring& Label : Linked)
        {
            Feeds += L" " + Label;
        }
        return Feeds;
    }

private:
    const StandIn::BlueprintRef& Blueprint;
};

// A door whose function, events and delegate bindings call each other: Open(Speed Factor) broadcasts the door's own
// OnOpened; begin play binds "Handle Opened" to it after a step that always goes on, then "Handle Ring" to the ring
// of the placed bell the door holds and "Handle Click" to the click of its button component, one after the other;
// "Handle Opened" opens the door, and a click of the button calls "Handle Opened". Measure(Width) -> (Widths,
// InWidths) has a parameter named like the door's variable Width, which C++ calls InWidth. Names with spaces get other
// names in C++.
class GraphPassRunTest : public RunFixture
{
protected:
    GraphPassRunTest()
    {
        Write("Source/Sample/Public/SampleButton.h",
              "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Components/SceneComponent.h\"\n"
              "#include \"SampleButton.generated.h\"\n\nDECLARE_DYNAMIC_MULTICAST_DELEGATE(FSampleButtonClicked);\n\n"
              "UCLASS()\nclass SAMPLE_API USampleButton : public USceneComponent\n{\n\tGENERATED_BODY()\npublic:\n"
              "\tUPROPERTY(BlueprintAssignable)\n\tFSampleButtonClicked OnClicked;\n};\n");
        StandIn::ClassRef ButtonClass = Build.NativeClass(L"SampleButton", Build.SceneComponent(), L"Sample")
                                            .Meta(L"IncludePath", L"SampleButton.h");
        ButtonClass.Property(EPropertyKind::MulticastDelegate, L"OnClicked")
            .Of(ButtonClass.Function(L"SampleButtonClicked__DelegateSignature"));
        Write("Source/Sample/Public/SampleBell.h",
              "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n"
              "#include \"SampleBell.generated.h\"\n\nDECLARE_DYNAMIC_MULTICAST_DELEGATE(FSampleBellRung);\n"
              "DECLARE_DYNAMIC_MULTICAST_DELEGATE(FSampleBellOpened);\n\n"
              "UCLASS()\nclass SAMPLE_API ASampleBell : public AActor\n{\n\tGENERATED_BODY()\npublic:\n"
              "\tUPROPERTY(BlueprintAssignable)\n\tFSampleBellRung OnRing;\n"
              "\tUPROPERTY(BlueprintAssignable)\n\tFSampleBellOpened OnOpened;\n};\n");
        StandIn::ClassRef BellClass = Build.NativeClass(L"SampleBell", Build.Actor(), L"Sample")
                                          .Prefix(L"A")
                                          .Meta(L"IncludePath", L"SampleBell.h");
        const StandIn::PropertyRef OnRing = BellClass.Property(EPropertyKind::MulticastDelegate, L"OnRing")
                                                .Of(BellClass.Function(L"SampleBellRung__DelegateSignature"));
        // Named like the door's own delegate.
        BellClass.Property(EPropertyKind::MulticastDelegate, L"OnOpened")
            .Of(BellClass.Function(L"SampleBellOpened__DelegateSignature"));
        Bell = BellClass;

        Door = Build.Blueprint(L"BP_Door", Pawn);
        StandIn::ClassRef DoorClass = Door.GeneratedClass();
        Door.Component(L"Button", ButtonClass);
        Door.Variable(EPropertyKind::Object, L"Bell").Of(BellClass);
        Door.Variable(EPropertyKind::Float, L"Width");
        const StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened")
                                                  .Of(DoorClass.Function(L"OnOpened__DelegateSignature"));
        StandIn::FunctionRef Open = DoorClass.Function(L"Open");
        Open.Param(EPropertyKind::Float, L"Speed Factor");
        StandIn::FunctionRef Measure = DoorClass.Function(L"Measure");
        Measure.Param(EPropertyKind::Float, L"Width");
        Measure.Param(EPropertyKind::Float, L"Widths").Flags(PropertyFlags::OutParm);
        Measure.Param(EPropertyKind::Float, L"InWidths").Flags(PropertyFlags::OutParm);
        StandIn::FunctionRef HandleOpened = DoorClass.Function(L"Handle Opened");

        StandIn::GraphRef OpenGraph = Door.FunctionGraph(Open);
        StandIn::NodeRef Broadcast = OpenGraph.CallDelegate(OnOpened);
        OpenGraph.Entry().Pin(L"then").LinkTo(Broadcast.Pin(L"execute"));
        OpenGraph.Entry().Pin(L"Speed Factor").LinkTo(OpenGraph.Node(L"Print").In(L"Value", PinTypes::Of(L"real")));

        // The result's Widths keeps its link and InWidths a typed default, whatever the renamed input is called.
        StandIn::GraphRef MeasureGraph = Door.FunctionGraph(Measure);
        StandIn::NodeRef MeasureResult = MeasureGraph.FunctionResult(Measure);
        StandIn::NodeRef Double = MeasureGraph.Node(L"Double");
        MeasureGraph.Entry().Pin(L"then").LinkTo(MeasureResult.Pin(L"execute"));
        MeasureGraph.Entry().Pin(L"Width").LinkTo(Double.In(L"In", PinTypes::Of(L"real")));
        Double.Out(L"Out", PinTypes::Of(L"real")).LinkTo(MeasureResult.Pin(L"Widths"));
        MeasureResult.Pin(L"InWidths").Default(L"2.5");

        StandIn::GraphRef Events = Door.EventGraph();
        const auto Named = [](StandIn::NodeRef Node, const std::wstring& Name) {
            Node.Record()->Name = Name;
            return Node;
        };
        StandIn::NodeRef BindOpened = Named(Events.AddDelegate(OnOpened), L"BindOpened");
        StandIn::NodeRef BindRing = Named(Events.AddDelegate(OnRing), L"BindRing");
        StandIn::NodeRef BindClick = Named(
            Events.AddDelegate(StandIn::PropertyRef(Scene.Objects, ButtonClass.Record()->FindProperty(L"OnClicked"))),
            L"BindClick");
        StandIn::NodeRef Prepare = Events.Node(L"Prepare");
        Events.Event(L"ReceiveBeginPlay").Pin(L"then").LinkTo(Prepare.In(L"execute", PinTypes::Exec()));
        Prepare.Out(L"then", PinTypes::Exec()).LinkTo(BindOpened.Pin(L"execute"));
        BindOpened.Pin(L"then").LinkTo(BindRing.Pin(L"execute"));
        BindRing.Pin(L"then").LinkTo(BindClick.Pin(L"execute"));
        Events.VariableGet(L"Bell").Pin(L"Bell").LinkTo(BindRing.Pin(L"self"));
        Events.VariableGet(L"Button").Pin(L"Button").LinkTo(BindClick.Pin(L"self"));
        StandIn::NodeRef Handler = Events.CustomEvent(L"Handle Opened");
        BindOpened.Bind(Handler);
        Handler.Pin(L"then").LinkTo(Events.Call(L"CallOpen", Open).Pin(L"execute"));
        StandIn::NodeRef RingHandler = Events.CustomEvent(L"Handle Ring");
        BindRing.Bind(RingHandler);
        RingHandler.Pin(L"then").LinkTo(Events.Node(L"Ding").In(L"execute", PinTypes::Exec()));
        StandIn::NodeRef ClickHandler = Events.CustomEvent(L"Handle Click");
        BindClick.Bind(ClickHandler);
        ClickHandler.Pin(L"then").LinkTo(Events.Node(L"Glow").In(L"execute", PinTypes::Exec()));
        StandIn::NodeRef Clicked = Events.ComponentBoundEvent(L"Button", L"OnClicked", L"BndEvt__Button_OnClicked");
        Clicked.Pin(L"then").LinkTo(Events.Call(L"CallHandleOpened", HandleOpened).Pin(L"execute"));

        // What the editor knows once the generated code is compiled: the class, and what its header declares.
        Scene.Editor.OnCompiled = [this, ButtonClass, BellClass] {
            StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
            // The delegate type the generated header declares for OnOpened.
            Native.Property(EPropertyKind::MulticastDelegate, L"OnOpened")
                .Of(Native.Function(OnOpenedType.substr(1) + L"__DelegateSignature"));
            Native.Property(EPropertyKind::Object, L"Button").Of(ButtonClass);
            Native.Property(EPropertyKind::Object, L"Bell").Of(BellClass);
            Native.Property(EPropertyKind::Float, L"Width");
            for (const wchar_t* Name : {L"Open", L"Open_Deprecated"})
            {
                Native.Function(Name).Param(EPropertyKind::Float, L"SpeedFactor");
            }
            for (const wchar_t* Name : {L"Measure", L"Measure_Deprecated"})
            {
                StandIn::FunctionRef Made = Native.Function(Name);
                Made.Param(EPropertyKind::Float, L"InWidth");
                Made.Param(EPropertyKind::Float, L"Widths").Flags(PropertyFlags::OutParm);
                Made.Param(EPropertyKind::Float, L"InWidths").Flags(PropertyFlags::OutParm);
            }
            for (const wchar_t* Name :
                 {L"HandleOpened", L"HandleOpened_Deprecated", L"HandleRing", L"HandleRing_Deprecated", L"HandleClick",
                  L"HandleClick_Deprecated", L"Button_OnClicked", L"Button_OnClicked_Deprecated"})
            {
                Native.Function(Name);
            }
            if (AlsoCompiled)
            {
                AlsoCompiled(Native);
            }
        };
    }

    Results Convert()
    {
        EXPECT_TRUE(Collect(Door.Get()).IsValid());
        PlaceOutputs();
        Core->ForEachDependencyNode([](DependencyNode& Node) {
            Node.ConversionSettings.TypeName = L"Door";
            Node.ConversionSettings.OutputFileName = L"Door";
        });
        return Core->Quorify(nullptr);
    }
    Texts Edits(const std::wstring& Prefix) const { return Scene.Editing.LogOf(Prefix); }
    // The door's own delegate OnOpened.
    StandIn::PropertyRef OnOpened()
    {
        return StandIn::PropertyRef(Scene.Objects, Door.GeneratedClass().Record()->FindProperty(L"OnOpened"));
    }
    // A custom event named Name bound by a new add-delegate node of Delegate named Binding, in the event graph; the
    // door's class has the event's function, and the compiled class its C++ name and "_Deprecated" version.
    StandIn::NodeRef BindHandler(const StandIn::PropertyRef& Delegate, const std::wstring& Binding,
                                 const std::wstring& Name)
    {
        Door.GeneratedClass().Function(Name);
        StandIn::GraphRef Events = Door.EventGraph();
        StandIn::NodeRef Made = Events.AddDelegate(Delegate);
        Made.Record()->Name = Binding;
        Made.Bind(Events.CustomEvent(Name));
        std::wstring CppName = Name;
        std::erase(CppName, L' ');
        NativeHandlers.push_back(CppName);
        return Made;
    }

    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::ClassRef Bell{Scene.Objects, nullptr};
    std::wstring OnOpenedType = L"FOnOpened";
    GraphReading Graphs{Door};
    // What else the compiled native class declares, for a test's additions.
    std::function<void(StandIn::ClassRef&)> AlsoCompiled = [this](StandIn::ClassRef& Native) {
        for (const std::wstring& Name : NativeHandlers)
        {
            Native.Function(Name);
            Native.Function(Name + L"_Deprecated");
        }
    };
    std::vector<std::wstring> NativeHandlers;
};

TEST_F(GraphPassRunTest, AfterTheRunTheGraphsCallTheNativeFunctionsAndKeepEveryLink)
{
    const Texts Before = StandIn::LinksOf(*Door.Record());

    const Results R = Convert();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // The compiled header declares what the editor was told the class has.
    const std::string Header = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
    for (const char* Declaration :
         {"void Open(float SpeedFactor);", "void HandleOpened();", "void Button_OnClicked();",
          "void Open_Deprecated(float SpeedFactor);", "void HandleOpened_Deprecated();",
          "void Button_OnClicked_Deprecated();", "void Measure(float InWidth, float& Widths, float& InWidths);"})
    {
        EXPECT_NE(Header.find(Declaration), std::string::npos) << Declaration;
    }
    // The events now override the native deprecated versions, the functions implement their own (each terminator
    // marked for change and each entry refreshed without its function updated), and the calls reach the native
    // functions. The construction script's component went, and the editor was told.
    EXPECT_EQ(Graphs.Names(L"K2Node_FunctionEntry_Open"), L"Door::Open_Deprecated");
    EXPECT_EQ(Graphs.Names(L"K2Node_FunctionEntry_Measure"), L"Door::Measure_Deprecated");
    EXPECT_EQ(Graphs.Names(L"K2Node_Event_0"), L"Door::HandleOpened_Deprecated");
    EXPECT_EQ(Graphs.Names(L"K2Node_Event_1"), L"Door::HandleRing_Deprecated");
    EXPECT_EQ(Graphs.Names(L"K2Node_Event_2"), L"Door::HandleClick_Deprecated");
    EXPECT_EQ(Graphs.Names(L"K2Node_Event_3"), L"Door::Button_OnClicked_Deprecated");
    EXPECT_EQ(Graphs.Calls(L"CallOpen"), L"Door::Open");
    EXPECT_EQ(Graphs.Calls(L"CallHandleOpened"), L"Door::HandleOpened");
    EXPECT_EQ(Edits(L"Modify:K2Node_Function"),
              (Texts{L"Modify:K2Node_FunctionEntry_Open", L"Modify:K2Node_FunctionEntry_Measure",
                     L"Modify:K2Node_FunctionResult_Measure"}));
    EXPECT_EQ(Edits(L"RefreshFunctionEntry"), (Texts{L"RefreshFunctionEntry:K2Node_FunctionEntry_Open=false",
                                                     L"RefreshFunctionEntry:K2Node_FunctionEntry_Measure=false"}));
    EXPECT_EQ(Edits(L"NotifyRemoved"), Texts{L"NotifyRemoved:Button"});
    // Every link is back, on the nodes that replaced the events and on the parameters' native names; but the binding
    // of the door's own delegate is gone, its predecessor leading to its successor, and the other bindings reach
    // the native handlers through create-delegate nodes instead of the replaced events.
    EXPECT_EQ(Before,
              (Texts{L"EventGraph: BindOpened.then -> BindRing.execute",
                     L"EventGraph: BindRing.then -> BindClick.execute",
                     L"EventGraph: Prepare.then -> BindOpened.execute",
                     L"EventGraph: K2Node_Event_ReceiveBeginPlay.then -> Prepare.execute",
                     L"EventGraph: GetBell.Bell -> BindRing.self",
                     L"EventGraph: GetButton.Button -> BindClick.self",
                     L"EventGraph: K2Node_CustomEvent_Handle Opened.OutputDelegate -> BindOpened.Delegate",
                     L"EventGraph: K2Node_CustomEvent_Handle Opened.then -> CallOpen.execute",
                     L"EventGraph: K2Node_CustomEvent_Handle Ring.OutputDelegate -> BindRing.Delegate",
                     L"EventGraph: K2Node_CustomEvent_Handle Ring.then -> Ding.execute",
                     L"EventGraph: K2Node_CustomEvent_Handle Click.OutputDelegate -> BindClick.Delegate",
                     L"EventGraph: K2Node_CustomEvent_Handle Click.then -> Glow.execute",
                     L"EventGraph: K2Node_ComponentBoundEvent_BndEvt__Button_OnClicked.then -> "
                     L"CallHandleOpened.execute",
                     L"Open: K2Node_FunctionEntry_Open.then -> K2Node_CallDelegate_OnOpened.execute",
                     L"Open: K2Node_FunctionEntry_Open.Speed Factor -> Print.Value",
                     L"Measure: K2Node_FunctionEntry_Measure.then -> K2Node_FunctionResult_Measure.execute",
                     L"Measure: K2Node_FunctionEntry_Measure.Width -> Double.In",
                     L"Measure: Double.Out -> K2Node_FunctionResult_Measure.Widths"}));
    EXPECT_EQ(StandIn::LinksOf(*Door.Record()),
              (Texts{L"EventGraph: BindRing.then -> BindClick.execute",
                     L"EventGraph: Prepare.then -> BindRing.execute",
                     L"EventGraph: K2Node_Event_ReceiveBeginPlay.then -> Prepare.execute",
                     L"EventGraph: GetBell.Bell -> BindRing.self",
                     L"EventGraph: GetButton.Button -> BindClick.self",
                     L"EventGraph: K2Node_Event_0.then -> CallOpen.execute",
                     L"EventGraph: K2Node_Event_1.then -> Ding.execute",
                     L"EventGraph: K2Node_Event_2.then -> Glow.execute",
                     L"EventGraph: K2Node_CreateDelegate_0.OutputDelegate -> BindRing.Delegate",
                     L"EventGraph: K2Node_CreateDelegate_1.OutputDelegate -> BindClick.Delegate",
                     L"EventGraph: K2Node_Event_3.then -> CallHandleOpened.execute",
                     L"Open: K2Node_FunctionEntry_Open.then -> K2Node_CallDelegate_OnOpened.execute",
                     L"Open: K2Node_FunctionEntry_Open.SpeedFactor -> Print.Value",
                     L"Measure: K2Node_FunctionEntry_Measure.then -> K2Node_FunctionResult_Measure.execute",
                     L"Measure: K2Node_FunctionEntry_Measure.InWidth -> Double.In",
                     L"Measure: Double.Out -> K2Node_FunctionResult_Measure.Widths"}));
}

TEST_F(GraphPassRunTest, TheBindingOfTheDoorsOwnDelegateGoesAndTheNativeConstructorBindsItsHandlerOnce)
{
    ASSERT_EQ(Convert().Code, 1u);

    const std::string Source = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp");
    EXPECT_EQ(CountOf(Source, "OnOpened.AddDynamic(this, &ADoor::HandleOpened);"), 1u) << Source;
    EXPECT_EQ(CountOf(Source, "AddDynamic"), 2u) << Source;
    // The Blueprint binds it no more: the node went, its execution predecessor leads to its successor; the broadcast
    // names the native delegate.
    EXPECT_FALSE(Graphs.NodeNamed(L"BindOpened"));
    EXPECT_EQ(Graphs.LinkedTo(L"BindRing", L"execute"), Texts{L"Prepare.then"});
    EXPECT_EQ(Graphs.Names(L"K2Node_CallDelegate_OnOpened"), L"Door::OnOpened");
    EXPECT_EQ(Edits(L"DestroyNode:Bind"), Texts{L"DestroyNode:BindOpened"});
}

TEST_F(GraphPassRunTest, ABindingOfTheDoorsOwnDelegateThatTheNativeClassDoesNotMakeStaysInTheBlueprint)
{
    // The door's OnClosed is bound to an event that is not a custom event: the generated constructor does not bind
    // it, so the Blueprint's binding is all there is and must stay.
    const StandIn::PropertyRef OnClosed = Door.Variable(EPropertyKind::MulticastDelegate, L"OnClosed")
                                              .Of(Door.GeneratedClass().Function(L"OnClosed__DelegateSignature"));
    StandIn::GraphRef Events = Door.EventGraph();
    StandIn::NodeRef BindClosed = Events.AddDelegate(OnClosed);
    BindClosed.Record()->Name = L"BindClosed";
    Events.Event(L"ReceiveEndPlay").Pin(L"then").LinkTo(BindClosed.Pin(L"execute"));
    BindClosed.Bind(Events.Event(L"ReceiveDestroyed"));

    ASSERT_EQ(Convert().Code, 1u);

    EXPECT_EQ(CountOf(Scene.Project.ReadFile("Source/Sample/Private/Door.cpp"), "OnClosed.AddDynamic"), 0u);
    ASSERT_TRUE(Graphs.NodeNamed(L"BindClosed"));
    EXPECT_EQ(Graphs.LinkedTo(L"BindClosed", L"Delegate"), Texts{L"K2Node_Event_ReceiveDestroyed.OutputDelegate"});
    EXPECT_EQ(Graphs.LinkedTo(L"BindClosed", L"execute"), Texts{L"K2Node_Event_ReceiveEndPlay.then"});
}

TEST_F(GraphPassRunTest, OnlyBindingsOfTheDoorsOwnOnOpenedOnItselfMoveToTheConstructor)
{
    // Beside its own binding, the door binds OnOpened through a self node, the OnOpened of a neighbour (another
    // door) and that of its bell (twice), each to a handler of its own.
    Door.Variable(EPropertyKind::Object, L"Neighbour").Of(Door.GeneratedClass());
    StandIn::GraphRef Events = Door.EventGraph();
    const auto Named = [](StandIn::NodeRef Node, const std::wstring& Name) {
        Node.Record()->Name = Name;
        return Node;
    };
    StandIn::NodeRef BindSelf = BindHandler(OnOpened(), L"BindSelf", L"Handle Self Opened");
    Named(Events.Node(L"Self", StandIn::ENodeKind::Self), L"Self").Pin(L"self").LinkTo(BindSelf.Pin(L"self"));
    StandIn::NodeRef BindNeighbour = BindHandler(OnOpened(), L"BindNeighbour", L"Handle Neighbour Opened");
    Named(Events.VariableGet(L"Neighbour"), L"GetNeighbour").Pin(L"Neighbour").LinkTo(BindNeighbour.Pin(L"self"));
    const StandIn::PropertyRef BellOpened(Scene.Objects, Bell.Record()->FindProperty(L"OnOpened"));
    StandIn::NodeRef BindBell = BindHandler(BellOpened, L"BindBell", L"Handle Bell Opened");
    Named(Events.VariableGet(L"Bell"), L"GetBellAgain").Pin(L"Bell").LinkTo(BindBell.Pin(L"self"));
    // Not wired to the bell yet, but the bell's delegate all the same.
    StandIn::NodeRef BindLooseBell = BindHandler(BellOpened, L"BindLooseBell", L"Handle Loose Bell Opened");
    // Each runs at begin play, after the fixture's bindings, behind a step of its own.
    StandIn::PinRef Previous = StandIn::NodeRef(Graphs.NodeNamed(L"BindClick")).Pin(L"then");
    for (const StandIn::NodeRef& Binding : {BindSelf, BindNeighbour, BindBell, BindLooseBell})
    {
        StandIn::NodeRef Step = Events.Node(L"Then" + Binding.Record()->Name);
        Previous.LinkTo(Step.In(L"execute", PinTypes::Exec()));
        Step.Out(L"then", PinTypes::Exec()).LinkTo(Binding.Pin(L"execute"));
        Previous = Binding.Pin(L"then");
    }
    AlsoCompiled = [Handlers = AlsoCompiled](StandIn::ClassRef& Native) {
        Handlers(Native);
        Native.Property(EPropertyKind::Object, L"Neighbour").Of(Native);
    };

    const Results R = Convert();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // The constructor binds the door's own OnOpened twice, and nothing else of the new handlers.
    const std::string Source = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp");
    EXPECT_EQ(CountOf(Source, "\tOnOpened.AddDynamic(this, &ADoor::HandleOpened);"), 1u) << Source;
    EXPECT_EQ(CountOf(Source, "\tOnOpened.AddDynamic(this, &ADoor::HandleSelfOpened);"), 1u) << Source;
    EXPECT_EQ(CountOf(Source, "AddDynamic"), 3u) << Source;
    EXPECT_EQ(Edits(L"DestroyNode:Bind"), (Texts{L"DestroyNode:BindOpened", L"DestroyNode:BindSelf"}));
    // The other bindings stay, each with its target and a create-delegate node of its native handler.
    for (const auto& [Binding, Delegate, Target, Handler] :
         {std::tuple{L"BindNeighbour", L"Door::OnOpened", Texts{L"GetNeighbour.Neighbour"}, L"HandleNeighbourOpened"},
          std::tuple{L"BindBell", L"SampleBell::OnOpened", Texts{L"GetBellAgain.Bell"}, L"HandleBellOpened"},
          std::tuple{L"BindLooseBell", L"SampleBell::OnOpened", Texts{}, L"HandleLooseBellOpened"}})
    {
        SCOPED_TRACE(WideToUtf8(Binding));
        EXPECT_EQ(Graphs.Names(Binding), Delegate);
        EXPECT_EQ(Graphs.LinkedTo(Binding, L"self"), Target);
        EXPECT_EQ(Graphs.LinkedTo(Binding, L"execute"), Texts{std::wstring(L"Then") + Binding + L".then"});
        const Texts Linked = Graphs.LinkedTo(Binding, L"Delegate");
        ASSERT_EQ(Linked.size(), 1u);
        const std::shared_ptr<StandIn::NodeRecord> Bound = Graphs.NodeNamed(Linked[0].substr(0, Linked[0].find(L'.')));
        ASSERT_TRUE(Bound);
        EXPECT_EQ(Bound->Kind, StandIn::ENodeKind::CreateDelegate);
        EXPECT_EQ(Bound->FunctionName, Handler);
    }
}

TEST_F(GraphPassRunTest, AHandlerNamedLikeADeprecatedVersionIsBoundByItsOwnNativeName)
{
    // The user kept an old handler as "Old Ring_Deprecated", bound to the bell's OnRing at begin play (another
    // object's delegate: the binding stays in the Blueprint, through the handler's native function).
    StandIn::NodeRef BindOld = BindHandler(StandIn::PropertyRef(Scene.Objects, Bell.Record()->FindProperty(L"OnRing")),
                                           L"BindOld", L"Old Ring_Deprecated");
    StandIn::NodeRef(Graphs.NodeNamed(L"BindClick")).Pin(L"then").LinkTo(BindOld.Pin(L"execute"));
    Door.EventGraph().VariableGet(L"Bell").Pin(L"Bell").LinkTo(BindOld.Pin(L"self"));

    const Results R = Convert();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    EXPECT_NE(Scene.Project.ReadFile("Source/Sample/Public/Door.h").find("void OldRing_Deprecated();"),
              std::string::npos);
    EXPECT_EQ(Graphs.BoundFunction(L"BindOld"), L"OldRing_Deprecated");
}

TEST_F(GraphPassRunTest, AnUnbindingNamesTheFunctionItsBindingNamesAfterTheRun)
{
    // "Arm" binds the door's OnOpened to "Handle Armed Opened" (not at begin play: the binding stays in the
    // Blueprint). "Disarm" unbinds that, then the door's "Handle Opened" (bound at begin play, by the constructor
    // after the run) and the bell's OnRing from "Handle Ring" (another object's delegate, bound at begin play). A
    // macro instance takes "Handle Opened" as a delegate too.
    StandIn::GraphRef Events = Door.EventGraph();
    const auto DeclaredEvent = [&](const std::wstring& Name) {
        Door.GeneratedClass().Function(Name);
        NativeHandlers.push_back(Name);
        return Events.CustomEvent(Name);
    };
    DeclaredEvent(L"Arm").Pin(L"then").LinkTo(
        BindHandler(OnOpened(), L"BindArmed", L"Handle Armed Opened").Pin(L"execute"));
    StandIn::PinRef Previous = DeclaredEvent(L"Disarm").Pin(L"then");
    const auto Unbind = [&](const StandIn::PropertyRef& Delegate, const std::wstring& Name,
                            const std::wstring& Handler) {
        StandIn::NodeRef Made = Events.RemoveDelegate(Delegate);
        Made.Record()->Name = Name;
        Made.Bind(StandIn::NodeRef(Graphs.NodeNamed(L"K2Node_CustomEvent_" + Handler)));
        Previous.LinkTo(Made.Pin(L"execute"));
        Previous = Made.Pin(L"then");
        return Made;
    };
    Unbind(OnOpened(), L"UnbindArmed", L"Handle Armed Opened");
    Unbind(OnOpened(), L"UnbindOpened", L"Handle Opened");
    StandIn::NodeRef UnbindRing = Unbind(StandIn::PropertyRef(Scene.Objects, Bell.Record()->FindProperty(L"OnRing")),
                                         L"UnbindRing", L"Handle Ring");
    StandIn::NodeRef GetBell = Events.VariableGet(L"Bell");
    GetBell.Record()->Name = L"GetBellToUnbind";
    GetBell.Pin(L"Bell").LinkTo(UnbindRing.Pin(L"self"));
    StandIn::NodeRef Forward = Events.Node(L"ForwardHandler", StandIn::ENodeKind::MacroInstance);
    StandIn::NodeRef(Graphs.NodeNamed(L"K2Node_CustomEvent_Handle Opened"))
        .Pin(L"OutputDelegate")
        .LinkTo(Forward.UserPin(L"Handler", 0, PinTypes::Of(L"delegate")));

    const Results R = Convert();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    const std::string Source = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp");
    EXPECT_EQ(CountOf(Source, "\tOnOpened.AddDynamic(this, &ADoor::HandleOpened);"), 1u) << Source;
    EXPECT_EQ(CountOf(Source, "&ADoor::HandleArmedOpened);"), 0u) << Source;
    ASSERT_TRUE(Graphs.NodeNamed(L"BindArmed"));
    // Each unbinding names the delegate and the object its binding names, and the function that binding (in the
    // Blueprint or in the constructor) names now, keeping its place in the flow.
    for (const auto& [Unbinding, Delegate, Target, Handler, Predecessor] :
         {std::tuple{L"UnbindArmed", L"Door::OnOpened", Texts{}, Graphs.BoundFunction(L"BindArmed"),
                     L"Door::Disarm_Deprecated"},
          std::tuple{L"UnbindOpened", L"Door::OnOpened", Texts{}, std::wstring(L"HandleOpened"), L"UnbindArmed.then"},
          std::tuple{L"UnbindRing", L"SampleBell::OnRing", Texts{L"GetBellToUnbind.Bell"},
                     Graphs.BoundFunction(L"BindRing"), L"UnbindOpened.then"}})
    {
        SCOPED_TRACE(WideToUtf8(Unbinding));
        EXPECT_EQ(Graphs.Names(Unbinding), Delegate);
        EXPECT_EQ(Graphs.LinkedTo(Unbinding, L"self"), Target);
        EXPECT_EQ(Graphs.BoundFunction(Unbinding), Handler);
        EXPECT_EQ(Graphs.PredecessorsOf(Unbinding), Texts{Predecessor});
    }
    EXPECT_EQ(Graphs.BoundFunction(L"BindArmed"), L"HandleArmedOpened");
    EXPECT_EQ(Graphs.BoundFunction(L"BindRing"), L"HandleRing");
    EXPECT_EQ(Graphs.BoundFunction(L"ForwardHandler", L"Handler"), L"HandleOpened");
}

// How a binding of the door's own OnOpened is reached: Wire links the binding's "execute" into the door's event
// graph, whose begin-play chain ends at BindClick.then. Only a binding begin play always makes, before anything on
// its way calls, unbinds or clears OnOpened, moves to the constructor; every other keeps its links and reaches its
// handler after the run.
class BindingPathRunTest;
struct FBindingPath
{
    const char* Name;
    std::function<void(BindingPathRunTest&, StandIn::NodeRef&)> Wire;
    bool bMovesToConstructor;
    // What leads into the binding after the run, or into its successor when it moved (an event as the function
    // its node overrides).
    Texts PredecessorsAfter;

    friend void PrintTo(const FBindingPath& Path, std::ostream* Out) { *Out << Path.Name; }
};

class BindingPathRunTest : public GraphPassRunTest, public testing::WithParamInterface<FBindingPath>
{
public:
    StandIn::GraphRef Events() { return Door.EventGraph(); }
    // A custom event the class declares, which the run turns into an override of its native "_Deprecated" version.
    StandIn::NodeRef DeclaredEvent(const std::wstring& Name)
    {
        Door.GeneratedClass().Function(Name);
        NativeHandlers.push_back(Name);
        return Events().CustomEvent(Name);
    }
    StandIn::NodeRef Node(const std::wstring& Name) const { return StandIn::NodeRef(Graphs.NodeNamed(Name)); }
    StandIn::PinRef EndOfBeginPlay() const { return Node(L"BindClick").Pin(L"then"); }
    // A node that always goes on.
    StandIn::NodeRef Step(const std::wstring& Name)
    {
        StandIn::NodeRef Made = Events().Node(Name);
        Made.In(L"execute", PinTypes::Exec());
        Made.Out(L"then", PinTypes::Exec());
        return Made;
    }
    StandIn::FunctionRef DoorFunction(const std::wstring& Name)
    {
        return StandIn::FunctionRef(Scene.Objects, Door.GeneratedClass().Record()->FindFunction(Name, false));
    }
    // The OnOpened of the door, or of its bell.
    StandIn::PropertyRef OnOpenedOf(bool bBell)
    {
        return bBell ? StandIn::PropertyRef(Scene.Objects, Bell.Record()->FindProperty(L"OnOpened")) : OnOpened();
    }
    // Names the node, which always goes on, and puts it between the end of begin play and the binding.
    void Before(StandIn::NodeRef& Bind, StandIn::NodeRef Node, const std::wstring& Name)
    {
        Node.Record()->Name = Name;
        EndOfBeginPlay().LinkTo(Node.Pin(L"execute"));
        Node.Pin(L"then").LinkTo(Bind.Pin(L"execute"));
    }
    // A function of an engine library whose call resumes later.
    StandIn::FunctionRef LatentFunction(const std::wstring& Name)
    {
        return Build.NativeClass(L"SystemLibrary", Build.Object(), L"Engine").Function(Name).Meta(L"Latent");
    }
};

TEST_P(BindingPathRunTest, OnlyABindingBeginPlayAlwaysMakesMovesToTheConstructor)
{
    const FBindingPath& Path = GetParam();
    StandIn::NodeRef Bind = BindHandler(OnOpened(), L"BindPathOpened", L"Handle Path Opened");
    Bind.Pin(L"then").LinkTo(Events().Node(L"Beep").In(L"execute", PinTypes::Exec()));
    Path.Wire(*this, Bind);

    const Results R = Convert();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    const std::string Source = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp");
    EXPECT_EQ(CountOf(Source, "\tOnOpened.AddDynamic(this, &ADoor::HandleOpened);"), 1u)
        << "begin play's own binding moves all the same\n"
        << Source;
    EXPECT_EQ(CountOf(Source, "\tOnOpened.AddDynamic(this, &ADoor::HandlePathOpened);"),
              Path.bMovesToConstructor ? 1u : 0u)
        << Source;
    if (Path.bMovesToConstructor)
    {
        EXPECT_FALSE(Graphs.NodeNamed(L"BindPathOpened"));
        EXPECT_EQ(Graphs.PredecessorsOf(L"Beep"), Path.PredecessorsAfter);
        return;
    }
    // The binding stays with its links, bound to the native handler through a create-delegate node.
    ASSERT_TRUE(Graphs.NodeNamed(L"BindPathOpened"));
    EXPECT_EQ(Graphs.Names(L"BindPathOpened"), L"Door::OnOpened");
    EXPECT_EQ(Graphs.PredecessorsOf(L"BindPathOpened"), Path.PredecessorsAfter);
    EXPECT_EQ(Graphs.LinkedTo(L"BindPathOpened", L"then"), Texts{L"Beep.execute"});
    const Texts Linked = Graphs.LinkedTo(L"BindPathOpened", L"Delegate");
    ASSERT_EQ(Linked.size(), 1u);
    const std::shared_ptr<StandIn::NodeRecord> Bound = Graphs.NodeNamed(Linked[0].substr(0, Linked[0].find(L'.')));
    ASSERT_TRUE(Bound);
    EXPECT_EQ(Bound->Kind, StandIn::ENodeKind::CreateDelegate);
    EXPECT_EQ(Bound->FunctionName, L"HandlePathOpened");
}

const FBindingPath BindingPaths[] = {
    {"ThroughACallAndAVariableSet",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         StandIn::NodeRef Measure = Test.Events().Call(L"MeasureFirst", Test.DoorFunction(L"Measure"));
         StandIn::NodeRef SetWidth = Test.Events().VariableSet(L"Width");
         Test.EndOfBeginPlay().LinkTo(Measure.Pin(L"execute"));
         Measure.Pin(L"then").LinkTo(SetWidth.Pin(L"execute"));
         SetWidth.Pin(L"then").LinkTo(Bind.Pin(L"execute"));
     },
     true, Texts{L"SetWidth.then"}},
    {"AfterABroadcastOfIt",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         Test.Before(Bind, Test.Events().CallDelegate(Test.OnOpenedOf(false)), L"Broadcast");
     },
     false, Texts{L"Broadcast.then"}},
    {"AfterACallThatBroadcastsIt",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         Test.Before(Bind, Test.Events().Call(L"OpenFirst", Test.DoorFunction(L"Open")), L"OpenFirst");
     },
     false, Texts{L"OpenFirst.then"}},
    {"AfterAnUnbindingOfIt",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         StandIn::NodeRef Unbind = Test.Events().RemoveDelegate(Test.OnOpenedOf(false));
         Unbind.Bind(Test.Node(L"K2Node_CustomEvent_Handle Path Opened"));
         Test.Before(Bind, Unbind, L"Unbind");
     },
     false, Texts{L"Unbind.then"}},
    {"AfterABroadcastOfTheBellsOnOpened",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         StandIn::NodeRef Broadcast = Test.Events().CallDelegate(Test.OnOpenedOf(true));
         Test.Events().VariableGet(L"Bell").Pin(L"Bell").LinkTo(Broadcast.Pin(L"self"));
         Test.Before(Bind, Broadcast, L"BroadcastBell");
     },
     true, Texts{L"BroadcastBell.then"}},
    {"Armed",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         Test.DeclaredEvent(L"Arm").Pin(L"then").LinkTo(Bind.Pin(L"execute"));
     },
     false, Texts{L"Door::Arm_Deprecated"}},
    {"BehindABranch",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         StandIn::NodeRef Branch = Test.Events().Node(L"Branch");
         Test.EndOfBeginPlay().LinkTo(Branch.In(L"execute", PinTypes::Exec()));
         Branch.In(L"Condition", PinTypes::Of(L"bool"));
         Branch.Out(L"then", PinTypes::Exec()).LinkTo(Bind.Pin(L"execute"));
         Branch.Out(L"else", PinTypes::Exec());
     },
     false, Texts{L"Branch.then"}},
    {"ASecondEventOnTheWay",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         StandIn::NodeRef Shared = Test.Step(L"Shared");
         Test.EndOfBeginPlay().LinkTo(Shared.Pin(L"execute"));
         Test.DeclaredEvent(L"Rearm").Pin(L"then").LinkTo(Shared.Pin(L"execute"));
         Shared.Pin(L"then").LinkTo(Bind.Pin(L"execute"));
     },
     false, Texts{L"Shared.then"}},
    {"AfterADelay",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         StandIn::NodeRef Delay = Test.Events().Call(L"Delay", Test.LatentFunction(L"Delay"));
         Test.EndOfBeginPlay().LinkTo(Delay.Pin(L"execute"));
         Delay.Pin(L"then").LinkTo(Bind.Pin(L"execute"));
     },
     false, Texts{L"Delay.then"}},
    {"BehindAGate",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         StandIn::NodeRef Gate = Test.Events().Node(L"Gate", StandIn::ENodeKind::MacroInstance);
         Test.EndOfBeginPlay().LinkTo(Gate.UserPin(L"Enter", 0, PinTypes::Exec()));
         Gate.UserPin(L"Exit", 1, PinTypes::Exec()).LinkTo(Bind.Pin(L"execute"));
     },
     false, Texts{L"Gate.Exit"}},
    {"InALoopNothingStarts",
     [](BindingPathRunTest& Test, StandIn::NodeRef& Bind) {
         StandIn::NodeRef Again = Test.Step(L"Again");
         Again.Pin(L"then").LinkTo(Bind.Pin(L"execute"));
         Test.Node(L"Beep").Out(L"then", PinTypes::Exec()).LinkTo(Again.Pin(L"execute"));
     },
     false, Texts{L"Again.then"}},
};

INSTANTIATE_TEST_SUITE_P(Paths, BindingPathRunTest, testing::ValuesIn(BindingPaths),
                         [](const testing::TestParamInfo<FBindingPath>& Info) { return std::string(Info.param.Name); });

TEST_F(GraphPassRunTest, TwoBlueprintsConvertedTogetherEachBindTheirOwnOnOpenedAndTheOtherKeepsItsBinding)
{
    // The door holds a gate, converted in the same run, whose OnOpened the door binds; the gate binds its own.
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Pawn);
    StandIn::ClassRef GateClass = Gate.GeneratedClass();
    const StandIn::PropertyRef GateOpened = Gate.Variable(EPropertyKind::MulticastDelegate, L"OnOpened")
                                                .Of(GateClass.Function(L"OnOpened__DelegateSignature"));
    StandIn::GraphRef GateEvents = Gate.EventGraph();
    StandIn::NodeRef GateBinding = GateEvents.AddDelegate(GateOpened).Bind(GateEvents.CustomEvent(L"Handle Opened"));
    GateEvents.Event(L"ReceiveBeginPlay").Pin(L"then").LinkTo(GateBinding.Pin(L"execute"));
    Door.Variable(EPropertyKind::Object, L"Gate").Of(GateClass);
    StandIn::NodeRef BindGate = BindHandler(GateOpened, L"BindGate", L"Handle Gate Opened");
    StandIn::NodeRef GetGate = Door.EventGraph().VariableGet(L"Gate");
    GetGate.Record()->Name = L"GetGate";
    GetGate.Pin(L"Gate").LinkTo(BindGate.Pin(L"self"));
    // The gate's context is filled first: the door's delegate type is named apart from the gate's.
    OnOpenedType = L"FOnOpened_DUPLICATE_0";
    AlsoCompiled = [this, Handlers = AlsoCompiled](StandIn::ClassRef& Native) {
        Handlers(Native);
        StandIn::ClassRef NativeGate = Build.NativeClass(L"Gate", Pawn, L"Sample").Prefix(L"A");
        NativeGate.Property(EPropertyKind::MulticastDelegate, L"OnOpened")
            .Of(NativeGate.Function(L"OnOpened__DelegateSignature"));
        NativeGate.Function(L"HandleOpened");
        NativeGate.Function(L"HandleOpened_Deprecated");
        Native.Property(EPropertyKind::Object, L"Gate").Of(NativeGate);
    };
    ASSERT_TRUE(Collect(Door.Get()).IsValid());
    PlaceOutputs();
    Core->ForEachDependencyNode([](DependencyNode& Node) {
        const std::wstring Name = Node.ConversionSettings.TypeName.substr(3);
        Node.ConversionSettings.TypeName = Name;
        Node.ConversionSettings.OutputFileName = Name;
    });

    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // Each header declares its own delegate type, the door's named apart (and the rename reported).
    const std::string GateHeader = Scene.Project.ReadFile("Source/Sample/Public/Gate.h");
    const std::string DoorHeader = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
    EXPECT_EQ(CountOf(GateHeader, "DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened);"), 1u) << GateHeader;
    EXPECT_EQ(CountOf(DoorHeader, "DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened_DUPLICATE_0);"), 1u) << DoorHeader;
    EXPECT_EQ(CountOf(DoorHeader, "\tFOnOpened_DUPLICATE_0 OnOpened;"), 1u) << DoorHeader;
    ASSERT_EQ(R.Renames.size(), 1u);
    EXPECT_EQ(R.Renames[0].PreviousName + L"->" + R.Renames[0].NewName + L"@" + R.Renames[0].OwnerTypeName,
              L"FOnOpened->FOnOpened_DUPLICATE_0@ADoor");
    // Each constructor binds its own class's OnOpened to its own handler, and nothing of the other's.
    const std::string DoorSource = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp");
    EXPECT_EQ(CountOf(DoorSource, "AddDynamic"), 2u) << DoorSource;
    EXPECT_EQ(CountOf(DoorSource, "HandleGateOpened);"), 0u) << DoorSource;
    const std::string GateSource = Scene.Project.ReadFile("Source/Sample/Private/Gate.cpp");
    EXPECT_EQ(CountOf(GateSource, "\tOnOpened.AddDynamic(this, &AGate::HandleOpened);"), 1u) << GateSource;
    EXPECT_EQ(CountOf(GateSource, "AddDynamic"), 1u) << GateSource;
    // Each Blueprint's binding of its own delegate went; the door's binding of the gate's delegate names the native
    // gate's, with its target and the create-delegate node of its native handler.
    EXPECT_EQ(GraphReading(Gate).NodeNamed(L"K2Node_AddDelegate_OnOpened"), nullptr);
    EXPECT_EQ(Graphs.NodeNamed(L"BindOpened"), nullptr);
    EXPECT_EQ(Graphs.Names(L"BindGate"), L"Gate::OnOpened");
    EXPECT_EQ(Graphs.LinkedTo(L"BindGate", L"self"), Texts{L"GetGate.Gate"});
    const Texts Linked = Graphs.LinkedTo(L"BindGate", L"Delegate");
    ASSERT_EQ(Linked.size(), 1u);
    const std::shared_ptr<StandIn::NodeRecord> Bound = Graphs.NodeNamed(Linked[0].substr(0, Linked[0].find(L'.')));
    ASSERT_TRUE(Bound);
    EXPECT_EQ(Bound->Kind, StandIn::ENodeKind::CreateDelegate);
    EXPECT_EQ(Bound->FunctionName, L"HandleGateOpened");
}

TEST_F(GraphPassRunTest, BindingsOfAPlacedActorsAndAComponentsDelegatesKeepTheirClassAndOneLink)
{
    ASSERT_EQ(Convert().Code, 1u);

    // Each binding names the delegate in the class that declares it, its target typed so; its delegate pin has one
    // link, to the create-delegate node of the native handler that took the replaced event's place.
    for (const auto& [Binding, Owner, Delegate, Handler] :
         {std::tuple{L"BindRing", L"SampleBell", L"OnRing", L"HandleRing"},
          std::tuple{L"BindClick", L"SampleButton", L"OnClicked", L"HandleClick"}})
    {
        SCOPED_TRACE(WideToUtf8(Binding));
        EXPECT_EQ(Graphs.Names(Binding), std::wstring(Owner) + L"::" + Delegate);
        EXPECT_EQ(Graphs.NodeNamed(Binding)->FindPin(L"self")->Type->SubCategoryObject.lock()->Name, Owner);
        const Texts Linked = Graphs.LinkedTo(Binding, L"Delegate");
        ASSERT_EQ(Linked.size(), 1u);
        const std::shared_ptr<StandIn::NodeRecord> Bound = Graphs.NodeNamed(Linked[0].substr(0, Linked[0].find(L'.')));
        ASSERT_TRUE(Bound);
        EXPECT_EQ(Bound->Kind, StandIn::ENodeKind::CreateDelegate);
        EXPECT_EQ(Bound->FunctionName, Handler);
    }
}

TEST_F(GraphPassRunTest, ARenamedParameterTakesOverItsOwnPinAloneAndTheResultsOutputsKeepTheirs)
{
    ASSERT_EQ(Convert().Code, 1u);

    // The input's pin was taken over by the pin of its C++ name and removed; on the result node, whose outputs are
    // named like the input's old and new names, no pin was removed and each kept its default or its link.
    EXPECT_EQ(Edits(L"RemovePin:K2Node_Function"), (Texts{L"RemovePin:K2Node_FunctionEntry_Open.Speed Factor",
                                                          L"RemovePin:K2Node_FunctionEntry_Measure.Width"}));
    const std::shared_ptr<StandIn::NodeRecord> Result = Graphs.NodeNamed(L"K2Node_FunctionResult_Measure");
    Texts Pins;
    for (const std::shared_ptr<StandIn::PinRecord>& Pin : Result->Pins)
    {
        Pins.push_back(Pin->Name + (Pin->DefaultValue.empty() ? L"" : L"=" + Pin->DefaultValue));
    }
    EXPECT_EQ(Pins, (Texts{L"execute", L"Widths", L"InWidths=2.5"}));
    EXPECT_EQ(Graphs.LinkedTo(L"K2Node_FunctionResult_Measure", L"Widths"), Texts{L"Double.Out"});
    EXPECT_EQ(Graphs.LinkedTo(L"K2Node_FunctionResult_Measure", L"InWidths"), Texts{});
    EXPECT_EQ(Graphs.LinkedTo(L"K2Node_FunctionEntry_Measure", L"InWidth"), Texts{L"Double.In"});
}

TEST_F(GraphPassRunTest, ARenamedInputTakesOverItsOwnPinAloneAndANearNamedInputKeepsItsLinkAndDefault)
{
    // Fit(Widths, Width): Width is named like the door's variable, so C++ calls it InWidth. The door calls Fit, and so
    // does a gate, which is not converted.
    StandIn::FunctionRef Fit = Door.GeneratedClass().Function(L"Fit");
    Fit.Param(EPropertyKind::Float, L"Widths");
    Fit.Param(EPropertyKind::Float, L"Width");
    StandIn::GraphRef FitGraph = Door.FunctionGraph(Fit);
    StandIn::NodeRef Sum = FitGraph.Node(L"Sum");
    FitGraph.Entry().Pin(L"Widths").LinkTo(Sum.In(L"A", PinTypes::Of(L"real")));
    FitGraph.Entry().Pin(L"Width").LinkTo(Sum.In(L"B", PinTypes::Of(L"real")));
    StandIn::GraphRef Events = Door.EventGraph();
    StandIn::NodeRef CallFit = Events.Call(L"CallFit", Fit);
    CallFit.Pin(L"Widths").Default(L"4.0");
    Events.Node(L"Source").Out(L"Out", PinTypes::Of(L"real")).LinkTo(CallFit.Pin(L"Width"));
    AlsoCompiled = [Handlers = AlsoCompiled](StandIn::ClassRef& Native) {
        Handlers(Native);
        for (const wchar_t* Name : {L"Fit", L"Fit_Deprecated"})
        {
            StandIn::FunctionRef Made = Native.Function(Name);
            Made.Param(EPropertyKind::Float, L"Widths");
            Made.Param(EPropertyKind::Float, L"InWidth");
        }
    };

    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    Gate.Variable(EPropertyKind::Object, L"Front").Of(Door.GeneratedClass());
    StandIn::GraphRef GateEvents = Gate.EventGraph();
    StandIn::NodeRef GateFit = GateEvents.Call(L"GateFit", Fit);
    GateFit.Pin(L"Widths").Default(L"7.0");
    GateEvents.Node(L"GateSource").Out(L"Out", PinTypes::Of(L"real")).LinkTo(GateFit.Pin(L"Width"));
    GateEvents.VariableGet(L"Front").Pin(L"Front").LinkTo(GateFit.Pin(L"self"));

    ASSERT_EQ(Convert().Code, 1u);

    EXPECT_EQ(Edits(L"RemovePin:K2Node_FunctionEntry_Fit"), Texts{L"RemovePin:K2Node_FunctionEntry_Fit.Width"});
    EXPECT_EQ(Graphs.LinkedTo(L"K2Node_FunctionEntry_Fit", L"Widths"), Texts{L"Sum.A"});
    EXPECT_EQ(Graphs.LinkedTo(L"K2Node_FunctionEntry_Fit", L"InWidth"), Texts{L"Sum.B"});
    GraphReading GateGraphs(Gate);
    for (const auto& [Reading, Call, Default, Source] :
         {std::tuple{&Graphs, L"CallFit", L"4.0", L"Source.Out"},
          std::tuple{&GateGraphs, L"GateFit", L"7.0", L"GateSource.Out"}})
    {
        SCOPED_TRACE(WideToUtf8(Call));
        EXPECT_EQ(Reading->Calls(Call), L"Door::Fit");
        EXPECT_EQ(Reading->LinkedTo(Call, L"Widths"), Texts{});
        EXPECT_EQ(Reading->NodeNamed(Call)->FindPin(L"Widths")->DefaultValue, Default);
        EXPECT_EQ(Reading->LinkedTo(Call, L"InWidth"), Texts{Source});
    }
}

TEST_F(GraphPassRunTest, AnEventNodeTheEditorDoesNotMakeFailsTheRunAndTheNextPreQuorifySaysWhatToReload)
{
    Scene.Editing.GraphsRefusingNewNodes.insert(Door.Record()->EventGraphs[0].lock()->Id);

    const Results R = Convert();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"Unable to create an event node to replace K2Node_CustomEvent_Handle Opened in graph, "
                         L"EventGraph" +
                             StopNote(L"BP_Door", L"post-processing BP_Door") +
                             L"\n\nAll modified files have been restored to their original state.\n\nThese assets "
                             L"were changed in the editor, which a restore of files cannot undo; reload them without "
                             L"saving: /Game/BP_Door");
    EXPECT_TRUE(Graphs.NodeNamed(L"K2Node_CustomEvent_Handle Opened"));

    // The files of the run are restored while the door is still on the class they declared: converting it again
    // says which header cannot be read and that the door must be reloaded.
    ASSERT_FALSE(std::filesystem::exists(Scene.Project.Root() / "Source/Sample/Public/Door.h"));
    ASSERT_EQ(Door.Get()->GetParentClass()->GetPathName(), L"/Script/Sample.Door");
    Scene.Logs.clear();
    EXPECT_FALSE(Collect(Door.Get()).IsValid());
    const Texts Errors = LogMessages(2);
    ASSERT_FALSE(Errors.empty());
    EXPECT_EQ(Errors, Texts(Errors.size(), L"The header of /Script/Sample.Door, the parent class of BP_Door, cannot "
                                           L"be read. A run that did not succeed re-parented the Blueprint onto it: "
                                           L"reload /Game/BP_Door without saving, then try again."));
}

// Every place that names a member of a converted door, as the editor makes it: the door itself, the chain below it
// (BP_FrontDoor, its child BP_InnerDoor and grandchild BP_CellarDoor, each on itself, in self context), a gate that
// holds a door and a level script that holds a front door (through their object references). Each member comes twice:
// one whose C++ name differs from its Blueprint name and one whose name is kept. The door's functions and dispatchers
// take two parameters whose C++ names differ from their Blueprint names. The run converts the door alone (the top), the
// front door (the middle, which brings the door) or the cellar door (which brings every Blueprint of the chain): a
// member only the door declares is reached through converted and unconverted Blueprints in between.
enum class EPlace
{
    Door,
    FrontDoor,
    InnerDoor,
    CellarDoor,
    Gate,
    LevelScript
};
enum class EConverted
{
    Top,
    Middle,
    All
};
constexpr EPlace AllPlaces[] = {EPlace::Door,       EPlace::FrontDoor, EPlace::InnerDoor,
                                EPlace::CellarDoor, EPlace::Gate,      EPlace::LevelScript};
enum class EMemberUse
{
    Get,
    Set,
    Call,
    Bind,
    Unbind,
    Clear,
    Broadcast,
    Assign,
    CreateDelegate,
    Override,
    // A call of the parent's version inside a descendant's override of the function.
    ParentCall,
    Spawn
};

struct FMemberUse
{
    EMemberUse Use;
    // The node's name (both nodes of a use share one for a spawn node, which shows both variables).
    const wchar_t* Renamed;
    const wchar_t* Kept;
    // The native member each node reaches after the run.
    const wchar_t* RenamedMember;
    const wchar_t* KeptMember;
};

const FMemberUse MemberUses[] = {
    {EMemberUse::Get, L"GetR", L"GetK", L"Door::DoorState", L"Door::Health"},
    {EMemberUse::Set, L"SetR", L"SetK", L"Door::DoorState", L"Door::Health"},
    {EMemberUse::Call, L"CallR", L"CallK", L"Door::OpenDoor", L"Door::Open"},
    {EMemberUse::Bind, L"BindR", L"BindK", L"Door::OnOpened", L"Door::OnClosed"},
    {EMemberUse::Unbind, L"UnbindR", L"UnbindK", L"Door::OnOpened", L"Door::OnClosed"},
    {EMemberUse::Clear, L"ClearR", L"ClearK", L"Door::OnOpened", L"Door::OnClosed"},
    {EMemberUse::Broadcast, L"BroadcastR", L"BroadcastK", L"Door::OnOpened", L"Door::OnClosed"},
    {EMemberUse::Assign, L"AssignR", L"AssignK", L"Door::OnOpened", L"Door::OnClosed"},
    {EMemberUse::CreateDelegate, L"MakeR", L"MakeK", L"Door::HandleOpened", L"Door::Knock"},
    // The door's graphs implement the native "_Deprecated" versions: the class the door's Blueprint generates has a
    // function for each, which a descendant's override overrides and its parent call runs.
    {EMemberUse::Override, L"OverrideR", L"OverrideK", L"BP_Door_C::OpenDoor_Deprecated",
     L"BP_Door_C::Open_Deprecated"},
    {EMemberUse::ParentCall, L"ParentR", L"ParentK", L"BP_Door_C::OpenDoor_Deprecated", L"BP_Door_C::Open_Deprecated"},
    {EMemberUse::Spawn, L"Spawn", L"Spawn", L"DoorState", L"Health"},
};

// The parameters of the door's functions and dispatchers, by Blueprint name, C++ name in a function and C++ name in a
// dispatcher. In a function the first is named like the door's variable "Open Speed", so C++ names it otherwise; the
// second is named nearer to it than that, so that nothing may find the pin of one by a name like the other's.
struct FSpeedParameter
{
    const wchar_t* Name;
    const wchar_t* InFunction;
    const wchar_t* InDispatcher;
};
const FSpeedParameter SpeedParameters[] = {{L"Open Speed", L"InOpenSpeed", L"OpenSpeed"},
                                           {L"Open Speeds", L"OpenSpeeds", L"OpenSpeeds"}};

const FMemberUse& UseOf(EMemberUse Use)
{
    return *std::find_if(std::begin(MemberUses), std::end(MemberUses),
                         [Use](const FMemberUse& Each) { return Each.Use == Use; });
}

const wchar_t* NameOfPlace(EPlace Place)
{
    switch (Place)
    {
    case EPlace::Door: return L"grandparent";
    case EPlace::FrontDoor: return L"parent";
    case EPlace::InnerDoor: return L"child";
    case EPlace::CellarDoor: return L"grandchild";
    case EPlace::Gate: return L"gate";
    default: return L"level script";
    }
}

class MemberReferenceRunTest : public RunFixture
{
protected:
    MemberReferenceRunTest()
    {
        Door = Build.Blueprint(L"BP_Door", Pawn);
        StandIn::ClassRef DoorClass = Door.GeneratedClass();
        for (const wchar_t* Name : {L"Door State", L"Health"})
        {
            Door.Variable(EPropertyKind::Float, Name, L"1.0").Flags(PropertyFlags::Edit).Meta(L"ExposeOnSpawn", L"true");
        }
        Door.Variable(EPropertyKind::Float, L"Open Speed", L"1.0").Flags(PropertyFlags::Edit);
        for (const wchar_t* Name : {L"On Opened", L"OnClosed"})
        {
            StandIn::FunctionRef Signature = DoorClass.Function(std::wstring(Name) + L"__DelegateSignature");
            for (const FSpeedParameter& Parameter : SpeedParameters)
            {
                Signature.Param(EPropertyKind::Float, Parameter.Name);
            }
            Door.Variable(EPropertyKind::MulticastDelegate, Name).Of(Signature);
        }
        for (const wchar_t* Name : {L"Open Door", L"Open"})
        {
            StandIn::FunctionRef Function = DoorClass.Function(Name);
            for (const FSpeedParameter& Parameter : SpeedParameters)
            {
                Function.Param(EPropertyKind::Float, Parameter.Name);
            }
            Door.FunctionGraph(Function);
        }
        Graphs.emplace(EPlace::Door, Door.EventGraph());
        // The door's events, which create-delegate nodes bind, take the parameters too, and pass them on.
        for (const wchar_t* Name : {L"Handle Opened", L"Knock"})
        {
            StandIn::FunctionRef Function = DoorClass.Function(Name);
            StandIn::NodeRef Event = Graphs.at(EPlace::Door).CustomEvent(Name);
            int Index = 0;
            for (const FSpeedParameter& Parameter : SpeedParameters)
            {
                Function.Param(EPropertyKind::Float, Parameter.Name);
                Event.UserPin(Parameter.Name, 1, PinTypes::Of(L"real"))
                    .LinkTo(Graphs.at(EPlace::Door)
                                .Node(L"Show" + std::wstring(Name) + std::to_wstring(++Index))
                                .In(L"Value", PinTypes::Of(L"real")));
            }
        }
        FrontDoor = Build.Blueprint(L"BP_FrontDoor", DoorClass);
        InnerDoor = Build.Blueprint(L"BP_InnerDoor", FrontDoor.GeneratedClass());
        CellarDoor = Build.Blueprint(L"BP_CellarDoor", InnerDoor.GeneratedClass());
        Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
        Gate.Variable(EPropertyKind::Object, L"Front").Of(DoorClass);
        // The level script is part of its level, as the editor keeps it: the world leads to it.
        LevelScript =
            StandIn::AssetBuilder(Scene).LevelScript(StandIn::AssetBuilder(Scene).World(L"W_Map"), Build.Actor());
        LevelScript.Variable(EPropertyKind::Object, L"Front").Of(FrontDoor.GeneratedClass());
        for (const EPlace Place : {EPlace::FrontDoor, EPlace::InnerDoor, EPlace::CellarDoor, EPlace::Gate,
                                   EPlace::LevelScript})
        {
            StandIn::BlueprintRef Blueprint = BlueprintOf(Place);
            Graphs.emplace(Place, Blueprint.EventGraph());
        }
        for (const EPlace Place : AllPlaces)
        {
            Paths.emplace(Place, BlueprintOf(Place).Record()->PathName());
        }

        // What the generated header declares, as the editor knows it once compiled.
        Scene.Editor.OnCompiled = [this] {
            StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
            for (const std::wstring Name : {L"DoorState", L"Health"})
            {
                if (NotCompiled.contains(Name))
                {
                    continue;
                }
                StandIn::PropertyRef Made = Native.Property(EPropertyKind::Float, Name).Flags(PropertyFlags::Edit);
                if (!NotCompiled.contains(Name + L" ExposeOnSpawn"))
                {
                    Made.Meta(L"ExposeOnSpawn", L"true");
                }
            }
            Native.Property(EPropertyKind::Float, L"OpenSpeed").Flags(PropertyFlags::Edit);
            for (const std::wstring Name : {L"OnOpened", L"OnClosed"})
            {
                if (!NotCompiled.contains(Name))
                {
                    StandIn::FunctionRef Signature = Native.Function(Name + L"__DelegateSignature");
                    for (const FSpeedParameter& Parameter : SpeedParameters)
                    {
                        Signature.Param(EPropertyKind::Float, Parameter.InDispatcher);
                    }
                    Native.Property(EPropertyKind::MulticastDelegate, Name).Of(Signature);
                }
            }
            std::vector<std::wstring> Bases{L"OpenDoor", L"Open", L"HandleOpened", L"Knock"};
            Bases.insert(Bases.end(), DoorBoundEvents.begin(), DoorBoundEvents.end());
            for (const std::wstring& Base : Bases)
            {
                for (const std::wstring& Name : {Base, Base + L"_Deprecated"})
                {
                    if (NotCompiled.contains(Name))
                    {
                        continue;
                    }
                    StandIn::FunctionRef Made = Native.Function(Name);
                    for (const FSpeedParameter& Parameter : SpeedParameters)
                    {
                        Made.Param(EPropertyKind::Float, Parameter.InFunction);
                    }
                }
            }
            for (const std::wstring& Name : AlsoCompiled)
            {
                Native.Function(Name);
            }
            // The classes made for the converted Blueprints below the door, each on the one made for its parent, with
            // the functions their headers declare.
            StandIn::ClassRef Parent = Native;
            for (const EPlace Place : {EPlace::FrontDoor, EPlace::InnerDoor, EPlace::CellarDoor})
            {
                if (!IsConverted(Place))
                {
                    break;
                }
                const std::wstring Name = BlueprintOf(Place).Record()->Name.substr(3);
                Parent = Build.NativeClass(Name, Parent, L"Sample").Prefix(L"A");
                StandIn::CompileNativeClass(Scene, Parent, Scene.Project.SourceDir() / "Sample");
            }
        };
    }

    // The run converts the Blueprint of the place.
    bool IsConverted(EPlace Place) const
    {
        switch (Place)
        {
        case EPlace::Door: return true;
        case EPlace::FrontDoor: return Converted != EConverted::Top;
        case EPlace::InnerDoor:
        case EPlace::CellarDoor: return Converted == EConverted::All;
        default: return false;
        }
    }

    const StandIn::BlueprintRef& BlueprintOf(EPlace Place) const
    {
        switch (Place)
        {
        case EPlace::Door: return Door;
        case EPlace::FrontDoor: return FrontDoor;
        case EPlace::InnerDoor: return InnerDoor;
        case EPlace::CellarDoor: return CellarDoor;
        case EPlace::Gate: return Gate;
        default: return LevelScript;
        }
    }
    // The Blueprint the place's Blueprint derives from.
    const StandIn::BlueprintRef& ParentOf(EPlace Place) const
    {
        return BlueprintOf(Place == EPlace::CellarDoor  ? EPlace::InnerDoor
                           : Place == EPlace::InnerDoor ? EPlace::FrontDoor
                                                        : EPlace::Door);
    }
    // The door's members are the object's own in the door and its descendants, another object's elsewhere.
    static bool OnItself(EPlace Place) { return Place != EPlace::Gate && Place != EPlace::LevelScript; }
    StandIn::ClassRef DoorClass() { return Door.GeneratedClass(); }
    StandIn::FunctionRef DoorFunction(const std::wstring& Name)
    {
        return StandIn::FunctionRef(Scene.Objects, DoorClass().Record()->FindFunction(Name, false));
    }
    StandIn::PropertyRef DoorDelegate(const std::wstring& Name)
    {
        return StandIn::PropertyRef(Scene.Objects, DoorClass().Record()->FindProperty(Name));
    }

    // The node, named, runs after a node "Before<Name>" and before a node "After<Name>".
    static void InFlow(StandIn::GraphRef& Graph, const StandIn::NodeRef& Node)
    {
        const std::wstring& Name = Node.Record()->Name;
        Graph.Node(L"Before" + Name).Out(L"then", PinTypes::Exec()).LinkTo(Node.Pin(L"execute"));
        Node.Pin(L"then").LinkTo(Graph.Node(L"After" + Name).In(L"execute", PinTypes::Exec()));
    }
    // Each parameter input of the node takes a value or a link, the first a value on a node of a renamed member and a
    // link on one of a kept member, the second the other way round. The link comes from the output of the same name
    // of From (an override giving out the parameters), or else from a node of its own.
    static void FeedParameters(StandIn::GraphRef& Graph, const StandIn::NodeRef& Node, bool bRenamed,
                               const StandIn::NodeRef* From = nullptr)
    {
        bool bValue = bRenamed;
        int Index = 0;
        for (const FSpeedParameter& Parameter : SpeedParameters)
        {
            ++Index;
            if (bValue)
            {
                Node.Pin(Parameter.Name).Default(L"4.5");
            }
            else if (From != nullptr)
            {
                From->Pin(Parameter.Name).LinkTo(Node.Pin(Parameter.Name));
            }
            else
            {
                Graph.Node(L"Source" + Node.Record()->Name + std::to_wstring(Index))
                    .Out(L"Out", PinTypes::Of(L"real"))
                    .LinkTo(Node.Pin(Parameter.Name));
            }
            bValue = !bValue;
        }
    }
    // The event bound through the binding node gives out the delegate's parameters, as the editor makes a matching
    // event; each is linked on.
    static void BindEvent(StandIn::GraphRef& Graph, StandIn::NodeRef Binding, StandIn::NodeRef Event)
    {
        if (Binding.Record()->Kind != StandIn::ENodeKind::AssignDelegate)
        {
            Binding.Bind(Event);
        }
        StandIn::GraphEdit::ReconstructNode(Event.Record());
        int Index = 0;
        for (const FSpeedParameter& Parameter : SpeedParameters)
        {
            Event.Pin(Parameter.Name)
                .LinkTo(Graph.Node(L"Show" + Event.Record()->Name + std::to_wstring(++Index))
                            .In(L"Value", PinTypes::Of(L"real")));
        }
    }
    // The custom event a binding node of the use binds in the place, or none. Each place names its own apart: the
    // editor gives no Blueprint an event named like a function its parent class has.
    static std::wstring BoundEventName(EPlace Place, EMemberUse Use, const std::wstring& Name)
    {
        static const std::map<EPlace, std::wstring> Tags{
            {EPlace::Door, L""},           {EPlace::FrontDoor, L"Front"},
            {EPlace::InnerDoor, L"Inner"}, {EPlace::CellarDoor, L"Cellar"},
            {EPlace::Gate, L"Gate"},       {EPlace::LevelScript, L"Level"}};
        switch (Use)
        {
        case EMemberUse::Bind:
        case EMemberUse::Unbind:
            return L"Handle" + Name + Tags.at(Place);
        case EMemberUse::Assign:
            return L"Assigned" + Name + Tags.at(Place);
        default: return std::wstring();
        }
    }
    // That event's node (named as the builder names it), or none.
    static std::wstring BoundEventOf(EPlace Place, EMemberUse Use, const std::wstring& Name)
    {
        const std::wstring Event = BoundEventName(Place, Use, Name);
        return Event.empty() ? Event : L"K2Node_CustomEvent_" + Event;
    }
    static bool IsDispatcherUse(EMemberUse Use)
    {
        return Use == EMemberUse::Bind || Use == EMemberUse::Unbind || Use == EMemberUse::Clear ||
               Use == EMemberUse::Broadcast || Use == EMemberUse::Assign;
    }
    // The object whose member the node names: the node's Blueprint itself, or the object its variable Front holds.
    void OnObject(EPlace Place, StandIn::NodeRef Node)
    {
        if (OnItself(Place))
        {
            if (Node.Record()->Kind != StandIn::ENodeKind::CreateDelegate)
            {
                Node.SelfContext();
            }
            return;
        }
        StandIn::GraphRef& Graph = Graphs.at(Place);
        StandIn::NodeRef Front(nullptr);
        for (const std::shared_ptr<StandIn::NodeRecord>& Each : Graph.Record()->LiveNodes())
        {
            if (Each->Name == L"GetFront")
            {
                Front = StandIn::NodeRef(Each);
            }
        }
        if (!Front.Record())
        {
            Front = Graph.VariableGet(L"Front");
            Front.Record()->Name = L"GetFront";
        }
        Front.Pin(L"Front").LinkTo(Node.Pin(L"self"));
    }
    // A variable node of the door's variable: on itself, or of the class Front holds.
    StandIn::NodeRef VariableNode(EPlace Place, const std::wstring& Name, bool bSet, const std::wstring& Variable)
    {
        StandIn::GraphRef& Graph = Graphs.at(Place);
        StandIn::NodeRef Made = OnItself(Place) ? (bSet ? Graph.VariableSet(Variable) : Graph.VariableGet(Variable))
                                                : Graph.VariableNode(Name, bSet,
                                                                     StandIn::MakeMemberReference(
                                                                         Variable, Place == EPlace::Gate
                                                                                       ? DoorClass().Record()
                                                                                       : FrontDoor.GeneratedClass().Record()));
        Made.Record()->Name = Name;
        if (!OnItself(Place))
        {
            OnObject(Place, Made);
        }
        return Made;
    }

    // The two nodes of the use in the place: one names the member the C++ code names otherwise, one the member whose
    // name is kept.
    void AddUse(EPlace Place, const FMemberUse& Use)
    {
        StandIn::GraphRef& Graph = Graphs.at(Place);
        const auto Named = [](StandIn::NodeRef Node, const std::wstring& Name) {
            Node.Record()->Name = Name;
            return Node;
        };
        if (Use.Use == EMemberUse::ParentCall &&
            !GraphReading(BlueprintOf(Place)).NodeNamed(UseOf(EMemberUse::Override).Renamed))
        {
            AddUse(Place, UseOf(EMemberUse::Override));
        }
        for (const bool bRenamed : {true, false})
        {
            const std::wstring Name = bRenamed ? Use.Renamed : Use.Kept;
            const std::wstring Variable = bRenamed ? L"Door State" : L"Health";
            const std::wstring Function = bRenamed ? L"Open Door" : L"Open";
            const std::wstring Delegate = bRenamed ? L"On Opened" : L"OnClosed";
            switch (Use.Use)
            {
            case EMemberUse::Get:
                VariableNode(Place, Name, false, Variable)
                    .Pin(Variable)
                    .LinkTo(Graph.Node(L"Show" + Name).In(L"Value", PinTypes::Of(L"real")));
                break;
            case EMemberUse::Set:
            {
                StandIn::NodeRef Made = VariableNode(Place, Name, true, Variable);
                InFlow(Graph, Made);
                if (bRenamed)
                {
                    Made.Pin(Variable).Default(L"2.5");
                }
                else
                {
                    Graph.Node(L"Source" + Name).Out(L"Out", PinTypes::Of(L"real")).LinkTo(Made.Pin(Variable));
                }
                break;
            }
            case EMemberUse::Call:
            {
                StandIn::NodeRef Made = Graph.Call(Name, DoorFunction(Function));
                OnObject(Place, Made);
                InFlow(Graph, Made);
                FeedParameters(Graph, Made, bRenamed);
                break;
            }
            case EMemberUse::Bind:
            case EMemberUse::Unbind:
            case EMemberUse::Clear:
            case EMemberUse::Broadcast:
            case EMemberUse::Assign:
            {
                const StandIn::PropertyRef Property = DoorDelegate(Delegate);
                StandIn::NodeRef Made = Use.Use == EMemberUse::Bind     ? Graph.AddDelegate(Property)
                                        : Use.Use == EMemberUse::Unbind ? Graph.RemoveDelegate(Property)
                                        : Use.Use == EMemberUse::Clear  ? Graph.ClearDelegate(Property)
                                        : Use.Use == EMemberUse::Assign
                                            ? Graph.AssignDelegate(Property, BoundEventName(Place, Use.Use, Name))
                                            : Graph.CallDelegate(Property);
                Named(Made, Name);
                OnObject(Place, Made);
                InFlow(Graph, Made);
                if (Use.Use == EMemberUse::Bind || Use.Use == EMemberUse::Unbind)
                {
                    BindEvent(Graph, Made, Graph.CustomEvent(BoundEventName(Place, Use.Use, Name)));
                }
                else if (Use.Use == EMemberUse::Assign)
                {
                    BindEvent(Graph, Made, StandIn::NodeRef(NodeIn(Place, BoundEventOf(Place, Use.Use, Name))));
                }
                if (!BoundEventName(Place, Use.Use, Name).empty())
                {
                    // The event's function takes the parameters the event gives out, as a compile makes it.
                    const std::wstring Event = BoundEventName(Place, Use.Use, Name);
                    StandIn::FunctionRef Handler = BlueprintOf(Place).GeneratedClass().Function(Event);
                    for (const FSpeedParameter& Parameter : SpeedParameters)
                    {
                        Handler.Param(EPropertyKind::Float, Parameter.Name);
                    }
                    if (Place == EPlace::Door)
                    {
                        DoorBoundEvents.push_back(Event);
                    }
                }
                else if (Use.Use == EMemberUse::Broadcast)
                {
                    FeedParameters(Graph, Made, bRenamed);
                }
                break;
            }
            case EMemberUse::CreateDelegate:
            {
                StandIn::NodeRef Made = Named(Graph.Node(Name, StandIn::ENodeKind::CreateDelegate), Name);
                OnObject(Place, Made);
                Made.Pin(L"OutputDelegate").LinkTo(Graph.Node(L"Use" + Name).In(L"Delegate", PinTypes::Of(L"delegate")));
                // Bound once the node is wired, as the editor binds it.
                Made.Record()->FunctionName = bRenamed ? L"Handle Opened" : L"Knock";
                break;
            }
            case EMemberUse::Override:
            {
                // The child overrides the function with a function graph, the parent and the grandchild with an
                // event.
                StandIn::GraphRef Holding =
                    Place == EPlace::InnerDoor ? InnerDoor.FunctionGraph(DoorFunction(Function)) : Graph;
                StandIn::NodeRef Made =
                    Place == EPlace::InnerDoor ? Holding.Entry() : Graph.Event(Function, DoorClass());
                Named(Made, Name).Pin(L"then").LinkTo(Holding.Node(L"After" + Name).In(L"execute", PinTypes::Exec()));
                break;
            }
            case EMemberUse::ParentCall:
            {
                // The override runs the parent's version first, with values of its own or the ones it was given. The
                // editor names the version of the nearest class above that overrides it: the Blueprint's parent, which
                // overrides it too below the door.
                const std::wstring OverrideName =
                    bRenamed ? UseOf(EMemberUse::Override).Renamed : UseOf(EMemberUse::Override).Kept;
                const StandIn::NodeRef Override(GraphReading(BlueprintOf(Place)).NodeNamed(OverrideName));
                StandIn::GraphRef Holding(Scene.Objects,
                                          std::dynamic_pointer_cast<StandIn::GraphRecord>(Override.Record()->Outer));
                StandIn::NodeRef Made =
                    Holding.Call(Name, Function, ParentOf(Place).GeneratedClass(), StandIn::ENodeKind::CallParentFunction);
                const std::shared_ptr<StandIn::PinRecord> Then = Override.Pin(L"then").Record();
                const std::shared_ptr<StandIn::PinRecord> After = Then->LinkedTo.at(0).lock();
                StandIn::GraphEdit::BreakAllLinks(Then);
                Override.Pin(L"then").LinkTo(Made.Pin(L"execute"));
                Made.Pin(L"then").LinkTo(StandIn::PinRef(After));
                FeedParameters(Holding, Made, bRenamed, &Override);
                break;
            }
            case EMemberUse::Spawn:
                if (bRenamed)
                {
                    StandIn::NodeRef Made = Graph.SpawnActor(
                        Name, Place == EPlace::LevelScript ? FrontDoor.GeneratedClass() : DoorClass());
                    InFlow(Graph, Made);
                    Made.Pin(L"Door State").Default(L"3.5");
                    Graph.Node(L"Source" + Name).Out(L"Out", PinTypes::Of(L"real")).LinkTo(Made.Pin(L"Health"));
                    Made.Pin(L"ReturnValue").LinkTo(Graph.Node(L"Spawned").In(L"Actor", PinTypes::Of(L"object")));
                }
                break;
            }
        }
    }

    // The run converts the door alone, the front door (which brings the door) or the cellar door (which brings the
    // chain above it), each into a class named after it without its prefix.
    Results Convert()
    {
        const StandIn::BlueprintRef& Chosen = Converted == EConverted::Top      ? Door
                                              : Converted == EConverted::Middle ? FrontDoor
                                                                                : CellarDoor;
        EXPECT_TRUE(Collect(Chosen.Get()).IsValid());
        PlaceOutputs();
        DropBlueprintPrefixes();
        return Core->Quorify(nullptr);
    }

    // The node of the place's Blueprint as the editor has it now: a package closed and loaded again is made anew.
    std::shared_ptr<StandIn::NodeRecord> NodeIn(EPlace Place, const std::wstring& Name)
    {
        const auto Blueprint =
            std::dynamic_pointer_cast<StandIn::BlueprintRecord>(Scene.Objects.FindByPath(Paths.at(Place)));
        return Blueprint ? GraphReading(StandIn::BlueprintRef(Scene.Objects, Blueprint)).NodeNamed(Name) : nullptr;
    }

    // Adds the uses of the rows and gives the wiring each node, and each event bound through it, has now; after the
    // run a pin named after a variable or a parameter is named after its C++ name.
    std::map<std::pair<EPlace, std::wstring>, Texts> AddUses(const std::vector<std::pair<EPlace, FMemberUse>>& Rows)
    {
        for (const auto& [Place, Use] : Rows)
        {
            AddUse(Place, Use);
        }
        std::map<std::pair<EPlace, std::wstring>, Texts> Before;
        for (const auto& [Place, Use] : Rows)
        {
            for (const std::wstring Name : {Use.Renamed, Use.Kept})
            {
                for (const std::wstring& Each : {Name, BoundEventOf(Place, Use.Use, Name)})
                {
                    if (!Each.empty())
                    {
                        Before[{Place, Each}] =
                            WithCppPinNames(WiringOf(*NodeIn(Place, Each)), IsDispatcherUse(Use.Use));
                    }
                }
                // A converted Blueprint's bound event becomes an override of its function's native "_Deprecated"
                // version, which gives out the function's parameters and is bound to nothing.
                const std::wstring Event = BoundEventOf(Place, Use.Use, Name);
                if (!Event.empty() && IsConverted(Place))
                {
                    Texts Wiring = WiringOf(*NodeIn(Place, Event));
                    std::erase_if(Wiring, [](const std::wstring& Line) { return Line.starts_with(L"OutputDelegate"); });
                    Before[{Place, Event}] = WithCppPinNames(Wiring, false);
                }
            }
        }
        return Before;
    }

    // Each node of the rows reaches the native member, a descendant's still on itself, and keeps every link and value
    // once the editor rebuilds it.
    void ExpectUsesReached(const std::vector<std::pair<EPlace, FMemberUse>>& Rows,
                           const std::map<std::pair<EPlace, std::wstring>, Texts>& Before)
    {
        for (const auto& [Place, Use] : Rows)
        {
            for (const bool bRenamed : {true, false})
            {
                const std::wstring Name = bRenamed ? Use.Renamed : Use.Kept;
                SCOPED_TRACE(WideToUtf8(std::wstring(NameOfPlace(Place)) + L": " + Name));
                const std::shared_ptr<StandIn::NodeRecord> Node = NodeIn(Place, Name);
                ASSERT_TRUE(Node);
                EXPECT_EQ(Reached(Node, Use.Use, bRenamed), ExpectedMember(Place, Use, bRenamed));
                // A descendant names the member on itself still; a parent call names its parent class, as a call on
                // itself would run the override again.
                const bool bNamesMember = Use.Use != EMemberUse::CreateDelegate && Use.Use != EMemberUse::Override &&
                                          Use.Use != EMemberUse::ParentCall && Use.Use != EMemberUse::Spawn;
                if (bNamesMember && OnItself(Place) && Place != EPlace::Door)
                {
                    EXPECT_TRUE(Node->Reference->bSelfContext);
                }
                if (Use.Use == EMemberUse::ParentCall)
                {
                    const std::shared_ptr<StandIn::ClassRecord> Parent = Node->Reference->ParentClass.lock();
                    EXPECT_FALSE(Node->Reference->bSelfContext);
                    EXPECT_EQ(Parent ? Parent->Name : L"none",
                              BlueprintOf(Place).GeneratedClass().Record()->Super->Name);
                }
                // The editor rebuilds the node when it loads the Blueprint, and an event bound through it after it:
                // what they name then keeps every link and value.
                const std::wstring Event = BoundEventName(Place, Use.Use, Name);
                if (!Event.empty() && IsConverted(Place))
                {
                    ExpectBoundToNativeFunction(Place, Node, Event, Before);
                    continue;
                }
                for (const std::wstring& Each : {Name, BoundEventOf(Place, Use.Use, Name)})
                {
                    const std::shared_ptr<StandIn::NodeRecord> Rebuilt = Each.empty() ? nullptr : NodeIn(Place, Each);
                    if (Rebuilt)
                    {
                        StandIn::GraphEdit::ReconstructNode(Rebuilt);
                        EXPECT_EQ(WiringOf(*Rebuilt), Before.at({Place, Each})) << WideToUtf8(Each);
                    }
                }
            }
        }
    }
    // In a converted Blueprint, the binding node's delegate comes from a create-delegate node that names the bound
    // event's native function, and the event has become an override of its "_Deprecated" version in its place, with
    // its links; rebuilt, both keep them.
    void ExpectBoundToNativeFunction(EPlace Place, const std::shared_ptr<StandIn::NodeRecord>& Binding,
                                     const std::wstring& Event,
                                     const std::map<std::pair<EPlace, std::wstring>, Texts>& Before)
    {
        const std::wstring EventNode = L"K2Node_CustomEvent_" + Event;
        EXPECT_FALSE(NodeIn(Place, EventNode));
        const std::shared_ptr<StandIn::PinRecord> Delegate = Binding->FindPin(L"Delegate", 0);
        ASSERT_TRUE(Delegate && Delegate->LinkedTo.size() == 1u);
        const std::shared_ptr<StandIn::NodeRecord> Created = Delegate->LinkedTo[0].lock()->OwningNode.lock();
        EXPECT_EQ(Created->Kind, StandIn::ENodeKind::CreateDelegate);
        EXPECT_EQ(Created->FunctionName, Event);
        Texts Expected = Before.at({Place, Binding->Name});
        for (std::wstring& Line : Expected)
        {
            if (Line == L"Delegate -> " + EventNode + L".OutputDelegate")
            {
                Line = L"Delegate -> " + Created->Name + L".OutputDelegate";
            }
        }
        StandIn::GraphEdit::ReconstructNode(Binding);
        EXPECT_EQ(WiringOf(*Binding), Expected);
        const auto Blueprint =
            std::dynamic_pointer_cast<StandIn::BlueprintRecord>(Scene.Objects.FindByPath(Paths.at(Place)));
        std::shared_ptr<StandIn::NodeRecord> Override;
        for (const std::shared_ptr<StandIn::NodeRecord>& Each : Blueprint->AllNodes())
        {
            if (Each->Kind == StandIn::ENodeKind::Event && Each->Reference &&
                Each->Reference->MemberName == Event + L"_Deprecated")
            {
                Override = Each;
            }
        }
        ASSERT_TRUE(Override) << WideToUtf8(Event);
        StandIn::GraphEdit::ReconstructNode(Override);
        EXPECT_EQ(WiringOf(*Override), Before.at({Place, EventNode}));
    }

    // The member the node of the use reaches after the run. An override and a parent call reach what the chain above
    // the node's Blueprint holds once the run has re-parented what it converts: the door's Blueprint version while the
    // chain still leads to the door's class, the native version once it leads past it; a parent call of a Blueprint the
    // run does not convert reaches its parent's version, an override too below the door.
    std::wstring ExpectedMember(EPlace Place, const FMemberUse& Use, bool bRenamed) const
    {
        const std::wstring Listed = bRenamed ? Use.RenamedMember : Use.KeptMember;
        if (Use.Use != EMemberUse::Override && Use.Use != EMemberUse::ParentCall)
        {
            return Listed;
        }
        const std::wstring Version = Listed.substr(Listed.find(L"::"));
        if (Use.Use == EMemberUse::ParentCall && !IsConverted(Place))
        {
            return ParentOf(Place).GeneratedClass().Record()->Name + Version;
        }
        return Use.Use == EMemberUse::Override && !IsConverted(EPlace::FrontDoor) ? Listed : L"Door" + Version;
    }
    // "Pin -> Node.Pin" for each link of the node, "Pin = Text" for each default text and "Pin (orphaned)", sorted.
    static Texts WiringOf(const StandIn::NodeRecord& Node)
    {
        Texts Wiring;
        for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node.Pins)
        {
            for (const std::weak_ptr<StandIn::PinRecord>& Linked : Pin->LinkedTo)
            {
                Wiring.push_back(Pin->Name + L" -> " + Linked.lock()->Label());
            }
            if (!Pin->DefaultValue.empty())
            {
                Wiring.push_back(Pin->Name + L" = " + Pin->DefaultValue);
            }
            if (Pin->bOrphaned)
            {
                Wiring.push_back(Pin->Name + L" (orphaned)");
            }
        }
        std::sort(Wiring.begin(), Wiring.end());
        return Wiring;
    }
    // The wiring with each pin named after a variable or a parameter (of a dispatcher's, or of a function's), at
    // either end of a link, under its C++ name.
    static Texts WithCppPinNames(Texts Wiring, bool bDispatcher)
    {
        const auto CppNameOf = [bDispatcher](const std::wstring& PinName) {
            if (PinName == L"Door State")
            {
                return std::wstring(L"DoorState");
            }
            for (const FSpeedParameter& Parameter : SpeedParameters)
            {
                if (PinName == Parameter.Name)
                {
                    return std::wstring(bDispatcher ? Parameter.InDispatcher : Parameter.InFunction);
                }
            }
            return PinName;
        };
        for (std::wstring& Line : Wiring)
        {
            std::size_t PinEnd = std::min({Line.find(L" -> "), Line.find(L" = "), Line.find(L" (orphaned)")});
            std::wstring Rest = Line.substr(PinEnd);
            if (Rest.starts_with(L" -> "))
            {
                const std::size_t Dot = Rest.rfind(L'.');
                Rest = Rest.substr(0, Dot + 1) + CppNameOf(Rest.substr(Dot + 1));
            }
            Line = CppNameOf(Line.substr(0, PinEnd)) + Rest;
        }
        std::sort(Wiring.begin(), Wiring.end());
        return Wiring;
    }
    // What the node reaches as the editor resolves it: "Class::Member", or a description of what it lacks.
    std::wstring Reached(const std::shared_ptr<StandIn::NodeRecord>& Node, EMemberUse Use, bool bRenamed) const
    {
        const std::shared_ptr<IQCW_UObject> Wrapped = StandIn::Wrap(Node);
        const auto OwnerAndName = [](const std::shared_ptr<IQCW_UObject>& Member) {
            return Member ? Member->GetOuter()->GetName() + L"::" + Member->GetName() : std::wstring(L"nothing");
        };
        const auto PropertyOwnerAndName = [](const std::shared_ptr<IQCW_FProperty>& Property) {
            const StandIn::PropertyRecord* Record = Property ? StandIn::PropertyRecordOf(*Property) : nullptr;
            const std::shared_ptr<StandIn::StructRecord> Owner = Record ? Record->Owner.lock() : nullptr;
            return Owner ? Owner->Name + L"::" + Record->Name : std::wstring(L"nothing");
        };
        switch (Use)
        {
        case EMemberUse::Get:
        case EMemberUse::Set:
            return PropertyOwnerAndName(
                std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(Wrapped)->GetPropertyForVariable());
        case EMemberUse::Call:
        case EMemberUse::ParentCall:
            return OwnerAndName(std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(Wrapped)->GetTargetFunction());
        case EMemberUse::CreateDelegate:
        {
            // The function of the class of the object the node's "self" takes, or of its own Blueprint's class.
            const std::shared_ptr<StandIn::PinRecord> Self = Node->FindPin(L"self", 0);
            std::shared_ptr<StandIn::ClassRecord> Scope = StandIn::OwningBlueprintClass(*Node);
            if (Self && !Self->LinkedTo.empty())
            {
                Scope = std::dynamic_pointer_cast<StandIn::ClassRecord>(
                    Self->LinkedTo[0].lock()->Type->SubCategoryObject.lock());
            }
            const std::shared_ptr<StandIn::FunctionRecord> Function =
                Scope ? Scope->FindFunction(Node->FunctionName, true) : nullptr;
            return Function ? Function->Outer->Name + L"::" + Function->Name : L"nothing for " + Node->FunctionName;
        }
        case EMemberUse::Override:
            if (const auto Entry = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionEntry>(Wrapped))
            {
                return OwnerAndName(Entry->GetSignatureFunction());
            }
            return OwnerAndName(std::dynamic_pointer_cast<IQCW_UK2Node_Event>(Wrapped)->FindEventSignatureFunction());
        case EMemberUse::Spawn:
        {
            const std::wstring PinName = bRenamed ? L"DoorState" : L"Health";
            const std::shared_ptr<StandIn::PinRecord> Pin = Node->FindPin(PinName, 0);
            return Pin && !Pin->bOrphaned ? PinName : L"no pin " + PinName;
        }
        default:
            return PropertyOwnerAndName(
                std::dynamic_pointer_cast<IQCW_UK2Node_BaseMCDelegate>(Wrapped)->GetDelegateProperty());
        }
    }

    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::BlueprintRef FrontDoor{Scene.Objects, nullptr};
    StandIn::BlueprintRef InnerDoor{Scene.Objects, nullptr};
    StandIn::BlueprintRef CellarDoor{Scene.Objects, nullptr};
    StandIn::BlueprintRef Gate{Scene.Objects, nullptr};
    StandIn::BlueprintRef LevelScript{Scene.Objects, nullptr};
    std::map<EPlace, StandIn::GraphRef> Graphs;
    std::map<EPlace, std::wstring> Paths;
    // What the compile leaves out: native members by name, metadata as "<Member> <Key>".
    std::set<std::wstring> NotCompiled;
    // Functions the compile declares besides, without parameters.
    std::vector<std::wstring> AlsoCompiled;
    // The custom events the door's binding nodes bind, whose functions the compile declares as the door's others.
    std::vector<std::wstring> DoorBoundEvents;
    EConverted Converted = EConverted::Top;
};

// The uses each place makes: an event overrides only an ancestor's function (and only there calls the parent's
// version), and the level script, which holds a front door, reads and writes the door's variables, spawns a front
// door and binds a function of it.
std::vector<std::pair<EPlace, FMemberUse>> MemberUseRows()
{
    std::vector<std::pair<EPlace, FMemberUse>> Rows;
    for (const EPlace Place : AllPlaces)
    {
        for (const FMemberUse& Use : MemberUses)
        {
            const bool bOverride = Use.Use == EMemberUse::Override || Use.Use == EMemberUse::ParentCall;
            const bool bInLevelScript = Use.Use == EMemberUse::Get || Use.Use == EMemberUse::Set ||
                                        Use.Use == EMemberUse::CreateDelegate || Use.Use == EMemberUse::Spawn;
            if ((bOverride && (Place == EPlace::Door || Place == EPlace::Gate)) ||
                (Place == EPlace::LevelScript && !bInLevelScript))
            {
                continue;
            }
            Rows.emplace_back(Place, Use);
        }
    }
    return Rows;
}

class MemberHierarchyRunTest : public MemberReferenceRunTest, public testing::WithParamInterface<EConverted>
{
protected:
    MemberHierarchyRunTest() { Converted = GetParam(); }
};

std::string NameOfConversion(const testing::TestParamInfo<EConverted>& Info)
{
    return Info.param == EConverted::Top ? "TheTop" : Info.param == EConverted::Middle ? "TheMiddle" : "TheWholeChain";
}

// One run per conversion checks every use in every place.
TEST_P(MemberHierarchyRunTest, EveryUseReachesTheNativeMemberOfTheNearestConvertedAncestorThatDeclaresIt)
{
    const std::vector<std::pair<EPlace, FMemberUse>> Rows = MemberUseRows();
    const std::map<std::pair<EPlace, std::wstring>, Texts> Before = AddUses(Rows);
    // The door's own events become events that override the native versions, each in the place of the old one.
    std::map<std::wstring, Texts> EventsBefore;
    for (const std::wstring Name : {L"HandleOpened", L"Knock"})
    {
        const std::wstring Event = Name == L"Knock" ? Name : L"Handle Opened";
        EventsBefore[Name + L"_Deprecated"] =
            WithCppPinNames(WiringOf(*NodeIn(EPlace::Door, L"K2Node_CustomEvent_" + Event)), false);
    }
    // The door's own override of its native parent's begin play runs the parent's version, which stays as it is.
    StandIn::GraphRef& DoorGraph = Graphs.at(EPlace::Door);
    const StandIn::NodeRef ParentBeginPlay =
        DoorGraph.Call(L"ParentBeginPlay", Pawn.Function(L"ReceiveBeginPlay"), StandIn::ENodeKind::CallParentFunction);
    DoorGraph.Event(L"ReceiveBeginPlay").Pin(L"then").LinkTo(ParentBeginPlay.Pin(L"execute"));
    ParentBeginPlay.Pin(L"then").LinkTo(DoorGraph.Node(L"AfterParentBeginPlay").In(L"execute", PinTypes::Exec()));
    const Texts BeginPlayWiring = WiringOf(*ParentBeginPlay.Record());

    const Results R = Convert();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // The generated variable keeps what shows it on a spawn node.
    const std::string Header = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
    EXPECT_NE(Header.find("UPROPERTY(EditAnywhere, meta = (ExposeOnSpawn=\"true\", QUORIFIED))\n\tfloat DoorState"),
              std::string::npos)
        << Header;
    ExpectUsesReached(Rows, Before);
    std::map<std::wstring, Texts> EventsAfter;
    for (const std::shared_ptr<StandIn::NodeRecord>& Event : Graphs.at(EPlace::Door).Record()->LiveNodes())
    {
        if (Event->Kind == StandIn::ENodeKind::Event && EventsBefore.contains(Event->Reference->MemberName))
        {
            StandIn::GraphEdit::ReconstructNode(Event);
            EventsAfter[Event->Reference->MemberName] = WiringOf(*Event);
        }
    }
    EXPECT_EQ(EventsAfter, EventsBefore);
    EXPECT_EQ(Reached(ParentBeginPlay.Record(), EMemberUse::ParentCall, false), L"SamplePawn::ReceiveBeginPlay");
    EXPECT_FALSE(ParentBeginPlay.Record()->Reference->bSelfContext);
    StandIn::GraphEdit::ReconstructNode(ParentBeginPlay.Record());
    EXPECT_EQ(WiringOf(*ParentBeginPlay.Record()), BeginPlayWiring);
}

// The same uses where the editor has not loaded them when the run starts: the Blueprints of the chain the run does not
// convert, the gate and the level whose script holds a front door are saved and closed. The run loads each before it
// needs it, updates it and hands it to the host to save; loaded anew from what the host saved, each node still reaches
// the native member.
TEST_P(MemberHierarchyRunTest, EveryUseTheEditorHasNotLoadedIsLoadedUpdatedAndSavedWithTheNativeMember)
{
    const std::vector<std::pair<EPlace, FMemberUse>> Rows = MemberUseRows();
    const std::map<std::pair<EPlace, std::wstring>, Texts> Before = AddUses(Rows);
    // A package that another loaded package imports stays loaded: the level goes first, each child after its child.
    Texts Closed = {L"/Game/W_Map"};
    for (const EPlace Place : {EPlace::CellarDoor, EPlace::InnerDoor, EPlace::FrontDoor})
    {
        if (!IsConverted(Place))
        {
            Closed.push_back(BlueprintOf(Place).Record()->Outermost().PathName());
        }
    }
    Closed.push_back(L"/Game/BP_Gate");
    for (const std::wstring& Package : Closed)
    {
        StandIn::SavePackage(Scene, Package);
        StandIn::UnloadPackage(Scene, Package);
    }

    const Results R = Convert();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    Texts Loaded = Scene.Assets.LoadedPackages;
    std::sort(Loaded.begin(), Loaded.end());
    Texts Expected = Closed;
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Loaded, Expected);
    ExpectUsesReached(Rows, Before);
    Texts Updated;
    for (const ObjectMessage& Package : R.UpdatedAssets)
    {
        Updated.push_back(Package.Object->GetName());
    }
    for (const std::wstring& Package : Closed)
    {
        EXPECT_NE(std::find(Updated.begin(), Updated.end(), Package), Updated.end()) << WideToUtf8(Package);
    }
    // The host saves what the run updated; the user closes the packages and opens them again.
    for (const std::wstring& Package : Updated)
    {
        StandIn::SavePackage(Scene, Package);
    }
    for (const std::wstring& Package : Closed)
    {
        StandIn::UnloadPackage(Scene, Package);
    }
    for (const std::wstring& Package : Closed)
    {
        ASSERT_TRUE(StandIn::Engine::Get().LoadPackage(Package));
    }
    ExpectUsesReached(Rows, Before);
}

INSTANTIATE_TEST_SUITE_P(Conversions, MemberHierarchyRunTest,
                         testing::Values(EConverted::Top, EConverted::Middle, EConverted::All), NameOfConversion);

// A Blueprint and a level sequence's director that refer to the front door alone, not to the door, name the door's
// variables through it: the update of the door reaches them by the names their graphs use, with or without a rename.
TEST_F(MemberReferenceRunTest, WhatReachesTheDoorOnlyThroughItsChildIsUpdated)
{
    StandIn::BlueprintRef Porch = Build.Blueprint(L"BP_Porch", Build.Actor());
    StandIn::BlueprintRef Director = Build.Blueprint(L"BP_Director", Build.Object());
    StandIn::AssetBuilder(Scene).LevelSequence(L"LS_Intro", &Director);
    std::vector<std::pair<std::shared_ptr<StandIn::NodeRecord>, std::wstring>> Reads;
    for (StandIn::BlueprintRef* Holder : {&Porch, &Director})
    {
        Holder->Variable(EPropertyKind::Object, L"Front").Of(FrontDoor.GeneratedClass());
        StandIn::GraphRef Graph = Holder->EventGraph();
        const StandIn::NodeRef Front = Graph.VariableGet(L"Front");
        for (const std::wstring Variable : {L"Health", L"Door State"})
        {
            StandIn::NodeRef Read = Graph.VariableNode(
                L"Read" + Variable, false, StandIn::MakeMemberReference(Variable, FrontDoor.GeneratedClass().Record()));
            Front.Pin(L"Front").LinkTo(Read.Pin(L"self"));
            Read.Pin(Variable).LinkTo(Graph.Node(L"Show" + Variable).In(L"Value", PinTypes::Of(L"real")));
            Reads.emplace_back(Read.Record(), Variable == L"Health" ? L"Door::Health" : L"Door::DoorState");
        }
    }

    const Results R = Convert();

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    for (const auto& [Read, Member] : Reads)
    {
        EXPECT_EQ(Reached(Read, EMemberUse::Get, false), Member) << WideToUtf8(Read->Name);
    }
}

TEST_F(MemberReferenceRunTest, AUseTheNativeClassGivesNothingToReachIsNamedAndTheRunSaysSo)
{
    // The compile declares no HandleOpened, and shows DoorState on no spawn node: the door's event still becomes what
    // the native class overrides, and its variable the native one, but a create-delegate node and a spawn input of
    // the old names have nothing to reach. The calls of "Open Door" reach the native OpenDoor, and the uses of kept
    // names reach theirs; Health and OnClosed, which the native class does not declare, stay the door's own: none of
    // those is named.
    NotCompiled = {L"HandleOpened", L"DoorState ExposeOnSpawn", L"Health", L"OnClosed"};
    for (const auto& [Place, Use] : {std::pair{EPlace::FrontDoor, EMemberUse::Call},
                                     std::pair{EPlace::FrontDoor, EMemberUse::ParentCall},
                                     std::pair{EPlace::Gate, EMemberUse::Get},
                                     std::pair{EPlace::Gate, EMemberUse::Bind},
                                     std::pair{EPlace::Gate, EMemberUse::CreateDelegate},
                                     std::pair{EPlace::LevelScript, EMemberUse::CreateDelegate},
                                     std::pair{EPlace::Gate, EMemberUse::Spawn}})
    {
        AddUse(Place, UseOf(Use));
    }

    const Results R = Convert();

    EXPECT_EQ(R.Code, 3u);
    EXPECT_EQ(R.UnreplacedTypes, (std::set<std::wstring>{
                                     L"Door State of BP_Door_C in /Game/BP_Gate.BP_Gate (node Spawn)",
                                     L"Handle Opened of BP_Door_C in /Game/BP_Gate.BP_Gate (node MakeR)",
                                     L"Handle Opened of BP_Door_C in /Game/W_Map.W_Map:PersistentLevel:W_Map (node MakeR)",
                                 }));
    EXPECT_NE(R.Message.find(L"Handle Opened of BP_Door_C in /Game/W_Map.W_Map:PersistentLevel:W_Map (node MakeR)"), std::wstring::npos)
        << WideToUtf8(R.Message);
    EXPECT_EQ(Reached(NodeIn(EPlace::FrontDoor, L"CallR"), EMemberUse::Call, true), L"Door::OpenDoor");
    EXPECT_EQ(Reached(NodeIn(EPlace::FrontDoor, L"ParentR"), EMemberUse::ParentCall, true),
              L"BP_Door_C::OpenDoor_Deprecated");
    EXPECT_EQ(Reached(NodeIn(EPlace::Gate, L"GetK"), EMemberUse::Get, false), L"BP_Door_C::Health");
    EXPECT_EQ(Reached(NodeIn(EPlace::Gate, L"BindK"), EMemberUse::Bind, false), L"BP_Door_C::OnClosed");
}

// The front door converted with the door, whose native class the compile gives neither OpenDoor nor DoorState: the
// child and the grandchild the run does not convert call "Open Door" and read "Door State" on themselves, through a
// chain that leads past the door's Blueprint class now. Nothing answers either, and the run names each use and ends
// with code 3.
TEST_F(MemberReferenceRunTest, AUseInAMiddleConversionsDescendantThatReachesNothingIsNamed)
{
    Converted = EConverted::Middle;
    NotCompiled = {L"OpenDoor", L"DoorState"};
    for (const EPlace Place : {EPlace::InnerDoor, EPlace::CellarDoor})
    {
        AddUse(Place, UseOf(EMemberUse::Call));
        AddUse(Place, UseOf(EMemberUse::Get));
    }

    const Results R = Convert();

    EXPECT_EQ(R.Code, 3u);
    for (const wchar_t* Blueprint : {L"BP_InnerDoor", L"BP_CellarDoor"})
    {
        const std::wstring In = std::wstring(L" of BP_Door_C in /Game/") + Blueprint + L"." + Blueprint;
        for (const std::wstring& Use : {L"Open Door" + In + L" (node CallR)", L"DoorState" + In + L" (node GetR)"})
        {
            EXPECT_TRUE(R.UnreplacedTypes.contains(Use)) << WideToUtf8(Use);
        }
    }
    // The message names a few of them, in the results' order, and counts the others, which the results list.
    ASSERT_GT(R.UnreplacedTypes.size(), 5u);
    std::wstring Few;
    for (auto Each = R.UnreplacedTypes.begin(); Each != std::next(R.UnreplacedTypes.begin(), 5); ++Each)
    {
        Few += *Each + L"\n";
    }
    EXPECT_EQ(R.Message, L"Quorification completed but could not replace the following referenced types:\n" + Few +
                             L"and " + std::to_wstring(R.UnreplacedTypes.size() - 5) +
                             L" more, each in the run's results\n\nPlease contact Pelmora for assistance!");
}

TEST_F(MemberReferenceRunTest, AFunctionTheNativeClassHasNoDeprecatedVersionOfFailsTheRunBeforeItsGraphChanges)
{
    // The door's "Lock" takes nothing; the class the compile gives declares Lock but not the Lock_Deprecated every
    // generated function comes with, so it was not made from the generated code, and the graph would implement
    // nothing.
    StandIn::GraphRef LockGraph = Door.FunctionGraph(DoorClass().Function(L"Lock"));
    LockGraph.Entry().Pin(L"then").LinkTo(LockGraph.Node(L"Bolt").In(L"execute", PinTypes::Exec()));
    AlsoCompiled = {L"Lock"};

    const Results R = Convert();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_TRUE(R.Message.starts_with(L"Unable to find function, Lock_Deprecated in class, Door: the class was not "
                                      L"compiled from the generated code" +
                                      StopNote(L"BP_Door", L"post-processing BP_Door") +
                                      L"\n\nAll modified files have been restored to their original state."))
        << WideToUtf8(R.Message);
    EXPECT_FALSE(std::filesystem::exists(Scene.Project.Root() / "Source/Sample/Public/Door.h"));
    EXPECT_EQ(LockGraph.Entry().Record()->Reference->MemberName, L"Lock");
    EXPECT_EQ(WiringOf(*LockGraph.Entry().Record()), Texts{L"then -> Bolt.execute"});
}

// A door an earlier run converted: BP_Door derives from the native ADoor it became (its header and source, with a
// constructor, on disk) and has gained a delegate OnClosed, bound at begin play to a new custom event "Handle
// Closed" after a step that always goes on.
class RequorifyGraphPassRunTest : public RunFixture
{
protected:
    RequorifyGraphPassRunTest()
    {
        Write("Source/Sample/Public/Door.h",
              "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include \"Door.generated.h\"\n\n"
              "UCLASS()\nclass SAMPLE_API ADoor : public ASamplePawn\n{\n\tGENERATED_BODY()\npublic:\n"
              "\tADoor(const FObjectInitializer& ObjectInitializer);\n};\n");
        Write("Source/Sample/Private/Door.cpp",
              "#include \"Door.h\"\n\nADoor::ADoor(const FObjectInitializer& ObjectInitializer)"
              " : Super(ObjectInitializer)\n{\n}\n");
        StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn, L"Sample")
                                       .Prefix(L"A")
                                       .Meta(L"IncludePath", L"Door.h")
                                       .Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
        Door = Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Door");
        StandIn::ClassRef DoorClass = Door.GeneratedClass();
        const StandIn::PropertyRef OnClosed = Door.Variable(EPropertyKind::MulticastDelegate, L"OnClosed")
                                                  .Of(DoorClass.Function(L"OnClosed__DelegateSignature"));
        StandIn::GraphRef Events = Door.EventGraph();
        StandIn::NodeRef Bind = Events.AddDelegate(OnClosed);
        StandIn::NodeRef Prepare = Events.Node(L"Prepare");
        Events.Event(L"ReceiveBeginPlay").Pin(L"then").LinkTo(Prepare.In(L"execute", PinTypes::Exec()));
        Prepare.Out(L"then", PinTypes::Exec()).LinkTo(Bind.Pin(L"execute"));
        Bind.Pin(L"then").LinkTo(Events.Node(L"Latch").In(L"execute", PinTypes::Exec()));
        StandIn::NodeRef Handler = Events.CustomEvent(L"Handle Closed");
        Bind.Bind(Handler);
        Handler.Pin(L"then").LinkTo(Events.Node(L"Creak").In(L"execute", PinTypes::Exec()));
        // The compile gives the native class what the merge declared.
        Scene.Editor.OnCompiled = [Native]() mutable {
            Native.Property(EPropertyKind::MulticastDelegate, L"OnClosed")
                .Of(Native.Function(L"OnClosed__DelegateSignature"));
            Native.Function(L"HandleClosed");
            Native.Function(L"HandleClosed_Deprecated");
        };
    }

    // The header as an earlier run left it once it converted OnClosed too, naming its delegate type Type; it includes
    // a hand-written header "DoorEvents.h" that declares Events.
    void ConvertedBefore(const std::string& Type, const std::string& Events)
    {
        Write("Source/Sample/Public/DoorEvents.h", "#pragma once\n#include \"CoreMinimal.h\"\n\n" + Events);
        Write("Source/Sample/Public/Door.h",
              "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include \"DoorEvents.h\"\n"
              "#include \"Door.generated.h\"\n\nUDELEGATE(meta = (QUORIFIED))\nDECLARE_DYNAMIC_MULTICAST_DELEGATE(" +
                  Type +
                  ");\n\nUCLASS()\nclass SAMPLE_API ADoor : public ASamplePawn\n{\n\tGENERATED_BODY()\npublic:\n"
                  "\tADoor(const FObjectInitializer& ObjectInitializer);\n"
                  "\tUPROPERTY(BlueprintAssignable, meta = (QUORIFIED))\n\t" +
                  Type + " OnClosed;\n};\n");
    }
    // The delegate types the door's header declares, in order.
    std::vector<std::string> DeclaredDelegates() const
    {
        const std::string Header = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
        const std::string Macro = "DECLARE_DYNAMIC_MULTICAST_DELEGATE(";
        std::vector<std::string> Names;
        for (std::size_t At = Header.find(Macro); At != std::string::npos; At = Header.find(Macro, At + 1))
        {
            const std::size_t Start = At + Macro.size();
            Names.push_back(Header.substr(Start, Header.find(')', Start) - Start));
        }
        return Names;
    }

    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    GraphReading Graphs{Door};
};

TEST_F(RequorifyGraphPassRunTest, AConvertedDispatcherKeepsTheDelegateTypeItsHeaderDeclares)
{
    // An earlier run named the type apart from the hand-written FOnClosed, and the door has since gained a function
    // named like one of its native class's, which takes the pass's first numbers: the type keeps its name all the same.
    ConvertedBefore("FOnClosed_DUPLICATE_4", "DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnClosed);\n");
    Door.GeneratedClass().Function(L"StaticClass");
    ASSERT_TRUE(Collect(Door.Get()).Root->IsRequorify);

    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    EXPECT_EQ(DeclaredDelegates(), std::vector<std::string>{"FOnClosed_DUPLICATE_4"});
    const std::string Header = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
    EXPECT_EQ(CountOf(Header, "\tFOnClosed_DUPLICATE_4 OnClosed;"), 1u) << Header;
    EXPECT_EQ(CountOf(Header, "OnClosed;"), 1u) << Header;
    const bool bRecorded = std::any_of(R.Renames.begin(), R.Renames.end(), [](const FRenameRecord& Rename) {
        return Rename.PreviousName == L"FOnClosed" && Rename.NewName == L"FOnClosed_DUPLICATE_4";
    });
    EXPECT_TRUE(bRecorded);
}

TEST_F(RequorifyGraphPassRunTest, TheDoorsOwnEarlierDelegateTypeIsNoClash)
{
    ConvertedBefore("FOnClosed", "DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnKnocked);\n");
    ASSERT_TRUE(Collect(Door.Get()).Root->IsRequorify);

    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    EXPECT_EQ(DeclaredDelegates(), std::vector<std::string>{"FOnClosed"});
    EXPECT_EQ(R.Renames.size(), 0u);
}

TEST_F(RequorifyGraphPassRunTest, TheBindingOfTheNewDelegateGoesAndTheMergedConstructorBindsItsHandlerOnce)
{
    ASSERT_TRUE(Collect(Door.Get()).Root->IsRequorify);

    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    const std::string Source = Scene.Project.ReadFile("Source/Sample/Private/Door.cpp");
    EXPECT_EQ(CountOf(Source, "OnClosed.AddDynamic(this, &ADoor::HandleClosed);"), 1u) << Source;
    EXPECT_EQ(Graphs.Names(L"K2Node_Event_0"), L"Door::HandleClosed_Deprecated");
    EXPECT_FALSE(Graphs.NodeNamed(L"K2Node_AddDelegate_OnClosed"));
    EXPECT_EQ(StandIn::LinksOf(*Door.Record()),
              (Texts{L"EventGraph: Prepare.then -> Latch.execute",
                     L"EventGraph: K2Node_Event_ReceiveBeginPlay.then -> Prepare.execute",
                     L"EventGraph: K2Node_Event_0.then -> Creak.execute"}));
}

TEST_F(RequorifyGraphPassRunTest, AMergedVariableThatCppNamesOtherwiseLeavesTheBlueprint)
{
    // The door has gained "Open Speed", which the merge declares as OpenSpeed; a node reads it, a placed door sets it.
    StandIn::PropertyRef Speed = Door.Variable(EPropertyKind::Float, L"Open Speed", L"1.0").Flags(PropertyFlags::Edit);
    StandIn::NodeRef GetSpeed = Door.EventGraph().VariableGet(L"Open Speed");
    GetSpeed.Pin(L"Open Speed").LinkTo(Door.EventGraph().Node(L"Swing").In(L"Rate", PinTypes::Of(L"real")));
    StandIn::InstanceBuilder Instances(Scene);
    StandIn::InstanceRef Placed = Instances.Actor(L"Door1", Door.GeneratedClass());
    Instances.Archetype(Placed, Door.GeneratedClass());
    Placed.Set(Speed, L"3.500000");
    StandIn::ClassRef Native(Scene.Objects, std::static_pointer_cast<StandIn::ClassRecord>(
                                                StandIn::SharedRecordOf(*Door.Get()->GetParentClass())));
    Scene.Editor.OnCompiled = [Merge = Scene.Editor.OnCompiled, Native]() mutable {
        Merge();
        Native.Property(EPropertyKind::Float, L"OpenSpeed").Flags(PropertyFlags::Edit).Default(L"1.000000");
    };
    ASSERT_TRUE(Collect(Door.Get()).Root->IsRequorify);

    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    for (const auto& Variable : Door.Get()->GetNewVariables())
    {
        EXPECT_NE(Variable->GetVarName(), L"Open Speed");
    }
    const std::shared_ptr<IQCW_FProperty> Read =
        std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(GetSpeed.Get())->GetPropertyForVariable();
    ASSERT_TRUE(Read);
    EXPECT_EQ(Read->GetName(), L"OpenSpeed");
    EXPECT_TRUE(Read->IsNative());
    const Texts Links = StandIn::LinksOf(*Door.Record());
    EXPECT_NE(std::find(Links.begin(), Links.end(), L"EventGraph: GetOpen Speed.OpenSpeed -> Swing.Rate"), Links.end())
        << testing::PrintToString(Links);
    std::wstring Held;
    Read->ExportText_InContainer(Held, Placed.Get(), 0);
    EXPECT_EQ(Held, L"3.500000");
}
// A child of the door converted anew while the door is merged into its class: the door's native class is found before
// the compile, and the child's, which only the compile makes, after it.
TEST_F(RequorifyGraphPassRunTest, AChildConvertedWithTheMergedDoorFindsTheClassTheCompileMade)
{
    const StandIn::BlueprintRef FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
    StandIn::ClassRef Native(Scene.Objects, std::static_pointer_cast<StandIn::ClassRecord>(
                                                StandIn::SharedRecordOf(*Door.Get()->GetParentClass())));
    Scene.Editor.OnCompiled = [this, Merge = Scene.Editor.OnCompiled, Native]() mutable {
        Merge();
        Build.NativeClass(L"FrontDoor", Native, L"Sample").Prefix(L"A");
    };
    ASSERT_TRUE(Collect(FrontDoor.Get()).IsValid());
    PlaceOutputs();
    DropBlueprintPrefixes();

    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    EXPECT_EQ(FrontDoor.Get()->GetParentClass()->GetName(), L"FrontDoor");
    EXPECT_EQ(Door.Get()->GetParentClass()->GetName(), L"Door");
}
} // namespace
