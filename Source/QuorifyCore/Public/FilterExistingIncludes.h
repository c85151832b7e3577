#pragma once

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <set>

namespace Quorify
{
class CPPParser;

// The include paths of the set, in set order, that the parsed file (FileKind 0 header, 1 source) has no "#include"
// line of in force where new includes go (CPPParser::IncludesHoldingAtIncludePlace): the path compared whole, as
// written between the quotes; a line in a comment, a disabled branch or an editor-only region does not count.
QRFY_TArray<QRFY_FString> FilterExistingIncludes(CPPParser& Parser, const std::set<QRFY_FString>& Includes,
                                                 int32_t FileKind);
} // namespace Quorify
