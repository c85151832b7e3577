#include "FConversionSettings.h"
#include "Foundation/ModuleGlobals.h"

#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Quorify;

namespace
{
class FConversionSettingsModules : public testing::Test
{
protected:
    void SetUp() override
    {
        GSharedHostEngine = StandIn::Engine::Get().GetSharedEngine();
        Scenario.Project.AddModule("Game");
        Scenario.Project.WriteFile("Source/Game/Public/Doors/Placeholder.txt", "");
        Scenario.Project.WriteFile("Tools/Scripts/Placeholder.txt", "");
    }

    // Whether an output in that folder (below the project root) lies in a module.
    bool InModule(const std::string& Folder, const wchar_t* FileName = L"Door")
    {
        FConversionSettings Settings;
        Settings.OutputDirectory = Utf8ToWide((Scenario.Project.Root() / Folder).lexically_normal().string());
        Settings.OutputFileName = FileName;
        return Settings.IsDirectoryInAnyModule();
    }

    StandIn::Scenario Scenario;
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
