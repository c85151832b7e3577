#pragma once

#include "Foundation/ModuleAllocator.h"
#include "StandInHost/StandInEngine.h"

// As the factory does before anything else: from here on the module allocates from the
// (stand-in) host, so long runs never fill the table of allocations made before the factory.
// No engine handle is set: nothing is logged and no crash report is written.
inline const bool GFuzzAllocatesFromHost = [] {
    Quorify::GHostEngine = &StandIn::Engine::Get();
    return true;
}();
