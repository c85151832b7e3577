// Recombining recorded split pins before post-processing, and re-splitting them and re-creating every recorded
// link and default at the end of a run.

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "RunState/PublishedContextManager.h"
#include "RunState/QuorifiedTypeIndex.h"
#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/PinLinkTracker.h"

#include <variant>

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

// A converted Blueprint interface held as default object gives way to its native class.
void ReplaceInterfaceDefault(const PinConnectionInfo& Record, IQCW_UEdGraphPin& LivePin,
                             const ConversionContextManager& Manager)
{
    const auto* Object = std::get_if<std::shared_ptr<IQCW_UObject>>(&Record.DefaultValue);
    const std::shared_ptr<IQCW_UClass> Class = Object ? std::dynamic_pointer_cast<IQCW_UClass>(*Object) : nullptr;
    if (!Class || !Class->HasAllClassFlags(ClassFlags::Interface))
    {
        return;
    }
    const InterfaceConversionContext* Context = Manager.GetContextForInterface(*Class);
    if (Context == nullptr)
    {
        return;
    }
    if (const std::shared_ptr<IQCW_UClass> NativeClass = FindQuorifiedType<IQCW_UClass>(QRFY_FString(Context->TypeName)))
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

void PinLinkTracker::ReSplitPin(const NodeConnectionContainer::SplitPinInfo& SplitPin)
{
    const std::shared_ptr<IQCW_UEdGraphPin> LivePin = SplitPin.PinInfo.FindPin();
    if (!LivePin)
    {
        ThrowPinToSplitNotFound();
    }
    if (LivePin->GetSubPins().empty())
    {
        LivePin->GetSchema()->SplitPin(LivePin, true);
    }
    for (const NodeConnectionContainer::SplitPinInfo& SubSplitPin : SplitPin.SubSplitPins)
    {
        ReSplitPin(SubSplitPin);
    }
}

void PinLinkTracker::RestoreAllSplitPins()
{
    for (const BPConnectionContainer& Blueprint : Blueprints)
    {
        for (const NodeConnectionContainer& Node : Blueprint.Nodes)
        {
            for (const NodeConnectionContainer::SplitPinInfo& SplitPin : Node.SplitPins)
            {
                ReSplitPin(SplitPin);
            }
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
            for (const NodeConnectionContainer::SplitPinInfo& SplitPin : Node.SplitPins)
            {
                ReSplitPin(SplitPin);
            }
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
    ReplaceInterfaceDefault(Record, *LivePin, *Manager);
}
} // namespace Quorify
