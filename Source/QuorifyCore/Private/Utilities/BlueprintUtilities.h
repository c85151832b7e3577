#pragma once

// Blueprint-wide operations around a change of a Blueprint's parent class: re-parenting, refreshing the
// construction-script objects against what the parent allows, and visiting the assets that refer to an asset.

#include "QRFY_TArray.h"

#include <functional>
#include <memory>
#include <string>

namespace Quorify
{
class IQCW_UBlueprint;
class IQCW_UClass;
class IQCW_UEdGraph;
class IQCW_UEdGraphNode;
class IQCW_UObject;
class IQCW_USimpleConstructionScript;

class BlueprintUtilities
{
public:
    using FReferencerVisitor = std::function<void(std::shared_ptr<IQCW_UObject> Referencer)>;
    using FNodeVisitor = std::function<void(const std::shared_ptr<IQCW_UEdGraphNode>& Node)>;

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
    // The Blueprint that holds what a referencer names: a Blueprint itself, or the script Blueprint of a world's level,
    // which is part of the level's package; empty for other assets.
    static std::shared_ptr<IQCW_UBlueprint> BlueprintOfReferencer(const std::shared_ptr<IQCW_UObject>& Referencer);
    // Hands every asset that refers to the asset's package to the visitor, in the editor's order; the one question for
    // referencers the core asks the editor (the run asks it through FamilyWalk, which loads what is not loaded).
    static void GatherReferencers(std::shared_ptr<IQCW_UObject> Asset, FReferencerVisitor Visitor);
};
} // namespace Quorify
