// A cache of names and their unique identifiers that tells clashing identifiers apart, first letter's case aside.

#include "Foundation/UniqueNameCache.h"

#include "Foundation/CaseFold.h"

namespace Quorify
{
namespace
{
// Equal but for the case of the first letter, folded as WithFirstLetterFolded folds it.
bool EqualFolded(std::wstring_view Left, std::wstring_view Right)
{
    return Left.size() == Right.size() &&
           (Left.empty() || (FoldCase(Left[0]) == FoldCase(Right[0]) && Left.substr(1) == Right.substr(1)));
}

// The hash of the text with its first letter folded.
uint32_t FoldedHash(std::wstring_view Text)
{
    return Text.empty() ? NamePool::Hash(Text) : NamePool::Hash(FoldCase(Text[0]), Text.substr(1));
}
} // namespace

const std::wstring* UniqueNameCache::Find(std::wstring_view Name) const
{
    const QRFY_FString* Found = Names.Find(Name);
    return Found == nullptr ? nullptr : &Found->GetData();
}

uint32_t UniqueNameCache::GroupOf(std::wstring_view Text, uint32_t Hash) const
{
    return ByFolded.Find(Hash, [&](uint32_t Id) { return EqualFolded(Names.Pool().Text(Id).GetData(), Text); });
}

void UniqueNameCache::Register(std::wstring_view Name, std::wstring_view Identifier)
{
    uint32_t Replaced = NamePool::None;
    const uint32_t Id = Names.Set(Name, Identifier, &Replaced);
    GroupCounts.resize(Names.Pool().Num(), 0);
    if (Replaced != NamePool::None)
    {
        const std::wstring& Previous = Names.Pool().Text(Replaced).GetData();
        --GroupCounts[GroupOf(Previous, FoldedHash(Previous))];
    }
    const std::wstring& Text = Names.Pool().Text(Id).GetData();
    const uint32_t Hash = FoldedHash(Text);
    uint32_t Group = GroupOf(Text, Hash);
    if (Group == NamePool::None)
    {
        ByFolded.Add(Hash, Id);
        Group = Id;
    }
    ++GroupCounts[Group];
}

bool UniqueNameCache::Clashes(std::wstring_view Candidate) const
{
    const uint32_t Group = GroupOf(Candidate, FoldedHash(Candidate));
    return Group != NamePool::None && GroupCounts[Group] > 0;
}

void UniqueNameCache::clear()
{
    Names.clear();
    ByFolded.Clear();
    std::vector<uint32_t>().swap(GroupCounts);
}
} // namespace Quorify
