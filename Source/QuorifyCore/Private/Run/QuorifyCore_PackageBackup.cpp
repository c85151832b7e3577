// The package files the host may save once the run has changed their packages, backed up in the run's session before
// the first change: when the run notes an asset, and, before anything changes, those of every asset its plan names
// (what the value pass reached included).
#include "Run/QuorifyCoreImpl.h"

#include "Backup/FileBackupManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

#include <set>
#include <vector>

namespace Quorify
{
namespace
{
// The package an object is saved in: the object itself when it is one. None for the transient package, which no file
// holds.
std::shared_ptr<IQCW_UObject> PackageOf(const std::shared_ptr<IQCW_UObject>& Object,
                                        const std::shared_ptr<IQCW_UObject>& Transient)
{
    std::shared_ptr<IQCW_UObject> Package = !Object || IsA<IQCW_UPackage>(Object.get()) ? Object : Object->GetPackage();
    return Package && !(Transient && Package == Transient) ? Package : nullptr;
}
} // namespace

void QuorifyCore::BackUpPackageFile(const std::shared_ptr<IQCW_UObject>& Package)
{
    if (!BackupManager || !BackupManager->IsSessionActive())
    {
        return;
    }
    const std::wstring Name = Package->GetName();
    const BackupOperationResult Backed = BackupManager->RegisterPackageForBackup(
        FBackedUpPackage{QRFY_FString(Name), QRFY_FString(GetHostEngine()->GetPackageFilename(Package))});
    if (!Backed.Success)
    {
        // The run stops before the package changes, and restores every file: no undo could put this one back.
        ReportAndThrow<QuorifyCoreImplException>(L"Failed to backup package file of %s, so the run stopped before it "
                                                 L"changed the package: %s",
                                                 Name.c_str(), *Backed.Message);
    }
}

void QuorifyCore::BackUpPlannedPackages()
{
    if (!BackupManager || !BackupManager->IsSessionActive())
    {
        return;
    }
    // Every package the plan names, each once (by the host's identity): one write of the manifest lists them all, so
    // that noting them later writes nothing.
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    const std::shared_ptr<IQCW_UObject> Transient = Engine.GetTransientPackage();
    std::vector<std::shared_ptr<IQCW_UObject>> Packages;
    std::set<std::shared_ptr<IQCW_UObject>> Seen;
    const auto Add = [&](const std::shared_ptr<IQCW_UObject>& Object) {
        std::shared_ptr<IQCW_UObject> Package = PackageOf(Object, Transient);
        if (Package && Seen.insert(Package).second)
        {
            Packages.push_back(std::move(Package));
        }
    };
    const ConvertedAssetPlan& Plan = RunContext.Plan;
    for (const FConvertedAsset& Converted : Plan.AllConverted())
    {
        Add(Converted.Asset);
    }
    // Each relative's objects with its descendants' (those an earlier relative listed are there already).
    const std::vector<QRFY_TArray<std::shared_ptr<IQCW_UObject>>> Instances = Plan.FirstListedInstances();
    for (int32_t Index = 0; Index < Plan.NumRelatives(); ++Index)
    {
        const FRelative& Relative = Plan.Relative(Index);
        Add(Relative.Asset);
        for (const auto* List : {&Relative.Referencers, &Instances[static_cast<std::size_t>(Index)],
                                 &Relative.ParentInstances})
        {
            for (const std::shared_ptr<IQCW_UObject>& Object : *List)
            {
                Add(Object);
            }
        }
    }
    FileBackupManager::ManifestBatch Batch(*BackupManager);
    for (const std::shared_ptr<IQCW_UObject>& Package : Packages)
    {
        BackUpPackageFile(Package);
    }
    const BackupOperationResult Saved = Batch.End();
    if (!Saved.Success)
    {
        ReportAndThrow<QuorifyCoreImplException>(
            L"Failed to backup package files, so the run stopped before it changed them: %s", *Saved.Message);
    }
}
} // namespace Quorify
