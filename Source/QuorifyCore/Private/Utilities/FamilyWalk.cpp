// The run's walk of the Blueprints around what it converts, the one place it asks the editor for referencers and loads
// packages, and the notes taken before a Blueprint's class changes.

#include "Utilities/FamilyWalk.h"

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/ConvertedAssetPlan.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintUtilities.h"
#include "Utilities/PinLinkTracker.h"

#include <set>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// The assets that refer to the asset's package, each in memory. A package the editor lists as itself (one it has not
// loaded: a closed level, a Blueprint nobody opened) is noted before the editor is asked to load it, since a load that
// fails half-way leaves it changed all the same; the editor is then asked again. The one place the run loads packages.
QRFY_TArray<std::shared_ptr<IQCW_UObject>> LoadedReferencersOf(QuorificationContext& Context,
                                                               const std::shared_ptr<IQCW_UObject>& Asset)
{
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers;
    const auto Add = [&Referencers](std::shared_ptr<IQCW_UObject> Referencer) { Referencers.Add(std::move(Referencer)); };
    BlueprintUtilities::GatherReferencers(Asset, Add);
    bool bLoadedAny = false;
    for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
    {
        if (const auto Unloaded = std::dynamic_pointer_cast<IQCW_UPackage>(Referencer))
        {
            Context.NoteEditorChange(Unloaded);
            Context.Engine->LoadPackage(Unloaded->GetPathName());
            bLoadedAny = true;
        }
    }
    if (bLoadedAny)
    {
        Referencers.Empty();
        BlueprintUtilities::GatherReferencers(Asset, Add);
    }
    return Referencers;
}

// The objects whose archetype is the class's default object; none when it has none.
QRFY_TArray<std::shared_ptr<IQCW_UObject>> InstancesOf(const std::shared_ptr<IQCW_UClass>& Class)
{
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Instances;
    if (const std::shared_ptr<IQCW_UObject> DefaultObject = Class ? Class->GetClassDefaultObject(false) : nullptr)
    {
        DefaultObject->GetArchetypeInstances(Instances);
    }
    return Instances;
}

// What the editor answers of the relative, asked once: its referencers, and a Blueprint's children.
void List(QuorificationContext& Context, int32_t Index)
{
    ConvertedAssetPlan& Plan = Context.Plan;
    if (Plan.Relative(Index).bListed)
    {
        return;
    }
    Plan.Relative(Index).bListed = true;
    const std::shared_ptr<IQCW_UObject> Asset = Plan.Relative(Index).Asset;
    if (Asset->GetPackage())
    {
        Plan.Relative(Index).Referencers = LoadedReferencersOf(Context, Asset);
    }
    const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Asset);
    if (!Blueprint)
    {
        return;
    }
    // The editor's child query sees loaded Blueprints only: a child's package refers to its parent's, and was loaded
    // above.
    QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>> Children;
    if (Context.Engine->GetChildNodes(Blueprint, Children))
    {
        for (const std::shared_ptr<IQCW_UBlueprint>& Child : Children)
        {
            if (Child)
            {
                const int32_t ChildIndex = Plan.AddRelative(Child);
                Plan.Relative(Index).Children.push_back(ChildIndex);
            }
        }
    }
}

// The objects placed from a Blueprint's class (and, for a Blueprint merged into its native parent, from that class), once
// every level that places them is loaded: those of its own class, and those of its descendants' classes, whose
// archetypes lead to it.
void ListInstances(QuorificationContext& Context, int32_t Index)
{
    ConvertedAssetPlan& Plan = Context.Plan;
    const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Plan.Relative(Index).Asset);
    if (!Blueprint)
    {
        return;
    }
    if (!Plan.Relative(Index).bLevelScript)
    {
        const std::shared_ptr<IQCW_UClass> Generated = Blueprint->GetGeneratedClass();
        Plan.Relative(Index).Instances = InstancesOf(Generated ? Generated->GetAuthoritativeClass() : nullptr);
    }
    const FConvertedAsset* Converted = Plan.FindConverted(*Blueprint);
    if (Converted != nullptr && Converted->bMerges)
    {
        Plan.Relative(Index).ParentInstances = InstancesOf(Blueprint->GetParentClass());
    }
}

