// The file functions the zip writer uses for crash-report archives, routed through the minidump platform layer.

#include "Foundation/MinidumpZipFileFunctions.h"

#include "Foundation/MinidumpPlatform.h"

#include <cstdio>
#include <new>
#include <string>

namespace Quorify
{
namespace
{
// One open archive file: its handle and whether an operation on it has failed.
struct ZipStream
{
    // bFailed stays set once any read, write, tell or seek has failed, and TestError reports it to
    // the zip writer.
    MinidumpFileHandle File = InvalidMinidumpFile;
    bool bFailed = false;
};

// Opaque is the platform stored by MakeMinidumpZipFileFunctions, which must outlive the archive.
MinidumpPlatform& PlatformOf(voidpf Opaque)
{
    return *static_cast<MinidumpPlatform*>(Opaque);
}

voidpf OpenFile(voidpf Opaque, const void* FileName, int Mode)
{
    constexpr int CreateForWriting = ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE;
    // Only creating for writing is accepted, as archives are only ever made anew; any other mode
    // fails the open.
    if (FileName == nullptr || (Mode & CreateForWriting) != CreateForWriting)
    {
        return nullptr;
    }
    // Allocation and CreateFile failures both become a null answer, so no exception crosses into
    // the zip writer.
    ZipStream* Stream = new (std::nothrow) ZipStream;
    if (Stream == nullptr)
    {
        return nullptr;
    }
    try
    {
        Stream->File = PlatformOf(Opaque).CreateFile(static_cast<const char*>(FileName));
    }
    catch (...)
    {
        Stream->File = InvalidMinidumpFile;
    }
    if (Stream->File == InvalidMinidumpFile)
    {
        delete Stream;
        return nullptr;
    }
    return Stream;
}

uLong ReadFile(voidpf Opaque, voidpf Stream, void* Buffer, uLong Size)
{
    auto* Zip = static_cast<ZipStream*>(Stream);
    const int64_t Read = PlatformOf(Opaque).ReadFile(Zip->File, Buffer, Size);
    if (Read < 0)
    {
        Zip->bFailed = true;
        // A zero after a failure looks like the end of the file; the set flag tells the two apart.
        return 0;
    }
    return static_cast<uLong>(Read);
}

uLong WriteFile(voidpf Opaque, voidpf Stream, const void* Buffer, uLong Size)
{
    auto* Zip = static_cast<ZipStream*>(Stream);
    if (!PlatformOf(Opaque).WriteFile(Zip->File, Buffer, Size))
    {
        Zip->bFailed = true;
        return 0;
    }
    // All or nothing: the full size on success, 0 on a failure.
    return Size;
}

ZPOS64_T TellFile(voidpf Opaque, voidpf Stream)
{
    auto* Zip = static_cast<ZipStream*>(Stream);
    const int64_t Position = PlatformOf(Opaque).SeekFile(Zip->File, 0, SEEK_CUR);
    if (Position < 0)
    {
        Zip->bFailed = true;
        return static_cast<ZPOS64_T>(-1);
    }
    return static_cast<ZPOS64_T>(Position);
}

long SeekFile(voidpf Opaque, voidpf Stream, ZPOS64_T Offset, int Origin)
{
    auto* Zip = static_cast<ZipStream*>(Stream);
    int Whence = SEEK_SET;
    switch (Origin)
    {
    case ZLIB_FILEFUNC_SEEK_SET:
        Whence = SEEK_SET;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        Whence = SEEK_CUR;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        Whence = SEEK_END;
        break;
    // An unknown origin fails without setting the flag.
    default:
        return -1;
    }
    if (PlatformOf(Opaque).SeekFile(Zip->File, static_cast<int64_t>(Offset), Whence) < 0)
    {
        Zip->bFailed = true;
        return -1;
    }
    // Success is 0, not the new position.
    return 0;
}

int CloseFile(voidpf Opaque, voidpf Stream)
{
    auto* Zip = static_cast<ZipStream*>(Stream);
    const bool bClosed = PlatformOf(Opaque).CloseHandle(Zip->File);
    // The stream is freed even when closing fails, so it is never closed twice.
    delete Zip;
    return bClosed ? 0 : EOF;
}

int TestError(voidpf, voidpf Stream)
{
    return static_cast<ZipStream*>(Stream)->bFailed ? 1 : 0;
}
} // namespace

zlib_filefunc64_def MakeMinidumpZipFileFunctions(MinidumpPlatform& Platform)
{
    zlib_filefunc64_def Functions{};
    Functions.zopen64_file = &OpenFile;
    Functions.zread_file = &ReadFile;
    Functions.zwrite_file = &WriteFile;
    Functions.ztell64_file = &TellFile;
    Functions.zseek64_file = &SeekFile;
    Functions.zclose_file = &CloseFile;
    Functions.zerror_file = &TestError;
    // Every callback receives this pointer as Opaque.
    Functions.opaque = &Platform;
    return Functions;
}
} // namespace Quorify
