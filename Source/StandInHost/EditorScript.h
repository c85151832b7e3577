#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct EngineObject;

// Per-test script and record of the editor work a conversion run asks for: project files, live-coding compiles,
// asset scans, console commands and the assets the run hands back. Blueprint compiles are edits of the editor and
// go to its edit log ("CompileBlueprint:BP_Door=0x20", Editor/EditorState.h).
struct EditorScript
{
    // Scripted outcomes.
    bool bGenerateProjectFilesSucceeds = true;
    bool bStartCompileSucceeds = true;
    bool bCompileSucceeds = true;
    // The editor makes the worlds it is asked for.
    bool bCreateWorldSucceeds = true;
    // Runs after every successful compile, as the editor then knows the compiled native types: a test makes them
    // there (Builder::NativeClass and friends).
    std::function<void()> OnCompiled;
    // A compile of native code re-instances the actors of the classes it changed (Editor/NativeCompile.h); without,
    // placed actors keep the components they had.
    bool bCompileReinstancesActors = true;
    // Runs after every Blueprint compile with the Blueprint's name: a test makes there what the compile changes.
    std::function<void(const std::wstring& Blueprint)> OnBlueprintCompiled;
    // Runs for every edit the core asks for, with its line of the edit log ("CompileBlueprint:BP_Door=0x20" ...), kept
    // or not: a test fails the edit there by throwing, as an editor that cannot make it.
    std::function<void(const std::wstring& Edit)> OnEdit;
    // Runs while a progress frame is shown, with its text: what the user or another program does meanwhile.
    std::function<void(const std::wstring& Text)> WhileProgressFrame;
    // The project's notice text for generated files.
    std::wstring ProjectNotice;
    // Assets that reference a package, by the package's path name, in the editor's order; assets whose data the
    // stand-in models (Editor/AssetRegistry.h) are found without an entry.
    std::map<std::wstring, std::vector<std::shared_ptr<EngineObject>>> AssetReferencers;

    // Records, in call order: "GenerateProjectFiles", "StartLiveCodingCompile" and "WaitForLiveCodingCompile".
    std::vector<std::wstring> BuildRequests;
    std::vector<std::wstring> ConsoleCommands;
    int32_t AssetScans = 0;
    // Path names of the assets handed to FinalizeTouchedAsset.
    std::vector<std::wstring> FinalizedAssets;
};
} // namespace StandIn
