/*
 * Builds test instances as InstanceRecords kept by the scenario's object registry and wires them
 * together: actors list their components and a root, classes list component templates in the
 * editor state, and subobject trees hang from object ids in the editor state. Property values go
 * through the editor state's per-object table rather than the records, so an InstanceRef reads and
 * writes what the current scenario's editor holds. Archetype links are set after creation and
 * reported to the registry so its archetype index sees them.
 */
#include "StandInHost/Editor/InstanceBuilder.h"

#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"

#include <stdexcept>

namespace StandIn
{
InstanceRef& InstanceRef::Set(const PropertyRef& Property, const std::wstring& Text)
{
    // Writes to the current scenario's editor state, which throws when no scenario is current;
    // answering *this lets Set calls chain.
    SetPropertyValueText(*Property.Record(), *Get(), Text);
    return *this;
}

std::wstring InstanceRef::Value(const PropertyRef& Property) const
{
    // Answers the property's default text when this instance has no value of its own.
    return PropertyValueText(*Property.Record(), Get().get());
}

InstanceRef InstanceBuilder::Make(const std::wstring& Name, const ClassRef& Class, EInstanceKind Kind, int32_t Flags)
{
    // An instance made outside a world gets a fresh outer, kept by the registry like the instance;
    // e.g. Name "Door" gives the outer /Game/Maps/Door.
    auto Made = Scene.Objects.Keep(MakeRecord<InstanceRecord>(Name, Scene.Objects.Keep(MakeEngineObject(L"/Game/Maps/" + Name))));
    Made->Kind = Kind;
    Made->Class = Class.Record();
    Made->Flags = Flags;
    return InstanceRef(Made);
}

InstanceRef InstanceBuilder::Object(const std::wstring& Name, const ClassRef& Class, int32_t Flags)
{
    return Make(Name, Class, EInstanceKind::Object, Flags);
}

InstanceRef InstanceBuilder::Actor(const std::wstring& Name, const ClassRef& Class, int32_t Flags)
{
    return Make(Name, Class, EInstanceKind::Actor, Flags);
}

InstanceRef InstanceBuilder::ActorIn(const std::shared_ptr<EngineObject>& World, const std::wstring& Name,
                                     const ClassRef& Class)
{
    // Unlike Make, the outer is the given world and the flags stay at the record's default.
    auto Made = Scene.Objects.Keep(MakeRecord<InstanceRecord>(Name, World));
    Made->Kind = EInstanceKind::Actor;
    Made->Class = Class.Record();
    return InstanceRef(Made);
}

InstanceRef InstanceBuilder::Component(const InstanceRef& Actor, const std::wstring& Name, const ClassRef& Class,
                                       EInstanceKind Kind)
{
    auto Made = Scene.Objects.Keep(MakeRecord<InstanceRecord>(Name, Actor.Record()));
    Made->Kind = Kind;
    Made->Class = Class.Record();
    // The component copies the actor's flags as they are now and is listed after the actor's
    // earlier components.
    Made->Flags = Actor.Record()->Flags;
    Made->Owner = Actor.Record();
    Actor.Record()->Components.push_back(Made);
    // A plain actor component never becomes the root; the first component of any other kind does
    // while no live root is held, e.g. a scene component added after an actor component.
    if (Kind != EInstanceKind::ActorComponent && !Actor.Record()->RootComponent.lock())
    {
        Actor.Record()->RootComponent = Made;
    }
    return InstanceRef(Made);
}

InstanceRef InstanceBuilder::Template(const ClassRef& Owner, const std::wstring& Name, const ClassRef& ComponentClass)
{
    auto Made = Scene.Objects.Keep(MakeRecord<InstanceRecord>(Name, Owner.Record()));
    Made->Kind = EInstanceKind::SceneComponent;
    Made->Class = ComponentClass.Record();
    // The template is marked as an archetype and listed under the owner class's id in the editor
    // state, in the order made.
    Made->Flags = Quorify::ObjectFlags::Archetype;
    Scene.Editing.ComponentTemplates[Owner.Record()->Id].push_back(Made);
    return InstanceRef(Made);
}

void InstanceBuilder::Archetype(const InstanceRef& Instance, const InstanceRef& Archetype)
{
    InstanceBuilder::Archetype(Instance, std::static_pointer_cast<EngineObject>(Archetype.Record()));
}

void InstanceBuilder::Archetype(const InstanceRef& Instance, const std::shared_ptr<EngineObject>& Archetype)
{
    // The link is held weakly (ArchetypeOf locks it), so the archetype has to be kept alive
    // elsewhere, e.g. by the registry.
    Instance.Record()->Archetype = Archetype;
    // The index of archetype instances looks at the instance again.
    Scene.Objects.NoteTouched(*Instance.Record());
}

std::shared_ptr<SubobjectEntryRecord> InstanceBuilder::AddRoot(uint64_t ObjectId,
                                                               const std::shared_ptr<EngineObject>& Entry)
{
    auto Made = std::make_shared<SubobjectEntryRecord>();
    Made->Object = Entry;
    Scene.Editing.SubobjectTrees[ObjectId].push_back(Made);
    return Made;
}

void InstanceBuilder::Archetype(const InstanceRef& Instance, const ClassRef& Class)
{
    // The class's default object goes through the same path, so the registry is told of this link
    // too.
    InstanceBuilder::Archetype(Instance, ClassDefaultObjectOf(Class.Record()));
}

std::shared_ptr<SubobjectEntryRecord> InstanceBuilder::SubobjectRoot(const InstanceRef& Object,
                                                                     const std::shared_ptr<EngineObject>& Entry)
{
    return AddRoot(Object.Record()->Id, Entry);
}

std::shared_ptr<SubobjectEntryRecord> InstanceBuilder::SubobjectRoot(const ClassRef& Class,
                                                                     const std::shared_ptr<EngineObject>& Entry)
{
    const std::shared_ptr<EngineObject> DefaultObject = ClassDefaultObjectOf(Class.Record());
    // A class needs a default object to key its tree by; without one the call throws.
    if (!DefaultObject)
    {
        throw std::logic_error("stand-in builder: the class has no default object");
    }
    return AddRoot(DefaultObject->Id, Entry);
}

std::shared_ptr<SubobjectEntryRecord> InstanceBuilder::Child(const std::shared_ptr<SubobjectEntryRecord>& Parent,
                                                             const std::shared_ptr<EngineObject>& Entry)
{
    // Entries hold their object weakly; a tree is owned through its roots in the editor state's
    // SubobjectTrees.
    auto Made = std::make_shared<SubobjectEntryRecord>();
    Made->Object = Entry;
    // Child is static because it touches only the parent entry; children keep their order of
    // addition.
    Parent->Children.push_back(Made);
    return Made;
}
} // namespace StandIn
