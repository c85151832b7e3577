#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Shortens each call site to the engine that StandIn::Engine::Get() returns.
StandIn::Engine& Host()
{
    return StandIn::Engine::Get();
}
} // namespace

TEST(StandInFileServices, PathFunctionsFollowTheEditor)
{
    struct Row
    {
        const wchar_t* Path;
        const wchar_t* BaseName;
        const wchar_t* BaseNameKeepingPath;
        const wchar_t* Extension;
        const wchar_t* Folder;
    };
    // Each row is one path with its expected results. Game.Build.cs splits only at the last dot,
    // giving base Game.Build and extension cs. A dot in a folder name (dir.d) gives no extension,
    // and .hidden has an empty base with extension hidden.
    const Row Rows[] = {
        {L"/p/Source/Game/Game.Build.cs", L"Game.Build", L"/p/Source/Game/Game.Build", L"cs", L"/p/Source/Game"},
        {L"C:\\p\\Door.h", L"Door", L"C:\\p\\Door", L"h", L"C:\\p"},
        {L"/p/dir.d/File", L"File", L"/p/dir.d/File", L"", L"/p/dir.d"},
        {L"/p/Folder/", L"", L"/p/Folder/", L"", L"/p/Folder"},
        {L"Name", L"Name", L"Name", L"", L""},
        {L".hidden", L"", L"", L"hidden", L""},
    };
    for (const Row& Each : Rows)
    {
        EXPECT_EQ(Host().GetBaseFilename(Each.Path, true), Each.BaseName) << Each.Path;
        // With false the folder part stays and only the extension goes, so /p/Folder/ comes back
        // unchanged and .hidden becomes empty.
        EXPECT_EQ(Host().GetBaseFilename(Each.Path, false), Each.BaseNameKeepingPath) << Each.Path;
        EXPECT_EQ(Host().GetExtension(Each.Path), Each.Extension) << Each.Path;
        // The last separator and what follows it go, so a trailing slash yields the folder itself
        // and a bare name yields an empty string.
        EXPECT_EQ(Host().GetPath(Each.Path), Each.Folder) << Each.Path;
    }

    // Backslashes become slashes and one trailing slash is dropped, but /p// and the drive root
    // C:/ come back as given.
    for (const auto& [In, Out] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"C:\\p\\Folder\\", L"C:/p/Folder"}, {L"/p/a/", L"/p/a"}, {L"/p//", L"/p//"}, {L"C:/", L"C:/"}})
    {
        std::wstring Path = In;
        Host().NormalizeDirectoryName(&Path);
        EXPECT_EQ(Path, Out) << In;
    }
    // Dot segments resolve, the backslash becomes a slash and the trailing slash stays; a .. above
    // the root is clamped, so /p/../../x ends at /x.
    EXPECT_EQ(Host().ConvertRelativePathToFull(L"/p/a/./b/../c\\d/"), L"/p/a/c/d/");
    EXPECT_EQ(Host().ConvertRelativePathToFull(L"/p/../../x"), L"/x");

    struct Relative
    {
        const wchar_t* Path;
        const wchar_t* Base;
        const wchar_t* Expected;
    };
    // A base ending in a file name counts as its folder, and a trailing slash marks a folder.
    // Folder names match without regard to case, so /p/Source/Other/X.h against /p/source/game
    // gives ../Other/X.h.
    for (const Relative& Each : std::initializer_list<Relative>{
             {L"/p/Source/Game/Public/Door", L"/p/Source/Game/Game.build.cs", L"Public/Door"},
             {L"/p/Source/Game/Public/Door", L"/p/Source/Game/", L"Public/Door"},
             {L"/p/Source/Other/X.h", L"/p/source/game/Game.build.cs", L"../Other/X.h"},
         })
    {
        std::wstring Path = Each.Path;
        EXPECT_TRUE(Host().MakePathRelativeTo(&Path, Each.Base));
        EXPECT_EQ(Path, Each.Expected) << Each.Path;
    }
}

