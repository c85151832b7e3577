// The main job on the bundled sample: loads the module through the stand-in host, hands it the engine, and runs a
// whole conversion through the module's exported interface: PreQuorify of the sample's Blueprint door (its tree
// with readiness), then Quorify into the sample's module, printing the generated files, the build-rules change,
// the backup session, the door before and after the run (its parent, construction-script nodes and graph links)
// and the results.
#include "QuorifyDemo/SampleProject.h"

#include "BlueprintDependencies.h"
#include "DependencyNode.h"
#include "Host/QCW_All.h"
#include "IFileBackupManager.h"
#include "IModuleInterface.h"
#include "IQuorifyCore.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace Quorify;

namespace
{
// Prints wide text as UTF-8 with a newline, so every wide string of the run reaches the console in
// one encoding.
void Print(const std::wstring& Text)
{
    std::printf("%s\n", WideToUtf8(Text).c_str());
}

// Any status other than Ready and Warning reads as "error".
const char* StatusText(NodeErrorStatus Status)
{
    return Status == NodeErrorStatus::Ready ? "ready" : Status == NodeErrorStatus::Warning ? "warning" : "error";
}

// Prints one node and then each child one level deeper, depth first. The "%*s" width with an empty
// string indents by two spaces per level, so depth 1 gives two spaces and depth 3 gives six. Each
// line shows the name, the prefix joined to the type name, the target header as directory/file.h,
// the status word and its message.
void PrintTree(const DependencyNode& Node, int Depth)
{
    std::printf("%*s%s (%s%s) -> %s/%s.h: %s %s\n", Depth * 2, "", WideToUtf8(Node.Name).c_str(),
                WideToUtf8(Node.ConversionSettings.TypePrefix).c_str(),
                WideToUtf8(Node.ConversionSettings.TypeName).c_str(),
                WideToUtf8(Node.ConversionSettings.OutputDirectory).c_str(),
                WideToUtf8(Node.ConversionSettings.OutputFileName).c_str(), StatusText(Node.ErrorStatus),
                WideToUtf8(Node.ConversionSettings.StatusMessage).c_str());
    for (const DependencyNode::ReferenceInfo& Child : Node.Children)
    {
        // Each child reference is dereferenced without a check, so it must hold a node.
        PrintTree(*Child.Node, Depth + 1);
    }
}

void PrintFile(const StandIn::Scenario& Scene, const std::string& Relative)
{
    // The path is relative to the project root. The text is printed as it stands, with no newline
    // added, so a file without a trailing newline runs into the next output line.
    std::printf("----- %s -----\n%s", Relative.c_str(), Scene.Project.ReadFile(Relative).c_str());
}

// What the run changes on the door: its parent class, the nodes left in its construction script and its links.
void PrintBlueprint(const char* When, const StandIn::BlueprintRef& Door)
{
    // The door is expected to wrap a Blueprint; only the parent class and the construction script
    // are checked for null.
    const std::shared_ptr<IQCW_UBlueprint> Blueprint = Door.Get();
    const std::shared_ptr<IQCW_UClass> Parent = Blueprint->GetParentClass();
    std::printf("BP_Door %s:\n", When);
    // A null parent prints "none". Otherwise the path name prints, followed by " (native)" when
    // the parent is a native class.
    Print(L"  parent: " + (Parent ? Parent->GetPathName() + (Parent->IsNative() ? L" (native)" : L"") : L"none"));
    std::wstring Nodes;
    if (const std::shared_ptr<IQCW_USimpleConstructionScript> Script = Blueprint->GetSimpleConstructionScript())
    {
        for (const std::shared_ptr<IQCW_USCS_Node>& Node : Script->GetAllNodes())
        {
            // The first name gets no separator because the accumulator is still empty. Two nodes A
            // and B give "A, B".
            Nodes += (Nodes.empty() ? L"" : L", ") + Node->GetVariableName();
        }
    }
    // No script and a script with no nodes both print "none".
    Print(L"  construction-script nodes: " + (Nodes.empty() ? std::wstring(L"none") : Nodes));
    std::printf("  graph links:\n");
    // Prints each link of the door's record on its own indented line.
    for (const std::wstring& Link : StandIn::LinksOf(*Door.Record()))
    {
        Print(L"    " + Link);
    }
    // What its function implements, what its events override, what its calls and create-delegate nodes reach and
    // which delegates it binds.
    std::printf("  functions, events, calls and bindings:\n");
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
        Graph->GetNodes(Nodes);
        for (const std::shared_ptr<IQCW_UEdGraphNode>& Node : Nodes)
        {
            std::shared_ptr<IQCW_UFunction> Function;
            // The casts are tried in this order, and the first match decides. Calls, function
            // terminators and events resolve to a function that is printed after the chain.
            // Create-delegate and add-delegate nodes print their own line and continue. Every
            // other node is skipped.
            if (const auto Call = std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(Node))
            {
                Function = Call->GetTargetFunction();
            }
            else if (const auto Terminator = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionTerminator>(Node))
            {
                Function = Terminator->GetFunctionReference()->ResolveFunction();
            }
            else if (const auto Event = std::dynamic_pointer_cast<IQCW_UK2Node_Event>(Node))
            {
                Function = Event->GetEventReference()->ResolveFunction();
            }
            else if (const auto Binding = std::dynamic_pointer_cast<IQCW_UK2Node_CreateDelegate>(Node))
            {
                // Create-delegate nodes show the function name they hold, not a resolved function.
                Print(L"    " + Node->GetName() + L" -> " + Binding->GetFunctionName());
                continue;
            }
            else if (const auto AddDelegate = std::dynamic_pointer_cast<IQCW_UK2Node_AddDelegate>(Node))
            {
                const std::shared_ptr<IQCW_FMemberReference> Reference = AddDelegate->GetDelegateReference();
                // A missing reference prints "?" as the member, with no owner. A reference without
                // a parent class drops only the "Owner::" part.
                const std::shared_ptr<IQCW_UClass> Owner = Reference ? Reference->GetMemberParentClass() : nullptr;
                Print(L"    " + Node->GetName() + L" binds " + (Owner ? Owner->GetName() + L"::" : L"") +
                      (Reference ? Reference->GetMemberName() : L"?"));
                continue;
            }
            else
            {
                continue;
            }
            // For the resolving kinds, no function prints "(none)". A function without an owner
            // class prints its bare name, and one with an owner prints "Owner::Function".
            const std::shared_ptr<IQCW_UClass> Owner = Function ? Function->GetOwnerClass() : nullptr;
            Print(L"    " + Node->GetName() + L" -> " +
                  (Function ? (Owner ? Owner->GetName() + L"::" : L"") + Function->GetName() : L"(none)"));
        }
    }
}

