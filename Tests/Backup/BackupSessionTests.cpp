#include "Backup/BackupSessionFolders.h"
#include "BackupFixture.h"
#include "StandInHost/ProjectFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <unistd.h>

using namespace Quorify;
using namespace BackupTesting;
using ::testing::ElementsAre;

namespace
{
// Adds helpers for building aged session folders, finding the root lock and slicing the recorded
// file-system calls.
class BackupSessionTest : public BackupTest
{
protected:
    // Session-named folders under the backup root, the first one newest, each an hour older.
    std::vector<fs::path> MakeOldSessions(int Count)
    {
        // Names follow the session pattern, so Index 0 gives "2024-01-01_10-00-00_00000000"; with
        // one date digit and one suffix digit, Count above 9 would break that form.
        std::vector<fs::path> Folders;
        const auto Now = fs::file_time_type::clock::now();
        for (int Index = 0; Index < Count; ++Index)
        {
            const fs::path Folder = BackupRoot() / ("2024-01-0" + std::to_string(Index + 1) + "_10-00-00_0000000" +
                                                    std::to_string(Index));
            // The manifest is written before the folder's time is set, because adding a file to a
            // folder updates that folder's modification time again.
            WriteBytes(Folder / "manifest.json", "{}");
            // Index 0 is one hour old and index 6 is seven, so a session begun during the test is
            // newer than all of them.
            fs::last_write_time(Folder, Now - std::chrono::hours(Index + 1));
            Folders.push_back(Folder);
        }
        return Folders;
    }

    std::string LockPath() const { return (BackupRoot() / "session.lock").string(); }

    // Returns the calls made after a snapshot of Calls.size(), so a test sees only what one step
    // did; First must not exceed the current count.
    std::vector<std::string> CallsSince(std::size_t First) const
    {
        return std::vector<std::string>(Files->Calls.begin() + static_cast<std::ptrdiff_t>(First), Files->Calls.end());
    }

    // Sorted, so comparisons do not depend on directory iteration order.
    static std::vector<std::string> FileNamesIn(const fs::path& Folder)
    {
        std::vector<std::string> Names;
        for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
        {
            Names.push_back(Entry.path().filename().string());
        }
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    // One flag per folder, in the given order, for comparing against the expected survivors of a
    // clean-up.
    std::vector<bool> Existing(const std::vector<fs::path>& Folders) const
    {
        std::vector<bool> Result;
        for (const fs::path& Folder : Folders)
        {
            Result.push_back(fs::exists(Folder));
        }
        return Result;
    }
};
} // namespace

TEST_F(BackupSessionTest, BeginsTimestampedSessionAndRefusesASecond)
{
    const std::shared_ptr<FileBackupManager> Manager = MakeManager();
    EXPECT_FALSE(Manager->IsSessionActive());
    EXPECT_TRUE(Manager->GetSessionDirectory().IsEmpty());

    // Config(true) selects a timestamped folder, as the name check below confirms.
    const BackupOperationResult Begun = Manager->BeginSession(Config(true));
    ASSERT_TRUE(Begun.Success);
    EXPECT_TRUE(Begun.Message.IsEmpty());
    const std::wstring Directory = Manager->GetSessionDirectory().GetData();
    const std::wstring Id = Manager->GetSessionId().GetData();
    // The session id is exactly eight lowercase hex digits.
    EXPECT_TRUE(std::regex_match(WideToUtf8(Id), std::regex("[0-9a-f]{8}")));
    const std::wstring Prefix = Wide(BackupRoot()) + L"/";
    // The session folder lies directly under the backup root and is reported with a trailing
    // slash.
    ASSERT_EQ(Directory.substr(0, Prefix.size()), Prefix);
    EXPECT_TRUE(std::regex_match(WideToUtf8(Directory.substr(Prefix.size())),
                                 std::regex("\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}_" + WideToUtf8(Id) + "/")));
    EXPECT_TRUE(fs::is_directory(PathOf(Directory)));
    EXPECT_THAT(LogMessages(5), ElementsAre(L"Backup session started: " + Directory));
    EXPECT_EQ(Scene.Logs[0].Category, 1);
    EXPECT_EQ(Scene.Logs[0].SourceFile, L"Private/Backup/FileBackupManager.cpp");

    const fs::path File = WriteProjectFile("Source/Game/Door.h", "door");
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);

