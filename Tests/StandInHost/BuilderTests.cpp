#include "Support/TestFiles.h"

#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Editor/NativeCompile.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "FConversionSettings.h"
#include "Host/QCW_All.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// Build is constructed from Scenario, so Scenario must stay declared first.
class StandInBuilder : public testing::Test
{
protected:
    StandIn::Scenario Scenario;
    StandIn::Builder Build{Scenario};
};
} // namespace

// Each Get() returns a new shared_ptr wrapper, yet == and std::set treat two wrappers of one
// object as a single key. Comparisons therefore go through == rather than through the raw
// pointers.
TEST_F(StandInBuilder, EveryGetIsANewWrapperOfTheSameObject)
{
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    const std::shared_ptr<IQCW_UClass> First = Door.Get();
    const std::shared_ptr<IQCW_UClass> Second = Door.Get();
    EXPECT_NE(First.get(), Second.get());
    EXPECT_TRUE(First == Second);
    EXPECT_FALSE(First == Build.Actor().Get());

    // Four inserts hold two distinct objects, Door's class and Actor, so the set's ordering
    // follows the wrapped object.
    std::set<std::shared_ptr<IQCW_UClass>> Keys{First, Second, Build.Actor().Get(), Build.Actor().Get()};
    EXPECT_EQ(Keys.size(), 2u);
    EXPECT_TRUE(Door.Get()->GetSuperClass() == Build.Actor().Get());
    // The two records compare equal, so Actor() yields the same class record on both calls.
    EXPECT_TRUE(Build.Actor().Record() == Build.Actor().Record()) << "engine classes are made once";

    const auto Health = Door.Property(EPropertyKind::Float, L"Health");
    std::set<std::shared_ptr<const IQCW_FField>> Fields{Health.Get(), Health.Get()};
    EXPECT_EQ(Fields.size(), 1u) << "property wrappers order by the property";
}

// Checks C++ prefixes (A for an actor-derived class, U for Object, F for a struct), native versus
// Blueprint-generated classes, which way IsChildOf runs, package paths, and interface queries.
TEST_F(StandInBuilder, ClassesModelChainPrefixFlagsAndPaths)
{
    StandIn::ClassRef Door = Build.NativeClass(L"Door", Build.Actor()).Meta(L"BlueprintType", L"true");
    StandIn::ClassRef Gate = Build.BlueprintClass(L"BP_Gate_C", Door);
    const std::shared_ptr<IQCW_UClass> Class = Gate.Get();

    EXPECT_EQ(std::wstring(Class->GetPrefixCPP()), L"A");
    EXPECT_EQ(std::wstring(Build.Object().Get()->GetPrefixCPP()), L"U");
    EXPECT_EQ(std::wstring(Build.NativeStruct(L"Vector").Get()->GetPrefixCPP()), L"F");
    EXPECT_FALSE(Class->IsNative());
    EXPECT_TRUE(Door.Get()->IsNative());
    EXPECT_TRUE(Door.Get()->HasAnyClassFlags(ClassFlags::Native));
    EXPECT_FALSE(Class->HasAnyClassFlags(ClassFlags::Native));
    EXPECT_TRUE(IsA<IQCW_UBlueprintGeneratedClass>(Class.get()));
    EXPECT_FALSE(IsA<IQCW_UBlueprintGeneratedClass>(Door.Get().get()));
    EXPECT_TRUE(Class->IsChildOf(Build.Actor().Get()));
    EXPECT_FALSE(Build.Actor().Get()->IsChildOf(Class));
    // A Blueprint class lives at /Game/<asset>.<class>, where the asset name drops the _C suffix,
    // so BP_Gate_C gives /Game/BP_Gate.BP_Gate_C. The native Door shown below gets
    // /Script/Game.Door.
    EXPECT_EQ(Class->GetPathName(), L"/Game/BP_Gate.BP_Gate_C");
    EXPECT_EQ(Door.Get()->GetPathName(), L"/Script/Game.Door");
    EXPECT_TRUE(Door.Get()->GetBoolMetaData(L"BlueprintType"));

    StandIn::ClassRef Usable = Build.NativeInterface(L"Usable");
    EXPECT_TRUE(Usable.Get()->IsInterface());
    EXPECT_TRUE(Usable.Get()->IsChildOfInterface());
    // Setting the Interface flag alone on an Object subclass does not satisfy IsChildOfInterface,
    // unlike the class made through NativeInterface.
    EXPECT_FALSE(Build.NativeClass(L"Odd", Build.Object()).Flags(ClassFlags::Interface).Get()->IsChildOfInterface());
    EXPECT_TRUE(Build.SceneComponent().Get()->TestForPropertySpecifiers());
    EXPECT_FALSE(Build.Actor().Get()->TestForPropertySpecifiers());
}

