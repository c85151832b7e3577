/*
 * Checks UObjectUtilities::CopyComponentProperties, which copies the property values that differ
 * from a source object to a target and, for actors, between their paired components. It returns
 * how many properties it copied, or would copy in a preview. The fixture builds a native Door
 * actor class and a DoorMesh scene component class, each with editable properties that have text
 * defaults. Copy clears the editor log before each call, so Edits shows only that call's steps. As
 * the cases show, the FListFilterArgs flags choose between a preview (0x01) and real edits (0x02),
 * include components (0x04), carry changes to archetype instances (0x10), and skip non-editable
 * (0x08) or read-only (0x20) properties.
 */
#include "Utilities/UtilitiesFixture.h"

#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Objects/Properties.h"
#include "ValuePass/UObjectUtilities.h"

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{

// Shares two classes and four of their properties; the tests create instances of these classes and
// set or read values through the property refs.
class ComponentPropertyCopyTest : public UtilitiesFixture
{
protected:
    // Every property is editable and has a text default; RelativeLocation is a struct whose value
    // is handled as text such as (X=0).
    ComponentPropertyCopyTest()
        : DoorClass(Build.NativeClass(L"Door", Build.Actor())),
          MeshClass(Build.NativeClass(L"DoorMesh", Build.SceneComponent())),
          Health(DoorClass.Property(EPropertyKind::Float, L"Health").Flags(PropertyFlags::Edit).Default(L"100.000000")),
          Label(DoorClass.Property(EPropertyKind::Str, L"Label").Flags(PropertyFlags::Edit).Default(L"Door")),
          Visible(MeshClass.Property(EPropertyKind::Bool, L"Visible").Flags(PropertyFlags::Edit).Default(L"True")),
          Location(MeshClass.Property(EPropertyKind::Struct, L"RelativeLocation")
                       .Flags(PropertyFlags::Edit)
                       .Default(L"(X=0)"))
    {
    }

    // Returns the count that CopyComponentProperties reports. Filter, when given, is asked about
    // each property together with an object, and a false answer keeps that property from being
    // copied.
    int32_t Copy(const StandIn::InstanceRef& Source, const StandIn::InstanceRef& Target, int32_t Flags,
                 FListFilterArgs::FPropertyFilter Filter = nullptr)
    {
        Scene.Editing.Log.clear();
        FListFilterArgs Options;
        Options.Flags = Flags;
        Options.PropertyFilter = std::move(Filter);
        return UObjectUtilities::CopyComponentProperties(Source.Get(), Target.Get(), Options);
    }

    // Builds objects, actors, components and archetype links in the same Scene whose editor log
    // Edits reads.
    StandIn::InstanceBuilder Instances{Scene};
    StandIn::ClassRef DoorClass;
    StandIn::ClassRef MeshClass;
    StandIn::PropertyRef Health;
    StandIn::PropertyRef Label;
    StandIn::PropertyRef Visible;
    StandIn::PropertyRef Location;
};

TEST_F(ComponentPropertyCopyTest, BothObjectsAreNeeded)
{
    FListFilterArgs Options;
    const std::shared_ptr<IQCW_UObject> Door = Instances.Object(L"Door1", DoorClass).Get();
    // Each order of one null and one real object must throw the same message.
    for (const auto& [Source, Target] : {std::pair{Door, std::shared_ptr<IQCW_UObject>()}, std::pair{std::shared_ptr<IQCW_UObject>(), Door}})
    {
        EXPECT_EQ(ErrorMessageOf<UObjectUtilitiesException>(
                      [&, &Source = Source, &Target = Target] {
                          UObjectUtilities::CopyComponentProperties(Source, Target, Options);
                      }),
                  L"Copying properties, source and target must both be non-null");
    }
    // Both failures happen before anything is logged.
    EXPECT_EQ(Edits(), Texts{});
}

TEST_F(ComponentPropertyCopyTest, TheObjectPassCopiesWhatDiffersAndHasACounterpart)
{
    // Source-only setup: Secret is transient, Locked read-only, and Plain lacks the Edit flag.
    // Gate has counterparts for all of them except Label.
    DoorClass.Property(EPropertyKind::Int, L"Secret")
        .Flags(PropertyFlags::Edit | PropertyFlags::Transient)
        .Default(L"1");
    DoorClass.Property(EPropertyKind::Int, L"Locked")
        .Flags(PropertyFlags::Edit | PropertyFlags::BlueprintReadOnly)
        .Default(L"0");
    DoorClass.Property(EPropertyKind::Int, L"Plain").Default(L"0");
    StandIn::ClassRef GateClass = Build.NativeClass(L"Gate", Build.Actor());
    GateClass.Property(EPropertyKind::Float, L"Health").Flags(PropertyFlags::Edit).Default(L"100.000000");
    GateClass.Property(EPropertyKind::Int, L"Locked")
        .Flags(PropertyFlags::Edit | PropertyFlags::BlueprintReadOnly)
        .Default(L"0");
    const StandIn::PropertyRef Plain = GateClass.Property(EPropertyKind::Int, L"Plain").Default(L"0");
    StandIn::InstanceRef Source = Instances.Object(L"Door1", DoorClass);
    Source.Set(Health, L"50.000000").Set(Label, L"Front");
    // Sets each of the three properties to 7 on the source through its text form, so each differs
    // from its default of 1 or 0.
    for (const wchar_t* Name : {L"Secret", L"Locked", L"Plain"})
    {
        SetPropertyValueText(*DoorClass.Record()->FindProperty(Name), *Source.Get(), L"7");
    }
    const StandIn::InstanceRef Target = Instances.Object(L"Gate1", GateClass);

    // Label has no counterpart, Secret is transient, Locked read-only under 0x20, Plain not editable under 0x08.
    EXPECT_EQ(Copy(Source, Target, 0x01 | 0x08 | 0x20), 1);
    EXPECT_EQ(Edits(), Texts{}) << "a preview changes nothing";
    // The same single property, now applied: the object is modified and the value imported as text
    // between the pre- and post-edit notices.
    EXPECT_EQ(Copy(Source, Target, 0x02 | 0x08 | 0x20), 1);
    EXPECT_EQ(Edits(), (Texts{L"Modify:Gate1", L"PreEditChange:Gate1.Health", L"ImportText:Gate1.Health=50.000000",
                              L"PostEditChangeProperty:Gate1.Health=1"}));
    // Health is now equal, so the one property counted is Locked, and then Plain on the next call;
    // Secret is never copied, even with flags 0.
    EXPECT_EQ(Copy(Source, Target, 0x08), 1) << "Locked is copied without 0x20";
    EXPECT_EQ(Copy(Source, Target, 0), 1) << "and Plain without 0x08";
    EXPECT_EQ(Target.Value(Plain), L"7");
    // Every copyable value now matches the source.
    EXPECT_EQ(Copy(Source, Target, 0), 0) << "identical values are not counted";

    // Health differs again, but the filter rejects it, so nothing is copied or logged.
    Source.Set(Health, L"60.000000");
    const auto NotHealth = [](const IQCW_FProperty& Property, const IQCW_UObject&) { return Property.GetName() != L"Health"; };
    EXPECT_EQ(Copy(Source, Target, 0, NotHealth), 0);
    EXPECT_EQ(Edits(), Texts{});
}

// Components pair by name for the first pair and through the target components' archetypes after
// that.
TEST_F(ComponentPropertyCopyTest, PairedComponentsOfTwoActorsAreCopiedToo)
{
    DoorClass.Flags(ClassFlags::CompiledFromBlueprint);
    const StandIn::InstanceRef Source = Instances.Actor(L"Door1", DoorClass);
    StandIn::InstanceRef SourceFrame = Instances.Component(Source, L"Frame", MeshClass);
    StandIn::InstanceRef SourcePanel = Instances.Component(Source, L"Panel", MeshClass);
    StandIn::InstanceRef SourceScript = Instances.Component(Source, L"Scripted", MeshClass);
    // Marks Scripted as created by the user construction script; the assertion below relies on
    // such components never being paired.
    SourceScript.Record()->CreationMethod = 2;
    SourceFrame.Set(Location, L"(X=5)").Set(Visible, L"False");
    SourcePanel.Set(Visible, L"False").Set(Location, L"(X=9)");
    // Records Visible as set by the construction script on Panel, so Panel's Visible is not
    // copied.
    SourcePanel.Record()->UCSModifiedProperties.push_back(Visible.Record());
    SourceScript.Set(Visible, L"False");
    const StandIn::InstanceRef Target = Instances.Actor(L"Door2", DoorClass);
    const StandIn::InstanceRef TargetFrame = Instances.Component(Target, L"Frame", MeshClass);
    const StandIn::InstanceRef TargetPanel = Instances.Component(Target, L"Panel", MeshClass);
    const StandIn::InstanceRef TargetScript = Instances.Component(Target, L"Scripted", MeshClass);
    // Past the first pair, instances pair only through the archetypes of the target's components.
    Instances.Archetype(TargetPanel, SourcePanel);
    Instances.Archetype(TargetScript, SourceScript);

    // Count 3: Frame's Visible and RelativeLocation plus Panel's RelativeLocation. Panel's Visible
    // is excluded, and Scripted is never paired.
    EXPECT_EQ(Copy(Source, Target, 0x01 | 0x04), 3);
    EXPECT_EQ(Edits(), Texts{});
    // Each changed component is unregistered, flagged and modified once, then gets one pre-edit,
    // copy and post-edit group per property. The actor gets PostPropertiesCopied and PostEditMove
    // at the end.
    EXPECT_EQ(Copy(Source, Target, 0x02 | 0x04), 3);
    EXPECT_EQ(Edits(), (Texts{L"UnregisterComponent:Frame", L"SetFlags:Frame=8", L"Modify:Frame",
                              L"PreEditChange:Door2.Visible", L"CopyPropertyValue:Frame->Frame.Visible",
                              L"PostEditChange:Frame", L"PostEditChangeProperty:Door2.Visible=1",
                              L"PreEditChange:Door2.RelativeLocation", L"CopyPropertyValue:Frame->Frame.RelativeLocation",
                              L"PostEditChange:Frame", L"PostEditChangeProperty:Door2.RelativeLocation=1",
                              L"UnregisterComponent:Panel", L"SetFlags:Panel=8", L"Modify:Panel",
                              L"PreEditChange:Door2.RelativeLocation", L"CopyPropertyValue:Panel->Panel.RelativeLocation",
                              L"PostEditChange:Panel", L"PostEditChangeProperty:Door2.RelativeLocation=1",
                              L"PostPropertiesCopied:Door2", L"PostEditMove:Door2=true"}));
    // The target components keep the values the copy skipped, while Frame takes the source's
    // location.
    EXPECT_EQ(TargetPanel.Value(Visible), L"True") << "the user construction script set it";
    EXPECT_EQ(TargetScript.Value(Visible), L"True") << "made by the user construction script: never paired";
    EXPECT_EQ(TargetFrame.Value(Location), L"(X=5)");
}

// The target is the class default object of a Blueprint-generated class.
TEST_F(ComponentPropertyCopyTest, ATemplateKeepsItsRootTransformAndTellsItsBlueprint)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", DoorClass);
    StandIn::ClassRef DoorBlueprintClass = Door.GeneratedClass();
    DoorBlueprintClass.Flags(ClassFlags::CompiledFromBlueprint);
    const StandIn::InstanceRef Source = Instances.Actor(L"Door1", DoorBlueprintClass);
    StandIn::InstanceRef SourceFrame = Instances.Component(Source, L"Frame", MeshClass);
    SourceFrame.Set(Location, L"(X=5)").Set(Visible, L"False");
    const StandIn::InstanceRef Defaults =
        Instances.Actor(L"Default__BP_Door_C", DoorBlueprintClass, ObjectFlags::ClassDefaultObject);
    const StandIn::InstanceRef DefaultFrame = Instances.Component(Defaults, L"Frame", MeshClass);

    // Frame's RelativeLocation and Visible both differ, but only Visible is copied: the default
    // Frame keeps (X=0). The Blueprint is notified instead of the actor being moved.
    EXPECT_EQ(Copy(Source, Defaults, 0x04), 1);
    EXPECT_EQ(DefaultFrame.Value(Location), L"(X=0)");
    EXPECT_EQ(Edits(L"Notify"), Texts{L"NotifyBlueprintDefaultsChanged:BP_Door"});
    EXPECT_EQ(Edits(L"PostEditMove"), Texts{});
}

