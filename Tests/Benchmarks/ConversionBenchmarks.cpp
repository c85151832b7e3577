// Timing of a whole conversion on a synthetic project in the stand-in editor: PreQuorify and Quorify through
// IQuorifyCore, as the main job calls them, over N Blueprints (about twenty variables of mixed kinds, ten functions
// with graphs, five components, references between them) and N/10 user structs and enums. The time per Blueprint
// must stay flat from N=100 to N=1000, and the bytes written to disk a small multiple of the bytes generated. The
// second argument picks the run: 0 the first run into an empty module, 1 a second run of the same project, freshly
// loaded, into the module that holds the first run's output.
// Run for example with
//   QuorifyBenchmarks --benchmark_filter=Conversion --benchmark_repetitions=3
// With QUORIFY_BENCHMARK_OUTPUT=<folder> the module's folder after each measured run is copied to
// <folder>/N<n>_run<r>, so that two builds can be compared with diff -r.
#include "BlueprintDependencies.h"
#include "DependencyNode.h"
#include "IModuleInterface.h"
#include "IQuorifyCore.h"
#include "Results.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Builders/Builder.h"
#include "StandInHost/ProjectFolder.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// Bytes this process has handed to write calls so far (the kernel's count, copies and renames included).
uint64_t BytesWrittenByProcess()
{
    std::ifstream Io("/proc/self/io");
    std::string Key;
    uint64_t Value = 0;
    while (Io >> Key >> Value)
    {
        if (Key == "wchar:")
        {
            return Value;
        }
    }
    return 0;
}

std::wstring Numbered(const wchar_t* Stem, int Index)
{
    return Stem + std::to_wstring(Index);
}

// The synthetic project: module "Bench" with a native pawn whose header is on disk, native component classes, and
// the user's assets. Blueprint i refers to Blueprints 2i+1 and 2i+2, so the tree of BP_0 holds all of them, and to
// one more Blueprint met elsewhere in the tree.
class SyntheticProject
{
public:
    explicit SyntheticProject(int InCount) : Count(InCount)
    {
        Scene.Project.AddModule("Bench");
        Scene.Project.WriteFile("Source/Bench/Public/BenchPawn.h",
                                "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n"
                                "#include \"BenchPawn.generated.h\"\n\nUCLASS()\nclass BENCH_API ABenchPawn : public "
                                "AActor\n{\n\tGENERATED_BODY()\npublic:\n\tABenchPawn(const FObjectInitializer& "
                                "ObjectInitializer);\n};\n");
        Build.Actor().Meta(L"IncludePath", L"GameFramework/Actor.h");
        Build.SceneComponent().Meta(L"IncludePath", L"Components/SceneComponent.h");
        Pawn = Build.NativeClass(L"BenchPawn", Build.Actor(), L"Bench").Meta(L"IncludePath", L"BenchPawn.h");
        Arrow = Build.NativeClass(L"ArrowComponent", Build.SceneComponent(), L"Engine")
                    .Meta(L"IncludePath", L"Components/ArrowComponent.h");
        Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine")
                   .Meta(L"IncludePath", L"Components/StaticMeshComponent.h");

        const int TypeCount = Count / 10 > 0 ? Count / 10 : 1;
        for (int Index = 0; Index < TypeCount; ++Index)
        {
            StandIn::StructRef Struct = Build.UserStruct(Numbered(L"Payload", Index));
            Struct.Property(EPropertyKind::Float, L"Weight");
            Struct.Property(EPropertyKind::Int, L"Amount");
            Struct.Property(EPropertyKind::Str, L"Label");
            Structs.push_back(Struct);
            Enums.push_back(Build.UserEnum(Numbered(L"Mode", Index))
                                .Entry(L"NewEnumerator0", L"Idle")
                                .Entry(L"NewEnumerator1", L"Busy")
                                .Entry(L"NewEnumerator2", L"Done"));
        }
        for (int Index = 0; Index < Count; ++Index)
        {
            Blueprints.push_back(Build.Blueprint(Numbered(L"BP_Thing", Index), Pawn));
        }
        for (int Index = 0; Index < Count; ++Index)
        {
            Fill(Index);
        }
        Scene.Editor.OnCompiled = [this] { DeclareNativeTypes(); };
        // The benchmark measures the index the asset registry answers from, not the walk tests check it against.
        Scene.References.bCheckAgainstWalk = false;
    }

    const std::shared_ptr<IQCW_UBlueprint> Root() const { return Blueprints[0].Get(); }
    int Size() const { return Count; }

