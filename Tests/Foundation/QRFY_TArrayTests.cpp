#include "Host/QCW_All.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"
#include "StandInHost/Defaults/DefaultObjects.h"
#include "StandInHost/Objects/EngineObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;

namespace
{
// Adds each text in the given order, so a test can write its starting contents as one literal.
QRFY_TArray<QRFY_FString> Strings(std::initializer_list<const wchar_t*> Texts)
{
    QRFY_TArray<QRFY_FString> Out;
    for (const wchar_t* Text : Texts)
    {
        Out.Add(QRFY_FString(Text));
    }
    return Out;
}

// Flattens through ToStdVector so gtest can compare and print whole contents at once.
std::vector<std::wstring> ArrayTexts(const QRFY_TArray<QRFY_FString>& Array)
{
    return Array.ToStdVector();
}
} // namespace

TEST(QRFY_TArrayTest, AddReturnsTheNewIndex)
{
    QRFY_TArray<QRFY_FString> Array;
    EXPECT_EQ(Array.Num(), 0);
    EXPECT_EQ(Array.Add(QRFY_FString(L"a")), 0);
    const QRFY_FString B(L"b");
    EXPECT_EQ(Array.Add(B), 1);
    // Add_GetRef returns a reference to the stored element, so the '!' lands in the array's third
    // element and not in a temporary. Index 2 is then taken, so "d" comes back as 3.
    Array.Add_GetRef(QRFY_FString(L"c")).AppendChar(L'!');
    EXPECT_EQ(Array.Add(QRFY_FString(L"d")), 3);
    // AddDefaulted_GetRef appends an empty string and returns a reference to it, which is filled
    // in place with "e".
    Array.AddDefaulted_GetRef().Append(L"e");
    EXPECT_EQ(ArrayTexts(Array), (std::vector<std::wstring>{L"a", L"b", L"c!", L"d", L"e"}));
    EXPECT_EQ(Array.Num(), 5);
}

TEST(QRFY_TArrayTest, AddUniqueAnswersTheFirstEqualElement)
{
    QRFY_TArray<QRFY_FString> Array = Strings({L"x", L"y", L"x"});
    // "x" sits at 0 and at 2. AddUnique answers the first one, 0, and adds nothing.
    EXPECT_EQ(Array.AddUnique(QRFY_FString(L"x")), 0);
    // An element of the array itself is found at its own index, and the count stays 3.
    EXPECT_EQ(Array.AddUnique(Array[1]), 1);
    EXPECT_EQ(Array.Num(), 3);
    // "X" differs from "x" only in case, so it counts as new and is appended at index 3.
    EXPECT_EQ(Array.AddUnique(QRFY_FString(L"X")), 3) << "string equality is case-sensitive";
    EXPECT_EQ(Array.Num(), 4);
}

TEST(QRFY_TArrayTest, SearchesAreExactAndFindTheFirstMatch)
{
    QRFY_TArray<QRFY_FString> Array = Strings({L"Door", L"Wall", L"Door"});
    EXPECT_EQ(Array.IndexOfByKey(QRFY_FString(L"Door")), 0);
    EXPECT_EQ(Array.IndexOf(QRFY_FString(L"Wall")), 1);
    // A case variant is no match, and no match yields -1.
    EXPECT_EQ(Array.IndexOfByKey(QRFY_FString(L"door")), -1);
    EXPECT_EQ(Array.IndexOfByKey(QRFY_FString(L"Roof")), -1);
    EXPECT_TRUE(Array.Contains(QRFY_FString(L"Wall")));
    EXPECT_FALSE(Array.Contains(QRFY_FString(L"WALL")));
    // Find returns a pointer into the array's own storage, to the first match.
    EXPECT_EQ(Array.Find(QRFY_FString(L"Door")), &Array[0]);
    EXPECT_EQ(Array.Find(QRFY_FString(L"Roof")), nullptr);

    // The const view exercises the const overloads of FindByPredicate and ContainsByPredicate.
    const QRFY_TArray<QRFY_FString>& Const = Array;
    EXPECT_EQ(Const.FindByPredicate([](const QRFY_FString& Each) { return Each.StartsWith(L"W", 0); }), &Array[1]);
    EXPECT_TRUE(Const.ContainsByPredicate([](const QRFY_FString& Each) { return Each.Len() == 4; }));
    EXPECT_FALSE(Const.ContainsByPredicate([](const QRFY_FString& Each) { return Each.IsEmpty(); }));
    QRFY_FString* Found = Array.FindByPredicate([](const QRFY_FString& Each) { return Each == L"Door"; });
    ASSERT_EQ(Found, &Array[0]);

    // On an empty array, even a predicate that accepts everything yields nullptr.
    QRFY_TArray<QRFY_FString> Empty;
    EXPECT_EQ(Empty.Find(QRFY_FString(L"Door")), nullptr);
    EXPECT_EQ(Empty.FindByPredicate([](const QRFY_FString&) { return true; }), nullptr);
}

