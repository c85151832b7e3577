// The main run: from the backup session through emission, saving, build rules and compilation to the Blueprint
// updates and the completion report; an exception restores every file of the session.
#include "Run/QuorifyCoreImpl.h"

#include "Backup/BackupManifest.h"
#include "Backup/BackupQuotes.h"
#include "Backup/FileBackupManager.h"
#include "Dependencies/DependencyTreeWalk.h"
#include "Foundation/MessageLists.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ModuleUtilities.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Parsing/NativeHeaderLookup.h"
#include "StringUtilities.h"
#include "TextConversion.h"
#include "Utilities/PinLinkTracker.h"
#include "ValuePass/DescendantMembers.h"
#include "ValuePass/FamilyWalk.h"
#include "ValuePass/KeptValues.h"

#include <exception>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
BackupConfig QuorifyCore::MakeBackupConfig(IQCW_OstrelEngine& Engine)
{
    BackupConfig Config;
    Config.BackupRootDirectory = QRFY_FString(Engine.GetProjectStorageDir());
    Config.BackupRootDirectory.PathAppend(L"QuorifyBackups/");
    Config.MaxBackupSizeMB = 512;
    Config.VerifyBackupIntegrity = true;
    return Config;
}

std::shared_ptr<FileBackupManager> QuorifyCore::MakeBackupManager(IQCW_OstrelEngine& Engine) const
{
    return std::make_shared<FileBackupManager>(&Engine, BackupFileSystem,
                                               BackupManifestBytes > 0 ? BackupManifestBytes
                                                                       : BackupManifest::MaxFileBytes);
}

QRFY_TArray<QRFY_FString> QuorifyCore::BuildRulesFilesOfTree()
{
    // Each node's module as its one record of files names it.
    std::set<QRFY_FString> Files;
    if (CurrentDependencies.Root)
    {
        ForEachDistinctNodeChildrenFirst(*CurrentDependencies.Root, [&](const DependencyNode& Node) {
            if (Node.ShouldConvert() && !FilesOf(Node).ModulePath.IsEmpty())
            {
                Files.insert(FilesOf(Node).ModulePath);
            }
        });
    }
    return QRFY_TArray<QRFY_FString>(Files);
}

QRFY_TArray<QRFY_FString> QuorifyCore::FilesToBackUpOfTree()
{
    // The files of each output emission makes, as its one record of files names them.
    std::set<QRFY_FString> Files;
    if (CurrentDependencies.Root)
    {
        ForEachDistinctNodeChildrenFirst(*CurrentDependencies.Root, [&](const DependencyNode& Node) {
            if (Node.ShouldConvert() && Node.Object)
            {
                Files.insert(FilesOf(Node).HeaderPath);
                Files.insert(FilesOf(Node).SourcePath);
            }
        });
    }
    for (const QRFY_FString& BuildRules : BuildRulesFilesOfTree())
    {
        Files.insert(BuildRules);
    }
    return QRFY_TArray<QRFY_FString>(Files);
}

std::vector<std::wstring> QuorifyCore::ProjectTypeFolders()
{
    // The folders of the modules the run writes into, and those of every other module of the project: a header the
    // output includes, directly or through a header of its merge target, may come from any of them.
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    std::set<std::wstring> Folders;
    for (const QRFY_FString& BuildRules : BuildRulesFilesOfTree())
    {
        Folders.insert(Engine.GetPath(BuildRules.GetData()));
    }
    const std::wstring SourceFolder = Engine.ConvertRelativePathToFull(Engine.GetProjectSourceDir());
    const std::wstring PluginsFolder =
        Engine.ConvertRelativePathToFull(Engine.GetPath(Engine.GetProjectFilePath()) + L"/Plugins");
    for (std::wstring Folder : {SourceFolder, PluginsFolder})
    {
        while (Folder.size() > 1 && Folder.back() == L'/')
        {
            Folder.pop_back();
        }
        if (!Folder.empty() && Engine.DirectoryExists(Folder))
        {
            Folders.insert(Folder);
        }
    }
    // A folder inside another one listed is read with it.
    std::vector<std::wstring> Outermost;
    for (const std::wstring& Folder : Folders)
    {
        if (Outermost.empty() || !Folder.starts_with(Outermost.back() + L"/"))
        {
            Outermost.push_back(Folder);
        }
    }
    return Outermost;
}

