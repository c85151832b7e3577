#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Contexts/FunctionConversionContext.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// How one parameter is passed, as the tests compare it.
struct Passing
{
    std::wstring Name;
    bool IsConst;
    bool IsReference;
    std::vector<std::wstring> ParamSpecifiers;

    // The defaulted comparison compares all four fields member by member, which lets EXPECT_EQ
    // compare whole vectors of Passing.
    bool operator==(const Passing&) const = default;
};

// Googletest finds this overload by argument-dependent lookup, so a failed comparison prints the
// quoted name, then " const" and "&" when those flags are set, then the specifiers, instead of raw
// bytes.
void PrintTo(const Passing& Value, std::ostream* Out)
{
    *Out << testing::PrintToString(Value.Name) << (Value.IsConst ? " const" : "") << (Value.IsReference ? "&" : "")
         << " " << testing::PrintToString(Value.ParamSpecifiers);
}

// The members below are initialised in declaration order, using Build from ProjectFixture, so Door
// exists before the tests add functions to it.
class FunctionConversionContextTest : public ProjectFixture
{
protected:
    // The manager pointer is set before FillFromFunction runs because the tests expect every
    // parameter and return context to carry that same pointer. The context is returned by value,
    // so each call starts from an empty context.
    FunctionConversionContext Fill(const StandIn::FunctionRef& Function, bool KeepParameterPassing = false)
    {
        FunctionConversionContext Context;
        Context.Manager = &Manager;
        Context.FillFromFunction(Function.Get(), KeepParameterPassing);
        return Context;
    }
    // Keeps the order of Context.Parameters, so the expected vectors must list the parameters in
    // the order they were declared.
    static std::vector<Passing> Parameters(const FunctionConversionContext& Context)
    {
        std::vector<Passing> Out;
        for (const FunctionParameterConversionContext& Parameter : Context.Parameters)
        {
            Out.push_back({Parameter.QuorifiedName.GetData(), Parameter.IsConst, Parameter.IsReference,
                           Parameter.ParamSpecifiers.ToStdVector()});
        }
        return Out;
    }
    // A function of Door with one parameter of every kind the passing rules tell apart.
    StandIn::FunctionRef EveryKind()
    {
        // Sixteen properties are added below, but only fifteen are expected back, because "Temp"
        // has its flags cleared and is not treated as a parameter.
        StandIn::FunctionRef Move = Door.Function(L"Move").Flags(FunctionFlags::BlueprintCallable);
        Move.Param(EPropertyKind::Struct, L"Where").Of(Vector);
        Move.Param(EPropertyKind::Str, L"Label");
        Move.Param(EPropertyKind::Array, L"Ids").Element(EPropertyKind::Int);
        Move.Param(EPropertyKind::Int, L"Count");
        Move.Param(EPropertyKind::Float, L"Speed");
        Move.Param(EPropertyKind::Bool, L"bFast");
        Move.Param(EPropertyKind::Enum, L"Mode").Of(Mode);
        Move.Param(EPropertyKind::Byte, L"Side").Of(Mode);
        Move.Param(EPropertyKind::Object, L"Target").Of(Build.Actor());
        // A delegate parameter refers to a signature function that is also created on Door.
        Move.Param(EPropertyKind::Delegate, L"OnDone").Of(Door.Function(L"OnDone__DelegateSignature"));
        Move.Param(EPropertyKind::Interface, L"Lock").Of(Lockable);
        // This interface parameter is an output, which the expected rows show as a non-const
        // reference, unlike "Lock".
        Move.Param(EPropertyKind::Interface, L"OutLock").Of(Lockable).Flags(PropertyFlags::OutParm);
        Move.Param(EPropertyKind::Struct, L"Hit")
            .Of(Vector)
            .Flags(PropertyFlags::OutParm | PropertyFlags::ReferenceParm);
        Move.Param(EPropertyKind::Struct, L"Result").Of(Vector).Flags(PropertyFlags::OutParm);
        Move.Param(EPropertyKind::Struct, L"Fixed")
            .Of(Vector)
            .Flags(PropertyFlags::ConstParm | PropertyFlags::ReferenceParm);
        // A local variable of the function: no parameter.
        Move.Param(EPropertyKind::Int, L"Temp").Record()->Flags = 0;
        return Move;
    }

