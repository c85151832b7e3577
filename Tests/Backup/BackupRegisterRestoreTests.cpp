#include "Backup/BackupContentHash.h"
#include "BackupFixture.h"
#include "StandInHost/ProjectFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quorify;
using namespace BackupTesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
class BackupRegisterRestoreTest : public BackupTest
{
protected:
    // The path as another spelling that the host normalises to the same text.
    static std::wstring WithBackslashes(const fs::path& Path)
    {
        std::wstring Text = Wide(Path);
        std::replace(Text.begin(), Text.end(), L'/', L'\\');
        return Text;
    }

    int64_t CountCalls(const std::string& Operation) const
    {
        return std::count_if(Files->Calls.begin(), Files->Calls.end(),
                             [&](const std::string& Call) { return Call.rfind(Operation + " ", 0) == 0; });
    }

    // Every call of the operation on exactly this path fails.
    void FailOn(const std::string& Operation, const fs::path& Path)
    {
        const std::wstring Target = Wide(Path);
        Files->FailWhen = [=](const std::string& Called, const std::wstring& CalledPath) {
            return Called == Operation && CalledPath == Target;
        };
    }
};
} // namespace

TEST_F(BackupRegisterRestoreTest, RestoresChangedFilesAndDeletesNewOnesInReverseOrder)
{
    const std::string DoorBytes("door\r\n\0binary\xff", 15);
    const fs::path Door = WriteProjectFile("Source/Game/Public/Door.h", DoorBytes);
    const fs::path Window = WriteProjectFile("Source/Game/Public/Window.h", "window");
    const fs::path Fresh = Root() / "Source/Game/Public/Fresh.h";
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));

    const BackupOperationResult Registered = Manager->RegisterFileForBackup(Wide(Door));
    ASSERT_TRUE(Registered.Success);
    EXPECT_THAT(Strings(Registered.BackedUpFiles), ElementsAre(Wide(Door)));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Fresh)).Success);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Window)).Success);
    EXPECT_EQ(Manager->GetTotalBackupSize(), DoorBytes.size() + 6);

    const BackupEntry DoorEntry = *Manager->GetFileEntry(Wide(Door));
    EXPECT_EQ(DoorEntry.OriginalPath.GetData(), Wide(Door));
    EXPECT_EQ(DoorEntry.BackupPath.GetData(), Manager->GetBackupPath(Wide(Door)).GetData());
    EXPECT_EQ(PathOf(DoorEntry.BackupPath).parent_path(), PathOf(Manager->GetSessionDirectory()).parent_path());
    EXPECT_EQ(ReadBytes(PathOf(DoorEntry.BackupPath)), DoorBytes);
    EXPECT_EQ(DoorEntry.ContentHash.GetData(), Manager->ComputeFileHash(Wide(Door)).GetData());
    EXPECT_EQ(DoorEntry.OriginalSize, DoorBytes.size());
    EXPECT_EQ(DoorEntry.OriginalTimestamp,
              static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::file_clock::to_sys(fs::last_write_time(Door)).time_since_epoch())
                                        .count()));
    EXPECT_TRUE(DoorEntry.FileExistedBeforeBackup);
    EXPECT_FALSE(DoorEntry.WasReadOnly);
    EXPECT_EQ(DoorEntry.State, EBackupEntryState::Registered);

    const BackupEntry FreshEntry = *Manager->GetFileEntry(Wide(Fresh));
    EXPECT_TRUE(FreshEntry.BackupPath.IsEmpty() && FreshEntry.ContentHash.IsEmpty());
    EXPECT_EQ(FreshEntry.OriginalSize + FreshEntry.OriginalTimestamp, 0u);
    EXPECT_FALSE(FreshEntry.FileExistedBeforeBackup);
    EXPECT_EQ(FreshEntry.State, EBackupEntryState::Registered);

    // The run writes; the new file even ends up read-only.
    RunWrites(*Manager, Door, "generated door, much longer than before");
    RunWrites(*Manager, Window, "");
    RunWrites(*Manager, Fresh, "generated");
    fs::permissions(Fresh, fs::perms::owner_write, fs::perm_options::remove);

    Scene.Logs.clear();
    const BackupOperationResult Restored = Manager->RestoreAllBackups();
    EXPECT_TRUE(Restored.Success);
    EXPECT_TRUE(Restored.Message.IsEmpty());
    EXPECT_THAT(Strings(Restored.RestoredFiles), ElementsAre(Wide(Window), Wide(Fresh), Wide(Door)));
    EXPECT_THAT(Strings(Restored.FailedFiles), IsEmpty());
    EXPECT_EQ(ReadBytes(Door), DoorBytes);
    EXPECT_EQ(ReadBytes(Window), "window");
    EXPECT_FALSE(fs::exists(Fresh));
    const std::vector<std::wstring> Routine = LogMessages(5);
    ASSERT_GE(Routine.size(), 4u);
    EXPECT_THAT(std::vector<std::wstring>(Routine.begin(), Routine.begin() + 4),
                ElementsAre(L"Beginning restoration of all backups", L"Restored: " + Wide(Window),
                            L"Deleted new file: " + Wide(Fresh), L"Restored: " + Wide(Door)));
    EXPECT_EQ(Manager->GetFileEntry(Wide(Door))->State, EBackupEntryState::Restored);
    EXPECT_EQ(Manager->GetFileEntry(Wide(Fresh))->State, EBackupEntryState::Restored);

    // The session stays active and a second restore finds nothing left to do.
    EXPECT_TRUE(Manager->IsSessionActive());
    WriteBytes(Door, "changed again");
    const BackupOperationResult Again = Manager->RestoreAllBackups();
    EXPECT_TRUE(Again.Success);
    EXPECT_THAT(Strings(Again.RestoredFiles), IsEmpty());
    EXPECT_EQ(ReadBytes(Door), "changed again");
}

TEST_F(BackupRegisterRestoreTest, RegistersAFileOnceWhateverItsSpelling)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const int64_t Copies = CountCalls("CopyFile");
    const int64_t Writes = CountCalls("WriteFile");

    const BackupOperationResult Second = Manager->RegisterFileForBackup(WithBackslashes(Door));
    EXPECT_TRUE(Second.Success);
    EXPECT_EQ(Second.BackedUpFiles.Num() + Second.RestoredFiles.Num() + Second.FailedFiles.Num(), 0);
    EXPECT_EQ(CountCalls("CopyFile"), Copies);
    EXPECT_EQ(CountCalls("WriteFile"), Writes) << "the manifest is not rewritten";
    EXPECT_THAT(Strings(Manager->GetRegisteredFiles()), ElementsAre(Wide(Door)));
    EXPECT_TRUE(Manager->IsFileRegistered(WithBackslashes(Door)));
    EXPECT_EQ(Manager->GetTotalBackupSize(), 4u);
}