QuorifyCore::FRunningScope::~FRunningScope()
{
    try
    {
        End();
    }
    catch (...)
    {
        // Already on a way out that reports its own outcome; a host that fails to close its progress task
        // changes nothing of it.
    }
}

void QuorifyCore::FRunningScope::Begin()
{
    Core->bQuorifying = true;
    Core->ProgressTask = StartProgressTask(8, QRFY_FString(L"Quorifying Blueprint..."));
}

void QuorifyCore::FRunningScope::End()
{
    if (Core != nullptr && Core->bQuorifying)
    {
        Core->bQuorifying = false;
        Core->FinishProgressTask();
    }
}

void QuorifyCore::UpdateBlueprints(Results& R)
{
    EnterProgressFrame(L"Updating Blueprints...");
    if (R.IsSuccess() && !CurrentDependencies.Blueprints.empty())
    {
        RunBlueprintUpdateStage(R);
    }
    else if (R.IsSuccess())
    {
        // No Blueprint is converted, but other Blueprints may split pins of a converted struct: recombined before
        // the references are re-pointed, split again at the end.
        RecombineSplitPins();
    }
}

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

Results QuorifyCore::Quorify(std::function<void(Results)> OnResult)
{
    const ModuleUtilities::ListingScope Listings;
    Results R;
    R.Code = 1;
    ForgetPreviousRun();
    // The host hears R once, when the run tells it; every way out of RunAndTell tells it.
    FRunReport Report(*this, R, std::move(OnResult));
    RunAndTell(R, Report);
    if (Report.CallbackThrew())
    {
        AnswerCallbackFailure(R, Report);
    }
    return R;
}

void QuorifyCore::RunAndTell(Results& R, FRunReport& Report)
{
    if (!CurrentDependencies.IsValid())
    {
        R.Code = 2;
        R.Message = L"No assets to quorify. Quorification canceled.";
        // The user learns why the last preparation found nothing, and what to do.
        R.Message += LastPreparationFailure.empty()
                         ? L" Choose a Blueprint, a user-defined struct or a user-defined enum to quorify first."
                         : L" " + LastPreparationFailure;
        Report.Tell();
        return;
    }

    FRunningScope Running(*this);
    bool bRestoreOnFailure = false;
    try
    {
        if (!CheckNodesAreReady(R) || !OpenBackupSession(R))
        {
            Report.Tell();
            return;
        }
        // From here on the session holds this run's backups: only these may be restored on failure.
        bRestoreOnFailure = true;
        Report.Arm();
        Running.Begin();
        RunWork = L"walking the assets around what it converts";
        PlanConvertedAssets();
        FillRunContexts(R);
        if (NothingToRequorify(R))
        {
            Report.Tell();
            Running.End();
            return;
        }
        // Before the run's first change: the values of every object whose class it changes, put back at its end; then
        // the package files of every asset the plan names, what the value pass reached included.
        RunWork = L"recording the values of the objects it changes";
        RecordRunValues(RunContext, ContextManager);
        RunWork = L"backing up the package files of the assets it changes";
        BackUpPlannedPackages();
        RunOutputStages(R);
        UpdateBlueprints(R);
        CompleteQuorification(R, Report.AsCallback());
        if (R.IsSuccess())
        {
            FillResultLists(R);
        }
        bKeepSessionBackups = !R.IsSuccess();
        Running.End();
        return;
    }
    catch (...)
    {
        R = ResultsOfCurrentException();
    }
    OnQuorifyException(R, Report, bRestoreOnFailure, Running);
}

