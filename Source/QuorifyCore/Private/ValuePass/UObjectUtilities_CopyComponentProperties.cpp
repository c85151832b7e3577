// Copying the property values in which one object differs from another, and for two actors those of their paired
// components, optionally into the target's archetype instances too.

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "ValuePass/UObjectUtilities.h"

#include <set>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Components whose GetCreationMethod returns this value are left out when BuildComponentPairs
// walks the primary actor's components, so no counterpart is looked up for them and none of their
// values is copied.
constexpr int32_t UserConstructionScriptCreation = 2;

using FObjectSet = std::set<std::shared_ptr<IQCW_UObject>>;
using FComponentPairs =
    std::vector<std::pair<std::shared_ptr<IQCW_UActorComponent>, std::shared_ptr<IQCW_UActorComponent>>>;

// CopyComponentProperties calls this before building a ComponentCopy, so a null source or target
// stops the call before any object is marked or changed; ComponentCopy itself dereferences both
// without checking.
[[noreturn]] void ThrowMissingObject()
{
    ReportAndThrow<UObjectUtilitiesException>(L"%s", L"Copying properties, source and target must both be non-null");
}

// ComponentPass raises this when a pair's two classes differ. It walks the source component's
// class and reads each property on both components, so it needs both to share that class.
[[noreturn]] void ThrowComponentClassMismatch()
{
    ReportAndThrow<UObjectUtilitiesException>(L"%s", L"Source component class does not equal target component class");
}

// The EditableOnly and SkipInstanceOnly tests.
bool PassesEditTests(const IQCW_FProperty& Property, const FListFilterArgs& Options)
{
    // With EditableOnly, a property that has none of the editable flags fails. With
    // SkipInstanceOnly, one that has every DisableEditOnTemplate flag fails. With neither option
    // set, every property passes.
    if (Options.Has(FListFilterArgs::EditableOnly) && !Property.HasAnyPropertyFlags(PropertyFlags::EditableFlags))
    {
        return false;
    }
    return !(Options.Has(FListFilterArgs::SkipInstanceOnly) &&
             Property.HasAllPropertyFlags(PropertyFlags::DisableEditOnTemplate));
}

bool IsRelativeTransform(const std::wstring& Name)
{
    // Only these three exact names count. ComponentPass uses the answer twice: to leave a template
    // root's transform alone, and to note for Close that the target actor moved.
    return Name == L"RelativeScale3D" || Name == L"RelativeLocation" || Name == L"RelativeRotation";
}

// Marks the object for change once per copy.
void MarkOnce(const std::shared_ptr<IQCW_UObject>& Object, FObjectSet& ModifiedObjects)
{
    // The set records what has already been marked, so Modify(true) runs at most once per object
    // in one copy, however many of its properties change. CopyComponentProperty adds target
    // components to the set itself, so a later MarkOnce on them does nothing.
    if (!ModifiedObjects.contains(Object))
    {
        Object->Modify(true);
        ModifiedObjects.insert(Object);
    }
}

void BuildComponentPairs(const std::shared_ptr<IQCW_AActor>& Primary, const std::shared_ptr<IQCW_AActor>& Secondary,
                         const std::shared_ptr<IQCW_UObject>& Source, FComponentPairs& Pairs)
{
    // Run passes the source as Primary unless the source is a template; then the target is
    // Primary. Each of Primary's components is looked up among Secondary's.
    QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> SecondaryComponents;
    Secondary->GetComponents(SecondaryComponents, false);
    // This flag puts each found pair back in (source, target) order. Example: template source A
    // and instance target B make B primary, so bPrimaryIsSource is false and a pair is stored as
    // (A's found component, B's component).
    const bool bPrimaryIsSource = Primary->Equals(std::shared_ptr<const IQCW_UObject>(Source));
    // StartIndex is shared by all lookups and FindComponentTemplate moves it to each find. When
    // both lists hold their components in the same order, each search resumes where the last one
    // stopped.
    int32_t StartIndex = 0;
    QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> PrimaryComponents;
    Primary->GetComponents(PrimaryComponents, false);
    for (const std::shared_ptr<IQCW_UActorComponent>& Component : PrimaryComponents)
    {
        if (Component->GetCreationMethod() == UserConstructionScriptCreation)
        {
            continue;
        }
        const std::shared_ptr<IQCW_UActorComponent> Found =
            UObjectUtilities::FindComponentTemplate(Component, Secondary, SecondaryComponents, StartIndex);
        // A primary component with no counterpart is dropped without a report; only found pairs
        // reach ComponentPass.
        if (Found)
        {
            Pairs.emplace_back(bPrimaryIsSource ? Component : Found, bPrimaryIsSource ? Found : Component);
        }
    }
}

