// Recording the property values of an object, its subobjects and its components.

#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "ValuePass/UObjectUtilities.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// What an actor's component made from a template of its Blueprint's construction script answers for its creation.
constexpr int32_t ConstructionScriptCreation = 1;
// Matched case-insensitively at the end of a subobject's name; a record whose name ends this way
// is flagged as a construction-script component.
const wchar_t* const TemplateSuffix = L"_GEN_VARIABLE";

using FObjectSet = std::set<std::shared_ptr<IQCW_UObject>>;

// Records the recordable properties of one object.
class StoreProperties
{
public:
    // Manager is held by reference and Recordable as a plain pointer, so both must outlive this
    // object and every copy of it, including the copy inside StoreSubobjectTree. Engine is taken
    // from GSharedHostEngine at construction.
    StoreProperties(const FListFilterArgs& InOptions, const ConversionContextManager& InManager,
                    std::shared_ptr<IQCW_UField> InTypeOfInterest, UObjectUtilities::FAdaptValue InAdapt,
                    UObjectUtilities::FDescribe InDescribe, FRecordableProperties* InRecordable)
        : Options(InOptions), Engine(GSharedHostEngine), Manager(InManager),
          TypeOfInterest(std::move(InTypeOfInterest)), Adapt(std::move(InAdapt)), Describe(std::move(InDescribe)),
          Recordable(InRecordable)
    {
    }

    // Without a cache, every call lists the class's properties together with those of its supers
    // and filters each one by flags and by CanCopyProperty. With a cache, the flag filter was
    // already applied when the entry was built, using the cache's own Options. Only the per-object
    // CanCopyProperty check remains, and entries are walked from the object's class up through its
    // supers.
    void operator()(QRFY_TArray<FPropertyRecord>& Records, const std::shared_ptr<IQCW_UObject>& Object) const
    {
        if (Recordable == nullptr)
        {
            for (const std::shared_ptr<IQCW_FProperty>& Property :
                 Engine->GetProperties(Object->GetClass(), FieldListFlags::IncludeSuper))
            {
                if (IsRecordable(*Property, *Object))
                {
                    Store(Records, Object, Property);
                }
            }
            return;
        }
        // The class's properties and its super classes', read once for every object of them.
        for (const FRecordableProperties::FEntry* Entry = Recordable->Of(Object->GetClass()); Entry != nullptr;
             Entry = Entry->Super)
        {
            for (const std::shared_ptr<IQCW_FProperty>& Property : Entry->Own)
            {
                if (Options.CanCopyProperty(*Property, *Object))
                {
                    Store(Records, Object, Property);
                }
            }
        }
    }

private:
    void Store(QRFY_TArray<FPropertyRecord>& Records, const std::shared_ptr<IQCW_UObject>& Object,
               const std::shared_ptr<IQCW_FProperty>& Property) const
    {
        // The record is appended first and filled in place. A rejected record is later removed
        // from the end, which is this same record because nothing else is appended to Records in
        // between.
        FPropertyRecord& Record = Records.AddDefaulted_GetRef();
        Record.PropertyName = Property->GetName();
        Property->ExportText_InContainer(Record.ValueText.GetData(), Object, 0);
        const std::shared_ptr<IQCW_FProperty> ValueProperty = FillReferencedTypes(Record, Property);
        bool bKeep = true;
        // If the adapter answers with no value, the record is dropped. Otherwise the adapter's
        // text replaces the exported text, and user-struct member renaming is skipped.
        if (Adapt)
        {
            std::optional<QRFY_FString> Adapted = Adapt(Record, *Property);
            bKeep = Adapted.has_value();
            if (bKeep)
            {
                Record.ValueText = std::move(*Adapted);
            }
        }
        else
        {
            RenameUserStructMembers(Record, ValueProperty);
        }
        // With a type of interest, a record survives only when its key or element type, or its map
        // value type, equals that type. Describe sees kept records only.
        if (!bKeep || (TypeOfInterest && !RefersToTypeOfInterest(Record)))
        {
            Records.RemoveAt(static_cast<int32_t>(Records.Num() - 1));
        }
        else if (Describe)
        {
            Describe(Record, *Property);
        }
    }

    bool IsRecordable(const IQCW_FProperty& Property, const IQCW_UObject& Object) const
    {
        return FRecordableProperties::FlagsAllow(Options, Property.GetPropertyFlags()) &&
               Options.CanCopyProperty(Property, Object);
    }

