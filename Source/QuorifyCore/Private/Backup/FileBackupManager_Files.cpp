// Registering files and packages in the session, and putting them back: the undo and the single-file restore.

#include "Backup/FileBackupManager.h"

#include "Backup/BackupContentHash.h"
#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupManifest.h"
#include "Backup/BackupQuotes.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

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

// Why a file with more than one name (hard links) cannot be backed up: the editor saves a package in place, so every
// name changes, while an undo puts a file back under one name. Empty for a file with one name, or none.
QRFY_FString WhyNotOneName(const FBackupFileStatus& Status)
{
    if (!Status.bExists || !Status.bIsRegularFile || Status.LinkCount <= 1)
    {
        return QRFY_FString();
    }
    return QRFY_FString::Printf(L"it has %llu names (hard links), and an undo would put it back under this one only, "
                                L"leaving the others changed; give it a single name (copy it over itself) and try "
                                L"again",
                                static_cast<unsigned long long>(Status.LinkCount));
}

bool ExceedsLimit(uint64_t Total, uint64_t Size, uint64_t MaxMegabytes)
{
    constexpr uint64_t Megabyte = 1048576;
    const uint64_t Limit = MaxMegabytes > std::numeric_limits<uint64_t>::max() / Megabyte
                               ? std::numeric_limits<uint64_t>::max()
                               : MaxMegabytes * Megabyte;
    return Total > Limit || Size > Limit - Total;
}
} // namespace

BackupOperationResult FileBackupManager::ReserveManifestRoom(const QRFY_TArray<QRFY_FString>& Paths)
{
    if (!Session.IsActive())
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    BackupManifestBudget& Budget = Manifest.GetBudget();
    std::wstring Project;
    std::wstring Root;
    Manifest.ResolveProjectAndRoot(Project, Root);
    std::map<QRFY_FString, uint64_t> Added;
    QRFY_TArray<QRFY_FString> Refused;
    for (const QRFY_FString& Path : Paths)
    {
        const QRFY_FString Normalized = Session.Normalize(Path);
        if (Manifest.Entries().contains(Normalized) || Budget.KeepsRoomFor(Normalized) || Added.contains(Normalized))
        {
            continue;
        }
        // A file a link leads to where an undo may not write is refused before anything changes.
        QRFY_FString Target;
        FBackupFileStatus Status;
        const bool bKnown = Session.Files().GetStatus(Normalized, Status);
        QRFY_FString Why = bKnown ? WhyNotOneName(Status) : QRFY_FString();
        if (bKnown && Why.IsEmpty())
        {
            Why = Manifest.WhyLinkCannotBePutBack(Normalized, Status, Project, Root, Target);
        }
        if (!Why.IsEmpty())
        {
            Result.FailedFiles.Add(Normalized);
            Refused.Add(QRFY_FString::Printf(L"%s (%s)", *Normalized, *Why));
            continue;
        }
        Added.emplace(Normalized,
                      BackupManifestBudget::LargestEntryBytes(
                          Normalized, Copies.MakeUniqueBackupPath(Normalized, Manifest.CopyPaths()), Target));
    }
    if (!Refused.IsEmpty())
    {
        Result.Message = L"These files cannot be backed up so that an undo could put them back: " +
                         BackupQuotes::QuoteList(Refused, L"; ");
        return Result;
    }
    const auto Count = static_cast<int32_t>(Added.size());
    uint64_t Needed = 0;
    if (!Budget.KeepRoom(std::move(Added), Manifest.Bytes(), Manifest.TotalBackupSize(), Needed))
    {
        Result.Message = QRFY_FString::Printf(L"%s, and with room for %d more files it would take up to %llu",
                                              *Budget.LimitMessage(), Count, static_cast<unsigned long long>(Needed));
        return Result;
    }
    Result.Success = true;
    return Result;
}

