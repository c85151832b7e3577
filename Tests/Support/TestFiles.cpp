/*
 * Helpers for file-based tests: reading files below QRFY_TESTS_DIR, comparing generated text with
 * expected files, a line diff for failure messages, folder snapshots and filtering the scenario
 * log by level. MatchesExpectedFileAt reads the expected file and succeeds on an exact byte match.
 * Otherwise it either rewrites the file through a ".new" copy, when QUORIFY_UPDATE_EXPECTED is
 * "1", or fails with LineDiff's output.
 */
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

std::string ReadTestFile(const std::string& RelativePath)
{
    const std::filesystem::path Path = std::filesystem::path(QRFY_TESTS_DIR) / RelativePath;
    std::ifstream Stream(Path, std::ios::binary);
    // A missing file adds a non-fatal failure and returns an empty string, so the test goes on and
    // fails again at its own comparison.
    if (!Stream)
    {
        ADD_FAILURE() << "cannot read " << Path;
        return std::string();
    }
    std::ostringstream Content;
    Content << Stream.rdbuf();
    return Content.str();
}

namespace
{
// The text's lines without their line feeds; a last line without one is marked, so that a missing final line feed
// shows in the diff.
std::vector<std::string> LinesOf(const std::string& Text)
{
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    // Example: "a\nb" gives {"a", "b (no line feed at the end)"}, "a\n" gives {"a"}, and an empty
    // text gives no lines.
    while (Start < Text.size())
    {
        const std::size_t End = Text.find('\n', Start);
        if (End == std::string::npos)
        {
            Lines.push_back(Text.substr(Start) + " (no line feed at the end)");
            break;
        }
        Lines.push_back(Text.substr(Start, End - Start));
        Start = End + 1;
    }
    return Lines;
}

bool UpdatingExpectedFiles()
{
    const char* Switch = std::getenv("QUORIFY_UPDATE_EXPECTED");
    // Only the exact value "1" turns updating on; "true", "yes" or an unset variable leave it off.
    return Switch != nullptr && std::string(Switch) == "1";
}
} // namespace

std::string LineDiff(const std::string& Expected, const std::string& Actual, std::size_t MaxLines)
{
    const std::vector<std::string> Left = LinesOf(Expected);
    const std::vector<std::string> Right = LinesOf(Actual);
    // Longest common subsequence of lines, from the ends: Common[I][J] for Left[I..] and Right[J..].
    std::vector<std::vector<std::size_t>> Common(Left.size() + 1, std::vector<std::size_t>(Right.size() + 1, 0));
    // The table is filled from the last row and column backward, because each cell reads the cells
    // after it. The extra zero row and column stand for empty tails, and memory grows with the
    // product of the two line counts.
    for (std::size_t I = Left.size(); I-- > 0;)
    {
        for (std::size_t J = Right.size(); J-- > 0;)
        {
            Common[I][J] =
                Left[I] == Right[J] ? Common[I + 1][J + 1] + 1 : std::max(Common[I + 1][J], Common[I][J + 1]);
        }
    }
    std::ostringstream Out;
    std::size_t Shown = 0;
    std::size_t Hidden = 0;
    // Lines past MaxLines are only counted here, for the closing "... and N more" summary.
    const auto Line = [&](char Mark, std::size_t Number, const std::string& Text) {
        if (Shown < MaxLines)
        {
            Out << Mark << Number << ": " << Text << '\n';
            ++Shown;
        }
        else
        {
            ++Hidden;
        }
    };
    std::size_t I = 0;
    std::size_t J = 0;
    // Equal lines are skipped. A deletion is chosen when dropping Left[I] keeps at least as long a
    // common run. For Expected "a\nb\n" and Actual "a\nc\n", Common[2][1] and Common[1][2] are
    // both 0, so "-2: b" is printed, then "+2: c".
    while (I < Left.size() || J < Right.size())
    {
        if (I < Left.size() && J < Right.size() && Left[I] == Right[J])
        {
            ++I, ++J;
        }
        else if (I < Left.size() && (J == Right.size() || Common[I + 1][J] >= Common[I][J + 1]))
        {
            // The test J == Right.size() is made before Common[I][J + 1] is read, so that index
            // never goes past the end of its row.
            Line('-', I + 1, Left[I]), ++I;
        }
        else
        {
            Line('+', J + 1, Right[J]), ++J;
        }
    }
    if (Hidden > 0)
    {
        Out << "... and " << Hidden << " more changed line(s)\n";
    }
    return Out.str();
}

