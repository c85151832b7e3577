/*
 * Checks the backup manager's content hash. Files of known bytes must give fixed hexadecimal
 * texts, including at chunk borders, while a file that is missing or fails on a later read must
 * give an empty hash. Each file is written into the scenario's project folder through the shared
 * backup fixture.
 */
#include "Backup/BackupContentHash.h"
#include "BackupFixture.h"

#include <string>

using namespace Quorify;
using namespace BackupTesting;

namespace
{
// Bytes (i * 7 + 3) mod 251, so that chunk borders matter.
std::string Pattern(std::size_t Size)
{
    std::string Bytes(Size, '\0');
    for (std::size_t Index = 0; Index < Size; ++Index)
    {
        // Index 0 gives 3, 1 gives 10 and 36 gives 255 mod 251 = 4. The pattern repeats every 251
        // bytes, and since 8192 mod 251 = 160, chunks do not start on a repeat.
        Bytes[Index] = static_cast<char>((Index * 7 + 3) % 251);
    }
    return Bytes;
}

class BackupContentHashTest : public BackupTest
{
};
} // namespace

// Expected values come from an independent implementation of the chunked FNV-1a fold.
TEST_F(BackupContentHashTest, HashesFilesChunkByChunk)
{
    struct Case
    {
        const char* Name;
        std::string Bytes;
        const wchar_t* Expected;
    };
    const Case Cases[] = {
        {"empty file", "", L"0"},
        {"one byte", "a", L"af63dc4d24396645"},
        {"short text", "Hello, backup!\n", L"9e6f7e95093ba98b"},
        // Exactly one chunk: folded once, and the hash has no leading zero.
        {"one full chunk", Pattern(8192), L"15b8f7f0b5db3dd"},
        {"one chunk and one byte", Pattern(8193), L"7c52290b520519b"},
        {"two full chunks", Pattern(16384), L"8d0eb04261152bf4"},
    };
    const std::shared_ptr<FileBackupManager> Manager = MakeManager();
    for (const Case& Each : Cases)
    {
        const fs::path File = WriteProjectFile(std::string("hash/") + Each.Name, Each.Bytes);
        EXPECT_EQ(Manager->ComputeFileHash(Wide(File)).GetData(), Each.Expected) << Each.Name;
    }
}

TEST_F(BackupContentHashTest, UnreadableFileHasEmptyHash)
{
    const std::shared_ptr<FileBackupManager> Manager = MakeManager();
    EXPECT_TRUE(Manager->ComputeFileHash(Wide(Root() / "missing.h")).IsEmpty());

    const fs::path File = WriteProjectFile("broken.h", Pattern(20000));
    // Calls persists across calls because the lambda is mutable, so only the second read fails.
    // The 20000-byte file needs more than one read, so the hash fails midway and must come out
    // empty rather than a hash of the first part.
    Files->FailWhen = [Calls = 0](const std::string& Operation, const std::wstring&) mutable {
        return Operation == "Read" && ++Calls == 2;
    };
    EXPECT_TRUE(Manager->ComputeFileHash(Wide(File)).IsEmpty());
}
