/*
 * Checks the Results record. The cases cover the default state, which codes IsSuccess accepts,
 * copy and move of every collection, and how UpdatedAssets orders its entries. Filled puts one
 * entry in every collection so that copies and moves can be checked field by field.
 * ExpectListsEmpty checks the message and each collection, and serves both for the default record
 * and for moved-from sources.
 */
#include "Results.h"
#include "StandInHost/Defaults/DefaultObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace Quorify;

namespace
{
std::shared_ptr<IQCW_UObject> WrapObject(const std::shared_ptr<StandIn::EngineObject>& Record)
{
    return std::make_shared<StandIn::DefaultUObject>(Record);
}

Results Filled()
{
    Results Out;
    Out.Code = 3;
    Out.Message = L"Completed";
    // IniReferences maps an object path to a list of references. The last of the three fields is
    // read back below as PropertyName.
    Out.IniReferences[L"/Game/BP_Door.BP_Door_C"].push_back({L"DefaultGame", L"/Script/Game.Settings", L"DoorClass"});
    Out.ConvertedBlueprints.emplace_back(WrapObject(StandIn::MakeEngineObject(L"BP_Door")));
    Out.UpdatedAssets.insert(ObjectMessage(WrapObject(StandIn::MakeEngineObject(L"Level"))));
    Out.ConvertedTypes.emplace_back(WrapObject(StandIn::MakeEngineObject(L"S_Hinge")), L"struct");
    Out.UnreplacedTypes.insert(L"BP_Window");
    // The final -1 is read back as NativePosition.
    Out.Renames.push_back({L"Open", L"Open_DUPLICATE_0", L"ADoor", L"", L"", -1});
    return Out;
}

// Code is left out, so moved-from records are checked only on their message and collections.
void ExpectListsEmpty(const Results& Record)
{
    EXPECT_TRUE(Record.Message.empty());
    EXPECT_TRUE(Record.IniReferences.empty());
    EXPECT_TRUE(Record.ConvertedBlueprints.empty());
    EXPECT_TRUE(Record.UpdatedAssets.empty());
    EXPECT_TRUE(Record.ConvertedTypes.empty());
    EXPECT_TRUE(Record.UnreplacedTypes.empty());
    EXPECT_TRUE(Record.Renames.empty());
}
} // namespace

TEST(ResultsTest, DefaultRecordHasCodeZeroAndNothingElse)
{
    const Results Record;
    EXPECT_EQ(Record.Code, 0u);
    ExpectListsEmpty(Record);
    EXPECT_FALSE(Record.IsSuccess());
}

TEST(ResultsTest, SuccessMeansOneThreeOrFour)
{
    // Codes 0 through 5 are tried, and only 1, 3 and 4 are success.
    for (uint32_t Code = 0; Code <= 5; ++Code)
    {
        Results Record;
        Record.Code = Code;
        EXPECT_EQ(Record.IsSuccess(), Code == 1 || Code == 3 || Code == 4) << Code;
    }
}

TEST(ResultsTest, CopiesKeepTheListsAndMovesEmptyTheSource)
{
    Results Source = Filled();
    const Results Copy(Source);
    EXPECT_EQ(Copy.Code, 3u);
    EXPECT_EQ(Copy.Message, L"Completed");
    EXPECT_EQ(Copy.IniReferences.at(L"/Game/BP_Door.BP_Door_C").front().PropertyName, L"DoorClass");
    EXPECT_EQ(Copy.ConvertedBlueprints.size(), 1u);
    EXPECT_EQ(Copy.UpdatedAssets.size(), 1u);
    // ConvertedTypes entries hold an optional message. The "struct" from Filled comes back
    // engaged.
    EXPECT_EQ(Copy.ConvertedTypes.front().Message, std::optional<std::wstring>(L"struct"));
    EXPECT_EQ(Copy.UnreplacedTypes.count(L"BP_Window"), 1u);
    EXPECT_EQ(Copy.Renames.front().NativePosition, -1);
    EXPECT_EQ(Source.ConvertedBlueprints.size(), 1u) << "a copy leaves its source alone";

    Results Moved(std::move(Source));
    EXPECT_EQ(Moved.Message, L"Completed");
    EXPECT_EQ(Moved.Renames.size(), 1u);
    // Move construction leaves the source's message and every collection empty.
    ExpectListsEmpty(Source);

    Results Assigned;
    Assigned = std::move(Moved);
    EXPECT_EQ(Assigned.UnreplacedTypes.size(), 1u);
    ExpectListsEmpty(Moved);
    // Constructing an entry from nullptr shows a moved-from vector still accepts new entries.
    Moved.ConvertedTypes.emplace_back(nullptr);
    EXPECT_EQ(Moved.ConvertedTypes.size(), 1u) << "a moved-from record stays usable";
}

// Two wrappers of one engine object are one entry; an empty handle orders first.
TEST(ResultsTest, UpdatedAssetsFollowTheHostOrderWithEmptyHandlesFirst)
{
    const auto First = StandIn::MakeEngineObject(L"First");
    const auto Second = StandIn::MakeEngineObject(L"Second");
    Results Record;
    Record.UpdatedAssets.insert(ObjectMessage(WrapObject(Second)));
    Record.UpdatedAssets.insert(ObjectMessage(WrapObject(First)));
    // This second wrapper of First, with a message, is the same entry under the host ordering. The
    // two null entries also collapse into one, giving 3 in all.
    Record.UpdatedAssets.insert(ObjectMessage(WrapObject(First), L"again"));
    Record.UpdatedAssets.insert(ObjectMessage(nullptr));
    Record.UpdatedAssets.insert(ObjectMessage(nullptr));

    ASSERT_EQ(Record.UpdatedAssets.size(), 3u);
    auto Entry = Record.UpdatedAssets.begin();
    // The null entry orders first, then First before Second, although Second was inserted first.
    EXPECT_EQ(Entry->Object, nullptr);
    EXPECT_EQ((++Entry)->Object->GetName(), L"First");
    EXPECT_EQ((++Entry)->Object->GetName(), L"Second");
}
