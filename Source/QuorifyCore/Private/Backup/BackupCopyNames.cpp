// Names of backup copies: the file's path flattened into one name, numbered on repeats, shortened with a hash if long.

#include "Backup/BackupCopyNames.h"

#include "TextConversion.h"

#include <string>

namespace Quorify
{
namespace
{
std::size_t Utf8Length(wchar_t Character)
{
    const uint32_t Code = static_cast<uint32_t>(Character);
    return Code < 0x80 ? 1 : Code < 0x800 ? 2 : Code < 0x10000 ? 3 : 4;
}

// 16 lower-case hexadecimal digits of the 64-bit FNV-1a hash of the text's UTF-8 form.
std::wstring HashText(const std::wstring& Text)
{
    uint64_t Hash = 14695981039346656037ULL;
    for (const char Byte : WideToUtf8(Text))
    {
        Hash ^= static_cast<unsigned char>(Byte);
        Hash *= 1099511628211ULL;
    }
    static constexpr wchar_t Digits[] = L"0123456789abcdef";
    std::wstring Out(16, L'0');
    for (int Index = 15; Index >= 0; --Index)
    {
        Out[static_cast<std::size_t>(Index)] = Digits[Hash & 0xF];
        Hash >>= 4;
    }
    return Out;
}

// A name within MaxNameBytes: the hash of the whole name, "~" and as much of its end as fits.
std::wstring Shorten(const std::wstring& Name)
{
    std::size_t Bytes = 0;
    for (const wchar_t Character : Name)
    {
        Bytes += Utf8Length(Character);
    }
    if (Bytes <= BackupCopyNames::MaxNameBytes)
    {
        return Name;
    }
    const std::wstring Prefix = HashText(Name) + L"~";
    std::size_t Room = BackupCopyNames::MaxNameBytes - Prefix.size();
    std::size_t Start = Name.size();
    while (Start > 0 && Utf8Length(Name[Start - 1]) <= Room)
    {
        Room -= Utf8Length(Name[Start - 1]);
        --Start;
    }
    return Prefix + Name.substr(Start);
}
} // namespace

QRFY_FString BackupCopyNames::MakeName(const QRFY_FString& NormalizedPath, const QRFY_FString& ProjectFolder,
                                       int32_t Attempt)
{
    QRFY_FString Name = NormalizedPath;
    if (!ProjectFolder.IsEmpty() && Name.Len() > ProjectFolder.Len() &&
        Name.StartsWith(ProjectFolder, ESearchCase::CaseSensitive))
    {
        Name.RemoveAt(0, ProjectFolder.Len());
    }
    else if (Name.Len() > 2 && Name[1] == L':')
    {
        Name.RemoveAt(0, 2);
    }
    Name.ReplaceInline(L"/", L"__", ESearchCase::CaseSensitive);
    Name.ReplaceInline(L"\\", L"__", ESearchCase::CaseSensitive);
    if (Attempt > 0)
    {
        Name.Appendf(L"~%d", Attempt);
    }
    return QRFY_FString(Shorten(Name.GetData()));
}
} // namespace Quorify
