#pragma once

#include "BlueprintDependencies.h"
#include "CodeGen/CodeBuilder.h"
#include "Contexts/ConversionContextManager.h"
#include "FConversionSettings.h"
#include "Foundation/OutputLocation.h"
#include "Host/QCW_Handles.h"
#include "IQuorifyCore.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"
#include "Results.h"
#include "Run/DefaultRunServices.h"
#include "Run/DependencyCollector.h"
#include "Run/RunExceptionLog.h"
#include "Run/RunFileWrites.h"
#include "RunState/PublishedContextManager.h"
#include "RunState/QuorificationContext.h"
#include "RunState/QuorifiedTypeIndex.h"
#include "RunState/RecreatedObjects.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
class FileBackupManager;
class FileBackupManagerWrapper;
class IBackupFileSystem;
struct BackupConfig;
class IQCW_ProgressTask;
struct TypeDependencyInfo;
class RequorifyCodeBuilder;

// One file an output writes, and its text as the output's code builder made it, held (Foundation/HeldText.h) until
// the file is written.
struct FOutputFile
{
    // The output's own header or source points at its path in the output's record, which outlives the text (the run
    // holds every text at once while it saves); another file of the module a merge added to holds its path itself.
    const QRFY_FString* OwnPath = nullptr;
    QRFY_FString OtherPath;
    std::string Bytes;
    // What the run read of the file when it made the text: the file must still be that when it is written.
    FReadOfFile Read;

    const QRFY_FString& Path() const { return OwnPath != nullptr ? *OwnPath : OtherPath; }
};

// The files of one output as its code builder made them, with what the build rules need of the builder.
struct FOutputText
{
    // Its header first, then its source when the builder made one, then the other files of the module a merge added to
    // (the definitions of the merged class it added code to).
    std::vector<FOutputFile> Files;
    QRFY_FString ModulePath;
    std::set<QRFY_FString> DependencyModules;
    // The builder could not make them.
    bool bFailed = false;
};

// One output file of a run's emission stage: where its files go and the code builder of its text. A builder is done
// with once the last type of the file is emitted: it hands its texts over then and is freed, unless it merges into
// existing files that refuse the merge, which the merge-target check reports before anything is written.
struct FPendingOutput
{
    // The output's record in the run's plan (or kept by node), which outlives the output: not copied, as the run holds
    // every output at once while it saves.
    const OutputLocation::FOutputFiles* Files = nullptr;
    std::unique_ptr<CodeBuilder> Builder;
    std::optional<FOutputText> Text;
    // The builder merged into the existing header and source; why they refuse the merge, when they do.
    bool bMerges = false;
    QRFY_FString MergeRefusal;
};

// The output files of a run's emission stage, by output base path (folder and file name, no extension).
using PendingOutputs = std::map<QRFY_FString, FPendingOutput>;

// The core object behind IQuorifyCore: it owns the dependency tree of the last PreQuorify, its conversion contexts,
// the per-asset settings remembered across calls, and everything a run leaves for the next one (pending outputs,
// post-processors, pin links, backups).
class QuorifyCore : public IQuorifyCore
{
public:
    explicit QuorifyCore(IQCW_OstrelEngine& Engine);
    ~QuorifyCore() override;
    QuorifyCore(const QuorifyCore&) = delete;
    QuorifyCore& operator=(const QuorifyCore&) = delete;

    // IQuorifyCore (PreQuorify in QuorifyCore_PreQuorify.cpp, Quorify in QuorifyCore_Run.cpp).
    const BlueprintDependencies& PreQuorify(std::shared_ptr<IQCW_UObject> Object,
                                            IgnoreConversionSettingsCache IgnoreCache) override;
    bool IsPreQuorifying() const override { return bPreQuorifying; }
    Results Quorify(std::function<void(Results)> OnResult) override;
    IQuorifyCoreSettings* GetCoreSettings() override;
    IConversionContextManager* GetConversionContextManager() override;
    void ForEachDependencyNode(std::function<void(DependencyNode&)> Visitor) override;
    IFileBackupManager* GetFileBackupManager() override;

