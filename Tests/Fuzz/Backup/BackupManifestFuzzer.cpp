// Loads arbitrary bytes as a session's manifest and checks what a load may do: a rejected
// manifest leaves the session as it was; an accepted one holds only entries that restore,
// commit and clean-up may act on, survives its own save and load unchanged, and restoring and
// committing it touch nothing but its originals inside the sandbox project, the session folder's
// own files (what it keeps aside among them) and the root's lock, whatever the file says about
// verifying copies.
#include "Backup/FileBackupManager.h"
#include "Backup/BackupFileSystem.h"
#include "IQuorifyCore.h"
#include "StandInHost/Defaults/DefaultEngine.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
const std::wstring Project = L"/project/";
// A link inside the project to a folder outside it.
const std::wstring ProjectLink = L"/project/Link";
const std::wstring LinkTarget = L"/etc";
const std::wstring Root = L"/fuzz/backups/";
const std::wstring Session = L"/fuzz/backups/Current/";
const std::wstring Manifest = Session + L"manifest.json";
const std::wstring Lock = Root + L"session.lock";

void Check(bool bCondition)
{
    if (!bCondition)
    {
        std::abort();
    }
}

bool StartsWith(const std::wstring& Text, const std::wstring& Prefix)
{
    return Text.compare(0, Prefix.size(), Prefix) == 0;
}

// The path with the project's link followed and "." and ".." parts resolved, as the file system
// would resolve it.
std::wstring Resolve(const std::wstring& Path)
{
    std::wstring Followed = Path;
    if (Path == ProjectLink || StartsWith(Path, ProjectLink + L"/"))
    {
        Followed = LinkTarget + Path.substr(ProjectLink.size());
    }
    return Utf8ToWide(std::filesystem::path(WideToUtf8(Followed)).lexically_normal().string());
}

// The host as the backup manager sees it: the sandbox project's file and the editor's path
// normalisation.
class SandboxEngine final : public StandIn::DefaultEngine
{
public:
    std::wstring GetProjectFilePath() override { return Project + L"Sandbox.oproject"; }
    void NormalizeFilename(std::wstring* InOutPath) override
    {
        std::replace(InOutPath->begin(), InOutPath->end(), L'\\', L'/');
    }
};

// Files in memory: the manifest is the fuzz input, the files the manager writes are kept, every
// other path names an existing file unless it says "absent", and every change is recorded
// instead of made.
class MemoryFileSystem final : public IBackupFileSystem
{
public:
    std::map<std::wstring, std::string> Files;
    std::vector<std::wstring> Changed;
    std::vector<std::wstring> RemovedFolders;

