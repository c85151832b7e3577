/*
 * Tests FieldConversionContext::FillFrom, which turns a member property of a Blueprint class into
 * the generated member's type text, initialiser, names, specifiers, replication data and type
 * dependencies. It also tests ResolveTypeText, which rewrites the type text once those
 * dependencies carry generated names. The fixture registers two Blueprint classes' quorified names
 * and builds Door, which owns most test properties. Its Fill helper sets Manager before FillFrom,
 * since the fill goes through it for name lookups and records names and default texts in it. Most
 * tests are tables whose rows run in a loop, each failure labelled with its property name or input
 * text.
 */
#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Contexts/FieldConversionContext.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"
#include "QuorifyDiagnosticExceptions.h"
#include "StandInHost/Objects/Properties.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// One type dependency as the tests compare it.
struct Dependency
{
    // The kind of the referenced type: class, struct, enum or interface, as the rows use them.
    ETypeDependencyKind Kind;
    // The type argument the dependency belongs to: 0 for an element or map key, 1 for a map value,
    // as in the Places and Guards rows.
    int32_t ContainerArgumentIndex;
    // The referenced field's name, or "(none)" when the record has no field.
    std::wstring TypeName;
    // True for a converted Blueprint type whose generated name is not known yet. In the rows this
    // holds for Blueprint classes and user-defined enums, and not for native types.
    bool Unresolved;

    bool operator==(const Dependency&) const = default;
};

// Lets gtest print a Dependency in failure messages. gtest finds it by argument-dependent lookup
// in this anonymous namespace.
void PrintTo(const Dependency& Value, std::ostream* Out)
{
    *Out << "{kind " << static_cast<int>(Value.Kind) << ", index " << Value.ContainerArgumentIndex << ", "
         << testing::PrintToString(Value.TypeName) << (Value.Unresolved ? ", unresolved}" : "}");
}

// A property of a kind the fill does not know.
class BarePropertyWrapper final : public StandIn::PropertyWrapper<StandIn::DefaultFProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;
};

// An object reference that is none of the engine's reference kinds.
class BareReferenceWrapper final : public StandIn::ObjectReferenceWrapper<StandIn::DefaultFObjectPropertyBase>
{
public:
    using ObjectReferenceWrapper::ObjectReferenceWrapper;
};

// Builds every property on the fixture's scene, so ProjectFixture's Build and Scene are shared by
// all helpers here.
class FieldConversionContextTest : public ProjectFixture
{
protected:
    FieldConversionContextTest()
    {
        // Keys are "A" plus the class name without its "_C". FillFrom turns an object reference to
        // BP_Door_C into "TObjectPtr<ABPDoor>" through this entry.
        Manager.AddQuorifiedTypeName(QRFY_FString(L"ABP_Door"), QRFY_FString(L"ABPDoor"));
        Manager.AddQuorifiedTypeName(QRFY_FString(L"ABP_Enemy"), QRFY_FString(L"ABPEnemy"));
        // The three double members let the struct default "(X=1.000000,Y=2.000000,Z=3.000000)" be
        // read into "{ 1.0, 2.0, 3.0 }".
        for (const wchar_t* Axis : {L"X", L"Y", L"Z"})
        {
            Vector.Property(EPropertyKind::Double, Axis);
        }
    }

    // Each call fills a fresh context, whose Manager must be set before FillFrom. The context is
    // returned by value, so tests may change it afterwards, as the resolve tests do.
    FieldConversionContext Fill(const std::shared_ptr<IQCW_FProperty>& Property, const std::wstring& Default,
                                const IQCW_UObject& Owner)
    {
        FieldConversionContext Field;
        Field.Manager = &Manager;
        Field.FillFrom(Property, QRFY_FString(Default), Owner);
        return Field;
    }
    // Owner defaults to Door, which is not a widget Blueprint, so no BindWidget metadata is added.
    FieldConversionContext Fill(const StandIn::PropertyRef& Property, const std::wstring& Default = L"")
    {
        return Fill(Property.Get(), Default, *Door.Get());
    }
    // Covers only FieldConversionContextException. Errors of other types that pass through the
    // fill are checked with ErrorMessageOf and their own type.
    template <typename Callable>
    static std::wstring ErrorOf(Callable&& Run)
    {
        return ErrorMessageOf<FieldConversionContextException>(std::forward<Callable>(Run));
    }
    // Unresolved is an integer in TypeDependencyInfo and is turned into a bool here, so any
    // non-zero value compares as true.
    static std::vector<Dependency> Dependencies(const FieldConversionContext& Field)
    {
        std::vector<Dependency> Out;
        for (const TypeDependencyInfo& Info : Field.TypeDependencies)
        {
            Out.push_back({Info.Kind, Info.ContainerArgumentIndex, Info.Field ? Info.Field->GetName() : L"(none)",
                           Info.Unresolved != 0});
        }
        return Out;
    }
    // A user-defined enum with its context, named "E<Name>".
    StandIn::EnumRef UserEnumWithContext(const std::wstring& Name, const std::vector<std::wstring>& DisplayNames)
    {
        StandIn::EnumRef Enum = Build.UserEnum(Name);
        for (std::size_t Index = 0; Index < DisplayNames.size(); ++Index)
        {
            Enum.Entry(L"NewEnumerator" + std::to_wstring(Index), DisplayNames[Index]);
        }
        Manager.AddQuorifiedTypeName(QRFY_FString(L"E" + Name), QRFY_FString(L"E" + Name));
        Manager.FillContextForEnum(*std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Enum.Get()), false);
        return Enum;
    }
    StandIn::PropertyRef Property(EPropertyKind Kind, const std::wstring& Name) { return Door.Property(Kind, Name); }
    // A member of Door behind a wrapper of this file (referring to AActor, when it is a reference).
    template <typename Wrapper>
    std::shared_ptr<IQCW_FProperty> Bare(const std::wstring& Name)
    {
        std::shared_ptr<StandIn::PropertyRecord> Record = Property(EPropertyKind::Int, Name).Record();
        Record->TypeObject = Build.Actor().Record();
        return std::make_shared<Wrapper>(Record);
    }
    // OutElement receives the element so the caller can set its type with Of or MetaClass after
    // the container is made.
    StandIn::PropertyRef Container(EPropertyKind Kind, const std::wstring& Name, EPropertyKind Element,
                                   StandIn::PropertyRef* OutElement = nullptr)
    {
        StandIn::PropertyRef Made = Door.Property(Kind, Name);
        StandIn::PropertyRef Inner = Made.Element(Element);
        if (OutElement != nullptr)
        {
            *OutElement = Inner;
        }
        return Made;
    }

    ConversionContextManager Manager;
    // Declared after Manager, so by the time these are built the fixture's Build and the manager
    // both exist.
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    StandIn::ClassRef Enemy = Build.BlueprintClass(L"BP_Enemy_C", Build.Actor());
    StandIn::ClassRef Lockable = Build.NativeInterface(L"Lockable");
    // CppForm(0) makes a byte property of this enum use "TEnumAsByte<ETeam>" and qualify
    // enumerators as "ETeam::X". EOld, made with CppForm(1), gets "TEnumAsByte<EOld::Type>"
    // instead.
    StandIn::EnumRef Team = Build.NativeEnum(L"ETeam").CppForm(0).Entry(L"Red").Entry(L"Blue");
    // Native struct of the CoreUObject module, named "FVector" in type texts.
    StandIn::StructRef Vector = Build.NativeStruct(L"Vector", L"CoreUObject");
};

