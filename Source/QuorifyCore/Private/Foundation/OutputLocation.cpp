#include "Foundation/OutputLocation.h"

#include "FConversionSettings.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ModuleUtilities.h"
#include "Host/IQCW_OstrelEngine.h"
#include "StringUtilities.h"
#include "TextConversion.h"

#include <filesystem>
#include <iterator>
#include <system_error>

namespace Quorify::OutputLocation
{
namespace
{
namespace fs = std::filesystem;

// The absolute path with every link, "." and ".." resolved in the part that exists; the rest is normalised as text.
fs::path Resolved(const std::wstring& Path)
{
    std::error_code Error;
    const fs::path Absolute = fs::absolute(fs::path(WideToUtf8(Path)), Error);
    if (Error)
    {
        return fs::path(WideToUtf8(Path)).lexically_normal();
    }
    fs::path Canonical = fs::weakly_canonical(Absolute, Error);
    return Error ? Absolute.lexically_normal() : Canonical;
}

// Path is Folder or lies below it, compared component by component.
bool IsWithin(const fs::path& Path, const fs::path& Folder)
{
    auto PathPart = Path.begin();
    for (auto FolderPart = Folder.begin(); FolderPart != Folder.end(); ++FolderPart, ++PathPart)
    {
        // A trailing separator of the folder is an empty last component.
        if (FolderPart->empty() && std::next(FolderPart) == Folder.end())
        {
            return true;
        }
        if (PathPart == Path.end() || *PathPart != *FolderPart)
        {
            return false;
        }
    }
    return true;
}

bool IsSymbolicLink(const std::wstring& Path)
{
    std::error_code Error;
    return fs::is_symlink(fs::symlink_status(fs::path(WideToUtf8(Path)), Error));
}

std::wstring Text(const fs::path& Path)
{
    return Utf8ToWide(Path.string());
}

bool IsSeparator(wchar_t Character)
{
    return Character == L'/' || Character == L'\\';
}

// A folder as the host resolves it (relative to the editor's base folder, "." and ".." collapsed), without a trailing
// separator but for a root ("/", "C:/"). Empty stays empty: no folder is not the base folder.
QRFY_FString NormalFolder(const std::wstring& Folder)
{
    if (Folder.empty())
    {
        return QRFY_FString();
    }
    IQCW_OstrelEngine* Engine = GetHostEngine();
    std::wstring Full = Engine != nullptr ? Engine->ConvertRelativePathToFull(Folder)
                                          : Text(fs::path(WideToUtf8(Folder)).lexically_normal());
    while (Full.size() > 1 && IsSeparator(Full.back()) && Full[Full.size() - 2] != L':')
    {
        Full.pop_back();
    }
    return QRFY_FString(Full);
}
} // namespace

FOutputFiles OutputFilesOf(const FConversionSettings& Settings, const FMergedSources& MergedSources)
{
    FOutputFiles Files;
    Files.Folder = NormalFolder(Settings.OutputDirectory);
    Files.BasePath = Files.Folder / QRFY_FString(Settings.OutputFileName);
    MakeFilePaths(Files.BasePath, Files.HeaderPath, Files.SourcePath);
    // A native header keeps its source where its module has it (a Classes folder pairs with no Private mirror).
    if (const auto Found = MergedSources.find(Files.HeaderPath.GetData()); Found != MergedSources.end())
    {
        Files.SourcePath = QRFY_FString(Found->second);
    }
    if (!Files.Folder.IsEmpty())
    {
        ModuleUtilities::GetModuleName(Files.BasePath, Files.ModuleName, Files.ModulePath, false);
    }
    return Files;
}

void MakeFilePaths(const QRFY_FString& BasePath, QRFY_FString& OutHeaderPath, QRFY_FString& OutSourcePath)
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

std::wstring WhyNotWritable(const FOutputFiles& Files)
{
    if (Files.ModulePath.IsEmpty())
    {
        return std::wstring();
    }
    const std::wstring& ModuleName = Files.ModuleName.GetData();
    // The run edits the build-rules file as well: never through a link, which would take the module's folder for
    // wherever the link leads.
    if (IsSymbolicLink(Files.ModulePath.GetData()))
    {
        return StringUtilities::Printf(L"Invalid build rules file, %s is a symbolic link to %s: the run adds the "
                                       L"modules the generated code needs to it, and never writes through a link. Put "
                                       L"the file itself in the link's place, or choose a folder of another module.",
                                       *Files.ModulePath, Text(Resolved(Files.ModulePath.GetData())).c_str());
    }
    const fs::path ModuleFolder = Resolved(Files.ModulePath.GetData()).parent_path();
    const fs::path Folder = Resolved(Files.Folder.GetData());
    if (!IsWithin(Folder, ModuleFolder))
    {
        return StringUtilities::Printf(
            L"Invalid output directory, %s leaves its module %s once links and \"..\" are resolved: it is %s. "
            L"Choose a folder inside the module itself.",
            *Files.Folder, ModuleName.c_str(), Text(Folder).c_str());
    }
    for (const std::wstring* Target : {&Files.HeaderPath.GetData(), &Files.SourcePath.GetData()})
    {
        if (IsSymbolicLink(*Target))
        {
            return StringUtilities::Printf(L"Invalid output file, %s is a symbolic link, which the run never writes "
                                           L"through. Remove the link, or choose another file name.",
                                           Target->c_str());
        }
        const fs::path File = Resolved(*Target);
        if (!IsWithin(File, ModuleFolder))
        {
            return StringUtilities::Printf(
                L"Invalid output file, %s leaves its module %s once links and \"..\" are resolved: it is %s. "
                L"Choose a folder inside the module itself.",
                Target->c_str(), ModuleName.c_str(), Text(File).c_str());
        }
    }
    return std::wstring();
}
} // namespace Quorify::OutputLocation
