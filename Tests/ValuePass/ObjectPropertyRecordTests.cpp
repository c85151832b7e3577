#include "Utilities/UtilitiesFixture.h"

#include "Support/ChildProcess.h"
#include "Support/StackUse.h"

#include "Contexts/ComponentConversionContext.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/StandInEngine.h"
#include "ValuePass/FamilyMembers.h"
#include "ValuePass/UObjectUtilities.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{

class ObjectPropertyRecordTest : public UtilitiesFixture
{
protected:
    ObjectPropertyRecordTest()
        : DoorClass(Build.NativeClass(L"Door", Build.Actor())),
          MeshClass(Build.NativeClass(L"DoorMesh", Build.SceneComponent())),
          Health(DoorClass.Property(EPropertyKind::Float, L"Health").Flags(PropertyFlags::Edit).Default(L"100.000000")),
          Visible(MeshClass.Property(EPropertyKind::Bool, L"Visible").Flags(PropertyFlags::Edit).Default(L"True"))
    {
        // Emptied so that name mappings and Blueprint contexts come only from what each test adds.
        Manager.Clear();
    }

    // Records are appended, not replaced: a second Store adds its records after the first's, and a
    // null TypeOfInterest keeps every property the flags allow.
    void Store(const StandIn::InstanceRef& Object, int32_t Flags, std::shared_ptr<IQCW_UField> TypeOfInterest = nullptr)
    {
        FListFilterArgs Options;
        Options.Flags = Flags;
        UObjectUtilities::StoreObjectProperties(*Object.Get(), Manager, Options, Records, std::move(TypeOfInterest));
    }
    // "Name@Owner: Property=Value ..." per record.
    Texts Describe() const
    {
        Texts Lines;
        for (const FObjectRecord& Record : Records)
        {
            // OwnerIndex is -1 for a top-level object and the list index of the owner's record for
            // a component, as in Frame@0.
            std::wstring Line = Record.ObjectName.GetData() + L"@" + std::to_wstring(Record.OwnerIndex) + L":";
            for (const FPropertyRecord& Property : Record.Properties)
            {
                Line += L" " + Property.PropertyName.GetData() + L"=" + Property.ValueText.GetData();
            }
            Lines.push_back(Line);
        }
        return Lines;
    }

    StandIn::InstanceBuilder Instances{Scene};
    StandIn::ClassRef DoorClass;
    StandIn::ClassRef MeshClass;
    StandIn::PropertyRef Health;
    StandIn::PropertyRef Visible;
    QRFY_TArray<FObjectRecord> Records;
};

TEST_F(ObjectPropertyRecordTest, FlagsAndTheFilterDecideWhatIsRecorded)
{
    // Plain has no edit flag; the others combine edit, transient, interpolation and
    // instanced-reference flags to show which ones the options filter out.
    DoorClass.Property(EPropertyKind::Int, L"Plain").Default(L"1");
    DoorClass.Property(EPropertyKind::Int, L"Transient")
        .Flags(PropertyFlags::Edit | PropertyFlags::Transient)
        .Default(L"2");
    DoorClass.Property(EPropertyKind::Int, L"InstanceOnly")
        .Flags(PropertyFlags::Interp | PropertyFlags::DisableEditOnTemplate)
        .Default(L"3");
    DoorClass.Property(EPropertyKind::Object, L"Instanced")
        .Flags(PropertyFlags::Edit | PropertyFlags::InstancedReference)
        .Default(L"None");
    DoorClass.Property(EPropertyKind::Object, L"HoldsInstanced")
        .Flags(PropertyFlags::Edit | PropertyFlags::ContainsInstancedReference)
        .Default(L"None");
    const StandIn::InstanceRef Door = Instances.Object(L"Door1", DoorClass);
    // The object's own flags are cleared so only the options and the property flags decide what is
    // kept.
    Door.Record()->Flags = 0;

    // Each case's Flags go into FListFilterArgs: with none, Plain is recorded alongside Health and
    // InstanceOnly; 0x08 drops Plain, 0x18 changes nothing further, and 0x48 also drops
    // InstanceOnly. Transient and the two instanced properties are recorded in no case.
    const struct
    {
        int32_t Flags;
        const wchar_t* Expected;
    } Cases[] = {
        {0x00, L"Door1@-1: Health=100.000000 Plain=1 InstanceOnly=3"},
        {0x08, L"Door1@-1: Health=100.000000 InstanceOnly=3"},
        {0x18, L"Door1@-1: Health=100.000000 InstanceOnly=3"},
        {0x48, L"Door1@-1: Health=100.000000"},
    };
    for (const auto& Case : Cases)
    {
        Records = {};
        Store(Door, Case.Flags);
        EXPECT_EQ(Describe(), Texts{Case.Expected}) << Case.Flags;
    }

    Records = {};
    FListFilterArgs Filtered;
    // The filter drops Health by name while the default Flags apply, so the result is the 0x00
    // case minus Health.
    Filtered.PropertyFilter = [](const IQCW_FProperty& Property, const IQCW_UObject&) { return Property.GetName() != L"Health"; };
    UObjectUtilities::StoreObjectProperties(*Door.Get(), Manager, Filtered, Records, nullptr);
    EXPECT_EQ(Describe(), Texts{L"Door1@-1: Plain=1 InstanceOnly=3"});

    // An object with nothing recordable still gets its record.
    Records = {};
    Store(Instances.Object(L"Bare", Build.Object()), 0x08);
    EXPECT_EQ(Describe(), Texts{L"Bare@-1:"});
}

