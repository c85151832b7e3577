// The editor's object queries (derived classes, archetype instances, child Blueprints, assets of a class, what a
// compile re-instances, names taken in an outer) come
// from an index of the object registry; after each kind of change to the model they answer what a walk of every
// object answers.
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/ObjectQueries.h"
#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/Wrapping.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"
#include "QRFY_TArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
using Texts = std::vector<std::wstring>;

// Sets up a fixed model with the hierarchy Actor, BP_Door, BP_Child, BP_Grand and a separate
// BP_Other under Actor. It adds DoorActor and GrandActor instances, a Hinge template on BP_Door_C
// with a DoorHinge component on DoorActor, and the data asset DA_Door of class BP_Door_C. The
// members must stay in declaration order, because each initializer uses an earlier member.
struct FQueryScene
{
    StandIn::Scenario Scenario;
    StandIn::Builder Build{Scenario};
    StandIn::InstanceBuilder Instances{Scenario};
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::BlueprintRef Child = Build.Blueprint(L"BP_Child", Door.GeneratedClass());
    StandIn::BlueprintRef Grand = Build.Blueprint(L"BP_Grand", Child.GeneratedClass());
    StandIn::BlueprintRef Other = Build.Blueprint(L"BP_Other", Build.Actor());
    StandIn::InstanceRef DoorActor = Instances.Actor(L"DoorActor", Door.GeneratedClass());
    StandIn::InstanceRef GrandActor = Instances.Actor(L"GrandActor", Grand.GeneratedClass());
    // Hinge is a template owned by BP_Door_C, and the constructor makes it DoorHinge's archetype.
    StandIn::InstanceRef Hinge = Instances.Template(Door.GeneratedClass(), L"Hinge", Build.SceneComponent());
    StandIn::InstanceRef DoorHinge = Instances.Component(DoorActor, L"DoorHinge", Build.SceneComponent());
    std::shared_ptr<StandIn::GenericAssetRecord> DoorAsset =
        StandIn::AssetBuilder(Scenario).DataAsset(L"DA_Door", Door.GeneratedClass());
    // The Blueprint's outer is the package in which the name queries look up BP_Door and BP_Gate.
    std::shared_ptr<StandIn::EngineObject> DoorPackage = Door.Record()->Outer;

    FQueryScene()
    {
        Instances.Archetype(DoorHinge, Hinge);
        // Disagreements between index and walk then surface through Note's EXPECT_EQ instead of a
        // throw; the last test turns the check on and expects std::logic_error.
        Scenario.Queries.bCheckAgainstWalk = false;
    }

    // The class default object, which the answers name Default__ followed by the class name.
    std::shared_ptr<StandIn::EngineObject> DefaultObjectOf(const StandIn::BlueprintRef& Blueprint) const
    {
        return StandIn::ClassDefaultObjectOf(Blueprint.GeneratedClass().Record());
    }
};

// Keeps the record order, since most expected lists are ordered, and turns a null record into
// "(none)" so an empty lookup stays visible.
template <typename R>
Texts NamesOf(const std::vector<std::shared_ptr<R>>& Records)
{
    Texts Names;
    for (const std::shared_ptr<R>& Record : Records)
    {
        Names.push_back(Record ? Record->Name : L"(none)");
    }
    return Names;
}

