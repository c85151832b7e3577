#include "Backup/FileBackupManagerWrapper.h"
#include "BackupFixture.h"

#include <gmock/gmock.h>

using namespace Quorify;
using namespace BackupTesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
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
    const std::wstring Directory = Manager->GetSessionDirectory().GetData();

    EXPECT_TRUE(Host->IsSessionActive());
    EXPECT_EQ(Host->GetSessionDirectory(), Directory);
    EXPECT_THAT(Host->GetModifiedFiles(), IsEmpty());
    Manager->MarkFileModified(Wide(Window));
    EXPECT_THAT(Host->GetModifiedFiles(), ElementsAre(Wide(Window)));

    RunWrites(*Manager, Door, "changed");
    const FileBackupResult Restored = Host->RestoreAllBackups();
    EXPECT_TRUE(Restored.Success);
    EXPECT_EQ(Restored.Message, L"");
    EXPECT_THAT(Restored.Files, IsEmpty());
    EXPECT_EQ(ReadBytes(Door), "door");

    const FileBackupResult Committed = Host->CommitSession(true);
    EXPECT_TRUE(Committed.Success);
    EXPECT_THAT(Committed.Files, IsEmpty());
    EXPECT_FALSE(fs::exists(PathOf(Directory)));
    EXPECT_FALSE(Host->IsSessionActive());
    EXPECT_EQ(Host->GetSessionDirectory(), Directory);

    const FileBackupResult Late = Host->RestoreAllBackups();
    EXPECT_FALSE(Late.Success);
    EXPECT_EQ(Late.Message, L"No active backup session");
}

TEST_F(FileBackupManagerWrapperTest, PassesFailedRestoresOn)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    FileBackupManagerWrapper Host(Manager);
    WriteBytes(Door, "changed");
    Files->FailWhen = [](const std::string& Operation, const std::wstring&) { return Operation == "CopyFile"; };
    const FileBackupResult Restored = Host.RestoreAllBackups();
    EXPECT_FALSE(Restored.Success);
    EXPECT_EQ(Restored.Message, L"Some files could not be restored. See FailedFiles for details.");
    // The host learns which: the undo lists every file it did not put back, and the next undo tries it again.
    EXPECT_THAT(Restored.Files, ElementsAre(Wide(Door)));
    Files->FailWhen = nullptr;
    const FileBackupResult Again = Host.RestoreAllBackups();
    EXPECT_TRUE(Again.Success);
    EXPECT_THAT(Again.Files, IsEmpty());
    EXPECT_EQ(ReadBytes(Door), "door");
}

TEST_F(FileBackupManagerWrapperTest, AnswersDefaultsOnceTheManagerIsGone)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    Manager->MarkFileModified(Wide(Door));
    WriteBytes(Door, "changed");
    FileBackupManagerWrapper Host(Manager);
    Manager->ResetSession();
    Manager.reset();
    EXPECT_EQ(Host.GetManager(), nullptr);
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
    EXPECT_EQ(ReadBytes(Door), "changed");
}
