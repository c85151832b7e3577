/*
 * Tests how a conversion run moves through its stages, using a fixture whose scripted
 * post-processors and reference updaters write every call they get into a shared log. When a test
 * asks for it, each log entry also carries the pin-link state at that moment. This lets the tests
 * check the order of re-parenting, processing, reference updating and deferred actions. They also
 * cover failing and throwing post-processing, reruns without a new collection, and the final
 * message with its code. Helper tests cover pairing output paths, leaving out includes of types
 * written into the same file, adding modules to build rules, and write order in a shared output
 * file. Requorify tests cover merging new members into an existing native class, and the refusals
 * and early end around that merge.
 */
#include "Run/RunFixture.h"

#include "Backup/FileBackupManager.h"
#include "CodeGen/CodeBuilder.h"
#include "CodeGen/RequorifyCodeBuilder.h"
#include "DependencyNode.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Run/DefaultRunServices.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Objects/Types.h"
#include "Utilities/PinLinkTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// What the run asked of the editor-object services, in call order (each with the state of the pin links then, when
// a test describes it), the trackers they were handed, and how the scripted post-processing of each Blueprint ends
// (by its name; success unless listed).
struct ServiceLog
{
    // Each entry is a call name; when PinLinks is set, Add appends the link state in parentheses,
    // so exact comparisons must include that suffix.
    std::vector<std::wstring> Calls;
    // Empty means bare call names; a test clears it so that std::count can match plain strings
    // like "Deferred".
    std::function<std::wstring()> PinLinks;
    // One entry per post-processor and reference updater created; the first test expects 5: two
    // post-processors and three updaters.
    std::vector<std::shared_ptr<PinLinkTracker>> Trackers;
    // Looked up by the Blueprint's name in Process; a listed Blueprint reports Failure through the
    // callback.
    std::set<std::wstring> FailingBlueprints;
    // A listed Blueprint throws from Process right after its log entry.
    std::set<std::wstring> ThrowingBlueprints;
    // Blueprints whose post-processing cannot follow a value of theirs.
    std::set<std::wstring> UnfollowingBlueprints;

    // With PinLinks returning "BP_Gate BP_Door BPI_Usable recombined", the call "Process BP_Door"
    // is stored as "Process BP_Door (BP_Gate BP_Door BPI_Usable recombined)".
    void Add(const std::wstring& Call) { Calls.push_back(PinLinks ? Call + L" (" + PinLinks() + L")" : Call); }
};

// Queues its Blueprint twice and an action that queues a second one, then reports as the log scripts it.
class ScriptedPostProcessor final : public IRunPostProcessor
{
public:
    // Holds references to the log and the context, so both must outlive the processor and every
    // action it queues.
    ScriptedPostProcessor(ServiceLog& InLog, QuorificationContext& InContext,
                          std::shared_ptr<IQCW_UBlueprint> InBlueprint)
        : Log(InLog), Context(InContext), Blueprint(std::move(InBlueprint))
    {
    }
    std::shared_ptr<IQCW_UBlueprint> GetBlueprint() const override { return Blueprint; }
    void ProcessReparenting() override { Log.Add(L"Reparent " + Blueprint->GetName()); }
    // Logs, may throw, queues its asset twice and one nested deferred action, may mark an
    // unfollowed value, then reports through the callback before returning.
    void Process(FResultCallback OnResult) override
    {
        const std::wstring Name = Blueprint->GetName();
        Log.Add(L"Process " + Name);
        if (Log.ThrowingBlueprints.count(Name) != 0)
        {
            // Thrown before anything is queued, so a throwing Blueprint adds no asset and no
            // deferred action of its own.
            throw std::runtime_error("Post-processing broke");
        }
        // Queued twice on purpose; the first test expects each Blueprint only once in
        // FinalizedAssets, so the run must collapse duplicates.
        Context.AddAsset(Blueprint);
        Context.AddAsset(Blueprint);
        // Plain pointers let the queued lambdas reach the log and context when the run later
        // drains its actions.
        ServiceLog* Calls = &Log;
        QuorificationContext* Queue = &Context;
        Context.DeferAction([Calls, Queue] {
            Calls->Add(L"Deferred");
            // Queued while the queue is being run; two Blueprints give two "Deferred" and then two
            // "Deferred by an action" entries, so the run must keep draining until this second
            // round is done.
            Queue->DeferAction([Calls] { Calls->Add(L"Deferred by an action"); });
        });
        if (Log.UnfollowingBlueprints.count(Name) != 0)
        {
            // For BP_Door this adds "BP_Door.Value".
            Context.UnfollowedValues.insert(Name + L".Value");
        }
        const bool bFails = Log.FailingBlueprints.count(Name) != 0;
        // The result is reported at once, within Process, together with the Blueprint.
        OnResult(bFails ? EPostProcessResult::Failure : EPostProcessResult::Success, Blueprint);
    }

private:
    ServiceLog& Log;
    QuorificationContext& Context;
    std::shared_ptr<IQCW_UBlueprint> Blueprint;
};

