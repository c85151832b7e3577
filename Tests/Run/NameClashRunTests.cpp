// Names people give that clash with what generated code meets: each case alone, converted by a whole run. Either its
// node is refused with a message, or the generated code names the clashing member apart (and records the rename), and
// the compile check type-checks the code the run left (CompileCheck/).
#include "Run/RunFixture.h"

#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class NameClashTest;

struct FNameCase
{
    const char* Name;
    // Adds the clashing names to the door (and the types it uses).
    std::function<void(NameClashTest&)> Arrange;
    // The node refused, "<package>: <message>"; empty when the run converts.
    std::wstring Refusal = {};
    // Texts the generated headers and sources hold, and texts none of them holds.
    std::vector<std::string> Present = {};
    std::vector<std::string> Absent = {};
    // Renames the run reports: the name, and how the new name begins (its number depends on the pass).
    std::vector<std::pair<std::wstring, std::wstring>> Renames = {};
};

// Cases print as their names.
void PrintTo(const FNameCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class NameClashTest : public RunFixture, public testing::WithParamInterface<FNameCase>
{
public:
    using ProjectFixture::Build;
    using ProjectFixture::Write;

    // A user-defined enum with these display texts.
    StandIn::EnumRef Enum(const std::wstring& Name, const std::vector<std::wstring>& DisplayTexts)
    {
        StandIn::EnumRef Made = Build.UserEnum(Name);
        for (std::size_t Index = 0; Index < DisplayTexts.size(); ++Index)
        {
            Made.Entry(L"NewEnumerator" + std::to_wstring(Index), DisplayTexts[Index]);
        }
        return Made;
    }
    void Function(const std::wstring& Name, const std::function<void(StandIn::FunctionRef&)>& Parameters = nullptr)
    {
        StandIn::FunctionRef Made = Door.GeneratedClass().Function(Name);
        if (Parameters)
        {
            Parameters(Made);
        }
        Door.FunctionGraph(Made);
    }
    // The door's parent declares these members besides its constructor, as its authors wrote them; its header includes
    // Include too, when given.
    void ParentDeclares(const std::string& Members, const std::string& Include = "")
    {
        WriteHeader(L"SamplePawn",
                    "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n" +
                        (Include.empty() ? std::string() : "#include \"" + Include + "\"\n") +
                        "#include \"SamplePawn.generated.h\"\n\nUCLASS()\nclass SAMPLE_API ASamplePawn : "
                    "public AActor\n{\n\tGENERATED_BODY()\npublic:\n\tASamplePawn(const FObjectInitializer& "
                    "ObjectInitializer);\n" +
                        Members + "};\n");
    }
    // A button component of the door whose click the door's event graph handles (the editor's function for it is
    // "BndEvt__Button_OnClicked").
    void ClickableButton()
    {
        Write("Source/Sample/Public/SampleButton.h",
              "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Components/SceneComponent.h\"\n"
              "#include \"SampleButton.generated.h\"\n\nDECLARE_DYNAMIC_MULTICAST_DELEGATE(FSampleButtonClicked);\n\n"
              "UCLASS()\nclass SAMPLE_API USampleButton : public USceneComponent\n{\n\tGENERATED_BODY()\npublic:\n"
              "\tUPROPERTY(BlueprintAssignable)\n\tFSampleButtonClicked OnClicked;\n};\n");
        StandIn::ClassRef Button = Build.NativeClass(L"SampleButton", Build.SceneComponent(), L"Sample")
                                       .Meta(L"IncludePath", L"SampleButton.h");
        Button.Property(EPropertyKind::MulticastDelegate, L"OnClicked")
            .Of(Button.Function(L"SampleButtonClicked__DelegateSignature"));
        Door.Component(L"Button", Button);
        Door.EventGraph().ComponentBoundEvent(L"Button", L"OnClicked", L"BndEvt__Button_OnClicked");
    }

    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    StandIn::ClassRef Primitive = Build.NativeClass(L"PrimitiveComponent", Build.SceneComponent(), L"Engine")
                                      .Meta(L"IncludePath", L"Components/PrimitiveComponent.h");
};

// A struct named Name that the door holds as "Grip".
void DoorHoldsStruct(NameClashTest& Test, const std::wstring& Name, const std::wstring& Member = L"Angle")
{
    StandIn::StructRef Struct = Test.Build.UserStruct(Name);
    Struct.Property(EPropertyKind::Float, Member);
    Test.Door.Variable(EPropertyKind::Struct, L"Grip").Of(Struct);
}

// A variable of the door of that name.
std::function<void(NameClashTest&)> Variable(const wchar_t* Name)
{
    return [Name](NameClashTest& Test) { Test.Door.Variable(EPropertyKind::Float, Name, L"1.0"); };
}

std::function<void(NameClashTest&)> Function(const wchar_t* Name)
{
    return [Name](NameClashTest& Test) { Test.Function(Name); };
}

// An event dispatcher of the door of that name; with Header, a header of the module (relative to the project) and its
// text are planted beside it.
std::function<void(NameClashTest&)> Dispatcher(const wchar_t* Name, const char* Header = nullptr,
                                               const char* Text = nullptr)
{
    return [=](NameClashTest& Test) {
        Test.Door.Variable(EPropertyKind::MulticastDelegate, Name)
            .Of(Test.Door.GeneratedClass().Function(std::wstring(Name) + L"__DelegateSignature"));
        if (Header != nullptr)
        {
            Test.Write(Header, Text);
        }
    };
}

const std::vector<FNameCase> NameCases{
    // Types named like the engine's: refused as an existing class is.
    {"StructNamedString", [](NameClashTest& Test) { DoorHoldsStruct(Test, L"String"); },
     L"/Game/String: Invalid type name, FString is declared by the engine already. Choose another type name."},
    {"StructNamedVector", [](NameClashTest& Test) { DoorHoldsStruct(Test, L"Vector"); },
     L"/Game/Vector: Invalid type name, FVector is declared by the engine already. Choose another type name."},
    {"EnumNamedName",
     [](NameClashTest& Test) { Test.Door.Variable(EPropertyKind::Byte, L"Kind").Of(Test.Enum(L"Name", {L"First"})); },
     L"/Game/Name: Invalid type name, EName is declared by the engine already. Choose another type name."},
    // Members named like a type in scope, like what the reflection macros declare, or like a macro.
    {"VariableNamedFString", Variable(L"FString"), L"", {"\tfloat FString_DUPLICATE_"}, {"float FString "},
     {{L"FString", L"FString_DUPLICATE_"}}},
    {"VariableNamedSuper", Variable(L"Super"), L"", {"\tfloat Super_DUPLICATE_"}, {"float Super "},
     {{L"Super", L"Super_DUPLICATE_"}}},
    {"VariableNamedThisClass", Variable(L"ThisClass"), L"", {"\tfloat ThisClass_DUPLICATE_"}, {"float ThisClass "},
     {{L"ThisClass", L"ThisClass_DUPLICATE_"}}},
    {"VariableNamedLikeTheModulesExportMacro", Variable(L"SAMPLE_API"), L"", {"\tfloat SAMPLE_API_DUPLICATE_"},
     {"float SAMPLE_API "}, {{L"SAMPLE_API", L"SAMPLE_API_DUPLICATE_"}}},
    {"FunctionNamedStaticClass", Function(L"StaticClass"), L"", {"\tvoid StaticClass_DUPLICATE_"},
     {"void StaticClass("}, {{L"StaticClass", L"StaticClass_DUPLICATE_"}}},
    {"FunctionNamedTEXT", Function(L"TEXT"), L"", {"\tvoid TEXT_DUPLICATE_"}, {"void TEXT("},
     {{L"TEXT", L"TEXT_DUPLICATE_"}}},
    {"FunctionNamedCheck", Function(L"check"), L"", {"\tvoid check_DUPLICATE_"}, {"void check("},
     {{L"check", L"check_DUPLICATE_"}}},
    {"ParameterNamedLikeATypeOfALaterParameter",
     [](NameClashTest& Test) {
         Test.Function(L"Relabel", [](StandIn::FunctionRef& Relabel) {
             Relabel.Param(EPropertyKind::Float, L"FString");
             Relabel.Param(EPropertyKind::Str, L"Label");
         });
     },
     L"", {"void ADoor::Relabel(float FString_DUPLICATE_"}, {"float FString,"}, {{L"FString", L"FString_DUPLICATE_"}}},
    {"ComponentNamedUPROPERTY", [](NameClashTest& Test) { Test.Door.Component(L"UPROPERTY", Test.Primitive); }, L"",
     {"TObjectPtr<UPrimitiveComponent> UPROPERTY_DUPLICATE_"}, {"> UPROPERTY;"},
     {{L"UPROPERTY", L"UPROPERTY_DUPLICATE_"}}},
    // Members named like a macro of the C library headers every generated file reaches.
    // A member of the parent that comes through two levels of its macros, and a macro its header's includes define:
    // the door's members are named apart from both.
    {"MembersNamedLikeWhatTheParentsMacrosGive",
     [](NameClashTest& Test) {
         Test.Write("Source/Sample/Public/PawnStats.h", "#pragma once\n#define DECLARE_BRIGHTNESS float Brightness = 1.f;\n"
                                                        "#define PAWN_STATS DECLARE_BRIGHTNESS\n#define MAX_GLOW 4.f\n");
         Test.ParentDeclares("\tPAWN_STATS\n", "PawnStats.h");
         Variable(L"Brightness")(Test);
         Variable(L"MAX_GLOW")(Test);
     },
     L"", {"\tfloat Brightness_DUPLICATE_", "\tfloat MAX_GLOW_DUPLICATE_"}, {"float Brightness ", "float MAX_GLOW "},
     {{L"Brightness", L"Brightness_DUPLICATE_"}, {L"MAX_GLOW", L"MAX_GLOW_DUPLICATE_"}}},
    {"VariableNamedSIZE_MAX", Variable(L"SIZE_MAX"), L"", {"\tfloat SIZE_MAX_DUPLICATE_"}, {"float SIZE_MAX "},
     {{L"SIZE_MAX", L"SIZE_MAX_DUPLICATE_"}}},
    {"FunctionNamedINT16_MAX", Function(L"INT16_MAX"), L"", {"\tvoid INT16_MAX_DUPLICATE_"}, {"void INT16_MAX("},
     {{L"INT16_MAX", L"INT16_MAX_DUPLICATE_"}}},
    {"StructMemberNamedUINT8_MAX", [](NameClashTest& Test) { DoorHoldsStruct(Test, L"Hinge", L"UINT8_MAX"); }, L"",
     {"\tfloat UINT8_MAX_DUPLICATE_"}, {"float UINT8_MAX "}, {{L"UINT8_MAX", L"UINT8_MAX_DUPLICATE_"}}},
    {"EnumeratorsNamedINT_MAXAndINT32_MAX",
     [](NameClashTest& Test) {
         Test.Door.Variable(EPropertyKind::Byte, L"Mode", L"NewEnumerator1")
             .Of(Test.Enum(L"Mode", {L"INT_MAX", L"INT32_MAX"}));
     },
     L"",
     {"\tINT_MAX_DUPLICATE_0 = 0 UMETA(DisplayName = \"INT_MAX\"),",
      "\tINT32_MAX_DUPLICATE_1 = 1 UMETA(DisplayName = \"INT32_MAX\"),",
      "EMode Mode = EMode::INT32_MAX_DUPLICATE_1;"},
     {"\tINT_MAX = ", "\tINT32_MAX = "},
     {{L"INT_MAX", L"INT_MAX_DUPLICATE_0"}, {L"INT32_MAX", L"INT32_MAX_DUPLICATE_1"}}},
    {"StructMemberNamedStaticStruct", [](NameClashTest& Test) { DoorHoldsStruct(Test, L"Hinge", L"StaticStruct"); },
     L"", {"\tfloat StaticStruct_DUPLICATE_"}, {"float StaticStruct "},
     {{L"StaticStruct", L"StaticStruct_DUPLICATE_"}}},
    // Members named like a virtual function of an engine class the door derives from, which the engine does not
    // reflect: a function of that name would override the engine's, and the engine would run it every frame, at begin
    // play, at construction.
    {"FunctionNamedTick",
     [](NameClashTest& Test) {
         Test.Function(L"Tick", [](StandIn::FunctionRef& Made) { Made.Param(EPropertyKind::Float, L"DeltaSeconds"); });
     },
     L"", {"\tvoid Tick_DUPLICATE_", "(float DeltaSeconds);"}, {"void Tick("}, {{L"Tick", L"Tick_DUPLICATE_"}}},
    {"FunctionNamedBeginPlay", Function(L"BeginPlay"), L"", {"\tvoid BeginPlay_DUPLICATE_"}, {"void BeginPlay("},
     {{L"BeginPlay", L"BeginPlay_DUPLICATE_"}}},
    {"FunctionNamedOnConstruction",
     [](NameClashTest& Test) {
         StandIn::StructRef Transform = Test.Build.NativeStruct(L"Transform", L"CoreUObject");
         Test.Function(L"OnConstruction", [&Transform](StandIn::FunctionRef& Made) {
             Made.Param(EPropertyKind::Struct, L"Transform").Of(Transform);
         });
     },
     L"", {"\tvoid OnConstruction_DUPLICATE_"}, {"void OnConstruction("},
     {{L"OnConstruction", L"OnConstruction_DUPLICATE_"}}},
    {"VariableNamedTick", Variable(L"Tick"), L"", {"\tfloat Tick_DUPLICATE_"}, {"float Tick "},
     {{L"Tick", L"Tick_DUPLICATE_"}}},
    // Another member of the same class.
    {"VariableAndFunctionNamedOpen",
     [](NameClashTest& Test) {
         Test.Door.Variable(EPropertyKind::Float, L"Open", L"1.0");
         Test.Function(L"Open");
     },
     L"", {"\tfloat Open = 1.f;", "\tvoid Open_DUPLICATE_"}, {"void Open("}, {{L"Open", L"Open_DUPLICATE_"}}},
    // A function renamed apart from a member takes what names it along: the binding of a component's event, and the
    // notification of a replicated variable.
    {"ComponentBoundEventNamedLikeAVariable",
     [](NameClashTest& Test) {
         Test.ClickableButton();
         Test.Door.Variable(EPropertyKind::Float, L"Button_OnClicked", L"1.0");
     },
     L"",
     {"\tvoid Button_OnClicked_DUPLICATE_", "Button->OnClicked.AddDynamic(this, &ADoor::Button_OnClicked_DUPLICATE_"},
     {"void Button_OnClicked("}, {{L"Button_OnClicked", L"Button_OnClicked_DUPLICATE_"}}},
    {"NotificationNamedLikeAMemberOfTheParent",
     [](NameClashTest& Test) {
         Test.ParentDeclares("\tvoid OnRep_Health();\n");
         Test.Door.Variable(EPropertyKind::Float, L"Health", L"100.0").RepNotify(L"OnRep_Health");
         Test.Function(L"OnRep_Health");
     },
     L"", {"ReplicatedUsing=OnRep_Health_DUPLICATE_", "\tvoid OnRep_Health_DUPLICATE_"},
     {"ReplicatedUsing=OnRep_Health,", "ReplicatedUsing=OnRep_Health)"},
     {{L"OnRep_Health", L"OnRep_Health_DUPLICATE_"}}},
    // A member named like another function's "_Deprecated" companion: the member is renamed, the companion kept.
    {"FunctionsOpenAndOpen_Deprecated",
     [](NameClashTest& Test) {
         Test.Function(L"Open");
         Test.Function(L"Open_Deprecated");
     },
     L"", {"\tvoid Open();", "\tvoid Open_Deprecated_DUPLICATE_", "\tvoid Open_Deprecated();"},
     {"void ADoor::Open_Deprecated("}, {{L"Open_Deprecated", L"Open_Deprecated_DUPLICATE_"}}},
    {"VariableOpen_DeprecatedBesideFunctionOpen",
     [](NameClashTest& Test) {
         Test.Door.Variable(EPropertyKind::Float, L"Open_Deprecated", L"1.0");
         Test.Function(L"Open");
     },
     L"", {"\tvoid Open_Deprecated();", "\tfloat Open_Deprecated_DUPLICATE_"}, {"float Open_Deprecated "},
     {{L"Open_Deprecated", L"Open_Deprecated_DUPLICATE_"}}},
    {"ComponentNamedLikeACompanionInOtherCase",
     [](NameClashTest& Test) {
         Test.Door.Component(L"open_Deprecated", Test.Primitive);
         Test.Function(L"Open");
     },
     L"", {"\tvoid Open_Deprecated();", "TObjectPtr<UPrimitiveComponent> open_Deprecated_DUPLICATE_"},
     {"> open_Deprecated;"}, {{L"open_Deprecated", L"open_Deprecated_DUPLICATE_"}}},
    // A dispatcher's delegate type named like a type outside the run: the engine's, one that the parent's header
    // (which the door's header includes) declares, or one that an earlier run declared in another Blueprint's header.
    // A header that names it only in a comment or a literal declares nothing.
    {"DispatcherNamedLikeAnEngineType", Dispatcher(L"Transform"), L"",
     {"DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTransform_DUPLICATE_", "\tFTransform_DUPLICATE_"},
     {"DELEGATE(FTransform)"}, {{L"FTransform", L"FTransform_DUPLICATE_"}}},
    {"DispatcherNamedLikeADelegateOfTheParentsHeader",
     Dispatcher(L"OnOpened", "Source/Sample/Public/SamplePawn.h",
                "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n"
                "#include \"SamplePawn.generated.h\"\n\nDECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened);\n\n"
                "UCLASS()\nclass SAMPLE_API ASamplePawn : public AActor\n{\n\tGENERATED_BODY()\npublic:\n"
                "\tASamplePawn(const FObjectInitializer& ObjectInitializer);\n\tUPROPERTY(BlueprintAssignable)\n"
                "\tFOnOpened OnPawnOpened;\n};\n"),
     L"", {"DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened_DUPLICATE_", "\tFOnOpened_DUPLICATE_"},
     {"DELEGATE(FOnOpened)", "\tFOnOpened OnOpened;"}, {{L"FOnOpened", L"FOnOpened_DUPLICATE_"}}},
    {"DispatcherNamedLikeADelegateOfAnEarlierRunsHeader",
     Dispatcher(L"OnOpened", "Source/Sample/Public/Gate/Gate.h",
                "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include \"Gate.generated.h\"\n\n"
                "UDELEGATE(meta = (QUORIFIED))\nDECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpened, float, Angle);\n\n"
                "UCLASS(meta = (QUORIFIED))\nclass SAMPLE_API AGate : public ASamplePawn\n{\n\tGENERATED_BODY()\n"
                "public:\n\tUPROPERTY(BlueprintAssignable, meta = (QUORIFIED))\n\tFOnOpened OnOpened;\n};\n"),
     L"", {"DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened_DUPLICATE_", "\tFOnOpened_DUPLICATE_"},
     {"DELEGATE(FOnOpened)"}, {{L"FOnOpened", L"FOnOpened_DUPLICATE_"}}},
    {"DispatcherNamedLikeATypeAHeaderOnlyMentions",
     Dispatcher(L"OnOpened", "Source/Sample/Public/Chime.h",
                "#pragma once\n// class FOnOpened { };\n/* DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened); */\n"
                "#define CHIME_NOTE \"struct FOnOpened {\"\nstruct FOnOpened;\nclass FOnOpened* Last = nullptr;\n"),
     L"", {"DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened);", "\tFOnOpened OnOpened;"}, {"FOnOpened_DUPLICATE_"}},
    // A function whose name starts with a digit, as a variable's does.
    {"FunctionNamedWithALeadingDigit", Function(L"1st Func"), L"", {"\tvoid _1stFunc();"}, {" 1stFunc"}},
    // Enumerators that clean to one name, or to the enum's own maximum; a default names the one the enum declares.
    {"EnumeratorsThatCleanToOneName",
     [](NameClashTest& Test) {
         Test.Door.Variable(EPropertyKind::Byte, L"Mode", L"NewEnumerator1").Of(Test.Enum(L"Mode", {L"A B", L"A-B"}));
     },
     L"", {"\tAB = 0 UMETA(DisplayName = \"A B\"),", "\tAB_DUPLICATE_0 = 1 UMETA(DisplayName = \"A-B\"),",
           "EMode Mode = EMode::AB_DUPLICATE_0;"},
     {"\tAB = 1"}, {{L"AB", L"AB_DUPLICATE_0"}}},
    {"EnumeratorNamedMAX",
     [](NameClashTest& Test) {
         Test.Door.Variable(EPropertyKind::Byte, L"Mode", L"NewEnumerator0").Of(Test.Enum(L"Mode", {L"MAX", L"Open"}));
     },
     L"", {"\tMAX_DUPLICATE_0 = 0 UMETA(DisplayName = \"MAX\"),", "\tMAX = 2 UMETA(DisplayName = \"MAX\")",
           "EMode Mode = EMode::MAX_DUPLICATE_0;"},
     {"\tMAX = 0"}, {{L"MAX", L"MAX_DUPLICATE_0"}}},
    {"EnumeratorsNamedLikeKeywordsAsADefault",
     [](NameClashTest& Test) {
         Test.Door.Variable(EPropertyKind::Byte, L"Mode", L"NewEnumerator1")
             .Of(Test.Enum(L"Mode", {L"double", L"int"}));
     },
     L"",
     {"\t__INVALID_CPP_IDENTIFIER___DUPLICATE_1 = 1", "EMode Mode = EMode::__INVALID_CPP_IDENTIFIER___DUPLICATE_1;"},
     {"\tdouble = ", "\tint = "}},
    {"StructMemberDefaultingToAKeywordEnumerator",
     [](NameClashTest& Test) {
         // The member before it takes the pass's first number: the enumerator is named by its enum alone.
         StandIn::StructRef Hinge = Test.Build.UserStruct(L"Hinge");
         Hinge.Property(EPropertyKind::Float, L"delete");
         Hinge.Property(EPropertyKind::Byte, L"Mode").Of(Test.Enum(L"Mode", {L"int", L"double"}));
         Test.Door.Variable(EPropertyKind::Struct, L"Grip").Of(Hinge);
     },
     L"",
     {"\t__INVALID_CPP_IDENTIFIER___DUPLICATE_0 = 0", "EMode Mode = EMode::__INVALID_CPP_IDENTIFIER___DUPLICATE_0;"}},
};

TEST_P(NameClashTest, TheCodeNamesEachMemberApartOrTheNodeIsRefused)
{
    const FNameCase& Case = GetParam();
    Case.Arrange(*this);
    ASSERT_TRUE(Collect(Door.Get()).IsValid());
    PlaceOutputs();
    NameOutput(L"BP_Door", L"Door");
    CompileMakesNativeClasses();
    std::vector<std::wstring> Refusals;
    Core->ForEachDependencyNode([&](DependencyNode& Node) {
        if (Node.UpdateReadyState() == NodeErrorStatus::Error)
        {
            Refusals.push_back(Node.Name + L": " + Node.ConversionSettings.StatusMessage);
        }
    });

    const Results R = Core->Quorify(nullptr);

    if (!Case.Refusal.empty())
    {
        EXPECT_EQ(Refusals, std::vector<std::wstring>{Case.Refusal});
        EXPECT_EQ(R.Code, 2u);
        EXPECT_EQ(R.Message,
                  L"Quorification canceled, these assets cannot be converted as they are set up:\n" + Case.Refusal);
        EXPECT_TRUE(Scene.Files.Written.empty());
        return;
    }
    EXPECT_EQ(Refusals, std::vector<std::wstring>{});
    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    std::string Code;
    for (const auto& [Path, Bytes] : Scene.Files.Landed())
    {
        if (Path.ends_with(L".h") || Path.ends_with(L".cpp"))
        {
            Code += Bytes;
        }
    }
    for (const std::string& Text : Case.Present)
    {
        EXPECT_NE(Code.find(Text), std::string::npos) << Text << "\n" << Code;
    }
    for (const std::string& Text : Case.Absent)
    {
        EXPECT_EQ(Code.find(Text), std::string::npos) << Text << "\n" << Code;
    }
    for (const auto& Expected : Case.Renames)
    {
        const std::wstring& Previous = Expected.first;
        const std::wstring& NewStart = Expected.second;
        const bool bRecorded = std::any_of(R.Renames.begin(), R.Renames.end(), [&](const FRenameRecord& Rename) {
            return Rename.PreviousName == Previous && Rename.NewName.starts_with(NewStart) &&
                   !Rename.OwnerTypeName.empty();
        });
        EXPECT_TRUE(bRecorded) << WideToUtf8(Previous) << " is not among the run's renames";
    }
}

INSTANTIATE_TEST_SUITE_P(Names, NameClashTest, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<FNameCase>& Info) { return std::string(Info.param.Name); });
} // namespace
