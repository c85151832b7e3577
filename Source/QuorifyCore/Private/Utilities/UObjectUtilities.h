#pragma once

// Recording and re-applying the property values of objects and their components, and copying the values in which
// one object differs from another, components included.

#include "Utilities/FListFilterArgs.h"
#include "Utilities/ObjectRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace Quorify
{
class ConversionContextManager;
class IQCW_AActor;
class IQCW_FProperty;
class IQCW_UActorComponent;
class IQCW_UBlueprint;
class IQCW_UField;
class IQCW_UObject;
struct BlueprintConversionContext;

class UObjectUtilities
{
public:
    // Appends the records of the object, of its subobjects (for a Blueprint class default object) and of its actor
    // components. With a type of interest only property records that refer to that type remain.
    static void StoreObjectProperties(IQCW_UObject& Object, const ConversionContextManager& Manager,
                                      const FListFilterArgs& Options, QRFY_TArray<FObjectRecord>& Records,
                                      std::shared_ptr<IQCW_UField> TypeOfInterest);
    // Sets Type to the user-defined struct, Blueprint class or user-defined enum the property names.
    static void SetReferencedUserType(std::shared_ptr<IQCW_FProperty> Property,
                                      std::optional<std::shared_ptr<IQCW_UObject>>& Type);

    // Writes the recorded values of the object's record, and of its components' records, where they differ from
    // what the object holds now. Each applied record's ValueText becomes the text that was imported.
    static void ApplyPropertiesToObject(IQCW_UObject& Object, std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                        const BlueprintConversionContext* Context, QRFY_TArray<FObjectRecord>& Records);
};
} // namespace Quorify
