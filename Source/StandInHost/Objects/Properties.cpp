/*
 * Makes and copies property records, picks the wrapper class for each kind of property, and
 * resolves what those wrappers return for owners, enums, classes, structs and signature functions.
 * Every wrapper holds its record and reads each answer from it. Copies get fresh ids all the way
 * down through their element and value records, and flag edits go through AddPropertyFlags so that
 * they are logged.
 */
#include "StandInHost/Objects/Properties.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Types.h"

#include "Host/QCW_CachedCast.h"

namespace StandIn
{
std::shared_ptr<PropertyRecord> MakePropertyRecord(EPropertyKind Kind, std::wstring Name)
{
    auto Record = std::make_shared<PropertyRecord>();
    // Properties share the id sequence of objects, so every id of a scenario is distinct.
    Record->Id = NextObjectId();
    Record->Kind = Kind;
    Record->Name = std::move(Name);
    return Record;
}

std::shared_ptr<PropertyRecord> CopyPropertyRecord(const PropertyRecord& Source,
                                                   const std::shared_ptr<StructRecord>& Owner)
{
    // The copy constructor copies the Inner and Value pointers as well; they are then replaced
    // with copies, so the new property shares no element record with Source. TypeObject and
    // MetaClass still point at the same types.
    auto Record = std::make_shared<PropertyRecord>(Source);
    Record->Id = NextObjectId();
    Record->Owner = Owner;
    // The copy has not answered any type-text requests of its own yet.
    Record->TypeTextRequests.clear();
    if (Source.Inner)
    {
        Record->Inner = CopyPropertyRecord(*Source.Inner, Owner);
    }
    if (Source.Value)
    {
        Record->Value = CopyPropertyRecord(*Source.Value, Owner);
    }
    return Record;
}

std::shared_ptr<Quorify::IQCW_FProperty> WrapProperty(const std::shared_ptr<PropertyRecord>& Record)
{
    if (!Record)
    {
        return nullptr;
    }
    // Int and Int64 share NumericProperty, whose IsFloatingPoint is false for both.
    switch (Record->Kind)
    {
    case EPropertyKind::Bool:
        return std::make_shared<BoolProperty>(Record);
    case EPropertyKind::Byte:
        return std::make_shared<ByteProperty>(Record);
    case EPropertyKind::Int:
    case EPropertyKind::Int64:
        return std::make_shared<NumericProperty>(Record);
    case EPropertyKind::Float:
        return std::make_shared<FloatProperty>(Record);
    case EPropertyKind::Double:
        return std::make_shared<DoubleProperty>(Record);
    case EPropertyKind::Enum:
        return std::make_shared<EnumProperty>(Record);
    case EPropertyKind::Name:
        return std::make_shared<NameProperty>(Record);
    case EPropertyKind::Str:
        return std::make_shared<StrProperty>(Record);
    case EPropertyKind::Text:
        return std::make_shared<TextProperty>(Record);
    case EPropertyKind::Object:
        return std::make_shared<ObjectProperty>(Record);
    case EPropertyKind::Class:
        return std::make_shared<ClassProperty>(Record);
    case EPropertyKind::WeakObject:
        return std::make_shared<WeakObjectProperty>(Record);
    case EPropertyKind::SoftObject:
        return std::make_shared<SoftObjectProperty>(Record);
    case EPropertyKind::SoftClass:
        return std::make_shared<SoftClassProperty>(Record);
    case EPropertyKind::Interface:
        return std::make_shared<InterfaceProperty>(Record);
    case EPropertyKind::Struct:
        return std::make_shared<StructProperty>(Record);
    case EPropertyKind::Delegate:
        return std::make_shared<DelegateProperty>(Record);
    case EPropertyKind::MulticastDelegate:
        return std::make_shared<MulticastDelegateProperty>(Record);
    case EPropertyKind::Array:
        return std::make_shared<ArrayProperty>(Record);
    case EPropertyKind::Set:
        return std::make_shared<SetProperty>(Record);
    case EPropertyKind::Map:
        return std::make_shared<MapProperty>(Record);
    }
    // Reached only for a value outside the listed kinds.
    return nullptr;
}

const PropertyRecord* PropertyRecordOf(const Quorify::IQCW_FField& Wrapper)
{
    // Wrappers made by another host are not PropertyIdentity, so they give null; IsLessThan then
    // answers false.
    const auto* Identity = Quorify::CachedCast<const PropertyIdentity>(&Wrapper);
    return Identity ? Identity->GetRecord().get() : nullptr;
}

void AddPropertyFlags(PropertyRecord& Record, uint64_t Flags)
{
    // Flags are only ever added, never cleared here. The log writes the added bits in decimal, for
    // example 4 as "=4".
    Record.Flags |= Flags;
    LogEdit(L"SetFlagValue:" + Record.Name + L"=" + std::to_wstring(Flags));
}

bool IsOwnerNative(const PropertyRecord& Record)
{
    // Owner is weak: a property whose owner is gone counts as not native.
    const std::shared_ptr<StructRecord> Owner = Record.Owner.lock();
    return Owner && Owner->bNative;
}

std::shared_ptr<Quorify::IQCW_UStruct> WrapOwnerOf(const PropertyRecord& Record)
{
    return WrapAs<Quorify::IQCW_UStruct>(Record.Owner);
}

std::shared_ptr<Quorify::IQCW_UClass> WrapClassOf(const std::weak_ptr<EngineObject>& Record)
{
    return WrapAs<Quorify::IQCW_UClass>(Record);
}

std::shared_ptr<Quorify::IQCW_UEnum> ByteProperty::GetEnum() const
{
    // Byte and enum properties both read TypeObject as their enum.
    return WrapAs<Quorify::IQCW_UEnum>(GetRecord()->TypeObject);
}

std::shared_ptr<Quorify::IQCW_UEnum> EnumProperty::GetEnum() const
{
    return WrapAs<Quorify::IQCW_UEnum>(GetRecord()->TypeObject);
}

std::shared_ptr<Quorify::IQCW_UClass> ClassProperty::GetMetaClass() const
{
    // Class references answer their meta class from MetaClass, while GetPropertyClass reads
    // TypeObject, the engine's class of classes.
    return WrapClassOf(GetRecord()->MetaClass);
}

std::shared_ptr<Quorify::IQCW_UClass> SoftClassProperty::GetMetaClass() const
{
    return WrapClassOf(GetRecord()->MetaClass);
}

std::shared_ptr<Quorify::IQCW_UClass> InterfaceProperty::GetInterfaceClass() const
{
    // The interface class is kept in TypeObject, as with object references.
    return WrapClassOf(GetRecord()->TypeObject);
}

std::shared_ptr<Quorify::IQCW_UScriptStruct> StructProperty::GetStruct() const
{
    return WrapAs<Quorify::IQCW_UScriptStruct>(GetRecord()->TypeObject);
}

std::shared_ptr<Quorify::IQCW_UFunction> MulticastDelegateProperty::GetSignatureFunction() const
{
    // The signature function of a delegate is kept in TypeObject.
    return WrapAs<Quorify::IQCW_UFunction>(GetRecord()->TypeObject);
}
} // namespace StandIn
