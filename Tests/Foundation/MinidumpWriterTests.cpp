/*
 * Checks the byte layout of minidump images: one written end to end by GenerateMinidump through
 * the fixture, and one built directly by BuildMinidumpImage from a MinidumpImageInput. DumpReader
 * decodes little-endian fields, the stream directory and length-prefixed UTF-16 strings. The tests
 * check stream order, process and thread ids, module entries and their names, and that secrets in
 * the environment, stack and heap never reach the dump.
 */
#include "Foundation/MinidumpUtilities.h"
#include "Foundation/MinidumpWriter.h"
#include "MinidumpTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quorify;

namespace
{
// Reads the little-endian fields of a dump image, failing the test on a read past its end.
struct DumpReader
{
    const std::string& Bytes;

    // Bytes are folded from the highest offset down, so the first byte ends up least significant:
    // 01 02 read as 0x0201. A read past the end records a failure and returns 0 without touching
    // the bytes.
    uint64_t Read(uint64_t Offset, int Size) const
    {
        EXPECT_LE(Offset + Size, Bytes.size()) << "read past the end at " << Offset;
        uint64_t Value = 0;
        for (int Index = Size - 1; Index >= 0 && Offset + Size <= Bytes.size(); --Index)
        {
            Value = (Value << 8) | static_cast<unsigned char>(Bytes[Offset + Index]);
        }
        return Value;
    }
    uint32_t U32(uint64_t Offset) const { return static_cast<uint32_t>(Read(Offset, 4)); }
    uint64_t U64(uint64_t Offset) const { return Read(Offset, 8); }

    struct Stream
    {
        uint32_t Type;
        uint32_t Size;
        uint32_t Rva;
    };
    // The header holds the stream count at offset 8 and the directory's offset at 12; each
    // directory entry is 12 bytes of type, size and offset, and every stream must fit inside the
    // image.
    std::vector<Stream> Streams() const
    {
        std::vector<Stream> Result;
        for (uint32_t Index = 0; Index < U32(8); ++Index)
        {
            const uint32_t Entry = U32(12) + 12 * Index;
            Result.push_back({U32(Entry), U32(Entry + 4), U32(Entry + 8)});
            EXPECT_LE(uint64_t{Result.back().Rva} + Result.back().Size, Bytes.size());
        }
        return Result;
    }

