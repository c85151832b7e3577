#pragma once

// Shared set-up of the reference-update tests: the stand-in editor with its assets, the run's context, a context
// manager and a pin-link tracker, and the end of a run (queued assets handed back, deferred actions run).

#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"
#include "ReferenceUpdating/ReferenceUpdater.h"
#include "RunState/QuorificationContext.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "Utilities/PinLinkTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class ReferenceUpdatingFixture : public ProjectFixture
{
protected:
    using Texts = std::vector<std::wstring>;

    ReferenceUpdatingFixture() { Context.Engine = Quorify::GSharedHostEngine; }

    // Re-points one asset from Referenced to Replacement.
    void Update(const std::shared_ptr<Quorify::IQCW_UObject>& Asset,
                const std::shared_ptr<Quorify::IQCW_UField>& Referenced,
                const std::shared_ptr<Quorify::IQCW_UField>& Replacement)
    {
        Quorify::FRecreatedObjects Recreated = Quorify::ReferenceUpdater::UpdateReferencesInAsset(
            Context, *Asset, *Referenced, *Replacement, Manager, *Tracker, Unreplaced);
        // A data asset made anew takes its old object's references, as the run hands them over after its updates.
        Quorify::HandOverRecreated(*Context.Engine, Recreated);
    }

    // The end of a run: every queued asset handed to the host, then every deferred action run, both in order.
    void Complete()
    {
        for (const std::shared_ptr<Quorify::IQCW_UObject>& Asset : Context.Assets)
        {
            Context.Engine->FinalizeTouchedAsset(Asset);
        }
        Context.Assets.Empty();
        Context.DeferredActions.RunAll();
    }

    // A user-defined struct whose context the manager fills (its type name "F<Name>").
    Quorify::StructConversionContext& FillStruct(const StandIn::StructRef& Struct, bool bRowStruct = false)
    {
        Manager.AddQuorifiedTypeName(Quorify::QRFY_FString(L"F" + Struct.Record()->Name),
                                     Quorify::QRFY_FString(L"F" + Struct.Record()->Name));
        return Manager.FillContextForStruct(*std::dynamic_pointer_cast<Quorify::IQCW_UUserDefinedStruct>(Struct.Get()),
                                            bRowStruct);
    }

    static std::shared_ptr<Quorify::IQCW_UField> Field(const std::shared_ptr<Quorify::IQCW_UObject>& Object)
    {
        return std::dynamic_pointer_cast<Quorify::IQCW_UField>(Object);
    }
    static std::shared_ptr<Quorify::IQCW_UObject> Wrap(const std::shared_ptr<StandIn::EngineObject>& Record)
    {
        return StandIn::Wrap(Record);
    }
    bool IsDirty(const std::shared_ptr<StandIn::EngineObject>& Record) const
    {
        const auto Package = std::dynamic_pointer_cast<StandIn::PackageRecord>(StandIn::OutermostOf(Record));
        return Package && Package->bDirty;
    }
    Texts Edits(const std::wstring& Prefix = L"") const { return Scene.Editing.LogOf(Prefix); }

    StandIn::AssetBuilder Assets{Scene};
    Quorify::QuorificationContext Context;
    Quorify::ConversionContextManager Manager;
    std::shared_ptr<Quorify::PinLinkTracker> Tracker = std::make_shared<Quorify::PinLinkTracker>();
    std::set<std::wstring> Unreplaced;
};
