// Code generation through whole runs: what the emission stage writes for names, event dispatchers and merges into
// existing files. Every file these runs leave is type-checked afterwards by the compile check (CompileCheck/).
#include "Backup/FaultInjectingFileSystem.h"
#include "Run/ModuleCode.h"
#include "Run/RunFixture.h"
#include "Run/SampleCode.h"

#include "Host/QCW_All.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Objects/Properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class GeneratedCodeRunTest : public RunFixture
{
protected:
    // Collects the asset, puts every new output in the module's public folder and converts the tree. Adjust may then
    // change a node's settings as the user would in the graph.
    Results Convert(const std::shared_ptr<IQCW_UObject>& Asset,
                    const std::function<void(DependencyNode&)>& Adjust = nullptr)
    {
        EXPECT_TRUE(Collect(Asset).IsValid());
        const std::wstring Public = MakeFolder("Source/Sample/Public");
        Core->ForEachDependencyNode([&](DependencyNode& Node) {
            if (!Node.IsRequorify)
            {
                Node.ConversionSettings.OutputDirectory = Public;
            }
            if (Adjust)
            {
                Adjust(Node);
            }
        });
        CompileMakesNativeClasses();
        return Core->Quorify(nullptr);
    }

    std::string Header(const std::string& Name) const { return Scene.Project.ReadFile("Source/Sample/Public/" + Name + ".h"); }
    std::string Source(const std::string& Name) const
    {
        return Scene.Project.ReadFile("Source/Sample/Private/" + Name + ".cpp");
    }

    static int Count(const std::string& Text, const std::string& Part)
    {
        int Found = 0;
        for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
        {
            ++Found;
        }
        return Found;
    }

    // Each part occurs once in the text, in the order given.
    static void ExpectOnceInOrder(const std::string& Text, const std::vector<std::string>& Parts)
    {
        std::size_t Previous = 0;
        for (const std::string& Part : Parts)
        {
            EXPECT_EQ(Count(Text, Part), 1) << Part << "\n" << Text;
            const std::size_t At = Text.find(Part);
            EXPECT_TRUE(At == std::string::npos || At >= Previous) << Part << " is out of order\n" << Text;
            Previous = At == std::string::npos ? Previous : At;
        }
    }

    // Every character of Before stands in After, in order: After is Before with text inserted.
    static bool IsKeptIn(const std::string& Before, const std::string& After)
    {
        std::size_t At = 0;
        for (const char Character : Before)
        {
            At = After.find(Character, At);
            if (At == std::string::npos)
            {
                return false;
            }
            ++At;
        }
        return true;
    }

    // An event dispatcher of the Blueprint with the given parameters.
    StandIn::PropertyRef Dispatcher(StandIn::BlueprintRef& Blueprint, const std::wstring& Name,
                                    const std::function<void(StandIn::FunctionRef&)>& AddParameters)
    {
        StandIn::FunctionRef Signature = Blueprint.GeneratedClass().Function(Name + L"__DelegateSignature");
        AddParameters(Signature);
        return Blueprint.Variable(EPropertyKind::MulticastDelegate, Name).Of(Signature);
    }

    // A user struct with a mesh of the engine.
    StandIn::StructRef HingeWithMesh()
    {
        StandIn::StructRef Hinge = Build.UserStruct(L"Hinge");
        Hinge.Property(EPropertyKind::Object, L"Mesh").Of(StaticMesh);
        return Hinge;
    }

    // The native door an earlier run generated from BP_Door (its files on disk, the tag on the class), and BP_Door on
    // it: a run merges BP_Door's new members into it.
    StandIn::BlueprintRef MergedDoor(const std::string& SourceText = "#include \"Door.h\"\n")
    {
        return Merged(L"Door", "", SourceText);
    }

    // The same for the native class A<Name>, whose class body is Body, and BP_<Name> on it.
    StandIn::BlueprintRef Merged(const std::wstring& Name, const std::string& Body, const std::string& SourceText,
                                 const std::vector<std::string>& Includes = {"CoreMinimal.h", "SamplePawn.h"})
    {
        StandIn::ClassRef Native =
            NativeClassWithHeader(Name, Pawn, Body, Includes).Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
        Write("Source/Sample/Private/" + WideToUtf8(Name) + ".cpp", SourceText);
        return Build.Blueprint(L"BP_" + Name, Native).Meta(L"QuorifiedClass", L"/Script/Sample." + Name);
    }

    StandIn::ClassRef StaticMesh =
        Build.NativeClass(L"StaticMesh", Build.Object(), L"Engine").Meta(L"IncludePath", L"Engine/StaticMesh.h");
    StandIn::ClassRef Primitive = Build.NativeClass(L"PrimitiveComponent", Build.SceneComponent(), L"Engine")
                                      .Meta(L"IncludePath", L"Components/PrimitiveComponent.h");
};

TEST_F(GeneratedCodeRunTest, AStructOnlyAnEventDispatcherUsesIsGeneratedAndIncluded)
{
    StandIn::StructRef Hinge = HingeWithMesh();
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Dispatcher(Door, L"OnSwung", [&](StandIn::FunctionRef& Signature) {
        Signature.Param(EPropertyKind::Struct, L"Hinge").Of(Hinge);
        Signature.Param(EPropertyKind::Object, L"Part").Of(Primitive);
    });

    ASSERT_EQ(Convert(Door.Get()).Code, 1u);

    EXPECT_NE(Header("Hinge").find("struct SAMPLE_API FHinge"), std::string::npos);
    ExpectOnceInOrder(Header("BP_Door"), {"#include \"Sample/Public/Hinge.h\"", "class UPrimitiveComponent;",
                                          "DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSwung, FHinge, Hinge, "
                                          "UPrimitiveComponent*, Part);",
                                          "class SAMPLE_API ABP_Door", "FOnSwung OnSwung;"});
}

TEST_F(GeneratedCodeRunTest, ADispatcherWithMoreParametersThanADelegateMacroTakesIsRefusedBeforeAnythingIsWritten)
{
    const auto Parameters = [](int Count) {
        return [Count](StandIn::FunctionRef& Signature) {
            for (int Index = 0; Index < Count; ++Index)
            {
                Signature.Param(EPropertyKind::Float, L"P" + std::to_wstring(Index));
            }
        };
    };
    StandIn::BlueprintRef Gong = Build.Blueprint(L"BP_Gong", Pawn);
    Dispatcher(Gong, L"OnStruck", Parameters(10));
    StandIn::BlueprintRef Bell = Build.Blueprint(L"BP_Bell", Pawn);
    Dispatcher(Bell, L"OnRang", Parameters(9));

    const Results Refused = Convert(Gong.Get());

    EXPECT_EQ(Refused.Code, 2u);
    EXPECT_EQ(Refused.Message, L"Quorification canceled, these assets cannot be converted as they are set up:\n"
                               L"/Game/BP_Gong: Event dispatcher 'OnStruck' has 10 parameters, and a native delegate "
                               L"takes at most 9. Pass some of them together in a struct before converting.");
    EXPECT_TRUE(Scene.Files.Written.empty());

    // Nine is the most the macros take.
    ASSERT_EQ(Convert(Bell.Get()).Code, 1u);
    ExpectOnceInOrder(Header("BP_Bell"), {"DECLARE_DYNAMIC_MULTICAST_DELEGATE_NineParams(FOnRang, float, P0, float, "
                                          "P1,",
                                          "float, P8);", "FOnRang OnRang;"});
}

TEST_F(GeneratedCodeRunTest, ADelegateComesAfterTheStructOfItsFile)
{
    StandIn::StructRef Hinge = HingeWithMesh();
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Dispatcher(Door, L"OnSwung", [&](StandIn::FunctionRef& Signature) {
        Signature.Param(EPropertyKind::Object, L"Part").Of(Primitive);
        Signature.Param(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    });

    ASSERT_EQ(Convert(Door.Get(), [](DependencyNode& Node) { Node.ConversionSettings.OutputFileName = L"Door"; }).Code,
              1u);

    ExpectOnceInOrder(Header("Door"), {"class UPrimitiveComponent;", "class UStaticMesh;", "struct SAMPLE_API FHinge",
                                       "DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSwung, UPrimitiveComponent*, "
                                       "Part, FHinge, Hinge);",
                                       "class SAMPLE_API ABP_Door"});
    EXPECT_EQ(Count(Header("Door"), "#include \"Sample/Public/Door.h\""), 0);
    EXPECT_NE(Source("Door").find("#include \"Components/PrimitiveComponent.h\""), std::string::npos);
}

TEST_F(GeneratedCodeRunTest, OneFolderSpelledTwoWaysHoldsOneFileWithBothTypes)
{
    StandIn::StructRef Hinge = HingeWithMesh();
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    const std::wstring Public = ProjectPath("Source/Sample/Public");

    ASSERT_EQ(Convert(Door.Get(),
                      [&](DependencyNode& Node) {
                          Node.ConversionSettings.OutputFileName = L"Door";
                          Node.ConversionSettings.OutputDirectory =
                              Node.DependencyType == EDependencyType::UserDefinedStruct
                                  ? Public + L"/"
                                  : ProjectPath("Source/Sample/Private/../Public");
                      })
                  .Code,
              1u);

    // One output: the struct the class uses first, then the class; neither overwrites the other.
    ExpectOnceInOrder(Header("Door"), {"struct SAMPLE_API FHinge", "class SAMPLE_API ABP_Door", "FHinge Hinge;"});
    EXPECT_EQ(Count(Source("Door"), "#include \"Door.h\""), 1);
}

TEST_F(GeneratedCodeRunTest, MembersNamedLikeTheirTypesOrLikeKeywordsGetNamesThatCompile)
{
    StandIn::StructRef Hinge = Build.UserStruct(L"Hinge");
    Hinge.Property(EPropertyKind::Float, L"Angle");
    StandIn::EnumRef State = Build.UserEnum(L"DoorState").Entry(L"NewEnumerator0", L"Closed");
    // A Blueprint names no function like one of its variables: the functions are another Blueprint's.
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Pawn);
    Gate.FunctionGraph(Gate.GeneratedClass().Function(L"class"));
    Gate.FunctionGraph(Gate.GeneratedClass().Function(L"delete"));
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    Door.Variable(EPropertyKind::Byte, L"DoorState", L"NewEnumerator0").Of(State);
    Door.Variable(EPropertyKind::Bool, L"class");
    Door.Variable(EPropertyKind::Int, L"delete");
    Door.Variable(EPropertyKind::Object, L"Gate").Of(Gate.GeneratedClass());

    ASSERT_EQ(Convert(Door.Get()).Code, 1u);

    const std::string DoorText = Header("BP_Door");
    EXPECT_NE(DoorText.find("\tFHinge Hinge;\n"), std::string::npos) << DoorText;
    EXPECT_NE(DoorText.find("\tEDoorState DoorState = EDoorState::Closed;\n"), std::string::npos) << DoorText;
    const std::string GateText = Header("BP_Gate");
    for (const char* Keyword : {" class", " delete"})
    {
        EXPECT_EQ(DoorText.find(Keyword), std::string::npos) << Keyword << "\n" << DoorText;
        EXPECT_EQ(GateText.find(Keyword), std::string::npos) << Keyword << "\n" << GateText;
    }
    EXPECT_EQ(Count(DoorText, "__INVALID_CPP_IDENTIFIER___DUPLICATE_"), 2) << DoorText;
    EXPECT_EQ(Count(GateText, "__INVALID_CPP_IDENTIFIER___DUPLICATE_"), 4) << GateText;
}

TEST_F(GeneratedCodeRunTest, StringAndNameDefaultsAreWideLiteralsThatKeepEveryCharacter)
{
    StandIn::StructRef Plate = Build.UserStruct(L"Plate");
    Plate.Property(EPropertyKind::Str, L"Engraving").Default(L"\"Stra\u00dfe\"");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Str, L"Motto", L"Caf\u00e9 \u00e0 la Stra\u00dfe");
    Door.Variable(EPropertyKind::Name, L"Key", L"T\u00fcr");
    Door.Variable(EPropertyKind::Str, L"Plain", L"Door");
    Door.Variable(EPropertyKind::Struct, L"Plate").Of(Plate);

    ASSERT_EQ(Convert(Door.Get()).Code, 1u);

    // The files are UTF-8; the literals are the engine's wide ones, whatever their characters.
    ExpectOnceInOrder(Header("BP_Door"), {"\tFString Motto = TEXT(\"Caf\u00e9 \u00e0 la Stra\u00dfe\");",
                                          "\tFName Key = TEXT(\"T\u00fcr\");", "\tFString Plain = TEXT(\"Door\");"});
    EXPECT_NE(Header("Plate").find("\tFString Engraving = TEXT(\"Stra\u00dfe\");"), std::string::npos)
        << Header("Plate");
}

TEST_F(GeneratedCodeRunTest, ATypedNameThatIsNoIdentifierMakesTheNodeNotReadyAndIsNeverWritten)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Float, L"Width");
    const std::wstring Typed = L"Door {}; void Boom() {} class X";
    const std::wstring Message = L"Invalid type name, A" + Typed +
                                 L" is not a C++ identifier: it may hold only ASCII letters, digits and underscores. "
                                 L"Choose another type name.";
    std::wstring Status;

    const Results R = Convert(Door.Get(), [&](DependencyNode& Node) {
        Node.ConversionSettings.TypeName = Typed;
        EXPECT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Error);
        Status = Node.ConversionSettings.StatusMessage;
    });

    EXPECT_EQ(Status, Message);
    // A host that converts anyway gets a failed run and no file.
    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"Quorification canceled, these assets cannot be converted as they are set up:\n"
                         L"/Game/BP_Door: " +
                             Message);
    EXPECT_TRUE(Scene.Files.Written.empty());
}

TEST_F(GeneratedCodeRunTest, NumbersNoLiteralCanWriteAreWrittenAsConstantsThatKeepTheirValue)
{
    StandIn::StructRef Range = Build.UserStruct(L"Range");
    Range.Property(EPropertyKind::Float, L"Low").Default(L"-inf");
    Range.Property(EPropertyKind::Double, L"High").Default(L"inf");
    Range.Property(EPropertyKind::Int64, L"Since").Default(L"-9223372036854775808");
    StandIn::BlueprintRef Wall = Build.Blueprint(L"BP_Wall", Pawn);
    Wall.Variable(EPropertyKind::Float, L"Reach", L"inf");
    Wall.Variable(EPropertyKind::Double, L"Noise", L"nan");
    Wall.Variable(EPropertyKind::Int64, L"Oldest", L"-9223372036854775808");
    Wall.Variable(EPropertyKind::Array, L"Limits", L"(1.500000,-inf)").Element(EPropertyKind::Float);
    Wall.Variable(EPropertyKind::Array, L"Stamps", L"(-9223372036854775808,1)").Element(EPropertyKind::Int64);
    Wall.Variable(EPropertyKind::Struct, L"Span").Of(Range);
    // A merge into an existing class gets the header the constants need, too.
    StandIn::BlueprintRef Gate = MergedDoor();
    Gate.Variable(EPropertyKind::Float, L"Reach", L"-inf");

    ASSERT_EQ(Convert(Wall.Get()).Code, 1u);
    ASSERT_EQ(Convert(Gate.Get()).Code, 1u);

    ExpectOnceInOrder(
        Header("Range"),
        {"#include \"CoreMinimal.h\"", "#include <limits>", "float Low = -std::numeric_limits<float>::infinity();",
         "double High = std::numeric_limits<double>::infinity();", "int64 Since = (-9223372036854775807LL - 1);"});
    ExpectOnceInOrder(Header("BP_Wall"),
                      {"#include <limits>", "float Reach = std::numeric_limits<float>::infinity();",
                       "double Noise = std::numeric_limits<double>::quiet_NaN();",
                       "int64 Oldest = (-9223372036854775807LL - 1);",
                       "TArray<float> Limits = { 1.500000, -std::numeric_limits<float>::infinity() };",
                       "TArray<int64> Stamps = { (-9223372036854775807LL - 1), 1 };"});
    ExpectOnceInOrder(Header("Door"), {"#include <limits>", "#include \"Door.generated.h\"",
                                       "float Reach = -std::numeric_limits<float>::infinity();"});
}

TEST_F(GeneratedCodeRunTest, AComponentPlacedWhereNoNumberIsGetsTheLimitsAndTheirHeaderWhereverItsConstructorIs)
{
    QRFY_FTransform Beyond;
    Beyond.Translation = {std::numeric_limits<double>::infinity(), 0.0, 0.0};
    Beyond.Scale = {-std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0};
    const std::string Placed = "Lamp->SetRelativeTransform(FTransform(FQuat::Identity, "
                               "FVector(std::numeric_limits<double>::infinity(), 0.0, 0.0), "
                               "FVector(-std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0)));";
    const auto WithLamp = [&](StandIn::BlueprintRef Blueprint) {
        Blueprint.Component(L"Post", Primitive).Child(L"Lamp", Primitive).Transform(Beyond);
        return Blueprint;
    };
    const std::string Initializer = "(const FObjectInitializer& ObjectInitializer)";
    // A new class, a merge into a constructor its source defines, and one into a constructor its header defines.
    StandIn::BlueprintRef Wall = WithLamp(Build.Blueprint(L"BP_Wall", Pawn));
    StandIn::BlueprintRef Door =
        WithLamp(Merged(L"Door", "public:\n\tADoor" + Initializer + ";\n",
                        "#include \"Door.h\"\n\nADoor::ADoor" + Initializer + " : Super(ObjectInitializer)\n{\n}\n"));
    // Component code in the header's constructor needs the component's class there: this header includes it already.
    StandIn::BlueprintRef Gate =
        WithLamp(Merged(L"Gate", "public:\n\tAGate" + Initializer + " : Super(ObjectInitializer)\n\t{\n\t}\n",
                        "#include \"Gate.h\"\n", {"CoreMinimal.h", "SamplePawn.h", "Components/PrimitiveComponent.h"}));

    for (const StandIn::BlueprintRef& Blueprint : {Wall, Door, Gate})
    {
        ASSERT_EQ(Convert(Blueprint.Get()).Code, 1u);
    }

    ExpectOnceInOrder(Source("BP_Wall"), {"#include <limits>", Placed});
    EXPECT_EQ(Count(Header("BP_Wall"), "<limits>"), 0);
    ExpectOnceInOrder(Source("Door"), {"#include <limits>", "ADoor::ADoor(", Placed});
    EXPECT_EQ(Count(Header("Door"), "<limits>"), 0);
    ExpectOnceInOrder(Header("Gate"), {"#include <limits>", "AGate" + Initializer, Placed});
}

