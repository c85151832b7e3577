// A Blueprint's native parent, met when the tree is collected: a parent that a failed run left the Blueprint on is
// refused once its header is gone, and a Blueprint whose parent an earlier run generated is merged into that parent.
#include "Run/DependencyCollector.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/OutputLocation.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Parsing/NativeClassModel.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// True when the native class carries the tag of generated code, or one of the extra tags.
bool IsTaggedAsQuorified(const IQCW_UClass& NativeParent)
{
    if (NativeParent.GetBoolMetaData(GetQuorifiedTagSpecifier(false).GetData()))
    {
        return true;
    }
    const std::vector<std::wstring>& Tags = GetQuorifiedTagList();
    return std::any_of(Tags.begin(), Tags.end(),
                       [&](const std::wstring& Tag) { return NativeParent.GetBoolMetaData(Tag); });
}

// The native class the Blueprint's package names as the class it was converted into; empty when none.
std::wstring QuorifiedClassTagOf(const IQCW_UBlueprint& Blueprint)
{
    const std::shared_ptr<IQCW_UPackage> Package = Blueprint.GetPackage();
    const std::shared_ptr<IQCW_UMetaData> Store = Package ? Package->GetMetaData() : nullptr;
    return Store ? Store->GetValue(static_cast<const IQCW_UObject&>(Blueprint).AsSharedConst(), L"QuorifiedClass")
                 : std::wstring();
}

// A run that did not succeed may have left the Blueprint on the native class it made, whose files it then restored:
// the Blueprint must be reloaded from disk before it can be converted again.
void RefuseBlueprintLeftOnLostClass(NativeClassModels& Classes, const IQCW_UBlueprint& Blueprint,
                                    const IQCW_UClass& Parent)
{
    const std::wstring ParentPath = Parent.GetPathName();
    if (QuorifiedClassTagOf(Blueprint) != ParentPath)
    {
        return;
    }
    // Its header, where the contexts read it.
    if (const NativeClassModel* Model = Classes.ModelOf(Parent); Model != nullptr && Model->HasHeader())
    {
        return;
    }
    const std::shared_ptr<IQCW_UPackage> Package = Blueprint.GetPackage();
    ReportAndThrow<QuorifyCoreImplException>(
        L"The header of %s, the parent class of %s, cannot be read. A run that did not succeed re-parented the "
        L"Blueprint onto it: reload %s without saving, then try again.",
        ParentPath.c_str(), Blueprint.GetName().c_str(),
        (Package ? Package->GetName() : Blueprint.GetPathName()).c_str());
}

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

// Points the node of a Blueprint whose native parent an earlier run generated at the parent's header, and records
// whether the parent was generated from this very Blueprint.
void PrepareRequorifyNode(IQCW_OstrelEngine& Engine, DependencyNode& Node, const IQCW_UBlueprint& Blueprint,
                          const std::shared_ptr<IQCW_UClass>& Parent)
{
    Node.IsRequorify = true;
    FConversionSettings& Settings = Node.ConversionSettings;

    Settings.PopulateFromClassName(ContextHelpers::GetCppTypeName(Parent, 0, false).GetData());

    TypeDependencyInfo ParentHeader;
    ParentHeader.FillFrom(Parent, 0);
    Settings.OutputFileName = Engine.GetBaseFilename(ParentHeader.IncludePath, true);

    const std::wstring ModuleName = ParentHeader.ModuleName.GetData();
    QRFY_FString OutputDirectory;
    if (!ParentHeader.HeaderPath.IsEmpty())
    {
        // The folder that holds the parent's header: the include path has lost its Public or Classes folder, and
        // an output beside the header is what makes the run merge into it rather than write a second class.
        OutputDirectory = QRFY_FString(Engine.GetPath(ParentHeader.HeaderPath.Get()));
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
        Node.NativeHeaderPath = Files.HeaderPath.GetData();
        Node.NativeSourcePath = FindNativeSource(Engine, Files, ModuleName, Engine.GetPath(ParentHeader.IncludePath));
    }

    Settings.ParentIsQuorifiedClass = QuorifiedClassTagOf(Blueprint) == Parent->GetPathName();
}
} // namespace

void DependencyCollector::MeetNativeParent(DependencyNode& Node, const IQCW_UBlueprint& Blueprint,
                                           const std::shared_ptr<IQCW_UClass>& Parent)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    RefuseBlueprintLeftOnLostClass(*ContextManager.GetNativeClasses(), Blueprint, *Parent);
    if (IsTaggedAsQuorified(*Parent))
    {
        PrepareRequorifyNode(Engine, Node, Blueprint, Parent);
    }
}
} // namespace Quorify
