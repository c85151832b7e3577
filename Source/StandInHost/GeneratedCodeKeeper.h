#pragma once

// Generated code kept for the compile check: when the environment variable QUORIFY_KEEP_GENERATED_CODE names a
// folder, the code that tests and the main job generate is copied there, one folder per project, with the list of
// the files to type-check ("check-list.txt", one path per line, relative to the project folder). The compile check
// (Tests/CompileCheck) compiles them against the stand-in engine headers.

#include <map>
#include <string>
#include <vector>

namespace StandIn
{
class Scenario;

// The folder named by QUORIFY_KEEP_GENERATED_CODE; empty when code is not kept.
std::string KeptCodeFolder();

// Keeps Files (path relative to the project folder, content) as the project Name and lists Checked (a subset of the
// paths) for the compile check. Does nothing when code is not kept.
void KeepGeneratedFiles(const std::string& Name, const std::map<std::string, std::string>& Files,
                        const std::vector<std::string>& Checked);

// Keeps the scenario's project sources when a run asked the editor to compile and left headers or sources as it
// wrote them: those are listed for the check, the project's other sources come along for their includes. Files the
// run restored or removed are not listed. Called when the scenario ends.
void KeepScenarioCode(const Scenario& Scene);
} // namespace StandIn
