/*
 * Tests how CodeBuilder::Constructor writes a class constructor. The declaration goes into the
 * emitted type's public functions and the definition is appended to the builder's source code; for
 * a merged class, the body is also kept on the emitted type. The local helper Construct runs one
 * Constructor call on a fresh builder and returns those three texts, together with whether
 * "<limits>" joined the source includes. The tests cover the parent constructor kinds, component
 * creation, attachment, relative transforms and bindings, non-finite transform values, escaping of
 * names inside TEXT literals, and subobject names chosen before emission.
 */
#include "CodeGenTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
// The variable and component names are both Name, and the socket "None" means no socket argument
// is written. A component whose Parent is "None" is set as the root component.
CodeBuilder::ComponentArgs Component(const wchar_t* Name, const wchar_t* Class, const wchar_t* Parent,
                                     bool IsScene = true)
{
    CodeBuilder::ComponentArgs Out;
    Out.VariableName = QRFY_FString(Name);
    Out.ComponentName = QRFY_FString(Name);
    Out.ComponentClass = QRFY_FString(Class);
    Out.IsSceneComponent = IsScene;
    Out.Parent = QRFY_FString(Parent);
    Out.Socket = QRFY_FString(L"None");
    return Out;
}

// Only the class name is set, which is all the constructor text uses in these tests.
CodeBuilder::ClassArgs BareDoor()
{
    CodeBuilder::ClassArgs Args;
    Args.ClassName = QRFY_FString(L"ADoor");
    return Args;
}

// The texts of one Constructor call: the declaration, the source definition, the body kept on the
// emitted type, and whether "<limits>" was added.
struct Constructed
{
    std::wstring Declaration;
    std::wstring Definition;
    std::wstring KeptBody;
    bool IncludesLimits = false;
};

Constructed Construct(const CodeBuilder::ClassArgs& Args)
{
    CodeBuilder Builder;
    Builder.Constructor(Args);
    // The emitted type is looked up by class name, where Constructor wrote the declaration and
    // kept body.
    const CodeBuilder::EmittedType& Type = Builder.EmittedTypes[Args.ClassName];
    return Constructed{Type.PublicFunctions.GetData(), Builder.SourceCode.GetData(), Type.ConstructorBody.GetData(),
                       Builder.SourceIncludes.contains(QRFY_FString(L"<limits>"))};
}
} // namespace

TEST(ConstructorEmission, EmptyConstructorInBothForms)
{
    CodeBuilder::ClassArgs Args = BareDoor();
    // Kinds 0 and 1 both give a default constructor with no initializer list.
    for (const int32_t Kind : {0, 1})
    {
        Args.ParentConstructorKind = Kind;
        const Constructed Plain = Construct(Args);
        EXPECT_EQ(Plain.Declaration, L"\tADoor();\n");
        EXPECT_EQ(Plain.Definition, L"ADoor::ADoor()\n{\n}\n\n");
    }
    // Kind 2 takes an FObjectInitializer and forwards it to Super in the initializer list.
    Args.ParentConstructorKind = 2;
    const Constructed WithInitializer = Construct(Args);
    EXPECT_EQ(WithInitializer.Declaration, L"\tADoor(const FObjectInitializer& ObjectInitializer);\n");
    EXPECT_EQ(WithInitializer.Definition,
              L"ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n}\n\n");
}