// One table row: the property, the default text as the editor would give it, and the expected type
// text, initialiser and dependencies.
struct KindRow
{
    StandIn::PropertyRef Property;
    std::wstring Default;
    std::wstring CppType;
    std::wstring Initialiser;
    std::vector<Dependency> Dependencies;
};
} // namespace

// The rows show how the expected results are derived. A float default "1.500000" gives "1.5f". A
// double with ExposeOnSpawn metadata becomes float. A byte of an enum made without CppForm gives
// the bare enum type. "None" gives no initialiser. A class reference records both "Class" and its
// meta class. Single interface properties record no dependency.
TEST_F(FieldConversionContextTest, EachKindGetsItsTypeTextDefaultAndDependencies)
{
    using K = ETypeDependencyKind;
    StandIn::EnumRef Old = Build.NativeEnum(L"EOld").CppForm(1).Entry(L"A");
    StandIn::EnumRef Mode = Build.NativeEnum(L"EMode").Entry(L"Fast");
    StandIn::EnumRef Colors = UserEnumWithContext(L"Colors", {L"Red", L"Light Green"});
    StandIn::FunctionRef Locked = Door.Function(L"OnLocked__DelegateSignature");
    StandIn::ClassRef Texture = Build.NativeClass(L"Texture2D", Build.Object(), L"Engine");

    StandIn::ClassRef Openable = Build.BlueprintInterface(L"BPI_Openable_C");
    // The interface type text swaps the leading "U" of this quorified name for "I", giving
    // "IOpenable".
    Manager.AddQuorifiedTypeName(QRFY_FString(L"UBPI_Openable"), QRFY_FString(L"UOpenable"));

    const std::vector<KindRow> Rows{
        {Property(EPropertyKind::Bool, L"bOpen"), L"True", L"bool", L"true", {}},
        {Property(EPropertyKind::Int, L"Count"), L"42", L"int32", L"42", {}},
        {Property(EPropertyKind::Float, L"Speed"), L"1.500000", L"float", L"1.5f", {}},
        {Property(EPropertyKind::Double, L"Angle"), L"2.500000", L"double", L"2.5", {}},
        {Property(EPropertyKind::Double, L"Spawned").Meta(L"ExposeOnSpawn", L"true"),
         L"2.500000",
         L"float",
         L"2.5f",
         {}},
        {Property(EPropertyKind::Byte, L"Level"), L"7", L"uint8", L"7", {}},
        {Property(EPropertyKind::Byte, L"Side").Of(Team),
         L"Blue",
         L"TEnumAsByte<ETeam>",
         L"ETeam::Blue",
         {{K::Enum, 0, L"ETeam", false}}},
        {Property(EPropertyKind::Byte, L"Legacy").Of(Old),
         L"A",
         L"TEnumAsByte<EOld::Type>",
         L"EOld::A",
         {{K::Enum, 0, L"EOld", false}}},
        {Property(EPropertyKind::Byte, L"Pace").Of(Mode),
         L"Fast",
         L"EMode",
         L"EMode::Fast",
         {{K::Enum, 0, L"EMode", false}}},
        {Property(EPropertyKind::Byte, L"Paint").Of(Colors),
         L"NewEnumerator1",
         L"EColors",
         L"EColors::LightGreen",
         {{K::Enum, 0, L"Colors", true}}},
        {Property(EPropertyKind::Enum, L"State").Of(Mode),
         L"Fast",
         L"EMode",
         L"EMode::Fast",
         {{K::Enum, 0, L"EMode", false}}},
        {Property(EPropertyKind::Name, L"Tag"), L"Door", L"FName", L"TEXT(\"Door\")", {}},
        {Property(EPropertyKind::Str, L"Label"), L"Hello", L"FString", L"TEXT(\"Hello\")", {}},
        {Property(EPropertyKind::Text, L"Caption"),
         L"NSLOCTEXT(\"Doors\", \"Key\", \"Hi\")",
         L"FText",
         L"NSLOCTEXT(\"Doors\", \"Key\", \"Hi\")",
         {}},
        {Property(EPropertyKind::Object, L"Target").Of(Build.Actor()),
         L"None",
         L"TObjectPtr<AActor>",
         L"",
         {{K::Class, 0, L"Actor", false}}},
        {Property(EPropertyKind::Object, L"Partner").Of(Door),
         L"None",
         L"TObjectPtr<ABPDoor>",
         L"",
         {{K::Class, 0, L"BP_Door_C", true}}},
        {Property(EPropertyKind::WeakObject, L"Watcher").Of(Door),
         L"",
         L"TWeakObjectPtr<ABPDoor>",
         L"",
         {{K::Class, 0, L"BP_Door_C", true}}},
        {Property(EPropertyKind::SoftObject, L"Icon").Of(Texture),
         L"\"/Game/T.T\"",
         L"TSoftObjectPtr<UTexture2D>",
         L"TSoftObjectPtr<UTexture2D>{ FSoftObjectPath{ L\"/Game/T.T\" } }",
         {{K::Class, 0, L"Texture2D", false}}},
        {Property(EPropertyKind::Class, L"Spawns").MetaClass(Build.Actor()),
         L"",
         L"TSubclassOf<AActor>",
         L"",
         {{K::Class, 0, L"Class", false}, {K::Class, 0, L"Actor", false}}},
        {Property(EPropertyKind::Class, L"Foe").MetaClass(Enemy),
         L"",
         L"TSubclassOf<ABPEnemy>",
         L"",
         {{K::Class, 0, L"Class", false}, {K::Class, 0, L"BP_Enemy_C", true}}},
        {Property(EPropertyKind::SoftClass, L"Lazy").MetaClass(Build.Actor()),
         L"",
         L"TSoftClassPtr<AActor>",
         L"",
         {{K::Class, 0, L"Actor", false}}},
        {Property(EPropertyKind::Interface, L"Lock").Of(Lockable), L"None", L"TScriptInterface<ILockable>", L"", {}},
        {Property(EPropertyKind::Interface, L"Opener").Of(Openable), L"None", L"TScriptInterface<IOpenable>", L"", {}},
        {Property(EPropertyKind::Struct, L"Where").Of(Vector),
         L"(X=1.000000,Y=2.000000,Z=3.000000)",
         L"FVector",
         L"{ 1.0, 2.0, 3.0 }",
         {{K::Struct, 0, L"Vector", false}}},
        {Property(EPropertyKind::Delegate, L"OnLock").Of(Locked), L"Door.Lock", L"FOnLocked", L"Door.Lock", {}},
    };
    // SCOPED_TRACE labels every failing expectation of a row with the property's name.
    for (const KindRow& Row : Rows)
    {
        SCOPED_TRACE(testing::PrintToString(Row.Property.Record()->Name));
        const FieldConversionContext Field = Fill(Row.Property, Row.Default);
        EXPECT_EQ(Field.CppType.GetData(), Row.CppType);
        EXPECT_EQ(Field.DefaultValue.GetData(), Row.Initialiser);
        EXPECT_EQ(Dependencies(Field), Row.Dependencies);
    }
}

