/*
 * Builds a class tree that follows the host interface tree: each default inherits its own
 * interface virtually and the default of the parent interface normally, with DefaultUObject at the
 * root on top of Object. Because the interfaces are virtual bases, an interface reached through
 * several paths appears once in the complete object, and the most derived class constructs it with
 * its default constructor. The defaults inherit their constructors down the chain from Object and
 * declare no data members, so each is built from the same arguments as Object. Where a class
 * redeclares AsShared or AsSharedConst from its own interface, calls made through that class use
 * the interface's versions.
 */
#pragma once

// Stand-in defaults: one class per host interface, mirroring the interface hierarchy. Every operation a
// default declares answers with NotModeled naming the operation; concrete stand-in wrappers derive from
// these and override only what they model.

#include "StandInHost/Objects/Object.h"
#include "Host/QCW_Objects.h"

namespace StandIn
{
// The object root: identity, order and names come from the record (Object); the rest is not modelled.
class DefaultUObject : public Object
{
public:
    using Object::Object;

    // Every declaration here is marked override, so if an interface signature changes, the build
    // stops at the mismatch instead of quietly adding an unrelated virtual.
    std::shared_ptr<Quorify::IQCW_UObject> GetArchetype() const override;
    // Collections come back through a caller-owned QRFY_TArray reference rather than a return
    // value, a pattern repeated by several getters below.
    void GetArchetypeInstances(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>>& OutInstances) const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetClass() const override;
    // Object flags use int32_t masks here and in HasAnyFlags, SetFlags and TestObjectFlags,
    // separate from the uint32_t class flags on DefaultUClass.
    int32_t GetFlags() const override;
    std::shared_ptr<Quorify::IQCW_UPackage> GetPackage() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetOuter() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetMetaDataSource() const override;
    bool HasAnyFlags(int32_t Mask) const override;
    bool IsEditorOnly() const override;
    bool IsNative() const override;
    void MarkPackageDirty() override;
    bool Modify(bool bAlwaysMarkDirty) override;
    void PostEditChangeProperty(std::shared_ptr<const Quorify::IQCW_FProperty> Property, int32_t ChangeType) override;
    void PreEditChange(std::shared_ptr<const Quorify::IQCW_FProperty> Property) override;
    bool Rename(const wchar_t* NewName, std::shared_ptr<Quorify::IQCW_UObject> NewOuter,
                Quorify::ERenameFlags Flags) override;
    // The definition throws NotModeled, so a wrapper whose objects must accept flag changes has to
    // override this.
    void SetFlags(int32_t Flags) override;
    // Also defined to throw NotModeled, unlike PostEditChangeProperty just above, which takes the
    // changed property and a change type.
    void PostEditChange() override;
    void GetDefaultSubobjects(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>>& OutSubobjects) const override;
    bool TestObjectFlags(int32_t Mask) const override;
};

// The virtual interface base is constructed by whichever class is most derived, so an inherited
// DefaultUObject constructor leaves it default-constructed.
class DefaultUField : public virtual Quorify::IQCW_UField, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;
    using Quorify::IQCW_UField::AsShared;
    using Quorify::IQCW_UField::AsSharedConst;

    bool HasMetaData(const std::wstring& Key) const override;
    std::wstring GetMetaData(const std::wstring& Key) const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetOwnerClass() const override;
    bool GetBoolMetaData(const std::wstring& Key) const override;
    bool RequiresListedDefault() const override;
};

// Sits one level below DefaultUField. It repeats the AsShared selection because lookup would
// otherwise find one candidate through IQCW_UStruct and another through DefaultUField, and the
// call would be ambiguous.
class DefaultUStruct : public virtual Quorify::IQCW_UStruct, public DefaultUField
{
public:
    using DefaultUField::DefaultUField;
    using Quorify::IQCW_UStruct::AsShared;
    using Quorify::IQCW_UStruct::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_FProperty> FindPropertyByName(const std::wstring& Name) const override;
    const wchar_t* GetPrefixCPP() const override;
    std::shared_ptr<Quorify::IQCW_UStruct> GetSuperStruct() const override;
};

