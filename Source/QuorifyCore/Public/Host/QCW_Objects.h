#pragma once

// Object wrappers: objects, classes, structs, enums, functions, Blueprints, actors and components, packages and
// construction scripts.
// Every wrapper interface is forward-declared and registered with its root in QCW_Fwd.h, so that
// handle comparisons follow the host; add new interfaces there as well.

#include "Host/QCW_Fwd.h"
#include "QRFY_Values.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
// Root of every engine-object wrapper. Identity and order of two wrappers are the host's: two wrapper objects may
// stand for the same engine object.
class IQCW_UObject
{
public:
    virtual ~IQCW_UObject() = default;

    // The archetype, or empty.
    virtual std::shared_ptr<IQCW_UObject> GetArchetype() const = 0;
    virtual void GetArchetypeInstances(QRFY_TArray<std::shared_ptr<IQCW_UObject>>& OutInstances) const = 0;
    virtual std::shared_ptr<IQCW_UClass> GetClass() const = 0;
    // The object flag word, passed on unchanged when an object is recreated.
    virtual int32_t GetFlags() const = 0;
    // The name used in messages and identifiers.
    virtual std::wstring GetName() const = 0;
    virtual std::shared_ptr<IQCW_UPackage> GetPackage() const = 0;
    virtual std::wstring GetPathName() const = 0;
    virtual std::shared_ptr<IQCW_UObject> GetOuter() const = 0;
    // The object whose metadata pairs the engine's GetMetaDataMap reads.
    virtual std::shared_ptr<IQCW_UObject> GetMetaDataSource() const = 0;
    // ObjectFlags (QCW_Flags.h): a stale object, a class default object or an archetype.
    virtual bool HasAnyFlags(int32_t Mask) const = 0;
    virtual bool IsEditorOnly() const = 0;
    // Native types are referenced, never converted.
    virtual bool IsNative() const = 0;
    virtual void MarkPackageDirty() = 0;
    // Called with true before every edit.
    virtual bool Modify(bool bAlwaysMarkDirty) = 0;
    // A PropertyChange kind.
    virtual void PostEditChangeProperty(std::shared_ptr<const IQCW_FProperty> Property, int32_t ChangeType) = 0;
    virtual void PreEditChange(std::shared_ptr<const IQCW_FProperty> Property) = 0;
    // NewName null keeps the name.
    virtual bool Rename(const wchar_t* NewName, std::shared_ptr<IQCW_UObject> NewOuter, ERenameFlags Flags) = 0;
    // The same engine object; Other may be empty.
    virtual bool Equals(std::shared_ptr<const IQCW_UObject> Other) const = 0;
    virtual bool Equals(const IQCW_UObject& Other) const = 0;
    // Host order: a strict weak ordering consistent with Equals.
    virtual bool IsLessThan(const IQCW_UObject& Other) const = 0;
    // A handle to this object, for casting an object held by reference.
    virtual std::shared_ptr<const IQCW_UObject> AsSharedConst() const = 0;
    // Derived interfaces add typed AsShared helpers that call this one: a shared_ptr return cannot be covariant, so
    // they are member templates, which hide it rather than override it.
    virtual std::shared_ptr<IQCW_UObject> AsShared() = 0;
    // Adds the object flags (Transactional on a new construction script and on components before they are first
    // changed).
    virtual void SetFlags(int32_t Flags) = 0;
    // Notification after a value of the object was written.
    virtual void PostEditChange() = 0;
    // The object's default subobjects (an instance's components made from its class's templates).
    virtual void GetDefaultSubobjects(QRFY_TArray<std::shared_ptr<IQCW_UObject>>& OutSubobjects) const = 0;
    // The host's test of the object flags in the mask (Archetype with KeptOnComponentRemoval: an instance a component
    // removal leaves alone).
    virtual bool TestObjectFlags(int32_t Mask) const = 0;
};

