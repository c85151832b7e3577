// The reference from one dependency node to another and its description: the owner and name of the property.

#include "DependencyNode.h"

#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "StringUtilities.h"

#include <string>
#include <utility>

namespace Quorify
{
namespace
{
// The asset name of a Blueprint-generated class: its name without the trailing "_C". Other names stay whole.
std::wstring WithoutGeneratedClassSuffix(std::wstring Name)
{
    if (Name.ends_with(L"_C"))
    {
        Name.erase(Name.size() - 2);
    }
    return Name;
}

std::wstring DescribeProperty(const IQCW_FProperty& Property)
{
    const std::shared_ptr<IQCW_UObject> Owner = Property.GetOwnerUObject();
    const std::wstring OwnerName = Owner->GetName();
    if (const auto* Function = dynamic_cast<const IQCW_UFunction*>(Owner.get()))
    {
        // A parameter: name the class as its Blueprint is named (the skeleton class carries "SKEL_").
        std::wstring FunctionOwnerName = WithoutGeneratedClassSuffix(Function->GetOwnerClass()->GetName());
        StringUtilities::RemoveFromStart(FunctionOwnerName, L"SKEL_", ESearchCase::IgnoreCase);
        return StringUtilities::Printf(L"%s -> %s -> %s", FunctionOwnerName.c_str(), OwnerName.c_str(),
                                       Property.GetName().c_str());
    }
    return StringUtilities::Printf(L"%s -> %s", WithoutGeneratedClassSuffix(OwnerName).c_str(),
                                   Property.GetName().c_str());
}
} // namespace

DependencyNode::ReferenceInfo::ReferenceInfo(std::shared_ptr<IQCW_OstrelEngine>, std::shared_ptr<DependencyNode> InNode,
                                             std::shared_ptr<const IQCW_UPropertyWrapper> InProperty)
    : Node(std::move(InNode)), Property(std::move(InProperty))
{
    if (Property)
    {
        Description = DescribeProperty(*Property->GetProperty());
    }
}

DependencyNode::ReferenceInfo::ReferenceInfo(std::shared_ptr<DependencyNode> InNode,
                                             std::shared_ptr<const IQCW_UPropertyWrapper> InProperty,
                                             std::wstring InDescription)
    : Node(std::move(InNode)), Property(std::move(InProperty)), Description(std::move(InDescription))
{
}
} // namespace Quorify
