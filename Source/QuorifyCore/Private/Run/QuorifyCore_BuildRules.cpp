// The build-rules stage: every build-rules file that gains modules is edited, backed up with its new text, then
// written.
#include "Run/QuorifyCoreImpl.h"

#include "Backup/FileBackupManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ModuleUtilities.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/BuildCsParsingHelper.h"
#include "TextConversion.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Codes 1 to 3 are the edit failures. Any other code, including 4 from a failed write, gives the
// write message.
const wchar_t* BuildCsFailureMessage(int32_t Code)
{
    switch (Code)
    {
    case 1:
        return L"Failed to read Build.cs file. Please make sure the file exists and is readable";
    case 2:
        return L"Failed to parse modules. Please make sure that there are no code errors and that OE can "
               L"successfully generate project files";
    case 3:
        return L"Failed to add modules. Please make sure that there are no code errors and that OE can "
               L"successfully generate project files";
    default:
        return L"Failed to write Build.cs file. Please make sure that the file is not ReadOnly";
    }
}

// A build-rules file with the modules added, not written yet, and what it was edited from.
struct FEditedBuildRules
{
    // The build-rules file to be written.
    QRFY_FString Path;
    // Holds the edited text in Content, which is what gets backed up and written.
    BuildCsParsingHelper Helper;
    // The text as it was loaded, used to check before writing that nobody changed the file
    // meanwhile.
    FReadOfFile Read;
};

// The edits of UpdateBuildCsFiles (codes 0 to 3), every file's before the first is written.
int32_t EditBuildCsFiles(const std::map<QRFY_FString, std::set<QRFY_FString>>& ModuleDependencies,
                         std::vector<FEditedBuildRules>& OutEdited, QRFY_FString* OutMessage)
{
    // Files are handled in map order, and the first failure stops the loop: 1 when loading fails,
    // 2 when parsing fails, 3 when adding fails. Files edited before the failure stay in
    // OutEdited, but nothing is written here.
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    for (const auto& [Path, Needed] : ModuleDependencies)
    {
        std::wstring BuildCsContents;
        if (!Engine.LoadFileToString(BuildCsContents, Path.GetData()))
        {
            return 1;
        }
        BuildCsParsingHelper Helper(Path, QRFY_FString(BuildCsContents));
        QRFY_TArray<QRFY_FString> PublicModules;
        QRFY_TArray<QRFY_FString> PrivateModules;
        QRFY_TArray<QRFY_FString> PublicPaths;
        QRFY_TArray<QRFY_FString> PrivatePaths;
        if (!Helper.ParseModuleLists(PublicModules, PrivateModules, PublicPaths, PrivatePaths))
        {
            return 2;
        }
        // Name to side: true for the private list.
        std::map<QRFY_FString, bool> ModuleNames;
        // All modules added to one file go to a single side, chosen by whether its path contains
        // "Private".
        const bool bPrivate = Path.Contains(L"Private", 1);
        for (const QRFY_FString& Name : Needed)
        {
            // A module already in either list is not added again. For example, with Needed {A, B}
            // and A already public, only B is added.
            if (PublicModules.Contains(Name) || PrivateModules.Contains(Name) || ModuleNames.count(Name) != 0)
            {
                continue;
            }
            ModuleNames.emplace(Name, bPrivate);
        }
        QRFY_TArray<QRFY_FString> PublicModuleNamesToAdd;
        QRFY_TArray<QRFY_FString> PrivateModuleNamesToAdd;
        // ModuleNames is a std::map, so names are added in sorted order.
        for (const auto& [Name, bIsPrivate] : ModuleNames)
        {
            (bIsPrivate ? PrivateModuleNamesToAdd : PublicModuleNamesToAdd).Add(Name);
        }
        // The call with 0 adds to the public list and the call with 1 to the private one. If the
        // public add fails, the private add is not tried.
        if (!Helper.AddModules(PublicModuleNamesToAdd, 0) || !Helper.AddModules(PrivateModuleNamesToAdd, 1))
        {
            // The detailed message is given only when the caller asks for it and the helper found
            // no constructor. Otherwise the caller falls back to the message for code 3.
            if (OutMessage != nullptr && !Helper.HasConstructor())
            {
                *OutMessage = QRFY_FString::Printf(L"Failed to add modules to %s: no constructor \"%s\" was found in "
                                                   L"it. Please declare the module's constructor with that signature",
                                                   *Path, *Helper.ExpectedConstructor());
            }
            return 3;
        }
        OutEdited.push_back(FEditedBuildRules{Path, std::move(Helper), FReadOfFile::OfText(BuildCsContents)});
    }
    return 0;
}

// The writes of UpdateBuildCsFiles (0 or 4).
int32_t WriteBuildCsFiles(std::vector<FEditedBuildRules>& Edited)
{
    // Stops at the first write that fails; the files written before it stay written.
    for (FEditedBuildRules& Rules : Edited)
    {
        if (!Rules.Helper.WriteFile(Rules.Path))
        {
            return 4;
        }
    }
    return 0;
}
} // namespace

