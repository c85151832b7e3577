// PreQuorify: validates the chosen asset, collects its dependency tree, fills the contexts and carries the
// per-asset output settings over from earlier calls.
#include "Run/QuorifyCoreImpl.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ModuleUtilities.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

#include <exception>

namespace Quorify
{
const BlueprintDependencies& QuorifyCore::PreQuorify(std::shared_ptr<IQCW_UObject> Object,
                                                     IgnoreConversionSettingsCache IgnoreCache)
{
    const ModuleUtilities::ListingScope Listings;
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
            ReportAndThrow<QuorifyCoreImplException>(L"Object is non-Quorifiable type.");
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

        QRFY_TArray<std::shared_ptr<IQCW_UObject>> KeysToRemove;
        KeysToRemove.Reserve(static_cast<int64_t>(ConversionSettingsCache.size()));
        for (const auto& [Key, Settings] : ConversionSettingsCache)
        {
            if (!Key)
            {
                KeysToRemove.Add(Key);
            }
        }
        for (const std::shared_ptr<IQCW_UObject>& Key : KeysToRemove)
        {
            ConversionSettingsCache.erase(Key);
        }

        if (CurrentDependencies.Root)
        {
            ForEachDependencyNode([this](DependencyNode& Node) {
                if (Node.Object)
                {
                    ConversionSettingsCache[Node.Object] = Node.ConversionSettings;
                }
            });
        }

        CurrentDependencies = BlueprintDependencies();
        Outputs.clear();
        PostProcessors.clear();
        ContextManager.Clear();
        BlueprintNodes.clear();
        StructNodes.clear();
        InterfaceNodes.clear();
        EnumNodes.clear();
        ListedDependencies = {};

        EnterProgressFrame(L"Collecting Dependencies...");
        DependencyNode& Root = *CurrentDependencies.Root;
        if (const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Object))
        {
            Engine.CompileBlueprint(Blueprint, CompileOptions::None);
            const std::shared_ptr<IQCW_UClass> GeneratedClass = Blueprint->GetGeneratedClass();
            if (!GeneratedClass)
            {
                ReportAndThrow<QuorifyCoreImplException>(L"Error: Blueprint, %s has no generated class",
                                                         Blueprint->GetName().c_str());
            }
            CollectDependencies(GeneratedClass->GetAuthoritativeClass(), Root);
        }
        else if (const auto Struct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Object))
        {
            CollectDependencies(Struct, Root);
        }
        else if (const auto Enum = std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Object))
        {
            CollectDependencies(Enum, Root);
        }
        else
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Error: Unsupported object type. Quorification canceled.");
        }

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

        if (CurrentDependencies.Root)
        {
            ForEachDependencyNode([this](DependencyNode& Node) {
                if (!Node.Object)
                {
                    return;
                }
                const auto Cached = ConversionSettingsCache.find(Node.Object);
                if (Cached != ConversionSettingsCache.end())
                {
                    Node.ConversionSettings.CopyFrom(Cached->second, true);
                }
            });
        }

        FinishProgressTask();
        bPreQuorifying = false;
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
        FinishProgressTask();
        CurrentDependencies = BlueprintDependencies();
        return CurrentDependencies;
    }
}
} // namespace Quorify