TEST_F(BackupRegisterRestoreTest, RegistrationsOfABatchWriteTheManifestOnceWhenTheBatchEnds)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Gate = WriteProjectFile("Source/Game/Gate.h", "gate");
    const fs::path Wall = Root() / "Source/Game/Wall.h";
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    const fs::path Manifest = PathOf(Manager->GetSessionDirectory()) / "manifest.json";
    // A manifest is on disk already (the session's first copy is not made before there is one).
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Root() / "Source/Game/Attic.h")).Success);
    // Manifest writes since then.
    const int64_t Before = CountCalls("WriteFile");
    const auto ManifestWrites = [&] { return CountCalls("WriteFile") - Before; };
    {
        FileBackupManager::ManifestBatch Outer(*Manager);
        {
            FileBackupManager::ManifestBatch Inner(*Manager);
            ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
            ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Gate)).Success);
        }
        EXPECT_EQ(ManifestWrites(), 0) << "an inner batch leaves the write to the outermost one";
        Outer.End();
        EXPECT_EQ(ManifestWrites(), 1);
        const std::string Written = ReadBytes(Manifest);
        EXPECT_NE(Written.find(WideToUtf8(Wide(Door))), std::string::npos);
        EXPECT_NE(Written.find(WideToUtf8(Wide(Gate))), std::string::npos);
        Outer.End();
        EXPECT_EQ(ManifestWrites(), 1) << "nothing new to write";
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Wall)).Success);
        EXPECT_EQ(ManifestWrites(), 1);
    }
    EXPECT_EQ(ManifestWrites(), 2);
    EXPECT_NE(ReadBytes(Manifest).find(WideToUtf8(Wide(Wall))), std::string::npos);

    // Outside a batch each new registration writes it; a list is one batch.
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Root() / "Source/Game/Roof.h")).Success);
    EXPECT_EQ(ManifestWrites(), 3);
    QRFY_TArray<QRFY_FString> List;
    List.Add(QRFY_FString(Wide(Root() / "Source/Game/Floor.h")));
    List.Add(QRFY_FString(Wide(Root() / "Source/Game/Stair.h")));
    ASSERT_TRUE(Manager->RegisterFilesForBackup(List).Success);
    EXPECT_EQ(ManifestWrites(), 4);
    EXPECT_EQ(Manager->GetRegisteredFiles().Num(), 7);
}

TEST_F(BackupRegisterRestoreTest, SizeLimitAllowsExactlyTheAllowance)
{
    BackupConfig Configuration = Config(false);
    Configuration.MaxBackupSizeMB = 1;
    const fs::path Big = WriteProjectFile("Big.bin", std::string(1048576 - 10, 'b'));
    const fs::path Fits = WriteProjectFile("Fits.bin", std::string(10, 'f'));
    const fs::path Over = WriteProjectFile("Over.bin", "o");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Configuration);

    // A list registers each path; the lists carry the paths as given.
    const BackupOperationResult Listed =
        Manager->RegisterFilesForBackup(QRFY_TArray<QRFY_FString>(std::set<QRFY_FString>{WithBackslashes(Big)}));
    EXPECT_TRUE(Listed.Success);
    EXPECT_THAT(Strings(Listed.RestoredFiles), ElementsAre(WithBackslashes(Big)));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Fits)).Success);
    EXPECT_EQ(Manager->GetTotalBackupSize(), 1048576u);

    const int64_t Copies = CountCalls("CopyFile");
    const BackupOperationResult Refused = Manager->RegisterFileForBackup(Wide(Over));
    EXPECT_FALSE(Refused.Success);
    EXPECT_EQ(Refused.Message.GetData(), L"Backup size limit exceeded");
    EXPECT_EQ(Manager->GetTotalBackupSize(), 1048576u);
    EXPECT_FALSE(Manager->IsFileRegistered(Wide(Over)));
    EXPECT_EQ(CountCalls("CopyFile"), Copies);

    // A file that does not exist takes no room.
    EXPECT_TRUE(Manager->RegisterFileForBackup(Wide(Root() / "New.bin")).Success);

    QRFY_TArray<QRFY_FString> Paths;
    Paths.Add(Wide(Over));
    Paths.Add(Wide(Root() / "Other.bin"));
    const BackupOperationResult Mixed = Manager->RegisterFilesForBackup(Paths);
    EXPECT_FALSE(Mixed.Success);
    EXPECT_TRUE(Mixed.Message.IsEmpty());
    EXPECT_THAT(Strings(Mixed.FailedFiles), ElementsAre(Wide(Over)));
    EXPECT_THAT(Strings(Mixed.RestoredFiles), ElementsAre(Wide(Root() / "Other.bin")));
}

TEST_F(BackupRegisterRestoreTest, RegistrationFailuresRegisterNothing)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    struct Case
    {
        const char* Operation;
        bool bOnCopy;
        const wchar_t* Message;
        // What follows the file's path: why, and what to do.
        const wchar_t* Then = L"";
    };
    const Case Cases[] = {
        {"CopyFile", true, L"Failed to create backup of: "},
        // Existence unknown: taking the file for a new one would delete it on restore.
        {"GetStatus", false, L"Failed to create backup of: "},
        {"OpenForReading", true, L"Backup integrity verification failed for: ",
         L": its backup copy does not read back as what it holds; make sure the disk has room and reads back what is "
         L"written to it, then convert again"},
        {"OpenForReading", false, L"Backup integrity verification failed for: ",
         L": it could not be read to check its backup copy against it; make sure it can be read, then convert again"},
    };
    for (const Case& Each : Cases)
    {
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
        FailOn(Each.Operation, Each.bOnCopy ? PathOf(Manager->GetBackupPath(Wide(Door))) : Door);
        const BackupOperationResult Result = Manager->RegisterFileForBackup(Wide(Door));
        EXPECT_FALSE(Result.Success) << Each.Operation;
        EXPECT_EQ(Result.Message.GetData(), Each.Message + Wide(Door) + Each.Then) << Each.Operation;
        EXPECT_FALSE(Manager->IsFileRegistered(Wide(Door))) << Each.Operation;
        EXPECT_EQ(Manager->GetTotalBackupSize(), 0u) << Each.Operation;
        EXPECT_EQ(ReadBytes(PathOf(Manager->GetSessionDirectory()) / "manifest.json").find(WideToUtf8(Wide(Door))),
                  std::string::npos)
            << Each.Operation;
        Files->FailWhen = nullptr;
        Manager->CommitSession(true);
    }

    const std::shared_ptr<FileBackupManager> Inactive = MakeManager();
    EXPECT_EQ(Inactive->RegisterFileForBackup(Wide(Door)).Message.GetData(), L"No active backup session");
    EXPECT_EQ(Inactive->RestoreAllBackups().Message.GetData(), L"No active backup session");
    EXPECT_FALSE(Inactive->RestoreAllBackups().Success);
}

