#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Settings/QuorifyCoreSettings.h"

#include "DefaultValueTestSupport.h"

#include "StandInHost/Objects/Properties.h"

using namespace Quorify;
using DefaultValueTests::ErrorOf;
using StandIn::EPropertyKind;

namespace
{
class StructDefaultValues : public ProjectFixture
{
protected:
    StructDefaultValues()
    {
        ContextHelpers::ResetUniqueNames();
        for (const wchar_t* Axis : {L"X", L"Y", L"Z"})
        {
            Vector.Property(EPropertyKind::Double, Axis);
            Rotator.Property(EPropertyKind::Double, Axis);
        }
        Pair.Property(EPropertyKind::Int, L"A");
        Pair.Property(EPropertyKind::Int, L"B");
        Settings.Property(EPropertyKind::Int, L"Count");
        Settings.Property(EPropertyKind::Str, L"Label");
    }

    // The default of a member of that struct type.
    std::wstring Format(const std::wstring& Text, const StandIn::StructRef& Struct)
    {
        return ContextHelpers::FormatDefaultValueFor(QRFY_FString(Text), Member(Struct).Get(), nullptr, nullptr,
                                                     nullptr)
            .GetData();
    }

    StandIn::PropertyRef Member(const StandIn::StructRef& Struct)
    {
        return Door.Property(EPropertyKind::Struct, L"Member" + std::to_wstring(++Members)).Of(Struct);
    }

    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    StandIn::StructRef Vector = Build.NativeStruct(L"Vector");
    StandIn::StructRef Rotator = Build.NativeStruct(L"Rotator");
    StandIn::StructRef Quat = Build.NativeStruct(L"Quat");
    StandIn::StructRef Transform = Build.NativeStruct(L"Transform");
    StandIn::StructRef Pair = Build.NativeStruct(L"Pair");
    StandIn::StructRef Settings = Build.NativeStruct(L"DoorSettings");
    int Members = 0;
};
} // namespace

