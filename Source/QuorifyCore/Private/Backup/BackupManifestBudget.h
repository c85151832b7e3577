#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupEntry.h"
#include "Backup/BackupManifest.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Quorify
{
// The size of a session's manifest, counted exactly as it grows, and the room kept in it for files to be registered
// later: every manifest a session writes stays within the bound it is read back with.
class BackupManifestBudget
{
public:
    explicit BackupManifestBudget(uint64_t InMaxBytes) : MaxBytes(InMaxBytes) {}

    uint64_t GetMaxBytes() const { return MaxBytes; }
    // The manifest's size now, with Total as its backup size and its lists empty or not.
    uint64_t Bytes(uint64_t Total, bool bHasEntries, bool bHasOrder) const;
    // Its size with one more entry and path, Total the backup size with it, and the room kept for the other paths.
    uint64_t BytesWith(const BackupEntry& Entry, uint64_t Total) const;
    // Bytes with the room kept for files to come, whose sizes may give the backup size, now Total, its most digits.
    uint64_t WithRoomKept(uint64_t Bytes, uint64_t Total) const;
    // Counts every part again from the session's state.
    void Recount(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory, const BackupConfig& Configuration,
                 const std::map<QRFY_FString, BackupEntry>& Entries, const FBackupPathOrder& Order,
                 const std::vector<FBackedUpPackage>& Packages, const std::vector<FKeptFile>& KeptFiles);
    // An entry and its path registered: counted, and the room kept for the path given up.
    void Count(const BackupEntry& Entry);
    // A registered entry changed from Old to New.
    void Recount(const BackupEntry& Old, const BackupEntry& New);
    // The list of packages grows or shrinks by Bytes.
    void AddPackageBytes(uint64_t Bytes) { PackagesBytes += Bytes; }
    void RemovePackageBytes(uint64_t Bytes) { PackagesBytes -= Bytes; }
    // The list of kept files grows by Bytes.
    void AddKeptBytes(uint64_t Bytes) { KeptBytes += Bytes; }
    // Whether room is kept for the path already.
    bool KeepsRoomFor(const QRFY_FString& Path) const { return Reserve.contains(Path); }
    // Keeps Added (bytes by path) besides the room kept so far when the manifest of Bytes, now with backup size Total,
    // stays within the bound with it; OutNeeded is how large it could grow.
    bool KeepRoom(std::map<QRFY_FString, uint64_t>&& Added, uint64_t Bytes, uint64_t Total, uint64_t& OutNeeded);
    QRFY_FString LimitMessage() const;
    // No session: nothing counted, no room kept.
    void Forget();

    // What a numbered copy name (Attempt "~N" after it, or a hash before a shortened one) may add to the first name of
    // a path, in the manifest's text.
    static constexpr uint64_t NumberedCopyNameBytes = 32;
    // The largest entry a path can have, and its share of the order: a copy of the name given, where a link on its way
    // leads, a whole hash, the largest numbers, a hash of what the run writes; and, should it be the first entry and
    // path, the lists' opening.
    static uint64_t LargestEntryBytes(const QRFY_FString& Path, const QRFY_FString& CopyPath,
                                      const QRFY_FString& LinkTarget);

private:
    // The largest manifest read back, and so the largest a session may write.
    uint64_t MaxBytes;
    // The manifest's size in parts: BackupManifest::EmptyBytes with no backup size, the entries' and the paths'
    // shares, the list of packages', the list of kept files'.
    uint64_t EmptyBytes = 0;
    uint64_t EntryBytes = 0;
    uint64_t OrderBytes = 0;
    uint64_t PackagesBytes = 0;
    uint64_t KeptBytes = 0;
    // The room kept for paths not registered yet, by path, and in all.
    std::map<QRFY_FString, uint64_t> Reserve;
    uint64_t ReserveBytes = 0;
};
} // namespace Quorify
