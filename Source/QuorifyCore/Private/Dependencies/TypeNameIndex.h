#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorify
{
struct DependencyNode;

// The type names of one dependency tree's nodes, by name, so that a node's type-name clashes are found in time
// proportional to the clashes, not to the tree. Every node of the tree holds it; it lives as long as the tree.
//
// The host edits the names in the settings directly, so the index is kept current where the core sees a node: a clash
// search first indexes the searching node as it is named now, every node it would answer is checked against its name
// as it is now (a node renamed away is re-indexed and not answered), a walk of the whole tree (the host's
// ForEachDependencyNode, the run's readiness pass) reads every node's names once before it begins, and a node the host
// visits in that walk is read again once its visit is done. A node renamed into a clash is therefore found once it was
// searched or visited, or a whole-tree walk began, since its rename; the run's own readiness pass reads every name.
// A node added to the tree (AddDependency) makes the next search read the whole tree again.
class DependencyTypeNames
{
public:
    // Reads the names and walk order of every node of Root's tree, making the tree's index when it has none.
    static void Refresh(DependencyNode& Root);
    // Reads Node's names again (nothing for a node of a tree without index, or one the index does not hold).
    static void Update(const DependencyNode& Node);
    // Replaces Out with the other nodes of Node's tree whose type name equals Node's, or, with bComparePrefixedNames,
    // whose prefix and name joined equal Node's joined, each once, in the order a walk from the root first meets
    // them (each node before its children, children in order).
    static void FindClashes(DependencyNode& Node, bool bComparePrefixedNames,
                            std::vector<std::shared_ptr<DependencyNode>>& Out);
    // A child was added below a node of the tree: the next search reads the whole tree again.
    void ShapeChanged() { bShapeChanged = true; }
    // Node is being destroyed.
    void Forget(const DependencyNode& Node);

private:
    struct FEntry
    {
        // Position in the walk from the root.
        std::size_t Order = 0;
        // Hashes of the type name and of prefix and name joined, as last read.
        uint64_t NameHash = 0;
        uint64_t PrefixedHash = 0;
        // The last whole-tree read that met the node.
        uint64_t Seen = 0;
    };
    using FBuckets = std::unordered_map<uint64_t, std::vector<DependencyNode*>>;

    void ReadTree(DependencyNode& Root, const std::shared_ptr<DependencyTypeNames>& Self);
    // Re-files Entry under Node's current names; false when they hash as before.
    bool Reread(const DependencyNode& Node, FEntry& Entry);
    static void Unfile(FBuckets& Buckets, uint64_t Hash, const DependencyNode* Node);

    std::unordered_map<const DependencyNode*, FEntry> Entries;
    FBuckets ByName;
    FBuckets ByPrefixedName;
    uint64_t Reads = 0;
    bool bShapeChanged = false;
};
} // namespace Quorify
