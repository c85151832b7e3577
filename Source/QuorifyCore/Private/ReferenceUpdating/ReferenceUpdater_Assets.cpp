// The reference update of one asset: the asset's kind decides what changes now, what is queued for the end of the
// run, and what is only reported.
#include "ReferenceUpdating/ReferenceUpdater.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "ReferenceUpdating/BlueprintReferenceUpdate.h"
#include "ReferenceUpdating/DataTableRewrites.h"
#include "ReferenceUpdating/PropertyBagRewrites.h"
#include "RunState/QuorificationContext.h"
#include "StringUtilities.h"
#include "Utilities/FListFilterArgs.h"
#include "ValuePass/BlueprintValueRewrites.h"
#include "ValuePass/KeptValues.h"
#include "ValuePass/UObjectUtilities.h"
#include "ValuePass/ValueTextRewriter.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// The flags the host's rename of a data asset that is about to be recreated takes.
constexpr ERenameFlags DataAssetRenameFlags = ERenameFlags::DoNotDirty | ERenameFlags::DontCreateRedirectors;

// What every step of one asset's update reads: the run context, the replacement, the registry and both types as
// object handles.
struct FAssetUpdate
{
    QuorificationContext& Context;
    IQCW_UField& ReplacementType;
    const ConversionContextManager& Manager;
    // The referenced type as an object, and the replacement as one.
    std::shared_ptr<const IQCW_UObject> ReferencedObject;
    std::shared_ptr<IQCW_UObject> ReplacementObject;

    IQCW_OstrelEngine& Engine() const { return *Context.Engine; }
};

// What a converted enum or struct asks of the values that hold it; nothing for another referenced type.
std::optional<FValueTypeRewrite> ValueRewriteOf(const FAssetUpdate& Update)
{
    return Quorify::ValueRewriteOf(Update.ReferencedObject, Update.ReplacementType.AsShared(), Update.Manager);
}

// Members of the referenced type (also a map member whose value is of it) take the replacement type. Every member's
// default text that holds values of the referenced type (the member's own, an element, key or value of a container,
// a member of a struct value, at any depth) is walked by the member's type as compiled so far and names them as the
// replacement does: enumerators by value, a converted struct's members by their native names. A value the replacement
// has no name for keeps the user's text. The struct is handed to the host at the end of the run, changed or not.
void UpdateUserStruct(const FAssetUpdate& Update, const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct)
{
    const auto EditorData = std::dynamic_pointer_cast<IQCW_UUserDefinedStructEditorData>(Struct->GetEditorData());
    if (EditorData)
    {
        const std::optional<FValueTypeRewrite> ValueRewrite = ValueRewriteOf(Update);
        FValueTextRewriter Defaults(Update.Engine(),
                                    ValueRewrite ? std::vector<FValueTypeRewrite>{*ValueRewrite}
                                                 : std::vector<FValueTypeRewrite>());
        const std::vector<std::shared_ptr<IQCW_FProperty>> Properties =
            Update.Engine().GetProperties(Struct, FieldListFlags::AllMembers);
        for (const std::shared_ptr<IQCW_FStructVariableDescription>& Member : EditorData->GetVariablesDescriptions())
        {
            if (!Member)
            {
                continue;
            }
            if (Member->GetValueSubCategoryObject() == Update.ReferencedObject)
            {
                Member->SetValueSubCategoryObject(Update.ReplacementObject);
            }
            if (Member->GetSubCategoryObject() == Update.ReferencedObject)
            {
                Member->SetSubCategoryObject(Update.ReplacementObject);
            }
            // A description carries its member's authored name.
            const std::wstring VarName = Member->GetVarName();
            const auto Property = std::find_if(Properties.begin(), Properties.end(),
                                               [&](const std::shared_ptr<IQCW_FProperty>& Candidate) {
                                                   return Candidate && Candidate->GetAuthoredName() == VarName;
                                               });
            if (Property == Properties.end() || !Defaults.MayChange(**Property))
            {
                continue;
            }
            const std::wstring Default = Member->GetDefaultValue();
            const std::wstring NewDefault = Defaults.Rewrite(**Property, Default);
            if (NewDefault != Default)
            {
                Member->SetDefaultValue(NewDefault);
            }
        }
    }
    Update.Context.AddAsset(Struct);
}

