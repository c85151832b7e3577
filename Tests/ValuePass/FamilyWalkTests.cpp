#include "Utilities/UtilitiesFixture.h"

#include "Foundation/ModuleGlobals.h"
#include "RunState/QuorificationContext.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/PackageFiles.h"
#include "Support/ChildProcess.h"
#include "Support/StackUse.h"
#include "Utilities/PinLinkTracker.h"
#include "ValuePass/FamilyWalk.h"

using namespace Quorify;

namespace
{
class FamilyWalkTest : public UtilitiesFixture
{
protected:
    FamilyWalkTest() { Context.Engine = GSharedHostEngine; }

    static Texts NamesOf(const PinLinkTracker& Recorded)
    {
        Texts Names;
        for (const BPConnectionContainer& Blueprint : Recorded.Blueprints)
        {
            Names.push_back(Blueprint.Blueprint->GetName());
        }
        return Names;
    }
    template <typename T>
    static Texts NamesOf(const T& Objects)
    {
        Texts Names;
        for (const auto& Object : Objects)
        {
            Names.push_back(Object ? Object->GetName() : L"(empty)");
        }
        return Names;
    }
    Texts Noted() const
    {
        Texts Names;
        for (const std::shared_ptr<IQCW_UObject>& Asset : Context.EditorChangedAssets)
        {
            Names.push_back(Asset->GetPathName());
        }
        return Names;
    }

    QuorificationContext Context;
    PinLinkTracker Tracker;
};

TEST_F(FamilyWalkTest, ChildAndReferencingBlueprintsAreRecordedOnceEach)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    StandIn::BlueprintRef Child = Build.Blueprint(L"BP_DoorChild", Door.GeneratedClass());
    StandIn::BlueprintRef Lonely = Build.Blueprint(L"BP_Lonely", Build.Actor());
    Door.ReferencedBy(Child.Record());
    Door.ReferencedBy(Gate.Record());
    Gate.ReferencedBy(Door.Record());
    Door.ReferencedBy(Build.Package(L"/Game/Maps/Level").Record());

    FamilyWalk::WalkBlueprint(Context, &Tracker, Door.Get());
    EXPECT_EQ(NamesOf(Tracker), (Texts{L"BP_Door", L"BP_DoorChild", L"BP_Gate"}));
    // Each package was asked about once: the door's twice, as the editor listed a package it had not loaded.
    EXPECT_EQ(Scene.Assets.ReferencerQueries,
              (Texts{L"/Game/BP_Door", L"/Game/BP_Door", L"/Game/BP_DoorChild", L"/Game/BP_Gate"}));
    FamilyWalk::WalkBlueprint(Context, &Tracker, Lonely.Get());
    FamilyWalk::WalkBlueprint(Context, &Tracker, Door.Get());
    EXPECT_EQ(NamesOf(Tracker).size(), 4u);
    EXPECT_EQ(Scene.Assets.ReferencerQueries.size(), 5u);
}

// Below a Blueprint a chain of child Blueprints, and a chain of Blueprints each referring to the one before: both are
// walked and recorded, each Blueprint's children before the Blueprints that refer to it, on the stack that chains of
// two take.
TEST_F(FamilyWalkTest, ChainsOfChildAndReferringBlueprintsAreWalkedOnTheStackThatShortOnesTake)
{
    const auto MakeChains = [&](const std::wstring& Stem, int Count) {
        StandIn::BlueprintRef Top = Build.Blueprint(Stem, Build.Actor());
        StandIn::BlueprintRef Parent = Top;
        StandIn::BlueprintRef Referred = Top;
        for (int Index = 0; Index < Count; ++Index)
        {
            Parent = Build.Blueprint(Stem + L"_Child" + std::to_wstring(Index), Parent.GeneratedClass());
            StandIn::BlueprintRef User = Build.Blueprint(Stem + L"_User" + std::to_wstring(Index), Build.Actor());
            Referred.ReferencedBy(User.Record());
            Referred = User;
        }
        return Top;
    };
    const int Long = bAddressSanitizer ? 200 : 500;
    const StandIn::BlueprintRef First = MakeChains(L"BP_First", 2);
    const StandIn::BlueprintRef Short = MakeChains(L"BP_Short", 2);
    const StandIn::BlueprintRef Deep = MakeChains(L"BP_Long", Long);
    // The stand-in's checks of its indexes walk every object per question.
    Scene.References.bCheckAgainstWalk = false;
    Scene.Queries.bCheckAgainstWalk = false;
    const auto WalkChains = [&] {
        ChildChecks Checks;
        PinLinkTracker FirstTracker;
        PinLinkTracker ShortTracker;
        PinLinkTracker LongTracker;
        int32_t LongRelative = -1;
        const bool bRan = RunsOnTheStackOfAShortOne(
            [&] { FamilyWalk::WalkBlueprint(Context, &FirstTracker, First.Get()); },
            [&] { FamilyWalk::WalkBlueprint(Context, &ShortTracker, Short.Get()); },
            [&] { LongRelative = FamilyWalk::WalkBlueprint(Context, &LongTracker, Deep.Get()); });
        Checks.Check(bRan, "a thread runs on a stack of its own");
        Checks.Check(NamesOf(ShortTracker) == Texts{L"BP_Short", L"BP_Short_Child0", L"BP_Short_Child1",
                                                    L"BP_Short_User0", L"BP_Short_User1"},
                     "the children first, then the Blueprints that refer, each with its own");
        Checks.Check(LongTracker.Blueprints.Num() == 1 + 2 * Long, "every Blueprint of the long chains is recorded");
        const std::vector<std::shared_ptr<IQCW_UBlueprint>> Descendants =
            LongRelative < 0 ? std::vector<std::shared_ptr<IQCW_UBlueprint>>() : Context.Plan.DescendantsOf(LongRelative);
        Checks.Check(Descendants.size() == static_cast<std::size_t>(Long) &&
                         Descendants.back()->GetName() == L"BP_Long_Child" + std::to_wstring(Long - 1),
                     "the plan lists the chain of descendants in order");
        return Checks.Errors;
    };
    QUORIFY_EXPECT_IN_CHILD(WalkChains);
}

