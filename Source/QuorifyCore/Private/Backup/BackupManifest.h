#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupEntry.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorify
{
// The order a session registered its files in, each path held where it is kept already (the key of the file's entry,
// or a path a manifest read back lists without an entry) rather than copied: a run lists every file it writes.
class FBackupPathOrder
{
public:
    int64_t Num() const { return static_cast<int64_t>(Paths.size()); }
    bool IsEmpty() const { return Paths.empty(); }
    const QRFY_FString& operator[](int32_t Index) const { return *Paths[static_cast<std::size_t>(Index)]; }
    // Path must stay where it is while it is listed.
    void Add(const QRFY_FString& Path) { Paths.push_back(&Path); }
    void RemoveAt(int64_t Index) { Paths.erase(Paths.begin() + Index); }
    void Empty() { std::vector<const QRFY_FString*>().swap(Paths); }
    // The paths of Listed, which must outlive the order.
    static FBackupPathOrder Of(const QRFY_TArray<QRFY_FString>& Listed)
    {
        FBackupPathOrder Order;
        for (const QRFY_FString& Path : Listed)
        {
            Order.Add(Path);
        }
        return Order;
    }

private:
    std::vector<const QRFY_FString*> Paths;
};

// What a manifest file holds that the manager reads back.
struct FParsedBackupManifest
{
    std::optional<QRFY_FString> SessionId;
    std::optional<uint64_t> TotalBackupSize;
    // The base configuration with every field the file sets; the root and whether copies are
    // verified always stay the base's.
    BackupConfig Configuration;
    // In file order; an entry's fields absent from the file keep a new entry's values.
    std::vector<BackupEntry> Entries;
    // An entry with a value of the wrong type is left out of Entries, not the whole manifest, so that the rest of the
    // session can still be put back: what is known of it, in file order.
    struct FDamagedEntry
    {
        // Its "OriginalPath", when that was read; empty otherwise.
        QRFY_FString Path;
        // Its position in "BackupEntries", from 0.
        int32_t Index = 0;
        // The first damage met in it ("\"OriginalSize\" is not an unsigned integer").
        QRFY_FString What;
    };
    std::vector<FDamagedEntry> DamagedEntries;
    QRFY_TArray<QRFY_FString> ModificationOrder;
    // The packages whose files the session backs up for the host's saves, in file order; none in a manifest of an
    // earlier version, which has no such list. The list only words what an undo says of the packages, so a damaged
    // part of it is left out rather than making the whole session unreadable: an element that is no object, or whose
    // "Package" or "File" is no string, or that names no package.
    std::vector<FBackedUpPackage> Packages;
    // What of the list was left out, as the first damage met says it ("\"Packages\" is not an array of objects");
    // empty when the list was read whole.
    QRFY_FString PackagesDamage;
    // What the session's undos and rollbacks kept aside that may hold someone's work, in file order; none in a manifest
    // of an earlier version. A damaged part is left out, as of the list of packages: an element that is no object, or
    // whose "File", "KeptAs" or "Holds" is missing or not one this version writes, or whose "Removed" is no boolean.
    // An element without "Removed" (as earlier versions write every one) stood for a file the undo replaced.
    std::vector<FKeptFile> KeptFiles;
    QRFY_FString KeptFilesDamage;
};

// The text of "manifest.json", the description of a backup session in its folder.
class BackupManifest
{
public:
    static constexpr const wchar_t* FileName = L"manifest.json";
    // The largest manifest read back, and so the largest a session may write: 256 MiB. A file takes about 250 bytes
    // besides its path, which it holds three times (itself, in its copy's path after the session folder, in the
    // order): with 100-byte paths in a 60-byte session folder about 650 bytes, so the bound holds some 400,000 files,
    // the two each of 200,000 Blueprints; with 260-byte paths in a 150-byte folder about 1,250 bytes, some 200,000
    // files. A manifest is read as it is parsed, into its entries alone, so reading one as large as the bound takes
    // about what the entries take, and one larger is refused unread, as damaged or planted. A run keeps room for all
    // its files when its session begins, and one too large is refused then; a registration that would pass the bound
    // is refused before its file changes.
    static constexpr uint64_t MaxFileBytes = 256 * 1024 * 1024;

    // What Write gives is EmptyBytes for the session without entries and paths, plus, for a list that is not empty,
    // FirstElementBytes and the share of each element: EntryBytes for each entry, OrderBytes for each path of the
    // order.
    static uint64_t EmptyBytes(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                               uint64_t TotalBackupSize, const BackupConfig& Configuration);
    static constexpr uint64_t FirstElementBytes = 3;
    static uint64_t EntryBytes(const BackupEntry& Entry);
    static uint64_t OrderBytes(const QRFY_FString& Path);
    // The number of decimal digits of Value, as the manifest writes it.
    static uint64_t DigitCount(uint64_t Value);
    // What the list of packages adds to what Write gives: nothing for none; else the list's own share and PackageBytes
    // for each package.
    static uint64_t PackagesBytes(const std::vector<FBackedUpPackage>& Packages);
    static uint64_t PackageBytes(const FBackedUpPackage& Package);
    // The same for the list of kept files: nothing for none; else the list's own share and KeptFileBytes for each.
    static uint64_t KeptFilesBytes(const std::vector<FKeptFile>& KeptFiles);
    static uint64_t KeptFileBytes(const FKeptFile& Kept);

    // JSON with the keys of every object in ascending order, two spaces of indentation, UTF-8
    // text, carriage return and line feed after every line but the last. The list of packages ("Packages", each
    // with its "File" and "Package") is written only when there are packages, and the list of kept files
    // ("KeptFiles", each with its "File", "Holds" and "KeptAs", and "Removed": true for a file the undo removed rather
    // than replaced) only when there are kept files, so that a session without them writes what earlier versions wrote;
    // earlier versions pass over the lists, and over "Removed", when they read them.
    static std::string Write(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                             uint64_t TotalBackupSize, const BackupConfig& Configuration,
                             const std::map<QRFY_FString, BackupEntry>& Entries,
                             const FBackupPathOrder& ModificationOrder,
                             const std::vector<FBackedUpPackage>& Packages = {},
                             const std::vector<FKeptFile>& KeptFiles = {});
    static std::string Write(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                             uint64_t TotalBackupSize, const BackupConfig& Configuration,
                             const std::map<QRFY_FString, BackupEntry>& Entries,
                             const QRFY_TArray<QRFY_FString>& ModificationOrder,
                             const std::vector<FBackedUpPackage>& Packages = {},
                             const std::vector<FKeptFile>& KeptFiles = {})
    {
        return Write(SessionId, SessionDirectory, TotalBackupSize, Configuration, Entries,
                     FBackupPathOrder::Of(ModificationOrder), Packages, KeptFiles);
    }
    // The same text handed to Put piece by piece as it is made, so that neither it nor a document of it is held whole
    // (a manifest lists every file of the run); false once Put refuses a piece.
    static bool WriteInPieces(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                              uint64_t TotalBackupSize, const BackupConfig& Configuration,
                              const std::map<QRFY_FString, BackupEntry>& Entries,
                              const FBackupPathOrder& ModificationOrder,
                              const std::vector<FBackedUpPackage>& Packages, const std::vector<FKeptFile>& KeptFiles,
                              const std::function<bool(std::string_view)>& Put);

    // Reads a manifest text over Base, value by value, holding nothing of it but what the result keeps. Throws a
    // standard exception for text that is not JSON, a value of the wrong type outside the list of packages and the
    // entries' own values (a number where text belongs, a signed or fractional number where an unsigned one belongs,
    // and the like), an element of the entries that is no object, a missing list of entries or order, or an entry the
    // order does not list. An entry with a value of the wrong type is left out and named (DamagedEntries). An unknown
    // state reads as None.
    static FParsedBackupManifest Parse(const std::string& Text, const BackupConfig& Base);
};
} // namespace Quorify