TEST_F(GeneratedCodeRunTest, ANumberBeyondSinglePrecisionInAVectorOrTransformIsWrittenAsItIs)
{
    // The engine's vectors hold doubles: 1e39 fits them, though no float holds it.
    StandIn::StructRef Vector = Build.NativeStruct(L"Vector", L"CoreUObject");
    for (const wchar_t* Axis : {L"X", L"Y", L"Z"})
    {
        Vector.Property(EPropertyKind::Double, Axis);
    }
    QRFY_FTransform Far;
    Far.Translation = {1e39, 0.0, 0.0};
    StandIn::BlueprintRef Wall = Build.Blueprint(L"BP_Wall", Pawn);
    Wall.Component(L"Post", Primitive).Child(L"Lamp", Primitive).Transform(Far);
    Wall.Variable(EPropertyKind::Struct, L"Offset", L"(X=-1e39,Y=0.000000,Z=0.000000)").Of(Vector);

    const Results R = Convert(Wall.Get());

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    ExpectOnceInOrder(Header("BP_Wall"), {"FVector Offset = { -1e39, 0.0, 0.0 };"});
    ExpectOnceInOrder(Source("BP_Wall"),
                      {"Lamp->SetRelativeTransform(FTransform(FQuat::Identity, "
                       "FVector(999999999999999939709166371603178586112.0, 0.0, 0.0), FVector::OneVector));"});
}

TEST_F(GeneratedCodeRunTest, AParentConstructorAfterTheClassBodyMacroIsPrivateUnlessTheOlderMacroDeclaresIt)
{
    // The same parent header with each class-body macro: the older one declares a public constructor, the current one
    // leaves the constructor written right after it private.
    const auto ParentWith = [&](const std::wstring& Name, const std::string& Body) {
        StandIn::ClassRef Parent = NativeClassWithHeader(Name, Pawn, "");
        WriteHeader(Name, "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include \"" +
                              WideToUtf8(Name) + ".generated.h\"\n\nUCLASS()\nclass SAMPLE_API A" + WideToUtf8(Name) +
                              " : public ASamplePawn\n{\n" + Body + "};\n");
        return Parent;
    };
    StandIn::BlueprintRef Door =
        Build.Blueprint(L"BP_Door", ParentWith(L"LegacyPawn", "\tGENERATED_UCLASS_BODY()\n\n\tvoid Tick();\n"));
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");

    ASSERT_EQ(Convert(Door.Get()).Code, 1u);
    ExpectOnceInOrder(Header("BP_Door"), {"class SAMPLE_API ABP_Door : public ALegacyPawn",
                                          "ABP_Door(const FObjectInitializer& ObjectInitializer);"});

    StandIn::BlueprintRef Gate = Build.Blueprint(
        L"BP_Gate",
        ParentWith(L"SealedPawn", "\tGENERATED_BODY()\n\tASealedPawn(const FObjectInitializer& ObjectInitializer);\n"));
    const std::wstring Message = L"Parent class 'ASealedPawn' has a private constructor. Child classes cannot call the "
                                 L"parent constructor, which will result in compilation errors. Make the constructor "
                                 L"public or protected in: " +
                                 HeaderPathOf(L"SealedPawn");
    std::wstring Status;
    const std::size_t WrittenBefore = Scene.Files.Written.size();

    const Results R = Convert(Gate.Get(), [&](DependencyNode& Node) {
        EXPECT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Error);
        Status = Node.ConversionSettings.StatusMessage;
    });

    EXPECT_EQ(Status, Message);
    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(Scene.Files.Written.size(), WrittenBefore);
}

TEST_F(GeneratedCodeRunTest, AChildConvertedWithItsParentCallsTheConstructorGeneratedForIt)
{
    // A chain of Blueprints on the native pawn, whose constructor takes the object initializer, converted together.
    StandIn::BlueprintRef Base = Build.Blueprint(L"BP_Base", Pawn);
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Base.GeneratedClass());
    StandIn::BlueprintRef FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());

    ASSERT_EQ(Convert(FrontDoor.Get()).Code, 1u);

    // Each generated constructor takes it and passes it on: a child's calls the one generated for its parent.
    for (const std::string Name : {"BP_Base", "BP_Door", "BP_FrontDoor"})
    {
        ExpectOnceInOrder(Header(Name), {"A" + Name + "(const FObjectInitializer& ObjectInitializer);"});
        ExpectOnceInOrder(Source(Name), {"A" + Name + "::A" + Name +
                                         "(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)"});
    }
}

TEST_F(GeneratedCodeRunTest, ANativeInterfacesEventIsImplementedThroughItsNativeBodyOrLeftToTheBlueprint)
{
    // Use has a native body that classes override; Touched is implemented by Blueprints alone.
    Write("Source/Sample/Public/Usable.h",
          "#pragma once\n#include \"CoreMinimal.h\"\n#include \"UObject/Interface.h\"\n#include "
          "\"Usable.generated.h\"\n\n"
          "UINTERFACE(BlueprintType)\nclass SAMPLE_API UUsable : public UInterface\n{\n\tGENERATED_BODY()\n};\n\n"
          "class SAMPLE_API IUsable\n{\n\tGENERATED_BODY()\npublic:\n\tUFUNCTION(BlueprintNativeEvent, "
          "BlueprintCallable)\n"
          "\tvoid Use(int32 Times);\n\tUFUNCTION(BlueprintImplementableEvent)\n\tvoid Touched();\n};\n");
    StandIn::ClassRef Usable = Build.NativeInterface(L"Usable", L"Sample").Meta(L"IncludePath", L"Usable.h");
    Usable.Function(L"Use")
        .Flags(FunctionFlags::Native | FunctionFlags::BlueprintEventFlags)
        .Param(EPropertyKind::Int, L"Times");
    Usable.Function(L"Touched").Flags(FunctionFlags::BlueprintEventFlags);
    StandIn::BlueprintRef Wall = Build.Blueprint(L"BP_Wall", Pawn);
    Wall.Implements(Usable);
    StandIn::GraphRef Events = Wall.EventGraph();
    Events.InterfaceEvent(L"Use", Usable);
    Events.InterfaceEvent(L"Touched", Usable)
        .Pin(L"then")
        .LinkTo(Events.Node(L"Glow").In(L"execute", StandIn::PinTypes::Exec()));
    Wall.GeneratedClass().Function(L"Use").Param(EPropertyKind::Int, L"Times");
    Wall.GeneratedClass().Function(L"Touched");

    ASSERT_EQ(Convert(Wall.Get()).Code, 1u);

    ExpectOnceInOrder(Header("BP_Wall"),
                      {"#include \"Usable.h\"", "class SAMPLE_API ABP_Wall : public ASamplePawn, public IUsable",
                       "\tvoid Use_Implementation(int32 Times) override;", "\tvoid Use_Deprecated(int32 Times);"});
    ExpectOnceInOrder(Source("BP_Wall"),
                      {"void ABP_Wall::Use_Implementation(int32 Times)", "\tUse_Deprecated(Times);"});
    EXPECT_EQ(Count(Header("BP_Wall") + Source("BP_Wall"), "Touched"), 0);
    // The Blueprint keeps implementing Touched, which no C++ took over: once re-parented, it is the event of the
    // interface its native parent implements, not a custom event of its own, and it keeps its links.
    std::vector<std::shared_ptr<StandIn::NodeRecord>> TouchedEvents;
    for (const std::shared_ptr<StandIn::NodeRecord>& Node : Wall.Record()->AllNodes())
    {
        if (Node->FunctionName == L"Touched" || (Node->Reference && Node->Reference->MemberName == L"Touched"))
        {
            TouchedEvents.push_back(Node);
        }
    }
    ASSERT_EQ(TouchedEvents.size(), 1u);
    const StandIn::NodeRecord& Touched = *TouchedEvents[0];
    const std::shared_ptr<StandIn::ClassRecord> Parent = Touched.Reference->ParentClass.lock();
    EXPECT_EQ(Touched.Kind, StandIn::ENodeKind::Event);
    EXPECT_EQ(Touched.Reference->MemberName + L"@" + (Parent ? Parent->Name : L"(none)"), L"Touched@Usable");
    EXPECT_TRUE(Touched.ReferencedFunction() == Usable.Record()->FindFunction(L"Touched", false));
    const std::vector<std::wstring> Links = StandIn::LinksOf(*Wall.Record());
    const std::wstring TouchedLink = L"EventGraph: " + Touched.Name + L".then -> Glow.execute";
    EXPECT_NE(std::find(Links.begin(), Links.end(), TouchedLink), Links.end()) << WideToUtf8(TouchedLink);
}

TEST_F(GeneratedCodeRunTest, AnInterfaceFunctionTheMergedClassImplementsByHandStaysTheBlueprints)
{
    // An earlier run made the interface native; the door's authors implement its Use by hand, and BP_Door implements
    // Use as well, as it did before they wrote theirs.
    Write("Source/Sample/Public/BPI_Usable.h",
          "#pragma once\n#include \"CoreMinimal.h\"\n#include \"UObject/Interface.h\"\n#include "
          "\"BPI_Usable.generated.h\"\n\nUINTERFACE(BlueprintType)\nclass SAMPLE_API UBPI_Usable : public UInterface\n{\n"
          "\tGENERATED_BODY()\n};\n\nclass SAMPLE_API IBPI_Usable\n{\n\tGENERATED_BODY()\npublic:\n"
          "\tUFUNCTION(BlueprintNativeEvent, BlueprintCallable)\n\tvoid Use(int32 Times);\n};\n");
    StandIn::ClassRef Usable = Build.NativeInterface(L"BPI_Usable", L"Sample").Meta(L"IncludePath", L"BPI_Usable.h");
    Usable.Function(L"Use")
        .Flags(FunctionFlags::Native | FunctionFlags::BlueprintEventFlags)
        .Param(EPropertyKind::Int, L"Times");
    StandIn::ClassRef Native =
        NativeClassWithHeader(L"Door", Pawn, "").Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
    Native.Record()->Interfaces.push_back(Usable.Record());
    const std::wstring HeaderPath =
        WriteHeader(L"Door", "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include "
                             "\"BPI_Usable.h\"\n#include \"Door.generated.h\"\n\nUCLASS()\nclass SAMPLE_API ADoor : public "
                             "ASamplePawn, public IBPI_Usable\n{\n\tGENERATED_BODY()\n\npublic:\n"
                             "\tvoid Use_Implementation(int32 Times) override;\n};\n");
    Write("Source/Sample/Private/Door.cpp", "#include \"Door.h\"\n\nvoid ADoor::Use_Implementation(int32 Times)\n{\n}\n");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Door");
    Door.Implements(Usable);
    StandIn::GraphRef Events = Door.EventGraph();
    Events.InterfaceEvent(L"Use", Usable)
        .Pin(L"then")
        .LinkTo(Events.Node(L"Ring").In(L"execute", StandIn::PinTypes::Exec()));
    Door.GeneratedClass().Function(L"Use").Param(EPropertyKind::Int, L"Times");
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");

    const Results R = Convert(Door.Get());

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // The hand-written implementation stays the class's only one: C++ takes nothing of Use over.
    ExpectOnceInOrder(Header("Door"), {"class SAMPLE_API ADoor : public ASamplePawn, public IBPI_Usable\n{",
                                       "\tvoid Use_Implementation(int32 Times) override;", "\tfloat Width = 2.f;"});
    EXPECT_EQ(Count(Source("Door"), "Use_Implementation"), 1) << Source("Door");
    EXPECT_EQ(Count(Header("Door") + Source("Door"), "Use_Deprecated"), 0);
    EXPECT_EQ(Count(Header("Door") + Source("Door"), "_DUPLICATE_"), 0);
    // The log says so, naming the header and line of the hand-written one.
    const std::wstring Said = L"ADoor already implements Use (" + HeaderPath +
                              L" line 13): BP_Door keeps its own Use, which overrides it as before";
    EXPECT_TRUE(std::any_of(Scene.Logs.begin(), Scene.Logs.end(), [&](const StandIn::LogLine& Line) {
        return Line.Level == 3 && Line.Message == Said;
    })) << WideToUtf8(Said);
    // Once re-parented, the Blueprint's Use is the event of the interface its native class implements, with its link.
    std::vector<std::shared_ptr<StandIn::NodeRecord>> UseEvents;
    for (const std::shared_ptr<StandIn::NodeRecord>& Node : Door.Record()->AllNodes())
    {
        if (Node->FunctionName == L"Use" || (Node->Reference && Node->Reference->MemberName == L"Use"))
        {
            UseEvents.push_back(Node);
        }
    }
    ASSERT_EQ(UseEvents.size(), 1u);
    const StandIn::NodeRecord& Use = *UseEvents[0];
    const std::shared_ptr<StandIn::ClassRecord> Parent = Use.Reference->ParentClass.lock();
    EXPECT_EQ(Use.Kind, StandIn::ENodeKind::Event);
    EXPECT_EQ(Use.Reference->MemberName + L"@" + (Parent ? Parent->Name : L"(none)"), L"Use@BPI_Usable");
    const std::vector<std::wstring> Links = StandIn::LinksOf(*Door.Record());
    const std::wstring UseLink = L"EventGraph: " + Use.Name + L".then -> Ring.execute";
    EXPECT_NE(std::find(Links.begin(), Links.end(), UseLink), Links.end()) << WideToUtf8(UseLink);
}

TEST_F(GeneratedCodeRunTest, AMergeDeclaresTheDelegatesOfItsNewMembers)
{
    StandIn::BlueprintRef Door = MergedDoor();
    Dispatcher(Door, L"OnOpened", [](StandIn::FunctionRef& Signature) { Signature.Param(EPropertyKind::Float, L"Angle"); });

    ASSERT_EQ(Convert(Door.Get()).Code, 1u);

    ExpectOnceInOrder(Header("Door"), {"#include \"Door.generated.h\"",
                                       "DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpened, float, Angle);",
                                       "class SAMPLE_API ADoor", "FOnOpened OnOpened;"});
}

TEST_F(GeneratedCodeRunTest, AMergedDispatcherIsNamedApartFromADelegateThatAnotherModuleOfTheProjectDeclares)
{
    // The door's header includes the events header of the project's module Shared; a plugin of the project declares
    // the delegate type of the second dispatcher.
    const std::string Events = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"DoorEvents.generated.h\"\n\n"
                               "DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened);\n";
    Write("Source/Shared/Shared.Build.cs", "");
    Write("Source/Shared/Public/DoorEvents.h", Events);
    Write("Plugins/Hinges/Source/Hinges/Hinges.Build.cs", "");
    Write("Plugins/Hinges/Source/Hinges/Public/HingeEvents.h",
          "#pragma once\n#include \"CoreMinimal.h\"\n\nDECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnSwung, float, "
          "Angle);\n");
    StandIn::BlueprintRef Door =
        Merged(L"Door", "", "#include \"Door.h\"\n", {"CoreMinimal.h", "SamplePawn.h", "DoorEvents.h"});
    Dispatcher(Door, L"OnOpened", [](StandIn::FunctionRef&) {});
    Dispatcher(Door, L"OnSwung", [](StandIn::FunctionRef&) {});

    const Results R = Convert(Door.Get());

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    ExpectOnceInOrder(Header("Door"),
                      {"#include \"DoorEvents.h\"", "DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened_DUPLICATE_",
                       "DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnSwung_DUPLICATE_", "class SAMPLE_API ADoor",
                       "\tFOnOpened_DUPLICATE_", "\tFOnSwung_DUPLICATE_"});
    EXPECT_EQ(Count(Header("Door"), "(FOnOpened)"), 0) << Header("Door");
    for (const std::wstring Type : {L"FOnOpened", L"FOnSwung"})
    {
        const bool bRecorded = std::any_of(R.Renames.begin(), R.Renames.end(), [&](const FRenameRecord& Rename) {
            return Rename.PreviousName == Type && Rename.NewName.starts_with(Type + L"_DUPLICATE_");
        });
        EXPECT_TRUE(bRecorded) << WideToUtf8(Type) << " is not among the run's renames";
    }
    EXPECT_EQ(Scene.Project.ReadFile("Source/Shared/Public/DoorEvents.h"), Events);
}

TEST_F(GeneratedCodeRunTest, ANewStructSharingTheFileOfAMergedClassIsDeclaredBelowItsForwardDeclarations)
{
    StandIn::StructRef Hinge = HingeWithMesh();
    StandIn::BlueprintRef Door = MergedDoor();
    Door.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);

    ASSERT_EQ(Convert(Door.Get(), [](DependencyNode& Node) { Node.ConversionSettings.OutputFileName = L"Door"; }).Code,
              1u);

    ExpectOnceInOrder(Header("Door"), {"#include \"Door.generated.h\"", "class UStaticMesh;",
                                       "struct SAMPLE_API FHinge", "TObjectPtr<UStaticMesh> Mesh = nullptr;",
                                       "class SAMPLE_API ADoor", "FHinge Hinge;"});
    EXPECT_NE(Source("Door").find("#include \"Engine/StaticMesh.h\""), std::string::npos);
}

TEST_F(GeneratedCodeRunTest, ANewTypeInAnExistingHeaderGetsItsForwardDeclarations)
{
    const std::string Existing = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Hinge.generated.h\"\n\nUSTRUCT()\n"
                                 "struct SAMPLE_API FOldHinge\n{\n\tGENERATED_BODY()\n\tint32 Angle = 0;\n};\n";
    Write("Source/Sample/Public/Hinge.h", Existing);
    Write("Source/Sample/Private/Hinge.cpp", "#include \"Hinge.h\"\n");
    StandIn::StructRef Hinge = HingeWithMesh();
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Pawn);
    Gate.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);

    ASSERT_EQ(Convert(Gate.Get()).Code, 1u);

    ExpectOnceInOrder(Header("Hinge"), {"#include \"Hinge.generated.h\"", "class UStaticMesh;", "struct SAMPLE_API FHinge",
                                        "struct SAMPLE_API FOldHinge"});
}

TEST_F(GeneratedCodeRunTest, AnEmptyExistingSourceReceivesEveryDefinition)
{
    StandIn::BlueprintRef Door = MergedDoor("");
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));

    ASSERT_EQ(Convert(Door.Get()).Code, 1u);

    ExpectOnceInOrder(Header("Door"), {"class SAMPLE_API ADoor", "void Open();", "float Width = 2.f;",
                                       "void Open_Deprecated();"});
    ExpectOnceInOrder(Source("Door"), {"#include \"Door.h\"", "void ADoor::Open()", "Open_Deprecated();"});
}

