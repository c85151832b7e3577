// Timing of a whole conversion on a synthetic project in the stand-in editor: PreQuorify and Quorify through
// IQuorifyCore, as the main job calls them, over N Blueprints (about twenty variables of mixed kinds, ten functions
// with graphs, five components, references between them) and N/10 user structs and enums (each struct holding an
// enum, so that the run hands the structs back to the editor). The time per Blueprint must stay flat from N=100 to
// N=3000, and the bytes written to disk a small multiple of the bytes generated. The second argument picks the run:
// 0 the first run into an empty module, 1 a second run of the same project, freshly loaded, into the module that
// holds the first run's output. Each size also reports the process's peak resident memory per Blueprint after
// PreQuorify and after the run (and the parts the conversion added to what the loaded project held),
// and the share of the conversion's time each stage took, told apart by the progress tasks the run reports. After
// each run (not timed with it) the next start reads the run's backup manifest back, as after the editor died once the
// run had written its last file, and rolls the run back through it: its size, the time and the memory that took.
// BM_TypeCheck converts N=1000 Blueprints and type-checks the output with the compile check (the stand-in engine
// headers, four compilers at once): the conversion should be small beside the compile the user waits for anyway.
// Run for example with
//   QuorifyBenchmarks --benchmark_filter=Conversion --benchmark_repetitions=3
// With QUORIFY_BENCHMARK_OUTPUT=<folder> the module's folder after each measured run is copied to
// <folder>/N<n>_run<r>, so that two builds can be compared with diff -r. With QUORIFY_BENCHMARK_WINDOWS=<file> the
// start and end of each measured conversion are appended to the file, in seconds of CLOCK_MONOTONIC, so that a
// profile taken with that clock (perf record -k CLOCK_MONOTONIC) can be cut to the conversions.
#include "BlueprintDependencies.h"
#include "CompileCheck/TypeCheck.h"
#include "DependencyNode.h"
#include "IFileBackupManager.h"
#include "IModuleInterface.h"
#include "IQuorifyCore.h"
#include "Results.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Editor/NativeCompile.h"
#include "StandInHost/ProjectFolder.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <time.h>
#include <utility>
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

// The CPU time this process has taken so far, in seconds (less moved by other work on the machine than wall time).
double ProcessCpuSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) / 1e9;
}

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:").
uint64_t StatusKilobytes(const std::string& Wanted)
{
    std::ifstream Status("/proc/self/status");
    for (std::string Key; Status >> Key;)
    {
        if (Key == Wanted)
        {
            uint64_t Value = 0;
            Status >> Value;
            return Value;
        }
    }
    return 0;
}

// The process's resident memory now, with the heap's free pages handed back first, after which its peak counts anew.
uint64_t ResetPeakResidentKilobytes()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKilobytes("VmRSS:");
}

// The core's own heap over a conversion: every allocation of the module reaches the host's allocator, whose count
// the stand-in keeps once started. Starts at construction; each reading is the most the core held above its start
// since then.
class CoreHeapPeak
{
public:
    CoreHeapPeak()
    {
        Heap().Start();
        Start = Heap().LiveBytes();
        Heap().ResetPeak();
    }

    double KilobytesPerBlueprint(int Count) const
    {
        const int64_t Added = Heap().PeakBytes() - Start;
        return static_cast<double>(Added > 0 ? Added : 0) / 1024.0 / Count;
    }

private:
    static StandIn::HeapCount& Heap() { return StandIn::Engine::Get().Counters().Heap; }

    int64_t Start = 0;
};

// Each file below Folder by its path relative to it, with its size.
std::map<std::string, uint64_t> FileSizes(const std::filesystem::path& Folder)
{
    std::map<std::string, uint64_t> Sizes;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder))
    {
        if (Entry.is_regular_file())
        {
            Sizes.emplace(std::filesystem::relative(Entry.path(), Folder).generic_string(), Entry.file_size());
        }
    }
    return Sizes;
}

