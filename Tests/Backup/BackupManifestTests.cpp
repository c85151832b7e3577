#include "Backup/BackupContentHash.h"
#include "BackupFixture.h"
#include "StandInHost/ProjectFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>

using namespace Quorify;
using namespace BackupTesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To)
{
    for (std::size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
    {
        Text.replace(At, From.size(), To);
    }
    return Text;
}

// One element of "BackupEntries" as a manifest writes it.
std::string EntryJson(const std::string& Original, const std::string& Backup, const std::string& State = "1")
{
    return R"({"BackupPath": ")" + Backup + R"(", "ContentHash": "", "FileExistedBeforeBackup": )" +
           (Backup.empty() ? "false" : "true") + R"(, "OriginalPath": ")" + Original +
           R"(", "OriginalSize": 4, "OriginalTimestamp": 0, "State": )" + State + R"(, "WasReadOnly": false})";
}

class BackupManifestTest : public BackupTest
{
protected:
    fs::path Manifest(const FileBackupManager& Manager) const
    {
        return PathOf(Manager.GetSessionDirectory()) / "manifest.json";
    }

    void WriteManifest(const FileBackupManager& Manager, const std::string& Text) const
    {
        WriteBytes(Manifest(Manager), Text);
    }

    // A manifest whose list of kept files has a damaged element is read all the same: the element is left out and
    // logged, and an undo names no kept file from it.
    void ExpectDamagedKeptFileLeftOut(FileBackupManager& Manager, const std::string& Damaged)
    {
        WriteManifest(Manager, Damaged);
        Scene.Logs.clear();
        ASSERT_TRUE(Manager.LoadManifest());
        EXPECT_THAT(LogMessages(3), ::testing::Contains(L"Left out part of the manifest's list of kept files: an "
                                                        L"element of \"KeptFiles\" holds a value of the wrong type"));
        EXPECT_EQ(Manager.RestoreAllBackups().KeptFiles.Num(), 0);
    }

    // Everything a load may change, to compare before and after a rejected load.
    static std::string Snapshot(const FileBackupManager& Manager)
    {
        std::string Text = WideToUtf8(Manager.GetSessionId().GetData()) + "|" +
                           std::to_string(Manager.GetTotalBackupSize()) + "|" +
                           std::to_string(Manager.IsSessionActive()) + "|" +
                           WideToUtf8(Manager.GetConfiguration().BackupRootDirectory.GetData()) + "|" +
                           std::to_string(Manager.GetConfiguration().MaxBackupsToRetain) + "|" +
                           std::to_string(Manager.GetConfiguration().EnableLogging) + "|";
        for (const QRFY_FString& Path : Manager.GetRegisteredFiles())
        {
            const BackupEntry Entry = *Manager.GetFileEntry(Path);
            Text += WideToUtf8(Path.GetData()) + ">" + WideToUtf8(Entry.BackupPath.GetData()) + ":" +
                    std::to_string(static_cast<int>(Entry.State)) + ";";
        }
        return Text;
    }

    std::string R() const { return Root().string(); }
};
} // namespace

TEST_F(BackupManifestTest, IsWrittenAfterEachRegistrationInItsLayout)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    fs::last_write_time(Door, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1700000000))));
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    EXPECT_FALSE(fs::exists(Manifest(*Manager))) << "no manifest before the first registration";

    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Root() / "Source/Game/Fresh.h")).Success);
    EXPECT_NE(ReadBytes(Manifest(*Manager)).find("\"TotalBackupSize\": 0"), std::string::npos);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);

    const std::string Expected = R"({
  "BackupEntries": [
    {
      "BackupPath": "{ROOT}/Backups/Current/Source__Game__Door.h",
      "ContentHash": "dc55f6680038c8a2",
      "FileExistedBeforeBackup": true,
      "OriginalPath": "{ROOT}/Source/Game/Door.h",
      "OriginalSize": 4,
      "OriginalTimestamp": 1700000000,
      "State": 1,
      "WasReadOnly": false
    },
    {
      "BackupPath": "",
      "ContentHash": "",
      "FileExistedBeforeBackup": false,
      "OriginalPath": "{ROOT}/Source/Game/Fresh.h",
      "OriginalSize": 0,
      "OriginalTimestamp": 0,
      "State": 1,
      "WasReadOnly": false
    }
  ],
  "Configuration": {
    "BackupRootDirectory": "{ROOT}/Backups/",
    "EnableLogging": true,
    "MaxBackupSizeMB": 1024,
    "MaxBackupsToRetain": 5,
    "PreserveReadOnlyState": true,
    "UseTimestampedFolders": false,
    "VerifyBackupIntegrity": true
  },
  "ModificationOrder": [
    "{ROOT}/Source/Game/Fresh.h",
    "{ROOT}/Source/Game/Door.h"
  ],
  "SessionDirectory": "{ROOT}/Backups/Current/",
  "SessionId": "{ID}",
  "TotalBackupSize": 4,
  "Version": "1.0"
})";
    std::string Text = ReplaceAll(Expected, "{ROOT}", R());
    Text = ReplaceAll(Text, "{ID}", WideToUtf8(Manager->GetSessionId().GetData()));
    EXPECT_EQ(ReadBytes(Manifest(*Manager)), ReplaceAll(Text, "\n", "\r\n"));
    EXPECT_EQ(LogMessages(5).back(), L"Saved backup manifest: " + Manager->GetSessionDirectory().GetData() + L"manifest.json");

    // A restore writes the states it reached.
    WriteBytes(Door, "changed");
    ASSERT_TRUE(Manager->RestoreAllBackups().Success);
    const std::string Restored = ReadBytes(Manifest(*Manager));
    EXPECT_NE(Restored.find("\"State\": 3"), std::string::npos);
    EXPECT_NE(Restored.find("\"State\": 1"), std::string::npos) << "the new file was never written";
}

TEST_F(BackupManifestTest, RestoreWithoutRegistrationsWritesEmptyLists)
{
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RestoreAllBackups().Success);
    const std::string Text = ReadBytes(Manifest(*Manager));
    EXPECT_NE(Text.find("\"BackupEntries\": [],\r\n"), std::string::npos);
    EXPECT_NE(Text.find("\"ModificationOrder\": [],\r\n"), std::string::npos);
}

TEST_F(BackupManifestTest, NonAsciiPathsSurviveSaveAndLoad)
{
    const fs::path Door = WriteProjectFile("Source/Caf\xc3\xa9/T\xc3\xbcr \"quoted\".h", "door");
    {
        const std::shared_ptr<FileBackupManager> Writer = BeginManager(Config(false));
        ASSERT_TRUE(Writer->RegisterFileForBackup(Wide(Door)).Success);
        const std::string Text = ReadBytes(Manifest(*Writer));
        EXPECT_NE(Text.find("Caf\xc3\xa9/T\xc3\xbcr \\\"quoted\\\".h\""), std::string::npos);
        EXPECT_EQ(Text.find("\\u00"), std::string::npos) << "non-ASCII text is written as UTF-8";
        // Its run has finished: the next session leaves its files as they are.
        Writer->MarkSessionFinished();
        Writer->ResetSession();
    }
    WriteBytes(Door, "changed");

    const std::shared_ptr<FileBackupManager> Reader = MakeManager();
    BackupConfig Configuration = Config(false);
    Configuration.MaxBackupsToRetain = 9;
    ASSERT_TRUE(Reader->BeginSession(Configuration).Success);
    const std::wstring Id = Reader->GetSessionId().GetData();
    Scene.Logs.clear();
    ASSERT_TRUE(Reader->LoadManifest());
    EXPECT_THAT(LogMessages(5), ElementsAre(L"Loaded backup manifest: 1 entries"));
    EXPECT_THAT(Strings(Reader->GetRegisteredFiles()), ElementsAre(Wide(Door)));
    EXPECT_NE(Reader->GetSessionId().GetData(), Id) << "the id is the manifest's";
    EXPECT_EQ(Reader->GetTotalBackupSize(), 4u);
    EXPECT_EQ(Reader->GetConfiguration().MaxBackupsToRetain, 5);
    ASSERT_TRUE(Reader->RestoreAllBackups().Success);
    EXPECT_EQ(ReadBytes(Door), "door");
}

