// The module and the include path of an output file, which depend on the include paths its build-rules file lists.

#include "Foundation/ModuleUtilities.h"

#include "DependencyNode.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/OutputLocation.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/BuildCsParsingHelper.h"
#include "StringUtilities.h"

#include <optional>
#include <string>
#include <utility>

// The include path of an output file depends on the include paths its module's build-rules file lists: these
// lookups read that file with the build-rules parser, so they live beside it.

namespace Quorify
{
void ModuleUtilities::GetModuleOfOutputPath(const QRFY_FString& OutputDirectory, const QRFY_FString& OutputFileName,
                                            QRFY_FString& OutModuleName, QRFY_FString& OutIncludePath, bool Strict)
{
    const QRFY_FString FullPathAndFilename = OutputDirectory / OutputFileName;
    QRFY_FString ModulePathOut;
    GetModuleName(FullPathAndFilename, OutModuleName, ModulePathOut, Strict);

    IQCW_OstrelEngine* Engine = GetHostEngine();
    if (Engine == nullptr)
    {
        return;
    }
    // The path part of "<build-rules file>/" is the build-rules file itself; the host relates a
    // path to the folder of a base that names a file, which is the module's folder.
    const std::wstring Base = Engine->GetPath(ModulePathOut.GetData() + std::wstring(L"/"));
    std::wstring RelativePath = FullPathAndFilename.GetData();
    Engine->MakePathRelativeTo(&RelativePath, Base);
    OutIncludePath = QRFY_FString(RelativePath + L".h");
    if (!BuildCsHasIncludePath(ModulePathOut, OutModuleName))
    {
        OutIncludePath = OutModuleName / OutIncludePath;
    }
}

void ModuleUtilities::GetModuleOfOutputFile(const DependencyNode& Node, QRFY_FString& OutModuleName,
                                            QRFY_FString& OutIncludePath, bool Strict)
{
    // The folder as the node's files go there, however it was written.
    GetModuleOfOutputPath(OutputLocation::OutputFilesOf(Node.ConversionSettings).Folder,
                          QRFY_FString(Node.ConversionSettings.OutputFileName), OutModuleName, OutIncludePath, Strict);
}

std::wstring ModuleUtilities::WhyBuildRulesCannotTakeModules(const QRFY_FString& BuildRulesPath, bool bSignatureOnly)
{
    // The signature, asked once per node of a readiness pass, is read from the text the scope keeps; the whole check
    // reads the file as it is now, right before the run would edit it (a crashed run's file put back meanwhile).
    std::optional<std::wstring> Text;
    const std::optional<std::wstring>* Known =
        bSignatureOnly ? ListingScope::FindBuildRulesText(BuildRulesPath.GetData()) : nullptr;
    if (Known != nullptr)
    {
        Text = *Known;
    }
    else
    {
        IQCW_OstrelEngine* Engine = GetHostEngine();
        std::wstring Loaded;
        if (Engine != nullptr && Engine->LoadFileToString(Loaded, BuildRulesPath.GetData()))
        {
            Text = std::move(Loaded);
        }
        if (bSignatureOnly)
        {
            ListingScope::KeepBuildRulesText(BuildRulesPath.GetData(), Text);
        }
    }
    if (!Text)
    {
        return L"it cannot be read";
    }
    BuildCsParsingHelper Helper(BuildRulesPath, QRFY_FString(std::move(*Text)));
    if (bSignatureOnly)
    {
        return Helper.HasConstructor()
                   ? std::wstring()
                   : StringUtilities::Printf(L"no constructor \"%s\" was found in it", *Helper.ExpectedConstructor());
    }
    return Helper.WhyModulesCannotBeAdded().GetData();
}
} // namespace Quorify
