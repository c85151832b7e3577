// What a backup session lists, written to its manifest before its files change and read back, with the entries that
// point outside the session or the project refused.

#include "Backup/BackupSessionManifest.h"

#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupQuotes.h"
#include "Backup/BackupSession.h"
#include "Foundation/CaseFold.h"
#include "TextConversion.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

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

bool FBackedUpPackage::IsPackageFile(const QRFY_FString& Path)
{
    const std::wstring& Text = Path.GetData();
    const auto EndsWith = [&](std::wstring_view Extension) {
        return Text.size() > Extension.size() &&
               EqualsIgnoringCase(std::wstring_view(Text).substr(Text.size() - Extension.size()), Extension);
    };
    return EndsWith(L".uasset") || EndsWith(L".umap");
}

void BackupSessionManifest::Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const
{
    Session.Log(Level, Message, SourceFile, Line);
}

uint64_t BackupSessionManifest::Bytes() const
{
    return Budget.Bytes(TotalSize, !BackupEntries.empty(), !ModificationOrder.IsEmpty());
}

QRFY_FString BackupSessionManifest::DescribeUnsafe(const QRFY_FString& Path) const
{
    const auto Damaged = UnsafeDamage.find(Path);
    return Damaged == UnsafeDamage.end()
               ? Path
               : QRFY_FString::Printf(L"%s (its manifest entry is damaged: %s)", *BackupQuotes::Quote(Path),
                                      *BackupQuotes::Quote(Damaged->second));
}

bool BackupSessionManifest::HasFailedEntries() const
{
    if (!Unsafe.IsEmpty())
    {
        return true;
    }
    for (const auto& [Path, Entry] : BackupEntries)
    {
        if (Entry.State == EBackupEntryState::Failed)
        {
            return true;
        }
    }
    return false;
}

void BackupSessionManifest::Add(BackupEntry&& Entry, bool bOnDisk)
{
    const QRFY_FString Path = Entry.OriginalPath;
    TotalSize += Entry.OriginalSize;
    Budget.Count(Entry);
    const auto Placed = BackupEntries.emplace(Path, std::move(Entry)).first;
    if (!Placed->second.BackupPath.IsEmpty())
    {
        BackupPaths.insert(Placed->second.BackupPath.GetData());
    }
    ModificationOrder.Add(Placed->first);
    if (!bOnDisk)
    {
        DiskState.AddUnsaved();
    }
}

void BackupSessionManifest::ListPackage(const FBackedUpPackage& Package)
{
    BackedUpPackages.push_back(Package);
    ListedPackages.insert(Package.Name);
    DiskState.AddUnsavedPackage(Package.Name);
}

void BackupSessionManifest::NoteWrite(const QRFY_FString& Path, const QRFY_FString& Hash)
{
    const auto Found = BackupEntries.find(Path);
    if (Found == BackupEntries.end() || Found->second.WrittenHash == Hash)
    {
        return;
    }
    BackupEntry Noted = Found->second;
    Noted.WrittenHash = Hash;
    if (Budget.WithRoomKept(Bytes() - BackupManifest::EntryBytes(Found->second) + BackupManifest::EntryBytes(Noted),
                            TotalSize) > Budget.GetMaxBytes())
    {
        return;
    }
    Budget.Recount(Found->second, Noted);
    // Only the hash changes: the entry keeps its copy path where BackupPaths sees it.
    Found->second.WrittenHash = std::move(Noted.WrittenHash);
    DiskState.AddUnsavedWrite();
    if (OpenBatches == 0)
    {
        Save();
    }
}

bool BackupSessionManifest::AddKept(const FKeptFile& File)
{
    const bool bListed = std::any_of(Kept.begin(), Kept.end(), [&](const FKeptFile& Listed) {
        return Listed.Path == File.Path && Listed.KeptAs == File.KeptAs;
    });
    if (bListed)
    {
        return true;
    }
    const uint64_t Added = Kept.empty() ? BackupManifest::KeptFilesBytes({File}) : BackupManifest::KeptFileBytes(File);
    if (Budget.WithRoomKept(Bytes() + Added, TotalSize) > Budget.GetMaxBytes())
    {
        return false;
    }
    Budget.AddKeptBytes(Added);
    Kept.push_back(File);
    return true;
}

