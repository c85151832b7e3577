#include "StandInHost/CrashReports.h"

#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

// The crash-dump reporter's platform is the core's own seam for where reports go, not part of the host's calling
// surface: this file alone reaches into the core's private headers.
#include "Foundation/MinidumpPlatform.h"

#include <string>

namespace StandIn
{
namespace
{
bool IsInside(const std::filesystem::path& Path, const std::filesystem::path& Folder)
{
    const std::filesystem::path Relative = Path.lexically_normal().lexically_relative(Folder.lexically_normal());
    return !Relative.empty() && *Relative.begin() != "..";
}

class CrashReportPlatform final : public Quorify::MinidumpPlatform
{
public:
    std::string GetModuleFileName() override;
    Quorify::MinidumpFileHandle CreateFile(const std::string& Path) override;
};
} // namespace

std::filesystem::path ModuleFolder(const Scenario& Scene)
{
    const std::filesystem::path Folder = Scene.Project.Root() / "Binaries";
    std::error_code Ignored;
    std::filesystem::create_directories(Folder, Ignored);
    return Folder;
}

std::string CrashReportPlatform::GetModuleFileName()
{
    const Scenario* Scene = Engine::Get().CurrentScenario();
    return Scene != nullptr ? (ModuleFolder(*Scene) / "libQuorifyCore.so").string() : std::string();
}

Quorify::MinidumpFileHandle CrashReportPlatform::CreateFile(const std::string& Path)
{
    const Scenario* Scene = Engine::Get().CurrentScenario();
    if (Scene == nullptr || !IsInside(Path, Scene->Project.Root()))
    {
        return Quorify::InvalidMinidumpFile;
    }
    return MinidumpPlatform::CreateFile(Path);
}

void InstallCrashReportPlatform()
{
    // Lives for the whole process, like the engine that installs it.
    static CrashReportPlatform* Platform = new CrashReportPlatform();
    Quorify::SetMinidumpPlatform(Platform);
}
} // namespace StandIn
