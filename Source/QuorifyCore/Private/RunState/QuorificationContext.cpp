// The run context's queue of assets for the host, each held once, and its actions deferred to the end of the run.

#include "RunState/QuorificationContext.h"

#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"

#include <utility>

namespace Quorify
{
void QuorificationContext::AddAsset(std::shared_ptr<IQCW_UObject> Asset)
{
    Assets.AddUnique(std::move(Asset));
}

void QuorificationContext::DeferAction(std::function<void()> Action)
{
    DeferredActions.Add(std::move(Action));
}
} // namespace Quorify
