#pragma once

// Small lookups the reference update of a Blueprint asks over and over while it walks the Blueprint's graphs:
// retargeting a pin type, telling wildcard calls apart, finding the generated version of an overridden function,
// reading the identifier cache, and reporting a node that hands out a null pin.

#include "QRFY_FString.h"

#include <memory>
#include <string>

namespace Quorify
{
class IQCW_FEdGraphPinType;
class IQCW_UEdGraphNode;
class IQCW_UField;
class IQCW_UFunction;
class IQCW_UK2Node_CallFunction;

// Points the pin type's sub-category object and its map value type at ReplacementType wherever they name
// ReferencedType. True when anything changed.
bool UpdatePinType(IQCW_FEdGraphPinType& PinType, const IQCW_UField& ReferencedType, IQCW_UField& ReplacementType);

// True when the called function is a custom thunk or takes generic containers and one of the node's pins carries
// ReferencedType: such a node keeps its pin types and is rebuilt once the graph around it is retargeted.
bool IsWildcardCallReferencingType(const IQCW_UK2Node_CallFunction& Node, const IQCW_UField& ReferencedType);

// True when the function carries the tag that marks code this system generated.
bool IsQuorifiedFunction(const IQCW_UFunction& Function);

// The generated version of the function a function or event overrides: the function itself when it is tagged;
// otherwise the first tagged super function two or more levels up with no native function before it; otherwise the
// function itself when its direct super function is native or absent; otherwise empty.
std::shared_ptr<IQCW_UFunction> FindQuorifiedSuperFunction(std::shared_ptr<IQCW_UFunction> Function);

// The identifier generation handed out for Name, when it saw Name; OutName stays untouched otherwise.
bool FindCachedUniqueName(const std::wstring& Name, QRFY_FString& OutName);

// Raises "Node, <name> returned null pin".
[[noreturn]] void ThrowNullPinError(const std::shared_ptr<IQCW_UEdGraphNode>& Node);
} // namespace Quorify