    BackupConfig Other = Config(false);
    Other.MaxBackupSizeMB = 1;
    // A refused second begin changes nothing: the folder, the id, the first configuration's 1024
    // MB limit and the registered file all stay as they were.
    const BackupOperationResult Second = Manager->BeginSession(Other);
    EXPECT_FALSE(Second.Success);
    EXPECT_EQ(Second.Message.GetData(), L"Backup session already active");
    EXPECT_EQ(Manager->GetSessionDirectory().GetData(), Directory);
    EXPECT_EQ(Manager->GetSessionId().GetData(), Id);
    EXPECT_EQ(Manager->GetConfiguration().MaxBackupSizeMB, 1024u);
    EXPECT_TRUE(Manager->IsFileRegistered(Wide(File)));
}

TEST_F(BackupSessionTest, EmptyRootMeansProjectStorageFolder)
{
    // With no root configured, the manager writes the project's Saved/QuorifyBackups/ folder back
    // into its configuration and places the session under it.
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(BackupConfig());
    const std::wstring Storage = Wide(Root()) + L"/Saved/QuorifyBackups/";
    EXPECT_EQ(Manager->GetConfiguration().BackupRootDirectory.GetData(), Storage);
    EXPECT_EQ(Manager->GetSessionDirectory().GetData().substr(0, Storage.size()), Storage);
    EXPECT_TRUE(fs::is_directory(PathOf(Manager->GetSessionDirectory())));
}

TEST_F(BackupSessionTest, CurrentFolderIsSharedBySessionsInARow)
{
    const fs::path File = WriteProjectFile("Source/Game/Door.h", "first");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    const std::wstring Directory = Manager->GetSessionDirectory().GetData();
    // Config(false) uses the fixed "Current/" folder instead of a timestamped one.
    EXPECT_EQ(Directory, Wide(BackupRoot()) + L"/Current/");
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);
    const fs::path Copy = PathOf(Manager->GetFileEntry(Wide(File))->BackupPath);

    // Committing without clean-up keeps the folder; the next session reuses it as it is.
    Manager->MarkSessionFinished();
    // Without clean-up, neither copies nor removal failures are reported.
    const BackupOperationResult Committed = Manager->CommitSession(false);
    EXPECT_TRUE(Committed.Success);
    EXPECT_TRUE(Committed.RestoredFiles.Num() == 0 && Committed.FailedFiles.Num() == 0);
    EXPECT_FALSE(Manager->IsSessionActive());
    // The directory stays reported after the commit, and the next begin lands in the same folder.
    EXPECT_EQ(Manager->GetSessionDirectory().GetData(), Directory);
    ASSERT_TRUE(Manager->BeginSession(Config(false)).Success);
    EXPECT_EQ(Manager->GetSessionDirectory().GetData(), Directory);
    EXPECT_EQ(ReadBytes(Copy), "first");
    EXPECT_TRUE(fs::exists(PathOf(Directory) / "manifest.json"));
    // The copy and the manifest survive on disk, but the new session starts with no registered
    // files.
    EXPECT_TRUE(Manager->GetRegisteredFiles().Num() == 0);
}

TEST_F(BackupSessionTest, CommitWithCleanupRemovesCopiesAndFolder)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Window = WriteProjectFile("Source/Game/Window.h", "window");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(true));
    const std::wstring Directory = Manager->GetSessionDirectory().GetData();
    // New.h does not exist yet; registering it still succeeds, but it has no copy to remove on
    // commit.
    for (const fs::path& File : {Door, Window, Root() / "Source/Game/New.h"})
    {
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);
    }
    const std::wstring DoorCopy = Manager->GetFileEntry(Wide(Door))->BackupPath.GetData();
    const std::wstring WindowCopy = Manager->GetFileEntry(Wide(Window))->BackupPath.GetData();

    Scene.Logs.clear();
    const BackupOperationResult Committed = Manager->CommitSession(true);
    EXPECT_TRUE(Committed.Success);
    EXPECT_TRUE(Committed.Message.IsEmpty());
    // On commit, RestoredFiles lists the copies that were removed, in registration order: only
    // Door and Window, since New.h had no copy.
    EXPECT_THAT(Strings(Committed.RestoredFiles), ElementsAre(DoorCopy, WindowCopy));
    EXPECT_EQ(Committed.FailedFiles.Num(), 0);
    EXPECT_FALSE(fs::exists(PathOf(Directory)));
    EXPECT_EQ(ReadBytes(Door), "door");
    // Clean-up touches only copies, so the project file keeps its content.
    EXPECT_THAT(LogMessages(5), ElementsAre(L"Committing backup session", L"Backup session committed and cleaned up"));
    EXPECT_FALSE(Manager->IsSessionActive());
    EXPECT_EQ(Manager->GetSessionDirectory().GetData(), Directory);
    EXPECT_EQ(Manager->GetRegisteredFiles().Num(), 0);
    EXPECT_EQ(Manager->GetTotalBackupSize(), 0u);

    // A committed manager has no session, so a second commit is refused with a message instead of
    // acting again.
    const BackupOperationResult Again = Manager->CommitSession(true);
    EXPECT_FALSE(Again.Success);
    EXPECT_EQ(Again.Message.GetData(), L"No active backup session");
}

