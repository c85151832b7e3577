/*
 * Tests the pass-wide C++ naming in ContextHelpers. Names are filtered to identifier characters.
 * Keywords, reserved engine names and unusable names become a placeholder. Clashes get
 * "_DUPLICATE_n" from the shared GUniqueNameCounter, and results are cached in GUniqueNameCache
 * under the original name. Type names have their own GUniqueTypeNameCache, and ResetUniqueNames
 * clears both caches and the counter. Every test expects this state to start empty, with the
 * counter at 0. On top of EnsureUniqueCppIdentifier the tests cover GetCppTypeName,
 * GetCppPropertyName, GetCppIdentifier, MakeDuplicateName and GetEnumeratorIdentifiers.
 */
#include "Support/ProjectFixture.h"

#include "Contexts/ContextHelpers.h"
#include "Foundation/ModuleGlobals.h"
#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class ContextHelpersIdentifiers : public ProjectFixture
{
protected:
    // Calls EnsureUniqueCppIdentifier with registration on by default (SkipRegistration 0), no
    // prefix and not deprecated, and returns a plain wstring for comparison.
    static std::wstring Unique(const wchar_t* Name, bool Deprecated = false, const wchar_t* Prefix = nullptr,
                               int32_t SkipRegistration = 0)
    {
        return ContextHelpers::EnsureUniqueCppIdentifier(QRFY_FString(Name), Deprecated, Prefix, SkipRegistration)
            .GetData();
    }

    // Returns the message of a StructConversionContextException thrown by Body, or a fixed text
    // when nothing is thrown so the mismatch shows in the assertion. Any other exception type
    // escapes and fails the test.
    static std::wstring ErrorOf(const std::function<void()>& Body)
    {
        try
        {
            Body();
        }
        catch (const StructConversionContextException& Error)
        {
            return Error.ToResults().Message;
        }
        return L"(no StructConversionContextException)";
    }
};
} // namespace

TEST_F(ContextHelpersIdentifiers, SequenceRepeatsAfterEachReset)
{
    // "My Var" and "My-Var" both filter to MyVar, so the second takes number 0. "Speed" clashes
    // with "speed", so the clash check ignores case. "MyVar" is not a cached original, so it takes
    // 3, finds "MyVar_DUPLICATE_3" already registered and stacks 4.
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> Sequence{
        {L"My Var", L"MyVar"},
        {L"My-Var", L"MyVar_DUPLICATE_0"},
        {L"int", L"__INVALID_CPP_IDENTIFIER___DUPLICATE_1"},
        {L"speed", L"speed"},
        {L"Speed", L"Speed_DUPLICATE_2"},
        {L"MyVar_DUPLICATE_3", L"MyVar_DUPLICATE_3"},
        {L"MyVar", L"MyVar_DUPLICATE_3_DUPLICATE_4"},
    };
    // Three passes prove that a reset puts the counter back at 0 and empties the cache, so the
    // same seven results come back each time.
    for (int Pass = 0; Pass < 3; ++Pass)
    {
        for (const auto& [Name, Expected] : Sequence)
        {
            EXPECT_EQ(Unique(Name), Expected) << "pass " << Pass << ": " << testing::PrintToString(std::wstring(Name));
        }
        ContextHelpers::ResetUniqueNames();
        EXPECT_TRUE(GUniqueNameCache.empty());
        EXPECT_EQ(GUniqueNameCounter, 0u);
    }
}

TEST_F(ContextHelpersIdentifiers, ClashAfterSuffixStacksAnotherSuffix)
{
    EXPECT_EQ(Unique(L"Door"), L"Door");
    EXPECT_EQ(Unique(L"Door_DUPLICATE_1"), L"Door_DUPLICATE_1");
    // "Door!" filters to "Door" and takes 0; "Door?" takes 1, which is taken, so it stacks 2.
    EXPECT_EQ(Unique(L"Door!"), L"Door_DUPLICATE_0");
    EXPECT_EQ(Unique(L"Door?"), L"Door_DUPLICATE_1_DUPLICATE_2");
}

