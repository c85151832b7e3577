// The writes of a run, one at a time: each failing once, the disk full from it on, the run killed before its first
// write and after each. A host saves whatever the run's message tells it to keep, and the editor then dies; the next
// start, or the undo the host asks for, gives every source and every package file back as it was before the run, and no
// message told the user to save what the next start then rolled back. And the writes of an undo, each failing once: the
// undo lists every file it did not put back, and a second undo, in the same editor or after a new start, puts them
// back.
#include "Backup/FaultInjectingFileSystem.h"
#include "Run/PackageBackupWatch.h"
#include "Run/ProjectFiles.h"
#include "Run/RunFixture.h"
#include "Run/RunWriteFaults.h"

#include "Backup/FileBackupManager.h"

#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/PackageFiles.h"

#include "IFileBackupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
namespace fs = std::filesystem;

// Every file of the project but its backups and a crash report beside the module, by path below the project folder.
using FProjectFiles = std::map<std::string, std::string>;

using RunTesting::EFault;
using RunTesting::FWrite;
using RunTesting::FWriteFaults;
using RunTesting::NameOf;

class WritePointTest : public RunFixture
{
protected:
    enum class EScene
    {
        // BP_Door, placed in the level Castle, which is closed: the run loads it.
        ClosedLevel,
        // BP_Door and its child BP_FrontDoor, both converted; a grandchild the editor has not loaded, a front door
        // placed in the open level Hall and a data asset of the door.
        ParentAndChild,
        // BP_Door, which holds the door-state enum, converted with it; BP_Lamp, which the run leaves out, holds the
        // enum too, and its child BP_LampChild is placed in the level Tower, which is closed: the run's value pass
        // reaches the child and loads Tower.
        ValuePassReach
    };

    void BuildScene(EScene Scene_)
    {
        Door = Build.Blueprint(L"BP_Door", Pawn);
        Speed = Door.Variable(EPropertyKind::Float, L"Open Speed", L"1.000000").Flags(PropertyFlags::Edit);
        StandIn::InstanceBuilder Instances(Scene);
        std::vector<const wchar_t*> Closed;
        StandIn::BlueprintRef Collected = Door;
        if (Scene_ == EScene::ClosedLevel)
        {
            Instances.ActorIn(Assets.World(L"Castle"), L"CastleDoor", Door.GeneratedClass()).Set(Speed, L"3.500000");
            Closed = {L"/Game/Castle"};
        }
        else if (Scene_ == EScene::ValuePassReach)
        {
            StandIn::EnumRef State =
                Build.UserEnum(L"DoorState").Entry(L"NewEnumerator0", L"Closed").Entry(L"NewEnumerator1", L"Open");
            Door.Variable(EPropertyKind::Byte, L"State", L"NewEnumerator0").Flags(PropertyFlags::Edit).Of(State);
            StandIn::BlueprintRef Lamp = Build.Blueprint(L"BP_Lamp", Build.Actor());
            StandIn::PropertyRef Mode =
                Lamp.Variable(EPropertyKind::Byte, L"Mode", L"NewEnumerator0").Flags(PropertyFlags::Edit);
            Mode.Of(State).Default(L"NewEnumerator0");
            StandIn::BlueprintRef LampChild = Build.Blueprint(L"BP_LampChild", Lamp.GeneratedClass());
            Instances.ActorIn(Assets.World(L"Tower"), L"TowerLamp", LampChild.GeneratedClass())
                .Set(Mode, L"NewEnumerator1");
            Closed = {L"/Game/Tower"};
        }
        else
        {
            StandIn::BlueprintRef FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
            StandIn::SetPropertyValueText(*Speed.Record(), *FrontDoor.GeneratedClass().Get()->GetDefaultObject(),
                                          L"2.000000");
            StandIn::BlueprintRef InnerDoor = Build.Blueprint(L"BP_InnerDoor", FrontDoor.GeneratedClass());
            StandIn::SetPropertyValueText(*Speed.Record(), *InnerDoor.GeneratedClass().Get()->GetDefaultObject(),
                                          L"4.000000");
            Instances.ActorIn(Assets.World(L"Hall"), L"HallDoor", FrontDoor.GeneratedClass()).Set(Speed, L"3.000000");
            StandIn::SetPropertyValueText(
                *Speed.Record(), *StandIn::Wrap(Assets.DataAsset(L"DA_Door", Door.GeneratedClass())), L"5.000000");
            Closed = {L"/Game/BP_InnerDoor"};
            Collected = FrontDoor;
        }
        Scene.Editor.OnCompiled = [this, Scene_] {
            StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
            Native.Property(EPropertyKind::Float, L"OpenSpeed").Flags(PropertyFlags::Edit).Default(L"1.000000");
            if (Scene_ == EScene::ParentAndChild)
            {
                Build.NativeClass(L"FrontDoor", Native, L"Sample").Prefix(L"A");
            }
            if (Scene_ == EScene::ValuePassReach)
            {
                Native.Property(EPropertyKind::Enum, L"State")
                    .Flags(PropertyFlags::Edit)
                    .Of(Build.NativeEnum(L"EDoorState", L"Sample").Entry(L"Closed", 0).Entry(L"Open", 1));
            }
        };
        // The project as the user keeps it: every asset saved, some closed.
        for (const std::shared_ptr<StandIn::EngineObject>& Object : Scene.Objects.All())
        {
            const auto* Package = dynamic_cast<const StandIn::PackageRecord*>(Object.get());
            if (Package != nullptr && Package->bLoaded && Object->PathName().starts_with(L"/Game/"))
            {
                StandIn::SavePackage(Scene, Object->PathName());
            }
        }
        for (const wchar_t* Package : Closed)
        {
            StandIn::UnloadPackage(Scene, Package);
        }
        ASSERT_TRUE(Collect(Collected.Get()).IsValid());
        PlaceOutputs();
        DropBlueprintPrefixes();
    }

