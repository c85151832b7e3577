#pragma once

#include "Parsing/CppFileModel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorify
{
class IQCW_OstrelEngine;
class IncludeLookup;

// The C++ files of the project that the run reads, the one place that reads them from disk: each file is read through
// the host once, and its text and its reading (CppFileModel) are kept while a question may come back to them.
//
// Folders are indexed on the first question about them, each file of them once whatever folder listed it: by the words
// that stand before "::" in it (the classes whose members it may define) and by the words that may name a type a header
// declares. An index keeps the words only; a file's text is kept when it names a class
// the run touches (KeepFilesNaming), since that class's model reads it, and read again otherwise when a question leads
// to it.
//
// What it read stays what the disk holds only while nobody edits the project: it notes each file's stamp (size and last
// write time, taken before the read) and each folder listing it made, and tells whether the disk still matches them.
class NativeCodeFiles
{
public:
    explicit NativeCodeFiles(IQCW_OstrelEngine* InEngine);
    ~NativeCodeFiles();
    NativeCodeFiles(const NativeCodeFiles&) = delete;
    NativeCodeFiles& operator=(const NativeCodeFiles&) = delete;

    // The text of the file at a full path, read on first use and kept; null when it cannot be read.
    const std::wstring* Text(const std::wstring& Path);
    // Its reading, made on first use and asked Questions (a name already asked is not read again); null when the file
    // cannot be read.
    CppFileModel* Model(const std::wstring& Path, const FCppFileQuestions& Questions);

    // A class the run touches: the files an index reads that name it before "::" are kept.
    void KeepFilesNaming(const std::wstring& Scope);
    // A file the run will read (a merge's header or source): an index that reads it keeps it.
    void KeepFile(const std::wstring& Path);

    // A reader of a file's text and reading beyond the question that gave them (a merge's builder): while held, a let
    // go file is kept.
    void Hold(const std::wstring& Path);
    // The file is done with once nothing holds it: its text and reading are let go (a question about it later reads it
    // again). Paths never read are passed over.
    void LetGo(const std::wstring& Path);

    // The C++ files of Folder (sources and headers: ".cpp", ".cc", ".cxx", ".h", ".hpp", ".inl", at any depth), in path
    // order and as full paths, that name Scope before "::" (in code or not: a superset of those that define its
    // members).
    std::vector<std::wstring> FilesNaming(const std::wstring& Folder, const std::wstring& Scope);
    // The folders whose headers (".h", ".hpp", at any depth) ProjectHeadersHolding reads: the modules a run writes into
    // and the project's source and plugin folders. Set before the first question; none reads nothing.
    void SetProjectTypeFolders(std::vector<std::wstring> Folders);
    // The headers of those folders, in path order, that hold Word where it may name a type they declare (the words of a
    // type head, the first words after a declaration macro).
    std::vector<std::wstring> ProjectHeadersHolding(const std::wstring& Word);

    // Every file it read still has the stamp it had when first read (or is still absent): what it holds may be used in
    // place of reading the disk again. The folders it listed are not listed here: each is listed again on its next
    // use, and indexed anew when it no longer lists the same files.
    bool IsCurrent();
    // The file at Path was read and has changed on disk since (edited, removed or made); false for a file never read.
    bool ChangedSinceRead(const std::wstring& Path) const;

    // Called with the path of each file whose text and reading are let go, before they go.
    std::function<void(const std::wstring&)> OnLetGo;
    // Where the includes of the native headers read were found (made by the native class models on their first
    // question): kept with the files, and handed over with them to the next pass of the same conversion.
    std::unique_ptr<IncludeLookup> Includes;

private:
    struct FFile;
    struct FFolder
    {
        std::vector<FFile*> Files;
        std::unordered_map<std::wstring, std::vector<uint32_t>> ByWord;
    };
    FFile& FileAt(const std::wstring& Path);
    // Reads the file's text when it is not held; false when it cannot be read.
    bool Read(FFile& File);
    // Indexes the file once: its scope words, type-name words and macros.
    void Index(FFile& File);
    // The code files of a folder, each indexed, in path order.
    const FFolder& FolderOf(const std::wstring& Folder);
    // The files of Folder at any depth that are C++ files (or, with bHeadersOnly, headers), as the host lists them, in
    // path order. Each listing made is noted for IsCurrent.
    std::vector<std::wstring> List(const std::wstring& Folder, bool bHeadersOnly);
    // The listing List made of Folder still lists the same files: checked once after IsCurrent (no listing made is
    // false). Compares as the host lists, without copying what it lists.
    bool ListingHolds(const std::wstring& Folder, bool bHeadersOnly);

    // Not owned.
    IQCW_OstrelEngine* Engine = nullptr;
    std::map<std::wstring, std::unique_ptr<FFile>> Files;
    std::map<std::wstring, FFolder> ModuleFolders;
    std::set<std::wstring> Kept;
    std::vector<std::wstring> ProjectTypeFolders;
    bool bProjectHeadersIndexed = false;
    FFolder ProjectHeaders;
    // Each listing made, by folder and whether it lists headers only, in path order; and whether it was checked since
    // the last IsCurrent.
    struct FListing
    {
        std::vector<std::wstring> Paths;
        bool bChecked = true;
    };
    std::map<std::pair<std::wstring, bool>, FListing> Listings;
};

// Every word of a C++ text that stands before "::" (blanks, line breaks and comments allowed between), each once.
std::vector<std::wstring> ScopeWords(const std::wstring& Text);

} // namespace Quorify
