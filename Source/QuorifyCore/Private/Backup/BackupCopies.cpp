// The copies of a backup session: made, verified, and put back over their files, new files removed, never through a
// link.

#include "Backup/BackupCopies.h"

#include "Backup/BackupContentHash.h"
#include "Backup/BackupCopyNames.h"
#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupSession.h"
#include "Backup/BackupSessionFolders.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace Quorify
{
void BackupCopies::Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const
{
    Session.Log(Level, Message, SourceFile, Line);
}

QRFY_FString BackupCopies::ComputeFileHash(const QRFY_FString& FilePath) const
{
    const std::unique_ptr<IBackupReadStream> Stream = Session.Files().OpenForReading(FilePath);
    if (!Stream)
    {
        return QRFY_FString();
    }
    return BackupContentHash::OfStream(*Stream);
}

bool BackupCopies::VerifyBackup(const BackupEntry& Entry) const
{
    // A copy that cannot be read is not verified, whatever hash the entry holds.
    const QRFY_FString Hash = ComputeFileHash(Entry.BackupPath);
    return !Hash.IsEmpty() && Hash == Entry.ContentHash;
}

bool BackupCopies::CopyToBackup(const QRFY_FString& SourcePath, const QRFY_FString& DestinationPath) const
{
    IBackupFileSystem& Files = Session.Files();
    const std::wstring& Destination = DestinationPath.GetData();
    const std::size_t Slash = Destination.find_last_of(L'/');
    if (Slash != std::wstring::npos && Slash > 0)
    {
        Files.CreateDirectories(Destination.substr(0, Slash));
    }
    if (!Files.CopyFile(SourcePath, DestinationPath))
    {
        return false;
    }
    // The copy takes the file's permissions. A read-only copy could not be replaced by a later copy of the same file (a
    // reused "Current/" folder, a retried registration), so copies are kept writable; the file's own read-only state is
    // recorded in its entry.
    Files.SetOwnerWritable(DestinationPath, true);
    return true;
}

QRFY_FString BackupCopies::GetBackupPath(const QRFY_FString& NormalizedPath) const
{
    return Session.Directory() + BackupCopyNames::MakeName(NormalizedPath, Session.ProjectFolder(), 0);
}

QRFY_FString BackupCopies::MakeUniqueBackupPath(const QRFY_FString& NormalizedPath,
                                                const FBackupCopyPaths& Taken) const
{
    // Different paths can give the same copy name (a dropped drive, "/" and "\" and "__" all becoming "__"): a name
    // already used by another file of the session is never reused, and the names of the manifest, the folder's markers
    // and its "Replaced" folder are never taken.
    const QRFY_FString ProjectFolder = Session.ProjectFolder();
    for (int32_t Attempt = 0;; ++Attempt)
    {
        const QRFY_FString Name = BackupCopyNames::MakeName(NormalizedPath, ProjectFolder, Attempt);
        if (BackupSessionFolders::IsReservedName(Name))
        {
            continue;
        }
        const QRFY_FString Candidate = Session.Directory() + Name;
        if (!Taken.contains(std::wstring_view(Candidate.GetData())))
        {
            return Candidate;
        }
    }
}

bool BackupCopies::IsToPutBack(const BackupEntry& Entry)
{
    return Entry.State != EBackupEntryState::Restored;
}

BackupCopies::FPutBack BackupCopies::KeepBeforePutBack(BackupEntry& Entry, BackupOperationResult& Result, EBy By) const
{
    // Decides, and keeps aside what is to be replaced; every outcome is settled by the second step, in order.
    FPutBack Step;
    Step.Entry = &Entry;
    const std::optional<QRFY_FString> Where = WhereToPutBack(Entry, Step.Why);
    if (!Where)
    {
        // Never written through a link that does not lead where it led when the file was backed up.
        Step.Next = FPutBack::ENext::Settle;
        return Step;
    }
    Step.Where = *Where;
    if (const std::optional<EPutBack> Settled = PutBackWithoutChange(Entry, *Where))
    {
        Step.Next = *Settled == EPutBack::Unchanged ? FPutBack::ENext::Settle : FPutBack::ENext::PutBackReadOnlyState;
        Step.Decided = *Settled;
        Step.Found = FBackupExpected::File(Entry.ContentHash.GetData());
        return Step;
    }
    if (!KeepAside(Entry, *Where, By, Result, Step.Found, Step.Kept, Step.Why))
    {
        // Nothing is replaced or deleted that could not be kept first.
        Step.Next = FPutBack::ENext::Settle;
        Step.bNotKept = Step.Why.IsEmpty();
    }
    return Step;
}

BackupCopies::EPutBack BackupCopies::FinishPutBack(FPutBack& Step, BackupOperationResult& Result, EBy By) const
{
    BackupEntry& Entry = *Step.Entry;
    const QRFY_FString& Path = Entry.OriginalPath;
    if (Step.Next == FPutBack::ENext::PutBackReadOnlyState)
    {
        // A file as it was backed up gets its read-only state back; when that cannot be set, the copy is put over it.
        Step.Next = Session.Files().SetOwnerWritable(Step.Where, IsWritableOnceBack(Entry))
                        ? FPutBack::ENext::Settle
                        : FPutBack::ENext::Overwrite;
    }
    if (Step.Next == FPutBack::ENext::Overwrite)
    {
        Step.Decided = Overwrite(Entry, Step.Where, Step.Found, Step.Why);
    }
    Step.Next = FPutBack::ENext::Settle;
    if (Step.Decided != EPutBack::Failed || (Step.Why.IsEmpty() && !Step.bNotKept))
    {
        return Settle(Entry, Step.Decided, Result);
    }
    // Left as it is: nothing is replaced or deleted that could not be kept first, or that is no longer what was kept.
    if (Step.bNotKept)
    {
        QUORIFY_BACKUP_LOG(2, By == EBy::Rollback ? QRFY_FString::Printf(L"FAILED to keep the file a rollback "
                                                                         L"replaces, so it is left as it is: %s",
                                                                         *Path)
                                                  : QRFY_FString::Printf(L"FAILED to keep the file the undo "
                                                                         L"replaces, so it is left as it is: %s",
                                                                         *Path));
    }
    else
    {
        Result.Notes.Add(QRFY_FString::Printf(L"%s: %s", *Path, *Step.Why));
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Left as it is, as %s: %s", *Step.Why, *Path));
    }
    Entry.State = EBackupEntryState::Failed;
    Result.FailedFiles.Add(Path);
    return EPutBack::Failed;
}

void BackupCopies::LeaveUnrecorded(FPutBack& Step)
{
    Step.Next = FPutBack::ENext::Settle;
    Step.Decided = EPutBack::Failed;
    Step.Why = QRFY_FString(L"what it holds was kept aside, but could not be listed in the backup session's manifest "
                            L"before it was replaced");
}

BackupCopies::EPutBack BackupCopies::Settle(BackupEntry& Entry, EPutBack Outcome, BackupOperationResult& Result) const
{
    const QRFY_FString& Path = Entry.OriginalPath;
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

EBackupSwapResult BackupCopies::PutInPlace(const QRFY_FString& Where, const FBackupExpected& Expected,
                                           const std::function<bool(const QRFY_FString& Staged)>& Stage,
                                           const std::function<bool(const QRFY_FString& Staged)>& BeforeSwap,
                                           bool bTakeTargetMode) const
{
    IBackupFileSystem& Files = Session.Files();
    // A name nothing stands at, so that nothing planted there is written through.
    QRFY_FString Staged;
    for (int32_t Attempt = 0; Attempt < 16 && Staged.IsEmpty(); ++Attempt)
    {
        const QRFY_FString Candidate(TemporaryNameBeside(Where.GetData()));
        FBackupFileStatus Status;
        if (Files.GetStatus(Candidate, Status) && !Stands(Status))
        {
            Staged = Candidate;
        }
    }
    if (Staged.IsEmpty())
    {
        return EBackupSwapResult::Failed;
    }
    const auto Discard = [&](EBackupSwapResult Outcome) {
        // A link put in its place is removed itself, never what it points to.
        FBackupFileStatus Status;
        if (!Files.GetStatus(Staged, Status) || Stands(Status))
        {
            Files.RemoveFile(Staged);
        }
        return Outcome;
    };
    if (!Stage(Staged))
    {
        return Discard(EBackupSwapResult::Failed);
    }
    // What was written must be a file of its own: a link followed by the writer, or a second name, is refused.
    FBackupFileStatus Written;
    if (!Files.GetStatus(Staged, Written) || !Written.bIsRegularFile || Written.bIsSymbolicLink ||
        Written.LinkCount != 1 || (BeforeSwap && !BeforeSwap(Staged)))
    {
        return Discard(EBackupSwapResult::Failed);
    }
    const EBackupSwapResult Swapped =
        Files.ReplaceIfUnchanged(Staged.GetData(), Where.GetData(), Expected, bTakeTargetMode);
    return Swapped == EBackupSwapResult::Done ? Swapped : Discard(Swapped);
}

std::optional<QRFY_FString> BackupCopies::WhereToPutBack(const BackupEntry& Entry, QRFY_FString& OutWhy) const
{
    IBackupFileSystem& Files = Session.Files();
    const std::wstring& Path = Entry.OriginalPath.GetData();
    std::wstring Resolved;
    if (!Entry.LinkTarget.IsEmpty())
    {
        // Backed up as a link and its target: put back into the target while the link still leads there.
        if (!Files.ResolvePath(Path, Resolved) || WithoutTrailingSlashes(Resolved) != Entry.LinkTarget.GetData())
        {
            OutWhy = QRFY_FString::Printf(L"it no longer leads through a symbolic link to %s, where it was backed up "
                                          L"from, and is never written through another",
                                          *Entry.LinkTarget);
            return std::nullopt;
        }
        return Entry.LinkTarget;
    }
    // No link led elsewhere when it was backed up: one put on the way to its folder since is never written through (a
    // link at its own name is replaced, not followed).
    const std::wstring Folder = Path.substr(0, Path.find_last_of(L'/') + 1);
    if (!Files.ResolvePath(Folder, Resolved) || WithoutTrailingSlashes(Resolved) != WithoutTrailingSlashes(Folder))
    {
        OutWhy = QRFY_FString(L"a symbolic link now stands on the way to its folder, and is never written through");
        return std::nullopt;
    }
    return Entry.OriginalPath;
}

std::optional<BackupCopies::EPutBack> BackupCopies::PutBackWithoutChange(const BackupEntry& Entry,
                                                                         const QRFY_FString& Where) const
{
    // Nothing is written for a file the run did not change, so that a restore on a full disk does not fail for it.
    IBackupFileSystem& Files = Session.Files();
    FBackupFileStatus Status;
    if (!Entry.FileExistedBeforeBackup)
    {
        return Files.GetStatus(Where, Status) && !Status.bExists ? std::optional(EPutBack::Unchanged) : std::nullopt;
    }
    const BackupConfig& Configuration = Session.Config();
    if (!Configuration.VerifyBackupIntegrity || Entry.ContentHash.IsEmpty() || !Files.GetStatus(Where, Status) ||
        !Status.bIsRegularFile || Status.bIsSymbolicLink || Status.LinkCount > 1 ||
        ComputeFileHash(Where) != Entry.ContentHash)
    {
        return std::nullopt;
    }
    return Status.bOwnerWritable == IsWritableOnceBack(Entry) ? EPutBack::Unchanged : EPutBack::Restored;
}

bool BackupCopies::IsWritableOnceBack(const BackupEntry& Entry) const
{
    return !(Session.Config().PreserveReadOnlyState && Entry.WasReadOnly);
}

bool BackupCopies::KeepAside(const BackupEntry& Entry, const QRFY_FString& Where, EBy By, BackupOperationResult& Result,
                             FBackupExpected& OutFound, std::optional<FKeptFile>& OutKept, QRFY_FString& OutWhy) const
{
    FBackupFileStatus Status;
    if (!Session.Files().GetStatus(Where, Status))
    {
        return false;
    }
    // A link is replaced, not what it points to (where one was backed up, Where is its target); an absent file holds
    // nothing. Anything else that is no file (a folder, say) is not replaced either, and is left to the second step.
    if (Status.bIsSymbolicLink)
    {
        OutFound = FBackupExpected::Link();
        return true;
    }
    if (!Status.bExists)
    {
        OutFound = FBackupExpected::Absent();
        return true;
    }
    if (!Status.bIsRegularFile)
    {
        OutFound = FBackupExpected::Other();
        return true;
    }
    if (Status.LinkCount > 1)
    {
        // Replaced under this name, its other names would keep what it holds now, while the undo says it is back.
        OutWhy = QRFY_FString::Printf(L"it has %llu names (hard links), and putting it back under this one would leave "
                                      L"the others as they are; give it a single name and try again",
                                      static_cast<unsigned long long>(Status.LinkCount));
        return false;
    }
    // Without verification nothing is hashed: whatever stands is kept, what it holds is not told, and the second step
    // compares only that a file with one name still stands there.
    const bool bHashed = Session.Config().VerifyBackupIntegrity;
    const QRFY_FString Now = bHashed ? ComputeFileHash(Where) : QRFY_FString();
    if (bHashed && Now.IsEmpty())
    {
        return false;
    }
    OutFound = FBackupExpected::File(Now.GetData());
    if (bHashed && Entry.FileExistedBeforeBackup)
    {
        const QRFY_FString Then = Entry.ContentHash.IsEmpty() ? ComputeFileHash(Entry.BackupPath) : Entry.ContentHash;
        if (Now == Then)
        {
            return true;
        }
    }
    // What it holds, as far as the session tells: what the run wrote is known of the files the run writes; the editor
    // saves the packages' files after the run.
    const FKeptFile::EHolds Holds =
        bHashed && !Entry.WrittenHash.IsEmpty()
            ? (Now == Entry.WrittenHash ? FKeptFile::EHolds::TheRunsOutput : FKeptFile::EHolds::WorkAfterTheRun)
        : FBackedUpPackage::IsPackageFile(Entry.OriginalPath) ? FKeptFile::EHolds::APackage
                                                              : FKeptFile::EHolds::NotKnown;
    const std::optional<QRFY_FString> Kept =
        CopyAside(Where, Entry.OriginalPath, bHashed ? Now : QRFY_FString(), Holds == FKeptFile::EHolds::TheRunsOutput);
    if (!Kept)
    {
        // Just what the run wrote is lost to no one: a disk too full to keep it does not stop it being put back.
        if (Holds == FKeptFile::EHolds::TheRunsOutput)
        {
            QUORIFY_BACKUP_LOG(
                3, QRFY_FString::Printf(L"Not kept, as it holds just what the run wrote: %s", *Entry.OriginalPath));
        }
        return Holds == FKeptFile::EHolds::TheRunsOutput;
    }
    QUORIFY_BACKUP_LOG(
        3, By == EBy::Rollback
               ? QRFY_FString::Printf(L"Kept the file the rollback replaces: %s -> %s", *Entry.OriginalPath, **Kept)
               : QRFY_FString::Printf(L"Kept the file the undo replaces: %s -> %s", *Entry.OriginalPath, **Kept));
    const FKeptFile File{Entry.OriginalPath, *Kept, Holds, !Entry.FileExistedBeforeBackup};
    Result.KeptFiles.Add(File);
    if (Holds != FKeptFile::EHolds::TheRunsOutput)
    {
        OutKept = File;
    }
    return true;
}

std::optional<QRFY_FString> BackupCopies::CopyAside(const QRFY_FString& From, const QRFY_FString& Path,
                                                    const QRFY_FString& Hash, bool bRunOutput) const
{
    IBackupFileSystem& Files = Session.Files();
    const QRFY_FString Folder =
        Session.Directory() + BackupSessionFolders::ReplacedFolderName + L"/" +
        (bRunOutput ? QRFY_FString(BackupSessionFolders::RunOutputFolderName) + L"/" : QRFY_FString());
    // The folder is made once; it must be a folder of its own, no link.
    FBackupFileStatus FolderStatus;
    if (!Session.IsFolderIntact() || !Files.GetStatus(Folder, FolderStatus) ||
        (!Stands(FolderStatus) && (!Files.CreateDirectories(Folder) || !Files.GetStatus(Folder, FolderStatus))) ||
        !FolderStatus.bIsDirectory || FolderStatus.bIsSymbolicLink)
    {
        return std::nullopt;
    }
    // Never over an earlier kept file: a second undo or rollback keeps both.
    const QRFY_FString ProjectFolder = Session.ProjectFolder();
    for (int32_t Attempt = 0; Attempt < 1000; ++Attempt)
    {
        const QRFY_FString Kept = Folder + BackupCopyNames::MakeName(Path, ProjectFolder, Attempt);
        FBackupFileStatus KeptStatus;
        if (!Files.GetStatus(Kept, KeptStatus))
        {
            return std::nullopt;
        }
        if (!Stands(KeptStatus))
        {
            return Files.CopyFile(From, Kept) ? std::optional(Kept) : std::nullopt;
        }
        if (!Hash.IsEmpty() && KeptStatus.bIsRegularFile && !KeptStatus.bIsSymbolicLink &&
            ComputeFileHash(Kept) == Hash)
        {
            return Kept;
        }
    }
    return std::nullopt;
}

BackupCopies::EPutBack BackupCopies::Overwrite(const BackupEntry& Entry, const QRFY_FString& Where,
                                               const FBackupExpected& Found, QRFY_FString& OutWhy) const
{
    IBackupFileSystem& Files = Session.Files();
    const BackupConfig& Configuration = Session.Config();
    const QRFY_FString& Path = Where;
    // What stood there was kept and recorded; it is replaced or removed only while it is still that. A file changed
    // since is someone's work, which is never written over.
    const auto Changed = [&](EBackupSwapResult Swapped) {
        if (Swapped == EBackupSwapResult::Changed)
        {
            OutWhy = QRFY_FString(L"it changed while it was being put back; nothing of yours was written over, and "
                                  L"the next undo tries it again");
        }
        return EPutBack::Failed;
    };
    if (!Entry.FileExistedBeforeBackup)
    {
        if (Found.Kind == FBackupExpected::EKind::Absent)
        {
            return EPutBack::Unchanged;
        }
        if (Found.Kind == FBackupExpected::EKind::Other)
        {
            // Only files are removed: a folder standing where a new file was registered is left as it is, and the
            // file counts as not deleted.
            QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"A folder stands where a new file was registered, and only "
                                                       L"files are removed: %s",
                                                       *Path));
            return EPutBack::Failed;
        }
        const EBackupSwapResult Removed = Files.RemoveFileIfUnchanged(Path.GetData(), Found);
        return Removed == EBackupSwapResult::Done ? EPutBack::Deleted : Changed(Removed);
    }
    if (Found.Kind == FBackupExpected::EKind::Other)
    {
        // Something that is no file stands there (a folder, say): no file is put over it.
        return EPutBack::Failed;
    }
    // The copy is checked before the file is touched: a copy that is not what was backed up (or a link put in its
    // place, or a second name of a file elsewhere) leaves the file as it is. The file is replaced by a new one, so a
    // link standing in its place is replaced too, never written through, and its read-only state does not stand in the
    // way.
    FBackupFileStatus Copy;
    if (!Files.GetStatus(Entry.BackupPath, Copy) || !Copy.bIsRegularFile || Copy.bIsSymbolicLink || Copy.LinkCount != 1)
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Backup copy missing or not a plain file: %s", *Entry.BackupPath));
        return EPutBack::Failed;
    }
    if (Configuration.VerifyBackupIntegrity && !VerifyBackup(Entry))
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Backup copy does not match the file that was backed up, "
                                                   L"file left as it is: %s",
                                                   *Entry.BackupPath));
        return EPutBack::Failed;
    }
    const EBackupSwapResult Copied = Files.CopyFileIfUnchanged(Entry.BackupPath.GetData(), Path.GetData(), Found);
    if (Copied != EBackupSwapResult::Done)
    {
        return Changed(Copied);
    }
    // The copy carries the backup's permissions, so the file's read-only state is set either way.
    Files.SetOwnerWritable(Path, IsWritableOnceBack(Entry));
    if (Configuration.VerifyBackupIntegrity)
    {
        const QRFY_FString Hash = ComputeFileHash(Path);
        if (Hash.IsEmpty() || Hash != Entry.ContentHash)
        {
            return EPutBack::Failed;
        }
    }
    return EPutBack::Restored;
}

