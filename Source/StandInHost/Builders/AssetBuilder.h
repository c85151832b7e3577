#pragma once

// Builds the assets a reference update meets, reading like the scene:
//
//     StandIn::AssetBuilder Assets(Scenario);
//     Assets.DataTable(L"DT_Items", Item).Row(L"Sword", {{L"Count", L"3"}, {L"Rarity", L"NewEnumerator1"}});
//     Assets.Blackboard(L"BB_Guard").EnumKey(L"Mood", Mood);
//     Assets.StateTree(L"ST_Guard").Parameter(L"Mood", Mood.Record(), L"NewEnumerator0").StructReference(Item);
//
// Each asset lives in its own package "/Game/<Name>" and has its engine class (made on first use).

#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Objects/AiAssets.h"
#include "StandInHost/Objects/Assets.h"
#include "StandInHost/Objects/DataTables.h"
#include "StandInHost/Objects/LevelAssets.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace StandIn
{
class DataTableRef
{
public:
    DataTableRef(ObjectRegistry& InRegistry, std::shared_ptr<DataTableRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    // A row with member values by column name (the member's authored name); the other members hold their default.
    DataTableRef& Row(const std::wstring& Name, const std::vector<std::pair<std::wstring, std::wstring>>& Values);

    std::shared_ptr<Quorify::IQCW_UDataTable> Get() const;
    const std::shared_ptr<DataTableRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<DataTableRecord> Data;
};

class BlackboardRef
{
public:
    BlackboardRef(ObjectRegistry& InRegistry, std::shared_ptr<BlackboardRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    // An entry whose key type is an enum key of the enum.
    BlackboardRef& EnumKey(const std::wstring& EntryName, const EnumRef& Enum);
    // An entry of another key type ("BlackboardKeyType_Object").
    BlackboardRef& ObjectKey(const std::wstring& EntryName);
    // The key type of the entry.
    std::shared_ptr<BlackboardKeyTypeRecord> KeyType(const std::wstring& EntryName) const;

    std::shared_ptr<Quorify::IQCW_UBlackboardData> Get() const;
    const std::shared_ptr<BlackboardRecord>& Record() const { return Data; }

private:
    std::shared_ptr<BlackboardKeyTypeRecord> AddKey(const std::wstring& EntryName, const std::wstring& KeyClass);

    ObjectRegistry* Registry;
    std::shared_ptr<BlackboardRecord> Data;
};

class StateTreeRef
{
public:
    StateTreeRef(ObjectRegistry& InRegistry, std::shared_ptr<StateTreeRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    // A value of the state tree's parameter bag (its first bag); ValueType empty for a plain value. The text is
    // taken as it is written.
    StateTreeRef& Parameter(const std::wstring& Name, const std::shared_ptr<EngineObject>& ValueType,
                            const std::wstring& Text,
                            Quorify::EPropertyBagContainerType Container = Quorify::EPropertyBagContainerType::None);
    // A value of a further bag (a node's instance data), started by NewBag.
    StateTreeRef& NewBag();
    StateTreeRef& StructReference(const StructRef& Struct);
    StateTreeRef& InstanceStructReference(const StructRef& Struct);
    StateTreeRef& ObjectReference(const std::shared_ptr<EngineObject>& Object);
    StateTreeRef& PropertyPath(const std::wstring& Path);

    std::shared_ptr<Quorify::IQCW_UStateTree> Get() const;
    const std::shared_ptr<StateTreeRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<StateTreeRecord> Data;
};

class AssetBuilder
{
public:
    explicit AssetBuilder(Scenario& InScenario);
    explicit AssetBuilder(ObjectRegistry& InRegistry);

    // The engine's class of that name in "/Script/<Module>", made on first use below Super.
    ClassRef EngineClass(const std::wstring& Name, const ClassRef& Super, const std::wstring& Module);
    // The engine's base of data assets, "DataAsset"; Blueprint data-asset classes derive from it.
    ClassRef DataAssetBase();

    DataTableRef DataTable(const std::wstring& Name, const StructRef& RowStruct);
    BlackboardRef Blackboard(const std::wstring& Name);
    StateTreeRef StateTree(const std::wstring& Name);
    // A world with its persistent level, in a package of its own ("/Game/<Name>").
    std::shared_ptr<WorldRecord> World(const std::wstring& Name);
    // The world's level-script Blueprint, as the editor makes it: part of the level (its outer is the persistent level)
    // and named after the world, its generated class "<World>_C" in the world's package below Parent.
    BlueprintRef LevelScript(const std::shared_ptr<WorldRecord>& World, const ClassRef& Parent);
    // A level sequence whose director Blueprint is Director (none when null).
    std::shared_ptr<LevelSequenceRecord> LevelSequence(const std::wstring& Name,
                                                       const BlueprintRef* Director = nullptr);
    // A data asset of the class (a class derived from DataAssetBase).
    std::shared_ptr<GenericAssetRecord> DataAsset(const std::wstring& Name, const ClassRef& Class);
    std::shared_ptr<GenericAssetRecord> BehaviorTree(const std::wstring& Name);
    // A redirector left where Target was before it moved.
    std::shared_ptr<GenericAssetRecord> Redirector(const std::wstring& Name,
                                                   const std::shared_ptr<EngineObject>& Target);
    // An asset of a class the core has no kind for (a texture, a sound ...), referring to the objects.
    std::shared_ptr<GenericAssetRecord> OtherAsset(const std::wstring& Name, const ClassRef& Class,
                                                   const std::vector<std::shared_ptr<EngineObject>>& References = {});

private:
    template <typename R>
    std::shared_ptr<R> NewAsset(const std::wstring& Name, const ClassRef& Class);
    std::shared_ptr<GenericAssetRecord> NewGeneric(const std::wstring& Name, const ClassRef& Class, EAssetKind Kind);

    ObjectRegistry& Registry;
};
} // namespace StandIn