TEST_F(ObjectPropertyRecordTest, ComponentsPointAtTheFirstRecordOfTheirSnapshot)
{
    StandIn::InstanceRef Door = Instances.Actor(L"Door1", DoorClass);
    Instances.Component(Door, L"Frame", MeshClass).Set(Visible, L"False");
    Instances.Component(Door, L"Panel", MeshClass);
    Door.Set(Health, L"50.000000");
    const StandIn::InstanceRef Gate = Instances.Actor(L"Gate1", DoorClass);
    Instances.Component(Gate, L"Bar", MeshClass);

    // Both actors go into one list: Door1 is record 0 and Gate1 record 3, so Bar's owner index is
    // 3, an absolute position in the list rather than one within its own snapshot.
    Store(Door, 0x08);
    Store(Gate, 0x08);
    // Panel's Visible was never set yet is recorded at its default True, so records carry values
    // whether or not they differ from the class default.
    EXPECT_EQ(Describe(), (Texts{L"Door1@-1: Health=50.000000", L"Frame@0: Visible=False", L"Panel@0: Visible=True",
                                 L"Gate1@-1: Health=100.000000", L"Bar@3: Visible=True"}));
}

TEST_F(ObjectPropertyRecordTest, TheSubobjectTreeOfABlueprintDefaultObjectIsFlattenedOnce)
{
    const StandIn::ClassRef DoorBlueprint = Build.Blueprint(L"BP_Door", DoorClass).GeneratedClass();
    const StandIn::InstanceRef Defaults =
        Instances.Actor(L"Default__BP_Door_C", DoorBlueprint, ObjectFlags::ClassDefaultObject);
    const StandIn::InstanceRef Root = Instances.Component(Defaults, L"Root", MeshClass);
    const StandIn::InstanceRef Frame = Instances.Component(Defaults, L"Frame", MeshClass);
    const StandIn::InstanceRef Hinge = Instances.Object(L"Hinge", MeshClass);
    const StandIn::InstanceRef Gone = Instances.Object(L"Gone", MeshClass);
    // Gone is garbage and leaves no record; the Hinge below it was already reached under Frame.
    Gone.Record()->Flags |= ObjectFlags::Garbage;
    Instances.Component(Defaults, L"Light", MeshClass);

    const auto RootEntry = Instances.SubobjectRoot(Defaults, Root.Record());
    const auto FrameEntry = StandIn::InstanceBuilder::Child(RootEntry, Frame.Record());
    StandIn::InstanceBuilder::Child(FrameEntry, Hinge.Record());
    StandIn::InstanceBuilder::Child(StandIn::InstanceBuilder::Child(RootEntry, Gone.Record()), Hinge.Record());
    // Reached a second time: not recorded again, but its children are walked.
    const auto Again = Instances.SubobjectRoot(Defaults, Frame.Record());
    const StandIn::InstanceRef Latch = Instances.Object(L"Latch", MeshClass);
    StandIn::InstanceBuilder::Child(Again, Latch.Record());

    // A placeholder record sits first so the default object lands at index 1, showing that
    // subobjects point at the default object's actual index.
    Records.Add(FObjectRecord());
    Store(Defaults, 0x08);
    // Hinge and Frame appear once despite being reached twice, Latch comes from the second root's
    // children, Gone is absent, and Light, which no subobject entry names, is still recorded as a
    // component after the tree.
    EXPECT_EQ(Describe(), (Texts{L"@-1:", L"Default__BP_Door_C@-1: Health=100.000000", L"Root@1: Visible=True",
                                 L"Frame@1: Visible=True", L"Hinge@1: Visible=True", L"Latch@1: Visible=True",
                                 L"Light@1: Visible=True"}));
}

