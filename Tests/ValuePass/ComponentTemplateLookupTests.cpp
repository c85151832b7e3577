/*
 * Checks UObjectUtilities::FindComponentTemplate, which picks, from a target actor's components,
 * the one that corresponds to a source component, and reports through StartIndex where its search
 * begins and where the last match lay. The fixture builds two scene-component classes that differ
 * only by class. Find gathers the target's components, runs the lookup and prints the match as
 * name@outer. StartIndex is fixture state shared by successive Find calls in one test, so the
 * order of calls matters, and a test resets it when it needs a fresh search.
 */
#include "Utilities/UtilitiesFixture.h"

#include "StandInHost/Editor/InstanceBuilder.h"
#include "ValuePass/UObjectUtilities.h"

using namespace Quorify;

namespace
{

class ComponentTemplateLookupTest : public UtilitiesFixture
{
protected:
    // Both classes derive from the same scene component, so a pair that shares a name but not a
    // class separates the lookup's class check from its name check.
    ComponentTemplateLookupTest()
        : MeshClass(Build.NativeClass(L"DoorMesh", Build.SceneComponent())),
          LightClass(Build.NativeClass(L"DoorLight", Build.SceneComponent()))
    {
    }

    // The name of the component found for Source, or "(none)"; StartIndex carries over between calls.
    std::wstring Find(const StandIn::InstanceRef& Source, const StandIn::InstanceRef& Target)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> Components;
        Target.As<IQCW_AActor>()->GetComponents(Components, false);
        // StartIndex is passed by reference: the lookup reads it as the place to begin and leaves
        // it at the index of the match, or unchanged when nothing is found.
        const std::shared_ptr<IQCW_UActorComponent> Found = UObjectUtilities::FindComponentTemplate(
            Source.As<IQCW_UActorComponent>(), Target.As<IQCW_AActor>(), Components, StartIndex);
        // The outer's name separates a class's template (outer is the class, as in
        // Frame@BP_DoorChild_C) from a default object's component (Frame@Default__BP_Door_C).
        return Found ? Found->GetName() + L"@" + Found->GetOuter()->GetName() : L"(none)";
    }

    StandIn::InstanceBuilder Instances{Scene};
    StandIn::ClassRef MeshClass;
    StandIn::ClassRef LightClass;
    int32_t StartIndex = 0;
};

TEST_F(ComponentTemplateLookupTest, ArchetypesAreFoundByClassAndNameFromTheLastFind)
{
    const StandIn::ClassRef DoorClass = Build.Blueprint(L"BP_Door", Build.Actor()).GeneratedClass();
    const StandIn::InstanceRef Frame = Instances.Template(DoorClass, L"Frame", MeshClass);
    const StandIn::InstanceRef Panel = Instances.Template(DoorClass, L"Panel", MeshClass);
    const StandIn::InstanceRef Lamp = Instances.Template(DoorClass, L"Lamp", LightClass);
    const StandIn::InstanceRef Defaults =
        Instances.Actor(L"Default__BP_Door_C", DoorClass, ObjectFlags::ClassDefaultObject);
    Instances.Component(Defaults, L"Frame", MeshClass);
    Instances.Component(Defaults, L"Panel", MeshClass);
    Instances.Component(Defaults, L"Lamp", LightClass);

    EXPECT_EQ(Find(Frame, Defaults), L"Frame@Default__BP_Door_C");
    EXPECT_EQ(StartIndex, 0);
    EXPECT_EQ(Find(Panel, Defaults), L"Panel@Default__BP_Door_C");
    EXPECT_EQ(Find(Lamp, Defaults), L"Lamp@Default__BP_Door_C");
    // Lamp is the third component, so the match at index 2 moves StartIndex there, and the next
    // search for Frame begins at 2.
    EXPECT_EQ(StartIndex, 2);
    // The search wraps around to the start.
    EXPECT_EQ(Find(Frame, Defaults), L"Frame@Default__BP_Door_C");
    EXPECT_EQ(StartIndex, 0);
}

TEST_F(ComponentTemplateLookupTest, AnInstanceIsPairedThroughTheArchetypeChainOfTheTargetsComponents)
{
    const StandIn::ClassRef DoorClass = Build.NativeClass(L"Door", Build.Actor());
    const StandIn::InstanceRef Source = Instances.Actor(L"Door1", DoorClass);
    const StandIn::InstanceRef Mesh = Instances.Component(Source, L"Mesh", MeshClass);
    const StandIn::InstanceRef Target = Instances.Actor(L"Door2", DoorClass);
    // Neither of these pairs with Mesh: one differs only in case, the other only in class.
    Instances.Component(Target, L"mesh", MeshClass);
    Instances.Component(Target, L"Mesh", LightClass);
    const StandIn::InstanceRef Derived = Instances.Component(Target, L"Derived", MeshClass);
    const StandIn::InstanceRef Middle = Instances.Component(Instances.Actor(L"Archetypes", DoorClass), L"Middle", MeshClass);
    Instances.Archetype(Derived, Middle);
    Instances.Archetype(Middle, Mesh);

    // Neither another case nor another class pairs by name; the chain does.
    EXPECT_EQ(Find(Mesh, Target), L"Derived@Door2");
    // Derived is the target's third component and reaches Mesh through Middle, so the search moves
    // StartIndex to 2.
    EXPECT_EQ(StartIndex, 2);
    // The entry at the start index is not examined for an instance.
    EXPECT_EQ(Find(Mesh, Target), L"(none)");
    // A search that finds nothing leaves StartIndex where it was.
    EXPECT_EQ(StartIndex, 2);

    const StandIn::InstanceRef Empty = Instances.Actor(L"Empty", DoorClass);
    StartIndex = 0;
    // An actor with no components gives an empty list and no match.
    EXPECT_EQ(Find(Mesh, Empty), L"(none)");
}

