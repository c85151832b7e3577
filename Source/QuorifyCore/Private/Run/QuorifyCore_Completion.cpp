// The completion step: references to the converted types are re-pointed to their native replacements, the
// touched Blueprints recompiled, queued work finished, pin links restored and unreplaced types reported; and how the
// run tells its result, once its session's state on disk is final.
#include "Run/QuorifyCoreImpl.h"

#include "Backup/BackupQuotes.h"
#include "Backup/FileBackupManager.h"
#include "Dependencies/DependencyTreeWalk.h"
#include "Dependencies/NodeKindDispatch.h"
#include "Foundation/MessageLists.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/NativeTypes.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Utilities/PinLinkTracker.h"
#include "ValuePass/KeptValues.h"

#include <utility>

namespace Quorify
{
void QuorifyCore::CompleteQuorification(Results& R, std::function<void(Results)> OnResult)
{
    if (R.IsSuccess())
    {
        IQCW_OstrelEngine& Engine = *GetHostEngine();
        Engine.SearchAllAssets(true);
        RunContext.ConfigProperties.Reset();
        BlueprintsToRecompile.clear();
        if (CurrentDependencies.Root)
        {
            // The data assets the updates make anew take their old objects' references in one walk of the editor's
            // objects once every update is done, also when one throws (the new objects stand where the old ones were).
            FRecreatedObjects Recreated;
            try
            {
                ForEachNodeChildrenFirst(*CurrentDependencies.Root, [this, &R, &Recreated](DependencyNode& Node) {
                    UpdateReferencesForNode(Node, R, Recreated);
                });
            }
            catch (...)
            {
                // The update's own failure is the run's to report, not a failure of this hand-over.
                try
                {
                    HandOverRecreated(Engine, Recreated);
                }
                catch (...)
                {
                }
                throw;
            }
            HandOverRecreated(Engine, Recreated);
        }
        // The levels whose placed instances the run changed, which no reference update reaches when they place only
        // a descendant of a converted Blueprint: the host saves them with the assets the updates changed.
        for (const std::shared_ptr<IQCW_UObject>& Package : RunContext.InstancePackages)
        {
            Package->MarkPackageDirty();
            R.UpdatedAssets.insert(ObjectMessage(Package));
        }
        for (const std::shared_ptr<IQCW_UBlueprint>& Blueprint : BlueprintsToRecompile)
        {
            Engine.CompileBlueprint(Blueprint, CompileOptions::SkipGarbageCollection);
        }
        for (const std::shared_ptr<IQCW_UObject>& Asset : RunContext.Assets)
        {
            Engine.FinalizeTouchedAsset(Asset);
        }
        RunContext.Assets.Empty();
        RunContext.DeferredActions.RunAll();
        LinkTracker->RestoreAllPinLinks();
        for (const std::shared_ptr<IQCW_UBlueprint>& Blueprint : BlueprintsToRecompile)
        {
            Engine.CompileBlueprint(Blueprint, CompileOptions::SkipGarbageCollection);
        }
        // Every compile and change of class is done: each object whose class the run changed takes back what it held,
        // and the host saves the packages of those whose values changed with the rest (an editor preview's transient
        // package is no asset's).
        const std::shared_ptr<IQCW_UObject> Transient = Engine.GetTransientPackage();
        for (const std::shared_ptr<IQCW_UObject>& Object : PutBackRunValues(RunContext, ContextManager))
        {
            if (const std::shared_ptr<IQCW_UObject> Package = Object->GetPackage(); Package && !(Package == Transient))
            {
                Package->MarkPackageDirty();
                R.UpdatedAssets.insert(ObjectMessage(Package));
            }
        }
    }
    // What post-processing could not follow is as unreplaced as a reference the updates could not re-point. A run that
    // failed stays a failure with its own message.
    R.UnreplacedTypes.insert(RunContext.UnfollowedValues.begin(), RunContext.UnfollowedValues.end());
    if (R.IsSuccess() && !R.UnreplacedTypes.empty())
    {
        R.Code = 3;
        // A few of them, then how many more: the results list every one.
        R.Message = L"Quorification completed but could not replace the following referenced types:\n" +
                    MessageLists::FewThenCount(R.UnreplacedTypes, L"\n", MessageLists::FewItems, L"\n");
        if (R.UnreplacedTypes.size() > MessageLists::FewItems)
        {
            R.Message += L", each in the run's results";
        }
        R.Message += L"\n\nPlease contact Pelmora for assistance!";
    }
    if (R.IsSuccess())
    {
        AppendSkippedStepsNote(R);
    }
    if (OnResult)
    {
        OnResult(R);
    }
}

void QuorifyCore::UpdateReferencesForNode(DependencyNode& Node, Results& R, FRecreatedObjects& Recreated)
{
    const std::wstring Name = Node.Object ? Node.Object->GetName() : std::wstring();
    const FWorkingOn Working(*this, L"updating the references to", Name);
    const std::shared_ptr<IQCW_ProgressTask> Task =
        StartProgressTask(2, QRFY_FString::Printf(L"Updating references to %s...", Name.c_str()));
    Task->EnterProgressFrame(1.0f, std::wstring());

    // A node without a context (a Blueprint function library) or without an asset is passed over.
    ConvertedAssetPlan& Plan = RunContext.Plan;
    std::shared_ptr<IQCW_UField> Referenced;
    bool bHasContext = false;
    if (Node.Object)
    {
        VisitByKind<QuorifyCoreImplException>(
            Node, L"Unknown node type",
            KindHandlers{
                [&](const std::shared_ptr<IQCW_UBlueprint>& Blueprint) {
                    if (ContextManager.GetContextForBlueprint(*Blueprint) != nullptr)
                    {
                        bHasContext = true;
                        Referenced = Blueprint->GetGeneratedClass();
                    }
                },
                [&](const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct) {
                    if (ContextManager.GetContextForStruct(*Struct) != nullptr)
                    {
                        bHasContext = true;
                        Referenced = Struct;
                    }
                },
                [&](const std::shared_ptr<IQCW_UUserDefinedEnum>& Enum) {
                    if (ContextManager.GetContextForEnum(*Enum) != nullptr)
                    {
                        bHasContext = true;
                        Referenced = Enum;
                    }
                },
                [&](const std::shared_ptr<IQCW_UClass>& Interface) {
                    if (ContextManager.GetContextForInterface(*Interface) != nullptr)
                    {
                        bHasContext = true;
                        Referenced = Interface;
                    }
                },
            });
    }
    if (bHasContext)
    {
        // The native type the run's plan holds for the asset, found once after the compile.
        UpdateReferencesToType(Referenced, Plan.NativeTypeOf(ContextManager, *Node.Object), &ContextManager,
                               LinkTracker, R, Recreated);
    }
    Task->EnterProgressFrame(1.0f, std::wstring());
    Task->Finish();
}

void QuorifyCore::UpdateReferencesToType(std::shared_ptr<IQCW_UField> ReferencedType,
                                         std::shared_ptr<IQCW_UField> ReplacementType,
                                         const ConversionContextManager* Manager,
                                         std::shared_ptr<PinLinkTracker> Tracker, Results& R,
                                         FRecreatedObjects& Recreated)
{
    // Without a native replacement or a reference updater the assets keep pointing at the converted type; the run
    // says so, naming the asset (a Blueprint rather than its generated class).
    const wchar_t* SkipReason = !ReplacementType                     ? L"no native type replaced it"
                                : !RunServices.MakeReferenceUpdater ? L"no reference updater is available"
                                                                    : nullptr;
    if (SkipReason != nullptr)
    {
        const auto Class = std::dynamic_pointer_cast<IQCW_UClass>(ReferencedType);
        const std::shared_ptr<IQCW_UObject> Asset = Class ? Class->GetClassGeneratedBy() : nullptr;
        const std::wstring Name = Asset ? Asset->GetName() : ReferencedType->GetName();
        GetHostEngine()->Log(1, 3, L"Skipped updating references to " + Name + L": " + SkipReason,
                             L"" __FILE__, __LINE__);
        (ReplacementType ? SkippedReferenceUpdates : UnreplacedConvertedTypes).push_back(Name);
        return;
    }
    // The updater notes each asset in the run context before it changes it.
    std::unique_ptr<IRunReferenceUpdater> Updater =
        RunServices.MakeReferenceUpdater(RunContext, ReferencedType, ReplacementType, Manager, std::move(Tracker));
    Updater->UpdateReferences(R.UpdatedAssets, R.UnreplacedTypes, Recreated);
    std::vector<IniReference> IniReferences = Updater->GetIniReferences();
    if (!IniReferences.empty())
    {
        R.IniReferences[ReferencedType->GetPathName()] = std::move(IniReferences);
    }
    for (const std::shared_ptr<IQCW_UBlueprint>& Blueprint : Updater->GetUpdatedBlueprints())
    {
        BlueprintsToRecompile.insert(Blueprint);
    }
}

void QuorifyCore::FillResultLists(Results& R)
{
    // The package of each converted asset, with the C++ name of the native type that replaced it when one is found.
    ConvertedAssetPlan& Plan = RunContext.Plan;
    const auto Entry = [&](const std::shared_ptr<IQCW_UObject>& Asset, bool bHasContext) {
        const std::shared_ptr<IQCW_UField> Native =
            Asset && bHasContext ? Plan.NativeTypeOf(ContextManager, *Asset) : nullptr;
        std::shared_ptr<IQCW_UObject> Package = Asset ? Asset->GetPackage() : nullptr;
        if (!Native)
        {
            return ObjectMessage(std::move(Package));
        }
        const auto* Struct = dynamic_cast<const IQCW_UStruct*>(Native.get());
        return ObjectMessage(std::move(Package), Struct != nullptr ? CppNameOf(*Struct) : Native->GetName());
    };
    const ConversionContextManager& Manager = ContextManager;
    for (const std::shared_ptr<IQCW_UBlueprint>& Blueprint : CurrentDependencies.Blueprints)
    {
        R.ConvertedBlueprints.push_back(Entry(Blueprint, Blueprint && Manager.GetContextForBlueprint(*Blueprint)));
    }
    for (const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct : CurrentDependencies.Structs)
    {
        R.ConvertedTypes.push_back(Entry(Struct, Struct && Manager.GetContextForStruct(*Struct)));
    }
    for (const std::shared_ptr<IQCW_UUserDefinedEnum>& Enum : CurrentDependencies.Enums)
    {
        R.ConvertedTypes.push_back(Entry(Enum, Enum && Manager.GetContextForEnum(*Enum)));
    }
    for (const std::shared_ptr<IQCW_UClass>& Interface : CurrentDependencies.InterfaceClasses)
    {
        R.ConvertedTypes.push_back(Entry(Interface, Interface && Manager.GetContextForInterface(*Interface)));
    }
}
QuorifyCore::FRunReport::~FRunReport()
{
    if (bArmed && Core.BackupManager && Core.BackupManager->IsSessionActive())
    {
        Core.BackupManager->MarkSessionFinished();
    }
}

void QuorifyCore::FRunReport::Tell()
{
    // Nothing is backed up once the host hears the result: the session's state on disk is final before it does.
    Core.RunContext.BackUpPackage = nullptr;
    const bool bRunKept = FinishSession();
    if (!R.IsSuccess())
    {
        // Every message of a run that changed the editor names what it changed, and what to do.
        Core.AppendEditorChangesNote(R, bRunKept);
    }
    if (bRunKept)
    {
        Core.AppendPackagesNotBackedUpNote(R);
    }
    bTold = true;
    bToldSuccess = R.IsSuccess();
    ToldMessage = R.Message;
    if (!OnResult)
    {
        return;
    }
    try
    {
        OnResult(R);
    }
    catch (...)
    {
        // The host heard the result: the run is neither undone nor told again, whatever the callback threw.
        CallbackFailure = ResultsOfCurrentException();
    }
}

void QuorifyCore::AppendToldNotes(Results& R, bool bToldSuccess) const
{
    if (bToldSuccess)
    {
        R.Message += L"\n\nThe run's files are kept, as its success had been reported.";
    }
    AppendEditorChangesNote(R, bToldSuccess);
}

void QuorifyCore::AnswerCallbackFailure(Results& R, const FRunReport& Report)
{
    // What the callback threw first, then what it had heard: a failure's message names what the run changed in the
    // editor already, a success's is followed by that. The run ended as it was told; only its queued work is dropped.
    const Results& Failure = Report.GetCallbackFailure();
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->Log(1, 2, L"The host's callback failed on hearing the run's result: " + Failure.Message,
                    L"" __FILE__, __LINE__);
    }
    R = Failure;
    R.Code = 2;
    if (!Report.GetToldMessage().empty())
    {
        R.Message += L"\n\n" + Report.GetToldMessage();
    }
    if (Report.WasSuccessTold())
    {
        AppendToldNotes(R, true);
    }
    RecoverFromException(R, false, true);
    R.ClearLists();
}

