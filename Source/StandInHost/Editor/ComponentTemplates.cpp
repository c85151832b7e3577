// Component templates of classes and their overrides in child Blueprints: keys of inherited components, the
// inheritable component handler, and finding an actor's matching component.

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/GraphWrappers.h"
#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"
#include "QRFY_TArray.h"

#include <map>

namespace StandIn
{
using namespace Quorify;

namespace
{
// The record behind a wrapper this host made (an Object), or null for a null wrapper or one made
// elsewhere, which the lookups below then treat as no match.
std::shared_ptr<EngineObject> RecordBehind(const IQCW_UObject* Wrapper)
{
    const auto* Own = dynamic_cast<const Object*>(Wrapper);
    return Own ? Own->GetRecord() : nullptr;
}

// The class of a component template, whichever kind of record holds it.
std::shared_ptr<ClassRecord> ClassOfTemplate(const std::shared_ptr<EngineObject>& Template)
{
    // An instance names its class in Class and a component object in ComponentClass; an expired
    // class or any other kind of record gives null, and callers treat that as no match.
    if (const auto* Instance = dynamic_cast<const InstanceRecord*>(Template.get()))
    {
        return Instance->Class.lock();
    }
    if (const auto* Component = dynamic_cast<const ComponentObjectRecord*>(Template.get()))
    {
        return Component->ComponentClass.lock();
    }
    return nullptr;
}

// A component slot's key: Id names the slot ("SCS:" plus the node's variable name, or "UCS:" plus
// Blueprint and node names), and Template is the parent's template the slot starts from. The key
// stays valid only while that template is alive.
class ComponentKey final : public DefaultFComponentKey
{
public:
    ComponentKey(std::wstring InId, std::weak_ptr<EngineObject> InTemplate)
        : Id(std::move(InId)), Template(std::move(InTemplate))
    {
    }

    bool IsValid() const override { return !Template.expired(); }

    std::wstring Id;
    std::weak_ptr<EngineObject> Template;
};

struct InheritableComponentHandlerRecord : EngineObject
{
    // The override templates, by key.
    std::map<std::wstring, std::weak_ptr<EngineObject>> Overrides;
    // The class the overrides belong to.
    std::weak_ptr<ClassRecord> Owner;

