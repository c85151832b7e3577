// Crash reports: writing a minidump, packing it into a zip archive with progress, and telling the user where it is.

#include "Foundation/MinidumpUtilities.h"

#include "Foundation/CaseFold.h"
#include "Foundation/MinidumpZipFileFunctions.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "QRFY_FString.h"
#include "TextConversion.h"

#include <filesystem>
#include <new>
#include <string>
#include <vector>
#include <zip.h>

namespace Quorify
{
// A named type derived from zip_fileinfo with no members of its own, so the header can declare it
// ahead without zip.h while a pointer to it still converts to the zip_fileinfo* that
// zipOpenNewFileInZip64 takes.
struct MinidumpUtilities::ZipFileInfo : zip_fileinfo
{
};

namespace
{
// One frame is for capturing the dump, entered in BeginMinidumpProgress, and one is for archiving,
// entered in AdvanceMinidumpProgress; the count must stay in step with those two calls.
constexpr int32_t ProgressSteps = 2;
constexpr int32_t ErrorNoticeCategory = 1;
constexpr int32_t OkButton = 0;
constexpr int CompressionLevel = 9;
// Dumps of this size or more get a Zip64 entry, because the classic zip size fields are 32 bits
// wide: a 5 GiB dump gives Zip64 = 1, a 200 MB one gives 0.
constexpr uint64_t Zip64Threshold = 0xFFFFFFFFu;

// Compares the path's last extension, dot included, with Expected through EqualsIgnoringCase,
// after widening both from UTF-8.
bool ExtensionIs(const std::filesystem::path& Path, const char* Expected)
{
    return EqualsIgnoringCase(Utf8ToWide(Path.extension().string()), Utf8ToWide(Expected));
}

std::wstring ToWide(const std::filesystem::path& Path)
{
    return Utf8ToWide(Path.string());
}

// Closes a file handle of the platform when it goes out of scope.
class ScopedFile
{
public:
    // Takes ownership of InFile, which may be InvalidMinidumpFile; the platform reference must
    // outlive this object.
    ScopedFile(MinidumpPlatform& InPlatform, MinidumpFileHandle InFile) : Platform(InPlatform), File(InFile) {}
    ~ScopedFile()
    {
        if (File != InvalidMinidumpFile)
        {
            Platform.CloseHandle(File);
        }
    }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;

