#pragma once

#include "Foundation/ModuleAllocator.h"
#include "StandInHost/StandInEngine.h"

#include <cstdint>

// Routes the module's allocations to the stand-in host (as the factory does) and makes the
// host's next Count allocations of at least MinimumSize bytes fail. The test programs' reset
// clears failures still pending when the test ends.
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