    FProjectFiles ProjectFiles() const
    {
        FProjectFiles Files;
        const fs::path Root = Scene.Project.Root();
        for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root))
        {
            const std::string Relative = fs::relative(Entry.path(), Root).string();
            if (Entry.is_regular_file() && !Relative.starts_with("Saved/QuorifyBackups/") &&
                Relative != "Binaries/QuorifyCore.zip")
            {
                std::ifstream In(Entry.path(), std::ios::binary);
                Files[Relative] = std::string(std::istreambuf_iterator<char>(In), {});
            }
        }
        return Files;
    }

    // The project's files as they were, and no session left: the next case starts where this one did.
    void PutBack(const FProjectFiles& Files)
    {
        const fs::path Root = Scene.Project.Root();
        for (const auto& [Relative, Bytes] : ProjectFiles())
        {
            if (!Files.contains(Relative))
            {
                fs::remove(Root / Relative);
            }
        }
        for (const auto& [Relative, Bytes] : Files)
        {
            std::ofstream(Root / Relative, std::ios::binary | std::ios::trunc) << Bytes;
        }
        fs::remove_all(Root / "Saved/QuorifyBackups");
        fs::remove(Root / "Binaries/QuorifyCore.zip");
    }

    static std::string InChild(const std::function<std::string()>& Body) { return RunTesting::InChild(Body); }

    // The packages a host saves after the run R: those it names in its lists and those its message hands over.
    static std::set<std::wstring> PackagesToSave(const Results& R)
    {
        std::set<std::wstring> Names;
        for (const auto* List : {&R.ConvertedBlueprints, &R.ConvertedTypes})
        {
            for (const ObjectMessage& Asset : *List)
            {
                Names.insert(Asset.Object->GetName());
            }
        }
        for (const ObjectMessage& Asset : R.UpdatedAssets)
        {
            Names.insert(Asset.Object->GetName());
        }
        const std::wstring Lead = L"save them to keep the run; to undo it, restore the backup session and reload them "
                                  L"without saving: ";
        if (const std::size_t Listed = R.Message.find(Lead); Listed != std::wstring::npos)
        {
            const std::size_t Start = Listed + Lead.size();
            std::wstringstream List(R.Message.substr(Start, R.Message.find(L'\n', Start) - Start));
            for (std::wstring Name; std::getline(List, Name, L',');)
            {
                Names.insert(Name.substr(Name.find_first_not_of(L' ')));
            }
        }
        return Names;
    }

    // The run, with its writes faulted as Faults says, and the host's saves when its message tells it to keep the run:
    // "kept" or "not kept", then the run's message; and, after a line "broken:", what broke the rule that every package
    // the run changed, loaded or hands over is backed up, and noted, before its first change, or a message that says
    // the run changed nothing in the editor when it did.
    std::string RunAndSave(FWriteFaults& Faults)
    {
        const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
        Faults.Install(*Files, Scene.Files);
        Core->SetBackupFileSystem(Files);
        std::optional<FPackageBackupWatch> Watch(std::in_place, Scene, *Core, *Files);
        const Results R = Core->Quorify(nullptr);
        Files->FailWhen = nullptr;
        Scene.Files.FailWhen = nullptr;
        const bool bKept = R.IsSuccess() || R.Message.find(L"save them to keep the run") != std::wstring::npos;
        const std::set<std::wstring> Saved = bKept ? PackagesToSave(R) : std::set<std::wstring>{};
        Watch->RunReturned(Saved);
        for (const wchar_t* Claim : {L"Nothing was changed", L"before it changed anything"})
        {
            if (R.Message.find(Claim) != std::wstring::npos && Watch->AnyChanged())
            {
                Watch->Faults.push_back(L"the message says \"" + std::wstring(Claim) +
                                        L"\", and the run changed the editor");
            }
        }
        const std::wstring Broken = Watch->Report();
        Watch.reset();
        for (const std::wstring& Package : Saved)
        {
            StandIn::SavePackage(Scene, Package);
        }
        return (bKept ? "kept\n" : "not kept\n") + WideToUtf8(R.Message) +
               (Broken.empty() ? "" : "\nbroken:\n" + WideToUtf8(Broken));
    }

    // The writes of a run without faults, in order.
    std::vector<FWrite> WritesOfARun()
    {
        const std::string Listed = InChild([this] {
            std::vector<FWrite> Writes;
            FWriteFaults Recorder(EFault::FailsOnce, -1, &Writes);
            RunAndSave(Recorder);
            std::string Text;
            for (const FWrite& Write : Writes)
            {
                Text += Write.Operation + " " + WideToUtf8(Write.Path) + "\n";
            }
            return Text;
        });
        std::vector<FWrite> Writes;
        std::istringstream Lines(Listed);
        for (std::string Line; std::getline(Lines, Line);)
        {
            const std::size_t Space = Line.find(' ');
            Writes.push_back(FWrite{Line.substr(0, Space), Utf8ToWide(Line.substr(Space + 1))});
        }
        return Writes;
    }

    // The editor started anew, as after the one that ran died.
    IFileBackupManager* StartAnew()
    {
        Next = std::make_unique<QuorifyCore>(StandIn::Engine::Get());
        Scene.Logs.clear();
        return Next->GetFileBackupManager();
    }

    void EndCase(IFileBackupManager* Host, const FProjectFiles& Before)
    {
        if (Host != nullptr && Host->IsSessionActive())
        {
            Host->CommitSession(true);
        }
        Next.reset();
        PutBack(Before);
    }

    StandIn::AssetBuilder Assets{Scene};
    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::PropertyRef Speed{Scene.Objects, nullptr};
    std::unique_ptr<QuorifyCore> Next;
};

