#pragma once

#include "Foundation/NamePool.h"
#include "QRFY_FString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Quorify
{
// A map from name to name, each text kept once in a pool (a name mapped to itself takes one text), looked up by
// text. The texts it gives stay where they are until Clear.
class NameMap
{
public:
    bool empty() const { return Count == 0; }
    std::size_t size() const { return Count; }
    std::size_t count(std::wstring_view Key) const { return Find(Key) != nullptr ? 1 : 0; }
    std::size_t count(const QRFY_FString& Key) const { return count(std::wstring_view(Key.GetData())); }
    std::size_t count(const wchar_t* Key) const { return count(std::wstring_view(Key)); }
    bool contains(std::wstring_view Key) const { return Find(Key) != nullptr; }
    // The value of the key; throws std::out_of_range when it has none.
    const QRFY_FString& at(std::wstring_view Key) const;
    const QRFY_FString& at(const QRFY_FString& Key) const { return at(std::wstring_view(Key.GetData())); }
    const QRFY_FString& at(const wchar_t* Key) const { return at(std::wstring_view(Key)); }
    // The value of the key, or null.
    const QRFY_FString* Find(std::wstring_view Key) const;

    // Maps the key to the value, in place of what it was mapped to. Returns the value's number in Pool(), and the
    // number of the value it replaced in Replaced (None for a new key).
    uint32_t Set(std::wstring_view Key, std::wstring_view Value, uint32_t* Replaced = nullptr);
    void clear();

    const NamePool& Pool() const { return Texts; }

private:
    NamePool Texts;
    // The number of the value each text is mapped to, by the text's number; None for a text that is no key.
    std::vector<uint32_t> ValueOf;
    std::size_t Count = 0;
};
} // namespace Quorify