TEST(ConstructorEmission, ComponentsAreCreatedPlacedAndBound)
{
    CodeBuilder::ClassArgs Args = BareDoor();
    Args.Functions.Add(Function(L"OnMeshHit"));
    Args.Functions.Add(Function(L"OnStopped"));
    Args.Functions.Add(Function(L"HandleOpened"));
    Args.Properties.Add(Property(L"OnOpened", L"FOnOpened"));

    // The root ignores its own transform; a transform within 1e-4 of the identity is not written.
    CodeBuilder::ComponentArgs Root = Component(L"Root", L"USceneComponent", L"None");
    // This offset never appears in the output, because the root component writes no transform of
    // its own.
    Root.RelativeTransform.Translation.X = 50.0;
    CodeBuilder::ComponentArgs Mesh = Component(L"Mesh", L"UStaticMeshComponent", L"Root");
    // Only the translation differs, so the identity rotation is written as FQuat::Identity and the
    // unit scale as FVector::OneVector.
    Mesh.RelativeTransform.Translation.X = 100.0;
    // A binding holds the address of an element of Args.Functions, so all the functions are added
    // before any address is taken.
    Mesh.Bindings.Add({QRFY_FString(L"OnComponentHit"), &Args.Functions[0]});
    CodeBuilder::ComponentArgs Lamp = Component(L"Lamp", L"UPointLightComponent", L"Mesh");
    // An empty socket, unlike "None", adds a TEXT("") socket argument to AttachToComponent.
    Lamp.Socket = QRFY_FString();
    // Rotation components are printed to six decimals, so 0.70710678 becomes 0.707107; the zero
    // translation becomes FVector::ZeroVector.
    Lamp.RelativeTransform.Rotation = {0.0, 0.0, 0.70710678, 0.70710678};
    Lamp.RelativeTransform.Scale = {2.0, 2.0, 2.0};
    CodeBuilder::ComponentArgs Near = Component(L"Near", L"UArrowComponent", L"Mesh");
    // 0.00005 is within 1e-4 of the identity, so no SetRelativeTransform line is written for Near.
    Near.RelativeTransform.Translation.Y = 0.00005;
    // A component that is not a scene component gets neither an attachment nor a transform: only
    // its creation and its binding.
    CodeBuilder::ComponentArgs Move = Component(L"Move", L"UMovementComponent", L"Root", false);
    Move.Bindings.Add({QRFY_FString(L"OnStop"), &Args.Functions[1]});
    for (const auto& Each : {Root, Mesh, Lamp, Near, Move})
    {
        Args.Components.Add(Each);
    }
    // Delegate bindings on properties are written after all the component blocks; the components
    // are written in the order they were added.
    Args.DelegateBindings.Add({&Args.Properties[0], &Args.Functions[2]});

    EXPECT_EQ(Construct(Args).Definition,
              L"ADoor::ADoor()\n{\n"
              L"\tRoot = CreateDefaultSubobject<USceneComponent>(TEXT(\"Root\"));\n"
              L"\tSetRootComponent(Root);\n\n"
              L"\tMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT(\"Mesh\"));\n"
              L"\tMesh->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);\n"
              L"\tMesh->SetRelativeTransform(FTransform(FQuat::Identity, FVector(100.0, 0.0, 0.0), "
              L"FVector::OneVector));\n"
              L"\tMesh->OnComponentHit.AddDynamic(this, &ADoor::OnMeshHit);\n\n"
              L"\tLamp = CreateDefaultSubobject<UPointLightComponent>(TEXT(\"Lamp\"));\n"
              L"\tLamp->AttachToComponent(Mesh, FAttachmentTransformRules::KeepRelativeTransform, TEXT(\"\"));\n"
              L"\tLamp->SetRelativeTransform(FTransform(FQuat(0.0, 0.0, 0.707107, 0.707107), FVector::ZeroVector, "
              L"FVector(2.0, 2.0, 2.0)));\n\n"
              L"\tNear = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Near\"));\n"
              L"\tNear->AttachToComponent(Mesh, FAttachmentTransformRules::KeepRelativeTransform);\n\n"
              L"\tMove = CreateDefaultSubobject<UMovementComponent>(TEXT(\"Move\"));\n"
              L"\tMove->OnStop.AddDynamic(this, &ADoor::OnStopped);\n"
              L"\tOnOpened.AddDynamic(this, &ADoor::HandleOpened);\n"
              L"}\n\n");
}

