// Live and peak bytes of an allocator's blocks, each block known by its address in a sparse bitmap.
#include "StandInHost/HeapCount.h"

#include <cstddef>
#include <malloc.h>
#include <new>
#include <sys/mman.h>

namespace StandIn
{
namespace
{
// Heap blocks start on 8-byte boundaries; user addresses have 47 bits. The address space is cut into pieces of
// 64 MiB, each with a bitmap of 1 MiB made the first time one of its addresses is counted.
constexpr unsigned GranuleBits = 3;
// Each piece covers 2^26 bytes (64 MiB) of address space.
constexpr unsigned PieceBits = 26;
constexpr unsigned AddressBits = 47;
// 2^(47-26) = 2^21 = 2097152 pieces, so the table of piece pointers is 16 MiB of reserved, mostly
// untouched, address space.
constexpr std::size_t PieceCount = std::size_t{1} << (AddressBits - PieceBits);
// 2^(26-3) = 2^23 granules per piece, at 64 bits per word, gives 131072 words (1 MiB).
constexpr std::size_t WordsPerPiece = (std::size_t{1} << (PieceBits - GranuleBits)) / 64;

void* Reserve(std::size_t Bytes)
{
    // Untouched pages take no memory.
    void* Memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // Failing to reserve a table or a piece throws std::bad_alloc out of Start or Took.
    if (Memory == MAP_FAILED)
    {
        throw std::bad_alloc();
    }
    return Memory;
}

constexpr std::size_t PieceBytes = WordsPerPiece * sizeof(std::atomic<uint64_t>);
constexpr std::size_t TableBytes = PieceCount * sizeof(void*);
} // namespace

HeapCount::~HeapCount()
{
    if (Pieces == nullptr)
    {
        return;
    }
    // Walks all 2^21 slots and unmaps only the pieces that were made, then the table.
    for (std::size_t Piece = 0; Piece < PieceCount; ++Piece)
    {
        if (FWord* Words = Pieces[Piece].load(std::memory_order_relaxed))
        {
            munmap(Words, PieceBytes);
        }
    }
    munmap(Pieces, TableBytes);
}

void HeapCount::Start()
{
    if (Pieces == nullptr)
    {
        // The table is made once; a second Start keeps it and the bits already set.
        Pieces = static_cast<std::atomic<FWord*>*>(Reserve(TableBytes));
    }
    // Release pairs with the acquire loads in Took and Gives, so a thread that sees counting on
    // also sees the table pointer.
    bCounting.store(true, std::memory_order_release);
}

HeapCount::FWord* HeapCount::WordOf(const void* Block, uint64_t& Bit, bool bMake)
{
    const auto Address = reinterpret_cast<uintptr_t>(Block);
    const uintptr_t Piece = Address >> PieceBits;
    // Addresses at or above 2^47 have no piece: Took ignores them and Gives returns false for
    // them.
    if (Piece >= PieceCount)
    {
        return nullptr;
    }
    std::atomic<FWord*>& Slot = Pieces[Piece];
    FWord* Words = Slot.load(std::memory_order_acquire);
    if (Words == nullptr)
    {
        if (!bMake)
        {
            return nullptr;
        }
        auto* Fresh = static_cast<FWord*>(Reserve(PieceBytes));
        // When two threads make the same piece at once, the loser's exchange loads the winner's
        // pointer into Words and unmaps its own copy, so both use one bitmap.
        if (Slot.compare_exchange_strong(Words, Fresh, std::memory_order_acq_rel))
        {
            Words = Fresh;
        }
        else
        {
            munmap(Fresh, PieceBytes);
        }
    }
    // Example: address 0x40000010 is piece 16, offset 0x10, granule 2, so word 0 with bit value 4.
    const uintptr_t Granule = (Address & ((uintptr_t{1} << PieceBits) - 1)) >> GranuleBits;
    Bit = uint64_t{1} << (Granule % 64);
    return &Words[Granule / 64];
}

void HeapCount::Took(void* Block)
{
    if (Block == nullptr || !bCounting.load(std::memory_order_acquire))
    {
        return;
    }
    uint64_t Bit = 0;
    FWord* Word = WordOf(Block, Bit, true);
    if (Word == nullptr)
    {
        return;
    }
    Word->fetch_or(Bit, std::memory_order_relaxed);
    const auto Bytes = static_cast<int64_t>(malloc_usable_size(Block));
    const int64_t Now = Live.fetch_add(Bytes, std::memory_order_relaxed) + Bytes;
    // Raises Peak only while Now exceeds it; a failed exchange reloads Highest, so the loop ends
    // once another thread has stored a value at least as high.
    for (int64_t Highest = Peak.load(std::memory_order_relaxed);
         Now > Highest && !Peak.compare_exchange_weak(Highest, Now, std::memory_order_relaxed);)
    {
    }
}

bool HeapCount::Gives(void* Block)
{
    if (Block == nullptr || !bCounting.load(std::memory_order_acquire))
    {
        return false;
    }
    uint64_t Bit = 0;
    FWord* Word = WordOf(Block, Bit, false);
    // fetch_and clears the bit and returns the old word, so a block that was never counted, or a
    // second Gives for the same address, takes nothing off.
    if (Word == nullptr || (Word->fetch_and(~Bit, std::memory_order_relaxed) & Bit) == 0)
    {
        return false;
    }
    // The size is read from the block itself, so Gives must run before the block is released.
    Live.fetch_sub(static_cast<int64_t>(malloc_usable_size(Block)), std::memory_order_relaxed);
    return true;
}
} // namespace StandIn
