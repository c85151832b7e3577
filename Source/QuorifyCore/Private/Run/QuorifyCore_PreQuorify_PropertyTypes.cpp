// The type a property refers to, handed to dependency collection; containers are looked through.
#include "Run/QuorifyCoreImpl.h"

#include "Foundation/CachedCast.h"
#include "Host/QCW_All.h"

namespace Quorify
{
void QuorifyCore::CheckPropertyType(std::shared_ptr<IQCW_FProperty> Property, DependencyNode& Node)
{
    // A class reference is also an object reference: test it first so that its meta class counts.
    std::shared_ptr<IQCW_UObject> Referenced;
    if (const auto ClassProperty = CachedPointerCast<IQCW_FClassProperty>(Property))
    {
        Referenced = ClassProperty->GetMetaClass();
    }
    else if (const auto SoftClass = CachedPointerCast<IQCW_FSoftClassProperty>(Property))
    {
        Referenced = SoftClass->GetMetaClass();
    }
    else if (const auto Object = CachedPointerCast<IQCW_FObjectProperty>(Property))
    {
        Referenced = Object->GetPropertyClass();
    }
    else if (const auto Interface = CachedPointerCast<IQCW_FInterfaceProperty>(Property))
    {
        Referenced = Interface->GetInterfaceClass();
    }
    else if (const auto Struct = CachedPointerCast<IQCW_FStructProperty>(Property))
    {
        Referenced = Struct->GetStruct();
    }
    else if (const auto Enum = CachedPointerCast<IQCW_FEnumProperty>(Property))
    {
        Referenced = Enum->GetEnum();
    }
    else if (const auto Byte = CachedPointerCast<IQCW_FByteProperty>(Property))
    {
        Referenced = Byte->GetEnum();
    }
    else if (const auto Array = CachedPointerCast<IQCW_FArrayProperty>(Property))
    {
        CheckPropertyType(Array->GetInner(), Node);
        return;
    }
    else if (const auto Set = CachedPointerCast<IQCW_FSetProperty>(Property))
    {
        CheckPropertyType(Set->GetElementProp(), Node);
        return;
    }
    else if (const auto Map = CachedPointerCast<IQCW_FMapProperty>(Property))
    {
        CheckPropertyType(Map->GetKeyProp(), Node);
        CheckPropertyType(Map->GetValueProp(), Node);
        return;
    }
    else if (const auto Delegate = CachedPointerCast<IQCW_FMulticastDelegateProperty>(Property))
    {
        // An event dispatcher's signature names types as a function's parameters do: they are generated too.
        if (const std::shared_ptr<IQCW_UFunction> Signature = Delegate->GetSignatureFunction())
        {
            RecurseObject(*Signature, Node);
        }
        return;
    }
    else
    {
        return;
    }
    AddToDependencies(Referenced, Property, Node, false);
}
} // namespace Quorify
