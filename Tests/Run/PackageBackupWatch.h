#pragma once

// Watches a run for the rule that ties the editor's packages to the run's backup session: every package of the
// project's content that the run changes in the editor, loads, or hands to the host to save has its file backed up in
// the session, and is noted by the run, before its first change. The watch compares each package with what a save of it
// would have written before the run (a package that was not loaded: whether it is loaded now) at every edit the editor
// serves and at every write of the backups, so that a change is seen before the next one is made; and, when a package's
// file is backed up, that the package is still as it was.
#include "Backup/FaultInjectingFileSystem.h"

#include "Backup/FileBackupManager.h"
#include "Run/QuorifyCoreImpl.h"
#include "RunState/QuorificationContext.h"
#include "TextConversion.h"

#include "StandInHost/Editor/PackageFiles.h"
#include "StandInHost/Objects/Packages.h"
#include "StandInHost/Scenario.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Every file of the project but its backups and a crash report beside the module, by path below the project folder.
inline std::map<std::string, std::string> ProjectFilesOf(const StandIn::Scenario& Scene)
{
    std::map<std::string, std::string> Files;
    const std::filesystem::path Root = Scene.Project.Root();
    for (const std::filesystem::directory_entry& Entry : std::filesystem::recursive_directory_iterator(Root))
    {
        const std::string Relative = std::filesystem::relative(Entry.path(), Root).string();
        if (Entry.is_regular_file() && !Relative.starts_with("Saved/QuorifyBackups/") &&
            Relative != "Binaries/QuorifyCore.zip")
        {
            std::ifstream In(Entry.path(), std::ios::binary);
            Files[Relative] = std::string(std::istreambuf_iterator<char>(In), {});
        }
    }
    return Files;
}

// The packages a host saves after the run R: those its lists name.
inline std::set<std::wstring> PackagesTheHostSaves(const Quorify::Results& R)
{
    std::set<std::wstring> Names;
    for (const auto* List : {&R.ConvertedBlueprints, &R.ConvertedTypes})
    {
        for (const Quorify::ObjectMessage& Asset : *List)
        {
            Names.insert(Asset.Object->GetName());
        }
    }
    for (const Quorify::ObjectMessage& Asset : R.UpdatedAssets)
    {
        Names.insert(Asset.Object->GetName());
    }
    return Names;
}

class FPackageBackupWatch
{
public:
    // Takes the state of every package of the project's content now, and watches the edits of the scene's editor and
    // the writes through Files, which the run's backups are to go through (Core->SetBackupFileSystem).
    FPackageBackupWatch(StandIn::Scenario& InScene, Quorify::QuorifyCore& InCore,
                        BackupTesting::FaultInjectingFileSystem& InFiles)
        : Scene(InScene), Core(InCore), Files(InFiles), EditBefore(InScene.Editor.OnEdit),
          WriteBefore(InFiles.AfterWrite)
    {
        for (const auto& [Path, Package] : Packages())
        {
            Before.emplace(Path, StateOf(*Package));
        }
        Scene.Editor.OnEdit = [this](const std::wstring& Edit) {
            Check(L"at the edit " + Edit);
            if (EditBefore)
            {
                EditBefore(Edit);
            }
        };
        Files.AfterWrite = [this](const std::string& Operation, const std::wstring& Path) {
            Check(L"after the backup's " + Quorify::Utf8ToWide(Operation) + L" " + Path);
            if (WriteBefore)
            {
                WriteBefore(Operation, Path);
            }
        };
    }
    ~FPackageBackupWatch()
    {
        Scene.Editor.OnEdit = EditBefore;
        Files.AfterWrite = WriteBefore;
    }
    FPackageBackupWatch(const FPackageBackupWatch&) = delete;
    FPackageBackupWatch& operator=(const FPackageBackupWatch&) = delete;

    // Checks once more, once the run has returned: every package it changed is noted and backed up, and every one it
    // noted or tells the host to save (Saved: those it hands over without changing them too) is backed up.
    void RunReturned(const std::set<std::wstring>& Saved)
    {
        Check(L"when the run returned");
        std::set<std::wstring> Named = Saved;
        for (const std::wstring& Package : Noted())
        {
            if (Package.starts_with(L"/Game/"))
            {
                Named.insert(Package);
            }
        }
        for (const std::wstring& Package : Named)
        {
            if (!BackedUp(Package))
            {
                Faults.push_back(Package + L" is " +
                                 (Saved.contains(Package) ? L"handed to the host to save" : L"noted") +
                                 L", but not backed up");
            }
        }
    }