    // Sets the record's user-defined types; answers the property of the value: a container's element or map value,
    // or the property itself.
    std::shared_ptr<IQCW_FProperty> FillReferencedTypes(FPropertyRecord& Record,
                                                        const std::shared_ptr<IQCW_FProperty>& Property) const
    {
        // Example: for an array of a user struct, the inner property sets ReferencedType. For a
        // map, the key property sets ReferencedType, the value property sets ReferencedValueType,
        // and the value property is returned. A non-container property returns itself, and the
        // null Secondary leaves ReferencedValueType untouched.
        std::shared_ptr<IQCW_FProperty> Primary = Property;
        std::shared_ptr<IQCW_FProperty> Secondary;
        if (const auto Array = std::dynamic_pointer_cast<IQCW_FArrayProperty>(Property))
        {
            Primary = Array->GetInner();
        }
        else if (const auto Set = std::dynamic_pointer_cast<IQCW_FSetProperty>(Property))
        {
            Primary = Set->GetElementProp();
        }
        else if (const auto Map = std::dynamic_pointer_cast<IQCW_FMapProperty>(Property))
        {
            Primary = Map->GetKeyProp();
            Secondary = Map->GetValueProp();
        }
        UObjectUtilities::SetReferencedUserType(Primary, Record.ReferencedType);
        UObjectUtilities::SetReferencedUserType(Secondary, Record.ReferencedValueType);
        return Secondary ? Secondary : Primary;
    }

    // Members of a user-defined struct value are written under their C++ variable names.
    void RenameUserStructMembers(FPropertyRecord& Record, const std::shared_ptr<IQCW_FProperty>& ValueProperty) const
    {
        // Only values of a user-defined struct are rewritten. Each member name found anywhere in
        // the text, ignoring case, has all its occurrences replaced by the manager's variable name
        // for it. Members are handled one by one in the order GetProperties lists them.
        const auto StructProperty = std::dynamic_pointer_cast<IQCW_FStructProperty>(ValueProperty);
        const std::shared_ptr<IQCW_UScriptStruct> Struct = StructProperty ? StructProperty->GetStruct() : nullptr;
        if (!IsA<IQCW_UUserDefinedStruct>(Struct.get()))
        {
            return;
        }
        for (const std::shared_ptr<IQCW_FProperty>& Member : Engine->GetProperties(Struct, FieldListFlags::AllMembers))
        {
            const QRFY_FString MemberName = Member->GetName();
            if (Record.ValueText.Contains(MemberName, ESearchCase::IgnoreCase))
            {
                const QRFY_FString VariableName = Manager.GetQuorifiedVariableName(MemberName, true);
                Record.ValueText.ReplaceInline(*MemberName, *VariableName, ESearchCase::IgnoreCase);
            }
        }
    }

    bool RefersToTypeOfInterest(const FPropertyRecord& Record) const
    {
        const std::shared_ptr<const IQCW_UObject> Type = TypeOfInterest;
        const auto Refers = [&](const std::optional<std::shared_ptr<IQCW_UObject>>& Referenced) {
            // An unset optional or a null pointer never matches.
            return Referenced.has_value() && *Referenced && (*Referenced)->Equals(Type);
        };
        return Refers(Record.ReferencedType) || Refers(Record.ReferencedValueType);
    }

    // Options is a copy, so later changes to the caller's filter do not reach this object.
    FListFilterArgs Options;
    std::shared_ptr<IQCW_OstrelEngine> Engine;
    const ConversionContextManager& Manager;
    std::shared_ptr<IQCW_UField> TypeOfInterest;
    UObjectUtilities::FAdaptValue Adapt;
    UObjectUtilities::FDescribe Describe;
    FRecordableProperties* Recordable = nullptr;
};

// Records each entry of a subobject tree once, each before its children (children in order), with the snapshot's
// root index. A tree of attached components is as deep as the project makes it: the entries still to record wait in a
// list, not on the stack.
class StoreSubobjectTree
{
public:
    // Records is held by reference and appended to on every call; the StoreProperties is copied
    // in.
    StoreSubobjectTree(QRFY_TArray<FObjectRecord>& InRecords, StoreProperties InStore)
        : Records(InRecords), Store(std::move(InStore))
    {
    }