    const std::shared_ptr<IQCW_OstrelEngine>& GetEngine() const { return RunContext.Engine; }

    // The dependency record of an emitted declaration: no include when the type is generated into the same file.
    static ParameterDependency MakeParameterDependency(const TypeDependencyInfo& Info, const QRFY_FString& BasePath);
    static QRFY_TArray<ParameterDependency> MakeParameterDependencies(const QRFY_TArray<TypeDependencyInfo>& Infos,
                                                                      const QRFY_FString& BasePath);
    // A Blueprint context is merged into an existing native class.
    static bool HasRequorifyContext(const ConversionContextManager& Manager);
    // The contexts hold something to write.
    static bool HasContentToEmit(const ConversionContextManager& Manager);
    // Adds the needed modules to each build-rules file: 0 done, 1 read failed, 2 parse failed, 3 adding failed,
    // 4 write failed; every file is edited before the first is written, and nothing is written when one fails to be
    // edited; the writes stop at the first failure. OutMessage (when given) receives a message naming the file when
    // adding failed because its constructor is not written as expected.
    static int32_t UpdateBuildCsFiles(const std::map<QRFY_FString, std::set<QRFY_FString>>& ModuleDependencies,
                                      QRFY_FString* OutMessage = nullptr);

    // The services of the editor-object subsystems the run calls; MakeDefaultRunServices at construction.
    void SetRunServices(FRunServices Services) { RunServices = std::move(Services); }
    // Where the backups' file operations go, and the largest manifest a backup session writes and reads back (0: the
    // manifest's own bound), for the backup manager made next: tests give their own.
    void SetBackupFileSystem(std::shared_ptr<IBackupFileSystem> FileSystem, uint64_t MaxManifestBytes = 0)
    {
        BackupFileSystem = std::move(FileSystem);
        BackupManifestBytes = MaxManifestBytes;
    }

    // State that outlives one call, for the host's driver and the tests.
    const PendingOutputs& GetPendingOutputs() const { return Outputs; }
    ConversionContextManager& GetContextManager() { return ContextManager; }
    const std::map<std::shared_ptr<IQCW_UObject>, FConversionSettings>& GetConversionSettingsCache() const
    {
        return ConversionSettingsCache;
    }
    const std::vector<std::shared_ptr<IRunPostProcessor>>& GetPostProcessors() const { return PostProcessors; }
    const std::set<std::shared_ptr<IQCW_UBlueprint>>& GetBlueprintsToRecompile() const { return BlueprintsToRecompile; }
    QuorificationContext& GetRunContext() { return RunContext; }
    // The pin-link tracker of the last run.
    const std::shared_ptr<PinLinkTracker>& GetLinkTracker() const { return LinkTracker; }
    bool IsStrictModuleResolution() const { return bStrictModuleResolution; }
    bool IsQuorifying() const { return bQuorifying; }
    const std::shared_ptr<FileBackupManager>& GetBackupManager() const { return BackupManager; }

private:
    // Run state handed between the stages of one Quorify call.
    struct FRunFiles
    {
        std::map<QRFY_FString, std::set<QRFY_FString>> ModuleDependencies;
        QRFY_TArray<QRFY_FString> SourceControlFiles;
        std::set<QRFY_FString> ModulesToCompile;
        // A project file has been written: a failure from here on puts the session back.
        bool bWroteAny = false;
    };

    // Context filling (QuorifyCore_Contexts.cpp).
    void FillConversionContexts();
    // The models of the native classes above the tree's Blueprints, made before any context is filled.
    void MakeNativeClassModels();
    // Marks the files each merge node of the tree found for its native parent as kept by the native reader.
    void KeepFilesTheTreeMergesInto();
    // Marks the headers and sources the run's outputs go into, so that the module indexes keep their texts as they read
    // them: the merges take those texts rather than reading the files again.
    void KeepFilesTheOutputsMergeInto();
    // Points the type records of the contexts that name a type converted in the same run at its generated type.
    void ResolveTypeDependenciesOfContexts();
    void ResolveTypeDependency(TypeDependencyInfo& Info);

