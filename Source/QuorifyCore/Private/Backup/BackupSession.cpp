// A backup session's place and marks: its folder opened under the root's exclusive lock, the lock taken over from a
// process that is gone in one step, and the marks that say whether its run has finished.

#include "Backup/BackupSession.h"

#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupSessionFolders.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Claims beyond this many in a row are not made: something keeps failing.
constexpr int32_t MaxClaims = 64;
// Times the lock is read again after it changed while being taken.
constexpr int32_t MaxLockAttempts = 8;
} // namespace

BackupSession::BackupSession(IQCW_OstrelEngine* InEngine, std::shared_ptr<IBackupFileSystem> InFileSystem)
    : Engine(InEngine), FileSystem(InFileSystem ? std::move(InFileSystem) : MakeDefaultBackupFileSystem())
{
}

BackupSession::ENextStart BackupSession::NextStart() const
{
    if (!bActive)
    {
        return ENextStart::NoSession;
    }
    return bMarkedFinished ? ENextStart::KeepsTheRun : ENextStart::RollsBack;
}

void BackupSession::SetPlace(const QRFY_FString& Directory, const QRFY_FString& Id)
{
    SessionDirectory = Directory;
    SessionId = Id;
}

void BackupSession::Forget()
{
    bActive = false;
    bFinishNotRecorded = false;
    bMarkedFinished = false;
}

QRFY_FString BackupSession::ResolveRoot(const BackupConfig& Config) const
{
    if (!Config.BackupRootDirectory.IsEmpty())
    {
        return Config.BackupRootDirectory;
    }
    const std::wstring StorageDirectory = Engine != nullptr ? Engine->GetProjectStorageDir() : std::wstring();
    return QRFY_FString::Printf(L"%sQuorifyBackups/", StorageDirectory.c_str());
}

QRFY_FString BackupSession::Normalize(const QRFY_FString& Path) const
{
    std::wstring Normalized = Path.GetData();
    if (Engine != nullptr)
    {
        Engine->NormalizeFilename(&Normalized);
    }
    return QRFY_FString(std::move(Normalized));
}

QRFY_FString BackupSession::ProjectFolder() const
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

bool BackupSession::IsFolderIntact() const
{
    FBackupFileStatus Status;
    return FileSystem->GetStatus(SessionDirectory, Status) && Status.bIsDirectory && !Status.bIsSymbolicLink;
}

bool BackupSession::IsActiveFolder(const QRFY_FString& FolderPath) const
{
    return bActive && BackupSessionFolders::IsSameFolder(FolderPath, SessionDirectory);
}

QRFY_FString BackupSession::LockPath() const
{
    return Configuration.BackupRootDirectory + BackupSessionFolders::LockFileName;
}

bool BackupSession::OpenFolder(QRFY_FString& OutMessage)
{
    const QRFY_FString FolderFailure =
        QRFY_FString::Printf(L"Failed to create backup session directory: %s", *SessionDirectory);
    if (!FileSystem->CreateDirectories(SessionDirectory) || !IsFolderIntact())
    {
        FBackupFileStatus Status;
        if (FileSystem->GetStatus(SessionDirectory, Status) && Status.bIsSymbolicLink)
        {
            QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Backup session directory is a symbolic link; remove it and "
                                                       L"try again: %s",
                                                       *SessionDirectory));
        }
        ReleaseLock();
        OutMessage = FolderFailure;
        return false;
    }
    if (!FileSystem->WriteFile(SessionDirectory + BackupSessionFolders::OpenMarkerName,
                               "Backup session open or not committed; its copies may still be needed.\n"))
    {
        ReleaseLock();
        OutMessage = FolderFailure;
        return false;
    }
    return true;
}

bool BackupSession::MarkUnfinished()
{
    return FileSystem->WriteFile(SessionDirectory + BackupSessionFolders::UnfinishedMarkerName, HeldLock);
}

