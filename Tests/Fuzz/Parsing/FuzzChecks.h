#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// Checks shared by the parser harnesses. A failed check aborts, which libFuzzer reports as a
// crash with the input and the replay test reports as a failure.
namespace FuzzChecks
{
inline void Require(bool bHolds, const char* What)
{
    if (!bHolds)
    {
        std::fprintf(stderr, "fuzz check failed: %s\n", What);
        std::abort();
    }
}

// Whether Edited is Original with one run of characters inserted (or unchanged).
inline bool IsPureInsertion(const std::wstring& Original, const std::wstring& Edited)
{
    if (Edited.size() < Original.size())
    {
        return false;
    }
    std::size_t Prefix = 0;
    while (Prefix < Original.size() && Original[Prefix] == Edited[Prefix])
    {
        ++Prefix;
    }
    std::size_t Suffix = 0;
    while (Suffix < Original.size() - Prefix &&
           Original[Original.size() - 1 - Suffix] == Edited[Edited.size() - 1 - Suffix])
    {
        ++Suffix;
    }
    return Prefix + Suffix == Original.size();
}
} // namespace FuzzChecks
