#pragma once

#include "StandInHost/Scenario.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The bytes of a file kept with the tests (an expected output, for instance), by its path below Tests/; the test
// fails when it cannot be read. Found from any working folder.
std::string ReadTestFile(const std::string& RelativePath);

// Everything below Folder, by path relative to it: "folder" for a folder, "link to <target>" for a symbolic link (not
// followed), the bytes for a file, and its permissions. Two snapshots are equal when nothing there changed.
std::map<std::string, std::string> SnapshotOfFolder(const std::filesystem::path& Folder);

// The messages the scenario's log recorded at Level, in order.
std::vector<std::wstring> LoggedMessages(const StandIn::Scenario& Scene, int32_t Level);
