#pragma once

#include "Contexts/BaseConversionContext.h"
#include "Contexts/ConversionContextRecords.h"
#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <memory>
#include <string>

namespace Quorify
{
// One user-defined enum, written as a native UENUM enum class: its C++ name, its enumerators with their C++ names,
// values, display texts and tooltips, its tooltip and metadata.
struct EnumConversionContext : BaseConversionContext
{
    EnumConversionContext();
    EnumConversionContext(const EnumConversionContext&) = delete;
    EnumConversionContext& operator=(const EnumConversionContext&) = delete;
    ~EnumConversionContext() override;

    // Fills the context from the enum; Manager must be set.
    void FillFromEnum(const IQCW_UUserDefinedEnum& InEnum);

    // The enum's C++ name as the context manager's type-name map gives it.
    std::wstring TypeName;
    // One entry per enumerator in the host's index order; the last is the implicit maximum.
    QRFY_TArray<EnumValueInfo> Values;
    // The enum's answer to QueryEnumFlag asked with true.
    bool EnumFlag = false;
    // The enum's "ToolTip" metadata.
    std::wstring ToolTip;
    QRFY_TArray<QRFY_FString> MetaSpecifiers;
    // The enum that filled the context; set last.
    std::shared_ptr<IQCW_UUserDefinedEnum> Enum;
};
} // namespace Quorify
