// A conversion killed at a point of its run, in a child process, as when the editor dies: the next start of the core
// puts the project back as it was before that run, or, for a run that had finished, keeps it for the host.
#include "Backup/FaultInjectingFileSystem.h"
#include "Run/DoorSceneFixture.h"
#include "Support/TestFiles.h"

#include "Backup/FileBackupManager.h"
#include "IFileBackupManager.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Quorify;

namespace
{
namespace fs = std::filesystem;

// Every file of a project but its backups, by path below the project folder.
using FProjectFiles = std::map<std::string, std::string>;

enum class ECrashAt
{
    // Once the Number-th file of the run is written.
    Write,
    // Halfway through writing the file whose path ends in File: half of it is on disk.
    TornWrite,
    // At an event of a progress task: which step of the run is under way.
    Progress,
    // Once the run has returned with success.
    AfterTheRun,
    // Once the run has returned, whatever its result.
    Returned,
    // At the "Updating Blueprints..." frame, which a run that opened its session reaches after its last write, its
    // restore done if it failed; or, for a run that did not get there, once it has returned.
    AfterTheLastWrite,
    // Inside the host's result callback, as it hears of success.
    InTheCallback
};

struct FCrashPoint
{
    const char* Name;
    ECrashAt Kind;
    int Number = 0;
    const wchar_t* File = L"";
    const wchar_t* Task = L"";
    const wchar_t* Event = L"";
};

void PrintTo(const FCrashPoint& Point, std::ostream* Out)
{
    *Out << Point.Name;
}

const FCrashPoint CrashPoints[] = {
    {"AsTheSessionBegins", ECrashAt::Progress, 0, L"", L"Quorifying Blueprint...",
     L"Frame:Filling Conversion Contexts..."},
    {"AfterTheFirstWrite", ECrashAt::Write, 1},
    {"AfterTheSecondWrite", ECrashAt::Write, 2},
    {"AfterTheHandWrittenHeaderIsReplaced", ECrashAt::Write, 3},
    {"HalfwayThroughTheBuildRulesEdit", ECrashAt::TornWrite, 0, L"/Sample.build.cs"},
    {"AfterTheBuildRulesEdit", ECrashAt::Write, 4},
    {"DuringPostProcessing", ECrashAt::Progress, 0, L"", L"Post-processing BP_Door...", L"Initialize"},
    // The enum's references are updated first: this is the middle of the reference update.
    {"DuringTheReferenceUpdate", ECrashAt::Progress, 0, L"", L"Updating references to BP_Door...", L"Initialize"},
};

std::string ReadBytes(const fs::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// The door scene with a header the user wrote where the enum's output goes and the module's build rules: the run
// replaces the one and edits the other.
class RunCrashTest : public DoorSceneFixture
{
protected:
    // An earlier run's output of the enum, since edited by hand: the run replaces it.
    RunCrashTest()
    {
        Write("Source/Sample/Public/DoorState.h", "#pragma once\n// Written by hand.\nUENUM(meta = (QUORIFIED))\n");
        Core->SetBackupFileSystem(Watched);
    }

    FProjectFiles ProjectFiles() const
    {
        FProjectFiles Files;
        const fs::path Root = Scene.Project.Root();
        for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root))
        {
            const std::string Relative = fs::relative(Entry.path(), Root).string();
            if (Entry.is_regular_file() && !Relative.starts_with("Saved/QuorifyBackups/"))
            {
                Files[Relative] = ReadBytes(Entry.path());
            }
        }
        return Files;
    }

    // Forks a child that runs the conversion and dies by SIGKILL at Point (no handler, no clean-up, no core dump),
    // or, given a pipe, stops there and says so through it. "" when the child was killed, or stopped, there.
    std::string RunKilledAt(const FCrashPoint& Point, const int* Pipe = nullptr)
    {
        const pid_t Child = ::fork();
        if (Child < 0)
        {
            return "fork failed";
        }
        if (Child == 0)
        {
            const auto Stop = [Pipe] {
                if (Pipe == nullptr)
                {
                    ::kill(::getpid(), SIGKILL);
                }
                const char Byte = 'r';
                if (::write(Pipe[1], &Byte, 1) != 1)
                {
                    _exit(4);
                }
                for (;;)
                {
                    ::pause();
                }
            };
            // A file of the project is written when what the editor wrote beside it takes its place.
            int Writes = 0;
            Watched->AfterWrite = [&](const std::string& Operation, const std::wstring& Path) {
                if (Operation != "ReplaceIfUnchanged")
                {
                    return;
                }
                if (Point.Kind == ECrashAt::Write && ++Writes == Point.Number)
                {
                    Stop();
                }
                if (Point.Kind == ECrashAt::TornWrite && Path.ends_with(Point.File))
                {
                    const fs::path File(WideToUtf8(Path));
                    fs::resize_file(File, fs::file_size(File) / 2);
                    Stop();
                }
            };
            Scene.OnProgressEvent = [&](const StandIn::ProgressRecord& Task, const std::wstring& Event) {
                if ((Point.Kind == ECrashAt::Progress && Task.FirstMessage == Point.Task && Event == Point.Event) ||
                    (Point.Kind == ECrashAt::AfterTheLastWrite && Event == L"Frame:Updating Blueprints..."))
                {
                    Stop();
                }
            };
            const Results R = Core->Quorify([&](Results Reported) {
                if (Point.Kind == ECrashAt::InTheCallback && Reported.Code == 1)
                {
                    Stop();
                }
            });
            if ((Point.Kind == ECrashAt::AfterTheRun && R.Code == 1) || Point.Kind == ECrashAt::Returned ||
                Point.Kind == ECrashAt::AfterTheLastWrite)
            {
                Stop();
            }
            _exit(3);
        }
        if (Pipe != nullptr)
        {
            ChildToStop = Child;
            ::close(Pipe[1]);
            char Byte = 0;
            return ::read(Pipe[0], &Byte, 1) == 1 ? "" : "the child ended before it reached " + std::string(Point.Name);
        }
        return Reap(Child);
    }

