#pragma once

// Instances of classes as the editor holds them: plain objects, actors with their components, and the archetype
// relations between them. Their property values live in the editor state (Editor/EditorState.h) as engine text;
// a property without a value of its own holds its default text.

#include "StandInHost/Defaults/DefaultObjects.h"
#include "StandInHost/Objects/EngineObject.h"
#include "StandInHost/Objects/Wrapping.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace StandIn
{
struct ClassRecord;
struct PropertyRecord;
struct StructRecord;

enum class EInstanceKind
{
    Object,
    Actor,
    ActorComponent,
    SceneComponent,
    WidgetComponent
};

struct InstanceRecord : EngineObject
{
    EInstanceKind Kind = EInstanceKind::Object;
    std::weak_ptr<ClassRecord> Class;
    // The object the instance was made from; without one, its class's default object (Objects/Wrapping.h).
    std::weak_ptr<EngineObject> Archetype;
    // Actors: their components in order, and the root among them.
    std::vector<std::weak_ptr<InstanceRecord>> Components;
    std::weak_ptr<InstanceRecord> RootComponent;
    // Components: the owning actor, how they were made, registration and what the user construction script set.
    std::weak_ptr<InstanceRecord> Owner;
    int32_t CreationMethod = 0;
    bool bCreatedByConstructionScript = false;
    bool bRegistered = true;
    std::vector<std::weak_ptr<PropertyRecord>> UCSModifiedProperties;

    bool IsComponent() const { return Kind != EInstanceKind::Object && Kind != EInstanceKind::Actor; }
    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// The container's own value of the property as engine text, or null while it holds the property's default.
const std::wstring* OwnPropertyValueText(const PropertyRecord& Property, const Quorify::IQCW_UObject* Container);
// Sets the container's own value of the property (as a test or the editor would).
void SetPropertyValueText(const PropertyRecord& Property, const Quorify::IQCW_UObject& Container,
                          const std::wstring& Text);
// The editor re-instances the objects of a class after the class or a type its members use changed: its default
// object, the objects made from it (those of its subclasses among them) and the data assets of it and its subclasses.
// Every value such an object holds of its own for a member of Class (or of its super classes) is read again in the
// member's type, as a cell is (Objects/ValueImport.h). A value the type cannot read is lost (the object holds the
// member's default again), and a struct value keeps only the members its struct has. Objects of other classes are
// left as they are.
void RereadOwnValues(const std::shared_ptr<ClassRecord>& Class);
} // namespace StandIn
