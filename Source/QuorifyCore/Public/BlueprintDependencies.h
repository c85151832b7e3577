#pragma once

#include "DependencyNode.h"

#include <memory>
#include <vector>

namespace Quorify
{
// The dependency tree that PreQuorify returns: the assets collected, by kind and in collection order, and the root
// node.
struct BlueprintDependencies
{
    // Four empty lists and a fresh root node without object.
    BlueprintDependencies();
    BlueprintDependencies(const BlueprintDependencies&) = delete;
    BlueprintDependencies& operator=(const BlueprintDependencies&) = delete;
    // Releases the previous tree; the source is left with empty lists and no root.
    BlueprintDependencies& operator=(BlueprintDependencies&& Other);
    ~BlueprintDependencies();

    // Root is set and holds an object.
    bool IsValid() const;

    std::vector<std::shared_ptr<IQCW_UBlueprint>> Blueprints;
    std::vector<std::shared_ptr<IQCW_UUserDefinedStruct>> Structs;
    std::vector<std::shared_ptr<IQCW_UUserDefinedEnum>> Enums;
    std::vector<std::shared_ptr<IQCW_UClass>> InterfaceClasses;
    std::shared_ptr<DependencyNode> Root;
};
} // namespace Quorify
