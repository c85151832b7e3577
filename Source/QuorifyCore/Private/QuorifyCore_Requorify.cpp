// A Blueprint whose native parent an earlier run generated is merged into that parent: its node points at the
// parent's header and records whether the parent was generated from this very Blueprint.
#include "QuorifyCoreImpl.h"

#include "Contexts/ContextHelpers.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

namespace Quorify
{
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
} // namespace Quorify
