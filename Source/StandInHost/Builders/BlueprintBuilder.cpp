/*
 * Implements the chainable builder references that assemble Blueprint content in the object
 * registry: component objects and construction-script nodes, pin types, pins, graph nodes, graphs,
 * interface implementations and Blueprints. Each Ref wraps a shared record and returns either
 * itself or a new Ref, so calls chain, and records are registered through Registry.Keep as they
 * are made. Graph nodes are created detached by NewNode and join a graph only through Place, which
 * registers them, appends them and has GraphEdit allocate their default pins. Setters that change
 * a node's type or reference then call GraphEdit::ReconstructNode to rebuild its pins. Blueprint
 * members need the Blueprint's generated class, and the helpers throw std::logic_error when it or
 * another required piece is missing.
 */
#include "StandInHost/Builders/BlueprintBuilder.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <stdexcept>

namespace StandIn
{
namespace
{
// The editor's names: a node's template is "<Variable>_GEN_VARIABLE", a scene root is "DefaultSceneRoot".
constexpr const wchar_t* TemplateSuffix = L"_GEN_VARIABLE";
constexpr const wchar_t* DefaultSceneRootName = L"DefaultSceneRoot";

// Looks up the engine's SceneComponent class by path on every call. If the registry holds no
// object at that path, the answer is false rather than an error, so component records made before
// that class exists are flagged as non-scene.
bool DerivesFromSceneComponent(ObjectRegistry& Registry, const ClassRecord& Class)
{
    const std::shared_ptr<EngineObject> SceneComponent = Registry.FindByPath(L"/Script/Engine.SceneComponent");
    return SceneComponent && Class.IsChildOf(*SceneComponent);
}

// A component object of the class, owned by Outer.
std::shared_ptr<ComponentObjectRecord> MakeComponentObject(ObjectRegistry& Registry, const std::wstring& Name,
                                                           const std::shared_ptr<EngineObject>& Outer,
                                                           const std::shared_ptr<ClassRecord>& ComponentClass)
{
    // Keep registers the new record and hands it back typed, so the fields below are set on the
    // registered object itself.
    auto Made = Registry.Keep(MakeRecord<ComponentObjectRecord>(Name, Outer));
    Made->ComponentClass = ComponentClass;
    // Computed once here and stored as a plain bool; later changes to the class hierarchy do not
    // update it.
    Made->bSceneComponent = DerivesFromSceneComponent(Registry, *ComponentClass);
    return Made;
}

// The compiled class's member for a component variable.
void AddComponentVariable(ObjectRegistry& Registry, const std::shared_ptr<ClassRecord>& Owner,
                          const std::wstring& VariableName, const ClassRef& ComponentClass)
{
    // The member is declared through ClassRef::Property on the owner class as an object property
    // of the component class. The resulting property record is also appended to
    // ComponentVariables, which lists the class's component members apart from its ordinary
    // properties.
    Owner->ComponentVariables.push_back(
        ClassRef(Registry, Owner).Property(EPropertyKind::Object, VariableName).Of(ComponentClass).Record());
}

std::shared_ptr<ClassRecord> GeneratedClassOf(const BlueprintRecord& Blueprint)
{
    // GeneratedClass is a weak link, so a Blueprint whose class was cleared by NoGeneratedClass,
    // or whose class has expired, makes every caller of this helper throw.
    std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock();
    if (!Class)
    {
        throw std::logic_error("stand-in builder: the Blueprint has no generated class");
    }
    return Class;
}

// A reference to a member of the class: on itself when it is the class of the Blueprint that holds the graph.
std::shared_ptr<MemberReferenceRecord> MemberOf(const GraphRecord& Graph, const std::wstring& Name,
                                                const std::shared_ptr<ClassRecord>& Class)
{
    // Matches by Id. For a function of the graph's own Blueprint the result is (Name, null,
    // self=true); for any other class it is (Name, Class, false). A null Class, or a graph with no
    // owning class, also gives false.
    const std::shared_ptr<ClassRecord> Own = OwningBlueprintClass(Graph);
    const bool bSelf = Class && Own && Class->Id == Own->Id;
    return MakeMemberReference(Name, bSelf ? nullptr : Class, bSelf);
}

// The kind of property that holds a value of the pin category.
EPropertyKind KindOfCategory(const std::wstring& Category)
{
    // Built once on first use; the keys are pin category strings.
    static const std::map<std::wstring, EPropertyKind> Kinds{
        {L"bool", EPropertyKind::Bool},     {L"byte", EPropertyKind::Byte},     {L"int", EPropertyKind::Int},
        {L"int64", EPropertyKind::Int64},   {L"real", EPropertyKind::Float},    {L"name", EPropertyKind::Name},
        {L"string", EPropertyKind::Str},    {L"text", EPropertyKind::Text},     {L"struct", EPropertyKind::Struct},
        {L"class", EPropertyKind::Class},   {L"object", EPropertyKind::Object}};
    const auto Found = Kinds.find(Category);
    // Unknown categories fall back to Int rather than failing. For example, a local declared with
    // the default "wildcard" type becomes an Int property.
    return Found != Kinds.end() ? Found->second : EPropertyKind::Int;
}

// A GUID made from an object id, as the editor gives each variable one.
Quorify::FHostGuid GuidOf(uint64_t Id)
{
    // The low 32 bits of the id go into the first word and the high 32 bits into the second, so id
    // 0x100000002 gives A=2 and B=1. The last two words are fixed, so two GUIDs are equal only
    // when their ids are.
    return Quorify::FHostGuid{static_cast<uint32_t>(Id), static_cast<uint32_t>(Id >> 32), 0x5EED, 0x6A1D};
}

// Every graph this file makes passes through here, so each one is registered with its given outer.
std::shared_ptr<GraphRecord> MakeGraph(ObjectRegistry& Registry, const std::wstring& Name,
                                       const std::shared_ptr<EngineObject>& Outer)
{
    return Registry.Keep(MakeRecord<GraphRecord>(Name, Outer));
}

// The generated class of the Blueprint that holds the graph (through the graphs above a sub-graph).
std::shared_ptr<ClassRecord> BlueprintClassOf(const GraphRecord& Graph)
{
    // Unlike MemberOf, which tolerates a graph with no owning class, the event, entry and
    // bound-event builders need one and throw without it.
    std::shared_ptr<ClassRecord> Class = OwningBlueprintClass(Graph);
    if (!Class)
    {
        throw std::logic_error("stand-in builder: the graph belongs to no Blueprint with a generated class");
    }
    return Class;
}
} // namespace

// Creates the owner's construction script lazily on the first component node and stores it as a
// weak link, so later nodes reuse it. Each node is named "SCS_Node_<Variable>" with the script as
// its outer. Only component classes that derive from the component root get a template object
// named "<Variable>_GEN_VARIABLE", and that template is owned by the class rather than the node.
// The node is not placed in any root or child list here; callers do that.
std::shared_ptr<ConstructionScriptNodeRecord> MakeComponentNode(ObjectRegistry& Registry,
                                                                const std::shared_ptr<ClassRecord>& Owner,
                                                                const std::wstring& VariableName,
                                                                const ClassRef& ComponentClass)
{
    std::shared_ptr<ConstructionScriptRecord> Script = Owner->ConstructionScript.lock();
    if (!Script)
    {
        Script = Registry.Keep(MakeRecord<ConstructionScriptRecord>(L"SimpleConstructionScript", Owner));
        Owner->ConstructionScript = Script;
    }
    auto Node = Registry.Keep(MakeRecord<ConstructionScriptNodeRecord>(L"SCS_Node_" + VariableName, Script));
    Node->VariableName = VariableName;
    Node->ComponentClass = ComponentClass.Record();
    if (ComponentClass.Record()->DerivesFromComponentRoot())
    {
        Node->ComponentTemplate =
            MakeComponentObject(Registry, VariableName + TemplateSuffix, Owner, ComponentClass.Record());
    }
    return Node;
}

// ComponentObjectRef

ComponentObjectRef& ComponentObjectRef::AttachTo(const ComponentObjectRef& Parent, const std::wstring& Socket)
{
    // Stores the parent record and the socket as given; an empty socket is kept as empty.
    Data->AttachParent = Parent.Record();
    Data->AttachSocketName = Socket;
    return *this;
}

ComponentObjectRef& ComponentObjectRef::Transform(const Quorify::QRFY_FTransform& Transform)
{
    Data->RelativeTransform = Transform;
    return *this;
}

ComponentObjectRef& ComponentObjectRef::EditorOnly(bool bEditorOnly)
{
    Data->bEditorOnly = bEditorOnly;
    return *this;
}

ComponentObjectRef& ComponentObjectRef::ComponentFlag(bool bFlag)
{
    Data->bComponentFlag = bFlag;
    return *this;
}

// Valid only for a component whose outer is a class, as DefaultSubobject makes them; a component
// with any other outer throws.
ComponentObjectRef& ComponentObjectRef::AsRootComponent()
{
    auto Owner = std::dynamic_pointer_cast<ClassRecord>(Data->Outer);
    if (!Owner)
    {
        throw std::logic_error("stand-in builder: only a class's default subobject can be its root component");
    }
    // The engine Actor class must declare RootComponent before a default value can name it. The
    // check by name ensures that repeated calls declare it only once, as an object property of
    // SceneComponent type.
    ClassRef Actor = Builder(*Registry).Actor();
    const bool bDeclared =
        std::any_of(Actor.Record()->Properties.begin(), Actor.Record()->Properties.end(),
                    [](const std::shared_ptr<PropertyRecord>& Property) { return Property->Name == L"RootComponent"; });
    if (!bDeclared)
    {
        Actor.Property(EPropertyKind::Object, L"RootComponent").Of(Builder(*Registry).SceneComponent());
    }
    // A later call on another subobject of the same class replaces this value.
    Owner->DefaultObjectValues[L"RootComponent"] = Data;
    return *this;
}

ComponentObjectRef ClassRef::DefaultSubobject(const std::wstring& Name, const ClassRef& ComponentClass)
{
    // The component object is owned directly by the class, with no construction-script node.
    // NoteClassLayoutChanged follows because the class's subobject list has grown.
    std::shared_ptr<ComponentObjectRecord> Made = MakeComponentObject(*Registry, Name, Data, ComponentClass.Record());
    Data->DefaultSubobjects.push_back(Made);
    NoteClassLayoutChanged();
    return ComponentObjectRef(*Registry, Made);
}

// ComponentNodeRef

ComponentNodeRef ComponentNodeRef::Child(const std::wstring& VariableName, const ClassRef& ComponentClass)
{
    // The child goes into this node's Children rather than the script's root list. Like a root
    // component, it also becomes a component member of the owner class.
    std::shared_ptr<ConstructionScriptNodeRecord> Node =
        MakeComponentNode(*Registry, Owner, VariableName, ComponentClass);
    Data->Children.push_back(Node);
    AddComponentVariable(*Registry, Owner, VariableName, ComponentClass);
    return ComponentNodeRef(*Registry, Owner, Node);
}

ComponentNodeRef& ComponentNodeRef::AttachToParentComponent(const std::wstring& ComponentName, bool bNative)
{
    // The name and the native flag are stored as given; no component of that name is looked up.
    Data->ParentComponentOrVariableName = ComponentName;
    Data->bParentComponentNative = bNative;
    return *this;
}

ComponentNodeRef& ComponentNodeRef::Socket(const std::wstring& SocketName)
{
    Data->AttachToName = SocketName;
    return *this;
}

ComponentNodeRef& ComponentNodeRef::Transform(const Quorify::QRFY_FTransform& Transform)
{
    // A node without a template (a class not derived from the component root, or one after
    // NoTemplate) ignores the transform without error.
    if (std::shared_ptr<ComponentObjectRecord> Made = Template())
    {
        Made->RelativeTransform = Transform;
    }
    return *this;
}

ComponentNodeRef& ComponentNodeRef::NoTemplate()
{
    // Clears only the node's link to its template. From then on Template() returns null and
    // Transform does nothing.
    Data->ComponentTemplate.reset();
    return *this;
}

std::shared_ptr<ComponentObjectRecord> ComponentNodeRef::Template() const
{
    // The link is weak; the result is null when the template is gone or is not a component object.
    return std::dynamic_pointer_cast<ComponentObjectRecord>(Data->ComponentTemplate.lock());
}

std::shared_ptr<Quorify::IQCW_USCS_Node> ComponentNodeRef::Get() const
{
    return WrapAs<Quorify::IQCW_USCS_Node>(std::shared_ptr<EngineObject>(Data));
}

// PinTypes

std::shared_ptr<PinTypeRecord> PinTypes::Of(const std::wstring& Category, const StructRef& Struct)
{
    // The three Of overloads differ only in which record becomes the pin type's sub-category
    // object.
    return MakePinType(Category, Struct.Record());
}

std::shared_ptr<PinTypeRecord> PinTypes::Of(const std::wstring& Category, const ClassRef& Class)
{
    return MakePinType(Category, Class.Record());
}

std::shared_ptr<PinTypeRecord> PinTypes::Of(const std::wstring& Category, const EnumRef& Enum)
{
    return MakePinType(Category, Enum.Record());
}

// PinRef

PinRef& PinRef::LinkTo(const PinRef& Other)
{
    // Returns this pin, not Other, so further chained calls apply to this side of the link.
    GraphEdit::Link(Data, Other.Data);
    return *this;
}

PinRef& PinRef::Default(const std::wstring& Text)
{
    // The plain default and the text default are separate fields, so setting one leaves the other
    // untouched.
    Data->DefaultValue = Text;
    return *this;
}

PinRef& PinRef::TextDefault(const std::wstring& Text)
{
    Data->DefaultTextValue = Text;
    return *this;
}

PinRef& PinRef::DefaultObject(const std::shared_ptr<EngineObject>& Object)
{
    Data->DefaultObject = Object;
    return *this;
}

PinRef& PinRef::Orphaned()
{
    Data->bOrphaned = true;
    return *this;
}

PinRef& PinRef::IgnoresDefault()
{
    Data->bIgnoresDefaultValue = true;
    return *this;
}

PinRef& PinRef::Split()
{
    // Sub looks only among the pin's SubPins, so member pins are reached after a call like this
    // one.
    GraphEdit::SplitPin(Data);
    return *this;
}

PinRef PinRef::Sub(const std::wstring& MemberName) const
{
    // For pin "Loc" and member "X", this accepts a sub-pin named exactly "Loc_X" or one starting
    // with "Loc_X_", such as a GUID-suffixed user-struct member. The first match in SubPins order
    // is returned.
    for (const std::shared_ptr<PinRecord>& Sub : Data->SubPins)
    {
        // Members of user-defined structs carry their GUID-suffixed names.
        if (Sub->Name == Data->Name + L"_" + MemberName || Sub->Name.starts_with(Data->Name + L"_" + MemberName + L"_"))
        {
            return PinRef(Sub);
        }
    }
    throw std::logic_error("stand-in builder: no such sub-pin");
}

std::shared_ptr<Quorify::IQCW_UEdGraphPin> PinRef::Get() const
{
    return WrapPin(Data);
}

// NodeRef

PinRef NodeRef::AddToDefinition(PinSpec Spec)
{
    // A spec with no type becomes a wildcard pin. The spec is appended to Definition before the
    // live pin is added.
    Spec.Type = Spec.Type ? Spec.Type : MakePinType(L"wildcard");
    Data->Definition.push_back(Spec);
    return PinRef(GraphEdit::AddPin(Data, Spec));
}

PinRef NodeRef::In(const std::wstring& Name, std::shared_ptr<PinTypeRecord> Type, const std::wstring& FriendlyName)
{
    // Direction 0 is input and 1 is output, the same values Bind passes to FindPin for "Delegate"
    // and "OutputDelegate".
    return AddToDefinition(PinSpec{Name, 0, std::move(Type), FriendlyName, false});
}

PinRef NodeRef::Out(const std::wstring& Name, std::shared_ptr<PinTypeRecord> Type, const std::wstring& FriendlyName)
{
    return AddToDefinition(PinSpec{Name, 1, std::move(Type), FriendlyName, false});
}

PinRef NodeRef::Pin(const std::wstring& Name) const
{
    std::shared_ptr<PinRecord> Found = Data->FindPin(Name);
    if (!Found)
    {
        throw std::logic_error("stand-in builder: no such pin");
    }
    return PinRef(Found);
}

NodeRef& NodeRef::Comment(const std::wstring& Text)
{
    Data->Comment = Text;
    return *this;
}

NodeRef& NodeRef::Bind(const NodeRef& Event)
{
    // Expects an input "Delegate" pin on this node and an output "OutputDelegate" pin on Event; if
    // either is missing, it throws before linking. AssignDelegate uses this to join its node to
    // the custom event it creates.
    const std::shared_ptr<PinRecord> DelegatePin = Data->FindPin(L"Delegate", 0);
    const std::shared_ptr<PinRecord> EventPin = Event.Record()->FindPin(L"OutputDelegate", 1);
    if (!DelegatePin || !EventPin)
    {
        throw std::logic_error("stand-in builder: binds an add-delegate node to an event node");
    }
    GraphEdit::Link(DelegatePin, EventPin);
    return *this;
}

NodeRef& NodeRef::Signature(const FunctionRef& Signature)
{
    // Signature, NoSignature and NoProperty overwrite fields that MCDelegate filled in, and they
    // trigger no reconstruction.
    Data->DelegateSignature = Signature.Record();
    return *this;
}

NodeRef& NodeRef::NoSignature()
{
    Data->DelegateSignature.reset();
    return *this;
}

NodeRef& NodeRef::NoProperty()
{
    Data->DelegateProperty.reset();
    return *this;
}

NodeRef& NodeRef::Position(int32_t X, int32_t Y, int32_t Height)
{
    Data->PosX = X;
    Data->PosY = Y;
    Data->Height = Height;
    return *this;
}

NodeRef& NodeRef::Presentation(int32_t Value, bool bFlagA, bool bFlagB)
{
    Data->PresentationValue = Value;
    Data->bPresentationFlagA = bFlagA;
    Data->bPresentationFlagB = bFlagB;
    return *this;
}

NodeRef& NodeRef::EntryFlag(bool bSet)
{
    Data->bEntryFlag = bSet;
    return *this;
}

NodeRef& NodeRef::Local(const std::wstring& Name, const std::wstring& DefaultValue,
                        std::shared_ptr<PinTypeRecord> Type)
{
    // The description itself is not registered, so its GUID comes from a fresh NextObjectId value
    // rather than from a registered record's id.
    auto Local = std::make_shared<VariableDescriptionRecord>();
    Local->VarName = Name;
    Local->DefaultValue = DefaultValue;
    Local->VarType = Type ? std::move(Type) : MakePinType(L"wildcard");
    Local->Guid = GuidOf(NextObjectId());
    Data->LocalVariables.push_back(Local);
    // When the node refers to a function, the local is mirrored as a property of that function.
    // Its kind comes from the pin category (wildcard gives Int), its type object from the pin
    // type's sub-category object, and its default text is copied. Without a referenced function,
    // only the description is added.
    if (const std::shared_ptr<FunctionRecord> Function = Data->ReferencedFunction())
    {
        std::shared_ptr<PropertyRecord> Property = MakePropertyRecord(KindOfCategory(Local->VarType->Category), Name);
        Property->Owner = Function;
        Property->TypeObject = Local->VarType->SubCategoryObject;
        Property->DefaultText = DefaultValue;
        Function->Properties.push_back(Property);
    }
    return *this;
}

PinRef NodeRef::UserPin(const std::wstring& Name, int32_t Direction, std::shared_ptr<PinTypeRecord> Type,
                        const std::wstring& DefaultValue)
{
    // The pin is stored twice: as a UserPinRecord in the node's definition and as a live pin. The
    // default is written onto the live pin after AddPin returns it.
    auto Made = std::make_shared<UserPinRecord>(UserPinRecord{Name, Direction, std::move(Type), DefaultValue});
    Data->UserPins.push_back(Made);
    const std::shared_ptr<PinRecord> Pin = GraphEdit::AddPin(Data, PinSpec{Name, Direction, Made->Type, L"", false});
    Pin->DefaultValue = DefaultValue;
    return PinRef(Pin);
}

NodeRef& NodeRef::ShowPin(const std::wstring& Member, bool bShow)
{
    // An optional-pin record matches either by its property name or, when the node's type object
    // is a struct, by the authored name of the property found under that name. This lets a
    // user-struct member be addressed by its authored name. All matching records change, and the
    // node is rebuilt once even if nothing matched.
    const auto* Struct = dynamic_cast<const StructRecord*>(Data->TypeObject.lock().get());
    for (Quorify::FOptionalPinRecord& Record : Data->ShowPins)
    {
        const std::shared_ptr<PropertyRecord> Property = Struct ? Struct->FindProperty(Record.PropertyName) : nullptr;
        if (Record.PropertyName == Member || (Property && Property->AuthoredName == Member))
        {
            Record.bShowPin = bShow;
        }
    }
    GraphEdit::ReconstructNode(Data);
    return *this;
}

NodeRef& NodeRef::WildcardType(std::shared_ptr<PinTypeRecord> Type)
{
    // The node is rebuilt so its wildcard pins take on the new type.
    Data->WildcardType = std::move(Type);
    GraphEdit::ReconstructNode(Data);
    return *this;
}

NodeRef& NodeRef::SelfContext()
{
    // Clearing ParentClass and setting the self flag makes the reference point at the member on
    // the graph's own class. The node is rebuilt so its pins follow.
    if (!Data->Reference)
    {
        throw std::logic_error("stand-in builder: the node has no member reference");
    }
    Data->Reference->ParentClass.reset();
    Data->Reference->bSelfContext = true;
    GraphEdit::ReconstructNode(Data);
    return *this;
}

std::shared_ptr<Quorify::IQCW_UEdGraphNode> NodeRef::Get() const
{
    return WrapAs<Quorify::IQCW_UEdGraphNode>(std::static_pointer_cast<EngineObject>(Data));
}

// GraphRef

std::shared_ptr<NodeRecord> GraphRef::NewNode(ENodeKind Kind, const std::wstring& Name) const
{
    // The record has the graph as its outer, but it is neither registered nor listed in the graph
    // until Place.
    auto Made = MakeRecord<NodeRecord>(Name, Data);
    Made->Kind = Kind;
    return Made;
}

NodeRef GraphRef::Place(const std::shared_ptr<NodeRecord>& Node)
{
    // Registration and insertion come before AllocateDefaultPins. The builders below therefore set
    // Reference, TypeObject and VariableType before calling Place, so the default pins can reflect
    // them.
    Registry->Keep(Node);
    Data->Nodes.push_back(Node);
    GraphEdit::AllocateDefaultPins(Node);
    return NodeRef(Node);
}

NodeRef GraphRef::Node(const std::wstring& Name, ENodeKind Kind)
{
    return Place(NewNode(Kind, Name));
}

NodeRef GraphRef::VariableNode(const std::wstring& Name, bool bSet, std::shared_ptr<MemberReferenceRecord> Reference,
                               std::shared_ptr<PinTypeRecord> ValueType)
{
    std::shared_ptr<NodeRecord> Made = NewNode(bSet ? ENodeKind::VariableSet : ENodeKind::VariableGet, Name);
    Made->Reference = std::move(Reference);
    Made->VariableType = std::move(ValueType);
    return Place(Made);
}

NodeRef GraphRef::VariableGet(const std::wstring& Variable)
{
    // The reference is self with no class. No value type is passed here.
    return VariableNode(L"Get" + Variable, false, MakeMemberReference(Variable, nullptr, true));
}

NodeRef GraphRef::VariableSet(const std::wstring& Variable)
{
    return VariableNode(L"Set" + Variable, true, MakeMemberReference(Variable, nullptr, true));
}

NodeRef GraphRef::Event(const std::wstring& FunctionName)
{
    // The reference names the super class of the Blueprint's generated class, making this an
    // override of an inherited event. It throws when the graph has no owning class, and the class
    // is null if Super is not a class record.
    const std::shared_ptr<ClassRecord> Owner = BlueprintClassOf(*Data);
    std::shared_ptr<NodeRecord> Made = NewNode(ENodeKind::Event, L"K2Node_Event_" + FunctionName);
    Made->FunctionName = FunctionName;
    Made->Reference = MakeMemberReference(FunctionName, std::dynamic_pointer_cast<ClassRecord>(Owner->Super));
    return Place(Made);
}

NodeRef GraphRef::Event(const std::wstring& FunctionName, const ClassRef& DeclaringClass)
{
    // With an explicit declaring class, no owning Blueprint is needed.
    std::shared_ptr<NodeRecord> Made = NewNode(ENodeKind::Event, L"K2Node_Event_" + FunctionName);
    Made->FunctionName = FunctionName;
    Made->Reference = MakeMemberReference(FunctionName, DeclaringClass.Record());
    return Place(Made);
}

NodeRef GraphRef::CustomEvent(const std::wstring& Name)
{
    // The reference is a self-reference on the Blueprint's own class. DeclareEventFunction runs
    // with the node's name and reference already set, before the node is placed.
    std::shared_ptr<NodeRecord> Made = NewNode(ENodeKind::CustomEvent, L"K2Node_CustomEvent_" + Name);
    Made->FunctionName = Name;
    Made->Reference = MakeMemberReference(Name, BlueprintClassOf(*Data), true);
    DeclareEventFunction(Made, *Registry);
    return Place(Made);
}

NodeRef GraphRef::InterfaceEvent(const std::wstring& Name, const ClassRef& Interface)
{
    // Uses the same node kind as CustomEvent, but the reference names the interface rather than
    // self, and no event function is declared.
    std::shared_ptr<NodeRecord> Made = NewNode(ENodeKind::CustomEvent, L"K2Node_CustomEvent_" + Name);
    Made->FunctionName = Name;
    Made->Reference = MakeMemberReference(Name, Interface.Record());
    return Place(Made);
}

NodeRef GraphRef::ComponentBoundEvent(const std::wstring& ComponentVariable, const std::wstring& DelegateName,
                                      const std::wstring& FunctionName)
{
    // Like CustomEvent, but the node also records the component variable and the delegate it is
    // bound to.
    std::shared_ptr<NodeRecord> Made =
        NewNode(ENodeKind::ComponentBoundEvent, L"K2Node_ComponentBoundEvent_" + FunctionName);
    Made->FunctionName = FunctionName;
    Made->Reference = MakeMemberReference(FunctionName, BlueprintClassOf(*Data), true);
    Made->ComponentPropertyName = ComponentVariable;
    Made->DelegatePropertyName = DelegateName;
    DeclareEventFunction(Made, *Registry);
    return Place(Made);
}

NodeRef GraphRef::FunctionEntry(const FunctionRef& Function)
{
    // If the function's outer is not a class, DeclaringClass is null and bOwn is false.
    auto DeclaringClass = std::dynamic_pointer_cast<ClassRecord>(Function.Record()->Outer);
    const std::shared_ptr<ClassRecord> Owner = BlueprintClassOf(*Data);
    std::shared_ptr<NodeRecord> Made =
        NewNode(ENodeKind::FunctionEntry, L"K2Node_FunctionEntry_" + Function.Record()->Name);
    const bool bOwn = DeclaringClass && Owner && DeclaringClass->Id == Owner->Id;
    Made->Reference = MakeMemberReference(Function.Record()->Name, DeclaringClass, bOwn);
    // Only a function of the graph's own Blueprint class gets this entry as its DeclaringNode;
    // inherited and foreign functions keep theirs.
    if (bOwn)
    {
        Function.Record()->DeclaringNode = Made;
    }
    return Place(Made);
}

NodeRef GraphRef::FunctionEntry(const std::wstring& Name, const ClassRef& Class)
{
    const std::shared_ptr<ClassRecord> Owner = BlueprintClassOf(*Data);
    std::shared_ptr<NodeRecord> Made = NewNode(ENodeKind::FunctionEntry, L"K2Node_FunctionEntry_" + Name);
    // This overload is self only when Class has the owning class's Id, and it never sets a
    // DeclaringNode.
    Made->Reference = MakeMemberReference(Name, Class.Record(), Owner && Class.Record()->Id == Owner->Id);
    return Place(Made);
}

NodeRef GraphRef::MCDelegate(ENodeKind Kind, const std::wstring& Prefix, const PropertyRef& DelegateProperty)
{
    // The node is named prefix plus property name. Its signature is the property's type object
    // when that is a function record (otherwise null), and its reference names the property on its
    // owner class.
    const std::shared_ptr<PropertyRecord>& Property = DelegateProperty.Record();
    std::shared_ptr<NodeRecord> Made = NewNode(Kind, Prefix + Property->Name);
    Made->DelegateProperty = Property;
    Made->DelegateSignature = std::dynamic_pointer_cast<FunctionRecord>(Property->TypeObject.lock());
    Made->Reference = MakeMemberReference(Property->Name, std::dynamic_pointer_cast<ClassRecord>(Property->Owner.lock()));
    return Place(Made);
}

NodeRef GraphRef::AddDelegate(const PropertyRef& DelegateProperty)
{
    return MCDelegate(ENodeKind::AddDelegate, L"K2Node_AddDelegate_", DelegateProperty);
}

NodeRef GraphRef::RemoveDelegate(const PropertyRef& DelegateProperty)
{
    return MCDelegate(ENodeKind::RemoveDelegate, L"K2Node_RemoveDelegate_", DelegateProperty);
}

NodeRef GraphRef::CallDelegate(const PropertyRef& DelegateProperty)
{
    return MCDelegate(ENodeKind::CallDelegate, L"K2Node_CallDelegate_", DelegateProperty);
}

NodeRef GraphRef::ClearDelegate(const PropertyRef& DelegateProperty)
{
    return MCDelegate(ENodeKind::ClearDelegate, L"K2Node_ClearDelegate_", DelegateProperty);
}

NodeRef GraphRef::AssignDelegate(const PropertyRef& DelegateProperty, const std::wstring& EventName)
{
    NodeRef Made = MCDelegate(ENodeKind::AssignDelegate, L"K2Node_AssignDelegate_", DelegateProperty);
    // This adds two nodes to the graph: the assign node and a new custom event named EventName,
    // joined through Bind.
    Made.Bind(CustomEvent(EventName));
    return Made;
}

NodeRef GraphRef::SpawnActor(const std::wstring& Name, const ClassRef& Class)
{
    NodeRef Made = Place(NewNode(ENodeKind::SpawnActor, Name));
    // The Class pin exists only after Place has allocated default pins, so its default is set
    // here. The node is then rebuilt so the class-dependent pins appear.
    Made.Record()->FindPin(L"Class", 0)->DefaultObject = Class.Record();
    GraphEdit::ReconstructNode(Made.Record());
    return Made;
}

NodeRef GraphRef::Call(const std::wstring& Name, const FunctionRef& Function, ENodeKind Kind)
{
    // Forwards the function's outer as the class; that class is null when the outer is not a class
    // record.
    return Call(Name, Function.Record()->Name,
                ClassRef(*Registry, std::dynamic_pointer_cast<ClassRecord>(Function.Record()->Outer)), Kind);
}

NodeRef GraphRef::Call(const std::wstring& Name, const std::wstring& FunctionName, const ClassRef& Class,
                       ENodeKind Kind)
{
    std::shared_ptr<NodeRecord> Made = NewNode(Kind, Name);
    // Through MemberOf, a function of the graph's own Blueprint becomes a self-reference.
    Made->Reference = MemberOf(*Data, FunctionName, Class.Record());
    return Place(Made);
}

NodeRef GraphRef::FunctionResult(const FunctionRef& Function)
{
    std::shared_ptr<NodeRecord> Made =
        NewNode(ENodeKind::FunctionResult, L"K2Node_FunctionResult_" + Function.Record()->Name);
    // Built the same way as Call: the reference is self when the function belongs to the graph's
    // own Blueprint class.
    Made->Reference = MemberOf(*Data, Function.Record()->Name,
                               std::dynamic_pointer_cast<ClassRecord>(Function.Record()->Outer));
    return Place(Made);
}

NodeRef GraphRef::EnumNode(const std::wstring& Name, ENodeKind Kind, const EnumRef& Enum)
{
    std::shared_ptr<NodeRecord> Made = NewNode(Kind, Name);
    // The type object is set before Place so the default pins are allocated for this enum. Cast
    // and StructNode follow the same order.
    Made->TypeObject = Enum.Record();
    return Place(Made);
}

NodeRef GraphRef::Cast(const std::wstring& Name, const ClassRef& Target)
{
    std::shared_ptr<NodeRecord> Made = NewNode(ENodeKind::DynamicCast, Name);
    Made->TypeObject = Target.Record();
    return Place(Made);
}

NodeRef GraphRef::StructNode(const std::wstring& Name, ENodeKind Kind, const StructRef& Struct)
{
    std::shared_ptr<NodeRecord> Made = NewNode(Kind, Name);
    Made->TypeObject = Struct.Record();
    return Place(Made);
}

GraphRef GraphRef::SubGraph(const std::wstring& Name)
{
    // The sub-graph's outer is this graph, which lets BlueprintClassOf reach the Blueprint through
    // any depth of nesting.
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Name, Data);
    Data->SubGraphs.push_back(Made);
    return GraphRef(*Registry, Made);
}

