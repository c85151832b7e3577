#include "StandInHost/Builders/Builder.h"

#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Editor/EngineInstall.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/StructEditorData.h"
#include "StandInHost/Scenario.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace StandIn
{
namespace
{
// The asset name of a Blueprint class: its name without "_C".
std::wstring AssetNameOf(const std::wstring& ClassName)
{
    // The size check keeps a bare "_C" as it is. For example, "BP_Door_C" becomes "BP_Door", while
    // "_C" and "BP_Door" come back unchanged.
    if (ClassName.size() > 2 && ClassName.ends_with(L"_C"))
    {
        return ClassName.substr(0, ClassName.size() - 2);
    }
    return ClassName;
}

// The editor's name of a user-defined struct member: the authored name, a running number and a GUID.
std::wstring DecoratedMemberName(const std::wstring& Name, std::size_t Index, uint64_t Id)
{
    // The buffer holds two 16-digit hex halves derived from Id, plus the terminator that swprintf
    // counts in its limit of 33. Name "Speed" at index 0 becomes "Speed_0_" followed by 32 hex
    // digits.
    wchar_t Guid[33] = {};
    std::swprintf(Guid, 33, L"%016llX%016llX", static_cast<unsigned long long>(Id * 0x9E3779B97F4A7C15ull),
                  static_cast<unsigned long long>(~Id * 0xC2B2AE3D27D4EB4Full));
    return Name + L"_" + std::to_wstring(Index) + L"_" + Guid;
}

// Owner and OwnerHandle are the same struct. The handle becomes the property's owner, and the
// property is appended, so properties keep their declaration order.
std::shared_ptr<PropertyRecord> AddProperty(StructRecord& Owner, const std::shared_ptr<StructRecord>& OwnerHandle,
                                            EPropertyKind Kind, const std::wstring& Name)
{
    std::shared_ptr<PropertyRecord> Property = MakePropertyRecord(Kind, Name);
    Property->Owner = OwnerHandle;
    Owner.Properties.push_back(Property);
    return Property;
}

const std::shared_ptr<PropertyRecord>& Require(const std::shared_ptr<PropertyRecord>& Property, bool bAllowed,
                                               const char* What)
{
    if (!bAllowed)
    {
        throw std::logic_error(std::string("stand-in builder: ") + What);
    }
    return Property;
}
} // namespace

// PackageRef

std::shared_ptr<Quorify::IQCW_UPackage> PackageRef::Get() const
{
    // The record is converted to a shared_ptr of its EngineObject base before it is wrapped as the
    // interface type; the same pattern is used by every Get below.
    return WrapAs<Quorify::IQCW_UPackage>(std::shared_ptr<EngineObject>(Data));
}

// PropertyRef

PropertyRef& PropertyRef::Flags(uint64_t Flags)
{
    // Flags are ORed in, so repeated calls accumulate and none can be cleared through this method.
    Data->Flags |= Flags;
    return *this;
}

PropertyRef& PropertyRef::Meta(const std::wstring& Key, const std::wstring& Value)
{
    Data->MetaData[Key] = Value;
    return *this;
}

PropertyRef& PropertyRef::Default(const std::wstring& Text)
{
    Data->DefaultText = Text;
    return *this;
}

// Besides naming the notify function, this marks the property as both Net and RepNotify.
PropertyRef& PropertyRef::RepNotify(const std::wstring& FunctionName)
{
    Data->RepNotifyFunc = FunctionName;
    Data->Flags |= Quorify::PropertyFlags::Net | Quorify::PropertyFlags::RepNotify;
    return *this;
}

PropertyRef& PropertyRef::Of(const ClassRef& Class)
{
    Data->TypeObject = Class.Record();
    return *this;
}

PropertyRef& PropertyRef::Of(const EnumRef& Enum)
{
    Data->TypeObject = Enum.Record();
    return *this;
}

PropertyRef& PropertyRef::Of(const StructRef& Struct)
{
    Data->TypeObject = Struct.Record();
    return *this;
}

PropertyRef& PropertyRef::Of(const FunctionRef& Signature)
{
    Data->TypeObject = Signature.Record();
    return *this;
}

PropertyRef& PropertyRef::MetaClass(const ClassRef& Class)
{
    Data->MetaClass = Class.Record();
    return *this;
}

// The element record is named after its container plus Suffix and shares the container's owner
// rather than being owned by the container. It is stored through the member pointer Slot, which is
// Inner or Value. Class and SoftClass elements get the engine "Class" class as their type. For a
// map "Lookup", the key becomes "Lookup_Key" and the value becomes "Lookup_Value".
PropertyRef PropertyRef::Inner(EPropertyKind Kind, const wchar_t* Suffix,
                               std::shared_ptr<PropertyRecord> PropertyRecord::*Slot)
{
    std::shared_ptr<PropertyRecord> Element = MakePropertyRecord(Kind, Data->Name + Suffix);
    Element->Owner = Data->Owner;
    (*Data).*Slot = Element;
    if (Kind == EPropertyKind::Class || Kind == EPropertyKind::SoftClass)
    {
        Element->TypeObject = Builder(*Registry).ClassClass().Record();
    }
    return PropertyRef(*Registry, Element);
}

// Only Array, Set and Map containers have elements. For a map, the element is the key, stored in
// Inner with the "_Key" suffix.
PropertyRef PropertyRef::Element(EPropertyKind Kind)
{
    const bool bContainer = Data->Kind == EPropertyKind::Array || Data->Kind == EPropertyKind::Set ||
                            Data->Kind == EPropertyKind::Map;
    Require(Data, bContainer, "only arrays, sets and maps have elements");
    return Inner(Kind, Data->Kind == EPropertyKind::Map ? L"_Key" : L"_Inner", &PropertyRecord::Inner);
}

PropertyRef PropertyRef::Value(EPropertyKind Kind)
{
    // Value exists only for maps and is stored in the separate Value slot.
    Require(Data, Data->Kind == EPropertyKind::Map, "only maps have values");
    return Inner(Kind, L"_Value", &PropertyRecord::Value);
}

// FunctionRef

FunctionRef& FunctionRef::Flags(uint32_t Flags)
{
    Data->FunctionFlags |= Flags;
    return *this;
}

FunctionRef& FunctionRef::Meta(const std::wstring& Key, const std::wstring& Value)
{
    Data->MetaData[Key] = Value;
    return *this;
}

// Parameters are appended to the function's properties in call order and always carry the Parm
// flag.
PropertyRef FunctionRef::Param(EPropertyKind Kind, const std::wstring& Name)
{
    PropertyRef Parameter(*Registry, AddProperty(*Data, Data, Kind, Name));
    Parameter.Flags(Quorify::PropertyFlags::Parm);
    if (Kind == EPropertyKind::Class || Kind == EPropertyKind::SoftClass)
    {
        Parameter.Record()->TypeObject = Builder(*Registry).ClassClass().Record();
    }
    return Parameter;
}

PropertyRef FunctionRef::Return(EPropertyKind Kind)
{
    // The return value is an ordinary parameter named "ReturnValue" that also carries ReturnParm.
    return Param(Kind, L"ReturnValue").Flags(Quorify::PropertyFlags::ReturnParm);
}

FunctionRef& FunctionRef::Super(const FunctionRef& Overridden)
{
    Data->SetSuper(Overridden.Record());
    return *this;
}

std::shared_ptr<Quorify::IQCW_UFunction> FunctionRef::Get() const
{
    return WrapAs<Quorify::IQCW_UFunction>(std::shared_ptr<EngineObject>(Data));
}

// ClassRef

ClassRef& ClassRef::Super(const ClassRef& Parent)
{
    // After the parent is set, the registry is told the class changed, so that derived-class
    // lookups see the new parent.
    Data->SetSuper(Parent.Record());
    // The indexes of derived classes look at the class again.
    Registry->NoteTouched(*Data);
    return *this;
}

ClassRef& ClassRef::Flags(uint32_t Flags)
{
    Data->ClassFlags |= Flags;
    // Some flags pass on to the classes below (ClassRecord::Chain).
    NoteClassLayoutChanged();
    return *this;
}

ClassRef& ClassRef::Meta(const std::wstring& Key, const std::wstring& Value)
{
    Data->MetaData[Key] = Value;
    return *this;
}

ClassRef& ClassRef::Prefix(const std::wstring& Prefix)
{
    Data->PrefixCPP = Prefix;
    return *this;
}

ClassRef& ClassRef::Native(bool bNative)
{
    Data->bNative = bNative;
    return *this;
}

PropertyRef ClassRef::Property(EPropertyKind Kind, const std::wstring& Name)
{
    PropertyRef Made(*Registry, AddProperty(*Data, Data, Kind, Name));
    if (Kind == EPropertyKind::Class || Kind == EPropertyKind::SoftClass)
    {
        Made.Record()->TypeObject = Builder(*Registry).ClassClass().Record();
    }
    return Made;
}

ClassRef& ClassRef::NeedsPropertyDefault()
{
    Data->bPropertyDefaultSupported = false;
    return *this;
}

ClassRef& ClassRef::NoDefaultObject()
{
    Data->bNoDefaultObject = true;
    return *this;
}

ClassRef& ClassRef::Config(const std::wstring& ConfigName)
{
    // Config sets the Config class flag and reports the layout change just as Flags does, then
    // records the config name.
    Data->ClassFlags |= Quorify::ClassFlags::Config;
    NoteClassLayoutChanged();
    Data->ConfigName = ConfigName;
    return *this;
}

FunctionRef ClassRef::Function(const std::wstring& Name)
{
    // A class holds one function of a name: a Blueprint's class already has the one its custom or component-bound
    // event declares, which a test may give parameters.
    if (const std::shared_ptr<FunctionRecord> Existing = Data->FindFunction(Name, false);
        Existing && Existing->DeclaringNode)
    {
        // Reuses an existing function only when a node declares it. Such a function is returned as
        // it is, so parameters added later go onto the event's own function.
        return FunctionRef(*Registry, Existing);
    }
    // The new function copies the class's bNative as it is at this moment; a later Native call on
    // the class does not reach it.
    auto Made = Registry->Keep(MakeRecord<FunctionRecord>(Name, Data));
    Made->bNative = Data->bNative;
    Data->Functions.push_back(Made);
    return FunctionRef(*Registry, Made);
}

ClassRef& ClassRef::Component(const std::wstring& VariableName, const ClassRef& ComponentClass,
                              const std::wstring& Parent)
{
    std::shared_ptr<ConstructionScriptNodeRecord> Node =
        MakeComponentNode(*Registry, Data, VariableName, ComponentClass);
    // MakeComponentNode creates the construction script on first use, so the weak pointer is
    // expected to resolve here.
    std::shared_ptr<ConstructionScriptRecord> Script = Data->ConstructionScript.lock();
    if (Parent.empty())
    {
        Script->RootNodes.push_back(Node);
        return *this;
    }
    // The parent is the first node anywhere in the script whose variable name matches. If no node
    // matches, nothing is attached and the call throws.
    for (const std::shared_ptr<ConstructionScriptNodeRecord>& Existing : Script->AllNodes())
    {
        if (Existing->VariableName == Parent)
        {
            Existing->Children.push_back(Node);
            return *this;
        }
    }
    throw std::logic_error("stand-in builder: no component node to attach to");
}

std::shared_ptr<Quorify::IQCW_UClass> ClassRef::Get() const
{
    return WrapAs<Quorify::IQCW_UClass>(std::shared_ptr<EngineObject>(Data));
}

// StructRef

StructRef& StructRef::Super(const StructRef& Parent)
{
    Data->SetSuper(Parent.Record());
    return *this;
}

StructRef& StructRef::Meta(const std::wstring& Key, const std::wstring& Value)
{
    Data->MetaData[Key] = Value;
    return *this;
}

StructRef& StructRef::Prefix(const std::wstring& Prefix)
{
    Data->PrefixCPP = Prefix;
    return *this;
}

StructRef& StructRef::Native(bool bNative)
{
    Data->bNative = bNative;
    return *this;
}

StructRef& StructRef::RequiresListedDefault()
{
    Data->bRequiresListedDefault = true;
    return *this;
}

PropertyRef StructRef::Property(EPropertyKind Kind, const std::wstring& Name)
{
    // Members of a user-defined struct are stored under the editor's decorated name. The index is
    // the count of members before this one, so the first member gets 0. The authored name is kept
    // alongside so lookups by authored name still work.
    std::wstring StoredName = Name;
    if (Data->bUserDefined)
    {
        StoredName = DecoratedMemberName(Name, Data->Properties.size(), NextObjectId());
    }
    PropertyRef Made(*Registry, AddProperty(*Data, Data, Kind, StoredName));
    if (Data->bUserDefined)
    {
        Made.Record()->AuthoredName = Name;
    }
    if (Kind == EPropertyKind::Class || Kind == EPropertyKind::SoftClass)
    {
        Made.Record()->TypeObject = Builder(*Registry).ClassClass().Record();
    }
    return Made;
}

std::shared_ptr<Quorify::IQCW_UScriptStruct> StructRef::Get() const
{
    return WrapAs<Quorify::IQCW_UScriptStruct>(std::shared_ptr<EngineObject>(Data));
}

// EnumRef

EnumRef& EnumRef::Entry(const std::wstring& Name, const std::wstring& DisplayName)
{
    // Without an explicit value, the new entry gets one more than the highest existing value, or 0
    // for an empty enum. Entries valued 0 and 5 give 6. Names and values are not checked for
    // duplicates.
    int64_t Next = 0;
    for (const EnumRecord::Entry& Existing : Data->Entries)
    {
        Next = std::max(Next, Existing.Value + 1);
    }
    return Entry(Name, Next, DisplayName);
}

EnumRef& EnumRef::Entry(const std::wstring& Name, int64_t Value, const std::wstring& DisplayName)
{
    Data->Entries.push_back(EnumRecord::Entry{Name, Value, DisplayName});
    return *this;
}

EnumRef& EnumRef::CppForm(uint8_t Form)
{
    Data->CppForm = Form;
    return *this;
}

EnumRef& EnumRef::EnumFlag(bool bValue)
{
    Data->bEnumFlag = bValue;
    return *this;
}

EnumRef& EnumRef::Meta(const std::wstring& Key, const std::wstring& Value)
{
    Data->MetaData[Key] = Value;
    return *this;
}

std::shared_ptr<Quorify::IQCW_UEnum> EnumRef::Get() const
{
    return WrapAs<Quorify::IQCW_UEnum>(std::shared_ptr<EngineObject>(Data));
}

// BlueprintRef

BlueprintRef& BlueprintRef::Status(uint8_t Status)
{
    Data->Status = Status;
    return *this;
}

BlueprintRef& BlueprintRef::Abstract(bool bAbstract)
{
    Data->bGenerateAbstractClass = bAbstract;
    return *this;
}

BlueprintRef& BlueprintRef::Const(bool bConst)
{
    Data->bGenerateConstClass = bConst;
    return *this;
}

BlueprintRef& BlueprintRef::Type(int32_t BlueprintType)
{
    Data->BlueprintType = BlueprintType;
    return *this;
}

BlueprintRef& BlueprintRef::ObjectFlags(int32_t Flags)
{
    Data->Flags |= Flags;
    return *this;
}

BlueprintRef& BlueprintRef::Deprecated(bool bDeprecated)
{
    Data->bDeprecated = bDeprecated;
    return *this;
}

BlueprintRef& BlueprintRef::Meta(const std::wstring& Key, const std::wstring& Value)
{
    Data->MetaData[Key] = Value;
    return *this;
}

ClassRef BlueprintRef::GeneratedClass() const
{
    return ClassRef(*Registry, Data->GeneratedClass.lock());
}

std::shared_ptr<Quorify::IQCW_UBlueprint> BlueprintRef::Get() const
{
    return WrapAs<Quorify::IQCW_UBlueprint>(std::shared_ptr<EngineObject>(Data));
}

// Builder

Builder::Builder(Scenario& InScenario) : Registry(InScenario.Objects)
{
}

// Builders are cheap views over a registry; the Ref methods create temporary ones to reach engine
// classes such as ClassClass.
Builder::Builder(ObjectRegistry& InRegistry) : Registry(InRegistry)
{
}

namespace
{
// An engine class's header as the editor's metadata names it, in the engine install (Editor/EngineInstall.h).
ClassRef& WithEngineHeader(ClassRef& Class, const std::wstring& IncludePath)
{
    return Class.Meta(L"IncludePath", IncludePath).Meta(L"ModuleRelativePath", EngineModuleRelativePath(IncludePath));
}
} // namespace

// dynamic_pointer_cast yields null when nothing is registered at "/Script/<Module>.<Name>" or the
// object there is not a class. In either case MakeClass runs and builds the class.
template <typename Make>
ClassRef Builder::EngineClass(const std::wstring& Module, const std::wstring& Name, Make&& MakeClass)
{
    if (auto Found = std::dynamic_pointer_cast<ClassRecord>(Registry.FindByPath(L"/Script/" + Module + L"." + Name)))
    {
        return ClassRef(Registry, Found);
    }
    return MakeClass();
}

ClassRef Builder::Object()
{
    // Object is the only engine class made without a parent; every other engine class derives from
    // it through NativeClass.
    return EngineClass(L"CoreUObject", L"Object", [this] {
        ClassRef Made = NewClass(L"Object", Package(L"/Script/CoreUObject"), true).Prefix(L"U");
        return WithEngineHeader(Made, L"UObject/Object.h");
    });
}

ClassRef Builder::Actor()
{
    return EngineClass(L"Engine", L"Actor", [this] {
        ClassRef Made = NativeClass(L"Actor", Object(), L"Engine").Prefix(L"A");
        WithEngineHeader(Made, L"GameFramework/Actor.h");
        // Marking the actor root changes what derived classes inherit, so the layout change is
        // reported after the flag is set.
        Made.Record()->bActorRoot = true;
        NoteClassLayoutChanged();
        return Made;
    });
}

ClassRef Builder::ActorComponent()
{
    return EngineClass(L"Engine", L"ActorComponent", [this] {
        // Components are instanced per owner ("default to instanced"); every component class inherits the flag.
        ClassRef Made =
            NativeClass(L"ActorComponent", Object(), L"Engine").Flags(Quorify::ClassFlags::DefaultToInstanced);
        WithEngineHeader(Made, L"Components/ActorComponent.h");
        // The component root is marked after DefaultToInstanced is set, which itself already
        // reported a layout change through Flags.
        Made.Record()->bComponentRoot = true;
        NoteClassLayoutChanged();
        return Made;
    });
}

ClassRef Builder::SceneComponent()
{
    return EngineClass(L"Engine", L"SceneComponent", [this] {
        ClassRef Made = NativeClass(L"SceneComponent", ActorComponent(), L"Engine");
        return WithEngineHeader(Made, L"Components/SceneComponent.h");
    });
}

ClassRef Builder::InterfaceBase()
{
    return EngineClass(L"CoreUObject", L"Interface", [this] {
        ClassRef Made = NativeClass(L"Interface", Object(), L"CoreUObject").Flags(Quorify::ClassFlags::Interface);
        WithEngineHeader(Made, L"UObject/Interface.h");
        // The interface root is made with the Interface flag, and NativeInterface and
        // BlueprintInterface set it again on each class below it.
        Made.Record()->bInterfaceRoot = true;
        NoteClassLayoutChanged();
        return Made;
    });
}

ClassRef Builder::ClassClass()
{
    return EngineClass(L"CoreUObject", L"Class",
                       [this] { return NativeClass(L"Class", Object(), L"CoreUObject"); });
}

ClassRef Builder::WidgetBase()
{
    return EngineClass(L"UMG", L"Widget", [this] {
        ClassRef Made = NativeClass(L"Widget", Object(), L"UMG").Prefix(L"U");
        Made.Record()->bWidgetRoot = true;
        NoteClassLayoutChanged();
        return Made;
    });
}

ClassRef Builder::WorldClass()
{
    return EngineClass(L"Engine", L"World", [this] { return NativeClass(L"World", Object(), L"Engine").Prefix(L"U"); });
}

ClassRef Builder::TimelineComponent()
{
    return EngineClass(L"Engine", L"TimelineComponent",
                       [this] { return NativeClass(L"TimelineComponent", ActorComponent(), L"Engine"); });
}

// Packages are reused by path. A new package is native exactly when its path starts with
// "/Script/", and it gets a fresh metadata id.
PackageRef Builder::Package(const std::wstring& Path)
{
    if (auto Found = std::dynamic_pointer_cast<PackageRecord>(Registry.FindByPath(Path)))
    {
        return PackageRef(Registry, Found);
    }
    auto Made = Registry.Keep(MakeRecord<PackageRecord>(Path));
    Made->MetaDataId = NextObjectId();
    Made->bNative = Path.starts_with(L"/Script/");
    return PackageRef(Registry, Made);
}

ClassRef Builder::NewClass(const std::wstring& Name, const PackageRef& InPackage, bool bNative)
{
    auto Made = Registry.Keep(MakeRecord<ClassRecord>(Name, InPackage.Record()));
    Made->bNative = bNative;
    return ClassRef(Registry, Made);
}

ClassRef Builder::NativeClass(const std::wstring& Name, const ClassRef& Super, const std::wstring& Module)
{
    // A native class always lives in the package "/Script/<Module>", which is made on first use.
    return NewClass(Name, Package(L"/Script/" + Module), true).Super(Super);
}

ClassRef Builder::BlueprintClass(const std::wstring& Name, const ClassRef& Parent)
{
    // The default package is "/Game/" plus the asset name, so "BP_Door_C" goes to "/Game/BP_Door".
    return BlueprintClass(Name, Parent, Package(L"/Game/" + AssetNameOf(Name)));
}

ClassRef Builder::BlueprintClass(const std::wstring& Name, const ClassRef& Parent, const PackageRef& InPackage)
{
    ClassRef Made = NewClass(Name, InPackage, false).Super(Parent);
    Made.Record()->bBlueprintGenerated = true;
    return Made;
}

ClassRef Builder::NativeInterface(const std::wstring& Name, const std::wstring& Module)
{
    return NativeClass(Name, InterfaceBase(), Module).Flags(Quorify::ClassFlags::Interface);
}

ClassRef Builder::BlueprintInterface(const std::wstring& Name)
{
    return BlueprintClass(Name, InterfaceBase()).Flags(Quorify::ClassFlags::Interface);
}

BlueprintRef Builder::Blueprint(const std::wstring& Name, const ClassRef& Parent)
{
    // The class name gets "_C". Blueprint(L"BP_Door", Pawn) makes class "BP_Door_C" in package
    // "/Game/BP_Door", and a Blueprint record named "BP_Door".
    return BlueprintOf(BlueprintClass(Name + L"_C", Parent));
}

BlueprintRef Builder::Blueprint(const std::wstring& Name, const ClassRef& Parent, const PackageRef& InPackage)
{
    return BlueprintOf(BlueprintClass(Name + L"_C", Parent, InPackage));
}

BlueprintRef Builder::BlueprintOf(const ClassRef& GeneratedClass)
{
    const std::shared_ptr<ClassRecord>& Class = GeneratedClass.Record();
    // Only classes made through BlueprintClass carry bBlueprintGenerated. Any other class makes
    // this throw instead of getting a Blueprint.
    if (!Class->bBlueprintGenerated)
    {
        throw std::logic_error("stand-in builder: only Blueprint classes have a Blueprint");
    }
    // The Blueprint shares the class's outer package, and the two records point at each other.
    // GeneratedClass later resolves the Blueprint's link with lock().
    auto Made = Registry.Keep(MakeRecord<BlueprintRecord>(AssetNameOf(Class->Name), Class->Outer));
    Made->GeneratedClass = Class;
    Class->GeneratedBy = Made;
    return BlueprintRef(Registry, Made);
}

StructRef Builder::NativeStruct(const std::wstring& Name, const std::wstring& Module)
{
    // Native structs are not looked up by path, so each call makes a new record in
    // "/Script/<Module>".
    auto Made = Registry.Keep(MakeRecord<ScriptStructRecord>(Name, Package(L"/Script/" + Module).Record()));
    Made->bNative = true;
    return StructRef(Registry, Made);
}

StructRef Builder::UserStruct(const std::wstring& Name)
{
    return UserStruct(Name, Package(L"/Game/" + Name));
}

StructRef Builder::UserStruct(const std::wstring& Name, const PackageRef& InPackage)
{
    // A user struct gets its editor-data record at creation, with the struct as its outer. Both
    // records point at each other.
    auto Made = Registry.Keep(MakeRecord<ScriptStructRecord>(Name, InPackage.Record()));
    Made->bUserDefined = true;
    auto EditorData = Registry.Keep(MakeRecord<StructEditorDataRecord>(L"UserDefinedStructEditorData", Made));
    EditorData->Struct = Made;
    Made->EditorDataRecord = EditorData;
    return StructRef(Registry, Made);
}

EnumRef Builder::NativeEnum(const std::wstring& Name, const std::wstring& Module)
{
    auto Made = Registry.Keep(MakeRecord<EnumRecord>(Name, Package(L"/Script/" + Module).Record()));
    Made->bNative = true;
    return EnumRef(Registry, Made);
}

EnumRef Builder::UserEnum(const std::wstring& Name)
{
    return UserEnum(Name, Package(L"/Game/" + Name));
}

// Data tables are delegated to AssetBuilder over the same registry, and only the wrapped object is
// returned.
std::shared_ptr<Quorify::IQCW_UObject> Builder::DataTable(const std::wstring& Name, const StructRef& RowStruct)
{
    return AssetBuilder(Registry).DataTable(Name, RowStruct).Get();
}

EnumRef Builder::UserEnum(const std::wstring& Name, const PackageRef& InPackage)
{
    // User enums get a new record on each call and are not looked up by path.
    auto Made = Registry.Keep(MakeRecord<EnumRecord>(Name, InPackage.Record()));
    Made->bUserDefined = true;
    // The editor keeps user-defined enumerators in the enum's namespace.
    Made->CppForm = 1;
    return EnumRef(Registry, Made);
}
} // namespace StandIn
