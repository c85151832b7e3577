#pragma once

#include <cstdint>
#include <exception>

namespace Quorify
{
// Logs an exception's text as an error (category 1, level 2) through the module's engine, naming the source line that
// caught it.
void LogRunException(const std::exception& Exception, const char* SourceFile, int32_t Line);
} // namespace Quorify