TEST_F(BackupManifestTest, LoadReadsEntriesOverTheSession)
{
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    const std::string Session = WideToUtf8(Manager->GetSessionDirectory().GetData());
    // A file listed twice is ambiguous and loads neither entry, unknown states read as 0, and the
    // root is never taken from the file.
    WriteManifest(*Manager, R"({"SessionId": "0badf00d", "TotalBackupSize": 8, "Later": {"a": [1, {"b": null}], "c": []},
        "Configuration": {"BackupRootDirectory": "/", "MaxBackupsToRetain": -1, "EnableLogging": true,
                          "Later": [{"EnableLogging": 7}]},
        "BackupEntries": [)" + EntryJson(R() + "/A.h", Session + "copyA", "2") + "," +
                                EntryJson(R() + "/A.h", Session + "copyA2", "5") + "," +
                                EntryJson(R() + "/B.h", "", "4") + "," + EntryJson(R() + "/C.h", "", "99") + "," +
                                R"({"OriginalPath": ")" + R() + R"(/D.h", "Later": {"State": [2.5]}}],
        "ModificationOrder": [")" + R() + "/A.h\", \"" + R() + "/B.h\", \"" + R() + "/C.h\", \"" + R() +
                                "/D.h\"]}");
    Scene.Logs.clear();
    ASSERT_TRUE(Manager->LoadManifest());
    EXPECT_THAT(LogMessages(5), ElementsAre(L"Loaded backup manifest: 3 entries"));
    EXPECT_THAT(LogMessages(3), ElementsAre(L"Skipped manifest entries naming one file more than once, which is "
                                            L"ambiguous: " + Wide(Root() / "A.h")));
    EXPECT_EQ(Manager->GetSessionId().GetData(), L"0badf00d");
    EXPECT_EQ(Manager->GetTotalBackupSize(), 8u);
    EXPECT_EQ(Manager->GetConfiguration().BackupRootDirectory.GetData(), Wide(BackupRoot()) + L"/");
    EXPECT_EQ(Manager->GetConfiguration().MaxBackupsToRetain, -1);
    EXPECT_FALSE(Manager->GetFileEntry(Wide(Root() / "A.h")).has_value());
    EXPECT_THAT(Strings(Manager->RestoreAllBackups().FailedFiles), ::testing::Contains(Wide(Root() / "A.h")));
    EXPECT_EQ(Manager->GetFileEntry(Wide(Root() / "B.h"))->State, EBackupEntryState::None);
    EXPECT_EQ(Manager->GetFileEntry(Wide(Root() / "C.h"))->State, EBackupEntryState::None);
    const BackupEntry D = *Manager->GetFileEntry(Wide(Root() / "D.h"));
    EXPECT_TRUE(D.BackupPath.IsEmpty() && !D.FileExistedBeforeBackup && D.OriginalSize == 0);
    EXPECT_EQ(D.State, EBackupEntryState::None);

    // A manifest without a configuration keeps the one in force.
    WriteManifest(*Manager, R"({"BackupEntries": [], "ModificationOrder": []})");
    ASSERT_TRUE(Manager->LoadManifest());
    EXPECT_EQ(Manager->GetConfiguration().MaxBackupsToRetain, -1);
    EXPECT_EQ(Manager->GetSessionId().GetData(), L"0badf00d");
    EXPECT_EQ(Manager->GetRegisteredFiles().Num(), 0);
    EXPECT_TRUE(Manager->GetBackedUpPackages().empty());
}

// The packages whose files a session backs up for the host's saves are listed in a member of their own, written only
// when there are any: a session without them writes what earlier versions wrote, and one with them holds every entry in
// its earlier shape, so earlier versions, which pass over what they do not know, read it all the same. The list is read
// back, and the undo names each package.
TEST_F(BackupManifestTest, PackagesAreListedBesideTheEntriesInTheirEarlierShape)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Level = WriteProjectFile("Content/Castle.umap", "castle");
    const fs::path Outside = Root().parent_path() / "Elsewhere.uasset";
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const std::string WithoutPackages = ReadBytes(Manifest(*Manager));
    EXPECT_EQ(WithoutPackages.find("Packages"), std::string::npos);

    // Each listed once, with its file backed up where one can be.
    for (const FBackedUpPackage& Package : std::vector<FBackedUpPackage>{{L"/Game/Castle", QRFY_FString(Wide(Level))},
                                                                        {L"/Game/Gone", L""},
                                                                        {L"/Game/Far", QRFY_FString(Wide(Outside))},
                                                                        {L"/Game/Castle", L"/ignored"}})
    {
        EXPECT_TRUE(Manager->RegisterPackageForBackup(Package).Success) << WideToUtf8(Package.Name.GetData());
    }

    EXPECT_THAT(Strings(Manager->PackagesNotBackedUp()),
                ElementsAre(L"/Game/Gone: the editor names no file for it",
                            L"/Game/Far: its file " + Wide(Outside) + L" is outside the project folder"));
    EXPECT_TRUE(Manager->IsFileRegistered(Wide(Level)));
    const std::string WithPackages = ReadBytes(Manifest(*Manager));
    EXPECT_EQ(Manager->GetManifestBytes(), WithPackages.size());
    const std::string Member =
        "  \"Packages\": [\r\n    {\r\n      \"File\": \"" + Level.string() +
        "\",\r\n      \"Package\": \"/Game/Castle\"\r\n    },\r\n    {\r\n      \"File\": \"\",\r\n"
        "      \"Package\": \"/Game/Gone\"\r\n    },\r\n    {\r\n      \"File\": \"" +
        Outside.string() + "\",\r\n      \"Package\": \"/Game/Far\"\r\n    }\r\n  ],\r\n";
    ASSERT_NE(WithPackages.find(Member), std::string::npos) << WithPackages;
    // Without the list, the manifest is what the session writes for its files alone.
    QRFY_TArray<QRFY_FString> Order;
    Order.Add(Wide(Door));
    Order.Add(Wide(Level));
    EXPECT_EQ(ReplaceAll(WithPackages, Member, ""),
              BackupManifest::Write(Manager->GetSessionId(), Manager->GetSessionDirectory(),
                                    Manager->GetTotalBackupSize(), Manager->GetConfiguration(),
                                    {{Wide(Door), *Manager->GetFileEntry(Wide(Door))},
                                     {Wide(Level), *Manager->GetFileEntry(Wide(Level))}},
                                    Order));

    // Read back, and undone.
    ASSERT_TRUE(Manager->LoadManifest());
    ASSERT_EQ(Manager->GetBackedUpPackages().size(), 3u);
    EXPECT_EQ(Manager->GetBackedUpPackages()[0].Name.GetData(), L"/Game/Castle");
    EXPECT_EQ(Manager->GetBackedUpPackages()[1].File.GetData(), L"");
    WriteBytes(Level, "castle, saved after the run");
    const BackupOperationResult Undone = Manager->RestoreAllBackups();
    EXPECT_TRUE(Undone.Success);
    EXPECT_EQ(ReadBytes(Level), "castle");
    // What the editor saved since the run is kept aside, and said where.
    ASSERT_EQ(Undone.KeptFiles.Num(), 1);
    const std::wstring KeptLevel = Undone.KeptFiles[0].KeptAs.GetData();
    EXPECT_EQ(ReadBytes(PathOf(KeptLevel)), "castle, saved after the run");
    EXPECT_EQ(Undone.Message.GetData(),
              L"The run's packages are on disk again as they were before it, but the editor still holds them as the "
              L"run left them; reload them without saving: /Game/Castle\n\nThese packages of the run could not be put "
              L"back: /Game/Gone (no file of it is known), /Game/Far (its file was not backed up). The editor holds "
              L"them as the run left them: reload each without saving, and put back the file of one saved since the "
              L"run from source control or a copy of your own.\n\nThe undo kept the package files it replaced or "
              L"deleted, as the editor may have saved work in them since the run: " +
                  Wide(Level) + L" (kept as " + KeptLevel + L").");
}