// Queues the one rewrite of the table's rows that the referenced type calls for; nothing of the table changes now.
// The first rewrite queued for the table keeps the table as it is now, before the run changed it: every rewrite of
// the table starts from that text, and a table the host refuses the rewritten rows for is put back to it.
void UpdateDataTable(const FAssetUpdate& Update, const std::shared_ptr<IQCW_UDataTable>& Table)
{
    using EKind = FValueTypeRewrite::EKind;
    const std::shared_ptr<IQCW_UScriptStruct> RowStruct = Table->GetRowStruct();
    const std::shared_ptr<IQCW_UField> Replacement = Update.ReplacementType.AsShared();
    if (const auto UserRowStruct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(RowStruct);
        UserRowStruct && UserRowStruct == Update.ReferencedObject)
    {
        QueueDataTableRewrite(Update.Context, Table,
                              FValueTypeRewrite{EKind::RowStruct, UserRowStruct, Replacement, &Update.Manager});
        return;
    }
    if (!RowStruct)
    {
        return;
    }
    if (const auto ReferencedEnum = std::dynamic_pointer_cast<const IQCW_UUserDefinedEnum>(Update.ReferencedObject))
    {
        if (!std::dynamic_pointer_cast<IQCW_UEnum>(Update.ReplacementObject))
        {
            return;
        }
        QueueDataTableRewrite(Update.Context, Table,
                              FValueTypeRewrite{EKind::EnumValues, ReferencedEnum, Replacement, &Update.Manager});
        return;
    }
    if (const auto ReferencedStruct =
            std::dynamic_pointer_cast<const IQCW_UUserDefinedStruct>(Update.ReferencedObject))
    {
        QueueDataTableRewrite(Update.Context, Table,
                              FValueTypeRewrite{EKind::StructValues, ReferencedStruct, Replacement, &Update.Manager});
    }
}

// Enum keys of the referenced enum take the replacement's name.
void UpdateBlackboard(const FAssetUpdate& Update, IQCW_UBlackboardData& Blackboard)
{
    QRFY_TArray<std::shared_ptr<IQCW_FBlackboardEntry>> Keys;
    Blackboard.GetKeys(Keys);
    for (const std::shared_ptr<IQCW_FBlackboardEntry>& Key : Keys)
    {
        const auto EnumKey =
            Key ? std::dynamic_pointer_cast<IQCW_UBlackboardKeyType_Enum>(Key->GetKeyType()) : nullptr;
        if (EnumKey && EnumKey->GetEnumType() == Update.ReferencedObject)
        {
            EnumKey->SetEnumName(Update.ReplacementType.GetName());
            EnumKey->MarkPackageDirty();
        }
    }
}

// The five visits of a state tree; the values of its property bags and the state tree's own finishing call wait for
// the end of the run.
void UpdateStateTree(const FAssetUpdate& Update, const std::shared_ptr<IQCW_UStateTree>& StateTree)
{
    UpdatePropertyBags(Update.Context, StateTree, Update.ReferencedObject, Update.ReplacementObject,
                       ValueRewriteOf(Update));

    const auto ReferencedStruct = std::dynamic_pointer_cast<const IQCW_UScriptStruct>(Update.ReferencedObject);
    const auto ReplacementStruct = std::dynamic_pointer_cast<IQCW_UScriptStruct>(Update.ReplacementObject);
    const IQCW_UStateTree::FStructReferenceVisitor StructVisitor =
        [&ReferencedStruct, &ReplacementStruct](
            std::shared_ptr<IQCW_UScriptStruct> Struct,
            const std::function<void(std::shared_ptr<IQCW_UScriptStruct>)>& SetStruct) {
            if (ReplacementStruct && Struct == ReferencedStruct)
            {
                SetStruct(ReplacementStruct);
            }
        };
    StateTree->VisitStructReferences(StructVisitor);
    StateTree->VisitInstanceStructReferences(StructVisitor);
    StateTree->VisitObjectReferences([&Update](std::shared_ptr<IQCW_UObject> Object,
                                               const std::function<void(std::shared_ptr<IQCW_UObject>)>& SetObject) {
        if (Object == Update.ReferencedObject)
        {
            SetObject(Update.ReplacementObject);
        }
    });
    StateTree->RemapPropertyPaths([&Update](const std::wstring& OldPath) {
        const QRFY_FString NewPath = Update.Manager.GetQuorifiedVariableName(QRFY_FString(OldPath), true);
        return NewPath.GetData() == OldPath ? std::wstring() : std::wstring(NewPath.GetData());
    });
    Update.Context.DeferAction([StateTree] { StateTree->FinalizeReferenceUpdate(); });
    StateTree->MarkPackageDirty();
}

