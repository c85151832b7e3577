// The values of every object whose class the run changes: recorded once before the first change, put back once at
// the end of the run.

#include "ValuePass/KeptValues.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintUtilities.h"
#include "Utilities/FListFilterArgs.h"
#include "ValuePass/BlueprintValueRewrites.h"
#include "ValuePass/FamilyMembers.h"
#include "ValuePass/FamilyWalk.h"
#include "ValuePass/UObjectUtilities.h"
#include "ValuePass/ValueTextRewriter.h"

#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

namespace Quorify
{
// One object the run keeps the values of.
struct FKeptObject
{
    std::shared_ptr<IQCW_UObject> Object;
    // Its record in FKeptRunValues::Records.
    int32_t Record = 0;
    // For a class default object: the Blueprint whose class it is the default object of, asked for it anew.
    std::shared_ptr<IQCW_UBlueprint> Blueprint;
};

struct FKeptRunValues
{
    explicit FKeptRunValues(const ConversionContextManager& Manager) : Members(Manager) {}

    FFamilyMembers Members;
    QRFY_TArray<FObjectRecord> Records;
    FObjectRecordIndex Index;
    std::vector<FKeptObject> Objects;
};

namespace
{
std::shared_ptr<IQCW_UObject> DefaultObjectOf(const IQCW_UBlueprint& Blueprint)
{
    const std::shared_ptr<IQCW_UClass> Generated = Blueprint.GetGeneratedClass();
    const std::shared_ptr<IQCW_UClass> Class = Generated ? Generated->GetAuthoritativeClass() : nullptr;
    return Class ? Class->GetClassDefaultObject(true) : nullptr;
}

// Records one object's editable values (its components' and a default object's component templates' with them),
// each as the editor exports it, unless its path is recorded already. Each value read from a converted Blueprint's
// variable names that variable, each construction-script component of a converted Blueprint that component: found
// once, here, by family. A native property that a Blueprint variable's value goes to is passed over: the variable holds
// what the user set, the inherited property at most a copy of it.
// The options of every recording of the run's values.
FListFilterArgs RecordingOptions()
{
    FListFilterArgs Options;
    Options.Flags = FListFilterArgs::EditableOnly;
    return Options;
}

void RecordObject(FKeptRunValues& Kept, const ConversionContextManager& Manager, FRecordableProperties& Recordable,
                  const std::shared_ptr<IQCW_UObject>& Object, std::shared_ptr<IQCW_UBlueprint> Blueprint)
{
    if (!Object || !GetHostEngine()->IsValid(Object))
    {
        return;
    }
    Kept.Index.Update(Kept.Records);
    if (Kept.Index.FindByPath(QRFY_FString(Object->GetPathName())) >= 0)
    {
        return;
    }
    // The index has taken in every record so far: what this object appends, and drops again, is its own.
    const FListFilterArgs Options = RecordingOptions();
    const UObjectUtilities::FAdaptValue AsExported = [](const FPropertyRecord& Record, const IQCW_FProperty&) {
        return std::optional<QRFY_FString>(Record.ValueText);
    };
    FFamilyMembers& Members = Kept.Members;
    const UObjectUtilities::FDescribe Describe = [&Members](FPropertyRecord& Record, const IQCW_FProperty& Property) {
        Record.bNative = Property.IsNative();
        if (Record.bNative)
        {
            return;
        }
        const auto Owner = std::dynamic_pointer_cast<IQCW_UClass>(Property.GetOwnerStruct());
        Record.Variable = Owner ? Members.VariableOf(Members.ContextOf(Owner), Record.PropertyName) : nullptr;
    };
    const int32_t Root = Kept.Records.Num();
    UObjectUtilities::StoreObjectProperties(*Object, Manager, Options, Kept.Records, nullptr, AsExported, Describe,
                                            &Recordable);

    QRFY_TArray<FPropertyRecord>& Properties = Kept.Records[Root].Properties;
    std::unordered_set<QRFY_FString> VariableTargets;
    for (const FPropertyRecord& Property : Properties)
    {
        if (Property.Variable != nullptr)
        {
            VariableTargets.insert(Property.Variable->QuorifiedName);
        }
    }
    if (!VariableTargets.empty())
    {
        QRFY_TArray<FPropertyRecord> Remaining;
        for (FPropertyRecord& Property : Properties)
        {
            if (!Property.bNative || !VariableTargets.contains(Property.PropertyName))
            {
                Remaining.Add(std::move(Property));
            }
        }
        Properties = std::move(Remaining);
    }

    // A component without editable values has nothing to put back: its record goes, and so does an object's with no
    // value at all, so that a run over objects that hold none keeps nothing.
    int32_t Last = Root + 1;
    for (int32_t At = Root + 1; At < Kept.Records.Num(); ++At)
    {
        if (Kept.Records[At].Properties.Num() > 0)
        {
            if (At != Last)
            {
                Kept.Records[Last] = std::move(Kept.Records[At]);
            }
            ++Last;
        }
    }
    while (Kept.Records.Num() > Last)
    {
        Kept.Records.RemoveAt(Kept.Records.Num() - 1);
    }
    if (Last == Root + 1 && Kept.Records[Root].Properties.Num() == 0)
    {
        Kept.Records.RemoveAt(Root);
        return;
    }
    const BlueprintConversionContext* Nearest = Members.NearestConverted(Object->GetClass());
    for (int32_t At = Root + 1; Nearest != nullptr && At < Kept.Records.Num(); ++At)
    {
        FObjectRecord& Component = Kept.Records[At];
        if (Component.bConstructionScriptComponent)
        {
            Component.Component = Members.ComponentOf(
                Nearest, FObjectRecordIndex::WithoutTemplateSuffix(Component.ObjectName), &Component.ComponentOwner);
        }
    }
    Kept.Objects.push_back(FKeptObject{Object, Root, std::move(Blueprint)});
}

// The Blueprints whose class the run changes, as relatives of the plan: each converted Blueprint and each Blueprint
// that refers to one (a variable of its class changes type), and each Blueprint that refers to a converted enum or
// struct, also through chains of structs.
std::vector<int32_t> ChangedBlueprints(QuorificationContext& Context, const ConversionContextManager& Manager)
{
    ConvertedAssetPlan& Plan = Context.Plan;
    std::vector<int32_t> Changed;
    std::set<int32_t> Listed;
    const auto Add = [&](const std::shared_ptr<IQCW_UBlueprint>& Blueprint) {
        if (Blueprint)
        {
            const int32_t Index = FamilyWalk::RelativeOf(Context, Blueprint);
            if (Listed.insert(Index).second)
            {
                Changed.push_back(Index);
            }
        }
    };
    // Copied: walking a relative may add to the plan.
    std::vector<std::shared_ptr<IQCW_UObject>> Converted;
    for (const FConvertedAsset& Each : Plan.AllConverted())
    {
        Converted.push_back(Each.Asset);
    }
    for (const std::shared_ptr<IQCW_UObject>& Asset : Converted)
    {
        if (const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Asset))
        {
            if (Manager.GetContextForBlueprint(*Blueprint) == nullptr)
            {
                continue;
            }
            Add(Blueprint);
            // Copied as well.
            const QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers =
                Plan.Relative(FamilyWalk::RelativeOf(Context, Blueprint)).Referencers;
            for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
            {
                Add(BlueprintUtilities::BlueprintOfReferencer(Referencer));
            }
            continue;
        }
        const auto Enum = std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Asset);
        const auto Struct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Asset);
        if ((Enum && Manager.GetContextForEnum(*Enum) != nullptr) ||
            (Struct && Manager.GetContextForStruct(*Struct) != nullptr))
        {
            for (const std::shared_ptr<IQCW_UObject>& Referencer : FamilyWalk::ReferencersOf(Context, Asset))
            {
                Add(BlueprintUtilities::BlueprintOfReferencer(Referencer));
            }
        }
    }
    return Changed;
}

