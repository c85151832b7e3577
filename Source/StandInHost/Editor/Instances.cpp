/*
 * Gives instance records their editor-facing wrappers and answers the editor's questions about
 * instances: archetypes, archetype instances, default subobjects and per-object property values. A
 * record's Kind picks the wrapper; actor and component wrappers change the record's flags,
 * component lists and registration directly and report each change through LogEdit. Property
 * values live in the current scenario's editor state, keyed by object id and then property id,
 * with the property's default text as fallback. RereadOwnValues passes the values held by a
 * class's family back through ReadValueText, keeping the reread text or dropping a value that no
 * longer reads.
 */
#include "StandInHost/Editor/Instances.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/ValueImport.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"
#include "QRFY_TArray.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace StandIn
{
using namespace Quorify;

namespace
{

template <typename Base>
class InstanceWrapper : public ObjectWrapper<Base>
{
public:
    using ObjectWrapper<Base>::ObjectWrapper;

    std::shared_ptr<IQCW_UClass> GetClass() const override { return WrapAs<IQCW_UClass>(Data().Class); }
    bool IsEditorOnly() const override { return false; }

protected:
    // Every wrapper here is made by InstanceRecord::MakeWrapper over its own record, which is what
    // makes this downcast hold.
    InstanceRecord& Data() const { return static_cast<InstanceRecord&>(*this->GetRecord()); }
};

class InstanceObject final : public InstanceWrapper<DefaultUObject>
{
public:
    using InstanceWrapper::InstanceWrapper;
};

class ActorObject final : public InstanceWrapper<DefaultAActor>
{
public:
    using InstanceWrapper::InstanceWrapper;

    // The bool argument is ignored; components come back in the actor's order, and an expired
    // entry is still passed to WrapAs as an empty pointer.
    void GetComponents(QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>>& OutComponents, bool) const override
    {
        for (const std::weak_ptr<InstanceRecord>& Component : Data().Components)
        {
            OutComponents.Add(WrapAs<IQCW_UActorComponent>(std::static_pointer_cast<EngineObject>(Component.lock())));
        }
    }
    void GetRootComponent(std::shared_ptr<IQCW_UActorComponent>& OutComponent) const override
    {
        OutComponent = WrapAs<IQCW_UActorComponent>(std::static_pointer_cast<EngineObject>(Data().RootComponent.lock()));
    }
    void PostEditMove(bool bFinished) override
    {
        // E.g. an actor named Door logs "PostEditMove:Door=true" when the move is finished.
        LogEdit(L"PostEditMove:" + Data().Name + (bFinished ? L"=true" : L"=false"));
    }
    void PostPropertiesCopied() override { LogEdit(L"PostPropertiesCopied:" + Data().Name); }
    // The actor leaves its world with its components.
    void Destroy() override
    {
        // Destroying only marks the actor and its live components as garbage; the records stay,
        // and the actor keeps its component list.
        Data().Flags |= Quorify::ObjectFlags::Garbage;
        for (const std::weak_ptr<InstanceRecord>& Component : Data().Components)
        {
            if (const std::shared_ptr<InstanceRecord> Locked = Component.lock())
            {
                Locked->Flags |= Quorify::ObjectFlags::Garbage;
            }
        }
        LogEdit(L"Destroy:" + Data().Name);
        // The asset registry no longer counts the actor's class among its level's references.
        NoteObjectTouched(Data());
    }
};

template <typename Base>
class ComponentInstanceWrapper : public InstanceWrapper<Base>
{
public:
    using InstanceWrapper<Base>::InstanceWrapper;

    int32_t GetCreationMethod() const override { return this->Data().CreationMethod; }
    void GetUCSModifiedProperties(std::set<std::shared_ptr<const IQCW_FProperty>>& OutProperties) const override
    {
        // An expired property is passed to WrapProperty as an empty pointer.
        for (const std::weak_ptr<PropertyRecord>& Property : this->Data().UCSModifiedProperties)
        {
            OutProperties.insert(WrapProperty(Property.lock()));
        }
    }
    void GetOwner(std::shared_ptr<IQCW_AActor>& OutOwner) const override
    {
        OutOwner = WrapAs<IQCW_AActor>(std::static_pointer_cast<EngineObject>(this->Data().Owner.lock()));
    }
    bool IsCreatedByConstructionScript() const override { return this->Data().bCreatedByConstructionScript; }
    bool IsRegistered() const override { return this->Data().bRegistered; }
    void UnregisterComponent() override
    {
        // Registration is only a flag on the record plus a log line; calling it twice logs twice.
        this->Data().bRegistered = false;
        LogEdit(L"UnregisterComponent:" + this->Data().Name);
    }
    void RegisterComponent() override
    {
        this->Data().bRegistered = true;
        LogEdit(L"RegisterComponent:" + this->Data().Name);
    }
    // The component leaves its owner (children stay where they are) and is gone.
    void DestroyComponent(bool) override
    {
        // Matching is by record address: each entry for this component is erased, expired entries
        // are kept, and the root is cleared only when it is this component.
        InstanceRecord& Component = this->Data();
        if (const std::shared_ptr<InstanceRecord> Owner = Component.Owner.lock())
        {
            std::erase_if(Owner->Components,
                          [&](const std::weak_ptr<InstanceRecord>& Held) { return Held.lock().get() == &Component; });
            if (Owner->RootComponent.lock().get() == &Component)
            {
                Owner->RootComponent.reset();
            }
        }
        // The component's own Owner link is left as it is, so GetOwner still answers the old actor
        // afterwards.
        Component.bRegistered = false;
        Component.Flags |= Quorify::ObjectFlags::Garbage;
        LogEdit(L"DestroyComponent:" + Component.Name);
    }
};

class ActorComponentInstance final : public ComponentInstanceWrapper<DefaultUActorComponent>
{
public:
    using ComponentInstanceWrapper::ComponentInstanceWrapper;
};

class SceneComponentInstance final : public ComponentInstanceWrapper<DefaultUSceneComponent>
{
public:
    using ComponentInstanceWrapper::ComponentInstanceWrapper;
};

class WidgetComponentInstance final : public ComponentInstanceWrapper<DefaultUWidgetComponent>
{
public:
    using ComponentInstanceWrapper::ComponentInstanceWrapper;
};

// The default subobject records of the class and its super classes.
void CollectDefaultSubobjects(const ClassRecord& Class, std::set<uint64_t>& OutIds)
{
    // Expired entries are skipped and only ids are kept, so DefaultSubobjectsOf compares
    // archetypes by id.
    for (const std::weak_ptr<EngineObject>& Subobject : *Class.Chain().DefaultSubobjects)
    {
        if (const std::shared_ptr<EngineObject> Locked = Subobject.lock())
        {
            OutIds.insert(Locked->Id);
        }
    }
}
} // namespace

void LogPropertyEdit(const std::wstring& Edit, const EngineObject& Object,
                     const std::shared_ptr<const IQCW_FProperty>& Property, const std::wstring& Suffix)
{
    // A null property logs as None; e.g. Edit "Set", object Door, property Visible and Suffix
    // "=True" give "Set:Door.Visible=True".
    LogEdit(Edit + L":" + Object.Name + L"." + (Property ? Property->GetName() : std::wstring(L"None")) + Suffix);
}

std::shared_ptr<EngineObject> ArchetypeOf(const EngineObject& Object)
{
    // An instance's own archetype wins; when it was never set or has expired, the instance counts
    // as made from its class's default object.
    if (const auto* Instance = dynamic_cast<const InstanceRecord*>(&Object))
    {
        if (std::shared_ptr<EngineObject> Made = Instance->Archetype.lock())
        {
            return Made;
        }
        return ClassDefaultObjectOf(Instance->Class.lock());
    }
    if (const auto* DefaultObject = dynamic_cast<const ClassDefaultObjectRecord*>(&Object))
    {
        const std::shared_ptr<ClassRecord> Class = DefaultObject->Class.lock();
        // A class default object's archetype is its super class's default object; Super is cast to
        // ClassRecord first, so a super of another kind gives an empty argument. Any other object
        // has no archetype here.
        return Class ? ClassDefaultObjectOf(std::dynamic_pointer_cast<ClassRecord>(Class->Super)) : nullptr;
    }
    return nullptr;
}

std::vector<std::shared_ptr<EngineObject>> ArchetypeInstancesOf(const EngineObject& Archetype)
{
    Scenario* Current = Engine::Get().CurrentScenario();
    // Without a current scenario no instances are answered; otherwise the scenario's query index,
    // which NoteTouched refreshes, does the search.
    return Current != nullptr ? Current->Queries.ArchetypeInstances(Current->Objects, Archetype)
                              : std::vector<std::shared_ptr<EngineObject>>();
}

std::vector<std::shared_ptr<EngineObject>> DefaultSubobjectsOf(const EngineObject& Object)
{
    std::vector<std::shared_ptr<EngineObject>> Subobjects;
    // An object that is not an instance, or whose class is gone, has no default subobjects.
    const auto* Actor = dynamic_cast<const InstanceRecord*>(&Object);
    const std::shared_ptr<ClassRecord> Class = Actor ? Actor->Class.lock() : nullptr;
    if (!Class)
    {
        return Subobjects;
    }
    std::set<uint64_t> Templates;
    CollectDefaultSubobjects(*Class, Templates);
    // A component counts only when its archetype is one of the class chain's default subobjects,
    // by id; components made from templates or other instances are left out, and the actor's
    // component order is kept.
    for (const std::weak_ptr<InstanceRecord>& Component : Actor->Components)
    {
        const std::shared_ptr<InstanceRecord> Locked = Component.lock();
        const std::shared_ptr<EngineObject> MadeFrom = Locked ? Locked->Archetype.lock() : nullptr;
        if (MadeFrom && Templates.contains(MadeFrom->Id))
        {
            Subobjects.push_back(Locked);
        }
    }
    return Subobjects;
}

std::shared_ptr<IQCW_UObject> InstanceRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    // Object falls through to the plain object wrapper after the switch, as does any value outside
    // the listed cases.
    switch (Kind)
    {
    case EInstanceKind::Actor: return std::make_shared<ActorObject>(Self);
    case EInstanceKind::ActorComponent: return std::make_shared<ActorComponentInstance>(Self);
    case EInstanceKind::SceneComponent: return std::make_shared<SceneComponentInstance>(Self);
    case EInstanceKind::WidgetComponent: return std::make_shared<WidgetComponentInstance>(Self);
    case EInstanceKind::Object: break;
    }
    return std::make_shared<InstanceObject>(Self);
}

