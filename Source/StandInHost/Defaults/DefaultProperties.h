/*
 * Declares the property-side default classes. Each inherits its Quorify interface virtually and
 * the default of its parent interface normally, so a default gains every throwing override of the
 * defaults above it and declares new ones only for what its own interface adds. Defaults that
 * declare nothing, such as the float, double, bool, name, string, text, weak and soft object and
 * delegate ones, only join their interface to an existing default. Property bags, variable and
 * interface descriptions and subobject data stand alone on their interface.
 * DefaultUPropertyWrapper builds on DefaultUObject from DefaultObjects.h.
 */
#pragma once

// Stand-in defaults: one class per host interface, mirroring the interface hierarchy. Every operation a
// default declares answers with NotModeled naming the operation; concrete stand-in wrappers derive from
// these and override only what they model.

#include "StandInHost/Defaults/DefaultObjects.h"
#include "Host/QCW_Properties.h"

namespace StandIn
{
// The root of the property defaults. It holds no data, and every DefaultF…Property class below
// inherits its four field queries through DefaultFProperty.
class DefaultFField : public virtual Quorify::IQCW_FField
{
public:
    bool HasMetaData(const std::wstring& Key) const override;
    Quorify::FMetaDataMap GetMetaDataMap() const override;
    bool IsNative() const override;
    bool IsLessThan(const Quorify::IQCW_FField& Other) const override;
};

// Every property default in this header descends from this class. It carries the bulk of the
// shared operations, including the container-based text export, import and comparison.
class DefaultFProperty : public virtual Quorify::IQCW_FProperty, public DefaultFField
{
public:
    using DefaultFField::DefaultFField;

    // OutText is an out-parameter, and Index selects the element inside Container.
    void ExportText_InContainer(std::wstring& OutText, std::shared_ptr<const Quorify::IQCW_UObject> Container,
                                int32_t Index) const override;
    std::wstring GetAuthoredName() const override;
    int32_t GetBlueprintReplicationCondition() const override;
    std::wstring GetCPPType(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags) const override;
    std::wstring GetName() const override;
    std::wstring GetNameCPP() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetOwnerUObject() const override;
    std::shared_ptr<Quorify::IQCW_UStruct> GetOwnerStruct() const override;
    std::shared_ptr<Quorify::IQCW_UPropertyWrapper> GetUPropertyWrapper() const override;
    uint64_t GetPropertyFlags() const override;
    std::wstring GetRepNotifyFunc() const override;
    bool HasAllPropertyFlags(uint64_t Flags) const override;
    bool HasAnyPropertyFlags(uint64_t Flags) const override;
    std::shared_ptr<const Quorify::IQCW_FProperty> AsShared() const override;
    // Declared here but defined beside the object and engine defaults, with the same throwing
    // body.
    void SetFlagValue(uint64_t Flags) override;
    void ImportText_InContainer(const std::wstring& Text, std::shared_ptr<Quorify::IQCW_UObject> Container,
                                std::shared_ptr<Quorify::IQCW_UObject> OwnerObject, int32_t PortFlags) const override;
    bool Identical_InContainer(std::shared_ptr<const Quorify::IQCW_UObject> First,
                               std::shared_ptr<const Quorify::IQCW_UObject> Second, int32_t PortFlags) const override;
};

// Shared parent of the byte, float and double defaults. The float and double defaults add nothing
// to it.
class DefaultFNumericProperty : public virtual Quorify::IQCW_FNumericProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;

    // IsFloatingPoint and IsInteger are separate overrides, so a wrapper may model one and leave
    // the other throwing.
    bool IsFloatingPoint() const override;
    bool IsInteger() const override;
};

// The only numeric default with its own member.
class DefaultFByteProperty : public virtual Quorify::IQCW_FByteProperty, public DefaultFNumericProperty
{
public:
    using DefaultFNumericProperty::DefaultFNumericProperty;

    // DefaultFEnumProperty declares a GetEnum of the same shape. The two live on different
    // branches, so neither inherits the other's.
    std::shared_ptr<Quorify::IQCW_UEnum> GetEnum() const override;
};

// No members. This differs from DefaultFNumericProperty only in the interface it joins, and the
// same holds for DefaultFDoubleProperty below.
class DefaultFFloatProperty : public virtual Quorify::IQCW_FFloatProperty, public DefaultFNumericProperty
{
public:
    using DefaultFNumericProperty::DefaultFNumericProperty;
};

class DefaultFDoubleProperty : public virtual Quorify::IQCW_FDoubleProperty, public DefaultFNumericProperty
{
public:
    using DefaultFNumericProperty::DefaultFNumericProperty;
};