TEST_F(BackupSessionTest, CommitListsCopiesThatCannotBeDeleted)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(true));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const std::wstring Copy = Manager->GetFileEntry(Wide(Door))->BackupPath.GetData();
    // Making every file removal fail turns the commit into a partial clean-up.
    Files->FailWhen = [](const std::string& Operation, const std::wstring&) { return Operation == "RemoveFile"; };

    const BackupOperationResult Committed = Manager->CommitSession(true);
    // A failed removal does not fail the commit; the copy is listed in FailedFiles and the session
    // still ends.
    EXPECT_TRUE(Committed.Success);
    EXPECT_THAT(Strings(Committed.FailedFiles), ElementsAre(Copy));
    EXPECT_EQ(Committed.RestoredFiles.Num(), 0);
    EXPECT_FALSE(Manager->IsSessionActive());
}

TEST_F(BackupSessionTest, ResetEndsSessionWithoutTouchingFiles)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const fs::path Copy = PathOf(Manager->GetFileEntry(Wide(Door))->BackupPath);
    const std::size_t LogsBefore = Scene.Logs.size();
    const std::size_t CallsBefore = Files->Calls.size();

    // Reset reads the lock before removing it, so it gives up only a lock that is still its own,
    // as the second test on one root shows.
    Manager->ResetSession();
    EXPECT_FALSE(Manager->IsSessionActive());
    EXPECT_EQ(Manager->GetRegisteredFiles().Num(), 0);
    EXPECT_EQ(Manager->GetTotalBackupSize(), 0u);
    EXPECT_EQ(Scene.Logs.size(), LogsBefore);
    // Only the root's lock is given up; the folder stays marked as not committed.
    EXPECT_THAT(CallsSince(CallsBefore), ElementsAre("ReadFile " + LockPath(), "RemoveFile " + LockPath()));
    EXPECT_FALSE(fs::exists(LockPath()));
    // The session.open marker beside the copy remains, so the folder still counts as unfinished to
    // later sessions and clean-ups.
    EXPECT_TRUE(fs::exists(Copy.parent_path() / "session.open"));
    EXPECT_TRUE(fs::exists(Copy));
}

TEST_F(BackupSessionTest, FolderThatCannotBeCreatedLeavesSessionInactive)
{
    // Folder creation fails, so BeginSession must stop before it marks the session active.
    Files->FailWhen = [](const std::string& Operation, const std::wstring&) { return Operation == "CreateDirectories"; };
    const std::shared_ptr<FileBackupManager> Manager = MakeManager();
    const BackupOperationResult Begun = Manager->BeginSession(Config(false));
    EXPECT_FALSE(Begun.Success);
    const std::wstring Directory = Wide(BackupRoot()) + L"/Current/";
    EXPECT_EQ(Begun.Message.GetData(), L"Failed to create backup session directory: " + Directory);
    EXPECT_FALSE(Manager->IsSessionActive());
    // The folder and an eight-character id are already set when creation fails, but nothing is
    // logged.
    EXPECT_EQ(Manager->GetSessionDirectory().GetData(), Directory);
    EXPECT_EQ(Manager->GetSessionId().Len(), 8);
    EXPECT_TRUE(Scene.Logs.empty());
}

