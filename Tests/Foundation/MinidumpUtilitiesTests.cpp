#include "Foundation/MinidumpUtilities.h"
#include "MinidumpTestSupport.h"
#include "StandInHost/Defaults/DefaultEngine.h"
#include "Support/FailingAllocation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Quorify;

// minizip keeps the central header it allocated for an entry whose local header cannot be
// written (it frees it only when the entry is closed, and a failed entry is never open): a
// known leak of the library on that failure path, which the leak checker is told about.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer calls this hook at startup; each line of the returned text names a function,
    // and leaks allocated under it go unreported.
    return "leak:zipOpenNewFileInZip4_64\n";
}

namespace
{
namespace fs = std::filesystem;

// The progress events when the dump itself fails: the capture frame is shown and the task finishes
// with no archiving frame, unlike the five events of a successful report.
std::vector<std::wstring> ProgressOfAFailedDump()
{
    return {L"Initialize", L"MakeDialog", L"Frame:Capturing crash dump data...", L"Finish"};
}

// A missing or foreign extension becomes .zip for the archive and .dmp for the dump, and only the
// last extension is swapped, so R.zip.txt gives R.zip.zip. A .zip or .dmp in any case is kept for
// its own file and replaced in lower case for the other. The entry is the dump's file name alone,
// turned from UTF-8 into wide text. With the fixture's platform, the default names land in Folder.
TEST_F(MinidumpReportTest, ResolvesArchiveDumpAndEntryFromTheGivenPath)
{
    struct Case
    {
        const char* Given; // below Folder; null for the default
        const char* Archive;
        const char* Dump;
        const wchar_t* Entry;
    };
    const Case Cases[] = {
        {nullptr, "QuorifyCore.zip", "QuorifyCore.dmp", L"QuorifyCore.dmp"},
        {"report", "report.zip", "report.dmp", L"report.dmp"},
        {"R.ZIP", "R.ZIP", "R.dmp", L"R.dmp"},
        {"R.DMP", "R.zip", "R.DMP", L"R.DMP"},
        {"R.txt", "R.zip", "R.dmp", L"R.dmp"},
        {"R.zip.txt", "R.zip.zip", "R.zip.dmp", L"R.zip.dmp"},
        {"Caf\xC3\xA9/r\xC3\xA9sum\xC3\xA9", "Caf\xC3\xA9/r\xC3\xA9sum\xC3\xA9.zip",
         "Caf\xC3\xA9/r\xC3\xA9sum\xC3\xA9.dmp", L"r\u00e9sum\u00e9.dmp"},
    };
    for (const Case& Each : Cases)
    {
        // Given is kept in a named string so that its c_str() stays valid during the call; the
        // default case passes a null pointer, not an empty string.
        const std::wstring Given = Each.Given != nullptr ? Wide(Folder / Each.Given) : std::wstring();
        const MinidumpPaths Paths = MinidumpUtilities::ResolveMinidumpPaths(Each.Given != nullptr ? Given.c_str()
                                                                                                  : nullptr);
        const char* Label = Each.Given != nullptr ? Each.Given : "(default)";
        EXPECT_EQ(Paths.ArchivePath, Wide(Folder / Each.Archive)) << Label;
        EXPECT_EQ(Paths.DumpPath, Wide(Folder / Each.Dump)) << Label;
        EXPECT_EQ(Paths.EntryName, Each.Entry) << Label;
    }
}

// Without a platform installed, the default archive goes next to the shared library itself, which
// the test finds in the process's memory map by its file name.
TEST(MinidumpPathsTest, DefaultArchiveLiesBesideTheLoadedModule)
{
    // Where the loader put the module, as the process's memory map tells.
    fs::path ModuleFile;
    std::ifstream Maps("/proc/self/maps");
    // The loop stops at the first mapping whose path ends in the library's name.
    for (std::string Line; std::getline(Maps, Line) && ModuleFile.empty();)
    {
        // A maps line carries its path from the first slash onward, after the address, mode,
        // offset, device and inode fields.
        const std::size_t Slash = Line.find('/');
        // 18 is the length of "/libQuorifyCore.so", which is checked as a suffix so that other
        // mappings whose paths merely contain it are skipped.
        if (Slash != std::string::npos && Line.size() >= 18 &&
            Line.compare(Line.size() - 18, 18, "/libQuorifyCore.so") == 0)
        {
            ModuleFile = Line.substr(Slash);
        }
    }
    ASSERT_FALSE(ModuleFile.empty());

    MinidumpPlatform* Previous = SetMinidumpPlatform(nullptr);
    const MinidumpPaths Paths = MinidumpUtilities::ResolveMinidumpPaths(nullptr);
    SetMinidumpPlatform(Previous);

    const fs::path Archive(WideToUtf8(Paths.ArchivePath));
    // fs::equivalent compares the directories on disk, so different spellings of the same folder
    // still match.
    EXPECT_TRUE(fs::equivalent(Archive.parent_path(), ModuleFile.parent_path())) << Archive;
    EXPECT_EQ(Archive.filename(), "QuorifyCore.zip");
    EXPECT_EQ(fs::path(WideToUtf8(Paths.DumpPath)), Archive.parent_path() / "QuorifyCore.dmp");
    EXPECT_EQ(Paths.EntryName, L"QuorifyCore.dmp");
}

TEST_F(MinidumpReportTest, SuccessLeavesOnlyTheArchiveWithTheDumpAsItsDeflatedEntry)
{
    EXPECT_TRUE(MinidumpUtilities::GenerateMinidump(Base.c_str(), L"Boom"));

    EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{"report.zip"});
    EXPECT_EQ(PermissionsOf(Folder / "report.zip"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_GE(Platform.DumpBytes.size(), 4u);
    EXPECT_EQ(Platform.DumpBytes.substr(0, 4), "MDMP");

    const ArchiveContents Archive = ReadArchive(Folder / "report.zip");
    ASSERT_TRUE(Archive.bOpened);
    EXPECT_EQ(Archive.EntryCount, 1u);
    EXPECT_EQ(Archive.EntryName, "report.dmp");
    EXPECT_TRUE(Archive.bContentRead);
    EXPECT_EQ(Archive.Content, Platform.DumpBytes);
    // Method 8 is deflate in the zip format.
    EXPECT_EQ(Archive.Info.compression_method, 8u);
    EXPECT_EQ(Archive.Info.flag, 2u); // maximum compression; the name is not marked as UTF-8
    EXPECT_EQ(Archive.Info.size_file_extra, 0u);
    EXPECT_EQ(Archive.Info.size_file_comment, 0u);
    EXPECT_EQ(Archive.GlobalCommentSize, 0u);
    EXPECT_EQ(Archive.Info.internal_fa, 0u);
    EXPECT_EQ(Archive.Info.external_fa, 0u);
    EXPECT_EQ(Archive.Info.tmu_date.tm_year, 2024u);
    EXPECT_EQ(Archive.Info.tmu_date.tm_mon, 2u);
    EXPECT_EQ(Archive.Info.tmu_date.tm_mday, 9u);
    EXPECT_EQ(Archive.Info.tmu_date.tm_hour, 17u);
    EXPECT_EQ(Archive.Info.tmu_date.tm_min, 45u);
    EXPECT_EQ(Archive.Info.tmu_date.tm_sec, 38u);

    ASSERT_EQ(Scene.Dialogs.size(), 1u);
    EXPECT_EQ(Scene.Dialogs[0].Category, 1);
    EXPECT_EQ(Scene.Dialogs[0].Buttons, 0);
    EXPECT_EQ(Scene.Dialogs[0].Title, L"Quorify Exception");
    EXPECT_EQ(Scene.Dialogs[0].Message, L"Quorify threw an exception. Minidump archive generated at:\n" + ArchivePath +
                                            L"\n\nArchive entry:\nreport.dmp\n\nException message:\nBoom"
                                            L"\n\nPlease send this zip file to Pelmora.");

    ASSERT_EQ(Scene.ProgressTasks.size(), 1u);
    const StandIn::ProgressRecord& Progress = *Scene.ProgressTasks[0];
    // Two steps: one frame for capturing the dump and one for archiving it.
    EXPECT_EQ(Progress.Steps, 2);
    EXPECT_EQ(Progress.FirstMessage, L"Creating crash dump at " + ArchivePath + L"...");
    EXPECT_TRUE(Progress.bShowDialog);
    EXPECT_EQ(Progress.Events,
              (std::vector<std::wstring>{L"Initialize", L"MakeDialog", L"Frame:Capturing crash dump data...",
                                         L"Frame:Archiving crash dump to " + ArchivePath + L"...", L"Finish"}));
}

// A null message drops the whole section, an empty one keeps its heading, and text with a percent
// sign and a newline comes through as written, so it is not used as a format.
TEST_F(MinidumpReportTest, TheMessageSectionFollowsTheGivenMessage)
{
    const std::wstring Head = L"Quorify threw an exception. Minidump archive generated at:\n" + ArchivePath +
                              L"\n\nArchive entry:\nreport.dmp";
    const std::wstring Tail = L"\n\nPlease send this zip file to Pelmora.";
    struct Case
    {
        const wchar_t* Message;
        std::wstring Section;
    };
    const Case Cases[] = {
        {nullptr, L""},
        {L"", L"\n\nException message:\n"},
        {L"Value 100%s is\nbad", L"\n\nException message:\nValue 100%s is\nbad"},
    };
    for (const Case& Each : Cases)
    {
        ForgetRecords();
        EXPECT_TRUE(MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, Each.Message));
        ASSERT_EQ(Scene.Dialogs.size(), 1u);
        EXPECT_EQ(Scene.Dialogs[0].Message, Head + Each.Section + Tail);
        // A later report with the same paths replaces the archive.
        EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{"report.zip"});
        EXPECT_EQ(ReadArchive(Folder / "report.zip").Content, Platform.DumpBytes);
    }
}

