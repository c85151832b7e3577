#pragma once

#include "Foundation/UniqueNameCache.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quorify
{
class IQCW_OstrelEngine;

// Map from a raw host name to the C++ identifier produced for it, and the counter of
// "_DUPLICATE_" names. Both restart whenever the context manager is cleared. Members (variables,
// functions, parameters, components, enumerators) are named in GUniqueNameCache, types (classes,
// structs, enums) in GUniqueTypeNameCache, so that a member named like a type keeps its own name;
// a member never takes the identifier of a type.
extern UniqueNameCache GUniqueNameCache;
extern UniqueNameCache GUniqueTypeNameCache;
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
