// Where the header of a native type lies.

#include "Foundation/NativeHeaderLocation.h"

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Objects.h"

namespace Quorify
{
namespace
{
constexpr std::size_t ScriptPrefixLength = 8; // "/Script/"
} // namespace

std::wstring NativeModuleOf(const IQCW_UField& Type, IQCW_OstrelEngine& Engine)
{
    const std::wstring PathName = Engine.GetPackageName(static_cast<const IQCW_UObject&>(Type).AsSharedConst());
    if (!PathName.starts_with(L"/Script/"))
    {
        return std::wstring();
    }
    const std::size_t Dot = PathName.find(L'.', ScriptPrefixLength);
    return Dot == std::wstring::npos ? std::wstring() : PathName.substr(ScriptPrefixLength, Dot - ScriptPrefixLength);
}

QRFY_FString NativeIncludeTextOf(const IQCW_UField& Type)
{
    QRFY_FString Include(Type.GetMetaData(L"IncludePath"));
    if (Include.IsEmpty())
    {
        Include = QRFY_FString(Type.GetMetaData(L"ModuleRelativePath"));
    }
    Include.RemoveFromStart(L"Classes/");
    Include.RemoveFromStart(L"Public/");
    Include.RemoveFromStart(L"Private/");
    return Include;
}

std::wstring NativeHeaderIn(IQCW_OstrelEngine& Engine, const std::wstring& ModuleName, const QRFY_FString& IncludeText,
                            bool* bModuleFound)
{
    std::wstring Folder;
    const bool bFound = !ModuleName.empty() && !IncludeText.IsEmpty() && Engine.FindModulePath(ModuleName, Folder);
    if (bModuleFound != nullptr)
    {
        *bModuleFound = bFound;
    }
    if (!bFound)
    {
        return std::wstring();
    }
    const QRFY_FString Module(Folder);
    for (const QRFY_FString& Candidate :
         {Module / L"Public" / IncludeText, Module / L"Classes" / IncludeText, Module / IncludeText})
    {
        if (Engine.FileExists(Candidate.GetData()))
        {
            return Engine.ConvertRelativePathToFull(Candidate.GetData());
        }
    }
    return std::wstring();
}

std::wstring NativeHeaderPathOf(const IQCW_UField& Type, IQCW_OstrelEngine& Engine)
{
    return NativeHeaderIn(Engine, NativeModuleOf(Type, Engine), NativeIncludeTextOf(Type));
}
} // namespace Quorify