    // Each context stores the address of this manager, so the contexts must not outlive the
    // fixture.
    ConversionContextManager Manager;
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    StandIn::StructRef Vector = Build.NativeStruct(L"Vector", L"CoreUObject");
    StandIn::EnumRef Mode = Build.NativeEnum(L"EMode").Entry(L"Fast");
    StandIn::ClassRef Lockable = Build.NativeInterface(L"Lockable");
};
} // namespace

TEST_F(FunctionConversionContextTest, ParametersOfCostlyKindsBecomeConstReferences)
{
    const FunctionConversionContext Context = Fill(EveryKind());
    EXPECT_EQ(Parameters(Context), (std::vector<Passing>{
                                       {L"Where", true, true, {}},
                                       {L"Label", true, true, {}},
                                       {L"Ids", true, true, {}},
                                       {L"Count", false, false, {}},
                                       {L"Speed", false, false, {}},
                                       {L"bFast", false, false, {}},
                                       {L"Mode", false, false, {}},
                                       {L"Side", false, false, {}},
                                       {L"Target", false, false, {}},
                                       {L"OnDone", false, false, {}},
                                       // An interface that is no output is const.
                                       {L"Lock", true, false, {}},
                                       {L"OutLock", false, true, {}},
                                       // A reference that is an output as well is marked "Ref".
                                       {L"Hit", false, true, {L"Ref"}},
                                       {L"Result", false, true, {}},
                                       {L"Fixed", true, true, {}},
                                   }));
    // Only parameters that are both const and references are listed here; "Lock" is const but not
    // a reference, and "Hit" and "Result" are references but not const.
    EXPECT_EQ(Context.ConstRefParameterNames.ToStdVector(),
              (std::vector<std::wstring>{L"Where", L"Label", L"Ids", L"Fixed"}));
    EXPECT_FALSE(Context.ReturnValue.has_value());
    for (const FunctionParameterConversionContext& Parameter : Context.Parameters)
    {
        EXPECT_EQ(Parameter.Manager, &Manager);
        EXPECT_TRUE(Parameter.DisplayName.IsEmpty());
    }
    // Index 8 is "Target", an object of the actor class, which is rendered as a pointer type.
    EXPECT_EQ(Context.Parameters[8].CppType.GetData(), L"AActor*") << "parameters have the parameter form";

    // Keeping the host's passing: only what the host passes by reference stays a reference.
    const FunctionConversionContext Kept = Fill(EveryKind(), true);
    const std::vector<Passing> KeptParameters = Parameters(Kept);
    EXPECT_EQ(KeptParameters[0], (Passing{L"Where", false, false, {}}));
    EXPECT_EQ(KeptParameters[1], (Passing{L"Label", false, false, {}}));
    // Index 12 is "Hit", which the host itself passes by reference as an output, so it keeps the
    // same passing and its "Ref" marker in both modes.
    EXPECT_EQ(KeptParameters[12], (Passing{L"Hit", false, true, {L"Ref"}}));
    // "Fixed" remains because the host flags it as ConstParm and ReferenceParm.
    EXPECT_EQ(Kept.ConstRefParameterNames.ToStdVector(), std::vector<std::wstring>{L"Fixed"});
}