    // A minidump string (UTF-16) as UTF-8, for ASCII names.
    std::string Name(uint32_t Rva) const
    {
        std::string Text;
        // The first 32-bit value is the string's length in bytes, and two-byte units follow it;
        // the cast keeps only the low byte of each unit.
        for (uint32_t Offset = 0; Offset < U32(Rva); Offset += 2)
        {
            Text.push_back(static_cast<char>(Read(Rva + 4 + Offset, 2)));
        }
        return Text;
    }
};

// Produces the little-endian UTF-16 form of ASCII text, used to look for wide copies of the
// secrets.
std::string Utf16(const std::string& Ascii)
{
    std::string Result;
    for (const char Character : Ascii)
    {
        Result.push_back(Character);
        Result.push_back('\0');
    }
    return Result;
}

bool EndsWith(const std::string& Text, const std::string& End)
{
    return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

// Secrets are placed in the environment, on the stack and on the heap, and the dump must hold none
// of them as narrow or UTF-16 bytes.
TEST_F(MinidumpReportTest, TheDumpDescribesProcessThreadAndModulesButHoldsNoSecrets)
{
    const std::string EnvironmentSecret = "environment-secret-5d1c0a";
    ASSERT_EQ(setenv("QUORIFY_TEST_SECRET", EnvironmentSecret.c_str(), 1), 0);
    char StackSecret[] = "stack-secret-9e2f77";
    const std::string HeapSecret = std::string("heap-secret-") + std::string(64, 'q');

    ASSERT_TRUE(MinidumpUtilities::GenerateMinidump(Base.c_str(), L"Boom"));
    // Reading StackSecret after the call keeps the array in use across the dump.
    EXPECT_EQ(StackSecret[0], 's');
    const std::string& Dump = Platform.DumpBytes;
    ASSERT_EQ(ReadArchive(Folder / "report.zip").Content, Dump);

    const DumpReader Reader{Dump};
    EXPECT_EQ(Reader.U32(0), 0x504D444Du);
    EXPECT_EQ(Reader.U32(4) & 0xFFFF, 0xA793u);
    EXPECT_EQ(Reader.U64(24), 0x81975u);
    const auto Streams = Reader.Streams();
    ASSERT_EQ(Streams.size(), 4u);
    EXPECT_EQ(Streams[0].Type, 15u); // process
    EXPECT_EQ(Streams[1].Type, 3u);  // threads
    EXPECT_EQ(Streams[2].Type, 4u);  // modules
    EXPECT_EQ(Streams[3].Type, 6u);  // exception

    // The process stream holds the process id at offset 8.
    EXPECT_EQ(Reader.U32(Streams[0].Rva + 8), static_cast<uint32_t>(getpid()));
    EXPECT_EQ(Reader.U32(Streams[1].Rva), 1u);
    EXPECT_EQ(Reader.U32(Streams[1].Rva + 4), static_cast<uint32_t>(gettid()));
    EXPECT_EQ(Reader.U32(Streams[1].Rva + 4 + 32), 0u); // no stack memory
    // The exception stream begins with the id of the thread that raised it.
    EXPECT_EQ(Reader.U32(Streams[3].Rva), static_cast<uint32_t>(gettid()));
    EXPECT_EQ(Reader.U32(Streams[3].Rva + 8), 0xE0000001u);
    EXPECT_EQ(Reader.U32(Streams[3].Rva + 12), 0u);
    EXPECT_NE(Reader.U64(Streams[3].Rva + 24), 0u);

    const uint32_t ModuleCount = Reader.U32(Streams[2].Rva);
    // The module list is a 4-byte count followed by 108-byte entries, and its size must match
    // exactly.
    EXPECT_EQ(Streams[2].Size, 4 + 108 * ModuleCount);
    std::vector<std::string> Names;
    for (uint32_t Index = 0; Index < ModuleCount; ++Index)
    {
        const uint32_t Entry = Streams[2].Rva + 4 + 108 * Index;
        EXPECT_NE(Reader.U64(Entry), 0u);
        // Each entry starts with a non-zero base address and holds its name's offset at byte 20.
        Names.push_back(Reader.Name(Reader.U32(Entry + 20)));
    }
    ASSERT_FALSE(Names.empty());
    char Program[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", Program, sizeof(Program) - 1), 0);
    // The first module is the executable named by /proc/self/exe.
    EXPECT_EQ(Names[0], Program);
    // The library itself appears exactly once among the modules.
    EXPECT_EQ(std::count_if(Names.begin(), Names.end(),
                            [](const std::string& Name) { return EndsWith(Name, "/libQuorifyCore.so"); }),
              1);

    for (const std::string& Secret : {EnvironmentSecret, std::string(StackSecret), HeapSecret})
    {
        EXPECT_EQ(Dump.find(Secret), std::string::npos) << Secret;
        EXPECT_EQ(Dump.find(Utf16(Secret)), std::string::npos) << Secret;
    }
    EXPECT_EQ(Dump.find("QUORIFY_TEST_SECRET"), std::string::npos);
    unsetenv("QUORIFY_TEST_SECRET");
}

// Without exception data the image has three streams, with modules last.
TEST(MinidumpWriterTest, ADumpWithoutAnExceptionHasNoExceptionStream)
{
    MinidumpImageInput Input;
    Input.ProcessId = 41;
    Input.ThreadId = 42;
    Input.DumpType = 0x81975;
    // The second path holds a two-byte and a four-byte UTF-8 sequence.
    Input.Modules = {{0x10000, 0x2000, "/opt/a.so"}, {0x40000, 0x1000, "/opt/caf\xC3\xA9\xF0\x9F\x98\x80.so"}};
    const std::vector<uint8_t> Image = BuildMinidumpImage(Input);
    const std::string Bytes(Image.begin(), Image.end());
    const DumpReader Reader{Bytes};

    const auto Streams = Reader.Streams();
    ASSERT_EQ(Streams.size(), 3u);
    EXPECT_EQ(Streams[2].Type, 4u);
    EXPECT_EQ(Reader.U32(Streams[0].Rva + 8), 41u);
    EXPECT_EQ(Reader.U32(Streams[1].Rva + 4), 42u);
    EXPECT_EQ(Reader.U64(Streams[2].Rva + 4 + 108), 0x40000u);
    EXPECT_EQ(Reader.U32(Streams[2].Rva + 4 + 108 + 8), 0x1000u);
    // The second name in UTF-16: "/opt/caf", U+00E9, a surrogate pair for U+1F600, ".so".
    const uint32_t NameRva = Reader.U32(Streams[2].Rva + 4 + 108 + 20);
    // The name string starts on a 4-byte boundary.
    EXPECT_EQ(NameRva % 4, 0u);
    // 8 units for "/opt/caf", 1 for U+00E9, 2 for the surrogate pair and 3 for ".so" make 14
    // units, or 28 bytes.
    EXPECT_EQ(Reader.U32(NameRva), 2u * 14);
    EXPECT_EQ(Reader.Read(NameRva + 4 + 2 * 8, 2), 0xE9u);
    EXPECT_EQ(Reader.Read(NameRva + 4 + 2 * 9, 2), 0xD83Du);
    EXPECT_EQ(Reader.Read(NameRva + 4 + 2 * 10, 2), 0xDE00u);
    // Unit 14 lies just past the counted length and must be a terminating zero.
    EXPECT_EQ(Reader.Read(NameRva + 4 + 2 * 14, 2), 0u);
}
} // namespace