// Finds a property declared on BP_Door_C through its child BP_Gate_C and reads back its flags,
// default text, metadata and float kind. It then finds Gate's own function and checks the flags on
// its parameter and return value.
TEST_F(StandInBuilder, MembersAreFoundLikeTheEngineFindsThem)
{
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    Door.Property(EPropertyKind::Float, L"Health")
        .Flags(PropertyFlags::Edit | PropertyFlags::BlueprintVisible)
        .Default(L"100.000000")
        .Meta(L"Category", L"Door");
    StandIn::ClassRef Gate = Build.BlueprintClass(L"BP_Gate_C", Door);
    StandIn::FunctionRef Open = Gate.Function(L"Open").Flags(FunctionFlags::BlueprintCallable);
    Open.Param(EPropertyKind::Bool, L"bFast");
    Open.Return(EPropertyKind::Int);

    // The lookup ignores case and searches super classes, so "health" finds Door's Health from
    // Gate.
    const std::shared_ptr<IQCW_FProperty> Health = Gate.Get()->FindPropertyByName(L"health");
    ASSERT_TRUE(Health);
    EXPECT_EQ(Health->GetName(), L"Health");
    EXPECT_TRUE(Health->GetOwnerStruct() == Door.Get());
    EXPECT_EQ(Health->GetPropertyFlags(), PropertyFlags::Edit | PropertyFlags::BlueprintVisible);
    std::wstring Exported;
    // With a null container and index 0, the export yields the default text set above.
    Health->ExportText_InContainer(Exported, nullptr, 0);
    EXPECT_EQ(Exported, L"100.000000");
    EXPECT_EQ(Health->GetMetaDataMap(), (FMetaDataMap{{L"Category", L"Door"}}));
    EXPECT_TRUE(std::dynamic_pointer_cast<const IQCW_FNumericProperty>(Health->AsShared())->IsFloatingPoint());

    const std::shared_ptr<IQCW_UFunction> Function =
        Gate.Get()->FindFunctionByName(L"open", FunctionSearch::ExcludeSuper);
    ASSERT_TRUE(Function);
    EXPECT_EQ(Function->GetFunctionFlags(), FunctionFlags::BlueprintCallable);
    EXPECT_TRUE(Function->GetOuter() == Gate.Get());
    EXPECT_TRUE(Function->GetOwnerClass() == Gate.Get());
    EXPECT_TRUE(Function->FindPropertyByName(L"bFast")->HasAnyPropertyFlags(PropertyFlags::Parm));
    EXPECT_TRUE(Function->FindPropertyByName(L"ReturnValue")
                    ->HasAllPropertyFlags(PropertyFlags::Parm | PropertyFlags::ReturnParm));
    // Open is declared on the child, so even IncludeSuper on the parent finds nothing; lookups go
    // up the chain, not down.
    EXPECT_FALSE(Door.Get()->FindFunctionByName(L"Open", FunctionSearch::IncludeSuper));
}

TEST_F(StandInBuilder, UserStructMembersCarryTheEditorsDecoratedNames)
{
    StandIn::StructRef Stats = Build.UserStruct(L"S_Stats");
    Stats.Property(EPropertyKind::Int, L"Hit Points");
    Stats.Property(EPropertyKind::Float, L"Speed");
    const std::shared_ptr<IQCW_UScriptStruct> Struct = Stats.Get();
    EXPECT_TRUE(IsA<IQCW_UUserDefinedStruct>(Struct.get()));

    // Record() exposes the raw member records, and WrapProperty turns one of them into the
    // IQCW_FProperty the editor sees.
    const auto& Members = Stats.Record()->Properties;
    ASSERT_EQ(Members.size(), 2u);
    const std::shared_ptr<IQCW_FProperty> Speed = StandIn::WrapProperty(Members[1]);
    // The stored name starts with Speed_1_ and has 32 more characters, while GetAuthoredName gives
    // the name as typed. The struct's lookup accepts the stored name.
    EXPECT_TRUE(Speed->GetName().starts_with(L"Speed_1_"));
    EXPECT_EQ(Speed->GetName().size(), std::wstring(L"Speed_1_").size() + 32);
    EXPECT_EQ(Speed->GetAuthoredName(), L"Speed");
    EXPECT_TRUE(Struct->FindPropertyByName(Speed->GetName()));
}

