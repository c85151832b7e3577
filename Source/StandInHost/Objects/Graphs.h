#pragma once

// The editor's one graph model: a Blueprint's graphs hold nodes whose pins carry types, defaults and links (kept
// on both pins), split struct pins with their sub-pins, orphaned and trashed pins. Every node kind makes its pins
// from its definition (the kind's own pins, the pins its member or signature gives it, and the pins a test added),
// so reconstruction rebuilds them and carries links, defaults and split state over by pin name and direction.
// Wrappers (Objects/GraphWrappers.h) answer every question of the core from these records.

#include "StandInHost/Objects/EngineObject.h"

#include "Host/QCW_Records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
class IQCW_FEdGraphPinType;
}

namespace StandIn
{
class ObjectRegistry;
struct ClassRecord;
struct FunctionRecord;
struct PropertyRecord;
struct NodeRecord;

// The type of a pin, shared by the pins its definition gives it to.
struct PinTypeRecord
{
    // "exec", "bool", "int", "real", "string", "struct", "object", "byte", "delegate", "wildcard" ...
    std::wstring Category;
    std::wstring SubCategory;
    // The struct, class or enum the pin carries.
    std::weak_ptr<EngineObject> SubCategoryObject;
    // The value type of a map pin.
    std::weak_ptr<EngineObject> ValueTypeObject;
    // The container flag and the container kind (0 none, 1 array, 2 set, 3 map).
    bool bFlag = false;
    int32_t Kind = 0;
    // The signature a delegate pin refers to.
    std::wstring MemberName;
    // How often records retained a handle of this type.
    int32_t RetainCount = 0;
    // A variable's or parameter's type as the editor hands it out: an edit of the sub-category object or the value
    // type goes through to that property (its element or value for containers).
    std::weak_ptr<PropertyRecord> Property;
};

std::shared_ptr<PinTypeRecord> MakePinType(std::wstring Category, std::shared_ptr<EngineObject> Object = nullptr);

// A pin of a node. Pins are no engine objects: their identity is their id.
struct PinRecord
{
    uint64_t Id = 0;
    std::wstring Name;
    std::wstring FriendlyName;
    // 0 input, 1 output.
    int32_t Direction = 0;
    std::weak_ptr<NodeRecord> OwningNode;
    std::vector<std::weak_ptr<PinRecord>> LinkedTo;
    std::shared_ptr<PinTypeRecord> Type;
    // The handle GetPinType hands out, one per pin as the editor hands out the pin's own type.
    std::shared_ptr<Quorify::IQCW_FEdGraphPinType> TypeHandle;
    std::wstring DefaultValue;
    std::wstring DefaultTextValue;
    std::weak_ptr<EngineObject> DefaultObject;
    bool bOrphaned = false;
    bool bTrashed = false;
    bool bSavePinIfOrphaned = true;
    bool bIgnoresDefaultValue = false;
    std::vector<std::shared_ptr<PinRecord>> SubPins;
    std::weak_ptr<PinRecord> ParentPin;