TEST_F(FunctionConversionContextTest, NamesDisplayNamesAndMovedCategory)
{
    // The space in the function name is removed for TypeName, giving "OpenDoor", while
    // OriginalName keeps "Open Door".
    StandIn::FunctionRef Open = Door.Function(L"Open Door")
                                    .Flags(FunctionFlags::BlueprintCallable)
                                    .Meta(L"Category", L"Doors")
                                    .Meta(L"ToolTip", L"Opens it");
    Open.Param(EPropertyKind::Int, L"My Param");
    Open.Param(EPropertyKind::Int, L"Door-Key");
    // This name contains a quote and a backslash, so the DisplayName specifier must escape both
    // inside its string literal.
    Open.Param(EPropertyKind::Int, L"Say \"Hi\"\\");
    // The expected row shows that the name drops both control characters, while the display name
    // keeps only the carriage return, escaped as \r.
    Open.Param(EPropertyKind::Int, L"Two\nLines\r");

    const FunctionConversionContext Context = Fill(Open);
    EXPECT_EQ(Context.TypeName.GetData(), L"OpenDoor");
    EXPECT_EQ(Context.OriginalName, L"Open Door");
    EXPECT_TRUE(Context.Function == Open.Get());
    // Category moves from the metadata into the specifiers, while ToolTip stays in MetaSpecifiers,
    // and both values are quoted.
    EXPECT_EQ(Context.Specifiers.ToStdVector(),
              (std::vector<std::wstring>{L"BlueprintCallable", L"Category=\"Doors\""}));
    EXPECT_EQ(Context.MetaSpecifiers.ToStdVector(), std::vector<std::wstring>{L"ToolTip=\"Opens it\""});

    // A name that differs only by its spaces keeps no display name; the value is escaped for its literal.
    EXPECT_EQ(Parameters(Context), (std::vector<Passing>{
                                       {L"MyParam", false, false, {}},
                                       {L"DoorKey", false, false, {L"DisplayName = \"Door-Key\""}},
                                       {L"SayHi", false, false, {L"DisplayName = \"Say \\\"Hi\\\"\\\\\""}},
                                       {L"TwoLines", false, false, {L"DisplayName = \"TwoLines\\r\""}},
                                   }));
    // "My Param" differs from "MyParam" only by its space, so it gets neither a DisplayName value
    // nor a specifier.
    EXPECT_TRUE(Context.Parameters[0].DisplayName.IsEmpty());
    EXPECT_EQ(Context.Parameters[1].DisplayName.GetData(), L"Door-Key");
    // DisplayName keeps the raw text; escaping happens only in the specifier string.
    EXPECT_EQ(Context.Parameters[2].DisplayName.GetData(), L"Say \"Hi\"\\");
}

TEST_F(FunctionConversionContextTest, NetValidationAndPureFlags)
{
    struct Row
    {
        const wchar_t* Name;
        uint32_t Flags;
        bool IsNetFunction;
        bool HasValidation;
    };
    // NetValidate alone turns on HasValidation without IsNetFunction, so the two flags are checked
    // independently. The Net flag together with a server, client or multicast flag makes a net
    // function.
    for (const Row& Case : std::vector<Row>{
             {L"Serve",
              FunctionFlags::NetServer | FunctionFlags::Net | FunctionFlags::NetReliable | FunctionFlags::NetValidate,
              true, true},
             {L"Tell", FunctionFlags::NetClient | FunctionFlags::Net, true, false},
             {L"Broadcast", FunctionFlags::NetMulticast | FunctionFlags::Net, true, false},
             {L"Check", FunctionFlags::NetValidate, false, true},
             {L"Local", FunctionFlags::BlueprintCallable, false, false},
         })
    {
        // Each row creates a new function on Door, and the row name is printed on failure to show
        // which case broke.
        const FunctionConversionContext Context = Fill(Door.Function(Case.Name).Flags(Case.Flags));
        EXPECT_EQ(Context.IsNetFunction, Case.IsNetFunction) << testing::PrintToString(Case.Name);
        EXPECT_EQ(Context.HasValidation, Case.HasValidation) << testing::PrintToString(Case.Name);
    }

    // "BlueprintPure" needs a result: a return value or an output parameter.
    EXPECT_EQ(Fill(Door.Function(L"Pure").Flags(FunctionFlags::BlueprintCallable | FunctionFlags::BlueprintPure))
                  .Specifiers.ToStdVector(),
              std::vector<std::wstring>{L"BlueprintCallable"});
    // One return value is enough to keep BlueprintPure; an output parameter works the same way, as
    // checked next.
    StandIn::FunctionRef WithReturn =
        Door.Function(L"PureWithReturn").Flags(FunctionFlags::BlueprintCallable | FunctionFlags::BlueprintPure);
    WithReturn.Return(EPropertyKind::Int);
    EXPECT_EQ(Fill(WithReturn).Specifiers.ToStdVector(),
              (std::vector<std::wstring>{L"BlueprintCallable", L"BlueprintPure"}));
    StandIn::FunctionRef WithOutput =
        Door.Function(L"PureWithOutput").Flags(FunctionFlags::BlueprintCallable | FunctionFlags::BlueprintPure);
    WithOutput.Param(EPropertyKind::Int, L"Value").Flags(PropertyFlags::OutParm);
    EXPECT_EQ(Fill(WithOutput).Specifiers.ToStdVector(),
              (std::vector<std::wstring>{L"BlueprintCallable", L"BlueprintPure"}));
}

