// The POSIX layer under crash dumps: module path, process and thread ids, safe file creation and the dump's writing.

#include "Foundation/MinidumpPlatform.h"

#include "Foundation/MinidumpWriter.h"

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorify
{
namespace
{
// When set, GetMinidumpPlatform returns this instead of the POSIX instance; SetMinidumpPlatform
// swaps it.
MinidumpPlatform* GPlatformOverride = nullptr;

// Any address inside the module identifies it to dladdr.
void ModuleAnchor() {}
} // namespace

std::string MinidumpPlatform::GetModuleFileName()
{
    Dl_info Info{};
    // dladdr on a function of this module reports the path of the shared object that holds it; on
    // failure the path is empty.
    if (dladdr(reinterpret_cast<const void*>(&ModuleAnchor), &Info) == 0 || Info.dli_fname == nullptr)
    {
        return {};
    }
    std::error_code Ignored;
    // The error-code form gives an empty path instead of throwing, and the name as dladdr reported
    // it is returned then.
    const std::filesystem::path Absolute = std::filesystem::absolute(Info.dli_fname, Ignored);
    return Absolute.empty() ? std::string(Info.dli_fname) : Absolute.string();
}

uint32_t MinidumpPlatform::GetCurrentProcessId()
{
    return static_cast<uint32_t>(getpid());
}

uint32_t MinidumpPlatform::GetCurrentThreadId()
{
    return static_cast<uint32_t>(gettid());
}

bool MinidumpPlatform::GetLocalTime(std::tm& Out)
{
    const std::time_t Now = std::time(nullptr);
    // time() returns -1 on failure; localtime_r fills Out without the static buffer of localtime.
    return Now != static_cast<std::time_t>(-1) && localtime_r(&Now, &Out) != nullptr;
}

MinidumpFileHandle MinidumpPlatform::CreateFile(const std::string& Path)
{
    // Whatever stands at the path goes first (a link is removed, never followed), and the file is made anew: an
    // existing file or a link planted in between makes the creation fail instead of writing through it.
    unlink(Path.c_str());
    // Mode 0600 leaves the dump readable and writable by its owner only; O_CLOEXEC keeps the
    // descriptor from processes started by exec. A failure gives open's -1.
    return open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

MinidumpFileHandle MinidumpPlatform::OpenFileForReading(const std::string& Path)
{
    return open(Path.c_str(), O_RDONLY | O_CLOEXEC);
}

int64_t MinidumpPlatform::ReadFile(MinidumpFileHandle File, void* Buffer, uint64_t Size)
{
    for (;;)
    {
        // A read interrupted by a signal is retried; 0 means end of file, and -1 with any other
        // errno is returned as it is.
        const ssize_t Read = read(File, Buffer, Size);
        if (Read >= 0 || errno != EINTR)
        {
            return Read;
        }
    }
}

bool MinidumpPlatform::WriteFile(MinidumpFileHandle File, const void* Buffer, uint64_t Size)
{
    const auto* Cursor = static_cast<const unsigned char*>(Buffer);
    while (Size > 0)
    {
        const ssize_t Written = write(File, Cursor, Size);
        if (Written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        // A partial write continues with the rest: 10 bytes written as 4 go on with 6 from offset
        // 4.
        Cursor += Written;
        Size -= static_cast<uint64_t>(Written);
    }
    return true;
}

int64_t MinidumpPlatform::SeekFile(MinidumpFileHandle File, int64_t Offset, int Origin)
{
    return lseek(File, Offset, Origin);
}

bool MinidumpPlatform::CloseHandle(MinidumpFileHandle File)
{
    return close(File) == 0;
}

bool MinidumpPlatform::GetFileSize(const std::string& Path, uint64_t& OutSize)
{
    struct stat Status
    {
    };
    // Only a regular file counts; a directory, a missing path or a failing stat gives false and
    // leaves OutSize untouched.
    if (stat(Path.c_str(), &Status) != 0 || !S_ISREG(Status.st_mode))
    {
        return false;
    }
    OutSize = static_cast<uint64_t>(Status.st_size);
    return true;
}

bool MinidumpPlatform::DeleteFile(const std::string& Path)
{
    return unlink(Path.c_str()) == 0;
}

bool MinidumpPlatform::WriteDump(MinidumpFileHandle File, uint32_t ProcessId, uint32_t DumpType,
                                 const MinidumpExceptionInformation* Exception)
{
    try
    {
        MinidumpImageInput Input;
        Input.ProcessId = ProcessId;
        // The faulting thread when exception information is given, the calling thread otherwise.
        Input.ThreadId = Exception != nullptr ? Exception->ThreadId : GetCurrentThreadId();
        Input.DumpType = DumpType;
        // Seconds since the epoch, cut to the 32 bits of the dump's field.
        Input.TimeDateStamp = static_cast<uint32_t>(std::time(nullptr));
        if (Exception != nullptr && Exception->ExceptionPointers != nullptr)
        {
            Input.Exception = Exception->ExceptionPointers->ExceptionRecord;
        }
        Input.Modules = EnumerateLoadedModules();
        // The whole image is built in memory before any byte is written, so a throw while building
        // it leaves the file unwritten.
        const std::vector<uint8_t> Image = BuildMinidumpImage(Input);
        return WriteFile(File, Image.data(), Image.size());
    }
    catch (...)
    {
        // Out of memory while building the image: no dump.
        return false;
    }
}

MinidumpPlatform& GetMinidumpPlatform()
{
    static MinidumpPlatform Posix;
    // The POSIX instance is constructed on the first call; an override, when set, is returned
    // instead.
    return GPlatformOverride != nullptr ? *GPlatformOverride : Posix;
}

MinidumpPlatform* SetMinidumpPlatform(MinidumpPlatform* Platform)
{
    // The previous override is returned so that a caller can put it back; passing null returns to
    // the POSIX instance.
    MinidumpPlatform* Previous = GPlatformOverride;
    GPlatformOverride = Platform;
    return Previous;
}
} // namespace Quorify
