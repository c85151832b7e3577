// Editor work of a conversion run: module files, project-file generation and live-coding compiles with scripted
// outcomes, Blueprint compiles, asset scans and listings, referencers, loading packages and console commands, all
// recorded.
#include "StandInHost/Editor/AssetRegistry.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Editor/PackageFiles.h"
#include "StandInHost/Objects/AiAssets.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/DataTables.h"
#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/Packages.h"
#include "StandInHost/Objects/StructEditorData.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/ValueImport.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"
#include "QRFY_TArray.h"
#include "TextConversion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace StandIn
{
namespace
{
std::wstring WideOf(const std::filesystem::path& Path)
{
    // The path's narrow string is read as UTF-8 and widened.
    return Quorify::Utf8ToWide(Path.string());
}

// The user-defined structs and Blueprint classes that hold the struct at any depth (UsesStruct), in the order they
// were made. Only the asset registry's referencers of the struct's package are looked at, and those of each user found
// in turn (a struct that holds it, a child class; a user-defined struct derives from none), so that the work follows
// the struct's users, not the number of types.
std::vector<std::shared_ptr<StructRecord>> TypesUsing(Scenario& Scene, const ScriptStructRecord& Struct)
{
    std::vector<std::shared_ptr<StructRecord>> Found;
    // Seeding Seen with the struct itself keeps the struct out of its own result even when its
    // package refers to itself.
    std::set<const EngineObject*> Seen{&Struct};
    std::vector<const EngineObject*> Used{&Struct};
    while (!Used.empty())
    {
        // Referencers are looked up by the package path of the popped type's outermost object.
        const std::wstring Package = Used.back()->Outermost().PathName();
        Used.pop_back();
        for (const std::shared_ptr<EngineObject>& Asset : Scene.References.ReferencingAssets(Scene.Objects, Package))
        {
            // A Blueprint asset stands for its generated class; an asset that is neither struct
            // nor Blueprint leaves Type null and is skipped.
            std::shared_ptr<StructRecord> Type = std::dynamic_pointer_cast<ScriptStructRecord>(Asset);
            if (const auto* Blueprint = dynamic_cast<const BlueprintRecord*>(Asset.get()))
            {
                Type = Blueprint->GeneratedClass.lock();
            }
            // A type enters Seen before the UsesStruct test, so a type that does not hold the
            // struct is tested once only. Its own referencers are never followed.
            if (!Type || !Seen.insert(Type.get()).second || !UsesStruct(*Type, Struct))
            {
                continue;
            }
            // Each user found is pushed for its own referencers, e.g. a Blueprint class holding
            // the struct leads on to a child class of that Blueprint.
            Used.push_back(Type.get());
            Found.push_back(std::move(Type));
        }
    }
    // The worklist visits in stack order, so the result is sorted by id before it is returned.
    std::sort(Found.begin(), Found.end(),
              [](const std::shared_ptr<StructRecord>& Left, const std::shared_ptr<StructRecord>& Right) {
                  return Left->Id < Right->Id;
              });
    return Found;
}

// Wrappers of the records (of one kind, as the registry lists them) that are objects of that interface.
template <typename Interface, typename Record>
std::vector<std::shared_ptr<Interface>> WrapAll(const std::vector<std::shared_ptr<Record>>& Records)
{
    std::vector<std::shared_ptr<Interface>> Out;
    Out.reserve(Records.size());
    for (const std::shared_ptr<Record>& Object : Records)
    {
        // Records that do not wrap as the requested interface are dropped, so the result can be
        // shorter than the input.
        if (std::shared_ptr<Interface> Wrapped = WrapAs<Interface>(std::static_pointer_cast<EngineObject>(Object)))
        {
            Out.push_back(std::move(Wrapped));
        }
    }
    return Out;
}
} // namespace

std::wstring Engine::GetModuleFilename(const std::wstring& ModuleName)
{
    // The editor loads a project module from <project>/Binaries/<platform>/.
    if (Current == nullptr)
    {
        return std::wstring();
    }
    // E.g. module "Core" gives <root>/Binaries/Linux/libOstrelEditor-Core.so; without a scenario
    // the result is empty.
    return WideOf(Current->Project.Root() / "Binaries" / "Linux") + L"/libOstrelEditor-" + ModuleName + L".so";
}

std::wstring Engine::GetRootDir()
{
    // The root is returned with a trailing slash, or empty without a scenario.
    return Current != nullptr ? WideOf(Current->Project.Root()) + L"/" : std::wstring();
}

std::wstring Engine::GetProjectFilePath()
{
    if (Current == nullptr)
    {
        return std::wstring();
    }
    // The project file is <root>/<project name>.oproject.
    return WideOf(Current->Project.Root() / (Current->Project.Name() + ".oproject"));
}

bool Engine::GenerateProjectFiles(const std::wstring&, const std::wstring&)
{
    if (Current == nullptr)
    {
        return false;
    }
    // Both arguments are ignored; the request is recorded before the scripted outcome is returned,
    // so a failed generation still appears in BuildRequests.
    Current->Editor.BuildRequests.push_back(L"GenerateProjectFiles");
    return Current->Editor.bGenerateProjectFilesSucceeds;
}

bool Engine::StartLiveCodingCompile()
{
    if (Current == nullptr)
    {
        return false;
    }
    Current->Editor.BuildRequests.push_back(L"StartLiveCodingCompile");
    return Current->Editor.bStartCompileSucceeds;
}

bool Engine::WaitForLiveCodingCompile()
{
    if (Current == nullptr)
    {
        return false;
    }
    Current->Editor.BuildRequests.push_back(L"WaitForLiveCodingCompile");
    // A scripted failure returns before OnCompiled runs; the callback runs only on success, after
    // the request is recorded.
    if (!Current->Editor.bCompileSucceeds)
    {
        return false;
    }
    if (Current->Editor.OnCompiled)
    {
        Current->Editor.OnCompiled();
    }
    return true;
}

void Engine::ExecuteConsoleCommand(const std::wstring& Command)
{
    if (Current != nullptr)
    {
        // Commands are only recorded, in call order, and never executed.
        Current->Editor.ConsoleCommands.push_back(Command);
    }
}

void Engine::CompileBlueprint(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint, uint32_t Options)
{
    if (Blueprint)
    {
        wchar_t Hex[16];
        // Options are written in hex, e.g. 5 gives "0x5"; 16 wide characters hold "0x", eight hex
        // digits and the terminator.
        std::swprintf(Hex, 16, L"0x%X", Options);
        LogEdit(L"CompileBlueprint:" + Blueprint->GetName() + L"=" + Hex);
        if (const auto Compiled = std::dynamic_pointer_cast<BlueprintRecord>(SharedRecordOf(*Blueprint)))
        {
            // Undeclared functions are dropped before event and overriding functions are added.
            // The additions need the registry, so they are skipped without a scenario.
            DropUndeclaredFunctions(*Compiled);
            if (Current != nullptr)
            {
                AddEventFunctions(*Compiled, Current->Objects);
                AddOverridingFunctions(*Compiled, Current->Objects);
            }
            DropShadowedVariables(*Compiled);
            DropRemovedComponentVariables(*Compiled);
            // After both variable clean-ups, the generated class re-reads its own values.
            RereadOwnValues(Compiled->GeneratedClass.lock());
        }
        // The callback runs even for a Blueprint that has no record.
        if (Current != nullptr && Current->Editor.OnBlueprintCompiled)
        {
            Current->Editor.OnBlueprintCompiled(Blueprint->GetName());
        }
    }
}

void Engine::SearchAllAssets(bool)
{
    if (Current != nullptr)
    {
        // The argument is ignored; a scan only increments a counter.
        ++Current->Editor.AssetScans;
    }
}

void Engine::FinalizeTouchedAsset(std::shared_ptr<Quorify::IQCW_UObject> Asset)
{
    if (Current != nullptr && Asset)
    {
        Current->Editor.FinalizedAssets.push_back(Asset->GetPathName());
        // A user-defined struct handed back is compiled: its edited descriptions become its members, and the
        // structs, tables, state-tree bags and Blueprint objects (re-instanced) that use it read their values again.
        const ScriptStructRecord* Struct = TypedRecordOf<ScriptStructRecord>(*Asset);
        if (Struct != nullptr && Struct->bUserDefined)
        {
            CompileUserStruct(*Struct);
            // The users are found once and shared by the recompile of holding structs and the
            // re-instancing loop below.
            const std::vector<std::shared_ptr<StructRecord>> Users = TypesUsing(*Current, *Struct);
            RecompileStructsUsing(Users, *Struct);
            RereadTableRows(Current->Objects, *Struct);
            RereadPropertyBags(Current->Objects, *Struct);
            for (const std::shared_ptr<StructRecord>& User : Users)
            {
                const std::shared_ptr<ClassRecord> Class = std::dynamic_pointer_cast<ClassRecord>(User);
                // Among the users, only Blueprint-generated classes re-read their own values;
                // user-defined structs were already recompiled above.
                if (Class && Class->bBlueprintGenerated)
                {
                    RereadOwnValues(Class);
                }
            }
        }
    }
}

std::vector<std::shared_ptr<Quorify::IQCW_UClass>> Engine::GetAllBlueprintAssets(int32_t, bool)
{
    // Both arguments are ignored; every class record the registry lists that wraps as a class is
    // returned.
    return Current ? WrapAll<Quorify::IQCW_UClass>(Current->Objects.Classes())
                   : std::vector<std::shared_ptr<Quorify::IQCW_UClass>>();
}

std::vector<std::shared_ptr<Quorify::IQCW_UEnum>> Engine::GetAllUserDefinedEnumAssets(int32_t, bool)
{
    return Current ? WrapAll<Quorify::IQCW_UEnum>(Current->Objects.Enums())
                   : std::vector<std::shared_ptr<Quorify::IQCW_UEnum>>();
}

std::vector<std::shared_ptr<Quorify::IQCW_UScriptStruct>> Engine::GetAllUserDefinedStructAssets(int32_t, bool)
{
    return Current ? WrapAll<Quorify::IQCW_UScriptStruct>(Current->Objects.ScriptStructs())
                   : std::vector<std::shared_ptr<Quorify::IQCW_UScriptStruct>>();
}

std::vector<std::shared_ptr<Quorify::IQCW_UFunction>> Engine::GetFunctions(
    std::shared_ptr<const Quorify::IQCW_UStruct> Struct, int32_t)
{
    std::vector<std::shared_ptr<Quorify::IQCW_UFunction>> Out;
    // Only class records have functions; a plain struct or a null argument gives an empty list.
    const ClassRecord* Class = Struct ? TypedRecordOf<ClassRecord>(*Struct) : nullptr;
    if (Class == nullptr)
    {
        return Out;
    }
    for (const std::weak_ptr<FunctionRecord>& Function : Class->Functions)
    {
        Out.push_back(WrapAs<Quorify::IQCW_UFunction>(Function));
    }
    return Out;
}

void Engine::GetAssetReferencers(const std::wstring& PackagePath,
                                 Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>>& OutReferencers)
{
    if (Current == nullptr)
    {
        return;
    }
    // The query is recorded before the lookup, even when no referencer is found.
    Current->Assets.ReferencerQueries.push_back(PackagePath);
    // The assets whose modelled data refers to the package, then the scripted ones; each asset once.
    std::vector<std::shared_ptr<EngineObject>> Found = Current->References.ReferencingAssets(Current->Objects, PackagePath);
    const auto Scripted = Current->Editor.AssetReferencers.find(PackagePath);
    if (Scripted != Current->Editor.AssetReferencers.end())
    {
        for (const std::shared_ptr<EngineObject>& Object : Scripted->second)
        {
            // A scripted referencer already among the modelled results is not added a second time.
            if (!Object || std::find(Found.begin(), Found.end(), Object) == Found.end())
            {
                Found.push_back(Object);
            }
        }
    }
    for (const std::shared_ptr<EngineObject>& Object : Found)
    {
        OutReferencers.Add(Wrap(Object));
    }
}

std::shared_ptr<Quorify::IQCW_UPackage> Engine::LoadPackage(const std::wstring& PackagePath)
{
    if (Current == nullptr)
    {
        return nullptr;
    }
    const std::shared_ptr<EngineObject> Package = StandIn::LoadPackage(*Current, PackagePath);
    return WrapAs<Quorify::IQCW_UPackage>(Package);
}

std::wstring Engine::GetPackageFilename(std::shared_ptr<const Quorify::IQCW_UObject> Package)
{
    // Only package objects have a filename; any other object, or no scenario, gives an empty
    // string.
    if (Current == nullptr || dynamic_cast<const Quorify::IQCW_UPackage*>(Package.get()) == nullptr)
    {
        return std::wstring();
    }
    return Quorify::Utf8ToWide(StandIn::PackageFile(*Current, Package->GetName()).string());
}

std::shared_ptr<Quorify::IQCW_UProjectSettings> Engine::GetProjectSettingsObject()
{
    if (Current == nullptr)
    {
        return nullptr;
    }
    std::shared_ptr<ProjectSettingsRecord> Settings;
    // The whole registry is scanned, and the last settings record found wins.
    for (const std::shared_ptr<EngineObject>& Object : Current->Objects.All())
    {
        if (auto Found = std::dynamic_pointer_cast<ProjectSettingsRecord>(Object))
        {
            Settings = Found;
        }
    }
    if (!Settings)
    {
        // Without one, a native settings record is made once and kept, so later calls find it.
        Settings = Current->Objects.Keep(MakeRecord<ProjectSettingsRecord>(L"GeneralProjectSettings"));
        Settings->bNative = true;
    }
    // The notice is refreshed from the editor state on every call, not only when the record is
    // made.
    Settings->Notice = Current->Editor.ProjectNotice;
    return WrapAs<Quorify::IQCW_UProjectSettings>(std::shared_ptr<EngineObject>(Settings));
}

bool Engine::SetReadOnly(const std::wstring& Path, bool bReadOnly)
{
    using std::filesystem::perms;
    std::error_code Error;
    const std::filesystem::path Target(Quorify::WideToUtf8(Path));
    // Making a file read-only removes write permission for owner, group and others. Making it
    // writable again adds only the owner's write bit.
    if (bReadOnly)
    {
        std::filesystem::permissions(Target, perms::owner_write | perms::group_write | perms::others_write,
                                     std::filesystem::perm_options::remove, Error);
    }
    else
    {
        if (Current != nullptr)
        {
            // Only files made writable are recorded, and they are recorded even when the
            // permission change fails.
            Current->Files.MadeWritable.push_back(Path);
        }
        std::filesystem::permissions(Target, perms::owner_write, std::filesystem::perm_options::add, Error);
    }
    // A filesystem error, e.g. a missing file, gives false instead of throwing.
    return !Error;
}

bool Engine::DoesFileExist(const std::wstring& Path)
{
    return FileExists(Path);
}
} // namespace StandIn
