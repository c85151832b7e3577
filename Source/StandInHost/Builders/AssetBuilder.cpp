/*
 * Builds assets in the scenario's object registry: data tables with rows, blackboards with keys,
 * state trees with property bags, worlds with level scripts, level sequences and generic assets.
 * Each builder method first finds or makes the engine class the asset needs. It then keeps a new
 * record under its own package "/Game/<Name>" and returns a ref, or the record itself. Refs fill
 * their record through chained calls that return themselves, and Get wraps the record as the
 * matching host interface. Engine classes are looked up by path before being made, so repeated
 * calls share one class record.
 */
#include "StandInHost/Builders/AssetBuilder.h"

#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Scenario.h"

#include "Host/QCW_Assets.h"

#include <stdexcept>

namespace StandIn
{
// DataTableRef

DataTableRef& DataTableRef::Row(const std::wstring& Name,
                                const std::vector<std::pair<std::wstring, std::wstring>>& Values)
{
    // The row is appended before its columns are checked. An expired row struct, or a column that
    // no member fills, throws logic_error and leaves the row in Rows with the values set so far.
    const std::shared_ptr<ScriptStructRecord> RowStruct = Data->RowStruct.lock();
    DataTableRow& Made = Data->Rows.emplace_back();
    Made.Name = Name;
    for (const auto& [Column, Text] : Values)
    {
        const std::shared_ptr<PropertyRecord> Member = RowStruct ? FindTableColumn(*RowStruct, Column) : nullptr;
        if (!Member)
        {
            throw std::logic_error("stand-in builder: no member of the row struct fills that column");
        }
        // Values are keyed by the member's Id, not the column text, and a repeated column
        // overwrites the earlier value.
        Made.Values[Member->Id] = Text;
    }
    return *this;
}

std::shared_ptr<Quorify::IQCW_UDataTable> DataTableRef::Get() const
{
    // The record is upcast to EngineObject before being wrapped as the data-table interface.
    return WrapAs<Quorify::IQCW_UDataTable>(std::shared_ptr<EngineObject>(Data));
}

// BlackboardRef

std::shared_ptr<BlackboardKeyTypeRecord> BlackboardRef::AddKey(const std::wstring& EntryName,
                                                               const std::wstring& KeyClass)
{
    // Finds or makes the BlackboardKeyType base in AIModule, then the given key class under it.
    // The key record is named "<KeyClass>_<EntryName>", e.g. "BlackboardKeyType_Enum_WatchedDoor",
    // with the blackboard as its outer. The registry keeps it, and the blackboard entry refers to
    // it.
    AssetBuilder Assets(*Registry);
    Builder Build(*Registry);
    const ClassRef KeyTypeBase = Assets.EngineClass(L"BlackboardKeyType", Build.Object(), L"AIModule");
    auto KeyType = Registry->Keep(MakeRecord<BlackboardKeyTypeRecord>(KeyClass + L"_" + EntryName, Data));
    KeyType->Class = Assets.EngineClass(KeyClass, KeyTypeBase, L"AIModule").Record();
    Data->Keys.push_back(BlackboardRecord::Key{EntryName, KeyType});
    return KeyType;
}

BlackboardRef& BlackboardRef::EnumKey(const std::wstring& EntryName, const EnumRef& Enum)
{
    // The enum is stored both as a record and by name, so its name can still be read after the
    // enum record changes.
    const std::shared_ptr<BlackboardKeyTypeRecord> KeyType = AddKey(EntryName, L"BlackboardKeyType_Enum");
    KeyType->bEnumKey = true;
    KeyType->EnumType = Enum.Record();
    KeyType->EnumName = Enum.Record()->Name;
    return *this;
}

BlackboardRef& BlackboardRef::ObjectKey(const std::wstring& EntryName)
{
    AddKey(EntryName, L"BlackboardKeyType_Object");
    return *this;
}

// Returns the first entry with this name, so a repeated name reaches only its first key. A key
// record that no longer exists gives null, and no match throws.
std::shared_ptr<BlackboardKeyTypeRecord> BlackboardRef::KeyType(const std::wstring& EntryName) const
{
    for (const BlackboardRecord::Key& Key : Data->Keys)
    {
        if (Key.EntryName == EntryName)
        {
            return Key.KeyType.lock();
        }
    }
    throw std::logic_error("stand-in builder: the blackboard has no entry of that name");
}

std::shared_ptr<Quorify::IQCW_UBlackboardData> BlackboardRef::Get() const
{
    return WrapAs<Quorify::IQCW_UBlackboardData>(std::shared_ptr<EngineObject>(Data));
}

// StateTreeRef

StateTreeRef& StateTreeRef::Parameter(const std::wstring& Name, const std::shared_ptr<EngineObject>& ValueType,
                                      const std::wstring& Text, Quorify::EPropertyBagContainerType Container)
{
    // Parameters go into the last bag, and the first bag is created on demand. After NewBag, later
    // parameters land in the new bag.
    if (Data->Bags.empty())
    {
        NewBag();
    }
    Data->Bags.back()->Entries.push_back(PropertyBagEntry{Name, ValueType, Text, Container});
    return *this;
}

StateTreeRef& StateTreeRef::NewBag()
{
    Data->Bags.push_back(std::make_shared<PropertyBagRecord>());
    return *this;
}

StateTreeRef& StateTreeRef::StructReference(const StructRef& Struct)
{
    Data->StructReferences.push_back(Struct.Record());
    return *this;
}

StateTreeRef& StateTreeRef::InstanceStructReference(const StructRef& Struct)
{
    Data->InstanceStructReferences.push_back(Struct.Record());
    return *this;
}

StateTreeRef& StateTreeRef::ObjectReference(const std::shared_ptr<EngineObject>& Object)
{
    Data->ObjectReferences.push_back(Object);
    return *this;
}

StateTreeRef& StateTreeRef::PropertyPath(const std::wstring& Path)
{
    Data->PropertyPaths.push_back(Path);
    return *this;
}

std::shared_ptr<Quorify::IQCW_UStateTree> StateTreeRef::Get() const
{
    return WrapAs<Quorify::IQCW_UStateTree>(std::shared_ptr<EngineObject>(Data));
}

// AssetBuilder

AssetBuilder::AssetBuilder(Scenario& InScenario) : Registry(InScenario.Objects)
{
}

// Both constructors bind to a registry; the Scenario overload uses the scenario's objects.
AssetBuilder::AssetBuilder(ObjectRegistry& InRegistry) : Registry(InRegistry)
{
}

ClassRef AssetBuilder::EngineClass(const std::wstring& Name, const ClassRef& Super, const std::wstring& Module)
{
    // Looks for "/Script/<Module>.<Name>", e.g. "/Script/Engine.DataTable". An object at that path
    // that is not a class record falls through to making a new native class.
    if (auto Found = std::dynamic_pointer_cast<ClassRecord>(Registry.FindByPath(L"/Script/" + Module + L"." + Name)))
    {
        return ClassRef(Registry, Found);
    }
    return Builder(Registry).NativeClass(Name, Super, Module);
}

ClassRef AssetBuilder::DataAssetBase()
{
    return EngineClass(L"DataAsset", Builder(Registry).Object(), L"Engine");
}

template <typename R>
std::shared_ptr<R> AssetBuilder::NewAsset(const std::wstring& Name, const ClassRef& Class)
{
    // Every asset gets its own package "/Game/<Name>" as its outer, so two assets with one name
    // share that package path.
    auto Made = Registry.Keep(MakeRecord<R>(Name, Builder(Registry).Package(L"/Game/" + Name).Record()));
    Made->Class = Class.Record();
    return Made;
}

std::shared_ptr<GenericAssetRecord> AssetBuilder::NewGeneric(const std::wstring& Name, const ClassRef& Class,
                                                             EAssetKind Kind)
{
    std::shared_ptr<GenericAssetRecord> Made = NewAsset<GenericAssetRecord>(Name, Class);
    Made->Kind = Kind;
    return Made;
}

DataTableRef AssetBuilder::DataTable(const std::wstring& Name, const StructRef& RowStruct)
{
    // The row struct is held weakly, so Row finds no members once the struct is gone.
    auto Made = NewAsset<DataTableRecord>(Name, EngineClass(L"DataTable", Builder(Registry).Object(), L"Engine"));
    Made->RowStruct = RowStruct.Record();
    return DataTableRef(Registry, Made);
}

BlackboardRef AssetBuilder::Blackboard(const std::wstring& Name)
{
    // Blackboards and state trees derive from the DataAsset base of Engine, made on first use.
    const ClassRef Class = EngineClass(L"BlackboardData", DataAssetBase(), L"AIModule");
    return BlackboardRef(Registry, NewAsset<BlackboardRecord>(Name, Class));
}

StateTreeRef AssetBuilder::StateTree(const std::wstring& Name)
{
    const ClassRef Class = EngineClass(L"StateTree", DataAssetBase(), L"StateTreeModule");
    return StateTreeRef(Registry, NewAsset<StateTreeRecord>(Name, Class));
}

std::shared_ptr<WorldRecord> AssetBuilder::World(const std::wstring& Name)
{
    const ClassRef Object = Builder(Registry).Object();
    auto Made = NewAsset<WorldRecord>(Name, Builder(Registry).WorldClass());
    // The world owns one persistent level of class Level, kept in the registry with the world as
    // its outer.
    auto Level = Registry.Keep(MakeRecord<LevelRecord>(L"PersistentLevel", Made));
    Level->Class = EngineClass(L"Level", Object, L"Engine").Record();
    Made->PersistentLevel = Level;
    return Made;
}

BlueprintRef AssetBuilder::LevelScript(const std::shared_ptr<WorldRecord>& World, const ClassRef& Parent)
{
    // Requires the world's level to exist and to have no level script yet; otherwise it throws.
    // The generated class is named after the world with "_C", e.g. "L_Main" becomes "L_Main_C", in
    // the world's outermost package. The Blueprint's outer is the level, and the class and
    // Blueprint are linked both ways.
    const std::shared_ptr<LevelRecord> Level = World->PersistentLevel.lock();
    if (!Level || !Level->LevelScriptBlueprint.expired())
    {
        throw std::logic_error("stand-in builder: the world has no level, or its level has a script already");
    }
    Builder Build(Registry);
    const ClassRef Class =
        Build.BlueprintClass(World->Name + L"_C", Parent, Build.Package(World->Outermost().PathName()));
    auto Made = Registry.Keep(MakeRecord<BlueprintRecord>(World->Name, Level));
    Made->GeneratedClass = Class.Record();
    Class.Record()->GeneratedBy = Made;
    Level->LevelScriptBlueprint = Made;
    return BlueprintRef(Registry, Made);
}

std::shared_ptr<LevelSequenceRecord> AssetBuilder::LevelSequence(const std::wstring& Name, const BlueprintRef* Director)
{
    const ClassRef Class = EngineClass(L"LevelSequence", Builder(Registry).Object(), L"LevelSequence");
    auto Made = NewAsset<LevelSequenceRecord>(Name, Class);
    // Without a director Blueprint, the sequence keeps none.
    if (Director != nullptr)
    {
        Made->DirectorBlueprint = Director->Record();
    }
    return Made;
}

std::shared_ptr<GenericAssetRecord> AssetBuilder::DataAsset(const std::wstring& Name, const ClassRef& Class)
{
    return NewGeneric(Name, Class, EAssetKind::DataAsset);
}

std::shared_ptr<GenericAssetRecord> AssetBuilder::BehaviorTree(const std::wstring& Name)
{
    return NewGeneric(Name, EngineClass(L"BehaviorTree", Builder(Registry).Object(), L"AIModule"),
                      EAssetKind::BehaviorTree);
}

std::shared_ptr<GenericAssetRecord> AssetBuilder::Redirector(const std::wstring& Name,
                                                             const std::shared_ptr<EngineObject>& Target)
{
    std::shared_ptr<GenericAssetRecord> Made =
        NewGeneric(Name, EngineClass(L"ObjectRedirector", Builder(Registry).Object(), L"CoreUObject"),
                   EAssetKind::Redirector);
    // A redirector's single reference is its target.
    Made->References.push_back(Target);
    return Made;
}

std::shared_ptr<GenericAssetRecord> AssetBuilder::OtherAsset(
    const std::wstring& Name, const ClassRef& Class, const std::vector<std::shared_ptr<EngineObject>>& References)
{
    std::shared_ptr<GenericAssetRecord> Made = NewGeneric(Name, Class, EAssetKind::Other);
    // Replaces the reference list with the given objects, in their order.
    Made->References.assign(References.begin(), References.end());
    return Made;
}
} // namespace StandIn
