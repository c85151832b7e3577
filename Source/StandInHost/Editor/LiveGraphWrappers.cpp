/*
 * Exposes the live graph records through the Quorify editor interfaces. Each wrapper holds a node
 * or pin record, a shared PinTypeRecord or a shared LiveMemberReference, and reads and writes it
 * directly, so a change through one handle shows in every other. LiveNodeRecord::MakeWrapper picks
 * the wrapper class from the node's Kind, and AppendNodesOf keeps the nodes for which WrapAs
 * yields the asked interface. Pins turn back into records through LivePinRecordOf, and editing
 * calls go into LiveGraphEdit and are recorded with LogEdit.
 */
#include "StandInHost/Editor/LiveGraphWrappers.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include <algorithm>

namespace StandIn
{
using namespace Quorify;

namespace
{
class LivePinMemberReference final : public DefaultFPinMemberReference
{
public:
    explicit LivePinMemberReference(std::wstring InName) : Name(std::move(InName)) {}

    // Only another LivePinMemberReference with the same name is equal; references of any other
    // class never are.
    bool Equals(std::shared_ptr<const IQCW_FPinMemberReference> Other) const override
    {
        const auto* OtherReference = dynamic_cast<const LivePinMemberReference*>(Other.get());
        return OtherReference != nullptr && OtherReference->Name == Name;
    }

private:
    std::wstring Name;
};

class LiveTerminalType final : public DefaultFEdGraphTerminalType
{
public:
    explicit LiveTerminalType(std::shared_ptr<PinTypeRecord> InType) : Type(std::move(InType)) {}

    std::shared_ptr<IQCW_UObject> GetTerminalSubCategoryObject() const override
    {
        // Reads the map value type from the shared PinTypeRecord, and equality compares only that
        // object.
        return Wrap(Type->ValueTypeObject.lock());
    }
    bool Equals(std::shared_ptr<const IQCW_FEdGraphTerminalType> Other) const override
    {
        const auto* OtherType = dynamic_cast<const LiveTerminalType*>(Other.get());
        return OtherType != nullptr && OtherType->Type->ValueTypeObject.lock() == Type->ValueTypeObject.lock();
    }

private:
    std::shared_ptr<PinTypeRecord> Type;
};

class LivePinType final : public DefaultFEdGraphPinType
{
public:
    // Every getter reads the shared PinTypeRecord, so later changes to it show through handles
    // already handed out.
    explicit LivePinType(std::shared_ptr<PinTypeRecord> InType) : Type(std::move(InType)) {}

    std::wstring GetPinCategory() const override { return Type->Category; }
    std::shared_ptr<IQCW_UObject> GetPinSubCategoryObject() const override
    {
        return Wrap(Type->SubCategoryObject.lock());
    }
    std::shared_ptr<IQCW_FEdGraphTerminalType> GetPinValueType() const override
    {
        // A new terminal type on each call, viewing the same record.
        return std::make_shared<LiveTerminalType>(Type);
    }
    // The count lives on the shared record, so it sums the retains made through every pin that
    // uses the type.
    void Retain() override { ++Type->RetainCount; }
    std::wstring GetPinSubCategory() const override { return Type->SubCategory; }
    bool GetFlag() const override { return Type->bFlag; }
    int32_t GetKind() const override { return Type->Kind; }
    std::shared_ptr<IQCW_FPinMemberReference> GetMemberReference() const override
    {
        // A new reference on each call, built from MemberName; two such references are equal when
        // their names match.
        return std::make_shared<LivePinMemberReference>(Type->MemberName);
    }

private:
    std::shared_ptr<PinTypeRecord> Type;
};

class LiveSchema final : public DefaultUEdGraphSchema_K2
{
public:
    using DefaultUEdGraphSchema_K2::DefaultUEdGraphSchema_K2;