TEST_F(BackupSessionTest, CleanupKeepsTheNewestSessionFoldersOnly)
{
    // Seven old session folders aged one to seven hours; the foreign folder below is far older but
    // is not named like a session.
    const std::vector<fs::path> Sessions = MakeOldSessions(7);
    const fs::path Foreign = BackupRoot() / "Notes";
    WriteBytes(Foreign / "readme.txt", "keep me");
    fs::last_write_time(Foreign, fs::file_time_type::clock::now() - std::chrono::hours(100));
    WriteBytes(BackupRoot() / "loose-file.txt", "keep me too");

    BackupConfig Configuration = Config(true);
    Configuration.MaxBackupsToRetain = 5;
    const std::shared_ptr<FileBackupManager> Manager = MakeManager();
    ASSERT_TRUE(Manager->BeginSession(Configuration).Success);
    // The commit without clean-up adds an eighth session folder, the newest one.
    ASSERT_TRUE(Manager->CommitSession(false).Success);

    // Eight session folders (the committed one newest): the three oldest go.
    const BackupOperationResult Cleaned = Manager->CleanupOldBackups();
    EXPECT_TRUE(Cleaned.Success);
    // With five kept, the four newest old folders (one to four hours old) and the committed one
    // stay, and the folders aged five, six and seven hours go.
    EXPECT_EQ(Existing(Sessions), (std::vector<bool>{true, true, true, true, false, false, false}));
    EXPECT_TRUE(fs::exists(PathOf(Manager->GetSessionDirectory())));
    // A folder or file whose name is not a session name is never removed, whatever its age.
    EXPECT_TRUE(fs::exists(Foreign / "readme.txt"));
    EXPECT_TRUE(fs::exists(BackupRoot() / "loose-file.txt"));
}

TEST_F(BackupSessionTest, CleanupNeverRemovesTheActiveSession)
{
    const std::vector<fs::path> Sessions = MakeOldSessions(3);
    BackupConfig Configuration = Config(true);
    // Retention 0 would remove every session folder that may be removed.
    Configuration.MaxBackupsToRetain = 0;
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Configuration);
    // The active folder is made the oldest, so it is first in line for removal.
    fs::last_write_time(PathOf(Manager->GetSessionDirectory()),
                        fs::file_time_type::clock::now() - std::chrono::hours(1000));

    EXPECT_TRUE(Manager->CleanupOldBackups().Success);
    // All old folders go, but the open session's folder stays even though it is the oldest.
    EXPECT_EQ(Existing(Sessions), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(fs::is_directory(PathOf(Manager->GetSessionDirectory())));

    // Once the session has ended its folder is an old session like any other.
    ASSERT_TRUE(Manager->CommitSession(false).Success);
    // After the commit, the same call removes the folder it had kept before.
    EXPECT_TRUE(Manager->CleanupOldBackups().Success);
    EXPECT_FALSE(fs::exists(PathOf(Manager->GetSessionDirectory())));
}

TEST_F(BackupSessionTest, CleanupWithNegativeRetentionOrMissingRootRemovesNothing)
{
    const std::shared_ptr<FileBackupManager> Manager = MakeManager();
    BackupConfig Configuration = Config(false);
    // A negative retention count turns clean-up into a no-op that still succeeds.
    Configuration.MaxBackupsToRetain = -1;
    ASSERT_TRUE(Manager->BeginSession(Configuration).Success);
    const std::vector<fs::path> Sessions = MakeOldSessions(6);
    EXPECT_TRUE(Manager->CleanupOldBackups().Success);
    EXPECT_EQ(Existing(Sessions), std::vector<bool>(6, true));

    // With the whole root gone, clean-up has nothing to list and still reports success.
    fs::remove_all(BackupRoot());
    EXPECT_TRUE(Manager->CleanupOldBackups().Success);
}

TEST_F(BackupSessionTest, CleanupReportsAFolderListingFailure)
{
    const std::vector<fs::path> Sessions = MakeOldSessions(3);
    BackupConfig Configuration = Config(false);
    Configuration.MaxBackupsToRetain = 0;
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Configuration);
    // Listing the root fails, so clean-up cannot tell which folders are sessions and removes none.
    Files->FailWhen = [](const std::string& Operation, const std::wstring&) { return Operation == "ListSubdirectories"; };

    const BackupOperationResult Cleaned = Manager->CleanupOldBackups();
    EXPECT_FALSE(Cleaned.Success);
    // The message names the root with a trailing slash.
    EXPECT_EQ(Cleaned.Message.GetData(), L"Failed to list backup sessions in: " + Wide(BackupRoot()) + L"/");
    EXPECT_EQ(Existing(Sessions), std::vector<bool>(3, true));
}