    std::shared_ptr<IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class InheritableComponentHandler final : public ObjectWrapper<DefaultUInheritableComponentHandler>
{
public:
    using ObjectWrapper::ObjectWrapper;

    // Looks the override up by the key's Id alone. A key of another type, an Id with no override,
    // or an override whose record has expired all leave OutTemplate null or holding what WrapAs
    // makes of null.
    void GetOverridenComponentTemplate(std::shared_ptr<IQCW_UActorComponent>& OutTemplate,
                                       std::shared_ptr<IQCW_FComponentKey> Key) const override
    {
        OutTemplate = nullptr;
        const auto* Own = dynamic_cast<const ComponentKey*>(Key.get());
        const auto Found = Own ? Data().Overrides.find(Own->Id) : Data().Overrides.end();
        if (Found != Data().Overrides.end())
        {
            OutTemplate = WrapAs<IQCW_UActorComponent>(Found->second.lock());
        }
    }
    // Makes an archetype instance named after the parent's template, with the owning class as its
    // outer and the template as its archetype, and files it under the key's Id, replacing any
    // earlier override for that Id. Overrides holds only a weak pointer, so the record outlives
    // this call only while something else owns it; when a scenario is current, its object list
    // keeps it. A key of another type or an expired template makes nothing and leaves OutTemplate
    // null.
    void CreateOverridenComponentTemplate(std::shared_ptr<IQCW_UActorComponent>& OutTemplate,
                                          std::shared_ptr<IQCW_FComponentKey> Key) override
    {
        OutTemplate = nullptr;
        const auto* Own = dynamic_cast<const ComponentKey*>(Key.get());
        const std::shared_ptr<EngineObject> Template = Own ? Own->Template.lock() : nullptr;
        if (!Template)
        {
            return;
        }
        auto Made = MakeRecord<InstanceRecord>(Template->Name, Data().Owner.lock());
        // The kind is always a scene component, whatever the template's class is.
        Made->Kind = EInstanceKind::SceneComponent;
        Made->Class = ClassOfTemplate(Template);
        Made->Flags = Quorify::ObjectFlags::Archetype;
        Made->Archetype = Template;
        if (Scenario* Current = Engine::Get().CurrentScenario())
        {
            Current->Objects.Keep(Made);
        }
        Data().Overrides[Own->Id] = Made;
        LogEdit(L"CreateOverridenComponentTemplate:" + Own->Id);
        OutTemplate = WrapAs<IQCW_UActorComponent>(std::static_pointer_cast<EngineObject>(Made));
    }

private:
    // The static cast holds because InheritableComponentHandlerRecord::MakeWrapper is what builds
    // this wrapper, always over its own record.
    InheritableComponentHandlerRecord& Data() const
    {
        return static_cast<InheritableComponentHandlerRecord&>(*GetRecord());
    }
};

std::shared_ptr<IQCW_UObject> InheritableComponentHandlerRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<InheritableComponentHandler>(Self);
}
} // namespace

// Walks from Class up through its supers and returns the nearest class's first template that has
// ComponentName and a class that is ComponentClass or a child of it. For example, with B derived
// from A and only A holding a static mesh template "Mesh", a search from B for "Mesh" under a mesh
// component class finds nothing under B's Id, moves on to A and returns A's template. Returns null
// when no editor is current or ComponentClass is not one of this host's records.
std::shared_ptr<IQCW_UObject> FindClassComponentTemplate(const ClassRecord& Class, const IQCW_UClass* ComponentClass,
                                                         const std::wstring& ComponentName)
{
    const EditorState* Editor = CurrentEditorOrNull();
    const std::shared_ptr<EngineObject> WantedClass = RecordBehind(ComponentClass);
    for (const StructRecord* Current = &Class; Current != nullptr && Editor != nullptr; Current = Current->Super.get())
    {
        const auto Found = Editor->ComponentTemplates.find(Current->Id);
        if (Found == Editor->ComponentTemplates.end())
        {
            continue;
        }
        for (const std::weak_ptr<EngineObject>& Entry : Found->second)
        {
            const std::shared_ptr<EngineObject> Template = Entry.lock();
            const std::shared_ptr<ClassRecord> TemplateClass = ClassOfTemplate(Template);
            if (Template && Template->Name == ComponentName && TemplateClass && WantedClass &&
                TemplateClass->IsChildOf(*WantedClass))
            {
                return Wrap(Template);
            }
        }
    }
    return nullptr;
}

// Only the templates filed under this class's own Id, one per stored entry and in stored order;
// templates of supers are not included.
std::vector<std::shared_ptr<IQCW_UActorComponent>> ClassComponentTemplates(const ClassRecord& Class)
{
    std::vector<std::shared_ptr<IQCW_UActorComponent>> Templates;
    const EditorState* Editor = CurrentEditorOrNull();
    // The default iterator is never compared, since the test below checks Editor first.
    const auto Found = Editor ? Editor->ComponentTemplates.find(Class.Id) : decltype(Editor->ComponentTemplates.end())();
    if (Editor != nullptr && Found != Editor->ComponentTemplates.end())
    {
        for (const std::weak_ptr<EngineObject>& Template : Found->second)
        {
            Templates.push_back(WrapAs<IQCW_UActorComponent>(Template.lock()));
        }
    }
    return Templates;
}

// Blueprint must be a BlueprintRecord. A handler is made only when none is alive, creation is
// asked for and the Blueprint is not marked as having none. Its outer is the Blueprint and its
// owner is the generated class. The Blueprint keeps only a weak pointer, so the current scenario's
// object list holds the new handler.
std::shared_ptr<IQCW_UInheritableComponentHandler> InheritableComponentHandlerOf(
    const std::shared_ptr<EngineObject>& Blueprint, bool bCreateIfMissing)
{
    auto& Editable = static_cast<BlueprintRecord&>(*Blueprint);
    if (Editable.InheritableComponentHandler.expired() && bCreateIfMissing && !Editable.bNoInheritableComponentHandler)
    {
        auto Made = MakeRecord<InheritableComponentHandlerRecord>(L"InheritableComponentHandler", Blueprint);
        Made->Owner = Editable.GeneratedClass;
        Editable.InheritableComponentHandler = Made;
        if (Scenario* Current = Engine::Get().CurrentScenario())
        {
            Current->Objects.Keep(std::static_pointer_cast<EngineObject>(Made));
        }
    }
    return WrapAs<IQCW_UInheritableComponentHandler>(Editable.InheritableComponentHandler.lock());
}

void Engine::MakeComponentKeyFromSCSNode(std::shared_ptr<IQCW_FComponentKey>& OutKey, std::shared_ptr<IQCW_USCS_Node> Node)
{
    // A node that is not this host's construction-script node record gives a null key.
    const auto* Record = dynamic_cast<const ConstructionScriptNodeRecord*>(RecordBehind(Node.get()).get());
    OutKey = Record ? std::make_shared<ComponentKey>(L"SCS:" + Record->VariableName, Record->ComponentTemplate) : nullptr;
}

void Engine::MakeComponentKeyFromUCSNode(std::shared_ptr<IQCW_FComponentKey>& OutKey,
                                         std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                         std::shared_ptr<IQCW_UK2Node_AddComponent> Node)
{
    // The Id joins the Blueprint's name, or "None", with the node's name: a Blueprint "BP_Door"
    // and a node "AddComponent_2" give "UCS:BP_Door.AddComponent_2".
    const std::shared_ptr<NodeRecord> Record = NodeRecordOf(Node);
    OutKey = Record ? std::make_shared<ComponentKey>(L"UCS:" + (Blueprint ? Blueprint->GetName() : L"None") + L"." +
                                                         Record->Name,
                                                     Record->ComponentTemplate)
                    : nullptr;
}

// The actor's component of the same name and class.
void Engine::FindMatchingComponent(std::shared_ptr<IQCW_UActorComponent>& OutComponent,
                                   std::shared_ptr<IQCW_UActorComponent> Component, std::shared_ptr<IQCW_AActor> Actor)
{
    OutComponent = nullptr;
    if (!Component || !Actor)
    {
        return;
    }
    QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> Components;
    Actor->GetComponents(Components, false);
    // The first component whose name matches and whose GetClass pointer is the same as the given
    // component's wins; if none matches, OutComponent stays null.
    for (const std::shared_ptr<IQCW_UActorComponent>& Candidate : Components)
    {
        if (Candidate->GetName() == Component->GetName() && Candidate->GetClass() == Component->GetClass())
        {
            OutComponent = Candidate;
            return;
        }
    }
}

void Engine::NotifyBlueprintDefaultsChanged(std::shared_ptr<IQCW_UBlueprint> Blueprint)
{
    // Nothing is recomputed; the notice is only logged.
    LogEdit(L"NotifyBlueprintDefaultsChanged:" + (Blueprint ? Blueprint->GetName() : L"None"));
}
} // namespace StandIn