BackupOperationResult FileBackupManager::RegisterFileForBackup(const QRFY_FString& Path)
{
    if (!Session.IsActive())
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    const QRFY_FString Normalized = Session.Normalize(Path);
    if (Manifest.Entries().contains(Normalized))
    {
        Result.Success = true;
        return Result;
    }
    if (!Manifest.UnsafeEntries().IsEmpty())
    {
        // Its manifest is not written again (SaveManifest): a registration would not be on disk.
        Result.Message = L"Backup session holds manifest entries left out as unsafe; no file is registered in it";
        return Result;
    }
    BackupEntry Entry;
    Entry.OriginalPath = Normalized;
    if (!DescribeForBackup(Entry, Result.Message))
    {
        return Result;
    }
    // Every manifest the session writes must be readable back: a registration that would make it too large is
    // refused, before its file is changed.
    if (Manifest.GetBudget().BytesWith(Entry, Manifest.TotalBackupSize() + Entry.OriginalSize) >
        Manifest.GetBudget().GetMaxBytes())
    {
        Result.Message = Manifest.GetBudget().LimitMessage();
        return Result;
    }
    // The session's first copy is listed in a manifest before it is made: copies with no manifest that lists them would
    // leave which files the run changed unknown. Killed before the copy is whole, the next start finds the file as the
    // entry says, which needs no copy.
    const bool bListedBeforeCopy = !Entry.BackupPath.IsEmpty() && !Manifest.OnDisk().IsOnDisk();
    if (bListedBeforeCopy && !Manifest.SaveListing(Entry))
    {
        Result.Message = Manifest.WriteFailure({OnlyPath(Normalized), {}});
        return Result;
    }
    if (!Entry.BackupPath.IsEmpty() && !CopyForBackup(Entry, bListedBeforeCopy, Result.Message))
    {
        return Result;
    }
    QUORIFY_BACKUP_LOG(5, Entry.FileExistedBeforeBackup
                              ? QRFY_FString::Printf(L"Backed up: %s -> %s", *Normalized, *Entry.BackupPath)
                              : QRFY_FString::Printf(L"Registered new file: %s", *Normalized));
    // Listed before its copy, the entry is on disk already.
    Manifest.Add(std::move(Entry), bListedBeforeCopy);
    if (!bListedBeforeCopy && !Manifest.SaveAfterRegistration())
    {
        Result.Message = Manifest.WriteFailure({OnlyPath(Normalized), {}});
        return Result;
    }
    Result.BackedUpFiles.Add(Normalized);
    Result.Success = true;
    return Result;
}

bool FileBackupManager::DescribeForBackup(BackupEntry& Entry, QRFY_FString& OutMessage)
{
    const QRFY_FString& Path = Entry.OriginalPath;
    FBackupFileStatus Status;
    // A file whose existence is unknown must not be taken for a new one: undoing the run would delete it. A folder or a
    // pipe is no file to copy, nor to read for a hash.
    if (!Session.Files().GetStatus(Path, Status) || (Status.bExists && !Status.bIsRegularFile))
    {
        OutMessage = QRFY_FString::Printf(L"Failed to create backup of: %s", *Path);
        return false;
    }
    // A file a symbolic link leads to is backed up as both: its content, and where the link leads, which is where the
    // undo puts it back. One the undo could not put back is refused, saying why.
    std::wstring Project;
    std::wstring Root;
    Manifest.ResolveProjectAndRoot(Project, Root);
    if (const QRFY_FString Why = Manifest.WhyLinkCannotBePutBack(Path, Status, Project, Root, Entry.LinkTarget);
        !Why.IsEmpty())
    {
        OutMessage = QRFY_FString::Printf(L"Failed to create backup of: %s: %s", *Path, *Why);
        return false;
    }
    if (const QRFY_FString Why = WhyNotOneName(Status); !Why.IsEmpty())
    {
        OutMessage = QRFY_FString::Printf(L"Failed to create backup of: %s: %s", *Path, *Why);
        return false;
    }
    Entry.State = EBackupEntryState::Registered;
    if (!Status.bExists)
    {
        return true;
    }
    Entry.FileExistedBeforeBackup = true;
    Entry.WasReadOnly = !Status.bOwnerWritable;
    Entry.OriginalSize = Status.Size;
    Entry.OriginalTimestamp = Status.LastWriteSeconds;
    if (ExceedsLimit(Manifest.TotalBackupSize(), Entry.OriginalSize, Session.Config().MaxBackupSizeMB))
    {
        OutMessage = L"Backup size limit exceeded";
        return false;
    }
    Entry.BackupPath = Copies.MakeUniqueBackupPath(Path, Manifest.CopyPaths());
    if (Session.Config().VerifyBackupIntegrity)
    {
        // What the copy must hold, read before it is made. A file that could not be read has no hash to compare:
        // nothing could be verified.
        Entry.ContentHash = Copies.ComputeFileHash(Path);
        if (Entry.ContentHash.IsEmpty())
        {
            OutMessage = QRFY_FString::Printf(L"Backup integrity verification failed for: %s: it could not be read to "
                                              L"check its backup copy against it; make sure it can be read, then "
                                              L"convert again",
                                              *Path);
            return false;
        }
    }
    return true;
}