TEST_F(BackupSessionTest, DestroyingAnActiveManagerWarnsAndKeepsItsFolder)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const fs::path Directory = PathOf(Manager->GetSessionDirectory());
    const std::size_t CallsBefore = Files->Calls.size();
    // Destroying the manager while its session is active logs a warning and releases only the
    // lock, with the same read-then-remove calls as a reset.
    Manager.reset();
    EXPECT_THAT(LogMessages(3), ElementsAre(L"FileBackupManager destroyed with active session"));
    EXPECT_THAT(CallsSince(CallsBefore), ElementsAre("ReadFile " + LockPath(), "RemoveFile " + LockPath()));
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_TRUE(fs::exists(Directory / "manifest.json"));
    // The manifest and the session.open marker stay, so the abandoned session can still be found
    // later.
    EXPECT_TRUE(fs::exists(Directory / "session.open"));

    // An inactive manager goes quietly.
    Scene.Logs.clear();
    // A manager that never began a session logs nothing when destroyed.
    MakeManager().reset();
    EXPECT_TRUE(Scene.Logs.empty());
}

TEST_F(BackupSessionTest, NothingIsLoggedWithLoggingOff)
{
    BackupConfig Configuration = Config(false);
    Configuration.EnableLogging = false;
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    {
        // The block ends while the session is still active, so the warning that destruction would
        // log is covered by the empty-log check as well.
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Configuration);
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
        WriteBytes(Door, "changed");
        // Failing every copy makes the restore fail, a path that would otherwise log errors.
        Files->FailWhen = [](const std::string& Operation, const std::wstring&) { return Operation == "CopyFile"; };
        EXPECT_FALSE(Manager->RestoreAllBackups().Success);
    }
    EXPECT_TRUE(Scene.Logs.empty());
}

// "Current/" made a link to another folder: a session does not begin there, and one whose folder
// is replaced by a link later cleans up nothing through it.
TEST_F(BackupSessionTest, ALinkAtTheSessionFolderIsRefusedAndNeverCleanedThrough)
{
    const StandIn::ProjectFolder Elsewhere("Elsewhere");
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    // A throwaway session is used only to learn the file name a copy of Door would get, so
    // Elsewhere can hold a file with that exact name.
    const std::shared_ptr<FileBackupManager> Probe = BeginManager(Config(false));
    const std::string CopyName = PathOf(Probe->GetBackupPath(Wide(Door))).filename().string();
    Probe->CommitSession(true);
    for (const std::string& Name : {CopyName, std::string("manifest.json"), std::string("keep.txt")})
    {
        Elsewhere.WriteFile(Name, "elsewhere's " + Name);
    }
    const std::vector<std::string> ElsewhereFiles = FileNamesIn(Elsewhere.Root());
    // The test depends on Elsewhere listing exactly five names after these three writes.
    ASSERT_EQ(ElsewhereFiles.size(), 5u);
    // Compares Elsewhere's names and the content of its two files that a session could overwrite
    // against the snapshot.
    const auto ElsewhereIsIntact = [&] {
        return FileNamesIn(Elsewhere.Root()) == ElsewhereFiles &&
               ReadBytes(Elsewhere.Root() / CopyName) == "elsewhere's " + CopyName &&
               ReadBytes(Elsewhere.Root() / "manifest.json") == "elsewhere's manifest.json";
    };
    ASSERT_TRUE(ElsewhereIsIntact());

    fs::create_directories(BackupRoot());
    // Puts a symbolic link to Elsewhere where the "Current" session folder belongs.
    fs::create_symlink(Elsewhere.Root(), BackupRoot() / "Current");
    const std::shared_ptr<FileBackupManager> Manager = MakeManager();
    Scene.Logs.clear();
    const BackupOperationResult Refused = Manager->BeginSession(Config(false));
    EXPECT_FALSE(Refused.Success);
    const std::wstring Directory = Wide(BackupRoot()) + L"/Current/";
    EXPECT_EQ(Refused.Message.GetData(),
              L"Backup session refused: " + Wide(BackupRoot()) + L"/Current is a symbolic link where a backup session "
              L"folder belongs; a backup session is never read or rolled back through a link. Put the session folder "
              L"back in its place, or remove the link once the files of that session are as they should be, and try "
              L"again.");
    EXPECT_FALSE(Manager->IsSessionActive());
    // The refusal comes before any lock is created, so none is left behind.
    EXPECT_FALSE(fs::exists(BackupRoot() / "session.lock"));
    EXPECT_TRUE(ElsewhereIsIntact());

    // Swapped for the link while the session is open: nothing more is written there, and nothing
    // is cleaned up through it.
    fs::remove(BackupRoot() / "Current");
    // With the link removed, "Current" no longer exists, so this begin creates a real folder.
    ASSERT_TRUE(Manager->BeginSession(Config(false)).Success);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    // The real folder is moved aside and a link takes its place while the session is open.
    fs::rename(BackupRoot() / "Current", BackupRoot() / "Moved");
    fs::create_symlink(Elsewhere.Root(), BackupRoot() / "Current");
    const fs::path Window = WriteProjectFile("Source/Game/Window.h", "window");
    // Registering another file fails instead of writing its copy through the link.
    EXPECT_EQ(Manager->RegisterFileForBackup(Wide(Window)).Message.GetData(),
              L"Failed to create backup of: " + Wide(Window));
    Scene.Logs.clear();
    Manager->SaveManifest();
    // The manifest is not written either; the log reports the session folder is no longer a folder
    // of its own.
    EXPECT_THAT(LogMessages(2), ElementsAre(L"Failed to save manifest: " + Directory +
                                            L" is no longer a folder of its own"));
    EXPECT_TRUE(ElsewhereIsIntact());
    Scene.Logs.clear();
    // The commit still succeeds, but it removes nothing through the link and leaves the link in
    // place.
    EXPECT_TRUE(Manager->CommitSession(true).Success);
    EXPECT_THAT(LogMessages(3), ElementsAre(L"Backup session directory is no longer a folder of its own; nothing was "
                                            L"cleaned up: " + Directory));
    EXPECT_TRUE(ElsewhereIsIntact());
    EXPECT_TRUE(fs::is_symlink(BackupRoot() / "Current"));
}

