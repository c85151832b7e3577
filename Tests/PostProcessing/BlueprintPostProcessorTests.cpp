#include "PostProcessing/PostProcessingFixture.h"
#include "Support/ErrorMessage.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"
#include "PostProcessing/BlueprintPostProcessor.h"
#include "QuorifyCoreExceptions.h"
#include "Run/QuorifyCoreImpl.h"
#include "RunState/QuorificationContext.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Objects/GraphWrappers.h"
#include "StandInHost/Objects/LevelAssets.h"
#include "Utilities/PinLinkTracker.h"
#include "ValuePass/KeptValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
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

// A door Blueprint with a construction script (a scene root, a light and a lamp whose class is a Blueprint of the
// same run), a child with a grandchild and a second child, placed doors, an implemented interface whose events are
// a custom event with a split struct pin and an overridden event, and multicast-delegate nodes; the native class
// ADoor the run compiled for it creates a frame and a lamp.
class PostProcessorScenarioTest : public PostProcessingFixture
{
protected:
    PostProcessorScenarioTest()
    {
        Lamp = Build.Blueprint(L"BP_Lamp", Build.SceneComponent());
        ContextFor(Lamp, L"ULamp");
        Usable = Build.BlueprintInterface(L"BPI_Usable");
        Native = Build.NativeClass(L"Door", Pawn).Prefix(L"A");
        NativeFrame = Native.DefaultSubobject(L"Frame", Mesh).Record();
        NativeLamp = Native.DefaultSubobject(L"Lamp", Build.SceneComponent()).Record();
        Native.Property(EPropertyKind::Object, L"Frame").Of(Mesh);

        Door = Build.Blueprint(L"BP_Door", Pawn);
        ContextFor(Door, L"ADoor");
        Health =
            Door.Variable(EPropertyKind::Float, L"Health", L"100.0").Flags(PropertyFlags::Edit).Default(L"100.000000");
        StandIn::ComponentNodeRef Root = Door.DefaultSceneRoot();
        Light = Root.Child(L"Light", Mesh).Template();
        LampTemplate = Root.Child(L"Lamp", Lamp.GeneratedClass()).Template();
        Instances.SubobjectRoot(Door.GeneratedClass(), NativeLamp);

        Child = Build.Blueprint(L"BP_DoorChild", Door.GeneratedClass());
        Sibling = Build.Blueprint(L"BP_DoorSibling", Door.GeneratedClass());
        Grandchild = Build.Blueprint(L"BP_DoorGrandchild", Child.GeneratedClass());
        SetValue(DefaultObjectOf(Door.GeneratedClass()), L"90.000000");
        SetValue(DefaultObjectOf(Child.GeneratedClass()), L"50.000000");
        SetValue(DefaultObjectOf(Grandchild.GeneratedClass()), L"25.000000");
        SetValue(DefaultObjectOf(Sibling.GeneratedClass()), L"10.000000");

        // The child overrides the light; placed doors have components made from the templates and the native frame.
        LightOverride = Instances.Template(Child.GeneratedClass(), Light->Name, Mesh);
        Instances.Archetype(LightOverride, Light);
        Placed = Instances.Actor(L"Door_1", Door.GeneratedClass()).Set(Health, L"75.000000");
        PlacedLight = Instances.Component(Placed, L"Light", Mesh);
        Instances.Archetype(PlacedLight, Light);
        PlacedFrame = Instances.Component(Placed, L"Frame", Mesh);
        Instances.Archetype(PlacedFrame, NativeFrame);
        PlacedChild = Instances.Actor(L"DoorChild_1", Child.GeneratedClass());
        PlacedChildLight = Instances.Component(PlacedChild, L"Light", Mesh);
        Instances.Archetype(PlacedChildLight, LightOverride);
        // An object made from the light template that is no component.
        LightNote = Instances.Object(L"LightNote", Mesh);
        Instances.Archetype(LightNote, Light);

        StandIn::GraphRef Events = Door.EventGraph();
        Door.Implements(Usable);
        StandIn::StructRef Hinge = Build.NativeStruct(L"Hinge");
        Hinge.Property(EPropertyKind::Float, L"Angle");
        Use = Events.InterfaceEvent(L"Use", Usable);
        StandIn::NodeRef Swing = Events.Node(L"Swing");
        Use.Pin(L"then").LinkTo(Swing.In(L"execute", PinTypes::Exec()));
        Use.Out(L"Hinge", PinTypes::Of(L"struct", Hinge)).Split().Sub(L"Angle").LinkTo(Swing.In(L"Angle", PinTypes::Of(L"real")));
        Inspect = Events.Event(L"Inspect", Usable);
        Look = Events.Node(L"Look");
        Inspect.Pin(L"then").LinkTo(Look.In(L"execute", PinTypes::Exec()));

        // The door's own delegate, which the native class declares now.
        StandIn::ClassRef DoorClass = Door.GeneratedClass();
        StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened")
                                            .Of(DoorClass.Function(L"OnOpened__DelegateSignature"));
        Native.Property(EPropertyKind::MulticastDelegate, L"OnOpened")
            .Of(Native.Function(L"OnOpened__DelegateSignature"));
        DelegateField(Manager.BlueprintContexts[Door.Get()], L"OnOpened");
        StandIn::NodeRef Handler = Events.CustomEvent(L"HandleOpened");
        Bind = Events.AddDelegate(OnOpened).Bind(Handler);
        NativeBinding(Manager.BlueprintContexts[Door.Get()], L"OnOpened", Bind);
        StandIn::NodeRef Target = Events.Node(L"Target");
        Target.Out(L"Door", PinTypes::Of(L"object", DoorClass)).LinkTo(Bind.Pin(L"self"));
        Broadcast = Events.CallDelegate(OnOpened);
        Swing.Out(L"then", PinTypes::Exec()).LinkTo(Broadcast.Pin(L"execute"));
    }

