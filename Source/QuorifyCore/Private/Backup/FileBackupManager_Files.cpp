// Backing up single files into the session folder and restoring them, with hashes checked and new files removed.

#include "Backup/FileBackupManager.h"

#include "Backup/BackupContentHash.h"
#include "Backup/BackupCopyNames.h"
#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupManifest.h"
#include "Backup/BackupQuotes.h"
#include "Backup/BackupSessionFolders.h"
#include "Foundation/CaseFold.h"

#include <limits>
#include <map>
#include <set>
#include <string_view>

namespace Quorify
{
namespace
{
QRFY_TArray<QRFY_FString> OnlyPath(const QRFY_FString& Path)
{
    QRFY_TArray<QRFY_FString> Paths;
    Paths.Add(Path);
    return Paths;
}

bool ExceedsLimit(uint64_t Total, uint64_t Size, uint64_t MaxMegabytes)
{
    constexpr uint64_t Megabyte = 1048576;
    const uint64_t Limit = MaxMegabytes > std::numeric_limits<uint64_t>::max() / Megabyte
                               ? std::numeric_limits<uint64_t>::max()
                               : MaxMegabytes * Megabyte;
    return Total > Limit || Size > Limit - Total;
}

// What a numbered copy name (Attempt "~N" after it, or a hash before a shortened one) may add to the first name of a
// path, in the manifest's text.
constexpr uint64_t NumberedCopyNameBytes = 32;
// The most digits a backup size can take in the manifest.
constexpr uint64_t MaxDigits = 20;

// The manifest of Bytes with room Reserved kept for files to come, whose sizes may give the backup size, now Total, its
// most digits.
uint64_t BytesWithRoomKept(uint64_t Bytes, uint64_t Reserved, uint64_t Total)
{
    return Bytes + Reserved + (Reserved > 0 ? MaxDigits - BackupManifest::DigitCount(Total) : 0);
}
} // namespace

QRFY_FString FileBackupManager::ManifestLimitMessage() const
{
    return QRFY_FString::Printf(L"Backup manifest size limit exceeded: the manifest of a backup session may take at "
                                L"most %llu bytes",
                                static_cast<unsigned long long>(MaxManifestBytes));
}

uint64_t FileBackupManager::GetManifestBytes() const
{
    return ManifestEmptyBytes + BackupManifest::DigitCount(TotalBackupSize) - 1 +
           (BackupEntries.empty() ? 0 : BackupManifest::FirstElementBytes + ManifestEntryBytes) +
           (ModificationOrder.IsEmpty() ? 0 : BackupManifest::FirstElementBytes + ManifestOrderBytes) +
           ManifestPackagesBytes;
}

uint64_t FileBackupManager::ManifestBytesWith(const BackupEntry& Entry, uint64_t Total) const
{
    const auto Reserved = ManifestReserve.find(Entry.OriginalPath);
    const uint64_t Kept = ManifestReserveBytes - (Reserved != ManifestReserve.end() ? Reserved->second : 0);
    return ManifestEmptyBytes + BackupManifest::DigitCount(Total) - 1 + BackupManifest::FirstElementBytes +
           ManifestEntryBytes + BackupManifest::EntryBytes(Entry) + BackupManifest::FirstElementBytes +
           ManifestOrderBytes + BackupManifest::OrderBytes(Entry.OriginalPath) + ManifestPackagesBytes + Kept +
           (Kept > 0 ? MaxDigits - BackupManifest::DigitCount(Total) : 0);
}

uint64_t FileBackupManager::GetManifestBytesWithRoomKept() const
{
    return BytesWithRoomKept(GetManifestBytes(), ManifestReserveBytes, TotalBackupSize);
}

void FileBackupManager::RecountManifest()
{
    ManifestEmptyBytes = BackupManifest::EmptyBytes(SessionId, SessionDirectory, 0, Configuration);
    ManifestEntryBytes = 0;
    for (const auto& [Path, Entry] : BackupEntries)
    {
        ManifestEntryBytes += BackupManifest::EntryBytes(Entry);
    }
    ManifestOrderBytes = 0;
    for (const QRFY_FString& Path : ModificationOrder)
    {
        ManifestOrderBytes += BackupManifest::OrderBytes(Path);
    }
    ManifestPackagesBytes = BackupManifest::PackagesBytes(Packages);
}

BackupOperationResult FileBackupManager::ReserveManifestRoom(const QRFY_TArray<QRFY_FString>& Paths)
{
    if (!SessionActive)
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    std::map<QRFY_FString, uint64_t> Added;
    uint64_t AddedBytes = 0;
    for (const QRFY_FString& Path : Paths)
    {
        const QRFY_FString Normalized = Normalize(Path);
        if (BackupEntries.contains(Normalized) || ManifestReserve.contains(Normalized) || Added.contains(Normalized))
        {
            continue;
        }
        // The largest entry the path can have: a copy, a whole hash, the largest numbers; and, should it be the first
        // entry and path, the lists' opening.
        BackupEntry Largest;
        Largest.OriginalPath = Normalized;
        Largest.BackupPath = MakeUniqueBackupPath(Normalized);
        Largest.ContentHash = QRFY_FString(std::wstring(16, L'f'));
        Largest.OriginalSize = std::numeric_limits<uint64_t>::max();
        Largest.OriginalTimestamp = std::numeric_limits<uint64_t>::max();
        Largest.State = EBackupEntryState::Registered;
        const uint64_t Bytes = BackupManifest::EntryBytes(Largest) + BackupManifest::OrderBytes(Normalized) +
                               NumberedCopyNameBytes + 2 * BackupManifest::FirstElementBytes;
        Added.emplace(Normalized, Bytes);
        AddedBytes += Bytes;
    }
    const uint64_t Reserved = ManifestReserveBytes + AddedBytes;
    const uint64_t Needed = BytesWithRoomKept(GetManifestBytes(), Reserved, TotalBackupSize);
    if (Needed > MaxManifestBytes)
    {
        Result.Message = QRFY_FString::Printf(L"%s, and with room for %d more files it would take up to %llu",
                                              *ManifestLimitMessage(), static_cast<int32_t>(Added.size()),
                                              static_cast<unsigned long long>(Needed));
        return Result;
    }
    ManifestReserve.merge(Added);
    ManifestReserveBytes = Reserved;
    Result.Success = true;
    return Result;
}

BackupOperationResult FileBackupManager::RegisterFileForBackup(const QRFY_FString& Path)
{
    if (!SessionActive)
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    const QRFY_FString Normalized = Normalize(Path);
    if (BackupEntries.contains(Normalized))
    {
        Result.Success = true;
        return Result;
    }
    if (!UnsafeEntries.IsEmpty())
    {
        // Its manifest is not written again (SaveManifest): a registration would not be on disk.
        Result.Message = L"Backup session holds manifest entries left out as unsafe; no file is registered in it";
        return Result;
    }
    BackupEntry Entry;
    Entry.OriginalPath = Normalized;
    FBackupFileStatus Status;
    if (!FileSystem->GetStatus(Normalized, Status))
    {
        // A file whose existence is unknown must not be taken for a new one: undoing the run
        // would delete it.
        Result.Message = QRFY_FString::Printf(L"Failed to create backup of: %s", *Normalized);
        return Result;
    }
    if (Status.bExists && !Status.bIsRegularFile)
    {
        // A folder or a pipe is no file to copy, nor to read for a hash.
        Result.Message = QRFY_FString::Printf(L"Failed to create backup of: %s", *Normalized);
        return Result;
    }
    if (Status.bExists)
    {
        Entry.FileExistedBeforeBackup = true;
        Entry.WasReadOnly = !Status.bOwnerWritable;
        Entry.OriginalSize = Status.Size;
        Entry.OriginalTimestamp = Status.LastWriteSeconds;
        if (ExceedsLimit(TotalBackupSize, Entry.OriginalSize, Configuration.MaxBackupSizeMB))
        {
            Result.Message = L"Backup size limit exceeded";
            return Result;
        }
        Entry.BackupPath = MakeUniqueBackupPath(Normalized);
        if (Configuration.VerifyBackupIntegrity)
        {
            // What the copy must hold, read before it is made. A file that could not be read has no hash to compare:
            // nothing could be verified.
            Entry.ContentHash = ComputeFileHash(Normalized);
            if (Entry.ContentHash.IsEmpty())
            {
                Result.Message = QRFY_FString::Printf(L"Backup integrity verification failed for: %s", *Normalized);
                return Result;
            }
        }
    }
    Entry.State = EBackupEntryState::Registered;
    // Every manifest the session writes must be readable back: a registration that would make it too large is
    // refused, before its file is changed.
    if (ManifestBytesWith(Entry, TotalBackupSize + Entry.OriginalSize) > MaxManifestBytes)
    {
        Result.Message = ManifestLimitMessage();
        return Result;
    }
    // The session's first copy is listed in a manifest before it is made: copies with no manifest that lists them would
    // leave which files the run changed unknown. Killed before the copy is whole, the next start finds the file as the
    // entry says, which needs no copy.
    const bool bListedBeforeCopy = !Entry.BackupPath.IsEmpty() && !ManifestOnDisk.IsOnDisk();
    if (bListedBeforeCopy && !SaveManifestListing(Entry))
    {
        Result.Message = ManifestWriteFailure({OnlyPath(Normalized), {}});
        return Result;
    }
    if (!Entry.BackupPath.IsEmpty())
    {
        // Copies go only into the session's own folder, never through a link put in its place.
        const bool bCopied = IsSessionFolderIntact() && CopyToBackup(Normalized, Entry.BackupPath);
        const bool bVerified =
            bCopied && (!Configuration.VerifyBackupIntegrity || Entry.ContentHash == ComputeFileHash(Entry.BackupPath));
        if (!bVerified)
        {
            if (bListedBeforeCopy)
            {
                // The manifest on disk lists a registration that failed: written again without it once its copy is
                // gone; else it stays behind the session until its next write.
                bool bCopyGone = false;
                if (IsSessionFolderIntact())
                {
                    FileSystem->RemoveFile(Entry.BackupPath);
                    FBackupFileStatus Copy;
                    bCopyGone = FileSystem->GetStatus(Entry.BackupPath, Copy) && !Copy.bExists && !Copy.bIsSymbolicLink;
                }
                if (!bCopyGone || !SaveManifest())
                {
                    ManifestOnDisk.MarkWriteFailed();
                }
            }
            Result.Message = bCopied
                                 ? QRFY_FString::Printf(L"Backup integrity verification failed for: %s", *Normalized)
                                 : QRFY_FString::Printf(L"Failed to create backup of: %s", *Normalized);
            return Result;
        }
    }
    TotalBackupSize += Entry.OriginalSize;
    if (Entry.FileExistedBeforeBackup)
    {
        QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Backed up: %s -> %s", *Normalized, *Entry.BackupPath));
    }
    else
    {
        QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Registered new file: %s", *Normalized));
    }
    if (!Entry.BackupPath.IsEmpty())
    {
        BackupPaths.insert(Entry.BackupPath);
    }
    ManifestEntryBytes += BackupManifest::EntryBytes(Entry);
    ManifestOrderBytes += BackupManifest::OrderBytes(Normalized);
    if (const auto Reserved = ManifestReserve.find(Normalized); Reserved != ManifestReserve.end())
    {
        ManifestReserveBytes -= Reserved->second;
        ManifestReserve.erase(Reserved);
    }
    BackupEntries.emplace(Normalized, std::move(Entry));
    ModificationOrder.Add(Normalized);
    // Listed before its copy, the entry is on disk already.
    if (!bListedBeforeCopy)
    {
        ManifestOnDisk.AddUnsaved(Normalized);
        if (!SaveManifestAfterRegistration())
        {
            Result.Message = ManifestWriteFailure({OnlyPath(Normalized), {}});
            return Result;
        }
    }
    Result.BackedUpFiles.Add(Normalized);
    Result.Success = true;
    return Result;
}

bool FileBackupManager::SaveManifestListing(const BackupEntry& Entry)
{
    BackupEntries.emplace(Entry.OriginalPath, Entry);
    ModificationOrder.Add(Entry.OriginalPath);
    TotalBackupSize += Entry.OriginalSize;
    const bool bSaved = SaveManifest();
    TotalBackupSize -= Entry.OriginalSize;
    ModificationOrder.RemoveAt(ModificationOrder.Num() - 1);
    BackupEntries.erase(Entry.OriginalPath);
    return bSaved;
}

BackupOperationResult FileBackupManager::RegisterFilesForBackup(const QRFY_TArray<QRFY_FString>& Paths)
{
    BackupOperationResult Result;
    Result.Success = true;
    // Nothing of the list is changed here, so one manifest write covers it.
    ManifestBatch Batch(*this);
    QRFY_TArray<QRFY_FString> Registered;
    for (const QRFY_FString& Path : Paths)
    {
        if (RegisterFileForBackup(Path).Success)
        {
            Registered.Add(Path);
        }
        else
        {
            Result.FailedFiles.Add(Path);
            Result.Success = false;
        }
    }
    // A registration whose manifest could not be written is undone: it failed too.
    const BackupOperationResult Saved = Batch.End();
    for (const QRFY_FString& Path : Registered)
    {
        const bool bSaved = Saved.Success || !Saved.FailedFiles.Contains(Normalize(Path));
        (bSaved ? Result.RestoredFiles : Result.FailedFiles).Add(Path);
        Result.Success = Result.Success && bSaved;
    }
    return Result;
}

BackupOperationResult FileBackupManager::RegisterPackageForBackup(const FBackedUpPackage& Package)
{
    if (!SessionActive)
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    if (ListedPackages.contains(Package.Name))
    {
        Result.Success = true;
        return Result;
    }
    const FBackedUpPackage Listed{Package.Name, Package.File.IsEmpty() ? QRFY_FString() : Normalize(Package.File)};
    // The list counts toward the manifest's bound like every entry.
    const uint64_t ListedBytes =
        Packages.empty() ? BackupManifest::PackagesBytes({Listed}) : BackupManifest::PackageBytes(Listed);
    if (BytesWithRoomKept(GetManifestBytes() + ListedBytes, ManifestReserveBytes, TotalBackupSize) > MaxManifestBytes)
    {
        Result.Message = ManifestLimitMessage();
        return Result;
    }
    ManifestBatch Batch(*this);
    // The listing's bytes are counted while its file registers, so that the manifest stays within its bound with both;
    // the listing itself follows once the file is backed up, so that a manifest written meanwhile does not list it.
    ManifestPackagesBytes += ListedBytes;
    // Only a package's file that a session read back may restore is backed up: one the next start would leave out as
    // unsafe would keep that session from being rolled back.
    if (!Listed.File.IsEmpty() && IsPackageFile(Listed.File) && IsRestorableAfterRestart(Listed.File))
    {
        Result = RegisterFileForBackup(Listed.File);
        if (!Result.Success)
        {
            ManifestPackagesBytes -= ListedBytes;
            return Result;
        }
    }
    Packages.push_back(Listed);
    ListedPackages.insert(Listed.Name);
    ManifestOnDisk.AddUnsavedPackage(Listed.Name);
    Result.Success = true;
    // Inside a caller's batch, the listing goes on disk at that batch's end.
    if (OpenManifestBatches > 1)
    {
        return Result;
    }
    const BackupOperationResult Saved = Batch.End();
    return Saved.Success ? Result : Saved;
}

QRFY_TArray<QRFY_FString> FileBackupManager::PackagesNotBackedUp() const
{
    QRFY_TArray<QRFY_FString> NotBackedUp;
    for (const FBackedUpPackage& Package : Packages)
    {
        if (Package.File.IsEmpty())
        {
            NotBackedUp.Add(Package.Name + L": the editor names no file for it");
        }
        else if (!IsPackageFile(Package.File))
        {
            NotBackedUp.Add(QRFY_FString::Printf(L"%s: its file %s is no package's file", *Package.Name,
                                                 *Package.File));
        }
        else if (!BackupEntries.contains(Package.File))
        {
            NotBackedUp.Add(QRFY_FString::Printf(L"%s: its file %s is outside the project folder", *Package.Name,
                                                 *Package.File));
        }
    }
    return NotBackedUp;
}

bool FileBackupManager::IsPackageFile(const QRFY_FString& Path)
{
    const std::wstring& Text = Path.GetData();
    const auto EndsWith = [&](std::wstring_view Extension) {
        return Text.size() > Extension.size() &&
               EqualsIgnoringCase(std::wstring_view(Text).substr(Text.size() - Extension.size()), Extension);
    };
    return EndsWith(L".uasset") || EndsWith(L".umap");
}

bool FileBackupManager::RestoreSingleFile(const BackupEntry& Entry)
{
    // The copy is checked before the file is touched: a copy that is not what was backed up (or a
    // link put in its place, or a second name of a file elsewhere) leaves the file as it is. The file
    // is replaced by a new one, so a link standing in its place is replaced too, never written
    // through, and its read-only state does not stand in the way.
    FBackupFileStatus Copy;
    if (!FileSystem->GetStatus(Entry.BackupPath, Copy) || !Copy.bIsRegularFile || Copy.bIsSymbolicLink ||
        Copy.LinkCount != 1)
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Backup copy missing or not a plain file: %s", *Entry.BackupPath));
        return false;
    }
    if (Configuration.VerifyBackupIntegrity && !VerifyBackup(Entry))
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Backup copy does not match the file that was backed up, "
                                                   L"file left as it is: %s",
                                                   *Entry.BackupPath));
        return false;
    }
    if (!FileSystem->CopyFile(Entry.BackupPath, Entry.OriginalPath))
    {
        return false;
    }
    // The copy carries the backup's permissions, so the file's read-only state is set either way.
    FileSystem->SetOwnerWritable(Entry.OriginalPath, !(Configuration.PreserveReadOnlyState && Entry.WasReadOnly));
    if (Configuration.VerifyBackupIntegrity)
    {
        const QRFY_FString Hash = ComputeFileHash(Entry.OriginalPath);
        if (Hash.IsEmpty() || Hash != Entry.ContentHash)
        {
            return false;
        }
    }
    return true;
}

