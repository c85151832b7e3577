/*
 * Gives each method defined here a body that throws NotModeled. The label names the IQCW_
 * interface and method rather than the Default class, so an unanswered call ends at once with a
 * label instead of returning an invented value. No class here keeps state, and no parameter is
 * named, so arguments are never read. Call order therefore has no effect, and each method ends the
 * same way for any input, null pointers and empty strings included. Methods that fill a caller's
 * QRFY_TArray throw before writing to it, and setters store nothing, so no getter can later report
 * what a setter was given.
 */
#include "StandInHost/Defaults/DefaultObjects.h"

#include "StandInHost/NotModeled.h"

namespace StandIn
{
using namespace Quorify;

// IQCW_UObject

std::shared_ptr<IQCW_UObject> DefaultUObject::GetArchetype() const
{
    // No archetype pointer, empty or otherwise, is returned; control leaves through the throw.
    throw NotModeled("IQCW_UObject::GetArchetype");
}

void DefaultUObject::GetArchetypeInstances(QRFY_TArray<std::shared_ptr<IQCW_UObject>>&) const
{
    // The caller's array is left as given because the throw comes before any write, so a reused
    // array keeps its old elements.
    throw NotModeled("IQCW_UObject::GetArchetypeInstances");
}

std::shared_ptr<IQCW_UClass> DefaultUObject::GetClass() const
{
    throw NotModeled("IQCW_UObject::GetClass");
}

int32_t DefaultUObject::GetFlags() const
{
    // Callers get no bit pattern at all, not even a zero mask they could test.
    throw NotModeled("IQCW_UObject::GetFlags");
}

std::shared_ptr<IQCW_UPackage> DefaultUObject::GetPackage() const
{
    throw NotModeled("IQCW_UObject::GetPackage");
}

std::shared_ptr<IQCW_UObject> DefaultUObject::GetOuter() const
{
    throw NotModeled("IQCW_UObject::GetOuter");
}

std::shared_ptr<IQCW_UObject> DefaultUObject::GetMetaDataSource() const
{
    throw NotModeled("IQCW_UObject::GetMetaDataSource");
}

bool DefaultUObject::HasAnyFlags(int32_t) const
{
    // The mask is not tested, so a zero mask throws just as any other mask does.
    throw NotModeled("IQCW_UObject::HasAnyFlags");
}

bool DefaultUObject::IsEditorOnly() const
{
    throw NotModeled("IQCW_UObject::IsEditorOnly");
}

bool DefaultUObject::IsNative() const
{
    throw NotModeled("IQCW_UObject::IsNative");
}

void DefaultUObject::MarkPackageDirty()
{
    // The package's dirty state is not changed.
    throw NotModeled("IQCW_UObject::MarkPackageDirty");
}

bool DefaultUObject::Modify(bool)
{
    // The bool argument is ignored and no bool is returned; a caller branching on the result never
    // reaches either branch.
    throw NotModeled("IQCW_UObject::Modify");
}

void DefaultUObject::PostEditChangeProperty(std::shared_ptr<const IQCW_FProperty>, int32_t)
{
    // Neither the property pointer nor the int32_t is read, so a null property ends the same way.
    throw NotModeled("IQCW_UObject::PostEditChangeProperty");
}

void DefaultUObject::PreEditChange(std::shared_ptr<const IQCW_FProperty>)
{
    // Both edit notifications throw, so a caller that calls PreEditChange first stops there and
    // never reaches PostEditChangeProperty.
    throw NotModeled("IQCW_UObject::PreEditChange");
}

bool DefaultUObject::Rename(const wchar_t*, std::shared_ptr<IQCW_UObject>, ERenameFlags)
{
    // The name pointer is never dereferenced, so a null name and a valid one end alike, and the
    // object's name and outer stay as they were.
    throw NotModeled("IQCW_UObject::Rename");
}

// IQCW_UField

bool DefaultUField::HasMetaData(const std::wstring&) const
{
    // No key lookup happens; an empty key and a key that is present both throw.
    throw NotModeled("IQCW_UField::HasMetaData");
}

std::wstring DefaultUField::GetMetaData(const std::wstring&) const
{
    throw NotModeled("IQCW_UField::GetMetaData");
}

std::shared_ptr<IQCW_UClass> DefaultUField::GetOwnerClass() const
{
    throw NotModeled("IQCW_UField::GetOwnerClass");
}

bool DefaultUField::GetBoolMetaData(const std::wstring&) const
{
    // No text is read or turned into a bool, so callers get neither true nor false for any key.
    throw NotModeled("IQCW_UField::GetBoolMetaData");
}

bool DefaultUField::RequiresListedDefault() const
{
    throw NotModeled("IQCW_UField::RequiresListedDefault");
}

// IQCW_UStruct

std::shared_ptr<IQCW_FProperty> DefaultUStruct::FindPropertyByName(const std::wstring&) const
{
    // No search of the struct's properties takes place, so an absent name throws instead of giving
    // an empty pointer.
    throw NotModeled("IQCW_UStruct::FindPropertyByName");
}

const wchar_t* DefaultUStruct::GetPrefixCPP() const
{
    // No character pointer is handed out, so there is no string lifetime for a caller to manage.
    throw NotModeled("IQCW_UStruct::GetPrefixCPP");
}

std::shared_ptr<IQCW_UStruct> DefaultUStruct::GetSuperStruct() const
{
    throw NotModeled("IQCW_UStruct::GetSuperStruct");
}

// IQCW_UClass

std::shared_ptr<IQCW_UObject> DefaultUClass::GetReparentObject() const
{
    throw NotModeled("IQCW_UClass::GetReparentObject");
}

void DefaultUClass::ApplyPostProcessUpdate(std::shared_ptr<IQCW_UObject>, std::shared_ptr<IQCW_UObject>, int32_t)
{
    // Neither object nor the int32_t is read, and nothing is updated before the throw.
    throw NotModeled("IQCW_UClass::ApplyPostProcessUpdate");
}

std::shared_ptr<IQCW_UFunction> DefaultUClass::FindFunctionByName(const std::wstring&, int32_t) const
{
    // No search is done, so the int32_t argument narrows nothing and an unknown name does not give
    // an empty pointer.
    throw NotModeled("IQCW_UClass::FindFunctionByName");
}

std::shared_ptr<IQCW_UObject> DefaultUClass::FindComponentTemplate(std::shared_ptr<const IQCW_UClass>,
                                                                   const std::wstring&) const
{
    // Both the class filter and the name are ignored.
    throw NotModeled("IQCW_UClass::FindComponentTemplate");
}

void DefaultUClass::GetFunctionNames(QRFY_TArray<QRFY_FString>&) const
{
    // The name array is not appended to, so it keeps any names it held on entry.
    throw NotModeled("IQCW_UClass::GetFunctionNames");
}

std::shared_ptr<IQCW_UClass> DefaultUClass::GetAuthoritativeClass() const
{
    throw NotModeled("IQCW_UClass::GetAuthoritativeClass");
}

std::shared_ptr<IQCW_UObject> DefaultUClass::GetDefaultObject() const
{
    throw NotModeled("IQCW_UClass::GetDefaultObject");
}

std::shared_ptr<IQCW_UObject> DefaultUClass::GetClassGeneratedBy() const
{
    throw NotModeled("IQCW_UClass::GetClassGeneratedBy");
}

std::shared_ptr<IQCW_UObject> DefaultUClass::GetClassDefaultObject(bool) const
{
    // The bool argument selects nothing; true and false both throw.
    throw NotModeled("IQCW_UClass::GetClassDefaultObject");
}

void DefaultUClass::GetDefaultObjectSubobjects(QRFY_TArray<std::shared_ptr<IQCW_UObject>>&) const
{
    // The array passed in is not filled or cleared.
    throw NotModeled("IQCW_UClass::GetDefaultObjectSubobjects");
}

std::shared_ptr<IQCW_UObject> DefaultUClass::GetSecondReparentObject() const
{
    throw NotModeled("IQCW_UClass::GetSecondReparentObject");
}

std::shared_ptr<IQCW_UClass> DefaultUClass::GetSuperClass() const
{
    throw NotModeled("IQCW_UClass::GetSuperClass");
}

bool DefaultUClass::HasAllClassFlags(uint32_t) const
{
    // Every mask, zero included, throws here and in HasAnyClassFlags below, so neither test can
    // gate a branch.
    throw NotModeled("IQCW_UClass::HasAllClassFlags");
}

bool DefaultUClass::HasAnyClassFlags(uint32_t) const
{
    throw NotModeled("IQCW_UClass::HasAnyClassFlags");
}

std::vector<std::shared_ptr<IQCW_FImplementedInterface>> DefaultUClass::GetInterfaces() const
{
    // No vector is returned, not even an empty one, so a loop over the result never starts.
    throw NotModeled("IQCW_UClass::GetInterfaces");
}

bool DefaultUClass::IsChildOf(std::shared_ptr<const IQCW_UClass>) const
{
    // A null class and this class itself both give the throw instead of a yes or no.
    throw NotModeled("IQCW_UClass::IsChildOf");
}

bool DefaultUClass::TestForPropertySpecifiers() const
{
    throw NotModeled("IQCW_UClass::TestForPropertySpecifiers");
}

bool DefaultUClass::IsChildOfInterface() const
{
    throw NotModeled("IQCW_UClass::IsChildOfInterface");
}

bool DefaultUClass::IsInterface() const
{
    throw NotModeled("IQCW_UClass::IsInterface");
}

// IQCW_UBlueprintGeneratedClass

std::vector<std::shared_ptr<IQCW_UActorComponent>> DefaultUBlueprintGeneratedClass::GetComponentTemplates() const
{
    // No vector is produced, so loops over the component templates never begin.
    throw NotModeled("IQCW_UBlueprintGeneratedClass::GetComponentTemplates");
}

std::shared_ptr<IQCW_USimpleConstructionScript> DefaultUBlueprintGeneratedClass::GetSimpleConstructionScript() const
{
    throw NotModeled("IQCW_UBlueprintGeneratedClass::GetSimpleConstructionScript");
}

// IQCW_UWidgetBlueprintGeneratedClass

std::shared_ptr<IQCW_UWidgetTree> DefaultUWidgetBlueprintGeneratedClass::GetWidgetObject() const
{
    throw NotModeled("IQCW_UWidgetBlueprintGeneratedClass::GetWidgetObject");
}

// IQCW_UFunction

uint32_t DefaultUFunction::GetFunctionFlags() const
{
    throw NotModeled("IQCW_UFunction::GetFunctionFlags");
}

bool DefaultUFunction::HasAllFunctionFlags(EFunctionFlags) const
{
    // The enum mask is not read; HasAnyFunctionFlags below ends the same way for every mask.
    throw NotModeled("IQCW_UFunction::HasAllFunctionFlags");
}

bool DefaultUFunction::HasAnyFunctionFlags(EFunctionFlags) const
{
    throw NotModeled("IQCW_UFunction::HasAnyFunctionFlags");
}

bool DefaultUFunction::IsSignatureCompatibleWith(std::shared_ptr<const IQCW_UFunction>) const
{
    // Compatibility is not checked, for a null function or a matching one alike.
    throw NotModeled("IQCW_UFunction::IsSignatureCompatibleWith");
}

// IQCW_UUserDefinedStruct

std::shared_ptr<IQCW_UObject> DefaultUUserDefinedStruct::GetEditorData() const
{
    throw NotModeled("IQCW_UUserDefinedStruct::GetEditorData");
}

// IQCW_UUserDefinedStructEditorData

std::wstring DefaultUUserDefinedStructEditorData::GetToolTip() const
{
    throw NotModeled("IQCW_UUserDefinedStructEditorData::GetToolTip");
}

std::vector<std::shared_ptr<IQCW_FStructVariableDescription>>
DefaultUUserDefinedStructEditorData::GetVariablesDescriptions() const
{
    // No descriptions are gathered, so callers cannot count the struct's variables.
    throw NotModeled("IQCW_UUserDefinedStructEditorData::GetVariablesDescriptions");
}

// IQCW_UEnum

std::wstring DefaultUEnum::GetAuthoredNameStringByIndex(int32_t) const
{
    // Index bounds are never checked: -1, 0 and indexes past NumEnums all throw alike. Because
    // NumEnums itself throws, a loop bounded by it never starts.
    throw NotModeled("IQCW_UEnum::GetAuthoredNameStringByIndex");
}

uint8_t DefaultUEnum::GetCppForm() const
{
    throw NotModeled("IQCW_UEnum::GetCppForm");
}

int32_t DefaultUEnum::GetIndexByNameString(const std::wstring&, int32_t) const
{
    // Neither the name nor the int32_t option is read, so there is no not-found index to compare
    // against.
    throw NotModeled("IQCW_UEnum::GetIndexByNameString");
}

std::wstring DefaultUEnum::GetNameByIndex(int32_t) const
{
    throw NotModeled("IQCW_UEnum::GetNameByIndex");
}

std::wstring DefaultUEnum::GetNameStringByValue(int64_t) const
{
    // The int64_t value is not looked up; any value, listed or not, throws.
    throw NotModeled("IQCW_UEnum::GetNameStringByValue");
}

int64_t DefaultUEnum::GetValueByIndex(int32_t) const
{
    throw NotModeled("IQCW_UEnum::GetValueByIndex");
}

int64_t DefaultUEnum::GetValueByNameString(const std::wstring&, int32_t) const
{
    throw NotModeled("IQCW_UEnum::GetValueByNameString");
}

bool DefaultUEnum::QueryEnumFlag(bool) const
{
    // The bool argument picks nothing, so both values end in the throw.
    throw NotModeled("IQCW_UEnum::QueryEnumFlag");
}

int32_t DefaultUEnum::NumEnums() const
{
    throw NotModeled("IQCW_UEnum::NumEnums");
}

// IQCW_UBlueprint

std::shared_ptr<IQCW_UClass> DefaultUBlueprint::GetGeneratedClass() const
{
    throw NotModeled("IQCW_UBlueprint::GetGeneratedClass");
}

void DefaultUBlueprint::GetAllGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>&) const
{
    // The passed array is left untouched; GetEventGraphs and GetHideCategories below do the same
    // with theirs.
    throw NotModeled("IQCW_UBlueprint::GetAllGraphs");
}