TEST(QRFY_TArrayTest, RemoveTakesEveryEqualElementAndKeepsTheOrder)
{
    // There are three "x" and one "X". Remove must take exactly the three equal ones and leave a,
    // b, c, X in order.
    QRFY_TArray<QRFY_FString> Array = Strings({L"a", L"x", L"b", L"x", L"c", L"x", L"X"});
    Array.Remove(Array[1]); // the item is one of the elements that move
    EXPECT_EQ(ArrayTexts(Array), (std::vector<std::wstring>{L"a", L"b", L"c", L"X"}));

    // RemoveAll drops every element the predicate accepts, wherever it stands.
    Array.RemoveAll([](const QRFY_FString& Each) { return Each == L"b" || Each == L"X"; });
    EXPECT_EQ(ArrayTexts(Array), (std::vector<std::wstring>{L"a", L"c"}));

    Array.RemoveAt(0);
    EXPECT_EQ(ArrayTexts(Array), (std::vector<std::wstring>{L"c"}));
}

TEST(QRFY_TArrayTest, InsertAtTheEndAppendsAndAtZeroPrepends)
{
    QRFY_TArray<QRFY_FString> Array = Strings({L"b", L"c"});
    // An index equal to Num() appends, giving b, c, d.
    Array.Insert(QRFY_FString(L"d"), static_cast<int32_t>(Array.Num()));
    Array.Insert(QRFY_FString(L"a"), 0);
    // Array[3] is "d", a reference into the array being grown. The expected a, b, d, c, d shows
    // the value is read correctly although elements shift.
    Array.Insert(Array[3], 2);
    EXPECT_EQ(ArrayTexts(Array), (std::vector<std::wstring>{L"a", L"b", L"d", L"c", L"d"}));

    // Pair elements show Insert taking a braced pair and ContainsByPredicate accepting a generic
    // lambda.
    QRFY_TArray<std::pair<QRFY_FString, QRFY_FString>> Pairs;
    Pairs.Add({QRFY_FString(L"k2"), QRFY_FString(L"v2")});
    Pairs.Insert({QRFY_FString(L"k1"), QRFY_FString(L"v1")}, 0);
    EXPECT_EQ(Pairs[0].first.GetData(), L"k1");
    EXPECT_TRUE(Pairs.ContainsByPredicate([](const auto& Pair) { return Pair.second == L"v2"; }));
}

TEST(QRFY_TArrayTest, AppendSortAndTheSetConstructor)
{
    QRFY_TArray<QRFY_FString> Array = Strings({L"b", L"a"});
    Array.Append(Strings({L"B", L"c"}));
    // Appending the array to itself doubles it from 4 to 8 in order, so the source is read as it
    // stood before the append.
    Array.Append(Array);
    EXPECT_EQ(ArrayTexts(Array), (std::vector<std::wstring>{L"b", L"a", L"B", L"c", L"b", L"a", L"B", L"c"}));
    // The expected order puts both "B" before any lower-case letter, consistent with ordering by
    // character code.
    Array.Sort();
    EXPECT_EQ(ArrayTexts(Array), (std::vector<std::wstring>{L"B", L"B", L"a", L"a", L"b", L"b", L"c", L"c"}));

    QRFY_TArray<QRFY_FString> Empty;
    Empty.Sort();
    EXPECT_EQ(Empty.Num(), 0);

    const std::set<QRFY_FString> Ordered{QRFY_FString(L"z"), QRFY_FString(L"Z"), QRFY_FString(L"m")};
    // Building from a std::set keeps the set's own iteration order: Z, m, z.
    EXPECT_EQ(ArrayTexts(QRFY_TArray<QRFY_FString>(Ordered)), (std::vector<std::wstring>{L"Z", L"m", L"z"}));
}

