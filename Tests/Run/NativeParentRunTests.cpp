// Whole runs of Blueprints whose native parent is an engine class (an actor, a component, an interface's implementer)
// or a class of the project whose header lies where the header rule must look for it ignoring case, or nowhere. Every
// file these runs leave is type-checked afterwards by the compile check (CompileCheck/).
#include "Run/RunFixture.h"

#include "Host/QCW_All.h"
#include "StandInHost/Editor/EngineInstall.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class NativeParentRunTest : public RunFixture
{
protected:
    // Collects the asset, puts every output in the module's public folder, drops the "BP_" of every type and converts.
    Results Convert(const std::shared_ptr<IQCW_UObject>& Asset)
    {
        EXPECT_TRUE(Collect(Asset).IsValid());
        PlaceOutputs();
        DropBlueprintPrefixes();
        CompileMakesNativeClasses();
        return Core->Quorify(nullptr);
    }
    std::string Header(const std::string& Name) const
    {
        return Scene.Project.ReadFile("Source/Sample/Public/" + Name + ".h");
    }
};

struct FEngineParentCase
{
    const char* Name;
    // Makes the Blueprint to convert, on an engine class.
    std::function<StandIn::BlueprintRef(StandIn::Builder&)> Arrange;
    // What its generated header holds.
    std::vector<std::string> HeaderHas;
};

void PrintTo(const FEngineParentCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class EngineParentRunTest : public NativeParentRunTest, public testing::WithParamInterface<FEngineParentCase>
{
};

// The engine's classes have their headers in the engine's module folders, as the editor's metadata names them: a
// Blueprint on one converts, its code includes the parent's header and derives from it, and it compiles.
TEST_P(EngineParentRunTest, ABlueprintOnAnEngineClassConvertsAndItsCodeCompiles)
{
    StandIn::BlueprintRef Blueprint = GetParam().Arrange(Build);

    const Results R = Convert(Blueprint.Get());

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    const std::string Generated = Header(WideToUtf8(Blueprint.Record()->Name.substr(3)));
    for (const std::string& Part : GetParam().HeaderHas)
    {
        EXPECT_NE(Generated.find(Part), std::string::npos) << Part << "\n" << Generated;
    }
}

const FEngineParentCase EngineParentCases[] = {
    {"AnActor",
     [](StandIn::Builder& Build) {
         StandIn::BlueprintRef Lamp = Build.Blueprint(L"BP_Lamp", Build.Actor());
         Lamp.Variable(EPropertyKind::Float, L"Brightness", L"2.0");
         Lamp.FunctionGraph(Lamp.GeneratedClass().Function(L"Switch On"));
         Lamp.DefaultSceneRoot();
         return Lamp;
     },
     {"#include \"GameFramework/Actor.h\"", "class SAMPLE_API ALamp : public AActor", "float Brightness = 2.f;",
      "void SwitchOn();"}},
    {"AComponent",
     [](StandIn::Builder& Build) {
         StandIn::BlueprintRef Hinge = Build.Blueprint(L"BP_Hinge", Build.SceneComponent());
         Hinge.Variable(EPropertyKind::Float, L"Angle", L"90.0");
         return Hinge;
     },
     {"#include \"Components/SceneComponent.h\"", "class SAMPLE_API UHinge : public USceneComponent",
      "float Angle = 90.f;"}},
    {"AnActorComponent",
     [](StandIn::Builder& Build) {
         StandIn::BlueprintRef Health = Build.Blueprint(L"BP_Health", Build.ActorComponent());
         Health.Variable(EPropertyKind::Int, L"Points", L"3");
         return Health;
     },
     {"#include \"Components/ActorComponent.h\"", "class SAMPLE_API UHealth : public UActorComponent",
      "int32 Points = 3;"}},
    {"AnInterfaceImplementer",
     [](StandIn::Builder& Build) {
         StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C");
         StandIn::FunctionRef Use = Usable.Function(L"Use");
         Use.Param(EPropertyKind::Int, L"Times");
         StandIn::BlueprintRef Switch = Build.Blueprint(L"BP_Switch", Build.Actor());
         Switch.Implements(Usable).Graph(L"Use").FunctionEntry(Use);
         Switch.GeneratedClass().Function(L"Use").Param(EPropertyKind::Int, L"Times");
         return Switch;
     },
     {"#include \"GameFramework/Actor.h\"", "class SAMPLE_API ASwitch : public AActor, public IBPI_Usable",
      "void Use_Implementation(int32 Times) override;"}},
};
INSTANTIATE_TEST_SUITE_P(EngineClasses, EngineParentRunTest, testing::ValuesIn(EngineParentCases),
                         [](const testing::TestParamInfo<FEngineParentCase>& Info) { return Info.param.Name; });

// A module whose headers lie in a folder "public" (as on a file system that ignores case): the header rule finds the
// parent's header there, and the Blueprint converts.
TEST_F(NativeParentRunTest, AParentWhoseHeaderLiesUnderALowerCasePublicFolderConverts)
{
    Write("Source/Sample/public/LowPawn.h",
          "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include \"LowPawn.generated.h\"\n\n"
          "UCLASS()\nclass SAMPLE_API ALowPawn : public ASamplePawn\n{\n\tGENERATED_BODY()\npublic:\n"
          "\tALowPawn(const FObjectInitializer& ObjectInitializer);\n};\n");
    const StandIn::ClassRef Low = Build.NativeClass(L"LowPawn", Pawn, L"Sample").Meta(L"ModuleRelativePath",
                                                                                      L"public/LowPawn.h");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Low);
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");

    const Results R = Convert(Door.Get());

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    const std::string Generated = Header("Door");
    EXPECT_NE(Generated.find("#include \"LowPawn.h\""), std::string::npos) << Generated;
    EXPECT_NE(Generated.find("class SAMPLE_API ADoor : public ALowPawn"), std::string::npos) << Generated;
    // The parent's constructor takes the object initializer: so does the generated one.
    EXPECT_NE(Generated.find("ADoor(const FObjectInitializer& ObjectInitializer);"), std::string::npos) << Generated;
}

