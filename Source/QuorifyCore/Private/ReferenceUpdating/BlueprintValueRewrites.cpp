// Re-pointing the values a Blueprint's objects and variables hold of converted enums and structs.

#include "ReferenceUpdating/BlueprintValueRewrites.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "ReferenceUpdating/ValueTextRewriter.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/FamilyWalk.h"
#include "Utilities/FListFilterArgs.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// The values of one Blueprint in a run: the Blueprint, its objects' values as they were before the run first changed
// them, and every converted type's rewrite met since, in the run's order.
struct FBlueprintValuePlan
{
    std::shared_ptr<IQCW_UBlueprint> Blueprint;
    const ConversionContextManager* Manager = nullptr;
    QRFY_TArray<FObjectRecord> Before;
    std::vector<FValueTypeRewrite> Rewrites;
    // The data assets of a converted Blueprint's class: the class default object's archetype instances leave them out.
    std::vector<FKeptDataAssetValues> DataAssets;
    // Set for a converted Blueprint kept before its re-parenting: the write-back walks the values for every converted
    // type of the run, whichever updates reach the Blueprint afterwards.
    QuorificationContext* RunContext = nullptr;
};

// The run's value rewrite types as last made: every Blueprint of the run asks for them, and making them walks every
// converted type. They hold while the type index's generation and the context manager are those they were made for.
struct FRunValueTypes
{
    uint64_t Generation = 0;
    const ConversionContextManager* Manager = nullptr;
    std::shared_ptr<const FValueRewriteTypes> Types;
};

FRunValueTypes& KeptRunValueTypes()
{
    static FRunValueTypes Kept;
    return Kept;
}

// The rewriter of the plan's types: the run's shared index for a converted Blueprint whose updates met none but the
// run's types, else one of its own.
FValueTextRewriter PlanRewriter(IQCW_OstrelEngine& Engine, const FBlueprintValuePlan& Plan)
{
    if (Plan.RunContext == nullptr)
    {
        return FValueTextRewriter(Engine, Plan.Rewrites);
    }
    std::shared_ptr<const FValueRewriteTypes> RunTypes = RunValueTypes(*Plan.RunContext, *Plan.Manager);
    const auto IsRunType = [&RunTypes](const FValueTypeRewrite& Rewrite) {
        return Rewrite.Referenced && (RunTypes->Enums.contains(Rewrite.Referenced->GetPathName()) ||
                                      RunTypes->Structs.contains(Rewrite.Referenced->GetPathName()));
    };
    const bool bOnlyRunTypes = std::all_of(Plan.Rewrites.begin(), Plan.Rewrites.end(), IsRunType);
    if (bOnlyRunTypes)
    {
        return FValueTextRewriter(Engine, std::move(RunTypes));
    }
    std::vector<FValueTypeRewrite> Rewrites = Plan.Rewrites;
    const std::vector<FValueTypeRewrite> RunRewrites = RunValueRewrites(*Plan.RunContext, *Plan.Manager);
    Rewrites.insert(Rewrites.end(), RunRewrites.begin(), RunRewrites.end());
    return FValueTextRewriter(Engine, Rewrites);
}

// Every kept value re-pointed for all the plan's types and walked by its member's type as it is now (the structs
// compiled); a Blueprint that no longer has a class default object has nothing to take them.
void WriteBack(IQCW_OstrelEngine& Engine, const FBlueprintValuePlan& Plan)
{
    if (!Engine.IsValid(Plan.Blueprint))
    {
        return;
    }
    const std::shared_ptr<IQCW_UClass> GeneratedClass = Plan.Blueprint->GetGeneratedClass();
    const std::shared_ptr<IQCW_UObject> DefaultObject =
        GeneratedClass ? GeneratedClass->GetClassDefaultObject(true) : nullptr;
    if (!DefaultObject)
    {
        return;
    }
    FValueTextRewriter Values = PlanRewriter(Engine, Plan);
    // The kept values, not the objects' current ones: a struct compiled at the end of the run has already dropped
    // from those what an update wrote under native names before the struct had them.
    QRFY_TArray<FObjectRecord> Records = Plan.Before;
    const BlueprintConversionContext* BlueprintContext = Plan.Manager->GetContextForBlueprint(*Plan.Blueprint);
    WriteBackClassValues(*Plan.Blueprint, *DefaultObject, BlueprintContext, Values, Records);
    // A data asset still of the Blueprint's class (one that stayed as it was) takes its kept values into the members
    // that hold them now: the native member a variable became, else the variable. A value of no converted type goes
    // back as kept, since the variable it was read from went with what the asset held in it. A recreated data asset
    // (its old object merged into the new) is left alone.
    const UObjectUtilities::FAdaptValue Adapt = [&Values](const FPropertyRecord& Record,
                                                          const IQCW_FProperty& Property) -> std::optional<QRFY_FString> {
        if (!Values.MayChange(Property))
        {
            return Record.ValueText;
        }
        return QRFY_FString(Values.Rewrite(Property, Record.ValueText.GetData()));
    };
    for (const FKeptDataAssetValues& Kept : Plan.DataAssets)
    {
        if (Kept.bRecreated || !Engine.IsValid(Kept.DataAsset) || !(Kept.DataAsset->GetClass() == GeneratedClass))
        {
            continue;
        }
        QRFY_TArray<FObjectRecord> AssetRecords = Kept.Records;
        UObjectUtilities::ApplyPropertiesToObject(*Kept.DataAsset, Plan.Blueprint, BlueprintContext, AssetRecords,
                                                  Adapt);
    }
}