int32_t DefaultUBlueprint::GetBlueprintType() const
{
    throw NotModeled("IQCW_UBlueprint::GetBlueprintType");
}

bool DefaultUBlueprint::IsDeprecated() const
{
    throw NotModeled("IQCW_UBlueprint::IsDeprecated");
}

bool DefaultUBlueprint::GetGenerateConstClass() const
{
    throw NotModeled("IQCW_UBlueprint::GetGenerateConstClass");
}

bool DefaultUBlueprint::GetGenerateAbstractClass() const
{
    throw NotModeled("IQCW_UBlueprint::GetGenerateAbstractClass");
}

void DefaultUBlueprint::GetHideCategories(QRFY_TArray<QRFY_FString>&) const
{
    throw NotModeled("IQCW_UBlueprint::GetHideCategories");
}

std::vector<std::shared_ptr<IQCW_UEdGraph>> DefaultUBlueprint::GetScannedGraphs() const
{
    throw NotModeled("IQCW_UBlueprint::GetScannedGraphs");
}

std::vector<std::shared_ptr<IQCW_UEdGraph>> DefaultUBlueprint::GetFunctionGraphs() const
{
    throw NotModeled("IQCW_UBlueprint::GetFunctionGraphs");
}

std::vector<std::shared_ptr<IQCW_FBPInterfaceDescription>> DefaultUBlueprint::GetImplementedInterfaces() const
{
    throw NotModeled("IQCW_UBlueprint::GetImplementedInterfaces");
}