std::optional<bool> FileBackupManager::DeleteNewFile(const QRFY_FString& Path)
{
    FBackupFileStatus Status;
    if (!FileSystem->GetStatus(Path, Status))
    {
        // Not knowing whether the file is there is a failure, not an absent file.
        return false;
    }
    if (!Status.bExists)
    {
        return std::nullopt;
    }
    if (Status.bIsDirectory && !Status.bIsSymbolicLink)
    {
        // Only files are removed: a folder standing where a new file was registered is left as it is, and the file
        // counts as not deleted.
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"A folder stands where a new file was registered, and only files "
                                                   L"are removed: %s",
                                                   *Path));
        return false;
    }
    FileSystem->SetOwnerWritable(Path, true);
    return FileSystem->RemoveFile(Path);
}

std::optional<FileBackupManager::EPutBack> FileBackupManager::PutBackWithoutCopy(const BackupEntry& Entry)
{
    // Nothing is written for a file the run did not change, so that a restore on a full disk does not fail for it.
    FBackupFileStatus Status;
    if (!Configuration.VerifyBackupIntegrity || Entry.ContentHash.IsEmpty() ||
        !FileSystem->GetStatus(Entry.OriginalPath, Status) || !Status.bIsRegularFile || Status.bIsSymbolicLink ||
        ComputeFileHash(Entry.OriginalPath) != Entry.ContentHash)
    {
        return std::nullopt;
    }
    const bool bWritable = !(Configuration.PreserveReadOnlyState && Entry.WasReadOnly);
    if (Status.bOwnerWritable == bWritable)
    {
        return EPutBack::Unchanged;
    }
    return FileSystem->SetOwnerWritable(Entry.OriginalPath, bWritable) ? std::optional(EPutBack::Restored)
                                                                       : std::nullopt;
}

