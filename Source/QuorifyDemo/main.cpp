// Loads the module through the stand-in host and shows that it is working: the module
// object, the factory hand-over and the module's allocations reaching the host.
#include "Foundation/ModuleGlobals.h"
#include "IModuleInterface.h"
#include "IQuorifyCore.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include <cstdio>
#include <memory>

int main()
{
    StandIn::Scenario Scene("Sample");
    StandIn::Engine& Engine = StandIn::Engine::Get();

    std::unique_ptr<Quorify::IModuleInterface> Module(InitializeModule());
    std::printf("module object: %s\n", Module ? "created" : "missing");
    std::printf("engine before the factory: %s\n", Quorify::GetHostEngine() ? "set" : "none");

    std::unique_ptr<Quorify::IQuorifyCore> Core(QC::CreateCoreInstance(Engine));
    std::printf("engine after the factory: %s\n", Quorify::GetHostEngine() == &Engine ? "set" : "wrong");
    std::printf("host allocations so far: %llu (alignment %u)\n",
                static_cast<unsigned long long>(Engine.Counters().MallocCalls.load()),
                Engine.Counters().LastMallocAlignment.load());
    Core.reset();
    std::printf("host releases after deleting the core: %llu\n",
                static_cast<unsigned long long>(Engine.Counters().FreeCalls.load()));
    std::printf("project folder: %s\n", Scene.Project.Root().c_str());
    return Core == nullptr && Module != nullptr ? 0 : 1;
}