TEST(StandInFileServices, ListingsAreSortedAndFilesAreUtf8)
{
    StandIn::Scenario Scene;
    Scene.Project.WriteFile("Tree/b.txt", "b");
    Scene.Project.WriteFile("Tree/a/inner.txt", "i");
    Scene.Project.WriteFile("Tree/C.txt", "\xEF\xBB\xBF" "caf\xC3\xA9");
    const std::wstring Tree = Quorify::Utf8ToWide((Scene.Project.Root() / "Tree").string());

    std::vector<std::wstring> Seen;
    // The callback gets full paths, so the Tree prefix is cut off before recording; returning true
    // keeps the listing going.
    EXPECT_TRUE(Host().IterateDirectory(Tree, [&](const std::wstring& Path, bool bIsDirectory) {
        Seen.push_back(Path.substr(Tree.size()) + (bIsDirectory ? L"/" : L""));
        return true;
    }));
    // Only direct children appear, in ordinal order where uppercase C sorts before lowercase a.
    EXPECT_EQ(Seen, (std::vector<std::wstring>{L"/C.txt", L"/a/", L"/b.txt"}));

    Seen.clear();
    // The callback answers false at inner.txt, which stops the walk and makes the call return
    // false, so b.txt is never reached. A directory arrives before its contents and without a
    // trailing slash.
    EXPECT_FALSE(Host().IterateDirectoryRecursively(Tree + L"/", [&](const std::wstring& Path, bool) {
        Seen.push_back(Path.substr(Tree.size()));
        return Path.find(L"inner") == std::wstring::npos;
    }));
    EXPECT_EQ(Seen, (std::vector<std::wstring>{L"/C.txt", L"/a", L"/a/inner.txt"}));
    EXPECT_FALSE(Host().IterateDirectory(Tree + L"/missing", [](const std::wstring&, bool) { return true; }));
    EXPECT_FALSE(Host().IterateDirectory(L"", [](const std::wstring&, bool) { return true; }));

    std::wstring Text;
    // The leading byte order mark is dropped and the rest decoded as UTF-8.
    EXPECT_TRUE(Host().LoadFileToString(Text, Tree + L"/C.txt"));
    EXPECT_EQ(Text, L"caf\u00e9") << "byte order mark dropped";
    EXPECT_FALSE(Host().LoadFileToString(Text, Tree + L"/a"));
    // The missing folders new and deeper are created, and the text is written as UTF-8 with no
    // byte order mark and line endings unchanged.
    EXPECT_TRUE(Host().SaveStringToFile(L"x\u00e9\r\n", Tree + L"/new/deeper/file.txt"));
    EXPECT_EQ(Scene.Project.ReadFile("Tree/new/deeper/file.txt"), "x\xC3\xA9\r\n");
    EXPECT_TRUE(Host().FileExists(Tree + L"/b.txt"));
    EXPECT_FALSE(Host().FileExists(Tree + L"/a"));
    EXPECT_TRUE(Host().DirectoryExists(Tree + L"/a"));

    Scene.Files.FailingReads.insert(Tree + L"/b.txt");
    Scene.Files.FailingWrites.insert(Tree + L"/b.txt");
    EXPECT_FALSE(Host().LoadFileToString(Text, Tree + L"/b.txt"));
    EXPECT_FALSE(Host().SaveStringToFile(L"changed", Tree + L"/b.txt"));
    // The refused save leaves the file's old content in place.
    EXPECT_EQ(Scene.Project.ReadFile("Tree/b.txt"), "b");
    // Three equals the number of LoadFileToString calls made above.
    EXPECT_EQ(Scene.Files.Reads.size(), 3u);
}

TEST(StandInFileServices, AFileStampIsItsSizeAndItsWriteTimeToTheNanosecond)
{
    StandIn::Scenario Scene;
    Scene.Project.WriteFile("Tree/a.txt", "caf\xC3\xA9");
    const std::filesystem::path File = Scene.Project.Root() / "Tree/a.txt";
    const std::wstring Tree = Quorify::Utf8ToWide((Scene.Project.Root() / "Tree").string());

    int64_t Size = -1;
    int64_t Time = -1;
    ASSERT_TRUE(Host().GetFileStamp(Tree + L"/a.txt", Size, Time));
    // The four characters of café take five UTF-8 bytes.
    EXPECT_EQ(Size, 5) << "bytes on disk, not characters";
    // A write one nanosecond later, of the same size, shows.
    std::filesystem::last_write_time(File, std::filesystem::last_write_time(File) + std::chrono::nanoseconds(1));
    int64_t Later = -1;
    ASSERT_TRUE(Host().GetFileStamp(Tree + L"/a.txt", Size, Later));
    // A difference of exactly 1 shows the stamp keeps full nanosecond resolution.
    EXPECT_EQ(Later - Time, 1);
    EXPECT_EQ(Size, 5);

    // A missing file, a directory and an empty path all fail. One variable is passed as both
    // outputs to show that neither is written on failure.
    for (const std::wstring& Absent : {Tree + L"/missing.txt", Tree, std::wstring()})
    {
        int64_t Untouched = 7;
        EXPECT_FALSE(Host().GetFileStamp(Absent, Untouched, Untouched)) << Quorify::WideToUtf8(Absent);
        EXPECT_EQ(Untouched, 7);
    }
    // GetFileStamp adds nothing to the Reads record.
    EXPECT_TRUE(Scene.Files.Reads.empty()) << "a stamp is no read";
}
