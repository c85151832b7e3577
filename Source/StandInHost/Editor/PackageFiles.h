#pragma once

// Packages on disk: what the editor writes when it saves a package (Content/<path>.umap for a level, .uasset for
// any other), and what it reads when it loads one that is not loaded. A save writes every live object of the package
// in creation order with what it holds: an instance's class and its own property values by member name (the
// editor's tagged values), a Blueprint's variables, graph nodes, pins and links, a class's super class, members and
// default-object values, metadata. Loading is modelled for levels: their worlds, persistent levels and placed actors
// are made anew and each saved value is read into the member of that name the actor's class has now, in its type
// (Objects/ValueImport.h); a value no member of that name can read is dropped, as the editor drops it.
//
// A package that is not loaded keeps its record (the asset registry knows it by its file) but none of its objects:
// GetAssetReferencers lists it as the package, from the classes its file names (Editor/AssetRegistry.h).

#include "StandInHost/Objects/EngineObject.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
class ObjectRegistry;
class Scenario;
struct PackageRecord;

// What a save of the package writes: the package's objects as they are in memory now, one fact a line.
std::wstring PackageText(const Scenario& Scene, const EngineObject& Package);

// Saves the package of that path to its file; the package is no longer dirty. Throws std::logic_error for a path
// that names no package.
void SavePackage(Scenario& Scene, const std::wstring& PackagePath);
// Takes the level package of that path out of memory, as closing a level without saving does: its objects are gone
// (garbage), the package record stays and its saved file is what loading reads. Throws std::logic_error for a
// package never saved or one that holds anything but worlds, levels and actors.
void UnloadPackage(Scenario& Scene, const std::wstring& PackagePath);
// The package of that path, loaded from its saved file when it is not loaded (IQCW_OstrelEngine::LoadPackage);
// empty when there is none.
std::shared_ptr<PackageRecord> LoadPackage(Scenario& Scene, const std::wstring& PackagePath);

// The classes the saved file of a package that is not loaded names for its objects, as the asset registry reads its
// dependencies from the file; none for a loaded package.
std::vector<std::shared_ptr<EngineObject>> SavedReferences(const ObjectRegistry& Objects, const PackageRecord& Package);
} // namespace StandIn
