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
        // Each node's readiness check searches the tree for clashing type names: a list of the tree's nodes, made
        // once, spares a walk of the tree per node. The visitor may rename nodes: the list holds no names.
        const TypeNameIndexScope InWalkOrder(*CurrentDependencies.Root, TypeNameIndexScope::EKind::OrderOnly);
        // Children in list order, then the node; a node listed under several parents is visited once per listing.
        ForEachNodeChildrenFirst(*CurrentDependencies.Root, Visitor);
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

void QuorifyCore::EnterProgressFrame(const wchar_t* Text) const
{
    if (ProgressTask)
    {
        ProgressTask->EnterProgressFrame(1.0f, Text);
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
