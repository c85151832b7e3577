/*
 * Exercises ConversionContextManager, which stores conversion contexts for Blueprints, structs,
 * interfaces and enums, maps original type and variable names to quorified ones, records property
 * defaults and renames, and reports member name clashes. The fixture owns one Manager per test.
 * MakeEnum registers an enum's E-prefixed type name, ContextOf creates or fetches a Blueprint
 * context straight in the map, and Field, Function and Dependency build records to fill contexts
 * with. Tests read results back through lookup, fill, conflict and dependency methods, often
 * through a second wrapper of the same host object, since lookups follow the host rather than the
 * wrapper. Clear resets contexts, renames and the global unique-name cache while keeping the name
 * maps.
 */
#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "Parsing/NativeHeaderLookup.h"
#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class ConversionContextManagerTest : public ProjectFixture
{
protected:
    // Runs the callable and returns the message of the ConversionContextManagerException it
    // throws, so tests compare error text directly.
    template <typename Callable>
    static std::wstring ErrorOf(Callable&& Run)
    {
        return ErrorMessageOf<ConversionContextManagerException>(std::forward<Callable>(Run));
    }
    // A user-defined enum whose type name the manager knows; every call of the result's Get is a new wrapper.
    StandIn::EnumRef MakeEnum(const std::wstring& Name, const std::vector<std::wstring>& DisplayNames)
    {
        StandIn::EnumRef Enum = Build.UserEnum(Name);
        for (std::size_t Index = 0; Index < DisplayNames.size(); ++Index)
        {
            // Enumerators are named NewEnumerator0, NewEnumerator1 and so on, each with the given
            // display name, in list order.
            Enum.Entry(L"NewEnumerator" + std::to_wstring(Index), DisplayNames[Index]);
        }
        // Registers E plus the name as mapping to itself, so a fill finds a non-empty quorified
        // type name.
        Manager.AddQuorifiedTypeName(QRFY_FString(L"E" + Name), QRFY_FString(L"E" + Name));
        return Enum;
    }
    static std::shared_ptr<IQCW_UUserDefinedEnum> UserEnum(const StandIn::EnumRef& Enum)
    {
        // Gives null when the host enum is not a user-defined one.
        return std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Enum.Get());
    }
    BlueprintConversionContext& ContextOf(const StandIn::BlueprintRef& Blueprint)
    {
        // try_emplace default-constructs the context on first use and returns the stored one
        // afterwards, so tests fill a Blueprint context without any fill call.
        return Manager.BlueprintContexts.try_emplace(Blueprint.Get()).first->second;
    }
    static FieldConversionContext Field(const wchar_t* Name)
    {
        // Only the quorified name is set; the rest of the record stays default.
        FieldConversionContext Made;
        Made.QuorifiedName = Name;
        return Made;
    }
    static FunctionConversionContext Function(const wchar_t* Name, const std::vector<const wchar_t*>& Parameters)
    {
        // Sets the function's name and adds one default parameter per name, in order.
        FunctionConversionContext Made;
        Made.TypeName = Name;
        for (const wchar_t* Parameter : Parameters)
        {
            Made.Parameters.AddDefaulted_GetRef().QuorifiedName = Parameter;
        }
        return Made;
    }
    static TypeDependencyInfo Dependency(const std::wstring& HeaderPath, std::shared_ptr<IQCW_UField> Type,
                                         int32_t Unresolved = 0)
    {
        // Unresolved defaults to zero, the value FindConflictingDependency counts as resolved.
        TypeDependencyInfo Made;
        Made.HeaderPath = FSharedHeaderPath(HeaderPath);
        Made.Field = std::move(Type);
        Made.Unresolved = Unresolved;
        return Made;
    }
    static std::vector<std::wstring> Names(const QRFY_TArray<QRFY_FString>& Texts) { return Texts.ToStdVector(); }

    // A fresh manager per test, with no native header lookup until Clear is called.
    ConversionContextManager Manager;
};
} // namespace