// What a data asset holds that its native class is to take.
struct FDataAssetValues
{
    // Its values as the run kept them before its first change (put back on the new object at the end of the run); or,
    // for an update outside a run, as it holds them now, in Records.
    FObjectRecord* Kept = nullptr;
    QRFY_TArray<FObjectRecord> Records;
    // The recorded values the native class has no property for and that differ from the class's defaults.
    std::vector<std::wstring> Unplaced;
    // The editable properties that hold instanced objects of the asset's own other than the class's defaults: the
    // records carry no subobject, so a new object would lose them.
    std::vector<std::wstring> Subobjects;
};

// The editable properties of the data asset that hold instanced objects and differ from the class's defaults.
std::vector<std::wstring> HeldSubobjects(IQCW_OstrelEngine& Engine, IQCW_UDataAsset& DataAsset,
                                         const std::shared_ptr<IQCW_UClass>& Class)
{
    std::vector<std::wstring> Names;
    const std::shared_ptr<IQCW_UObject> DefaultObject = Class->GetClassDefaultObject(true);
    const std::shared_ptr<IQCW_UObject> Asset = DataAsset.AsShared();
    for (const std::shared_ptr<IQCW_FProperty>& Property : Engine.GetProperties(Class, FieldListFlags::IncludeSuper))
    {
        if ((Property->GetPropertyFlags() & PropertyFlags::InstancedReferenceFlags) == 0 ||
            !Property->HasAnyPropertyFlags(PropertyFlags::EditableFlags))
        {
            continue;
        }
        std::wstring Held;
        Property->ExportText_InContainer(Held, Asset, 0);
        std::wstring Default;
        if (DefaultObject)
        {
            Property->ExportText_InContainer(Default, DefaultObject, 0);
        }
        if (Held != Default)
        {
            Names.push_back(Property->GetName());
        }
    }
    return Names;
}

// The data asset's editable values as the native class is to take them: those the run kept before its first change,
// else as it holds them now. A value the native class has no property for is noted unless it is the class's default,
// which the user did not set: such a value is no value of the asset's, and is passed over.
FDataAssetValues RecordDataAssetValues(const FAssetUpdate& Update, IQCW_UDataAsset& DataAsset,
                                       const std::shared_ptr<IQCW_UClass>& Class,
                                       const std::shared_ptr<IQCW_UClass>& ReplacementClass,
                                       const BlueprintConversionContext* BlueprintContext)
{
    FDataAssetValues Values;
    FListFilterArgs Options;
    Options.Flags = FListFilterArgs::EditableOnly;
    Values.Kept = KeptRecordOf(Update.Context, DataAsset);
    if (Values.Kept == nullptr)
    {
        UObjectUtilities::StoreObjectProperties(DataAsset, Update.Manager, Options, Values.Records, nullptr);
    }
    QRFY_TArray<FPropertyRecord>& Properties = Values.Kept != nullptr ? Values.Kept->Properties
                                                                      : Values.Records[0].Properties;
    const std::shared_ptr<IQCW_UObject> DefaultObject = Class->GetClassDefaultObject(true);
    QRFY_TArray<FObjectRecord> DefaultsNow;
    const FObjectRecord* Defaults = DefaultObject ? KeptRecordOf(Update.Context, *DefaultObject) : nullptr;
    QRFY_TArray<FPropertyRecord> Placed;
    for (FPropertyRecord& Record : Properties)
    {
        if (UObjectUtilities::FindPropertyToApply(ReplacementClass, Record, BlueprintContext))
        {
            Placed.Add(std::move(Record));
            continue;
        }
        if (Defaults == nullptr && DefaultObject && DefaultsNow.Num() == 0)
        {
            UObjectUtilities::StoreObjectProperties(*DefaultObject, Update.Manager, Options, DefaultsNow, nullptr);
        }
        const FObjectRecord* DefaultRecord = Defaults != nullptr ? Defaults : DefaultsNow.Num() > 0 ? &DefaultsNow[0]
                                                                                                    : nullptr;
        const FPropertyRecord* Default =
            DefaultRecord == nullptr ? nullptr
                                     : DefaultRecord->Properties.FindByPredicate([&](const FPropertyRecord& Candidate) {
                                           return Candidate.PropertyName == Record.PropertyName;
                                       });
        if (Default == nullptr || Default->ValueText != Record.ValueText)
        {
            Values.Unplaced.push_back(Record.PropertyName.GetData());
            Placed.Add(std::move(Record));
        }
    }
    Properties = std::move(Placed);
    Values.Subobjects = HeldSubobjects(Update.Engine(), DataAsset, Class);
    return Values;
}