TEST_F(ComponentTemplateLookupTest, ATemplateTargetGivesTheTemplateOfItsClass)
{
    const StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    const StandIn::ClassRef DoorClass = Door.GeneratedClass();
    const StandIn::ClassRef ChildClass = Build.Blueprint(L"BP_DoorChild", DoorClass).GeneratedClass();
    const StandIn::InstanceRef ChildDefaults =
        Instances.Actor(L"Default__BP_DoorChild_C", ChildClass, ObjectFlags::ClassDefaultObject);
    const StandIn::InstanceRef Frame = Instances.Template(DoorClass, L"Frame", MeshClass);

    // An archetype source of a parent class: the class's template of that class and name, never itself.
    EXPECT_EQ(Find(Frame, ChildDefaults), L"(none)");
    // Once the child class has a Frame template of the same component class, the same search finds
    // it.
    const StandIn::InstanceRef ChildFrame = Instances.Template(ChildClass, L"Frame", MeshClass);
    EXPECT_EQ(Find(Frame, ChildDefaults), L"Frame@BP_DoorChild_C");
    const StandIn::InstanceRef Foreign =
        Instances.Template(Build.NativeClass(L"Gate", Build.Actor()), L"Frame", MeshClass);
    // A template of an unrelated class finds nothing, though the name and component class agree.
    EXPECT_EQ(Find(Foreign, ChildDefaults), L"(none)");

    // An instance source: its archetype when the target's class owns it; none for a class default object's.
    const StandIn::InstanceRef Placed = Instances.Actor(L"DoorChild1", ChildClass);
    const StandIn::InstanceRef PlacedFrame = Instances.Component(Placed, L"Frame", MeshClass);
    Instances.Archetype(PlacedFrame, ChildFrame);
    EXPECT_EQ(Find(PlacedFrame, ChildDefaults), L"Frame@BP_DoorChild_C");
    const StandIn::InstanceRef PlacedLamp = Instances.Component(Placed, L"Lamp", LightClass);
    const StandIn::InstanceRef DefaultLamp = Instances.Object(L"Lamp", LightClass, ObjectFlags::ClassDefaultObject);
    // The lamp's archetype is a class default object, not a template of the child class, so
    // nothing is returned.
    Instances.Archetype(PlacedLamp, DefaultLamp);
    EXPECT_EQ(Find(PlacedLamp, ChildDefaults), L"(none)");
}

TEST_F(ComponentTemplateLookupTest, AnInheritedComponentGetsOneOverrideTemplate)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    // The parent Blueprint declares Frame, so the child inherits it rather than declaring its own.
    Door.Component(L"Frame", MeshClass);
    const StandIn::ClassRef DoorClass = Door.GeneratedClass();
    StandIn::BlueprintRef Child = Build.Blueprint(L"BP_DoorChild", DoorClass);
    const StandIn::ClassRef ChildClass = Child.GeneratedClass();
    const StandIn::InstanceRef ChildDefaults =
        Instances.Actor(L"Default__BP_DoorChild_C", ChildClass, ObjectFlags::ClassDefaultObject);
    const StandIn::InstanceRef Placed = Instances.Actor(L"DoorChild1", ChildClass);
    const StandIn::InstanceRef PlacedFrame = Instances.Component(Placed, L"Frame", MeshClass);
    const StandIn::InstanceRef ParentFrame = Instances.Template(DoorClass, L"Frame_Template", MeshClass);
    Instances.Archetype(PlacedFrame, ParentFrame);

    // With no template of its own, the child gets an override template named with the
    // _GEN_VARIABLE suffix, made through one logged CreateOverridenComponentTemplate step.
    EXPECT_EQ(Find(PlacedFrame, ChildDefaults), L"Frame_GEN_VARIABLE@BP_DoorChild_C");
    EXPECT_EQ(Edits(L"CreateOverriden"), Texts{L"CreateOverridenComponentTemplate:SCS:Frame"});
    // A second lookup for the same component finds the override already made and throws instead of
    // creating another.
    EXPECT_EQ(ErrorMessageOf<UObjectUtilitiesException>([&] { Find(PlacedFrame, ChildDefaults); }),
              L"Overriden component template is not null");

    // A Blueprint that keeps no handler leaves the archetype as it is.
    Child.Record()->InheritableComponentHandler.reset();
    Child.Record()->bNoInheritableComponentHandler = true;
    EXPECT_EQ(Find(PlacedFrame, ChildDefaults), L"Frame_Template@BP_Door_C");
}
} // namespace
