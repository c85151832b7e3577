#include "Run/RunServices.h"

#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Objects.h"
#include "QRFY_TArray.h"

#include <utility>

namespace Quorify
{
IRunPostProcessor::~IRunPostProcessor() = default;
IRunReferenceUpdater::~IRunReferenceUpdater() = default;

namespace
{
class FReportingPostProcessor final : public IRunPostProcessor
{
public:
    explicit FReportingPostProcessor(std::shared_ptr<IQCW_UBlueprint> InBlueprint) : Blueprint(std::move(InBlueprint))
    {
    }

    std::shared_ptr<IQCW_UBlueprint> GetBlueprint() const override { return Blueprint; }
    void ProcessReparenting() override {}
    void Process(FResultCallback OnResult) override
    {
        if (OnResult)
        {
            OnResult(EPostProcessResult::Success, Blueprint);
        }
    }

private:
    std::shared_ptr<IQCW_UBlueprint> Blueprint;
};

class FNoReferenceUpdates final : public IRunReferenceUpdater
{
public:
    void UpdateReferences(std::set<ObjectMessage, ObjectMessageLess>&, std::set<std::wstring>&) override {}
    std::vector<IniReference> GetIniReferences() const override { return {}; }
    std::vector<std::shared_ptr<IQCW_UBlueprint>> GetUpdatedBlueprints() const override { return {}; }
};

void GatherPackageReferencers(const std::shared_ptr<IQCW_UObject>& Asset,
                              const std::function<void(std::shared_ptr<IQCW_UObject>)>& Visitor)
{
    IQCW_OstrelEngine* Engine = GetHostEngine();
    if (!Asset || Engine == nullptr)
    {
        return;
    }
    const std::shared_ptr<IQCW_UPackage> Package = Asset->GetPackage();
    if (!Package)
    {
        return;
    }
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers;
    Engine->GetAssetReferencers(Package->GetPathName(), Referencers);
    for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
    {
        if (Referencer)
        {
            Visitor(Referencer);
        }
    }
}
} // namespace

FRunServices MakeDefaultRunServices()
{
    FRunServices Services;
    Services.MakePostProcessor = [](QuorificationContext&, std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                    BlueprintConversionContext&, std::shared_ptr<PinLinkTracker>) {
        return std::make_shared<FReportingPostProcessor>(std::move(Blueprint));
    };
    Services.MakeReferenceUpdater = [](QuorificationContext&, std::shared_ptr<IQCW_UField>,
                                       std::shared_ptr<IQCW_UField>, const ConversionContextManager*,
                                       std::shared_ptr<PinLinkTracker>) {
        return std::make_unique<FNoReferenceUpdates>();
    };
    Services.GatherReferencers = GatherPackageReferencers;
    return Services;
}
} // namespace Quorify