// Run services with scripted post-processors that note the tracker they were handed; no reference updater.
FRunServices ScriptedServices(ServiceLog& Log)
{
    // Only the post-processor factory is replaced; every other service stays as
    // MakeDefaultRunServices returns it.
    FRunServices Services = MakeDefaultRunServices();
    Services.MakePostProcessor = [&Log](QuorificationContext& Context, std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                        BlueprintConversionContext&, std::shared_ptr<PinLinkTracker> Tracker) {
        // Recorded so that tests can compare each tracker with the run's own tracker from
        // Core->GetLinkTracker().
        Log.Trackers.push_back(Tracker);
        return std::make_shared<ScriptedPostProcessor>(Log, Context, std::move(Blueprint));
    };
    return Services;
}

// Reference updater that logs "Update <type>" and reports one unreplaced name. EGateMode gives "B"
// and every other type gives "A". With updaters for BP_Door, EGateMode and BP_Gate, the set ends
// up as {A, B}, which the final message lists once each, in that order.
class ScriptedUpdater final : public IRunReferenceUpdater
{
public:
    ScriptedUpdater(ServiceLog& InLog, std::wstring InType, std::vector<std::shared_ptr<IQCW_UBlueprint>> InTouched)
        : Log(InLog), Type(std::move(InType)), Touched(std::move(InTouched))
    {
    }
    void UpdateReferences(std::set<ObjectMessage, ObjectMessageLess>&, std::set<std::wstring>& Unreplaced,
                          FRecreatedObjects&) override
    {
        Log.Add(L"Update " + Type);
        Unreplaced.insert(Type == L"EGateMode" ? L"B" : L"A");
    }
    std::vector<IniReference> GetIniReferences() const override
    {
        // One ini reference whose property name is the replacement type's name; for the enum this
        // is "EGateMode", which the first test reads back.
        return {IniReference{L"DefaultGame", L"/Script/Sample.Settings", Type}};
    }
    // Reports the Blueprints it changed; the fixture always passes the door here.
    std::vector<std::shared_ptr<IQCW_UBlueprint>> GetUpdatedBlueprints() const override { return Touched; }

private:
    ServiceLog& Log;
    std::wstring Type;
    std::vector<std::shared_ptr<IQCW_UBlueprint>> Touched;
};

// Two Blueprints (a gate that holds a door) and an enum, converted with scripted post-processing and reference
// updating. The door's event graph has a split struct pin whose sub-pin is linked.
class RunStageTest : public RunFixture
{
protected:
    RunStageTest()
    {
        // The enum becomes Gate's Mode variable type, so collecting Gate also brings in the enum.
        Mode = Build.UserEnum(L"GateMode").Entry(L"Open");
        Door = Build.Blueprint(L"BP_Door", Pawn);
        Gate = Build.Blueprint(L"BP_Gate", Pawn);
        // Gate refers to Door's generated class, so a collection from Gate contains both
        // Blueprints.
        Gate.Variable(EPropertyKind::Object, L"Door").Of(Door.GeneratedClass());
        Gate.Variable(EPropertyKind::Byte, L"Mode").Of(Mode);
        // An interface of the tree is recorded through the Blueprint that generates it.
        Gate.Implements(Build.BlueprintOf(Build.BlueprintInterface(L"BPI_Usable_C")).GeneratedClass());
        StandIn::StructRef Hinge = Build.NativeStruct(L"DoorHinge", L"Sample");
        Hinge.Property(EPropertyKind::Float, L"Angle");
        StandIn::GraphRef Events = Door.EventGraph();
        // Record() hands back the split pin's record, which PinLinks inspects after each call to
        // see whether it is split and linked.
        HingePin = Events.Node(L"Swing").In(L"Hinge", StandIn::PinTypes::Of(L"struct", Hinge)).Split().Record();
        // Linking the Speed output to the Angle sub-pin gives the "split, linked" state that the
        // run must put back at the end.
        Events.Node(L"Speed").Out(L"Value", StandIn::PinTypes::Of(L"real")).LinkTo(
            StandIn::PinRef(HingePin).Sub(L"Angle"));
        // Runs after each compile and makes the native types (ABP_Door, ABP_Gate, EGateMode) that
        // post-processing and reference updating replace the assets with; the interface gets none.
        Scene.Editor.OnCompiled = [this] {
            Build.NativeClass(L"BP_Door", Pawn, L"Sample").Prefix(L"A");
            Build.NativeClass(L"BP_Gate", Pawn, L"Sample").Prefix(L"A");
            Build.NativeEnum(L"EGateMode", L"Sample");
        };
        // Every later log entry appends the current link state; tests that count bare names clear
        // this.
        Log.PinLinks = [this] { return PinLinks(); };
        FRunServices Services = ScriptedServices(Log);
        // Each updater records its tracker and is named after its replacement type: "BP_Door",
        // "EGateMode" or "BP_Gate", as the first test's log shows.
        Services.MakeReferenceUpdater = [this](QuorificationContext&, std::shared_ptr<IQCW_UField>,
                                               std::shared_ptr<IQCW_UField> Replacement, const ConversionContextManager*,
                                               std::shared_ptr<PinLinkTracker> Tracker) {
            Log.Trackers.push_back(Tracker);
            return std::make_unique<ScriptedUpdater>(Log, Replacement->GetName(),
                                                     std::vector<std::shared_ptr<IQCW_UBlueprint>>{Door.Get()});
        };
        // Installed before any run, since each run builds its post-processors and updaters through
        // these factories.
        Core->SetRunServices(std::move(Services));
    }

    // Collects from Gate (which pulls in Door, the enum and the interface), places the outputs,
    // and runs; every result the callback reports is kept in Reports.
    Results Convert()
    {
        Collect(Gate.Get());
        PlaceOutputs();
        return Core->Quorify([this](Results Reported) { Reports.push_back(Reported); });
    }