void QuorifyCore::DescribeStop(Results& R) const
{
    const DependencyNode* Root = CurrentDependencies.Root.get();
    const std::wstring Converted = Root != nullptr && Root->Object ? Root->Object->GetName() : L"the chosen asset";
    R.Message += StringUtilities::Printf(
        L"\n\nQuorify stopped converting %s while %s. Fix what the message above names, then run Quorify again; if it "
        L"names nothing in the project, send the log and the crash report (QuorifyCore.zip, when one was written) to "
        L"Pelmora.",
        Converted.c_str(), RunWork.empty() ? L"preparing the run" : RunWork.c_str());
}

void QuorifyCore::ForgetPreviousRun()
{
    // Work and notes of an earlier run never carry into this one.
    RunWork.clear();
    RunContext.Assets.Empty();
    RunContext.DeferredActions.Empty();
    RunContext.ForgetEditorChanges();
    RunContext.UnfollowedValues.clear();
    RunContext.Plan.Reset();
    RunContext.KeptValues.reset();
    SkippedPostProcessing.clear();
    SkippedReferenceUpdates.clear();
    UnreplacedConvertedTypes.clear();
    RunContext.BackUpPackage = nullptr;
    QuorifiedTypes.Reset();
}

bool QuorifyCore::OpenBackupSession(Results& R)
{
    // Where every output goes is worked out once, for the session's reservation and every stage after it.
    IndexMergeTargetSources();
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    if (BackupManager)
    {
        if (BackupManager->NextStart() == FileBackupManager::ENextStart::RollsBack)
        {
            // The previous run's session is still marked unfinished: ended as it is, it is rolled back as this session
            // begins, as that run's message said the next start would.
            BackupManager->ResetSession();
        }
        if (BackupManager->IsSessionActive())
        {
            // A run that did not succeed may have left the only copies of what it changed: its session is ended
            // without deleting them.
            if (bKeepSessionBackups)
            {
                Engine.Log(1, 3,
                           L"Backups of the previous run, which did not succeed, are kept in " +
                               BackupManager->GetSessionDirectory().GetData(),
                           L"" __FILE__, __LINE__);
            }
            const BackupOperationResult BackupResult = BackupManager->CommitSession(!bKeepSessionBackups);
            if (!BackupResult.Success)
            {
                R.Code = 2;
                R.Message = L"BackupManager failed to commit, cleanup and delete backups from previous backup "
                            L"session: " +
                            BackupResult.Message.GetData();
                return false;
            }
        }
    }
    else
    {
        BackupManager = MakeBackupManager(Engine);
    }

    // Beginning the session first rolls back a crashed run's session, before anything is written.
    BackupOperationResult BackupResult = BackupManager->BeginSession(MakeBackupConfig(Engine));
    if (BackupResult.Success)
    {
        // The outputs are backed up once they are emitted, the build-rules files once the outputs are written: the
        // manifest keeps room for every one of them from the start, so that a run whose manifest could not be read
        // back is refused now, before anything changes, instead of once its code is emitted.
        // A file that a symbolic link leads to where an undo could not put it back is refused then too.
        BackupResult = BackupManager->ReserveManifestRoom(FilesToBackUpOfTree());
        if (!BackupResult.Success)
        {
            BackupManager->CommitSession(true);
            R.Code = 2;
            R.Message = L"BackupManager failed to initialize backup system: " + BackupResult.Message.GetData() +
                        (!BackupResult.FailedFiles.IsEmpty()
                             ? L".\n\nNothing was changed."
                             : L".\n\nNothing was changed: the run backs up every file it writes, and this one writes "
                               L"more than one backup session can list. Convert fewer assets at a time.");
            return false;
        }
    }
    if (!BackupResult.Success)
    {
        R.Code = 2;
        R.Message = L"BackupManager failed to initialize backup system: " + BackupResult.Message.GetData();
        return false;
    }
    // The session is this run's: its backups outlive the next run only if this one does not succeed. The package files
    // the run may change are backed up in it as the run notes them.
    bKeepSessionBackups = false;
    RunContext.BackUpPackage = [this](const std::shared_ptr<IQCW_UObject>& Package) { BackUpPackageFile(Package); };
    return true;
}

