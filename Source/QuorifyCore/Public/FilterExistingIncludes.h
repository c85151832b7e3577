#pragma once

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <set>

namespace Quorify
{
class CPPParser;

// The include paths of the set, in set order, that the parsed file does not contain yet
// (CPPParser::Contains with the bare path).
QRFY_TArray<QRFY_FString> FilterExistingIncludes(CPPParser& Parser, const std::set<QRFY_FString>& Includes);
} // namespace Quorify