// Bool, name, string and text defaults sit directly under DefaultFProperty and add no members.
class DefaultFBoolProperty : public virtual Quorify::IQCW_FBoolProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;
};

// Not numeric: it derives from DefaultFProperty, not from DefaultFNumericProperty.
class DefaultFEnumProperty : public virtual Quorify::IQCW_FEnumProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;

    std::shared_ptr<Quorify::IQCW_UEnum> GetEnum() const override;
};

class DefaultFNameProperty : public virtual Quorify::IQCW_FNameProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;
};

class DefaultFStrProperty : public virtual Quorify::IQCW_FStrProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;
};

class DefaultFTextProperty : public virtual Quorify::IQCW_FTextProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;
};

// Parent of the object, weak and soft object defaults, and through those of the class and
// soft-class defaults. GetPropertyClass and the container setter are inherited by all five.
class DefaultFObjectPropertyBase : public virtual Quorify::IQCW_FObjectPropertyBase, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;

    std::shared_ptr<Quorify::IQCW_UClass> GetPropertyClass() const override;
    // Declared const even though it is a setter, matching the interface signature it overrides.
    void SetObjectPropertyValue_InContainer(std::shared_ptr<Quorify::IQCW_UObject> Container,
                                            std::shared_ptr<Quorify::IQCW_UObject> Value,
                                            int32_t Index) const override;
};

class DefaultFObjectProperty : public virtual Quorify::IQCW_FObjectProperty, public DefaultFObjectPropertyBase
{
public:
    using DefaultFObjectPropertyBase::DefaultFObjectPropertyBase;

    std::shared_ptr<Quorify::IQCW_UObject> GetObjectValue(std::shared_ptr<const Quorify::IQCW_UObject> Container,
                                                          int32_t Index) const override;
};

// Derives from the object default, so it also inherits GetObjectValue. The soft-class default
// derives from the soft object default and has no GetObjectValue default.
class DefaultFClassProperty : public virtual Quorify::IQCW_FClassProperty, public DefaultFObjectProperty
{
public:
    using DefaultFObjectProperty::DefaultFObjectProperty;

    std::shared_ptr<Quorify::IQCW_UClass> GetMetaClass() const override;
};

class DefaultFWeakObjectProperty : public virtual Quorify::IQCW_FWeakObjectProperty, public DefaultFObjectPropertyBase
{
public:
    using DefaultFObjectPropertyBase::DefaultFObjectPropertyBase;
};

class DefaultFSoftObjectProperty : public virtual Quorify::IQCW_FSoftObjectProperty, public DefaultFObjectPropertyBase
{
public:
    using DefaultFObjectPropertyBase::DefaultFObjectPropertyBase;
};

// Its GetMetaClass is separate from DefaultFClassProperty's, since the two share no default above
// DefaultFObjectPropertyBase.
class DefaultFSoftClassProperty : public virtual Quorify::IQCW_FSoftClassProperty, public DefaultFSoftObjectProperty
{
public:
    using DefaultFSoftObjectProperty::DefaultFSoftObjectProperty;

    std::shared_ptr<Quorify::IQCW_UClass> GetMetaClass() const override;
};

// Sits directly under DefaultFProperty rather than under the object-property default.
class DefaultFInterfaceProperty : public virtual Quorify::IQCW_FInterfaceProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;

    std::shared_ptr<Quorify::IQCW_UClass> GetInterfaceClass() const override;
};

class DefaultFStructProperty : public virtual Quorify::IQCW_FStructProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;

    std::shared_ptr<Quorify::IQCW_UScriptStruct> GetStruct() const override;
};

// The array, set and map defaults each sit directly under DefaultFProperty. Their GetCPPTypeCustom
// overloads differ only in how many part texts they take: one pair for the array's inner property
// and the set's element, and two pairs for the map's key and value.
class DefaultFArrayProperty : public virtual Quorify::IQCW_FArrayProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;

    std::wstring GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags,
                                  const std::wstring& InnerTypeText,
                                  const std::wstring& InnerExtendedTypeText) const override;
    std::shared_ptr<Quorify::IQCW_FProperty> GetInner() const override;
};

class DefaultFSetProperty : public virtual Quorify::IQCW_FSetProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;

    std::wstring GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags,
                                  const std::wstring& ElementTypeText,
                                  const std::wstring& ElementExtendedTypeText) const override;
    std::shared_ptr<Quorify::IQCW_FProperty> GetElementProp() const override;
};

