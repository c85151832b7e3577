#pragma once

// Blueprint-wide operations around a change of a Blueprint's parent class: re-parenting, refreshing the
// construction-script objects against what the parent allows, visiting the assets that refer to an asset, and
// having in memory and noting what a change of a Blueprint's class reaches.

#include "QRFY_TArray.h"

#include <functional>
#include <memory>
#include <string>

namespace Quorify
{
class IQCW_OstrelEngine;
class IQCW_UBlueprint;
class IQCW_UClass;
class IQCW_UEdGraph;
class IQCW_UEdGraphNode;
class IQCW_UObject;
class IQCW_USimpleConstructionScript;
struct QuorificationContext;

class BlueprintUtilities
{
public:
    using FReferencerVisitor = std::function<void(std::shared_ptr<IQCW_UObject> Referencer)>;
    using FNodeVisitor = std::function<void(const std::shared_ptr<IQCW_UEdGraphNode>& Node)>;
    using FBlueprintVisitor = std::function<void(const std::shared_ptr<IQCW_UBlueprint>& Blueprint)>;

    // The host hands out a construction-script wrapper that stands for "none" when the Blueprint has no script
    // object: true only for a script that is there.
    static bool IsScriptObject(const std::shared_ptr<IQCW_USimpleConstructionScript>& ConstructionScript);
    // Brings the Blueprint's construction scripts in line with what its parent allows, between the host's refresh
    // calls. Throws BlueprintUtilitiesException "No generated class for BP" when a script would be needed but the
    // Blueprint has no generated class.
    static void RefreshBlueprint(IQCW_UBlueprint& Blueprint);
    // Makes the Blueprint a child of NewParent: refreshed, rebuilt and compiled, with orphan-pin saving off on
    // every node while that happens.
    static void ReparentBlueprint(IQCW_UBlueprint& Blueprint, IQCW_UClass& NewParent);
    // Hands every node of every graph of the Blueprint (the host's list of all graphs, in its order) to the visitor.
    static void ForEachNode(const IQCW_UBlueprint& Blueprint, const FNodeVisitor& Visitor);
    // The same over graphs the caller listed already.
    static void ForEachNode(const QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& Graphs, const FNodeVisitor& Visitor);
    // Hands every Blueprint below the Blueprint in the editor's tree of child Blueprints to the visitor, each before
    // its own children (asked of the editor once it was visited), children in the editor's order. The editor's child
    // query sees loaded Blueprints only; a child's package refers to its parent's, so the referencers of each
    // Blueprint's package that are not loaded are loaded before its children are asked for. The tree is as deep as
    // the project's chain of child Blueprints: the walk keeps its path in a work list, not on the stack.
    static void ForEachDescendant(const std::shared_ptr<IQCW_UBlueprint>& Blueprint, const FBlueprintVisitor& Visitor);
    // The Blueprint that holds what a referencer names: a Blueprint itself, or the script Blueprint of a world's level,
    // which is part of the level's package; empty for other assets.
    static std::shared_ptr<IQCW_UBlueprint> BlueprintOfReferencer(const std::shared_ptr<IQCW_UObject>& Referencer);
    // Hands every asset that refers to the asset's package to the visitor.
    static void GatherReferencers(std::shared_ptr<IQCW_UObject> Asset, FReferencerVisitor Visitor);
    // Loads every asset that refers to the package and that the host lists as not loaded (as its package: a level that
    // is not open, a Blueprint the editor has not loaded), its objects read from what was saved of it. True when it
    // loaded any.
    static bool LoadReferencersNotLoaded(IQCW_OstrelEngine& Engine, const std::wstring& PackagePath);
    // The assets that refer to the package, each in memory: a package the host lists as not loaded is loaded first
    // and the host asked again.
    static void GetLoadedReferencers(IQCW_OstrelEngine& Engine, const std::wstring& PackagePath,
                                     QRFY_TArray<std::shared_ptr<IQCW_UObject>>& OutReferencers);
    // Before the run changes the Blueprint's class in the editor (re-parents it, or retypes its members), which
    // changes the objects of its class and its descendants' classes with it: every package that refers to the
    // Blueprint or a descendant is loaded when it is not (a level that is not open, read from what was saved of it),
    // so that the instances it places are there to be recorded and changed as those of an open level; and the
    // descendants, the assets of their classes among those referencers and the instances (by their levels) are noted
    // in the run context, so that a run that fails names them and one that succeeds hands the levels to the host.
    static void PrepareClassChange(QuorificationContext& Context, const std::shared_ptr<IQCW_UBlueprint>& Blueprint);
};
} // namespace Quorify
