#include "QuorifyDemo/SampleProject.h"

#include "TextConversion.h"

namespace Demo
{
using StandIn::EPropertyKind;

SampleProject BuildSampleProject(StandIn::Scenario& Scene, StandIn::Builder& Build)
{
    Scene.Project.AddModule("Sample");
    Scene.Project.WriteFile("Source/Sample/Public/SamplePawn.h",
                            "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n#include \"SamplePawn.generated.h\"\n\nUCLASS()\n"
                            "class SAMPLE_API ASamplePawn : public AActor\n{\n\tGENERATED_BODY()\npublic:\n"
                            "\tASamplePawn(const FObjectInitializer& ObjectInitializer);\n};\n");
    StandIn::ClassRef Pawn = Build.NativeClass(L"SamplePawn", Build.Actor(), L"Sample").Meta(L"IncludePath", L"SamplePawn.h");
    // The engine's classes carry the include paths the editor reports for them.
    Build.Actor().Meta(L"IncludePath", L"GameFramework/Actor.h");
    Build.SceneComponent().Meta(L"IncludePath", L"Components/SceneComponent.h");
    StandIn::ClassRef Arrow = Build.NativeClass(L"ArrowComponent", Build.SceneComponent(), L"Engine")
                                  .Meta(L"IncludePath", L"Components/ArrowComponent.h");
    // A widget class of the engine's UI module, which the sample's build rules do not list yet.
    Scene.Project.WriteFile("Engine/UMG/UMG.build.cs", "public class UMG : ModuleRules {}\n");
    Scene.Project.WriteFile("Engine/UMG/Public/Blueprint/UserWidget.h", "#pragma once\nclass UMG_API UUserWidget;\n");
    Scene.Files.ModuleFolders[L"UMG"] = Quorify::Utf8ToWide((Scene.Project.Root() / "Engine" / "UMG").string());
    StandIn::ClassRef Widget =
        Build.NativeClass(L"UserWidget", Build.Object(), L"UMG").Meta(L"IncludePath", L"Blueprint/UserWidget.h");

    StandIn::AssetBuilder Assets(Scene);
    StandIn::StructRef DoorRow = Build.UserStruct(L"DoorRow");
    SampleProject Sample{
        Pawn,
        Build.UserEnum(L"DoorState").Entry(L"NewEnumerator0", L"Closed").Entry(L"NewEnumerator1", L"Open"),
        Build.Blueprint(L"BP_Door", Pawn).HideCategory(L"Rendering"),
        Assets.DataTable(L"DT_Doors", DoorRow),
        Assets.Blackboard(L"BB_Guard"),
        Assets.StateTree(L"ST_Guard")};
    // The assets that use the enum: their references are re-pointed to the native enum after the run.
    DoorRow.Property(EPropertyKind::Str, L"Label");
    DoorRow.Property(EPropertyKind::Byte, L"Start State").Of(Sample.DoorState).Default(L"NewEnumerator0");
    Sample.Doors.Row(L"Front", {{L"Label", L"Front door, \"main\""}, {L"Start State", L"NewEnumerator1"}})
        .Row(L"Cellar", {{L"Label", L"Cellar"}});
    Sample.GuardBlackboard.EnumKey(L"WatchedDoor", Sample.DoorState);
    Sample.GuardTree.Parameter(L"AlarmState", Sample.DoorState.Record(), L"NewEnumerator1");
    Sample.Door.GeneratedClass().Meta(L"ToolTip", L"A door that opens when used");
    Sample.Door.Variable(EPropertyKind::Float, L"Health", L"100.0");
    Sample.Door.Variable(EPropertyKind::Str, L"Label", L"Front \"door\"");
    Sample.Door.Variable(EPropertyKind::Byte, L"State").Of(Sample.DoorState);
    Sample.Door.Variable(EPropertyKind::Object, L"Prompt").Of(Widget);
    Sample.Door.DefaultSceneRoot().Child(L"Arrow", Arrow);
    // A button component of the sample's module, with a delegate its clicks broadcast.
    Scene.Project.WriteFile("Source/Sample/Public/SampleButton.h",
                            "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Components/SceneComponent.h\"\n"
                            "#include \"SampleButton.generated.h\"\n\nDECLARE_DYNAMIC_MULTICAST_DELEGATE(FSampleButtonClicked);\n\n"
                            "UCLASS()\nclass SAMPLE_API USampleButton : public USceneComponent\n{\n\tGENERATED_BODY()\n"
                            "public:\n\tUPROPERTY(BlueprintAssignable)\n\tFSampleButtonClicked OnClicked;\n};\n");
    StandIn::ClassRef Button =
        Build.NativeClass(L"SampleButton", Build.SceneComponent(), L"Sample").Meta(L"IncludePath", L"SampleButton.h");
    Button.Property(EPropertyKind::MulticastDelegate, L"OnClicked");
    Sample.Door.Component(L"Button", Button);
    StandIn::ClassRef DoorClass = Sample.Door.GeneratedClass();
    const StandIn::PropertyRef OnOpened = Sample.Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened")
                                              .Of(DoorClass.Function(L"OnOpened__DelegateSignature"));
    StandIn::FunctionRef OpenFunction = DoorClass.Function(L"Open");
    OpenFunction.Param(EPropertyKind::Float, L"Speed Factor");
    StandIn::FunctionRef HandleOpened = DoorClass.Function(L"Handle Opened");
    DoorClass.Function(L"BndEvt__Button_OnClicked");

    // Opening sets the door's state at its speed and tells who listens; begin play reads its health into a split
    // struct pin, binds "Handle Opened" to the door's opening, which opens the door, and creaks; a click of the
    // button calls "Handle Opened": links the run records first and restores last. Once converted, the native class
    // binds the handler and the Blueprint's binding goes, begin play leading straight to the creak.
    StandIn::GraphRef Open = Sample.Door.FunctionGraph(OpenFunction);
    StandIn::NodeRef SetState = Open.VariableSet(L"State");
    Open.Entry().Pin(L"then").LinkTo(SetState.Pin(L"execute"));
    SetState.Pin(L"State").Default(L"NewEnumerator1");
    Open.Entry().Pin(L"Speed Factor").LinkTo(SetState.In(L"Rate", StandIn::PinTypes::Of(L"real")));
    StandIn::NodeRef Broadcast = Open.CallDelegate(OnOpened);
    SetState.Pin(L"then").LinkTo(Broadcast.Pin(L"execute"));
    StandIn::StructRef Hinge = Build.NativeStruct(L"DoorHinge", L"Sample");
    Hinge.Property(EPropertyKind::Float, L"Angle");
    StandIn::GraphRef Events = Sample.Door.EventGraph();
    StandIn::NodeRef Swing = Events.Node(L"Swing");
    Events.Event(L"ReceiveBeginPlay").Pin(L"then").LinkTo(Swing.In(L"execute", StandIn::PinTypes::Exec()));
    StandIn::NodeRef Health = Events.VariableGet(L"Health");
    Swing.In(L"Hinge", StandIn::PinTypes::Of(L"struct", Hinge)).Split().Sub(L"Angle").LinkTo(Health.Pin(L"Health"));
    StandIn::NodeRef Bind = Events.AddDelegate(OnOpened);
    Swing.Out(L"then", StandIn::PinTypes::Exec()).LinkTo(Bind.Pin(L"execute"));
    Bind.Pin(L"then").LinkTo(Events.Node(L"Creak").In(L"execute", StandIn::PinTypes::Exec()));
    StandIn::NodeRef Handler = Events.CustomEvent(L"Handle Opened");
    Bind.Bind(Handler);
    StandIn::NodeRef CallOpen = Events.Call(L"CallOpen", OpenFunction);
    Handler.Pin(L"then").LinkTo(CallOpen.Pin(L"execute"));
    StandIn::NodeRef Clicked = Events.ComponentBoundEvent(L"Button", L"OnClicked", L"BndEvt__Button_OnClicked");
    Clicked.Pin(L"then").LinkTo(Events.Call(L"CallHandleOpened", HandleOpened).Pin(L"execute"));
    return Sample;
}
} // namespace Demo
