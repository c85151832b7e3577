#pragma once

#include "Support/ProjectFixture.h"
#include "Support/TestFiles.h"

#include "BlueprintDependencies.h"
#include "Settings/QuorifyCoreSettings.h"
#include "DependencyNode.h"
#include "Run/QuorifyCoreImpl.h"
#include "Host/QCW_All.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Editor/NativeCompile.h"
#include "StandInHost/Editor/PackageFiles.h"
#include "StandInHost/Objects/Object.h"
#include "StandInHost/Objects/Packages.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A core object over the stand-in host, with a project module "Sample" whose native pawn has its header on disk.
class RunFixture : public ProjectFixture
{
protected:
    RunFixture()
        : ProjectFixture("Sample"), Core(std::make_unique<Quorify::QuorifyCore>(StandIn::Engine::Get())),
          Pawn(NativeClassWithHeader(L"SamplePawn", Build.Actor(),
                                     "public:\n\tASamplePawn(const FObjectInitializer& ObjectInitializer);\n",
                                     {"CoreMinimal.h", "GameFramework/Actor.h"}))
    {
    }

    const Quorify::BlueprintDependencies& Collect(const std::shared_ptr<Quorify::IQCW_UObject>& Asset)
    {
        return Core->PreQuorify(Asset, Quorify::IgnoreConversionSettingsCache::No);
    }

    // Each node's readiness and message, by the node's package name.
    std::map<std::wstring, std::pair<Quorify::NodeErrorStatus, std::wstring>> Readiness()
    {
        std::map<std::wstring, std::pair<Quorify::NodeErrorStatus, std::wstring>> Found;
        Core->ForEachDependencyNode([&](Quorify::DependencyNode& Node) {
            const Quorify::NodeErrorStatus Status = Node.UpdateReadyState();
            Found[Node.Name] = {Status, Node.ConversionSettings.StatusMessage};
        });
        return Found;
    }

    // The run refuses the tree, naming the asset Package (its package name) with Why, and writes nothing.
    void ExpectRunRefusesNaming(const std::wstring& Package, const std::wstring& Why)
    {
        const Quorify::Results R = Core->Quorify(nullptr);
        EXPECT_EQ(R.Code, 2u);
        EXPECT_EQ(R.Message, L"Quorification canceled, these assets cannot be converted as they are set up:\n" +
                                 Package + L": " + Why);
        EXPECT_TRUE(Scene.Files.Written.empty());
    }

    // Every node's output goes to Source/Sample/<Folder>, as the user would set it.
    void PlaceOutputs(const std::string& Folder = "Public")
    {
        const std::wstring Directory = MakeFolder("Source/Sample/" + Folder);
        Core->ForEachDependencyNode(
            [&](Quorify::DependencyNode& Node) { Node.ConversionSettings.OutputDirectory = Directory; });
    }

    // The node whose type is named From (a Blueprint's name, as the fill gives it) makes the type To, in files of
    // that name, as the user would set it.
    void NameOutput(const std::wstring& From, const std::wstring& To)
    {
        Core->ForEachDependencyNode([&](Quorify::DependencyNode& Node) {
            if (Node.ConversionSettings.TypeName == From)
            {
                Node.ConversionSettings.TypeName = To;
                Node.ConversionSettings.OutputFileName = To;
            }
        });
    }
    // Every node whose type is named "BP_<Name>" makes <Name>, in files of that name.
    void DropBlueprintPrefixes()
    {
        Core->ForEachDependencyNode([](Quorify::DependencyNode& Node) {
            std::wstring& TypeName = Node.ConversionSettings.TypeName;
            if (TypeName.starts_with(L"BP_"))
            {
                TypeName.erase(0, 3);
                Node.ConversionSettings.OutputFileName = TypeName;
            }
        });
    }