    bool GetStatus(const std::wstring& Path, FBackupFileStatus& OutStatus) override
    {
        OutStatus = FBackupFileStatus();
        std::wstring Bare = Path;
        while (Bare.size() > 1 && Bare.back() == L'/')
        {
            Bare.pop_back();
        }
        OutStatus.bIsSymbolicLink = Bare == ProjectLink;
        // What a restore keeps aside is there once it is copied.
        const bool bKept = StartsWith(Path, Session + L"Replaced/") && !Path.ends_with(L"/");
        OutStatus.bExists = Files.contains(Path) || (Path.find(L"absent") == std::wstring::npos && !bKept);
        OutStatus.bIsDirectory = OutStatus.bExists && ((!Path.empty() && Path.back() == L'/') || OutStatus.bIsSymbolicLink);
        OutStatus.bIsRegularFile = OutStatus.bExists && !OutStatus.bIsDirectory;
        OutStatus.bOwnerWritable = true;
        OutStatus.Size = 1;
        OutStatus.LinkCount = 1;
        return true;
    }
    bool CreateDirectories(const std::wstring&) override { return true; }
    bool CopyFile(const std::wstring&, const std::wstring& To) override
    {
        Changed.push_back(To);
        Files[To] = "x";
        return true;
    }
    bool SetOwnerWritable(const std::wstring& Path, bool) override
    {
        Changed.push_back(Path);
        return true;
    }
    bool RemoveFile(const std::wstring& Path) override
    {
        Changed.push_back(Path);
        Files.erase(Path);
        return true;
    }
    bool RenameReplacing(const std::wstring& From, const std::wstring& To) override
    {
        const auto Found = Files.find(From);
        if (Found == Files.end())
        {
            return false;
        }
        Changed.push_back(From);
        Changed.push_back(To);
        Files[To] = Found->second;
        Files.erase(From);
        return true;
    }
    EBackupSwapResult ReplaceIfUnchanged(const std::wstring& Staged, const std::wstring& Target, const FBackupExpected&,
                                         bool) override
    {
        return RenameReplacing(Staged, Target) ? EBackupSwapResult::Done : EBackupSwapResult::Failed;
    }
    EBackupSwapResult RemoveFileIfUnchanged(const std::wstring& Target, const FBackupExpected&) override
    {
        return RemoveFile(Target) ? EBackupSwapResult::Done : EBackupSwapResult::Failed;
    }
    EBackupSwapResult CopyFileIfUnchanged(const std::wstring& From, const std::wstring& Target,
                                          const FBackupExpected&) override
    {
        return CopyFile(From, Target) ? EBackupSwapResult::Done : EBackupSwapResult::Failed;
    }
    bool RemoveDirectoryTree(const std::wstring& Path) override
    {
        RemovedFolders.push_back(Path);
        return true;
    }
    std::unique_ptr<IBackupReadStream> OpenForReading(const std::wstring& Path) override
    {
        // Every file holds "x", so a hash in the manifest may match.
        class Reader final : public IBackupReadStream
        {
        public:
            int64_t Read(char* Buffer, int64_t Size) override
            {
                if (bRead || Size < 1)
                {
                    return 0;
                }
                bRead = true;
                Buffer[0] = 'x';
                return 1;
            }

        private:
            bool bRead = false;
        };
        return Path.find(L"absent") == std::wstring::npos ? std::make_unique<Reader>() : nullptr;
    }
    bool WriteFile(const std::wstring& Path, const std::string& Bytes) override
    {
        Changed.push_back(Path);
        Files[Path] = Bytes;
        return true;
    }
    EBackupReadResult ReadFile(const std::wstring& Path, uint64_t MaxBytes, std::string& OutBytes) override
    {
        const auto Found = Files.find(Path);
        OutBytes.clear();
        if (Found == Files.end())
        {
            return EBackupReadResult::Missing;
        }
        if (Found->second.size() > MaxBytes)
        {
            return EBackupReadResult::TooLarge;
        }
        OutBytes = Found->second;
        return EBackupReadResult::Read;
    }
    EBackupCreateResult CreateNewFile(const std::wstring& Path, const std::string& Bytes) override
    {
        if (Files.contains(Path))
        {
            return EBackupCreateResult::AlreadyExists;
        }
        Changed.push_back(Path);
        Files[Path] = Bytes;
        return EBackupCreateResult::Created;
    }
    bool ListSubdirectories(const std::wstring&, std::vector<FBackupDirectoryEntry>& OutEntries) override
    {
        OutEntries.clear();
        return true;
    }
    bool ListEntries(const std::wstring&, std::vector<FBackupFolderItem>& OutEntries) override
    {
        OutEntries.clear();
        return true;
    }
    bool ResolvePath(const std::wstring& Path, std::wstring& OutResolved) override
    {
        OutResolved = Resolve(Path);
        return true;
    }
};

// Everything a load may change.
std::wstring Snapshot(const FileBackupManager& Manager)
{
    const BackupConfig& Configuration = Manager.GetConfiguration();
    std::wstring Text = Manager.GetSessionId().GetData() + L"|" + std::to_wstring(Manager.GetTotalBackupSize()) +
                        L"|" + std::to_wstring(Manager.IsSessionActive()) + L"|" +
                        Configuration.BackupRootDirectory.GetData() + L"|" +
                        std::to_wstring(Configuration.MaxBackupsToRetain) + L"|" +
                        std::to_wstring(Configuration.MaxBackupSizeMB) + L"|" +
                        std::to_wstring(Configuration.EnableLogging) + L"|" +
                        std::to_wstring(Configuration.VerifyBackupIntegrity) + L"|";
    for (const QRFY_FString& Path : Manager.GetRegisteredFiles())
    {
        const BackupEntry Entry = *Manager.GetFileEntry(Path);
        Text += Path.GetData() + L">" + Entry.BackupPath.GetData() + L":" +
                std::to_wstring(static_cast<int>(Entry.State)) + L";";
    }
    return Text;
}

