/*
 * Checks how ModuleUtilities finds the module a path belongs to: the walk up from a file or folder
 * to the nearest build-rules file, whose file name gives the module name, and the turning of an
 * output folder and file name into a module and an include path. Before every test the fixture
 * writes a MyGame module with a nested TOOLS module inside it, plus one file in each. Calls given
 * false are lenient and are judged by their outputs. Calls given true are strict and are judged by
 * the ModuleUtilitiesException message they raise.
 */
#include "HostFixture.h"

#include "DependencyNode.h"
#include "Foundation/ModuleUtilities.h"
#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;

namespace
{
// The class inside is named X, yet the tests expect MyGame and TOOLS, so the module name comes
// from the rules file's name and not from its contents.
const std::wstring RulesText = L"public class X : ModuleRules\n{\n}\n";

class ModuleUtilitiesTest : public HostFixture
{
protected:
    ModuleUtilitiesTest()
    {
        // Write returns the written file's path; it is kept so the tests can compare it with the
        // rules path that GetModuleName reports.
        GameRules = Write("Source/MyGame/MyGame.build.cs", RulesText);
        ToolsRules = Write("Source/MyGame/Tools/TOOLS.BUILD.CS", RulesText);
        Write("Source/MyGame/Public/Actors/Door.h", L"#pragma once\n");
        Write("Source/MyGame/Tools/Private/Deep/Er/Helper.cpp", L"\n");
    }

    struct Found
    {
        std::wstring Name;
        std::wstring Path;
    };
    // The outputs start empty, so an empty result means no rules file was found and nothing was
    // written.
    Found Lenient(const std::wstring& Path)
    {
        QRFY_FString Name;
        QRFY_FString ModulePath;
        ModuleUtilities::GetModuleName(QRFY_FString(Path), Name, ModulePath, false);
        return Found{Name.GetData(), ModulePath.GetData()};
    }
    // The outputs are seeded before the strict call because the strict check looks at the outputs
    // after the walk, and a missing folder with both outputs seeded passes. Returns the exception
    // message, or the marker text when nothing was thrown; any other exception type escapes and
    // fails the test.
    std::wstring StrictFailure(const std::wstring& Path, const wchar_t* Name = L"", const wchar_t* ModulePath = L"")
    {
        QRFY_FString OutName(Name);
        QRFY_FString OutPath(ModulePath);
        try
        {
            ModuleUtilities::GetModuleName(QRFY_FString(Path), OutName, OutPath, true);
        }
        catch (const ModuleUtilitiesException& Error)
        {
            return Error.ToResults().Message;
        }
        return L"(no exception)";
    }

    std::wstring GameRules;
    std::wstring ToolsRules;
};
} // namespace

// Tools lies inside MyGame but has its own rules file, which is nearer and so wins for everything
// below it. A path that names nothing, such as Window, still resolves while its folder exists.
TEST_F(ModuleUtilitiesTest, TheNearestBuildRulesFileWins)
{
    struct Row
    {
        const char* Path;
        const wchar_t* Module;
        bool bTools;
    };
    const Row Rows[] = {
        {"Source/MyGame/Public/Actors/Door.h", L"MyGame", false},     // two levels up
        {"Source/MyGame/Public/Actors/Window", L"MyGame", false},     // an output base path without extension
        {"Source/MyGame/Public/Actors/", L"MyGame", false},           // a folder given with a separator
        {"Source/MyGame/MyGame.build.cs", L"MyGame", false},
        {"Source/MyGame/Tools/Private/Deep/Er/Helper.cpp", L"TOOLS", true}, // letter case of the file name
        {"Source/MyGame/Tools/Private/Deep/Er", L"TOOLS", true},
    };
    for (const Row& Each : Rows)
    {
        const Found Result = Lenient(ProjectPath(Each.Path));
        EXPECT_EQ(Result.Name, Each.Module) << Each.Path;
        EXPECT_EQ(Result.Path, Each.bTools ? ToolsRules : GameRules) << Each.Path;
        // Every row here finds a module, so the strict call must not throw for any of them.
        EXPECT_EQ(StrictFailure(ProjectPath(Each.Path)), L"(no exception)") << Each.Path;
    }
}

TEST_F(ModuleUtilitiesTest, OutsideEveryModuleOrAMissingFolder)
{
    // Content has no rules file on the way up, so the walk ends at the project root with both
    // outputs empty, whether or not the file exists.
    const Found Outside = Lenient(ProjectPath("Content/Maps/Level.umap"));
    EXPECT_EQ(Outside.Name, L"");
    EXPECT_EQ(Outside.Path, L"");
    Write("Content/Maps/Level.umap", L"");
    EXPECT_EQ(Lenient(ProjectPath("Content/Maps/Level.umap")).Name, L"") << "the walk reaches the root and stops";
    EXPECT_EQ(StrictFailure(ProjectPath("Content/Maps/Level.umap")), L"Module name is empty");

    // A starting folder that does not exist leaves the outputs as they were.
    QRFY_FString Name(L"Kept");
    QRFY_FString ModulePath(L"/kept/Kept.build.cs");
    ModuleUtilities::GetModuleName(QRFY_FString(ProjectPath("Source/Missing/Deeper/File.h")), Name, ModulePath, false);
    EXPECT_EQ(Name.GetData(), L"Kept");
    EXPECT_EQ(ModulePath.GetData(), L"/kept/Kept.build.cs");
    // The strict check tests the name before the path. With only the name seeded it reports the
    // path, and with both seeded it passes even though no module was found.
    EXPECT_EQ(StrictFailure(ProjectPath("Source/Missing/File.h")), L"Module name is empty");
    EXPECT_EQ(StrictFailure(ProjectPath("Source/Missing/File.h"), L"Kept"), L"Module path is empty");
    EXPECT_EQ(StrictFailure(ProjectPath("Source/Missing/File.h"), L"Kept", L"/kept"), L"(no exception)");
}

