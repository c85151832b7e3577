#pragma once

// What the conversion run asks of the Blueprint post-processor and the reference updater. The run reaches them
// only through these interfaces and the factories of FRunServices, so that those subsystems plug in by supplying
// their factories (Run/DefaultRunServices.h builds the real ones). Both are handed the run's PinLinkTracker.

#include "Host/QCW_Fwd.h"
#include "Results.h"
#include "RunState/RecreatedObjects.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
struct BlueprintConversionContext;
class ConversionContextManager;
struct QuorificationContext;
class PinLinkTracker;

// Outcome a post-processor reports for its Blueprint.
enum class EPostProcessResult : uint8_t
{
    Success = 0,
    Failure = 1
};

// Moves one converted Blueprint onto its native parent and cleans it up against it.
class IRunPostProcessor
{
public:
    using FResultCallback = std::function<void(EPostProcessResult, std::shared_ptr<IQCW_UBlueprint>)>;

    virtual ~IRunPostProcessor();

    virtual std::shared_ptr<IQCW_UBlueprint> GetBlueprint() const = 0;
    virtual void ProcessReparenting() = 0;
    // Runs the main passes; on completion calls OnResult (when not empty) with the outcome and the Blueprint.
    virtual void Process(FResultCallback OnResult) = 0;
};

// Re-points the references to one converted type in the assets that refer to it. Each asset it is about to change is
// noted first (QuorificationContext::NoteEditorChange), so that a failed run names it for the user to reload.
class IRunReferenceUpdater
{
public:
    virtual ~IRunReferenceUpdater();

    // Each data asset made anew goes into Recreated as it is made: the caller hands them over (HandOverRecreated).
    virtual void UpdateReferences(std::set<ObjectMessage, ObjectMessageLess>& ChangedAssets,
                                  std::set<std::wstring>& UnreplacedTypes, FRecreatedObjects& Recreated) = 0;
    virtual std::vector<IniReference> GetIniReferences() const = 0;
    // The Blueprints the updates changed; each is compiled twice by the completion step.
    virtual std::vector<std::shared_ptr<IQCW_UBlueprint>> GetUpdatedBlueprints() const = 0;
};

// The factories the run uses. A post-processor or reference-updater factory left empty means that component is
// not available: the run skips its step, logs that it did and names what it skipped in its results.
struct FRunServices
{
    std::function<std::shared_ptr<IRunPostProcessor>(QuorificationContext& Context,
                                                     std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                                     BlueprintConversionContext& BlueprintContext,
                                                     std::shared_ptr<PinLinkTracker> Tracker)>
        MakePostProcessor;
    std::function<std::unique_ptr<IRunReferenceUpdater>(
        QuorificationContext& Context, std::shared_ptr<IQCW_UField> ReferencedType,
        std::shared_ptr<IQCW_UField> ReplacementType, const ConversionContextManager* Manager,
        std::shared_ptr<PinLinkTracker> Tracker)>
        MakeReferenceUpdater;
};
} // namespace Quorify
