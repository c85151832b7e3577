#pragma once

// The run's one walk of the assets around what it converts, before it changes anything: for each Blueprint reached, its
// pin links recorded, the assets that refer to it listed (a package the editor has not loaded is noted in the run
// context, then loaded, and the editor asked again), its child Blueprints and its placed objects; then each child and
// each Blueprint that refers to it the same way, at any remove, each once. What it finds goes into the run's plan
// (RunState/ConvertedAssetPlan.h), which every later step reads. The chains of children and referrers are as long as
// the project makes them: the walk keeps its path in a work list, never in recursion.

#include "Host/QCW_Fwd.h"
#include "QRFY_TArray.h"
#include "RunState/ConvertedAssetPlan.h"

#include <cstdint>
#include <memory>

namespace Quorify
{
class PinLinkTracker;
struct QuorificationContext;

class FamilyWalk
{
public:
    // Walks from a Blueprint as above, recording pin links in Tracker when given; the user-defined structs among the
    // assets that refer to it have their referencers listed too, through chains of structs. Returns the Blueprint's
    // relative in Context.Plan.
    static int32_t WalkBlueprint(QuorificationContext& Context, PinLinkTracker* Tracker,
                                 const std::shared_ptr<IQCW_UBlueprint>& Blueprint);
    // Walks from a user-defined struct: the assets that refer to it listed, through chains of structs, and each
    // Blueprint among them walked as above, before the next one is listed.
    static int32_t WalkStructUsers(QuorificationContext& Context, PinLinkTracker* Tracker,
                                   const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct);
    // Lists the assets that refer to the asset (an enum, a struct, a class), through chains of user-defined structs;
    // walks nothing further.
    static int32_t ListReferencers(QuorificationContext& Context, const std::shared_ptr<IQCW_UObject>& Asset);

    // The asset's relative in Context.Plan, as the run's walk recorded it; one the walk did not reach (a Blueprint only
    // an enum leads to, or a step run outside a run) is walked now, without recording pin links: a Blueprint by
    // WalkBlueprint, anything else by ListReferencers.
    static int32_t RelativeOf(QuorificationContext& Context, const std::shared_ptr<IQCW_UObject>& Asset);

    // What a reference update of the asset (a converted Blueprint, struct or enum) visits, as the plan tells it
    // (ConvertedAssetPlan::ReferencersOf) from the relative above.
    static QRFY_TArray<std::shared_ptr<IQCW_UObject>> ReferencersOf(QuorificationContext& Context,
                                                                    const std::shared_ptr<IQCW_UObject>& Asset);
    // The same less what can reach none of MemberNames (ConvertedAssetPlan::ReferencersToVisit).
    static QRFY_TArray<std::shared_ptr<IQCW_UObject>> ReferencersToVisit(
        QuorificationContext& Context, const std::shared_ptr<IQCW_UObject>& Asset,
        const ConvertedAssetPlan::FMemberNames& MemberNames, const ConvertedAssetPlan::FNamesOf& NamesOf);

    // Holds the listing of the walked Blueprints' objects while it lives, so that the walks of a run's plan list them
    // together, after the last walk (End): the editor lists a class's objects with its descendants', and is asked once
    // for each family. A walk made while none is held lists the objects of what it walked at its end.
    class FHeldListing
    {
    public:
        explicit FHeldListing(QuorificationContext& InContext);
        ~FHeldListing();
        FHeldListing(const FHeldListing&) = delete;
        FHeldListing& operator=(const FHeldListing&) = delete;
        // Lists the objects of every Blueprint walked so far (unless an outer hold is still on).
        void End();

    private:
        QuorificationContext& Context;
    };

    // Notes in the run context, before the run first changes it, the asset and, for a Blueprint (whose change of class
    // changes the objects of its class and its descendants' with it), its descendants, the data assets of those classes
    // among what refers to them and the objects placed from its class; for a Blueprint the run merges into its native
    // parent, also the objects of that class.
    static void NoteBeforeChange(QuorificationContext& Context, const std::shared_ptr<IQCW_UObject>& Asset);
};
} // namespace Quorify
