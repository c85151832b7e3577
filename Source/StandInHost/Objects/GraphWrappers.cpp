/*
 * Wraps the host's graph records (pins, pin types, nodes, graphs, member references, variable and
 * interface descriptions, functions) in the interface objects the editor layer calls. Reads go to
 * the records, and edits write into them and are logged with LogEdit. Each wrapper holds a shared
 * pointer to its record and copies nothing, so two wrappers over one record see each other's
 * changes. NodeRecord::MakeWrapper picks the wrapper class from the node's kind. Records are
 * recovered from incoming wrappers by casting them back to this host's own classes, so a wrapper
 * built elsewhere yields no record and the call does nothing or answers false or empty.
 */
#include "StandInHost/Objects/GraphWrappers.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include "Host/QCW_CachedCast.h"

#include <algorithm>
#include <utility>

namespace StandIn
{
using namespace Quorify;

namespace
{
// Gives the record only when the wrapper is one of this host's Object wrappers; any other
// implementation of the interface yields null.
std::shared_ptr<const EngineObject> RecordHandleOf(const IQCW_UObject& Wrapper)
{
    const auto* Own = dynamic_cast<const Object*>(&Wrapper);
    return Own ? Own->GetRecord() : nullptr;
}

// A null wrapper and a foreign wrapper both give null. The const is cast away so setters can store
// the record in their non-const fields.
std::shared_ptr<EngineObject> RecordBehindWrapper(const std::shared_ptr<IQCW_UObject>& Wrapper)
{
    return Wrapper ? std::const_pointer_cast<EngineObject>(RecordHandleOf(*Wrapper)) : nullptr;
}

// Holds only a member name. Two references are equal only when both are of this class and their
// names match exactly.
class PinMemberReference final : public DefaultFPinMemberReference
{
public:
    explicit PinMemberReference(std::wstring InName) : Name(std::move(InName)) {}

    bool Equals(std::shared_ptr<const IQCW_FPinMemberReference> Other) const override
    {
        const auto* OtherReference = dynamic_cast<const PinMemberReference*>(Other.get());
        return OtherReference != nullptr && OtherReference->Name == Name;
    }

private:
    std::wstring Name;
};

// The value half of a pin type, used for a map's values. It shares its PinTypeRecord with the
// PinType that made it, so a write through either shows in both.
class TerminalType final : public DefaultFEdGraphTerminalType
{
public:
    explicit TerminalType(std::shared_ptr<PinTypeRecord> InType) : Type(std::move(InType)) {}

    std::shared_ptr<IQCW_UObject> GetTerminalSubCategoryObject() const override
    {
        // The type object is held weakly, so lock yields null once it is gone.
        return Wrap(Type->ValueTypeObject.lock());
    }
    void SetTerminalSubCategoryObject(std::shared_ptr<IQCW_UObject> Object) override
    {
        Type->ValueTypeObject = RecordBehindWrapper(Object);
        const std::shared_ptr<PropertyRecord> Property = Type->Property.lock();
        // Only a map property with a Value record mirrors the new value type; for other kinds only
        // the pin type record changes.
        if (Property && Property->Kind == EPropertyKind::Map && Property->Value)
        {
            Property->Value->TypeObject = RecordBehindWrapper(Object);
        }
        LogEdit(L"SetTerminalSubCategoryObject:" + (Object ? Object->GetName() : std::wstring(L"None")));
    }
    bool Equals(std::shared_ptr<const IQCW_FEdGraphTerminalType> Other) const override
    {
        const auto* OtherType = dynamic_cast<const TerminalType*>(Other.get());
        // Compares value-type objects by identity after locking. Two types whose objects have both
        // expired compare equal, since both lock to null.
        return OtherType != nullptr && OtherType->Type->ValueTypeObject.lock() == Type->ValueTypeObject.lock();
    }

private:
    std::shared_ptr<PinTypeRecord> Type;
};

class PinType final : public DefaultFEdGraphPinType
{
public:
    explicit PinType(std::shared_ptr<PinTypeRecord> InType) : Type(std::move(InType)) {}

    std::wstring GetPinCategory() const override { return Type->Category; }
    std::shared_ptr<IQCW_UObject> GetPinSubCategoryObject() const override
    {
        return Wrap(Type->SubCategoryObject.lock());
    }
    std::shared_ptr<IQCW_FEdGraphTerminalType> GetPinValueType() const override
    {
        // A new TerminalType over the same record on each call, so callers compare the results
        // with Equals rather than by pointer.
        return std::make_shared<TerminalType>(Type);
    }
    // Counts on the shared record, so every PinType over that record sees the same count.
    void Retain() override { ++Type->RetainCount; }
    std::wstring GetPinSubCategory() const override { return Type->SubCategory; }
    bool GetFlag() const override { return Type->bFlag; }
    int32_t GetKind() const override { return Type->Kind; }
    std::shared_ptr<IQCW_FPinMemberReference> GetMemberReference() const override
    {
        // Built fresh from MemberName on each call; two results compare equal through
        // PinMemberReference::Equals.
        return std::make_shared<PinMemberReference>(Type->MemberName);
    }
    // Every pin and record holding this type sees the change; a variable's or parameter's type retypes it.
    void SetPinSubCategoryObject(std::shared_ptr<IQCW_UObject> Object) override
    {
        // The stored pin type takes the object first, then the property behind it, if that
        // property is still alive.
        Type->SubCategoryObject = RecordBehindWrapper(Object);
        if (const std::shared_ptr<PropertyRecord> Property = Type->Property.lock())
        {
            // A container's element type lives on Inner. For example, an array property with an
            // Inner record has Inner->TypeObject set, while a plain property or a container
            // without Inner has its own TypeObject set.
            const bool bContainer = Property->Kind == EPropertyKind::Array || Property->Kind == EPropertyKind::Set ||
                                    Property->Kind == EPropertyKind::Map;
            (bContainer && Property->Inner ? *Property->Inner : *Property).TypeObject = RecordBehindWrapper(Object);
        }
        LogEdit(L"SetPinSubCategoryObject:" + (Object ? Object->GetName() : std::wstring(L"None")));
    }

private:
    std::shared_ptr<PinTypeRecord> Type;
};

// Keeps no state of its own; Pin::GetSchema makes a new one on each call over one shared record.
class Schema final : public DefaultUEdGraphSchema_K2
{
public:
    using DefaultUEdGraphSchema_K2::DefaultUEdGraphSchema_K2;

