#include "QuorifyDemo/SampleProject.h"

namespace Demo
{
using StandIn::EPropertyKind;

SampleProject BuildSampleProject(StandIn::Scenario& Scene, StandIn::Builder& Build)
{
    Scene.Project.AddModule("Sample");
    Scene.Project.WriteFile("Source/Sample/Public/SamplePawn.h",
                            "#pragma once\n#include \"SamplePawn.generated.h\"\n\nUCLASS()\n"
                            "class SAMPLE_API ASamplePawn : public AActor\n{\n\tGENERATED_BODY()\npublic:\n"
                            "\tASamplePawn(const FObjectInitializer& ObjectInitializer);\n};\n");
    StandIn::ClassRef Pawn = Build.NativeClass(L"SamplePawn", Build.Actor(), L"Sample").Meta(L"IncludePath", L"SamplePawn.h");
    StandIn::ClassRef Arrow = Build.NativeClass(L"ArrowComponent", Build.SceneComponent(), L"Engine");

    SampleProject Sample{
        Build.UserEnum(L"DoorState").Entry(L"NewEnumerator0", L"Closed").Entry(L"NewEnumerator1", L"Open"),
        Build.Blueprint(L"BP_Door", Pawn).HideCategory(L"Rendering")};
    Sample.Door.GeneratedClass().Meta(L"ToolTip", L"A door that opens when used");
    Sample.Door.Variable(EPropertyKind::Float, L"Health", L"100.0");
    Sample.Door.Variable(EPropertyKind::Str, L"Label", L"Front \"door\"");
    Sample.Door.Variable(EPropertyKind::Byte, L"State").Of(Sample.DoorState);
    Sample.Door.DefaultSceneRoot().Child(L"Arrow", Arrow);
    Sample.Door.FunctionGraph(Sample.Door.GeneratedClass().Function(L"Open"));
    return Sample;
}
} // namespace Demo
