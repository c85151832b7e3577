#pragma once

// Component objects (the templates of construction-script nodes and the default subobjects of native classes) and
// the class default objects that hold them.

#include "StandInHost/Objects/Wrapping.h"

#include "QRFY_Values.h"

#include <memory>
#include <string>

namespace StandIn
{
struct ClassRecord;

// One component object. Its outer is the class whose construction script or default object it belongs to.
struct ComponentObjectRecord : EngineObject
{
    std::weak_ptr<ClassRecord> ComponentClass;
    // A scene component: it has a transform and may be attached.
    bool bSceneComponent = false;
    Quorify::QRFY_FTransform RelativeTransform;
    std::weak_ptr<ComponentObjectRecord> AttachParent;
    std::wstring AttachSocketName = L"None";
    // The flag QueryComponentFlag answers; false lets a root component serve as the native root.
    bool bComponentFlag = false;
    bool bEditorOnly = false;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// The default object of a class ("Default__<Name>").
struct ClassDefaultObjectRecord : EngineObject
{
    std::weak_ptr<ClassRecord> Class;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// The class's default object (ClassRecord::DefaultObject) with its link back to the class; empty for an empty class
// or a class without one.
std::shared_ptr<EngineObject> ClassDefaultObjectOf(const std::shared_ptr<ClassRecord>& Class);

// What every component object models: its class, the editor-only flag and the component flag.
template <typename Base>
class ComponentWrapper : public ObjectWrapper<Base>
{
public:
    using ObjectWrapper<Base>::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetClass() const override
    {
        return WrapAs<Quorify::IQCW_UClass>(Component().ComponentClass);
    }
    bool IsEditorOnly() const override { return Component().bEditorOnly; }
    bool QueryComponentFlag() const override { return Component().bComponentFlag; }
    // A default subobject and a template are made by no construction script.
    int32_t GetCreationMethod() const override { return 0; }

protected:
    const ComponentObjectRecord& Component() const { return this->template RecordAs<ComponentObjectRecord>(); }
};

class ActorComponentObject final : public ComponentWrapper<DefaultUActorComponent>
{
public:
    using ComponentWrapper::ComponentWrapper;
};

class SceneComponentObject final : public ComponentWrapper<DefaultUSceneComponent>
{
public:
    using ComponentWrapper::ComponentWrapper;

    std::shared_ptr<Quorify::IQCW_USceneComponent> GetAttachParent() const override
    {
        return WrapAs<Quorify::IQCW_USceneComponent>(Component().AttachParent);
    }
    std::wstring GetAttachSocketName() const override { return Component().AttachSocketName; }
    Quorify::QRFY_FTransform GetRelativeTransform() const override { return Component().RelativeTransform; }
    Quorify::QRFY_FVector GetRelativeLocation() const override { return Component().RelativeTransform.Translation; }
    Quorify::QRFY_FQuat GetRelativeRotation() const override { return Component().RelativeTransform.Rotation; }
    // The component moves; its scale stays.
    void SetRelativeLocationAndRotation(const Quorify::QRFY_FVector& Location, int32_t Flags,
                                        const Quorify::QRFY_FQuat& Rotation) override;
};

class ClassDefaultObject final : public ObjectWrapper<DefaultUObject>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetClass() const override;
    bool IsEditorOnly() const override { return false; }
};

// The default object of an actor class is an actor. Its components are the default subobjects its class and the
// super classes create (here the default objects of a class and of its descendants share them), its root the one its
// "RootComponent" member holds.
class ActorClassDefaultObject final : public ObjectWrapper<DefaultAActor>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetClass() const override;
    bool IsEditorOnly() const override { return false; }
    void GetComponents(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UActorComponent>>& OutComponents,
                       bool bIncludeFromChildActors) const override;
    void GetRootComponent(std::shared_ptr<Quorify::IQCW_UActorComponent>& OutComponent) const override;
};
} // namespace StandIn