// Lists the user-defined structs among the relative's referencers, through chains of structs, so that the plan can
// tell every asset that refers to it.
void ListStructChain(QuorificationContext& Context, int32_t Index)
{
    ConvertedAssetPlan& Plan = Context.Plan;
    if (Plan.Relative(Index).bStructChainListed)
    {
        return;
    }
    Plan.Relative(Index).bStructChainListed = true;
    Plan.ReferencersOf(Index, [&](const std::shared_ptr<IQCW_UObject>& Struct) {
        const int32_t StructIndex = Plan.AddRelative(Struct);
        List(Context, StructIndex);
        return StructIndex;
    });
}

int32_t Walk(QuorificationContext& Context, PinLinkTracker* Tracker, const std::shared_ptr<IQCW_UBlueprint>& Blueprint,
             bool bLevelScript)
{
    ConvertedAssetPlan& Plan = Context.Plan;
    // Each Blueprint on the path from the first one, with its next child and then its next referencer to go to.
    struct FFrame
    {
        int32_t Relative = 0;
        std::size_t NextChild = 0;
        int32_t NextReferencer = 0;
    };
    std::vector<FFrame> Path;
    std::vector<int32_t> Walked;
    const auto Visit = [&](const std::shared_ptr<IQCW_UBlueprint>& Reached, bool bReachedAsLevelScript) {
        const int32_t Index = Plan.AddRelative(Reached);
        if (Tracker != nullptr)
        {
            Tracker->RecordBlueprint(*Reached);
        }
        if (Plan.Relative(Index).bExpanded)
        {
            return Index;
        }
        Plan.Relative(Index).bExpanded = true;
        Plan.Relative(Index).bLevelScript |= bReachedAsLevelScript;
        List(Context, Index);
        Walked.push_back(Index);
        Path.push_back(FFrame{Index});
        return Index;
    };
    const int32_t First = Visit(Blueprint, bLevelScript);
    while (!Path.empty())
    {
        FFrame& Frame = Path.back();
        const FRelative& Current = Plan.Relative(Frame.Relative);
        if (Frame.NextChild < Current.Children.size())
        {
            const std::shared_ptr<IQCW_UObject> Child = Plan.Relative(Current.Children[Frame.NextChild++]).Asset;
            Visit(std::dynamic_pointer_cast<IQCW_UBlueprint>(Child), false);
            continue;
        }
        if (Frame.NextReferencer < Current.Referencers.Num())
        {
            // A level's script Blueprint is reached through its world.
            const std::shared_ptr<IQCW_UObject> Referencer = Current.Referencers[Frame.NextReferencer++];
            if (const std::shared_ptr<IQCW_UBlueprint> Referencing = BlueprintUtilities::BlueprintOfReferencer(Referencer))
            {
                Visit(Referencing, !IsA<IQCW_UBlueprint>(Referencer.get()));
            }
            continue;
        }
        Path.pop_back();
    }
    // Every level that places objects of the Blueprints walked, or of their descendants, is loaded now.
    for (const int32_t Index : Walked)
    {
        ListInstances(Context, Index);
    }
    return First;
}
} // namespace

int32_t FamilyWalk::WalkBlueprint(QuorificationContext& Context, PinLinkTracker* Tracker,
                                  const std::shared_ptr<IQCW_UBlueprint>& Blueprint)
{
    return Walk(Context, Tracker, Blueprint, false);
}

int32_t FamilyWalk::WalkStructUsers(QuorificationContext& Context, PinLinkTracker* Tracker,
                                    const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct)
{
    ConvertedAssetPlan& Plan = Context.Plan;
    const int32_t First = Plan.AddRelative(Struct);
    // Each struct once, so chains of structs end even when they form a cycle.
    std::vector<int32_t> Structs{First};
    std::set<int32_t> Seen{First};
    for (std::size_t At = 0; At < Structs.size(); ++At)
    {
        List(Context, Structs[At]);
        // Copied: walking a Blueprint adds relatives.
        const QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers = Plan.Relative(Structs[At]).Referencers;
        for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
        {
            if (const std::shared_ptr<IQCW_UBlueprint> Blueprint = BlueprintUtilities::BlueprintOfReferencer(Referencer))
            {
                Walk(Context, Tracker, Blueprint, !IsA<IQCW_UBlueprint>(Referencer.get()));
            }
            else if (const auto UsingStruct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Referencer))
            {
                const int32_t Index = Plan.AddRelative(UsingStruct);
                if (Seen.insert(Index).second)
                {
                    Structs.push_back(Index);
                }
            }
        }
    }
    ListStructChain(Context, First);
    return First;
}

