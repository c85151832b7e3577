// The module's allocation hooks: host memory once the host is known, a bounded table of C heap blocks before that.

#include "Foundation/ModuleAllocator.h"

#include "Host/IQCW_OstrelEngine.h"
#include "QuorifyCoreException.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <new>

namespace Quorify
{
// Zero-initialised: usable by the allocation hooks before any constructor of the module runs.
IQCW_OstrelEngine* GHostEngine;
EarlyAllocationTable GEarlyAllocations;

bool EarlyAllocationTable::Record(void* Block)
{
    if (Used >= Capacity)
    {
        return false;
    }
    Entries[Used] = Block;
    if (Used == 0 || std::less<void*>()(Block, Lowest))
    {
        Lowest = Block;
    }
    if (Used == 0 || std::less<void*>()(Highest, Block))
    {
        Highest = Block;
    }
    ++Used;
    return Used < Capacity;
}

bool EarlyAllocationTable::Forget(void* Block)
{
    if (Block == nullptr || Used == 0 || std::less<void*>()(Block, Lowest) || std::less<void*>()(Highest, Block))
    {
        return false;
    }
    const uint64_t Limit = Used < Capacity ? Used : Capacity;
    for (uint64_t Index = 0; Index < Limit; ++Index)
    {
        if (Entries[Index] == Block)
        {
            // Cleared so that a later block at the same address is never sent to the C heap.
            Entries[Index] = nullptr;
            return true;
        }
    }
    return false;
}

void EarlyAllocationTable::ResetForTests()
{
    for (uint64_t Index = 0; Index < Used && Index < Capacity; ++Index)
    {
        std::free(Entries[Index]);
    }
    std::memset(Entries, 0, sizeof(Entries));
    Used = 0;
}

namespace Allocation
{
namespace
{
// Memory for building the failure of a full table. The table may not grow, so the
// allocations made while raising that failure come from here and are never released.
constexpr std::size_t ReserveSize = 256 * 1024;
alignas(64) unsigned char GReserve[ReserveSize];
std::size_t GReserveUsed;
bool GServingFromReserve;

bool IsInReserve(const void* Block)
{
    const auto* Byte = static_cast<const unsigned char*>(Block);
    return Byte >= GReserve && Byte < GReserve + ReserveSize;
}

void* AllocateFromReserve(std::size_t Size, std::size_t Alignment) noexcept
{
    if (Alignment < 16)
    {
        Alignment = 16;
    }
    const std::size_t Start = (GReserveUsed + Alignment - 1) & ~(Alignment - 1);
    if (Start > ReserveSize || ReserveSize - Start < Size)
    {
        return nullptr;
    }
    GReserveUsed = Start + Size;
    return GReserve + Start;
}

std::size_t AtLeastOne(std::size_t Size)
{
    return Size == 0 ? 1 : Size;
}

// Builds and throws the failure of a full early table, with every allocation of the
// failure path served from the reserve.
[[noreturn]] void ThrowTableFull()
{
    struct ReserveScope
    {
        bool Previous = GServingFromReserve;
        ReserveScope() { GServingFromReserve = true; }
        ~ReserveScope() { GServingFromReserve = Previous; }
    };
    ReserveScope Scope;
    // No crash report is possible here: the engine handle only exists after the factory.
    QCInternal::QuorifyCoreInternalException Failure(L"OUT OF NON-OE ALLOCATION SPACE");
    Failure.what(); // sizes the cached text now, so a later what() needs no memory
    throw Failure;
}

// C heap allocation recorded in the table; Failed tells whether the table is full.
void* AllocateEarly(EarlyAllocationTable& Table, std::size_t Size, std::size_t Alignment, bool& Failed) noexcept
{
    Failed = false;
    if (Table.IsFull())
    {
        Failed = true;
        return nullptr;
    }
    void* Block = nullptr;
    if (Alignment <= alignof(std::max_align_t))
    {
        Block = std::malloc(Size);
    }
    else if (posix_memalign(&Block, Alignment, Size) != 0)
    {
        Block = nullptr;
    }
    if (Block == nullptr)
    {
        return nullptr;
    }
    if (!Table.Record(Block))
    {
        // The block stays recorded in the last entry and is not handed out.
        Failed = true;
        return nullptr;
    }
    return Block;
}
} // namespace

void* AllocatePlain(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, std::size_t Size)
{
    Size = AtLeastOne(Size);
    if (GServingFromReserve && Engine == nullptr)
    {
        if (void* Block = AllocateFromReserve(Size, 16))
        {
            return Block;
        }
        throw std::bad_alloc();
    }
    if (Engine != nullptr)
    {
        void* Block = Engine->Malloc(Size, 16);
        if (Block == nullptr)
        {
            throw std::bad_alloc();
        }
        return Block;
    }
    bool Failed = false;
    void* Block = AllocateEarly(Table, Size, 16, Failed);
    if (Failed)
    {
        ThrowTableFull();
    }
    if (Block == nullptr)
    {
        throw std::bad_alloc();
    }
    return Block;
}

void* AllocatePlainNoThrow(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, std::size_t Size) noexcept
{
    return AllocateAlignedNoThrow(Table, Engine, Size, 16);
}

void* AllocateAligned(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, std::size_t Size,
                      std::size_t Alignment)
{
    if (Engine == nullptr && !GServingFromReserve)
    {
        bool Failed = false;
        void* Block = AllocateEarly(Table, AtLeastOne(Size), Alignment, Failed);
        if (Failed)
        {
            ThrowTableFull();
        }
        if (Block == nullptr)
        {
            throw std::bad_alloc();
        }
        return Block;
    }
    void* Block = AllocateAlignedNoThrow(Table, Engine, Size, Alignment);
    if (Block == nullptr)
    {
        throw std::bad_alloc();
    }
    return Block;
}

void* AllocateAlignedNoThrow(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, std::size_t Size,
                             std::size_t Alignment) noexcept
{
    Size = AtLeastOne(Size);
    if (Engine != nullptr)
    {
        return Engine->Malloc(Size, static_cast<uint32_t>(Alignment));
    }
    if (GServingFromReserve)
    {
        return AllocateFromReserve(Size, Alignment);
    }
    bool Failed = false;
    return AllocateEarly(Table, Size, Alignment, Failed);
}

void Release(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, void* Block) noexcept
{
    if (Block == nullptr || IsInReserve(Block))
    {
        return;
    }
    if (Table.Forget(Block) || Engine == nullptr)
    {
        // A live early block, or any block while no host exists: both come from the C heap.
        std::free(Block);
        return;
    }
    Engine->Free(Block);
}

void* Reallocate(EarlyAllocationTable& Table, IQCW_OstrelEngine* Engine, void* Block, std::size_t Size,
                 std::size_t Alignment) noexcept
{
    Size = AtLeastOne(Size);
    if (Engine != nullptr)
    {
        return Engine->Realloc(Block, Size, static_cast<uint32_t>(Alignment));
    }
    if (IsInReserve(Block))
    {
        return nullptr;
    }
    void* Fresh = AllocateAlignedNoThrow(Table, nullptr, Size, Alignment);
    if (Fresh == nullptr || Block == nullptr)
    {
        return Fresh;
    }
    const std::size_t Kept = malloc_usable_size(Block);
    std::memcpy(Fresh, Block, Kept < Size ? Kept : Size);
    Release(Table, nullptr, Block);
    return Fresh;
}

std::size_t ReserveBytesUsedForTests()
{
    return GReserveUsed;
}
} // namespace Allocation

void* HostMalloc(std::size_t Size, std::size_t Alignment)
{
    return Allocation::AllocateAlignedNoThrow(GEarlyAllocations, GHostEngine, Size, Alignment);
}

void* HostRealloc(void* Block, std::size_t Size, std::size_t Alignment)
{
    return Allocation::Reallocate(GEarlyAllocations, GHostEngine, Block, Size, Alignment);
}

void HostFree(void* Block)
{
    if (GHostEngine != nullptr)
    {
        // Host blocks only: the host's Free receives the pointer as it is, null included.
        GHostEngine->Free(Block);
        return;
    }
    Allocation::Release(GEarlyAllocations, nullptr, Block);
}
} // namespace Quorify