    bool TryCreateConnection(std::shared_ptr<IQCW_UEdGraphPin> PinA,
                             std::shared_ptr<IQCW_UEdGraphPin> PinB) const override
    {
        const std::shared_ptr<PinRecord> A = PinRecordOf(PinA);
        const std::shared_ptr<PinRecord> B = PinRecordOf(PinB);
        // A pin from another implementation has no record, so the connection is refused without
        // logging.
        if (!A || !B)
        {
            return false;
        }
        const std::shared_ptr<NodeRecord> NodeA = A->OwningNode.lock();
        const std::shared_ptr<NodeRecord> NodeB = B->OwningNode.lock();
        // The editor state lists node ids that refuse every connection. This check comes before
        // GraphEdit::CanConnect, and either one refuses.
        const auto& Refusing = CurrentEditor().NodesRefusingConnections;
        // A pin whose owning node has expired is not treated as refusing.
        const bool bRefused = (NodeA && Refusing.contains(NodeA->Id)) || (NodeB && Refusing.contains(NodeB->Id));
        if (bRefused || !GraphEdit::CanConnect(*A, *B))
        {
            LogEdit(L"TryCreateConnection refused:" + A->Label() + L"->" + B->Label());
            return false;
        }
        // A pin that holds one link gives up the one it has, and the node at its far end hears of it.
        for (const std::shared_ptr<PinRecord>& Pin : {A, B})
        {
            if (!GraphEdit::TakesOneLink(*Pin))
            {
                continue;
            }
            // Loops over a copy so that BreakLinkBetween may edit Pin->LinkedTo without upsetting
            // the loop.
            for (const std::weak_ptr<PinRecord>& Linked : std::vector(Pin->LinkedTo))
            {
                const std::shared_ptr<PinRecord> Other = Linked.lock();
                // The far node is looked up before the link is broken, while Other still points to
                // it.
                const std::shared_ptr<NodeRecord> OtherNode = Other ? Other->OwningNode.lock() : nullptr;
                // Expired entries are skipped, and a link to A or B itself is kept. If A and B are
                // already linked, that link survives and is linked again below.
                if (Other && Other != A && Other != B)
                {
                    GraphEdit::BreakLinkBetween(Pin, Other);
                    LogEdit(L"BreakLinkTo:" + Pin->Label() + L"->" + Other->Label());
                    if (OtherNode)
                    {
                        GraphEdit::OnConnectionListChanged(*OtherNode);
                    }
                }
            }
        }
        GraphEdit::Link(A, B);
        LogEdit(L"TryCreateConnection:" + A->Label() + L"->" + B->Label());
        // The schema tells both nodes, as the core does after linking pins itself.
        GraphEdit::OnConnectionListChanged(*NodeA);
        GraphEdit::OnConnectionListChanged(*NodeB);
        return true;
    }
    // The boolean argument is not used.
    void SplitPin(std::shared_ptr<IQCW_UEdGraphPin> Pin, bool) const override
    {
        if (const std::shared_ptr<PinRecord> Record = PinRecordOf(Pin))
        {
            GraphEdit::SplitPin(Record);
            LogEdit(L"SplitPin:" + Record->Label());
        }
    }
    // A foreign pin gives no record, and nothing happens.
    void RecombinePin(std::shared_ptr<IQCW_UEdGraphPin> Pin) const override
    {
        if (const std::shared_ptr<PinRecord> Record = PinRecordOf(Pin))
        {
            GraphEdit::RecombinePin(Record);
            LogEdit(L"RecombinePin:" + Record->Label());
        }
    }
};

// A node's reference as the editor hands it out: setting a member changes the node.
class MemberReference final : public DefaultFMemberReference
{
public:
    // Holds the node, not a copy of its reference, so every read and write goes to
    // Node->Reference. The node must already carry a Reference; ReferenceOf makes sure of that
    // before building one.
    explicit MemberReference(std::shared_ptr<NodeRecord> InNode) : Node(std::move(InNode)) {}

