#pragma once

// Properties of every kind, with their records and wrappers.

#include "StandInHost/Defaults/DefaultProperties.h"
#include "StandInHost/Objects/EngineObject.h"

#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct StructRecord;

enum class EPropertyKind
{
    Bool,
    Byte,
    Int,
    Int64,
    Float,
    Double,
    Enum,
    Name,
    Str,
    Text,
    Object,
    Class,
    WeakObject,
    SoftObject,
    SoftClass,
    Interface,
    Struct,
    Delegate,
    MulticastDelegate,
    Array,
    Set,
    Map
};

// One property. Properties are no engine objects: their identity is their id, and they are owned by the type
// that declares them (container elements by their container).
struct PropertyRecord
{
    uint64_t Id = 0;
    EPropertyKind Kind = EPropertyKind::Int;
    std::wstring Name;
    // The name the user typed, for members whose Name the editor decorated; empty when it is Name.
    std::wstring AuthoredName;
    uint64_t Flags = 0;
    Quorify::FMetaDataMap MetaData;
    // The type that declares the property (for a container element, the container's).
    std::weak_ptr<StructRecord> Owner;
    // The value as the engine exports it as text, for every container.
    std::wstring DefaultText;
    std::wstring RepNotifyFunc;
    int32_t ReplicationCondition = 0;
    // What the type names: the enum (byte, enum), the class (object references; for class references the
    // engine's class of classes), the interface class, the struct, or the signature function (delegates).
    std::weak_ptr<EngineObject> TypeObject;
    // The class a class reference is limited to.
    std::weak_ptr<EngineObject> MetaClass;
    // Array and set element, map key.
    std::shared_ptr<PropertyRecord> Inner;
    // Map value.
    std::shared_ptr<PropertyRecord> Value;
    // The export flags of every type-text request the property answered, oldest first.
    std::vector<uint32_t> TypeTextRequests;
};

std::shared_ptr<PropertyRecord> MakePropertyRecord(EPropertyKind Kind, std::wstring Name);
// A property like Source (its element and value too) with ids of its own, declared by Owner, as a function that
// overrides another gets its parameters.
std::shared_ptr<PropertyRecord> CopyPropertyRecord(const PropertyRecord& Source,
                                                   const std::shared_ptr<StructRecord>& Owner);

// A new wrapper of the property's kind, or empty for an empty record.
std::shared_ptr<Quorify::IQCW_FProperty> WrapProperty(const std::shared_ptr<PropertyRecord>& Record);

// The editor's object that stands for the property (Objects/PropertyObjects.cpp), or empty for an empty record.
std::shared_ptr<Quorify::IQCW_UPropertyWrapper> WrapPropertyObject(const std::shared_ptr<PropertyRecord>& Record);

// The C++ type text of the property as the editor writes it (Objects/PropertyTypeText.cpp). Containers answer
// "TArray", "TSet" or "TMap" and give their element part ("<int32>") in OutExtendedTypeText when it is asked for;
// interfaces answer "TScriptInterface" with the part "<IName>".
std::wstring PropertyTypeText(const PropertyRecord& Record, std::wstring* OutExtendedTypeText);

// The property's value in the container as engine text (Editor/Instances.cpp): the container's own value, else the
// property's default text; and the import of a value into a container.
std::wstring PropertyValueText(const PropertyRecord& Property, const Quorify::IQCW_UObject* Container);
void ImportPropertyValueText(const PropertyRecord& Property, const std::shared_ptr<Quorify::IQCW_UObject>& Container,
                             const std::wstring& Text);

// The record behind a property wrapper of this host, or null.
const PropertyRecord* PropertyRecordOf(const Quorify::IQCW_FField& Wrapper);

// Identity of a property wrapper: the record it stands for.
class PropertyIdentity : public std::enable_shared_from_this<PropertyIdentity>
{
public:
    explicit PropertyIdentity(std::shared_ptr<PropertyRecord> InRecord) : Record(std::move(InRecord)) {}
    virtual ~PropertyIdentity() = default;

    const std::shared_ptr<PropertyRecord>& GetRecord() const { return Record; }

private:
    std::shared_ptr<PropertyRecord> Record;
};

// The editor sets the flags on the property (the edit log records it).
void AddPropertyFlags(PropertyRecord& Record, uint64_t Flags);

// What every property models.
template <typename Base>
class PropertyWrapper : public Base, public PropertyIdentity
{
public:
    explicit PropertyWrapper(std::shared_ptr<PropertyRecord> InRecord) : PropertyIdentity(std::move(InRecord)) {}