    // Before a second run without a new collection: the classes the first run compiled exist now, so the user gives
    // each Blueprint's class a new name, which the next compile makes.
    void NameTheClassesAnew()
    {
        Core->ForEachDependencyNode([](DependencyNode& Node) {
            if (Node.DependencyType == EDependencyType::Blueprint)
            {
                // For example, type name "BP_Door" becomes "BP_DoorAgain", so the second compile
                // makes classes distinct from the first run's.
                Node.ConversionSettings.TypeName += L"Again";
                Node.ConversionSettings.OutputFileName += L"Again";
            }
        });
        CompileMakesNativeClasses();
    }

    // The Blueprints the run's tracker recorded, and whether the door's struct pin is split and its member linked.
    std::wstring PinLinks() const
    {
        std::wstring Text;
        // With no tracker, the text holds only the pin state.
        if (const std::shared_ptr<PinLinkTracker>& Tracker = Core->GetLinkTracker())
        {
            for (const BPConnectionContainer& Recorded : Tracker->Blueprints)
            {
                Text += Recorded.Blueprint->GetName() + L" ";
            }
        }
        // Only the first sub-pin is looked at; the struct has only the Angle property.
        const std::shared_ptr<StandIn::PinRecord> Angle = HingePin->SubPins.empty() ? nullptr : HingePin->SubPins[0];
        // No sub-pins gives "recombined"; a sub-pin without links gives "split"; a linked one
        // gives "split, linked".
        return Text + (Angle ? (Angle->LinkedTo.empty() ? L"split" : L"split, linked") : L"recombined");
    }

    // Starts with null records; the constructor body assigns the real ones.
    StandIn::EnumRef Mode{Scene.Objects, nullptr};
    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::BlueprintRef Gate{Scene.Objects, nullptr};
    std::shared_ptr<StandIn::PinRecord> HingePin;
    ServiceLog Log;
    // One entry for each result the run's callback reported.
    std::vector<Results> Reports;
};

TEST_F(RunStageTest, TheEditorObjectServicesAreCalledInTheRunsOrder)
{
    const Results R = Convert();

    // Links are recorded before the contexts are filled, split pins recombined after re-parenting, and everything
    // restored after the deferred actions (also those an action queued).
    const std::wstring Recorded = L"BP_Gate BP_Door BPI_Usable ";
    const std::wstring Recombined = L" (" + Recorded + L"recombined)";
    // Re-parenting sees the pins still split; processing, updating and both rounds of deferred
    // actions see them recombined.
    EXPECT_EQ(Log.Calls, (std::vector<std::wstring>{
                             L"Reparent BP_Door (" + Recorded + L"split, linked)",
                             L"Reparent BP_Gate (" + Recorded + L"split, linked)", L"Process BP_Door" + Recombined,
                             L"Process BP_Gate" + Recombined, L"Update BP_Door" + Recombined,
                             L"Update EGateMode" + Recombined, L"Update BP_Gate" + Recombined,
                             L"Deferred" + Recombined, L"Deferred" + Recombined, L"Deferred by an action" + Recombined,
                             L"Deferred by an action" + Recombined}));
    // After the run the tracker still lists the Blueprints, and the pin is split and linked again.
    EXPECT_EQ(PinLinks(), Recorded + L"split, linked");
    // Every service got the run's tracker.
    ASSERT_EQ(Log.Trackers.size(), 5u);
    for (const std::shared_ptr<PinLinkTracker>& Tracker : Log.Trackers)
    {
        EXPECT_EQ(Tracker, Core->GetLinkTracker());
    }
    // The touched Blueprint is compiled once per pass; the queued asset is handed over once.
    EXPECT_EQ(Scene.Editing.LogOf(L"CompileBlueprint"),
              (std::vector<std::wstring>{L"CompileBlueprint:BP_Gate=0x0", L"CompileBlueprint:BP_Door=0x20",
                                         L"CompileBlueprint:BP_Door=0x20"}));
    // Each Blueprint appears once, although Process queued each twice.
    EXPECT_EQ(Scene.Editor.FinalizedAssets, (std::vector<std::wstring>{L"/Game/BP_Door.BP_Door", L"/Game/BP_Gate.BP_Gate"}));
    // The run leaves its asset queue empty.
    EXPECT_TRUE(Core->GetRunContext().Assets.IsEmpty());
    // The run leaves its action queue empty.
    EXPECT_TRUE(Core->GetRunContext().DeferredActions.IsEmpty());
    // The key is the enum asset's path; the property name comes from
    // ScriptedUpdater::GetIniReferences.
    EXPECT_EQ(R.IniReferences.at(L"/Game/GateMode.GateMode")[0].PropertyName, L"EGateMode");

    // Unreplaced types end the run with code 3, listed in order, also for the callback; the interface, for which
    // the compile made no native type, is named as not updated.
    const std::wstring Expected = L"Quorification completed but could not replace the following referenced types:"
                                  L"\nA\nB\n\nPlease contact Pelmora for assistance!\n\nReferences not updated (no "
                                  L"native type replaced them): BPI_Usable";
    // Code 3 comes with the message about unreplaced types.
    EXPECT_EQ(R.Code, 3u);
    EXPECT_EQ(R.Message, Expected);
    ASSERT_EQ(Reports.size(), 1u);
    // The callback gets the same message as the returned result.
    EXPECT_EQ(Reports[0].Message, Expected);
    EXPECT_EQ(R.ConvertedBlueprints.size(), 2u);
}

