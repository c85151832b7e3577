// Recombining recorded split pins before post-processing, and re-splitting them and re-creating every recorded
// link and default at the end of a run.

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "RunState/PublishedContextManager.h"
#include "RunState/ConvertedAssetPlan.h"
#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/PinLinkTracker.h"

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Quorify
{
namespace
{
[[noreturn]] void ThrowPinToSplitNotFound()
{
    ReportAndThrow<PinLinkTrackerException>(L"%s", L"Failed to find pin to split");
}

[[noreturn]] void ThrowNullManager()
{
    ReportAndThrow<PinLinkTrackerException>(L"%s", L"Null manager with links");
}

// Orphaned pins of the node are not saved again, and a node that had any is rebuilt without them.
void DropOrphanedPins(IQCW_UEdGraphNode& Node)
{
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Node.GetAllPins(Pins);
    bool bHadOrphans = false;
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        if (Pin->IsOrphanedPin())
        {
            Pin->SetSavePinIfOrphaned(false);
            bHadOrphans = true;
        }
    }
    if (bHadOrphans)
    {
        Node.ReconstructNode();
        Node.PostReconstructNode();
    }
}

// A pin named after its type (after the host's redirects) is now named after the type's native replacement,
// without its prefix letter.
void RenameTypeNamedPin(PinConnectionInfo& Record, const ConversionContextManager& Manager)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    const std::shared_ptr<IQCW_UObject> TypeObject =
        Record.PinType ? Record.PinType->GetPinSubCategoryObject() : nullptr;
    if (!TypeObject || !(Record.PinName == QRFY_FString(Engine.GetRedirectedName(TypeObject->GetName(), 0))))
    {
        return;
    }
    QRFY_FString Name = Manager.GetQuorifiedTypeNameOrSelf(ContextHelpers::GetCppTypeName(TypeObject, 1, false));
    if (!Name.IsEmpty())
    {
        Name.RightChopInline(1);
    }
    Record.PinName = Engine.GetRedirectedName(Name.GetData(), 0);
}

// The members of the struct a pin was split by, each by its name then (a user-defined struct's property name) and the
// name its sub-pin takes now: a converted struct's members are named as its native struct names them, any other
// struct's as before.
std::vector<std::pair<std::wstring, std::wstring>> MemberNamesOf(const std::shared_ptr<IQCW_UObject>& Struct)
{
    std::vector<std::pair<std::wstring, std::wstring>> Names;
    const ConversionContextManager* Manager = GConversionContextManager;
    const auto UserStruct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Struct);
    if (const StructConversionContext* Context =
            UserStruct && Manager ? Manager->GetContextForStruct(*UserStruct) : nullptr)
    {
        for (const FieldConversionContext& Field : Context->Fields)
        {
            if (!Field.PropertyName.IsEmpty() && !Field.QuorifiedName.IsEmpty())
            {
                Names.emplace_back(Field.PropertyName.GetData(), Field.QuorifiedName.GetData());
            }
        }
        return Names;
    }
    if (const auto ScriptStruct = std::dynamic_pointer_cast<IQCW_UScriptStruct>(Struct))
    {
        for (const std::shared_ptr<IQCW_FProperty>& Member :
             GetHostEngine()->GetProperties(ScriptStruct, FieldListFlags::AllMembers))
        {
            Names.emplace_back(Member->GetName(), Member->GetName());
        }
    }
    return Names;
}

// The live sub-pin of that name, or empty.
std::shared_ptr<IQCW_UEdGraphPin> SubPinNamed(const std::vector<std::shared_ptr<IQCW_UEdGraphPin>>& SubPins,
                                              const std::wstring& Name)
{
    for (const std::shared_ptr<IQCW_UEdGraphPin>& SubPin : SubPins)
    {
        if (SubPin->GetPinName() == Name)
        {
            return SubPin;
        }
    }
    return nullptr;
}

// Splits the live pin of a recorded split pin unless it is split already, names the record after it, and maps the
// recorded names of its sub-pins to theirs; then the same for each recorded split sub-pin, whose live pin is the
// sub-pin its mapped name gives (else the one pin matching finds). Goes as deep as the recorded struct pins nest.
void ReSplitLivePin(NodeConnectionContainer::SplitPinInfo& SplitPin, const std::shared_ptr<IQCW_UEdGraphPin>& LivePin,
                    std::map<std::wstring, std::wstring>& Renames)
{
    if (LivePin->GetSubPins().empty())
    {
        LivePin->GetSchema()->SplitPin(LivePin, true);
    }
    const std::wstring RecordedName = SplitPin.PinInfo.PinName.GetData();
    const std::wstring LiveName = LivePin->GetPinName();
    SplitPin.PinInfo.PinName = QRFY_FString(LiveName);
    for (const auto& [Then, Now] : MemberNamesOf(SplitPin.Struct))
    {
        if (RecordedName + L"_" + Then != LiveName + L"_" + Now)
        {
            Renames.emplace(RecordedName + L"_" + Then, LiveName + L"_" + Now);
        }
    }
    const std::vector<std::shared_ptr<IQCW_UEdGraphPin>> SubPins = LivePin->GetSubPins();
    for (NodeConnectionContainer::SplitPinInfo& SubSplitPin : SplitPin.SubSplitPins)
    {
        const auto Renamed = Renames.find(SubSplitPin.PinInfo.PinName.GetData());
        std::shared_ptr<IQCW_UEdGraphPin> LiveSubPin =
            SubPinNamed(SubPins, Renamed == Renames.end() ? SubSplitPin.PinInfo.PinName.GetData() : Renamed->second);
        if (!LiveSubPin)
        {
            LiveSubPin = SubSplitPin.PinInfo.FindPin();
        }
        if (!LiveSubPin)
        {
            ThrowPinToSplitNotFound();
        }
        ReSplitLivePin(SubSplitPin, LiveSubPin, Renames);
    }
}