// A type or member that carries metadata: classes, structs, enums and functions.
class IQCW_UField : public virtual IQCW_UObject
{
public:
    virtual bool HasMetaData(const std::wstring& Key) const = 0;
    // Empty when absent.
    virtual std::wstring GetMetaData(const std::wstring& Key) const = 0;
    virtual std::shared_ptr<IQCW_UClass> GetOwnerClass() const = 0;
    virtual bool GetBoolMetaData(const std::wstring& Key) const = 0;
    // Asked of a struct: true = it gets an initialiser only when listed in the settings.
    virtual bool RequiresListedDefault() const = 0;

    // Typed handles to this object; see IQCW_UObject::AsShared.
    template <typename Self = const IQCW_UField>
    std::shared_ptr<Self> AsSharedConst() const
    {
        return std::dynamic_pointer_cast<Self>(static_cast<const IQCW_UObject&>(*this).AsSharedConst());
    }
    template <typename Self = IQCW_UField>
    std::shared_ptr<Self> AsShared()
    {
        return std::dynamic_pointer_cast<Self>(static_cast<IQCW_UObject&>(*this).AsShared());
    }
    template <typename Self = const IQCW_UField>
    std::shared_ptr<Self> AsShared() const { return AsSharedConst(); }
};

// A type with members: classes, script structs and functions.
class IQCW_UStruct : public virtual IQCW_UField
{
public:
    // Empty when absent.
    virtual std::shared_ptr<IQCW_FProperty> FindPropertyByName(const std::wstring& Name) const = 0;
    // The type-name prefix; the text is owned by the host.
    virtual const wchar_t* GetPrefixCPP() const = 0;
    virtual std::shared_ptr<IQCW_UStruct> GetSuperStruct() const = 0;
};

// A class.
class IQCW_UClass : public virtual IQCW_UStruct
{
public:
    // Typed handles to this object; see IQCW_UObject::AsShared.
    template <typename Self = IQCW_UClass>
    std::shared_ptr<Self> AsShared()
    {
        return std::dynamic_pointer_cast<Self>(static_cast<IQCW_UObject&>(*this).AsShared());
    }
    template <typename Self = const IQCW_UClass>
    std::shared_ptr<Self> AsShared() const
    {
        return std::dynamic_pointer_cast<Self>(static_cast<const IQCW_UObject&>(*this).AsSharedConst());
    }

    virtual std::shared_ptr<IQCW_UObject> GetReparentObject() const = 0;
    // Mode 2.
    virtual void ApplyPostProcessUpdate(std::shared_ptr<IQCW_UObject> DefaultObject,
                                        std::shared_ptr<IQCW_UObject> SuperDefaultObject, int32_t Mode) = 0;
    // 0 own functions, 1 with the parents'; empty when absent.
    virtual std::shared_ptr<IQCW_UFunction> FindFunctionByName(const std::wstring& Name,
                                                               int32_t IncludeSuper) const = 0;
    virtual std::shared_ptr<IQCW_UObject> FindComponentTemplate(std::shared_ptr<const IQCW_UClass> ComponentClass,
                                                                const std::wstring& ComponentName) const = 0;
    // The class's own functions, in the host's order.
    virtual void GetFunctionNames(QRFY_TArray<QRFY_FString>& OutNames) const = 0;
    virtual std::shared_ptr<IQCW_UClass> GetAuthoritativeClass() const = 0;
    virtual std::shared_ptr<IQCW_UObject> GetDefaultObject() const = 0;
    // The Blueprint that generated the class, or empty.
    virtual std::shared_ptr<IQCW_UObject> GetClassGeneratedBy() const = 0;
    // The container of a property read.
    virtual std::shared_ptr<IQCW_UObject> GetClassDefaultObject(bool bCreateIfNeeded) const = 0;
    virtual void GetDefaultObjectSubobjects(QRFY_TArray<std::shared_ptr<IQCW_UObject>>& OutSubobjects) const = 0;
    virtual std::shared_ptr<IQCW_UObject> GetSecondReparentObject() const = 0;
    virtual std::shared_ptr<IQCW_UClass> GetSuperClass() const = 0;
    virtual bool HasAllClassFlags(uint32_t Flags) const = 0;
    // ClassFlags (QCW_Flags.h), such as an interface or a native class.
    virtual bool HasAnyClassFlags(uint32_t Flags) const = 0;
    // The implemented-interface entries.
    virtual std::vector<std::shared_ptr<IQCW_FImplementedInterface>> GetInterfaces() const = 0;
    // True for the class itself too.
    virtual bool IsChildOf(std::shared_ptr<const IQCW_UClass> Class) const = 0;
    virtual bool TestForPropertySpecifiers() const = 0;
    virtual bool IsChildOfInterface() const = 0;
    virtual bool IsInterface() const = 0;
    // The name of the configuration the class keeps its values in; empty when it has none.
    virtual void GetConfigName(std::wstring& OutName) const = 0;
};

