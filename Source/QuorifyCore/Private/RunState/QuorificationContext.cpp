// The run context's queue of assets for the host, each held once, its actions deferred to the end of the run and its
// notes of what the run changed in the editor.

#include "RunState/QuorificationContext.h"

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"

#include <utility>

namespace Quorify
{
void QuorificationContext::AddAsset(std::shared_ptr<IQCW_UObject> Asset)
{
    Assets.AddUnique(std::move(Asset));
}

void QuorificationContext::DeferAction(std::function<void()> Action)
{
    DeferredActions.Add(std::move(Action));
}

void QuorificationContext::NoteEditorChange(const std::shared_ptr<IQCW_UObject>& Asset)
{
    if (!Asset)
    {
        return;
    }
    std::shared_ptr<IQCW_UObject> Package = std::dynamic_pointer_cast<IQCW_UPackage>(Asset);
    if (!Package)
    {
        Package = Asset->GetPackage();
    }
    std::shared_ptr<IQCW_UObject> Noted = Package ? std::move(Package) : Asset;
    if (EditorChangedAssetSet.contains(Noted))
    {
        return;
    }
    // Its file first: the host may save the package once the run has changed it.
    if (BackUpPackage && IsA<IQCW_UPackage>(Noted.get()))
    {
        BackUpPackage(Noted);
    }
    EditorChangedAssetSet.insert(Noted);
    EditorChangedAssets.Add(std::move(Noted));
}

void QuorificationContext::NoteChangedInstance(const std::shared_ptr<IQCW_UObject>& Instance)
{
    std::shared_ptr<IQCW_UObject> Package = Instance ? Instance->GetPackage() : nullptr;
    // An object of the transient package (an editor preview) belongs to no asset: nothing to reload or save.
    if (!Instance || (Package && Engine && Package == std::shared_ptr<IQCW_UObject>(Engine->GetTransientPackage())))
    {
        return;
    }
    NoteEditorChange(Instance);
    if (Package && InstancePackageSet.insert(Package).second)
    {
        InstancePackages.Add(std::move(Package));
    }
}

void QuorificationContext::ForgetEditorChanges()
{
    EditorChangedAssets.Empty();
    EditorChangedAssetSet.clear();
    InstancePackages.Empty();
    InstancePackageSet.clear();
}
} // namespace Quorify