// Each question answered by the index, after a check that the walk answers the same.
std::map<std::wstring, Texts> QueryAnswers(FQueryScene& Scene)
{
    StandIn::ObjectRegistry& Objects = Scene.Scenario.Objects;
    StandIn::ObjectQueryIndex& Index = Scene.Scenario.Queries;
    std::map<std::wstring, Texts> Found;
    const auto Note = [&Found](const std::wstring& Question, const Texts& Indexed, const Texts& Walked) {
        EXPECT_EQ(Indexed, Walked) << Question;
        Found[Question] = Indexed;
    };
    // With true the answer reaches every descendant (BP_Grand_C is listed under Actor); with
    // false, as for BP_Door_C below, only direct subclasses are listed.
    const StandIn::EngineObject& Actor = *Scene.Build.Actor().Record();
    const StandIn::ClassRecord& DoorClass = *Scene.Door.GeneratedClass().Record();
    Note(L"derived from Actor", NamesOf(Index.DerivedClasses(Objects, Actor, true)),
         NamesOf(StandIn::DerivedClassesByWalk(Objects, Actor, true)));
    Note(L"direct subclasses of BP_Door_C", NamesOf(Index.DerivedClasses(Objects, DoorClass, false)),
         NamesOf(StandIn::DerivedClassesByWalk(Objects, DoorClass, false)));
    Note(L"child Blueprints of BP_Door", NamesOf(Index.ChildBlueprints(Objects, DoorClass)),
         NamesOf(StandIn::ChildBlueprintsByWalk(Objects, DoorClass)));
    Note(L"assets of BP_Door_C", NamesOf(Index.AssetsOfClass(Objects, DoorClass)),
         NamesOf(StandIn::AssetsOfClassByWalk(Objects, DoorClass)));
    // Three kinds of archetype: a class default object, a component template and a plain actor,
    // which nothing is made from until a case makes it one.
    for (const std::shared_ptr<StandIn::EngineObject>& Archetype :
         {Scene.DefaultObjectOf(Scene.Door), std::shared_ptr<StandIn::EngineObject>(Scene.Hinge.Record()),
          std::shared_ptr<StandIn::EngineObject>(Scene.DoorActor.Record())})
    {
        Note(L"made from " + Archetype->Name, NamesOf(Index.ArchetypeInstances(Objects, *Archetype)),
             NamesOf(StandIn::ArchetypeInstancesByWalk(Objects, *Archetype)));
    }
    // What a compile re-instances, in no order.
    const auto Sorted = [](Texts Names) {
        // Both sides are sorted so that a difference in order alone neither fails the check nor
        // changes the recorded answer.
        std::sort(Names.begin(), Names.end());
        return Names;
    };
    // Door and Child are both asked so that a change shrinking one subtree shows at both levels.
    for (const StandIn::BlueprintRef* Blueprint : {&Scene.Door, &Scene.Child})
    {
        const std::shared_ptr<StandIn::ClassRecord> Class = Blueprint->GeneratedClass().Record();
        Note(L"family of " + Class->Name, Sorted(NamesOf(Index.ObjectsOfFamily(Objects, Class))),
             Sorted(NamesOf(StandIn::ObjectsOfFamilyByWalk(Objects, Class))));
    }
    const StandIn::EngineObject* Package = Scene.DoorPackage.get();
    for (const wchar_t* Name : {L"BP_Door", L"BP_Gate"})
    {
        // The single result is wrapped in a one-element vector so a miss reads as "(none)";
        // BP_Gate has no object until the rename case.
        Note(std::wstring(L"named ") + Name, NamesOf(std::vector{Index.LiveObjectNamed(Objects, Package, Name)}),
             NamesOf(std::vector{StandIn::LiveObjectNamedByWalk(Objects, Package, Name)}));
    }
    return Found;
}

// The answers for the unedited scene. Default__BP_Child_C and Default__BP_Grand_C are listed as
// made from Door's default object, and family of BP_Door_C lists the data asset, the default
// objects and the actors of its subtree, but not Hinge or DoorHinge.
const std::map<std::wstring, Texts> AnswersBefore = {
    {L"derived from Actor", {L"BP_Door_C", L"BP_Child_C", L"BP_Grand_C", L"BP_Other_C"}},
    {L"direct subclasses of BP_Door_C", {L"BP_Child_C"}},
    {L"child Blueprints of BP_Door", {L"BP_Child"}},
    {L"assets of BP_Door_C", {L"DA_Door"}},
    {L"made from Default__BP_Door_C", {L"Default__BP_Child_C", L"Default__BP_Grand_C", L"DoorActor", L"GrandActor"}},
    {L"made from Hinge", {L"DoorHinge"}},
    {L"made from DoorActor", {}},
    {L"family of BP_Door_C",
     {L"DA_Door", L"Default__BP_Child_C", L"Default__BP_Door_C", L"Default__BP_Grand_C", L"DoorActor", L"GrandActor"}},
    {L"family of BP_Child_C", {L"Default__BP_Child_C", L"Default__BP_Grand_C", L"GrandActor"}},
    {L"named BP_Door", {L"BP_Door"}},
    {L"named BP_Gate", {L"(none)"}},
};

