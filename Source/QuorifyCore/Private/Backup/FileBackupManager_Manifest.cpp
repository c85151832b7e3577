// Saving and loading a backup session's manifest, refusing entries that point outside the session or project.

#include "Backup/FileBackupManager.h"

#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupManifest.h"
#include "Backup/BackupQuotes.h"
#include "Host/IQCW_OstrelEngine.h"
#include "TextConversion.h"

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Path lies below Folder (both resolved; Folder without a trailing slash unless it is the root).
bool IsBelow(const std::wstring& Path, const std::wstring& Folder)
{
    return !Folder.empty() && Path.size() > Folder.size() && Path.compare(0, Folder.size(), Folder) == 0 &&
           (Folder.back() == L'/' || Path[Folder.size()] == L'/');
}

std::wstring WithoutTrailingSlashes(std::wstring Path)
{
    while (Path.size() > 1 && Path.back() == L'/')
    {
        Path.pop_back();
    }
    return Path;
}

bool HasDotSegment(const std::wstring& Path)
{
    std::size_t Start = 0;
    while (Start <= Path.size())
    {
        std::size_t End = Path.find(L'/', Start);
        if (End == std::wstring::npos)
        {
            End = Path.size();
        }
        const std::wstring_view Segment(Path.data() + Start, End - Start);
        if (Segment == L"." || Segment == L"..")
        {
            return true;
        }
        Start = End + 1;
    }
    return false;
}
} // namespace

bool FileBackupManager::SaveManifest()
{
    // A manifest read with entries left out as unsafe is kept as it is: written again it would lose them, and with
    // them the record of files the session has not put back.
    if (!SessionActive || !UnsafeEntries.IsEmpty())
    {
        return false;
    }
    const QRFY_FString Path = SessionDirectory + BackupManifest::FileName;
    try
    {
        const std::string Text = BackupManifest::Write(SessionId, SessionDirectory, TotalBackupSize, Configuration,
                                                       BackupEntries, ModificationOrder, Packages);
        if (!IsSessionFolderIntact())
        {
            QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to save manifest: %s is no longer a folder of its own",
                                                       *SessionDirectory));
            ManifestOnDisk.MarkWriteFailed();
            return false;
        }
        if (!FileSystem->WriteFile(Path, Text))
        {
            QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to save manifest: %s could not be written", *Path));
            ManifestOnDisk.MarkWriteFailed();
            return false;
        }
        QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Saved backup manifest: %s", *Path));
    }
    catch (const std::exception& Error)
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to save manifest: %s", Utf8ToWide(Error.what()).c_str()));
        ManifestOnDisk.MarkWriteFailed();
        return false;
    }
    ManifestOnDisk.MarkCurrent();
    return true;
}

bool FileBackupManager::SaveManifestAfterRegistration()
{
    if (OpenManifestBatches > 0)
    {
        return true;
    }
    const BackupManifestDiskState::FUnsaved Dropped = SaveUnsavedRegistrations();
    return Dropped.Paths.IsEmpty() && Dropped.Packages.IsEmpty();
}

BackupManifestDiskState::FUnsaved FileBackupManager::SaveUnsavedRegistrations()
{
    if (SaveManifest() || !ManifestOnDisk.HasUnsaved())
    {
        return BackupManifestDiskState::FUnsaved();
    }
    // Not on disk, so not registered: their files must not change, and nothing of them stays in the session. The
    // manifest on disk is as it was before them.
    BackupManifestDiskState::FUnsaved Dropped = ManifestOnDisk.TakeUnsaved();
    const bool bFolderIntact = IsSessionFolderIntact();
    for (int64_t Index = Dropped.Paths.Num() - 1; Index >= 0; --Index)
    {
        const QRFY_FString& Path = Dropped.Paths[static_cast<int32_t>(Index)];
        const auto Found = BackupEntries.find(Path);
        if (Found == BackupEntries.end())
        {
            continue;
        }
        const BackupEntry& Entry = Found->second;
        TotalBackupSize -= Entry.OriginalSize;
        if (!Entry.BackupPath.IsEmpty())
        {
            BackupPaths.erase(Entry.BackupPath);
            if (bFolderIntact)
            {
                FileSystem->RemoveFile(Entry.BackupPath);
            }
        }
        BackupEntries.erase(Found);
        for (int64_t Order = ModificationOrder.Num() - 1; Order >= 0; --Order)
        {
            if (ModificationOrder[static_cast<int32_t>(Order)] == Path)
            {
                ModificationOrder.RemoveAt(static_cast<int32_t>(Order));
                break;
            }
        }
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Not backed up, as the manifest could not be written: %s", *Path));
    }
    // A package is listed once, and those not on disk were listed last.
    for (int64_t Index = Dropped.Packages.Num() - 1; Index >= 0; --Index)
    {
        const QRFY_FString& Name = Dropped.Packages[static_cast<int32_t>(Index)];
        if (!Packages.empty() && Packages.back().Name == Name)
        {
            ListedPackages.erase(Name);
            Packages.pop_back();
        }
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Package not listed, as the manifest could not be written: %s",
                                                   *Name));
    }
    RecountManifest();
    return Dropped;
}