// Class queries sit below DefaultUStruct, so a class default also carries the struct and field
// defaults.
class DefaultUClass : public virtual Quorify::IQCW_UClass, public DefaultUStruct
{
public:
    using DefaultUStruct::DefaultUStruct;
    using Quorify::IQCW_UClass::AsShared;
    using Quorify::IQCW_UClass::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UObject> GetReparentObject() const override;
    void ApplyPostProcessUpdate(std::shared_ptr<Quorify::IQCW_UObject> DefaultObject,
                                std::shared_ptr<Quorify::IQCW_UObject> SuperDefaultObject, int32_t Mode) override;
    std::shared_ptr<Quorify::IQCW_UFunction> FindFunctionByName(const std::wstring& Name,
                                                                int32_t IncludeSuper) const override;
    std::shared_ptr<Quorify::IQCW_UObject> FindComponentTemplate(
        std::shared_ptr<const Quorify::IQCW_UClass> ComponentClass, const std::wstring& ComponentName) const override;
    void GetFunctionNames(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutNames) const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetAuthoritativeClass() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetDefaultObject() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetClassGeneratedBy() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetClassDefaultObject(bool bCreateIfNeeded) const override;
    void GetDefaultObjectSubobjects(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>>& OutSubobjects) const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetSecondReparentObject() const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetSuperClass() const override;
    // Class flag masks are uint32_t, unlike the int32_t object flags on DefaultUObject.
    bool HasAllClassFlags(uint32_t Flags) const override;
    bool HasAnyClassFlags(uint32_t Flags) const override;
    std::vector<std::shared_ptr<Quorify::IQCW_FImplementedInterface>> GetInterfaces() const override;
    bool IsChildOf(std::shared_ptr<const Quorify::IQCW_UClass> Class) const override;
    bool TestForPropertySpecifiers() const override;
    bool IsChildOfInterface() const override;
    bool IsInterface() const override;
    // The name is written into the caller's string rather than returned.
    void GetConfigName(std::wstring& OutName) const override;
};

// Adds SetSuperStruct, while the matching getter, GetSuperStruct, is inherited from
// DefaultUStruct.
class DefaultUBlueprintGeneratedClass : public virtual Quorify::IQCW_UBlueprintGeneratedClass, public DefaultUClass
{
public:
    using DefaultUClass::DefaultUClass;
    using Quorify::IQCW_UBlueprintGeneratedClass::AsShared;
    using Quorify::IQCW_UBlueprintGeneratedClass::AsSharedConst;

    std::vector<std::shared_ptr<Quorify::IQCW_UActorComponent>> GetComponentTemplates() const override;
    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> GetSimpleConstructionScript() const override;
    // The definition throws NotModeled, so changing a generated class's super struct needs an
    // override in the wrapper.
    void SetSuperStruct(std::shared_ptr<Quorify::IQCW_UStruct> SuperStruct) override;
};

// Takes its path through DefaultUBlueprintGeneratedClass, so a widget generated class also carries
// the component and construction-script defaults.
class DefaultUWidgetBlueprintGeneratedClass : public virtual Quorify::IQCW_UWidgetBlueprintGeneratedClass,
                                              public DefaultUBlueprintGeneratedClass
{
public:
    using DefaultUBlueprintGeneratedClass::DefaultUBlueprintGeneratedClass;
    using Quorify::IQCW_UWidgetBlueprintGeneratedClass::AsShared;
    using Quorify::IQCW_UWidgetBlueprintGeneratedClass::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UWidgetTree> GetWidgetObject() const override;
};

// Function defaults build on DefaultUStruct, so FindPropertyByName and GetSuperStruct are
// reachable on functions too.
class DefaultUFunction : public virtual Quorify::IQCW_UFunction, public DefaultUStruct
{
public:
    using DefaultUStruct::DefaultUStruct;
    using Quorify::IQCW_UFunction::AsShared;
    using Quorify::IQCW_UFunction::AsSharedConst;

