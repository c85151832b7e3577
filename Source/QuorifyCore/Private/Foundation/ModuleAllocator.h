#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorify
{
class IQCW_OstrelEngine;

// Raw pointer to the engine given to the factory. Selects the allocation path of every
// allocation hook; set by QC::CreateCoreInstance before it allocates and never reset.
extern IQCW_OstrelEngine* GHostEngine;

// Blocks the module took from the C heap before the factory ran, so that their release
// goes back to the C heap even after every other allocation goes to the host.
class EarlyAllocationTable
{
public:
    static constexpr uint64_t Capacity = 16384;

    // Records a block at the next index. Returns false when the table is full after the
    // record (the count reached Capacity) or was full already (nothing written then).
    bool Record(void* Block);
    // Clears the live entry that equals Block. Returns whether one was found.
    bool Forget(void* Block);
    uint64_t Count() const { return Used; }
    bool IsFull() const { return Used >= Capacity; }
    // Tests only: returns every live block to the C heap and empties the table.
    void ResetForTests();

private:
    void* Entries[Capacity];
    uint64_t Used;
    // The lowest and highest block ever recorded: a release outside them needs no search of the entries.
    void* Lowest;
    void* Highest;
};

extern EarlyAllocationTable GEarlyAllocations;

namespace Allocation
{
// Plain allocation: host Malloc (alignment 16) once an engine is set, else the C heap
// recorded in the table. Throws std::bad_alloc when no memory comes back, and the
// internal exception "OUT OF NON-OE ALLOCATION SPACE" when the table fills up.
void* AllocatePlain(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, std::size_t Size);
// The same without throwing: null when no memory is available or the table is full.
void* AllocatePlainNoThrow(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, std::size_t Size) noexcept;
// Explicitly aligned allocation. Before the factory it is served from the recorded C heap.
void* AllocateAligned(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, std::size_t Size,
                      std::size_t Alignment);
void* AllocateAlignedNoThrow(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, std::size_t Size,
                             std::size_t Alignment) noexcept;
// Release: a live early block goes back to the C heap, anything else to the host
// (to the C heap while no engine is set). Null does nothing.
void Release(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, void* Block) noexcept;
// Host Realloc once an engine is set. Before that the block moves to a new recorded C heap block
// with the contents kept (null Block: a new block); null when no memory is available, and the
// old block then stays as it was.
void* Reallocate(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, void* Block, std::size_t Size,
                 std::size_t Alignment) noexcept;

// Tests only: how many failure-path bytes were served from the reserve.
std::size_t ReserveBytesUsedForTests();
} // namespace Allocation

// Forwarders to the host allocator (a size of 0 asks for 1). They are meant for host blocks after
// the factory; before it they serve from the recorded C heap instead of a host that is not there.
void* HostMalloc(std::size_t Size, std::size_t Alignment);
void* HostRealloc(void* Block, std::size_t Size, std::size_t Alignment);
void HostFree(void* Block);
} // namespace Quorify