NodeRef GraphRef::Entry() const
{
    // Returns the first live FunctionEntry node. Event graphs get no entry, so calling this on one
    // throws.
    for (const std::shared_ptr<NodeRecord>& Node : Data->LiveNodes())
    {
        if (Node->Kind == ENodeKind::FunctionEntry)
        {
            return NodeRef(Node);
        }
    }
    throw std::logic_error("stand-in builder: the graph has no function entry");
}

std::shared_ptr<Quorify::IQCW_UEdGraph> GraphRef::Get() const
{
    return WrapAs<Quorify::IQCW_UEdGraph>(std::shared_ptr<EngineObject>(Data));
}

// InterfaceImplRef

GraphRef InterfaceImplRef::Graph(const std::wstring& Name)
{
    // The graph's outer is the Blueprint, but it is listed under the interface description rather
    // than the Blueprint's own graph lists.
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Name, Blueprint);
    Data->Graphs.push_back(Made);
    return GraphRef(*Registry, Made);
}

// BlueprintRef

BlueprintRef& BlueprintRef::HideCategory(const std::wstring& Category)
{
    // Appends without checking, so duplicates are kept.
    Data->HideCategories.push_back(Category);
    return *this;
}

BlueprintRef& BlueprintRef::NoGeneratedClass()
{
    // After this, Variable, Component, Timeline, DefaultSceneRoot and Implements throw through
    // GeneratedClassOf.
    Data->GeneratedClass.reset();
    return *this;
}

