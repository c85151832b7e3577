#include "Backup/FileBackupManager.h"

#include "Backup/BackupFileSystem.h"
#include "Backup/BackupLogLine.h"
#include "Backup/BackupManifest.h"
#include "TextConversion.h"

#include <exception>

namespace Quorify
{
namespace
{
bool HasDotSegment(const std::wstring& Path)
{
    std::size_t Start = 0;
    while (Start <= Path.size())
    {
        std::size_t End = Path.find(L'/', Start);
        if (End == std::wstring::npos)
        {
            End = Path.size();
        }
        const std::wstring_view Segment(Path.data() + Start, End - Start);
        if (Segment == L"." || Segment == L"..")
        {
            return true;
        }
        Start = End + 1;
    }
    return false;
}
} // namespace

void FileBackupManager::SaveManifest()
{
    if (!SessionActive)
    {
        return;
    }
    try
    {
        const std::string Text = BackupManifest::Write(SessionId, SessionDirectory, TotalBackupSize, Configuration,
                                                       BackupEntries, ModificationOrder);
        const QRFY_FString Path = SessionDirectory + BackupManifest::FileName;
        if (!FileSystem->WriteFile(Path, Text))
        {
            return;
        }
        QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Saved backup manifest: %s", *Path));
    }
    catch (const std::exception& Error)
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to save manifest: %s", Utf8ToWide(Error.what()).c_str()));
    }
}

bool FileBackupManager::LoadManifest()
{
    if (SessionDirectory.IsEmpty())
    {
        return false;
    }
    std::string Text;
    if (!FileSystem->ReadFile(SessionDirectory + BackupManifest::FileName, Text))
    {
        return false;
    }
    try
    {
        // Everything is read and checked before the session changes: a failed load leaves it
        // as it was.
        FParsedBackupManifest Parsed = BackupManifest::Parse(Text, Configuration);
        std::map<QRFY_FString, BackupEntry> Entries;
        QRFY_TArray<QRFY_FString> Skipped;
        for (BackupEntry& Entry : Parsed.Entries)
        {
            if (IsSafeLoadedEntry(Entry))
            {
                const QRFY_FString Key = Entry.OriginalPath;
                Entries.insert_or_assign(Key, std::move(Entry));
            }
            else
            {
                Skipped.Add(Entry.OriginalPath);
            }
        }
        if (Parsed.SessionId.has_value())
        {
            SessionId = *Parsed.SessionId;
        }
        if (Parsed.TotalBackupSize.has_value())
        {
            TotalBackupSize = *Parsed.TotalBackupSize;
        }
        Configuration = Parsed.Configuration;
        BackupEntries = std::move(Entries);
        ModificationOrder = std::move(Parsed.ModificationOrder);
        SessionActive = true;
        for (const QRFY_FString& Path : Skipped)
        {
            QUORIFY_BACKUP_LOG(3, QRFY_FString::Printf(L"Skipped unsafe manifest entry: %s", *Path));
        }
        QUORIFY_BACKUP_LOG(5, QRFY_FString::Printf(L"Loaded backup manifest: %d entries", static_cast<int32_t>(BackupEntries.size())));
        return true;
    }
    catch (const std::exception& Error)
    {
        QUORIFY_BACKUP_LOG(2, QRFY_FString::Printf(L"Failed to load manifest: %s", Utf8ToWide(Error.what()).c_str()));
        return false;
    }
}

bool FileBackupManager::IsSafeLoadedEntry(const BackupEntry& Entry) const
{
    // An entry may only name what a registration could have produced: an absolute, normalised
    // original path without "." or ".." parts, and a copy directly inside this session's folder.
    const std::wstring& Original = Entry.OriginalPath.GetData();
    if (Original.empty() || Original.front() != L'/' || Original.find(L'\0') != std::wstring::npos ||
        HasDotSegment(Original) || Normalize(Entry.OriginalPath) != Entry.OriginalPath)
    {
        return false;
    }
    const std::wstring& Copy = Entry.BackupPath.GetData();
    if (Copy.empty())
    {
        return true;
    }
    const std::wstring& Folder = SessionDirectory.GetData();
    if (Copy.size() <= Folder.size() || Copy.compare(0, Folder.size(), Folder) != 0)
    {
        return false;
    }
    const std::wstring Name = Copy.substr(Folder.size());
    return Name.find_first_of(std::wstring(L"/\0", 2)) == std::wstring::npos && Name != L"." && Name != L"..";
}
} // namespace Quorify