bool FileBackupManager::CopyForBackup(const BackupEntry& Entry, bool bListedBeforeCopy, QRFY_FString& OutMessage)
{
    // Copies go only into the session's own folder, never through a link put in its place.
    const bool bCopied = Session.IsFolderIntact() && Copies.CopyToBackup(Entry.OriginalPath, Entry.BackupPath);
    const bool bVerified = bCopied && (!Session.Config().VerifyBackupIntegrity ||
                                       Entry.ContentHash == Copies.ComputeFileHash(Entry.BackupPath));
    if (bVerified)
    {
        return true;
    }
    if (bListedBeforeCopy)
    {
        // The manifest on disk lists a registration that failed: written again without it once its copy is gone; else
        // it stays behind the session until its next write.
        bool bCopyGone = false;
        if (Session.IsFolderIntact())
        {
            Session.Files().RemoveFile(Entry.BackupPath);
            FBackupFileStatus Copy;
            bCopyGone = Session.Files().GetStatus(Entry.BackupPath, Copy) && !Copy.bExists && !Copy.bIsSymbolicLink;
        }
        if (!bCopyGone || !Manifest.Save())
        {
            Manifest.MarkBehind();
        }
    }
    OutMessage = bCopied ? QRFY_FString::Printf(L"Backup integrity verification failed for: %s: its backup copy does "
                                                L"not read back as what it holds; make sure the disk has room and "
                                                L"reads back what is written to it, then convert again",
                                                *Entry.OriginalPath)
                         : QRFY_FString::Printf(L"Failed to create backup of: %s", *Entry.OriginalPath);
    return false;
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
        const bool bSaved = Saved.Success || !Saved.FailedFiles.Contains(Session.Normalize(Path));
        (bSaved ? Result.RestoredFiles : Result.FailedFiles).Add(Path);
        Result.Success = Result.Success && bSaved;
    }
    return Result;
}

BackupOperationResult FileBackupManager::RegisterPackageForBackup(const FBackedUpPackage& Package)
{
    if (!Session.IsActive())
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    if (Manifest.IsPackageListed(Package.Name))
    {
        Result.Success = true;
        return Result;
    }
    const FBackedUpPackage Listed{Package.Name,
                                  Package.File.IsEmpty() ? QRFY_FString() : Session.Normalize(Package.File)};
    // The list counts toward the manifest's bound like every entry.
    BackupManifestBudget& Budget = Manifest.GetBudget();
    const uint64_t ListedBytes =
        Manifest.Packages().empty() ? BackupManifest::PackagesBytes({Listed}) : BackupManifest::PackageBytes(Listed);
    if (Budget.WithRoomKept(Manifest.Bytes() + ListedBytes, Manifest.TotalBackupSize()) > Budget.GetMaxBytes())
    {
        Result.Message = Budget.LimitMessage();
        return Result;
    }
    ManifestBatch Batch(*this);
    // The listing's bytes are counted while its file registers, so that the manifest stays within its bound with both;
    // the listing itself follows once the file is backed up, so that a manifest written meanwhile does not list it.
    Budget.AddPackageBytes(ListedBytes);
    // Only a package's file that a session read back may restore is backed up: one the next start would leave out as
    // unsafe would keep that session from being rolled back.
    // One a symbolic link leads to elsewhere is backed up as any other file is, or refused.
    if (!Listed.File.IsEmpty() && IsPackageFile(Listed.File) &&
        (Manifest.IsRestorableAfterRestart(Listed.File) || Manifest.LeadsElsewhere(Listed.File)))
    {
        Result = RegisterFileForBackup(Listed.File);
        if (!Result.Success)
        {
            Budget.RemovePackageBytes(ListedBytes);
            return Result;
        }
    }
    Manifest.ListPackage(Listed);
    Result.Success = true;
    // Inside a caller's batch, the listing goes on disk at that batch's end.
    if (Manifest.IsInNestedBatch())
    {
        return Result;
    }
    const BackupOperationResult Saved = Batch.End();
    return Saved.Success ? Result : Saved;
}