// The write-back as the deferred action that runs it; the queue finds the Blueprint's plan by the Blueprint.
struct FBlueprintValueAction
{
    std::shared_ptr<FBlueprintValuePlan> Plan;
    IQCW_OstrelEngine* Engine = nullptr;

    void operator()() const { WriteBack(*Engine, *Plan); }
};

std::shared_ptr<FBlueprintValuePlan> FindPlan(const QuorificationContext& Context,
                                              const std::shared_ptr<IQCW_UBlueprint>& Blueprint)
{
    return Context.DeferredActions.FindPlan<FBlueprintValuePlan>(Blueprint);
}

// The data assets of the class of a converted Blueprint that a native class replaced, each with what the native class
// is to take of it; the class default object's values recorded the same way tell the values the user set.
void KeepDataAssetValues(QuorificationContext& Context, FBlueprintValuePlan& Plan)
{
    IQCW_OstrelEngine& Engine = *Context.Engine;
    const BlueprintConversionContext* BlueprintContext = Plan.Manager->GetContextForBlueprint(*Plan.Blueprint);
    const std::shared_ptr<IQCW_UClass> Class = Plan.Blueprint->GetGeneratedClass();
    const std::shared_ptr<IQCW_UClass> ReplacementClass =
        BlueprintContext != nullptr && Class ? Context.Plan.NativeTypeOf<IQCW_UClass>(*Plan.Manager, *Plan.Blueprint)
                                             : nullptr;
    if (!ReplacementClass)
    {
        return;
    }
    // The data assets among what refers to the Blueprint, as the run's walk listed them.
    const QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers =
        Context.Plan.Relative(FamilyWalk::RelativeOf(Context, Plan.Blueprint)).Referencers;
    QRFY_TArray<FObjectRecord> Defaults;
    bool bDefaultsRecorded = false;
    for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
    {
        const auto DataAsset = std::dynamic_pointer_cast<IQCW_UDataAsset>(Referencer);
        if (!DataAsset || !(DataAsset->GetClass() == Class))
        {
            continue;
        }
        if (!bDefaultsRecorded)
        {
            bDefaultsRecorded = true;
            if (const std::shared_ptr<IQCW_UObject> DefaultObject = Class->GetClassDefaultObject(true))
            {
                RecordValuesForNativeClass(Engine, *DefaultObject, Class, ReplacementClass, BlueprintContext,
                                           *Plan.Manager, Defaults);
            }
        }
        FKeptDataAssetValues Kept;
        Kept.DataAsset = Referencer;
        RecordValuesForNativeClass(Engine, *DataAsset, Class, ReplacementClass, BlueprintContext, *Plan.Manager,
                                   Kept.Records);
        Kept.Defaults = Defaults;
        Plan.DataAssets.push_back(std::move(Kept));
    }
}
} // namespace

std::vector<FValueTypeRewrite> RunValueRewrites(QuorificationContext& Context, const ConversionContextManager& Manager)
{
    using EKind = FValueTypeRewrite::EKind;
    std::vector<FValueTypeRewrite> Rewrites;
    for (const auto& Entry : Manager.EnumContexts)
    {
        const std::shared_ptr<IQCW_UUserDefinedEnum>& Enum = Entry.first;
        if (const std::shared_ptr<IQCW_UEnum> Native = Context.Plan.NativeTypeOf<IQCW_UEnum>(Manager, *Enum))
        {
            Rewrites.push_back(FValueTypeRewrite{EKind::EnumValues, Enum, Native, &Manager});
        }
    }
    for (const auto& Entry : Manager.StructContexts)
    {
        const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct = Entry.first;
        if (const std::shared_ptr<IQCW_UScriptStruct> Native =
                Context.Plan.NativeTypeOf<IQCW_UScriptStruct>(Manager, *Struct))
        {
            Rewrites.push_back(FValueTypeRewrite{EKind::StructValues, Struct, Native, &Manager});
        }
    }
    return Rewrites;
}

