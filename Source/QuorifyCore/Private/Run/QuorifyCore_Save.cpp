// The saving stage: each pending output's texts are built, both targets backed up, made writable and written.
#include "Run/QuorifyCoreImpl.h"

#include "Backup/FileBackupManager.h"
#include "Foundation/HeldText.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/NativeClassModel.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
void NotifySourceControl(const QRFY_TArray<QRFY_FString>& Paths)
{
    if (Paths.IsEmpty())
    {
        return;
    }
    GetHostEngine()->CheckOutOrAddFiles(Paths.ToStdVector());
}
} // namespace

void QuorifyCore::IndexMergeTargetSources()
{
    MergeTargetSources.clear();
    NodeOutputFiles.clear();
    RunContext.Plan.Reset();
    for (const auto& [Blueprint, Node] : DependencyNodes.Blueprints)
    {
        if (Node && Node->IsRequorify && !Node->NativeSourcePath.empty())
        {
            // The first node in the map's order decides, as a walk of the nodes would.
            MergeTargetSources.emplace(Node->NativeHeaderPath, Node->NativeSourcePath);
        }
    }
}

const OutputLocation::FOutputFiles& QuorifyCore::FilesOf(const DependencyNode& Node)
{
    // Into the asset's record in the run's plan, which every stage reads; a node whose asset could not be loaded again
    // keeps them by node.
    if (Node.Object)
    {
        FConvertedAsset& Converted = RunContext.Plan.ConvertedOf(*Node.Object);
        if (!Converted.Files)
        {
            Converted.Files = OutputLocation::OutputFilesOf(Node.ConversionSettings, MergeTargetSources);
            Converted.bMerges = Node.IsRequorify;
        }
        return *Converted.Files;
    }
    auto Found = NodeOutputFiles.find(&Node);
    if (Found == NodeOutputFiles.end())
    {
        Found = NodeOutputFiles.emplace(&Node, OutputLocation::OutputFilesOf(Node.ConversionSettings, MergeTargetSources))
                    .first;
    }
    return Found->second;
}

QRFY_FString QuorifyCore::ChangedSinceMergeRead(const FPendingOutput& Output)
{
    if (!Output.bMerges || !Output.Text)
    {
        return QRFY_FString();
    }
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    const NativeCodeFiles& Code = ContextManager.GetNativeClasses()->Files();
    for (const FOutputFile& File : Output.Text->Files)
    {
        if (Code.ChangedSinceRead(Engine.ConvertRelativePathToFull(File.Path().GetData())))
        {
            return File.Path();
        }
    }
    return QRFY_FString();
}