// Containers take their element's type text. A map key that is an object uses a raw pointer
// ("AActor*"), and a map value records its dependency under index 1. Unlike single properties,
// interface elements do record an Interface dependency.
TEST_F(FieldConversionContextTest, ContainersGetElementTypeTextsDefaultsAndDependencies)
{
    using K = ETypeDependencyKind;
    // Only a holder that each Container call rebinds to its new element. The following Inner.Of or
    // MetaClass call therefore sets the type of the element made just before, so the order of
    // these lines matters.
    StandIn::PropertyRef Inner = Property(EPropertyKind::Int, L"Unused");
    auto Array = [&](const wchar_t* Name, EPropertyKind Kind) {
        return Container(EPropertyKind::Array, Name, Kind, &Inner);
    };

    StandIn::PropertyRef Counts = Array(L"Counts", EPropertyKind::Int);
    StandIn::PropertyRef Sides = Array(L"Sides", EPropertyKind::Byte);
    Inner.Of(Team);
    StandIn::PropertyRef Targets = Array(L"Targets", EPropertyKind::Object);
    Inner.Of(Build.Actor());
    StandIn::PropertyRef Partners = Array(L"Partners", EPropertyKind::Object);
    Inner.Of(Door);
    StandIn::PropertyRef Spawns = Array(L"Spawns", EPropertyKind::Class);
    Inner.MetaClass(Build.Actor());
    StandIn::PropertyRef Locks = Array(L"Locks", EPropertyKind::Interface);
    Inner.Of(Lockable);
    StandIn::PropertyRef Tags = Container(EPropertyKind::Set, L"Tags", EPropertyKind::Name);
    StandIn::PropertyRef TeamSet = Container(EPropertyKind::Set, L"TeamSet", EPropertyKind::Byte, &Inner);
    Inner.Of(Team);
    StandIn::PropertyRef Codes = Container(EPropertyKind::Map, L"Codes", EPropertyKind::Name);
    Codes.Value(EPropertyKind::Int);
    StandIn::PropertyRef Scores = Container(EPropertyKind::Map, L"Scores", EPropertyKind::Byte, &Inner);
    Inner.Of(Team);
    Scores.Value(EPropertyKind::Int);
    StandIn::PropertyRef Places = Container(EPropertyKind::Map, L"Places", EPropertyKind::Name);
    Places.Value(EPropertyKind::Struct).Of(Vector);
    StandIn::PropertyRef Guards = Container(EPropertyKind::Map, L"Guards", EPropertyKind::Object, &Inner);
    Inner.Of(Build.Actor());
    Guards.Value(EPropertyKind::Interface).Of(Lockable);

    // Partners keeps "ABP_Door_C" inside the array even though the manager knows "ABPDoor". The
    // name is only replaced when ResolveTypeText runs on resolved records.
    const std::vector<KindRow> Rows{
        {Counts, L"(1,2,3)", L"TArray<int32>", L"{ 1, 2, 3 }", {}},
        {Sides, L"(Red,Blue)", L"TArray<TEnumAsByte<ETeam>>", L"{ ETeam::Red, ETeam::Blue }",
         {{K::Enum, 0, L"ETeam", false}}},
        {Targets, L"", L"TArray<TObjectPtr<AActor>>", L"", {{K::Class, 0, L"Actor", false}}},
        // A converted element class keeps its own name until the run resolves it (ResolveTypeText).
        {Partners, L"", L"TArray<TObjectPtr<ABP_Door_C>>", L"", {{K::Class, 0, L"BP_Door_C", true}}},
        {Spawns, L"", L"TArray<TSubclassOf<AActor>>", L"", {{K::Class, 0, L"Actor", false}}},
        {Locks, L"", L"TArray<TScriptInterface<ILockable>>", L"", {{K::Interface, 0, L"Lockable", false}}},
        {Tags, L"(\"A\",\"B\")", L"TSet<FName>", L"{ TEXT(\"A\"), TEXT(\"B\") }", {}},
        {TeamSet, L"", L"TSet<TEnumAsByte<ETeam>>", L"", {{K::Enum, 0, L"ETeam", false}}},
        {Codes, L"((\"A\", 1),(\"B\", 2))", L"TMap<FName, int32>", L"{ { TEXT(\"A\"), 1 }, { TEXT(\"B\"), 2 } }", {}},
        {Scores, L"", L"TMap<TEnumAsByte<ETeam>, int32>", L"", {{K::Enum, 0, L"ETeam", false}}},
        {Places, L"", L"TMap<FName, FVector>", L"", {{K::Struct, 1, L"Vector", false}}},
        {Guards,
         L"",
         L"TMap<AActor*, TScriptInterface<ILockable>>",
         L"",
         {{K::Class, 0, L"Actor", false}, {K::Interface, 1, L"Lockable", false}}},
    };
    for (const KindRow& Row : Rows)
    {
        SCOPED_TRACE(testing::PrintToString(Row.Property.Record()->Name));
        const FieldConversionContext Field = Fill(Row.Property, Row.Default);
        EXPECT_EQ(Field.CppType.GetData(), Row.CppType);
        EXPECT_EQ(Field.DefaultValue.GetData(), Row.Initialiser);
        EXPECT_EQ(Dependencies(Field), Row.Dependencies);
    }
}

// Calls the static FillFromInterfaceProperty directly so that any compound type text can be passed
// in.
TEST_F(FieldConversionContextTest, InterfaceTypeTextsWrapTheCompoundType)
{
    StandIn::ClassRef Openable = Build.BlueprintInterface(L"BPI_Openable_C");
    // The "_C" ending of this quorified name is dropped along with the leading U, giving
    // "IOpenable".
    Manager.AddQuorifiedTypeName(QRFY_FString(L"UBPI_Openable"), QRFY_FString(L"UOpenable_C"));
    struct Case
    {
        StandIn::ClassRef Interface;
        std::wstring CompoundType;
        std::wstring Expected;
    };
    for (const Case& Row : std::vector<Case>{
             {Lockable, L"", L"TScriptInterface<ILockable>"},
             {Lockable, L"<TArray>", L"TScriptInterface<TArray<ILockable>>"},
             // Without its brackets the compound type is not used.
             {Lockable, L"TArray", L"TScriptInterface<<ILockable>>"},
             {Lockable, L"<TArray", L"TScriptInterface<<ILockable>>"},
             // A converted interface loses the class suffix of its name.
             {Openable, L"", L"TScriptInterface<IOpenable>"},
         })
    {
        FieldConversionContext Field;
        Field.Manager = &Manager;
        // The function builds on the type text already in CppType, so the wrapper name has to be
        // set first.
        Field.CppType = QRFY_FString(L"TScriptInterface");
        const auto Interface = std::dynamic_pointer_cast<const IQCW_FInterfaceProperty>(
            Property(EPropertyKind::Interface, L"Lock").Of(Row.Interface).Get());
        FieldConversionContext::FillFromInterfaceProperty(Field, Interface, QRFY_FString(Row.CompoundType));
        EXPECT_EQ(Field.CppType.GetData(), Row.Expected) << testing::PrintToString(Row.CompoundType);
    }
}