// The class a Blueprint generates.
class IQCW_UBlueprintGeneratedClass : public virtual IQCW_UClass
{
public:
    virtual std::vector<std::shared_ptr<IQCW_UActorComponent>> GetComponentTemplates() const = 0;
    // Empty when the class has none.
    virtual std::shared_ptr<IQCW_USimpleConstructionScript> GetSimpleConstructionScript() const = 0;
    // The generated class takes the new parent.
    virtual void SetSuperStruct(std::shared_ptr<IQCW_UStruct> SuperStruct) = 0;
};

// The class a widget Blueprint generates.
class IQCW_UWidgetBlueprintGeneratedClass : public virtual IQCW_UBlueprintGeneratedClass
{
public:
    virtual std::shared_ptr<IQCW_UWidgetTree> GetWidgetObject() const = 0;
};

// A function.
class IQCW_UFunction : public virtual IQCW_UStruct
{
public:
    // The 32-bit function-flag word.
    virtual uint32_t GetFunctionFlags() const = 0;
    virtual bool HasAllFunctionFlags(EFunctionFlags Flags) const = 0;
    virtual bool HasAnyFunctionFlags(EFunctionFlags Flags) const = 0;
    // The function can be bound to a delegate of that signature.
    virtual bool IsSignatureCompatibleWith(std::shared_ptr<const IQCW_UFunction> Signature) const = 0;
};

// A struct type.
class IQCW_UScriptStruct : public virtual IQCW_UStruct
{
};

// A struct defined in the editor.
class IQCW_UUserDefinedStruct : public virtual IQCW_UScriptStruct
{
public:
    // Typed handles to this object; see IQCW_UObject::AsShared.
    template <typename Self = IQCW_UUserDefinedStruct>
    std::shared_ptr<Self> AsShared()
    {
        return std::dynamic_pointer_cast<Self>(static_cast<IQCW_UObject&>(*this).AsShared());
    }
    template <typename Self = const IQCW_UUserDefinedStruct>
    std::shared_ptr<Self> AsShared() const
    {
        return std::dynamic_pointer_cast<Self>(
            static_cast<const IQCW_UObject&>(*this).AsSharedConst());
    }

    // An IQCW_UUserDefinedStructEditorData.
    virtual std::shared_ptr<IQCW_UObject> GetEditorData() const = 0;
};

// The editor data of a user-defined struct.
class IQCW_UUserDefinedStructEditorData : public virtual IQCW_UObject
{
public:
    virtual std::wstring GetToolTip() const = 0;
    virtual std::vector<std::shared_ptr<IQCW_FStructVariableDescription>> GetVariablesDescriptions() const = 0;
};

