#pragma once

// What the default-value files share inside the module: the struct branch of ContextHelpers::FormatDefaultValueFor,
// the context-manager lookups of converted names and recorded defaults, and the names of user enumerators.

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"

#include <memory>

namespace Quorify
{
class ConversionContextManager;

namespace DefaultValueFormatting
{
// The initialiser of a struct property's exported default text (the struct row of FormatDefaultValueFor).
QRFY_FString FormatStructDefaultValue(const QRFY_FString& DefaultValue, const IQCW_FStructProperty& StructProperty,
                                      const ConversionContextManager* Manager);

// The generated name of a converted type, or TypeName itself when the manager maps none.
QRFY_FString QuorifiedTypeNameOrSelf(const ConversionContextManager& Manager, const QRFY_FString& TypeName);

// The exported default text the field fill recorded for Property; empty when nothing was recorded or there is no
// manager.
QRFY_FString RecordedDefaultValue(const ConversionContextManager* Manager,
                                  const std::shared_ptr<const IQCW_FProperty>& Property);

// Initialiser as it is, or the constructed default of Property when it came out empty: an item of a positional list
// (struct member, container element, map key or value) cannot be left out without moving the items after it.
QRFY_FString InitialiserOrConstructed(QRFY_FString Initialiser, const IQCW_FProperty& Property,
                                      const ConversionContextManager* Manager);

// The C++ identifier of a user-defined enum's enumerator: its display name made an identifier without registering
// it.
QRFY_FString EnumeratorIdentifier(const IQCW_UEnum& Enum, int32_t EnumeratorIndex);
} // namespace DefaultValueFormatting
} // namespace Quorify