void BackupSessionManifest::Forget()
{
    BackupPaths.clear();
    BackupEntries.clear();
    DiskState.Reset();
    ModificationOrder.Empty();
    UnlistedOrderPaths.clear();
    TotalSize = 0;
    Unsafe = QRFY_TArray<QRFY_FString>();
    UnsafeDamage.clear();
    Budget.Forget();
    ProjectAndRoot.reset();
    BackedUpPackages.clear();
    ListedPackages.clear();
    Damage = QRFY_FString();
    Kept.clear();
}

void BackupSessionManifest::Recount()
{
    Budget.Recount(Session.Id(), Session.Directory(), Session.Config(), BackupEntries, ModificationOrder,
                   BackedUpPackages, Kept);
}

bool BackupSessionManifest::Save()
{
    // A manifest read with entries left out as unsafe is kept as it is: written again it would lose them, and with
    // them the record of files the session has not put back.
    if (!Session.IsActive() || !Unsafe.IsEmpty())
    {
        return false;
    }
    const QRFY_FString Path = Session.Directory() + BackupManifest::FileName;
    try
    {
        if (!Session.IsFolderIntact())
        {
            QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to save manifest: %s is no longer a folder of its own",
                                                       *Session.Directory()));
            DiskState.MarkWriteFailed();
            return false;
        }
        // Written as it is made: a manifest lists every file of the run.
        const auto Produce = [&](const IBackupFileSystem::FPut& Put) {
            return BackupManifest::WriteInPieces(Session.Id(), Session.Directory(), TotalSize, Session.Config(),
                                                 BackupEntries, ModificationOrder, BackedUpPackages, Kept, Put);
        };
        if (!Session.Files().WriteFileInPieces(Path, Produce))
        {
            QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to save manifest: %s could not be written", *Path));
            DiskState.MarkWriteFailed();
            return false;
        }
        QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Saved backup manifest: %s", *Path));
    }
    catch (const std::exception& Error)
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to save manifest: %s", Utf8ToWide(Error.what()).c_str()));
        DiskState.MarkWriteFailed();
        return false;
    }
    DiskState.MarkCurrent();
    return true;
}

bool BackupSessionManifest::SaveListing(const BackupEntry& Entry)
{
    ModificationOrder.Add(BackupEntries.emplace(Entry.OriginalPath, Entry).first->first);
    TotalSize += Entry.OriginalSize;
    const bool bSaved = Save();
    TotalSize -= Entry.OriginalSize;
    ModificationOrder.RemoveAt(ModificationOrder.Num() - 1);
    BackupEntries.erase(Entry.OriginalPath);
    return bSaved;
}

bool BackupSessionManifest::SaveAfterRegistration()
{
    if (OpenBatches > 0)
    {
        return true;
    }
    const BackupManifestDiskState::FUnsaved Dropped = SaveUnsaved();
    return Dropped.Paths.IsEmpty() && Dropped.Packages.IsEmpty();
}