void QuorifyCore::PlanConvertedAssets()
{
    // One record per converted asset, with where its output goes as the session worked it out.
    ConvertedAssetPlan& Plan = RunContext.Plan;
    if (CurrentDependencies.Root)
    {
        ForEachDistinctNodeChildrenFirst(*CurrentDependencies.Root, [&](const DependencyNode& Node) {
            if (Node.ShouldConvert() && Node.Object)
            {
                FilesOf(Node);
            }
        });
    }
    // Before anything changes, one walk records every link of the run's Blueprints (to be restored at the end) and
    // lists, loads and notes what each converted asset's changes reach: the descendants and referencing Blueprints of
    // the converted Blueprints and interfaces, the Blueprints that use a converted struct, converted or not (their
    // split pins of it are split again under the native member names), and what refers to a converted enum.
    LinkTracker.reset();
    LinkTracker = std::make_shared<PinLinkTracker>(&Plan);
    // The objects of the walked Blueprints are listed once every walk is done, each family's at once.
    FamilyWalk::FHeldListing HeldListing(RunContext);
    const auto WalkConverted = [this](const std::shared_ptr<IQCW_UBlueprint>& Blueprint) {
        FamilyWalk::WalkBlueprint(RunContext, LinkTracker.get(), Blueprint);
        FamilyWalk::ListReferencers(RunContext, Blueprint);
    };
    for (const std::shared_ptr<IQCW_UBlueprint>& Blueprint : CurrentDependencies.Blueprints)
    {
        WalkConverted(Blueprint);
    }
    for (const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct : CurrentDependencies.Structs)
    {
        FamilyWalk::WalkStructUsers(RunContext, LinkTracker.get(), Struct);
    }
    for (const std::shared_ptr<IQCW_UClass>& Interface : CurrentDependencies.InterfaceClasses)
    {
        const auto Generated = std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Interface);
        if (const auto Blueprint =
                Generated ? std::dynamic_pointer_cast<IQCW_UBlueprint>(Generated->GetClassGeneratedBy()) : nullptr)
        {
            WalkConverted(Blueprint);
        }
    }
    for (const std::shared_ptr<IQCW_UUserDefinedEnum>& Enum : CurrentDependencies.Enums)
    {
        FamilyWalk::ListReferencers(RunContext, Enum);
    }
    HeldListing.End();
}

bool QuorifyCore::NothingToRequorify(Results& R) const
{
    if (!HasRequorifyContext(ContextManager) || HasContentToEmit(ContextManager))
    {
        return false;
    }
    R.Code = 4;
    R.Message = L"No Requorification needed";
    return true;
}

void QuorifyCore::FillRunContexts(Results& R)
{
    EnterProgressFrame(L"Filling Conversion Contexts...");
    ContextManager.Clear(std::exchange(bNativeFilesOfPreQuorify, false));
    PostProcessors.clear();
    // The names the fill makes up are kept apart from the types that the headers of the project's modules declare.
    ContextManager.GetNativeHeaderLookup()->SetProjectTypeFolders(ProjectTypeFolders());
    // A converted Blueprint's generated names are kept free of what its descendants declare, as the plan lists them.
    const auto Descendants = std::make_shared<const FDescendantMembers>(RunContext.Plan);
    ContextManager.TakenBelow = [Descendants](const IQCW_UBlueprint& Blueprint, const QRFY_FString& Name,
                                              const QRFY_FString& OwnName) {
        return Descendants->Holds(Blueprint, Name, OwnName);
    };
    struct FForgetTakenBelow
    {
        ConversionContextManager& Manager;
        ~FForgetTakenBelow() { Manager.TakenBelow = nullptr; }
    } const ForgetTakenBelow{ContextManager};
    KeepFilesTheOutputsMergeInto();
    FillConversionContexts();
    R.Renames.insert(R.Renames.end(), ContextManager.Renames.begin(), ContextManager.Renames.end());
}