TEST_F(ContextHelpersIdentifiers, EmptyAndUnusableNames)
{
    // An empty name spends a new number on each call and is never stored.
    EXPECT_EQ(Unique(L""), L"__INVALID_CPP_IDENTIFIER___DUPLICATE_0");
    EXPECT_EQ(Unique(L""), L"__INVALID_CPP_IDENTIFIER___DUPLICATE_1");
    EXPECT_TRUE(GUniqueNameCache.empty()) << "an empty name is never cached";

    // Blanks and non-ASCII letters filter to nothing, but unlike the empty name they are cached
    // under the original text. The repeated "   " returns number 2 again, so numbers 0 to 3 leave
    // the counter at 4.
    EXPECT_EQ(Unique(L"   "), L"__INVALID_CPP_IDENTIFIER___DUPLICATE_2");
    EXPECT_EQ(Unique(L"\u00e9\u00e8"), L"__INVALID_CPP_IDENTIFIER___DUPLICATE_3");
    EXPECT_EQ(Unique(L"   "), L"__INVALID_CPP_IDENTIFIER___DUPLICATE_2") << "cached under the name";
    EXPECT_EQ(GUniqueNameCounter, 4u);
}

TEST_F(ContextHelpersIdentifiers, KeywordsPrefixesAndDeprecation)
{
    EXPECT_EQ(Unique(L"double"), L"__INVALID_CPP_IDENTIFIER___DUPLICATE_0");
    // Only the exact keyword spelling is refused; a prefix is applied before the check, so "int"
    // with "E" becomes the usable "Eint".
    EXPECT_EQ(Unique(L"Double"), L"Double");
    EXPECT_EQ(Unique(L"int", false, L"E"), L"Eint");
    EXPECT_EQ(Unique(L"Speed", true), L"Speed_DEPRECATED");
    // The é is dropped and the blank removed, leaving "CafTable" behind the prefix.
    EXPECT_EQ(Unique(L"Caf\u00e9 Table", false, L"F"), L"FCafTable");
    EXPECT_EQ(Unique(L"char16_t"), L"__INVALID_CPP_IDENTIFIER___DUPLICATE_1");
    EXPECT_EQ(Unique(L"Int"), L"Int") << "keywords compare case-sensitively";
    // Every keyword of C++20 and the alternative tokens, not only the type words.
    std::wstring Expected = L"__INVALID_CPP_IDENTIFIER___DUPLICATE_";
    // Read from the counter so the expected numbers do not depend on the two this test already
    // spent.
    uint64_t Next = GUniqueNameCounter;
    for (const wchar_t* Keyword : {L"class", L"delete", L"co_await", L"requires", L"and", L"this", L"constinit"})
    {
        EXPECT_EQ(Unique(Keyword), Expected + std::to_wstring(Next++)) << Keyword;
    }
    EXPECT_EQ(Unique(L"Class"), L"Class");
}

TEST_F(ContextHelpersIdentifiers, MembersAndTypesAreNamedApart)
{
    const auto TypeName = [](std::shared_ptr<IQCW_UObject> Object) {
        return ContextHelpers::GetCppTypeName(std::move(Object), 0, false).GetData();
    };
    StandIn::StructRef Hinge = Build.UserStruct(L"Hinge");
    EXPECT_EQ(TypeName(Hinge.Get()), L"FHinge");
    EXPECT_EQ(TypeName(Build.UserEnum(L"DoorState").Get()), L"EDoorState");
    // A member named like its type keeps its own name...
    EXPECT_EQ(Unique(L"Hinge"), L"Hinge");
    EXPECT_EQ(Unique(L"DoorState"), L"DoorState");
    // ...and never takes a type's name.
    EXPECT_EQ(Unique(L"FHinge"), L"FHinge_DUPLICATE_0");
    EXPECT_EQ(GUniqueTypeNameCache.at(L"Hinge"), L"FHinge");
    EXPECT_EQ(GUniqueNameCache.at(L"Hinge"), L"Hinge");
    // A type asked for again answers from its own cache.
    EXPECT_EQ(TypeName(Hinge.Get()), L"FHinge");
    // A reset empties the type cache as well.
    ContextHelpers::ResetUniqueNames();
    EXPECT_TRUE(GUniqueTypeNameCache.empty());
}

// On a cache hit the stored result is returned as is; the deprecation flag, prefix and
// SkipRegistration are ignored and the counter stays at 1.
TEST_F(ContextHelpersIdentifiers, CacheHitIgnoresOtherArgumentsAndKeepsTheCounter)
{
    EXPECT_EQ(Unique(L"Open Door"), L"OpenDoor");
    EXPECT_EQ(Unique(L"Open-Door"), L"OpenDoor_DUPLICATE_0");
    EXPECT_EQ(GUniqueNameCounter, 1u);
    EXPECT_EQ(Unique(L"Open-Door", true, L"U", 1), L"OpenDoor_DUPLICATE_0");
    EXPECT_EQ(Unique(L"Open Door", true, L"A", 0), L"OpenDoor");
    EXPECT_EQ(GUniqueNameCounter, 1u);
}

