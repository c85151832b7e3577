// A type's member of a name (StructRecord::FindProperty, ClassRecord::FindFunction) comes from each type's index of
// its own members; after each kind of change to the model it answers what a walk of the members answers.
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/Wrapping.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
struct FScene
{
    StandIn::Scenario Scenario;
    StandIn::Builder Build{Scenario};
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::BlueprintRef Front = Build.Blueprint(L"BP_Front", Door.GeneratedClass());
    StandIn::GraphRef FrontOpen{Scenario.Objects, nullptr};

    FScene()
    {
        Door.Variable(EPropertyKind::Float, L"Health");
        Door.Variable(EPropertyKind::Float, L"Speed");
        Door.GeneratedClass().Function(L"Open");
        Door.GeneratedClass().Function(L"Close");
        Front.Variable(EPropertyKind::Float, L"Width");
        // The child's own function of the name of one of its parent's.
        FrontOpen = Front.FunctionGraph(Front.GeneratedClass().Function(L"Open"));
        Scenario.Members.bCheckAgainstWalk = false;
    }
};

std::wstring Label(const std::shared_ptr<StandIn::PropertyRecord>& Property)
{
    const std::shared_ptr<StandIn::StructRecord> Owner = Property ? Property->Owner.lock() : nullptr;
    return Property ? (Owner ? Owner->Name : L"?") + L"." + Property->Name : L"(none)";
}

std::wstring Label(const std::shared_ptr<StandIn::FunctionRecord>& Function)
{
    return Function ? (Function->Outer ? Function->Outer->Name : L"?") + L"." + Function->Name : L"(none)";
}

// Each question answered by the index, after a check that the walk answers the same.
std::map<std::wstring, std::wstring> Answers(FScene& Scene)
{
    std::map<std::wstring, std::wstring> Found;
    const auto Note = [&Found](const std::wstring& Question, const std::wstring& Indexed, const std::wstring& Walked) {
        EXPECT_EQ(Indexed, Walked) << Question;
        Found[Question] = Indexed;
    };
    const StandIn::ClassRecord& Front = *Scene.Front.GeneratedClass().Record();
    const StandIn::ClassRecord& Door = *Scene.Door.GeneratedClass().Record();
    for (const wchar_t* Name : {L"Health", L"HEALTH", L"Speed", L"Width", L"Lock"})
    {
        Note(std::wstring(L"property ") + Name, Label(Front.FindProperty(Name)), Label(Front.FindPropertyByWalk(Name)));
    }
    for (const wchar_t* Name : {L"Open", L"close", L"Lock", L"Shut"})
    {
        Note(std::wstring(L"function ") + Name, Label(Front.FindFunction(Name, true)),
             Label(Front.FindFunctionByWalk(Name, true)));
    }
    Note(L"own function Close of BP_Door_C", Label(Door.FindFunction(L"Close", false)),
         Label(Door.FindFunctionByWalk(L"Close", false)));
    return Found;
}

const std::map<std::wstring, std::wstring> Before = {
    {L"property Health", L"BP_Door_C.Health"},
    {L"property HEALTH", L"BP_Door_C.Health"},
    {L"property Speed", L"BP_Door_C.Speed"},
    {L"property Width", L"BP_Front_C.Width"},
    {L"property Lock", L"(none)"},
    {L"function Open", L"BP_Front_C.Open"},
    {L"function close", L"BP_Door_C.Close"},
    {L"function Lock", L"(none)"},
    {L"function Shut", L"(none)"},
    {L"own function Close of BP_Door_C", L"BP_Door_C.Close"},
};

// The answers after a change: Before with the listed questions answered anew.
std::map<std::wstring, std::wstring> After(std::map<std::wstring, std::wstring> Changed)
{
    Changed.insert(Before.begin(), Before.end());
    return Changed;
}
} // namespace

TEST(StandInMemberIndex, FollowsEveryChangeOfTheModel)
{
    struct FCase
    {
        const char* Change;
        std::function<void(FScene&)> Edit;
        std::map<std::wstring, std::wstring> After;
    };
    const FCase Cases[] = {
        {"a variable added", [](FScene& Scene) { Scene.Door.Variable(EPropertyKind::Int, L"Lock"); },
         After({{L"property Lock", L"BP_Door_C.Lock"}})},
        {"a variable removed",
         [](FScene& Scene) { ASSERT_TRUE(StandIn::RemoveMemberVariable(*Scene.Door.Record(), L"Speed")); },
         After({{L"property Speed", L"(none)"}})},
        {"a function added", [](FScene& Scene) { Scene.Door.GeneratedClass().Function(L"Lock"); },
         After({{L"function Lock", L"BP_Door_C.Lock"}})},
        {"a function renamed",
         [](FScene& Scene) {
             Scene.Door.GeneratedClass()
                 .Get()
                 ->FindFunctionByName(L"Close", FunctionSearch::ExcludeSuper)
                 ->Rename(L"Shut", nullptr, ERenameFlags::None);
         },
         After({{L"function close", L"(none)"},
                {L"function Shut", L"BP_Door_C.Shut"},
                {L"own function Close of BP_Door_C", L"(none)"}})},
        // A compile drops the function no node declares any more: the parent's of the name answers.
        {"a function dropped by a compile",
         [](FScene& Scene) {
             Scene.FrontOpen.Entry().Get()->DestroyNode();
             StandIn::Engine::Get().CompileBlueprint(Scene.Front.Get(), 0);
         },
         After({{L"function Open", L"BP_Door_C.Open"}})},
        // A compile gives the class a function for an event that overrides one of its parent's.
        {"a function made by a compile",
         [](FScene& Scene) {
             Scene.Front.EventGraph().Event(L"Close");
             StandIn::Engine::Get().CompileBlueprint(Scene.Front.Get(), 0);
         },
         After({{L"function close", L"BP_Front_C.Close"}})},
        {"a class's functions cleared", [](FScene& Scene) { Scene.Front.GeneratedClass().Record()->Functions.clear(); },
         After({{L"function Open", L"BP_Door_C.Open"}})},
    };
    for (const FCase& Case : Cases)
    {
        FScene Scene;
        EXPECT_EQ(Answers(Scene), Before) << Case.Change;
        Case.Edit(Scene);
        EXPECT_EQ(Answers(Scene), Case.After) << Case.Change;
    }
}

// The host's questions go to the index, which checks each answer against the walk; a name changed behind the
// member list's back shows as a difference.
TEST(StandInMemberIndex, HostAnswersAreCheckedAgainstTheWalk)
{
    FScene Scene;
    Scene.Scenario.Members.bCheckAgainstWalk = true;
    const std::shared_ptr<IQCW_UClass> Front = Scene.Front.GeneratedClass().Get();
    ASSERT_TRUE(Front->FindPropertyByName(L"speed"));
    ASSERT_TRUE(Front->FindFunctionByName(L"Close", FunctionSearch::IncludeSuper));

    Scene.Door.GeneratedClass().Record()->Properties[1]->Name = L"Pace";
    EXPECT_THROW(Front->FindPropertyByName(L"Pace"), std::logic_error);
}
