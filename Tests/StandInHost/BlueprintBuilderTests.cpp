#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class StandInBlueprints : public testing::Test
{
protected:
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

    StandIn::Scenario Scenario;
    StandIn::Builder Build{Scenario};
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
};
} // namespace

TEST_F(StandInBlueprints, GraphsListTheirNodesByKindAndLinkPinsBothWays)
{
    StandIn::ClassRef Usable = Build.NativeInterface(L"Usable");
    StandIn::FunctionRef Open = DoorClass.Function(L"Open");
    StandIn::GraphRef Events = Door.EventGraph();
    Events.Event(L"ReceiveBeginPlay").Comment(L"Starts");
    StandIn::NodeRef Opened = Events.CustomEvent(L"Opened");
    Events.InterfaceEvent(L"Use", Usable);
    Events.ComponentBoundEvent(L"Box", L"OnComponentHit", L"BndEvt__Box");
    StandIn::NodeRef Binding = Events.AddDelegate(DoorClass.Property(EPropertyKind::MulticastDelegate, L"OnOpen"));
    Binding.Bind(Opened);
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
    ASSERT_EQ(CustomEvents.Num(), 2);
    EXPECT_TRUE(CustomEvents[1]->GetEventReference()->GetMemberParentClass() == Usable.Get());
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_ComponentBoundEvent>> Bound;
    Graph->GetComponentBoundEventNodes(Bound);
    ASSERT_EQ(Bound.Num(), 1);
    EXPECT_EQ(Bound[0]->GetComponentNode()->GetFunctionName(), L"BndEvt__Box");

    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddDelegate>> AddDelegates;
    Graph->GetAddDelegateNodes(AddDelegates);
    ASSERT_EQ(AddDelegates.Num(), 1);
    EXPECT_EQ(AddDelegates[0]->GetDelegateProperty()->GetName(), L"OnOpen");
    const std::shared_ptr<IQCW_UEdGraphPin> DelegatePin = AddDelegates[0]->GetDelegatePin();
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Linked;
    DelegatePin->GetLinkedTo(Linked);
    ASSERT_EQ(Linked.Num(), 1);
    EXPECT_TRUE(Linked[0]->GetOwningNode() == Opened.Get());
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Back;
    Linked[0]->GetLinkedTo(Back);
    ASSERT_EQ(Back.Num(), 1);
    EXPECT_TRUE(Back[0]->Equals(DelegatePin));
    const auto Unbound = std::dynamic_pointer_cast<IQCW_UK2Node_AddDelegate>(
        Events.AddDelegate(DoorClass.Property(EPropertyKind::MulticastDelegate, L"OnClose")).Get());
    EXPECT_TRUE(Unbound->GetDelegatePin()->HasNoConnections());

    Graph->GetSubGraphs(Graphs);
    ASSERT_EQ(Graphs.Num(), 2) << "sub-graphs are appended";
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>> Entries;
    Graphs[1]->GetFunctionEntryNodes(Entries);
    ASSERT_EQ(Entries.Num(), 1);
    EXPECT_TRUE(Entries[0]->GetFunctionReference()->ResolveFunction() == Open.Get());
}

TEST_F(StandInBlueprints, ComponentsDefaultObjectsAndTheirValues)
{
    StandIn::ClassRef Capsule = Build.NativeClass(L"CapsuleComponent", Build.SceneComponent(), L"Engine");
    StandIn::ClassRef Audio = Build.NativeClass(L"AudioComponent", Build.ActorComponent(), L"Engine");
    StandIn::ClassRef Pawn = Build.NativeClass(L"Pawn", Build.Actor(), L"Engine");
    StandIn::ComponentObjectRef Root = Pawn.DefaultSubobject(L"CollisionCylinder", Capsule).AsRootComponent();
    StandIn::ClassRef Character = Build.NativeClass(L"Character", Pawn, L"Engine");
    Character.DefaultSubobject(L"Speaker", Audio).EditorOnly();

    EXPECT_TRUE(Audio.Get()->HasAnyClassFlags(0x200000)) << "component classes inherit the flag";
    EXPECT_FALSE(Pawn.Get()->HasAnyClassFlags(0x200000));

    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Subobjects;
    Character.Get()->GetDefaultObjectSubobjects(Subobjects);
    ASSERT_EQ(Subobjects.Num(), 2);
    EXPECT_EQ(Subobjects[0]->GetName(), L"CollisionCylinder") << "the super classes' first";
    EXPECT_TRUE(IsA<IQCW_USceneComponent>(Subobjects[0].get()));
    EXPECT_FALSE(IsA<IQCW_USceneComponent>(Subobjects[1].get()));
    EXPECT_TRUE(Subobjects[1]->IsEditorOnly());
    EXPECT_TRUE(Subobjects[1]->GetClass() == Audio.Get());

    const std::shared_ptr<IQCW_FObjectProperty> RootProperty =
        StandIn::Engine::Get().FindObjectProperty(DoorClass.Get(), L"RootComponent");
    ASSERT_TRUE(RootProperty);
    const std::shared_ptr<IQCW_UObject> CharacterDefaults = Character.Get()->GetClassDefaultObject(false);
    EXPECT_TRUE(CharacterDefaults->GetClass() == Character.Get());
    EXPECT_TRUE(CharacterDefaults->Equals(Character.Get()->GetDefaultObject()));
    EXPECT_TRUE(RootProperty->GetObjectValue(CharacterDefaults, 0) == Root.Get()) << "inherited from the pawn";
    EXPECT_FALSE(RootProperty->GetObjectValue(DoorClass.Get()->GetClassDefaultObject(false), 0));
    EXPECT_FALSE(RootProperty->GetObjectValue(Character.Get(), 0)) << "not a default object";
    DoorClass.Property(EPropertyKind::Int, L"Count");
    EXPECT_FALSE(StandIn::Engine::Get().FindObjectProperty(DoorClass.Get(), L"Count"));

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

TEST_F(StandInBlueprints, AFunctionFitsASignatureWithTheSameParameters)
{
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
    EXPECT_FALSE(Signature(L"Out", {EPropertyKind::Float, EPropertyKind::Object}, 0x100)
                     .Get()
                     ->IsSignatureCompatibleWith(Wanted.Get()));
    EXPECT_FALSE(Wanted.Get()->IsSignatureCompatibleWith(nullptr));
}
