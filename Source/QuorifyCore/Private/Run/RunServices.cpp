#include "Run/RunServices.h"

#include "PostProcessing/BlueprintPostProcessor.h"

#include <memory>

namespace Quorify
{
IRunPostProcessor::~IRunPostProcessor() = default;
IRunReferenceUpdater::~IRunReferenceUpdater() = default;

FRunServices MakeDefaultRunServices()
{
    FRunServices Services;
    Services.MakePostProcessor = [](QuorificationContext& Context, std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                    BlueprintConversionContext& BlueprintContext,
                                    std::shared_ptr<PinLinkTracker> Tracker) -> std::shared_ptr<IRunPostProcessor> {
        return std::make_shared<BlueprintPostProcessor>(&Context, std::move(Blueprint), &BlueprintContext,
                                                        std::move(Tracker));
    };
    return Services;
}
} // namespace Quorify