    // Pending works as a stack. Children are pushed last to first, so the first child is popped
    // next. Example: A has children B and C, and B has child D, which gives records A, B, D, C.
    // Every record gets the same OwnerIndex, so the records do not keep the tree's shape.
    void operator()(const std::shared_ptr<IQCW_UBlueprint>& Blueprint, std::shared_ptr<IQCW_FSubobjectData> Top,
                    int32_t OwnerIndex, FObjectSet& StoredSubobjects) const
    {
        std::vector<std::shared_ptr<IQCW_FSubobjectData>> Pending{std::move(Top)};
        while (!Pending.empty())
        {
            const std::shared_ptr<IQCW_FSubobjectData> Entry = std::move(Pending.back());
            Pending.pop_back();
            const std::shared_ptr<IQCW_UObject> Object =
                Blueprint ? Entry->GetObjectForBlueprint(Blueprint) : Entry->GetObject(false);
            // An invalid object is skipped together with its whole subtree, because its children
            // are never pushed.
            if (!GetHostEngine()->IsValid(Object))
            {
                continue;
            }
            // An object already in StoredSubobjects, reached from an earlier root or another path,
            // gets no second record, but its children are still walked.
            if (!StoredSubobjects.contains(Object))
            {
                FObjectRecord& Record = Records.AddDefaulted_GetRef();
                Record.ObjectName = Object->GetName();
                Record.OwnerIndex = OwnerIndex;
                // The templates of the Blueprint's construction script carry the suffix the editor gives them.
                Record.bConstructionScriptComponent = Record.ObjectName.EndsWith(TemplateSuffix, ESearchCase::IgnoreCase);
                Store(Record.Properties, Object);
                StoredSubobjects.insert(Object);
            }
            QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>> Children;
            Entry->GetChildren(Children);
            for (int32_t Index = Children.Num() - 1; Index >= 0; --Index)
            {
                Pending.push_back(Children[Index]->GetData());
            }
        }
    }

private:
    QRFY_TArray<FObjectRecord>& Records;
    StoreProperties Store;
};
} // namespace

// Appends a root record for the object with its name and path. For the class default object of a
// Blueprint-generated class, it then appends the records of its subobject trees. Last, it appends
// a record for each of the actor's components not recorded yet. RootIndex counts the entries
// already in Records, so subobject and component records point at this root even when Records was
// not empty.
void UObjectUtilities::StoreObjectProperties(IQCW_UObject& Object, const ConversionContextManager& Manager,
                                             const FListFilterArgs& Options, QRFY_TArray<FObjectRecord>& Records,
                                             std::shared_ptr<IQCW_UField> TypeOfInterest, const FAdaptValue& Adapt,
                                             const FDescribe& Describe, FRecordableProperties* Recordable)
{
    const StoreProperties Store(Options, Manager, std::move(TypeOfInterest), Adapt, Describe, Recordable);
    const StoreSubobjectTree StoreSubobjects(Records, Store);
    const std::shared_ptr<IQCW_UObject> Self = Object.AsShared();

    // Root is a reference into Records and is finished before anything else is appended to
    // Records, because a later append may move the array's elements.
    FObjectRecord& Root = Records.AddDefaulted_GetRef();
    const int32_t RootIndex = static_cast<int32_t>(Records.Num() - 1);
    Root.ObjectName = Object.GetName();
    Root.ObjectPath = Object.GetPathName();
    Store(Root.Properties, Self);

    QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> Components;
    if (const std::shared_ptr<IQCW_AActor> Actor = std::dynamic_pointer_cast<IQCW_AActor>(Self))
    {
        Actor->GetComponents(Components, false);
    }

    FObjectSet StoredSubobjects;
    const std::shared_ptr<IQCW_UClass> Class = Object.GetClass();
    // Subobject data is gathered only for a Blueprint class default object. For any other object,
    // StoredSubobjects stays empty and every component is recorded in the final loop.
    if (Object.HasAnyFlags(ObjectFlags::ClassDefaultObject) &&
        std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Class))
    {
        QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>> Roots;
        GetHostEngine()->GatherSubobjectData(Self, Roots);
        for (const std::shared_ptr<IQCW_FSubobjectDataHandle>& Handle : Roots)
        {
            std::shared_ptr<IQCW_FSubobjectData> Entry = Handle->GetData();
            // This is null when the class was not generated by a Blueprint, and the tree then
            // resolves objects with GetObject(false).
            const std::shared_ptr<IQCW_UBlueprint> Blueprint =
                std::dynamic_pointer_cast<IQCW_UBlueprint>(Class->GetClassGeneratedBy());
            StoreSubobjects(Blueprint, std::move(Entry), RootIndex, StoredSubobjects);
        }
    }

    for (const std::shared_ptr<IQCW_UActorComponent>& Component : Components)
    {
        // The set compares pointers, so a component already reached through the subobject trees is
        // recorded only once.
        if (StoredSubobjects.contains(std::shared_ptr<IQCW_UObject>(Component)))
        {
            continue;
        }
        FObjectRecord& Record = Records.AddDefaulted_GetRef();
        Record.ObjectName = Component->GetName();
        Record.OwnerIndex = RootIndex;
        // Components that are not reached through the trees are flagged by their creation method
        // instead of by the name suffix.
        Record.bConstructionScriptComponent = Component->GetCreationMethod() == ConstructionScriptCreation;
        Store(Record.Properties, Component);
    }
}

