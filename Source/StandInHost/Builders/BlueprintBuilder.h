#pragma once

// The Blueprint side of the stand-in builder: construction-script components with their templates, default
// subobjects of native classes, graphs with their nodes and pins (Objects/Graphs.h), and implemented interfaces.
//
//     StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
//     StandIn::ComponentNodeRef Root = Door.Component(L"Frame", Mesh);
//     Root.Child(L"Leaf", Mesh).Transform(Moved);
//     StandIn::GraphRef Events = Door.EventGraph();
//     StandIn::NodeRef Opened = Events.CustomEvent(L"OnOpened");
//     Events.AddDelegate(OnOpenedProperty).Bind(Opened);
//     StandIn::NodeRef Close = Events.Node(L"Close");
//     Opened.Pin(L"then").LinkTo(Close.In(L"execute", StandIn::PinTypes::Exec()));

#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/GraphWrappers.h"

#include "Host/QCW_Graph.h"
#include "QRFY_Values.h"

#include <memory>
#include <string>

namespace StandIn
{
// A new node of the class's construction script (the script is made on first use) with a template of the
// component class when that is a component class; the node is attached to nothing yet.
std::shared_ptr<ConstructionScriptNodeRecord> MakeComponentNode(ObjectRegistry& Registry,
                                                                const std::shared_ptr<ClassRecord>& Owner,
                                                                const std::wstring& VariableName,
                                                                const ClassRef& ComponentClass);

// A component object: the template of a construction-script node, or a default subobject of a native class.
class ComponentObjectRef
{
public:
    ComponentObjectRef(ObjectRegistry& InRegistry, std::shared_ptr<ComponentObjectRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    ComponentObjectRef& AttachTo(const ComponentObjectRef& Parent, const std::wstring& Socket = L"None");
    ComponentObjectRef& Transform(const Quorify::QRFY_FTransform& Transform);
    ComponentObjectRef& EditorOnly(bool bEditorOnly = true);
    ComponentObjectRef& ComponentFlag(bool bFlag = true);
    // Makes the object what its class's default object holds in "RootComponent", the object property of the
    // engine's actor class (made on first use).
    ComponentObjectRef& AsRootComponent();

    std::shared_ptr<Quorify::IQCW_UObject> Get() const { return Wrap(Data); }
    const std::shared_ptr<ComponentObjectRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<ComponentObjectRecord> Data;
};

// One node of a Blueprint's construction script.
class ComponentNodeRef
{
public:
    ComponentNodeRef(ObjectRegistry& InRegistry, std::shared_ptr<ClassRecord> InOwner,
                     std::shared_ptr<ConstructionScriptNodeRecord> InRecord)
        : Registry(&InRegistry), Owner(std::move(InOwner)), Data(std::move(InRecord))
    {
    }

    // A node attached to this one; the Blueprint's class gets the component's variable.
    ComponentNodeRef Child(const std::wstring& VariableName, const ClassRef& ComponentClass);
    // Attaches this root node to a component of a parent class (by default one the native class creates).
    ComponentNodeRef& AttachToParentComponent(const std::wstring& ComponentName, bool bNative = true);
    ComponentNodeRef& Socket(const std::wstring& SocketName);
    // The template's relative transform.
    ComponentNodeRef& Transform(const Quorify::QRFY_FTransform& Transform);
    ComponentNodeRef& NoTemplate();
    // Empty when the node has none.
    std::shared_ptr<ComponentObjectRecord> Template() const;

    std::shared_ptr<Quorify::IQCW_USCS_Node> Get() const;
    const std::shared_ptr<ConstructionScriptNodeRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<ClassRecord> Owner;
    std::shared_ptr<ConstructionScriptNodeRecord> Data;
};

// Pin types for the pins a test adds: PinTypes::Exec(), PinTypes::Of(L"real"), PinTypes::Of(L"struct", Frame).
struct PinTypes
{
    static std::shared_ptr<PinTypeRecord> Exec() { return MakePinType(L"exec"); }
    static std::shared_ptr<PinTypeRecord> Of(const std::wstring& Category,
                                             std::shared_ptr<EngineObject> Object = nullptr)
    {
        return MakePinType(Category, std::move(Object));
    }
    static std::shared_ptr<PinTypeRecord> Of(const std::wstring& Category, const StructRef& Struct);
    static std::shared_ptr<PinTypeRecord> Of(const std::wstring& Category, const ClassRef& Class);
    static std::shared_ptr<PinTypeRecord> Of(const std::wstring& Category, const EnumRef& Enum);
};

// One pin of a node.
class PinRef
{
public:
    explicit PinRef(std::shared_ptr<PinRecord> InRecord) : Data(std::move(InRecord)) {}

