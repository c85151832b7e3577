#include "IConversionContextManager.h"

namespace Quorify
{
// Defined here so that the module exports the interface's table of virtual operations.
IConversionContextManager::~IConversionContextManager()
{
}
} // namespace Quorify
