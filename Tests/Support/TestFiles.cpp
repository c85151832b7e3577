#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

std::string ReadTestFile(const std::string& RelativePath)
{
    const std::filesystem::path Path = std::filesystem::path(QRFY_TESTS_DIR) / RelativePath;
    std::ifstream Stream(Path, std::ios::binary);
    if (!Stream)
    {
        ADD_FAILURE() << "cannot read " << Path;
        return std::string();
    }
    std::ostringstream Content;
    Content << Stream.rdbuf();
    return Content.str();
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
    for (std::filesystem::recursive_directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
    {
        const std::string Relative = std::filesystem::relative(It->path(), Folder).generic_string();
        const std::filesystem::file_status Status = It->symlink_status();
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
