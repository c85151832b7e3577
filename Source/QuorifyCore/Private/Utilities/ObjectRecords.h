#pragma once

// A flat snapshot of the property values of an object and of the objects it owns, each value as engine text.

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Quorify
{
class IQCW_UObject;

struct FPropertyRecord
{
    QRFY_FString PropertyName;
    QRFY_FString ValueText;
    // The user-defined type the property (an array's or set's element, a map's key) refers to.
    std::optional<std::shared_ptr<IQCW_UObject>> ReferencedType;
    // A map's value's user-defined type.
    std::optional<std::shared_ptr<IQCW_UObject>> ReferencedValueType;
};

struct FObjectRecord
{
    QRFY_FString ObjectName;
    QRFY_TArray<FPropertyRecord> Properties;
    // The index of the record this one's object belongs to; -1 for the recorded object itself.
    int32_t OwnerIndex = -1;
    // The object is a component of the Blueprint's construction script (a template of the script, or a component an
    // instance got from one): its values go to the subobject the native class creates for that component, under
    // whatever name the run gave it.
    bool bConstructionScriptComponent = false;

    // Same name and owner; the properties take no part.
    bool operator==(const FObjectRecord& Other) const
    {
        return ObjectName == Other.ObjectName && OwnerIndex == Other.OwnerIndex;
    }
};
} // namespace Quorify