TEST_F(BackupRegisterRestoreTest, FailedRestoreIsReportedAndCanBeRetried)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Window = WriteProjectFile("Source/Game/Window.h", "window");
    const fs::path Fresh = Root() / "Source/Game/Fresh.h";
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    for (const fs::path& File : {Door, Window, Fresh})
    {
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);
    }
    const fs::path DoorCopy = PathOf(Manager->GetFileEntry(Wide(Door))->BackupPath);
    RunWrites(*Manager, Door, "generated door");
    RunWrites(*Manager, Window, "generated window");
    RunWrites(*Manager, Fresh, "generated");
    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        return (Operation == "CopyFile" && Path == Wide(Door)) || (Operation == "RemoveFile" && Path == Wide(Fresh));
    };

    Scene.Logs.clear();
    const BackupOperationResult Restored = Manager->RestoreAllBackups();
    EXPECT_FALSE(Restored.Success);
    EXPECT_EQ(Restored.Message.GetData(),
              L"Some files could not be restored. See FailedFiles for details. Not restored: " + Wide(Fresh) + L", " +
                  Wide(Door) + L".");
    EXPECT_THAT(Strings(Restored.FailedFiles), ElementsAre(Wide(Fresh), Wide(Door)));
    EXPECT_THAT(Strings(Restored.RestoredFiles), ElementsAre(Wide(Window)));
    EXPECT_THAT(LogMessages(2), ElementsAre(L"FAILED to delete: " + Wide(Fresh), L"FAILED to restore: " + Wide(Door)));
    EXPECT_EQ(Manager->GetFileEntry(Wide(Door))->State, EBackupEntryState::Failed);
    EXPECT_EQ(Manager->GetFileEntry(Wide(Fresh))->State, EBackupEntryState::Failed);
    EXPECT_EQ(ReadBytes(DoorCopy), "door");

    // A second restore of everything tries the failed entries again, as a rollback does, and one by one too.
    EXPECT_THAT(Strings(Manager->RestoreAllBackups().FailedFiles), ElementsAre(Wide(Fresh), Wide(Door)));
    const BackupOperationResult Single = Manager->RestoreFile(Wide(Door));
    EXPECT_FALSE(Single.Success);
    EXPECT_EQ(Single.Message.GetData(), L"Failed to restore file");
    EXPECT_THAT(Strings(Single.FailedFiles), ElementsAre(Wide(Door)));
    const BackupOperationResult Undeleted = Manager->RestoreFile(Wide(Fresh));
    EXPECT_EQ(Undeleted.Message.GetData(), L"Failed to delete new file");

    // Committing with clean-up keeps the copies while a file is not restored, and says why.
    Scene.Logs.clear();
    const BackupOperationResult Committed = Manager->CommitSession(true);
    EXPECT_TRUE(Committed.Success);
    EXPECT_THAT(Strings(Committed.RestoredFiles), IsEmpty());
    EXPECT_THAT(LogMessages(3), ElementsAre(L"Backup copies kept in " + Manager->GetSessionDirectory().GetData() +
                                            L": some files could not be restored"));
    EXPECT_EQ(ReadBytes(DoorCopy), "door");

    // The kept session can be loaded again and the file restored once the fault is gone.
    Files->FailWhen = nullptr;
    ASSERT_TRUE(Manager->LoadManifest());
    const BackupOperationResult Retried = Manager->RestoreFile(WithBackslashes(Door));
    EXPECT_TRUE(Retried.Success);
    EXPECT_THAT(Strings(Retried.RestoredFiles), ElementsAre(Wide(Door)));
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_TRUE(Manager->RestoreFile(Wide(Fresh)).Success);
    EXPECT_FALSE(fs::exists(Fresh));
    // What the failed copy left in the door cannot be told from work done after the run: it was kept aside before the
    // door was put back, and the session's folder stays with it.
    ASSERT_EQ(Retried.KeptFiles.Num(), 1);
    EXPECT_EQ(Retried.KeptFiles[0].Holds, FKeptFile::EHolds::WorkAfterTheRun);
    EXPECT_TRUE(Manager->CommitSession(true).Success);
    EXPECT_TRUE(fs::exists(PathOf(Retried.KeptFiles[0].KeptAs.GetData())));
}

// An undo and a crash's rollback put a file back in one step: whatever stands there is kept aside in the session's
// "Replaced" folder first. The undo names what it kept, with where, as far as the session knows what it holds: work
// done after the run (other than what the run wrote), a package's file (the editor saves those after the run), a file
// whose written content the session does not know. What holds just what the run wrote is kept unnamed and goes with the
// session at its commit; anything else keeps the session's folder.
TEST_F(BackupRegisterRestoreTest, WhatAnUndoReplacesOrDeletesIsKeptAsideFirstAndNamed)
{
    using EHolds = FKeptFile::EHolds;
    struct FRow
    {
        const char* Name;
        std::string File;
        std::optional<std::string> Before;
        std::optional<std::string> RunWrote;
        std::string Now;
        // How it is kept; nothing when it is not.
        std::optional<EHolds> Kept;
    };
    const std::vector<FRow> Rows = {
        {"a source edited after the run", "Source/Game/Door.cpp", "door", "generated", "generated\n// mine",
         EHolds::WorkAfterTheRun},
        {"a new header edited after the run", "Source/Game/Fresh.h", std::nullopt, "generated", "generated // mine",
         EHolds::WorkAfterTheRun},
        {"a source as the run wrote it", "Source/Game/Window.cpp", "window", "generated", "generated",
         EHolds::TheRunsOutput},
        {"a level saved after the run", "Content/Castle.umap", "castle", std::nullopt, "castle saved",
         EHolds::APackage},
        {"a package made since", "Content/New.uasset", std::nullopt, std::nullopt, "new", EHolds::APackage},
        {"a file written with no note", "Source/Game/Game.build.cs", "rules", std::nullopt, "rules+", EHolds::NotKnown},
        {"a file as it was backed up", "Source/Game/Same.h", "same", std::nullopt, "same", std::nullopt},
    };
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    for (const FRow& Row : Rows)
    {
        const fs::path Path = Root() / Row.File;
        if (Row.Before)
        {
            WriteBytes(Path, *Row.Before);
        }
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Path)).Success) << Row.Name;
        if (Row.RunWrote)
        {
            RunWrites(*Manager, Path, *Row.RunWrote);
        }
        WriteBytes(Path, Row.Now);
    }

    const BackupOperationResult Undone = Manager->RestoreAllBackups();
    EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message.GetData());
    const std::wstring Message = Undone.Message.GetData();
    for (const FRow& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        const fs::path Path = Root() / Row.File;
        EXPECT_EQ(Row.Before.value_or("(absent)"), fs::exists(Path) ? ReadBytes(Path) : std::string("(absent)"));
        const auto Kept = std::find_if(Undone.KeptFiles.begin(), Undone.KeptFiles.end(),
                                       [&](const FKeptFile& File) { return File.Path.GetData() == Wide(Path); });
        ASSERT_EQ(Kept != Undone.KeptFiles.end(), Row.Kept.has_value());
        if (!Row.Kept)
        {
            continue;
        }
        EXPECT_EQ(Kept->Holds, *Row.Kept);
        EXPECT_EQ(ReadBytes(PathOf(Kept->KeptAs.GetData())), Row.Now);
        const bool bNamed =
            Message.find(Wide(Path) + L" (kept as " + Kept->KeptAs.GetData() + L")") != std::wstring::npos;
        EXPECT_EQ(bNamed, *Row.Kept != EHolds::TheRunsOutput) << WideToUtf8(Message);
    }
    // A file the run made is said to be removed once kept; one that was there before, to be put back.
    EXPECT_NE(Message.find(L"then removed it: " + Wide(Root() / Rows[1].File)), std::wstring::npos)
        << WideToUtf8(Message);
    EXPECT_NE(Message.find(L"there before the run: " + Wide(Root() / Rows[0].File)), std::wstring::npos)
        << WideToUtf8(Message);
    // The kept work outlives the commit.
    ASSERT_TRUE(Manager->CommitSession(true).Success);
    for (const FKeptFile& Kept : Undone.KeptFiles)
    {
        EXPECT_TRUE(fs::exists(PathOf(Kept.KeptAs.GetData()))) << WideToUtf8(Kept.KeptAs.GetData());
    }

    // A session that kept just what its run wrote is committed whole.
    ASSERT_TRUE(Manager->BeginSession(Config(true)).Success);
    const fs::path Door = Root() / Rows[0].File;
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    RunWrites(*Manager, Door, "generated again");
    const BackupOperationResult Again = Manager->RestoreAllBackups();
    ASSERT_EQ(Again.KeptFiles.Num(), 1);
    EXPECT_EQ(Again.Message.GetData(), L"");
    ASSERT_TRUE(Manager->CommitSession(true).Success);
    EXPECT_FALSE(fs::exists(PathOf(Manager->GetSessionDirectory())));
}