// A chain of subobject entries, each below the one before, is recorded on the stack that a chain of two takes.
TEST_F(ObjectPropertyRecordTest, AChainOfSubobjectsIsRecordedOnTheStackThatAShortOneTakes)
{
    // Builds a Blueprint default object whose subobject tree is a single chain of Count parts,
    // each the child of the one before.
    const auto MakeChain = [&](const std::wstring& Name, int Count) {
        const StandIn::ClassRef Class = Build.Blueprint(Name, DoorClass).GeneratedClass();
        const StandIn::InstanceRef Defaults =
            Instances.Actor(L"Default__" + Name + L"_C", Class, ObjectFlags::ClassDefaultObject);
        auto Entry = Instances.SubobjectRoot(Defaults, Instances.Object(Name + L"_Part0", MeshClass).Record());
        for (int Index = 1; Index < Count; ++Index)
        {
            Entry = StandIn::InstanceBuilder::Child(
                Entry, Instances.Object(Name + L"_Part" + std::to_wstring(Index), MeshClass).Record());
        }
        return Defaults;
    };
    const int Count = bAddressSanitizer ? 500 : 2000;
    const StandIn::InstanceRef First = MakeChain(L"BP_First", 2);
    const StandIn::InstanceRef Short = MakeChain(L"BP_Short", 2);
    const StandIn::InstanceRef Long = MakeChain(L"BP_Long", Count);
    const auto StoreChains = [&] {
        ChildChecks Checks;
        // bRan reports whether the runs could be put on a thread with a stack of its own.
        const bool bRan = RunsOnTheStackOfAShortOne([&] { Store(First, 0x08); }, [&] { Store(Short, 0x08); },
                                                    [&] { Store(Long, 0x08); });
        Checks.Check(bRan, "a thread runs on a stack of its own");
        // Each chain yields its default object plus its parts: 3 + 3 + (1 + 2000) = 2009 records,
        // or 509 under AddressSanitizer.
        Checks.Check(Records.Num() == (1 + 2) + (1 + 2) + (1 + Count),
                     "the default objects and every part are recorded");
        // The deepest part comes last because each part is recorded before the parts below it.
        Checks.Check(Records.Num() > 0 && Records[Records.Num() - 1].ObjectName ==
                                              QRFY_FString(L"BP_Long_Part" + std::to_wstring(Count - 1)),
                     "the deepest part comes last");
        return Checks.Errors;
    };
    // The errors collected by ChildChecks are returned from the lambda and reported by
    // QUORIFY_EXPECT_IN_CHILD.
    QUORIFY_EXPECT_IN_CHILD(StoreChains);
}

TEST_F(ObjectPropertyRecordTest, UserTypesAreNotedAndStructMembersCarryTheirVariableNames)
{
    StandIn::StructRef Frame = Build.UserStruct(L"S_Frame");
    const std::wstring Width = Frame.Property(EPropertyKind::Float, L"Width").Record()->Name;
    const StandIn::EnumRef Side = Build.UserEnum(L"E_Side");
    const StandIn::StructRef Native = Build.NativeStruct(L"Margin");
    // Maps that generated name to FrameWidth, the name the recorded text should carry instead.
    Manager.AddQuorifiedVariableName(QRFY_FString(Width), QRFY_FString(L"FrameWidth"));

    StandIn::PropertyRef Frames = DoorClass.Property(EPropertyKind::Array, L"Frames").Flags(PropertyFlags::Edit);
    Frames.Element(EPropertyKind::Struct).Of(Frame);
    // The second entry puts the generated name inside a longer key, Outer plus Width; the expected
    // text shows it renamed there too, as OuterFrameWidth.
    Frames.Default(L"((" + Width + L"=1.0,Outer" + Width + L"=2.0),(" + Width + L"=3.0))");
    StandIn::PropertyRef BySide = DoorClass.Property(EPropertyKind::Map, L"BySide").Flags(PropertyFlags::Edit);
    BySide.Element(EPropertyKind::Enum).Of(Side);
    BySide.Value(EPropertyKind::Struct).Of(Frame);
    BySide.Default(L"((NewEnumerator0, (" + Width + L"=4.0)))");
    StandIn::PropertyRef Margins = DoorClass.Property(EPropertyKind::Map, L"Margins").Flags(PropertyFlags::Edit);
    Margins.Element(EPropertyKind::Name);
    Margins.Value(EPropertyKind::Struct).Of(Native);
    // A name key and a native struct value: the record notes neither as a referenced type.
    Margins.Default(L"()");

    Store(Instances.Object(L"Door1", DoorClass), 0x08);
    // Health plus the three properties declared here, in declaration order, so Frames is at 1,
    // BySide at 2 and Margins at 3.
    ASSERT_EQ(Records[0].Properties.Num(), 4);
    const FPropertyRecord& FramesRecord = Records[0].Properties[1];
    EXPECT_EQ(FramesRecord.ValueText, QRFY_FString(L"((FrameWidth=1.0,OuterFrameWidth=2.0),(FrameWidth=3.0))"));
    // For an array the element's user struct becomes ReferencedType and ReferencedValueType stays
    // empty.
    EXPECT_TRUE(FramesRecord.ReferencedType.has_value() && (*FramesRecord.ReferencedType)->Equals(*Frame.Get()));
    EXPECT_FALSE(FramesRecord.ReferencedValueType.has_value());

    const FPropertyRecord& BySideRecord = Records[0].Properties[2];
    EXPECT_EQ(BySideRecord.ValueText, QRFY_FString(L"((NewEnumerator0, (FrameWidth=4.0)))"));
    // For a map the key's type goes in ReferencedType and the value's in ReferencedValueType; the
    // enumerator text is left as recorded.
    EXPECT_TRUE((*BySideRecord.ReferencedType)->Equals(*Side.Get()));
    EXPECT_TRUE((*BySideRecord.ReferencedValueType)->Equals(*Frame.Get()));

    const FPropertyRecord& MarginsRecord = Records[0].Properties[3];
    EXPECT_FALSE(MarginsRecord.ReferencedType.has_value() || MarginsRecord.ReferencedValueType.has_value());
}