    bool TryCreateConnection(std::shared_ptr<IQCW_UEdGraphPin> PinA, std::shared_ptr<IQCW_UEdGraphPin> PinB) const override
    {
        const std::shared_ptr<LivePinRecord> A = LivePinRecordOf(PinA);
        const std::shared_ptr<LivePinRecord> B = LivePinRecordOf(PinB);
        // Pins of other implementations are refused without a log entry.
        if (!A || !B)
        {
            return false;
        }
        const std::shared_ptr<LiveNodeRecord> NodeA = A->OwningNode.lock();
        const std::shared_ptr<LiveNodeRecord> NodeB = B->OwningNode.lock();
        const auto& Refusing = CurrentEditor().NodesRefusingConnections;
        // Refuses when either node's Id is in the editor's NodesRefusingConnections or when
        // CanConnect fails. The argument order only changes the log text, because CanConnect finds
        // the output by direction.
        const bool bRefused = (NodeA && Refusing.contains(NodeA->Id)) || (NodeB && Refusing.contains(NodeB->Id));
        if (bRefused || !LiveGraphEdit::CanConnect(*A, *B))
        {
            LogEdit(L"TryCreateConnection refused:" + A->Label() + L"->" + B->Label());
            return false;
        }
        LiveGraphEdit::Link(A, B);
        LogEdit(L"TryCreateConnection:" + A->Label() + L"->" + B->Label());
        return true;
    }
    // The bool is ignored. The split is logged even when LiveGraphEdit::SplitPin left the pin
    // unchanged, for example when it was already split or is not a struct pin.
    void SplitPin(std::shared_ptr<IQCW_UEdGraphPin> Pin, bool) const override
    {
        if (const std::shared_ptr<LivePinRecord> Record = LivePinRecordOf(Pin))
        {
            LiveGraphEdit::SplitPin(Record);
            LogEdit(L"SplitPin:" + Record->Label());
        }
    }
    // Logged even when the pin had no sub-pins.
    void RecombinePin(std::shared_ptr<IQCW_UEdGraphPin> Pin) const override
    {
        if (const std::shared_ptr<LivePinRecord> Record = LivePinRecordOf(Pin))
        {
            LiveGraphEdit::RecombinePin(Record);
            LogEdit(L"RecombinePin:" + Record->Label());
        }
    }
};

class LiveMemberReferenceHandle final : public DefaultFMemberReference
{
public:
    // The reference is shared with the node, so renaming it here changes what GetVarName and
    // GetValuePin look up.
    explicit LiveMemberReferenceHandle(std::shared_ptr<LiveMemberReference> InReference)
        : Reference(std::move(InReference))
    {
    }

    std::wstring GetMemberName() const override { return Reference->MemberName; }
    std::wstring GetMemberNameString() const override { return Reference->MemberName; }
    std::shared_ptr<IQCW_UClass> GetMemberParentClass() const override
    {
        return WrapAs<IQCW_UClass>(Reference->ParentClass);
    }
    bool IsSelfContext() const override { return Reference->bSelfContext; }
    std::wstring GetMemberScopeName() const override { return Reference->ScopeName; }
    bool IsLocalScope() const override { return Reference->bLocalScope; }
    // As the editor: the member becomes one of that class, no longer of the Blueprint's own class.
    void SetExternalMember(const std::wstring& Name, std::shared_ptr<IQCW_UClass> ParentClass) override
    {
        Reference->MemberName = Name;
        Reference->ScopeName.clear();
        Reference->bLocalScope = false;
        Reference->bSelfContext = false;
        Reference->ParentClass = std::dynamic_pointer_cast<ClassRecord>(
            std::const_pointer_cast<EngineObject>(ParentClass ? RecordHandleOf(*ParentClass) : nullptr));
        LogEdit(L"SetExternalMember:" + Name);
    }
    // The GUID is ignored and ParentClass is left as it was.
    void SetLocalMember(const std::wstring& Name, const std::wstring& ScopeName, const FHostGuid&) override
    {
        Reference->MemberName = Name;
        Reference->ScopeName = ScopeName;
        Reference->bLocalScope = true;
        Reference->bSelfContext = false;
        LogEdit(L"SetLocalMember:" + Name + L"@" + ScopeName);
    }
    std::shared_ptr<IQCW_FProperty> ResolveMember(std::shared_ptr<IQCW_UClass> Class) const override
    {
        // A local member never resolves to a property. A self-context member looks in the record
        // of the class passed in, any other member looks in ParentClass, and a scope that is not a
        // StructRecord gives null.
        if (Reference->bLocalScope)
        {
            return nullptr;
        }
        std::shared_ptr<const EngineObject> Scope =
            Reference->bSelfContext ? (Class ? RecordHandleOf(*Class) : nullptr) : Reference->ParentClass.lock();
        const auto* Struct = dynamic_cast<const StructRecord*>(Scope.get());
        return Struct ? WrapProperty(Struct->FindProperty(Reference->MemberName)) : nullptr;
    }

private:
    static std::shared_ptr<const EngineObject> RecordHandleOf(const IQCW_UObject& Wrapper)
    {
        const auto* Own = dynamic_cast<const Object*>(&Wrapper);
        return Own ? Own->GetRecord() : nullptr;
    }

