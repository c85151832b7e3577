/*
 * Checks how ContextHelpers builds a default value when an asset gives none, reads a class
 * default, finds the nearest native class and names user-defined enums. The fixture resets the
 * helper's unique names, then builds BP_Door_C over the native Actor class. Each test adds
 * properties to Door and compares the returned text. Construct always passes a null manager, so
 * kinds that need a ConversionContextManager fail through it. The user-enum test passes a real
 * manager, then registers a generated name to change the output.
 */
#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Settings/QuorifyCoreSettings.h"

#include "DefaultValueTestSupport.h"

#include "Host/QCW_Objects.h"
#include "StandInHost/Objects/Properties.h"

using namespace Quorify;
using DefaultValueTests::ErrorOf;
using StandIn::EPropertyKind;

namespace
{
class DefaultConstruction : public ProjectFixture
{
protected:
    // Runs before every test, so generated names do not depend on which tests ran earlier.
    DefaultConstruction() { ContextHelpers::ResetUniqueNames(); }

    // No manager is given, so a byte property over a user enum throws here instead of being named.
    static std::wstring Construct(const StandIn::PropertyRef& Property)
    {
        return ContextHelpers::ConstructDefaultValue(*Property.Get(), nullptr).GetData();
    }

    // Value is seeded with Start so a test can see whether the call wrote anything. With empty
    // defaults turned off, Angle comes back as an empty string rather than "start", so the call
    // still replaced it.
    std::wstring ClassDefault(const StandIn::PropertyRef& Property, const wchar_t* Start = L"start")
    {
        QRFY_FString Value(Start);
        ContextHelpers::GetClassDefaultValue(Door.Get(), Property.Get(), Value, nullptr);
        return Value.GetData();
    }

    // Door derives straight from Actor, a native class, which the native-class lookup relies on.
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
};
} // namespace

TEST_F(DefaultConstruction, EveryKind)
{
    StandIn::FunctionRef Signature = Door.Function(L"OnOpened__DelegateSignature");
    // Red is listed with 3 and Blue follows it. The expected "ETeam::Red" shows that the default
    // names the first entry rather than looking for a zero value.
    StandIn::EnumRef Team = Build.NativeEnum(L"ETeam").Entry(L"Red", 3).Entry(L"Blue");
    // Numbers get 0 or 0.0, references get nullptr and names get NAME_NONE. Delegates, containers
    // and structs get an empty brace list.
    const std::vector<std::pair<StandIn::PropertyRef, const wchar_t*>> Cases{
        {Door.Property(EPropertyKind::Bool, L"bOpen"), L"false"},
        {Door.Property(EPropertyKind::Byte, L"Level"), L"0"},
        {Door.Property(EPropertyKind::Byte, L"Side").Of(Team), L"ETeam::Red"},
        {Door.Property(EPropertyKind::MulticastDelegate, L"OnOpened").Of(Signature), L"{ }"},
        {Door.Property(EPropertyKind::Int, L"Count"), L"0"},
        {Door.Property(EPropertyKind::Int64, L"Ticks"), L"0"},
        {Door.Property(EPropertyKind::Float, L"Speed"), L"0.0"},
        {Door.Property(EPropertyKind::Double, L"Angle"), L"0.0"},
        {Door.Property(EPropertyKind::Object, L"Target").Of(Build.Actor()), L"nullptr"},
        {Door.Property(EPropertyKind::Class, L"Spawns"), L"nullptr"},
        {Door.Property(EPropertyKind::WeakObject, L"Watcher").Of(Build.Actor()), L"nullptr"},
        {Door.Property(EPropertyKind::SoftObject, L"Mesh").Of(Build.Object()), L"nullptr"},
        {Door.Property(EPropertyKind::SoftClass, L"Lazy"), L"nullptr"},
        {Door.Property(EPropertyKind::Interface, L"Lock").Of(Build.NativeInterface(L"Lockable")), L"nullptr"},
        {Door.Property(EPropertyKind::Name, L"Tag"), L"NAME_NONE"},
        {Door.Property(EPropertyKind::Str, L"Label"), L"TEXT(\"\")"},
        {Door.Property(EPropertyKind::Text, L"Caption"), L"FText::GetEmpty()"},
        {Door.Property(EPropertyKind::Array, L"Keys"), L"{ }"},
        {Door.Property(EPropertyKind::Map, L"Codes"), L"{ }"},
        {Door.Property(EPropertyKind::Set, L"Tags"), L"{ }"},
        {Door.Property(EPropertyKind::Struct, L"Where").Of(Build.NativeStruct(L"Vector")), L"{ }"},
        {Door.Property(EPropertyKind::Delegate, L"OnLocked").Of(Signature), L"{ }"},
    };
    for (const auto& [Property, Expected] : Cases)
    {
        // Printing the property name tells which row of the table failed.
        EXPECT_EQ(Construct(Property), Expected) << testing::PrintToString(Property.Record()->Name);
    }
}

TEST_F(DefaultConstruction, Failures)
{
    // The plain enum kind is refused outright rather than given an enumerator.
    EXPECT_EQ(ErrorOf<ContextHelperException>(
                  [&] { Construct(Door.Property(EPropertyKind::Enum, L"State").Of(Build.NativeEnum(L"EState"))); }),
              L"FEnum properties are deprecated in OE so this shouldn't be happening");
    // A user-defined enum is named through the context manager.
    StandIn::EnumRef Colors = Build.UserEnum(L"Colors").Entry(L"NewEnumerator0", L"Light Red");
    // A byte over a user enum needs the manager for its name, and Construct passes none.
    EXPECT_EQ(ErrorOf<ContextHelperException>(
                  [&] { Construct(Door.Property(EPropertyKind::Byte, L"Color").Of(Colors)); }),
              L"Null manager when looking for default value");
    // A kind outside the table.
    const auto Other = std::make_shared<StandIn::PropertyWrapper<StandIn::DefaultFProperty>>(
        StandIn::MakePropertyRecord(EPropertyKind::Int, L"FieldPath"));
    // The record says Int, yet the wrapper is the generic DefaultFProperty and the call reports
    // the type unsupported. So the wrapper's type, not the record's kind, picks the case.
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { ContextHelpers::ConstructDefaultValue(*Other, nullptr); }),
              L"Type not supported so cannot construct default value");
}

