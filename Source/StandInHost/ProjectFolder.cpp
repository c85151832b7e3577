/*
 * Manages a temporary project tree on disk. The constructor makes a uniquely named folder with a
 * Source folder and a project file, the methods write, read and overwrite files joined under the
 * root, and the destructor deletes the whole tree.
 */
#include "StandInHost/ProjectFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace StandIn
{
ProjectFolder::ProjectFolder(const std::string& InProjectName) : ProjectName(InProjectName)
{
    const char* TempBase = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the six X's in Template in
    // place with a unique suffix.
    std::string Template = std::string(TempBase && *TempBase ? TempBase : "/tmp") + "/quorify-project-XXXXXX";
    if (mkdtemp(Template.data()) == nullptr)
    {
        throw std::runtime_error("cannot create a temporary project folder");
    }
    RootPath = Template;
    std::filesystem::create_directories(SourceDir());
    WriteFile(ProjectName + ".oproject", "{}\n");
}

ProjectFolder::~ProjectFolder()
{
    std::error_code Ignored;
    // Filesystem errors go into Ignored rather than throwing. Owner rights are added back to the
    // root first, so a root left without them can still be entered and emptied.
    std::filesystem::permissions(RootPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 Ignored);
    std::filesystem::remove_all(RootPath, Ignored);
}

std::filesystem::path ProjectFolder::AddModule(const std::string& Module) const
{
    // For Module "Game" this writes a class Game deriving from ModuleRules, whose constructor adds
    // the Core, CoreUObject and Engine dependencies.
    const std::string Rules = "using OstrelBuildTool;\n\npublic class " + Module + " : ModuleRules\n{\n\tpublic " +
                              Module + "(ReadOnlyTargetRules Target) : base(Target)\n\t{\n\t\t" +
                              "PublicDependencyModuleNames.AddRange(new string[] { \"Core\", \"CoreUObject\", "
                              "\"Engine\" });\n\t}\n}\n";
    WriteFile("Source/" + Module + "/" + Module + ".build.cs", Rules);
    return SourceDir() / Module;
}

std::filesystem::path ProjectFolder::WriteFile(const std::string& RelativePath, const std::string& Content) const
{
    const std::filesystem::path Path = RootPath / RelativePath;
    std::filesystem::create_directories(Path.parent_path());
    std::ofstream Out(Path, std::ios::binary);
    Out << Content;
    if (!Out)
    {
        throw std::runtime_error("cannot write " + Path.string());
    }
    return Path;
}

void ProjectFolder::EditAsTheUser(const std::string& RelativePath, const std::string& Content, bool bKeepStamp) const
{
    const std::filesystem::path Path = RootPath / RelativePath;
    struct stat Before = {};
    // Old times are read only when asked for and the file already exists, so a newly made file has
    // no stamp to restore.
    const bool bStamped = bKeepStamp && ::stat(Path.c_str(), &Before) == 0;
    {
        // The inner scope closes the stream before the times are set, so its final flush cannot
        // move the write time afterwards.
        std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
        Out << Content;
        if (!Out)
        {
            throw std::runtime_error("cannot save " + Path.string());
        }
    }
    if (bStamped)
    {
        const struct timespec Times[2] = {Before.st_atim, Before.st_mtim};
        if (::utimensat(AT_FDCWD, Path.c_str(), Times, 0) != 0)
        {
            throw std::runtime_error("cannot keep the time of " + Path.string());
        }
    }
}

std::string ProjectFolder::ReadFile(const std::string& RelativePath) const
{
    // A missing file leaves nothing to copy, and the result is empty text rather than an error.
    std::ifstream In(RootPath / RelativePath, std::ios::binary);
    std::ostringstream Content;
    Content << In.rdbuf();
    return Content.str();
}
} // namespace StandIn