// A file saved while the undo puts it back, after the undo kept it aside: the undo compares the file with what it kept
// as it replaces or deletes it, so it leaves the file as the user saved it, names it and why, and the next undo keeps
// that aside in turn and puts the file back.
TEST_F(BackupRegisterRestoreTest, AFileSavedWhileTheUndoPutsItBackIsLeftAsSavedAndNamed)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Fresh = Root() / "Source/Game/Fresh.h";
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Fresh)).Success);
    RunWrites(*Manager, Door, "generated door");
    RunWrites(*Manager, Fresh, "generated");
    // The user saves each file just as the undo is about to put it back or delete it.
    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        if ((Operation == "CopyFile" && Path == Wide(Door)) || (Operation == "RemoveFile" && Path == Wide(Fresh)))
        {
            WriteBytes(PathOf(Path), "saved by the user");
        }
        return false;
    };

    const BackupOperationResult Undone = Manager->RestoreAllBackups();

    EXPECT_FALSE(Undone.Success);
    EXPECT_THAT(Strings(Undone.FailedFiles), ElementsAre(Wide(Fresh), Wide(Door)));
    EXPECT_EQ(ReadBytes(Door), "saved by the user");
    EXPECT_EQ(ReadBytes(Fresh), "saved by the user");
    for (const fs::path& File : {Fresh, Door})
    {
        EXPECT_NE(Undone.Message.GetData().find(Wide(File) + L": it changed while it was being put back; nothing of "
                                                             L"yours was written over, and the next undo tries it "
                                                             L"again"),
                  std::wstring::npos)
            << WideToUtf8(Undone.Message.GetData());
    }

    Files->FailWhen = nullptr;
    const BackupOperationResult Again = Manager->RestoreAllBackups();
    EXPECT_TRUE(Again.Success) << WideToUtf8(Again.Message.GetData());
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_FALSE(fs::exists(Fresh));
    for (const fs::path& File : {Fresh, Door})
    {
        const auto Kept = std::find_if(Again.KeptFiles.begin(), Again.KeptFiles.end(), [&](const FKeptFile& Each) {
            return Each.Path == Wide(File) && Each.Holds == FKeptFile::EHolds::WorkAfterTheRun;
        });
        ASSERT_NE(Kept, Again.KeptFiles.end()) << File;
        EXPECT_EQ(ReadBytes(PathOf(Kept->KeptAs.GetData())), "saved by the user");
    }
}

// The run writes a registered file only over what the session last knew of it: what was registered, or what the run
// last wrote. What it writes is put beside the file and renamed over it; a file changed meanwhile, made where none was,
// replaced by a link, or still read-only is left as it is, and nothing is left beside it.
TEST_F(BackupRegisterRestoreTest, TheRunWritesAFileOnlyOverWhatTheSessionLastKnewOfIt)
{
    const StandIn::ProjectFolder Elsewhere("Outside");
    const fs::path Outside = Elsewhere.WriteFile("victim.txt", "precious");
    struct Case
    {
        const char* What;
        // Does what befalls the file before the write; the file existed when it was registered, unless bNew.
        std::function<void(const fs::path&)> Before;
        bool bNew;
        FileBackupManager::EWrite Expected;
        // What the file holds afterwards.
        std::string After;
    };
    const std::vector<Case> Cases{
        {"as registered", [](const fs::path&) {}, false, FileBackupManager::EWrite::Written, "generated"},
        {"new and still absent", [](const fs::path&) {}, true, FileBackupManager::EWrite::Written, "generated"},
        {"edited since", [](const fs::path& File) { WriteBytes(File, "edited"); }, false,
         FileBackupManager::EWrite::Changed, "edited"},
        {"made where none was", [](const fs::path& File) { WriteBytes(File, "made"); }, true,
         FileBackupManager::EWrite::Changed, "made"},
        {"written by the run, then edited", [](const fs::path& File) { WriteBytes(File, "generated, then edited"); },
         false, FileBackupManager::EWrite::Changed, "generated, then edited"},
        {"read-only",
         [](const fs::path& File) { fs::permissions(File, fs::perms::owner_write, fs::perm_options::remove); }, false,
         FileBackupManager::EWrite::Failed, "door"},
        {"a link put in its place",
         [&](const fs::path& File) {
             fs::remove(File);
             fs::create_symlink(Outside, File);
         },
         false, FileBackupManager::EWrite::Changed, "precious"},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        const fs::path Door = Root() / "Source/Game/Door.h";
        fs::remove(Door);
        if (!Each.bNew)
        {
            WriteProjectFile("Source/Game/Door.h", "door");
        }
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
        const auto Write = [&](const std::string& Bytes) {
            return Manager->WriteRegisteredFile(Wide(Door), [&](const QRFY_FString& Staged) {
                WriteBytes(PathOf(Staged.GetData()), Bytes);
                return true;
            });
        };
        if (std::string(Each.What).starts_with("written by the run"))
        {
            ASSERT_EQ(Write("generated"), FileBackupManager::EWrite::Written);
        }
        Each.Before(Door);

        EXPECT_EQ(Write("generated"), Each.Expected);

        EXPECT_EQ(ReadBytes(Door), Each.After);
        for (const fs::directory_entry& Entry : fs::directory_iterator(Door.parent_path()))
        {
            EXPECT_FALSE(Entry.path().filename().string().starts_with(".qrfy-")) << Entry.path();
        }
        if (Each.Expected == FileBackupManager::EWrite::Written)
        {
            EXPECT_EQ(Manager->GetFileEntry(Wide(Door))->WrittenHash, BackupContentHash::OfBytes("generated"));
        }
        std::error_code Ignored;
        fs::permissions(Door, fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, Ignored);
        fs::remove(Door);
        Manager->CommitSession(true);
    }
    EXPECT_EQ(ReadBytes(Outside), "precious");
}

