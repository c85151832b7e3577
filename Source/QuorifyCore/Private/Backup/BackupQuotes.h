#pragma once

// What a message of the backups quotes of a file it did not write itself (a manifest or a mark that may be damaged or
// planted): a path, an error that quotes the text, a list of either. A quote is cut to a bound, with an ellipsis, and a
// list to a number of items, so that a message stays a message whatever the file holds.

#include "Foundation/MessageLists.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstddef>
#include <string_view>

namespace Quorify::BackupQuotes
{
// Characters of one quote, and items of one list, that a message keeps; the items of a list a message only names a few
// of, for a person to read.
inline constexpr std::size_t MaxCharacters = 1024;
inline constexpr int32_t MaxItems = 100;
inline constexpr int32_t FewItems = static_cast<int32_t>(MessageLists::FewItems);

// The text, or its first MaxCharacters characters followed by "…".
QRFY_FString Quote(const QRFY_FString& Text);
// The same of UTF-8 text (an exception's description), cut before it is converted.
QRFY_FString QuoteUtf8(std::string_view Text);
// The items quoted and joined with Separator, the first Most of them followed by "and N more".
QRFY_FString QuoteList(const QRFY_TArray<QRFY_FString>& Items, const wchar_t* Separator = L", ",
                       int32_t Most = MaxItems);
} // namespace Quorify::BackupQuotes