    // What the editor knows once the generated code is compiled: a native class in the module for every Blueprint of
    // the collected tree that becomes a new class, named as its node says, on the Blueprint's parent and with the
    // native interfaces the Blueprint implements (the generated class lists them among its bases); a class a
    // Blueprint is merged into has what the module's code makes of it then (StandIn::CompileNativeClass).
    void CompileMakesNativeClasses()
    {
        struct FMadeClass
        {
            Quorify::FConversionSettings Settings;
            std::shared_ptr<StandIn::ClassRecord> Parent;
            std::vector<std::shared_ptr<StandIn::ClassRecord>> Interfaces;
        };
        std::vector<FMadeClass> Made;
        std::vector<std::shared_ptr<StandIn::ClassRecord>> Merged;
        Core->ForEachDependencyNode([&](Quorify::DependencyNode& Node) {
            const auto Blueprint = std::dynamic_pointer_cast<Quorify::IQCW_UBlueprint>(Node.Object);
            if (Blueprint && Node.IsRequorify)
            {
                Merged.push_back(std::static_pointer_cast<StandIn::ClassRecord>(
                    StandIn::SharedRecordOf(*Blueprint->GetParentClass())));
            }
            if (Blueprint && !Node.IsRequorify)
            {
                FMadeClass& Class = Made.emplace_back(FMadeClass{
                    Node.ConversionSettings, std::static_pointer_cast<StandIn::ClassRecord>(
                                                 StandIn::SharedRecordOf(*Blueprint->GetParentClass())), {}});
                for (const auto& Description : Blueprint->GetImplementedInterfaces())
                {
                    const std::shared_ptr<Quorify::IQCW_UClass> Interface = Description->GetInterfaceClass();
                    if (Interface && Interface->IsNative())
                    {
                        Class.Interfaces.push_back(
                            std::static_pointer_cast<StandIn::ClassRecord>(StandIn::SharedRecordOf(*Interface)));
                    }
                }
            }
        });
        // The new classes first: a merged class's code may make subobjects of them.
        Scene.Editor.OnCompiled = [this, Made, Merged] {
            for (const FMadeClass& Class : Made)
            {
                StandIn::ClassRef Native = Build.NativeClass(Class.Settings.TypeName,
                                                             StandIn::ClassRef(Scene.Objects, Class.Parent), L"Sample");
                Native.Prefix(Class.Settings.TypePrefix);
                Native.Record()->Interfaces.assign(Class.Interfaces.begin(), Class.Interfaces.end());
                if (bNewClassesFromCode)
                {
                    // As its code declares it: tagged as generated, with the functions and subobjects it makes.
                    Native.Meta(Quorify::GetQuorifiedTagSpecifier(false).GetData(), L"true")
                        .Meta(L"IncludePath", Class.Settings.OutputFileName + L".h");
                    StandIn::CompileNativeClass(Scene, Native, Scene.Project.SourceDir() / "Sample");
                }
            }
            for (const std::shared_ptr<StandIn::ClassRecord>& Class : Merged)
            {
                StandIn::CompileNativeClass(Scene, StandIn::ClassRef(Scene.Objects, Class),
                                            Scene.Project.SourceDir() / "Sample");
            }
        };
    }

    // The names of the visited nodes, in visiting order.
    std::vector<std::wstring> VisitOrder()
    {
        std::vector<std::wstring> Names;
        Core->ForEachDependencyNode([&](Quorify::DependencyNode& Node) { Names.push_back(Node.Name); });
        return Names;
    }

    std::vector<std::wstring> LogMessages(int32_t Level) const { return LoggedMessages(Scene, Level); }

    // What the message of a run an exception stopped adds to the exception's text: what was being converted, and what
    // the user can do.
    static std::wstring StopNote(const std::wstring& Converted, const std::wstring& Work)
    {
        return L"\n\nQuorify stopped converting " + Converted + L" while " + Work +
               L". Fix what the message above names, then run Quorify again; if it names nothing in the project, send "
               L"the log and the crash report (QuorifyCore.zip, when one was written) to Pelmora.";
    }

    // What an object holds in each property of that name its class has, native or the Blueprint's.
    static std::vector<std::wstring> ValuesOf(const std::shared_ptr<Quorify::IQCW_UObject>& Object,
                                              const std::wstring& Name)
    {
        std::vector<std::wstring> Values;
        for (const std::shared_ptr<Quorify::IQCW_FProperty>& Property : StandIn::Engine::Get().GetProperties(
                 Object->GetClass(), Quorify::FieldListFlags::IncludeSuper))
        {
            if (Property->GetName() == Name)
            {
                std::wstring Text;
                Property->ExportText_InContainer(Text, Object, 0);
                Values.push_back((Property->IsNative() ? L"native " : L"Blueprint ") + Text);
            }
        }
        return Values;
    }

    // What a save of every package of the project's content would write now; for a package that is not loaded, what its
    // file holds (what the editor loads).
    std::map<std::wstring, std::wstring> ContentAsSaved() const
    {
        std::map<std::wstring, std::wstring> Saved;
        for (const std::shared_ptr<StandIn::EngineObject>& Object : Scene.Objects.All())
        {
            const auto* Package = dynamic_cast<const StandIn::PackageRecord*>(Object.get());
            if (Package == nullptr || !Object->PathName().starts_with(L"/Game/"))
            {
                continue;
            }
            if (Package->bLoaded)
            {
                Saved[Object->PathName()] = StandIn::PackageText(Scene, *Object);
            }
            else
            {
                std::ifstream File(Package->SavedFile, std::ios::binary);
                std::stringstream Text;
                Text << File.rdbuf();
                Saved[Object->PathName()] = Quorify::Utf8ToWide(Text.str());
            }
        }
        return Saved;
    }

    std::unique_ptr<Quorify::QuorifyCore> Core;
    StandIn::ClassRef Pawn;
    // CompileMakesNativeClasses gives a new class what its generated code makes (StandIn::CompileNativeClass) and the
    // tag its class line carries, so that a later run merges into it.
    bool bNewClassesFromCode = false;
};