    // Links both ways, as the schema does.
    PinRef& LinkTo(const PinRef& Other);
    PinRef& Default(const std::wstring& Text);
    PinRef& TextDefault(const std::wstring& Text);
    PinRef& DefaultObject(const std::shared_ptr<EngineObject>& Object);
    PinRef& Orphaned();
    PinRef& IgnoresDefault();
    // Splits the struct pin as the schema does; Sub finds a sub-pin by its member's (authored) name.
    PinRef& Split();
    PinRef Sub(const std::wstring& MemberName) const;

    std::shared_ptr<Quorify::IQCW_UEdGraphPin> Get() const;
    const std::shared_ptr<PinRecord>& Record() const { return Data; }

private:
    std::shared_ptr<PinRecord> Data;
};

// One node of a graph.
class NodeRef
{
public:
    explicit NodeRef(std::shared_ptr<NodeRecord> InRecord) : Data(std::move(InRecord)) {}

    // A pin the test adds to the node's definition (it comes back on reconstruction).
    PinRef In(const std::wstring& Name, std::shared_ptr<PinTypeRecord> Type = nullptr,
              const std::wstring& FriendlyName = L"");
    PinRef Out(const std::wstring& Name, std::shared_ptr<PinTypeRecord> Type = nullptr,
               const std::wstring& FriendlyName = L"");
    // The node's first pin of that name (of any direction).
    PinRef Pin(const std::wstring& Name) const;

    NodeRef& Comment(const std::wstring& Text);
    // Links this add- or remove-delegate node's "Delegate" pin to the "OutputDelegate" pin of an event node.
    NodeRef& Bind(const NodeRef& Event);
    // The add-delegate node's signature (by default the delegate property's), or none.
    NodeRef& Signature(const FunctionRef& Signature);
    NodeRef& NoSignature();
    NodeRef& NoProperty();
    // Where the editor shows the node, its height, and the three values of how it shows it.
    NodeRef& Position(int32_t X, int32_t Y, int32_t Height = 96);
    NodeRef& Presentation(int32_t Value, bool bFlagA, bool bFlagB);
    // This function entry's flag that admits its function to a native implementation (set by default).
    NodeRef& EntryFlag(bool bSet);
    // A local variable of this function entry's function (a wildcard without a type); the compiled function
    // holds it as a property of its type.
    NodeRef& Local(const std::wstring& Name, const std::wstring& DefaultValue = L"",
                   std::shared_ptr<PinTypeRecord> Type = nullptr);
    // A pin the user added to this custom event or macro instance; the pin shares the user pin's type.
    PinRef UserPin(const std::wstring& Name, int32_t Direction, std::shared_ptr<PinTypeRecord> Type,
                   const std::wstring& DefaultValue = L"");
    // Whether this struct node shows the member of that authored name; the node is rebuilt.
    NodeRef& ShowPin(const std::wstring& Member, bool bShow);
    // The type this select's options or this call's generic parameters take; the node is rebuilt.
    NodeRef& WildcardType(std::shared_ptr<PinTypeRecord> Type);
    // The node's member reference names its member on the object running the graph, as the editor names a member of
    // the Blueprint's class or of an ancestor (no parent class); the node is rebuilt.
    NodeRef& SelfContext();

    std::shared_ptr<Quorify::IQCW_UEdGraphNode> Get() const;
    const std::shared_ptr<NodeRecord>& Record() const { return Data; }

private:
    PinRef AddToDefinition(PinSpec Spec);

    std::shared_ptr<NodeRecord> Data;
};

// One graph of a Blueprint.
class GraphRef
{
public:
    GraphRef(ObjectRegistry& InRegistry, std::shared_ptr<GraphRecord> InRecord)
        : Registry(&InRegistry), Data(std::move(InRecord))
    {
    }

