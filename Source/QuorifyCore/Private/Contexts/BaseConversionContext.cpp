#include "Contexts/BaseConversionContext.h"

namespace Quorify
{
BaseConversionContext::~BaseConversionContext() = default;
} // namespace Quorify