    std::shared_ptr<LiveMemberReference> Reference;
};

template <typename Base>
class LiveVariableNodeWrapper : public LiveNodeWrapper<Base>
{
public:
    using LiveNodeWrapper<Base>::LiveNodeWrapper;

    std::wstring GetVarName() const override { return this->Self()->Reference->MemberName; }
    std::shared_ptr<IQCW_UEdGraphPin> GetValuePin() const override
    {
        // Finds the pin named after the member, in either direction. After a rename, this gives
        // null until ReconstructNode makes a pin of the new name.
        return WrapLivePin(this->Self()->FindPin(GetVarName()));
    }
    std::shared_ptr<IQCW_FMemberReference> GetVariableReference() const override
    {
        return std::make_shared<LiveMemberReferenceHandle>(this->Self()->Reference);
    }
};

class LiveNode final : public LiveNodeWrapper<DefaultUK2Node>
{
public:
    using LiveNodeWrapper::LiveNodeWrapper;
};

class LiveVariableGetNode final : public LiveVariableNodeWrapper<DefaultUK2Node_Variable>
{
public:
    using LiveVariableNodeWrapper::LiveVariableNodeWrapper;
};

class LiveVariableSetNode final : public LiveVariableNodeWrapper<DefaultUK2Node_VariableSet>
{
public:
    using LiveVariableNodeWrapper::LiveVariableNodeWrapper;
};

class LiveBreakStructNode final : public LiveNodeWrapper<DefaultUK2Node_BreakStruct>
{
public:
    using LiveNodeWrapper::LiveNodeWrapper;
};

class LiveMakeStructNode final : public LiveNodeWrapper<DefaultUK2Node_MakeStruct>
{
public:
    using LiveNodeWrapper::LiveNodeWrapper;
};

class LiveSetFieldsInStructNode final : public LiveNodeWrapper<DefaultUK2Node_SetFieldsInStruct>
{
public:
    using LiveNodeWrapper::LiveNodeWrapper;
};

class LiveMacroInstanceNode final : public LiveNodeWrapper<DefaultUK2Node_MacroInstance>
{
public:
    using LiveNodeWrapper::LiveNodeWrapper;
};

class LiveCreateDelegateNode final : public LiveNodeWrapper<DefaultUK2Node_CreateDelegate>
{
public:
    using LiveNodeWrapper::LiveNodeWrapper;

