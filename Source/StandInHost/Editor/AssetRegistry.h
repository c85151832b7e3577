#pragma once

// What the asset registry knows of the assets whose data the stand-in models: which objects each refers to, and so
// which assets refer to a package.

#include "StandInHost/Objects/EngineObject.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
class ObjectRegistry;

// The objects the asset's data refers to: a user-defined struct's member types, a data table's row struct and the
// structs of its instanced-struct cells, a blackboard's enum types, everything a state tree refers to, everything a
// Blueprint's class and graphs name, and a generic asset's class and references. Empty for other records.
std::vector<std::shared_ptr<EngineObject>> ReferencedObjectsOf(const EngineObject& Asset,
                                                               const ObjectRegistry& Objects);

// The assets (in creation order) that refer to an object of the package at PackagePath, from a package of their own.
std::vector<std::shared_ptr<EngineObject>> ReferencingAssets(const ObjectRegistry& Objects,
                                                             const std::wstring& PackagePath);
} // namespace StandIn
