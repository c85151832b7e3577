// Converting between wide strings and UTF-8, with invalid code points and malformed bytes replaced; and the held
// form of generated text, which keeps every wide character.

#include "TextConversion.h"

#include "Foundation/HeldText.h"

#include <cstdint>

namespace Quorify
{
namespace
{
constexpr char32_t Replacement = 0xFFFD;

// A Unicode scalar value: at most 0x10FFFF and outside the surrogate range 0xD800–0xDFFF. Each
// wide character is checked on its own, so a lone surrogate half becomes U+FFFD.
bool IsValidScalar(char32_t Code)
{
    return Code <= 0x10FFFF && (Code < 0xD800 || Code > 0xDFFF);
}

// Lengths beyond four bytes are the held form's, for values above 0x1FFFFF.
std::size_t EncodedLength(char32_t Code)
{
    // The boundaries must match Encode's branches exactly, because callers size their buffers with
    // this and Encode then fills them. For example, 0xE9 takes 2 bytes, 0x20AC takes 3 and 0x1F600
    // takes 4.
    return Code < 0x80        ? 1
           : Code < 0x800     ? 2
           : Code < 0x10000   ? 3
           : Code < 0x200000  ? 4
           : Code < 0x4000000 ? 5
           : Code < 0x80000000 ? 6
                               : 7;
}

// A lead byte and its continuation bytes of six bits each; up to four bytes this is UTF-8.
char* Encode(char32_t Code, char* Out)
{
    // Writes exactly EncodedLength(Code) bytes from Out and returns the position after them. The
    // caller must have made that room.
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
    else if (Code < 0x200000)
    {
        *Out++ = static_cast<char>(0xF0 | (Code >> 18));
        *Out++ = static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        *Out++ = static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        *Out++ = static_cast<char>(0x80 | (Code & 0x3F));
    }
    else
    {
        // Five to seven bytes: the lead comes from Leads by length, and the 7-byte lead 0xFE
        // carries no value bits. For example, 0x200000 has length 5, so its lead is 0xF8 |
        // (0x200000 >> 24) = 0xF8.
        const std::size_t Length = EncodedLength(Code);
        static constexpr unsigned char Leads[] = {0xF8, 0xFC, 0xFE};
        *Out++ = static_cast<char>(Leads[Length - 5] | (Length < 7 ? Code >> (6 * (Length - 1)) : 0));
        // Shift starts at six bits per continuation byte and drops by 6 before each use, so the
        // last byte takes the lowest six bits. Continuing 0x200000, the shifts are 18, 12, 6 and
        // 0, giving 0x88 0x80 0x80 0x80.
        for (std::size_t Shift = 6 * (Length - 1); Shift > 0;)
        {
            Shift -= 6;
            *Out++ = static_cast<char>(0x80 | ((static_cast<uint64_t>(Code) >> Shift) & 0x3F));
        }
    }
    return Out;
}

// Both passes of WideToUtf8Into call this, so the size counted in the first pass matches the bytes
// written in the second.
char32_t ScalarAt(const std::wstring& Text, std::size_t Index)
{
    const auto Code = static_cast<char32_t>(Text[Index]);
    return IsValidScalar(Code) ? Code : Replacement;
}
} // namespace

// The first pass counts the bytes and the second encodes in place after one resize, replacing
// whatever Out held before. For example, L"aé" needs 1 + 2 = 3 bytes.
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
    // Each input byte yields at most one wide character, so the byte count bounds the result.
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
        // Continuation bytes 0x80–0xBF and leads from 0xF8 up match no branch. Length stays 0, so
        // the byte is invalid, Read stays 1, and it becomes one replacement.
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
            // A missing or non-continuation byte ends the sequence before itself. That byte is
            // then read again as the next lead.
            if (Index + Read >= Size || (Bytes[Index + Read] & 0xC0) != 0x80)
            {
                Valid = false;
                break;
            }
            Code = (Code << 6) | (Bytes[Index + Read] & 0x3F);
            ++Read;
        }
        // Minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, and becomes
        // U+FFFD. IsValidScalar rejects surrogates such as ED A0 80 and values past 0x10FFFF such
        // as F4 90 80 80.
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
    // Cuts at the first NUL character; with none, npos keeps the whole text. The bytes produced
    // are UTF-8.
    return WideToUtf8(Text.substr(0, Text.find(L'\0')));
}

namespace HeldText
{
// Unlike ScalarAt, there is no validity check here. Surrogates and values above 0x10FFFF keep
// their raw value, using the 5- to 7-byte forms from 0x200000 up.
std::size_t EncodedSize(std::wstring_view Text)
{
    std::size_t Size = 0;
    for (const wchar_t Character : Text)
    {
        Size += EncodedLength(static_cast<char32_t>(Character));
    }
    return Size;
}

// Appends after what Bytes already holds, growing it once by the exact encoded size.
void Append(std::wstring_view Text, std::string& Bytes)
{
    const std::size_t Start = Bytes.size();
    Bytes.resize(Start + EncodedSize(Text));
    char* Cursor = Bytes.data() + Start;
    for (const wchar_t Character : Text)
    {
        Cursor = Encode(static_cast<char32_t>(Character), Cursor);
    }
}

std::string Encoded(std::wstring_view Text)
{
    std::string Bytes;
    Append(Text, Bytes);
    return Bytes;
}

std::wstring Decoded(std::string_view Bytes)
{
    // The bytes are the encoder's own: a lead byte tells the length, and each continuation byte adds six bits. A
    // sequence cut short by the end gives what it holds so far.
    std::wstring Text;
    Text.reserve(Bytes.size());
    std::size_t Index = 0;
    while (Index < Bytes.size())
    {
        const auto Lead = static_cast<unsigned char>(Bytes[Index++]);
        // A byte below 0xC0, including a stray continuation byte, stands alone as its own value.
        // Each higher range of leads adds one continuation byte, up to 6 for 0xFE and 0xFF.
        const std::size_t Continuations = Lead < 0xC0 ? 0 : Lead < 0xE0 ? 1 : Lead < 0xF0 ? 2 : Lead < 0xF8 ? 3
                                          : Lead < 0xFC ? 4 : Lead < 0xFE ? 5 : 6;
        // The mask keeps the lead's value bits: 0x1F for one continuation, 0x0F for two, down to 0
        // for six, which matches the encoder's lead of 0xFE.
        uint64_t Code = Continuations == 0 ? Lead : Lead & (0x7Fu >> (Continuations + 1));
        for (std::size_t Read = 0; Read < Continuations && Index < Bytes.size(); ++Read)
        {
            Code = (Code << 6) | (static_cast<unsigned char>(Bytes[Index++]) & 0x3F);
        }
        // Six continuations carry 36 bits, and the cast keeps the low 32, which is enough for any
        // value the encoder wrote from a 32-bit character.
        Text.push_back(static_cast<wchar_t>(static_cast<uint32_t>(Code)));
    }
    return Text;
}
} // namespace HeldText
} // namespace Quorify