    std::wstring GetFunctionName() const override { return Self()->FunctionName; }
    // Stores the name and logs it; HandleAnyChange only logs.
    void SetFunction(const std::wstring& Name) override
    {
        Self()->FunctionName = Name;
        LogEdit(L"SetFunction:" + Self()->Name + L"=" + Name);
    }
    void HandleAnyChange(bool bForceModify) override
    {
        LogEdit(L"HandleAnyChange:" + Self()->Name + (bForceModify ? L"=true" : L"=false"));
    }
};

class LiveFunctionEntryNode final : public LiveNodeWrapper<DefaultUK2Node_FunctionEntry>
{
public:
    using LiveNodeWrapper::LiveNodeWrapper;

    std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> GetLocalVariables() const override
    {
        std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> Variables;
        for (const std::shared_ptr<VariableDescriptionRecord>& Variable : Self()->LocalVariables)
        {
            // Each call makes new descriptions over the node's shared variable records.
            Variables.push_back(std::make_shared<VariableDescription>(Variable));
        }
        return Variables;
    }
    std::shared_ptr<IQCW_FMemberReference> GetFunctionReference() const override
    {
        return std::make_shared<LiveMemberReferenceHandle>(Self()->Reference);
    }
};

class LiveAddComponentNode final : public LiveNodeWrapper<DefaultUK2Node_AddComponent>
{
public:
    using LiveNodeWrapper::LiveNodeWrapper;

    std::shared_ptr<IQCW_UActorComponent> GetTemplateFromNode() const override
    {
        return WrapAs<IQCW_UActorComponent>(Self()->ComponentTemplate.lock());
    }
};

template <typename Interface>
void AppendNodesOf(const LiveGraphRecord& Graph, QRFY_TArray<std::shared_ptr<Interface>>& OutNodes)
{
    for (const std::shared_ptr<LiveNodeRecord>& Node : Graph.LiveNodes())
    {
        // Keeps only the nodes that WrapAs can give as Interface, in graph order.
        if (std::shared_ptr<Interface> Typed = WrapAs<Interface>(Node))
        {
            OutNodes.Add(Typed);
        }
    }
}
} // namespace

std::shared_ptr<IQCW_UObject> LiveNodeRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    // Generic, and any value the switch does not list, gets the plain K2 node wrapper.
    switch (Kind)
    {
    case ELiveNodeKind::VariableGet: return std::make_shared<LiveVariableGetNode>(Self);
    case ELiveNodeKind::VariableSet: return std::make_shared<LiveVariableSetNode>(Self);
    case ELiveNodeKind::BreakStruct: return std::make_shared<LiveBreakStructNode>(Self);
    case ELiveNodeKind::MakeStruct: return std::make_shared<LiveMakeStructNode>(Self);
    case ELiveNodeKind::SetFieldsInStruct: return std::make_shared<LiveSetFieldsInStructNode>(Self);
    case ELiveNodeKind::CreateDelegate: return std::make_shared<LiveCreateDelegateNode>(Self);
    case ELiveNodeKind::MacroInstance: return std::make_shared<LiveMacroInstanceNode>(Self);
    case ELiveNodeKind::FunctionEntry: return std::make_shared<LiveFunctionEntryNode>(Self);
    case ELiveNodeKind::AddComponent: return std::make_shared<LiveAddComponentNode>(Self);
    case ELiveNodeKind::Generic: break;
    }
    return std::make_shared<LiveNode>(Self);
}

std::shared_ptr<IQCW_UObject> LiveGraphRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<LiveGraph>(Self);
}

std::shared_ptr<IQCW_UEdGraphPin> WrapLivePin(const std::shared_ptr<LivePinRecord>& Record)
{
    // A null record gives a null wrapper. Each call makes a new wrapper, so compare pins with
    // Equals (by Id), not by pointer.
    return Record ? std::make_shared<LivePin>(Record) : nullptr;
}

std::shared_ptr<LivePinRecord> LivePinRecordOf(const std::shared_ptr<const IQCW_UEdGraphPin>& Pin)
{
    // Null for pins of any other implementation.
    const auto* Own = dynamic_cast<const LivePin*>(Pin.get());
    return Own ? Own->GetRecord() : nullptr;
}

