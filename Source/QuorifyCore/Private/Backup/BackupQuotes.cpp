// Cutting what the backups' messages quote of files they did not write.

#include "Backup/BackupQuotes.h"

#include "Foundation/MessageLists.h"
#include "TextConversion.h"

#include <algorithm>
#include <string>

namespace Quorify::BackupQuotes
{
namespace
{
constexpr const wchar_t* Ellipsis = L"\u2026";
}

QRFY_FString Quote(const QRFY_FString& Text)
{
    const std::wstring& Whole = Text.GetData();
    if (Whole.size() <= MaxCharacters)
    {
        return Text;
    }
    return QRFY_FString(Whole.substr(0, MaxCharacters) + Ellipsis);
}

QRFY_FString QuoteUtf8(std::string_view Text)
{
    // A character takes at most four bytes: converting that many bytes gives enough to cut, never the whole of a
    // text as large as the manifest.
    const std::size_t Enough = MaxCharacters * 4 + 4;
    const bool bLonger = Text.size() > Enough;
    std::wstring Wide = Utf8ToWide(std::string(Text.substr(0, Enough)));
    if (bLonger || Wide.size() > MaxCharacters)
    {
        Wide.resize(std::min(Wide.size(), MaxCharacters));
        Wide += Ellipsis;
    }
    return QRFY_FString(Wide);
}

QRFY_FString QuoteList(const QRFY_TArray<QRFY_FString>& Items, const wchar_t* Separator, int32_t Most)
{
    return QRFY_FString(MessageLists::FewThenCount(
        Items, [](const QRFY_FString& Item) { return Quote(Item).GetData(); }, Separator,
        static_cast<std::size_t>(std::max(Most, 0))));
}
} // namespace Quorify::BackupQuotes
