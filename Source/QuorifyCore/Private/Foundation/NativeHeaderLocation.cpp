// Where the header of a native type lies.

#include "Foundation/NativeHeaderLocation.h"

#include "Foundation/CaseFold.h"
#include "Foundation/ModuleUtilities.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Objects.h"
#include "StringUtilities.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// The last part of a path, after its last separator.
std::wstring_view LastPartOf(std::wstring_view Path)
{
    const std::size_t Separator = Path.find_last_of(L"/\\");
    return Separator == std::wstring_view::npos ? Path : Path.substr(Separator + 1);
}

// The entries of Folder named Part ignoring case (folders for a folder's part, files for the last): the exact name
// first when it exists, then every other whose name folds alike, in sorted order.
std::vector<std::wstring> EntriesIgnoringCase(IQCW_OstrelEngine& Engine, const std::wstring& Folder,
                                              const std::wstring& Part, bool bFile)
{
    std::vector<std::wstring> Found;
    const std::wstring Exact = (QRFY_FString(Folder) / Part.c_str()).GetData();
    if (bFile ? Engine.FileExists(Exact) : Engine.DirectoryExists(Exact))
    {
        Found.push_back(Exact);
    }
    Engine.IterateDirectory(Folder, [&](const std::wstring& Path, bool bIsDirectory) {
        const std::wstring_view Name = LastPartOf(Path);
        if (bIsDirectory != bFile && Name != Part && EqualsIgnoringCase(Name, Part))
        {
            Found.push_back(Path);
        }
        return true;
    });
    return Found;
}

// The file Relative names below Folder, each of its parts matched ignoring case (a project on a file system that tells
// case apart may hold both "Public" and "public"): the exact path when it exists, else the first found, exact names
// tried first at each part. Empty when there is none.
std::wstring FileIgnoringCase(IQCW_OstrelEngine& Engine, const QRFY_FString& Folder, const QRFY_FString& Relative)
{
    const QRFY_FString Exact = Folder / Relative;
    if (Engine.FileExists(Exact.GetData()))
    {
        return Exact.GetData();
    }
    std::vector<std::wstring> Parts;
    std::wstring Part;
    for (const wchar_t Character : Relative.GetData() + L"/")
    {
        if (Character != L'/' && Character != L'\\')
        {
            Part.push_back(Character);
        }
        else if (!Part.empty())
        {
            Parts.push_back(std::move(Part));
            Part.clear();
        }
    }
    std::vector<std::wstring> Reached{Folder.GetData()};
    for (std::size_t Index = 0; Index < Parts.size() && !Reached.empty(); ++Index)
    {
        std::vector<std::wstring> Next;
        for (const std::wstring& Each : Reached)
        {
            for (std::wstring& Entry : EntriesIgnoringCase(Engine, Each, Parts[Index], Index + 1 == Parts.size()))
            {
                Next.push_back(std::move(Entry));
            }
        }
        Reached = std::move(Next);
    }
    return Parts.empty() || Reached.empty() ? std::wstring() : Reached.front();
}

// The three places of a module's headers, in the order they are tried.
const wchar_t* const HeaderFolders[] = {L"Public", L"Classes", L""};

// The headers found while a listing scope is open, by module name and include text. A header the run writes is never
// one it looked for in vain before: only found ones are kept, and only until the outermost scope closes.
std::unordered_map<std::wstring, std::shared_ptr<const std::wstring>> GFoundHeaders;

std::wstring FoundHeaderKey(const std::wstring& ModuleName, const QRFY_FString& IncludeText)
{
    std::wstring Key = ModuleName;
    Key += L'\n';
    Key += IncludeText.GetData();
    return Key;
}

// NativeHeaderIn without the kept answers.
std::wstring LookUpNativeHeader(IQCW_OstrelEngine& Engine, const std::wstring& ModuleName,
                                const QRFY_FString& IncludeText, bool* bModuleFound)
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
    for (const wchar_t* Place : HeaderFolders)
    {
        const std::wstring Found =
            FileIgnoringCase(Engine, Module, *Place != L'\0' ? QRFY_FString(Place) / IncludeText : IncludeText);
        if (!Found.empty())
        {
            return Engine.ConvertRelativePathToFull(Found);
        }
    }
    return std::wstring();
}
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

const std::wstring& FSharedHeaderPath::Get() const
{
    static const std::wstring NoPath;
    return Path ? *Path : NoPath;
}

FSharedHeaderPath SharedNativeHeaderIn(IQCW_OstrelEngine& Engine, const std::wstring& ModuleName,
                                       const QRFY_FString& IncludeText, bool* bModuleFound)
{
    if (!ModuleUtilities::ListingScope::IsOpen())
    {
        return FSharedHeaderPath(LookUpNativeHeader(Engine, ModuleName, IncludeText, bModuleFound));
    }
    std::wstring Key = FoundHeaderKey(ModuleName, IncludeText);
    if (const auto Known = GFoundHeaders.find(Key); Known != GFoundHeaders.end())
    {
        if (bModuleFound != nullptr)
        {
            *bModuleFound = true;
        }
        return FSharedHeaderPath(Known->second);
    }
    std::wstring Found = LookUpNativeHeader(Engine, ModuleName, IncludeText, bModuleFound);
    if (Found.empty())
    {
        return FSharedHeaderPath();
    }
    auto Shared = std::make_shared<const std::wstring>(std::move(Found));
    GFoundHeaders.emplace(std::move(Key), Shared);
    return FSharedHeaderPath(std::move(Shared));
}

std::wstring NativeHeaderIn(IQCW_OstrelEngine& Engine, const std::wstring& ModuleName, const QRFY_FString& IncludeText,
                            bool* bModuleFound)
{
    if (!ModuleUtilities::ListingScope::IsOpen())
    {
        return LookUpNativeHeader(Engine, ModuleName, IncludeText, bModuleFound);
    }
    return SharedNativeHeaderIn(Engine, ModuleName, IncludeText, bModuleFound).Get();
}

void ForgetFoundNativeHeaders()
{
    GFoundHeaders.clear();
}

std::wstring NativeHeaderPathOf(const IQCW_UField& Type, IQCW_OstrelEngine& Engine)
{
    return NativeHeaderIn(Engine, NativeModuleOf(Type, Engine), NativeIncludeTextOf(Type));
}

std::wstring WhereNativeHeaderIsSought(const IQCW_UField& Type, IQCW_OstrelEngine& Engine)
{
    const std::wstring Module = NativeModuleOf(Type, Engine);
    if (Module.empty())
    {
        return StringUtilities::Printf(
            L"its path name %s names no module",
            Engine.GetPackageName(static_cast<const IQCW_UObject&>(Type).AsSharedConst()).c_str());
    }
    const QRFY_FString IncludeText = NativeIncludeTextOf(Type);
    if (IncludeText.IsEmpty())
    {
        return L"it names no header (its metadata has no IncludePath or ModuleRelativePath)";
    }
    std::wstring Folder;
    if (!Engine.FindModulePath(Module, Folder))
    {
        return StringUtilities::Printf(L"its module %s, which should hold \"%s\", was not found", Module.c_str(),
                                       *IncludeText);
    }
    const QRFY_FString ModuleFolder(Engine.ConvertRelativePathToFull(Folder));
    // The module's folder named once: a message of many members stays readable.
    return StringUtilities::Printf(L"\"%s\" was looked for in the Public and Classes folders of the module folder %s "
                                   L"and in that folder itself (folder names ignoring case)",
                                   *IncludeText, *ModuleFolder);
}
} // namespace Quorify
