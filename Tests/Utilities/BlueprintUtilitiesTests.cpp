#include "UtilitiesFixture.h"

#include "Utilities/BlueprintUtilities.h"

using namespace Quorify;
using StandIn::PinTypes;

namespace
{
class BlueprintUtilitiesTest : public UtilitiesFixture
{
protected:
    BlueprintUtilitiesTest() : Door(Build.Blueprint(L"BP_Door", Build.Actor())) {}

    // These are the five closing steps that each refresh in these tests ends with, after whatever
    // work it did in between.
    static Texts Finals()
    {
        return {L"BlueprintRefreshFinal1:BP_Door", L"BlueprintRefreshFinal2:BP_Door", L"BlueprintRefreshFinal3:BP_Door",
                L"BlueprintRefreshFinal4:BP_Door", L"BlueprintRefreshFinal5:BP_Door"};
    }
    // First is taken by value, appended to and returned, so calls can be chained on brace lists.
    static Texts Concat(Texts First, const Texts& Second)
    {
        First.insert(First.end(), Second.begin(), Second.end());
        return First;
    }
    // The record holds its generated class weakly, so this returns null once the class has been
    // reset.
    std::shared_ptr<StandIn::ClassRecord> GeneratedClass() const { return Door.Record()->GeneratedClass.lock(); }