std::shared_ptr<IQCW_UInheritableComponentHandler> DefaultUBlueprint::GetInheritableComponentHandler(bool)
{
    // Non-const, yet nothing is created or stored whether the bool is true or false.
    throw NotModeled("IQCW_UBlueprint::GetInheritableComponentHandler");
}

std::shared_ptr<IQCW_UObject> DefaultUBlueprint::GetRelatedObject() const
{
    throw NotModeled("IQCW_UBlueprint::GetRelatedObject");
}

uint8_t DefaultUBlueprint::GetStatus() const
{
    throw NotModeled("IQCW_UBlueprint::GetStatus");
}

std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> DefaultUBlueprint::GetNewVariables() const
{
    throw NotModeled("IQCW_UBlueprint::GetNewVariables");
}

std::shared_ptr<IQCW_UClass> DefaultUBlueprint::GetParentClass() const
{
    throw NotModeled("IQCW_UBlueprint::GetParentClass");
}

void DefaultUBlueprint::GetEventGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>&) const
{
    throw NotModeled("IQCW_UBlueprint::GetEventGraphs");
}

void DefaultUBlueprint::ApplyRefreshedObject(std::shared_ptr<IQCW_UObject>)
{
    // The object argument is not applied or kept.
    throw NotModeled("IQCW_UBlueprint::ApplyRefreshedObject");
}