TEST_F(ContextHelpersIdentifiers, SkippedRegistrationNeitherScansNorStores)
{
    EXPECT_EQ(Unique(L"Red"), L"Red");
    // With SkipRegistration set, "Red!" filters to the registered "Red" yet gets no suffix and is
    // not stored, so the counter stays 0.
    EXPECT_EQ(Unique(L"Red!", false, nullptr, 1), L"Red");
    EXPECT_EQ(Unique(L"Red!", false, nullptr, 1), L"Red");
    EXPECT_FALSE(GUniqueNameCache.contains(L"Red!"));
    EXPECT_EQ(GUniqueNameCounter, 0u);
}

TEST_F(ContextHelpersIdentifiers, GetCppIdentifierTrimsPfAndGuardsLeadingDigits)
{
    const auto Identifier = [](const wchar_t* Name) {
        return ContextHelpers::GetCppIdentifier(QRFY_FString(Name), false, 0).GetData();
    };
    // A leading digit gets an underscore in the result only; the cache holds the text without it,
    // and the second call returns the same result.
    EXPECT_EQ(Identifier(L"3DModel"), L"_3DModel");
    EXPECT_EQ(GUniqueNameCache.at(L"3DModel"), L"3DModel") << "the cache keeps the text without the underscore";
    EXPECT_EQ(Identifier(L"3DModel"), L"_3DModel");
    // A trailing "__PF" is removed in either case, so "__pf" alone leaves an empty name.
    EXPECT_EQ(Identifier(L"Thing__PF"), L"Thing");
    EXPECT_EQ(Identifier(L"__pf"), L"");
}

TEST_F(ContextHelpersIdentifiers, ParametersAreNamedFromTheirOwnNamesWhateverTheParentsHave)
{
    StandIn::ClassRef Vehicle = Build.NativeClass(L"Vehicle", Build.Actor());
    Vehicle.Property(EPropertyKind::Float, L"Max Speed");
    StandIn::ClassRef Car = Build.BlueprintClass(L"BP_Car_C", Vehicle);
    Car.Property(EPropertyKind::Float, L"%%");
    StandIn::FunctionRef Steer = Vehicle.Function(L"Steer");
    StandIn::PropertyRef Angle = Steer.Param(EPropertyKind::Float, L"Steer Angle");
    StandIn::FunctionRef Drive = Build.BlueprintClass(L"BP_Racer_C", Car).Function(L"Drive");
    StandIn::PropertyRef MaxSpeed = Drive.Param(EPropertyKind::Float, L"Max Speed");
    StandIn::PropertyRef Percent = Drive.Param(EPropertyKind::Float, L"%%");

    EXPECT_EQ(ContextHelpers::GetCppPropertyName(*Angle.Get(), 0, false).GetData(), L"SteerAngle")
        << "a native function's parameter is named too";
    // Named apart from inherited members by the class's context, by their C++ names; the pass-wide cache keeps the
    // plain name for every other use of it.
    EXPECT_EQ(ContextHelpers::GetCppPropertyName(*MaxSpeed.Get(), 1, false).GetData(), L"MaxSpeed");
    EXPECT_FALSE(GUniqueNameCache.contains(L"Max Speed")) << "nothing stored without registration";
    EXPECT_EQ(ContextHelpers::GetCppPropertyName(*MaxSpeed.Get(), 0, false).GetData(), L"MaxSpeed");
    EXPECT_EQ(GUniqueNameCache.at(L"Max Speed"), L"MaxSpeed");
    // "%%" filters to nothing and takes the first placeholder number, although the owning class's
    // parent also has a "%%" member.
    EXPECT_EQ(ContextHelpers::GetCppPropertyName(*Percent.Get(), 0, false).GetData(),
              L"__INVALID_CPP_IDENTIFIER___DUPLICATE_0");
}