// A data asset of the referenced Blueprint class is recreated as an object of the replacement class, when the host
// allows it; the old object is moved out of the way, the new one takes every value the old one held (under the native
// names, values of the run's enums and structs rewritten for the native types), its references are handed to the new
// one and it is merged into the new one, by whoever runs the update (the pair is added to Recreated). A data asset
// holding a value the native class has no property for, or an instanced object of its own, stays as it is, on its
// Blueprint class, and the run names it and those properties among the types it could not replace.
void UpdateDataAsset(const FAssetUpdate& Update, const std::shared_ptr<IQCW_UDataAsset>& DataAsset,
                     std::set<std::wstring>& UnreplacedTypes, FRecreatedObjects& Recreated)
{
    const std::shared_ptr<IQCW_UClass> Class = DataAsset->GetClass();
    if (!Class || !(Class == Update.ReferencedObject))
    {
        return;
    }
    const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Class->GetClassGeneratedBy());
    IQCW_OstrelEngine& Engine = Update.Engine();
    if (!Blueprint || !Engine.CanReplaceAsset(Blueprint))
    {
        return;
    }
    // Only a class can be instantiated: without one the data asset stays as it is.
    const auto ReplacementClass = std::dynamic_pointer_cast<IQCW_UClass>(Update.ReplacementObject);
    if (!ReplacementClass)
    {
        return;
    }
    const BlueprintConversionContext* BlueprintContext = Update.Manager.GetContextForBlueprint(*Blueprint);
    FDataAssetValues Values = RecordDataAssetValues(Update, *DataAsset, Class, ReplacementClass, BlueprintContext);
    if (!Values.Unplaced.empty() || !Values.Subobjects.empty())
    {
        std::vector<std::wstring> Reasons;
        if (!Values.Unplaced.empty())
        {
            Reasons.push_back(QRFY_FString::Printf(L"%s has no property for its %s of %s",
                                                   ReplacementClass->GetName().c_str(),
                                                   Values.Unplaced.size() == 1 ? L"value" : L"values",
                                                   StringUtilities::Join(Values.Unplaced, L", ").c_str())
                                  .GetData());
        }
        if (!Values.Subobjects.empty())
        {
            Reasons.push_back(QRFY_FString::Printf(L"the instanced objects it holds in %s cannot be carried over",
                                                   StringUtilities::Join(Values.Subobjects, L", ").c_str())
                                  .GetData());
        }
        UnreplacedTypes.insert(QRFY_FString::Printf(L"%s in %s (%s)", Class->GetName().c_str(),
                                                    DataAsset->GetPathName().c_str(),
                                                    StringUtilities::Join(Reasons, L"; ").c_str())
                                   .GetData());
        return;
    }
    const std::wstring ObjectName = DataAsset->GetName();
    const std::shared_ptr<IQCW_UObject> Outer = DataAsset->GetOuter();
    DataAsset->Rename(nullptr, Engine.GetTransientPackage(), DataAssetRenameFlags);
    const std::shared_ptr<IQCW_UObject> NewDataAsset =
        Engine.NewObject(Outer, ReplacementClass, ObjectName, DataAsset->GetFlags());
    // The new object starts from the native class's defaults. It takes the values the run kept at the end of the run,
    // with every other kept value; an update outside a run gives it the values read above at once.
    if (Values.Kept == nullptr)
    {
        UObjectUtilities::ApplyPropertiesToObject(*NewDataAsset, Blueprint, BlueprintContext, Values.Records);
    }
    // The references are handed over with every other asset made anew, in one walk of the editor's objects.
    NewDataAsset->MarkPackageDirty();
    Recreated.emplace_back(DataAsset, NewDataAsset);
    // The later updates of the run reach the new object where the run's walk listed the old one.
    Update.Context.Plan.NoteRecreated(DataAsset, NewDataAsset);
}
} // namespace

