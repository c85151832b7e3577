#include "StandInHost/Defaults/DefaultProperties.h"

#include "StandInHost/NotModeled.h"

namespace StandIn
{
using namespace Quorify;

// IQCW_FField

bool DefaultFField::HasMetaData(const std::wstring&) const
{
    // Every key throws. No metadata lookup is made.
    throw NotModeled("IQCW_FField::HasMetaData");
}

// Throws instead of returning an empty FMetaDataMap, so an unmodeled field is never mistaken for
// one without metadata.
FMetaDataMap DefaultFField::GetMetaDataMap() const
{
    throw NotModeled("IQCW_FField::GetMetaDataMap");
}

// Neither true nor false is answered.
bool DefaultFField::IsNative() const
{
    throw NotModeled("IQCW_FField::IsNative");
}

// Other is never read, because the throw comes first.
bool DefaultFField::IsLessThan(const IQCW_FField&) const
{
    throw NotModeled("IQCW_FField::IsLessThan");
}

// IQCW_FProperty

void DefaultFProperty::ExportText_InContainer(std::wstring&, std::shared_ptr<const IQCW_UObject>, int32_t) const
{
    // OutText keeps whatever it held on entry, so a caller that catches NotModeled must not treat
    // it as exported text.
    throw NotModeled("IQCW_FProperty::ExportText_InContainer");
}

std::wstring DefaultFProperty::GetAuthoredName() const
{
    throw NotModeled("IQCW_FProperty::GetAuthoredName");
}

int32_t DefaultFProperty::GetBlueprintReplicationCondition() const
{
    throw NotModeled("IQCW_FProperty::GetBlueprintReplicationCondition");
}

// The extended-type out-pointer is never written through, and the flags are never read.
std::wstring DefaultFProperty::GetCPPType(std::wstring*, uint32_t) const
{
    throw NotModeled("IQCW_FProperty::GetCPPType");
}

// GetName and GetNameCPP each throw on their own. Overriding one leaves the other still unmodeled.
std::wstring DefaultFProperty::GetName() const
{
    throw NotModeled("IQCW_FProperty::GetName");
}

std::wstring DefaultFProperty::GetNameCPP() const
{
    throw NotModeled("IQCW_FProperty::GetNameCPP");
}

std::shared_ptr<IQCW_UObject> DefaultFProperty::GetOwnerUObject() const
{
    throw NotModeled("IQCW_FProperty::GetOwnerUObject");
}

std::shared_ptr<IQCW_UStruct> DefaultFProperty::GetOwnerStruct() const
{
    throw NotModeled("IQCW_FProperty::GetOwnerStruct");
}

std::shared_ptr<IQCW_UPropertyWrapper> DefaultFProperty::GetUPropertyWrapper() const
{
    throw NotModeled("IQCW_FProperty::GetUPropertyWrapper");
}

uint64_t DefaultFProperty::GetPropertyFlags() const
{
    throw NotModeled("IQCW_FProperty::GetPropertyFlags");
}

std::wstring DefaultFProperty::GetRepNotifyFunc() const
{
    throw NotModeled("IQCW_FProperty::GetRepNotifyFunc");
}

// HasAllPropertyFlags and HasAnyPropertyFlags do not go through GetPropertyFlags. Each throws for
// any mask, so a wrapper that models only GetPropertyFlags still fails on these.
bool DefaultFProperty::HasAllPropertyFlags(uint64_t) const
{
    throw NotModeled("IQCW_FProperty::HasAllPropertyFlags");
}

bool DefaultFProperty::HasAnyPropertyFlags(uint64_t) const
{
    throw NotModeled("IQCW_FProperty::HasAnyPropertyFlags");
}

// No shared pointer to this property is made.
std::shared_ptr<const IQCW_FProperty> DefaultFProperty::AsShared() const
{
    throw NotModeled("IQCW_FProperty::AsShared");
}

// IQCW_FNumericProperty

bool DefaultFNumericProperty::IsFloatingPoint() const
{
    throw NotModeled("IQCW_FNumericProperty::IsFloatingPoint");
}

bool DefaultFNumericProperty::IsInteger() const
{
    throw NotModeled("IQCW_FNumericProperty::IsInteger");
}

// IQCW_FByteProperty

std::shared_ptr<IQCW_UEnum> DefaultFByteProperty::GetEnum() const
{
    // The message names IQCW_FByteProperty, so it is told apart from IQCW_FEnumProperty::GetEnum
    // below, although both classes declare the same method.
    throw NotModeled("IQCW_FByteProperty::GetEnum");
}

// IQCW_FEnumProperty

std::shared_ptr<IQCW_UEnum> DefaultFEnumProperty::GetEnum() const
{
    throw NotModeled("IQCW_FEnumProperty::GetEnum");
}

// IQCW_FObjectPropertyBase

std::shared_ptr<IQCW_UClass> DefaultFObjectPropertyBase::GetPropertyClass() const
{
    throw NotModeled("IQCW_FObjectPropertyBase::GetPropertyClass");
}

// IQCW_FObjectProperty

std::shared_ptr<IQCW_UObject> DefaultFObjectProperty::GetObjectValue(std::shared_ptr<const IQCW_UObject>,
                                                                     int32_t) const
{
    // DefaultFClassProperty derives from DefaultFObjectProperty and inherits this body. A class
    // property wrapper that does not override it therefore reports
    // IQCW_FObjectProperty::GetObjectValue.
    throw NotModeled("IQCW_FObjectProperty::GetObjectValue");
}

// IQCW_FClassProperty

std::shared_ptr<IQCW_UClass> DefaultFClassProperty::GetMetaClass() const
{
    // The class and soft-class properties each name their own interface here, even though both
    // methods share the name GetMetaClass.
    throw NotModeled("IQCW_FClassProperty::GetMetaClass");
}

// IQCW_FSoftClassProperty

std::shared_ptr<IQCW_UClass> DefaultFSoftClassProperty::GetMetaClass() const
{
    throw NotModeled("IQCW_FSoftClassProperty::GetMetaClass");
}

// IQCW_FInterfaceProperty

std::shared_ptr<IQCW_UClass> DefaultFInterfaceProperty::GetInterfaceClass() const
{
    throw NotModeled("IQCW_FInterfaceProperty::GetInterfaceClass");
}

// IQCW_FStructProperty

std::shared_ptr<IQCW_UScriptStruct> DefaultFStructProperty::GetStruct() const
{
    throw NotModeled("IQCW_FStructProperty::GetStruct");
}

// IQCW_FArrayProperty

std::wstring DefaultFArrayProperty::GetCPPTypeCustom(std::wstring*, uint32_t, const std::wstring&,
                                                     const std::wstring&) const
{
    // The array, set and map GetCPPTypeCustom bodies each throw with their own interface name.
    // None reads the type texts it is given or writes OutExtendedTypeText.
    throw NotModeled("IQCW_FArrayProperty::GetCPPTypeCustom");
}

std::shared_ptr<IQCW_FProperty> DefaultFArrayProperty::GetInner() const
{
    throw NotModeled("IQCW_FArrayProperty::GetInner");
}

// IQCW_FSetProperty

std::wstring DefaultFSetProperty::GetCPPTypeCustom(std::wstring*, uint32_t, const std::wstring&,
                                                   const std::wstring&) const
{
    throw NotModeled("IQCW_FSetProperty::GetCPPTypeCustom");
}

std::shared_ptr<IQCW_FProperty> DefaultFSetProperty::GetElementProp() const
{
    throw NotModeled("IQCW_FSetProperty::GetElementProp");
}

// IQCW_FMapProperty

std::wstring DefaultFMapProperty::GetCPPTypeCustom(std::wstring*, uint32_t, const std::wstring&, const std::wstring&,
                                                   const std::wstring&, const std::wstring&) const
{
    // The map variant takes key and value texts separately but, like the others, reads none of
    // them.
    throw NotModeled("IQCW_FMapProperty::GetCPPTypeCustom");
}

std::shared_ptr<IQCW_FProperty> DefaultFMapProperty::GetKeyProp() const
{
    throw NotModeled("IQCW_FMapProperty::GetKeyProp");
}

std::shared_ptr<IQCW_FProperty> DefaultFMapProperty::GetValueProp() const
{
    throw NotModeled("IQCW_FMapProperty::GetValueProp");
}

// IQCW_FMulticastDelegateProperty

std::shared_ptr<IQCW_UFunction> DefaultFMulticastDelegateProperty::GetSignatureFunction() const
{
    throw NotModeled("IQCW_FMulticastDelegateProperty::GetSignatureFunction");
}

// IQCW_UPropertyWrapper

std::shared_ptr<const IQCW_FProperty> DefaultUPropertyWrapper::GetProperty() const
{
    throw NotModeled("IQCW_UPropertyWrapper::GetProperty");
}

// IQCW_FInstancedPropertyBag

std::vector<std::shared_ptr<IQCW_UObject>> DefaultFInstancedPropertyBag::GetPropertyValueTypes() const
{
    // Returns no list, not even an empty vector.
    throw NotModeled("IQCW_FInstancedPropertyBag::GetPropertyValueTypes");
}

void DefaultFInstancedPropertyBag::ReplaceValueType(std::shared_ptr<const IQCW_UObject>,
                                                    std::shared_ptr<IQCW_UObject>)
{
    // Neither type pointer is read, so no bag entry's value type changes.
    throw NotModeled("IQCW_FInstancedPropertyBag::ReplaceValueType");
}

std::vector<std::wstring> DefaultFInstancedPropertyBag::GetPropertyNamesOfType(
    std::shared_ptr<const IQCW_UObject>) const
{
    throw NotModeled("IQCW_FInstancedPropertyBag::GetPropertyNamesOfType");
}

// OutText stays as passed.
void DefaultFInstancedPropertyBag::GetValueText(std::wstring&, const std::wstring&) const
{
    throw NotModeled("IQCW_FInstancedPropertyBag::GetValueText");
}

void DefaultFInstancedPropertyBag::SetValueFromText(const std::wstring&, const std::wstring&)
{
    throw NotModeled("IQCW_FInstancedPropertyBag::SetValueFromText");
}

EPropertyBagContainerType DefaultFInstancedPropertyBag::GetContainerType(const std::wstring&) const
{
    // No container kind is reported, not even EPropertyBagContainerType::None.
    throw NotModeled("IQCW_FInstancedPropertyBag::GetContainerType");
}

// IQCW_FBPVariableDescription

std::wstring DefaultFBPVariableDescription::GetDefaultValue() const
{
    // The Blueprint and struct variable descriptions are separate defaults, so each of
    // GetDefaultValue and GetVarName has two bodies with distinct messages.
    throw NotModeled("IQCW_FBPVariableDescription::GetDefaultValue");
}

std::wstring DefaultFBPVariableDescription::GetVarName() const
{
    throw NotModeled("IQCW_FBPVariableDescription::GetVarName");
}

// IQCW_FStructVariableDescription

std::wstring DefaultFStructVariableDescription::GetDefaultValue() const
{
    throw NotModeled("IQCW_FStructVariableDescription::GetDefaultValue");
}

std::wstring DefaultFStructVariableDescription::GetVarName() const
{
    throw NotModeled("IQCW_FStructVariableDescription::GetVarName");
}

std::shared_ptr<IQCW_UObject> DefaultFStructVariableDescription::GetSubCategoryObject() const
{
    throw NotModeled("IQCW_FStructVariableDescription::GetSubCategoryObject");
}

// The value is never stored, so a later GetDefaultValue throws rather than returning it.
void DefaultFStructVariableDescription::SetDefaultValue(const std::wstring&)
{
    throw NotModeled("IQCW_FStructVariableDescription::SetDefaultValue");
}

void DefaultFStructVariableDescription::SetSubCategoryObject(std::shared_ptr<IQCW_UObject>)
{
    throw NotModeled("IQCW_FStructVariableDescription::SetSubCategoryObject");
}

std::shared_ptr<IQCW_UObject> DefaultFStructVariableDescription::GetValueSubCategoryObject() const
{
    throw NotModeled("IQCW_FStructVariableDescription::GetValueSubCategoryObject");
}

void DefaultFStructVariableDescription::SetValueSubCategoryObject(std::shared_ptr<IQCW_UObject>)
{
    throw NotModeled("IQCW_FStructVariableDescription::SetValueSubCategoryObject");
}

// IQCW_FImplementedInterface

std::shared_ptr<IQCW_UClass> DefaultFImplementedInterface::GetInterfaceClass() const
{
    throw NotModeled("IQCW_FImplementedInterface::GetInterfaceClass");
}

// IQCW_FBPInterfaceDescription

void DefaultFBPInterfaceDescription::GetGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>&) const
{
    // OutGraphs is left as the caller passed it.
    throw NotModeled("IQCW_FBPInterfaceDescription::GetGraphs");
}

std::shared_ptr<IQCW_UClass> DefaultFBPInterfaceDescription::GetInterfaceClass() const
{
    throw NotModeled("IQCW_FBPInterfaceDescription::GetInterfaceClass");
}

void DefaultFBPInterfaceDescription::SetInterfaceClass(std::shared_ptr<IQCW_UClass>)
{
    throw NotModeled("IQCW_FBPInterfaceDescription::SetInterfaceClass");
}

// IQCW_FSubobjectDataHandle

std::shared_ptr<IQCW_FSubobjectData> DefaultFSubobjectDataHandle::GetData() const
{
    // No handle is resolved to data.
    throw NotModeled("IQCW_FSubobjectDataHandle::GetData");
}

// IQCW_FSubobjectData

std::wstring DefaultFSubobjectData::GetVariableName() const
{
    throw NotModeled("IQCW_FSubobjectData::GetVariableName");
}
} // namespace StandIn
