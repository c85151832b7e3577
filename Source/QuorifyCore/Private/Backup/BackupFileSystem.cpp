#include "Backup/BackupFileSystem.h"

#include "TextConversion.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <sys/stat.h>

namespace Quorify
{
namespace
{
namespace fs = std::filesystem;

// Paths are built from UTF-8: a path made from non-ASCII wide text throws under libstdc++.
fs::path ToPath(const std::wstring& Path)
{
    return fs::path(WideToUtf8(Path));
}

class FileReadStream final : public IBackupReadStream
{
public:
    explicit FileReadStream(const std::wstring& Path) : In(ToPath(Path), std::ios::binary) {}

    bool IsOpen() const { return In.is_open(); }

    int64_t Read(char* Buffer, int64_t Size) override
    {
        In.read(Buffer, Size);
        if (In.bad())
        {
            return -1;
        }
        return static_cast<int64_t>(In.gcount());
    }

private:
    std::ifstream In;
};

class DefaultBackupFileSystem final : public IBackupFileSystem
{
public:
    bool GetStatus(const std::wstring& Path, FBackupFileStatus& OutStatus) override
    {
        OutStatus = FBackupFileStatus();
        struct stat Info = {};
        if (::stat(WideToUtf8(Path).c_str(), &Info) != 0)
        {
            // Absence is an answer, not an error.
            return errno == ENOENT || errno == ENOTDIR;
        }
        OutStatus.bExists = true;
        OutStatus.bIsDirectory = S_ISDIR(Info.st_mode);
        OutStatus.bIsRegularFile = S_ISREG(Info.st_mode);
        OutStatus.bOwnerWritable = (Info.st_mode & S_IWUSR) != 0;
        OutStatus.Size = static_cast<uint64_t>(Info.st_size);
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
        std::error_code Error;
        const bool bCopied = fs::copy_file(ToPath(From), ToPath(To), fs::copy_options::overwrite_existing, Error);
        return bCopied && !Error;
    }

    bool SetOwnerWritable(const std::wstring& Path, bool bWritable) override
    {
        std::error_code Error;
        fs::permissions(ToPath(Path), fs::perms::owner_write,
                        bWritable ? fs::perm_options::add : fs::perm_options::remove, Error);
        return !Error;
    }

    bool RemoveFile(const std::wstring& Path) override
    {
        std::error_code Error;
        const bool bRemoved = fs::remove(ToPath(Path), Error);
        return bRemoved && !Error;
    }

    bool RemoveDirectoryTree(const std::wstring& Path) override
    {
        std::error_code Error;
        fs::remove_all(ToPath(Path), Error);
        return !Error;
    }

    std::unique_ptr<IBackupReadStream> OpenForReading(const std::wstring& Path) override
    {
        auto Stream = std::make_unique<FileReadStream>(Path);
        if (!Stream->IsOpen())
        {
            return nullptr;
        }
        return Stream;
    }

    bool WriteFile(const std::wstring& Path, const std::string& Bytes) override
    {
        // Written beside the target and moved over it, so a failed write leaves the old file.
        const fs::path Target = ToPath(Path);
        fs::path Temporary = Target;
        Temporary += ".tmp";
        {
            std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
            if (!Out.is_open())
            {
                return false;
            }
            Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
            Out.close();
            if (!Out)
            {
                std::error_code Ignored;
                fs::remove(Temporary, Ignored);
                return false;
            }
        }
        std::error_code Error;
        fs::rename(Temporary, Target, Error);
        if (Error)
        {
            std::error_code Ignored;
            fs::remove(Temporary, Ignored);
            return false;
        }
        return true;
    }

    bool ReadFile(const std::wstring& Path, std::string& OutBytes) override
    {
        OutBytes.clear();
        std::ifstream In(ToPath(Path), std::ios::binary);
        if (!In.is_open())
        {
            return false;
        }
        OutBytes.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
        return !In.bad();
    }

    bool ListSubdirectories(const std::wstring& Path, std::vector<FBackupDirectoryEntry>& OutEntries) override
    {
        OutEntries.clear();
        std::error_code Error;
        fs::directory_iterator Iterator(ToPath(Path), Error);
        for (; !Error && Iterator != fs::directory_iterator(); Iterator.increment(Error))
        {
            const bool bIsDirectory = Iterator->is_directory(Error);
            if (Error)
            {
                break;
            }
            if (!bIsDirectory)
            {
                continue;
            }
            struct stat Info = {};
            if (::stat(Iterator->path().c_str(), &Info) != 0)
            {
                Error = std::error_code(errno, std::generic_category());
                break;
            }
            FBackupDirectoryEntry Entry;
            Entry.Name = Utf8ToWide(Iterator->path().filename().string());
            Entry.Path = Utf8ToWide(Iterator->path().string());
            Entry.LastWriteNanoseconds =
                static_cast<int64_t>(Info.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(Info.st_mtim.tv_nsec);
            OutEntries.push_back(std::move(Entry));
        }
        return !Error;
    }
};
} // namespace

std::shared_ptr<IBackupFileSystem> MakeDefaultBackupFileSystem()
{
    return std::make_shared<DefaultBackupFileSystem>();
}
} // namespace Quorify
