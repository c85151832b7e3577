// Finding the module of a path from the nearest build-rules file; folder listings are kept while a scope is open.

#include "Foundation/ModuleUtilities.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/NativeHeaderLocation.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace Quorify
{
namespace
{
// A listing visitor that stops at the first build-rules file and keeps its path.
IQCW_OstrelEngine::FDirectoryVisitor MakeDirectoryVisitor(std::wstring& BuildCSFile)
{
    return [&BuildCSFile](const std::wstring& EntryPath, bool bIsDirectory) {
        if (bIsDirectory)
        {
            return true;
        }
        if (QRFY_FString(EntryPath).EndsWith(L".build.cs", ESearchCase::IgnoreCase))
        {
            BuildCSFile = EntryPath;
            return false;
        }
        return true;
    };
}

// The build-rules file found in each folder listed while a listing scope is open (empty: none), and how many
// scopes are open.
std::unordered_map<std::wstring, std::wstring> GBuildRulesFileOfFolder;
// The text of each build-rules file WhyBuildRulesCannotTakeModules read while a scope is open (empty: unreadable).
std::unordered_map<std::wstring, std::optional<std::wstring>> GBuildRulesTexts;
int32_t GOpenListingScopes = 0;

// The build-rules file of the folder itself (not of a folder above it); empty when it holds none.
std::wstring BuildRulesFileIn(IQCW_OstrelEngine& Engine, const std::wstring& FolderPath)
{
    if (GOpenListingScopes > 0)
    {
        if (const auto Known = GBuildRulesFileOfFolder.find(FolderPath); Known != GBuildRulesFileOfFolder.end())
        {
            return Known->second;
        }
    }
    std::wstring BuildCSFile;
    Engine.IterateDirectory(FolderPath, MakeDirectoryVisitor(BuildCSFile));
    if (GOpenListingScopes > 0)
    {
        GBuildRulesFileOfFolder.emplace(FolderPath, BuildCSFile);
    }
    return BuildCSFile;
}

// The module name of a build-rules file: its name without the last two extensions.
std::wstring ModuleNameOf(IQCW_OstrelEngine& Engine, const std::wstring& BuildCSFile)
{
    return Engine.GetBaseFilename(Engine.GetBaseFilename(BuildCSFile, true), true);
}
} // namespace

void ModuleUtilities::GetModuleName(const QRFY_FString& Path, QRFY_FString& OutModuleName,
                                    QRFY_FString& OutModulePath, bool Strict)
{
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        std::wstring BuildCSFile;
        std::wstring FolderPath = Engine->GetExtension(Path.GetData()).empty()
                                      ? Engine->GetPath(Path.GetData() + std::wstring(L".zzz"))
                                      : Engine->GetPath(Path.GetData());
        Engine->NormalizeDirectoryName(&FolderPath);
        if (Engine->DirectoryExists(FolderPath))
        {
            while (true)
            {
                BuildCSFile = BuildRulesFileIn(*Engine, FolderPath);
                if (!BuildCSFile.empty())
                {
                    break;
                }
                const std::size_t Slash = FolderPath.rfind(L'/');
                if (Slash == std::wstring::npos)
                {
                    break;
                }
                FolderPath.resize(Slash);
            }
            OutModuleName = QRFY_FString(ModuleNameOf(*Engine, BuildCSFile));
            OutModulePath = QRFY_FString(BuildCSFile);
        }
    }
    if (Strict)
    {
        RequireModule(OutModuleName, OutModulePath);
    }
}

void ModuleUtilities::RequireModule(const QRFY_FString& ModuleName, const QRFY_FString& ModulePath)
{
    if (ModuleName.IsEmpty())
    {
        ReportAndThrow<ModuleUtilitiesException>(L"Module name is empty");
    }
    if (ModulePath.IsEmpty())
    {
        ReportAndThrow<ModuleUtilitiesException>(L"Module path is empty");
    }
}

ModuleUtilities::ListingScope::ListingScope()
{
    ++GOpenListingScopes;
}

ModuleUtilities::ListingScope::~ListingScope()
{
    if (--GOpenListingScopes == 0)
    {
        GBuildRulesFileOfFolder.clear();
        GBuildRulesTexts.clear();
        ForgetFoundNativeHeaders();
    }
}

bool ModuleUtilities::ListingScope::IsOpen()
{
    return GOpenListingScopes > 0;
}

const std::optional<std::wstring>* ModuleUtilities::ListingScope::FindBuildRulesText(const std::wstring& BuildRulesPath)
{
    const auto Found = GBuildRulesTexts.find(BuildRulesPath);
    return GOpenListingScopes > 0 && Found != GBuildRulesTexts.end() ? &Found->second : nullptr;
}

void ModuleUtilities::ListingScope::KeepBuildRulesText(const std::wstring& BuildRulesPath,
                                                       std::optional<std::wstring> Text)
{
    if (GOpenListingScopes > 0)
    {
        GBuildRulesTexts.emplace(BuildRulesPath, std::move(Text));
    }
}

QRFY_FString ModuleUtilities::GetCurrentModulePath()
{
    IQCW_OstrelEngine* Engine = GetHostEngine();
    if (Engine == nullptr)
    {
        return QRFY_FString();
    }
    const std::wstring SourcePath = Engine->ConvertRelativePathToFull(Engine->GetProjectSourceDir());
    std::wstring BuildCSFile;
    Engine->IterateDirectoryRecursively(SourcePath, MakeDirectoryVisitor(BuildCSFile));
    const std::wstring ModulePath = SourcePath + ModuleNameOf(*Engine, BuildCSFile);
    return QRFY_FString(Engine->DirectoryExists(ModulePath) ? ModulePath : SourcePath);
}
} // namespace Quorify