// A Blueprint whose parent's header is nowhere stays in the tree: its readiness says which parent and where its header
// was looked for, and the run, which converts nothing, says so too.
TEST_F(NativeParentRunTest, AParentWhoseHeaderIsNowhereIsNamedByTheReadinessAndTheRun)
{
    const StandIn::ClassRef Lost =
        Build.NativeClass(L"LostPawn", Pawn, L"Sample").Prefix(L"A").Meta(L"IncludePath", L"Doors/LostPawn.h");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Lost);
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");

    ASSERT_TRUE(Collect(Door.Get()).IsValid());
    PlaceOutputs();
    const std::wstring Module = ProjectPath("Source/Sample");
    const std::wstring Why =
        L"Unable to load contents from: the header of ALostPawn (/Script/Sample.LostPawn), the parent class of "
        L"BP_Door, is not found: \"Doors/LostPawn.h\" was looked for in the Public and Classes folders of the module "
        L"folder " +
        Module + L" and in that folder itself (folder names ignoring case). Put the header where its module keeps its headers, or correct the class's "
        L"include path, then compile and run Quorify again.";
    std::vector<std::wstring> Statuses;
    Core->ForEachDependencyNode([&](DependencyNode& Node) {
        EXPECT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Error);
        Statuses.push_back(Node.ConversionSettings.StatusMessage);
    });
    EXPECT_EQ(Statuses, std::vector<std::wstring>{Why});

    const Results R = Core->Quorify(nullptr);

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message,
              L"Quorification canceled, these assets cannot be converted as they are set up:\n/Game/BP_Door: " + Why);
    EXPECT_TRUE(Scene.Files.Written.empty());
}
} // namespace
