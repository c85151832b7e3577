// A cache of names and their unique identifiers that tells clashing identifiers apart, first letter's case aside.

#include "Foundation/UniqueNameCache.h"

#include "Foundation/CaseFold.h"

namespace Quorify
{
const std::wstring* UniqueNameCache::Find(const std::wstring& Name) const
{
    const auto Found = Names.find(Name);
    return Found == Names.end() ? nullptr : &Found->second;
}

void UniqueNameCache::Register(const std::wstring& Name, const std::wstring& Identifier)
{
    const auto [Entry, bInserted] = Names.try_emplace(Name, Identifier);
    if (!bInserted)
    {
        const auto Previous = FoldedIdentifiers.find(WithFirstLetterFolded(Entry->second));
        if (Previous != FoldedIdentifiers.end() && --Previous->second == 0)
        {
            FoldedIdentifiers.erase(Previous);
        }
        Entry->second = Identifier;
    }
    ++FoldedIdentifiers[WithFirstLetterFolded(Identifier)];
}

bool UniqueNameCache::Clashes(const std::wstring& Candidate) const
{
    return FoldedIdentifiers.contains(WithFirstLetterFolded(Candidate));
}

void UniqueNameCache::clear()
{
    Names.clear();
    FoldedIdentifiers.clear();
}
} // namespace Quorify
