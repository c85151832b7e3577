#pragma once

#include "RunState/RunServices.h"

namespace Quorify
{
// The run's ReferenceUpdater and BlueprintPostProcessor.
FRunServices MakeDefaultRunServices();
} // namespace Quorify