bool FileBackupManager::IsToPutBack(const BackupEntry& Entry)
{
    return Entry.State != EBackupEntryState::Restored;
}

FileBackupManager::EPutBack FileBackupManager::PutBack(BackupEntry& Entry, BackupOperationResult& Result)
{
    const QRFY_FString& Path = Entry.OriginalPath;
    EPutBack Outcome = EPutBack::Failed;
    if (Entry.FileExistedBeforeBackup)
    {
        const std::optional<EPutBack> WithoutCopy = PutBackWithoutCopy(Entry);
        Outcome = WithoutCopy == EPutBack::Unchanged         ? EPutBack::Unchanged
                  : WithoutCopy || RestoreSingleFile(Entry) ? EPutBack::Restored
                                                            : EPutBack::Failed;
    }
    else if (const std::optional<bool> Deleted = DeleteNewFile(Path))
    {
        Outcome = *Deleted ? EPutBack::Deleted : EPutBack::Failed;
    }
    else
    {
        Outcome = EPutBack::Unchanged;
    }
    if (Outcome == EPutBack::Unchanged)
    {
        // Nothing to write; an entry that failed before is as it should be now.
        if (Entry.State == EBackupEntryState::Failed)
        {
            Entry.State = EBackupEntryState::Restored;
        }
        return EPutBack::Unchanged;
    }
    Entry.State = Outcome == EPutBack::Failed ? EBackupEntryState::Failed : EBackupEntryState::Restored;
    (Outcome == EPutBack::Failed ? Result.FailedFiles : Result.RestoredFiles).Add(Path);
    switch (Outcome)
    {
    case EPutBack::Restored:
        QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Restored: %s", *Path));
        break;
    case EPutBack::Deleted:
        QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Deleted new file: %s", *Path));
        break;
    default:
        QUORIFY_BACKUP_LOG(2, Entry.FileExistedBeforeBackup ? QRFY_FString::Printf(L"FAILED to restore: %s", *Path)
                                                            : QRFY_FString::Printf(L"FAILED to delete: %s", *Path));
        break;
    }
    return Outcome;
}

