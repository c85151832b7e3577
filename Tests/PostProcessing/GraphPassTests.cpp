#include "PostProcessing/PostProcessingFixture.h"
#include "Support/ErrorMessage.h"

#include "QuorifyCoreExceptions.h"
#include "Settings/QuorifyCoreSettings.h"

#include <gtest/gtest.h>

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

constexpr uint64_t OutParameter = 0x100;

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
        Function.Param(EPropertyKind::Bool, L"Done").Flags(OutParameter);
        Function.Param(EPropertyKind::Text, L"Note").Flags(OutParameter);
        Function.Param(EPropertyKind::Object, L"Icon").Of(Mesh).Flags(OutParameter);
        Function.Param(EPropertyKind::Float, L"Speeds").Flags(OutParameter);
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
    // Use is implemented as Use_Implementation; Inspect only an interface of the native class declares.
    DeclareNative(L"Use");
    FunctionContext(L"Use", L"Use_Implementation", 2);
    StandIn::NodeRef UseEntry = Door.FunctionGraph(Door.GeneratedClass().Function(L"Use")).Entry();
    StandIn::ClassRef Inspectable = Build.NativeInterface(L"Inspectable");
    Inspectable.Function(L"Inspect");
    Native.Record()->Interfaces.push_back(Inspectable.Record());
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

    for (const StandIn::NodeRef& Entry : Entries)
    {
        EXPECT_EQ(ReferenceOf(Entry), Entry.Record()->Reference->MemberName + L"@self");
    }
    EXPECT_EQ(Edits(L"SetExternalMemberFromClass"), Texts{});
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
        default:
            // A variable of the function's scope that is none of the native function's parameters.
            Graph.VariableNode(L"GetGhost", false, LocalMember(L"Ghost", L"Open"));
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
}

INSTANTIATE_TEST_SUITE_P(
    GraphPasses, FunctionGraphFailureTest,
    testing::Values(std::make_pair(L"No entry node found for function, Open", 0),
                    std::make_pair(L"No signature for function, K2Node_FunctionEntry_Open", 1),
                    std::make_pair(L"Could not resolve function name, Open", 2),
                    std::make_pair(L"Unable to find pin, Velocity in function, K2Node_FunctionEntry_Open", 3),
                    std::make_pair(L"(0) Could not get property for, GetSteps", 4),
                    std::make_pair(L"(1) Could not get property for, GetGhost", 5)));
} // namespace
