// A host program outside the library's sources, built against the installed package alone: it loads the module,
// hands it the stand-in editor, converts one Blueprint into the project's code module and undoes the run. It prints
// each step and exits with 1 at the first that does not hold.
#include "BlueprintDependencies.h"
#include "DependencyNode.h"
#include "IFileBackupManager.h"
#include "IModuleInterface.h"
#include "IQuorifyCore.h"
#include "Results.h"
#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace Quorify;

namespace
{
bool Holds(bool bHolds, const char* What, const std::wstring& Detail = std::wstring())
{
    std::printf("%s: %s%s%s\n", bHolds ? "ok" : "FAILED", What, Detail.empty() ? "" : " - ",
                WideToUtf8(Detail).c_str());
    return bHolds;
}
} // namespace

int main()
{
    StandIn::Scenario Scene("Sample");
    StandIn::Builder Build(Scene);
    Scene.Project.AddModule("Sample");
    const std::filesystem::path Public = Scene.Project.SourceDir() / "Sample" / "Public";
    // The output folder must exist before the run: the user chooses an existing folder of a code module.
    std::filesystem::create_directories(Public);
    const std::string BuildRules = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");

    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    Door.Variable(StandIn::EPropertyKind::Float, L"Width", L"2.0");
    // What the editor knows once it has compiled the generated code.
    Scene.Editor.OnCompiled = [&] { Build.NativeClass(L"Door", Build.Actor(), L"Sample").Prefix(L"A"); };

    StandIn::Engine& Engine = StandIn::Engine::Get();
    std::unique_ptr<IModuleInterface> Module(InitializeModule());
    std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(Engine));

    const BlueprintDependencies& Tree = Core->PreQuorify(Door.Get(), IgnoreConversionSettingsCache::No);
    if (!Holds(Tree.IsValid(), "PreQuorify collects BP_Door"))
    {
        return 1;
    }
    bool bReady = true;
    std::wstring Why;
    Core->ForEachDependencyNode([&](DependencyNode& Node) {
        Node.ConversionSettings.OutputDirectory = Utf8ToWide(Public.string());
        Node.ConversionSettings.TypeName = Node.ConversionSettings.OutputFileName = L"Door";
        if (Node.UpdateReadyState() != NodeErrorStatus::Ready)
        {
            bReady = false;
            Why += Node.ConversionSettings.StatusMessage;
        }
    });
    if (!Holds(bReady, "every node is ready", Why))
    {
        return 1;
    }

    const Results Outcome = Core->Quorify(nullptr);
    if (!Holds(Outcome.Code == 1, "the run converts BP_Door", Outcome.Message) ||
        !Holds(std::filesystem::exists(Public / "Door.h") &&
                   std::filesystem::exists(Scene.Project.SourceDir() / "Sample" / "Private" / "Door.cpp"),
               "the run writes Door.h and Door.cpp"))
    {
        return 1;
    }

    IFileBackupManager* Backups = Core->GetFileBackupManager();
    if (!Holds(Backups != nullptr, "the run's backups are there to undo it"))
    {
        return 1;
    }
    const FileBackupResult Undone = Backups->RestoreAllBackups();
    if (!Holds(Undone.Success, "the undo puts every file back", Undone.Message) ||
        !Holds(!std::filesystem::exists(Public / "Door.h") &&
                   Scene.Project.ReadFile("Source/Sample/Sample.build.cs") == BuildRules,
               "the generated files are gone and the build rules are as they were"))
    {
        return 1;
    }
    return 0;
}