// Checks every build-rules file of the tree before anything is written. The first file that cannot
// take modules ends the check with code 2.
bool QuorifyCore::CheckBuildRules(Results& R)
{
    const ModuleUtilities::ListingScope Listings;
    for (const QRFY_FString& Path : BuildRulesFilesOfTree())
    {
        const std::wstring Why = ModuleUtilities::WhyBuildRulesCannotTakeModules(Path, false);
        if (!Why.empty())
        {
            R.Code = 2;
            R.Message = QRFY_FString::Printf(L"Cannot add the modules the generated code needs to %s: %s. Nothing was "
                                             L"written",
                                             *Path, Why.c_str())
                            .GetData();
            return false;
        }
    }
    return true;
}

// There are four phases: edit every file, back each one up in one manifest batch, check that every
// file is still as read, then write. Any failure sets code 2 and returns false. Before the last
// loop no build-rules file has been changed.
bool QuorifyCore::UpdateBuildRules(Results& R, FRunFiles& Files)
{
    // Each file's new text is made first; every file is then listed in the manifest on disk (at the end of the batch),
    // with what the run writes to it, before any is changed.
    QRFY_FString Detail;
    std::vector<FEditedBuildRules> Edited;
    int32_t Result = EditBuildCsFiles(Files.ModuleDependencies, Edited, &Detail);
    if (Result != 0)
    {
        R.Code = 2;
        // Detail is set only for a missing constructor; every other failure uses the code's
        // message.
        R.Message = Detail.IsEmpty() ? BuildCsFailureMessage(Result) : Detail.GetData();
        return false;
    }
    {
        FileBackupManager::ManifestBatch Batch(*BackupManager);
        for (const FEditedBuildRules& Rules : Edited)
        {
            const BackupOperationResult ModuleBackupResult = BackupManager->RegisterFileForBackup(Rules.Path);
            if (!ModuleBackupResult.Success)
            {
                R.Code = 2;
                R.Message = L"Failed to backup module dependency file: " + ModuleBackupResult.Message.GetData();
                // A file without a backup copy is not changed: a restore could not undo it.
                return false;
            }
            // The new text is recorded as UTF-8 with the backup, so the manifest knows what the
            // run writes to each file.
            BackupManager->NoteWrite(Rules.Path, WideToUtf8(Rules.Helper.Content.GetData()));
        }
        // The batch is ended explicitly so that a failure to save the manifest stops the run
        // before any file is written.
        const BackupOperationResult Saved = Batch.End();
        if (!Saved.Success)
        {
            R.Code = 2;
            R.Message = L"Failed to backup module dependency file: " + Saved.Message.GetData();
            return false;
        }
    }
    // Each file is written only over the text it was edited from, as the generated files are.
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    for (const FEditedBuildRules& Rules : Edited)
    {
        // Every file is checked before any is written, so one changed on disk since it was read
        // stops the run with no build-rules file touched.
        if (!RunFileWrites::IsAsRead(*BackupManager, Engine, Rules.Path, Rules.Read))
        {
            R.Code = 2;
            R.Message = RunFileWrites::StopAtChangedFile(*BackupManager, Rules.Path);
            return false;
        }
    }
    for (const FEditedBuildRules& Rules : Edited)
    {
        Engine.CheckOutOrAddFiles(std::vector<std::wstring>{Rules.Path.GetData()});
        // Empty edited text counts as a failed write and gets the code-4 message.
        const RunFileWrites::EWrite Written =
            Rules.Helper.Content.IsEmpty()
                ? RunFileWrites::EWrite::Failed
                : RunFileWrites::Write(*BackupManager, Engine, Rules.Path, Rules.Helper.Content.GetData());
        // Changed means the file changed on disk after the check above, and the run stops at that
        // file.
        if (Written == RunFileWrites::EWrite::Changed)
        {
            R.Code = 2;
            R.Message = RunFileWrites::StopAtChangedFile(*BackupManager, Rules.Path);
            return false;
        }
        if (Written != RunFileWrites::EWrite::Written)
        {
            R.Code = 2;
            R.Message = BuildCsFailureMessage(4);
            return false;
        }
        // Set after each successful write, so it stays true even when a later file fails.
        Files.bWroteAny = true;
    }
    return true;
}

// The same edits as UpdateBuildRules, returning 0 to 4, but with no backup and no check that a
// file is unchanged before it is written.
int32_t QuorifyCore::UpdateBuildCsFiles(const std::map<QRFY_FString, std::set<QRFY_FString>>& ModuleDependencies,
                                        QRFY_FString* OutMessage)
{
    std::vector<FEditedBuildRules> Edited;
    const int32_t Result = EditBuildCsFiles(ModuleDependencies, Edited, OutMessage);
    return Result != 0 ? Result : WriteBuildCsFiles(Edited);
}

} // namespace Quorify
