#pragma once

#include "QRFY_FString.h"
#include "QRFY_Printf.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorify
{
// Helpers on standard wide strings. They clamp their counts and never throw.
class StringUtilities
{
public:
    // The first Count code units, or the whole text when Count is not below its length.
    static std::wstring Left(const std::wstring& Text, uint64_t Count);
    // Keeps the first Count code units; a Count not below the length leaves the text as it is.
    static void LeftInline(std::wstring& Text, uint32_t Count);
    // Drops the last Count code units; a Count not below the length empties the text.
    static void LeftChopInline(std::wstring& Text, uint64_t Count);
    // The text after the first Count code units; empty when Count is not below the length.
    static std::wstring RightChop(const std::wstring& Text, uint64_t Count);
    // Removes Prefix from the start of Text when it starts with it (case-folded copies when
    // SearchCase is ESearchCase::IgnoreCase). An empty prefix succeeds and removes nothing.
    static bool RemoveFromStart(std::wstring& Text, const std::wstring& Prefix, int32_t SearchCase);
    // Formatted exactly as QRFY_FString::Printf, the format checked when compiled.
    template <typename... Types>
    static std::wstring Printf(PrintfDetail::FormatFor<Types...> Format, const Types&... Arguments)
    {
        return PrintfDetail::FormatText(Format.Get(), Arguments...);
    }
    // The parts in order with Separator between neighbours and none after the last.
    static std::wstring Join(const std::vector<std::wstring>& Parts, const wchar_t* Separator);
    static QRFY_FString JoinStrings(const QRFY_TArray<QRFY_FString>& Parts, const wchar_t* Separator);
};

// Removes the first of Prefixes (in their order, ignoring case) that Name starts with; at most
// one is removed. True when one was.
bool RemoveFirstMatchingPrefix(QRFY_FString& Name, const std::vector<std::wstring>& Prefixes);
} // namespace Quorify
