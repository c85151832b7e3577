// The core's case fold: a character beyond ASCII found in the runs of the simple case folding table.

#include "Foundation/CaseFold.h"

#include "Foundation/CaseFoldTable.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Quorify
{
wchar_t FoldCaseBeyondAscii(wchar_t Character)
{
    const auto Code = static_cast<uint32_t>(Character);
    // The last run that starts at or before the character.
    const auto* const End = std::end(CaseFoldTable::Runs);
    const auto* const After =
        std::upper_bound(std::begin(CaseFoldTable::Runs), End, Code,
                         [](uint32_t Wanted, const CaseFoldTable::FRun& Run) { return Wanted < Run.First; });
    if (After == std::begin(CaseFoldTable::Runs))
    {
        return Character;
    }
    const CaseFoldTable::FRun& Run = *std::prev(After);
    if (Code > Run.Last || (Code - Run.First) % Run.Stride != 0)
    {
        return Character;
    }
    return static_cast<wchar_t>(static_cast<int64_t>(Code) + Run.Delta);
}

std::wstring FoldedCase(std::wstring_view Text)
{
    std::wstring Folded(Text);
    for (wchar_t& Character : Folded)
    {
        Character = FoldCase(Character);
    }
    return Folded;
}

std::wstring WithFirstLetterFolded(std::wstring_view Text)
{
    std::wstring Folded(Text);
    if (!Folded.empty())
    {
        Folded[0] = FoldCase(Folded[0]);
    }
    return Folded;
}
} // namespace Quorify