// What the run wrote to a file is an optional member of its entry, written once it is known: a session whose run noted
// no write writes what earlier versions wrote, and earlier versions pass over the member, as over any they do not know.
// It is read back, counted in the manifest's size, goes on disk with a batch's end, and follows what the host wrote.
TEST_F(BackupManifestTest, WhatTheRunWroteIsAnOptionalMemberOfItsEntry)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Window = Root() / "Source/Game/Window.h";
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const std::string Earlier = ReadBytes(Manifest(*Manager));
    EXPECT_EQ(Earlier.find("WrittenHash"), std::string::npos);

    Manager->NoteWrite(Wide(Door), "generated");
    const std::string Hash = WideToUtf8(BackupContentHash::OfBytes("generated").GetData());
    const std::string Noted = ReadBytes(Manifest(*Manager));
    const std::string Member = ",\r\n      \"WrittenHash\": \"" + Hash + "\"";
    ASSERT_NE(Noted.find(Member + "\r\n    }"), std::string::npos) << Noted;
    EXPECT_EQ(ReplaceAll(Noted, Member, ""), Earlier);
    EXPECT_EQ(Manager->GetManifestBytes(), Noted.size());
    ASSERT_TRUE(Manager->LoadManifest());
    EXPECT_EQ(WideToUtf8(Manager->GetFileEntry(Wide(Door))->WrittenHash.GetData()), Hash);

    // The host wrote the text its own way: what it wrote is what the run wrote.
    ASSERT_EQ(Manager->WriteRegisteredFile(Wide(Door),
                                           [](const QRFY_FString& Staged) {
                                               WriteBytes(PathOf(Staged.GetData()), "\xEF\xBB\xBFgenerated");
                                               return true;
                                           }),
              FileBackupManager::EWrite::Written);
    EXPECT_EQ(ReadBytes(Door), "\xEF\xBB\xBFgenerated");
    EXPECT_EQ(Manager->GetFileEntry(Wide(Door))->WrittenHash, Manager->ComputeFileHash(Wide(Door)));
    EXPECT_NE(ReadBytes(Manifest(*Manager)).find(WideToUtf8(Manager->ComputeFileHash(Wide(Door)).GetData())),
              std::string::npos);

    // Inside a batch it waits for the batch's end with the registrations.
    const auto ManifestWrites = [&] {
        return std::count(Files->Calls.begin(), Files->Calls.end(), "WriteFile " + Manifest(*Manager).string());
    };
    const int64_t Before = ManifestWrites();
    {
        FileBackupManager::ManifestBatch Batch(*Manager);
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Window)).Success);
        Manager->NoteWrite(Wide(Window), "window");
        Manager->NoteWrite(Wide(Door), "door again");
        EXPECT_EQ(ManifestWrites(), Before);
        EXPECT_TRUE(Batch.End().Success);
    }
    EXPECT_EQ(ManifestWrites(), Before + 1);
    EXPECT_EQ(Manager->GetManifestBytes(), fs::file_size(Manifest(*Manager)));
    ASSERT_TRUE(Manager->LoadManifest());
    EXPECT_EQ(Manager->GetFileEntry(Wide(Window))->WrittenHash, BackupContentHash::OfBytes("window"));
}

// A package's listing is registered as a file is: it counts once it is in the manifest on disk, with its file's entry;
// one whose manifest cannot be written, or whose file cannot be copied, fails whole and leaves nothing of itself in the
// session or on disk. Inside a batch it waits for the batch's end, and a package listed already writes nothing.
TEST_F(BackupManifestTest, APackagesListingCountsOnceOnDiskAndFailsWhole)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Level = WriteProjectFile("Content/Castle.umap", "castle");
    const fs::path Hall = WriteProjectFile("Content/Hall.umap", "hall");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const std::wstring ManifestPath = Wide(Manifest(*Manager));
    const FBackedUpPackage Castle{L"/Game/Castle", QRFY_FString(Wide(Level))};
    const auto ManifestWrites = [&] {
        return std::count(Files->Calls.begin(), Files->Calls.end(), "WriteFile " + WideToUtf8(ManifestPath));
    };
    const auto ExpectNothingOfTheCastle = [&](const char* What) {
        SCOPED_TRACE(What);
        EXPECT_TRUE(Manager->GetBackedUpPackages().empty());
        EXPECT_FALSE(Manager->IsFileRegistered(Wide(Level)));
        EXPECT_EQ(ReadBytes(Manifest(*Manager)).find("Castle"), std::string::npos);
        EXPECT_EQ(Manager->GetManifestBytes(), fs::file_size(Manifest(*Manager)));
    };

    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        return Operation == "WriteFile" && Path == ManifestPath;
    };
    const BackupOperationResult Unwritten = Manager->RegisterPackageForBackup(Castle);
    EXPECT_FALSE(Unwritten.Success);
    EXPECT_EQ(Unwritten.Message.GetData(), L"Failed to save backup manifest: " + ManifestPath +
                                               L" could not be written, so these files are not backed up: " +
                                               Wide(Level) + L"; these packages are not listed: /Game/Castle");
    ExpectNothingOfTheCastle("the manifest cannot be written");

    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        return Operation == "CopyFile" && Path.ends_with(L"Castle.umap");
    };
    const BackupOperationResult Uncopied = Manager->RegisterPackageForBackup(Castle);
    EXPECT_FALSE(Uncopied.Success);
    EXPECT_EQ(Uncopied.Message.GetData(), L"Failed to create backup of: " + Wide(Level));
    ExpectNothingOfTheCastle("its file cannot be copied");

    Files->FailWhen = nullptr;
    const int64_t Before = ManifestWrites();
    ASSERT_TRUE(Manager->RegisterPackageForBackup(Castle).Success);
    ASSERT_TRUE(Manager->RegisterPackageForBackup(Castle).Success);
    EXPECT_EQ(ManifestWrites() - Before, 1) << "listed once, written once";
    {
        FileBackupManager::ManifestBatch Batch(*Manager);
        ASSERT_TRUE(Manager->RegisterPackageForBackup({L"/Game/Hall", QRFY_FString(Wide(Hall))}).Success);
        EXPECT_EQ(ManifestWrites() - Before, 1) << "a batch's listing waits for its end";
        EXPECT_TRUE(Batch.End().Success);
    }
    EXPECT_EQ(ManifestWrites() - Before, 2);
    EXPECT_NE(ReadBytes(Manifest(*Manager)).find("/Game/Hall"), std::string::npos);
    EXPECT_TRUE(Manager->PackagesNotBackedUp().IsEmpty());
}