// An instance whose value, and whose archetypes' values up to the target component's class, still equal the
// target component's receives the copied value too.
bool KeepsStepWithTarget(const std::shared_ptr<IQCW_UActorComponent>& Instance,
                         const std::shared_ptr<IQCW_UActorComponent>& TargetComponent, const IQCW_FProperty& Property)
{
    // An instance that already differs from the target component on this property holds a value of
    // its own, which the copy leaves alone.
    if (!Instance || !Property.Identical_InContainer(Instance, TargetComponent, 0))
    {
        return false;
    }
    // An instance made directly from the target component has no chain in between to check.
    if (Instance->GetArchetype() == std::shared_ptr<IQCW_UObject>(TargetComponent))
    {
        return true;
    }
    const std::shared_ptr<IQCW_UClass> TargetClass = TargetComponent->GetClass();
    // The walk climbs the instance's archetypes while they are components of the target's class,
    // and stops if the chain comes back to the instance. Any archetype on the way that differs
    // holds an override the instance inherits. Example: Instance, then A1 of the same class with a
    // different value, returns false.
    for (std::shared_ptr<IQCW_UActorComponent> Archetype =
             std::dynamic_pointer_cast<IQCW_UActorComponent>(Instance->GetArchetype());
         Archetype && !(Archetype == Instance) && Archetype->GetClass() == TargetClass;
         Archetype = std::dynamic_pointer_cast<IQCW_UActorComponent>(Archetype->GetArchetype()))
    {
        if (!Property.Identical_InContainer(Archetype, TargetComponent, 0))
        {
            return false;
        }
    }
    return true;
}

// One copy call: the state both passes share.
class ComponentCopy
{
public:
    // Options is kept by reference and must outlive the object. CopyComponentProperties builds and
    // runs it in one expression, which satisfies that. PreviewOnly and PropagateToInstances are
    // read once here.
    ComponentCopy(std::shared_ptr<IQCW_UObject> InSource, std::shared_ptr<IQCW_UObject> InTarget,
                  const FListFilterArgs& InOptions)
        : Source(std::move(InSource)), Target(std::move(InTarget)), Options(InOptions),
          bPreviewing(InOptions.Has(FListFilterArgs::PreviewOnly)),
          bPropagate(InOptions.Has(FListFilterArgs::PropagateToInstances)), Engine(*GetHostEngine())
    {
    }

