#include "Backup/BackupCopyNames.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Quorify;

TEST(BackupCopyNamesTest, FlattensPathsIntoOneName)
{
    struct Case
    {
        const wchar_t* Path;
        const wchar_t* Expected;
    };
    const Case Cases[] = {
        {L"C:/Game/Source/Game/Public/Door.h", L"__Game__Source__Game__Public__Door.h"},
        {L"/Game/Source/Game/Public/Door.h", L"__Game__Source__Game__Public__Door.h"},
        {L"/p/Mixed\\Separators.cpp", L"__p__Mixed__Separators.cpp"},
        {L"/p/Caf\u00e9/\u00dcber.h", L"__p__Caf\u00e9__\u00dcber.h"},
        // Two characters with a colon are not a drive followed by a path.
        {L"C:", L"C:"},
        {L"relative/file.txt", L"relative__file.txt"},
    };
    for (const Case& Each : Cases)
    {
        EXPECT_EQ(BackupCopyNames::MakeName(Each.Path, L"", 0).GetData(), Each.Expected) << WideToUtf8(Each.Path);
    }
}

// A file of the project is named by its path in the project, as the user knows it; any other by its whole path.
TEST(BackupCopyNamesTest, AFileOfTheProjectIsNamedByItsPathInTheProject)
{
    const wchar_t* Project = L"/home/me/Game/";
    EXPECT_EQ(BackupCopyNames::MakeName(L"/home/me/Game/Source/Game/Public/Door.h", Project, 0).GetData(),
              L"Source__Game__Public__Door.h");
    EXPECT_EQ(BackupCopyNames::MakeName(L"/home/me/Game/Content/Doors/BP_Door.uasset", Project, 2).GetData(),
              L"Content__Doors__BP_Door.uasset~2");
    // A folder beside the project's that begins with its name, and the project's folder itself, are not inside it.
    EXPECT_EQ(BackupCopyNames::MakeName(L"/home/me/GameExtra/Door.h", Project, 0).GetData(),
              L"__home__me__GameExtra__Door.h");
    EXPECT_EQ(BackupCopyNames::MakeName(L"/home/me/Game/", Project, 0).GetData(), L"__home__me__Game__");
    EXPECT_EQ(BackupCopyNames::MakeName(L"/elsewhere/Door.h", Project, 0).GetData(), L"__elsewhere__Door.h");
}

TEST(BackupCopyNamesTest, AlternativesAreDistinct)
{
    std::set<std::wstring> Names;
    for (int32_t Attempt = 0; Attempt < 20; ++Attempt)
    {
        Names.insert(BackupCopyNames::MakeName(L"/p/a/b.h", L"", Attempt).GetData());
    }
    EXPECT_EQ(Names.size(), 20u);
    EXPECT_EQ(BackupCopyNames::MakeName(L"/p/a/b.h", L"", 3).GetData(), L"__p__a__b.h~3");
}

TEST(BackupCopyNamesTest, LongNamesAreShortenedAndStayUnique)
{
    // Paths whose flattened names exceed 255 bytes and differ only at the start, in the middle
    // or in their attempt; multi-byte characters must not be cut in half.
    const std::wstring Middle(200, L'x');
    const std::wstring Wide(120, L'\u00e9');
    const std::wstring Paths[] = {
        L"/a/" + Middle + L"/" + Middle + L"/File.h",
        L"/b/" + Middle + L"/" + Middle + L"/File.h",
        L"/a/" + Middle + L"y/" + Middle + L"/File.h",
        L"/a/" + Wide + L"/" + Wide + L"/File.h",
    };
    std::set<std::wstring> Names;
    for (const std::wstring& Path : Paths)
    {
        for (int32_t Attempt = 0; Attempt < 3; ++Attempt)
        {
            const std::wstring Name = BackupCopyNames::MakeName(Path, L"", Attempt).GetData();
            const std::string Utf8 = WideToUtf8(Name);
            EXPECT_LE(Utf8.size(), BackupCopyNames::MaxNameBytes);
            EXPECT_GT(Utf8.size(), BackupCopyNames::MaxNameBytes - 4) << "the name keeps as much as fits";
            EXPECT_EQ(Utf8ToWide(Utf8), Name) << "whole characters only";
            EXPECT_EQ(Name.find(L'/'), std::wstring::npos);
            Names.insert(Name);
        }
    }
    EXPECT_EQ(Names.size(), std::size(Paths) * 3);
    // A name that fits is left as it is.
    const std::wstring Fits = L"/" + std::wstring(252, L'z');
    EXPECT_EQ(BackupCopyNames::MakeName(Fits, L"", 0).GetData(), L"__" + std::wstring(252, L'z'));
}