    static std::string Reap(pid_t Child)
    {
        int Status = 0;
        if (::waitpid(Child, &Status, 0) != Child)
        {
            return "waitpid failed";
        }
        if (WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL)
        {
            return "";
        }
        return WIFEXITED(Status) && WEXITSTATUS(Status) == 3 ? "the run never reached the crash point"
                                                             : "the child ended otherwise";
    }

    // A new core over the same project, as after the editor is started again; its backup manifests bounded so when
    // a bound is given.
    void Restart(uint64_t MaxManifestBytes = 0)
    {
        Core = std::make_unique<QuorifyCore>(StandIn::Engine::Get());
        Watched->FailWhen = nullptr;
        Watched->AfterWrite = nullptr;
        Core->SetBackupFileSystem(Watched, MaxManifestBytes);
        Scene.Logs.clear();
    }

    // Forks a child that starts the core again, as the editor does after a crash, and dies by SIGKILL at the backup
    // file operation Stop picks. "" when it was killed there.
    std::string RecoveryKilledAt(const std::function<bool(const std::string&, const std::wstring&)>& Stop)
    {
        const pid_t Child = ::fork();
        if (Child < 0)
        {
            return "fork failed";
        }
        if (Child == 0)
        {
            Restart();
            const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
            Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
                if (Stop(Operation, Path))
                {
                    ::kill(::getpid(), SIGKILL);
                }
                return false;
            };
            Core->SetBackupFileSystem(Files);
            Core->GetFileBackupManager();
            _exit(3);
        }
        return Reap(Child);
    }

    // The editor started again after a finished run's process died: its session is taken over as it is, nothing rolled
    // back, and the host can undo the run, which gives the project Before back.
    void ExpectKeptForTheHostToUndo(const FProjectFiles& Before, const FProjectFiles& Converted)
    {
        Restart();
        IFileBackupManager* Host = Core->GetFileBackupManager();
        ASSERT_NE(Host, nullptr);
        EXPECT_TRUE(Host->IsSessionActive());
        EXPECT_EQ(ProjectFiles(), Converted);
        EXPECT_TRUE(Logged(L"Took over the backup session of a process that is gone; its run had finished, so nothing "
                           L"was rolled back: " + Host->GetSessionDirectory()));
        for (const StandIn::LogLine& Line : Scene.Logs)
        {
            EXPECT_FALSE(Line.Message.starts_with(L"Rolling back")) << WideToUtf8(Line.Message);
        }
        const FileBackupResult Restored = Host->RestoreAllBackups();
        EXPECT_TRUE(Restored.Success) << WideToUtf8(Restored.Message);
        EXPECT_EQ(ProjectFiles(), Before);
        EXPECT_TRUE(Host->CommitSession(true).Success);
    }

    // The project's files when the run has begun its session, before it writes anything.
    Results RunAndSeeTheStart(FProjectFiles& AtStart)
    {
        Scene.OnProgressEvent = [&](const StandIn::ProgressRecord&, const std::wstring& Event) {
            if (Event == L"Frame:Emitting Code...")
            {
                AtStart = ProjectFiles();
            }
        };
        const Results R = Run();
        Scene.OnProgressEvent = nullptr;
        return R;
    }

    bool Logged(const std::wstring& Message) const
    {
        for (const StandIn::LogLine& Line : Scene.Logs)
        {
            if (Line.Message == Message)
            {
                return true;
            }
        }
        return false;
    }

    // The file a log line "Kept the file the rollback replaces: <Path> -> <kept>" names for Path.
    std::string KeptCopyOf(const std::wstring& Path) const
    {
        const std::wstring Prefix = L"Kept the file the rollback replaces: " + Path + L" -> ";
        for (const StandIn::LogLine& Line : Scene.Logs)
        {
            if (Line.Message.starts_with(Prefix))
            {
                return ReadBytes(fs::path(WideToUtf8(Line.Message.substr(Prefix.size()))));
            }
        }
        return "(not kept)";
    }

    ~RunCrashTest() override
    {
        if (ChildToStop > 0)
        {
            ::kill(ChildToStop, SIGKILL);
            Reap(ChildToStop);
        }
    }

    pid_t ChildToStop = 0;
    // The real file system, watched: the writes of the backups, and each project file a run writes as it takes its
    // place ("ReplaceIfUnchanged").
    const std::shared_ptr<BackupTesting::FaultInjectingFileSystem> Watched =
        std::make_shared<BackupTesting::FaultInjectingFileSystem>();
};