    // The generated files in the module (the pawn's header is the project's own) and their total size.
    uint64_t GeneratedBytes() const
    {
        uint64_t Total = 0;
        for (const auto& Entry : std::filesystem::recursive_directory_iterator(Scene.Project.SourceDir() / "Bench"))
        {
            const std::string Extension = Entry.path().extension().string();
            if (Entry.is_regular_file() && (Extension == ".h" || Extension == ".cpp") &&
                Entry.path().filename() != "BenchPawn.h")
            {
                Total += Entry.file_size();
            }
        }
        return Total;
    }

    void CopyModuleTo(const std::filesystem::path& Target) const
    {
        std::filesystem::remove_all(Target);
        std::filesystem::create_directories(Target);
        std::filesystem::copy(Scene.Project.SourceDir() / "Bench", Target, std::filesystem::copy_options::recursive);
    }

    // Puts a module folder copied by CopyModuleTo in place of this project's module.
    void ReplaceModuleWith(const std::filesystem::path& Source) const
    {
        const std::filesystem::path Module = Scene.Project.SourceDir() / "Bench";
        std::filesystem::remove_all(Module);
        std::filesystem::copy(Source, Module, std::filesystem::copy_options::recursive);
    }

    std::wstring PublicFolder() const { return Utf8ToWide((Scene.Project.SourceDir() / "Bench" / "Public").string()); }

private:
    void Fill(int Index)
    {
        StandIn::BlueprintRef& Blueprint = Blueprints[Index];
        const StandIn::StructRef& Struct = Structs[Index % Structs.size()];
        const StandIn::EnumRef& Enum = Enums[Index % Enums.size()];
        Blueprint.Variable(EPropertyKind::Float, L"Health", L"100.0");
        Blueprint.Variable(EPropertyKind::Float, L"Speed", L"2.5");
        Blueprint.Variable(EPropertyKind::Int, L"Count", L"3");
        Blueprint.Variable(EPropertyKind::Int64, L"Score", L"12345678901");
        Blueprint.Variable(EPropertyKind::Double, L"Ratio", L"0.25");
        Blueprint.Variable(EPropertyKind::Bool, L"bActive", L"True");
        Blueprint.Variable(EPropertyKind::Name, L"Tag", L"Thing");
        Blueprint.Variable(EPropertyKind::Str, L"Label", L"Thing \"" + std::to_wstring(Index) + L"\"");
        Blueprint.Variable(EPropertyKind::Text, L"Title");
        Blueprint.Variable(EPropertyKind::Int, Numbered(L"Memo", Index), L"1");
        Blueprint.Variable(EPropertyKind::Byte, L"Mode", L"NewEnumerator1").Of(Enum);
        Blueprint.Variable(EPropertyKind::Struct, L"Payload").Of(Struct);
        Blueprint.Variable(EPropertyKind::Object, L"Owner").Of(Build.Actor());
        Blueprint.Variable(EPropertyKind::Class, L"SpawnClass").Of(Build.ClassClass()).MetaClass(Build.Actor());
        Blueprint.Variable(EPropertyKind::SoftObject, L"Preview").Of(Build.Actor());
        Blueprint.Variable(EPropertyKind::Array, L"Scores").Element(EPropertyKind::Int);
        Blueprint.Variable(EPropertyKind::Array, L"Payloads").Element(EPropertyKind::Struct).Of(Struct);
        Blueprint.Variable(EPropertyKind::Set, L"Tags").Element(EPropertyKind::Name);
        StandIn::PropertyRef Weights = Blueprint.Variable(EPropertyKind::Map, L"Weights");
        Weights.Element(EPropertyKind::Name);
        Weights.Value(EPropertyKind::Float);
        for (const int Other : {2 * Index + 1, 2 * Index + 2, (Index * 7 + 3) % Count})
        {
            if (Other < Count && Other != Index)
            {
                Blueprint.Variable(EPropertyKind::Object, Numbered(L"Link", Other)).Of(Blueprints[Other].GeneratedClass());
            }
        }

        StandIn::ClassRef Class = Blueprint.GeneratedClass();
        for (int Function = 0; Function < 10; ++Function)
        {
            // Most names recur across Blueprints, as in a project; one is the Blueprint's own.
            StandIn::FunctionRef Made =
                Class.Function(Function == 9 ? Numbered(L"ReactTo", Index) : Numbered(L"Act", Function));
            Made.Param(EPropertyKind::Float, L"Amount");
            Made.Param(EPropertyKind::Int, L"Times");
            if (Function % 3 == 0)
            {
                Made.Param(EPropertyKind::Struct, L"With").Of(Struct);
            }
            if (Function % 2 == 0)
            {
                Made.Return(EPropertyKind::Bool);
            }
            Blueprint.FunctionGraph(Made);
        }

        StandIn::ComponentNodeRef SceneRoot = Blueprint.DefaultSceneRoot();
        SceneRoot.Child(L"Body", Mesh);
        SceneRoot.Child(L"Pointer", Arrow);
        SceneRoot.Child(L"Lid", Mesh).Child(L"Handle", Mesh);
    }

