#pragma once

#include "Backup/FaultInjectingFileSystem.h"
#include "Run/RunFixture.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A Blueprint door on the sample pawn with an enum variable, a widget reference from a module the build rules do
// not list, and a function; the user named it ADoor and placed every type in the module's public folder.
class DoorSceneFixture : public RunFixture
{
protected:
    DoorSceneFixture()
    {
        Write("Engine/UMG/UMG.build.cs", "public class UMG : ModuleRules {}\n");
        Write("Engine/UMG/Public/Blueprint/UserWidget.h", "#pragma once\n");
        Scene.Files.ModuleFolders[L"UMG"] = ProjectPath("Engine/UMG");
        StandIn::ClassRef Widget =
            Build.NativeClass(L"UserWidget", Build.Object(), L"UMG").Meta(L"IncludePath", L"Blueprint/UserWidget.h");
        State = Build.UserEnum(L"DoorState").Entry(L"NewEnumerator0", L"Closed").Entry(L"NewEnumerator1", L"Open");
        Door = Build.Blueprint(L"BP_Door", Pawn);
        Door.Variable(StandIn::EPropertyKind::Float, L"Health", L"100.0");
        Door.Variable(StandIn::EPropertyKind::Byte, L"State").Of(State);
        Door.Variable(StandIn::EPropertyKind::Object, L"Prompt").Of(Widget);
        Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
        Scene.Editor.ProjectNotice = L"Copyright Sample Studio.";
        Scene.Editor.OnCompiled = [this] {
            Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
            // The compiled enum has the enumerators the generated DoorState.h declares.
            Build.NativeEnum(L"EDoorState", L"Sample").Entry(L"Closed", 0).Entry(L"Open", 1);
        };
        OriginalRules = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");
    }

    void Prepare()
    {
        ASSERT_TRUE(Collect(Door.Get()).IsValid());
        PlaceOutputs();
        NameOutput(L"BP_Door", L"Door");
    }

    Quorify::Results Run()
    {
        return Core->Quorify([this](Quorify::Results Reported) { Reports.push_back(Reported); });
    }

    bool Exists(const std::string& Relative) const { return std::filesystem::exists(Scene.Project.Root() / Relative); }

    // The project files at Paths cannot be written (the disk refuses what the run wrote beside them when it is to take
    // their place), for the backup manager made next; its file system, whose FailWhen a test may clear.
    std::shared_ptr<BackupTesting::FaultInjectingFileSystem> FailWritesOf(const std::set<std::wstring>& Paths)
    {
        const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
        Files->FailWhen = [Paths](const std::string& Operation, const std::wstring& Path) {
            return Operation == "ReplaceIfUnchanged" && Paths.contains(Path);
        };
        Core->SetBackupFileSystem(Files);
        return Files;
    }

    StandIn::EnumRef State{Scene.Objects, nullptr};
    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    std::string OriginalRules;
    std::vector<Quorify::Results> Reports;
};