class RunCrashPointTest : public RunCrashTest, public testing::WithParamInterface<FCrashPoint>
{
};

TEST_P(RunCrashPointTest, TheNextStartPutsBackEveryFileAndTheNextRunSucceeds)
{
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    ASSERT_EQ(RunKilledAt(GetParam()), "");
    const FProjectFiles Left = ProjectFiles();

    Restart();
    Prepare();
    FProjectFiles AtStart;
    const Results R = RunAndSeeTheStart(AtStart);

    // Byte for byte as before the killed run, the files it made gone.
    EXPECT_EQ(AtStart, Before);
    EXPECT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    EXPECT_TRUE(MatchesExpectedFile(Scene.Project.ReadFile("Source/Sample/Sample.build.cs"),
                                    "Run/Expected/Sample.build.cs.txt"));
    // The log says what was put back, and where what it replaced is kept.
    for (const auto& [Relative, Bytes] : Left)
    {
        const std::wstring Path = ProjectPath(Relative);
        const auto Found = Before.find(Relative);
        if (Found == Before.end())
        {
            EXPECT_TRUE(Logged(L"Deleted new file: " + Path)) << Relative;
        }
        else if (Found->second != Bytes)
        {
            EXPECT_TRUE(Logged(L"Restored: " + Path)) << Relative;
        }
        else
        {
            continue;
        }
        EXPECT_EQ(KeptCopyOf(Path), Bytes) << Relative;
    }
    bool bRolledBack = false;
    for (const StandIn::LogLine& Line : Scene.Logs)
    {
        bRolledBack |= Line.Level == 3 &&
                       Line.Message.starts_with(L"Rolled back the unfinished backup session in " +
                                                ProjectPath("Saved/QuorifyBackups/"));
    }
    EXPECT_TRUE(bRolledBack);
}

INSTANTIATE_TEST_SUITE_P(CrashPoints, RunCrashPointTest, testing::ValuesIn(CrashPoints),
                         [](const testing::TestParamInfo<FCrashPoint>& Info) { return std::string(Info.param.Name); });

TEST_F(RunCrashTest, ALiveRunsSessionIsRefusedUntilItsProcessIsGone)
{
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    int Pipe[2] = {-1, -1};
    ASSERT_EQ(::pipe(Pipe), 0);
    const std::string Stopped = RunKilledAt({"AfterTheHandWrittenHeaderIsReplaced", ECrashAt::Write, 3}, Pipe);
    ::close(Pipe[0]);
    ASSERT_EQ(Stopped, "");
    const FProjectFiles Left = ProjectFiles();

    // The run's process still runs: its session is left alone.
    Restart();
    Prepare();
    const Results Refused = Run();
    const std::wstring Root = ProjectPath("Saved/QuorifyBackups/");
    EXPECT_EQ(Refused.Code, 2u);
    EXPECT_EQ(Refused.Message,
              L"BackupManager failed to initialize backup system: Backup session refused: another backup session is "
              L"open in " + Root + L". Commit or restore that session, or close the editor that runs it, and try "
              L"again; if no other session is running, delete " + Root + L"session.lock.");
    EXPECT_EQ(ProjectFiles(), Left);

    ::kill(ChildToStop, SIGKILL);
    ASSERT_EQ(Reap(ChildToStop), "");
    ChildToStop = 0;
    FProjectFiles AtStart;
    EXPECT_EQ(RunAndSeeTheStart(AtStart).Code, 1u);
    EXPECT_EQ(AtStart, Before);
}

class RunFinishedCrashTest : public RunCrashTest, public testing::WithParamInterface<FCrashPoint>
{
};

// The run's session is final before the host hears of its success: a process that dies then, inside the host's result
// callback or after the run has returned, leaves the run as the host was told.
TEST_P(RunFinishedCrashTest, AFinishedRunIsKeptForTheHostAfterItsProcessDies)
{
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    ASSERT_EQ(RunKilledAt(GetParam()), "");
    const FProjectFiles Converted = ProjectFiles();
    ASSERT_NE(Converted, Before);

    // The host reaches the backups first: nothing is rolled back, and the last run can still be undone.
    ExpectKeptForTheHostToUndo(Before, Converted);
}

const FCrashPoint FinishedPoints[] = {
    {"InTheResultCallback", ECrashAt::InTheCallback},
    {"AfterTheRun", ECrashAt::AfterTheRun},
};

INSTANTIATE_TEST_SUITE_P(Finished, RunFinishedCrashTest, testing::ValuesIn(FinishedPoints),
                         [](const testing::TestParamInfo<FCrashPoint>& Info) { return std::string(Info.param.Name); });

