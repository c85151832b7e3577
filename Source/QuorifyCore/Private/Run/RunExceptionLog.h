#pragma once

#include "Results.h"

#include <cstdint>
#include <exception>

namespace Quorify
{
// Logs an exception's text as an error (category 1, level 2) through the module's engine, naming the source line that
// caught it.
void LogRunException(const std::exception& Exception, const char* SourceFile, int32_t Line);

// The results of the exception being handled: code 2 and its text (a core exception's own results).
Results ResultsOfCurrentException();
} // namespace Quorify
