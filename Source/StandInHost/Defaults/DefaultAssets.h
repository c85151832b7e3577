#pragma once

// Stand-in defaults: one class per host interface, mirroring the interface hierarchy. Every operation a
// default declares answers with NotModeled naming the operation; concrete stand-in wrappers derive from
// these and override only what they model.

#include "StandInHost/Defaults/DefaultObjects.h"
#include "Host/QCW_Assets.h"

namespace StandIn
{
// Declares nothing beyond its two bases. DefaultUBlackboardData and DefaultUStateTree derive from
// it and so reach DefaultUObject through this class.
class DefaultUDataAsset : public virtual Quorify::IQCW_UDataAsset, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;
};

// Because IQCW_UDataTable is a virtual base, any other path to it in a wrapper's hierarchy shares
// this one subobject, provided that path also inherits it virtually.
class DefaultUDataTable : public virtual Quorify::IQCW_UDataTable, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    std::wstring GetTableAsString() const override;
    std::shared_ptr<Quorify::IQCW_UScriptStruct> GetRowStruct() const override;
    void ClearRows() override;
    void SetRowStruct(std::shared_ptr<Quorify::IQCW_UScriptStruct> RowStruct) override;
    // Problems come back through OutProblems, an array the caller owns and passes by non-const
    // reference, rather than through a return value.
    void CreateTableFromCsvText(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutProblems,
                                const std::wstring& CsvText) override;
};

// Reaches DefaultUObject through DefaultUDataAsset. GetKeys fills a caller-owned array of shared
// entry pointers instead of returning one.
class DefaultUBlackboardData : public virtual Quorify::IQCW_UBlackboardData, public DefaultUDataAsset
{
public:
    using DefaultUDataAsset::DefaultUDataAsset;

    void GetKeys(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_FBlackboardEntry>>& OutKeys) const override;
};

// Has no DefaultUObject base and no inherited constructor, so it is default-constructible. It is
// the only class here whose single base is its interface.
class DefaultFBlackboardEntry : public virtual Quorify::IQCW_FBlackboardEntry
{
public:
    std::shared_ptr<Quorify::IQCW_UBlackboardKeyType> GetKeyType() const override;
};

// DefaultUBlackboardKeyType_Enum builds on this class and inherits its constructors in turn, so
// both take the DefaultUObject arguments.
class DefaultUBlackboardKeyType : public virtual Quorify::IQCW_UBlackboardKeyType, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;
};

class DefaultUBlackboardKeyType_Enum : public virtual Quorify::IQCW_UBlackboardKeyType_Enum,
                                       public DefaultUBlackboardKeyType
{
public:
    using DefaultUBlackboardKeyType::DefaultUBlackboardKeyType;

    void SetEnumName(const std::wstring& EnumName) override;
    std::shared_ptr<Quorify::IQCW_UEnum> GetEnumType() const override;
};

// Every visit method takes a callable by const reference. RemapPropertyPaths takes a function that
// maps each old path string to a replacement string.
class DefaultUStateTree : public virtual Quorify::IQCW_UStateTree, public DefaultUDataAsset
{
public:
    using DefaultUDataAsset::DefaultUDataAsset;

    void VisitPropertyBags(const std::function<void(Quorify::IQCW_FInstancedPropertyBag& Bag)>& Visitor) override;
    void VisitStructReferences(const FStructReferenceVisitor& Visitor) override;
    void VisitInstanceStructReferences(const FStructReferenceVisitor& Visitor) override;
    void VisitObjectReferences(const FObjectReferenceVisitor& Visitor) override;
    void RemapPropertyPaths(const std::function<std::wstring(const std::wstring& OldPath)>& Remapper) override;
    void FinalizeReferenceUpdate() override;
};

class DefaultULevelSequence : public virtual Quorify::IQCW_ULevelSequence, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    std::shared_ptr<Quorify::IQCW_UBlueprint> GetDirectorBlueprint() const override;
};

// GetActorsOfClass writes into the caller's OutActors array. DestroyWorld receives the replacement
// world as a shared pointer alongside the bInformEngine flag.
class DefaultUWorld : public virtual Quorify::IQCW_UWorld, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    std::shared_ptr<Quorify::IQCW_ULevel> GetWorldSubobject() const override;
    void GetActorsOfClass(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_AActor>>& OutActors,
                          std::shared_ptr<Quorify::IQCW_UClass> Class) const override;
    void DestroyWorld(bool bInformEngine, std::shared_ptr<Quorify::IQCW_UWorld> NewWorld) override;
};

class DefaultULevel : public virtual Quorify::IQCW_ULevel, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    std::shared_ptr<Quorify::IQCW_UBlueprint> GetLevelScriptBlueprint() const override;
};

// Like DefaultUDataAsset, it adds nothing beyond its interface and DefaultUObject bases.
class DefaultUBehaviorTree : public virtual Quorify::IQCW_UBehaviorTree, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;
};

// Adds nothing beyond its bases, so it has only the behaviour it takes from DefaultUObject.
class DefaultUObjectRedirector : public virtual Quorify::IQCW_UObjectRedirector, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;
};
} // namespace StandIn