TEST_F(StandInBuilder, EnumsEndWithTheEnginesMaxEntry)
{
    // Two entries give NumEnums 3, because a MAX entry is appended after them. Its name is
    // Colors::Colors_MAX and its value is 2.
    const std::shared_ptr<IQCW_UEnum> Colors =
        Build.UserEnum(L"Colors").Entry(L"Red", L"Bright Red").Entry(L"Blue").Get();
    ASSERT_EQ(Colors->NumEnums(), 3);
    // Names by index are qualified with the enum name, while GetNameStringByValue returns the bare
    // "Blue". An unqualified unknown name gives -1.
    EXPECT_EQ(Colors->GetNameByIndex(0), L"Colors::Red");
    EXPECT_EQ(Colors->GetAuthoredNameStringByIndex(0), L"Bright Red");
    EXPECT_EQ(Colors->GetAuthoredNameStringByIndex(1), L"Blue");
    EXPECT_EQ(Colors->GetNameByIndex(2), L"Colors::Colors_MAX");
    EXPECT_EQ(Colors->GetValueByIndex(2), 2);
    EXPECT_EQ(Colors->GetIndexByNameString(L"Colors::Blue", 0), 1);
    EXPECT_EQ(Colors->GetIndexByNameString(L"Green", 0), -1);
    EXPECT_EQ(Colors->GetNameStringByValue(1), L"Blue");
    EXPECT_TRUE(IsA<IQCW_UUserDefinedEnum>(Colors.get()));

    // With CppForm(0) the entry name stays unqualified. The MAX entry at index 1 takes value 5,
    // one past Left's explicit 4.
    const std::shared_ptr<IQCW_UEnum> Native = Build.NativeEnum(L"ESide").CppForm(0).Entry(L"Left", 4).Get();
    EXPECT_EQ(Native->GetNameByIndex(0), L"Left");
    EXPECT_EQ(Native->GetValueByIndex(1), 5);
    EXPECT_EQ(Native->GetCppForm(), 0);
}

TEST_F(StandInBuilder, PackagesKeepTheMetadataOfTheirObjects)
{
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    Door.Meta(L"QuorifiedClass", L"/Script/Game.Door");
    // Both the class and its metadata store come from the package named after the asset,
    // /Game/BP_Door.
    const std::shared_ptr<IQCW_UPackage> Package = Door.Get()->GetPackage();
    ASSERT_TRUE(Package);
    EXPECT_EQ(Package->GetName(), L"/Game/BP_Door");
    const std::shared_ptr<IQCW_UMetaData> Store = Package->GetMetaData();
    EXPECT_TRUE(Store == Package->GetMetaData());
    EXPECT_EQ(Store->GetValue(Door.Get(), L"QuorifiedClass"), L"/Script/Game.Door");
    // A missing key, or an object from another package, yields an empty string rather than a
    // failure.
    EXPECT_EQ(Store->GetValue(Door.Get(), L"Missing"), L"");
    EXPECT_EQ(Store->GetValue(Build.Actor().Get(), L"QuorifiedClass"), L"") << "another package's object";

    Quorify::IQCW_OstrelEngine& Engine = StandIn::Engine::Get();
    EXPECT_EQ(Engine.GetMetaDataMap(Door.Get()), (FMetaDataMap{{L"QuorifiedClass", L"/Script/Game.Door"}}));
    // A key with no redirect normalizes to None. An entry added to MetaDataKeyRedirects changes
    // the answer right away.
    EXPECT_EQ(Engine.NormalizeMetaDataKey(L"Category"), L"None");
    Scenario.MetaDataKeyRedirects[L"OldKey"] = L"NewKey";
    EXPECT_EQ(Engine.NormalizeMetaDataKey(L"OldKey"), L"NewKey");
}

