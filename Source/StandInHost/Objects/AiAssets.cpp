/*
 * Wraps blackboard and state-tree records for the host interfaces and keeps property-bag values as
 * the text their types can read. The wrappers reach their records through RecordAs, Key and Tree,
 * and every edit is logged with LogEdit. A bag value is stored as text and is read again through
 * ReadValueText whenever its type is replaced (ReplaceValueType), it is set (SetValueFromText), or
 * a struct that its type uses changes (RereadPropertyBags), so the text never keeps an enumerator
 * or member the type lacks. State-tree visits hand the visitor a setter that writes the new
 * reference straight back into the record's slot.
 */
#include "StandInHost/Objects/AiAssets.h"

#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/ValueImport.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_Objects.h"
#include "QRFY_TArray.h"

#include <algorithm>
#include <optional>

namespace StandIn
{
namespace
{
// The record behind a wrapper of this host, when it is one of Type.
const EngineObject* RecordOfType(const std::shared_ptr<const Quorify::IQCW_UObject>& Type)
{
    // An empty pointer gives null, which no entry matches.
    return Type ? RecordOf(*Type) : nullptr;
}

bool IsType(const PropertyBagEntry& Entry, const EngineObject* Type)
{
    const std::shared_ptr<EngineObject> EntryType = Entry.ValueType.lock();
    // Types compare by Id; a null wanted type, or an entry whose type has expired, never matches.
    return Type != nullptr && EntryType && EntryType->Id == Type->Id;
}

// The entry's text read in its type, as the editor imports a bag value: an enum value, or an element of an array or a
// set of one, that names no enumerator refuses the value; a struct value keeps the members its struct has. Empty, with
// OutProblem, when the value is refused.
std::optional<std::wstring> ReadEntryValue(const PropertyBagEntry& Entry, const std::wstring& Text,
                                           std::wstring& OutProblem)
{
    const std::shared_ptr<EngineObject> Type = Entry.ValueType.lock();
    auto Value = std::make_shared<PropertyRecord>();
    // Only enum and struct types are read; any other type, or none, keeps the text exactly as
    // given.
    if (std::dynamic_pointer_cast<EnumRecord>(Type))
    {
        Value->Kind = EPropertyKind::Enum;
    }
    else if (std::dynamic_pointer_cast<StructRecord>(Type))
    {
        Value->Kind = EPropertyKind::Struct;
    }
    else
    {
        return Text;
    }
    Value->TypeObject = Type;
    // A single value is read directly; for an array or set, the value record becomes the Inner of
    // a container record, so each element is read in the value's type.
    if (Entry.Container == Quorify::EPropertyBagContainerType::None)
    {
        return ReadValueText(*Value, Text, OutProblem);
    }
    PropertyRecord Container;
    // Any container other than Array is read as a Set.
    Container.Kind =
        Entry.Container == Quorify::EPropertyBagContainerType::Array ? EPropertyKind::Array : EPropertyKind::Set;
    Container.Inner = Value;
    return ReadValueText(Container, Text, OutProblem);
}

// The entry's value read again in its type; a value the type cannot read is lost (the type's default, empty).
void RereadEntry(PropertyBagEntry& Entry)
{
    std::wstring Ignored;
    // A refused value becomes empty text, and the reason for refusing it is dropped.
    Entry.ValueText = ReadEntryValue(Entry, Entry.ValueText, Ignored).value_or(L"");
}

// The enum the editor finds under that name: the first one made, native or asset.
std::shared_ptr<EnumRecord> FindEnumNamed(const std::wstring& Name)
{
    // Without a current scenario no enum is found, so SetEnumName then leaves the key with no
    // enum.
    const Scenario* Current = Engine::Get().CurrentScenario();
    if (Current == nullptr)
    {
        return nullptr;
    }
    // Objects are scanned in registry order and the first one with an exactly equal name wins.
    for (const std::shared_ptr<EngineObject>& Object : Current->Objects.All())
    {
        if (auto Enum = std::dynamic_pointer_cast<EnumRecord>(Object); Enum && Enum->Name == Name)
        {
            return Enum;
        }
    }
    return nullptr;
}
} // namespace

// Blackboards

std::shared_ptr<Quorify::IQCW_UObject> BlackboardKeyTypeRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    // bEnumKey alone picks the wrapper class, so only enum keys expose SetEnumName and
    // GetEnumType.
    if (bEnumKey)
    {
        return std::make_shared<BlackboardKeyTypeEnum>(Self);
    }
    return std::make_shared<BlackboardKeyType>(Self);
}