// The real file system acts on a link itself or refuses it, whatever it points to.
TEST_F(BackupSessionTest, TheFileSystemNeverActsThroughALink)
{
    const StandIn::ProjectFolder Elsewhere("Elsewhere");
    const fs::path Kept = Elsewhere.WriteFile("Inner/keep.txt", "kept");
    // The target is made owner-read-only, so any write or permission change that went through a
    // link would show in the checks that follow.
    fs::permissions(Kept, fs::perms::owner_read);
    const fs::path FolderLink = Root() / "FolderLink";
    const fs::path FileLink = Root() / "FileLink";
    fs::create_symlink(Elsewhere.Root() / "Inner", FolderLink);
    fs::create_symlink(Kept, FileLink);
    const std::shared_ptr<IBackupFileSystem> Real = MakeDefaultBackupFileSystem();

    FBackupFileStatus Status;
    // A trailing slash on a link's path still reports the link, and it reports the folder it
    // points to as well.
    ASSERT_TRUE(Real->GetStatus(Wide(FolderLink) + L"/", Status));
    EXPECT_TRUE(Status.bIsSymbolicLink && Status.bIsDirectory);
    // A folder tree behind a link is never removed, with or without the trailing slash.
    EXPECT_FALSE(Real->RemoveDirectoryTree(Wide(FolderLink) + L"/"));
    EXPECT_FALSE(Real->RemoveDirectoryTree(Wide(FolderLink)));
    EXPECT_FALSE(Real->SetOwnerWritable(Wide(FileLink), true));
    // Lock creation at a link path reports AlreadyExists instead of creating a file at the link's
    // target.
    EXPECT_EQ(Real->CreateNewFile(Wide(FileLink), "lock"), EBackupCreateResult::AlreadyExists);
    std::vector<FBackupDirectoryEntry> Folders;
    ASSERT_TRUE(Real->ListSubdirectories(Wide(Root()), Folders));
    // Links to folders are left out of the subfolder listing, so clean-up never finds them.
    EXPECT_TRUE(std::none_of(Folders.begin(), Folders.end(),
                             [](const FBackupDirectoryEntry& Folder) { return Folder.Name == L"FolderLink"; }));
    EXPECT_EQ(ReadBytes(Kept), "kept");
    // The target's content and read-only permissions are unchanged after all the refused calls.
    EXPECT_EQ(fs::status(Kept).permissions() & fs::perms::all, fs::perms::owner_read);

    // Removing or writing over the link takes the link away and leaves its target.
    EXPECT_TRUE(Real->WriteFile(Wide(FileLink), "written"));
    // Writing to a file link replaces the link itself with a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(FileLink)));
    EXPECT_TRUE(Real->RemoveFile(Wide(FolderLink)));
    EXPECT_EQ(ReadBytes(Kept), "kept");

    // Only files are removed, never a folder, even an empty one; a file's second name shows in its status; a rename
    // replaces a link at its target, not what the link points to.
    const fs::path Empty = Root() / "Empty";
    fs::create_directory(Empty);
    // RemoveFile refuses a folder, even an empty one, with or without the trailing slash.
    EXPECT_FALSE(Real->RemoveFile(Wide(Empty)));
    EXPECT_FALSE(Real->RemoveFile(Wide(Empty) + L"/"));
    EXPECT_TRUE(fs::is_directory(Empty));
    const fs::path Named = Root() / "Named.txt";
    WriteBytes(Named, "named");
    ASSERT_TRUE(Real->GetStatus(Wide(Named), Status));
    // LinkCount counts hard links, so a second name for the same file raises it from 1 to 2.
    EXPECT_EQ(Status.LinkCount, 1u);
    fs::create_hard_link(Named, Elsewhere.Root() / "SecondName.txt");
    ASSERT_TRUE(Real->GetStatus(Wide(Named), Status));
    EXPECT_EQ(Status.LinkCount, 2u);
    fs::create_symlink(Kept, Root() / "RenameTarget");
    // The rename replaces the link at RenameTarget and leaves the file it pointed to untouched.
    EXPECT_TRUE(Real->RenameReplacing(Wide(Named), Wide(Root() / "RenameTarget")));
    EXPECT_EQ(ReadBytes(Root() / "RenameTarget"), "named");
    EXPECT_FALSE(fs::is_symlink(Root() / "RenameTarget"));
    EXPECT_EQ(ReadBytes(Kept), "kept");
}

