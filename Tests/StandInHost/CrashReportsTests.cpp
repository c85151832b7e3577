/*
 * Checks that ReportAndThrow writes a minidump archive into the scenario's module folder and shows
 * one dialog before the exception propagates, and that WriteMinidump refuses paths outside the
 * scenario. The fixture installs the shared engine in GSharedHostEngine for each test and resets
 * it afterwards. It also snapshots the working folder's report files, so each test can confirm
 * nothing new was written there.
 */
#include "Foundation/MinidumpUtilities.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "QuorifyCoreExceptions.h"
#include "StandInHost/CrashReports.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
namespace fs = std::filesystem;

// Returns bare file names, sorted so that comparisons with an expected list do not depend on
// directory iteration order; directory_iterator throws if the folder does not exist.
std::vector<std::string> FilesIn(const fs::path& Folder)
{
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(Folder))
    {
        Names.push_back(Entry.path().filename().string());
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Report files (dumps and archives) in the working folder.
std::vector<std::string> ReportsInWorkingFolder()
{
    std::vector<std::string> Reports;
    for (const std::string& Name : FilesIn(fs::current_path()))
    {
        const std::string Extension = fs::path(Name).extension().string();
        if (Extension == ".zip" || Extension == ".dmp")
        {
            Reports.push_back(Name);
        }
    }
    return Reports;
}

class CrashReportsTest : public ::testing::Test
{
protected:
    // Installs the shared engine for the length of one test; the destructor resets it so it does
    // not carry over into the next test.
    CrashReportsTest() { GSharedHostEngine = StandIn::Engine::Get().GetSharedEngine(); }
    ~CrashReportsTest() override { GSharedHostEngine.reset(); }

    // The default member initialiser runs at fixture construction, before the test body, so it
    // captures only the report files that were already present.
    const std::vector<std::string> ReportsBefore = ReportsInWorkingFolder();
};

TEST_F(CrashReportsTest, ARaisedErrorIsReportedBesideTheModuleBeforeItIsThrown)
{
    StandIn::Scenario Scene;

    EXPECT_THROW(ReportAndThrow<CodeBuilderException>(L"Could not build %s", L"BP_Door"), CodeBuilderException);

    const fs::path Folder = StandIn::ModuleFolder(Scene);
    EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{"QuorifyCore.zip"});
    ASSERT_EQ(Scene.Dialogs.size(), 1u);
    EXPECT_EQ(Scene.Dialogs[0].Message, L"Quorify threw an exception. Minidump archive generated at:\n" +
                                            Utf8ToWide((Folder / "QuorifyCore.zip").string()) +
                                            L"\n\nArchive entry:\nQuorifyCore.dmp\n\nException message:\n"
                                            L"Could not build BP_Door\n\nPlease send this zip file to Pelmora.");
    EXPECT_EQ(ReportsInWorkingFolder(), ReportsBefore);
}

TEST_F(CrashReportsTest, ReportsAreWrittenOnlyInsideTheScenario)
{
    {
        // No scenario: no folder for reports, and the error is still thrown.
        EXPECT_THROW(ReportAndThrow<CodeBuilderException>(L"Could not build"), CodeBuilderException);
    }
    StandIn::Scenario Scene;
    const std::wstring InWorkingFolder = Utf8ToWide((fs::current_path() / "report").string());
    // Both paths lie outside the scenario project, one in the working folder and one reached
    // through ".." above the project root; WriteMinidump must return false for each.
    EXPECT_FALSE(MinidumpUtilities::WriteMinidump(InWorkingFolder.c_str(), nullptr, L"Boom"));
    const std::wstring Escaping = Utf8ToWide((Scene.Project.Root() / ".." / "report").string());
    EXPECT_FALSE(MinidumpUtilities::WriteMinidump(Escaping.c_str(), nullptr, L"Boom"));

    EXPECT_TRUE(Scene.Dialogs.empty());
    EXPECT_EQ(ReportsInWorkingFolder(), ReportsBefore);
    // The escaping path would have produced report.dmp beside the project root, so its absence
    // shows that nothing was written there.
    EXPECT_FALSE(fs::exists(Scene.Project.Root().parent_path() / "report.dmp"));
}
} // namespace