bool QuorifyCore::RunOutputStages(Results& R)
{
    FRunFiles Files;
    // No builder or text outlives these stages, whichever of them ends the list. Emission hands each file's texts
    // over as it finishes the file and frees its builder then; only a builder whose merge the existing files refuse
    // is left, for the merge-target check to report.
    struct FReleaseBuilders
    {
        PendingOutputs& Builders;
        ~FReleaseBuilders() { Builders.clear(); }
    } const ReleaseBuilders{Outputs};
    EnterProgressFrame(L"Emitting Code...");
    EmitCode();
    if (!CheckMergeTargets(R) || !CheckBuildRules(R))
    {
        return false;
    }
    EnterProgressFrame(L"Saving Files...");
    if (!WriteFiles(R, Files) || !ReparentAndCompile(R, Files))
    {
        return false;
    }
    AddFilesToSourceControl(Files);
    return true;
}

bool QuorifyCore::WriteFiles(Results& R, FRunFiles& Files)
{
    // Saving takes each file's texts as emission handed them over and drops them once the file is written; what a
    // failure left untaken is dropped after this step, whether saving ran, failed or threw.
    struct FReleaseBuilders
    {
        PendingOutputs& Builders;
        ~FReleaseBuilders() { Builders.clear(); }
    } const ReleaseBuilders{Outputs};
    if (SaveGeneratedFiles(R, Files) && UpdateBuildRules(R, Files))
    {
        return true;
    }
    // Outputs written without the build rules they need (or without the outputs a failure stopped) leave a
    // project that cannot compile: the session is put back.
    if (Files.bWroteAny || !Files.SourceControlFiles.IsEmpty())
    {
        RestoreSession(R, L"\n\nAll modified files have been restored to their original state.");
    }
    return false;
}

bool QuorifyCore::ReparentAndCompile(Results& R, const FRunFiles& Files)
{
    PostProcessReferencesOfTree(true);
    const bool bCompiled = CompileModules(R, Files);
    // The compile made the converted types' native types: each is looked up once from here on.
    RunContext.Plan.ForgetNativeTypes();
    return bCompiled;
}

void QuorifyCore::AddFilesToSourceControl(const FRunFiles& Files)
{
    EnterProgressFrame(L"Notifying Source Control...");
    if (!Files.SourceControlFiles.IsEmpty())
    {
        GetHostEngine()->CheckOutOrAddFiles(Files.SourceControlFiles.ToStdVector());
    }
}

void QuorifyCore::RecoverFromException(Results& R, bool bRestoreSession, bool bReported)
{
    IQCW_OstrelEngine* Engine = GetHostEngine();
    if (bReplicationValidationOff && Engine != nullptr)
    {
        Engine->ExecuteConsoleCommand(L"net.ValidateReplicatedPropertyRegistration 1");
    }
    bReplicationValidationOff = false;
    if (bRestoreSession && !bReported && BackupManager && BackupManager->IsSessionActive())
    {
        RestoreSession(R, L"\n\nAll modified files have been restored to their original state.");
        bKeepSessionBackups = true;
    }
    // Work queued for the end of this run must not run in the next one.
    RunContext.Assets.Empty();
    RunContext.DeferredActions.Empty();
}

void QuorifyCore::RestoreSession(Results& R, const wchar_t* RestoredNote)
{
    const BackupOperationResult RestoreResult = BackupManager->RestoreAllBackups();
    if (RestoreResult.Success && RestoreResult.RestoredFiles.IsEmpty())
    {
        // Every file was as it was backed up: the run had changed none. What it changed in the editor (a package it
        // loaded, say) is named after this.
        R.Message += RunContext.EditorChangedAssets.IsEmpty()
                         ? L"\n\nNothing was changed: every file is as it was before the run."
                         : L"\n\nEvery file is as it was before the run.";
    }
    else if (RestoreResult.Success)
    {
        R.Message += RestoredNote;
    }
    else
    {
        // Named here, as the run's results carry no list of files; the session stays unfinished for them.
        R.Message += QRFY_FString::Printf(L"\n\nAdditionally, backup restoration failed: Some files could not be "
                                          L"restored: %s. The next start tries them again.",
                                          *BackupQuotes::QuoteList(RestoreResult.FailedFiles, L", ",
                                                                   BackupQuotes::FewItems))
                         .GetData();
    }
}

