// Filling an interface's conversion context: its converted name, tooltip and non-native functions, renamed on clashes.

#include "Contexts/InterfaceConversionContext.h"

#include "Contexts/ConversionContextManager.h"
#include "Contexts/FunctionClashRenames.h"
#include "Contexts/MemberTypeHeaders.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"

namespace Quorify
{
namespace
{
// Kind of the functions of an interface context.
constexpr int32_t InterfaceFunctionKind = 1;
} // namespace

InterfaceConversionContext::InterfaceConversionContext() = default;
InterfaceConversionContext::~InterfaceConversionContext() = default;

void InterfaceConversionContext::FillFromInterface(const IQCW_UClass& Interface)
{
    const std::shared_ptr<const IQCW_UClass> Self = Interface.AsShared();
    TypeName = Manager->GetQuorifiedTypeName(Self).GetData();
    ToolTip = Interface.GetMetaData(L"Tooltip");

    QRFY_TArray<QRFY_FString> FunctionNames;
    Interface.GetFunctionNames(FunctionNames);
    for (const QRFY_FString& FuncName : FunctionNames)
    {
        const std::shared_ptr<IQCW_UFunction> Function =
            Interface.FindFunctionByName(FuncName, FunctionSearch::ExcludeSuper);
        if (!Function || Function->HasAnyFunctionFlags(EFunctionFlags{FunctionFlags::Native}))
        {
            continue;
        }

        FunctionConversionContext& F = Functions.AddDefaulted_GetRef();
        F.Manager = Manager;
        F.FillFromFunction(Function, false);
        F.Kind = InterfaceFunctionKind;
        RenameFunctionOnClash(F, *Manager, Interface, Interface.GetSuperClass(), TypeName);
    }

    // A parameter of a native type whose header is not found leaves the interface in the tree, not ready, naming the
    // type, the parameter and where the header was looked for. The interface goes by its Blueprint's name.
    const std::shared_ptr<IQCW_UObject> GeneratedBy = Interface.GetClassGeneratedBy();
    const std::wstring InterfaceName = GeneratedBy ? GeneratedBy->GetName() : Interface.GetName();
    AddMissingFunctionTypeHeaders(Functions, InterfaceName, ConversionError);

    Class = std::const_pointer_cast<IQCW_UClass>(Self);
}
} // namespace Quorify