PropertyRef BlueprintRef::Variable(EPropertyKind Kind, const std::wstring& Name, const std::wstring& DefaultValue)
{
    // The description's GUID is derived from the property record's id, so it tracks that property
    // rather than the description.
    PropertyRef Made = ClassRef(*Registry, GeneratedClassOf(*Data)).Property(Kind, Name);
    auto Description = std::make_shared<VariableDescriptionRecord>();
    Description->VarName = Name;
    Description->DefaultValue = DefaultValue;
    Description->Property = Made.Record();
    Description->Guid = GuidOf(Made.Record()->Id);
    Data->NewVariables.push_back(Description);
    return Made;
}

ComponentNodeRef BlueprintRef::Component(const std::wstring& VariableName, const ClassRef& ComponentClass)
{
    const std::shared_ptr<ClassRecord> Owner = GeneratedClassOf(*Data);
    std::shared_ptr<ConstructionScriptNodeRecord> Node =
        MakeComponentNode(*Registry, Owner, VariableName, ComponentClass);
    // The script is present here because MakeComponentNode creates it on demand for Owner. The
    // node becomes a root node.
    Owner->ConstructionScript.lock()->RootNodes.push_back(Node);
    AddComponentVariable(*Registry, Owner, VariableName, ComponentClass);
    return ComponentNodeRef(*Registry, Owner, Node);
}

