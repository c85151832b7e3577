/*
 * Checks FConversionSettings on its own. A fresh object has empty text fields and the match flag
 * set. PopulateFromClassName splits a class name into a leading type prefix and a type name,
 * stripping at most one of the prefixes configured in the shared core settings, and copies the
 * name into the output file name. SaveDefaults copies the four output fields into their Default
 * fields.
 */
#include "FConversionSettings.h"
#include "Settings/QuorifyCoreSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;

TEST(FConversionSettings, ConstructedEmptyWithTheMatchFlagSet)
{
    // A const instance: only the constructor's values are read, and no setter runs.
    const FConversionSettings Settings;
    EXPECT_TRUE(Settings.OutputDirectory.empty());
    EXPECT_TRUE(Settings.TypePrefix.empty());
    EXPECT_TRUE(Settings.StatusMessage.empty());
    EXPECT_TRUE(Settings.ParentIsQuorifiedClass);
    EXPECT_TRUE(Settings.DefaultTypeName.empty());
}

TEST(FConversionSettings, PopulateFromClassNameSplitsPrefixAndName)
{
    struct Case
    {
        std::vector<std::wstring> Prefixes;
        const wchar_t* ClassName;
        const wchar_t* TypePrefix;
        const wchar_t* TypeName;
    };
    // Worked cases. With BP_ and S_, ABP_S_Door gives A and S_Door: one prefix is removed, the one
    // the name starts with, whatever the list order. abp_Door loses bp_, so the match ignores
    // case. With no prefixes the name keeps BP_. A and ABP_ leave an empty name, and an empty
    // class name leaves both parts empty.
    const std::vector<Case> Cases{
        {{L"BP_", L"S_"}, L"ABP_S_Door", L"A", L"S_Door"},
        {{L"BP_", L"S_"}, L"abp_Door", L"a", L"Door"},
        {{L"S_", L"BP_"}, L"ABP_S_Door", L"A", L"S_Door"},
        {{}, L"ABP_Door", L"A", L"BP_Door"},
        {{L"BP_"}, L"UDoor", L"U", L"Door"},
        {{L"BP_"}, L"A", L"A", L""},
        {{L"BP_"}, L"", L"", L""},
        {{L"BP_"}, L"ABP_", L"A", L""},
    };
    for (const Case& Each : Cases)
    {
        // The prefix list lives in the singleton from GetCoreSettings, so it is set before each
        // case, and the last case's list is still set after the loop.
        GetCoreSettings()->SetNamePrefixesToRemove(Each.Prefixes);
        FConversionSettings Settings;
        Settings.OutputDirectory = L"Source/Game/Public";
        Settings.PopulateFromClassName(Each.ClassName);
        EXPECT_EQ(Settings.TypePrefix, Each.TypePrefix) << Each.ClassName;
        EXPECT_EQ(Settings.TypeName, Each.TypeName) << Each.ClassName;
        EXPECT_EQ(Settings.OutputFileName, Each.TypeName) << Each.ClassName;
        // The directory set before the call is left untouched; PopulateFromClassName fills only
        // the type fields and the file name.
        EXPECT_EQ(Settings.OutputDirectory, L"Source/Game/Public") << Each.ClassName;
    }
}

TEST(FConversionSettings, SaveDefaultsCopiesTheOutputFields)
{
    FConversionSettings Settings;
    Settings.OutputDirectory = L"Source/Game/Public";
    Settings.OutputFileName = L"Door";
    Settings.TypeName = L"DoorType";
    Settings.TypePrefix = L"A";
    Settings.SaveDefaults();
    // Changing the live field after SaveDefaults shows the Default fields are copies taken at the
    // call, not references to the live ones.
    Settings.OutputFileName = L"Changed";
    EXPECT_EQ(Settings.DefaultOutputDirectory, L"Source/Game/Public");
    EXPECT_EQ(Settings.DefaultOutputFileName, L"Door");
    EXPECT_EQ(Settings.DefaultTypeName, L"DoorType");
    EXPECT_EQ(Settings.DefaultTypePrefix, L"A");
}
