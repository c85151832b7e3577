// Wrappers of the node kinds of Objects/GraphNodeKinds.cpp: calls, function results, enum nodes, selects, casts,
// struct nodes and macro instances, and the user-defined pins of editable nodes.

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/GraphWrappers.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

namespace StandIn
{
using namespace Quorify;

namespace
{
// Wraps node records of the kinds handled in GraphNodeKinds.cpp in objects that implement the
// editor's node interfaces, with one class per kind chosen by MakeKindNodeWrapper. Getters read
// the record reached through Self(): the referenced function, TypeObject, ShowPins or named pins.
// Setters write that record and log one LogEdit line per change, and the next rebuild then derives
// pins from the new values. A wrapper that is not one of this host's Object types yields no
// record, so such a setter stores null. UserPinInfo and ParameterPinInfo present a user pin record
// or a function parameter as pin info and edit it in place.
std::shared_ptr<EngineObject> RecordOfWrapper(const std::shared_ptr<IQCW_UObject>& Wrapper)
{
    const auto* Own = dynamic_cast<const Object*>(Wrapper.get());
    return Own ? Own->GetRecord() : nullptr;
}

std::wstring NameOr(const std::shared_ptr<IQCW_UObject>& Object, const wchar_t* Fallback)
{
    // Used in log lines, where a null object prints the fallback, such as "None".
    return Object ? Object->GetName() : std::wstring(Fallback);
}

// A pin the user added; its type is the one its pin shares.
class UserPinInfo final : public DefaultFUserPinInfo
{
public:
    // The info shares the node's record, so an edit made through it changes the node directly.
    explicit UserPinInfo(std::shared_ptr<UserPinRecord> InRecord) : Record(std::move(InRecord)) {}

    std::shared_ptr<IQCW_FEdGraphPinType> GetPinType() const override { return WrapPinType(Record->Type); }
    std::wstring GetPinDefaultValue() const override { return Record->DefaultValue; }
    void SetPinDefaultValue(const std::wstring& Value) override
    {
        Record->DefaultValue = Value;
        // Logged as "SetPinDefaultValue:<pin name>=<value>".
        LogEdit(L"SetPinDefaultValue:" + Record->Name + L"=" + Value);
    }

private:
    std::shared_ptr<UserPinRecord> Record;
};

// A parameter of the function a function entry or result stands for: its type and default are the parameter's.
class ParameterPinInfo final : public DefaultFUserPinInfo
{
public:
    explicit ParameterPinInfo(std::shared_ptr<PropertyRecord> InParameter) : Parameter(std::move(InParameter)) {}

    std::shared_ptr<IQCW_FEdGraphPinType> GetPinType() const override
    {
        // The type is built from the parameter on every call and is not stored.
        return WrapPinType(GraphEdit::EditablePinTypeOf(Parameter));
    }
    std::wstring GetPinDefaultValue() const override { return Parameter->DefaultText; }
    void SetPinDefaultValue(const std::wstring& Value) override
    {
        // Writes the parameter's own default text, so the change applies to the function itself
        // and not just to this node.
        Parameter->DefaultText = Value;
        LogEdit(L"SetPinDefaultValue:" + Parameter->Name + L"=" + Value);
    }

private:
    std::shared_ptr<PropertyRecord> Parameter;
};

// Shared by the four call kinds, the same ones AppendCallPins and AfterRebuild handle.
template <typename Base>
class CallWrapper : public NodeWrapper<Base>
{
public:
    using NodeWrapper<Base>::NodeWrapper;

