// The reference update of one asset: the asset's kind decides what changes now, what is queued for the end of the
// run, and what is only reported.
#include "ReferenceUpdating/ReferenceUpdater.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "ReferenceUpdating/BlueprintReferenceUpdate.h"
#include "ReferenceUpdating/DataTableRewrites.h"
#include "ReferenceUpdating/PropertyBagRewrites.h"
#include "ReferenceUpdating/ValueTextRewriter.h"
#include "RunState/QuorificationContext.h"

#include <algorithm>
#include <optional>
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
std::optional<FDataTableRewrite> ValueRewriteOf(const FAssetUpdate& Update)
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
        const std::optional<FDataTableRewrite> ValueRewrite = ValueRewriteOf(Update);
        FValueTextRewriter Defaults(Update.Engine(),
                                    ValueRewrite ? std::vector<FDataTableRewrite>{*ValueRewrite}
                                                 : std::vector<FDataTableRewrite>());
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
    using EKind = FDataTableRewrite::EKind;
    const std::shared_ptr<IQCW_UScriptStruct> RowStruct = Table->GetRowStruct();
    const std::shared_ptr<IQCW_UField> Replacement = Update.ReplacementType.AsShared();
    if (const auto UserRowStruct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(RowStruct);
        UserRowStruct && UserRowStruct == Update.ReferencedObject)
    {
        QueueDataTableRewrite(Update.Context, Table,
                              FDataTableRewrite{EKind::RowStruct, UserRowStruct, Replacement, &Update.Manager});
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
                              FDataTableRewrite{EKind::EnumValues, ReferencedEnum, Replacement, &Update.Manager});
        return;
    }
    if (const auto ReferencedStruct =
            std::dynamic_pointer_cast<const IQCW_UUserDefinedStruct>(Update.ReferencedObject))
    {
        QueueDataTableRewrite(Update.Context, Table,
                              FDataTableRewrite{EKind::StructValues, ReferencedStruct, Replacement, &Update.Manager});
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

// A data asset of the referenced Blueprint class is recreated as an object of the replacement class, when the host
// allows it; the old object is moved out of the way, its references are handed to the new one and it is merged
// into the new one.
void UpdateDataAsset(const FAssetUpdate& Update, const std::shared_ptr<IQCW_UDataAsset>& DataAsset)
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
    const std::wstring ObjectName = DataAsset->GetName();
    const std::shared_ptr<IQCW_UObject> Outer = DataAsset->GetOuter();
    DataAsset->Rename(nullptr, Engine.GetTransientPackage(), DataAssetRenameFlags);
    const std::shared_ptr<IQCW_UObject> NewDataAsset =
        Engine.NewObject(Outer, ReplacementClass, ObjectName, DataAsset->GetFlags());
    Engine.ReplaceObjectReferences(DataAsset, NewDataAsset);
    NewDataAsset->MarkPackageDirty();
    Engine.ConsolidateObjects(NewDataAsset, {DataAsset}, false);
}
} // namespace

void ReferenceUpdater::UpdateReferencesInAsset(QuorificationContext& Context, IQCW_UObject& Asset,
                                               const IQCW_UField& ReferencedType, IQCW_UField& ReplacementType,
                                               const ConversionContextManager& Manager, PinLinkTracker& Tracker,
                                               std::set<std::wstring>& UnreplacedTypes)
{
    const std::shared_ptr<IQCW_UObject> Handle = Asset.AsShared();
    if (const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Handle))
    {
        BlueprintReferenceUpdate::UpdateBlueprint(Context, *Blueprint, ReferencedType, ReplacementType, Manager,
                                                  Tracker);
        return;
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
            UpdateReferencesInAsset(Context, *LevelScript, ReferencedType, ReplacementType, Manager, Tracker,
                                    UnreplacedTypes);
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
        UpdateDataAsset(Update, DataAsset);
    }
    else if (const auto Sequence = std::dynamic_pointer_cast<IQCW_ULevelSequence>(Handle))
    {
        if (const std::shared_ptr<IQCW_UBlueprint> Director = Sequence->GetDirectorBlueprint())
        {
            UpdateReferencesInAsset(Context, *Director, ReferencedType, ReplacementType, Manager, Tracker,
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
}
} // namespace Quorify
