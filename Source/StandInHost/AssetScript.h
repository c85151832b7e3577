#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace StandIn
{
// Per-test script and record of the asset work of a reference update: which data assets the editor refuses to
// recreate, the data tables it was told about and the referencer queries it answered.
struct AssetScript
{
    // Blueprints (by id) whose data assets CanReplaceAsset refuses to recreate; every other is allowed.
    std::set<uint64_t> RefusedAssetReplacements;
    // Whether ConsolidateObjects re-points the references to the objects it merges into its target. Off, it only
    // destroys them, as an editor does that leaves references to ReplaceObjectReferences.
    bool bConsolidationRepointsReferences = true;
    // Path names of the data tables handed to MarkDataTableModified, in call order.
    std::vector<std::wstring> ModifiedDataTables;
    // The package paths GetAssetReferencers was asked about, in call order.
    std::vector<std::wstring> ReferencerQueries;
    // The packages saved and those loaded from their saved files (Editor/PackageFiles.h), in call order.
    std::vector<std::wstring> SavedPackages;
    std::vector<std::wstring> LoadedPackages;
    // Packages for which GetPackageFilename names no file, as for a package the editor cannot place on disk.
    std::set<std::wstring> PackagesWithoutFile;
};
} // namespace StandIn
