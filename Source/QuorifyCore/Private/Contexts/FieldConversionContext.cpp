#include "Contexts/FieldConversionContext.h"

#include "Foundation/ReportAndThrow.h"

namespace Quorify
{
// Out of line: the members hold a sequence of the derived parameter context.
FieldConversionContext::FieldConversionContext() = default;
FieldConversionContext::FieldConversionContext(const FieldConversionContext&) = default;
FieldConversionContext::FieldConversionContext(FieldConversionContext&&) noexcept = default;
FieldConversionContext& FieldConversionContext::operator=(const FieldConversionContext&) = default;
FieldConversionContext& FieldConversionContext::operator=(FieldConversionContext&&) noexcept = default;
FieldConversionContext::~FieldConversionContext() = default;

// PLACEHOLDER: the field fill and the type-text rebuild come with the field context's own work.
void FieldConversionContext::FillFrom(std::shared_ptr<const IQCW_FProperty>, const QRFY_FString&, const IQCW_UObject&)
{
    ReportAndThrow<FieldConversionContextException>(L"not implemented");
}

// PLACEHOLDER: see FillFrom.
void FieldConversionContext::ResolveTypeText()
{
    ReportAndThrow<FieldConversionContextException>(L"not implemented");
}
} // namespace Quorify