// Follows the codes of Results: 1, 3 and 4 have names, and 0, 2 and any other number read as
// "failure".
const char* ResultName(uint32_t Code)
{
    switch (Code)
    {
    case 1:
        return "success";
    case 3:
        return "completed with unreplaced types";
    case 4:
        return "nothing to requorify";
    default:
        return "failure";
    }
}
} // namespace

// Builds the sample, prepares and runs the conversion through the core, then prints what changed.
// Returns 1 when PreQuorify gives no tree or the result is not a success.
int main()
{
    StandIn::Scenario Scene("Sample");
    StandIn::Builder Build(Scene);
    StandIn::Engine& Engine = StandIn::Engine::Get();

    // The module is initialised before the core is made from the engine. Both are owned here, so
    // they are destroyed in reverse order at exit: the core first, then the module.
    std::unique_ptr<IModuleInterface> Module(InitializeModule());
    std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(Engine));
    // From the hand-over on, the module allocates through the engine: the engine's allocator has served it.
    const unsigned long long HostAllocations = Engine.Counters().MallocCalls.load();
    std::printf("module loaded; engine handed over: %s; host allocations so far: %llu\n",
                HostAllocations > 0 ? "yes" : "no", HostAllocations);

    const Demo::SampleProject Sample = Demo::BuildSampleProject(Scene, Build);
    Scene.Editor.ProjectNotice = L"Copyright Sample Studio. All rights reserved.";
    // The build rules are kept from before the run, so the comparison afterwards can tell whether
    // Quorify extended them.
    const std::string BuildRules = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");

    // Asks for a fresh tree rather than cached settings. On an invalid tree, every log line is
    // printed so the cause shows, and the program exits with 1.
    const BlueprintDependencies& Tree = Core->PreQuorify(Sample.Door.Get(), IgnoreConversionSettingsCache::No);
    if (!Tree.IsValid())
    {
        std::printf("PreQuorify gave an empty tree\n");
        for (const StandIn::LogLine& Line : Scene.Logs)
        {
            Print(L"log: " + Line.Message);
        }
        return 1;
    }
    // The user places every type in the module's public folder, as the editor's dialog would.
    const std::wstring PublicFolder = Utf8ToWide((Scene.Project.SourceDir() / "Sample" / "Public").string());
    // Every node writes into the public folder. Only the node whose type name is BP_Door becomes
    // "Door", with file name "Door", so the generated files are the Door.h and Door.cpp printed
    // later. UpdateReadyState runs after the edits so the printed status reflects the new
    // settings.
    Core->ForEachDependencyNode([&](DependencyNode& Node) {
        Node.ConversionSettings.OutputDirectory = PublicFolder;
        if (Node.ConversionSettings.TypeName == L"BP_Door")
        {
            Node.ConversionSettings.TypeName = L"Door";
            Node.ConversionSettings.OutputFileName = L"Door";
        }
        Node.UpdateReadyState();
    });
    std::printf("dependency tree of BP_Door:\n");
    // The root starts at depth 1, so the whole tree is indented under the heading.
    PrintTree(*Tree.Root, 1);
    // Printing the door here gives the baseline for the after-run print.
    PrintBlueprint("before the run", Sample.Door);

    // What the editor knows once the generated code is compiled.
    Scene.Editor.OnCompiled = [&] {
        // Registers what compiling the generated code would yield: a native Door with prefix A
        // under the pawn, and its OnOpened delegate. Open and Open_Deprecated take "SpeedFactor".
        // The handler functions and their _Deprecated twins follow, plus EDoorState with Closed 0
        // and Open 1. The names drop the Blueprint's spaces and the "BndEvt__" prefix: "Speed
        // Factor" becomes "SpeedFactor" and "Handle Opened" becomes "HandleOpened". Build and
        // Sample are captured by reference and stay alive until main returns.
        StandIn::ClassRef Native = Build.NativeClass(L"Door", Sample.Pawn, L"Sample").Prefix(L"A");
        Native.Property(StandIn::EPropertyKind::MulticastDelegate, L"OnOpened")
            .Of(Native.Function(L"OnOpened__DelegateSignature"));
        for (const wchar_t* Name : {L"Open", L"Open_Deprecated"})
        {
            Native.Function(Name).Param(StandIn::EPropertyKind::Float, L"SpeedFactor");
        }
        for (const wchar_t* Name : {L"HandleOpened", L"HandleOpened_Deprecated", L"Button_OnClicked",
                                    L"Button_OnClicked_Deprecated"})
        {
            Native.Function(Name);
        }
        Build.NativeEnum(L"EDoorState", L"Sample").Entry(L"Closed", 0).Entry(L"Open", 1);
    };
    // The callback receives its own copy of the results and prints only the code. The returned
    // Outcome is the one reported below.
    const Results Outcome = Core->Quorify([](Results Reported) {
        std::printf("result callback: code %u\n", static_cast<unsigned>(Reported.Code));
    });

    // Only files that exist are printed; the enum header may not have been written.
    for (const char* File : {"Source/Sample/Public/Door.h", "Source/Sample/Private/Door.cpp",
                             "Source/Sample/Public/DoorState.h"})
    {
        if (std::filesystem::exists(Scene.Project.Root() / File))
        {
            PrintFile(Scene, File);
        }
    }
    const std::string NewRules = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");
    // The whole text is compared with the copy from before the run.
    std::printf("----- build rules %s -----\n%s", NewRules == BuildRules ? "(unchanged)" : "(extended)", NewRules.c_str());
    for (const std::wstring& Request : Scene.Editor.BuildRequests)
    {
        Print(L"editor: " + Request);
    }
    // Without a backup manager, the session part is skipped. The manifest path is made relative to
    // the project root because ReadFile takes a relative path.
    if (IFileBackupManager* Backups = Core->GetFileBackupManager())
    {
        const std::wstring Session = Backups->GetSessionDirectory();
        Print(L"backup session: " + Session + (Backups->IsSessionActive() ? L" (open)" : L""));
        const std::filesystem::path Manifest = std::filesystem::path(WideToUtf8(Session)) / "manifest.json";
        std::printf("----- manifest.json -----\n%s\n", Scene.Project.ReadFile(
            std::filesystem::relative(Manifest, Scene.Project.Root()).string()).c_str());
    }
    PrintBlueprint("after the run", Sample.Door);
    std::printf("assets that use the door's state after the run:\n");
    // Shows the table's path, the name of its row struct and its rows as text, so the re-pointed
    // enum values can be seen.
    Print(L"  " + Sample.Doors.Get()->GetPathName() + L" (rows of " + Sample.Doors.Get()->GetRowStruct()->GetName() +
          L"):\n" + Sample.Doors.Get()->GetTableAsString());
    // KeyType throws when no entry has this name. The sample added WatchedDoor, and this line
    // prints the enum name the key now records.
    const std::shared_ptr<StandIn::BlackboardKeyTypeRecord> Watched = Sample.GuardBlackboard.KeyType(L"WatchedDoor");
    Print(L"  " + Sample.GuardBlackboard.Get()->GetPathName() + L" key WatchedDoor: enum " + Watched->EnumName);
    // Only the first property bag is read, which is the one holding the sample's single parameter.
    // A parameter type that no longer exists prints as empty.
    for (const StandIn::PropertyBagEntry& Parameter : Sample.GuardTree.Record()->Bags[0]->Entries)
    {
        const std::shared_ptr<StandIn::EngineObject> Type = Parameter.ValueType.lock();
        Print(L"  " + Sample.GuardTree.Get()->GetPathName() + L" parameter " + Parameter.Name + L": " +
              (Type ? Type->PathName() : L"") + L" = " + Parameter.ValueText);
    }
    std::printf("results: code %u (%s)\n", static_cast<unsigned>(Outcome.Code), ResultName(Outcome.Code));
    if (!Outcome.Message.empty())
    {
        Print(L"  message: " + Outcome.Message);
    }
    for (const ObjectMessage& Converted : Outcome.ConvertedBlueprints)
    {
        Print(L"  converted Blueprint " + Converted.Object->GetName() + L" -> " + Converted.Message.value_or(L"?"));
    }
    for (const ObjectMessage& Converted : Outcome.ConvertedTypes)
    {
        Print(L"  converted type " + Converted.Object->GetName() + L" -> " + Converted.Message.value_or(L"?"));
    }
    // The exit code is 0 for codes 1, 3 and 4, and 1 otherwise.
    return Outcome.IsSuccess() ? 0 : 1;
}