// Traced: "Current Health" becomes "CurrentHealth" as QuorifiedName, while PropertyName and
// AuthoredName keep the space. Edit and BlueprintVisible become EditAnywhere and
// BlueprintReadWrite, and Category joins the property specifiers while other metadata goes to
// MetaSpecifiers with escaped quotes. The default "100.000000" becomes "100.f".
TEST_F(FieldConversionContextTest, FillsNamesSpecifiersMetadataAndRecordsThemWithTheManager)
{
    StandIn::PropertyRef Health = Property(EPropertyKind::Float, L"Current Health")
                                      .Flags(PropertyFlags::Edit | PropertyFlags::BlueprintVisible)
                                      .Meta(L"Category", L"Stats")
                                      .Meta(L"ClampMin", L"0")
                                      .Meta(L"Tooltip", L"How \"alive\"");
    const FieldConversionContext Field = Fill(Health, L"100.000000");

    EXPECT_EQ(Field.QuorifiedName.GetData(), L"CurrentHealth");
    EXPECT_EQ(Field.PropertyName.GetData(), L"Current Health");
    EXPECT_EQ(Field.AuthoredName.GetData(), L"Current Health");
    EXPECT_EQ(Field.PropertySpecifiers.ToStdVector(),
              (std::vector<std::wstring>{L"EditAnywhere", L"BlueprintReadWrite", L"Category=\"Stats\""}));
    EXPECT_EQ(Field.MetaSpecifiers.ToStdVector(),
              (std::vector<std::wstring>{L"ClampMin=\"0\"", L"Tooltip=\"How \\\"alive\\\"\""}));
    EXPECT_EQ(StandIn::PropertyRecordOf(*Field.Property), Health.Record().get());
    EXPECT_EQ(Field.DefaultValue.GetData(), L"100.f");
    EXPECT_FALSE(Field.IsReplicated);
    EXPECT_TRUE(Field.RepNotifyFunctionName.IsEmpty());

    // The manager keeps the generated name and the unformatted default text.
    EXPECT_EQ(Manager.GetQuorifiedVariableName(QRFY_FString(L"Current Health"), false).GetData(), L"CurrentHealth");
    // The manager keeps the default text as given, before the initialiser was formatted from it.
    EXPECT_EQ(Manager.GetPropertyDefaultValue(Health.Get()).GetData(), L"100.000000");
}

// The Net flag marks a member replicated and carries its condition over. RepNotify also counts as
// replicated, its function name is cleaned like a member name ("OnRep Armor" gives "OnRepArmor"),
// and it adds ReplicatedUsing.
TEST_F(FieldConversionContextTest, ReplicationFlagsConditionAndNotifyFunction)
{
    const FieldConversionContext Plain =
        Fill(Property(EPropertyKind::Int, L"Ammo").Flags(PropertyFlags::Net).ReplicationCondition(3));
    EXPECT_TRUE(Plain.IsReplicated);
    EXPECT_EQ(Plain.ReplicationCondition, 3);
    EXPECT_TRUE(Plain.RepNotifyFunctionName.IsEmpty());

    const FieldConversionContext Notified = Fill(Property(EPropertyKind::Int, L"Armor").RepNotify(L"OnRep Armor"));
    EXPECT_TRUE(Notified.IsReplicated);
    EXPECT_EQ(Notified.RepNotifyFunctionName.GetData(), L"OnRepArmor");
    EXPECT_EQ(Notified.PropertySpecifiers.ToStdVector(),
              (std::vector<std::wstring>{L"Replicated", L"ReplicatedUsing"}));

    // Without the replication flag the notify function is not looked at.
    StandIn::PropertyRef Local = Property(EPropertyKind::Int, L"Local").Flags(PropertyFlags::RepNotify);
    Local.Record()->RepNotifyFunc = L"OnRep_Local";
    Local.Record()->ReplicationCondition = 2;
    const FieldConversionContext NotReplicated = Fill(Local);
    EXPECT_FALSE(NotReplicated.IsReplicated);
    EXPECT_EQ(NotReplicated.ReplicationCondition, 0);
    EXPECT_TRUE(NotReplicated.RepNotifyFunctionName.IsEmpty());
}

// A Blueprint class reference takes the quorified name registered for "A" plus its name without
// "_C".
TEST_F(FieldConversionContextTest, BlueprintClassNamesBecomeGeneratedNamesWithoutRegistering)
{
    const FieldConversionContext Partner = Fill(Property(EPropertyKind::Object, L"Partner").Of(Door), L"None");
    EXPECT_EQ(Partner.CppType.GetData(), L"TObjectPtr<ABPDoor>");
    EXPECT_TRUE(Partner.DefaultValue.IsEmpty());
    // GetBPTypeName gives "A" plus the class name as it stands, "_C" included.
    EXPECT_EQ(Manager.GetBPTypeName(Door.Get()).GetData(), L"ABP_Door_C");
    EXPECT_FALSE(GUniqueNameCache.contains(L"BP_Door_C")) << "looking the class name up registers nothing";

    // A class whose own name lost its "_C" (registered so earlier in the pass): the "_C*" ending goes all the same.
    StandIn::ClassRef Gate = Build.BlueprintClass(L"BP_Gate_C", Build.Actor());
    // Maps the class name to "ABP_Gate" in the cache first. The expectation shows the type text
    // still comes from the entry registered for "ABP_Gate", namely "AGate".
    GUniqueNameCache.Register(L"BP_Gate_C", L"ABP_Gate");
    Manager.AddQuorifiedTypeName(QRFY_FString(L"ABP_Gate"), QRFY_FString(L"AGate"));
    EXPECT_EQ(Fill(Property(EPropertyKind::Object, L"Exit").Of(Gate)).CppType.GetData(), L"TObjectPtr<AGate>");
}

// Enum properties of a user-defined enum take their type text from the quorified name: "Shade"
// gains an "E", while "eHue" is used as registered. Unlike the byte rows above, no type dependency
// is recorded.
TEST_F(FieldConversionContextTest, UserDefinedEnumPropertiesAreNamedWithAnEPrefix)
{
    StandIn::EnumRef Shade = Build.UserEnum(L"Shade").Entry(L"NewEnumerator0");
    Manager.AddQuorifiedTypeName(QRFY_FString(L"EShade"), QRFY_FString(L"Shade"));
    StandIn::EnumRef Hue = Build.UserEnum(L"Hue").Entry(L"NewEnumerator0");
    Manager.AddQuorifiedTypeName(QRFY_FString(L"EHue"), QRFY_FString(L"eHue"));

    const FieldConversionContext ShadeField = Fill(Property(EPropertyKind::Enum, L"Tint").Of(Shade), L"NewEnumerator0");
    EXPECT_EQ(ShadeField.CppType.GetData(), L"EShade");
    // Formatted with the host's type text, before the type text changes.
    EXPECT_EQ(ShadeField.DefaultValue.GetData(), L"Shade::NewEnumerator0");
    EXPECT_EQ(ShadeField.TypeDependencies.Num(), 0);
    EXPECT_EQ(Fill(Property(EPropertyKind::Enum, L"Glow").Of(Hue)).CppType.GetData(), L"eHue");
}

