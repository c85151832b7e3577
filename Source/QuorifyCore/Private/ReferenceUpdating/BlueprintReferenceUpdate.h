#pragma once

// The reference update of one Blueprint: every place where the Blueprint names a converted type (implemented
// interfaces, variables, pins, function calls, enum, cast, delegate, struct and variable nodes) is pointed at the
// native type that replaced it, and every link of a rebuilt node is made again. The values its objects hold are the
// run's to keep (KeptValues.h).
//
// One object holds the working state of one Blueprint's update; its steps run in this order: the class-level changes
// (ClassLevel.cpp), the node pass (Nodes.cpp, Calls.cpp, KindNodes.cpp, Members.cpp), the finishing steps
// (Finish.cpp). Work that must wait for the end of the run is queued in the run's QuorificationContext.
//
// A member of a converted Blueprint is reached by its C++ name wherever the Blueprint names it: on the converted class
// itself, on a descendant in self context (the member keeps its self context), or on another object. A reference
// that names such a member and cannot be re-pointed is named in the run's list of what could not be replaced.

#include "QRFY_FString.h"
#include "QRFY_TArray.h"
#include "Utilities/PinConnectionInfo.h"
#include "ValuePass/ValueTextRewriter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
class ConversionContextManager;
struct BlueprintConversionContext;
struct FieldConversionContext;
struct FunctionConversionContext;
class IQCW_OstrelEngine;
class IQCW_UBlueprint;
class IQCW_UClass;
class IQCW_UEdGraph;
class IQCW_UEdGraphNode;
class IQCW_UEdGraphPin;
class IQCW_FEdGraphPinType;
class IQCW_FMemberReference;
class IQCW_UField;
class IQCW_UFunction;
class IQCW_UK2Node_BaseMCDelegate;
class IQCW_UK2Node_CallFunction;
class IQCW_UK2Node_CreateDelegate;
class IQCW_UK2Node_SpawnActorFromClass;
class IQCW_UK2Node_MacroInstance;
class IQCW_UObject;
class PinLinkTracker;
struct QuorificationContext;

class BlueprintReferenceUpdate
{
public:
    // Re-points the Blueprint from ReferencedType to ReplacementType; each reference to a converted member that
    // cannot be re-pointed goes into UnreplacedTypes. Throws ReferenceUpdaterException ("Node, %s returned null pin",
    // "Can't get CDO for %s") and lets the exceptions of the host and of the utilities pass; what changed before
    // stays changed.
    static void UpdateBlueprint(QuorificationContext& Context, IQCW_UBlueprint& Blueprint,
                                const IQCW_UField& ReferencedType, IQCW_UField& ReplacementType,
                                const ConversionContextManager& Manager, PinLinkTracker& Tracker,
                                std::set<std::wstring>& UnreplacedTypes);

private:
    BlueprintReferenceUpdate(QuorificationContext& InContext, IQCW_UBlueprint& InBlueprint,
                             const IQCW_UField& InReferencedType, IQCW_UField& InReplacementType,
                             const ConversionContextManager& InManager, PinLinkTracker& InTracker,
                             std::set<std::wstring>& InUnreplacedTypes);

    // Implemented interfaces, variable nodes and the variables' types.
    void UpdateClassLevel();
    // Every node of every graph: its pins, then its kind's step, then the node tail.
    void UpdateNodes();
    // A call whose target belongs to the referenced class: interface messages, parent calls, plain calls.
    void UpdateFunctionCall(IQCW_UK2Node_CallFunction& CallFunctionNode,
                            const std::shared_ptr<IQCW_UClass>& MemberParentClass,
                            const std::shared_ptr<IQCW_UClass>& QuorifiedUClass, QRFY_FString NodeFuncName);
    // Switch, loop, select, equality and byte-cast nodes of an enum, dynamic casts and multicast-delegate nodes.
    // False when the node is of none of these kinds.
    bool UpdateEnumCastOrDelegateNode();
    // Create-delegate and spawn nodes, which name members of a class by name (Members.cpp). False when the node is
    // of neither kind.
    bool UpdateMemberNamingNode();
    // Array calls, struct nodes and variable nodes.
    void UpdateArrayStructOrVariableNode();
    // Records the node's pins and queues a changed node for its refresh.
    void FinishNode();
    // Adds a record of a pin of the node being visited, unless the node has one equal to it already.
    void AddNodeRecord(PinConnectionInfo&& Record);
    // Retargets the recorded pin types, compiles, relinks, rebuilds the queued nodes and compiles again.
    void Finish();

