#include "Contexts/FunctionConversionContext.h"

#include "Foundation/ReportAndThrow.h"

namespace Quorify
{
// PLACEHOLDER: the function fill comes with the function context's own work.
void FunctionConversionContext::FillFromFunction(std::shared_ptr<IQCW_UFunction>, bool)
{
    ReportAndThrow<FunctionConversionContextException>(L"not implemented");
}
} // namespace Quorify