    MinidumpFileHandle Get() const { return File; }

private:
    MinidumpPlatform& Platform;
    MinidumpFileHandle File;
};

// Closes the entry (when open) and the archive, then removes the archive file.
bool AbandonArchive(MinidumpPlatform& Platform, zipFile Zip, bool bEntryOpen, const std::string& ArchivePath)
{
    if (bEntryOpen)
    {
        zipCloseFileInZip(Zip);
    }
    zipClose(Zip, nullptr);
    Platform.DeleteFile(ArchivePath);
    // Always false, so a caller can return this call directly as its own failure.
    return false;
}

QRFY_FString ComposeReportText(const MinidumpPaths& Paths, bool bArchived, const wchar_t* Message)
{
    // The raw dump path is named only when archiving failed, because after a successful archive
    // that file has been deleted.
    QRFY_FString Text =
        bArchived ? QRFY_FString::Printf(L"Quorify threw an exception. Minidump archive generated at:\n%s\n\n"
                                         L"Archive entry:\n%s",
                                         Paths.ArchivePath.c_str(), Paths.EntryName.c_str())
                  : QRFY_FString::Printf(L"Quorify threw an exception. Minidump was generated but could not be "
                                         L"archived. Raw dump saved at:\n%s\n\nArchive creation failed for:\n%s",
                                         Paths.DumpPath.c_str(), Paths.ArchivePath.c_str());
    if (Message != nullptr)
    {
        Text.Appendf(L"\n\nException message:\n%s", Message);
    }
    Text += L"\n\nPlease send this zip file to Pelmora.";
    return Text;
}
} // namespace

bool MinidumpUtilities::GenerateMinidump(const wchar_t* ArchivePath, const wchar_t* Message)
{
    // With no host engine, no paths are resolved and no exception record is built, since nothing
    // could be shown.
    if (GetHostEngine() == nullptr)
    {
        // Before the core object exists there is no one to show a report to.
        return true;
    }
    // Declared outside the branch so the buffer behind ArchivePath stays alive until
    // CaptureMinidump returns.
    std::wstring DefaultArchivePath;
    if (ArchivePath == nullptr)
    {
        try
        {
            // Any exception from resolving ends the report quietly, which keeps this entry point
            // answering true.
            DefaultArchivePath = ResolveMinidumpPaths(nullptr).ArchivePath;
        }
        catch (...)
        {
            return true;
        }
        ArchivePath = DefaultArchivePath.c_str();
    }
    return CaptureMinidump(ArchivePath, Message);
}

bool MinidumpUtilities::CaptureMinidump(const wchar_t* ArchivePath, const wchar_t* Message)
{
    // The report's software exception is described directly, raised where this was called from.
    MinidumpExceptionRecord Record;
    Record.ExceptionCode = ReportExceptionCode;
    // The return address of this call lies inside the caller, so the dump points to where the
    // report was requested rather than into this function. ExceptionFlags and NumberParameters
    // stay zero.
    Record.ExceptionAddress = reinterpret_cast<uint64_t>(__builtin_return_address(0));
    // Record and Pointers live on this stack frame, which lasts until the dump has been written,
    // so the pointer passed down stays valid.
    const MinidumpExceptionPointers Pointers{&Record};
    try
    {
        GenerateMinidumpFromException(ArchivePath, &Pointers, Message);
    }
    catch (...)
    {
        // A failed report must never replace the error that asked for it.
    }
    return true;
}

bool MinidumpUtilities::GenerateMinidumpFromException(const wchar_t* ArchivePath,
                                                      const MinidumpExceptionPointers* ExceptionPointers,
                                                      const wchar_t* Message)
{
    return WriteMinidump(ArchivePath, ExceptionPointers, Message);
}

bool MinidumpUtilities::WriteMinidump(const wchar_t* ArchivePath, const MinidumpExceptionPointers* ExceptionPointers,
                                      const wchar_t* Message)
{
    // This guards direct callers too: without a host engine no file, progress task or dialog is
    // created.
    if (GetHostEngine() == nullptr)
    {
        return false;
    }
    MinidumpPlatform& Platform = GetMinidumpPlatform();
    const MinidumpPaths Paths = ResolveMinidumpPaths(ArchivePath);
    const std::string DumpPath = WideToUtf8(Paths.DumpPath);
    // Started before the dump is written, so every return path below calls EndMinidumpProgress.
    // Progress may be null when the engine gives no task.
    std::shared_ptr<IQCW_ProgressTask> Progress = BeginMinidumpProgress(Paths);

    const MinidumpFileHandle File = Platform.CreateFile(DumpPath);
    if (File == InvalidMinidumpFile)
    {
        EndMinidumpProgress(Progress);
        return false;
    }
    const uint32_t ProcessId = Platform.GetCurrentProcessId();
    MinidumpExceptionInformation Exception;
    if (ExceptionPointers != nullptr)
    {
        Exception.ThreadId = Platform.GetCurrentThreadId();
        Exception.ExceptionPointers = ExceptionPointers;
        Exception.ClientPointers = false;
    }
    const bool bWritten =
        Platform.WriteDump(File, ProcessId, DumpType, ExceptionPointers != nullptr ? &Exception : nullptr);
    // Closed before any deletion or archiving so that the archiver reopens the complete file. A
    // failed write leaves a partial dump, which is then removed.
    Platform.CloseHandle(File);
    if (!bWritten)
    {
        Platform.DeleteFile(DumpPath);
        EndMinidumpProgress(Progress);
        return false;
    }

    AdvanceMinidumpProgress(Progress, Paths);
    const bool bArchived = ArchiveMinidump(Paths.DumpPath, Paths.ArchivePath, Paths.EntryName);
    // The raw dump is kept when archiving fails, so the message can point to it; after success
    // only the archive remains.
    if (bArchived)
    {
        Platform.DeleteFile(DumpPath);
    }
    EndMinidumpProgress(Progress);

    const QRFY_FString Text = ComposeReportText(Paths, bArchived, Message);
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->ShowMessageDialog(ErrorNoticeCategory, OkButton, Text.GetData(), L"Quorify Exception");
    }
    // False when the dump exists only raw, even though the user was told where it is.
    return bArchived;
}

