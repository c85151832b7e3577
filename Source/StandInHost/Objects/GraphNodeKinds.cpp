// The pins of the node kinds that refer to a function, an enum, a class or a struct, derived from what they refer
// to, and what those kinds carry over a rebuild.

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace StandIn
{
namespace
{
struct SpecList
{
    // A reference into the caller's vector: the list owns nothing and must not outlive that
    // vector.
    std::vector<PinSpec>& Specs;

    void Add(std::wstring Name, int32_t Direction, std::shared_ptr<PinTypeRecord> Type,
             std::wstring FriendlyName = std::wstring())
    {
        // Specs are appended in call order, so the order of Add and Exec calls is the order of the
        // node's pins.
        Specs.push_back(PinSpec{std::move(Name), Direction, std::move(Type), std::move(FriendlyName), false});
    }
    void Exec(std::wstring Name, int32_t Direction) { Add(std::move(Name), Direction, MakePinType(L"exec")); }
};

// The names a metadata entry of the function lists, separated by commas.
bool ListedIn(const FunctionRecord& Function, const std::wstring& Key, const std::wstring& Name)
{
    const auto Found = Function.MetaData.find(Key);
    if (Found == Function.MetaData.end())
    {
        return false;
    }
    // Entries are compared exactly, with no trimming. For "A,B" the loop tests "A" (Start 0, End
    // 1), then "B" (Start 2, End 3), and stops at Start 4. A value of "A, B" therefore does not
    // list "B". An empty value, or a trailing comma, yields one empty entry.
    std::wstring::size_type Start = 0;
    while (Start <= Found->second.size())
    {
        // find returns npos after the last comma, and min clamps it to the string's size, so the
        // last entry ends at the string's end.
        const std::wstring::size_type End = std::min(Found->second.find(L',', Start), Found->second.size());
        if (Found->second.substr(Start, End - Start) == Name)
        {
            return true;
        }
        Start = End + 1;
    }
    return false;
}

// A generic parameter takes the type the node resolved (as an array for the array itself), else a wildcard.
std::shared_ptr<PinTypeRecord> ParameterType(const NodeRecord& Node, const FunctionRecord& Function,
                                             const PropertyRecord& Parameter)
{
    const bool bArray = ListedIn(Function, L"ArrayParm", Parameter.Name);
    if (!bArray && !ListedIn(Function, L"ArrayTypeDependentParams", Parameter.Name))
    {
        return GraphEdit::PinTypeOfProperty(Parameter);
    }
    // Each pin gets its own copy of the resolved type, or of a fresh wildcard, rather than sharing
    // Node.WildcardType. AfterRebuild later edits pin types in place.
    auto Type = std::make_shared<PinTypeRecord>(Node.WildcardType ? *Node.WildcardType : *MakePinType(L"wildcard"));
    Type->RetainCount = 0;
    // The array parameter itself gets Kind 1. Parameters that only depend on the array's type get
    // 0, whatever Kind the copied type carried.
    Type->Kind = bArray ? 1 : 0;
    return Type;
}

// Tests the same two metadata keys as ParameterType, so AfterRebuild retypes exactly the pins that
// ParameterType gave a wildcard-based type.
bool IsWildcardParameter(const FunctionRecord& Function, const std::wstring& Name)
{
    return ListedIn(Function, L"ArrayParm", Name) || ListedIn(Function, L"ArrayTypeDependentParams", Name);
}

void AppendCallPins(const NodeRecord& Node, SpecList& Pins)
{
    const std::shared_ptr<FunctionRecord> Function = Node.ReferencedFunction();
    // A node whose function does not resolve gets no pins from this helper, not even exec pins.
    if (!Function)
    {
        return;
    }
    // Only impure functions get the execute/then pair; a pure call has no exec pins.
    if ((Function->FunctionFlags & Quorify::FunctionFlags::BlueprintPure) == 0)
    {
        Pins.Exec(L"execute", 0);
        Pins.Exec(L"then", 1);
    }
    // A non-static function gets a "self" input typed as an object of the function's Outer, shown
    // as "Target".
    if ((Function->FunctionFlags & Quorify::FunctionFlags::Static) == 0)
    {
        Pins.Add(L"self", 0, MakePinType(L"object", Function->Outer), L"Target");
    }
    // Pins follow the order of Function->Properties. Null entries and non-parameter properties are
    // skipped, and outputs, including the return value, become direction 1.
    for (const std::shared_ptr<PropertyRecord>& Parameter : Function->Properties)
    {
        if (Parameter && GraphEdit::IsParameter(*Parameter))
        {
            Pins.Add(Parameter->Name, GraphEdit::IsOutputParameter(*Parameter) ? 1 : 0,
                     ParameterType(Node, *Function, *Parameter));
        }
    }
}

void AppendResultPins(const NodeRecord& Node, SpecList& Pins)
{
    // The exec input is added even when no function resolves. In that case the node has only this
    // pin plus its user pins.
    Pins.Exec(L"execute", 0);
    if (const std::shared_ptr<FunctionRecord> Function = Node.ReferencedFunction())
    {
        for (const std::shared_ptr<PropertyRecord>& Parameter : Function->Properties)
        {
            if (Parameter && GraphEdit::IsParameter(*Parameter) && GraphEdit::IsOutputParameter(*Parameter))
            {
                // The function's outputs are inputs here (direction 0), because the result node
                // receives the values the function returns.
                Pins.Add(Parameter->Name, 0, GraphEdit::PinTypeOfProperty(*Parameter));
            }
        }
    }
    GraphEdit::AppendUserPins(Node, Pins.Specs);
}

std::shared_ptr<PinTypeRecord> EnumType(const NodeRecord& Node)
{
    // An expired TypeObject gives a byte pin with no enum object.
    return MakePinType(L"byte", Node.TypeObject.lock());
}

// The enumerators of the node's enum, without the one past the largest value.
std::vector<EnumRecord::Entry> EnumeratorsOf(const NodeRecord& Node)
{
    // Yields an empty list when TypeObject has expired or is not an enum. The entries are returned
    // as a copy.
    const auto* Enum = dynamic_cast<const EnumRecord*>(Node.TypeObject.lock().get());
    return Enum ? Enum->Entries : std::vector<EnumRecord::Entry>();
}

std::shared_ptr<PinTypeRecord> OptionType(const NodeRecord& Node)
{
    // Like ParameterType without the array handling: each option pin gets its own copy of the
    // node's resolved type or of a wildcard.
    auto Type = std::make_shared<PinTypeRecord>(Node.WildcardType ? *Node.WildcardType : *MakePinType(L"wildcard"));
    Type->RetainCount = 0;
    return Type;
}

void AppendSelectPins(const NodeRecord& Node, SpecList& Pins)
{
    const std::vector<EnumRecord::Entry> Enumerators = EnumeratorsOf(Node);
    // With no type object, the node is indexed by an int and starts with two options. If
    // TypeObject is alive but not an enum, Index is still a byte pin and no option pins are added.
    if (Node.TypeObject.expired())
    {
        Pins.Add(L"Index", 0, MakePinType(L"int"));
        Pins.Add(L"Option 0", 0, OptionType(Node));
        Pins.Add(L"Option 1", 0, OptionType(Node));
    }
    else
    {
        Pins.Add(L"Index", 0, EnumType(Node));
        for (const EnumRecord::Entry& Entry : Enumerators)
        {
            Pins.Add(Entry.Name, 0, OptionType(Node));
        }
    }
    // The result is an output of the same option type and comes after all inputs.
    Pins.Add(L"ReturnValue", 1, OptionType(Node));
}

std::wstring WithoutClassSuffix(const std::wstring& Name)
{
    // "BP_Enemy_C" gives "BP_Enemy". A name that is exactly "_C" is kept, because the size must
    // exceed 2.
    return Name.size() > 2 && Name.ends_with(L"_C") ? Name.substr(0, Name.size() - 2) : Name;
}

// A user-defined struct member's name without the editor's decoration ("Open Angle_2_<32 hex digits>" gives
// "Open Angle"), compared without blanks.
std::wstring PlainMemberName(const std::wstring& Name)
{
    std::wstring Plain = Name;
    // At least 34 characters are needed: 32 hex digits, the '_' before them, and at least one more
    // character. This also keeps GuidStart - 1 and GuidStart - 2 valid indexes.
    const std::wstring::size_type GuidStart = Name.size() > 33 ? Name.size() - 32 : std::wstring::npos;
    if (GuidStart != std::wstring::npos && Name[GuidStart - 1] == L'_' &&
        std::all_of(Name.begin() + static_cast<std::ptrdiff_t>(GuidStart), Name.end(), ::iswxdigit))
    {
        // The search starts before the '_' that precedes the digits, so it finds the separator in
        // front of the index. If there is no such '_', the full name is kept.
        const std::wstring::size_type IndexStart = Name.rfind(L'_', GuidStart - 2);
        if (IndexStart != std::wstring::npos)
        {
            Plain = Name.substr(0, IndexStart);
        }
    }
    // Blanks are removed whether or not a suffix was cut, so "Open Angle" and "OpenAngle" compare
    // equal.
    std::erase_if(Plain, ::iswspace);
    return Plain;
}

const Quorify::FOptionalPinRecord* ShowPinRecordOf(const NodeRecord& Node, const PropertyRecord& Member)
{
    // A record matches by exact property name, or by plain name against the member's authored name
    // (the internal name if none). A record therefore survives a change of the decoration suffix.
    // The first match wins.
    const std::wstring Authored = PlainMemberName(Member.AuthoredName.empty() ? Member.Name : Member.AuthoredName);
    for (const Quorify::FOptionalPinRecord& Record : Node.ShowPins)
    {
        if (Record.PropertyName == Member.Name || PlainMemberName(Record.PropertyName) == Authored)
        {
            // The pointer is into Node.ShowPins and is only valid until that vector is reassigned
            // or cleared.
            return &Record;
        }
    }
    return nullptr;
}

const StructRecord* StructOf(const NodeRecord& Node)
{
    // Null when TypeObject has expired or is not a struct.
    return dynamic_cast<const StructRecord*>(Node.TypeObject.lock().get());
}

// A pin per member the node shows, of the struct's members in order (the super struct's first).
void AppendMemberPins(const NodeRecord& Node, int32_t Direction, SpecList& Pins)
{
    std::vector<const StructRecord*> Chain;
    for (const StructRecord* Current = StructOf(Node); Current; Current = Current->Super.get())
    {
        // Inserting at the front puts the root super struct first and the node's own struct last.
        Chain.insert(Chain.begin(), Current);
    }
    for (const StructRecord* Struct : Chain)
    {
        for (const std::shared_ptr<PropertyRecord>& Member : Struct->Properties)
        {
            const Quorify::FOptionalPinRecord* Shown = ShowPinRecordOf(Node, *Member);
            // A member without a record is shown, so a cleared list shows every member.
            if (!Shown || Shown->bShowPin)
            {
                Pins.Add(Member->Name, Direction, GraphEdit::PinTypeOfProperty(*Member), Member->AuthoredName);
            }
        }
    }
}

void AppendStructPins(const NodeRecord& Node, SpecList& Pins)
{
    const std::shared_ptr<EngineObject> Struct = Node.TypeObject.lock();
    // With no type object the node gets no pins, including the exec pins of a set-fields node.
    if (!Struct)
    {
        return;
    }
    // The struct pin's name goes through the editor's name redirects.
    const std::wstring StructPinName = GraphEdit::RedirectedName(Struct->Name);
    switch (Node.Kind)
    {
    case ENodeKind::BreakStruct:
        Pins.Add(StructPinName, 0, MakePinType(L"struct", Struct));
        AppendMemberPins(Node, 1, Pins);
        break;
    case ENodeKind::MakeStruct:
        AppendMemberPins(Node, 0, Pins);
        Pins.Add(StructPinName, 1, MakePinType(L"struct", Struct));
        break;
    // Reached for SetFieldsInStruct, the only other kind AppendKindPins sends here: an exec pair,
    // the struct reference in, the members as inputs, and the struct out.
    default:
        Pins.Exec(L"execute", 0);
        Pins.Exec(L"then", 1);
        Pins.Add(L"StructRef", 0, MakePinType(L"struct", Struct));
        AppendMemberPins(Node, 0, Pins);
        Pins.Add(L"StructOut", 1, MakePinType(L"struct", Struct));
        break;
    }
}

// The same three kinds that AppendKindPins routes to AppendStructPins.
bool IsStructNode(const NodeRecord& Node)
{
    return Node.Kind == ENodeKind::BreakStruct || Node.Kind == ENodeKind::MakeStruct ||
           Node.Kind == ENodeKind::SetFieldsInStruct;
}

// A struct node's list of shown members fits its struct: a list made for another struct is reset (every member
// shows); otherwise each member keeps what its record says.
void RebuildShowPins(NodeRecord& Node)
{
    const StructRecord* Struct = StructOf(Node);
    if (Struct == nullptr)
    {
        return;
    }
    // An expired or different ShowPinsStruct means the list was made for another struct, so the
    // records are dropped and every member falls back to shown.
    if (Node.ShowPinsStruct.lock().get() != Struct)
    {
        Node.ShowPins.clear();
        Node.ShowPinsStruct = Node.TypeObject;
    }
    std::vector<Quorify::FOptionalPinRecord> Rebuilt;
    // The walk goes from the node's struct up to its supers. Each level's members are inserted at
    // the front, so the result starts with the root super's members, as AppendMemberPins orders
    // them.
    for (const StructRecord* Current = Struct; Current; Current = Current->Super.get())
    {
        std::vector<Quorify::FOptionalPinRecord> Own;
        for (const std::shared_ptr<PropertyRecord>& Member : Current->Properties)
        {
            // Old points into Node.ShowPins, which stays untouched until the final move, so these
            // lookups stay valid.
            const Quorify::FOptionalPinRecord* Old = ShowPinRecordOf(Node, *Member);
            Own.push_back(Quorify::FOptionalPinRecord{Member->Name, Old ? Old->bShowPin : true, true});
        }
        Rebuilt.insert(Rebuilt.begin(), Own.begin(), Own.end());
    }
    // Records for members the struct no longer has are dropped.
    Node.ShowPins = std::move(Rebuilt);
}

// A property the editor shows as an input of a spawn node of its class.
bool IsExposedOnSpawn(const PropertyRecord& Property)
{
    const auto Found = Property.MetaData.find(L"ExposeOnSpawn");
    // Any value other than exactly "false" exposes the property, including an empty value or
    // "False".
    return Found != Property.MetaData.end() && Found->second != L"false";
}

void AppendSpawnPins(const NodeRecord& Node, SpecList& Pins)
{
    Pins.Exec(L"execute", 0);
    Pins.Exec(L"then", 1);
    Pins.Add(L"Class", 0, MakePinType(L"class"));
    // The class is read from the node's existing "Class" pin, not from the specs being built here.
    const std::shared_ptr<ClassRecord> Class = GraphEdit::SpawnClassOf(Node);
    // Walks the node's class first and then its supers, which is the reverse of the struct member
    // order. A null class adds no property pins.
    for (const StructRecord* Current = Class.get(); Current; Current = Current->Super.get())
    {
        for (const std::shared_ptr<PropertyRecord>& Property : Current->Properties)
        {
            if (Property && IsExposedOnSpawn(*Property))
            {
                Pins.Add(Property->Name, 0, GraphEdit::PinTypeOfProperty(*Property));
            }
        }
    }
    Pins.Add(L"ReturnValue", 1, MakePinType(L"object", Class));
}

std::shared_ptr<PinRecord> OldPin(const NodeRecord& Node, const std::wstring& Name)
{
    const std::shared_ptr<PinRecord> Pin = Node.FindPin(Name);
    // Orphaned pins count as absent, so values are taken only from pins that still exist.
    return Pin && !Pin->bOrphaned ? Pin : nullptr;
}

// A custom event bound to a delegate (its "OutputDelegate" linked to the "Delegate" pin of an add, remove or assign
// node) gives out the parameters of the delegate's signature as it resolves now: its user pins are made anew from
// them, as the editor does when it rebuilds such an event.
void TakeBoundSignature(NodeRecord& Node)
{
    const std::shared_ptr<PinRecord> DelegatePin = OldPin(Node, L"OutputDelegate");
    // Only the first link of "OutputDelegate" is considered.
    const std::shared_ptr<PinRecord> Bound =
        DelegatePin && !DelegatePin->LinkedTo.empty() ? DelegatePin->LinkedTo.front().lock() : nullptr;
    const std::shared_ptr<NodeRecord> Binding = Bound ? Bound->OwningNode.lock() : nullptr;
    const bool bBindingNode =
        Binding && (Binding->Kind == ENodeKind::AddDelegate || Binding->Kind == ENodeKind::RemoveDelegate ||
                    Binding->Kind == ENodeKind::AssignDelegate);
    const std::shared_ptr<FunctionRecord> Signature = bBindingNode ? Binding->ResolvedDelegateSignature() : nullptr;
    // Events that implement an interface keep their user pins unchanged.
    if (!Signature || Node.ImplementsInterface())
    {
        return;
    }
    // The existing user pins are replaced outright. Each non-output parameter of the signature
    // becomes an output (direction 1) with no default value.
    Node.UserPins.clear();
    for (const std::shared_ptr<PropertyRecord>& Parameter : Signature->Properties)
    {
        if (Parameter && GraphEdit::IsParameter(*Parameter) && !GraphEdit::IsOutputParameter(*Parameter))
        {
            Node.UserPins.push_back(std::make_shared<UserPinRecord>(
                UserPinRecord{Parameter->Name, 1, GraphEdit::PinTypeOfProperty(*Parameter), std::wstring()}));
        }
    }
}

// A copy of the type without its container, for a node's resolved wildcard or option type.
std::shared_ptr<PinTypeRecord> ElementTypeOf(const PinTypeRecord& Type)
{
    // Keeps the category, subcategory object and value type object. Every other field comes from
    // MakePinType, which drops the container Kind that ParameterType sets.
    auto Copy = MakePinType(Type.Category, Type.SubCategoryObject.lock());
    Copy->ValueTypeObject = Type.ValueTypeObject;
    return Copy;
}
} // namespace

namespace GraphEdit
{
void AppendKindPins(const NodeRecord& Node, std::vector<PinSpec>& Specs)
{
    SpecList Pins{Specs};
    // Kinds not listed here get no pins from this function.
    switch (Node.Kind)
    {
    case ENodeKind::FunctionResult:
        AppendResultPins(Node, Pins);
        break;
    case ENodeKind::CallFunction:
    case ENodeKind::CallParentFunction:
    case ENodeKind::CallArrayFunction:
    case ENodeKind::Message:
        AppendCallPins(Node, Pins);
        break;
    case ENodeKind::SwitchEnum:
        Pins.Exec(L"execute", 0);
        Pins.Add(L"Selection", 0, EnumType(Node));
        for (const EnumRecord::Entry& Entry : EnumeratorsOf(Node))
        {
            // One exec output per enumerator, named by the enumerator and shown by its display
            // name when it has one.
            Pins.Add(Entry.Name, 1, MakePinType(L"exec"), Entry.DisplayName.empty() ? Entry.Name : Entry.DisplayName);
        }
        break;
    case ENodeKind::ForEachElementInEnum:
        Pins.Exec(L"execute", 0);
        Pins.Exec(L"LoopBody", 1);
        Pins.Add(L"EnumValue", 1, EnumType(Node));
        Pins.Exec(L"Completed", 1);
        break;
    case ENodeKind::Select:
        AppendSelectPins(Node, Pins);
        break;
    case ENodeKind::CastByteToEnum:
        Pins.Add(L"Byte", 0, MakePinType(L"byte"));
        Pins.Add(L"ReturnValue", 1, EnumType(Node));
        break;
    case ENodeKind::EnumEquality:
        Pins.Add(L"A", 0, EnumType(Node));
        Pins.Add(L"B", 0, EnumType(Node));
        Pins.Add(L"ReturnValue", 1, MakePinType(L"bool"));
        break;
    case ENodeKind::DynamicCast:
        Pins.Exec(L"execute", 0);
        Pins.Exec(L"then", 1);
        Pins.Exec(L"CastFailed", 1);
        Pins.Add(L"Object", 0, MakePinType(L"object"));
        if (const std::shared_ptr<EngineObject> Target = Node.TypeObject.lock())
        {
            // For a target "BP_Enemy_C" the output is "AsBP_Enemy". Without a target there is no
            // cast output.
            Pins.Add(L"As" + WithoutClassSuffix(Target->Name), 1, MakePinType(L"object", Target));
        }
        break;
    case ENodeKind::BreakStruct:
    case ENodeKind::MakeStruct:
    case ENodeKind::SetFieldsInStruct:
        AppendStructPins(Node, Pins);
        break;
    case ENodeKind::SpawnActor:
        AppendSpawnPins(Node, Pins);
        break;
    case ENodeKind::MacroInstance:
        for (const std::shared_ptr<UserPinRecord>& UserPin : Node.UserPins)
        {
            // The spec holds the same type record as the user pin, with the user pin's own
            // direction.
            Pins.Add(UserPin->Name, UserPin->Direction, UserPin->Type);
        }
        break;
    default:
        break;
    }
}

void PrepareRebuild(NodeRecord& Node)
{
    if (IsStructNode(Node))
    {
        RebuildShowPins(Node);
    }
    else if (Node.Kind == ENodeKind::Select)
    {
        // A select keeps the option type its result pin had.
        const std::shared_ptr<PinRecord> Result = OldPin(Node, L"ReturnValue");
        // Only a resolved result type is kept. A wildcard or missing result leaves WildcardType as
        // it was.
        if (Result && Result->Type->Category != L"wildcard")
        {
            Node.WildcardType = ElementTypeOf(*Result->Type);
        }
    }
    else if (Node.Kind == ENodeKind::CustomEvent)
    {
        TakeBoundSignature(Node);
    }
    else if (Node.Kind == ENodeKind::EnumEquality)
    {
        // An equality compares values of the enum its first pin had.
        const std::shared_ptr<PinRecord> First = OldPin(Node, L"A");
        const std::shared_ptr<EngineObject> Enum = First ? First->Type->SubCategoryObject.lock() : nullptr;
        // Anything other than an enum leaves TypeObject unchanged.
        if (dynamic_cast<const EnumRecord*>(Enum.get()) != nullptr)
        {
            Node.TypeObject = Enum;
        }
    }
}

void AfterRebuild(NodeRecord& Node)
{
    const std::shared_ptr<FunctionRecord> Function = Node.ReferencedFunction();
    // The same four kinds that AppendKindPins sends to AppendCallPins.
    const bool bCall = Node.Kind == ENodeKind::CallFunction || Node.Kind == ENodeKind::CallParentFunction ||
                       Node.Kind == ENodeKind::CallArrayFunction || Node.Kind == ENodeKind::Message;
    if (!bCall || !Function)
    {
        return;
    }
    // The first typed pin a generic pin is linked to gives the type; every generic pin takes it.
    std::shared_ptr<PinTypeRecord> Resolved;
    // Pins are scanned in Node.Pins order. Once Resolved is set, later links and pins are still
    // walked but never change it.
    for (const std::shared_ptr<PinRecord>& Pin : Node.Pins)
    {
        if (Pin->bOrphaned || !IsWildcardParameter(*Function, Pin->Name))
        {
            continue;
        }
        for (const std::weak_ptr<PinRecord>& Linked : Pin->LinkedTo)
        {
            const std::shared_ptr<PinRecord> Other = Linked.lock();
            if (!Resolved && Other && Other->Type->Category != L"wildcard")
            {
                Resolved = ElementTypeOf(*Other->Type);
            }
        }
    }
    // With no typed link, WildcardType and all pins are left as they were.
    if (!Resolved)
    {
        return;
    }
    Node.WildcardType = Resolved;
    for (const std::shared_ptr<PinRecord>& Pin : Node.Pins)
    {
        if (!Pin->bOrphaned && IsWildcardParameter(*Function, Pin->Name))
        {
            // Only the category and subcategory object are copied, so the array Kind that
            // ParameterType set on each pin stays.
            Pin->Type->Category = Node.WildcardType->Category;
            Pin->Type->SubCategoryObject = Node.WildcardType->SubCategoryObject;
        }
    }
}

std::shared_ptr<ClassRecord> SpawnClassOf(const NodeRecord& Node)
{
    // Looks for the "Class" pin with direction 0, that is, the input.
    const std::shared_ptr<PinRecord> ClassPin = Node.FindPin(L"Class", 0);
    if (!ClassPin)
    {
        return nullptr;
    }
    for (const std::weak_ptr<PinRecord>& Linked : ClassPin->LinkedTo)
    {
        // The first link that still resolves decides. If its type's object is not a class, the
        // result is null and the pin's default is not consulted.
        if (const std::shared_ptr<PinRecord> Other = Linked.lock())
        {
            return std::dynamic_pointer_cast<ClassRecord>(Other->Type->SubCategoryObject.lock());
        }
    }
    // An unlinked pin falls back to the class in its default object.
    return std::dynamic_pointer_cast<ClassRecord>(ClassPin->DefaultObject.lock());
}

bool IsOutputParameter(const PropertyRecord& Parameter)
{
    // The return value is always an output. An out parameter counts as an output only when it is
    // not passed by reference, so a by-reference parameter is an input.
    return (Parameter.Flags & Quorify::PropertyFlags::ReturnParm) != 0 ||
           ((Parameter.Flags & Quorify::PropertyFlags::OutParm) != 0 &&
            (Parameter.Flags & Quorify::PropertyFlags::ReferenceParm) == 0);
}

bool IsParameter(const PropertyRecord& Parameter)
{
    return (Parameter.Flags & Quorify::PropertyFlags::Parm) != 0;
}

std::wstring RedirectedName(const std::wstring& Name)
{
    // Without a current editor, or without an entry for the name, the name is returned unchanged.
    // Only one redirect is followed.
    if (const EditorState* Editor = CurrentEditorOrNull())
    {
        const auto Found = Editor->NameRedirects.find(Name);
        if (Found != Editor->NameRedirects.end())
        {
            return Found->second;
        }
    }
    return Name;
}
} // namespace GraphEdit
} // namespace StandIn
