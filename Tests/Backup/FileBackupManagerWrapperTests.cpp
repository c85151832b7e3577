/*
 * Tests FileBackupManagerWrapper, which answers the host interface IFileBackupManager by
 * forwarding to a FileBackupManager. Each test builds a manager through the BackupTest fixture,
 * registers project files and changes them, then drives restore and commit through a wrapper. The
 * fixture's fault-injecting file system, Files, is used to fail copies or to record which thread
 * makes each call. The tests cover a plain restore and commit, the result and message when files
 * are not restored, the answers once the manager is destroyed, and two concurrent undos.
 */
#include "Backup/FileBackupManagerWrapper.h"
#include "BackupFixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Quorify;
using namespace BackupTesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Adds nothing to BackupTest, which supplies the file helpers, the manager setup and Files.
class FileBackupManagerWrapperTest : public BackupTest
{
};
} // namespace

TEST_F(FileBackupManagerWrapperTest, RestoresAndCommitsThroughTheHostInterface)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Window = WriteProjectFile("Source/Game/Window.h", "window");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(true));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Window)).Success);
    const std::unique_ptr<IFileBackupManager> Host = std::make_unique<FileBackupManagerWrapper>(Manager);
    // Taken before the commit because the wrapper still reports this directory after the session
    // ends, as checked below.
    const std::wstring Directory = Manager->GetSessionDirectory().GetData();

    EXPECT_TRUE(Host->IsSessionActive());
    EXPECT_EQ(Host->GetSessionDirectory(), Directory);
    EXPECT_THAT(Host->GetModifiedFiles(), IsEmpty());
    Manager->MarkFileModified(Wide(Window));
    EXPECT_THAT(Host->GetModifiedFiles(), ElementsAre(Wide(Window)));

    // Door is changed through the manager so the restore has something to put back. A full success
    // still returns an empty message and an empty file list.
    RunWrites(*Manager, Door, "changed");
    const FileBackupResult Restored = Host->RestoreAllBackups();
    EXPECT_TRUE(Restored.Success);
    EXPECT_EQ(Restored.Message, L"");
    EXPECT_THAT(Restored.Files, IsEmpty());
    EXPECT_EQ(ReadBytes(Door), "door");

    const FileBackupResult Committed = Host->CommitSession(true);
    EXPECT_TRUE(Committed.Success);
    EXPECT_THAT(Committed.Files, IsEmpty());
    // Here the commit removes the session directory from disk.
    EXPECT_FALSE(fs::exists(PathOf(Directory)));
    EXPECT_FALSE(Host->IsSessionActive());
    EXPECT_EQ(Host->GetSessionDirectory(), Directory);

    const FileBackupResult Late = Host->RestoreAllBackups();
    EXPECT_FALSE(Late.Success);
    EXPECT_EQ(Late.Message, L"No active backup session");
}

// The host learns which files an undo did not put back: its result lists every one, and its message, which a host may
// show alone, names a few and counts the rest. The next undo tries them again.
TEST_F(FileBackupManagerWrapperTest, PassesFailedRestoresOn)
{
    // A count of 1 stays within the five names the message shows. A count of 7 exceeds it, so five
    // files are named and the remaining 7 - 5 = 2 are counted.
    for (const int32_t Count : {1, 7})
    {
        SCOPED_TRACE(std::to_string(Count) + " files not put back");
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
        std::vector<std::wstring> Paths;
        for (int32_t Index = 0; Index < Count; ++Index)
        {
            const fs::path Door = WriteProjectFile("Source/Game/Door" + std::to_string(Index) + ".h", "door");
            ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
            RunWrites(*Manager, Door, "changed");
            // Inserted at the front, so Paths lists the files newest first, which is the order the
            // result is expected to give.
            Paths.insert(Paths.begin(), Wide(Door));
        }
        FileBackupManagerWrapper Host(Manager);
        // Copies whose target contains /Replaced/ go through, and every other copy fails, so no
        // file is put back.
        Files->FailWhen = [](const std::string& Operation, const std::wstring& Path) {
            return Operation == "CopyFile" && Path.find(L"/Replaced/") == std::wstring::npos;
        };
        const FileBackupResult Restored = Host.RestoreAllBackups();
        EXPECT_FALSE(Restored.Success);
        EXPECT_EQ(Restored.Files, Paths);
        std::wstring Named;
        for (int32_t Index = 0; Index < std::min(Count, 5); ++Index)
        {
            Named += (Index > 0 ? L", " : L"") + Paths[static_cast<std::size_t>(Index)];
        }
        EXPECT_EQ(Restored.Message, L"Some files could not be restored. See FailedFiles for details. Not restored: " +
                                        Named + (Count > 5 ? L" and 2 more." : L"."));
        Files->FailWhen = nullptr;
        // With failures turned off, the same wrapper retries and now puts every file back.
        const FileBackupResult Again = Host.RestoreAllBackups();
        EXPECT_TRUE(Again.Success);
        EXPECT_THAT(Again.Files, IsEmpty());
        EXPECT_EQ(ReadBytes(PathOf(Paths.front())), "door");
        // Ends this session so the next Count starts with a fresh manager.
        ASSERT_TRUE(Manager->CommitSession(true).Success);
    }
}