TEST(QRFY_TArrayTest, CopiesOwnTheirElementsAndIterationIsInOrder)
{
    QRFY_TArray<std::shared_ptr<int>> Handles;
    Handles.Add(std::make_shared<int>(1));
    // The copy holds its own shared_ptr to the same int, so the use count becomes 2.
    QRFY_TArray<std::shared_ptr<int>> Copy(Handles);
    EXPECT_EQ(Handles[0].use_count(), 2);
    EXPECT_TRUE(Copy.Contains(Handles[0]));
    EXPECT_FALSE(Copy.Contains(std::make_shared<int>(1))) << "without host comparers a handle is its address";

    QRFY_TArray<QRFY_FString> Original = Strings({L"a", L"b"});
    // String copies are independent: appending to the copy's first element leaves the original
    // "a".
    QRFY_TArray<QRFY_FString> Duplicate = Original;
    Duplicate[0].Append(L"!");
    EXPECT_EQ(Original[0].GetData(), L"a");
    std::wstring Joined;
    for (const QRFY_FString& Each : Duplicate)
    {
        Joined += Each.GetData();
    }
    EXPECT_EQ(Joined, L"a!b");
}

TEST(QRFY_TArrayTest, ArraysOfHandlesUseTheHostsEquality)
{
    // Two wrapper objects of one engine object: one element as far as the array is concerned.
    const auto Door = StandIn::MakeEngineObject(L"BP_Door");
    // There are two distinct wrappers of one engine object. Their pointers differ, as asserted
    // below, yet the array treats them as one element.
    const std::shared_ptr<IQCW_UObject> First = std::make_shared<StandIn::DefaultUBlueprint>(Door);
    const std::shared_ptr<IQCW_UObject> Second = std::make_shared<StandIn::DefaultUBlueprint>(Door);
    const std::shared_ptr<IQCW_UObject> Wall =
        std::make_shared<StandIn::DefaultUBlueprint>(StandIn::MakeEngineObject(L"BP_Wall"));
    const std::shared_ptr<IQCW_UObject> Empty;
    ASSERT_NE(First.get(), Second.get());

    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Array;
    Array.Add(Wall);
    Array.Add(First);
    EXPECT_TRUE(Array.Contains(Second));
    // Second was never added, but it matches First at index 1.
    EXPECT_EQ(Array.IndexOfByKey(Second), 1);
    EXPECT_EQ(Array.Find(Second), &Array[1]);
    EXPECT_EQ(Array.AddUnique(Second), 1);
    EXPECT_EQ(Array.Num(), 2);
    EXPECT_FALSE(Array.Contains(Empty));
    // A null handle matches no host object, so AddUnique appends it at 2. A fresh null handle is
    // then found there.
    EXPECT_EQ(Array.AddUnique(Empty), 2) << "an empty handle is an element of its own";
    EXPECT_EQ(Array.IndexOfByKey(std::shared_ptr<IQCW_UObject>()), 2);

    // The array becomes Wall, First, null, Second. Remove(First) also takes Second, since the two
    // are equal, leaving Wall and the null handle.
    Array.Add(Second);
    Array.Remove(First);
    ASSERT_EQ(Array.Num(), 2);
    EXPECT_EQ(Array[0], Wall);
    EXPECT_EQ(Array[1], nullptr);
}

TEST(QRFY_TArrayTest, ConvertsToAStandardSequence)
{
    // A default-constructed array converts to an empty vector.
    EXPECT_TRUE(QRFY_TArray<QRFY_FString>().ToStdVector().empty());
    const std::vector<std::wstring> Files = Strings({L"A.h", L"A.cpp"}).ToStdVector();
    EXPECT_EQ(Files, (std::vector<std::wstring>{L"A.h", L"A.cpp"}));
}
