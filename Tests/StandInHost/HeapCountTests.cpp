/*
 * Tests the heap counter and the engine allocator that feeds it. Blocks passed to Took count only
 * after Start. Gives takes a counted block off once and reports whether it was counted. LiveBytes
 * sums the usable sizes of the counted blocks, and PeakBytes keeps the highest total until
 * ResetPeak. The second test checks that the engine's Malloc, Realloc and Free keep its shared
 * counter in step, including for blocks that plain malloc made and the counter never saw.
 */
#include "StandInHost/HeapCount.h"
#include "StandInHost/StandInEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>

namespace
{
// Expectations compare usable sizes, not requested ones, because the count follows what
// malloc_usable_size reports; malloc(100) may report more than 100.
int64_t Usable(void* Block)
{
    return static_cast<int64_t>(malloc_usable_size(Block));
}
} // namespace

TEST(StandInHeapCount, CountsOnlyWhatItTookWhileCountingAndKeepsThePeak)
{
    StandIn::HeapCount Count;
    void* Before = std::malloc(200);
    Count.Took(Before);
    EXPECT_EQ(Count.LiveBytes(), 0) << "nothing counts before the start";

    Count.Start();
    void* First = std::malloc(100);
    void* Second = std::malloc(3000);
    Count.Took(First);
    Count.Took(Second);
    EXPECT_EQ(Count.LiveBytes(), Usable(First) + Usable(Second));

    void* Foreign = std::malloc(64);
    EXPECT_FALSE(Count.Gives(Foreign)) << "a block another allocator handed out";
    EXPECT_FALSE(Count.Gives(Before)) << "a block handed out before the start";
    EXPECT_EQ(Count.LiveBytes(), Usable(First) + Usable(Second));

    // Captured while both blocks are live, so the peak can be checked after Second is released.
    const int64_t Both = Count.LiveBytes();
    EXPECT_TRUE(Count.Gives(Second));
    EXPECT_FALSE(Count.Gives(Second)) << "a block counts off once";
    EXPECT_EQ(Count.LiveBytes(), Usable(First));
    EXPECT_EQ(Count.PeakBytes(), Both);
    // After the reset the peak drops to the current live total, which is First alone.
    Count.ResetPeak();
    EXPECT_EQ(Count.PeakBytes(), Usable(First));

    EXPECT_TRUE(Count.Gives(First));
    EXPECT_EQ(Count.LiveBytes(), 0);
    for (void* Block : {Before, First, Second, Foreign})
    {
        std::free(Block);
    }
}

TEST(StandInHeapCount, TheEngineAllocatorCountsItsBlocksThroughReallocationAndRelease)
{
    StandIn::Engine& Engine = StandIn::Engine::Get();
    StandIn::HeapCount& Heap = Engine.Counters().Heap;
    Heap.Start();
    // A baseline, because the engine's counter is shared and may already hold blocks made
    // elsewhere.
    const int64_t Start = Heap.LiveBytes();

    void* Block = Engine.Malloc(24, 16);
    EXPECT_EQ(Heap.LiveBytes() - Start, Usable(Block));
    // The old block is counted off and the new one on, so the difference is the new block's size
    // alone.
    Block = Engine.Realloc(Block, 5000, 16);
    EXPECT_EQ(Heap.LiveBytes() - Start, Usable(Block)) << "the moved block alone";
    Block = Engine.Realloc(Block, 100, 64);
    EXPECT_EQ(Heap.LiveBytes() - Start, Usable(Block)) << "moved to a larger alignment";

    // A block the host's own code made reaches the allocator when the core releases a string the host returned.
    void* HostMade = std::malloc(48);
    // HostMade was never counted; only the block Realloc returns is.
    HostMade = Engine.Realloc(HostMade, 96, 16);
    EXPECT_EQ(Heap.LiveBytes() - Start, Usable(Block) + Usable(HostMade)) << "what the reallocation handed out";
    Engine.Free(HostMade);
    void* HostOwn = std::malloc(48);
    // Freeing a block that was never counted leaves the total unchanged, which the final check
    // confirms.
    Engine.Free(HostOwn);
    Engine.Free(Block);
    EXPECT_EQ(Heap.LiveBytes(), Start);
}