testing::AssertionResult MatchesExpectedFile(const std::string& Actual, const std::string& RelativePath)
{
    return MatchesExpectedFileAt(Actual, std::filesystem::path(QRFY_TESTS_DIR) / RelativePath);
}

testing::AssertionResult MatchesExpectedFileAt(const std::string& Actual, const std::filesystem::path& Path)
{
    std::string Expected;
    bool Readable = false;
    {
        std::ifstream Stream(Path, std::ios::binary);
        if (Stream)
        {
            std::ostringstream Content;
            Content << Stream.rdbuf();
            Expected = Content.str();
            Readable = true;
        }
    }
    // An unreadable expected file never counts as a match, even when Actual is empty.
    if (Readable && Expected == Actual)
    {
        return testing::AssertionSuccess();
    }
    // This branch is reached only on a mismatch or an unreadable file, so files that already match
    // are never rewritten.
    if (UpdatingExpectedFiles())
    {
        // Written beside it and renamed over it: a test that reads it meanwhile sees one whole version.
        const std::filesystem::path Fresh = Path.string() + ".new";
        {
            std::ofstream Stream(Fresh, std::ios::binary | std::ios::trunc);
            Stream << Actual;
            // flush returns the stream, which tests false if opening or writing failed.
            if (!Stream.flush())
            {
                return testing::AssertionFailure() << "cannot write " << Fresh;
            }
        }
        std::error_code Error;
        // This overload of rename reports failure through Error instead of throwing, so the
        // failure becomes an assertion message.
        std::filesystem::rename(Fresh, Path, Error);
        if (Error)
        {
            return testing::AssertionFailure() << "cannot replace " << Path << ": " << Error.message();
        }
        std::cerr << "rewrote " << Path << '\n';
        return testing::AssertionSuccess();
    }
    if (!Readable)
    {
        return testing::AssertionFailure()
               << "cannot read " << Path << " (QUORIFY_UPDATE_EXPECTED=1 writes it from the generated text)";
    }
    return testing::AssertionFailure() << "the generated text differs from " << Path
                                       << " (QUORIFY_UPDATE_EXPECTED=1 rewrites it):\n"
                                       << LineDiff(Expected, Actual);
}

std::vector<std::wstring> LoggedMessages(const StandIn::Scenario& Scene, int32_t Level)
{
    std::vector<std::wstring> Messages;
    for (const StandIn::LogLine& Line : Scene.Logs)
    {
        if (Line.Level == Level)
        {
            Messages.push_back(Line.Message);
        }
    }
    return Messages;
}

std::map<std::string, std::string> SnapshotOfFolder(const std::filesystem::path& Folder)
{
    std::map<std::string, std::string> Snapshot;
    std::error_code Error;
    // Iteration stops at the first error. The EXPECT below reports it, and the snapshot gathered
    // so far is still returned.
    for (std::filesystem::recursive_directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
    {
        // generic_string uses forward slashes, so the keys read the same on every platform.
        const std::string Relative = std::filesystem::relative(It->path(), Folder).generic_string();
        // symlink_status describes a link itself instead of following it to its target.
        const std::filesystem::file_status Status = It->symlink_status();
        // The permission bits are written as a decimal integer; for example, mode 0755 appears as
        // " (493)".
        const std::string Permissions = " (" + std::to_string(static_cast<int>(Status.permissions())) + ")";
        if (std::filesystem::is_symlink(Status))
        {
            Snapshot[Relative] = "link to " + std::filesystem::read_symlink(It->path()).string();
        }
        else if (std::filesystem::is_directory(Status))
        {
            Snapshot[Relative] = "folder" + Permissions;
        }
        else
        {
            std::ifstream Stream(It->path(), std::ios::binary);
            std::ostringstream Content;
            Content << Stream.rdbuf();
            Snapshot[Relative] = Content.str() + Permissions;
        }
    }
    EXPECT_FALSE(Error) << "cannot list " << Folder << ": " << Error.message();
    return Snapshot;
}
