// The module's globals (name caches, counters, fixed names, the shared host engine) in one fixed construction order.

#include "Foundation/ModuleGlobals.h"

#include "Host/IQCW_OstrelEngine.h"

namespace Quorify
{
// Defined in one translation unit so that they are constructed at load in this order
// and destroyed at unload in the reverse order.
UniqueNameCache GUniqueNameCache;
UniqueNameCache GUniqueTypeNameCache;
uint64_t GUniqueNameCounter = 0;
int32_t GPostProcessCopyFlags = 8 | 16;
const std::wstring GDefaultSceneRootName = L"DefaultSceneRoot";
const std::wstring GRootSceneComponentName = L"RootSceneComponent";
std::shared_ptr<IQCW_OstrelEngine> GSharedHostEngine;
const std::wstring GNoneName = L"None";

IQCW_OstrelEngine* GetHostEngine()
{
    return GSharedHostEngine.get();
}
} // namespace Quorify
