#include "Support/ModuleTestEnvironment.h"

#include "Contexts/ContextHelpers.h"
#include "Foundation/MinidumpPlatform.h"
#include "Foundation/ModuleAllocator.h"
#include "Foundation/ModuleGlobals.h"
#include "IQuorifyCore.h"
#include "Run/QuorifyCoreImpl.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StandInHost/StandInEngine.h"
#include "ValuePass/BlueprintValueRewrites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace QuorifyTest
{
namespace
{
// Values the module had once the engine was handed over, restored after every test.
struct LoadState
{
    int32_t PostProcessCopyFlags = 0;
    Quorify::MinidumpPlatform* CrashReportPlatform = nullptr;
};

LoadState& Saved()
{
    static LoadState State;
    return State;
}

class ModuleEnvironment final : public testing::Environment
{
public:
    void SetUp() override
    {
        // Runs once per repetition; the engine is handed over once per process, as the editor does.
        if (!bEngineGiven)
        {
            // Through the factory, so that every later allocation of the module goes to the host instead of filling
            // the early table.
            std::unique_ptr<Quorify::IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
            Saved().PostProcessCopyFlags = Quorify::GPostProcessCopyFlags;
            Saved().CrashReportPlatform = Quorify::SetMinidumpPlatform(nullptr);
            Quorify::SetMinidumpPlatform(Saved().CrashReportPlatform);
            bEngineGiven = true;
        }
        ResetModuleState();
    }

private:
    bool bEngineGiven = false;
};

// After each test (fixture destroyed), so that nothing a test set reaches the next one and nothing it pointed to
// is held past its scenario.
class ResetAfterEachTest final : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const testing::TestInfo&) override { ResetModuleState(); }
};
} // namespace

void RegisterModuleTestEnvironment()
{
    testing::AddGlobalTestEnvironment(new ModuleEnvironment());
    testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest());
}

void ResetModuleState()
{
    StandIn::Engine& Engine = StandIn::Engine::Get();
    Quorify::GetCoreSettings()->ResetForTests();
    Quorify::ContextHelpers::ResetUniqueNames();
    Quorify::GConversionContextManager = nullptr;
    Quorify::ForgetRunValueTypes();
    Quorify::GSharedHostEngine = Engine.GetSharedEngine();
    Quorify::GPostProcessCopyFlags = Saved().PostProcessCopyFlags;
    Quorify::SetMinidumpPlatform(Saved().CrashReportPlatform);
    Engine.Counters().FailingMallocs = 0;
    Engine.Counters().FailingMallocMinimumSize = 0;
    Engine.Counters().TrackedBlock = nullptr;
}

void ForgetTheFactoryInChild()
{
    Quorify::GHostEngine = nullptr;
    Quorify::GSharedHostEngine.reset();
    StandIn::AllocatorCounters& Counters = StandIn::Engine::Get().Counters();
    Counters.MallocCalls = 0;
    Counters.FreeCalls = 0;
    Counters.ReallocCalls = 0;
    Counters.LastMallocSize = 0;
    Counters.LastMallocAlignment = 0;
    Counters.MinMallocAlignment = UINT32_MAX;
    Counters.TrackedFreeCalls = 0;
}
} // namespace QuorifyTest
