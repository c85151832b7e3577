// The byte budget of a backup session's manifest: its size counted as entries are added, and room kept for later ones.

#include "Backup/BackupManifestBudget.h"

#include "Backup/BackupManifest.h"

#include <limits>
#include <string>
#include <utility>

namespace Quorify
{
namespace
{
// The most digits a backup size can take in the manifest.
constexpr uint64_t MaxDigits = 20;

// Adds the room kept and, only when some room is kept, the digits the backup size may still gain
// up to MaxDigits. For example, a Total of 12345 has 5 digits, so 15 more bytes are kept for the
// size to grow to 20 digits.
uint64_t WithReserved(uint64_t Bytes, uint64_t Reserved, uint64_t Total)
{
    return Bytes + Reserved + (Reserved > 0 ? MaxDigits - BackupManifest::DigitCount(Total) : 0);
}
} // namespace

uint64_t BackupManifestBudget::Bytes(uint64_t Total, bool bHasEntries, bool bHasOrder) const
{
    // EmptyBytes was counted with a backup size of 0 (see Recount), so the digits of Total replace
    // that one digit. Each list that is not empty adds its opening (FirstElementBytes) once.
    return EmptyBytes + BackupManifest::DigitCount(Total) - 1 +
           (bHasEntries ? BackupManifest::FirstElementBytes + EntryBytes : 0) +
           (bHasOrder ? BackupManifest::FirstElementBytes + OrderBytes : 0) + PackagesBytes + KeptBytes;
}

uint64_t BackupManifestBudget::BytesWith(const BackupEntry& Entry, uint64_t Total) const
{
    const auto Reserved = Reserve.find(Entry.OriginalPath);
    // The path's own share of the room kept is taken out, because its entry is now counted in
    // full; the rest stays kept for the other paths.
    const uint64_t Kept = ReserveBytes - (Reserved != Reserve.end() ? Reserved->second : 0);
    // Both lists are counted as holding at least this entry, so each adds its opening.
    return WithReserved(EmptyBytes + BackupManifest::DigitCount(Total) - 1 + BackupManifest::FirstElementBytes +
                            EntryBytes + BackupManifest::EntryBytes(Entry) + BackupManifest::FirstElementBytes +
                            OrderBytes + BackupManifest::OrderBytes(Entry.OriginalPath) + PackagesBytes + KeptBytes,
                        Kept, Total);
}

uint64_t BackupManifestBudget::WithRoomKept(uint64_t Bytes, uint64_t Total) const
{
    return WithReserved(Bytes, ReserveBytes, Total);
}

void BackupManifestBudget::Recount(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                                   const BackupConfig& Configuration,
                                   const std::map<QRFY_FString, BackupEntry>& Entries,
                                   const FBackupPathOrder& Order,
                                   const std::vector<FBackedUpPackage>& Packages,
                                   const std::vector<FKeptFile>& KeptFiles)
{
    // Counted with a backup size of 0; Bytes and BytesWith add the digits of the real size.
    EmptyBytes = BackupManifest::EmptyBytes(SessionId, SessionDirectory, 0, Configuration);
    EntryBytes = 0;
    for (const auto& [Path, Entry] : Entries)
    {
        EntryBytes += BackupManifest::EntryBytes(Entry);
    }
    OrderBytes = 0;
    for (int32_t Index = 0; Index < Order.Num(); ++Index)
    {
        OrderBytes += BackupManifest::OrderBytes(Order[Index]);
    }
    PackagesBytes = BackupManifest::PackagesBytes(Packages);
    KeptBytes = BackupManifest::KeptFilesBytes(KeptFiles);
}

void BackupManifestBudget::Count(const BackupEntry& Entry)
{
    EntryBytes += BackupManifest::EntryBytes(Entry);
    OrderBytes += BackupManifest::OrderBytes(Entry.OriginalPath);
    // Once a path is registered, its entry is counted exactly, so the room kept for it is released
    // and it no longer counts twice.
    if (const auto Reserved = Reserve.find(Entry.OriginalPath); Reserved != Reserve.end())
    {
        ReserveBytes -= Reserved->second;
        Reserve.erase(Reserved);
    }
}

void BackupManifestBudget::Recount(const BackupEntry& Old, const BackupEntry& New)
{
    // Only the entry's bytes change; the path and so OrderBytes stay as they were.
    EntryBytes = EntryBytes - BackupManifest::EntryBytes(Old) + BackupManifest::EntryBytes(New);
}

bool BackupManifestBudget::KeepRoom(std::map<QRFY_FString, uint64_t>&& Added, uint64_t Bytes, uint64_t Total,
                                    uint64_t& OutNeeded)
{
    uint64_t AddedBytes = 0;
    for (const auto& [Path, Share] : Added)
    {
        AddedBytes += Share;
    }
    // The need is worked out before any state changes, so a refusal leaves the room kept as it
    // was.
    OutNeeded = WithReserved(Bytes, ReserveBytes + AddedBytes, Total);
    if (OutNeeded > MaxBytes)
    {
        return false;
    }
    Reserve.merge(Added);
    // The room kept grows by the same sum that was just checked against MaxBytes.
    ReserveBytes += AddedBytes;
    return true;
}

QRFY_FString BackupManifestBudget::LimitMessage() const
{
    return QRFY_FString::Printf(L"Backup manifest size limit exceeded: the manifest of a backup session may take at "
                                L"most %llu bytes",
                                static_cast<unsigned long long>(MaxBytes));
}

// Every count and all room kept are dropped; only the bound stays.
void BackupManifestBudget::Forget()
{
    *this = BackupManifestBudget(MaxBytes);
}

uint64_t BackupManifestBudget::LargestEntryBytes(const QRFY_FString& Path, const QRFY_FString& CopyPath,
                                                 const QRFY_FString& LinkTarget)
{
    BackupEntry Largest;
    Largest.OriginalPath = Path;
    Largest.BackupPath = CopyPath;
    Largest.LinkTarget = LinkTarget;
    // The largest values make this an upper bound for any entry of the path: a 16-character hash,
    // and sizes and timestamps at the 20-digit uint64 maximum.
    Largest.ContentHash = QRFY_FString(std::wstring(16, L'f'));
    Largest.WrittenHash = Largest.ContentHash;
    Largest.OriginalSize = std::numeric_limits<uint64_t>::max();
    Largest.OriginalTimestamp = std::numeric_limits<uint64_t>::max();
    Largest.State = EBackupEntryState::Registered;
    // Two openings are added in case this entry is the first of both lists.
    return BackupManifest::EntryBytes(Largest) + BackupManifest::OrderBytes(Path) + NumberedCopyNameBytes +
           2 * BackupManifest::FirstElementBytes;
}
} // namespace Quorify
