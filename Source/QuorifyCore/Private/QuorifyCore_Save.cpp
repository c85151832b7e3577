// The saving stage: each pending output's texts are built, both targets backed up, made writable and written.
#include "QuorifyCoreImpl.h"

#include "Backup/FileBackupManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"

namespace Quorify
{
namespace
{
// Hands only a non-empty list to the host for check-out or add.
void NotifySourceControl(const QRFY_TArray<QRFY_FString>& Paths)
{
    if (Paths.IsEmpty())
    {
        return;
    }
    GetHostEngine()->CheckOutOrAddFiles(Paths.ToStdVector());
}
} // namespace

// Example: base path Mod/Public/Foo gives Mod/Public/Foo.h and Mod/Private/Foo.cpp, while a base
// without a Public folder keeps both files side by side; the forward-slash form is tested first,
// and the match is tested on the header path but replaced in the source path, which share the same
// base.
void QuorifyCore::MakeOutputFilePaths(const QRFY_FString& BasePath, QRFY_FString& OutHeaderPath,
                                      QRFY_FString& OutSourcePath)
{
    OutHeaderPath = QRFY_FString::Printf(L"%s.h", *BasePath);
    OutSourcePath = QRFY_FString::Printf(L"%s.cpp", *BasePath);
    if (OutHeaderPath.Contains(L"/Public/", 0))
    {
        OutSourcePath.ReplaceInline(L"/Public/", L"/Private/", 0);
    }
    else if (OutHeaderPath.Contains(L"\\Public\\", 0))
    {
        OutSourcePath.ReplaceInline(L"\\Public\\", L"\\Private\\", 0);
    }
}

void QuorifyCore::GetOutputFilePaths(const QRFY_FString& BasePath, QRFY_FString& OutHeaderPath,
                                     QRFY_FString& OutSourcePath) const
{
    MakeOutputFilePaths(BasePath, OutHeaderPath, OutSourcePath);
    // A native header keeps its source where its module has it (a Classes folder pairs with no Private mirror).
    for (const auto& [Blueprint, Node] : BlueprintNodes)
    {
        if (Node && Node->IsRequorify && !Node->NativeSourcePath.empty() &&
            Node->NativeHeaderPath == OutHeaderPath.GetData())
        {
            OutSourcePath = QRFY_FString(Node->NativeSourcePath);
            return;
        }
    }
}

// Works output by output; a failed text build or backup sets Code 2 and stops the loop with
// earlier outputs already written, while a failed write throws.
void QuorifyCore::SaveGeneratedFiles(Results& R, FRunFiles& Files)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    for (const auto& [BasePath, Builder] : Outputs)
    {
        QRFY_FString Header;
        QRFY_FString Source;
        if (!Builder->GetCodeText(Header, Source))
        {
            R.Code = 2;
            R.Message = L"Failed to generate code. See Output Log for details";
            return;
        }
        QRFY_FString HeaderFilePath;
        QRFY_FString SourceFilePath;
        GetOutputFilePaths(BasePath, HeaderFilePath, SourceFilePath);

        // Both targets are registered with the backup session before either is written, so the
        // session has them before this run changes them.
        const BackupOperationResult HeaderBackupResult = BackupManager->RegisterFileForBackup(HeaderFilePath);
        if (!HeaderBackupResult.Success)
        {
            R.Code = 2;
            R.Message = L"Failed to backup header file: " + HeaderBackupResult.Message.GetData();
            return;
        }
        // An empty source text means a header-only output: no source backup, no source write and
        // no source-control entry.
        if (!Source.IsEmpty())
        {
            const BackupOperationResult SourceBackupResult = BackupManager->RegisterFileForBackup(SourceFilePath);
            if (!SourceBackupResult.Success)
            {
                R.Code = 2;
                R.Message = L"Failed to backup source file: " + SourceBackupResult.Message.GetData();
                return;
            }
        }

        QRFY_TArray<QRFY_FString> OutputSourceFiles;
        // Only files that already exist are checked out and made writable here; new files are
        // written fresh and reach source control later through Files.SourceControlFiles.
        for (const QRFY_FString* Target : {&HeaderFilePath, &SourceFilePath})
        {
            if (Engine.DoesFileExist(Target->GetData()))
            {
                OutputSourceFiles.Add(*Target);
            }
        }
        NotifySourceControl(OutputSourceFiles);
        for (const QRFY_FString& Existing : OutputSourceFiles)
        {
            Engine.SetReadOnly(Existing.GetData(), false);
        }

        if (!Engine.SaveStringToFile(Header.GetData(), HeaderFilePath.GetData()))
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Failed to save header file: %s (check if it's read-only)",
                                                     *HeaderFilePath);
        }
        if (!Source.IsEmpty() && !Engine.SaveStringToFile(Source.GetData(), SourceFilePath.GetData()))
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Failed to save source file: %s (check if it's read-only)",
                                                     *SourceFilePath);
        }

        // Dependencies are merged per module path, so a module named by several outputs is listed
        // once.
        if (!Builder->DependencyModules.empty())
        {
            Files.ModuleDependencies[Builder->ModulePath].insert(Builder->DependencyModules.begin(),
                                                                 Builder->DependencyModules.end());
        }
        Files.SourceControlFiles.Add(HeaderFilePath);
        if (!Source.IsEmpty())
        {
            Files.SourceControlFiles.Add(SourceFilePath);
        }
        if (!Builder->ModulePath.IsEmpty())
        {
            // The base name is taken twice, stripping two extensions, so a module path ending in
            // Mod.Build.cs gives Mod.
            Files.ModulesToCompile.insert(
                QRFY_FString(Engine.GetBaseFilename(Engine.GetBaseFilename(Builder->ModulePath.GetData(), true), true)));
        }
    }
}

} // namespace Quorify
