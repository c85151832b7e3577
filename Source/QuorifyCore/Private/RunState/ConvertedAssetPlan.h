#pragma once

// What a run works out once of the assets it converts and of the Blueprints around them, and every later step reads:
// each converted asset's output files, the relatives its changes reach as the editor listed them before the run
// changed anything (child Blueprints, referencing assets, placed instances), and, once the generated code is compiled,
// the native type that replaced it. The walk that fills the relatives is ValuePass/FamilyWalk.h.

#include "Foundation/OutputLocation.h"
#include "Host/QCW_Fwd.h"
#include "Host/QCW_Handles.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quorify
{
class ConversionContextManager;
class QuorifiedTypeIndex;
struct BlueprintConversionContext;

// A Blueprint, user-defined struct or user-defined enum the run's walk reached, with what the editor answered of it
// then.
struct FRelative
{
    std::shared_ptr<IQCW_UObject> Asset;
    // The assets that refer to its package, each in memory (one the editor had not loaded was loaded first), in the
    // editor's order.
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers;
    // A Blueprint's child Blueprints (their relatives' indices), in the editor's order.
    std::vector<int32_t> Children;
    // A Blueprint's own objects among those whose archetype is a class default object of its family: its placed
    // objects and its default object, each listed under the Blueprint whose class it is of (the descendants' under
    // theirs: ConvertedAssetPlan::InstancesOf gives the family's), once the walk that reached it had loaded every level
    // that places them. Each with where the editor listed it (InstanceOrder: the listing, then its place in it).
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> OwnInstances;
    std::vector<std::pair<uint32_t, uint32_t>> InstanceOrder;
    // Its objects were listed (a Blueprint the walk expanded, not a level's script).
    bool bInstancesListed = false;
    // A Blueprint merged into its native parent: the objects of that class (whose archetype is its default object).
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> ParentInstances;
    // The level script of a level, which the walk reaches through its world: no objects of its own class are placed.
    bool bLevelScript = false;
    // Its referencers were listed; a Blueprint's children too.
    bool bListed = false;
    // The Blueprints among its referencers (and a Blueprint's children) were walked in turn.
    bool bExpanded = false;
    // The user-defined structs among its referencers were listed, through chains of structs.
    bool bStructChainListed = false;
    // A Blueprint noted before its class first changes, with what that change reaches (its descendants, the data
    // assets of their classes, the objects placed from them): noted once, with an ancestor's or on its own.
    bool bFamilyNoted = false;
};

// One asset the run converts.
struct FConvertedAsset
{
    std::shared_ptr<IQCW_UObject> Asset;
    // Where its output goes: its header and its source (a merged Blueprint's, the source found for the class it merges
    // into), worked out once by the run from its node's settings and the merge targets' sources, and read by every
    // stage from here. None for an asset a step met outside a run.
    std::optional<OutputLocation::FOutputFiles> Files;
    // A Blueprint merged into the native class it derives from.
    bool bMerges = false;
    // The native type that replaced it, as looked up under the type index's generation NativeTypeGeneration (0: not
    // yet): the compile starts a generation, so it is looked up once it is done (a merged Blueprint's also before).
    std::shared_ptr<IQCW_UField> NativeType;
    uint64_t NativeTypeGeneration = 0;
    // A converted Blueprint's post-processing so far: its re-parenting, then its main pass, has begun. What a step
    // does to the Blueprints below one whose step is still to come, that step does again later.
    bool bReparentingBegun = false;
    bool bPostProcessingBegun = false;
};

class ConvertedAssetPlan
{
public:
    explicit ConvertedAssetPlan(QuorifiedTypeIndex& InTypes);
    ~ConvertedAssetPlan();
    ConvertedAssetPlan(const ConvertedAssetPlan&) = delete;
    ConvertedAssetPlan& operator=(const ConvertedAssetPlan&) = delete;

    // Forgets everything: a new run.
    void Reset();

    // The converted assets' records, each once; a record stays where it is while others are added.
    FConvertedAsset& AddConverted(std::shared_ptr<IQCW_UObject> Asset);
    // The record of the asset, made when there is none.
    FConvertedAsset& ConvertedOf(const IQCW_UObject& Asset);
    FConvertedAsset* FindConverted(const IQCW_UObject& Asset);
    const FConvertedAsset* FindConverted(const IQCW_UObject& Asset) const;
    // Every converted asset's record, in the order the run made them.
    const std::deque<FConvertedAsset>& AllConverted() const { return ConvertedAssets; }

    // The relatives, each once (an asset is found by the host's identity).
    int32_t FindRelative(const IQCW_UObject& Asset) const;
    int32_t AddRelative(std::shared_ptr<IQCW_UObject> Asset);
    int32_t NumRelatives() const { return static_cast<int32_t>(Relatives.size()); }
    FRelative& Relative(int32_t Index) { return Relatives[static_cast<std::size_t>(Index)]; }
    const FRelative& Relative(int32_t Index) const { return Relatives[static_cast<std::size_t>(Index)]; }

    // The descendants of the Blueprint of relative Index as the walk found them: each before its own children,
    // children in the editor's order, each once.
    std::vector<std::shared_ptr<IQCW_UBlueprint>> DescendantsOf(int32_t Index) const;
    // The same, without the descendants of a descendant that StopBelow accepts (which is itself given).
    using FStopBelow = std::function<bool(const IQCW_UBlueprint& Descendant)>;
    std::vector<std::shared_ptr<IQCW_UBlueprint>> DescendantsOf(int32_t Index, const FStopBelow& StopBelow) const;
    // The same descendants as relative indices.
    std::vector<int32_t> DescendantIndicesOf(int32_t Index) const;
    // What a reference update of the converted asset of relative Index visits: the assets that refer to it, also
    // through chains of user-defined structs, then each descendant and the assets that refer to it; each once, in that
    // order, an asset the run made anew standing for the one it replaced. A struct's referencers are those of its
    // relative, which StructRelative gives when set (it may list them first), else the one the walk listed.
    using FStructRelative = std::function<int32_t(const std::shared_ptr<IQCW_UObject>& Struct)>;
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> ReferencersOf(int32_t Index,
                                                             const FStructRelative& StructRelative = {}) const;
    // The part of that list before the descendants: the assets that refer to it, also through chains of structs.
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> DirectReferencersOf(int32_t Index,
                                                                   const FStructRelative& StructRelative = {}) const;
    // The names of members the graphs of an asset use (a Blueprint's, a level's script's, a sequence's director's);
    // none for an asset without graphs.
    using FNamesOf =
        std::function<std::optional<std::unordered_set<std::wstring>>(const std::shared_ptr<IQCW_UObject>& Asset)>;
    // ReferencersOf, less what can reach none of the names MemberNames gives (asked only when there is such an asset to
    // tell): a descendant or an asset that refers to a descendant, but
    // not to the asset's own package, can name its members only by name (on itself, or through a descendant), and one
    // whose graphs name none of them has nothing of the asset to re-point. An asset without graphs is visited as
    // before. The names each asset's graphs use are read once per run (NamesOf is asked once per asset), and the
    // assets that use a name are found through the plan's index of names. Worked out on indices the plan gives each
    // asset once, so that a long chain of descendants that refer to each other costs little beyond what is visited.
    using FMemberNames = std::function<std::vector<std::wstring>()>;
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> ReferencersToVisit(int32_t Index, const FMemberNames& MemberNames,
                                                                  const FNamesOf& NamesOf);
    // The data assets among the referencers of the Blueprint of relative Index and of its descendants whose class
    // derives from the Blueprint's class, each once.
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> DataAssetsOf(int32_t Index) const;

    // The objects whose archetype is the class default object of the Blueprint of relative Index: its own objects and
    // its descendants' (their default objects among them), in the order the editor listed them.
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> InstancesOf(int32_t Index) const;
    // For each relative (by index), the objects of its InstancesOf that the InstancesOf of no relative before it holds
    // (in the order the editor listed them): every object of every family once, where a walk of every relative's
    // InstancesOf in turn meets it first, without that walk.
    std::vector<QRFY_TArray<std::shared_ptr<IQCW_UObject>>> FirstListedInstances() const;
    // Starts a listing of the editor's objects: the order its objects go by in InstanceOrder.
    uint32_t BeginInstanceListing() { return ++InstanceListings; }
    // The Blueprints whose objects are to be listed once the walks under way are done (FamilyWalk).
    std::vector<int32_t> InstancesToList;
    int32_t InstanceListingHeld = 0;

    // A data asset the run made anew as an object of a native class stands for the one it replaced from now on.
    void NoteRecreated(const std::shared_ptr<IQCW_UObject>& Old, const std::shared_ptr<IQCW_UObject>& New);
    // The asset the run made anew in place of Asset, or Asset.
    std::shared_ptr<IQCW_UObject> CurrentOf(const std::shared_ptr<IQCW_UObject>& Asset) const { return Current(Asset); }

    // The compile is done: the type index is reset (a new generation), so that every native type is looked up afresh
    // when next asked, among the host's types listed anew.
    void ForgetNativeTypes();
    // The native type that replaced the converted asset (a Blueprint, a user-defined struct or enum, or a Blueprint
    // interface's class), by the C++ name its context gives; empty when there is none. Looked up once per generation
    // of the type index: once the compile is done, and again only when the index is reset.
    std::shared_ptr<IQCW_UField> NativeTypeOf(const ConversionContextManager& Manager, const IQCW_UObject& Asset);
    template <typename T>
    std::shared_ptr<T> NativeTypeOf(const ConversionContextManager& Manager, const IQCW_UObject& Asset)
    {
        return std::dynamic_pointer_cast<T>(NativeTypeOf(Manager, Asset));
    }

    // The conversion context of the nearest Blueprint the run converts, from Class up through its super classes, that
    // Declares accepts. A class generated by a converted Blueprint stands for that Blueprint, and so does the native
    // class that replaced it, which a descendant's chain passes through once the Blueprints above it were re-parented
    // (not the class a Blueprint merges into, which stands above it); Blueprints the run does not convert are passed
    // through. Null when no such Blueprint declares it.
    const BlueprintConversionContext* DeclaringContext(
        const ConversionContextManager& Manager, std::shared_ptr<const IQCW_UClass> Class,
        const std::function<bool(const BlueprintConversionContext&)>& Declares);

private:
    // Marks over indices (relatives, assets), cleared in constant time: each use takes a new stamp. A use takes a free
    // set of marks from the plan's pool, so that a walk that calls back into the plan gets its own.
    class FMarks;
    class FMarksLease;
    // The asset the run made anew in place of Asset, or Asset.
    std::shared_ptr<IQCW_UObject> Current(const std::shared_ptr<IQCW_UObject>& Asset) const;
    // The index the plan gives an asset (by the host's identity), the same for every relative and list that holds it;
    // -1 for none.
    int32_t IdOf(const std::shared_ptr<IQCW_UObject>& Asset) const;
    int32_t AssetIdOf(int32_t Index) const;
    const std::vector<int32_t>& ReferencerIdsOf(int32_t Index) const;
    // The descendants in walk order (StopBelow as in DescendantsOf, when given).
    std::vector<int32_t> DescendantIndices(int32_t Index, const FStopBelow* StopBelow) const;
    // The relative's asset is a Blueprint (asked of the asset once).
    const IQCW_UBlueprint* BlueprintOf(int32_t Index) const;
    // Appends to Ids the asset indices of the part of ReferencersOf before the descendants, each once (Seen marks
    // them).
    void AppendDirectReferencerIds(int32_t Index, const FStructRelative& StructRelative, FMarks& Seen,
                                   std::vector<int32_t>& Ids) const;
    // Appends to Ids each descendant's asset index and those of the assets that refer to it, each once (Seen marks
    // them).
    void AppendDescendantIds(const std::vector<int32_t>& Descendants, FMarks& Seen, std::vector<int32_t>& Ids) const;
    // The converted Blueprint (not one merged into its parent) whose native class is Class, or null.
    const IQCW_UObject* ReplacedBy(const ConversionContextManager& Manager, const IQCW_UClass& Class);

    QuorifiedTypeIndex* Types;
    std::deque<FConvertedAsset> ConvertedAssets;
    std::map<std::shared_ptr<const IQCW_UObject>, std::size_t> ConvertedByAsset;
    std::vector<FRelative> Relatives;
    std::map<std::shared_ptr<const IQCW_UObject>, int32_t> RelativeByAsset;
    std::map<std::shared_ptr<const IQCW_UObject>, std::shared_ptr<IQCW_UObject>> Recreated;
    // The converted Blueprint each native class replaced, made when first needed after the compile, under the type
    // index's generation and for the manager (and its number of Blueprint contexts) it was made for.
    std::map<std::shared_ptr<const IQCW_UObject>, std::shared_ptr<IQCW_UBlueprint>> ConvertedByNativeClass;
    uint64_t NativeClassesGeneration = 0;
    const ConversionContextManager* NativeClassesManager = nullptr;
    std::size_t NativeClassesIndexed = 0;

    // The indices of assets (IdOf), and for each relative its asset's and its referencers' (made once it was listed).
    mutable std::map<std::shared_ptr<const IQCW_UObject>, int32_t> IdByAsset;
    mutable std::vector<std::shared_ptr<IQCW_UObject>> AssetById;
    mutable std::vector<int32_t> RelativeById;
    mutable std::vector<int32_t> AssetIds;
    mutable std::vector<const IQCW_UBlueprint*> Blueprints;
    mutable std::vector<bool> BlueprintsKnown;
    struct FReferencerIds
    {
        bool bMade = false;
        std::vector<int32_t> Ids;
    };
    mutable std::vector<FReferencerIds> ReferencerIds;
    mutable std::vector<std::unique_ptr<FMarks>> FreeMarks;
    // For each asset (by its index), whether the names its graphs use were read (ReferencersToVisit), and whether it
    // has graphs; and the assets whose graphs use each name.
    enum class ENames : uint8_t
    {
        Unread,
        NoGraphs,
        Read
    };
    std::vector<ENames> NamesRead;
    std::unordered_map<std::wstring, std::vector<int32_t>> NameUsers;
    uint32_t InstanceListings = 0;
};
} // namespace Quorify