// The answers after a change: AnswersBefore with the listed questions answered anew.
std::map<std::wstring, Texts> Later(std::map<std::wstring, Texts> Changed)
{
    // insert does not overwrite keys that are already present, so each listed change wins over
    // AnswersBefore.
    Changed.insert(AnswersBefore.begin(), AnswersBefore.end());
    return Changed;
}
} // namespace

TEST(StandInObjectQueries, FollowEveryChangeOfTheModel)
{
    struct FCase
    {
        const char* Change;
        std::function<void(FQueryScene&)> Edit;
        std::map<std::wstring, Texts> After;
    };
    // Each case names its change, applies it and lists only the answers that differ from
    // AnswersBefore.
    const FCase Cases[] = {
        {"a Blueprint re-parented",
         [](FQueryScene& Scene) { Scene.Child.Get()->SetParentClass(Scene.Other.GeneratedClass().Get()); },
         Later({{L"direct subclasses of BP_Door_C", {}},
                {L"child Blueprints of BP_Door", {}},
                {L"made from Default__BP_Door_C", {L"DoorActor"}},
                {L"family of BP_Door_C", {L"DA_Door", L"Default__BP_Door_C", L"DoorActor"}}})},
        {"a class's super set",
         [](FQueryScene& Scene) {
             // The cast reaches SetSuperStruct. BP_Grand_C now sits directly under BP_Door_C, so
             // Door gains a second direct subclass and child Blueprint, and BP_Child_C's family
             // keeps only its own default object.
             std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Scene.Grand.GeneratedClass().Get())
                 ->SetSuperStruct(Scene.Door.GeneratedClass().Get());
         },
         Later({{L"direct subclasses of BP_Door_C", {L"BP_Child_C", L"BP_Grand_C"}},
                {L"child Blueprints of BP_Door", {L"BP_Child", L"BP_Grand"}},
                {L"family of BP_Child_C", {L"Default__BP_Child_C"}}})},
        {"an instance made from another",
         [](FQueryScene& Scene) { Scene.Instances.Archetype(Scene.GrandActor, Scene.DoorActor); },
         Later({{L"made from DoorActor", {L"GrandActor"}},
                {L"family of BP_Child_C", {L"Default__BP_Child_C", L"Default__BP_Grand_C"}}})},
        {"an instance made from a template",
         [](FQueryScene& Scene) { Scene.Instances.Archetype(Scene.DoorActor, Scene.Hinge); },
         Later({{L"made from Default__BP_Door_C", {L"Default__BP_Child_C", L"Default__BP_Grand_C", L"GrandActor"}},
                {L"made from Hinge", {L"DoorActor", L"DoorHinge"}},
                {L"family of BP_Door_C",
                 {L"DA_Door", L"Default__BP_Child_C", L"Default__BP_Door_C", L"Default__BP_Grand_C", L"GrandActor"}}})},
        {"an instance and a data asset marked as garbage",
         [](FQueryScene& Scene) {
             // The garbage flag takes DoorActor and DA_Door out of the archetype, asset and family
             // answers, while the class and Blueprint answers stay the same.
             Scene.DoorActor.Get()->SetFlags(ObjectFlags::Garbage);
             // Wrap gives the asset record the object interface that carries SetFlags.
             StandIn::Wrap(Scene.DoorAsset)->SetFlags(ObjectFlags::Garbage);
         },
         Later({{L"made from Default__BP_Door_C", {L"Default__BP_Child_C", L"Default__BP_Grand_C", L"GrandActor"}},
                {L"assets of BP_Door_C", {}},
                {L"family of BP_Door_C",
                 {L"Default__BP_Child_C", L"Default__BP_Door_C", L"Default__BP_Grand_C", L"GrandActor"}}})},
        {"a Blueprint renamed",
         [](FQueryScene& Scene) { Scene.Door.Get()->Rename(L"BP_Gate", nullptr, ERenameFlags::None); },
         Later({{L"named BP_Door", {L"(none)"}}, {L"named BP_Gate", {L"BP_Gate"}}})},
        {"a Blueprint moved to another package",
         [](FQueryScene& Scene) {
             // Only a new outer is given, and the Blueprint moves to the transient package, so the
             // old package no longer holds a BP_Door.
             Scene.Door.Get()->Rename(nullptr, StandIn::Engine::Get().GetTransientPackage(), ERenameFlags::None);
         },
         Later({{L"named BP_Door", {L"(none)"}}})},
        {"a Blueprint, an actor and a data asset made",
         [](FQueryScene& Scene) {
             // New objects appear at the end of the ordered answers (BP_Late_C after BP_Other_C),
             // so the index must keep the order the walk finds.
             StandIn::BlueprintRef Late = Scene.Build.Blueprint(L"BP_Late", Scene.Door.GeneratedClass());
             Scene.Instances.Actor(L"LateActor", Late.GeneratedClass());
             StandIn::AssetBuilder(Scene.Scenario).DataAsset(L"DA_Late", Scene.Door.GeneratedClass());
         },
         Later({{L"derived from Actor", {L"BP_Door_C", L"BP_Child_C", L"BP_Grand_C", L"BP_Other_C", L"BP_Late_C"}},
                {L"direct subclasses of BP_Door_C", {L"BP_Child_C", L"BP_Late_C"}},
                {L"child Blueprints of BP_Door", {L"BP_Child", L"BP_Late"}},
                {L"assets of BP_Door_C", {L"DA_Door", L"DA_Late"}},
                {L"made from Default__BP_Door_C",
                 {L"Default__BP_Child_C", L"Default__BP_Grand_C", L"DoorActor", L"GrandActor", L"Default__BP_Late_C",
                  L"LateActor"}},
                {L"family of BP_Door_C",
                 {L"DA_Door", L"DA_Late", L"Default__BP_Child_C", L"Default__BP_Door_C", L"Default__BP_Grand_C",
                  L"Default__BP_Late_C", L"DoorActor", L"GrandActor", L"LateActor"}}})},
    };
    for (const FCase& Case : Cases)
    {
        // A fresh scene for each case keeps one edit from leaking into the next; the baseline is
        // checked before the edit.
        FQueryScene Scene;
        EXPECT_EQ(QueryAnswers(Scene), AnswersBefore) << Case.Change;
        Case.Edit(Scene);
        EXPECT_EQ(QueryAnswers(Scene), Case.After) << Case.Change;
    }
}