TEST_F(StandInBuilder, PropertiesOfEveryKind)
{
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    StandIn::StructRef Stats = Build.UserStruct(L"S_Stats");
    StandIn::FunctionRef Signature = Door.Function(L"OnOpened__DelegateSignature").Flags(FunctionFlags::Delegate);
    // Each property below exercises one kind: a map with a struct value, an array of class
    // references, a multicast delegate bound to its signature, and a string with a RepNotify
    // function.
    StandIn::PropertyRef Map = Door.Property(EPropertyKind::Map, L"Scores");
    Map.Element(EPropertyKind::Name);
    Map.Value(EPropertyKind::Struct).Of(Stats);
    StandIn::PropertyRef Array = Door.Property(EPropertyKind::Array, L"Hinges");
    Array.Element(EPropertyKind::Class).MetaClass(Build.SceneComponent());
    Door.Property(EPropertyKind::MulticastDelegate, L"OnOpened").Of(Signature);
    Door.Property(EPropertyKind::Str, L"Label").RepNotify(L"OnRep_Label");

    const auto Scores = std::dynamic_pointer_cast<IQCW_FMapProperty>(Door.Get()->FindPropertyByName(L"Scores"));
    ASSERT_TRUE(Scores);
    EXPECT_TRUE(std::dynamic_pointer_cast<IQCW_FNameProperty>(Scores->GetKeyProp()));
    const auto Value = std::dynamic_pointer_cast<IQCW_FStructProperty>(Scores->GetValueProp());
    ASSERT_TRUE(Value);
    EXPECT_TRUE(Value->GetStruct() == Stats.Get());
    // The map's value property reports Door, the class holding the map, as its owner struct.
    EXPECT_TRUE(Value->GetOwnerStruct() == Door.Get());

    const auto Hinges = std::dynamic_pointer_cast<IQCW_FArrayProperty>(Door.Get()->FindPropertyByName(L"Hinges"));
    const auto Element = std::dynamic_pointer_cast<IQCW_FClassProperty>(Hinges->GetInner());
    ASSERT_TRUE(Element);
    EXPECT_TRUE(Element->GetMetaClass() == Build.SceneComponent().Get());
    // An element of a class-reference property stores the Class class as its property class, and
    // SceneComponent as its meta class.
    EXPECT_TRUE(Element->GetPropertyClass() == Build.ClassClass().Get());

    const auto OnOpened =
        std::dynamic_pointer_cast<IQCW_FMulticastDelegateProperty>(Door.Get()->FindPropertyByName(L"OnOpened"));
    EXPECT_TRUE(OnOpened->GetSignatureFunction() == Signature.Get());
    const auto Label = Door.Get()->FindPropertyByName(L"Label");
    EXPECT_EQ(Label->GetRepNotifyFunc(), L"OnRep_Label");
    // RepNotify also sets the Net and RepNotify flags on the property.
    EXPECT_TRUE(Label->HasAllPropertyFlags(PropertyFlags::Net | PropertyFlags::RepNotify));
}

TEST_F(StandInBuilder, BlueprintsAndTheClassesTheyGenerate)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor()).Status(2).Abstract();
    const std::shared_ptr<IQCW_UBlueprint> Asset = Door.Get();
    const std::shared_ptr<IQCW_UClass> Class = Asset->GetGeneratedClass();
    EXPECT_EQ(Class->GetName(), L"BP_Door_C");
    // The generated class is named after the asset with _C appended, points back at its asset, and
    // shares its package.
    EXPECT_TRUE(Class->GetClassGeneratedBy() == Asset);
    EXPECT_TRUE(Asset->GetParentClass() == Build.Actor().Get());
    EXPECT_TRUE(Asset->GetPackage() == Class->GetPackage());
    EXPECT_EQ(Asset->GetPathName(), L"/Game/BP_Door.BP_Door");
    EXPECT_EQ(Asset->GetStatus(), 2);
    EXPECT_TRUE(Asset->GetGenerateAbstractClass());
    EXPECT_FALSE(Asset->GetGenerateConstClass());
    EXPECT_EQ(Build.Blueprint(L"BPL_Math", Build.Object()).Type(5).Get()->GetBlueprintType(), 5);
    EXPECT_EQ(Build.Actor().Get()->GetClassGeneratedBy(), nullptr);
    // A native class has no generating Blueprint, so BlueprintOf throws logic_error for it.
    EXPECT_THROW(Build.BlueprintOf(Build.Actor()), std::logic_error);

    // The editor loads an asset by its package name.
    StandIn::Engine& Host = StandIn::Engine::Get();
    // The package name loads the asset, package.class loads the generated class, and an unknown
    // package gives null.
    EXPECT_TRUE(Host.LoadObject(nullptr, L"/Game/BP_Door") == Asset);
    EXPECT_TRUE(Host.LoadObject(nullptr, L"/Game/BP_Door.BP_Door_C") == Class);
    EXPECT_EQ(Host.LoadObject(nullptr, L"/Game/BP_Window"), nullptr);
}

