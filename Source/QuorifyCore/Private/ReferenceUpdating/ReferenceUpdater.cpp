// Re-pointing the references to one converted type: its referencers, also through structs, and config entries.

#include "ReferenceUpdating/ReferenceUpdater.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ConversionContextManager.h"
#include "Contexts/MemberClashRenames.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintUtilities.h"
#include "Utilities/PinLinkTracker.h"
#include "ValuePass/FamilyWalk.h"

#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// A class, a struct or an enum.
bool IsSupportedType(const IQCW_UField* Type)
{
    return IsA<IQCW_UClass>(Type) || IsA<IQCW_UStruct>(Type) || IsA<IQCW_UEnum>(Type);
}

// The names a Blueprint's graphs use for members: every member reference's (variable, call, delegate, event, function
// entry and result), a create-delegate node's function, a custom event's, a component-bound event's component and
// delegate, and every pin's (a spawn node's inputs are named after the variables they set).
std::unordered_set<std::wstring> NamesUsedBy(const IQCW_UBlueprint& Blueprint)
{
    std::unordered_set<std::wstring> Names;
    const auto AddReference = [&Names](const std::shared_ptr<IQCW_FMemberReference>& Reference) {
        if (Reference)
        {
            Names.insert(Reference->GetMemberName());
        }
    };
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint.GetAllGraphs(Graphs);
    BlueprintUtilities::ForEachNode(Graphs, [&](const std::shared_ptr<IQCW_UEdGraphNode>& Node) {
        if (const auto Variable = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(Node))
        {
            AddReference(Variable->GetVariableReference());
        }
        if (const auto Call = std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(Node))
        {
            AddReference(Call->GetFunctionReference());
        }
        if (const auto Delegate = std::dynamic_pointer_cast<IQCW_UK2Node_BaseMCDelegate>(Node))
        {
            AddReference(Delegate->GetDelegateReference());
        }
        if (const auto Terminator = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionTerminator>(Node))
        {
            AddReference(Terminator->GetFunctionReference());
        }
        if (const auto Event = std::dynamic_pointer_cast<IQCW_UK2Node_Event>(Node))
        {
            AddReference(Event->GetEventReference());
            Names.insert(Event->GetFunctionName());
        }
        if (const auto Custom = std::dynamic_pointer_cast<IQCW_UK2Node_CustomEvent>(Node))
        {
            Names.insert(Custom->GetCustomFunctionName());
        }
        if (const auto Bound = std::dynamic_pointer_cast<IQCW_UK2Node_ComponentBoundEvent>(Node))
        {
            Names.insert(Bound->GetComponentPropertyName());
            Names.insert(Bound->GetDelegatePropertyName());
        }
        if (const auto CreateDelegate = std::dynamic_pointer_cast<IQCW_UK2Node_CreateDelegate>(Node))
        {
            Names.insert(CreateDelegate->GetFunctionName());
        }
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
        Node->GetAllPins(Pins);
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
        {
            if (Pin)
            {
                Names.insert(Pin->GetPinName());
            }
        }
    });
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        if (Graph)
        {
            Names.insert(Graph->GetName());
        }
    }
    return Names;
}

// The Blueprint whose graphs an asset holds: a Blueprint's own, a level's script, a level sequence's director; null for
// an asset without graphs.
std::shared_ptr<IQCW_UBlueprint> BlueprintWithGraphsOf(const std::shared_ptr<IQCW_UObject>& Asset)
{
    if (std::shared_ptr<IQCW_UBlueprint> Blueprint = BlueprintUtilities::BlueprintOfReferencer(Asset))
    {
        return Blueprint;
    }
    const auto Sequence = std::dynamic_pointer_cast<IQCW_ULevelSequence>(Asset);
    return Sequence ? Sequence->GetDirectorBlueprint() : nullptr;
}
} // namespace

