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
