// The run's walk of the Blueprints around what it converts, the one place it asks the editor for referencers and loads
// packages, and the notes taken before a Blueprint's class changes.

#include "ValuePass/FamilyWalk.h"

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
    const auto Add = [&Referencers](std::shared_ptr<IQCW_UObject> Referencer) {
        Referencers.Add(std::move(Referencer));
    };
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

// The relative of the Blueprint whose class the object is of, nearest up its chain of classes; -1 for none.
int32_t OwnerOf(const ConvertedAssetPlan& Plan, const IQCW_UObject& Object)
{
    for (std::shared_ptr<IQCW_UClass> Class = Object.GetClass(); Class; Class = Class->GetSuperClass())
    {
        const std::shared_ptr<IQCW_UObject> GeneratedBy = Class->GetClassGeneratedBy();
        if (const int32_t Found = GeneratedBy ? Plan.FindRelative(*GeneratedBy) : -1; Found >= 0)
        {
            return Found;
        }
    }
    return -1;
}

// The objects placed from the classes of the Blueprints walked since their objects were last listed (and, for a
// Blueprint merged into its native parent, the objects of that class), once every level that places them is loaded.
// The editor lists the objects of a class with those of its descendants' classes: it is asked once for the Blueprint at
// the top of each family of them, and each object is kept under the Blueprint whose class it is of.
void ListInstances(QuorificationContext& Context)
{
    ConvertedAssetPlan& Plan = Context.Plan;
    std::vector<int32_t> Pending;
    std::set<int32_t> IsPending;
    for (const int32_t Index : std::exchange(Plan.InstancesToList, {}))
    {
        const FRelative& Relative = Plan.Relative(Index);
        if (IsA<IQCW_UBlueprint>(Relative.Asset.get()) && !Relative.bInstancesListed && IsPending.insert(Index).second)
        {
            Pending.push_back(Index);
        }
    }
    std::set<int32_t> BelowAnother;
    for (const int32_t Index : Pending)
    {
        for (const int32_t Child : Plan.Relative(Index).Children)
        {
            if (Child != Index && IsPending.contains(Child))
            {
                BelowAnother.insert(Child);
            }
        }
    }
    for (const int32_t Top : Pending)
    {
        // A Blueprint below another pending one is listed with it.
        if (BelowAnother.contains(Top) || Plan.Relative(Top).bInstancesListed)
        {
            continue;
        }
        // The pending Blueprints of the family, the top's included.
        std::set<int32_t> Family{Top};
        for (const int32_t Descendant : Plan.DescendantIndicesOf(Top))
        {
            if (IsPending.contains(Descendant))
            {
                Family.insert(Descendant);
            }
        }
        for (const int32_t Member : Family)
        {
            Plan.Relative(Member).bInstancesListed = !Plan.Relative(Member).bLevelScript;
        }
        const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Plan.Relative(Top).Asset);
        if (Plan.Relative(Top).bLevelScript)
        {
            continue;
        }
        const std::shared_ptr<IQCW_UClass> Generated = Blueprint->GetGeneratedClass();
        const QRFY_TArray<std::shared_ptr<IQCW_UObject>> Instances =
            InstancesOf(Generated ? Generated->GetAuthoritativeClass() : nullptr);
        const uint32_t Listing = Plan.BeginInstanceListing();
        for (int32_t Position = 0; Position < Instances.Num(); ++Position)
        {
            const std::shared_ptr<IQCW_UObject>& Instance = Instances[Position];
            // An object of a Blueprint listed before keeps its place there; one of a class no walked Blueprint has is
            // the top's.
            const int32_t Owner = Instance ? OwnerOf(Plan, *Instance) : -1;
            if (Owner >= 0 && !Family.contains(Owner))
            {
                continue;
            }
            FRelative& Own = Plan.Relative(Owner >= 0 ? Owner : Top);
            Own.OwnInstances.Add(Instance);
            Own.InstanceOrder.emplace_back(Listing, static_cast<uint32_t>(Position));
        }
    }
    for (const int32_t Index : Pending)
    {
        const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Plan.Relative(Index).Asset);
        const FConvertedAsset* Converted = Plan.FindConverted(*Blueprint);
        if (Converted != nullptr && Converted->bMerges)
        {
            Plan.Relative(Index).ParentInstances = InstancesOf(Blueprint->GetParentClass());
        }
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
    Plan.DirectReferencersOf(Index, [&](const std::shared_ptr<IQCW_UObject>& Struct) {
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
            if (const std::shared_ptr<IQCW_UBlueprint> Referencing =
                    BlueprintUtilities::BlueprintOfReferencer(Referencer))
            {
                Visit(Referencing, !IsA<IQCW_UBlueprint>(Referencer.get()));
            }
            continue;
        }
        Path.pop_back();
    }
    // Every level that places objects of the Blueprints walked, or of their descendants, is loaded now; while walks are
    // held together, once the last one is done.
    Plan.InstancesToList.insert(Plan.InstancesToList.end(), Walked.begin(), Walked.end());
    if (Plan.InstanceListingHeld == 0)
    {
        ListInstances(Context);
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
            if (const std::shared_ptr<IQCW_UBlueprint> Blueprint =
                    BlueprintUtilities::BlueprintOfReferencer(Referencer))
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

QRFY_TArray<std::shared_ptr<IQCW_UObject>> FamilyWalk::ReferencersToVisit(
    QuorificationContext& Context, const std::shared_ptr<IQCW_UObject>& Asset,
    const ConvertedAssetPlan::FMemberNames& MemberNames, const ConvertedAssetPlan::FNamesOf& NamesOf)
{
    const int32_t Index = RelativeOf(Context, Asset);
    ListStructChain(Context, Index);
    return Context.Plan.ReferencersToVisit(Index, MemberNames, NamesOf);
}

FamilyWalk::FHeldListing::FHeldListing(QuorificationContext& InContext) : Context(InContext)
{
    ++Context.Plan.InstanceListingHeld;
}

FamilyWalk::FHeldListing::~FHeldListing()
{
    --Context.Plan.InstanceListingHeld;
}

void FamilyWalk::FHeldListing::End()
{
    if (--Context.Plan.InstanceListingHeld == 0)
    {
        ListInstances(Context);
    }
    ++Context.Plan.InstanceListingHeld;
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
        if (const FConvertedAsset* Converted = Plan.FindConverted(*Descendant);
            Converted == nullptr || !Converted->bMerges)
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
    for (const std::shared_ptr<IQCW_UObject>& Instance : Plan.InstancesOf(Index))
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
