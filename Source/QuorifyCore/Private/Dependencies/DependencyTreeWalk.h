#pragma once

#include "DependencyNode.h"

#include <functional>

namespace Quorify
{
// Walks of a dependency tree. A tree is as deep as the longest chain of references in the project, and the editor may
// run the core on a thread with a small stack: each walk keeps the path it is on in a work list of its own, never on
// the thread's stack. Children are met in the order of their node's list.

// Visit for Node and every node below it, each after all of its children (Node last). A node listed under several
// parents is visited once per listing.
void ForEachNodeChildrenFirst(DependencyNode& Node, const std::function<void(DependencyNode&)>& Visit);

// The same, but each node only where the walk first meets it.
void ForEachDistinctNodeChildrenFirst(DependencyNode& Node, const std::function<void(DependencyNode&)>& Visit);

// Visit for Node and every node below it, each before its children (Node first), once per listing.
void ForEachNodeParentFirst(DependencyNode& Node, const std::function<void(DependencyNode&)>& Visit);

} // namespace Quorify