BackupOperationResult FileBackupManager::RestoreAllBackups()
{
    if (!Session.IsActive())
    {
        return NoActiveSessionResult();
    }
    BackupOperationResult Result;
    Result.Success = true;
    QUORIFY_BACKUP_LOG(5, L"Beginning restoration of all backups");
    // Entries of a loaded manifest left out as unsafe cannot be restored: the restore is not whole.
    for (const QRFY_FString& Path : Manifest.UnsafeEntries())
    {
        Result.FailedFiles.Add(Path);
        Result.Success = false;
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Left as it is, as its manifest entry is unsafe: %s", *Path));
    }
    const FBackupPathOrder& Order = Manifest.Order();
    std::map<QRFY_FString, BackupEntry>& Entries = Manifest.Entries();
    std::vector<BackupEntry*> ToPutBack;
    for (int64_t Index = Order.Num() - 1; Index >= 0; --Index)
    {
        const auto Found = Entries.find(Order[static_cast<int32_t>(Index)]);
        if (Found != Entries.end() && BackupCopies::IsToPutBack(Found->second))
        {
            ToPutBack.push_back(&Found->second);
        }
    }
    if (!PutBackEntries(ToPutBack, Result, BackupCopies::EBy::Undo).IsEmpty())
    {
        Result.Success = false;
    }
    Manifest.Save();
    AddKeptSoFar(Result);
    if (!Result.Success)
    {
        // Named in the message too, a few of them, for a host that shows only the message.
        Result.Message = L"Some files could not be restored. See FailedFiles for details. Not restored: " +
                         BackupQuotes::QuoteList(Result.FailedFiles, L", ", BackupQuotes::FewItems) + L".";
        if (!Result.Notes.IsEmpty())
        {
            Result.Message += L"\n\n" + BackupQuotes::QuoteList(Result.Notes, L"\n", BackupQuotes::FewItems);
        }
        if (!Manifest.UnsafeEntries().IsEmpty())
        {
            QRFY_TArray<QRFY_FString> Described;
            for (const QRFY_FString& Path : Manifest.UnsafeEntries())
            {
                Described.Add(Manifest.DescribeUnsafe(Path));
            }
            Result.Message += L"\n\nThis undo may be partial: the backup session's manifest has entries that are "
                              L"damaged or unsafe to act on, and their files are left as they are: " +
                              BackupQuotes::QuoteList(Described, L", ", BackupQuotes::FewItems) +
                              L". Put those back by hand.";
        }
    }
    for (const QRFY_FString& Note : {PackagesRestoredNote(), KeptFilesNote(Result.KeptFiles)})
    {
        if (!Note.IsEmpty())
        {
            Result.Message += (Result.Message.IsEmpty() ? L"" : L"\n\n") + Note;
        }
    }
    return Result;
}

