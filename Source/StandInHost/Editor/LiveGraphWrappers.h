/*
 * Adapts the records of the live graph model to the Quorify editor interfaces, so callers work
 * with graphs, nodes and pins while every piece of state stays in the records. LiveGraph reads a
 * LiveGraphRecord. LiveNodeWrapper gives each node kind, chosen by its Base parameter, the same
 * node behaviour. LivePin holds its pin record itself. Lookups wrap what they find through
 * WrapLivePin or WrapAs, and edits go to LiveGraphEdit or to the free functions declared beside
 * the template, which receive the node record.
 */
#pragma once

// Wrappers of the live graph model (Editor/LiveGraph.h): graphs, nodes of each kind, pins, pin types, the schema
// and member references. Every query hands out new wrappers; identity comes from the records.

#include "StandInHost/Defaults/DefaultGraph.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/LiveGraph.h"
#include "StandInHost/Objects/Wrapping.h"

#include "QRFY_TArray.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
// Its callers pass the result of a pin lookup and the lock of a weak parent pin, so the record it
// gets may be empty.
std::shared_ptr<Quorify::IQCW_UEdGraphPin> WrapLivePin(const std::shared_ptr<LivePinRecord>& Record);
// The pin record behind a wrapper of this model, or empty.
std::shared_ptr<LivePinRecord> LivePinRecordOf(const std::shared_ptr<const Quorify::IQCW_UEdGraphPin>& Pin);
std::shared_ptr<LiveNodeRecord> LiveNodeRecordOf(const std::shared_ptr<const Quorify::IQCW_UObject>& Node);

// Wraps a LiveGraphRecord; the query overrides read that record through Data().
class LiveGraph final : public ObjectWrapper<DefaultUEdGraph>
{
public:
    using ObjectWrapper::ObjectWrapper;

    void GetSubGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& InOutGraphs) const override;
    void GetNodes(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphNode>>& OutNodes) const override;
    bool ContainsNode(std::shared_ptr<const Quorify::IQCW_UEdGraphNode> Node) const override;
    void GetVariableNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_Variable>>& OutNodes) const override;
    void GetFunctionEntryNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_FunctionEntry>>& OutNodes) const override;
    void GetAddComponentNodes(
        Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UK2Node_AddComponent>>& OutNodes) const override;
    void RemoveFromBlueprint(bool bDontRecompile) override;

private:
    // Unchecked downcast: the wrapped record must be a LiveGraphRecord.
    const LiveGraphRecord& Data() const { return RecordAs<LiveGraphRecord>(); }
};

// What every node of the model does.
template <typename Base>
class LiveNodeWrapper : public ObjectWrapper<Base>
{
public:
    using ObjectWrapper<Base>::ObjectWrapper;

