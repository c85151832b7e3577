/*
 * Implements the test-facing handles. Each Ref holds a shared record, and its chainable setters
 * either write straight to that record or go through LiveGraphEdit. In and Out add a pin and also
 * record it in the node's Definition, so ReconstructNode makes those pins again. VariableNode's
 * value pin is only added, because reconstruction derives it from the node's Reference. Graphs
 * hold nodes weakly, so nodes and graphs are kept alive in the scenario's object registry.
 */
#include "StandInHost/Editor/LiveGraphBuilder.h"

#include "StandInHost/Editor/LiveGraphWrappers.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"

#include <stdexcept>

namespace StandIn
{
LivePinRef& LivePinRef::LinkTo(const LivePinRef& Other)
{
    // Links without the schema's CanConnect or refusal checks, so a test can build links the
    // schema would refuse.
    LiveGraphEdit::Link(Data, Other.Data);
    return *this;
}

LivePinRef& LivePinRef::Default(const std::wstring& Text)
{
    // Writes the field without logging, unlike LivePin::SetDefaultValue.
    Data->DefaultValue = Text;
    return *this;
}

LivePinRef& LivePinRef::TextDefault(const std::wstring& Text)
{
    Data->DefaultTextValue = Text;
    return *this;
}

LivePinRef& LivePinRef::DefaultObject(const std::shared_ptr<EngineObject>& Object)
{
    Data->DefaultObject = Object;
    return *this;
}

LivePinRef& LivePinRef::Orphaned()
{
    // Only sets the flag; the pin keeps its place and its links.
    Data->bOrphaned = true;
    return *this;
}

LivePinRef& LivePinRef::IgnoresDefault()
{
    // Sets only the pin's flag. The Definition's spec keeps false, so a reconstructed pin loses
    // it.
    Data->bIgnoresDefaultValue = true;
    return *this;
}

LivePinRef& LivePinRef::Split()
{
    // The pin's existing links break, so call Split before linking its sub-pins.
    LiveGraphEdit::SplitPin(Data);
    return *this;
}

LivePinRef LivePinRef::Sub(const std::wstring& MemberName) const
{
    for (const std::shared_ptr<LivePinRecord>& Sub : Data->SubPins)
    {
        // Members of user-defined structs carry their GUID-suffixed names.
        if (Sub->Name == Data->Name + L"_" + MemberName || Sub->Name.starts_with(Data->Name + L"_" + MemberName + L"_"))
        {
            return LivePinRef(Sub);
        }
    }
    throw std::logic_error("stand-in builder: no such sub-pin");
}

std::shared_ptr<Quorify::IQCW_UEdGraphPin> LivePinRef::Get() const
{
    return WrapLivePin(Data);
}

LivePinRef LiveNodeRef::In(const std::wstring& Name, std::shared_ptr<PinTypeRecord> Type,
                           const std::wstring& FriendlyName)
{
    // A null type becomes a wildcard.
    const PinSpec Spec{Name, 0, Type ? Type : MakePinType(L"wildcard"), FriendlyName, false};
    Data->Definition.push_back(Spec);
    return LivePinRef(LiveGraphEdit::AddPin(Data, Spec));
}

LivePinRef LiveNodeRef::Out(const std::wstring& Name, std::shared_ptr<PinTypeRecord> Type,
                            const std::wstring& FriendlyName)
{
    const PinSpec Spec{Name, 1, Type ? Type : MakePinType(L"wildcard"), FriendlyName, false};
    Data->Definition.push_back(Spec);
    return LivePinRef(LiveGraphEdit::AddPin(Data, Spec));
}

// Looks in either direction and returns the first pin of that name; throws logic_error when there
// is none.
LivePinRef LiveNodeRef::Pin(const std::wstring& Name) const
{
    std::shared_ptr<LivePinRecord> Found = Data->FindPin(Name);
    if (!Found)
    {
        throw std::logic_error("stand-in builder: no such pin");
    }
    return LivePinRef(Found);
}

std::shared_ptr<Quorify::IQCW_UEdGraphNode> LiveNodeRef::Get() const
{
    return WrapAs<Quorify::IQCW_UEdGraphNode>(std::static_pointer_cast<EngineObject>(Data));
}

LiveNodeRef LiveGraphRef::Node(const std::wstring& Name, ELiveNodeKind Kind)
{
    // The graph becomes the node's outer. The registry holds the node strongly, and the graph
    // holds it weakly.
    auto Made = Registry.Keep(MakeRecord<LiveNodeRecord>(Name, Data));
    Made->Kind = Kind;
    Data->Nodes.push_back(Made);
    return LiveNodeRef(Made);
}

LiveNodeRef LiveGraphRef::VariableNode(const std::wstring& Name, bool bSet,
                                       std::shared_ptr<LiveMemberReference> Reference,
                                       std::shared_ptr<PinTypeRecord> ValueType)
{
    LiveNodeRef Made = Node(Name, bSet ? ELiveNodeKind::VariableSet : ELiveNodeKind::VariableGet);
    Made.Record()->Reference = std::move(Reference);
    Made.Record()->VariableType = std::move(ValueType);
    // Reference must not be null. A get node gets an output value pin and a set node an input,
    // added without a Definition entry.
    LiveGraphEdit::AddPin(Made.Record(), PinSpec{Made.Record()->Reference->MemberName, bSet ? 0 : 1,
                                                 Made.Record()->VariableType, std::wstring(), false});
    return Made;
}

std::shared_ptr<Quorify::IQCW_UEdGraph> LiveGraphRef::Get() const
{
    return WrapAs<Quorify::IQCW_UEdGraph>(std::static_pointer_cast<EngineObject>(Data));
}

LiveGraphRef LiveBlueprintRef::Graph(const std::wstring& Name)
{
    // The graph is kept in the registry and appended to the Blueprint's Graphs.
    auto Made = Registry.Keep(MakeRecord<LiveGraphRecord>(Name, Data));
    Data->Graphs.push_back(Made);
    return LiveGraphRef(Registry, Made);
}

LiveGraphRef LiveBlueprintRef::UserConstructionScript()
{
    // Going through Graph also lists it among the Blueprint's graphs.
    LiveGraphRef Made = Graph(L"UserConstructionScript");
    Data->UserConstructionScript = Made.Record();
    return Made;
}

std::shared_ptr<Quorify::IQCW_UBlueprint> LiveBlueprintRef::Get() const
{
    return WrapAs<Quorify::IQCW_UBlueprint>(std::static_pointer_cast<EngineObject>(Data));
}

LiveBlueprintRef LiveGraphBuilder::Blueprint(const std::wstring& Name, const ClassRef& Parent)
{
    // The general builder makes the class "Name_C". The Blueprint record shares the class's outer,
    // and the Blueprint and class then point at each other.
    const ClassRef Class = Build.BlueprintClass(Name + L"_C", Parent);
    auto Made = Scene.Objects.Keep(MakeRecord<EditorBlueprintRecord>(Name, Class.Record()->Outer));
    Made->GeneratedClass = Class.Record();
    Class.Record()->GeneratedBy = Made;
    return LiveBlueprintRef(Scene.Objects, Made);
}

void LiveGraphBuilder::ChildOf(const LiveBlueprintRef& Child, const LiveBlueprintRef& Parent)
{
    // Keyed by the parent's Id; a child added twice is listed twice.
    Scene.Editing.ChildBlueprints[Parent.Record()->Id].push_back(Child.Record());
}

void LiveGraphBuilder::Refers(const std::shared_ptr<EngineObject>& Referencer, const LiveBlueprintRef& Referenced)
{
    // Keyed by the path name of the referenced Blueprint's outermost object.
    Scene.Editor.AssetReferencers[Referenced.Record()->Outermost().PathName()].push_back(Referencer);
}
} // namespace StandIn