int32_t FamilyWalk::ListReferencers(QuorificationContext& Context, const std::shared_ptr<IQCW_UObject>& Asset)
{
    const int32_t Index = Context.Plan.AddRelative(Asset);
    List(Context, Index);
    ListStructChain(Context, Index);
    return Index;
}

int32_t FamilyWalk::RelativeOf(QuorificationContext& Context, const std::shared_ptr<IQCW_UObject>& Asset)
{
    const int32_t Known = Context.Plan.FindRelative(*Asset);
    const FRelative* Relative = Known >= 0 ? &Context.Plan.Relative(Known) : nullptr;
    if (const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Asset))
    {
        return Relative != nullptr && Relative->bExpanded ? Known : Walk(Context, nullptr, Blueprint, false);
    }
    return Relative != nullptr && Relative->bListed && Relative->bStructChainListed ? Known
                                                                                   : ListReferencers(Context, Asset);
}

QRFY_TArray<std::shared_ptr<IQCW_UObject>> FamilyWalk::ReferencersOf(QuorificationContext& Context,
                                                                     const std::shared_ptr<IQCW_UObject>& Asset)
{
    const int32_t Index = RelativeOf(Context, Asset);
    ListStructChain(Context, Index);
    return Context.Plan.ReferencersOf(Index);
}

void FamilyWalk::NoteBeforeChange(QuorificationContext& Context, const std::shared_ptr<IQCW_UObject>& Asset)
{
    if (!Asset)
    {
        return;
    }
    Context.NoteEditorChange(Asset);
    const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Asset);
    if (!Blueprint)
    {
        return;
    }
    ConvertedAssetPlan& Plan = Context.Plan;
    const int32_t Index = RelativeOf(Context, Blueprint);
    // What the change reaches is noted once per run: a descendant's family is part of its ancestor's, and the notes
    // are kept to the end of the run.
    if (Plan.Relative(Index).bFamilyNoted)
    {
        return;
    }
    Plan.Relative(Index).bFamilyNoted = true;
    for (const std::shared_ptr<IQCW_UBlueprint>& Descendant : Plan.DescendantsOf(Index))
    {
        Context.NoteEditorChange(Descendant);
        // Its placed objects are among this one's instances, the data assets of its class among this one's: noted
        // below.
        if (const FConvertedAsset* Converted = Plan.FindConverted(*Descendant); Converted == nullptr || !Converted->bMerges)
        {
            Plan.Relative(Plan.FindRelative(*Descendant)).bFamilyNoted = true;
        }
    }
    for (const std::shared_ptr<IQCW_UObject>& DataAsset : Plan.DataAssetsOf(Index))
    {
        Context.NoteEditorChange(DataAsset);
    }
    // The default objects among the instances are the descendants', noted above; those among the objects of the
    // native class a Blueprint merges into are other Blueprints'.
    for (const std::shared_ptr<IQCW_UObject>& Instance : Plan.Relative(Index).Instances)
    {
        if (Instance && !Instance->HasAnyFlags(ObjectFlags::ClassDefaultObject))
        {
            Context.NoteChangedInstance(Instance);
        }
    }
    for (const std::shared_ptr<IQCW_UObject>& Instance : Plan.Relative(Index).ParentInstances)
    {
        if (Instance && Instance->HasAnyFlags(ObjectFlags::ClassDefaultObject))
        {
            Context.NoteEditorChange(Instance);
        }
        else
        {
            Context.NoteChangedInstance(Instance);
        }
    }
}
} // namespace Quorify