class RunWritePointTest : public WritePointTest, public testing::WithParamInterface<int>
{
};

TEST_P(RunWritePointTest, EveryWriteFailedOrKilledLeavesTheProjectAsItWasOrAsTheMessageSaid)
{
    BuildScene(static_cast<EScene>(GetParam()));
    const FProjectFiles Before = ProjectFiles();
    const std::vector<FWrite> Writes = WritesOfARun();
    ASSERT_FALSE(Writes.empty());
    PutBack(Before);
    int32_t PackageCopies = 0;
    for (int32_t Index = 0; Index < static_cast<int32_t>(Writes.size()); ++Index)
    {
        PackageCopies += Writes[Index].Operation == "CopyFile" && FileBackupManager::IsPackageFile(Writes[Index].Path);
    }
    // The package files are backed up with the run's sources: the closed level and the grandchild among them, and what
    // the value pass reaches. Every one before the run writes its first source. The run's last write is its finish
    // mark, straight after the build rules take their new text: nothing is written between.
    EXPECT_GE(PackageCopies, 2);
    const auto FirstSave =
        std::find_if(Writes.begin(), Writes.end(), [](const FWrite& Write) { return Write.Operation == "Save"; });
    for (auto Write = FirstSave; Write != Writes.end(); ++Write)
    {
        EXPECT_FALSE(Write->Operation == "CopyFile" && FileBackupManager::IsPackageFile(Write->Path))
            << WideToUtf8(Write->Path) << " is backed up after the run wrote its first source";
    }
    ASSERT_GE(Writes.size(), 2u);
    EXPECT_EQ(Writes.back().Operation + " " +
                  WideToUtf8(Writes.back().Path).substr(WideToUtf8(Writes.back().Path).rfind('/')),
              "RemoveFile /session.unfinished");
    EXPECT_EQ(Writes[Writes.size() - 2].Operation + " " + WideToUtf8(Writes[Writes.size() - 2].Path),
              "ReplaceIfUnchanged " + WideToUtf8(ProjectPath("Source/Sample/Sample.build.cs")));
    int32_t KeptRuns = 0;
    for (int32_t Index = 0; Index < static_cast<int32_t>(Writes.size()); ++Index)
    {
        for (const EFault Fault :
             {EFault::FailsOnce, EFault::DiskFullFromIt, EFault::KilledBefore, EFault::KilledAfter})
        {
            if (Fault == EFault::KilledBefore && Index > 0)
            {
                // Killed before a later write is killed after the one before it.
                continue;
            }
            SCOPED_TRACE("write " + std::to_string(Index) + " (" + Writes[Index].Operation + " " +
                         WideToUtf8(Writes[Index].Path) + ") " + NameOf(Fault));
            const std::string Told = InChild([&] {
                FWriteFaults Faults(Fault, Index);
                return RunAndSave(Faults);
            });
            const bool bKept = Told.starts_with("kept\n");
            const bool bKilled = Told == "(killed)";
            EXPECT_EQ(Told.find("\nbroken:\n"), std::string::npos) << Told;
            const FProjectFiles Left = ProjectFiles();

            IFileBackupManager* Host = StartAnew();
            for (const StandIn::LogLine& Line : Scene.Logs)
            {
                EXPECT_FALSE(Line.Message.starts_with(L"Backup session refused")) << WideToUtf8(Line.Message);
            }
            if (bKept)
            {
                // The run said to keep it, and the host saved: the next start keeps it.
                ++KeptRuns;
                EXPECT_EQ(ProjectFiles(), Left) << Told;
            }
            if (bKept || (bKilled && ProjectFiles() != Before))
            {
                // The host undoes a run kept, or one whose editor died once it had finished.
                ASSERT_NE(Host, nullptr) << Told;
                const FileBackupResult Undone = Host->RestoreAllBackups();
                EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message);
                EXPECT_TRUE(Undone.Files.empty());
            }
            // A run that said it was not kept (it failed, or the next start rolls it back) is undone by then.
            EXPECT_EQ(ProjectFiles(), Before) << Told;
            EndCase(Host, Before);
        }
    }
    // A run with a write failing once that it can do without (a finished mark written beside a stuck one, say) is kept.
    EXPECT_GT(KeptRuns, 0);
}

