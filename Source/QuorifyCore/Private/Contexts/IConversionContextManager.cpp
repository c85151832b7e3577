// The context manager interface's destructor, defined once so that the module exports its virtual table.

#include "IConversionContextManager.h"

namespace Quorify
{
// Defined here so that the module exports the interface's table of virtual operations.
IConversionContextManager::~IConversionContextManager()
{
}
} // namespace Quorify
