#pragma once

// The values of converted enums and structs that a Blueprint's class default object and its archetype instances
// hold, and its variables' defaults. Each reference update of the Blueprint writes back what its compile against the
// native type lost. But a value held in a user-defined struct the run does not convert is read again by the editor
// when that struct is handed back and compiled at the end of the run, and loses then every name its members' new
// types do not have (and one written before names members the struct does not have yet). So the values are kept as
// they were before the run first changed them and written back at the end of the run, after the structs are compiled,
// with every converted type of the run re-pointed.

#include "QRFY_TArray.h"
#include "ReferenceUpdating/ValueTypeRewrite.h"
#include "Utilities/ObjectRecords.h"
#include "Utilities/UObjectUtilities.h"

#include <memory>
#include <vector>

namespace Quorify
{
class ConversionContextManager;
class FValueTextRewriter;
struct FValueRewriteTypes;
class IQCW_OstrelEngine;
struct BlueprintConversionContext;
struct QuorificationContext;

// A data asset of a converted Blueprint's class as it was before the run first changed anything that can lose its
// values (recorded with RecordValuesForNativeClass), with the class default object's values recorded the same way.
struct FKeptDataAssetValues
{
    std::shared_ptr<IQCW_UObject> DataAsset;
    QRFY_TArray<FObjectRecord> Records;
    QRFY_TArray<FObjectRecord> Defaults;
    // Set once the data asset was recreated as an object of the native class: the end of the run leaves it alone.
    bool bRecreated = false;
};

// Every converted enum and struct of the run that a native type replaced: what the values of the run's types ask of
// their text.
std::vector<FValueTypeRewrite> RunValueRewrites(QuorificationContext& Context, const ConversionContextManager& Manager);
// The same as a rewriter's index, made once while the run's native types stay as they are (the generation of the
// context's type index) and kept for the context manager until then.
std::shared_ptr<const FValueRewriteTypes> RunValueTypes(QuorificationContext& Context,
                                                        const ConversionContextManager& Manager);
// Lets go of the index RunValueTypes keeps (and the host's types it holds): when the core that made it goes.
void ForgetRunValueTypes();

// Records the editable values of an object of a converted Blueprint's class (a data asset, or the class default
// object) that the native class is to take. A property the class inherits under the name a Blueprint variable's value
// goes to is passed over: the variable holds what the user set, the inherited property at most a copy of it.
void RecordValuesForNativeClass(IQCW_OstrelEngine& Engine, IQCW_UObject& Object, const std::shared_ptr<IQCW_UClass>& Class,
                                const std::shared_ptr<IQCW_UClass>& ReplacementClass,
                                const BlueprintConversionContext* BlueprintContext,
                                const ConversionContextManager& Manager, QRFY_TArray<FObjectRecord>& Records);

// The values the Blueprint's plan kept for the data asset, or none when no update of the Blueprint kept any.
FKeptDataAssetValues* FindKeptDataAssetValues(const QuorificationContext& Context,
                                              const std::shared_ptr<IQCW_UBlueprint>& Blueprint,
                                              const std::shared_ptr<IQCW_UObject>& DataAsset);

// Records the values of the class default object and of its archetype instances (not those that are class default
// objects themselves), editable properties only, in that order: with a type of interest only those that refer to it,
// and with Adapt only those it keeps.
void RecordClassValues(IQCW_UObject& DefaultObject, const ConversionContextManager& Manager,
                       const std::shared_ptr<IQCW_UField>& TypeOfInterest, const UObjectUtilities::FAdaptValue& Adapt,
                       QRFY_TArray<FObjectRecord>& Records);

// Writes the recorded values back to the class default object and its archetype instances, each walked by Values for
// the member it is written to (a member whose type holds none of Values' types is passed over), where they differ from
// what the object holds. Then every variable of the Blueprint whose default text is not empty and whose class-default
// value was written so takes the written text as its default, where it differs.
void WriteBackClassValues(IQCW_UBlueprint& Blueprint, IQCW_UObject& DefaultObject,
                          const BlueprintConversionContext* BlueprintContext, FValueTextRewriter& Values,
                          QRFY_TArray<FObjectRecord>& Records);

// The update of the Blueprint for one converted enum or struct whose values the Blueprint's objects hold: the first
// one of the run keeps the values of the class default object and its instances (every editable property), and of a
// converted Blueprint's data assets those its native class is to take, and queues their write-back at the end of the
// run on the context; every one adds its rewrite to it. A data asset recreated meanwhile is passed over then.
void KeepBlueprintValues(QuorificationContext& Context, const std::shared_ptr<IQCW_UBlueprint>& Blueprint,
                         const ConversionContextManager& Manager, const FValueTypeRewrite& ValueRewrite);

// The same for a converted Blueprint before the native class takes its variables: the compile against it drops each
// variable the native class declares under the same name, and what the Blueprint's objects and data assets held in
// it is read in the native member's type then. The values are kept before that, and the write-back walks them for
// every converted enum and struct of the run.
void KeepConvertedBlueprintValues(QuorificationContext& Context, const std::shared_ptr<IQCW_UBlueprint>& Blueprint,
                                  const ConversionContextManager& Manager);
} // namespace Quorify