QRFY_FString FileBackupManager::ManifestWriteFailure(const BackupManifestDiskState::FUnsaved& NotSaved) const
{
    QRFY_FString Message = QRFY_FString::Printf(L"Failed to save backup manifest: %s could not be written",
                                                *(SessionDirectory + BackupManifest::FileName));
    if (!NotSaved.Paths.IsEmpty())
    {
        Message += L", so these files are not backed up: " + QRFY_FString::Join(NotSaved.Paths, L", ");
    }
    if (!NotSaved.Packages.IsEmpty())
    {
        Message += (NotSaved.Paths.IsEmpty() ? L", so " : L"; ") +
                   (L"these packages are not listed: " + QRFY_FString::Join(NotSaved.Packages, L", "));
    }
    return Message;
}

FileBackupManager::ManifestBatch::ManifestBatch(FileBackupManager& InManager) : Manager(&InManager)
{
    ++Manager->OpenManifestBatches;
}

FileBackupManager::ManifestBatch::~ManifestBatch()
{
    if (--Manager->OpenManifestBatches == 0)
    {
        End();
    }
}

BackupOperationResult FileBackupManager::ManifestBatch::End()
{
    BackupOperationResult Result;
    Result.Success = true;
    if (Manager->ManifestOnDisk.HasUnsaved())
    {
        const BackupManifestDiskState::FUnsaved Dropped = Manager->SaveUnsavedRegistrations();
        if (!Dropped.Paths.IsEmpty() || !Dropped.Packages.IsEmpty())
        {
            Result.Success = false;
            Result.FailedFiles = Dropped.Paths;
            Result.FailedFiles.Append(Dropped.Packages);
            Result.Message = Manager->ManifestWriteFailure(Dropped);
        }
    }
    return Result;
}

FileBackupManager::EManifestRead FileBackupManager::ReadManifest(FLoadedManifest& OutManifest, QRFY_FString& OutError)
{
    const QRFY_FString Path = SessionDirectory + BackupManifest::FileName;
    std::string Text;
    const EBackupReadResult Read = FileSystem->ReadFile(Path, MaxManifestBytes, Text);
    if (Read != EBackupReadResult::Read)
    {
        OutError = QRFY_FString(DescribeReadFailure(Read, Path, MaxManifestBytes));
        return Read == EBackupReadResult::Missing  ? EManifestRead::Missing
               : Read == EBackupReadResult::Failed ? EManifestRead::Unreadable
                                                   : EManifestRead::Failed;
    }
    try
    {
        // Everything is read and checked before the session changes: a failed read leaves it as it was.
        OutManifest.Parsed = BackupManifest::Parse(Text, Configuration);
        std::wstring Project;
        std::wstring Root;
        ResolveProjectAndRoot(Project, Root);
        // Each folder of the entries is resolved once while they are read.
        std::map<std::wstring, std::optional<std::wstring>> Folders;
        ResolvedFolders = &Folders;
        struct FForgetFolders
        {
            std::map<std::wstring, std::optional<std::wstring>>*& Folders;
            ~FForgetFolders() { Folders = nullptr; }
        } const ForgetFolders{ResolvedFolders};
        // A file named by two entries has two stories of its backup, and which is true cannot be told: neither is
        // acted on.
        std::map<QRFY_FString, int32_t> Named;
        for (const BackupEntry& Entry : OutManifest.Parsed.Entries)
        {
            ++Named[Entry.OriginalPath];
        }
        for (BackupEntry& Entry : OutManifest.Parsed.Entries)
        {
            int32_t& Count = Named[Entry.OriginalPath];
            if (Count > 1 || Count < 0)
            {
                if (Count > 1)
                {
                    OutManifest.Skipped.Add(QRFY_FString::Printf(L"Skipped manifest entries naming one file more "
                                                                 L"than once, which is ambiguous: %s",
                                                                 *BackupQuotes::Quote(Entry.OriginalPath)));
                    OutManifest.SkippedPaths.Add(Entry.OriginalPath);
                    Count = -1;
                }
                continue;
            }
            const QRFY_FString Reason = UnsafeEntryReason(Entry, Project, Root);
            if (Reason.IsEmpty())
            {
                const QRFY_FString Key = Entry.OriginalPath;
                OutManifest.Entries.insert_or_assign(Key, std::move(Entry));
            }
            else
            {
                OutManifest.Skipped.Add(
                    QRFY_FString::Printf(L"%s: %s", *Reason, *BackupQuotes::Quote(Entry.OriginalPath)));
                OutManifest.SkippedPaths.Add(Entry.OriginalPath);
            }
        }
        return EManifestRead::Loaded;
    }
    catch (const std::exception& Error)
    {
        // The parser's description quotes what it last read, which may be as large as the manifest.
        OutError = BackupQuotes::QuoteUtf8(Error.what());
        return EManifestRead::Failed;
    }
}