// The expected include path is the module name, then the folder below the module's folder, then
// the file name with .h: MyGame + Public/Actors + Door.h.
TEST_F(ModuleUtilitiesTest, IncludePathOfAnOutputFile)
{
    QRFY_FString Name;
    QRFY_FString IncludePath;
    ModuleUtilities::GetModuleOfOutputPath(QRFY_FString(ProjectPath("Source/MyGame/Public/Actors")),
                                           QRFY_FString(L"Door"), Name, IncludePath, true);
    EXPECT_EQ(Name.GetData(), L"MyGame");
    EXPECT_EQ(IncludePath.GetData(), L"MyGame/Public/Actors/Door.h");

    // A module that lists its own name among its include paths keeps the module-relative path.
    Write("Source/MyGame/MyGame.build.cs",
          L"public class MyGame : ModuleRules\n{\n\tpublic MyGame(ReadOnlyTargetRules Target) : base(Target)\n\t{\n"
          L"\t\tPublicIncludePaths.Add(\"MyGame\");\n\t}\n}\n");
    // After this rewrite, MyGame's rules add its own name to PublicIncludePaths, and the expected
    // include path loses its MyGame prefix.
    ModuleUtilities::GetModuleOfOutputPath(QRFY_FString(ProjectPath("Source/MyGame/Public/Actors")),
                                           QRFY_FString(L"Door"), Name, IncludePath, true);
    EXPECT_EQ(IncludePath.GetData(), L"Public/Actors/Door.h");

    // The folder on disk is Tools, but the include path starts with the module name TOOLS.
    ModuleUtilities::GetModuleOfOutputPath(QRFY_FString(ProjectPath("Source/MyGame/Tools/Private")),
                                           QRFY_FString(L"Helper"), Name, IncludePath, true);
    EXPECT_EQ(Name.GetData(), L"TOOLS");
    EXPECT_EQ(IncludePath.GetData(), L"TOOLS/Private/Helper.h");

    // Without strict mode, a folder outside every module raises nothing and leaves the name empty;
    // in strict mode the same call throws.
    QRFY_FString LenientName;
    EXPECT_NO_THROW(ModuleUtilities::GetModuleOfOutputPath(QRFY_FString(ProjectPath("Content")),
                                                           QRFY_FString(L"Thing"), LenientName, IncludePath, false));
    EXPECT_TRUE(LenientName.IsEmpty());
    EXPECT_THROW(ModuleUtilities::GetModuleOfOutputPath(QRFY_FString(ProjectPath("Content")), QRFY_FString(L"Thing"),
                                                        LenientName, IncludePath, true),
                 ModuleUtilitiesException);
}

// GetModuleOfOutputFile takes the folder and file name from the node's ConversionSettings and is
// expected to give what GetModuleOfOutputPath gives for the same values.
TEST_F(ModuleUtilitiesTest, ANodesOutputFileIsFoundFromItsSettings)
{
    DependencyNode Node;
    Node.ConversionSettings.OutputDirectory = ProjectPath("Source/MyGame/Public/Actors");
    Node.ConversionSettings.OutputFileName = L"Door";
    QRFY_FString Name;
    QRFY_FString IncludePath;
    ModuleUtilities::GetModuleOfOutputFile(Node, Name, IncludePath, true);
    EXPECT_EQ(Name.GetData(), L"MyGame");
    EXPECT_EQ(IncludePath.GetData(), L"MyGame/Public/Actors/Door.h");

    Node.ConversionSettings.OutputDirectory = ProjectPath("Content");
    EXPECT_THROW(ModuleUtilities::GetModuleOfOutputFile(Node, Name, IncludePath, true), ModuleUtilitiesException);
}

// The result is the Source folder plus the first module folder: MyGame alone, then Alpha once it
// exists. Aardvark is expected to come first, and because its rules file is not named after its
// folder, the result falls back to the Source folder with a trailing separator.
TEST_F(ModuleUtilitiesTest, CurrentModulePathIsTheFirstModuleInListingOrder)
{
    const std::wstring Source = ProjectPath("Source") + L"/";
    EXPECT_EQ(ModuleUtilities::GetCurrentModulePath().GetData(), Source + L"MyGame");
    Write("Source/Alpha/Alpha.Build.cs", RulesText);
    EXPECT_EQ(ModuleUtilities::GetCurrentModulePath().GetData(), Source + L"Alpha");
    Write("Source/Aardvark/Named.build.cs", RulesText);
    EXPECT_EQ(ModuleUtilities::GetCurrentModulePath().GetData(), Source) << "no folder named after the module";
}