TEST_F(ConversionContextManagerTest, ClearDropsContextsAndRenamesButKeepsTheNameMaps)
{
    EXPECT_EQ(Manager.GetNativeHeaderLookup(), nullptr);
    const StandIn::EnumRef Side = MakeEnum(L"Side", {L"Left"});
    // Filling stores the context in the manager, sets its back-pointer and the data-table flag,
    // and returns a reference to the stored context.
    EnumConversionContext& Filled = Manager.FillContextForEnum(*UserEnum(Side), true);
    EXPECT_EQ(Filled.Manager, &Manager);
    EXPECT_TRUE(Filled.IsDataTableRowStruct);
    EXPECT_EQ(&Manager.FillContextForEnum(*UserEnum(Side), false), &Filled)
        << "a second fill fills the stored context again";
    EXPECT_EQ(Manager.GetContextForEnum(*UserEnum(Side)), &Filled) << "found through another wrapper";
    EXPECT_TRUE(Manager.HasContext(*Side.Get()));
    // This call and the next three leave a rename, a variable name, and entries in
    // GUniqueNameCache and GUniqueNameCounter, so the checks after Clear can see what it resets.
    Manager.AddRename(FRenameRecord{L"Open", L"Open_DUPLICATE_0", L"ADoor", L"", L"", -1});
    Manager.AddQuorifiedVariableName(QRFY_FString(L"Health"), QRFY_FString(L"Health"));
    ContextHelpers::MakeDuplicateName(QRFY_FString(L"Open"));
    ContextHelpers::EnsureUniqueCppIdentifier(QRFY_FString(L"Door"), false, nullptr, 0);

    Manager.Clear();
    EXPECT_EQ(Manager.GetContextForEnum(*UserEnum(Side)), nullptr);
    EXPECT_FALSE(Manager.HasContext(*Side.Get()));
    EXPECT_TRUE(Manager.Renames.empty());
    EXPECT_TRUE(GUniqueNameCache.empty());
    EXPECT_EQ(GUniqueNameCounter, 0u);
    // Type and variable name maps survive Clear: ESide and Health still resolve.
    EXPECT_EQ(Manager.GetQuorifiedTypeNameOrSelf(QRFY_FString(L"ESide")).GetData(), L"ESide");
    EXPECT_EQ(Manager.GetQuorifiedVariableName(QRFY_FString(L"Health"), false).GetData(), L"Health");
    // ASSERT stops here if the lookup is still null, before GetNativeClasses is read.
    ASSERT_NE(Manager.GetNativeHeaderLookup(), nullptr);
    EXPECT_NE(Manager.GetNativeClasses(), nullptr);
}

TEST_F(ConversionContextManagerTest, TypeNamesOfConvertedTypesComeFromTheMap)
{
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    StandIn::ClassRef Actor = Build.Actor();
    // Blueprint types are looked up as A plus the class name without _C, so BP_Door_C is found
    // under ABP_Door.
    Manager.AddQuorifiedTypeName(QRFY_FString(L"ABP_Door"), QRFY_FString(L"ADoor"));
    // This entry is never read, because native types keep their own name.
    Manager.AddQuorifiedTypeName(QRFY_FString(L"AActor"), QRFY_FString(L"AOther"));

    EXPECT_EQ(Manager.GetQuorifiedTypeName(Door.Get()).GetData(), L"ADoor") << "found without the \"_C\"";
    EXPECT_EQ(Manager.GetQuorifiedTypeName(Actor.Get()).GetData(), L"AActor") << "a native type never asks the map";
    // A Blueprint class with no map entry throws, naming the key it looked for.
    EXPECT_EQ(ErrorOf([&] { Manager.GetQuorifiedTypeName(Build.BlueprintClass(L"BP_Window_C", Actor).Get()); }),
              L"Could not find quorified type name for ABP_Window");
    EXPECT_TRUE(GUniqueNameCache.empty()) << "lookups register no names";
    // A null object throws a different exception type, StructConversionContextException.
    EXPECT_EQ(ErrorMessageOf<StructConversionContextException>([&] { Manager.GetQuorifiedTypeName(nullptr); }),
              L"Name generation was passed a null object");

    // Adding the same key again replaces the earlier value.
    Manager.AddQuorifiedTypeName(QRFY_FString(L"ABP_Door"), QRFY_FString(L"AFrontDoor"));
    EXPECT_EQ(Manager.GetQuorifiedTypeName(Door.Get()).GetData(), L"AFrontDoor");
    EXPECT_EQ(Manager.GetQuorifiedTypeNameOrSelf(QRFY_FString(L"ABP_Door")).GetData(), L"AFrontDoor");
    const QRFY_FString Unknown(L"AUnknown");
    // An unknown name returns the argument itself by reference, so the addresses match.
    EXPECT_EQ(&Manager.GetQuorifiedTypeNameOrSelf(Unknown), &Unknown);
}