    // Removal happens in LiveGraphEdit, which receives the node record rather than this wrapper.
    void DestroyNode() override { LiveGraphEdit::DestroyNode(Self()); }
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> FindPin(const std::wstring& Name, int32_t Direction) const override
    {
        // The search runs on the node record, and its result is wrapped as it comes back.
        return WrapLivePin(Self()->FindPin(Name, Direction));
    }
    std::shared_ptr<Quorify::IQCW_UEdGraph> GetGraph() const override
    {
        // A node's graph is the record's Outer, wrapped under the graph interface.
        return WrapAs<Quorify::IQCW_UEdGraph>(this->GetRecord()->Outer);
    }
    // The model keeps no node comment, so this is always empty.
    std::wstring GetNodeComment() const override { return std::wstring(); }
    void GetAllPins(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const override
    {
        // Appends to OutPins without clearing it, one wrapper per record, in the node's own pin
        // order.
        for (const std::shared_ptr<LivePinRecord>& Pin : Self()->Pins)
        {
            OutPins.Add(WrapLivePin(Pin));
        }
    }
    void PinConnectionListChanged(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin) override;
    void ReconstructNode() override { LiveGraphEdit::ReconstructNode(Self()); }
    void PostReconstructNode() override;
    void SetDisableOrphanPinSaving(bool bDisable) override
    {
        // Only the flag on the record changes; the edit log gets the node name with the new value,
        // as "SetDisableOrphanPinSaving:Door=true".
        Self()->bDisableOrphanPinSaving = bDisable;
        LogEdit(L"SetDisableOrphanPinSaving:" + Self()->Name + (bDisable ? L"=true" : L"=false"));
    }
    void RemovePin(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin) override;
    std::shared_ptr<Quorify::IQCW_UClass> GetK2NodeReferencedObject() const override;

protected:
    // A static cast with no check, so every Base used with this template must wrap a
    // LiveNodeRecord.
    std::shared_ptr<LiveNodeRecord> Self() const
    {
        return std::static_pointer_cast<LiveNodeRecord>(this->GetRecord());
    }
};

// The template's out-of-line members below forward to these, passing the node record behind the
// wrapper.
void LogPinConnectionListChanged(const LiveNodeRecord& Node, const std::shared_ptr<Quorify::IQCW_UEdGraphPin>& Pin);
void LogPostReconstructNode(const LiveNodeRecord& Node);
void RemoveLivePin(const std::shared_ptr<LiveNodeRecord>& Node, const std::shared_ptr<Quorify::IQCW_UEdGraphPin>& Pin);
// The generated class of the Blueprint that holds the graph of the node.
std::shared_ptr<Quorify::IQCW_UClass> BlueprintClassOfNode(const LiveNodeRecord& Node);

template <typename Base>
void LiveNodeWrapper<Base>::PinConnectionListChanged(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin)
{
    LogPinConnectionListChanged(*Self(), Pin);
}

template <typename Base>
void LiveNodeWrapper<Base>::PostReconstructNode()
{
    LogPostReconstructNode(*Self());
}

template <typename Base>
void LiveNodeWrapper<Base>::RemovePin(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Pin)
{
    RemoveLivePin(Self(), Pin);
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UClass> LiveNodeWrapper<Base>::GetK2NodeReferencedObject() const
{
    return BlueprintClassOfNode(*Self());
}

// Unlike the graph and node wrappers, it keeps its pin record itself; each getter reads the record
// afresh, so two wrappers of one record see the same state.
class LivePin final : public DefaultUEdGraphPin
{
public:
    explicit LivePin(std::shared_ptr<LivePinRecord> InRecord) : Record(std::move(InRecord)) {}

    const std::shared_ptr<LivePinRecord>& GetRecord() const { return Record; }

    std::wstring GetDefaultValue() const override { return Record->DefaultValue; }
    // The default object is held weakly; once it is gone the lock yields an empty pointer, and
    // that is what Wrap receives.
    std::shared_ptr<Quorify::IQCW_UObject> GetDefaultObject() const override { return Wrap(Record->DefaultObject.lock()); }
    std::wstring GetDefaultTextValue() const override { return Record->DefaultTextValue; }
    std::wstring GetPinFriendlyName() const override { return Record->FriendlyName; }
    bool IsOrphanedPin() const override { return Record->bOrphaned; }
    void GetLinkedTo(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraphPin>>& OutPins) const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphNode> GetOwningNode() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEdGraphPin>> GetSubPins() const override;
    int32_t GetDirection() const override { return Record->Direction; }
    // The friendly name when there is one, else the name.
    std::wstring GetDisplayName() const override
    {
        return Record->FriendlyName.empty() ? Record->Name : Record->FriendlyName;
    }
    std::wstring GetPinName() const override { return Record->Name; }
    std::shared_ptr<Quorify::IQCW_FEdGraphPinType> GetPinType() const override;
    std::shared_ptr<Quorify::IQCW_UEdGraphSchema_K2> GetSchema() const override;
    bool Equals(std::shared_ptr<const Quorify::IQCW_UEdGraphPin> Other) const override;
    // This and HasAnyConnections both read LinkedTo and always return opposite values.
    bool HasNoConnections() const override { return Record->LinkedTo.empty(); }
    void MakeLinkTo(std::shared_ptr<Quorify::IQCW_UEdGraphPin> Other) override;
    void SetDefaultValue(const std::wstring& Value) override;
    void SetDefaultObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;
    void SetDefaultTextValue(const std::wstring& Value) override;
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> GetParentPin() const override
    {
        // The parent link is weak; a pin with no parent, or whose parent is gone, passes an empty
        // record.
        return WrapLivePin(Record->ParentPin.lock());
    }
    // Wraps the same record again rather than handing out this object.
    std::shared_ptr<Quorify::IQCW_UEdGraphPin> AsShared() const override { return WrapLivePin(Record); }
    bool HasAnyConnections() const override { return !Record->LinkedTo.empty(); }
    bool WasTrashed() const override { return Record->bTrashed; }
    std::shared_ptr<Quorify::IQCW_UEdGraphNode> GetOwningNodeUnchecked() const override { return GetOwningNode(); }
    bool IgnoresDefaultValue() const override { return Record->bIgnoresDefaultValue; }
    bool BelongsToNode(std::shared_ptr<const Quorify::IQCW_UEdGraphNode> Node) const override;
    // Only stores the flag; unlike SetDisableOrphanPinSaving on nodes, it logs nothing.
    void SetSavePinIfOrphaned(bool bSave) override { Record->bSavePinIfOrphaned = bSave; }
    void BreakAllLinks(bool bNotifyNodes) override;

private:
    // Shared ownership keeps the record alive at least as long as this wrapper exists.
    std::shared_ptr<LivePinRecord> Record;
};
} // namespace StandIn