// A manifest write of a run fails, as on a full disk, once or from then on: the run stops before the file that write was
// to list changes and restores what it changed. Killed at that write, or after its last write, or returned once its
// restore's own manifest write failed, the run leaves its session for the next start, which puts every file back byte
// for byte.
TEST_F(RunCrashTest, AManifestWriteThatFailsLeavesEveryFileForTheNextStartToPutBack)
{
    const FCrashPoint AfterTheLastWrite{"AfterTheLastWrite", ECrashAt::AfterTheLastWrite};
    const FCrashPoint Returned{"Returned", ECrashAt::Returned};
    enum class EEnd
    {
        // The process dies at the manifest write that fails.
        AtTheFailedWrite,
        AfterTheLastWrite,
        Returned
    };
    struct Case
    {
        // The manifest write of the run that fails first: 1 listing the files of the packages its plan names (before
        // anything changes), 2 after the outputs' registrations, 3 after the build rules' registration, 4 after a
        // restore.
        int32_t Fail;
        bool bOnce;
        EEnd End;
        // The build rules cannot be written, so that the run fails once its outputs are written and restores them.
        bool bFailedRun = false;
    };
    const Case Cases[] = {
        {1, true, EEnd::AtTheFailedWrite},  {2, true, EEnd::AtTheFailedWrite},
        {3, true, EEnd::AtTheFailedWrite},  {4, true, EEnd::AtTheFailedWrite, true},
        {2, true, EEnd::AfterTheLastWrite}, {3, true, EEnd::AfterTheLastWrite},
        {3, false, EEnd::AfterTheLastWrite}, {4, true, EEnd::Returned, true},
    };
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    // Where a child that dies at a manifest write says whether the project was changed by then.
    const fs::path Left = Scene.Project.Root() / "Saved/QuorifyBackups/left.txt";
    for (const Case& Each : Cases)
    {
        const std::string What = "manifest write " + std::to_string(Each.Fail) + (Each.bOnce ? " once" : " on") +
                                 (Each.bFailedRun ? " in a failed run" : "") + ", ended " +
                                 std::to_string(static_cast<int>(Each.End));
        SCOPED_TRACE(What);
        const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
        int32_t Writes = 0;
        // Runs in the child only.
        const std::wstring Rules = ProjectPath("Source/Sample/Sample.build.cs");
        Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
            if (Each.bFailedRun && Operation == "ReplaceIfUnchanged" && Path == Rules)
            {
                return true;
            }
            if (Operation != "WriteFile" || !Path.ends_with(L"/manifest.json"))
            {
                return false;
            }
            ++Writes;
            const bool bFails = Each.bOnce ? Writes == Each.Fail : Writes >= Each.Fail;
            if (bFails && Each.End == EEnd::AtTheFailedWrite)
            {
                // What the run changed so far is left as it is, for the parent to see.
                std::ofstream(Left) << (ProjectFiles() == Before ? "same" : "changed");
                ::kill(::getpid(), SIGKILL);
            }
            return bFails;
        };
        Core->SetBackupFileSystem(Files);
        ASSERT_EQ(RunKilledAt(Each.End == EEnd::Returned ? Returned : AfterTheLastWrite), "");
        if (Each.End == EEnd::AtTheFailedWrite)
        {
            // Dead at the build rules' registration, its outputs are changed; at its restore's write, they are back.
            EXPECT_EQ(ReadBytes(Left), Each.Fail == 3 ? "changed" : "same");
            fs::remove(Left);
        }

        // The next start, with room on the disk again.
        Restart();
        ASSERT_NE(Core->GetFileBackupManager(), nullptr);
        EXPECT_EQ(ProjectFiles(), Before);
        for (const StandIn::LogLine& Line : Scene.Logs)
        {
            EXPECT_FALSE(Line.Message.starts_with(L"Backup session refused")) << WideToUtf8(Line.Message);
        }
        Restart();
        Prepare();
    }
}
// A run whose session cannot be marked finished at its end, as when another program holds its unfinished mark open, is
// no success. Its mark written beside the stuck one, the next start does not roll the run back, and the host can still
// undo it; when that cannot be written either, the editor does not commit the session while that lasts, and the next
// start rolls the run back, as the message says. A run that stopped half-way with its mark stuck is rolled back all
// the same.
TEST_F(RunCrashTest, ARunWhoseSessionCannotBeMarkedFinishedIsNoSuccessAndIsKept)
{
    enum class EMark
    {
        // Only the unfinished mark cannot be removed.
        Stuck,
        // Nor can a finished mark be written beside it.
        StuckAndNoneBeside,
        // Stuck, and the run is killed half-way.
        StuckAndKilledHalfway
    };
    const fs::path Backups = Scene.Project.Root() / "Saved/QuorifyBackups";
    for (const EMark Mark : {EMark::Stuck, EMark::StuckAndNoneBeside, EMark::StuckAndKilledHalfway})
    {
        SCOPED_TRACE(static_cast<int>(Mark));
        Restart();
        Prepare();
        const FProjectFiles Before = ProjectFiles();
        Watched->FailWhen = [Mark](const std::string& Operation, const std::wstring& Path) {
            return (Operation == "RemoveFile" && Path.ends_with(L"/session.unfinished")) ||
                   (Mark == EMark::StuckAndNoneBeside && Operation == "WriteFile" &&
                    Path.ends_with(L"/session.finished"));
        };
        if (Mark == EMark::StuckAndKilledHalfway)
        {
            ASSERT_EQ(RunKilledAt({"AfterTheBuildRulesEdit", ECrashAt::Write, 4}), "");
            Restart();
            ASSERT_NE(Core->GetFileBackupManager(), nullptr);
            EXPECT_EQ(ProjectFiles(), Before);
            continue;
        }
        // The run (and, with no mark beside, the host's commit of its session) in a child that sends the results and
        // ends without a word to the backups, as a process that dies.
        int Pipe[2] = {-1, -1};
        ASSERT_EQ(::pipe(Pipe), 0);
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0)
        {
            const Results R = Run();
            // The host heard what the run returns.
            const bool bHeard = Reports.size() == 1 && Reports[0].Code == R.Code && Reports[0].Message == R.Message;
            std::string Sent = (bHeard ? std::to_string(R.Code) : "heard otherwise:") + " " + WideToUtf8(R.Message) +
                               '\x1e';
            if (Mark == EMark::StuckAndNoneBeside)
            {
                const FileBackupResult Committed = Core->GetFileBackupManager()->CommitSession(true);
                Sent += std::to_string(Committed.Success) + " " + WideToUtf8(Committed.Message) + '\x1e';
            }
            _exit(::write(Pipe[1], Sent.data(), Sent.size()) == static_cast<ssize_t>(Sent.size()) ? 0 : 4);
        }
        ::close(Pipe[1]);
        std::string Received;
        char Buffer[4096];
        for (ssize_t Read = 0; (Read = ::read(Pipe[0], Buffer, sizeof(Buffer))) > 0;)
        {
            Received.append(Buffer, static_cast<std::size_t>(Read));
        }
        ::close(Pipe[0]);
        ::waitpid(Child, nullptr, 0);
        std::wstring Session;
        for (const fs::directory_entry& Entry : fs::directory_iterator(Backups))
        {
            Session = Entry.is_directory() ? Utf8ToWide(Entry.path().string()) + L"/" : Session;
        }
        const std::wstring Stuck = Session + L"session.unfinished";
        const std::wstring Beside = Session + L"session.finished";
        const std::wstring Closed =
            Mark == EMark::Stuck
                ? Stuck + L" could not be removed, so " + Beside + L" marks the session finished instead, and the "
                  L"next start keeps its run"
                : Stuck + L" could not be removed, nor " + Beside + L" written. Delete " + Stuck + L" by hand to keep "
                  L"the session's run: while it is there, an editor started anew rolls the run back";
        // What the message says is what the next start does: keep the run, or roll it back.
        const std::wstring Expected =
            L"2 Quorification completed, but its backup session could not be closed: " + Closed +
            (Mark == EMark::Stuck
                 ? L".\n\nThe converted files are kept; restoring the backup session undoes the run.\n\nThe run "
                   L"changed these assets in the editor, or hands them over to be saved: save them to keep the run; to "
                   L"undo it, restore the backup session and reload them without saving: /Game/BP_Door, /Game/DoorState"
                 : L".\n\nThe next start rolls the run back: it puts every file the run changed back as it was before "
                   L"the run, the files of the packages it changed among them.\n\nThese assets were changed in the "
                   L"editor, which a restore of files cannot undo; reload them without saving: /Game/BP_Door");
        EXPECT_EQ(Utf8ToWide(Received.substr(0, Received.find('\x1e'))), Expected);
        const FProjectFiles Converted = ProjectFiles();
        EXPECT_NE(Converted, Before);
        if (Mark == EMark::StuckAndNoneBeside)
        {
            // That editor does not commit the session while the mark stays; started anew, it rolls the run back.
            EXPECT_EQ(Utf8ToWide(Received.substr(Received.find('\x1e') + 1)),
                      L"0 Backup session not committed, as it could not be marked finished: " + Closed + L"\x1e");
            Restart();
            ASSERT_NE(Core->GetFileBackupManager(), nullptr);
            EXPECT_EQ(ProjectFiles(), Before);
            continue;
        }

        // The editor is started anew: the run is kept, and the host can undo it.
        ExpectKeptForTheHostToUndo(Before, Converted);
    }
}

