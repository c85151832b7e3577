#include "Contexts/StructConversionContext.h"

#include "Foundation/ReportAndThrow.h"

namespace Quorify
{
StructConversionContext::StructConversionContext() = default;
StructConversionContext::~StructConversionContext() = default;

// PLACEHOLDER: the struct fill comes with the struct context's own work.
void StructConversionContext::FillFromStruct(const IQCW_UUserDefinedStruct&)
{
    ReportAndThrow<StructConversionContextException>(L"not implemented");
}
} // namespace Quorify