TEST(ConstructorEmission, ATransformThatIsNotFiniteIsWrittenWithTheLimitsOfADouble)
{
    // Non-finite values have no numeric literal, so they are written as numeric_limits
    // expressions, which is what pulls "<limits>" into the source includes.
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const std::wstring Inf = L"std::numeric_limits<double>::infinity()";
    const std::wstring Nan = L"std::numeric_limits<double>::quiet_NaN()";
    struct Row
    {
        const char* Name;
        QRFY_FTransform Transform;
        const wchar_t* Parent;
        // The whole transform line after "\tMesh->"; empty for none.
        std::wstring Line;
        bool IncludesLimits;
    };
    const auto Transform = [](QRFY_FQuat Rotation, QRFY_FVector Translation, QRFY_FVector Scale) {
        QRFY_FTransform Out;
        Out.Rotation = Rotation;
        Out.Translation = Translation;
        Out.Scale = Scale;
        return Out;
    };
    const QRFY_FQuat Identity{0.0, 0.0, 0.0, 1.0};
    const std::vector<Row> Rows = {
        {"InfiniteTranslation", Transform(Identity, {Infinity, 0.0, -Infinity}, {1.0, 1.0, 1.0}), L"Root",
         L"FTransform(FQuat::Identity, FVector(" + Inf + L", 0.0, -" + Inf + L"), FVector::OneVector)", true},
        {"NaNScaleWithItsSign", Transform(Identity, {0.0, 0.0, 0.0}, {NaN, -NaN, 2.0}), L"Root",
         L"FTransform(FQuat::Identity, FVector::ZeroVector, FVector(" + Nan + L", -" + Nan + L", 2.0))", true},
        {"NaNRotation", Transform({0.0, 0.0, 0.0, NaN}, {100.0, 0.0, 0.0}, {1.0, 1.0, 1.0}), L"Root",
         L"FTransform(FQuat(0.0, 0.0, 0.0, " + Nan + L"), FVector(100.0, 0.0, 0.0), FVector::OneVector)", true},
        {"FiniteNeedsNoHeader", Transform(Identity, {100.0, 0.0, 0.0}, {1.0, 1.0, 1.0}), L"Root",
         L"FTransform(FQuat::Identity, FVector(100.0, 0.0, 0.0), FVector::OneVector)", false},
        // Beyond single precision, but a double: the number as printed.
        {"BeyondSinglePrecision", Transform(Identity, {1e39, 0.0, 0.0}, {1.0, 1.0, 1.0}), L"Root",
         L"FTransform(FQuat::Identity, FVector(999999999999999939709166371603178586112.0, 0.0, 0.0), "
         L"FVector::OneVector)",
         false},
        // The root keeps the actor's transform, whatever its own is.
        {"InfiniteRootWritesNoTransform", Transform(Identity, {Infinity, 0.0, 0.0}, {1.0, 1.0, 1.0}), L"None", L"",
         false},
    };
    for (const Row& Each : Rows)
    {
        SCOPED_TRACE(Each.Name);
        // Each row runs once plain and once as a merged class; the transform line must also appear
        // in the kept body only when merged.
        for (const bool Merged : {false, true})
        {
            CodeBuilder::ClassArgs Args = BareDoor();
            Args.IsRequorify = Merged;
            Args.Components.Add(Component(L"Mesh", L"UStaticMeshComponent", Each.Parent));
            Args.Components[0].RelativeTransform = Each.Transform;
            const Constructed Result = Construct(Args);
            const std::wstring Line = L"\tMesh->SetRelativeTransform(" + Each.Line + L");\n";
            // The transform line is present exactly when the row expects one.
            EXPECT_EQ(Result.Definition.find(Line) != std::wstring::npos, !Each.Line.empty()) << Result.Definition;
            EXPECT_EQ(Result.KeptBody.find(Line) != std::wstring::npos, Merged && !Each.Line.empty())
                << Result.KeptBody;
            // No other SetRelativeTransform call is written either, which rules out a malformed
            // variant of the line.
            EXPECT_EQ(Result.Definition.find(L"SetRelativeTransform") != std::wstring::npos, !Each.Line.empty());
            EXPECT_EQ(Result.IncludesLimits, Each.IncludesLimits);
        }
    }
}