PropertyRef BlueprintRef::Timeline(const std::wstring& Name, const std::wstring& Track)
{
    ClassRef Class(*Registry, GeneratedClassOf(*Data));
    // Example: for name "TL", track "Alpha" and a property id of 0x2A, Suffix is
    // "_0000002A00000000" followed by the two fixed GUID words, 33 characters in all, which fits
    // the 40-wide buffer. The class then gains the object TL, the float "TL_Alpha<Suffix>", the
    // byte "TL__Direction<Suffix>" and the functions TL__UpdateFunc and TL__FinishedFunc. Only the
    // component property is returned.
    PropertyRef Made = Class.Property(EPropertyKind::Object, Name).Of(Builder(*Registry).TimelineComponent());
    const Quorify::FHostGuid Guid = GuidOf(Made.Record()->Id);
    wchar_t Suffix[40];
    std::swprintf(Suffix, 40, L"_%08X%08X%08X%08X", Guid.A, Guid.B, Guid.C, Guid.D);
    Class.Property(EPropertyKind::Float, Name + L"_" + Track + Suffix);
    Class.Property(EPropertyKind::Byte, Name + L"__Direction" + Suffix);
    Class.Function(Name + L"__UpdateFunc");
    Class.Function(Name + L"__FinishedFunc");
    return Made;
}

