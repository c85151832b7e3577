// Walks of a dependency tree on a work list: the path from the start node to the node at hand, with the next child to
// take at each step.

#include "Dependencies/DependencyTreeWalk.h"

#include <cstddef>
#include <set>
#include <vector>

namespace Quorify
{
namespace
{
struct FStep
{
    DependencyNode* Node = nullptr;
    std::size_t NextChild = 0;
};

enum class EVisitAt
{
    FirstMeeting,
    LastChildDone
};

// Visit at the node's first meeting or once its children are done; with Seen, a node met before is passed over.
void Walk(DependencyNode& Start, const std::function<void(DependencyNode&)>& Visit, EVisitAt When,
          std::set<const DependencyNode*>* Seen)
{
    if (Seen != nullptr)
    {
        Seen->insert(&Start);
    }
    if (When == EVisitAt::FirstMeeting)
    {
        Visit(Start);
    }
    std::vector<FStep> Path{FStep{&Start, 0}};
    while (!Path.empty())
    {
        FStep& Current = Path.back();
        // The list is read again at every step: the visitor may have changed it.
        const std::vector<DependencyNode::ReferenceInfo>& Children = Current.Node->Children;
        if (Current.NextChild < Children.size())
        {
            DependencyNode* Child = Children[Current.NextChild++].Node.get();
            if (Child == nullptr || (Seen != nullptr && !Seen->insert(Child).second))
            {
                continue;
            }
            if (When == EVisitAt::FirstMeeting)
            {
                Visit(*Child);
            }
            Path.push_back(FStep{Child, 0});
            continue;
        }
        DependencyNode& Done = *Current.Node;
        Path.pop_back();
        if (When == EVisitAt::LastChildDone)
        {
            Visit(Done);
        }
    }
}
} // namespace

void ForEachNodeChildrenFirst(DependencyNode& Node, const std::function<void(DependencyNode&)>& Visit)
{
    Walk(Node, Visit, EVisitAt::LastChildDone, nullptr);
}

void ForEachDistinctNodeChildrenFirst(DependencyNode& Node, const std::function<void(DependencyNode&)>& Visit)
{
    std::set<const DependencyNode*> Seen;
    Walk(Node, Visit, EVisitAt::LastChildDone, &Seen);
}

void ForEachNodeParentFirst(DependencyNode& Node, const std::function<void(DependencyNode&)>& Visit)
{
    Walk(Node, Visit, EVisitAt::FirstMeeting, nullptr);
}
} // namespace Quorify
