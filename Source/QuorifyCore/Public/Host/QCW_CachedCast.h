#pragma once

// dynamic_cast for casts made often (the kind tests of host wrappers, the record behind a stand-in wrapper). The host
// interfaces inherit virtually, so each dynamic_cast walks a wide class hierarchy and compares type names; but where a
// cast lands depends only on the complete object's type and on the subobject the cast starts from. The first cast of
// each such pair is a dynamic_cast, whose offset is kept in a small table of the thread (no allocation, nothing to
// destroy); later ones add that offset.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Quorify
{
// dynamic_cast<To*>(Object) for a complete object (not one under construction or destruction).
template <typename To, typename From>
To* CachedCast(From* Object)
{
    static_assert(std::is_polymorphic_v<From>);
    if (Object == nullptr)
    {
        return nullptr;
    }
    const auto Address = [](const volatile void* Pointer) { return reinterpret_cast<std::uintptr_t>(Pointer); };
    const std::uintptr_t Complete = Address(dynamic_cast<const volatile void*>(Object));
    const std::uintptr_t Start = Address(Object) - Complete;
    const std::type_info* Type = &typeid(*Object);
    struct FSlot
    {
        const std::type_info* Type = nullptr;
        std::uintptr_t Start = 0;
        // Where the cast lands in the complete object, or Fails.
        std::uintptr_t Landing = 0;
    };
    constexpr std::uintptr_t Fails = ~std::uintptr_t(0);
    constexpr std::size_t SlotCount = 64;
    static thread_local FSlot Slots[SlotCount];
    FSlot& Slot = Slots[(Address(Type) / alignof(std::type_info) + Start) % SlotCount];
    if (Slot.Type != Type || Slot.Start != Start)
    {
        To* Cast = dynamic_cast<To*>(Object);
        Slot = FSlot{Type, Start, Cast != nullptr ? Address(Cast) - Complete : Fails};
        return Cast;
    }
    return Slot.Landing == Fails ? nullptr : reinterpret_cast<To*>(Complete + Slot.Landing);
}

// std::dynamic_pointer_cast<To>(Object) by CachedCast.
template <typename To, typename From>
std::shared_ptr<To> CachedPointerCast(const std::shared_ptr<From>& Object)
{
    To* Cast = CachedCast<To>(Object.get());
    return Cast != nullptr ? std::shared_ptr<To>(Object, Cast) : nullptr;
}

// IsA (Host/QCW_Handles.h) by CachedCast: Object is set and is of the kind T.
template <typename T, typename From>
bool IsKind(const From* Object)
{
    return CachedCast<const T>(Object) != nullptr;
}
} // namespace Quorify
