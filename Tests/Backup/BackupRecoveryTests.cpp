#include "Backup/BackupCopyNames.h"
#include "Backup/BackupSessionLock.h"
#include "BackupFixture.h"
#include "StandInHost/ProjectFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Quorify;
using namespace BackupTesting;
using ::testing::ElementsAre;

namespace
{
// The id of a process that has ended and been reaped.
pid_t GoneProcessId()
{
    const pid_t Child = ::fork();
    if (Child == 0)
    {
        _exit(0);
    }
    ::waitpid(Child, nullptr, 0);
    return Child;
}

// A session that was open when its process died: Door.h changed, New.h made, Window.h registered but not yet written.
class BackupRecoveryTest : public BackupTest
{
protected:
    // bMarkStuck: the run finished, but its unfinished mark could not be removed.
    void Crash(bool bFinished, bool bMarkStuck = false)
    {
        Door = WriteProjectFile("Source/Game/Door.h", "door");
        Window = WriteProjectFile("Source/Game/Window.h", "window");
        New = Root() / "Source/Game/New.h";
        std::shared_ptr<FileBackupManager> Crashed = BeginManager(Config(true));
        Folder = PathOf(Crashed->GetSessionDirectory()).parent_path();
        for (const fs::path& File : {Door, New, Window})
        {
            ASSERT_TRUE(Crashed->RegisterFileForBackup(Wide(File)).Success);
        }
        WriteBytes(Door, "door, as the run left it");
        WriteBytes(New, "new, as the run left it");
        if (bFinished)
        {
            Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
                return bMarkStuck && Operation == "RemoveFile" && Path.ends_with(L"/session.unfinished");
            };
            Crashed->MarkSessionFinished();
            Files->FailWhen = nullptr;
        }
        // The process is gone: its lock and its session's unfinished mark name an id no process has, and nothing of
        // it runs to release the lock.
        std::optional<FBackupSessionLock> Lock = BackupSessionLock::Parse(ReadBytes(LockFile()));
        ASSERT_TRUE(Lock.has_value());
        ASSERT_EQ(ReadBytes(LockFile()), ReadBytes(Folder / "session.unfinished").empty() && bFinished
                                             ? ReadBytes(LockFile())
                                             : ReadBytes(Folder / "session.unfinished"));
        Lock->ProcessId = GoneProcessId();
        StaleLock = BackupSessionLock::Write(*Lock);
        WriteBytes(LockFile(), StaleLock);
        if (bMarkStuck)
        {
            // The finished mark beside the stuck one holds its text.
            ASSERT_EQ(ReadBytes(Folder / "session.finished"), ReadBytes(Folder / "session.unfinished"));
            WriteBytes(Folder / "session.finished", StaleLock);
        }
        if (!bFinished || bMarkStuck)
        {
            WriteBytes(Folder / "session.unfinished", StaleLock);
        }
        Crashed.reset();
        Scene.Logs.clear();
    }

    fs::path LockFile() const { return BackupRoot() / "session.lock"; }
    std::wstring Dir() const { return Wide(Folder) + L"/"; }

    fs::path Door;
    fs::path Window;
    fs::path New;
    fs::path Folder;
    std::string StaleLock;
};
} // namespace

TEST(BackupSessionLockTest, TellsWhetherTheProcessOfALockIsAlive)
{
    const FBackupSessionLock Mine = BackupSessionLock::ForThisProcess(L"/p/Backups/Current/", L"0123abcd");
    ASSERT_TRUE(Mine.ProcessStartTime.has_value());
    ASSERT_FALSE(Mine.BootId.empty());
    const std::optional<FBackupSessionLock> Read = BackupSessionLock::Parse(BackupSessionLock::Write(Mine));
    ASSERT_TRUE(Read.has_value());
    EXPECT_EQ(BackupSessionLock::Write(*Read), BackupSessionLock::Write(Mine));
    EXPECT_EQ(Read->SessionDirectory.GetData(), L"/p/Backups/Current/");
    EXPECT_EQ(Read->SessionId.GetData(), L"0123abcd");

    // A child that has ended but is not reaped yet runs nothing any more.
    const pid_t Zombie = ::fork();
    if (Zombie == 0)
    {
        _exit(0);
    }
    while (ReadBytes("/proc/" + std::to_string(Zombie) + "/stat").find(") Z ") == std::string::npos)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto With = [&](auto Change) {
        FBackupSessionLock Lock = Mine;
        Change(Lock);
        return Lock;
    };
    const std::string Me = std::to_string(::getpid());
    struct Case
    {
        const char* What;
        FBackupSessionLock Lock;
        bool bAlive;
    };
    const std::vector<Case> Cases{
        {"this process", Mine, true},
        {"an id given to a later process", With([](FBackupSessionLock& L) { *L.ProcessStartTime += 1; }), false},
        {"a process that has ended", With([](FBackupSessionLock& L) { L.ProcessId = GoneProcessId(); }), false},
        {"a process not yet reaped", With([&](FBackupSessionLock& L) {
             L.ProcessId = Zombie;
             L.ProcessStartTime.reset();
         }),
         false},
        {"a boot before this one", With([](FBackupSessionLock& L) { L.BootId = "another boot"; }), false},
        {"another machine", With([](FBackupSessionLock& L) {
             L.HostName = "elsewhere";
             L.ProcessId = GoneProcessId();
         }),
         true},
        {"an older lock of a running id", *BackupSessionLock::Parse("Quorify backup session lock\nprocess: " + Me +
                                                                    "\nsession: /p/Backups/Current/ (0123abcd)\n"),
         true},
        {"an older lock of an ended process",
         *BackupSessionLock::Parse("Quorify backup session lock\nprocess: " + std::to_string(GoneProcessId()) +
                                   "\nsession: /p/Backups/Current/ (0123abcd)\n"),
         false},
    };
    for (const Case& Each : Cases)
    {
        EXPECT_EQ(BackupSessionLock::IsOwnerAlive(Each.Lock), Each.bAlive) << Each.What;
    }
    ::waitpid(Zombie, nullptr, 0);
    for (const char* Text : {"", "process: 12\nsession: /a/ (b)\n", "Quorify backup session lock\nprocess: 12\n",
                             "Quorify backup session lock\nprocess: -3\nsession: /a/ (b)\n",
                             "Quorify backup session lock\nprocess: 12\nsession: /a/\n"})
    {
        EXPECT_FALSE(BackupSessionLock::Parse(Text).has_value()) << Text;
    }
}

