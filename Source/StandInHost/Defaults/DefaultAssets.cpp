#include "StandInHost/Defaults/DefaultAssets.h"

#include "StandInHost/NotModeled.h"

namespace StandIn
{
using namespace Quorify;

// IQCW_UDataTable

std::wstring DefaultUDataTable::GetTableAsString() const
{
    throw NotModeled("IQCW_UDataTable::GetTableAsString");
}

std::shared_ptr<IQCW_UScriptStruct> DefaultUDataTable::GetRowStruct() const
{
    throw NotModeled("IQCW_UDataTable::GetRowStruct");
}

// IQCW_UBlackboardData

void DefaultUBlackboardData::GetKeys(QRFY_TArray<std::shared_ptr<IQCW_FBlackboardEntry>>&) const
{
    // The throw comes first, so the caller's output array is left as it was.
    throw NotModeled("IQCW_UBlackboardData::GetKeys");
}

// IQCW_FBlackboardEntry

std::shared_ptr<IQCW_UBlackboardKeyType> DefaultFBlackboardEntry::GetKeyType() const
{
    throw NotModeled("IQCW_FBlackboardEntry::GetKeyType");
}

// IQCW_UBlackboardKeyType_Enum

void DefaultUBlackboardKeyType_Enum::SetEnumName(const std::wstring&)
{
    // The setter throws as well, so no enum name is recorded.
    throw NotModeled("IQCW_UBlackboardKeyType_Enum::SetEnumName");
}

std::shared_ptr<IQCW_UEnum> DefaultUBlackboardKeyType_Enum::GetEnumType() const
{
    throw NotModeled("IQCW_UBlackboardKeyType_Enum::GetEnumType");
}

// IQCW_UStateTree

void DefaultUStateTree::VisitPropertyBags(const std::function<void(IQCW_FInstancedPropertyBag& Bag)>&)
{
    // The visitor is never invoked; the same holds for the other visit methods below.
    throw NotModeled("IQCW_UStateTree::VisitPropertyBags");
}

void DefaultUStateTree::VisitStructReferences(const FStructReferenceVisitor&)
{
    throw NotModeled("IQCW_UStateTree::VisitStructReferences");
}

void DefaultUStateTree::VisitInstanceStructReferences(const FStructReferenceVisitor&)
{
    throw NotModeled("IQCW_UStateTree::VisitInstanceStructReferences");
}

void DefaultUStateTree::VisitObjectReferences(const FObjectReferenceVisitor&)
{
    throw NotModeled("IQCW_UStateTree::VisitObjectReferences");
}

// The remapping callback is never called, so no property path is changed.
void DefaultUStateTree::RemapPropertyPaths(const std::function<std::wstring(const std::wstring& OldPath)>&)
{
    throw NotModeled("IQCW_UStateTree::RemapPropertyPaths");
}

// IQCW_ULevelSequence

std::shared_ptr<IQCW_UBlueprint> DefaultULevelSequence::GetDirectorBlueprint() const
{
    throw NotModeled("IQCW_ULevelSequence::GetDirectorBlueprint");
}

// IQCW_UWorld

std::shared_ptr<IQCW_ULevel> DefaultUWorld::GetWorldSubobject() const
{
    // No subobject, not even a null one, is returned; callers see the exception.
    throw NotModeled("IQCW_UWorld::GetWorldSubobject");
}

// IQCW_ULevel

std::shared_ptr<IQCW_UBlueprint> DefaultULevel::GetLevelScriptBlueprint() const
{
    throw NotModeled("IQCW_ULevel::GetLevelScriptBlueprint");
}
} // namespace StandIn