// Derives all three paths from one base. For example, "/tmp/crash.zip" gives the archive
// /tmp/crash.zip and the dump /tmp/crash.dmp, while "/tmp/crash" or "/tmp/crash.txt" gives the
// dump /tmp/crash.dmp and the archive /tmp/crash.zip. In each case the entry name is crash.dmp.
MinidumpPaths MinidumpUtilities::ResolveMinidumpPaths(const wchar_t* ArchivePath)
{
    // Paths are handled as UTF-8, the file system's encoding.
    std::filesystem::path Base;
    if (ArchivePath != nullptr)
    {
        Base = WideToUtf8(ArchivePath);
    }
    else
    {
        // GetModuleFileName answers empty when the module cannot be found, and the parent of an
        // empty path is empty, so the base then becomes the relative "QuorifyCore.zip".
        Base = std::filesystem::path(GetMinidumpPlatform().GetModuleFileName()).parent_path() / "QuorifyCore.zip";
    }

    std::filesystem::path Archive;
    std::filesystem::path Dump;
    if (ExtensionIs(Base, ".zip"))
    {
        Archive = Base;
        Dump = std::filesystem::path(Base).replace_extension(".dmp");
    }
    else
    {
        Dump = Base;
        if (!ExtensionIs(Dump, ".dmp"))
        {
            Dump.replace_extension(".dmp");
        }
        Archive = std::filesystem::path(Dump).replace_extension(".zip");
    }

    MinidumpPaths Paths;
    Paths.ArchivePath = ToWide(Archive);
    Paths.DumpPath = ToWide(Dump);
    Paths.EntryName = ToWide(Dump.filename());
    return Paths;
}

std::shared_ptr<IQCW_ProgressTask> MinidumpUtilities::BeginMinidumpProgress(const MinidumpPaths& Paths)
{
    IQCW_OstrelEngine* Engine = GetHostEngine();
    if (Engine == nullptr)
    {
        return nullptr;
    }
    std::shared_ptr<IQCW_ProgressTask> Progress = Engine->CreateProgressTask(
        ProgressSteps, QRFY_FString::Printf(L"Creating crash dump at %s...", Paths.ArchivePath.c_str()), true);
    if (Progress)
    {
        Progress->Initialize();
        Progress->MakeDialog(false, true);
        Progress->EnterProgressFrame(1.0f, L"Capturing crash dump data...");
    }
    return Progress;
}

void MinidumpUtilities::AdvanceMinidumpProgress(const std::shared_ptr<IQCW_ProgressTask>& Progress,
                                                const MinidumpPaths& Paths)
{
    if (Progress)
    {
        Progress->EnterProgressFrame(1.0f,
                                     QRFY_FString::Printf(L"Archiving crash dump to %s...", Paths.ArchivePath.c_str()));
    }
}

void MinidumpUtilities::EndMinidumpProgress(std::shared_ptr<IQCW_ProgressTask>& Progress)
{
    if (Progress)
    {
        // Resetting after Finish makes a second call do nothing and releases this holder's share
        // of the task.
        Progress->Finish();
        Progress.reset();
    }
}

