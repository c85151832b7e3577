// PreQuorify: validates the chosen asset, collects its dependency tree, fills the contexts and carries the
// per-asset output settings over from earlier calls.
#include "Run/QuorifyCoreImpl.h"

#include "Dependencies/DependencyTreeWalk.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ModuleUtilities.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "StringUtilities.h"
#include "TextConversion.h"

#include <exception>
#include <map>
#include <memory>

namespace Quorify
{
namespace
{
using FSettingsCache = std::map<std::shared_ptr<IQCW_UObject>, FConversionSettings>;

// Keeps the settings of every asset of the tree for the trees collected later, and forgets those of assets the host
// has released.
void RememberSettings(const BlueprintDependencies& Tree, FSettingsCache& Cache)
{
    std::erase_if(Cache, [](const FSettingsCache::value_type& Entry) { return !Entry.first; });
    if (Tree.Root)
    {
        ForEachNodeChildrenFirst(*Tree.Root, [&Cache](DependencyNode& Node) {
            if (Node.Object)
            {
                Cache[Node.Object] = Node.ConversionSettings;
            }
        });
    }
}

// Gives every node of the tree the settings kept for its asset.
void ApplyRememberedSettings(const BlueprintDependencies& Tree, const FSettingsCache& Cache)
{
    if (!Tree.Root)
    {
        return;
    }
    ForEachNodeChildrenFirst(*Tree.Root, [&Cache](DependencyNode& Node) {
        if (!Node.Object)
        {
            return;
        }
        const auto Cached = Cache.find(Node.Object);
        if (Cached != Cache.end())
        {
            Node.ConversionSettings.CopyFrom(Cached->second, true);
        }
    });
}
} // namespace

const BlueprintDependencies& QuorifyCore::PreQuorify(std::shared_ptr<IQCW_UObject> Object,
                                                     IgnoreConversionSettingsCache IgnoreCache)
{
    const ModuleUtilities::ListingScope Listings;
    // Set when the failure's own message says what to do, which the run's message then does not say again.
    bool bFailureSaysWhatToDo = false;
    try
    {
        bPreQuorifying = true;
        if (!Object)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Object is null. Cannot Quorify.");
        }
        if (!IsA<IQCW_UBlueprint>(Object.get()) && !IsA<IQCW_UUserDefinedStruct>(Object.get()) &&
            !IsA<IQCW_UUserDefinedEnum>(Object.get()))
        {
            const std::shared_ptr<IQCW_UClass> Class = Object->GetClass();
            bFailureSaysWhatToDo = true;
            ReportAndThrow<QuorifyCoreImplException>(
                L"Object is non-Quorifiable type. %s is a %s: choose a Blueprint, a user-defined struct or a "
                L"user-defined enum to quorify (the assets that use them are updated with them).",
                Object->GetPathName().c_str(), Class ? Class->GetName().c_str() : L"object of no class");
        }
        if (bQuorifying)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Cannot have multiple instances of Quorification running.");
        }
        if (IgnoreCache == IgnoreConversionSettingsCache::Yes)
        {
            ConversionSettingsCache.clear();
        }

        ProgressTask = StartProgressTask(3, QRFY_FString(L"Preparing to Quorify..."));
        EnterProgressFrame(L"Searching for assets...");
        IQCW_OstrelEngine& Engine = *GetHostEngine();
        Engine.SearchAllAssets(true);

        RememberSettings(CurrentDependencies, ConversionSettingsCache);

        CurrentDependencies = BlueprintDependencies();
        Outputs.clear();
        PostProcessors.clear();
        bNativeFilesOfPreQuorify = false;
        ContextManager.Clear();
        DependencyNodes = {};

        EnterProgressFrame(L"Collecting Dependencies...");
        DependencyNodes = DependencyCollector(GetEngine(), ContextManager).Collect(Object, CurrentDependencies);
        KeepFilesTheTreeMergesInto();

        GConversionContextManager = &ContextManager;
        EnterProgressFrame(L"Gathering Context Information...");
        {
            // Lenient only for this fill, whatever way it ends.
            struct FRestoreStrict
            {
                bool& Flag;
                bool Saved;
                ~FRestoreStrict() { Flag = Saved; }
            } Restore{bStrictModuleResolution, bStrictModuleResolution};
            bStrictModuleResolution = false;
            FillConversionContexts();
        }

        ApplyRememberedSettings(CurrentDependencies, ConversionSettingsCache);
        FinishProgressTask();
        bPreQuorifying = false;
        LastPreparationFailure.clear();
        bNativeFilesOfPreQuorify = true;
        return CurrentDependencies;
    }
    catch (const std::exception& Exception)
    {
        LogRunException(Exception, __FILE__, __LINE__);
        bPreQuorifying = false;
        // During a main run the progress task and the tree are the run's: a refused call leaves both alone.
        if (bQuorifying)
        {
            return CurrentDependencies;
        }
        LastPreparationFailure = StringUtilities::Printf(
            L"Preparing %s failed: %s", Object ? Object->GetName().c_str() : L"the chosen asset",
            Utf8ToWide(Exception.what()).c_str());
        if (!bFailureSaysWhatToDo)
        {
            LastPreparationFailure += L" Fix what that names, then choose the asset to quorify again.";
        }
        FinishProgressTask();
        CurrentDependencies = BlueprintDependencies();
        return CurrentDependencies;
    }
}
} // namespace Quorify
