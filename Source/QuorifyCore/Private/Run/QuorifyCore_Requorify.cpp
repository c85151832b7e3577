// A Blueprint whose native parent an earlier run generated is merged into that parent: its node points at the
// parent's header and records whether the parent was generated from this very Blueprint.
#include "Run/QuorifyCoreImpl.h"

#include "Contexts/ContextHelpers.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// The source file of a native header at Files' header path: where the output rule pairs them, else in the module's
// Private folder under the include path's folder, else the one file of that name in the module. Empty when none (or
// more than one candidate of the module) is found.
std::wstring FindNativeSource(IQCW_OstrelEngine& Engine, const OutputLocation::FOutputFiles& Files,
                              const std::wstring& ModuleName, const std::wstring& IncludeDirectory)
{
    if (Engine.FileExists(Files.SourcePath.GetData()))
    {
        return Files.SourcePath.GetData();
    }
    std::wstring ModuleFolder;
    if (ModuleName.empty() || !Engine.FindModulePath(ModuleName, ModuleFolder))
    {
        return std::wstring();
    }
    const std::wstring FileName = Engine.GetBaseFilename(Files.BasePath.GetData(), true) + L".cpp";
    QRFY_FString Mirrored = QRFY_FString(ModuleFolder) / L"Private";
    if (!IncludeDirectory.empty())
    {
        Mirrored.PathAppend(IncludeDirectory.c_str());
    }
    Mirrored.PathAppend(FileName.c_str());
    if (Engine.FileExists(Mirrored.GetData()))
    {
        return Engine.ConvertRelativePathToFull(Mirrored.GetData());
    }
    std::vector<std::wstring> Matches;
    Engine.IterateDirectoryRecursively(ModuleFolder, [&](const std::wstring& Path, bool bIsDirectory) {
        const wchar_t Before = Path.size() > FileName.size() ? Path[Path.size() - FileName.size() - 1] : L'\0';
        if (!bIsDirectory && Path.ends_with(FileName) && (Before == L'/' || Before == L'\\'))
        {
            Matches.push_back(Path);
        }
        return true;
    });
    return Matches.size() == 1 ? Engine.ConvertRelativePathToFull(Matches[0]) : std::wstring();
}
} // namespace

void QuorifyCore::PrepareRequorifyNode(const std::shared_ptr<DependencyNode>& Node,
                                       const std::shared_ptr<IQCW_UBlueprintGeneratedClass>& GeneratedClass)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    Node->IsRequorify = true;
    FConversionSettings& Settings = Node->ConversionSettings;

    const std::shared_ptr<IQCW_UClass> Parent = GeneratedClass->GetSuperClass();
    Settings.PopulateFromClassName(ContextHelpers::GetCppTypeName(Parent, 0, false).GetData());

    TypeDependencyInfo ParentHeader;
    ParentHeader.FillFrom(Parent, 0);
    Settings.OutputFileName = Engine.GetBaseFilename(ParentHeader.IncludePath, true);

    const std::wstring ModuleName = ParentHeader.ModuleName.GetData();
    QRFY_FString OutputDirectory;
    if (!ParentHeader.HeaderPath.empty())
    {
        // The folder that holds the parent's header: the include path has lost its Public or Classes folder, and
        // an output beside the header is what makes the run merge into it rather than write a second class.
        OutputDirectory = QRFY_FString(Engine.GetPath(ParentHeader.HeaderPath));
    }
    else
    {
        QRFY_FString ModuleFolder(Engine.GetPath(Engine.GetModuleFilename(ModuleName)));
        ModuleFolder.PathAppend(L"../../");
        OutputDirectory = QRFY_FString(Engine.ConvertRelativePathToFull(ModuleFolder.GetData()));
        OutputDirectory.PathAppend(L"Source");
        OutputDirectory.PathAppend(ModuleName.c_str());
        OutputDirectory.PathAppend(Engine.GetPath(ParentHeader.IncludePath).c_str());
    }
    Settings.OutputDirectory = OutputDirectory.GetData();
    Settings.SaveDefaults();

    // The files the Blueprint is merged into: the parent's header and the source that goes with it, wherever the
    // module keeps it. A file that is not found stays empty and makes the node not ready.
    const OutputLocation::FOutputFiles Files = OutputLocation::OutputFilesOf(Settings);
    if (Engine.FileExists(Files.HeaderPath.GetData()))
    {
        Node->NativeHeaderPath = Files.HeaderPath.GetData();
        Node->NativeSourcePath = FindNativeSource(Engine, Files, ModuleName, Engine.GetPath(ParentHeader.IncludePath));
    }

    const std::shared_ptr<IQCW_UObject> Blueprint = GeneratedClass->GetClassGeneratedBy();
    std::wstring QuorifiedClass;
    if (Blueprint)
    {
        const std::shared_ptr<IQCW_UPackage> Package = Blueprint->GetPackage();
        const std::shared_ptr<IQCW_UMetaData> Store = Package ? Package->GetMetaData() : nullptr;
        if (Store)
        {
            QuorifiedClass = Store->GetValue(Blueprint, L"QuorifiedClass");
        }
    }
    Settings.ParentIsQuorifiedClass = QuorifiedClass == Parent->GetPathName();
}

bool QuorifyCore::CheckMergeTargets(Results& R)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    // A class is merged into its own definition: a header without it (or with two, or whose head cannot be read) is
    // refused before anything is written. A builder works its refusal out once, when it hands its texts over.
    for (auto& [BasePath, Output] : Outputs)
    {
        HandOverText(Output);
        if (!Output.MergeRefusal.IsEmpty())
        {
            R.Code = 2;
            R.Message = Output.MergeRefusal.GetData();
            return false;
        }
    }
    for (const auto& [Blueprint, Node] : BlueprintNodes)
    {
        if (!Node || !Node->IsRequorify || !Node->ShouldConvert())
        {
            continue;
        }
        const OutputLocation::FOutputFiles& Files = FilesOf(*Node);
        const auto Output = Outputs.find(Files.BasePath);
        if (Output == Outputs.end() || Output->second.bMerges)
        {
            continue;
        }
        // A Blueprint merged into its parent needs the parent's files; an existing header is merged into, never
        // replaced by a new file.
        const QRFY_FString& HeaderPath = Output->second.Files.HeaderPath;
        if (Node->ConversionSettings.ParentIsQuorifiedClass || Engine.FileExists(HeaderPath.GetData()))
        {
            R.Code = 2;
            R.Message = QRFY_FString::Printf(L"Cannot merge into %s: the header and its source file could not both be "
                                             L"found and read",
                                             *HeaderPath)
                            .GetData();
            return false;
        }
    }
    return true;
}
} // namespace Quorify
