// The Blueprint walks of a run: each converted Blueprint gets its post-processor and its re-parenting pass, then
// every post-processor of the run runs its main pass.
#include "Run/QuorifyCoreImpl.h"

#include "Dependencies/DependencyTreeWalk.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Utilities/PinLinkTracker.h"
#include "ValuePass/FamilyWalk.h"

namespace Quorify
{
// The walk goes children first, so a Blueprint is re-parented only after the nodes under it in the
// dependency tree. bRequorifyWalk picks which Blueprints are handled: only those whose context's
// IsRequorify matches it. With no root, nothing runs.
void QuorifyCore::PostProcessReferencesOfTree(bool bRequorifyWalk)
{
    if (CurrentDependencies.Root)
    {
        ForEachNodeChildrenFirst(*CurrentDependencies.Root, [this, bRequorifyWalk](DependencyNode& Node) {
            PostProcessReferencesForNode(Node, bRequorifyWalk);
        });
    }
}

void QuorifyCore::PostProcessReferencesForNode(DependencyNode& Node, bool bRequorifyWalk)
{
    // Structs, enums and interfaces in the tree have no post-processor, so only Blueprint nodes go
    // on.
    if (Node.DependencyType != EDependencyType::Blueprint)
    {
        return;
    }
    const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Node.Object);
    BlueprintConversionContext* Context = Blueprint ? ContextManager.GetContextForBlueprint(*Blueprint) : nullptr;
    // A Blueprint without a conversion context is not converted by this run and is passed over.
    // One whose IsRequorify differs belongs to the other walk, so each Blueprint is handled by at
    // most one of the two walks.
    if (Context == nullptr || Context->IsRequorify != bRequorifyWalk)
    {
        return;
    }
    const std::wstring Name = Blueprint->GetName();
    if (!RunServices.MakePostProcessor)
    {
        // Without a post-processor the Blueprint keeps its parent; the run says so instead of claiming the work.
        GetHostEngine()->Log(1, 3, L"Skipped post processing blueprint " + Name + L": no post-processor is available",
                             L"" __FILE__, __LINE__);
        SkippedPostProcessing.push_back(Name);
        return;
    }
    const FWorkingOn Working(*this, L"re-parenting", Name);
    // The task has two frames: one entered before the post-processor is made and re-parents, and
    // one after re-parenting is done.
    const std::shared_ptr<IQCW_ProgressTask> PostProcessSlowTask = StartProgressTask(
        2, bRequorifyWalk
               ? QRFY_FString::Printf(L"Requorifying: moving new changes to %s to C++ parent type...", Name.c_str())
               : QRFY_FString::Printf(L"Re-parenting %s to the Quorified type...", Name.c_str()));
    PostProcessSlowTask->EnterProgressFrame(1.0f, std::wstring());
    const std::shared_ptr<IRunPostProcessor> PostProcessor =
        RunServices.MakePostProcessor(RunContext, Blueprint, *Context, LinkTracker);
    // Kept for RunBlueprintUpdateStage, which runs each processor's main pass in the order of this
    // list, that is, in the children-first order of the walk.
    PostProcessors.push_back(PostProcessor);
    // Noted before anything of it changes, with what the change of its class reaches.
    FamilyWalk::NoteBeforeChange(RunContext, Blueprint);
    PostProcessor->ProcessReparenting();
    PostProcessSlowTask->EnterProgressFrame(1.0f, std::wstring());
    PostProcessSlowTask->Finish();
}

// The order matters: replicated-property validation is turned off, every non-requorify Blueprint
// is re-parented, split pins are recombined, and only then does each post-processor's main pass
// run. Validation is turned back on at the end.
void QuorifyCore::RunBlueprintUpdateStage(Results& R)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    Engine.ExecuteConsoleCommand(L"net.ValidateReplicatedPropertyRegistration 0");
    // Set back by the exception handler when the run ends before the second command.
    bReplicationValidationOff = true;
    PostProcessReferencesOfTree(false);
    RecombineSplitPins();

    // A success is only logged. Each failure logs, sets code 2 and replaces the message, so after
    // two failures R names only the later Blueprint.
    const IRunPostProcessor::FResultCallback OnResult = [&R](EPostProcessResult Result,
                                                             std::shared_ptr<IQCW_UBlueprint> Blueprint) {
        IQCW_OstrelEngine& Host = *GetHostEngine();
        const std::wstring Name = Blueprint ? Blueprint->GetName() : std::wstring();
        if (Result == EPostProcessResult::Success)
        {
            Host.Log(1, 4, L"Successfully post processed blueprint " + Name, L"" __FILE__, __LINE__);
            return;
        }
        Host.Log(1, 2, L"Failed to post process blueprint " + Name, L"" __FILE__, __LINE__);
        R.Code = 2;
        R.Message = QRFY_FString::Printf(L"Failed to post process blueprint { %s }. See Output Log for details",
                                         Name.c_str())
                        .GetData();
    };
    // The walks may not append while the list is walked: take the list as it stands.
    const std::vector<std::shared_ptr<IRunPostProcessor>> Processors = PostProcessors;
    for (const std::shared_ptr<IRunPostProcessor>& PostProcessor : Processors)
    {
        const std::shared_ptr<IQCW_UBlueprint> Blueprint = PostProcessor->GetBlueprint();
        const std::wstring Name = Blueprint ? Blueprint->GetName() : std::wstring();
        const FWorkingOn Working(*this, L"post-processing", Name);
        const std::shared_ptr<IQCW_ProgressTask> PostProcessSlowTask =
            StartProgressTask(2, QRFY_FString::Printf(L"Post-processing %s...", Name.c_str()));
        PostProcessSlowTask->EnterProgressFrame(1.0f, std::wstring());
        PostProcessor->Process(OnResult);
        PostProcessSlowTask->EnterProgressFrame(1.0f, std::wstring());
        PostProcessSlowTask->Finish();
    }
    // Reached only when no pass throws; otherwise the flag stays true for the exception handler.
    Engine.ExecuteConsoleCommand(L"net.ValidateReplicatedPropertyRegistration 1");
    bReplicationValidationOff = false;
}

// Each tracked Blueprint with at least one node holding split pins is noted as an editor change
// before the tracker recombines the pins, so the note comes before the change.
void QuorifyCore::RecombineSplitPins()
{
    for (const BPConnectionContainer& Tracked : LinkTracker->Blueprints)
    {
        const bool bHasSplitPins = Tracked.Nodes.ContainsByPredicate(
            [](const NodeConnectionContainer& Node) { return !Node.SplitPins.IsEmpty(); });
        if (Tracked.Blueprint && bHasSplitPins)
        {
            RunContext.NoteEditorChange(std::const_pointer_cast<IQCW_UBlueprint>(Tracked.Blueprint));
        }
    }
    LinkTracker->RecombineAllSplitPins();
}
} // namespace Quorify