TEST_F(FileBackupManagerWrapperTest, AnswersDefaultsOnceTheManagerIsGone)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    Manager->MarkFileModified(Wide(Door));
    WriteBytes(Door, "changed");
    FileBackupManagerWrapper Host(Manager);
    // Dropping the only shared_ptr destroys the manager. GetManager returning null then shows that
    // the wrapper does not keep the manager alive.
    Manager->ResetSession();
    Manager.reset();
    EXPECT_EQ(Host.GetManager(), nullptr);
    // A snapshot of the call log, used below to show that the answers come without any file
    // operation.
    const std::size_t Calls = Files->Calls.size();

    for (const FileBackupResult& Result : {Host.RestoreAllBackups(), Host.CommitSession(true), Host.CommitSession(false)})
    {
        EXPECT_FALSE(Result.Success);
        EXPECT_EQ(Result.Message, L"No backup manager available");
        EXPECT_THAT(Result.Files, IsEmpty());
    }
    EXPECT_FALSE(Host.IsSessionActive());
    EXPECT_THAT(Host.GetModifiedFiles(), IsEmpty());
    EXPECT_EQ(Host.GetSessionDirectory(), L"");
    EXPECT_EQ(Files->Calls.size(), Calls);
    // Nothing was restored, so the change written above is still on disk.
    EXPECT_EQ(ReadBytes(Door), "changed");
}

// A host that undoes from two threads at once gets one undo after the other, through one wrapper or two: the second
// makes no file operation while the first runs, and finds nothing left to put back.
TEST_F(FileBackupManagerWrapperTest, TwoUndosOnTwoThreadsRunOneAfterTheOther)
{
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    std::vector<fs::path> Doors;
    for (int32_t Index = 0; Index < 4; ++Index)
    {
        Doors.push_back(WriteProjectFile("Source/Game/Door" + std::to_string(Index) + ".h", "door"));
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Doors.back())).Success);
        RunWrites(*Manager, Doors.back(), "generated");
    }
    FileBackupManagerWrapper First(Manager);
    FileBackupManagerWrapper Second(Manager);

    // Which thread made each file operation; the first to put a file back waits a while for the other thread to make
    // one, which it can only while nothing holds it off.
    std::mutex Guard;
    std::condition_variable Changed;
    std::vector<std::thread::id> Callers;
    std::thread::id Waiting;
    // FailWhen serves only as a probe here and never fails a call. The first thread to reach a
    // CopyFile marks itself Waiting and waits up to 300 ms, with Guard released, for another
    // thread to record a call. If the undos are serialised no other thread can, and the wait
    // simply times out.
    Files->FailWhen = [&](const std::string& Operation, const std::wstring&) {
        std::unique_lock Lock(Guard);
        Callers.push_back(std::this_thread::get_id());
        Changed.notify_all();
        if (Operation == "CopyFile" && Waiting == std::thread::id())
        {
            Waiting = std::this_thread::get_id();
            Changed.wait_for(Lock, std::chrono::milliseconds(300),
                             [&] { return Callers.back() != std::this_thread::get_id(); });
        }
        return false;
    };
    std::atomic<int32_t> Succeeded = 0;
    std::atomic<int32_t> PutBack = 0;
    const auto Undo = [&](IFileBackupManager& Host) {
        const FileBackupResult Result = Host.RestoreAllBackups();
        Succeeded += Result.Success ? 1 : 0;
        // Counts the results whose list of files not put back is empty.
        PutBack += Result.Files.empty() ? 1 : 0;
    };
    std::thread One(Undo, std::ref(static_cast<IFileBackupManager&>(First)));
    {
        // The second starts once the first is under way.
        std::unique_lock Lock(Guard);
        // Two starts only after One has reached its first copy, so the two undos really overlap in
        // time.
        Changed.wait(Lock, [&] { return Waiting != std::thread::id(); });
    }
    std::thread Two(Undo, std::ref(static_cast<IFileBackupManager&>(Second)));
    One.join();
    Two.join();
    Files->FailWhen = nullptr;

    EXPECT_EQ(Succeeded.load(), 2);
    // Both undos succeed and report nothing left over, because the second finds the files already
    // restored.
    EXPECT_EQ(PutBack.load(), 2);
    // One thread's operations all come before the other's.
    ASSERT_FALSE(Callers.empty());
    // Switch is the first point where the calling thread changes, and any further change after it
    // means the threads interleaved. For example, A A B B passes but A B A fails.
    const auto Switch = std::adjacent_find(Callers.begin(), Callers.end(), std::not_equal_to<>());
    EXPECT_TRUE(Switch == Callers.end() ||
                std::adjacent_find(Switch + 1, Callers.end(), std::not_equal_to<>()) == Callers.end());
    for (const fs::path& Door : Doors)
    {
        EXPECT_EQ(ReadBytes(Door), "door");
    }
}
