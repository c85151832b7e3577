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
BackupOperationResult FileBackupManager::RecoverSession(const BackupConfig& Config)
{
    BackupOperationResult Result = Recover(Config, QRFY_FString(), QRFY_FString());
    if (Result.Success && !Session.IsActive())
    {
        // Nothing is held: the lock is given up again.
        Session.ReleaseLock();
    }
    return Result;
}

BackupOperationResult FileBackupManager::Recover(const BackupConfig& Config, const QRFY_FString& PlannedFolder,
                                                 const QRFY_FString& PlannedId)
{
    BackupOperationResult Result;
    Result.Success = true;
    if (Session.IsActive())
    {
        return Result;
    }
    const QRFY_FString Root = Session.ResolveRoot(Config);
    FBackupFileStatus RootStatus;
    if (PlannedFolder.IsEmpty() && Session.Files().GetStatus(Root, RootStatus) && !Stands(RootStatus))
    {
        // No session was ever begun here: nothing is left over, and nothing is made.
        return Result;
    }
    BackupSession::FGoneLock Gone;
    if (!Session.TakeRootLock(Root, PlannedFolder, PlannedId, &Gone, Result.Message))
    {
        Result.Success = false;
        return Result;
    }
    // The root is this manager's from here on: no other session begins under it, and no other start takes over
    // what is left there, until the lock is given up.
    BackupConfig Base = Config;
    Base.BackupRootDirectory = Root;
    Session.SetConfig(Base);
    const QRFY_FString Named = Gone.Lock ? BackupSession::FolderNamedBy(*Gone.Lock, Root) : QRFY_FString();
    const auto Refuse = [&](QRFY_FString Message) {
        if (Gone.Lock)
        {
            // What the lock taken over named may be recorded nowhere else: the next start finds it as this one did.
            ForgetSession();
            Session.HandBackLock(Gone.Text);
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
    for (const FLeftSession& LeftOne : Left.ToRollBack)
    {
        const bool bKeep = bHoldLast && &LeftOne == &Left.ToRollBack.back();
        if (!RollBackLeftSession(LeftOne.Folder, LeftOne.Owner, Base, bKeep, LeftOne.bOurs, Result))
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
    if (!Session.Files().ListSubdirectories(Root, OutFolders))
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
    if (!Session.Files().ListEntries(Root, Items))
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
        const EBackupReadResult Read = Session.ReadUnfinishedMark(Folder, Text, Marker);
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
        FLeftSession LeftOne{Folder, BackupSessionLock::Parse(Text)};
        const bool bNamed = IsFolderNamed(Folder, Named);
        if (!LeftOne.Owner && bNamed)
        {
            LeftOne.Owner = Gone;
        }
        if (!LeftOne.Owner && Index > 0)
        {
            // Its owner is unknown and a later session began after it, backing up and changing the files it left:
            // putting them back now would undo that later work.
            QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Left as it is the unfinished backup session in %s: it names "
                                                       L"no process, and a later session began after it",
                                                       *Folder));
            continue;
        }
        if (LeftOne.Owner && BackupSessionLock::IsOwnerAlive(*LeftOne.Owner))
        {
            // A session of this process that none of its managers holds was left by a run that has returned, its
            // restore not whole (the core runs on one thread): it is rolled back as a crashed run's is.
            LeftOne.bOurs = BackupSessionLock::IsThisProcess(*LeftOne.Owner) && !IsHeldInThisProcess(Folder);
            if (!LeftOne.bOurs)
            {
                // A run that is still going is never rolled back under, nor held.
                Out.bNamedRuns |= bNamed;
                if (!Out.Running)
                {
                    Out.Running = LeftOne;
                }
                continue;
            }
        }
        Out.ToRollBack.push_back(std::move(LeftOne));
    }
    return true;
}