TEST_F(ContextHelpersIdentifiers, PropertyNamesAreGeneratedOnlyWhereNeeded)
{
    StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Build.Actor());
    NativeDoor.Property(EPropertyKind::Float, L"Old Health").Flags(PropertyFlags::Deprecated);
    NativeDoor.Property(EPropertyKind::Float, L"Width");
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", NativeDoor);
    Door.Property(EPropertyKind::Float, L"Hinge Angle");
    Door.Property(EPropertyKind::Float, L"Speed").Flags(PropertyFlags::Deprecated);
    StandIn::StructRef Stats = Build.UserStruct(L"S_Stats");
    Stats.Property(EPropertyKind::Int, L"Hit Points");
    const auto Name = [](const StandIn::PropertyRef& Property, bool Force = false) {
        return ContextHelpers::GetCppPropertyName(*Property.Get(), 0, Force).GetData();
    };

    // A native class's member comes back as the host gives it, blank included, with the
    // deprecation suffix appended.
    EXPECT_EQ(Name(StandIn::PropertyRef(Scene.Objects, NativeDoor.Record()->Properties[0])), L"Old Health_DEPRECATED")
        << "a native member keeps the host's C++ name";
    // Force set on a native member still yields "Width".
    EXPECT_EQ(Name(StandIn::PropertyRef(Scene.Objects, NativeDoor.Record()->Properties[1]), true), L"Width");
    EXPECT_EQ(Name(StandIn::PropertyRef(Scene.Objects, Door.Record()->Properties[0])), L"HingeAngle");
    EXPECT_EQ(Name(StandIn::PropertyRef(Scene.Objects, Door.Record()->Properties[1])), L"Speed_DEPRECATED");
    EXPECT_EQ(Name(StandIn::PropertyRef(Scene.Objects, Stats.Record()->Properties[0])), L"HitPoints");

    const auto Loose = StandIn::WrapProperty(StandIn::MakePropertyRecord(EPropertyKind::Int, L"No Owner"));
    // A property with no owner, named with Force set, comes back unfiltered.
    EXPECT_EQ(ContextHelpers::GetCppPropertyName(*Loose, 0, true).GetData(), L"No Owner");
}

TEST_F(ContextHelpersIdentifiers, TypeNames)
{
    const auto TypeName = [](std::shared_ptr<IQCW_UObject> Object, bool InterfaceI = false) {
        return ContextHelpers::GetCppTypeName(std::move(Object), 0, InterfaceI).GetData();
    };
    StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Build.Actor());
    // Actor-derived classes take A, object-derived take U, structs take F, and user enums take E
    // even when already E-prefixed ("EEState"). Native enums and functions keep their names,
    // filtered, and "__pf" is dropped.
    EXPECT_EQ(TypeName(NativeDoor.Get()), L"ADoor");
    EXPECT_EQ(TypeName(Build.BlueprintClass(L"BP_Door_C", NativeDoor).Get()), L"ABP_Door_C");
    EXPECT_EQ(TypeName(Build.BlueprintClass(L"BP_Gate__pf", Build.Object()).Get()), L"UBP_Gate");
    EXPECT_EQ(TypeName(Build.UserStruct(L"S_Stats").Get()), L"FS_Stats");
    EXPECT_EQ(TypeName(Build.NativeStruct(L"Vector").Get()), L"FVector");
    EXPECT_EQ(TypeName(Build.UserEnum(L"Colors").Get()), L"EColors");
    EXPECT_EQ(TypeName(Build.UserEnum(L"EState").Get()), L"EEState");
    EXPECT_EQ(TypeName(Build.NativeEnum(L"ECollisionChannel").Get()), L"ECollisionChannel");
    EXPECT_EQ(TypeName(NativeDoor.Function(L"Open").Get()), L"Open");
    EXPECT_EQ(TypeName(Build.BlueprintClass(L"BP_Wall_C", NativeDoor).Function(L"Close Door").Get()), L"CloseDoor");

    // Stored as text to show afterwards that interface names spent no number.
    const std::wstring Before = std::to_wstring(GUniqueNameCounter);
    StandIn::ClassRef Iface = Build.BlueprintInterface(L"MyIface");
    EXPECT_EQ(TypeName(Iface.Get(), true), L"IMyIface");
    EXPECT_EQ(TypeName(Iface.Get(), false), L"UMyIface");
    // Filtered like every other name, but neither cached nor numbered: both prefixes name the same interface.
    StandIn::ClassRef Spaced = Build.BlueprintInterface(L"BPI-Door Opener");
    EXPECT_EQ(TypeName(Spaced.Get(), true), L"IBPIDoorOpener");
    EXPECT_EQ(TypeName(Spaced.Get(), false), L"UBPIDoorOpener");
    // An unusable interface name gets the bare placeholder with no number.
    EXPECT_EQ(TypeName(Build.BlueprintInterface(L"+-+").Get(), true), L"I__INVALID_CPP_IDENTIFIER__");
    EXPECT_EQ(std::to_wstring(GUniqueNameCounter), Before);
    EXPECT_FALSE(GUniqueNameCache.contains(L"MyIface"));
    EXPECT_FALSE(GUniqueNameCache.contains(L"BPI-Door Opener"));
}