    // Steps of the node pass (Nodes.cpp).
    void UpdatePins();
    bool UpdateEditablePinNode();
    bool RetargetOverride(const std::shared_ptr<IQCW_UFunction>& SignatureFunction,
                          const std::shared_ptr<IQCW_FMemberReference>& Reference);
    // Every call: the target's class and native name (then UpdateFunctionCall), wildcard calls.
    void UpdateCallTarget(IQCW_UK2Node_CallFunction& CallFunctionNode);
    // A default text typed by the pin type (a pin's, a user-defined pin's, a variable's) re-pointed for the
    // referenced enum or struct wherever the type holds it; false when nothing changed.
    bool RewriteDefault(const IQCW_FEdGraphPinType& PinType, std::wstring& Text);
    // A multicast-delegate node of a converted Blueprint's delegate names the native member (KindNodes.cpp).
    void UpdateDelegateNode(IQCW_UK2Node_BaseMCDelegate& BaseMCDelegateNode);
    // A create-delegate node of an object of the referenced class or a descendant binds the native function its
    // event or function became; a spawn node of such a class shows each exposed variable under its C++ name, with
    // its link and value (Members.cpp).
    void UpdateCreateDelegateNode(IQCW_UK2Node_CreateDelegate& CreateDelegateNode);
    void UpdateSpawnNode(IQCW_UK2Node_SpawnActorFromClass& SpawnNode);
    // The struct node's edit inside its retargeting (KindNodes.cpp).
    void EditStructNode(IQCW_UEdGraphNode& EditedNode, QRFY_TArray<PinConnectionInfo>& InputRecords,
                        QRFY_TArray<PinConnectionInfo>& OutputRecords);
    // Queues a rebuild of the node, with its links, and a compile of the Blueprint for the end of the run; a node
    // that no longer exists by then is passed over.
    void DeferRebuildAndCompile(const std::shared_ptr<IQCW_UEdGraphNode>& DeferredNode) const;
    void UpdateVariableNode();
    // Finishing steps (Finish.cpp).
    void TakeOverOrphanedPins(IQCW_UEdGraphNode& RefreshedNode) const;

    // The context of the nearest converted Blueprint above Class (through converted and unconverted Blueprints, the
    // run's plan tells it) that Declares accepts, when that is the referenced Blueprint; null otherwise (Members.cpp).
    const BlueprintConversionContext* DeclaringContext(
        std::shared_ptr<const IQCW_UClass> Class,
        const std::function<bool(const BlueprintConversionContext&)>& Declares) const;
    // The class derives from the referenced class, or, once re-parented, from the native class that replaced it (not
    // from the class a merged Blueprint moves into, its parent).
    bool InFamily(const std::shared_ptr<const IQCW_UClass>& Class) const;
    // The function or variable of that Blueprint name as the nearest converted ancestor of Class that declares it
    // converted it, when that is the referenced Blueprint; else null.
    const FunctionConversionContext* ConvertedFunctionOf(const std::shared_ptr<const IQCW_UClass>& Class,
                                                         const std::wstring& Name) const;
    const FieldConversionContext* ConvertedVariableOf(const std::shared_ptr<const IQCW_UClass>& Class,
                                                      const std::wstring& Name) const;
    // The node (the one visited, or an event bound through it) shows the parameters of Shown, a converted function's
    // or delegate signature's native counterpart: each of its pins named after a parameter whose C++ name differs
    // (Renames, old to new) and that Shown has under the C++ name is renamed in the run's records, so that its link
    // and value go to the pin of the C++ name, not to a near-named one; the node is rebuilt at the end of the update.
    void FollowParameterRenames(const std::shared_ptr<IQCW_UEdGraphNode>& Target,
                                const std::vector<std::pair<std::wstring, std::wstring>>& Renames,
                                const std::shared_ptr<IQCW_UFunction>& Shown);
    // The Blueprint's function graphs, listed on the first question of the update (the update visits every node of
    // the Blueprint, and adds or removes no graph).
    const std::set<std::shared_ptr<IQCW_UEdGraph>>& FunctionGraphs();
    // Names the node being visited, and the member it names, among what could not be replaced.
    void ReportUnresolved(const std::wstring& MemberName) const;

    // Raises "Can't get CDO for <Blueprint>".
    [[noreturn]] void ThrowMissingDefaultObject() const;
    bool IsReferencedObject(const std::shared_ptr<const IQCW_UObject>& Object) const;
    bool IsReplacementObject(const std::shared_ptr<const IQCW_UObject>& Object) const;

    QuorificationContext& Context;
    std::shared_ptr<IQCW_OstrelEngine> Engine;
    const IQCW_UField& ReferencedType;
    IQCW_UField& ReplacementType;
    const ConversionContextManager& Manager;
    PinLinkTracker& Tracker;
    std::set<std::wstring>& UnreplacedTypes;
    // The conversion context of the referenced Blueprint class; null for another referenced type.
    const BlueprintConversionContext* ReferencedContext = nullptr;

    std::shared_ptr<IQCW_UBlueprint> BP;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    std::optional<std::set<std::shared_ptr<IQCW_UEdGraph>>> FunctionGraphSet;
    std::shared_ptr<const IQCW_UClass> InterfacePtr;
    // What a referenced enum or struct asks of the values that hold it, and its walker; none for a class.
    std::optional<FValueTypeRewrite> ValueRewrite;
    std::optional<FValueTextRewriter> Values;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> NodesToRefresh;
    QRFY_TArray<PinConnectionInfo> PinConnectionInfos;
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_MacroInstance>> MacroNodesToReconnect;
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CallFunction>> CallFunctionNodesToReconnect;
    // A struct node's rebuild was deferred to the end of the run: the wildcard calls are rebuilt then too.
    bool bStructNodeDeferred = false;

    // The node being visited, and where its records begin in PinConnectionInfos (each node is visited once).
    std::shared_ptr<IQCW_UEdGraphNode> Node;
    int32_t NodeRecordsFrom = 0;
    bool NodeChanged = false;
};
} // namespace Quorify
