// NotModeled answers of the graph operations that reference updating and Blueprint post-processing call.

#include "StandInHost/Defaults/DefaultGraph.h"

#include "StandInHost/NotModeled.h"

namespace StandIn
{
using namespace Quorify;

void DefaultUEdGraph::NotifyGraphChanged()
{
    // Nothing is notified; the exception is the only effect of the call.
    throw NotModeled("IQCW_UEdGraph::NotifyGraphChanged");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUEdGraphNode::FindPinByPredicate(
    const std::function<bool(const std::shared_ptr<IQCW_UEdGraphPin>&)>&) const
{
    // The predicate is never invoked, so no pin is visited and any side effects the predicate
    // carries do not run.
    throw NotModeled("IQCW_UEdGraphNode::FindPinByPredicate");
}

void DefaultUEdGraphNode::NotifyPinChanged(std::shared_ptr<IQCW_UEdGraphPin>)
{
    // The pin argument, null or not, is not read and no change is recorded for it.
    throw NotModeled("IQCW_UEdGraphNode::NotifyPinChanged");
}

int32_t DefaultUEdGraphNode::GetPresentationValue() const
{
    throw NotModeled("IQCW_UEdGraphNode::GetPresentationValue");
}

// The presentation getters and setters come in pairs but share no storage: a value given to a
// setter is dropped before the throw, and the matching getter throws instead of returning it.
// Setting 5 and then reading it back therefore ends at the setter.
void DefaultUEdGraphNode::SetPresentationValue(int32_t)
{
    throw NotModeled("IQCW_UEdGraphNode::SetPresentationValue");
}

bool DefaultUEdGraphNode::GetPresentationFlagA() const
{
    throw NotModeled("IQCW_UEdGraphNode::GetPresentationFlagA");
}

void DefaultUEdGraphNode::SetPresentationFlagA(bool)
{
    throw NotModeled("IQCW_UEdGraphNode::SetPresentationFlagA");
}

bool DefaultUEdGraphNode::GetPresentationFlagB() const
{
    throw NotModeled("IQCW_UEdGraphNode::GetPresentationFlagB");
}

void DefaultUEdGraphNode::SetPresentationFlagB(bool)
{
    throw NotModeled("IQCW_UEdGraphNode::SetPresentationFlagB");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUK2Node::GetExecPin() const
{
    // No pin comes back, not even an empty pointer, because control leaves through the throw;
    // GetThenPin below ends the same way.
    throw NotModeled("IQCW_UK2Node::GetExecPin");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUK2Node::GetThenPin() const
{
    throw NotModeled("IQCW_UK2Node::GetThenPin");
}

std::shared_ptr<IQCW_FEdGraphPinType> DefaultFUserPinInfo::GetPinType() const
{
    throw NotModeled("IQCW_FUserPinInfo::GetPinType");
}

std::wstring DefaultFUserPinInfo::GetPinDefaultValue() const
{
    throw NotModeled("IQCW_FUserPinInfo::GetPinDefaultValue");
}

void DefaultFUserPinInfo::SetPinDefaultValue(const std::wstring&)
{
    // The new default text is not stored, so a later GetPinDefaultValue call still throws rather
    // than returning it.
    throw NotModeled("IQCW_FUserPinInfo::SetPinDefaultValue");
}

bool DefaultUK2Node_FunctionEntry::GetEntryFlag() const
{
    throw NotModeled("IQCW_UK2Node_FunctionEntry::GetEntryFlag");
}

bool DefaultUK2Node_Event::IsOverrideFunction() const
{
    throw NotModeled("IQCW_UK2Node_Event::IsOverrideFunction");
}

std::shared_ptr<IQCW_UEdGraph> DefaultUK2Node_CallFunction::GetFunctionGraph() const
{
    throw NotModeled("IQCW_UK2Node_CallFunction::GetFunctionGraph");
}

void DefaultUK2Node_Select::SetEnum(std::shared_ptr<IQCW_UEnum>)
{
    // The enum pointer, null or not, is not stored on the node.
    throw NotModeled("IQCW_UK2Node_Select::SetEnum");
}

std::shared_ptr<IQCW_UEdGraphPin> DefaultUK2Node_CreateDelegate::GetDelegateOutPin() const
{
    throw NotModeled("IQCW_UK2Node_CreateDelegate::GetDelegateOutPin");
}

std::shared_ptr<IQCW_FProperty> DefaultUK2Node_Variable::GetPropertyForVariable() const
{
    // No property lookup is tried, so callers cannot tell an unresolved variable from a resolved
    // one.
    throw NotModeled("IQCW_UK2Node_Variable::GetPropertyForVariable");
}

void DefaultUEdGraphPin::TakeOverFromPin(std::shared_ptr<IQCW_UEdGraphPin>)
{
    // Neither the source pin nor this pin is changed; no links or values move across.
    throw NotModeled("IQCW_UEdGraphPin::TakeOverFromPin");
}

void DefaultFEdGraphPinType::SetPinSubCategoryObject(std::shared_ptr<IQCW_UObject>)
{
    // The object is not stored, so the pin type's subcategory is unchanged.
    throw NotModeled("IQCW_FEdGraphPinType::SetPinSubCategoryObject");
}
} // namespace StandIn
