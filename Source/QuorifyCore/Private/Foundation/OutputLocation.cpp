#include "Foundation/OutputLocation.h"

#include "Foundation/ModuleUtilities.h"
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
} // namespace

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

std::wstring WhyNotWritable(const std::wstring& OutputDirectory, const std::wstring& HeaderPath,
                            const std::wstring& SourcePath)
{
    QRFY_FString ModuleName;
    QRFY_FString ModulePath;
    ModuleUtilities::GetModuleName(QRFY_FString(HeaderPath), ModuleName, ModulePath, false);
    if (ModulePath.IsEmpty())
    {
        return std::wstring();
    }
    const fs::path ModuleFolder = Resolved(ModulePath.GetData()).parent_path();
    const fs::path Folder = Resolved(OutputDirectory);
    if (!IsWithin(Folder, ModuleFolder))
    {
        return StringUtilities::Printf(
            L"Invalid output directory, %s leaves its module %s once links and \"..\" are resolved: it is %s",
            OutputDirectory.c_str(), ModuleName.GetData().c_str(), Text(Folder).c_str());
    }
    for (const std::wstring* Target : {&HeaderPath, &SourcePath})
    {
        if (IsSymbolicLink(*Target))
        {
            return StringUtilities::Printf(L"Invalid output file, %s is a symbolic link, which the run never writes "
                                           L"through",
                                           Target->c_str());
        }
        const fs::path File = Resolved(*Target);
        if (!IsWithin(File, ModuleFolder))
        {
            return StringUtilities::Printf(
                L"Invalid output file, %s leaves its module %s once links and \"..\" are resolved: it is %s",
                Target->c_str(), ModuleName.GetData().c_str(), Text(File).c_str());
        }
    }
    return std::wstring();
}
} // namespace Quorify::OutputLocation