TEST_F(StandInBuilder, PropertiesHaveObjectWrappers)
{
    StandIn::PropertyRef Health =
        Build.BlueprintClass(L"BP_Door_C", Build.Actor()).Property(EPropertyKind::Float, L"Health");
    const std::shared_ptr<IQCW_UPropertyWrapper> First = Health.Get()->GetUPropertyWrapper();
    // Two calls return wrappers that compare equal, and the wrapper's outer is the property's
    // owning object.
    EXPECT_TRUE(First == Health.Get()->GetUPropertyWrapper());
    EXPECT_EQ(First->GetProperty()->GetName(), L"Health");
    EXPECT_TRUE(First->GetOuter() == Health.Get()->GetOwnerUObject());
}

TEST_F(StandInBuilder, NewClassNamesAreCheckedAgainstExistingClasses)
{
    StandIn::Engine& Host = StandIn::Engine::Get();
    // The Actor class is built first so that AActor is taken when the checks run.
    Build.Actor();
    std::wstring Reason;
    EXPECT_TRUE(Host.ValidateNewClassPath(L"ADoor", FConversionSettings(), Reason));
    EXPECT_FALSE(Host.ValidateNewClassPath(L"AActor", FConversionSettings(), Reason));
    EXPECT_EQ(Reason, L"A class named AActor already exists.");
    // A native class renamed takes its new name with it; a Blueprint's class takes no native name.
    StandIn::ClassRef Hinge = Build.NativeClass(L"Hinge", Build.Actor(), L"Sample");
    Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    EXPECT_FALSE(Host.ValidateNewClassPath(L"AHinge", FConversionSettings(), Reason));
    // Once Rename succeeds, AHinge becomes free and APivot is taken. ABP_Door_C stays free.
    ASSERT_TRUE(Hinge.Get()->Rename(L"Pivot", nullptr, ERenameFlags::None));
    EXPECT_TRUE(Host.ValidateNewClassPath(L"AHinge", FConversionSettings(), Reason));
    EXPECT_FALSE(Host.ValidateNewClassPath(L"APivot", FConversionSettings(), Reason));
    EXPECT_TRUE(Host.ValidateNewClassPath(L"ABP_Door_C", FConversionSettings(), Reason));
    // A reason listed in RejectedClassNames fails the check and is returned as the reason text.
    Scenario.RejectedClassNames[L"AGate"] = L"Path is read-only.";
    EXPECT_FALSE(Host.ValidateNewClassPath(L"AGate", FConversionSettings(), Reason));
    EXPECT_EQ(Reason, L"Path is read-only.");
    // Every checked name is recorded in call order, failures and repeats included, so AHinge
    // appears twice.
    EXPECT_EQ(Scenario.ClassPathValidations, (std::vector<std::wstring>{L"ADoor", L"AActor", L"AHinge", L"AHinge",
                                                                        L"APivot", L"ABP_Door_C", L"AGate"}));
}

// The engine's classes name their headers as an editor's metadata does, and the engine's module folders hold them
// there: the same headers the compile check type-checks generated code against.
TEST_F(StandInBuilder, EngineClassesHaveTheirHeadersInTheEnginesModules)
{
    // Pairs an engine class with its module and with the header path relative to that module.
    struct FCase
    {
        StandIn::ClassRef Class;
        const wchar_t* Module;
        const wchar_t* ModuleRelativePath;
    };
    const FCase Cases[] = {
        {Build.Object(), L"CoreUObject", L"Public/UObject/Object.h"},
        {Build.Actor(), L"Engine", L"Classes/GameFramework/Actor.h"},
        {Build.ActorComponent(), L"Engine", L"Classes/Components/ActorComponent.h"},
        {Build.SceneComponent(), L"Engine", L"Classes/Components/SceneComponent.h"},
        {Build.InterfaceBase(), L"CoreUObject", L"Public/UObject/Interface.h"},
    };
    for (const FCase& Case : Cases)
    {
        const std::shared_ptr<IQCW_UClass> Class = Case.Class.Get();
        SCOPED_TRACE(WideToUtf8(Class->GetName()));
        EXPECT_EQ(Class->GetMetaData(L"ModuleRelativePath"), Case.ModuleRelativePath);
        const std::wstring IncludePath = Class->GetMetaData(L"IncludePath");
        // IncludePath is the module-relative path with its first folder dropped:
        // Classes/GameFramework/Actor.h gives GameFramework/Actor.h.
        EXPECT_EQ(std::wstring(Case.ModuleRelativePath).substr(std::wstring(Case.ModuleRelativePath).find(L'/') + 1),
                  IncludePath);
        std::wstring Folder;
        ASSERT_TRUE(StandIn::Engine::Get().FindModulePath(Case.Module, Folder));
        // The header is loaded from the module's folder and must match the copy stored under
        // CompileCheck/EngineHeaders at its include path.
        const std::wstring Header = Folder + L"/" + Case.ModuleRelativePath;
        std::wstring Text;
        ASSERT_TRUE(StandIn::Engine::Get().LoadFileToString(Text, Header));
        EXPECT_EQ(WideToUtf8(Text), ReadTestFile("CompileCheck/EngineHeaders/" + WideToUtf8(IncludePath)));
    }
    // A module of the project keeps its own folder; an unknown module has none.
    std::wstring Folder;
    EXPECT_FALSE(StandIn::Engine::Get().FindModulePath(L"Elsewhere", Folder));
}

