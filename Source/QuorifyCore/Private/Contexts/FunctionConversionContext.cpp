#include "Contexts/FunctionConversionContext.h"

namespace Quorify
{
FunctionConversionContext::FunctionConversionContext() = default;
FunctionConversionContext::FunctionConversionContext(const FunctionConversionContext&) = default;
FunctionConversionContext::FunctionConversionContext(FunctionConversionContext&&) noexcept = default;
FunctionConversionContext& FunctionConversionContext::operator=(const FunctionConversionContext&) = default;
FunctionConversionContext& FunctionConversionContext::operator=(FunctionConversionContext&&) noexcept = default;
FunctionConversionContext::~FunctionConversionContext() = default;
} // namespace Quorify