TEST_F(ComponentPropertyCopyTest, APairOfUnequalClassesStopsTheCopyAfterEarlierPairs)
{
    StandIn::ClassRef LightClass = Build.NativeClass(L"DoorLight", Build.SceneComponent());
    StandIn::ClassRef DoorBlueprintClass = Build.Blueprint(L"BP_Door", DoorClass).GeneratedClass();
    const StandIn::InstanceRef Defaults =
        Instances.Actor(L"Default__BP_Door_C", DoorBlueprintClass, ObjectFlags::ClassDefaultObject);
    Instances.Component(Defaults, L"Frame", MeshClass);
    // A component template named Lamp of the light class on the Blueprint class.
    const StandIn::InstanceRef Lamp = Instances.Template(DoorBlueprintClass, L"Lamp", LightClass);
    const StandIn::InstanceRef Source = Instances.Actor(L"Door1", DoorBlueprintClass);
    Instances.Component(Source, L"Frame", MeshClass).Set(Visible, L"False");
    const StandIn::InstanceRef SourceLamp = Instances.Component(Source, L"Lamp", MeshClass);
    // Pairs the source's Lamp, a mesh, with the light template, so the classes of this pair
    // differ.
    Instances.Archetype(SourceLamp, Lamp);

    // The Frame pair comes first and has already been copied when the Lamp pair throws.
    EXPECT_EQ(ErrorMessageOf<UObjectUtilitiesException>([&] { Copy(Source, Defaults, 0); }),
              L"Source component class does not equal target component class");
    EXPECT_EQ(Edits(L"CopyPropertyValue"), Texts{L"CopyPropertyValue:Frame->Frame.Visible"});
}