bool FileBackupManager::HoldNamedSession(const QRFY_FString& Named, const BackupSession::FGoneLock& Gone,
                                         const FLeftSessions& Left, bool bHeld, const BackupConfig& Base,
                                         QRFY_FString& OutRefusal)
{
    // The session the lock named is held for the host, to restore or commit.
    FBackupFileStatus Status;
    if (Named.IsEmpty() || Left.bNamedRuns || (Session.Files().GetStatus(Named, Status) && !Stands(Status)))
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
        Copies.RemoveStrayTemporaryFiles(Named, Manifest.Entries());
    }
    if (std::none_of(Left.ToRollBack.begin(), Left.ToRollBack.end(),
                     [&](const FLeftSession& LeftOne) { return IsFolderNamed(LeftOne.Folder, Named); }))
    {
        // Not rolled back: its run had finished.
        Session.NoteFinished();
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Took over the backup session of a process that is gone; its run "
                                                   L"had finished, so nothing was rolled back: %s",
                                                   *Named));
        LogKeptWork(Named, QRFY_TArray<FKeptFile>());
    }
    return true;
}

bool FileBackupManager::HoldLeftSession(const QRFY_FString& Folder, const QRFY_FString& Id, const BackupConfig& Base,
                                        QRFY_FString& OutProblem)
{
    ForgetSession();
    Session.SetConfig(Base);
    Session.SetPlace(Folder, Id);
    BackupSessionManifest::FLoaded Loaded;
    if (!Session.IsFolderIntact())
    {
        OutProblem = QRFY_FString::Printf(L"%s is not a folder of its own", *Folder);
        return false;
    }
    // A session that registered nothing has no manifest: its run changed no file.
    const BackupSessionManifest::ERead Read = Manifest.Read(Loaded, OutProblem);
    if (Read != BackupSessionManifest::ERead::Loaded && Read != BackupSessionManifest::ERead::Missing)
    {
        return false;
    }
    OutProblem = QRFY_FString();
    if (Read == BackupSessionManifest::ERead::Loaded)
    {
        Manifest.Apply(std::move(Loaded));
    }
    else
    {
        Manifest.Recount();
    }
    Session.SetActive();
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
        const FBackupPathOrder& Order = Manifest.Order();
        for (int64_t Index = Order.Num() - 1; Index >= 0; --Index)
        {
            const auto Found = Manifest.Entries().find(Order[static_cast<int32_t>(Index)]);
            if (Found != Manifest.Entries().end() && BackupCopies::IsToPutBack(Found->second))
            {
                Result.FailedFiles.Add(Found->first);
            }
        }
        Result.FailedFiles.Append(Manifest.UnsafeEntries());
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
    Copies.RemoveStrayTemporaryFiles(Folder, Manifest.Entries());
    if (const QRFY_FString Unknown = WhyFilesAreNotKnown(Folder); !Unknown.IsEmpty())
    {
        return Unreadable(Unknown);
    }
    if (Owner)
    {
        Session.NameOwnerInOlderMark(Folder, *Owner);
    }
    QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Rolling back the unfinished backup session of %s: %s",
                                               bOurs ? L"an earlier run in this editor" : L"a process that is gone",
                                               *Folder));
    const int32_t PutBackBefore = Result.RestoredFiles.Num();
    const int32_t FailedBefore = Result.FailedFiles.Num();
    const QRFY_TArray<QRFY_FString> LeftAsTheyAre = RollBack(Result);
    // The manifest says what was put back; one the rollback changed nothing of is left as it is.
    const bool bChanged = Result.RestoredFiles.Num() != PutBackBefore || Result.FailedFiles.Num() != FailedBefore;
    const bool bSaved = !bChanged || !Manifest.UnsafeEntries().IsEmpty() || Manifest.Save();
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
    // What earlier undos or rollbacks of the session kept, which this one did not name as it kept it.
    LogKeptWork(Folder, Result.KeptFiles);
    if (!bKeep)
    {
        ForgetSession();
    }
    return true;
}

