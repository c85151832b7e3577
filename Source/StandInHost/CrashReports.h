#pragma once

#include "Foundation/MinidumpPlatform.h"

#include <filesystem>
#include <string>

namespace StandIn
{
class Scenario;

// The core's crash reports under the stand-in host. The module counts as installed in the
// current scenario's project, in "Binaries", so default reports land in the test's temporary
// folder. Report files may only be created inside that project: without a scenario, or for a
// path outside it, creating a report file fails (the reporter then writes nothing and shows no
// dialog). No test can write a report into the working folder or beside the real module.
class CrashReportPlatform final : public Quorify::MinidumpPlatform
{
public:
    std::string GetModuleFileName() override;
    Quorify::MinidumpFileHandle CreateFile(const std::string& Path) override;
};

// The folder that holds the core module for the scenario (created on first use).
std::filesystem::path ModuleFolder(const Scenario& Scene);

// Makes CrashReportPlatform the reporter's platform; the engine does it when it is created.
void InstallCrashReportPlatform();
} // namespace StandIn
