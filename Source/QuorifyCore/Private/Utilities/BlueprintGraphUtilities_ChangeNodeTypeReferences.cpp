// Re-applying a recorded pin to its live successor: links, default value, and the clean-up of the orphan the
// rebuild left behind.

#include "Foundation/EnumeratorRemap.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/PinConnectionInfo.h"

#include <exception>
#include <variant>

namespace Quorify
{
namespace
{
// The node is still held by its graph.
bool IsInItsGraph(const std::shared_ptr<IQCW_UEdGraphNode>& Node)
{
    if (!Node)
    {
        return false;
    }
    const std::shared_ptr<IQCW_UEdGraph> Graph = Node->GetGraph();
    return Graph && Graph->ContainsNode(Node);
}

void RelinkEntry(const LinkedToPinInfo& Entry, IQCW_UEdGraphPin& LivePin, bool LinkDirectly)
{
    const std::shared_ptr<IQCW_UEdGraphPin> LinkedToPin = Entry.FindPin();
    if (!LinkedToPin)
    {
        return;
    }
    const std::shared_ptr<IQCW_UEdGraphNode> LinkedToPinsOwningNode = LinkedToPin->GetOwningNodeUnchecked();
    if (!GetHostEngine()->IsValid(LinkedToPinsOwningNode) || !IsInItsGraph(LinkedToPinsOwningNode))
    {
        return;
    }
    const ScopedFunctionReference LinkedScopedFunctionReference(
        CachedPointerCast<IQCW_UK2Node_CreateDelegate>(LinkedToPinsOwningNode));
    if (!LinkDirectly && LivePin.GetSchema()->TryCreateConnection(LivePin.AsShared(), LinkedToPin))
    {
        return;
    }
    LivePin.MakeLinkTo(LinkedToPin);
    LivePin.GetOwningNode()->PinConnectionListChanged(LivePin.AsShared());
    LinkedToPin->GetOwningNode()->PinConnectionListChanged(LinkedToPin);
}

void WriteDefault(const PinConnectionInfo& Record, IQCW_UEdGraphPin& LivePin)
{
    if (const auto* Object = std::get_if<std::shared_ptr<IQCW_UObject>>(&Record.DefaultValue))
    {
        if (GetHostEngine()->IsValid(*Object))
        {
            LivePin.SetDefaultValue(std::wstring());
            LivePin.SetDefaultTextValue(std::wstring());
            LivePin.SetDefaultObject(*Object);
        }
        return;
    }
    const QRFY_FString& Text = std::get<QRFY_FString>(Record.DefaultValue);
    if (Record.bDefaultValueIsText)
    {
        LivePin.SetDefaultTextValue(Text.GetData());
        return;
    }
    const std::shared_ptr<IQCW_UEnum> ReplacementEnum =
        CachedPointerCast<IQCW_UEnum>(LivePin.GetPinType()->GetPinSubCategoryObject());
    if (!ReplacementEnum)
    {
        LivePin.SetDefaultValue(Text.GetData());
        return;
    }
    // An enumerator of the recorded enum becomes the same value's enumerator of the live enum. The recorded value
    // wins: a pin the editor made anew (a struct pin split again, a make node's member pin of the native struct)
    // starts with no default or with the member's own. A recorded text that is no enumerator of the recorded enum
    // stays when the live enum has it (a pass renamed it already), else the live pin's text, which the editor may
    // have carried over by name, is mapped.
    const std::shared_ptr<IQCW_UEnum> ReferencedEnum =
        Record.PinType ? CachedPointerCast<IQCW_UEnum>(Record.PinType->GetPinSubCategoryObject()) : nullptr;
    if (!ReferencedEnum)
    {
        return;
    }
    std::wstring ReplacementName = RemapEnumerator(*ReferencedEnum, *ReplacementEnum, Text.GetData());
    if (ReplacementName.empty() && !Text.IsEmpty() && ReplacementEnum->GetValueByNameString(Text.GetData(), 0) != -1)
    {
        ReplacementName = Text.GetData();
    }
    if (ReplacementName.empty())
    {
        ReplacementName = RemapEnumerator(*ReferencedEnum, *ReplacementEnum, LivePin.GetDefaultValue());
    }
    if (!ReplacementName.empty())
    {
        LivePin.SetDefaultValue(ReplacementName);
    }
}

void RemoveLeftOrphan(const PinConnectionInfo& Record)
{
    const std::shared_ptr<IQCW_UEdGraphPin>& Pin = Record.Pin;
    const std::shared_ptr<IQCW_UEdGraphNode>& Node = Record.OwningNode;
    if (Pin && Node && !Pin->WasTrashed() && Pin->IsOrphanedPin() && !IsKind<IQCW_UK2Node_MacroInstance>(Node.get()) &&
        Pin->BelongsToNode(Node))
    {
        Node->RemovePin(Pin);
    }
}
} // namespace

ScopedFunctionReference::ScopedFunctionReference(std::shared_ptr<IQCW_UK2Node_CreateDelegate> InNode)
    : Node(std::move(InNode)), UncaughtAtStart(std::uncaught_exceptions())
{
    if (Node)
    {
        FunctionName = Node->GetFunctionName();
    }
}

ScopedFunctionReference::~ScopedFunctionReference() noexcept(false)
{
    if (FunctionName.IsEmpty() || !Node)
    {
        return;
    }
    if (std::uncaught_exceptions() == UncaughtAtStart)
    {
        Node->SetFunction(FunctionName.GetData());
        Node->HandleAnyChange(true);
        return;
    }
    // While another exception unwinds, a second one from the host would end the process: the first one is what
    // the run reports.
    try
    {
        Node->SetFunction(FunctionName.GetData());
        Node->HandleAnyChange(true);
    }
    catch (...)
    {
    }
}

void BlueprintGraphUtilities::ChangeNodeTypeReferences(const PinConnectionInfo& Record, IQCW_UEdGraphPin& LivePin,
                                                       bool LinkDirectly)
{
    if (!IsInItsGraph(Record.OwningNode) || !LivePin.GetSubPins().empty())
    {
        return;
    }
    const ScopedFunctionReference NodeFunctionReference(
        CachedPointerCast<IQCW_UK2Node_CreateDelegate>(Record.OwningNode));
    for (const LinkedToPinInfo& Entry : Record.LinkedTo)
    {
        RelinkEntry(Entry, LivePin, LinkDirectly);
    }
    if (!LivePin.IgnoresDefaultValue())
    {
        WriteDefault(Record, LivePin);
    }
    RemoveLeftOrphan(Record);
}
} // namespace Quorify