    std::shared_ptr<IQCW_UFunction> ResolveFunction() const override
    {
        return WrapAs<IQCW_UFunction>(std::static_pointer_cast<EngineObject>(Node->ReferencedFunction()));
    }
    // Both name getters return the same stored MemberName.
    std::wstring GetMemberName() const override { return Data().MemberName; }
    std::wstring GetMemberNameString() const override { return Data().MemberName; }
    std::shared_ptr<IQCW_UClass> GetMemberParentClass() const override
    {
        return WrapAs<IQCW_UClass>(Data().ParentClass);
    }
    bool IsSelfContext() const override { return Data().bSelfContext; }
    std::wstring GetMemberScopeName() const override { return Data().ScopeName; }
    bool IsLocalScope() const override { return Data().bLocalScope; }
    // The member becomes one of that class, no longer of the Blueprint's own class.
    void SetExternalMember(const std::wstring& Name, std::shared_ptr<IQCW_UClass> ParentClass) override
    {
        Set(Name, std::wstring(), false, false);
        // A class wrapper that is foreign, or whose record is not a ClassRecord, leaves
        // ParentClass empty.
        Data().ParentClass = std::dynamic_pointer_cast<ClassRecord>(
            std::const_pointer_cast<EngineObject>(ParentClass ? RecordHandleOf(*ParentClass) : nullptr));
        LogEdit(L"SetExternalMember:" + Name);
    }
    // The same, as the editor sets a member found in a class.
    void SetExternalMemberFromClass(const std::wstring& Name, std::shared_ptr<IQCW_UClass> Class) override
    {
        Set(Name, std::wstring(), false, false);
        Data().ParentClass = std::dynamic_pointer_cast<ClassRecord>(
            std::const_pointer_cast<EngineObject>(Class ? RecordHandleOf(*Class) : nullptr));
        // Logs "None" when no class is given.
        LogEdit(L"SetExternalMemberFromClass:" + Name + L"@" + (Class ? Class->GetName() : std::wstring(L"None")));
    }
    // The member becomes one of the class of the Blueprint that holds the node.
    void SetSelfMember(const std::wstring& Name) override
    {
        Set(Name, std::wstring(), false, true);
        // No parent class is kept, because a self member is resolved against the class the caller
        // passes to ResolveMember.
        Data().ParentClass.reset();
        LogEdit(L"SetSelfMember:" + Name);
    }
    // The member becomes a local variable (or parameter) of the function the node stands for.
    void SetMemberWithNode(const std::wstring& Name, std::shared_ptr<IQCW_UEdGraphNode> ScopeNode, int32_t) override
    {
        // The trailing integer is not used. A scope node that is foreign or names no function
        // gives an empty scope name.
        const std::shared_ptr<NodeRecord> Scope = NodeRecordOf(ScopeNode);
        const std::shared_ptr<FunctionRecord> Function = Scope ? Scope->ReferencedFunction() : nullptr;
        const std::wstring ScopeName = Function ? Function->Name : std::wstring();
        Set(Name, ScopeName, true, false);
        Data().ParentClass.reset();
        // The stored Guid is reset to a default-constructed value; SetLocalMember is the way to
        // give one.
        Data().Guid = FHostGuid{};
        LogEdit(L"SetMemberWithNode:" + Name + L"@" + ScopeName);
    }
    void SetLocalMember(const std::wstring& Name, const std::wstring& ScopeName, const FHostGuid& Guid) override
    {
        // Unlike SetMemberWithNode, this leaves ParentClass as it was.
        Set(Name, ScopeName, true, false);
        Data().Guid = Guid;
        LogEdit(L"SetLocalMember:" + Name + L"@" + ScopeName);
    }
    std::shared_ptr<IQCW_FProperty> ResolveMember(std::shared_ptr<IQCW_UClass> Class) const override
    {
        // Local members are not found in classes; VariablePropertyOf resolves them through the
        // owning function instead.
        if (Data().bLocalScope)
        {
            return nullptr;
        }
        const std::shared_ptr<const EngineObject> Scope =
            Data().bSelfContext ? (Class ? RecordHandleOf(*Class) : nullptr) : Data().ParentClass.lock();
        // A scope that is not a struct record, or is null, gives no property.
        const auto* Struct = dynamic_cast<const StructRecord*>(Scope.get());
        return Struct ? WrapProperty(Struct->FindProperty(Data().MemberName)) : nullptr;
    }

private:
    // Dereferences Node->Reference without a check; see the precondition on the constructor.
    MemberReferenceRecord& Data() const { return *Node->Reference; }
    // Writes only these four fields. ParentClass and Guid are left to each caller, and each setter
    // handles them differently.
    void Set(const std::wstring& Name, const std::wstring& ScopeName, bool bLocal, bool bSelf) const
    {
        Data().MemberName = Name;
        Data().ScopeName = ScopeName;
        Data().bLocalScope = bLocal;
        Data().bSelfContext = bSelf;
    }

    std::shared_ptr<NodeRecord> Node;
};

// The wrapper for node kinds that no case in NodeRecord::MakeWrapper handles.
class GenericNode final : public NodeWrapper<DefaultUK2Node>
{
public:
    using NodeWrapper::NodeWrapper;
};

// What every event node models: the function it stands for and its member reference.
template <typename Base>
class EventWrapper : public NodeWrapper<Base>
{
public:
    using NodeWrapper<Base>::NodeWrapper;

    std::wstring GetFunctionName() const override { return this->Self()->FunctionName; }
    std::shared_ptr<IQCW_FMemberReference> GetEventReference() const override { return ReferenceOf(this->Self()); }
    void GetUserDefinedPins(QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>>& OutPins) const override
    {
        AppendUserPins(this->Self()->UserPins, OutPins);
    }
    // An event of the parent class's function overrides it; a custom event stands for itself.
    bool IsOverrideFunction() const override { return this->Self()->Kind == ENodeKind::Event; }
    void SetOverrideFunction(bool bOverride) override
    {
        LogEdit(L"SetOverrideFunction:" + this->Self()->Name + (bOverride ? L"=true" : L"=false"));
    }
    // The function the event overrides or the interface function it implements; empty for other custom events.
    std::shared_ptr<IQCW_UFunction> FindEventSignatureFunction() const override
    {
        // A custom event that implements no interface has no signature, and this returns null.
        if (!IsOverrideFunction() && !this->Self()->ImplementsInterface())
        {
            return nullptr;
        }
        return WrapAs<IQCW_UFunction>(std::static_pointer_cast<EngineObject>(this->Self()->ReferencedFunction()));
    }
};

class EventNode final : public EventWrapper<DefaultUK2Node_Event>
{
public:
    using EventWrapper::EventWrapper;
};

class CustomEventNode final : public EventWrapper<DefaultUK2Node_CustomEvent>
{
public:
    using EventWrapper::EventWrapper;

    std::wstring GetCustomFunctionName() const override { return Self()->FunctionName; }
};

class ComponentBoundEventNode final : public EventWrapper<DefaultUK2Node_ComponentBoundEvent>
{
public:
    using EventWrapper::EventWrapper;