QRFY_FString FileBackupManager::KeptFilesNote(const QRFY_TArray<FKeptFile>& Kept)
{
    QRFY_TArray<QRFY_FString> Changed;
    QRFY_TArray<QRFY_FString> ChangedAndRemoved;
    QRFY_TArray<QRFY_FString> Packages;
    QRFY_TArray<QRFY_FString> NotKnown;
    for (const FKeptFile& File : Kept)
    {
        const QRFY_FString Item = QRFY_FString::Printf(L"%s (kept as %s)", *File.Path, *File.KeptAs);
        switch (File.Holds)
        {
        case FKeptFile::EHolds::WorkAfterTheRun:
            (File.bRemoved ? ChangedAndRemoved : Changed).Add(Item);
            break;
        case FKeptFile::EHolds::APackage:
            Packages.Add(Item);
            break;
        case FKeptFile::EHolds::NotKnown:
            NotKnown.Add(Item);
            break;
        case FKeptFile::EHolds::TheRunsOutput:
            break;
        }
    }
    QRFY_FString Note;
    // A few of each, then how many more: the host has every one in the result's KeptFiles, and the session's
    // "Replaced" folder holds them, each named by its path in the project.
    const auto Add = [&Note](const QRFY_TArray<QRFY_FString>& Items, const wchar_t* Lead) {
        if (!Items.IsEmpty())
        {
            Note += (Note.IsEmpty() ? L"" : L"\n\n") +
                    (Lead + BackupQuotes::QuoteList(Items, L", ", BackupQuotes::FewItems) + L".");
            if (Items.Num() > BackupQuotes::FewItems)
            {
                Note += L" The others are kept beside them, each named by its path in the project.";
            }
        }
    };
    Add(Changed, L"These files changed after the run wrote them; the undo kept each as it was, then put back what was "
                 L"there before the run: ");
    Add(ChangedAndRemoved, L"These files the run made changed after it wrote them; the undo kept each as it was, then "
                           L"removed it: ");
    Add(Packages, L"The undo kept the package files it replaced or deleted, as the editor may have saved work in them "
                  L"since the run: ");
    Add(NotKnown, L"The undo kept these files before it replaced or deleted them, as they may hold work done after the "
                  L"run (the backup session does not say what the run wrote to them): ");
    return Note;
}

void FileBackupManager::NoteWrite(const QRFY_FString& Path, std::string_view Bytes)
{
    if (Session.IsActive() && Session.Config().VerifyBackupIntegrity)
    {
        Manifest.NoteWrite(Session.Normalize(Path), BackupContentHash::OfBytes(Bytes));
    }
}

FileBackupManager::EWrite FileBackupManager::WriteRegisteredFile(
    const QRFY_FString& Path, const std::function<bool(const QRFY_FString& Staged)>& WriteStaged)
{
    const QRFY_FString Normalized = Session.Normalize(Path);
    const auto Found = Manifest.Entries().find(Normalized);
    if (!Session.IsActive() || Found == Manifest.Entries().end())
    {
        return EWrite::Failed;
    }
    const BackupEntry& Entry = Found->second;
    QRFY_FString Why;
    const std::optional<QRFY_FString> Where = Copies.WhereToPutBack(Entry, Why);
    if (!Where)
    {
        // A link put on its way since it was registered: it is not where it was, and is never written through.
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Not written, as %s: %s", *Why, *Normalized));
        return EWrite::Changed;
    }
    // A file still read-only after the host was asked to make it writable is not replaced: its read-only state is
    // the user's, or the source control's.
    FBackupFileStatus Status;
    if (Session.Files().GetStatus(*Where, Status) && Status.bIsRegularFile && !Status.bIsSymbolicLink &&
        !Status.bOwnerWritable)
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Not written, as it is read-only: %s", *Normalized));
        return EWrite::Failed;
    }
    // What the session last knew of the file: what the run last wrote to it, else what was registered.
    FBackupExpected Expected;
    if (const auto Written = WrittenByRun.find(Normalized); Written != WrittenByRun.end())
    {
        Expected = FBackupExpected::File(Written->second.GetData());
    }
    else if (Entry.FileExistedBeforeBackup)
    {
        const QRFY_FString Registered =
            Entry.ContentHash.IsEmpty() ? Copies.ComputeFileHash(Entry.BackupPath) : Entry.ContentHash;
        if (Registered.IsEmpty())
        {
            return EWrite::Failed;
        }
        Expected = FBackupExpected::File(Registered.GetData());
    }
    QRFY_FString WrittenHash;
    const EBackupSwapResult Swapped = Copies.PutInPlace(
        *Where, Expected, WriteStaged,
        [&](const QRFY_FString& Staged) {
            // What the host wrote is what the run wrote: recorded before the file changes, so that an undo tells it
            // from later work.
            WrittenHash = Copies.ComputeFileHash(Staged);
            if (WrittenHash.IsEmpty())
            {
                return false;
            }
            if (Session.Config().VerifyBackupIntegrity)
            {
                Manifest.NoteWrite(Normalized, WrittenHash);
            }
            return true;
        },
        true);
    switch (Swapped)
    {
    case EBackupSwapResult::Done:
        WrittenByRun.insert_or_assign(Normalized, WrittenHash);
        return EWrite::Written;
    case EBackupSwapResult::Changed:
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Not written, as it changed while the run wrote: %s", *Normalized));
        return EWrite::Changed;
    case EBackupSwapResult::Failed:
        break;
    }
    return EWrite::Failed;
}

