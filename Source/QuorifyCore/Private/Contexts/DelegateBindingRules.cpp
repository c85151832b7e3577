#include "Contexts/DelegateBindingRules.h"

#include "Host/QCW_Graph.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>

namespace Quorify
{
namespace DelegateBindingRules
{
namespace
{
constexpr const wchar_t* TargetPinName = L"self";
constexpr int32_t InputDirection = 0;
} // namespace

EDelegateOwner OwnerOf(const IQCW_UK2Node_BaseMCDelegate& Node, const IQCW_UClass& OwnClass,
                       const IQCW_UClass* NativeClass)
{
    const std::shared_ptr<IQCW_FMemberReference> Reference = Node.GetDelegateReference();
    if (!Reference)
    {
        return EDelegateOwner::Other;
    }
    const std::shared_ptr<IQCW_UClass> Owner = Reference->GetMemberParentClass();
    if (!Owner)
    {
        return Reference->IsSelfContext() ? EDelegateOwner::OwnClass : EDelegateOwner::Other;
    }
    if (Owner->Equals(static_cast<const IQCW_UObject&>(OwnClass)))
    {
        return EDelegateOwner::OwnClass;
    }
    if (NativeClass != nullptr && Owner->Equals(static_cast<const IQCW_UObject&>(*NativeClass)))
    {
        return EDelegateOwner::NativeClass;
    }
    return EDelegateOwner::Other;
}

bool TargetsSelf(const IQCW_UEdGraphNode& Node)
{
    const std::shared_ptr<IQCW_UEdGraphPin> TargetPin = Node.FindPin(TargetPinName, InputDirection);
    if (!TargetPin)
    {
        return true;
    }
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Linked;
    TargetPin->GetLinkedTo(Linked);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Other : Linked)
    {
        const std::shared_ptr<IQCW_UEdGraphNode> OtherNode = Other ? Other->GetOwningNode() : nullptr;
        if (!IsA<IQCW_UK2Node_Self>(OtherNode.get()))
        {
            return false;
        }
    }
    return true;
}
} // namespace DelegateBindingRules
} // namespace Quorify
