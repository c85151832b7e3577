#pragma once

namespace Quorify
{
// Crash-dump reporter: writes a dump of the process, archives it and tells the user where it
// is. Every report-then-throw asks it first.
class MinidumpUtilities
{
public:
    // ArchivePath null means the default archive beside the module; Message may be null.
    static bool GenerateMinidump(const wchar_t* ArchivePath, const wchar_t* Message);
};
} // namespace Quorify