bool QuorifyCore::SaveGeneratedFiles(Results& R, FRunFiles& Files)
{
    // Every text is built and every target backed up before the first file is written: the targets are listed in
    // the backup manifest on disk, written once for all of them, before any of them changes.
    // Emission handed each file's texts over as it finished the file (a merge's too, once its files accepted it) and
    // freed its builder; each text is dropped once its files are written, so that the run does not hold every
    // emitted type beside every text.
    struct FPendingFiles
    {
        FOutputText Text;
        // The output's own paths, in its record in the run's plan.
        const QRFY_FString* HeaderFilePath = nullptr;
        const QRFY_FString* SourceFilePath = nullptr;
    };
    const auto RegisterTarget = [&](const QRFY_FString& Path, const wchar_t* FailurePrefix) {
        const BackupOperationResult Backup = BackupManager->RegisterFileForBackup(Path);
        if (!Backup.Success)
        {
            R.Code = 2;
            R.Message = FailurePrefix + Backup.Message.GetData();
        }
        return Backup.Success;
    };
    // Moves the modules the output's code needs into the run's files under its module's build rules, and names its
    // module for the compile; the text keeps neither.
    const auto TakeModuleNeeds = [](FOutputText& Text, FRunFiles& RunFiles) {
        if (!Text.DependencyModules.empty())
        {
            RunFiles.ModuleDependencies[Text.ModulePath].merge(Text.DependencyModules);
        }
        if (!Text.ModulePath.IsEmpty())
        {
            IQCW_OstrelEngine& Host = *GetHostEngine();
            RunFiles.ModulesToCompile.insert(
                QRFY_FString(Host.GetBaseFilename(Host.GetBaseFilename(Text.ModulePath.GetData(), true), true)));
        }
        std::set<QRFY_FString>().swap(Text.DependencyModules);
        std::wstring().swap(Text.ModulePath.GetData());
    };
    std::vector<FPendingFiles> Pending;
    Pending.reserve(Outputs.size());
    {
        FileBackupManager::ManifestBatch Batch(*BackupManager);
        for (auto& [BasePath, PendingOutput] : Outputs)
        {
            // A builder that has not handed its texts over yet does so now; one whose merge the files refuse makes
            // none, and the run stops before any file is written.
            HandOverText(PendingOutput);
            if (!PendingOutput.Text || PendingOutput.Text->bFailed)
            {
                R.Code = 2;
                R.Message = !PendingOutput.Text && !PendingOutput.MergeRefusal.IsEmpty()
                                ? PendingOutput.MergeRefusal.GetData()
                                : L"Failed to generate code. See Output Log for details";
                return false;
            }
            // A merge is made from the text the run read: a file changed since (edited while the run converted) would
            // lose that change when the merge is written over it.
            if (const QRFY_FString Changed = ChangedSinceMergeRead(PendingOutput); !Changed.IsEmpty())
            {
                R.Code = 2;
                R.Message =
                    QRFY_FString::Printf(L"Cannot merge into %s: it changed after the run read it, and writing the "
                                         L"merge would undo that change: convert again",
                                         *Changed)
                        .GetData();
                return false;
            }
            FPendingFiles& Output = Pending.emplace_back();
            Output.Text = std::move(*PendingOutput.Text);
            PendingOutput.Text.reset();
            Output.HeaderFilePath = &PendingOutput.Files->HeaderPath;
            Output.SourceFilePath = &PendingOutput.Files->SourcePath;
            // What the build rules and the compile need of the output goes into the run's files now, each module's
            // once, rather than held per output while every output waits to be written: they are read only once
            // every file is written.
            TakeModuleNeeds(Output.Text, Files);
            // The header first; the output's source and the other sources of the module a merge added to after it. Each
            // is listed with what the run writes to it, so that an undo tells later work from the run's.
            for (const FOutputFile& File : Output.Text.Files)
            {
                if (!RegisterTarget(File.Path(), &File == &Output.Text.Files.front() ? L"Failed to backup header file: "
                                                                                   : L"Failed to backup source file: "))
                {
                    return false;
                }
                BackupManager->NoteWrite(File.Path(), File.Bytes);
            }
        }
        // No target changes unless the manifest on disk lists them all.
        const BackupOperationResult Saved = Batch.End();
        if (!Saved.Success)
        {
            R.Code = 2;
            R.Message = L"Failed to backup generated files: " + Saved.Message.GetData();
            return false;
        }
    }

    IQCW_OstrelEngine& Engine = *GetHostEngine();
    // Each text is written only over what it was made from: a file the run read (a merge's) or found absent is still
    // that as its backup copy has it, or the run stops before it writes anything.
    for (const FPendingFiles& Output : Pending)
    {
        for (const FOutputFile& File : Output.Text.Files)
        {
            if (!RunFileWrites::IsAsRead(*BackupManager, Engine, File.Path(), File.Read))
            {
                R.Code = 2;
                R.Message = RunFileWrites::StopAtChangedFile(*BackupManager, File.Path());
                return false;
            }
        }
    }

    for (FPendingFiles& Output : Pending)
    {
        const QRFY_FString& HeaderFilePath = *Output.HeaderFilePath;
        const QRFY_FString& SourceFilePath = *Output.SourceFilePath;
        // The output's own files that exist, whether or not it writes its source, and the other sources it writes.
        QRFY_TArray<QRFY_FString> OutputSourceFiles;
        for (const QRFY_FString* Target : {&HeaderFilePath, &SourceFilePath})
        {
            if (Engine.DoesFileExist(Target->GetData()))
            {
                OutputSourceFiles.Add(*Target);
            }
        }
        const auto IsOwnFile = [&](const FOutputFile& File) {
            return File.Path() == HeaderFilePath || File.Path() == SourceFilePath;
        };
        for (const FOutputFile& File : Output.Text.Files)
        {
            if (!IsOwnFile(File))
            {
                OutputSourceFiles.Add(File.Path());
            }
        }
        NotifySourceControl(OutputSourceFiles);
        for (const QRFY_FString& Existing : OutputSourceFiles)
        {
            Engine.SetReadOnly(Existing.GetData(), false);
        }

        bool bWroteSource = false;
        for (FOutputFile& File : Output.Text.Files)
        {
            const bool bHeader = &File == &Output.Text.Files.front();
            // The file's wide text lives only while it is written, and its held bytes go once it is. It takes the
            // file's place only while the file is what the run last knew of it: one changed meanwhile stops the run,
            // and nothing is written over it.
            RunFileWrites::EWrite Written = RunFileWrites::EWrite::Failed;
            {
                const std::wstring Text = HeldText::Decoded(File.Bytes);
                std::string().swap(File.Bytes);
                Written = RunFileWrites::Write(*BackupManager, Engine, File.Path(), Text);
            }
            if (Written == RunFileWrites::EWrite::Changed)
            {
                R.Code = 2;
                R.Message = RunFileWrites::StopAtChangedFile(*BackupManager, File.Path());
                return false;
            }
            const bool bSaved = Written == RunFileWrites::EWrite::Written;
            Files.bWroteAny = Files.bWroteAny || bSaved;
            if (!bSaved && bHeader)
            {
                ReportAndThrow<QuorifyCoreImplException>(L"Failed to save header file: %s (check if it's read-only)",
                                                         *File.Path());
            }
            if (!bSaved)
            {
                ReportAndThrow<QuorifyCoreImplException>(L"Failed to save source file: %s (check if it's read-only)",
                                                         *File.Path());
            }
            if (!IsOwnFile(File))
            {
                Files.SourceControlFiles.Add(File.Path());
            }
            bWroteSource = bWroteSource || (!bHeader && File.Path() == SourceFilePath);
        }

        Files.SourceControlFiles.Add(HeaderFilePath);
        if (bWroteSource)
        {
            Files.SourceControlFiles.Add(SourceFilePath);
        }
        Output.Text.Files.clear();
    }
    return true;
}

} // namespace Quorify