// Stale files that are open to everyone are replaced by owner-only files, whether the archive
// fails or succeeds.
TEST_F(MinidumpReportTest, EarlierFilesAreReplacedByFilesForTheOwnerOnly)
{
    std::ofstream(Folder / "report.zip") << "not an archive";
    // The old dump is longer than the new one so that any leftover tail of it would show up in
    // ReadBytes.
    std::ofstream(Folder / "report.dmp") << "an older dump, longer than the new one will be..........";
    fs::permissions(Folder / "report.zip", fs::perms::all);
    fs::permissions(Folder / "report.dmp", fs::perms::all);
    Platform.DumpContent = "new dump";
    Platform.bFailCreateArchive = true;

    EXPECT_FALSE(MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, nullptr));
    // With the archive failing, the stale zip is gone as well and only the new raw dump is left.
    EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{"report.dmp"});
    EXPECT_EQ(ReadBytes(Folder / "report.dmp"), "new dump");
    EXPECT_EQ(PermissionsOf(Folder / "report.dmp"), fs::perms::owner_read | fs::perms::owner_write);

    Platform.bFailCreateArchive = false;
    std::ofstream(Folder / "report.zip") << "not an archive";
    fs::permissions(Folder / "report.zip", fs::perms::all);
    EXPECT_TRUE(MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, nullptr));
    EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{"report.zip"});
    EXPECT_EQ(PermissionsOf(Folder / "report.zip"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadArchive(Folder / "report.zip").Content, "new dump");
}