// The disk fills up once the backups list the run's files: the run's first write fails, and so does every write after
// it, the restore's own included. No file was changed, and the run says so instead of a failed restoration.
TEST_F(RunCrashTest, ADiskFullFromTheFirstWriteChangesNothingAndSaysSo)
{
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
    // Full once the manifest has been written before the first copy and with every output. The count lives as long
    // as the file system, which the core still asks when it is destroyed after this body.
    const auto ManifestWrites = std::make_shared<int32_t>(0);
    Files->FailWhen = [ManifestWrites](const std::string& Operation, const std::wstring& Path) {
        const bool bFull = *ManifestWrites >= 2;
        *ManifestWrites += Operation == "WriteFile" && Path.ends_with(L"/manifest.json") ? 1 : 0;
        return bFull && (Operation == "WriteFile" || Operation == "CopyFile" || Operation == "CreateNewFile");
    };
    Core->SetBackupFileSystem(Files);
    // The editor cannot write on the full disk either.
    Scene.Files.FailWhen = [](const std::wstring&) { return true; };

    const Results R = Run();

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"Failed to save header file: " + ProjectPath("Source/Sample/Public/Door.h") +
                             L" (check if it's read-only)" + StopNote(L"BP_Door", L"saving files") +
                             L"\n\nNothing was changed: every file is as it was before the run.");
    // The project's files as they were; the failed write's crash report is beside the module.
    FProjectFiles After = ProjectFiles();
    EXPECT_EQ(After.erase("Binaries/QuorifyCore.zip"), 1u);
    EXPECT_EQ(After, Before);
}

