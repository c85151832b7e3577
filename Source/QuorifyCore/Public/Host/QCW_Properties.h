#pragma once

// The property family (IQCW_FField and its kinds) and the descriptions of variables, members and interfaces.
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
// Root of every property wrapper. Order of two wrappers is the host's.
class IQCW_FField
{
public:
    virtual ~IQCW_FField() = default;

    virtual bool HasMetaData(const std::wstring& Key) const = 0;
    // The metadata pairs, by value.
    virtual FMetaDataMap GetMetaDataMap() const = 0;
    virtual bool IsNative() const = 0;
    // Host order: a strict weak ordering.
    virtual bool IsLessThan(const IQCW_FField& Other) const = 0;
};

// A property of a class, struct or function.
class IQCW_FProperty : public virtual IQCW_FField
{
public:
    // The value as engine text.
    virtual void ExportText_InContainer(std::wstring& OutText, std::shared_ptr<const IQCW_UObject> Container,
                                        int32_t Index) const = 0;
    virtual std::wstring GetAuthoredName() const = 0;
    virtual int32_t GetBlueprintReplicationCondition() const = 0;
    // OutExtendedTypeText may be null.
    virtual std::wstring GetCPPType(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags) const = 0;
    virtual std::wstring GetName() const = 0;
    virtual std::wstring GetNameCPP() const = 0;
    virtual std::shared_ptr<IQCW_UObject> GetOwnerUObject() const = 0;
    // May be empty.
    virtual std::shared_ptr<IQCW_UStruct> GetOwnerStruct() const = 0;
    virtual std::shared_ptr<IQCW_UPropertyWrapper> GetUPropertyWrapper() const = 0;
    virtual uint64_t GetPropertyFlags() const = 0;
    virtual std::wstring GetRepNotifyFunc() const = 0;
    virtual bool HasAllPropertyFlags(uint64_t Flags) const = 0;
    virtual bool HasAnyPropertyFlags(uint64_t Flags) const = 0;
    // Parses the text into the container's value of this property.
    virtual void ImportText_InContainer(const std::wstring& Text, std::shared_ptr<IQCW_UObject> Container,
                                        std::shared_ptr<IQCW_UObject> OwnerObject, int32_t PortFlags) const = 0;
    // True when the property's values in the two containers are identical.
    virtual bool Identical_InContainer(std::shared_ptr<const IQCW_UObject> First,
                                       std::shared_ptr<const IQCW_UObject> Second, int32_t PortFlags) const = 0;
    // A handle to this property, for kind tests.
    virtual std::shared_ptr<const IQCW_FProperty> AsShared() const = 0;
    // Sets the property flags of the mask.
    virtual void SetFlagValue(uint64_t Flags) = 0;
};

// A numeric property.
class IQCW_FNumericProperty : public virtual IQCW_FProperty
{
public:
    virtual bool IsFloatingPoint() const = 0;
    virtual bool IsInteger() const = 0;
};

// A byte property, possibly of an enum.
class IQCW_FByteProperty : public virtual IQCW_FNumericProperty
{
public:
    // Empty for a plain byte.
    virtual std::shared_ptr<IQCW_UEnum> GetEnum() const = 0;
};

// A float property.
class IQCW_FFloatProperty : public virtual IQCW_FNumericProperty
{
};

// A double property.
class IQCW_FDoubleProperty : public virtual IQCW_FNumericProperty
{
};

// A bool property.
class IQCW_FBoolProperty : public virtual IQCW_FProperty
{
};

// An enum property.
class IQCW_FEnumProperty : public virtual IQCW_FProperty
{
public:
    virtual std::shared_ptr<IQCW_UEnum> GetEnum() const = 0;
};

// A name property.
class IQCW_FNameProperty : public virtual IQCW_FProperty
{
};

// A string property.
class IQCW_FStrProperty : public virtual IQCW_FProperty
{
};

// A localised text property.
class IQCW_FTextProperty : public virtual IQCW_FProperty
{
};

