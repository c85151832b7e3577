#include "Contexts/DefaultValueText.h"

#include <cstdio>

namespace Quorify::DefaultValueText
{
bool IsCompleteStringLiteral(const std::wstring& Text)
{
    if (Text.size() < 2 || Text.front() != L'"' || Text.back() != L'"')
    {
        return false;
    }
    const std::size_t Closing = Text.size() - 1;
    for (std::size_t Index = 1; Index < Closing; ++Index)
    {
        const wchar_t Character = Text[Index];
        if (Character == L'"' || Character == L'\n' || Character == L'\r')
        {
            return false;
        }
        if (Character == L'\\')
        {
            // The escaped character must lie inside; a backslash right before the closing quote escapes it.
            if (Index + 1 >= Closing || Text[Index + 1] == L'\n' || Text[Index + 1] == L'\r')
            {
                return false;
            }
            ++Index;
        }
    }
    return true;
}

QRFY_FString EscapeForStringLiteral(const QRFY_FString& Text)
{
    std::wstring Escaped;
    Escaped.reserve(Text.GetData().size());
    for (const wchar_t Character : Text.GetData())
    {
        switch (Character)
        {
        case L'\\':
            Escaped += L"\\\\";
            break;
        case L'"':
            Escaped += L"\\\"";
            break;
        case L'\t':
            Escaped += L"\\t";
            break;
        case L'\n':
            Escaped += L"\\n";
            break;
        case L'\r':
            Escaped += L"\\r";
            break;
        default:
            if ((Character >= 0 && Character < 0x20) || Character == 0x7F)
            {
                // Three octal digits always end the escape, whatever character follows.
                wchar_t Octal[5] = {};
                std::swprintf(Octal, 5, L"\\%03o", static_cast<unsigned>(Character));
                Escaped += Octal;
            }
            else
            {
                Escaped.push_back(Character);
            }
        }
    }
    return QRFY_FString(std::move(Escaped));
}

QRFY_FString AddSpaceAfterCommas(const QRFY_FString& Text)
{
    std::wstring Spaced;
    Spaced.reserve(Text.GetData().size() + 8);
    QuoteTracker Quotes;
    for (const wchar_t Character : Text.GetData())
    {
        Quotes.Step(Character);
        Spaced.push_back(Character);
        if (Character == L',' && !Quotes.IsInString())
        {
            Spaced.push_back(L' ');
        }
    }
    return QRFY_FString(std::move(Spaced));
}
} // namespace Quorify::DefaultValueText