namespace
{
// The name of a noted asset: packages, which are what the user reloads or saves, by name; an object without one by its
// path.
std::wstring NameOfNoted(const std::shared_ptr<IQCW_UObject>& Asset)
{
    return IsA<IQCW_UPackage>(Asset.get()) ? Asset->GetName() : Asset->GetPathName();
}
} // namespace

void QuorifyCore::AppendEditorChangesNote(Results& R, bool bRunKept) const
{
    std::vector<std::wstring> Names;
    std::set<std::wstring> Named;
    const auto Add = [&](const std::wstring& Name) {
        if (Named.insert(Name).second)
        {
            Names.push_back(Name);
        }
    };
    for (const std::shared_ptr<IQCW_UObject>& Asset : RunContext.EditorChangedAssets)
    {
        Add(NameOfNoted(Asset));
    }
    if (bRunKept && BackupManager)
    {
        // Also what it hands over to be saved without changing it, as its session lists them.
        for (const FBackedUpPackage& Package : BackupManager->GetBackedUpPackages())
        {
            Add(Package.Name.GetData());
        }
    }
    if (Names.empty())
    {
        return;
    }
    R.Message += bRunKept ? L"\n\nThe run changed these assets in the editor, or hands them over to be saved: save "
                            L"them to keep the run; to undo it, restore the backup session and reload them without "
                            L"saving: "
                          : L"\n\nThese assets were changed in the editor, which a restore of files cannot undo; "
                            L"reload them without saving: ";
    if (Names.size() <= MessageLists::FewItems)
    {
        R.Message += StringUtilities::Join(Names, L", ");
        return;
    }
    // A few in the message, so that it stays short however many assets the run touched; the log names every one.
    R.Message += MessageLists::FewThenCount(Names, L", ") + L" (the log names them all)";
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->Log(1, 3, L"Assets the run changed in the editor: " + StringUtilities::Join(Names, L", "),
                    L"" __FILE__, __LINE__);
    }
}

void QuorifyCore::AppendSkippedStepsNote(Results& R) const
{
    std::vector<std::wstring> Lines;
    if (!SkippedPostProcessing.empty())
    {
        Lines.push_back(L"Not re-parented or post-processed (no Blueprint post-processor is available): " +
                        MessageLists::FewThenCount(SkippedPostProcessing, L", "));
    }
    if (!SkippedReferenceUpdates.empty())
    {
        Lines.push_back(L"References not updated (no reference updater is available): " +
                        MessageLists::FewThenCount(SkippedReferenceUpdates, L", "));
    }
    if (!UnreplacedConvertedTypes.empty())
    {
        Lines.push_back(L"References not updated (no native type replaced them): " +
                        MessageLists::FewThenCount(UnreplacedConvertedTypes, L", "));
    }
    if (Lines.empty())
    {
        return;
    }
    if (!R.Message.empty())
    {
        R.Message += L"\n\n";
    }
    R.Message += StringUtilities::Join(Lines, L"\n");
}

void QuorifyCore::OnQuorifyException(Results& R, FRunReport& Report, bool bRestoreSession, FRunningScope& Running)
{
    // A step of the run threw (the host's callback never does here: Tell keeps what it throws), before the report or
    // after it.
    if (!Report.WasTold())
    {
        DescribeStop(R);
    }
    if (Report.WasTold())
    {
        AppendToldNotes(R, Report.WasSuccessTold());
    }
    RecoverFromException(R, bRestoreSession, Report.WasTold());
    R.ClearLists();
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->Log(1, 2, L"Quorify Exception thrown! " + R.Message, L"" __FILE__, __LINE__);
    }
    Running.End();
    if (!Report.WasTold())
    {
        Report.Tell();
    }
}
} // namespace Quorify