    std::shared_ptr<IQCW_UK2Node_Event> GetComponentNode() const override
    {
        // The component node is this node's own record, wrapped again as an event node.
        return WrapAs<IQCW_UK2Node_Event>(GetRecord());
    }
    std::wstring GetDelegatePropertyName() const override { return Self()->DelegatePropertyName; }
    std::wstring GetComponentPropertyName() const override { return Self()->ComponentPropertyName; }
};

class FunctionEntryNode final : public NodeWrapper<DefaultUK2Node_FunctionEntry>
{
public:
    using NodeWrapper::NodeWrapper;

    std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> GetLocalVariables() const override
    {
        std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> Variables;
        for (const std::shared_ptr<VariableDescriptionRecord>& Variable : Self()->LocalVariables)
        {
            // Each local variable gets a new wrapper over its shared record, so edits through the
            // wrapper reach the function entry's record.
            Variables.push_back(std::make_shared<VariableDescription>(Variable));
        }
        return Variables;
    }
    std::shared_ptr<IQCW_FMemberReference> GetFunctionReference() const override { return ReferenceOf(Self()); }
    // The function the entry's reference names, or empty.
    std::shared_ptr<IQCW_UFunction> GetSignatureFunction() const override
    {
        return WrapAs<IQCW_UFunction>(std::static_pointer_cast<EngineObject>(Self()->ReferencedFunction()));
    }
    // The function's input parameters.
    void GetUserDefinedPins(QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>>& OutPins) const override
    {
        AppendParameterPins(Self()->ReferencedFunction(), false, OutPins);
    }
    bool GetEntryFlag() const override { return Self()->bEntryFlag; }
    // Only logs; the entry's pins and function are left unchanged.
    void RefreshFunctionEntry(bool bUpdateFunction) override
    {
        LogEdit(L"RefreshFunctionEntry:" + Self()->Name + (bUpdateFunction ? L"=true" : L"=false"));
    }
    // The boolean argument is not used. User pins are rebuilt from the node's current pins.
    void ReconstructUserDefinedPins(bool) override { ReconstructUserDefinedPinsOf(*Self()); }
    void RemoveUserDefinedPin() override { RemoveUserDefinedPinsOf(*Self()); }
};

// What every multicast-delegate node models: its delegate's member reference, property and signature.
template <typename Base>
class MCDelegateWrapper : public NodeWrapper<Base>
{
public:
    using NodeWrapper<Base>::NodeWrapper;

    std::shared_ptr<IQCW_FMemberReference> GetDelegateReference() const override { return ReferenceOf(this->Self()); }
    // The input "Delegate", to which a bound event's delegate pin is linked; empty for a node without one.
    std::shared_ptr<IQCW_UEdGraphPin> GetDelegatePin() const override
    {
        return WrapPin(this->Self()->FindPin(L"Delegate", 0));
    }
    // The signature and the property come from the node's own resolution; null results are passed
    // on to the wrapping helpers.
    std::shared_ptr<IQCW_UFunction> GetDelegateSignature() const override
    {
        return WrapAs<IQCW_UFunction>(
            std::static_pointer_cast<EngineObject>(this->Self()->ResolvedDelegateSignature()));
    }
    std::shared_ptr<IQCW_FProperty> GetDelegateProperty() const override
    {
        return WrapProperty(this->Self()->ResolvedDelegate());
    }
};

class AddDelegateNode final : public MCDelegateWrapper<DefaultUK2Node_AddDelegate>
{
public:
    using MCDelegateWrapper::MCDelegateWrapper;
};

class RemoveDelegateNode final : public MCDelegateWrapper<DefaultUK2Node_RemoveDelegate>
{
public:
    using MCDelegateWrapper::MCDelegateWrapper;
};

// Calls and clears of a multicast delegate.
class CallDelegateNode final : public MCDelegateWrapper<DefaultUK2Node_BaseMCDelegate>
{
public:
    using MCDelegateWrapper::MCDelegateWrapper;
};

class SelfNode final : public NodeWrapper<DefaultUK2Node_Self>
{
public:
    using NodeWrapper::NodeWrapper;
};

class CreateDelegateNode final : public NodeWrapper<DefaultUK2Node_CreateDelegate>
{
public:
    using NodeWrapper::NodeWrapper;

    std::wstring GetFunctionName() const override { return Self()->FunctionName; }
    void SetFunction(const std::wstring& Name) override
    {
        // Stores the name only. The node's pins are not rebuilt, and nothing checks that the
        // function exists.
        Self()->FunctionName = Name;
        LogEdit(L"SetFunction:" + Self()->Name + L"=" + Name);
    }
    std::shared_ptr<IQCW_UEdGraphPin> GetDelegateOutPin() const override
    {
        return WrapPin(Self()->FindPin(L"OutputDelegate", 1));
    }
    // Only logs; no change is applied here.
    void HandleAnyChange(bool bForceModify) override
    {
        LogEdit(L"HandleAnyChange:" + Self()->Name + (bForceModify ? L"=true" : L"=false"));
    }
};

class VariableGetNode final : public VariableNodeWrapper<DefaultUK2Node_Variable>
{
public:
    using VariableNodeWrapper::VariableNodeWrapper;
};

class VariableSetNode final : public VariableNodeWrapper<DefaultUK2Node_VariableSet>
{
public:
    using VariableNodeWrapper::VariableNodeWrapper;
};

class AddComponentNode final : public NodeWrapper<DefaultUK2Node_AddComponent>
{
public:
    using NodeWrapper::NodeWrapper;