void FileBackupManager::LogRolledBack(const QRFY_FString& Folder, int32_t PutBack) const
{
    const QRFY_FString KeptIn = Copies.HoldsReplacedFiles()
                                    ? QRFY_FString::Printf(L"; the files it replaced are kept in %s%s/", *Folder,
                                                           BackupSessionFolders::ReplacedFolderName)
                                    : QRFY_FString();
    QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Rolled back the unfinished backup session in %s: %d files put back%s",
                                               *Folder, PutBack, *KeptIn));
}

void FileBackupManager::LogKeptWork(const QRFY_FString& Folder, const QRFY_TArray<FKeptFile>& NamedAlready) const
{
    QRFY_TArray<QRFY_FString> Items;
    for (const FKeptFile& Kept : Manifest.KeptFiles())
    {
        const bool bNamed = std::any_of(NamedAlready.begin(), NamedAlready.end(), [&](const FKeptFile& File) {
            return File.Path == Kept.Path && File.KeptAs == Kept.KeptAs;
        });
        if (!bNamed)
        {
            Items.Add(QRFY_FString::Printf(L"%s (kept as %s)", *Kept.Path, *Kept.KeptAs));
        }
    }
    if (!Items.IsEmpty())
    {
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"The backup session in %s keeps what an undo or a rollback "
                                                   L"replaced, which may hold work done after its run, until it is "
                                                   L"committed: %s.",
                                                   *Folder, *BackupQuotes::QuoteList(Items)));
    }
}

QRFY_TArray<QRFY_FString> FileBackupManager::RollBack(BackupOperationResult& Result)
{
    // Every file the crashed run may have touched, last registered first, as an undo puts them back: a file put back
    // already (by the run's own restore, or an earlier rollback) stays as it is, one that failed before is tried again.
    std::vector<BackupEntry*> ToPutBack;
    const FBackupPathOrder& Order = Manifest.Order();
    for (int64_t Index = Order.Num() - 1; Index >= 0; --Index)
    {
        const auto Found = Manifest.Entries().find(Order[static_cast<int32_t>(Index)]);
        if (Found != Manifest.Entries().end() && BackupCopies::IsToPutBack(Found->second))
        {
            ToPutBack.push_back(&Found->second);
        }
    }
    QRFY_TArray<QRFY_FString> NotPutBack = PutBackEntries(ToPutBack, Result, BackupCopies::EBy::Rollback);
    // An entry left out of the manifest as unsafe or damaged is a file the rollback did not put back either.
    for (const QRFY_FString& Path : Manifest.UnsafeEntries())
    {
        Result.FailedFiles.Add(Path);
        NotPutBack.Add(Manifest.DescribeUnsafe(Path));
        QUORIFY_BACKUP_LOG(
            2, QRFY_FString::Printf(L"Left as it is, as its manifest entry is unsafe: %s", *BackupQuotes::Quote(Path)));
    }
    return NotPutBack;
}

QRFY_FString FileBackupManager::WhyFilesAreNotKnown(const QRFY_FString& Folder) const
{
    // A run that copied files always listed them in its manifest first. Copies without a manifest, or beside one that
    // lists no file, leave which files the run changed unknown, so nothing tells that its rollback is whole.
    if (!Manifest.OnDisk().IsOnDisk() && Copies.HoldsBackupCopies(Folder))
    {
        return QRFY_FString::Printf(L"%s%s is missing, while the folder holds backup copies, so the files its run "
                                    L"changed are not known",
                                    *Folder, BackupManifest::FileName);
    }
    if (Manifest.OnDisk().IsOnDisk() && Manifest.Entries().empty() && Manifest.UnsafeEntries().IsEmpty() &&
        Copies.HoldsBackupCopies(Folder))
    {
        return QRFY_FString::Printf(L"%s%s lists no file, while the folder holds backup copies, so the files its run "
                                    L"changed are not known",
                                    *Folder, BackupManifest::FileName);
    }
    return QRFY_FString();
}

} // namespace Quorify