TEST_F(BackupManifestTest, UnsafeEntriesAreSkippedAndLogged)
{
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    const std::string Session = WideToUtf8(Manager->GetSessionDirectory().GetData());
    const std::string Good = R() + "/Good.h";
    const StandIn::ProjectFolder Outside("Outside");
    fs::create_symlink(Outside.Root(), Root() / "Source" / "Linked");
    const std::string Malformed = "Skipped manifest entry with a malformed path: ";
    const std::string CopyOutside = "Skipped manifest entry whose copy lies outside the session folder: ";
    const std::string NotInProject = "Skipped manifest entry outside the project folder: ";
    const std::string InBackups = "Skipped manifest entry inside the backup folder: ";
    struct Case
    {
        std::string Original;
        std::string Backup;
        std::string Reason;
        // Where a link on its way leads, as a registration records it.
        std::string Link = "";
    };
    const std::string LinkMalformed = "Skipped manifest entry whose link leads to a malformed path: ";
    const std::vector<Case> Unsafe = {
        {R() + "/Outside.h", R() + "/Backups/Other/copy", CopyOutside},
        {R() + "/Outside2.h", "/etc/passwd", CopyOutside},
        {R() + "/Climb.h", Session + "../Other/copy", CopyOutside},
        {R() + "/Nested.h", Session + "sub/copy", CopyOutside},
        {R() + "/Folder.h", Session, CopyOutside},
        {R() + "/Parent.h", Session + "..", CopyOutside},
        {R() + "/../escape.h", "", Malformed},
        {R() + "/./Dot.h", "", Malformed},
        {R() + "/trailing/..", "", Malformed},
        {R() + "/Folder/", "", Malformed},
        {"relative/File.h", "", Malformed},
        {"", "", Malformed},
        {R() + "\\\\Windows\\\\Spelling.h", "", Malformed},
        {"/etc/passwd", "", NotInProject},
        {Outside.Root().string() + "/victim.txt", Session + "__victim.txt", NotInProject},
        {R() + "/Source/Linked/victim.txt", "", NotInProject},
        {R() + "/Backups/session.lock", "", InBackups},
        {R() + "/Backups/Current/manifest.json", Session + "__manifest.json", InBackups},
        {R() + "/Source/Game/Far.h", "", NotInProject, Outside.Root().string() + "/victim.txt"},
        {R() + "/Source/Game/Kept.h", "", InBackups, R() + "/Backups/Current/manifest.json"},
        {R() + "/Source/Game/Climb.h", "", LinkMalformed, R() + "/../victim.txt"},
    };
    std::string Entries = EntryJson(Good, Session + "__Good.h");
    std::string Order = "\"" + Good + "\"";
    for (const Case& Each : Unsafe)
    {
        Entries += "," + (Each.Link.empty() ? EntryJson(Each.Original, Each.Backup)
                                            : ReplaceAll(EntryJson(Each.Original, Each.Backup), "{\"BackupPath",
                                                         "{\"LinkTarget\": \"" + Each.Link + "\", \"BackupPath"));
        Order += ",\"" + Each.Original + "\"";
    }
    WriteManifest(*Manager, R"({"BackupEntries": [)" + Entries + "], \"ModificationOrder\": [" + Order + "]}");
    Scene.Logs.clear();
    ASSERT_TRUE(Manager->LoadManifest());
    EXPECT_THAT(Strings(Manager->GetRegisteredFiles()), ElementsAre(Utf8ToWide(Good)));
    const std::vector<std::wstring> Warnings = LogMessages(3);
    ASSERT_EQ(Warnings.size(), Unsafe.size());
    for (std::size_t Index = 0; Index < Unsafe.size(); ++Index)
    {
        EXPECT_EQ(Warnings[Index], Utf8ToWide(Unsafe[Index].Reason + ReplaceAll(Unsafe[Index].Original, "\\\\", "\\")));
    }
    EXPECT_THAT(LogMessages(5), ElementsAre(L"Loaded backup manifest: 1 entries"));
}

// A manifest someone changed cannot reach beyond the project: whatever it says, a restore
// deletes and overwrites nothing outside it, and the copies it names must be what was backed
// up, as the running configuration (not the file) has them verified.
TEST_F(BackupManifestTest, TamperedManifestsRestoreNothingOutsideTheProject)
{
    const StandIn::ProjectFolder Outside("Outside");
    const fs::path Victim = Outside.WriteFile("victim.txt", "precious");
    fs::create_symlink(Outside.Root(), Root() / "Source" / "Linked");
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Kept = WriteProjectFile("Backups/Other/keep.txt", "kept");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    const std::string Session = WideToUtf8(Manager->GetSessionDirectory().GetData());
    WriteBytes(Session + "__pwned", "PWNED");
    const std::string Pwned = WideToUtf8(Manager->ComputeFileHash(Utf8ToWide(Session + "__pwned")).GetData());
    const std::string DoorHash = WideToUtf8(Manager->ComputeFileHash(Wide(Door)).GetData());
    // The entry and its place in the restore order.
    const auto Entry = [&](const std::string& Original, bool bPlantedCopy, const std::string& Hash) {
        const std::string Text = EntryJson(Original, bPlantedCopy ? Session + "__pwned" : "");
        return ReplaceAll(Text, "\"ContentHash\": \"\"", "\"ContentHash\": \"" + Hash + "\"") +
               "], \"ModificationOrder\": [\"" + Original + "\"";
    };
    struct Case
    {
        const char* Name;
        std::string Manifest;
    };
    const std::vector<Case> Cases = {
        {"outside file as a new file", Entry(Victim.string(), false, "")},
        {"outside file with a planted copy", Entry(Victim.string(), true, Pwned)},
        {"file behind a link in the project", Entry(R() + "/Source/Linked/victim.txt", true, Pwned)},
        {"file in the backup folder", Entry(Kept.string(), false, "")},
    };
    for (const Case& Each : Cases)
    {
        WriteManifest(*Manager, R"({"BackupEntries": [)" + Each.Manifest + "]}");
        Scene.Logs.clear();
        ASSERT_TRUE(Manager->LoadManifest()) << Each.Name;
        EXPECT_EQ(Manager->GetRegisteredFiles().Num(), 0) << Each.Name;
        EXPECT_EQ(LogMessages(3).size(), 1u) << Each.Name;
        Manager->RestoreAllBackups();
        EXPECT_EQ(ReadBytes(Victim), "precious") << Each.Name;
        EXPECT_EQ(ReadBytes(Kept), "kept") << Each.Name;
    }

    // The file asks for no verification, and the copy it names is not what was backed up: the
    // running configuration verifies it all the same, so the file stays as the run left it.
    WriteBytes(Door, "generated");
    WriteManifest(*Manager, R"({"Configuration": {"VerifyBackupIntegrity": false}, "BackupEntries": [)" +
                                Entry(Door.string(), true, DoorHash) + "]}");
    ASSERT_TRUE(Manager->LoadManifest());
    EXPECT_TRUE(Manager->GetConfiguration().VerifyBackupIntegrity);
    Scene.Logs.clear();
    const BackupOperationResult Restored = Manager->RestoreAllBackups();
    EXPECT_THAT(Strings(Restored.FailedFiles), ElementsAre(Wide(Door)));
    EXPECT_EQ(ReadBytes(Door), "generated");
    EXPECT_THAT(LogMessages(2), ElementsAre(L"Backup copy does not match the file that was backed up, file left as "
                                            L"it is: " + Utf8ToWide(Session) + L"__pwned",
                                            L"FAILED to restore: " + Wide(Door)));
}

TEST_F(BackupManifestTest, RejectedManifestsLeaveTheSessionAsItWas)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    const std::string Before = Snapshot(*Manager);
    const std::string Entry = EntryJson(R() + "/Other.h", "");
    const std::string Cases[] = {
        "{",
        "",
        "[1, 2]",
        "{\"SessionId\": \"ffffffff\", \"BackupEntries\": [" + Entry + "], \"TotalBackupSize\": -1}",
        "{\"SessionId\": \"ffffffff\", \"TotalBackupSize\": 1.5}",
        "{\"TotalBackupSize\": \"12\"}",
        "{\"SessionId\": 12}",
        "{\"Configuration\": {\"EnableLogging\": false, \"MaxBackupSizeMB\": -5}}",
        "{\"Configuration\": {\"MaxBackupsToRetain\": 2147483648}}",
        "{\"Configuration\": {\"EnableLogging\": 0}}",
        "{\"Configuration\": []}",
        // An object or array where a known key wants a value (the lists otherwise whole).
        "{\"Configuration\": {\"EnableLogging\": {}}, \"BackupEntries\": [], \"ModificationOrder\": []}",
        "{\"SessionId\": [\"ffffffff\"], \"BackupEntries\": [], \"ModificationOrder\": []}",
        "{\"BackupEntries\": [[]], \"ModificationOrder\": []}",
        "{\"BackupEntries\": [], \"ModificationOrder\": [[\"a\"]]}",
        "{\"BackupEntries\": [" + ReplaceAll(Entry, "\"OriginalSize\": 4", "\"OriginalSize\": 4.0") + "]}",
        "{\"BackupEntries\": [" + ReplaceAll(Entry, "\"State\": 1", "\"State\": \"1\"") + "]}",
        "{\"BackupEntries\": [" + ReplaceAll(Entry, "\"State\": 1", "\"State\": 1.0") + "]}",
        "{\"BackupEntries\": [" + ReplaceAll(Entry, "\"WasReadOnly\": false", "\"WasReadOnly\": null") + "]}",
        "{\"BackupEntries\": [" + ReplaceAll(Entry, "\"OriginalTimestamp\": 0", "\"OriginalTimestamp\": -7") + "]}",
        "{\"BackupEntries\": [" + Entry + ", 5]}",
        "{\"BackupEntries\": {}}",
        "{\"BackupEntries\": [], \"ModificationOrder\": [\"a\", 1]}",
        "{\"BackupEntries\": [], \"ModificationOrder\": \"a\"}",
        // Without its lists a manifest is damaged, not a session of no files; an entry its order leaves out would
        // never be put back.
        "{}",
        "{\"SessionId\": \"ffffffff\", \"TotalBackupSize\": 0}",
        "{\"ModificationOrder\": []}",
        "{\"BackupEntries\": []}",
        "{\"BackupEntries\": [" + Entry + "], \"ModificationOrder\": []}",
        "{\"BackupEntries\": [" + Entry + "]} trailing",
    };
    for (const std::string& Text : Cases)
    {
        WriteManifest(*Manager, Text);
        Scene.Logs.clear();
        EXPECT_FALSE(Manager->LoadManifest()) << Text;
        EXPECT_EQ(Snapshot(*Manager), Before) << Text;
        const std::vector<std::wstring> Errors = LogMessages(2);
        ASSERT_EQ(Errors.size(), 1u) << Text;
        EXPECT_EQ(Errors[0].rfind(L"Failed to load manifest: ", 0), 0u) << Text;
        EXPECT_GT(Errors[0].size(), std::wstring(L"Failed to load manifest: ").size()) << Text;
    }

    // A failed load does not make an ended session active again.
    Manager->ResetSession();
    WriteManifest(*Manager, "{\"TotalBackupSize\": -1}");
    EXPECT_FALSE(Manager->LoadManifest());
    EXPECT_FALSE(Manager->IsSessionActive());
}

