/*
 * Turns component and class-default-object records into wrapper objects, and answers the wrappers'
 * queries from those records. Each record's MakeWrapper picks the wrapper type: a scene or plain
 * actor component by bSceneComponent, and an actor or plain default object by whether the linked
 * class derives from the actor root. ClassDefaultObjectOf sets a default object's weak link back
 * to its class. The actor default object uses that link to gather the default subobjects of the
 * class chain and to find its root component by walking super classes. Object-property values are
 * kept as path text on the container, with class default values as the fallback.
 */
#include "StandInHost/Objects/Components.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Objects/GraphWrappers.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include <string>

#include "QRFY_TArray.h"

namespace StandIn
{
std::shared_ptr<Quorify::IQCW_UObject> ComponentObjectRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    // Only this flag picks the wrapper; a scene component also gets the transform and attachment
    // accessors.
    if (bSceneComponent)
    {
        return std::make_shared<SceneComponentObject>(Self);
    }
    return std::make_shared<ActorComponentObject>(Self);
}

std::shared_ptr<Quorify::IQCW_UObject> ClassDefaultObjectRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    // The class link is weak and is set by ClassDefaultObjectOf; an unset or expired link gives
    // the plain default-object wrapper, even for an actor class.
    const std::shared_ptr<ClassRecord> Owner = Class.lock();
    if (Owner && Owner->DerivesFromActorRoot())
    {
        return std::make_shared<ActorClassDefaultObject>(Self);
    }
    return std::make_shared<ClassDefaultObject>(Self);
}

std::shared_ptr<EngineObject> ClassDefaultObjectOf(const std::shared_ptr<ClassRecord>& Class)
{
    std::shared_ptr<EngineObject> DefaultObject = Class ? Class->DefaultObject() : nullptr;
    // The class record cannot hand out a handle to itself; the link back is made here, from a handle.
    if (auto Typed = std::dynamic_pointer_cast<ClassDefaultObjectRecord>(DefaultObject))
    {
        // Runs on every call, so the link is set again each time a default object is reached
        // through here. GetClass, GetComponents and GetRootComponent all read this link.
        Typed->Class = Class;
    }
    return DefaultObject;
}

std::shared_ptr<Quorify::IQCW_UClass> ClassDefaultObject::GetClass() const
{
    // Reads the class link that ClassDefaultObjectOf stored on the record.
    return WrapAs<Quorify::IQCW_UClass>(RecordAs<ClassDefaultObjectRecord>().Class);
}

std::shared_ptr<Quorify::IQCW_UClass> ActorClassDefaultObject::GetClass() const
{
    return WrapAs<Quorify::IQCW_UClass>(RecordAs<ClassDefaultObjectRecord>().Class);
}

void ActorClassDefaultObject::GetComponents(
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UActorComponent>>& OutComponents, bool) const
{
    // Appends to OutComponents without clearing it; with an expired class link nothing is added.
    const std::shared_ptr<ClassRecord> Class = RecordAs<ClassDefaultObjectRecord>().Class.lock();
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>> Subobjects;
    if (Class)
    {
        AppendDefaultSubobjects(*Class, Subobjects);
    }
    for (const std::shared_ptr<Quorify::IQCW_UObject>& Subobject : Subobjects)
    {
        // Subobjects whose wrapper is not an actor component are left out.
        if (auto Component = std::dynamic_pointer_cast<Quorify::IQCW_UActorComponent>(Subobject))
        {
            OutComponents.Add(std::move(Component));
        }
    }
}

void ActorClassDefaultObject::GetRootComponent(std::shared_ptr<Quorify::IQCW_UActorComponent>& OutComponent) const
{
    OutComponent = nullptr;
    const std::shared_ptr<ClassRecord> Class = RecordAs<ClassDefaultObjectRecord>().Class.lock();
    // Walks from the class up through Super; the first class that records a RootComponent value
    // wins, so a subclass's entry hides its parents'. A struct in the chain that is not a class is
    // passed over and the walk goes on.
    for (const StructRecord* Current = Class.get(); Current != nullptr; Current = Current->Super.get())
    {
        const auto* AsClass = dynamic_cast<const ClassRecord*>(Current);
        // The default-constructed iterator is never compared, because the check below tests
        // AsClass first.
        const auto Found = AsClass != nullptr ? AsClass->DefaultObjectValues.find(L"RootComponent")
                                              : std::map<std::wstring, std::weak_ptr<EngineObject>>::const_iterator();
        if (AsClass != nullptr && Found != AsClass->DefaultObjectValues.end())
        {
            // A found entry ends the walk even when its object has expired.
            OutComponent = WrapAs<Quorify::IQCW_UActorComponent>(Found->second.lock());
            return;
        }
    }
}

