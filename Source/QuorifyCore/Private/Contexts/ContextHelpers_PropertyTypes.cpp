// The type a property refers to: the enum, class, meta class, interface or struct it names.

#include "Contexts/ContextHelpers.h"

#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

namespace Quorify
{
std::shared_ptr<IQCW_UField> ContextHelpers::GetPropertyTypeField(const IQCW_FProperty& Property)
{
    const std::shared_ptr<const IQCW_FProperty> Shared = Property.AsShared();
    // A byte property answers alone: with or without its enum.
    if (const auto Byte = CachedPointerCast<const IQCW_FByteProperty>(Shared))
    {
        return Byte->GetEnum();
    }
    if (const auto Enum = CachedPointerCast<const IQCW_FEnumProperty>(Shared))
    {
        return Enum->GetEnum();
    }
    // Class references name their meta class, so they are tested before plain object references.
    if (const auto Object = CachedPointerCast<const IQCW_FObjectPropertyBase>(Shared))
    {
        if (const auto Class = CachedPointerCast<const IQCW_FClassProperty>(Shared))
        {
            return Class->GetMetaClass();
        }
        if (const auto SoftClass = CachedPointerCast<const IQCW_FSoftClassProperty>(Shared))
        {
            return SoftClass->GetMetaClass();
        }
        return Object->GetPropertyClass();
    }
    if (const auto Interface = CachedPointerCast<const IQCW_FInterfaceProperty>(Shared))
    {
        return Interface->GetInterfaceClass();
    }
    if (const auto Struct = CachedPointerCast<const IQCW_FStructProperty>(Shared))
    {
        return Struct->GetStruct();
    }
    return nullptr;
}
} // namespace Quorify
