#include "CompileCheck/TypeCheck.h"

#include "CompileCheck/HeaderTool.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <tuple>
#include <utility>

namespace CompileCheck
{
namespace
{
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
            // The module's include folders, named in any case as a file system that ignores case finds them.
            std::vector<std::filesystem::path> Folders;
            for (const auto& Entry : std::filesystem::directory_iterator(Module.path()))
            {
                Folders.push_back(Entry.path());
            }
            std::sort(Folders.begin(), Folders.end());
            for (const char* Folder : {"public", "private", "classes"})
            {
                for (const std::filesystem::path& Each : Folders)
                {
                    std::string Name = Each.filename().string();
                    std::transform(Name.begin(), Name.end(), Name.begin(),
                                   [](unsigned char Letter) { return static_cast<char>(std::tolower(Letter)); });
                    if (Name == Folder && std::filesystem::is_directory(Each))
                    {
                        Flags += " -I" + Quoted(Each.string());
                    }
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

// Files one compiler takes at a time: each file costs the compiler's start and its reading of the engine headers, and
// the start is shared by a batch.
constexpr std::size_t BatchSize = 8;

// One compiler run: the units it checks (each with its name in failures) after the compiler with the project's flags
// and the configuration's defines (Prefix).
struct FJob
{
    // The group of projects alike that the job checks for.
    std::size_t Group = 0;
    std::string Prefix;
    std::vector<std::pair<std::string, std::filesystem::path>> Units;

    std::string Command() const
    {
        std::string Command = Prefix;
        for (const auto& Unit : Units)
        {
            Command += " " + Quoted(Unit.second.string());
        }
        return Command + " 2>&1";
    }
};

struct FRunning
{
    FJob Job;
    FILE* Pipe = nullptr;
};

// The compiler's output and whether it failed.
std::pair<std::string, bool> Finish(FILE* Pipe)
{
    std::string Output;
    char Buffer[4096];
    for (std::size_t Read; (Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0;)
    {
        Output.append(Buffer, Read);
    }
    const int Status = pclose(Pipe);
    return {Output, Status == -1 || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0};
}

uint64_t Fnv1a(uint64_t Hash, const std::string& Bytes)
{
    for (const char Byte : Bytes)
    {
        Hash = (Hash ^ static_cast<unsigned char>(Byte)) * 1099511628211ull;
    }
    return Hash;
}

// The jobs of one project (checked for the projects of Group): its files in batches per configuration. Writes the
// header tool's output and a one-line source per listed header.
std::vector<FJob> JobsOf(std::size_t Group, const FKeptProject& Project)
{
    const std::filesystem::path& Root = Project.Root;
    const std::vector<std::filesystem::path> Files = CodeFiles(Root);
    const std::filesystem::path Generated = Root / GeneratedFolder;
    for (const std::filesystem::path& File : Files)
    {
        if (File.extension() == ".h")
        {
            WriteText(
                Generated / (File.stem().string() + ".generated.h"),
                MakeGeneratedHeader(FileIdOf(std::filesystem::relative(File, Root).generic_string()), ReadText(File)));
        }
    }
    const std::string Flags = CompilerFlags(Root, Files);
    std::vector<std::pair<std::string, std::filesystem::path>> Units;
    for (std::size_t Index = 0; Index < Project.Checked.size(); ++Index)
    {
        const std::filesystem::path File = Root / Project.Checked[Index];
        std::filesystem::path Unit = File;
        if (File.extension() == ".h")
        {
            // A header is checked on its own: the first and only include of a source file.
            Unit = Generated / ("check_" + std::to_string(Index) + ".cpp");
            WriteText(Unit, "#include \"" + File.string() + "\"\n");
        }
        Units.emplace_back(Project.Checked[Index], Unit);
    }
    std::vector<FJob> Jobs;
    for (const auto& [Name, Defines] : Configurations)
    {
        for (std::size_t First = 0; First < Units.size(); First += BatchSize)
        {
            FJob Job;
            Job.Group = Group;
            Job.Prefix = std::string(QRFY_CHECK_COMPILER) + " " + Flags + Defines;
            for (std::size_t Index = First; Index < Units.size() && Index < First + BatchSize; ++Index)
            {
                Job.Units.emplace_back(Units[Index].first + Name, Units[Index].second);
            }
            Jobs.push_back(std::move(Job));
        }
    }
    return Jobs;
}

// The project's code files (paths and contents) and its list, in one text.
std::string ProjectContent(const std::filesystem::path& Root)
{
    std::vector<std::string> Paths;
    for (const std::filesystem::path& File : CodeFiles(Root))
    {
        Paths.push_back(std::filesystem::relative(File, Root).generic_string());
    }
    std::sort(Paths.begin(), Paths.end());
    std::string Content;
    for (const std::string& Path : Paths)
    {
        const std::string Text = ReadText(Root / Path);
        Content += Path + '\0' + std::to_string(Text.size()) + '\0' + Text;
    }
    return Content + "check-list.txt" + '\0' + ReadText(Root / "check-list.txt");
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

uint64_t ProjectDigest(const std::filesystem::path& Root)
{
    return Fnv1a(14695981039346656037ull, ProjectContent(Root));
}

std::vector<FProjectFailure> TypeCheckProjects(const std::vector<FKeptProject>& Projects, std::size_t ParallelCompilers)
{
    // Projects of the same files and lists are checked once, through the first of them.
    std::vector<std::vector<std::size_t>> Alike;
    std::map<std::pair<std::string, std::vector<std::string>>, std::size_t> GroupOf;
    std::vector<FJob> Pending;
    for (std::size_t Index = 0; Index < Projects.size(); ++Index)
    {
        const auto [Group, bNew] =
            GroupOf.emplace(std::pair{ProjectContent(Projects[Index].Root), Projects[Index].Checked}, Alike.size());
        if (!bNew)
        {
            Alike[Group->second].push_back(Index);
            continue;
        }
        Alike.push_back({Index});
        std::vector<FJob> Jobs = JobsOf(Alike.size() - 1, Projects[Index]);
        Pending.insert(Pending.end(), std::make_move_iterator(Jobs.begin()), std::make_move_iterator(Jobs.end()));
    }

    std::vector<FProjectFailure> Failures;
    const auto Fail = [&](std::size_t Group, const std::string& File, const std::string& Message) {
        for (const std::size_t Index : Alike[Group])
        {
            Failures.push_back(FProjectFailure{Projects[Index].Root, FFailure{File, Message}});
        }
    };
    std::vector<FRunning> Running;
    const auto FinishOldest = [&] {
        FRunning Oldest = std::move(Running.front());
        Running.erase(Running.begin());
        const auto [Output, bFailed] = Finish(Oldest.Pipe);
        if (!bFailed)
        {
            return;
        }
        if (Oldest.Job.Units.size() == 1)
        {
            Fail(Oldest.Job.Group, Oldest.Job.Units.front().first, Output);
            return;
        }
        // Which of the batch's files fail, each with its own messages: one compiler per file.
        for (const auto& Unit : Oldest.Job.Units)
        {
            Pending.push_back(FJob{Oldest.Job.Group, Oldest.Job.Prefix, {Unit}});
        }
    };
    for (std::size_t Next = 0; Next < Pending.size() || !Running.empty();)
    {
        if (Next == Pending.size() || Running.size() == std::max<std::size_t>(ParallelCompilers, 1))
        {
            FinishOldest();
            continue;
        }
        FJob Job = std::move(Pending[Next++]);
        const std::string Command = Job.Command();
        FILE* Pipe = popen(Command.c_str(), "r");
        if (Pipe == nullptr)
        {
            for (const auto& Unit : Job.Units)
            {
                Fail(Job.Group, Unit.first, "the compiler could not be started: " + Command);
            }
            continue;
        }
        Running.push_back(FRunning{std::move(Job), Pipe});
    }
    std::sort(Failures.begin(), Failures.end(), [](const FProjectFailure& Left, const FProjectFailure& Right) {
        return std::tie(Left.Project, Left.Failure.File) < std::tie(Right.Project, Right.Failure.File);
    });
    return Failures;
}

std::vector<FFailure> TypeCheckProject(const std::filesystem::path& Root, const std::vector<std::string>& Checked)
{
    std::vector<FFailure> Failures;
    for (FProjectFailure& Each : TypeCheckProjects({FKeptProject{Root, Checked}}, 4))
    {
        Failures.push_back(std::move(Each.Failure));
    }
    return Failures;
}
} // namespace CompileCheck
