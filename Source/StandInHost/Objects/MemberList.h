#pragma once

// The own members of a type (its properties, a class's functions) in declaration order, with the index an editor
// answers a member by name from.

#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace StandIn
{
// A name as member names compare (NamesEqual: each character through towlower).
inline std::wstring FoldedMemberName(const std::wstring& Name)
{
    std::wstring Folded = Name;
    for (wchar_t& Character : Folded)
    {
        Character = static_cast<wchar_t>(std::towlower(Character));
    }
    return Folded;
}

// A name folded once, with its hash, for questions asked of every type up a chain (each type's index answers it without
// folding or hashing it again).
struct FFoldedMemberName
{
    explicit FFoldedMemberName(const std::wstring& Name)
        : Folded(FoldedMemberName(Name)), Hash(std::hash<std::wstring>{}(Folded))
    {
    }
    std::wstring Folded;
    std::size_t Hash;
};

// How many function records were renamed so far (Object.cpp counts them): an index of functions by name made
// before a rename is made again.
uint64_t FunctionRenameCount();

namespace MemberListDetail
{
// The record a member entry holds, or null (an empty entry, or a function the registry no longer keeps).
template <typename R>
const std::shared_ptr<R>& RecordOf(const std::shared_ptr<R>& Member)
{
    return Member;
}
template <typename R>
std::shared_ptr<R> RecordOf(const std::weak_ptr<R>& Member)
{
    return Member.lock();
}
template <typename R>
bool Same(const std::shared_ptr<R>& Left, const std::shared_ptr<R>& Right)
{
    return Left == Right;
}
template <typename R>
bool Same(const std::weak_ptr<R>& Left, const std::weak_ptr<R>& Right)
{
    return !Left.owner_before(Right) && !Right.owner_before(Left);
}
} // namespace MemberListDetail

// Read as a vector; every change goes through the list, which keeps its index of members by name up to date: an
// added member joins the entries of its name, a removed one leaves them. The index is made on the first question, and
// again after a function was renamed.
template <typename T>
class MemberList
{
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    const_iterator begin() const { return Items.begin(); }
    const_iterator end() const { return Items.end(); }
    std::size_t size() const { return Items.size(); }
    bool empty() const { return Items.empty(); }
    const T& operator[](std::size_t Position) const { return Items[Position]; }
    const T& front() const { return Items.front(); }
    const T& back() const { return Items.back(); }

    // How many changes the lists of this kind of member had so far (members added or removed): what a class keeps of
    // the members of its chain is made again after one.
    static uint64_t Changes() { return ChangeCount; }

    void push_back(T Item)
    {
        ++ChangeCount;
        if (Index)
        {
            Index->Add(Item);
        }
        Items.push_back(std::move(Item));
    }
    void pop_back()
    {
        ++ChangeCount;
        if (Index)
        {
            Index->Remove(Items.back());
        }
        Items.pop_back();
    }
    void clear()
    {
        ++ChangeCount;
        Items.clear();
        Index.reset();
    }
    // Removes the members Removes accepts, keeping the order of the others; the number removed.
    template <typename Predicate>
    std::size_t erase_if(Predicate Removes)
    {
        std::size_t Kept = 0;
        for (std::size_t Position = 0; Position < Items.size(); ++Position)
        {
            if (Removes(Items[Position]))
            {
                if (Index)
                {
                    Index->Remove(Items[Position]);
                }
                continue;
            }
            if (Kept != Position)
            {
                Items[Kept] = std::move(Items[Position]);
            }
            ++Kept;
        }
        const std::size_t Removed = Items.size() - Kept;
        Items.resize(Kept);
        ChangeCount += Removed;
        return Removed;
    }

    // The record of the first member whose name equals Name ignoring case, or null; from the index.
    auto FirstNamed(const std::wstring& Name) const
        -> std::decay_t<decltype(MemberListDetail::RecordOf(std::declval<const T&>()))>
    {
        return FirstNamed(FFoldedMemberName(Name));
    }
    auto FirstNamed(const FFoldedMemberName& Name) const
        -> std::decay_t<decltype(MemberListDetail::RecordOf(std::declval<const T&>()))>
    {
        if (!Index || Index->MadeAtRename != FunctionRenameCount())
        {
            Index.emplace();
            Index->MadeAtRename = FunctionRenameCount();
            for (const T& Item : Items)
            {
                Index->Add(Item);
            }
        }
        if (Index->ByName.empty())
        {
            return nullptr;
        }
        const auto Found = Index->ByName.find(Name);
        if (Found != Index->ByName.end())
        {
            for (const T& Entry : Found->second)
            {
                // An entry whose record is gone since (a function the registry no longer keeps) is passed over.
                if (auto Record = MemberListDetail::RecordOf(Entry))
                {
                    return Record;
                }
            }
        }
        return nullptr;
    }

private:
    // Hashes a folded name as the folded text's hash, which a folded question carries already.
    struct FNameHash
    {
        using is_transparent = void;
        std::size_t operator()(const std::wstring& Name) const { return std::hash<std::wstring>{}(Name); }
        std::size_t operator()(const FFoldedMemberName& Name) const { return Name.Hash; }
    };
    struct FNameEqual
    {
        using is_transparent = void;
        bool operator()(const std::wstring& Left, const std::wstring& Right) const { return Left == Right; }
        bool operator()(const FFoldedMemberName& Left, const std::wstring& Right) const { return Left.Folded == Right; }
        bool operator()(const std::wstring& Left, const FFoldedMemberName& Right) const { return Left == Right.Folded; }
    };
    struct FIndex
    {
        // The members of each folded name, in list order.
        std::unordered_map<std::wstring, std::vector<T>, FNameHash, FNameEqual> ByName;
        uint64_t MadeAtRename = 0;

        void Add(const T& Item)
        {
            if (const auto Record = MemberListDetail::RecordOf(Item))
            {
                ByName[FoldedMemberName(Record->Name)].push_back(Item);
            }
        }
        void Remove(const T& Item)
        {
            const auto Record = MemberListDetail::RecordOf(Item);
            const auto Found = Record ? ByName.find(FoldedMemberName(Record->Name)) : ByName.end();
            if (Found == ByName.end())
            {
                return;
            }
            std::vector<T>& Entries = Found->second;
            for (auto Entry = Entries.begin(); Entry != Entries.end(); ++Entry)
            {
                if (MemberListDetail::Same(*Entry, Item))
                {
                    Entries.erase(Entry);
                    break;
                }
            }
        }
    };

    std::vector<T> Items;
    mutable std::optional<FIndex> Index;
    static inline uint64_t ChangeCount = 0;
};
} // namespace StandIn