TEST_F(BackupRecoveryTest, ACrashedRunIsRolledBackAndWhatItReplacedOutlivesItsCommit)
{
    Crash(false);
    const std::shared_ptr<FileBackupManager> Next = MakeManager();
    const BackupOperationResult Taken = Next->RecoverSession(Config(true));
    ASSERT_TRUE(Taken.Success) << WideToUtf8(Taken.Message);
    // Put back byte for byte, last registered first; the window, never written, needs nothing. What the rollback
    // replaced is kept beside the copies.
    EXPECT_THAT(Strings(Taken.RestoredFiles), ElementsAre(Wide(New), Wide(Door)));
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_EQ(ReadBytes(Window), "window");
    EXPECT_FALSE(fs::exists(New));
    const std::wstring Kept = Dir() + L"Replaced/";
    // Each named by its path in the project.
    const auto KeptName = [&](const fs::path& File) {
        std::wstring Name = Wide(fs::relative(File, Root()));
        for (std::size_t At = 0; (At = Name.find(L'/', At)) != std::wstring::npos; At += 2)
        {
            Name.replace(At, 1, L"__");
        }
        return Kept + Name;
    };
    const std::wstring KeptNewName = KeptName(New);
    const std::wstring KeptDoorName = KeptName(Door);
    EXPECT_EQ(ReadBytes(PathOf(KeptNewName)), "new, as the run left it");
    EXPECT_EQ(ReadBytes(PathOf(KeptDoorName)), "door, as the run left it");
    EXPECT_THAT(LogMessages(3),
                ElementsAre(L"Rolling back the unfinished backup session of a process that is gone: " + Dir(),
                            L"Kept the file the rollback replaces: " + Wide(New) + L" -> " + KeptNewName,
                            L"Kept the file the rollback replaces: " + Wide(Door) + L" -> " + KeptDoorName,
                            L"Rolled back the unfinished backup session in " + Dir() +
                                L": 2 files put back; the files it replaced are kept in " + Kept));
    EXPECT_THAT(LogMessages(5), ::testing::IsSupersetOf({L"Deleted new file: " + Wide(New),
                                                         L"Restored: " + Wide(Door)}));
    EXPECT_TRUE(Next->IsSessionActive());
    EXPECT_EQ(Next->GetSessionDirectory().GetData(), Dir());
    EXPECT_FALSE(fs::exists(Folder / "session.unfinished"));

    // Committed, even with clean-up, the session keeps its folder, marked so that clean-up keeps it too.
    Scene.Logs.clear();
    ASSERT_TRUE(Next->CommitSession(true).Success);
    EXPECT_THAT(LogMessages(3), ElementsAre(L"Backup session kept in " + Dir() +
                                            L": it holds the files an undo or a rollback replaced"));
    EXPECT_EQ(ReadBytes(PathOf(KeptDoorName)), "door, as the run left it");
    EXPECT_TRUE(fs::exists(Folder / "session.open"));
    ASSERT_TRUE(Next->BeginSession(Config(true)).Success);
}

// Whose an unfinished session is decides what a start does with it. A process that is alive runs it: its lock says so,
// or without the lock its mark, and no session begins over the files it may have left changed. A run of this process
// that has returned left it (no manager here holds it: that run could not put every file back), or a process that is
// gone did: it is rolled back, and a file that cannot be put back keeps it unfinished for the next start.
TEST_F(BackupRecoveryTest, AnUnfinishedSessionIsRolledBackOnlyOnceNoRunHoldsIt)
{
    Crash(false);
    const std::string Left = ReadBytes(Door);
    const std::wstring Root = Wide(BackupRoot()) + L"/";
    const auto Owned = [&](int32_t ProcessId, std::optional<uint64_t> StartTime) {
        std::optional<FBackupSessionLock> Lock = BackupSessionLock::Parse(StaleLock);
        Lock->ProcessId = ProcessId;
        Lock->ProcessStartTime = StartTime;
        return BackupSessionLock::Write(*Lock);
    };
    // This test's parent stands for another editor that is running.
    const std::string Elsewhere = Owned(static_cast<int32_t>(::getppid()), std::nullopt);
    const std::string Mine =
        Owned(static_cast<int32_t>(::getpid()), BackupSessionLock::ForThisProcess(L"", L"").ProcessStartTime);
    WriteBytes(LockFile(), Elsewhere);
    const std::shared_ptr<FileBackupManager> Next = MakeManager();
    EXPECT_EQ(Next->BeginSession(Config(true)).Message.GetData(),
              L"Backup session refused: another backup session is open in " + Root + L". Commit or restore that "
              L"session, or close the editor that runs it, and try again; if no other session is running, delete " +
                  Root + L"session.lock.");
    EXPECT_EQ(ReadBytes(Door), Left);
    EXPECT_TRUE(Scene.Logs.empty());

    struct Case
    {
        const char* What;
        std::string Mark;
        // How the messages name who left it; none while it still runs.
        const wchar_t* LeftBy;
    };
    const std::vector<Case> Cases{
        {"another process that is alive", Elsewhere, nullptr},
        {"a run of this process that has returned", Mine, L"an earlier run in this editor"},
        {"a process that is gone", StaleLock, L"a process that is gone"},
    };
    const std::wstring DoorPath = Wide(Door);
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        fs::remove(New);
        Crash(false);
        fs::remove(LockFile());
        WriteBytes(Folder / "session.unfinished", Each.Mark);
        const std::wstring LeftBy = Each.LeftBy != nullptr ? Each.LeftBy : L"";
        // The door cannot be put back at the first start; at the second it can.
        for (const bool bDoorStuck : {true, false})
        {
            Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
                return bDoorStuck && Operation == "CopyFile" && Path == DoorPath;
            };
            Scene.Logs.clear();
            const BackupOperationResult Begun = Next->BeginSession(Config(true));
            Files->FailWhen = nullptr;
            if (Each.LeftBy == nullptr)
            {
                EXPECT_EQ(Begun.Message.GetData(),
                          L"Backup session refused: the unfinished backup session in " + Dir() + L" is of process " +
                              std::to_wstring(::getppid()) + L", which still runs; the files it may have left "
                              L"changed: " + Wide(Window) + L", " + Wide(New) + L", " + DoorPath + L". Its copies "
                              L"are kept there. Start the next run in the editor of that process, or close that "
                              L"editor, and try again: the session is then rolled back.");
                EXPECT_THAT(Strings(Begun.FailedFiles), ElementsAre(Wide(Window), Wide(New), DoorPath));
                EXPECT_EQ(ReadBytes(Door), Left);
                EXPECT_TRUE(fs::exists(New));
            }
            else if (bDoorStuck)
            {
                EXPECT_EQ(Begun.Message.GetData(),
                          L"Backup session refused: the unfinished backup session in " + Dir() + L", left by " +
                              LeftBy + L", could not be rolled back; left as they are: " + DoorPath + L". Its copies "
                              L"are kept there, and the next start tries again; to go on without it, put those files "
                              L"back by hand and move that folder out of " + Root + L".");
                EXPECT_THAT(Strings(Begun.FailedFiles), ElementsAre(DoorPath));
                EXPECT_FALSE(fs::exists(New));
            }
            else
            {
                ASSERT_TRUE(Begun.Success) << WideToUtf8(Begun.Message);
                EXPECT_EQ(ReadBytes(Door), "door");
                EXPECT_THAT(LogMessages(3), ::testing::Contains(L"Rolling back the unfinished backup session of " +
                                                                LeftBy + L": " + Dir()));
                ASSERT_TRUE(Next->CommitSession(true).Success);
                continue;
            }
            // Refused: no session begun, the lock given up, the session and its mark as they were.
            EXPECT_FALSE(Next->IsSessionActive());
            EXPECT_FALSE(fs::exists(LockFile()));
            EXPECT_EQ(ReadBytes(Folder / "session.unfinished"), Each.Mark);
            EXPECT_EQ(std::distance(fs::directory_iterator(BackupRoot()), fs::directory_iterator()), 1);
        }
        // Recovery alone leaves a session that still runs as it is.
        ASSERT_TRUE(Next->RecoverSession(Config(true)).Success);
        EXPECT_FALSE(Next->IsSessionActive());
        EXPECT_EQ(ReadBytes(Door), Each.LeftBy != nullptr ? "door" : Left);
    }
}

