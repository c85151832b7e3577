// Taking the implemented interfaces off a Blueprint whose native class now implements them, keeping its custom
// events: their split pins are recombined around the host's removal and split again on the node that bears the
// event's name afterwards, and the pin-link tracker hears of every event node the host replaced.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/PinLinkTracker.h"

#include <map>
#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// A pin counts here only when it has no parent pin but does have sub-pins. Sub-pins are skipped,
// so each split is recorded once, under its outermost pin's name.
bool IsTopLevelSplitPin(const IQCW_UEdGraphPin& Pin)
{
    return !Pin.GetParentPin() && !Pin.GetSubPins().empty();
}

// Graphs are asked for their custom event nodes afresh on each call. That way the pass after the
// interfaces are removed sees the nodes the host left, not the ones recorded before.
template <typename Visitor>
void ForEachCustomEvent(const QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& Graphs, Visitor&& Visit)
{
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        if (!Graph)
        {
            continue;
        }
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CustomEvent>> EventNodes;
        Graph->GetCustomEventNodes(EventNodes);
        for (const std::shared_ptr<IQCW_UK2Node_CustomEvent>& EventNode : EventNodes)
        {
            if (EventNode)
            {
                Visit(EventNode);
            }
        }
    }
}
} // namespace

void BlueprintPostProcessor::RemoveImplementedInterfaces(const QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& Graphs)
{
    const std::vector<std::shared_ptr<IQCW_FBPInterfaceDescription>> ImplementedInterfaces =
        Blueprint->GetImplementedInterfaces();
    // Both maps are keyed by custom function name. Events sharing a name in different graphs keep
    // only the last node visited, and their split pin names are pooled under that one name.
    std::map<std::wstring, std::shared_ptr<IQCW_UK2Node_CustomEvent>> PreRemoveEventNodes;
    std::map<std::wstring, std::vector<std::wstring>> EventNodeSplitPinNames;

    ForEachCustomEvent(Graphs, [&](const std::shared_ptr<IQCW_UK2Node_CustomEvent>& EventNode) {
        const std::wstring FuncName = EventNode->GetCustomFunctionName();
        PreRemoveEventNodes[FuncName] = EventNode;
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
        EventNode->GetAllPins(Pins);
        // Split pins are collected first and recombined in a second loop, so recombining never
        // changes the pin list while it is being walked.
        std::vector<std::shared_ptr<IQCW_UEdGraphPin>> SplitPinsToRecombine;
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
        {
            if (Pin && IsTopLevelSplitPin(*Pin))
            {
                SplitPinsToRecombine.push_back(Pin);
                EventNodeSplitPinNames[FuncName].push_back(Pin->GetPinName());
            }
        }
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : SplitPinsToRecombine)
        {
            // A split pin whose schema cannot be found stays split, though its name is still
            // recorded for splitting again later.
            if (const std::shared_ptr<IQCW_UEdGraphSchema_K2> Schema = Pin->GetSchema())
            {
                Schema->RecombinePin(Pin);
            }
        }
    });

    for (const std::shared_ptr<IQCW_FBPInterfaceDescription>& Interface : ImplementedInterfaces)
    {
        // An entry that lost its interface class names nothing to remove.
        const std::shared_ptr<IQCW_UClass> InterfaceClass = Interface ? Interface->GetInterfaceClass() : nullptr;
        if (InterfaceClass)
        {
            Engine().RemoveImplementedInterface(Blueprint, InterfaceClass->GetPathName(), true);
        }
    }

    // The second pass matches each event node to the first pass's records by function name alone,
    // because the removal may have put a different node object in the old one's place.
    ForEachCustomEvent(Graphs, [&](const std::shared_ptr<IQCW_UK2Node_CustomEvent>& NewEventNode) {
        const std::wstring FuncName = NewEventNode->GetCustomFunctionName();
        const auto Remembered = PreRemoveEventNodes.find(FuncName);
        // A replacement is reported only when an event of that name existed before and is now a
        // different object. A node the host left in place, or a newly appearing name, is not
        // reported.
        if (Remembered != PreRemoveEventNodes.end() &&
            !Remembered->second->Equals(std::shared_ptr<const IQCW_UObject>(NewEventNode)))
        {
            Tracker->NotifyNodeReplaced(*Blueprint, *Remembered->second, *NewEventNode);
        }
        const auto SplitPinNames = EventNodeSplitPinNames.find(FuncName);
        if (SplitPinNames == EventNodeSplitPinNames.end())
        {
            return;
        }
        for (const std::wstring& PinName : SplitPinNames->second)
        {
            const std::shared_ptr<IQCW_UEdGraphPin> Pin = NewEventNode->FindPin(PinName, PinDirection::Any);
            const std::shared_ptr<IQCW_UEdGraphSchema_K2> Schema = Pin ? Pin->GetSchema() : nullptr;
            // A recorded name the new node lacks, or a pin that is already split, is skipped. For
            // example, if "Hit" was split before, the new node's "Hit" pin is split again only
            // when it has no sub-pins.
            if (Schema && Pin->GetSubPins().empty())
            {
                Schema->SplitPin(Pin, true);
            }
        }
    });
}
} // namespace Quorify
