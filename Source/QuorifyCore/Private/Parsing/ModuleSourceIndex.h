#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorify
{
class IQCW_OstrelEngine;

// The C++ files of module folders, for the definitions of a class that its module keeps in any of them (a
// constructor in "DoorConstruction.cpp", replication in "DoorReplication.cpp", a template member in a header): each
// folder's sources and headers (".cpp", ".cc", ".cxx", ".h", ".hpp", ".inl", at any depth) are listed and read once, on
// the first question about the folder, and indexed by every word that stands before "::" in them (blanks, line breaks
// and comments allowed between). The index keeps names only; the exact scans read the texts of the few files a class's
// name leads to.
class ModuleSourceIndex
{
public:
    explicit ModuleSourceIndex(IQCW_OstrelEngine* InEngine) : Engine(InEngine) {}

    // The sources of ModuleFolder, in path order and as full paths, that name Scope before "::" (in code or not:
    // a superset of those that define its members).
    std::vector<std::wstring> SourcesNaming(const std::wstring& ModuleFolder, const std::wstring& Scope);

private:
    struct FFolder
    {
        std::vector<std::wstring> Sources;
        std::unordered_map<std::wstring, std::vector<uint32_t>> ByScope;
    };
    const FFolder& FolderOf(const std::wstring& ModuleFolder);

    // Not owned.
    IQCW_OstrelEngine* Engine = nullptr;
    std::map<std::wstring, FFolder> Folders;
};

// Every word of a C++ text that stands before "::" (blanks, line breaks and comments allowed between), each once.
std::vector<std::wstring> ScopeWords(const std::wstring& Text);
} // namespace Quorify
