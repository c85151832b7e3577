#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupEntry.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quorify
{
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
    QRFY_TArray<QRFY_FString> ModificationOrder;
};

// The text of "manifest.json", the description of a backup session in its folder.
class BackupManifest
{
public:
    static constexpr const wchar_t* FileName = L"manifest.json";
    // The largest manifest read back: 16 MiB. An entry takes about 250 bytes and four times its path (the
    // path, its copy's path and its place in the order), so a run that writes two files per Blueprint of a
    // thousand-Blueprint tree has a manifest of about 2 MB; the bound leaves room for some twenty thousand
    // files of ordinary paths while keeping what one parse holds in memory small.
    static constexpr uint64_t MaxFileBytes = 16 * 1024 * 1024;

    // JSON with the keys of every object in ascending order, two spaces of indentation, UTF-8
    // text, carriage return and line feed after every line but the last.
    static std::string Write(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                             uint64_t TotalBackupSize, const BackupConfig& Configuration,
                             const std::map<QRFY_FString, BackupEntry>& Entries,
                             const QRFY_TArray<QRFY_FString>& ModificationOrder);

    // Reads a manifest text over Base. Throws a standard exception for text that is not JSON or
    // a value of the wrong type (a number where text belongs, a signed or fractional number
    // where an unsigned one belongs, and the like). An unknown state reads as None.
    static FParsedBackupManifest Parse(const std::string& Text, const BackupConfig& Base);
};
} // namespace Quorify
