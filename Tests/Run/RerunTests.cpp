// Two runs over one Blueprint: the first converts or merges it, the user then adds to it, and the second merges what
// it gained into the class the first left. Every file these runs leave is type-checked afterwards by the compile check.
#include "Run/ModuleCode.h"
#include "Run/RunFixture.h"
#include "Run/SampleCode.h"

#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class RerunTest;

// One re-run: the module's files before the first run (below Source/Sample), BP_Door as the first run finds it, what
// the user adds between the runs, and what the second run's merge must hold.
struct FRerunCase
{
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;
    std::function<void(RerunTest&)> First;
    std::function<void(RerunTest&)> Between;
    // Components of ADoor (member names) that its constructor creates after the second run.
    std::vector<std::string> Components = {};
    // Texts the header holds after the second run, each once.
    std::vector<std::string> HeaderHas = {};
};

void PrintTo(const FRerunCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class RerunTest : public RunFixture
{
public:
    // For the cases' arrangements.
    using RunFixture::Build;
    using RunFixture::Pawn;
    using RunFixture::Scene;

    // Collects BP_Door and converts it; a new class is named ADoor (or as Blueprint's node is named Type), in the
    // module's public folder, and the editor's compile gives every class what its code makes.
    Results Convert(const std::wstring& Blueprint = L"BP_Door", const std::wstring& Type = L"Door")
    {
        EXPECT_TRUE(Collect(Door.Get()).IsValid());
        const std::wstring Public = MakeFolder("Source/Sample/Public");
        Core->ForEachDependencyNode([&](DependencyNode& Node) {
            if (!Node.IsRequorify)
            {
                Node.ConversionSettings.OutputDirectory = Public;
            }
        });
        NameOutput(Blueprint, Type);
        bNewClassesFromCode = true;
        CompileMakesNativeClasses();
        return Core->Quorify(nullptr);
    }

    // A component class of the module, "U<Name>", with its header; made on first use.
    StandIn::ClassRef ComponentClass(const std::wstring& Name)
    {
        if (const auto Made = ComponentClasses.find(Name); Made != ComponentClasses.end())
        {
            return Made->second;
        }
        const std::string Narrow(Name.begin(), Name.end());
        Write("Source/Sample/Public/" + Narrow + ".h", ComponentClassHeader(Narrow));
        return ComponentClasses
            .emplace(Name, Build.NativeClass(Name, Build.ActorComponent(), L"Sample").Meta(L"IncludePath", Name + L".h"))
            .first->second;
    }

    // The hand-written ADoor of Door.h and Door.cpp on Parent (the pawn by default), which an earlier run generated:
    // BP_Door is merged into it.
    void OnHandWrittenDoor(std::optional<StandIn::ClassRef> Parent = std::nullopt)
    {
        const StandIn::ClassRef Native = Build.NativeClass(L"Door", Parent ? *Parent : Pawn, L"Sample")
                                             .Prefix(L"A")
                                             .Meta(L"IncludePath", L"Door.h")
                                             .Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
        StandIn::CompileNativeClass(Scene, Native, Scene.Project.SourceDir() / "Sample");
        Door = Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Door");
    }

    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    std::map<std::wstring, StandIn::ClassRef> ComponentClasses;
};

const std::string DoorHeader = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n"
                               "#include \"Door.generated.h\"\n\nUCLASS(meta = (QUORIFIED))\nclass SAMPLE_API ADoor : "
                               "public ASamplePawn\n{\n\tGENERATED_BODY()\npublic:\n\tADoor(const FObjectInitializer& "
                               "ObjectInitializer);\n};\n";
const std::string DoorConstructor = "ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : "
                                    "Super(ObjectInitializer)\n{\n}\n";

const std::vector<FRerunCase> RerunCases{
    // The first run converts the door with its function Open, whose graph then implements the native Open_Deprecated;
    // the second finds that graph as the member the class has.
    {"FunctionGainedAfterAConversion",
     {},
     [](RerunTest& Test) {
         Test.Door = Test.Build.Blueprint(L"BP_Door", Test.Pawn);
         Test.Door.Component(L"Frame", Test.Build.SceneComponent());
         Test.Door.FunctionGraph(Test.Door.GeneratedClass().Function(L"Open"));
     },
     [](RerunTest& Test) {
         Test.Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
         Test.Door.FunctionGraph(Test.Door.GeneratedClass().Function(L"Close"));
     },
     {"Frame"},
     {"\tvoid Open();", "\tvoid Open_Deprecated();", "\tvoid Close();", "\tvoid Close_Deprecated();",
      "\tfloat Width = 2.f;"}},
    // Merged once, the door gains a component that another class of the module makes under its name in its own
    // constructor: the door's constructor creates it all the same.
    {"ComponentAnotherClassOfTheModuleMakes",
     {{"Public/Door.h", DoorHeader},
      {"Private/Door.cpp", "#include \"Door.h\"\n\n" + DoorConstructor},
      {"Private/Enemy.cpp", "#include \"Door.h\"\n#include \"HealthComponent.h\"\n#include \"GameFramework/Actor.h\"\n\n" +
                                ClassMakingHealth("AEnemy") +
                                "\nUClass* EnemyDoorClass()\n{\n\treturn ADoor::StaticClass();\n}\n"}},
     [](RerunTest& Test) {
         Test.OnHandWrittenDoor();
         Test.Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
     },
     [](RerunTest& Test) { Test.Door.Component(L"HealthComp", Test.ComponentClass(L"HealthComponent")); },
     {"HealthComp"},
     {"\tfloat Width = 2.f;", "TObjectPtr<UHealthComponent> HealthComp;"}},
    {"ComponentAClassOfItsSourceMakes",
     {{"Public/Door.h", DoorHeader},
      {"Private/Door.cpp", "#include \"Door.h\"\n#include \"HealthComponent.h\"\n#include \"GameFramework/Actor.h\"\n\n" +
                               ClassMakingHealth("ADoorFrame") + "\n" + DoorConstructor}},
     [](RerunTest& Test) {
         Test.ComponentClass(L"HealthComponent");
         Test.OnHandWrittenDoor();
         Test.Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
     },
     [](RerunTest& Test) { Test.Door.Component(L"HealthComp", Test.ComponentClass(L"HealthComponent")); },
     {"HealthComp"},
     {"\tfloat Width = 2.f;", "TObjectPtr<UHealthComponent> HealthComp;"}},
    // The first merge names the door's component apart from what its parent in the project makes; the second keeps it.
    {"ComponentNamedApartFromWhatAParentMakes",
     {{"Public/BaseDoor.h", "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include "
                            "\"BaseDoor.generated.h\"\n\nUCLASS()\nclass SAMPLE_API ABaseDoor : public ASamplePawn\n"
                            "{\n\tGENERATED_BODY()\npublic:\n\tABaseDoor(const FObjectInitializer& ObjectInitializer);\n"
                            "\tUPROPERTY()\n\tTObjectPtr<class UHealthComponent> Health;\n};\n"},
      {"Private/BaseDoor.cpp", "#include \"BaseDoor.h\"\n#include \"HealthComponent.h\"\n\nABaseDoor::ABaseDoor(const "
                               "FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n\tHealth = "
                               "CreateDefaultSubobject<UHealthComponent>(TEXT(\"HealthComp\"));\n}\n"},
      {"Public/Door.h", std::regex_replace(DoorHeader, std::regex("SamplePawn"), "BaseDoor")},
      {"Private/Door.cpp", "#include \"Door.h\"\n\n" + DoorConstructor}},
     [](RerunTest& Test) {
         StandIn::ClassRef BaseDoor = Test.Build.NativeClass(L"BaseDoor", Test.Pawn, L"Sample")
                                          .Prefix(L"A")
                                          .Meta(L"IncludePath", L"BaseDoor.h");
         Test.ComponentClass(L"HealthComponent");
         StandIn::CompileNativeClass(Test.Scene, BaseDoor, Test.Scene.Project.SourceDir() / "Sample");
         Test.OnHandWrittenDoor(BaseDoor);
         Test.Door.Component(L"HealthComp", Test.ComponentClass(L"HealthComponent"));
     },
     [](RerunTest& Test) { Test.Door.Variable(EPropertyKind::Float, L"Width", L"2.0"); },
     {"HealthComp"},
     {"TObjectPtr<UHealthComponent> HealthComp;", "\tfloat Width = 2.f;"}},
};

class RerunCaseTest : public RerunTest, public testing::WithParamInterface<FRerunCase>
{
};

TEST_P(RerunCaseTest, TheSecondRunAddsOnlyWhatTheBlueprintGained)
{
    const FRerunCase& Case = GetParam();
    for (const auto& [Path, Text] : Case.Files)
    {
        Write("Source/Sample/" + Path, Text);
    }
    Case.First(*this);
    const Results First = Convert();
    ASSERT_EQ(First.Code, 1u) << WideToUtf8(First.Message);
    // What the first run named apart, if anything, it names as the second finds it.
    const auto Duplicates = [](const ModuleCode& Code) {
        std::map<std::string, int> Count;
        for (const auto& [File, Text] : Code.Texts)
        {
            for (std::size_t At = Text.find("_DUPLICATE_"); At != std::string::npos; At = Text.find("_DUPLICATE_", At + 1))
            {
                ++Count[File];
            }
        }
        return Count;
    };
    const std::map<std::string, int> Before = Duplicates(ModuleCode(Scene.Project.SourceDir() / "Sample"));
    Case.Between(*this);

    const Results Second = Convert();

    ASSERT_EQ(Second.Code, 1u) << WideToUtf8(Second.Message);
    EXPECT_TRUE(Second.Renames.empty()) << WideToUtf8(Second.Renames[0].PreviousName) << " was renamed";
    const ModuleCode Code(Scene.Project.SourceDir() / "Sample");
    EXPECT_EQ(Duplicates(Code), Before) << "the second run declares something with \"_DUPLICATE_\"";
    for (const std::string& Part : Case.HeaderHas)
    {
        const std::string& Header = Code.Texts.at("Door.h");
        EXPECT_NE(Header.find(Part), std::string::npos) << Part << "\n" << Header;
        EXPECT_EQ(Header.find(Part), Header.rfind(Part)) << Part << "\n" << Header;
    }
    Code.ExpectOneDefinitionOfEachMember();
    Code.ExpectNoSubobjectNameTwice();
    Code.ExpectCreatedInTheConstructorOf("ADoor", Case.Components);
}

INSTANTIATE_TEST_SUITE_P(Reruns, RerunCaseTest, testing::ValuesIn(RerunCases),
                         [](const testing::TestParamInfo<FRerunCase>& Info) { return std::string(Info.param.Name); });

// A Blueprint whose class is named in capitals ("ANPC"), converted, changed and converted again: its class's own name
// before "(" is its constructor, no macro, and the second run adds what the Blueprint gained, once. Its function's
// parameters are declared with specifiers ("UPARAM(DisplayName = ...)", "UPARAM(Ref)"), which the editor's compile
// reads as the header tool does: the function the class has then takes the Blueprint's parameters.
class CapitalNameRerunTest : public RerunTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(CapitalNameRerunTest, TheSecondConversionAddsWhatTheBlueprintGainedOnce)
{
    const std::wstring Blueprint = Utf8ToWide(GetParam());
    const std::wstring Type = Blueprint.substr(3);
    Door = Build.Blueprint(Blueprint, Pawn);
    Door.Component(L"Frame", Build.SceneComponent());
    Door.Variable(EPropertyKind::Float, L"Mood", L"1.0");
    StandIn::FunctionRef Greet = Door.GeneratedClass().Function(L"Greet");
    Greet.Param(EPropertyKind::Float, L"Speed Factor");
    Greet.Param(EPropertyKind::Float, L"Count").Flags(PropertyFlags::ReferenceParm | PropertyFlags::OutParm);
    Door.FunctionGraph(Greet);
    const Results First = Convert(Blueprint, Type);
    ASSERT_EQ(First.Code, 1u) << WideToUtf8(First.Message);

    Door.Variable(EPropertyKind::Int, L"Visits", L"3");
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Wave"));
    const Results Second = Convert(Blueprint, Type);

    ASSERT_EQ(Second.Code, 1u) << WideToUtf8(Second.Message);
    EXPECT_TRUE(Second.Renames.empty()) << WideToUtf8(Second.Renames[0].PreviousName) << " was renamed";
    const ModuleCode Code(Scene.Project.SourceDir() / "Sample");
    const std::string& Header = Code.Texts.at(WideToUtf8(Type) + ".h");
    const std::string CppName = "A" + WideToUtf8(Type);
    for (const std::string& Part : {CppName + "(const FObjectInitializer& ObjectInitializer);", std::string("\tfloat Mood"),
                                    std::string("\tvoid Greet("), std::string("\tint32 Visits"), std::string("\tvoid Wave();")})
    {
        EXPECT_NE(Header.find(Part), std::string::npos) << Part << "\n" << Header;
        EXPECT_EQ(Header.find(Part), Header.rfind(Part)) << Part << "\n" << Header;
    }
    EXPECT_EQ(Header.find("_DUPLICATE_"), std::string::npos) << Header;
    Code.ExpectOneDefinitionOfEachMember();
    Code.ExpectCreatedInTheConstructorOf(CppName, {"Frame"});
}

INSTANTIATE_TEST_SUITE_P(Names, CapitalNameRerunTest, testing::Values("BP_NPC", "BP_FPSHUD", "BP_RTS_HUD2"),
                         [](const testing::TestParamInfo<const char*>& Info) { return std::string(Info.param); });

TEST_F(RerunTest, AGraphThatImplementsTheNativeCompanionStaysOnIt)
{
    Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Component(L"Frame", Build.SceneComponent());
    StandIn::GraphRef Open = Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
    ASSERT_EQ(Convert().Code, 1u);
    StandIn::GraphRef Close = Door.FunctionGraph(Door.GeneratedClass().Function(L"Close"));

    ASSERT_EQ(Convert().Code, 1u);

    for (const auto& [Graph, Name] : {std::pair{&Open, L"Open_Deprecated"}, std::pair{&Close, L"Close_Deprecated"}})
    {
        const std::shared_ptr<StandIn::MemberReferenceRecord> Reference = Graph->Entry().Record()->Reference;
        EXPECT_EQ(Reference->MemberName, Name);
        EXPECT_EQ(Reference->ParentClass.lock()->Name, L"Door");
    }
}
} // namespace
