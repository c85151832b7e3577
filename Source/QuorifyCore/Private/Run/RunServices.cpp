#include "Run/RunServices.h"

#include <memory>

namespace Quorify
{
IRunPinLinkTracker::~IRunPinLinkTracker() = default;
IRunPostProcessor::~IRunPostProcessor() = default;
IRunReferenceUpdater::~IRunReferenceUpdater() = default;

namespace
{
class FNoPinLinks final : public IRunPinLinkTracker
{
public:
    void SaveAllPinLinksForBlueprint(std::shared_ptr<IQCW_UBlueprint>) override {}
    void RecombineAllSplitPins() override {}
    void RestoreAllPinLinks() override {}
};
} // namespace

FRunServices MakeDefaultRunServices()
{
    FRunServices Services;
    Services.MakePinLinkTracker = [] { return std::make_shared<FNoPinLinks>(); };
    return Services;
}
} // namespace Quorify
