// Loads arbitrary bytes as a session's manifest and checks what a load may do: a rejected
// manifest leaves the session as it was; an accepted one holds only entries that restore,
// commit and clean-up may act on, survives its own save and load unchanged, and restoring and
// committing it touch nothing but its originals and the session folder's own copies.
#include "Backup/FileBackupManager.h"
#include "Backup/BackupFileSystem.h"
#include "IQuorifyCore.h"
#include "StandInHost/StandInEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
const std::wstring Root = L"/fuzz/backups/";
const std::wstring Session = L"/fuzz/backups/Current/";
const std::wstring Manifest = Session + L"manifest.json";

void Check(bool bCondition)
{
    if (!bCondition)
    {
        std::abort();
    }
}

// Files in memory: the manifest is the fuzz input, every other file exists, and every change
// is recorded instead of made.
class MemoryFileSystem final : public IBackupFileSystem
{
public:
    std::string ManifestText;
    std::vector<std::wstring> Changed;
    std::vector<std::wstring> RemovedFolders;

    bool GetStatus(const std::wstring& Path, FBackupFileStatus& OutStatus) override
    {
        OutStatus = FBackupFileStatus();
        OutStatus.bExists = Path.find(L"absent") == std::wstring::npos;
        OutStatus.bIsRegularFile = OutStatus.bExists;
        OutStatus.bOwnerWritable = true;
        OutStatus.Size = 1;
        return true;
    }
    bool CreateDirectories(const std::wstring&) override { return true; }
    bool CopyFile(const std::wstring&, const std::wstring& To) override
    {
        Changed.push_back(To);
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
        return true;
    }
    bool RemoveDirectoryTree(const std::wstring& Path) override
    {
        RemovedFolders.push_back(Path);
        return true;
    }
    std::unique_ptr<IBackupReadStream> OpenForReading(const std::wstring&) override { return nullptr; }
    bool WriteFile(const std::wstring& Path, const std::string& Bytes) override
    {
        if (Path == Manifest)
        {
            ManifestText = Bytes;
        }
        return true;
    }
    bool ReadFile(const std::wstring& Path, std::string& OutBytes) override
    {
        OutBytes = ManifestText;
        return Path == Manifest;
    }
    bool ListSubdirectories(const std::wstring&, std::vector<FBackupDirectoryEntry>& OutEntries) override
    {
        OutEntries.clear();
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
                        std::to_wstring(Configuration.EnableLogging) + L"|";
    for (const QRFY_FString& Path : Manager.GetRegisteredFiles())
    {
        const BackupEntry Entry = *Manager.GetFileEntry(Path);
        Text += Path.GetData() + L">" + Entry.BackupPath.GetData() + L":" +
                std::to_wstring(static_cast<int>(Entry.State)) + L";";
    }
    return Text;
}

bool IsDirectCopy(const std::wstring& Path)
{
    return Path.size() > Session.size() && Path.compare(0, Session.size(), Session) == 0 &&
           Path.find(L'/', Session.size()) == std::wstring::npos;
}

void Setup()
{
    // As in the editor: the core object exists before the backup manager is used.
    static std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    Setup();
    const auto Files = std::make_shared<MemoryFileSystem>();
    FileBackupManager Manager(&StandIn::Engine::Get(), Files);
    BackupConfig Configuration;
    Configuration.BackupRootDirectory = Root;
    Configuration.UseTimestampedFolders = false;
    Check(Manager.BeginSession(Configuration).Success);
    Check(Manager.RegisterFileForBackup(L"/fuzz/project/absent.h").Success);

    const std::wstring Before = Snapshot(Manager);
    Files->ManifestText.assign(reinterpret_cast<const char*>(Data), Size);
    if (!Manager.LoadManifest())
    {
        Check(Snapshot(Manager) == Before);
        return 0;
    }

    Check(Manager.IsSessionActive());
    Check(Manager.GetConfiguration().BackupRootDirectory.GetData() == Root);
    Check(Manager.GetSessionDirectory().GetData() == Session);
    std::set<std::wstring> Originals;
    for (const QRFY_FString& Path : Manager.GetRegisteredFiles())
    {
        const BackupEntry Entry = *Manager.GetFileEntry(Path);
        Check(Entry.OriginalPath == Path);
        Check(!Path.IsEmpty() && Path[0] == L'/');
        Check(Path.GetData().find(L"/../") == std::wstring::npos && Path.GetData().find(L"/./") == std::wstring::npos);
        Check(Entry.BackupPath.IsEmpty() || IsDirectCopy(Entry.BackupPath));
        Originals.insert(Path);
    }

    // Saving and loading again gives the same session and the same text.
    Manager.SaveManifest();
    const std::string Saved = Files->ManifestText;
    const std::wstring Loaded = Snapshot(Manager);
    Check(Manager.LoadManifest());
    Check(Snapshot(Manager) == Loaded);
    Manager.SaveManifest();
    Check(Files->ManifestText == Saved);

    // Restoring and committing act only on the originals and the session's own copies.
    Manager.RestoreAllBackups();
    Manager.CommitSession(true);
    for (const std::wstring& Path : Files->Changed)
    {
        Check(Originals.contains(Path) || IsDirectCopy(Path));
    }
    for (const std::wstring& Folder : Files->RemovedFolders)
    {
        Check(Folder == Session);
    }
    return 0;
}