    // The order matters. Archetype instances are gathered before any value changes. The property
    // map comes before the object pass that reads it. The template flags and actor casts come
    // before ComponentPass and Close, which use them. The count is returned in preview too.
    int32_t Run()
    {
        if (bPropagate)
        {
            // Only actor instances are kept; any other object GetArchetypeInstances returns is
            // skipped, and with no actor instances propagation does nothing.
            QRFY_TArray<std::shared_ptr<IQCW_UObject>> Instances;
            Target->GetArchetypeInstances(Instances);
            for (const std::shared_ptr<IQCW_UObject>& Instance : Instances)
            {
                if (const std::shared_ptr<IQCW_AActor> Actor = std::dynamic_pointer_cast<IQCW_AActor>(Instance))
                {
                    ArchetypeInstances.Add(Actor);
                }
            }
        }
        PropertyMap = UObjectUtilities::BuildPropertyMap(Source, Target, Options);
        const std::shared_ptr<IQCW_UClass> SourceClass = Source->GetClass();
        ObjectPass(SourceClass);

        bSourceIsTemplate = Source->HasAnyFlags(ObjectFlags::TemplateFlags);
        bTargetIsTemplate = Target->HasAnyFlags(ObjectFlags::TemplateFlags);
        bSourceIsBlueprintTemplate =
            bSourceIsTemplate && SourceClass->HasAllClassFlags(ClassFlags::CompiledFromBlueprint);
        SourceActor = std::dynamic_pointer_cast<IQCW_AActor>(Source);
        TargetActor = std::dynamic_pointer_cast<IQCW_AActor>(Target);
        // For objects that are not both actors, only the object pass runs. Close is skipped, so no
        // Blueprint or move notification is sent.
        if (!SourceActor || !TargetActor)
        {
            return Count;
        }
        FComponentPairs Pairs;
        if (!bSourceIsTemplate)
        {
            BuildComponentPairs(SourceActor, TargetActor, Source, Pairs);
        }
        else
        {
            BuildComponentPairs(TargetActor, SourceActor, Source, Pairs);
        }
        for (const auto& [SourceComponent, TargetComponent] : Pairs)
        {
            ComponentPass(SourceComponent, TargetComponent);
        }
        Close();
        return Count;
    }

private:
    void ObjectPass(const std::shared_ptr<IQCW_UClass>& SourceClass)
    {
        // A property is skipped when it is transient, holds an instanced reference, or is
        // read-only under SkipReadOnly. It is also skipped when it fails the edit tests or
        // CanCopyProperty. A property absent from the map counts as identical, so Mapped->second
        // is read only for a mapped property.
        for (const std::shared_ptr<IQCW_FProperty>& Property :
             Engine.GetProperties(SourceClass, FieldListFlags::AllMembers))
        {
            const uint64_t Flags = Property->GetPropertyFlags();
            const bool bTransient = (Flags & PropertyFlags::Transient) != 0;
            const bool bHoldsInstanced = (Flags & PropertyFlags::ContainsInstancedReference) != 0;
            const bool bInstanced = (Flags & PropertyFlags::InstancedReferenceFlags) != 0;
            const bool bReadOnly =
                Options.Has(FListFilterArgs::SkipReadOnly) && (Flags & PropertyFlags::BlueprintReadOnly) != 0;
            const auto Mapped = PropertyMap.find(Property);
            const bool bIdentical = Mapped == PropertyMap.end() ||
                                    UObjectUtilities::ComparePropertyValues(Source, Property, Target, Mapped->second);
            if (bTransient || bHoldsInstanced || bInstanced || bReadOnly || bIdentical ||
                !PassesEditTests(*Property, Options) || !Options.CanCopyProperty(*Property, *Source))
            {
                continue;
            }
            // In preview nothing is written but Count still rises, so the result says how many
            // properties would be copied.
            if (!bPreviewing)
            {
                CopyObjectProperty(Property, Mapped->second);
            }
            ++Count;
        }
    }

    void CopyObjectProperty(const std::shared_ptr<IQCW_FProperty>& Property,
                            const std::shared_ptr<IQCW_FProperty>& TargetProperty)
    {
        // The target is marked before its first write, so the change can be recorded.
        MarkOnce(Target, ModifiedObjects);
        if (Options.Has(FListFilterArgs::NotifyEdits))
        {
            Target->PreEditChange(Property);
        }
        // Instances are chosen by comparing them with the target's value before the copy.
        // Afterwards they would be compared with the new value, and the ones that matched the old
        // value could not be told apart.
        QRFY_TArray<std::shared_ptr<IQCW_AActor>> ArchetypeInstancesToChange;
        if (bPropagate)
        {
            for (const std::shared_ptr<IQCW_AActor>& Instance : ArchetypeInstances)
            {
                if (Instance && TargetProperty->Identical_InContainer(Instance, Target, 0))
                {
                    ArchetypeInstancesToChange.Add(Instance);
                }
            }
        }
        UObjectUtilities::CopyPropertyValueAsText(Source, Property, Target, TargetProperty);
        if (Options.Has(FListFilterArgs::NotifyEdits))
        {
            Target->PostEditChangeProperty(Property, PropertyChange::Unspecified);
        }
        for (const std::shared_ptr<IQCW_AActor>& Instance : ArchetypeInstancesToChange)
        {
            if (Instance)
            {
                MarkOnce(Instance, ModifiedObjects);
                // The value is read from Target, which already holds the copied value, into each
                // instance that had kept step with it.
                Engine.CopyComponentPropertyValue(Target, Instance, TargetProperty);
            }
        }
    }

