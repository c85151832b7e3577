// The post-processor's main entry: the graph passes and the temporary world torn down.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "ReferenceUpdating/ReferenceUpdater.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/PinLinkTracker.h"
#include "ValuePass/FamilyWalk.h"
#include "ValuePass/UObjectUtilities.h"

#include <map>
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
    Context->Plan.ConvertedOf(*Blueprint).bPostProcessingBegun = true;
    if (BlueprintContext->IsRequorify)
    {
        // Compilation may have replaced the native class object: the run's plan looks it up again once it is done.
        if (!FindQuorifiedClass())
        {
            ReportAndThrow<BlueprintPostProcessorException>(
                L"Failed to find quorified UClass for %s: after compiling, the editor knows no native class %s for "
                L"%s. Make sure the project compiles and the editor loads the module's new classes (restart the "
                L"editor when live coding did not add them), then run Quorify again.",
                *BlueprintContext->TypeName, *BlueprintContext->TypeName, Blueprint->GetName().c_str());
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
    Engine().CompileBlueprint(Blueprint, CompileOptions::SkipGarbageCollection);
    UpdateOwnReferences();
    // The descendants' classes changed with this one's; the run puts their values back at its end, with every other
    // value it kept. Those below a descendant whose own pass is still to come are marked by that pass.
    for (const std::shared_ptr<IQCW_UBlueprint>& Child :
         Context->Plan.DescendantsOf(Family(), [this](const IQCW_UBlueprint& Descendant) {
             return PostProcessingToCome(Descendant);
         }))
    {
        Engine().MarkBlueprintModified(Child);
    }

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
    // A Blueprint's update makes no data asset anew; were it to, the objects would be handed over here.
    FRecreatedObjects Recreated = ReferenceUpdater::UpdateReferencesInAsset(
        *Context, *Blueprint, *OwnClass, *QuorifiedClass, *BlueprintContext->Manager, *Tracker, UnsupportedTypeNames);
    HandOverRecreated(*Context->Engine, Recreated);
}

void BlueprintPostProcessor::FixUpVariableNodes()
{
    BlueprintGraphUtilities::FixUpVariableNodes(*Blueprint, *BlueprintContext->Manager, Context->Plan);
}

// An object of the class of a converted Blueprint below this one whose pass is still to come: that pass gives it its
// references, of its native class, which derives from this one's and so holds every reference this one would set.
bool BlueprintPostProcessor::ReachedLater(const IQCW_UObject& Instance,
                                          const std::shared_ptr<IQCW_UClass>& OwnClass) const
{
    const std::shared_ptr<IQCW_UClass> Class = Instance.GetClass();
    if (!Class || (OwnClass && Class->Equals(OwnClass)))
    {
        return false;
    }
    const auto Owner = std::dynamic_pointer_cast<IQCW_UBlueprint>(Class->GetClassGeneratedBy());
    const BlueprintConversionContext* OwnerContext =
        Owner && BlueprintContext->Manager != nullptr ? BlueprintContext->Manager->GetContextForBlueprint(*Owner)
                                                      : nullptr;
    return OwnerContext != nullptr && !OwnerContext->IsRequorify && PostProcessingToCome(*Owner);
}

void BlueprintPostProcessor::FixUpArchetypeInstances()
{
    const std::shared_ptr<IQCW_UObject> NativeDefaultObject = DefaultObjectOf(QuorifiedClass);
    if (!NativeDefaultObject)
    {
        return;
    }
    // The class's object reference of each subobject's name, the first of that name (its own members first, then its
    // super classes'), found once per name: the class answers a member by name; only an answer that is not an object
    // reference of exactly that name has every member of the class read, once.
    std::map<std::wstring, std::shared_ptr<IQCW_FObjectProperty>> Found;
    std::map<std::wstring, std::shared_ptr<IQCW_FObjectProperty>> Listed;
    bool bListed = false;
    const auto ReferenceNamed = [&](const std::wstring& Name) -> std::shared_ptr<IQCW_FObjectProperty> {
        if (const auto Known = Found.find(Name); Known != Found.end())
        {
            return Known->second;
        }
        std::shared_ptr<IQCW_FObjectProperty> Reference;
        const std::shared_ptr<IQCW_FProperty> Named = QuorifiedClass->FindPropertyByName(Name);
        if (Named && Named->GetName() == Name)
        {
            Reference = std::dynamic_pointer_cast<IQCW_FObjectProperty>(Named);
        }
        if (Named && !Reference)
        {
            if (!bListed)
            {
                for (const std::shared_ptr<IQCW_FProperty>& Property :
                     Engine().GetProperties(QuorifiedClass, FieldListFlags::AllMembers))
                {
                    if (auto Each = std::dynamic_pointer_cast<IQCW_FObjectProperty>(Property))
                    {
                        Listed.try_emplace(Each->GetName(), std::move(Each));
                    }
                }
                bListed = true;
            }
            const auto InList = Listed.find(Name);
            Reference = InList != Listed.end() ? InList->second : nullptr;
        }
        return Found.emplace(Name, std::move(Reference)).first->second;
    };
    // Every Blueprint of the run is re-parented before any main pass: once this one derives from its native class, the
    // other objects of that class are those of the classes of the converted Blueprints below it, each reached by that
    // one's pass, and this pass looks at the objects of its own class (and of the Blueprints below that still derive
    // from it). A Blueprint merged into its native class looks at every object of that class but those a later pass
    // reaches.
    const std::shared_ptr<IQCW_UClass> OwnClass = AuthoritativeClassOf(*Blueprint);
    const std::shared_ptr<IQCW_UClass> OwnSuper = OwnClass ? OwnClass->GetSuperClass() : nullptr;
    const bool bOwnObjects = !BlueprintContext->IsRequorify && OwnSuper && OwnSuper->Equals(QuorifiedClass);
    const std::shared_ptr<IQCW_UObject> Archetype = bOwnObjects ? DefaultObjectOf(OwnClass) : NativeDefaultObject;
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Instances;
    if (Archetype)
    {
        Archetype->GetArchetypeInstances(Instances);
    }
    for (const std::shared_ptr<IQCW_UObject>& Instance : Instances)
    {
        if (!Instance || Instance->HasAnyFlags(ObjectFlags::ClassDefaultObject) ||
            (!bOwnObjects && ReachedLater(*Instance, OwnClass)))
        {
            continue;
        }
        Instance->Modify(true);
        QRFY_TArray<std::shared_ptr<IQCW_UObject>> Subobjects;
        Instance->GetDefaultSubobjects(Subobjects);
        for (const std::shared_ptr<IQCW_UObject>& Subobject : Subobjects)
        {
            const std::shared_ptr<IQCW_FObjectProperty> Reference =
                Subobject ? ReferenceNamed(Subobject->GetName()) : nullptr;
            if (Reference && !Reference->GetObjectValue(Instance, 0))
            {
                Reference->SetObjectPropertyValue_InContainer(Instance, Subobject, 0);
            }
        }
    }
}

int32_t BlueprintPostProcessor::Family() const
{
    return FamilyWalk::RelativeOf(*Context, Blueprint);
}

bool BlueprintPostProcessor::ReparentingToCome(const IQCW_UBlueprint& Other) const
{
    // A Blueprint merged into its native parent keeps its parent: its step re-parents nothing.
    const BlueprintConversionContext* OtherContext =
        BlueprintContext->Manager != nullptr ? BlueprintContext->Manager->GetContextForBlueprint(Other) : nullptr;
    const FConvertedAsset* Converted = OtherContext != nullptr ? Context->Plan.FindConverted(Other) : nullptr;
    return Converted != nullptr && !OtherContext->IsRequorify && !Converted->bReparentingBegun;
}

bool BlueprintPostProcessor::PostProcessingToCome(const IQCW_UBlueprint& Other) const
{
    const BlueprintConversionContext* OtherContext =
        BlueprintContext->Manager != nullptr ? BlueprintContext->Manager->GetContextForBlueprint(Other) : nullptr;
    const FConvertedAsset* Converted = OtherContext != nullptr ? Context->Plan.FindConverted(Other) : nullptr;
    return Converted != nullptr && Converted->bReparentingBegun && !Converted->bPostProcessingBegun;
}

void BlueprintPostProcessor::CallPreReparent()
{
    Blueprint->PreReparent();
}
} // namespace Quorify
