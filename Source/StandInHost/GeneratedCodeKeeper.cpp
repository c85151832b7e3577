/*
 * Copies a test run's project code to the folder named by QUORIFY_KEEP_GENERATED_CODE, for the
 * check that compiles it. KeepScenarioCode acts only once the run asked the editor for a compile.
 * It takes as checked the code files the run wrote that are still on disk unchanged inside the
 * project, then gathers every .h, .cpp and .inl under the project's Source folder.
 * KeepGeneratedFiles replaces "<folder>/<project folder name>" with those files plus a
 * check-list.txt naming the checked ones. Without the variable nothing is written.
 */
#include "StandInHost/GeneratedCodeKeeper.h"

#include "StandInHost/Scenario.h"
#include "TextConversion.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace StandIn
{
namespace
{
bool IsCodeFile(const std::filesystem::path& Path)
{
    const std::string Extension = Path.extension().string();
    // The comparison is exact: ".H" or ".hpp" is not a code file here.
    return Extension == ".h" || Extension == ".cpp";
}

// An inline file a source includes comes along for its includes; it is compiled only where it is included.
bool IsIncludedCodeFile(const std::filesystem::path& Path)
{
    return IsCodeFile(Path) || Path.extension().string() == ".inl";
}

std::string ReadBytes(const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    // A file that cannot be opened reads as empty.
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& Path, const std::string& Bytes)
{
    std::error_code Ignored;
    std::filesystem::create_directories(Path.parent_path(), Ignored);
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}
} // namespace

std::string KeptCodeFolder()
{
    // Unset and set-but-empty both come back empty, which the callers take as "keep nothing".
    const char* Folder = std::getenv("QUORIFY_KEEP_GENERATED_CODE");
    return Folder != nullptr ? std::string(Folder) : std::string();
}

void KeepGeneratedFiles(const std::string& Name, const std::map<std::string, std::string>& Files,
                        const std::vector<std::string>& Checked)
{
    const std::string Folder = KeptCodeFolder();
    if (Folder.empty())
    {
        return;
    }
    const std::filesystem::path Root = std::filesystem::path(Folder) / Name;
    std::error_code Ignored;
    // An earlier copy under this name is removed first, so no file from a previous run remains
    // among the new ones.
    std::filesystem::remove_all(Root, Ignored);
    for (const auto& [Relative, Content] : Files)
    {
        WriteBytes(Root / Relative, Content);
    }
    std::string List;
    for (const std::string& Relative : Checked)
    {
        // One checked path per line, each ending in a newline, in Checked's order.
        List += Relative + "\n";
    }
    WriteBytes(Root / "check-list.txt", List);
}

void KeepScenarioCode(const Scenario& Scene)
{
    // What the editor was asked to compile is what the check compiles: a run that stopped before that point left
    // no finished output.
    const std::vector<std::wstring>& Requests = Scene.Editor.BuildRequests;
    // Of the requests the editor records, StartLiveCodingCompile and WaitForLiveCodingCompile
    // match and GenerateProjectFiles does not.
    const bool AskedToCompile = std::any_of(Requests.begin(), Requests.end(), [](const std::wstring& Request) {
        return Request.find(L"Compile") != std::wstring::npos;
    });
    if (KeptCodeFolder().empty() || !AskedToCompile)
    {
        return;
    }
    const std::filesystem::path ProjectRoot = Scene.Project.Root();
    std::vector<std::string> Checked;
    // Where the run's writes landed: each is written beside its file and renamed into place.
    for (const auto& [WidePath, Bytes] : Scene.Files.Landed())
    {
        const std::filesystem::path Path(Quorify::WideToUtf8(WidePath));
        std::error_code Error;
        // Skips non-code files, files no longer there, and files whose bytes changed after the run
        // wrote them.
        if (!IsCodeFile(Path) || !std::filesystem::is_regular_file(Path, Error) || ReadBytes(Path) != Bytes)
        {
            continue;
        }
        const std::filesystem::path Relative = std::filesystem::relative(Path, ProjectRoot, Error);
        // A relative path starting with ".." lies outside the project. Example: root /p and file
        // /q/a.h give "../q/a.h", which is left out.
        if (!Error && !Relative.empty() && *Relative.begin() != "..")
        {
            Checked.push_back(Relative.generic_string());
        }
    }
    // With no checked file nothing is kept, and an earlier copy is left in place.
    if (Checked.empty())
    {
        return;
    }
    std::map<std::string, std::string> Files;
    std::error_code Error;
    // An error ends the walk quietly; what was gathered up to then is still kept. Keys are
    // relative to the project root, e.g. "Source/Game/Door.h".
    for (std::filesystem::recursive_directory_iterator It(Scene.Project.SourceDir(), Error), End; !Error && It != End;
         It.increment(Error))
    {
        if (It->is_regular_file(Error) && IsIncludedCodeFile(It->path()))
        {
            Files[std::filesystem::relative(It->path(), ProjectRoot, Error).generic_string()] = ReadBytes(It->path());
        }
    }
    KeepGeneratedFiles(ProjectRoot.filename().string(), Files, Checked);
}
} // namespace StandIn