TEST_F(RunStageTest, FailedPostProcessingIsReportedAndSkipsTheCompletionWork)
{
    // Both Blueprints report Failure through the callback.
    Log.FailingBlueprints = {L"BP_Door", L"BP_Gate"};
    // A value post-processing could not follow does not make the failed run one that completed.
    Log.UnfollowingBlueprints = {L"BP_Door"};

    const Results R = Convert();

    // The files stay (they compiled); the Blueprints changed in the editor are named for the user.
    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"Failed to post process blueprint { BP_Gate }. See Output Log for details\n\nThese assets "
                         L"were changed in the editor, which a restore of files cannot undo; reload them without "
                         L"saving: /Game/BP_Door, /Game/BP_Gate");
    // The callback gets the same text.
    EXPECT_EQ(Reports[0].Message, R.Message);
    // Generated files stay on disk after a post-processing failure.
    EXPECT_NE(Scene.Project.ReadFile("Source/Sample/Public/BP_Door.h"), "");
    // The log names both failing Blueprints, while the message names BP_Gate.
    EXPECT_EQ(LogMessages(2), (std::vector<std::wstring>{L"Failed to post process blueprint BP_Door",
                                                          L"Failed to post process blueprint BP_Gate"}));
    // Processing BP_Gate is the last call: no reference update or deferred action runs after a
    // failure.
    EXPECT_EQ(Log.Calls.back(), L"Process BP_Gate (BP_Gate BP_Door BPI_Usable recombined)");
    EXPECT_EQ(PinLinks(), L"BP_Gate BP_Door BPI_Usable recombined") << "no restore after a failure";
    // Whatever ends the run, validation is switched back on last.
    EXPECT_EQ(Scene.Editor.ConsoleCommands.back(), L"net.ValidateReplicatedPropertyRegistration 1");
    EXPECT_EQ(Reports.size(), 1u);
    // A failed run reports no converted Blueprints.
    EXPECT_TRUE(R.ConvertedBlueprints.empty());
}

TEST_F(RunStageTest, AFailedRunsQueuedWorkNeverRunsInTheNextRun)
{
    Log.FailingBlueprints = {L"BP_Door"};
    // Bare call names, so that std::count can match "Deferred" exactly.
    Log.PinLinks = nullptr;
    Convert();
    // The failing run ran none of its queued actions.
    ASSERT_EQ(std::count(Log.Calls.begin(), Log.Calls.end(), L"Deferred"), 0);
    Log.FailingBlueprints.clear();
    Log.Calls.clear();
    // No new collection: the second run reuses the first run's nodes under new type names.
    NameTheClassesAnew();

    EXPECT_TRUE(Core->Quorify(nullptr).IsSuccess());

    // Exactly two, from this run's two processors; if the failed run's two queued actions were
    // carried over there would be four.
    EXPECT_EQ(std::count(Log.Calls.begin(), Log.Calls.end(), L"Deferred"), 2);
    EXPECT_EQ(std::count(Log.Calls.begin(), Log.Calls.end(), L"Deferred by an action"), 2);
    // Only two entries in total, so the failed first run handed no asset over.
    EXPECT_EQ(Scene.Editor.FinalizedAssets, (std::vector<std::wstring>{L"/Game/BP_Door.BP_Door", L"/Game/BP_Gate.BP_Gate"}));
}

TEST_F(RunStageTest, AnExceptionBetweenTheConsoleCommandsSwitchesValidationBackOn)
{
    // BP_Door is processed first and queues its work; BP_Gate then throws.
    Log.ThrowingBlueprints = {L"BP_Gate"};

    const Results R = Convert();

    // Exactly one switch off and one switch on, even though the exception left the stage between
    // them.
    EXPECT_EQ(Scene.Editor.ConsoleCommands,
              (std::vector<std::wstring>{L"net.ValidateReplicatedPropertyRegistration 0",
                                         L"net.ValidateReplicatedPropertyRegistration 1"}));
    EXPECT_EQ(R.Code, 2u);
    // The message starts with the exception text, then the fixture's stop note naming the
    // Blueprint and stage, then the restore and editor-change notes.
    EXPECT_EQ(R.Message, L"Post-processing broke" + StopNote(L"BP_Gate", L"post-processing BP_Gate") +
                             L"\n\nAll modified files have been restored to their original state.\n\nThese assets "
                             L"were changed in the editor, which a restore of files cannot undo; reload them without "
                             L"saving: /Game/BP_Door, /Game/BP_Gate");
    // The restore removes the header this run wrote.
    EXPECT_FALSE(std::filesystem::exists(Scene.Project.Root() / "Source/Sample/Public/BP_Gate.h"));
    // Cleared even though BP_Door had queued an action before BP_Gate threw.
    EXPECT_TRUE(Core->GetRunContext().DeferredActions.IsEmpty());
    // Cleared even though BP_Door had queued its asset twice before BP_Gate threw.
    EXPECT_TRUE(Core->GetRunContext().Assets.IsEmpty());
}