    void SetValue(const std::shared_ptr<StandIn::EngineObject>& Object, const std::wstring& Text)
    {
        StandIn::SetPropertyValueText(*Health.Record(), *StandIn::Wrap(Object), Text);
    }
    std::wstring ValueOf(const std::shared_ptr<StandIn::EngineObject>& Object) const
    {
        return StandIn::PropertyValueText(*Health.Record(), StandIn::Wrap(Object).get());
    }
    // The names of the nodes the tracker keeps records of for the door.
    Texts TrackedNodes() const
    {
        Texts Names;
        for (const BPConnectionContainer& Blueprint : Tracker->Blueprints)
        {
            for (const NodeConnectionContainer& Node : Blueprint.Nodes)
            {
                if (Blueprint.Blueprint->GetName() == L"BP_Door")
                {
                    Names.push_back(Node.Node->GetName());
                }
            }
        }
        return Names;
    }

    StandIn::BlueprintRef Lamp{Scene.Objects, nullptr};
    StandIn::ClassRef Usable{Scene.Objects, nullptr};
    StandIn::ClassRef Native{Scene.Objects, nullptr};
    std::shared_ptr<StandIn::ComponentObjectRecord> NativeFrame;
    std::shared_ptr<StandIn::ComponentObjectRecord> NativeLamp;
    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::PropertyRef Health{Scene.Objects, nullptr};
    std::shared_ptr<StandIn::ComponentObjectRecord> Light;
    std::shared_ptr<StandIn::ComponentObjectRecord> LampTemplate;
    StandIn::BlueprintRef Child{Scene.Objects, nullptr};
    StandIn::BlueprintRef Sibling{Scene.Objects, nullptr};
    StandIn::BlueprintRef Grandchild{Scene.Objects, nullptr};
    StandIn::InstanceRef LightOverride{nullptr};
    StandIn::InstanceRef Placed{nullptr};
    StandIn::InstanceRef PlacedLight{nullptr};
    StandIn::InstanceRef PlacedFrame{nullptr};
    StandIn::InstanceRef PlacedChild{nullptr};
    StandIn::InstanceRef PlacedChildLight{nullptr};
    StandIn::InstanceRef LightNote{nullptr};
    StandIn::NodeRef Use{nullptr};
    StandIn::NodeRef Inspect{nullptr};
    StandIn::NodeRef Look{nullptr};
    StandIn::NodeRef Bind{nullptr};
    StandIn::NodeRef Broadcast{nullptr};
};

