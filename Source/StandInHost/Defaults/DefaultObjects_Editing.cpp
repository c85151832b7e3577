// NotModeled answers of the object, property and engine operations that Blueprint refreshes, property records and
// component copies call.

#include "StandInHost/Defaults/DefaultEngine.h"
#include "StandInHost/Defaults/DefaultObjects.h"
#include "StandInHost/Defaults/DefaultProperties.h"

#include "StandInHost/NotModeled.h"

namespace StandIn
{
using namespace Quorify;

// The parameter is unnamed because the body only throws. Nothing about the object changes before
// the exception leaves.
void DefaultUObject::SetFlags(int32_t)
{
    throw NotModeled("IQCW_UObject::SetFlags");
}

void DefaultUObject::PostEditChange()
{
    throw NotModeled("IQCW_UObject::PostEditChange");
}

// The message names the interface operation rather than this class, so it points at what a wrapper
// must override.
void DefaultUBlueprintGeneratedClass::SetSuperStruct(std::shared_ptr<IQCW_UStruct>)
{
    throw NotModeled("IQCW_UBlueprintGeneratedClass::SetSuperStruct");
}

void DefaultUBlueprint::SetSimpleConstructionScript(std::shared_ptr<IQCW_USimpleConstructionScript>)
{
    throw NotModeled("IQCW_UBlueprint::SetSimpleConstructionScript");
}

// Out-parameter methods such as this throw before writing anything, so the caller's pointer keeps
// whatever it held.
void DefaultAActor::GetRootComponent(std::shared_ptr<IQCW_UActorComponent>&) const
{
    throw NotModeled("IQCW_AActor::GetRootComponent");
}

void DefaultAActor::PostEditMove(bool)
{
    throw NotModeled("IQCW_AActor::PostEditMove");
}

void DefaultAActor::PostPropertiesCopied()
{
    throw NotModeled("IQCW_AActor::PostPropertiesCopied");
}

// No return statement is needed in a non-void body whose only exit is the throw.
int32_t DefaultUActorComponent::GetCreationMethod() const
{
    throw NotModeled("IQCW_UActorComponent::GetCreationMethod");
}

// Const queries throw as well, so a caller probing a component has to catch NotModeled or use a
// wrapper that overrides this.
void DefaultUActorComponent::GetUCSModifiedProperties(std::set<std::shared_ptr<const IQCW_FProperty>>&) const
{
    throw NotModeled("IQCW_UActorComponent::GetUCSModifiedProperties");
}

void DefaultUActorComponent::GetOwner(std::shared_ptr<IQCW_AActor>&) const
{
    throw NotModeled("IQCW_UActorComponent::GetOwner");
}

bool DefaultUActorComponent::IsCreatedByConstructionScript() const
{
    throw NotModeled("IQCW_UActorComponent::IsCreatedByConstructionScript");
}

bool DefaultUActorComponent::IsRegistered() const
{
    throw NotModeled("IQCW_UActorComponent::IsRegistered");
}

void DefaultUActorComponent::UnregisterComponent()
{
    throw NotModeled("IQCW_UActorComponent::UnregisterComponent");
}

void DefaultUActorComponent::RegisterComponent()
{
    throw NotModeled("IQCW_UActorComponent::RegisterComponent");
}

// Node validation is not modelled, so any call through a plain default fails here.
void DefaultUSimpleConstructionScript::ValidateNodes()
{
    throw NotModeled("IQCW_USimpleConstructionScript::ValidateNodes");
}

void DefaultUSimpleConstructionScript::FindSCSNode(std::shared_ptr<IQCW_USCS_Node>&, const std::wstring&) const
{
    throw NotModeled("IQCW_USimpleConstructionScript::FindSCSNode");
}

void DefaultUInheritableComponentHandler::GetOverridenComponentTemplate(std::shared_ptr<IQCW_UActorComponent>&,
                                                                        std::shared_ptr<IQCW_FComponentKey>) const
{
    throw NotModeled("IQCW_UInheritableComponentHandler::GetOverridenComponentTemplate");
}

void DefaultUInheritableComponentHandler::CreateOverridenComponentTemplate(std::shared_ptr<IQCW_UActorComponent>&,
                                                                           std::shared_ptr<IQCW_FComponentKey>)
{
    throw NotModeled("IQCW_UInheritableComponentHandler::CreateOverridenComponentTemplate");
}

// Even this validity test throws, so code that checks keys before using them fails here, not at
// the later use.
bool DefaultFComponentKey::IsValid() const
{
    throw NotModeled("IQCW_FComponentKey::IsValid");
}

// Text import into a container and the comparison below both throw, so property records built on
// DefaultFProperty need overrides for these two.
void DefaultFProperty::ImportText_InContainer(const std::wstring&, std::shared_ptr<IQCW_UObject>,
                                              std::shared_ptr<IQCW_UObject>, int32_t) const
{
    throw NotModeled("IQCW_FProperty::ImportText_InContainer");
}

bool DefaultFProperty::Identical_InContainer(std::shared_ptr<const IQCW_UObject>, std::shared_ptr<const IQCW_UObject>,
                                             int32_t) const
{
    throw NotModeled("IQCW_FProperty::Identical_InContainer");
}

// Each FSubobjectData query, including the child listing, throws NotModeled with its own method
// name.
std::shared_ptr<IQCW_UObject> DefaultFSubobjectData::GetObjectForBlueprint(std::shared_ptr<IQCW_UBlueprint>) const
{
    throw NotModeled("IQCW_FSubobjectData::GetObjectForBlueprint");
}

std::shared_ptr<IQCW_UObject> DefaultFSubobjectData::GetObject(bool) const
{
    throw NotModeled("IQCW_FSubobjectData::GetObject");
}

void DefaultFSubobjectData::GetChildren(QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>>&) const
{
    throw NotModeled("IQCW_FSubobjectData::GetChildren");
}

// The DefaultEngine messages name IQCW_OstrelEngine, so search for that name, not DefaultEngine,
// when tracing one back here.
bool DefaultEngine::CanHaveConstructionScript(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::CanHaveConstructionScript");
}

std::shared_ptr<IQCW_USimpleConstructionScript> DefaultEngine::CreateConstructionScript(std::shared_ptr<IQCW_UClass>,
                                                                                       const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::CreateConstructionScript");
}

void DefaultEngine::RemoveVariableNodes(std::shared_ptr<IQCW_UBlueprint>, const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::RemoveVariableNodes");
}

void DefaultEngine::RemoveMemberVariable(std::shared_ptr<IQCW_UBlueprint>, const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::RemoveMemberVariable");
}

std::shared_ptr<IQCW_UEdGraph> DefaultEngine::FindUserConstructionScript(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::FindUserConstructionScript");
}

void DefaultEngine::GatherSubobjectData(std::shared_ptr<IQCW_UObject>,
                                        QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>>&)
{
    throw NotModeled("IQCW_OstrelEngine::GatherSubobjectData");
}

// Both component-key builders throw before writing to the key out reference.
void DefaultEngine::MakeComponentKeyFromSCSNode(std::shared_ptr<IQCW_FComponentKey>&, std::shared_ptr<IQCW_USCS_Node>)
{
    throw NotModeled("IQCW_OstrelEngine::MakeComponentKeyFromSCSNode");
}

void DefaultEngine::MakeComponentKeyFromUCSNode(std::shared_ptr<IQCW_FComponentKey>&, std::shared_ptr<IQCW_UBlueprint>,
                                                std::shared_ptr<IQCW_UK2Node_AddComponent>)
{
    throw NotModeled("IQCW_OstrelEngine::MakeComponentKeyFromUCSNode");
}

void DefaultEngine::FindMatchingComponent(std::shared_ptr<IQCW_UActorComponent>&, std::shared_ptr<IQCW_UActorComponent>,
                                          std::shared_ptr<IQCW_AActor>)
{
    throw NotModeled("IQCW_OstrelEngine::FindMatchingComponent");
}

// The last engine operation here. Like the rest, it throws rather than returning, so a
// notification has no side effect when not overridden.
void DefaultEngine::NotifyBlueprintDefaultsChanged(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::NotifyBlueprintDefaultsChanged");
}
} // namespace StandIn
