// NotModeled answers of the object, property, asset and engine operations that reference updating and Blueprint
// post-processing call.

#include "StandInHost/Defaults/DefaultAssets.h"
#include "StandInHost/Defaults/DefaultEngine.h"
#include "StandInHost/Defaults/DefaultObjects.h"
#include "StandInHost/Defaults/DefaultProperties.h"

#include "StandInHost/NotModeled.h"

namespace StandIn
{
using namespace Quorify;

// Throws before touching the out-array, so a caller that catches NotModeled finds the array
// exactly as it passed it in. Like every throw in this file, the message names the interface
// operation (IQCW_UObject here) rather than the Default class.
void DefaultUObject::GetDefaultSubobjects(QRFY_TArray<std::shared_ptr<IQCW_UObject>>&) const
{
    throw NotModeled("IQCW_UObject::GetDefaultSubobjects");
}

// Any mask, whatever its bits, throws. No flag test is ever answered true or false.
bool DefaultUObject::TestObjectFlags(int32_t) const
{
    throw NotModeled("IQCW_UObject::TestObjectFlags");
}

// The out-string keeps whatever it held on entry when this throws.
void DefaultUClass::GetConfigName(std::wstring&) const
{
    throw NotModeled("IQCW_UClass::GetConfigName");
}

// The throw comes before anything in the Blueprint changes.
void DefaultUBlueprint::PreReparent()
{
    throw NotModeled("IQCW_UBlueprint::PreReparent");
}

// The actor is not destroyed and nothing else happens. The caller gets the exception instead of a
// silent no-op.
void DefaultAActor::Destroy()
{
    throw NotModeled("IQCW_AActor::Destroy");
}

// The bool argument is never read, so both values throw the same NotModeled.
void DefaultUActorComponent::DestroyComponent(bool)
{
    throw NotModeled("IQCW_UActorComponent::DestroyComponent");
}

// No location is produced, not even a zero vector. An unmodeled component cannot report a position
// it does not have.
QRFY_FVector DefaultUSceneComponent::GetRelativeLocation() const
{
    throw NotModeled("IQCW_USceneComponent::GetRelativeLocation");
}

// As with the location, no rotation is returned, not even an identity quaternion.
QRFY_FQuat DefaultUSceneComponent::GetRelativeRotation() const
{
    throw NotModeled("IQCW_USceneComponent::GetRelativeRotation");
}

// None of the location, the int32_t argument or the rotation is read before the throw.
void DefaultUSceneComponent::SetRelativeLocationAndRotation(const QRFY_FVector&, int32_t, const QRFY_FQuat&)
{
    throw NotModeled("IQCW_USceneComponent::SetRelativeLocationAndRotation");
}

void DefaultUMetaData::SetValue(std::shared_ptr<const IQCW_UObject>, const std::wstring&, const std::wstring&)
{
    throw NotModeled("IQCW_UMetaData::SetValue");
}

// GetBlueprint and GetSCS both throw. A walk from a node to its construction script and on to its
// Blueprint stops at the first step a wrapper leaves unmodeled.
std::shared_ptr<IQCW_UBlueprint> DefaultUSimpleConstructionScript::GetBlueprint() const
{
    throw NotModeled("IQCW_USimpleConstructionScript::GetBlueprint");
}

// The node is neither removed nor notified.
void DefaultUSimpleConstructionScript::RemoveNode(std::shared_ptr<IQCW_USCS_Node>)
{
    throw NotModeled("IQCW_USimpleConstructionScript::RemoveNode");
}

std::shared_ptr<IQCW_USimpleConstructionScript> DefaultUSCS_Node::GetSCS() const
{
    throw NotModeled("IQCW_USCS_Node::GetSCS");
}

void DefaultUSCS_Node::NotifyRemoved()
{
    throw NotModeled("IQCW_USCS_Node::NotifyRemoved");
}

// This is declared with the other DefaultFProperty members in DefaultProperties.h. Like them it
// throws for any flag bits passed.
void DefaultFProperty::SetFlagValue(uint64_t)
{
    throw NotModeled("IQCW_FProperty::SetFlagValue");
}

// It is const, as the interface declares it. The container, value and index are never read before
// the throw.
void DefaultFObjectPropertyBase::SetObjectPropertyValue_InContainer(std::shared_ptr<IQCW_UObject>,
                                                                    std::shared_ptr<IQCW_UObject>, int32_t) const
{
    throw NotModeled("IQCW_FObjectPropertyBase::SetObjectPropertyValue_InContainer");
}

std::shared_ptr<IQCW_FEdGraphPinType> DefaultFBPVariableDescription::GetVarType() const
{
    throw NotModeled("IQCW_FBPVariableDescription::GetVarType");
}

void DefaultFBPVariableDescription::SetDefaultValue(const std::wstring&)
{
    throw NotModeled("IQCW_FBPVariableDescription::SetDefaultValue");
}

// No guid is produced.
FHostGuid DefaultFBPVariableDescription::GetVarGuid() const
{
    throw NotModeled("IQCW_FBPVariableDescription::GetVarGuid");
}

// ClearRows, SetRowStruct and CreateTableFromCsvText each throw before changing anything, so a
// sequence of them stops at the first unmodeled call.
void DefaultUDataTable::ClearRows()
{
    throw NotModeled("IQCW_UDataTable::ClearRows");
}

void DefaultUDataTable::SetRowStruct(std::shared_ptr<IQCW_UScriptStruct>)
{
    throw NotModeled("IQCW_UDataTable::SetRowStruct");
}

// The out-array of strings is left as the caller passed it.
void DefaultUDataTable::CreateTableFromCsvText(QRFY_TArray<QRFY_FString>&, const std::wstring&)
{
    throw NotModeled("IQCW_UDataTable::CreateTableFromCsvText");
}

void DefaultUStateTree::FinalizeReferenceUpdate()
{
    throw NotModeled("IQCW_UStateTree::FinalizeReferenceUpdate");
}

// The out-array of actors is left untouched, whatever class is passed.
void DefaultUWorld::GetActorsOfClass(QRFY_TArray<std::shared_ptr<IQCW_AActor>>&, std::shared_ptr<IQCW_UClass>) const
{
    throw NotModeled("IQCW_UWorld::GetActorsOfClass");
}

void DefaultUWorld::DestroyWorld(bool, std::shared_ptr<IQCW_UWorld>)
{
    throw NotModeled("IQCW_UWorld::DestroyWorld");
}

// The DefaultEngine throws name IQCW_OstrelEngine, the interface, not DefaultEngine.
void DefaultEngine::RenameGraph(std::shared_ptr<IQCW_UEdGraph>, const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::RenameGraph");
}

std::wstring DefaultEngine::GetUniqueNameSuffix()
{
    throw NotModeled("IQCW_OstrelEngine::GetUniqueNameSuffix");
}

// The out-array stays as passed, and the bool flag is never read.
void DefaultEngine::GetDerivedClasses(std::shared_ptr<IQCW_UClass>, QRFY_TArray<std::shared_ptr<IQCW_UClass>>&, bool)
{
    throw NotModeled("IQCW_OstrelEngine::GetDerivedClasses");
}

// No lookup happens, so the call never answers null for an object it cannot find; it throws
// instead.
std::shared_ptr<IQCW_UObject> DefaultEngine::FindObjectByName(std::shared_ptr<IQCW_UObject>, int32_t,
                                                             const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::FindObjectByName");
}

void DefaultEngine::RemoveImplementedInterface(std::shared_ptr<IQCW_UObject>, const std::wstring&, bool)
{
    throw NotModeled("IQCW_OstrelEngine::RemoveImplementedInterface");
}

void DefaultEngine::ChangeSubobjectClass(std::shared_ptr<IQCW_FSubobjectDataHandle>, std::shared_ptr<IQCW_UClass>)
{
    throw NotModeled("IQCW_OstrelEngine::ChangeSubobjectClass");
}

std::wstring DefaultEngine::GetPackageFilename(std::shared_ptr<const IQCW_UObject>)
{
    throw NotModeled("IQCW_OstrelEngine::GetPackageFilename");
}
} // namespace StandIn
