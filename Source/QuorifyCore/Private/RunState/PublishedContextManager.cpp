// The module-wide pointer to the context manager of the core that last collected a tree.

#include "RunState/PublishedContextManager.h"

namespace Quorify
{
ConversionContextManager* GConversionContextManager = nullptr;
} // namespace Quorify
