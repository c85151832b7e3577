// The file operations backups use, done on the real file system without following links planted at the targets.

#include "Backup/BackupFileSystem.h"

#include "Backup/BackupContentHash.h"

#include "TextConversion.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quorify
{
namespace
{
namespace fs = std::filesystem;

constexpr std::size_t CopyChunkSize = 65536;
// A file made anew: whatever stands at the path, a link included, makes the creation fail.
constexpr int NewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// Paths are built from UTF-8: a path made from non-ASCII wide text throws under libstdc++.
fs::path ToPath(const std::wstring& Path)
{
    return fs::path(WideToUtf8(Path));
}

// The path as the link calls see it: a trailing slash would make them follow a link to a folder.
std::string NarrowWithoutTrailingSlashes(const std::wstring& Path)
{
    std::string Narrow = WideToUtf8(Path);
    while (Narrow.size() > 1 && Narrow.back() == '/')
    {
        Narrow.pop_back();
    }
    return Narrow;
}

bool IsAbsence(int Error)
{
    return Error == ENOENT || Error == ENOTDIR;
}

bool WriteAll(int File, const char* Bytes, std::size_t Size)
{
    while (Size > 0)
    {
        const ssize_t Written = ::write(File, Bytes, Size);
        if (Written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        Bytes += Written;
        Size -= static_cast<std::size_t>(Written);
    }
    return true;
}

// A temporary file's name, ".qrfy-<16 hexadecimal digits>.tmp", drawn anew each time.
std::string RandomTemporaryName()
{
    static std::mt19937_64 Generator{std::random_device{}()};
    char Name[40] = {};
    std::snprintf(Name, sizeof(Name), ".qrfy-%016llx.tmp", static_cast<unsigned long long>(Generator()));
    return Name;
}

// A new, empty file of the owner's beside Target, made exclusively: nothing that stands in the
// folder is followed or replaced. -1 when none could be made.
int CreateTemporaryBeside(const fs::path& Target, fs::path& OutPath)
{
    for (int Attempt = 0; Attempt < 16; ++Attempt)
    {
        OutPath = Target.parent_path() / RandomTemporaryName();
        const int File = ::open(OutPath.c_str(), NewFileFlags, S_IRUSR | S_IWUSR);
        if (File >= 0 || errno != EEXIST)
        {
            return File;
        }
    }
    return -1;
}

// Gives the temporary file its mode, closes it and renames it over Target (a link there is
// replaced, not followed); the temporary file is gone afterwards in every case.
bool ReplaceWithTemporary(int File, const fs::path& Temporary, const fs::path& Target, mode_t Mode)
{
    bool bDone = ::fchmod(File, Mode) == 0;
    bDone = ::close(File) == 0 && bDone;
    bDone = bDone && ::rename(Temporary.c_str(), Target.c_str()) == 0;
    if (!bDone)
    {
        ::unlink(Temporary.c_str());
    }
    return bDone;
}

// Opens a file for reading without waiting on it: a pipe with no writer or a device would block a plain open,
// so the file is opened non-blocking and must then prove to be a regular file. Without bFollowLinks a link at
// the path is refused too. -1 when the file cannot be opened (errno tells why) or is no regular file (errno
// EINVAL).
int OpenRegularFile(const std::string& Path, bool bFollowLinks, struct stat& OutInfo)
{
    const int File =
        ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (bFollowLinks ? 0 : O_NOFOLLOW));
    if (File < 0)
    {
        return -1;
    }
    const int Error = ::fstat(File, &OutInfo) != 0 ? errno : S_ISREG(OutInfo.st_mode) ? 0 : EINVAL;
    if (Error != 0)
    {
        ::close(File);
        errno = Error;
        return -1;
    }
    return File;
}

ssize_t ReadSome(int File, char* Buffer, std::size_t Size)
{
    ssize_t Read = 0;
    do
    {
        Read = ::read(File, Buffer, Size);
    } while (Read < 0 && errno == EINTR);
    return Read;
}

// Copies what is left of Source to Destination; false on an error of either.
bool CopyAll(int Source, int Destination)
{
    std::vector<char> Buffer(CopyChunkSize);
    for (;;)
    {
        const ssize_t Read = ReadSome(Source, Buffer.data(), Buffer.size());
        if (Read <= 0)
        {
            return Read == 0;
        }
        if (!WriteAll(Destination, Buffer.data(), static_cast<std::size_t>(Read)))
        {
            return false;
        }
    }
}

// Calls Visit with each entry of the folder and what lstat tells of it (a link is not followed); false when the folder
// could not be read to its end.
template <typename FVisit>
bool ForEachFolderEntry(const std::wstring& Path, const FVisit& Visit)
{
    std::error_code Error;
    fs::directory_iterator Iterator(ToPath(Path), Error);
    for (; !Error && Iterator != fs::directory_iterator(); Iterator.increment(Error))
    {
        struct stat Info = {};
        if (::lstat(Iterator->path().c_str(), &Info) != 0)
        {
            return false;
        }
        Visit(Iterator->path(), Info);
    }
    return !Error;
}

class FileReadStream final : public IBackupReadStream
{
public:
    explicit FileReadStream(int InFile) : File(InFile) {}
    ~FileReadStream() override { ::close(File); }
    FileReadStream(const FileReadStream&) = delete;
    FileReadStream& operator=(const FileReadStream&) = delete;

    int64_t Read(char* Buffer, int64_t Size) override
    {
        const ssize_t Read = ReadSome(File, Buffer, static_cast<std::size_t>(Size));
        return Read < 0 ? -1 : static_cast<int64_t>(Read);
    }

private:
    int File;
};

// Whether what stands at Target is what Expected says, looked at without following a link and, for a file, hashed
// through one open descriptor whose status is taken before and after the read (a write while it is read shows).
// OutMode is the permissions of a file found.
EBackupSwapResult CompareWithExpected(const std::string& Target, const FBackupExpected& Expected, mode_t& OutMode)
{
    struct stat Link = {};
    const bool bStands = ::lstat(Target.c_str(), &Link) == 0;
    if (!bStands && !IsAbsence(errno))
    {
        return EBackupSwapResult::Failed;
    }
    switch (Expected.Kind)
    {
    case FBackupExpected::EKind::Absent:
        return bStands ? EBackupSwapResult::Changed : EBackupSwapResult::Done;
    case FBackupExpected::EKind::Link:
        return bStands && S_ISLNK(Link.st_mode) ? EBackupSwapResult::Done : EBackupSwapResult::Changed;
    case FBackupExpected::EKind::Other:
        return EBackupSwapResult::Failed;
    case FBackupExpected::EKind::File:
        break;
    }
    if (!bStands || !S_ISREG(Link.st_mode))
    {
        return EBackupSwapResult::Changed;
    }
    if (Expected.Hash.empty())
    {
        // Nothing tells what it held: only that a file with one name stands there.
        OutMode = Link.st_mode & 07777;
        return Link.st_nlink == 1 ? EBackupSwapResult::Done : EBackupSwapResult::Changed;
    }
    struct stat Before = {};
    const int File = OpenRegularFile(Target, false, Before);
    if (File < 0)
    {
        return errno == ELOOP || errno == EINVAL || IsAbsence(errno) ? EBackupSwapResult::Changed
                                                                     : EBackupSwapResult::Failed;
    }
    // Not owned: the status is taken again through it once the file is read.
    class DescriptorStream final : public IBackupReadStream
    {
    public:
        explicit DescriptorStream(int InFile) : File(InFile) {}
        int64_t Read(char* Buffer, int64_t Size) override
        {
            const ssize_t Read = ReadSome(File, Buffer, static_cast<std::size_t>(Size));
            return Read < 0 ? -1 : static_cast<int64_t>(Read);
        }

    private:
        int File;
    } Stream(File);
    const QRFY_FString Hash = BackupContentHash::OfStream(Stream);
    const bool bRead = !Hash.IsEmpty();
    struct stat After = {};
    const bool bSteady = ::fstat(File, &After) == 0 && After.st_size == Before.st_size &&
                         After.st_mtim.tv_sec == Before.st_mtim.tv_sec &&
                         After.st_mtim.tv_nsec == Before.st_mtim.tv_nsec && After.st_ino == Link.st_ino;
    ::close(File);
    if (!bRead)
    {
        return EBackupSwapResult::Failed;
    }
    OutMode = Before.st_mode & 07777;
    // A second name would keep what the file holds now once this one is replaced or removed.
    return bSteady && Before.st_nlink == 1 && Hash.GetData() == Expected.Hash ? EBackupSwapResult::Done
                                                                              : EBackupSwapResult::Changed;
}

class DefaultBackupFileSystem final : public IBackupFileSystem
{
public:
    bool GetStatus(const std::wstring& Path, FBackupFileStatus& OutStatus) override
    {
        OutStatus = FBackupFileStatus();
        struct stat Link = {};
        if (::lstat(NarrowWithoutTrailingSlashes(Path).c_str(), &Link) != 0)
        {
            // Absence is an answer, not an error.
            return IsAbsence(errno);
        }
        OutStatus.bIsSymbolicLink = S_ISLNK(Link.st_mode);
        struct stat Info = {};
        if (::stat(WideToUtf8(Path).c_str(), &Info) != 0)
        {
            return IsAbsence(errno);
        }
        OutStatus.bExists = true;
        OutStatus.bIsDirectory = S_ISDIR(Info.st_mode);
        OutStatus.bIsRegularFile = S_ISREG(Info.st_mode);
        OutStatus.bOwnerWritable = (Info.st_mode & S_IWUSR) != 0;
        OutStatus.Size = static_cast<uint64_t>(Info.st_size);
        OutStatus.LinkCount = static_cast<uint64_t>(Info.st_nlink);
        OutStatus.LastWriteSeconds = Info.st_mtim.tv_sec > 0 ? static_cast<uint64_t>(Info.st_mtim.tv_sec) : 0;
        return true;
    }

    bool CreateDirectories(const std::wstring& Path) override
    {
        std::error_code Error;
        fs::create_directories(ToPath(Path), Error);
        return !Error;
    }

    bool CopyFile(const std::wstring& From, const std::wstring& To) override
    {
        struct stat Info = {};
        const int Source = OpenRegularFile(WideToUtf8(From), true, Info);
        if (Source < 0)
        {
            return false;
        }
        fs::path Temporary;
        const fs::path Target = ToPath(To);
        const int Destination = CreateTemporaryBeside(Target, Temporary);
        const bool bCopied = Destination >= 0 && CopyAll(Source, Destination);
        ::close(Source);
        if (Destination < 0)
        {
            return false;
        }
        if (!bCopied)
        {
            ::close(Destination);
            ::unlink(Temporary.c_str());
            return false;
        }
        return ReplaceWithTemporary(Destination, Temporary, Target, Info.st_mode & 07777);
    }

    bool SetOwnerWritable(const std::wstring& Path, bool bWritable) override
    {
        const std::string Narrow = NarrowWithoutTrailingSlashes(Path);
        struct stat Info = {};
        if (::lstat(Narrow.c_str(), &Info) != 0 || S_ISLNK(Info.st_mode))
        {
            return false;
        }
        const mode_t Others = Info.st_mode & 07777 & ~static_cast<mode_t>(S_IWUSR);
        const mode_t Mode = bWritable ? (Others | S_IWUSR) : Others;
        // A link planted after the test above is refused here, not followed; where the C library
        // cannot change a mode that way (no /proc), the test above has to do.
        if (::fchmodat(AT_FDCWD, Narrow.c_str(), Mode, AT_SYMLINK_NOFOLLOW) == 0)
        {
            return true;
        }
        return errno != EOPNOTSUPP && ::chmod(Narrow.c_str(), Mode) == 0;
    }

    bool RemoveFile(const std::wstring& Path) override
    {
        // unlink never removes a folder, where a general remove would take an empty one.
        return ::unlink(NarrowWithoutTrailingSlashes(Path).c_str()) == 0;
    }

    bool RenameReplacing(const std::wstring& From, const std::wstring& To) override
    {
        return ::rename(NarrowWithoutTrailingSlashes(From).c_str(), NarrowWithoutTrailingSlashes(To).c_str()) == 0;
    }

    bool RemoveDirectoryTree(const std::wstring& Path) override
    {
        const std::string Narrow = NarrowWithoutTrailingSlashes(Path);
        struct stat Info = {};
        if (::lstat(Narrow.c_str(), &Info) != 0)
        {
            return IsAbsence(errno);
        }
        if (S_ISLNK(Info.st_mode))
        {
            return false;
        }
        std::error_code Error;
        fs::remove_all(fs::path(Narrow), Error);
        return !Error;
    }

    std::unique_ptr<IBackupReadStream> OpenForReading(const std::wstring& Path) override
    {
        struct stat Info = {};
        const int File = OpenRegularFile(WideToUtf8(Path), true, Info);
        return File < 0 ? nullptr : std::make_unique<FileReadStream>(File);
    }

    EBackupSwapResult CopyFileIfUnchanged(const std::wstring& From, const std::wstring& Target,
                                          const FBackupExpected& Expected) override
    {
        struct stat Info = {};
        const int Source = OpenRegularFile(WideToUtf8(From), true, Info);
        if (Source < 0)
        {
            return EBackupSwapResult::Failed;
        }
        fs::path Temporary;
        const int Destination = CreateTemporaryBeside(ToPath(Target), Temporary);
        bool bCopied = Destination >= 0 && CopyAll(Source, Destination);
        ::close(Source);
        if (Destination < 0)
        {
            return EBackupSwapResult::Failed;
        }
        bCopied = ::fchmod(Destination, Info.st_mode & 07777) == 0 && bCopied;
        bCopied = ::close(Destination) == 0 && bCopied;
        const EBackupSwapResult Replaced =
            bCopied ? ReplaceIfUnchanged(Utf8ToWide(Temporary.string()), Target, Expected, false)
                    : EBackupSwapResult::Failed;
        if (Replaced != EBackupSwapResult::Done)
        {
            ::unlink(Temporary.c_str());
        }
        return Replaced;
    }

    EBackupSwapResult ReplaceIfUnchanged(const std::wstring& Staged, const std::wstring& Target,
                                         const FBackupExpected& Expected, bool bTakeTargetMode) override
    {
        const std::string Narrow = NarrowWithoutTrailingSlashes(Target);
        mode_t Mode = 0;
        const EBackupSwapResult Compared = CompareWithExpected(Narrow, Expected, Mode);
        if (Compared != EBackupSwapResult::Done)
        {
            return Compared;
        }
        const std::string From = NarrowWithoutTrailingSlashes(Staged);
        if (bTakeTargetMode && Expected.Kind == FBackupExpected::EKind::File &&
            ::fchmodat(AT_FDCWD, From.c_str(), Mode, AT_SYMLINK_NOFOLLOW) != 0 &&
            (errno != EOPNOTSUPP || ::chmod(From.c_str(), Mode) != 0))
        {
            return EBackupSwapResult::Failed;
        }
        return ::rename(From.c_str(), Narrow.c_str()) == 0 ? EBackupSwapResult::Done : EBackupSwapResult::Failed;
    }

    EBackupSwapResult RemoveFileIfUnchanged(const std::wstring& Target, const FBackupExpected& Expected) override
    {
        const std::string Narrow = NarrowWithoutTrailingSlashes(Target);
        mode_t Mode = 0;
        const EBackupSwapResult Compared = CompareWithExpected(Narrow, Expected, Mode);
        if (Compared != EBackupSwapResult::Done || Expected.Kind == FBackupExpected::EKind::Absent)
        {
            return Compared;
        }
        return ::unlink(Narrow.c_str()) == 0 ? EBackupSwapResult::Done : EBackupSwapResult::Failed;
    }

    bool WriteFile(const std::wstring& Path, const std::string& Bytes) override
    {
        const fs::path Target = ToPath(Path);
        fs::path Temporary;
        const int File = CreateTemporaryBeside(Target, Temporary);
        if (File < 0)
        {
            return false;
        }
        if (!WriteAll(File, Bytes.data(), Bytes.size()))
        {
            ::close(File);
            ::unlink(Temporary.c_str());
            return false;
        }
        return ReplaceWithTemporary(File, Temporary, Target, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    }

    bool WriteFileInPieces(const std::wstring& Path, const std::function<bool(const FPut&)>& Produce) override
    {
        const fs::path Target = ToPath(Path);
        fs::path Temporary;
        const int File = CreateTemporaryBeside(Target, Temporary);
        if (File < 0)
        {
            return false;
        }
        bool bWritten = false;
        try
        {
            bWritten = Produce([File](std::string_view Piece) { return WriteAll(File, Piece.data(), Piece.size()); });
        }
        catch (...)
        {
            ::close(File);
            ::unlink(Temporary.c_str());
            throw;
        }
        if (!bWritten)
        {
            ::close(File);
            ::unlink(Temporary.c_str());
            return false;
        }
        return ReplaceWithTemporary(File, Temporary, Target, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    }

    EBackupReadResult ReadFile(const std::wstring& Path, uint64_t MaxBytes, std::string& OutBytes) override
    {
        return ReadRegularFile(WideToUtf8(Path), MaxBytes, OutBytes);
    }

    EBackupCreateResult CreateNewFile(const std::wstring& Path, const std::string& Bytes) override
    {
        // The file appears whole or not at all: it is written under a temporary name and then linked to its own,
        // which fails on anything standing there, a link included. Where the file system has no hard links it is
        // made in place.
        const fs::path Target = ToPath(Path);
        fs::path Temporary;
        const int Staged = CreateTemporaryBeside(Target, Temporary);
        if (Staged >= 0)
        {
            bool bWritten = WriteAll(Staged, Bytes.data(), Bytes.size());
            bWritten = ::fchmod(Staged, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) == 0 && bWritten;
            bWritten = ::close(Staged) == 0 && bWritten;
            const int Linked = !bWritten ? EIO : ::link(Temporary.c_str(), Target.c_str()) == 0 ? 0 : errno;
            ::unlink(Temporary.c_str());
            switch (Linked)
            {
            case 0:
                return EBackupCreateResult::Created;
            case EEXIST:
                return EBackupCreateResult::AlreadyExists;
            case EPERM:
            case EOPNOTSUPP:
            case EMLINK:
                break;
            default:
                return EBackupCreateResult::Failed;
            }
        }
        const int File = ::open(Target.c_str(), NewFileFlags, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
        if (File < 0)
        {
            return errno == EEXIST ? EBackupCreateResult::AlreadyExists : EBackupCreateResult::Failed;
        }
        const bool bWritten = WriteAll(File, Bytes.data(), Bytes.size());
        if (::close(File) != 0 || !bWritten)
        {
            ::unlink(Target.c_str());
            return EBackupCreateResult::Failed;
        }
        return EBackupCreateResult::Created;
    }

    bool ListSubdirectories(const std::wstring& Path, std::vector<FBackupDirectoryEntry>& OutEntries) override
    {
        OutEntries.clear();
        return ForEachFolderEntry(Path, [&OutEntries](const fs::path& EntryPath, const struct stat& Info) {
            if (!S_ISDIR(Info.st_mode))
            {
                return;
            }
            FBackupDirectoryEntry Entry;
            Entry.Name = Utf8ToWide(EntryPath.filename().string());
            Entry.Path = Utf8ToWide(EntryPath.string());
            Entry.LastWriteNanoseconds =
                static_cast<int64_t>(Info.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(Info.st_mtim.tv_nsec);
            OutEntries.push_back(std::move(Entry));
        });
    }

    bool ListEntries(const std::wstring& Path, std::vector<FBackupFolderItem>& OutEntries) override
    {
        OutEntries.clear();
        return ForEachFolderEntry(Path, [&OutEntries](const fs::path& EntryPath, const struct stat& Info) {
            FBackupFolderItem Item;
            Item.Name = Utf8ToWide(EntryPath.filename().string());
            Item.bIsDirectory = S_ISDIR(Info.st_mode);
            Item.bIsSymbolicLink = S_ISLNK(Info.st_mode);
            OutEntries.push_back(std::move(Item));
        });
    }

    bool ResolvePath(const std::wstring& Path, std::wstring& OutResolved) override
    {
        std::error_code Error;
        const fs::path Absolute = fs::absolute(ToPath(Path), Error);
        if (Error)
        {
            return false;
        }
        const fs::path Resolved = fs::weakly_canonical(Absolute, Error);
        if (Error)
        {
            return false;
        }
        OutResolved = Utf8ToWide(Resolved.string());
        return true;
    }
};
} // namespace

bool IBackupFileSystem::WriteFileInPieces(const std::wstring& Path, const std::function<bool(const FPut&)>& Produce)
{
    std::string Bytes;
    return Produce([&Bytes](std::string_view Piece) {
        Bytes.append(Piece);
        return true;
    }) && WriteFile(Path, Bytes);
}

std::wstring TemporaryNameBeside(const std::wstring& Target)
{
    return Target.substr(0, Target.find_last_of(L'/') + 1) + Utf8ToWide(RandomTemporaryName());
}

bool IsBackupTemporaryName(const std::wstring& Name)
{
    // As CreateTemporaryBeside names them.
    constexpr std::wstring_view Prefix = L".qrfy-";
    constexpr std::wstring_view Suffix = L".tmp";
    constexpr std::size_t Digits = 16;
    if (Name.size() != Prefix.size() + Digits + Suffix.size() || !Name.starts_with(Prefix) || !Name.ends_with(Suffix))
    {
        return false;
    }
    for (std::size_t Index = Prefix.size(); Index < Prefix.size() + Digits; ++Index)
    {
        const wchar_t Character = Name[Index];
        if (!(Character >= L'0' && Character <= L'9') && !(Character >= L'a' && Character <= L'f'))
        {
            return false;
        }
    }
    return true;
}

std::wstring DescribeReadFailure(EBackupReadResult Result, const std::wstring& Path, uint64_t MaxBytes)
{
    switch (Result)
    {
    case EBackupReadResult::Read:
        return Path + L" was read";
    case EBackupReadResult::Missing:
        return Path + L" does not exist";
    case EBackupReadResult::NotRegularFile:
        return Path + L" is not a regular file";
    case EBackupReadResult::TooLarge:
        return Path + L" is larger than " + std::to_wstring(MaxBytes) + L" bytes";
    case EBackupReadResult::Failed:
        break;
    }
    return Path + L" cannot be read";
}

EBackupReadResult ReadRegularFile(const std::string& Path, uint64_t MaxBytes, std::string& OutBytes)
{
    OutBytes.clear();
    // What stands at the path is looked at first, so that a device is not even opened.
    struct stat Link = {};
    if (::lstat(Path.c_str(), &Link) != 0)
    {
        return IsAbsence(errno) ? EBackupReadResult::Missing : EBackupReadResult::Failed;
    }
    if (!S_ISREG(Link.st_mode))
    {
        return EBackupReadResult::NotRegularFile;
    }
    struct stat Info = {};
    const int File = OpenRegularFile(Path, false, Info);
    if (File < 0)
    {
        // A link or something else put in the file's place since.
        return errno == ELOOP || errno == EINVAL ? EBackupReadResult::NotRegularFile
               : IsAbsence(errno)               ? EBackupReadResult::Missing
                                                : EBackupReadResult::Failed;
    }
    EBackupReadResult Result = static_cast<uint64_t>(Info.st_size) > MaxBytes ? EBackupReadResult::TooLarge
                                                                               : EBackupReadResult::Read;
    if (Result == EBackupReadResult::Read)
    {
        // Room for the whole file at once: a manifest near its bound is not held twice while it grows.
        OutBytes.reserve(static_cast<std::size_t>(Info.st_size));
    }
    // The size is checked again while reading: a file that grows, or one whose size the system does not
    // report (those of /proc), is never read beyond the bound.
    std::vector<char> Buffer(CopyChunkSize);
    while (Result == EBackupReadResult::Read)
    {
        const ssize_t Read = ReadSome(File, Buffer.data(), Buffer.size());
        if (Read <= 0)
        {
            Result = Read == 0 ? EBackupReadResult::Read : EBackupReadResult::Failed;
            break;
        }
        if (static_cast<uint64_t>(Read) > MaxBytes - OutBytes.size())
        {
            Result = EBackupReadResult::TooLarge;
            break;
        }
        OutBytes.append(Buffer.data(), static_cast<std::size_t>(Read));
    }
    ::close(File);
    if (Result != EBackupReadResult::Read)
    {
        OutBytes.clear();
    }
    return Result;
}

std::shared_ptr<IBackupFileSystem> MakeDefaultBackupFileSystem()
{
    return std::make_shared<DefaultBackupFileSystem>();
}
} // namespace Quorify
