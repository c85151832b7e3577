// The base of the conversion contexts: its destructor, defined once so that the module holds the virtual table.

#include "Contexts/BaseConversionContext.h"

namespace Quorify
{
BaseConversionContext::~BaseConversionContext() = default;
} // namespace Quorify
