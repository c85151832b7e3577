#pragma once

#include "StandInHost/Scenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The bytes of a file kept with the tests (an expected output, for instance), by its path below Tests/; the test
// fails when it cannot be read. Found from any working folder.
std::string ReadTestFile(const std::string& RelativePath);

// Compares a generated text, byte for byte, with its expected file (path below Tests/), as in
// EXPECT_TRUE(MatchesExpectedFile(Text, "Run/Expected/Door.h.txt")). On a difference the failure shows a line diff
// ("-" the expected line, "+" the generated one, with their line numbers). With the environment variable
// QUORIFY_UPDATE_EXPECTED=1 the expected file is rewritten from the generated text instead (only when they differ)
// and the comparison passes: an intended change to generated code is one run and a reviewable diff in git.
testing::AssertionResult MatchesExpectedFile(const std::string& Actual, const std::string& RelativePath);
// The same for an expected file at any path.
testing::AssertionResult MatchesExpectedFileAt(const std::string& Actual, const std::filesystem::path& Path);

// The lines that differ between two texts, each with its line number: "-" for Expected's, "+" for Actual's, at most
// MaxLines of them (then a count of the rest). Empty when the texts are equal.
std::string LineDiff(const std::string& Expected, const std::string& Actual, std::size_t MaxLines = 60);

// Everything below Folder, by path relative to it: "folder" for a folder, "link to <target>" for a symbolic link (not
// followed), the bytes for a file, and its permissions. Two snapshots are equal when nothing there changed.
std::map<std::string, std::string> SnapshotOfFolder(const std::filesystem::path& Folder);

// The messages the scenario's log recorded at Level, in order.
std::vector<std::wstring> LoggedMessages(const StandIn::Scenario& Scene, int32_t Level);