// The same on a real file system that fills up: the backups' folder is a 1 MiB tmpfs with a few pages left, as few as
// none, so that the backups run out of room at each of their writes in turn. Killed after its last write, the run
// leaves its session for the next start, which, with room again, puts every file back byte for byte, or refuses naming
// the session. Needs a machine that lets the test mount a tmpfs.
TEST_F(RunCrashTest, OnAFileSystemThatFillsUpEveryFileIsPutBackOrTheSessionNamed)
{
    const fs::path Backups = Scene.Project.Root() / "Saved/QuorifyBackups";
    fs::create_directories(Backups);
    if (::mount("tmpfs", Backups.c_str(), "tmpfs", 0, "size=1m") != 0)
    {
        GTEST_SKIP() << "A tmpfs cannot be mounted here (" << std::strerror(errno)
                     << "); this test needs root and a machine that allows mounts";
    }
    struct FUnmount
    {
        fs::path Path;
        ~FUnmount() { ::umount2(Path.c_str(), MNT_DETACH); }
    } const Unmount{Backups};
    constexpr uint64_t Page = 4096;
    const fs::path Filler = Backups / "filler";
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    bool bWholeRun = false;
    for (uint64_t Pages = 0; Pages < 24 && !bWholeRun; ++Pages)
    {
        SCOPED_TRACE(std::to_string(Pages) + " pages left");
        for (const fs::directory_entry& Entry : fs::directory_iterator(Backups))
        {
            fs::remove_all(Entry.path());
        }
        struct statvfs Room = {};
        ASSERT_EQ(::statvfs(Backups.c_str(), &Room), 0);
        const uint64_t Free = static_cast<uint64_t>(Room.f_bavail) * Room.f_frsize;
        ASSERT_GE(Free, Pages * Page);
        const int File = ::open(Filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(File, 0);
        const int Filled = ::posix_fallocate(File, 0, static_cast<off_t>(Free - Pages * Page));
        ::close(File);
        ASSERT_EQ(Filled, 0);

        ASSERT_EQ(RunKilledAt({"AfterTheLastWrite", ECrashAt::AfterTheLastWrite}), "");
        // The build rules are edited last: with them, the run wrote all it writes.
        bWholeRun = Scene.Project.ReadFile("Source/Sample/Sample.build.cs") != OriginalRules;
        fs::remove(Filler);

        Restart();
        Core->GetFileBackupManager();
        bool bRefused = false;
        for (const StandIn::LogLine& Line : Scene.Logs)
        {
            if (Line.Message.starts_with(L"Backup session refused"))
            {
                bRefused = true;
                EXPECT_NE(Line.Message.find(ProjectPath("Saved/QuorifyBackups/")), std::wstring::npos)
                    << WideToUtf8(Line.Message);
            }
        }
        if (!bRefused)
        {
            // The package files' backups failing stop the run with a crash report beside the module.
            FProjectFiles After = ProjectFiles();
            After.erase("Binaries/QuorifyCore.zip");
            EXPECT_EQ(After, Before);
        }
        Restart();
        Prepare();
    }
    EXPECT_TRUE(bWholeRun) << "the run never got through";
}
} // namespace