TEST_F(GeneratedCodeRunTest, AnotherSourceTheMergeAddsToIsBackedUpAndRestoredWithTheRunsOwnFiles)
{
    // The replication lines go into the definition in DoorReplication.cpp, which the run backs up and writes like its
    // own files: a failed compile that the user answers with a restore puts it back too.
    const std::string Replicated = "public:\n\tvirtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& "
                                   "OutLifetimeProps) const override;\n";
    const std::string Replication = "#include \"Door.h\"\n#include \"Net/OstrelNetwork.h\"\n\nvoid ADoor::"
                                    "GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const\n{\n"
                                    "\tSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n}\n";
    StandIn::BlueprintRef Door = Merged(L"Door", Replicated, "#include \"Door.h\"\n");
    const std::wstring OtherPath = Write("Source/Sample/Private/DoorReplication.cpp", Replication);
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0").Flags(PropertyFlags::Net);
    const std::string DoorHeader = Header("Door");
    Scene.Editor.bCompileSucceeds = false;
    Scene.DialogAnswers.Answers = {1};
    // What the run put in place there, seen as the backups put it.
    std::optional<std::string> WrittenThere;
    const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
    Files->AfterWrite = [&](const std::string& Operation, const std::wstring& Path) {
        if (Operation == "ReplaceIfUnchanged" && Path == OtherPath)
        {
            WrittenThere = Scene.Project.ReadFile("Source/Sample/Private/DoorReplication.cpp");
        }
    };
    Core->SetBackupFileSystem(Files);

    const Results R = Convert(Door.Get());

    EXPECT_EQ(R.Code, 2u);
    ASSERT_TRUE(WrittenThere.has_value());
    EXPECT_NE(WrittenThere->find("DOREPLIFETIME(ADoor, Width);"), std::string::npos);
    EXPECT_EQ(Source("DoorReplication"), Replication);
    EXPECT_EQ(Header("Door"), DoorHeader);
    EXPECT_EQ(Source("Door"), "#include \"Door.h\"\n");
}

TEST_F(GeneratedCodeRunTest, TwoMergesThatWouldChangeOneSourceAreRefusedBeforeAnythingIsWritten)
{
    // ADoor and AGate keep their replication in one source: each merge would write it from the text as it is now, and
    // the second would drop the first's lines.
    const std::string Replicated = "public:\n\tvirtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& "
                                   "OutLifetimeProps) const override;\n";
    StandIn::BlueprintRef Gate = Merged(L"Gate", Replicated, "#include \"Gate.h\"\n");
    StandIn::BlueprintRef Door = Merged(L"Door", Replicated, "#include \"Door.h\"\n");
    std::string Shared = "#include \"Door.h\"\n#include \"Gate.h\"\n#include \"Net/OstrelNetwork.h\"\n";
    for (const char* Class : {"ADoor", "AGate"})
    {
        Shared += std::string("\nvoid ") + Class +
                  "::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& "
                  "OutLifetimeProps) const\n{\n\tSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n}\n";
    }
    const std::wstring SharedPath = Write("Source/Sample/Private/Replication.cpp", Shared);
    Gate.Variable(EPropertyKind::Float, L"Height", L"3.0").Flags(PropertyFlags::Net);
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0").Flags(PropertyFlags::Net);
    Door.Variable(EPropertyKind::Object, L"Gate").Of(Gate.GeneratedClass());

    const Results R = Convert(Door.Get());

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"Cannot merge: " + SharedPath + L" would be changed by the outputs of both " +
                             HeaderPathOf(L"Door") + L" and " + HeaderPathOf(L"Gate") +
                             L", each from the file as it is now. Convert them in separate runs.");
    EXPECT_TRUE(Scene.Files.Written.empty());
}

// A parent class of the project whose constructor makes its arrow under the name "ArrowComp", and BP_Door adding a
// component of that name on a class below it: converted fresh onto ABaseDoor, or merged into ADoor, which derives from
// it. One object cannot get two default subobjects of one name: the component is named apart, the rename names the
// parent's line, and the values the Blueprint gave the component follow it.
class ProjectParentRunTest : public GeneratedCodeRunTest, public testing::WithParamInterface<bool>
{
protected:
    ProjectParentRunTest()
    {
        BaseDoor = NativeClassWithHeader(L"BaseDoor", Pawn,
                                         "public:\n\tABaseDoor(const FObjectInitializer& ObjectInitializer);\n\n"
                                         "\tUPROPERTY()\n\tTObjectPtr<class UArrowComponent> Arrow;\n",
                                         {"CoreMinimal.h", "SamplePawn.h"});
        Write("Source/Sample/Private/BaseDoor.cpp",
              "#include \"BaseDoor.h\"\n#include \"Components/ArrowComponent.h\"\n\nABaseDoor::ABaseDoor(const "
              "FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n\tArrow = "
              "CreateDefaultSubobject<UArrowComponent>(TEXT(\"ArrowComp\"));\n}\n");
        StandIn::CompileNativeClass(Scene, BaseDoor, Scene.Project.SourceDir() / "Sample");
        ArrowClass = Build.NativeClass(L"ArrowComponent", Build.SceneComponent(), L"Engine")
                         .Meta(L"IncludePath", L"Components/ArrowComponent.h");
        ArrowSize =
            ArrowClass.Property(EPropertyKind::Float, L"ArrowSize").Flags(PropertyFlags::Edit).Default(L"1.000000");
    }

    StandIn::ClassRef BaseDoor{Scene.Objects, nullptr};
    StandIn::ClassRef ArrowClass{Scene.Objects, nullptr};
    StandIn::PropertyRef ArrowSize{Scene.Objects, nullptr};
};

TEST_P(ProjectParentRunTest, AComponentIsNamedApartFromWhatAParentInTheProjectMakes)
{
    const bool bMerged = GetParam();
    StandIn::ClassRef Parent = BaseDoor;
    if (bMerged)
    {
        Parent = NativeClassWithHeader(L"Door", BaseDoor, "public:\n\tADoor(const FObjectInitializer& ObjectInitializer);\n",
                                       {"CoreMinimal.h", "BaseDoor.h"})
                     .Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
        Write("Source/Sample/Private/Door.cpp", "#include \"Door.h\"\n\nADoor::ADoor(const FObjectInitializer& "
                                                "ObjectInitializer) : Super(ObjectInitializer)\n{\n}\n");
        StandIn::CompileNativeClass(Scene, Parent, Scene.Project.SourceDir() / "Sample");
    }
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Parent);
    if (bMerged)
    {
        Door.Meta(L"QuorifiedClass", L"/Script/Sample.Door");
    }
    StandIn::ComponentNodeRef Arrow = Door.Component(L"ArrowComp", ArrowClass);
    StandIn::SetPropertyValueText(*ArrowSize.Record(), *StandIn::Wrap(Arrow.Template()), L"2.500000");
    bNewClassesFromCode = true;

    const Results R = Convert(Door.Get(), [](DependencyNode& Node) {
        if (!Node.IsRequorify)
        {
            Node.ConversionSettings.TypeName = L"Door";
            Node.ConversionSettings.OutputFileName = L"Door";
        }
    });

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    ASSERT_EQ(R.Renames.size(), 1u);
    const FRenameRecord& Rename = R.Renames[0];
    EXPECT_EQ(Rename.PreviousName, L"ArrowComp");
    EXPECT_TRUE(Rename.NewName.starts_with(L"ArrowComp_DUPLICATE_")) << WideToUtf8(Rename.NewName);
    EXPECT_EQ(Rename.OwnerTypeName, L"ADoor");
    EXPECT_EQ(Rename.NativeClassName, L"ABaseDoor");
    EXPECT_EQ(Rename.NativeHeaderPath, ProjectPath("Source/Sample/Private/BaseDoor.cpp"));
    EXPECT_EQ(Rename.NativePosition, 6);
    EXPECT_EQ(Count(Source("Door"), "ArrowComp = CreateDefaultSubobject<UArrowComponent>(TEXT(\"" +
                                        WideToUtf8(Rename.NewName) + "\"));"),
              1)
        << Source("Door");
    const ModuleCode Code(Scene.Project.SourceDir() / "Sample");
    Code.ExpectNoSubobjectNameTwice();
    Code.ExpectOneDefinitionOfEachMember();
    Code.ExpectCreatedInTheConstructorOf("ADoor", {"ArrowComp"});

    // The Blueprint's class default holds the size on the subobject the component became.
    const auto Native =
        std::static_pointer_cast<StandIn::ClassRecord>(StandIn::SharedRecordOf(*Door.Get()->GetParentClass()));
    std::shared_ptr<StandIn::ComponentObjectRecord> Renamed;
    for (const std::weak_ptr<StandIn::EngineObject>& Held : Native->DefaultSubobjects)
    {
        const auto Subobject = std::dynamic_pointer_cast<StandIn::ComponentObjectRecord>(Held.lock());
        Renamed = Subobject && Subobject->Name == Rename.NewName ? Subobject : Renamed;
    }
    ASSERT_TRUE(Renamed);
    EXPECT_EQ(StandIn::PropertyValueText(*ArrowSize.Record(), StandIn::Wrap(Renamed).get()), L"2.500000");
}

INSTANTIATE_TEST_SUITE_P(ConvertedOrMerged, ProjectParentRunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) { return Info.param ? "Merged" : "Converted"; });

TEST_F(GeneratedCodeRunTest, AFunctionAndItsReplicationDeclarationEndBeforeTheProtectedSection)
{
    StandIn::BlueprintRef Door = MergedDoor();
    Door.Variable(EPropertyKind::Float, L"Secret").Flags(PropertyFlags::Net).Meta(L"BlueprintPrivate", L"true");
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));

    ASSERT_EQ(Convert(Door.Get()).Code, 1u);

    ExpectOnceInOrder(Header("Door"), {"void Open();\n",
                                       "void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) "
                                       "const override;\n\nprotected:\n",
                                       "void Open_Deprecated();", "float Secret = 0.f;"});
    ExpectOnceInOrder(Source("Door"), {"#include \"Net/OstrelNetwork.h\"", "void ADoor::Open()",
                                       "void ADoor::GetLifetimeReplicatedProps(", "DOREPLIFETIME(ADoor, Secret);"});
}
} // namespace