TEST_F(BackupRecoveryTest, AFinishedSessionIsTakenOverAsItIsForTheHost)
{
    Crash(true);
    const std::shared_ptr<FileBackupManager> Host = MakeManager();
    const BackupOperationResult Taken = Host->RecoverSession(Config(true));
    ASSERT_TRUE(Taken.Success);
    EXPECT_TRUE(Host->IsSessionActive());
    EXPECT_EQ(Host->GetSessionDirectory().GetData(), Dir());
    EXPECT_EQ(ReadBytes(Door), "door, as the run left it");
    EXPECT_TRUE(fs::exists(New));
    EXPECT_THAT(LogMessages(3), ElementsAre(L"Took over the backup session of a process that is gone; its run had "
                                            L"finished, so nothing was rolled back: " + Dir()));
    EXPECT_FALSE(BackupSessionLock::IsOwnerAlive(*BackupSessionLock::Parse(StaleLock)));
    EXPECT_TRUE(BackupSessionLock::IsOwnerAlive(*BackupSessionLock::Parse(ReadBytes(LockFile()))));

    // The host undoes the last run.
    EXPECT_TRUE(Host->RestoreAllBackups().Success);
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_FALSE(fs::exists(New));
    ASSERT_TRUE(Host->CommitSession(true).Success);
    EXPECT_FALSE(fs::exists(LockFile()));
}

// A run that has finished but cannot remove its unfinished mark marks itself finished beside it, with the mark's text:
// the next start takes its session over as a finished one, for the host to undo. The finished mark speaks only for the
// run whose mark holds its text, and one that cannot be read is named, as an unfinished mark is.
TEST_F(BackupRecoveryTest, AFinishedMarkBesideAStuckOneKeepsThatRunOnly)
{
    const std::wstring Root = Wide(BackupRoot()) + L"/";
    struct Case
    {
        const char* What;
        std::function<void()> Change;
        // Empty when the start is not refused.
        std::function<std::wstring()> Refusal;
        bool bKept = false;
    };
    const std::vector<Case> Cases{
        {"the finished mark holds the stuck mark's text", [] {}, nullptr, true},
        {"the finished mark of an earlier run of the same folder",
         [&]() {
             std::optional<FBackupSessionLock> Earlier = BackupSessionLock::Parse(StaleLock);
             Earlier->SessionId = L"0000000e";
             WriteBytes(Folder / "session.finished", BackupSessionLock::Write(*Earlier));
         },
         nullptr},
        {"a finished mark that cannot be read",
         [&]() {
             fs::remove(Folder / "session.finished");
             fs::create_directory(Folder / "session.finished");
         },
         [&]() {
             return L"Backup session refused: the backup session in " + Dir() + L" cannot be read: " + Dir() +
                    L"session.finished is not a regular file. Its copies are kept there; to go on without it, put its "
                    L"files back by hand and move that folder out of " + Root + L".";
         }},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        fs::remove(New);
        Crash(true, true);
        Each.Change();
        const std::shared_ptr<FileBackupManager> Next = MakeManager();
        const BackupOperationResult Taken = Next->RecoverSession(Config(true));
        if (Each.Refusal)
        {
            EXPECT_FALSE(Taken.Success);
            EXPECT_EQ(Taken.Message.GetData(), Each.Refusal());
            EXPECT_EQ(ReadBytes(Door), "door, as the run left it");
            continue;
        }
        ASSERT_TRUE(Taken.Success) << WideToUtf8(Taken.Message);
        EXPECT_EQ(ReadBytes(Door), Each.bKept ? "door, as the run left it" : "door");
        EXPECT_EQ(fs::exists(New), Each.bKept);
        if (Each.bKept)
        {
            EXPECT_THAT(LogMessages(3), ElementsAre(L"Took over the backup session of a process that is gone; its run "
                                                    L"had finished, so nothing was rolled back: " + Dir()));
            ASSERT_TRUE(Next->RestoreAllBackups().Success);
            EXPECT_EQ(ReadBytes(Door), "door");
            EXPECT_FALSE(fs::exists(New));
        }
        ASSERT_TRUE(Next->CommitSession(true).Success);
    }
}

// When neither the unfinished mark can be removed nor a finished mark written, marking fails saying what the user can
// do, and the next start rolls the session back. The session is not committed while that lasts: its commit tries again
// first, so that a session committed is kept by the next start. The end of its manager changes nothing: what the run's
// message said of the next start stays true.
TEST_F(BackupRecoveryTest, AFinishThatCannotBeWrittenIsTriedAgainBeforeTheSessionIsCommitted)
{
    const fs::path File = WriteProjectFile("Source/Game/Door.h", "door");
    for (const bool bCommit : {true, false})
    {
        SCOPED_TRACE(bCommit ? "committed" : "its manager destroyed");
        std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(true));
        const std::wstring Session = Manager->GetSessionDirectory().GetData();
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);
        WriteBytes(File, "door, as the run left it");
        Files->FailWhen = [](const std::string& Operation, const std::wstring& Path) {
            return (Operation == "RemoveFile" && Path.ends_with(L"/session.unfinished")) ||
                   (Operation == "WriteFile" && Path.ends_with(L"/session.finished"));
        };
        const BackupOperationResult Marked = Manager->MarkSessionFinished();
        EXPECT_FALSE(Marked.Success);
        EXPECT_EQ(Marked.Message.GetData(),
                  Session + L"session.unfinished could not be removed, nor " + Session + L"session.finished written. "
                  L"Delete " + Session + L"session.unfinished by hand to keep the session's run: while it is there, an "
                  L"editor started anew rolls the run back");
        EXPECT_EQ(Manager->NextStart(), FileBackupManager::ENextStart::RollsBack);
        const BackupOperationResult Refused = Manager->CommitSession(true);
        EXPECT_FALSE(Refused.Success);
        EXPECT_EQ(Refused.Message.GetData(),
                  L"Backup session not committed, as it could not be marked finished: " + Marked.Message.GetData());
        EXPECT_TRUE(Manager->IsSessionActive());

        Files->FailWhen = nullptr;
        if (bCommit)
        {
            ASSERT_TRUE(Manager->CommitSession(false).Success);
        }
        Manager.reset();
        EXPECT_EQ(fs::exists(PathOf(Session) / "session.unfinished"), !bCommit);
        ASSERT_TRUE(MakeManager()->RecoverSession(Config(true)).Success);
        EXPECT_EQ(ReadBytes(File), bCommit ? "door, as the run left it" : "door");
        WriteBytes(File, "door");
    }
}