void FileBackupManager::LeaveAsItIs(const QRFY_FString& Path)
{
    const auto Found = Manifest.Entries().find(Session.Normalize(Path));
    if (Found == Manifest.Entries().end() || Found->second.State == EBackupEntryState::Restored)
    {
        return;
    }
    Found->second.State = EBackupEntryState::Restored;
    Manifest.Save();
}

QRFY_TArray<QRFY_FString> FileBackupManager::PutBackEntries(const std::vector<BackupEntry*>& Entries,
                                                            BackupOperationResult& Result, BackupCopies::EBy By)
{
    // First every file's keeping aside, then one write of the manifest that lists what was kept, then the files.
    std::vector<BackupCopies::FPutBack> Steps;
    Steps.reserve(Entries.size());
    // A file whose keeping cannot be listed is left as it is, and is not said to be kept.
    const auto Unrecorded = [&Result](BackupCopies::FPutBack& Step) {
        BackupCopies::LeaveUnrecorded(Step);
        for (int32_t Index = Result.KeptFiles.Num() - 1; Index >= 0; --Index)
        {
            if (Result.KeptFiles[Index].Path == Step.Kept->Path && Result.KeptFiles[Index].KeptAs == Step.Kept->KeptAs)
            {
                Result.KeptFiles.RemoveAt(Index);
            }
        }
    };
    bool bKeptWork = false;
    for (BackupEntry* Entry : Entries)
    {
        BackupCopies::FPutBack& Step = Steps.emplace_back(Copies.KeepBeforePutBack(*Entry, Result, By));
        if (Step.Kept && !Manifest.AddKept(*Step.Kept))
        {
            Unrecorded(Step);
        }
        bKeptWork = bKeptWork || (Step.Kept && Step.Next != BackupCopies::FPutBack::ENext::Settle);
    }
    // A manifest read with entries left out as unsafe is never written again (it would lose them): what its undo kept
    // is named by that undo alone.
    if (bKeptWork && Manifest.UnsafeEntries().IsEmpty() && !Manifest.Save())
    {
        for (BackupCopies::FPutBack& Step : Steps)
        {
            if (Step.Kept && Step.Next != BackupCopies::FPutBack::ENext::Settle)
            {
                Unrecorded(Step);
            }
        }
    }
    QRFY_TArray<QRFY_FString> NotPutBack;
    for (BackupCopies::FPutBack& Step : Steps)
    {
        if (Copies.FinishPutBack(Step, Result, By) == BackupCopies::EPutBack::Failed)
        {
            NotPutBack.Add(Step.Entry->OriginalPath);
        }
    }
    return NotPutBack;
}

void FileBackupManager::AddKeptSoFar(BackupOperationResult& Result) const
{
    for (const FKeptFile& Kept : Manifest.KeptFiles())
    {
        const bool bNamed = std::any_of(Result.KeptFiles.begin(), Result.KeptFiles.end(), [&](const FKeptFile& File) {
            return File.Path == Kept.Path && File.KeptAs == Kept.KeptAs;
        });
        if (!bNamed)
        {
            Result.KeptFiles.Add(Kept);
        }
    }
}

