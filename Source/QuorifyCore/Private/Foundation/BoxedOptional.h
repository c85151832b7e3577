#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace Quorify
{
// An optional value kept on the heap, with the calls of std::optional the core makes: one that holds nothing takes
// a pointer's room, not the value's. For large parts of records that most records lack.
template <typename T>
class BoxedOptional
{
public:
    BoxedOptional() = default;
    BoxedOptional(std::nullopt_t) {}
    BoxedOptional(const BoxedOptional& Other) : Value(Other.Value ? std::make_unique<T>(*Other.Value) : nullptr) {}
    BoxedOptional(BoxedOptional&&) noexcept = default;
    BoxedOptional& operator=(const BoxedOptional& Other)
    {
        if (this != &Other)
        {
            Value = Other.Value ? std::make_unique<T>(*Other.Value) : nullptr;
        }
        return *this;
    }
    BoxedOptional& operator=(BoxedOptional&&) noexcept = default;
    BoxedOptional& operator=(std::nullopt_t)
    {
        Value.reset();
        return *this;
    }
    ~BoxedOptional() = default;

    template <typename... Arguments>
    T& emplace(Arguments&&... Values)
    {
        Value = std::make_unique<T>(std::forward<Arguments>(Values)...);
        return *Value;
    }
    void reset() { Value.reset(); }

    bool has_value() const { return Value != nullptr; }
    explicit operator bool() const { return has_value(); }
    T& operator*() { return *Value; }
    const T& operator*() const { return *Value; }
    T* operator->() { return Value.get(); }
    const T* operator->() const { return Value.get(); }

private:
    std::unique_ptr<T> Value;
};
} // namespace Quorify
