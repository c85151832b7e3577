#pragma once

#include "Foundation/NameMap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorify
{
// Map from a raw host name to the C++ identifier produced for it, each text kept once. Beside the map it keeps a
// hashed count of the registered identifiers by their text with the first letter folded, so that asking whether a
// candidate clashes with any registered identifier (equal, or equal but for the case of the first letter) takes the
// time of one lookup, not a walk over every entry.
class UniqueNameCache
{
public:
    bool empty() const { return Names.empty(); }
    std::size_t size() const { return Names.size(); }
    bool contains(std::wstring_view Name) const { return Names.contains(Name); }
    // Throws std::out_of_range for a name that is not registered.
    const std::wstring& at(std::wstring_view Name) const { return Names.at(Name).GetData(); }
    // The identifier registered for Name, or null; it stays where it is until clear.
    const std::wstring* Find(std::wstring_view Name) const;

    // Stores Identifier under Name, replacing what was stored there.
    void Register(std::wstring_view Name, std::wstring_view Identifier);
    // Some registered identifier equals Candidate, or differs from it only in the case of its first letter.
    bool Clashes(std::wstring_view Candidate) const;
    void clear();

private:
    // The text number of the identifier that stands for every identifier equal to Text but for the case of its first
    // letter, or NamePool::None.
    uint32_t GroupOf(std::wstring_view Text, uint32_t Hash) const;

    NameMap Names;
    // The registered identifiers by their text with the first letter folded: one identifier of each such group,
    // under which the group counts how many names are registered with an identifier of the group.
    NamePool::Index ByFolded;
    std::vector<uint32_t> GroupCounts;
};
} // namespace Quorify