BackupOperationResult FileBackupManager::RestoreAllBackups()
{
    if (!SessionActive)
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    Result.Success = true;
    QUORIFY_BACKUP_LOG(5, L"Beginning restoration of all backups");
    // Entries of a loaded manifest left out as unsafe cannot be restored: the restore is not whole.
    for (const QRFY_FString& Path : UnsafeEntries)
    {
        Result.FailedFiles.Add(Path);
        Result.Success = false;
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Left as it is, as its manifest entry is unsafe: %s", *Path));
    }
    for (int64_t Index = ModificationOrder.Num() - 1; Index >= 0; --Index)
    {
        const auto Found = BackupEntries.find(ModificationOrder[static_cast<int32_t>(Index)]);
        if (Found != BackupEntries.end() && IsToPutBack(Found->second) &&
            PutBack(Found->second, Result) == EPutBack::Failed)
        {
            Result.Success = false;
        }
    }
    SaveManifest();
    if (!Result.Success)
    {
        Result.Message = L"Some files could not be restored. See FailedFiles for details.";
    }
    if (const QRFY_FString Note = PackagesRestoredNote(); !Note.IsEmpty())
    {
        Result.Message += (Result.Message.IsEmpty() ? L"" : L"\n\n") + Note;
    }
    return Result;
}

