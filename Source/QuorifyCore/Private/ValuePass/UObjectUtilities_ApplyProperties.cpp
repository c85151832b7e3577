// Writing recorded property values back to an object and its components.

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "ValuePass/UObjectUtilities.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// The name the recorded property has on the target: the generated C++ name of the converted Blueprint variable it was
// read from, as the record says (found once when it was recorded, however far up the family the variable is
// declared); for a record that says none, the C++ name of the context's own variable of its name; else its own name.
QRFY_FString TargetNameOf(const FPropertyRecord& Record, const BlueprintConversionContext* Context)
{
    if (Record.Variable != nullptr)
    {
        return Record.Variable->QuorifiedName;
    }
    const FieldConversionContext* Own =
        Context != nullptr ? Context->Variables.FindByPredicate([&](const FieldConversionContext& Variable) {
            return Variable.PropertyName == Record.PropertyName;
        })
                           : nullptr;
    return Own != nullptr ? Own->QuorifiedName : Record.PropertyName;
}

std::shared_ptr<IQCW_FProperty> FindTargetProperty(const std::shared_ptr<IQCW_UClass>& TargetClass,
                                                   const QRFY_FString& Name)
{
    // The member the class names is the answer when it has the exact name and is one the list below holds (neither
    // deprecated nor holding an instanced reference): the class names the first member of the name, in the list's
    // order. The list is read only otherwise (a member whose name differs in case, or one the list leaves out).
    if (!TargetClass)
    {
        return nullptr;
    }
    const std::shared_ptr<IQCW_FProperty> Named = TargetClass->FindPropertyByName(Name.GetData());
    if (!Named)
    {
        return nullptr;
    }
    const uint64_t NamedFlags = Named->GetPropertyFlags();
    if (Named->GetName() == Name.GetData() && (NamedFlags & PropertyFlags::Deprecated) == 0 &&
        (NamedFlags & PropertyFlags::ContainsInstancedReference) == 0 &&
        (NamedFlags & PropertyFlags::InstancedReferenceFlags) == 0)
    {
        return Named;
    }
    for (const std::shared_ptr<IQCW_FProperty>& Property :
         GetHostEngine()->GetProperties(TargetClass, FieldListFlags::IncludeSuper))
    {
        const uint64_t Flags = Property->GetPropertyFlags();
        if ((Flags & PropertyFlags::ContainsInstancedReference) != 0 ||
            (Flags & PropertyFlags::InstancedReferenceFlags) != 0)
        {
            continue;
        }
        if (Property->GetName() == Name.GetData())
        {
            return Property;
        }
    }
    return nullptr;
}

// The property a record's value goes to: the native member its variable became, or, where the class has none of that
// name, the Blueprint's own variable the record was read from, which the Blueprint keeps then.
std::shared_ptr<IQCW_FProperty> FindPropertyForRecord(const std::shared_ptr<IQCW_UClass>& TargetClass,
                                                      const FPropertyRecord& Record, const QRFY_FString& Name)
{
    if (std::shared_ptr<IQCW_FProperty> Found = FindTargetProperty(TargetClass, Name))
    {
        return Found;
    }
    std::shared_ptr<IQCW_FProperty> Kept =
        Name == Record.PropertyName ? nullptr : FindTargetProperty(TargetClass, Record.PropertyName);
    return Kept && !Kept->IsNative() ? Kept : nullptr;
}

// The name of the component a component's record goes to: its own (a template's without its suffix, OwnName), or, for
// a construction-script component, the name of the subobject the native class creates for it, as the record says
// (found once when it was recorded), else as the context tells it.
QRFY_FString TargetComponentName(const FObjectRecord& Record, const QRFY_FString& OwnName,
                                 const BlueprintConversionContext* Context)
{
    if (!Record.bConstructionScriptComponent)
    {
        return OwnName;
    }
    if (Record.Component != nullptr)
    {
        return Record.Component->SubobjectName;
    }
    const QRFY_FString* Subobject = Context != nullptr ? Context->SubobjectNameOf(OwnName) : nullptr;
    return Subobject != nullptr ? *Subobject : OwnName;
}

std::shared_ptr<const IQCW_UObject> TypeOrEmpty(const std::optional<std::shared_ptr<IQCW_UObject>>& Type)
{
    return Type.has_value() ? *Type : nullptr;
}

void ApplyProperties(QRFY_TArray<FPropertyRecord>& Records, const std::shared_ptr<IQCW_UObject>& Target,
                     const BlueprintConversionContext* Context, const UObjectUtilities::FAdaptValue& Adapt,
                     const QRFY_FString& Prefix, UObjectUtilities::FPutBack& Result)
{
    for (FPropertyRecord& Record : Records)
    {
        const QRFY_FString Name = TargetNameOf(Record, Context);
        const std::shared_ptr<IQCW_FProperty> TargetProperty = FindPropertyForRecord(Target->GetClass(), Record, Name);
        if (!TargetProperty)
        {
            Result.Homeless.push_back(Prefix + Record.PropertyName);
            continue;
        }
        if (Adapt)
        {
            std::optional<QRFY_FString> Adapted = Adapt(Record, *TargetProperty);
            if (!Adapted)
            {
                continue;
            }
            Record.ValueText = std::move(*Adapted);
        }
        else
        {
            Record.ValueText = ContextHelpers::RemapPropertyValueText(Record.ValueText, TargetProperty,
                                                                      TypeOrEmpty(Record.ReferencedType),
                                                                      TypeOrEmpty(Record.ReferencedValueType));
        }
        QRFY_FString PreviousPropertyValue;
        TargetProperty->ExportText_InContainer(PreviousPropertyValue.GetData(), Target, 0);
        if (PreviousPropertyValue.TrimQuotes() == Record.ValueText.TrimQuotes())
        {
            continue;
        }
        ++Result.Written;
        Target->PreEditChange(TargetProperty->AsShared());
        TargetProperty->ImportText_InContainer(Record.ValueText.GetData(), Target, nullptr, 0);
        // The widget component reacts to this change of its own; the notification would undo it.
        const bool bWidgetWindowVisibility =
            IsA<IQCW_UWidgetComponent>(Target.get()) && Name.Equals(L"WindowVisibility", 0);
        if (!bWidgetWindowVisibility)
        {
            Target->PostEditChangeProperty(TargetProperty->AsShared(), PropertyChange::Interactive);
        }
    }
}
} // namespace

