#pragma once

#include "QRFY_FString.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace Quorify
{
// Texts kept once each, numbered in the order they came, with a hashed index from text to number. A text stays at
// its address until Clear: its number and a reference to it stay valid while the pool grows. For tables that hold
// many names, most of them alike, with no allocation of their own per entry.
class NamePool
{
public:
    static constexpr uint32_t None = UINT32_MAX;

    // The number of the text, which is added when the pool lacks it.
    uint32_t Intern(std::wstring_view Text);
    // The number of the text, or None.
    uint32_t Find(std::wstring_view Text) const;
    const QRFY_FString& Text(uint32_t Id) const { return Texts[Id]; }
    uint32_t Num() const { return static_cast<uint32_t>(Texts.size()); }
    // Drops every text and the memory they took.
    void Clear();

    // The hash the pool files a text under.
    static uint32_t Hash(std::wstring_view Text);
    // The hash of the text First followed by Rest, for an index that files texts changed in their first character.
    static uint32_t Hash(wchar_t First, std::wstring_view Rest);

    // Open addressing over numbers, each filed under a hash that the caller gives: lookups bring the test of a
    // candidate number, so the same index serves any notion of equal texts.
    class Index
    {
    public:
        template <typename Matches>
        uint32_t Find(uint32_t Hash, Matches&& IsMatch) const
        {
            if (Slots.empty())
            {
                return None;
            }
            for (std::size_t Slot = Hash & Mask();; Slot = (Slot + 1) & Mask())
            {
                const FSlot& Entry = Slots[Slot];
                if (Entry.Id == None)
                {
                    return None;
                }
                if (Entry.Hash == Hash && IsMatch(Entry.Id))
                {
                    return Entry.Id;
                }
            }
        }
        // Files the number under the hash; the caller has made sure no equal text is filed.
        void Add(uint32_t Hash, uint32_t Id);
        void Clear() { std::vector<FSlot>().swap(Slots), Used = 0; }

    private:
        struct FSlot
        {
            uint32_t Id = None;
            uint32_t Hash = 0;
        };
        std::size_t Mask() const { return Slots.size() - 1; }

        std::vector<FSlot> Slots;
        std::size_t Used = 0;
    };

private:
    std::deque<QRFY_FString> Texts;
    Index ByText;
};
} // namespace Quorify
