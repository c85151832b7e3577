#include "QRFY_FString.h"

namespace Quorify
{
namespace
{
struct EscapePair
{
    const wchar_t* From;
    const wchar_t* To;
};
} // namespace

void QRFY_FString::ReplaceCharsWithEscapesInline()
{
    // The backslash goes first, so the backslashes the later pairs insert are not doubled again.
    static const EscapePair Pairs[] = {
        {L"\\", L"\\\\"}, {L"\n", L"\\n"}, {L"\r", L"\\r"}, {L"\t", L"\\t"}, {L"\"", L"\\\""}, {L"'", L"\\'"},
    };
    for (const EscapePair& Pair : Pairs)
    {
        ReplaceInline(Pair.From, Pair.To, ESearchCase::CaseSensitive);
    }
}
} // namespace Quorify