TEST_F(RunStageTest, ARunWithoutPreQuorifyRunsOnlyItsOwnPostProcessors)
{
    Convert();
    Log.Calls.clear();
    NameTheClassesAnew();
    // Runs again without collecting, after renaming the classes.
    EXPECT_TRUE(Core->Quorify(nullptr).IsSuccess());

    // Two processors, BP_Door's and BP_Gate's, for this run alone.
    EXPECT_EQ(Core->GetPostProcessors().size(), 2u);
    // BP_Door is processed once in the second run, so the first run's processors are not run
    // again.
    EXPECT_EQ(std::count_if(Log.Calls.begin(), Log.Calls.end(),
                            [](const std::wstring& Call) { return Call.starts_with(L"Process BP_Door"); }),
              1);
}

using RunHelperTest = RunFixture;

TEST_F(RunHelperTest, OutputPathsPairAPublicHeaderWithAPrivateSource)
{
    struct Case
    {
        const wchar_t* Base;
        const wchar_t* Header;
        const wchar_t* Source;
    };
    // A final "Public" folder gives a "Private" sibling for the source, with either separator.
    // With no Public folder, or a lowercase "public", both files stay in the base's folder.
    for (const Case& Each : std::vector<Case>{
             {L"/P/Source/Game/Public/Door", L"/P/Source/Game/Public/Door.h", L"/P/Source/Game/Private/Door.cpp"},
             {L"C:\\P\\Public\\Door", L"C:\\P\\Public\\Door.h", L"C:\\P\\Private\\Door.cpp"},
             {L"/P/Source/Game/Door", L"/P/Source/Game/Door.h", L"/P/Source/Game/Door.cpp"},
             {L"/P/Source/Game/public/Door", L"/P/Source/Game/public/Door.h", L"/P/Source/Game/public/Door.cpp"}})
    {
        QRFY_FString Header;
        QRFY_FString Source;
        OutputLocation::MakeFilePaths(QRFY_FString(Each.Base), Header, Source);
        EXPECT_EQ(Header, QRFY_FString(Each.Header));
        EXPECT_EQ(Source, QRFY_FString(Each.Source));
    }
}

TEST_F(RunHelperTest, ATypeGeneratedIntoTheSameFileIsNotIncluded)
{
    // The same file is a whole path: a name that merely starts with the type's file name still includes it.
    struct Case
    {
        const wchar_t* IncludePath;
        const wchar_t* HeaderPath;
        const wchar_t* Base;
        bool bIncluded;
    };
    // Same file means the same whole path, compared without regard to case. Example:
    // "Game/Public/Items/Sword.h" against base ".../Game/Public/Items/Sword" drops the include,
    // while base ".../Game/Public/DoorStateHolder" keeps "Game/Public/DoorState.h". A base in
    // module MyGame keeps it too. When HeaderPath is given, the base is compared with it:
    // ".../Pawn" matches "Pawn.h" there, ".../Sub/Pawn" does not.
    for (const Case& Each : std::vector<Case>{
             {L"Game/Public/Items/Sword.h", L"", L"/P/Source/Game/Public/Items/Sword", false},
             {L"Game/Public/Items/Sword.h", L"", L"/P/Source/Game/public/items/sword", false},
             {L"Game/Public/Items/Sword.h", L"", L"/P/Source/Game/Public/Shield", true},
             {L"Game/Public/DoorState.h", L"", L"/P/Source/Game/Public/DoorStateHolder", true},
             {L"Game/Public/DoorState.h", L"", L"/P/Source/MyGame/Public/DoorState", true},
             {L"Pawn.h", L"/P/Source/Game/Public/Pawn.h", L"/P/Source/Game/Public/Pawn", false},
             {L"Pawn.h", L"/P/Source/Game/Public/Pawn.h", L"/P/Source/Game/Public/Sub/Pawn", true}})
    {
        TypeDependencyInfo Info;
        Info.ModuleName = QRFY_FString(L"Game");
        Info.IncludePath = Each.IncludePath;
        Info.HeaderPath = FSharedHeaderPath(std::wstring(Each.HeaderPath));
        const ParameterDependency Dependency = QuorifyCore::MakeParameterDependency(Info, QRFY_FString(Each.Base));
        EXPECT_EQ(Dependency.IncludePath, QRFY_FString(Each.bIncluded ? Each.IncludePath : L"")) << WideToUtf8(Each.Base);
        // The module name passes through whether or not the include is dropped.
        EXPECT_EQ(Dependency.ModuleName, QRFY_FString(L"Game"));
    }
}

