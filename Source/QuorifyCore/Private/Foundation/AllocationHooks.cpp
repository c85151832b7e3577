// The module's global allocation and release functions. The linker version script keeps
// them local to libQuorifyCore.so, so they serve the module's own code only.
#include "Foundation/ModuleAllocator.h"

#include <new>

using namespace Quorify;

namespace
{
void* Plain(std::size_t Size)
{
    return Allocation::AllocatePlain(GEarlyAllocations, GHostEngine, Size);
}
void* PlainNoThrow(std::size_t Size) noexcept
{
    return Allocation::AllocatePlainNoThrow(GEarlyAllocations, GHostEngine, Size);
}
void* Aligned(std::size_t Size, std::align_val_t Alignment)
{
    return Allocation::AllocateAligned(GEarlyAllocations, GHostEngine, Size, static_cast<std::size_t>(Alignment));
}
void* AlignedNoThrow(std::size_t Size, std::align_val_t Alignment) noexcept
{
    return Allocation::AllocateAlignedNoThrow(GEarlyAllocations, GHostEngine, Size,
                                              static_cast<std::size_t>(Alignment));
}
void Release(void* Block) noexcept
{
    Allocation::Release(GEarlyAllocations, GHostEngine, Block);
}
} // namespace

void* operator new(std::size_t Size) { return Plain(Size); }
void* operator new[](std::size_t Size) { return Plain(Size); }
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return PlainNoThrow(Size); }
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return PlainNoThrow(Size); }
void* operator new(std::size_t Size, std::align_val_t Alignment) { return Aligned(Size, Alignment); }
void* operator new[](std::size_t Size, std::align_val_t Alignment) { return Aligned(Size, Alignment); }
void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
    return AlignedNoThrow(Size, Alignment);
}
void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
    return AlignedNoThrow(Size, Alignment);
}

// Every release form consults the early table: blocks of the aligned and no-throw forms
// can also come from the C heap when they were taken before the factory ran.
void operator delete(void* Block) noexcept { Release(Block); }
void operator delete[](void* Block) noexcept { Release(Block); }
void operator delete(void* Block, std::size_t) noexcept { Release(Block); }
void operator delete[](void* Block, std::size_t) noexcept { Release(Block); }
void operator delete(void* Block, const std::nothrow_t&) noexcept { Release(Block); }
void operator delete[](void* Block, const std::nothrow_t&) noexcept { Release(Block); }
void operator delete(void* Block, std::align_val_t) noexcept { Release(Block); }
void operator delete[](void* Block, std::align_val_t) noexcept { Release(Block); }
void operator delete(void* Block, std::align_val_t, const std::nothrow_t&) noexcept { Release(Block); }
void operator delete[](void* Block, std::align_val_t, const std::nothrow_t&) noexcept { Release(Block); }
void operator delete(void* Block, std::size_t, std::align_val_t) noexcept { Release(Block); }
void operator delete[](void* Block, std::size_t, std::align_val_t) noexcept { Release(Block); }
