// Preparing a Blueprint for its new parent: a temporary world, the construction-script components removed (their
// templates and instances moved out of the way) and the Blueprint tagged with its native class.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintUtilities.h"
#include "Utilities/FListFilterArgs.h"
#include "ValuePass/UObjectUtilities.h"

#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// The world is an editor world that the engine is not told about, kept from collection, at the editor's feature
// level.
constexpr int32_t EditorWorldType = 7;
constexpr int32_t EditorFeatureLevel = 5;
const wchar_t* const PostProcessWorldBaseName = L"QuorifyPostProcessWorld";
const wchar_t* const QuorifiedClassMetaDataKey = L"QuorifiedClass";
const wchar_t* const RemovedNameMarker = L"_REMOVED_";
// Instances a component removal leaves alone.
constexpr int32_t KeptInstanceFlags = ObjectFlags::Archetype | ObjectFlags::KeptOnComponentRemoval;
} // namespace

using namespace PostProcessDetail;

void BlueprintPostProcessor::CreatePostProcessWorld()
{
    IQCW_OstrelEngine& Host = Engine();
    const std::shared_ptr<IQCW_UPackage> WorldPackage = Host.GetTransientPackage();
    const std::wstring WorldName =
        Host.MakeUniqueObjectName(Host.GetTransientPackage(), Host.GetWorldClass(), PostProcessWorldBaseName);
    PostProcessWorld = Host.CreateWorld(EditorWorldType, false, WorldName, WorldPackage, true, EditorFeatureLevel);
    if (!PostProcessWorld)
    {
        ReportAndThrow<BlueprintPostProcessorException>(L"%s", L"Unable to create world");
    }

    QuorifiedClass->GetDefaultObjectSubobjects(DefaultSubobjects);
    bWorldMade = true;

    CallPreReparent();

    const std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript = Blueprint->GetSimpleConstructionScript();
    if (BlueprintUtilities::IsScriptObject(ConstructionScript))
    {
        const std::vector<std::shared_ptr<IQCW_USCS_Node>> Nodes = ConstructionScript->GetAllNodes();
        for (auto Node = Nodes.rbegin(); Node != Nodes.rend(); ++Node)
        {
            RemoveComponentNode(*Node);
        }
    }

    const std::shared_ptr<IQCW_UPackage> Package = Blueprint->GetPackage();
    if (const std::shared_ptr<IQCW_UMetaData> MetaData = Package ? Package->GetMetaData() : nullptr)
    {
        MetaData->SetValue(Blueprint, QuorifiedClassMetaDataKey, QuorifiedClass->GetPathName());
    }
}

void BlueprintPostProcessor::RemoveComponentNode(std::shared_ptr<IQCW_USCS_Node> Node)
{
    if (!Node)
    {
        return;
    }
    const std::shared_ptr<IQCW_USimpleConstructionScript> SCS = Node->GetSCS();
    if (!SCS)
    {
        ReportAndThrow<BlueprintPostProcessorException>(L"%s", L"SCS returned a nullptr");
    }
    SCS->RemoveNode(Node);
    Node->NotifyRemoved();

    const std::shared_ptr<IQCW_UObject> ComponentTemplate = Node->GetComponentTemplate();
    const std::wstring VariableName = Node->GetVariableName();
    if (VariableName == GDefaultSceneRootName || !ComponentTemplate)
    {
        return;
    }
    const auto ComponentBPClass = std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(ComponentTemplate->GetClass());
    const auto ComponentBP =
        ComponentBPClass ? std::dynamic_pointer_cast<IQCW_UBlueprint>(ComponentBPClass->GetClassGeneratedBy()) : nullptr;
    const ConversionContextManager& Manager = *BlueprintContext->Manager;
    if (ComponentBP && Manager.GetContextForBlueprint(*ComponentBP) != nullptr)
    {
        // Kept by the member the native class holds it in: its old name may be a hand-written member's now.
        const ComponentConversionContext* Component = BlueprintContext->Components.FindByPredicate(
            [&](const ComponentConversionContext& Each) { return Each.OriginalName.GetData() == VariableName; });
        ComponentBlueprints[Component != nullptr ? Component->VariableName.GetData() : VariableName] = ComponentBP;
    }

    const std::wstring TemplateName = ComponentTemplate->GetName();
    const std::wstring RemovedName = VariableName + RemovedNameMarker + Engine().GetUniqueNameSuffix();
    ComponentTemplate->Modify(true);
    ComponentTemplate->Rename(RemovedName.c_str(), nullptr, ERenameFlags::DontCreateRedirectors);

    // One list for every object of this node: the host decides whether it replaces or extends it.
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> ArchetypeInstances;
    const auto DestroyArchetypeInstances = [&](const IQCW_UObject& Object) {
        Object.GetArchetypeInstances(ArchetypeInstances);
        for (const std::shared_ptr<IQCW_UObject>& Instance : ArchetypeInstances)
        {
            // Only components can be destroyed as components.
            const auto Component = std::dynamic_pointer_cast<IQCW_UActorComponent>(Instance);
            if (!Component || Component->TestObjectFlags(KeptInstanceFlags))
            {
                continue;
            }
            Component->DestroyComponent(false);
            Component->Rename(RemovedName.c_str(), nullptr, ERenameFlags::DontCreateRedirectors);
        }
    };
    DestroyArchetypeInstances(*ComponentTemplate);

    // Classes derived from the Blueprint's class may hold templates of the same name that follow this one.
    const std::shared_ptr<IQCW_UBlueprint> BP = SCS->GetBlueprint();
    const std::shared_ptr<IQCW_UClass> BPClass = BP ? BP->GetGeneratedClass() : nullptr;
    if (!BPClass)
    {
        return;
    }
    QRFY_TArray<std::shared_ptr<IQCW_UClass>> ChildrenOfClass;
    Engine().GetDerivedClasses(BPClass, ChildrenOfClass, true);
    for (const std::shared_ptr<IQCW_UClass>& ChildClass : ChildrenOfClass)
    {
        if (!ChildClass)
        {
            continue;
        }
        const auto Component = std::dynamic_pointer_cast<IQCW_UActorComponent>(
            Engine().FindObjectByName(ChildClass, ObjectSearchFlags::DirectChildrenOnly, TemplateName));
        if (!Component)
        {
            continue;
        }
        Component->Modify(true);
        Component->Rename(RemovedName.c_str(), nullptr, ERenameFlags::DontCreateRedirectors);
        DestroyArchetypeInstances(*Component);
    }
}
} // namespace Quorify