// A value of the wrong type damages its entry, not the session: the manifest is read as far as it can be, the damaged
// entry left out and named (by its path, or by its place when its path is what is damaged), and the undo puts back
// every other file, naming in its message the one it leaves and saying that it may be partial.
TEST_F(BackupManifestTest, ADamagedEntryIsLeftOutNamedAndTheRestIsUndone)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Window = WriteProjectFile("Source/Game/Window.h", "window");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Window)).Success);
    const std::string Whole = ReadBytes(Manifest(*Manager));
    // The door's entry, first in the list.
    const std::string DoorPath = "\"OriginalPath\": \"" + Door.string() + "\"";
    const std::size_t DoorAt = Whole.find(DoorPath);
    ASSERT_LT(DoorAt, Whole.find(Window.string()));
    struct Case
    {
        const char* Name;
        std::string From;
        std::string To;
        std::wstring Damage;
        std::wstring Named;
    };
    const std::wstring AtItsPlace = Manager->GetSessionDirectory().GetData() + L"manifest.json, entry 1";
    const std::vector<Case> Cases = {
        {"text for a number", "\"OriginalSize\": 4", "\"OriginalSize\": \"4\"",
         L"\"OriginalSize\" is not an unsigned integer", Wide(Door)},
        {"an object for a number", "\"State\": 1", "\"State\": {\"1\": [1]}", L"\"State\" is not an integer",
         Wide(Door)},
        {"a boolean of what the run wrote", "\"WasReadOnly\": false", "\"WasReadOnly\": false,\"WrittenHash\": true",
         L"\"WrittenHash\" is not a string", Wide(Door)},
        {"its path", DoorPath, "\"OriginalPath\": 12", L"\"OriginalPath\" is not a string", AtItsPlace},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.Name);
        std::string Text = Whole;
        const std::size_t At = Text.find(Each.From, Each.From == DoorPath ? 0 : DoorAt);
        ASSERT_LT(At, Text.find(Window.string()));
        WriteManifest(*Manager, Text.replace(At, Each.From.size(), Each.To));
        WriteBytes(Door, "changed");
        WriteBytes(Window, "changed");
        Scene.Logs.clear();
        ASSERT_TRUE(Manager->LoadManifest());
        EXPECT_THAT(Strings(Manager->GetRegisteredFiles()), ElementsAre(Wide(Window)));
        EXPECT_THAT(LogMessages(3),
                    ::testing::Contains(L"Skipped a damaged manifest entry (" + Each.Damage + L"): " + Each.Named));

        const BackupOperationResult Undone = Manager->RestoreAllBackups();
        EXPECT_FALSE(Undone.Success);
        EXPECT_THAT(Strings(Undone.FailedFiles), ElementsAre(Each.Named));
        EXPECT_EQ(ReadBytes(Window), "window");
        EXPECT_EQ(ReadBytes(Door), "changed");
        // What it kept of the window is named after that.
        EXPECT_TRUE(Undone.Message.GetData().starts_with(
            L"Some files could not be restored. See FailedFiles for details. Not restored: " + Each.Named +
            L".\n\nThis undo may be partial: the backup session's manifest has entries that are damaged or unsafe to "
            L"act on, and their files are left as they are: " +
            Each.Named + L" (its manifest entry is damaged: " + Each.Damage + L"). Put those back by hand.\n\n"))
            << WideToUtf8(Undone.Message.GetData());
        // The manifest on disk stays as it was read, the damaged entry in it.
        EXPECT_NE(ReadBytes(Manifest(*Manager)).find(Each.To), std::string::npos);
    }
}

// What an undo keeps aside that may be someone's work is listed in the manifest on disk ("KeptFiles", with where it is
// kept) before the file it stood for changes; an undo that cannot list it leaves the file as it is, naming it. Every
// later undo names it, from the manifest read back too, and a commit keeps it. A damaged part of the list is left out,
// and the session is read all the same.
TEST_F(BackupManifestTest, WhatAnUndoKeepsIsListedBeforeTheFileChangesAndNamedUntilTheCommit)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
    RunWrites(*Manager, Door, "generated");
    WriteBytes(Door, "generated, and the user's work");
    const std::string Unlisted = ReadBytes(Manifest(*Manager));
    EXPECT_EQ(Unlisted.find("KeptFiles"), std::string::npos);

    // The listing cannot be written: the file is left as it is, named.
    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        return Operation == "WriteFile" && Path.ends_with(L"/manifest.json");
    };
    const BackupOperationResult Left = Manager->RestoreAllBackups();
    EXPECT_FALSE(Left.Success);
    EXPECT_THAT(Strings(Left.FailedFiles), ElementsAre(Wide(Door)));
    EXPECT_NE(Left.Message.GetData().find(Wide(Door) + L": what it holds was kept aside, but could not be listed in "
                                                       L"the backup session's manifest before it was replaced"),
              std::wstring::npos)
        << WideToUtf8(Left.Message.GetData());
    EXPECT_EQ(ReadBytes(Door), "generated, and the user's work");

    // Listed on disk before the file changes.
    std::string ListedWhenPutBack;
    Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
        if (Operation == "CopyFile" && Path == Wide(Door))
        {
            ListedWhenPutBack = ReadBytes(Manifest(*Manager));
        }
        return false;
    };
    const BackupOperationResult Undone = Manager->RestoreAllBackups();
    EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message.GetData());
    EXPECT_EQ(ReadBytes(Door), "door");
    ASSERT_EQ(Undone.KeptFiles.Num(), 1);
    const std::wstring KeptAs = Undone.KeptFiles[0].KeptAs.GetData();
    EXPECT_EQ(ReadBytes(PathOf(KeptAs)), "generated, and the user's work");
    const std::string Listing = "\"KeptFiles\": [\r\n    {\r\n      \"File\": \"" + WideToUtf8(Wide(Door)) +
                                "\",\r\n      \"Holds\": \"WorkAfterTheRun\",\r\n      \"KeptAs\": \"" +
                                WideToUtf8(KeptAs) + "\"\r\n    }\r\n  ]";
    EXPECT_NE(ListedWhenPutBack.find(Listing), std::string::npos) << ListedWhenPutBack;
    EXPECT_EQ(Manager->GetManifestBytes(), fs::file_size(Manifest(*Manager)));

    // Every later undo names it, after the manifest is read back too, until the commit, which keeps it.
    ASSERT_TRUE(Manager->LoadManifest());
    const BackupOperationResult Again = Manager->RestoreAllBackups();
    EXPECT_TRUE(Again.Success);
    ASSERT_EQ(Again.KeptFiles.Num(), 1);
    EXPECT_EQ(Again.KeptFiles[0].KeptAs.GetData(), KeptAs);
    EXPECT_NE(Again.Message.GetData().find(Wide(Door) + L" (kept as " + KeptAs + L")"), std::wstring::npos)
        << WideToUtf8(Again.Message.GetData());
    const std::string Written = ReadBytes(Manifest(*Manager));

    // A damaged element of the list is left out, logged, and the rest of the session read.
    std::string Damaged = Written;
    Damaged.replace(Damaged.find("\"WorkAfterTheRun\""), 17, "17");
    ExpectDamagedKeptFileLeftOut(*Manager, Damaged);
    WriteManifest(*Manager, Written);
    ASSERT_TRUE(Manager->LoadManifest());
    ASSERT_TRUE(Manager->CommitSession(true).Success);
    EXPECT_EQ(ReadBytes(PathOf(KeptAs)), "generated, and the user's work");
}

