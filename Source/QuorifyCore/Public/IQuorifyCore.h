#pragma once

namespace Quorify
{
class IQCW_OstrelEngine;

// The core's calling surface for the host.
class IQuorifyCore
{
public:
    virtual ~IQuorifyCore() = default;
};
} // namespace Quorify

namespace QC
{
// Stores the engine for the module's allocator, then builds the core object.
// The caller owns the result.
Quorify::IQuorifyCore* CreateCoreInstance(Quorify::IQCW_OstrelEngine& Engine);
} // namespace QC
