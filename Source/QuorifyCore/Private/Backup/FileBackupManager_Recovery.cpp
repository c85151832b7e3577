// Taking a backup root over from processes that are gone: the lock claimed in one step, crashed runs rolled back.

#include "Backup/FileBackupManager.h"

#include "Backup/BackupCopyNames.h"
#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupManifest.h"
#include "Backup/BackupQuotes.h"
#include "Backup/BackupSessionFolders.h"
#include "Backup/BackupSessionLock.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Quorify
{
namespace
{
// The folder under Root that the lock names (its last part, so that a project moved with its backups is still
// found); empty when that is no session folder.
QRFY_FString SessionFolderOf(const FBackupSessionLock& Lock, const QRFY_FString& Root)
{
    std::wstring Folder = Lock.SessionDirectory.GetData();
    while (!Folder.empty() && Folder.back() == L'/')
    {
        Folder.pop_back();
    }
    const QRFY_FString Name(Folder.substr(Folder.find_last_of(L'/') + 1));
    return BackupSessionFolders::IsSessionFolderName(Name) ? Root + Name + L"/" : QRFY_FString();
}

bool Stands(const FBackupFileStatus& Status)
{
    return Status.bExists || Status.bIsSymbolicLink;
}

// Claims beyond this many in a row are not made: something keeps failing.
constexpr int32_t MaxClaims = 64;
// Times the lock is read again after it changed while being taken.
constexpr int32_t MaxLockAttempts = 8;

} // namespace

BackupOperationResult FileBackupManager::RecoverSession(const BackupConfig& Config)
{
    BackupOperationResult Result = Recover(Config, QRFY_FString(), QRFY_FString());
    if (Result.Success && !SessionActive)
    {
        // Nothing is held: the lock is given up again.
        ReleaseLock();
    }
    return Result;
}

BackupOperationResult FileBackupManager::Recover(const BackupConfig& Config, const QRFY_FString& PlannedFolder,
                                                 const QRFY_FString& PlannedId)
{
    BackupOperationResult Result;
    Result.Success = true;
    if (SessionActive)
    {
        return Result;
    }
    const QRFY_FString Root = ResolveRoot(Config);
    FBackupFileStatus RootStatus;
    if (PlannedFolder.IsEmpty() && FileSystem->GetStatus(Root, RootStatus) && !Stands(RootStatus))
    {
        // No session was ever begun here: nothing is left over, and nothing is made.
        return Result;
    }
    FGoneLock Gone;
    if (!TakeRootLock(Root, PlannedFolder, PlannedId, &Gone, Result.Message))
    {
        Result.Success = false;
        return Result;
    }
    // The root is this manager's from here on: no other session begins under it, and no other start takes over
    // what is left there, until the lock is given up.
    BackupConfig Base = Config;
    Base.BackupRootDirectory = Root;
    Configuration = Base;
    const QRFY_FString Named = Gone.Lock ? SessionFolderOf(*Gone.Lock, Root) : QRFY_FString();
    const auto Refuse = [&](QRFY_FString Message) {
        if (Gone.Lock)
        {
            // What the lock taken over named may be recorded nowhere else: the next start finds it as this one did.
            ForgetSession();
            HandBackLock(Gone.Text);
        }
        else
        {
            EndSession();
        }
        Result.Success = false;
        Result.Message = std::move(Message);
        return Result;
    };
    FLeftSessions Left;
    QRFY_FString Refusal;
    if (!FindLeftSessions(Root, Named, Gone.Lock, Left, Refusal))
    {
        return Refuse(Refusal);
    }
    if (Left.Running && !PlannedFolder.IsEmpty())
    {
        // No session begins over the files a running session has changed, or left as they are: a new one would
        // take them for the originals.
        return Refuse(RunningSessionRefusal(Left.Running->Folder, Left.Running->Owner->ProcessId, Base, Result));
    }
    // The session rolled back last stays loaded when it is the one to hold.
    const bool bHoldLast = !Left.ToRollBack.empty() && IsFolderNamed(Left.ToRollBack.back().Folder, Named);
    for (const FLeftSession& Session : Left.ToRollBack)
    {
        const bool bKeep = bHoldLast && &Session == &Left.ToRollBack.back();
        if (!RollBackLeftSession(Session.Folder, Session.Owner, Base, bKeep, Session.bOurs, Result))
        {
            // The session keeps its unfinished mark, naming its process: the next start tries again.
            return Refuse(Result.Message);
        }
    }
    if (!HoldNamedSession(Named, Gone, Left, bHoldLast, Base, Refusal))
    {
        return Refuse(Refusal);
    }
    return Result;
}

bool FileBackupManager::IsFolderNamed(const QRFY_FString& Folder, const QRFY_FString& Named)
{
    return !Named.IsEmpty() && BackupSessionFolders::IsSameFolder(Folder, Named);
}

bool FileBackupManager::ListSessionFolders(const QRFY_FString& Root, std::vector<FBackupDirectoryEntry>& OutFolders,
                                           QRFY_FString& OutRefusal)
{
    const QRFY_FString Unlisted =
        QRFY_FString::Printf(L"Backup session refused: the backup sessions in %s cannot be listed", *Root);
    if (!FileSystem->ListSubdirectories(Root, OutFolders))
    {
        OutRefusal = Unlisted;
        return false;
    }
    std::erase_if(OutFolders, [](const FBackupDirectoryEntry& Folder) {
        return !BackupSessionFolders::IsSessionFolderName(Folder.Name);
    });
    std::sort(OutFolders.begin(), OutFolders.end(),
              [](const FBackupDirectoryEntry& Left, const FBackupDirectoryEntry& Right) {
                  return Left.LastWriteNanoseconds > Right.LastWriteNanoseconds;
              });
    // A link where a session folder belongs may stand for a session left unfinished, which is never read or rolled
    // back through a link, nor passed over as if there were none.
    std::vector<FBackupFolderItem> Items;
    if (!FileSystem->ListEntries(Root, Items))
    {
        OutRefusal = Unlisted;
        return false;
    }
    std::sort(Items.begin(), Items.end(),
              [](const FBackupFolderItem& Left, const FBackupFolderItem& Right) { return Left.Name < Right.Name; });
    for (const FBackupFolderItem& Item : Items)
    {
        if (Item.bIsSymbolicLink && BackupSessionFolders::IsSessionFolderName(QRFY_FString(Item.Name)))
        {
            OutRefusal = QRFY_FString::Printf(
                L"Backup session refused: %s%s is a symbolic link where a backup session folder belongs; a backup "
                L"session is never read or rolled back through a link. Put the session folder back in its place, or "
                L"remove the link once the files of that session are as they should be, and try again.",
                *Root, Item.Name.c_str());
            return false;
        }
    }
    return true;
}

bool FileBackupManager::FindLeftSessions(const QRFY_FString& Root, const QRFY_FString& Named,
                                         const std::optional<FBackupSessionLock>& Gone, FLeftSessions& Out,
                                         QRFY_FString& OutRefusal)
{
    // Every session folder still marked unfinished, newest first. A mark names the process of its run, as the lock
    // does; an older mark names none, and its session's owner is then the lock's, if the lock named it.
    std::vector<FBackupDirectoryEntry> Folders;
    if (!ListSessionFolders(Root, Folders, OutRefusal))
    {
        return false;
    }
    for (std::size_t Index = 0; Index < Folders.size(); ++Index)
    {
        const QRFY_FString Folder = Root + Folders[Index].Name + L"/";
        QRFY_FString Marker;
        std::string Text;
        const EBackupReadResult Read = ReadUnfinishedMark(Folder, Text, Marker);
        if (Read == EBackupReadResult::Missing)
        {
            continue;
        }
        if (Read != EBackupReadResult::Read)
        {
            OutRefusal = QRFY_FString::Printf(
                L"Backup session refused: the backup session in %s cannot be read: %s. Its copies are kept there; to "
                L"go on without it, put its files back by hand and move that folder out of %s.",
                *Folder, DescribeReadFailure(Read, Marker, BackupSessionLock::MaxFileBytes).c_str(), *Root);
            return false;
        }
        FLeftSession Session{Folder, BackupSessionLock::Parse(Text)};
        const bool bNamed = IsFolderNamed(Folder, Named);
        if (!Session.Owner && bNamed)
        {
            Session.Owner = Gone;
        }
        if (!Session.Owner && Index > 0)
        {
            // Its owner is unknown and a later session began after it, backing up and changing the files it left:
            // putting them back now would undo that later work.
            QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Left as it is the unfinished backup session in %s: it names "
                                                       L"no process, and a later session began after it",
                                                       *Folder));
            continue;
        }
        if (Session.Owner && BackupSessionLock::IsOwnerAlive(*Session.Owner))
        {
            // A session of this process that none of its managers holds was left by a run that has returned, its
            // restore not whole (the core runs on one thread): it is rolled back as a crashed run's is.
            Session.bOurs = BackupSessionLock::IsThisProcess(*Session.Owner) && !IsHeldInThisProcess(Folder);
            if (!Session.bOurs)
            {
                // A run that is still going is never rolled back under, nor held.
                Out.bNamedRuns |= bNamed;
                if (!Out.Running)
                {
                    Out.Running = Session;
                }
                continue;
            }
        }
        Out.ToRollBack.push_back(std::move(Session));
    }
    return true;
}

