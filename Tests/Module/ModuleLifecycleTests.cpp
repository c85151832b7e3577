/*
 * Checks how the module's allocations are routed: before QC::CreateCoreInstance there is no host
 * engine and module blocks come from the C heap, recorded in an early table; afterwards module
 * allocations go to the engine's Malloc, Realloc and Free, as counted by the StandIn::Engine
 * counters. Early blocks keep returning to the C heap even after the factory has run, and the
 * early table has a fixed size past which allocation throws. Most tests run their body through
 * QUORIFY_EXPECT_IN_CHILD, returning the ChildChecks error count, and several call
 * QuorifyTest::ForgetTheFactoryInChild first so they start with no engine.
 */
#include "Support/ChildProcess.h"
#include "Support/FailingAllocation.h"
#include "Support/ModuleTestEnvironment.h"

#include "Foundation/AllocationProbe.h"
#include "Foundation/ModuleAllocator.h"
#include "Foundation/ModuleGlobals.h"
#include "IModuleInterface.h"
#include "IQuorifyCore.h"
#include "QuorifyCoreException.h"
#include "StandInHost/StandInEngine.h"

#include <cstring>
#include <memory>

using namespace Quorify;
using Probe = Quorify::AllocationProbe::EForm;
using ReleaseForm = Quorify::AllocationProbe::EReleaseForm;

namespace
{
// Every counter check reads the one engine from StandIn::Engine::Get, the same object that is
// handed to the factory.
StandIn::AllocatorCounters& Counters()
{
    return StandIn::Engine::Get().Counters();
}
} // namespace

TEST(ModuleLifecycle, FactoryRoutesModuleAllocationsToTheHost)
{
    QUORIFY_EXPECT_IN_CHILD([] {
        // Starts this child with no engine, so the state before the factory can be observed.
        QuorifyTest::ForgetTheFactoryInChild();
        ChildChecks C;
        C.Check(GetHostEngine() == nullptr, "no engine before the core object exists");
        C.Check(GPostProcessCopyFlags == 24, "GPostProcessCopyFlags is 24 at load");
        C.Check(GNoneName == L"None" && GDefaultSceneRootName == L"DefaultSceneRoot" &&
                    GRootSceneComponentName == L"RootSceneComponent",
                "name constants");

        // Created before the factory, so its memory comes from the C heap and the host's Malloc
        // count stays at 0.
        IModuleInterface* EarlyModule = InitializeModule();
        C.Check(EarlyModule != nullptr, "InitializeModule returns an object");
        C.Check(Counters().MallocCalls == 0, "nothing reaches the host before the factory");

        IQuorifyCore* Core = QC::CreateCoreInstance(StandIn::Engine::Get());
        C.Check(GetHostEngine() == &StandIn::Engine::Get(), "GetHostEngine gives the engine afterwards");
        C.Check(Counters().MallocCalls >= 1, "the core object comes from the host");
        C.Check(Counters().MinMallocAlignment == 16, "plain allocations ask for alignment 16");

        const uint64_t Before = Counters().MallocCalls;
        // An ordinary new in the test program leaves MallocCalls unchanged, so only the module's
        // own allocations are routed to the host.
        auto* TestOwn = new int(7);
        C.Check(Counters().MallocCalls == Before, "the test program's own allocations stay away from the host");
        delete TestOwn;

        void* ModuleBlock = AllocationProbe::Allocate(0, Probe::Plain);
        C.Check(Counters().MallocCalls == Before + 1, "module allocations reach the host");
        C.Check(Counters().LastMallocSize == 1, "0 bytes asks the host for 1");
        C.Check(Counters().LastMallocAlignment == 16, "alignment 16");
        AllocationProbe::Release(ModuleBlock, 0, ReleaseForm::Plain);

        const uint64_t FreesBefore = Counters().FreeCalls;
        // EarlyModule was allocated before the factory, so its delete bypasses the host's Free
        // even though an engine now exists.
        delete EarlyModule;
        C.Check(Counters().FreeCalls == FreesBefore, "the early module object goes back to the C heap");

        // A dynamic_cast to void* yields the start of the most-derived object, which is the
        // address the host handed out, so TrackedFreeCalls counts frees of exactly that block.
        Counters().TrackedBlock = static_cast<void*>(dynamic_cast<void*>(Core));
        delete Core;
        C.Check(Counters().TrackedFreeCalls == 1, "deleting the core object frees its host block once");
        return C.Errors;
    });
}