// A byte default names an enumerator, which is replaced by the C++ name its display text produced
// in the enum context and qualified with the type text. With display names "Dark Red" and "Light
// Green", "NewEnumerator1" gives "EColors::LightGreen".
TEST_F(FieldConversionContextTest, ByteEnumDefaultsNameTheGeneratedEnumerator)
{
    StandIn::EnumRef Colors = UserEnumWithContext(L"Colors", {L"Dark Red", L"Light Green"});
    struct Case
    {
        std::wstring Text;
        std::wstring Expected;
    };
    for (const Case& Row : std::vector<Case>{
             {L"NewEnumerator1", L"EColors::LightGreen"},
             // The enum's implicit maximum.
             {L"(INVALID)", L"EColors::MAX"},
             // Names compare exactly; an unknown one is only qualified.
             {L"newenumerator1", L"EColors::newenumerator1"},
             // A constructed default already names the enum: kept, never qualified twice.
             {L"EColors::LightGreen", L"EColors::LightGreen"},
             {L"", L""},
             // The enumerator is written into the code: a text that is no identifier gives no initialiser.
             {L"Red; Explode()", L""},
             {L"EColors::Red; Explode()", L""},
             {L"EColors::", L""},
             {L"1st", L""},
         })
    {
        EXPECT_EQ(Fill(Property(EPropertyKind::Byte, L"Paint").Of(Colors), Row.Text).DefaultValue.GetData(),
                  Row.Expected)
            << testing::PrintToString(Row.Text);
    }

    // Native enums are qualified with their type text for an enum class, with their name otherwise.
    StandIn::EnumRef Mode = Build.NativeEnum(L"EMode").Entry(L"Fast");
    EXPECT_EQ(Fill(Property(EPropertyKind::Byte, L"Pace").Of(Mode), L"Fast").DefaultValue.GetData(), L"EMode::Fast");
    EXPECT_EQ(Fill(Property(EPropertyKind::Byte, L"Side").Of(Team), L"Red").DefaultValue.GetData(), L"ETeam::Red");
    EXPECT_TRUE(Fill(Property(EPropertyKind::Byte, L"Lost").Of(Team), L"(INVALID)").DefaultValue.IsEmpty());
}

// Localised-text macros are kept only when the whole text is a single well-formed call. Any other
// text is wrapped in FText::FromString with quotes, backslashes and line feeds escaped, so its
// contents cannot leave the literal. A delegate keeps only the "Object.Function" form, with both
// parts present.
TEST_F(FieldConversionContextTest, TextAndDelegateDefaultsStayOnlyWhenTheyAreExpressionsOfTheirOwn)
{
    StandIn::FunctionRef Locked = Door.Function(L"OnLocked__DelegateSignature");
    struct Case
    {
        StandIn::PropertyRef Property;
        std::wstring Text;
        std::wstring Expected;
    };
    StandIn::PropertyRef Caption = Property(EPropertyKind::Text, L"Caption");
    StandIn::PropertyRef OnLock = Property(EPropertyKind::Delegate, L"OnLock").Of(Locked);
    for (const Case& Row : std::vector<Case>{
             // The engine's localised-text forms are kept as they are.
             {Caption, L"NSLOCTEXT(\"Doors\", \"Key\", \"Say \\\"hi\\\"\")",
              L"NSLOCTEXT(\"Doors\", \"Key\", \"Say \\\"hi\\\"\")"},
             {Caption, L"INVTEXT(\"Hi\")", L"INVTEXT(\"Hi\")"},
             {Caption, L"LOCTABLE(\"Table\",\"Key\")", L"LOCTABLE(\"Table\",\"Key\")"},
             {Caption, L"", L""},
             // Anything else becomes a literal: nothing of it can leave the string.
             {Caption, L"\"Hi\"", L"FText::FromString(L\"Hi\")"},
             {Caption, L"NSLOCTEXT(\"A\", \"B\", \"C\"); Explode()",
              L"FText::FromString(L\"NSLOCTEXT(\\\"A\\\", \\\"B\\\", \\\"C\\\"); Explode()\")"},
             {Caption, L"INVTEXT(\"a\\\"); Explode(); (\"\")",
              L"FText::FromString(L\"INVTEXT(\\\"a\\\\\\\"); Explode(); (\\\"\\\")\")"},
             {Caption, L"INVTEXT(\"a\nb\")", L"FText::FromString(L\"INVTEXT(\\\"a\\nb\\\")\")"},
             {Caption, L"NSLOCTEXT(\"A\", \"B\")", L"FText::FromString(L\"NSLOCTEXT(\\\"A\\\", \\\"B\\\")\")"},
             // A delegate keeps the engine's "Object.Function" binding text only.
             {OnLock, L"Door.Lock", L"Door.Lock"},
             {OnLock, L"Door.Lock; Explode()", L""},
             {OnLock, L"(null).None", L""},
             {OnLock, L"Door.", L""},
         })
    {
        EXPECT_EQ(Fill(Row.Property, Row.Text).DefaultValue.GetData(), Row.Expected) << testing::PrintToString(Row.Text);
    }
}

// A default that cannot be written is dropped, and a warning naming the variable, the asset path
// "/Game/BP_Door" and the refused text is logged. A bool must read as a bool, so "Maybe" is
// refused. An empty text or an accepted one logs no warning.
TEST_F(FieldConversionContextTest, ARefusedDefaultIsReportedWithItsAssetAndVariable)
{
    StandIn::FunctionRef Locked = Door.Function(L"OnLocked__DelegateSignature");
    const struct
    {
        StandIn::PropertyRef Property;
        std::wstring Text;
        bool Refused;
    } Rows[] = {
        {Property(EPropertyKind::Bool, L"Armed"), L"Maybe", true},
        {Property(EPropertyKind::Int, L"Ammo"), L"1; Explode()", true},
        {Property(EPropertyKind::Delegate, L"OnLock").Of(Locked), L"Door.Lock; Explode()", true},
        {Property(EPropertyKind::Byte, L"Side").Of(Team), L"Red; Explode()", true},
        {Property(EPropertyKind::Bool, L"Open"), L"True", false},
        {Property(EPropertyKind::Int, L"Count"), L"", false},
    };
    for (const auto& Row : Rows)
    {
        // Logs are cleared for each row, so each row's warnings are checked on their own.
        Scene.Logs.clear();
        const FieldConversionContext Field = Fill(Row.Property, Row.Text);
        // Only the length of a refused initialiser is streamed into the failure message, not the
        // text itself.
        EXPECT_TRUE(!Row.Refused || Field.DefaultValue.IsEmpty()) << Field.DefaultValue.GetData().size();
        std::vector<std::wstring> Warnings;
        for (const StandIn::LogLine& Line : Scene.Logs)
        {
            // Only lines of log category 1 at level 3 count as the refusal warning here.
            if (Line.Category == 1 && Line.Level == 3)
            {
                Warnings.push_back(Line.Message);
            }
        }
        const std::vector<std::wstring> Expected =
            Row.Refused ? std::vector<std::wstring>{L"Default value of " + Row.Property.Record()->Name +
                                                    L" in /Game/BP_Door is not written, its text cannot stand safely "
                                                    L"in generated code: " + Row.Text}
                        : std::vector<std::wstring>{};
        EXPECT_EQ(Warnings, Expected);
    }
}