// What the next start does with a session is decided in one place, which a run's message reads: one marked finished is
// kept, any other rolled back. A manifest whose last write failed is written again before the session is marked
// finished, so that a session whose state is on disk after all is kept; one that still cannot be written is not marked,
// and says why.
TEST_F(BackupRecoveryTest, AManifestBehindItsSessionIsWrittenAgainBeforeTheSessionIsMarkedFinished)
{
    const fs::path File = WriteProjectFile("Source/Game/Door.h", "door");
    for (const bool bFailsAgain : {false, true})
    {
        SCOPED_TRACE(bFailsAgain ? "the manifest still cannot be written" : "the manifest failed once");
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(true));
        const std::wstring Session = Manager->GetSessionDirectory().GetData();
        EXPECT_EQ(Manager->NextStart(), FileBackupManager::ENextStart::RollsBack);
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);
        // Just what the run wrote, which an undo may put back without listing it anywhere.
        RunWrites(*Manager, File, "door, as the run left it");
        int32_t Writes = 0;
        Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
            return Operation == "WriteFile" && Path.ends_with(L"/manifest.json") && (bFailsAgain || ++Writes == 1);
        };
        // The restore's manifest write fails: the manifest on disk does not say the file was put back.
        ASSERT_TRUE(Manager->RestoreAllBackups().Success);

        const BackupOperationResult Marked = Manager->MarkSessionFinished();

        EXPECT_EQ(Marked.Success, !bFailsAgain);
        EXPECT_EQ(Manager->NextStart(), bFailsAgain ? FileBackupManager::ENextStart::RollsBack
                                                    : FileBackupManager::ENextStart::KeepsTheRun);
        EXPECT_EQ(fs::exists(PathOf(Session) / "session.unfinished"), bFailsAgain);
        EXPECT_EQ(ReadBytes(PathOf(Session) / "manifest.json").find("\"State\": 3") != std::string::npos, !bFailsAgain);
        if (bFailsAgain)
        {
            EXPECT_EQ(Marked.Message.GetData(), L"its manifest " + Session +
                                                    L"manifest.json could not be written, so the next start rolls "
                                                    L"the session back");
        }
        Files->FailWhen = nullptr;
        ASSERT_TRUE(Manager->CommitSession(true).Success);
        EXPECT_EQ(Manager->NextStart(), FileBackupManager::ENextStart::NoSession);
    }
}

// A session stays unfinished while a file could not be restored, or while its manifest on disk may not say what the
// session did (the restore's manifest could not be written): the next session first puts its files back.
TEST_F(BackupRecoveryTest, ASessionStaysUnfinishedUntilMarkedAndWhileAFileCouldNotBeRestored)
{
    const fs::path File = WriteProjectFile("Source/Game/Door.h", "door");
    for (const bool bCopyFails : {true, false})
    {
        SCOPED_TRACE(bCopyFails ? "the copy cannot be put back" : "the manifest cannot be written");
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
        const fs::path Marker = PathOf(Manager->GetSessionDirectory()) / "session.unfinished";
        // The mark names the session's process as its lock does, to be found without the lock.
        EXPECT_EQ(ReadBytes(Marker), ReadBytes(LockFile()));
        EXPECT_TRUE(BackupSessionLock::IsOwnerAlive(*BackupSessionLock::Parse(ReadBytes(Marker))));
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);
        RunWrites(*Manager, File, "door, as the run left it");
        Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
            return bCopyFails ? Operation == "CopyFile" : Operation == "WriteFile" && Path.ends_with(L"/manifest.json");
        };
        EXPECT_EQ(Manager->RestoreAllBackups().Success, !bCopyFails);
        Manager->MarkSessionFinished();
        EXPECT_TRUE(fs::exists(Marker));
        WriteBytes(File, "door, as the run left it");

        // The next session, in this process as well, first puts back what the restore did not record.
        Files->FailWhen = nullptr;
        ASSERT_TRUE(Manager->CommitSession(false).Success);
        ASSERT_TRUE(Manager->BeginSession(Config(false)).Success);
        EXPECT_EQ(ReadBytes(File), "door");
        Manager->MarkSessionFinished();
        EXPECT_FALSE(fs::exists(Marker));
        ASSERT_TRUE(Manager->CommitSession(true).Success);
    }
}

// Whatever is planted at the lock or at a left session's manifest is refused at once, without reading past a bound.
TEST_F(BackupRecoveryTest, PlantedLocksAndManifestsAreRefusedAtOnce)
{
    enum class EPlant
    {
        Pipe,
        LinkToZero,
        Oversized
    };
    struct Case
    {
        const char* What;
        EPlant Plant;
        bool bAtLock;
        std::wstring Reason;
    };
    const std::vector<Case> Cases{
        {"a pipe at the lock", EPlant::Pipe, true, L"is not a regular file"},
        {"a link to /dev/zero at the lock", EPlant::LinkToZero, true, L"is not a regular file"},
        {"an oversized lock", EPlant::Oversized, true, L"is larger than 65536 bytes"},
        {"a pipe at the manifest", EPlant::Pipe, false, L"is not a regular file"},
        {"a link to /dev/zero at the manifest", EPlant::LinkToZero, false, L"is not a regular file"},
        {"an oversized manifest", EPlant::Oversized, false, L"is larger than 268435456 bytes"},
    };
    // A hang fails the test program instead of stalling it.
    ::alarm(30);
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        Crash(false);
        const fs::path Target = Each.bAtLock ? LockFile() : Folder / "manifest.json";
        fs::remove(Target);
        switch (Each.Plant)
        {
        case EPlant::Pipe:
            ASSERT_EQ(::mkfifo(Target.c_str(), 0600), 0);
            break;
        case EPlant::LinkToZero:
            fs::create_symlink("/dev/zero", Target);
            break;
        case EPlant::Oversized:
            // A gigabyte that takes no room: reading it whole would take seconds and as much memory.
            WriteBytes(Target, "");
            fs::resize_file(Target, uint64_t{1} << 30);
            break;
        }
        rusage Before = {};
        ::getrusage(RUSAGE_SELF, &Before);
        const auto Start = std::chrono::steady_clock::now();
        const BackupOperationResult Refused = MakeManager()->BeginSession(Config(true));
        const auto Took = std::chrono::steady_clock::now() - Start;
        rusage After = {};
        ::getrusage(RUSAGE_SELF, &After);

        EXPECT_FALSE(Refused.Success);
        const std::wstring Planted = Wide(Target) + L" " + Each.Reason;
        EXPECT_EQ(Refused.Message.GetData(),
                  Each.bAtLock ? L"Backup session refused: " + Planted + L"; remove it and try again."
                               : L"Backup session refused: the backup session in " + Dir() +
                                     L", left by a process that is gone, cannot be read: " + Planted +
                                     L". Its copies are kept there; to go on without it, put its files back by hand "
                                     L"and move that folder out of " + Wide(BackupRoot()) + L"/.");
        EXPECT_LT(Took, std::chrono::seconds(1));
        EXPECT_LT(After.ru_maxrss - Before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
        EXPECT_EQ(ReadBytes(Door), "door, as the run left it");
        if (!Each.bAtLock)
        {
            // Still a crashed run for the next start, lock or none.
            EXPECT_EQ(ReadBytes(Folder / "session.unfinished"), StaleLock);
        }
        fs::remove(Target);
    }
    ::alarm(0);
}

