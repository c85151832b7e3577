/*
 * Computes which objects an asset refers to and, from that, which assets refer to a given package.
 * ReferencedObjectsOf dispatches on the asset's record type and collects what its members, nodes,
 * rows, keys, bag entries or placed actors name, skipping expired weak links. The free
 * ReferencingAssets answers by walking every registry object through it. ReferenceIndex gives the
 * same answer incrementally: it maps each indexed asset to the sorted package paths it refers to
 * and each path to its set of referencers, and applies the registry's changes before every query.
 * With bCheckAgainstWalk set, each indexed answer is compared with the full walk, and a mismatch
 * throws.
 */
#include "StandInHost/Editor/AssetRegistry.h"

#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Editor/PackageFiles.h"
#include "StandInHost/Objects/AiAssets.h"
#include "StandInHost/Objects/Assets.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/DataTables.h"
#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/LevelAssets.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Packages.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/ValueImport.h"

#include "Host/QCW_Flags.h"
#include "TextConversion.h"

#include <algorithm>
#include <stdexcept>

namespace StandIn
{
namespace
{
// Expired weak links are dropped silently, so an object freed since the link was stored never
// appears in Out. R must convert to EngineObject for the locked pointer to be assigned.
template <typename R>
void AddLocked(std::vector<std::shared_ptr<EngineObject>>& Out, const std::weak_ptr<R>& Object)
{
    if (std::shared_ptr<EngineObject> Locked = Object.lock())
    {
        Out.push_back(std::move(Locked));
    }
}

// Recurses through the Inner and Value records however deeply they nest, adding each level's
// TypeObject and MetaClass. A null part ends that branch, and Out may collect duplicates.
void AddMemberTypes(std::vector<std::shared_ptr<EngineObject>>& Out, const PropertyRecord& Member)
{
    AddLocked(Out, Member.TypeObject);
    AddLocked(Out, Member.MetaClass);
    for (const std::shared_ptr<PropertyRecord>& Part : {Member.Inner, Member.Value})
    {
        if (Part)
        {
            AddMemberTypes(Out, *Part);
        }
    }
}

// A null pin type adds nothing.
void AddPinType(std::vector<std::shared_ptr<EngineObject>>& Out, const std::shared_ptr<PinTypeRecord>& Type)
{
    if (Type)
    {
        AddLocked(Out, Type->SubCategoryObject);
        AddLocked(Out, Type->ValueTypeObject);
    }
}

// The registry's objects by path, for the walks of instanced-struct values.
FObjectAtPath ObjectsByPath(const ObjectRegistry& Objects)
{
    // The lambda captures the registry by reference, so the returned function is usable only while
    // Objects lives. Every caller here uses it within its own call.
    return [&Objects](const std::wstring& Path) { return Objects.FindByPath(Path); };
}

// What one graph node names: its enum, class or struct, the owner of its member, its delegate's signature, the
// types of its pins, locals and user pins, and its pins' default objects.
void AddNodeReferences(std::vector<std::shared_ptr<EngineObject>>& Out, const NodeRecord& Node)
{
    AddLocked(Out, Node.TypeObject);
    // Reference may be null, and only then is its ParentClass skipped.
    if (Node.Reference)
    {
        AddLocked(Out, Node.Reference->ParentClass);
    }
    AddLocked(Out, Node.DelegateSignature);
    // The delegate property is a weak link. Once it has expired, its owner is not reached.
    if (const std::shared_ptr<PropertyRecord> Delegate = Node.DelegateProperty.lock())
    {
        AddLocked(Out, Delegate->Owner);
    }
    AddPinType(Out, Node.WildcardType);
    AddPinType(Out, Node.VariableType);
    for (const std::shared_ptr<VariableDescriptionRecord>& Local : Node.LocalVariables)
    {
        AddPinType(Out, Local->VarType);
    }
    for (const std::shared_ptr<UserPinRecord>& UserPin : Node.UserPins)
    {
        AddPinType(Out, UserPin->Type);
    }
    for (const std::shared_ptr<PinRecord>& Pin : Node.Pins)
    {
        // Null pin entries are skipped.
        if (Pin)
        {
            AddPinType(Out, Pin->Type);
            AddLocked(Out, Pin->DefaultObject);
        }
    }
}

// What a Blueprint names: its parent class and interfaces, the types of its variables, of its functions'
// parameters and the functions they override, the objects its class defaults hold, the structs its variables'
// instanced-struct defaults hold, and whatever its graphs name.
void AddBlueprintReferences(std::vector<std::shared_ptr<EngineObject>>& Out, const BlueprintRecord& Blueprint,
                            const ObjectRegistry& Objects)
{
    for (const std::shared_ptr<VariableDescriptionRecord>& Variable : Blueprint.NewVariables)
    {
        // A variable's instanced-struct default is read through its property. A variable whose
        // property has expired adds none of those structs.
        if (const std::shared_ptr<PropertyRecord> Property = Variable->Property.lock())
        {
            AddInstancedStructs(*Property, Variable->DefaultValue, ObjectsByPath(Objects), Out);
        }
    }
    if (const std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock())
    {
        // Super is held strongly and pushed as is, provided it is non-null.
        if (Class->Super)
        {
            Out.push_back(Class->Super);
        }
        for (const std::weak_ptr<ClassRecord>& Interface : Class->Interfaces)
        {
            AddLocked(Out, Interface);
        }
        for (const std::shared_ptr<PropertyRecord>& Member : Class->Properties)
        {
            if (Member)
            {
                AddMemberTypes(Out, *Member);
            }
        }
        for (const std::weak_ptr<FunctionRecord>& Each : Class->Functions)
        {
            // Functions are weak links. An expired one is skipped whole, including its super
            // function and parameters.
            const std::shared_ptr<FunctionRecord> Function = Each.lock();
            if (!Function)
            {
                continue;
            }
            if (Function->Super)
            {
                Out.push_back(Function->Super);
            }
            for (const std::shared_ptr<PropertyRecord>& Parameter : Function->Properties)
            {
                if (Parameter)
                {
                    AddMemberTypes(Out, *Parameter);
                }
            }
        }
        // Only the values of DefaultObjectValues are added; the names are not used.
        for (const auto& [Name, Value] : Class->DefaultObjectValues)
        {
            AddLocked(Out, Value);
        }
    }
    for (const std::shared_ptr<InterfaceDescriptionRecord>& Interface : Blueprint.ImplementedInterfaces)
    {
        AddLocked(Out, Interface->InterfaceClass);
    }
    // Out is not deduplicated: an object named by several nodes appears once per naming. The
    // callers either stop at the first match or collapse the result to packages.
    for (const std::shared_ptr<NodeRecord>& Node : Blueprint.AllNodes())
    {
        AddNodeReferences(Out, *Node);
    }
}

// The structs the table's cells hold as instanced structs, each cell read in its member's type (the members of the
// row struct and of its super types).
void AddTableInstancedStructs(std::vector<std::shared_ptr<EngineObject>>& Out, const DataTableRecord& Table,
                              const ObjectRegistry& Objects)
{
    const FObjectAtPath ObjectAt = ObjectsByPath(Objects);
    const std::shared_ptr<ScriptStructRecord> RowStruct = Table.RowStruct.lock();
    // Walks the row struct, then each super struct in turn. If RowStruct has expired, the loop
    // runs zero times. The lock held in RowStruct keeps the first record alive while raw pointers
    // walk the chain.
    for (const StructRecord* Current = RowStruct.get(); Current != nullptr; Current = Current->Super.get())
    {
        for (const std::shared_ptr<PropertyRecord>& Member : Current->Properties)
        {
            for (const DataTableRow& Row : Table.Rows)
            {
                // A null member yields end() and is skipped like a row without a value for that
                // member. For 2 members and 3 rows, up to 6 cells are read.
                const auto Value = Member ? Row.Values.find(Member->Id) : Row.Values.end();
                if (Value != Row.Values.end())
                {
                    AddInstancedStructs(*Member, Value->second, ObjectAt, Out);
                }
            }
        }
    }
}

// A world in the transient package is one the editor made for its own work: no asset of the registry, it refers to
// nothing.
bool IsEditorsOwnWorld(const EngineObject& Object)
{
    return dynamic_cast<const WorldRecord*>(&Object) != nullptr &&
           Object.Outermost().PathName() == L"/Engine/Transient";
}

// The classes of the actors a live world places, as a level refers to the classes of its actors.
void AddPlacedClasses(std::vector<std::shared_ptr<EngineObject>>& Out, const WorldRecord& World,
                      const ObjectRegistry& Objects)
{
    // A garbage world, or the editor's own world, contributes no placed classes.
    if ((World.Flags & Quorify::ObjectFlags::Garbage) != 0 || IsEditorsOwnWorld(World))
    {
        return;
    }
    for (const std::shared_ptr<EngineObject>& Record : Objects.Inside(World))
    {
        const auto* Actor = dynamic_cast<const InstanceRecord*>(Record.get());
        // Only actor instances that are not garbage count. Other records inside the world add no
        // class.
        if (Actor != nullptr && Actor->Kind == EInstanceKind::Actor &&
            (Actor->Flags & Quorify::ObjectFlags::Garbage) == 0)
        {
            AddLocked(Out, Actor->Class);
        }
    }
}
} // namespace

std::vector<std::shared_ptr<EngineObject>> ReferencedObjectsOf(const EngineObject& Asset, const ObjectRegistry& Objects)
{
    std::vector<std::shared_ptr<EngineObject>> Out;
    // An object of a closed package is gone; a Blueprint inside another object (a level's script) is part of the asset
    // that holds it, and the registry knows that asset.
    const bool bNested = Asset.Outer && Asset.Outer->Outer && dynamic_cast<const BlueprintRecord*>(&Asset) != nullptr;
    if ((Asset.Flags & Quorify::ObjectFlags::Garbage) != 0 || bNested)
    {
        return Out;
    }
    // Order matters here. A native script struct fails this test and falls through the later type
    // tests, ending with an empty result unless it is also one of those types.
    if (const auto* Struct = dynamic_cast<const ScriptStructRecord*>(&Asset); Struct && Struct->bUserDefined)
    {
        for (const std::shared_ptr<PropertyRecord>& Member : Struct->Properties)
        {
            if (Member)
            {
                AddMemberTypes(Out, *Member);
                AddInstancedStructs(*Member, Member->DefaultText, ObjectsByPath(Objects), Out);
            }
        }
    }
    else if (const auto* Table = dynamic_cast<const DataTableRecord*>(&Asset))
    {
        // The row struct itself comes first, then the structs held in cells.
        AddLocked(Out, Table->RowStruct);
        AddTableInstancedStructs(Out, *Table, Objects);
    }
    else if (const auto* Blackboard = dynamic_cast<const BlackboardRecord*>(&Asset))
    {
        for (const BlackboardRecord::Key& Key : Blackboard->Keys)
        {
            if (const std::shared_ptr<BlackboardKeyTypeRecord> KeyType = Key.KeyType.lock())
            {
                AddLocked(Out, KeyType->EnumType);
            }
        }
    }
    else if (const auto* Tree = dynamic_cast<const StateTreeRecord*>(&Asset))
    {
        for (const std::shared_ptr<PropertyBagRecord>& Bag : Tree->Bags)
        {
            for (const PropertyBagEntry& Entry : Bag->Entries)
            {
                AddLocked(Out, Entry.ValueType);
                // An entry is read as a container whenever its Container kind is anything but
                // None.
                AddInstancedStructs(Entry.ValueType.lock(), Entry.Container != Quorify::EPropertyBagContainerType::None,
                                    Entry.ValueText, ObjectsByPath(Objects), Out);
            }
        }
        // One loop serves the three slot lists through pointers to them. Expired slots are
        // skipped.
        for (const auto* Slots : {&Tree->StructReferences, &Tree->InstanceStructReferences, &Tree->ObjectReferences})
        {
            for (const std::weak_ptr<EngineObject>& Slot : *Slots)
            {
                AddLocked(Out, Slot);
            }
        }
    }
    else if (const auto* Blueprint = dynamic_cast<const BlueprintRecord*>(&Asset))
    {
        AddBlueprintReferences(Out, *Blueprint, Objects);
    }
    else if (const auto* Generic = dynamic_cast<const GenericAssetRecord*>(&Asset))
    {
        AddLocked(Out, Generic->Class);
        for (const std::weak_ptr<EngineObject>& Reference : Generic->References)
        {
            AddLocked(Out, Reference);
        }
    }
    else if (const auto* World = dynamic_cast<const WorldRecord*>(&Asset))
    {
        // Asking for the level script directly returns empty because it is nested, so this branch
        // is the only way its references reach a result.
        AddPlacedClasses(Out, *World, Objects);
        // The level's script Blueprint is saved with the level.
        const std::shared_ptr<LevelRecord> Level = World->PersistentLevel.lock();
        const std::shared_ptr<BlueprintRecord> LevelScript = Level ? Level->LevelScriptBlueprint.lock() : nullptr;
        if (LevelScript && (LevelScript->Flags & Quorify::ObjectFlags::Garbage) == 0 && !IsEditorsOwnWorld(*World))
        {
            AddBlueprintReferences(Out, *LevelScript, Objects);
        }
    }
    else if (const auto* Package = dynamic_cast<const PackageRecord*>(&Asset))
    {
        // A package that is not loaded, by what its saved file names.
        const std::vector<std::shared_ptr<EngineObject>> Saved = SavedReferences(Objects, *Package);
        Out.insert(Out.end(), Saved.begin(), Saved.end());
    }
    return Out;
}

std::vector<std::shared_ptr<EngineObject>> ReferencingAssets(const ObjectRegistry& Objects,
                                                             const std::wstring& PackagePath)
{
    std::vector<std::shared_ptr<EngineObject>> Referencers;
    // Assets inside PackagePath itself are skipped, so a package's own contents never count as its
    // referencers.
    for (const std::shared_ptr<EngineObject>& Asset : Objects.All())
    {
        if (Asset->Outermost().PathName() == PackagePath)
        {
            continue;
        }
        // One match is enough. The break keeps each asset at most once, and the result follows the
        // order of Objects.All(). The cost is one ReferencedObjectsOf per asset.
        for (const std::shared_ptr<EngineObject>& Referenced : ReferencedObjectsOf(*Asset, Objects))
        {
            if (Referenced->Outermost().PathName() == PackagePath)
            {
                Referencers.push_back(Asset);
                break;
            }
        }
    }
    return Referencers;
}

namespace
{
// The kinds of asset ReferencedObjectsOf looks into. A native struct and a world the editor made for its own work
// refer to nothing: left out, they are not looked into again each time something in their package changes (the
// editor makes a world in its transient package for every Blueprint it post-processes).
bool MayReferToOthers(const EngineObject& Object)
{
    // Must accept every kind ReferencedObjectsOf can answer non-empty for. An asset rejected here
    // is never indexed, so its references would be missing from the index, and with
    // bCheckAgainstWalk the query would throw.
    if (IsEditorsOwnWorld(Object))
    {
        return false;
    }
    if (const auto* Struct = dynamic_cast<const ScriptStructRecord*>(&Object))
    {
        return Struct->bUserDefined;
    }
    return dynamic_cast<const DataTableRecord*>(&Object) != nullptr ||
           dynamic_cast<const BlackboardRecord*>(&Object) != nullptr ||
           dynamic_cast<const StateTreeRecord*>(&Object) != nullptr ||
           dynamic_cast<const BlueprintRecord*>(&Object) != nullptr ||
           dynamic_cast<const GenericAssetRecord*>(&Object) != nullptr ||
           dynamic_cast<const WorldRecord*>(&Object) != nullptr ||
           dynamic_cast<const PackageRecord*>(&Object) != nullptr;
}

// Each path is prefixed with a space, so two objects give " P1 P2", which follows straight after
// the preceding words of the error text.
std::wstring Listed(const std::vector<std::shared_ptr<EngineObject>>& Objects)
{
    std::wstring Text;
    for (const std::shared_ptr<EngineObject>& Object : Objects)
    {
        Text += L" " + Object->PathName();
    }
    return Text;
}
} // namespace

std::vector<std::shared_ptr<EngineObject>> ReferenceIndex::ReferencingAssets(ObjectRegistry& Objects,
                                                                             const std::wstring& PackagePath)
{
    // Update runs first so the index reflects every change the registry reports for this reader.
    Update(Objects);
    std::vector<std::shared_ptr<EngineObject>> Found;
    if (const auto Listing = Referencers.find(PackagePath); Listing != Referencers.end())
    {
        for (const EngineObject* Object : Listing->second)
        {
            // The asset's own package is filtered out here to match the walk, since Reindex
            // records an asset's own package like any other.
            if (Object->Outermost().PathName() != PackagePath)
            {
                // Referencers holds only pointers that Reindex inserted for entries of Assets, and
                // Assets is cleared only together with Referencers. at() therefore finds each one.
                Found.push_back(Assets.at(Object).Object);
            }
        }
    }
    // The set's order follows pointers, so the result is sorted by registry position. This gives a
    // stable order, and the element-by-element comparison below depends on order.
    std::sort(Found.begin(), Found.end(), [&Objects](const auto& Left, const auto& Right) {
        return Objects.PositionOf(*Left) < Objects.PositionOf(*Right);
    });
    if (bCheckAgainstWalk)
    {
        const std::vector<std::shared_ptr<EngineObject>> Walked = StandIn::ReferencingAssets(Objects, PackagePath);
        if (Walked != Found)
        {
            // The message lists the indexed answer first, then the walked one, each path preceded
            // by a space.
            throw std::logic_error(Quorify::WideToUtf8(L"the reference index answers" + Listed(Found) +
                                                       L" for " + PackagePath + L", the objects" + Listed(Walked)));
        }
    }
    return Found;
}

void ReferenceIndex::Update(ObjectRegistry& Objects)
{
    const RegistryChanges Changes = Objects.TakeChanges(ObjectRegistry::EReader::References);
    // The first query, or any move, rebuilds the index from scratch instead of patching it.
    if (!bBuilt || Changes.bMoved)
    {
        Rebuild(Objects);
        return;
    }
    // New objects are added before the touched packages are reindexed, so a created asset in a
    // touched package gets its referenced packages in this same update.
    for (const std::shared_ptr<EngineObject>& Created : Changes.Created)
    {
        Add(Created);
    }
    for (const EngineObject* Package : Changes.TouchedPackages)
    {
        // Packages holding no indexed asset are absent from AssetsByPackage and cost nothing.
        if (const auto InPackage = AssetsByPackage.find(Package); InPackage != AssetsByPackage.end())
        {
            for (const EngineObject* Object : InPackage->second)
            {
                Reindex(Assets.at(Object), Objects);
            }
        }
    }
    // Any rename reindexes every data table, wherever it lives, in addition to the assets of the
    // touched packages.
    if (Changes.bRenamed)
    {
        for (const EngineObject* Table : DataTables)
        {
            Reindex(Assets.at(Table), Objects);
        }
    }
}

void ReferenceIndex::Rebuild(const ObjectRegistry& Objects)
{
    Assets.clear();
    AssetsByPackage.clear();
    DataTables.clear();
    Referencers.clear();
    for (const std::shared_ptr<EngineObject>& Object : Objects.All())
    {
        Add(Object);
    }
    // Every asset is added before any is reindexed.
    for (auto& [Object, Asset] : Assets)
    {
        Reindex(Asset, Objects);
    }
    bBuilt = true;
}

void ReferenceIndex::Add(const std::shared_ptr<EngineObject>& Object)
{
    // Kinds that refer to nothing return early, and so do objects already indexed, since emplace
    // fails for them. Each asset therefore appears at most once in AssetsByPackage and DataTables,
    // and it starts with no referenced packages.
    if (!MayReferToOthers(*Object) || !Assets.emplace(Object.get(), FAsset{Object, {}}).second)
    {
        return;
    }
    // Keyed by the outermost object's address, which is how TouchedPackages entries are looked up
    // in Update.
    AssetsByPackage[&Object->Outermost()].push_back(Object.get());
    if (dynamic_cast<const DataTableRecord*>(Object.get()) != nullptr)
    {
        DataTables.push_back(Object.get());
    }
}

void ReferenceIndex::Reindex(FAsset& Asset, const ObjectRegistry& Objects)
{
    // The packages referred to now, sorted and each once; only the difference from before reaches Referencers, whose
    // sets for the engine's packages hold nearly every asset.
    std::vector<const EngineObject*> Outermost;
    for (const std::shared_ptr<EngineObject>& Referenced : ReferencedObjectsOf(*Asset.Object, Objects))
    {
        Outermost.push_back(&Referenced->Outermost());
    }
    // Deduplicating by address first turns many objects in one package into one entry.
    std::sort(Outermost.begin(), Outermost.end());
    Outermost.erase(std::unique(Outermost.begin(), Outermost.end()), Outermost.end());
    std::vector<std::wstring> Packages;
    Packages.reserve(Outermost.size());
    for (const EngineObject* Package : Outermost)
    {
        Packages.push_back(Package->PathName());
    }
    // Sorted again by name and deduplicated, since distinct package objects may share a path name.
    // The merge below needs both lists sorted and unique, and the stored copy keeps that form for
    // the next call.
    std::sort(Packages.begin(), Packages.end());
    Packages.erase(std::unique(Packages.begin(), Packages.end()), Packages.end());
    const std::vector<std::wstring>& Before = Asset.ReferencedPackages;
    auto Old = Before.begin();
    auto New = Packages.begin();
    // Merges the old and new sorted lists. For example, with Before {A, C} and now {B, C}: A<B, so
    // the asset leaves A's set; B<C, so it joins B's; C equals C and is left alone.
    while (Old != Before.end() || New != Packages.end())
    {
        if (New == Packages.end() || (Old != Before.end() && *Old < *New))
        {
            // operator[] creates an empty set for a path with none yet, and the erase then does
            // nothing.
            Referencers[*Old++].erase(Asset.Object.get());
        }
        else if (Old == Before.end() || *New < *Old)
        {
            Referencers[*New++].insert(Asset.Object.get());
        }
        else
        {
            ++Old;
            ++New;
        }
    }
    // Kept for the next Reindex to diff against.
    Asset.ReferencedPackages = std::move(Packages);
}
} // namespace StandIn
