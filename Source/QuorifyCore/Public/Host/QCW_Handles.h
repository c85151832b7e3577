#pragma once

// What the core builds around handles to host wrappers: the kind test, equality and ordering of handles (the flag
// sets handed to host operations are in QCW_Flags.h). Two wrapper objects may stand for one engine object, so between
// two set handles only the host decides identity and order, never the wrapper addresses. The standard equality and
// ordering function objects are specialised accordingly, so every map, set and search keyed by wrapper handles
// follows the host; handles of other types keep the standard behaviour.

#include "Host/QCW_Flags.h"
#include "Host/QCW_Fwd.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace Quorify
{
// Wrapper kinds, by the root registered in QCW_Fwd.h (cv-qualifiers ignored).
template <typename T>
concept CObjectWrapper = std::same_as<typename TQCW_WrapperRoot<std::remove_cv_t<T>>::Type, IQCW_UObject>;
template <typename T>
concept CPropertyWrapper = std::same_as<typename TQCW_WrapperRoot<std::remove_cv_t<T>>::Type, IQCW_FField>;
template <typename T>
concept CPinWrapper = std::same_as<typename TQCW_WrapperRoot<std::remove_cv_t<T>>::Type, IQCW_UEdGraphPin>;

// The root operations behind the comparers; each asks the host.
namespace HandleDetail
{
bool ObjectEquals(const IQCW_UObject& Left, std::shared_ptr<const IQCW_UObject> Right);
bool ObjectEquals(const IQCW_UObject& Left, const IQCW_UObject& Right);
bool ObjectLess(const IQCW_UObject& Left, const IQCW_UObject& Right);
bool PropertyLess(const IQCW_FField& Left, const IQCW_FField& Right);
bool PinEquals(const IQCW_UEdGraphPin& Left, std::shared_ptr<const IQCW_UEdGraphPin> Right);
} // namespace HandleDetail

// True when Object is set and is of the wrapper kind T.
template <typename T>
bool IsA(const IQCW_UObject* Object)
{
    return Object != nullptr && dynamic_cast<const T*>(Object) != nullptr;
}

// Two object handles are equal when both are empty, or when the left one is set and the host says its object is
// the right one (the host also answers for an empty right handle).
template <typename L, typename R>
    requires(CObjectWrapper<L> && CObjectWrapper<R>)
bool operator==(const std::shared_ptr<L>& Left, const std::shared_ptr<R>& Right)
{
    if (!Left)
    {
        return !Right;
    }
    return HandleDetail::ObjectEquals(*Left, std::shared_ptr<const IQCW_UObject>(Right));
}

// The same for pins, by IQCW_UEdGraphPin::Equals.
template <typename L, typename R>
    requires(CPinWrapper<L> && CPinWrapper<R>)
bool operator==(const std::shared_ptr<L>& Left, const std::shared_ptr<R>& Right)
{
    if (!Left)
    {
        return !Right;
    }
    return HandleDetail::PinEquals(*Left, std::shared_ptr<const IQCW_UEdGraphPin>(Right));
}

// The host's order of two object handles. An empty handle orders before every set one.
template <typename L, typename R>
    requires(CObjectWrapper<L> && CObjectWrapper<R>)
bool operator<(const std::shared_ptr<L>& Left, const std::shared_ptr<R>& Right)
{
    if (Left && Right)
    {
        return HandleDetail::ObjectLess(*Left, *Right);
    }
    return !Left && Right;
}
} // namespace Quorify

namespace std
{
// Element comparer of object handles: the host's identity; with an empty handle, the handle equality.
template <typename T>
    requires Quorify::CObjectWrapper<T>
struct equal_to<shared_ptr<T>>
{
    bool operator()(const shared_ptr<T>& Left, const shared_ptr<T>& Right) const
    {
        if (Left && Right)
        {
            return Quorify::HandleDetail::ObjectEquals(*Left, *Right);
        }
        return Quorify::operator==(Left, Right);
    }
};

// Key comparer of object and property handles: the host's order between set handles; otherwise the stored
// addresses decide, so an empty handle orders before every set one and two empty handles are equivalent.
template <typename T>
    requires(Quorify::CObjectWrapper<T> || Quorify::CPropertyWrapper<T>)
struct less<shared_ptr<T>>
{
    bool operator()(const shared_ptr<T>& Left, const shared_ptr<T>& Right) const
    {
        if (Left && Right)
        {
            if constexpr (Quorify::CObjectWrapper<T>)
            {
                return Quorify::HandleDetail::ObjectLess(*Left, *Right);
            }
            else
            {
                return Quorify::HandleDetail::PropertyLess(*Left, *Right);
            }
        }
        return less<const volatile void*>()(Left.get(), Right.get());
    }
};
} // namespace std
