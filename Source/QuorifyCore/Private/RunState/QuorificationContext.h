#pragma once

#include "Host/QCW_Fwd.h"
#include "QRFY_TArray.h"
#include "RunState/ConfigSoftProperties.h"
#include "RunState/QuorifiedTypeIndex.h"

#include <functional>
#include <memory>

namespace Quorify
{
// The run context that reference updating and post-processing receive: the engine, the assets queued for the host,
// the actions deferred to the end of the run, the native types converted types are looked up in and the
// configuration properties its reference updates look in.
struct QuorificationContext
{
    QuorificationContext() = default;
    ~QuorificationContext() = default;

    // Appends the asset unless an equal handle (host identity) is queued already.
    void AddAsset(std::shared_ptr<IQCW_UObject> Asset);
    void DeferAction(std::function<void()> Action);

    std::shared_ptr<IQCW_OstrelEngine> Engine;
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Assets;
    QRFY_TArray<std::function<void()>> DeferredActions;
    QuorifiedTypeIndex QuorifiedTypes;
    ConfigSoftProperties ConfigProperties;
};
} // namespace Quorify