TEST_F(BackupSessionTest, ASecondSessionUnderTheSameRootIsRefusedWhileTheFirstIsOpen)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> First = BeginManager(Config(false));
    ASSERT_TRUE(First->RegisterFileForBackup(Wide(Door)).Success);
    const fs::path Copy = PathOf(First->GetFileEntry(Wide(Door))->BackupPath);
    const std::wstring Lock = Wide(BackupRoot()) + L"/session.lock";

    // Neither "Current/" nor a folder of its own, nor loading the open session's manifest.
    const std::shared_ptr<FileBackupManager> Second = MakeManager();
    // While the first session holds the root's lock, both kinds of session folder are refused with
    // the same message naming that lock.
    for (const bool bTimestamped : {false, true})
    {
        const BackupOperationResult Refused = Second->BeginSession(Config(bTimestamped));
        EXPECT_FALSE(Refused.Success);
        EXPECT_EQ(Refused.Message.GetData(),
                  L"Backup session refused: another backup session is open in " + Wide(BackupRoot()) +
                      L"/. Commit or restore that session, or close the editor that runs it, and try again; if no "
                      L"other session is running, delete " + Lock + L".");
        EXPECT_FALSE(Second->IsSessionActive());
    }
    // The refused begin still gives this manager the "Current/" folder, so LoadManifest below is
    // tried against the open session's manifest and must fail.
    Second->BeginSession(Config(false));
    Scene.Logs.clear();
    EXPECT_FALSE(Second->LoadManifest());
    EXPECT_FALSE(Second->IsSessionActive());
    EXPECT_EQ(LogMessages(2).size(), 1u);
    // The refusals created no timestamped folder under the root and did not remove the lock.
    EXPECT_EQ(FileNamesIn(BackupRoot()), (std::vector<std::string>{"Current", "session.lock"}));
    EXPECT_EQ(ReadBytes(Copy), "door");
    EXPECT_TRUE(First->IsSessionActive());

    // Deleted by hand while the first session is still open, the lock lets no other session in over the files the
    // first may change: its unfinished mark names this process, and a manager here holds it.
    fs::remove(PathOf(Lock));
    const std::wstring Current = First->GetSessionDirectory().GetData();
    // With the lock gone, the Current folder's unfinished marker names this still-running process,
    // so the begin is refused and the message lists Door as possibly changed.
    const BackupOperationResult Running = Second->BeginSession(Config(true));
    EXPECT_EQ(Running.Message.GetData(),
              L"Backup session refused: the unfinished backup session in " + Current + L" is of process " +
                  std::to_wstring(::getpid()) + L", which still runs; the files it may have left changed: " +
                  Wide(Door) + L". Its copies are kept there. Start the next run in the editor of that process, or "
                  L"close that editor, and try again: the session is then rolled back.");
    // The refusal neither re-creates the lock nor makes a new folder.
    EXPECT_FALSE(fs::exists(PathOf(Lock)));
    EXPECT_EQ(FileNamesIn(BackupRoot()), (std::vector<std::string>{"Current"}));
    // Once its run has finished another session may begin; the first one then leaves that session's lock alone.
    First->MarkSessionFinished();
    ASSERT_TRUE(Second->BeginSession(Config(true)).Success);
    ASSERT_TRUE(First->CommitSession(false).Success);
    // The first manager's commit leaves the lock, because the lock now belongs to the second
    // session.
    EXPECT_TRUE(fs::exists(PathOf(Lock)));
    ASSERT_TRUE(Second->CommitSession(true).Success);
    EXPECT_FALSE(fs::exists(PathOf(Lock)));
    ASSERT_TRUE(First->BeginSession(Config(false)).Success);

    // A lock that cannot be made is a failure of its own.
    ASSERT_TRUE(First->CommitSession(true).Success);
    // Lock creation fails while the folder step would succeed, which gives a failure message of
    // its own.
    Files->FailWhen = [](const std::string& Operation, const std::wstring&) { return Operation == "CreateNewFile"; };
    const BackupOperationResult Failed = Second->BeginSession(Config(false));
    EXPECT_FALSE(Failed.Success);
    EXPECT_EQ(Failed.Message.GetData(), L"Failed to create backup session lock: " + Lock);
}

