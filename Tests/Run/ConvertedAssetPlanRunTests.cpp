// The run's plan of what its converted Blueprints' changes reach, as whole runs make it: worked out once, before the
// first change, with every relative listed once, loaded and noted, and read by every later step.

#include "Run/RunFixture.h"

#include "RunState/ConvertedAssetPlan.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Objects/LevelAssets.h"
#include "StandInHost/Objects/Types.h"
#include "Utilities/PinLinkTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
using Texts = std::vector<std::wstring>;

// A chain BP_Door <- BP_FrontDoor <- BP_InnerDoor <- BP_CellarDoor, converted at the top (the door), in the middle (the
// inner door, which brings the two above it) or at the bottom (the cellar door, which brings the chain). Levels place a
// door (Cellar, open), an inner door (Tower, not open) and a cellar door (Castle, not open), each with a value of the
// door's "Open Speed", and so do data assets of the front door and of the cellar door; BP_Gate, which the editor has not
// loaded, holds an inner door.
struct FPlanRow
{
    const char* Name;
    // The Blueprint the user converts, and those the run converts with it.
    const wchar_t* Chosen;
    Texts Converted;
};

void PrintTo(const FPlanRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

const FPlanRow PlanRows[] = {
    {"TheTop", L"BP_Door", {L"BP_Door"}},
    {"TheMiddle", L"BP_InnerDoor", {L"BP_Door", L"BP_FrontDoor", L"BP_InnerDoor"}},
    {"TheBottom", L"BP_CellarDoor", {L"BP_Door", L"BP_FrontDoor", L"BP_InnerDoor", L"BP_CellarDoor"}},
};

const Texts Chain = {L"BP_Door", L"BP_FrontDoor", L"BP_InnerDoor", L"BP_CellarDoor"};
const Texts Closed = {L"/Game/Tower", L"/Game/Castle", L"/Game/BP_Gate"};

class ConvertedAssetPlanRunFixture : public RunFixture
{
protected:
    explicit ConvertedAssetPlanRunFixture(const FPlanRow& InRow) : Row(InRow)
    {
        StandIn::AssetBuilder Assets(Scene);
        StandIn::InstanceBuilder Instances(Scene);
        StandIn::ClassRef Parent = Pawn;
        for (const std::wstring& Name : Chain)
        {
            Blueprints.insert_or_assign(Name, Build.Blueprint(Name, Parent));
            Parent = Blueprints.at(Name).GeneratedClass();
        }
        Speed = Blueprints.at(L"BP_Door").Variable(EPropertyKind::Float, L"Open Speed", L"1.000000");
        Speed.Flags(PropertyFlags::Edit);
        for (const auto& [Level, Placed] : {std::pair{L"Cellar", L"BP_Door"}, std::pair{L"Tower", L"BP_InnerDoor"},
                                            std::pair{L"Castle", L"BP_CellarDoor"}})
        {
            Instances.ActorIn(Assets.World(Level), std::wstring(Level) + L"Door", Blueprints.at(Placed).GeneratedClass())
                .Set(Speed, L"3.500000");
        }
        for (const auto& [DataAsset, Of] : {std::pair{L"DA_Front", L"BP_FrontDoor"}, std::pair{L"DA_Cellar", L"BP_CellarDoor"}})
        {
            StandIn::SetPropertyValueText(*Speed.Record(),
                                          *StandIn::Wrap(Assets.DataAsset(DataAsset, Blueprints.at(Of).GeneratedClass())),
                                          L"5.000000");
        }
        Build.Blueprint(L"BP_Gate", Build.Actor())
            .Variable(EPropertyKind::Object, L"Inner")
            .Of(Blueprints.at(L"BP_InnerDoor").GeneratedClass());
        for (const std::wstring& Package : Closed)
        {
            StandIn::SavePackage(Scene, Package);
            StandIn::UnloadPackage(Scene, Package);
        }
        // The compile makes a class for each converted Blueprint, each on the one made for its parent.
        Scene.Editor.OnCompiled = [this] {
            StandIn::ClassRef On = Pawn;
            for (const std::wstring& Name : Row.Converted)
            {
                On = Build.NativeClass(Name.substr(3), On, L"Sample").Prefix(L"A");
                if (Name == L"BP_Door")
                {
                    On.Property(EPropertyKind::Float, L"OpenSpeed").Flags(PropertyFlags::Edit);
                }
            }
        };
    }

    // The run's plan and what the editor was asked and had done, taken once the plan is made (the contexts are filled
    // next; nothing has changed yet).
    struct FAtPlan
    {
        bool bTaken = false;
        std::size_t Queries = 0;
        Texts Loaded;
        Texts Noted;
        std::map<std::wstring, Texts> Descendants;
        std::map<std::wstring, Texts> Referencers;
        std::map<std::wstring, Texts> Instances;
    };
    void TakeAtPlan()
    {
        const QuorificationContext& Run = Core->GetRunContext();
        At.bTaken = true;
        At.Queries = Scene.Assets.ReferencerQueries.size();
        At.Loaded = Scene.Assets.LoadedPackages;
        At.Noted = NotedNow();
        for (const std::wstring& Name : Row.Converted)
        {
            const std::shared_ptr<IQCW_UObject> Asset = Blueprints.at(Name).Get();
            const int32_t Relative = Run.Plan.FindRelative(*Asset);
            ASSERT_GE(Relative, 0) << WideToUtf8(Name);
            for (const std::shared_ptr<IQCW_UBlueprint>& Descendant : Run.Plan.DescendantsOf(Relative))
            {
                At.Descendants[Name].push_back(Descendant->GetName());
            }
            for (const std::shared_ptr<IQCW_UObject>& Referencer : Run.Plan.ReferencersOf(Relative))
            {
                At.Referencers[Name].push_back(Referencer->GetName());
            }
            for (const std::shared_ptr<IQCW_UObject>& Instance : Run.Plan.InstancesOf(Relative))
            {
                if (!Instance->HasAnyFlags(ObjectFlags::ClassDefaultObject))
                {
                    At.Instances[Name].push_back(Instance->GetName());
                }
            }
        }
    }
    Texts NotedNow() const
    {
        Texts Names;
        for (const std::shared_ptr<IQCW_UObject>& Package : Core->GetRunContext().EditorChangedAssets)
        {
            Names.push_back(Package->GetPathName());
        }
        return Names;
    }
    // The packages whose state differs from before the run that are not noted.
    Texts ChangedAndNotNoted() const
    {
        const Texts Noted = NotedNow();
        Texts Missing;
        for (const auto& [Package, Text] : ContentAsSaved())
        {
            const auto Was = Before.find(Package);
            const bool bChanged = Was == Before.end() || Was->second != Text;
            if (bChanged && std::find(Noted.begin(), Noted.end(), Package) == Noted.end())
            {
                Missing.push_back(Package);
            }
        }
        return Missing;
    }
    static Texts Sorted(Texts Names)
    {
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    const FPlanRow& Row;
    std::map<std::wstring, StandIn::BlueprintRef> Blueprints;
    StandIn::PropertyRef Speed{Scene.Objects, nullptr};
    std::map<std::wstring, std::wstring> Before;
    FAtPlan At;
};

class ConvertedAssetPlanRunTest : public ConvertedAssetPlanRunFixture, public testing::WithParamInterface<FPlanRow>
{
protected:
    ConvertedAssetPlanRunTest() : ConvertedAssetPlanRunFixture(GetParam()) {}
};

TEST_P(ConvertedAssetPlanRunTest, EachRelativeIsListedOnceLoadedAndNotedBeforeTheFirstChange)
{
    ASSERT_TRUE(Collect(Blueprints.at(Row.Chosen).Get()).IsValid());
    PlaceOutputs();
    DropBlueprintPrefixes();
    Before = ContentAsSaved();
    Scene.OnProgressEvent = [this](const StandIn::ProgressRecord&, const std::wstring& Event) {
        if (Event == L"Frame:Filling Conversion Contexts...")
        {
            TakeAtPlan();
        }
    };
    // Every package the run changes is noted before: at each compile, and at the end, none has changed unnoted.
    Texts Unnoted;
    Scene.Editor.OnEdit = [&](const std::wstring& Edit) {
        if (Edit.starts_with(L"CompileBlueprint:") && Unnoted.empty())
        {
            Unnoted = ChangedAndNotNoted();
        }
    };

    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    ASSERT_TRUE(At.bTaken);
    EXPECT_EQ(Unnoted, Texts{});
    EXPECT_EQ(ChangedAndNotNoted(), Texts{});
    // Before the first change: every package that is not open was loaded, each noted before it was, and nothing else
    // was noted; the editor was asked for the referencers of each relative once (again after a load it made), and
    // never again.
    EXPECT_EQ(Sorted(At.Loaded), Sorted(Closed));
    EXPECT_EQ(Sorted(At.Noted), Sorted(Closed));
    std::map<std::wstring, int> Asked;
    for (std::size_t Index = 0; Index < At.Queries; ++Index)
    {
        ++Asked[Scene.Assets.ReferencerQueries[Index]];
    }
    for (const auto& [Package, Count] : Asked)
    {
        EXPECT_LE(Count, 2) << WideToUtf8(Package);
    }
    EXPECT_EQ(Scene.Assets.ReferencerQueries.size(), At.Queries) << "no referencers asked after the plan";
    EXPECT_EQ(Scene.Assets.LoadedPackages, At.Loaded) << "no package loaded after the plan";
    // Each converted Blueprint's record: its descendants in the chain's order, what refers to it or to them (the
    // levels that place their objects, open or not, their data assets, the gate and the descendants themselves) each
    // once, and the objects placed from its class or its descendants'.
    const std::map<std::wstring, std::wstring> PlacedFrom = {
        {L"CellarDoor", L"BP_Door"}, {L"TowerDoor", L"BP_InnerDoor"}, {L"CastleDoor", L"BP_CellarDoor"}};
    const std::map<std::wstring, Texts> ReferringTo = {
        {L"BP_FrontDoor", {L"DA_Front"}},
        {L"BP_InnerDoor", {L"Tower", L"BP_Gate"}},
        {L"BP_CellarDoor", {L"Castle", L"DA_Cellar"}},
        {L"BP_Door", {L"Cellar"}}};
    for (const std::wstring& Name : Row.Converted)
    {
        SCOPED_TRACE(WideToUtf8(Name));
        const auto Below = std::find(Chain.begin(), Chain.end(), Name) + 1;
        EXPECT_EQ(At.Descendants[Name], Texts(Below, Chain.end()));
        Texts Expected;
        for (auto Member = Below - 1; Member != Chain.end(); ++Member)
        {
            if (Member != Below - 1)
            {
                Expected.push_back(*Member);
            }
            const Texts& Referring = ReferringTo.at(*Member);
            Expected.insert(Expected.end(), Referring.begin(), Referring.end());
        }
        EXPECT_EQ(Sorted(At.Referencers[Name]), Sorted(Expected));
        Texts Placed;
        for (const auto& [Actor, From] : PlacedFrom)
        {
            if (std::find(Below - 1, Chain.end(), From) != Chain.end())
            {
                Placed.push_back(Actor);
            }
        }
        EXPECT_EQ(Sorted(At.Instances[Name]), Sorted(Placed));
    }
}

// A run whose compile fails leaves the editor's packages loaded and its plan behind: the next run works its own plan
// out anew, and records the links of every Blueprint its walk reaches again.
class NextRunPlanTest : public ConvertedAssetPlanRunFixture
{
protected:
    NextRunPlanTest() : ConvertedAssetPlanRunFixture(PlanRows[0]) {}
};

TEST_F(NextRunPlanTest, TheNextRunWorksItsPlanOutAnew)
{
    ASSERT_TRUE(Collect(Blueprints.at(Row.Chosen).Get()).IsValid());
    PlaceOutputs();
    DropBlueprintPrefixes();
    Scene.Editor.bCompileSucceeds = false;
    Scene.DialogAnswers.Answers = {1};
    ASSERT_EQ(Core->Quorify(nullptr).Code, 2u);
    Scene.Editor.bCompileSucceeds = true;
    const std::size_t QueriesBefore = Scene.Assets.ReferencerQueries.size();
    Scene.OnProgressEvent = [this](const StandIn::ProgressRecord&, const std::wstring& Event) {
        if (Event == L"Frame:Filling Conversion Contexts...")
        {
            TakeAtPlan();
        }
    };

    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    EXPECT_GT(At.Queries, QueriesBefore);
    EXPECT_EQ(At.Descendants[L"BP_Door"], Texts(Chain.begin() + 1, Chain.end()));
    Texts Recorded;
    for (const BPConnectionContainer& Blueprint : Core->GetLinkTracker()->Blueprints)
    {
        Recorded.push_back(Blueprint.Blueprint->GetName());
    }
    for (const std::wstring& Name : Chain)
    {
        EXPECT_NE(std::find(Recorded.begin(), Recorded.end(), Name), Recorded.end()) << WideToUtf8(Name);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, ConvertedAssetPlanRunTest, testing::ValuesIn(PlanRows),
                         [](const testing::TestParamInfo<FPlanRow>& Info) { return Info.param.Name; });
} // namespace