    // Whether any package differs from what it was when the watch began.
    bool AnyChanged() const
    {
        const std::map<std::wstring, const StandIn::PackageRecord*> Now = Packages();
        for (const auto& [Name, Was] : Before)
        {
            const auto Is = Now.find(Name);
            if (Is != Now.end() && !(StateOf(*Is->second) == Was))
            {
                return true;
            }
        }
        return false;
    }

    // Packages the test has the run leave without a backup (the editor names no file for them): the run names them.
    std::set<std::wstring> NotBackedUp;

    // What broke the rule, one line each, in the order seen.
    std::wstring Report() const
    {
        std::wstring Text;
        for (const std::wstring& Fault : Faults)
        {
            Text += Fault + L"\n";
        }
        return Text;
    }
    std::vector<std::wstring> Faults;

private:
    // What a save would write of a loaded package, or that it is not loaded.
    struct FState
    {
        bool bLoaded = false;
        std::wstring Text;
        bool operator==(const FState&) const = default;
    };

    std::map<std::wstring, const StandIn::PackageRecord*> Packages() const
    {
        std::map<std::wstring, const StandIn::PackageRecord*> Found;
        for (const std::shared_ptr<StandIn::EngineObject>& Object : Scene.Objects.All())
        {
            const auto* Package = dynamic_cast<const StandIn::PackageRecord*>(Object.get());
            if (Package != nullptr && Object->PathName().starts_with(L"/Game/"))
            {
                Found.emplace(Object->PathName(), Package);
            }
        }
        return Found;
    }

    FState StateOf(const StandIn::PackageRecord& Package) const
    {
        return Package.bLoaded ? FState{true, StandIn::PackageText(Scene, Package)} : FState{};
    }

    std::set<std::wstring> Noted() const
    {
        std::set<std::wstring> Names;
        for (const std::shared_ptr<Quorify::IQCW_UObject>& Asset : Core.GetRunContext().EditorChangedAssets)
        {
            Names.insert(Asset->GetPathName());
        }
        return Names;
    }

    // Listed by the session with its file backed up (a package the test leaves without one: listed).
    bool BackedUp(const std::wstring& Package) const
    {
        const std::shared_ptr<Quorify::FileBackupManager>& Manager = Core.GetBackupManager();
        if (!Manager)
        {
            return false;
        }
        for (const Quorify::FBackedUpPackage& Listed : Manager->GetBackedUpPackages())
        {
            if (Listed.Name.GetData() == Package)
            {
                return NotBackedUp.contains(Package) ||
                       (!Listed.File.IsEmpty() && Manager->IsFileRegistered(Listed.File));
            }
        }
        return false;
    }

    void Check(const std::wstring& When)
    {
        const std::shared_ptr<Quorify::FileBackupManager>& Manager = Core.GetBackupManager();
        const std::map<std::wstring, const StandIn::PackageRecord*> Now = Packages();
        // A package whose file the session lists now: as it was before the run.
        if (Manager)
        {
            const std::vector<Quorify::FBackedUpPackage>& Listed = Manager->GetBackedUpPackages();
            for (; ListedSeen < Listed.size(); ++ListedSeen)
            {
                const std::wstring Name = Listed[ListedSeen].Name.GetData();
                const auto Was = Before.find(Name);
                const auto Is = Now.find(Name);
                if (Was != Before.end() && Is != Now.end() && !(StateOf(*Is->second) == Was->second))
                {
                    Faults.push_back(Name + L" is backed up after it changed, " + When);
                }
            }
        }
        // A package that changed: noted and backed up by now. One that is, stays so, and is not looked at again.
        const std::set<std::wstring> NotedNow = Noted();
        for (const auto& [Name, Was] : Before)
        {
            if (Covered.contains(Name))
            {
                continue;
            }
            if (NotedNow.contains(Name) && BackedUp(Name))
            {
                Covered.insert(Name);
                continue;
            }
            const auto Is = Now.find(Name);
            if (Is != Now.end() && !(StateOf(*Is->second) == Was))
            {
                Faults.push_back(Name + L" changed before it was " +
                                 (NotedNow.contains(Name) ? L"backed up" : L"noted") + L", seen " + When);
                Covered.insert(Name);
            }
        }
    }

    StandIn::Scenario& Scene;
    Quorify::QuorifyCore& Core;
    BackupTesting::FaultInjectingFileSystem& Files;
    std::function<void(const std::wstring&)> EditBefore;
    std::function<void(const std::string&, const std::wstring&)> WriteBefore;
    std::map<std::wstring, FState> Before;
    std::set<std::wstring> Covered;
    std::size_t ListedSeen = 0;
};