bool FileBackupManager::HoldNamedSession(const QRFY_FString& Named, const FGoneLock& Gone, const FLeftSessions& Left,
                                         bool bHeld, const BackupConfig& Base, QRFY_FString& OutRefusal)
{
    // The session the lock named is held for the host, to restore or commit.
    FBackupFileStatus Status;
    if (Named.IsEmpty() || Left.bNamedRuns || (FileSystem->GetStatus(Named, Status) && !Stands(Status)))
    {
        if (!Named.IsEmpty() && !Left.bNamedRuns)
        {
            // The process ended before it made its folder: nothing was backed up, so nothing was changed.
            QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Removed the lock of a backup session whose process is gone "
                                                       L"and which has no folder: %s",
                                                       *Named));
        }
        return true;
    }
    QRFY_FString Problem;
    if (!bHeld && !HoldLeftSession(Named, Gone.Lock->SessionId, Base, Problem))
    {
        OutRefusal = QRFY_FString::Printf(
            L"Backup session refused: the backup session in %s, left by a process that is gone, cannot be read: %s. "
            L"Its copies are kept there; to go on without it, put its files back by hand and move that folder out of "
            L"%s.",
            *Named, *Problem, *Base.BackupRootDirectory);
        return false;
    }
    if (!bHeld)
    {
        RemoveStrayTemporaryFiles(Named);
    }
    if (std::none_of(Left.ToRollBack.begin(), Left.ToRollBack.end(),
                     [&](const FLeftSession& Session) { return IsFolderNamed(Session.Folder, Named); }))
    {
        // Not rolled back: its run had finished.
        bMarkedFinished = true;
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Took over the backup session of a process that is gone; its run "
                                                   L"had finished, so nothing was rolled back: %s",
                                                   *Named));
    }
    return true;
}

