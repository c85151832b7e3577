#pragma once

// Helpers over property value texts in the engine's export form: a container value is "(" elements separated by
// "," ")", a map entry "(" key "," value ")". Commas inside parentheses or inside double-quoted runs belong to the
// value; a backslash escapes the character after it.

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <memory>
#include <utility>

namespace Quorify
{
// The enum of a byte property (which may be empty) or of an enum property; empty for any other property.
std::shared_ptr<IQCW_UEnum> GetPropertyEnum(std::shared_ptr<const IQCW_FProperty> Property);

// Text without its first "(" and last ")" when it is longer than one code unit and has both; otherwise a copy.
QRFY_FString StripOuterParentheses(const QRFY_FString& Text);

// Text split at its top-level commas, each segment trimmed of " \t\n\r". Empty segments between commas are kept, an
// empty last one is not.
QRFY_TArray<QRFY_FString> SplitTopLevelSegments(const QRFY_FString& Text);

// The first two top-level segments of Text without its outer parentheses; with fewer, Text itself and an empty text.
std::pair<QRFY_FString, QRFY_FString> SplitPair(const QRFY_FString& Text);
} // namespace Quorify