TEST_F(PostProcessorScenarioTest, ReparentingThenProcessingMovesTheDoorOntoItsNativeClassAndKeepsWhatItHad)
{
    Tracker->RecordBlueprint(*Door.Get());
    const std::shared_ptr<BlueprintPostProcessor> PostProcessor = PostProcessorFor(Door);
    // The run keeps the values of the door's objects and its descendants' before its first change.
    Context.Plan.AddConverted(Door.Get());
    RecordRunValues(Context, Manager);

    PostProcessor->ProcessReparenting();

    EXPECT_EQ(Door.Get()->GetParentClass()->GetName(), L"Door");
    EXPECT_TRUE(Door.GeneratedClass().Record()->ConstructionScript.lock()->AllNodes().empty());
    EXPECT_EQ(Door.Record()->MetaData[L"QuorifiedClass"], L"/Script/Game.Door");
    // Templates take the node's variable name; the scene root keeps its name; the lamp's class is a Blueprint of
    // the run.
    EXPECT_EQ(Light->Name, L"Light_REMOVED_1");
    EXPECT_EQ(LampTemplate->Name, L"Lamp_REMOVED_0");
    EXPECT_EQ(Edits(L"Rename:DefaultSceneRoot"), Texts{});
    ASSERT_EQ(PostProcessor->GetComponentBlueprints().size(), 1u);
    EXPECT_EQ(PostProcessor->GetComponentBlueprints().at(L"Lamp")->GetName(), L"BP_Lamp");
    // Instances of the templates are destroyed and renamed; the child's override template (an archetype) is only
    // renamed; what is no component is left alone.
    EXPECT_TRUE(IsGone(PlacedLight.Record()));
    EXPECT_EQ(PlacedLight.Record()->Name, L"Light_REMOVED_1");
    EXPECT_TRUE(IsGone(PlacedChildLight.Record()));
    EXPECT_FALSE(IsGone(LightOverride.Record()));
    EXPECT_EQ(LightOverride.Record()->Name, L"Light_REMOVED_1");
    EXPECT_FALSE(IsGone(LightNote.Record()));
    EXPECT_EQ(LightNote.Record()->Name, L"LightNote");
    EXPECT_FALSE(IsGone(PlacedFrame.Record()));
    // The children, depth first, and the native class's default subobjects.
    Texts Children;
    for (const std::shared_ptr<IQCW_UBlueprint>& Each : PostProcessor->GetChildBlueprints())
    {
        Children.push_back(Each->GetName());
    }
    EXPECT_EQ(Children, (Texts{L"BP_DoorChild", L"BP_DoorGrandchild", L"BP_DoorSibling"}));
    EXPECT_EQ(PostProcessor->GetDefaultSubobjects().Num(), 2);
    // The interface is gone; its custom event was replaced (and the tracker told), its overridden event too (the
    // tracker forgot the old node, which left its graph).
    EXPECT_TRUE(Door.Record()->ImplementedInterfaces.empty());
    EXPECT_EQ(TrackedNodes(), (Texts{L"K2Node_CustomEvent_Use_1", L"Swing", L"Look", L"K2Node_CustomEvent_HandleOpened",
                                     L"K2Node_AddDelegate_OnOpened", L"Target", L"K2Node_CallDelegate_OnOpened"}));
    // The delegate nodes name the door's delegate in the native class that declares it now, their targets typed so.
    EXPECT_EQ(Bind.Record()->Reference->ParentClass.lock(), Native.Record());
    EXPECT_EQ(Broadcast.Record()->Reference->ParentClass.lock(), Native.Record());
    EXPECT_EQ(Bind.Pin(L"self").Record()->Type->SubCategoryObject.lock(), Native.Record());
    // The recorded pins of the nodes still in their graphs are put back on the rebuilt pins; those of the event
    // nodes that left their graphs are not.
    EXPECT_EQ(Edits(L"MakeLinkTo"),
              (Texts{L"MakeLinkTo:Swing.then->K2Node_CallDelegate_OnOpened.execute",
                     L"MakeLinkTo:K2Node_CustomEvent_HandleOpened.OutputDelegate->K2Node_AddDelegate_OnOpened.Delegate",
                     L"MakeLinkTo:K2Node_AddDelegate_OnOpened.Delegate->K2Node_CustomEvent_HandleOpened.OutputDelegate",
                     L"MakeLinkTo:K2Node_CallDelegate_OnOpened.execute->Swing.then"}));

    // The compile makes new objects; a preview door was spawned in the post-process world.
    RemakeObjects();
    const std::shared_ptr<StandIn::EngineObject> World = StandIn::SharedRecordOf(*PostProcessor->GetPostProcessWorld());
    StandIn::InstanceRef Preview = Instances.ActorIn(World, L"PreviewDoor", Door.GeneratedClass());
    const std::size_t ProcessStart = Scene.Editing.Log.size();
    std::vector<std::wstring> Reported;
    PostProcessor->Process([&](BlueprintPostProcessor::EResult Result, std::shared_ptr<IQCW_UBlueprint> Blueprint) {
        Reported.push_back((Result == BlueprintPostProcessor::EResult::Success ? L"Success:" : L"Failure:") +
                           Blueprint->GetName());
    });

    EXPECT_EQ(Reported, Texts{L"Success:BP_Door"});
    // The run puts the kept values back once every compile is done: the graph passes' compile, the final one and the
    // two of the update of the door's own references to its native class.
    EXPECT_EQ(PutBackRunValues(Context, Manager).size(), 5u);
    Texts DefaultsAndCompiles;
    std::copy_if(Scene.Editing.Log.begin() + static_cast<std::ptrdiff_t>(ProcessStart), Scene.Editing.Log.end(),
                 std::back_inserter(DefaultsAndCompiles), [](const std::wstring& Edit) {
                     return Edit.starts_with(L"CompileBlueprint:BP_Door=") ||
                            Edit.starts_with(L"PreEditChange:Default__BP_Door_C.");
                 });
    EXPECT_EQ(DefaultsAndCompiles, (Texts{L"CompileBlueprint:BP_Door=0x20", L"CompileBlueprint:BP_Door=0x20",
                                          L"CompileBlueprint:BP_Door=0x20", L"CompileBlueprint:BP_Door=0x20",
                                          L"PreEditChange:Default__BP_Door_C.Health"}));
    EXPECT_EQ(ValueOf(DefaultObjectOf(Door.GeneratedClass())), L"90.000000");
    EXPECT_EQ(ValueOf(DefaultObjectOf(Child.GeneratedClass())), L"50.000000");
    EXPECT_EQ(ValueOf(DefaultObjectOf(Grandchild.GeneratedClass())), L"25.000000");
    EXPECT_EQ(ValueOf(DefaultObjectOf(Sibling.GeneratedClass())), L"10.000000");
    EXPECT_EQ(ValueOf(Placed.Record()), L"75.000000");
    EXPECT_EQ(Edits(L"MarkBlueprintModified:BP_Door"),
              (Texts{L"MarkBlueprintModified:BP_DoorChild", L"MarkBlueprintModified:BP_DoorGrandchild",
                     L"MarkBlueprintModified:BP_DoorSibling"}));
    // The placed door's frame reference points at its own frame again.
    EXPECT_EQ(StandIn::PropertyValueText(*Native.Record()->FindProperty(L"Frame"), Placed.Get().get()),
              PlacedFrame.Record()->PathName());
    // The lamp gets its Blueprint class back; the world and what was in it are gone.
    EXPECT_EQ(Edits(L"ChangeSubobjectClass"), Texts{L"ChangeSubobjectClass:Lamp=BP_Lamp_C"});
    EXPECT_EQ(Edits(L"Destroy:"), Texts{L"Destroy:PreviewDoor"});
    EXPECT_TRUE(IsGone(Preview.Record()));
    EXPECT_TRUE(IsGone(World));

    // At the end of the run every recorded link exists on the rebuilt pins, but those of the binding of the door's
    // own delegate: the native class binds it now.
    Tracker->RestoreAllPinLinks();
    EXPECT_EQ(Edits(L"DestroyNode:K2Node_AddDelegate"), Texts{L"DestroyNode:K2Node_AddDelegate_OnOpened"});
    EXPECT_EQ(StandIn::LinksOf(*Door.Record()),
              (Texts{L"EventGraph: K2Node_CustomEvent_Use_1.then -> Swing.execute",
                     L"EventGraph: K2Node_CustomEvent_Use_1.Hinge_Angle -> Swing.Angle",
                     L"EventGraph: Swing.then -> K2Node_CallDelegate_OnOpened.execute",
                     L"EventGraph: K2Node_CustomEvent_Inspect.then -> Look.execute"}));
    // Nothing links to the event node that left its graph.
    EXPECT_EQ(Look.Pin(L"execute").Record()->LinkedTo.size(), 1u);
}
} // namespace