TEST_F(ConversionContextManagerTest, VariableNamesFallBackOnlyAsAsked)
{
    // DefaultSceneRoot has a built-in answer when no mapping exists. Any other unmapped name is
    // returned as itself only when the second argument is true, and otherwise throws.
    EXPECT_EQ(Manager.GetQuorifiedVariableName(QRFY_FString(L"DefaultSceneRoot"), false).GetData(),
              L"RootSceneComponent");
    EXPECT_EQ(Manager.GetQuorifiedVariableName(QRFY_FString(L"Speed"), true).GetData(), L"Speed");
    EXPECT_EQ(ErrorOf([&] { Manager.GetQuorifiedVariableName(QRFY_FString(L"Speed"), false); }),
              L"Could not find quorified variable name for Speed");

    // Explicit mappings override the built-in answer.
    Manager.AddQuorifiedVariableName(QRFY_FString(L"DefaultSceneRoot"), QRFY_FString(L"SceneRoot"));
    Manager.AddQuorifiedVariableName(QRFY_FString(L"Speed"), QRFY_FString(L"Speed_DUPLICATE_0"));
    EXPECT_EQ(Manager.GetQuorifiedVariableName(QRFY_FString(L"DefaultSceneRoot"), false).GetData(), L"SceneRoot");
    EXPECT_EQ(Manager.GetQuorifiedVariableName(QRFY_FString(L"Speed"), false).GetData(), L"Speed_DUPLICATE_0");
}

TEST_F(ConversionContextManagerTest, PropertyDefaultsAreFoundByTheHostsIdentity)
{
    StandIn::PropertyRef Health =
        Build.BlueprintClass(L"BP_Door_C", Build.Actor()).Property(EPropertyKind::Float, L"Health");
    // A miss returns a reference to empty text that a later Set leaves unchanged, as the last
    // check shows.
    const QRFY_FString& Missing = Manager.GetPropertyDefaultValue(Health.Get());
    EXPECT_TRUE(Missing.IsEmpty());

    // The default is stored under the host property, so a Get through a new wrapper from
    // Health.Get() finds it.
    Manager.SetPropertyDefaultValue(Health.Get(), QRFY_FString(L"100.000000"));
    EXPECT_EQ(Manager.GetPropertyDefaultValue(Health.Get()).GetData(), L"100.000000")
        << "another wrapper, same property";
    EXPECT_TRUE(Missing.IsEmpty()) << "an earlier miss keeps its empty text";
}

TEST_F(ConversionContextManagerTest, AnEmptyDefaultReplacesARecordedOneAndTakesNoEntry)
{
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    StandIn::PropertyRef Health = Door.Property(EPropertyKind::Float, L"Health");
    StandIn::PropertyRef Speed = Door.Property(EPropertyKind::Float, L"Speed");
    Manager.SetPropertyDefaultValue(Health.Get(), QRFY_FString(L"100.000000"));
    // Setting an empty default removes Health's recorded value, and for Speed adds nothing,
    // leaving the map empty.
    Manager.SetPropertyDefaultValue(Health.Get(), QRFY_FString());
    Manager.SetPropertyDefaultValue(Speed.Get(), QRFY_FString());
    EXPECT_TRUE(Manager.GetPropertyDefaultValue(Health.Get()).IsEmpty()) << "a refill without a default";
    EXPECT_TRUE(Manager.PropertyDefaultValues.empty());
}

