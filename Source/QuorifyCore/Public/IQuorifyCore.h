#pragma once

#include "Results.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quorify
{
class IQCW_OstrelEngine;
class IQCW_UObject;
class IQuorifyCoreSettings;
class IConversionContextManager;
class IFileBackupManager;
struct BlueprintDependencies;
struct DependencyNode;

// Whether PreQuorify keeps the per-asset output settings remembered from earlier calls.
enum class IgnoreConversionSettingsCache : uint8_t
{
    No = 0,
    Yes = 1
};

// The core's calling surface for the host. The operations keep their order: the host is compiled against it.
class IQuorifyCore
{
public:
    virtual ~IQuorifyCore() = default;

    // Collects the asset's dependency tree and fills its conversion contexts. Never throws: a failure is logged
    // and answered with an empty tree. The reference stays valid for the core's life; the next call replaces
    // what it refers to.
    virtual const BlueprintDependencies& PreQuorify(std::shared_ptr<IQCW_UObject> Object,
                                                    IgnoreConversionSettingsCache IgnoreCache) = 0;
    virtual bool IsPreQuorifying() const = 0;
    // Converts the tree of the last PreQuorify; the callback (may be empty) receives a copy of the outcome, once, with
    // the run's files final on disk. What the callback throws never leaves Quorify: it is logged, the run stays as the
    // callback heard it, and the result returned is code 2 with what it threw, then what the callback heard.
    virtual Results Quorify(std::function<void(Results)> OnResult) = 0;
    virtual IQuorifyCoreSettings* GetCoreSettings() = 0;
    // Null before the first PreQuorify got past its dependency collection.
    virtual IConversionContextManager* GetConversionContextManager() = 0;
    // Visits every node of the tree, children first, the root last.
    virtual void ForEachDependencyNode(std::function<void(DependencyNode&)> Visitor) = 0;
    // The backups of the last run; null before the first run. The core keeps ownership.
    virtual IFileBackupManager* GetFileBackupManager() = 0;
};
} // namespace Quorify

namespace QC
{
// Stores the engine for the module's allocator, then builds the core object.
// The caller owns the result.
Quorify::IQuorifyCore* CreateCoreInstance(Quorify::IQCW_OstrelEngine& Engine);
} // namespace QC