const std::wstring* OwnPropertyValueText(const PropertyRecord& Property, const IQCW_UObject* Container)
{
    // An own value needs both a container with a record and a current editor; without either there
    // is none.
    const EngineObject* Record = Container ? RecordOf(*Container) : nullptr;
    const EditorState* Editor = CurrentEditorOrNull();
    if (Record != nullptr && Editor != nullptr)
    {
        const auto& Values = Editor->PropertyValues;
        const auto Object = Values.find(Record->Id);
        if (Object != Values.end())
        {
            const auto Value = Object->second.find(Property.Id);
            if (Value != Object->second.end())
            {
                // The pointer points into the editor's map and stays valid until that entry is
                // erased.
                return &Value->second;
            }
        }
    }
    return nullptr;
}

std::wstring PropertyValueText(const PropertyRecord& Property, const IQCW_UObject* Container)
{
    const std::wstring* Own = OwnPropertyValueText(Property, Container);
    // E.g. with no entry for the object, or none for the property, the property's DefaultText is
    // copied out.
    return Own != nullptr ? *Own : Property.DefaultText;
}

void SetPropertyValueText(const PropertyRecord& Property, const IQCW_UObject& Container, const std::wstring& Text)
{
    // A container without a record is ignored; otherwise CurrentEditor throws when no scenario is
    // current, and the entry is made or overwritten.
    if (const EngineObject* Record = RecordOf(Container))
    {
        CurrentEditor().PropertyValues[Record->Id][Property.Id] = Text;
    }
}