BackupManifestDiskState::FUnsaved BackupSessionManifest::SaveUnsaved()
{
    if (Save() || !DiskState.HasUnsaved())
    {
        return BackupManifestDiskState::FUnsaved();
    }
    // Not on disk, so not registered: their files must not change, and nothing of them stays in the session. The
    // manifest on disk is as it was before them.
    BackupManifestDiskState::FUnsaved Dropped = DiskState.TakeUnsaved(ModificationOrder);
    const bool bFolderIntact = Session.IsFolderIntact();
    for (int64_t Index = Dropped.Paths.Num() - 1; Index >= 0; --Index)
    {
        const QRFY_FString& Path = Dropped.Paths[static_cast<int32_t>(Index)];
        const auto Found = BackupEntries.find(Path);
        if (Found == BackupEntries.end())
        {
            continue;
        }
        const BackupEntry& Entry = Found->second;
        TotalSize -= Entry.OriginalSize;
        if (!Entry.BackupPath.IsEmpty())
        {
            BackupPaths.erase(std::wstring_view(Entry.BackupPath.GetData()));
            if (bFolderIntact)
            {
                Session.Files().RemoveFile(Entry.BackupPath);
            }
        }
        // Out of the order before its entry goes: the order holds the entry's key.
        for (int64_t Order = ModificationOrder.Num() - 1; Order >= 0; --Order)
        {
            if (ModificationOrder[static_cast<int32_t>(Order)] == Path)
            {
                ModificationOrder.RemoveAt(static_cast<int32_t>(Order));
                break;
            }
        }
        BackupEntries.erase(Found);
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Not backed up, as the manifest could not be written: %s", *Path));
    }
    // A package is listed once, and those not on disk were listed last.
    for (int64_t Index = Dropped.Packages.Num() - 1; Index >= 0; --Index)
    {
        const QRFY_FString& Name = Dropped.Packages[static_cast<int32_t>(Index)];
        if (!BackedUpPackages.empty() && BackedUpPackages.back().Name == Name)
        {
            ListedPackages.erase(Name);
            BackedUpPackages.pop_back();
        }
        QUORIFY_BACKUP_LOG(
            2, QRFY_FString::Printf(L"Package not listed, as the manifest could not be written: %s", *Name));
    }
    Recount();
    return Dropped;
}