namespace
{
// What names the Blueprint's arrow "Arrow" in a merge that names its subobject apart (MergeRunTest::NameTheArrow).
enum class EArrowUse
{
    None,
    // Everything that names it reaches the subobject and the member it became.
    Followed,
    // The same, but the editor's compile leaves the placed door as it was: the run names the value it cannot follow.
    PlacedDoorKeepsItsComponents
};

// A merge into a native door whose header and source its authors wrote. The class is ADoor of module Sample, on
// ASamplePawn; the Blueprint BP_Door, generated into it before, gains what Arrange adds.
struct FMergeCase
{
    const char* Name;
    std::string Header;
    std::string Source;
    std::function<void(StandIn::BlueprintRef&, StandIn::Builder&)> Arrange;
    // The run's message when the merge is refused ("<header>" stands for the header's path); empty when it merges.
    std::wstring Refusal = {};
    // Texts the merged header and source hold, each once and in this order.
    std::vector<std::string> HeaderHas = {};
    std::vector<std::string> SourceHas = {};
    // Members the run renames: the name, and how the new name begins.
    std::vector<std::pair<std::wstring, std::wstring>> Renames = {};
    // Other files of the module (name in its Private folder, or below it, text), and texts each holds after the merge,
    // each once and in order.
    std::vector<std::pair<std::string, std::string>> ModuleSources = {};
    std::vector<std::pair<std::string, std::vector<std::string>>> ModuleSourcesHave = {};
    EArrowUse Arrow = EArrowUse::None;
    // Texts the merged header does not hold.
    std::vector<std::string> HeaderLacks = {};
};

void PrintTo(const FMergeCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const std::string DoorTop = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n"
                            "#include \"Door.generated.h\"\n\n";
const std::string DoorSource = "#include \"Door.h\"\n";

// The class with the given head and the members after its generated body.
std::string DoorClass(const std::string& Head, const std::string& Members = "")
{
    return "UCLASS()\n" + Head + "\n{\n\tGENERATED_BODY()\n" + Members + "};\n";
}

const std::string PlainHead = "class SAMPLE_API ADoor : public ASamplePawn";

void AddsWidth(StandIn::BlueprintRef& Door, StandIn::Builder&)
{
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
}

void AddsWidthAndOpen(StandIn::BlueprintRef& Door, StandIn::Builder&)
{
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
}

void AddsCount(StandIn::BlueprintRef& Door, StandIn::Builder&)
{
    Door.Variable(EPropertyKind::Int, L"Count", L"3");
}

// A mesh, and a second one attached to it.
void AddsMeshes(StandIn::BlueprintRef& Door, StandIn::Builder& Build)
{
    StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine")
                                 .Meta(L"IncludePath", L"Components/StaticMeshComponent.h");
    Door.Component(L"Frame", Mesh).Child(L"Leaf", Mesh);
}

// An arrow component "Arrow", the root.
void AddsArrow(StandIn::BlueprintRef& Door, StandIn::Builder& Build)
{
    Door.Component(L"Arrow", Build.NativeClass(L"ArrowComponent", Build.SceneComponent(), L"Engine")
                                 .Meta(L"IncludePath", L"Components/ArrowComponent.h"));
}

void AddsReplicatedWidthAndOpen(StandIn::BlueprintRef& Door, StandIn::Builder&)
{
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0").Flags(PropertyFlags::Net);
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
}

void AddsRowsAndUnits(StandIn::BlueprintRef& Door, StandIn::Builder&)
{
    Door.Variable(EPropertyKind::Int, L"Rows", L"3");
    Door.Variable(EPropertyKind::Float, L"Units", L"2.0");
}

// A constructor its authors declared in the header and defined in the source, with Above and Below around it.
const std::string ConstructorDeclaration = "\tADoor(const FObjectInitializer& ObjectInitializer);\n";
const std::string DeclaredConstructor = "\npublic:\n" + ConstructorDeclaration;
std::string SourceWithConstructor(const std::string& Above, const std::string& Below = "")
{
    return DoorSource + Above + "ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n}\n" +
           Below;
}

// A constructor its authors defined in the header.
const std::string InlineConstructor = "\npublic:\n\tADoor(const FObjectInitializer& ObjectInitializer) : "
                                      "Super(ObjectInitializer)\n\t{\n\t}\n";
const std::string MeshInclude = "#include \"Components/StaticMeshComponent.h\"\n";
const std::string ReplicationDeclaration =
    "\tvirtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;\n";
const std::string ReplicationSource = DoorSource +
                                      "#include \"Net/OstrelNetwork.h\"\n\nvoid ADoor::GetLifetimeReplicatedProps("
                                      "TArray<FLifetimeProperty>& OutLifetimeProps) const\n{\n\t"
                                      "Super::GetLifetimeReplicatedProps(OutLifetimeProps);\n}\n";

// A class whose authors made the subobject "Arrow" for their member HingeArrow.
const std::string HingeArrowHeader =
    DoorTop +
    DoorClass(PlainHead, DeclaredConstructor + "\n\tUPROPERTY()\n\tTObjectPtr<UArrowComponent> HingeArrow;\n");
const std::string HingeArrowSource =
    SourceWithConstructor("#include \"Components/ArrowComponent.h\"\n\n")
        .insert(SourceWithConstructor("#include \"Components/ArrowComponent.h\"\n\n").size() - 2,
                "\tHingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow\"));\n");

// BP_Door gaining a health component "HealthComp" of the module's class, besides its Width.
const std::string HealthHeader = ComponentClassHeader("HealthComponent");
void AddsWidthAndHealth(StandIn::BlueprintRef& Door, StandIn::Builder& Build)
{
    AddsWidth(Door, Build);
    Door.Component(L"HealthComp", Build.NativeClass(L"HealthComponent", Build.ActorComponent(), L"Sample")
                                      .Meta(L"IncludePath", L"HealthComponent.h"));
}
// A door an earlier merge gave Width.
const std::string MergedBeforeClass =
    DoorClass(PlainHead, DeclaredConstructor + "\n\t// Requorified code below\n\npublic:\n\tUPROPERTY(meta = (QUORIFIED))\n"
                                              "\tfloat Width = 2.f;\n");
const std::string MakesHealthInADoor = "HealthComp = CreateDefaultSubobject<UHealthComponent>(TEXT(\"HealthComp\"));\n}\n";

std::string WithCrLf(const std::string& Text)
{
    return std::regex_replace(Text, std::regex("\n"), "\r\n");
}

// Lines indented with four spaces for each tab.
std::string WithSpaces(const std::string& Text)
{
    return std::regex_replace(Text, std::regex("\t"), "    ");
}

// Lines that end in a carriage return alone.
std::string WithCr(const std::string& Text)
{
    return std::regex_replace(Text, std::regex("\n"), "\r");
}

// A constructor in each branch of an editor condition, the editor's holding a line of its own.
const std::string ConstructorInBothBranches =
    DoorSource +
    "\n#if WITH_EDITOR\nADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n"
    "{\n\tbEditable = true;\n}\n#else\nADoor::ADoor(const FObjectInitializer& ObjectInitializer) : "
    "Super(ObjectInitializer)\n{\n}\n#endif\n";
// A door whose header declares a default constructor beside the one that takes the object initializer.
const std::string TwoConstructorsDeclared =
    "\npublic:\n\tADoor();\n" + ConstructorDeclaration + "\n\tUPROPERTY()\n\tbool bEditable = false;\n";
const std::string ObjectInitializerConstructor =
    "ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n}\n";
// A project macro that declares a stat member and its getter, in a header of the module.
const std::string DoorStatMacro =
    "#pragma once\n\n#define DOOR_STAT(Name, Default) \\\n\tfloat Name = Default; \\\n"
    "\tfloat Get##Name() const { return Name; }\n\n#define DOOR_ARMOR float Armor = 1.f;\n";

// The door's header including Header besides its own includes.
std::string DoorTopIncluding(const std::string& Header)
{
    return DoorTop.substr(0, DoorTop.find("#include \"Door.generated.h\"")) + "#include \"" + Header + "\"\n" +
           DoorTop.substr(DoorTop.find("#include \"Door.generated.h\""));
}
// Macros of the module that declare the class's constructor, or its vitals, one of each named "DECLARE_...".
const std::string DoorMacros =
    "#pragma once\n\n#define DOOR_CLASS_BODY(ClassName) \\\npublic: \\\n"
    "\tClassName(const FObjectInitializer& ObjectInitializer);\n\n"
    "#define DECLARE_DOOR_CLASS(ClassName) public: ClassName(const FObjectInitializer& ObjectInitializer);\n\n"
    "#define DECLARE_DOOR_VITALS() float Health = 100.f;\n";
// Another module of the project, whose header declares vitals by a macro.
const std::vector<std::pair<std::string, std::string>> SharedModule = {
    {"../../Shared/Shared.build.cs",
     "using OstrelBuildTool;\n\npublic class Shared : ModuleRules\n{\n\tpublic Shared(ReadOnlyTargetRules Target) : "
     "base(Target)\n\t{\n\t}\n}\n"},
    {"../../Shared/Public/SharedMacros.h", "#pragma once\n\n#define SHARED_VITALS() float Health = 100.f;\n"}};

// The refusal of a merge into a class whose body uses a macro defined nowhere its header reaches, at that line, with
// what the reading did not find ("; not found there: ..."; "<header>" stands for the header's path).
std::wstring MacroDefinedNowhere(const std::wstring& Macro, int32_t Line, const std::wstring& NotFound)
{
    return L"Cannot merge into ADoor: its body uses the macro " + Macro + L" at line " + std::to_wstring(Line) +
           L" of <header>, and no definition of it holds there in the editor's or the game's build (<header> and every "
           L"file it includes were read as the editor's and the game's build compile them, each include looked for "
           L"beside the file that includes it and in the modules Sample, Core, CoreUObject and Engine" +
           NotFound +
           L"), so the members it declares cannot be kept apart from those the Blueprint adds: define it in a header "
           L"that <header> includes, or include the header that defines it there (found beside it or in one of those "
           L"modules), and convert again";
}

// The module's build rules, depending on the modules of the list (written as C# strings).
std::string RulesDependingOn(const std::string& Modules)
{
    return "using OstrelBuildTool;\n\npublic class Sample : ModuleRules\n{\n\tpublic Sample(ReadOnlyTargetRules Target) : "
           "base(Target)\n\t{\n\t\tPublicDependencyModuleNames.AddRange(new string[] { " +
           Modules + " });\n\t}\n}\n";
}

// Macros of the module whose variadic arguments are a declaration, or names.
const std::string DoorPropertiesMacros =
    "#pragma once\n\n#define DOOR_PROPERTY(Category, ...) UPROPERTY(EditAnywhere, Category = Category) __VA_ARGS__;\n"
    "#define DOOR_STATS(...) float __VA_ARGS__;\n";

void AddsHealth(StandIn::BlueprintRef& Door, StandIn::Builder&)
{
    Door.Variable(EPropertyKind::Float, L"Health", L"100.0");
}

void AddsHealthAndArmor(StandIn::BlueprintRef& Door, StandIn::Builder& Build)
{
    AddsHealth(Door, Build);
    Door.Variable(EPropertyKind::Float, L"Armor", L"2.0");
}

// BP_Door now implements the Blueprint interface BPI_Usable, converted with it, and its function Use.
void ImplementsUsable(StandIn::BlueprintRef& Door, StandIn::Builder& Build)
{
    StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C");
    StandIn::FunctionRef Use = Usable.Function(L"Use");
    Use.Param(EPropertyKind::Int, L"Times");
    Door.Implements(Usable).Graph(L"Use").FunctionEntry(Use);
    Door.GeneratedClass().Function(L"Use").Param(EPropertyKind::Int, L"Times");
}
const std::string UsableInclude = "#include \"Sample/Public/BPI_Usable.h\"";
const std::string UseDeclaration = "void Use_Implementation(int32 Times) override;";
// An interface of the module that the door implements in the editor's build only.
const std::vector<std::pair<std::string, std::string>> EditorThingModule = {
    {"../Public/EditorThing.h",
     "#pragma once\n\nclass IEditorThing\n{\npublic:\n\tvirtual ~IEditorThing() = default;\n};\n"}};

const std::vector<FMergeCase> MergeCases{
    // Merged before, the door gains a component that another class of the module makes under its name: the door's own
    // constructor creates it, whatever other code holds the same line.
    {"ComponentAnotherClassOfTheModuleMakes", DoorTop + MergedBeforeClass, SourceWithConstructor("\n"),
     AddsWidthAndHealth, L"", {"TObjectPtr<UHealthComponent> HealthComp;"},
     {"#include \"HealthComponent.h\"", "ADoor::ADoor(", MakesHealthInADoor}, {},
     {{"../Public/HealthComponent.h", HealthHeader},
      {"Enemy.cpp", "#include \"Door.h\"\n#include \"HealthComponent.h\"\n#include \"GameFramework/Actor.h\"\n\n" +
                        ClassMakingHealth("AEnemy") +
                        "\nUClass* EnemyDoorClass()\n{\n\treturn ADoor::StaticClass();\n}\n"}},
     {{"Enemy.cpp", {"AEnemy::AEnemy()\n{\n\tHealthComp = CreateDefaultSubobject"}}}},
    {"ComponentAnotherClassOfItsSourceMakes", DoorTop + MergedBeforeClass,
     SourceWithConstructor("#include \"HealthComponent.h\"\n#include \"GameFramework/Actor.h\"\n\n" +
                           ClassMakingHealth("ADoorFrame") + "\n"),
     AddsWidthAndHealth, L"", {"TObjectPtr<UHealthComponent> HealthComp;"},
     {"ADoorFrame::ADoorFrame()\n{\n\tHealthComp = CreateDefaultSubobject", "ADoor::ADoor(",
      "// Requorified code below\n\n\t" + MakesHealthInADoor},
     {}, {{"../Public/HealthComponent.h", HealthHeader}}},
    // A subobject a function of the class makes, which its constructor calls: a component of that name is named apart.
    {"SubobjectMadeInAFunctionTheConstructorCalls",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + "\tvoid CreateHinge();\n\n\tUPROPERTY()\n"
                                                          "\tTObjectPtr<UArrowComponent> HingeArrow;\n"),
     DoorSource + "#include \"Components/ArrowComponent.h\"\n\nADoor::ADoor(const FObjectInitializer& ObjectInitializer) : "
                  "Super(ObjectInitializer)\n{\n\tCreateHinge();\n}\n\nvoid ADoor::CreateHinge()\n{\n"
                  "\tHingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow\"));\n}\n",
     AddsArrow, L"", {"TObjectPtr<UArrowComponent> Arrow;"},
     {"\tCreateHinge();\n\n\t// Requorified code below", "(TEXT(\"Arrow_DUPLICATE_", "(TEXT(\"Arrow\"));"},
     {{L"Arrow", L"Arrow_DUPLICATE_"}}, {}, {}, EArrowUse::Followed},
    // A class of the same short name in another namespace of the header is another class: the reflected one is merged
    // into.
    {"ClassOfTheNameInANamespaceOfTheHeader",
     DoorTop + "namespace Legacy\n{\nclass ADoor\n{\npublic:\n\tint32 Version = 1;\n};\n} // namespace Legacy\n\n" +
         DoorClass(PlainHead, DeclaredConstructor),
     SourceWithConstructor("\n"), AddsWidthAndOpen, L"",
     {"\tint32 Version = 1;\n};", "\tvoid Open();", "\tfloat Width = 2.f;"}, {"void ADoor::Open()"}},
    // A class of the name in another namespace, whose constructor another source defines: no definition of the door's.
    {"ClassOfTheNameInAnotherNamespace", DoorTop + DoorClass(PlainHead), DoorSource, AddsMeshes, L"",
     {"\tADoor(const FObjectInitializer& ObjectInitializer);"},
     {MeshInclude, "ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n",
      "Frame = CreateDefaultSubobject<UStaticMeshComponent>"},
     {},
     {{"LegacyDoor.cpp", "#include \"Door.h\"\n\nnamespace Legacy\n{\nclass ADoor\n{\npublic:\n\tADoor();\n"
                         "\tint32 Hinges = 0;\n};\n\nADoor::ADoor()\n{\n\tHinges = 2;\n}\n} // namespace Legacy\n"}},
     {{"LegacyDoor.cpp", {"namespace Legacy\n{\nclass ADoor\n{\npublic:\n\tADoor();\n\tint32 Hinges = 0;\n};\n\n"
                          "ADoor::ADoor()\n{\n\tHinges = 2;\n}\n} // namespace Legacy\n"}}}},
    // Files whose lines end in a carriage return and a line feed: the merged lines end so too.
    {"FilesWithCarriageReturnLineFeeds", WithCrLf(DoorTop + DoorClass(PlainHead, DeclaredConstructor)),
     WithCrLf(SourceWithConstructor("\n")),
     [](StandIn::BlueprintRef& Door, StandIn::Builder& Build) {
         AddsMeshes(Door, Build);
         AddsReplicatedWidthAndOpen(Door, Build);
     },
     L"", {"void Open();", "float Width = 2.f;"},
     {MeshInclude.substr(0, MeshInclude.size() - 1), "Frame = CreateDefaultSubobject<UStaticMeshComponent>",
      "void ADoor::Open()", "DOREPLIFETIME(ADoor, Width);"}},
    {"NewlyImplementedInterface", DoorTop + DoorClass(PlainHead), DoorSource, ImplementsUsable, L"",
     {UsableInclude, "class SAMPLE_API ADoor : public ASamplePawn, public IBPI_Usable\n{", UseDeclaration},
     {"void ADoor::Use_Implementation(int32 Times)"}},
    // A head each build chooses gains the interface in every build's head, and so does one whose editor's build names
    // a base more after the list every build shares.
    {"InterfaceInTheHeadOfEachBuild",
     DoorTopIncluding("EditorThing.h") +
         DoorClass("#if WITH_EDITOR\nclass SAMPLE_API ADoor : public ASamplePawn, public IEditorThing\n#else\n" +
                   PlainHead + "\n#endif"),
     DoorSource, ImplementsUsable, L"",
     {UsableInclude,
      "#if WITH_EDITOR\nclass SAMPLE_API ADoor : public ASamplePawn, public IEditorThing, public IBPI_Usable\n#else\n"
      "class SAMPLE_API ADoor : public ASamplePawn, public IBPI_Usable\n#endif\n{",
      UseDeclaration},
     {"void ADoor::Use_Implementation(int32 Times)"}, {}, EditorThingModule},
    {"InterfaceInTheHeadOfEachOfThreeBuilds",
     DoorTopIncluding("EditorThing.h") +
         DoorClass("#if WITH_EDITOR\nclass SAMPLE_API ADoor : public ASamplePawn, public IEditorThing\n"
                   "#elif UE_BUILD_SHIPPING\nclass ADoor final : public ASamplePawn\n#else\nclass SAMPLE_API ADoor\n"
                   "\t: public ASamplePawn // the door\n#endif"),
     DoorSource, ImplementsUsable, L"",
     {UsableInclude,
      "#if WITH_EDITOR\nclass SAMPLE_API ADoor : public ASamplePawn, public IEditorThing, public IBPI_Usable\n"
      "#elif UE_BUILD_SHIPPING\nclass ADoor final : public ASamplePawn, public IBPI_Usable\n#else\n"
      "class SAMPLE_API ADoor\n\t: public ASamplePawn, public IBPI_Usable // the door\n#endif\n{",
      UseDeclaration},
     {"void ADoor::Use_Implementation(int32 Times)"}, {}, EditorThingModule},
    {"InterfaceBeforeABaseOnlyTheEditorsBuildNames",
     DoorTopIncluding("EditorThing.h") + DoorClass(PlainHead + "\n#if WITH_EDITOR\n\t, public IEditorThing\n#endif"),
     DoorSource, ImplementsUsable, L"",
     {UsableInclude,
      PlainHead + ", public IBPI_Usable\n#if WITH_EDITOR\n\t, public IEditorThing\n#endif\n{", UseDeclaration},
     {"void ADoor::Use_Implementation(int32 Times)"}, {}, EditorThingModule},
    // Heads the merge cannot read for every build, or that name the interface in some builds only: refused, naming
    // the line.
    {"InterfaceInHeadsOfNestedConditions",
     DoorTopIncluding("EditorThing.h") +
         DoorClass("#if WITH_EDITOR\n#if WITH_EDITORONLY_DATA\nclass SAMPLE_API ADoor : public ASamplePawn, public "
                   "IEditorThing\n#else\n" + PlainHead + "\n#endif\n#else\n" + PlainHead + "\n#endif"),
     DoorSource, ImplementsUsable,
     L"Cannot merge into ADoor: the head of its definition at line 9 of <header> cannot be read for every build, so "
     L"the interface IBPI_Usable it now implements cannot be added to the head of each build: write the head once for "
     L"every build, or each build's head whole in a branch of its own (\"#if\", \"#elif\", \"#else\"), and convert "
     L"again",
     {}, {}, {}, EditorThingModule},
    {"InterfaceTheEditorsHeadNamesAlready",
     DoorTop + DoorClass(PlainHead + "\n#if WITH_EDITOR\n\t, public IBPI_Usable\n#endif"), DoorSource,
     ImplementsUsable,
     L"Cannot merge into ADoor: its head names IBPI_Usable at line 9 of <header> for some builds only, so the "
     L"interface it now implements cannot be added to the head of the other builds without naming it twice in those: "
     L"name it in the head of every build, and convert again"},
    {"VariableMeetingADeclaredFunction",
     DoorTop + DoorClass(PlainHead, "\npublic:\n\tint32 Count() const;\n"),
     DoorSource + "\nint32 ADoor::Count() const\n{\n\treturn 3;\n}\n", AddsCount, L"",
     {"\tint32 Count() const;", "\tint32 Count_DUPLICATE_"}, {}, {{L"Count", L"Count_DUPLICATE_"}}},
    {"VariableMeetingAFunctionDefinedInline",
     DoorTop + DoorClass(PlainHead, "\npublic:\n\tint32 Count() const { return 3; }\n"), DoorSource, AddsCount, L"",
     {"\tint32 Count() const { return 3; }", "\tint32 Count_DUPLICATE_"}, {}, {{L"Count", L"Count_DUPLICATE_"}}},
    {"FunctionAndCompanionMeetingHandWrittenMembers",
     DoorTop + DoorClass(PlainHead, "\npublic:\n\tUPROPERTY()\n\tint32 Total = 0;\n\n\tvoid Shut_Deprecated() {}\n"),
     DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder&) {
         Door.FunctionGraph(Door.GeneratedClass().Function(L"Total"));
         Door.FunctionGraph(Door.GeneratedClass().Function(L"Shut"));
     },
     L"", {"\tint32 Total = 0;", "\tvoid Shut_Deprecated() {}", "\tvoid Total_DUPLICATE_0();",
      "\tvoid Shut_DUPLICATE_1();"},
     {},
     {{L"Total", L"Total_DUPLICATE_"}, {L"Shut", L"Shut_DUPLICATE_"}}},
    {"DisabledCopyAboveTheLiveClass",
     DoorTop + "#if 0\n" + DoorClass(PlainHead, "\tint32 Old = 0;\n") + "#endif\n\n" + DoorClass(PlainHead),
     DoorSource, AddsWidthAndOpen, L"",
     {"\tint32 Old = 0;\n};\n#endif\n\nUCLASS()\n" + PlainHead +
          "\n{\n\tGENERATED_BODY()\n\n\t// Requorified code below",
      "void Open();", "float Width = 2.f;"},
     {"void ADoor::Open()"}},
    {"ClassInANamespace", DoorTop + "namespace Doors\n{\n" + DoorClass(PlainHead) + "} // namespace Doors\n",
     DoorSource, AddsWidthAndOpen, L"",
     {"namespace Doors\n{\n", "void Open();", "float Width = 2.f;", "} // namespace Doors"},
     {"// Requorified code below\n\nnamespace Doors\n{\nvoid ADoor::Open()\n{\n",
      "\tOpen_Deprecated();\n}\n\n} // namespace Doors\n"}},
    {"AlignedClass", DoorTop + DoorClass("class alignas(16) SAMPLE_API ADoor : public ASamplePawn"), DoorSource,
     AddsWidthAndOpen, L"", {"class alignas(16) SAMPLE_API ADoor", "void Open();", "float Width = 2.f;"},
     {"void ADoor::Open()"}},
    {"ClassWithAnAttribute",
     DoorTop + DoorClass("class [[deprecated(\"Use the sliding door\")]] SAMPLE_API ADoor : public ASamplePawn"),
     DoorSource, AddsWidthAndOpen, L"", {"class [[deprecated(", "void Open();", "float Width = 2.f;"},
     {"void ADoor::Open()"}},
    {"ClassWithADeprecationMacro",
     DoorTop + DoorClass("class UE_DEPRECATED(5.1, \"Use the sliding door\") SAMPLE_API ADoor\n\t: public ASamplePawn"),
     DoorSource, AddsWidthAndOpen, L"", {"class UE_DEPRECATED(5.1", "void Open();", "float Width = 2.f;"},
     {"void ADoor::Open()"}},
    // The component code goes into the constructor the header defines: the header includes what the code uses, once.
    {"ConstructorDefinedInTheHeader", DoorTop + DoorClass(PlainHead, InlineConstructor), DoorSource, AddsMeshes, L"",
     {MeshInclude, "#include \"Door.generated.h\"",
      "Leaf->AttachToComponent(Frame, FAttachmentTransformRules::KeepRelativeTransform);",
      "TObjectPtr<UStaticMeshComponent> Leaf;"}},
    {"ConstructorDefinedInAHeaderThatIncludesItsComponents",
     "#pragma once\n" + MeshInclude + DoorTop.substr(std::string("#pragma once\n").size()) +
         DoorClass(PlainHead, InlineConstructor),
     DoorSource, AddsMeshes, L"",
     {MeshInclude, "#include \"Door.generated.h\"", "Frame = CreateDefaultSubobject<UStaticMeshComponent>"}},
    // The component code goes into the source's constructor, and the includes it needs below the source's own, past the
    // other directives above the constructor.
    {"SourceDefiningALocalizedTextNamespace", DoorTop + DoorClass(PlainHead, DeclaredConstructor),
     SourceWithConstructor("\n#define LOCTEXT_NAMESPACE \"Door\"\n\n", "\n#undef LOCTEXT_NAMESPACE\n"), AddsMeshes, L"",
     {}, {"#include \"Door.h\"\n", MeshInclude, "#define LOCTEXT_NAMESPACE \"Door\"",
          "Frame = CreateDefaultSubobject<UStaticMeshComponent>"}},
    {"SourceWithARegion", DoorTop + DoorClass(PlainHead, DeclaredConstructor),
     SourceWithConstructor("#pragma region Construction\n", "#pragma endregion\n"), AddsMeshes, L"", {},
     {"#include \"Door.h\"\n", MeshInclude, "#pragma region", "Frame = CreateDefaultSubobject<UStaticMeshComponent>"}},
    {"SourceWithAConditionalAboveTheConstructor", DoorTop + DoorClass(PlainHead, DeclaredConstructor),
     SourceWithConstructor("\n#if !UE_BUILD_SHIPPING\nstatic int32 DebugDoors = 0;\n#endif\n\n"), AddsMeshes, L"", {},
     {"#include \"Door.h\"\n", MeshInclude, "#if !UE_BUILD_SHIPPING",
      "Frame = CreateDefaultSubobject<UStaticMeshComponent>"}},
    {"SourceWithCodeAboveItsIncludes", DoorTop + DoorClass(PlainHead, DeclaredConstructor),
     "static const float DoorSpeed = 2.f;\n" + SourceWithConstructor("\n"), AddsMeshes,
     L"Cannot merge into ADoor: <source> has no #include line before its first code, below which the includes the "
     L"merged code needs could go"},
    // Includes go above an editor-only region that holds code, never into it: the code below the region needs them in
    // every build. One that only such a region includes does not count.
    {"SourceWithAnEditorOnlyRegionHoldingCode", DoorTop + DoorClass(PlainHead, DeclaredConstructor),
     SourceWithConstructor("#if WITH_EDITOR\n#include \"Components/ArrowComponent.h\"\nstatic void DrawDoorGizmo() {}\n"
                           "#endif\n\n"),
     AddsMeshes, L"", {},
     {"#include \"Door.h\"\n\n// Requorified code below\n\n" + MeshInclude, "#if WITH_EDITOR\n",
      "Frame = CreateDefaultSubobject<UStaticMeshComponent>"}},
    {"SourceIncludingTheComponentOnlyForTheEditor", DoorTop + DoorClass(PlainHead, DeclaredConstructor),
     SourceWithConstructor("#if WITH_EDITORONLY_DATA\n" + MeshInclude + "#endif\n\n"), AddsMeshes, L"", {},
     {"#if WITH_EDITORONLY_DATA\n" + MeshInclude + "#endif\n", "// Requorified code below\n\n" + MeshInclude,
      "Frame = CreateDefaultSubobject<UStaticMeshComponent>"}},
    {"SourceWhollyInsideARegion", DoorTop + DoorClass(PlainHead, DeclaredConstructor),
     "#ifndef SAMPLE_DOOR_SOURCE\n#define SAMPLE_DOOR_SOURCE\n" + SourceWithConstructor("\n") +
         "#endif // SAMPLE_DOOR_SOURCE\n",
     AddsMeshes, L"", {},
     {"#ifndef SAMPLE_DOOR_SOURCE", "#include \"Door.h\"\n\n// Requorified code below\n\n" + MeshInclude,
      "Frame = CreateDefaultSubobject<UStaticMeshComponent>", "#endif // SAMPLE_DOOR_SOURCE"}},
    {"SourceWhoseIncludesStandOnlyInARegionHoldingCode", DoorTop + DoorClass(PlainHead, DeclaredConstructor),
     "// Door\n#if WITH_EDITORONLY_DATA\n" + DoorSource + "static void DrawDoorGizmo() {}\n#endif\n\n" +
         SourceWithConstructor("").substr(DoorSource.size()),
     AddsMeshes,
     L"Cannot merge into ADoor: <source> has no #include line above the conditional region at line 2, which holds its "
     L"first code: includes the merged code needs would hold only where that region is compiled"},
    // Qualified names are read as tokens: blanks, line breaks and comments may stand around "::".
    {"SourceWritingQualifiedNamesWithBlanks",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + "\tvirtual void GetLifetimeReplicatedProps(TArray<"
                                                          "FLifetimeProperty>& OutLifetimeProps) const override;\n"),
     DoorSource + "#include \"Net/OstrelNetwork.h\"\n\nADoor ::ADoor(const FObjectInitializer& ObjectInitializer) : "
                  "Super(ObjectInitializer)\n{\n}\n\nvoid ADoor :: /* replication */\n\tGetLifetimeReplicatedProps("
                  "TArray<FLifetimeProperty>& OutLifetimeProps) const\n{\n\tSuper::GetLifetimeReplicatedProps("
                  "OutLifetimeProps);\n}\n",
     [](StandIn::BlueprintRef& Door, StandIn::Builder& Build) {
         AddsMeshes(Door, Build);
         Door.Variable(EPropertyKind::Float, L"Width", L"2.0").Flags(PropertyFlags::Net);
     },
     L"", {"float Width = 2.f;"},
     {"ADoor ::ADoor(", "Frame = CreateDefaultSubobject<UStaticMeshComponent>", "void ADoor :: /* replication */",
      "OutLifetimeProps) const\n{", "DOREPLIFETIME(ADoor, Width);"}},
    // A definition is one in code: a name in a literal or in a branch "#if 0" disables is none.
    {"SourceNamingDefinitionsOnlyInALiteralAndADisabledBranch",
     DoorTop + DoorClass(PlainHead, "\npublic:\n\tUPROPERTY(meta = (QUORIFIED))\n\tfloat Width = 2.f;\n"),
     DoorSource + "\nstatic const TCHAR* DoorHint = TEXT(\"Call ADoor::Close() to shut it\");\n\n#if 0\n"
                  "void ADoor::Knock()\n{\n}\n#endif\n",
     [](StandIn::BlueprintRef& Door, StandIn::Builder& Build) {
         AddsWidth(Door, Build);
         Door.FunctionGraph(Door.GeneratedClass().Function(L"Close"));
         Door.FunctionGraph(Door.GeneratedClass().Function(L"Knock"));
     },
     L"", {"\tfloat Width = 2.f;", "\tvoid Close();", "\tvoid Knock();"},
     {"TEXT(\"Call ADoor::Close() to shut it\")", "#if 0\nvoid ADoor::Knock()", "\tClose_Deprecated();\n}",
      "\tKnock_Deprecated();\n}"}},
    // A function named like a virtual function of an engine class the class derives from, which the class does not
    // declare itself: named apart, so that it does not override the engine's.
    {"FunctionNamedLikeAnEngineVirtual", DoorTop + DoorClass(PlainHead), DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder&) {
         StandIn::FunctionRef Tick = Door.GeneratedClass().Function(L"Tick");
         Tick.Param(EPropertyKind::Float, L"DeltaSeconds");
         Door.FunctionGraph(Tick);
     },
     L"", {"\tvoid Tick_DUPLICATE_0(float DeltaSeconds);", "\tvoid Tick_DUPLICATE_0_Deprecated(float DeltaSeconds);"},
     {"void ADoor::Tick_DUPLICATE_0(float DeltaSeconds)"}},
    // A delegate type whose only declaration "#if 0" disables is declared anew for the dispatcher that needs it.
    {"DelegateDeclaredOnlyInADisabledBranch",
     DoorTop + "#if 0\nDECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpened, float, Angle);\n#endif\n\n" +
         DoorClass(PlainHead),
     DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder&) {
         StandIn::FunctionRef Signature = Door.GeneratedClass().Function(L"OnOpened__DelegateSignature");
         Signature.Param(EPropertyKind::Float, L"Angle");
         Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened").Of(Signature);
     },
     L"",
     {"UDELEGATE(meta = (QUORIFIED))\nDECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpened, float, Angle);",
      "#if 0\nDECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpened, float, Angle);\n#endif", "\tFOnOpened OnOpened;"}},
    // A constructor without a body cannot take the component code: the message names it and says what to do, in the
    // form the class's parent needs (ASamplePawn has only the constructor that takes the object initializer).
    {"DefaultedConstructor", DoorTop + DoorClass(PlainHead, "\npublic:\n\tADoor() = default;\n"), DoorSource,
     AddsMeshes,
     L"Cannot merge into ADoor: its constructor at line 12 of <header> is defaulted (\"= default\"), so the component "
     L"code has no body to go into: declare it as \"ADoor(const FObjectInitializer& ObjectInitializer);\" there, "
     L"define it in <source> (\"ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\" "
     L"with an empty body), and convert again"},
    // The members its authors declared in a list are all members; what a specifier list names is none.
    {"MembersDeclaredInAListAndASpecifierList",
     DoorTop + DoorClass(PlainHead, "\npublic:\n\tint32 Rows, Columns;\n\tUPROPERTY(EditAnywhere, meta = (Units = \"s\"))\n"
                                    "\tfloat Delay = 1.f;\n"),
     DoorSource, AddsRowsAndUnits, L"",
     {"\tint32 Rows, Columns;", "meta = (Units = \"s\")", "\tint32 Rows_DUPLICATE_", "\tfloat Units = 2.f;"}, {},
     {{L"Rows", L"Rows_DUPLICATE_"}}},
    // A class whose authors put an access label above the class-body macro: the constructor below it is public.
    {"PublicLabelAboveTheClassBodyMacro",
     DoorTop + "UCLASS()\n" + PlainHead + "\n{\npublic:\n\tGENERATED_BODY()\n" + ConstructorDeclaration + "};\n",
     SourceWithConstructor("\n"), AddsWidthAndOpen, L"", {ConstructorDeclaration, "void Open();", "float Width = 2.f;"},
     {"ADoor::ADoor(", "void ADoor::Open()"}},
    {"ClassDefinedTwiceInLiveCode",
     DoorTop + "#if WITH_EDITOR\n" + DoorClass(PlainHead, "\tint32 Editor = 0;\n") + "#else\n" + DoorClass(PlainHead) +
         "#endif\n",
     DoorSource, AddsWidth,
     L"Cannot merge into ADoor: the class is defined more than once in <header>, at lines 8 and 15"},
    {"HeadThatCannotBeRead", DoorTop + DoorClass("class SAMPLE_API ADoor DOOR_FINAL : public ASamplePawn"), DoorSource,
     AddsWidth, L"Cannot merge into ADoor: the head of its definition at line 7 of <header> could not be read"},
    // A component named like a subobject the constructor creates already: two subobjects of one name stop the engine
    // when it builds the class default. The component is named apart, and the rename recorded; what names it follows.
    {"ComponentNamedLikeASubobjectOfTheConstructor", HingeArrowHeader, HingeArrowSource, AddsArrow, L"",
     {"TObjectPtr<UArrowComponent> HingeArrow;", "TObjectPtr<UArrowComponent> Arrow;"},
     {"HingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow\"));",
      "\tArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow_DUPLICATE_"},
     {{L"Arrow", L"Arrow_DUPLICATE_"}}, {}, {}, EArrowUse::Followed},
    // The editor's compile leaves the placed door without the renamed subobject: what the door held for the
    // Blueprint's arrow is named, and the hand-written arrow does not take it.
    // The engine's idiom: the subobject's name held by a static member FName, or a file-scope one, defined with one
    // literal in the class's files. The Blueprint's arrow is named apart from it as from a literal.
    {"ComponentNamedLikeASubobjectAStaticMemberFNameNames",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + "\n\tstatic const FName HingeName;\n\n\tUPROPERTY()\n"
                                                          "\tTObjectPtr<UArrowComponent> HingeArrow;\n"),
     DoorSource + "#include \"Components/ArrowComponent.h\"\n\nconst FName ADoor::HingeName(TEXT(\"Arrow\"));\n\n" +
         ObjectInitializerConstructor.substr(0, ObjectInitializerConstructor.size() - 2) +
         "\tHingeArrow = CreateDefaultSubobject<UArrowComponent>(ADoor::HingeName);\n}\n",
     AddsArrow, L"", {"TObjectPtr<UArrowComponent> Arrow;"},
     {"CreateDefaultSubobject<UArrowComponent>(ADoor::HingeName);",
      "\tArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow_DUPLICATE_"},
     {{L"Arrow", L"Arrow_DUPLICATE_"}}, {}, {}, EArrowUse::Followed},
    {"ComponentNamedLikeASubobjectAFileScopeFNameNames",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + "\n\tUPROPERTY()\n\tTObjectPtr<UArrowComponent> HingeArrow;\n"),
     DoorSource + "#include \"Components/ArrowComponent.h\"\n\nstatic const FName HingeName = FName(TEXT(\"Arrow\"));\n\n" +
         ObjectInitializerConstructor.substr(0, ObjectInitializerConstructor.size() - 2) +
         "\tHingeArrow = CreateDefaultSubobject<UArrowComponent>(HingeName);\n}\n",
     AddsArrow, L"", {"TObjectPtr<UArrowComponent> Arrow;"},
     {"CreateDefaultSubobject<UArrowComponent>(HingeName);",
      "\tArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow_DUPLICATE_"},
     {{L"Arrow", L"Arrow_DUPLICATE_"}}, {}, {}, EArrowUse::Followed},
    {"ComponentNamedLikeASubobjectOfTheConstructorOnADoorTheCompileLeaves", HingeArrowHeader, HingeArrowSource,
     AddsArrow, L"", {}, {}, {{L"Arrow", L"Arrow_DUPLICATE_"}}, {}, {}, EArrowUse::PlacedDoorKeepsItsComponents},
    // The class's own member Arrow is made as the subobject "Arrow": the Blueprint's member is renamed apart, and so
    // is its subobject.
    {"ComponentNamedLikeAMemberMadeAsASubobject",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + "\n\tUPROPERTY()\n\tTObjectPtr<UArrowComponent> Arrow;\n"),
     SourceWithConstructor("#include \"Components/ArrowComponent.h\"\n\n")
         .insert(SourceWithConstructor("#include \"Components/ArrowComponent.h\"\n\n").size() - 2,
                 "\tArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow\"));\n"),
     AddsArrow, L"", {"TObjectPtr<UArrowComponent> Arrow;", "TObjectPtr<UArrowComponent> Arrow_DUPLICATE_"},
     {"\tArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow\"));", "(TEXT(\"Arrow_DUPLICATE_"},
     {{L"Arrow", L"Arrow_DUPLICATE_"}}, {}, {}, EArrowUse::Followed},
    // Definitions the module keeps in other sources take the merged code where they stand, with its includes; the
    // class's source defines neither again.
    {"ReplicationDefinedInAnotherSource", DoorTop + DoorClass(PlainHead, DeclaredConstructor + ReplicationDeclaration),
     SourceWithConstructor("\n"), AddsReplicatedWidthAndOpen, L"", {"void Open();", "float Width = 2.f;"},
     {"ADoor::ADoor(", "void ADoor::Open()"}, {}, {{"DoorReplication.cpp", ReplicationSource}},
     {{"DoorReplication.cpp",
       {"#include \"Net/OstrelNetwork.h\"", "void ADoor::GetLifetimeReplicatedProps(",
        "DOREPLIFETIME(ADoor, Width);"}}}},
    {"ConstructorDefinedInAnotherSource", DoorTop + DoorClass(PlainHead, DeclaredConstructor), DoorSource, AddsMeshes,
     L"", {"TObjectPtr<UStaticMeshComponent> Leaf;"}, {}, {}, {{"DoorConstruction.cpp", SourceWithConstructor("\n")}},
     {{"DoorConstruction.cpp",
       {"#include \"Door.h\"\n", MeshInclude, "ADoor::ADoor(", "Frame = CreateDefaultSubobject<UStaticMeshComponent>",
        "Leaf->AttachToComponent(Frame"}}}},
    // Two sources define the constructor outside any conditional region: the module can compile only one of them.
    {"ConstructorDefinedInTwoOtherSources", DoorTop + DoorClass(PlainHead, DeclaredConstructor), DoorSource, AddsMeshes,
     L"Cannot merge into ADoor: its constructor is defined in both <private>/DoorConstruction.cpp and "
     L"<private>/DoorEditor.cpp, outside any conditional region: only one of them can be compiled into the module, and "
     L"the merge cannot tell which",
     {}, {}, {},
     {{"DoorConstruction.cpp", SourceWithConstructor("\n")}, {"DoorEditor.cpp", SourceWithConstructor("\n")}}},
    // A constructor that makes its scene root under the engine's fixed name through the scene component's call: the
    // name is read as "DefaultSceneRoot", and the components the Blueprint adds are merged.
    {"RootMadeUnderTheEnginesDefaultName",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + "\n\tUPROPERTY()\n\tTObjectPtr<USceneComponent> SceneRoot;\n"),
     SourceWithConstructor("\n").insert(
         SourceWithConstructor("\n").size() - 2,
         "\tSceneRoot = CreateDefaultSubobject<USceneComponent>(USceneComponent::GetDefaultSceneRootVariableName());\n"
         "\tSetRootComponent(SceneRoot);\n"),
     AddsMeshes, L"", {"TObjectPtr<UStaticMeshComponent> Leaf;"},
     {MeshInclude, "(USceneComponent::GetDefaultSceneRootVariableName());",
      "Frame = CreateDefaultSubobject<UStaticMeshComponent>(TEXT(\"Frame\"));"}},
    // A class without a constructor gets one in the form its parent needs: ASamplePawn's takes the object initializer.
    {"ClassWithoutAConstructor", DoorTop + DoorClass(PlainHead), DoorSource, AddsMeshes, L"",
     {"\tADoor(const FObjectInitializer& ObjectInitializer);"},
     {MeshInclude, "ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n",
      "Frame = CreateDefaultSubobject<UStaticMeshComponent>"}},
    // Fault rows: every constructor that makes the object takes the component code, in each branch of a condition,
    // beside a delegating one, and when two stand alone; so does each branch's GetLifetimeReplicatedProps.
    {"ConstructorDefinedInBothBranchesOfAnEditorCondition",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + "\n\tUPROPERTY()\n\tbool bEditable = false;\n"),
     ConstructorInBothBranches, AddsMeshes, L"", {"TObjectPtr<UStaticMeshComponent> Leaf;"},
     {MeshInclude, "#if WITH_EDITOR\nADoor::ADoor(",
      "\tbEditable = true;\n\n\t// Requorified code below\n\n\tFrame = CreateDefaultSubobject<UStaticMeshComponent>",
      "#else\nADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n\n\t// "
      "Requorified code below\n\n\tFrame = CreateDefaultSubobject<UStaticMeshComponent>",
      "#endif\n"}},
    {"ConstructorDelegatingToTheObjectInitializerOne", DoorTop + DoorClass(PlainHead, TwoConstructorsDeclared),
     DoorSource + "\nADoor::ADoor() : ADoor(FObjectInitializer::Get())\n{\n}\n\n" + ObjectInitializerConstructor,
     AddsMeshes, L"", {},
     {"ADoor::ADoor() : ADoor(FObjectInitializer::Get())\n{\n}\n", "Super(ObjectInitializer)\n{\n\n\t// Requorified",
      "Frame = CreateDefaultSubobject<UStaticMeshComponent>"}},
    {"TwoConstructorsStandingAlone", DoorTop + DoorClass(PlainHead, TwoConstructorsDeclared),
     DoorSource + "\nADoor::ADoor() : Super(FObjectInitializer::Get())\n{\n\tbEditable = true;\n}\n\n" +
         ObjectInitializerConstructor,
     AddsMeshes, L"", {},
     {"\tbEditable = true;\n\n\t// Requorified code below\n\n\tFrame = CreateDefaultSubobject",
      "Super(ObjectInitializer)\n{\n\n\t// Requorified code below\n\n\tFrame = CreateDefaultSubobject"}},
    {"ReplicationDefinedInBothBranchesOfAnEditorCondition",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + ReplicationDeclaration),
     SourceWithConstructor("#include \"Net/OstrelNetwork.h\"\n\n",
                           "\n#if WITH_EDITOR\n" + ReplicationSource.substr(ReplicationSource.find("void ")) +
                               "#else\n" + ReplicationSource.substr(ReplicationSource.find("void ")) + "#endif\n"),
     AddsReplicatedWidthAndOpen, L"", {"float Width = 2.f;"},
     {"#if WITH_EDITOR\nvoid ADoor::GetLifetimeReplicatedProps(", "DOREPLIFETIME(ADoor, Width);\n}\n#else\n",
      "DOREPLIFETIME(ADoor, Width);\n}\n#endif\n", "void ADoor::Open()"}},
    // A constructor defaulted beside one the source defines makes an object without the components: refused, naming it.
    {"DefaultedConstructorBesideADefinedOne",
     DoorTop + DoorClass(PlainHead, "\npublic:\n\tADoor() = default;\n" + ConstructorDeclaration),
     SourceWithConstructor("\n"), AddsMeshes,
     L"Cannot merge into ADoor: its constructor at line 12 of <header> is defaulted (\"= default\"), so the component "
     L"code has no body to go into: declare it as \"ADoor(const FObjectInitializer& ObjectInitializer);\" there, "
     L"define it in <source> (\"ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\" "
     L"with an empty body), and convert again"},
    // A member a project macro declares, by its argument or by its definition in the module, is taken: the Blueprint's
    // member of that name is named apart.
    {"MemberDeclaredThroughAProjectMacro",
     DoorTop.substr(0, DoorTop.find("#include \"Door.generated.h\"")) + "#include \"DoorStats.h\"\n" +
         DoorTop.substr(DoorTop.find("#include \"Door.generated.h\"")) +
         DoorClass(PlainHead, "\npublic:\n\tDOOR_STAT(Health, 100.f)\n\tDOOR_ARMOR\n"),
     DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder& Build) {
         AddsHealth(Door, Build);
         Door.Variable(EPropertyKind::Float, L"Armor", L"2.0");
         Door.FunctionGraph(Door.GeneratedClass().Function(L"GetHealth"));
     },
     L"", {"\tDOOR_STAT(Health, 100.f)", "\tfloat Health_DUPLICATE_", "\tfloat Armor_DUPLICATE_"}, {},
     {{L"Health", L"Health_DUPLICATE_"}, {L"Armor", L"Armor_DUPLICATE_"}, {L"GetHealth", L"GetHealth_DUPLICATE_"}},
     {{"../Public/DoorStats.h", DoorStatMacro}}},
    // A constructor a macro of the module declares, named with or without "DECLARE_": the merge declares none again,
    // and the component code goes into the source's definition, or, with none, a definition of the macro's form.
    {"ConstructorDeclaredByAModuleMacro",
     DoorTopIncluding("DoorMacros.h") + DoorClass(PlainHead, "\tDOOR_CLASS_BODY(ADoor)\n"), SourceWithConstructor("\n"),
     AddsMeshes, L"", {"\tDOOR_CLASS_BODY(ADoor)"},
     {"ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n\n\t// Requorified code "
      "below\n\n\tFrame = CreateDefaultSubobject<UStaticMeshComponent>"},
     {}, {{"../Public/DoorMacros.h", DoorMacros}}, {}, EArrowUse::None, {"ADoor(const FObjectInitializer"}},
    {"ConstructorDeclaredByADeclareNamedModuleMacro",
     DoorTopIncluding("DoorMacros.h") + DoorClass(PlainHead, "\tDECLARE_DOOR_CLASS(ADoor)\n"),
     SourceWithConstructor("\n"), AddsMeshes, L"", {"\tDECLARE_DOOR_CLASS(ADoor)"},
     {"ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n\n\t// Requorified code "
      "below\n\n\tFrame = CreateDefaultSubobject<UStaticMeshComponent>"},
     {}, {{"../Public/DoorMacros.h", DoorMacros}}, {}, EArrowUse::None, {"ADoor(const FObjectInitializer"}},
    {"ConstructorOnlyAModuleMacroDeclares",
     DoorTopIncluding("DoorMacros.h") + DoorClass(PlainHead, "\tDOOR_CLASS_BODY(ADoor)\n"), DoorSource, AddsMeshes, L"",
     {"\tDOOR_CLASS_BODY(ADoor)"},
     {"ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n",
      "Frame = CreateDefaultSubobject<UStaticMeshComponent>"},
     {}, {{"../Public/DoorMacros.h", DoorMacros}}, {}, EArrowUse::None, {"ADoor(const FObjectInitializer"}},
    // Members a macro of another module declares (its header included by the class's), or a project macro named
    // "DECLARE_...": taken, so the Blueprint's member of the name is named apart. A macro defined nowhere refuses a
    // merge that adds members, naming it.
    {"MemberDeclaredByAMacroOfAnotherModule",
     DoorTopIncluding("SharedMacros.h") + DoorClass(PlainHead, "\npublic:\n\tSHARED_VITALS()\n"), DoorSource,
     AddsHealth, L"", {"\tSHARED_VITALS()", "\tfloat Health_DUPLICATE_"}, {}, {{L"Health", L"Health_DUPLICATE_"}},
     SharedModule},
    {"MemberDeclaredByADeclareNamedProjectMacro",
     DoorTopIncluding("DoorMacros.h") + DoorClass(PlainHead, "\npublic:\n\tDECLARE_DOOR_VITALS()\n"), DoorSource,
     AddsHealth, L"", {"\tDECLARE_DOOR_VITALS()", "\tfloat Health_DUPLICATE_"}, {},
     {{L"Health", L"Health_DUPLICATE_"}}, {{"../Public/DoorMacros.h", DoorMacros}}},
    {"MemberOfAMacroDefinedNowhere", DoorTop + DoorClass(PlainHead, "\tMISSING_VITALS()\n"), DoorSource, AddsHealth,
     MacroDefinedNowhere(L"MISSING_VITALS", 10, L"")},
    {"MacroOfAnIncludeFoundNowhere", DoorTopIncluding("DoorVitalsGone.h") + DoorClass(PlainHead, "\tDOOR_VITALS()\n"),
     DoorSource, AddsHealth,
     MacroDefinedNowhere(L"DOOR_VITALS", 11, L"; not found there: \"DoorVitalsGone.h\" (included by <header>)")},
    // Macros read as the compiler reads them: nested, defined again after an "#undef", per build, through the
    // engine's headers, with "__VA_ARGS__"; a definition in a header nothing includes holds nowhere.
    {"MemberOfANestedProjectMacro",
     DoorTopIncluding("DoorVitals.h") + DoorClass(PlainHead, "\npublic:\n\tDOOR_VITALS()\n"), DoorSource, AddsHealth,
     L"", {"\tDOOR_VITALS()", "\tfloat Health_DUPLICATE_"}, {}, {{L"Health", L"Health_DUPLICATE_"}},
     {{"../Public/DoorVitals.h", "#pragma once\n\n#define DOOR_VITALS_INNER() float Health = 100.f;\n"
                                 "#define DOOR_VITALS() DOOR_VITALS_INNER()\n"}}},
    {"EngineAttributeAccessorsInAProjectMacro",
     DoorTopIncluding("DoorAttributes.h") +
         DoorClass(PlainHead, "\npublic:\n\tUPROPERTY()\n\tFGameplayAttributeData Stamina;\n"
                              "\tATTRIBUTE_ACCESSORS(ADoor, Stamina)\n"),
     DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder&) {
         StandIn::FunctionRef SetStamina = Door.GeneratedClass().Function(L"SetStamina");
         SetStamina.Param(EPropertyKind::Float, L"NewStamina");
         Door.FunctionGraph(SetStamina);
     },
     L"", {"\tATTRIBUTE_ACCESSORS(ADoor, Stamina)", "\tvoid SetStamina_DUPLICATE_0(float NewStamina);"}, {},
     {{L"SetStamina", L"SetStamina_DUPLICATE_"}},
     {{"../Sample.build.cs", RulesDependingOn("\"Core\", \"CoreUObject\", \"Engine\", \"GameplayAbilities\"")},
      {"../Public/DoorAttributes.h",
       "#pragma once\n#include \"AttributeSet.h\"\n\n#define ATTRIBUTE_ACCESSORS(ClassName, PropertyName) \\\n"
       "\tGAMEPLAYATTRIBUTE_PROPERTY_GETTER(ClassName, PropertyName) \\\n\tGAMEPLAYATTRIBUTE_VALUE_GETTER(PropertyName) "
       "\\\n\tGAMEPLAYATTRIBUTE_VALUE_SETTER(PropertyName) \\\n\tGAMEPLAYATTRIBUTE_VALUE_INITTER(PropertyName)\n"}}},
    {"MacroDefinedAgainAfterAnUndef",
     DoorTopIncluding("DoorExtra.h") + DoorClass(PlainHead, "\npublic:\n\tDOOR_EXTRA()\n"), DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder&) {
         Door.Variable(EPropertyKind::Float, L"Old", L"2.0");
         Door.Variable(EPropertyKind::Float, L"Armor", L"2.0");
     },
     L"", {"\tDOOR_EXTRA()", "\tfloat Old = 2.f;", "\tfloat Armor_DUPLICATE_"}, {}, {{L"Armor", L"Armor_DUPLICATE_"}},
     {{"../Public/DoorExtra.h", "#pragma once\n\n#define DOOR_EXTRA() float Old = 1.f;\n#undef DOOR_EXTRA\n"
                                "#define DOOR_EXTRA() float Armor = 1.f;\n"}},
     {}, EArrowUse::None, {"Old_DUPLICATE_"}},
    {"MemberOnlyTheEditorsDefinitionDeclares",
     DoorTopIncluding("DoorTools.h") + DoorClass(PlainHead, "\npublic:\n\tDOOR_TOOLS()\n"), DoorSource, AddsHealth, L"",
     {"\tDOOR_TOOLS()", "\tfloat Health_DUPLICATE_"}, {}, {{L"Health", L"Health_DUPLICATE_"}},
     {{"../Public/DoorTools.h", "#pragma once\n\n#if !WITH_EDITOR\n#define DOOR_TOOLS()\n#else\n"
                                "#define DOOR_TOOLS() float Health = 100.f;\n#endif\n"}}},
    {"MemberOnlyTheGamesDefinitionDeclares",
     DoorTopIncluding("DoorTools.h") + DoorClass(PlainHead, "\npublic:\n\tDOOR_TOOLS()\n"), DoorSource, AddsHealth, L"",
     {"\tDOOR_TOOLS()", "\tfloat Health_DUPLICATE_"}, {}, {{L"Health", L"Health_DUPLICATE_"}},
     {{"../Public/DoorTools.h", "#pragma once\n\n#if WITH_EDITOR\n#define DOOR_TOOLS()\n#else\n"
                                "#define DOOR_TOOLS() float Health = 100.f;\n#endif\n"}}},
    {"StaleDefinitionInAHeaderNothingIncludes",
     DoorTopIncluding("DoorVitals.h") + DoorClass(PlainHead, "\npublic:\n\tDOOR_VITALS()\n"), DoorSource,
     AddsHealthAndArmor,
     L"", {"\tDOOR_VITALS()", "\tfloat Health = 100.f;", "\tfloat Armor_DUPLICATE_"}, {},
     {{L"Armor", L"Armor_DUPLICATE_"}},
     {{"../Public/AStaleVitals.h", "#pragma once\n\n#define DOOR_VITALS() float Health = 100.f;\n"},
      {"../Public/DoorVitals.h", "#pragma once\n\n#define DOOR_VITALS() float Armor = 1.f;\n"}},
     {}, EArrowUse::None, {"Health_DUPLICATE_"}},
    {"VariadicMacroOfADeclaration",
     DoorTopIncluding("DoorProperties.h") + DoorClass(PlainHead, "\npublic:\n\tDOOR_PROPERTY(Door, float Health = 100.f)\n"),
     DoorSource, AddsHealth, L"", {"\tDOOR_PROPERTY(Door, float Health = 100.f)", "\tfloat Health_DUPLICATE_"}, {},
     {{L"Health", L"Health_DUPLICATE_"}}, {{"../Public/DoorProperties.h", DoorPropertiesMacros}}},
    {"VariadicMacroOfNames",
     DoorTopIncluding("DoorProperties.h") + DoorClass(PlainHead, "\npublic:\n\tDOOR_STATS(Health, Armor)\n"), DoorSource,
     AddsHealthAndArmor,
     L"", {"\tDOOR_STATS(Health, Armor)", "\tfloat Health_DUPLICATE_", "\tfloat Armor_DUPLICATE_"}, {},
     {{L"Health", L"Health_DUPLICATE_"}, {L"Armor", L"Armor_DUPLICATE_"}},
     {{"../Public/DoorProperties.h", DoorPropertiesMacros}}},
    // The engine's deprecation macro and pragmas around a member, found in its headers: specifiers and pragmas, no
    // member of their own.
    {"EngineDeprecationAndShadowPragmasAroundAMember",
     DoorTop + DoorClass(PlainHead, "\npublic:\n\tPRAGMA_PUSH_SHADOW_WARNINGS_OFF\n\tUE_DEPRECATED(5.1, \"Use Width\")\n"
                                    "\tUPROPERTY()\n\tfloat OldWidth = 1.f;\n\tPRAGMA_POP_SHADOW_WARNINGS_OFF\n"),
     DoorSource, AddsWidthAndOpen, L"", {"\tPRAGMA_POP_SHADOW_WARNINGS_OFF\n", "void Open();", "float Width = 2.f;"},
     {"void ADoor::Open()"}},
    // A test macro's arguments are no members: its definition declares a friend.
    {"TestMacroNamingAFunction",
     DoorTopIncluding("DoorTesting.h") + DoorClass(PlainHead, "\tFRIEND_TEST(DoorTests, Open);\n"), DoorSource,
     AddsWidthAndOpen, L"", {"\tFRIEND_TEST(DoorTests, Open);", "\tvoid Open();", "float Width = 2.f;"},
     {"void ADoor::Open()"}, {},
     {{"../Public/DoorTesting.h",
       "#pragma once\n\n#define FRIEND_TEST(Suite, Name) friend class Suite##_##Name##_Test\n"}},
     {}, EArrowUse::None, {"Open_DUPLICATE_"}},
    // A variable named like a macro the header's includes define would be the macro's expansion.
    {"VariableNamedLikeAMacroOfTheIncludes",
     DoorTopIncluding("DoorLimits.h") + DoorClass(PlainHead, "\npublic:\n\tfloat Angle = MAX_OPEN_ANGLE;\n"), DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder&) {
         Door.Variable(EPropertyKind::Float, L"MAX_OPEN_ANGLE", L"45.0");
     },
     L"", {"\tfloat MAX_OPEN_ANGLE_DUPLICATE_"}, {}, {{L"MAX_OPEN_ANGLE", L"MAX_OPEN_ANGLE_DUPLICATE_"}},
     {{"../Public/DoorLimits.h", "#pragma once\n\n#define MAX_OPEN_ANGLE 90.f\n"}}},
    // Functions read as the header tool reads them: a specifier of a part in a head ("static UPARAM(...) float"), and
    // a head each build chooses over one body.
    {"FunctionsWithPartSpecifiersInTheirHeads",
     DoorTop + DoorClass(PlainHead, "\npublic:\n\tUFUNCTION(BlueprintCallable)\n\tstatic UPARAM(DisplayName = \"Angle\") "
                                    "float OpenAngle(UPARAM(ref) float& Speed);\n\tUFUNCTION(BlueprintCallable)\n"
                                    "\tvirtual UPARAM(DisplayName = \"Shut\") bool Shut();\n"),
     DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder&) {
         Door.FunctionGraph(Door.GeneratedClass().Function(L"OpenAngle"));
         Door.FunctionGraph(Door.GeneratedClass().Function(L"Shut"));
     },
     L"", {"\tvoid OpenAngle_DUPLICATE_0();", "\tvoid Shut_DUPLICATE_1();"}, {},
     {{L"OpenAngle", L"OpenAngle_DUPLICATE_"}, {L"Shut", L"Shut_DUPLICATE_"}}},
    {"FunctionHeadChosenPerBuild",
     DoorTop + DoorClass(PlainHead, "\npublic:\n#if WITH_EDITOR\n\tvoid ShutInEditor(float Speed)\n#else\n\tvoid Shut()\n"
                                    "#endif\n\t{\n\t}\n"),
     DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder&) {
         Door.FunctionGraph(Door.GeneratedClass().Function(L"Shut"));
     },
     L"", {"\tvoid Shut_DUPLICATE_0();"}, {}, {{L"Shut", L"Shut_DUPLICATE_"}}},
    // A subobject named by an FName constant of a namespace, or by its class's name: read, and named apart from.
    {"SubobjectNamedByAConstantOfANamespace",
     DoorTop + "namespace DoorNames\n{\nconst FName Hinge(TEXT(\"Arrow\"));\n}\n\n" +
         DoorClass(PlainHead, DeclaredConstructor + "\n\tUPROPERTY()\n\tTObjectPtr<UArrowComponent> HingeArrow;\n"),
     SourceWithConstructor("#include \"Components/ArrowComponent.h\"\n\n")
         .insert(SourceWithConstructor("#include \"Components/ArrowComponent.h\"\n\n").size() - 2,
                 "\tHingeArrow = CreateDefaultSubobject<UArrowComponent>(DoorNames::Hinge);\n"),
     AddsArrow, L"", {"TObjectPtr<UArrowComponent> Arrow;"}, {"(DoorNames::Hinge);", "(TEXT(\"Arrow_DUPLICATE_"},
     {{L"Arrow", L"Arrow_DUPLICATE_"}}, {}, {}, EArrowUse::Followed},
    {"SubobjectNamedByItsClass",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + "\n\tUPROPERTY()\n\tTObjectPtr<UArrowComponent> HingeArrow;\n"),
     SourceWithConstructor("#include \"Components/ArrowComponent.h\"\n\n")
         .insert(SourceWithConstructor("#include \"Components/ArrowComponent.h\"\n\n").size() - 2,
                 "\tHingeArrow = CreateDefaultSubobject<UArrowComponent>(UArrowComponent::StaticClass()->GetFName());\n"),
     [](StandIn::BlueprintRef& Door, StandIn::Builder& Build) {
         Door.Component(L"ArrowComponent",
                        Build.NativeClass(L"ArrowComponent", Build.SceneComponent(), L"Engine")
                            .Meta(L"IncludePath", L"Components/ArrowComponent.h"));
     },
     L"", {"TObjectPtr<UArrowComponent> ArrowComponent;"}, {"(TEXT(\"ArrowComponent_DUPLICATE_"},
     {{L"ArrowComponent", L"ArrowComponent_DUPLICATE_"}}},
    // A file indented with spaces, a few lines of it with a tab: the lines merged into the class body follow its
    // own indentation.
    {"SpacesWithAFewTabLines",
     DoorTop + "#define DOOR_NOTE(Text) \\\n\tText\n\n" +
         WithSpaces(DoorClass(PlainHead, DeclaredConstructor + "\n\tUPROPERTY()\n\tbool bEditable = false;\n")),
     WithSpaces(SourceWithConstructor("\n")), AddsWidthAndOpen, L"", {"\n    void Open();", "\n    float Width = 2.f;"},
     {"void ADoor::Open()"}, {}, {}, {}, EArrowUse::None, {"\tvoid Open();", "\tfloat Width"}},
    // A source holding only a comment gains the class's header above the definitions it takes.
    {"SourceHoldingOnlyAComment", DoorTop + DoorClass(PlainHead), "// The door's code is in its header.\n",
     AddsWidthAndOpen, L"", {"void Open();", "float Width = 2.f;"},
     {"// The door's code is in its header.\n", "#include \"Door.h\"\n", "void ADoor::Open()"}},
    // Fault rows of the same kind: a constructor declaration the merge adds stands on a line of its own; a constructor
    // defined inline below the class takes the code; CR-only and mixed line ends; replication in an inline file.
    {"ConstructorAddedAfterTheReplicationDeclaration", DoorTop + DoorClass(PlainHead), DoorSource,
     [](StandIn::BlueprintRef& Door, StandIn::Builder& Build) {
         AddsMeshes(Door, Build);
         AddsReplicatedWidthAndOpen(Door, Build);
     },
     L"", {"const override;\n\tADoor(const FObjectInitializer& ObjectInitializer);\n"},
     {"ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n",
      "DOREPLIFETIME(ADoor, Width);"}},
    {"InlineConstructorBelowTheClass",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor) +
         "\ninline ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n}\n",
     DoorSource, AddsMeshes, L"",
     {MeshInclude, "#include \"Door.generated.h\"",
      "inline ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n\n\t// "
      "Requorified code below\n\n\tFrame = CreateDefaultSubobject<UStaticMeshComponent>"}},
    {"FilesWithCarriageReturnsAlone", WithCr(DoorTop + DoorClass(PlainHead, DeclaredConstructor)),
     WithCr(SourceWithConstructor("\n")), AddsWidthAndOpen, L"", {"void Open();\r", "float Width = 2.f;\r"},
     {"void ADoor::Open()\r{\r"}},
    // Files indented with spaces take lines indented with spaces, and a source's last line keeps its line end after the
    // definitions appended to it.
    {"FilesIndentedWithSpaces", WithSpaces(DoorTop + DoorClass(PlainHead, DeclaredConstructor)),
     WithSpaces(DoorSource + "\n" + ObjectInitializerConstructor.substr(0, ObjectInitializerConstructor.size() - 2) +
                "\tstatic_cast<void>(ObjectInitializer);\n}\n"),
     [](StandIn::BlueprintRef& Door, StandIn::Builder& Build) {
         AddsMeshes(Door, Build);
         AddsReplicatedWidthAndOpen(Door, Build);
     },
     L"", {"\n    void Open();\n", "\n    float Width = 2.f;\n"},
     {"\n    // Requorified code below\n\n    Frame = CreateDefaultSubobject", "\n    DOREPLIFETIME(ADoor, Width);\n}\n"}},
    {"HeaderOfMixedLineEnds",
     WithCrLf(DoorTop) + DoorClass(PlainHead, DeclaredConstructor), SourceWithConstructor("\n"),
     [](StandIn::BlueprintRef& Door, StandIn::Builder& Build) {
         AddsMeshes(Door, Build);
         AddsReplicatedWidthAndOpen(Door, Build);
     },
     L"",
     {"#include \"Door.generated.h\"\r\n\r\n// Requorified code below\r\n\r\nclass UStaticMeshComponent;\r\n",
      "\tvoid Open();\n", "\tfloat Width = 2.f;\n"},
     {"void ADoor::Open()\n{\n"}},
    {"ReplicationDefinedInAnInlineFileTheSourceIncludes",
     DoorTop + DoorClass(PlainHead, DeclaredConstructor + ReplicationDeclaration),
     SourceWithConstructor("#include \"DoorReplication.inl\"\n\n"), AddsReplicatedWidthAndOpen, L"",
     {"float Width = 2.f;"}, {"#include \"DoorReplication.inl\"", "void ADoor::Open()"}, {},
     {{"DoorReplication.inl", ReplicationSource.substr(ReplicationSource.find("void "))}},
     {{"DoorReplication.inl",
       {"// Requorified code below\n\n#include \"Net/OstrelNetwork.h\"\n\nvoid ADoor::GetLifetimeReplicatedProps(",
        "DOREPLIFETIME(ADoor, Width);\n}\n"}}}},
    // A source whose editor-only region holds the rest of it below its own include: the includes go above the region
    // and the appended definitions below it, so that both hold in the game's build as well.
    {"SourceWhoseRestAnEditorOnlyRegionHolds", DoorTop + DoorClass(PlainHead, DeclaredConstructor),
     DoorSource + "#if WITH_EDITOR\n#include \"Components/ArrowComponent.h\"\n" +
         SourceWithConstructor("\n").substr(DoorSource.size()) + "#endif\n",
     AddsReplicatedWidthAndOpen, L"", {"float Width = 2.f;"},
     {"#include \"Door.h\"\n\n// Requorified code below\n\n#include \"Net/OstrelNetwork.h\"\n\n#if WITH_EDITOR\n",
      "ADoor::ADoor(", "}\n#endif\n\n// Requorified code below\n\nvoid ADoor::Open()", "DOREPLIFETIME(ADoor, Width);"}},
};