// An enum.
class IQCW_UEnum : public virtual IQCW_UField
{
public:
    // The display name of an enumerator.
    virtual std::wstring GetAuthoredNameStringByIndex(int32_t Index) const = 0;
    // How the enum is spelt in C++: 0 and 1 as TEnumAsByte forms (1 with ::Type), other values plainly.
    virtual uint8_t GetCppForm() const = 0;
    // -1 when absent.
    virtual int32_t GetIndexByNameString(const std::wstring& Name, int32_t Flags) const = 0;
    // The full name: enum name and enumerator joined by "::".
    virtual std::wstring GetNameByIndex(int32_t Index) const = 0;
    // Empty when absent.
    virtual std::wstring GetNameStringByValue(int64_t Value) const = 0;
    virtual int64_t GetValueByIndex(int32_t Index) const = 0;
    // -1 when absent.
    virtual int64_t GetValueByNameString(const std::wstring& Name, int32_t Flags) const = 0;
    virtual bool QueryEnumFlag(bool bValue) const = 0;
    virtual int32_t NumEnums() const = 0;
};

// An enum defined in the editor.
class IQCW_UUserDefinedEnum : public virtual IQCW_UEnum
{
public:
    // Typed handles to this object; see IQCW_UObject::AsShared.
    template <typename Self = IQCW_UUserDefinedEnum>
    std::shared_ptr<Self> AsShared()
    {
        return std::dynamic_pointer_cast<Self>(static_cast<IQCW_UObject&>(*this).AsShared());
    }
    template <typename Self = const IQCW_UUserDefinedEnum>
    std::shared_ptr<Self> AsShared() const
    {
        return std::dynamic_pointer_cast<Self>(
            static_cast<const IQCW_UObject&>(*this).AsSharedConst());
    }
};

// A Blueprint asset.
class IQCW_UBlueprint : public virtual IQCW_UObject
{
public:
    // Empty when the Blueprint has none.
    virtual std::shared_ptr<IQCW_UClass> GetGeneratedClass() const = 0;
    virtual void GetAllGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& OutGraphs) const = 0;
    // 5 = function library.
    virtual int32_t GetBlueprintType() const = 0;
    virtual bool IsDeprecated() const = 0;
    virtual bool GetGenerateConstClass() const = 0;
    virtual bool GetGenerateAbstractClass() const = 0;
    virtual void GetHideCategories(QRFY_TArray<QRFY_FString>& OutCategories) const = 0;
    // The graphs matched against events.
    virtual std::vector<std::shared_ptr<IQCW_UEdGraph>> GetScannedGraphs() const = 0;
    virtual std::vector<std::shared_ptr<IQCW_UEdGraph>> GetFunctionGraphs() const = 0;
    virtual std::vector<std::shared_ptr<IQCW_FBPInterfaceDescription>> GetImplementedInterfaces() const = 0;
    virtual std::shared_ptr<IQCW_UInheritableComponentHandler> GetInheritableComponentHandler(
        bool bCreateIfMissing) = 0;
    virtual std::shared_ptr<IQCW_UObject> GetRelatedObject() const = 0;
    // Compile status; 2 = failed to compile.
    virtual uint8_t GetStatus() const = 0;
    virtual std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> GetNewVariables() const = 0;

    // Typed handles to this object; see IQCW_UObject::AsShared.
    template <typename Self = IQCW_UBlueprint>
    std::shared_ptr<Self> AsShared()
    {
        return std::dynamic_pointer_cast<Self>(static_cast<IQCW_UObject&>(*this).AsShared());
    }
    template <typename Self = const IQCW_UBlueprint>
    std::shared_ptr<Self> AsShared() const
    {
        return std::dynamic_pointer_cast<Self>(
            static_cast<const IQCW_UObject&>(*this).AsSharedConst());
    }

    virtual std::shared_ptr<IQCW_UClass> GetParentClass() const = 0;
    virtual void GetEventGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& OutGraphs) const = 0;
    virtual void ApplyRefreshedObject(std::shared_ptr<IQCW_UObject> Object) = 0;
    virtual std::shared_ptr<IQCW_USimpleConstructionScript> GetSimpleConstructionScript() const = 0;
    virtual void SetParentClass(std::shared_ptr<IQCW_UClass> ParentClass) = 0;
    // An empty handle removes the construction script.
    virtual void SetSimpleConstructionScript(std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript) = 0;
    // Called before the Blueprint is given a new parent class.
    virtual void PreReparent() = 0;
};

