// The main run: from the backup session through emission, saving, build rules and compilation to the Blueprint
// updates and the completion report; an exception restores every file of the session.
#include "QuorifyCoreImpl.h"

#include "Backup/FileBackupManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreException.h"
#include "TextConversion.h"
#include "Utilities/PinLinkTracker.h"

#include <exception>

namespace Quorify
{
// True as soon as one Blueprint context is marked for requorification; false for a manager with no
// Blueprint contexts.
bool QuorifyCore::HasRequorifyContext(const ConversionContextManager& Manager)
{
    for (const auto& [Blueprint, Context] : Manager.BlueprintContexts)
    {
        if (Context.IsRequorify)
        {
            return true;
        }
    }
    return false;
}

// True when there is anything to write: any struct or enum context, an interface with functions,
// or a Blueprint with components, functions, variables or delegate binds; an interface without
// functions or a Blueprint with none of these four counts as empty.
bool QuorifyCore::HasContentToEmit(const ConversionContextManager& Manager)
{
    if (!Manager.StructContexts.empty() || !Manager.EnumContexts.empty())
    {
        return true;
    }
    for (const auto& [Interface, Context] : Manager.InterfaceContexts)
    {
        if (!Context.Functions.IsEmpty())
        {
            return true;
        }
    }
    for (const auto& [Blueprint, Context] : Manager.BlueprintContexts)
    {
        if (!Context.Components.IsEmpty() || !Context.Functions.IsEmpty() || !Context.Variables.IsEmpty() ||
            !Context.DelegateBinds.IsEmpty())
        {
            return true;
        }
    }
    return false;
}

// Every early exit and the failure path pass R to OnResult before returning it; on the normal path
// OnResult goes to CompleteQuorification instead.
Results QuorifyCore::Quorify(std::function<void(Results)> OnResult)
{
    Results R;
    R.Code = 1;
    // Captures R by reference, so it hands OnResult and the caller whatever Code and Message were
    // set just before the call.
    const auto Report = [&]() {
        if (OnResult)
        {
            OnResult(R);
        }
        return R;
    };
    if (!CurrentDependencies.IsValid())
    {
        R.Code = 2;
        R.Message = L"No assets to quorify. Quorification canceled.";
        return Report();
    }

    // Stays false until this run's BeginSession succeeds, so an exception thrown while committing
    // or starting a session never restores backups of a previous session.
    bool bRestoreOnFailure = false;
    try
    {
        IQCW_OstrelEngine& Engine = *GetHostEngine();
        // A manager left from an earlier run first commits its still open session, and a failed
        // commit ends the run before a new session starts; a first run creates the manager
        // instead.
        if (BackupManager)
        {
            if (BackupManager->IsSessionActive())
            {
                const BackupOperationResult BackupResult = BackupManager->CommitSession(true);
                if (!BackupResult.Success)
                {
                    R.Code = 2;
                    R.Message = L"BackupManager failed to commit, cleanup and delete backups from previous backup "
                                L"session: " +
                                BackupResult.Message.GetData();
                    return Report();
                }
            }
        }
        else
        {
            BackupManager = std::make_shared<FileBackupManager>(&Engine);
        }

        BackupConfig Config;
        Config.BackupRootDirectory = QRFY_FString(Engine.GetProjectStorageDir());
        Config.BackupRootDirectory.PathAppend(L"QuorifyBackups/");
        Config.MaxBackupSizeMB = 512;
        Config.VerifyBackupIntegrity = true;
        const BackupOperationResult BackupResult = BackupManager->BeginSession(Config);
        if (!BackupResult.Success)
        {
            R.Code = 2;
            R.Message = L"BackupManager failed to initialize backup system: " + BackupResult.Message.GetData();
            return Report();
        }
        // From here on the session holds this run's backups: only these may be restored on failure.
        bRestoreOnFailure = true;

        bQuorifying = true;
        ProgressTask = Engine.CreateProgressTask(8, L"Quorifying Blueprint...", true);
        ProgressTask->Initialize();
        ProgressTask->MakeDialog(false, true);

        // Every link of the run's Blueprints is recorded before anything changes, to be restored at the end.
        LinkTracker.reset();
        LinkTracker = std::make_shared<PinLinkTracker>();
        for (const std::shared_ptr<IQCW_UBlueprint>& Blueprint : CurrentDependencies.Blueprints)
        {
            LinkTracker->SaveAllPinLinksForBlueprint(*Blueprint);
        }
        // Interfaces are tracked too when a Blueprint generated them; a native interface class
        // fails the cast to a generated class and is skipped.
        for (const std::shared_ptr<IQCW_UClass>& Interface : CurrentDependencies.InterfaceClasses)
        {
            const auto Generated = std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Interface);
            const auto Blueprint =
                Generated ? std::dynamic_pointer_cast<IQCW_UBlueprint>(Generated->GetClassGeneratedBy()) : nullptr;
            if (Blueprint)
            {
                LinkTracker->SaveAllPinLinksForBlueprint(*Blueprint);
            }
        }

        EnterProgressFrame(L"Filling Conversion Contexts...");
        // Clearing the contexts and post-processors first keeps nothing from an earlier run in
        // what FillConversionContexts builds.
        ContextManager.Clear();
        PostProcessors.clear();
        FillConversionContexts();
        // Renames are copied before the early exit below, so a no-requorification result still
        // lists them.
        R.Renames.insert(R.Renames.end(), ContextManager.Renames.begin(), ContextManager.Renames.end());

        // Example: a run whose only Blueprint is requorified and has no components, functions,
        // variables or delegate binds, with no struct or enum, ends here with Code 4; nothing is
        // emitted or saved and the backup session opened above stays active.
        if (HasRequorifyContext(ContextManager) && !HasContentToEmit(ContextManager))
        {
            R.Code = 4;
            R.Message = L"No Requorification needed";
            if (OnResult)
            {
                OnResult(R);
            }
            FinishProgressTask();
            bQuorifying = false;
            return R;
        }

        EnterProgressFrame(L"Emitting Code...");
        EmitCode();

        EnterProgressFrame(L"Saving Files...");
        FRunFiles Files;
        SaveGeneratedFiles(R, Files);
        UpdateBuildRules(R, Files);

        // References are post-processed and modules compiled only when saving and the build-rule
        // update left R a success.
        if (R.IsSuccess())
        {
            PostProcessReferencesForNode(*CurrentDependencies.Root, true);
            CompileModules(R, Files);
        }
        if (R.IsSuccess())
        {
            EnterProgressFrame(L"Notifying Source Control...");
            if (!Files.SourceControlFiles.IsEmpty())
            {
                Engine.CheckOutOrAddFiles(Files.SourceControlFiles.ToStdVector());
            }
        }
        EnterProgressFrame(L"Updating Blueprints...");
        // The progress frame is entered even when the update is skipped, for a failed run or one
        // without Blueprints.
        if (R.IsSuccess() && !CurrentDependencies.Blueprints.empty())
        {
            RunBlueprintUpdateStage(R);
        }
        // CompleteQuorification runs whatever R holds; only the result lists wait for success.
        CompleteQuorification(R, OnResult);
        if (R.IsSuccess())
        {
            FillResultLists(R);
        }
        FinishProgressTask();
        bQuorifying = false;
        return R;
    }
    catch (const QuorifyCoreException& Exception)
    {
        // The exception's own results replace all of R, Code included.
        R = Exception.ToResults();
    }
    catch (const std::exception& Exception)
    {
        R.Code = 2;
        // The exception text is taken as UTF-8 and widened for the message.
        R.Message = Utf8ToWide(Exception.what());
    }
    // Restores only a session this run began that is still open; the outcome is appended to the
    // message either way.
    if (bRestoreOnFailure && BackupManager && BackupManager->IsSessionActive())
    {
        const BackupOperationResult RestoreResult = BackupManager->RestoreAllBackups();
        if (RestoreResult.Success)
        {
            R.Message += L"\n\nAll modified files have been restored to their original state.";
        }
        else
        {
            R.Message += L"\n\nAdditionally, backup restoration failed: " + RestoreResult.Message.GetData();
        }
    }
    OnQuorifyException(R, OnResult);
    return R;
}

// Shared ending of a failed run: the result lists are emptied, the message logged when a host
// engine is set, the progress task finished and the running flag cleared before OnResult sees R.
void QuorifyCore::OnQuorifyException(Results& R, std::function<void(Results)> OnResult)
{
    R.ClearLists();
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->Log(1, 2, L"Quorify Exception thrown! " + R.Message, L"" __FILE__, __LINE__);
    }
    FinishProgressTask();
    bQuorifying = false;
    if (OnResult)
    {
        OnResult(R);
    }
}
} // namespace Quorify