EBackupReadResult FileBackupManager::ReadUnfinishedMark(const QRFY_FString& Folder, std::string& OutText,
                                                        QRFY_FString& OutPath)
{
    OutPath = Folder + BackupSessionFolders::UnfinishedMarkerName;
    const EBackupReadResult Read = FileSystem->ReadFile(OutPath, BackupSessionLock::MaxFileBytes, OutText);
    if (Read != EBackupReadResult::Read)
    {
        return Read;
    }
    // A finished mark speaks only for the run whose unfinished mark holds its text: one left by an earlier session of
    // the same folder does not.
    const QRFY_FString FinishedPath = Folder + BackupSessionFolders::FinishedMarkerName;
    std::string Finished;
    const EBackupReadResult FinishedRead =
        FileSystem->ReadFile(FinishedPath, BackupSessionLock::MaxFileBytes, Finished);
    if (FinishedRead == EBackupReadResult::Read && Finished == OutText)
    {
        return EBackupReadResult::Missing;
    }
    if (FinishedRead == EBackupReadResult::Read || FinishedRead == EBackupReadResult::Missing)
    {
        return EBackupReadResult::Read;
    }
    OutPath = FinishedPath;
    return FinishedRead;
}

bool FileBackupManager::HoldLeftSession(const QRFY_FString& Folder, const QRFY_FString& Id, const BackupConfig& Base,
                                        QRFY_FString& OutProblem)
{
    ForgetSession();
    Configuration = Base;
    SessionDirectory = Folder;
    SessionId = Id;
    FLoadedManifest Manifest;
    if (!IsSessionFolderIntact())
    {
        OutProblem = QRFY_FString::Printf(L"%s is not a folder of its own", *Folder);
        return false;
    }
    // A session that registered nothing has no manifest: its run changed no file.
    const EManifestRead Read = ReadManifest(Manifest, OutProblem);
    if (Read != EManifestRead::Loaded && Read != EManifestRead::Missing)
    {
        return false;
    }
    OutProblem = QRFY_FString();
    if (Read == EManifestRead::Loaded)
    {
        ApplyManifest(std::move(Manifest));
    }
    else
    {
        RecountManifest();
    }
    SessionActive = true;
    return true;
}