TEST_F(StructDefaultValues, MathStructForms)
{
    const std::vector<std::tuple<StandIn::StructRef, std::wstring, std::wstring>> Cases{
        {Vector, L"()", L"{ }"},
        {Settings, L"()", L"{ }"},
        {Vector, L"0.000000,0.000000,0.000000", L"FVector::ZeroVector"},
        {Vector, L"1.000000,1.000000,1.000000", L"FVector::OneVector"},
        {Vector, L"1.500000,2.000000,0.000000", L"FVector { 1.5, 2.0, 0.0 }"},
        {Rotator, L"0.000000,0.000000,0.000000", L"FRotator::ZeroRotator"},
        {Rotator, L"1.000000,1.000000,1.000000", L"FRotator { 1.0, 1.0, 1.0 }"},
        // The engine's property text names the members and is read member by member (no type name).
        {Vector, L"(X=1.000000,Y=2.000000,Z=3.000000)", L"{ 1.0, 2.0, 3.0 }"},
        {Vector, L"(X=0.000000,Y=0.000000,Z=0.000000)", L"FVector::ZeroVector"},
        {Quat, L"(X=0.000000,Y=0.000000,Z=0.000000,W=1.000000)", L"FQuat::Identity"},
        {Quat, L"(X=0.500000,Y=0.000000,Z=0.000000,W=0.500000)", L"FQuat { 0.5, 0.0, 0.0, 0.5 }"},
        {Transform, L"0.000000,0.000000,0.000000|0.000000,0.000000,0.000000|1.000000,1.000000,1.000000",
         L"FTransform::Identity"},
        // Rotation first, then translation and scale.
        {Transform, L"1.000000,2.000000,3.000000|0.000000,90.000000,0.000000|1.000000,1.000000,1.000000",
         L"FTransform { FRotator { 0.0, 90.0, 0.0 }, FVector { 1.0, 2.0, 3.0 }, FVector::OneVector }"},
        // Any other struct text without names stays as it is when it is plain numbers; else it gives no initialiser.
        {Pair, L"1,2", L"1,2"},
        {Pair, L"1); Explode(", L""},
        {Pair, L"1,,2", L""},
        {Pair, L"A1B2C3", L""},
        // Every number part is a plain decimal number; any other part leaves the struct without initialiser.
        {Vector, L"1e5,-2,+3.500000", L"FVector { 1e5, -2, +3.5 }"},
        {Vector, L"1.000000,2.000000); Explode(", L""},
        {Vector, L"0,0,0x1", L""},
        {Rotator, L"0.000000,0.000000,0.000000;Explode()", L""},
        {Rotator, L"1, 2, 3", L""},
        {Quat, L"(X=0.500000,Y=0.000000,Z=0.000000,W=0.500000); Explode()", L""},
        {Quat, L"(X=0,Y=0,Z=0,W=1/*)", L""},
        {Quat, L"(X=,Y=0,Z=0,W=1)", L""},
        {Transform, L"0,0,0|0,0,0|1,1,1 }; Explode(); {", L""},
        // A number that is not finite is the limit of a double, and no constant is read from it.
        {Transform, L"1,2,3|0,90,0|nan,1,1",
         L"FTransform { FRotator { 0, 90, 0 }, FVector { 1, 2, 3 }, "
         L"FVector { std::numeric_limits<double>::quiet_NaN(), 1, 1 } }"},
        {Vector, L"inf,0.000000,0.000000", L"FVector { std::numeric_limits<double>::infinity(), 0.0, 0.0 }"},
        {Vector, L"(X=-inf,Y=0.000000,Z=0.000000)", L"{ -std::numeric_limits<double>::infinity(), 0.0, 0.0 }"},
        {Quat, L"(X=0.000000,Y=0.000000,Z=0.000000,W=nan)",
         L"FQuat { 0.0, 0.0, 0.0, std::numeric_limits<double>::quiet_NaN() }"},
        {Rotator, L"0,infinite,0", L""},
        // A number beyond single precision is a value the math structs (of doubles) hold, written as it is.
        {Vector, L"1e39,0.000000,0.000000", L"FVector { 1e39, 0.0, 0.0 }"},
        {Vector, L"(X=0.000000,Y=-1e39,Z=0.000000)", L"{ 0.0, -1e39, 0.0 }"},
        {Transform, L"0,0,0|0,1e39,0|1,1,1",
         L"FTransform { FRotator { 0, 1e39, 0 }, FVector::ZeroVector, FVector::OneVector }"},
    };
    for (const auto& [Struct, Text, Expected] : Cases)
    {
        EXPECT_EQ(Format(Text, Struct), Expected) << testing::PrintToString(Text);
    }
}

TEST_F(StructDefaultValues, MathStructFailures)
{
    EXPECT_EQ(ErrorOf<ContextHelperException>(
                  [&] { Format(L"(X=0.000000,Y=0.000000,Z=0.000000)", Quat); }),
              L"Quaternion should have had 4 parts to it");
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { Format(L"|", Transform); }), L"Transform has no parts to it");
    // A transform is translation, rotation and scale; another count of parts is refused.
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { Format(L"0,0,0|0,0,0", Transform); }),
              L"Transform should have had 3 parts to it");
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { Format(L"0,0,0|0,0,0|1,1,1|2,2,2", Transform); }),
              L"Transform should have had 3 parts to it");
    EXPECT_TRUE(ErrorOf<QRFY_FStringException>([&] { Format(L"x", Quat); })
                    .starts_with(L"LeftChop count exceeds string length"));
    EXPECT_TRUE(ErrorOf<QRFY_FStringException>([&] { Format(L"(1,2,3,4)", Quat); })
                    .starts_with(L"RightChopInline count exceeds string length"));
}