TEST_F(BackupRegisterRestoreTest, RestoringSingleFiles)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Fresh = Root() / "Source/Game/Fresh.h";
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Fresh)).Success);

    const BackupOperationResult Unknown = Manager->RestoreFile(WithBackslashes(Root() / "Other.h"));
    EXPECT_FALSE(Unknown.Success);
    EXPECT_EQ(Unknown.Message.GetData(), L"File not registered for backup: " + Wide(Root() / "Other.h"));

    // A new file that never got written, and a file as it was backed up: restoring everything leaves them alone,
    // restoring one alone marks it restored without a log line.
    EXPECT_THAT(Strings(Manager->RestoreAllBackups().RestoredFiles), IsEmpty());
    EXPECT_EQ(Manager->GetFileEntry(Wide(Door))->State, EBackupEntryState::Registered);
    EXPECT_EQ(Manager->GetFileEntry(Wide(Fresh))->State, EBackupEntryState::Registered);
    Scene.Logs.clear();
    const BackupOperationResult Absent = Manager->RestoreFile(Wide(Fresh));
    EXPECT_TRUE(Absent.Success);
    EXPECT_THAT(Strings(Absent.RestoredFiles), ElementsAre(Wide(Fresh)));
    EXPECT_EQ(Manager->GetFileEntry(Wide(Fresh))->State, EBackupEntryState::Restored);
    EXPECT_TRUE(Scene.Logs.empty());

    // Restoring a single file works whatever state its entry is in. The manifest is written only to list what it
    // keeps aside that may be someone's work (neither file holds what the run wrote), before the file changes.
    WriteBytes(Door, "changed");
    WriteBytes(Fresh, "generated");
    const int64_t ManifestWrites = CountCalls("WriteFile");
    EXPECT_TRUE(Manager->RestoreFile(Wide(Door)).Success);
    EXPECT_TRUE(Manager->RestoreFile(Wide(Fresh)).Success);
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_FALSE(fs::exists(Fresh));
    EXPECT_EQ(CountCalls("WriteFile"), ManifestWrites + 2);
    const std::wstring Saved = L"Saved backup manifest: " + Manager->GetSessionDirectory().GetData() + L"manifest.json";
    EXPECT_THAT(LogMessages(5),
                ElementsAre(Saved, L"Restored: " + Wide(Door), Saved, L"Deleted new file: " + Wide(Fresh)));
}

TEST_F(BackupRegisterRestoreTest, ModifiedFilesAreListedAndRestored)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Arch = WriteProjectFile("Source/Game/Arch.h", "arch");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Arch)).Success);
    EXPECT_THAT(Strings(Manager->GetRegisteredFiles()), ElementsAre(Wide(Arch), Wide(Door)));

    Manager->MarkFileModified(WithBackslashes(Door));
    Manager->MarkFileModified(Wide(Root() / "Unknown.h"));
    EXPECT_THAT(Strings(Manager->GetModifiedFiles()), ElementsAre(Wide(Door)));
    WriteBytes(Door, "changed");
    WriteBytes(Arch, "changed");
    EXPECT_THAT(Strings(Manager->RestoreAllBackups().RestoredFiles), ElementsAre(Wide(Arch), Wide(Door)));
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_THAT(Strings(Manager->GetModifiedFiles()), IsEmpty());
}

TEST_F(BackupRegisterRestoreTest, ReadOnlyStateAfterRestore)
{
    for (const bool bPreserve : {true, false})
    {
        BackupConfig Configuration = Config(false);
        Configuration.PreserveReadOnlyState = bPreserve;
        const fs::path Locked = WriteProjectFile("Source/Game/Locked.h", "locked");
        const fs::path Open = WriteProjectFile("Source/Game/Open.h", "open");
        fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::remove);
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Configuration);
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Locked)).Success);
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Open)).Success);
        EXPECT_TRUE(Manager->GetFileEntry(Wide(Locked))->WasReadOnly);
        EXPECT_FALSE(Manager->GetFileEntry(Wide(Open))->WasReadOnly);

        // The run makes the file writable to change it.
        fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::add);
        WriteBytes(Locked, "changed");
        WriteBytes(Open, "changed");
        ASSERT_TRUE(Manager->RestoreAllBackups().Success);
        EXPECT_EQ(ReadBytes(Locked), "locked");
        EXPECT_EQ(IsOwnerWritable(Locked), !bPreserve) << "preserve " << bPreserve;
        EXPECT_TRUE(IsOwnerWritable(Open)) << "preserve " << bPreserve;
        ASSERT_TRUE(Manager->CommitSession(true).Success);
        fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::add);
    }
}