// Two starts take over one crashed session at once: whichever makes the claim beside the lock takes it and rolls it
// back, the other is refused and rolls nothing back. The second start runs inside the first one's window, at the file
// operation named.
TEST_F(BackupRecoveryTest, TwoStartsTakeOverOneCrashedSessionOnce)
{
    struct Case
    {
        const char* What;
        // The first start's operation, on a path ending so, before which the second start runs.
        std::string Operation;
        std::wstring PathEnd;
        bool bFirstTakesIt;
        std::wstring LoserMessage;
    };
    const std::wstring Root = Wide(BackupRoot()) + L"/";
    const std::wstring Open = L"Backup session refused: another backup session is open in " + Root +
                              L". Commit or restore that session, or close the editor that runs it, and try again; if "
                              L"no other session is running, delete " + Root + L"session.lock.";
    const std::vector<Case> Cases{
        {"both read the lock of the process that is gone, the second claims first", "ReadFile", L"session.takeover.1",
         false, Open},
        {"the first has claimed and not yet renamed its claim over the lock", "RenameReplacing", L"session.lock", true,
         L"Backup session refused: another start is taking over the backup session left in " + Root +
             L"; try again once it has."},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        Crash(false);
        const std::shared_ptr<FileBackupManager> First = MakeManager();
        const std::shared_ptr<FileBackupManager> Second =
            std::make_shared<FileBackupManager>(&StandIn::Engine::Get(), std::make_shared<FaultInjectingFileSystem>());
        std::optional<BackupOperationResult> SecondResult;
        Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
            if (!SecondResult && Operation == Each.Operation && Path.ends_with(Each.PathEnd))
            {
                SecondResult = Second->RecoverSession(Config(true));
            }
            return false;
        };
        const BackupOperationResult FirstResult = First->RecoverSession(Config(true));
        Files->FailWhen = nullptr;
        ASSERT_TRUE(SecondResult.has_value());

        const BackupOperationResult& Won = Each.bFirstTakesIt ? FirstResult : *SecondResult;
        const BackupOperationResult& Lost = Each.bFirstTakesIt ? *SecondResult : FirstResult;
        EXPECT_TRUE(Won.Success) << WideToUtf8(Won.Message);
        EXPECT_FALSE(Lost.Success);
        EXPECT_EQ(Lost.Message.GetData(), Each.LoserMessage);
        EXPECT_EQ(Lost.RestoredFiles.Num(), 0);
        EXPECT_EQ(First->IsSessionActive(), Each.bFirstTakesIt);
        EXPECT_EQ(Second->IsSessionActive(), !Each.bFirstTakesIt);
        EXPECT_EQ(std::count_if(Scene.Logs.begin(), Scene.Logs.end(),
                                [](const StandIn::LogLine& Line) { return Line.Message.starts_with(L"Rolling back"); }),
                  1);
        EXPECT_EQ(ReadBytes(Door), "door");
        EXPECT_EQ(ReadBytes(Window), "window");
        EXPECT_FALSE(fs::exists(New));
        EXPECT_FALSE(fs::exists(BackupRoot() / "session.takeover.1"));
        (Each.bFirstTakesIt ? First : Second)->CommitSession(false);
    }
}

// Whatever a crash left of the lock, the next start rolls the crashed run back: no lock at all (deleted by hand, or
// a start died taking it over), a claim of a start that died between making it and renaming it over the lock, or the
// lock of a start that died while rolling back.
TEST_F(BackupRecoveryTest, ACrashedRunIsRolledBackWhateverIsLeftOfItsLock)
{
    struct Case
    {
        const char* What;
        std::function<void()> Leave;
    };
    const auto GoneLockOf = [](const std::string& Text) {
        std::optional<FBackupSessionLock> Lock = BackupSessionLock::Parse(Text);
        Lock->ProcessId = GoneProcessId();
        return BackupSessionLock::Write(*Lock);
    };
    const std::vector<Case> Cases{
        {"no lock", [&]() { fs::remove(LockFile()); }},
        {"a dead start's claim beside the lock",
         [&]() { WriteBytes(BackupRoot() / "session.takeover.1", GoneLockOf(StaleLock)); }},
        {"a claim that was being written", [&]() {
             WriteBytes(BackupRoot() / "session.takeover.1", "Quorify backup");
         }},
        {"the lock of a start that died rolling back, the door put back already",
         [&]() {
             WriteBytes(LockFile(), GoneLockOf(StaleLock));
             WriteBytes(Door, "door");
         }},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        Crash(false);
        Each.Leave();
        const std::shared_ptr<FileBackupManager> Next = MakeManager();
        const BackupOperationResult Begun = Next->BeginSession(Config(true));
        ASSERT_TRUE(Begun.Success) << WideToUtf8(Begun.Message);
        EXPECT_EQ(ReadBytes(Door), "door");
        EXPECT_EQ(ReadBytes(Window), "window");
        EXPECT_FALSE(fs::exists(New));
        EXPECT_FALSE(fs::exists(Folder / "session.unfinished"));
        EXPECT_FALSE(fs::exists(BackupRoot() / "session.takeover.1"));
        EXPECT_TRUE(BackupSessionLock::IsOwnerAlive(*BackupSessionLock::Parse(ReadBytes(LockFile()))));
        ASSERT_TRUE(Next->CommitSession(true).Success);
    }
}

// A session of an older version: its unfinished mark names no process. With the lock of a process that is gone
// naming it, it is rolled back and its mark takes that process; without, only while no later session began.
TEST_F(BackupRecoveryTest, AnOlderUnfinishedMarkIsRolledBackOnlyWhileNothingBeganAfterIt)
{
    const std::string Older = "The run of this backup session has not finished.\n";
    Crash(false);
    WriteBytes(Folder / "session.unfinished", Older);
    fs::remove(LockFile());
    // A later session, finished, made after it.
    const fs::path Later = BackupRoot() / "2099-01-01_00-00-00_0000000a";
    WriteBytes(Later / "manifest.json", "{}");
    const std::shared_ptr<FileBackupManager> Next = MakeManager();
    ASSERT_TRUE(Next->RecoverSession(Config(true)).Success);
    EXPECT_EQ(ReadBytes(Door), "door, as the run left it");
    EXPECT_THAT(LogMessages(3), ElementsAre(L"Left as it is the unfinished backup session in " + Dir() +
                                            L": it names no process, and a later session began after it"));

    // Nothing after it: rolled back.
    fs::remove_all(Later);
    ASSERT_TRUE(Next->RecoverSession(Config(true)).Success);
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_FALSE(fs::exists(New));

    // Named by the lock of a process that is gone, it takes that process, so that a failed rollback keeps it.
    fs::remove_all(BackupRoot());
    Crash(false);
    WriteBytes(Folder / "session.unfinished", Older);
    const std::wstring DoorPath = Wide(Door);
    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        return Operation == "CopyFile" && Path == DoorPath;
    };
    EXPECT_FALSE(Next->BeginSession(Config(true)).Success);
    EXPECT_EQ(ReadBytes(Folder / "session.unfinished"), StaleLock);
    Files->FailWhen = nullptr;
    ASSERT_TRUE(Next->BeginSession(Config(true)).Success);
    EXPECT_EQ(ReadBytes(Door), "door");
}

