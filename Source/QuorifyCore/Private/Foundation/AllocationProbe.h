#pragma once

#include <cstddef>
#include <cstdint>

// Reaches the module's own allocation and release functions from outside the module,
// which cannot call them directly (they are local to the library).
namespace Quorify::AllocationProbe
{
enum class EForm : int32_t
{
    Plain,
    Array,
    PlainNoThrow,
    ArrayNoThrow,
    PlainAligned,
    ArrayAligned,
    PlainAlignedNoThrow,
    ArrayAlignedNoThrow,
    Count
};

enum class EReleaseForm : int32_t
{
    Plain,
    Array,
    PlainSized,
    ArraySized,
    PlainNoThrow,
    ArrayNoThrow,
    PlainAligned,
    ArrayAligned,
    PlainAlignedNoThrow,
    ArrayAlignedNoThrow,
    PlainSizedAligned,
    ArraySizedAligned,
    Count
};

// Aligned forms use an alignment of 32.
void* Allocate(std::size_t Size, EForm Form);
void Release(void* Block, std::size_t Size, EReleaseForm Form);
uint64_t EarlyAllocationCount();
} // namespace Quorify::AllocationProbe
