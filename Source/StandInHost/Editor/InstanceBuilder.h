#pragma once

// Instances for tests: objects, actors with components, archetype relations, property values and subobject trees.
//   InstanceBuilder Instances(Scene);
//   auto Door = Instances.Actor(L"Door", DoorClass);
//   auto Mesh = Instances.Component(Door, L"Mesh", MeshClass, EInstanceKind::SceneComponent);
//   Mesh.Set(Visible, L"True");

#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/Instances.h"

#include "Host/QCW_Objects.h"

#include <memory>
#include <string>

namespace StandIn
{
class Scenario;

class InstanceRef
{
public:
    explicit InstanceRef(std::shared_ptr<InstanceRecord> InRecord) : Data(std::move(InRecord)) {}

    // The instance's own value of the property.
    InstanceRef& Set(const PropertyRef& Property, const std::wstring& Text);
    std::wstring Value(const PropertyRef& Property) const;

    std::shared_ptr<Quorify::IQCW_UObject> Get() const { return Wrap(Data); }
    template <typename I>
    std::shared_ptr<I> As() const
    {
        return std::dynamic_pointer_cast<I>(Get());
    }
    const std::shared_ptr<InstanceRecord>& Record() const { return Data; }

private:
    std::shared_ptr<InstanceRecord> Data;
};

class InstanceBuilder
{
public:
    explicit InstanceBuilder(Scenario& InScenario) : Scene(InScenario) {}

    InstanceRef Object(const std::wstring& Name, const ClassRef& Class, int32_t Flags = 0);
    InstanceRef Actor(const std::wstring& Name, const ClassRef& Class, int32_t Flags = 0);
    // An actor placed in the world (a record the editor made with CreateWorld).
    InstanceRef ActorIn(const std::shared_ptr<EngineObject>& World, const std::wstring& Name, const ClassRef& Class);
    // A component of the actor, after its others; the first scene component becomes the actor's root.
    InstanceRef Component(const InstanceRef& Actor, const std::wstring& Name, const ClassRef& Class,
                          EInstanceKind Kind = EInstanceKind::SceneComponent);
    // A component template (ObjectFlags::Archetype) the class owns.
    InstanceRef Template(const ClassRef& Owner, const std::wstring& Name, const ClassRef& ComponentClass);
    // Instance is made from Archetype (an instance, a template or a class's default subobject).
    void Archetype(const InstanceRef& Instance, const InstanceRef& Archetype);
    void Archetype(const InstanceRef& Instance, const std::shared_ptr<EngineObject>& Archetype);
    // Instance is made from the class: its archetype is the class's default object.
    void Archetype(const InstanceRef& Instance, const ClassRef& Class);
    // A root entry of the object's subobject tree (Child adds below an entry).
    std::shared_ptr<SubobjectEntryRecord> SubobjectRoot(const InstanceRef& Object,
                                                        const std::shared_ptr<EngineObject>& Entry);
    // A root entry of the subobject tree of the class's default object.
    std::shared_ptr<SubobjectEntryRecord> SubobjectRoot(const ClassRef& Class, const std::shared_ptr<EngineObject>& Entry);
    static std::shared_ptr<SubobjectEntryRecord> Child(const std::shared_ptr<SubobjectEntryRecord>& Parent,
                                                       const std::shared_ptr<EngineObject>& Entry);

private:
    InstanceRef Make(const std::wstring& Name, const ClassRef& Class, EInstanceKind Kind, int32_t Flags);
    std::shared_ptr<SubobjectEntryRecord> AddRoot(uint64_t ObjectId, const std::shared_ptr<EngineObject>& Entry);

    Scenario& Scene;
};
} // namespace StandIn