bool QuorifyCore::FRunReport::FinishSession()
{
    const bool bSucceeded = R.IsSuccess();
    const std::shared_ptr<FileBackupManager>& Manager = Core.BackupManager;
    if (!std::exchange(bArmed, false) || !Manager || !Manager->IsSessionActive())
    {
        return bSucceeded;
    }
    const BackupOperationResult Marked = Manager->MarkSessionFinished();
    if (!bSucceeded || (Marked.Success && Marked.Message.IsEmpty()))
    {
        return bSucceeded;
    }
    // A run that succeeded but whose session could not be marked finished as it should be is no success. What it says
    // is what the next start does with the session, which keeps every other note of the run.
    const bool bKept = Manager->NextStart() == FileBackupManager::ENextStart::KeepsTheRun;
    std::wstring Message = L"Quorification completed, but its backup session could not be closed: " +
                           Marked.Message.GetData() +
                           (bKept ? L".\n\nThe converted files are kept; restoring the backup session undoes the run."
                                  : L".\n\nThe next start rolls the run back: it puts every file the run changed back "
                                    L"as it was before the run, the files of the packages it changed among them.");
    if (!R.Message.empty())
    {
        Message += L"\n\n" + R.Message;
    }
    R.Code = 2;
    R.Message = std::move(Message);
    return bKept;
}

void QuorifyCore::AppendPackagesNotBackedUpNote(Results& R) const
{
    const QRFY_TArray<QRFY_FString> NotBackedUp =
        BackupManager ? BackupManager->PackagesNotBackedUp() : QRFY_TArray<QRFY_FString>();
    if (NotBackedUp.IsEmpty())
    {
        return;
    }
    R.Message += QRFY_FString::Printf(L"%sThe files of these packages could not be backed up, so restoring the backup "
                                      L"session will not put them back: %s. To undo the run, put them back from source "
                                      L"control or a copy of your own.",
                                      R.Message.empty() ? L"" : L"\n\n",
                                      *BackupQuotes::QuoteList(NotBackedUp, L"; ", BackupQuotes::FewItems))
                     .GetData();
}
} // namespace Quorify