void FileBackupManager::ApplyManifest(FLoadedManifest&& Manifest)
{
    // Reported under the configuration in force: the file cannot silence what is said about it.
    for (const QRFY_FString& Line : Manifest.Skipped)
    {
        QUORIFY_BACKUP_LOG(3, Line);
    }
    if (Manifest.Parsed.SessionId.has_value())
    {
        SessionId = *Manifest.Parsed.SessionId;
    }
    if (Manifest.Parsed.TotalBackupSize.has_value())
    {
        TotalBackupSize = *Manifest.Parsed.TotalBackupSize;
    }
    Configuration = Manifest.Parsed.Configuration;
    BackupEntries = std::move(Manifest.Entries);
    BackupPaths.clear();
    for (const auto& [Path, Entry] : BackupEntries)
    {
        BackupPaths.insert(Entry.BackupPath);
    }
    ModificationOrder = std::move(Manifest.Parsed.ModificationOrder);
    ApplyPackages(std::move(Manifest.Parsed.Packages), std::move(Manifest.Parsed.PackagesDamage));
    UnsafeEntries = std::move(Manifest.SkippedPaths);
    ManifestReserve.clear();
    ManifestReserveBytes = 0;
    ManifestOnDisk.MarkCurrent();
    RecountManifest();
}

void FileBackupManager::ApplyPackages(std::vector<FBackedUpPackage>&& Read, QRFY_FString&& Damage)
{
    // The list only words what an undo says of the packages: what cannot be true of it is left out and said.
    Packages.clear();
    ListedPackages.clear();
    PackagesDamage = std::move(Damage);
    if (!PackagesDamage.IsEmpty())
    {
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Left out part of the manifest's list of packages: %s",
                                                   *PackagesDamage));
    }
    for (FBackedUpPackage& Package : Read)
    {
        if (!ListedPackages.insert(Package.Name).second)
        {
            // A package is listed once, as when it was first backed up.
            QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Left out a second listing of package %s in the manifest",
                                                       *BackupQuotes::Quote(Package.Name)));
            continue;
        }
        if (!Package.File.IsEmpty() && !IsPackageFile(Package.File))
        {
            // A file that no package is saved to (a source, say) is not the package's, whatever the list says.
            QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"The manifest lists %s as the file of package %s, which is no "
                                                       L"package's file: the package's file is not known",
                                                       *BackupQuotes::Quote(Package.File),
                                                       *BackupQuotes::Quote(Package.Name)));
            Package.File = QRFY_FString();
        }
        Packages.push_back(std::move(Package));
    }
}

bool FileBackupManager::LoadManifest()
{
    if (SessionDirectory.IsEmpty())
    {
        return false;
    }
    FLoadedManifest Manifest;
    QRFY_FString Error;
    switch (ReadManifest(Manifest, Error))
    {
    case EManifestRead::Loaded:
        break;
    case EManifestRead::Missing:
    case EManifestRead::Unreadable:
        return false;
    case EManifestRead::Failed:
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to load manifest: %s", *Error));
        return false;
    }
    QRFY_FString Refused;
    // The root's lock is taken for the session loaded, never over what another process left under it.
    if (!SessionActive && (!TakeRootLock(Configuration.BackupRootDirectory, SessionDirectory, SessionId, nullptr,
                                         Refused) ||
                           !OpenSessionFolder(Refused)))
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to load manifest: %s", *Refused));
        return false;
    }
    ApplyManifest(std::move(Manifest));
    SessionActive = true;
    QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Loaded backup manifest: %d entries", static_cast<int32_t>(BackupEntries.size())));
    return true;
}