QRFY_FString FileBackupManager::RunningSessionRefusal(const QRFY_FString& Folder, int32_t ProcessId,
                                                     const BackupConfig& Base, BackupOperationResult& Result)
{
    // Its manifest is only read, to name the files.
    QRFY_FString Problem;
    QRFY_FString Listed;
    if (HoldLeftSession(Folder, QRFY_FString(), Base, Problem))
    {
        for (int64_t Index = ModificationOrder.Num() - 1; Index >= 0; --Index)
        {
            const auto Found = BackupEntries.find(ModificationOrder[static_cast<int32_t>(Index)]);
            if (Found != BackupEntries.end() && IsToPutBack(Found->second))
            {
                Result.FailedFiles.Add(Found->first);
            }
        }
        Result.FailedFiles.Append(UnsafeEntries);
        Listed =
            Result.FailedFiles.IsEmpty() ? QRFY_FString(L"none so far") : BackupQuotes::QuoteList(Result.FailedFiles);
    }
    else
    {
        Listed = QRFY_FString::Printf(L"not known, as the session cannot be read: %s", *Problem);
    }
    ForgetSession();
    return QRFY_FString::Printf(
        L"Backup session refused: the unfinished backup session in %s is of process %d, which still runs; the files "
        L"it may have left changed: %s. Its copies are kept there. Start the next run in the editor of that process, "
        L"or close that editor, and try again: the session is then rolled back.",
        *Folder, ProcessId, *Listed);
}

bool FileBackupManager::RollBackLeftSession(const QRFY_FString& Folder, const std::optional<FBackupSessionLock>& Owner,
                                            const BackupConfig& Base, bool bKeep, bool bOurs,
                                            BackupOperationResult& Result)
{
    const wchar_t* const LeftBy = bOurs ? L"an earlier run in this editor" : L"a process that is gone";
    const auto Unreadable = [&](const QRFY_FString& Problem) {
        ForgetSession();
        Result.Message = QRFY_FString::Printf(
            L"Backup session refused: the backup session in %s, left by %s, cannot be read: %s. Its copies are kept "
            L"there; to go on without it, put its files back by hand and move that folder out of %s.",
            *Folder, LeftBy, *Problem, *Base.BackupRootDirectory);
        return false;
    };
    QRFY_FString Problem;
    if (!HoldLeftSession(Folder, Owner ? Owner->SessionId : QRFY_FString(), Base, Problem))
    {
        return Unreadable(Problem);
    }
    RemoveStrayTemporaryFiles(Folder);
    // A run that copied files always listed them in its manifest first. Copies without a manifest, or beside one that
    // lists no file, leave which files the run changed unknown, so nothing tells that its rollback is whole.
    if (!ManifestOnDisk.IsOnDisk() && HoldsBackupCopies(Folder))
    {
        return Unreadable(QRFY_FString::Printf(L"%s%s is missing, while the folder holds backup copies, so the files "
                                               L"its run changed are not known",
                                               *Folder, BackupManifest::FileName));
    }
    if (ManifestOnDisk.IsOnDisk() && BackupEntries.empty() && UnsafeEntries.IsEmpty() && HoldsBackupCopies(Folder))
    {
        return Unreadable(QRFY_FString::Printf(L"%s%s lists no file, while the folder holds backup copies, so the "
                                               L"files its run changed are not known",
                                               *Folder, BackupManifest::FileName));
    }
    if (Owner)
    {
        NameOwnerInOlderMark(Folder, *Owner);
    }
    QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Rolling back the unfinished backup session of %s: %s",
                                               bOurs ? L"an earlier run in this editor" : L"a process that is gone",
                                               *Folder));
    const int32_t PutBackBefore = Result.RestoredFiles.Num();
    const int32_t FailedBefore = Result.FailedFiles.Num();
    QRFY_TArray<QRFY_FString> LeftAsTheyAre = RollBack(Result);
    // An entry left out of the manifest as unsafe is a file the rollback did not put back either.
    for (const QRFY_FString& Path : UnsafeEntries)
    {
        Result.FailedFiles.Add(Path);
        LeftAsTheyAre.Add(Path);
        QUORIFY_BACKUP_LOG(
            2, QRFY_FString::Printf(L"Left as it is, as its manifest entry is unsafe: %s", *BackupQuotes::Quote(Path)));
    }
    // The manifest says what was put back; one the rollback changed nothing of is left as it is.
    const bool bChanged = Result.RestoredFiles.Num() != PutBackBefore || Result.FailedFiles.Num() != FailedBefore;
    const bool bSaved = !bChanged || !UnsafeEntries.IsEmpty() || SaveManifest();
    if (!LeftAsTheyAre.IsEmpty())
    {
        // Its folder, its copies and its unfinished mark stay as they are, so that the next start tries again.
        ForgetSession();
        Result.Message = QRFY_FString::Printf(
            L"Backup session refused: the unfinished backup session in %s, left by %s, could not be rolled back; left "
            L"as they are: %s. Its copies are kept there, and the next start tries again; to go on without it, put "
            L"those files back by hand and move that folder out of %s.",
            *Folder, LeftBy, *BackupQuotes::QuoteList(LeftAsTheyAre), *Base.BackupRootDirectory);
        return false;
    }
    if (!bSaved)
    {
        // Every file is back, but the manifest on disk does not say so: the session stays unfinished, and the next
        // start puts its files back again, which changes nothing more.
        ForgetSession();
        Result.Message = QRFY_FString::Printf(
            L"Backup session refused: the unfinished backup session in %s, left by %s, was rolled back, but its "
            L"manifest %s%s could not be written. Its copies are kept there, and the next start tries again once the "
            L"manifest can be written.",
            *Folder, LeftBy, *Folder, BackupManifest::FileName);
        return false;
    }
    MarkSessionFinished();
    LogRolledBack(Folder, Result.RestoredFiles.Num() - PutBackBefore);
    if (!bKeep)
    {
        ForgetSession();
    }
    return true;
}