    std::shared_ptr<IQCW_UActorComponent> GetTemplateFromNode() const override
    {
        // The template is held weakly, so lock yields null once it is gone.
        return WrapAs<IQCW_UActorComponent>(Self()->ComponentTemplate.lock());
    }
};

// The graph's nodes of interface I that the filter accepts, in order.
template <typename I, typename Filter>
void AppendNodesOf(const GraphRecord& Graph, QRFY_TArray<std::shared_ptr<I>>& OutNodes, Filter&& Accepts)
{
    // Walks only LiveNodes, so nodes outside that list are never returned.
    for (const std::shared_ptr<NodeRecord>& Node : Graph.LiveNodes())
    {
        if (!Accepts(*Node))
        {
            continue;
        }
        // Nodes for which WrapAs gives null are skipped. The getters below that pass AnyNode rely
        // on this step alone to narrow the nodes to their interface.
        if (std::shared_ptr<I> Typed = WrapAs<I>(std::static_pointer_cast<EngineObject>(Node)))
        {
            OutNodes.Add(Typed);
        }
    }
}

bool AnyNode(const NodeRecord&)
{
    return true;
}

// Keeps the order of Function.Properties and keeps only entries that carry the Parm flag; null
// entries are skipped. IsSignatureCompatibleWith compares these lists position by position, so the
// order matters.
std::vector<const PropertyRecord*> ParametersOf(const FunctionRecord& Function)
{
    std::vector<const PropertyRecord*> Parameters;
    for (const std::shared_ptr<PropertyRecord>& Property : Function.Properties)
    {
        if (Property && (Property->Flags & PropertyFlags::Parm) != 0)
        {
            Parameters.push_back(Property.get());
        }
    }
    return Parameters;
}

bool SameTypeObject(const PropertyRecord& Left, const PropertyRecord& Right)
{
    const std::shared_ptr<EngineObject> LeftType = Left.TypeObject.lock();
    const std::shared_ptr<EngineObject> RightType = Right.TypeObject.lock();
    // Types match when they are the same object, when both are null, or when two distinct objects
    // share an Id. For example, two records that both have Id 7 count as the same type.
    return LeftType == RightType || (LeftType && RightType && LeftType->Id == RightType->Id);
}
} // namespace

// Creates the node's MemberReferenceRecord on first use, so MemberReference::Data never
// dereferences null. The returned wrapper shares the node, so every reference handed out for it
// edits one record.
std::shared_ptr<IQCW_FMemberReference> ReferenceOf(const std::shared_ptr<NodeRecord>& Node)
{
    if (!Node->Reference)
    {
        Node->Reference = std::make_shared<MemberReferenceRecord>();
    }
    return std::make_shared<MemberReference>(Node);
}

std::shared_ptr<IQCW_UObject> NodeRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    // A wrapper from MakeKindNodeWrapper takes precedence; the switch only covers kinds it does
    // not handle.
    if (std::shared_ptr<IQCW_UObject> Wrapper = MakeKindNodeWrapper(Kind, Self))
    {
        return Wrapper;
    }
    switch (Kind)
    {
    case ENodeKind::Event: return std::make_shared<EventNode>(Self);
    case ENodeKind::CustomEvent: return std::make_shared<CustomEventNode>(Self);
    case ENodeKind::ComponentBoundEvent: return std::make_shared<ComponentBoundEventNode>(Self);
    case ENodeKind::FunctionEntry: return std::make_shared<FunctionEntryNode>(Self);
    // AddDelegate and AssignDelegate share one wrapper, as do CallDelegate and ClearDelegate.
    case ENodeKind::AddDelegate:
    case ENodeKind::AssignDelegate: return std::make_shared<AddDelegateNode>(Self);
    case ENodeKind::RemoveDelegate: return std::make_shared<RemoveDelegateNode>(Self);
    case ENodeKind::CallDelegate:
    case ENodeKind::ClearDelegate: return std::make_shared<CallDelegateNode>(Self);
    case ENodeKind::CreateDelegate: return std::make_shared<CreateDelegateNode>(Self);
    case ENodeKind::Self: return std::make_shared<SelfNode>(Self);
    case ENodeKind::VariableGet: return std::make_shared<VariableGetNode>(Self);
    case ENodeKind::VariableSet: return std::make_shared<VariableSetNode>(Self);
    case ENodeKind::AddComponent: return std::make_shared<AddComponentNode>(Self);
    default: break;
    }
    // Kinds not listed fall back to a plain node wrapper, so a node always gets some wrapper.
    return std::make_shared<GenericNode>(Self);
}

std::shared_ptr<IQCW_UObject> GraphRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<Graph>(Self);
}

// A null record gives a null pin rather than a wrapper over nothing.
std::shared_ptr<IQCW_UEdGraphPin> WrapPin(const std::shared_ptr<PinRecord>& Record)
{
    return Record ? std::make_shared<Pin>(Record) : nullptr;
}

std::shared_ptr<IQCW_FEdGraphPinType> WrapPinType(const std::shared_ptr<PinTypeRecord>& Type)
{
    return std::make_shared<PinType>(Type);
}

std::shared_ptr<PinRecord> PinRecordOf(const std::shared_ptr<const IQCW_UEdGraphPin>& Pin)
{
    // A pin wrapper from another implementation gives null.
    const auto* Own = Quorify::CachedCast<const StandIn::Pin>(Pin.get());
    return Own ? Own->GetRecord() : nullptr;
}

std::shared_ptr<NodeRecord> NodeRecordOf(const std::shared_ptr<const IQCW_UObject>& Node)
{
    const auto* Own = Quorify::CachedCast<const Object>(Node.get());
    // The record must also be a NodeRecord, so a graph or any other Object wrapper gives null.
    return Own ? std::dynamic_pointer_cast<NodeRecord>(Own->GetRecord()) : nullptr;
}

void AppendGraphs(const std::vector<std::weak_ptr<GraphRecord>>& Graphs,
                  QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& OutGraphs)
{
    for (const std::weak_ptr<GraphRecord>& Each : Graphs)
    {
        const std::shared_ptr<GraphRecord> Locked = Each.lock();
        // Expired graphs and graphs marked removed from their Blueprint are skipped; the rest keep
        // their order.
        if (Locked && !Locked->bRemovedFromBlueprint)
        {
            OutGraphs.Add(WrapAs<IQCW_UEdGraph>(std::static_pointer_cast<EngineObject>(Locked)));
        }
    }
}

