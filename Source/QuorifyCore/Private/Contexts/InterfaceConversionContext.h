#pragma once

#include "Contexts/BaseConversionContext.h"
#include "Contexts/FunctionConversionContext.h"
#include "Host/QCW_Fwd.h"
#include "QRFY_TArray.h"

#include <memory>
#include <string>

namespace Quorify
{
// One Blueprint interface, written as a native UINTERFACE pair: its C++ name, tooltip and functions.
struct InterfaceConversionContext : BaseConversionContext
{
    InterfaceConversionContext();
    InterfaceConversionContext(const InterfaceConversionContext&) = delete;
    InterfaceConversionContext& operator=(const InterfaceConversionContext&) = delete;
    ~InterfaceConversionContext() override;

    // Fills the context from the interface class; Manager must be set.
    void FillFromInterface(const IQCW_UClass& Interface);

    // The interface's C++ name as the context manager's type-name map gives it.
    std::wstring TypeName;
    // The interface's "Tooltip" metadata.
    std::wstring ToolTip;
    // One function context per converted function, in the order of the host's function-name list.
    QRFY_TArray<FunctionConversionContext> Functions;
    // The interface class that filled the context; set last.
    std::shared_ptr<IQCW_UClass> Class;
    // Why the interface cannot be converted (a function's parameter whose native type's header is not found); empty
    // when it can.
    std::wstring ConversionError;
};
} // namespace Quorify
