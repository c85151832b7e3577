#pragma once

#include "Foundation/MinidumpPlatform.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quorify
{
class IQCW_ProgressTask;

// Where one crash report goes: the zip archive, the raw dump packed into it, and the name of the
// archive's single entry.
struct MinidumpPaths
{
    std::wstring ArchivePath;
    std::wstring DumpPath;
    std::wstring EntryName;
};

// Crash-dump reporter: writes a dump of the process, archives it and tells the user where it
// is. Every report-then-throw asks it first. It keeps no state between reports; its platform
// services come from GetMinidumpPlatform (Foundation/MinidumpPlatform.h).
class MinidumpUtilities
{
public:
    // The code of the software exception a report is made for.
    static constexpr uint32_t ReportExceptionCode = 0xE0000001;
    // The kinds of data the dump is asked to describe.
    static constexpr uint32_t DumpType = 0x81975;
    // Archives are written in chunks of this many bytes.
    static constexpr uint64_t ArchiveChunkSize = 0x10000;

    // ArchivePath null means "QuorifyCore.zip" beside the module; Message may be null. Always
    // true: a failed report never stops the caller. While no engine handle is set there is no one
    // to tell, and nothing is written.
    static bool GenerateMinidump(const wchar_t* ArchivePath, const wchar_t* Message);
    // Builds the record of the report's software exception and writes the report for it; true.
    static bool CaptureMinidump(const wchar_t* ArchivePath, const wchar_t* Message);
    static bool GenerateMinidumpFromException(const wchar_t* ArchivePath,
                                              const MinidumpExceptionPointers* ExceptionPointers,
                                              const wchar_t* Message);
    // Writes, archives and announces one report; true when the dump was written and archived.
    static bool WriteMinidump(const wchar_t* ArchivePath, const MinidumpExceptionPointers* ExceptionPointers,
                              const wchar_t* Message);
    static MinidumpPaths ResolveMinidumpPaths(const wchar_t* ArchivePath);

    static std::shared_ptr<IQCW_ProgressTask> BeginMinidumpProgress(const MinidumpPaths& Paths);
    static void AdvanceMinidumpProgress(const std::shared_ptr<IQCW_ProgressTask>& Progress,
                                        const MinidumpPaths& Paths);
    // Finishes the task and drops the handle.
    static void EndMinidumpProgress(std::shared_ptr<IQCW_ProgressTask>& Progress);

    // Packs the dump into a new archive at ArchivePath as its single deflated entry; a partial
    // archive is removed. The dump itself is left in place.
    static bool ArchiveMinidump(const std::wstring& DumpPath, const std::wstring& ArchivePath,
                                const std::wstring& EntryName);

    // The zip writer's file-information record (defined where the zip writer is used).
    struct ZipFileInfo;
    // Writes the current local time into the record's date fields.
    static void FillZipFileTime(ZipFileInfo& Info);
};
} // namespace Quorify
