// Every form of the module's own allocation and release functions, reachable from outside it, and its early count.

#include "Foundation/AllocationProbe.h"

#include "Foundation/ModuleAllocator.h"

#include <new>

namespace Quorify::AllocationProbe
{
namespace
{
constexpr std::align_val_t ProbeAlignment{32};
}

// Each form calls the global operator of that form by its qualified name, so the call reaches the
// module's own replacements; the no-throw forms can return null where the others throw.
void* Allocate(std::size_t Size, EForm Form)
{
    switch (Form)
    {
    case EForm::Plain: return ::operator new(Size);
    case EForm::Array: return ::operator new[](Size);
    case EForm::PlainNoThrow: return ::operator new(Size, std::nothrow);
    case EForm::ArrayNoThrow: return ::operator new[](Size, std::nothrow);
    case EForm::PlainAligned: return ::operator new(Size, ProbeAlignment);
    case EForm::ArrayAligned: return ::operator new[](Size, ProbeAlignment);
    case EForm::PlainAlignedNoThrow: return ::operator new(Size, ProbeAlignment, std::nothrow);
    case EForm::ArrayAlignedNoThrow: return ::operator new[](Size, ProbeAlignment, std::nothrow);
    // Count marks the end of the forms and is no form itself: it, like any value outside the enum,
    // leaves the switch and gives nullptr.
    case EForm::Count: break;
    }
    return nullptr;
}

// Size is read only by the sized forms. Count, or a value outside the enum, releases nothing and
// leaves Block as it was.
void Release(void* Block, std::size_t Size, EReleaseForm Form)
{
    switch (Form)
    {
    case EReleaseForm::Plain: ::operator delete(Block); break;
    case EReleaseForm::Array: ::operator delete[](Block); break;
    case EReleaseForm::PlainSized: ::operator delete(Block, Size); break;
    case EReleaseForm::ArraySized: ::operator delete[](Block, Size); break;
    case EReleaseForm::PlainNoThrow: ::operator delete(Block, std::nothrow); break;
    case EReleaseForm::ArrayNoThrow: ::operator delete[](Block, std::nothrow); break;
    // Each aligned release passes the same alignment Allocate used, so a block from an aligned
    // form can be returned through an aligned form.
    case EReleaseForm::PlainAligned: ::operator delete(Block, ProbeAlignment); break;
    case EReleaseForm::ArrayAligned: ::operator delete[](Block, ProbeAlignment); break;
    case EReleaseForm::PlainAlignedNoThrow: ::operator delete(Block, ProbeAlignment, std::nothrow); break;
    case EReleaseForm::ArrayAlignedNoThrow: ::operator delete[](Block, ProbeAlignment, std::nothrow); break;
    case EReleaseForm::PlainSizedAligned: ::operator delete(Block, Size, ProbeAlignment); break;
    case EReleaseForm::ArraySizedAligned: ::operator delete[](Block, Size, ProbeAlignment); break;
    case EReleaseForm::Count: break;
    }
}

uint64_t EarlyAllocationCount()
{
    // The count of the early table every release form of the module consults.
    return GEarlyAllocations.Count();
}
} // namespace Quorify::AllocationProbe
