// Timing of the source parsers on large generated inputs (1 and 4 million characters): the time
// must grow linearly with the text. Items are characters. Run for example with
//   QuorifyBenchmarks --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include "Foundation/ModuleAllocator.h"
#include "Parsing/BuildCsParsingHelper.h"
#include "Parsing/CppFileModel.h"
#include "Parsing/NativeClassModel.h"
#include "Parsing/NativeHeaderText.h"

#include "StandInHost/StandInEngine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

using namespace Quorify;

namespace
{
// As the factory does: the module allocates from the (stand-in) host, not from the table of
// allocations made before the factory, which a long run would fill.
const bool AllocatesFromHost = [] {
    // Runs when this file's statics are initialized, so the host engine is set before any
    // benchmark allocates; the true only gives the lambda something to return.
    GHostEngine = &StandIn::Engine::Get();
    return true;
}();

// A header whose class body holds members, comments and inline bodies up to about Size
// characters, with the constructor as the last member.
std::wstring LargeHeader(std::size_t Size)
{
    std::wstring Text = L"#pragma once\r\n#include \"CoreMinimal.h\"\r\n#include \"MyActor.generated.h\"\r\n\r\n"
                        L"UCLASS()\r\nclass MYGAME_API AMyActor : public AActor\r\n{\r\n\tGENERATED_BODY()\r\n";
    // Each pass appends one public member block, so the finished text overshoots Size by less than
    // one block plus the closing lines.
    for (std::size_t Index = 0; Text.size() < Size; ++Index)
    {
        const std::wstring Number = std::to_wstring(Index);
        // The doc comment naming Tick and the line comment holding "AMyActor(" are text the
        // searches would match if comments were not skipped; the real constructor and Tick come
        // only at the end.
        Text += L"public:\r\n\t/** The value number " + Number + L" (see Tick). */\r\n\tUPROPERTY(EditAnywhere)\r\n"
                L"\tint32 Value" + Number + L" = 0; // not AMyActor(\r\n\tvoid Set" + Number +
                L"(int32 In) { Value" + Number + L" = In; }\r\n";
    }
    // With the searched declarations last, each search has to read the whole text, so the measured
    // time covers all Size characters.
    Text += L"protected:\r\n\tAMyActor(const FObjectInitializer& ObjectInitializer);\r\n\tvoid Tick(float DeltaTime);\r\n};\r\n";
    return Text;
}

// A build-rules file whose constructor holds list statements and comments up to about Size
// characters.
std::wstring LargeRules(std::size_t Size)
{
    std::wstring Text = L"using OstrelBuildTool;\r\n\r\npublic class MyGame : ModuleRules\r\n{\r\n"
                        L"\tpublic MyGame(ReadOnlyTargetRules Target) : base(Target)\r\n\t{\r\n";
    for (std::size_t Index = 0; Text.size() < Size; ++Index)
    {
        const std::wstring Number = std::to_wstring(Index);
        // The block comment inside the string array and the braces inside the definition string
        // give the list parser comments and braces to step over inside each statement.
        Text += L"\t\t// Dependencies of feature " + Number + L"\r\n\t\tPublicDependencyModuleNames.AddRange(new "
                L"string[] { \"Core" + Number + L"\", /* \"Old\", */ \"Engine" + Number +
                L"\" });\r\n\t\tPrivateDependencyModuleNames.Add(\"Slate" + Number + L"\");\r\n"
                L"\t\tPublicDefinitions.Add(\"FEATURE_" + Number + L"={}\");\r\n";
    }
    Text += L"\t}\r\n}\r\n";
    return Text;
}

// Copies each C string into a new array, keeping the given order.
QRFY_TArray<QRFY_FString> Names(std::initializer_list<const wchar_t*> Texts)
{
    QRFY_TArray<QRFY_FString> Out;
    for (const wchar_t* Text : Texts)
    {
        Out.Add(QRFY_FString(Text));
    }
    return Out;
}

void BM_FindConstructor(benchmark::State& State)
{
    // The text is built once before the timed loop, so only model construction and the search are
    // measured.
    const QRFY_FString Text(LargeHeader(static_cast<std::size_t>(State.range(0))));
    for (auto _ : State)
    {
        const CppFileModel Header(Text.GetData(), FCppFileQuestions{{L"AMyActor"}, {}, {}});
        const ConstructorInfo Found = ConstructorOfClass(Header, L"AMyActor");
        // Any other result marks the run as failed instead of timing a search that went wrong.
        if (Found.Kind != 2 || Found.Access != 1)
        {
            State.SkipWithError("constructor not found");
        }
        benchmark::DoNotOptimize(Found);
    }
    // Items are characters, so the reported rate is characters per second; linear growth shows as
    // about the same rate at both sizes.
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * Text.Len());
}

void BM_BuildRulesEdit(benchmark::State& State)
{
    const QRFY_FString Text(LargeRules(static_cast<std::size_t>(State.range(0))));
    // Slate0 is already a private dependency in the generated rules, so one of the adds meets a
    // name the file already holds.
    const QRFY_TArray<QRFY_FString> Public = Names({L"Json", L"Slate0", L"UMG"});
    const QRFY_TArray<QRFY_FString> Private = Names({L"HTTP"});
    for (auto _ : State)
    {
        // A fresh helper per pass makes every iteration parse and edit the same original text.
        BuildCsParsingHelper Helper(QRFY_FString(L"MyGame.Build.cs"), Text);
        Helper.ModuleName = QRFY_FString(L"MyGame");
        QRFY_TArray<QRFY_FString> PublicModules;
        QRFY_TArray<QRFY_FString> PrivateModules;
        QRFY_TArray<QRFY_FString> PublicPaths;
        QRFY_TArray<QRFY_FString> PrivatePaths;
        Helper.ParseModuleLists(PublicModules, PrivateModules, PublicPaths, PrivatePaths);
        if (!Helper.AddModules(Public, 0) || !Helper.AddModules(Private, 1))
        {
            State.SkipWithError("modules not added");
        }
        benchmark::DoNotOptimize(Helper.Content);
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * Text.Len());
}

void BM_FindMemberDeclaration(benchmark::State& State)
{
    const QRFY_FString Text(LargeHeader(static_cast<std::size_t>(State.range(0))));
    for (auto _ : State)
    {
        // The index is rebuilt inside the loop so its construction is timed with the lookup; a
        // negative position means Tick was not found.
        const int32_t Position = MemberNameIndex(Text, QRFY_FString(L"AMyActor"), QRFY_FString(L"MyGame"))
                                     .Find(QRFY_FString(L"Tick"), EMemberUse::Function);
        if (Position < 0)
        {
            State.SkipWithError("declaration not found");
        }
        benchmark::DoNotOptimize(Position);
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * Text.Len());
}
} // namespace

// The sizes are 1,048,576 and 4,194,304 characters; with linear growth the second runs about four
// times as long.
BENCHMARK(BM_FindConstructor)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRulesEdit)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMemberDeclaration)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