// Lost is registered but its enum context was never filled, so turning a default into an
// enumerator has nothing to look in.
TEST_F(FieldConversionContextTest, ByteEnumDefaultsNeedTheEnumContext)
{
    StandIn::EnumRef Lost = Build.UserEnum(L"Lost").Entry(L"NewEnumerator0");
    Manager.AddQuorifiedTypeName(QRFY_FString(L"ELost"), QRFY_FString(L"ELost"));
    EXPECT_EQ(ErrorOf([&] { Fill(Property(EPropertyKind::Byte, L"Where").Of(Lost), L"NewEnumerator0"); }),
              L"ByteProperty, Where refers to enum, Lost which has no conversion context");
    // Without a default text nothing is looked up.
    EXPECT_EQ(Fill(Property(EPropertyKind::Byte, L"Unset").Of(Lost)).CppType.GetData(), L"ELost");

    // operator[] inserts an empty context for the enum. With only Manager set, the context exists
    // but has no values, which gives the second error.
    Manager.EnumContexts[std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Lost.Get())].Manager = &Manager;
    EXPECT_EQ(ErrorOf([&] { Fill(Property(EPropertyKind::Byte, L"There").Of(Lost), L"(INVALID)"); }),
              L"ByteProperty, There refers to enum, Lost whose conversion context has no values");
}

// Traced: the signature name loses "__DelegateSignature", "_MulticastDelegate" and the owner's
// "_BP_Door_C", then gains "F", giving "FOnHit". Any default text is dropped, and the signature's
// metadata goes to SignatureMetaSpecifiers. Each parameter gets the same Manager, no default, and
// neither const nor reference.
TEST_F(FieldConversionContextTest, MulticastDelegatesGetTheirTypeNameAndSignatureParameters)
{
    StandIn::FunctionRef Signature =
        Door.Function(L"OnHit_MulticastDelegate_BP_Door_C__DelegateSignature").Meta(L"ToolTip", L"Hit");
    Signature.Param(EPropertyKind::Float, L"Damage");
    Signature.Param(EPropertyKind::Object, L"Instigator").Of(Build.Actor());
    Signature.Param(EPropertyKind::Byte, L"Side").Of(Team);
    StandIn::PropertyRef OnHit =
        Property(EPropertyKind::MulticastDelegate, L"OnHit").Of(Signature).Flags(PropertyFlags::BlueprintAssignable);

    const FieldConversionContext Field = Fill(OnHit, L"ignored");
    EXPECT_TRUE(Field.IsMulticastDelegate);
    EXPECT_EQ(Field.CppType.GetData(), L"FOnHit");
    EXPECT_TRUE(Field.DefaultValue.IsEmpty());
    EXPECT_EQ(Field.SignatureMetaSpecifiers.ToStdVector(), std::vector<std::wstring>{L"ToolTip=\"Hit\""});
    EXPECT_EQ(Field.PropertySpecifiers.ToStdVector(), std::vector<std::wstring>{L"BlueprintAssignable"});
    ASSERT_EQ(Field.SignatureParameters.Num(), 3);
    std::vector<std::wstring> Parameters;
    for (const FunctionParameterConversionContext& Parameter : Field.SignatureParameters)
    {
        EXPECT_EQ(Parameter.Manager, &Manager);
        EXPECT_TRUE(Parameter.DefaultValue.IsEmpty());
        EXPECT_FALSE(Parameter.IsConst || Parameter.IsReference);
        Parameters.push_back(Parameter.CppType.GetData() + L" " + Parameter.QuorifiedName.GetData());
    }
    // The parameter form of the type texts: raw pointers, no byte wrapper.
    EXPECT_EQ(Parameters, (std::vector<std::wstring>{L"float Damage", L"AActor* Instigator", L"ETeam Side"}));

    // "__pf_" goes first and takes the underscore that "_MulticastDelegate" would need; removals ignore case.
    StandIn::FunctionRef Odd = Door.Function(L"OnHit__PF_MulticastDelegate_bp_door_c__DelegateSignature");
    EXPECT_EQ(Fill(Property(EPropertyKind::MulticastDelegate, L"OnOdd").Of(Odd)).CppType.GetData(),
              L"FOnHitMulticastDelegate");
}

// BindWidget is added only when three things hold together: the owner is a widget Blueprint, it
// has a widget of the member's name (compared without case), and the member's class is a widget
// class. Each false expectation breaks exactly one of these.
TEST_F(FieldConversionContextTest, WidgetReferencesOfAWidgetBlueprintAreBound)
{
    StandIn::ClassRef Button = Build.NativeClass(L"Button", Build.WidgetBase(), L"UMG");
    StandIn::ClassRef Menu = Build.WidgetBlueprintClass(L"WBP_Menu_C", Build.WidgetBase()).Widget(L"StartButton");
    auto Bound = [&](StandIn::ClassRef Owner, const wchar_t* Name, const StandIn::ClassRef& Class) {
        const FieldConversionContext Field =
            Fill(Owner.Property(EPropertyKind::Object, Name).Of(Class).Get(), L"", *Owner.Get());
        return Field.MetaSpecifiers.Contains(QRFY_FString(L"BindWidget"));
    };
    EXPECT_TRUE(Bound(Menu, L"StartButton", Button));
    EXPECT_TRUE(Bound(Menu, L"startbutton", Button)) << "widget names compare as the editor's names do";
    EXPECT_FALSE(Bound(Menu, L"QuitButton", Button)) << "no widget of that name";
    EXPECT_FALSE(Bound(Menu, L"StartButton", Build.Actor())) << "not a widget class";
    EXPECT_FALSE(Bound(Door, L"StartButton", Button)) << "not a widget Blueprint";
}