std::string ReadBytes(const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// The stages of a conversion, told apart by the progress tasks and frames the run reports: PreQuorify's collection,
// the context fills (PreQuorify's and the run's), emission and saving, post-processing, reference updating and the
// completion step; besides them the host's readiness checks of every node between the two calls (Convert), the run's
// setup (its backup session and the record of every pin link) and the compile steps.
enum EStage
{
    PreQuorify,
    Contexts,
    Emission,
    PostProcessing,
    References,
    Readiness,
    Setup,
    Compile,
    Other,
    StageCount
};
constexpr std::array<const char*, StageCount> StageNames{
    "share_prequorify", "share_contexts",  "share_emission", "share_postprocess", "share_references",
    "share_readiness",  "share_run_setup", "share_compile",  "share_other"};
using FStageMarks = std::vector<std::pair<std::chrono::steady_clock::time_point, EStage>>;

bool StartsWith(const std::wstring& Text, const wchar_t* Prefix)
{
    return Text.rfind(Prefix, 0) == 0;
}

// The stage that begins with an event of a progress task, or StageCount for an event that begins none. Frames of the
// main tasks move between stages; a per-asset task's start begins its stage, and the next start or frame ends it.
EStage StageBegunBy(const StandIn::ProgressRecord& Task, const std::wstring& Event)
{
    if (Event == L"Initialize")
    {
        if (StartsWith(Task.FirstMessage, L"Re-parenting ") || StartsWith(Task.FirstMessage, L"Requorifying: ") ||
            StartsWith(Task.FirstMessage, L"Post-processing "))
        {
            return PostProcessing;
        }
        return StartsWith(Task.FirstMessage, L"Updating references to ") ? References : StageCount;
    }
    if (Event == L"Finish")
    {
        // PreQuorify is over: the host checks the nodes (Convert marks the run's start).
        return Task.FirstMessage == L"Preparing to Quorify..." ? Readiness : StageCount;
    }
    static const std::vector<std::pair<std::wstring, EStage>> Frames{
        {L"Frame:Searching for assets...", PreQuorify},
        {L"Frame:Collecting Dependencies...", PreQuorify},
        {L"Frame:Gathering Context Information...", Contexts},
        {L"Frame:Filling Conversion Contexts...", Contexts},
        {L"Frame:Emitting Code...", Emission},
        {L"Frame:Saving Files...", Emission},
        {L"Frame:Generating Project Files and Compiling...", Compile},
        {L"Frame:Compiling...", Compile},
        {L"Frame:Notifying Source Control...", Compile},
        {L"Frame:Updating Blueprints...", PostProcessing},
    };
    for (const auto& [Frame, Stage] : Frames)
    {
        if (Event == Frame)
        {
            return Stage;
        }
    }
    return StageCount;
}

// The share of the time from Start to End each stage took; Marks are those of the caller.
std::array<double, StageCount> StageShares(const std::vector<std::shared_ptr<StandIn::ProgressRecord>>& Tasks,
                                           FStageMarks Marks, std::chrono::steady_clock::time_point Start,
                                           std::chrono::steady_clock::time_point End)
{
    for (const std::shared_ptr<StandIn::ProgressRecord>& Task : Tasks)
    {
        for (std::size_t Index = 0; Index < Task->Events.size() && Index < Task->Times.size(); ++Index)
        {
            const EStage Stage = StageBegunBy(*Task, Task->Events[Index]);
            if (Stage != StageCount && Task->Times[Index] >= Start)
            {
                Marks.emplace_back(Task->Times[Index], Stage);
            }
        }
    }
    std::stable_sort(Marks.begin(), Marks.end(),
                     [](const auto& Left, const auto& Right) { return Left.first < Right.first; });
    std::array<double, StageCount> Shares{};
    const double Total = std::chrono::duration<double>(End - Start).count();
    EStage Current = PreQuorify;
    std::chrono::steady_clock::time_point From = Start;
    Marks.emplace_back(End, Other);
    for (const auto& [When, Stage] : Marks)
    {
        Shares[Current] += std::chrono::duration<double>(When - From).count() / Total;
        Current = Stage;
        From = When;
    }
    return Shares;
}

std::wstring Numbered(const wchar_t* Stem, int Index)
{
    return Stem + std::to_wstring(Index);
}

// A benchmark measures the indexes the asset registry and the editor's object and member queries answer from, not the
// walks tests check them against, and keeps no log of editing calls, which tests read.
void MeasureIndexesOnly(StandIn::Scenario& Scene)
{
    Scene.References.bCheckAgainstWalk = false;
    Scene.Queries.bCheckAgainstWalk = false;
    Scene.Members.bCheckAgainstWalk = false;
    Scene.Editing.bKeepLog = false;
}

// The module "Bench" with a native pawn whose header is on disk, the parent of the project's Blueprints.
StandIn::ClassRef AddBenchModule(StandIn::Scenario& Scene, StandIn::Builder& Build)
{
    Scene.Project.AddModule("Bench");
    Scene.Project.WriteFile("Source/Bench/Public/BenchPawn.h",
                            "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n"
                            "#include \"BenchPawn.generated.h\"\n\nUCLASS()\nclass BENCH_API ABenchPawn : public "
                            "AActor\n{\n\tGENERATED_BODY()\npublic:\n\tABenchPawn(const FObjectInitializer& "
                            "ObjectInitializer);\n};\n");
    Build.Actor().Meta(L"IncludePath", L"GameFramework/Actor.h");
    Build.SceneComponent().Meta(L"IncludePath", L"Components/SceneComponent.h");
    return Build.NativeClass(L"BenchPawn", Build.Actor(), L"Bench").Meta(L"IncludePath", L"BenchPawn.h");
}

// What the editor knows once the generated code is compiled, declared at the first compile only: a later compile (a
// second run) compiles the same code.
void OnFirstCompile(StandIn::Scenario& Scene, std::function<void()> Declare)
{
    Scene.Editor.OnCompiled = [Declare = std::move(Declare), bDeclared = false]() mutable {
        if (!std::exchange(bDeclared, true))
        {
            Declare();
        }
    };
}

// The synthetic project: module "Bench" with a native pawn whose header is on disk, native component classes, and
// the user's assets. Blueprint i refers to Blueprints 2i+1 and 2i+2, so the tree of BP_0 holds all of them, and to
// one more Blueprint met elsewhere in the tree.
class SyntheticProject
{
public:
    explicit SyntheticProject(int InCount) : Count(InCount)
    {
        Pawn = AddBenchModule(Scene, Build);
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
            // The struct holds a converted enum: the run retypes its member and hands it back to the editor.
            Struct.Property(EPropertyKind::Byte, L"Mode").Of(Enums.back());
        }
        for (int Index = 0; Index < Count; ++Index)
        {
            Blueprints.push_back(Build.Blueprint(Numbered(L"BP_Thing", Index), Pawn));
        }
        for (int Index = 0; Index < Count; ++Index)
        {
            Fill(Index);
        }
        OnFirstCompile(Scene, [this] { DeclareNativeTypes(); });
        MeasureIndexesOnly(Scene);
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
    std::filesystem::path ModuleFolder() const { return Scene.Project.SourceDir() / "Bench"; }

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

    // What the editor knows once the generated code is compiled.
    void DeclareNativeTypes()
    {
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
};

// One conversion as the main job makes it: the tree of the root, every output placed in the module's public folder.
// The start of the readiness checks and of the run are added to Marks and told to OnStage.
Results Convert(IQuorifyCore& Core, const SyntheticProject& Project, FStageMarks* Marks = nullptr,
                const std::function<void(EStage)>& OnStage = {})
{
    const auto Begin = [&](EStage Stage) {
        if (Marks != nullptr)
        {
            Marks->emplace_back(std::chrono::steady_clock::now(), Stage);
        }
        if (OnStage)
        {
            OnStage(Stage);
        }
    };
    const BlueprintDependencies& Tree = Core.PreQuorify(Project.Root(), IgnoreConversionSettingsCache::No);
    if (!Tree.IsValid())
    {
        throw std::runtime_error("PreQuorify gave an empty tree");
    }
    Begin(Readiness);
    const std::wstring Folder = Project.PublicFolder();
    Core.ForEachDependencyNode([&](DependencyNode& Node) {
        Node.ConversionSettings.OutputDirectory = Folder;
        Node.UpdateReadyState();
    });
    Begin(Setup);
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
        const std::map<std::string, uint64_t> ModuleBefore = FileSizes(Project.ModuleFolder());
        std::unique_ptr<IModuleInterface> Module(InitializeModule());
        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        // The run's session and its unfinished mark once the run has written its last file (its manifest whole).
        std::filesystem::path Session;
        std::string UnfinishedMark;
        Project.Scene.OnProgressEvent = [&](const StandIn::ProgressRecord&, const std::wstring& Event) {
            if (Event == L"Frame:Updating Blueprints..." && Core->GetFileBackupManager() != nullptr)
            {
                Session = WideToUtf8(Core->GetFileBackupManager()->GetSessionDirectory());
                UnfinishedMark = ReadBytes(Session / "session.unfinished");
            }
        };
        const uint64_t ResidentBefore = ResetPeakResidentKilobytes();
        const uint64_t WrittenBefore = BytesWrittenByProcess();
        const uint64_t AllocationsBefore = StandIn::Engine::Get().Counters().MallocCalls.load();
        FStageMarks Marks;
        // The peak when PreQuorify has returned: the readiness checks begin then.
        uint64_t PeakAfterPreQuorify = 0;
        double CorePeakAfterPreQuorify = 0.0;
        const CoreHeapPeak CoreHeap;
        const auto Start = std::chrono::steady_clock::now();
        const Results Outcome = Convert(*Core, Project, &Marks, [&](EStage Stage) {
            if (Stage == Readiness)
            {
                PeakAfterPreQuorify = StatusKilobytes("VmHWM:");
                CorePeakAfterPreQuorify = CoreHeap.KilobytesPerBlueprint(Count);
            }
        });
        const auto End = std::chrono::steady_clock::now();
        const std::chrono::duration<double> Elapsed = End - Start;
        const uint64_t Written = BytesWrittenByProcess() - WrittenBefore;
        const uint64_t Allocations = StandIn::Engine::Get().Counters().MallocCalls.load() - AllocationsBefore;
        const uint64_t Peak = StatusKilobytes("VmHWM:");
        if (!Outcome.IsSuccess())
        {
            State.SkipWithError(("the conversion failed: " + WideToUtf8(Outcome.Message)).c_str());
            break;
        }
        State.SetIterationTime(Elapsed.count());
        const uint64_t Generated = Project.GeneratedBytes();
        State.counters["ms_per_Blueprint"] = Elapsed.count() * 1000.0 / Count;
        // The process's peak resident memory after PreQuorify and after the run, and the parts of them the conversion
        // added to what the loaded project held: the run's part is to stay within 200 KB per Blueprint.
        const auto AddedTo = [ResidentBefore, Count](uint64_t Kilobytes) {
            return static_cast<double>(Kilobytes > ResidentBefore ? Kilobytes - ResidentBefore : 0) / Count;
        };
        State.counters["peak_KB_per_Blueprint_after_prequorify"] = static_cast<double>(PeakAfterPreQuorify) / Count;
        State.counters["peak_KB_per_Blueprint"] = static_cast<double>(Peak) / Count;
        State.counters["prequorify_KB_per_Blueprint"] = AddedTo(PeakAfterPreQuorify);
        State.counters["run_KB_per_Blueprint"] = AddedTo(Peak);
        // The most the core's own heap held at once, until PreQuorify returned and over the whole conversion.
        State.counters["core_peak_KB_per_Blueprint_after_prequorify"] = CorePeakAfterPreQuorify;
        State.counters["core_peak_KB_per_Blueprint"] = CoreHeap.KilobytesPerBlueprint(Count);
        // The core's own allocations (through the host's allocator): a count of work that the machine's speed and
        // caches do not move.
        State.counters["core_allocations_per_Blueprint"] = static_cast<double>(Allocations) / Count;
        State.counters["written_MB"] = static_cast<double>(Written) / 1e6;
        State.counters["generated_MB"] = static_cast<double>(Generated) / 1e6;
        State.counters["written_per_generated"] =
            Generated > 0 ? static_cast<double>(Written) / static_cast<double>(Generated) : 0.0;
        const std::array<double, StageCount> Shares = StageShares(Project.Scene.ProgressTasks, Marks, Start, End);
        for (int Stage = 0; Stage < StageCount; ++Stage)
        {
            State.counters[StageNames[Stage]] = Shares[Stage];
        }
        if (const char* Windows = std::getenv("QUORIFY_BENCHMARK_WINDOWS"); Windows != nullptr && *Windows != '\0')
        {
            const auto Seconds = [](std::chrono::steady_clock::time_point When) {
                return std::chrono::duration<double>(When.time_since_epoch()).count();
            };
            std::ofstream(Windows, std::ios::app) << std::fixed << Seconds(Start) << ' ' << Seconds(End) << '\n';
        }
        if (const char* Keep = std::getenv("QUORIFY_BENCHMARK_OUTPUT"); Keep != nullptr && *Keep != '\0')
        {
            Project.CopyModuleTo(std::filesystem::path(Keep) /
                                 ("N" + std::to_string(Count) + "_run" + std::to_string(MeasuredRun + 1)));
        }

        // The next start reads the run's manifest back. The editor dies once the run has written its last file: its
        // unfinished mark of that moment is put back once the core is gone, and a new core's first look at the
        // backups rolls the run back through the manifest, which must give the module as it was before the run.
        Project.Scene.OnProgressEvent = nullptr;
        if (UnfinishedMark.empty())
        {
            State.SkipWithError("the run's unfinished mark was not seen after its last write");
            break;
        }
        State.counters["manifest_MB"] = static_cast<double>(std::filesystem::file_size(Session / "manifest.json")) / 1e6;
        Core.reset();
        Module.reset();
        std::ofstream(Session / "session.unfinished", std::ios::binary) << UnfinishedMark;
        const uint64_t ResidentBeforeReadBack = ResetPeakResidentKilobytes();
        const auto ReadBackStart = std::chrono::steady_clock::now();
        Module.reset(InitializeModule());
        Core.reset(QC::CreateCoreInstance(StandIn::Engine::Get()));
        Core->GetFileBackupManager();
        const std::chrono::duration<double> ReadBack = std::chrono::steady_clock::now() - ReadBackStart;
        const uint64_t ReadBackPeak = StatusKilobytes("VmHWM:");
        if (std::filesystem::exists(Session / "session.unfinished") || FileSizes(Project.ModuleFolder()) != ModuleBefore)
        {
            State.SkipWithError("the next start did not put the module back through the run's manifest");
            break;
        }
        State.counters["readback_s"] = ReadBack.count();
        State.counters["readback_peak_added_MB"] =
            static_cast<double>(ReadBackPeak > ResidentBeforeReadBack ? ReadBackPeak - ResidentBeforeReadBack : 0) /
            1024.0;
    }
}
BENCHMARK(BM_Conversion)
    ->ArgNames({"N", "second"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({3000, 0})
    ->Args({3000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The same first run over 10,000 and 30,000 Blueprints (with 2,000 and 6,000 types), on the main thread's default
// stack: run on its own, one size at a time (they take minutes and several GB), never by a filter that names the
// sizes above.
BENCHMARK(BM_Conversion)
    ->Name("BM_LargeProject")
    ->ArgNames({"N", "second"})
    ->Args({10000, 0})
    ->Args({30000, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The host places the outputs of a project PreQuorify collected: it sets each node's output folder and checks it
// (DependencyNode::UpdateReadyState), as the main job does. The second argument picks how the host reaches the nodes:
// 0 through IQuorifyCore::ForEachDependencyNode, 1 by walking the tree PreQuorify returned itself, as an editor's
// graph view may. Only the placement is measured (PreQuorify is not): its time, CPU time and the core's allocations
// per Blueprint, which are to stay flat from 1,000 to 10,000 Blueprints. No node may come out in error.
void BM_PlaceOutputs(benchmark::State& State)
{
    const int Count = static_cast<int>(State.range(0));
    const bool bHostWalk = State.range(1) != 0;
    for (auto _ : State)
    {
        SyntheticProject Project(Count);
        std::unique_ptr<IModuleInterface> Module(InitializeModule());
        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        const BlueprintDependencies& Tree = Core->PreQuorify(Project.Root(), IgnoreConversionSettingsCache::No);
        if (!Tree.IsValid())
        {
            State.SkipWithError("PreQuorify gave an empty tree");
            break;
        }
        const std::wstring Folder = Project.PublicFolder();
        int Placed = 0;
        int NotReady = 0;
        const auto Place = [&](DependencyNode& Node) {
            Node.ConversionSettings.OutputDirectory = Folder;
            NotReady += Node.UpdateReadyState() == NodeErrorStatus::Error ? 1 : 0;
            ++Placed;
        };
        const uint64_t AllocationsBefore = StandIn::Engine::Get().Counters().MallocCalls.load();
        const double CpuBefore = ProcessCpuSeconds();
        const auto Start = std::chrono::steady_clock::now();
        if (bHostWalk)
        {
            // Each node once, each before its children.
            std::vector<DependencyNode*> Pending{Tree.Root.get()};
            std::set<const DependencyNode*> Met;
            while (!Pending.empty())
            {
                DependencyNode* Node = Pending.back();
                Pending.pop_back();
                if (Node == nullptr || !Met.insert(Node).second)
                {
                    continue;
                }
                Place(*Node);
                for (const DependencyNode::ReferenceInfo& Child : Node->Children)
                {
                    Pending.push_back(Child.Node.get());
                }
            }
        }
        else
        {
            Core->ForEachDependencyNode(Place);
        }
        const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
        const double Cpu = ProcessCpuSeconds() - CpuBefore;
        const uint64_t Allocations = StandIn::Engine::Get().Counters().MallocCalls.load() - AllocationsBefore;
        if (NotReady > 0)
        {
            State.SkipWithError((std::to_string(NotReady) + " nodes are in error").c_str());
            break;
        }
        State.SetIterationTime(Elapsed.count());
        State.counters["nodes"] = Placed;
        State.counters["ms_per_Blueprint"] = Elapsed.count() * 1000.0 / Count;
        State.counters["cpu_ms_per_Blueprint"] = Cpu * 1000.0 / Count;
        State.counters["core_allocations_per_Blueprint"] = static_cast<double>(Allocations) / Count;
    }
}
BENCHMARK(BM_PlaceOutputs)
    ->ArgNames({"N", "host_walk"})
    ->ArgsProduct({{1000, 3000, 10000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// At 30,000 Blueprints (PreQuorify takes minutes and some GB): run on its own.
BENCHMARK(BM_PlaceOutputs)
    ->Name("BM_PlaceOutputsLarge")
    ->ArgNames({"N", "host_walk"})
    ->ArgsProduct({{30000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Bytes the heap has handed out and not yet taken back, over every arena.
uint64_t HeapInUse()
{
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

// What holds the memory of a conversion: the heap the loaded project takes, how much each stage of the run adds to
// the heap (or frees), read at every change of stage, what the run still holds when Quorify returns, and what stays
// once the core is gone (the editor's own changes: re-parented Blueprints, updated graphs, new native types). Not
// timed: reading the heap's figures walks its free lists.
void BM_MemoryByStage(benchmark::State& State)
{
    const int Count = static_cast<int>(State.range(0));
    const auto PerBlueprint = [Count](int64_t Bytes) { return static_cast<double>(Bytes) / 1024.0 / Count; };
    for (auto _ : State)
    {
        const uint64_t Empty = HeapInUse();
        SyntheticProject Project(Count);
        std::array<int64_t, StageCount> Added{};
        uint64_t Before = 0;
        uint64_t Held = 0;
        {
            std::unique_ptr<IModuleInterface> Module(InitializeModule());
            std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
            Before = HeapInUse();
            EStage Current = PreQuorify;
            uint64_t Last = Before;
            const auto Enter = [&](EStage Stage) {
                if (Stage == StageCount || Stage == Current)
                {
                    return;
                }
                const uint64_t Now = HeapInUse();
                Added[Current] += static_cast<int64_t>(Now) - static_cast<int64_t>(Last);
                Last = Now;
                Current = Stage;
            };
            Project.Scene.OnProgressEvent = [&](const StandIn::ProgressRecord& Task, const std::wstring& Event) {
                Enter(StageBegunBy(Task, Event));
            };
            const Results Outcome = Convert(*Core, Project, nullptr, Enter);
            Project.Scene.OnProgressEvent = nullptr;
            Held = HeapInUse();
            Added[Current] += static_cast<int64_t>(Held) - static_cast<int64_t>(Last);
            if (!Outcome.IsSuccess())
            {
                State.SkipWithError(("the conversion failed: " + WideToUtf8(Outcome.Message)).c_str());
                break;
            }
        }
        const uint64_t After = HeapInUse();
        State.counters["project_KB_per_Blueprint"] = PerBlueprint(static_cast<int64_t>(Before - Empty));
        for (int Stage = 0; Stage < StageCount; ++Stage)
        {
            // "added_KB_" and the stage's name, its share counter's without "share_".
            State.counters["added_KB_" + std::string(StageNames[Stage]).substr(6)] = PerBlueprint(Added[Stage]);
        }
        State.counters["held_KB_per_Blueprint_at_return"] =
            PerBlueprint(static_cast<int64_t>(Held) - static_cast<int64_t>(Before));
        State.counters["kept_KB_per_Blueprint_by_editor"] =
            PerBlueprint(static_cast<int64_t>(After) - static_cast<int64_t>(Before));
    }
}
BENCHMARK(BM_MemoryByStage)->ArgNames({"N"})->Args({100})->Args({1000})->Args({3000})->Iterations(1);

// The generated headers and sources below the project folder, relative to it (the project's own pawn left out).
std::vector<std::string> GeneratedCode(const std::filesystem::path& Root)
{
    std::vector<std::string> Files;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root / "Source"))
    {
        const std::string Extension = Entry.path().extension().string();
        if (Entry.is_regular_file() && (Extension == ".h" || Extension == ".cpp") &&
            Entry.path().filename() != "BenchPawn.h")
        {
            Files.push_back(std::filesystem::relative(Entry.path(), Root).generic_string());
        }
    }
    std::sort(Files.begin(), Files.end());
    return Files;
}

// A first-run conversion, then a type-check of what it generated as the compile check makes it. The time measured is
// the type-check's; conversion_per_check is the conversion's wall time over it.
void BM_TypeCheck(benchmark::State& State)
{
    const int Count = static_cast<int>(State.range(0));
    for (auto _ : State)
    {
        StandIn::ProjectFolder Checked{"BenchCheck"};
        std::chrono::duration<double> Conversion{};
        {
            SyntheticProject Project(Count);
            std::unique_ptr<IModuleInterface> Module(InitializeModule());
            std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
            const auto Start = std::chrono::steady_clock::now();
            const Results Outcome = Convert(*Core, Project);
            Conversion = std::chrono::steady_clock::now() - Start;
            if (!Outcome.IsSuccess())
            {
                State.SkipWithError(("the conversion failed: " + WideToUtf8(Outcome.Message)).c_str());
                break;
            }
            Project.CopyModuleTo(Checked.SourceDir() / "Bench");
        }
        const std::vector<std::string> Files = GeneratedCode(Checked.Root());
        const auto Start = std::chrono::steady_clock::now();
        const std::vector<CompileCheck::FFailure> Failures = CompileCheck::TypeCheckProject(Checked.Root(), Files);
        const std::chrono::duration<double> Check = std::chrono::steady_clock::now() - Start;
        if (!Failures.empty())
        {
            State.SkipWithError((Failures.front().File + " does not compile: " + Failures.front().Message).c_str());
            break;
        }
        State.SetIterationTime(Check.count());
        State.counters["files"] = static_cast<double>(Files.size());
        State.counters["conversion_s"] = Conversion.count();
        State.counters["check_s"] = Check.count();
        State.counters["conversion_per_check"] = Conversion.count() / Check.count();
    }
}
BENCHMARK(BM_TypeCheck)
    ->ArgNames({"N"})
    ->Args({1000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Converts Root's tree, every output in the bench module's public folder.
Results ConvertIntoBenchModule(IQuorifyCore& Core, const StandIn::Scenario& Scene,
                               const std::shared_ptr<IQCW_UBlueprint>& Root)
{
    if (!Core.PreQuorify(Root, IgnoreConversionSettingsCache::No).IsValid())
    {
        throw std::runtime_error("PreQuorify gave an empty tree");
    }
    const std::wstring Folder = Utf8ToWide((Scene.Project.SourceDir() / "Bench" / "Public").string());
    Core.ForEachDependencyNode([&](DependencyNode& Node) {
        Node.ConversionSettings.OutputDirectory = Folder;
        Node.UpdateReadyState();
    });
    return Core.Quorify([](Results) {});
}

// The text of Object's value in the native member named Member (empty when its class has none).
std::wstring NativeValueText(const std::shared_ptr<IQCW_UObject>& Object, const wchar_t* Member)
{
    std::wstring Text;
    for (const std::shared_ptr<IQCW_FProperty>& Property :
         StandIn::Engine::Get().GetProperties(Object->GetClass(), FieldListFlags::IncludeSuper))
    {
        if (Property->GetName() == Member && Property->IsNative())
        {
            Property->ExportText_InContainer(Text, Object, 0);
        }
    }
    return Text;
}

// One conversion of a project of Size units (children, links, members), timed, with the core's allocations counted;
// Kept tells whether the run kept what it must, and Lost is the error when not.
template <typename TProject>
void MeasureOneConversion(benchmark::State& State, const std::string& Unit, bool (TProject::*Kept)() const,
                          const char* Lost)
{
    const int Size = static_cast<int>(State.range(0));
    for (auto _ : State)
    {
        TProject Project(Size);
        std::unique_ptr<IModuleInterface> Module(InitializeModule());
        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        const uint64_t AllocationsBefore = StandIn::Engine::Get().Counters().MallocCalls.load();
        const double CpuBefore = ProcessCpuSeconds();
        const auto Start = std::chrono::steady_clock::now();
        const Results Outcome = Project.Convert(*Core);
        const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
        const double Cpu = ProcessCpuSeconds() - CpuBefore;
        const uint64_t Allocations = StandIn::Engine::Get().Counters().MallocCalls.load() - AllocationsBefore;
        if (!Outcome.IsSuccess())
        {
            State.SkipWithError(("the conversion failed: " + WideToUtf8(Outcome.Message)).c_str());
            break;
        }
        if (!(Project.*Kept)())
        {
            State.SkipWithError(Lost);
            break;
        }
        State.SetIterationTime(Elapsed.count());
        State.counters["ms_per_" + Unit] = Elapsed.count() * 1000.0 / Size;
        State.counters["cpu_ms_per_" + Unit] = Cpu * 1000.0 / Size;
        State.counters["core_allocations_per_" + Unit] = static_cast<double>(Allocations) / Size;
    }
}

// One converted base with Blueprint children that stay Blueprints: BP_Base (three editable variables, three
// components, a function) is converted alone while N children derive from it, each with a variable and a function of
// its own, defaults of its own for the base's variables and a node that reads one of them, and one placed instance in
// a level of fifty, with a value of its own. The run records the values of every child's default object and of every
// instance before the base is re-parented and puts them back after, and updates every child's references: its cost
// per child must stay flat from N=300 to N=3000.
class ConvertedBaseProject
{
public:
    explicit ConvertedBaseProject(int InChildren) : Children(InChildren)
    {
        const StandIn::ClassRef Pawn = AddBenchModule(Scene, Build);
        const StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine")
                                           .Meta(L"IncludePath", L"Components/StaticMeshComponent.h");
        StandIn::BlueprintRef Base = Build.Blueprint(L"BP_Base", Pawn);
        const StandIn::PropertyRef Health =
            Base.Variable(EPropertyKind::Float, L"Health", L"100.000000").Flags(PropertyFlags::Edit);
        const StandIn::PropertyRef Speed =
            Base.Variable(EPropertyKind::Float, L"Speed", L"2.500000").Flags(PropertyFlags::Edit);
        Base.Variable(EPropertyKind::Str, L"Label", L"Base").Flags(PropertyFlags::Edit);
        StandIn::ComponentNodeRef SceneRoot = Base.DefaultSceneRoot();
        SceneRoot.Child(L"Body", Mesh);
        SceneRoot.Child(L"Lid", Mesh);
        Base.FunctionGraph(Base.GeneratedClass().Function(L"React"));
        Root = Base.Get();

        StandIn::InstanceBuilder Instances(Scene);
        std::shared_ptr<StandIn::WorldRecord> Level;
        for (int Index = 0; Index < Children; ++Index)
        {
            StandIn::BlueprintRef Child = Build.Blueprint(Numbered(L"BP_Child", Index), Base.GeneratedClass());
            Child.Variable(EPropertyKind::Int, L"Rank", std::to_wstring(Index)).Flags(PropertyFlags::Edit);
            Child.FunctionGraph(Child.GeneratedClass().Function(Numbered(L"Act", Index)));
            StandIn::SetPropertyValueText(*Health.Record(), *Child.GeneratedClass().Get()->GetDefaultObject(),
                                          std::to_wstring(Index) + L".000000");
            StandIn::GraphRef Events = Child.EventGraph();
            Events.VariableGet(L"Health").Pin(L"Health").LinkTo(
                Events.Node(L"Show").In(L"Value", StandIn::PinTypes::Of(L"real")));
            if (Index % 50 == 0)
            {
                Level = StandIn::AssetBuilder(Scene).World(Numbered(L"W_Level", Index / 50));
            }
            LastPlaced = Instances.ActorIn(Level, Numbered(L"Placed", Index), Child.GeneratedClass()).Record();
            StandIn::SetPropertyValueText(*Speed.Record(), *StandIn::Wrap(LastPlaced), L"7.500000");
            LastChild = Child.Get();
        }
        // The base's native class, with the members its variables became.
        OnFirstCompile(Scene, [this, Pawn] {
            StandIn::ClassRef Native = Build.NativeClass(L"BP_Base", Pawn, L"Bench").Prefix(L"A");
            for (const wchar_t* Member : {L"Health", L"Speed"})
            {
                Native.Property(EPropertyKind::Float, Member).Flags(PropertyFlags::Edit);
            }
            Native.Property(EPropertyKind::Str, L"Label").Flags(PropertyFlags::Edit);
            StandIn::CompileNativeClass(Scene, Native, Scene.Project.SourceDir() / "Bench");
        });
        MeasureIndexesOnly(Scene);
    }

    // Converts the base alone, its output in the module's public folder.
    Results Convert(IQuorifyCore& Core) const { return ConvertIntoBenchModule(Core, Scene, Root); }

    // True when the last child's default object and its placed instance hold their own values in the native members.
    bool KeptTheirValues() const
    {
        return NativeValueText(LastChild->GetGeneratedClass()->GetDefaultObject(), L"Health") ==
                   std::to_wstring(Children - 1) + L".000000" &&
               NativeValueText(StandIn::Wrap(LastPlaced), L"Speed") == L"7.500000";
    }

    StandIn::Scenario Scene{"BenchBase"};

private:
    StandIn::Builder Build{Scene};
    int Children;
    std::shared_ptr<IQCW_UBlueprint> Root;
    std::shared_ptr<IQCW_UBlueprint> LastChild;
    std::shared_ptr<StandIn::InstanceRecord> LastPlaced;
};

// The core's allocations per child (instructions per child: Valgrind, as docs/testing.md says).
void BM_ConvertedBase(benchmark::State& State)
{
    MeasureOneConversion<ConvertedBaseProject>(State, "child", &ConvertedBaseProject::KeptTheirValues,
                                               "a child or a placed instance lost its values");
}
BENCHMARK(BM_ConvertedBase)
    ->ArgNames({"N"})
    ->Args({300})
    ->Args({1000})
    ->Args({3000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A chain of Blueprints, each deriving from the last, all converted: BP_Link0 on the native pawn, BP_Link<i> on
// BP_Link<i-1>. The base has an editable variable and three components; each link has a variable and a function of
// its own, a default of its own for the base's variable, and one placed instance (in a level of fifty) with a value of
// its own for it; the leaf's tree holds the whole chain. The run records every default object's and instance's values
// once and puts each back once, each value found by its member and component in the base: its cost per Blueprint
// must not depend on the depth of the chain.
class ChainProject
{
public:
    // Referring: each link also refers to other links and calls functions of its parent and of a link it refers to
    // (BM_ReferringChain).
    explicit ChainProject(int InDepth, bool bReferring = false) : Depth(InDepth)
    {
        const StandIn::ClassRef Pawn = AddBenchModule(Scene, Build);
        const StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine")
                                           .Meta(L"IncludePath", L"Components/StaticMeshComponent.h");
        StandIn::InstanceBuilder Instances(Scene);
        std::shared_ptr<StandIn::WorldRecord> Level;
        StandIn::ClassRef Parent = Pawn;
        StandIn::PropertyRef Weight{Scene.Objects, nullptr};
        std::vector<StandIn::BlueprintRef> Links;
        std::vector<StandIn::FunctionRef> Acts;
        for (int Index = 0; Index < Depth; ++Index)
        {
            StandIn::BlueprintRef Link = Build.Blueprint(Numbered(L"BP_Link", Index), Parent);
            Links.push_back(Link);
            if (Index == 0)
            {
                Weight = Link.Variable(EPropertyKind::Float, L"Weight", L"1.000000").Flags(PropertyFlags::Edit);
                StandIn::ComponentNodeRef SceneRoot = Link.DefaultSceneRoot();
                SceneRoot.Child(L"Body", Mesh);
                SceneRoot.Child(L"Lid", Mesh);
            }
            Link.Variable(EPropertyKind::Int, Numbered(L"Memo", Index), L"1");
            Acts.push_back(Link.GeneratedClass().Function(Numbered(L"Act", Index)));
            Link.FunctionGraph(Acts.back());
            StandIn::SetPropertyValueText(*Weight.Record(), *Link.GeneratedClass().Get()->GetDefaultObject(),
                                          std::to_wstring(Index) + L".000000");
            if (Index % 50 == 0)
            {
                Level = StandIn::AssetBuilder(Scene).World(Numbered(L"W_Chain", Index / 50));
            }
            LastPlaced = Instances.ActorIn(Level, Numbered(L"Placed", Index), Link.GeneratedClass()).Record();
            StandIn::SetPropertyValueText(*Weight.Record(), *StandIn::Wrap(LastPlaced), L"7.500000");
            Leaf = Link.Get();
            Parent = Link.GeneratedClass();
        }
        for (int Index = 0; bReferring && Index < Depth; ++Index)
        {
            Refer(Links, Acts, Index);
        }
        // The native classes the generated code declares, each deriving from the last, with the members the
        // variables became.
        OnFirstCompile(Scene, [this, Pawn] {
            StandIn::ClassRef NativeParent = Pawn;
            for (int Index = 0; Index < Depth; ++Index)
            {
                StandIn::ClassRef Native = Build.NativeClass(Numbered(L"BP_Link", Index), NativeParent, L"Bench");
                Native.Prefix(L"A");
                if (Index == 0)
                {
                    Native.Property(EPropertyKind::Float, L"Weight").Flags(PropertyFlags::Edit);
                }
                Native.Property(EPropertyKind::Int, Numbered(L"Memo", Index));
                NativeParent = Native;
            }
        });
        MeasureIndexesOnly(Scene);
    }

    // Converts the leaf and every Blueprint above it, the output in the module's public folder.
    Results Convert(IQuorifyCore& Core) const { return ConvertIntoBenchModule(Core, Scene, Leaf); }

    // True when the leaf's default object and its placed instance hold their own values in the native member.
    bool KeptTheirValues() const
    {
        return NativeValueText(Leaf->GetGeneratedClass()->GetDefaultObject(), L"Weight") ==
                   std::to_wstring(Depth - 1) + L".000000" &&
               NativeValueText(StandIn::Wrap(LastPlaced), L"Weight") == L"7.500000";
    }

    StandIn::Scenario Scene{"BenchChain"};

private:
    // Link Index's variables of its own, its object references to the next two links and one further off, and a
    // function of four parameters that calls its parent's function on itself and the function of the link it refers to
    // first.
    void Refer(std::vector<StandIn::BlueprintRef>& Links, std::vector<StandIn::FunctionRef>& Acts, int Index)
    {
        StandIn::BlueprintRef& Link = Links[static_cast<std::size_t>(Index)];
        const std::wstring Own = std::to_wstring(Index);
        Link.Variable(EPropertyKind::Float, L"Health" + Own, L"100.0");
        Link.Variable(EPropertyKind::Int, L"Count" + Own, L"3");
        Link.Variable(EPropertyKind::Bool, L"bActive" + Own, L"True");
        Link.Variable(EPropertyKind::Str, L"Label" + Own, L"Link");
        Link.Variable(EPropertyKind::Name, L"Tag" + Own, L"Link");
        std::vector<int> Others;
        for (const int Other : {Index + 1, Index + 2, (Index * 7 + 3) % Depth})
        {
            if (Other < Depth && Other != Index && std::find(Others.begin(), Others.end(), Other) == Others.end())
            {
                Others.push_back(Other);
                Link.Variable(EPropertyKind::Object, L"Ref" + Own + L"_" + std::to_wstring(Other))
                    .Of(Links[static_cast<std::size_t>(Other)].GeneratedClass());
            }
        }
        // Several parameters, one named like the base's variable, which the function's context names apart.
        StandIn::FunctionRef UseFunction = Link.GeneratedClass().Function(L"Use" + Own);
        UseFunction.Param(EPropertyKind::Float, L"Amount");
        UseFunction.Param(EPropertyKind::Int, L"Times");
        UseFunction.Param(EPropertyKind::Float, L"Weight");
        UseFunction.Param(EPropertyKind::Bool, L"bLoud");
        StandIn::GraphRef Use = Link.FunctionGraph(UseFunction);
        if (Index > 0)
        {
            Use.Call(L"CallParentAct", Acts[static_cast<std::size_t>(Index - 1)]).SelfContext();
        }
        if (!Others.empty())
        {
            Use.Call(L"CallOtherAct", Acts[static_cast<std::size_t>(Others.front())]);
        }
    }

    StandIn::Builder Build{Scene};
    int Depth;
    std::shared_ptr<IQCW_UBlueprint> Leaf;
    std::shared_ptr<StandIn::InstanceRecord> LastPlaced;
};

// The core's allocations per Blueprint of the chain (instructions per Blueprint: Valgrind, as docs/testing.md says).
void BM_Chain(benchmark::State& State)
{
    MeasureOneConversion<ChainProject>(State, "Blueprint", &ChainProject::KeptTheirValues,
                                       "the leaf or its placed instance lost its values");
}
BENCHMARK(BM_Chain)
    ->ArgNames({"N"})
    ->Args({30})
    ->Args({100})
    ->Args({300})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One wide Blueprint: BP_Wide with V float variables and V functions, function i reading variable i and setting it
// (its entry's exec to the set node, the get node's value to the set node's input). The run converts it alone and
// updates its own graphs: every variable node is pointed at the native member, so the work per member must stay flat
// from V=200 to V=2000.
class WideProject
{
public:
    explicit WideProject(int InMembers) : Members(InMembers)
    {
        const StandIn::ClassRef Pawn = AddBenchModule(Scene, Build);
        StandIn::BlueprintRef Wide = Build.Blueprint(L"BP_Wide", Pawn);
        for (int Index = 0; Index < Members; ++Index)
        {
            Wide.Variable(EPropertyKind::Float, Numbered(L"Value ", Index), L"1.000000");
        }
        for (int Index = 0; Index < Members; ++Index)
        {
            StandIn::GraphRef Graph = Wide.FunctionGraph(Wide.GeneratedClass().Function(Numbered(L"Step ", Index)));
            StandIn::NodeRef Get = Graph.VariableGet(Numbered(L"Value ", Index));
            StandIn::NodeRef Set = Graph.VariableSet(Numbered(L"Value ", Index));
            Graph.Entry().Pin(L"then").LinkTo(Set.Pin(L"execute"));
            Get.Pin(Numbered(L"Value ", Index)).LinkTo(Set.Pin(Numbered(L"Value ", Index)));
            if (Index == Members - 1)
            {
                LastSet = Set.Record();
            }
        }
        Blueprint = Wide.Get();
        // The native class, with the members the variables became and the functions its header declares.
        OnFirstCompile(Scene, [this, Pawn] {
            StandIn::ClassRef Native = Build.NativeClass(L"BP_Wide", Pawn, L"Bench").Prefix(L"A");
            for (int Index = 0; Index < Members; ++Index)
            {
                Native.Property(EPropertyKind::Float, Numbered(L"Value", Index));
            }
            StandIn::CompileNativeClass(Scene, Native, Scene.Project.SourceDir() / "Bench");
        });
        MeasureIndexesOnly(Scene);
    }

    // Converts the Blueprint, its output in the module's public folder.
    Results Convert(IQuorifyCore& Core) const { return ConvertIntoBenchModule(Core, Scene, Blueprint); }

    // True when the last function's set node names the native member, with its value linked.
    bool LastNodeReachesTheNativeMember() const
    {
        const auto Set = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(StandIn::Wrap(LastSet));
        const std::shared_ptr<IQCW_FProperty> Property = Set ? Set->GetPropertyForVariable() : nullptr;
        const std::shared_ptr<StandIn::PinRecord> Value = LastSet->FindPin(Numbered(L"Value", Members - 1));
        return Property && Property->IsNative() && Value && !Value->LinkedTo.empty();
    }

    StandIn::Scenario Scene{"BenchWide"};

private:
    StandIn::Builder Build{Scene};
    int Members;
    std::shared_ptr<IQCW_UBlueprint> Blueprint;
    std::shared_ptr<StandIn::NodeRecord> LastSet;
};

// The core's allocations per member (instructions per member: Valgrind, as docs/testing.md says).
void BM_WideBlueprint(benchmark::State& State)
{
    MeasureOneConversion<WideProject>(State, "member", &WideProject::LastNodeReachesTheNativeMember,
                                      "the last function's variable node does not reach the native member");
}
BENCHMARK(BM_WideBlueprint)
    ->ArgNames({"V"})
    ->Args({200})
    ->Args({600})
    ->Args({2000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// A chain whose links refer to each other: the chain of BM_Chain, each link also holding object references to three
// other links (the next two and one further off) with a function that calls the function its parent declares and the
// function of a link it refers to, and a few variables of its own. Each link is a referencer of several others, so that
// an update that visited every asset near a family would visit most of the project: the work per Blueprint must stay
// flat from a depth of 30 to 300.
class ReferringChainProject : public ChainProject
{
public:
    explicit ReferringChainProject(int InDepth) : ChainProject(InDepth, true) {}
};

void BM_ReferringChain(benchmark::State& State)
{
    MeasureOneConversion<ReferringChainProject>(State, "Blueprint", &ReferringChainProject::KeptTheirValues,
                                                "the leaf or its placed instance lost its values");
}
BENCHMARK(BM_ReferringChain)
    ->ArgNames({"N"})
    ->Args({30})
    ->Args({100})
    ->Args({300})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Data assets of one converted class: BP_Data (two editable variables) on the module's native data-asset class, and N
// data assets of it, each with a value of its own. The run makes each asset again as an object of the native class and
// hands the old one's references to it, which the editor does by a walk of every object it holds: the CPU per asset
// must stay flat from N=1,000 to N=10,000.
class DataAssetProject
{
public:
    explicit DataAssetProject(int InCount) : Count(InCount)
    {
        AddBenchModule(Scene, Build);
        StandIn::AssetBuilder Assets(Scene);
        Scene.Project.WriteFile("Source/Bench/Public/BenchData.h",
                                "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Engine/DataAsset.h\"\n"
                                "#include \"BenchData.generated.h\"\n\nUCLASS()\nclass BENCH_API UBenchData : public "
                                "UDataAsset\n{\n\tGENERATED_BODY()\n};\n");
        const StandIn::ClassRef BenchData =
            Build.NativeClass(L"BenchData", Assets.DataAssetBase(), L"Bench").Meta(L"IncludePath", L"BenchData.h");
        StandIn::BlueprintRef Data = Build.Blueprint(L"BP_Data", BenchData);
        const StandIn::PropertyRef Rank =
            Data.Variable(EPropertyKind::Int, L"Rank", L"0").Flags(PropertyFlags::Edit).Default(L"0");
        Data.Variable(EPropertyKind::Str, L"Label", L"").Flags(PropertyFlags::Edit).Default(L"");
        for (int Index = 0; Index < Count; ++Index)
        {
            const std::shared_ptr<StandIn::GenericAssetRecord> Asset =
                Assets.DataAsset(Numbered(L"DA_Item", Index), Data.GeneratedClass());
            StandIn::SetPropertyValueText(*Rank.Record(), *StandIn::Wrap(Asset), std::to_wstring(Index));
        }
        Root = Data.Get();
        OnFirstCompile(Scene, [this, BenchData] {
            StandIn::ClassRef Native = Build.NativeClass(L"BP_Data", BenchData, L"Bench").Prefix(L"U");
            Native.Property(EPropertyKind::Int, L"Rank").Flags(PropertyFlags::Edit).Default(L"0");
            Native.Property(EPropertyKind::Str, L"Label").Flags(PropertyFlags::Edit).Default(L"");
        });
        MeasureIndexesOnly(Scene);
    }

    Results Convert(IQuorifyCore& Core) const { return ConvertIntoBenchModule(Core, Scene, Root); }

    // True when the last data asset is an object of the native class now, with its value in the native member.
    bool KeptTheirValues() const
    {
        const std::wstring Name = Numbered(L"DA_Item", Count - 1);
        const std::shared_ptr<StandIn::EngineObject> Last = Scene.Objects.FindByPath(L"/Game/" + Name + L"." + Name);
        return Last && StandIn::Wrap(Last)->GetClass()->IsNative() &&
               NativeValueText(StandIn::Wrap(Last), L"Rank") == std::to_wstring(Count - 1);
    }

    StandIn::Scenario Scene{"BenchData"};

private:
    StandIn::Builder Build{Scene};
    int Count;
    std::shared_ptr<IQCW_UBlueprint> Root;
};

void BM_DataAssets(benchmark::State& State)
{
    MeasureOneConversion<DataAssetProject>(State, "asset", &DataAssetProject::KeptTheirValues,
                                           "the last data asset is not an object of the native class with its value");
}
BENCHMARK(BM_DataAssets)
    ->ArgNames({"N"})
    ->Args({1000})
    ->Args({10000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One Blueprint with C components: BP_Parts, its scene root with C meshes below it. The run converts it alone; each
// component becomes a member of the native class that the construction script made, visible and read-only to
// Blueprints: the work per component must stay flat from C=200 to C=2,000.
class ComponentsProject
{
public:
    explicit ComponentsProject(int InCount) : Count(InCount)
    {
        const StandIn::ClassRef Pawn = AddBenchModule(Scene, Build);
        const StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine")
                                           .Meta(L"IncludePath", L"Components/StaticMeshComponent.h");
        StandIn::BlueprintRef Parts = Build.Blueprint(L"BP_Parts", Pawn);
        StandIn::ComponentNodeRef SceneRoot = Parts.DefaultSceneRoot();
        for (int Index = 0; Index < Count; ++Index)
        {
            SceneRoot.Child(Numbered(L"Part", Index), Mesh);
        }
        Root = Parts.Get();
        OnFirstCompile(Scene, [this, Pawn] {
            StandIn::ClassRef Native = Build.NativeClass(L"BP_Parts", Pawn, L"Bench").Prefix(L"A");
            StandIn::CompileNativeClass(Scene, Native, Scene.Project.SourceDir() / "Bench");
        });
        MeasureIndexesOnly(Scene);
    }

    Results Convert(IQuorifyCore& Core) const { return ConvertIntoBenchModule(Core, Scene, Root); }

    // True when the header declares the last component visible and read-only to Blueprints.
    bool DeclaresTheLastComponent() const
    {
        const std::string Header = ReadBytes(Scene.Project.SourceDir() / "Bench" / "Public" / "BP_Parts.h");
        const std::size_t Member = Header.find("> Part" + std::to_string(Count - 1) + ";");
        const std::size_t Specifiers = Header.rfind("UPROPERTY(", Member);
        return Member != std::string::npos && Specifiers != std::string::npos &&
               Header.substr(Specifiers, Member - Specifiers).find("VisibleAnywhere, BlueprintReadOnly") !=
                   std::string::npos;
    }

    StandIn::Scenario Scene{"BenchParts"};

private:
    StandIn::Builder Build{Scene};
    int Count;
    std::shared_ptr<IQCW_UBlueprint> Root;
};

void BM_Components(benchmark::State& State)
{
    MeasureOneConversion<ComponentsProject>(State, "component", &ComponentsProject::DeclaresTheLastComponent,
                                            "the last component is not declared visible and read-only");
}
BENCHMARK(BM_Components)
    ->ArgNames({"C"})
    ->Args({200})
    ->Args({2000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A merge into a module of many classes: BP_Door, whose parent ADoor an earlier run generated, is merged into it while
// the module holds M other classes, each with a header and a source. The run reads the module's files to find the
// ones that define ADoor's members: each native file is to be read once per conversion (PreQuorify and Quorify),
// however many classes the module holds. Prints the reads of native files and the most reads of one file.
class ModuleMergeProject
{
public:
    explicit ModuleMergeProject(int InClasses) : Classes(InClasses)
    {
        const StandIn::ClassRef Pawn = AddBenchModule(Scene, Build);
        for (int Index = 0; Index < Classes; ++Index)
        {
            const std::string Name = "Thing" + std::to_string(Index);
            Scene.Project.WriteFile("Source/Bench/Public/" + Name + ".h",
                                    "#pragma once\n#include \"CoreMinimal.h\"\n#include \"BenchPawn.h\"\n#include \"" +
                                        Name + ".generated.h\"\n\nUCLASS()\nclass BENCH_API A" + Name +
                                        " : public ABenchPawn\n{\n\tGENERATED_BODY()\npublic:\n\tA" + Name +
                                        "(const FObjectInitializer& ObjectInitializer);\n\tvoid Tick" + Name +
                                        "();\n};\n");
            Scene.Project.WriteFile("Source/Bench/Private/" + Name + ".cpp",
                                    "#include \"" + Name + ".h\"\n\nA" + Name + "::A" + Name +
                                        "(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n}"
                                        "\n\nvoid A" +
                                        Name + "::Tick" + Name + "()\n{\n}\n");
        }
        Scene.Project.WriteFile("Source/Bench/Public/Door.h",
                                "#pragma once\n#include \"CoreMinimal.h\"\n#include \"BenchPawn.h\"\n#include "
                                "\"Door.generated.h\"\n\nUCLASS(meta = (QUORIFIED))\nclass BENCH_API ADoor : public "
                                "ABenchPawn\n{\n\tGENERATED_BODY()\npublic:\n\tADoor(const FObjectInitializer& "
                                "ObjectInitializer);\n};\n");
        Scene.Project.WriteFile("Source/Bench/Private/Door.cpp",
                                "#include \"Door.h\"\n\nADoor::ADoor(const FObjectInitializer& ObjectInitializer) : "
                                "Super(ObjectInitializer)\n{\n}\n");
        const StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn, L"Bench")
                                             .Prefix(L"A")
                                             .Meta(L"IncludePath", L"Door.h")
                                             .Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
        StandIn::CompileNativeClass(Scene, Native, Scene.Project.SourceDir() / "Bench");
        StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Bench.Door");
        Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
        Root = Door.Get();
        Scene.Editor.OnCompiled = [this, Native] {
            StandIn::CompileNativeClass(Scene, Native, Scene.Project.SourceDir() / "Bench");
        };
        MeasureIndexesOnly(Scene);
    }

    StandIn::Scenario Scene{"BenchMerge"};
    std::shared_ptr<IQCW_UBlueprint> Root;

private:
    StandIn::Builder Build{Scene};
    int Classes;
};

void BM_ModuleMerge(benchmark::State& State)
{
    const int Classes = static_cast<int>(State.range(0));
    for (auto _ : State)
    {
        ModuleMergeProject Project(Classes);
        std::unique_ptr<IModuleInterface> Module(InitializeModule());
        std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(StandIn::Engine::Get()));
        Project.Scene.Files.Reads.clear();
        const uint64_t AllocationsBefore = StandIn::Engine::Get().Counters().MallocCalls.load();
        const auto Start = std::chrono::steady_clock::now();
        if (!Core->PreQuorify(Project.Root, IgnoreConversionSettingsCache::No).IsValid())
        {
            State.SkipWithError("PreQuorify gave an empty tree");
            break;
        }
        Core->ForEachDependencyNode([](DependencyNode& Node) { Node.UpdateReadyState(); });
        const Results Outcome = Core->Quorify([](Results) {});
        const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
        const uint64_t Allocations = StandIn::Engine::Get().Counters().MallocCalls.load() - AllocationsBefore;
        if (!Outcome.IsSuccess())
        {
            State.SkipWithError(("the conversion failed: " + WideToUtf8(Outcome.Message)).c_str());
            break;
        }
        std::map<std::wstring, int> Reads;
        int Total = 0;
        for (const std::wstring& Path : Project.Scene.Files.Reads)
        {
            if (Path.ends_with(L".h") || Path.ends_with(L".cpp"))
            {
                ++Reads[Path];
                ++Total;
            }
        }
        int Most = 0;
        for (const auto& [Path, Times] : Reads)
        {
            Most = std::max(Most, Times);
        }
        State.SetIterationTime(Elapsed.count());
        State.counters["native_file_reads"] = Total;
        State.counters["native_files_read"] = static_cast<double>(Reads.size());
        State.counters["most_reads_of_a_file"] = Most;
        State.counters["core_allocations"] = static_cast<double>(Allocations);
    }
}
BENCHMARK(BM_ModuleMerge)
    ->ArgNames({"M"})
    ->Args({0})
    ->Args({500})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