TEST_F(RunHelperTest, BuildRulesGainOnlyTheModulesTheyLack)
{
    Scene.Project.AddModule("Other");
    const std::wstring Sample = ProjectPath("Source/Sample/Sample.build.cs");
    std::string KeptRules = Scene.Project.ReadFile("Source/Other/Other.build.cs");
    // Every "Other" becomes "Kept"; each search starts again from the beginning, which ends once
    // no "Other" remains.
    for (std::size_t At = KeptRules.find("Other"); At != std::string::npos; At = KeptRules.find("Other"))
    {
        KeptRules.replace(At, 5, "Kept");
    }
    // The copy is written outside the Source folder, under a "private" folder.
    const std::wstring Kept = Write("private/Kept/Kept.build.cs", KeptRules);
    const std::map<QRFY_FString, std::set<QRFY_FString>> Needed{
        {QRFY_FString(Sample), {QRFY_FString(L"Engine"), QRFY_FString(L"UMG")}},
        {QRFY_FString(Kept), {QRFY_FString(L"Slate")}}};

    // Returns 0 when every file was updated.
    EXPECT_EQ(QuorifyCore::UpdateBuildCsFiles(Needed), 0);
    const std::string SampleRules = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");
    // Sample already lists Engine, so only UMG is added, to the public dependency list.
    EXPECT_NE(SampleRules.find("PublicDependencyModuleNames.AddRange(new string[] { \"UMG\" } );"), std::string::npos);
    EXPECT_EQ(SampleRules.find("\"Engine\" } );"), std::string::npos);
    // The Kept file gets Slate in the private dependency list.
    EXPECT_NE(Scene.Project.ReadFile("private/Kept/Kept.build.cs")
                  .find("PrivateDependencyModuleNames.AddRange(new string[] { \"Slate\" } );"),
              std::string::npos);

    // A file that cannot be read stops the update before the next one.
    const std::wstring Other = ProjectPath("Source/Other/Other.build.cs");
    const std::string SampleRulesBefore = Scene.Project.ReadFile("Source/Sample/Sample.build.cs");
    // Reads of Other's rules now fail.
    Scene.Files.FailingReads.insert(Other);
    const std::map<QRFY_FString, std::set<QRFY_FString>> Both{{QRFY_FString(Sample), {QRFY_FString(L"Json")}},
                                                              {QRFY_FString(Other), {QRFY_FString(L"Json")}}};
    // Other's path sorts first, so the map visits it before Sample.
    ASSERT_LT(QRFY_FString(Other), QRFY_FString(Sample));
    // Returns 1, and Sample's rules stay unchanged: the failure on Other stops the update before
    // Sample.
    EXPECT_EQ(QuorifyCore::UpdateBuildCsFiles(Both), 1);
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Sample.build.cs"), SampleRulesBefore);
}

TEST_F(RunHelperTest, TypesThatShareAnOutputFileAreWrittenDependenciesFirst)
{
    StandIn::StructRef Hinge = Build.UserStruct(L"Hinge");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Door.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    Collect(Door.Get());
    PlaceOutputs();
    // Every node, the struct's and the class's, writes into one file named "Door".
    Core->ForEachDependencyNode([](DependencyNode& Node) { Node.ConversionSettings.OutputFileName = L"Door"; });
    // Post-processing needs the class the compile made.
    Scene.Editor.OnCompiled = [this] { Build.NativeClass(L"BP_Door", Pawn, L"Sample").Prefix(L"A"); };

    // Code 1 is the result this successful run returns.
    EXPECT_EQ(Core->Quorify(nullptr).Code, 1u);

    // The builders are released once their files are written.
    EXPECT_TRUE(Core->GetPendingOutputs().empty());
    // The struct gets no header of its own.
    EXPECT_FALSE(std::filesystem::exists(Scene.Project.Root() / "Source/Sample/Public/Hinge.h"));
    const std::string Header = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
    ASSERT_NE(Header.find("struct SAMPLE_API FHinge"), std::string::npos);
    // The struct the class uses comes first in the shared header.
    EXPECT_LT(Header.find("struct SAMPLE_API FHinge"), Header.find("class SAMPLE_API ABP_Door"));
    // The header does not include itself.
    EXPECT_EQ(Header.find("#include \"Sample/Public/Door.h\""), std::string::npos);
}

class RequorifyRunTest : public RunFixture
{
protected:
    RequorifyRunTest() { Core->SetRunServices(ScriptedServices(Log)); }

    // A native door an earlier run generated from BP_Door, its header at HeaderFile, and BP_Door on it.
    StandIn::BlueprintRef MakeDoor(const std::string& HeaderFile = "Source/Sample/Public/Door.h")
    {
        // The header on disk holds a hand-written note that merge tests check is kept.
        Write(HeaderFile, Header);
        // The native class carries an include path and the quorified tag, and the Blueprint's
        // metadata points at it, so collecting BP_Door merges into Door.
        StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn, L"Sample")
                                       .Meta(L"IncludePath", L"Door.h")
                                       .Meta(GetQuorifiedTagSpecifier(false).GetData(), L"true");
        return Build.Blueprint(L"BP_Door", Native).Meta(L"QuorifiedClass", L"/Script/Sample.Door");
    }

    const std::string Header = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n"
                               "#include \"Door.generated.h\"\n\n// Notes written by hand stay.\nUCLASS()\n"
                               "class SAMPLE_API ADoor : public ASamplePawn\n{\n\tGENERATED_BODY()\n};\n";
    const std::string Source = "#include \"Door.h\"\n";
    ServiceLog Log;
};

TEST_F(RequorifyRunTest, NewMembersAreMergedIntoTheExistingClass)
{
    StandIn::BlueprintRef Door = MakeDoor();
    Write("Source/Sample/Private/Door.cpp", Source);
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    ASSERT_TRUE(Collect(Door.Get()).IsValid());

    // Code 1 is the result of a successful merge run.
    EXPECT_EQ(Core->Quorify(nullptr).Code, 1u);

    const std::string Merged = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
    // New members go below this marker.
    EXPECT_NE(Merged.find("// Requorified code below"), std::string::npos);
    EXPECT_NE(Merged.find("float Width = 2.f;"), std::string::npos);
    // find and rfind agree, so the class is defined once and the members are merged in place.
    EXPECT_EQ(Merged.find("class SAMPLE_API ADoor"), Merged.rfind("class SAMPLE_API ADoor"));
    // The merged Blueprint got its re-parenting pass before the compile, and its main pass after it.
    EXPECT_EQ(Scene.ProgressTasks[2]->FirstMessage, L"Requorifying: moving new changes to BP_Door to C++ parent type...");
    EXPECT_EQ(Scene.ProgressTasks[3]->FirstMessage, L"Post-processing BP_Door...");
    EXPECT_EQ(Log.Calls, (std::vector<std::wstring>{L"Reparent BP_Door", L"Process BP_Door", L"Deferred",
                                                    L"Deferred by an action"}));
}