    std::shared_ptr<IQCW_FMemberReference> GetFunctionReference() const override { return ReferenceOf(this->Self()); }
    std::shared_ptr<IQCW_UFunction> GetTargetFunction() const override
    {
        return WrapAs<IQCW_UFunction>(std::static_pointer_cast<EngineObject>(this->Self()->ReferencedFunction()));
    }
    // The node calls that function: a member of the Blueprint's own class is called on itself.
    void SetFromFunction(std::shared_ptr<IQCW_UFunction> Function) override
    {
        const std::shared_ptr<EngineObject> FunctionRecord = RecordOfWrapper(Function);
        // Owner is null when the function is null, is not one of this host's records, or has an
        // Outer that is not a class.
        const auto Owner = std::dynamic_pointer_cast<ClassRecord>(FunctionRecord ? FunctionRecord->Outer : nullptr);
        const std::shared_ptr<ClassRecord> Own = OwningBlueprintClass(*this->Self());
        // Classes are compared by Id. A function of the Blueprint's own class is stored as a self
        // call with no parent class.
        const bool bSelf = Owner && Own && Owner->Id == Own->Id;
        MemberReferenceRecord& Reference = *this->Self()->Reference;
        // The reference is reset first, so no field of the previous target survives. A null
        // function leaves an empty name with no self flag and no class.
        Reference = MemberReferenceRecord{};
        Reference.MemberName = FunctionRecord ? FunctionRecord->Name : std::wstring();
        Reference.bSelfContext = bSelf;
        Reference.ParentClass = bSelf ? nullptr : Owner;
        LogEdit(L"SetFromFunction:" + this->Self()->Name + L"=" + NameOr(Function, L"None"));
    }
    std::shared_ptr<IQCW_UEdGraph> GetFunctionGraph() const override
    {
        // With no referenced function, a null graph is passed to WrapAs.
        const std::shared_ptr<FunctionRecord> Function = this->Self()->ReferencedFunction();
        return WrapAs<IQCW_UEdGraph>(
            std::static_pointer_cast<EngineObject>(Function ? FunctionGraphOf(*Function) : nullptr));
    }
};

class CallFunctionNode final : public CallWrapper<DefaultUK2Node_CallFunction>
{
public:
    using CallWrapper::CallWrapper;
};

class CallParentFunctionNode final : public CallWrapper<DefaultUK2Node_CallParentFunction>
{
public:
    using CallWrapper::CallWrapper;
};

class CallArrayFunctionNode final : public CallWrapper<DefaultUK2Node_CallArrayFunction>
{
public:
    using CallWrapper::CallWrapper;
};

class MessageNode final : public CallWrapper<DefaultUK2Node_Message>
{
public:
    using CallWrapper::CallWrapper;
};

class FunctionResultNode final : public NodeWrapper<DefaultUK2Node_FunctionResult>
{
public:
    using NodeWrapper::NodeWrapper;

    std::shared_ptr<IQCW_FMemberReference> GetFunctionReference() const override { return ReferenceOf(Self()); }
    std::shared_ptr<IQCW_UFunction> GetSignatureFunction() const override
    {
        return WrapAs<IQCW_UFunction>(std::static_pointer_cast<EngineObject>(Self()->ReferencedFunction()));
    }
    // The function's output parameters and its return value.
    void GetUserDefinedPins(QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>>& OutPins) const override
    {
        // true selects outputs, including the return value, matching the inputs AppendResultPins
        // gives the result node.
        AppendParameterPins(Self()->ReferencedFunction(), true, OutPins);
    }
    // The flag is ignored.
    void ReconstructUserDefinedPins(bool) override { ReconstructUserDefinedPinsOf(*Self()); }
    void RemoveUserDefinedPin() override { RemoveUserDefinedPinsOf(*Self()); }
};

// What every enum node models: the enum it is of.
template <typename Base>
class EnumNodeWrapper : public NodeWrapper<Base>
{
public:
    using NodeWrapper<Base>::NodeWrapper;

