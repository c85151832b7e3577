// The core object the host creates: settings, the context manager, the dependency walk, backups and progress.

#include "Run/QuorifyCoreImpl.h"

#include "Backup/FileBackupManager.h"
#include "Backup/FileBackupManagerWrapper.h"
#include "Dependencies/DependencyTreeWalk.h"
#include "Dependencies/TypeNameIndex.h"
#include "Foundation/ModuleAllocator.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ModuleUtilities.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Settings/QuorifyCoreSettings.h"
#include "ValuePass/BlueprintValueRewrites.h"

#include <exception>
#include <utility>

namespace Quorify
{
QuorifyCore::QuorifyCore(IQCW_OstrelEngine& InEngine) : RunServices(MakeDefaultRunServices())
{
    GSharedHostEngine = InEngine.GetSharedEngine();
    RunContext.Engine = GSharedHostEngine;
}

QuorifyCore::~QuorifyCore()
{
    // The module-wide pointer must not outlive the manager it points to.
    if (GConversionContextManager == &ContextManager)
    {
        GConversionContextManager = nullptr;
    }
    // Nor do the value rewrites kept for its runs, with the host's types they hold.
    ForgetRunValueTypes();
}

IQuorifyCoreSettings* QuorifyCore::GetCoreSettings()
{
    return Quorify::GetCoreSettings();
}

IConversionContextManager* QuorifyCore::GetConversionContextManager()
{
    return GConversionContextManager;
}

void QuorifyCore::ForEachDependencyNode(std::function<void(DependencyNode&)> Visitor)
{
    // Nothing to call: an empty visitor visits nothing rather than throwing into the host.
    if (!Visitor)
    {
        return;
    }
    // A host that checks each node's readiness in the walk asks for the module of each output folder: the folders
    // are listed once for the whole walk.
    const ModuleUtilities::ListingScope Listings;
    if (CurrentDependencies.Root)
    {
        // Each node's readiness check finds clashing type names in the tree's index: it reads the names the host
        // set before this walk, and each node's again once the visitor is done with it, which may have renamed it.
        DependencyTypeNames::Refresh(*CurrentDependencies.Root);
        // Children in list order, then the node; a node listed under several parents is visited once per listing.
        ForEachNodeChildrenFirst(*CurrentDependencies.Root, [&Visitor](DependencyNode& Node) {
            Visitor(Node);
            DependencyTypeNames::Update(Node);
        });
    }
}

IFileBackupManager* QuorifyCore::GetFileBackupManager()
{
    // The host may restore or commit a session through the manager: the files read before may change.
    bNativeFilesOfPreQuorify = false;
    if (!BackupManager)
    {
        // After a restart the host reaches the backups here first: a session left by a process that is gone is
        // taken over (a crashed run's rolled back first), for the host to restore or commit. With none, there is
        // no manager yet.
        IQCW_OstrelEngine* Engine = GetHostEngine();
        if (Engine == nullptr)
        {
            return nullptr;
        }
        std::shared_ptr<FileBackupManager> Manager = MakeBackupManager(*Engine);
        const BackupOperationResult Recovered = Manager->RecoverSession(MakeBackupConfig(*Engine));
        if (!Recovered.Success)
        {
            Engine->Log(1, 3, Recovered.Message.GetData(), L"" __FILE__, __LINE__);
        }
        if (!Manager->IsSessionActive())
        {
            return nullptr;
        }
        BackupManager = std::move(Manager);
    }
    if (!BackupManagerWrapper || BackupManagerWrapper->GetManager() != BackupManager)
    {
        BackupManagerWrapper = std::make_unique<FileBackupManagerWrapper>(BackupManager);
    }
    return BackupManagerWrapper.get();
}

std::shared_ptr<IQCW_ProgressTask> QuorifyCore::StartProgressTask(int32_t Steps, const QRFY_FString& Text)
{
    std::shared_ptr<IQCW_ProgressTask> Task = GetHostEngine()->CreateProgressTask(Steps, Text.GetData(), true);
    Task->Initialize();
    Task->MakeDialog(false, true);
    return Task;
}

void QuorifyCore::EnterProgressFrame(const wchar_t* Text)
{
    // The step as the run's message names it: its progress text without its dots, each word but "Blueprints" in lower
    // case ("emitting code", "updating Blueprints").
    RunWork = Text;
    while (!RunWork.empty() && RunWork.back() == L'.')
    {
        RunWork.pop_back();
    }
    for (std::size_t Word = 0; Word < RunWork.size(); Word = RunWork.find(L' ', Word) + 1)
    {
        if (RunWork.compare(Word, 9, L"Blueprint") != 0 && RunWork[Word] >= L'A' && RunWork[Word] <= L'Z')
        {
            RunWork[Word] = static_cast<wchar_t>(RunWork[Word] - L'A' + L'a');
        }
        if (RunWork.find(L' ', Word) == std::wstring::npos)
        {
            break;
        }
    }
    if (ProgressTask)
    {
        ProgressTask->EnterProgressFrame(1.0f, Text);
    }
}

QuorifyCore::FWorkingOn::FWorkingOn(QuorifyCore& InCore, const wchar_t* Doing, const std::wstring& Asset)
    : Core(InCore), Before(InCore.RunWork), Exceptions(std::uncaught_exceptions())
{
    Core.RunWork = std::wstring(Doing) + L" " + Asset;
}

QuorifyCore::FWorkingOn::~FWorkingOn()
{
    // Unwound by an exception: the asset stays named for the run's message.
    if (std::uncaught_exceptions() == Exceptions)
    {
        Core.RunWork = std::move(Before);
    }
}

void QuorifyCore::FinishProgressTask()
{
    if (ProgressTask)
    {
        ProgressTask->Finish();
        ProgressTask.reset();
    }
}
} // namespace Quorify

namespace QC
{
Quorify::IQuorifyCore* CreateCoreInstance(Quorify::IQCW_OstrelEngine& Engine)
{
    // First, before anything is allocated: from here on the module allocates from the host.
    Quorify::GHostEngine = &Engine;
    return new Quorify::QuorifyCore(Engine);
}
} // namespace QC