void FileBackupManager::LogRolledBack(const QRFY_FString& Folder, int32_t PutBack) const
{
    const QRFY_FString KeptIn =
        HoldsReplacedFiles() ? QRFY_FString::Printf(L"; the files it replaced are kept in %s%s/", *Folder,
                                                    BackupSessionFolders::ReplacedFolderName)
                             : QRFY_FString();
    QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Rolled back the unfinished backup session in %s: %d files put back%s",
                                               *Folder, PutBack, *KeptIn));
}

void FileBackupManager::NameOwnerInOlderMark(const QRFY_FString& Folder, const FBackupSessionLock& Owner)
{
    // An older mark names no process: it is given the one the lock named, so that the session stays a crashed run
    // whatever becomes of the lock.
    const QRFY_FString Marker = Folder + BackupSessionFolders::UnfinishedMarkerName;
    std::string Mark;
    if (FileSystem->ReadFile(Marker, BackupSessionLock::MaxFileBytes, Mark) == EBackupReadResult::Read &&
        !BackupSessionLock::Parse(Mark))
    {
        FileSystem->WriteFile(Marker, BackupSessionLock::Write(Owner));
    }
}

void FileBackupManager::RemoveStrayTemporaryFiles(const QRFY_FString& Folder)
{
    // Only a session whose process is gone is cleaned: nothing writes in its folder any more. A restore killed while
    // it wrote a file leaves its temporary file beside that file, so the folders of the session's files are cleaned
    // too. Nothing is removed through a link.
    std::set<QRFY_FString> Folders{Folder, Folder + BackupSessionFolders::ReplacedFolderName + L"/"};
    for (const auto& [Path, Entry] : BackupEntries)
    {
        const std::wstring& Original = Path.GetData();
        Folders.insert(QRFY_FString(Original.substr(0, Original.find_last_of(L'/') + 1)));
    }
    for (const QRFY_FString& Each : Folders)
    {
        FBackupFileStatus Status;
        std::vector<FBackupFolderItem> Items;
        if (!FileSystem->GetStatus(Each, Status) || !Status.bIsDirectory || Status.bIsSymbolicLink ||
            !FileSystem->ListEntries(Each, Items))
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
            if (FileSystem->RemoveFile(Path))
            {
                QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Removed a temporary file an interrupted write left: %s",
                                                           *Path));
            }
        }
    }
}