namespace
{
using Texts = std::vector<std::wstring>;

// A native class the editor compiles from a header declares each function the header declares, with its parameters
// where each is of a plain type (by value, const reference or, as an output, reference); a parameter of another type
// leaves the function without any.
TEST_F(StandInBuilder, ANativeCompileDeclaresTheHeadersFunctionsWithTheirPlainParameters)
{
    // The header declares five functions covering by-value, const-reference and reference
    // parameters, odd spacing, a struct type and a pointer.
    Scenario.Project.WriteFile("Source/Sample/Public/Door.h",
                               "UCLASS()\nclass SAMPLE_API ADoor : public AActor\n{\n\tGENERATED_BODY()\npublic:\n"
                               "\tUFUNCTION()\n\tvoid Open(float Speed, const FString& Who, int32& Tries);\n"
                               "\tUFUNCTION()\n\tvoid Close();\n"
                               "\tUFUNCTION()\n\tvoid Aim(FVector Target, bool bNow);\n"
                               "\tUFUNCTION()\n\tvoid Turn( const int32 Steps,double &Angle );\n"
                               "\tUFUNCTION()\n\tvoid Push(float* Force);\n};\n");
    StandIn::ClassRef Door = Build.NativeClass(L"Door", Build.Actor(), L"Sample").Prefix(L"A");
    // The compile reads headers from the Sample module folder and fills the class record's
    // functions with the parameters it recognises.
    StandIn::CompileNativeClass(Scenario, Door, Scenario.Project.SourceDir() / "Sample");

    std::map<std::wstring, Texts> Parameters;
    for (const wchar_t* Name : {L"Open", L"Close", L"Aim", L"Turn", L"Push"})
    {
        const std::shared_ptr<StandIn::FunctionRecord> Function = Door.Record()->FindFunction(Name, false);
        ASSERT_TRUE(Function) << WideToUtf8(Name);
        Texts& Listed = Parameters[Name];
        for (const std::shared_ptr<StandIn::PropertyRecord>& Parameter : Function->Properties)
        {
            // Each parameter becomes Name:kind-number, with " out" appended when OutParm is set;
            // Tries in Open, for example, gives Tries:<Int's number> out.
            const bool bOut = (Parameter->Flags & PropertyFlags::OutParm) != 0;
            Listed.push_back(Parameter->Name + L":" + std::to_wstring(static_cast<int>(Parameter->Kind)) +
                             (bOut ? L" out" : L""));
        }
    }
    // Kind numbers come from the enum itself, so the expected strings follow any reordering of
    // EPropertyKind.
    const auto Kind = [](StandIn::EPropertyKind Each) { return std::to_wstring(static_cast<int>(Each)); };
    EXPECT_EQ(Parameters.at(L"Open"),
              (Texts{L"Speed:" + Kind(StandIn::EPropertyKind::Float), L"Who:" + Kind(StandIn::EPropertyKind::Str),
                     L"Tries:" + Kind(StandIn::EPropertyKind::Int) + L" out"}));
    EXPECT_EQ(Parameters.at(L"Close"), Texts{});
    // Aim takes an FVector, so it gets no parameters at all, bNow included; Push's pointer
    // parameter empties its list the same way.
    EXPECT_EQ(Parameters.at(L"Aim"), Texts{});
    // Turn's odd spacing still parses: const int32 is taken by value, and double& becomes an
    // output.
    EXPECT_EQ(Parameters.at(L"Turn"), (Texts{L"Steps:" + Kind(StandIn::EPropertyKind::Int),
                                             L"Angle:" + Kind(StandIn::EPropertyKind::Double) + L" out"}));
    EXPECT_EQ(Parameters.at(L"Push"), Texts{});
}
} // namespace