// What a kept value becomes on the member it goes to: a value of a converted enum or struct (also a member of a struct
// value, an element, a key) walked by the member's type for the native enumerators and members; any other value as
// recorded, an enumerator of a recorded user-defined enum mapped by value to the member's enum.
UObjectUtilities::FAdaptValue CarryOver(FValueTextRewriter& Values, std::set<const FPropertyRecord*>& Rewritten)
{
    return [&Values, &Rewritten](const FPropertyRecord& Record,
                                 const IQCW_FProperty& Property) -> std::optional<QRFY_FString> {
        QRFY_FString Text;
        if (Values.MayChange(Property))
        {
            Text = QRFY_FString(Values.Rewrite(Property, Record.ValueText.GetData()));
        }
        else
        {
            const auto TypeOf = [](const std::optional<std::shared_ptr<IQCW_UObject>>& Type) {
                return Type.has_value() ? std::shared_ptr<const IQCW_UObject>(*Type) : nullptr;
            };
            Text = ContextHelpers::RemapPropertyValueText(Record.ValueText, Property.AsShared(),
                                                         TypeOf(Record.ReferencedType),
                                                         TypeOf(Record.ReferencedValueType));
        }
        if (Text != Record.ValueText)
        {
            Rewritten.insert(&Record);
        }
        return Text;
    };
}