    uint32_t GetFunctionFlags() const override;
    // These two take the typed EFunctionFlags, while GetFunctionFlags above returns the raw
    // uint32_t.
    bool HasAllFunctionFlags(Quorify::EFunctionFlags Flags) const override;
    bool HasAnyFunctionFlags(Quorify::EFunctionFlags Flags) const override;
    bool IsSignatureCompatibleWith(std::shared_ptr<const Quorify::IQCW_UFunction> Signature) const override;
};

// Declares no members of its own. It gives IQCW_UScriptStruct a default base that
// DefaultUUserDefinedStruct extends.
class DefaultUScriptStruct : public virtual Quorify::IQCW_UScriptStruct, public DefaultUStruct
{
public:
    using DefaultUStruct::DefaultUStruct;
    using Quorify::IQCW_UScriptStruct::AsShared;
    using Quorify::IQCW_UScriptStruct::AsSharedConst;
};

class DefaultUUserDefinedStruct : public virtual Quorify::IQCW_UUserDefinedStruct, public DefaultUScriptStruct
{
public:
    using DefaultUScriptStruct::DefaultUScriptStruct;
    using Quorify::IQCW_UUserDefinedStruct::AsShared;
    using Quorify::IQCW_UUserDefinedStruct::AsSharedConst;

    std::shared_ptr<Quorify::IQCW_UObject> GetEditorData() const override;
};

// Derives straight from DefaultUObject and redeclares no AsShared, so that name is looked up
// through its bases like any other.
class DefaultUUserDefinedStructEditorData : public virtual Quorify::IQCW_UUserDefinedStructEditorData,
                                            public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    std::wstring GetToolTip() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_FStructVariableDescription>> GetVariablesDescriptions() const override;
};

// Enums branch from DefaultUField, not DefaultUStruct, so none of the struct members apply to
// them.
class DefaultUEnum : public virtual Quorify::IQCW_UEnum, public DefaultUField
{
public:
    using DefaultUField::DefaultUField;
    using Quorify::IQCW_UEnum::AsShared;
    using Quorify::IQCW_UEnum::AsSharedConst;

    std::wstring GetAuthoredNameStringByIndex(int32_t Index) const override;
    uint8_t GetCppForm() const override;
    int32_t GetIndexByNameString(const std::wstring& Name, int32_t Flags) const override;
    std::wstring GetNameByIndex(int32_t Index) const override;
    std::wstring GetNameStringByValue(int64_t Value) const override;
    int64_t GetValueByIndex(int32_t Index) const override;
    int64_t GetValueByNameString(const std::wstring& Name, int32_t Flags) const override;
    bool QueryEnumFlag(bool bValue) const override;
    int32_t NumEnums() const override;
};

// Adds nothing beyond selecting the user-defined enum interface's AsShared and AsSharedConst.
class DefaultUUserDefinedEnum : public virtual Quorify::IQCW_UUserDefinedEnum, public DefaultUEnum
{
public:
    using DefaultUEnum::DefaultUEnum;
    using Quorify::IQCW_UUserDefinedEnum::AsShared;
    using Quorify::IQCW_UUserDefinedEnum::AsSharedConst;
};

// Redeclares only AsShared, so AsSharedConst is looked up through the bases. The same holds for
// the two blueprint kinds below.
class DefaultUBlueprint : public virtual Quorify::IQCW_UBlueprint, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;
    using Quorify::IQCW_UBlueprint::AsShared;

    std::shared_ptr<Quorify::IQCW_UClass> GetGeneratedClass() const override;
    void GetAllGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const override;
    int32_t GetBlueprintType() const override;
    bool IsDeprecated() const override;
    bool GetGenerateConstClass() const override;
    bool GetGenerateAbstractClass() const override;
    void GetHideCategories(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutCategories) const override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>> GetScannedGraphs() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>> GetFunctionGraphs() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_FBPInterfaceDescription>> GetImplementedInterfaces() const override;
    // The one non-const getter in this class, so it can't be called through a pointer to const.
    std::shared_ptr<Quorify::IQCW_UInheritableComponentHandler> GetInheritableComponentHandler(
        bool bCreateIfMissing) override;
    std::shared_ptr<Quorify::IQCW_UObject> GetRelatedObject() const override;
    uint8_t GetStatus() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_FBPVariableDescription>> GetNewVariables() const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetParentClass() const override;
    void GetEventGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const override;
    void ApplyRefreshedObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;
    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> GetSimpleConstructionScript() const override;
    void SetParentClass(std::shared_ptr<Quorify::IQCW_UClass> ParentClass) override;
    // The definition throws NotModeled.
    void SetSimpleConstructionScript(
        std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> ConstructionScript) override;
    void PreReparent() override;
};

