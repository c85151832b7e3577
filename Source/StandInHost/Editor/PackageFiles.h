#pragma once

// Packages on disk: what the editor writes when it saves a package (Content/<path>.umap for a level, .uasset for
// any other), and what it reads when it loads one that is not loaded. A save writes what the package's assets refer to
// outside it (its imports, as the asset registry's references), then every live object of the package in creation
// order with what it holds: an instance's class and its own property values by member name (the editor's tagged
// values), a Blueprint's variables and graphs, a graph's nodes in order, a node's kind, member reference and data,
// its pins (type, defaults, orphaned) and links, a class's super class, members, functions and default-object values,
// a function's parameters, metadata. Loading (Editor/PackageLoading.cpp) is modelled for levels (worlds, persistent
// levels, their script Blueprints and placed actors without components) and for plain Blueprints (their generated
// classes, functions, graphs and nodes): the packages the file imports are loaded first, as the editor loads a
// package's dependencies; every object is made anew, a reference to another package is found by path among the
// objects the editor has now, each saved value is read into the member of that name the class has now, in its type
// (Objects/ValueImport.h), or dropped, and every node is rebuilt against the classes as they are now.
//
// A package that is not loaded keeps its record (the asset registry knows it by its file) but none of its objects
// (they are garbage): GetAssetReferencers lists it as the package, from its imports (Editor/AssetRegistry.h), and the
// editor's queries (child Blueprints, derived classes) do not see what it held.

#include "StandInHost/Objects/EngineObject.h"

#include <filesystem>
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
// The file a save of the package writes (IQCW_OstrelEngine::GetPackageFilename): the one it was last saved to, else
// Content/<path>.umap or .uasset for a package of the project's content; empty for any other package, and for those
// the test lists in AssetScript::PackagesWithoutFile.
std::filesystem::path PackageFile(const Scenario& Scene, const std::wstring& PackagePath);
// Takes the package of that path out of memory, as closing it without saving does: its objects are gone (garbage),
// the package record stays and its saved file is what loading reads. Throws std::logic_error for a package never
// saved, one that holds anything loading does not make again, and one whose class a loaded class of another package
// derives from or a loaded actor of another package is of (the editor keeps a package others import loaded).
void UnloadPackage(Scenario& Scene, const std::wstring& PackagePath);
// The package of that path, loaded from its saved file when it is not loaded (IQCW_OstrelEngine::LoadPackage);
// empty when there is none.
std::shared_ptr<PackageRecord> LoadPackage(Scenario& Scene, const std::wstring& PackagePath);

// The classes the saved file of a package that is not loaded names for its objects, as the asset registry reads its
// dependencies from the file; none for a loaded package.
std::vector<std::shared_ptr<EngineObject>> SavedReferences(const ObjectRegistry& Objects, const PackageRecord& Package);
} // namespace StandIn
