#include "StandInHost/Editor/Instances.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include "Host/QCW_All.h"
#include "QRFY_TArray.h"

namespace StandIn
{
using namespace Quorify;

namespace
{

std::wstring PropertyNameOf(const std::shared_ptr<const IQCW_FProperty>& Property)
{
    return Property ? Property->GetName() : std::wstring(L"None");
}

template <typename Base>
class InstanceWrapper : public ObjectWrapper<Base>
{
public:
    using ObjectWrapper<Base>::ObjectWrapper;

    std::shared_ptr<IQCW_UClass> GetClass() const override { return WrapAs<IQCW_UClass>(Data().Class); }
    std::shared_ptr<IQCW_UObject> GetArchetype() const override { return Wrap(Data().Archetype.lock()); }
    void GetArchetypeInstances(QRFY_TArray<std::shared_ptr<IQCW_UObject>>& OutInstances) const override
    {
        for (const std::weak_ptr<EngineObject>& Instance : Data().ArchetypeInstances)
        {
            OutInstances.Add(Wrap(Instance.lock()));
        }
    }
    bool IsEditorOnly() const override { return false; }
    void PreEditChange(std::shared_ptr<const IQCW_FProperty> Property) override
    {
        LogEdit(L"PreEditChange:" + Data().Name + L"." + PropertyNameOf(Property));
    }
    void PostEditChangeProperty(std::shared_ptr<const IQCW_FProperty> Property, int32_t ChangeType) override
    {
        LogEdit(L"PostEditChangeProperty:" + Data().Name + L"." + PropertyNameOf(Property) + L"=" +
                std::to_wstring(ChangeType));
    }

protected:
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
        LogEdit(L"PostEditMove:" + Data().Name + (bFinished ? L"=true" : L"=false"));
    }
    void PostPropertiesCopied() override { LogEdit(L"PostPropertiesCopied:" + Data().Name); }
};

template <typename Base>
class ComponentInstanceWrapper : public InstanceWrapper<Base>
{
public:
    using InstanceWrapper<Base>::InstanceWrapper;

    int32_t GetCreationMethod() const override { return this->Data().CreationMethod; }
    void GetUCSModifiedProperties(std::set<std::shared_ptr<const IQCW_FProperty>>& OutProperties) const override
    {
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
        this->Data().bRegistered = false;
        LogEdit(L"UnregisterComponent:" + this->Data().Name);
    }
    void RegisterComponent() override
    {
        this->Data().bRegistered = true;
        LogEdit(L"RegisterComponent:" + this->Data().Name);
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
} // namespace

std::shared_ptr<IQCW_UObject> InstanceRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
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

std::wstring PropertyValueText(const PropertyRecord& Property, const IQCW_UObject* Container)
{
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
                return Value->second;
            }
        }
    }
    return Property.DefaultText;
}

void SetPropertyValueText(const PropertyRecord& Property, const IQCW_UObject& Container, const std::wstring& Text)
{
    if (const EngineObject* Record = RecordOf(Container))
    {
        CurrentEditor().PropertyValues[Record->Id][Property.Id] = Text;
    }
}

void ImportPropertyValueText(const PropertyRecord& Property, const std::shared_ptr<IQCW_UObject>& Container,
                             const std::wstring& Text)
{
    if (!Container)
    {
        return;
    }
    SetPropertyValueText(Property, *Container, Text);
    LogEdit(L"ImportText:" + Container->GetName() + L"." + Property.Name + L"=" + Text);
}
} // namespace StandIn
