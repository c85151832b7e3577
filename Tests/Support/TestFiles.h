#pragma once

#include "StandInHost/Scenario.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a file kept with the tests (an expected output, for instance), by its path below Tests/; the test
// fails when it cannot be read. Found from any working folder.
std::string ReadTestFile(const std::string& RelativePath);

// The messages the scenario's log recorded at Level, in order.
std::vector<std::wstring> LoggedMessages(const StandIn::Scenario& Scene, int32_t Level);
