#pragma once

// What a run test compares before and after a run: every file of the project, and a run in a child process that dies
// as an editor does.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace RunTesting
{
// Every file of a project folder by its path below it, read through links, but the backups and a crash report beside
// the module.
using FProjectFiles = std::map<std::string, std::string>;

inline std::string ReadBytes(const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

inline FProjectFiles ProjectFilesOf(const std::filesystem::path& Root)
{
    FProjectFiles Files;
    for (const std::filesystem::directory_entry& Entry : std::filesystem::recursive_directory_iterator(Root))
    {
        const std::string Relative = std::filesystem::relative(Entry.path(), Root).string();
        if (Entry.is_regular_file() && !Relative.starts_with("Saved/QuorifyBackups/") &&
            Relative != "Binaries/QuorifyCore.zip")
        {
            Files[Relative] = ReadBytes(Entry.path());
        }
    }
    return Files;
}

// Puts the project's files back as Files has them, and leaves no backups: the next case starts where this one did.
inline void PutBack(const std::filesystem::path& Root, const FProjectFiles& Files)
{
    for (const auto& [Relative, Bytes] : ProjectFilesOf(Root))
    {
        if (!Files.contains(Relative))
        {
            std::filesystem::remove(Root / Relative);
        }
    }
    for (const auto& [Relative, Bytes] : Files)
    {
        std::ofstream(Root / Relative, std::ios::binary | std::ios::trunc) << Bytes;
    }
    std::filesystem::remove_all(Root / "Saved/QuorifyBackups");
    std::filesystem::remove(Root / "Binaries/QuorifyCore.zip");
}

// Runs Body in a child process that then ends without a word to the backups, as an editor that dies; what Body answers,
// or "(killed)" when the child was killed.
inline std::string InChild(const std::function<std::string()>& Body)
{
    int Pipe[2] = {-1, -1};
    if (::pipe(Pipe) != 0)
    {
        return "(no pipe)";
    }
    const pid_t Child = ::fork();
    if (Child == 0)
    {
        ::close(Pipe[0]);
        const std::string Answer = Body();
        _exit(::write(Pipe[1], Answer.data(), Answer.size()) == static_cast<ssize_t>(Answer.size()) ? 0 : 4);
    }
    ::close(Pipe[1]);
    std::string Answer;
    char Buffer[4096];
    for (ssize_t Read = 0; (Read = ::read(Pipe[0], Buffer, sizeof(Buffer))) > 0;)
    {
        Answer.append(Buffer, static_cast<std::size_t>(Read));
    }
    ::close(Pipe[0]);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    return WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL ? "(killed)" : Answer;
}
} // namespace RunTesting
