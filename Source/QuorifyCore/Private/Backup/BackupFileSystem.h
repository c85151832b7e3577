#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorify
{
// What the backup manager learns about a path.
struct FBackupFileStatus
{
    bool bExists = false;
    // The path itself is a symbolic link (trailing slashes aside); the other fields describe what it
    // points to, and a link that points nowhere does not exist.
    bool bIsSymbolicLink = false;
    bool bIsDirectory = false;
    bool bIsRegularFile = false;
    // The owner may write to it (not read-only).
    bool bOwnerWritable = false;
    uint64_t Size = 0;
    // How many names the file has (hard links); a backup copy has one.
    uint64_t LinkCount = 0;
    // Last-write time in whole seconds since 1970-01-01 UTC (0 for earlier times).
    uint64_t LastWriteSeconds = 0;
};

// Something stands at the path: a file or a folder, or a symbolic link (which may point nowhere).
inline bool Stands(const FBackupFileStatus& Status)
{
    return Status.bExists || Status.bIsSymbolicLink;
}

// The path without its trailing slashes; the root keeps its one.
inline std::wstring WithoutTrailingSlashes(std::wstring Path)
{
    while (Path.size() > 1 && Path.back() == L'/')
    {
        Path.pop_back();
    }
    return Path;
}

// A folder found by ListSubdirectories.
struct FBackupDirectoryEntry
{
    std::wstring Name;
    std::wstring Path;
    // Last-write time in nanoseconds since 1970-01-01 UTC.
    int64_t LastWriteNanoseconds = 0;
};

// An entry of a folder as ListEntries finds it: what stands at the name itself, a link not followed.
struct FBackupFolderItem
{
    std::wstring Name;
    bool bIsDirectory = false;
    bool bIsSymbolicLink = false;
};

// What CreateNewFile did.
enum class EBackupCreateResult
{
    Created,
    // Something stood at the path already (a link too).
    AlreadyExists,
    Failed
};

// What ReadFile found.
enum class EBackupReadResult
{
    Read,
    Missing,
    // A link, a folder, a pipe, a device or a socket: nothing is read from it.
    NotRegularFile,
    // Larger than the bound the caller gave; nothing is kept of it.
    TooLarge,
    Failed
};

// What a file is to be when it is replaced or removed: what the one who writes it last read or wrote there.
struct FBackupExpected
{
    enum class EKind
    {
        // Nothing stands at the path.
        Absent,
        // A regular file with one name, no link, whose content hash (BackupContentHash) is Hash; any content when Hash
        // is empty (nothing was hashed).
        File,
        // A symbolic link, which is replaced itself; what it points to is neither read nor written.
        Link,
        // Something that is no file (a folder, a device): nothing is put in its place or removed.
        Other
    };
    EKind Kind = EKind::Absent;
    std::wstring Hash;

    static FBackupExpected Absent() { return FBackupExpected(); }
    static FBackupExpected File(std::wstring InHash) { return FBackupExpected{EKind::File, std::move(InHash)}; }
    static FBackupExpected Link() { return FBackupExpected{EKind::Link, std::wstring()}; }
    static FBackupExpected Other() { return FBackupExpected{EKind::Other, std::wstring()}; }
};

// What ReplaceIfUnchanged and RemoveIfUnchanged did.
enum class EBackupSwapResult
{
    Done,
    // The target is not what was expected: nothing was written over it or removed.
    Changed,
    Failed
};

// A new name beside Target for a file to be written and then renamed over it (".qrfy-<16 hexadecimal digits>.tmp",
// which IsBackupTemporaryName knows); nothing is made.
std::wstring TemporaryNameBeside(const std::wstring& Target);

// Why a read did not give the text of Path ("<path> is not a regular file" and so on).
std::wstring DescribeReadFailure(EBackupReadResult Result, const std::wstring& Path, uint64_t MaxBytes);

// Whether Name is that of a temporary file the backups write before renaming it into place (".qrfy-<16 hexadecimal
// digits>.tmp"): one left behind was being written when its process died.
bool IsBackupTemporaryName(const std::wstring& Name);

// Reads a whole small file of this machine without ever waiting on it or following a link: the path must
// name a regular file of at most MaxBytes bytes. What the real file system's ReadFile does; also used for
// files outside the backups, such as those of /proc.
EBackupReadResult ReadRegularFile(const std::string& Path, uint64_t MaxBytes, std::string& OutBytes);

// A file opened for reading in binary mode.
class IBackupReadStream
{
public:
    virtual ~IBackupReadStream() = default;
    // Reads up to Size bytes into Buffer: the number read, 0 at the end, -1 on an error.
    virtual int64_t Read(char* Buffer, int64_t Size) = 0;
};

// Every file operation of the backup manager goes through this interface, so that tests can
// make each one fail. Paths are wide text; every operation answers false (or null) on an error
// and never throws for a file-system failure.
//
// Nothing is written, changed or removed through a symbolic link: files are written to a new
// temporary file beside the target and renamed over it (a link at the target is replaced), and
// permission changes, removals and listings act on a link itself or refuse it.
class IBackupFileSystem
{
public:
    virtual ~IBackupFileSystem() = default;

    // A missing path is no error: the status then says it does not exist.
    virtual bool GetStatus(const std::wstring& Path, FBackupFileStatus& OutStatus) = 0;
    // Creates the folder with its missing parents; an existing folder is no error.
    virtual bool CreateDirectories(const std::wstring& Path) = 0;
    // Copies a regular file's content and permissions (links to one are followed), replacing whatever
    // stands at the destination.
    virtual bool CopyFile(const std::wstring& From, const std::wstring& To) = 0;
    // Fails on a link, which it never follows.
    virtual bool SetOwnerWritable(const std::wstring& Path, bool bWritable) = 0;
    // True when the path was removed (a link is removed, not what it points to). Only files and links are
    // removed: a folder, even an empty one, is refused.
    virtual bool RemoveFile(const std::wstring& Path) = 0;
    // Renames From to To in one step, replacing whatever stands at To (a link there is replaced, not
    // followed): there is no moment at which To is missing.
    virtual bool RenameReplacing(const std::wstring& From, const std::wstring& To) = 0;
    // Removes a folder with everything in it; a missing folder is no error. Fails on a link and
    // removes nothing; links inside the folder are removed as links.
    virtual bool RemoveDirectoryTree(const std::wstring& Path) = 0;
    // Null when the file cannot be opened or is no regular file (links to one are followed).
    virtual std::unique_ptr<IBackupReadStream> OpenForReading(const std::wstring& Path) = 0;
    // The writes of a project file, each compared with what the writer last read or wrote there (Expected) as close to
    // the write as the file system allows: the new content is made under a temporary name beside Target, then Target
    // is looked at without following a link, opened and hashed, and the new file renamed over it at once. Changed:
    // Target is something else (a file changed, made or removed, a link put in its place, a second name given to it),
    // and nothing was written over it or removed. The folder on Target's way is not checked for links: the caller
    // does that.
    //
    // Copies From (as CopyFile) over Target.
    virtual EBackupSwapResult CopyFileIfUnchanged(const std::wstring& From, const std::wstring& Target,
                                                  const FBackupExpected& Expected) = 0;
    // Renames Staged, a file the caller wrote beside Target, over it; with bTakeTargetMode a Target that exists gives
    // Staged its permissions first. Staged is left for the caller unless it was renamed.
    virtual EBackupSwapResult ReplaceIfUnchanged(const std::wstring& Staged, const std::wstring& Target,
                                                 const FBackupExpected& Expected, bool bTakeTargetMode) = 0;
    // Removes Target as RemoveFile does; Expected is never Absent.
    virtual EBackupSwapResult RemoveFileIfUnchanged(const std::wstring& Target, const FBackupExpected& Expected) = 0;
    // Replaces the file's content with Bytes; the earlier content survives a failed write.
    virtual bool WriteFile(const std::wstring& Path, const std::string& Bytes) = 0;
    // Replaces the file's content as WriteFile does with bytes made piece by piece: Produce hands each piece to Put in
    // order and gives false once Put refuses one. The file system of the machine writes each piece to its temporary
    // file as it comes (pieces of a few kilobytes keep the writes few), so that the whole content is never held at
    // once; this default gathers them for WriteFile.
    using FPut = std::function<bool(std::string_view)>;
    virtual bool WriteFileInPieces(const std::wstring& Path, const std::function<bool(const FPut&)>& Produce);
    // Reads a whole file of at most MaxBytes bytes, as ReadRegularFile does: a link at the path, or
    // anything but a regular file, is refused without being opened for long or read.
    virtual EBackupReadResult ReadFile(const std::wstring& Path, uint64_t MaxBytes, std::string& OutBytes) = 0;
    // Creates a file with Bytes that must not exist yet, as a lock file is taken: whatever
    // stands at the path, a link included, makes it AlreadyExists.
    virtual EBackupCreateResult CreateNewFile(const std::wstring& Path, const std::string& Bytes) = 0;
    // The real subfolders of a folder (links to folders are left out), in no particular order.
    virtual bool ListSubdirectories(const std::wstring& Path, std::vector<FBackupDirectoryEntry>& OutEntries) = 0;
    // Everything a folder holds, files, folders and links (as links), in no particular order.
    virtual bool ListEntries(const std::wstring& Path, std::vector<FBackupFolderItem>& OutEntries) = 0;
    // The absolute path with every link, "." and ".." resolved in the part that exists; the rest
    // is appended as it is.
    virtual bool ResolvePath(const std::wstring& Path, std::wstring& OutResolved) = 0;
};

// The real file system of this machine.
std::shared_ptr<IBackupFileSystem> MakeDefaultBackupFileSystem();
} // namespace Quorify
