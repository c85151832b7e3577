#pragma once

#include "Contexts/BaseConversionContext.h"
#include "Contexts/FieldConversionContext.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "Host/QCW_Fwd.h"
#include "QRFY_TArray.h"

#include <memory>
#include <string>

namespace Quorify
{
// One user-defined struct, written as a native USTRUCT: its C++ name, tooltip and members, and for the row struct
// of a data table its parent.
struct StructConversionContext : BaseConversionContext
{
    StructConversionContext();
    StructConversionContext(const StructConversionContext&) = delete;
    StructConversionContext& operator=(const StructConversionContext&) = delete;
    ~StructConversionContext() override;

    // Fills the context from the struct; Manager and IsDataTableRowStruct must be set.
    void FillFromStruct(const IQCW_UUserDefinedStruct& InStruct);

    // The struct's C++ name as the context manager's type-name map gives it.
    std::wstring TypeName;
    // The tooltip of the struct's editor data.
    std::wstring ToolTip;
    // One field context per member, in the host's property order.
    QRFY_TArray<FieldConversionContext> Fields;
    // The struct that filled the context; set last.
    std::shared_ptr<IQCW_UUserDefinedStruct> Struct;
    // "FTableRowBase" for a data-table row struct, else empty.
    std::wstring ParentTypeName;
    // Dependency on the parent's header; filled only for a data-table row struct.
    TypeDependencyInfo ParentDependency;
    // Why the struct cannot be converted (a member whose native type's header is not found, or whose default text
    // cannot be read); empty when it can.
    std::wstring ConversionError;
};
} // namespace Quorify