class MergeRunTest : public GeneratedCodeRunTest, public testing::WithParamInterface<FMergeCase>
{
protected:
    // What names the Blueprint's arrow "Arrow" (AddsArrow): a size the user set on its template, a mesh attached to it,
    // a node that reads it, an event bound to its delegate, a node of BP_Keeper that reads it on the door its variable
    // Front holds, a node of the child BP_FrontDoor that reads it on itself, and the placed door Door1, whose arrow
    // from the construction script has a size of its own.
    void NameTheArrow(StandIn::BlueprintRef& Door)
    {
        StandIn::ClassRef DoorClass = Door.GeneratedClass();
        StandIn::ComponentNodeRef Arrow(Scene.Objects, DoorClass.Record(),
                                        DoorClass.Record()->ConstructionScript.lock()->RootNodes[0].lock());
        StandIn::ClassRef ArrowClass(Scene.Objects, Arrow.Record()->ComponentClass.lock());
        ArrowSize =
            ArrowClass.Property(EPropertyKind::Float, L"ArrowSize").Flags(PropertyFlags::Edit).Default(L"1.000000");
        StandIn::SetPropertyValueText(*ArrowSize.Record(), *StandIn::Wrap(Arrow.Template()), L"2.500000");
        StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine")
                                     .Meta(L"IncludePath", L"Components/StaticMeshComponent.h");
        QRFY_FTransform Moved;
        Moved.Translation = QRFY_FVector{0.0, 0.0, 40.0};
        Arrow.Child(L"Leaf", Mesh).Transform(Moved);

        // The engine's end-of-overlap delegate, which the arrow has from the primitive component.
        StandIn::FunctionRef Signature = ArrowClass.Function(L"ComponentEndOverlapSignature__DelegateSignature");
        StandIn::FunctionRef Handler = DoorClass.Function(L"BndEvt__Arrow_OnComponentEndOverlap");
        for (StandIn::FunctionRef* Function : {&Signature, &Handler})
        {
            Function->Param(EPropertyKind::Object, L"OverlappedComponent").Of(Primitive);
            Function->Param(EPropertyKind::Object, L"OtherActor").Of(Build.Actor());
            Function->Param(EPropertyKind::Object, L"OtherComp").Of(Primitive);
            Function->Param(EPropertyKind::Int, L"OtherBodyIndex");
        }
        ArrowClass.Property(EPropertyKind::MulticastDelegate, L"OnComponentEndOverlap").Of(Signature);
        StandIn::GraphRef Events = Door.EventGraph();
        Events.ComponentBoundEvent(L"Arrow", L"OnComponentEndOverlap", L"BndEvt__Arrow_OnComponentEndOverlap")
            .Pin(L"then")
            .LinkTo(Events.Node(L"Dim").In(L"execute", StandIn::PinTypes::Exec()));
        Events.VariableGet(L"Arrow").Pin(L"Arrow").LinkTo(
            Events.Node(L"Aim").In(L"Target", StandIn::PinTypes::Of(L"object", ArrowClass)));
        Keeper = Build.Blueprint(L"BP_Keeper", Build.Actor());
        Keeper.Variable(EPropertyKind::Object, L"Front").Of(DoorClass);
        StandIn::GraphRef KeeperEvents = Keeper.EventGraph();
        StandIn::NodeRef FrontArrow = KeeperEvents.VariableNode(
            L"GetFrontArrow", false, StandIn::MakeMemberReference(L"Arrow", DoorClass.Record()));
        KeeperEvents.VariableGet(L"Front").Pin(L"Front").LinkTo(FrontArrow.Pin(L"self"));
        FrontArrow.Pin(L"Arrow").LinkTo(
            KeeperEvents.Node(L"Point").In(L"Target", StandIn::PinTypes::Of(L"object", ArrowClass)));
        FrontDoor = Build.Blueprint(L"BP_FrontDoor", DoorClass);
        std::shared_ptr<StandIn::MemberReferenceRecord> OwnArrow = StandIn::MakeMemberReference(L"Arrow");
        OwnArrow->bSelfContext = true;
        StandIn::GraphRef FrontEvents = FrontDoor.EventGraph();
        FrontEvents.VariableNode(L"GetOwnArrow", false, OwnArrow)
            .Pin(L"Arrow")
            .LinkTo(FrontEvents.Node(L"Point").In(L"Target", StandIn::PinTypes::Of(L"object", ArrowClass)));

        StandIn::InstanceBuilder Instances(Scene);
        Placed = Instances.Actor(L"Door1", DoorClass);
        Instances.Archetype(Placed, DoorClass);
        StandIn::InstanceRef PlacedArrow = Instances.Component(Placed, L"Arrow", ArrowClass);
        Instances.Archetype(PlacedArrow, std::static_pointer_cast<StandIn::EngineObject>(Arrow.Template()));
        PlacedArrow.Record()->CreationMethod = 1;
        PlacedArrow.Record()->bCreatedByConstructionScript = true;
        PlacedArrow.Set(ArrowSize, L"3.000000");
    }

