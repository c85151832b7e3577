#pragma once

// Blackboards with their keys, and state trees with the references the editor lets the core visit. Both are data
// assets, as the host interfaces have them.

#include "StandInHost/Defaults/DefaultAssets.h"
#include "StandInHost/Defaults/DefaultProperties.h"
#include "StandInHost/Objects/Assets.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct EnumRecord;
class ObjectRegistry;
struct StructRecord;

// The key type of a blackboard entry (an object inside the blackboard, kept by the registry). An enum key names its
// enum and holds it.
struct BlackboardKeyTypeRecord : AssetRecord
{
    bool bEnumKey = false;
    std::weak_ptr<EnumRecord> EnumType;
    std::wstring EnumName;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

struct BlackboardRecord : AssetRecord
{
    struct Key
    {
        std::wstring EntryName;
        std::weak_ptr<BlackboardKeyTypeRecord> KeyType;
    };
    std::vector<Key> Keys;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class BlackboardData final : public AssetWrapper<DefaultUBlackboardData>
{
public:
    using AssetWrapper::AssetWrapper;

    void GetKeys(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_FBlackboardEntry>>& OutKeys) const override;
};

class BlackboardEntry final : public DefaultFBlackboardEntry
{
public:
    explicit BlackboardEntry(std::weak_ptr<BlackboardKeyTypeRecord> InKeyType) : KeyType(std::move(InKeyType)) {}

    std::shared_ptr<Quorify::IQCW_UBlackboardKeyType> GetKeyType() const override;

private:
    std::weak_ptr<BlackboardKeyTypeRecord> KeyType;
};

class BlackboardKeyType final : public AssetWrapper<DefaultUBlackboardKeyType>
{
public:
    using AssetWrapper::AssetWrapper;
};

// Setting the enum name makes the key hold the enum of that name, as the editor resolves it (empty when there is
// none).
class BlackboardKeyTypeEnum final : public AssetWrapper<DefaultUBlackboardKeyType_Enum>
{
public:
    using AssetWrapper::AssetWrapper;

    void SetEnumName(const std::wstring& EnumName) override;
    std::shared_ptr<Quorify::IQCW_UEnum> GetEnumType() const override;

private:
    BlackboardKeyTypeRecord& Key() const { return static_cast<BlackboardKeyTypeRecord&>(*GetRecord()); }
};

// One value of a property bag: its name, the struct, enum or class of its type (empty for a plain value), its value
// as text, and whether it holds one value of the type or an array or a set of them. The text is what the editor read
// in the entry's type: an enumerator the enum lacks and a member the struct lacks are not kept.
struct PropertyBagEntry
{
    std::wstring Name;
    std::weak_ptr<EngineObject> ValueType;
    std::wstring ValueText;
    Quorify::EPropertyBagContainerType Container = Quorify::EPropertyBagContainerType::None;
};

struct PropertyBagRecord
{
    std::vector<PropertyBagEntry> Entries;
};

class InstancedPropertyBag final : public DefaultFInstancedPropertyBag
{
public:
    explicit InstancedPropertyBag(std::shared_ptr<PropertyBagRecord> InBag) : Bag(std::move(InBag)) {}

    // Each value type once, in entry order.
    std::vector<std::shared_ptr<Quorify::IQCW_UObject>> GetPropertyValueTypes() const override;
    void ReplaceValueType(std::shared_ptr<const Quorify::IQCW_UObject> OldType,
                          std::shared_ptr<Quorify::IQCW_UObject> NewType) override;
    std::vector<std::wstring> GetPropertyNamesOfType(std::shared_ptr<const Quorify::IQCW_UObject> Type) const override;
    void GetValueText(std::wstring& OutText, const std::wstring& Name) const override;
    // Reads the text in the entry's type; a value the type cannot read leaves the entry as it was.
    void SetValueFromText(const std::wstring& Name, const std::wstring& Text) override;
    Quorify::EPropertyBagContainerType GetContainerType(const std::wstring& Name) const override;

private:
    std::shared_ptr<PropertyBagRecord> Bag;
};

// A state tree: its parameter and node property bags, the structs of its nodes and of their instance data, the
// objects its nodes refer to, and the property paths of its bindings. Finalize counts the compiles the editor ran
// after a reference update.
struct StateTreeRecord : AssetRecord
{
    std::vector<std::shared_ptr<PropertyBagRecord>> Bags;
    std::vector<std::weak_ptr<EngineObject>> StructReferences;
    std::vector<std::weak_ptr<EngineObject>> InstanceStructReferences;
    std::vector<std::weak_ptr<EngineObject>> ObjectReferences;
    std::vector<std::wstring> PropertyPaths;
    int32_t Finalizations = 0;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// Each visit is logged ("VisitPropertyBags:ST_Guard" ...) and calls the visitor once per item, in order.
class StateTree final : public AssetWrapper<DefaultUStateTree>
{
public:
    using AssetWrapper::AssetWrapper;

    void VisitPropertyBags(const std::function<void(Quorify::IQCW_FInstancedPropertyBag& Bag)>& Visitor) override;
    void VisitStructReferences(const FStructReferenceVisitor& Visitor) override;
    void VisitInstanceStructReferences(const FStructReferenceVisitor& Visitor) override;
    void VisitObjectReferences(const FObjectReferenceVisitor& Visitor) override;
    void RemapPropertyPaths(const std::function<std::wstring(const std::wstring& OldPath)>& Remapper) override;
    void FinalizeReferenceUpdate() override;

private:
    StateTreeRecord& Tree() const { return static_cast<StateTreeRecord&>(*GetRecord()); }
    void VisitStructs(const wchar_t* Visit, std::vector<std::weak_ptr<EngineObject>>& Structs,
                      const FStructReferenceVisitor& Visitor);
};

// What the editor does to the property-bag values of its state trees when a struct their types use (at any depth) is
// compiled: it reads them again in the new member types, losing what those do not have.
void RereadPropertyBags(const ObjectRegistry& Objects, const StructRecord& Struct);
} // namespace StandIn
