#pragma once

// A concise way for a test to set up the engine objects it needs, reading like the scene:
//
//     StandIn::Builder Build(Scenario);
//     StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
//     Door.Property(StandIn::EPropertyKind::Float, L"Health").Flags(Quorify::PropertyFlags::Edit).Default(L"100");
//     Door.Function(L"Open").Flags(Quorify::FunctionFlags::BlueprintCallable).Param(StandIn::EPropertyKind::Bool,
//                                                                                     L"bFast");
//
// Every object lands in the scenario's registry. Each Get() hands out a new wrapper, as the editor would.

#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/Packages.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace StandIn
{
class Scenario;
class ObjectRegistry;
class ClassRef;
class StructRef;
class EnumRef;
class FunctionRef;
// The Blueprint side (Builders/BlueprintBuilder.h).
class ComponentObjectRef;
class ComponentNodeRef;
class GraphRef;
class InterfaceImplRef;

class PackageRef
{
public:
    PackageRef(ObjectRegistry& InRegistry, std::shared_ptr<PackageRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    std::shared_ptr<Quorify::IQCW_UPackage> Get() const;
    const std::shared_ptr<PackageRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<PackageRecord> Data;
};

class PropertyRef
{
public:
    PropertyRef(ObjectRegistry& InRegistry, std::shared_ptr<PropertyRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    // Adds property flags.
    PropertyRef& Flags(uint64_t Flags);
    PropertyRef& Meta(const std::wstring& Key, const std::wstring& Value = std::wstring());
    // The value as the engine exports it as text.
    PropertyRef& Default(const std::wstring& Text);
    // Replicated with a notify function (adds the flags the editor sets for it).
    PropertyRef& RepNotify(const std::wstring& FunctionName);
    // The replication condition the editor reports for a replicated property.
    PropertyRef& ReplicationCondition(int32_t Condition);
    // What the type names: the referenced class (object, weak, soft and interface references), the enum (byte,
    // enum), the struct, or the signature (delegates).
    PropertyRef& Of(const ClassRef& Class);
    PropertyRef& Of(const EnumRef& Enum);
    PropertyRef& Of(const StructRef& Struct);
    PropertyRef& Of(const FunctionRef& Signature);
    // The class a class reference (hard or soft) is limited to.
    PropertyRef& MetaClass(const ClassRef& Class);
    // The element of an array or set, the key of a map.
    PropertyRef Element(EPropertyKind Kind);
    // The value of a map.
    PropertyRef Value(EPropertyKind Kind);

    std::shared_ptr<Quorify::IQCW_FProperty> Get() const { return WrapProperty(Data); }
    const std::shared_ptr<PropertyRecord>& Record() const { return Data; }

private:
    PropertyRef Inner(EPropertyKind Kind, const wchar_t* Suffix, std::shared_ptr<PropertyRecord> PropertyRecord::*Slot);

    ObjectRegistry* Registry;
    std::shared_ptr<PropertyRecord> Data;
};

class FunctionRef
{
public:
    FunctionRef(ObjectRegistry& InRegistry, std::shared_ptr<FunctionRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    // Adds function flags.
    FunctionRef& Flags(uint32_t Flags);
    FunctionRef& Meta(const std::wstring& Key, const std::wstring& Value = std::wstring());
    // A parameter (property flag Parm).
    PropertyRef Param(EPropertyKind Kind, const std::wstring& Name);
    // The return value, "ReturnValue" (property flags Parm and ReturnParm).
    PropertyRef Return(EPropertyKind Kind);
    // The function this one overrides.
    FunctionRef& Super(const FunctionRef& Overridden);

    std::shared_ptr<Quorify::IQCW_UFunction> Get() const;
    const std::shared_ptr<FunctionRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<FunctionRecord> Data;
};

class ClassRef
{
public:
    ClassRef(ObjectRegistry& InRegistry, std::shared_ptr<ClassRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    ClassRef& Super(const ClassRef& Parent);
    // Adds class flags (native classes report ClassFlags::Native by themselves).
    ClassRef& Flags(uint32_t Flags);
    ClassRef& Meta(const std::wstring& Key, const std::wstring& Value = std::wstring());
    // The C++ prefix of this class and, unless they set their own, its descendants.
    ClassRef& Prefix(const std::wstring& Prefix);
    ClassRef& Native(bool bNative);
    PropertyRef Property(EPropertyKind Kind, const std::wstring& Name);
    // A new function of the class; the one a graph node of its Blueprint already declares under that name.
    FunctionRef Function(const std::wstring& Name);
    // Object references of this class get an initialiser in generated code (the editor leaves them without one by
    // default).
    ClassRef& NeedsPropertyDefault();
    // The editor has no default object for the class.
    ClassRef& NoDefaultObject();
    // The class keeps its values in that configuration (class flag 4).
    ClassRef& Config(const std::wstring& ConfigName);
    // A widget of the widget tree of a class made by Builder::WidgetBlueprintClass.
    ClassRef& Widget(const std::wstring& WidgetName);
    // A component node of the class's construction script (Blueprint classes); Parent names the node it is
    // attached to, empty for a root node.
    ClassRef& Component(const std::wstring& VariableName, const ClassRef& ComponentClass,
                        const std::wstring& Parent = std::wstring());
    // A component the class's default object creates itself (native classes; Builders/BlueprintBuilder.cpp).
    ComponentObjectRef DefaultSubobject(const std::wstring& Name, const ClassRef& ComponentClass);

    std::shared_ptr<Quorify::IQCW_UClass> Get() const;
    const std::shared_ptr<ClassRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<ClassRecord> Data;
};

class StructRef
{
public:
    StructRef(ObjectRegistry& InRegistry, std::shared_ptr<ScriptStructRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    StructRef& Super(const StructRef& Parent);
    StructRef& Meta(const std::wstring& Key, const std::wstring& Value = std::wstring());
    StructRef& Prefix(const std::wstring& Prefix);
    StructRef& Native(bool bNative);
    // Members of this type get a default value only when the settings list the struct.
    StructRef& RequiresListedDefault();
    // The editor data of a user-defined struct: its tooltip; a member (by the name given to Property) that has no
    // variable description; no editor data at all. A member's description carries its Default text.
    StructRef& ToolTip(const std::wstring& Text);
    StructRef& WithoutDescription(const std::wstring& MemberName);
    StructRef& NoEditorData();
    // A member. Members of user-defined structs get the editor's decorated name ("Health_0_<GUID>"); the name
    // given here stays their authored name.
    PropertyRef Property(EPropertyKind Kind, const std::wstring& Name);

    std::shared_ptr<Quorify::IQCW_UScriptStruct> Get() const;
    const std::shared_ptr<ScriptStructRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<ScriptStructRecord> Data;
};

class EnumRef
{
public:
    EnumRef(ObjectRegistry& InRegistry, std::shared_ptr<EnumRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    // An enumerator with the next value (one above the largest so far).
    EnumRef& Entry(const std::wstring& Name, const std::wstring& DisplayName = std::wstring());
    EnumRef& Entry(const std::wstring& Name, int64_t Value, const std::wstring& DisplayName = std::wstring());
    EnumRef& CppForm(uint8_t Form);
    // The flag the enum reports through QueryEnumFlag.
    EnumRef& EnumFlag(bool bValue);
    EnumRef& Meta(const std::wstring& Key, const std::wstring& Value = std::wstring());

    std::shared_ptr<Quorify::IQCW_UEnum> Get() const;
    const std::shared_ptr<EnumRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<EnumRecord> Data;
};

// A Blueprint asset and the class it generates.
class BlueprintRef
{
public:
    BlueprintRef(ObjectRegistry& InRegistry, std::shared_ptr<BlueprintRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    // The editor's compile status: 2 failed to compile, 3 up to date (the default).
    BlueprintRef& Status(uint8_t Status);
    BlueprintRef& Abstract(bool bAbstract = true);
    BlueprintRef& Const(bool bConst = true);
    // The Blueprint type: 5 makes a function library.
    BlueprintRef& Type(int32_t BlueprintType);
    // Adds object flags (ObjectFlags::Stale: a stale object left behind by a reload).
    BlueprintRef& ObjectFlags(int32_t Flags);
    BlueprintRef& Deprecated(bool bDeprecated = true);
    // Package metadata of the Blueprint asset (as an earlier conversion records "QuorifiedClass").
    BlueprintRef& Meta(const std::wstring& Key, const std::wstring& Value);
    ClassRef GeneratedClass() const;

    // The rest is Builders/BlueprintBuilder.cpp.
    BlueprintRef& HideCategory(const std::wstring& Category);
    // The Blueprint loses its generated class (as after a failed load).
    BlueprintRef& NoGeneratedClass();
    // A variable: a member of the generated class and the Blueprint's description of it (with its default text).
    PropertyRef Variable(EPropertyKind Kind, const std::wstring& Name, const std::wstring& DefaultValue = L"");
    // A root node of the construction script; the generated class gets the component's variable.
    ComponentNodeRef Component(const std::wstring& VariableName, const ClassRef& ComponentClass);
    // A timeline with one float track, as the editor's compile gives the generated class its members: the timeline's
    // component "<Name>", its track "<Name>_<Track>_<GUID>", its direction "<Name>__Direction_<GUID>" and the
    // functions "<Name>__UpdateFunc" and "<Name>__FinishedFunc". Returns the component's member.
    PropertyRef Timeline(const std::wstring& Name, const std::wstring& Track = L"Alpha");
    // The construction script's default scene root "DefaultSceneRoot", a root node.
    ComponentNodeRef DefaultSceneRoot();
    GraphRef EventGraph(const std::wstring& Name = L"EventGraph");
    // A function graph with the entry node of the function.
    GraphRef FunctionGraph(const FunctionRef& Function);
    // A graph the editor matches against event names, with the entry node of its signature function.
    GraphRef SignatureGraph(const FunctionRef& Signature);
    // The user construction script: a function graph of the compiled class's "UserConstructionScript".
    GraphRef UserConstructionScript();
    // The Blueprint and its generated class implement the interface.
    InterfaceImplRef Implements(const ClassRef& Interface);
    // The asset registry reports the referencer among the assets that refer to the Blueprint's package (of the
    // current scenario). A Blueprint built on this one's generated class is one of its child Blueprints.
    BlueprintRef& ReferencedBy(const std::shared_ptr<EngineObject>& Referencer);
    // An animation Blueprint.
    BlueprintRef& Animation(bool bAnimation = true);

    std::shared_ptr<Quorify::IQCW_UBlueprint> Get() const;
    const std::shared_ptr<BlueprintRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<BlueprintRecord> Data;
};

class Builder
{
public:
    explicit Builder(Scenario& InScenario);
    explicit Builder(ObjectRegistry& InRegistry);

    // The engine's own classes, made on first use: "Object" (prefix U), "Actor" (prefix A), "ActorComponent" and
    // "SceneComponent" (component classes), "Interface" (the root of interfaces) and "Class" (the class of
    // classes, which class references point at).
    ClassRef Object();
    ClassRef Actor();
    ClassRef ActorComponent();
    ClassRef SceneComponent();
    ClassRef InterfaceBase();
    ClassRef ClassClass();
    // The engine's root of widgets, "Widget" (prefix U, module UMG); the editor converts references to widget
    // classes into widget bindings.
    ClassRef WidgetBase();
    // The class of worlds, "World" (prefix U, module Engine).
    ClassRef WorldClass();
    // The component class of timelines, "TimelineComponent" (module Engine).
    ClassRef TimelineComponent();

    // The package at that path, made on first use ("/Game/Doors/BP_Door", "/Script/Engine").
    PackageRef Package(const std::wstring& Path);

    // A class of the C++ code of Module ("/Script/<Module>").
    ClassRef NativeClass(const std::wstring& Name, const ClassRef& Super, const std::wstring& Module = L"Game");
    // The class a Blueprint generates ("BP_Door_C"), by default in "/Game/<name without _C>".
    ClassRef BlueprintClass(const std::wstring& Name, const ClassRef& Parent);
    ClassRef BlueprintClass(const std::wstring& Name, const ClassRef& Parent, const PackageRef& Package);
    // The class a widget Blueprint generates, with an empty widget tree (ClassRef::Widget adds widgets).
    ClassRef WidgetBlueprintClass(const std::wstring& Name, const ClassRef& Parent);
    // An interface class (ClassFlags::Interface) deriving from the engine's interface root.
    ClassRef NativeInterface(const std::wstring& Name, const std::wstring& Module = L"Game");
    ClassRef BlueprintInterface(const std::wstring& Name);
    // A Blueprint asset "Name" with its generated class "Name_C", by default in "/Game/<Name>".
    BlueprintRef Blueprint(const std::wstring& Name, const ClassRef& Parent);
    BlueprintRef Blueprint(const std::wstring& Name, const ClassRef& Parent, const PackageRef& Package);
    // The Blueprint asset that generates a Blueprint class made earlier, in the class's package.
    BlueprintRef BlueprintOf(const ClassRef& GeneratedClass);
    StructRef NativeStruct(const std::wstring& Name, const std::wstring& Module = L"Game");
    StructRef UserStruct(const std::wstring& Name);
    StructRef UserStruct(const std::wstring& Name, const PackageRef& Package);
    EnumRef NativeEnum(const std::wstring& Name, const std::wstring& Module = L"Game");
    EnumRef UserEnum(const std::wstring& Name);
    EnumRef UserEnum(const std::wstring& Name, const PackageRef& Package);
    // A data table asset "/Game/<Name>" whose rows are of the struct.
    std::shared_ptr<Quorify::IQCW_UObject> DataTable(const std::wstring& Name, const StructRef& RowStruct);

private:
    // The engine class made earlier under that name, or a new native class made by Make.
    template <typename Make>
    ClassRef EngineClass(const std::wstring& Module, const std::wstring& Name, Make&& MakeClass);
    ClassRef NewClass(const std::wstring& Name, const PackageRef& Package, bool bNative);

    ObjectRegistry& Registry;
};
} // namespace StandIn
