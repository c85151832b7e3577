#pragma once

// A flat snapshot of the property values of an object and of the objects it owns, each value as engine text.

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Quorify
{
class IQCW_UObject;
struct BlueprintConversionContext;
struct ComponentConversionContext;
struct FieldConversionContext;

struct FPropertyRecord
{
    QRFY_FString PropertyName;
    QRFY_FString ValueText;
    // The user-defined type the property (an array's or set's element, a map's key) refers to.
    std::optional<std::shared_ptr<IQCW_UObject>> ReferencedType;
    // A map's value's user-defined type.
    std::optional<std::shared_ptr<IQCW_UObject>> ReferencedValueType;
    // The variable of a Blueprint the run converts that the value was read from, found once when it was recorded: the
    // value goes to the member of its C++ name. None for any other property, whose value keeps its name.
    const FieldConversionContext* Variable = nullptr;
    // Read from a native property.
    bool bNative = false;
};

struct FObjectRecord
{
    QRFY_FString ObjectName;
    // The recorded object's path (its package, its outers and its name), which an object the editor re-instances
    // keeps; empty for a component's record, which is found through its owner's.
    QRFY_FString ObjectPath;
    QRFY_TArray<FPropertyRecord> Properties;
    // The index of the record this one's object belongs to; -1 for the recorded object itself.
    int32_t OwnerIndex = -1;
    // The object is a component of the Blueprint's construction script (a template of the script, or a component an
    // instance got from one): its values go to the subobject the native class creates for that component, under
    // whatever name the run gave it.
    bool bConstructionScriptComponent = false;
    // For a construction-script component of a Blueprint the run converts, found once when it was recorded: that
    // component (its values go to the subobject ComponentConversionContext::SubobjectName) and its Blueprint's context.
    const ComponentConversionContext* Component = nullptr;
    const BlueprintConversionContext* ComponentOwner = nullptr;

    // Same name and owner; the properties take no part.
    bool operator==(const FObjectRecord& Other) const
    {
        return ObjectName == Other.ObjectName && OwnerIndex == Other.OwnerIndex;
    }
};

// Where the records of one record list stand, so that putting an object's values back costs what its own records
// take, however many objects the list holds: an object's record by the object's path (the first record of that path;
// two levels may each place an object of the same name, so a name alone could hand one the other's values), and the
// records of an object's components by their owner's index, in list order, each with its name without the
// suffix the editor gives a template ("_GEN_VARIABLE", ignoring case), taken off once. Records are only ever appended
// to a list: the index takes in those appended since it last looked, and it serves a copy of its list as well.
class FObjectRecordIndex
{
public:
    struct FComponentRecord
    {
        int32_t Index = 0;
        QRFY_FString NameWithoutSuffix;
    };

    // The name without every "_GEN_VARIABLE", found ignoring case.
    static QRFY_FString WithoutTemplateSuffix(const QRFY_FString& Name);

    // Takes in the records Records holds beyond those taken in before.
    void Update(const QRFY_TArray<FObjectRecord>& Records);
    // The index of the first record of the object at Path, or -1.
    int32_t FindByPath(const QRFY_FString& Path) const;
    // The records whose OwnerIndex is Owner, in list order.
    const std::vector<FComponentRecord>& ComponentsOf(int32_t Owner) const;

private:
    int32_t Indexed = 0;
    std::unordered_map<QRFY_FString, int32_t> FirstByPath;
    std::unordered_map<int32_t, std::vector<FComponentRecord>> ByOwner;
};
} // namespace Quorify