ComponentNodeRef BlueprintRef::DefaultSceneRoot()
{
    // Adds a root component named DefaultSceneRoot of SceneComponent type and marks it on the
    // script. A second call adds another node and replaces the mark.
    ComponentNodeRef Made = Component(DefaultSceneRootName, Builder(*Registry).SceneComponent());
    GeneratedClassOf(*Data)->ConstructionScript.lock()->DefaultSceneRootNode = Made.Record();
    return Made;
}

GraphRef BlueprintRef::EventGraph(const std::wstring& Name)
{
    // Event graphs get no entry node, unlike function and signature graphs.
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Name, Data);
    Data->EventGraphs.push_back(Made);
    return GraphRef(*Registry, Made);
}

GraphRef BlueprintRef::FunctionGraph(const FunctionRef& Function)
{
    // The graph is named after the function, and its entry is placed right away, so Entry() finds
    // it.
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Function.Record()->Name, Data);
    Data->FunctionGraphs.push_back(Made);
    GraphRef Graph(*Registry, Made);
    Graph.FunctionEntry(Function);
    return Graph;
}

GraphRef BlueprintRef::SignatureGraph(const FunctionRef& Signature)
{
    // Built like FunctionGraph, but listed in SignatureGraphs.
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Signature.Record()->Name, Data);
    Data->SignatureGraphs.push_back(Made);
    GraphRef Graph(*Registry, Made);
    Graph.FunctionEntry(Signature);
    return Graph;
}