const char* const SceneNames[] = {"TheRunThatLoadsAClosedLevel", "TheParentAndChildRun",
                                  "TheRunWhoseValuePassLoadsAClosedLevel"};

INSTANTIATE_TEST_SUITE_P(Scenes, RunWritePointTest, testing::Range(0, 3),
                         [](const testing::TestParamInfo<int>& Info) { return std::string(SceneNames[Info.param]); });

// After a run the host kept and saved, each write of its undo fails once: the undo lists every file it did not put
// back, and a second undo, in the same editor or in one started anew after it died, puts every file back.
TEST_F(WritePointTest, AnUndoThatFailedOnAFileTriesItAgainAndListsEveryFileItDidNotPutBack)
{
    BuildScene(EScene::ParentAndChild);
    const FProjectFiles Before = ProjectFiles();
    // What of the project differs from Before, each by its full path.
    const auto Differing = [&] {
        std::set<std::wstring> Paths;
        const FProjectFiles Now = ProjectFiles();
        for (const FProjectFiles* Files : {&Now, &Before})
        {
            for (const auto& [Relative, Bytes] : *Files)
            {
                const auto Other = (Files == &Now ? Before : Now).find(Relative);
                if (Other == (Files == &Now ? Before : Now).end() || Other->second != Bytes)
                {
                    Paths.insert(ProjectPath(Relative));
                }
            }
        }
        return Paths;
    };
    // In a child: the run, the host's saves, then the undo with Faults armed; the first undo's outcome ("" when it
    // lists exactly what it did not put back), and, in the same editor, the second's.
    std::size_t LeftByTheFirst = 0;
    const auto RunThenUndo = [&](FWriteFaults& Faults, bool bSecondUndo) {
        const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
        Faults.Install(*Files, Scene.Files);
        Core->SetBackupFileSystem(Files);
        const Results R = Core->Quorify(nullptr);
        if (R.Code != 1)
        {
            return "the run failed: " + WideToUtf8(R.Message);
        }
        for (const std::wstring& Package : PackagesToSave(R))
        {
            StandIn::SavePackage(Scene, Package);
        }
        Faults.Arm();
        const FileBackupResult First = Core->GetFileBackupManager()->RestoreAllBackups();
        Faults.Disarm();
        std::string Outcome;
        const std::set<std::wstring> Listed(First.Files.begin(), First.Files.end());
        LeftByTheFirst = Differing().size();
        if (Listed != Differing() || First.Success != Listed.empty())
        {
            Outcome = "the first undo lists what it did not put back otherwise: " + WideToUtf8(First.Message);
            for (const std::wstring& Path : Listed)
            {
                Outcome += "\n listed " + WideToUtf8(Path);
            }
            for (const std::wstring& Path : Differing())
            {
                Outcome += "\n differs " + WideToUtf8(Path);
            }
        }
        if (bSecondUndo)
        {
            const FileBackupResult Second = Core->GetFileBackupManager()->RestoreAllBackups();
            if (!Second.Success || !Second.Files.empty() || !Differing().empty())
            {
                Outcome += "\nthe second undo in the same editor left files: " + WideToUtf8(Second.Message);
            }
        }
        return Outcome;
    };
    std::vector<FWrite> Writes;
    const std::string Counted = InChild([&] {
        FWriteFaults Recorder(EFault::FailsOnce, -1, &Writes);
        Recorder.Disarm();
        const std::string Outcome = RunThenUndo(Recorder, false);
        return Outcome.empty() ? std::to_string(Writes.size()) : Outcome;
    });
    PutBack(Before);
    ASSERT_GT(std::atoi(Counted.c_str()), 0) << Counted;
    int32_t NotPutBack = 0;
    for (int32_t Index = 0; Index < std::atoi(Counted.c_str()); ++Index)
    {
        for (const bool bSameEditor : {true, false})
        {
            SCOPED_TRACE("undo write " + std::to_string(Index) + (bSameEditor ? ", same editor" : ", new start"));
            const std::string Outcome = InChild([&] {
                FWriteFaults Faults(EFault::FailsOnce, Index);
                Faults.Disarm();
                const std::string Outcome = RunThenUndo(Faults, bSameEditor);
                return Outcome + "|" + std::to_string(LeftByTheFirst);
            });
            const std::size_t Bar = Outcome.rfind('|');
            EXPECT_EQ(Outcome.substr(0, Bar), "");
            NotPutBack += bSameEditor && Bar != std::string::npos && Outcome.substr(Bar + 1) != "0";
            IFileBackupManager* Host = nullptr;
            if (!bSameEditor)
            {
                Host = StartAnew();
                ASSERT_NE(Host, nullptr);
                const FileBackupResult Second = Host->RestoreAllBackups();
                EXPECT_TRUE(Second.Success) << WideToUtf8(Second.Message);
                EXPECT_TRUE(Second.Files.empty());
            }
            EXPECT_EQ(ProjectFiles(), Before);
            EndCase(Host, Before);
        }
    }
    // Some writes left a file that the first undo could not put back.
    EXPECT_GT(NotPutBack, 0);
}
} // namespace
