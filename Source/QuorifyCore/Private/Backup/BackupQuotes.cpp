// Cutting what the backups' messages quote of files they did not write.

#include "Backup/BackupQuotes.h"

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
    QRFY_FString Joined;
    for (int32_t Index = 0; Index < Items.Num() && Index < Most; ++Index)
    {
        Joined += (Index > 0 ? Separator : L"") + Quote(Items[Index]);
    }
    if (Items.Num() > Most)
    {
        Joined += QRFY_FString::Printf(L" and %d more", Items.Num() - Most);
    }
    return Joined;
}
} // namespace Quorify::BackupQuotes