QRFY_FString FileBackupManager::PackagesRestoredNote() const
{
    QRFY_TArray<QRFY_FString> PutBack;
    QRFY_TArray<QRFY_FString> NotPutBack;
    for (const FBackedUpPackage& Package : Packages)
    {
        const auto Found = Package.File.IsEmpty() ? BackupEntries.end() : BackupEntries.find(Package.File);
        if (Found != BackupEntries.end() && Found->second.State != EBackupEntryState::Failed)
        {
            PutBack.Add(Package.Name);
            continue;
        }
        const wchar_t* Why = Package.File.IsEmpty()         ? L"no file of it is known"
                             : Found == BackupEntries.end() ? L"its file was not backed up"
                                                            : L"its file could not be restored";
        NotPutBack.Add(QRFY_FString::Printf(L"%s (%s)", *BackupQuotes::Quote(Package.Name), Why));
    }
    QRFY_FString Note;
    if (!PutBack.IsEmpty())
    {
        Note = L"The run's packages are on disk again as they were before it, but the editor still holds them as the "
               L"run left them; reload them without saving: " +
               BackupQuotes::QuoteList(PutBack);
    }
    if (!NotPutBack.IsEmpty())
    {
        Note += (Note.IsEmpty() ? L"" : L"\n\n") +
                (L"These packages of the run could not be put back: " + BackupQuotes::QuoteList(NotPutBack) +
                 L". The editor holds them as the run left them: reload each without saving, and put back the file "
                 L"of one saved since the run from source control or a copy of your own.");
    }
    if (!PackagesDamage.IsEmpty())
    {
        Note += (Note.IsEmpty() ? L"" : L"\n\n") +
                QRFY_FString::Printf(L"Part of the backup session's list of packages could not be read (%s), so this "
                                     L"note may leave packages of the run out: reload every package the run changed "
                                     L"without saving.",
                                     *PackagesDamage);
    }
    return Note;
}

