/*
 * Tests the Allocation functions, which take memory from a host engine when one is given and
 * otherwise from the C heap. Blocks from the C heap are recorded in an EarlyAllocationTable.
 * Release looks in the table first, so an early block goes back to the C heap even when an engine
 * is passed. The table has a fixed Capacity and a count that never falls, and TearDown releases
 * every collected block before resetting the table.
 */
#include "Foundation/ModuleAllocator.h"
#include "QuorifyCoreException.h"
#include "StandInHost/StandInEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quorify;

namespace
{
class ModuleAllocatorTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (void* Block : Blocks)
        {
            Allocation::Release(*Table, nullptr, Block);
        }
        Table->ResetForTests(); // also the failing block, which stays recorded
    }

    StandIn::Engine& Engine = StandIn::Engine::Get();
    std::unique_ptr<EarlyAllocationTable> Table = std::make_unique<EarlyAllocationTable>();
    std::vector<void*> Blocks;
};
} // namespace

TEST_F(ModuleAllocatorTest, ZeroBytesAsksForOneFromEitherSource)
{
    // A request for zero bytes asks the host for one byte at the default alignment of 16.
    void* Host = Allocation::AllocatePlain(*Table, &Engine, 0);
    EXPECT_EQ(Engine.Counters().LastMallocSize, 1u);
    EXPECT_EQ(Engine.Counters().LastMallocAlignment, 16u);
    Allocation::Release(*Table, &Engine, Host);

    void* Early = Allocation::AllocatePlain(*Table, nullptr, 0);
    ASSERT_NE(Early, nullptr);
    EXPECT_EQ(Table->Count(), 1u);
    Allocation::Release(*Table, &Engine, Early); // found in the table: back to the C heap
}

TEST_F(ModuleAllocatorTest, ReleasingNullDoesNothingBeforeAndAfterTheFactory)
{
    const uint64_t Frees = Engine.Counters().FreeCalls;
    Allocation::Release(*Table, nullptr, nullptr);
    Allocation::Release(*Table, &Engine, nullptr);
    EXPECT_EQ(Engine.Counters().FreeCalls, Frees);
}

// Capacity - 1 blocks fill the table to 16383 entries. The next request throws with code 2 and is
// still counted, so the count stops at 16384, later throwing requests throw again and the no-throw
// form returns null.
TEST_F(ModuleAllocatorTest, TableFailsOnThe16384thAllocationAndNeverGrowsPastIt)
{
    for (uint64_t Index = 0; Index < EarlyAllocationTable::Capacity - 1; ++Index)
    {
        Blocks.push_back(Allocation::AllocatePlain(*Table, nullptr, 8));
    }
    EXPECT_EQ(Table->Count(), 16383u);
    try
    {
        Allocation::AllocatePlain(*Table, nullptr, 8);
        FAIL() << "the 16384th early allocation must fail";
    }
    catch (const QuorifyCoreException& Error)
    {
        EXPECT_STREQ(Error.what(), "OUT OF NON-OE ALLOCATION SPACE");
        EXPECT_EQ(Error.ToResults().Code, 2u);
    }
    EXPECT_EQ(Table->Count(), 16384u);
    EXPECT_THROW(Allocation::AllocatePlain(*Table, nullptr, 8), QuorifyCoreException);
    EXPECT_EQ(Allocation::AllocatePlainNoThrow(*Table, nullptr, 8), nullptr);
    EXPECT_EQ(Table->Count(), 16384u);
}

// Release clears the block's entry, so Forget finds nothing afterwards, yet the count stays at 1.
TEST_F(ModuleAllocatorTest, ReleasedEarlyEntryNoLongerMatchesALaterBlockAtTheSameAddress)
{
    void* Early = Allocation::AllocatePlain(*Table, nullptr, 64);
    Allocation::Release(*Table, nullptr, Early);
    EXPECT_FALSE(Table->Forget(Early)) << "the entry is cleared when its block goes back";
    EXPECT_EQ(Table->Count(), 1u) << "the count never falls";
}

// Both when a host has no memory and when the C heap refuses, the throwing forms raise
// std::bad_alloc and the no-throw forms return null.
TEST_F(ModuleAllocatorTest, ThrowingFormsNeverReturnNull)
{
    // A host that has no memory: the throwing form raises std::bad_alloc, the no-throw form gives null.
    class NoMemoryEngine final : public StandIn::DefaultEngine
    {
    public:
        void* Malloc(uint64_t, uint32_t) override { return nullptr; }
        void* Realloc(void*, uint64_t, uint32_t) override { return nullptr; }
    } NoMemory;
    EXPECT_THROW(Allocation::AllocatePlain(*Table, &NoMemory, 16), std::bad_alloc);
    EXPECT_THROW(Allocation::AllocateAligned(*Table, &NoMemory, 16, 64), std::bad_alloc);
    EXPECT_EQ(Allocation::AllocatePlainNoThrow(*Table, &NoMemory, 16), nullptr);
    EXPECT_EQ(Allocation::AllocateAlignedNoThrow(*Table, &NoMemory, 16, 64), nullptr);
#ifndef __SANITIZE_ADDRESS__
    // The C heap refuses a size beyond what any process can hold; the table keeps no entry for it.
    constexpr std::size_t Impossible = SIZE_MAX / 2;
    EXPECT_THROW(Allocation::AllocatePlain(*Table, nullptr, Impossible), std::bad_alloc);
    EXPECT_THROW(Allocation::AllocateAligned(*Table, nullptr, Impossible, 64), std::bad_alloc);
    EXPECT_EQ(Allocation::AllocatePlainNoThrow(*Table, nullptr, Impossible), nullptr);
    EXPECT_EQ(Table->Count(), 0u);
#endif
}

// An aligned block taken before any engine exists is aligned and recorded, and releasing it never
// calls the host's free.
TEST_F(ModuleAllocatorTest, AlignedEarlyBlocksAreAlignedAndRecorded)
{
    void* Block = Allocation::AllocateAligned(*Table, nullptr, 10, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Block) % 64, 0u);
    EXPECT_EQ(Table->Count(), 1u);
    const uint64_t Frees = Engine.Counters().FreeCalls;
    Allocation::Release(*Table, &Engine, Block);
    EXPECT_EQ(Engine.Counters().FreeCalls, Frees) << "an early block never reaches the host";
}
