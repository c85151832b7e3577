#include "Contexts/ComponentConversionContext.h"

#include "Foundation/ModuleGlobals.h"

namespace Quorify
{
ComponentConversionContext::ComponentConversionContext() : ParentExpression(GNoneName), AttachSocketName(GNoneName)
{
}

ComponentConversionContext::ComponentConversionContext(const ComponentConversionContext&) = default;
ComponentConversionContext::ComponentConversionContext(ComponentConversionContext&&) noexcept = default;
ComponentConversionContext& ComponentConversionContext::operator=(const ComponentConversionContext&) = default;
ComponentConversionContext& ComponentConversionContext::operator=(ComponentConversionContext&&) noexcept = default;
ComponentConversionContext::~ComponentConversionContext() = default;
} // namespace Quorify