// A rollback that leaves a file as it is does not count as done: an entry its manifest holds that is unsafe to act on
// (a file outside the project, a file two entries name), a copy with a second name elsewhere, a folder where a new file
// was. The session keeps its folder, copies and mark, the message and the log name the file, nothing is deleted, and
// the lock taken over is left for the next start as it was found.
TEST_F(BackupRecoveryTest, ARollbackThatLeavesAFileAsItIsKeepsItsSession)
{
    const StandIn::ProjectFolder Elsewhere("Elsewhere");
    const fs::path Outside = Elsewhere.WriteFile("Notes.txt", "outside");
    // Where the crashed run's files are.
    const fs::path DoorFile = Root() / "Source/Game/Door.h";
    const fs::path NewFile = Root() / "Source/Game/New.h";
    struct Case
    {
        const char* What;
        std::function<void()> Leave;
        fs::path LeftAsItIs;
        std::wstring Logged;
        std::string Content;
        // What the refusal says is wrong with the file's entry, after its path.
        std::wstring Why = L"";
    };
    const std::vector<Case> Cases{
        {"a new file outside the project in the manifest",
         [&]() {
             const fs::path Manifest = Folder / "manifest.json";
             std::string Text = ReadBytes(Manifest);
             const std::string Path = "\"" + Outside.string() + "\"";
             Text.replace(Text.find("\"BackupEntries\": [") + 18, 0,
                          "{\"FileExistedBeforeBackup\": false, \"OriginalPath\": " + Path + ", \"State\": 1},");
             Text.replace(Text.find("\"ModificationOrder\": [") + 22, 0, Path + ",");
             WriteBytes(Manifest, Text);
         },
         Outside, L"Left as it is, as its manifest entry is unsafe: " + Wide(Outside), "outside"},
        {"a second entry that takes the changed door for a new file",
         [&]() {
             const fs::path Manifest = Folder / "manifest.json";
             std::string Text = ReadBytes(Manifest);
             const std::string Path = "\"" + DoorFile.string() + "\"";
             Text.replace(Text.rfind("\r\n  ],\r\n  \"Configuration\""), 0,
                          ",{\"FileExistedBeforeBackup\": false, \"OriginalPath\": " + Path + ", \"State\": 1}");
             WriteBytes(Manifest, Text);
         },
         DoorFile, L"Left as it is, as its manifest entry is unsafe: " + Wide(DoorFile), "door, as the run left it"},
        // Read as far as it can be: the changed door's entry left out and named, every other file put back.
        {"an entry of the changed door with a value of the wrong type",
         [&]() {
             const fs::path Manifest = Folder / "manifest.json";
             std::string Text = ReadBytes(Manifest);
             const std::size_t Size =
                 Text.find("\"OriginalSize\": ", Text.find("\"OriginalPath\": \"" + DoorFile.string() + "\""));
             Text.replace(Size, Text.find(',', Size) - Size, "\"OriginalSize\": \"four\"");
             WriteBytes(Manifest, Text);
         },
         DoorFile, L"Left as it is, as its manifest entry is unsafe: " + Wide(DoorFile), "door, as the run left it",
         L" (its manifest entry is damaged: \"OriginalSize\" is not an unsigned integer)"},
        {"a copy with a second name",
         [&]() {
             fs::create_hard_link(Folder / BackupCopyNames::MakeName(Wide(Door), Wide(Root()) + L"/", 0).GetData(),
                                  Elsewhere.Root() / "alias");
         },
         DoorFile, L"FAILED to restore: " + Wide(DoorFile), "door, as the run left it"},
        {"a folder where a new file was",
         [&]() {
             fs::remove(New);
             fs::create_directory(New);
         },
         NewFile, L"A folder stands where a new file was registered, and only files are removed: " + Wide(NewFile), ""},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        fs::remove_all(Elsewhere.Root() / "alias");
        Crash(false);
        Each.Leave();
        std::vector<std::string> Kept;
        for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder))
        {
            Kept.push_back(Entry.path().string());
        }
        const std::shared_ptr<FileBackupManager> Next = MakeManager();
        for (int Start = 0; Start < 2; ++Start)
        {
            Scene.Logs.clear();
            const BackupOperationResult Refused = Next->BeginSession(Config(true));
            EXPECT_FALSE(Refused.Success);
            const std::wstring Root = Wide(BackupRoot()) + L"/";
            EXPECT_EQ(
                Refused.Message.GetData(),
                L"Backup session refused: the unfinished backup session in " + Dir() +
                    L", left by a process "
                    L"that is gone, could not be rolled back; left as they are: " +
                    Wide(Each.LeftAsItIs) + Each.Why +
                    L". Its copies are kept there, and the next start tries again; to go on without it, put those "
                    L"files back by hand and move that folder out of " +
                    Root + L".");
            EXPECT_THAT(Strings(Refused.FailedFiles), ElementsAre(Wide(Each.LeftAsItIs)));
            EXPECT_THAT(LogMessages(2), ::testing::Contains(Each.Logged));
            EXPECT_FALSE(Next->IsSessionActive());
        }
        EXPECT_EQ(fs::is_directory(Each.LeftAsItIs) ? std::string() : ReadBytes(Each.LeftAsItIs), Each.Content);
        EXPECT_TRUE(fs::exists(Each.LeftAsItIs));
        for (const std::string& Path : Kept)
        {
            EXPECT_TRUE(fs::exists(Path)) << Path;
        }
        EXPECT_EQ(ReadBytes(Folder / "session.unfinished"), StaleLock);
        EXPECT_EQ(ReadBytes(LockFile()), StaleLock);
        // The other files are put back.
        EXPECT_EQ(ReadBytes(Window), "window");
    }

    // A session the host takes over with such an entry cannot be restored whole, and its copies outlive a commit.
    fs::remove_all(BackupRoot());
    fs::remove_all(NewFile);
    Crash(true);
    Cases[0].Leave();
    const std::shared_ptr<FileBackupManager> Host = MakeManager();
    ASSERT_TRUE(Host->RecoverSession(Config(true)).Success);
    const BackupOperationResult Restored = Host->RestoreAllBackups();
    EXPECT_FALSE(Restored.Success);
    EXPECT_THAT(Strings(Restored.FailedFiles), ElementsAre(Wide(Outside)));
    EXPECT_EQ(ReadBytes(Outside), "outside");
    EXPECT_EQ(ReadBytes(Door), "door");
    ASSERT_TRUE(Host->CommitSession(true).Success);
    EXPECT_TRUE(fs::exists(Folder / "manifest.json"));
}