// A link planted where the report writes is replaced by a new file of the owner's; the file it points to keeps its
// content and its mode.
TEST_F(MinidumpReportTest, LinksPlantedAtTheReportPathsAreReplacedNotFollowed)
{
    // The target lies outside Folder, so a followed link would change a file that the report must
    // not touch.
    const fs::path Victim = Scene.Project.Root() / "victim.txt";
    for (const char* Planted : {"report.dmp", "report.zip"})
    {
        std::ofstream(Victim) << "precious";
        fs::permissions(Victim, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::create_symlink(Victim, Folder / Planted);
        Platform.DumpContent = "dump";
        // With the archive failing the raw dump stays, to be looked at.
        Platform.bFailCreateArchive = std::string(Planted) == "report.dmp";

        MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, nullptr);
        EXPECT_EQ(ReadBytes(Victim), "precious") << Planted;
        EXPECT_EQ(PermissionsOf(Victim), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << Planted;
        // The file that remains depends on whether the archive was made to fail in this case.
        const fs::path Written = Folder / (Platform.bFailCreateArchive ? "report.dmp" : "report.zip");
        EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{Written.filename().string()}) << Planted;
        // symlink_status does not follow links, so this checks that the link itself was replaced
        // by a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Written))) << Planted;
        EXPECT_EQ(PermissionsOf(Written), fs::perms::owner_read | fs::perms::owner_write) << Planted;

        // Removing the result and resetting the switches lets the next iteration plant its link in
        // an empty folder.
        fs::remove(Written);
        Platform.ResetSwitches();
    }
}