std::shared_ptr<const FValueRewriteTypes> RunValueTypes(QuorificationContext& Context,
                                                        const ConversionContextManager& Manager)
{
    FRunValueTypes& Kept = KeptRunValueTypes();
    const uint64_t Generation = Context.QuorifiedTypes.Generation();
    if (!Kept.Types || Kept.Generation != Generation || Kept.Manager != &Manager)
    {
        Kept.Types = std::make_shared<const FValueRewriteTypes>(RunValueRewrites(Context, Manager));
        Kept.Generation = Generation;
        Kept.Manager = &Manager;
    }
    return Kept.Types;
}

void ForgetRunValueTypes()
{
    KeptRunValueTypes() = FRunValueTypes();
}

void RecordValuesForNativeClass(IQCW_OstrelEngine& Engine, IQCW_UObject& Object, const std::shared_ptr<IQCW_UClass>& Class,
                                const std::shared_ptr<IQCW_UClass>& ReplacementClass,
                                const BlueprintConversionContext* BlueprintContext,
                                const ConversionContextManager& Manager, QRFY_TArray<FObjectRecord>& Records)
{
    std::set<std::shared_ptr<const IQCW_FProperty>> Variables;
    std::set<std::wstring> TakenNames;
    for (const std::shared_ptr<IQCW_FProperty>& Own : Engine.GetProperties(Class, FieldListFlags::IncludeDeprecated))
    {
        Variables.insert(Own->AsShared());
        FPropertyRecord Probe;
        Probe.PropertyName = Own->GetName();
        if (const std::shared_ptr<IQCW_FProperty> Target =
                UObjectUtilities::FindPropertyToApply(ReplacementClass, Probe, BlueprintContext))
        {
            TakenNames.insert(Target->GetName());
        }
    }
    FListFilterArgs Options;
    Options.Flags = FListFilterArgs::EditableOnly;
    Options.PropertyFilter = [&Variables, &TakenNames](const IQCW_FProperty& Property, const IQCW_UObject&) {
        return Variables.contains(Property.AsShared()) || !TakenNames.contains(Property.GetName());
    };
    UObjectUtilities::StoreObjectProperties(Object, Manager, Options, Records, nullptr);
}

FKeptDataAssetValues* FindKeptDataAssetValues(const QuorificationContext& Context,
                                              const std::shared_ptr<IQCW_UBlueprint>& Blueprint,
                                              const std::shared_ptr<IQCW_UObject>& DataAsset)
{
    const std::shared_ptr<FBlueprintValuePlan> Plan = FindPlan(Context, Blueprint);
    if (!Plan)
    {
        return nullptr;
    }
    for (FKeptDataAssetValues& Kept : Plan->DataAssets)
    {
        if (Kept.DataAsset == DataAsset)
        {
            return &Kept;
        }
    }
    return nullptr;
}

void RecordClassValues(IQCW_UObject& DefaultObject, const ConversionContextManager& Manager,
                       const std::shared_ptr<IQCW_UField>& TypeOfInterest, const UObjectUtilities::FAdaptValue& Adapt,
                       QRFY_TArray<FObjectRecord>& Records)
{
    FListFilterArgs Options;
    Options.Flags = FListFilterArgs::EditableOnly;
    UObjectUtilities::StoreObjectProperties(DefaultObject, Manager, Options, Records, TypeOfInterest, Adapt);
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> ArchetypeInstances;
    DefaultObject.GetArchetypeInstances(ArchetypeInstances);
    for (const std::shared_ptr<IQCW_UObject>& ArchetypeInstance : ArchetypeInstances)
    {
        if (ArchetypeInstance && !ArchetypeInstance->HasAnyFlags(ObjectFlags::ClassDefaultObject))
        {
            UObjectUtilities::StoreObjectProperties(*ArchetypeInstance, Manager, Options, Records, TypeOfInterest,
                                                    Adapt);
        }
    }
}