    std::shared_ptr<IQCW_UEnum> GetEnum() const override { return WrapAs<IQCW_UEnum>(this->Self()->TypeObject); }
    void SetEnum(std::shared_ptr<IQCW_UEnum> Enum) override
    {
        // The next rebuild derives the enum pins from this object. A select node also switches
        // from its int index and two options to one option per enumerator.
        this->Self()->TypeObject = RecordOfWrapper(Enum);
        LogEdit(L"SetEnum:" + this->Self()->Name + L"=" + NameOr(Enum, L"None"));
    }
};

class SwitchEnumNode final : public EnumNodeWrapper<DefaultUK2Node_SwitchEnum>
{
public:
    using EnumNodeWrapper::EnumNodeWrapper;
};

class ForEachElementInEnumNode final : public EnumNodeWrapper<DefaultUK2Node_ForEachElementInEnum>
{
public:
    using EnumNodeWrapper::EnumNodeWrapper;
};

class SelectNode final : public EnumNodeWrapper<DefaultUK2Node_Select>
{
public:
    using EnumNodeWrapper::EnumNodeWrapper;
};

class CastByteToEnumNode final : public EnumNodeWrapper<DefaultUK2Node_CastByteToEnum>
{
public:
    using EnumNodeWrapper::EnumNodeWrapper;
};

class EnumEqualityNode final : public NodeWrapper<DefaultUK2Node_EnumEquality>
{
public:
    using NodeWrapper::NodeWrapper;

    // Both pins are looked up by the names and input direction that AppendKindPins gives them.
    std::shared_ptr<IQCW_UEdGraphPin> GetInput1Pin() const override { return WrapPin(Self()->FindPin(L"A", 0)); }
    std::shared_ptr<IQCW_UEdGraphPin> GetInput2Pin() const override { return WrapPin(Self()->FindPin(L"B", 0)); }
};

class DynamicCastNode final : public NodeWrapper<DefaultUK2Node_DynamicCast>
{
public:
    using NodeWrapper::NodeWrapper;

    std::shared_ptr<IQCW_UClass> GetTargetType() const override { return WrapAs<IQCW_UClass>(Self()->TypeObject); }
    void SetTargetType(std::shared_ptr<IQCW_UClass> TargetType) override
    {
        // The cast's output pin name is derived from this class on the next rebuild.
        Self()->TypeObject = RecordOfWrapper(TargetType);
        LogEdit(L"SetTargetType:" + Self()->Name + L"=" + NameOr(TargetType, L"None"));
    }
};

// Struct nodes are variable nodes to the editor (listed among them), with a reference that names no member.
template <typename Base>
class StructNodeWrapper : public VariableNodeWrapper<Base>
{
public:
    using VariableNodeWrapper<Base>::VariableNodeWrapper;

    std::shared_ptr<IQCW_UScriptStruct> GetStructType() const override
    {
        return WrapAs<IQCW_UScriptStruct>(this->Self()->TypeObject);
    }
    void SetStructType(std::shared_ptr<IQCW_UScriptStruct> Struct) override
    {
        this->Self()->TypeObject = RecordOfWrapper(Struct);
        LogEdit(L"SetStructType:" + this->Self()->Name + L"=" + NameOr(Struct, L"None"));
    }
    void GetShowPinForProperties(QRFY_TArray<FOptionalPinRecord>& OutRecords) const override
    {
        // The records are copied out in stored order, which after a rebuild is root super first.
        for (const FOptionalPinRecord& Record : this->Self()->ShowPins)
        {
            OutRecords.Add(Record);
        }
    }
    // The list is taken as one made for the node's current struct.
    void SetShowPinForProperties(const QRFY_TArray<FOptionalPinRecord>& Records) override
    {
        // Stamping the current struct stops RebuildShowPins from discarding this list at the next
        // rebuild.
        this->Self()->ShowPins.assign(Records.begin(), Records.end());
        this->Self()->ShowPinsStruct = this->Self()->TypeObject;
        LogEdit(L"SetShowPinForProperties:" + this->Self()->Name);
    }
};

class BreakStructNode final : public StructNodeWrapper<DefaultUK2Node_BreakStruct>
{
public:
    using StructNodeWrapper::StructNodeWrapper;
};

class MakeStructNode final : public StructNodeWrapper<DefaultUK2Node_MakeStruct>
{
public:
    using StructNodeWrapper::StructNodeWrapper;
};

class SetFieldsInStructNode final : public StructNodeWrapper<DefaultUK2Node_SetFieldsInStruct>
{
public:
    using StructNodeWrapper::StructNodeWrapper;
};

class SpawnActorNode final : public NodeWrapper<DefaultUK2Node_SpawnActorFromClass>
{
public:
    using NodeWrapper::NodeWrapper;

