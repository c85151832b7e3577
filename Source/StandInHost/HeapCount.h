#pragma once

#include <atomic>
#include <cstdint>

namespace StandIn
{
// The bytes of the blocks an allocator handed out while counting and has not taken back, and the most they reached
// since the last ResetPeak. Each block counts at the C heap's usable size. A block is known by its address (one bit
// per 8 bytes of address space, in pieces made as addresses are met), so a release of a block the allocator did not
// hand out while counting takes nothing off: the core releases the strings the host returns to it by value, which
// the host's own allocation made. A block the host releases itself stays counted. Off until started; safe on any
// thread.
class HeapCount
{
public:
    HeapCount() = default;
    ~HeapCount();
    HeapCount(const HeapCount&) = delete;
    HeapCount& operator=(const HeapCount&) = delete;

    // Blocks handed out from now on are counted; those handed out before never are.
    void Start();
    bool IsCounting() const { return bCounting.load(std::memory_order_relaxed); }

    // A block just handed out.
    void Took(void* Block);
    // A block about to be released (or moved by a reallocation): true when it was counted, its size taken off then.
    bool Gives(void* Block);

    int64_t LiveBytes() const { return Live.load(std::memory_order_relaxed); }
    int64_t PeakBytes() const { return Peak.load(std::memory_order_relaxed); }
    // The peak starts again from what is live now.
    void ResetPeak() { Peak.store(Live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

private:
    using FWord = std::atomic<uint64_t>;
    // The bitmap's word of an address, and its bit; null outside the user address space, or when bMake is false and
    // its piece was never made.
    FWord* WordOf(const void* Block, uint64_t& Bit, bool bMake);

    // The pieces of the bitmap by the address bits above a piece, each made when first needed; made by Start.
    std::atomic<FWord*>* Pieces = nullptr;
    std::atomic<bool> bCounting{false};
    std::atomic<int64_t> Live{0};
    std::atomic<int64_t> Peak{0};
};
} // namespace StandIn