// A property that refers to an object.
class IQCW_FObjectPropertyBase : public virtual IQCW_FProperty
{
public:
    virtual std::shared_ptr<IQCW_UClass> GetPropertyClass() const = 0;
    // Stores the object as the container's value of this property.
    virtual void SetObjectPropertyValue_InContainer(std::shared_ptr<IQCW_UObject> Container,
                                                    std::shared_ptr<IQCW_UObject> Value, int32_t Index) const = 0;
};

// A hard object reference.
class IQCW_FObjectProperty : public virtual IQCW_FObjectPropertyBase
{
public:
    // The object held in that container, or empty.
    virtual std::shared_ptr<IQCW_UObject> GetObjectValue(std::shared_ptr<const IQCW_UObject> Container,
                                                         int32_t Index) const = 0;
};

// A class reference.
class IQCW_FClassProperty : public virtual IQCW_FObjectProperty
{
public:
    virtual std::shared_ptr<IQCW_UClass> GetMetaClass() const = 0;
};

// A weak object reference.
class IQCW_FWeakObjectProperty : public virtual IQCW_FObjectPropertyBase
{
};

// A soft object reference.
class IQCW_FSoftObjectProperty : public virtual IQCW_FObjectPropertyBase
{
};

// A soft class reference.
class IQCW_FSoftClassProperty : public virtual IQCW_FSoftObjectProperty
{
public:
    virtual std::shared_ptr<IQCW_UClass> GetMetaClass() const = 0;
};

// An interface reference.
class IQCW_FInterfaceProperty : public virtual IQCW_FProperty
{
public:
    virtual std::shared_ptr<IQCW_UClass> GetInterfaceClass() const = 0;
};

// A struct property.
class IQCW_FStructProperty : public virtual IQCW_FProperty
{
public:
    virtual std::shared_ptr<IQCW_UScriptStruct> GetStruct() const = 0;
};

// An array property.
class IQCW_FArrayProperty : public virtual IQCW_FProperty
{
public:
    virtual std::wstring GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags,
                                          const std::wstring& InnerTypeText,
                                          const std::wstring& InnerExtendedTypeText) const = 0;
    virtual std::shared_ptr<IQCW_FProperty> GetInner() const = 0;
};

// A set property.
class IQCW_FSetProperty : public virtual IQCW_FProperty
{
public:
    virtual std::wstring GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags,
                                          const std::wstring& ElementTypeText,
                                          const std::wstring& ElementExtendedTypeText) const = 0;
    virtual std::shared_ptr<IQCW_FProperty> GetElementProp() const = 0;
};

// A map property.
class IQCW_FMapProperty : public virtual IQCW_FProperty
{
public:
    virtual std::wstring GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags,
                                          const std::wstring& KeyTypeText, const std::wstring& KeyExtendedTypeText,
                                          const std::wstring& ValueTypeText,
                                          const std::wstring& ValueExtendedTypeText) const = 0;
    virtual std::shared_ptr<IQCW_FProperty> GetKeyProp() const = 0;
    virtual std::shared_ptr<IQCW_FProperty> GetValueProp() const = 0;
};

// A single-cast delegate property.
class IQCW_FDelegateProperty : public virtual IQCW_FProperty
{
};

// A multicast delegate property.
class IQCW_FMulticastDelegateProperty : public virtual IQCW_FProperty
{
public:
    // Empty when the host has none.
    virtual std::shared_ptr<IQCW_UFunction> GetSignatureFunction() const = 0;
};

// The object that stands for a property in the editor.
class IQCW_UPropertyWrapper : public virtual IQCW_UObject
{
public:
    virtual std::shared_ptr<const IQCW_FProperty> GetProperty() const = 0;
};

// How a property bag's entry holds values of its value type: one value, or an array or a set of them.
enum class EPropertyBagContainerType : uint8_t
{
    None,
    Array,
    Set
};

// A bag of typed values kept by an asset.
class IQCW_FInstancedPropertyBag
{
public:
    virtual ~IQCW_FInstancedPropertyBag() = default;

