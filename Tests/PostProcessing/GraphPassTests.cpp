#include "PostProcessing/PostProcessingFixture.h"
#include "Support/ErrorMessage.h"

#include "QuorifyCoreExceptions.h"
#include "Settings/QuorifyCoreSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;
using StandIn::PinTypes;

namespace
{
using PostProcessingTest::PostProcessingFixture;
using Texts = std::vector<std::wstring>;

// A Blueprint BP_Door already derived from the native class ADoor that its conversion compiled (as a Requorify
// Blueprint is), with an event graph; the graph passes run when the post-processor processes it.
class GraphPassTest : public PostProcessingFixture
{
protected:
    GraphPassTest()
    {
        Native = Build.NativeClass(L"Door", Pawn).Prefix(L"A");
        Door = Build.Blueprint(L"BP_Door", Native);
        ContextFor(Door, L"ADoor", true);
        Events = Door.EventGraph();
    }

    BlueprintConversionContext& DoorContext() { return Manager.BlueprintContexts[Door.Get()]; }
    // The function context the fill made for the Blueprint's function HostName, named CppName in C++.
    FunctionConversionContext& FunctionContext(const std::wstring& HostName, const std::wstring& CppName,
                                               int32_t Kind = 0)
    {
        FunctionConversionContext& Made = DoorContext().Functions.AddDefaulted_GetRef();
        Made.OriginalName = HostName;
        Made.TypeName = QRFY_FString(CppName);
        Made.Kind = Kind;
        return Made;
    }
    static void Parameter(FunctionConversionContext& Function, const std::wstring& HostName,
                          const std::wstring& CppName)
    {
        FunctionParameterConversionContext& Made = Function.Parameters.AddDefaulted_GetRef();
        Made.PropertyName = QRFY_FString(HostName);
        Made.QuorifiedName = QRFY_FString(CppName);
    }
    // Name and its "_Deprecated" version on the native class, each with the parameters Declare gives it.
    void DeclareNative(const std::wstring& Name, const std::function<void(StandIn::FunctionRef&)>& Declare = nullptr)
    {
        for (const std::wstring& Each : {Name, Name + L"_Deprecated"})
        {
            StandIn::FunctionRef Function = Native.Function(Each);
            if (Declare)
            {
                Declare(Function);
            }
        }
    }
    // A reference to a parameter or local variable of the function.
    static std::shared_ptr<StandIn::MemberReferenceRecord> LocalMember(const std::wstring& Name,
                                                                       const std::wstring& FunctionName)
    {
        std::shared_ptr<StandIn::MemberReferenceRecord> Made = StandIn::MakeMemberReference(Name);
        Made->bLocalScope = true;
        Made->ScopeName = FunctionName;
        return Made;
    }

    void Process()
    {
        Scene.Editing.Log.clear();
        PostProcessorFor(Door)->Process(nullptr);
    }
    std::wstring Failure()
    {
        return ErrorMessageOf<BlueprintPostProcessorException>([&] { Process(); });
    }
    // The edits of the graph passes that start with Prefix: those before the compile that follows them (after it the
    // Blueprint's own references are updated).
    Texts PassEdits(const std::wstring& Prefix) const
    {
        Texts Lines;
        int32_t Compiles = 0;
        for (const std::wstring& Line : Edits(L""))
        {
            if (Line.starts_with(L"CompileBlueprint:BP_Door") && ++Compiles == 2)
            {
                break;
            }
            if (Line.starts_with(Prefix))
            {
                Lines.push_back(Line);
            }
        }
        return Lines;
    }

    // "Member@Class" ("Member@self", "Member@Scope (local)") of the node's reference.
    static std::wstring ReferenceOf(const StandIn::NodeRef& Node)
    {
        const StandIn::MemberReferenceRecord& Reference = *Node.Record()->Reference;
        if (Reference.bLocalScope)
        {
            return Reference.MemberName + L"@" + Reference.ScopeName + L" (local)";
        }
        const std::shared_ptr<StandIn::ClassRecord> Parent = Reference.ParentClass.lock();
        return Reference.MemberName + L"@" + (Reference.bSelfContext ? L"self" : Parent ? Parent->Name : L"");
    }
    static Texts PinsOf(const StandIn::NodeRef& Node)
    {
        Texts Names;
        for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node.Record()->Pins)
        {
            Names.push_back(Pin->Name + (Pin->bOrphaned ? L" (orphan)" : L""));
        }
        return Names;
    }
    Texts Links() const { return StandIn::LinksOf(*Door.Record()); }
    // The nodes of the graph of that kind, in graph order.
    static std::vector<std::shared_ptr<StandIn::NodeRecord>> NodesOf(const StandIn::GraphRef& Graph,
                                                                      StandIn::ENodeKind Kind)
    {
        std::vector<std::shared_ptr<StandIn::NodeRecord>> Found;
        for (const std::shared_ptr<StandIn::NodeRecord>& Node : Graph.Record()->LiveNodes())
        {
            if (Node->Kind == Kind)
            {
                Found.push_back(Node);
            }
        }
        return Found;
    }
    // The names of the nodes the tracker keeps records of for the door.
    Texts TrackedNodes() const
    {
        Texts Names;
        for (const BPConnectionContainer& Blueprint : Tracker->Blueprints)
        {
            for (const NodeConnectionContainer& Node : Blueprint.Nodes)
            {
                Names.push_back(Node.Node->GetName());
            }
        }
        return Names;
    }

    StandIn::ClassRef Native{Scene.Objects, nullptr};
    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::GraphRef Events{Scene.Objects, nullptr};
};

// Functions