namespace
{
// A door Blueprint with a light in its construction script, a child and a placed door.
class PostProcessorKindsTest : public PostProcessingFixture
{
protected:
    void MakeDoor(const StandIn::ClassRef& Parent)
    {
        Door = Build.Blueprint(L"BP_Door", Parent);
        Health =
            Door.Variable(EPropertyKind::Float, L"Health", L"100.0").Flags(PropertyFlags::Edit).Default(L"100.000000");
        Door.Component(L"Light", Mesh);
        Child = Build.Blueprint(L"BP_DoorChild", Door.GeneratedClass());
        Placed = Instances.Actor(L"Door_1", Door.GeneratedClass()).Set(Health, L"75.000000");
        StandIn::SetPropertyValueText(*Health.Record(), *StandIn::Wrap(DefaultObjectOf(Door.GeneratedClass())),
                                      L"90.000000");
    }
    std::wstring DoorDefault() const
    {
        return StandIn::PropertyValueText(*Health.Record(),
                                          StandIn::Wrap(DefaultObjectOf(Door.GeneratedClass())).get());
    }

    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::BlueprintRef Child{Scene.Objects, nullptr};
    StandIn::PropertyRef Health{Scene.Objects, nullptr};
    StandIn::InstanceRef Placed{nullptr};
};

TEST_F(PostProcessorKindsTest, ARequorifyBlueprintKeepsItsParentAndScriptAndLooksItsClassUpAgain)
{
    StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn).Prefix(L"A");
    MakeDoor(Native);
    ContextFor(Door, L"ADoor", true);
    const std::shared_ptr<StandIn::EngineObject> Script = Door.GeneratedClass().Record()->ConstructionScript.lock();
    const std::shared_ptr<BlueprintPostProcessor> PostProcessor = PostProcessorFor(Door);

    PostProcessor->ProcessReparenting();

    EXPECT_EQ(Door.Get()->GetParentClass()->GetName(), L"Door");
    EXPECT_EQ(Edits(L"SetParentClass"), Texts{});
    EXPECT_EQ(Edits(L"CompileBlueprint"), Texts{});
    EXPECT_EQ(Door.GeneratedClass().Record()->ConstructionScript.lock(), Script);
    // Its children are refreshed.
    EXPECT_EQ(Edits(L"ApplyPostProcessUpdate"), Texts{L"ApplyPostProcessUpdate:Default__BP_DoorChild_C<-Default__BP_Door_C=2"});
    EXPECT_EQ(Edits(L"RefreshBlueprintNodes"), Texts{L"RefreshBlueprintNodes:BP_DoorChild"});

    // After the compile the class is no longer found: the one found before stays. The run's plan looks the native
    // types up anew once the compile is done.
    Native.Native(false);
    Context.Plan.ForgetNativeTypes();
    PostProcessor->Process(nullptr);
    EXPECT_EQ(PostProcessor->GetQuorifiedClass()->GetName(), L"Door");
    EXPECT_EQ(Edits(L"ApplyPostProcessUpdate:Default__BP_Door_C"),
              Texts{L"ApplyPostProcessUpdate:Default__BP_Door_C<-Default__Door=2"});
}