TEST_F(BackupSessionTest, CleanupLeavesOpenAndUncommittedSessionsAlone)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    BackupConfig Configuration = Config(true);
    Configuration.MaxBackupsToRetain = 0;
    // A session whose manager went away without committing it, and one that is open.
    std::shared_ptr<FileBackupManager> Abandoned = BeginManager(Configuration);
    ASSERT_TRUE(Abandoned->RegisterFileForBackup(Wide(Door)).Success);
    const fs::path AbandonedFolder = PathOf(Abandoned->GetSessionDirectory());
    Abandoned.reset();
    const std::shared_ptr<FileBackupManager> Open = BeginManager(Configuration);
    ASSERT_TRUE(Open->RegisterFileForBackup(Wide(Door)).Success);
    // Two finished old sessions, which clean-up with retention 0 should remove.
    const std::vector<fs::path> Old = MakeOldSessions(2);

    // Another manager, refused a session of its own, cleans up under the same root.
    const std::shared_ptr<FileBackupManager> Cleaner = MakeManager();
    // The open session holds the lock, so this manager is refused a session of its own but may
    // still clean up.
    EXPECT_FALSE(Cleaner->BeginSession(Configuration).Success);
    EXPECT_TRUE(Cleaner->CleanupOldBackups().Success);
    EXPECT_EQ(Existing(Old), (std::vector<bool>{false, false}));
    // The abandoned folder and the open one both survive; only the two old sessions go.
    EXPECT_TRUE(fs::exists(AbandonedFolder / "manifest.json"));
    EXPECT_TRUE(fs::exists(PathOf(Open->GetSessionDirectory()) / "manifest.json"));

    // Committed, a session's folder is an old session like any other.
    ASSERT_TRUE(Open->CommitSession(false).Success);
    EXPECT_TRUE(Cleaner->CleanupOldBackups().Success);
    // Once committed, the open session's folder is removed, while the abandoned one stays because
    // it was never committed.
    EXPECT_FALSE(fs::exists(PathOf(Open->GetSessionDirectory())));
    EXPECT_TRUE(fs::exists(AbandonedFolder / "manifest.json"));
}

TEST(BackupSessionFoldersTest, RecognisesSessionFolderNames)
{
    // Accepted names are the exact "Current" or a date and time joined by underscores, followed by
    // eight lowercase hex digits.
    for (const wchar_t* Name : {L"Current", L"2024-05-17_09-03-41_3f0a9c1e", L"1999-12-31_23-59-59_00000000"})
    {
        EXPECT_TRUE(BackupSessionFolders::IsSessionFolderName(Name)) << WideToUtf8(Name);
    }
    // Rejected names include a lowercase "current", uppercase hex, seven or nine hex digits, a
    // space in place of an underscore, the empty name, "." and "..".
    for (const wchar_t* Name : {L"current", L"Notes", L"", L"2024-05-17_09-03-41_3F0A9C1E", L"2024-05-17_09-03-41_3f0a9c1",
                                L"2024-05-17_09-03-41_3f0a9c1e0", L"2024-05-17 09-03-41_3f0a9c1e", L"..", L"."})
    {
        EXPECT_FALSE(BackupSessionFolders::IsSessionFolderName(Name)) << WideToUtf8(Name);
    }
}