// A file that is as it was backed up needs no copy: a restore on a full disk, where no copy can be written, puts back
// what changed (a read-only state, a new file) and leaves the rest as it is, listing only what it put back.
TEST_F(BackupRegisterRestoreTest, ARestoreWritesNothingForAFileAsItWasBackedUp)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Locked = WriteProjectFile("Source/Game/Locked.h", "locked");
    const fs::path Fresh = Root() / "Source/Game/Fresh.h";
    fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::remove);
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    for (const fs::path& File : {Door, Locked, Fresh})
    {
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);
    }
    // The run made the locked file writable and wrote the new one; then the disk filled up. The new file, which holds
    // just what the run wrote, is deleted though it cannot be kept aside.
    fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::add);
    RunWrites(*Manager, Fresh, "generated");
    Files->FailWhen = [](const std::string& Operation, const std::wstring&) {
        return Operation == "CopyFile" || Operation == "WriteFile";
    };
    const auto CopiesOver = [&] {
        return CountCalls("CopyFile " + WideToUtf8(Wide(Door))) + CountCalls("CopyFile " + WideToUtf8(Wide(Locked)));
    };
    const int64_t CopiesBefore = CopiesOver();
    const BackupOperationResult Restored = Manager->RestoreAllBackups();
    EXPECT_TRUE(Restored.Success) << WideToUtf8(Restored.Message.GetData());
    EXPECT_THAT(Strings(Restored.RestoredFiles), ElementsAre(Wide(Fresh), Wide(Locked)));
    EXPECT_EQ(CopiesOver(), CopiesBefore);
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_EQ(ReadBytes(Locked), "locked");
    EXPECT_FALSE(IsOwnerWritable(Locked));
    EXPECT_FALSE(fs::exists(Fresh));

    // Changed, it needs its copy, and a copy that cannot be written fails the restore.
    WriteBytes(Door, "changed");
    const BackupOperationResult Failed = Manager->RestoreAllBackups();
    EXPECT_FALSE(Failed.Success);
    EXPECT_THAT(Strings(Failed.FailedFiles), ElementsAre(Wide(Door)));
    fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(BackupRegisterRestoreTest, ReadOnlyFileIsBackedUpAgainInAReusedFolder)
{
    // As for any user but root, a copy cannot be written over a read-only file.
    Files->FailWhen = [](const std::string& Operation, const std::wstring& Path) {
        return Operation == "CopyFile" && fs::exists(PathOf(Path)) && !IsOwnerWritable(PathOf(Path));
    };
    const fs::path Locked = WriteProjectFile("Source/Game/Locked.h", "locked");
    fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::remove);
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Locked)).Success);
    // Its run has finished, with nothing to put back.
    Manager->MarkSessionFinished();
    ASSERT_TRUE(Manager->CommitSession(false).Success);

    // The next session in "Current/" replaces the copy the first one left there.
    ASSERT_TRUE(Manager->BeginSession(Config(false)).Success);
    fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::add);
    WriteBytes(Locked, "second");
    fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::remove);
    const BackupOperationResult Again = Manager->RegisterFileForBackup(Wide(Locked));
    ASSERT_TRUE(Again.Success) << WideToUtf8(Again.Message.GetData());
    fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::add);
    WriteBytes(Locked, "generated");
    ASSERT_TRUE(Manager->RestoreAllBackups().Success);
    EXPECT_EQ(ReadBytes(Locked), "second");
    EXPECT_FALSE(IsOwnerWritable(Locked));
    fs::permissions(Locked, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(BackupRegisterRestoreTest, WithoutVerificationNothingIsHashed)
{
    BackupConfig Configuration = Config(false);
    Configuration.VerifyBackupIntegrity = false;
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Configuration);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    EXPECT_TRUE(Manager->GetFileEntry(Wide(Door))->ContentHash.IsEmpty());
    WriteBytes(Door, "changed");
    ASSERT_TRUE(Manager->RestoreAllBackups().Success);
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_EQ(CountCalls("OpenForReading"), 0);
}

TEST_F(BackupRegisterRestoreTest, AWrongCopyLeavesTheFileAsItIs)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const StandIn::ProjectFolder Outside("Outside");
    const fs::path Victim = Outside.WriteFile("victim.txt", "precious");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const BackupEntry Entry = *Manager->GetFileEntry(Wide(Door));
    EXPECT_TRUE(Manager->VerifyBackup(Entry));

    // The copy is checked before the file is touched: a damaged one is reported and the file keeps
    // what the run wrote.
    WriteBytes(Door, "generated");
    WriteBytes(PathOf(Entry.BackupPath), "tampered");
    EXPECT_FALSE(Manager->VerifyBackup(Entry));
    const BackupOperationResult Restored = Manager->RestoreAllBackups();
    EXPECT_THAT(Strings(Restored.FailedFiles), ElementsAre(Wide(Door)));
    EXPECT_EQ(ReadBytes(Door), "generated");
    EXPECT_THAT(LogMessages(2), ElementsAre(L"Backup copy does not match the file that was backed up, file left as "
                                            L"it is: " + Entry.BackupPath.GetData(),
                                            L"FAILED to restore: " + Wide(Door)));

    // The next session first puts the file back, from its copy made right again.
    WriteBytes(PathOf(Entry.BackupPath), "door");
    ASSERT_TRUE(Manager->CommitSession(false).Success);
    BackupConfig Unverified = Config(false);
    Unverified.VerifyBackupIntegrity = false;
    ASSERT_TRUE(Manager->BeginSession(Unverified).Success);
    EXPECT_EQ(ReadBytes(Door), "door");

    // A link put in the copy's place is never restored from, not even without verification.
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const fs::path Copy = PathOf(Manager->GetFileEntry(Wide(Door))->BackupPath);
    fs::remove(Copy);
    fs::create_symlink(Victim, Copy);
    WriteBytes(Door, "generated again");
    EXPECT_THAT(Strings(Manager->RestoreFile(Wide(Door)).FailedFiles), ElementsAre(Wide(Door)));
    EXPECT_EQ(ReadBytes(Door), "generated again");

    // A missing copy is never verified, not even against an entry without a hash.
    BackupEntry Missing = Entry;
    Missing.BackupPath = Manager->GetSessionDirectory() + L"gone";
    Missing.ContentHash.Empty();
    EXPECT_FALSE(Manager->VerifyBackup(Missing));
}

// Links planted where the session writes (a copy's path, the manifest and its old temporary
// name) and links put in place of the files a run changed are replaced or removed, never written
// through: what they point to keeps its content and its mode.
TEST_F(BackupRegisterRestoreTest, PlantedLinksAreReplacedNeverFollowed)
{
    const StandIn::ProjectFolder Outside("Outside");
    const fs::path Victim = Outside.WriteFile("victim.txt", "precious");
    const fs::perms VictimMode = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(Victim, VictimMode);
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Fresh = Root() / "Source/Game/Fresh.h";
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    const fs::path Session = PathOf(Manager->GetSessionDirectory());
    const fs::path Copy = PathOf(Manager->GetBackupPath(Wide(Door)));
    for (const fs::path& Planted : {Copy, Session / "manifest.json", Session / "manifest.json.tmp"})
    {
        fs::create_symlink(Victim, Planted);
    }

    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Fresh)).Success);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Copy)));
    EXPECT_EQ(ReadBytes(Copy), "door");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Session / "manifest.json")));
    EXPECT_NE(ReadBytes(Session / "manifest.json").find("Fresh.h"), std::string::npos);

    // The changed file and the new one are each replaced by a link before the restore.
    for (const fs::path& Changed : {Door, Fresh})
    {
        fs::remove(Changed);
        fs::create_symlink(Victim, Changed);
    }
    const BackupOperationResult Restored = Manager->RestoreAllBackups();
    EXPECT_TRUE(Restored.Success);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Door)));
    EXPECT_EQ(ReadBytes(Door), "door");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Fresh)));

    EXPECT_EQ(ReadBytes(Victim), "precious");
    EXPECT_EQ(fs::status(Victim).permissions() & fs::perms::all, VictimMode);
}

