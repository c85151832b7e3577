#pragma once

// Type-checks kept projects (see StandInHost/GeneratedCodeKeeper.h) with "g++ -std=c++20 -fsyntax-only" against the
// stand-in engine headers: every listed header (on its own, through a one-line source that includes it) and every
// listed source. The include folders are those a game module gets: the project's Source folder and each module's
// folder with its Public, Private and Classes folders. Each header of the project gets its ".generated.h" from the
// header tool; each "<MODULE>_API" the project's files name is defined empty. Every file is checked in the game's build
// ("WITH_EDITOR" and "WITH_EDITORONLY_DATA" 0) and in the editor's (both 1). A member function that overrides a virtual member of a base without "override" fails the check
// (-Werror=suggest-override).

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

// The failures of one kept project folder; Checked are paths relative to it.
std::vector<FFailure> TypeCheckProject(const std::filesystem::path& Root, const std::vector<std::string>& Checked);

// The paths listed in the project folder's "check-list.txt".
std::vector<std::string> ReadCheckList(const std::filesystem::path& Root);
} // namespace CompileCheck