    // "Node.Pin", for the edit log.
    std::wstring Label() const;
};

// A pin a node's definition makes.
struct PinSpec
{
    std::wstring Name;
    int32_t Direction = 0;
    std::shared_ptr<PinTypeRecord> Type;
    std::wstring FriendlyName;
    bool bIgnoresDefaultValue = false;
};

enum class ENodeKind
{
    // A node with the pins a test gave it.
    Generic,
    // An event the class overrides (its reference names the class that declares it).
    Event,
    // An event the Blueprint declares itself, or one that implements an interface event (its reference names the
    // interface).
    CustomEvent,
    // An event bound to a delegate of a component of the Blueprint.
    ComponentBoundEvent,
    // The entry node of a function graph: "then" and an output per parameter of the function it names.
    FunctionEntry,
    // A node that binds an event to a multicast delegate: "execute", "then", "self" and the input "Delegate".
    AddDelegate,
    // A node that unbinds an event from a multicast delegate, with the pins of an add-delegate node.
    RemoveDelegate,
    // A node that calls a multicast delegate: "execute", "then", "self" and an input per parameter of its signature.
    CallDelegate,
    // A node that removes every binding of a multicast delegate: "execute", "then" and "self".
    ClearDelegate,
    // A node that binds an event the editor made with it (a custom event of the delegate's signature) to a multicast
    // delegate; an add-delegate node with its pins.
    AssignDelegate,
    // A node that makes a delegate of a function of the Blueprint.
    CreateDelegate,
    // The object running the graph: the output "self", typed as the Blueprint's class.
    Self,
    // Get and set nodes of a variable; the value pin is named after the member.
    VariableGet,
    VariableSet,
    BreakStruct,
    MakeStruct,
    SetFieldsInStruct,
    MacroInstance,
    // A user construction script node that adds a component.
    AddComponent,
    // The result node of a function graph: "execute" and an input per output parameter of the function it names.
    FunctionResult,
    // Calls of the function the reference names: "execute", "then" (unless the function is pure), "self" ("Target",
    // unless it is static), an input per input parameter, an output per output parameter and "ReturnValue".
    // Parameters the function's "ArrayParm" or "ArrayTypeDependentParams" metadata names take the node's wildcard
    // type. A call of a parent's implementation, of an array function, and an interface message.
    CallFunction,
    CallParentFunction,
    CallArrayFunction,
    Message,
    // Enum nodes of the node's enum: a switch ("execute", "Selection", an exec output per enumerator named after
    // it and showing its display name), a loop ("execute", "LoopBody", "EnumValue", "Completed"), a select
    // ("Index", an option per enumerator, "ReturnValue"; options "Option 0" and "Option 1" without an enum), a byte
    // cast ("Byte", "ReturnValue") and an equality ("A", "B", "ReturnValue").
    SwitchEnum,
    ForEachElementInEnum,
    Select,
    CastByteToEnum,
    EnumEquality,
    // A cast to the node's class: "execute", "then", "CastFailed", "Object" and "As<class without _C>".
    DynamicCast,
    // A node that spawns an actor of the class its input "Class" names (its default, or the class of what is linked
    // to it): "execute", "then", "Class", an input per property of that class exposed on spawn (metadata
    // "ExposeOnSpawn"), the class's own before its parents', named after the property, and "ReturnValue".
    SpawnActor
};

// What a node refers to: an event's or a function entry's function, a variable node's variable. Shared with the
// reference handles the editor hands out, so that setting a member changes the node.
struct MemberReferenceRecord
{
    std::wstring MemberName;
    // The function of a local variable.
    std::wstring ScopeName;
    bool bLocalScope = false;
    // The member belongs to the class of the Blueprint that holds the node.
    bool bSelfContext = false;
    std::weak_ptr<ClassRecord> ParentClass;
    // The identity of a local variable.
    Quorify::FHostGuid Guid;
};

std::shared_ptr<MemberReferenceRecord> MakeMemberReference(std::wstring MemberName,
                                                           std::shared_ptr<ClassRecord> ParentClass = nullptr,
                                                           bool bSelfContext = false);

// The description of one Blueprint variable (or of a function's local variable).
struct VariableDescriptionRecord
{
    std::wstring VarName;
    // Empty when the variable has none.
    std::wstring DefaultValue;
    // A Blueprint variable is a member of the generated class: its type is that member's.
    std::weak_ptr<PropertyRecord> Property;
    // A local variable's own type (a wildcard when none is given).
    std::shared_ptr<PinTypeRecord> VarType;
    Quorify::FHostGuid Guid;
};

// A pin the user added to an editable node (custom events, macro instances); the node's pin shares its type.
struct UserPinRecord
{
    std::wstring Name;
    int32_t Direction = 1;
    std::shared_ptr<PinTypeRecord> Type;
    std::wstring DefaultValue;
};

// One node; its outer is the graph.
struct NodeRecord : EngineObject
{
    ENodeKind Kind = ENodeKind::Generic;
    std::wstring Comment;
    // Pins in pin order; sub-pins follow their parent, orphaned pins come last.
    std::vector<std::shared_ptr<PinRecord>> Pins;
    // The pins a test added to the node's definition, after the pins of its kind.
    std::vector<PinSpec> Definition;
    bool bDisableOrphanPinSaving = false;
    // Events: the function the node stands for (custom events: their own name); create-delegate nodes: the bound
    // function.
    std::wstring FunctionName;
    // Events and function entries: their function; variable nodes: their variable; multicast-delegate nodes: their
    // delegate (whose class types their "self" pin).
    std::shared_ptr<MemberReferenceRecord> Reference;
    // Variable nodes: the type of the value pin; without one, the type of the member the reference names.
    std::shared_ptr<PinTypeRecord> VariableType;
    // Function entries: the function's local variables.
    std::vector<std::shared_ptr<VariableDescriptionRecord>> LocalVariables;
    // Component-bound events: the component variable and its delegate property.
    std::wstring ComponentPropertyName;
    std::wstring DelegatePropertyName;
    // Multicast-delegate nodes: the delegate property and its signature; either may be missing.
    std::weak_ptr<PropertyRecord> DelegateProperty;
    std::weak_ptr<FunctionRecord> DelegateSignature;
    // Add-component nodes: the template the node adds.
    std::weak_ptr<EngineObject> ComponentTemplate;
    // Enum nodes: their enum; casts: their class; struct nodes: their struct.
    std::weak_ptr<EngineObject> TypeObject;
    // Select nodes: the type of their options and result; calls: the type their wildcard parameters took. Empty:
    // a wildcard.
    std::shared_ptr<PinTypeRecord> WildcardType;
    // Struct nodes: which members show as pins, and the struct the list was made for (a rebuild for another
    // struct resets the list: every member shows).
    std::vector<Quorify::FOptionalPinRecord> ShowPins;
    std::weak_ptr<EngineObject> ShowPinsStruct;
    // Custom events and macro instances: the pins the user added, after the pins of the kind. Function entries and
    // results: the user-defined pins they keep besides the pins of their function (those the function gives show
    // once).
    std::vector<std::shared_ptr<UserPinRecord>> UserPins;
    // Where the editor shows the node, and its height.
    int32_t PosX = 0;
    int32_t PosY = 0;
    int32_t Height = 96;
    // Three values of how the editor shows the node, which a replacement copies.
    int32_t PresentationValue = 0;
    bool bPresentationFlagA = false;
    bool bPresentationFlagB = false;
    // Function entries: the flag that admits the function to a native implementation.
    bool bEntryFlag = true;
    // Function entries and results: the function their pins were made for. A rebuild for another function gives
    // the pins of that function's parameters their own (empty) defaults.
    std::weak_ptr<FunctionRecord> PinsFunction;