    bool HasMetaData(const std::wstring& Key) const override { return GetRecord()->MetaData.contains(Key); }
    Quorify::FMetaDataMap GetMetaDataMap() const override { return GetRecord()->MetaData; }
    bool IsNative() const override;
    bool IsLessThan(const Quorify::IQCW_FField& Other) const override
    {
        const PropertyRecord* OtherRecord = PropertyRecordOf(Other);
        return OtherRecord != nullptr && GetRecord()->Id < OtherRecord->Id;
    }
    void ExportText_InContainer(std::wstring& OutText, std::shared_ptr<const Quorify::IQCW_UObject> Container,
                                int32_t) const override
    {
        OutText = PropertyValueText(*GetRecord(), Container.get());
    }
    void ImportText_InContainer(const std::wstring& Text, std::shared_ptr<Quorify::IQCW_UObject> Container,
                                std::shared_ptr<Quorify::IQCW_UObject>, int32_t) const override
    {
        ImportPropertyValueText(*GetRecord(), Container, Text);
    }
    bool Identical_InContainer(std::shared_ptr<const Quorify::IQCW_UObject> First,
                               std::shared_ptr<const Quorify::IQCW_UObject> Second, int32_t) const override
    {
        return PropertyValueText(*GetRecord(), First.get()) == PropertyValueText(*GetRecord(), Second.get());
    }
    std::wstring GetAuthoredName() const override
    {
        return GetRecord()->AuthoredName.empty() ? GetRecord()->Name : GetRecord()->AuthoredName;
    }
    int32_t GetBlueprintReplicationCondition() const override { return GetRecord()->ReplicationCondition; }
    std::wstring GetCPPType(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags) const override
    {
        GetRecord()->TypeTextRequests.push_back(CPPExportFlags);
        return PropertyTypeText(*GetRecord(), OutExtendedTypeText);
    }
    std::wstring GetName() const override { return GetRecord()->Name; }
    // As the engine: deprecated members carry "_DEPRECATED" in C++.
    std::wstring GetNameCPP() const override
    {
        return GetRecord()->Flags & Quorify::PropertyFlags::Deprecated ? GetRecord()->Name + L"_DEPRECATED"
                                                                       : GetRecord()->Name;
    }
    std::shared_ptr<Quorify::IQCW_UObject> GetOwnerUObject() const override;
    std::shared_ptr<Quorify::IQCW_UStruct> GetOwnerStruct() const override;
    std::shared_ptr<Quorify::IQCW_UPropertyWrapper> GetUPropertyWrapper() const override
    {
        return WrapPropertyObject(GetRecord());
    }
    uint64_t GetPropertyFlags() const override { return GetRecord()->Flags; }
    void SetFlagValue(uint64_t Flags) override { AddPropertyFlags(*GetRecord(), Flags); }
    std::wstring GetRepNotifyFunc() const override { return GetRecord()->RepNotifyFunc; }
    bool HasAllPropertyFlags(uint64_t Flags) const override { return (GetRecord()->Flags & Flags) == Flags; }
    bool HasAnyPropertyFlags(uint64_t Flags) const override { return (GetRecord()->Flags & Flags) != 0; }
    std::shared_ptr<const Quorify::IQCW_FProperty> AsShared() const override
    {
        return Quorify::CachedPointerCast<const Quorify::IQCW_FProperty>(shared_from_this());
    }
};

bool IsOwnerNative(const PropertyRecord& Record);
std::shared_ptr<Quorify::IQCW_UStruct> WrapOwnerOf(const PropertyRecord& Record);

template <typename Base>
bool PropertyWrapper<Base>::IsNative() const
{
    return IsOwnerNative(*GetRecord());
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UObject> PropertyWrapper<Base>::GetOwnerUObject() const
{
    return WrapOwnerOf(*GetRecord());
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UStruct> PropertyWrapper<Base>::GetOwnerStruct() const
{
    return WrapOwnerOf(*GetRecord());
}

// Numbers: integer or floating point by kind.
template <typename Base>
class NumericWrapper : public PropertyWrapper<Base>
{
public:
    using PropertyWrapper<Base>::PropertyWrapper;

    bool IsFloatingPoint() const override
    {
        return this->GetRecord()->Kind == EPropertyKind::Float || this->GetRecord()->Kind == EPropertyKind::Double;
    }
    bool IsInteger() const override { return !IsFloatingPoint(); }
};

// Object references: the referenced class.
template <typename Base>
class ObjectReferenceWrapper : public PropertyWrapper<Base>
{
public:
    using PropertyWrapper<Base>::PropertyWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetPropertyClass() const override;
    void SetObjectPropertyValue_InContainer(std::shared_ptr<Quorify::IQCW_UObject> Container,
                                            std::shared_ptr<Quorify::IQCW_UObject> Value, int32_t) const override;
};

std::shared_ptr<Quorify::IQCW_UClass> WrapClassOf(const std::weak_ptr<EngineObject>& Record);
// The container's own value of the object reference becomes Value (Objects/Components.cpp).
void SetObjectPropertyValueOf(const PropertyRecord& Property, const std::shared_ptr<Quorify::IQCW_UObject>& Container,
                              const std::shared_ptr<Quorify::IQCW_UObject>& Value);

template <typename Base>
void ObjectReferenceWrapper<Base>::SetObjectPropertyValue_InContainer(std::shared_ptr<Quorify::IQCW_UObject> Container,
                                                                      std::shared_ptr<Quorify::IQCW_UObject> Value,
                                                                      int32_t) const
{
    SetObjectPropertyValueOf(*this->GetRecord(), Container, Value);
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UClass> ObjectReferenceWrapper<Base>::GetPropertyClass() const
{
    return WrapClassOf(this->GetRecord()->TypeObject);
}

class BoolProperty final : public PropertyWrapper<DefaultFBoolProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;
};

class NumericProperty final : public NumericWrapper<DefaultFNumericProperty>
{
public:
    using NumericWrapper::NumericWrapper;
};

class FloatProperty final : public NumericWrapper<DefaultFFloatProperty>
{
public:
    using NumericWrapper::NumericWrapper;
};

class DoubleProperty final : public NumericWrapper<DefaultFDoubleProperty>
{
public:
    using NumericWrapper::NumericWrapper;
};

class ByteProperty final : public NumericWrapper<DefaultFByteProperty>
{
public:
    using NumericWrapper::NumericWrapper;

    std::shared_ptr<Quorify::IQCW_UEnum> GetEnum() const override;
};

class EnumProperty final : public PropertyWrapper<DefaultFEnumProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;

    std::shared_ptr<Quorify::IQCW_UEnum> GetEnum() const override;
};

class NameProperty final : public PropertyWrapper<DefaultFNameProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;
};