TEST_F(ObjectPropertyRecordTest, ATypeOfInterestKeepsOnlyTheRecordsThatReferToIt)
{
    const StandIn::StructRef Frame = Build.UserStruct(L"S_Frame");
    const StandIn::EnumRef Side = Build.UserEnum(L"E_Side");
    StandIn::PropertyRef BySide =
        DoorClass.Property(EPropertyKind::Map, L"BySide").Flags(PropertyFlags::Edit).Default(L"()");
    BySide.Element(EPropertyKind::Name);
    BySide.Value(EPropertyKind::Struct).Of(Frame);
    DoorClass.Property(EPropertyKind::Enum, L"Side").Flags(PropertyFlags::Edit).Of(Side).Default(L"NewEnumerator0");
    const StandIn::InstanceRef Door = Instances.Actor(L"Door1", DoorClass);
    Instances.Component(Door, L"Panel", MeshClass);

    // Only BySide names S_Frame, through its map value, so Health and the enum property are
    // dropped; Panel keeps an empty record because it is still the actor's component.
    Store(Door, 0x08, Frame.Get());
    EXPECT_EQ(Describe(), (Texts{L"Door1@-1: BySide=()", L"Panel@0:"}));
}

class ApplyPropertiesTest : public ObjectPropertyRecordTest
{
protected:
    // The editing log is cleared first so Edits() shows only this call's writes.
    void Apply(const StandIn::InstanceRef& Object, const BlueprintConversionContext* Context = nullptr)
    {
        Scene.Editing.Log.clear();
        UObjectUtilities::ApplyPropertiesToObject(*Object.Get(), nullptr, Context, Records);
    }
    static FObjectRecord Record(const std::wstring& Name, int32_t Owner,
                                std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> Values)
    {
        FObjectRecord Made;
        Made.ObjectName = Name;
        // The path the stand-in gives an object the tests make: a package of its own of the object's name.
        Made.ObjectPath = Owner < 0 ? L"/Game/Maps/" + Name + L"." + Name : L"";
        Made.OwnerIndex = Owner;
        for (const auto& [Property, Value] : Values)
        {
            FPropertyRecord& Added = Made.Properties.AddDefaulted_GetRef();
            Added.PropertyName = Property;
            Added.ValueText = Value;
        }
        return Made;
    }
};

