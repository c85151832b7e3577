// The C++ files of the project the run reads: each read once through the host, indexed once, kept while a class
// the run touches needs it.

#include "Parsing/NativeCodeFiles.h"

#include "Foundation/CppNames.h"
#include "Parsing/ClassMacros.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/CodeScan.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace Quorify
{
namespace
{
// C++ sources, and the headers that may define members out of their classes (templates, inline functions).
bool IsCodeFile(const std::wstring& Path)
{
    return Path.ends_with(L".cpp") || Path.ends_with(L".cc") || Path.ends_with(L".cxx") || Path.ends_with(L".h") ||
           Path.ends_with(L".hpp") || Path.ends_with(L".inl");
}

bool IsHeaderFile(const std::wstring& Path)
{
    return Path.ends_with(L".h") || Path.ends_with(L".hpp");
}

// How many words after "class", "struct" or "enum" may be the name: a head holds macros (with arguments), attributes
// and an export macro before it.
constexpr int32_t HeadWords = 32;
// How many words after a "DECLARE_" macro may be the name: an event's or a return value's macro names it second.
constexpr int32_t MacroWords = 3;

bool IsIdentifierStart(wchar_t Character)
{
    return IsCppIdentifierChar(Character) && !(Character >= L'0' && Character <= L'9');
}

// Every word of Text that may name a type the text declares: the words of a type head up to its "{" or ";", and the
// first words after a declaration macro. Comments and literals are read as code: the exact scan decides later.
std::unordered_set<std::wstring> TypeNameWords(const std::wstring& Text)
{
    std::unordered_set<std::wstring> Words;
    int32_t HeadLeft = 0;
    int32_t MacroLeft = 0;
    std::size_t Index = 0;
    while (Index < Text.size())
    {
        const wchar_t Character = Text[Index];
        if (!IsCppIdentifierChar(Character))
        {
            if (Character == L';' || Character == L'{' || Character == L'}')
            {
                HeadLeft = 0;
            }
            ++Index;
            continue;
        }
        const bool bNumber = !IsIdentifierStart(Character);
        const std::size_t Start = Index;
        while (Index < Text.size() && IsCppIdentifierChar(Text[Index]))
        {
            ++Index;
        }
        if (bNumber)
        {
            continue;
        }
        const std::wstring_view Word(Text.data() + Start, Index - Start);
        if (HeadLeft > 0 || MacroLeft > 0)
        {
            Words.emplace(Word);
            HeadLeft = HeadLeft > 0 ? HeadLeft - 1 : 0;
            MacroLeft = MacroLeft > 0 ? MacroLeft - 1 : 0;
        }
        if (Word == L"class" || Word == L"struct" || Word == L"enum")
        {
            HeadLeft = HeadWords;
        }
        else if (Word.starts_with(L"DECLARE_"))
        {
            MacroLeft = MacroWords;
        }
    }
    return Words;
}

// What the host tells of a file without reading it: whether it is there, its size and its last write time.
struct FFileStamp
{
    bool bExists = false;
    int64_t Size = 0;
    int64_t ModifiedTime = 0;
    bool operator==(const FFileStamp&) const = default;
};

FFileStamp StampOf(IQCW_OstrelEngine& Engine, const std::wstring& Path)
{
    FFileStamp Stamp;
    Stamp.bExists = Engine.GetFileStamp(Path, Stamp.Size, Stamp.ModifiedTime);
    if (!Stamp.bExists)
    {
        Stamp = FFileStamp();
    }
    return Stamp;
}
} // namespace

struct NativeCodeFiles::FFile
{
    std::wstring Path;
    // The file as it was when first read: what its index and every reading of it were made from.
    std::optional<FFileStamp> Stamp;
    // The text is held (read, and not let go of after indexing); the host could not read it.
    bool bHeld = false;
    bool bUnreadable = false;
    std::wstring Text;
    std::unique_ptr<CppFileModel> Model;
    bool bIndexed = false;
    // The readers that hold it, and whether an index that reads it keeps it.
    int32_t Holders = 0;
    bool bKeep = false;
    std::vector<std::wstring> Scopes;
    std::vector<std::wstring> TypeWords;
};

NativeCodeFiles::NativeCodeFiles(IQCW_OstrelEngine* InEngine) : Engine(InEngine)
{
}

NativeCodeFiles::~NativeCodeFiles() = default;

NativeCodeFiles::FFile& NativeCodeFiles::FileAt(const std::wstring& Path)
{
    std::unique_ptr<FFile>& File = Files[Path];
    if (!File)
    {
        File = std::make_unique<FFile>();
        File->Path = Path;
    }
    return *File;
}

bool NativeCodeFiles::Read(FFile& File)
{
    if (File.bHeld || File.bUnreadable)
    {
        return File.bHeld;
    }
    // Stamped before the read, so that a write while it reads shows as a change. A file read again after it was let go
    // keeps its first stamp: its index is of that text.
    if (!File.Stamp && Engine != nullptr)
    {
        File.Stamp = StampOf(*Engine, File.Path);
    }
    // The one read of native code from disk.
    File.bHeld = Engine != nullptr && Engine->LoadFileToString(File.Text, File.Path);
    File.bUnreadable = !File.bHeld;
    if (File.bUnreadable)
    {
        File.Text.clear();
    }
    return File.bHeld;
}

const std::wstring* NativeCodeFiles::Text(const std::wstring& Path)
{
    FFile& File = FileAt(Path);
    return Read(File) ? &File.Text : nullptr;
}

CppFileModel* NativeCodeFiles::Model(const std::wstring& Path, const FCppFileQuestions& Questions)
{
    FFile& File = FileAt(Path);
    if (!Read(File))
    {
        return nullptr;
    }
    if (!File.Model)
    {
        File.Model = std::make_unique<CppFileModel>(File.Text, Questions);
    }
    else
    {
        File.Model->Ask(Questions);
    }
    return File.Model.get();
}

void NativeCodeFiles::KeepFilesNaming(const std::wstring& Scope)
{
    Kept.insert(Scope);
}

void NativeCodeFiles::KeepFile(const std::wstring& Path)
{
    FileAt(Path).bKeep = true;
}

void NativeCodeFiles::Hold(const std::wstring& Path)
{
    ++FileAt(Path).Holders;
}

void NativeCodeFiles::LetGo(const std::wstring& Path)
{
    const auto Found = Files.find(Path);
    if (Found == Files.end())
    {
        return;
    }
    FFile& File = *Found->second;
    File.Holders = File.Holders > 0 ? File.Holders - 1 : 0;
    if (File.Holders > 0 || !File.bHeld)
    {
        return;
    }
    if (OnLetGo)
    {
        OnLetGo(Path);
    }
    File.Model.reset();
    File.bHeld = false;
    std::wstring().swap(File.Text);
}

void NativeCodeFiles::Index(FFile& File)
{
    if (File.bIndexed)
    {
        return;
    }
    File.bIndexed = true;
    const bool bWasHeld = File.bHeld;
    if (!Read(File))
    {
        return;
    }
    File.Scopes = ScopeWords(File.Text);
    if (IsHeaderFile(File.Path))
    {
        const std::unordered_set<std::wstring> Words = TypeNameWords(File.Text);
        File.TypeWords.assign(Words.begin(), Words.end());
    }
    // A file of a class the run touches stays: that class's model reads it.
    const bool bKeep = bWasHeld || File.bKeep ||
                       std::any_of(File.Scopes.begin(), File.Scopes.end(),
                                   [&](const std::wstring& Scope) { return Kept.contains(Scope); });
    if (!bKeep)
    {
        File.bHeld = false;
        std::wstring().swap(File.Text);
    }
}

const NativeCodeFiles::FFolder& NativeCodeFiles::FolderOf(const std::wstring& Folder)
{
    const auto Found = ModuleFolders.find(Folder);
    if (Found != ModuleFolders.end())
    {
        if (Engine == nullptr || Folder.empty() || ListingHolds(Folder, false))
        {
            return Found->second;
        }
        // Files were added to the folder or removed from it since it was indexed: it is indexed anew, and where
        // includes were found is looked up again (a header added may be found first now).
        ModuleFolders.erase(Found);
        if (Includes)
        {
            Includes->ForgetWhereFound();
        }
    }
    FFolder& Listed = ModuleFolders[Folder];
    if (Engine == nullptr || Folder.empty())
    {
        return Listed;
    }
    std::vector<std::wstring> Paths = List(Folder, false);
    for (std::wstring& Path : Paths)
    {
        Path = Engine->ConvertRelativePathToFull(Path);
    }
    std::sort(Paths.begin(), Paths.end());
    Paths.erase(std::unique(Paths.begin(), Paths.end()), Paths.end());
    for (const std::wstring& Path : Paths)
    {
        FFile& File = FileAt(Path);
        Index(File);
        const uint32_t At = static_cast<uint32_t>(Listed.Files.size());
        Listed.Files.push_back(&File);
        for (const std::wstring& Scope : File.Scopes)
        {
            Listed.ByWord[Scope].push_back(At);
        }
    }
    return Listed;
}

std::vector<std::wstring> NativeCodeFiles::FilesNaming(const std::wstring& Folder, const std::wstring& Scope)
{
    const FFolder& Listed = FolderOf(Folder);
    std::vector<std::wstring> Naming;
    const auto Found = Listed.ByWord.find(Scope);
    if (Found != Listed.ByWord.end())
    {
        for (const uint32_t At : Found->second)
        {
            Naming.push_back(Listed.Files[At]->Path);
        }
    }
    return Naming;
}

void NativeCodeFiles::SetProjectTypeFolders(std::vector<std::wstring> Folders)
{
    ProjectTypeFolders = std::move(Folders);
    bProjectHeadersIndexed = false;
    ProjectHeaders = FFolder();
}

std::vector<std::wstring> NativeCodeFiles::ProjectHeadersHolding(const std::wstring& Word)
{
    if (bProjectHeadersIndexed &&
        !std::all_of(ProjectTypeFolders.begin(), ProjectTypeFolders.end(),
                     [&](const std::wstring& Folder) { return ListingHolds(Folder, true); }))
    {
        bProjectHeadersIndexed = false;
        ProjectHeaders = FFolder();
        if (Includes)
        {
            Includes->ForgetWhereFound();
        }
    }
    if (!bProjectHeadersIndexed && Engine != nullptr)
    {
        bProjectHeadersIndexed = true;
        std::vector<std::wstring> Paths;
        for (const std::wstring& Folder : ProjectTypeFolders)
        {
            const std::vector<std::wstring> Headers = List(Folder, true);
            Paths.insert(Paths.end(), Headers.begin(), Headers.end());
        }
        std::sort(Paths.begin(), Paths.end());
        Paths.erase(std::unique(Paths.begin(), Paths.end()), Paths.end());
        for (const std::wstring& Path : Paths)
        {
            FFile& File = FileAt(Path);
            Index(File);
            const uint32_t At = static_cast<uint32_t>(ProjectHeaders.Files.size());
            ProjectHeaders.Files.push_back(&File);
            for (const std::wstring& Found : File.TypeWords)
            {
                ProjectHeaders.ByWord[Found].push_back(At);
            }
        }
    }
    std::vector<std::wstring> Holding;
    const auto Holders = ProjectHeaders.ByWord.find(Word);
    if (Holders != ProjectHeaders.ByWord.end())
    {
        for (const uint32_t At : Holders->second)
        {
            Holding.push_back(ProjectHeaders.Files[At]->Path);
        }
    }
    return Holding;
}

std::vector<std::wstring> NativeCodeFiles::List(const std::wstring& Folder, bool bHeadersOnly)
{
    std::vector<std::wstring> Paths;
    if (Engine != nullptr)
    {
        Engine->IterateDirectoryRecursively(Folder, [&](const std::wstring& Path, bool bIsDirectory) {
            if (!bIsDirectory && (bHeadersOnly ? IsHeaderFile(Path) : IsCodeFile(Path)))
            {
                Paths.push_back(Path);
            }
            return true;
        });
        std::sort(Paths.begin(), Paths.end());
    }
    Listings[{Folder, bHeadersOnly}] = FListing{Paths, true};
    return Paths;
}

bool NativeCodeFiles::ListingHolds(const std::wstring& Folder, bool bHeadersOnly)
{
    const auto Found = Listings.find({Folder, bHeadersOnly});
    if (Found == Listings.end())
    {
        return false;
    }
    FListing& Listing = Found->second;
    if (Listing.bChecked || Engine == nullptr)
    {
        Listing.bChecked = true;
        return true;
    }
    // Every file the host lists now is one listed then, and as many: the same files.
    std::size_t Matched = 0;
    bool bSame = true;
    Engine->IterateDirectoryRecursively(Folder, [&](const std::wstring& Path, bool bIsDirectory) {
        if (!bIsDirectory && (bHeadersOnly ? IsHeaderFile(Path) : IsCodeFile(Path)))
        {
            bSame = std::binary_search(Listing.Paths.begin(), Listing.Paths.end(), Path);
            Matched += bSame ? 1 : 0;
        }
        return bSame;
    });
    if (!bSame || Matched != Listing.Paths.size())
    {
        return false;
    }
    Listing.bChecked = true;
    return true;
}

bool NativeCodeFiles::IsCurrent()
{
    if (Engine == nullptr)
    {
        return true;
    }
    for (const auto& [Path, File] : Files)
    {
        if (File->Stamp && StampOf(*Engine, Path) != *File->Stamp)
        {
            return false;
        }
    }
    for (auto& [Listed, Listing] : Listings)
    {
        Listing.bChecked = false;
    }
    return true;
}

bool NativeCodeFiles::ChangedSinceRead(const std::wstring& Path) const
{
    const auto Found = Files.find(Path);
    return Engine != nullptr && Found != Files.end() && Found->second->Stamp &&
           StampOf(*Engine, Path) != *Found->second->Stamp;
}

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

} // namespace Quorify