TEST_F(ContextHelpersIdentifiers, TypeNameErrors)
{
    // A null object and an interface flag on a class that is no proper interface child both throw,
    // and neither touches the cache.
    EXPECT_EQ(ErrorOf([] { ContextHelpers::GetCppTypeName(nullptr, 0, false); }),
              L"Name generation was passed a null object");
    StandIn::ClassRef Stray = Build.NativeClass(L"Stray", Build.Object()).Flags(ClassFlags::Interface);
    EXPECT_EQ(ErrorOf([&] { ContextHelpers::GetCppTypeName(Stray.Get(), 0, true); }),
              L"Name generation was passed an interface that is not a proper child");
    EXPECT_TRUE(GUniqueNameCache.empty());
}

TEST_F(ContextHelpersIdentifiers, DuplicateNamesShareTheCounter)
{
    // MakeDuplicateName draws from the same counter as EnsureUniqueCppIdentifier: Mesh takes 0,
    // MyVar 1, Mesh again 2, so repeated calls are never deduplicated by name.
    EXPECT_EQ(ContextHelpers::MakeDuplicateName(QRFY_FString(L"Mesh")).GetData(), L"Mesh_DUPLICATE_0");
    EXPECT_EQ(Unique(L"My-Var"), L"MyVar");
    EXPECT_EQ(Unique(L"My Var"), L"MyVar_DUPLICATE_1");
    EXPECT_EQ(ContextHelpers::MakeDuplicateName(QRFY_FString(L"Mesh")).GetData(), L"Mesh_DUPLICATE_2");
}

TEST_F(ContextHelpersIdentifiers, ValidIdentifierCharacters)
{
    // Only ASCII digits, letters and underscore count. The second string probes each neighbour of
    // those ranges: '/' and ':' around the digits, '@' and '[' around the upper case, '`' and '{'
    // around the lower case.
    for (const wchar_t Character : std::wstring(L"09AZaz_"))
    {
        EXPECT_TRUE(ContextHelpers::IsValidCppIdentifierChar(Character)) << int(Character);
    }
    for (const wchar_t Character : std::wstring(L" -/:@[`{\u00e9\u0416$"))
    {
        EXPECT_FALSE(ContextHelpers::IsValidCppIdentifierChar(Character)) << int(Character);
    }
}

TEST_F(ContextHelpersIdentifiers, MembersNamedLikeWhatTheEngineDeclaresAreNumbered)
{
    // Types of the engine, names the reflection macros declare in every class, macros and a module's export macro.
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> Cases{
        {L"FString", L"FString_DUPLICATE_0"},
        {L"F Vector", L"FVector_DUPLICATE_1"},
        {L"Super", L"Super_DUPLICATE_2"},
        {L"ThisClass", L"ThisClass_DUPLICATE_3"},
        {L"StaticClass", L"StaticClass_DUPLICATE_4"},
        {L"TEXT", L"TEXT_DUPLICATE_5"},
        {L"check", L"check_DUPLICATE_6"},
        {L"UPROPERTY", L"UPROPERTY_DUPLICATE_7"},
        {L"SAMPLE_API", L"SAMPLE_API_DUPLICATE_8"},
        {L"DECLARE_DYNAMIC_DELEGATE", L"DECLARE_DYNAMIC_DELEGATE_DUPLICATE_9"},
        // Macros of the C library headers the engine's core header reaches, standard and of the Linux C library.
        {L"SIZE_MAX", L"SIZE_MAX_DUPLICATE_10"},
        {L"INT32_MAX", L"INT32_MAX_DUPLICATE_11"},
        {L"UINT8_MAX", L"UINT8_MAX_DUPLICATE_12"},
        {L"INT_MAX", L"INT_MAX_DUPLICATE_13"},
        {L"FLT_EPSILON", L"FLT_EPSILON_DUPLICATE_14"},
        {L"stdout", L"stdout_DUPLICATE_15"},
        {L"EINVAL", L"EINVAL_DUPLICATE_16"},
        {L"INT64_C", L"INT64_C_DUPLICATE_17"},
        {L"PATH_MAX", L"PATH_MAX_DUPLICATE_18"},
    };
    // Reserved engine and C library names are numbered like any clash and share the counter, 0 to
    // 18 in order.
    for (const auto& [Name, Expected] : Cases)
    {
        EXPECT_EQ(Unique(Name), Expected) << testing::PrintToString(std::wstring(Name));
    }
    // Names that are none of those stay: another case, another word, a lower-case "_api".
    for (const wchar_t* Kept : {L"Fstring", L"Superb", L"Check", L"Sample_API", L"_API", L"SIZE_MAXIMUM", L"Int_Max"})
    {
        EXPECT_EQ(Unique(Kept), Kept);
    }
    // A type may be so named (readiness refuses it), and a reference that is not registered keeps the name it asks.
    EXPECT_EQ(ContextHelpers::EnsureUniqueCppIdentifier(QRFY_FString(L"Vector"), false, L"F", 0, true).GetData(),
              L"FVector");
    // With SkipRegistration set, "ThisClass " filters to the reserved name and keeps it without a
    // number.
    EXPECT_EQ(Unique(L"ThisClass ", false, nullptr, 1), L"ThisClass");
}

