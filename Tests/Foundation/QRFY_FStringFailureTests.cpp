/*
 * Checks the exceptions QRFY_FString throws from bounds-checked operations and from allocations
 * that fail inside them. Catch runs a body and records the message, operation and code of a
 * QRFY_FStringException. ExpectRows builds a fresh string from each row's content, runs the
 * operation, and requires a throw, the exact message and operation, code 2, and the string left
 * unchanged. A message names the problem and the operation, then appends whichever content, index,
 * length and count fields that operation reports. Checks made inside lambdas report the lambda's
 * qualified name, held in L1 to L4.
 */
#include "QRFY_FString.h"
#include "QuorifyDiagnosticExceptions.h"
#include "Support/FailingAllocation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Quorify;

namespace
{
// The names under which the checks report: L1 is the [] bounds check, L2 the InsertAt null check,
// L3 the InsertAt index check, and L4 the InsertAt insert call itself.
const std::wstring L1 = L"Quorify::QRFY_FString::[]::<lambda_1>::operator ()";
const std::wstring L2 = L"Quorify::QRFY_FString::InsertAt::<lambda_1>::operator ()";
const std::wstring L3 = L"Quorify::QRFY_FString::InsertAt::<lambda_2>::operator ()";
const std::wstring L4 = L"Quorify::QRFY_FString::InsertAt::<lambda_3>::operator ()";

struct Failure
{
    bool Thrown = false;
    std::wstring Message;
    std::wstring Operation;
    uint32_t Code = 0;
};

// Only QRFY_FStringException is caught, so any other exception escapes into the test. A body that
// returns normally leaves Thrown false, and the code stays 0.
Failure Catch(const std::function<void()>& Body)
{
    Failure Out;
    try
    {
        Body();
    }
    catch (const QRFY_FStringException& Error)
    {
        Out.Thrown = true;
        // The message and the code both come from ToResults. The operation comes from
        // GetOperation.
        Out.Message = Error.ToResults().Message;
        Out.Operation = Error.GetOperation();
        Out.Code = Error.ToResults().Code;
    }
    return Out;
}

struct Row
{
    const wchar_t* Name;
    std::function<void(QRFY_FString&)> Operation;
    std::wstring Content;
    std::wstring ExpectedOperation;
    std::wstring ExpectedMessage;
};

void ExpectRows(const std::vector<Row>& Rows)
{
    for (const Row& Each : Rows)
    {
        QRFY_FString Text(Each.Content);
        const Failure Result = Catch([&] { Each.Operation(Text); });
        ASSERT_TRUE(Result.Thrown) << Each.Name;
        EXPECT_EQ(Result.Message, Each.ExpectedMessage) << Each.Name;
        EXPECT_EQ(Result.Operation, Each.ExpectedOperation) << Each.Name;
        EXPECT_EQ(Result.Code, 2u) << Each.Name;
        // Comparing the content after the throw shows that the failed operation did not change its
        // string.
        EXPECT_EQ(Text.GetData(), Each.Content) << Each.Name << " must leave its string unchanged";
    }
}
} // namespace

TEST(QRFY_FStringFailureTest, CheckedOperationsReportTheirExactMessages)
{
    // A negative index or count is reported in its unsigned form, so -1 shows as 4294967295. For
    // an empty string, these rows show no content, index or length fields. The null check in
    // InsertAt wins over index 9, even though 9 is also past the length. RightChop reports its
    // count under Requested Index.
    ExpectRows({
        {L"[] at the length", [](QRFY_FString& Text) { Text[3] = L'x'; }, L"abc", L1,
         L"String index out of bounds in " + L1 + L" Operation: " + L1 +
             L" String Content: \"abc\" Requested Index: 3 Actual Length: 3"},
        {L"const [] at -1", [](QRFY_FString& Text) { (void)std::as_const(Text)[-1]; }, L"abc", L1,
         L"String index out of bounds in " + L1 + L" Operation: " + L1 +
             L" String Content: \"abc\" Requested Index: 4294967295 Actual Length: 3"},
        {L"[] of an empty string", [](QRFY_FString& Text) { (void)std::as_const(Text)[0]; }, L"", L1,
         L"String index out of bounds in " + L1 + L" Operation: " + L1},
        {L"InsertAt null, checked before the index", [](QRFY_FString& Text) { Text.InsertAt(9, nullptr); }, L"abc", L2,
         L"Null substring pointer in " + L2 + L" Operation: " + L2 +
             L" String Content: \"abc\" Requested Index: 9 Actual Length: 3"},
        {L"InsertAt past the length", [](QRFY_FString& Text) { Text.InsertAt(4, L"x"); }, L"abc", L3,
         L"Insert index out of bounds in " + L3 + L" Operation: " + L3 +
             L" String Content: \"abc\" Requested Index: 4 Actual Length: 3"},
        {L"LeftChop", [](QRFY_FString& Text) { (void)Text.LeftChop(4); }, L"abc", L"LeftChop",
         L"LeftChop count exceeds string length Operation: LeftChop String Content: \"abc\" Requested Index: 0 "
         L"Actual Length: 3 Requested Count: 4"},
        {L"LeftChopInline -1", [](QRFY_FString& Text) { Text.LeftChopInline(-1); }, L"abc", L"LeftChopInline",
         L"LeftChopInline count exceeds string length Operation: LeftChopInline String Content: \"abc\" "
         L"Requested Index: 0 Actual Length: 3 Requested Count: 4294967295"},
        {L"RightChop", [](QRFY_FString& Text) { (void)Text.RightChop(4); }, L"abc", L"RightChop",
         L"RightChop count exceeds string length Operation: RightChop String Content: \"abc\" Requested Index: 4 "
         L"Actual Length: 3"},
        {L"RightChopInline", [](QRFY_FString& Text) { Text.RightChopInline(-1); }, L"abc", L"RightChopInline",
         L"RightChopInline count exceeds string length Operation: RightChopInline String Content: \"abc\" "
         L"Requested Index: 4294967295 Actual Length: 3"},
        {L"Mid at the length", [](QRFY_FString& Text) { (void)Text.Mid(6, 0); }, L"abcdef", L"Mid",
         L"Mid start index out of bounds Operation: Mid String Content: \"abcdef\" Requested Index: 6 "
         L"Actual Length: 6"},
        {L"Mid of an empty string", [](QRFY_FString& Text) { (void)Text.Mid(0, 2); }, L"", L"Mid",
         L"Mid start index out of bounds Operation: Mid Requested Count: 2"},
        {L"RemoveAt", [](QRFY_FString& Text) { Text.RemoveAt(6, 2); }, L"abcdef", L"RemoveAt",
         L"RemoveAt index out of bounds Operation: RemoveAt String Content: \"abcdef\" Requested Index: 6 "
         L"Actual Length: 6 Requested Count: 2"},
    });
}