TEST_F(PostProcessorKindsTest, ARequorifyBlueprintTakesTheNativeClassTheCompileMade)
{
    StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn).Prefix(L"A");
    MakeDoor(Native);
    ContextFor(Door, L"ADoor", true);
    const std::shared_ptr<BlueprintPostProcessor> PostProcessor = PostProcessorFor(Door);
    PostProcessor->ProcessReparenting();

    // The compile replaced the class object with a new one of the same name.
    Native.Native(false);
    StandIn::ClassRef Recompiled = Build.NativeClass(L"Door", Pawn).Prefix(L"A");
    Recompiled.DefaultSubobject(L"Frame", Mesh);
    Context.Plan.ForgetNativeTypes();
    PostProcessor->Process(nullptr);

    EXPECT_EQ(StandIn::SharedRecordOf(*PostProcessor->GetQuorifiedClass()), Recompiled.Record());
    ASSERT_EQ(PostProcessor->GetDefaultSubobjects().Num(), 1);
    EXPECT_EQ(PostProcessor->GetDefaultSubobjects()[0]->GetName(), L"Frame");
}

TEST_F(PostProcessorKindsTest, AChildsComponentAttachedToOneTheMergeNamedApartIsNamed)
{
    // The merge named the door's Arrow apart from a subobject "Arrow" of the class's own code; its Frame kept its name.
    StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn).Prefix(L"A");
    Native.DefaultSubobject(L"Arrow", Mesh);
    MakeDoor(Native);
    BlueprintConversionContext& DoorContext = ContextFor(Door, L"ADoor", true);
    for (const auto& [Name, Subobject] : {std::pair{L"Arrow", L"Arrow_DUPLICATE_1"}, std::pair{L"Frame", L"Frame"}})
    {
        ComponentConversionContext& Component = DoorContext.Components.AddDefaulted_GetRef();
        Component.OriginalName = QRFY_FString(Name);
        Component.VariableName = QRFY_FString(Name);
        Component.SubobjectName = QRFY_FString(Subobject);
    }
    // The child attaches a lamp to the door's Arrow, a shade to its Frame and a bulb to the native Arrow.
    Child.Component(L"Lamp", Mesh).AttachToParentComponent(L"Arrow", false);
    Child.Component(L"Shade", Mesh).AttachToParentComponent(L"Frame", false);
    Child.Component(L"Bulb", Mesh).AttachToParentComponent(L"Arrow", true);
    const std::shared_ptr<BlueprintPostProcessor> PostProcessor = PostProcessorFor(Door);
    PostProcessor->ProcessReparenting();

    PostProcessor->Process(nullptr);

    EXPECT_EQ(std::vector<std::wstring>(Context.UnfollowedValues.begin(), Context.UnfollowedValues.end()),
              Texts{L"Lamp of BP_DoorChild (attached to Arrow of BP_Door, which ADoor creates as Arrow_DUPLICATE_1)"});
}

TEST_F(PostProcessorKindsTest, AnAnimationBlueprintSkipsTheWorldTheComponentsAndItsDefaultValues)
{
    Build.NativeClass(L"Door", Pawn).Prefix(L"A");
    MakeDoor(Pawn);
    Door.Animation();
    ContextFor(Door, L"ADoor");
    const std::shared_ptr<BlueprintPostProcessor> PostProcessor = PostProcessorFor(Door);
    Context.Plan.AddConverted(Door.Get());
    RecordRunValues(Context, Manager);

    PostProcessor->ProcessReparenting();

    EXPECT_EQ(Door.Get()->GetParentClass()->GetName(), L"Door");
    EXPECT_EQ(Edits(L"CreateWorld"), Texts{});
    EXPECT_EQ(Edits(L"PreReparent"), Texts{L"PreReparent:BP_Door"});
    EXPECT_TRUE(PostProcessor->GetChildBlueprints().IsEmpty());
    // Its construction script was left to the re-parenting, which takes its first root node.
    EXPECT_EQ(Edits(L"RemoveNode"), Texts{L"RemoveNode:SimpleConstructionScript=Light"});
    EXPECT_EQ(Edits(L"MarkBlueprintModified"), Texts{L"MarkBlueprintModified:BP_Door"});

    RemakeObjects();
    PostProcessor->Process(nullptr);
    PutBackRunValues(Context, Manager);
    EXPECT_EQ(DoorDefault(), L"100.000000");
    EXPECT_EQ(StandIn::PropertyValueText(*Health.Record(), Placed.Get().get()), L"75.000000");
    EXPECT_EQ(Edits(L"SetRelativeLocationAndRotation"), Texts{});
    // The graph passes' compile, the final one, and the two of the door's own reference update.
    EXPECT_EQ(Edits(L"CompileBlueprint:BP_Door=0x20").size(), 4u);
    EXPECT_EQ(Edits(L"ReconstructBlueprintNodes"), (Texts{L"ReconstructBlueprintNodes:BP_Door",
                                                          L"ReconstructBlueprintNodes:BP_Door"}));
}