GraphRef BlueprintRef::UserConstructionScript()
{
    // The compiled class overrides the engine's construction-script event.
    GraphRef Graph = FunctionGraph(
        GeneratedClass().Function(L"UserConstructionScript").Flags(Quorify::FunctionFlags::BlueprintEventFlags));
    // Each call makes a new function and graph and replaces the stored one.
    Data->UserConstructionScript = Graph.Record();
    return Graph;
}

BlueprintRef& BlueprintRef::Animation(bool bAnimation)
{
    Data->bAnimBlueprint = bAnimation;
    return *this;
}

BlueprintRef& BlueprintRef::ReferencedBy(const std::shared_ptr<EngineObject>& Referencer)
{
    // Referencers are recorded in the current scenario's editor state, keyed by the path of the
    // Blueprint's outermost object. This must be called while a scenario is current, and repeated
    // calls append.
    Scenario* Current = Engine::Get().CurrentScenario();
    if (Current == nullptr)
    {
        throw std::logic_error("stand-in builder: no current scenario");
    }
    Current->Editor.AssetReferencers[Data->Outermost().PathName()].push_back(Referencer);
    return *this;
}

InterfaceImplRef BlueprintRef::Implements(const ClassRef& Interface)
{
    // The interface goes into both the generated class's interface list and the Blueprint's
    // description list. The returned ref adds graphs to that description.
    GeneratedClassOf(*Data)->Interfaces.push_back(Interface.Record());
    auto Description = std::make_shared<InterfaceDescriptionRecord>();
    Description->InterfaceClass = Interface.Record();
    Data->ImplementedInterfaces.push_back(Description);
    return InterfaceImplRef(*Registry, Data, Description);
}
} // namespace StandIn