namespace
{
// What happens after a run is killed, before the next start: its lock is deleted by hand, or the start that recovers
// it is killed in turn.
struct FAfterTheCrash
{
    const char* Name;
    // A stop for RecoveryKilledAt (the recovery is killed there), or none (the lock is deleted by hand).
    std::function<bool(const std::string&, const std::wstring&)> KillRecovery;
    // Left in the backups by then.
    const char* Left = "";
};

void PrintTo(const FAfterTheCrash& After, std::ostream* Out)
{
    *Out << After.Name;
}

const FAfterTheCrash AfterTheCrash[] = {
    {"TheLockIsDeletedByHand", nullptr},
    // It has made its claim beside the lock and not yet renamed it over the lock.
    {"RecoveryIsKilledBetweenItsTwoLockSteps",
     [](const std::string& Operation, const std::wstring&) { return Operation == "RenameReplacing"; },
     "session.takeover.1"},
    // It has put back the build rules and is about to put back the next file.
    {"RecoveryIsKilledHalfwayThroughItsRollback",
     [Copies = 0](const std::string& Operation, const std::wstring& Path) mutable {
         return Operation == "CopyFile" && Path.find(L"/QuorifyBackups/") == std::wstring::npos && ++Copies == 2;
     }},
};

class RunAfterTheCrashTest : public RunCrashTest, public testing::WithParamInterface<FAfterTheCrash>
{
};

TEST_P(RunAfterTheCrashTest, TheNextStartPutsBackEveryFileAndItsRunCanBeUndone)
{
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    ASSERT_EQ(RunKilledAt({"AfterTheBuildRulesEdit", ECrashAt::Write, 4}), "");
    const fs::path Backups = Scene.Project.Root() / "Saved/QuorifyBackups";
    if (GetParam().KillRecovery)
    {
        ASSERT_EQ(RecoveryKilledAt(GetParam().KillRecovery), "");
        ASSERT_NE(ProjectFiles(), Before);
        if (*GetParam().Left != 0)
        {
            EXPECT_TRUE(fs::exists(Backups / GetParam().Left));
        }
    }
    else
    {
        ASSERT_TRUE(fs::remove(Backups / "session.lock"));
    }

    Restart();
    Prepare();
    FProjectFiles AtStart;
    const Results R = RunAndSeeTheStart(AtStart);
    EXPECT_EQ(AtStart, Before);
    EXPECT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    EXPECT_FALSE(fs::exists(Backups / "session.takeover.1"));

    // Undoing that run gives the project as it was before the killed one, not as that one left it.
    IFileBackupManager* Undo = Core->GetFileBackupManager();
    ASSERT_NE(Undo, nullptr);
    const FileBackupResult Restored = Undo->RestoreAllBackups();
    EXPECT_TRUE(Restored.Success) << WideToUtf8(Restored.Message);
    EXPECT_EQ(ProjectFiles(), Before);
}

INSTANTIATE_TEST_SUITE_P(AfterTheCrash, RunAfterTheCrashTest, testing::ValuesIn(AfterTheCrash),
                         [](const testing::TestParamInfo<FAfterTheCrash>& Info) { return std::string(Info.param.Name); });

// A run fails and its restore cannot delete the header it made; the editor keeps running. Its next run first tries
// that rollback again: while the header still cannot go, it is refused before it writes anything; once it can, the
// run begins from the project as it was, and undoing it gives that project back.
TEST_F(RunCrashTest, ARunWhoseRestoreFailedIsRolledBackByTheNextRunInTheSameEditor)
{
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    const std::wstring Header = ProjectPath("Source/Sample/Public/Door.h");
    const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
    const std::wstring Rules = ProjectPath("Source/Sample/Sample.build.cs");
    bool bRulesFail = true;
    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        return (Operation == "RemoveFile" && Path == Header) ||
               (bRulesFail && Operation == "ReplaceIfUnchanged" && Path == Rules);
    };
    Core->SetBackupFileSystem(Files);
    const Results Failed = Run();
    EXPECT_EQ(Failed.Code, 2u);
    EXPECT_TRUE(Failed.Message.ends_with(L"Additionally, backup restoration failed: Some files could not be "
                                         L"restored: " + Header + L". The next start tries them again."))
        << WideToUtf8(Failed.Message);
    const FProjectFiles Left = ProjectFiles();
    ASSERT_NE(Left, Before);
    const std::wstring Session = Core->GetBackupManager()->GetSessionDirectory().GetData();
    const std::wstring Root = ProjectPath("Saved/QuorifyBackups/");
    bRulesFail = false;

    // The header still cannot be put back: the next run is refused and writes nothing.
    Scene.Files.Written.clear();
    const Results Refused = Run();
    EXPECT_EQ(Refused.Code, 2u);
    EXPECT_EQ(Refused.Message,
              L"BackupManager failed to initialize backup system: Backup session refused: the unfinished backup "
              L"session in " + Session + L", left by an earlier run in this editor, could not be rolled back; left "
              L"as they are: " + Header + L". Its copies are kept there, and the next start tries again; to go on "
              L"without it, put those files back by hand and move that folder out of " + Root + L".");
    EXPECT_TRUE(Scene.Files.Written.empty());
    EXPECT_EQ(ProjectFiles(), Left);

    // Once it can, the next run begins from the project as it was before the failed one.
    Files->FailWhen = nullptr;
    Scene.Logs.clear();
    FProjectFiles AtStart;
    const Results R = RunAndSeeTheStart(AtStart);
    EXPECT_EQ(AtStart, Before);
    EXPECT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    EXPECT_TRUE(Logged(L"Rolling back the unfinished backup session of an earlier run in this editor: " + Session));
    EXPECT_EQ(KeptCopyOf(Header), Left.at("Source/Sample/Public/Door.h"));
    const FileBackupResult Restored = Core->GetFileBackupManager()->RestoreAllBackups();
    EXPECT_TRUE(Restored.Success) << WideToUtf8(Restored.Message);
    EXPECT_EQ(ProjectFiles(), Before);
}