bool IsDirectChild(const std::wstring& Path, const std::wstring& Folder)
{
    return Path.size() > Folder.size() && StartsWith(Path, Folder) &&
           Path.find(L'/', Folder.size()) == std::wstring::npos;
}

// Inside the sandbox project once every link on the way to it is followed, and not in the backups.
// A link at the path itself counts as the path: the file system acts on such a link, never
// through it.
bool IsInSandbox(const std::wstring& Path)
{
    const std::size_t Slash = Path.find_last_of(L'/');
    if (Slash == std::wstring::npos)
    {
        return false;
    }
    const std::wstring Resolved = Resolve(Path.substr(0, Slash)) + L"/" + Path.substr(Slash + 1);
    return Resolved.size() > Project.size() && StartsWith(Resolved, Project) && !StartsWith(Resolved, Root);
}

void Setup()
{
    // As in the editor: the core object exists before the backup manager is used.
    static std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
}

void LoadAndRestore(const uint8_t* Data, size_t Size, bool bVerify)
{
    SandboxEngine Engine;
    const auto Files = std::make_shared<MemoryFileSystem>();
    FileBackupManager Manager(&Engine, Files);
    BackupConfig Configuration;
    Configuration.BackupRootDirectory = Root;
    Configuration.UseTimestampedFolders = false;
    Configuration.VerifyBackupIntegrity = bVerify;
    Check(Manager.BeginSession(Configuration).Success);
    Check(Manager.RegisterFileForBackup(Project + L"absent.h").Success);

    const std::wstring Before = Snapshot(Manager);
    Files->Files[Manifest].assign(reinterpret_cast<const char*>(Data), Size);
    if (!Manager.LoadManifest())
    {
        Check(Snapshot(Manager) == Before);
        return;
    }

    Check(Manager.IsSessionActive());
    Check(Manager.GetConfiguration().BackupRootDirectory.GetData() == Root);
    Check(Manager.GetConfiguration().VerifyBackupIntegrity == bVerify);
    Check(Manager.GetSessionDirectory().GetData() == Session);
    std::set<std::wstring> Originals;
    for (const QRFY_FString& Path : Manager.GetRegisteredFiles())
    {
        const BackupEntry Entry = *Manager.GetFileEntry(Path);
        Check(Entry.OriginalPath == Path);
        Check(IsInSandbox(Path.GetData()));
        Check(Entry.BackupPath.IsEmpty() || IsDirectChild(Entry.BackupPath.GetData(), Session));
        Originals.insert(Path.GetData());
        // Where a link on its way led when it was backed up, which is where it is put back.
        if (!Entry.LinkTarget.IsEmpty())
        {
            Check(IsInSandbox(Entry.LinkTarget.GetData()));
            Originals.insert(Entry.LinkTarget.GetData());
        }
    }

    // Saving and loading again gives the same session and the same text.
    Manager.SaveManifest();
    const std::string Saved = Files->Files[Manifest];
    const std::wstring Loaded = Snapshot(Manager);
    Check(Manager.LoadManifest());
    Check(Snapshot(Manager) == Loaded);
    Manager.SaveManifest();
    Check(Files->Files[Manifest] == Saved);

    // Restoring and committing act only on the originals, the session's own files and the lock.
    Files->Changed.clear();
    Manager.RestoreAllBackups();
    Manager.CommitSession(true);
    // What the restore replaces is kept aside in the session's "Replaced" folder first.
    const std::wstring Replaced = Session + L"Replaced/";
    for (const std::wstring& Path : Files->Changed)
    {
        Check((Originals.contains(Path) && IsInSandbox(Path)) || IsDirectChild(Path, Session) ||
              IsDirectChild(Path, Replaced) || IsDirectChild(Path, Replaced + L"RunOutput/") || Path == Lock);
    }
    for (const std::wstring& Folder : Files->RemovedFolders)
    {
        Check(Folder == Session);
    }
    Check(!Files->Files.contains(Lock));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    Setup();
    // The running configuration decides whether copies are verified: both ways.
    LoadAndRestore(Data, Size, true);
    LoadAndRestore(Data, Size, false);
    return 0;
}