// A Blueprint's own variable that keeps its value, whose default object's value the put-back rewrote, takes the
// rewritten text as its default (a default the user left empty stays so).
void FollowVariableDefaults(IQCW_UBlueprint& Blueprint, const FObjectRecord& Record,
                            const std::set<const FPropertyRecord*>& Rewritten)
{
    if (Rewritten.empty())
    {
        return;
    }
    for (const std::shared_ptr<IQCW_FBPVariableDescription>& Variable : Blueprint.GetNewVariables())
    {
        const std::wstring Default = Variable->GetDefaultValue();
        if (Default.empty())
        {
            continue;
        }
        const std::wstring Name = Variable->GetVarName();
        const FPropertyRecord* Value = Record.Properties.FindByPredicate(
            [&](const FPropertyRecord& Property) { return Property.PropertyName == Name; });
        if (Value != nullptr && Rewritten.contains(Value) && Value->ValueText.GetData() != Default)
        {
            Variable->SetDefaultValue(Value->ValueText.GetData());
        }
    }
}
} // namespace

void RecordRunValues(QuorificationContext& Context, const ConversionContextManager& Manager)
{
    auto Kept = std::make_shared<FKeptRunValues>(Manager);
    Context.KeptValues = Kept;
    ConvertedAssetPlan& Plan = Context.Plan;

    // The changed Blueprints with every descendant, each once: a descendant's class changes with its parent's.
    // Each class's properties read once for every object recorded: nothing changes a class while the run records.
    FRecordableProperties Recordable(RecordingOptions());
    std::vector<int32_t> Family = ChangedBlueprints(Context, Manager);
    std::set<int32_t> InFamily(Family.begin(), Family.end());
    for (std::size_t At = 0; At < Family.size(); ++At)
    {
        for (const int32_t Child : Plan.Relative(Family[At]).Children)
        {
            if (InFamily.insert(Child).second)
            {
                Family.push_back(Child);
            }
        }
    }
    // Every default object; then, from each Blueprint of the family whose parent is none of it, the objects placed
    // from its class and its descendants' classes and the data assets of those classes, each list read once.
    std::vector<int32_t> Tops;
    for (const int32_t Index : Family)
    {
        const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Plan.Relative(Index).Asset);
        if (!Blueprint)
        {
            continue;
        }
        // An animation Blueprint's default object keeps the values its compile gives it.
        if (!IsA<IQCW_UAnimBlueprint>(Blueprint.get()))
        {
            RecordObject(*Kept, Manager, Recordable, DefaultObjectOf(*Blueprint), Blueprint);
        }
        const std::shared_ptr<IQCW_UClass> Parent = Blueprint->GetParentClass();
        const auto ParentBlueprint =
            Parent ? std::dynamic_pointer_cast<IQCW_UBlueprint>(Parent->GetClassGeneratedBy()) : nullptr;
        const int32_t ParentIndex = ParentBlueprint ? Plan.FindRelative(*ParentBlueprint) : -1;
        if (ParentIndex < 0 || !InFamily.contains(ParentIndex))
        {
            Tops.push_back(Index);
        }
    }
    for (const int32_t Top : Tops)
    {
        // Copied: recording reads the editor, and the plan stays as it is, but the list is walked while others are
        // read.
        const QRFY_TArray<std::shared_ptr<IQCW_UObject>> Instances = Plan.InstancesOf(Top);
        for (const std::shared_ptr<IQCW_UObject>& Instance : Instances)
        {
            if (Instance && !Instance->HasAnyFlags(ObjectFlags::ClassDefaultObject))
            {
                RecordObject(*Kept, Manager, Recordable, Instance, nullptr);
            }
        }
        for (const std::shared_ptr<IQCW_UObject>& DataAsset : Plan.DataAssetsOf(Top))
        {
            RecordObject(*Kept, Manager, Recordable, DataAsset, nullptr);
        }
    }
    Kept->Index.Update(Kept->Records);
}