bool FileBackupManager::HoldsBackupCopies(const QRFY_FString& Folder)
{
    std::vector<FBackupFolderItem> Items;
    if (!FileSystem->ListEntries(Folder, Items))
    {
        return true;
    }
    return std::any_of(Items.begin(), Items.end(), [](const FBackupFolderItem& Item) {
        return !Item.bIsDirectory && !IsBackupTemporaryName(Item.Name) &&
               !BackupSessionFolders::IsReservedName(QRFY_FString(Item.Name));
    });
}

QRFY_TArray<QRFY_FString> FileBackupManager::RollBack(BackupOperationResult& Result)
{
    // Every file the crashed run may have touched, last registered first, as an undo puts them back: a file put back
    // already (by the run's own restore, or an earlier rollback) stays as it is, one that failed before is tried again.
    QRFY_TArray<QRFY_FString> NotPutBack;
    for (int64_t Index = ModificationOrder.Num() - 1; Index >= 0; --Index)
    {
        const auto Found = BackupEntries.find(ModificationOrder[static_cast<int32_t>(Index)]);
        if (Found == BackupEntries.end() || !IsToPutBack(Found->second))
        {
            continue;
        }
        BackupEntry& Entry = Found->second;
        if (!KeepReplacedFile(Entry))
        {
            Entry.State = EBackupEntryState::Failed;
            Result.FailedFiles.Add(Entry.OriginalPath);
            NotPutBack.Add(Entry.OriginalPath);
            QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"FAILED to keep the file a rollback replaces, so it is left "
                                                       L"as it is: %s",
                                                       *Entry.OriginalPath));
            continue;
        }
        if (PutBack(Entry, Result) == EPutBack::Failed)
        {
            NotPutBack.Add(Entry.OriginalPath);
        }
    }
    return NotPutBack;
}

bool FileBackupManager::KeepReplacedFile(const BackupEntry& Entry)
{
    FBackupFileStatus Status;
    if (!FileSystem->GetStatus(Entry.OriginalPath, Status))
    {
        return false;
    }
    // A link is replaced, not what it points to; an absent file holds nothing.
    if (!Status.bExists || Status.bIsSymbolicLink || !Status.bIsRegularFile)
    {
        return true;
    }
    if (Entry.FileExistedBeforeBackup)
    {
        const QRFY_FString Now = ComputeFileHash(Entry.OriginalPath);
        const QRFY_FString Then = Entry.ContentHash.IsEmpty() ? ComputeFileHash(Entry.BackupPath) : Entry.ContentHash;
        if (!Now.IsEmpty() && Now == Then)
        {
            return true;
        }
    }
    const QRFY_FString Folder = SessionDirectory + BackupSessionFolders::ReplacedFolderName + L"/";
    FBackupFileStatus FolderStatus;
    if (!IsSessionFolderIntact() || !FileSystem->CreateDirectories(Folder) ||
        !FileSystem->GetStatus(Folder, FolderStatus) || !FolderStatus.bIsDirectory || FolderStatus.bIsSymbolicLink)
    {
        return false;
    }
    // Never over an earlier kept file: a second rollback keeps both.
    for (int32_t Attempt = 0; Attempt < 1000; ++Attempt)
    {
        const QRFY_FString Kept = Folder + BackupCopyNames::MakeName(Entry.OriginalPath, Attempt);
        FBackupFileStatus KeptStatus;
        if (!FileSystem->GetStatus(Kept, KeptStatus))
        {
            return false;
        }
        if (Stands(KeptStatus))
        {
            continue;
        }
        if (!FileSystem->CopyFile(Entry.OriginalPath, Kept))
        {
            return false;
        }
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Kept the file the rollback replaces: %s -> %s",
                                                   *Entry.OriginalPath, *Kept));
        return true;
    }
    return false;
}

bool FileBackupManager::HoldsReplacedFiles() const
{
    FBackupFileStatus Status;
    return !SessionDirectory.IsEmpty() &&
           (!FileSystem->GetStatus(SessionDirectory + BackupSessionFolders::ReplacedFolderName, Status) ||
            Stands(Status));
}