void PinConnectionListChangedOn(NodeRecord& Node, const std::shared_ptr<IQCW_UEdGraphPin>& Pin)
{
    const std::shared_ptr<PinRecord> Record = PinRecordOf(Pin);
    // Logs "?" for a pin with no record, but the node is notified in either case.
    LogEdit(L"PinConnectionListChanged:" + Node.Name + L"." + (Record ? Record->Name : std::wstring(L"?")));
    GraphEdit::OnConnectionListChanged(Node);
}

void PostReconstructNodeOn(NodeRecord& Node)
{
    LogEdit(L"PostReconstructNode:" + Node.Name);
    GraphEdit::AfterRebuild(Node);
}

// Only logs; unlike PinConnectionListChangedOn, it makes no GraphEdit call.
void NotifyPinChangedOn(const NodeRecord& Node, const std::shared_ptr<IQCW_UEdGraphPin>& Pin)
{
    const std::shared_ptr<PinRecord> Record = PinRecordOf(Pin);
    LogEdit(L"NotifyPinChanged:" + Node.Name + L"." + (Record ? Record->Name : std::wstring(L"?")));
}

void RemovePinOf(const std::shared_ptr<NodeRecord>& Node, const std::shared_ptr<IQCW_UEdGraphPin>& Pin)
{
    const std::shared_ptr<PinRecord> Record = PinRecordOf(Pin);
    // Does nothing for a foreign pin or for a pin the node does not hold.
    if (!Record || std::find(Node->Pins.begin(), Node->Pins.end(), Record) == Node->Pins.end())
    {
        return;
    }
    // The pin is recombined before its links are broken and before it is dropped from the node.
    GraphEdit::RecombinePin(Record);
    GraphEdit::BreakAllLinks(Record);
    std::erase(Node->Pins, Record);
    // The user pin with the same name and direction goes too, so a later rebuild from UserPins
    // does not bring the pin back.
    std::erase_if(Node->UserPins, [&](const std::shared_ptr<UserPinRecord>& UserPin) {
        return UserPin->Name == Record->Name && UserPin->Direction == Record->Direction;
    });
    // The record is marked as trashed rather than freed, so anything still holding it can see that
    // it was removed.
    Record->bTrashed = true;
    LogEdit(L"RemovePin:" + Node->Name + L"." + Record->Name);
}

void ReconstructUserDefinedPinsOf(NodeRecord& Node)
{
    // Rebuilt from scratch. Sub-pins (those with a parent pin), orphaned pins and exec pins are
    // left out. For example, a node with an exec pin, pin A and orphaned pin B ends with one user
    // pin, A.
    Node.UserPins.clear();
    for (const std::shared_ptr<PinRecord>& Pin : Node.Pins)
    {
        if (Pin->ParentPin.lock() || Pin->bOrphaned || Pin->Type->Category == L"exec")
        {
            continue;
        }
        Node.UserPins.push_back(std::make_shared<UserPinRecord>(
            UserPinRecord{Pin->Name, Pin->Direction, Pin->Type, Pin->DefaultValue}));
    }
    LogEdit(L"ReconstructUserDefinedPins:" + Node.Name);
}

void RemoveUserDefinedPinsOf(NodeRecord& Node)
{
    // Takes the list out so that Node.UserPins is empty while it is filtered. It is put back after
    // the loop.
    std::vector<std::shared_ptr<UserPinRecord>> UserPins = std::exchange(Node.UserPins, {});
    const std::vector<PinSpec> Given = GraphEdit::DefinitionOf(Node);
    // Drops each user pin whose name and direction match a pin in the node's definition, keeping
    // only the extra ones. For example, a definition with input "Target" and user pins "Target"
    // and "Speed" (both inputs) leaves just "Speed".
    std::erase_if(UserPins, [&](const std::shared_ptr<UserPinRecord>& UserPin) {
        return std::any_of(Given.begin(), Given.end(), [&](const PinSpec& Spec) {
            return Spec.Name == UserPin->Name && Spec.Direction == UserPin->Direction;
        });
    });
    Node.UserPins = std::move(UserPins);
    LogEdit(L"RemoveUserDefinedPin:" + Node.Name);
}

std::shared_ptr<PropertyRecord> VariablePropertyOf(const NodeRecord& Node)
{
    // A node without a member reference has no variable.
    if (!Node.Reference)
    {
        return nullptr;
    }
    const MemberReferenceRecord& Reference = *Node.Reference;
    const std::shared_ptr<ClassRecord> Own = OwningBlueprintClass(Node);
    if (Reference.bLocalScope)
    {
        // A local member is found in the function named by ScopeName within the node's own
        // Blueprint class, not in ParentClass.
        const std::shared_ptr<FunctionRecord> Scope = Own ? Own->FindFunction(Reference.ScopeName, true) : nullptr;
        return Scope ? Scope->FindProperty(Reference.MemberName) : nullptr;
    }
    // A self member is looked up on the owning Blueprint class; any other member is looked up on
    // the stored parent class, and yields null once that class is gone.
    const std::shared_ptr<ClassRecord> Scope = Reference.bSelfContext ? Own : Reference.ParentClass.lock();
    return Scope ? Scope->FindProperty(Reference.MemberName) : nullptr;
}

