// The sources of a module folder, indexed once by the scopes they name, so that a merge finds the definitions of a
// class wherever its module keeps them.

#include "Parsing/ModuleSourceIndex.h"

#include "Foundation/CppNames.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/CodeScan.h"

#include <algorithm>
#include <unordered_set>

namespace Quorify
{
namespace
{
// C++ sources, and the headers that may define members out of their classes (templates, inline functions).
bool IsSourceFile(const std::wstring& Path)
{
    return Path.ends_with(L".cpp") || Path.ends_with(L".cc") || Path.ends_with(L".cxx") || Path.ends_with(L".h") ||
           Path.ends_with(L".hpp") || Path.ends_with(L".inl");
}
} // namespace

std::vector<std::wstring> ScopeWords(const std::wstring& Text)
{
    std::unordered_set<std::wstring> Seen;
    std::vector<std::wstring> Words;
    std::size_t Index = 0;
    // One pass: comments are passed over whole, and the blanks and comments after a word only once.
    while (Index < Text.size())
    {
        if (!IsCppIdentifierChar(Text[Index]))
        {
            const std::size_t AfterComment = CommentEnd(Text, Index);
            Index = AfterComment == Index ? Index + 1 : AfterComment;
            continue;
        }
        const std::size_t Start = Index;
        while (Index < Text.size() && IsCppIdentifierChar(Text[Index]))
        {
            ++Index;
        }
        // Past blanks and comments to the "::".
        std::size_t After = Index;
        while (After < Text.size())
        {
            if (IsBlankCharacter(Text[After]))
            {
                ++After;
                continue;
            }
            const std::size_t AfterComment = CommentEnd(Text, After);
            if (AfterComment == After)
            {
                break;
            }
            After = AfterComment;
        }
        if (After + 1 < Text.size() && Text[After] == L':' && Text[After + 1] == L':')
        {
            std::wstring Word = Text.substr(Start, Index - Start);
            if (Seen.insert(Word).second)
            {
                Words.push_back(std::move(Word));
            }
        }
        Index = After;
    }
    return Words;
}

const ModuleSourceIndex::FFolder& ModuleSourceIndex::FolderOf(const std::wstring& ModuleFolder)
{
    const auto Found = Folders.find(ModuleFolder);
    if (Found != Folders.end())
    {
        return Found->second;
    }
    FFolder& Folder = Folders[ModuleFolder];
    if (Engine == nullptr || ModuleFolder.empty())
    {
        return Folder;
    }
    Engine->IterateDirectoryRecursively(ModuleFolder, [&Folder](const std::wstring& Path, bool bIsDirectory) {
        if (!bIsDirectory && IsSourceFile(Path))
        {
            Folder.Sources.push_back(Path);
        }
        return true;
    });
    for (std::wstring& Path : Folder.Sources)
    {
        Path = Engine->ConvertRelativePathToFull(Path);
    }
    std::sort(Folder.Sources.begin(), Folder.Sources.end());
    Folder.Sources.erase(std::unique(Folder.Sources.begin(), Folder.Sources.end()), Folder.Sources.end());
    for (uint32_t Source = 0; Source < Folder.Sources.size(); ++Source)
    {
        std::wstring Text;
        if (!Engine->LoadFileToString(Text, Folder.Sources[Source]))
        {
            continue;
        }
        for (std::wstring& Word : ScopeWords(Text))
        {
            Folder.ByScope[std::move(Word)].push_back(Source);
        }
    }
    return Folder;
}

std::vector<std::wstring> ModuleSourceIndex::SourcesNaming(const std::wstring& ModuleFolder, const std::wstring& Scope)
{
    const FFolder& Folder = FolderOf(ModuleFolder);
    std::vector<std::wstring> Sources;
    const auto Found = Folder.ByScope.find(Scope);
    if (Found != Folder.ByScope.end())
    {
        for (const uint32_t Source : Found->second)
        {
            Sources.push_back(Folder.Sources[Source]);
        }
    }
    return Sources;
}
} // namespace Quorify