TEST(QRFY_FStringFailureTest, ContentIsQuotedUpToOneHundredCharacters)
{
    // Content of exactly 100 characters is quoted whole. At 101 characters, only the first 100 are
    // quoted, followed by "...".
    const std::wstring Hundred(100, L'a');
    const Failure Whole = Catch([&] { (void)QRFY_FString(Hundred).RightChop(101); });
    EXPECT_EQ(Whole.Message, L"RightChop count exceeds string length Operation: RightChop String Content: \"" +
                                 Hundred + L"\" Requested Index: 101 Actual Length: 100");

    // The extra "b" is the 101st character, so it is the one left out of the quote.
    const Failure Cut = Catch([&] { (void)QRFY_FString(Hundred + L"b").RightChop(102); });
    EXPECT_EQ(Cut.Message, L"RightChop count exceeds string length Operation: RightChop String Content: \"" +
                               Hundred + L"...\" Requested Index: 102 Actual Length: 101");
}

// A standard exception inside the standard-string call is reported with its narrow message.
TEST(QRFY_FStringFailureTest, StandardFailuresInsideAnOperationAreWrapped)
{
    // Every result or edited string here is at least 8 characters. Each row's armed failure is
    // consumed by the standard-string call, as the final pending count of 0 confirms.
    const std::wstring Long(20, L'q');
    const std::wstring Quoted = L" String Content: \"" + Long + L"\"";
    // The wrapped message quotes the standard call, the operation and the narrow what() text of
    // std::bad_alloc, then the usual fields.
    ExpectRows({
        {L"Left", [](QRFY_FString& Text) { FailNextHostAllocations(1); (void)Text.Left(10); }, Long, L"Left",
         L"std::string::substr failed in Left: std::bad_alloc Operation: Left" + Quoted +
             L" Requested Index: 0 Actual Length: 20 Requested Count: 10"},
        {L"LeftChop", [](QRFY_FString& Text) { FailNextHostAllocations(1); (void)Text.LeftChop(5); }, Long,
         L"LeftChop",
         L"std::string::substr failed in LeftChop: std::bad_alloc Operation: LeftChop" + Quoted +
             L" Requested Index: 0 Actual Length: 20 Requested Count: 5"},
        {L"RightChop", [](QRFY_FString& Text) { FailNextHostAllocations(1); (void)Text.RightChop(5); }, Long,
         L"RightChop",
         L"std::string::substr failed in RightChop: std::bad_alloc Operation: RightChop" + Quoted +
             L" Requested Index: 5 Actual Length: 20"},
        {L"Mid", [](QRFY_FString& Text) { FailNextHostAllocations(1); (void)Text.Mid(2, 8); }, Long, L"Mid",
         L"std::string::substr failed in Mid: std::bad_alloc Operation: Mid" + Quoted +
             L" Requested Index: 2 Actual Length: 20 Requested Count: 8"},
        {L"InsertAt", [](QRFY_FString& Text) { FailNextHostAllocations(1); Text.InsertAt(1, L"inserted text"); },
         Long, L4,
         L"std::string::insert failed in " + L4 + L": std::bad_alloc Operation: " + L4 + Quoted +
             L" Requested Index: 1 Actual Length: 20"},
    });
    EXPECT_EQ(PendingHostAllocationFailures(), 0u);
}

TEST(QRFY_FStringFailureTest, WhatGivesTheFullMessageInUtf8)
{
    // what() gives the whole message encoded as UTF-8, so each non-ASCII letter of the content
    // appears as a multi-byte sequence. Index 9 is past the length of 5, so Mid throws.
    try
    {
        (void)QRFY_FString(L"Grüße").Mid(9, 1);
        FAIL() << "Mid past the end must throw";
    }
    catch (const std::exception& Error)
    {
        EXPECT_STREQ(Error.what(), "Mid start index out of bounds Operation: Mid String Content: \"Gr\xC3\xBC\xC3\x9F"
                                   "e\" Requested Index: 9 Actual Length: 5 Requested Count: 1");
    }
}
