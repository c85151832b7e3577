/*
 * Carries out the edits of the live graph model: linking and unlinking pins, splitting struct pins
 * into sub-pins and recombining them, rebuilding a node's pins from its definition, and destroying
 * a node. A link is stored on both pins as a weak pointer, so Link adds each side only when
 * missing, and every removal also drops the matching entry on the other pin through RemoveLinkTo.
 * ReconstructNode makes fresh pins with AddPin and moves links, defaults and split state over from
 * the old pins through CarryPinState. Pins that leave a node are marked trashed rather than freed.
 */
#include "StandInHost/Editor/LiveGraph.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include <algorithm>
#include <utility>

namespace StandIn
{
namespace
{
// Gives the pin category of a struct member's sub-pin. Byte and Enum share "byte", Float and
// Double share "real", both delegate kinds give "delegate", and any kind the switch does not list
// falls to "object".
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

void RemoveLinkTo(LivePinRecord& Pin, const LivePinRecord& Other)
{
    // Also drops expired entries, so each call prunes dead links from Pin as well as removing
    // Other.
    std::erase_if(Pin.LinkedTo, [&](const std::weak_ptr<LivePinRecord>& Linked) {
        const std::shared_ptr<LivePinRecord> Locked = Linked.lock();
        return !Locked || Locked.get() == &Other;
    });
}

// The pin and all pins below it, depth first.
void CollectTree(const std::shared_ptr<LivePinRecord>& Pin, std::vector<std::shared_ptr<LivePinRecord>>& Out)
{
    // The parent comes before its sub-pins, and each sub-pin before its own, so a pin split at two
    // levels gives P, P_A, P_A_X, P_B.
    Out.push_back(Pin);
    for (const std::shared_ptr<LivePinRecord>& Sub : Pin->SubPins)
    {
        CollectTree(Sub, Out);
    }
}

bool IsSubclass(const std::shared_ptr<EngineObject>& Class, const std::shared_ptr<EngineObject>& Of)
{
    // False when Class is null or not a ClassRecord, or when Of is null; otherwise the answer is
    // Record->IsChildOf(*Of).
    const auto* Record = dynamic_cast<const ClassRecord*>(Class.get());
    return Record != nullptr && Of && Record->IsChildOf(*Of);
}

void CarryPinState(const std::shared_ptr<LivePinRecord>& Old, const std::shared_ptr<LivePinRecord>& New)
{
    New->DefaultValue = Old->DefaultValue;
    New->DefaultTextValue = Old->DefaultTextValue;
    New->DefaultObject = Old->DefaultObject;
    // The loop walks a copy, so edits made inside it cannot disturb the list it walks. For each
    // live partner, the link to Old is removed and a link to New is made, so the partner ends up
    // linked to New.
    for (const std::weak_ptr<LivePinRecord>& Linked : std::vector(Old->LinkedTo))
    {
        if (const std::shared_ptr<LivePinRecord> Other = Linked.lock())
        {
            RemoveLinkTo(*Other, *Old);
            LiveGraphEdit::Link(New, Other);
        }
    }
    // Old ends with no links, so a pin that has a successor never meets the orphan test in
    // ReconstructNode.
    Old->LinkedTo.clear();
}
} // namespace

std::shared_ptr<PinTypeRecord> MakePinType(std::wstring Category, std::shared_ptr<EngineObject> Object)
{
    auto Type = std::make_shared<PinTypeRecord>();
    Type->Category = std::move(Category);
    // The type holds the object weakly and does not keep it alive.
    Type->SubCategoryObject = Object;
    return Type;
}

std::vector<std::shared_ptr<LiveNodeRecord>> LiveGraphRecord::LiveNodes() const
{
    std::vector<std::shared_ptr<LiveNodeRecord>> Held;
    for (const std::weak_ptr<LiveNodeRecord>& Node : Nodes)
    {
        if (std::shared_ptr<LiveNodeRecord> Locked = Node.lock())
        {
            Held.push_back(std::move(Locked));
        }
    }
    return Held;
}

std::wstring LivePinRecord::Label() const
{
    const std::shared_ptr<LiveNodeRecord> Node = OwningNode.lock();
    return (Node ? Node->Name : std::wstring(L"?")) + L"." + Name;
}

std::shared_ptr<LivePinRecord> LiveNodeRecord::FindPin(const std::wstring& PinName, int32_t Direction) const
{
    for (const std::shared_ptr<LivePinRecord>& Pin : Pins)
    {
        if (Pin->Name == PinName && (Direction == 2 || Pin->Direction == Direction))
        {
            return Pin;
        }
    }
    return nullptr;
}

namespace LiveGraphEdit
{
std::shared_ptr<LivePinRecord> AddPin(const std::shared_ptr<LiveNodeRecord>& Node, const PinSpec& Spec)
{
    auto Pin = std::make_shared<LivePinRecord>();
    Pin->Id = NextObjectId();
    Pin->Name = Spec.Name;
    Pin->FriendlyName = Spec.FriendlyName;
    Pin->Direction = Spec.Direction;
    Pin->OwningNode = Node;
    // A spec without a type gets a new wildcard type. The pin is appended at the end of Pins and
    // is not added to the node's Definition. SplitPin depends on the append when it pops the new
    // pin back off.
    Pin->Type = Spec.Type ? Spec.Type : MakePinType(L"wildcard");
    Pin->bIgnoresDefaultValue = Spec.bIgnoresDefaultValue;
    Node->Pins.push_back(Pin);
    return Pin;
}

void Link(const std::shared_ptr<LivePinRecord>& First, const std::shared_ptr<LivePinRecord>& Second)
{
    // Compares by address through lock, so an expired entry never counts as a link.
    const auto Has = [](const LivePinRecord& Pin, const LivePinRecord& Other) {
        return std::any_of(Pin.LinkedTo.begin(), Pin.LinkedTo.end(),
                           [&](const std::weak_ptr<LivePinRecord>& Linked) { return Linked.lock().get() == &Other; });
    };
    if (!Has(*First, *Second))
    {
        First->LinkedTo.push_back(Second);
    }
    if (!Has(*Second, *First))
    {
        Second->LinkedTo.push_back(First);
    }
}

// Removes Pin from each live partner, then clears Pin's own list, expired entries included.
void BreakAllLinks(const std::shared_ptr<LivePinRecord>& Pin)
{
    for (const std::weak_ptr<LivePinRecord>& Linked : Pin->LinkedTo)
    {
        if (const std::shared_ptr<LivePinRecord> Other = Linked.lock())
        {
            RemoveLinkTo(*Other, *Pin);
        }
    }
    Pin->LinkedTo.clear();
}

bool CanConnect(const LivePinRecord& First, const LivePinRecord& Second)
{
    // Two pins whose owning nodes have both expired also compare equal here (null equals null) and
    // are refused.
    if (First.Direction == Second.Direction || First.OwningNode.lock() == Second.OwningNode.lock())
    {
        return false;
    }
    const PinTypeRecord& A = *First.Type;
    const PinTypeRecord& B = *Second.Type;
    // A wildcard on either side connects before any category check, so a wildcard output reaches
    // an "exec" input.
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
    // For other categories the subcategory objects must be the same one. Two plain "int" pins,
    // with none on either side, connect.
    return A.SubCategoryObject.lock() == B.SubCategoryObject.lock();
}

void SplitPin(const std::shared_ptr<LivePinRecord>& Pin)
{
    const std::shared_ptr<LiveNodeRecord> Node = Pin->OwningNode.lock();
    const auto* Struct = dynamic_cast<const StructRecord*>(Pin->Type->SubCategoryObject.lock().get());
    // Does nothing when the node is gone, when the type's object is not a StructRecord, or when
    // the pin is already split.
    if (!Node || Struct == nullptr || !Pin->SubPins.empty())
    {
        return;
    }
    // The pin's own links break, so links have to be made on the sub-pins after the split.
    BreakAllLinks(Pin);
    // Position is the parent's index, or Pins.size() if the parent is not in the list.
    std::size_t Position = static_cast<std::size_t>(std::find(Node->Pins.begin(), Node->Pins.end(), Pin) - Node->Pins.begin());
    for (const std::shared_ptr<PropertyRecord>& Member : Struct->Properties)
    {
        PinSpec Spec{Pin->Name + L"_" + Member->Name, Pin->Direction,
                     MakePinType(CategoryOf(Member->Kind), Member->TypeObject.lock()), std::wstring(), false};
        std::shared_ptr<LivePinRecord> Sub = AddPin(Node, Spec);
        // AddPin appended the sub-pin; taking it back off and inserting it at Position keeps
        // sub-pins right after their parent. For members X and Y of pin P at index 2, P_X goes to
        // index 3 and P_Y to index 4.
        Node->Pins.pop_back();
        Sub->ParentPin = Pin;
        Pin->SubPins.push_back(Sub);
        Position = std::min(Position + 1, Node->Pins.size());
        Node->Pins.insert(Node->Pins.begin() + static_cast<std::ptrdiff_t>(Position), Sub);
    }
}

void RecombinePin(const std::shared_ptr<LivePinRecord>& Pin)
{
    const std::shared_ptr<LiveNodeRecord> Node = Pin->OwningNode.lock();
    std::vector<std::shared_ptr<LivePinRecord>> Below;
    for (const std::shared_ptr<LivePinRecord>& Sub : Pin->SubPins)
    {
        // Gathers the whole subtree, so sub-pins of split sub-pins are removed as well. The pin
        // itself keeps its links and its place.
        CollectTree(Sub, Below);
    }
    for (const std::shared_ptr<LivePinRecord>& Sub : Below)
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

void ReconstructNode(const std::shared_ptr<LiveNodeRecord>& Node)
{
    // Works on a copy, so the variable pin appended here never enters the stored Definition and
    // repeated reconstruction does not pile up extra pins.
    std::vector<PinSpec> Definition = Node->Definition;
    if ((Node->Kind == ELiveNodeKind::VariableGet || Node->Kind == ELiveNodeKind::VariableSet) && Node->Reference)
    {
        Definition.push_back(PinSpec{Node->Reference->MemberName, Node->Kind == ELiveNodeKind::VariableGet ? 1 : 0,
                                     Node->VariableType, std::wstring(), false});
    }
    // Pins starts empty. Successors[i] is the new pin that took over OldPins[i].
    const std::vector<std::shared_ptr<LivePinRecord>> OldPins = std::exchange(Node->Pins, {});
    std::vector<std::shared_ptr<LivePinRecord>> Successors(OldPins.size());
    for (const PinSpec& Spec : Definition)
    {
        const std::shared_ptr<LivePinRecord> New = AddPin(Node, Spec);
        for (std::size_t Index = 0; Index < OldPins.size(); ++Index)
        {
            const std::shared_ptr<LivePinRecord>& Old = OldPins[Index];
            // Takes the first unmatched top-level old pin of the same name and direction. Sub-pins
            // are skipped here and handled through their parent.
            if (!Successors[Index] && !Old->ParentPin.lock() && Old->Name == Spec.Name &&
                Old->Direction == Spec.Direction)
            {
                Successors[Index] = New;
                CarryPinState(Old, New);
                if (!Old->SubPins.empty())
                {
                    // The new pin is split the same way, and each old sub-pin's state goes to the
                    // new sub-pin of the same name. An old sub-pin with no namesake, for example
                    // after a struct member was renamed, loses its state.
                    SplitPin(New);
                    for (const std::shared_ptr<LivePinRecord>& OldSub : Old->SubPins)
                    {
                        if (const std::shared_ptr<LivePinRecord> NewSub = Node->FindPin(OldSub->Name, Old->Direction))
                        {
                            CarryPinState(OldSub, NewSub);
                        }
                    }
                }
                // Each new pin takes over at most one old pin.
                break;
            }
        }
    }
    for (std::size_t Index = 0; Index < OldPins.size(); ++Index)
    {
        const std::shared_ptr<LivePinRecord>& Old = OldPins[Index];
        // LinkedTo counts expired entries too. Old sub-pins always have a ParentPin, so they are
        // trashed and never kept.
        const bool bKeepAsOrphan = !Successors[Index] && !Old->ParentPin.lock() && !Old->LinkedTo.empty() &&
                                   Old->bSavePinIfOrphaned && !Node->bDisableOrphanPinSaving;
        if (bKeepAsOrphan)
        {
            Old->bOrphaned = true;
            // An orphan keeps its links and goes after all new pins, so partners still reach it.
            Node->Pins.push_back(Old);
            continue;
        }
        BreakAllLinks(Old);
        Old->bTrashed = true;
    }
    LogEdit(L"ReconstructNode:" + Node->Name);
}

void DestroyNode(const std::shared_ptr<LiveNodeRecord>& Node)
{
    // Pins stay in the node's list but are trashed and unlinked. The node leaves its graph only
    // when its outer is a LiveGraphRecord; the registry still holds it.
    for (const std::shared_ptr<LivePinRecord>& Pin : Node->Pins)
    {
        BreakAllLinks(Pin);
        Pin->bTrashed = true;
    }
    if (auto* Graph = dynamic_cast<LiveGraphRecord*>(Node->Outer.get()))
    {
        std::erase_if(Graph->Nodes, [&](const std::weak_ptr<LiveNodeRecord>& Held) { return Held.lock() == Node; });
    }
    Node->Flags |= GarbageObjectFlag;
    LogEdit(L"DestroyNode:" + Node->Name);
}
} // namespace LiveGraphEdit
} // namespace StandIn