TEST_F(StructDefaultValues, ListedStructsOnly)
{
    Pair.RequiresListedDefault();
    EXPECT_EQ(Format(L"(A=1,B=2)", Pair), L"");
    EXPECT_EQ(Format(L"()", Pair), L"");
    GetCoreSettings()->SetDefaultValueStructs2({Pair.Get()});
    EXPECT_EQ(Format(L"(A=1,B=2)", Pair), L"{ 1, 2 }");
    GetCoreSettings()->SetDefaultValueStructs2({});
    GetCoreSettings()->SetDefaultValueStructs({Vector.Get(), Pair.Get()});
    EXPECT_EQ(Format(L"()", Pair), L"{ }");
}

TEST_F(StructDefaultValues, MembersFollowTheStructsOrder)
{
    StandIn::StructRef Outer = Build.NativeStruct(L"DoorState");
    Outer.Property(EPropertyKind::Int, L"Count");
    Outer.Property(EPropertyKind::Struct, L"Inner").Of(Pair);
    Outer.Property(EPropertyKind::Array, L"Values").Element(EPropertyKind::Int);
    Outer.Property(EPropertyKind::Text, L"Caption");
    Outer.Property(EPropertyKind::Str, L"Label");

    const std::vector<std::pair<std::wstring, std::wstring>> Cases{
        {L"(Count=5,Label=\"x\")", L"{ 5, { }, { }, FText::GetEmpty(), TEXT(\"x\") }"},
        // The text's order never decides the position; missing members take their constructed defaults.
        {L"(Label=\"x\",Count=5)", L"{ 5, { }, { }, FText::GetEmpty(), TEXT(\"x\") }"},
        {L"(Inner=(A=1,B=2),Count=5)", L"{ 5, { 1, 2 }, { }, FText::GetEmpty(), TEXT(\"\") }"},
        {L"(Values=(1,2),Inner=(B=3))", L"{ 0, { 0, 3 }, { 1, 2 }, FText::GetEmpty(), TEXT(\"\") }"},
        // A localised text is one value, commas included.
        {L"(Caption=NSLOCTEXT(\"Ns\", \"Key\", \"A, B\"),Count=1)",
         L"{ 1, { }, { }, FText::FromString(L\"NSLOCTEXT(\\\"Ns\\\", \\\"Key\\\", \\\"A, B\\\")\"), TEXT(\"\") }"},
        {L"(Count=1,Caption=NSLOCTEXT(\"Ns\", \"Key\", \"A, B\"))",
         L"{ 1, { }, { }, FText::FromString(L\"NSLOCTEXT(\\\"Ns\\\", \\\"Key\\\", \\\"A, B\\\")\"), TEXT(\"\") }"},
        // Quoted values keep their commas, equal signs and parentheses.
        {L"(Label=\"a,b=(c)\",Count=2)", L"{ 2, { }, { }, FText::GetEmpty(), TEXT(\"a,b=(c)\") }"},
        {L"(Label=\"say \\\"hi, there\\\"\")", L"{ 0, { }, { }, FText::GetEmpty(), TEXT(\"say \\\"hi, there\\\"\") }"},
        // Names are matched ignoring case.
        {L"(count=7)", L"{ 7, { }, { }, FText::GetEmpty(), TEXT(\"\") }"},
        // A name without value takes the member's constructed default.
        {L"(Label=\"x\",Count=)", L"{ 0, { }, { }, FText::GetEmpty(), TEXT(\"x\") }"},
        // So does a value that formats to no initialiser: every later member keeps its place.
        {L"(Count=,Label=\"x\")", L"{ 0, { }, { }, FText::GetEmpty(), TEXT(\"x\") }"},
        {L"(Count=5,Values=(),Label=\"x\")", L"{ 5, { }, { }, FText::GetEmpty(), TEXT(\"x\") }"},
    };
    for (const auto& [Text, Expected] : Cases)
    {
        EXPECT_EQ(Format(Text, Outer), Expected) << testing::PrintToString(Text);
    }

    // The host writes no initialiser for a reference to that class; the member still holds its place.
    StandIn::StructRef Link = Build.NativeStruct(L"DoorLink");
    Link.Property(EPropertyKind::Object, L"Target").Of(Build.NativeClass(L"Texture2D", Build.Object(), L"Engine"));
    Link.Property(EPropertyKind::Int, L"Count");
    EXPECT_EQ(Format(L"(Target=/Game/T.T,Count=2)", Link), L"{ nullptr, 2 }");
}

