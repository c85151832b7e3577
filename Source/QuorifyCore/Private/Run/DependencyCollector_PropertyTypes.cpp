// The type a property refers to, handed to dependency collection; containers are looked through.
#include "Run/DependencyCollector.h"

#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"

namespace Quorify
{
bool DependencyCollector::CheckPropertyType(const FPendingProperty& Pending, std::vector<FPendingProperty>& Properties,
                                            std::shared_ptr<IQCW_UObject>& Referenced,
                                            std::shared_ptr<IQCW_FProperty>& Through)
{
    const std::shared_ptr<IQCW_FProperty> Property =
        Pending.ValueOf ? Pending.ValueOf->GetValueProp() : Pending.Property;
    // A class reference is also an object reference: test it first so that its meta class counts.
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
    // A container's parts are examined next, each as a property of its own, in full before what was queued earlier.
    else if (const auto Array = CachedPointerCast<IQCW_FArrayProperty>(Property))
    {
        Properties.push_back(FPendingProperty{Array->GetInner(), nullptr});
        return false;
    }
    else if (const auto Set = CachedPointerCast<IQCW_FSetProperty>(Property))
    {
        Properties.push_back(FPendingProperty{Set->GetElementProp(), nullptr});
        return false;
    }
    else if (const auto Map = CachedPointerCast<IQCW_FMapProperty>(Property))
    {
        // The key first; the value is asked for once the key is done.
        Properties.push_back(FPendingProperty{nullptr, Map});
        Properties.push_back(FPendingProperty{Map->GetKeyProp(), nullptr});
        return false;
    }
    else if (const auto Delegate = CachedPointerCast<IQCW_FMulticastDelegateProperty>(Property))
    {
        // An event dispatcher's signature names types as a function's parameters do: they are generated too.
        if (const std::shared_ptr<IQCW_UFunction> Signature = Delegate->GetSignatureFunction())
        {
            RecurseObject(*Signature, Properties);
        }
        return false;
    }
    else
    {
        return false;
    }
    Through = Property;
    return true;
}
} // namespace Quorify