    // After the run: the subobject the Blueprint's arrow became (the one of ADoor the run renamed it to) holds the
    // template's size, the hand-written "Arrow" its own; the member that holds it is what the nodes read and what the
    // bound event's function is bound on, the mesh is attached to it, and the placed door's arrow of that name holds
    // the door's size (unless the compile left the door as it was: then the run names it and ends with code 3), while
    // the door's hand-written arrow keeps its own.
    void ExpectTheArrowFollows(const Results& R, const StandIn::ClassRef& Native, EArrowUse Use) const
    {
        std::map<std::wstring, std::shared_ptr<StandIn::ComponentObjectRecord>> Subobjects;
        for (const std::weak_ptr<StandIn::EngineObject>& Held : Native.Record()->DefaultSubobjects)
        {
            const auto Subobject = std::dynamic_pointer_cast<StandIn::ComponentObjectRecord>(Held.lock());
            Subobjects[Subobject->Name] = Subobject;
        }
        // The subobject's rename, not the member's (which a clash with the member Arrow adds).
        const auto Rename = std::find_if(R.Renames.begin(), R.Renames.end(), [&](const FRenameRecord& Each) {
            return Each.PreviousName == L"Arrow" && Each.NativeClassName == L"ADoor" &&
                   Subobjects.contains(Each.NewName);
        });
        ASSERT_NE(Rename, R.Renames.end());
        const std::shared_ptr<StandIn::ComponentObjectRecord> Renamed = Subobjects[Rename->NewName];
        const std::shared_ptr<StandIn::ComponentObjectRecord> HandWritten = Subobjects[L"Arrow"];
        const std::shared_ptr<StandIn::ComponentObjectRecord> Leaf = Subobjects[L"Leaf"];
        ASSERT_TRUE(HandWritten && Leaf);
        const auto SizeOf = [&](const std::shared_ptr<StandIn::EngineObject>& Object) {
            return StandIn::PropertyValueText(*ArrowSize.Record(), StandIn::Wrap(Object).get());
        };
        EXPECT_EQ(SizeOf(Renamed), L"2.500000");
        EXPECT_EQ(SizeOf(HandWritten), L"1.000000");
        EXPECT_EQ(Leaf->AttachParent.lock(), Renamed);

        std::wstring Member;
        for (const auto& [Name, Held] : Native.Record()->DefaultObjectValues)
        {
            Member = Held.lock() == Renamed && Name != L"RootComponent" ? Name : Member;
        }
        for (const auto& [Blueprint, Name] :
             {std::pair{Door, L"GetArrow"}, std::pair{Keeper, L"GetFrontArrow"}, std::pair{FrontDoor, L"GetOwnArrow"}})
        {
            const std::shared_ptr<StandIn::NodeRecord> Get = NodeNamed(Blueprint, Name);
            const std::shared_ptr<IQCW_FProperty> Read =
                Get ? std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(StandIn::Wrap(Get))->GetPropertyForVariable()
                    : nullptr;
            ASSERT_TRUE(Read) << WideToUtf8(Name);
            EXPECT_EQ(Read->GetName(), Member) << WideToUtf8(Name);
            EXPECT_TRUE(Read->IsNative()) << WideToUtf8(Name);
        }
        std::smatch Bound;
        const std::string Code = Source("Door");
        const std::regex Binding("\\t" + WideToUtf8(Member) +
                                 "->OnComponentEndOverlap\\.AddDynamic\\(this, &ADoor::(\\w+)\\);");
        ASSERT_TRUE(std::regex_search(Code, Bound, Binding)) << Code;
        EXPECT_FALSE(NodeNamed(Door, L"K2Node_ComponentBoundEvent_BndEvt__Arrow_OnComponentEndOverlap"));
        EXPECT_EQ(ReplacementOf(L"Dim"), L"Door::" + Utf8ToWide(Bound[1].str()) + L"_Deprecated");

        std::shared_ptr<StandIn::InstanceRecord> PlacedRenamed;
        std::shared_ptr<StandIn::InstanceRecord> PlacedHandWritten;
        for (const std::weak_ptr<StandIn::InstanceRecord>& Held : Placed.Record()->Components)
        {
            const std::shared_ptr<StandIn::InstanceRecord> Component = Held.lock();
            const std::shared_ptr<StandIn::EngineObject> MadeFrom = Component->Archetype.lock();
            PlacedRenamed = MadeFrom == Renamed ? Component : PlacedRenamed;
            PlacedHandWritten = MadeFrom == HandWritten ? Component : PlacedHandWritten;
        }
        ASSERT_TRUE(PlacedHandWritten);
        EXPECT_EQ(SizeOf(PlacedHandWritten), L"1.500000");
        if (Use == EArrowUse::Followed)
        {
            ASSERT_TRUE(PlacedRenamed);
            EXPECT_EQ(SizeOf(PlacedRenamed), L"3.000000");
            return;
        }
        EXPECT_FALSE(PlacedRenamed);
        EXPECT_EQ(R.Message, L"Quorification completed but could not replace the following referenced types:\nArrow of "
                             L"BP_Door in " + Placed.Get()->GetPathName() + L" (its values belong to " +
                                 Rename->NewName + L" of ADoor, a component the object lacks)" +
                                 L"\n\nPlease contact Pelmora for assistance!");
    }