// A widget Blueprint.
class IQCW_UWidgetBlueprint : public virtual IQCW_UBlueprint
{
public:
    // The widget tree, or empty.
    virtual std::shared_ptr<IQCW_UWidgetTree> GetWidgetObject() const = 0;
};

// An animation Blueprint.
class IQCW_UAnimBlueprint : public virtual IQCW_UBlueprint
{
};

// An actor.
class IQCW_AActor : public virtual IQCW_UObject
{
public:
    virtual void GetComponents(QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>>& OutComponents,
                               bool bIncludeFromChildActors) const = 0;
    virtual void RefreshAfterComponentCopy(bool bFinished) = 0;
    virtual void FinishComponentCopy() = 0;
    // Empty when the actor has no root component.
    virtual void GetRootComponent(std::shared_ptr<IQCW_UActorComponent>& OutComponent) const = 0;
    virtual void PostEditMove(bool bFinished) = 0;
    virtual void PostPropertiesCopied() = 0;
    // Removes the actor from its world.
    virtual void Destroy() = 0;
};

// A component of an actor.
class IQCW_UActorComponent : public virtual IQCW_UObject
{
public:
    // False for a component that may serve as the native root.
    virtual bool QueryComponentFlag() const = 0;
    virtual void SetComponentFlag(bool bValue) = 0;
    // 2: created by the user construction script.
    virtual int32_t GetCreationMethod() const = 0;
    // The properties the user construction script modified.
    virtual void GetUCSModifiedProperties(std::set<std::shared_ptr<const IQCW_FProperty>>& OutProperties) const = 0;
    // Empty when the component has no owner.
    virtual void GetOwner(std::shared_ptr<IQCW_AActor>& OutOwner) const = 0;
    virtual bool IsCreatedByConstructionScript() const = 0;
    virtual bool IsRegistered() const = 0;
    virtual void UnregisterComponent() = 0;
    virtual void RegisterComponent() = 0;
    // Called with false.
    virtual void DestroyComponent(bool bPromoteChildren) = 0;
};

// A component with a transform and an attach parent.
class IQCW_USceneComponent : public virtual IQCW_UActorComponent
{
public:
    virtual bool AttachToParent(std::shared_ptr<IQCW_USceneComponent> Parent, int32_t AttachRule,
                                const std::wstring& SocketName) = 0;
    // Empty for a root component.
    virtual std::shared_ptr<IQCW_USceneComponent> GetAttachParent() const = 0;
    virtual std::wstring GetAttachSocketName() const = 0;
    virtual QRFY_FTransform GetRelativeTransform() const = 0;
    virtual QRFY_FVector GetRelativeLocation() const = 0;
    virtual QRFY_FQuat GetRelativeRotation() const = 0;
    // Flags 0.
    virtual void SetRelativeLocationAndRotation(const QRFY_FVector& Location, int32_t Flags,
                                                const QRFY_FQuat& Rotation) = 0;
};

// A component that shows a widget.
class IQCW_UWidgetComponent : public virtual IQCW_USceneComponent
{
};

// The package of an object.
class IQCW_UPackage : public virtual IQCW_UObject
{
public:
    // The package's metadata store.
    virtual std::shared_ptr<IQCW_UMetaData> GetMetaData() const = 0;
};

// The metadata store of a package.
class IQCW_UMetaData : public virtual IQCW_UObject
{
public:
    // Empty when absent.
    virtual std::wstring GetValue(std::shared_ptr<const IQCW_UObject> Object, const std::wstring& Key) const = 0;
    virtual void SetValue(std::shared_ptr<const IQCW_UObject> Object, const std::wstring& Key,
                          const std::wstring& Value) = 0;
};