// An empty member name fails before anything is recorded with the manager. Every other failure
// names the property kind and the member. Most of these properties leave out the part that the
// message says was null.
TEST_F(FieldConversionContextTest, FailuresNameTheProperty)
{
    StandIn::ClassRef Native = Build.NativeClass(L"NativeDoor", Build.Actor());
    const auto NativeOwner = Native.Get();
    EXPECT_EQ(ErrorOf([&] { Fill(Native.Property(EPropertyKind::Int, L"").Get(), L"1", *NativeOwner); }),
              L"Received empty Quorified type name for field, ");
    EXPECT_TRUE(Manager.QuorifiedVariableNames.empty()) << "nothing is recorded before the name";

    StandIn::PropertyRef NoKey = Property(EPropertyKind::Map, L"NoKey");
    StandIn::PropertyRef NoValue = Container(EPropertyKind::Map, L"NoValue", EPropertyKind::Name);
    const std::vector<std::pair<std::shared_ptr<IQCW_FProperty>, std::wstring>> Cases{
        {Property(EPropertyKind::MulticastDelegate, L"OnHit").Get(),
         L"MulticastDelegateProperty, OnHit returned a null signature function"},
        {Property(EPropertyKind::Object, L"Target").Get(),
         L"ObjectPropertyBaseProperty, Target returned a null property class pointer"},
        {Bare<BareReferenceWrapper>(L"Odd"), L"Couldn't find property subtype for ObjectPropertyBaseProperty, Odd "},
        {NoKey.Get(), L"MapProperty, NoKey returned a null key property"},
        {NoValue.Get(), L"MapProperty, NoValue returned a null value property"},
        {Property(EPropertyKind::Array, L"NoInner").Get(), L"ArrayProperty, NoInner returned a null inner property"},
        {Property(EPropertyKind::Set, L"NoElement").Get(), L"SetProperty, NoElement returned a null element property"},
        {Property(EPropertyKind::Enum, L"NoEnum").Get(), L"EnumProperty, NoEnum returned a null enum"},
        {Property(EPropertyKind::Interface, L"NoInterface").Get(),
         L"InterfaceProperty, NoInterface returned a null interface class"},
        {Bare<BarePropertyWrapper>(L"Strange"), L"Unsupported type for Property, Strange."},
    };
    for (const auto& [Property, Message] : Cases)
    {
        // The init-capture names the structured binding Property explicitly for the lambda.
        EXPECT_EQ(ErrorOf([&, &Property = Property] { Fill(Property, L"", *Door.Get()); }), Message);
    }

    // An unsupported kind fails after the manager has recorded its name and default text.
    const std::shared_ptr<IQCW_FProperty> Strange = Cases.back().first;
    EXPECT_EQ(Manager.GetQuorifiedVariableName(QRFY_FString(L"Strange"), false).GetData(), L"Strange");
    EXPECT_EQ(ErrorOf([&] { Fill(Strange, L"Text", *Door.Get()); }), L"Unsupported type for Property, Strange.");
    EXPECT_EQ(Manager.GetPropertyDefaultValue(Strange).GetData(), L"Text");

    // An interface without a name fails in the string operations.
    StandIn::ClassRef Nameless = Build.BlueprintInterface(L"BPI_Nameless_C");
    // An empty quorified name for the interface makes the removal of its leading letter fail
    // inside QRFY_FString rather than with a context error.
    Manager.AddQuorifiedTypeName(QRFY_FString(L"UBPI_Nameless"), QRFY_FString());
    EXPECT_THROW(Fill(Property(EPropertyKind::Interface, L"Unnamed").Of(Nameless)), QRFY_FStringException);

    // Errors of the type dependencies pass through: a class reference without meta class.
    EXPECT_EQ(ErrorMessageOf<TypeDependencyInfoException>([&] { Fill(Property(EPropertyKind::Class, L"AnyClass")); }),
              L"Null field pointer being passed in for type dependency information");
}

// Resolve does what the run does once the referenced class has its generated name: it sets each
// record's CPPTypeName, marks the record resolved, and calls ResolveTypeText.
TEST_F(FieldConversionContextTest, ATypeTextIsRebuiltOnceItsDependencyResolves)
{
    // As the run does: the converted class gets its generated names, then the field rebuilds its type text.
    auto Resolve = [](FieldConversionContext& Field, const std::wstring& GeneratedName) {
        for (TypeDependencyInfo& Info : Field.TypeDependencies)
        {
            Info.CPPTypeName = GeneratedName;
            Info.Unresolved = 0;
        }
        Field.ResolveTypeText();
        return Field.CppType.GetData();
    };
    StandIn::PropertyRef Element = Property(EPropertyKind::Int, L"Unused");
    StandIn::PropertyRef Array = Container(EPropertyKind::Array, L"Partners", EPropertyKind::Object, &Element);
    Element.Of(Door);
    FieldConversionContext Partners = Fill(Array);
    EXPECT_EQ(Resolve(Partners, L"ABPDoor"), L"TArray<TObjectPtr<ABPDoor>>");

    FieldConversionContext Watcher = Fill(Property(EPropertyKind::WeakObject, L"Watcher").Of(Door));
    EXPECT_EQ(Resolve(Watcher, L"ADoor"), L"TWeakObjectPtr<ADoor>");
    FieldConversionContext Foe = Fill(Property(EPropertyKind::Object, L"Foe").Of(Enemy));
    EXPECT_EQ(Resolve(Foe, L"AEnemy"), L"TObjectPtr<AEnemy>");
}

TEST_F(FieldConversionContextTest, RebuiltTypeTexts)
{
    // A record that the run has resolved; "TObjectPtr<X>" stands for a Blueprint class named X.
    StandIn::ClassRef Converted = Build.BlueprintClass(L"BP_Any_C", Build.Actor());
    // Makes a resolved record. A "TObjectPtr<X>" text is stripped to the bare name and given a
    // Blueprint class as UnresolvedField. For example, "TObjectPtr<ADoor>" has 17 characters, so
    // substr(11, 5) gives "ADoor". The rebuilt text then wraps that name in TObjectPtr again.
    auto Record = [&](int32_t Index, const std::wstring& FullName) {
        TypeDependencyInfo Info;
        Info.ContainerArgumentIndex = Index;
        Info.CPPTypeName = FullName;
        if (FullName.starts_with(L"TObjectPtr<"))
        {
            Info.CPPTypeName = FullName.substr(11, FullName.size() - 12);
            Info.UnresolvedField = Converted.Get();
        }
        return Info;
    };
    struct Row
    {
        EPropertyKind Kind;
        std::wstring CppType;
        std::vector<std::pair<int32_t, std::wstring>> Records;
        std::wstring Expected;
    };
    // Containers replace their argument by index, and a map is split at its first comma, with
    // spaces and tabs around the arguments trimmed. Object and struct kinds replace the whole
    // text. The Class row stays unchanged whatever its records, and a struct with no records keeps
    // its text.
    const std::vector<Row> Rows{
        {EPropertyKind::Array,
         L"TArray<TObjectPtr<ABP_Door_C>>",
         {{0, L"TObjectPtr<ADoor>"}},
         L"TArray<TObjectPtr<ADoor>>"},
        {EPropertyKind::Set, L"TSet<FOld>", {{0, L"FNew"}}, L"TSet<FNew>"},
        {EPropertyKind::Map,
         L"TMap<FString, TObjectPtr<UOld>>",
         {{1, L"TObjectPtr<UNew>"}},
         L"TMap<FString, TObjectPtr<UNew>>"},
        {EPropertyKind::Map, L"TMap<FString, TObjectPtr<UOld>>", {{0, L"FKey"}}, L"TMap<FKey, TObjectPtr<UOld>>"},
        {EPropertyKind::Map, L"TMap< FName ,\tint32 >", {{0, L"FA"}, {1, L"FB"}}, L"TMap<FA, FB>"},
        // Other indexes are skipped; a later record of an index wins.
        {EPropertyKind::Map, L"TMap<FName, int32>", {{2, L"FX"}, {1, L"FA"}}, L"TMap<FName, FA>"},
        {EPropertyKind::Map, L"TMap<FName, int32>", {{1, L"FA"}, {1, L"FB"}}, L"TMap<FName, FB>"},
        // Split at the first comma, even inside the key's own brackets.
        {EPropertyKind::Map, L"TMap<TPair<A,B>, C>", {{0, L"FNew"}}, L"TMap<FNew, B>, C>"},
        {EPropertyKind::WeakObject, L"TWeakObjectPtr<AOld>", {{0, L"TObjectPtr<ANew>"}}, L"TWeakObjectPtr<ANew>"},
        {EPropertyKind::Object, L"TObjectPtr<AOld>", {{0, L"TObjectPtr<ANew>"}}, L"TObjectPtr<ANew>"},
        {EPropertyKind::Struct, L"FOld", {{0, L"FNew"}}, L"FNew"},
        {EPropertyKind::Class, L"TSubclassOf<AOld>", {{0, L"UClass"}, {0, L"TObjectPtr<ANew>"}}, L"TSubclassOf<AOld>"},
        {EPropertyKind::Struct, L"FOld", {}, L"FOld"},
    };
    for (const Row& Case : Rows)
    {
        FieldConversionContext Field;
        Field.Property = Property(Case.Kind, L"Member").Get();
        Field.CppType = QRFY_FString(Case.CppType);
        for (const auto& [Index, FullName] : Case.Records)
        {
            Field.TypeDependencies.Add(Record(Index, FullName));
        }
        Field.ResolveTypeText();
        EXPECT_EQ(Field.CppType.GetData(), Case.Expected) << testing::PrintToString(Case.CppType);
    }
}