// A converted Blueprint interface held as default object gives way to its native class, as the run's plan knows it.
void ReplaceInterfaceDefault(const PinConnectionInfo& Record, IQCW_UEdGraphPin& LivePin,
                             const ConversionContextManager& Manager, ConvertedAssetPlan* Plan)
{
    const auto* Object = std::get_if<std::shared_ptr<IQCW_UObject>>(&Record.DefaultValue);
    const std::shared_ptr<IQCW_UClass> Class = Object ? std::dynamic_pointer_cast<IQCW_UClass>(*Object) : nullptr;
    if (Plan == nullptr || !Class || !Class->HasAllClassFlags(ClassFlags::Interface) ||
        Manager.GetContextForInterface(*Class) == nullptr)
    {
        return;
    }
    if (const std::shared_ptr<IQCW_UClass> NativeClass = Plan->NativeTypeOf<IQCW_UClass>(Manager, *Class))
    {
        LivePin.SetDefaultObject(NativeClass);
    }
}
} // namespace

void PinLinkTracker::RecombineSplitPin(const NodeConnectionContainer::SplitPinInfo& SplitPin)
{
    if (const std::shared_ptr<IQCW_UEdGraphPin> LivePin = SplitPin.PinInfo.FindPin())
    {
        LivePin->GetSchema()->RecombinePin(LivePin);
    }
}

void PinLinkTracker::RecombineAllSplitPins()
{
    for (const BPConnectionContainer& Blueprint : Blueprints)
    {
        for (const NodeConnectionContainer& Node : Blueprint.Nodes)
        {
            for (const NodeConnectionContainer::SplitPinInfo& SplitPin : Node.SplitPins)
            {
                RecombineSplitPin(SplitPin);
            }
        }
    }
}

void PinLinkTracker::ReSplitPin(NodeConnectionContainer::SplitPinInfo& SplitPin, FPinRenames& Renames)
{
    const std::shared_ptr<IQCW_UEdGraphPin> LivePin = SplitPin.PinInfo.FindPin();
    if (!LivePin)
    {
        ThrowPinToSplitNotFound();
    }
    ReSplitLivePin(SplitPin, LivePin, Renames);
}

void PinLinkTracker::ReSplitNodePins(BPConnectionContainer& Blueprint, NodeConnectionContainer& Node)
{
    FPinRenames Renames;
    for (NodeConnectionContainer::SplitPinInfo& SplitPin : Node.SplitPins)
    {
        ReSplitPin(SplitPin, Renames);
    }
    if (!Renames.empty())
    {
        RenameRecordedPins(Blueprint, *Node.Node, Renames);
    }
}

void PinLinkTracker::RestoreAllSplitPins()
{
    for (BPConnectionContainer& Blueprint : Blueprints)
    {
        for (NodeConnectionContainer& Node : Blueprint.Nodes)
        {
            ReSplitNodePins(Blueprint, Node);
        }
    }
}

void PinLinkTracker::RestoreAllPinLinks()
{
    RestoreAllSplitPins();
    for (BPConnectionContainer& Blueprint : Blueprints)
    {
        for (NodeConnectionContainer& Node : Blueprint.Nodes)
        {
            // A pin a later step recombined is split again before the node's links are restored.
            ReSplitNodePins(Blueprint, Node);
            for (PinConnectionInfo& Record : Node.Pins)
            {
                RestorePinLinks(Record);
            }
        }
    }
}

void PinLinkTracker::RestorePinLinks(PinConnectionInfo& Record)
{
    if (!GetHostEngine()->IsValid(Record.OwningNode))
    {
        return;
    }
    DropOrphanedPins(*Record.OwningNode);
    const ConversionContextManager* Manager = GConversionContextManager;
    if (Manager == nullptr)
    {
        ThrowNullManager();
    }
    RenameTypeNamedPin(Record, *Manager);
    const std::shared_ptr<IQCW_UEdGraphPin> LivePin = Record.FindPin();
    if (!LivePin)
    {
        return;
    }
    BlueprintGraphUtilities::ChangeNodeTypeReferences(Record, *LivePin, false);
    ReplaceInterfaceDefault(Record, *LivePin, *Manager, Plan);
}
} // namespace Quorify