TEST_F(FunctionConversionContextTest, ReturnValues)
{
    StandIn::FunctionRef Locate = Door.Function(L"Locate");
    Locate.Param(EPropertyKind::Int, L"Index");
    Locate.Return(EPropertyKind::Struct).Of(Vector);

    const FunctionConversionContext Context = Fill(Locate);
    // ASSERT stops the test here, so the dereferences below never touch an empty optional.
    ASSERT_TRUE(Context.ReturnValue.has_value());
    EXPECT_EQ(Context.ReturnValue->QuorifiedName.GetData(), L"ReturnValue");
    EXPECT_EQ(Context.ReturnValue->CppType.GetData(), L"FVector");
    EXPECT_EQ(Context.ReturnValue->Manager, &Manager);
    // By default a struct return value becomes a const reference, just like a struct parameter.
    EXPECT_TRUE(Context.ReturnValue->IsConst && Context.ReturnValue->IsReference);
    EXPECT_EQ(Context.Parameters.Num(), 1) << "the return value is no parameter";
    EXPECT_TRUE(Context.ConstRefParameterNames.ToStdVector().empty()) << "nor listed with them";

    // With the host's passing kept, the same struct return is returned by value.
    const FunctionConversionContext Kept = Fill(Locate, true);
    EXPECT_FALSE(Kept.ReturnValue->IsConst || Kept.ReturnValue->IsReference);

    StandIn::FunctionRef Count = Door.Function(L"Count");
    Count.Return(EPropertyKind::Int);
    // An int return never becomes a reference.
    EXPECT_FALSE(Fill(Count).ReturnValue->IsReference);
    StandIn::FunctionRef Find = Door.Function(L"Find");
    // When the host marks the return value as a reference, it stays a reference but is not made
    // const.
    Find.Return(EPropertyKind::Struct).Of(Vector).Flags(PropertyFlags::ReferenceParm);
    const FunctionConversionContext Found = Fill(Find);
    EXPECT_TRUE(Found.ReturnValue->IsReference);
    EXPECT_FALSE(Found.ReturnValue->IsConst);

    // A function with no parameters and no return leaves both empty instead of throwing.
    const FunctionConversionContext Empty = Fill(Door.Function(L"Nothing"));
    EXPECT_EQ(Empty.Parameters.Num(), 0);
    EXPECT_FALSE(Empty.ReturnValue.has_value());
}

TEST_F(FunctionConversionContextTest, Failures)
{
    StandIn::ClassRef Native = Build.NativeClass(L"NativeDoor", Build.Actor());
    // An empty name on a native class fails with a FunctionConversionContextException, whose
    // message ends in ", " after the empty name.
    EXPECT_EQ(ErrorMessageOf<FunctionConversionContextException>([&] { Fill(Native.Function(L"")); }),
              L"Received empty Quorified type name for function, ");

    // A parameter's failure passes through; the parameters filled before stay.
    StandIn::FunctionRef Broken = Door.Function(L"Broken");
    Broken.Param(EPropertyKind::Int, L"Fine");
    Broken.Param(EPropertyKind::Map, L"NoKey");
    // The context is built by hand instead of through Fill so that it is still there after the
    // throw and can be inspected.
    FunctionConversionContext Context;
    Context.Manager = &Manager;
    // A map parameter without a key property throws a FieldConversionContextException, which
    // FillFromFunction passes on unchanged.
    EXPECT_EQ(ErrorMessageOf<FieldConversionContextException>([&] { Context.FillFromFunction(Broken.Get(), false); }),
              L"MapProperty, NoKey returned a null key property");
    // There are two entries, so the entry for "NoKey" had already been added when its own fill
    // threw.
    EXPECT_EQ(Context.Parameters.Num(), 2);
    EXPECT_EQ(Context.Parameters[0].QuorifiedName.GetData(), L"Fine");
}