std::shared_ptr<Quorify::IQCW_UObject> BlackboardRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<BlackboardData>(Self);
}

void BlackboardData::GetKeys(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_FBlackboardEntry>>& OutKeys) const
{
    for (const BlackboardRecord::Key& Key : RecordAs<BlackboardRecord>().Keys)
    {
        // Each call makes new entry wrappers, in key order, holding only weak references to the
        // key types.
        OutKeys.Add(std::make_shared<BlackboardEntry>(Key.KeyType));
    }
}

std::shared_ptr<Quorify::IQCW_UBlackboardKeyType> BlackboardEntry::GetKeyType() const
{
    return WrapAs<Quorify::IQCW_UBlackboardKeyType>(KeyType);
}

void BlackboardKeyTypeEnum::SetEnumName(const std::wstring& EnumName)
{
    // The name is kept even when no enum of that name exists; EnumType is then empty.
    Key().EnumName = EnumName;
    Key().EnumType = FindEnumNamed(EnumName);
    LogEdit(L"SetEnumName:" + Key().Name + L"=" + EnumName);
}

std::shared_ptr<Quorify::IQCW_UEnum> BlackboardKeyTypeEnum::GetEnumType() const
{
    return WrapAs<Quorify::IQCW_UEnum>(Key().EnumType);
}

// Property bags

std::vector<std::shared_ptr<Quorify::IQCW_UObject>> InstancedPropertyBag::GetPropertyValueTypes() const
{
    std::vector<std::shared_ptr<Quorify::IQCW_UObject>> Types;
    // Ids already returned; entries whose type has expired are skipped.
    std::vector<uint64_t> Seen;
    for (const PropertyBagEntry& Entry : Bag->Entries)
    {
        const std::shared_ptr<EngineObject> Type = Entry.ValueType.lock();
        if (Type && std::find(Seen.begin(), Seen.end(), Type->Id) == Seen.end())
        {
            Seen.push_back(Type->Id);
            Types.push_back(Wrap(Type));
        }
    }
    return Types;
}

void InstancedPropertyBag::ReplaceValueType(std::shared_ptr<const Quorify::IQCW_UObject> OldType,
                                            std::shared_ptr<Quorify::IQCW_UObject> NewType)
{
    const EngineObject* Old = RecordOfType(OldType);
    // A foreign or empty new type leaves matching entries with no type, and RereadEntry then keeps
    // their text unchanged, because a null type reads as plain text.
    const std::shared_ptr<EngineObject> New = NewType ? SharedRecordOf(*NewType) : nullptr;
    for (PropertyBagEntry& Entry : Bag->Entries)
    {
        // An empty or foreign old type matches no entry, so nothing changes and nothing is logged.
        if (IsType(Entry, Old))
        {
            // The value moves to the new type as the editor migrates a bag: read again in that type.
            Entry.ValueType = New;
            RereadEntry(Entry);
            LogEdit(L"ReplaceValueType:" + Entry.Name + L"=" + (New ? New->PathName() : L"None"));
        }
    }
}

std::vector<std::wstring> InstancedPropertyBag::GetPropertyNamesOfType(
    std::shared_ptr<const Quorify::IQCW_UObject> Type) const
{
    std::vector<std::wstring> Names;
    const EngineObject* Wanted = RecordOfType(Type);
    for (const PropertyBagEntry& Entry : Bag->Entries)
    {
        if (IsType(Entry, Wanted))
        {
            Names.push_back(Entry.Name);
        }
    }
    return Names;
}

void InstancedPropertyBag::GetValueText(std::wstring& OutText, const std::wstring& Name) const
{
    // Cleared first, so an unknown name yields empty text.
    OutText.clear();
    for (const PropertyBagEntry& Entry : Bag->Entries)
    {
        if (Entry.Name == Name)
        {
            OutText = Entry.ValueText;
            return;
        }
    }
}

void InstancedPropertyBag::SetValueFromText(const std::wstring& Name, const std::wstring& Text)
{
    for (PropertyBagEntry& Entry : Bag->Entries)
    {
        // Only the first entry with that name is set.
        if (Entry.Name == Name)
        {
            std::wstring Problem;
            const std::optional<std::wstring> Read = ReadEntryValue(Entry, Text, Problem);
            if (Read)
            {
                Entry.ValueText = *Read;
            }
            // A refused value is logged with its reason; an unknown name is not logged at all.
            LogEdit(L"SetValueFromText:" + Name + L"=" + Text + (Read ? L"" : L" refused: " + Problem));
            return;
        }
    }
}

