// The post-processor's main entry: the graph passes, the recorded values put back, the temporary world torn down.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ContextHelpers.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "ReferenceUpdating/BlueprintValueRewrites.h"
#include "ReferenceUpdating/ReferenceUpdater.h"
#include "ReferenceUpdating/ValueTextRewriter.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/FamilyWalk.h"
#include "Utilities/PinLinkTracker.h"
#include "Utilities/UObjectUtilities.h"

#include <optional>
#include <set>
#include <vector>

namespace Quorify
{
namespace
{
// The super default object's values reach the class default object.
constexpr int32_t UpdateFromSuperMode = 2;
} // namespace

namespace PostProcessDetail
{
std::shared_ptr<IQCW_UClass> AuthoritativeClassOf(const IQCW_UBlueprint& Blueprint)
{
    const std::shared_ptr<IQCW_UClass> Generated = Blueprint.GetGeneratedClass();
    return Generated ? Generated->GetAuthoritativeClass() : nullptr;
}

std::shared_ptr<IQCW_UObject> DefaultObjectOf(const std::shared_ptr<IQCW_UClass>& Class)
{
    return Class ? Class->GetClassDefaultObject(true) : nullptr;
}

void UpdateFromSuperDefaultObject(const std::shared_ptr<IQCW_UClass>& Class)
{
    const std::shared_ptr<IQCW_UObject> DefaultObject = DefaultObjectOf(Class);
    const std::shared_ptr<IQCW_UObject> SuperDefaultObject =
        Class ? DefaultObjectOf(Class->GetSuperClass()) : nullptr;
    if (DefaultObject && SuperDefaultObject)
    {
        Class->ApplyPostProcessUpdate(DefaultObject, SuperDefaultObject, UpdateFromSuperMode);
    }
}

const FunctionConversionContext* FindFunctionContext(const BlueprintConversionContext& Context,
                                                     const std::wstring& HostName)
{
    return Context.FunctionNamed(HostName);
}

UObjectUtilities::FAdaptValue CarryOverValues(FValueTextRewriter& Values)
{
    return [&Values](const FPropertyRecord& Record, const IQCW_FProperty& Property) -> std::optional<QRFY_FString> {
        if (Values.MayChange(Property))
        {
            return QRFY_FString(Values.Rewrite(Property, Record.ValueText.GetData()));
        }
        const auto TypeOf = [](const std::optional<std::shared_ptr<IQCW_UObject>>& Type) {
            return Type.has_value() ? std::shared_ptr<const IQCW_UObject>(*Type) : nullptr;
        };
        return ContextHelpers::RemapPropertyValueText(
            Record.ValueText, Property.AsShared(), TypeOf(Record.ReferencedType), TypeOf(Record.ReferencedValueType));
    };
}
} // namespace PostProcessDetail

using namespace PostProcessDetail;

BlueprintPostProcessor::BlueprintPostProcessor(QuorificationContext* InContext,
                                               std::shared_ptr<IQCW_UBlueprint> InBlueprint,
                                               const BlueprintConversionContext* InBlueprintContext,
                                               std::shared_ptr<PinLinkTracker> InTracker)
    : Context(InContext), Blueprint(std::move(InBlueprint)), BlueprintContext(InBlueprintContext),
      Tracker(std::move(InTracker))
{
}

BlueprintPostProcessor::~BlueprintPostProcessor() = default;

IQCW_OstrelEngine& BlueprintPostProcessor::Engine() const
{
    return *Context->Engine;
}

bool BlueprintPostProcessor::IsAnimBlueprint() const
{
    return IsA<IQCW_UAnimBlueprint>(Blueprint.get());
}

std::shared_ptr<IQCW_UObject> BlueprintPostProcessor::BlueprintDefaultObject() const
{
    return DefaultObjectOf(AuthoritativeClassOf(*Blueprint));
}

bool BlueprintPostProcessor::FindQuorifiedClass()
{
    if (std::shared_ptr<IQCW_UClass> Found =
            Context->Plan.NativeTypeOf<IQCW_UClass>(*BlueprintContext->Manager, *Blueprint))
    {
        QuorifiedClass = std::move(Found);
    }
    return QuorifiedClass != nullptr;
}

void BlueprintPostProcessor::Process(FResultCallback OnResult)
{
    if (BlueprintContext->IsRequorify)
    {
        // Compilation may have replaced the native class object: the run's plan looks it up again once it is done.
        if (!FindQuorifiedClass())
        {
            ReportAndThrow<BlueprintPostProcessorException>(L"Failed to find quorified UClass for %s",
                                                            *BlueprintContext->TypeName);
        }
        QuorifiedClass->GetDefaultObjectSubobjects(DefaultSubobjects);
        UpdateFromSuperDefaultObject(AuthoritativeClassOf(*Blueprint));
        // The class it merges into holds its variables only now.
        RemoveVariablesTheNativeClassTakes();
    }
    const bool bAnimBlueprint = IsAnimBlueprint();
    if (!bAnimBlueprint)
    {
        FixUpComponents();
        NoteChildComponentsOnRenamedComponents();
    }
    FixUpGraphs();
    FixUpVariableNodes();
    FixUpArchetypeInstances();
    // A recorded value goes to the native member walked by its type.
    FValueTextRewriter Values(Engine(), RunValueTypes(*Context, *BlueprintContext->Manager));
    const UObjectUtilities::FAdaptValue CarryOver = CarryOverValues(Values);
    if (!bAnimBlueprint)
    {
        if (const std::shared_ptr<IQCW_UObject> DefaultObject = BlueprintDefaultObject())
        {
            NoteUnfollowed(*DefaultObject,
                           UObjectUtilities::ApplyPropertiesToObject(*DefaultObject, Blueprint, BlueprintContext,
                                                                     ObjectRecords, ObjectRecordIndex, CarryOver));
        }
    }
    Engine().CompileBlueprint(Blueprint, CompileOptions::SkipGarbageCollection);
    UpdateOwnReferences();

    // The descendants' default objects take the recorded values, each child before its own children.
    for (const std::shared_ptr<IQCW_UBlueprint>& Child : Context->Plan.DescendantsOf(Family()))
    {
        if (const std::shared_ptr<IQCW_UObject> ChildDefaultObject = DefaultObjectOf(AuthoritativeClassOf(*Child)))
        {
            NoteUnfollowed(*ChildDefaultObject,
                           UObjectUtilities::ApplyPropertiesToObject(*ChildDefaultObject, Child, BlueprintContext,
                                                                     ObjectRecords, ObjectRecordIndex, CarryOver));
        }
        Engine().MarkBlueprintModified(Child);
    }

    QRFY_TArray<std::shared_ptr<IQCW_UObject>> ArchetypeInstances;
    if (const std::shared_ptr<IQCW_UObject> NativeDefaultObject = DefaultObjectOf(QuorifiedClass))
    {
        NativeDefaultObject->GetArchetypeInstances(ArchetypeInstances);
    }
    for (const std::shared_ptr<IQCW_UObject>& Instance : ArchetypeInstances)
    {
        if (Engine().IsValid(Instance))
        {
            Instance->Modify(true);
            NoteUnfollowed(*Instance,
                           UObjectUtilities::ApplyPropertiesToObject(*Instance, nullptr, BlueprintContext,
                                                                     ObjectRecords, ObjectRecordIndex, CarryOver));
        }
    }
    // Every put-back of this Blueprint is done: its index is given back rather than held beside every other
    // Blueprint's for the rest of the run.
    ObjectRecordIndex = FObjectRecordIndex();

    if (PostProcessWorld)
    {
        QRFY_TArray<std::shared_ptr<IQCW_AActor>> Actors;
        PostProcessWorld->GetActorsOfClass(Actors, QuorifiedClass);
        for (const std::shared_ptr<IQCW_AActor>& Actor : Actors)
        {
            if (Engine().IsValid(Actor))
            {
                Actor->Destroy();
            }
        }
        PostProcessWorld->DestroyWorld(false, nullptr);
    }
    if (OnResult)
    {
        OnResult(EResult::Success, Blueprint);
    }
}

void BlueprintPostProcessor::NoteUnfollowed(const IQCW_UObject& Object,
                                            const std::vector<UObjectUtilities::FUnfollowedComponent>& Components)
{
    for (const UObjectUtilities::FUnfollowedComponent& Component : Components)
    {
        Context->UnfollowedValues.insert(
            QRFY_FString::Printf(L"%s of %s in %s (its values belong to %s of %s, a component the object lacks)",
                                 *Component.ComponentName, Blueprint->GetName().c_str(), Object.GetPathName().c_str(),
                                 *Component.SubobjectName, *BlueprintContext->TypeName)
                .GetData());
    }
}

void BlueprintPostProcessor::FixUpGraphs()
{
    MakeBPFunctionsImplementDeprecatedNativeVersion();
    ReplaceCustomEventNodes();
    RemoveAddDelegateNodes();
    UpdateExternalAddDelegateNodes();
    ReplaceComponentBoundEventNodes();
    Engine().CompileBlueprint(Blueprint, CompileOptions::SkipGarbageCollection);
    Engine().ReconstructBlueprintNodes(Blueprint);
    ReplaceCallsToDeprecatedNodes();
}

// The Blueprint itself is re-pointed from its own class to the native one; the type names it cannot replace are
// dropped with the step.
void BlueprintPostProcessor::UpdateOwnReferences()
{
    const std::shared_ptr<IQCW_UClass> OwnClass = AuthoritativeClassOf(*Blueprint);
    if (!OwnClass || !QuorifiedClass || !Tracker || BlueprintContext->Manager == nullptr)
    {
        return;
    }
    std::set<std::wstring> UnsupportedTypeNames;
    ReferenceUpdater::UpdateReferencesInAsset(*Context, *Blueprint, *OwnClass, *QuorifiedClass,
                                              *BlueprintContext->Manager, *Tracker, UnsupportedTypeNames);
}

void BlueprintPostProcessor::FixUpVariableNodes()
{
    BlueprintGraphUtilities::FixUpVariableNodes(*Blueprint, *BlueprintContext->Manager, Context->Plan);
}

void BlueprintPostProcessor::FixUpArchetypeInstances()
{
    const std::shared_ptr<IQCW_UObject> NativeDefaultObject = DefaultObjectOf(QuorifiedClass);
    if (!NativeDefaultObject)
    {
        return;
    }
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Instances;
    NativeDefaultObject->GetArchetypeInstances(Instances);
    for (const std::shared_ptr<IQCW_UObject>& Instance : Instances)
    {
        if (!Instance || Instance->HasAnyFlags(ObjectFlags::ClassDefaultObject))
        {
            continue;
        }
        Instance->Modify(true);
        QRFY_TArray<std::shared_ptr<IQCW_UObject>> Subobjects;
        Instance->GetDefaultSubobjects(Subobjects);
        for (const std::shared_ptr<IQCW_UObject>& Subobject : Subobjects)
        {
            if (!Subobject)
            {
                continue;
            }
            const std::wstring SubobjectName = Subobject->GetName();
            for (const std::shared_ptr<IQCW_FProperty>& Property :
                 Engine().GetProperties(QuorifiedClass, FieldListFlags::AllMembers))
            {
                const auto Reference = std::dynamic_pointer_cast<IQCW_FObjectProperty>(Property);
                if (!Reference || Reference->GetName() != SubobjectName || Reference->GetObjectValue(Instance, 0))
                {
                    continue;
                }
                Reference->SetObjectPropertyValue_InContainer(Instance, Subobject, 0);
                break;
            }
        }
    }
}

int32_t BlueprintPostProcessor::Family() const
{
    return FamilyWalk::RelativeOf(*Context, Blueprint);
}

void BlueprintPostProcessor::CallPreReparent()
{
    Blueprint->PreReparent();
}
} // namespace Quorify