TEST_F(ApplyPropertiesTest, TheFirstRecordOfTheObjectAndItsOwnComponentRecordsAreApplied)
{
    const StandIn::InstanceRef Door = Instances.Actor(L"Door1", DoorClass);
    const StandIn::InstanceRef Frame = Instances.Component(Door, L"Frame_GEN_VARIABLE", MeshClass);
    const StandIn::InstanceRef Panel = Instances.Component(Door, L"Panel", MeshClass);
    const StandIn::InstanceRef Latch = Instances.Component(Door, L"latch", MeshClass);
    // Gate1's record, and the Frame record it owns at index 0, belong to another object and must
    // not touch Door1's Frame.
    Records.Add(Record(L"Gate1", -1, {{L"Health", L"1.000000"}}));
    Records.Add(Record(L"Frame", 0, {{L"Visible", L"Other"}}));
    // Door1's first record, at index 2, wins and the later one at index 3 is ignored; Unknown, a
    // property the class lacks, produces no edit.
    Records.Add(Record(L"Door1", -1, {{L"Health", L"20.000000"}, {L"Unknown", L"7"}}));
    Records.Add(Record(L"Door1", -1, {{L"Health", L"30.000000"}}));
    // Components owned by record 2: Frame matches Frame_GEN_VARIABLE once the object's suffix is
    // dropped, Panel_gen_variable matches Panel, and Latch does not match latch.
    Records.Add(Record(L"Frame", 2, {{L"Visible", L"False"}}));
    Records.Add(Record(L"Panel_gen_variable", 2, {{L"Visible", L"False"}}));
    Records.Add(Record(L"Latch", 2, {{L"Visible", L"False"}}));

    Apply(Door);
    EXPECT_EQ(Door.Value(Health), L"20.000000");
    EXPECT_EQ(Frame.Value(Visible), L"False");
    EXPECT_EQ(Panel.Value(Visible), L"False");
    EXPECT_EQ(Latch.Value(Visible), L"True") << "names compare exactly once the suffix is gone";
    // Each written property takes three logged steps in order: PreEditChange, ImportText, then
    // PostEditChangeProperty.
    EXPECT_EQ(Edits(), (Texts{L"PreEditChange:Door1.Health", L"ImportText:Door1.Health=20.000000",
                              L"PostEditChangeProperty:Door1.Health=64", L"PreEditChange:Frame_GEN_VARIABLE.Visible",
                              L"ImportText:Frame_GEN_VARIABLE.Visible=False",
                              L"PostEditChangeProperty:Frame_GEN_VARIABLE.Visible=64", L"PreEditChange:Panel.Visible",
                              L"ImportText:Panel.Visible=False", L"PostEditChangeProperty:Panel.Visible=64"}));

    // An actor whose path no record holds gets no edits.
    Apply(Instances.Actor(L"Stranger", DoorClass));
    EXPECT_EQ(Edits(), Texts{});
    // Another level's door of the same name has records of its own, or none.
    Apply(Instances.ActorIn(StandIn::AssetBuilder(Scene).World(L"Attic"), L"Door1", DoorClass));
    EXPECT_EQ(Edits(), Texts{});
}

// A converted construction-script component's values go to the subobject it became; an object that lacks it (an
// actor the compile did not re-instance) has them answered, whether the run named the subobject apart or it kept the
// component's name, never dropped or written to another component of the old name.
TEST_F(ApplyPropertiesTest, AConvertedComponentsValuesTheObjectHasNoSubobjectForAreAnswered)
{
    const StandIn::InstanceRef Door = Instances.Actor(L"Door1", DoorClass);
    const StandIn::InstanceRef Arrow = Instances.Component(Door, L"Arrow", MeshClass);
    const StandIn::InstanceRef Panel = Instances.Component(Door, L"Panel", MeshClass);
    // Builds a context that only names the subobject the component became.
    const auto Converted = [](const wchar_t* Subobject) {
        ComponentConversionContext Made;
        Made.SubobjectName = Subobject;
        return Made;
    };
    const ComponentConversionContext Frame = Converted(L"Frame");
    const ComponentConversionContext RenamedArrow = Converted(L"Arrow_DUPLICATE_0");
    const ComponentConversionContext KeptPanel = Converted(L"Panel");
    Records.Add(Record(L"Door1", -1, {{L"Health", L"20.000000"}}));
    // Frame's subobject is missing from Door1, Arrow's renamed subobject is missing though a
    // hand-written Arrow exists, and Panel's kept name matches an existing component.
    for (const auto& [Name, Component] : {std::pair{L"Frame", &Frame}, std::pair{L"Arrow", &RenamedArrow},
                                          std::pair{L"Panel", &KeptPanel}})
    {
        FObjectRecord& Added = Records.AddDefaulted_GetRef();
        Added = Record(Name, 0, {{L"Visible", L"False"}});
        Added.bConstructionScriptComponent = true;
        Added.Component = Component;
    }

    FObjectRecordIndex Index;
    // PutBackRecord applies the object's record at index 0 and returns the components it could not
    // follow instead of writing them elsewhere.
    const UObjectUtilities::FPutBack Result =
        UObjectUtilities::PutBackRecord(*Door.Get(), Records, 0, Index, nullptr, nullptr);

    EXPECT_EQ(Door.Value(Health), L"20.000000");
    EXPECT_EQ(Panel.Value(Visible), L"False");
    EXPECT_EQ(Arrow.Value(Visible), L"True") << "the hand-written arrow keeps its own value";
    Texts Answered;
    for (const UObjectUtilities::FUnfollowedComponent& Component : Result.Components)
    {
        Answered.push_back(Component.ComponentName.GetData() + L"->" + Component.SubobjectName.GetData());
    }
    // Answered in record order with the subobject each became; Panel is absent because its value
    // was written.
    EXPECT_EQ(Answered, (Texts{L"Frame->Frame", L"Arrow->Arrow_DUPLICATE_0"}));
}