// Transient and DisableEditOnTemplate must have all their bits set to count, while the
// instanced-reference masks and EditableFlags need only one bit. With EditableOnly, a property
// with no editable bit is rejected. With SkipInstanceOnly, a property marked DisableEditOnTemplate
// is rejected.
bool FRecordableProperties::FlagsAllow(const FListFilterArgs& Options, uint64_t Flags)
{
    const auto HasAll = [Flags](uint64_t Wanted) { return (Flags & Wanted) == Wanted; };
    if (HasAll(PropertyFlags::Transient) || (Flags & PropertyFlags::ContainsInstancedReference) != 0 ||
        (Flags & PropertyFlags::InstancedReferenceFlags) != 0)
    {
        return false;
    }
    if (Options.Has(FListFilterArgs::EditableOnly) && (Flags & PropertyFlags::EditableFlags) == 0)
    {
        return false;
    }
    return !(Options.Has(FListFilterArgs::SkipInstanceOnly) && HasAll(PropertyFlags::DisableEditOnTemplate));
}

// Entries are built from the top down, so each entry's Super points at its parent's entry, which
// is already in Entries. Example: C derives from B, B from A, and A is already cached. Unread
// becomes C, B. B is built with Super set to A's entry, then C with Super set to B's entry, and
// C's entry is returned. A null class returns null.
const FRecordableProperties::FEntry* FRecordableProperties::Of(const std::shared_ptr<IQCW_UClass>& Class)
{
    // The classes from this one up to the first one read already (or the root), then each read, from the top down: a
    // chain of classes is as deep as the project makes it.
    std::vector<std::shared_ptr<IQCW_UClass>> Unread;
    const FEntry* Above = nullptr;
    for (std::shared_ptr<IQCW_UClass> Current = Class; Current; Current = Current->GetSuperClass())
    {
        if (const auto Found = Entries.find(Current->AsSharedConst()); Found != Entries.end())
        {
            Above = &Found->second;
            break;
        }
        Unread.push_back(Current);
    }
    for (auto Current = Unread.rbegin(); Current != Unread.rend(); ++Current)
    {
        FEntry& Made = Entries[(*Current)->AsSharedConst()];
        Made.Super = Above;
        // Own keeps the non-null properties that GetProperties lists for this class with flags 0,
        // filtered by FlagsAllow with this cache's Options.
        for (std::shared_ptr<IQCW_FProperty>& Property : GetHostEngine()->GetProperties(*Current, 0))
        {
            if (Property && FlagsAllow(Options, Property->GetPropertyFlags()))
            {
                Made.Own.push_back(std::move(Property));
            }
        }
        Above = &Made;
    }
    return Above;
}

// Sets Type only for a user-defined struct, for an object property whose class is
// Blueprint-generated, or for a user-defined enum on a byte or enum property. Any other property,
// or a null one, leaves Type as it was, so a value set earlier survives.
void UObjectUtilities::SetReferencedUserType(std::shared_ptr<IQCW_FProperty> Property,
                                             std::optional<std::shared_ptr<IQCW_UObject>>& Type)
{
    if (!Property)
    {
        return;
    }
    if (const auto Struct = std::dynamic_pointer_cast<IQCW_FStructProperty>(Property))
    {
        const std::shared_ptr<IQCW_UScriptStruct> Target = Struct->GetStruct();
        if (IsA<IQCW_UUserDefinedStruct>(Target.get()))
        {
            Type = Target;
        }
        return;
    }
    if (const auto Object = std::dynamic_pointer_cast<IQCW_FObjectPropertyBase>(Property))
    {
        if (const auto Class = std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Object->GetPropertyClass()))
        {
            Type = Class;
        }
        return;
    }
    std::shared_ptr<IQCW_UEnum> Enum;
    if (const auto Byte = std::dynamic_pointer_cast<IQCW_FByteProperty>(Property))
    {
        Enum = Byte->GetEnum();
    }
    else if (const auto EnumProperty = std::dynamic_pointer_cast<IQCW_FEnumProperty>(Property))
    {
        Enum = EnumProperty->GetEnum();
    }
    // A byte property with no enum gives a null Enum, which leaves Type unchanged.
    if (const auto UserEnum = std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Enum))
    {
        Type = UserEnum;
    }
}
} // namespace Quorify
