// Calls of functions of the referenced class: interface messages are rebuilt against the native interface, calls
// of a parent's implementation reach its renamed Blueprint version, and plain calls reach the native function.

#include "Contexts/ConversionContextManager.h"
#include "Contexts/MemberClashRenames.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "ReferenceUpdating/BlueprintReferenceUpdate.h"
#include "ReferenceUpdating/ReferenceUpdater.h"

#include <cwchar>

namespace Quorify
{
namespace
{
// The C++ name the interface's context gives the function of that host name; empty when there is none.
std::wstring InterfaceCppName(const ConversionContextManager& Manager, const IQCW_UClass& Interface,
                              const QRFY_FString& FunctionName)
{
    const InterfaceConversionContext* InterfaceContext = Manager.GetContextForInterface(Interface);
    const FunctionConversionContext* Function =
        InterfaceContext ? InterfaceContext->Functions.FindByPredicate([&](const FunctionConversionContext& Each) {
            return Each.OriginalName == FunctionName.GetData();
        })
                         : nullptr;
    return Function ? Function->TypeName.GetData() : std::wstring();
}
} // namespace

void BlueprintReferenceUpdate::UpdateFunctionCall(IQCW_UK2Node_CallFunction& CallFunctionNode,
                                                  const std::shared_ptr<IQCW_UClass>& MemberParentClass,
                                                  const std::shared_ptr<IQCW_UClass>& QuorifiedUClass,
                                                  QRFY_FString NodeFuncName)
{
    if (const auto MessageNode = std::dynamic_pointer_cast<IQCW_UK2Node_Message>(Node))
    {
        const std::wstring FuncName = InterfaceCppName(Manager, *MemberParentClass, NodeFuncName);
        // Without the interface function's C++ name the call would name no function: it is left as it is.
        if (!IsReferencedObject(MemberParentClass) || FuncName.empty())
        {
            return;
        }
        ReferenceUpdater::RetargetNodeKeepingLinks(
            *Node, ReferencedType, ReplacementType, false,
            [MessageNode, FuncName, QuorifiedUClass](IQCW_UEdGraphNode&, QRFY_TArray<PinConnectionInfo>&,
                                                     QRFY_TArray<PinConnectionInfo>&) {
                MessageNode->GetFunctionReference()->SetExternalMemberFromClass(FuncName, QuorifiedUClass);
            });
        return;
    }
    if (const auto CallParentFunctionNode = std::dynamic_pointer_cast<IQCW_UK2Node_CallParentFunction>(Node))
    {
        const QRFY_FString DeprecatedName = NodeFuncName.EndsWith(DeprecatedSuffix, ESearchCase::IgnoreCase)
                                                ? NodeFuncName
                                                : NodeFuncName + DeprecatedSuffix;
        // The parent's version is the nearest one from the named class up to the converted class: that class's own
        // function for its graph that implements the native version, or a descendant's override of it (also one whose
        // chain was re-parented past the converted class). The native function above is what those graphs implement,
        // not a version a parent call may run.
        const std::shared_ptr<IQCW_UFunction> Version =
            MemberParentClass->FindFunctionByName(DeprecatedName.GetData(), FunctionSearch::IncludeSuper);
        const std::shared_ptr<IQCW_UClass> VersionClass = Version ? Version->GetOwnerClass() : nullptr;
        if (VersionClass && VersionClass->GetClassGeneratedBy() && InFamily(VersionClass))
        {
            CallParentFunctionNode->GetFunctionReference()->SetExternalMemberFromClass(DeprecatedName.GetData(),
                                                                                       BP->GetParentClass());
        }
        return;
    }
    if (const std::wstring CppName = InterfaceCppName(Manager, *MemberParentClass, NodeFuncName); !CppName.empty())
    {
        NodeFuncName = QRFY_FString(CppName);
    }
    // Only a last suffix is taken off: a function the user named "X_Deprecated" is called as "X_Deprecated", and a
    // name that holds the suffix inside keeps it.
    QRFY_FString FuncName = NodeFuncName;
    if (FuncName.EndsWith(DeprecatedSuffix, ESearchCase::IgnoreCase))
    {
        FuncName.LeftChopInline(static_cast<int32_t>(std::wcslen(DeprecatedSuffix)));
    }
    if (const std::shared_ptr<IQCW_UFunction> NativeFunc =
            QuorifiedUClass->FindFunctionByName(FuncName.GetData(), FunctionSearch::ExcludeSuper))
    {
        // A call on the object running the graph (a descendant calling an inherited function) stays one.
        const bool bSelfContext = CallFunctionNode.GetFunctionReference()->IsSelfContext();
        CallFunctionNode.SetFromFunction(NativeFunc);
        if (bSelfContext)
        {
            CallFunctionNode.GetFunctionReference()->SetSelfMember(NativeFunc->GetName());
        }
    }
}
} // namespace Quorify
