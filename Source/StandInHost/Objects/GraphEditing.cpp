// The graph model's records and the editing the editor and its schema do on them.

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Object.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/StructEditorData.h"
#include "StandInHost/Objects/Types.h"

#include <algorithm>
#include <utility>

namespace StandIn
{
namespace
{
// Maps a property kind to its pin category. Byte and enum share "byte", float and double share
// "real", both delegate kinds share "delegate", and any kind not listed falls back to "object".
std::wstring CategoryOf(EPropertyKind Kind)
{
    switch (Kind)
    {
    case EPropertyKind::Bool: return L"bool";
    case EPropertyKind::Byte:
    case EPropertyKind::Enum: return L"byte";
    case EPropertyKind::Int: return L"int";
    case EPropertyKind::Int64: return L"int64";
    case EPropertyKind::Float:
    case EPropertyKind::Double: return L"real";
    case EPropertyKind::Name: return L"name";
    case EPropertyKind::Str: return L"string";
    case EPropertyKind::Text: return L"text";
    case EPropertyKind::Struct: return L"struct";
    case EPropertyKind::Class: return L"class";
    case EPropertyKind::Delegate:
    case EPropertyKind::MulticastDelegate: return L"delegate";
    default: return L"object";
    }
}

// The inputs a function entry gives out: parameters that are neither the return value nor pure outputs.
bool IsEntryParameter(const PropertyRecord& Property)
{
    // A pure output is an out parameter that is not passed by reference, so a reference parameter
    // still counts as an input here.
    const bool bPureOutput = (Property.Flags & Quorify::PropertyFlags::OutParm) != 0 &&
                             (Property.Flags & Quorify::PropertyFlags::ReferenceParm) == 0;
    return (Property.Flags & Quorify::PropertyFlags::Parm) != 0 &&
           (Property.Flags & Quorify::PropertyFlags::ReturnParm) == 0 && !bPureOutput;
}

// A variable node's value type: the one it was given, else that of the member it names, else a wildcard.
std::shared_ptr<PinTypeRecord> ValueTypeOf(const NodeRecord& Node)
{
    if (Node.VariableType)
    {
        return Node.VariableType;
    }
    // The reference is read without a check, so callers must pass a node that has one; both
    // callers check Node.Reference first.
    const MemberReferenceRecord& Reference = *Node.Reference;
    // A self member is looked up in the Blueprint's own class. A local-scope reference is never
    // looked up in a class, so it ends as a wildcard unless the node was given a VariableType.
    const std::shared_ptr<ClassRecord> Scope =
        Reference.bSelfContext ? OwningBlueprintClass(Node) : Reference.ParentClass.lock();
    const std::shared_ptr<PropertyRecord> Member =
        Scope && !Reference.bLocalScope ? Scope->FindProperty(Reference.MemberName) : nullptr;
    return Member ? GraphEdit::PinTypeOfProperty(*Member) : MakePinType(L"wildcard");
}

// A variable node of a member of another object shows that object's pin.
bool NamesExternalMember(const NodeRecord& Node)
{
    // An expired ParentClass counts as no external member, so such a node gets no Target pin.
    return Node.Reference && !Node.Reference->bSelfContext && !Node.Reference->bLocalScope &&
           !Node.Reference->ParentClass.expired();
}

void AddTargetPin(const NodeRecord& Node, std::vector<PinSpec>& Specs)
{
    if (NamesExternalMember(Node))
    {
        // The extra input keeps the internal name self, shows as Target, and is typed as an object
        // of the member's class.
        Specs.push_back(PinSpec{L"self", 0, MakePinType(L"object", Node.Reference->ParentClass.lock()), L"Target",
                                false});
    }
}

// The class a multicast-delegate node's delegate belongs to: the one its reference names, else the Blueprint's own
// for a self member, else the delegate property's owner.
std::shared_ptr<EngineObject> DelegateOwnerOf(const NodeRecord& Node)
{
    // A live ParentClass wins even when bSelfContext is set; a self reference without one uses the
    // Blueprint's class.
    if (Node.Reference)
    {
        if (std::shared_ptr<ClassRecord> Parent = Node.Reference->ParentClass.lock())
        {
            return Parent;
        }
        if (Node.Reference->bSelfContext)
        {
            return OwningBlueprintClass(Node);
        }
    }
    // With no reference, or a non-self reference whose class has expired, the delegate property's
    // owner is used, or null once that is gone too.
    const std::shared_ptr<PropertyRecord> Property = Node.DelegateProperty.lock();
    return Property ? Property->Owner.lock() : nullptr;
}

void RemoveLinkTo(PinRecord& Pin, const PinRecord& Other)
{
    // Also drops entries whose pin has expired, so every call prunes dead links from Pin's list.
    std::erase_if(Pin.LinkedTo, [&](const std::weak_ptr<PinRecord>& Linked) {
        const std::shared_ptr<PinRecord> Locked = Linked.lock();
        return !Locked || Locked.get() == &Other;
    });
}

// The pin and all pins below it, depth first.
void CollectTree(const std::shared_ptr<PinRecord>& Pin, std::vector<std::shared_ptr<PinRecord>>& Out)
{
    // Each parent is added before its children, giving pre-order.
    Out.push_back(Pin);
    for (const std::shared_ptr<PinRecord>& Sub : Pin->SubPins)
    {
        CollectTree(Sub, Out);
    }
}

bool IsSubclass(const std::shared_ptr<EngineObject>& Class, const std::shared_ptr<EngineObject>& Of)
{
    // Only class records can match. A null Of, or a Class that is not a ClassRecord, gives false.
    const auto* Record = dynamic_cast<const ClassRecord*>(Class.get());
    return Record != nullptr && Of && Record->IsChildOf(*Of);
}

void CarryPinState(const std::shared_ptr<PinRecord>& Old, const std::shared_ptr<PinRecord>& New,
                   bool bKeepsDefault = true)
{
    if (bKeepsDefault)
    {
        New->DefaultValue = Old->DefaultValue;
        New->DefaultTextValue = Old->DefaultTextValue;
        New->DefaultObject = Old->DefaultObject;
    }
    // Each live link of Old moves to New: the other pin forgets Old and is linked to New, while
    // expired links are simply dropped.
    for (const std::weak_ptr<PinRecord>& Linked : std::vector(Old->LinkedTo))
    {
        if (const std::shared_ptr<PinRecord> Other = Linked.lock())
        {
            RemoveLinkTo(*Other, *Old);
            GraphEdit::Link(New, Other);
        }
    }
    // Old ends with no links, so ReconstructNode never keeps a pin that had a successor as an
    // orphan.
    Old->LinkedTo.clear();
}

// An input the editor makes anew for a member of the struct starts with the member's value in the struct's default
// instance, when the editor is set to give one; otherwise with no default.
void StartWithMemberDefault(PinRecord& Pin, const EngineObject* Struct, const std::wstring& MemberName)
{
    const EditorState* Editor = CurrentEditorOrNull();
    const auto* StructType = dynamic_cast<const StructRecord*>(Struct);
    // Nothing is set unless an editor is current with bRebuiltMemberPinsTakeMemberDefaults on, the
    // pin is an input (direction 0), and the type is a struct record.
    if (Editor == nullptr || !Editor->bRebuiltMemberPinsTakeMemberDefaults || Pin.Direction != 0 ||
        StructType == nullptr)
    {
        return;
    }
    if (const std::shared_ptr<PropertyRecord> Member = StructType->FindProperty(MemberName))
    {
        const auto* ScriptStruct = dynamic_cast<const ScriptStructRecord*>(StructType);
        // A script struct reads the member's value from its default instance; other structs use
        // the member's DefaultText.
        Pin.DefaultValue = ScriptStruct ? DefaultInstanceValue(*ScriptStruct, *Member) : Member->DefaultText;
    }
}

// A make or set-members node's pin named after a member of its struct.
void StartStructNodePin(const NodeRecord& Node, PinRecord& Pin)
{
    if (Node.Kind == ENodeKind::MakeStruct || Node.Kind == ENodeKind::SetFieldsInStruct)
    {
        // The node's TypeObject is the struct, and the pin's own name must equal a member name for
        // a default to be found.
        StartWithMemberDefault(Pin, Node.TypeObject.lock().get(), Pin.Name);
    }
}

// A split old pin's sub-pins hand their state to the new pin's sub-pins of the same name, at every depth.
void CarrySplitState(const std::shared_ptr<PinRecord>& Old, const std::shared_ptr<PinRecord>& New)
{
    if (Old->SubPins.empty())
    {
        // An old pin that was never split leaves the new one unsplit.
        return;
    }
    // SplitPin does nothing when New is already split or is not of a struct type, and then New's
    // existing sub-pins are matched by name.
    GraphEdit::SplitPin(New);
    for (const std::shared_ptr<PinRecord>& OldSub : Old->SubPins)
    {
        for (const std::shared_ptr<PinRecord>& NewSub : New->SubPins)
        {
            // Old and new parents share a name, so sub-pins such as Loc_X match. Old sub-pins with
            // no namesake keep their links, and the recursion carries nested splits down.
            if (NewSub->Name == OldSub->Name)
            {
                CarryPinState(OldSub, NewSub);
                CarrySplitState(OldSub, NewSub);
                break;
            }
        }
    }
}
} // namespace

std::shared_ptr<PinTypeRecord> MakePinType(std::wstring Category, std::shared_ptr<EngineObject> Object)
{
    // SubCategoryObject is read through lock wherever it is used, so the type does not keep that
    // object alive.
    auto Type = std::make_shared<PinTypeRecord>();
    Type->Category = std::move(Category);
    Type->SubCategoryObject = Object;
    return Type;
}

std::shared_ptr<MemberReferenceRecord> MakeMemberReference(std::wstring MemberName,
                                                           std::shared_ptr<ClassRecord> ParentClass, bool bSelfContext)
{
    auto Reference = std::make_shared<MemberReferenceRecord>();
    Reference->MemberName = std::move(MemberName);
    Reference->ParentClass = ParentClass;
    Reference->bSelfContext = bSelfContext;
    return Reference;
}

std::wstring PinRecord::Label() const
{
    const std::shared_ptr<NodeRecord> Node = OwningNode.lock();
    // Gives "Node.Pin", or "?.Pin" once the owning node is gone.
    return (Node ? Node->Name : std::wstring(L"?")) + L"." + Name;
}

std::shared_ptr<PinRecord> NodeRecord::FindPin(const std::wstring& PinName, int32_t Direction) const
{
    for (const std::shared_ptr<PinRecord>& Pin : Pins)
    {
        // Direction 2 matches either direction; otherwise 0 is input and 1 is output. The first
        // pin in Pins order wins.
        if (Pin->Name == PinName && (Direction == 2 || Pin->Direction == Direction))
        {
            return Pin;
        }
    }
    return nullptr;
}

bool NodeRecord::ImplementsInterface() const
{
    const std::shared_ptr<ClassRecord> Parent = Reference ? Reference->ParentClass.lock() : nullptr;
    // Uses the referenced class's effective flags; a missing or expired parent class is never an
    // interface.
    return Parent && (Parent->EffectiveClassFlags() & Quorify::ClassFlags::Interface) != 0;
}

std::shared_ptr<FunctionRecord> NodeRecord::ReferencedFunction() const
{
    if (!Reference)
    {
        return nullptr;
    }
    std::shared_ptr<ClassRecord> Scope = Reference->ParentClass.lock();
    // An explicit parent class takes precedence, and only when it is absent or expired does a self
    // reference fall back to the Blueprint's class.
    if (!Scope && Reference->bSelfContext)
    {
        Scope = OwningBlueprintClass(*this);
    }
    return Scope ? Scope->FindFunction(Reference->MemberName, true) : nullptr;
}

std::shared_ptr<PropertyRecord> NodeRecord::ResolvedDelegate() const
{
    // Starts from the property the node was made with, and looks the member up by name again only
    // when the reference's scope is a class other than that property's owner.
    const std::shared_ptr<PropertyRecord> Made = DelegateProperty.lock();
    if (!Made || !Reference)
    {
        return Made;
    }
    const std::shared_ptr<ClassRecord> Scope =
        Reference->bSelfContext ? OwningBlueprintClass(*this) : Reference->ParentClass.lock();
    if (!Scope || Scope == Made->Owner.lock())
    {
        return Made;
    }
    // For example, a node made from a parent class's delegate that now points at a child class
    // finds the child's property of that name, which may be null.
    return Scope->FindProperty(Reference->MemberName);
}

std::shared_ptr<FunctionRecord> NodeRecord::ResolvedDelegateSignature() const
{
    const std::shared_ptr<PropertyRecord> Property = ResolvedDelegate();
    // A signature is taken from the resolved property's type object only when resolution landed on
    // a different property; a type object that is not a function gives null. Otherwise, including
    // when resolution found nothing, the stored DelegateSignature is returned.
    if (Property && Property != DelegateProperty.lock())
    {
        return std::dynamic_pointer_cast<FunctionRecord>(Property->TypeObject.lock());
    }
    return DelegateSignature.lock();
}

std::vector<std::shared_ptr<NodeRecord>> GraphRecord::LiveNodes() const
{
    std::vector<std::shared_ptr<NodeRecord>> Held;
    // Nodes already freed are skipped, and the returned list keeps the rest alive while the caller
    // uses it.
    for (const std::weak_ptr<NodeRecord>& Node : Nodes)
    {
        if (std::shared_ptr<NodeRecord> Locked = Node.lock())
        {
            Held.push_back(std::move(Locked));
        }
    }
    return Held;
}

namespace GraphEdit
{
std::shared_ptr<PinTypeRecord> PinTypeOfProperty(const PropertyRecord& Property)
{
    // Arrays and sets take their element's pin type with Kind 1 and 2, and a map takes its key
    // (Inner) type with Kind 3 and records the value property's type object. A container with no
    // Inner falls through to a plain category type.
    const bool bSingleElement = Property.Kind == EPropertyKind::Array || Property.Kind == EPropertyKind::Set;
    if ((bSingleElement || Property.Kind == EPropertyKind::Map) && Property.Inner)
    {
        std::shared_ptr<PinTypeRecord> Type = PinTypeOfProperty(*Property.Inner);
        Type->Kind = Property.Kind == EPropertyKind::Array ? 1 : bSingleElement ? 2 : 3;
        if (Property.Value)
        {
            Type->ValueTypeObject = Property.Value->TypeObject;
        }
        return Type;
    }
    return MakePinType(CategoryOf(Property.Kind), Property.TypeObject.lock());
}

std::shared_ptr<PinTypeRecord> EditablePinTypeOf(const std::shared_ptr<PropertyRecord>& Property)
{
    std::shared_ptr<PinTypeRecord> Type = PinTypeOfProperty(*Property);
    // The same pin type, tied back to the property it was made from.
    Type->Property = Property;
    return Type;
}

std::vector<PinSpec> DefinitionOf(const NodeRecord& Node)
{
    std::vector<PinSpec> Specs;
    const auto Add = [&](std::wstring Name, int32_t Direction, std::shared_ptr<PinTypeRecord> Type) {
        Specs.push_back(PinSpec{std::move(Name), Direction, std::move(Type), std::wstring(), false});
    };
    // Pin order follows the Add calls below, with Direction 0 for inputs and 1 for outputs.
    switch (Node.Kind)
    {
    case ENodeKind::Event:
    case ENodeKind::CustomEvent:
    case ENodeKind::ComponentBoundEvent:
        Add(L"OutputDelegate", 1, MakePinType(L"delegate"));
        Add(L"then", 1, MakePinType(L"exec"));
        // An event that overrides a function gives out the function's parameters.
        if (const std::shared_ptr<FunctionRecord> Function =
                Node.Kind == ENodeKind::Event ? Node.ReferencedFunction() : nullptr)
        {
            for (const std::shared_ptr<PropertyRecord>& Parameter : Function->Properties)
            {
                if (Parameter && IsEntryParameter(*Parameter))
                {
                    Add(Parameter->Name, 1, PinTypeOfProperty(*Parameter));
                }
            }
        }
        // Events add every user pin even when names repeat, whereas function entries use
        // AppendUserPins, which skips duplicates.
        for (const std::shared_ptr<UserPinRecord>& UserPin : Node.UserPins)
        {
            Add(UserPin->Name, UserPin->Direction, UserPin->Type);
        }
        break;
    case ENodeKind::FunctionEntry:
        Add(L"then", 1, MakePinType(L"exec"));
        if (const std::shared_ptr<FunctionRecord> Function = Node.ReferencedFunction())
        {
            for (const std::shared_ptr<PropertyRecord>& Parameter : Function->Properties)
            {
                if (Parameter && IsEntryParameter(*Parameter))
                {
                    Add(Parameter->Name, 1, PinTypeOfProperty(*Parameter));
                }
            }
        }
        // User pins whose name and direction match a parameter already listed are skipped.
        AppendUserPins(Node, Specs);
        break;
    case ENodeKind::AddDelegate:
    case ENodeKind::RemoveDelegate:
    case ENodeKind::AssignDelegate:
        Add(L"execute", 0, MakePinType(L"exec"));
        Add(L"then", 1, MakePinType(L"exec"));
        // The self input is typed with the class that owns the delegate, as DelegateOwnerOf
        // chooses it.
        Add(L"self", 0, MakePinType(L"object", DelegateOwnerOf(Node)));
        Add(L"Delegate", 0, MakePinType(L"delegate"));
        break;
    case ENodeKind::ClearDelegate:
        Add(L"execute", 0, MakePinType(L"exec"));
        Add(L"then", 1, MakePinType(L"exec"));
        Add(L"self", 0, MakePinType(L"object", DelegateOwnerOf(Node)));
        break;
    case ENodeKind::CallDelegate:
        Add(L"execute", 0, MakePinType(L"exec"));
        Add(L"then", 1, MakePinType(L"exec"));
        Add(L"self", 0, MakePinType(L"object", DelegateOwnerOf(Node)));
        // A broadcast takes the parameters of the delegate it resolves to.
        if (const std::shared_ptr<FunctionRecord> Signature = Node.ResolvedDelegateSignature())
        {
            for (const std::shared_ptr<PropertyRecord>& Parameter : Signature->Properties)
            {
                if (Parameter && IsEntryParameter(*Parameter))
                {
                    Add(Parameter->Name, 0, PinTypeOfProperty(*Parameter));
                }
            }
        }
        break;
    case ENodeKind::CreateDelegate:
        Add(L"self", 0, MakePinType(L"object", OwningBlueprintClass(Node)));
        Add(L"OutputDelegate", 1, MakePinType(L"delegate"));
        break;
    case ENodeKind::Self:
        Add(L"self", 1, MakePinType(L"object", OwningBlueprintClass(Node)));
        break;
    case ENodeKind::VariableGet:
        // Any Target pin comes before the value pin. With no reference, the node gets no pins from
        // this case at all.
        AddTargetPin(Node, Specs);
        if (Node.Reference)
        {
            Add(Node.Reference->MemberName, 1, ValueTypeOf(Node));
        }
        break;
    case ENodeKind::VariableSet:
        Add(L"execute", 0, MakePinType(L"exec"));
        Add(L"then", 1, MakePinType(L"exec"));
        AddTargetPin(Node, Specs);
        if (Node.Reference)
        {
            Add(Node.Reference->MemberName, 0, ValueTypeOf(Node));
        }
        break;
    default:
        // Every other kind gets its pins from AppendKindPins.
        AppendKindPins(Node, Specs);
        break;
    }
    // The specs stored in Node.Definition are appended last for every kind, after the pins the
    // kind itself gives.
    Specs.insert(Specs.end(), Node.Definition.begin(), Node.Definition.end());
    return Specs;
}

void AppendUserPins(const NodeRecord& Node, std::vector<PinSpec>& Specs)
{
    for (const std::shared_ptr<UserPinRecord>& UserPin : Node.UserPins)
    {
        // The check covers all specs so far, including user pins appended earlier in this loop, so
        // two user pins with the same name and direction give one spec.
        const bool bGiven = std::any_of(Specs.begin(), Specs.end(), [&](const PinSpec& Spec) {
            return Spec.Name == UserPin->Name && Spec.Direction == UserPin->Direction;
        });
        if (!bGiven)
        {
            Specs.push_back(PinSpec{UserPin->Name, UserPin->Direction, UserPin->Type, std::wstring(), false});
        }
    }
}

bool IsTerminator(const NodeRecord& Node)
{
    return Node.Kind == ENodeKind::FunctionEntry || Node.Kind == ENodeKind::FunctionResult;
}

void AllocateDefaultPins(const std::shared_ptr<NodeRecord>& Node)
{
    // PrepareRebuild runs before DefinitionOf reads the node.
    PrepareRebuild(*Node);
    for (const PinSpec& Spec : DefinitionOf(*Node))
    {
        StartStructNodePin(*Node, *AddPin(Node, Spec));
    }
    // Terminators record which function their pins were built for; ReconstructNode compares
    // against this record to decide whether parameter defaults are kept.
    if (IsTerminator(*Node))
    {
        Node->PinsFunction = Node->ReferencedFunction();
    }
}

std::shared_ptr<NodeRecord> AddNode(ObjectRegistry& Registry, const std::shared_ptr<GraphRecord>& Graph,
                                    ENodeKind Kind, const std::wstring& Name)
{
    // The node is created with the graph as its Outer and handed to the registry, while the
    // graph's Nodes list holds only a weak entry to it.
    auto Made = Registry.Keep(MakeRecord<NodeRecord>(Name, Graph));
    Made->Kind = Kind;
    Graph->Nodes.push_back(Made);
    return Made;
}

std::shared_ptr<PinRecord> AddPin(const std::shared_ptr<NodeRecord>& Node, const PinSpec& Spec)
{
    auto Pin = std::make_shared<PinRecord>();
    // Pins draw ids from the same counter as records, so pin ids and record ids never coincide.
    Pin->Id = NextObjectId();
    Pin->Name = Spec.Name;
    Pin->FriendlyName = Spec.FriendlyName;
    Pin->Direction = Spec.Direction;
    Pin->OwningNode = Node;
    // A spec with no type gives a wildcard pin, which CanConnect accepts against any category.
    Pin->Type = Spec.Type ? Spec.Type : MakePinType(L"wildcard");
    Pin->bIgnoresDefaultValue = Spec.bIgnoresDefaultValue;
    // The pin always goes on the end; SplitPin relies on this to pop it off and place it after its
    // parent.
    Node->Pins.push_back(Pin);
    return Pin;
}

void Link(const std::shared_ptr<PinRecord>& First, const std::shared_ptr<PinRecord>& Second)
{
    const auto Has = [](const PinRecord& Pin, const PinRecord& Other) {
        return std::any_of(Pin.LinkedTo.begin(), Pin.LinkedTo.end(),
                           [&](const std::weak_ptr<PinRecord>& Linked) { return Linked.lock().get() == &Other; });
    };
    // Each side is added only if missing, so linking the same pair twice still leaves one entry
    // per side. No direction or type check is made here.
    if (!Has(*First, *Second))
    {
        First->LinkedTo.push_back(Second);
    }
    if (!Has(*Second, *First))
    {
        Second->LinkedTo.push_back(First);
    }
}

void BreakAllLinks(const std::shared_ptr<PinRecord>& Pin)
{
    // Each linked pin forgets this one, and this pin's own list is cleared at the end.
    for (const std::weak_ptr<PinRecord>& Linked : Pin->LinkedTo)
    {
        if (const std::shared_ptr<PinRecord> Other = Linked.lock())
        {
            RemoveLinkTo(*Other, *Pin);
        }
    }
    Pin->LinkedTo.clear();
}

void BreakLinkBetween(const std::shared_ptr<PinRecord>& First, const std::shared_ptr<PinRecord>& Second)
{
    // Removes both directions. A missing link leaves either side unchanged apart from pruning
    // expired entries.
    RemoveLinkTo(*First, *Second);
    RemoveLinkTo(*Second, *First);
}

bool CanConnect(const PinRecord& First, const PinRecord& Second)
{
    // Two inputs, two outputs, or two pins of one node never connect. Pins whose nodes have both
    // expired compare equal as null and are rejected too.
    if (First.Direction == Second.Direction || First.OwningNode.lock() == Second.OwningNode.lock())
    {
        return false;
    }
    const PinTypeRecord& A = *First.Type;
    const PinTypeRecord& B = *Second.Type;
    // A wildcard on either side connects before categories are compared.
    if (A.Category == L"wildcard" || B.Category == L"wildcard")
    {
        return true;
    }
    if (A.Category != B.Category)
    {
        return false;
    }
    if (A.Category == L"object")
    {
        // An output of a class reaches inputs of that class and of its parents.
        const PinTypeRecord& Output = First.Direction == 1 ? A : B;
        const PinTypeRecord& Input = First.Direction == 1 ? B : A;
        return IsSubclass(Output.SubCategoryObject.lock(), Input.SubCategoryObject.lock());
    }
    // Other categories need the same subcategory object, so two int pins (both null) connect,
    // while struct pins must name the same struct record.
    return A.SubCategoryObject.lock() == B.SubCategoryObject.lock();
}

bool TakesOneLink(const PinRecord& Pin)
{
    const bool bExec = Pin.Type && Pin.Type->Category == L"exec";
    // Data inputs and exec outputs take one link, while exec inputs and data outputs take many; a
    // pin with no type counts as data.
    return Pin.Direction == 0 ? !bExec : bExec;
}

void SplitPin(const std::shared_ptr<PinRecord>& Pin)
{
    const std::shared_ptr<NodeRecord> Node = Pin->OwningNode.lock();
    const auto* Struct = dynamic_cast<const StructRecord*>(Pin->Type->SubCategoryObject.lock().get());
    // Only a pin of struct type, on a live node, that is not already split, gets split; otherwise
    // nothing changes.
    if (!Node || Struct == nullptr || !Pin->SubPins.empty())
    {
        return;
    }
    // The parent's links are dropped; its new sub-pins start unlinked.
    BreakAllLinks(Pin);
    std::size_t Position =
        static_cast<std::size_t>(std::find(Node->Pins.begin(), Node->Pins.end(), Pin) - Node->Pins.begin());
    for (const std::shared_ptr<PropertyRecord>& Member : Struct->Properties)
    {
        // Each member gives a sub-pin named after the parent and the member, such as Loc_X for
        // member X of pin Loc.
        const PinSpec Spec{Pin->Name + L"_" + Member->Name, Pin->Direction, PinTypeOfProperty(*Member),
                           std::wstring(), false};
        std::shared_ptr<PinRecord> Sub = AddPin(Node, Spec);
        // AddPin appended the sub-pin, so it is popped off the end to be reinserted after its
        // parent.
        Node->Pins.pop_back();
        StartWithMemberDefault(*Sub, Struct, Member->Name);
        Sub->ParentPin = Pin;
        Pin->SubPins.push_back(Sub);
        // Each sub-pin goes after the one before it, so Loc with X, Y, Z becomes Loc, Loc_X,
        // Loc_Y, Loc_Z. If the parent was not found in Pins, the min clamps inserts to the end.
        Position = std::min(Position + 1, Node->Pins.size());
        Node->Pins.insert(Node->Pins.begin() + static_cast<std::ptrdiff_t>(Position), Sub);
    }
}

void RecombinePin(const std::shared_ptr<PinRecord>& Pin)
{
    const std::shared_ptr<NodeRecord> Node = Pin->OwningNode.lock();
    std::vector<std::shared_ptr<PinRecord>> Below;
    for (const std::shared_ptr<PinRecord>& Sub : Pin->SubPins)
    {
        // Gathers the sub-pins at every depth, so nested splits are removed too.
        CollectTree(Sub, Below);
    }
    // Each pin below is unlinked, marked trashed, and taken out of the node's list; with an
    // expired node it is still unlinked and trashed. The parent pin itself stays, with an empty
    // sub-pin list.
    for (const std::shared_ptr<PinRecord>& Sub : Below)
    {
        BreakAllLinks(Sub);
        Sub->bTrashed = true;
        if (Node)
        {
            std::erase(Node->Pins, Sub);
        }
    }
    Pin->SubPins.clear();
}

void ReconstructNode(const std::shared_ptr<NodeRecord>& Node)
{
    PrepareRebuild(*Node);
    const std::vector<PinSpec> Definition = DefinitionOf(*Node);
    // Pins is emptied for the new pins, and Successors[i] records which new pin took over old pin
    // i.
    const std::vector<std::shared_ptr<PinRecord>> OldPins = std::exchange(Node->Pins, {});
    std::vector<std::shared_ptr<PinRecord>> Successors(OldPins.size());
    // A terminator rebuilt for another function: the pins of that function's parameters start from its defaults.
    const std::shared_ptr<FunctionRecord> Function = IsTerminator(*Node) ? Node->ReferencedFunction() : nullptr;
    // For example, if a function entry's reference now names another function, PinsFunction still
    // holds the old one, so bNewFunction is true.
    const bool bNewFunction = IsTerminator(*Node) && Function != Node->PinsFunction.lock();
    for (const PinSpec& Spec : Definition)
    {
        const std::shared_ptr<PinRecord> New = AddPin(Node, Spec);
        // Only pins that name a parameter of the new function drop their old default; other pins
        // keep theirs, and links are carried either way.
        const bool bKeepsDefault = !bNewFunction || !Function || !Function->FindProperty(Spec.Name);
        bool bCarried = false;
        for (std::size_t Index = 0; Index < OldPins.size() && !bCarried; ++Index)
        {
            const std::shared_ptr<PinRecord>& Old = OldPins[Index];
            // Only top-level old pins are matched, by name and direction, and each at most once.
            // With two old pins alike, the first takes the match and the second is left over.
            if (!Successors[Index] && !Old->ParentPin.lock() && Old->Name == Spec.Name &&
                Old->Direction == Spec.Direction)
            {
                Successors[Index] = New;
                CarryPinState(Old, New, bKeepsDefault);
                CarrySplitState(Old, New);
                bCarried = true;
            }
        }
        if (!bCarried)
        {
            // A pin with no old counterpart starts from its struct member default, where the node
            // has one.
            StartStructNodePin(*Node, *New);
        }
    }
    if (IsTerminator(*Node))
    {
        // Recorded after the loop so the comparison above saw the previous function.
        Node->PinsFunction = Function;
    }
    for (std::size_t Index = 0; Index < OldPins.size(); ++Index)
    {
        const std::shared_ptr<PinRecord>& Old = OldPins[Index];
        // An unmatched top-level pin survives as an orphan, appended after the new pins, only if
        // it still has links, asks to be saved, and the node allows orphan saving. Old sub-pins
        // are always unlinked and trashed.
        const bool bKeepAsOrphan = !Successors[Index] && !Old->ParentPin.lock() && !Old->LinkedTo.empty() &&
                                   Old->bSavePinIfOrphaned && !Node->bDisableOrphanPinSaving;
        if (bKeepAsOrphan)
        {
            Old->bOrphaned = true;
            Node->Pins.push_back(Old);
            continue;
        }
        BreakAllLinks(Old);
        Old->bTrashed = true;
    }
    LogEdit(L"ReconstructNode:" + Node->Name);
}

void DestroyNode(const std::shared_ptr<NodeRecord>& Node)
{
    // Every pin is unlinked and trashed, the node leaves its graph's list when its Outer is a
    // graph, and it is flagged as garbage rather than freed here.
    for (const std::shared_ptr<PinRecord>& Pin : Node->Pins)
    {
        BreakAllLinks(Pin);
        Pin->bTrashed = true;
    }
    if (auto* Graph = dynamic_cast<GraphRecord*>(Node->Outer.get()))
    {
        std::erase_if(Graph->Nodes, [&](const std::weak_ptr<NodeRecord>& Held) { return Held.lock() == Node; });
    }
    Node->Flags |= Quorify::ObjectFlags::Garbage;
    LogEdit(L"DestroyNode:" + Node->Name);
}

void ReplaceNode(const std::shared_ptr<NodeRecord>& Old, const std::shared_ptr<NodeRecord>& New)
{
    for (const std::shared_ptr<PinRecord>& OldPin : Old->Pins)
    {
        // Sub-pins are handled through their parent by CarrySplitState.
        if (OldPin->ParentPin.lock())
        {
            continue;
        }
        // Each top-level old pin hands its default, links and split to the new pin with the same
        // name and direction, if there is one.
        if (const std::shared_ptr<PinRecord> NewPin = New->FindPin(OldPin->Name, OldPin->Direction))
        {
            CarryPinState(OldPin, NewPin);
            CarrySplitState(OldPin, NewPin);
        }
    }
    // Whatever links are left on old pins, from those with no counterpart, are then broken.
    for (const std::shared_ptr<PinRecord>& OldPin : Old->Pins)
    {
        BreakAllLinks(OldPin);
    }
    if (auto* Graph = dynamic_cast<GraphRecord*>(Old->Outer.get()))
    {
        // New is first taken out of the list, then put into Old's slot, so node order is kept and
        // New appears once; if Old is not listed, New goes to the end.
        std::erase_if(Graph->Nodes, [&](const std::weak_ptr<NodeRecord>& Held) { return Held.lock() == New; });
        const auto At = std::find_if(Graph->Nodes.begin(), Graph->Nodes.end(),
                                     [&](const std::weak_ptr<NodeRecord>& Held) { return Held.lock() == Old; });
        if (At != Graph->Nodes.end())
        {
            *At = New;
        }
        else
        {
            Graph->Nodes.push_back(New);
        }
    }
    LogEdit(L"ReplaceNode:" + Old->Name + L"->" + New->Name);
}

void OnConnectionListChanged(NodeRecord& Node)
{
    // Any change to a create-delegate node's connections clears its FunctionName; other kinds are
    // left as they are.
    if (Node.Kind == ENodeKind::CreateDelegate)
    {
        Node.FunctionName.clear();
    }
}
} // namespace GraphEdit
} // namespace StandIn