TEST_F(RequorifyRunTest, AFailedCompileNamesTheBlueprintItAlreadyChanged)
{
    StandIn::BlueprintRef Door = MakeDoor();
    Write("Source/Sample/Private/Door.cpp", Source);
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    ASSERT_TRUE(Collect(Door.Get()).IsValid());
    // The compile fails after re-parenting has already changed BP_Door.
    Scene.Editor.bCompileSucceeds = false;
    Scene.DialogAnswers.Answers = {1};

    const Results R = Core->Quorify(nullptr);

    // The message ends by naming the already changed Blueprint.
    EXPECT_EQ(R.Message, L"Failed to compile. See Output Log and/or Live Coding console window for details\n\nAll "
                         L"modified code files have been restored to their original state.\n\nThese assets were "
                         L"changed in the editor, which a restore of files cannot undo; reload them without saving: "
                         L"/Game/BP_Door");
    // The header is back to its text from before the run.
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Public/Door.h"), Header);
    // Only the re-parenting pass ran; nothing ran after the failed compile.
    EXPECT_EQ(Log.Calls, (std::vector<std::wstring>{L"Reparent BP_Door"}));
}

// The class the door merges into has objects of its own: a placed door and another Blueprint on it. The merge changes
// them all with the class, so they are noted, with the door, before the door's first change: a compile that fails then
// names them.
TEST_F(RequorifyRunTest, TheObjectsOfTheClassABlueprintMergesIntoAreNotedBeforeItChanges)
{
    StandIn::BlueprintRef Door = MakeDoor();
    Write("Source/Sample/Private/Door.cpp", Source);
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    // Door's generated class's super is the native Door class the merge changes.
    const StandIn::ClassRef Native(
        Scene.Objects, std::static_pointer_cast<StandIn::ClassRecord>(Door.GeneratedClass().Record()->Super));
    // A placed door in the world Hall is an object of the native class.
    StandIn::InstanceBuilder(Scene).ActorIn(StandIn::AssetBuilder(Scene).World(L"Hall"), L"HallDoor", Native);
    // Another Blueprint on the same native class.
    Build.Blueprint(L"BP_OtherDoor", Native);
    ASSERT_TRUE(Collect(Door.Get()).IsValid());
    Scene.Editor.bCompileSucceeds = false;
    Scene.DialogAnswers.Answers = {1};

    const Results R = Core->Quorify(nullptr);

    std::vector<std::wstring> Named;
    // Each noted package must also appear in the message.
    for (const std::shared_ptr<IQCW_UObject>& Package : Core->GetRunContext().EditorChangedAssets)
    {
        Named.push_back(Package->GetPathName());
        EXPECT_NE(R.Message.find(Named.back()), std::wstring::npos) << WideToUtf8(R.Message);
    }
    // Sorted because the order of the noted packages is not fixed.
    std::sort(Named.begin(), Named.end());
    EXPECT_EQ(Named, (std::vector<std::wstring>{L"/Game/BP_Door", L"/Game/BP_OtherDoor", L"/Game/Hall"}));
    EXPECT_EQ(Log.Calls, (std::vector<std::wstring>{L"Reparent BP_Door"}));
}