    // True when the source component is the source actor's root. When the source actor has no root
    // and is a Blueprint template, the answer is instead whether the target component is the
    // target actor's root.
    bool SourceComponentIsRoot(const std::shared_ptr<IQCW_UActorComponent>& SourceComponent,
                               const std::shared_ptr<IQCW_UActorComponent>& TargetComponent) const
    {
        std::shared_ptr<IQCW_UActorComponent> SourceRoot;
        SourceActor->GetRootComponent(SourceRoot);
        if (SourceComponent->Equals(std::shared_ptr<const IQCW_UObject>(SourceRoot)))
        {
            return true;
        }
        if (!SourceRoot && bSourceIsBlueprintTemplate)
        {
            std::shared_ptr<IQCW_UActorComponent> TargetRoot;
            TargetActor->GetRootComponent(TargetRoot);
            return TargetComponent == TargetRoot;
        }
        return false;
    }

    void ComponentPass(const std::shared_ptr<IQCW_UActorComponent>& SourceComponent,
                       const std::shared_ptr<IQCW_UActorComponent>& TargetComponent)
    {
        // The class check comes first; every property read below assumes both components share the
        // class.
        const std::shared_ptr<IQCW_UClass> ComponentClass = SourceComponent->GetClass();
        if (!(ComponentClass == TargetComponent->GetClass()))
        {
            ThrowComponentClassMismatch();
        }
        QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> ComponentArchetypeInstances;
        if (bPropagate)
        {
            // Each matching component once; a base's instances are as many as its descendants and their placed objects.
            std::set<std::shared_ptr<IQCW_UActorComponent>> Matched;
            // Several instances can lead to the same matching component, so the set keeps each one
            // once and it receives each copied value only once.
            for (const std::shared_ptr<IQCW_AActor>& Instance : ArchetypeInstances)
            {
                std::shared_ptr<IQCW_UActorComponent> Matching;
                if (Instance)
                {
                    Engine.FindMatchingComponent(Matching, TargetComponent, Instance);
                }
                if (Matching && Matched.insert(Matching).second)
                {
                    ComponentArchetypeInstances.Add(std::move(Matching));
                }
            }
        }
        // Properties the source component's construction script set are skipped, since those
        // values come from the script rather than the component.
        std::set<std::shared_ptr<const IQCW_FProperty>> SourceUCSModifiedProperties;
        SourceComponent->GetUCSModifiedProperties(SourceUCSModifiedProperties);
        QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> ComponentInstancesToReregister;

        for (const std::shared_ptr<IQCW_FProperty>& Property :
             Engine.GetProperties(ComponentClass, FieldListFlags::AllMembers))
        {
            const uint64_t Flags = Property->GetPropertyFlags();
            const bool bTransient = (Flags & PropertyFlags::Transient) != 0;
            // Components are compared with Identical_InContainer, while the object pass compares
            // exported text through the property map.
            const bool bIdentical = Property->Identical_InContainer(SourceComponent, TargetComponent, 0);
            const bool bInstanced = (Flags & PropertyFlags::InstancedReferenceFlags) != 0;
            const bool bRelativeTransform = IsRelativeTransform(Property->GetName());
            // A template keeps its root's transform; the root is asked about only for such a property.
            if (bTransient || bIdentical || bInstanced ||
                SourceUCSModifiedProperties.contains(std::shared_ptr<const IQCW_FProperty>(Property)) ||
                (bRelativeTransform && (bSourceIsTemplate || bTargetIsTemplate) &&
                 SourceComponentIsRoot(SourceComponent, TargetComponent)) ||
                !PassesEditTests(*Property, Options) ||
                !Options.CanCopyProperty(*Property, *SourceActor))
            {
                continue;
            }
            if (!bPreviewing)
            {
                CopyComponentProperty(Property, SourceComponent, TargetComponent, ComponentArchetypeInstances,
                                      ComponentInstancesToReregister);
            }
            ++Count;
            // Every counted relative-transform property sets this, in preview too. Close returns
            // early in preview, so it is read only when values were written.
            bTransformChanged = bTransformChanged || bRelativeTransform;
        }
        // Instances unregistered while this pair's properties were copied are registered again
        // once, after all of them.
        for (const std::shared_ptr<IQCW_UActorComponent>& Instance : ComponentInstancesToReregister)
        {
            Instance->RegisterComponent();
        }
    }