std::shared_ptr<IQCW_USimpleConstructionScript> DefaultUBlueprint::GetSimpleConstructionScript() const
{
    throw NotModeled("IQCW_UBlueprint::GetSimpleConstructionScript");
}

void DefaultUBlueprint::SetParentClass(std::shared_ptr<IQCW_UClass>)
{
    // The parent class is not replaced, so a later GetParentClass call still throws rather than
    // reporting the new class.
    throw NotModeled("IQCW_UBlueprint::SetParentClass");
}

// IQCW_UWidgetBlueprint

std::shared_ptr<IQCW_UWidgetTree> DefaultUWidgetBlueprint::GetWidgetObject() const
{
    throw NotModeled("IQCW_UWidgetBlueprint::GetWidgetObject");
}

// IQCW_AActor

void DefaultAActor::GetComponents(QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>>&, bool) const
{
    // Neither the array nor the bool is used, so the array keeps whatever it held.
    throw NotModeled("IQCW_AActor::GetComponents");
}

void DefaultAActor::RefreshAfterComponentCopy(bool)
{
    // Both copy-completion calls throw, so a sequence calling RefreshAfterComponentCopy and then
    // FinishComponentCopy stops at the first.
    throw NotModeled("IQCW_AActor::RefreshAfterComponentCopy");
}

