#include "Support/ProjectFixture.h"

#include "FConversionSettings.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Quorify;

namespace
{
class FConversionSettingsModules : public ProjectFixture
{
protected:
    FConversionSettingsModules() : ProjectFixture("Game")
    {
        Write("Source/Game/Public/Doors/Placeholder.txt", "");
        Write("Tools/Scripts/Placeholder.txt", "");
    }

    // Whether an output in that folder (below the project root) lies in a module.
    bool InModule(const std::string& Folder, const wchar_t* FileName = L"Door")
    {
        FConversionSettings Settings;
        Settings.OutputDirectory = Utf8ToWide((Scene.Project.Root() / Folder).lexically_normal().string());
        Settings.OutputFileName = FileName;
        return Settings.IsDirectoryInAnyModule();
    }
};
} // namespace

TEST_F(FConversionSettingsModules, TrueBelowAFolderWithBuildRules)
{
    EXPECT_TRUE(InModule("Source/Game"));
    EXPECT_TRUE(InModule("Source/Game/Public"));
    EXPECT_TRUE(InModule("Source/Game/Public/Doors"));
    EXPECT_TRUE(InModule("Source/Game/Public/Doors", L"Door.Generated"));
    EXPECT_TRUE(InModule("Source/Game/Public/Doors", L""));
}

TEST_F(FConversionSettingsModules, FalseOutsideEveryModule)
{
    EXPECT_FALSE(InModule("Source"));
    EXPECT_FALSE(InModule("Tools/Scripts"));
    EXPECT_FALSE(InModule(""));
    // The search starts from a folder that exists.
    EXPECT_FALSE(InModule("Source/Game/Public/NotYetCreated"));
}