// A file a symbolic link leads to (its own name is a link, or a folder on its way) is backed up as its content and
// where the link leads, and put back there, the link left as it is, while the link still leads there; otherwise it is
// named and left as it is, written through no link. One whose link leads to nothing, outside the project or into the
// backups is refused before anything is copied, saying why.
TEST_F(BackupRegisterRestoreTest, AFileALinkLeadsToIsPutBackWhereTheLinkStillLeads)
{
    const StandIn::ProjectFolder Outside("Outside");
    const fs::path Far = Outside.WriteFile("Far.h", "far");
    const fs::path Real = WriteProjectFile("Real/Door.h", "door");
    const fs::path Other = WriteProjectFile("Real/Other.h", "other");
    const fs::path Shelf = WriteProjectFile("Shelf/Window.h", "window");
    fs::create_directories(Root() / "Source/Game");
    fs::create_symlink(Real, Root() / "Source/Game/Door.h");
    fs::create_symlink(Root() / "Shelf", Root() / "Source/Linked");
    struct FRow
    {
        const char* Name;
        fs::path File;
        // What happens to it after the backup, and the run's write through it.
        std::function<void()> Then;
        // Where the backup's bytes are after the undo (nothing for a new file, gone again), and whether the undo names
        // it as left as it is.
        std::optional<fs::path> PutBackIn;
        bool bLeft = false;
    };
    const fs::path Door = Root() / "Source/Game/Door.h";
    const fs::path Window = Root() / "Source/Linked/Window.h";
    const fs::path Fresh = Root() / "Source/Linked/Fresh.h";
    const std::vector<FRow> Rows = {
        {"a link to a file of the project", Door, [&] { WriteBytes(Door, "generated"); }, Real},
        {"a file in a linked folder", Window, [&] { WriteBytes(Window, "generated"); }, Shelf},
        {"a new file in a linked folder", Fresh, [&] { WriteBytes(Fresh, "generated"); }, std::nullopt},
        {"a link led elsewhere since", Door,
         [&] {
             fs::remove(Door);
             fs::create_symlink(Other, Door);
             WriteBytes(Door, "generated");
         },
         std::nullopt, true},
        {"a link replaced by a plain file since", Door,
         [&] {
             fs::remove(Door);
             WriteBytes(Door, "generated");
         },
         std::nullopt, true},
    };
    for (const FRow& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        WriteBytes(Real, "door");
        WriteBytes(Other, "other");
        WriteBytes(Shelf, "window");
        fs::remove(Root() / "Shelf/Fresh.h");
        if (!fs::is_symlink(Door))
        {
            fs::remove(Door);
            fs::create_symlink(Real, Door);
        }
        // A session of its own for each: one that leaves a file is rolled back by the next start.
        BackupConfig Own = Config(false);
        Own.BackupRootDirectory = Wide(Root() / "Backups" / std::to_string(&Row - Rows.data())) + L"/";
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Own);
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Row.File)).Success);
        const std::wstring Target = Manager->GetFileEntry(Wide(Row.File))->LinkTarget.GetData();
        EXPECT_EQ(Target, Wide(fs::weakly_canonical(Row.File)));
        // Put back as its manifest has it, as after a new start.
        ASSERT_TRUE(Manager->LoadManifest());
        EXPECT_EQ(Manager->GetFileEntry(Wide(Row.File))->LinkTarget.GetData(), Target);
        Row.Then();
        const std::string Left = ReadBytes(Row.File);
        const std::string OtherLeft = ReadBytes(Other);
        const fs::path LinkedTo = fs::is_symlink(Row.File) ? fs::read_symlink(Row.File) : fs::path();

        const BackupOperationResult Undone = Manager->RestoreAllBackups();
        EXPECT_EQ(Undone.Success, !Row.bLeft) << WideToUtf8(Undone.Message.GetData());
        // The links as they were found; nothing written through one.
        EXPECT_EQ(fs::is_symlink(Row.File) ? fs::read_symlink(Row.File) : fs::path(), LinkedTo);
        EXPECT_TRUE(fs::is_symlink(Root() / "Source/Linked"));
        EXPECT_EQ(ReadBytes(Other), OtherLeft);
        if (Row.bLeft)
        {
            EXPECT_THAT(Strings(Undone.FailedFiles), ElementsAre(Wide(Row.File)));
            EXPECT_EQ(ReadBytes(Row.File), Left);
            EXPECT_EQ(ReadBytes(Real), "door");
            EXPECT_NE(Undone.Message.GetData().find(Wide(Row.File) +
                                                    L": it no longer leads through a symbolic link to " + Target),
                      std::wstring::npos)
                << WideToUtf8(Undone.Message.GetData());
        }
        else if (Row.PutBackIn)
        {
            EXPECT_EQ(ReadBytes(Row.File), ReadBytes(*Row.PutBackIn));
            EXPECT_EQ(ReadBytes(*Row.PutBackIn), Row.PutBackIn == Real ? "door" : "window");
        }
        else
        {
            EXPECT_FALSE(fs::exists(Root() / "Shelf/Fresh.h"));
        }
        ASSERT_TRUE(Manager->CommitSession(true).Success);
    }

    // Refused before anything is copied: a link out of the project, into the backups, to nothing; a folder on the way
    // out of the project.
    fs::create_directories(BackupRoot());
    const fs::path InBackups = BackupRoot() / "Kept.h";
    WriteBytes(InBackups, "kept");
    fs::create_symlink(Outside.Root(), Root() / "Source/Away");
    const std::vector<std::pair<fs::path, fs::path>> Links = {{Root() / "Source/Game/Far.h", Far},
                                                              {Root() / "Source/Game/Kept.h", InBackups},
                                                              {Root() / "Source/Game/Gone.h", Root() / "Real/Gone.h"}};
    for (const auto& [Link, To] : Links)
    {
        fs::create_symlink(To, Link);
    }
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    const auto Why = [&](const fs::path& To, const wchar_t* Where) {
        return L"it leads through a symbolic link to " + Wide(To) + L", " + Where + L", where an undo may not write";
    };
    const std::vector<std::pair<fs::path, std::wstring>> Refused = {
        {Root() / "Source/Game/Far.h", Why(Far, L"outside the project folder")},
        {Root() / "Source/Away/Far.h", Why(Far, L"outside the project folder")},
        {Root() / "Source/Game/Kept.h", Why(InBackups, L"inside the backup folder")},
        {Root() / "Source/Game/Gone.h", L"it is a symbolic link to nothing"},
    };
    QRFY_TArray<QRFY_FString> Paths;
    for (const auto& [File, Reason] : Refused)
    {
        const BackupOperationResult Registered = Manager->RegisterFileForBackup(Wide(File));
        EXPECT_EQ(Registered.Message.GetData(), L"Failed to create backup of: " + Wide(File) + L": " + Reason);
        Paths.Add(Wide(File));
    }
    EXPECT_TRUE(Manager->GetRegisteredFiles().IsEmpty());
    EXPECT_FALSE(fs::exists(PathOf(Manager->GetSessionDirectory()) / "manifest.json"));
    // A run that would back them up is refused when its session begins, naming each.
    const BackupOperationResult Reserved = Manager->ReserveManifestRoom(Paths);
    EXPECT_FALSE(Reserved.Success);
    EXPECT_EQ(Reserved.FailedFiles.Num(), 4);
    for (const auto& [File, Reason] : Refused)
    {
        EXPECT_NE(Reserved.Message.GetData().find(Wide(File) + L" (" + Reason + L")"), std::wstring::npos);
    }
    EXPECT_EQ(ReadBytes(Far), "far");
}