    StandIn::BlueprintRef Door;
};

TEST_F(BlueprintUtilitiesTest, AScriptThatIsThereIsValidated)
{
    Door.Component(L"Mesh", Build.SceneComponent());
    BlueprintUtilities::RefreshBlueprint(*Door.Get());
    EXPECT_EQ(Edits(), Concat({L"BlueprintRefreshBegin:BP_Door", L"BlueprintRefreshPrepare:BP_Door",
                               L"ValidateNodes:SimpleConstructionScript"},
                              Finals()));
}

TEST_F(BlueprintUtilitiesTest, AMissingScriptIsCreatedFromTheGeneratedClass)
{
    BlueprintUtilities::RefreshBlueprint(*Door.Get());
    EXPECT_EQ(Edits(), Concat({L"BlueprintRefreshBegin:BP_Door", L"BlueprintRefreshPrepare:BP_Door",
                               L"CreateConstructionScript:BP_Door_C=",
                               L"SetSimpleConstructionScript:BP_Door=SimpleConstructionScript",
                               L"SetFlags:SimpleConstructionScript=8", L"ValidateNodes:SimpleConstructionScript"},
                              Finals()));
    // The created script is linked to the generated class as well as set on the blueprint.
    EXPECT_TRUE(GeneratedClass()->ConstructionScript.lock());
}

TEST_F(BlueprintUtilitiesTest, AScriptCannotBeMadeWithoutGeneratedClass)
{
    Door.Record()->GeneratedClass.reset();
    EXPECT_EQ(ErrorMessageOf<BlueprintUtilitiesException>([&] { BlueprintUtilities::RefreshBlueprint(*Door.Get()); }),
              L"No generated class for BP");
    // The error stops the refresh right after the prepare step: no script is created and none of
    // the closing steps run.
    EXPECT_EQ(Edits(), (Texts{L"BlueprintRefreshBegin:BP_Door", L"BlueprintRefreshPrepare:BP_Door"}));
}

TEST_F(BlueprintUtilitiesTest, ABlueprintThatMayHaveNoScriptLosesItsScriptsAndTheirVariableNodes)
{
    Door.Component(L"Mesh", Build.SceneComponent());
    Door.Component(L"Light", Build.SceneComponent());
    StandIn::GraphRef Graph = Door.EventGraph();
    Graph.VariableNode(L"GetMesh", false, Member(L"Mesh"), PinTypes::Of(L"object"));
    Door.UserConstructionScript();
    // With construction scripts disallowed, refresh removes each component's variable nodes,
    // clears the script and removes the user construction script. Only GetMesh is destroyed, since
    // no node reads Light.
    Door.Record()->bCanHaveConstructionScript = false;

    BlueprintUtilities::RefreshBlueprint(*Door.Get());
    EXPECT_EQ(Edits(), Concat({L"BlueprintRefreshBegin:BP_Door", L"BlueprintRefreshPrepare:BP_Door",
                               L"RemoveVariableNodes:BP_Door=Mesh", L"DestroyNode:GetMesh",
                               L"RemoveVariableNodes:BP_Door=Light", L"SetSimpleConstructionScript:BP_Door=None",
                               L"MarkBlueprintModified:BP_Door", L"RemoveFromBlueprint:UserConstructionScript=true"},
                              Finals()));
    EXPECT_TRUE(Graph.Record()->LiveNodes().empty());

    // Nothing is left to remove the second time.
    Scene.Editing.Log.clear();
    BlueprintUtilities::RefreshBlueprint(*Door.Get());
    EXPECT_EQ(Edits(), Concat({L"BlueprintRefreshBegin:BP_Door", L"BlueprintRefreshPrepare:BP_Door"}, Finals()));
}

TEST_F(BlueprintUtilitiesTest, ReparentingRefreshesRebuildsAndCompilesWithOrphanSavingOff)
{
    const StandIn::ClassRef Native = Build.NativeClass(L"Door", Build.Actor());
    Door.Component(L"Mesh", Build.SceneComponent());
    Door.EventGraph().Node(L"Open").In(L"execute", PinTypes::Exec());

    BlueprintUtilities::ReparentBlueprint(*Door.Get(), *Native.Get());
    // Reparenting wraps node reconstruction and compile between two full refreshes. Orphan pin
    // saving is turned off on node Open before the first refresh and turned back on after the
    // second.
    const Texts Refresh = Concat({L"BlueprintRefreshBegin:BP_Door", L"BlueprintRefreshPrepare:BP_Door",
                                  L"ValidateNodes:SimpleConstructionScript"},
                                 Finals());
    Texts Expected{L"Modify:BP_Door", L"Modify:SimpleConstructionScript", L"Modify:SCS_Node_Mesh",
                   L"SetParentClass:BP_Door=Door", L"SetDisableOrphanPinSaving:Open=true"};
    Expected = Concat(Expected, Refresh);
    Expected = Concat(Expected, {L"ReconstructBlueprintNodes:BP_Door", L"ReconstructNode:Open",
                                 L"RefreshBlueprintNodes:BP_Door", L"SetSuperStruct:BP_Door_C=Door",
                                 L"CompileBlueprint:BP_Door=0xC00"});
    Expected = Concat(Expected, Refresh);
    Expected.push_back(L"SetDisableOrphanPinSaving:Open=false");
    EXPECT_EQ(Edits(), Expected);
    // After reparenting, the generated class's super is the native class's own record.
    EXPECT_EQ(GeneratedClass()->Super, Native.Record());
}

TEST_F(BlueprintUtilitiesTest, ReparentingWithoutGeneratedClassStillCompiles)
{
    const StandIn::ClassRef Native = Build.NativeClass(L"Door", Build.Actor());
    Door.Record()->bCanHaveConstructionScript = false;
    Door.Record()->GeneratedClass.reset();
    BlueprintUtilities::ReparentBlueprint(*Door.Get(), *Native.Get());
    // Without a generated class no super is set, and without a script only the blueprint itself is
    // modified; the compile still runs.
    EXPECT_EQ(Edits(L"SetSuperStruct"), Texts{});
    EXPECT_EQ(Edits(L"Compile"), Texts{L"CompileBlueprint:BP_Door=0xC00"});
    EXPECT_EQ(Edits(L"Modify"), Texts{L"Modify:BP_Door"});
}

TEST_F(BlueprintUtilitiesTest, EveryReferencerIsVisitedInTheRegistrysOrder)
{
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    Texts Visited;
    const auto Visit = [&](std::shared_ptr<IQCW_UObject> Referencer) { Visited.push_back(Referencer->GetName()); };
    BlueprintUtilities::GatherReferencers(Door.Get(), Visit);
    // A blueprint that nothing references never calls Visit.
    EXPECT_TRUE(Visited.empty());

    Door.ReferencedBy(Gate.Record());
    // The null entry in the registry is skipped: only BP_Gate and the level package are visited,
    // in the order they were added.
    Scene.Editor.AssetReferencers[Door.Record()->Outermost().PathName()].push_back(nullptr);
    Door.ReferencedBy(Build.Package(L"/Game/Maps/Level").Record());
    BlueprintUtilities::GatherReferencers(Door.Get(), Visit);
    EXPECT_EQ(Visited, (Texts{L"BP_Gate", L"/Game/Maps/Level"}));
}
} // namespace