    std::shared_ptr<IQCW_UClass> GetClassToSpawn() const override
    {
        // The class is not stored on the node. It comes from the "Class" pin's link or default
        // each time.
        return WrapAs<IQCW_UClass>(std::static_pointer_cast<EngineObject>(GraphEdit::SpawnClassOf(*Self())));
    }
    std::shared_ptr<IQCW_UEdGraphPin> GetClassPin() const override { return WrapPin(Self()->FindPin(L"Class", 0)); }
};

class MacroInstanceNode final : public NodeWrapper<DefaultUK2Node_MacroInstance>
{
public:
    using NodeWrapper::NodeWrapper;

    void GetUserDefinedPins(QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>>& OutPins) const override
    {
        // Exposes the same records from which AppendKindPins builds the macro's pins.
        AppendUserPins(Self()->UserPins, OutPins);
    }
};
} // namespace

std::shared_ptr<IQCW_UObject> MakeKindNodeWrapper(ENodeKind Kind, const std::shared_ptr<EngineObject>& Self)
{
    switch (Kind)
    {
    case ENodeKind::FunctionResult: return std::make_shared<FunctionResultNode>(Self);
    case ENodeKind::CallFunction: return std::make_shared<CallFunctionNode>(Self);
    case ENodeKind::CallParentFunction: return std::make_shared<CallParentFunctionNode>(Self);
    case ENodeKind::CallArrayFunction: return std::make_shared<CallArrayFunctionNode>(Self);
    case ENodeKind::Message: return std::make_shared<MessageNode>(Self);
    case ENodeKind::SwitchEnum: return std::make_shared<SwitchEnumNode>(Self);
    case ENodeKind::ForEachElementInEnum: return std::make_shared<ForEachElementInEnumNode>(Self);
    case ENodeKind::Select: return std::make_shared<SelectNode>(Self);
    case ENodeKind::CastByteToEnum: return std::make_shared<CastByteToEnumNode>(Self);
    case ENodeKind::EnumEquality: return std::make_shared<EnumEqualityNode>(Self);
    case ENodeKind::DynamicCast: return std::make_shared<DynamicCastNode>(Self);
    case ENodeKind::BreakStruct: return std::make_shared<BreakStructNode>(Self);
    case ENodeKind::MakeStruct: return std::make_shared<MakeStructNode>(Self);
    case ENodeKind::SetFieldsInStruct: return std::make_shared<SetFieldsInStructNode>(Self);
    case ENodeKind::MacroInstance: return std::make_shared<MacroInstanceNode>(Self);
    case ENodeKind::SpawnActor: return std::make_shared<SpawnActorNode>(Self);
    // Any other kind, custom events among them, gets null here.
    default: return nullptr;
    }
}

void AppendUserPins(const std::vector<std::shared_ptr<UserPinRecord>>& UserPins,
                    QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>>& OutPins)
{
    for (const std::shared_ptr<UserPinRecord>& UserPin : UserPins)
    {
        // Each info shares its record with the node's list.
        OutPins.Add(std::make_shared<UserPinInfo>(UserPin));
    }
}

void AppendParameterPins(const std::shared_ptr<FunctionRecord>& Function, bool bOutputs,
                         QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>>& OutPins)
{
    if (!Function)
    {
        return;
    }
    for (const std::shared_ptr<PropertyRecord>& Parameter : Function->Properties)
    {
        // false selects inputs, which include by-reference out parameters. A null function adds
        // nothing.
        if (Parameter && GraphEdit::IsParameter(*Parameter) && GraphEdit::IsOutputParameter(*Parameter) == bOutputs)
        {
            OutPins.Add(std::make_shared<ParameterPinInfo>(Parameter));
        }
    }
}
} // namespace StandIn
