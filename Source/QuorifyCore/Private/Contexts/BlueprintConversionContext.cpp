#include "Contexts/BlueprintConversionContext.h"

#include "Foundation/ReportAndThrow.h"

namespace Quorify
{
BlueprintConversionContext::BlueprintConversionContext() = default;
BlueprintConversionContext::~BlueprintConversionContext() = default;

// PLACEHOLDER: the Blueprint fill comes with the Blueprint context's own work.
void BlueprintConversionContext::FillFromBlueprint(const IQCW_UBlueprint&)
{
    ReportAndThrow<BlueprintConversionContextException>(L"not implemented");
}
} // namespace Quorify