class DefaultUWidgetBlueprint : public virtual Quorify::IQCW_UWidgetBlueprint, public DefaultUBlueprint
{
public:
    using DefaultUBlueprint::DefaultUBlueprint;
    using Quorify::IQCW_UWidgetBlueprint::AsShared;

    std::shared_ptr<Quorify::IQCW_UWidgetTree> GetWidgetObject() const override;
};

// Adds nothing beyond its interface and the blueprint defaults.
class DefaultUAnimBlueprint : public virtual Quorify::IQCW_UAnimBlueprint, public DefaultUBlueprint
{
public:
    using DefaultUBlueprint::DefaultUBlueprint;
    using Quorify::IQCW_UAnimBlueprint::AsShared;
};

// No AsShared redeclaration, so calls to it resolve through the bases.
class DefaultAActor : public virtual Quorify::IQCW_AActor, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    void GetComponents(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UActorComponent>>& OutComponents,
                       bool bIncludeFromChildActors) const override;
    void RefreshAfterComponentCopy(bool bFinished) override;
    void FinishComponentCopy() override;
    // The root component comes back through an out reference, and its definition throws
    // NotModeled. So do PostEditMove and PostPropertiesCopied below.
    void GetRootComponent(std::shared_ptr<Quorify::IQCW_UActorComponent>& OutComponent) const override;
    void PostEditMove(bool bFinished) override;
    void PostPropertiesCopied() override;
    void Destroy() override;
};

class DefaultUActorComponent : public virtual Quorify::IQCW_UActorComponent, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    bool QueryComponentFlag() const override;
    void SetComponentFlag(bool bValue) override;
    // This declaration and the six after it, through RegisterComponent, are defined to throw
    // NotModeled. QueryComponentFlag, SetComponentFlag and DestroyComponent are not among them.
    int32_t GetCreationMethod() const override;
    // The set is a std::set of shared_ptr, so it orders by pointer and holds each property pointer
    // at most once.
    void GetUCSModifiedProperties(
        std::set<std::shared_ptr<const Quorify::IQCW_FProperty>>& OutProperties) const override;
    void GetOwner(std::shared_ptr<Quorify::IQCW_AActor>& OutOwner) const override;
    bool IsCreatedByConstructionScript() const override;
    bool IsRegistered() const override;
    void UnregisterComponent() override;
    void RegisterComponent() override;
    void DestroyComponent(bool bPromoteChildren) override;
};

class DefaultUSceneComponent : public virtual Quorify::IQCW_USceneComponent, public DefaultUActorComponent
{
public:
    using DefaultUActorComponent::DefaultUActorComponent;

    bool AttachToParent(std::shared_ptr<Quorify::IQCW_USceneComponent> Parent, int32_t AttachRule,
                        const std::wstring& SocketName) override;
    std::shared_ptr<Quorify::IQCW_USceneComponent> GetAttachParent() const override;
    std::wstring GetAttachSocketName() const override;
    Quorify::QRFY_FTransform GetRelativeTransform() const override;
    Quorify::QRFY_FVector GetRelativeLocation() const override;
    Quorify::QRFY_FQuat GetRelativeRotation() const override;
    // Flags sits between the location and the rotation, so call sites must keep that argument
    // order.
    void SetRelativeLocationAndRotation(const Quorify::QRFY_FVector& Location, int32_t Flags,
                                        const Quorify::QRFY_FQuat& Rotation) override;
};

