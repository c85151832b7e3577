// The destructors of the run's service interfaces.

#include "RunState/RunServices.h"

namespace Quorify
{
IRunPostProcessor::~IRunPostProcessor() = default;
IRunReferenceUpdater::~IRunReferenceUpdater() = default;
} // namespace Quorify