std::shared_ptr<LiveNodeRecord> LiveNodeRecordOf(const std::shared_ptr<const IQCW_UObject>& Node)
{
    const auto* Own = dynamic_cast<const Object*>(Node.get());
    return Own ? std::dynamic_pointer_cast<LiveNodeRecord>(Own->GetRecord()) : nullptr;
}

void LogPinConnectionListChanged(const LiveNodeRecord& Node, const std::shared_ptr<IQCW_UEdGraphPin>& Pin)
{
    const std::shared_ptr<LivePinRecord> Record = LivePinRecordOf(Pin);
    LogEdit(L"PinConnectionListChanged:" + Node.Name + L"." + (Record ? Record->Name : std::wstring(L"?")));
}

void LogPostReconstructNode(const LiveNodeRecord& Node)
{
    LogEdit(L"PostReconstructNode:" + Node.Name);
}

void RemoveLivePin(const std::shared_ptr<LiveNodeRecord>& Node, const std::shared_ptr<IQCW_UEdGraphPin>& Pin)
{
    const std::shared_ptr<LivePinRecord> Record = LivePinRecordOf(Pin);
    // Does nothing, and logs nothing, unless the pin is one of the node's pins.
    if (!Record || std::find(Node->Pins.begin(), Node->Pins.end(), Record) == Node->Pins.end())
    {
        return;
    }
    // Recombining first removes and trashes the pin's sub-pins before the pin itself goes.
    LiveGraphEdit::RecombinePin(Record);
    LiveGraphEdit::BreakAllLinks(Record);
    std::erase(Node->Pins, Record);
    Record->bTrashed = true;
    LogEdit(L"RemovePin:" + Node->Name + L"." + Record->Name);
}

std::shared_ptr<IQCW_UClass> BlueprintClassOfNode(const LiveNodeRecord& Node)
{
    // Walks from the node to its graph and from the graph to its Blueprint; null when either outer
    // is missing or is not a BlueprintRecord.
    const std::shared_ptr<EngineObject> Graph = Node.Outer;
    const auto* Blueprint = Graph ? dynamic_cast<const BlueprintRecord*>(Graph->Outer.get()) : nullptr;
    return Blueprint ? WrapAs<IQCW_UClass>(Blueprint->GeneratedClass) : nullptr;
}

// LiveGraph

void LiveGraph::GetSubGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>&) const
{
}

void LiveGraph::GetNodes(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes);
}

bool LiveGraph::ContainsNode(std::shared_ptr<const IQCW_UEdGraphNode> Node) const
{
    // Compares records, so a destroyed node, which has left Nodes, is no longer contained.
    const std::shared_ptr<LiveNodeRecord> Record = LiveNodeRecordOf(Node);
    const std::vector<std::shared_ptr<LiveNodeRecord>> Nodes = Data().LiveNodes();
    return Record && std::find(Nodes.begin(), Nodes.end(), Record) != Nodes.end();
}

void LiveGraph::GetVariableNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Variable>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes);
}

void LiveGraph::GetFunctionEntryNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes);
}

void LiveGraph::GetAddComponentNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddComponent>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes);
}

void LiveGraph::RemoveFromBlueprint(bool bDontRecompile)
{
    // Only the flag changes and the edit is logged.
    std::static_pointer_cast<LiveGraphRecord>(GetRecord())->bRemovedFromBlueprint = true;
    LogEdit(L"RemoveFromBlueprint:" + GetRecord()->Name + (bDontRecompile ? L"=true" : L"=false"));
}

// LivePin

void LivePin::GetLinkedTo(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>& OutPins) const
{
    // Expired links are skipped.
    for (const std::weak_ptr<LivePinRecord>& Linked : Record->LinkedTo)
    {
        if (const std::shared_ptr<LivePinRecord> Other = Linked.lock())
        {
            OutPins.Add(WrapLivePin(Other));
        }
    }
}

