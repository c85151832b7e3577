#pragma once

#include "Host/QCW_Fwd.h"
#include "Host/QCW_Handles.h"
#include "QRFY_TArray.h"
#include "RunState/ConfigSoftProperties.h"
#include "RunState/ConvertedAssetPlan.h"
#include "RunState/DeferredActionQueue.h"
#include "RunState/QuorifiedTypeIndex.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
struct FKeptRunValues;

// The run context that reference updating and post-processing receive: the engine, the assets queued for the host,
// the actions deferred to the end of the run, the assets the run changed in the editor, the run's plan of its converted
// assets and their relatives, the native types converted types are looked up in and the configuration properties its
// reference updates look in.
struct QuorificationContext
{
    QuorificationContext() = default;
    ~QuorificationContext() = default;
    QuorificationContext(const QuorificationContext&) = delete;
    QuorificationContext& operator=(const QuorificationContext&) = delete;

    // Appends the asset unless an equal handle (host identity) is queued already.
    void AddAsset(std::shared_ptr<IQCW_UObject> Asset);
    void DeferAction(std::function<void()> Action);
    // Notes an asset the run is about to change in the editor, where no restore of files undoes the change; noted
    // before the change starts, so that a change that throws half-way is named too. What is noted is the asset's
    // package (what the user reloads, or the host saves), once, however often and through whichever handle it is noted;
    // the first time, BackUpPackage backs its file up before it is noted, and a package whose file cannot be backed up
    // is not noted (the run stops before it changes).
    void NoteEditorChange(const std::shared_ptr<IQCW_UObject>& Asset);
    // Notes an object placed in a level (an instance of a Blueprint's class) that the run is about to change in the
    // editor, as NoteEditorChange does, and keeps its package in InstancePackages: no reference update hands that
    // level to the host, so the run adds it to its updated assets once it succeeds. An object of the transient package
    // is no asset's and is not noted.
    void NoteChangedInstance(const std::shared_ptr<IQCW_UObject>& Instance);
    void ForgetEditorChanges();

    std::shared_ptr<IQCW_OstrelEngine> Engine;
    // Backs up the file of a package the run is about to change, in the run's backup session, and throws when it
    // cannot; set by the run while its session takes backups, empty otherwise.
    std::function<void(const std::shared_ptr<IQCW_UObject>& Package)> BackUpPackage;
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Assets;
    DeferredActionQueue DeferredActions;
    // The packages noted (an object without a package stands for itself), in the order they were first noted.
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> EditorChangedAssets;
    // The packages of the instances noted, each once, in the order first noted: the levels a successful run hands to
    // the host to save.
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> InstancePackages;
    QuorifiedTypeIndex QuorifiedTypes;
    // What the run worked out of its converted assets and their relatives before it changed anything.
    ConvertedAssetPlan Plan{QuorifiedTypes};
    ConfigSoftProperties ConfigProperties;
    // What post-processing could not carry to the member or component it became, one line each: the run ends with
    // code 3 naming them.
    std::set<std::wstring> UnfollowedValues;
    // The values of every object whose class the run changes, recorded before its first change and put back at its
    // end (ValuePass/KeptValues.h).
    std::shared_ptr<FKeptRunValues> KeptValues;

private:
    // The same packages, for the question whether one is noted already (by the host's identity).
    std::set<std::shared_ptr<IQCW_UObject>> EditorChangedAssetSet;
    // InstancePackages as a set: a run notes every object placed from its classes, and each asks.
    std::set<std::shared_ptr<IQCW_UObject>> InstancePackageSet;
};
} // namespace Quorify