// A folder on the way to a backed-up file that is replaced by a link after the backup is never written through: the
// file is named and left as it is; a link at the file's own name is replaced, not followed (see below).
TEST_F(BackupRegisterRestoreTest, AFolderLinkPutOnTheWayAfterTheBackupIsNeverWrittenThrough)
{
    const StandIn::ProjectFolder Outside("Outside");
    const fs::path Victim = Outside.WriteFile("Door.h", "precious");
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    EXPECT_TRUE(Manager->GetFileEntry(Wide(Door))->LinkTarget.IsEmpty());
    fs::rename(Root() / "Source/Game", Root() / "Source/Moved");
    fs::create_symlink(Outside.Root(), Root() / "Source/Game");

    const BackupOperationResult Undone = Manager->RestoreAllBackups();
    EXPECT_FALSE(Undone.Success);
    EXPECT_THAT(Strings(Undone.FailedFiles), ElementsAre(Wide(Door)));
    EXPECT_NE(Undone.Message.GetData().find(Wide(Door) + L": a symbolic link now stands on the way to its folder"),
              std::wstring::npos)
        << WideToUtf8(Undone.Message.GetData());
    EXPECT_EQ(ReadBytes(Victim), "precious");
    EXPECT_FALSE(fs::exists(Outside.Root() / "Replaced"));
}

TEST_F(BackupRegisterRestoreTest, PathsWithTheSameCopyNameGetDistinctCopies)
{
    // Both flatten to "x__y__z.h", their path in the project with "/" written "__"; a path outside the project named
    // "/x/y/z.h" flattens to "__x__y__z.h", with its leading "/".
    const fs::path First = WriteProjectFile("x/y__z.h", "first");
    const fs::path Second = WriteProjectFile("x__y/z.h", "second");
    const fs::path Third = WriteProjectFile("x/y/z.h", "third");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    EXPECT_EQ(PathOf(Manager->GetBackupPath(Wide(First))).filename(), "x__y__z.h");
    EXPECT_EQ(Manager->GetBackupPath(Wide(First)).GetData(), Manager->GetBackupPath(Wide(Second)).GetData());
    EXPECT_EQ(Manager->GetBackupPath(Wide(First)).GetData(), Manager->GetBackupPath(Wide(Third)).GetData());
    EXPECT_EQ(PathOf(Manager->GetBackupPath(L"/x/y/z.h")).filename(), "__x__y__z.h");
    for (const fs::path& File : {First, Second, Third})
    {
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success);
        WriteBytes(File, "overwritten");
    }
    std::set<std::wstring> Copies;
    for (const fs::path& File : {First, Second, Third})
    {
        Copies.insert(Manager->GetFileEntry(Wide(File))->BackupPath.GetData());
    }
    EXPECT_EQ(Copies.size(), 3u);
    ASSERT_TRUE(Manager->RestoreAllBackups().Success);
    EXPECT_EQ(ReadBytes(First), "first");
    EXPECT_EQ(ReadBytes(Second), "second");
    EXPECT_EQ(ReadBytes(Third), "third");
}

// An earlier version named each copy by the file's whole path: the manifest records where each copy is, so the copies
// of its sessions are found and put back.
TEST_F(BackupRegisterRestoreTest, CopiesNamedByTheWholePathAreFoundThroughTheManifest)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    WriteBytes(Door, "changed");
    const fs::path Copy = PathOf(Manager->GetBackupPath(Wide(Door)));
    std::string Flat = Door.string();
    for (std::size_t At = 0; (At = Flat.find('/', At)) != std::string::npos; At += 2)
    {
        Flat.replace(At, 1, "__");
    }
    const fs::path Earlier = Copy.parent_path() / Flat;
    fs::rename(Copy, Earlier);
    const fs::path ManifestFile = Copy.parent_path() / "manifest.json";
    std::string Manifest = ReadBytes(ManifestFile);
    Manifest.replace(Manifest.find(Copy.string()), Copy.string().size(), Earlier.string());
    WriteBytes(ManifestFile, Manifest);

    ASSERT_TRUE(Manager->LoadManifest());
    const BackupOperationResult Undone = Manager->RestoreAllBackups();
    EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message.GetData());
    EXPECT_EQ(ReadBytes(Door), "door");
}

TEST_F(BackupRegisterRestoreTest, VeryLongPathsAreBackedUp)
{
    const std::string Folder(200, 'd');
    const fs::path Deep = WriteProjectFile(Folder + "/" + Folder + "/Deep.h", "deep");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Deep)).Success);
    WriteBytes(Deep, "changed");
    ASSERT_TRUE(Manager->RestoreAllBackups().Success);
    EXPECT_EQ(ReadBytes(Deep), "deep");
}

// A pipe, which a plain open would wait on for a writer, is no file to copy or hash.
TEST_F(BackupRegisterRestoreTest, APipeInPlaceOfAFileIsRefusedAtOnce)
{
    const fs::path Pipe = Root() / "Source/Game/Door.h";
    fs::create_directories(Pipe.parent_path());
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    // A hang fails the test program instead of stalling it.
    ::alarm(30);
    EXPECT_EQ(Manager->RegisterFileForBackup(Wide(Pipe)).Message.GetData(),
              L"Failed to create backup of: " + Wide(Pipe));
    EXPECT_TRUE(Manager->ComputeFileHash(Wide(Pipe)).IsEmpty());
    ::alarm(0);
}