// With 0x10, a change to the class defaults reaches the placed instances that still held the old
// value, and only those.
TEST_F(ComponentPropertyCopyTest, ArchetypeInstancesThatKeptTheOldValueFollow)
{
    StandIn::ClassRef DoorBlueprintClass = Build.Blueprint(L"BP_Door", DoorClass).GeneratedClass();
    StandIn::InstanceRef Source = Instances.Actor(L"Door1", DoorBlueprintClass);
    Source.Set(Health, L"50.000000");
    Instances.Component(Source, L"Frame", MeshClass).Set(Visible, L"False");
    const StandIn::InstanceRef Defaults =
        Instances.Actor(L"Default__BP_Door_C", DoorBlueprintClass, ObjectFlags::ClassDefaultObject);
    const StandIn::InstanceRef DefaultFrame = Instances.Component(Defaults, L"Frame", MeshClass);
    StandIn::InstanceRef Same = Instances.Actor(L"Placed1", DoorBlueprintClass);
    StandIn::InstanceRef SameFrame = Instances.Component(Same, L"Frame", MeshClass);
    StandIn::InstanceRef Changed = Instances.Actor(L"Placed2", DoorBlueprintClass);
    Changed.Set(Health, L"75.000000");
    StandIn::InstanceRef ChangedFrame = Instances.Component(Changed, L"Frame", MeshClass);
    ChangedFrame.Set(Visible, L"Maybe");
    // Both placed actors take the defaults object as archetype, and their frames take its Frame.
    for (const StandIn::InstanceRef* Placed : {&Same, &Changed})
    {
        Instances.Archetype(*Placed, Defaults);
    }
    Instances.Archetype(SameFrame, DefaultFrame);
    Instances.Archetype(ChangedFrame, DefaultFrame);

    // Count 2: Health on the defaults and Visible on its Frame. Placed1 follows both changes;
    // Placed2 keeps its own 75 and Maybe.
    EXPECT_EQ(Copy(Source, Defaults, 0x10), 2);
    EXPECT_EQ(Same.Value(Health), L"50.000000");
    EXPECT_EQ(Changed.Value(Health), L"75.000000");
    EXPECT_EQ(SameFrame.Value(Visible), L"False");
    EXPECT_EQ(ChangedFrame.Value(Visible), L"Maybe");
    // Each object once: the template's frame, then Placed1's frame, whose owner is marked already.
    EXPECT_EQ(Edits(L"Modify"), (Texts{L"Modify:Default__BP_Door_C", L"Modify:Placed1", L"Modify:Frame", L"Modify:Frame"}));
    // Only one RegisterComponent is logged, although two frames changed.
    EXPECT_EQ(Edits(L"RegisterComponent"), Texts{L"RegisterComponent:Frame"});
}
} // namespace