// The names land inside TEXT("...") literals, so quotes, backslashes and line breaks are escaped
// and the injected text stays inside the string.
TEST(ConstructorEmission, ComponentAndSocketNamesAreEscapedForTheirLiterals)
{
    CodeBuilder::ClassArgs Args = BareDoor();
    CodeBuilder::ComponentArgs Root = Component(L"Root", L"USceneComponent", L"None");
    // Only the literal is affected: the variable name, Root, is still used as written.
    Root.ComponentName = QRFY_FString(L"Root\")); Evil(); (TEXT(\"");
    CodeBuilder::ComponentArgs Arm = Component(L"Arm", L"USceneComponent", L"Root");
    // The backslash, the quote and the line break become \\, \" and \n in the socket literal.
    Arm.Socket = QRFY_FString(L"Hand\\\"\n");
    Args.Components.Add(Root);
    Args.Components.Add(Arm);
    const std::wstring Body = Construct(Args).Definition;
    EXPECT_NE(Body.find(L"TEXT(\"Root\\\")); Evil(); (TEXT(\\\"\")"), std::wstring::npos) << Body;
    EXPECT_NE(Body.find(L"KeepRelativeTransform, TEXT(\"Hand\\\\\\\"\\n\"));"), std::wstring::npos) << Body;
}

// A merged class declares no constructor; its body is kept without braces, and the definition
// wraps the same body.
TEST(ConstructorEmission, AMergedClassKeepsItsBodyAndDeclaresNothing)
{
    CodeBuilder::ClassArgs Args = BareDoor();
    Args.IsRequorify = true;
    Args.Components.Add(Component(L"Root", L"USceneComponent", L"None"));
    const Constructed Merged = Construct(Args);
    const std::wstring Body = L"\tRoot = CreateDefaultSubobject<USceneComponent>(TEXT(\"Root\"));\n"
                              L"\tSetRootComponent(Root);\n";
    EXPECT_EQ(Merged.Declaration, L"");
    EXPECT_EQ(Merged.KeptBody, Body);
    EXPECT_EQ(Merged.Definition, L"ADoor::ADoor()\n{\n" + Body + L"}\n\n");
}

TEST(ConstructorEmission, AComponentIsCreatedUnderTheSubobjectNameTheContextsChose)
{
    // The name is chosen once, before emission (Contexts/SubobjectNames): the builder writes it as it is, and a
    // component without one keeps its own.
    CodeBuilder::ClassArgs Args = BareDoor();
    CodeBuilder::ComponentArgs Renamed = Component(L"T\u00fcr", L"USceneComponent", L"None");
    // The subobject name is used only inside TEXT(...); the variable keeps the name Tür.
    Renamed.SubobjectName = QRFY_FString(L"T\u00fcr_DUPLICATE_3");
    Args.Components.Add(Renamed);
    Args.Components.Add(Component(L"Frame", L"USceneComponent", L"T\u00fcr"));
    const std::wstring Body = Construct(Args).Definition;
    // Non-ASCII text is written as it is; WideToUtf8 makes the failure output readable.
    EXPECT_NE(Body.find(L"T\u00fcr = CreateDefaultSubobject<USceneComponent>(TEXT(\"T\u00fcr_DUPLICATE_3\"));"),
              std::wstring::npos)
        << WideToUtf8(Body);
    EXPECT_NE(Body.find(L"Frame = CreateDefaultSubobject<USceneComponent>(TEXT(\"Frame\"));"), std::wstring::npos)
        << WideToUtf8(Body);
}