TEST_F(PostProcessorKindsTest, WithoutItsNativeClassNothingIsChangedAndNothingReported)
{
    MakeDoor(Pawn);
    ContextFor(Door, L"ADoor");
    const std::wstring NotFound =
        L"Failed to find quorified UClass for ADoor: after compiling, the editor knows no native class ADoor for "
        L"BP_Door. Make sure the project compiles and the editor loads the module's new classes (restart the editor "
        L"when live coding did not add them), then run Quorify again.";
    EXPECT_EQ(ErrorMessageOf<BlueprintPostProcessorException>([&] { PostProcessorFor(Door)->ProcessReparenting(); }),
              NotFound);
    EXPECT_EQ(Edits(L""), Texts{});

    ContextFor(Door, L"ADoor", true);
    int32_t Calls = 0;
    EXPECT_EQ(ErrorMessageOf<BlueprintPostProcessorException>([&] {
                  PostProcessorFor(Door)->Process(
                      [&](BlueprintPostProcessor::EResult, std::shared_ptr<IQCW_UBlueprint>) { ++Calls; });
              }),
              NotFound);
    EXPECT_EQ(Calls, 0);
    EXPECT_EQ(Edits(L""), Texts{});
}

TEST_F(PostProcessorKindsTest, AWorldTheEditorRefusesEndsTheStepBeforeItRemovesAnything)
{
    Build.NativeClass(L"Door", Pawn).Prefix(L"A");
    MakeDoor(Pawn);
    ContextFor(Door, L"ADoor");
    Scene.Editor.bCreateWorldSucceeds = false;
    const std::shared_ptr<BlueprintPostProcessor> PostProcessor = PostProcessorFor(Door);

    EXPECT_EQ(ErrorMessageOf<BlueprintPostProcessorException>([&] { PostProcessor->ProcessReparenting(); }),
              L"Unable to create world");
    EXPECT_FALSE(PostProcessor->GetPostProcessWorld());
    EXPECT_EQ(Edits(L"RemoveNode"), Texts{});
}

TEST_F(PostProcessorKindsTest, ANodeOutsideEveryScriptStopsTheRemovalWithTheNodesAfterItRemoved)
{
    Build.NativeClass(L"Door", Pawn).Prefix(L"A");
    MakeDoor(Pawn);
    ContextFor(Door, L"ADoor");
    // The light, listed first, is removed last; it no longer belongs to a construction script.
    Door.Component(L"Lamp", Mesh);
    Door.GeneratedClass().Record()->ConstructionScript.lock()->RootNodes.front().lock()->Outer =
        Door.GeneratedClass().Record();

    EXPECT_EQ(ErrorMessageOf<BlueprintPostProcessorException>([&] { PostProcessorFor(Door)->ProcessReparenting(); }),
              L"SCS returned a nullptr");
    EXPECT_EQ(Edits(L"RemoveNode"), Texts{L"RemoveNode:SimpleConstructionScript=Lamp"});
    EXPECT_EQ(Edits(L"SetMetaData"), Texts{});
}

TEST_F(PostProcessorKindsTest, TwoPostProcessorsGetTwoWorlds)
{
    Build.NativeClass(L"Door", Pawn).Prefix(L"A");
    Build.NativeClass(L"Gate", Pawn).Prefix(L"A");
    MakeDoor(Pawn);
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Pawn);
    ContextFor(Door, L"ADoor");
    ContextFor(Gate, L"AGate");
    const std::shared_ptr<BlueprintPostProcessor> First = PostProcessorFor(Door);
    const std::shared_ptr<BlueprintPostProcessor> Second = PostProcessorFor(Gate);

    First->ProcessReparenting();
    Second->ProcessReparenting();

    EXPECT_EQ(First->GetPostProcessWorld()->GetName(), L"QuorifyPostProcessWorld_0");
    EXPECT_EQ(Second->GetPostProcessWorld()->GetName(), L"QuorifyPostProcessWorld_1");
    EXPECT_EQ(First->GetPostProcessWorld()->GetPackage()->GetName(), L"/Engine/Transient");
}