QRFY_FString BackupSessionManifest::WriteFailure(const BackupManifestDiskState::FUnsaved& NotSaved) const
{
    QRFY_FString Message = QRFY_FString::Printf(L"Failed to save backup manifest: %s could not be written",
                                                *(Session.Directory() + BackupManifest::FileName));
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

BackupOperationResult BackupSessionManifest::EndBatch()
{
    BackupOperationResult Result;
    Result.Success = true;
    if (!DiskState.HasUnsaved() && DiskState.HasUnsavedWrites())
    {
        // Only what the run wrote is not on disk: no registration hangs on it.
        Save();
    }
    if (DiskState.HasUnsaved())
    {
        const BackupManifestDiskState::FUnsaved Dropped = SaveUnsaved();
        if (!Dropped.Paths.IsEmpty() || !Dropped.Packages.IsEmpty())
        {
            Result.Success = false;
            Result.FailedFiles = Dropped.Paths;
            Result.FailedFiles.Append(Dropped.Packages);
            Result.Message = WriteFailure(Dropped);
        }
    }
    return Result;
}

BackupSessionManifest::ERead BackupSessionManifest::Read(FLoaded& OutManifest, QRFY_FString& OutError)
{
    const QRFY_FString Path = Session.Directory() + BackupManifest::FileName;
    std::string Text;
    const EBackupReadResult ReadResult = Session.Files().ReadFile(Path, Budget.GetMaxBytes(), Text);
    if (ReadResult != EBackupReadResult::Read)
    {
        OutError = QRFY_FString(DescribeReadFailure(ReadResult, Path, Budget.GetMaxBytes()));
        return ReadResult == EBackupReadResult::Missing  ? ERead::Missing
               : ReadResult == EBackupReadResult::Failed ? ERead::Unreadable
                                                         : ERead::Failed;
    }
    try
    {
        // Everything is read and checked before the session changes: a failed read leaves it as it was.
        OutManifest.Parsed = BackupManifest::Parse(Text, Session.Config());
        std::wstring Project;
        std::wstring Root;
        ResolveProjectAndRootAnew(Project, Root);
        // Each folder of the entries is resolved once while they are read.
        std::map<std::wstring, std::optional<std::wstring>> Folders;
        ResolvedFolders = &Folders;
        struct FForgetFolders
        {
            std::map<std::wstring, std::optional<std::wstring>>*& Folders;
            ~FForgetFolders() { Folders = nullptr; }
        } const ForgetFolders{ResolvedFolders};
        VetEntries(OutManifest, Project, Root);
        return ERead::Loaded;
    }
    catch (const std::exception& Error)
    {
        // The parser's description quotes what it last read, which may be as large as the manifest.
        OutError = BackupQuotes::QuoteUtf8(Error.what());
        return ERead::Failed;
    }
}

void BackupSessionManifest::VetEntries(FLoaded& Manifest, const std::wstring& Project, const std::wstring& Root) const
{
    // An entry with a value of the wrong type is left out: its file is not put back, and the session is not whole.
    for (const FParsedBackupManifest::FDamagedEntry& Damaged : Manifest.Parsed.DamagedEntries)
    {
        const QRFY_FString Shown = !Damaged.Path.IsEmpty()
                                       ? Damaged.Path
                                       : QRFY_FString::Printf(L"%s%s, entry %d", *Session.Directory(),
                                                              BackupManifest::FileName, Damaged.Index + 1);
        Manifest.Skipped.Add(QRFY_FString::Printf(L"Skipped a damaged manifest entry (%s): %s",
                                                  *BackupQuotes::Quote(Damaged.What), *BackupQuotes::Quote(Shown)));
        Manifest.SkippedPaths.Add(Shown);
        Manifest.Damage.insert_or_assign(Shown, Damaged.What);
    }
    // A file named by two entries has two stories of its backup, and which is true cannot be told: neither is
    // acted on.
    std::map<QRFY_FString, int32_t> Named;
    for (const BackupEntry& Entry : Manifest.Parsed.Entries)
    {
        ++Named[Entry.OriginalPath];
    }
    for (BackupEntry& Entry : Manifest.Parsed.Entries)
    {
        int32_t& Count = Named[Entry.OriginalPath];
        if (Count > 1 || Count < 0)
        {
            if (Count > 1)
            {
                Manifest.Skipped.Add(QRFY_FString::Printf(L"Skipped manifest entries naming one file more "
                                                          L"than once, which is ambiguous: %s",
                                                          *BackupQuotes::Quote(Entry.OriginalPath)));
                Manifest.SkippedPaths.Add(Entry.OriginalPath);
                Count = -1;
            }
            continue;
        }
        const QRFY_FString Reason = UnsafeEntryReason(Entry, Project, Root);
        if (Reason.IsEmpty())
        {
            const QRFY_FString Key = Entry.OriginalPath;
            Manifest.Entries.insert_or_assign(Key, std::move(Entry));
        }
        else
        {
            Manifest.Skipped.Add(QRFY_FString::Printf(L"%s: %s", *Reason, *BackupQuotes::Quote(Entry.OriginalPath)));
            Manifest.SkippedPaths.Add(Entry.OriginalPath);
        }
    }
}

void BackupSessionManifest::Apply(FLoaded&& Manifest)
{
    // Reported under the configuration in force: the file cannot silence what is said about it.
    for (const QRFY_FString& Line : Manifest.Skipped)
    {
        QUORIFY_BACKUP_LOG(3, Line);
    }
    if (Manifest.Parsed.SessionId.has_value())
    {
        Session.SetId(*Manifest.Parsed.SessionId);
    }
    if (Manifest.Parsed.TotalBackupSize.has_value())
    {
        TotalSize = *Manifest.Parsed.TotalBackupSize;
    }
    Session.SetConfig(Manifest.Parsed.Configuration);
    BackupPaths.clear();
    BackupEntries = std::move(Manifest.Entries);
    for (const auto& [Path, Entry] : BackupEntries)
    {
        BackupPaths.insert(Entry.BackupPath.GetData());
    }
    ModificationOrder.Empty();
    UnlistedOrderPaths.clear();
    for (const QRFY_FString& Path : Manifest.Parsed.ModificationOrder)
    {
        const auto Found = BackupEntries.find(Path);
        ModificationOrder.Add(Found != BackupEntries.end() ? Found->first : *UnlistedOrderPaths.insert(Path).first);
    }
    ApplyPackages(std::move(Manifest.Parsed.Packages), std::move(Manifest.Parsed.PackagesDamage));
    // The list only names what was kept; a damaged part of it is left out and said, the files stay where they are.
    if (!Manifest.Parsed.KeptFilesDamage.IsEmpty())
    {
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Left out part of the manifest's list of kept files: %s",
                                                   *Manifest.Parsed.KeptFilesDamage));
    }
    Kept = std::move(Manifest.Parsed.KeptFiles);
    Unsafe = std::move(Manifest.SkippedPaths);
    UnsafeDamage = std::move(Manifest.Damage);
    Budget.Forget();
    ProjectAndRoot.reset();
    DiskState.MarkCurrent();
    Recount();
}

