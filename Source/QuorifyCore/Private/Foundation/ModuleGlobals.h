#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Quorify
{
class IQCW_OstrelEngine;

// Map from a raw host name to the C++ identifier produced for it, and the counter of
// "_DUPLICATE_" names. Both restart whenever the context manager is cleared.
extern std::map<std::wstring, std::wstring> GUniqueNameCache;
extern uint64_t GUniqueNameCounter;

extern int32_t GPostProcessCopyFlags;
extern const std::wstring GDefaultSceneRootName;
extern const std::wstring GRootSceneComponentName;
// The engine handle every subsystem uses for host work; set by the core object's constructor.
extern std::shared_ptr<IQCW_OstrelEngine> GSharedHostEngine;
extern const std::wstring GNoneName;

// The engine held by GSharedHostEngine, or null while the handle is empty.
IQCW_OstrelEngine* GetHostEngine();
} // namespace Quorify