    // A node of that kind with the pins of its kind; a generic node has none until the test adds them.
    NodeRef Node(const std::wstring& Name, ENodeKind Kind = ENodeKind::Generic);
    // A get node "Get<Variable>" (its output value pin is named after the variable) or a set node "Set<Variable>"
    // ("execute", "then" and the input value pin) of a variable of the Blueprint; the value pin has the variable's
    // type.
    NodeRef VariableGet(const std::wstring& Variable);
    NodeRef VariableSet(const std::wstring& Variable);
    // The same for any member reference; a value type given here stays the pin's type whatever the member.
    NodeRef VariableNode(const std::wstring& Name, bool bSet, std::shared_ptr<MemberReferenceRecord> Reference,
                         std::shared_ptr<PinTypeRecord> ValueType = nullptr);
    // An event the Blueprint overrides; it refers to the Blueprint class's parent, or to the class (an interface, for
    // an event that implements it) given here.
    NodeRef Event(const std::wstring& FunctionName);
    NodeRef Event(const std::wstring& FunctionName, const ClassRef& DeclaringClass);
    // An event the Blueprint declares itself.
    NodeRef CustomEvent(const std::wstring& Name);
    // A custom event that implements an event of the interface.
    NodeRef InterfaceEvent(const std::wstring& Name, const ClassRef& Interface);
    // An event bound to the delegate of a component variable; FunctionName is the function the editor made for it.
    NodeRef ComponentBoundEvent(const std::wstring& ComponentVariable, const std::wstring& DelegateName,
                                const std::wstring& FunctionName);
    // The entry node of the function (an output per parameter).
    NodeRef FunctionEntry(const FunctionRef& Function);
    // An entry node that refers to a member of that name of the class (which need not exist).
    NodeRef FunctionEntry(const std::wstring& Name, const ClassRef& Class);
    // A node that binds an event to the multicast delegate property (signature: the property's; its reference
    // names the property in the class that declares it).
    NodeRef AddDelegate(const PropertyRef& DelegateProperty);
    // A node that unbinds an event from the multicast delegate, made as an add-delegate node is.
    NodeRef RemoveDelegate(const PropertyRef& DelegateProperty);
    // A node that calls the multicast delegate, with an input per parameter of its signature.
    NodeRef CallDelegate(const PropertyRef& DelegateProperty);
    // A node that removes every binding of the multicast delegate.
    NodeRef ClearDelegate(const PropertyRef& DelegateProperty);
    // A node that assigns an event to the multicast delegate, made as the editor makes it: with a new custom event
    // named EventName bound to it.
    NodeRef AssignDelegate(const PropertyRef& DelegateProperty, const std::wstring& EventName);
    // A node that spawns an actor of the class (the default of its input "Class"), with an input per property of the
    // class exposed on spawn.
    NodeRef SpawnActor(const std::wstring& Name, const ClassRef& Class);
    // A call of the function (a plain call, a parent's implementation, an array function or an interface
    // message); its reference names the function in its class, or in the Blueprint's own class on itself.
    NodeRef Call(const std::wstring& Name, const FunctionRef& Function, ENodeKind Kind = ENodeKind::CallFunction);
    // A call of a function of that name of the class, which need not exist.
    NodeRef Call(const std::wstring& Name, const std::wstring& FunctionName, const ClassRef& Class,
                 ENodeKind Kind = ENodeKind::CallFunction);
    // The result node of the function.
    NodeRef FunctionResult(const FunctionRef& Function);
    // A switch, loop, select, byte cast or equality of the enum.
    NodeRef EnumNode(const std::wstring& Name, ENodeKind Kind, const EnumRef& Enum);
    NodeRef Cast(const std::wstring& Name, const ClassRef& Target);
    // A break, make or set-members node of the struct, showing every member.
    NodeRef StructNode(const std::wstring& Name, ENodeKind Kind, const StructRef& Struct);
    GraphRef SubGraph(const std::wstring& Name);
    // The graph's first function entry.
    NodeRef Entry() const;

    std::shared_ptr<Quorify::IQCW_UEdGraph> Get() const;
    const std::shared_ptr<GraphRecord>& Record() const { return Data; }

private:
    // Puts the node (its fields set) into the graph and gives it the pins of its definition.
    NodeRef Place(const std::shared_ptr<NodeRecord>& Node);
    std::shared_ptr<NodeRecord> NewNode(ENodeKind Kind, const std::wstring& Name) const;
    NodeRef MCDelegate(ENodeKind Kind, const std::wstring& Prefix, const PropertyRef& DelegateProperty);

    ObjectRegistry* Registry;
    std::shared_ptr<GraphRecord> Data;
};

// One interface a Blueprint implements.
class InterfaceImplRef
{
public:
    InterfaceImplRef(ObjectRegistry& InRegistry, std::shared_ptr<BlueprintRecord> InBlueprint,
                     std::shared_ptr<InterfaceDescriptionRecord> InRecord)
        : Registry(&InRegistry), Blueprint(std::move(InBlueprint)), Data(std::move(InRecord))
    {
    }

    // A graph of one of the interface's functions.
    GraphRef Graph(const std::wstring& Name);

    const std::shared_ptr<InterfaceDescriptionRecord>& Record() const { return Data; }

private:
    ObjectRegistry* Registry;
    std::shared_ptr<BlueprintRecord> Blueprint;
    std::shared_ptr<InterfaceDescriptionRecord> Data;
};
} // namespace StandIn