TEST_F(PostProcessorKindsTest, ComponentFixUpsTouchSameNamedSceneComponentsOnceAndRootEntriesInNameOrder)
{
    // A Requorify door whose parts the native class ADoorParts creates: two frames, a panel that is no scene
    // component; the door itself has a frame, a panel and a hinge of its own.
    StandIn::ClassRef Parts = Build.NativeClass(L"DoorParts", Pawn).Prefix(L"A");
    Parts.DefaultSubobject(L"Frame", Mesh);
    Parts.DefaultSubobject(L"Frame", Mesh);
    Parts.DefaultSubobject(L"Panel", Build.ActorComponent());
    Parts.Property(EPropertyKind::Object, L"Frame").Of(Mesh);
    MakeDoor(Pawn);
    BlueprintConversionContext& DoorContext = ContextFor(Door, L"ADoorParts", true);
    StandIn::ClassRef DoorClass = Door.GeneratedClass();
    DoorClass.DefaultSubobject(L"Frame", Mesh);
    DoorClass.DefaultSubobject(L"Panel", Build.ActorComponent());
    DoorClass.DefaultSubobject(L"Hinge", Mesh);
    // Component Blueprints of the run in the construction script; the subobject tree of the door's default object
    // has Zeta and Alpha at its root and Nested below Alpha.
    const auto ComponentBlueprint = [&](const std::wstring& Name) {
        StandIn::BlueprintRef Made = Build.Blueprint(Name, Build.SceneComponent());
        ContextFor(Made, L"U" + Name);
        return Made;
    };
    StandIn::ComponentNodeRef Zeta = Door.Component(L"Zeta", ComponentBlueprint(L"BP_Zeta").GeneratedClass());
    Zeta.Child(L"Nested", ComponentBlueprint(L"BP_Nested").GeneratedClass());
    Door.Component(L"Alpha", ComponentBlueprint(L"BP_Alpha").GeneratedClass());
    Door.Component(L"Omega", ComponentBlueprint(L"BP_Omega").GeneratedClass());
    // The merge named Omega's member apart from a hand-written member Omega: the tree names each by its member.
    ComponentConversionContext& Omega = DoorContext.Components.AddDefaulted_GetRef();
    Omega.OriginalName = QRFY_FString(L"Omega");
    Omega.VariableName = QRFY_FString(L"Omega_DUPLICATE_0");
    StandIn::InstanceRef ZetaEntry = Instances.Object(L"Zeta", Build.SceneComponent());
    StandIn::InstanceRef AlphaEntry = Instances.Object(L"Alpha", Build.SceneComponent());
    StandIn::InstanceRef NestedEntry = Instances.Object(L"Nested", Build.SceneComponent());
    for (const wchar_t* Member : {L"Omega", L"Omega_DUPLICATE_0"})
    {
        Instances.SubobjectRoot(DoorClass, Instances.Object(Member, Build.SceneComponent()).Record());
    }
    Instances.SubobjectRoot(DoorClass, ZetaEntry.Record());
    StandIn::InstanceBuilder::Child(Instances.SubobjectRoot(DoorClass, AlphaEntry.Record()), NestedEntry.Record());
    // Two placed parts with a frame made from the native one: the first lacks its frame reference, the second holds
    // another object.
    std::vector<StandIn::InstanceRef> Placements;
    for (const wchar_t* Name : {L"Parts_1", L"Parts_2"})
    {
        Placements.push_back(Instances.Actor(Name, Parts));
        StandIn::InstanceRef Frame = Instances.Component(Placements.back(), L"Frame", Mesh);
        Instances.Archetype(Frame, Parts.Record()->DefaultSubobjects.front().lock());
    }
    const std::shared_ptr<StandIn::EngineObject> Other = Instances.Object(L"OtherFrame", Mesh).Record();
    StandIn::SetPropertyValueText(*Parts.Record()->FindProperty(L"Frame"), *Placements[1].Get(), Other->PathName());
    const std::shared_ptr<BlueprintPostProcessor> PostProcessor = PostProcessorFor(Door);
    PostProcessor->ProcessReparenting();
    Scene.Editing.Log.clear();

    PostProcessor->Process(nullptr);

    EXPECT_EQ(Edits(L"SetRelativeLocationAndRotation"), Texts{L"SetRelativeLocationAndRotation:Frame=0"});
    EXPECT_EQ(Edits(L"ChangeSubobjectClass"),
              (Texts{L"ChangeSubobjectClass:Alpha=BP_Alpha_C", L"ChangeSubobjectClass:Omega_DUPLICATE_0=BP_Omega_C",
                     L"ChangeSubobjectClass:Zeta=BP_Zeta_C"}));
    EXPECT_EQ(NestedEntry.Record()->Class.lock()->Name, L"SceneComponent");
    // Only the empty frame reference is set.
    EXPECT_EQ(Edits(L"SetObjectPropertyValue"), Texts{L"SetObjectPropertyValue:Parts_1.Frame=Frame"});
}