std::shared_ptr<GraphRecord> FunctionGraphOf(const FunctionRecord& Function)
{
    // The function must be outered to a class generated by a BlueprintRecord; otherwise there is
    // no graph to find.
    const auto* Class = dynamic_cast<const ClassRecord*>(Function.Outer.get());
    const auto* Blueprint = Class ? dynamic_cast<const BlueprintRecord*>(Class->GeneratedBy.lock().get()) : nullptr;
    if (Blueprint == nullptr)
    {
        return nullptr;
    }
    for (const std::weak_ptr<GraphRecord>& Graph : Blueprint->FunctionGraphs)
    {
        std::shared_ptr<GraphRecord> Locked = Graph.lock();
        // The first live graph with the function's name is returned; graphs removed from the
        // Blueprint are skipped.
        if (Locked && !Locked->bRemovedFromBlueprint && Locked->Name == Function.Name)
        {
            return Locked;
        }
    }
    return nullptr;
}

std::shared_ptr<IQCW_UClass> BlueprintClassOfNode(const NodeRecord& Node)
{
    return WrapAs<IQCW_UClass>(std::static_pointer_cast<EngineObject>(OwningBlueprintClass(Node)));
}

// Graph

void Graph::GetSubGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& InOutGraphs) const
{
    AppendGraphs(Data().SubGraphs, InOutGraphs);
}

void Graph::GetNodes(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>>& OutNodes) const
{
    // Every live node is a candidate; AppendNodesOf drops those WrapAs cannot give as a graph
    // node.
    AppendNodesOf(Data(), OutNodes, AnyNode);
}

void Graph::GetAddDelegateNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddDelegate>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes, AnyNode);
}

void Graph::GetMCDelegateNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_BaseMCDelegate>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes, AnyNode);
}

void Graph::GetCallFunctionNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CallFunction>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes, AnyNode);
}

void Graph::GetComponentBoundEventNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_ComponentBoundEvent>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes, AnyNode);
}

void Graph::GetEventNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Event>>& OutNodes) const
{
    // Unlike the other getters, this one filters by kind. It keeps events and custom events but
    // leaves out any that implement an interface.
    AppendNodesOf(Data(), OutNodes, [](const NodeRecord& Node) {
        return (Node.Kind == ENodeKind::Event || Node.Kind == ENodeKind::CustomEvent) && !Node.ImplementsInterface();
    });
}

void Graph::GetCustomEventNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CustomEvent>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes, AnyNode);
}

void Graph::GetFunctionEntryNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes, AnyNode);
}

bool Graph::ContainsNode(std::shared_ptr<const IQCW_UEdGraphNode> Node) const
{
    // A foreign node, or a node not among the live nodes, counts as not contained.
    const std::shared_ptr<NodeRecord> Record = NodeRecordOf(Node);
    const std::vector<std::shared_ptr<NodeRecord>> Nodes = Data().LiveNodes();
    return Record && std::find(Nodes.begin(), Nodes.end(), Record) != Nodes.end();
}

void Graph::GetVariableNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Variable>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes, AnyNode);
}

void Graph::GetAddComponentNodes(QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddComponent>>& OutNodes) const
{
    AppendNodesOf(Data(), OutNodes, AnyNode);
}

void Graph::RemoveFromBlueprint(bool bDontRecompile)
{
    // Only marks the graph. AppendGraphs and FunctionGraphOf skip it from then on; the flag
    // argument is only logged.
    std::static_pointer_cast<GraphRecord>(GetRecord())->bRemovedFromBlueprint = true;
    LogEdit(L"RemoveFromBlueprint:" + GetRecord()->Name + (bDontRecompile ? L"=true" : L"=false"));
}

// Pin

void Pin::GetLinkedTo(QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>& OutPins) const
{
    // Expired links are skipped, so OutPins may be shorter than LinkedTo.
    for (const std::weak_ptr<PinRecord>& Linked : Record->LinkedTo)
    {
        if (const std::shared_ptr<PinRecord> Other = Linked.lock())
        {
            OutPins.Add(WrapPin(Other));
        }
    }
}

std::shared_ptr<IQCW_UEdGraphNode> Pin::GetOwningNode() const
{
    return WrapAs<IQCW_UEdGraphNode>(std::static_pointer_cast<EngineObject>(Record->OwningNode.lock()));
}

std::vector<std::shared_ptr<IQCW_UEdGraphPin>> Pin::GetSubPins() const
{
    std::vector<std::shared_ptr<IQCW_UEdGraphPin>> SubPins;
    for (const std::shared_ptr<PinRecord>& Sub : Record->SubPins)
    {
        SubPins.push_back(WrapPin(Sub));
    }
    return SubPins;
}

std::shared_ptr<IQCW_FEdGraphPinType> Pin::GetPinType() const
{
    // The wrapper is made once and cached on the record, so repeated calls for one pin return the
    // same pin-type object.
    if (!Record->TypeHandle)
    {
        Record->TypeHandle = WrapPinType(Record->Type);
    }
    return Record->TypeHandle;
}

std::shared_ptr<IQCW_UEdGraphSchema_K2> Pin::GetSchema() const
{
    // One schema record, made on first use, is shared by every pin; the Schema wrapper around it
    // is new on each call.
    static const std::shared_ptr<EngineObject> SchemaRecord = MakeEngineObject(L"EdGraphSchema_K2");
    return std::make_shared<Schema>(SchemaRecord);
}

bool Pin::Equals(std::shared_ptr<const IQCW_UEdGraphPin> Other) const
{
    const std::shared_ptr<PinRecord> OtherRecord = PinRecordOf(Other);
    // Pins are equal when their records share an Id. A foreign pin is never equal.
    return OtherRecord && OtherRecord->Id == Record->Id;
}

void Pin::MakeLinkTo(std::shared_ptr<IQCW_UEdGraphPin> Other)
{
    if (const std::shared_ptr<PinRecord> OtherRecord = PinRecordOf(Other))
    {
        // Links directly. Unlike Schema::TryCreateConnection, this does not check the refusal list
        // or CanConnect, does not break single links and notifies no node.
        GraphEdit::Link(Record, OtherRecord);
        LogEdit(L"MakeLinkTo:" + Record->Label() + L"->" + OtherRecord->Label());
    }
}