FRecreatedObjects ReferenceUpdater::UpdateReferencesInAsset(QuorificationContext& Context, IQCW_UObject& Asset,
                                                            const IQCW_UField& ReferencedType,
                                                            IQCW_UField& ReplacementType,
                                                            const ConversionContextManager& Manager,
                                                            PinLinkTracker& Tracker,
                                                            std::set<std::wstring>& UnreplacedTypes)
{
    FRecreatedObjects Recreated;
    const std::shared_ptr<IQCW_UObject> Handle = Asset.AsShared();
    if (const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Handle))
    {
        BlueprintReferenceUpdate::UpdateBlueprint(Context, *Blueprint, ReferencedType, ReplacementType, Manager,
                                                  Tracker, UnreplacedTypes);
        return Recreated;
    }
    const FAssetUpdate Update{Context, ReplacementType, Manager,
                              static_cast<const IQCW_UObject&>(ReferencedType).AsSharedConst(),
                              ReplacementType.AsShared()};
    // The first kind the asset is of decides. Blackboards and state trees are data assets too, so they are told
    // apart first.
    if (const auto Struct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Handle))
    {
        UpdateUserStruct(Update, Struct);
    }
    else if (const auto Table = std::dynamic_pointer_cast<IQCW_UDataTable>(Handle))
    {
        UpdateDataTable(Update, Table);
    }
    else if (const auto World = std::dynamic_pointer_cast<IQCW_UWorld>(Handle))
    {
        const std::shared_ptr<IQCW_ULevel> Level = World->GetWorldSubobject();
        if (const std::shared_ptr<IQCW_UBlueprint> LevelScript = Level ? Level->GetLevelScriptBlueprint() : nullptr)
        {
            Recreated = UpdateReferencesInAsset(Context, *LevelScript, ReferencedType, ReplacementType, Manager,
                                                Tracker, UnreplacedTypes);
        }
    }
    else if (std::dynamic_pointer_cast<IQCW_UBehaviorTree>(Handle))
    {
        // Behaviour trees name their blackboard, not the types inside it.
    }
    else if (const auto Blackboard = std::dynamic_pointer_cast<IQCW_UBlackboardData>(Handle))
    {
        UpdateBlackboard(Update, *Blackboard);
    }
    else if (const auto StateTree = std::dynamic_pointer_cast<IQCW_UStateTree>(Handle))
    {
        UpdateStateTree(Update, StateTree);
    }
    else if (const auto DataAsset = std::dynamic_pointer_cast<IQCW_UDataAsset>(Handle))
    {
        UpdateDataAsset(Update, DataAsset, UnreplacedTypes, Recreated);
    }
    else if (const auto Sequence = std::dynamic_pointer_cast<IQCW_ULevelSequence>(Handle))
    {
        if (const std::shared_ptr<IQCW_UBlueprint> Director = Sequence->GetDirectorBlueprint())
        {
            Recreated = UpdateReferencesInAsset(Context, *Director, ReferencedType, ReplacementType, Manager, Tracker,
                                                UnreplacedTypes);
        }
    }
    else if (IsA<IQCW_UObjectRedirector>(Handle.get()))
    {
        // A redirector leads to the asset that was moved; that asset is updated on its own.
    }
    else
    {
        UnreplacedTypes.insert(Asset.GetClass()->GetName());
    }
    return Recreated;
}
} // namespace Quorify
