#pragma once

#include "Foundation/ModuleAllocator.h"
#include "StandInHost/StandInEngine.h"

#include <cstdint>

// Routes the module's allocations to the stand-in host (as the factory does) and makes the
// host's next Count allocations of at least MinimumSize bytes fail. Each test runs in its own
// process, so the routing ends with the test.
inline void FailNextHostAllocations(uint64_t Count, uint64_t MinimumSize = 0)
{
    StandIn::Engine& Engine = StandIn::Engine::Get();
    Quorify::GHostEngine = &Engine;
    Engine.Counters().FailingMallocMinimumSize = MinimumSize;
    Engine.Counters().FailingMallocs = Count;
}

inline uint64_t PendingHostAllocationFailures()
{
    return StandIn::Engine::Get().Counters().FailingMallocs.load();
}