// A file the run made that the undo removed, once kept, is listed as removed ("Removed": true, which a list of replaced
// files never holds), and an undo of the session read back says it was removed, not replaced. A "Removed" that is no
// boolean damages its element, which is left out.
TEST_F(BackupManifestTest, AKeptFileTheUndoRemovedIsNamedRemovedAfterTheManifestIsReadBack)
{
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    const fs::path Gate = Root() / "Source/Game/Gate.h";
    ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Gate)).Success);
    RunWrites(*Manager, Gate, "generated");
    WriteBytes(Gate, "generated, and the user's work");
    const std::wstring Removed = L"These files the run made changed after it wrote them; the undo kept each as it was, "
                                 L"then removed it: " +
                                 Wide(Gate) + L" (kept as ";

    const BackupOperationResult Undone = Manager->RestoreAllBackups();
    EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message.GetData());
    EXPECT_FALSE(fs::exists(Gate));
    ASSERT_EQ(Undone.KeptFiles.Num(), 1);
    const std::wstring KeptAs = Undone.KeptFiles[0].KeptAs.GetData();
    EXPECT_EQ(Undone.Message.GetData(), Removed + KeptAs + L").");
    const std::string Written = ReadBytes(Manifest(*Manager));
    EXPECT_NE(Written.find("\"KeptAs\": \"" + WideToUtf8(KeptAs) + "\",\r\n      \"Removed\": true\r\n    }"),
              std::string::npos)
        << Written;
    EXPECT_EQ(Manager->GetManifestBytes(), fs::file_size(Manifest(*Manager)));

    ASSERT_TRUE(Manager->LoadManifest());
    const BackupOperationResult Again = Manager->RestoreAllBackups();
    EXPECT_TRUE(Again.Success);
    EXPECT_EQ(Again.Message.GetData(), Removed + KeptAs + L").");

    std::string Damaged = Written;
    Damaged.replace(Damaged.find("\"Removed\": true"), 15, "\"Removed\": \"yes\"");
    ExpectDamagedKeptFileLeftOut(*Manager, Damaged);
}
// The list of packages only words what an undo says of them: what of it cannot be true is left out, saying which
// list, and the session is read and undone all the same. A package is named once, as it was first listed; a file that
// is no package's (a source the session also backs up) is not taken for the package's; a damaged part of the list is
// left out and the undo says that packages may be missing from its note.
TEST_F(BackupManifestTest, WhatOfTheListOfPackagesCannotBeTrueIsLeftOutAndTheSessionIsUndoneAllTheSame)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Level = WriteProjectFile("Content/Castle.umap", "castle");
    const std::string Good = R"({"File": ")" + Level.string() + R"(", "Package": "/Game/Castle"})";
    struct Case
    {
        const char* What;
        std::string List;
        // The packages read back, "<package> <file>", and the damage the log and the undo name; "" when none.
        std::vector<std::wstring> Read;
        std::wstring Damage;
    };
    const std::wstring CastleRead = L"/Game/Castle " + Wide(Level);
    const std::vector<Case> Cases{
        {"a whole list", "[" + Good + "]", {CastleRead}, L""},
        {"a package listed twice", "[" + Good + R"(, {"File": "", "Package": "/Game/Castle"}])", {CastleRead}, L""},
        {"a source as a package's file",
         "[" + Good + R"(, {"File": ")" + Door.string() + R"(", "Package": "/Game/BP_Door"}])",
         {CastleRead, L"/Game/BP_Door "},
         L""},
        {"a list that is an object", "{}", {}, L"\"Packages\" is not an array of objects"},
        {"a list that is text", "\"/Game/Castle\"", {}, L"\"Packages\" is not an array of objects"},
        {"an element that is text", "[\"/Game/Door\", " + Good + "]", {CastleRead},
         L"an element of \"Packages\" is not an object"},
        {"an element that is a list", "[[], " + Good + "]", {CastleRead},
         L"an element of \"Packages\" is not an object"},
        {"a package name that is a number", R"([{"Package": 5, "File": ""}, )" + Good + "]", {CastleRead},
         L"\"Package\" of an element of \"Packages\" is not a string"},
        {"a file that is null", "[" + Good + R"(, {"File": null, "Package": "/Game/Door"}])", {CastleRead},
         L"\"File\" of an element of \"Packages\" is not a string"},
        {"a file that is an object", R"([{"File": {"a": 1}, "Package": "/Game/Door"}, )" + Good + "]", {CastleRead},
         L"\"File\" of an element of \"Packages\" is not a string"},
        {"an element that names no package", R"([{"File": ""}, )" + Good + "]", {CastleRead},
         L"an element of \"Packages\" names no package"},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Level)).Success);
        std::string Text = ReadBytes(Manifest(*Manager));
        Text.insert(Text.rfind('}'), ", \"Packages\": " + Each.List);
        WriteManifest(*Manager, Text);
        Scene.Logs.clear();

        ASSERT_TRUE(Manager->LoadManifest());

        std::vector<std::wstring> Read;
        for (const FBackedUpPackage& Package : Manager->GetBackedUpPackages())
        {
            Read.push_back(Package.Name.GetData() + L" " + Package.File.GetData());
        }
        EXPECT_EQ(Read, Each.Read);
        const std::vector<std::wstring> Logged = LogMessages(3);
        EXPECT_EQ(std::find(Logged.begin(), Logged.end(),
                            L"Left out part of the manifest's list of packages: " + Each.Damage) != Logged.end(),
                  !Each.Damage.empty());
        WriteBytes(Door, "door, as the run left it");
        WriteBytes(Level, "castle, saved after the run");
        const BackupOperationResult Undone = Manager->RestoreAllBackups();
        EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message.GetData());
        EXPECT_EQ(ReadBytes(Door), "door");
        EXPECT_EQ(ReadBytes(Level), "castle");
        const std::wstring Message = Undone.Message.GetData();
        if (!Each.Read.empty())
        {
            // Each package named once; the one whose listed file is a source is not on disk again.
            EXPECT_TRUE(Message.starts_with(L"The run's packages are on disk again as they were before it, but the "
                                            L"editor still holds them as the run left them; reload them without "
                                            L"saving: /Game/Castle"))
                << WideToUtf8(Message);
            EXPECT_EQ(Message.find(L"/Game/Castle", Message.find(L"/Game/Castle") + 1), std::wstring::npos);
        }
        EXPECT_EQ(Message.find(L"/Game/BP_Door (no file of it is known)") != std::wstring::npos,
                  Each.Read.size() == 2);
        EXPECT_EQ(Message.find(L"Part of the backup session's list of packages could not be read (" + Each.Damage +
                               L"), so this note may leave packages of the run out: reload every package the run "
                               L"changed without saving.") != std::wstring::npos,
                  !Each.Damage.empty())
            << WideToUtf8(Message);
        Manager->CommitSession(true);
    }
}

// A manifest's files lie in few folders: reading it resolves each folder once, however many files it lists there, so
// that reading one of many entries costs what its entries take.
TEST_F(BackupManifestTest, ReadingAManifestResolvesEachFolderOfItsFilesOnce)
{
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
    std::string Entries;
    std::string Order;
    for (int32_t Index = 0; Index < 200; ++Index)
    {
        const std::string Path = R() + (Index % 2 == 0 ? "/Content/A" : "/Source/Game/A") + std::to_string(Index);
        Entries += (Index > 0 ? "," : "") + EntryJson(Path, "");
        Order += (Index > 0 ? ",\"" : "\"") + Path + "\"";
    }
    WriteManifest(*Manager, "{\"BackupEntries\": [" + Entries + "], \"ModificationOrder\": [" + Order + "]}");
    Files->Calls.clear();

    ASSERT_TRUE(Manager->LoadManifest());

    EXPECT_EQ(Manager->GetRegisteredFiles().Num(), 200);
    // The project folder, the backup root, and the two folders of the files.
    EXPECT_EQ(std::count_if(Files->Calls.begin(), Files->Calls.end(),
                            [](const std::string& Call) { return Call.starts_with("ResolvePath "); }),
              4);
}

