#pragma once

#include "Support/ObjectFixture.h"

#include "BlueprintDependencies.h"
#include "DependencyNode.h"
#include "QuorifyCoreImpl.h"
#include "StandInHost/Builders/BlueprintBuilder.h"

#include <memory>
#include <string>
#include <vector>

// A core object over the stand-in host, with a project module "Sample" whose native pawn has its header on disk.
class RunFixture : public ObjectFixture
{
protected:
    RunFixture() : Core(std::make_unique<Quorify::QuorifyCore>(StandIn::Engine::Get()))
    {
        Scene.Project.AddModule("Sample");
        Write("Source/Sample/Public/SamplePawn.h",
              "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n#include \"SamplePawn.generated.h\"\n\nUCLASS()\nclass SAMPLE_API ASamplePawn : public "
              "AActor\n{\n\tGENERATED_BODY()\npublic:\n\tASamplePawn(const FObjectInitializer& ObjectInitializer);\n};\n");
        Pawn = Build.NativeClass(L"SamplePawn", Build.Actor(), L"Sample").Meta(L"IncludePath", L"SamplePawn.h");
    }

    const Quorify::BlueprintDependencies& Collect(const std::shared_ptr<Quorify::IQCW_UObject>& Asset)
    {
        return Core->PreQuorify(Asset, Quorify::IgnoreConversionSettingsCache::No);
    }

    // Every node's output goes to Source/Sample/<Folder>, as the user would set it.
    void PlaceOutputs(const std::string& Folder = "Public")
    {
        const std::wstring Directory = MakeFolder("Source/Sample/" + Folder);
        Core->ForEachDependencyNode(
            [&](Quorify::DependencyNode& Node) { Node.ConversionSettings.OutputDirectory = Directory; });
    }

    // The names of the visited nodes, in visiting order.
    std::vector<std::wstring> VisitOrder()
    {
        std::vector<std::wstring> Names;
        Core->ForEachDependencyNode([&](Quorify::DependencyNode& Node) { Names.push_back(Node.Name); });
        return Names;
    }

    std::vector<std::wstring> LogMessages(int32_t Level) const
    {
        std::vector<std::wstring> Messages;
        for (const StandIn::LogLine& Line : Scene.Logs)
        {
            if (Line.Level == Level)
            {
                Messages.push_back(Line.Message);
            }
        }
        return Messages;
    }

    std::unique_ptr<Quorify::QuorifyCore> Core;
    StandIn::ClassRef Pawn{Scene.Objects, nullptr};
};