// A chain of three converted Blueprints and a Blueprint below them that stays one, each with a placed object whose
// frame the base's native class makes and names. Every Blueprint is re-parented before any main pass, as in a run: each
// descendant's default object and nodes are refreshed after the last re-parenting above it, each descendant is marked
// modified after the last main pass above it, and each placed object gets its frame reference, each once, from the
// pass of the Blueprint whose class it is of (the one below the chain from the last converted one).
TEST_F(PostProcessorKindsTest, AChainRefreshesMarksAndFixesEachObjectOnceAfterTheLastStepAboveIt)
{
    StandIn::ClassRef NativeBase = Build.NativeClass(L"Base", Pawn).Prefix(L"A");
    NativeBase.DefaultSubobject(L"Frame", Mesh);
    const StandIn::PropertyRef Frame = NativeBase.Property(EPropertyKind::Object, L"Frame").Of(Mesh);
    StandIn::ClassRef NativeMiddle = Build.NativeClass(L"Middle", NativeBase).Prefix(L"A");
    Build.NativeClass(L"Leaf", NativeMiddle).Prefix(L"A");
    std::vector<StandIn::BlueprintRef> Chain;
    std::vector<StandIn::InstanceRef> Placed;
    StandIn::ClassRef Parent = Pawn;
    for (const std::wstring Name : {L"Base", L"Middle", L"Leaf", L"Tip"})
    {
        Chain.push_back(Build.Blueprint(L"BP_" + Name, Parent));
        Parent = Chain.back().GeneratedClass();
        Placed.push_back(Instances.Actor(Name + L"_1", Parent));
        Instances.Archetype(Instances.Component(Placed.back(), L"Frame", Mesh),
                            NativeBase.Record()->DefaultSubobjects.front().lock());
        if (Name != L"Tip")
        {
            ContextFor(Chain.back(), L"A" + Name);
            Context.Plan.AddConverted(Chain.back().Get());
        }
    }
    std::vector<std::shared_ptr<BlueprintPostProcessor>> PostProcessors;
    for (std::size_t Index = 0; Index + 1 < Chain.size(); ++Index)
    {
        PostProcessors.push_back(PostProcessorFor(Chain[Index]));
    }

    for (const std::shared_ptr<BlueprintPostProcessor>& PostProcessor : PostProcessors)
    {
        PostProcessor->ProcessReparenting();
    }
    EXPECT_EQ(Edits(L"ApplyPostProcessUpdate"),
              (Texts{L"ApplyPostProcessUpdate:Default__BP_Middle_C<-Default__BP_Base_C=2",
                     L"ApplyPostProcessUpdate:Default__BP_Leaf_C<-Default__BP_Middle_C=2",
                     L"ApplyPostProcessUpdate:Default__BP_Tip_C<-Default__BP_Leaf_C=2"}));
    EXPECT_EQ(Edits(L"RefreshBlueprintNodes:BP_Tip"), Texts{L"RefreshBlueprintNodes:BP_Tip"});
    Scene.Editing.Log.clear();
    for (const std::shared_ptr<BlueprintPostProcessor>& PostProcessor : PostProcessors)
    {
        PostProcessor->Process(nullptr);
    }

    EXPECT_EQ(Edits(L"MarkBlueprintModified"),
              (Texts{L"MarkBlueprintModified:BP_Middle", L"MarkBlueprintModified:BP_Leaf",
                     L"MarkBlueprintModified:BP_Tip"}));
    EXPECT_EQ(Edits(L"SetObjectPropertyValue"),
              (Texts{L"SetObjectPropertyValue:Base_1.Frame=Frame", L"SetObjectPropertyValue:Middle_1.Frame=Frame",
                     L"SetObjectPropertyValue:Leaf_1.Frame=Frame", L"SetObjectPropertyValue:Tip_1.Frame=Frame"}));
    for (const StandIn::InstanceRef& Object : Placed)
    {
        EXPECT_EQ(StandIn::PropertyValueText(*Frame.Record(), Object.Get().get()),
                  Object.Record()->Components.front().lock()->PathName());
    }
}

TEST_F(PostProcessorKindsTest, InterfaceEntriesAndDelegateNodesWithoutWhatTheStepsReadAreLeftAlone)
{
    StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn).Prefix(L"A");
    MakeDoor(Pawn);
    DelegateField(ContextFor(Door, L"ADoor"), L"OnOpened");
    // An implemented-interface entry that lost its interface class, and a custom event with a split struct pin.
    Door.Implements(Build.BlueprintInterface(L"BPI_Lost")).Record()->InterfaceClass.reset();
    StandIn::GraphRef Events = Door.EventGraph();
    StandIn::StructRef Hinge = Build.NativeStruct(L"Hinge");
    Hinge.Property(EPropertyKind::Float, L"Angle");
    Events.CustomEvent(L"Ping").Out(L"Hinge", PinTypes::Of(L"struct", Hinge)).Split();
    // Nodes of the door's own delegate, which the native class declares now: one whose reference names no class,
    // one that lost its pins, and one that has both.
    StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened")
                                        .Of(Door.GeneratedClass().Function(L"OnOpened__DelegateSignature"));
    Events.AddDelegate(OnOpened).Record()->Reference->ParentClass.reset();
    StandIn::NodeRef Stripped = Events.CallDelegate(OnOpened);
    Stripped.Record()->Name = L"Stripped";
    for (const wchar_t* PinName : {L"then", L"self"})
    {
        Stripped.Get()->RemovePin(Stripped.Pin(PinName).Get());
    }
    StandIn::NodeRef Whole = Events.CallDelegate(OnOpened);

    PostProcessorFor(Door)->ProcessReparenting();

    EXPECT_EQ(Edits(L"RemoveImplementedInterface"), Texts{});
    // The event's split pin is recombined around the removal and split again.
    EXPECT_EQ(Edits(L"RecombinePin"), Texts{L"RecombinePin:K2Node_CustomEvent_Ping.Hinge"});
    EXPECT_EQ(Edits(L"SplitPin"), Texts{L"SplitPin:K2Node_CustomEvent_Ping.Hinge"});
    EXPECT_EQ(Edits(L"SetExternalMember"), Texts{L"SetExternalMember:OnOpened"});
    EXPECT_EQ(Whole.Record()->Reference->ParentClass.lock(), Native.Record());
    EXPECT_EQ(Whole.Pin(L"self").Record()->Type->SubCategoryObject.lock(), Native.Record());
}
} // namespace
