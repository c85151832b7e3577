#include "CompileCheck/TypeCheck.h"

#include "CompileCheck/HeaderTool.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <utility>

namespace CompileCheck
{
namespace
{
// Compilers that run at once.
constexpr std::size_t ParallelCompiles = 4;
const char* const GeneratedFolder = ".generated";

std::string ReadText(const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

void WriteText(const std::filesystem::path& Path, const std::string& Text)
{
    std::filesystem::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Text;
}

std::string Quoted(const std::string& Text)
{
    std::string Out = "'";
    for (const char Character : Text)
    {
        Out += Character == '\'' ? std::string("'\\''") : std::string(1, Character);
    }
    return Out + "'";
}

std::string FileIdOf(const std::string& Relative)
{
    std::string Id = "QRFY_FID_";
    for (const char Character : Relative)
    {
        Id += std::isalnum(static_cast<unsigned char>(Character)) ? Character : '_';
    }
    return Id;
}

// The project's headers and sources (the header tool's own folder left out).
std::vector<std::filesystem::path> CodeFiles(const std::filesystem::path& Root)
{
    std::vector<std::filesystem::path> Files;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root))
    {
        const std::string Extension = Entry.path().extension().string();
        if (Entry.is_regular_file() && (Extension == ".h" || Extension == ".cpp") &&
            std::filesystem::relative(Entry.path(), Root).begin()->string() != GeneratedFolder)
        {
            Files.push_back(Entry.path());
        }
    }
    return Files;
}

std::string CompilerFlags(const std::filesystem::path& Root, const std::vector<std::filesystem::path>& Files)
{
    // A member function that overrides a virtual member without saying so is an error: generated code writes
    // "override" where it means to, so any other override is one by accident. (Hiding one is no override: the engine
    // still calls its own, and hand-written classes do it.)
    std::string Flags = "-std=c++20 -fsyntax-only -Werror=suggest-override -I" + Quoted(QRFY_ENGINE_HEADERS) + " -I" +
                        Quoted((Root / GeneratedFolder).string());
    const std::filesystem::path Source = Root / "Source";
    if (std::filesystem::is_directory(Source))
    {
        Flags += " -I" + Quoted(Source.string());
        for (const auto& Module : std::filesystem::directory_iterator(Source))
        {
            if (!Module.is_directory())
            {
                continue;
            }
            Flags += " -I" + Quoted(Module.path().string());
            for (const char* Folder : {"Public", "Private", "Classes"})
            {
                if (std::filesystem::is_directory(Module.path() / Folder))
                {
                    Flags += " -I" + Quoted((Module.path() / Folder).string());
                }
            }
        }
    }
    std::set<std::string> ApiMacros;
    const std::regex ApiMacro("\\b[A-Z][A-Z0-9_]*_API\\b");
    for (const std::filesystem::path& File : Files)
    {
        const std::string Text = ReadText(File);
        for (std::sregex_iterator It(Text.begin(), Text.end(), ApiMacro), End; It != End; ++It)
        {
            ApiMacros.insert(It->str());
        }
    }
    for (const std::string& Macro : ApiMacros)
    {
        Flags += " -D" + Macro + "=";
    }
    return Flags;
}

// The configurations every file is checked in: the game's build ("WITH_EDITOR" 0) and the editor's. The engine's own
// headers tell them apart (virtuals for the editor alone), so a file that never names "WITH_EDITOR" can still build in
// one and not in the other.
const std::vector<std::pair<std::string, std::string>> Configurations{
    {"", " -DWITH_EDITOR=0 -DWITH_EDITORONLY_DATA=0"},
    {" (with WITH_EDITOR 1)", " -DWITH_EDITOR=1 -DWITH_EDITORONLY_DATA=1"},
};

struct FRunning
{
    std::string File;
    FILE* Pipe = nullptr;
};

FFailure Finish(FRunning& Running, bool& bFailed)
{
    std::string Output;
    char Buffer[4096];
    for (std::size_t Read; (Read = std::fread(Buffer, 1, sizeof(Buffer), Running.Pipe)) > 0;)
    {
        Output.append(Buffer, Read);
    }
    const int Status = pclose(Running.Pipe);
    bFailed = Status == -1 || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0;
    return FFailure{Running.File, Output};
}
} // namespace

std::vector<std::string> ReadCheckList(const std::filesystem::path& Root)
{
    std::vector<std::string> Listed;
    std::istringstream Lines(ReadText(Root / "check-list.txt"));
    for (std::string Line; std::getline(Lines, Line);)
    {
        if (!Line.empty())
        {
            Listed.push_back(Line);
        }
    }
    return Listed;
}

std::vector<FFailure> TypeCheckProject(const std::filesystem::path& Root, const std::vector<std::string>& Checked)
{
    const std::vector<std::filesystem::path> Files = CodeFiles(Root);
    const std::filesystem::path Generated = Root / GeneratedFolder;
    for (const std::filesystem::path& File : Files)
    {
        if (File.extension() == ".h")
        {
            WriteText(Generated / (File.stem().string() + ".generated.h"),
                      MakeGeneratedHeader(FileIdOf(std::filesystem::relative(File, Root).generic_string()),
                                          ReadText(File)));
        }
    }
    const std::string Flags = CompilerFlags(Root, Files);

    std::vector<FFailure> Failures;
    std::vector<FRunning> Running;
    const auto FinishOldest = [&] {
        bool bFailed = false;
        FFailure Result = Finish(Running.front(), bFailed);
        if (bFailed)
        {
            Failures.push_back(std::move(Result));
        }
        Running.erase(Running.begin());
    };
    for (std::size_t Index = 0; Index < Checked.size(); ++Index)
    {
        const std::filesystem::path File = Root / Checked[Index];
        std::filesystem::path Unit = File;
        if (File.extension() == ".h")
        {
            // A header is checked on its own: the first and only include of a source file.
            Unit = Generated / ("check_" + std::to_string(Index) + ".cpp");
            WriteText(Unit, "#include \"" + File.string() + "\"\n");
        }
        for (const auto& [Name, Defines] : Configurations)
        {
            if (Running.size() == ParallelCompiles)
            {
                FinishOldest();
            }
            const std::string Command =
                std::string(QRFY_CHECK_COMPILER) + " " + Flags + Defines + " " + Quoted(Unit.string()) + " 2>&1";
            FILE* Pipe = popen(Command.c_str(), "r");
            if (Pipe == nullptr)
            {
                Failures.push_back(FFailure{Checked[Index] + Name, "the compiler could not be started: " + Command});
                continue;
            }
            Running.push_back(FRunning{Checked[Index] + Name, Pipe});
        }
    }
    while (!Running.empty())
    {
        FinishOldest();
    }
    return Failures;
}
} // namespace CompileCheck