void ImportPropertyValueText(const PropertyRecord& Property, const std::shared_ptr<IQCW_UObject>& Container,
                             const std::wstring& Text)
{
    // A null container changes nothing and logs nothing; otherwise the value is stored before the
    // line, e.g. "ImportText:Door.Visible=True", is logged.
    if (!Container)
    {
        return;
    }
    SetPropertyValueText(Property, *Container, Text);
    LogEdit(L"ImportText:" + Container->GetName() + L"." + Property.Name + L"=" + Text);
}

void RereadOwnValues(const std::shared_ptr<ClassRecord>& Class)
{
    EditorState* Editor = CurrentEditorOrNull();
    Scenario* Current = Engine::Get().CurrentScenario();
    if (Editor == nullptr || Current == nullptr || !Class)
    {
        return;
    }
    // The members of the class's chain, as the class keeps them while no layout changes.
    const std::vector<std::pair<uint64_t, const PropertyRecord*>>& Members = Class->ChainProperties();
    // lower_bound needs Members sorted by property id; an id not among them answers null.
    const auto MemberOf = [&Members](uint64_t Id) -> const PropertyRecord* {
        const auto Found = std::lower_bound(Members.begin(), Members.end(), Id,
                                            [](const auto& Entry, uint64_t Wanted) { return Entry.first < Wanted; });
        return Found != Members.end() && Found->first == Id ? Found->second : nullptr;
    };
    // The class's objects: its default object, what was made from it (the default objects of its subclasses and
    // their objects among them), and its data assets and those of its subclasses.
    for (const std::shared_ptr<EngineObject>& Object : Current->Queries.ObjectsOfFamily(Current->Objects, Class))
    {
        // Objects with no held values are skipped.
        const auto Held = Editor->PropertyValues.find(Object->Id);
        if (Held == Editor->PropertyValues.end())
        {
            continue;
        }
        std::map<uint64_t, std::wstring>& Values = Held->second;
        for (auto Value = Values.begin(); Value != Values.end();)
        {
            // A value whose property is not a member of the chain is kept untouched.
            const PropertyRecord* Member = MemberOf(Value->first);
            if (Member == nullptr)
            {
                ++Value;
                continue;
            }
            std::wstring Ignored;
            // The held text is read again against the member as it now stands: text that reads is
            // replaced by its reread form, and the error text is not used.
            if (const std::optional<std::wstring> Read = ReadValueText(*Member, Value->second, Ignored))
            {
                Value->second = *Read;
                ++Value;
            }
            else
            {
                // Text that no longer reads is erased, so the object falls back to the member's
                // default; erase answers the next entry, so Value must not also be advanced here.
                Value = Values.erase(Value);
            }
        }
    }
}
} // namespace StandIn
