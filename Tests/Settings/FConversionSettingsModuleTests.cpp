#include "Support/ProjectFixture.h"

#include "FConversionSettings.h"
#include "Foundation/OutputLocation.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

TEST_F(FConversionSettingsModules, EverySpellingOfAFolderNamesTheSameFiles)
{
    // Trailing separators, a spelling relative to the project, "." and ".." all lead to one record: one base path
    // (the key of a run's output), a Public header with its Private source, and the module they lie in.
    const std::wstring Folder = ProjectPath("Source/Game/Public/Doors");
    for (const std::wstring& Spelling :
         std::vector<std::wstring>{Folder, Folder + L"/", Folder + L"//", L"Source/Game/Public/Doors",
                                   L"Source/Game/Public/Doors/", ProjectPath("Source/Game/Private/../Public/./Doors")})
    {
        FConversionSettings Settings;
        Settings.OutputDirectory = Spelling;
        Settings.OutputFileName = L"Door";
        const OutputLocation::FOutputFiles Files = OutputLocation::OutputFilesOf(Settings);
        EXPECT_EQ(Files.Folder.GetData(), Folder) << WideToUtf8(Spelling);
        EXPECT_EQ(Files.BasePath.GetData(), Folder + L"/Door") << WideToUtf8(Spelling);
        EXPECT_EQ(Files.HeaderPath.GetData(), Folder + L"/Door.h") << WideToUtf8(Spelling);
        EXPECT_EQ(Files.SourcePath.GetData(), ProjectPath("Source/Game/Private/Doors/Door.cpp")) << WideToUtf8(Spelling);
        EXPECT_EQ(Files.ModuleName.GetData(), L"Game") << WideToUtf8(Spelling);
        EXPECT_EQ(Files.ModulePath.GetData(), ProjectPath("Source/Game/Game.build.cs")) << WideToUtf8(Spelling);
    }

    // A header a Blueprint is merged into keeps the source found for it; no folder is no module, not the base folder.
    FConversionSettings Settings;
    Settings.OutputDirectory = Folder + L"/";
    Settings.OutputFileName = L"Door";
    const std::wstring Native = ProjectPath("Source/Game/Door.cpp");
    EXPECT_EQ(OutputLocation::OutputFilesOf(Settings, {{Folder + L"/Door.h", Native}}).SourcePath.GetData(), Native);
    Settings.OutputDirectory.clear();
    const OutputLocation::FOutputFiles NoFolder = OutputLocation::OutputFilesOf(Settings);
    EXPECT_TRUE(NoFolder.Folder.IsEmpty());
    EXPECT_TRUE(NoFolder.ModuleName.IsEmpty());
    EXPECT_FALSE(Settings.IsDirectoryInAnyModule());
}