TEST_F(ConversionContextManagerTest, BlueprintClashesRecordEachKind)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    FMemberNameConflicts Conflicts;
    // Without a Blueprint context there is nothing to compare, so the result is Ready and
    // Conflicts stays untouched.
    EXPECT_EQ(Manager.FindMemberNameConflicts(*Door.Get(), L"ADoor", Conflicts), NodeErrorStatus::Ready)
        << "no context, no clash";

    BlueprintConversionContext& Context = ContextOf(Door);
    // A variable with another name gives no clash.
    Context.Variables.Add(Field(L"Health"));
    EXPECT_EQ(Manager.FindMemberNameConflicts(*Door.Get(), L"ADoor", Conflicts), NodeErrorStatus::Ready);
    EXPECT_TRUE(Conflicts.empty());

    // This line and the five after it give the name ADoor to members of several kinds, turning the
    // result into Error.
    Context.ImplementedInterfaces.AddDefaulted_GetRef().Name = L"ADoor";
    Context.Components.AddDefaulted_GetRef().VariableName = L"ADoor";
    Context.Functions.Add(Function(L"ADoor", {L"ADoor"}));
    Context.Functions.Add(Function(L"Open", {L"bFast", L"ADoor"}));
    Context.Variables.Add(Field(L"ADoor"));
    Context.DelegateBinds.AddDefaulted_GetRef().DelegateName = L"ADoor";
    EXPECT_EQ(Manager.FindMemberNameConflicts(*Door.Get(), L"ADoor", Conflicts), NodeErrorStatus::Error);

    // Five kinds are recorded, each under its own key of the conflicts map.
    ASSERT_EQ(Conflicts.size(), 5u);
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::ImplementedInterface]), std::vector<std::wstring>{L"ADoor"});
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::Component]), std::vector<std::wstring>{L"ADoor"});
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::Function]), std::vector<std::wstring>{L"ADoor"});
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::FunctionParameter]),
              (std::vector<std::wstring>{L"ADoor", L"Open"}))
        << "a parameter clash names its function";
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::Property]), std::vector<std::wstring>{L"ADoor"});
}

TEST_F(ConversionContextManagerTest, StructInterfaceAndEnumClashes)
{
    StandIn::StructRef Hinge = Build.UserStruct(L"S_Hinge");
    // The struct context is made directly, keyed by the host struct cast to a user-defined struct.
    StructConversionContext& Struct =
        Manager.StructContexts.try_emplace(std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Hinge.Get()))
            .first->second;
    Struct.TypeName = L"FHinge";
    Struct.Fields.Add(Field(L"FHinge"));
    FMemberNameConflicts Conflicts;
    EXPECT_EQ(Manager.FindMemberNameConflicts(*Hinge.Get(), L"FNodeName", Conflicts), NodeErrorStatus::Error);
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::Property]), std::vector<std::wstring>{L"FNodeName"})
        << "the struct's own name decides, the node's name is recorded";

    StandIn::ClassRef Use = Build.BlueprintInterface(L"BPI_Use_C");
    InterfaceConversionContext& Interface = Manager.InterfaceContexts.try_emplace(Use.Get()).first->second;
    Interface.Functions.Add(Function(L"UUse", {}));
    Interface.Functions.Add(Function(L"Interact", {L"UUse"}));
    Conflicts.clear();
    // A function named UUse clashes as a function, and Interact, whose parameter is UUse, is
    // recorded under FunctionParameter by its function's name.
    Manager.FindMemberNameConflicts(*Use.Get(), L"UUse", Conflicts);
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::Function]), std::vector<std::wstring>{L"UUse"});
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::FunctionParameter]), std::vector<std::wstring>{L"Interact"});

    // Enumerators that clean to one name are numbered apart; one named like the enum clashes with it.
    const StandIn::EnumRef Side = MakeEnum(L"Side", {L"Red Fire", L"RedFire", L"Red-Fire", L"ESide"});
    Manager.FillContextForEnum(*UserEnum(Side), false);
    Conflicts.clear();
    // Only the enumerator displayed as ESide clashes; the three that clean to RedFire are numbered
    // apart and record nothing, so the map has one kind.
    EXPECT_EQ(Manager.FindMemberNameConflicts(*Side.Get(), L"ESide", Conflicts), NodeErrorStatus::Error);
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::Enumerator]), std::vector<std::wstring>{L"ESide"});
    EXPECT_EQ(Conflicts.size(), 1u);
    // Enumerators the enum's own context holds twice are one conflict per repeat.
    EnumConversionContext& Filled = *Manager.GetContextForEnum(*UserEnum(Side));
    // Setting the third value to RedFire repeats a name already held in the context, which is
    // recorded under OtherType.
    Filled.Values[2].QuorifiedEnumName = L"RedFire";
    Conflicts.clear();
    Manager.FindMemberNameConflicts(*Side.Get(), L"ESide", Conflicts);
    EXPECT_EQ(Names(Conflicts[EConflictingMemberType::OtherType]), std::vector<std::wstring>{L"RedFire"});

    // A package is none of the supported hosts, so the manager throws.
    EXPECT_EQ(
        ErrorOf([&] { Manager.FindMemberNameConflicts(*Build.Package(L"/Game/Door").Get(), L"ADoor", Conflicts); }),
        L"Unsupported conflicting type in graph");
}

