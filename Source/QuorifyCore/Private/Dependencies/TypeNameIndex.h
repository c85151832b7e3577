#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorify
{
struct DependencyNode;

// The type names of every node of one dependency tree, indexed once. While a scope is open, a node of that tree
// finds the nodes whose type name clashes with its own from the index instead of walking the whole tree, so that a
// readiness pass over n nodes costs n log n, not n squared. The names must not change while the scope is open (the
// run's own readiness pass, which changes none); a node whose own name changed since, or that is not in the tree,
// is answered by the walk.
// A scope of order only indexes no names: it keeps the tree's nodes in the walk's order, and a clash search reads
// the names of that list as they are now, which costs a scan of n nodes instead of a walk of the tree. It serves
// passes whose visitor may change names (the host's, through IQuorifyCore::ForEachDependencyNode); the tree's shape
// must not change while it is open, as the pass that opens it walks the same tree.
class TypeNameIndexScope
{
public:
    enum class EKind
    {
        Names,
        OrderOnly
    };

    explicit TypeNameIndexScope(DependencyNode& Root, EKind Kind = EKind::Names);
    ~TypeNameIndexScope();
    TypeNameIndexScope(const TypeNameIndexScope&) = delete;
    TypeNameIndexScope& operator=(const TypeNameIndexScope&) = delete;

    // Replaces Out with the other nodes of the tree whose type name equals Node's, or whose prefix and name joined
    // equal OwnPrefixedName when that is not empty, in the order a walk from the root first meets them. False when no
    // open scope can answer for Node.
    static bool FindClashes(const DependencyNode& Node, const std::wstring& OwnPrefixedName,
                            std::vector<std::shared_ptr<DependencyNode>>& Out);
    // Every node of Node's tree, each once, in the order a walk from the root first meets them; null when no open
    // scope holds Node.
    static const std::vector<DependencyNode*>* NodesInWalkOrder(const DependencyNode& Node);

private:
    struct FEntry
    {
        std::size_t Order = 0;
        std::wstring TypeName;
    };
    EKind Kind;
    std::unordered_map<const DependencyNode*, FEntry> Entries;
    std::vector<DependencyNode*> InWalkOrder;
    std::unordered_map<std::wstring, std::vector<DependencyNode*>> ByTypeName;
    std::unordered_map<std::wstring, std::vector<DependencyNode*>> ByPrefixedName;
    TypeNameIndexScope* Outer = nullptr;
};
} // namespace Quorify
