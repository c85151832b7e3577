#pragma once

#include <filesystem>

namespace StandIn
{
class Scenario;

// The folder that holds the core module for the scenario (created on first use).
std::filesystem::path ModuleFolder(const Scenario& Scene);

// The core's crash reports under the stand-in host: the module counts as installed in the current scenario's project,
// in "Binaries", so default reports land in the test's temporary folder. Report files may only be created inside that
// project: without a scenario, or for a path outside it, creating a report file fails (the reporter then writes
// nothing and shows no dialog). No test can write a report into the working folder or beside the real module. The
// engine installs this when it is created.
void InstallCrashReportPlatform();
} // namespace StandIn