// The host's questions go to the index, which checks each answer against its walk; an edit made behind the
// registry's back (a record changed directly) shows as a difference when it adds to an answer.
TEST(StandInObjectQueries, HostAnswersAreCheckedAgainstTheWalk)
{
    FQueryScene Scene;
    // From here on each host query also runs the walk and throws if the two answers differ.
    Scene.Scenario.Queries.bCheckAgainstWalk = true;
    QRFY_TArray<std::shared_ptr<IQCW_UClass>> Derived;
    // With true, the host's call reaches BP_Grand_C through BP_Child_C.
    StandIn::Engine::Get().GetDerivedClasses(Scene.Door.GeneratedClass().Get(), Derived, true);
    Texts Names;
    for (const std::shared_ptr<IQCW_UClass>& Class : Derived)
    {
        Names.push_back(Class->GetName());
    }
    EXPECT_EQ(Names, (Texts{L"BP_Child_C", L"BP_Grand_C"}));
    QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>> Children;
    // Only direct child Blueprints come back: BP_Child, not BP_Grand.
    EXPECT_TRUE(StandIn::Engine::Get().GetChildNodes(Scene.Door.Get(), Children));
    ASSERT_EQ(Children.Num(), 1);
    EXPECT_EQ(Children[0]->GetName(), L"BP_Child");
    Scene.Instances.Component(Scene.DoorActor, L"Pin_0", Scene.Build.SceneComponent());
    // Pin_0 is already taken inside DoorActor, so the next free name is Pin_1.
    EXPECT_EQ(StandIn::Engine::Get().MakeUniqueObjectName(Scene.DoorActor.Get(), nullptr, L"Pin"), L"Pin_1");

    // The super is set on the record directly, so the registry's index is not told. The walk now
    // also finds BP_Other_C under BP_Door_C and the index does not, so the checked call throws.
    Scene.Other.GeneratedClass().Record()->SetSuper(Scene.Door.GeneratedClass().Record());
    EXPECT_THROW(StandIn::Engine::Get().GetDerivedClasses(Scene.Door.GeneratedClass().Get(), Derived, true),
                 std::logic_error);
}
