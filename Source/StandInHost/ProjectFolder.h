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

private:
    std::string ProjectName;
    std::filesystem::path RootPath;
};
} // namespace StandIn