    static std::shared_ptr<StandIn::NodeRecord> NodeNamed(const StandIn::BlueprintRef& Blueprint,
                                                          const std::wstring& Name)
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
    // "Class::Member" of the event whose "then" leads to the node's "execute".
    std::wstring ReplacementOf(const std::wstring& Successor) const
    {
        const std::shared_ptr<StandIn::NodeRecord> Node = NodeNamed(Door, Successor);
        const std::shared_ptr<StandIn::PinRecord> Execute = Node ? Node->FindPin(L"execute") : nullptr;
        for (const std::weak_ptr<StandIn::PinRecord>& Linked :
             Execute ? Execute->LinkedTo : decltype(Execute->LinkedTo)())
        {
            const std::shared_ptr<StandIn::NodeRecord> Event = Linked.lock()->OwningNode.lock();
            const std::shared_ptr<StandIn::ClassRecord> Parent = Event ? Event->Reference->ParentClass.lock() : nullptr;
            return Parent ? Parent->Name + L"::" + Event->Reference->MemberName : L"none";
        }
        return L"none";
    }

    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::BlueprintRef Keeper{Scene.Objects, nullptr};
    StandIn::BlueprintRef FrontDoor{Scene.Objects, nullptr};
    StandIn::PropertyRef ArrowSize{Scene.Objects, nullptr};
    StandIn::InstanceRef Placed{nullptr};

    // The ways the lines of Text end.
    static std::set<std::string> LineEndsOf(const std::string& Text)
    {
        std::set<std::string> Ends;
        for (std::size_t At = 0; At < Text.size(); ++At)
        {
            if (Text[At] == '\r')
            {
                const bool bPair = At + 1 < Text.size() && Text[At + 1] == '\n';
                Ends.insert(bPair ? "\r\n" : "\r");
                At += bPair ? 1 : 0;
            }
            else if (Text[At] == '\n')
            {
                Ends.insert("\n");
            }
        }
        return Ends;
    }
};

