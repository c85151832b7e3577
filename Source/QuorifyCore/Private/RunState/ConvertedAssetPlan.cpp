// The run's plan of its converted assets and their relatives: lookups over what the walk recorded, the native types
// that replaced the assets, and the nearest converted ancestor that declares a member.

#include "RunState/ConvertedAssetPlan.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "RunState/QuorifiedTypeIndex.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Quorify
{
// Empties every lookup and cache, so ids, relative indices and records from before no longer mean
// anything. The type index behind Types is left as it is; ForgetNativeTypes resets that. Clearing
// NativeClassesManager forces ReplacedBy to rebuild its map on its next call.
void ConvertedAssetPlan::Reset()
{
    ConvertedAssets.clear();
    ConvertedByAsset.clear();
    Relatives.clear();
    RelativeByAsset.clear();
    Recreated.clear();
    ConvertedByNativeClass.clear();
    NativeClassesGeneration = 0;
    NativeClassesManager = nullptr;
    IdByAsset.clear();
    AssetById.clear();
    RelativeById.clear();
    AssetIds.clear();
    Blueprints.clear();
    BlueprintsKnown.clear();
    ReferencerIds.clear();
    NamesRead.clear();
    NameUsers.clear();
    InstanceListings = 0;
    InstancesToList.clear();
    InstanceListingHeld = 0;
}

// A reusable visited set over non-negative indices. Each pass takes a new stamp, and an index
// counts as marked when its slot holds the current stamp, so starting a pass costs nothing and
// clears nothing.
class ConvertedAssetPlan::FMarks
{
public:
    void Begin()
    {
        // When the 32-bit stamp wraps to 0, slots left from old passes could match a reused stamp,
        // so every slot is cleared and counting restarts at 1. Because 0 is never a live stamp,
        // fresh slots always read as unmarked.
        if (++Stamp == 0)
        {
            std::fill(Stamps.begin(), Stamps.end(), 0u);
            Stamp = 1;
        }
    }
    // True when the index was not marked yet.
    bool Mark(int32_t Index)
    {
        const auto At = static_cast<std::size_t>(Index);
        if (At >= Stamps.size())
        {
            // Growth at least doubles the vector: size 4 with index 9 grows to 10, and size 4 with
            // index 5 grows to 8. New slots hold 0, so they read as unmarked.
            Stamps.resize(std::max(At + 1, Stamps.size() * 2), 0u);
        }
        if (Stamps[At] == Stamp)
        {
            return false;
        }
        Stamps[At] = Stamp;
        return true;
    }
    bool IsMarked(int32_t Index) const
    {
        const auto At = static_cast<std::size_t>(Index);
        // An index past the end was never marked in any pass.
        return At < Stamps.size() && Stamps[At] == Stamp;
    }

private:
    std::vector<uint32_t> Stamps;
    uint32_t Stamp = 0;
};

// Borrows a marks set from the plan's free list, or makes one when the list is empty, and starts a
// new pass on it. Each live lease holds its own set, so a walk that runs inside another walk's
// lease does not disturb the outer walk's marks.
class ConvertedAssetPlan::FMarksLease
{
public:
    explicit FMarksLease(const ConvertedAssetPlan& InPlan) : Plan(InPlan)
    {
        if (Plan.FreeMarks.empty())
        {
            Held = std::make_unique<FMarks>();
        }
        else
        {
            Held = std::move(Plan.FreeMarks.back());
            Plan.FreeMarks.pop_back();
        }
        // Begin voids whatever marks the set's previous holder left behind.
        Held->Begin();
    }
    // The set goes back to the free list whenever the lease's scope ends, an exception included.
    ~FMarksLease() { Plan.FreeMarks.push_back(std::move(Held)); }
    FMarksLease(const FMarksLease&) = delete;
    FMarksLease& operator=(const FMarksLease&) = delete;
    FMarks& operator*() const { return *Held; }
    FMarks* operator->() const { return Held.get(); }

private:
    const ConvertedAssetPlan& Plan;
    std::unique_ptr<FMarks> Held;
};

// The plan keeps only a pointer to the type index, which must therefore outlive the plan.
ConvertedAssetPlan::ConvertedAssetPlan(QuorifiedTypeIndex& InTypes) : Types(&InTypes) {}

ConvertedAssetPlan::~ConvertedAssetPlan() = default;

// An asset that is already recorded keeps its record, and the pointer passed in is dropped.
FConvertedAsset& ConvertedAssetPlan::AddConverted(std::shared_ptr<IQCW_UObject> Asset)
{
    if (FConvertedAsset* Known = FindConverted(*Asset))
    {
        return *Known;
    }
    // The index is taken before emplace_back, so it names the record about to be appended.
    ConvertedByAsset.emplace(Asset, ConvertedAssets.size());
    // A later add may move this record, so a caller that adds again must look the record up again,
    // as NativeTypeOf does.
    FConvertedAsset& Added = ConvertedAssets.emplace_back();
    Added.Asset = std::move(Asset);
    return Added;
}

// Finds or adds: the first request for an asset adds its record, keyed by the shared pointer the
// asset gives of itself.
FConvertedAsset& ConvertedAssetPlan::ConvertedOf(const IQCW_UObject& Asset)
{
    if (FConvertedAsset* Known = FindConverted(Asset))
    {
        return *Known;
    }
    return AddConverted(std::const_pointer_cast<IQCW_UObject>(Asset.AsSharedConst()));
}

FConvertedAsset* ConvertedAssetPlan::FindConverted(const IQCW_UObject& Asset)
{
    const auto Found = ConvertedByAsset.find(Asset.AsSharedConst());
    // The map holds positions rather than pointers, so the answer stays correct after
    // ConvertedAssets grows; only the returned pointer can go stale.
    return Found == ConvertedByAsset.end() ? nullptr : &ConvertedAssets[Found->second];
}

const FConvertedAsset* ConvertedAssetPlan::FindConverted(const IQCW_UObject& Asset) const
{
    const auto Found = ConvertedByAsset.find(Asset.AsSharedConst());
    return Found == ConvertedByAsset.end() ? nullptr : &ConvertedAssets[Found->second];
}

// Answers -1 when the asset is not one of the relatives.
int32_t ConvertedAssetPlan::FindRelative(const IQCW_UObject& Asset) const
{
    const auto Found = RelativeByAsset.find(Asset.AsSharedConst());
    return Found == RelativeByAsset.end() ? -1 : Found->second;
}

int32_t ConvertedAssetPlan::AddRelative(std::shared_ptr<IQCW_UObject> Asset)
{
    // Relatives are only appended until Reset, so an index, once given, keeps naming the same
    // asset. A repeated asset gets back its existing index.
    const auto [Found, bAdded] = RelativeByAsset.emplace(Asset, static_cast<int32_t>(Relatives.size()));
    if (bAdded)
    {
        Relatives.emplace_back().Asset = std::move(Asset);
    }
    return Found->second;
}

std::vector<std::shared_ptr<IQCW_UBlueprint>> ConvertedAssetPlan::DescendantsOf(int32_t Index) const
{
    // An empty StopBelow passes no predicate, so the walk reaches every depth.
    return DescendantsOf(Index, FStopBelow());
}

std::vector<std::shared_ptr<IQCW_UBlueprint>> ConvertedAssetPlan::DescendantsOf(int32_t Index,
                                                                              const FStopBelow& StopBelow) const
{
    std::vector<std::shared_ptr<IQCW_UBlueprint>> Descendants;
    // A StopBelow that holds no target counts as none.
    for (const int32_t Descendant : DescendantIndices(Index, StopBelow ? &StopBelow : nullptr))
    {
        Descendants.push_back(CachedPointerCast<IQCW_UBlueprint>(Relative(Descendant).Asset));
    }
    return Descendants;
}

std::vector<int32_t> ConvertedAssetPlan::DescendantIndicesOf(int32_t Index) const
{
    return DescendantIndices(Index, nullptr);
}

std::vector<int32_t> ConvertedAssetPlan::DescendantIndices(int32_t Index, const FStopBelow* StopBelow) const
{
    // The path from the Blueprint down, each level with the next child to go to: the chain of child Blueprints is as
    // long as the project makes it.
    // Each Blueprint once, however the editor answered.
    std::vector<int32_t> Descendants;
    const FMarksLease Seen(*this);
    // The start is marked first, so a child list that leads back to it never lists it as its own
    // descendant.
    Seen->Mark(Index);
    std::vector<std::pair<int32_t, std::size_t>> Path{{Index, 0}};
    while (!Path.empty())
    {
        // Current and Next refer into Path's last element. They are used only before the
        // emplace_back below, which may move that element.
        auto& [Current, Next] = Path.back();
        const std::vector<int32_t>& Children = Relative(Current).Children;
        if (Next >= Children.size())
        {
            Path.pop_back();
            continue;
        }
        const int32_t Child = Children[Next++];
        // A child reached a second time, through another parent or a cycle, is skipped together
        // with everything under it.
        if (!Seen->Mark(Child))
        {
            continue;
        }
        const IQCW_UBlueprint* Blueprint = BlueprintOf(Child);
        // A relative that is not a Blueprint is not listed but is still walked through, so in
        // A→S→B with S not a Blueprint, B is found. StopBelow keeps the Blueprint it approves but
        // skips everything under it.
        const bool bStop = Blueprint != nullptr && StopBelow != nullptr && (*StopBelow)(*Blueprint);
        if (Blueprint != nullptr)
        {
            Descendants.push_back(Child);
        }
        if (!bStop)
        {
            Path.emplace_back(Child, 0);
        }
    }
    return Descendants;
}

const IQCW_UBlueprint* ConvertedAssetPlan::BlueprintOf(int32_t Index) const
{
    const auto At = static_cast<std::size_t>(Index);
    if (At >= Blueprints.size())
    {
        // The caches grow to the count of relatives, not to Index+1, so Index must name an
        // existing relative.
        Blueprints.resize(Relatives.size(), nullptr);
        BlueprintsKnown.resize(Relatives.size(), false);
    }
    // The cast runs once per relative; a null result is cached too and is not repeated.
    if (!BlueprintsKnown[At])
    {
        Blueprints[At] = CachedCast<IQCW_UBlueprint>(Relatives[At].Asset.get());
        BlueprintsKnown[At] = true;
    }
    return Blueprints[At];
}

int32_t ConvertedAssetPlan::IdOf(const std::shared_ptr<IQCW_UObject>& Asset) const
{
    if (!Asset)
    {
        return -1;
    }
    // Each distinct asset pointer gets a dense id in the order it is first asked for: the first is
    // 0, the next 1, and a repeat gets its old id. Null gets -1.
    const auto [Found, bAdded] = IdByAsset.try_emplace(Asset, static_cast<int32_t>(AssetById.size()));
    if (bAdded)
    {
        AssetById.push_back(Asset);
        // A new id starts unlinked to any relative; AssetIdOf links it.
        RelativeById.push_back(-1);
    }
    return Found->second;
}

int32_t ConvertedAssetPlan::AssetIdOf(int32_t Index) const
{
    const auto At = static_cast<std::size_t>(Index);
    if (At >= AssetIds.size())
    {
        // -2 means not worked out yet. It differs from -1, which IdOf gives for a relative whose
        // asset is null.
        AssetIds.resize(Relatives.size(), -2);
    }
    if (AssetIds[At] == -2)
    {
        AssetIds[At] = IdOf(Relatives[At].Asset);
        if (AssetIds[At] >= 0)
        {
            // Records the reverse link, from asset id to relative index.
            RelativeById[static_cast<std::size_t>(AssetIds[At])] = Index;
        }
    }
    return AssetIds[At];
}

const std::vector<int32_t>& ConvertedAssetPlan::ReferencerIdsOf(int32_t Index) const
{
    const auto At = static_cast<std::size_t>(Index);
    if (At >= ReferencerIds.size())
    {
        ReferencerIds.resize(Relatives.size());
    }
    // Made once the relative's referencers are listed, which the walk does once.
    FReferencerIds& Made = ReferencerIds[At];
    const FRelative& Listed = Relatives[At];
    // The list is made again while it is not final or when its length differs from the referencer
    // count; for example, 3 ids made against 5 referencers now. It becomes final only once the
    // relative's referencers are listed, so a list made earlier is redone on a later request.
    if (!Made.bMade || Made.Ids.size() != static_cast<std::size_t>(Listed.Referencers.Num()))
    {
        Made.Ids.clear();
        for (const std::shared_ptr<IQCW_UObject>& Referencer : Listed.Referencers)
        {
            Made.Ids.push_back(IdOf(Referencer));
        }
        Made.bMade = Listed.bListed;
    }
    return Made.Ids;
}

std::shared_ptr<IQCW_UObject> ConvertedAssetPlan::Current(const std::shared_ptr<IQCW_UObject>& Asset) const
{
    // One step only: an asset recorded as recreated answers its new object, and anything else,
    // null included, answers itself. A replacement that was itself recreated is not followed
    // further.
    const auto Found = Asset ? Recreated.find(std::shared_ptr<const IQCW_UObject>(Asset)) : Recreated.end();
    return Found == Recreated.end() ? Asset : Found->second;
}

void ConvertedAssetPlan::AppendDirectReferencerIds(int32_t Index, const FStructRelative& StructRelative, FMarks& Seen,
                                                   std::vector<int32_t>& Ids) const
{
    const auto Add = [&](int32_t Id) {
        // Negative ids, those of null referencers, are dropped, and Seen keeps each id only once
        // across the whole append.
        if (Id >= 0 && Seen.Mark(Id))
        {
            Ids.push_back(Id);
        }
    };
    for (const int32_t Id : ReferencerIdsOf(Index))
    {
        Add(Id);
    }
    // A user-defined struct that uses the asset makes every asset that uses the struct a referencer too, through chains
    // of structs; each struct's referencers are added once, the asset's own package counting as added.
    std::set<int32_t> StructsAdded{Index};
    // Ids grows inside this loop, so an index is used rather than an iterator. Referencers added
    // through one struct are checked in the same loop, which follows chains of structs breadth
    // first.
    for (std::size_t At = 0; At < Ids.size(); ++At)
    {
        // The current object is tested, so a struct that was recreated is judged as it now is.
        const std::shared_ptr<IQCW_UObject> Referencer = Current(AssetById[static_cast<std::size_t>(Ids[At])]);
        if (!IsA<IQCW_UUserDefinedStruct>(Referencer.get()))
        {
            continue;
        }
        // The caller's StructRelative maps the struct to a relative index when it is given;
        // otherwise the plan's own lookup does. A struct that is not a relative, is not listed
        // yet, or was already added is skipped.
        const int32_t Struct = StructRelative ? StructRelative(Referencer) : FindRelative(*Referencer);
        if (Struct < 0 || !Relative(Struct).bListed || !StructsAdded.insert(Struct).second)
        {
            continue;
        }
        // Copied: the ids of the struct's referencers may be made while Ids grows.
        const std::vector<int32_t> StructReferencers = ReferencerIdsOf(Struct);
        for (const int32_t Id : StructReferencers)
        {
            Add(Id);
        }
    }
}

QRFY_TArray<std::shared_ptr<IQCW_UObject>> ConvertedAssetPlan::DirectReferencersOf(
    int32_t Index, const FStructRelative& StructRelative) const
{
    std::vector<int32_t> Ids;
    {
        // The marks live only for this block, while Ids outlives it.
        const FMarksLease Seen(*this);
        AppendDirectReferencerIds(Index, StructRelative, *Seen, Ids);
    }
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Found;
    for (const int32_t Id : Ids)
    {
        // Each referencer is answered as its current object.
        Found.Add(Current(AssetById[static_cast<std::size_t>(Id)]));
    }
    return Found;
}

QRFY_TArray<std::shared_ptr<IQCW_UObject>> ConvertedAssetPlan::ReferencersOf(int32_t Index,
                                                                          const FStructRelative& StructRelative) const
{
    std::vector<int32_t> Ids;
    {
        const FMarksLease Seen(*this);
        AppendDirectReferencerIds(Index, StructRelative, *Seen, Ids);
        // Direct referencers come first, then each descendant and each asset that refers to a
        // descendant. They share one Seen, so an asset appears only once, in the place where it
        // was first met.
        AppendDescendantIds(DescendantIndices(Index, nullptr), *Seen, Ids);
    }
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Found;
    for (const int32_t Id : Ids)
    {
        Found.Add(Current(AssetById[static_cast<std::size_t>(Id)]));
    }
    return Found;
}

void ConvertedAssetPlan::AppendDescendantIds(const std::vector<int32_t>& Descendants, FMarks& Seen,
                                             std::vector<int32_t>& Ids) const
{
    // A descendant names the asset's members on itself, and the assets that refer to a descendant name them through it.
    for (const int32_t Descendant : Descendants)
    {
        if (const int32_t Id = AssetIdOf(Descendant); Id >= 0 && Seen.Mark(Id))
        {
            Ids.push_back(Id);
        }
        for (const int32_t Id : ReferencerIdsOf(Descendant))
        {
            if (Id >= 0 && Seen.Mark(Id))
            {
                Ids.push_back(Id);
            }
        }
    }
}

QRFY_TArray<std::shared_ptr<IQCW_UObject>> ConvertedAssetPlan::ReferencersToVisit(int32_t Index,
                                                                                  const FMemberNames& MemberNames,
                                                                                  const FNamesOf& NamesOf)
{
    std::vector<int32_t> Ids;
    std::vector<int32_t> Candidates;
    {
        // What refers to the asset's own package is visited; each descendant and each asset that refers to one is a
        // candidate, in the order ReferencersOf lists them.
        const FMarksLease Seen(*this);
        AppendDirectReferencerIds(Index, FStructRelative(), *Seen, Ids);
        AppendDescendantIds(DescendantIndices(Index, nullptr), *Seen, Candidates);
    }
    // With no descendants there is nothing to filter by name, so the direct referencers are the
    // whole answer.
    if (Candidates.empty())
    {
        QRFY_TArray<std::shared_ptr<IQCW_UObject>> Direct;
        for (const int32_t Id : Ids)
        {
            Direct.Add(Current(AssetById[static_cast<std::size_t>(Id)]));
        }
        return Direct;
    }
    // The names each candidate's graphs use, read once per run and indexed by name.
    if (NamesRead.size() < AssetById.size())
    {
        // New ids start as Unread, so only candidates never read before call NamesOf.
        NamesRead.resize(AssetById.size(), ENames::Unread);
    }
    for (const int32_t Id : Candidates)
    {
        ENames& Read = NamesRead[static_cast<std::size_t>(Id)];
        if (Read != ENames::Unread)
        {
            continue;
        }
        std::optional<std::unordered_set<std::wstring>> Names = NamesOf(AssetById[static_cast<std::size_t>(Id)]);
        // When NamesOf gives no set, the candidate has no graphs to search. It is kept as NoGraphs
        // and is always visited below.
        Read = Names ? ENames::Read : ENames::NoGraphs;
        for (const std::wstring& Name : Names ? *Names : std::unordered_set<std::wstring>())
        {
            // An inverted index: each name lists the ids that use it. A candidate is added once
            // per run, until Reset.
            NameUsers[Name].push_back(Id);
        }
    }
    // The lease from the block above has already gone back to the free list. This one marks each
    // candidate that uses any of the member names.
    const FMarksLease Naming(*this);
    for (const std::wstring& Name : MemberNames())
    {
        if (const auto Users = NameUsers.find(Name); Users != NameUsers.end())
        {
            for (const int32_t Id : Users->second)
            {
                Naming->Mark(Id);
            }
        }
    }
    // Candidates that pass come after the direct referencers, in their listed order. With member
    // names {Foo}, a candidate that uses {Foo, Bar} is kept, one that uses {Baz} is left out, and
    // one with no graphs is kept.
    for (const int32_t Id : Candidates)
    {
        if (NamesRead[static_cast<std::size_t>(Id)] == ENames::NoGraphs || Naming->IsMarked(Id))
        {
            Ids.push_back(Id);
        }
    }
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Found;
    for (const int32_t Id : Ids)
    {
        Found.Add(Current(AssetById[static_cast<std::size_t>(Id)]));
    }
    return Found;
}

QRFY_TArray<std::shared_ptr<IQCW_UObject>> ConvertedAssetPlan::InstancesOf(int32_t Index) const
{
    // The own objects of the Blueprint and of each descendant, in the order the editor listed them.
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, const std::shared_ptr<IQCW_UObject>*>> Listed;
    // Each entry pairs an object's InstanceOrder key with a pointer into its OwnInstances. The
    // relatives are not changed during the call, so the pointers stay valid. InstanceOrder must
    // have an entry for each own object.
    const auto Take = [&](int32_t Member) {
        const FRelative& Own = Relative(Member);
        for (int32_t At = 0; At < Own.OwnInstances.Num(); ++At)
        {
            Listed.emplace_back(Own.InstanceOrder[static_cast<std::size_t>(At)], &Own.OwnInstances[At]);
        }
    };
    Take(Index);
    for (const int32_t Descendant : DescendantIndices(Index, nullptr))
    {
        Take(Descendant);
    }
    // The sort compares only the keys and is stable, so equal keys keep the order of the Blueprint
    // first, then its descendants.
    std::stable_sort(Listed.begin(), Listed.end(),
                     [](const auto& Left, const auto& Right) { return Left.first < Right.first; });
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Instances;
    for (const auto& Each : Listed)
    {
        Instances.Add(*Each.second);
    }
    return Instances;
}

std::vector<QRFY_TArray<std::shared_ptr<IQCW_UObject>>> ConvertedAssetPlan::FirstListedInstances() const
{
    // An object of a Blueprint is among the InstancesOf of the Blueprint and of each ancestor whose objects were
    // listed: the first of those by index meets it first.
    const std::size_t Count = Relatives.size();
    // A relative's parent is the first relative, by index, that lists it as a child; a relative's
    // link to itself is ignored. A top relative keeps -1.
    std::vector<int32_t> Parent(Count, -1);
    for (std::size_t Index = 0; Index < Count; ++Index)
    {
        for (const int32_t Child : Relatives[Index].Children)
        {
            if (Parent[static_cast<std::size_t>(Child)] < 0 && static_cast<std::size_t>(Child) != Index)
            {
                Parent[static_cast<std::size_t>(Child)] = static_cast<int32_t>(Index);
            }
        }
    }
    // Worked out from the top of each chain down, each relative once: a chain is as long as the project makes it.
    constexpr int32_t NotMade = -2;
    std::vector<int32_t> First(Count, NotMade);
    std::vector<int32_t> Path;
    for (std::size_t Start = 0; Start < Count; ++Start)
    {
        int32_t At = static_cast<int32_t>(Start);
        // Climbs from Start until it reaches a relative already worked out or passes the top,
        // collecting the relatives not yet made.
        for (; At >= 0 && First[static_cast<std::size_t>(At)] == NotMade; At = Parent[static_cast<std::size_t>(At)])
        {
            // Marked as having none while its chain is made: a cycle (an answer no chain of classes gives) ends there.
            First[static_cast<std::size_t>(At)] = -1;
            Path.push_back(At);
        }
        // Above begins from the answer of the nearest ancestor already worked out, or -1 at the
        // top.
        int32_t Above = At >= 0 ? First[static_cast<std::size_t>(At)] : -1;
        for (auto Member = Path.rbegin(); Member != Path.rend(); ++Member)
        {
            const int32_t Own = Relatives[static_cast<std::size_t>(*Member)].bInstancesListed ? *Member : -1;
            // Each member's answer is the smallest index among itself and its ancestors whose
            // objects were listed, or -1 if there are none. For the chain 5→2→7 with 5 and 7
            // listed, relatives 5, 2 and 7 all answer 5.
            Above = Above < 0 ? Own : Own < 0 ? Above : std::min(Above, Own);
            First[static_cast<std::size_t>(*Member)] = Above;
        }
        Path.clear();
    }
    // Meets[i] lists the relatives with own objects whose objects relative i meets first.
    std::vector<std::vector<int32_t>> Meets(Count);
    for (std::size_t Index = 0; Index < Count; ++Index)
    {
        if (First[Index] >= 0 && !Relatives[Index].OwnInstances.IsEmpty())
        {
            Meets[static_cast<std::size_t>(First[Index])].push_back(static_cast<int32_t>(Index));
        }
    }
    // Every relative gets a list, which is empty when it meets no objects first. Each list is
    // sorted by InstanceOrder, in the same way as InstancesOf.
    std::vector<QRFY_TArray<std::shared_ptr<IQCW_UObject>>> Instances(Count);
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, const std::shared_ptr<IQCW_UObject>*>> Listed;
    for (std::size_t Index = 0; Index < Count; ++Index)
    {
        Listed.clear();
        for (const int32_t Member : Meets[Index])
        {
            const FRelative& Own = Relatives[static_cast<std::size_t>(Member)];
            for (int32_t At = 0; At < Own.OwnInstances.Num(); ++At)
            {
                Listed.emplace_back(Own.InstanceOrder[static_cast<std::size_t>(At)], &Own.OwnInstances[At]);
            }
        }
        std::stable_sort(Listed.begin(), Listed.end(),
                         [](const auto& Left, const auto& Right) { return Left.first < Right.first; });
        for (const auto& Each : Listed)
        {
            Instances[Index].Add(*Each.second);
        }
    }
    return Instances;
}

QRFY_TArray<std::shared_ptr<IQCW_UObject>> ConvertedAssetPlan::DataAssetsOf(int32_t Index) const
{
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Found;
    const auto Blueprint = CachedPointerCast<IQCW_UBlueprint>(Relative(Index).Asset);
    const std::shared_ptr<IQCW_UClass> Generated = Blueprint ? Blueprint->GetGeneratedClass() : nullptr;
    const std::shared_ptr<IQCW_UClass> Class = Generated ? Generated->GetAuthoritativeClass() : nullptr;
    // A relative that is not a Blueprint, or that has no generated or authoritative class, has no
    // data assets.
    if (!Class)
    {
        return Found;
    }
    std::set<std::shared_ptr<IQCW_UObject>> Listed;
    const auto AddFrom = [&](int32_t Member) {
        for (const std::shared_ptr<IQCW_UObject>& Referencer : Relative(Member).Referencers)
        {
            const auto DataAsset = CachedPointerCast<IQCW_UDataAsset>(Referencer);
            const std::shared_ptr<IQCW_UClass> DataAssetClass = DataAsset ? DataAsset->GetClass() : nullptr;
            // A referencer counts when it is a data asset whose class derives from the Blueprint's
            // class. The set keeps each one only once across the Blueprint and its descendants.
            if (DataAssetClass && DataAssetClass->IsChildOf(Class) && Listed.insert(Referencer).second)
            {
                Found.Add(Referencer);
            }
        }
    };
    AddFrom(Index);
    for (const std::shared_ptr<IQCW_UBlueprint>& Descendant : DescendantsOf(Index))
    {
        AddFrom(FindRelative(*Descendant));
    }
    return Found;
}

void ConvertedAssetPlan::NoteRecreated(const std::shared_ptr<IQCW_UObject>& Old, const std::shared_ptr<IQCW_UObject>& New)
{
    // A null old or new object is ignored, and a second note for the same old object replaces the
    // first.
    if (Old && New)
    {
        Recreated.insert_or_assign(Old, New);
    }
}

void ConvertedAssetPlan::ForgetNativeTypes()
{
    // Cached native types are checked against Types->Generation(), so they go stale only when that
    // generation changes.
    Types->Reset();
}

std::shared_ptr<IQCW_UField> ConvertedAssetPlan::NativeTypeOf(const ConversionContextManager& Manager,
                                                             const IQCW_UObject& Asset)
{
    FConvertedAsset& Converted = ConvertedOf(Asset);
    // A record whose generation matches answers its cached type, null included, so a failed lookup
    // is not repeated within a generation.
    if (Converted.NativeTypeGeneration == Types->Generation())
    {
        return Converted.NativeType;
    }
    // The one lookup of a converted asset's native type: by the C++ name its context gives, among the host's types
    // of its kind.
    std::shared_ptr<IQCW_UField> Native;
    // The asset's kind is tried in order: Blueprint, struct, enum, then class. An asset of none of
    // these kinds, or one without a context, caches null.
    if (const auto* Blueprint = dynamic_cast<const IQCW_UBlueprint*>(&Asset))
    {
        if (const BlueprintConversionContext* Context = Manager.GetContextForBlueprint(*Blueprint))
        {
            Native = Types->Find<IQCW_UClass>(Context->TypeName.GetData());
        }
    }
    else if (const auto* Struct = dynamic_cast<const IQCW_UUserDefinedStruct*>(&Asset))
    {
        if (const StructConversionContext* Context = Manager.GetContextForStruct(*Struct))
        {
            Native = Types->Find<IQCW_UScriptStruct>(Context->TypeName);
        }
    }
    else if (const auto* Enum = dynamic_cast<const IQCW_UUserDefinedEnum*>(&Asset))
    {
        if (const EnumConversionContext* Context = Manager.GetContextForEnum(*Enum))
        {
            Native = Types->Find<IQCW_UEnum>(Context->TypeName);
        }
    }
    else if (const auto* Interface = dynamic_cast<const IQCW_UClass*>(&Asset))
    {
        if (const InterfaceConversionContext* Context = Manager.GetContextForInterface(*Interface))
        {
            Native = Types->Find<IQCW_UClass>(Context->TypeName);
        }
    }
    // Looked up again: the reference may have moved when the record was added.
    FConvertedAsset& Known = *FindConverted(Asset);
    Known.NativeType = std::move(Native);
    Known.NativeTypeGeneration = Types->Generation();
    return Known.NativeType;
}

const IQCW_UObject* ConvertedAssetPlan::ReplacedBy(const ConversionContextManager& Manager, const IQCW_UClass& Class)
{
    // Made again under a new generation of the type index, or for a manager that holds other Blueprints.
    if (NativeClassesGeneration != Types->Generation() || NativeClassesManager != &Manager ||
        NativeClassesIndexed != Manager.BlueprintContexts.size())
    {
        ConvertedByNativeClass.clear();
        for (const auto& [Blueprint, Context] : Manager.BlueprintContexts)
        {
            // A merged Blueprint moves into its parent class, which stands above it, not in its place.
            if (Context.IsRequorify)
            {
                continue;
            }
            if (const std::shared_ptr<IQCW_UField> Native = NativeTypeOf(Manager, *Blueprint))
            {
                // emplace keeps the first Blueprint when two of them name the same native type.
                ConvertedByNativeClass.emplace(Native, Blueprint);
            }
        }
        NativeClassesGeneration = Types->Generation();
        NativeClassesManager = &Manager;
        NativeClassesIndexed = Manager.BlueprintContexts.size();
    }
    const auto Found = ConvertedByNativeClass.find(Class.AsSharedConst());
    // Null when no converted Blueprint became this class.
    return Found == ConvertedByNativeClass.end() ? nullptr : Found->second.get();
}

const BlueprintConversionContext* ConvertedAssetPlan::DeclaringContext(
    const ConversionContextManager& Manager, std::shared_ptr<const IQCW_UClass> Class,
    const std::function<bool(const BlueprintConversionContext&)>& Declares)
{
    // The walk keeps nothing per class: the chain of classes is as long as the project makes it.
    while (Class)
    {
        const std::shared_ptr<IQCW_UObject> GeneratedBy = Class->GetClassGeneratedBy();
        // A class made by a Blueprint names that Blueprint directly. A native class may be one
        // that a converted Blueprint became, found through ReplacedBy. Any other class has no
        // context.
        const IQCW_UObject* Generator = GeneratedBy ? GeneratedBy.get()
                                        : Class->IsNative() ? ReplacedBy(Manager, *Class)
                                                            : nullptr;
        const auto* Blueprint = dynamic_cast<const IQCW_UBlueprint*>(Generator);
        const BlueprintConversionContext* Context = Blueprint ? Manager.GetContextForBlueprint(*Blueprint) : nullptr;
        // The given class is tried first, then each superclass in turn. The answer is the nearest
        // context that Declares approves, or null once the chain ends.
        if (Context != nullptr && Declares(*Context))
        {
            return Context;
        }
        Class = Class->GetSuperClass();
    }
    return nullptr;
}
} // namespace Quorify