TEST_F(GraphPassTest, AFunctionBecomesTheImplementationOfItsNativeDeprecatedVersionKeepingLinksAndResultDefaults)
{
    // BP_Door's Open(Speed, Count) -> (Done, Note, Icon, Speeds); the native signature calls the speed InSpeed.
    const auto Signature = [&](StandIn::FunctionRef& Function, const std::wstring& SpeedName) {
        Function.Param(EPropertyKind::Float, SpeedName);
        Function.Param(EPropertyKind::Int, L"Count");
        Function.Param(EPropertyKind::Bool, L"Done").Flags(PropertyFlags::OutParm);
        Function.Param(EPropertyKind::Text, L"Note").Flags(PropertyFlags::OutParm);
        Function.Param(EPropertyKind::Object, L"Icon").Of(Mesh).Flags(PropertyFlags::OutParm);
        Function.Param(EPropertyKind::Float, L"Speeds").Flags(PropertyFlags::OutParm);
    };
    StandIn::FunctionRef Open = Door.GeneratedClass().Function(L"Open");
    Signature(Open, L"Speed");
    DeclareNative(L"Open", [&](StandIn::FunctionRef& Function) { Signature(Function, L"InSpeed"); });
    FunctionConversionContext& OpenContext = FunctionContext(L"Open", L"Open");
    Parameter(OpenContext, L"Speed", L"InSpeed");
    Parameter(OpenContext, L"Count", L"Count");

    StandIn::GraphRef OpenGraph = Door.FunctionGraph(Open);
    StandIn::NodeRef Entry = OpenGraph.Entry();
    Entry.Local(L"Steps", L"3", PinTypes::Of(L"int"));
    StandIn::NodeRef Result = OpenGraph.FunctionResult(Open);
    Entry.Pin(L"then").LinkTo(Result.Pin(L"execute"));
    StandIn::NodeRef Print = OpenGraph.Node(L"Print");
    Entry.Pin(L"Speed").LinkTo(Print.In(L"Value", PinTypes::Of(L"real")));
    // Every kind of default, on several pins of one result node.
    Result.Pin(L"Done").Default(L"true");
    Result.Pin(L"Note").TextDefault(L"Opened");
    Result.Pin(L"Icon").DefaultObject(Mesh.Record());
    Result.Pin(L"Speeds").Default(L"2.5");
    // The parameter read through a variable node, and the function's local variable.
    StandIn::NodeRef GetSpeed =
        OpenGraph.VariableNode(L"GetSpeed", false, LocalMember(L"Speed", L"Open"), PinTypes::Of(L"real"));
    StandIn::NodeRef GetSteps =
        OpenGraph.VariableNode(L"GetSteps", false, LocalMember(L"Steps", L"Open"), PinTypes::Of(L"int"));
    GetSteps.Pin(L"Steps").LinkTo(Print.In(L"Times", PinTypes::Of(L"int")));
    // A call of the function from the event graph.
    StandIn::NodeRef CallOpen = Events.Call(L"CallOpen", Open);

    Process();

    EXPECT_EQ(ReferenceOf(Entry), L"Open_Deprecated@Door");
    EXPECT_EQ(ReferenceOf(Result), L"Open_Deprecated@Door");
    // The entry's renamed pin took over the old one's link and the old pin is gone; the parameter's variable node
    // reads the new name in the native function's scope and is linked to what the old entry pin was linked to.
    EXPECT_EQ(PinsOf(Entry), (Texts{L"then", L"InSpeed", L"Count"}));
    EXPECT_EQ(Edits(L"SetMemberWithNode"), Texts{L"SetMemberWithNode:InSpeed@Open_Deprecated"});
    EXPECT_EQ(Edits(L"SetFlagValue"), (Texts{L"SetFlagValue:InSpeed=4", L"SetFlagValue:Steps=4"}));
    EXPECT_EQ(Links(), (Texts{L"Open: K2Node_FunctionEntry_Open.then -> K2Node_FunctionResult_Open.execute",
                              L"Open: K2Node_FunctionEntry_Open.InSpeed -> Print.Value",
                              L"Open: GetSpeed.InSpeed -> Print.Value", L"Open: GetSteps.Steps -> Print.Times"}));
    // Every default of the result node is back, whatever its kind; the output whose name is close to the renamed
    // parameter's old and new names is no pin to take over from.
    const auto PinOf = [&](const std::wstring& Name) { return Result.Record()->FindPin(Name); };
    ASSERT_TRUE(PinOf(L"Speeds"));
    EXPECT_EQ(PinOf(L"Done")->DefaultValue, L"true");
    EXPECT_EQ(PinOf(L"Note")->DefaultTextValue, L"Opened");
    EXPECT_EQ(PinOf(L"Icon")->DefaultObject.lock(), Mesh.Record());
    EXPECT_EQ(PinOf(L"Speeds")->DefaultValue, L"2.5");
    // The call goes to the native function, and the compile dropped the Blueprint's own version.
    EXPECT_EQ(ReferenceOf(CallOpen), L"Open@Door");
    EXPECT_FALSE(Door.GeneratedClass().Record()->FindFunction(L"Open", false));
}

TEST_F(GraphPassTest, AnInterfaceImplementationIsNamedWithoutItsSuffixAndAFunctionTheClassGetsFromAnInterfaceCounts)
{
    // Use is implemented as Use_Implementation; Inspect only an interface of the native class declares (the class
    // declares the "_Deprecated" version the generated code gives every function).
    DeclareNative(L"Use");
    FunctionContext(L"Use", L"Use_Implementation", 2);
    StandIn::NodeRef UseEntry = Door.FunctionGraph(Door.GeneratedClass().Function(L"Use")).Entry();
    StandIn::ClassRef Inspectable = Build.NativeInterface(L"Inspectable");
    Inspectable.Function(L"Inspect");
    Native.Record()->Interfaces.push_back(Inspectable.Record());
    Native.Function(L"Inspect_Deprecated");
    FunctionContext(L"Inspect", L"Inspect");
    StandIn::NodeRef InspectEntry = Door.FunctionGraph(Door.GeneratedClass().Function(L"Inspect")).Entry();

    Process();

    EXPECT_EQ(ReferenceOf(UseEntry), L"Use_Deprecated@Door");
    EXPECT_EQ(ReferenceOf(InspectEntry), L"Inspect_Deprecated@Door");
}

