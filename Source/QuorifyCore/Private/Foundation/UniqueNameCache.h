#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace Quorify
{
// Map from a raw host name to the C++ identifier produced for it, hashed by host name. Beside the
// map it keeps a hashed count of the registered identifiers by their text with a lower-case first
// letter, so that asking whether a candidate clashes with any registered identifier (equal, or equal
// but for the case of the first letter) takes the time of one lookup, not a walk over every entry.
class UniqueNameCache
{
public:
    using Map = std::unordered_map<std::wstring, std::wstring>;

    bool empty() const { return Names.empty(); }
    std::size_t size() const { return Names.size(); }
    bool contains(const std::wstring& Name) const { return Names.contains(Name); }
    const std::wstring& at(const std::wstring& Name) const { return Names.at(Name); }
    Map::const_iterator begin() const { return Names.begin(); }
    Map::const_iterator end() const { return Names.end(); }
    // The identifier registered for Name, or null.
    const std::wstring* Find(const std::wstring& Name) const;

    // Stores Identifier under Name, replacing what was stored there.
    void Register(const std::wstring& Name, const std::wstring& Identifier);
    // Some registered identifier equals Candidate, or differs from it only in the case of its first letter.
    bool Clashes(const std::wstring& Candidate) const;
    void clear();

private:
    Map Names;
    std::unordered_map<std::wstring, std::size_t> FoldedIdentifiers;
};
} // namespace Quorify