FObjectRecord* KeptRecordOf(QuorificationContext& Context, const IQCW_UObject& Object)
{
    FKeptRunValues* Kept = Context.KeptValues.get();
    const int32_t Found = Kept != nullptr ? Kept->Index.FindByPath(QRFY_FString(Object.GetPathName())) : -1;
    return Found >= 0 ? &Kept->Records[Found] : nullptr;
}

std::vector<std::shared_ptr<IQCW_UObject>> PutBackRunValues(QuorificationContext& Context,
                                                           const ConversionContextManager& Manager)
{
    std::vector<std::shared_ptr<IQCW_UObject>> Changed;
    const std::shared_ptr<FKeptRunValues> Kept = Context.KeptValues;
    if (!Kept)
    {
        return Changed;
    }
    IQCW_OstrelEngine& Engine = *Context.Engine;
    FValueTextRewriter Values(Engine, RunValueTypes(Context, Manager));
    for (const FKeptObject& Each : Kept->Objects)
    {
        const std::shared_ptr<IQCW_UObject> Object =
            Each.Blueprint ? (Engine.IsValid(Each.Blueprint) ? DefaultObjectOf(*Each.Blueprint) : nullptr)
                           : Context.Plan.CurrentOf(Each.Object);
        if (!Object || !Engine.IsValid(Object))
        {
            continue;
        }
        std::set<const FPropertyRecord*> Rewritten;
        const UObjectUtilities::FPutBack Result = UObjectUtilities::PutBackRecord(
            *Object, Kept->Records, Each.Record, Kept->Index, nullptr, CarryOver(Values, Rewritten));
        if (Each.Blueprint)
        {
            FollowVariableDefaults(*Each.Blueprint, Kept->Records[Each.Record], Rewritten);
        }
        if (Result.Written > 0)
        {
            Changed.push_back(Object);
        }
        const std::wstring Path = Object->GetPathName();
        for (const UObjectUtilities::FUnfollowedComponent& Component : Result.Components)
        {
            const BlueprintConversionContext* Owner = Component.Owner;
            const std::wstring OwnerName = Owner != nullptr && Owner->Blueprint ? Owner->Blueprint->GetName() : L"";
            Context.UnfollowedValues.insert(
                QRFY_FString::Printf(L"%s of %s in %s (its values belong to %s of %s, a component the object lacks)",
                                     *Component.ComponentName, OwnerName.c_str(), Path.c_str(),
                                     *Component.SubobjectName, Owner != nullptr ? *Owner->TypeName : L"")
                    .GetData());
        }
        for (const QRFY_FString& Value : Result.Homeless)
        {
            Context.UnfollowedValues.insert(
                QRFY_FString::Printf(L"%s of %s (no member holds its value after the run)", *Value, Path.c_str())
                    .GetData());
        }
    }
    return Changed;
}
} // namespace Quorify