TEST_F(GraphPassTest, FunctionsTheNativeClassDoesNotImplementAreLeftAlone)
{
    // An override of a native interface's function without a "_Deprecated" version; a function the native class
    // does not declare; a generated function without context; a function whose entry does not admit it.
    StandIn::ClassRef Usable = Build.NativeInterface(L"Usable");
    StandIn::FunctionRef Interact = Door.GeneratedClass().Function(L"Interact").Super(Usable.Function(L"Interact"));
    Native.Function(L"Interact");
    FunctionContext(L"Interact", L"Interact");
    Door.GeneratedClass().Function(L"Helper");
    StandIn::FunctionRef Generated = Door.GeneratedClass().Function(L"Generated");
    Generated.Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
    DeclareNative(L"Generated");
    DeclareNative(L"Closed");
    FunctionContext(L"Closed", L"Closed");
    std::vector<StandIn::NodeRef> Entries;
    for (const wchar_t* Name : {L"Interact", L"Helper", L"Generated", L"Closed"})
    {
        Entries.push_back(Door.FunctionGraph(Door.GeneratedClass().Function(Name)).Entry());
    }
    Entries.back().EntryFlag(false);

    Process();

    EXPECT_EQ(PassEdits(L"SetExternalMemberFromClass"), Texts{});
    EXPECT_EQ(PassEdits(L"ReconstructUserDefinedPins"), Texts{});
}

// A graph of Open(Speed), whose context renames Speed to InSpeed, spoiled by the case.
class FunctionGraphFailureTest : public GraphPassTest,
                                 public testing::WithParamInterface<std::pair<const wchar_t*, int32_t>>
{
public:
    void Spoil(int32_t Case)
    {
        switch (Case)
        {
        case 0: StandIn::GraphEdit::DestroyNode(Graph.Entry().Record()); break;
        case 1: Graph.Entry().Record()->Reference->MemberName = L"Gone"; break;
        case 2: DoorContext().Functions.Empty(); break;
        case 3: DoorContext().Functions[0].Parameters[0].QuorifiedName = QRFY_FString(L"Velocity"); break;
        case 4:
            // A local variable the compiled function does not hold.
            Graph.Entry().Local(L"Steps");
            Open.Record()->Properties.pop_back();
            Graph.VariableNode(L"GetSteps", false, LocalMember(L"Steps", L"Open"));
            break;
        case 5:
            // A variable of the function's scope that is none of the native function's parameters.
            Graph.VariableNode(L"GetGhost", false, LocalMember(L"Ghost", L"Open"));
            break;
        default:
            // A native class not compiled from the generated code: it declares Open but not its "_Deprecated"
            // version.
            Native.Record()->Functions.erase_if([](const std::weak_ptr<StandIn::FunctionRecord>& Function) {
                return Function.lock()->Name == L"Open_Deprecated";
            });
            break;
        }
    }

    StandIn::FunctionRef Open = Door.GeneratedClass().Function(L"Open");
    StandIn::GraphRef Graph{Scene.Objects, nullptr};
};

