#pragma once

// Type-checks kept projects (see StandInHost/GeneratedCodeKeeper.h) with "g++ -std=c++20 -fsyntax-only" against the
// stand-in engine headers: every listed header (on its own, through a one-line source that includes it) and every
// listed source. The include folders are those a game module gets: the project's Source folder and each module's
// folder with its Public, Private and Classes folders. Each header of the project gets its ".generated.h" from the
// header tool; each "<MODULE>_API" the project's files name is defined empty. Every file is checked in the game's build
// ("WITH_EDITOR" and "WITH_EDITORONLY_DATA" 0) and in the editor's (both 1). A member function that overrides a
// virtual member of a base without "override" fails the check (-Werror=suggest-override).
//
// The check's cost follows the code it checks, not the number of tests that keep it: projects whose files and lists are
// the same are checked once, one compiler takes several files of a project at a time (a batch that fails is checked
// again file by file, so that each failure carries its own file's messages), and the kept projects are split into
// parts that CTest runs as tests of their own.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace CompileCheck
{
struct FFailure
{
    std::string File;
    std::string Message;
};

// A kept project folder and the files to check in it (paths relative to it).
struct FKeptProject
{
    std::filesystem::path Root;
    std::vector<std::string> Checked;
};

struct FProjectFailure
{
    std::filesystem::path Project;
    FFailure Failure;
};

// The failures of one kept project folder; Checked are paths relative to it. Four compilers at once.
std::vector<FFailure> TypeCheckProject(const std::filesystem::path& Root, const std::vector<std::string>& Checked);

// The failures of the projects, each project with its own (a project checked once for several that are the same
// names each of them), ordered by project and file; ParallelCompilers compilers at once.
std::vector<FProjectFailure> TypeCheckProjects(const std::vector<FKeptProject>& Projects,
                                               std::size_t ParallelCompilers);

// The paths listed in the project folder's "check-list.txt".
std::vector<std::string> ReadCheckList(const std::filesystem::path& Root);

// A digest of the project's code files (paths and contents) and its list: projects with the same digest type-check
// alike, and go to the same part.
uint64_t ProjectDigest(const std::filesystem::path& Root);
} // namespace CompileCheck
