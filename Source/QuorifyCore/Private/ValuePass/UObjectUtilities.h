#pragma once

// Recording and re-applying the property values of objects and their components, and copying the values in which
// one object differs from another, components included.

#include "Host/QCW_Fwd.h"
#include "Utilities/FListFilterArgs.h"
#include "ValuePass/ObjectRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Quorify
{
class ConversionContextManager;
class IQCW_AActor;
class IQCW_FProperty;
class IQCW_UActorComponent;
class IQCW_UBlueprint;
class IQCW_UClass;
class IQCW_UField;
class IQCW_UObject;
struct BlueprintConversionContext;

// The properties that a recording with one set of options may record of an object of a class, as far as their flags
// tell, each class's own read once: a walk that records many objects of a deep chain of classes reads each class's
// properties once, not again with every class below it.
class FRecordableProperties
{
public:
    explicit FRecordableProperties(const FListFilterArgs& InOptions) : Options(InOptions) {}

    // One class's own such properties, in its order, and the entry of its super class (null at the root).
    struct FEntry
    {
        std::vector<std::shared_ptr<IQCW_FProperty>> Own;
        const FEntry* Super = nullptr;
    };
    // The entry of the class, made (with those of its super classes not made yet) when first asked.
    const FEntry* Of(const std::shared_ptr<IQCW_UClass>& Class);
    // True when the property's flags let a recording with the options record it.
    static bool FlagsAllow(const FListFilterArgs& Options, uint64_t Flags);

private:
    FListFilterArgs Options;
    std::map<std::shared_ptr<const IQCW_UObject>, FEntry> Entries;
};

class UObjectUtilities
{
public:
    // What a recorded value becomes for the property it was read from (when recording) or is written to (when
    // applying); none passes the record over (not kept, not written). Reference updating walks the values of converted
    // types with it.
    using FAdaptValue =
        std::function<std::optional<QRFY_FString>(const FPropertyRecord& Record, const IQCW_FProperty& Property)>;

    // Appends the records of the object, of its subobjects (for a Blueprint class default object) and of its actor
    // components. With a type of interest only property records that refer to that type remain. Without Adapt a
    // user-defined struct's member names in a value become their C++ variable names.
    // Describe (when set) is told of each record once its value is read, with the property it was read from.
    using FDescribe = std::function<void(FPropertyRecord& Record, const IQCW_FProperty& Property)>;
    // With Recordable (made with the same options), each class's properties are read from it.
    static void StoreObjectProperties(IQCW_UObject& Object, const ConversionContextManager& Manager,
                                      const FListFilterArgs& Options, QRFY_TArray<FObjectRecord>& Records,
                                      std::shared_ptr<IQCW_UField> TypeOfInterest, const FAdaptValue& Adapt = {},
                                      const FDescribe& Describe = {}, FRecordableProperties* Recordable = nullptr);
    // Sets Type to the user-defined struct, Blueprint class or user-defined enum the property names.
    static void SetReferencedUserType(std::shared_ptr<IQCW_FProperty> Property,
                                      std::optional<std::shared_ptr<IQCW_UObject>>& Type);

    // A construction-script component whose values go to a subobject the native class creates, under another name
    // (BlueprintConversionContext::SubobjectNameOf) or its own, which the object has no component of.
    struct FUnfollowedComponent
    {
        QRFY_FString ComponentName;
        QRFY_FString SubobjectName;
        // The context of the converted Blueprint the component belongs to, when its record names it.
        const BlueprintConversionContext* Owner = nullptr;
    };

    // Writes the recorded values of the object's record (the first one of the object's path), and of its components'
    // records, where they differ from what the object holds now. Each applied record's ValueText becomes the text that
    // was imported. Without Adapt enumerators of the recorded user-defined enums follow the target's enum. A
    // component's record goes to the component of its name; a construction-script component's
    // (FObjectRecord::bConstructionScriptComponent) to the one named as the subobject the context's component became,
    // and never to another: those the object has none of are answered.
    static std::vector<FUnfollowedComponent> ApplyPropertiesToObject(IQCW_UObject& Object,
                                                                     std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                                                     const BlueprintConversionContext* Context,
                                                                     QRFY_TArray<FObjectRecord>& Records,
                                                                     const FAdaptValue& Adapt = {});
    // The same with an index of Records that the caller keeps from one object to the next (it takes in the records
    // appended since), so that each object's put-back costs what its own records take, however long the list.
    static std::vector<FUnfollowedComponent> ApplyPropertiesToObject(IQCW_UObject& Object,
                                                                     std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                                                     const BlueprintConversionContext* Context,
                                                                     QRFY_TArray<FObjectRecord>& Records,
                                                                     FObjectRecordIndex& Index,
                                                                     const FAdaptValue& Adapt = {});
    // What putting one object's record back could not carry: the construction-script components it lacks the
    // subobject of, and the values that no property of its class (or of its component's) holds now, each by its
    // property's name ("<Component>.<Property>" for a component's).
    struct FPutBack
    {
        std::vector<FUnfollowedComponent> Components;
        std::vector<QRFY_FString> Homeless;
        // The values written (those that differed from what the object or component held).
        int32_t Written = 0;
    };
    // Writes the values of the record at RecordIndex (an object's record, not a component's) and of its components'
    // records to the object and its components, as ApplyPropertiesToObject does; Index is kept by the caller.
    static FPutBack PutBackRecord(IQCW_UObject& Object, QRFY_TArray<FObjectRecord>& Records, int32_t RecordIndex,
                                  FObjectRecordIndex& Index, const BlueprintConversionContext* Context,
                                  const FAdaptValue& Adapt);
    // The property of TargetClass that ApplyPropertiesToObject writes the record's value to: the one named as the
    // record, or as the Blueprint variable's generated C++ name when the context has the variable (else the Blueprint's
    // own variable of the record's name, which the Blueprint keeps where the class has no member for it). Empty when
    // the class has none.
    static std::shared_ptr<IQCW_FProperty> FindPropertyToApply(const std::shared_ptr<IQCW_UClass>& TargetClass,
                                                               const FPropertyRecord& Record,
                                                               const BlueprintConversionContext* Context);

    // The component of TargetActor that corresponds to SourceComponent: searched in TargetComponents from
    // StartIndex on (which moves to the find), else, for a template actor, the template in its class or a new
    // override template of an inherited component. Empty when there is none.
    static std::shared_ptr<IQCW_UActorComponent> FindComponentTemplate(
        std::shared_ptr<IQCW_UActorComponent> SourceComponent, std::shared_ptr<IQCW_AActor> TargetActor,
        QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> TargetComponents, int32_t& StartIndex);

    // Copies the property values in which Source differs from Target, and for two actors those of their paired
    // components. Returns the number of properties that passed every test (also when only previewing).
    static int32_t CopyComponentProperties(std::shared_ptr<IQCW_UObject> Source, std::shared_ptr<IQCW_UObject> Target,
                                           const FListFilterArgs& Options);
    // Source properties that may be copied, mapped to the same-named properties of the target's class.
    static std::map<std::shared_ptr<IQCW_FProperty>, std::shared_ptr<IQCW_FProperty>> BuildPropertyMap(
        std::shared_ptr<IQCW_UObject> Source, std::shared_ptr<IQCW_UObject> Target, const FListFilterArgs& Options);
    // True when the two exported value texts are equal.
    static bool ComparePropertyValues(std::shared_ptr<IQCW_UObject> SourceObject,
                                      std::shared_ptr<IQCW_FProperty> SourceProperty,
                                      std::shared_ptr<IQCW_UObject> TargetObject,
                                      std::shared_ptr<IQCW_FProperty> TargetProperty);
    static void CopyPropertyValueAsText(std::shared_ptr<IQCW_UObject> SourceObject,
                                        std::shared_ptr<IQCW_FProperty> SourceProperty,
                                        std::shared_ptr<IQCW_UObject> TargetObject,
                                        std::shared_ptr<IQCW_FProperty> TargetProperty);
};
} // namespace Quorify
