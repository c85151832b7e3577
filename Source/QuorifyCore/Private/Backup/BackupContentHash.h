#pragma once

#include "QRFY_FString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Quorify
{
class IBackupReadStream;

// The content hash stored in the backup manifest: a 64-bit FNV-1a hash of each 8192-byte chunk,
// folded into one seed in chunk order, written as lower-case hexadecimal without leading zeros.
class BackupContentHash
{
public:
    static constexpr std::size_t ChunkSize = 8192;

    // Folds in one chunk: a full one, or the final partial one (never empty).
    void AddChunk(const unsigned char* Bytes, std::size_t Count);
    // "0" for no chunks.
    QRFY_FString ToText() const;

    // The hash of everything the stream holds, or an empty text when reading fails.
    static QRFY_FString OfStream(IBackupReadStream& Stream);
    // The hash of Bytes, as of a file that holds them.
    static QRFY_FString OfBytes(std::string_view Bytes);

private:
    uint64_t Seed = 0;
};
} // namespace Quorify
