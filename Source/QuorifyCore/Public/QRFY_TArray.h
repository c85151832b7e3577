#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quorify
{
struct QRFY_FString;

// The core's own dynamic array: one standard vector, elements in insertion order. Elements
// are compared with std::equal_to<T> and ordered with std::less<T>, so the comparers of host
// handles apply to arrays of handles. Indexes are not checked: callers pass valid ones.
template <typename T>
class QRFY_TArray
{
public:
    using ElementType = T;

    QRFY_TArray() = default;
    QRFY_TArray(const QRFY_TArray&) = default;
    QRFY_TArray(QRFY_TArray&&) noexcept = default;
    QRFY_TArray& operator=(const QRFY_TArray&) = default;
    QRFY_TArray& operator=(QRFY_TArray&&) noexcept = default;
    ~QRFY_TArray() = default;

    // The set's elements in the set's order.
    template <typename Compare, typename Allocator>
    explicit QRFY_TArray(const std::set<T, Compare, Allocator>& Elements) : Items(Elements.begin(), Elements.end())
    {
    }

    T& operator[](int32_t Index) { return Items[static_cast<std::size_t>(Index)]; }
    const T& operator[](int32_t Index) const { return Items[static_cast<std::size_t>(Index)]; }
    int64_t Num() const { return static_cast<int64_t>(Items.size()); }

    // Appends the item and returns its index.
    int64_t Add(const T& Item)
    {
        Items.push_back(Item);
        return Num() - 1;
    }
    int64_t Add(T&& Item)
    {
        Items.push_back(std::move(Item));
        return Num() - 1;
    }
    T& Add_GetRef(const T& Item) { return Items.emplace_back(Item); }
    T& Add_GetRef(T&& Item) { return Items.emplace_back(std::move(Item)); }
    T& AddDefaulted_GetRef() { return Items.emplace_back(); }
    // The index of the first equal element when there is one; otherwise appends a copy and
    // returns its index.
    int32_t AddUnique(const T& Item)
    {
        const int32_t Existing = IndexOfByKey(Item);
        if (Existing != -1)
        {
            return Existing;
        }
        Items.push_back(Item);
        return static_cast<int32_t>(Items.size() - 1);
    }
    void Append(const QRFY_TArray& Other)
    {
        if (&Other == this)
        {
            const std::vector<T> Copy = Other.Items;
            Items.insert(Items.end(), Copy.begin(), Copy.end());
            return;
        }
        Items.insert(Items.end(), Other.Items.begin(), Other.Items.end());
    }
    // Inserts a copy before the element at Index; Index equal to Num appends.
    void Insert(const T& Item, int32_t Index) { Items.insert(Items.begin() + Index, Item); }

    bool Contains(const T& Item) const { return IndexOfByKey(Item) != -1; }
    template <typename Predicate>
    bool ContainsByPredicate(Predicate Accepts) const
    {
        return FindByPredicate(std::ref(Accepts)) != nullptr;
    }
    // The first element equal to the item, or null.
    T* Find(const T& Item)
    {
        const int32_t Index = IndexOfByKey(Item);
        return Index == -1 ? nullptr : &Items[static_cast<std::size_t>(Index)];
    }
    const T* Find(const T& Item) const
    {
        const int32_t Index = IndexOfByKey(Item);
        return Index == -1 ? nullptr : &Items[static_cast<std::size_t>(Index)];
    }
    template <typename Predicate>
    T* FindByPredicate(Predicate Accepts)
    {
        for (T& Element : Items)
        {
            if (Accepts(static_cast<const T&>(Element)))
            {
                return &Element;
            }
        }
        return nullptr;
    }
    template <typename Predicate>
    const T* FindByPredicate(Predicate Accepts) const
    {
        for (const T& Element : Items)
        {
            if (Accepts(Element))
            {
                return &Element;
            }
        }
        return nullptr;
    }
    // The index of the first element equal to the item, or -1.
    int32_t IndexOfByKey(const T& Item) const
    {
        const std::equal_to<T> Equal;
        for (std::size_t Index = 0; Index < Items.size(); ++Index)
        {
            if (Equal(Items[Index], Item))
            {
                return static_cast<int32_t>(Index);
            }
        }
        return -1;
    }
    int32_t IndexOf(const T& Item) const { return IndexOfByKey(Item); }

    // Removes every element equal to the item; the others keep their order.
    void Remove(const T& Item)
    {
        // A copy: Item may be one of the elements that are about to move.
        const T Key = Item;
        const std::equal_to<T> Equal;
        std::erase_if(Items, [&](const T& Element) { return Equal(Element, Key); });
    }
    // Removes every element the predicate accepts; the others keep their order.
    template <typename Predicate>
    void RemoveAll(Predicate Accepts)
    {
        std::erase_if(Items, [&](const T& Element) { return static_cast<bool>(Accepts(Element)); });
    }
    void RemoveAt(int32_t Index) { Items.erase(Items.begin() + Index); }
    // Removes every element.
    void Empty() { Items.clear(); }
    bool IsEmpty() const { return Items.empty(); }
    void Reserve(int64_t Count) { Items.reserve(static_cast<std::size_t>(Count)); }
    // Gives back the room reserved beyond the elements.
    void Shrink() { Items.shrink_to_fit(); }
    // Ascending by std::less<T>.
    void Sort() { std::sort(Items.begin(), Items.end(), std::less<T>()); }

    // A new sequence of standard wide strings holding a copy of every element, for host
    // operations that take one.
    std::vector<std::wstring> ToStdVector() const
        requires std::is_same_v<T, QRFY_FString>
    {
        std::vector<std::wstring> Out;
        Out.reserve(Items.size());
        for (const T& Element : Items)
        {
            Out.push_back(Element.GetData());
        }
        return Out;
    }

    auto begin() { return Items.begin(); }
    auto end() { return Items.end(); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    std::vector<T> Items;
};
} // namespace Quorify
