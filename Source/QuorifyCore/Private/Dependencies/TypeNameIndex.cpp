// The index of a dependency tree's type names, kept with the tree.
#include "Dependencies/TypeNameIndex.h"

#include "DependencyNode.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Quorify
{
namespace
{
constexpr uint64_t FnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t FnvPrime = 1099511628211ull;

// FNV-1a over the characters, continuing from Hash: the prefix and the name hash as their joined text does.
uint64_t HashOf(const std::wstring& Text, uint64_t Hash = FnvOffsetBasis)
{
    for (const wchar_t Character : Text)
    {
        Hash = (Hash ^ static_cast<uint64_t>(static_cast<uint32_t>(Character))) * FnvPrime;
    }
    return Hash;
}

// Prefix and name of Other, compared with the own ones joined, without joining them.
bool SamePrefixedName(const FConversionSettings& Own, const FConversionSettings& Other)
{
    const std::size_t Length = Own.TypePrefix.size() + Own.TypeName.size();
    if (Length != Other.TypePrefix.size() + Other.TypeName.size())
    {
        return false;
    }
    const auto OwnAt = [&Own](std::size_t Index) {
        return Index < Own.TypePrefix.size() ? Own.TypePrefix[Index] : Own.TypeName[Index - Own.TypePrefix.size()];
    };
    const auto OtherAt = [&Other](std::size_t Index) {
        return Index < Other.TypePrefix.size() ? Other.TypePrefix[Index]
                                               : Other.TypeName[Index - Other.TypePrefix.size()];
    };
    for (std::size_t Index = 0; Index < Length; ++Index)
    {
        if (OwnAt(Index) != OtherAt(Index))
        {
            return false;
        }
    }
    return true;
}
} // namespace

void DependencyTypeNames::Refresh(DependencyNode& Root)
{
    const std::shared_ptr<DependencyTypeNames> Index =
        Root.TypeNames ? Root.TypeNames : std::make_shared<DependencyTypeNames>();
    Index->ReadTree(Root, Index);
}

void DependencyTypeNames::Update(const DependencyNode& Node)
{
    if (DependencyTypeNames* Index = Node.TypeNames.get())
    {
        if (const auto Own = Index->Entries.find(&Node); Own != Index->Entries.end())
        {
            Index->Reread(Node, Own->second);
        }
    }
}

void DependencyTypeNames::FindClashes(DependencyNode& Node, bool bComparePrefixedNames,
                                      std::vector<std::shared_ptr<DependencyNode>>& Out)
{
    Out.clear();
    if (!Node.TypeNames || Node.TypeNames->bShapeChanged)
    {
        Refresh(*Node.GetRootNode());
    }
    // A node its root's walk does not reach is answered from the tree it hangs from.
    DependencyTypeNames& Index = Node.TypeNames ? *Node.TypeNames : *Node.GetRootNode()->TypeNames;
    Update(Node);

    const FConversionSettings& Own = Node.ConversionSettings;
    const uint64_t NameHash = HashOf(Own.TypeName);
    std::vector<DependencyNode*> Candidates;
    const auto Collect = [&Candidates](const FBuckets& Buckets, uint64_t Hash) {
        if (const auto Bucket = Buckets.find(Hash); Bucket != Buckets.end())
        {
            Candidates.insert(Candidates.end(), Bucket->second.begin(), Bucket->second.end());
        }
    };
    Collect(Index.ByName, NameHash);
    if (bComparePrefixedNames)
    {
        Collect(Index.ByPrefixedName, HashOf(Own.TypeName, HashOf(Own.TypePrefix)));
    }
    std::sort(Candidates.begin(), Candidates.end());
    Candidates.erase(std::unique(Candidates.begin(), Candidates.end()), Candidates.end());

    std::vector<std::pair<std::size_t, DependencyNode*>> Found;
    for (DependencyNode* Candidate : Candidates)
    {
        if (Candidate == &Node)
        {
            continue;
        }
        // Filed under the names it had when last read: it clashes by its names as they are now, and is filed anew
        // when they changed.
        FEntry& Entry = Index.Entries.at(Candidate);
        Index.Reread(*Candidate, Entry);
        const FConversionSettings& Other = Candidate->ConversionSettings;
        if ((bComparePrefixedNames && SamePrefixedName(Own, Other)) || Own.TypeName == Other.TypeName)
        {
            Found.emplace_back(Entry.Order, Candidate);
        }
    }
    std::sort(Found.begin(), Found.end());
    for (const auto& [Order, Clash] : Found)
    {
        Out.push_back(Clash->shared_from_this());
    }
}

void DependencyTypeNames::Forget(const DependencyNode& Node)
{
    const auto Own = Entries.find(&Node);
    if (Own == Entries.end())
    {
        return;
    }
    Unfile(ByName, Own->second.NameHash, &Node);
    Unfile(ByPrefixedName, Own->second.PrefixedHash, &Node);
    Entries.erase(Own);
}

void DependencyTypeNames::ReadTree(DependencyNode& Root, const std::shared_ptr<DependencyTypeNames>& Self)
{
    ++Reads;
    bShapeChanged = false;
    std::size_t Order = 0;
    // Each node before its children, children in order, each node at its first meeting: the order of a walk from the
    // root that visits a node listed twice at its first listing.
    std::vector<DependencyNode*> Pending{&Root};
    while (!Pending.empty())
    {
        DependencyNode* Visited = Pending.back();
        Pending.pop_back();
        const auto [Known, bNew] = Entries.try_emplace(Visited);
        FEntry& Entry = Known->second;
        if (!bNew && Entry.Seen == Reads)
        {
            continue;
        }
        Entry.Seen = Reads;
        Entry.Order = Order++;
        if (bNew)
        {
            // A node that hung from another tree leaves that tree's index.
            if (Visited->TypeNames && Visited->TypeNames != Self)
            {
                Visited->TypeNames->Forget(*Visited);
            }
            Visited->TypeNames = Self;
            Entry.NameHash = HashOf(Visited->ConversionSettings.TypeName);
            Entry.PrefixedHash =
                HashOf(Visited->ConversionSettings.TypeName, HashOf(Visited->ConversionSettings.TypePrefix));
            ByName[Entry.NameHash].push_back(Visited);
            ByPrefixedName[Entry.PrefixedHash].push_back(Visited);
        }
        else
        {
            Reread(*Visited, Entry);
        }
        for (auto Child = Visited->Children.rbegin(); Child != Visited->Children.rend(); ++Child)
        {
            if (Child->Node)
            {
                Pending.push_back(Child->Node.get());
            }
        }
    }
    // Nodes no longer below the root leave the index (a node that is freed leaves it itself).
    for (auto Entry = Entries.begin(); Entry != Entries.end();)
    {
        if (Entry->second.Seen == Reads)
        {
            ++Entry;
            continue;
        }
        auto* Detached = const_cast<DependencyNode*>(Entry->first);
        Unfile(ByName, Entry->second.NameHash, Detached);
        Unfile(ByPrefixedName, Entry->second.PrefixedHash, Detached);
        Entry = Entries.erase(Entry);
        Detached->TypeNames.reset();
    }
}

bool DependencyTypeNames::Reread(const DependencyNode& Node, FEntry& Entry)
{
    const FConversionSettings& Settings = Node.ConversionSettings;
    const uint64_t NameHash = HashOf(Settings.TypeName);
    const uint64_t PrefixedHash = HashOf(Settings.TypeName, HashOf(Settings.TypePrefix));
    if (NameHash == Entry.NameHash && PrefixedHash == Entry.PrefixedHash)
    {
        return false;
    }
    auto* Filed = const_cast<DependencyNode*>(&Node);
    if (NameHash != Entry.NameHash)
    {
        Unfile(ByName, Entry.NameHash, Filed);
        ByName[NameHash].push_back(Filed);
        Entry.NameHash = NameHash;
    }
    if (PrefixedHash != Entry.PrefixedHash)
    {
        Unfile(ByPrefixedName, Entry.PrefixedHash, Filed);
        ByPrefixedName[PrefixedHash].push_back(Filed);
        Entry.PrefixedHash = PrefixedHash;
    }
    return true;
}

void DependencyTypeNames::Unfile(FBuckets& Buckets, uint64_t Hash, const DependencyNode* Node)
{
    const auto Bucket = Buckets.find(Hash);
    if (Bucket == Buckets.end())
    {
        return;
    }
    std::erase(Bucket->second, Node);
    if (Bucket->second.empty())
    {
        Buckets.erase(Bucket);
    }
}
} // namespace Quorify