void BackupSessionManifest::ApplyPackages(std::vector<FBackedUpPackage>&& Read, QRFY_FString&& ReadDamage)
{
    // The list only words what an undo says of the packages: what cannot be true of it is left out and said.
    BackedUpPackages.clear();
    ListedPackages.clear();
    Damage = std::move(ReadDamage);
    if (!Damage.IsEmpty())
    {
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Left out part of the manifest's list of packages: %s", *Damage));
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
        if (!Package.File.IsEmpty() && !FBackedUpPackage::IsPackageFile(Package.File))
        {
            // A file that no package is saved to (a source, say) is not the package's, whatever the list says.
            QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"The manifest lists %s as the file of package %s, which is no "
                                                       L"package's file: the package's file is not known",
                                                       *BackupQuotes::Quote(Package.File),
                                                       *BackupQuotes::Quote(Package.Name)));
            Package.File = QRFY_FString();
        }
        BackedUpPackages.push_back(std::move(Package));
    }
}

QRFY_TArray<QRFY_FString> BackupSessionManifest::PackagesNotBackedUp() const
{
    QRFY_TArray<QRFY_FString> NotBackedUp;
    for (const FBackedUpPackage& Package : BackedUpPackages)
    {
        if (Package.File.IsEmpty())
        {
            NotBackedUp.Add(Package.Name + L": the editor names no file for it");
        }
        else if (!FBackedUpPackage::IsPackageFile(Package.File))
        {
            NotBackedUp.Add(
                QRFY_FString::Printf(L"%s: its file %s is no package's file", *Package.Name, *Package.File));
        }
        else if (!BackupEntries.contains(Package.File))
        {
            NotBackedUp.Add(
                QRFY_FString::Printf(L"%s: its file %s is outside the project folder", *Package.Name, *Package.File));
        }
    }
    return NotBackedUp;
}

void BackupSessionManifest::ResolveProjectAndRoot(std::wstring& OutProject, std::wstring& OutRoot) const
{
    if (ProjectAndRoot)
    {
        OutProject = ProjectAndRoot->first;
        OutRoot = ProjectAndRoot->second;
        return;
    }
    ResolveProjectAndRootAnew(OutProject, OutRoot);
    if (!OutProject.empty())
    {
        ProjectAndRoot.emplace(OutProject, OutRoot);
    }
}

void BackupSessionManifest::ResolveProjectAndRootAnew(std::wstring& OutProject, std::wstring& OutRoot) const
{
    OutProject.clear();
    OutRoot.clear();
    const QRFY_FString ProjectPath = Session.ProjectFolder();
    if (ProjectPath.IsEmpty() || !Session.Files().ResolvePath(ProjectPath, OutProject) ||
        !Session.Files().ResolvePath(Session.Config().BackupRootDirectory, OutRoot))
    {
        OutProject.clear();
    }
    OutProject = WithoutTrailingSlashes(OutProject);
    OutRoot = WithoutTrailingSlashes(OutRoot);
}

bool BackupSessionManifest::IsRestorableAfterRestart(const QRFY_FString& NormalizedPath) const
{
    std::wstring Project;
    std::wstring Root;
    ResolveProjectAndRoot(Project, Root);
    BackupEntry Entry;
    Entry.OriginalPath = NormalizedPath;
    return UnsafeEntryReason(Entry, Project, Root).IsEmpty();
}

bool BackupSessionManifest::ResolveFolder(const std::wstring& Folder, std::wstring& OutResolved) const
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
    const bool bResolved = Session.Files().ResolvePath(Folder, OutResolved);
    if (ResolvedFolders != nullptr)
    {
        ResolvedFolders->emplace(Folder, bResolved ? std::optional<std::wstring>(OutResolved) : std::nullopt);
    }
    return bResolved;
}