QRFY_FString FileBackupManager::PackagesRestoredNote() const
{
    QRFY_TArray<QRFY_FString> PutBack;
    QRFY_TArray<QRFY_FString> NotPutBack;
    const std::map<QRFY_FString, BackupEntry>& Entries = Manifest.Entries();
    for (const FBackedUpPackage& Package : Manifest.Packages())
    {
        const auto Found = Package.File.IsEmpty() ? Entries.end() : Entries.find(Package.File);
        if (Found != Entries.end() && Found->second.State != EBackupEntryState::Failed)
        {
            PutBack.Add(Package.Name);
            continue;
        }
        const wchar_t* Why = Package.File.IsEmpty()   ? L"no file of it is known"
                             : Found == Entries.end() ? L"its file was not backed up"
                                                      : L"its file could not be restored";
        NotPutBack.Add(QRFY_FString::Printf(L"%s (%s)", *BackupQuotes::Quote(Package.Name), Why));
    }
    QRFY_FString Note;
    if (!PutBack.IsEmpty())
    {
        Note = L"The run's packages are on disk again as they were before it, but the editor still holds them as the "
               L"run left them; reload them without saving: " +
               BackupQuotes::QuoteList(PutBack, L", ", BackupQuotes::FewItems);
        if (PutBack.Num() > BackupQuotes::FewItems)
        {
            Note += L" (restarting the editor without saving reloads them all)";
        }
    }
    if (!NotPutBack.IsEmpty())
    {
        Note += (Note.IsEmpty() ? L"" : L"\n\n") +
                (L"These packages of the run could not be put back: " +
                 BackupQuotes::QuoteList(NotPutBack, L", ", BackupQuotes::FewItems) +
                 L". The editor holds them as the run left them: reload each without saving, and put back the file "
                 L"of one saved since the run from source control or a copy of your own.");
    }
    if (!Manifest.PackagesDamage().IsEmpty())
    {
        Note += (Note.IsEmpty() ? L"" : L"\n\n") +
                QRFY_FString::Printf(L"Part of the backup session's list of packages could not be read (%s), so this "
                                     L"note may leave packages of the run out: reload every package the run changed "
                                     L"without saving.",
                                     *Manifest.PackagesDamage());
    }
    return Note;
}

BackupOperationResult FileBackupManager::RestoreFile(const QRFY_FString& Path)
{
    BackupOperationResult Result;
    const QRFY_FString Normalized = Session.Normalize(Path);
    const auto Found = Manifest.Entries().find(Normalized);
    if (Found == Manifest.Entries().end())
    {
        Result.Message = QRFY_FString::Printf(L"File not registered for backup: %s", *Normalized);
        return Result;
    }
    BackupEntry& Entry = Found->second;
    QRFY_TArray<QRFY_FString> NotPutBack = PutBackEntries({&Entry}, Result, BackupCopies::EBy::Undo);
    const BackupCopies::EPutBack Outcome =
        !NotPutBack.IsEmpty() ? BackupCopies::EPutBack::Failed
        : Result.RestoredFiles.Contains(Normalized)
            ? (Entry.FileExistedBeforeBackup ? BackupCopies::EPutBack::Restored : BackupCopies::EPutBack::Deleted)
            : BackupCopies::EPutBack::Unchanged;
    switch (Outcome)
    {
    case BackupCopies::EPutBack::Failed:
        Result.Message = Entry.FileExistedBeforeBackup ? L"Failed to restore file" : L"Failed to delete new file";
        return Result;
    case BackupCopies::EPutBack::Unchanged:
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
    const auto Found = Manifest.Entries().find(Session.Normalize(Path));
    if (Found != Manifest.Entries().end())
    {
        Found->second.State = EBackupEntryState::Modified;
    }
}

QRFY_TArray<QRFY_FString> FileBackupManager::GetModifiedFiles() const
{
    QRFY_TArray<QRFY_FString> Files;
    for (const auto& [Path, Entry] : Manifest.Entries())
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
    for (const auto& [Path, Entry] : Manifest.Entries())
    {
        Files.Add(Path);
    }
    return Files;
}

bool FileBackupManager::IsFileRegistered(const QRFY_FString& Path) const
{
    return Manifest.Entries().contains(Session.Normalize(Path));
}

std::optional<BackupEntry> FileBackupManager::GetFileEntry(const QRFY_FString& Path) const
{
    const auto Found = Manifest.Entries().find(Session.Normalize(Path));
    if (Found == Manifest.Entries().end())
    {
        return std::nullopt;
    }
    return Found->second;
}
} // namespace Quorify