// The post-processor keeps one index of its records from object to object: records appended since the index was
// first used are found, the first record of a path still wins, and a copy of the list (which a put-back rewrites in
// place of the original) is served by the same index.
TEST_F(ApplyPropertiesTest, AnIndexKeptFromObjectToObjectFindsAppendedRecordsAndServesACopyOfItsList)
{
    StandIn::InstanceRef Door = Instances.Actor(L"Door1", DoorClass);
    const StandIn::InstanceRef Frame = Instances.Component(Door, L"Frame", MeshClass);
    const StandIn::InstanceRef Gate = Instances.Actor(L"Gate1", DoorClass);
    const StandIn::InstanceRef Bar = Instances.Component(Gate, L"Bar_GEN_VARIABLE", MeshClass);
    Records.Add(Record(L"Door1", -1, {{L"Health", L"20.000000"}}));
    Records.Add(Record(L"Frame", 0, {{L"Visible", L"False"}}));
    FObjectRecordIndex Index;
    // The first use fills Index from the two records present.
    UObjectUtilities::ApplyPropertiesToObject(*Door.Get(), nullptr, nullptr, Records, Index);
    EXPECT_EQ(Door.Value(Health), L"20.000000");
    EXPECT_EQ(Frame.Value(Visible), L"False");

    Records.Add(Record(L"Gate1", -1, {{L"Health", L"30.000000"}}));
    Records.Add(Record(L"Bar", 2, {{L"Visible", L"False"}}));
    // A second Door1 record appended after the index was filled; the first record of the path must
    // still win.
    Records.Add(Record(L"Door1", -1, {{L"Health", L"40.000000"}}));
    QRFY_TArray<FObjectRecord> Copy = Records;
    // Health is reset so the next apply shows which record it used: 20 from the first, not 40.
    Door.Set(Health, L"1.000000");
    for (const StandIn::InstanceRef& Object : {Gate, Door})
    {
        // The index built from Records now serves Copy, a separate list with the same entries.
        UObjectUtilities::ApplyPropertiesToObject(*Object.Get(), nullptr, nullptr, Copy, Index);
    }
    // Gate1's records were appended after the index was first used and are still found.
    EXPECT_EQ(Gate.Value(Health), L"30.000000");
    EXPECT_EQ(Bar.Value(Visible), L"False");
    EXPECT_EQ(Door.Value(Health), L"20.000000");
}

// Putting an object's values back costs what its own records take: per object, the allocations are the same for a
// list of 40 objects' records and for one of 400, which they are not when each object's put-back goes through the
// whole list, naming every record it passes.
TEST_F(ApplyPropertiesTest, EachObjectsPutBackCostsTheSameHoweverManyObjectsTheListHolds)
{
    // Edits are not logged here, so only the put-back's own work shows in the allocation count.
    Scene.Editing.bKeepLog = false;
    const auto AllocationsPerObject = [&](int Count) {
        std::vector<StandIn::InstanceRef> Crates;
        QRFY_TArray<FObjectRecord> List;
        for (int Made = 0; Made < Count; ++Made)
        {
            // Names include Count so the two runs' crates never share a path.
            const std::wstring Name = L"Crate" + std::to_wstring(Count) + L"_" + std::to_wstring(Made);
            Crates.push_back(Instances.Actor(Name, DoorClass));
            Instances.Component(Crates.back(), L"Lid_GEN_VARIABLE", MeshClass);
            List.Add(Record(Name, -1, {{L"Health", L"20.000000"}}));
            // The lid's owner is the crate record added just before it, at List.Num() - 1.
            List.Add(Record(L"Lid", static_cast<int32_t>(List.Num() - 1), {{L"Visible", L"False"}}));
        }
        FObjectRecordIndex Index;
        const std::atomic<uint64_t>& Allocations = StandIn::Engine::Get().Counters().MallocCalls;
        const uint64_t Before = Allocations.load();
        for (const StandIn::InstanceRef& Crate : Crates)
        {
            UObjectUtilities::ApplyPropertiesToObject(*Crate.Get(), nullptr, nullptr, List, Index);
        }
        // The average over all crates: for example, 3000 allocations for 40 crates gives 75 per
        // object.
        const double PerObject = static_cast<double>(Allocations.load() - Before) / Count;
        EXPECT_EQ(Crates.back().Value(Health), L"20.000000");
        return PerObject;
    };
    const double Few = AllocationsPerObject(40);
    const double Many = AllocationsPerObject(400);
    EXPECT_GT(Few, 0.0);
    // Allows 25 percent of noise; a scan of the whole list per object would instead grow with the
    // list, which is ten times longer here.
    EXPECT_LT(Many, Few * 1.25) << "allocations per object: " << Few << " for 40 objects, " << Many << " for 400";
}

