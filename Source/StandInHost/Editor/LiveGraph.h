#pragma once

// The editor's graph model for link tracking: graphs of nodes whose pins carry types, defaults and links (kept on
// both pins), split struct pins with their sub-pins, orphaned and trashed pins, node reconstruction from the
// node's definition (links, defaults and split state carried over by pin name) and destroyed nodes.

#include "StandInHost/Objects/EngineObject.h"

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
struct ClassRecord;
struct LiveNodeRecord;
struct VariableDescriptionRecord;

// The type of a pin, shared by the pins the definition gives it to.
struct PinTypeRecord
{
    // "exec", "bool", "int", "real", "string", "struct", "object", "byte", "wildcard" ...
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
};

std::shared_ptr<PinTypeRecord> MakePinType(std::wstring Category, std::shared_ptr<EngineObject> Object = nullptr);

struct LivePinRecord
{
    uint64_t Id = 0;
    std::wstring Name;
    std::wstring FriendlyName;
    // 0 input, 1 output.
    int32_t Direction = 0;
    std::weak_ptr<LiveNodeRecord> OwningNode;
    std::vector<std::weak_ptr<LivePinRecord>> LinkedTo;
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
    std::vector<std::shared_ptr<LivePinRecord>> SubPins;
    std::weak_ptr<LivePinRecord> ParentPin;

    // "Node.Pin", for the edit log.
    std::wstring Label() const;
};

// A pin the node's definition makes.
struct PinSpec
{
    std::wstring Name;
    int32_t Direction = 0;
    std::shared_ptr<PinTypeRecord> Type;
    std::wstring FriendlyName;
    bool bIgnoresDefaultValue = false;
};

enum class ELiveNodeKind
{
    Generic,
    VariableGet,
    VariableSet,
    BreakStruct,
    MakeStruct,
    SetFieldsInStruct,
    CreateDelegate,
    MacroInstance,
    FunctionEntry,
    AddComponent
};

// What a variable node or a function entry refers to; shared with the reference handles the editor hands out.
struct LiveMemberReference
{
    std::wstring MemberName;
    std::wstring ScopeName;
    bool bLocalScope = false;
    bool bSelfContext = false;
    std::weak_ptr<ClassRecord> ParentClass;
};

// One node; its outer is the graph.
struct LiveNodeRecord : EngineObject
{
    ELiveNodeKind Kind = ELiveNodeKind::Generic;
    // Pins in pin order; sub-pins follow their parent, orphaned pins come last.
    std::vector<std::shared_ptr<LivePinRecord>> Pins;
    // The pins reconstruction makes (a variable node adds its value pin, named after its member).
    std::vector<PinSpec> Definition;
    bool bDisableOrphanPinSaving = false;
    // Create-delegate nodes: the bound function.
    std::wstring FunctionName;
    // Variable nodes: the variable; function entries: the function.
    std::shared_ptr<LiveMemberReference> Reference;
    // Variable nodes: the type of the value pin.
    std::shared_ptr<PinTypeRecord> VariableType;
    // Function entries: the function's local variables.
    std::vector<std::shared_ptr<VariableDescriptionRecord>> LocalVariables;
    // Add-component nodes: the template the node adds.
    std::weak_ptr<EngineObject> ComponentTemplate;

    std::shared_ptr<LivePinRecord> FindPin(const std::wstring& PinName, int32_t Direction = 2) const;
    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// A graph; its outer is the Blueprint.
struct LiveGraphRecord : EngineObject
{
    // Held weakly (a node's outer is its graph); the scenario's registry keeps them.
    std::vector<std::weak_ptr<LiveNodeRecord>> Nodes;

    // The nodes the graph holds, in order.
    std::vector<std::shared_ptr<LiveNodeRecord>> LiveNodes() const;
    // The graph was taken out of its Blueprint.
    bool bRemovedFromBlueprint = false;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// Editing, as the editor and its schema do it.
namespace LiveGraphEdit
{
std::shared_ptr<LivePinRecord> AddPin(const std::shared_ptr<LiveNodeRecord>& Node, const PinSpec& Spec);
void Link(const std::shared_ptr<LivePinRecord>& First, const std::shared_ptr<LivePinRecord>& Second);
void BreakAllLinks(const std::shared_ptr<LivePinRecord>& Pin);
// The schema's test: opposite directions, different nodes and compatible types.
bool CanConnect(const LivePinRecord& First, const LivePinRecord& Second);
// Sub-pins named "<Pin>_<Member>" for each member of the pin's struct, after the pin; the pin's links break.
void SplitPin(const std::shared_ptr<LivePinRecord>& Pin);
// Drops the pin's sub-pins (and theirs) with their links.
void RecombinePin(const std::shared_ptr<LivePinRecord>& Pin);
// Rebuilds the node's pins from its definition. A new pin takes the links, defaults and split state of the old
// pin of its name and direction; an old pin without successor stays as an orphan while it has links and orphan
// saving is on for it and its node; every other old pin is trashed.
void ReconstructNode(const std::shared_ptr<LiveNodeRecord>& Node);
// Breaks every link of the node, takes it out of its graph and marks it destroyed.
void DestroyNode(const std::shared_ptr<LiveNodeRecord>& Node);
} // namespace LiveGraphEdit
} // namespace StandIn
