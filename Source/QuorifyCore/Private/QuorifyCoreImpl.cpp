#include "QuorifyCoreImpl.h"

#include "Foundation/ModuleAllocator.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"

namespace Quorify
{
QuorifyCore::QuorifyCore(IQCW_OstrelEngine& InEngine) : Engine(InEngine.GetSharedEngine())
{
    GSharedHostEngine = Engine;
}

QuorifyCore::~QuorifyCore() = default;
} // namespace Quorify

namespace QC
{
Quorify::IQuorifyCore* CreateCoreInstance(Quorify::IQCW_OstrelEngine& Engine)
{
    // First, before anything is allocated: from here on the module allocates from the host.
    Quorify::GHostEngine = &Engine;
    return new Quorify::QuorifyCore(Engine);
}
} // namespace QC
