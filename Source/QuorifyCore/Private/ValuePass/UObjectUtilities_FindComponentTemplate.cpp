// Finding the component of a target actor that corresponds to a component of a source actor.

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "ValuePass/UObjectUtilities.h"

namespace Quorify
{
namespace
{
// Called only when the handler already holds an override for the inherited key; ReportAndThrow
// raises UObjectUtilitiesException, so TemplateOfInstanceSource never creates a second override
// for one key.
[[noreturn]] void ThrowOverrideExists()
{
    ReportAndThrow<UObjectUtilitiesException>(L"%s", L"Overriden component template is not null");
}

// Compares the two class pointers, so a component of a subclass of the other object's class does
// not match.
bool SameClass(const IQCW_UObject& First, const IQCW_UObject& Second)
{
    return First.GetClass() == Second.GetClass();
}

// Candidate matches an instance source when the source is its archetype, or its archetype's, up the chain.
bool IsInArchetypeChain(const IQCW_UActorComponent& Source, const std::shared_ptr<IQCW_UActorComponent>& Candidate)
{
    // The walk starts at the candidate itself and climbs while each archetype is a component.
    // Example: candidate C has archetype T1, T1 has archetype T0, and the source is T0. C's
    // archetype T1 fails, then T1's archetype T0 matches. The walk ends when an archetype is null
    // or is not a component.
    for (std::shared_ptr<IQCW_UActorComponent> Current = Candidate; Current;
         Current = std::dynamic_pointer_cast<IQCW_UActorComponent>(Current->GetArchetype()))
    {
        if (Source.Equals(std::shared_ptr<const IQCW_UObject>(Current->GetArchetype())))
        {
            return true;
        }
    }
    return false;
}

// Searches the list circularly. On a match it writes the match's index back into StartIndex, so a
// later call resumes from there; on failure StartIndex is left as it was. An archetype source
// matches a candidate of the same class and name. Any other source matches a candidate of the same
// class whose archetype chain contains it.
std::shared_ptr<IQCW_UActorComponent> SearchList(const std::shared_ptr<IQCW_UActorComponent>& Source,
                                                 const QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>>& Components,
                                                 int32_t& StartIndex)
{
    const int32_t Count = static_cast<int32_t>(Components.Num());
    if (Count <= 0)
    {
        return nullptr;
    }
    const bool bArchetype = Source->HasAnyFlags(ObjectFlags::Archetype);
    // Example with four entries and StartIndex 2: an archetype source examines 2, 3, 0, 1. Any
    // other source examines 3, 0, 1 and stops when the index comes back to 2.
    int32_t Index = bArchetype ? StartIndex : StartIndex + 1;
    // A StartIndex of -1 or past the end begins at 0. The index then never equals StartIndex
    // again, so the Examined count alone ends the loop after Count entries.
    if (Index >= Count || Index < 0)
    {
        Index = 0;
    }
    // Every entry at most once, also when the caller's start index lies outside the list.
    for (int32_t Examined = 0; Examined < Count; ++Examined)
    {
        const std::shared_ptr<IQCW_UActorComponent>& Candidate = Components[Index];
        // An empty entry is passed over.
        if (Candidate && SameClass(*Candidate, *Source))
        {
            const bool bMatch = bArchetype ? Candidate->GetName() == Source->GetName()
                                           : IsInArchetypeChain(*Source, Candidate);
            if (bMatch)
            {
                StartIndex = Index;
                return Candidate;
            }
        }
        Index = Index + 1 == Count ? 0 : Index + 1;
        if (Index == StartIndex)
        {
            break;
        }
    }
    return nullptr;
}

// Climbs the Blueprint-generated parents of TargetClass, nearest first, looking for a component
// named ComponentName. In each class it first looks for a construction-script node with that name.
// Failing that, it takes the first component template with that name and keys it by the matching
// add-component node of that Blueprint's user construction script. The walk ends at a node, at a
// valid key, or at the first parent that is not Blueprint-generated, so the answer may be null or
// an invalid key.
std::shared_ptr<IQCW_FComponentKey> FindInheritedComponentKey(const std::shared_ptr<IQCW_UClass>& TargetClass,
                                                              const std::wstring& ComponentName)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    std::shared_ptr<IQCW_FComponentKey> Key;
    std::shared_ptr<IQCW_UBlueprintGeneratedClass> Class =
        std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(TargetClass->GetSuperClass());
    while ((!Key || !Key->IsValid()) && Class)
    {
        std::shared_ptr<IQCW_USCS_Node> Node;
        if (const std::shared_ptr<IQCW_USimpleConstructionScript> Script = Class->GetSimpleConstructionScript())
        {
            Script->FindSCSNode(Node, ComponentName);
        }
        if (Node)
        {
            Engine.MakeComponentKeyFromSCSNode(Key, Node);
            // A node ends the walk even when the key made from it is not valid.
            break;
        }
        const std::shared_ptr<IQCW_UBlueprint> SuperBlueprint =
            std::dynamic_pointer_cast<IQCW_UBlueprint>(Class->GetClassGeneratedBy());
        for (const std::shared_ptr<IQCW_UActorComponent>& Template : Class->GetComponentTemplates())
        {
            if (!Template || Template->GetName() != ComponentName)
            {
                continue;
            }
            const std::shared_ptr<IQCW_UEdGraph> UserConstructionScript =
                SuperBlueprint ? Engine.FindUserConstructionScript(SuperBlueprint) : nullptr;
            if (UserConstructionScript)
            {
                QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddComponent>> Nodes;
                UserConstructionScript->GetAddComponentNodes(Nodes);
                for (const std::shared_ptr<IQCW_UK2Node_AddComponent>& AddNode : Nodes)
                {
                    if (Template->Equals(std::shared_ptr<const IQCW_UObject>(AddNode->GetTemplateFromNode())))
                    {
                        Engine.MakeComponentKeyFromUCSNode(Key, SuperBlueprint, AddNode);
                        break;
                    }
                }
            }
            // Only the first template with that name is tried; if no add-component node gave a
            // key, the walk moves on to the next parent.
            break;
        }
        Class = std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Class->GetSuperClass());
    }
    return Key;
}

