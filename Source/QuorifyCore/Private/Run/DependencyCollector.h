#pragma once

#include "BlueprintDependencies.h"
#include "DependencyNode.h"
#include "Host/QCW_Fwd.h"
#include "Host/QCW_Handles.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Quorify
{
class ConversionContextManager;

// The node of each asset of a collected tree, by asset (in the host's order).
struct FDependencyNodes
{
    std::map<std::shared_ptr<IQCW_UBlueprint>, std::shared_ptr<DependencyNode>> Blueprints;
    std::map<std::shared_ptr<IQCW_UUserDefinedStruct>, std::shared_ptr<DependencyNode>> Structs;
    std::map<std::shared_ptr<IQCW_UClass>, std::shared_ptr<DependencyNode>> Interfaces;
    std::map<std::shared_ptr<IQCW_UUserDefinedEnum>, std::shared_ptr<DependencyNode>> Enums;
};

// Collects the dependency tree of the asset chosen for a run: every convertible asset it refers to, directly or
// through others, one node per asset below the node that met it first, depth-first in the order the asset refers to
// them. The path from the root to the asset being expanded is a work list of frames, one per asset, so that the depth
// of the tree never reaches the thread's stack.
class DependencyCollector
{
public:
    // The tree's nodes are made with Engine and read their contexts from ContextManager.
    DependencyCollector(std::shared_ptr<IQCW_OstrelEngine> InEngine, ConversionContextManager& InContextManager);
    DependencyCollector(const DependencyCollector&) = delete;
    DependencyCollector& operator=(const DependencyCollector&) = delete;

    // Collects the tree of Asset (a Blueprint, which is compiled first, a user-defined struct or enum) into Tree, which
    // is fresh (a root without object, empty lists): the asset's node fills the root, and every asset is listed once.
    // Hands back the tree's nodes by asset. An asset that cannot be read throws, logged once for each asset whose
    // expansion it ends.
    FDependencyNodes Collect(const std::shared_ptr<IQCW_UObject>& Asset, BlueprintDependencies& Tree);

private:
    // One asset being expanded (DependencyCollector.cpp).
    struct FCollectionFrame;
    // A property waiting to be examined; for the value of a map, the map, whose value property is asked for once its
    // key has been examined in full.
    struct FPendingProperty
    {
        std::shared_ptr<IQCW_FProperty> Property;
        std::shared_ptr<IQCW_FMapProperty> ValueOf;
    };

    // The walk from Object, whose node fills the tree's root.
    void CollectFrom(std::shared_ptr<IQCW_UObject> Object);
    // Gives the object its node when it is a convertible asset not collected yet (Node itself for the root, else a new
    // child of Node) and puts the frame that expands it at the end of Path (an enum refers to nothing and has none).
    void AddToDependencies(std::shared_ptr<IQCW_UObject> Object, std::shared_ptr<IQCW_FProperty> Property,
                           DependencyNode& Node, bool bIsRoot, std::vector<FCollectionFrame>& Path);
    void AddBlueprintDependency(const std::shared_ptr<IQCW_UBlueprintGeneratedClass>& GeneratedClass,
                                const std::shared_ptr<IQCW_FProperty>& Property,
                                const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper, DependencyNode& Node,
                                bool bIsRoot, std::vector<FCollectionFrame>& Path);
    void AddStructDependency(const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct,
                             const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper, DependencyNode& Node,
                             bool bIsRoot, std::vector<FCollectionFrame>& Path);
    void AddInterfaceDependency(const std::shared_ptr<IQCW_UClass>& Interface,
                                const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper, DependencyNode& Node,
                                bool bIsRoot, std::vector<FCollectionFrame>& Path);
    void AddEnumDependency(const std::shared_ptr<IQCW_UUserDefinedEnum>& Enum,
                           const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper, DependencyNode& Node,
                           bool bIsRoot);
    // The node of the object: a new child of Node, or Node itself for the root.
    template <typename T>
    std::shared_ptr<DependencyNode> MakeDependencyNode(const std::shared_ptr<T>& Object, EDependencyType Kind,
                                                       const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper,
                                                       DependencyNode& Node, bool bIsRoot);
    // The next object that the frame's asset refers to, with the property it is referred to through (empty for a
    // parent class or an interface of the root); false once the asset has nothing more.
    bool NextReference(FCollectionFrame& Frame, std::shared_ptr<IQCW_UObject>& Referenced,
                       std::shared_ptr<IQCW_FProperty>& Through);
    // The steps of NextReference that may meet a referenced object: a Blueprint's parent and its interfaces (whose list
    // is read from the host when the stage is starting). True, with Referenced and Through, when they do.
    bool NextParent(FCollectionFrame& Frame, std::shared_ptr<IQCW_UObject>& Referenced,
                    std::shared_ptr<IQCW_FProperty>& Through);
    bool NextInterface(FCollectionFrame& Frame, bool bStarting, std::shared_ptr<IQCW_UObject>& Referenced,
                       std::shared_ptr<IQCW_FProperty>& Through);
    // The next function graph, event signature, delegate binding of a Blueprint or function of an interface whose
    // parameters are to be examined: true once they are queued, false when there is none left. A step whose stage is
    // starting (bStarting) reads the stage's list from the host first.
    bool NextFunctionGraph(FCollectionFrame& Frame, bool bStarting);
    bool NextEventSignature(FCollectionFrame& Frame, bool bStarting);
    bool NextDelegateBinding(FCollectionFrame& Frame);
    bool NextInterfaceFunction(FCollectionFrame& Frame, bool bStarting);
    // Records an asset whose expansion is done in the map of its kind.
    void FinishExpansion(FCollectionFrame& Frame);
    // Queues every property of the struct for CheckPropertyType, the first to be examined first.
    void RecurseObject(IQCW_UStruct& Struct, std::vector<FPendingProperty>& Properties);
    // The same for a Blueprint's class, less the properties of the Blueprint classes above it whose expansion is done:
    // that expansion examined them (and those above them), so that a class of a deep chain examines its own.
    void RecurseClass(IQCW_UClass& Class, std::vector<FPendingProperty>& Properties);
    // The type a property refers to (DependencyCollector_PropertyTypes.cpp): true, with Referenced and the property
    // examined in Through, when it names one; a container's parts and a delegate's parameters are queued instead.
    bool CheckPropertyType(const FPendingProperty& Pending, std::vector<FPendingProperty>& Properties,
                           std::shared_ptr<IQCW_UObject>& Referenced, std::shared_ptr<IQCW_FProperty>& Through);
    // A Blueprint's native parent (DependencyCollector_NativeParents.cpp): one a failed run left the Blueprint on while
    // its header is gone is refused; one an earlier run generated makes the Blueprint's node a merge into it.
    void MeetNativeParent(DependencyNode& Node, const IQCW_UBlueprint& Blueprint,
                          const std::shared_ptr<IQCW_UClass>& Parent);

    std::shared_ptr<IQCW_OstrelEngine> Engine;
    ConversionContextManager& ContextManager;
    // The tree being collected, and its nodes by asset.
    BlueprintDependencies* Tree = nullptr;
    FDependencyNodes Nodes;
    // The assets in the tree's lists, for the question whether one is listed already.
    struct FListedDependencies
    {
        std::set<std::shared_ptr<IQCW_UBlueprint>> Blueprints;
        std::set<std::shared_ptr<IQCW_UUserDefinedStruct>> Structs;
        std::set<std::shared_ptr<IQCW_UClass>> InterfaceClasses;
        std::set<std::shared_ptr<IQCW_UUserDefinedEnum>> Enums;
    } ListedDependencies;
    // The classes of the Blueprints whose expansion is done.
    std::set<std::shared_ptr<const IQCW_UObject>> ExpandedClasses;
};
} // namespace Quorify
