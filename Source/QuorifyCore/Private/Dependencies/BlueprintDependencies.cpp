// The dependency tree of a conversion and its assets by kind; the tree's parent links are cut when it is freed.

#include "BlueprintDependencies.h"

#include <set>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Children keep their parents alive and parents their children: drop the links towards the root in every node
// below Root so that the tree is freed once its last outside handle goes.
void ReleaseTree(const std::shared_ptr<DependencyNode>& Root)
{
    if (!Root)
    {
        return;
    }
    std::set<const DependencyNode*> Visited;
    std::vector<DependencyNode*> Pending{Root.get()};
    while (!Pending.empty())
    {
        DependencyNode* Node = Pending.back();
        Pending.pop_back();
        if (!Visited.insert(Node).second)
        {
            continue;
        }
        Node->Parents.clear();
        for (const DependencyNode::ReferenceInfo& Child : Node->Children)
        {
            if (Child.Node)
            {
                Pending.push_back(Child.Node.get());
            }
        }
    }
}

template <typename T>
void MoveOut(std::vector<T>& Target, std::vector<T>& Source)
{
    Target = std::move(Source);
    Source.clear();
}
} // namespace

BlueprintDependencies::BlueprintDependencies() : Root(std::make_shared<DependencyNode>())
{
}

BlueprintDependencies& BlueprintDependencies::operator=(BlueprintDependencies&& Other)
{
    if (this == &Other)
    {
        return *this;
    }
    ReleaseTree(Root);
    MoveOut(Blueprints, Other.Blueprints);
    MoveOut(Structs, Other.Structs);
    MoveOut(Enums, Other.Enums);
    MoveOut(InterfaceClasses, Other.InterfaceClasses);
    Root = std::move(Other.Root);
    return *this;
}

BlueprintDependencies::~BlueprintDependencies()
{
    ReleaseTree(Root);
}

bool BlueprintDependencies::IsValid() const
{
    return Root && Root->Object;
}
} // namespace Quorify