class StrProperty final : public PropertyWrapper<DefaultFStrProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;
};

class TextProperty final : public PropertyWrapper<DefaultFTextProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;
};

class ObjectProperty final : public ObjectReferenceWrapper<DefaultFObjectProperty>
{
public:
    using ObjectReferenceWrapper::ObjectReferenceWrapper;

    // The container's own value, else what a class default object holds in the property (Objects/Components.cpp);
    // empty for other containers.
    std::shared_ptr<Quorify::IQCW_UObject> GetObjectValue(std::shared_ptr<const Quorify::IQCW_UObject> Container,
                                                         int32_t Index) const override;
};

class ClassProperty final : public ObjectReferenceWrapper<DefaultFClassProperty>
{
public:
    using ObjectReferenceWrapper::ObjectReferenceWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetMetaClass() const override;
};

class WeakObjectProperty final : public ObjectReferenceWrapper<DefaultFWeakObjectProperty>
{
public:
    using ObjectReferenceWrapper::ObjectReferenceWrapper;
};

class SoftObjectProperty final : public ObjectReferenceWrapper<DefaultFSoftObjectProperty>
{
public:
    using ObjectReferenceWrapper::ObjectReferenceWrapper;
};

class SoftClassProperty final : public ObjectReferenceWrapper<DefaultFSoftClassProperty>
{
public:
    using ObjectReferenceWrapper::ObjectReferenceWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetMetaClass() const override;
};

class InterfaceProperty final : public PropertyWrapper<DefaultFInterfaceProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetInterfaceClass() const override;
};

class StructProperty final : public PropertyWrapper<DefaultFStructProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;

    std::shared_ptr<Quorify::IQCW_UScriptStruct> GetStruct() const override;
};

class ArrayProperty final : public PropertyWrapper<DefaultFArrayProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;

    std::shared_ptr<Quorify::IQCW_FProperty> GetInner() const override { return WrapProperty(GetRecord()->Inner); }
    std::wstring GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags,
                                  const std::wstring& InnerTypeText,
                                  const std::wstring& InnerExtendedTypeText) const override;
};

class SetProperty final : public PropertyWrapper<DefaultFSetProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;

    std::shared_ptr<Quorify::IQCW_FProperty> GetElementProp() const override
    {
        return WrapProperty(GetRecord()->Inner);
    }
    std::wstring GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags,
                                  const std::wstring& ElementTypeText,
                                  const std::wstring& ElementExtendedTypeText) const override;
};

class MapProperty final : public PropertyWrapper<DefaultFMapProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;

    std::shared_ptr<Quorify::IQCW_FProperty> GetKeyProp() const override { return WrapProperty(GetRecord()->Inner); }
    std::shared_ptr<Quorify::IQCW_FProperty> GetValueProp() const override
    {
        return WrapProperty(GetRecord()->Value);
    }
    std::wstring GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t CPPExportFlags,
                                  const std::wstring& KeyTypeText, const std::wstring& KeyExtendedTypeText,
                                  const std::wstring& ValueTypeText,
                                  const std::wstring& ValueExtendedTypeText) const override;
};

class DelegateProperty final : public PropertyWrapper<DefaultFDelegateProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;
};

class MulticastDelegateProperty final : public PropertyWrapper<DefaultFMulticastDelegateProperty>
{
public:
    using PropertyWrapper::PropertyWrapper;

    std::shared_ptr<Quorify::IQCW_UFunction> GetSignatureFunction() const override;
};
} // namespace StandIn
