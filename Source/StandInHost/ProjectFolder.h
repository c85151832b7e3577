#pragma once

#include <filesystem>
#include <string>

namespace StandIn
{
// A temporary project folder on disk, removed with the object. Paths are UTF-8.
class ProjectFolder
{
public:
    explicit ProjectFolder(const std::string& ProjectName = "Sample");
    ~ProjectFolder();
    ProjectFolder(const ProjectFolder&) = delete;
    ProjectFolder& operator=(const ProjectFolder&) = delete;

    const std::filesystem::path& Root() const { return RootPath; }
    const std::string& Name() const { return ProjectName; }
    // <Root>/Source
    std::filesystem::path SourceDir() const { return RootPath / "Source"; }
    // Creates Source/<Module>/<Module>.build.cs with a minimal rules text; returns the module folder.
    std::filesystem::path AddModule(const std::string& Module) const;
    // Writes a file below the root (folders created), returns its full path.
    std::filesystem::path WriteFile(const std::string& RelativePath, const std::string& Content) const;
    std::string ReadFile(const std::string& RelativePath) const;
    // Saves Content over the file below the root as the user's code editor does: in place, the file keeping its name
    // (made when it is not there). With bKeepStamp its last write time is set back to what it was, as a tool that keeps
    // times leaves it, or a file system whose clock is coarser than the edits.
    void EditAsTheUser(const std::string& RelativePath, const std::string& Content, bool bKeepStamp = false) const;

private:
    std::string ProjectName;
    std::filesystem::path RootPath;
};
} // namespace StandIn
