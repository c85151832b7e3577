// An index of the type names of one dependency tree, for readiness passes that check every node.
#include "Dependencies/TypeNameIndex.h"

#include "DependencyNode.h"

#include <algorithm>

namespace Quorify
{
namespace
{
// The innermost open scope; the run is single-threaded.
TypeNameIndexScope* GOpenScope = nullptr;
} // namespace

TypeNameIndexScope::TypeNameIndexScope(DependencyNode& Root, EKind InKind) : Kind(InKind), Outer(GOpenScope)
{
    // Each node before its children, children in order, each node at its first meeting: the walk's own order.
    std::vector<DependencyNode*> Pending{&Root};
    while (!Pending.empty())
    {
        DependencyNode* Visited = Pending.back();
        Pending.pop_back();
        const FConversionSettings& Settings = Visited->ConversionSettings;
        // A scope of order only keeps no names: its searches read them from the nodes.
        if (!Entries.try_emplace(Visited, FEntry{Entries.size(), Kind == EKind::Names ? Settings.TypeName : L""})
                 .second)
        {
            continue;
        }
        InWalkOrder.push_back(Visited);
        if (Kind == EKind::Names)
        {
            ByTypeName[Settings.TypeName].push_back(Visited);
            ByPrefixedName[Settings.TypePrefix + Settings.TypeName].push_back(Visited);
        }
        for (auto Child = Visited->Children.rbegin(); Child != Visited->Children.rend(); ++Child)
        {
            if (Child->Node)
            {
                Pending.push_back(Child->Node.get());
            }
        }
    }
    GOpenScope = this;
}

TypeNameIndexScope::~TypeNameIndexScope()
{
    GOpenScope = Outer;
}

bool TypeNameIndexScope::FindClashes(const DependencyNode& Node, const std::wstring& OwnPrefixedName,
                                     std::vector<std::shared_ptr<DependencyNode>>& Out)
{
    const TypeNameIndexScope* Scope = GOpenScope;
    if (Scope == nullptr || Scope->Kind != EKind::Names)
    {
        return false;
    }
    const auto Own = Scope->Entries.find(&Node);
    if (Own == Scope->Entries.end() || Own->second.TypeName != Node.ConversionSettings.TypeName)
    {
        return false;
    }
    std::vector<DependencyNode*> Found;
    const auto Collect = [&](const std::unordered_map<std::wstring, std::vector<DependencyNode*>>& Index,
                             const std::wstring& Key) {
        if (const auto Named = Index.find(Key); Named != Index.end())
        {
            Found.insert(Found.end(), Named->second.begin(), Named->second.end());
        }
    };
    Collect(Scope->ByTypeName, Node.ConversionSettings.TypeName);
    if (!OwnPrefixedName.empty())
    {
        Collect(Scope->ByPrefixedName, OwnPrefixedName);
    }
    std::erase(Found, &Node);
    std::sort(Found.begin(), Found.end(), [Scope](const DependencyNode* Left, const DependencyNode* Right) {
        return Scope->Entries.at(Left).Order < Scope->Entries.at(Right).Order;
    });
    Found.erase(std::unique(Found.begin(), Found.end()), Found.end());
    Out.clear();
    for (DependencyNode* Clash : Found)
    {
        Out.push_back(Clash->shared_from_this());
    }
    return true;
}

const std::vector<DependencyNode*>* TypeNameIndexScope::NodesInWalkOrder(const DependencyNode& Node)
{
    const TypeNameIndexScope* Scope = GOpenScope;
    return Scope != nullptr && Scope->Entries.contains(&Node) ? &Scope->InWalkOrder : nullptr;
}
} // namespace Quorify
