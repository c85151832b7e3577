#pragma once

#include "StandInHost/FileSystemScript.h"
#include "StandInHost/ProjectFolder.h"
#include "StandInHost/Recorders.h"

#include <memory>
#include <vector>

namespace StandIn
{
// Per-test state of the stand-in host: what the user would see, and the project on disk.
// Installs itself as the engine's current scenario for its lifetime.
class Scenario
{
public:
    explicit Scenario(const std::string& ProjectName = "Sample");
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    ProjectFolder Project;
    std::vector<LogLine> Logs;
    std::vector<DialogRecord> Dialogs;
    DialogScript DialogAnswers;
    std::vector<std::shared_ptr<ProgressRecord>> ProgressTasks;
    FileSystemScript Files;

private:
    Scenario* Previous = nullptr;
};
} // namespace StandIn