// A crashed session the next start cannot know the files of is refused, at every start until it is put right, naming
// it and what to do: a link where its folder was (a session is never read through a link, nor passed over), a
// folder of copies without a manifest, a manifest without its lists or with empty lists beside its copies (damaged,
// not a session of no files), or one damaged otherwise, which the refusal quotes only so far. Its copies and mark are
// kept, and the lock taken over is left as it was found, so that the next start, in another process or this one,
// sees what this one saw.
TEST_F(BackupRecoveryTest, ASessionItCannotKnowTheFilesOfIsRefusedAtEveryStart)
{
    const StandIn::ProjectFolder Elsewhere("Elsewhere");
    const fs::path Moved = Elsewhere.Root() / "Moved";
    const std::wstring Root = Wide(BackupRoot()) + L"/";
    struct Case
    {
        const char* What;
        std::function<void()> Leave;
        // With "<quote>" where the refusal quotes the damaged manifest: at most 1024 characters of it, cut with "…".
        std::function<std::wstring()> Message;
        std::function<void()> PutRight;
    };
    std::string Manifest;
    const auto CannotBeRead = [&](const std::wstring& Why) {
        return L"Backup session refused: the backup session in " + Dir() +
               L", left by a process that is gone, cannot "
               L"be read: " +
               Why +
               L". Its copies are kept there; to go on without it, put its files back by hand and "
               L"move that folder out of " +
               Root + L".";
    };
    const std::string Long(1 << 20, 'a');
    const std::vector<Case> Cases{
        {"a link where its folder was",
         [&]() {
             fs::rename(Folder, Moved);
             fs::create_symlink(Moved, Folder);
         },
         [&]() {
             return L"Backup session refused: " + Wide(Folder) + L" is a symbolic link where a backup session folder "
                    L"belongs; a backup session is never read or rolled back through a link. Put the session folder "
                    L"back in its place, or remove the link once the files of that session are as they should be, and "
                    L"try again.";
         },
         [&]() {
             fs::remove(Folder);
             fs::rename(Moved, Folder);
         }},
        {"its manifest missing beside its copies",
         [&]() {
             Manifest = ReadBytes(Folder / "manifest.json");
             fs::remove(Folder / "manifest.json");
         },
         [&]() {
             return L"Backup session refused: the backup session in " + Dir() + L", left by a process that is gone, "
                    L"cannot be read: " + Dir() + L"manifest.json is missing, while the folder holds backup copies, so "
                    L"the files its run changed are not known. Its copies are kept there; to go on without it, put its "
                    L"files back by hand and move that folder out of " + Root + L".";
         },
         [&]() { WriteBytes(Folder / "manifest.json", Manifest); }},
        {"its manifest without its lists",
         [&]() {
             Manifest = ReadBytes(Folder / "manifest.json");
             WriteBytes(Folder / "manifest.json", "{}");
         },
         [&]() {
             return L"Backup session refused: the backup session in " + Dir() + L", left by a process that is gone, "
                    L"cannot be read: \"BackupEntries\" is missing. Its copies are kept there; to go on without it, "
                    L"put its files back by hand and move that folder out of " + Root + L".";
         },
         [&]() { WriteBytes(Folder / "manifest.json", Manifest); }},
        {"its manifest with empty lists beside its copies",
         [&]() {
             Manifest = ReadBytes(Folder / "manifest.json");
             WriteBytes(Folder / "manifest.json", "{\"BackupEntries\": [], \"ModificationOrder\": []}");
         },
         [&]() {
             return CannotBeRead(Dir() + L"manifest.json lists no file, while the folder holds backup copies, so the "
                                         L"files its run changed are not known");
         },
         [&]() { WriteBytes(Folder / "manifest.json", Manifest); }},
        {"its manifest cut off inside a string of 1 MiB",
         [&]() {
             Manifest = ReadBytes(Folder / "manifest.json");
             WriteBytes(Folder / "manifest.json", "{\"BackupEntries\": [{\"OriginalPath\": \"" + Long);
         },
         [&]() { return CannotBeRead(L"<quote>"); }, [&]() { WriteBytes(Folder / "manifest.json", Manifest); }},
        {"its manifest naming a file of 1 MiB its order does not list",
         [&]() {
             Manifest = ReadBytes(Folder / "manifest.json");
             WriteBytes(Folder / "manifest.json",
                        "{\"BackupEntries\": [{\"OriginalPath\": \"/" + Long + "\"}], \"ModificationOrder\": []}");
         },
         [&]() { return CannotBeRead(L"<quote>"); }, [&]() { WriteBytes(Folder / "manifest.json", Manifest); }},
    };
    // The refusal as expected, the quote of the damaged manifest cut.
    const auto ExpectRefusal = [](const std::wstring& Message, const std::wstring& Expected) {
        const std::size_t Quote = Expected.find(L"<quote>");
        if (Quote == std::wstring::npos)
        {
            EXPECT_EQ(Message, Expected);
            return;
        }
        const std::wstring Before = Expected.substr(0, Quote);
        const std::wstring After = Expected.substr(Quote + 7);
        ASSERT_TRUE(Message.starts_with(Before) && Message.ends_with(After)) << WideToUtf8(Message.substr(0, 2000));
        const std::wstring Quoted = Message.substr(Before.size(), Message.size() - Before.size() - After.size());
        EXPECT_EQ(Quoted.size(), 1025u);
        EXPECT_TRUE(Quoted.ends_with(L"aaa\u2026")) << WideToUtf8(Quoted);
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        fs::remove(New);
        Crash(false);
        Each.Leave();
        std::vector<std::string> Kept;
        for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder))
        {
            Kept.push_back(Entry.path().string());
        }
        ASSERT_FALSE(Kept.empty());
        for (int Start = 0; Start < 2; ++Start)
        {
            const std::shared_ptr<FileBackupManager> Next = MakeManager();
            const BackupOperationResult Refused =
                Start == 0 ? Next->BeginSession(Config(true)) : Next->RecoverSession(Config(true));
            EXPECT_FALSE(Refused.Success) << Start;
            ExpectRefusal(Refused.Message.GetData(), Each.Message());
            EXPECT_FALSE(Next->IsSessionActive());
            EXPECT_EQ(ReadBytes(LockFile()), StaleLock) << Start;
            EXPECT_EQ(ReadBytes(Door), "door, as the run left it");
            EXPECT_TRUE(fs::exists(New));
        }
        for (const std::string& Path : Kept)
        {
            EXPECT_TRUE(fs::exists(Path)) << Path;
        }
        EXPECT_EQ(ReadBytes(Folder / "session.unfinished"), StaleLock);

        // Put right, the next start rolls it back.
        Each.PutRight();
        const std::shared_ptr<FileBackupManager> Next = MakeManager();
        const BackupOperationResult Begun = Next->BeginSession(Config(true));
        ASSERT_TRUE(Begun.Success) << WideToUtf8(Begun.Message);
        EXPECT_EQ(ReadBytes(Door), "door");
        EXPECT_FALSE(fs::exists(New));
        ASSERT_TRUE(Next->CommitSession(true).Success);
    }
}

// A rollback whose own manifest cannot be written once it has listed what it keeps aside has put every file back, but
// its manifest does not say so: the session stays unfinished, the start is refused naming it, and the next start puts
// its files back again.
TEST_F(BackupRecoveryTest, ARollbackWhoseManifestCannotBeWrittenLeavesItsSessionUnfinished)
{
    Crash(false);
    const std::wstring Manifest = Dir() + L"manifest.json";
    int32_t ManifestWrites = 0;
    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        return Operation == "WriteFile" && Path == Manifest && ++ManifestWrites > 1;
    };
    const std::shared_ptr<FileBackupManager> Next = MakeManager();
    const BackupOperationResult Refused = Next->BeginSession(Config(true));
    EXPECT_FALSE(Refused.Success);
    EXPECT_EQ(Refused.Message.GetData(),
              L"Backup session refused: the unfinished backup session in " + Dir() + L", left by a process that is "
              L"gone, was rolled back, but its manifest " + Manifest + L" could not be written. Its copies are kept "
              L"there, and the next start tries again once the manifest can be written.");
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_FALSE(fs::exists(New));
    EXPECT_EQ(ReadBytes(Folder / "session.unfinished"), StaleLock);
    EXPECT_EQ(ReadBytes(LockFile()), StaleLock);

    Files->FailWhen = nullptr;
    WriteBytes(Door, "door, changed since");
    ASSERT_TRUE(Next->BeginSession(Config(true)).Success);
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_FALSE(fs::exists(Folder / "session.unfinished"));
    ASSERT_TRUE(Next->CommitSession(true).Success);
}

