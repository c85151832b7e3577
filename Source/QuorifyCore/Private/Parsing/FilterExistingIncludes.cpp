// Picking out the includes that a parsed file does not contain yet.

#include "FilterExistingIncludes.h"

#include "Parsing/CPPParser.h"

namespace Quorify
{
QRFY_TArray<QRFY_FString> FilterExistingIncludes(CPPParser& Parser, const std::set<QRFY_FString>& Includes)
{
    QRFY_TArray<QRFY_FString> Missing;
    for (const QRFY_FString& Include : Includes)
    {
        if (!Parser.Contains(Include))
        {
            Missing.Add(Include);
        }
    }
    return Missing;
}
} // namespace Quorify