bool BackupCopies::HoldsReplacedFiles() const
{
    FBackupFileStatus Status;
    return !Session.Directory().IsEmpty() &&
           (!Session.Files().GetStatus(Session.Directory() + BackupSessionFolders::ReplacedFolderName, Status) ||
            Stands(Status));
}

bool BackupCopies::HoldsKeptWork() const
{
    if (!HoldsReplacedFiles())
    {
        return false;
    }
    const QRFY_FString Folder = Session.Directory() + BackupSessionFolders::ReplacedFolderName + L"/";
    std::vector<FBackupFolderItem> Items;
    if (!Session.Files().ListEntries(Folder, Items))
    {
        return true;
    }
    return std::any_of(Items.begin(), Items.end(), [](const FBackupFolderItem& Item) {
        return !Item.bIsDirectory || Item.bIsSymbolicLink || Item.Name != BackupSessionFolders::RunOutputFolderName;
    });
}

bool BackupCopies::HoldsBackupCopies(const QRFY_FString& Folder) const
{
    std::vector<FBackupFolderItem> Items;
    if (!Session.Files().ListEntries(Folder, Items))
    {
        return true;
    }
    return std::any_of(Items.begin(), Items.end(), [](const FBackupFolderItem& Item) {
        return !Item.bIsDirectory && !IsBackupTemporaryName(Item.Name) &&
               !BackupSessionFolders::IsReservedName(QRFY_FString(Item.Name));
    });
}