// The source is a template owned by a Blueprint class, so only a target of that class or a
// subclass can hold a counterpart, which is looked up by class and name. A lookup that yields the
// source itself counts as no match.
std::shared_ptr<IQCW_UActorComponent> TemplateOfArchetypeSource(const std::shared_ptr<IQCW_UActorComponent>& Source,
                                                                const IQCW_AActor& TargetActor)
{
    const std::shared_ptr<IQCW_UBlueprintGeneratedClass> SourceOuter =
        std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Source->GetOuter());
    const std::shared_ptr<IQCW_UClass> TargetClass = TargetActor.GetClass();
    if (!SourceOuter || !TargetClass->IsChildOf(SourceOuter))
    {
        return nullptr;
    }
    std::shared_ptr<IQCW_UActorComponent> Result = std::dynamic_pointer_cast<IQCW_UActorComponent>(
        TargetClass->FindComponentTemplate(Source->GetClass(), Source->GetName()));
    return Result == Source ? nullptr : Result;
}

// Resolves an instance source through its archetype. A missing archetype, or one owned by the
// target class, is returned as it is. A class-default-object archetype, or a target class not
// generated by a Blueprint, gives null. If the Blueprint has an inheritable component handler, a
// new override template is created under the inherited component's key, and an existing override
// throws.
std::shared_ptr<IQCW_UActorComponent> TemplateOfInstanceSource(const std::shared_ptr<IQCW_UActorComponent>& Source,
                                                               const IQCW_AActor& TargetActor)
{
    const std::shared_ptr<IQCW_UActorComponent> Result =
        std::dynamic_pointer_cast<IQCW_UActorComponent>(Source->GetArchetype());
    const std::shared_ptr<IQCW_UClass> TargetClass = TargetActor.GetClass();
    if (!Result || Result->GetOuter() == std::shared_ptr<IQCW_UObject>(TargetClass))
    {
        return Result;
    }
    if (Result->HasAnyFlags(ObjectFlags::ClassDefaultObject))
    {
        return nullptr;
    }
    const std::shared_ptr<IQCW_UBlueprintGeneratedClass> TargetBlueprintClass =
        std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(TargetClass);
    const std::shared_ptr<IQCW_UBlueprint> Blueprint =
        TargetBlueprintClass ? std::dynamic_pointer_cast<IQCW_UBlueprint>(TargetBlueprintClass->GetClassGeneratedBy())
                             : nullptr;
    if (!Blueprint)
    {
        return nullptr;
    }
    const std::shared_ptr<IQCW_UInheritableComponentHandler> Handler = Blueprint->GetInheritableComponentHandler(true);
    if (!Handler)
    {
        // Without a handler, the archetype is returned even though another class owns it.
        return Result;
    }
    const std::shared_ptr<IQCW_FComponentKey> Key = FindInheritedComponentKey(TargetClass, Source->GetName());
    if (!Key || !Key->IsValid())
    {
        return nullptr;
    }
    std::shared_ptr<IQCW_UActorComponent> Existing;
    Handler->GetOverridenComponentTemplate(Existing, Key);
    if (Existing)
    {
        ThrowOverrideExists();
    }
    std::shared_ptr<IQCW_UActorComponent> Created;
    Handler->CreateOverridenComponentTemplate(Created, Key);
    return Created;
}
} // namespace

// Tries three sources in order. First, the entry at StartIndex when its class and name match the
// source. Second, a circular search of the list. Third, only for a target actor with any of
// TemplateFlags, the templates of its class. A null source returns the entry at StartIndex, or
// null when StartIndex is out of range. Only the list search moves StartIndex.
std::shared_ptr<IQCW_UActorComponent> UObjectUtilities::FindComponentTemplate(
    std::shared_ptr<IQCW_UActorComponent> SourceComponent, std::shared_ptr<IQCW_AActor> TargetActor,
    QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> TargetComponents, int32_t& StartIndex)
{
    const std::shared_ptr<IQCW_UActorComponent> Guess =
        StartIndex >= 0 && StartIndex < TargetComponents.Num() ? TargetComponents[StartIndex] : nullptr;
    if (!SourceComponent)
    {
        return Guess;
    }
    if (Guess && SameClass(*Guess, *SourceComponent) && Guess->GetName() == SourceComponent->GetName())
    {
        return Guess;
    }
    if (const std::shared_ptr<IQCW_UActorComponent> Found = SearchList(SourceComponent, TargetComponents, StartIndex))
    {
        return Found;
    }
    // For a target actor without these flags, a failed list search ends with null.
    if (!TargetActor->HasAnyFlags(ObjectFlags::TemplateFlags))
    {
        return nullptr;
    }
    return SourceComponent->HasAnyFlags(ObjectFlags::Archetype)
               ? TemplateOfArchetypeSource(SourceComponent, *TargetActor)
               : TemplateOfInstanceSource(SourceComponent, *TargetActor);
}
} // namespace Quorify
