// A Blueprint whose native parent an earlier run generated is merged into that parent (its node was pointed at the
// parent's header when the tree was collected): the files it merges into are checked before anything is written.
#include "Run/QuorifyCoreImpl.h"

#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

namespace Quorify
{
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
    // A source of a module that two merges edit would keep only one merge.
    if (const QRFY_FString Why = WhyFileWrittenTwice(); !Why.IsEmpty())
    {
        R.Code = 2;
        R.Message = Why.GetData();
        return false;
    }
    for (const auto& [Blueprint, Node] : DependencyNodes.Blueprints)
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
        const QRFY_FString& HeaderPath = Output->second.Files->HeaderPath;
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
