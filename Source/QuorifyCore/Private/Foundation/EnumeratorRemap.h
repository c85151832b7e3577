#pragma once

// An enumerator of one enum as the enumerator of the same value in another: how a value of a converted enum, or a pin
// or a value typed by it, comes to name the native enum's enumerator.

#include "Host/QCW_Fwd.h"

#include <string>

namespace Quorify
{
// The name in To of the enumerator of From that Text names, matched by value. Text names the enumerator by its name
// (in the forms the host accepts) or, when no name matches, by its authored name, as a table's cell or a value typed
// by hand may. Empty when Text names no enumerator of From (an empty text names none) or To has none of that value:
// the caller keeps what it has then, since an empty name would erase a value.
std::wstring RemapEnumerator(const IQCW_UEnum& From, const IQCW_UEnum& To, const std::wstring& Text);
} // namespace Quorify