ReferenceUpdater::ReferenceUpdater(QuorificationContext& InContext, const IQCW_UField* InReferencedType,
                                   IQCW_UField* InReplacementType, const ConversionContextManager* InManager,
                                   std::shared_ptr<PinLinkTracker> InTracker)
    : Context(&InContext), ReferencedType(InReferencedType), ReplacementType(InReplacementType), Manager(InManager),
      Tracker(std::move(InTracker))
{
    if (ReferencedType == ReplacementType)
    {
        ReportAndThrow<ReferenceUpdaterException>(L"%s", L"Referenced type/replacement type mismatch");
    }
    if (!IsSupportedType(ReferencedType))
    {
        ReportAndThrow<ReferenceUpdaterException>(L"%s", L"Referenced type is unsupported type");
    }
    if (!IsSupportedType(ReplacementType))
    {
        ReportAndThrow<ReferenceUpdaterException>(L"%s", L"Replacement type is unsupported type");
    }
    // What refers to the type, as the run's walk listed it before anything changed: a Blueprint's class is listed as
    // its Blueprint, with its descendants and what refers to them.
    const auto* Class = dynamic_cast<const IQCW_UClass*>(ReferencedType);
    std::shared_ptr<IQCW_UObject> Asset = Class ? Class->GetClassGeneratedBy() : nullptr;
    if (!std::dynamic_pointer_cast<IQCW_UBlueprint>(Asset))
    {
        Asset = std::const_pointer_cast<IQCW_UObject>(static_cast<const IQCW_UObject*>(ReferencedType)->AsSharedConst());
    }
    const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Asset);
    const BlueprintConversionContext* Converted =
        Blueprint && Manager != nullptr ? Manager->GetContextForBlueprint(*Blueprint) : nullptr;
    if (Converted == nullptr)
    {
        Referencers = FamilyWalk::ReferencersOf(*Context, Asset);
        return;
    }
    // A descendant of a converted Blueprint, or an asset that refers to one, that does not refer to the Blueprint's own
    // package can name its members only by name: one whose graphs name none of them has nothing of the Blueprint to
    // re-point, and is passed over. The names each asset's graphs use are read once per run, and the plan finds the
    // assets that use a name.
    const auto MemberNames = [Converted] {
        std::vector<std::wstring> Names;
        for (const FieldConversionContext& Variable : Converted->Variables)
        {
            Names.push_back(Variable.PropertyName.GetData());
            Names.push_back(Variable.QuorifiedName.GetData());
        }
        for (const FunctionConversionContext& Function : Converted->Functions)
        {
            Names.push_back(Function.OriginalName);
            Names.push_back(Function.TypeName.GetData());
            Names.push_back(CompanionNameOf(Function).GetData());
        }
        for (const ComponentConversionContext& Component : Converted->Components)
        {
            Names.push_back(Component.OriginalName.GetData());
            Names.push_back(Component.VariableName.GetData());
            Names.push_back(Component.SubobjectName.GetData());
        }
        return Names;
    };
    Referencers = FamilyWalk::ReferencersToVisit(
        *Context, Asset, MemberNames,
        [](const std::shared_ptr<IQCW_UObject>& Referencer) -> std::optional<std::unordered_set<std::wstring>> {
            if (const std::shared_ptr<IQCW_UBlueprint> Graphs = BlueprintWithGraphsOf(Referencer))
            {
                return NamesUsedBy(*Graphs);
            }
            return std::nullopt;
        });
}

ReferenceUpdater::~ReferenceUpdater() = default;

void ReferenceUpdater::UpdateReferences(std::set<ObjectMessage, ObjectMessageLess>& ModifiedPackages,
                                        std::set<std::wstring>& UnreplacedTypes, FRecreatedObjects& Recreated)
{
    IQCW_OstrelEngine& Engine = *Context->Engine;
    for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
    {
        // The host may list an asset it could not load as an empty handle: there is nothing to update in it.
        if (!Referencer)
        {
            continue;
        }
        // Noted before anything of it changes: an update that throws half-way leaves it changed all the same. A
        // Blueprint's update retypes its members, which changes the objects of its class and its descendants' with it.
        FamilyWalk::NoteBeforeChange(*Context, Referencer);
        for (auto& Pair : UpdateReferencesInAsset(*Context, *Referencer, *ReferencedType, *ReplacementType, *Manager,
                                                  *Tracker, UnreplacedTypes))
        {
            Recreated.push_back(std::move(Pair));
        }
        // A level's script Blueprint, updated through its world, is compiled with the others.
        if (std::shared_ptr<IQCW_UBlueprint> Blueprint = BlueprintUtilities::BlueprintOfReferencer(Referencer))
        {
            UpdatedBlueprints.insert(std::move(Blueprint));
        }
        // A data asset made anew is merged into its new object when the references are handed over: the old object
        // is no asset to save.
        const bool bRecreated = Context->Plan.CurrentOf(Referencer).get() != Referencer.get();
        if (!bRecreated && Engine.IsValid(Referencer->AsShared()))
        {
            Referencer->MarkPackageDirty();
            ModifiedPackages.insert(ObjectMessage(Referencer->GetPackage()));
        }
    }
}

QRFY_TArray<IniReference> ReferenceUpdater::GetIniReferences() const
{
    IQCW_OstrelEngine& Engine = *Context->Engine;
    const std::wstring ReferencedPath = ReferencedType->GetPathName();
    QRFY_TArray<IniReference> Found;
    for (const ConfigSoftProperties::FEntry& Entry : Context->ConfigProperties.Get(Engine))
    {
        std::wstring ExportText;
        Entry.Property->ExportText_InContainer(ExportText, Entry.Class->GetDefaultObject(), 0);
        if (ExportText == ReferencedPath)
        {
            IniReference& Reference = Found.AddDefaulted_GetRef();
            Reference.IniName =
                Engine.TryGetSoftObjectPath(Entry.ConfigName) ? L"Default" + Entry.ConfigName : Entry.ConfigName;
            Reference.ClassPath = Entry.Class->GetPathName();
            Reference.PropertyName = Entry.Property->GetName();
        }
    }
    return Found;
}
} // namespace Quorify