Quorify::EPropertyBagContainerType InstancedPropertyBag::GetContainerType(const std::wstring& Name) const
{
    for (const PropertyBagEntry& Entry : Bag->Entries)
    {
        if (Entry.Name == Name)
        {
            return Entry.Container;
        }
    }
    // An unknown name reports None, the same as a single value.
    return Quorify::EPropertyBagContainerType::None;
}

// State trees

std::shared_ptr<Quorify::IQCW_UObject> StateTreeRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<StateTree>(Self);
}

void StateTree::VisitPropertyBags(const std::function<void(Quorify::IQCW_FInstancedPropertyBag& Bag)>& Visitor)
{
    LogEdit(L"VisitPropertyBags:" + Tree().Name);
    for (const std::shared_ptr<PropertyBagRecord>& Bag : Tree().Bags)
    {
        // The wrapper shares the bag record, so edits the visitor makes land in the tree.
        InstancedPropertyBag Wrapper(Bag);
        Visitor(Wrapper);
    }
}

void StateTree::VisitStructs(const wchar_t* Visit, std::vector<std::weak_ptr<EngineObject>>& Structs,
                             const FStructReferenceVisitor& Visitor)
{
    // The parentheses build a wide string first, so the plain wide-character prefix can be joined
    // to it; for example "VisitStructReferences:ST_Guard".
    LogEdit(Visit + (L":" + Tree().Name));
    for (std::weak_ptr<EngineObject>& Slot : Structs)
    {
        Visitor(WrapAs<Quorify::IQCW_UScriptStruct>(Slot.lock()),
                [&Slot](std::shared_ptr<Quorify::IQCW_UScriptStruct> Struct) {
                    // The setter holds a reference to the vector element, so it may only be called
                    // while the visitor runs; a foreign or empty struct clears the slot.
                    Slot = Struct ? SharedRecordOf(*Struct) : nullptr;
                });
    }
}

void StateTree::VisitStructReferences(const FStructReferenceVisitor& Visitor)
{
    VisitStructs(L"VisitStructReferences", Tree().StructReferences, Visitor);
}

void StateTree::VisitInstanceStructReferences(const FStructReferenceVisitor& Visitor)
{
    VisitStructs(L"VisitInstanceStructReferences", Tree().InstanceStructReferences, Visitor);
}

void StateTree::VisitObjectReferences(const FObjectReferenceVisitor& Visitor)
{
    LogEdit(L"VisitObjectReferences:" + Tree().Name);
    for (std::weak_ptr<EngineObject>& Slot : Tree().ObjectReferences)
    {
        Visitor(Wrap(Slot.lock()), [&Slot](std::shared_ptr<Quorify::IQCW_UObject> Object) {
            // As with structs: a foreign or empty object clears the slot, and the setter is valid
            // only during the visitor call.
            Slot = Object ? SharedRecordOf(*Object) : nullptr;
        });
    }
}

void StateTree::RemapPropertyPaths(const std::function<std::wstring(const std::wstring& OldPath)>& Remapper)
{
    LogEdit(L"RemapPropertyPaths:" + Tree().Name);
    for (std::wstring& Path : Tree().PropertyPaths)
    {
        // An empty result from the remapper keeps the old path.
        std::wstring NewPath = Remapper(Path);
        if (!NewPath.empty())
        {
            Path = std::move(NewPath);
        }
    }
}

void StateTree::FinalizeReferenceUpdate()
{
    // Counted before logging, whether or not the visits changed anything.
    ++Tree().Finalizations;
    LogEdit(L"FinalizeReferenceUpdate:" + Tree().Name);
}

void RereadPropertyBags(const ObjectRegistry& Objects, const StructRecord& Struct)
{
    // Every state tree in the registry is checked, not only the ones that refer to the struct.
    for (const std::shared_ptr<EngineObject>& Record : Objects.OfKind<StateTreeRecord>())
    {
        for (const std::shared_ptr<PropertyBagRecord>& Bag : static_cast<StateTreeRecord&>(*Record).Bags)
        {
            for (PropertyBagEntry& Entry : Bag->Entries)
            {
                // Entries whose type is not a struct, or has expired, are left alone.
                const auto Type = std::dynamic_pointer_cast<StructRecord>(Entry.ValueType.lock());
                if (Type && UsesStruct(*Type, Struct))
                {
                    RereadEntry(Entry);
                }
            }
        }
    }
}
} // namespace StandIn
