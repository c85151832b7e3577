#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace Quorify
{
// What a raised software exception tells about itself: its code, flags and the address it was
// raised at. The crash-dump reporter builds one for the report's own exception.
struct MinidumpExceptionRecord
{
    uint32_t ExceptionCode = 0;
    uint32_t ExceptionFlags = 0;
    uint64_t ExceptionAddress = 0;
    uint32_t NumberParameters = 0;
};

struct MinidumpExceptionPointers
{
    const MinidumpExceptionRecord* ExceptionRecord = nullptr;
};

// The exception a dump is written for, and the thread that met it.
struct MinidumpExceptionInformation
{
    uint32_t ThreadId = 0;
    const MinidumpExceptionPointers* ExceptionPointers = nullptr;
    bool ClientPointers = false;
};

// A file descriptor; InvalidMinidumpFile when a file could not be opened.
using MinidumpFileHandle = int;
inline constexpr MinidumpFileHandle InvalidMinidumpFile = -1;

// The operating-system services the crash-dump reporter needs: the module's own path, process and
// thread ids, local time, files and the dump writer. Paths are narrow UTF-8 texts.
//
// The members implement them on POSIX. Tests derive from this class and override members to force
// failures or to redirect the module's folder; SetMinidumpPlatform installs such an override.
class MinidumpPlatform
{
public:
    virtual ~MinidumpPlatform() = default;

    // Full path of the core module file; empty when it cannot be found.
    virtual std::string GetModuleFileName();
    virtual uint32_t GetCurrentProcessId();
    virtual uint32_t GetCurrentThreadId();
    // The current local time; false when it cannot be read.
    virtual bool GetLocalTime(std::tm& Out);

    // Creates Path anew for writing, after removing what stands there (a link is removed, never
    // followed); the file is readable and writable by its owner only.
    virtual MinidumpFileHandle CreateFile(const std::string& Path);
    virtual MinidumpFileHandle OpenFileForReading(const std::string& Path);
    // Bytes read (0 at the end of the file), or -1 on an error.
    virtual int64_t ReadFile(MinidumpFileHandle File, void* Buffer, uint64_t Size);
    // Writes all Size bytes; false on an error.
    virtual bool WriteFile(MinidumpFileHandle File, const void* Buffer, uint64_t Size);
    // Origin is SEEK_SET, SEEK_CUR or SEEK_END; answers the new position, or -1 on an error.
    virtual int64_t SeekFile(MinidumpFileHandle File, int64_t Offset, int Origin);
    virtual bool CloseHandle(MinidumpFileHandle File);
    virtual bool GetFileSize(const std::string& Path, uint64_t& OutSize);
    virtual bool DeleteFile(const std::string& Path);

    // Writes a dump of process ProcessId into File: a minidump header with streams describing the
    // process, the current thread, the loaded modules and, when given, the exception. No memory
    // contents and no environment are written.
    virtual bool WriteDump(MinidumpFileHandle File, uint32_t ProcessId, uint32_t DumpType,
                           const MinidumpExceptionInformation* Exception);
};

// The platform the reporter uses: the installed override, or the POSIX one.
MinidumpPlatform& GetMinidumpPlatform();
// Installs Platform (null restores the POSIX one) and answers the override it replaces.
MinidumpPlatform* SetMinidumpPlatform(MinidumpPlatform* Platform);
} // namespace Quorify