TEST_F(ConversionContextManagerTest, ConflictingDependencyIsTheFirstResolvedTypeOfThatHeader)
{
    // Every dependency below uses this header path except the one with an x appended, which never
    // matches.
    const std::wstring Header = ProjectPath("Source/Game/Public/Door.h");
    const auto Hinge = Build.NativeStruct(L"Hinge").Get();
    const auto Latch = Build.NativeStruct(L"Latch").Get();
    const auto Knob = Build.NativeStruct(L"Knob").Get();

    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    EXPECT_EQ(Manager.FindConflictingDependency(Header, *Door.Get()), nullptr) << "no context";
    BlueprintConversionContext& Context = ContextOf(Door);
    FunctionConversionContext& Open = Context.Functions.AddDefaulted_GetRef();
    // The parameter of Open depends on Latch through the header.
    Open.Parameters.AddDefaulted_GetRef().TypeDependencies.Add(Dependency(Header, Latch));
    FieldConversionContext& Variable = Context.Variables.AddDefaulted_GetRef();
    // Hinge is recorded with Unresolved set to 1 and Knob under another path, so neither can be
    // returned yet.
    Variable.TypeDependencies.Add(Dependency(Header, Hinge, 1));
    Variable.TypeDependencies.Add(Dependency(Header + L"x", Knob));
    // The shared_ptr comparison checks for the same wrapper object that the dependency stores.
    EXPECT_TRUE(Manager.FindConflictingDependency(Header, *Door.Get()) == Latch) << "unresolved records do not count";
    Variable.TypeDependencies.Add(Dependency(Header, Knob));
    // A resolved Knob on the variable is now returned instead of Latch.
    EXPECT_TRUE(Manager.FindConflictingDependency(Header, *Door.Get()) == Knob) << "variables before parameters";

    StandIn::StructRef Frame = Build.UserStruct(L"S_Frame");
    Manager.StructContexts.try_emplace(std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Frame.Get()))
        .first->second.Fields.AddDefaulted_GetRef()
        .TypeDependencies.Add(Dependency(Header, Hinge));
    // Struct contexts search their fields.
    EXPECT_TRUE(Manager.FindConflictingDependency(Header, *Frame.Get()) == Hinge);

    StandIn::ClassRef Use = Build.BlueprintInterface(L"BPI_Use_C");
    Manager.InterfaceContexts.try_emplace(Use.Get())
        .first->second.Functions.AddDefaulted_GetRef()
        .Parameters.AddDefaulted_GetRef()
        .TypeDependencies.Add(Dependency(Header, Knob));
    // Interface contexts search their functions' parameters.
    EXPECT_TRUE(Manager.FindConflictingDependency(Header, *Use.Get()) == Knob);
    // An enum has no dependency records here, so the result is null.
    EXPECT_EQ(Manager.FindConflictingDependency(Header, *Build.UserEnum(L"E_Side").Get()), nullptr);
}