void Pin::SetDefaultValue(const std::wstring& Value)
{
    Record->DefaultValue = Value;
    LogEdit(L"SetDefaultValue:" + Record->Label() + L"=" + Value);
}

void Pin::SetDefaultObject(std::shared_ptr<IQCW_UObject> Object)
{
    const auto* Own = dynamic_cast<const StandIn::Object*>(Object.get());
    // A foreign object, or none, clears the default object.
    Record->DefaultObject = Own ? Own->GetRecord() : nullptr;
    LogEdit(L"SetDefaultObject:" + Record->Label() + L"=" + (Object ? Object->GetName() : std::wstring()));
}

void Pin::SetDefaultTextValue(const std::wstring& Value)
{
    Record->DefaultTextValue = Value;
    LogEdit(L"SetDefaultTextValue:" + Record->Label() + L"=" + Value);
}

bool Pin::BelongsToNode(std::shared_ptr<const IQCW_UEdGraphNode> Node) const
{
    const std::shared_ptr<NodeRecord> Owner = NodeRecordOf(Node);
    // Ownership is checked by membership in the node's Pins list, not through OwningNode.
    return Owner && std::find(Owner->Pins.begin(), Owner->Pins.end(), Record) != Owner->Pins.end();
}

void Pin::BreakAllLinks(bool)
{
    // The boolean argument is not used.
    GraphEdit::BreakAllLinks(Record);
    LogEdit(L"BreakAllLinks:" + Record->Label());
}

void Pin::TakeOverFromPin(std::shared_ptr<IQCW_UEdGraphPin> OldPin)
{
    const std::shared_ptr<PinRecord> Old = PinRecordOf(OldPin);
    if (!Old)
    {
        return;
    }
    // Loops over a copy of the old pin's links and links each live partner to this pin.
    // BreakAllLinks(Old) then removes the old links.
    for (const std::weak_ptr<PinRecord>& Linked : std::vector(Old->LinkedTo))
    {
        if (const std::shared_ptr<PinRecord> Other = Linked.lock())
        {
            GraphEdit::Link(Record, Other);
        }
    }
    GraphEdit::BreakAllLinks(Old);
    // Takes over all three default fields, which replace this pin's own defaults.
    Record->DefaultValue = Old->DefaultValue;
    Record->DefaultTextValue = Old->DefaultTextValue;
    Record->DefaultObject = Old->DefaultObject;
    LogEdit(L"TakeOverFromPin:" + Record->Label() + L"<-" + Old->Label());
}

// Descriptions of variables

std::shared_ptr<IQCW_FEdGraphPinType> VariableDescription::GetVarType() const
{
    // While the variable's property lives, the type comes from it through
    // GraphEdit::EditablePinTypeOf.
    if (const std::shared_ptr<PropertyRecord> Property = Record->Property.lock())
    {
        return WrapPinType(GraphEdit::EditablePinTypeOf(Property));
    }
    // Without a property, a wildcard type is made once and stored on the record, so later calls
    // share it.
    if (!Record->VarType)
    {
        Record->VarType = MakePinType(L"wildcard");
    }
    return WrapPinType(Record->VarType);
}

void VariableDescription::SetDefaultValue(const std::wstring& Value)
{
    Record->DefaultValue = Value;
    LogEdit(L"SetVariableDefault:" + Record->VarName + L"=" + Value);
}

// Descriptions

void InterfaceDescription::GetGraphs(QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& OutGraphs) const
{
    AppendGraphs(Record->Graphs, OutGraphs);
}

std::shared_ptr<IQCW_UClass> InterfaceDescription::GetInterfaceClass() const
{
    return WrapAs<IQCW_UClass>(Record->InterfaceClass);
}

void InterfaceDescription::SetInterfaceClass(std::shared_ptr<IQCW_UClass> InterfaceClass)
{
    // A foreign class, or a record that is not a ClassRecord, clears the interface class.
    Record->InterfaceClass = std::dynamic_pointer_cast<ClassRecord>(
        std::const_pointer_cast<EngineObject>(InterfaceClass ? RecordHandleOf(*InterfaceClass) : nullptr));
}

std::shared_ptr<IQCW_UClass> ImplementedInterface::GetInterfaceClass() const
{
    return WrapAs<IQCW_UClass>(InterfaceClass);
}

// Delegate signatures: a function fits a signature when its parameters match the signature's one by one in kind,
// type and passing (names do not count).
bool Function::IsSignatureCompatibleWith(std::shared_ptr<const IQCW_UFunction> Signature) const
{
    // A null signature, or one whose record is not a FunctionRecord, is never compatible.
    const auto* SignatureRecord = Signature ? TypedRecordOf<FunctionRecord>(*Signature) : nullptr;
    if (SignatureRecord == nullptr)
    {
        return false;
    }
    const std::vector<const PropertyRecord*> Own = ParametersOf(RecordAs<FunctionRecord>());
    const std::vector<const PropertyRecord*> Wanted = ParametersOf(*SignatureRecord);
    // For example, two parameters against three fails here before any types are compared.
    if (Own.size() != Wanted.size())
    {
        return false;
    }
    for (std::size_t Index = 0; Index < Own.size(); ++Index)
    {
        // Compared position by position. (int A, bool B) fits (int X, bool Y), but (bool, int)
        // does not. Only the flags in SignatureParameterFlags count; any other flags may differ.
        if (Own[Index]->Kind != Wanted[Index]->Kind || !SameTypeObject(*Own[Index], *Wanted[Index]) ||
            (Own[Index]->Flags & PropertyFlags::SignatureParameterFlags) !=
                (Wanted[Index]->Flags & PropertyFlags::SignatureParameterFlags))
        {
            return false;
        }
    }
    return true;
}
} // namespace StandIn
