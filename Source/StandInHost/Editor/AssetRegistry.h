#pragma once

// What the asset registry knows of the assets whose data the stand-in models: which objects each refers to, and so
// which assets refer to a package.

#include "StandInHost/Objects/EngineObject.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace StandIn
{
class ObjectRegistry;

// The objects the asset's data refers to: a user-defined struct's member types, a data table's row struct, a
// blackboard's enum types, everything a state tree refers to, everything a Blueprint's class and graphs name, a
// generic asset's class and references, the classes of the actors a world places and whatever its level's script
// Blueprint names (none for a world in the transient package), what the saved file of a package that is not loaded
// imports (Editor/PackageFiles.h), and the
// structs held as instanced structs, at any depth of a value
// (Objects/ValueImport.h), by a user-defined struct's member defaults, a table's cells, a state tree's bag values and
// a Blueprint's variables' defaults. Empty for other records, for objects of a closed package (garbage) and for a
// Blueprint inside another object (a level's script Blueprint, which its world answers for).
std::vector<std::shared_ptr<EngineObject>> ReferencedObjectsOf(const EngineObject& Asset,
                                                               const ObjectRegistry& Objects);

// The assets (in creation order) that refer to an object of the package at PackagePath, from a package of their own:
// a walk of every object, which ReferenceIndex answers in time proportional to the answer.
std::vector<std::shared_ptr<EngineObject>> ReferencingAssets(const ObjectRegistry& Objects,
                                                             const std::wstring& PackagePath);

// The asset registry's reverse references: for each package path, the assets that refer to an object of that
// package. Derived from the registry: before it answers it looks again at the assets of every package the registry
// noted as touched since (objects made, reached through a wrapper or edited), at every data table after a rename
// (their cells name structs by path), and at everything after a move or a package rename.
class ReferenceIndex
{
public:
    // What ReferencingAssets(Objects, PackagePath) answers, in the same order.
    std::vector<std::shared_ptr<EngineObject>> ReferencingAssets(ObjectRegistry& Objects,
                                                                 const std::wstring& PackagePath);

    // Each answer is checked against the walk of every object, and a difference throws std::logic_error. On for
    // tests; a benchmark turns it off.
    bool bCheckAgainstWalk = true;

private:
    // What the index knows of one asset: the package paths of the objects it refers to.
    struct FAsset
    {
        std::shared_ptr<EngineObject> Object;
        // Sorted, each once.
        std::vector<std::wstring> ReferencedPackages;
    };

    void Update(ObjectRegistry& Objects);
    void Rebuild(const ObjectRegistry& Objects);
    void Add(const std::shared_ptr<EngineObject>& Object);
    void Reindex(FAsset& Asset, const ObjectRegistry& Objects);

    bool bBuilt = false;
    std::unordered_map<const EngineObject*, FAsset> Assets;
    // The assets by the package they live in, and the data tables among them.
    std::unordered_map<const EngineObject*, std::vector<const EngineObject*>> AssetsByPackage;
    std::vector<const EngineObject*> DataTables;
    std::unordered_map<std::wstring, std::unordered_set<const EngineObject*>> Referencers;
};
} // namespace StandIn