TEST_F(ConversionContextManagerTest, ConflictNounsAndConversionErrors)
{
    // Singular and plural nouns in the order of EConflictingMemberType values, starting at 0 with
    // none.
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> Nouns{
        {L"none", L"none"},
        {L"component", L"components"},
        {L"delegate bind", L"delegate binds"},
        {L"enumerator", L"enumerators"},
        {L"function", L"functions"},
        {L"function parameter", L"function parameters"},
        {L"implemented interface", L"implemented interfaces"},
        {L"other type", L"other types"},
        {L"property", L"properties"},
    };
    for (std::size_t Value = 0; Value < Nouns.size(); ++Value)
    {
        const auto Kind = static_cast<EConflictingMemberType>(Value);
        EXPECT_EQ(Manager.GetConflictingMemberTypeName(Kind, false), Nouns[Value].first);
        EXPECT_EQ(Manager.GetConflictingMemberTypeName(Kind, true), Nouns[Value].second);
    }
    // Value 9, one past the last listed value, throws.
    EXPECT_EQ(ErrorOf([&] { Manager.GetConflictingMemberTypeName(static_cast<EConflictingMemberType>(9), true); }),
              L"Unsupported member conflicting type");

    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    // A Blueprint with no context reports an empty error.
    EXPECT_TRUE(Manager.GetConversionError(*Door.Get()).empty());
    ContextOf(Door).ConversionError = L"Parent class 'AThing' has a private constructor.";
    EXPECT_EQ(Manager.GetConversionError(*Door.Get()), L"Parent class 'AThing' has a private constructor.");
    // The generated class does not find the Blueprint's context, so its error is empty.
    EXPECT_TRUE(Manager.GetConversionError(*Door.GeneratedClass().Get()).empty());
}

TEST_F(ConversionContextManagerTest, LookupsAndWalksFollowTheHost)
{
    const StandIn::EnumRef First = MakeEnum(L"Side", {L"Left"});
    const StandIn::EnumRef Second = MakeEnum(L"Color", {L"Red"});
    // Color is filled before Side, yet the walk below visits Side first.
    Manager.FillContextForEnum(*UserEnum(Second), false);
    Manager.FillContextForEnum(*UserEnum(First), false);

    std::vector<std::wstring> Visited;
    // Each visit passes the key and its context; the key is the same pointer stored in the
    // context's Enum.
    Manager.ForEachEnumContext([&](std::shared_ptr<IQCW_UUserDefinedEnum> Key, EnumConversionContext& Context) {
        EXPECT_TRUE(Key == Context.Enum);
        Visited.push_back(Context.TypeName);
    });
    EXPECT_EQ(Visited, (std::vector<std::wstring>{L"ESide", L"EColor"})) << "in the host's order of the enums";

    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    EXPECT_FALSE(Manager.HasContext(*Door.Get()));
    // ContextOf creates the Blueprint context as a side effect.
    ContextOf(Door);
    EXPECT_TRUE(Manager.HasContext(*Door.Get()));
    EXPECT_FALSE(Manager.HasContext(*Door.GeneratedClass().Get())) << "a class is looked up among interfaces";
    // A package host has no context kind and gives false.
    EXPECT_FALSE(Manager.HasContext(*Build.Package(L"/Game/Door").Get()));
}

TEST_F(ConversionContextManagerTest, AFailedFillLeavesItsContextInPlace)
{
    const StandIn::EnumRef Side = MakeEnum(L"Side", {L"Left"});
    // Mapping ESide to empty text makes the fill throw after it has stored the context.
    Manager.AddQuorifiedTypeName(QRFY_FString(L"ESide"), QRFY_FString());
    EXPECT_EQ(
        ErrorMessageOf<EnumConversionContextException>([&] { Manager.FillContextForEnum(*UserEnum(Side), true); }),
        L"Received empty Quorified type name for Enum class, Side");
    // The context holds what the fill set before the type-name check, its manager and data-table
    // flag, but no values.
    const EnumConversionContext* Context = Manager.GetContextForEnum(*UserEnum(Side));
    ASSERT_NE(Context, nullptr);
    EXPECT_EQ(Context->Manager, &Manager);
    EXPECT_TRUE(Context->IsDataTableRowStruct);
    EXPECT_TRUE(Context->Values.Num() == 0);
}
