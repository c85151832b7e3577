// The content hash of a backed-up file, computed over fixed chunks so that it does not depend on how reads split.

#include "Backup/BackupContentHash.h"

#include "Backup/BackupFileSystem.h"

#include <algorithm>
#include <array>

namespace Quorify
{
void BackupContentHash::AddChunk(const unsigned char* Bytes, std::size_t Count)
{
    uint64_t Hash = 14695981039346656037ULL;
    for (std::size_t Index = 0; Index < Count; ++Index)
    {
        Hash ^= Bytes[Index];
        Hash *= 1099511628211ULL;
    }
    Seed ^= Hash + 0x9e3779b9ULL + (Seed << 6) + (Seed >> 2);
}

QRFY_FString BackupContentHash::ToText() const
{
    static constexpr wchar_t Digits[] = L"0123456789abcdef";
    std::wstring Text;
    uint64_t Rest = Seed;
    do
    {
        Text.insert(Text.begin(), Digits[Rest & 0xF]);
        Rest >>= 4;
    } while (Rest != 0);
    return QRFY_FString(std::move(Text));
}

QRFY_FString BackupContentHash::OfBytes(std::string_view Bytes)
{
    BackupContentHash Hash;
    for (std::size_t Start = 0; Start < Bytes.size(); Start += ChunkSize)
    {
        Hash.AddChunk(reinterpret_cast<const unsigned char*>(Bytes.data() + Start),
                      std::min(ChunkSize, Bytes.size() - Start));
    }
    return Hash.ToText();
}

QRFY_FString BackupContentHash::OfStream(IBackupReadStream& Stream)
{
    BackupContentHash Hash;
    std::array<unsigned char, ChunkSize> Buffer;
    for (;;)
    {
        // Fill the chunk completely unless the file ends, so the chunk borders never depend on
        // how the stream hands out its bytes.
        std::size_t Filled = 0;
        while (Filled < ChunkSize)
        {
            const int64_t Read = Stream.Read(reinterpret_cast<char*>(Buffer.data() + Filled),
                                             static_cast<int64_t>(ChunkSize - Filled));
            if (Read < 0)
            {
                return QRFY_FString();
            }
            if (Read == 0)
            {
                break;
            }
            Filled += static_cast<std::size_t>(Read);
        }
        if (Filled > 0)
        {
            Hash.AddChunk(Buffer.data(), Filled);
        }
        if (Filled < ChunkSize)
        {
            return Hash.ToText();
        }
    }
}
} // namespace Quorify