bool MinidumpUtilities::ArchiveMinidump(const std::wstring& DumpPath, const std::wstring& ArchivePath,
                                        const std::wstring& EntryName)
{
    MinidumpPlatform& Platform = GetMinidumpPlatform();
    // Everything that needs memory is prepared before any file is opened. A report is often made
    // when memory is short: without it the archive is not written, and the caller still finishes
    // its progress and names the raw dump.
    std::string NarrowDumpPath;
    std::string NarrowArchivePath;
    std::string Utf8EntryName;
    // Sized here to ArchiveChunkSize (65536 bytes), so the read loop never allocates.
    std::vector<unsigned char> Buffer;
    try
    {
        NarrowDumpPath = WideToUtf8(DumpPath);
        NarrowArchivePath = WideToAnsi(ArchivePath);
        Utf8EntryName = WideToUtf8(EntryName);
        Buffer.assign(ArchiveChunkSize, 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    uint64_t DumpSize = 0;
    // The size must be known before the entry is opened, to choose Zip64; a missing dump fails
    // here.
    if (!Platform.GetFileSize(NarrowDumpPath, DumpSize))
    {
        return false;
    }
    // The zip writer's file calls go through the same platform, so an override installed by tests
    // sees them too.
    zlib_filefunc64_def FileFunctions = MakeMinidumpZipFileFunctions(Platform);

    // ScopedFile closes the dump on every return below, after the archive calls have finished.
    const ScopedFile Dump(Platform, Platform.OpenFileForReading(NarrowDumpPath));
    if (Dump.Get() == InvalidMinidumpFile)
    {
        return false;
    }
    // Whatever stands at the archive path is removed first; CreateFile removes it again when the
    // writer opens the archive.
    Platform.DeleteFile(NarrowArchivePath);
    if (NarrowArchivePath.empty() || Utf8EntryName.empty())
    {
        return false;
    }
    // APPEND_STATUS_CREATE starts a new archive, which is the only open mode that OpenFile
    // accepts.
    zipFile Zip = zipOpen2_64(NarrowArchivePath.c_str(), APPEND_STATUS_CREATE, nullptr, &FileFunctions);
    if (Zip == nullptr)
    {
        // The file may exist already when the writer failed after creating it.
        Platform.DeleteFile(NarrowArchivePath);
        return false;
    }

    ZipFileInfo Info{};
    FillZipFileTime(Info);
    const int Zip64 = DumpSize >= Zip64Threshold ? 1 : 0;
    if (zipOpenNewFileInZip64(Zip, Utf8EntryName.c_str(), &Info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              CompressionLevel, Zip64) != ZIP_OK)
    {
        return AbandonArchive(Platform, Zip, false, NarrowArchivePath);
    }
    for (;;)
    {
        const int64_t Read = Platform.ReadFile(Dump.Get(), Buffer.data(), Buffer.size());
        if (Read < 0)
        {
            return AbandonArchive(Platform, Zip, true, NarrowArchivePath);
        }
        if (Read == 0)
        {
            break;
        }
        // Read is at most ArchiveChunkSize, so it fits the unsigned length that the zip writer
        // takes.
        if (zipWriteInFileInZip(Zip, Buffer.data(), static_cast<unsigned>(Read)) != ZIP_OK)
        {
            return AbandonArchive(Platform, Zip, true, NarrowArchivePath);
        }
    }
    // Both results are taken before the check, so the archive is closed even when closing the
    // entry failed. If either close fails, the file is left unusable and is deleted.
    const bool bEntryClosed = zipCloseFileInZip(Zip) == ZIP_OK;
    const bool bArchiveClosed = zipClose(Zip, nullptr) == ZIP_OK;
    if (!bEntryClosed || !bArchiveClosed)
    {
        Platform.DeleteFile(NarrowArchivePath);
        return false;
    }
    return true;
}

void MinidumpUtilities::FillZipFileTime(ZipFileInfo& Info)
{
    std::tm Local{};
    // When the local time cannot be read the date stays zero.
    GetMinidumpPlatform().GetLocalTime(Local);
    Info.tmz_date.tm_sec = static_cast<uInt>(Local.tm_sec);
    Info.tmz_date.tm_min = static_cast<uInt>(Local.tm_min);
    Info.tmz_date.tm_hour = static_cast<uInt>(Local.tm_hour);
    Info.tmz_date.tm_mday = static_cast<uInt>(Local.tm_mday);
    // Copied unchanged, so the month stays zero-based and the year is counted from 1900, as
    // std::tm keeps them.
    Info.tmz_date.tm_mon = static_cast<uInt>(Local.tm_mon);
    Info.tmz_date.tm_year = static_cast<uInt>(Local.tm_year);
}
} // namespace Quorify