    // Where the run's files go (QuorifyCore_Save.cpp): the native headers its Blueprints are merged into, each with
    // the source found for it, are indexed once at the start of the run; then each node's files are worked out once,
    // with those sources, into its asset's record in the run's plan, and every stage reads them.
    void IndexMergeTargetSources();
    const OutputLocation::FOutputFiles& FilesOf(const DependencyNode& Node);

    // Emission (QuorifyCore_Emit.cpp).
    void EmitCode();
    void EmitCode(const IQCW_UBlueprint& Blueprint, const OutputLocation::FOutputFiles& Files);
    void EmitCode(const IQCW_UClass& Interface, const OutputLocation::FOutputFiles& Files);
    void EmitCode(const IQCW_UUserDefinedEnum& Enum, const OutputLocation::FOutputFiles& Files);
    void EmitCode(const IQCW_UUserDefinedStruct& Struct, const OutputLocation::FOutputFiles& Files);
    // Files is what FilesOf gave, which the output's entry points at.
    CodeBuilder* GetCodeBuilderForOutput(const OutputLocation::FOutputFiles& Files);
    // Has the output's builder make its texts and frees it, unless the existing files it merges into refuse.
    void HandOverText(FPendingOutput& Output);
    // Gives a merging builder the other files of its module that name a class it merges into or updates.
    void GiveModuleSources(RequorifyCodeBuilder& Merge, const OutputLocation::FOutputFiles& Files);
    // Why two outputs would write one file (a source of the module that two merges edit, one that is another
    // output's file, or one whose path differs from another's only in the case of its letters); empty when none does.
    QRFY_FString WhyFileWrittenTwice() const;
    // The first file a merging output writes that changed on disk since the run read it; empty when none did.
    QRFY_FString ChangedSinceMergeRead(const FPendingOutput& Output);

    // Run stages (QuorifyCore_Save.cpp, _BuildRules.cpp, _Compile.cpp, _Blueprints.cpp, _Completion.cpp). Those that
    // can fail return false, with code 2 and a message, when they do.
    bool SaveGeneratedFiles(Results& R, FRunFiles& Files);
    bool UpdateBuildRules(Results& R, FRunFiles& Files);
    bool CompileModules(Results& R, const FRunFiles& Files);
    int32_t GenerateProjectFilesAndCompile(const QRFY_FString& ModuleName);
    // The re-parenting pass of every Blueprint of the tree whose Requorify mark is bRequorifyWalk, each node after its
    // children; PostProcessReferencesForNode is that of one node.
    void PostProcessReferencesOfTree(bool bRequorifyWalk);
    void PostProcessReferencesForNode(DependencyNode& Node, bool bRequorifyWalk);
    void RunBlueprintUpdateStage(Results& R);
    void CompleteQuorification(Results& R, std::function<void(Results)> OnResult);
    // How a run tells its result (QuorifyCore_Completion.cpp): once, and only once the session's state on disk is
    // final. Telling it ends the session's backups, marks the session finished, words the message by what the next
    // start does with the session, names what the run changed in the editor and calls the host's callback: a host that
    // dies inside its callback leaves the run as it was told, and one whose callback throws, whatever it heard, has the
    // run neither undone nor reported again, and what it threw returned (AnswerCallbackFailure).
    class FRunReport
    {
    public:
        FRunReport(QuorifyCore& InCore, Results& InR, std::function<void(Results)> InOnResult)
            : Core(InCore), R(InR), OnResult(std::move(InOnResult))
        {
        }
        // A session armed and never reported (a way out no caller reports) is marked finished all the same.
        ~FRunReport();
        FRunReport(const FRunReport&) = delete;
        FRunReport& operator=(const FRunReport&) = delete;
        // The session open now is the run's: telling the result marks it finished.
        void Arm() { bArmed = true; }
        // Tells R, as it stands, to the host. What the host's callback throws is caught and kept, never let through:
        // the run goes on to its end as it would have, and Quorify returns what was thrown.
        void Tell();
        // Tell, as a callback of the stages that report (the Results they pass are R).
        std::function<void(Results)> AsCallback()
        {
            return [this](Results) { Tell(); };
        }
        bool WasTold() const { return bTold; }
        bool WasSuccessTold() const { return bToldSuccess; }
        // The host's callback threw: what it threw, as a result, and the message it had been told.
        bool CallbackThrew() const { return CallbackFailure.has_value(); }
        const Results& GetCallbackFailure() const { return *CallbackFailure; }
        const std::wstring& GetToldMessage() const { return ToldMessage; }

