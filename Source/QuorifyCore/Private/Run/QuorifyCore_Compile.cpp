// Project files and compilation, with the offer to restore the changed files when compiling fails.
#include "Run/QuorifyCoreImpl.h"

#include "Backup/FileBackupManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
// Modules compile in order, stopping at the first nonzero result: 1 means project generation
// failed and 2 means compiling failed. Restoring is offered only while a backup session is active.
// Only an answer of 1 restores, and the method returns false either way.
bool QuorifyCore::CompileModules(Results& R, const FRunFiles& Files)
{
    EnterProgressFrame(L"Generating Project Files and Compiling...");
    int32_t Result = 0;
    for (const QRFY_FString& ModuleName : Files.ModulesToCompile)
    {
        Result = GenerateProjectFilesAndCompile(ModuleName);
        if (Result != 0)
        {
            break;
        }
    }
    if (Result == 0)
    {
        return true;
    }
    R.Code = 2;
    R.Message = Result == 1 ? L"Failed to generate project files. See Output Log for details"
                            : L"Failed to compile. See Output Log and/or Live Coding console window for details";
    if (!BackupManager || !BackupManager->IsSessionActive())
    {
        return false;
    }
    const int32_t Answer = GetHostEngine()->ShowMessageDialog(
        0, 1,
        L"Would you like to restore the modified code files back to their unmodified state before this "
        L"Quorification run?",
        L"Compilation Failed");
    if (Answer != 1)
    {
        return false;
    }
    RestoreSession(R, L"\n\nAll modified code files have been restored to their original state.");
    return false;
}

// Project files are generated only when the settings ask for it. The result is 1 if generation
// fails, 2 if live coding cannot start or its wait reports failure, and 0 otherwise.
int32_t QuorifyCore::GenerateProjectFilesAndCompile(const QRFY_FString&)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    if (GetCoreSettings()->GetGenerateProjectFiles() &&
        !Engine.GenerateProjectFiles(Engine.GetRootDir(), Engine.GetProjectFilePath()))
    {
        return 1;
    }
    EnterProgressFrame(L"Compiling...");
    if (!Engine.StartLiveCodingCompile())
    {
        return 2;
    }
    return Engine.WaitForLiveCodingCompile() ? 0 : 2;
}
} // namespace Quorify
