#pragma once

// Asset wrappers: data tables, blackboards, state trees, level sequences, worlds and the assets the core only
// recognises.
// Every wrapper interface is forward-declared and registered with its root in QCW_Fwd.h, so that
// handle comparisons follow the host; add new interfaces there as well.

#include "Host/QCW_Fwd.h"
#include "Host/QCW_Objects.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
// A data asset.
class IQCW_UDataAsset : public virtual IQCW_UObject
{
};

// A data table.
class IQCW_UDataTable : public virtual IQCW_UObject
{
public:
    // The table as CSV text, header first.
    virtual std::wstring GetTableAsString() const = 0;
    // Empty when the table has none.
    virtual std::shared_ptr<IQCW_UScriptStruct> GetRowStruct() const = 0;
    // Empties the table.
    virtual void ClearRows() = 0;
    virtual void SetRowStruct(std::shared_ptr<IQCW_UScriptStruct> RowStruct) = 0;
    // Fills the table from CSV text, header first; one text per problem, none on success.
    virtual void CreateTableFromCsvText(QRFY_TArray<QRFY_FString>& OutProblems, const std::wstring& CsvText) = 0;
};

// A blackboard asset.
class IQCW_UBlackboardData : public virtual IQCW_UDataAsset
{
public:
    virtual void GetKeys(QRFY_TArray<std::shared_ptr<IQCW_FBlackboardEntry>>& OutKeys) const = 0;
};

// One entry of a blackboard.
class IQCW_FBlackboardEntry
{
public:
    virtual ~IQCW_FBlackboardEntry() = default;

    virtual std::shared_ptr<IQCW_UBlackboardKeyType> GetKeyType() const = 0;
};

// The key type of a blackboard entry.
class IQCW_UBlackboardKeyType : public virtual IQCW_UObject
{
};

// An enum key type.
class IQCW_UBlackboardKeyType_Enum : public virtual IQCW_UBlackboardKeyType
{
public:
    virtual void SetEnumName(const std::wstring& EnumName) = 0;
    virtual std::shared_ptr<IQCW_UEnum> GetEnumType() const = 0;
};

// A state tree. Each visit calls the visitor for every item of its kind and applies what the setters and the remapper
// return.
class IQCW_UStateTree : public virtual IQCW_UDataAsset
{
public:
    // A visitor of one struct reference: the referenced struct and a setter that replaces it.
    using FStructReferenceVisitor =
        std::function<void(std::shared_ptr<IQCW_UScriptStruct> Struct,
                           const std::function<void(std::shared_ptr<IQCW_UScriptStruct>)>& SetStruct)>;
    // A visitor of one object reference: the referenced object and a setter that replaces it.
    using FObjectReferenceVisitor =
        std::function<void(std::shared_ptr<IQCW_UObject> Object,
                           const std::function<void(std::shared_ptr<IQCW_UObject>)>& SetObject)>;

    virtual void VisitPropertyBags(const std::function<void(IQCW_FInstancedPropertyBag& Bag)>& Visitor) = 0;
    virtual void VisitStructReferences(const FStructReferenceVisitor& Visitor) = 0;
    virtual void VisitInstanceStructReferences(const FStructReferenceVisitor& Visitor) = 0;
    virtual void VisitObjectReferences(const FObjectReferenceVisitor& Visitor) = 0;
    // An empty answer keeps the path.
    virtual void RemapPropertyPaths(const std::function<std::wstring(const std::wstring& OldPath)>& Remapper) = 0;
    // Called once after the visits above, at the end of the run.
    virtual void FinalizeReferenceUpdate() = 0;
};

// A level sequence.
class IQCW_ULevelSequence : public virtual IQCW_UObject
{
public:
    // Empty when it has none.
    virtual std::shared_ptr<IQCW_UBlueprint> GetDirectorBlueprint() const = 0;
};

// A world.
class IQCW_UWorld : public virtual IQCW_UObject
{
public:
    // The persistent level, or empty.
    virtual std::shared_ptr<IQCW_ULevel> GetWorldSubobject() const = 0;
    virtual void GetActorsOfClass(QRFY_TArray<std::shared_ptr<IQCW_AActor>>& OutActors,
                                  std::shared_ptr<IQCW_UClass> Class) const = 0;
    // Called with false and an empty world.
    virtual void DestroyWorld(bool bInformEngine, std::shared_ptr<IQCW_UWorld> NewWorld) = 0;
};

// A level of a world.
class IQCW_ULevel : public virtual IQCW_UObject
{
public:
    // Empty when it has none.
    virtual std::shared_ptr<IQCW_UBlueprint> GetLevelScriptBlueprint() const = 0;
};

// A behaviour tree.
class IQCW_UBehaviorTree : public virtual IQCW_UObject
{
};

// A redirector left where an asset was moved or renamed.
class IQCW_UObjectRedirector : public virtual IQCW_UObject
{
};
} // namespace Quorify