// GetKeyProp and GetValueProp are the map's counterparts to GetInner and GetElementProp.
class DefaultFMapProperty : public virtual Quorify::IQCW_FMapProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;

    std::wstring GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags,
                                  const std::wstring& KeyTypeText, const std::wstring& KeyExtendedTypeText,
                                  const std::wstring& ValueTypeText,
                                  const std::wstring& ValueExtendedTypeText) const override;
    std::shared_ptr<Quorify::IQCW_FProperty> GetKeyProp() const override;
    std::shared_ptr<Quorify::IQCW_FProperty> GetValueProp() const override;
};

// The delegate and multicast delegate defaults are siblings. Only the multicast one declares
// GetSignatureFunction.
class DefaultFDelegateProperty : public virtual Quorify::IQCW_FDelegateProperty, public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;
};

class DefaultFMulticastDelegateProperty : public virtual Quorify::IQCW_FMulticastDelegateProperty,
                                          public DefaultFProperty
{
public:
    using DefaultFProperty::DefaultFProperty;

    std::shared_ptr<Quorify::IQCW_UFunction> GetSignatureFunction() const override;
};

// The one default here in the UObject tree. It derives from DefaultUObject, and GetProperty links
// it back to a const FProperty.
class DefaultUPropertyWrapper : public virtual Quorify::IQCW_UPropertyWrapper, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    std::shared_ptr<const Quorify::IQCW_FProperty> GetProperty() const override;
};

// Not an FField: it stands alone on its interface. Entries are addressed by name and their value
// types by UObject pointer.
class DefaultFInstancedPropertyBag : public virtual Quorify::IQCW_FInstancedPropertyBag
{
public:
    std::vector<std::shared_ptr<Quorify::IQCW_UObject>> GetPropertyValueTypes() const override;
    void ReplaceValueType(std::shared_ptr<const Quorify::IQCW_UObject> OldType,
                          std::shared_ptr<Quorify::IQCW_UObject> NewType) override;
    std::vector<std::wstring> GetPropertyNamesOfType(
        std::shared_ptr<const Quorify::IQCW_UObject> Type) const override;
    void GetValueText(std::wstring& OutText, const std::wstring& Name) const override;
    void SetValueFromText(const std::wstring& Name, const std::wstring& Text) override;
    Quorify::EPropertyBagContainerType GetContainerType(const std::wstring& Name) const override;
};

// Unrelated to DefaultFStructVariableDescription below even though both declare GetDefaultValue,
// GetVarName and SetDefaultValue.
class DefaultFBPVariableDescription : public virtual Quorify::IQCW_FBPVariableDescription
{
public:
    std::wstring GetDefaultValue() const override;
    std::wstring GetVarName() const override;
    std::shared_ptr<Quorify::IQCW_FEdGraphPinType> GetVarType() const override;
    void SetDefaultValue(const std::wstring& Value) override;
    Quorify::FHostGuid GetVarGuid() const override;
};

// Adds getter and setter pairs for the sub-category object and the value sub-category object
// beside the default value and name.
class DefaultFStructVariableDescription : public virtual Quorify::IQCW_FStructVariableDescription
{
public:
    std::wstring GetDefaultValue() const override;
    std::wstring GetVarName() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetSubCategoryObject() const override;
    void SetDefaultValue(const std::wstring& Value) override;
    void SetSubCategoryObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;
    std::shared_ptr<Quorify::IQCW_UObject> GetValueSubCategoryObject() const override;
    void SetValueSubCategoryObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;
};

// DefaultFImplementedInterface, DefaultFBPInterfaceDescription and DefaultFInterfaceProperty each
// declare their own GetInterfaceClass.
class DefaultFImplementedInterface : public virtual Quorify::IQCW_FImplementedInterface
{
public:
    std::shared_ptr<Quorify::IQCW_UClass> GetInterfaceClass() const override;
};

// The only interface default with a setter, SetInterfaceClass, and an out-array of graphs.
class DefaultFBPInterfaceDescription : public virtual Quorify::IQCW_FBPInterfaceDescription
{
public:
    void GetGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetInterfaceClass() const override;
    void SetInterfaceClass(std::shared_ptr<Quorify::IQCW_UClass> InterfaceClass) override;
};

// GetData leads from a handle to its data, and the data's GetChildren leads back to more handles.
// The two defaults refer to each other's interfaces.
class DefaultFSubobjectDataHandle : public virtual Quorify::IQCW_FSubobjectDataHandle
{
public:
    std::shared_ptr<Quorify::IQCW_FSubobjectData> GetData() const override;
};

class DefaultFSubobjectData : public virtual Quorify::IQCW_FSubobjectData
{
public:
    std::wstring GetVariableName() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetObjectForBlueprint(
        std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetObject(bool bEvenIfPendingKill) const override;
    void GetChildren(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_FSubobjectDataHandle>>& OutChildren) const override;
};
} // namespace StandIn
