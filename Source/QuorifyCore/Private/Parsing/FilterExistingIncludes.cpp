// Picking out the includes that a parsed file does not have in force yet.

#include "FilterExistingIncludes.h"

#include "Parsing/CPPParser.h"

namespace Quorify
{
QRFY_TArray<QRFY_FString> FilterExistingIncludes(CPPParser& Parser, const std::set<QRFY_FString>& Includes,
                                                 int32_t FileKind)
{
    QRFY_TArray<QRFY_FString> Missing;
    if (Includes.empty())
    {
        return Missing;
    }
    const std::set<std::wstring> Present = Parser.IncludesHoldingAtIncludePlace(FileKind);
    for (const QRFY_FString& Include : Includes)
    {
        if (!Present.contains(Include.GetData()))
        {
            Missing.Add(Include);
        }
    }
    return Missing;
}
} // namespace Quorify