// Whatever stage of archiving fails, the raw dump stays byte for byte with owner-only mode, any
// partial archive is removed, and the dialog switches to the raw-dump text.
TEST_F(MinidumpReportTest, AnArchiveFailureLeavesTheRawDumpAndSaysSo)
{
    struct Case
    {
        const char* Name;
        std::function<void(TestMinidumpPlatform&)> Break;
    };
    // By the case names, a byte limit of 0 refuses the entry header, while 1000 lets the header
    // through and then refuses the data.
    const Case Cases[] = {
        {"archive not creatable", [](TestMinidumpPlatform& P) { P.bFailCreateArchive = true; }},
        {"entry header not writable", [](TestMinidumpPlatform& P) { P.ArchiveByteLimit = 0; }},
        {"data not writable", [](TestMinidumpPlatform& P) { P.ArchiveByteLimit = 1000; }},
        {"archive not closable", [](TestMinidumpPlatform& P) { P.bFailCloseArchive = true; }},
        {"dump not readable", [](TestMinidumpPlatform& P) { P.bFailReadDump = true; }},
    };
    const std::string Dump = NoiseBytes(300000);
    for (const Case& Each : Cases)
    {
        ForgetRecords();
        Platform.DumpContent = Dump;
        Each.Break(Platform);

        EXPECT_FALSE(MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, L"Boom")) << Each.Name;
        EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{"report.dmp"}) << Each.Name;
        // EXPECT_TRUE on the comparison keeps a failure from printing 300000 bytes.
        EXPECT_TRUE(ReadBytes(Folder / "report.dmp") == Dump) << Each.Name;
        EXPECT_EQ(PermissionsOf(Folder / "report.dmp"), fs::perms::owner_read | fs::perms::owner_write) << Each.Name;
        ASSERT_EQ(Scene.Dialogs.size(), 1u) << Each.Name;
        EXPECT_EQ(Scene.Dialogs[0].Message,
                  L"Quorify threw an exception. Minidump was generated but could not be archived. Raw dump saved at:\n" +
                      DumpPath + L"\n\nArchive creation failed for:\n" + ArchivePath +
                      L"\n\nException message:\nBoom\n\nPlease send this zip file to Pelmora.")
            << Each.Name;
        EXPECT_EQ(Scene.Dialogs[0].Title, L"Quorify Exception") << Each.Name;
        ASSERT_EQ(Scene.ProgressTasks.size(), 1u) << Each.Name;
        // The progress task still reaches Finish on the failure path.
        EXPECT_EQ(Scene.ProgressTasks[0]->Events.back(), L"Finish") << Each.Name;

        fs::remove(Folder / "report.dmp");
        Platform.ResetSwitches();
    }
}

// When the dump cannot be created or written, WriteMinidump reports false while GenerateMinidump
// still returns true, both for a given path and for the default. No file or dialog remains, and
// each of the three calls leaves its own progress task.
TEST_F(MinidumpReportTest, ADumpThatCannotBeWrittenLeavesNothingAndShowsNothing)
{
    const std::function<void(TestMinidumpPlatform&)> Breaks[] = {
        [](TestMinidumpPlatform& P) { P.bFailCreateDump = true; },
        [](TestMinidumpPlatform& P) { P.bFailWriteDump = true; },
    };
    for (const auto& Break : Breaks)
    {
        ForgetRecords();
        Break(Platform);

        EXPECT_FALSE(MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, L"Boom"));
        EXPECT_TRUE(MinidumpUtilities::GenerateMinidump(Base.c_str(), L"Boom"));
        EXPECT_TRUE(MinidumpUtilities::GenerateMinidump(nullptr, L"Boom"));

        EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{});
        EXPECT_TRUE(Scene.Dialogs.empty());
        ASSERT_EQ(Scene.ProgressTasks.size(), 3u);
        for (const auto& Progress : Scene.ProgressTasks)
        {
            EXPECT_EQ(Progress->Events, ProgressOfAFailedDump());
        }
        Platform.ResetSwitches();
    }
}

