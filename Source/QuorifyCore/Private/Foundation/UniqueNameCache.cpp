// A cache of names and their unique identifiers that tells clashing identifiers apart, first letter's case aside.

#include "Foundation/UniqueNameCache.h"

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
        const auto Previous = FoldedIdentifiers.find(Folded(Entry->second));
        if (Previous != FoldedIdentifiers.end() && --Previous->second == 0)
        {
            FoldedIdentifiers.erase(Previous);
        }
        Entry->second = Identifier;
    }
    ++FoldedIdentifiers[Folded(Identifier)];
}

bool UniqueNameCache::Clashes(const std::wstring& Candidate) const
{
    return FoldedIdentifiers.contains(Folded(Candidate));
}

void UniqueNameCache::clear()
{
    Names.clear();
    FoldedIdentifiers.clear();
}

std::wstring UniqueNameCache::Folded(const std::wstring& Identifier)
{
    std::wstring Text = Identifier;
    if (!Text.empty() && Text[0] >= L'A' && Text[0] <= L'Z')
    {
        Text[0] = static_cast<wchar_t>(Text[0] - L'A' + L'a');
    }
    return Text;
}
} // namespace Quorify
