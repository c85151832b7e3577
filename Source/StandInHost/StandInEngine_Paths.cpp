// Path services of the stand-in engine, with the semantics of the editor's path functions: "/" and
// "\" both separate components, an extension is what follows the last "." of the last component,
// and folder comparisons in relative paths ignore case.
#include "StandInHost/Editor/EngineInstall.h"
#include "StandInHost/Objects/Object.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "TextConversion.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

namespace StandIn
{
namespace
{
bool IsSeparator(wchar_t Character)
{
    return Character == L'/' || Character == L'\\';
}

// Returns whichever of "/" and "\" comes last, or npos when the path has neither.
std::size_t LastSeparator(const std::wstring& Path)
{
    const std::size_t Slash = Path.find_last_of(L"/\\");
    return Slash;
}

// The last component of a path.
std::wstring CleanFilename(const std::wstring& Path)
{
    const std::size_t Slash = LastSeparator(Path);
    return Slash == std::wstring::npos ? Path : Path.substr(Slash + 1);
}

// Splits on either separator and drops empty components, so "//a\\b/" gives {"a", "b"} and "C:/a"
// gives {"C:", "a"}.
std::vector<std::wstring> Components(const std::wstring& Path)
{
    std::vector<std::wstring> Out;
    std::wstring Current;
    for (const wchar_t Character : Path)
    {
        if (IsSeparator(Character))
        {
            if (!Current.empty())
            {
                Out.push_back(Current);
            }
            Current.clear();
        }
        else
        {
            Current.push_back(Character);
        }
    }
    if (!Current.empty())
    {
        Out.push_back(Current);
    }
    return Out;
}

// Lengths must match first. Then each code unit is folded with towlower under the current C
// locale.
bool EqualIgnoringCase(const std::wstring& Left, const std::wstring& Right)
{
    return Left.size() == Right.size() &&
           std::equal(Left.begin(), Left.end(), Right.begin(), [](wchar_t A, wchar_t B) {
               return std::towlower(static_cast<wint_t>(A)) == std::towlower(static_cast<wint_t>(B));
           });
}

std::wstring WidePathOf(const std::filesystem::path& Path)
{
    return Quorify::Utf8ToWide(Path.string());
}
} // namespace

std::wstring Engine::GetBaseFilename(const std::wstring& Path, bool bRemovePath)
{
    std::wstring Result = bRemovePath ? CleanFilename(Path) : Path;
    const std::size_t Dot = Result.rfind(L'.');
    if (Dot != std::wstring::npos)
    {
        // With bRemovePath the result has no separator left, so any dot may be cut. Otherwise the
        // dot must come after the last separator: "/p/a.b/c" keeps its full text, while
        // "/p/Door.gen.h" gives "/p/Door.gen".
        const std::size_t Slash = bRemovePath ? std::wstring::npos : LastSeparator(Result);
        if (Slash == std::wstring::npos || Dot > Slash)
        {
            Result.resize(Dot);
        }
    }
    return Result;
}

std::wstring Engine::GetExtension(const std::wstring& Path)
{
    const std::wstring Filename = CleanFilename(Path);
    const std::size_t Dot = Filename.rfind(L'.');
    // Only the last component is searched, so "/a.b/c" has no extension, "x.tar.gz" gives "gz" and
    // ".h" gives "h".
    return Dot == std::wstring::npos ? std::wstring() : Filename.substr(Dot + 1);
}

std::wstring Engine::GetPath(const std::wstring& Path)
{
    const std::size_t Slash = LastSeparator(Path);
    // The folder part has no trailing separator: "/a/b.h" gives "/a", and "/b.h" gives an empty
    // text because the slash is at index 0.
    return Slash == std::wstring::npos ? std::wstring() : Path.substr(0, Slash);
}

void Engine::NormalizeDirectoryName(std::wstring* InOutPath)
{
    if (InOutPath == nullptr)
    {
        return;
    }
    std::wstring& Path = *InOutPath;
    std::replace(Path.begin(), Path.end(), L'\\', L'/');
    const bool bEndsWithSlash = !Path.empty() && Path.back() == L'/';
    // A trailing slash is removed except after another slash or a colon. So "C:/" stays, "a/b/"
    // becomes "a/b", and "/" alone becomes empty.
    const bool bKeep = Path.ends_with(L"//") || Path.ends_with(L":/");
    if (bEndsWithSlash && !bKeep)
    {
        Path.pop_back();
    }
}

std::wstring Engine::ConvertRelativePathToFull(const std::wstring& Path)
{
    std::wstring Full = Path;
    std::replace(Full.begin(), Full.end(), L'\\', L'/');
    if (Full.empty() || Full.front() != L'/')
    {
        // Relative paths are taken from the project folder, as the editor takes them from its own
        // base folder.
        const std::wstring Base = Current != nullptr ? WidePathOf(Current->Project.Root())
                                                     : WidePathOf(std::filesystem::current_path());
        // The base has no trailing slash, and doubled slashes vanish once the path is split into
        // components.
        Full = Base + L"/" + Full;
    }
    // The trailing slash is noted here because splitting into components drops it.
    const bool bTrailingSlash = Full.size() > 1 && Full.back() == L'/';
    std::vector<std::wstring> Kept;
    for (const std::wstring& Component : Components(Full))
    {
        if (Component == L".")
        {
            continue;
        }
        if (Component == L"..")
        {
            // ".." at the root is dropped, so "/../a" gives "/a".
            if (!Kept.empty())
            {
                Kept.pop_back();
            }
            continue;
        }
        Kept.push_back(Component);
    }
    std::wstring Result;
    for (const std::wstring& Component : Kept)
    {
        Result += L"/" + Component;
    }
    // Example with base "/p": "a/./b/../c/" becomes "/p/a/c/". An empty result becomes "/".
    if (Result.empty() || bTrailingSlash)
    {
        Result += L"/";
    }
    return Result;
}

bool Engine::MakePathRelativeTo(std::wstring* InOutPath, const std::wstring& RelativeTo)
{
    if (InOutPath == nullptr)
    {
        return false;
    }
    // RelativeTo names a file unless it ends with a separator: its folder is the base.
    const std::vector<std::wstring> Target = Components(ConvertRelativePathToFull(*InOutPath));
    // The base is the folder of RelativeTo: "/p/Source/" and "/p/Source/Game.h" both give the
    // components {p, Source}.
    const std::vector<std::wstring> Source = Components(GetPath(ConvertRelativePathToFull(RelativeTo)));
    std::size_t Shared = 0;
    while (Shared < Target.size() && Shared < Source.size() && EqualIgnoringCase(Target[Shared], Source[Shared]))
    {
        ++Shared;
    }
    std::wstring Result;
    // Each base component left after the shared prefix costs one "../". For example,
    // "/p/Content/A.uasset" relative to "/p/Source/" shares only "p" and gives
    // "../Content/A.uasset".
    for (std::size_t Index = Shared; Index < Source.size(); ++Index)
    {
        Result += L"../";
    }
    for (std::size_t Index = Shared; Index < Target.size(); ++Index)
    {
        Result += Target[Index];
        if (Index + 1 < Target.size())
        {
            Result += L"/";
        }
    }
    *InOutPath = Result;
    // Once the pointer is non-null the answer is always true. A path equal to the base folder
    // gives an empty text.
    return true;
}

std::wstring Engine::GetProjectSourceDir()
{
    if (Current == nullptr)
    {
        return std::wstring();
    }
    return WidePathOf(Current->Project.SourceDir()) + L"/";
}

bool Engine::FindModulePath(const std::wstring& ModuleName, std::wstring& OutDirectory)
{
    if (Current == nullptr || ModuleName.empty())
    {
        return false;
    }
    // Folders registered in the scenario come first. Next comes Source/<Module> of the project,
    // and last the engine install.
    const auto Registered = Current->Files.ModuleFolders.find(ModuleName);
    if (Registered != Current->Files.ModuleFolders.end())
    {
        OutDirectory = Registered->second;
        return true;
    }
    // A project module: Source/<Module>/ holding its build-rules file.
    const std::filesystem::path Folder = Current->Project.SourceDir() / Quorify::WideToUtf8(ModuleName);
    std::error_code Ignored;
    if (!std::filesystem::is_directory(Folder, Ignored))
    {
        // A module of the engine install.
        OutDirectory = EngineModuleFolder(ModuleName);
        // An empty folder from the engine install means the module was not found.
        return !OutDirectory.empty();
    }
    OutDirectory = WidePathOf(Folder);
    return true;
}

std::wstring Engine::GetPackageName(std::shared_ptr<const Quorify::IQCW_UObject> Type)
{
    if (!Type)
    {
        return std::wstring();
    }
    const EngineObject* Record = RecordOf(*Type);
    // A wrapper from another host falls back to its own path name.
    return Record != nullptr ? Record->PathName() : Type->GetPathName();
}
} // namespace StandIn
