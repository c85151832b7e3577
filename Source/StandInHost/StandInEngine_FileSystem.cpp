// File, folder and source-control services of the stand-in engine, on the real disk. Listings come
// back sorted by name (the disk's order is arbitrary); texts are read and written as UTF-8.
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "TextConversion.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace StandIn
{
namespace
{
// Converts through UTF-8 both ways, so the paths this file opens match the names its listings
// report, non-ASCII ones included.
std::filesystem::path PathOf(const std::wstring& Path)
{
    return std::filesystem::path(Quorify::WideToUtf8(Path));
}

// One listed item: the folder prefix joined to the entry's name, and whether it was a folder when
// listed.
struct Entry
{
    std::wstring Path;
    bool bIsDirectory = false;
};

// The entries of one folder, sorted by name; false when the folder cannot be listed.
bool ListFolder(const std::wstring& Directory, std::vector<Entry>& Out)
{
    // Errors are caught in the error code rather than thrown, so a folder that is missing or
    // cannot be opened just makes the listing false.
    std::error_code Error;
    if (Directory.empty() || !std::filesystem::is_directory(PathOf(Directory), Error))
    {
        return false;
    }
    std::filesystem::directory_iterator Listing(PathOf(Directory), Error);
    if (Error)
    {
        return false;
    }
    std::vector<std::pair<std::wstring, bool>> Named;
    for (const std::filesystem::directory_entry& Item : Listing)
    {
        std::error_code Ignored;
        // An entry whose type cannot be read counts as a file rather than ending the listing.
        Named.emplace_back(Quorify::Utf8ToWide(Item.path().filename().string()), Item.is_directory(Ignored));
    }
    // Sorting compares wchar_t values, so for example "B" comes before "a". Names are unique
    // within one folder, so the bool never decides the order.
    std::sort(Named.begin(), Named.end());
    // Directory is known to be non-empty here, so back() has a character to read. A slash is added
    // only when the folder has no trailing separator, so "/p" and "/p/" both give "/p/Name".
    const std::wstring Prefix = Directory.back() == L'/' || Directory.back() == L'\\' ? Directory : Directory + L"/";
    for (const auto& [Name, bIsDirectory] : Named)
    {
        Out.push_back(Entry{Prefix + Name, bIsDirectory});
    }
    return true;
}

// Depth first: each entry, then the contents of a folder entry. False when the visitor stopped.
bool VisitRecursively(const std::wstring& Directory, const Quorify::IQCW_OstrelEngine::FDirectoryVisitor& Visitor)
{
    std::vector<Entry> Entries;
    if (!ListFolder(Directory, Entries))
    {
        // A folder that cannot be listed counts as empty. Only a false answer from the visitor
        // stops the walk.
        return true;
    }
    for (const Entry& Item : Entries)
    {
        if (!Visitor(Item.Path, Item.bIsDirectory))
        {
            return false;
        }
        // The walk goes down into a folder before moving on to that folder's next sibling. A false
        // from any depth is passed straight up, so the whole walk ends.
        if (Item.bIsDirectory && !VisitRecursively(Item.Path, Visitor))
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool Engine::FileExists(const std::wstring& Path)
{
    std::error_code Ignored;
    return !Path.empty() && std::filesystem::is_regular_file(PathOf(Path), Ignored);
}

bool Engine::DirectoryExists(const std::wstring& Path)
{
    std::error_code Ignored;
    return !Path.empty() && std::filesystem::is_directory(PathOf(Path), Ignored);
}

// This lists one level only. Unlike the recursive walk, a folder that cannot be listed gives false
// here.
bool Engine::IterateDirectory(const std::wstring& Directory, const FDirectoryVisitor& Visitor)
{
    std::vector<Entry> Entries;
    if (!ListFolder(Directory, Entries))
    {
        return false;
    }
    for (const Entry& Item : Entries)
    {
        if (!Visitor(Item.Path, Item.bIsDirectory))
        {
            return false;
        }
    }
    return true;
}

bool Engine::IterateDirectoryRecursively(const std::wstring& Directory, const FDirectoryVisitor& Visitor)
{
    // VisitRecursively alone returns true for a missing folder, so this check is what makes a
    // missing start folder false.
    if (!DirectoryExists(Directory))
    {
        return false;
    }
    return VisitRecursively(Directory, Visitor);
}

bool Engine::LoadFileToString(std::wstring& OutText, const std::wstring& Path)
{
    if (Current != nullptr)
    {
        // When a scenario is active, each requested path is recorded before the scripted failure
        // is applied and before the disk is touched. Failed reads are recorded too.
        Current->Files.Reads.push_back(Path);
        if (Current->Files.FailingReads.count(Path) != 0)
        {
            return false;
        }
    }
    std::error_code Ignored;
    if (Path.empty() || !std::filesystem::is_regular_file(PathOf(Path), Ignored))
    {
        return false;
    }
    std::ifstream In(PathOf(Path), std::ios::binary);
    if (!In)
    {
        return false;
    }
    std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // A leading UTF-8 byte order mark is dropped, so the text does not begin with a U+FEFF
    // character.
    if (Bytes.starts_with("\xEF\xBB\xBF"))
    {
        Bytes.erase(0, 3);
    }
    OutText = Quorify::Utf8ToWide(Bytes);
    return true;
}

bool Engine::GetFileStamp(const std::wstring& Path, int64_t& OutSize, int64_t& OutModifiedTime)
{
    // What the file system keeps of the file: its size and its last write time, to the nanosecond.
    std::error_code Error;
    const std::filesystem::path Target = PathOf(Path);
    if (Path.empty() || !std::filesystem::is_regular_file(Target, Error))
    {
        return false;
    }
    const std::uintmax_t Size = std::filesystem::file_size(Target, Error);
    if (Error)
    {
        return false;
    }
    const std::filesystem::file_time_type Written = std::filesystem::last_write_time(Target, Error);
    if (Error)
    {
        return false;
    }
    OutSize = static_cast<int64_t>(Size);
    // The count is in nanoseconds from the file clock's own epoch. That epoch depends on the
    // implementation, so the value suits comparing stamps on one host, not reading a calendar
    // time.
    OutModifiedTime = std::chrono::duration_cast<std::chrono::nanoseconds>(Written.time_since_epoch()).count();
    return true;
}

// For each folder that was written to, this collects the files on disk whose bytes equal one of
// the texts written into that folder, keyed by their listed paths. Matching is by content, so a
// file under a different name in that folder counts too. For example, after "x" is written to
// /p/A.h, a listing of /p where A.h holds "x" and B.h holds "y" gives only /p/A.h.
std::map<std::wstring, std::string> FileSystemScript::Landed() const
{
    std::map<std::wstring, std::string> Files;
    std::map<std::string, std::vector<const std::string*>> ByFolder;
    for (const auto& [Path, Bytes] : Written)
    {
        // Contents are grouped by folder, so each folder is listed once however many files were
        // written into it.
        ByFolder[PathOf(Path).parent_path().string()].push_back(&Bytes);
    }
    for (const auto& [Folder, Contents] : ByFolder)
    {
        std::vector<Entry> Entries;
        if (!ListFolder(Quorify::Utf8ToWide(Folder), Entries))
        {
            continue;
        }
        for (const Entry& Item : Entries)
        {
            std::error_code Ignored;
            if (Item.bIsDirectory || !std::filesystem::is_regular_file(PathOf(Item.Path), Ignored))
            {
                continue;
            }
            std::ifstream In(PathOf(Item.Path), std::ios::binary);
            std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
            for (const std::string* Content : Contents)
            {
                if (*Content == Bytes)
                {
                    // One matching text is enough; the bytes move into the result and the search
                    // for this file stops.
                    Files[Item.Path] = std::move(Bytes);
                    break;
                }
            }
        }
    }
    return Files;
}

bool Engine::SaveStringToFile(const std::wstring& Content, const std::wstring& Path)
{
    // An empty path or a scripted failure returns false before BeforeWrite runs and before the
    // disk is touched.
    if (Path.empty() || (Current != nullptr && (Current->Files.FailingWrites.count(Path) != 0 ||
                                                (Current->Files.FailWhen && Current->Files.FailWhen(Path)))))
    {
        return false;
    }
    if (Current != nullptr && Current->Files.BeforeWrite)
    {
        Current->Files.BeforeWrite(Path);
    }
    const std::filesystem::path Target = PathOf(Path);
    std::error_code Ignored;
    if (Target.has_parent_path())
    {
        // Missing parent folders are created. If that fails, the error is ignored and shows up as
        // the stream failing.
        std::filesystem::create_directories(Target.parent_path(), Ignored);
    }
    std::ofstream Out(Target, std::ios::binary | std::ios::trunc);
    const std::string Bytes = Quorify::WideToUtf8(Content);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    Out.close();
    // Out still reflects the open, the write and the close, so only a fully successful write is
    // recorded.
    if (Current != nullptr && Out)
    {
        Current->Files.Written[Path] = Bytes;
        // A wchar_t holding a surrogate code or a value above 0x10FFFF is not a Unicode scalar
        // value. For example, a lone 0xD800 keeps the path in WrittenBeyondUtf8 together with the
        // text as given.
        const auto IsScalarValue = [](wchar_t Character) {
            const auto Code = static_cast<uint32_t>(Character);
            return Code <= 0x10FFFF && (Code < 0xD800 || Code > 0xDFFF);
        };
        if (!std::all_of(Content.begin(), Content.end(), IsScalarValue))
        {
            Current->Files.WrittenBeyondUtf8[Path] = Content;
        }
        else
        {
            // A later write of only scalar values clears any earlier entry, so the map always
            // describes each path's latest write.
            Current->Files.WrittenBeyondUtf8.erase(Path);
        }
        if (Current->Files.AfterWrite)
        {
            Current->Files.AfterWrite(Path);
        }
    }
    return static_cast<bool>(Out);
}

// This only records the requested paths, one list per call, in call order. Nothing on disk
// changes, and without a scenario the call does nothing.
void Engine::CheckOutOrAddFiles(const std::vector<std::wstring>& Paths)
{
    if (Current != nullptr)
    {
        Current->Files.SourceControlCalls.push_back(Paths);
    }
}
} // namespace StandIn