// Each child before its own children, children in the editor's order, each once.
TEST_F(FamilyWalkTest, DescendantsAreListedEachBeforeItsChildren)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    const StandIn::BlueprintRef Wide = Build.Blueprint(L"BP_Wide", Door.GeneratedClass());
    StandIn::BlueprintRef Below = Build.Blueprint(L"BP_Deep", Door.GeneratedClass());
    Build.Blueprint(L"BP_WideChild", Wide.GeneratedClass());
    Below = Build.Blueprint(L"BP_Deeper", Below.GeneratedClass());

    const int32_t Relative = FamilyWalk::WalkBlueprint(Context, nullptr, Door.Get());

    EXPECT_EQ(NamesOf(Context.Plan.DescendantsOf(Relative)),
              (Texts{L"BP_Wide", L"BP_WideChild", L"BP_Deep", L"BP_Deeper"}));
    EXPECT_TRUE(Context.Plan.DescendantsOf(FamilyWalk::RelativeOf(Context, Below.Get())).empty());
}

// A level that places the door's child is not open: it is noted before the editor loads it, then listed as an open
// level would be; a note of the door before its class changes names its child, the child's data asset and the objects
// placed from either class (the levels that hold them are handed to the host). Nothing is asked of the editor again.
TEST_F(FamilyWalkTest, AClosedLevelIsNotedLoadedAndListedOnceAndTheFamilyNotedBeforeItChanges)
{
    StandIn::AssetBuilder Assets(Scene);
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::BlueprintRef Child = Build.Blueprint(L"BP_DoorChild", Door.GeneratedClass());
    StandIn::InstanceBuilder Instances(Scene);
    Instances.ActorIn(Assets.World(L"Castle"), L"CastleDoor", Child.GeneratedClass());
    Instances.ActorIn(Assets.World(L"Cellar"), L"CellarDoor", Door.GeneratedClass());
    Assets.DataAsset(L"DA_Child", Child.GeneratedClass());
    StandIn::SavePackage(Scene, L"/Game/Castle");
    StandIn::UnloadPackage(Scene, L"/Game/Castle");

    const int32_t Relative = FamilyWalk::WalkBlueprint(Context, nullptr, Door.Get());

    EXPECT_EQ(Scene.Assets.LoadedPackages, Texts{L"/Game/Castle"});
    EXPECT_EQ(Noted(), Texts{L"/Game/Castle"});
    EXPECT_EQ(NamesOf(Context.Plan.ReferencersOf(Relative)),
              (Texts{L"BP_DoorChild", L"Cellar", L"DA_Child", L"Castle"}));
    const std::size_t Queries = Scene.Assets.ReferencerQueries.size();

    Context.ForgetEditorChanges();
    FamilyWalk::NoteBeforeChange(Context, Door.Get());

    EXPECT_EQ(Noted(),
              (Texts{L"/Game/BP_Door", L"/Game/BP_DoorChild", L"/Game/DA_Child", L"/Game/Cellar", L"/Game/Castle"}));
    EXPECT_EQ(NamesOf(Context.InstancePackages), (Texts{L"/Game/Cellar", L"/Game/Castle"}));
    EXPECT_EQ(Scene.Assets.ReferencerQueries.size(), Queries);
    EXPECT_EQ(Scene.Assets.LoadedPackages, Texts{L"/Game/Castle"});
}
} // namespace