void FileBackupManager::ResolveProjectAndRoot(std::wstring& OutProject, std::wstring& OutRoot) const
{
    OutProject.clear();
    OutRoot.clear();
    const QRFY_FString ProjectPath = ProjectFolder();
    if (ProjectPath.IsEmpty() || !FileSystem->ResolvePath(ProjectPath, OutProject) ||
        !FileSystem->ResolvePath(Configuration.BackupRootDirectory, OutRoot))
    {
        OutProject.clear();
    }
    OutProject = WithoutTrailingSlashes(OutProject);
    OutRoot = WithoutTrailingSlashes(OutRoot);
}

bool FileBackupManager::IsRestorableAfterRestart(const QRFY_FString& NormalizedPath) const
{
    std::wstring Project;
    std::wstring Root;
    ResolveProjectAndRoot(Project, Root);
    BackupEntry Entry;
    Entry.OriginalPath = NormalizedPath;
    return UnsafeEntryReason(Entry, Project, Root).IsEmpty();
}

QRFY_FString FileBackupManager::ProjectFolder() const
{
    if (Engine == nullptr)
    {
        return QRFY_FString();
    }
    std::wstring ProjectFile = Engine->GetProjectFilePath();
    Engine->NormalizeFilename(&ProjectFile);
    const std::size_t Slash = ProjectFile.find_last_of(L'/');
    return Slash == std::wstring::npos ? QRFY_FString() : QRFY_FString(ProjectFile.substr(0, Slash + 1));
}

bool FileBackupManager::ResolveFolder(const std::wstring& Folder, std::wstring& OutResolved) const
{
    // A manifest's files lie in few folders: each is resolved once per reading.
    if (ResolvedFolders != nullptr)
    {
        if (const auto Found = ResolvedFolders->find(Folder); Found != ResolvedFolders->end())
        {
            OutResolved = Found->second.value_or(std::wstring());
            return Found->second.has_value();
        }
    }
    const bool bResolved = FileSystem->ResolvePath(Folder, OutResolved);
    if (ResolvedFolders != nullptr)
    {
        ResolvedFolders->emplace(Folder, bResolved ? std::optional<std::wstring>(OutResolved) : std::nullopt);
    }
    return bResolved;
}

QRFY_FString FileBackupManager::UnsafeEntryReason(const BackupEntry& Entry, const std::wstring& Project,
                                                  const std::wstring& BackupRoot) const
{
    // An entry may only name what a registration in this project could have produced: an
    // absolute, normalised original path without "." or ".." parts, and a copy directly inside
    // this session's folder.
    const std::wstring& Original = Entry.OriginalPath.GetData();
    if (Original.empty() || Original.front() != L'/' || Original.back() == L'/' ||
        Original.find(L'\0') != std::wstring::npos || HasDotSegment(Original) ||
        Normalize(Entry.OriginalPath) != Entry.OriginalPath)
    {
        return QRFY_FString(L"Skipped manifest entry with a malformed path");
    }
    const std::wstring& Copy = Entry.BackupPath.GetData();
    const std::wstring& Folder = SessionDirectory.GetData();
    if (!Copy.empty())
    {
        const std::wstring Name = Copy.size() > Folder.size() && Copy.compare(0, Folder.size(), Folder) == 0
                                      ? Copy.substr(Folder.size())
                                      : std::wstring(L"/");
        if (Name.find_first_of(std::wstring(L"/\0", 2)) != std::wstring::npos || Name == L"." || Name == L"..")
        {
            return QRFY_FString(L"Skipped manifest entry whose copy lies outside the session folder");
        }
    }
    // Where the file really is once the links on its way are followed; the file's own name is
    // not followed, as a restore replaces a link there instead of writing through it.
    const std::size_t Slash = Original.find_last_of(L'/');
    std::wstring Resolved;
    if (Project.empty() || !ResolveFolder(Original.substr(0, Slash + 1), Resolved) || Resolved.empty())
    {
        return QRFY_FString(L"Skipped manifest entry outside the project folder");
    }
    Resolved = WithoutTrailingSlashes(Resolved);
    Resolved += (Resolved.back() == L'/' ? L"" : L"/") + Original.substr(Slash + 1);
    if (!IsBelow(Resolved, Project))
    {
        return QRFY_FString(L"Skipped manifest entry outside the project folder");
    }
    if (Resolved == BackupRoot || IsBelow(Resolved, BackupRoot))
    {
        return QRFY_FString(L"Skipped manifest entry inside the backup folder");
    }
    return QRFY_FString();
}
} // namespace Quorify