TEST_F(BackupManifestTest, MissingManifestLoadsNothingQuietly)
{
    const std::shared_ptr<FileBackupManager> Fresh = MakeManager();
    EXPECT_FALSE(Fresh->LoadManifest()) << "no session folder yet";
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(true));
    Scene.Logs.clear();
    EXPECT_FALSE(Manager->LoadManifest());
    EXPECT_TRUE(Scene.Logs.empty());
}

// A registration is not done until its entry is in the manifest on disk: one whose manifest cannot be written fails and
// leaves nothing of itself in the session, alone or in a batch, and its file is not to change. The session's first copy
// is listed in a manifest on disk before it is made.
TEST_F(BackupManifestTest, ARegistrationWhoseManifestCannotBeWrittenFails)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Gate = WriteProjectFile("Source/Game/Gate.h", "gate");
    const fs::path Fresh = Root() / "Source/Game/Fresh.h";
    const auto CountCalls = [&](const std::string& Operation) {
        return std::count_if(Files->Calls.begin(), Files->Calls.end(),
                             [&](const std::string& Call) { return Call.starts_with(Operation + " "); });
    };
    struct Case
    {
        const char* What;
        // Manifest writes that succeed before they fail.
        int32_t Writes;
        bool bBatch;
    };
    const Case Cases[] = {
        {"no manifest can be written", 0, false},
        {"the manifest that lists the first copy is written, the next registration's is not", 1, false},
        {"a batch whose manifest cannot be written at its end", 1, true},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        fs::remove_all(BackupRoot());
        const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(false));
        const std::wstring ManifestPath = Wide(Manifest(*Manager));
        int32_t Written = 0;
        Files->FailWhen = [&](const std::string& Operation, const std::wstring& Path) {
            return Operation == "WriteFile" && Path == ManifestPath && ++Written > Each.Writes;
        };
        const int64_t CopiesBefore = CountCalls("CopyFile");
        Scene.Logs.clear();
        BackupOperationResult Result;
        // The file whose registration fails, and what the session holds then.
        std::wstring Failed = Wide(Door);
        std::vector<std::wstring> Kept;
        if (Each.bBatch)
        {
            // The first copy's registration is on disk before its copy is made; the new file's waits for the batch.
            FileBackupManager::ManifestBatch Batch(*Manager);
            ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
            ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Fresh)).Success);
            Result = Batch.End();
            Failed = Wide(Fresh);
            Kept = {Wide(Door)};
            EXPECT_THAT(Strings(Result.FailedFiles), ElementsAre(Wide(Fresh)));
        }
        else
        {
            if (Each.Writes > 0)
            {
                ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(Door)).Success);
                Failed = Wide(Gate);
                Kept = {Wide(Door)};
            }
            Result = Manager->RegisterFileForBackup(Failed);
            EXPECT_TRUE(Result.BackedUpFiles.IsEmpty());
        }
        EXPECT_FALSE(Result.Success);
        EXPECT_EQ(Result.Message.GetData(), L"Failed to save backup manifest: " + ManifestPath +
                                                L" could not be written, so these files are not backed up: " + Failed);
        EXPECT_THAT(LogMessages(2), ::testing::Contains(L"Failed to save manifest: " + ManifestPath +
                                                        L" could not be written"));
        EXPECT_EQ(Strings(Manager->GetRegisteredFiles()), Kept);
        EXPECT_EQ(Manager->GetTotalBackupSize(), Kept.empty() ? 0u : 4u);
        // The manifest on disk is what the session holds, and its size is known.
        if (Kept.empty())
        {
            EXPECT_FALSE(fs::exists(Manifest(*Manager)));
            EXPECT_EQ(Manager->GetManifestBytes(),
                      BackupManifest::EmptyBytes(Manager->GetSessionId(), Manager->GetSessionDirectory(), 0,
                                                 Manager->GetConfiguration()));
        }
        else
        {
            EXPECT_EQ(Manager->GetManifestBytes(), fs::file_size(Manifest(*Manager)));
            EXPECT_EQ(ReadBytes(Manifest(*Manager)).find(WideToUtf8(Failed)), std::string::npos);
        }
        // No copy is made before a manifest lists it, and a copy made for a registration that failed is removed.
        EXPECT_EQ(CountCalls("CopyFile") - CopiesBefore, Each.Writes + (Failed == Wide(Gate) ? 1 : 0));
        EXPECT_FALSE(fs::exists(PathOf(Manager->GetBackupPath(Failed))));

        // A list fails where the manifest does not take its paths; once it can be written, they are registered.
        QRFY_TArray<QRFY_FString> List;
        List.Add(QRFY_FString(Wide(Gate)));
        List.Add(QRFY_FString(Wide(Fresh)));
        const BackupOperationResult Listed = Manager->RegisterFilesForBackup(List);
        EXPECT_FALSE(Listed.Success);
        EXPECT_THAT(Strings(Listed.FailedFiles), ::testing::UnorderedElementsAre(Wide(Gate), Wide(Fresh)));
        EXPECT_TRUE(Listed.RestoredFiles.IsEmpty());
        Files->FailWhen = nullptr;
        ASSERT_TRUE(Manager->RegisterFilesForBackup(List).Success);
        EXPECT_NE(ReadBytes(Manifest(*Manager)).find(WideToUtf8(Wide(Fresh))), std::string::npos);
        EXPECT_EQ(Manager->GetManifestBytes(), fs::file_size(Manifest(*Manager)));
        Manager->CommitSession(true);
    }
}

