#pragma once

// Every test program shares one process between its tests (when run directly) and its repetitions: the module gets
// its engine once, as the factory gives it, and the module-wide state a test can change goes back to its state at
// load after each test.
namespace QuorifyTest
{
// Registers the environment and the per-test reset with GoogleTest; call before RUN_ALL_TESTS.
void RegisterModuleTestEnvironment();

// The module-wide state back to its state at load, the engine kept: the settings, the unique-name caches, the
// conversion context manager, the shared engine handle, the crash-report platform and the stand-in allocator's
// scripted failures.
void ResetModuleState();

// Inside a forked child only: the module as it was before the factory ran (no engine, nothing counted by the host
// yet), for tests of what happens before and at the factory.
void ForgetTheFactoryInChild();
} // namespace QuorifyTest
