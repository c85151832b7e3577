// Texts kept once each under a number, with the open-addressing index that finds them.
#include "Foundation/NamePool.h"

#include <utility>

namespace Quorify
{
namespace
{
// FNV-1a over the characters.
constexpr uint64_t HashStart = 14695981039346656037ull;

uint64_t HashCharacter(uint64_t Value, wchar_t Character)
{
    // One FNV-1a step: the character, widened to 32 bits, is mixed in by xor, then multiplied by
    // the 64-bit prime.
    return (Value ^ static_cast<uint32_t>(Character)) * 1099511628211ull;
}

uint32_t HashEnd(uint64_t Value)
{
    // Folds the high half into the low half, so every bit of the 64-bit state reaches the low bits
    // that Mask keeps.
    return static_cast<uint32_t>(Value ^ (Value >> 32));
}
} // namespace

uint32_t NamePool::Hash(std::wstring_view Text)
{
    uint64_t Value = HashStart;
    for (const wchar_t Character : Text)
    {
        Value = HashCharacter(Value, Character);
    }
    return HashEnd(Value);
}

uint32_t NamePool::Hash(wchar_t First, std::wstring_view Rest)
{
    // Runs the same steps as the one-text Hash, so Hash(L'a', L"bc") equals Hash(L"abc").
    uint64_t Value = HashCharacter(HashStart, First);
    for (const wchar_t Character : Rest)
    {
        Value = HashCharacter(Value, Character);
    }
    return HashEnd(Value);
}

uint32_t NamePool::Intern(std::wstring_view Text)
{
    const uint32_t Hashed = Hash(Text);
    // Equal hashes can belong to different texts, so each candidate is confirmed by comparing
    // whole texts.
    const uint32_t Found = ByText.Find(Hashed, [&](uint32_t Id) { return Texts[Id].GetData() == Text; });
    if (Found != None)
    {
        return Found;
    }
    const auto Id = static_cast<uint32_t>(Texts.size());
    Texts.emplace_back(std::wstring(Text));
    ByText.Add(Hashed, Id);
    return Id;
}

uint32_t NamePool::Find(std::wstring_view Text) const
{
    return ByText.Find(Hash(Text), [&](uint32_t Id) { return Texts[Id].GetData() == Text; });
}

void NamePool::Clear()
{
    std::deque<QRFY_FString>().swap(Texts);
    ByText.Clear();
}

void NamePool::Index::Add(uint32_t Hash, uint32_t Id)
{
    // At most half the slots are used, so that a search meets an empty one soon.
    if ((Used + 1) * 2 > Slots.size())
    {
        // Sizes go 16, 32, 64, staying powers of two for Mask; the ninth Add into 16 slots grows
        // them, since (8 + 1) * 2 = 18 > 16. Old entries are refiled because their slot depends on
        // the size.
        std::vector<FSlot> Old(Slots.empty() ? 16 : Slots.size() * 2);
        Old.swap(Slots);
        for (const FSlot& Entry : Old)
        {
            if (Entry.Id != None)
            {
                std::size_t Slot = Entry.Hash & Mask();
                while (Slots[Slot].Id != None)
                {
                    Slot = (Slot + 1) & Mask();
                }
                Slots[Slot] = Entry;
            }
        }
    }
    // Because at most half the slots are used, this probe always reaches an empty slot.
    std::size_t Slot = Hash & Mask();
    while (Slots[Slot].Id != None)
    {
        Slot = (Slot + 1) & Mask();
    }
    Slots[Slot] = FSlot{Id, Hash};
    ++Used;
}
} // namespace Quorify
