// What a change of a Blueprint's class reaches besides the Blueprint: its descendants, the levels that place objects
// of their classes and the assets of their classes, loaded and noted before anything of them changes.

#include "Utilities/BlueprintUtilities.h"

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"

#include <vector>

namespace Quorify
{
namespace
{
// Loads each referencer the host lists as its package (an asset it has not loaded); true when there was one.
bool LoadListedPackages(IQCW_OstrelEngine& Engine, const QRFY_TArray<std::shared_ptr<IQCW_UObject>>& Referencers)
{
    bool bLoadedAny = false;
    for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
    {
        if (const auto Unloaded = std::dynamic_pointer_cast<IQCW_UPackage>(Referencer))
        {
            Engine.LoadPackage(Unloaded->GetPathName());
            bLoadedAny = true;
        }
    }
    return bLoadedAny;
}
} // namespace

bool BlueprintUtilities::LoadReferencersNotLoaded(IQCW_OstrelEngine& Engine, const std::wstring& PackagePath)
{
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers;
    Engine.GetAssetReferencers(PackagePath, Referencers);
    return LoadListedPackages(Engine, Referencers);
}

void BlueprintUtilities::GetLoadedReferencers(IQCW_OstrelEngine& Engine, const std::wstring& PackagePath,
                                              QRFY_TArray<std::shared_ptr<IQCW_UObject>>& OutReferencers)
{
    Engine.GetAssetReferencers(PackagePath, OutReferencers);
    if (LoadListedPackages(Engine, OutReferencers))
    {
        OutReferencers.Empty();
        Engine.GetAssetReferencers(PackagePath, OutReferencers);
    }
}

std::shared_ptr<IQCW_UBlueprint> BlueprintUtilities::BlueprintOfReferencer(
    const std::shared_ptr<IQCW_UObject>& Referencer)
{
    if (auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Referencer))
    {
        return Blueprint;
    }
    const auto World = std::dynamic_pointer_cast<IQCW_UWorld>(Referencer);
    const std::shared_ptr<IQCW_ULevel> Level = World ? World->GetWorldSubobject() : nullptr;
    return Level ? Level->GetLevelScriptBlueprint() : nullptr;
}

void BlueprintUtilities::PrepareClassChange(QuorificationContext& Context,
                                            const std::shared_ptr<IQCW_UBlueprint>& Blueprint)
{
    IQCW_OstrelEngine& Engine = *Context.Engine;
    const std::shared_ptr<IQCW_UClass> Generated = Blueprint ? Blueprint->GetGeneratedClass() : nullptr;
    const std::shared_ptr<IQCW_UClass> Class = Generated ? Generated->GetAuthoritativeClass() : nullptr;
    if (!Class)
    {
        return;
    }
    std::vector<std::shared_ptr<IQCW_UBlueprint>> Family{Blueprint};
    ForEachDescendant(Blueprint, [&](const std::shared_ptr<IQCW_UBlueprint>& Child) {
        Context.NoteEditorChange(Child);
        Family.push_back(Child);
    });
    // A level refers to the package of the Blueprint whose objects it places: a descendant's objects are found
    // through its own package. A data asset of one of the classes changes with its class.
    for (const std::shared_ptr<IQCW_UBlueprint>& Member : Family)
    {
        const std::shared_ptr<IQCW_UPackage> Package = Member->GetPackage();
        if (!Package)
        {
            continue;
        }
        QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers;
        GetLoadedReferencers(Engine, Package->GetPathName(), Referencers);
        for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
        {
            const auto DataAsset = std::dynamic_pointer_cast<IQCW_UDataAsset>(Referencer);
            const std::shared_ptr<IQCW_UClass> DataAssetClass = DataAsset ? DataAsset->GetClass() : nullptr;
            if (DataAssetClass && DataAssetClass->IsChildOf(Class))
            {
                Context.NoteEditorChange(Referencer);
            }
        }
    }
    // The instances of the classes, now that every level that places them is loaded. The descendants' default objects
    // among them are noted with their Blueprints.
    const std::shared_ptr<IQCW_UObject> DefaultObject = Class->GetClassDefaultObject(true);
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Instances;
    if (DefaultObject)
    {
        DefaultObject->GetArchetypeInstances(Instances);
    }
    for (const std::shared_ptr<IQCW_UObject>& Instance : Instances)
    {
        if (Instance && !Instance->HasAnyFlags(ObjectFlags::ClassDefaultObject))
        {
            Context.NoteChangedInstance(Instance);
        }
    }
}
} // namespace Quorify