void SceneComponentObject::SetRelativeLocationAndRotation(const Quorify::QRFY_FVector& Location, int32_t Flags,
                                                          const Quorify::QRFY_FQuat& Rotation)
{
    auto& Data = static_cast<ComponentObjectRecord&>(*GetRecord());
    // Only translation and rotation are written; the scale in RelativeTransform is kept, and Flags
    // goes only into the log.
    Data.RelativeTransform.Translation = Location;
    Data.RelativeTransform.Rotation = Rotation;
    LogEdit(L"SetRelativeLocationAndRotation:" + Data.Name + L"=" + std::to_wstring(Flags));
}

// An object reference is kept as the referenced object's path name, as the engine exports it.
void SetObjectPropertyValueOf(const PropertyRecord& Property, const std::shared_ptr<Quorify::IQCW_UObject>& Container,
                              const std::shared_ptr<Quorify::IQCW_UObject>& Value)
{
    // Without a container, nothing is written and nothing is logged.
    if (!Container)
    {
        return;
    }
    // The stored text is the value's path name, or "None" for a null value; the log shows the
    // short name instead.
    SetPropertyValueText(Property, *Container, Value ? Value->GetPathName() : std::wstring(L"None"));
    LogEdit(L"SetObjectPropertyValue:" + Container->GetName() + L"." + Property.Name + L"=" +
            (Value ? Value->GetName() : std::wstring(L"None")));
}

std::shared_ptr<Quorify::IQCW_UObject> ObjectProperty::GetObjectValue(
    std::shared_ptr<const Quorify::IQCW_UObject> Container, int32_t) const
{
    // A value set on the container itself wins. Its text is a path looked up in the current
    // scenario's objects; with no scenario the result is null.
    if (const std::wstring* Own = OwnPropertyValueText(*GetRecord(), Container.get()))
    {
        const Scenario* Current = Engine::Get().CurrentScenario();
        return Current != nullptr ? Wrap(Current->Objects.FindByPath(*Own)) : nullptr;
    }
    // Otherwise only a class default object has a fallback: the class chain's DefaultObjectValues,
    // keyed by the property's name.
    const auto* DefaultObject = Container ? TypedRecordOf<ClassDefaultObjectRecord>(*Container) : nullptr;
    const std::shared_ptr<ClassRecord> Class = DefaultObject ? DefaultObject->Class.lock() : nullptr;
    for (const StructRecord* Current = Class.get(); Current; Current = Current->Super.get())
    {
        const auto* AsClass = dynamic_cast<const ClassRecord*>(Current);
        if (AsClass == nullptr)
        {
            // Unlike GetRootComponent, the first struct that is not a class ends the search.
            break;
        }
        const auto Found = AsClass->DefaultObjectValues.find(GetRecord()->Name);
        if (Found != AsClass->DefaultObjectValues.end())
        {
            return Wrap(Found->second.lock());
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Quorify::IQCW_FImplementedInterface>> InterfacesOf(const ClassRecord& Class)
{
    std::vector<std::shared_ptr<Quorify::IQCW_FImplementedInterface>> Entries;
    // One entry per listed interface, in order; expired links are not filtered out here.
    for (const std::weak_ptr<ClassRecord>& Interface : Class.Interfaces)
    {
        Entries.push_back(std::make_shared<ImplementedInterface>(Interface));
    }
    return Entries;
}

std::shared_ptr<Quorify::IQCW_UObject> WrapClassDefaultObject(const std::shared_ptr<EngineObject>& Class)
{
    // A record that is not a class casts to empty, and ClassDefaultObjectOf then returns empty.
    return Wrap(ClassDefaultObjectOf(std::dynamic_pointer_cast<ClassRecord>(Class)));
}

void AppendDefaultSubobjects(const ClassRecord& Class,
                             Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>>& OutSubobjects)
{
    // Held: wrapping may make the chain record of another class.
    const std::shared_ptr<const std::vector<std::weak_ptr<EngineObject>>> Subobjects = Class.Chain().DefaultSubobjects;
    // The held shared pointer keeps the vector alive while Wrap runs. Expired subobjects are
    // skipped.
    for (const std::weak_ptr<EngineObject>& Subobject : *Subobjects)
    {
        if (std::shared_ptr<EngineObject> Locked = Subobject.lock())
        {
            OutSubobjects.Add(Wrap(Locked));
        }
    }
}
} // namespace StandIn