bool FileBackupManager::TakeRootLock(const QRFY_FString& Root, const QRFY_FString& PlannedFolder,
                                     const QRFY_FString& PlannedId, FGoneLock* OutGone, QRFY_FString& OutMessage)
{
    const QRFY_FString Lock = Root + BackupSessionFolders::LockFileName;
    // Without a planned session the lock names one that will never have a folder, until it is taken over.
    const QRFY_FString FreshId = PlannedId.IsEmpty() ? BackupSessionFolders::MakeSessionId() : PlannedId;
    const QRFY_FString FreshFolder =
        PlannedFolder.IsEmpty()
            ? QRFY_FString::Printf(L"%s%s_%s/", *Root, *BackupSessionFolders::LocalTimestamp(), *FreshId)
            : PlannedFolder;
    if (!FileSystem->CreateDirectories(Root))
    {
        OutMessage = QRFY_FString::Printf(L"Failed to create backup session directory: %s", *FreshFolder);
        return false;
    }
    for (int32_t Attempt = 0; Attempt < MaxLockAttempts; ++Attempt)
    {
        // Taken exclusively, as version-control tools take theirs: one open session per root, so two sessions never
        // share "Current/" nor clean up each other's folders. The process is named so that a later start can tell
        // whether it still runs.
        const std::string Fresh = BackupSessionLock::Write(BackupSessionLock::ForThisProcess(FreshFolder, FreshId));
        switch (FileSystem->CreateNewFile(Lock, Fresh))
        {
        case EBackupCreateResult::Created:
            HeldLock = Fresh;
            return true;
        case EBackupCreateResult::Failed:
            OutMessage = QRFY_FString::Printf(L"Failed to create backup session lock: %s", *Lock);
            return false;
        case EBackupCreateResult::AlreadyExists:
            break;
        }
        if (OutGone == nullptr)
        {
            OutMessage = RefusalMessage(Root);
            return false;
        }
        const EClaim Claim = TakeOverStaleLock(Root, PlannedFolder.IsEmpty(), FreshFolder, FreshId, *OutGone,
                                               OutMessage);
        if (Claim != EClaim::Changed)
        {
            return Claim == EClaim::Won;
        }
    }
    OutMessage = RefusalMessage(Root);
    return false;
}

FileBackupManager::EClaim FileBackupManager::TakeOverStaleLock(const QRFY_FString& Root, bool bNameLeftSession,
                                                               const QRFY_FString& FreshFolder,
                                                               const QRFY_FString& FreshId, FGoneLock& OutGone,
                                                               QRFY_FString& OutMessage)
{
    const QRFY_FString Lock = Root + BackupSessionFolders::LockFileName;
    std::string Stale;
    const EBackupReadResult Read = FileSystem->ReadFile(Lock, BackupSessionLock::MaxFileBytes, Stale);
    if (Read == EBackupReadResult::Missing)
    {
        return EClaim::Changed;
    }
    if (Read != EBackupReadResult::Read)
    {
        OutMessage = QRFY_FString::Printf(L"Backup session refused: %s; remove it and try again.",
                                          DescribeReadFailure(Read, Lock, BackupSessionLock::MaxFileBytes).c_str());
        return EClaim::Failed;
    }
    const std::optional<FBackupSessionLock> Owner = BackupSessionLock::Parse(Stale);
    if (!Owner || BackupSessionLock::IsOwnerAlive(*Owner))
    {
        OutMessage = RefusalMessage(Root);
        return EClaim::Failed;
    }
    // The lock of a process that is gone names the session it held: the lock taken over names it too, unless a
    // session is about to begin.
    const QRFY_FString Left = SessionFolderOf(*Owner, Root);
    const bool bNameLeft = bNameLeftSession && !Left.IsEmpty();
    const std::string Ours = BackupSessionLock::Write(
        BackupSessionLock::ForThisProcess(bNameLeft ? Left : FreshFolder, bNameLeft ? Owner->SessionId : FreshId));
    QRFY_FString Problem;
    const EClaim Claim = ClaimStaleLock(Root, Stale, Ours, Problem);
    switch (Claim)
    {
    case EClaim::Won:
        HeldLock = Ours;
        OutGone = FGoneLock{Owner, Stale};
        break;
    case EClaim::Busy:
        OutMessage = QRFY_FString::Printf(L"Backup session refused: another start is taking over the backup session "
                                          L"left in %s; try again once it has.",
                                          *Root);
        break;
    case EClaim::Failed:
        OutMessage = !Problem.IsEmpty() ? Problem
                                        : QRFY_FString::Printf(L"Failed to create backup session lock: %s", *Lock);
        break;
    case EClaim::Changed:
        break;
    }
    return Claim;
}