    // The first pin of that name and direction (2: any), or empty.
    std::shared_ptr<PinRecord> FindPin(const std::wstring& PinName, int32_t Direction = 2) const;
    // True for an event that implements a function of an interface.
    bool ImplementsInterface() const;
    // The function a function entry's reference names, or empty.
    std::shared_ptr<FunctionRecord> ReferencedFunction() const;
    // Multicast-delegate nodes: the delegate as the editor resolves it, the member of the class the reference names
    // (its own Blueprint's class for a self member); the property the node was made with stands while the reference
    // names the class that declares it; empty for a node the editor cannot resolve. Its signature: that property's,
    // else the signature the node was made with.
    std::shared_ptr<PropertyRecord> ResolvedDelegate() const;
    std::shared_ptr<FunctionRecord> ResolvedDelegateSignature() const;
    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// A graph; its outer is the Blueprint (a sub-graph's, the graph above it).
struct GraphRecord : EngineObject
{
    // Held weakly (a node's outer is its graph); the scenario's registry keeps them.
    std::vector<std::weak_ptr<NodeRecord>> Nodes;
    std::vector<std::weak_ptr<GraphRecord>> SubGraphs;
    // The graph was taken out of its Blueprint.
    bool bRemovedFromBlueprint = false;

    // The nodes the graph holds, in order.
    std::vector<std::shared_ptr<NodeRecord>> LiveNodes() const;
    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// The description of one interface a Blueprint implements: the interface and the graphs of its functions.
struct InterfaceDescriptionRecord
{
    std::weak_ptr<ClassRecord> InterfaceClass;
    std::vector<std::weak_ptr<GraphRecord>> Graphs;
};

// Editing, as the editor and its schema do it.
namespace GraphEdit
{
// The pin type a property gives a pin: its element's type for arrays and sets (container kind 1 and 2), its key's
// type and value type for maps (kind 3).
std::shared_ptr<PinTypeRecord> PinTypeOfProperty(const PropertyRecord& Property);
// The same type as the editor hands out the type of a variable or parameter: edits go through to the property.
std::shared_ptr<PinTypeRecord> EditablePinTypeOf(const std::shared_ptr<PropertyRecord>& Property);
// The pins of the node kinds that reference updating works on (Objects/GraphNodeKinds.cpp): calls, function
// results, enum nodes, casts, struct nodes and macro instances.
void AppendKindPins(const NodeRecord& Node, std::vector<PinSpec>& Specs);
// What a node of those kinds takes from its old pins and lists before its pins are rebuilt: a select's option
// type, an equality's enum, a struct node's list of shown members.
void PrepareRebuild(NodeRecord& Node);
// The editor's follow-up of a rebuild: a call's wildcard parameters take the type of the pins they are linked to.
void AfterRebuild(NodeRecord& Node);
// The name the editor knows a type by in pin names (its redirect, else its name).
std::wstring RedirectedName(const std::wstring& Name);
// A function's parameter that a call gives out (its return value, an output not passed by reference).
bool IsOutputParameter(const PropertyRecord& Parameter);
bool IsParameter(const PropertyRecord& Parameter);
// Every pin the node's definition makes, in pin order: the pins of its kind, then those of its member or
// signature, then the pins a test added.
std::vector<PinSpec> DefinitionOf(const NodeRecord& Node);
// The node's user-defined pins that the specs do not already give (by name and direction).
void AppendUserPins(const NodeRecord& Node, std::vector<PinSpec>& Specs);
// True for the entry and result nodes of function graphs.
bool IsTerminator(const NodeRecord& Node);
// The class a spawn node spawns: what is linked to its input "Class", else that pin's default object; empty when
// it names none.
std::shared_ptr<ClassRecord> SpawnClassOf(const NodeRecord& Node);
// Makes the node's pins from its definition (a new node has none).
void AllocateDefaultPins(const std::shared_ptr<NodeRecord>& Node);
std::shared_ptr<PinRecord> AddPin(const std::shared_ptr<NodeRecord>& Node, const PinSpec& Spec);
void Link(const std::shared_ptr<PinRecord>& First, const std::shared_ptr<PinRecord>& Second);
void BreakAllLinks(const std::shared_ptr<PinRecord>& Pin);
// Breaks the one link between the two pins, on both.
void BreakLinkBetween(const std::shared_ptr<PinRecord>& First, const std::shared_ptr<PinRecord>& Second);
// The schema's test: opposite directions, different nodes and compatible types.
bool CanConnect(const PinRecord& First, const PinRecord& Second);
// A pin the schema lets hold one link only: an input that carries a value (data, object, delegate), and an
// execution output. Connecting another pin to it replaces its link.
bool TakesOneLink(const PinRecord& Pin);
// Sub-pins named "<Pin>_<Member>" for each member of the pin's struct, after the pin; the pin's links break.
void SplitPin(const std::shared_ptr<PinRecord>& Pin);
// Drops the pin's sub-pins (and theirs) with their links.
void RecombinePin(const std::shared_ptr<PinRecord>& Pin);
// Rebuilds the node's pins from its definition. A new pin takes the links, defaults and split state of the old
// pin of its name and direction; an old pin without successor stays as an orphan while it has links and orphan
// saving is on for it and its node; every other old pin is trashed.
void ReconstructNode(const std::shared_ptr<NodeRecord>& Node);
// Breaks every link of the node, takes it out of its graph and marks it destroyed.
void DestroyNode(const std::shared_ptr<NodeRecord>& Node);
// A new node of that kind and name in the graph, kept by the registry; it has no pins until AllocateDefaultPins.
std::shared_ptr<NodeRecord> AddNode(ObjectRegistry& Registry, const std::shared_ptr<GraphRecord>& Graph,
                                    ENodeKind Kind, const std::wstring& Name);
// New takes Old's place in its graph and the links, defaults and split state of each of Old's pins by name and
// direction; Old leaves the graph (it is not destroyed) with the links no pin of New took.
void ReplaceNode(const std::shared_ptr<NodeRecord>& Old, const std::shared_ptr<NodeRecord>& New);
// What the editor does when a link of a create-delegate node changes: it checks the bound function against the
// new link and drops it (the node is set up again by whoever links it).
void OnConnectionListChanged(NodeRecord& Node);
} // namespace GraphEdit
} // namespace StandIn
