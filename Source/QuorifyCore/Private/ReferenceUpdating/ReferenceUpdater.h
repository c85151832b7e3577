#pragma once

// Re-points the project's assets from one converted type (a Blueprint's generated class, a user-defined struct or a
// user-defined enum) to the native type that replaced it. One updater serves one converted type for one reference
// update of the run: it collects the assets that refer to the type, updates each of them, and lists the
// configuration values that name the type. Work that must wait for the end of the run goes into the run's
// QuorificationContext (queued assets and deferred actions).

#include "Host/QCW_Fwd.h"
#include "QRFY_TArray.h"
#include "Results.h"
#include "RunState/RecreatedObjects.h"

#include <functional>
#include <memory>
#include <set>
#include <unordered_set>
#include <string>

namespace Quorify
{
class ConversionContextManager;
class PinLinkTracker;
struct PinConnectionInfo;
struct QuorificationContext;

class ReferenceUpdater
{
public:
    // Checks the two types and takes from the run's plan the assets that refer to the referenced type's package
    // (transitively through the user-defined structs among them), and for a Blueprint class its descendant Blueprints
    // (those that can name its members only by name when they do) and the assets that refer to those, as the run's walk
    // listed them before anything changed (an updater made outside a run has them listed now). Throws
    // ReferenceUpdaterException when both types are the same object or either is not a class, struct or enum. The
    // pointers must outlive the updater.
    ReferenceUpdater(QuorificationContext& InContext, const IQCW_UField* InReferencedType,
                     IQCW_UField* InReplacementType, const ConversionContextManager* InManager,
                     std::shared_ptr<PinLinkTracker> InTracker);
    ReferenceUpdater(const ReferenceUpdater&) = delete;
    ReferenceUpdater& operator=(const ReferenceUpdater&) = delete;
    ~ReferenceUpdater();

    // Updates every collected asset in order, each noted in the context as changed in the editor before its update
    // starts. Each Blueprint among them enters UpdatedBlueprints; each asset the host still counts as valid is marked
    // dirty and its package enters ModifiedPackages. Names of asset classes that cannot be updated go into
    // UnreplacedTypes. Each data asset made anew is added to Recreated as it is made, for the caller to hand over
    // (HandOverRecreated), also when a later update throws.
    void UpdateReferences(std::set<ObjectMessage, ObjectMessageLess>& ModifiedPackages,
                          std::set<std::wstring>& UnreplacedTypes, FRecreatedObjects& Recreated);

    // The configuration values (soft object properties of configuration classes' defaults) whose text is the
    // referenced type's path name, in class order, then property order.
    QRFY_TArray<IniReference> GetIniReferences() const;

    // Re-points one asset, by its kind; see ReferenceUpdater_Assets.cpp. Answers the data asset it made anew, with the
    // object it replaced, for the caller to hand over (HandOverRecreated); none for any other asset.
    [[nodiscard]] static FRecreatedObjects UpdateReferencesInAsset(QuorificationContext& Context, IQCW_UObject& Asset,
                                                                 const IQCW_UField& ReferencedType,
                                                                 IQCW_UField& ReplacementType,
                                                                 const ConversionContextManager& Manager,
                                                                 PinLinkTracker& Tracker,
                                                                 std::set<std::wstring>& UnreplacedTypes);

    // Changes a node and the records of its input and output pins after they were recorded and before the node is
    // rebuilt.
    using FEditNode = std::function<void(IQCW_UEdGraphNode& Node, QRFY_TArray<PinConnectionInfo>& InputRecords,
                                         QRFY_TArray<PinConnectionInfo>& OutputRecords)>;
    // Records the node's pins (all but execution and "self" pins; with bOnlyTypedPins only those that carry either
    // type), lets EditNode change the node and the records, rebuilds the node and links the rebuilt pins as the
    // records say. A struct node's struct pin record takes the replacement type's name.
    static void RetargetNodeKeepingLinks(IQCW_UEdGraphNode& Node, const IQCW_UField& ReferencedType,
                                         IQCW_UField& ReplacementType, bool bOnlyTypedPins, FEditNode EditNode);
    // The same for a node that was changed already.
    static void ReconstructNodeKeepingLinks(IQCW_UEdGraphNode& Node);
    // The graph directly below the Blueprint that holds the node (a collapsed graph's function or event graph);
    // empty when the node is in no graph or the chain of outers reaches no Blueprint.
    static std::shared_ptr<IQCW_UEdGraph> GetTopLevelGraph(IQCW_UEdGraphNode& Node);

    const QRFY_TArray<std::shared_ptr<IQCW_UObject>>& GetReferencers() const { return Referencers; }
    const std::set<std::shared_ptr<IQCW_UBlueprint>>& GetUpdatedBlueprints() const { return UpdatedBlueprints; }

private:
    QuorificationContext* Context;
    const IQCW_UField* ReferencedType;
    IQCW_UField* ReplacementType;
    // What the update visits. For a converted Blueprint, its descendants that do not refer to its package (they can
    // name its members only by name, on themselves) are among them only when their graphs use a name one of its members
    // goes by, Blueprint or C++: another has nothing of the Blueprint to re-point, and is passed over.
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers;
    const ConversionContextManager* Manager;
    std::shared_ptr<PinLinkTracker> Tracker;
    std::set<std::shared_ptr<IQCW_UBlueprint>> UpdatedBlueprints;
};
} // namespace Quorify