TEST_F(FieldConversionContextTest, RebuildFailures)
{
    // Builds a context by hand with Records default records named "FNew", so that only the record
    // count varies between the calls below.
    auto Rebuild = [&](EPropertyKind Kind, const wchar_t* Name, const wchar_t* CppType, int32_t Records) {
        FieldConversionContext Field;
        Field.Property = Property(Kind, Name).Get();
        Field.CppType = QRFY_FString(CppType);
        for (int32_t Index = 0; Index < Records; ++Index)
        {
            TypeDependencyInfo& Info = Field.TypeDependencies.AddDefaulted_GetRef();
            Info.CPPTypeName = L"FNew";
        }
        Field.ResolveTypeText();
        return Field.CppType.GetData();
    };
    // Arrays and sets need exactly one record, and maps one or two. Any other count fails with a
    // message giving the count found.
    EXPECT_EQ(ErrorOf([&] { Rebuild(EPropertyKind::Array, L"Doors", L"TArray<int32>", 0); }),
              L"Array property, Doors has 0 dependencies. It should have exactly 1.");
    EXPECT_EQ(ErrorOf([&] { Rebuild(EPropertyKind::Set, L"Tags", L"TSet<FName>", 2); }),
              L"Set property, Tags has 2 dependencies. It should have exactly 1.");
    EXPECT_EQ(ErrorOf([&] { Rebuild(EPropertyKind::Map, L"Codes", L"TMap<FName, int32>", 3); }),
              L"Map property, Codes has 3 dependencies. It should have exactly 1 or 2.");
    EXPECT_EQ(ErrorOf([&] { Rebuild(EPropertyKind::Map, L"Codes", L"TMap<FName, int32>", 0); }),
              L"Map property, Codes has 0 dependencies. It should have exactly 1 or 2.");
    // A map text too short to hold "TMap<" and ">" fails in the string operations.
    EXPECT_THROW(Rebuild(EPropertyKind::Map, L"Short", L"TMap<", 1), QRFY_FStringException);
    // "TMap<>" has no comma, so after the key is replaced the value part is empty, giving
    // "TMap<FNew, >".
    EXPECT_EQ(Rebuild(EPropertyKind::Map, L"Least", L"TMap<>", 1), L"TMap<FNew, >");

    // A record that is still unresolved cannot give its name.
    FieldConversionContext Pending;
    Pending.Property = Property(EPropertyKind::Struct, L"Pending").Get();
    Pending.CppType = QRFY_FString(L"FOld");
    // Unresolved is set to 1 on a record that has no generated name. ResolveTypeText throws while
    // asking for it, and CppType is left as "FOld".
    Pending.TypeDependencies.AddDefaulted_GetRef().Unresolved = 1;
    EXPECT_EQ(ErrorMessageOf<TypeDependencyInfoException>([&] { Pending.ResolveTypeText(); }),
              L"Type dependency being asked for a type name before it's resolved.");
    EXPECT_EQ(Pending.CppType.GetData(), L"FOld");
}

// A struct default that cannot be read is kept in UnreadableDefault with its text and a cause in
// plain words. No initialiser is written, but the type dependency on "FDoorSettings" is still
// recorded.
TEST_F(FieldConversionContextTest, AStructDefaultThatCannotBeReadIsKeptWithWhyAndGivesNoInitialiser)
{
    StandIn::StructRef Settings = Build.NativeStruct(L"DoorSettings");
    Settings.Property(EPropertyKind::Int, L"Count");
    const StandIn::PropertyRef Variable = Property(EPropertyKind::Struct, L"Setup").Of(Settings);

    // Why, in words of the text: never the reader's own message.
    const std::vector<std::pair<std::wstring, std::wstring>> Cases{
        {L"(Count=1,Missing=2)", L"it names Missing, a member its struct does not have"},
        {L"(Count=1,Count=2)", L"it gives the member Count more than one value"},
        {L"(Count=1,Count=)", L"it gives the member Count more than one value"},
        // A text that runs past its own end.
        {L"=", L"it is not written as the editor writes a value of its type"},
    };
    for (const auto& [Text, Why] : Cases)
    {
        const FieldConversionContext Field = Fill(Variable, Text);
        ASSERT_TRUE(Field.UnreadableDefault) << WideToUtf8(Text);
        EXPECT_EQ(Field.UnreadableDefault->Text.GetData(), Text);
        EXPECT_EQ(Field.UnreadableDefault->Cause, Why) << WideToUtf8(Text);
        EXPECT_EQ(Field.DefaultValue.GetData(), L"") << WideToUtf8(Text);
        // The rest of the fill is done: the member still names its type.
        ASSERT_EQ(Field.TypeDependencies.Num(), 1) << WideToUtf8(Text);
        EXPECT_EQ(Field.TypeDependencies[0].CPPTypeName, L"FDoorSettings");
    }

    // A text that is read leaves nothing behind.
    const FieldConversionContext Read = Fill(Variable, L"(Count=3)");
    EXPECT_EQ(Read.DefaultValue.GetData(), L"{ 3 }");
    EXPECT_FALSE(Read.UnreadableDefault);
}