TEST_F(ApplyPropertiesTest, VariablesAreWrittenUnderTheirGeneratedNamesAndOnlyWhenTheyDiffer)
{
    DoorClass.Property(EPropertyKind::Float, L"DoorSpeed").Flags(PropertyFlags::Edit).Default(L"1.000000");
    DoorClass.Property(EPropertyKind::Str, L"Label").Flags(PropertyFlags::Edit).Default(L"Front");
    DoorClass.Property(EPropertyKind::Object, L"Instanced")
        .Flags(PropertyFlags::Edit | PropertyFlags::InstancedReference)
        .Default(L"None");
    const StandIn::InstanceRef Door = Instances.Object(L"Door1", DoorClass);
    // Speed differs from the default, Label matches its default once the quotes are read, and
    // Instanced is an instanced reference.
    Records.Add(Record(L"Door1", -1, {{L"Speed", L"2.000000"}, {L"Label", L"\"Front\""}, {L"Instanced", L"/Game/X"}}));
    BlueprintConversionContext Context;
    FieldConversionContext& Speed = Context.Variables.AddDefaulted_GetRef();
    Speed.PropertyName = L"Speed";
    Speed.QuorifiedName = L"DoorSpeed";

    Apply(Door);
    // Without a context, Speed names no property of the class, Label equals its current value and
    // Instanced is not written, so nothing is imported.
    EXPECT_EQ(Edits(L"ImportText"), Texts{});
    Apply(Door, &Context);
    // With the context, Speed is written under DoorSpeed; the other two still are not.
    EXPECT_EQ(Edits(L"ImportText"), Texts{L"ImportText:Door1.DoorSpeed=2.000000"});
}