    private:
        // Marks the armed session finished; a run that succeeded is no success when that fails, and its message then
        // says what the next start does. Answers whether the run's files stay as it left them.
        bool FinishSession();

        QuorifyCore& Core;
        Results& R;
        std::function<void(Results)> OnResult;
        bool bArmed = false;
        bool bTold = false;
        bool bToldSuccess = false;
        std::wstring ToldMessage;
        std::optional<Results> CallbackFailure;
    };
    // What Quorify returns once the host's callback threw (QuorifyCore_Completion.cpp): code 2, what the callback threw,
    // then what the host had been told, and for a success that its files are kept and what it changed in the editor;
    // the run's state is as it was told, and the work it queued is dropped.
    void AnswerCallbackFailure(Results& R, const FRunReport& Report);
    // What a result returned after the host heard another says of the run as it was told: that its files are kept when
    // it was a success, and what it changed in the editor.
    void AppendToldNotes(Results& R, bool bToldSuccess) const;
    // The reference update for the converted type of one node; the data assets it makes anew go into Recreated, for
    // the completion step to hand over once every update is done.
    void UpdateReferencesForNode(DependencyNode& Node, Results& R, FRecreatedObjects& Recreated);
    void UpdateReferencesToType(std::shared_ptr<IQCW_UField> ReferencedType,
                                std::shared_ptr<IQCW_UField> ReplacementType, const ConversionContextManager* Manager,
                                std::shared_ptr<PinLinkTracker> Tracker, Results& R, FRecreatedObjects& Recreated);
    void FillResultLists(Results& R);
    // The running flag and the run's progress task, from Begin to End or the end of the scope, whichever comes
    // first: every way out of a run ends both.
    class FRunningScope
    {
    public:
        explicit FRunningScope(QuorifyCore& InCore) : Core(&InCore) {}
        ~FRunningScope();
        FRunningScope(const FRunningScope&) = delete;
        FRunningScope& operator=(const FRunningScope&) = delete;
        void Begin();
        void End();

