/*
 * Tests the helpers that compare generated text with an expected file on disk,
 * MatchesExpectedFileAt and LineDiff. Each test gets a fresh folder in the system temp directory,
 * named by process id and test name so that concurrent runs and separate tests do not collide.
 * SetUp clears the update environment variable and TearDown restores it, so results do not depend
 * on the caller's shell. Tests write expected files with Write, call the matcher, then use Read to
 * see whether the file was left alone or rewritten.
 */
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
// A temporary folder, and the update switch as a test sets it; both put back afterwards.
class ExpectedFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Folder =
            std::filesystem::temp_directory_path() / ("quorify-expected-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears leftovers from an earlier run with the same process id and test
        // name, so a stale file cannot make an expected file exist already.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        // The previous value is saved before unsetting so TearDown can put it back; HadSwitch
        // tells an unset variable from an empty one.
        if (const char* Previous = std::getenv("QUORIFY_UPDATE_EXPECTED"))
        {
            Saved = Previous;
            HadSwitch = true;
        }
        ::unsetenv("QUORIFY_UPDATE_EXPECTED");
    }
    void TearDown() override
    {
        if (HadSwitch)
        {
            ::setenv("QUORIFY_UPDATE_EXPECTED", Saved.c_str(), 1);
        }
        else
        {
            ::unsetenv("QUORIFY_UPDATE_EXPECTED");
        }
        std::filesystem::remove_all(Folder);
    }
    std::filesystem::path Write(const std::string& Name, const std::string& Bytes) const
    {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(Folder / Name, std::ios::binary) << Bytes;
        return Folder / Name;
    }
    static std::string Read(const std::filesystem::path& Path)
    {
        std::ostringstream Out;
        Out << std::ifstream(Path, std::ios::binary).rdbuf();
        return Out.str();
    }

    std::filesystem::path Folder;
    std::string Saved;
    bool HadSwitch = false;
};

TEST_F(ExpectedFileTest, ADifferenceFailsWithTheChangedLinesAndTheirNumbers)
{
    const std::filesystem::path File = Write("Door.h.txt", "#pragma once\nclass ADoor\n{\n\tint Hinge;\n};\n");
    EXPECT_TRUE(MatchesExpectedFileAt("#pragma once\nclass ADoor\n{\n\tint Hinge;\n};\n", File));

    const testing::AssertionResult Result =
        MatchesExpectedFileAt("#pragma once\nclass ADoor\n{\n\tfloat Hinge;\n\tint Bolt;\n};", File);
    ASSERT_FALSE(Result);
    const std::string Message = Result.message();
    EXPECT_NE(Message.find("differs from"), std::string::npos) << Message;
    // Removed lines carry their numbers in the expected file and added lines their numbers in the
    // actual text; the actual text's last line has no final line feed, and the message says so.
    EXPECT_NE(Message.find(
                  "-4: \tint Hinge;\n-5: };\n+4: \tfloat Hinge;\n+5: \tint Bolt;\n+6: }; (no line feed at the end)\n"),
              std::string::npos)
        << Message;
    // Without the switch the expected file is never touched.
    EXPECT_EQ(Read(File), "#pragma once\nclass ADoor\n{\n\tint Hinge;\n};\n");
    // Without the switch, a missing expected file is a failure and is not created.
    EXPECT_FALSE(MatchesExpectedFileAt("text", Folder / "Missing.txt"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "Missing.txt"));
}

TEST_F(ExpectedFileTest, TheDiffIsCutAfterItsLimit)
{
    EXPECT_EQ(LineDiff("a\nb\nc\n", "a\nb\nc\n"), "");
    // With a limit of 2, four removed lines show as two lines plus a tail counting the other 2.
    EXPECT_EQ(LineDiff("1\n2\n3\n4\n", "", 2), "-1: 1\n-2: 2\n... and 2 more changed line(s)\n");
}

TEST_F(ExpectedFileTest, TheSwitchRewritesOnlyFilesThatDiffer)
{
    ::setenv("QUORIFY_UPDATE_EXPECTED", "1", 1);
    const std::filesystem::path Same = Write("Same.txt", "kept\n");
    const std::filesystem::path Changed = Write("Changed.txt", "old\n");
    // An hour back, so that a rewrite shows in its time however coarse the clock of the file system.
    const auto SameTime = std::filesystem::last_write_time(Same) - std::chrono::hours(1);
    std::filesystem::last_write_time(Same, SameTime);

    EXPECT_TRUE(MatchesExpectedFileAt("kept\n", Same));
    EXPECT_TRUE(MatchesExpectedFileAt("new\n", Changed));
    EXPECT_TRUE(MatchesExpectedFileAt("made\n", Folder / "New.txt"));

    EXPECT_EQ(Read(Same), "kept\n");
    // An unchanged write time shows that a matching file is not rewritten at all, not merely
    // rewritten with the same bytes.
    EXPECT_EQ(std::filesystem::last_write_time(Same), SameTime);
    EXPECT_EQ(Read(Changed), "new\n");
    EXPECT_EQ(Read(Folder / "New.txt"), "made\n");
    // No file with a .new suffix is left beside the rewritten one.
    EXPECT_FALSE(std::filesystem::exists(Folder / "Changed.txt.new"));

    // Any other value is not the switch.
    ::setenv("QUORIFY_UPDATE_EXPECTED", "0", 1);
    // With the value 0 the mismatch fails, and the file keeps the content from the earlier
    // rewrite.
    EXPECT_FALSE(MatchesExpectedFileAt("newer\n", Changed));
    EXPECT_EQ(Read(Changed), "new\n");
}
} // namespace
