// The special members of a component's conversion context; its parent and attach socket start as the none name.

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