BackupOperationResult FileBackupManager::RestoreFile(const QRFY_FString& Path)
{
    BackupOperationResult Result;
    const QRFY_FString Normalized = Normalize(Path);
    const auto Found = BackupEntries.find(Normalized);
    if (Found == BackupEntries.end())
    {
        Result.Message = QRFY_FString::Printf(L"File not registered for backup: %s", *Normalized);
        return Result;
    }
    BackupEntry& Entry = Found->second;
    switch (PutBack(Entry, Result))
    {
    case EPutBack::Failed:
        Result.Message = Entry.FileExistedBeforeBackup ? L"Failed to restore file" : L"Failed to delete new file";
        return Result;
    case EPutBack::Unchanged:
        // A file as it was backed up counts as restored here.
        Entry.State = EBackupEntryState::Restored;
        Result.RestoredFiles.Add(Normalized);
        break;
    default:
        break;
    }
    Result.Success = true;
    return Result;
}

void FileBackupManager::MarkFileModified(const QRFY_FString& Path)
{
    const auto Found = BackupEntries.find(Normalize(Path));
    if (Found != BackupEntries.end())
    {
        Found->second.State = EBackupEntryState::Modified;
    }
}

QRFY_TArray<QRFY_FString> FileBackupManager::GetModifiedFiles() const
{
    QRFY_TArray<QRFY_FString> Files;
    for (const auto& [Path, Entry] : BackupEntries)
    {
        if (Entry.State == EBackupEntryState::Modified)
        {
            Files.Add(Path);
        }
    }
    return Files;
}