FileBackupManager::EClaim FileBackupManager::ClaimStaleLock(const QRFY_FString& Root, const std::string& StaleText,
                                                            const std::string& Ours, QRFY_FString& OutProblem)
{
    // Claims are numbered from 1: a start makes the first number that is free, once every claim before it is of a
    // process that is gone, and only one start can make a number. The claim is renamed over the lock, so there is
    // never a moment without a lock. A claim left by a start that died is passed over and removed by the next.
    const QRFY_FString Lock = Root + BackupSessionFolders::LockFileName;
    std::vector<std::pair<QRFY_FString, std::string>> GoneClaims;
    for (int32_t Number = 1; Number <= MaxClaims; ++Number)
    {
        const QRFY_FString Claim = Root + BackupSessionFolders::ClaimName(Number);
        std::string Text;
        const EBackupReadResult Read = FileSystem->ReadFile(Claim, BackupSessionLock::MaxFileBytes, Text);
        if (Read == EBackupReadResult::Read)
        {
            // A claim whose text is not whole was being made when its start died.
            const std::optional<FBackupSessionLock> Claimer = BackupSessionLock::Parse(Text);
            if (Claimer && BackupSessionLock::IsOwnerAlive(*Claimer))
            {
                return EClaim::Busy;
            }
            GoneClaims.emplace_back(Claim, std::move(Text));
            continue;
        }
        if (Read != EBackupReadResult::Missing)
        {
            // Whose claim it is cannot be told: no start passes it by, nor removes it.
            OutProblem = QRFY_FString::Printf(
                L"Backup session refused: %s; it stands where a start claims to take over the lock of a backup "
                L"session whose process is gone. Remove it and try again.",
                DescribeReadFailure(Read, Claim.GetData(), BackupSessionLock::MaxFileBytes).c_str());
            return EClaim::Failed;
        }
        switch (FileSystem->CreateNewFile(Claim, Ours))
        {
        case EBackupCreateResult::AlreadyExists:
            return EClaim::Changed;
        case EBackupCreateResult::Failed:
            return EClaim::Failed;
        case EBackupCreateResult::Created:
            break;
        }
        // Read again once claimed: a lock taken over by another start since it was read is left alone.
        std::string Now;
        if (FileSystem->ReadFile(Lock, BackupSessionLock::MaxFileBytes, Now) != EBackupReadResult::Read ||
            Now != StaleText)
        {
            FileSystem->RemoveFile(Claim);
            return EClaim::Changed;
        }
        if (!FileSystem->RenameReplacing(Claim, Lock))
        {
            FileSystem->RemoveFile(Claim);
            return EClaim::Failed;
        }
        for (const auto& [Path, Text] : GoneClaims)
        {
            std::string Still;
            if (FileSystem->ReadFile(Path, BackupSessionLock::MaxFileBytes, Still) == EBackupReadResult::Read &&
                Still == Text)
            {
                FileSystem->RemoveFile(Path);
            }
        }
        return EClaim::Won;
    }
    OutProblem = QRFY_FString::Printf(
        L"Backup session refused: every claim to take over the lock of a backup session whose process is gone, %s to "
        L"%s, was left by a start that is gone. Remove them and try again.",
        *(Root + BackupSessionFolders::ClaimName(1)), *(Root + BackupSessionFolders::ClaimName(MaxClaims)));
    return EClaim::Failed;
}

void FileBackupManager::HandBackLock(const std::string& GoneText)
{
    if (HeldLock.empty())
    {
        return;
    }
    // Replaced in one step, never removed first: there is no moment without a lock.
    const QRFY_FString Lock = LockPath();
    std::string Found;
    if (FileSystem->ReadFile(Lock, BackupSessionLock::MaxFileBytes, Found) == EBackupReadResult::Read &&
        Found == HeldLock && !FileSystem->WriteFile(Lock, GoneText))
    {
        // This manager's lock stays: it keeps other starts off what the lock taken over named, until this process
        // is gone and a start takes it over again.
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to hand back the lock of a backup session whose process is "
                                                   L"gone; this editor's lock is kept instead: %s",
                                                   *Lock));
    }
    HeldLock.clear();
}
} // namespace Quorify
