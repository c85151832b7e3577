// Asset work of reference updates: CSV rows of data tables, recreating data assets (a new object, references handed
// over, the old one consolidated into it), the transient package and the default configuration files.
#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/AiAssets.h"
#include "StandInHost/Objects/Assets.h"
#include "StandInHost/Objects/CsvText.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"
#include "TextConversion.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace StandIn
{
namespace
{
// Every GetTransientPackage call asks the builder for this one path, so all callers are handed the
// package of that path.
const std::wstring TransientPackagePath = L"/Engine/Transient";

// Points every reference the stand-in models from an old object (by id) to its new one, in one walk of every object.
void ReplaceReferences(const ObjectRegistry& Objects,
                       const std::unordered_map<uint64_t, std::shared_ptr<EngineObject>>& NewById)
{
    // An empty or expired slot is left as it is. A live slot whose target's id is a key of NewById
    // is reassigned, even when the mapped object is null, and a null mapping empties the slot.
    const auto Redirect = [&](std::weak_ptr<EngineObject>& Slot) {
        const std::shared_ptr<EngineObject> Current = Slot.lock();
        if (!Current)
        {
            return;
        }
        if (const auto Found = NewById.find(Current->Id); Found != NewById.end())
        {
            Slot = Found->second;
        }
    };
    // Only three record kinds are walked: generic asset references, state-tree object references
    // and class default values. References held in other record kinds keep pointing at the old
    // object.
    for (const std::shared_ptr<EngineObject>& Record : Objects.All())
    {
        if (auto* Generic = dynamic_cast<GenericAssetRecord*>(Record.get()))
        {
            std::for_each(Generic->References.begin(), Generic->References.end(), Redirect);
        }
        else if (auto* Tree = dynamic_cast<StateTreeRecord*>(Record.get()))
        {
            std::for_each(Tree->ObjectReferences.begin(), Tree->ObjectReferences.end(), Redirect);
        }
        else if (auto* Class = dynamic_cast<ClassRecord*>(Record.get()))
        {
            for (auto& [Property, Value] : Class->DefaultObjectValues)
            {
                Redirect(Value);
            }
        }
    }
}

// Single-pair form: a map of one entry, e.g. old id 7 mapped to New, so one walk of the registry
// serves one replacement.
void ReplaceReferences(const ObjectRegistry& Objects, const EngineObject& Old, const std::shared_ptr<EngineObject>& New)
{
    ReplaceReferences(Objects, {{Old.Id, New}});
}
} // namespace

std::vector<std::vector<std::wstring>> Engine::GetDataTableRows(const std::wstring& CsvText)
{
    // Rows come from SplitCsvText, one inner vector of cells per row.
    return SplitCsvText(CsvText);
}

void Engine::MarkDataTableModified(std::shared_ptr<Quorify::IQCW_UDataTable> Table)
{
    // Without a current scenario or a table nothing is recorded. Repeated calls append the same
    // path again.
    if (Current != nullptr && Table)
    {
        Current->Assets.ModifiedDataTables.push_back(Table->GetPathName());
    }
}

bool Engine::CanReplaceAsset(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    const EngineObject* Record = Blueprint ? RecordOf(*Blueprint) : nullptr;
    // A null Blueprint, one without a record, or no current scenario counts as replaceable.
    // Otherwise the answer is false only for ids the scenario lists as refused.
    return Current == nullptr || Record == nullptr || !Current->Assets.RefusedAssetReplacements.contains(Record->Id);
}

std::shared_ptr<Quorify::IQCW_UPackage> Engine::GetTransientPackage()
{
    if (Current == nullptr)
    {
        // Without a current scenario there is no package to hand out.
        return nullptr;
    }
    return Builder(*Current).Package(TransientPackagePath).Get();
}

std::shared_ptr<Quorify::IQCW_UObject> Engine::NewObject(std::shared_ptr<Quorify::IQCW_UObject> Outer,
                                                         std::shared_ptr<Quorify::IQCW_UClass> Class,
                                                         const std::wstring& Name, int32_t Flags)
{
    if (Current == nullptr)
    {
        return nullptr;
    }
    // A null outer gives a null OuterRecord, so the object is made without an outer and the name
    // check below walks every object.
    const std::shared_ptr<EngineObject> OuterRecord = Outer ? SharedRecordOf(*Outer) : nullptr;
    const auto ClassRecordOf = Class ? std::dynamic_pointer_cast<ClassRecord>(SharedRecordOf(*Class)) : nullptr;
    // The class must map to a class record of this editor; a foreign class or null class throws
    // instead of making an untyped object.
    if (!ClassRecordOf)
    {
        throw std::logic_error("stand-in editor: NewObject needs a class of this editor");
    }
    // The objects of the outer, as an editor finds an object by its outer and name.
    const std::vector<std::shared_ptr<EngineObject>> Siblings =
        OuterRecord ? Current->Objects.Inside(*OuterRecord) : Current->Objects.All();
    // Only an object with the same outer and the same name clashes; the same name under another
    // outer is allowed.
    for (const std::shared_ptr<EngineObject>& Existing : Siblings)
    {
        if (Existing->Outer == OuterRecord && Existing->Name == Name)
        {
            throw std::logic_error("stand-in editor: NewObject over an existing object of that name");
        }
    }
    // The record is kept in the registry before its fields are set, so it is already findable by
    // later lookups.
    auto Made = Current->Objects.Keep(MakeRecord<GenericAssetRecord>(Name, OuterRecord));
    Made->Class = ClassRecordOf;
    Made->Flags = Flags;
    const auto DataAssetBase = Current->Objects.FindByPath(L"/Script/Engine.DataAsset");
    // DataAsset is chosen when the class derives from /Script/Engine.DataAsset. It is Other
    // otherwise, including when that base class is not registered at all.
    Made->Kind = DataAssetBase && ClassRecordOf->IsChildOf(*DataAssetBase) ? EAssetKind::DataAsset : EAssetKind::Other;
    LogEdit(L"NewObject:" + Made->PathName() + L"=" + ClassRecordOf->Name);
    return Wrap(Made);
}

void Engine::ReplaceObjectReferences(std::shared_ptr<Quorify::IQCW_UObject> OldObject,
                                     std::shared_ptr<Quorify::IQCW_UObject> NewObject)
{
    const EngineObject* Old = OldObject ? RecordOf(*OldObject) : nullptr;
    if (Current == nullptr || Old == nullptr)
    {
        return;
    }
    // A null NewObject maps the old id to null, so every modelled reference to the old object is
    // emptied.
    ReplaceReferences(Current->Objects, *Old, NewObject ? SharedRecordOf(*NewObject) : nullptr);
    LogEdit(L"ReplaceObjectReferences:" + Old->PathName() + L"->" + (NewObject ? NewObject->GetPathName() : L"None"));
}

void Engine::ConsolidateObjects(std::shared_ptr<Quorify::IQCW_UObject> Target,
                                const std::vector<std::shared_ptr<Quorify::IQCW_UObject>>& Objects, bool)
{
    // The third argument is ignored; a null target makes the whole call a no-op.
    if (Current == nullptr || !Target)
    {
        return;
    }
    // The old objects' references lead to the target from now on (unless the script leaves that to
    // ReplaceObjectReferences), and the old objects are destroyed.
    for (const std::shared_ptr<Quorify::IQCW_UObject>& Object : Objects)
    {
        const std::shared_ptr<EngineObject> Old = Object ? SharedRecordOf(*Object) : nullptr;
        // Null entries and objects without a record are skipped, not treated as errors.
        if (!Old)
        {
            continue;
        }
        // Each old object gets its own walk of the registry, so consolidating n objects costs n
        // walks.
        if (Current->Assets.bConsolidationRepointsReferences)
        {
            ReplaceReferences(Current->Objects, *Old, SharedRecordOf(*Target));
        }
        // The old object is marked Garbage whether or not its references were repointed.
        Old->Flags |= Quorify::ObjectFlags::Garbage;
        LogEdit(L"ConsolidateObjects:" + Target->GetPathName() + L"<-" + Old->PathName());
    }
}

void Engine::ReplaceAndConsolidateObjects(
    const std::vector<std::pair<std::shared_ptr<Quorify::IQCW_UObject>, std::shared_ptr<Quorify::IQCW_UObject>>>& Pairs)
{
    if (Current == nullptr)
    {
        return;
    }
    // If two pairs name the same old object, the later new object wins in the map, but both pairs
    // stay in Records and are logged.
    std::unordered_map<uint64_t, std::shared_ptr<EngineObject>> NewById;
    std::vector<std::pair<std::shared_ptr<EngineObject>, std::shared_ptr<EngineObject>>> Records;
    for (const auto& [OldObject, NewObject] : Pairs)
    {
        const std::shared_ptr<EngineObject> Old = OldObject ? SharedRecordOf(*OldObject) : nullptr;
        if (Old)
        {
            const std::shared_ptr<EngineObject> New = NewObject ? SharedRecordOf(*NewObject) : nullptr;
            NewById[Old->Id] = New;
            Records.emplace_back(Old, New);
        }
    }
    // One walk of the registry serves every pair, unlike ConsolidateObjects, which walks once per
    // object.
    ReplaceReferences(Current->Objects, NewById);
    LogEdit(L"ReplaceAndConsolidateObjects:" + std::to_wstring(Records.size()));
    for (const auto& [Old, New] : Records)
    {
        LogEdit(L"ReplaceObjectReferences:" + Old->PathName() + L"->" + (New ? New->PathName() : L"None"));
        // A pair without a new object only had its references emptied; its old object is neither
        // marked Garbage nor logged as consolidated.
        if (!New)
        {
            continue;
        }
        Old->Flags |= Quorify::ObjectFlags::Garbage;
        LogEdit(L"ConsolidateObjects:" + New->PathName() + L"<-" + Old->PathName());
    }
}

bool Engine::TryGetSoftObjectPath(const std::wstring& ConfigName)
{
    if (Current == nullptr)
    {
        return false;
    }
    const std::filesystem::path File =
        Current->Project.Root() / "Config" / (std::string("Default") + Quorify::WideToUtf8(ConfigName) + ".ini");
    return std::filesystem::is_regular_file(File);
}
} // namespace StandIn