    private:
        QuorifyCore* Core;
    };
    // The run of Quorify, from the tree's readiness to the report of its result, which every way out tells.
    void RunAndTell(Results& R, FRunReport& Report);
    // The stages of Quorify (QuorifyCore_Run.cpp), in their order. Each that can fail returns false when it does, and
    // the run goes on from there only to its closing steps (the Blueprint frame, completion and report).
    void ForgetPreviousRun();
    // Updates the readiness of every node to convert; false, with code 2 and a message that lists each node in error
    // with its own message, when one is (QuorifyCore_Readiness.cpp).
    bool CheckNodesAreReady(Results& R);
    // Works out where every output goes, commits the previous session and begins this run's, reserving room for the
    // build rules; false, with code 2 and a message, when it cannot.
    bool OpenBackupSession(Results& R);
    // Makes the run's plan (RunState/ConvertedAssetPlan.h): a record per converted asset and, through the one walk
    // before anything changes, their relatives, with every pin link of the Blueprints reached recorded.
    void PlanConvertedAssets();
    void FillRunContexts(Results& R);
    // Code 4 and its message when every Blueprint is merged into a native class and nothing is left to write.
    bool NothingToRequorify(Results& R) const;
    // Emission, the merge-target check, saving with the build rules, compiling and source control, in this order;
    // false at the first that fails.
    bool RunOutputStages(Results& R);
    bool WriteFiles(Results& R, FRunFiles& Files);
    bool ReparentAndCompile(Results& R, const FRunFiles& Files);
    void AddFilesToSourceControl(const FRunFiles& Files);
    // Re-parents and post-processes the Blueprints of a run that has succeeded so far.
    void UpdateBlueprints(Results& R);
    // The end of a run an exception stopped: the notes of a result already told (a step after the report threw), the
    // session restored (RecoverFromException), the exception logged, and the result told unless the host heard it
    // already.
    void OnQuorifyException(Results& R, FRunReport& Report, bool bRestoreSession, FRunningScope& Running);
    // What an exception leaves to put right: replication validation back on, the session restored when it is this
    // run's, and the run's queued work dropped. Once the host has heard the run's result (bReported), the session and
    // the editor stay as it was told. The report names the assets changed in the editor.
    void RecoverFromException(Results& R, bool bRestoreSession, bool bReported);
    // False, with code 2 and a message, when a Requorify Blueprint's output would not be merged into its native
    // parent's existing header and source, or a merged class's header does not define it (QuorifyCore_Requorify.cpp).
    bool CheckMergeTargets(Results& R);
    // False, with code 2 and a message, when a build-rules file of the tree could not take the modules the code needs
    // (QuorifyCore_BuildRules.cpp); checked once a crashed run's files are put back, before any file is written.
    bool CheckBuildRules(Results& R);
    // The configuration of the run's backup sessions (QuorifyCore_Run.cpp).
    static BackupConfig MakeBackupConfig(IQCW_OstrelEngine& Engine);
    std::shared_ptr<FileBackupManager> MakeBackupManager(IQCW_OstrelEngine& Engine) const;
    // The build-rules files of the modules the tree's outputs go to, as each node's record of its files names them:
    // those the run may extend once its outputs are written.
    QRFY_TArray<QRFY_FString> BuildRulesFilesOfTree();
    // Every file the run may back up: the header and source of each output of the tree and the build-rules files.
    QRFY_TArray<QRFY_FString> FilesToBackUpOfTree();
    // The folders whose headers the names the run makes up are kept apart from: those of the modules the run writes
    // into and the project's own source and plugin folders, none inside another.
    std::vector<std::wstring> ProjectTypeFolders();
    // Restores every file of the session; appends RestoredNote, or the restore's failure.
    void RestoreSession(Results& R, const wchar_t* RestoredNote);
    // Has the tracker recombine every recorded split pin (before post-processing and reference updates), each
    // Blueprint that has one noted first, converted or not (QuorifyCore_Blueprints.cpp).
    void RecombineSplitPins();
    // Names the assets changed in the editor, for a run that failed after changing them, and what to do: reload them
    // without saving; for a run that completed and keeps its files (bRunKept), with the packages it handed over to
    // be saved: save them to keep the run, or restore the session and reload them to undo it.
    void AppendEditorChangesNote(Results& R, bool bRunKept) const;
    // For a run that keeps its files: names the packages the session lists without a backup of their files, which
    // restoring the session will not put back.
    void AppendPackagesNotBackedUpNote(Results& R) const;
    // The package files the host may save once the run has changed them are backed up in the run's session before the
    // first change (QuorifyCore_PackageBackup.cpp), through the session's one registration of packages: each package's
    // when the run notes its asset (RunContext.BackUpPackage), and, before anything changes, those of every asset the
    // run's plan names (the converted assets and their relatives, the assets that refer to them and the levels that
    // place their objects), once the value pass has walked what it reaches, in one write of the manifest. A file that
    // cannot be backed up fails the run, before that asset changes.
    void BackUpPackageFile(const std::shared_ptr<IQCW_UObject>& Package);
    void BackUpPlannedPackages();
    // Names the steps skipped because their component is not available, and the converted types no native type
    // replaced.
    void AppendSkippedStepsNote(Results& R) const;
    // Starts a host progress task with its dialog shown.
    static std::shared_ptr<IQCW_ProgressTask> StartProgressTask(int32_t Steps, const QRFY_FString& Text);
    // Enters the run's next step, which the run is doing from then on (RunWork).
    void EnterProgressFrame(const wchar_t* Text);
    void FinishProgressTask();
    // The run works on one asset for the scope's life (RunWork: "<Doing> <asset>"); an exception that leaves the scope
    // leaves it named, for the run's message (DescribeStop).
    class FWorkingOn
    {
    public:
        FWorkingOn(QuorifyCore& InCore, const wchar_t* Doing, const std::wstring& Asset);
        ~FWorkingOn();
        FWorkingOn(const FWorkingOn&) = delete;
        FWorkingOn& operator=(const FWorkingOn&) = delete;

