// Components of a re-parented Blueprint: its scene components that the native class also creates get their
// relative transform set again, and components whose class is a Blueprint converted in the same run get that class
// back through the editor's subobject data. A child Blueprint's component attached to one the native class creates
// under another name is named: the editor finds the parent by the old name.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ConversionContextManager.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintUtilities.h"

#include <string>
#include <unordered_set>

namespace Quorify
{
void BlueprintPostProcessor::FixUpComponents()
{
    const std::shared_ptr<IQCW_UClass> GeneratedClass = Blueprint->GetGeneratedClass();
    if (!GeneratedClass)
    {
        return;
    }
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> DefaultSubObjectsBP;
    GeneratedClass->GetDefaultObjectSubobjects(DefaultSubObjectsBP);
    // The native default subobjects' names, each read once.
    std::unordered_set<std::wstring> NativeNames;
    for (const std::shared_ptr<IQCW_UObject>& Native : DefaultSubobjects)
    {
        if (Native)
        {
            NativeNames.insert(Native->GetName());
        }
    }
    for (const std::shared_ptr<IQCW_UObject>& ComponentTemplate : DefaultSubObjectsBP)
    {
        if (!ComponentTemplate)
        {
            continue;
        }
        if (!NativeNames.contains(ComponentTemplate->GetName()))
        {
            continue;
        }
        if (const auto Comp = std::dynamic_pointer_cast<IQCW_USceneComponent>(ComponentTemplate))
        {
            Comp->SetRelativeLocationAndRotation(Comp->GetRelativeLocation(), 0, Comp->GetRelativeRotation());
        }
    }

    // The editor's subobject data is read only for a component whose class is a Blueprint of this run.
    if (ComponentBlueprints.empty())
    {
        return;
    }
    QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>> ChildSubobjectData;
    Engine().GatherSubobjectData(GeneratedClass->GetDefaultObject(), ChildSubobjectData);
    for (const auto& Entry : ComponentBlueprints)
    {
        const auto& VariableName = Entry.first;
        const auto& ComponentBlueprint = Entry.second;
        const std::shared_ptr<IQCW_FSubobjectDataHandle>* Handle =
            ChildSubobjectData.FindByPredicate([&](const std::shared_ptr<IQCW_FSubobjectDataHandle>& Candidate) {
                const std::shared_ptr<IQCW_FSubobjectData> Data = Candidate ? Candidate->GetData() : nullptr;
                return Data && Data->GetVariableName() == VariableName;
            });
        const std::shared_ptr<IQCW_UClass> ComponentClass =
            ComponentBlueprint ? ComponentBlueprint->GetGeneratedClass() : nullptr;
        if (Handle != nullptr && ComponentClass)
        {
            Engine().ChangeSubobjectClass(*Handle, ComponentClass);
        }
    }
}

QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>> BlueprintPostProcessor::GetChildBlueprints() const
{
    QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>> Children;
    if (bWorldMade)
    {
        for (std::shared_ptr<IQCW_UBlueprint>& Child : Context->Plan.DescendantsOf(Family()))
        {
            Children.Add(std::move(Child));
        }
    }
    return Children;
}

void BlueprintPostProcessor::NoteChildComponentsOnRenamedComponents()
{
    // Only a component some converted Blueprint's class creates under another name is noted: without one, no
    // descendant is looked at.
    if (BlueprintContext->Manager == nullptr || !BlueprintContext->Manager->AnyComponentNamedApart())
    {
        return;
    }
    for (const std::shared_ptr<IQCW_UBlueprint>& Child : GetChildBlueprints())
    {
        const std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript =
            Child ? Child->GetSimpleConstructionScript() : nullptr;
        if (!BlueprintUtilities::IsScriptObject(ConstructionScript))
        {
            continue;
        }
        for (const std::shared_ptr<IQCW_USCS_Node>& Node : ConstructionScript->GetRootNodes())
        {
            if (!Node || Node->IsParentComponentNative())
            {
                continue;
            }
            const QRFY_FString Parent(Node->GetParentComponentOrVariableName());
            const QRFY_FString* Subobject = BlueprintContext->SubobjectNameOf(Parent);
            if (Subobject != nullptr && *Subobject != Parent)
            {
                Context->UnfollowedValues.insert(
                    QRFY_FString::Printf(L"%s of %s (attached to %s of %s, which %s creates as %s)",
                                         Node->GetVariableName().c_str(), Child->GetName().c_str(), *Parent,
                                         Blueprint->GetName().c_str(), *BlueprintContext->TypeName, **Subobject)
                        .GetData());
            }
        }
    }
}
} // namespace Quorify