TEST_F(StructDefaultValues, MemberFailures)
{
    const std::vector<std::pair<std::wstring, std::wstring>> Cases{
        {L"(Missing=1)", L"(0) Field came back null during metadata lookup (its struct has no member Missing)"},
        {L"(Count=1,Count=2)", L"Struct default value already contains key"},
        {L"(Count=1,=)", L"(0) Key came back empty during default value lookup"},
        {L"(Count=1,Count=)", L"Key already exists during default value lookup"},
        {L"(Missing=)", L"(1) Field came back null during default value lookup (its struct has no member Missing)"},
        {L"(Missing=(1,2))",
         L"(2) Field came back null during default value lookup (its struct has no member Missing)"},
    };
    for (const auto& [Text, Expected] : Cases)
    {
        EXPECT_EQ(ErrorOf<ContextHelperException>([&, &Text = Text] { Format(Text, Settings); }), Expected)
            << testing::PrintToString(Text);
    }
    EXPECT_TRUE(ErrorOf<QRFY_FStringException>([&] { Format(L"=", Settings); })
                    .starts_with(L"LeftChopInline count exceeds string length"));

    // A member without a name is found for an empty key, which still cannot take a parenthesised value.
    Settings.Property(EPropertyKind::Array, L"").Element(EPropertyKind::Int);
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { Format(L"(=(1,2))", Settings); }),
              L"(1) Key came back empty during default value lookup");

    // The host lists an empty member.
    Settings.Record()->Properties.push_back(nullptr);
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { Format(L"(Count=1)", Settings); }),
              L"(3) Field came back null during metadata lookup");
}

TEST_F(StructDefaultValues, MembersThatKeepTheirRecordedDefaultsGiveNoInitialiser)
{
    ConversionContextManager Manager;
    const auto FormatWith = [&](const wchar_t* Text) {
        return ContextHelpers::FormatDefaultValueFor(QRFY_FString(Text), Member(Settings).Get(), nullptr, nullptr,
                                                     &Manager)
            .GetData();
    };
    const std::shared_ptr<IQCW_FProperty> Count = Settings.Get()->FindPropertyByName(L"Count");
    const std::shared_ptr<IQCW_FProperty> Label = Settings.Get()->FindPropertyByName(L"Label");
    Manager.SetPropertyDefaultValue(Count, QRFY_FString(L"5"));
    Manager.SetPropertyDefaultValue(Label, QRFY_FString(L"\"x\""));

    // Values are compared as the text gives them, before formatting.
    EXPECT_EQ(FormatWith(L"(Count=5,Label=\"x\")"), L"");
    EXPECT_EQ(FormatWith(L"(Label=\"x\",Count=5)"), L"");
    EXPECT_EQ(FormatWith(L"(Count=6,Label=\"x\")"), L"{ 6, TEXT(\"x\") }");
    // A member the text leaves out keeps its default when that is the recorded one.
    EXPECT_EQ(FormatWith(L"(Count=5)"), L"{ 5, TEXT(\"\") }");
    Manager.SetPropertyDefaultValue(Label, QRFY_FString(L"TEXT(\"\")"));
    EXPECT_EQ(FormatWith(L"(Count=5)"), L"");
    // A parenthesised member value always counts as changed.
    StandIn::StructRef Holder = Build.NativeStruct(L"Holder");
    Holder.Property(EPropertyKind::Struct, L"Inner").Of(Pair);
    Manager.SetPropertyDefaultValue(Holder.Get()->FindPropertyByName(L"Inner"), QRFY_FString(L"(A=1,B=2)"));
    EXPECT_EQ(ContextHelpers::FormatDefaultValueFor(QRFY_FString(L"(Inner=(A=1,B=2))"), Member(Holder).Get(), nullptr,
                                                    nullptr, &Manager)
                  .GetData(),
              L"{ { 1, 2 } }");
}