TEST_P(FunctionGraphFailureTest, StopsThePassWithItsMessage)
{
    Open.Param(EPropertyKind::Float, L"Speed");
    DeclareNative(L"Open", [](StandIn::FunctionRef& Function) { Function.Param(EPropertyKind::Float, L"InSpeed"); });
    Parameter(FunctionContext(L"Open", L"Open"), L"Speed", L"InSpeed");
    Graph = Door.FunctionGraph(Open);
    Spoil(GetParam().second);
    EXPECT_EQ(Failure(), GetParam().first);
    if (GetParam().second == 6)
    {
        // Refused before the graph changed: the entry still names the Blueprint's function, with its old pin.
        EXPECT_EQ(ReferenceOf(Graph.Entry()), L"Open@self");
        EXPECT_EQ(PassEdits(L"SetExternalMemberFromClass"), Texts{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    GraphPasses, FunctionGraphFailureTest,
    testing::Values(std::make_pair(L"No entry node found for function, Open", 0),
                    std::make_pair(L"No signature for function, K2Node_FunctionEntry_Open", 1),
                    std::make_pair(L"Could not resolve function name, Open", 2),
                    std::make_pair(L"Unable to find pin, Velocity in function, K2Node_FunctionEntry_Open", 3),
                    std::make_pair(L"(0) Could not get property for, GetSteps", 4),
                    std::make_pair(L"(1) Could not get property for, GetGhost", 5),
                    std::make_pair(L"Unable to find function, Open_Deprecated in class, Door: the class was not "
                                   L"compiled from the generated code",
                                   6)));

// Events

TEST_F(GraphPassTest, EventsWithANativeDeprecatedVersionBecomeOverridesWhereTheyStoodWithTheirLinks)
{
    // HandleOpened(Who) in the event graph; in a second graph Ping, bound to a bell's delegate and with a pin more
    // than its replacement, and Use, an interface implementation whose event lost its delegate pin; a click of the
    // button component, whose function a clash renamed; Other has no native version.
    DeclareNative(L"HandleOpened", [&](StandIn::FunctionRef& Function) {
        Function.Param(EPropertyKind::Object, L"Who").Of(Pawn);
    });
    FunctionContext(L"HandleOpened", L"HandleOpened");
    DeclareNative(L"Ping");
    Native.Function(L"Use_Deprecated");
    FunctionContext(L"Use", L"Use_Implementation", 2);
    Native.Function(L"Button1_OnClicked_DUPLICATE_4_Deprecated");
    FunctionContext(L"BndEvt_Button_OnClicked", L"Button1_OnClicked_DUPLICATE_4", 3);
    ComponentConversionContext& Button = DoorContext().Components.AddDefaulted_GetRef();
    Button.OriginalName = QRFY_FString(L"Button");
    Button.VariableName = QRFY_FString(L"Button1");

    StandIn::NodeRef Opened = Events.CustomEvent(L"HandleOpened");
    Opened.Position(200, 300).Presentation(7, true, false);
    Opened.UserPin(L"Who", 1, PinTypes::Of(L"object", Pawn));
    StandIn::NodeRef Swing = Events.Node(L"Swing");
    Opened.Pin(L"then").LinkTo(Swing.In(L"execute", PinTypes::Exec()));
    Opened.Pin(L"Who").LinkTo(Swing.In(L"Who", PinTypes::Of(L"object", Pawn)));
    Events.CustomEvent(L"Other");
    StandIn::NodeRef Clicked = Events.ComponentBoundEvent(L"Button", L"OnClicked", L"BndEvt_Button_OnClicked");
    Clicked.Pin(L"then").LinkTo(Events.Node(L"Press").In(L"execute", PinTypes::Exec()));
    StandIn::GraphRef Second = Door.EventGraph(L"Second");
    StandIn::NodeRef Ping = Second.CustomEvent(L"Ping");
    Ping.UserPin(L"Extra", 1, PinTypes::Of(L"real")).LinkTo(Second.Node(L"Log").In(L"Extra", PinTypes::Of(L"real")));
    Ping.Pin(L"then").LinkTo(Second.Node(L"Ring").In(L"execute", PinTypes::Exec()));
    StandIn::ClassRef Bell = Build.NativeClass(L"Bell", Build.Actor());
    Second.AddDelegate(Bell.Property(EPropertyKind::MulticastDelegate, L"OnRing")).Bind(Ping);
    StandIn::NodeRef Use = Second.CustomEvent(L"Use");
    Use.Get()->RemovePin(Use.Pin(L"OutputDelegate").Get());
    Use.Pin(L"then").LinkTo(Second.Node(L"Look").In(L"execute", PinTypes::Exec()));
    Tracker->RecordBlueprint(*Door.Get());

    Process();

    // Each pass replaced its events and destroyed them once every graph was walked, in the order found.
    Texts Replacements;
    for (const std::wstring& Line : PassEdits(L""))
    {
        if (Line.starts_with(L"CreateNode:K2Node_Event") || Line.starts_with(L"DestroyNode:K2Node_C"))
        {
            Replacements.push_back(Line);
        }
    }
    EXPECT_EQ(Replacements, (Texts{L"CreateNode:K2Node_Event_0", L"CreateNode:K2Node_Event_1",
                                   L"CreateNode:K2Node_Event_2", L"DestroyNode:K2Node_CustomEvent_HandleOpened",
                                   L"DestroyNode:K2Node_CustomEvent_Ping", L"DestroyNode:K2Node_CustomEvent_Use",
                                   L"CreateNode:K2Node_Event_3",
                                   L"DestroyNode:K2Node_ComponentBoundEvent_BndEvt_Button_OnClicked"}));
    const std::vector<std::shared_ptr<StandIn::NodeRecord>> Overrides = NodesOf(Events, StandIn::ENodeKind::Event);
    ASSERT_EQ(Overrides.size(), 2u);
    StandIn::NodeRef OpenedOverride(Overrides[0]);
    EXPECT_EQ(ReferenceOf(OpenedOverride), L"HandleOpened_Deprecated@Door");
    EXPECT_EQ(ReferenceOf(StandIn::NodeRef(Overrides[1])), L"Button1_OnClicked_DUPLICATE_4_Deprecated@Door");
    EXPECT_EQ(PassEdits(L"SetOverrideFunction"),
              (Texts{L"SetOverrideFunction:K2Node_Event_0=true", L"SetOverrideFunction:K2Node_Event_1=true",
                     L"SetOverrideFunction:K2Node_Event_2=true", L"SetOverrideFunction:K2Node_Event_3=true"}));
    EXPECT_EQ(OpenedOverride.Record()->PosX, 100);
    EXPECT_EQ(OpenedOverride.Record()->PosY, 320);
    EXPECT_EQ(OpenedOverride.Record()->PresentationValue, 7);
    EXPECT_TRUE(OpenedOverride.Record()->bPresentationFlagA);
    EXPECT_FALSE(OpenedOverride.Record()->bPresentationFlagB);
    // Links went over pin by pin, by index alone: Use's "then", its first pin, reached its replacement's first pin;
    // the pin Ping had beyond its replacement's last pin took nothing along. The bell's binding, now at an
    // override of a deprecated function, is bound through its create-delegate node instead.
    const Texts Replaced{L"EventGraph: K2Node_Event_0.then -> Swing.execute",
                         L"EventGraph: K2Node_Event_0.Who -> Swing.Who",
                         L"EventGraph: K2Node_Event_3.then -> Press.execute",
                         L"Second: K2Node_Event_1.then -> Ring.execute",
                         L"Second: K2Node_Event_2.OutputDelegate -> Look.execute",
                         L"Second: K2Node_CreateDelegate_0.OutputDelegate -> K2Node_AddDelegate_OnRing.Delegate"};
    EXPECT_EQ(Links(), Replaced);
    // The tracker follows every replacement, the delegate-bound Ping's too: only the links of its delegate output,
    // which the create-delegate node took over, are not brought back.
    EXPECT_EQ(TrackedNodes(),
              (Texts{L"K2Node_Event_0", L"Swing", L"K2Node_CustomEvent_Other", L"K2Node_Event_3", L"Press",
                     L"K2Node_Event_1", L"Log", L"Ring", L"K2Node_AddDelegate_OnRing", L"K2Node_Event_2", L"Look"}));
    // Restored at the end of the run, the binding stays on its create-delegate node and Ping's replacement keeps what
    // it took over; Use's "then" link comes back by its pin's name.
    Tracker->RestoreAllPinLinks();
    Texts Restored = Replaced;
    Restored.insert(Restored.begin() + 5, L"Second: K2Node_Event_2.then -> Look.execute");
    EXPECT_EQ(Links(), Restored);
}

TEST_F(GraphPassTest, ACustomEventLeftToTheBlueprintImplementsTheInterfaceEventTheNativeClassGetsAgain)
{
    // The native class implements Usable: Touched is left to Blueprints, Use has a native body the conversion
    // implements, Peek is no event. Each custom event lost its interface when the interface was taken off.
    StandIn::ClassRef Usable = Build.NativeInterface(L"Usable");
    Usable.Function(L"Touched").Flags(FunctionFlags::BlueprintEventFlags);
    Usable.Function(L"Use").Flags(FunctionFlags::Native | FunctionFlags::BlueprintEventFlags);
    Usable.Function(L"Peek").Flags(FunctionFlags::BlueprintCallable);
    Native.Record()->Interfaces.push_back(Usable.Record());
    FunctionContext(L"Use", L"Use_Implementation", 2);
    StandIn::NodeRef Touched = Events.CustomEvent(L"Touched");
    Touched.Position(200, 300);
    Touched.Pin(L"then").LinkTo(Events.Node(L"Glow").In(L"execute", PinTypes::Exec()));
    StandIn::NodeRef Use = Events.CustomEvent(L"Use");
    StandIn::NodeRef Peek = Events.CustomEvent(L"Peek");

    Process();

    // Only Touched becomes the interface's event again, where it stood and with its link; Use, which C++ took over,
    // and Peek, which no Blueprint implements, stay as they were.
    const std::vector<std::shared_ptr<StandIn::NodeRecord>> Replaced = NodesOf(Events, StandIn::ENodeKind::Event);
    ASSERT_EQ(Replaced.size(), 1u);
    const StandIn::NodeRef TouchedEvent(Replaced[0]);
    EXPECT_EQ(ReferenceOf(TouchedEvent), L"Touched@Usable");
    EXPECT_EQ(PinsOf(TouchedEvent), (Texts{L"OutputDelegate", L"then"}));
    EXPECT_EQ(TouchedEvent.Record()->PosX, 100);
    EXPECT_EQ(Links(), (Texts{L"EventGraph: K2Node_Event_0.then -> Glow.execute"}));
    Texts CustomEvents;
    for (const std::shared_ptr<StandIn::NodeRecord>& Node : NodesOf(Events, StandIn::ENodeKind::CustomEvent))
    {
        CustomEvents.push_back(Node->Name);
    }
    EXPECT_EQ(CustomEvents, (Texts{L"K2Node_CustomEvent_Use", L"K2Node_CustomEvent_Peek"}));
    EXPECT_EQ(ReferenceOf(Use), L"Use@self");
    EXPECT_EQ(ReferenceOf(Peek), L"Peek@self");
}

// Delegates

class DelegatePassTest : public GraphPassTest
{
protected:
    // A multicast delegate of the Blueprint that the native class now declares (named CppName there, when given).
    StandIn::PropertyRef NativeDelegate(const std::wstring& Name, const std::wstring& CppName = L"")
    {
        StandIn::PropertyRef Made = Door.Variable(EPropertyKind::MulticastDelegate, Name)
                                        .Of(Door.GeneratedClass().Function(Name + L"__DelegateSignature"));
        FieldConversionContext& Field = DelegateField(DoorContext(), Name);
        if (!CppName.empty())
        {
            Field.QuorifiedName = QRFY_FString(CppName);
            Field.CppType = QRFY_FString(L"F" + CppName);
        }
        return Made;
    }
    static StandIn::NodeRef Named(StandIn::NodeRef Node, const std::wstring& Name)
    {
        Node.Record()->Name = Name;
        return Node;
    }
    StandIn::PinRef Exec(const std::wstring& Node, int32_t Direction)
    {
        StandIn::NodeRef Made = Events.Node(Node);
        return Direction == 0 ? Made.In(L"execute", PinTypes::Exec()) : Made.Out(L"then", PinTypes::Exec());
    }
};

TEST_F(DelegatePassTest, BindingsOfTheBlueprintsOwnDelegatesGoWithTheExecutionFlowClosedAroundThem)
{
    const StandIn::PropertyRef OnOpened = NativeDelegate(L"OnOpened");
    StandIn::NodeRef Handler = Events.CustomEvent(L"Handle");
    // Two predecessors and a successor; a binding without successor; one not bound; one without delegate pin; one
    // without signature; a binding of a delegate the native class does not declare; one of a bell's delegate of the
    // same name.
    StandIn::NodeRef Bind = Named(Events.AddDelegate(OnOpened), L"Bind");
    Bind.Bind(Handler);
    Exec(L"Begin", 1).LinkTo(Bind.Pin(L"execute"));
    Exec(L"Other", 1).LinkTo(Bind.Pin(L"execute"));
    Bind.Pin(L"then").LinkTo(Exec(L"Next", 0));
    StandIn::NodeRef Last = Named(Events.AddDelegate(NativeDelegate(L"OnClosed")), L"Last");
    Last.Bind(Handler);
    NativeBinding(DoorContext(), L"OnOpened", Bind);
    NativeBinding(DoorContext(), L"OnClosed", Last);
    Exec(L"Before", 1).LinkTo(Last.Pin(L"execute"));
    StandIn::NodeRef Unbound = Named(Events.AddDelegate(OnOpened), L"Unbound");
    Exec(L"Ahead", 1).LinkTo(Unbound.Pin(L"execute"));
    StandIn::NodeRef Pinless = Named(Events.AddDelegate(OnOpened), L"Pinless");
    Pinless.Get()->RemovePin(Pinless.Pin(L"Delegate").Get());
    Named(Events.AddDelegate(OnOpened), L"Unsigned").NoSignature().Bind(Handler);
    const StandIn::PropertyRef OnLocked = Door.Variable(EPropertyKind::MulticastDelegate, L"OnLocked")
                                              .Of(Door.GeneratedClass().Function(L"OnLocked__DelegateSignature"));
    Named(Events.AddDelegate(OnLocked), L"Locked").Bind(Handler);
    // Bound to the same handler, but not by the native constructor (the fill recorded no binding for it).
    Named(Events.AddDelegate(OnOpened), L"NotMade").Bind(Handler);
    StandIn::ClassRef Bell = Build.NativeClass(L"Bell", Build.Actor());
    const StandIn::PropertyRef BellOpened = Bell.Property(EPropertyKind::MulticastDelegate, L"OnOpened")
                                                .Of(Bell.Function(L"OnOpened__DelegateSignature"));
    StandIn::NodeRef BellBind = Named(Events.AddDelegate(BellOpened), L"BellBind");
    BellBind.Bind(Handler);
    // Even recorded as the constructor's, a binding of another class's delegate stays.
    NativeBinding(DoorContext(), L"OnOpened", BellBind);
    // A delegate named "On Shut" in the Blueprint and OnShut in C++, bound in the Blueprint's own class (by the
    // Blueprint's name) and in the native class (by the C++ name).
    StandIn::NodeRef SpacedOwn = Named(Events.AddDelegate(NativeDelegate(L"On Shut", L"OnShut")), L"SpacedOwn");
    SpacedOwn.Bind(Handler);
    StandIn::NodeRef SpacedNative =
        Named(Events.AddDelegate(Native.Property(EPropertyKind::MulticastDelegate, L"OnShut")
                                     .Of(Native.Function(L"OnShut__DelegateSignature"))),
              L"SpacedNative");
    SpacedNative.Bind(Handler);
    NativeBinding(DoorContext(), L"OnShut", SpacedOwn);
    NativeBinding(DoorContext(), L"OnShut", SpacedNative);
    Tracker->RecordBlueprint(*Door.Get());

    Process();

    EXPECT_EQ(PassEdits(L"DestroyNode"),
              (Texts{L"DestroyNode:Bind", L"DestroyNode:Last", L"DestroyNode:SpacedOwn", L"DestroyNode:SpacedNative"}));
    Texts After = Links();
    std::sort(After.begin(), After.end());
    EXPECT_EQ(After, (Texts{L"EventGraph: Ahead.then -> Unbound.execute", L"EventGraph: Begin.then -> Next.execute",
                            L"EventGraph: K2Node_CustomEvent_Handle.OutputDelegate -> BellBind.Delegate",
                            L"EventGraph: K2Node_CustomEvent_Handle.OutputDelegate -> Locked.Delegate",
                            L"EventGraph: K2Node_CustomEvent_Handle.OutputDelegate -> NotMade.Delegate",
                            L"EventGraph: K2Node_CustomEvent_Handle.OutputDelegate -> Unsigned.Delegate",
                            L"EventGraph: Other.then -> Next.execute"}));
    EXPECT_EQ(TrackedNodes(), (Texts{L"K2Node_CustomEvent_Handle", L"Begin", L"Other", L"Next", L"Before",
                                     L"Unbound", L"Ahead", L"Pinless", L"Unsigned", L"Locked", L"NotMade", L"BellBind"}));
}

TEST_F(DelegatePassTest, ADelegatePinEndingAtANativeDeprecatedOverrideGetsACreateDelegateNodeBoundToTheNativeName)
{
    StandIn::ClassRef Bell = Build.NativeClass(L"Bell", Build.Actor());
    const StandIn::PropertyRef OnRing = Bell.Property(EPropertyKind::MulticastDelegate, L"OnRing");
    DeclareNative(L"HandleRing");
    Native.Function(L"HandleKnock");
    Native.Function(L"HandleKnock_DEPRECATED");
    Native.Function(L"Plain");
    // Events that override the native functions, as the event pass leaves them; the schema refuses to connect the
    // knock's binding.
    StandIn::NodeRef Ring = Named(Events.AddDelegate(OnRing), L"BindRing");
    Ring.Position(400, 100, 80).Bind(Events.Event(L"HandleRing_Deprecated", Native));
    StandIn::NodeRef Knock = Named(Events.AddDelegate(OnRing), L"BindKnock");
    Knock.Position(0, 0, 50).Bind(Events.Event(L"HandleKnock_DEPRECATED", Native));
    Scene.Editing.NodesRefusingConnections.insert(Knock.Record()->Id);
    Named(Events.AddDelegate(OnRing), L"BindPlain").Bind(Events.Event(L"Plain", Native));
    // A call whose delegate input ends at a create-delegate node of a function the conversion renamed.
    StandIn::FunctionRef Register = Bell.Function(L"Register");
    Register.Param(EPropertyKind::Delegate, L"Callback");
    StandIn::NodeRef CallRegister = Events.Call(L"CallRegister", Register);
    StandIn::NodeRef Callback = Events.Node(L"Callback", StandIn::ENodeKind::CreateDelegate);
    Callback.Pin(L"OutputDelegate").LinkTo(CallRegister.Pin(L"Callback"));
    Callback.Record()->FunctionName = L"Handle Thing";
    FunctionContext(L"Handle Thing", L"HandleThing");

    Process();

    const std::vector<std::shared_ptr<StandIn::NodeRecord>> Made =
        NodesOf(Events, StandIn::ENodeKind::CreateDelegate);
    ASSERT_EQ(Made.size(), 3u);
    EXPECT_EQ(Made[1]->Name, L"K2Node_CreateDelegate_0");
    EXPECT_EQ(Made[1]->FunctionName, L"HandleRing");
    EXPECT_EQ(std::make_pair(Made[1]->PosX, Made[1]->PosY), std::make_pair(400, 230));
    EXPECT_EQ(Made[2]->FunctionName, L"HandleKnock");
    EXPECT_EQ(std::make_pair(Made[2]->PosX, Made[2]->PosY), std::make_pair(0, 100));
    EXPECT_EQ(Callback.Record()->FunctionName, L"HandleThing");
    // The schema linked the ring's binding in place of its event; the knock's was linked directly (beside its
    // event) and both nodes were told.
    EXPECT_EQ(PassEdits(L"TryCreateConnection"),
              (Texts{L"TryCreateConnection:BindRing.Delegate->K2Node_CreateDelegate_0.OutputDelegate",
                     L"TryCreateConnection refused:BindKnock.Delegate->K2Node_CreateDelegate_1.OutputDelegate"}));
    EXPECT_EQ(PassEdits(L"BreakLinkTo"),
              Texts{L"BreakLinkTo:BindRing.Delegate->K2Node_Event_HandleRing_Deprecated.OutputDelegate"});
    EXPECT_EQ(PassEdits(L"PinConnectionListChanged"),
              (Texts{L"PinConnectionListChanged:BindKnock.Delegate",
                     L"PinConnectionListChanged:K2Node_CreateDelegate_1.OutputDelegate"}));
    EXPECT_EQ(PassEdits(L"HandleAnyChange"),
              (Texts{L"HandleAnyChange:K2Node_CreateDelegate_0=true", L"HandleAnyChange:K2Node_CreateDelegate_1=true",
                     L"HandleAnyChange:Callback=true"}));
    EXPECT_EQ(Links(), (Texts{L"EventGraph: K2Node_Event_HandleKnock_DEPRECATED.OutputDelegate -> BindKnock.Delegate",
                              L"EventGraph: K2Node_Event_Plain.OutputDelegate -> BindPlain.Delegate",
                              L"EventGraph: Callback.OutputDelegate -> CallRegister.Callback",
                              L"EventGraph: K2Node_CreateDelegate_0.OutputDelegate -> BindRing.Delegate",
                              L"EventGraph: K2Node_CreateDelegate_1.OutputDelegate -> BindKnock.Delegate"}));
}

TEST_F(DelegatePassTest, ADelegatePinEndingAtAnOverrideIsBoundOnlyToTheNativeFunctionOfItsNameThatFitsTheDelegate)
{
    // The bell's OnMoved passes a distance.
    StandIn::ClassRef Bell = Build.NativeClass(L"Bell", Build.Actor());
    StandIn::FunctionRef MovedSignature = Bell.Function(L"BellMoved__DelegateSignature");
    MovedSignature.Param(EPropertyKind::Float, L"Distance");
    const StandIn::PropertyRef OnMoved = Bell.Property(EPropertyKind::MulticastDelegate, L"OnMoved").Of(MovedSignature);
    const auto Distance = [](StandIn::FunctionRef& Function) { Function.Param(EPropertyKind::Float, L"Distance"); };
    struct FRow
    {
        const wchar_t* Binding;
        const wchar_t* Event;
        const wchar_t* Bound;
    };
    const FRow Rows[] = {
        // Its native function takes the distance.
        {L"BindFits", L"HandleFits_Deprecated", L"HandleFits"},
        // Its handler was compiled before the user bound it to OnMoved: what the native class declares for it takes
        // no distance, and the pin stays with the event.
        {L"BindStale", L"HandleStale_Deprecated", L"fed by K2Node_Event_HandleStale_Deprecated.OutputDelegate"},
        // A handler the user named "Swing_Deprecated" is bound by that name, not as Swing (which takes a count).
        {L"BindOld", L"Swing_Deprecated_Deprecated", L"Swing_Deprecated"},
    };
    DeclareNative(L"HandleFits", Distance);
    DeclareNative(L"HandleStale");
    DeclareNative(L"Swing_Deprecated", Distance);
    Native.Function(L"Swing").Param(EPropertyKind::Int, L"Count");
    for (const FRow& Row : Rows)
    {
        Named(Events.AddDelegate(OnMoved), Row.Binding).Bind(Events.Event(Row.Event, Native));
    }

    Process();

    // The function of the create-delegate node that feeds the binding's delegate pin, else what feeds it.
    const auto BoundTo = [&](const std::wstring& Binding) {
        std::wstring Feeds = L"fed by";
        for (const std::shared_ptr<StandIn::NodeRecord>& Node : Events.Record()->LiveNodes())
        {
            if (Node->Name != Binding)
            {
                continue;
            }
            for (const std::weak_ptr<StandIn::PinRecord>& Other : Node->FindPin(L"Delegate")->LinkedTo)
            {
                const std::wstring Label = Other.lock()->Label();
                for (const std::shared_ptr<StandIn::NodeRecord>& Feeder :
                     NodesOf(Events, StandIn::ENodeKind::CreateDelegate))
                {
                    if (Label.starts_with(Feeder->Name + L"."))
                    {
                        return Feeder->FunctionName;
                    }
                }
                Feeds += L" " + Label;
            }
        }
        return Feeds;
    };
    for (const FRow& Row : Rows)
    {
        EXPECT_EQ(BoundTo(Row.Binding), Row.Bound) << Row.Binding;
    }
}

// A node creator of the editor that makes no node stops the pass that asked for it, before it changes the node it
// replaces or binds.

TEST_F(GraphPassTest, AnEventNodeTheEditorDoesNotMakeStopsTheEventPass)
{
    Native.Function(L"HandleOpened_Deprecated");
    StandIn::NodeRef Handler = Events.CustomEvent(L"HandleOpened");
    Scene.Editing.GraphsRefusingNewNodes.insert(Events.Record()->Id);

    EXPECT_EQ(Failure(),
              L"Unable to create an event node to replace K2Node_CustomEvent_HandleOpened in graph, EventGraph");
    EXPECT_FALSE(Handler.Get()->HasAnyFlags(ObjectFlags::Garbage));
}

TEST_F(DelegatePassTest, ACreateDelegateNodeTheEditorDoesNotMakeStopsTheDelegatePass)
{
    DeclareNative(L"HandleRing");
    StandIn::ClassRef Bell = Build.NativeClass(L"Bell", Build.Actor());
    StandIn::NodeRef Ring = Named(Events.AddDelegate(Bell.Property(EPropertyKind::MulticastDelegate, L"OnRing")),
                                  L"BindRing");
    Ring.Bind(Events.Event(L"HandleRing_Deprecated", Native));
    Scene.Editing.GraphsRefusingNewNodes.insert(Events.Record()->Id);

    EXPECT_EQ(Failure(), L"Unable to create a create-delegate node for K2Node_Event_HandleRing_Deprecated in graph, "
                         L"EventGraph");
    EXPECT_EQ(Links(), Texts{L"EventGraph: K2Node_Event_HandleRing_Deprecated.OutputDelegate -> BindRing.Delegate"});
}

// Calls

TEST_F(GraphPassTest, CallsOfDeprecatedFunctionsCallTheNativeOnesAndOrphanedPinsHandOverToTheirMatch)
{
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    StandIn::FunctionRef Fire = DoorClass.Function(L"Fire_Deprecated");
    Fire.Param(EPropertyKind::Float, L"InPower");
    Fire.Param(EPropertyKind::Float, L"Zeal");
    Native.Function(L"Fire").Param(EPropertyKind::Float, L"Power");
    Native.Function(L"Blast");
    Native.Function(L"Kick");
    Native.Function(L"CloseDoor");
    FunctionContext(L"Close Door", L"CloseDoor");
    // A function the class holds without being its owner.
    auto Unowned = Scene.Objects.Keep(
        StandIn::MakeRecord<StandIn::FunctionRecord>(L"Unowned_Deprecated", Build.Package(L"/Game/Loose").Record()));
    DoorClass.Record()->Functions.push_back(Unowned);
    Native.Function(L"Unowned");
    // A function the user named "Swing_Deprecated" has the native name "Swing_Deprecated", beside a native "Swing".
    Native.Function(L"Swing");
    Native.Function(L"Swing_Deprecated");

    StandIn::NodeRef CallFire = Events.Call(L"CallFire", Fire);
    StandIn::NodeRef Source = Events.Node(L"Source");
    Source.Out(L"Power", PinTypes::Of(L"real")).LinkTo(CallFire.Pin(L"InPower").Default(L"5"));
    Source.Out(L"Zeal", PinTypes::Of(L"real")).LinkTo(CallFire.Pin(L"Zeal"));
    StandIn::NodeRef CallBlast = Events.Call(L"CallBlast", DoorClass.Function(L"Blast_DEPRECATED"));
    // A grandparent's deprecated function; a call whose function got its C++ name; one whose function is gone;
    // one of the function without owner.
    StandIn::NodeRef CallKick = Events.Call(L"CallKick", Pawn.Function(L"Kick_Deprecated"));
    StandIn::NodeRef CallClose = Events.Call(L"CallClose", L"Close Door", DoorClass);
    StandIn::NodeRef CallLost = Events.Call(L"CallLost", L"Lost", DoorClass);
    StandIn::NodeRef CallUnowned = Events.Call(L"CallUnowned", L"Unowned_Deprecated", DoorClass);
    StandIn::NodeRef CallSwing = Events.Call(L"CallSwing", DoorClass.Function(L"Swing_Deprecated_Deprecated"));

    Process();

    EXPECT_EQ(ReferenceOf(CallFire), L"Fire@Door");
    EXPECT_EQ(ReferenceOf(CallBlast), L"Blast@Door");
    // The grandparent's, the lost and the unowned function's calls are not re-pointed; the renamed function's call
    // names its C++ name in the Blueprint's own class and so reaches the native one.
    EXPECT_EQ(ReferenceOf(CallSwing), L"Swing_Deprecated@Door");
    EXPECT_EQ(PassEdits(L"SetFromFunction"), (Texts{L"SetFromFunction:CallFire=Fire", L"SetFromFunction:CallBlast=Blast",
                                                    L"SetFromFunction:CallSwing=Swing_Deprecated"}));
    EXPECT_EQ(PassEdits(L"SetSelfMember"), Texts{L"SetSelfMember:CloseDoor"});
    EXPECT_EQ(ReferenceOf(CallKick), L"Kick_Deprecated@Pawn");
    EXPECT_EQ(std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(CallClose.Get())->GetTargetFunction()->GetOwnerClass()->GetName(),
              L"Door");
    // The orphaned power pin handed its link and default to the native function's pin and is gone; the zeal pin
    // matches nothing and stays.
    EXPECT_EQ(PassEdits(L"RemovePin"), Texts{L"RemovePin:CallFire.InPower"});
    EXPECT_EQ(PinsOf(CallFire), (Texts{L"execute", L"then", L"self", L"Power", L"Zeal (orphan)"}));
    EXPECT_EQ(CallFire.Record()->FindPin(L"Power")->DefaultValue, L"5");
    EXPECT_EQ(Links(), (Texts{L"EventGraph: Source.Power -> CallFire.Power", L"EventGraph: Source.Zeal -> CallFire.Zeal"}));
}

TEST_F(GraphPassTest, ACallWhoseRenamedFunctionCannotBeFoundStopsThePass)
{
    FunctionContext(L"Vanish", L"Vanished");
    Events.Call(L"CallVanish", L"Vanish", Door.GeneratedClass());

    EXPECT_EQ(Failure(), L"Could not get function for, CallVanish");
}

// The pass driver

TEST_F(DelegatePassTest, ThePassesRunInTheirOrderWithACompileAndARebuildBeforeTheCalls)
{
    // One piece of work for each pass.
    DeclareNative(L"Open");
    FunctionContext(L"Open", L"Open");
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
    DeclareNative(L"HandleOpened");
    StandIn::NodeRef Handler = Events.CustomEvent(L"HandleOpened");
    NativeBinding(DoorContext(), L"OnOpened",
                  Named(Events.AddDelegate(NativeDelegate(L"OnOpened")), L"Bind").Bind(Handler));
    StandIn::ClassRef Bell = Build.NativeClass(L"Bell", Build.Actor());
    Named(Events.AddDelegate(Bell.Property(EPropertyKind::MulticastDelegate, L"OnRing")), L"BindRing").Bind(Handler);
    Native.Function(L"Button_OnClicked_Deprecated");
    ComponentConversionContext& Button = DoorContext().Components.AddDefaulted_GetRef();
    Button.OriginalName = QRFY_FString(L"Button");
    Button.VariableName = QRFY_FString(L"Button");
    Events.ComponentBoundEvent(L"Button", L"OnClicked", L"BndEvt_Button_OnClicked");
    Native.Function(L"Fire");
    Events.Call(L"CallFire", Door.GeneratedClass().Function(L"Fire_Deprecated"));

    Process();

    const Texts Markers = {L"SetExternalMemberFromClass:Open_Deprecated@Door",
                           L"CreateNode:K2Node_Event_0",
                           L"DestroyNode:Bind",
                           L"CreateNode:K2Node_CreateDelegate_0",
                           L"CreateNode:K2Node_Event_1",
                           L"CompileBlueprint:BP_Door=0x20",
                           L"ReconstructBlueprintNodes:BP_Door",
                           L"SetFromFunction:CallFire=Fire"};
    Texts Seen;
    for (const std::wstring& Line : PassEdits(L""))
    {
        if (std::find(Markers.begin(), Markers.end(), Line) != Markers.end() &&
            std::find(Seen.begin(), Seen.end(), Line) == Seen.end())
        {
            Seen.push_back(Line);
        }
    }
    EXPECT_EQ(Seen, Markers);
}
} // namespace