    // What the editor knows once the generated code is compiled (once: a second run compiles the same code).
    void DeclareNativeTypes()
    {
        if (bDeclared)
        {
            return;
        }
        bDeclared = true;
        for (int Index = 0; Index < Count; ++Index)
        {
            Build.NativeClass(Numbered(L"BP_Thing", Index), Pawn, L"Bench").Prefix(L"A");
        }
        for (std::size_t Index = 0; Index < Structs.size(); ++Index)
        {
            Build.NativeStruct(Numbered(L"Payload", static_cast<int>(Index)), L"Bench").Prefix(L"F");
            Build.NativeEnum(Numbered(L"EMode", static_cast<int>(Index)), L"Bench");
        }
    }

public:
    StandIn::Scenario Scene{"Bench"};

private:
    StandIn::Builder Build{Scene};
    int Count;
    StandIn::ClassRef Pawn{Scene.Objects, nullptr};
    StandIn::ClassRef Arrow{Scene.Objects, nullptr};
    StandIn::ClassRef Mesh{Scene.Objects, nullptr};
    std::vector<StandIn::StructRef> Structs;
    std::vector<StandIn::EnumRef> Enums;
    std::vector<StandIn::BlueprintRef> Blueprints;
    bool bDeclared = false;
};

// One conversion as the main job makes it: the tree of the root, every output placed in the module's public folder.
Results Convert(IQuorifyCore& Core, const SyntheticProject& Project)
{
    const BlueprintDependencies& Tree = Core.PreQuorify(Project.Root(), IgnoreConversionSettingsCache::No);
    if (!Tree.IsValid())
    {
        throw std::runtime_error("PreQuorify gave an empty tree");
    }
    const std::wstring Folder = Project.PublicFolder();
    Core.ForEachDependencyNode([&](DependencyNode& Node) {
        Node.ConversionSettings.OutputDirectory = Folder;
        Node.UpdateReadyState();
    });
    return Core.Quorify([](Results) {});
}

// The module folder after a first run over a project of Count Blueprints, kept in a temporary folder.
class FirstRunOutput
{
public:
    explicit FirstRunOutput(int Count)
    {
        SyntheticProject Project(Count);
        std::unique_ptr<IModuleInterface> Module(InitializeModule());
        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        Convert(*Core, Project);
        Project.CopyModuleTo(Folder.Root() / "Bench");
    }

    std::filesystem::path ModuleFolder() const { return Folder.Root() / "Bench"; }

private:
    StandIn::ProjectFolder Folder{"BenchOutput"};
};

// The second run converts the same project, freshly loaded, into the module that holds the first run's output: the
// first run re-parents its Blueprints onto the native classes, so the same model cannot be converted twice.
void BM_Conversion(benchmark::State& State)
{
    const int Count = static_cast<int>(State.range(0));
    const int64_t MeasuredRun = State.range(1);
    for (auto _ : State)
    {
        std::unique_ptr<FirstRunOutput> Existing = MeasuredRun > 0 ? std::make_unique<FirstRunOutput>(Count) : nullptr;
        SyntheticProject Project(Count);
        if (Existing)
        {
            Project.ReplaceModuleWith(Existing->ModuleFolder());
        }
        std::unique_ptr<IModuleInterface> Module(InitializeModule());
        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        const uint64_t WrittenBefore = BytesWrittenByProcess();
        const auto Start = std::chrono::steady_clock::now();
        const Results Outcome = Convert(*Core, Project);
        const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
        const uint64_t Written = BytesWrittenByProcess() - WrittenBefore;
        if (!Outcome.IsSuccess())
        {
            State.SkipWithError(("the conversion failed: " + WideToUtf8(Outcome.Message)).c_str());
            break;
        }
        State.SetIterationTime(Elapsed.count());
        const uint64_t Generated = Project.GeneratedBytes();
        State.counters["ms_per_Blueprint"] = Elapsed.count() * 1000.0 / Count;
        State.counters["written_MB"] = static_cast<double>(Written) / 1e6;
        State.counters["generated_MB"] = static_cast<double>(Generated) / 1e6;
        State.counters["written_per_generated"] =
            Generated > 0 ? static_cast<double>(Written) / static_cast<double>(Generated) : 0.0;
        if (const char* Keep = std::getenv("QUORIFY_BENCHMARK_OUTPUT"); Keep != nullptr && *Keep != '\0')
        {
            Project.CopyModuleTo(std::filesystem::path(Keep) /
                                 ("N" + std::to_string(Count) + "_run" + std::to_string(MeasuredRun + 1)));
        }
    }
}
BENCHMARK(BM_Conversion)
    ->ArgNames({"N", "second"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
