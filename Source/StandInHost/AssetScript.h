#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace StandIn
{
// Per-test script and record of the asset work of a reference update: which data assets the editor refuses to
// recreate, and the data tables it was told about.
struct AssetScript
{
    // Blueprints (by id) whose data assets CanReplaceAsset refuses to recreate; every other is allowed.
    std::set<uint64_t> RefusedAssetReplacements;
    // Path names of the data tables handed to MarkDataTableModified, in call order.
    std::vector<std::wstring> ModifiedDataTables;
};
} // namespace StandIn