TEST_P(MergeRunTest, AHandWrittenClassTakesTheMergeOrItIsRefusedBeforeAnythingIsWritten)
{
    const FMergeCase& Case = GetParam();
    StandIn::ClassRef Native =
        NativeClassWithHeader(L"Door", Pawn, "").Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
    const std::wstring HeaderPath = WriteHeader(L"Door", Case.Header);
    const std::wstring SourcePath = Write("Source/Sample/Private/Door.cpp", Case.Source);
    for (const auto& [Name, Text] : Case.ModuleSources)
    {
        Write("Source/Sample/Private/" + Name, Text);
    }
    const std::wstring Private = SourcePath.substr(0, SourcePath.rfind(L'/'));
    Door = Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Door");
    Case.Arrange(Door, Build);
    if (Case.Arrow != EArrowUse::None)
    {
        NameTheArrow(Door);
    }
    // The editor compiled the hand-written code before the run; the placed door's hand-written arrow holds a size of
    // its own.
    StandIn::CompileNativeClass(Scene, Native, Scene.Project.SourceDir() / "Sample");
    const std::vector<std::weak_ptr<StandIn::InstanceRecord>> PlacedComponents =
        Case.Arrow != EArrowUse::None ? Placed.Record()->Components
                                      : std::vector<std::weak_ptr<StandIn::InstanceRecord>>();
    for (const std::weak_ptr<StandIn::InstanceRecord>& Component : PlacedComponents)
    {
        const std::shared_ptr<StandIn::EngineObject> MadeFrom = Component.lock()->Archetype.lock();
        if (MadeFrom && MadeFrom->Outer == Native.Record())
        {
            StandIn::InstanceRef(Component.lock()).Set(ArrowSize, L"1.500000");
        }
    }
    Scene.Editor.bCompileReinstancesActors = Case.Arrow != EArrowUse::PlacedDoorKeepsItsComponents;

    const Results R = Convert(Door.Get());

    if (!Case.Refusal.empty())
    {
        std::wstring Message = Case.Refusal;
        for (const auto& [Placeholder, Path] : {std::pair<std::wstring, std::wstring>{L"<header>", HeaderPath},
                                                {L"<source>", SourcePath}, {L"<private>", Private}})
        {
            for (std::size_t At = Message.find(Placeholder); At != std::wstring::npos; At = Message.find(Placeholder))
            {
                Message.replace(At, Placeholder.size(), Path);
            }
        }
        EXPECT_EQ(R.Code, 2u);
        EXPECT_EQ(R.Message, Message);
        EXPECT_TRUE(Scene.Files.Written.empty());
        EXPECT_TRUE(Scene.Editor.BuildRequests.empty());
        return;
    }
    ASSERT_EQ(R.Code, Case.Arrow == EArrowUse::PlacedDoorKeepsItsComponents ? 3u : 1u) << WideToUtf8(R.Message);
    if (Case.Arrow != EArrowUse::None)
    {
        ExpectTheArrowFollows(R, Native, Case.Arrow);
    }
    ExpectOnceInOrder(Header("Door"), Case.HeaderHas);
    for (const std::string& Lacked : Case.HeaderLacks)
    {
        EXPECT_EQ(Header("Door").find(Lacked), std::string::npos) << Lacked << " in\n" << Header("Door");
    }
    ExpectOnceInOrder(Source("Door"), Case.SourceHas);
    for (const auto& [Name, Has] : Case.ModuleSourcesHave)
    {
        ExpectOnceInOrder(Scene.Project.ReadFile("Source/Sample/Private/" + Name), Has);
    }
    // The hand-written text stays as it was, line by line, around what the merge inserted.
    EXPECT_TRUE(IsKeptIn(Case.Header, Header("Door"))) << Header("Door");
    EXPECT_TRUE(IsKeptIn(Case.Source, Source("Door"))) << Source("Door");
    for (const auto& [Name, Text] : Case.ModuleSources)
    {
        EXPECT_TRUE(IsKeptIn(Text, Scene.Project.ReadFile("Source/Sample/Private/" + Name))) << Name;
    }
    // Across the module's files: no member of ADoor is defined twice, no object gets two default subobjects of one name
    // (its parents' included), and ADoor's own constructor creates every component of the Blueprint.
    const ModuleCode Code(Scene.Project.SourceDir() / "Sample");
    Code.ExpectOneDefinitionOfEachMember();
    Code.ExpectNoSubobjectNameTwice();
    std::vector<std::string> Components;
    Core->GetContextManager().ForEachBlueprintContext(
        [&](std::shared_ptr<IQCW_UBlueprint>, BlueprintConversionContext& Context) {
            for (const ComponentConversionContext& Component : Context.Components)
            {
                Components.push_back(WideToUtf8(Component.VariableName.GetData()));
            }
        });
    Code.ExpectCreatedInTheConstructorOf("ADoor", Components);
    // The files keep their line ends: lines merged into a file whose lines all end one way (a line feed, a carriage
    // return and a line feed, or a carriage return alone) end so too.
    for (const auto& [Original, Merged] : {std::pair{Case.Header, Header("Door")}, std::pair{Case.Source, Source("Door")}})
    {
        // A file indented with spaces gains no tab, and one whose last line ends keeps it ending.
        if (Original.find('\t') == std::string::npos && Original.find("\n ") != std::string::npos)
        {
            EXPECT_EQ(Merged.find('\t'), std::string::npos) << Merged;
        }
        if (!Original.empty() && (Original.back() == '\n' || Original.back() == '\r'))
        {
            EXPECT_TRUE(Merged.back() == '\n' || Merged.back() == '\r') << Merged;
        }
        if (LineEndsOf(Original).size() == 1)
        {
            EXPECT_EQ(LineEndsOf(Merged), LineEndsOf(Original)) << Merged;
        }
    }
    for (const auto& Expected : Case.Renames)
    {
        const std::wstring& Previous = Expected.first;
        const std::wstring& NewStart = Expected.second;
        // A member is named apart from one the header declares, a subobject from one the constructor creates.
        const bool bRecorded = std::any_of(R.Renames.begin(), R.Renames.end(), [&](const FRenameRecord& Rename) {
            return Rename.PreviousName == Previous && Rename.NewName.starts_with(NewStart) &&
                   Rename.NativeClassName == L"ADoor" &&
                   (Rename.NativeHeaderPath == HeaderPath || Rename.NativeHeaderPath == SourcePath);
        });
        EXPECT_TRUE(bRecorded) << WideToUtf8(Previous) << " is not among the run's renames";
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, MergeRunTest, testing::ValuesIn(MergeCases),
                         [](const testing::TestParamInfo<FMergeCase>& Info) { return std::string(Info.param.Name); });
} // namespace

namespace
{
TEST_F(GeneratedCodeRunTest, EachNativeFileAConversionTouchesIsReadOnce)
{
    // A door merged into its class, whose constructor another source of the module defines, beside a door of the module
    // whose class derives from it: the conversion (PreQuorify and the run that follows it) reads each header and source
    // once, whatever step asks (the parent's constructor, the members named apart, the subobjects, the merge).
    // The door's body uses a macro of the module, read through the preprocessor when the door's model is made: the
    // header that defines it is held from then, so that the module's index, which lists it later, keeps it.
    StandIn::BlueprintRef Door =
        Merged(L"Door", "public:\n\tADoor(const FObjectInitializer& ObjectInitializer);\n\tDOOR_ARMOR\n",
               "#include \"Door.h\"\n", {"CoreMinimal.h", "SamplePawn.h", "DoorStats.h"});
    Write(
        "Source/Sample/Private/DoorConstruction.cpp",
        "#include \"Door.h\"\n\nADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n"
        "{\n}\n");
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    // The macro's member: the Blueprint's is named apart from it, as the macro is read for the door's members.
    Door.Variable(EPropertyKind::Float, L"Armor", L"2.0");
    Door.Component(L"Frame", Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine")
                                 .Meta(L"IncludePath", L"Components/StaticMeshComponent.h"));
    // A gate of the module, converted anew with the door: its class's files are read for its model too.
    // Its body uses a macro of the module too.
    Write("Source/Sample/Public/DoorStats.h", DoorStatMacro);
    StandIn::ClassRef Gate = NativeClassWithHeader(
        L"Gate", Pawn, "public:\n\tAGate(const FObjectInitializer& Init);\n\tDOOR_STAT(Strength, 1.f)\n",
        {"CoreMinimal.h", "SamplePawn.h", "DoorStats.h"});
    Write("Source/Sample/Private/Gate.cpp", "#include \"Gate.h\"\n\nAGate::AGate(const FObjectInitializer& Init) : "
                                            "Super(Init)\n{\n}\n");
    StandIn::BlueprintRef GateBlueprint = Build.Blueprint(L"BP_Gate", Gate);
    GateBlueprint.Component(L"Hinge", Primitive);
    Door.Variable(EPropertyKind::Object, L"Entry").Of(GateBlueprint.GeneratedClass());
    Scene.Files.Reads.clear();
    ASSERT_TRUE(Collect(Door.Get()).IsValid());
    PlaceOutputs();
    CompileMakesNativeClasses();

    ASSERT_EQ(Core->Quorify(nullptr).Code, 1u);

    std::map<std::wstring, int> Reads;
    for (const std::wstring& Path : Scene.Files.Reads)
    {
        if (Path.ends_with(L".h") || Path.ends_with(L".cpp"))
        {
            ++Reads[Path];
        }
    }
    EXPECT_EQ(Reads[HeaderPathOf(L"Door")], 1);
    EXPECT_EQ(Reads[ProjectPath("Source/Sample/Private/DoorConstruction.cpp")], 1);
    EXPECT_EQ(Reads[ProjectPath("Source/Sample/Private/Gate.cpp")], 1);
    EXPECT_EQ(Reads[ProjectPath("Source/Sample/Public/DoorStats.h")], 1);
    EXPECT_EQ(Reads[HeaderPathOf(L"SamplePawn")], 1);
    for (const auto& [Path, Times] : Reads)
    {
        EXPECT_EQ(Times, 1) << WideToUtf8(Path) << " is read " << Times << " times";
    }
    ExpectOnceInOrder(Scene.Project.ReadFile("Source/Sample/Private/DoorConstruction.cpp"),
                      {"Frame = CreateDefaultSubobject<UStaticMeshComponent>"});
    ExpectOnceInOrder(Header("Door"), {"\tDOOR_ARMOR", "\tfloat Armor_DUPLICATE_"});
}
} // namespace

namespace
{
// A change the user makes on disk while the prepared tree is open for review: the file's new text, or none when the
// file is deleted. Paths are below the module's Private folder, as a merge case's module sources are.
struct FUserEdit
{
    std::string Path;
    std::optional<std::string> Text;
};

// A merge into ADoor prepared from the files as given, then files edited before the run: the run merges into what the
// disk holds then.
struct FEditBeforeRunCase
{
    const char* Name;
    std::string Header;
    std::string Source;
    // The module's and the project's other files when the tree is prepared.
    std::vector<std::pair<std::string, std::string>> OtherFiles;
    std::function<void(StandIn::BlueprintRef&, StandIn::Builder&)> Arrange;
    std::vector<FUserEdit> Edits;
    // Texts each file holds after the run, each once and in this order.
    std::vector<std::pair<std::string, std::vector<std::string>>> Have;
};

void PrintTo(const FEditBeforeRunCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const std::string HeaderPathBelowPrivate = "../Public/Door.h";
const std::string ConstructedDoor = DoorTop + DoorClass(PlainHead, DeclaredConstructor);
const std::string ConstructionSource = "#include \"Door.h\"\n\n" + ObjectInitializerConstructor;
const std::string MakesFrame = "Frame = CreateDefaultSubobject<UStaticMeshComponent>";

void AddsWidthAndMeshes(StandIn::BlueprintRef& Door, StandIn::Builder& Build)
{
    AddsWidth(Door, Build);
    AddsMeshes(Door, Build);
}

void AddsArmor(StandIn::BlueprintRef& Door, StandIn::Builder&)
{
    Door.Variable(EPropertyKind::Float, L"Armor", L"2.0");
}

const std::vector<FEditBeforeRunCase> EditBeforeRunCases{
    // Nothing changes: the files PreQuorify read serve the run (each read once, checked below).
    {"NothingEdited",
     ConstructedDoor,
     SourceWithConstructor("\n"),
     {},
     AddsWidthAndMeshes,
     {},
     {{HeaderPathBelowPrivate, {"\tfloat Width = 2.f;"}}, {"Door.cpp", {MakesFrame}}}},
    // The user declares Width in the header: the Blueprint's Width is named apart from it.
    {"HeaderEdited",
     ConstructedDoor,
     SourceWithConstructor("\n"),
     {},
     AddsWidthAndMeshes,
     {{HeaderPathBelowPrivate,
       DoorTop + DoorClass(PlainHead, DeclaredConstructor + "\n\tUPROPERTY()\n\tfloat Width = 1.f;\n")}},
     {{HeaderPathBelowPrivate, {"\tfloat Width = 1.f;", "\tfloat Width_DUPLICATE_"}}, {"Door.cpp", {MakesFrame}}}},
    // The user writes a line into the constructor: the components are made below it.
    {"SourceEdited",
     ConstructedDoor,
     SourceWithConstructor("\n"),
     {},
     AddsWidthAndMeshes,
     {{"Door.cpp", DoorSource +
                       "\nADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n"
                       "{\n\t(void)ObjectInitializer;\n}\n"}},
     {{HeaderPathBelowPrivate, {"\tfloat Width = 2.f;"}},
      {"Door.cpp", {"\t(void)ObjectInitializer;\n", MakesFrame}}}},
    // The user adds a source that defines the declared constructor: the components go into it, and no second
    // definition into the door's source.
    {"SourceAddedToTheModule",
     ConstructedDoor,
     DoorSource,
     {},
     AddsWidthAndMeshes,
     {{"DoorConstruction.cpp", ConstructionSource}},
     {{"DoorConstruction.cpp", {"ADoor::ADoor(", MakesFrame}}}},
    // The user moves the constructor into the door's source and deletes the file that defined it: the components go
    // into the door's source, and the deleted file stays deleted.
    {"SourceDeletedFromTheModule",
     ConstructedDoor,
     DoorSource,
     {{"DoorConstruction.cpp", ConstructionSource}},
     AddsWidthAndMeshes,
     {{"DoorConstruction.cpp", std::nullopt}, {"Door.cpp", SourceWithConstructor("\n")}},
     {{"Door.cpp",
       {"ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)", MakesFrame}}}},
    // The user makes a macro that the class uses declare Armor too, in a header of its module or of another module:
    // the Blueprint's Armor is named apart from it.
    {"MacroOfTheModuleEdited",
     DoorTopIncluding("DoorVitals.h") + DoorClass(PlainHead, DeclaredConstructor + "\tDOOR_VITALS()\n"),
     SourceWithConstructor("\n"),
     {{"../Public/DoorVitals.h", "#pragma once\n\n#define DOOR_VITALS() float Health = 100.f;\n"}},
     AddsArmor,
     {{"../Public/DoorVitals.h", "#pragma once\n\n#define DOOR_VITALS() float Health = 100.f; float Armor = 1.f;\n"}},
     {{HeaderPathBelowPrivate, {"\tDOOR_VITALS()", "\tfloat Armor_DUPLICATE_"}}}},
    // Only the run looks through the project's other modules today; the row keeps PreQuorify's files from hiding an
    // edit there should preparation start to read them.
    {"MacroOfAnotherModuleEdited",
     DoorTopIncluding("SharedMacros.h") + DoorClass(PlainHead, DeclaredConstructor + "\tSHARED_VITALS()\n"),
     SourceWithConstructor("\n"),
     SharedModule,
     AddsArmor,
     {{"../../Shared/Public/SharedMacros.h",
       "#pragma once\n\n#define SHARED_VITALS() float Health = 100.f; float Armor = 1.f;\n"}},
     {{HeaderPathBelowPrivate, {"\tSHARED_VITALS()", "\tfloat Armor_DUPLICATE_"}}}},
};

class EditBeforeRunTest : public GeneratedCodeRunTest, public testing::WithParamInterface<FEditBeforeRunCase>
{
protected:
    std::string PrivatePath(const std::string& BelowPrivate) const { return "Source/Sample/Private/" + BelowPrivate; }
};

TEST_P(EditBeforeRunTest, TheRunMergesIntoWhatTheDiskHoldsWhenItStarts)
{
    const FEditBeforeRunCase& Case = GetParam();
    StandIn::ClassRef Native =
        NativeClassWithHeader(L"Door", Pawn, "").Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
    WriteHeader(L"Door", Case.Header);
    Write(PrivatePath("Door.cpp"), Case.Source);
    for (const auto& [Path, Text] : Case.OtherFiles)
    {
        Write(PrivatePath(Path), Text);
    }
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Door");
    Case.Arrange(Door, Build);
    StandIn::CompileNativeClass(Scene, Native, Scene.Project.SourceDir() / "Sample");
    Scene.Files.Reads.clear();
    ASSERT_TRUE(Collect(Door.Get()).IsValid());
    PlaceOutputs();
    CompileMakesNativeClasses();
    // The tree is open for review; the user goes on in the IDE.
    for (const FUserEdit& Edit : Case.Edits)
    {
        if (Edit.Text)
        {
            Write(PrivatePath(Edit.Path), *Edit.Text);
        }
        else
        {
            std::filesystem::remove(Scene.Project.Root() / PrivatePath(Edit.Path));
        }
    }

    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    for (const FUserEdit& Edit : Case.Edits)
    {
        const std::filesystem::path Path = Scene.Project.Root() / PrivatePath(Edit.Path);
        if (!Edit.Text)
        {
            EXPECT_FALSE(std::filesystem::exists(Path)) << Edit.Path << " is made again";
            continue;
        }
        EXPECT_TRUE(IsKeptIn(*Edit.Text, Scene.Project.ReadFile(PrivatePath(Edit.Path))))
            << Edit.Path << " lost the user's edit:\n"
            << Scene.Project.ReadFile(PrivatePath(Edit.Path));
    }
    for (const auto& [Path, Has] : Case.Have)
    {
        ExpectOnceInOrder(Scene.Project.ReadFile(PrivatePath(Path)), Has);
    }
    ModuleCode(Scene.Project.SourceDir() / "Sample").ExpectOneDefinitionOfEachMember();
    if (Case.Edits.empty())
    {
        std::map<std::wstring, int> Reads;
        for (const std::wstring& Path : Scene.Files.Reads)
        {
            Reads[Path] += Path.ends_with(L".h") || Path.ends_with(L".cpp") ? 1 : 0;
        }
        for (const auto& [Path, Times] : Reads)
        {
            EXPECT_LE(Times, 1) << WideToUtf8(Path) << " is read " << Times << " times";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, EditBeforeRunTest, testing::ValuesIn(EditBeforeRunCases),
                         [](const testing::TestParamInfo<FEditBeforeRunCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// A merge's file the user changes while the run converts, after the run read it: the merge is refused before anything
// is written, naming the file, and the user's text stays.
TEST_F(GeneratedCodeRunTest, AMergeTargetChangedDuringTheRunIsRefusedNamingIt)
{
    // The door's constructor is in a source of its own, which the merge writes too.
    StandIn::BlueprintRef Door =
        Merged(L"Door", "public:\n\tADoor(const FObjectInitializer& ObjectInitializer);\n", DoorSource);
    Write("Source/Sample/Private/DoorConstruction.cpp", ConstructionSource);
    AddsWidthAndMeshes(Door, Build);
    for (const std::string Path : {"Source/Sample/Public/Door.h", "Source/Sample/Private/Door.cpp",
                                   "Source/Sample/Private/DoorConstruction.cpp"})
    {
        SCOPED_TRACE(Path);
        ASSERT_TRUE(Collect(Door.Get()).IsValid());
        PlaceOutputs();
        CompileMakesNativeClasses();
        const std::string UserText = Scene.Project.ReadFile(Path) + "// Edited while the run converted.\n";
        Scene.Editor.WhileProgressFrame = [&](const std::wstring& Text) {
            if (Text == L"Saving Files...")
            {
                Write(Path, UserText);
            }
        };
        Scene.Files.Written.clear();

        const Results R = Core->Quorify(nullptr);

        Scene.Editor.WhileProgressFrame = nullptr;
        EXPECT_EQ(R.Code, 2u);
        EXPECT_EQ(R.Message, L"Cannot merge into " + ProjectPath(Path) +
                                 L": it changed after the run read it, and writing the merge would undo that change: "
                                 L"convert again");
        EXPECT_TRUE(Scene.Files.Written.empty());
        EXPECT_EQ(Scene.Project.ReadFile(Path), UserText);
    }
}
} // namespace