void DefaultAActor::FinishComponentCopy()
{
    throw NotModeled("IQCW_AActor::FinishComponentCopy");
}

// IQCW_UActorComponent

bool DefaultUActorComponent::QueryComponentFlag() const
{
    throw NotModeled("IQCW_UActorComponent::QueryComponentFlag");
}

void DefaultUActorComponent::SetComponentFlag(bool)
{
    // The flag is not kept, so QueryComponentFlag throws instead of reporting it.
    throw NotModeled("IQCW_UActorComponent::SetComponentFlag");
}

// IQCW_USceneComponent

bool DefaultUSceneComponent::AttachToParent(std::shared_ptr<IQCW_USceneComponent>, int32_t, const std::wstring&)
{
    // Nothing is attached and no bool result is produced; the parent, the int32_t and the socket
    // name go unread.
    throw NotModeled("IQCW_USceneComponent::AttachToParent");
}

std::shared_ptr<IQCW_USceneComponent> DefaultUSceneComponent::GetAttachParent() const
{
    throw NotModeled("IQCW_USceneComponent::GetAttachParent");
}

std::wstring DefaultUSceneComponent::GetAttachSocketName() const
{
    throw NotModeled("IQCW_USceneComponent::GetAttachSocketName");
}

QRFY_FTransform DefaultUSceneComponent::GetRelativeTransform() const
{
    // No QRFY_FTransform is built, so callers get no identity or zero transform to fall back on.
    throw NotModeled("IQCW_USceneComponent::GetRelativeTransform");
}