    // The struct, enum or class of each value type.
    virtual std::vector<std::shared_ptr<IQCW_UObject>> GetPropertyValueTypes() const = 0;
    virtual void ReplaceValueType(std::shared_ptr<const IQCW_UObject> OldType,
                                  std::shared_ptr<IQCW_UObject> NewType) = 0;
    virtual std::vector<std::wstring> GetPropertyNamesOfType(std::shared_ptr<const IQCW_UObject> Type) const = 0;
    // Empty when there is no text.
    virtual void GetValueText(std::wstring& OutText, const std::wstring& Name) const = 0;
    virtual void SetValueFromText(const std::wstring& Name, const std::wstring& Text) = 0;
    // The container the entry of that name holds its values in; None for a single value and for an unknown name.
    virtual EPropertyBagContainerType GetContainerType(const std::wstring& Name) const = 0;
};

// A variable of a Blueprint or a local variable of a function.
class IQCW_FBPVariableDescription
{
public:
    virtual ~IQCW_FBPVariableDescription() = default;

    // Empty when the variable has none.
    virtual std::wstring GetDefaultValue() const = 0;
    virtual std::wstring GetVarName() const = 0;
    // Never empty.
    virtual std::shared_ptr<IQCW_FEdGraphPinType> GetVarType() const = 0;
    virtual void SetDefaultValue(const std::wstring& Value) = 0;
    virtual FHostGuid GetVarGuid() const = 0;
};

// A member of a user-defined struct.
class IQCW_FStructVariableDescription
{
public:
    virtual ~IQCW_FStructVariableDescription() = default;

    virtual std::wstring GetDefaultValue() const = 0;
    virtual std::wstring GetVarName() const = 0;
    // The member's type object.
    virtual std::shared_ptr<IQCW_UObject> GetSubCategoryObject() const = 0;
    virtual void SetDefaultValue(const std::wstring& Value) = 0;
    virtual void SetSubCategoryObject(std::shared_ptr<IQCW_UObject> Object) = 0;
    // A map member's value type object (its sub-category object is its key's); empty for other members.
    virtual std::shared_ptr<IQCW_UObject> GetValueSubCategoryObject() const = 0;
    virtual void SetValueSubCategoryObject(std::shared_ptr<IQCW_UObject> Object) = 0;
};

// An interface a class implements.
class IQCW_FImplementedInterface
{
public:
    virtual ~IQCW_FImplementedInterface() = default;

    virtual std::shared_ptr<IQCW_UClass> GetInterfaceClass() const = 0;
};

// An interface a Blueprint implements, with its graphs.
class IQCW_FBPInterfaceDescription
{
public:
    virtual ~IQCW_FBPInterfaceDescription() = default;

    virtual void GetGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& OutGraphs) const = 0;
    virtual std::shared_ptr<IQCW_UClass> GetInterfaceClass() const = 0;
    virtual void SetInterfaceClass(std::shared_ptr<IQCW_UClass> InterfaceClass) = 0;
};

// A handle to one entry of an object's subobject tree.
class IQCW_FSubobjectDataHandle
{
public:
    virtual ~IQCW_FSubobjectDataHandle() = default;

    virtual std::shared_ptr<IQCW_FSubobjectData> GetData() const = 0;
};

// One entry of an object's subobject tree.
class IQCW_FSubobjectData
{
public:
    virtual ~IQCW_FSubobjectData() = default;

    virtual std::wstring GetVariableName() const = 0;
    // The entry's object as the Blueprint's editor sees it.
    virtual std::shared_ptr<IQCW_UObject> GetObjectForBlueprint(std::shared_ptr<IQCW_UBlueprint> Blueprint) const = 0;
    virtual std::shared_ptr<IQCW_UObject> GetObject(bool bEvenIfPendingKill) const = 0;
    // Handles of the child entries, in tree order.
    virtual void GetChildren(QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>>& OutChildren) const = 0;
};
} // namespace Quorify