// The construction script of a Blueprint class: its components as a tree of nodes.
class IQCW_USimpleConstructionScript : public virtual IQCW_UObject
{
public:
    virtual std::vector<std::shared_ptr<IQCW_USCS_Node>> GetAllNodes() const = 0;
    virtual std::shared_ptr<IQCW_USCS_Node> GetDefaultSceneRootNode() const = 0;
    virtual std::vector<std::shared_ptr<IQCW_USCS_Node>> GetRootNodes() const = 0;
    virtual void ValidateNodes() = 0;
    // The node that creates the component of that variable name in this class, or empty.
    virtual void FindSCSNode(std::shared_ptr<IQCW_USCS_Node>& OutNode, const std::wstring& VariableName) const = 0;
    // The Blueprint that owns the script, or empty.
    virtual std::shared_ptr<IQCW_UBlueprint> GetBlueprint() const = 0;
    // The node leaves the script.
    virtual void RemoveNode(std::shared_ptr<IQCW_USCS_Node> Node) = 0;
};

// One node of a construction script.
class IQCW_USCS_Node : public virtual IQCW_UObject
{
public:
    // The socket; "None" for none.
    virtual std::wstring GetAttachToName() const = 0;
    virtual std::vector<std::shared_ptr<IQCW_USCS_Node>> GetChildNodes() const = 0;
    virtual std::shared_ptr<IQCW_UClass> GetComponentClass() const = 0;
    // May be empty.
    virtual std::shared_ptr<IQCW_UObject> GetComponentTemplate() const = 0;
    // "None" when it attaches to nothing.
    virtual std::wstring GetParentComponentOrVariableName() const = 0;
    virtual std::wstring GetVariableName() const = 0;
    virtual bool IsParentComponentNative() const = 0;

    // Typed handles to this object; see IQCW_UObject::AsShared.
    template <typename Self = IQCW_USCS_Node>
    std::shared_ptr<Self> AsShared()
    {
        return std::dynamic_pointer_cast<Self>(static_cast<IQCW_UObject&>(*this).AsShared());
    }
    template <typename Self = const IQCW_USCS_Node>
    std::shared_ptr<Self> AsShared() const
    {
        return std::dynamic_pointer_cast<Self>(
            static_cast<const IQCW_UObject&>(*this).AsSharedConst());
    }

    // The construction script that owns the node, or empty.
    virtual std::shared_ptr<IQCW_USimpleConstructionScript> GetSCS() const = 0;
    // Notification after the node left its construction script.
    virtual void NotifyRemoved() = 0;
};

// The component overrides a Blueprint keeps for its parents' components.
class IQCW_UInheritableComponentHandler : public virtual IQCW_UObject
{
public:
    // The override template the handler holds for the key, or empty.
    virtual void GetOverridenComponentTemplate(std::shared_ptr<IQCW_UActorComponent>& OutTemplate,
                                               std::shared_ptr<IQCW_FComponentKey> Key) const = 0;
    virtual void CreateOverridenComponentTemplate(std::shared_ptr<IQCW_UActorComponent>& OutTemplate,
                                                  std::shared_ptr<IQCW_FComponentKey> Key) = 0;
};

// The key of a component inherited from a parent Blueprint.
class IQCW_FComponentKey
{
public:
    virtual ~IQCW_FComponentKey() = default;

    virtual bool IsValid() const = 0;
};

// The widget tree of a widget Blueprint.
class IQCW_UWidgetTree : public virtual IQCW_UObject
{
public:
    // Empty when absent.
    virtual std::shared_ptr<IQCW_UWidget> FindWidget(const std::wstring& Name) const = 0;
};

// One widget of a widget tree.
class IQCW_UWidget : public virtual IQCW_UObject
{
public:
    virtual bool GetIsVariable() const = 0;
};

// The project settings object.
class IQCW_UProjectSettings : public virtual IQCW_UObject
{
public:
    // The notice text written into generated files.
    virtual std::wstring GetNotice() const = 0;
};
} // namespace Quorify
