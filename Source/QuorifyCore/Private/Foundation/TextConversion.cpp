// Converting between wide strings and UTF-8, with invalid code points and malformed bytes replaced.

#include "TextConversion.h"

namespace Quorify
{
namespace
{
constexpr char32_t Replacement = 0xFFFD;

bool IsValidScalar(char32_t Code)
{
    return Code <= 0x10FFFF && (Code < 0xD800 || Code > 0xDFFF);
}

std::size_t EncodedLength(char32_t Code)
{
    return Code < 0x80 ? 1 : Code < 0x800 ? 2 : Code < 0x10000 ? 3 : 4;
}

char* Encode(char32_t Code, char* Out)
{
    if (Code < 0x80)
    {
        *Out++ = static_cast<char>(Code);
    }
    else if (Code < 0x800)
    {
        *Out++ = static_cast<char>(0xC0 | (Code >> 6));
        *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
    }
    else if (Code < 0x10000)
    {
        *Out++ = static_cast<char>(0xE0 | (Code >> 12));
        *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
    }
    else
    {
        *Out++ = static_cast<char>(0xF0 | (Code >> 18));
        *Out++ = static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
    }
    return Out;
}

char32_t ScalarAt(const std::wstring& Text, std::size_t Index)
{
    const auto Code = static_cast<char32_t>(Text[Index]);
    return IsValidScalar(Code) ? Code : Replacement;
}
} // namespace

void WideToUtf8Into(const std::wstring& Text, std::string& Out)
{
    std::size_t Size = 0;
    for (std::size_t Index = 0; Index < Text.size(); ++Index)
    {
        Size += EncodedLength(ScalarAt(Text, Index));
    }
    Out.resize(Size);
    char* Cursor = Out.data();
    for (std::size_t Index = 0; Index < Text.size(); ++Index)
    {
        Cursor = Encode(ScalarAt(Text, Index), Cursor);
    }
}

std::string WideToUtf8(const std::wstring& Text)
{
    std::string Out;
    WideToUtf8Into(Text, Out);
    return Out;
}

std::wstring Utf8ToWide(const std::string& Text)
{
    std::wstring Out;
    Out.reserve(Text.size());
    const auto* Bytes = reinterpret_cast<const unsigned char*>(Text.data());
    const std::size_t Size = Text.size();
    std::size_t Index = 0;
    while (Index < Size)
    {
        const unsigned char Lead = Bytes[Index];
        std::size_t Length = 0;
        char32_t Code = 0;
        char32_t Minimum = 0;
        if (Lead < 0x80)
        {
            Out.push_back(static_cast<wchar_t>(Lead));
            ++Index;
            continue;
        }
        if ((Lead & 0xE0) == 0xC0)
        {
            Length = 2, Code = Lead & 0x1F, Minimum = 0x80;
        }
        else if ((Lead & 0xF0) == 0xE0)
        {
            Length = 3, Code = Lead & 0x0F, Minimum = 0x800;
        }
        else if ((Lead & 0xF8) == 0xF0)
        {
            Length = 4, Code = Lead & 0x07, Minimum = 0x10000;
        }
        std::size_t Read = 1;
        bool Valid = Length != 0;
        while (Valid && Read < Length)
        {
            if (Index + Read >= Size || (Bytes[Index + Read] & 0xC0) != 0x80)
            {
                Valid = false;
                break;
            }
            Code = (Code << 6) | (Bytes[Index + Read] & 0x3F);
            ++Read;
        }
        if (Valid && Code >= Minimum && IsValidScalar(Code))
        {
            Out.push_back(static_cast<wchar_t>(Code));
        }
        else
        {
            // A malformed sequence: one replacement for the bytes consumed so far.
            Out.push_back(static_cast<wchar_t>(Replacement));
        }
        Index += Read;
    }
    return Out;
}

std::string WideToAnsi(const std::wstring& Text)
{
    return WideToUtf8(Text.substr(0, Text.find(L'\0')));
}
} // namespace Quorify
