#include "Contexts/FieldConversionContext.h"

#include "Foundation/ReportAndThrow.h"

namespace Quorify
{
FunctionParameterConversionContext::FunctionParameterConversionContext() = default;
FunctionParameterConversionContext::FunctionParameterConversionContext(const FunctionParameterConversionContext&) =
    default;
FunctionParameterConversionContext::FunctionParameterConversionContext(FunctionParameterConversionContext&&) noexcept =
    default;
FunctionParameterConversionContext& FunctionParameterConversionContext::operator=(
    const FunctionParameterConversionContext&) = default;
FunctionParameterConversionContext& FunctionParameterConversionContext::operator=(
    FunctionParameterConversionContext&&) noexcept = default;
FunctionParameterConversionContext::~FunctionParameterConversionContext() = default;

// PLACEHOLDER: the parameter fill and its type-text rebuild come with the field context's own work.
void FunctionParameterConversionContext::FillFrom(std::shared_ptr<const IQCW_FProperty>, const QRFY_FString&,
                                                  const IQCW_UObject&)
{
    ReportAndThrow<FieldConversionContextException>(L"not implemented");
}

// PLACEHOLDER: see FillFrom.
void FunctionParameterConversionContext::ResolveTypeText()
{
    ReportAndThrow<FieldConversionContextException>(L"not implemented");
}
} // namespace Quorify
