#include "Backup/BackupSessionLock.h"
#include "BackupFixture.h"

#include <gmock/gmock.h>

#include <chrono>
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
    void Crash(bool bFinished)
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
            Crashed->MarkSessionFinished();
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
        if (!bFinished)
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
    EXPECT_THAT(Strings(Taken.RestoredFiles), ElementsAre(Wide(Window), Wide(New), Wide(Door)));

    // Put back byte for byte, last registered first; what the rollback replaced is kept beside the copies.
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_EQ(ReadBytes(Window), "window");
    EXPECT_FALSE(fs::exists(New));
    const std::wstring Kept = Dir() + L"Replaced/";
    const auto KeptName = [&](const fs::path& File) {
        std::wstring Name = Wide(File);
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
                                L": 3 files put back; the files it replaced are kept in " + Kept));
    EXPECT_THAT(LogMessages(5), ::testing::IsSupersetOf({L"Restored: " + Wide(Window),
                                                         L"Deleted new file: " + Wide(New),
                                                         L"Restored: " + Wide(Door)}));
    EXPECT_TRUE(Next->IsSessionActive());
    EXPECT_EQ(Next->GetSessionDirectory().GetData(), Dir());
    EXPECT_FALSE(fs::exists(Folder / "session.unfinished"));

    // Committed, even with clean-up, the session keeps its folder, marked so that clean-up keeps it too.
    Scene.Logs.clear();
    ASSERT_TRUE(Next->CommitSession(true).Success);
    EXPECT_THAT(LogMessages(3), ElementsAre(L"Backup session kept in " + Dir() +
                                            L": it holds the files a rollback replaced"));
    EXPECT_EQ(ReadBytes(PathOf(KeptDoorName)), "door, as the run left it");
    EXPECT_TRUE(fs::exists(Folder / "session.open"));
    ASSERT_TRUE(Next->BeginSession(Config(true)).Success);
}

TEST_F(BackupRecoveryTest, ALiveProcessKeepsItsSessionAndAFileThatCannotBePutBackKeepsItUnfinished)
{
    Crash(false);
    const std::string Left = ReadBytes(Door);
    // Alive, the lock's process is never rolled back under.
    const std::string Gone = ReadBytes(LockFile());
    std::optional<FBackupSessionLock> Lock = BackupSessionLock::Parse(Gone);
    Lock->ProcessId = static_cast<int32_t>(::getpid());
    Lock->ProcessStartTime = BackupSessionLock::ForThisProcess(L"", L"").ProcessStartTime;
    const std::string Alive = BackupSessionLock::Write(*Lock);
    WriteBytes(LockFile(), Alive);
    const std::shared_ptr<FileBackupManager> Next = MakeManager();
    const std::wstring Root = Wide(BackupRoot()) + L"/";
    EXPECT_EQ(Next->BeginSession(Config(true)).Message.GetData(),
              L"Backup session refused: another backup session is open in " + Root + L". Commit or restore that "
              L"session, or close the editor that runs it, and try again; if no other session is running, delete " +
                  Root + L"session.lock.");
    EXPECT_EQ(ReadBytes(Door), Left);
    EXPECT_TRUE(fs::exists(New));
    EXPECT_TRUE(Scene.Logs.empty());
    // Nor is it with its lock deleted: its unfinished mark names its process too.
    fs::remove(LockFile());
    WriteBytes(Folder / "session.unfinished", Alive);
    const std::shared_ptr<FileBackupManager> Beside = MakeManager();
    ASSERT_TRUE(Beside->BeginSession(Config(true)).Success);
    EXPECT_EQ(ReadBytes(Door), Left);
    EXPECT_TRUE(fs::exists(New));
    ASSERT_TRUE(Beside->CommitSession(true).Success);
    EXPECT_FALSE(fs::exists(LockFile()));
    WriteBytes(Folder / "session.unfinished", Gone);
    Scene.Logs.clear();

    // Gone, but its door cannot be put back: its folder and its mark, naming its process, stay for the next start;
    // the lock is given up, as nothing needs it to find the session again.
    WriteBytes(LockFile(), Gone);
    const std::wstring DoorPath = Wide(Door);
    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        return Operation == "CopyFile" && Path == DoorPath;
    };
    const BackupOperationResult Refused = Next->BeginSession(Config(true));
    EXPECT_FALSE(Refused.Success);
    EXPECT_EQ(Refused.Message.GetData(),
              L"Backup session refused: the unfinished backup session in " + Dir() + L", left by a process that is "
              L"gone, could not be rolled back; left as they are: " + DoorPath + L". Its copies are kept there, and "
              L"the next start tries again; to go on without it, put those files back by hand and move that folder "
              L"out of " + Root + L".");
    EXPECT_THAT(Strings(Refused.FailedFiles), ElementsAre(DoorPath));
    EXPECT_FALSE(fs::exists(LockFile()));
    EXPECT_EQ(ReadBytes(Folder / "session.unfinished"), Gone);
    EXPECT_FALSE(Next->IsSessionActive());
    EXPECT_FALSE(fs::exists(New));

    // The next start tries again what failed.
    Files->FailWhen = nullptr;
    Scene.Logs.clear();
    ASSERT_TRUE(Next->BeginSession(Config(true)).Success);
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_THAT(LogMessages(5), ::testing::Contains(L"Restored: " + DoorPath));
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

TEST_F(BackupRecoveryTest, ASessionStaysUnfinishedUntilMarkedAndWhileAFileCouldNotBeRestored)
{
    const fs::path File = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    const fs::path Marker = PathOf(Manager->GetSessionDirectory()) / "session.unfinished";
    EXPECT_TRUE(fs::exists(Marker));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);
    Files->FailWhen = [](const std::string& Operation, const std::wstring&) { return Operation == "CopyFile"; };
    EXPECT_FALSE(Manager->RestoreAllBackups().Success);
    Manager->MarkSessionFinished();
    EXPECT_TRUE(fs::exists(Marker));

    Files->FailWhen = nullptr;
    ASSERT_TRUE(Manager->CommitSession(false).Success);
    ASSERT_TRUE(Manager->BeginSession(Config(false)).Success);
    Manager->MarkSessionFinished();
    EXPECT_FALSE(fs::exists(Marker));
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
        {"an oversized manifest", EPlant::Oversized, false, L"is larger than 16777216 bytes"},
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