void WriteBackClassValues(IQCW_UBlueprint& Blueprint, IQCW_UObject& DefaultObject,
                          const BlueprintConversionContext* BlueprintContext, FValueTextRewriter& Values,
                          QRFY_TArray<FObjectRecord>& Records)
{
    std::set<const FPropertyRecord*> Written;
    const UObjectUtilities::FAdaptValue Adapt = [&](const FPropertyRecord& Record,
                                                    const IQCW_FProperty& Property) -> std::optional<QRFY_FString> {
        if (!Values.MayChange(Property))
        {
            return std::nullopt;
        }
        Written.insert(&Record);
        return QRFY_FString(Values.Rewrite(Property, Record.ValueText.GetData()));
    };
    const std::shared_ptr<IQCW_UBlueprint> Handle = Blueprint.AsShared<IQCW_UBlueprint>();
    FObjectRecordIndex Index;
    UObjectUtilities::ApplyPropertiesToObject(DefaultObject, Handle, BlueprintContext, Records, Index, Adapt);
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> ArchetypeInstances;
    DefaultObject.GetArchetypeInstances(ArchetypeInstances);
    for (const std::shared_ptr<IQCW_UObject>& Instance : ArchetypeInstances)
    {
        if (Instance)
        {
            UObjectUtilities::ApplyPropertiesToObject(*Instance, Handle, BlueprintContext, Records, Index, Adapt);
        }
    }

    // The class default object's record comes first.
    if (Records.Num() == 0)
    {
        return;
    }
    const FObjectRecord& DefaultObjectRecord = Records[0];
    for (const std::shared_ptr<IQCW_FBPVariableDescription>& Variable : Blueprint.GetNewVariables())
    {
        const std::wstring Default = Variable->GetDefaultValue();
        if (Default.empty())
        {
            continue;
        }
        const std::wstring VarName = Variable->GetVarName();
        const FPropertyRecord* Recorded = DefaultObjectRecord.Properties.FindByPredicate(
            [&](const FPropertyRecord& Property) { return Property.PropertyName == VarName; });
        if (Recorded != nullptr && Written.contains(Recorded) && Recorded->ValueText.GetData() != Default)
        {
            Variable->SetDefaultValue(Recorded->ValueText.GetData());
        }
    }
}

namespace
{
// The Blueprint's plan, made on first request: the values of its objects as they are now, written back at the end of
// the run. Null for a Blueprint without a class default object.
std::shared_ptr<FBlueprintValuePlan> PlanOf(QuorificationContext& Context,
                                            const std::shared_ptr<IQCW_UBlueprint>& Blueprint,
                                            const ConversionContextManager& Manager)
{
    if (std::shared_ptr<FBlueprintValuePlan> Plan = FindPlan(Context, Blueprint))
    {
        return Plan;
    }
    const std::shared_ptr<IQCW_UClass> GeneratedClass = Blueprint->GetGeneratedClass();
    const std::shared_ptr<IQCW_UObject> DefaultObject = GeneratedClass ? GeneratedClass->GetDefaultObject() : nullptr;
    if (!DefaultObject)
    {
        return nullptr;
    }
    auto Plan = std::make_shared<FBlueprintValuePlan>(FBlueprintValuePlan{Blueprint, &Manager, {}, {}, {}});
    // Every value as the editor exports it: it is walked when it is written back.
    RecordClassValues(
        *DefaultObject, Manager, nullptr,
        [](const FPropertyRecord& Record, const IQCW_FProperty&) {
            return std::optional<QRFY_FString>(Record.ValueText);
        },
        Plan->Before);
    KeepDataAssetValues(Context, *Plan);
    Context.DeferredActions.AddWithPlan(Blueprint, Plan, FBlueprintValueAction{Plan, Context.Engine.get()});
    return Plan;
}
} // namespace

void KeepBlueprintValues(QuorificationContext& Context, const std::shared_ptr<IQCW_UBlueprint>& Blueprint,
                         const ConversionContextManager& Manager, const FValueTypeRewrite& ValueRewrite)
{
    if (const std::shared_ptr<FBlueprintValuePlan> Plan = PlanOf(Context, Blueprint, Manager))
    {
        Plan->Rewrites.push_back(ValueRewrite);
    }
}

void KeepConvertedBlueprintValues(QuorificationContext& Context, const std::shared_ptr<IQCW_UBlueprint>& Blueprint,
                                  const ConversionContextManager& Manager)
{
    if (const std::shared_ptr<FBlueprintValuePlan> Plan = PlanOf(Context, Blueprint, Manager))
    {
        Plan->RunContext = &Context;
    }
}
} // namespace Quorify