// IQCW_UPackage

std::shared_ptr<IQCW_UMetaData> DefaultUPackage::GetMetaData() const
{
    throw NotModeled("IQCW_UPackage::GetMetaData");
}

// IQCW_UMetaData

std::wstring DefaultUMetaData::GetValue(std::shared_ptr<const IQCW_UObject>, const std::wstring&) const
{
    // Neither the object nor the key is read, and no value string, empty or not, comes back.
    throw NotModeled("IQCW_UMetaData::GetValue");
}

// IQCW_USimpleConstructionScript

std::vector<std::shared_ptr<IQCW_USCS_Node>> DefaultUSimpleConstructionScript::GetAllNodes() const
{
    // A walk of the construction script stops at its first call, whether it starts here, at
    // GetRootNodes or at GetDefaultSceneRootNode, so GetChildNodes is never reached through it.
    throw NotModeled("IQCW_USimpleConstructionScript::GetAllNodes");
}

std::shared_ptr<IQCW_USCS_Node> DefaultUSimpleConstructionScript::GetDefaultSceneRootNode() const
{
    throw NotModeled("IQCW_USimpleConstructionScript::GetDefaultSceneRootNode");
}

std::vector<std::shared_ptr<IQCW_USCS_Node>> DefaultUSimpleConstructionScript::GetRootNodes() const
{
    throw NotModeled("IQCW_USimpleConstructionScript::GetRootNodes");
}

// IQCW_USCS_Node

std::wstring DefaultUSCS_Node::GetAttachToName() const
{
    throw NotModeled("IQCW_USCS_Node::GetAttachToName");
}

std::vector<std::shared_ptr<IQCW_USCS_Node>> DefaultUSCS_Node::GetChildNodes() const
{
    throw NotModeled("IQCW_USCS_Node::GetChildNodes");
}

std::shared_ptr<IQCW_UClass> DefaultUSCS_Node::GetComponentClass() const
{
    throw NotModeled("IQCW_USCS_Node::GetComponentClass");
}

std::shared_ptr<IQCW_UObject> DefaultUSCS_Node::GetComponentTemplate() const
{
    throw NotModeled("IQCW_USCS_Node::GetComponentTemplate");
}

std::wstring DefaultUSCS_Node::GetParentComponentOrVariableName() const
{
    // No name is formed for either a parent component or a variable, so callers get no empty
    // string to test.
    throw NotModeled("IQCW_USCS_Node::GetParentComponentOrVariableName");
}

std::wstring DefaultUSCS_Node::GetVariableName() const
{
    throw NotModeled("IQCW_USCS_Node::GetVariableName");
}

bool DefaultUSCS_Node::IsParentComponentNative() const
{
    throw NotModeled("IQCW_USCS_Node::IsParentComponentNative");
}

// IQCW_UWidgetTree

std::shared_ptr<IQCW_UWidget> DefaultUWidgetTree::FindWidget(const std::wstring&) const
{
    // The name is not searched, so a missing widget throws instead of giving an empty pointer.
    throw NotModeled("IQCW_UWidgetTree::FindWidget");
}

// IQCW_UWidget

bool DefaultUWidget::GetIsVariable() const
{
    throw NotModeled("IQCW_UWidget::GetIsVariable");
}

// IQCW_UProjectSettings

std::wstring DefaultUProjectSettings::GetNotice() const
{
    // No notice text is read or returned.
    throw NotModeled("IQCW_UProjectSettings::GetNotice");
}
} // namespace StandIn