bool BackupSession::MarkFinishedOnDisk(QRFY_FString& OutMessage)
{
    const QRFY_FString Marker = SessionDirectory + BackupSessionFolders::UnfinishedMarkerName;
    FBackupFileStatus Status;
    if (FileSystem->GetStatus(Marker, Status) &&
        (!(Status.bExists || Status.bIsSymbolicLink) || FileSystem->RemoveFile(Marker)))
    {
        NoteFinished();
        return true;
    }
    // The mark stays (held open by another program, say): a mark beside it that holds the same text says that this
    // very run has finished, and the next start trusts it over the unfinished one.
    const QRFY_FString Finished = SessionDirectory + BackupSessionFolders::FinishedMarkerName;
    std::string Text;
    if (FileSystem->ReadFile(Marker, BackupSessionLock::MaxFileBytes, Text) == EBackupReadResult::Read &&
        FileSystem->WriteFile(Finished, Text))
    {
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Backup session marked finished by %s, as %s could not be removed",
                                                   *Finished, *Marker));
        NoteFinished();
        OutMessage = QRFY_FString::Printf(L"%s could not be removed, so %s marks the session finished instead, and "
                                          L"the next start keeps its run",
                                          *Marker, *Finished);
        return true;
    }
    QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to mark the backup session finished: %s", *Marker));
    bFinishNotRecorded = true;
    OutMessage = QRFY_FString::Printf(L"%s could not be removed, nor %s written. Delete %s by hand to keep the "
                                      L"session's run: while it is there, an editor started anew rolls the run back",
                                      *Marker, *Finished, *Marker);
    return false;
}

QRFY_FString BackupSession::RefusalMessage(const QRFY_FString& Root) const
{
    return QRFY_FString::Printf(
        L"Backup session refused: another backup session is open in %s. Commit or restore that session, or close "
        L"the editor that runs it, and try again; if no other session is running, delete %s.",
        *Root, *(Root + BackupSessionFolders::LockFileName));
}

QRFY_FString BackupSession::FolderNamedBy(const FBackupSessionLock& Lock, const QRFY_FString& Root)
{
    std::wstring Folder = Lock.SessionDirectory.GetData();
    while (!Folder.empty() && Folder.back() == L'/')
    {
        Folder.pop_back();
    }
    const QRFY_FString Name(Folder.substr(Folder.find_last_of(L'/') + 1));
    return BackupSessionFolders::IsSessionFolderName(Name) ? Root + Name + L"/" : QRFY_FString();
}

void BackupSession::ReleaseLock()
{
    if (HeldLock.empty())
    {
        return;
    }
    // Only a lock that is still this session's is removed, never one another session took since.
    const QRFY_FString Lock = LockPath();
    std::string Found;
    if (FileSystem->ReadFile(Lock, BackupSessionLock::MaxFileBytes, Found) == EBackupReadResult::Read &&
        Found == HeldLock && !FileSystem->RemoveFile(Lock))
    {
        QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Failed to release backup session lock: %s", *Lock));
    }
    HeldLock.clear();
}

bool BackupSession::TakeRootLock(const QRFY_FString& Root, const QRFY_FString& PlannedFolder,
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
        const EClaim Claim =
            TakeOverStaleLock(Root, PlannedFolder.IsEmpty(), FreshFolder, FreshId, *OutGone, OutMessage);
        if (Claim != EClaim::Changed)
        {
            return Claim == EClaim::Won;
        }
    }
    OutMessage = RefusalMessage(Root);
    return false;
}

BackupSession::EClaim BackupSession::TakeOverStaleLock(const QRFY_FString& Root, bool bNameLeftSession,
                                                       const QRFY_FString& FreshFolder, const QRFY_FString& FreshId,
                                                       FGoneLock& OutGone, QRFY_FString& OutMessage)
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
    const QRFY_FString Left = FolderNamedBy(*Owner, Root);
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
        OutMessage =
            !Problem.IsEmpty() ? Problem : QRFY_FString::Printf(L"Failed to create backup session lock: %s", *Lock);
        break;
    case EClaim::Changed:
        break;
    }
    return Claim;
}

BackupSession::EClaim BackupSession::ClaimStaleLock(const QRFY_FString& Root, const std::string& StaleText,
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

void BackupSession::HandBackLock(const std::string& GoneText)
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
        // This session's lock stays: it keeps other starts off what the lock taken over named, until this process is
        // gone and a start takes it over again.
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to hand back the lock of a backup session whose process is "
                                                   L"gone; this editor's lock is kept instead: %s",
                                                   *Lock));
    }
    HeldLock.clear();
}

EBackupReadResult BackupSession::ReadUnfinishedMark(const QRFY_FString& Folder, std::string& OutText,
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

void BackupSession::NameOwnerInOlderMark(const QRFY_FString& Folder, const FBackupSessionLock& Owner)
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

void BackupSession::Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const
{
    IQCW_OstrelEngine* Host = GetHostEngine();
    if (!Configuration.EnableLogging || Host == nullptr)
    {
        return;
    }
    // The source path from the module's folder on, as the project lays it out.
    std::string_view File = SourceFile;
    const std::size_t Private = File.rfind("Private/");
    if (Private != std::string_view::npos)
    {
        File.remove_prefix(Private);
    }
    Host->Log(1, Level, Message.GetData(), std::wstring(File.begin(), File.end()), Line);
}
} // namespace Quorify
