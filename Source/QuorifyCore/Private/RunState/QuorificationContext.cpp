// The run context's queue of assets for the host, each held once, and its actions deferred to the end of the run.

#include "RunState/QuorificationContext.h"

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
    if (EditorChangedAssetSet.insert(Noted).second)
    {
        EditorChangedAssets.Add(std::move(Noted));
    }
}

void QuorificationContext::ForgetEditorChanges()
{
    EditorChangedAssets.Empty();
    EditorChangedAssetSet.clear();
}
} // namespace Quorify
