// The run's real services: the reference updater and the Blueprint post-processor behind the run's interfaces.

#include "Run/DefaultRunServices.h"

#include "PostProcessing/BlueprintPostProcessor.h"
#include "ReferenceUpdating/ReferenceUpdater.h"
#include "Utilities/PinLinkTracker.h"

#include <memory>
#include <utility>

namespace Quorify
{
namespace
{
// The run's reference updater: a ReferenceUpdater, which keeps plain pointers to the two types, with the handles
// that keep them alive while it works.
class FRunReferenceUpdater final : public IRunReferenceUpdater
{
public:
    // ReferencedType and ReplacementType are declared before Updater, so they are initialized
    // first and the raw pointers Updater receives come from the moved-in handles; declaring
    // Updater first would have it read handles not yet constructed.
    FRunReferenceUpdater(QuorificationContext& Context, std::shared_ptr<IQCW_UField> InReferencedType,
                         std::shared_ptr<IQCW_UField> InReplacementType, const ConversionContextManager* Manager,
                         std::shared_ptr<PinLinkTracker> Tracker)
        : ReferencedType(std::move(InReferencedType)), ReplacementType(std::move(InReplacementType)),
          Updater(Context, ReferencedType.get(), ReplacementType.get(), Manager, std::move(Tracker))
    {
    }

    void UpdateReferences(std::set<ObjectMessage, ObjectMessageLess>& ChangedAssets,
                          std::set<std::wstring>& UnreplacedTypes, FRecreatedObjects& Recreated) override
    {
        // Forwards to the wrapped updater unchanged; results land in the three caller-owned
        // containers.
        Updater.UpdateReferences(ChangedAssets, UnreplacedTypes, Recreated);
    }
    std::vector<IniReference> GetIniReferences() const override
    {
        const QRFY_TArray<IniReference> Found = Updater.GetIniReferences();
        // Copies the updater's QRFY_TArray result element by element into the std::vector the
        // interface returns.
        return std::vector<IniReference>(Found.begin(), Found.end());
    }
    std::vector<std::shared_ptr<IQCW_UBlueprint>> GetUpdatedBlueprints() const override
    {
        // Copies the updater's list of updated Blueprints into a std::vector of shared handles.
        return std::vector<std::shared_ptr<IQCW_UBlueprint>>(Updater.GetUpdatedBlueprints().begin(),
                                                             Updater.GetUpdatedBlueprints().end());
    }

private:
    std::shared_ptr<IQCW_UField> ReferencedType;
    std::shared_ptr<IQCW_UField> ReplacementType;
    // Holds plain pointers into the two handles above; as the last member it is destroyed before
    // them, since members are destroyed in reverse order.
    ReferenceUpdater Updater;
};
} // namespace

// Both factories are captureless lambdas, so the services hold no state of their own and each call
// builds a fresh object.
FRunServices MakeDefaultRunServices()
{
    FRunServices Services;
    Services.MakeReferenceUpdater = [](QuorificationContext& Context, std::shared_ptr<IQCW_UField> ReferencedType,
                                       std::shared_ptr<IQCW_UField> ReplacementType,
                                       const ConversionContextManager* Manager,
                                       std::shared_ptr<PinLinkTracker> Tracker) {
        return std::make_unique<FRunReferenceUpdater>(Context, std::move(ReferencedType), std::move(ReplacementType),
                                                      Manager, std::move(Tracker));
    };
    Services.MakePostProcessor = [](QuorificationContext& Context, std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                    BlueprintConversionContext& BlueprintContext,
                                    std::shared_ptr<PinLinkTracker> Tracker) -> std::shared_ptr<IRunPostProcessor> {
        // The post-processor gets raw pointers to Context and BlueprintContext, which must outlive
        // it; its Blueprint and tracker handles are moved in.
        return std::make_shared<BlueprintPostProcessor>(&Context, std::move(Blueprint), &BlueprintContext,
                                                        std::move(Tracker));
    };
    return Services;
}
} // namespace Quorify