// What an interrupted write left in a session's folder, in its "Replaced" folder or beside a file it restored, is
// removed by the start that deals with the session, rolled back or held as it is; other files stay.
TEST_F(BackupRecoveryTest, TemporaryFilesOfInterruptedWritesAreRemovedByTheNextStart)
{
    for (const bool bFinished : {false, true})
    {
        SCOPED_TRACE(bFinished ? "finished" : "unfinished");
        fs::remove_all(BackupRoot());
        fs::remove(New);
        Crash(bFinished);
        const std::vector<fs::path> Stray{Folder / ".qrfy-0123456789abcdef.tmp",
                                          Folder / "Replaced" / ".qrfy-fedcba9876543210.tmp",
                                          Door.parent_path() / ".qrfy-00000000000000ff.tmp"};
        for (const fs::path& Path : Stray)
        {
            WriteBytes(Path, "half a write");
        }
        const fs::path NotOurs = Folder / ".qrfy-notours.tmp";
        WriteBytes(NotOurs, "someone's");
        const std::shared_ptr<FileBackupManager> Next = MakeManager();
        ASSERT_TRUE(Next->RecoverSession(Config(true)).Success);
        for (const fs::path& Path : Stray)
        {
            EXPECT_FALSE(fs::exists(Path)) << Path;
            EXPECT_THAT(LogMessages(3),
                        ::testing::Contains(L"Removed a temporary file an interrupted write left: " + Wide(Path)));
        }
        EXPECT_EQ(ReadBytes(NotOurs), "someone's");
        EXPECT_EQ(ReadBytes(Door), bFinished ? "door, as the run left it" : "door");
        Next->CommitSession(false);
    }
}

// A claim beside the lock that a start cannot judge, or claims taking every number, refuse the start naming them and
// what to do; once they are gone, the crashed run is rolled back.
TEST_F(BackupRecoveryTest, ClaimsThatCannotBeJudgedAreNamed)
{
    const std::wstring Root = Wide(BackupRoot()) + L"/";
    struct Case
    {
        const char* What;
        std::function<void()> Leave;
        std::wstring Message;
    };
    const std::vector<Case> Cases{
        {"a link at a claim", [&]() { fs::create_symlink("/dev/null", BackupRoot() / "session.takeover.1"); },
         L"Backup session refused: " + Root + L"session.takeover.1 is not a regular file; it stands where a start "
         L"claims to take over the lock of a backup session whose process is gone. Remove it and try again."},
        {"every number claimed by starts that are gone",
         [&]() {
             for (int Number = 1; Number <= 64; ++Number)
             {
                 WriteBytes(BackupRoot() / ("session.takeover." + std::to_string(Number)), StaleLock);
             }
         },
         L"Backup session refused: every claim to take over the lock of a backup session whose process is gone, " +
             Root + L"session.takeover.1 to " + Root + L"session.takeover.64, was left by a start that is gone. "
             L"Remove them and try again."},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        fs::remove(New);
        Crash(false);
        Each.Leave();
        const std::shared_ptr<FileBackupManager> Next = MakeManager();
        for (int Start = 0; Start < 2; ++Start)
        {
            const BackupOperationResult Refused = Next->BeginSession(Config(true));
            EXPECT_FALSE(Refused.Success);
            EXPECT_EQ(Refused.Message.GetData(), Each.Message);
            EXPECT_EQ(ReadBytes(LockFile()), StaleLock);
            EXPECT_EQ(ReadBytes(Door), "door, as the run left it");
        }
        for (const fs::directory_entry& Entry : fs::directory_iterator(BackupRoot()))
        {
            if (Entry.path().filename().string().starts_with("session.takeover."))
            {
                fs::remove(Entry.path());
            }
        }
        ASSERT_TRUE(Next->BeginSession(Config(true)).Success);
        EXPECT_EQ(ReadBytes(Door), "door");
        ASSERT_TRUE(Next->CommitSession(true).Success);
    }
}

// A session registers files until its manifest would pass the bound, and the manifest it wrote, as large as it gets,
// is read back by the next start with the same bound. (The real bound's arithmetic is checked with the manifest's.)
TEST_F(BackupRecoveryTest, AManifestAsLargeAsTheBoundIsReadBack)
{
    constexpr uint64_t Bound = 1024 * 1024;
    // New files with paths near the longest the system takes.
    std::string Folders = "Source/Game";
    for (int Index = 0; Index < 15; ++Index)
    {
        Folders += "/" + std::string(250, static_cast<char>('a' + Index));
    }
    FileBackupManager Crashed(&StandIn::Engine::Get(), Files, Bound);
    ASSERT_TRUE(Crashed.BeginSession(Config(true)).Success);
    Folder = PathOf(Crashed.GetSessionDirectory()).parent_path();
    int32_t Registered = 0;
    {
        FileBackupManager::ManifestBatch Batch(Crashed);
        // Far more than the bound holds, so that a bound not kept fails here instead of filling the disk.
        for (; Registered < 1000; ++Registered)
        {
            const BackupOperationResult Result =
                Crashed.RegisterFileForBackup(Wide(Root() / Folders / ("F" + std::to_string(Registered) + ".h")));
            if (!Result.Success)
            {
                EXPECT_EQ(Result.Message.GetData(), L"Backup manifest size limit exceeded: the manifest of a backup "
                                                    L"session may take at most 1048576 bytes");
                break;
            }
        }
    }
    const uint64_t Size = fs::file_size(Folder / "manifest.json");
    EXPECT_LE(Size, Bound);
    EXPECT_GT(Size, Bound - 2 * 4200);
    EXPECT_GT(Registered, 100);

    // Its process is gone.
    std::optional<FBackupSessionLock> Lock = BackupSessionLock::Parse(ReadBytes(LockFile()));
    Lock->ProcessId = GoneProcessId();
    StaleLock = BackupSessionLock::Write(*Lock);
    WriteBytes(Folder / "session.unfinished", StaleLock);
    Crashed.ResetSession();
    WriteBytes(LockFile(), StaleLock);

    FileBackupManager Next(&StandIn::Engine::Get(), Files, Bound);
    const BackupOperationResult Taken = Next.RecoverSession(Config(true));
    ASSERT_TRUE(Taken.Success) << WideToUtf8(Taken.Message);
    EXPECT_EQ(Next.GetRegisteredFiles().Num(), Registered);
    EXPECT_FALSE(fs::exists(Folder / "session.unfinished"));

    // One byte less, and the same manifest cannot be read: the bound is what both sides hold to.
    Next.ResetSession();
    WriteBytes(Folder / "session.unfinished", StaleLock);
    WriteBytes(LockFile(), StaleLock);
    EXPECT_FALSE(FileBackupManager(&StandIn::Engine::Get(), Files, Size - 1).RecoverSession(Config(true)).Success);
}
