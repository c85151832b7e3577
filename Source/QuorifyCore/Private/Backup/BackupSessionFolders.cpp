// Names of backup session folders: the random session id, the local timestamp, and telling session folders apart.

#include "Backup/BackupSessionFolders.h"

#include "Backup/BackupManifest.h"
#include "TextConversion.h"

#include <ctime>
#include <filesystem>
#include <iterator>
#include <random>

namespace Quorify
{
namespace
{
// Resolves "." and ".." parts and repeated slashes as text only, touching no disk, then strips
// trailing slashes but keeps a lone "/": "/a/b/../c//" becomes "/a/c/" and then "/a/c".
std::string FolderText(const QRFY_FString& Path)
{
    std::string Text = std::filesystem::path(WideToUtf8(Path.GetData())).lexically_normal().string();
    while (Text.size() > 1 && Text.back() == '/')
    {
        Text.pop_back();
    }
    return Text;
}
} // namespace

QRFY_FString BackupSessionFolders::MakeSessionId()
{
    // A fresh generator is seeded by the random device on each call; each of the 8 draws picks 0
    // to 15, an index into the 16 digits before the array's terminating zero.
    std::random_device Device;
    std::mt19937 Generator(Device());
    std::uniform_int_distribution<int32_t> Digit(0, 15);
    static constexpr wchar_t Digits[] = L"0123456789abcdef";
    QRFY_FString Id;
    for (int32_t Index = 0; Index < 8; ++Index)
    {
        Id.AppendChar(Digits[Digit(Generator)]);
    }
    return Id;
}

QRFY_FString BackupSessionFolders::LocalTimestamp()
{
    const std::time_t Now = std::time(nullptr);
    std::tm Local = {};
    // POSIX localtime_r fills Local without using the static buffer that std::localtime shares.
    localtime_r(&Now, &Local);
    wchar_t Text[64] = {};
    std::wcsftime(Text, sizeof(Text) / sizeof(Text[0]), L"%Y-%m-%d_%H-%M-%S", &Local);
    return QRFY_FString(Text);
}

bool BackupSessionFolders::IsSessionFolderName(const QRFY_FString& Name)
{
    // The fixed name "Current" passes without the pattern check.
    if (Name.GetData() == L"Current")
    {
        return true;
    }
    // 2024-05-17_09-03-41_3f0a9c1e
    static constexpr wchar_t Pattern[] = L"dddd-dd-dd_dd-dd-dd_hhhhhhhh";
    const std::wstring& Text = Name.GetData();
    // std::size counts the array's terminating zero, so a name must be exactly 28 characters.
    if (Text.size() != std::size(Pattern) - 1)
    {
        return false;
    }
    // Each character is checked against Pattern's character at the same place: "d" asks for a
    // decimal digit, "h" for a lower-case hexadecimal digit as MakeSessionId makes, anything else
    // for itself, so an upper-case id is refused.
    for (std::size_t Index = 0; Index < Text.size(); ++Index)
    {
        const wchar_t Character = Text[Index];
        const bool bDigit = Character >= L'0' && Character <= L'9';
        switch (Pattern[Index])
        {
        case L'd':
            if (!bDigit)
            {
                return false;
            }
            break;
        case L'h':
            if (!bDigit && !(Character >= L'a' && Character <= L'f'))
            {
                return false;
            }
            break;
        default:
            if (Character != Pattern[Index])
            {
                return false;
            }
            break;
        }
    }
    return true;
}

QRFY_FString BackupSessionFolders::ClaimName(int32_t Number)
{
    return QRFY_FString::Printf(L"session.takeover.%d", Number);
}

bool BackupSessionFolders::IsReservedName(const QRFY_FString& Name)
{
    const std::wstring& Text = Name.GetData();
    return Text == BackupManifest::FileName || Text == OpenMarkerName || Text == UnfinishedMarkerName ||
           Text == FinishedMarkerName || Text == ReplacedFolderName;
}

bool BackupSessionFolders::IsSameFolder(const QRFY_FString& Left, const QRFY_FString& Right)
{
    // Textual only: a link and the folder it leads to count as different folders.
    return FolderText(Left) == FolderText(Right);
}
} // namespace Quorify