// Declares nothing of its own. Scene component behaviour comes through DefaultUSceneComponent.
class DefaultUWidgetComponent : public virtual Quorify::IQCW_UWidgetComponent, public DefaultUSceneComponent
{
public:
    using DefaultUSceneComponent::DefaultUSceneComponent;
};

class DefaultUPackage : public virtual Quorify::IQCW_UPackage, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    std::shared_ptr<Quorify::IQCW_UMetaData> GetMetaData() const override;
};

class DefaultUMetaData : public virtual Quorify::IQCW_UMetaData, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    // Values are keyed by both the object and the key string, and SetValue below takes the same
    // pair.
    std::wstring GetValue(std::shared_ptr<const Quorify::IQCW_UObject> Object,
                          const std::wstring& Key) const override;
    void SetValue(std::shared_ptr<const Quorify::IQCW_UObject> Object, const std::wstring& Key,
                  const std::wstring& Value) override;
};

// ValidateNodes and FindSCSNode are defined to throw NotModeled, and FindSCSNode returns its node
// through an out reference.
class DefaultUSimpleConstructionScript : public virtual Quorify::IQCW_USimpleConstructionScript, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetAllNodes() const override;
    std::shared_ptr<Quorify::IQCW_USCS_Node> GetDefaultSceneRootNode() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetRootNodes() const override;
    void ValidateNodes() override;
    void FindSCSNode(std::shared_ptr<Quorify::IQCW_USCS_Node>& OutNode, const std::wstring& VariableName) const override;
    std::shared_ptr<Quorify::IQCW_UBlueprint> GetBlueprint() const override;
    void RemoveNode(std::shared_ptr<Quorify::IQCW_USCS_Node> Node) override;
};

// Node defaults derive from DefaultUObject, so a node has object identity but no field or struct
// defaults.
class DefaultUSCS_Node : public virtual Quorify::IQCW_USCS_Node, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;
    using Quorify::IQCW_USCS_Node::AsShared;

    std::wstring GetAttachToName() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetChildNodes() const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetComponentClass() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetComponentTemplate() const override;
    std::wstring GetParentComponentOrVariableName() const override;
    std::wstring GetVariableName() const override;
    bool IsParentComponentNative() const override;
    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> GetSCS() const override;
    void NotifyRemoved() override;
};

// Both template methods are defined to throw NotModeled and hand their result back through an out
// reference.
class DefaultUInheritableComponentHandler : public virtual Quorify::IQCW_UInheritableComponentHandler,
                                            public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    void GetOverridenComponentTemplate(std::shared_ptr<Quorify::IQCW_UActorComponent>& OutTemplate,
                                       std::shared_ptr<Quorify::IQCW_FComponentKey> Key) const override;
    void CreateOverridenComponentTemplate(std::shared_ptr<Quorify::IQCW_UActorComponent>& OutTemplate,
                                          std::shared_ptr<Quorify::IQCW_FComponentKey> Key) override;
};

// The only default here not built on DefaultUObject. It inherits no record-backed constructor and,
// as shown, is default-constructed.
class DefaultFComponentKey : public virtual Quorify::IQCW_FComponentKey
{
public:
    // The definition throws NotModeled, even for this validity check.
    bool IsValid() const override;
};

// Widget lookup is by name only.
class DefaultUWidgetTree : public virtual Quorify::IQCW_UWidgetTree, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    std::shared_ptr<Quorify::IQCW_UWidget> FindWidget(const std::wstring& Name) const override;
};

class DefaultUWidget : public virtual Quorify::IQCW_UWidget, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    bool GetIsVariable() const override;
};

class DefaultUProjectSettings : public virtual Quorify::IQCW_UProjectSettings, public DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;

    // Declared const and returned by value as a std::wstring.
    std::wstring GetNotice() const override;
};
} // namespace StandIn