    void CopyComponentProperty(const std::shared_ptr<IQCW_FProperty>& Property,
                               const std::shared_ptr<IQCW_UActorComponent>& SourceComponent,
                               const std::shared_ptr<IQCW_UActorComponent>& TargetComponent,
                               const QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>>& ComponentArchetypeInstances,
                               QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>>& ComponentInstancesToReregister)
    {
        // On the first write to a target component, the component is unregistered and made
        // transactional before Modify, then added to the set directly, so later writes skip all
        // three steps.
        if (!ModifiedObjects.contains(TargetComponent))
        {
            TargetComponent->UnregisterComponent();
            TargetComponent->SetFlags(ObjectFlags::Transactional);
            TargetComponent->Modify(true);
            ModifiedObjects.insert(TargetComponent);
        }
        if (Options.Has(FListFilterArgs::NotifyEdits))
        {
            Target->PreEditChange(Property);
        }
        QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> ComponentArchetypeInstancesToChange;
        if (bPropagate)
        {
            for (const std::shared_ptr<IQCW_UActorComponent>& Instance : ComponentArchetypeInstances)
            {
                // Instances are chosen against the target component's value before it changes,
                // through its archetype chain as well.
                if (KeepsStepWithTarget(Instance, TargetComponent, *Property))
                {
                    ComponentArchetypeInstancesToChange.Add(Instance);
                }
            }
        }
        Engine.CopyComponentPropertyValue(SourceComponent, TargetComponent, Property);
        // PostEditChange is called on the target component after each copied property, whether or
        // not NotifyEdits is set.
        TargetComponent->PostEditChange();
        if (Options.Has(FListFilterArgs::NotifyEdits))
        {
            Target->PostEditChangeProperty(Property, PropertyChange::Unspecified);
        }
        for (const std::shared_ptr<IQCW_UActorComponent>& Instance : ComponentArchetypeInstancesToChange)
        {
            if (!Instance)
            {
                continue;
            }
            // Each instance is handled once. One made by a construction script is neither made
            // transactional nor marked, but its owner is marked either way.
            if (!ModifiedObjects.contains(Instance))
            {
                if (!Instance->IsCreatedByConstructionScript())
                {
                    Instance->SetFlags(ObjectFlags::Transactional);
                    MarkOnce(Instance, ModifiedObjects);
                }
                std::shared_ptr<IQCW_AActor> Owner;
                Instance->GetOwner(Owner);
                if (Owner)
                {
                    MarkOnce(Owner, ModifiedObjects);
                }
            }
            // A registered instance is unregistered before its value changes and queued, so
            // ComponentPass registers it again after all properties.
            if (Instance->IsRegistered())
            {
                Instance->UnregisterComponent();
                ComponentInstancesToReregister.Add(Instance);
            }
            Engine.CopyComponentPropertyValue(TargetComponent, Instance, Property);
        }
    }

    // Nothing is notified in preview. When at least one property was counted and the target's
    // class comes from a Blueprint, an instance target gets PostPropertiesCopied, and for a
    // template the generating Blueprint is told its defaults changed. A move notice also needs
    // NotifyMove.
    void Close()
    {
        if (bPreviewing)
        {
            return;
        }
        const std::shared_ptr<IQCW_UClass> TargetClass = TargetActor->GetClass();
        if (Count > 0 && TargetClass->HasAllClassFlags(ClassFlags::CompiledFromBlueprint))
        {
            if (!bTargetIsTemplate)
            {
                TargetActor->PostPropertiesCopied();
            }
            else
            {
                Engine.NotifyBlueprintDefaultsChanged(
                    std::dynamic_pointer_cast<IQCW_UBlueprint>(TargetClass->GetClassGeneratedBy()));
            }
        }
        if (bTransformChanged && Options.Has(FListFilterArgs::NotifyMove))
        {
            TargetActor->PostEditMove(true);
        }
    }

    std::shared_ptr<IQCW_UObject> Source;
    std::shared_ptr<IQCW_UObject> Target;
    // A reference to the caller's options; nothing here copies them.
    const FListFilterArgs& Options;
    const bool bPreviewing;
    const bool bPropagate;
    IQCW_OstrelEngine& Engine;
    // Counts the properties that passed every test in both passes, written or previewed.
    int32_t Count = 0;
    bool bTransformChanged = false;
    bool bSourceIsTemplate = false;
    bool bTargetIsTemplate = false;
    bool bSourceIsBlueprintTemplate = false;
    std::shared_ptr<IQCW_AActor> SourceActor;
    std::shared_ptr<IQCW_AActor> TargetActor;
    // Actor instances of the target, gathered once in Run when propagating; both passes read them.
    QRFY_TArray<std::shared_ptr<IQCW_AActor>> ArchetypeInstances;
    std::map<std::shared_ptr<IQCW_FProperty>, std::shared_ptr<IQCW_FProperty>> PropertyMap;
    // Every object already marked or prepared in this copy, shared by MarkOnce and
    // CopyComponentProperty.
    FObjectSet ModifiedObjects;
};
} // namespace

