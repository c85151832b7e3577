#pragma once

// Which bindings of multicast delegates are the Blueprint's own: the generated constructor makes those (and only
// those) bindings, and post-processing takes only those out of the Blueprint.

#include "Host/QCW_Fwd.h"

namespace Quorify
{
namespace DelegateBindingRules
{
// The class that declares the delegate a multicast-delegate node names.
enum class EDelegateOwner
{
    // Another class: a placed actor's, a component's, another Blueprint's, whatever its delegate is called.
    Other,
    // The Blueprint's own class (a member of the node's own class counts); the delegate has its Blueprint name.
    OwnClass,
    // The native class the Blueprint was converted into; the delegate has its C++ name.
    NativeClass
};

// Decided by the class the node's delegate reference names, never by the delegate's name. NativeClass may be null.
EDelegateOwner OwnerOf(const IQCW_UK2Node_BaseMCDelegate& Node, const IQCW_UClass& OwnClass,
                       const IQCW_UClass* NativeClass);

// The node works on the object that runs the graph: its target pin ("self") is not linked, or only to self nodes. A
// target linked to anything else (a variable holding another object) is another object, even of the same class.
bool TargetsSelf(const IQCW_UEdGraphNode& Node);

// The binding of a delegate of OwnClass always runs when the object starts, and runs first of what begin play does
// with that delegate: every execution path into it comes from a begin-play event through nodes that always pass
// execution on (one execution input and one output, no macro, no latent call, no event). A branch, switch, authority
// check, delay or gate on the way, another event or an unknown node leading into the path, or no way in at all may
// skip the binding or run it at other times; a node on the way that calls, unbinds or clears the same delegate, itself
// or in a function it calls, would meet a binding made earlier. A binding made there is no constructor's.
bool AlwaysRunsAtStart(const IQCW_UK2Node_BaseMCDelegate& Binding, const IQCW_UClass& OwnClass);
} // namespace DelegateBindingRules
} // namespace Quorify