// Every manifest a run writes can be read back: the run keeps room for every file it backs up (its outputs, and its
// build rules, backed up after the outputs are written) when its session begins, at their largest, so that a run whose
// manifest could pass the bound is refused then, before it changes anything; one with room for that and for the files
// of the packages its plan names, killed after its last write, is put back by the next start.
TEST_F(RunCrashTest, ARunWhoseManifestCouldPassTheBoundIsRefusedWhenItBegins)
{
    Prepare();
    const FProjectFiles Before = ProjectFiles();
    // The room the run keeps and the manifest of the whole run, measured in a child (the run changes the editor's
    // objects for good), then undone.
    int Pipe[2] = {-1, -1};
    ASSERT_EQ(::pipe(Pipe), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0)
    {
        uint64_t Sizes[4] = {0, 0, 0, 0};
        Scene.OnProgressEvent = [&](const StandIn::ProgressRecord& Task, const std::wstring& Event) {
            if (Task.FirstMessage == L"Quorifying Blueprint..." && Event == L"Initialize")
            {
                Sizes[0] = Core->GetBackupManager()->GetManifestBytesWithRoomKept();
            }
            if (Event == L"Frame:Emitting Code...")
            {
                Sizes[3] = Core->GetBackupManager()->GetManifestBytesWithRoomKept();
            }
        };
        if (Core->Quorify(nullptr).Code == 1)
        {
            const FileBackupManager& Measured = *Core->GetBackupManager();
            Sizes[1] = Measured.GetManifestBytes();
            Sizes[2] = fs::file_size(fs::path(WideToUtf8(Measured.GetSessionDirectory().GetData())) / "manifest.json");
        }
        _exit(::write(Pipe[1], Sizes, sizeof(Sizes)) == sizeof(Sizes) ? 0 : 4);
    }
    ::close(Pipe[1]);
    uint64_t Sizes[4] = {0, 0, 0, 0};
    const bool bRead = ::read(Pipe[0], Sizes, sizeof(Sizes)) == sizeof(Sizes);
    ::close(Pipe[0]);
    ::waitpid(Child, nullptr, 0);
    ASSERT_TRUE(bRead);
    // The room kept when the session begins, and once the plan's packages are backed up too.
    const uint64_t Kept = Sizes[0];
    const uint64_t KeptWithPackages = Sizes[3];
    const uint64_t Written = Sizes[1];
    ASSERT_GT(Written, 0u);
    EXPECT_EQ(Written, Sizes[2]);
    EXPECT_GT(KeptWithPackages, Kept);
    EXPECT_GE(KeptWithPackages, Written);
    Restart();
    ASSERT_TRUE(Core->GetFileBackupManager()->RestoreAllBackups().Success);
    ASSERT_TRUE(Core->GetFileBackupManager()->CommitSession(true).Success);
    ASSERT_EQ(ProjectFiles(), Before);

    // One byte less than that room: refused with the reason before the code is emitted.
    Restart(Kept - 1);
    Prepare();
    Scene.Files.Written.clear();
    bool bEmitted = false;
    Scene.OnProgressEvent = [&](const StandIn::ProgressRecord&, const std::wstring& Event) {
        bEmitted = bEmitted || Event == L"Frame:Emitting Code...";
    };
    const Results Refused = Run();
    Scene.OnProgressEvent = nullptr;
    EXPECT_EQ(Refused.Code, 2u);
    const std::wstring& Message = Refused.Message;
    EXPECT_TRUE(Message.starts_with(L"BackupManager failed to initialize backup system: Backup manifest size limit "
                                    L"exceeded: the manifest of a backup session may take at most " +
                                    std::to_wstring(Kept - 1) + L" bytes, and with room for "))
        << WideToUtf8(Message);
    EXPECT_TRUE(Message.ends_with(L" more files it would take up to " + std::to_wstring(Kept) +
                                  L".\n\nNothing was changed: the run backs up every file it writes, and this one "
                                  L"writes more than one backup session can list. Convert fewer assets at a time."))
        << WideToUtf8(Message);
    EXPECT_FALSE(bEmitted);
    EXPECT_TRUE(Scene.Files.Written.empty());
    EXPECT_EQ(ProjectFiles(), Before);
    EXPECT_FALSE(Core->GetBackupManager()->IsSessionActive());

    // With that room the run goes through; killed after its last write, the next start reads its manifest back.
    Restart(KeptWithPackages);
    Prepare();
    ASSERT_EQ(RunKilledAt({"AfterTheBuildRulesEdit", ECrashAt::Write, 4}), "");
    Restart(KeptWithPackages);
    Prepare();
    FProjectFiles AtStart;
    const Results R = RunAndSeeTheStart(AtStart);
    EXPECT_EQ(AtStart, Before);
    EXPECT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
}
} // namespace