void BackupCopies::RemoveStrayTemporaryFiles(const QRFY_FString& Folder,
                                             const std::map<QRFY_FString, BackupEntry>& Entries) const
{
    // Only a session whose process is gone is cleaned: nothing writes in its folder any more. A restore killed while it
    // wrote a file leaves its temporary file beside that file, so the folders of the session's files are cleaned too.
    // Nothing is removed through a link.
    IBackupFileSystem& Files = Session.Files();
    const QRFY_FString Replaced = Folder + BackupSessionFolders::ReplacedFolderName + L"/";
    std::set<QRFY_FString> Folders{Folder, Replaced, Replaced + BackupSessionFolders::RunOutputFolderName + L"/"};
    for (const auto& [Path, Entry] : Entries)
    {
        // Where a link on its way leads is where its restore wrote.
        for (const std::wstring& Original : {Path.GetData(), Entry.LinkTarget.GetData()})
        {
            if (!Original.empty())
            {
                Folders.insert(QRFY_FString(Original.substr(0, Original.find_last_of(L'/') + 1)));
            }
        }
    }
    for (const QRFY_FString& Each : Folders)
    {
        FBackupFileStatus Status;
        std::vector<FBackupFolderItem> Items;
        if (!Files.GetStatus(Each, Status) || !Status.bIsDirectory || Status.bIsSymbolicLink ||
            !Files.ListEntries(Each, Items))
        {
            continue;
        }
        for (const FBackupFolderItem& Item : Items)
        {
            if ((Item.bIsDirectory && !Item.bIsSymbolicLink) || !IsBackupTemporaryName(Item.Name))
            {
                continue;
            }
            const QRFY_FString Path = Each + QRFY_FString(Item.Name);
            if (Files.RemoveFile(Path))
            {
                QUORIFY_BACKUP_LOG(
                    3, QRFY_FString::Printf(L"Removed a temporary file an interrupted write left: %s", *Path));
            }
        }
    }
}
} // namespace Quorify