std::vector<UObjectUtilities::FUnfollowedComponent> UObjectUtilities::ApplyPropertiesToObject(
    IQCW_UObject& Object, std::shared_ptr<IQCW_UBlueprint> Blueprint, const BlueprintConversionContext* Context,
    QRFY_TArray<FObjectRecord>& Records, const FAdaptValue& Adapt)
{
    FObjectRecordIndex Index;
    return ApplyPropertiesToObject(Object, std::move(Blueprint), Context, Records, Index, Adapt);
}

std::vector<UObjectUtilities::FUnfollowedComponent> UObjectUtilities::ApplyPropertiesToObject(
    IQCW_UObject& Object, std::shared_ptr<IQCW_UBlueprint>, const BlueprintConversionContext* Context,
    QRFY_TArray<FObjectRecord>& Records, FObjectRecordIndex& Index, const FAdaptValue& Adapt)
{
    Index.Update(Records);
    const int32_t RecordIndex = Index.FindByPath(QRFY_FString(Object.GetPathName()));
    if (RecordIndex < 0)
    {
        return {};
    }
    return PutBackRecord(Object, Records, RecordIndex, Index, Context, Adapt).Components;
}

UObjectUtilities::FPutBack UObjectUtilities::PutBackRecord(IQCW_UObject& Object, QRFY_TArray<FObjectRecord>& Records,
                                                           int32_t RecordIndex, FObjectRecordIndex& Index,
                                                           const BlueprintConversionContext* Context,
                                                           const FAdaptValue& Adapt)
{
    FPutBack Result;
    Index.Update(Records);
    const std::shared_ptr<IQCW_UObject> Self = Object.AsShared();
    ApplyProperties(Records[RecordIndex].Properties, Self, Context, Adapt, QRFY_FString(), Result);

    const std::shared_ptr<IQCW_AActor> Actor = std::dynamic_pointer_cast<IQCW_AActor>(Self);
    if (!Actor)
    {
        return Result;
    }
    // The object's component records by the name of the component their values go to, each once: every component
    // of the object finds its record in one step.
    const std::vector<FObjectRecordIndex::FComponentRecord>& Owned = Index.ComponentsOf(RecordIndex);
    std::vector<QRFY_FString> Targets;
    Targets.reserve(Owned.size());
    std::unordered_map<QRFY_FString, std::size_t> ByTarget;
    for (std::size_t Entry = 0; Entry < Owned.size(); ++Entry)
    {
        Targets.push_back(TargetComponentName(Records[Owned[Entry].Index], Owned[Entry].NameWithoutSuffix, Context));
        ByTarget.try_emplace(Targets.back(), Entry);
    }
    std::vector<bool> Applied(Owned.size(), false);
    QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> Components;
    if (!Owned.empty())
    {
        Actor->GetComponents(Components, false);
    }
    for (const std::shared_ptr<IQCW_UActorComponent>& Component : Components)
    {
        if (!GetHostEngine()->IsValid(Component))
        {
            continue;
        }
        const QRFY_FString ComponentName =
            FObjectRecordIndex::WithoutTemplateSuffix(QRFY_FString(Component->GetName()));
        const auto Found = ByTarget.find(ComponentName);
        if (Found == ByTarget.end() || Applied[Found->second])
        {
            continue;
        }
        Applied[Found->second] = true;
        ApplyProperties(Records[Owned[Found->second].Index].Properties, Component, Context, Adapt,
                        ComponentName + L".", Result);
    }
    // A converted construction-script component keeps its values to itself where the object lacks the subobject it
    // became, whether the run named it apart or it kept its name: they are answered, not dropped.
    for (std::size_t Entry = 0; Entry < Owned.size(); ++Entry)
    {
        const FObjectRecord& Component = Records[Owned[Entry].Index];
        if (!Applied[Entry] && (Targets[Entry] != Owned[Entry].NameWithoutSuffix || Component.Component != nullptr))
        {
            Result.Components.push_back(FUnfollowedComponent{Owned[Entry].NameWithoutSuffix, Targets[Entry],
                                                             Records[Owned[Entry].Index].ComponentOwner});
        }
    }
    return Result;
}

std::shared_ptr<IQCW_FProperty> UObjectUtilities::FindPropertyToApply(const std::shared_ptr<IQCW_UClass>& TargetClass,
                                                                      const FPropertyRecord& Record,
                                                                      const BlueprintConversionContext* Context)
{
    return FindPropertyForRecord(TargetClass, Record, TargetNameOf(Record, Context));
}
} // namespace Quorify