// One refused allocation of exactly ArchiveChunkSize bytes must turn into an archive failure that
// leaves the raw dump.
TEST_F(MinidumpReportTest, NoMemoryForTheArchiveIsAnArchiveFailure)
{
    // The module's allocations go to the host, which refuses the archive's chunk buffer.
    Platform.DumpContent = "dump";
    FailNextHostAllocations(1, MinidumpUtilities::ArchiveChunkSize);

    EXPECT_FALSE(MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, L"Boom"));
    // No pending failure means the report really asked the host for a block of that size.
    EXPECT_EQ(PendingHostAllocationFailures(), 0u);

    EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{"report.dmp"});
    ASSERT_EQ(Scene.ProgressTasks.size(), 1u);
    EXPECT_EQ(Scene.ProgressTasks[0]->Events.back(), L"Finish");
    ASSERT_EQ(Scene.Dialogs.size(), 1u);
    EXPECT_EQ(Scene.Dialogs[0].Message,
              L"Quorify threw an exception. Minidump was generated but could not be archived. Raw dump saved at:\n" +
                  DumpPath + L"\n\nArchive creation failed for:\n" + ArchivePath +
                  L"\n\nException message:\nBoom\n\nPlease send this zip file to Pelmora.");
}

// The sizes cover an empty dump, one byte, sizes just below, at and just above 65536, and a large
// dump.
TEST_F(MinidumpReportTest, DumpsOfAnySizeArchiveAndReadBack)
{
    for (const std::size_t Size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                   std::size_t{65537}, std::size_t{300000}})
    {
        Platform.DumpContent = NoiseBytes(Size);
        EXPECT_TRUE(MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, nullptr)) << Size;
        const ArchiveContents Archive = ReadArchive(Folder / "report.zip");
        EXPECT_EQ(Archive.EntryCount, 1u) << Size;
        EXPECT_TRUE(Archive.bContentRead) << Size;
        EXPECT_EQ(Archive.Info.uncompressed_size, Size);
        EXPECT_TRUE(Archive.Content == *Platform.DumpContent) << Size;
        EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{"report.zip"}) << Size;
    }
}

// With no host engine set, the report does nothing: no files, no dialog and no progress task,
// while GenerateMinidump still returns true.
TEST_F(MinidumpReportTest, NothingHappensWhileNoEngineHandleIsSet)
{
    GSharedHostEngine.reset();

    EXPECT_TRUE(MinidumpUtilities::GenerateMinidump(Base.c_str(), L"Boom"));
    EXPECT_TRUE(MinidumpUtilities::GenerateMinidump(nullptr, L"Boom"));
    EXPECT_FALSE(MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, L"Boom"));

    EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{});
    EXPECT_TRUE(Scene.Dialogs.empty());
    EXPECT_TRUE(Scene.ProgressTasks.empty());
}

// A host that returns no progress task must not stop the archive or the dialog.
TEST_F(MinidumpReportTest, WithoutAProgressTaskTheReportStillGoesThrough)
{
    // A host that creates no progress task.
    class NoProgressEngine final : public StandIn::DefaultEngine
    {
    public:
        int32_t ShowMessageDialog(int32_t Category, int32_t Buttons, const std::wstring& Message,
                                  const std::wstring& Title) override
        {
            return StandIn::Engine::Get().ShowMessageDialog(Category, Buttons, Message, Title);
        }
        std::shared_ptr<IQCW_ProgressTask> CreateProgressTask(int32_t, const std::wstring&, bool) override
        {
            return nullptr;
        }
    };
    GSharedHostEngine = std::make_shared<NoProgressEngine>();

    EXPECT_TRUE(MinidumpUtilities::WriteMinidump(Base.c_str(), nullptr, nullptr));
    EXPECT_EQ(FileNamesIn(Folder), std::vector<std::string>{"report.zip"});
    EXPECT_EQ(Scene.Dialogs.size(), 1u);
}
} // namespace