    private:
        QuorifyCore& Core;
        std::wstring Before;
        int Exceptions = 0;
    };
    // The message of a run an exception stopped: the exception's text names neither what was being converted nor what
    // the user can do; this adds both (QuorifyCore_Run.cpp).
    void DescribeStop(Results& R) const;

    bool bPreQuorifying = false;
    BlueprintDependencies CurrentDependencies;
    ConversionContextManager ContextManager;
    PendingOutputs Outputs;
    std::vector<std::shared_ptr<IRunPostProcessor>> PostProcessors;
    std::shared_ptr<IQCW_ProgressTask> ProgressTask;
    // What the run is doing: its step, or the work on one asset of it (FWorkingOn).
    std::wstring RunWork;
    // Why the last PreQuorify answered an empty tree, for the message of a run started on it; empty after one that
    // answered a tree.
    std::wstring LastPreparationFailure;
    // The node of each asset of CurrentDependencies, as its collection handed them over.
    FDependencyNodes DependencyNodes;
    // The source file of each native header a Blueprint of the tree is merged into, and the files of each node whose
    // asset could not be loaded again, as the run works them out (FilesOf; every other node's are in its asset's record
    // in the run's plan).
    OutputLocation::FMergedSources MergeTargetSources;
    std::map<const DependencyNode*, OutputLocation::FOutputFiles> NodeOutputFiles;
    std::set<std::shared_ptr<IQCW_UBlueprint>> BlueprintsToRecompile;
    std::shared_ptr<PinLinkTracker> LinkTracker;
    bool bStrictModuleResolution = true;
    // The native files the last PreQuorify's fill read are as they were: no run, restore or commit since. The run that
    // follows reads through that fill's reader, so that each native file is read once per conversion.
    bool bNativeFilesOfPreQuorify = false;
    std::map<std::shared_ptr<IQCW_UObject>, FConversionSettings> ConversionSettingsCache;
    bool bQuorifying = false;
    QuorificationContext RunContext;
    // The native types the run's post-processing, completion and result lists look converted types up in.
    QuorifiedTypeIndex& QuorifiedTypes = RunContext.QuorifiedTypes;
    std::shared_ptr<FileBackupManager> BackupManager;
    std::unique_ptr<FileBackupManagerWrapper> BackupManagerWrapper;
    std::shared_ptr<IBackupFileSystem> BackupFileSystem;
    uint64_t BackupManifestBytes = 0;
    FRunServices RunServices;
    // The session open now belongs to a run that did not succeed: its copies may be the only ones left, so the next
    // run ends it without deleting them.
    bool bKeepSessionBackups = false;
    // Replication validation is switched off for post-processing.
    bool bReplicationValidationOff = false;
    // Notes of the current run (the assets it changed in the editor are noted in RunContext): the Blueprints and
    // types whose post-processing or reference update was skipped.
    std::vector<std::wstring> SkippedPostProcessing;
    std::vector<std::wstring> SkippedReferenceUpdates;
    // Converted types for which the completion step found no native type: references to them were not updated.
    std::vector<std::wstring> UnreplacedConvertedTypes;
};
} // namespace Quorify
