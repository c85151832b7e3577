#include "Contexts/InterfaceConversionContext.h"

#include "Foundation/ReportAndThrow.h"

namespace Quorify
{
InterfaceConversionContext::InterfaceConversionContext() = default;
InterfaceConversionContext::~InterfaceConversionContext() = default;

// PLACEHOLDER: the interface fill comes with the interface context's own work. The interface fill raises nothing
// of its own; this stand-in uses the exception of the Blueprint contexts.
void InterfaceConversionContext::FillFromInterface(const IQCW_UClass&)
{
    ReportAndThrow<BlueprintConversionContextException>(L"not implemented");
}
} // namespace Quorify