// The public entry point. Each call builds fresh state, so nothing carries from one copy to the
// next.
int32_t UObjectUtilities::CopyComponentProperties(std::shared_ptr<IQCW_UObject> Source,
                                                  std::shared_ptr<IQCW_UObject> Target, const FListFilterArgs& Options)
{
    if (!Source || !Target)
    {
        ThrowMissingObject();
    }
    return ComponentCopy(std::move(Source), std::move(Target), Options).Run();
}

std::map<std::shared_ptr<IQCW_FProperty>, std::shared_ptr<IQCW_FProperty>> UObjectUtilities::BuildPropertyMap(
    std::shared_ptr<IQCW_UObject> Source, std::shared_ptr<IQCW_UObject> Target, const FListFilterArgs& Options)
{
    std::map<std::shared_ptr<IQCW_FProperty>, std::shared_ptr<IQCW_FProperty>> Map;
    const std::shared_ptr<IQCW_UClass> SourceClass = Source->GetClass();
    const std::shared_ptr<IQCW_UClass> TargetClass = Target->GetClass();
    for (const std::shared_ptr<IQCW_FProperty>& Property :
         GetHostEngine()->GetProperties(SourceClass, FieldListFlags::AllMembers))
    {
        const uint64_t Flags = Property->GetPropertyFlags();
        // The same filters as ObjectPass apart from the value comparison, so the map holds every
        // property that could be copied whether or not its value differs.
        if ((Flags & PropertyFlags::Transient) != 0 || (Flags & PropertyFlags::ContainsInstancedReference) != 0 ||
            (Flags & PropertyFlags::InstancedReferenceFlags) != 0 ||
            (Options.Has(FListFilterArgs::SkipReadOnly) && (Flags & PropertyFlags::BlueprintReadOnly) != 0) ||
            !PassesEditTests(*Property, Options) || !Options.CanCopyProperty(*Property, *Source))
        {
            continue;
        }
        // The counterpart is found by name alone through FindPropertyByName; its type is not
        // compared. A source property the target class has no property of that name for is left
        // out.
        if (std::shared_ptr<IQCW_FProperty> Counterpart = TargetClass->FindPropertyByName(Property->GetName()))
        {
            Map.emplace(Property, std::move(Counterpart));
        }
    }
    return Map;
}

bool UObjectUtilities::ComparePropertyValues(std::shared_ptr<IQCW_UObject> SourceObject,
                                             std::shared_ptr<IQCW_FProperty> SourceProperty,
                                             std::shared_ptr<IQCW_UObject> TargetObject,
                                             std::shared_ptr<IQCW_FProperty> TargetProperty)
{
    QRFY_FString SourceText;
    QRFY_FString TargetText;
    // Both values are exported as text and compared exactly, without the quote trimming
    // ApplyProperties does.
    SourceProperty->ExportText_InContainer(SourceText.GetData(), SourceObject, 0);
    TargetProperty->ExportText_InContainer(TargetText.GetData(), TargetObject, 0);
    return SourceText == TargetText;
}

void UObjectUtilities::CopyPropertyValueAsText(std::shared_ptr<IQCW_UObject> SourceObject,
                                               std::shared_ptr<IQCW_FProperty> SourceProperty,
                                               std::shared_ptr<IQCW_UObject> TargetObject,
                                               std::shared_ptr<IQCW_FProperty> TargetProperty)
{
    QRFY_FString Text;
    // The source value travels as exported text, and the target property parses it on import, so
    // the two properties need not be the same object.
    SourceProperty->ExportText_InContainer(Text.GetData(), SourceObject, 0);
    TargetProperty->ImportText_InContainer(Text.GetData(), TargetObject, nullptr, 0);
}
} // namespace Quorify
