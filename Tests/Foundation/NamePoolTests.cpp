/*
 * Tests the name stores. NamePool interns wide texts to numbers starting at 0, and NameMap maps
 * names to names with its texts kept in a pool. UniqueNameCache tracks which identifier each
 * registered name holds, and PooledName shares one stored text among equal strings.
 */
#include "Foundation/NameMap.h"
#include "Foundation/NamePool.h"
#include "Foundation/PooledName.h"
#include "Foundation/UniqueNameCache.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Quorify;

// Interning is idempotent and case-sensitive, a text keeps its address while 5000 more are added,
// and Find never adds a text.
TEST(NamePool, EachTextOnceUnderOneNumberAtOneAddressWhileThePoolGrows)
{
    NamePool Pool;
    const uint32_t Empty = Pool.Intern(L"");
    const uint32_t First = Pool.Intern(L"execute");
    const QRFY_FString* FirstAddress = &Pool.Text(First);
    std::vector<uint32_t> Ids;
    for (int Index = 0; Index < 5000; ++Index)
    {
        Ids.push_back(Pool.Intern(L"Pin" + std::to_wstring(Index)));
    }
    EXPECT_EQ(Pool.Intern(L"execute"), First);
    EXPECT_EQ(Pool.Intern(std::wstring(L"")), Empty);
    EXPECT_EQ(&Pool.Text(First), FirstAddress) << "a text does not move when the pool grows";
    for (int Index = 0; Index < 5000; ++Index)
    {
        ASSERT_EQ(Pool.Find(L"Pin" + std::to_wstring(Index)), Ids[Index]);
        ASSERT_EQ(Pool.Text(Ids[Index]).GetData(), L"Pin" + std::to_wstring(Index));
    }
    // 5002 counts the empty text and "execute" along with the 5000 pins.
    EXPECT_EQ(Pool.Num(), 5002u);
    EXPECT_EQ(Pool.Find(L"Pin5000"), NamePool::None);
    EXPECT_EQ(Pool.Find(L"pin0"), NamePool::None) << "texts are told apart by case";
    Pool.Clear();
    EXPECT_EQ(Pool.Find(L"execute"), NamePool::None);
    // Clear starts the numbering again from 0.
    EXPECT_EQ(Pool.Intern(L"then"), 0u);
}

// Set with an existing key replaces the value in place and can hand back the number of the old
// value's text.
TEST(NameMap, MapsNamesToNamesAndReplacesAValue)
{
    NameMap Map;
    EXPECT_TRUE(Map.empty());
    Map.Set(L"BP_Door", L"ABP_Door");
    Map.Set(L"Health", L"Health");
    Map.Set(L"Speed", L"Health");
    EXPECT_EQ(Map.size(), 3u);
    EXPECT_EQ(Map.at(QRFY_FString(L"BP_Door")), QRFY_FString(L"ABP_Door"));
    EXPECT_EQ(Map.count(L"ABP_Door"), 0u) << "a value is no key";
    // Equal values share one pooled text, so Find returns the same pointer for both keys.
    EXPECT_EQ(Map.Find(L"Speed"), Map.Find(L"Health")) << "one text for both";
    uint32_t Replaced = NamePool::None;
    Map.Set(L"Speed", L"Speed_1", &Replaced);
    EXPECT_EQ(Map.Pool().Text(Replaced), QRFY_FString(L"Health"));
    EXPECT_EQ(Map.at(L"Speed"), QRFY_FString(L"Speed_1"));
    EXPECT_EQ(Map.size(), 3u) << "a replaced value adds no entry";
    EXPECT_THROW(Map.at(L"Missing"), std::out_of_range);
    Map.clear();
    EXPECT_TRUE(Map.empty());
    EXPECT_EQ(Map.Find(L"Health"), nullptr);
}

// Clashes folds only the first character's case, including for U+00DC, so "openWide" clashes while
// "OpenWIde" and "_3d" do not.
TEST(UniqueNameCache, AnIdentifierClashesWhileSomeNameIsRegisteredWithIt)
{
    UniqueNameCache Cache;
    Cache.Register(L"Open Wide", L"OpenWide");
    Cache.Register(L"open wide", L"OpenWide");
    Cache.Register(L"3D", L"_3D");
    Cache.Register(L"Uebung", L"\u00DCbung");
    struct FCase
    {
        const wchar_t* Candidate;
        bool bClashes;
    };
    for (const FCase& Case : {FCase{L"OpenWide", true}, FCase{L"openWide", true}, FCase{L"OpenWIde", false},
                              FCase{L"OpenWid", false}, FCase{L"_3D", true}, FCase{L"_3d", false}, FCase{L"", false},
                              FCase{L"\u00FCbung", true}, FCase{L"\u00FCBung", false}})
    {
        EXPECT_EQ(Cache.Clashes(Case.Candidate), Case.bClashes) << std::wstring(Case.Candidate);
    }

    // Two names had the identifier: it clashes until neither has it.
    Cache.Register(L"Open Wide", L"OpenWide_1");
    EXPECT_TRUE(Cache.Clashes(L"openWide"));
    Cache.Register(L"open wide", L"Other");
    EXPECT_FALSE(Cache.Clashes(L"OpenWide"));
    EXPECT_FALSE(Cache.Clashes(L"openWide"));
    EXPECT_TRUE(Cache.Clashes(L"openWide_1"));
    EXPECT_EQ(Cache.at(L"Open Wide"), L"OpenWide_1");
    // The size counts registered names, which are four here.
    EXPECT_EQ(Cache.size(), 4u);

    // A lower-case identifier and its upper-case twin make one group.
    Cache.Register(L"hinge", L"hinge");
    Cache.Register(L"Hinge", L"Hinge");
    Cache.Register(L"hinge", L"hinge_1");
    EXPECT_TRUE(Cache.Clashes(L"hinge")) << "\"Hinge\" is still registered";

    const std::wstring* Kept = Cache.Find(L"Hinge");
    for (int Index = 0; Index < 3000; ++Index)
    {
        Cache.Register(L"Name " + std::to_wstring(Index), L"Name" + std::to_wstring(Index));
    }
    // The pointer returned by Find stays valid after 3000 more registrations.
    EXPECT_EQ(Cache.Find(L"Hinge"), Kept) << "an identifier found stays where it is";
    EXPECT_EQ(Cache.Find(L"Missing"), nullptr);
    EXPECT_THROW(Cache.at(L"Missing"), std::out_of_range);
    Cache.clear();
    EXPECT_TRUE(Cache.empty());
    EXPECT_FALSE(Cache.Clashes(L"Hinge"));
}

// A default name is empty and equals one made from an empty view. A text built at run time finds
// the same stored copy, and comparison respects case.
TEST(PooledName, NamesOfTheSameTextShareOneAddress)
{
    const PooledName Then(std::wstring_view(L"then"));
    PooledName Other;
    EXPECT_TRUE(Other.IsEmpty());
    EXPECT_EQ(Other, PooledName(std::wstring_view()));
    Other = std::wstring(L"th") + L"en";
    EXPECT_EQ(&Other.Get(), &Then.Get());
    EXPECT_TRUE(Other == Then);
    EXPECT_TRUE(Other == QRFY_FString(L"then"));
    EXPECT_FALSE(Other == QRFY_FString(L"Then"));
    Other = QRFY_FString(L"execute");
    EXPECT_FALSE(Other == Then);
    EXPECT_EQ(Other.GetData(), L"execute");
}