// The manifest's size is known exactly without writing it, whatever its paths hold, so that a session never writes
// one it could not read back.
TEST_F(BackupManifestTest, ItsSizeIsKnownExactlyWithoutWritingIt)
{
    const std::shared_ptr<FileBackupManager> Manager = BeginManager(Config(true));
    const auto Written = [&] { return static_cast<uint64_t>(fs::file_size(Manifest(*Manager))); };
    for (const std::string Name : {"Door.h", "Quote\"Back\\slash.h", "Tab\tBell\x07.h", "Tür-门.h", "New.h"})
    {
        const fs::path File = Root() / "Source/Game" / Name;
        if (Name != "New.h")
        {
            WriteBytes(File, std::string(Name.size() * 997, 'x'));
        }
        ASSERT_TRUE(Manager->RegisterFileForBackup(Wide(File)).Success) << Name;
        EXPECT_EQ(Manager->GetManifestBytes(), Written()) << Name;
    }
    WriteBytes(Root() / "Source/Game/New.h", "new");
    Manager->RestoreAllBackups();
    EXPECT_EQ(Manager->GetManifestBytes(), Written());

    // Every number at its widest, every state, a root that needs escaping.
    BackupConfig Configuration = Config(true);
    Configuration.BackupRootDirectory = L"/p/\"Back\\ups\"/\x01/";
    Configuration.MaxBackupsToRetain = -7;
    std::map<QRFY_FString, BackupEntry> Entries;
    QRFY_TArray<QRFY_FString> Order;
    uint64_t Parts = BackupManifest::EmptyBytes(L"0123abcd", L"/p/Session/", UINT64_MAX, Configuration);
    EXPECT_EQ(Parts, BackupManifest::Write(L"0123abcd", L"/p/Session/", UINT64_MAX, Configuration, Entries, Order).size());
    for (const EBackupEntryState State : {EBackupEntryState::None, EBackupEntryState::Registered,
                                          EBackupEntryState::Restored, EBackupEntryState::Failed})
    {
        BackupEntry Entry;
        Entry.OriginalPath = QRFY_FString::Printf(L"/p/%d\r\n\"ü\".h", static_cast<int32_t>(State));
        Entry.BackupPath = L"/p/Session/\\copy";
        Entry.ContentHash = L"ffffffffffffffff";
        Entry.OriginalSize = UINT64_MAX;
        Entry.OriginalTimestamp = 1700000000;
        Entry.FileExistedBeforeBackup = true;
        Entry.State = State;
        // What the run wrote, where it is known; where a link on its way leads, where one does.
        Entry.WrittenHash = QRFY_FString(State == EBackupEntryState::Registered ? L"0123456789abcdef" : L"");
        Entry.LinkTarget = QRFY_FString(State == EBackupEntryState::Restored ? L"/p/Real/\"\u00fc\".h" : L"");
        Parts += (Entries.empty() ? BackupManifest::FirstElementBytes : 0) + BackupManifest::EntryBytes(Entry) +
                 (Order.IsEmpty() ? BackupManifest::FirstElementBytes : 0) + BackupManifest::OrderBytes(Entry.OriginalPath);
        Order.Add(Entry.OriginalPath);
        Entries.emplace(Entry.OriginalPath, Entry);
        EXPECT_EQ(Parts,
                  BackupManifest::Write(L"0123abcd", L"/p/Session/", UINT64_MAX, Configuration, Entries, Order).size());
    }
    // The list of packages adds its own share, whatever else the manifest holds.
    const std::vector<FBackedUpPackage> Packages{{L"/Game/\"Door\"\t", L"/p/Content/T\u00fcr\\.uasset"},
                                                 {L"/Game/Gone", L""}};
    EXPECT_EQ(BackupManifest::PackagesBytes({}), 0u);
    EXPECT_EQ(
        Parts + BackupManifest::PackagesBytes(Packages),
        BackupManifest::Write(L"0123abcd", L"/p/Session/", UINT64_MAX, Configuration, Entries, Order, Packages).size());
    // So does the list of what undos kept aside.
    const std::vector<FKeptFile> Kept{{L"/p/\"Door\".h", L"/p/Session/Replaced/\\door", FKeptFile::EHolds::APackage},
                                      {L"/p/T\u00fcr.h", L"/p/Session/Replaced/t", FKeptFile::EHolds::NotKnown},
                                      {L"/p/Gate.h", L"/p/Session/Replaced/g", FKeptFile::EHolds::WorkAfterTheRun},
                                      {L"/p/New.h", L"/p/Session/Replaced/n", FKeptFile::EHolds::WorkAfterTheRun, true}};
    EXPECT_EQ(BackupManifest::KeptFilesBytes({}), 0u);
    EXPECT_EQ(
        Parts + BackupManifest::PackagesBytes(Packages) + BackupManifest::KeptFilesBytes(Kept),
        BackupManifest::Write(L"0123abcd", L"/p/Session/", UINT64_MAX, Configuration, Entries, Order, Packages, Kept)
            .size());

    // The bound's arithmetic: an ordinary file of a large run (a 100-byte path, its copy in a 60-byte session folder)
    // takes about 650 bytes, one at the longest paths (260 bytes, its copy in a 150-byte session folder) about 1,250.
    // The bound holds the files of a run over 30,000 Blueprints and 6,000 types (two each, the build rules aside)
    // five times over, or twice over at the longest paths.
    const auto ShareOf = [](std::size_t PathBytes, std::size_t FolderBytes) {
        BackupEntry File;
        File.OriginalPath = QRFY_FString(L"/" + std::wstring(PathBytes - 1, L'a'));
        File.BackupPath = QRFY_FString(std::wstring(FolderBytes, L's') + L"__" + std::wstring(PathBytes - 1, L'a'));
        File.ContentHash = L"0123456789abcdef";
        File.OriginalSize = 40000;
        File.OriginalTimestamp = 1700000000;
        File.FileExistedBeforeBackup = true;
        File.State = EBackupEntryState::Registered;
        return BackupManifest::EntryBytes(File) + BackupManifest::OrderBytes(File.OriginalPath);
    };
    const uint64_t Ordinary = ShareOf(100, 60);
    EXPECT_GT(Ordinary, 600u);
    EXPECT_LT(Ordinary, 700u);
    const uint64_t Longest = ShareOf(260, 150);
    EXPECT_GT(Longest, 1200u);
    EXPECT_LT(Longest, 1300u);
    constexpr uint64_t LargeRunFiles = 2 * (30000 + 6000);
    EXPECT_GT(BackupManifest::MaxFileBytes / Ordinary, 5 * LargeRunFiles);
    EXPECT_GT(BackupManifest::MaxFileBytes / Longest, 2 * LargeRunFiles);
}

// A registration that would make the manifest larger than the bound is refused, and the manifest on disk stays within
// it; room reserved for a file to come is not taken by others.
TEST_F(BackupManifestTest, ARegistrationThatWouldPassTheBoundIsRefused)
{
    const fs::path Door = WriteProjectFile("Source/Game/Door.h", "door");
    const fs::path Window = WriteProjectFile("Source/Game/Window.h", "window");
    const fs::path New = Root() / "Source/Game/New.h";
    const fs::path Extra = Root() / "Source/Game/Extra.h";
    // What the three take, measured in a session of the same length of folder path.
    uint64_t Needed = 0;
    {
        const std::shared_ptr<FileBackupManager> Measure = BeginManager(Config(false));
        for (const fs::path& File : {Door, Window, New})
        {
            ASSERT_TRUE(Measure->RegisterFileForBackup(Wide(File)).Success);
        }
        Needed = Measure->GetManifestBytes();
        ASSERT_TRUE(Measure->CommitSession(true).Success);
    }
    const auto Refusal = [](uint64_t Bound) {
        return L"Backup manifest size limit exceeded: the manifest of a backup session may take at most " +
               std::to_wstring(Bound) + L" bytes";
    };
    const auto Paths = [](const std::wstring& Path) {
        QRFY_TArray<QRFY_FString> List;
        List.Add(QRFY_FString(Path));
        return List;
    };
    for (const bool bReserve : {false, true})
    {
        SCOPED_TRACE(bReserve ? "with the window reserved" : "without a reservation");
        const uint64_t Bound = Needed + (bReserve ? 200 : 0);
        FileBackupManager Manager(&StandIn::Engine::Get(), Files, Bound);
        ASSERT_TRUE(Manager.BeginSession(Config(false)).Success);
        if (bReserve)
        {
            ASSERT_TRUE(Manager.ReserveManifestRoom(Paths(Wide(Window))).Success);
            const uint64_t Kept = Manager.GetManifestBytesWithRoomKept();
            EXPECT_LE(Kept, Bound);
            const BackupOperationResult TooMuch = Manager.ReserveManifestRoom(Paths(L"/" + std::wstring(1000, L'x')));
            EXPECT_FALSE(TooMuch.Success);
            EXPECT_EQ(Manager.GetManifestBytesWithRoomKept(), Kept);
            const std::wstring Prefix = Refusal(Bound) + L", and with room for 1 more files it would take up to ";
            ASSERT_TRUE(TooMuch.Message.GetData().starts_with(Prefix)) << WideToUtf8(TooMuch.Message.GetData());
            EXPECT_GT(std::stoull(TooMuch.Message.GetData().substr(Prefix.size())), Kept + 1000);
        }
        for (const fs::path& File : bReserve ? std::vector<fs::path>{Door, New, Extra, Window}
                                              : std::vector<fs::path>{Door, Window, New, Extra})
        {
            const BackupOperationResult Registered = Manager.RegisterFileForBackup(Wide(File));
            EXPECT_EQ(Registered.Success, File != Extra) << File;
            EXPECT_EQ(Registered.Message.GetData(), File == Extra ? Refusal(Bound) : L"") << File;
        }
        EXPECT_EQ(Manager.GetRegisteredFiles().Num(), 3);
        EXPECT_LE(fs::file_size(Manifest(Manager)), Bound);
        EXPECT_EQ(fs::file_size(Manifest(Manager)), Manager.GetManifestBytes());
        if (!bReserve)
        {
            EXPECT_EQ(Manager.GetManifestBytes(), Bound);
            EXPECT_EQ(Manager.RegisterFileForBackup(Wide(Extra)).Message.GetData(), Refusal(Bound));
        }
        ASSERT_TRUE(Manager.CommitSession(true).Success);
    }
}