QRFY_FString BackupSessionManifest::WhyLinkCannotBePutBack(const QRFY_FString& Path, const FBackupFileStatus& Status,
                                                           const std::wstring& Project, const std::wstring& Root,
                                                           QRFY_FString& OutTarget) const
{
    OutTarget = QRFY_FString();
    std::wstring Resolved;
    if (!Session.Files().ResolvePath(Path, Resolved))
    {
        // Taken for the file's own path: a put back then writes at it, replacing a link there, and refuses one on the
        // way to its folder.
        return QRFY_FString();
    }
    if (Status.bIsSymbolicLink && !Status.bExists)
    {
        return QRFY_FString(L"it is a symbolic link to nothing");
    }
    Resolved = WithoutTrailingSlashes(Resolved);
    if (Resolved == Path.GetData())
    {
        return QRFY_FString();
    }
    OutTarget = QRFY_FString(Resolved);
    if (!IsBelow(Resolved, Project))
    {
        return QRFY_FString::Printf(
            L"it leads through a symbolic link to %s, outside the project folder, where an undo "
            L"may not write",
            Resolved.c_str());
    }
    if (Resolved == Root || IsBelow(Resolved, Root))
    {
        return QRFY_FString::Printf(L"it leads through a symbolic link to %s, inside the backup folder, where an undo "
                                    L"may not write",
                                    Resolved.c_str());
    }
    return QRFY_FString();
}

bool BackupSessionManifest::LeadsElsewhere(const QRFY_FString& Path) const
{
    std::wstring Resolved;
    return !Session.Files().ResolvePath(Path, Resolved) || WithoutTrailingSlashes(Resolved) != Path.GetData();
}

QRFY_FString BackupSessionManifest::UnsafeEntryReason(const BackupEntry& Entry, const std::wstring& Project,
                                                      const std::wstring& BackupRoot) const
{
    // An entry may only name what a registration in this project could have produced: an absolute, normalised original
    // path without "." or ".." parts, and a copy directly inside this session's folder; where a link on its way leads,
    // a path of the same kind.
    const std::wstring& Original = Entry.OriginalPath.GetData();
    if (IsMalformedPath(Original))
    {
        return QRFY_FString(L"Skipped manifest entry with a malformed path");
    }
    const std::wstring& Copy = Entry.BackupPath.GetData();
    const std::wstring& Folder = Session.Directory().GetData();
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
    if (const QRFY_FString Reason = PlaceReason(Original, Project, BackupRoot); !Reason.IsEmpty())
    {
        return Reason;
    }
    const std::wstring& Target = Entry.LinkTarget.GetData();
    if (Target.empty())
    {
        return QRFY_FString();
    }
    return IsMalformedPath(Target) ? QRFY_FString(L"Skipped manifest entry whose link leads to a malformed path")
                                   : PlaceReason(Target, Project, BackupRoot);
}

bool BackupSessionManifest::IsMalformedPath(const std::wstring& Path) const
{
    return Path.empty() || Path.front() != L'/' || Path.back() == L'/' || Path.find(L'\0') != std::wstring::npos ||
           HasDotSegment(Path) || Session.Normalize(QRFY_FString(Path)).GetData() != Path;
}

QRFY_FString BackupSessionManifest::PlaceReason(const std::wstring& Path, const std::wstring& Project,
                                                const std::wstring& BackupRoot) const
{
    // Where the file really is once the links on its way are followed; the file's own name is not followed, as a
    // restore replaces a link there instead of writing through it (unless the entry says where a link there leads,
    // which is checked as a path of its own).
    const std::size_t Slash = Path.find_last_of(L'/');
    std::wstring Resolved;
    if (Project.empty() || !ResolveFolder(Path.substr(0, Slash + 1), Resolved) || Resolved.empty())
    {
        return QRFY_FString(L"Skipped manifest entry outside the project folder");
    }
    Resolved = WithoutTrailingSlashes(Resolved);
    Resolved += (Resolved.back() == L'/' ? L"" : L"/") + Path.substr(Slash + 1);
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