std::shared_ptr<IQCW_UEdGraphNode> LivePin::GetOwningNode() const
{
    return WrapAs<IQCW_UEdGraphNode>(std::static_pointer_cast<EngineObject>(Record->OwningNode.lock()));
}

std::vector<std::shared_ptr<IQCW_UEdGraphPin>> LivePin::GetSubPins() const
{
    std::vector<std::shared_ptr<IQCW_UEdGraphPin>> SubPins;
    for (const std::shared_ptr<LivePinRecord>& Sub : Record->SubPins)
    {
        SubPins.push_back(WrapLivePin(Sub));
    }
    return SubPins;
}

std::shared_ptr<IQCW_FEdGraphPinType> LivePin::GetPinType() const
{
    // Made on first request and cached on the pin, so every call for one pin returns the same
    // handle. Pins made by reconstruction start without one.
    if (!Record->TypeHandle)
    {
        Record->TypeHandle = std::make_shared<LivePinType>(Record->Type);
    }
    return Record->TypeHandle;
}

std::shared_ptr<IQCW_UEdGraphSchema_K2> LivePin::GetSchema() const
{
    // One schema record is made and shared, and each call wraps it in a new LiveSchema.
    static const std::shared_ptr<EngineObject> SchemaRecord = MakeEngineObject(L"EdGraphSchema_K2");
    return std::make_shared<LiveSchema>(SchemaRecord);
}

bool LivePin::Equals(std::shared_ptr<const IQCW_UEdGraphPin> Other) const
{
    const std::shared_ptr<LivePinRecord> OtherRecord = LivePinRecordOf(Other);
    // Pins are equal by Id, so two wrappers of one record are equal.
    return OtherRecord && OtherRecord->Id == Record->Id;
}

void LivePin::MakeLinkTo(std::shared_ptr<IQCW_UEdGraphPin> Other)
{
    // Links without CanConnect or the refusal list, unlike TryCreateConnection; a non-live pin is
    // ignored silently.
    if (const std::shared_ptr<LivePinRecord> OtherRecord = LivePinRecordOf(Other))
    {
        LiveGraphEdit::Link(Record, OtherRecord);
        LogEdit(L"MakeLinkTo:" + Record->Label() + L"->" + OtherRecord->Label());
    }
}

void LivePin::SetDefaultValue(const std::wstring& Value)
{
    Record->DefaultValue = Value;
    LogEdit(L"SetDefaultValue:" + Record->Label() + L"=" + Value);
}

void LivePin::SetDefaultObject(std::shared_ptr<IQCW_UObject> Object)
{
    const auto* Own = dynamic_cast<const StandIn::Object*>(Object.get());
    Record->DefaultObject = Own ? Own->GetRecord() : nullptr;
    LogEdit(L"SetDefaultObject:" + Record->Label() + L"=" + (Object ? Object->GetName() : std::wstring()));
}

void LivePin::SetDefaultTextValue(const std::wstring& Value)
{
    Record->DefaultTextValue = Value;
    LogEdit(L"SetDefaultTextValue:" + Record->Label() + L"=" + Value);
}

bool LivePin::BelongsToNode(std::shared_ptr<const IQCW_UEdGraphNode> Node) const
{
    const std::shared_ptr<LiveNodeRecord> NodeRecord = LiveNodeRecordOf(Node);
    // Orphans count, because they stay in Pins; removed and recombined pins do not.
    return NodeRecord && std::find(NodeRecord->Pins.begin(), NodeRecord->Pins.end(), Record) != NodeRecord->Pins.end();
}

// The bool is ignored.
void LivePin::BreakAllLinks(bool)
{
    LiveGraphEdit::BreakAllLinks(Record);
    LogEdit(L"BreakAllLinks:" + Record->Label());
}
} // namespace StandIn