// A child Blueprint's objects hold the parent's variables under their Blueprint names, each record naming the variable
// the parent's context has for it; a variable the native class has no member for stays the Blueprint's and keeps its
// value there.
TEST_F(ApplyPropertiesTest, AValueGoesToTheMemberItsVariableBecameInTheBlueprintOrAConvertedAncestorElseToTheVariable)
{
    DoorClass.Property(EPropertyKind::Float, L"OpenSpeed").Flags(PropertyFlags::Edit).Default(L"1.000000");
    DoorClass.Property(EPropertyKind::Int, L"Count").Flags(PropertyFlags::Edit).Default(L"1");
    StandIn::BlueprintRef Base = Build.Blueprint(L"BP_Door", DoorClass);
    Base.Variable(EPropertyKind::Str, L"Spare Note").Flags(PropertyFlags::Edit);
    StandIn::BlueprintRef Front = Build.Blueprint(L"BP_FrontDoor", Base.GeneratedClass());
    BlueprintConversionContext& BaseContext = Manager.BlueprintContexts[Base.Get()];
    // The native class gives the speed its C++ name; it has no member for the note, nor for the count's new name.
    for (const auto& [Variable, Native] : {std::pair{L"Open Speed", L"OpenSpeed"},
                                           std::pair{L"Spare Note", L"SpareNote"}, std::pair{L"Count", L"Count_0"}})
    {
        FieldConversionContext& Field = BaseContext.Variables.AddDefaulted_GetRef();
        Field.PropertyName = Variable;
        Field.QuorifiedName = Native;
    }
    BlueprintConversionContext& FrontContext = Manager.BlueprintContexts[Front.Get()];
    FrontContext.Manager = &Manager;
    // Front's parent is Base's generated class, the link through which its records reach the
    // base's variables.
    FrontContext.ParentDependency.Field = Base.GeneratedClass().Get();
    const StandIn::InstanceRef Door = Instances.Object(L"FrontDoor1", Front.GeneratedClass());
    Records.Add(
        Record(L"FrontDoor1", -1, {{L"Open Speed", L"2.000000"}, {L"Spare Note", L"\"Loose\""}, {L"Count", L"3"}}));
    // Each value names its variable, found once through the class that declares its property.
    FFamilyMembers Members(Manager);
    // Front has a context of its own, so it is its own nearest converted Blueprint.
    EXPECT_EQ(Members.NearestConverted(Front.GeneratedClass().Get()), &FrontContext);
    const BlueprintConversionContext* Declaring = Members.ContextOf(Base.GeneratedClass().Get());
    EXPECT_EQ(Declaring, &BaseContext);
    for (FPropertyRecord& Property : Records[0].Properties)
    {
        // Each property record is tied to the base context's variable of the same name.
        Property.Variable = FFamilyMembers::VariableOf(Declaring, Property.PropertyName);
        EXPECT_EQ(Property.Variable, BaseContext.Variables.FindByPredicate([&](const FieldConversionContext& Field) {
            return Field.PropertyName == Property.PropertyName;
        }));
    }

    Apply(Door);
    // Open Speed goes to the native OpenSpeed and Spare Note stays on the Blueprint variable.
    // Count writes nothing: it maps to Count_0, which no class here has, though DoorClass has a
    // Count.
    EXPECT_EQ(Edits(L"ImportText"),
              (Texts{L"ImportText:FrontDoor1.OpenSpeed=2.000000", L"ImportText:FrontDoor1.Spare Note=\"Loose\""}));
}

TEST_F(ApplyPropertiesTest, RecordedEnumeratorsAreImportedInTheTargetsEnum)
{
    const StandIn::EnumRef OldState = Build.UserEnum(L"E_DoorState").Entry(L"NewEnumerator0").Entry(L"NewEnumerator1");
    const StandIn::EnumRef NewState = Build.NativeEnum(L"EDoorState").Entry(L"Closed").Entry(L"Open");
    DoorClass.Property(EPropertyKind::Byte, L"State").Flags(PropertyFlags::Edit).Of(NewState).Default(L"Closed");
    const StandIn::InstanceRef Door = Instances.Object(L"Door1", DoorClass);
    Records.Add(Record(L"Door1", -1, {{L"State", L"NewEnumerator1"}}));
    // ReferencedType names the enum the value was recorded in, which differs from the target
    // property's enum.
    Records[0].Properties[0].ReferencedType = OldState.Get();

    Apply(Door);
    // NewEnumerator1, the second entry of E_DoorState, becomes Open, the second entry of
    // EDoorState, and the record's text is rewritten in place before the import.
    EXPECT_EQ(Records[0].Properties[0].ValueText, QRFY_FString(L"Open"));
    EXPECT_EQ(Edits(L"ImportText"), Texts{L"ImportText:Door1.State=Open"});
}

TEST_F(ApplyPropertiesTest, AWidgetComponentsWindowVisibilityGetsNoChangeNotification)
{
    StandIn::ClassRef WidgetClass = Build.NativeClass(L"WidgetComponent", Build.SceneComponent());
    WidgetClass.Property(EPropertyKind::Byte, L"WindowVisibility").Flags(PropertyFlags::Edit).Default(L"Visible");
    WidgetClass.Property(EPropertyKind::Bool, L"Visible").Flags(PropertyFlags::Edit).Default(L"True");
    const StandIn::InstanceRef Door = Instances.Actor(L"Door1", DoorClass);
    // Created with the widget-component instance kind.
    Instances.Component(Door, L"Screen", WidgetClass, StandIn::EInstanceKind::WidgetComponent);
    Records.Add(Record(L"Door1", -1, {}));
    Records.Add(Record(L"Screen", 0, {{L"WindowVisibility", L"Hidden"}, {L"Visible", L"False"}}));

    Apply(Door);
    // WindowVisibility gets PreEditChange and ImportText but no PostEditChangeProperty; Visible on
    // the same component still gets all three.
    EXPECT_EQ(Edits(), (Texts{L"PreEditChange:Screen.WindowVisibility", L"ImportText:Screen.WindowVisibility=Hidden",
                              L"PreEditChange:Screen.Visible", L"ImportText:Screen.Visible=False",
                              L"PostEditChangeProperty:Screen.Visible=64"}));
}
} // namespace