TEST(ModuleLifecycle, HostBlocksReachFreeExactlyOnceThroughEveryReleaseForm)
{
    QUORIFY_EXPECT_IN_CHILD([] {
        ChildChecks C;
        // The core must exist first, so every probe allocation below reaches the host.
        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        // Each release form gets its own 24-byte PlainAligned block, and TrackedFreeCalls is reset
        // each time, so a double or missed free shows as a count other than 1.
        for (int32_t Form = 0; Form < static_cast<int32_t>(ReleaseForm::Count); ++Form)
        {
            void* Block = AllocationProbe::Allocate(24, Probe::PlainAligned);
            Counters().TrackedBlock = Block;
            Counters().TrackedFreeCalls = 0;
            AllocationProbe::Release(Block, 24, static_cast<ReleaseForm>(Form));
            C.Check(Counters().TrackedFreeCalls == 1, "release form " + std::to_string(Form));
        }
        // Each allocation form must cost exactly one host Malloc; every block is released through
        // the Plain form.
        for (int32_t Form = 0; Form < static_cast<int32_t>(Probe::Count); ++Form)
        {
            const uint64_t Before = Counters().MallocCalls;
            void* Block = AllocationProbe::Allocate(8, static_cast<Probe>(Form));
            C.Check(Block != nullptr && Counters().MallocCalls == Before + 1,
                    "allocation form " + std::to_string(Form) + " asks the host");
            AllocationProbe::Release(Block, 8, ReleaseForm::Plain);
        }
        const uint64_t FreesBefore = Counters().FreeCalls;
        AllocationProbe::Release(nullptr, 0, ReleaseForm::Plain);
        AllocationProbe::Release(nullptr, 0, ReleaseForm::ArraySized);
        C.Check(Counters().FreeCalls == FreesBefore, "releasing null does nothing");
        return C.Errors;
    });
}

TEST(ModuleLifecycle, EarlyBlocksGoBackToTheCHeapAfterTheFactory)
{
    QUORIFY_EXPECT_IN_CHILD([] {
        QuorifyTest::ForgetTheFactoryInChild();
        ChildChecks C;
        // Called before any engine exists; it must return without touching the null engine.
        AllocationProbe::Release(nullptr, 0, ReleaseForm::Plain); // no engine yet: nothing happens
        std::vector<void*> Early;
        for (int32_t Form = 0; Form < static_cast<int32_t>(Probe::Count); ++Form)
        {
            Early.push_back(AllocationProbe::Allocate(40, static_cast<Probe>(Form)));
            C.Check(Early.back() != nullptr, "early form " + std::to_string(Form) + " is served");
        }
        C.Check(Counters().MallocCalls == 0, "early forms never call the host");
        // The factory runs only after every early block exists, so the releases below act on
        // blocks that predate the engine.
        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        const uint64_t FreesBefore = Counters().FreeCalls;
        // Block 1 goes back through ArraySized and the rest through PlainAligned, so the early
        // path is checked whatever form allocated each block.
        AllocationProbe::Release(Early[1], 40, ReleaseForm::ArraySized);
        for (size_t Index = 0; Index < Early.size(); ++Index)
        {
            if (Index != 1)
            {
                AllocationProbe::Release(Early[Index], 40, ReleaseForm::PlainAligned);
            }
        }
        C.Check(Counters().FreeCalls == FreesBefore, "no early block reaches the host's Free");
        return C.Errors;
    });
}

TEST(ModuleLifecycle, TheEarlyTableHolds16383AllocationsAndFailsOnTheNext)
{
    QUORIFY_EXPECT_IN_CHILD([] {
        QuorifyTest::ForgetTheFactoryInChild();
        ChildChecks C;
        std::vector<IModuleInterface*> Modules;
        std::string Failure;
        try
        {
            // 20000 only bounds the loop; the table is expected to fill and throw first, otherwise
            // Failure stays empty and the message check fails.
            while (AllocationProbe::EarlyAllocationCount() < 20000)
            {
                Modules.push_back(InitializeModule());
            }
        }
        catch (const QuorifyCoreException& Error)
        {
            // Only what() is asked here: with the table full, any further early allocation
            // of the module fails the same way (ToResults would copy the record).
            Failure = Error.what();
        }
        C.Check(Failure == "OUT OF NON-OE ALLOCATION SPACE", "table-full message, got '" + Failure + "'");
        C.Check(AllocationProbe::EarlyAllocationCount() == 16384, "the count stops at the table's size");
        C.Check(Modules.size() + 1 <= 16384, "the failing allocation is not handed out");

        bool FailedAgain = false;
        try
        {
            // With the table full, this call is expected to throw again rather than return an
            // object.
            InitializeModule();
        }
        catch (const QuorifyCoreException& Error)
        {
            FailedAgain = std::string(Error.what()) == "OUT OF NON-OE ALLOCATION SPACE";
        }
        C.Check(FailedAgain, "a later early allocation fails the same way");
        C.Check(AllocationProbe::EarlyAllocationCount() == 16384, "nothing is written past the table");
        for (IModuleInterface* Module : Modules)
        {
            delete Module;
        }
        return C.Errors;
    });
}