TEST_F(ContextHelpersIdentifiers, AFunctionNameNeverStartsWithADigit)
{
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    // The underscore guard applies to function names from GetCppTypeName too, and a second call
    // gives the same name.
    EXPECT_EQ(ContextHelpers::GetCppTypeName(Door.Function(L"1st Func").Get(), 0, false).GetData(), L"_1stFunc");
    EXPECT_EQ(ContextHelpers::GetCppTypeName(Door.Function(L"1st Func").Get(), 0, false).GetData(), L"_1stFunc");
}

TEST_F(ContextHelpersIdentifiers, EnumeratorsAreUniqueWithinTheirEnumWhateverThePassNamedBefore)
{
    StandIn::EnumRef Mode = Build.UserEnum(L"Mode")
                                .Entry(L"NewEnumerator0", L"A B")
                                .Entry(L"NewEnumerator1", L"A-B")
                                .Entry(L"NewEnumerator2", L"MAX")
                                .Entry(L"NewEnumerator3", L"double")
                                .Entry(L"NewEnumerator4", L"+")
                                .Entry(L"NewEnumerator5", L"PI")
                                .Entry(L"NewEnumerator6", L"Super");
    const std::shared_ptr<IQCW_UEnum> Enum = std::dynamic_pointer_cast<IQCW_UEnum>(Mode.Get());
    // Seven entries yield eight names, the last being "MAX". The entry "MAX" is numbered because
    // of it, and "PI" and "Super" are numbered like reserved names. The numbers 0 to 5 come from
    // the pass counter.
    const std::vector<std::wstring> Expected{L"AB",
                                             L"AB_DUPLICATE_0",
                                             L"MAX_DUPLICATE_1",
                                             L"__INVALID_CPP_IDENTIFIER___DUPLICATE_2",
                                             L"__INVALID_CPP_IDENTIFIER___DUPLICATE_3",
                                             L"PI_DUPLICATE_4",
                                             L"Super_DUPLICATE_5",
                                             L"MAX"};
    std::vector<std::pair<QRFY_FString, QRFY_FString>> Renamed;
    const auto Names = [&](std::vector<std::pair<QRFY_FString, QRFY_FString>>* Out) {
        std::vector<std::wstring> Text;
        for (const QRFY_FString& Name : ContextHelpers::GetEnumeratorIdentifiers(*Enum, Out))
        {
            Text.push_back(Name.GetData());
        }
        return Text;
    };
    EXPECT_EQ(Names(&Renamed), Expected);
    EXPECT_TRUE(GUniqueNameCache.empty()) << "enumerators are not registered";
    // The pass's own numbering moves on meanwhile: the enum's names do not.
    Unique(L"");
    Unique(L"int");
    EXPECT_EQ(Names(nullptr), Expected);
    // Renames of usable names are reported; the unusable ones were never names.
    ASSERT_EQ(Renamed.size(), 4u);
    EXPECT_EQ(Renamed[0], std::make_pair(QRFY_FString(L"AB"), QRFY_FString(L"AB_DUPLICATE_0")));
    EXPECT_EQ(Renamed[1], std::make_pair(QRFY_FString(L"MAX"), QRFY_FString(L"MAX_DUPLICATE_1")));
    EXPECT_EQ(Renamed[3], std::make_pair(QRFY_FString(L"Super"), QRFY_FString(L"Super_DUPLICATE_5")));
}
