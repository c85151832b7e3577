// A node of the dependency tree: adding child nodes (reloading stale assets), finding the root and type name clashes.

#include "DependencyNode.h"

#include "Dependencies/TypeNameIndex.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Blueprint type of a function library.
constexpr int32_t FunctionLibraryBlueprintType = 5;

std::wstring PackageNameOf(const IQCW_UObject& Object)
{
    return Object.GetPackage()->GetName();
}
} // namespace

DependencyNode::DependencyNode() = default;

DependencyNode::~DependencyNode()
{
    if (TypeNames)
    {
        TypeNames->Forget(*this);
    }
    // The outermost destructor of this thread releases the children of every node it frees in turn; each destructor
    // it runs on the way hands its own children to that list instead of releasing them itself.
    static thread_local std::vector<std::shared_ptr<DependencyNode>>* Releasing = nullptr;
    std::vector<std::shared_ptr<DependencyNode>> Own;
    std::vector<std::shared_ptr<DependencyNode>>& Pending = Releasing != nullptr ? *Releasing : Own;
    for (ReferenceInfo& Child : Children)
    {
        if (Child.Node)
        {
            try
            {
                Pending.push_back(std::move(Child.Node));
            }
            catch (...)
            {
                // Without room on the list the child is released with this node's members.
            }
        }
    }
    if (Releasing != nullptr)
    {
        return;
    }
    Releasing = &Own;
    while (!Own.empty())
    {
        std::shared_ptr<DependencyNode> Next = std::move(Own.back());
        Own.pop_back();
        Next.reset();
    }
    Releasing = nullptr;
}

bool DependencyNode::IsValid() const
{
    return Object != nullptr;
}

NodeErrorStatus DependencyNode::IsReadyForOutput() const
{
    return ErrorStatus;
}

NodeErrorStatus DependencyNode::SetReadyForOutput(NodeErrorStatus Status)
{
    ErrorStatus = Status;
    return ErrorStatus;
}

std::shared_ptr<DependencyNode> DependencyNode::AddDependency(std::shared_ptr<IQCW_OstrelEngine> InEngine,
                                                              IQCW_UBlueprint& Asset,
                                                              std::shared_ptr<const IQCW_UPropertyWrapper> Property)
{
    return AddDependencyOfKind(std::move(InEngine), Asset, std::move(Property), EDependencyType::Blueprint);
}

std::shared_ptr<DependencyNode> DependencyNode::AddDependency(std::shared_ptr<IQCW_OstrelEngine> InEngine,
                                                              IQCW_UClass& Asset,
                                                              std::shared_ptr<const IQCW_UPropertyWrapper> Property)
{
    return AddDependencyOfKind(std::move(InEngine), Asset, std::move(Property), EDependencyType::Class);
}

std::shared_ptr<DependencyNode> DependencyNode::AddDependency(std::shared_ptr<IQCW_OstrelEngine> InEngine,
                                                              IQCW_UUserDefinedEnum& Asset,
                                                              std::shared_ptr<const IQCW_UPropertyWrapper> Property)
{
    return AddDependencyOfKind(std::move(InEngine), Asset, std::move(Property), EDependencyType::UserDefinedEnum);
}

std::shared_ptr<DependencyNode> DependencyNode::AddDependency(std::shared_ptr<IQCW_OstrelEngine> InEngine,
                                                              IQCW_UUserDefinedStruct& Asset,
                                                              std::shared_ptr<const IQCW_UPropertyWrapper> Property)
{
    return AddDependencyOfKind(std::move(InEngine), Asset, std::move(Property), EDependencyType::UserDefinedStruct);
}

std::shared_ptr<DependencyNode> DependencyNode::AddDependencyOfKind(
    std::shared_ptr<IQCW_OstrelEngine> InEngine, IQCW_UObject& Asset,
    std::shared_ptr<const IQCW_UPropertyWrapper> Property, EDependencyType Kind)
{
    if (!Engine)
    {
        Engine = InEngine;
    }

    auto Child = std::make_shared<DependencyNode>();
    Child->DependencyType = Kind;
    Child->Engine = InEngine;

    if (Asset.HasAnyFlags(ObjectFlags::Stale))
    {
        // A stale object lives in a dead package; load the asset again by its original package name.
        std::wstring PackageName = PackageNameOf(Asset);
        const std::size_t DeadMarker = PackageName.find(L"_DEADPACKAGE");
        if (DeadMarker != std::wstring::npos)
        {
            PackageName.erase(DeadMarker);
        }
        if (std::shared_ptr<IQCW_UObject> Reloaded = InEngine->LoadObject(nullptr, PackageName))
        {
            Child->Name = PackageNameOf(*Reloaded);
            Child->Object = std::move(Reloaded);
        }
    }
    else
    {
        Child->Object = Asset.AsShared();
        Child->Name = PackageNameOf(Asset);
    }

    Child->Parents.push_back(shared_from_this());
    Children.emplace_back(Engine, Child, std::move(Property));
    if (TypeNames)
    {
        TypeNames->ShapeChanged();
    }
    return Child;
}

DependencyNode* DependencyNode::GetRootNode()
{
    DependencyNode* Node = this;
    while (!Node->Parents.empty())
    {
        Node = Node->Parents.front().get();
    }
    return Node;
}

void DependencyNode::FindNodesWithConflictingTypeName(std::vector<std::shared_ptr<DependencyNode>>& Out)
{
    // A struct or enum also clashes with a node whose prefix and name joined spell its own.
    const bool bComparePrefixedNames =
        IsA<IQCW_UUserDefinedStruct>(Object.get()) || IsA<IQCW_UUserDefinedEnum>(Object.get());
    DependencyTypeNames::FindClashes(*this, bComparePrefixedNames, Out);
}

bool DependencyNode::IsConvertibleBlueprint() const
{
    const auto* Blueprint = dynamic_cast<const IQCW_UBlueprint*>(Object.get());
    return Blueprint == nullptr || Blueprint->GetBlueprintType() != FunctionLibraryBlueprintType;
}

bool DependencyNode::ShouldConvert() const
{
    return IsConvertibleBlueprint();
}
} // namespace Quorify