TEST(ModuleLifecycle, InitializeModuleAnswersNullWhenNoMemoryComesBack)
{
    QUORIFY_EXPECT_IN_CHILD([] {
        ChildChecks C;
        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        // Makes the next single host allocation fail; InitializeModule must turn that into a null
        // result, not an exception.
        FailNextHostAllocations(1);
        IModuleInterface* Module = nullptr;
        try
        {
            Module = InitializeModule();
        }
        catch (...)
        {
            C.Check(false, "InitializeModule must not throw when the host has no memory");
        }
        C.Check(Module == nullptr, "a null object when the host gives no memory");
        // Zero pending failures shows that the injected failure was consumed, so InitializeModule
        // did ask the host.
        C.Check(PendingHostAllocationFailures() == 0, "the host was asked");
        std::unique_ptr<IModuleInterface> Next(InitializeModule());
        C.Check(Next != nullptr, "the next call gets its object again");
        return C.Errors;
    });
}

// The forwarders are meant for host blocks after the factory; called before it they serve from
// the recorded C heap instead of calling through a null engine.
TEST(ModuleLifecycle, ForwardersServeFromTheCHeapBeforeTheFactoryAndFromTheHostAfter)
{
    QUORIFY_EXPECT_IN_CHILD([] {
        QuorifyTest::ForgetTheFactoryInChild();
        ChildChecks C;
        const uint64_t EarlyBefore = AllocationProbe::EarlyAllocationCount();
        // The arguments are size then alignment: 0 bytes at alignment 64. With no engine, the
        // block comes from the C heap and takes one early-table entry.
        auto* Early = static_cast<char*>(HostMalloc(0, 64));
        C.Check(Early != nullptr && reinterpret_cast<uintptr_t>(Early) % 64 == 0, "an aligned early block");
        C.Check(AllocationProbe::EarlyAllocationCount() == EarlyBefore + 1, "recorded in the early table");
        Early[0] = 'q';
        // Growing to 4096 makes a new early block, so the count rises to EarlyBefore + 2, while
        // the contents and the 64-byte alignment carry over.
        auto* Grown = static_cast<char*>(HostRealloc(Early, 4096, 64));
        C.Check(Grown != nullptr && Grown[0] == 'q', "reallocation keeps the contents");
        C.Check(reinterpret_cast<uintptr_t>(Grown) % 64 == 0, "and the alignment");
        C.Check(AllocationProbe::EarlyAllocationCount() == EarlyBefore + 2, "the new block is recorded too");
        std::memset(Grown, 'r', 4096);
        // Both frees, including the one of null, must stay away from the host, since no engine
        // exists yet.
        HostFree(Grown);
        HostFree(nullptr);
        C.Check(Counters().MallocCalls == 0 && Counters().ReallocCalls == 0 && Counters().FreeCalls == 0,
                "nothing reaches a host before the factory");

        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        const uint64_t Mallocs = Counters().MallocCalls;
        // After the factory, 0 bytes at alignment 32 reaches the host as a 1-byte request with
        // alignment 32.
        void* Host = HostMalloc(0, 32);
        C.Check(Counters().MallocCalls == Mallocs + 1 && Counters().LastMallocSize == 1 &&
                    Counters().LastMallocAlignment == 32,
                "HostMalloc asks the host for 1 byte at the given alignment");
        const uint64_t Reallocs = Counters().ReallocCalls;
        // Reallocating to 0 bytes still goes through the host's Realloc, and its result is the
        // block tracked and freed below.
        Host = HostRealloc(Host, 0, 32);
        C.Check(Counters().ReallocCalls == Reallocs + 1, "HostRealloc goes to the host");
        Counters().TrackedBlock = Host;
        Counters().TrackedFreeCalls = 0;
        HostFree(Host);
        C.Check(Counters().TrackedFreeCalls == 1, "HostFree goes to the host");
        return C.Errors;
    });
}

TEST(ModuleLifecycle, DefaultModuleObjectAnswersItsSlots)
{
    std::unique_ptr<IModuleInterface> Module(InitializeModule());
    ASSERT_NE(Module, nullptr);
    // Each lifecycle slot is called once in turn; the queries that follow must answer true, true,
    // false.
    Module->OnStartup();
    Module->OnShutdown();
    Module->OnPreUnload();
    Module->OnPostLoad();
    EXPECT_TRUE(Module->CanReloadDynamically());
    EXPECT_TRUE(Module->CanShutDownAutomatically());
    EXPECT_FALSE(Module->IsGameplayModule());
    std::unique_ptr<IModuleInterface> Other(InitializeModule());
    EXPECT_NE(Module.get(), Other.get()) << "every call returns a new object";
}