QRFY_TArray<QRFY_FString> FileBackupManager::GetRegisteredFiles() const
{
    QRFY_TArray<QRFY_FString> Files;
    for (const auto& [Path, Entry] : BackupEntries)
    {
        Files.Add(Path);
    }
    return Files;
}

bool FileBackupManager::IsFileRegistered(const QRFY_FString& Path) const
{
    return BackupEntries.contains(Normalize(Path));
}

std::optional<BackupEntry> FileBackupManager::GetFileEntry(const QRFY_FString& Path) const
{
    const auto Found = BackupEntries.find(Normalize(Path));
    if (Found == BackupEntries.end())
    {
        return std::nullopt;
    }
    return Found->second;
}

bool FileBackupManager::VerifyBackup(const BackupEntry& Entry)
{
    // A copy that cannot be read is not verified, whatever hash the entry holds.
    const QRFY_FString Hash = ComputeFileHash(Entry.BackupPath);
    return !Hash.IsEmpty() && Hash == Entry.ContentHash;
}

QRFY_FString FileBackupManager::ComputeFileHash(const QRFY_FString& FilePath)
{
    const std::unique_ptr<IBackupReadStream> Stream = FileSystem->OpenForReading(FilePath);
    if (!Stream)
    {
        return QRFY_FString();
    }
    return BackupContentHash::OfStream(*Stream);
}

QRFY_FString FileBackupManager::GetBackupPath(const QRFY_FString& NormalizedPath) const
{
    return SessionDirectory + BackupCopyNames::MakeName(NormalizedPath, 0);
}

QRFY_FString FileBackupManager::MakeUniqueBackupPath(const QRFY_FString& NormalizedPath) const
{
    // Different paths can give the same copy name (a dropped drive, "/" and "\" and "__" all
    // becoming "__"): a name already used by another file of the session is never reused, and
    // the names of the manifest, the folder's markers and its "Replaced" folder are never taken.
    for (int32_t Attempt = 0;; ++Attempt)
    {
        const QRFY_FString Name = BackupCopyNames::MakeName(NormalizedPath, Attempt);
        if (BackupSessionFolders::IsReservedName(Name))
        {
            continue;
        }
        const QRFY_FString Candidate = SessionDirectory + Name;
        if (!BackupPaths.contains(Candidate))
        {
            return Candidate;
        }
    }
}

bool FileBackupManager::CopyToBackup(const QRFY_FString& SourcePath, const QRFY_FString& DestinationPath)
{
    const std::wstring& Destination = DestinationPath.GetData();
    const std::size_t Slash = Destination.find_last_of(L'/');
    if (Slash != std::wstring::npos && Slash > 0)
    {
        FileSystem->CreateDirectories(Destination.substr(0, Slash));
    }
    if (!FileSystem->CopyFile(SourcePath, DestinationPath))
    {
        return false;
    }
    // The copy takes the file's permissions. A read-only copy could not be replaced by a later
    // copy of the same file (a reused "Current/" folder, a retried registration), so copies are
    // kept writable; the file's own read-only state is recorded in its entry.
    FileSystem->SetOwnerWritable(DestinationPath, true);
    return true;
}

bool FileBackupManager::HasFailedEntries() const
{
    if (!UnsafeEntries.IsEmpty())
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
} // namespace Quorify