TEST_F(DefaultConstruction, ClassDefaults)
{
    // A stored default comes back exactly as written.
    EXPECT_EQ(ClassDefault(Door.Property(EPropertyKind::Float, L"Speed").Default(L"100.000000")), L"100.000000");
    EXPECT_EQ(ClassDefault(Door.Property(EPropertyKind::Int, L"Count").Default(L"0")), L"0");
    // Empty texts and empty string literals take the constructed value while the setting asks for it.
    StandIn::PropertyRef Angle = Door.Property(EPropertyKind::Double, L"Angle");
    StandIn::PropertyRef Label = Door.Property(EPropertyKind::Str, L"Label").Default(L"\"\"");
    StandIn::PropertyRef Caption = Door.Property(EPropertyKind::Text, L"Caption").Default(L"\"x\"");
    // Angle has no stored default and gets its constructed 0.0. Label's stored empty literal
    // becomes TEXT(""), and Caption's non-empty text is returned as stored.
    EXPECT_EQ(ClassDefault(Angle), L"0.0");
    EXPECT_EQ(ClassDefault(Label), L"TEXT(\"\")");
    EXPECT_EQ(ClassDefault(Caption), L"\"x\"");
    // With the setting off, a property with no stored default yields an empty string, and an empty
    // literal is kept as written.
    GetCoreSettings()->SetInitializeEmptyDefaults(false);
    EXPECT_EQ(ClassDefault(Angle), L"");
    EXPECT_EQ(ClassDefault(Label), L"\"\"");
}

TEST_F(DefaultConstruction, ClassDefaultFailuresAndEmptyHandles)
{
    StandIn::PropertyRef Speed = Door.Property(EPropertyKind::Float, L"Speed").Default(L"1.000000");
    QRFY_FString Value(L"kept");
    // A null class or a null property returns without throwing and leaves Value as it was.
    ContextHelpers::GetClassDefaultValue(nullptr, Speed.Get(), Value, nullptr);
    ContextHelpers::GetClassDefaultValue(Door.Get(), nullptr, Value, nullptr);
    EXPECT_EQ(Value.GetData(), L"kept");

    // Without a default object the lookup throws before writing, so Value still holds "kept".
    Door.NoDefaultObject();
    EXPECT_EQ(ErrorOf<ContextHelperException>(
                  [&] { ContextHelpers::GetClassDefaultValue(Door.Get(), Speed.Get(), Value, nullptr); }),
              L"Class default object returned null in property lookup");
    EXPECT_EQ(Value.GetData(), L"kept");
}

TEST_F(DefaultConstruction, NativeClass)
{
    StandIn::ClassRef Child = Build.BlueprintClass(L"BP_SlidingDoor_C", Door);
    // Child's chain is BP_SlidingDoor_C, BP_Door_C, Actor, and the first native class on it is
    // returned. A native class is its own answer.
    EXPECT_TRUE(ContextHelpers::FindNativeClass(Child.Get()) == Build.Actor().Get());
    EXPECT_TRUE(ContextHelpers::FindNativeClass(Build.Actor().Get()) == Build.Actor().Get());

    EXPECT_EQ(ErrorOf<ContextHelperException>([] { ContextHelpers::FindNativeClass(nullptr); }),
              L"Null class provided for lookup");
    StandIn::ClassRef Orphan = Build.BlueprintClass(L"BP_Orphan_C", Door);
    // Clearing the super cuts the chain above Orphan before any native class, so the walk ends in
    // an error instead of a null result.
    Orphan.Record()->Super.reset();
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { ContextHelpers::FindNativeClass(Orphan.Get()); }),
              L"Should have found native class");
}

TEST_F(DefaultConstruction, UserEnumsTakeTheirFirstEnumeratorAsTheConversionNamesIt)
{
    StandIn::EnumRef Colors =
        Build.UserEnum(L"Colors").Entry(L"NewEnumerator0", 4, L"Light Red").Entry(L"NewEnumerator1", L"Green");
    StandIn::PropertyRef Color = Door.Property(EPropertyKind::Byte, L"Color").Of(Colors);
    ConversionContextManager Manager;
    EXPECT_EQ(ContextHelpers::ConstructDefaultValue(*Color.Get(), &Manager).GetData(), L"EColors::LightRed");
    // Before this call the enum is named "E" plus its own name. A registered generated name
    // replaces that.
    Manager.AddQuorifiedTypeName(QRFY_FString(L"EColors"), QRFY_FString(L"EMyColors"));
    EXPECT_EQ(ContextHelpers::ConstructDefaultValue(*Color.Get(), &Manager).GetData(), L"EMyColors::LightRed");

    // The class default takes the same value when the object has none.
    QRFY_FString Value;
    // Color has no stored default, so the class default falls back to the constructed value, named
    // through the same manager.
    ContextHelpers::GetClassDefaultValue(Door.Get(), Color.Get(), Value, &Manager);
    EXPECT_EQ(Value.GetData(), L"EMyColors::LightRed");
}