TEST_F(RequorifyRunTest, AHeaderInAClassesFolderIsMergedIntoWithTheSourceItsModuleKeeps)
{
    // The header lies in a Classes folder rather than Public.
    StandIn::BlueprintRef Door = MakeDoor("Source/Sample/Classes/Door.h");
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
    const std::wstring HeaderPath = ProjectPath("Source/Sample/Classes/Door.h");

    // Without a source file the Blueprint is not ready, and a run replaces nothing.
    DependencyNode& Unready = *Collect(Door.Get()).Root;
    // With no source file in Private, the node is marked Error with the message below.
    EXPECT_EQ(Unready.UpdateReadyState(), NodeErrorStatus::Error);
    EXPECT_EQ(Unready.ConversionSettings.StatusMessage,
              L"Cannot merge into the native parent class: no source file was found for its header " + HeaderPath +
                  L". Put the class's source file back in its module, then choose the asset to quorify again.");
    // The run refuses with code 2 and lists the asset with its reason.
    const Results Refused = Core->Quorify(nullptr);
    EXPECT_EQ(Refused.Code, 2u);
    EXPECT_EQ(Refused.Message, L"Quorification canceled, these assets cannot be converted as they are set up:\n"
                               L"/Game/BP_Door: Cannot merge into the native parent class: no source file was found "
                               L"for its header " +
                                   HeaderPath +
                                   L". Put the class's source file back in its module, then choose the asset to "
                                   L"quorify again.");
    // The refused run leaves the header alone and asks for no build.
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Classes/Door.h"), Header);
    EXPECT_TRUE(Scene.Editor.BuildRequests.empty());

    // With the source in the module's Private folder both are merged into, and the hand-written text stays.
    Write("Source/Sample/Private/Door.cpp", Source);
    DependencyNode& Ready = *Collect(Door.Get()).Root;
    EXPECT_EQ(Ready.UpdateReadyState(), NodeErrorStatus::Ready) << WideToUtf8(Ready.ConversionSettings.StatusMessage);
    EXPECT_EQ(Ready.NativeSourcePath, ProjectPath("Source/Sample/Private/Door.cpp"));

    EXPECT_EQ(Core->Quorify(nullptr).Code, 1u);

    // Members go after GENERATED_BODY below the marker; the function Open gets a public
    // declaration and a protected BlueprintImplementableEvent Open_Deprecated, while the
    // hand-written note stays.
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Classes/Door.h"),
              "#pragma once\n#include \"CoreMinimal.h\"\n#include \"SamplePawn.h\"\n#include \"Door.generated.h\"\n\n"
              "// Notes written by hand stay.\nUCLASS()\nclass SAMPLE_API ADoor : public ASamplePawn\n{\n\tGENERATED_BODY()\n"
              "\n\t// Requorified code below\n\npublic:\n\tUFUNCTION(meta = (QUORIFIED))\n\tvoid Open();\n\n"
              "\tUPROPERTY(meta = (QUORIFIED))\n\tfloat Width = 2.f;\n\nprotected:\n"
              "\tUFUNCTION(BlueprintImplementableEvent, meta = (QUORIFIED))\n\tvoid Open_Deprecated();\n\n\n};\n");
    // The source gets a body for Open that calls Open_Deprecated.
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Private/Door.cpp"),
              "#include \"Door.h\"\n\n// Requorified code below\n\nvoid ADoor::Open()\n{\n\t// New implementation goes "
              "here. Comment out the call below when it's ready.\n\tOpen_Deprecated();\n}\n\n");
    // No source file is written beside the header in Classes.
    EXPECT_FALSE(std::filesystem::exists(Scene.Project.Root() / "Source/Sample/Classes/Door.cpp"));
}

TEST_F(RequorifyRunTest, AHeaderThatDoesNotDefineTheClassIsRefusedBeforeAnythingIsWritten)
{
    StandIn::BlueprintRef Door = MakeDoor();
    // The header names the class in a forward declaration and a delegate, above another type's body.
    const std::string Mentions = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Door.generated.h\"\n\n"
                                 "class ADoor;\nDECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDoor, ADoor*, Door);\n\n"
                                 "USTRUCT()\nstruct FDoorCount\n{\n\tGENERATED_BODY()\n\tint32 Count = 0;\n};\n";
    Write("Source/Sample/Public/Door.h", Mentions);
    Write("Source/Sample/Private/Door.cpp", Source);
    Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
    ASSERT_TRUE(Collect(Door.Get()).IsValid());

    const Results R = Core->Quorify(nullptr);

    // Refused with code 2, naming the class and the header path.
    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, L"Cannot merge into ADoor: no definition of the class was found in " +
                             ProjectPath("Source/Sample/Public/Door.h"));
    // Neither file is changed.
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Public/Door.h"), Mentions);
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Private/Door.cpp"), Source);
    EXPECT_TRUE(Scene.Editor.BuildRequests.empty());
    // No post-processor was called.
    EXPECT_TRUE(Log.Calls.empty());
    // The refusal ends the run's list of stages: nothing is saved or backed up but the file of the Blueprint's package
    // (before anything changes), no build rules are read, nothing is compiled or handed to source control; only the
    // closing steps run.
    EXPECT_EQ(Core->GetBackupManager()->GetRegisteredFiles().ToStdVector(),
              std::vector<std::wstring>{ProjectPath("Content/BP_Door.uasset")});
    EXPECT_TRUE(Scene.Files.SourceControlCalls.empty());
    EXPECT_TRUE(Core->GetPendingOutputs().empty()) << "no builder is kept";
    // The refusal moves straight from emitting code to the Blueprint update frame; the stages in
    // between are skipped.
    const std::vector<std::wstring>& Events = Scene.ProgressTasks[1]->Events;
    const auto Emitting = std::find(Events.begin(), Events.end(), L"Frame:Emitting Code...");
    ASSERT_NE(Emitting, Events.end());
    EXPECT_EQ(Emitting[1], L"Frame:Updating Blueprints...");
}

TEST_F(RequorifyRunTest, ARequorifyBlueprintWithNothingNewEndsTheRunEarly)
{
    StandIn::BlueprintRef Door = MakeDoor();
    Write("Source/Sample/Private/Door.cpp", Source);
    // The door has no new members, so there is nothing to merge.
    ASSERT_TRUE(Collect(Door.Get()).IsValid());
    std::vector<Results> Reports;

    const Results R = Core->Quorify([&](Results Reported) { Reports.push_back(Reported); });

    // Code 4 with this message; the callback is called once.
    EXPECT_EQ(R.Code, 4u);
    EXPECT_EQ(R.Message, L"No Requorification needed");
    EXPECT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Public/Door.h"), Header);
    EXPECT_TRUE(Scene.Editor.BuildRequests.empty());
    // The progress task still ends with Finish.
    EXPECT_EQ(Scene.ProgressTasks.back()->Events.back(), L"Finish");
    // The core is no longer in a run after the early end.
    EXPECT_FALSE(Core->IsQuorifying());
}
} // namespace
