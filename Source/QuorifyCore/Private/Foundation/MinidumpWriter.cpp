// Building a minidump image of the process: the misc info, thread, module and exception streams, and loaded modules.

#include "Foundation/MinidumpWriter.h"

#include "TextConversion.h"

#include <climits>
#include <link.h>
#include <new>
#include <unistd.h>

namespace Quorify
{
namespace
{
// Little-endian byte image with fields that can be filled in once their values are known.
class ByteImage
{
public:
    uint32_t Size() const { return static_cast<uint32_t>(Bytes.size()); }

    void Put16(uint16_t Value) { PutLittleEndian(Value, 2); }
    void Put32(uint32_t Value) { PutLittleEndian(Value, 4); }
    void Put64(uint64_t Value) { PutLittleEndian(Value, 8); }
    void PutZeros(uint32_t Count) { Bytes.insert(Bytes.end(), Count, 0); }

    // Overwrites four bytes that were already appended, lowest byte first; Offset + 4 must not
    // exceed Size().
    void Patch32(uint32_t Offset, uint32_t Value)
    {
        for (int Index = 0; Index < 4; ++Index)
        {
            Bytes[Offset + Index] = static_cast<uint8_t>(Value >> (8 * Index));
        }
    }

    // Pads with zeros up to the next multiple of 4: a size of 30 gets 2 bytes, and a size of 32
    // gets none.
    void AlignTo4() { PutZeros((4 - Size() % 4) % 4); }

    std::vector<uint8_t> Take() { return std::move(Bytes); }

private:
    // Lowest byte first: Put32(0x504D444D) appends 4D 44 4D 50.
    void PutLittleEndian(uint64_t Value, int Count)
    {
        for (int Index = 0; Index < Count; ++Index)
        {
            Bytes.push_back(static_cast<uint8_t>(Value >> (8 * Index)));
        }
    }

    std::vector<uint8_t> Bytes;
};

// Six 4-byte fields (signature, version, stream count, directory offset, checksum and time stamp)
// plus 8 bytes of flags make 32.
constexpr uint32_t HeaderSize = 32;
constexpr uint32_t DirectoryEntrySize = 12;
constexpr uint32_t MiscInfoSize = 24;
constexpr uint32_t MiscInfoProcessId = 1;
// Base, size, checksum, time stamp and name offset take 24 bytes; the remaining 84 are written as
// zeros.
constexpr uint32_t ModuleEntrySize = 108;
constexpr uint32_t ExceptionParameterSlots = 15;

// A minidump string: its size in bytes, then UTF-16 code units and a terminating null unit.
void PutString(ByteImage& Image, const std::string& Utf8)
{
    // Each code point at or above 0x10000 becomes a surrogate pair: U+1F600 gives 0xF600 after the
    // subtraction, so D83D and then DE00.
    std::vector<uint16_t> Units;
    for (const wchar_t Character : Utf8ToWide(Utf8))
    {
        const auto Code = static_cast<uint32_t>(Character);
        if (Code >= 0x10000)
        {
            Units.push_back(static_cast<uint16_t>(0xD800 + ((Code - 0x10000) >> 10)));
            Units.push_back(static_cast<uint16_t>(0xDC00 + ((Code - 0x10000) & 0x3FF)));
        }
        else
        {
            Units.push_back(static_cast<uint16_t>(Code));
        }
    }
    // The byte count leaves out the terminating unit: "ab" gives 4, followed by 61 00 62 00 00 00.
    Image.Put32(static_cast<uint32_t>(Units.size() * 2));
    for (const uint16_t Unit : Units)
    {
        Image.Put16(Unit);
    }
    Image.Put16(0);
}

// Each stream writer appends its stream and answers the size of its directory data; data that the
// stream points to (the module names) may follow it.
uint32_t PutMiscInfo(ByteImage& Image, const MinidumpImageInput& Input)
{
    Image.Put32(MiscInfoSize);
    // Flag 1 marks the process id as the field that holds data.
    Image.Put32(MiscInfoProcessId);
    Image.Put32(Input.ProcessId);
    Image.PutZeros(12); // creation, user and kernel times are not recorded
    return MiscInfoSize;
}

uint32_t PutThreadList(ByteImage& Image, const MinidumpImageInput& Input)
{
    const uint32_t Start = Image.Size();
    // A list of exactly one thread, the one that made the report; with its count the list takes 52
    // bytes.
    Image.Put32(1);
    Image.Put32(Input.ThreadId);
    Image.PutZeros(12); // suspend count, priority class, priority
    Image.Put64(0);     // thread environment block
    Image.PutZeros(16); // stack: no memory is captured
    Image.PutZeros(8);  // context: none
    return Image.Size() - Start;
}

uint32_t PutModuleList(ByteImage& Image, const MinidumpImageInput& Input)
{
    const uint32_t Start = Image.Size();
    Image.Put32(static_cast<uint32_t>(Input.Modules.size()));
    // Holds the offset of each entry's name field, to be patched once the names have been placed
    // after the list.
    std::vector<uint32_t> NameFields;
    for (const MinidumpModule& Module : Input.Modules)
    {
        Image.Put64(Module.BaseOfImage);
        Image.Put32(Module.SizeOfImage);
        Image.Put32(0); // checksum
        Image.Put32(0); // time stamp
        NameFields.push_back(Image.Size());
        Image.Put32(0); // name, filled in below
        Image.PutZeros(ModuleEntrySize - 24);
    }
    // The directory size covers only the count and the entries, 4 + 108 per module (220 for two);
    // the names follow outside it.
    const uint32_t ListSize = Image.Size() - Start;
    for (std::size_t Index = 0; Index < Input.Modules.size(); ++Index)
    {
        Image.AlignTo4();
        // After 4-byte alignment, the name field gets the string's absolute offset in the image,
        // which starts at the header.
        Image.Patch32(NameFields[Index], Image.Size());
        PutString(Image, Input.Modules[Index].Name);
    }
    return ListSize;
}

uint32_t PutException(ByteImage& Image, const MinidumpImageInput& Input)
{
    const uint32_t Start = Image.Size();
    const MinidumpExceptionRecord& Record = *Input.Exception;
    Image.Put32(Input.ThreadId);
    Image.Put32(0);
    Image.Put32(Record.ExceptionCode);
    Image.Put32(Record.ExceptionFlags);
    Image.Put64(0); // no chained record
    Image.Put64(Record.ExceptionAddress);
    Image.Put32(0); // the parameters are not recorded
    Image.Put32(0);
    Image.PutZeros(8 * ExceptionParameterSlots);
    Image.PutZeros(8); // context: none
    // The stream is 168 bytes: 40 of fields, 120 for the parameter slots and 8 for the context.
    return Image.Size() - Start;
}

struct StreamWriter
{
    EMinidumpStream Type;
    uint32_t (*Put)(ByteImage&, const MinidumpImageInput&);
};

std::string ProgramPath()
{
    char Buffer[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the answered length; -1 or
    // 0 gives an empty path.
    const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer));
    return Length > 0 ? std::string(Buffer, static_cast<std::size_t>(Length)) : std::string();
}

struct ModuleWalk
{
    std::vector<MinidumpModule> Modules;
    bool bFailed = false;
};

int VisitModule(dl_phdr_info* Info, std::size_t, void* Data)
{
    auto& Walk = *static_cast<ModuleWalk*>(Data);
    // Low starts above any address and High at zero, so a module with no loadable segment keeps
    // Low > High and is skipped.
    uint64_t Low = UINT64_MAX;
    uint64_t High = 0;
    for (ElfW(Half) Index = 0; Index < Info->dlpi_phnum; ++Index)
    {
        const ElfW(Phdr)& Segment = Info->dlpi_phdr[Index];
        if (Segment.p_type == PT_LOAD)
        {
            Low = Segment.p_vaddr < Low ? Segment.p_vaddr : Low;
            High = Segment.p_vaddr + Segment.p_memsz > High ? Segment.p_vaddr + Segment.p_memsz : High;
        }
    }
    if (Low > High)
    {
        return 0;
    }
    try
    {
        MinidumpModule Module;
        // dlpi_addr is the load offset added to the segments' addresses, so the base is the
        // module's lowest loaded address.
        Module.BaseOfImage = Info->dlpi_addr + Low;
        Module.SizeOfImage = static_cast<uint32_t>(High - Low);
        // The loader reports the main program first with an empty name, so its path is read from
        // /proc/self/exe instead.
        const bool bProgram = Walk.Modules.empty() && (Info->dlpi_name == nullptr || Info->dlpi_name[0] == '\0');
        Module.Name = bProgram ? ProgramPath() : std::string(Info->dlpi_name != nullptr ? Info->dlpi_name : "");
        Walk.Modules.push_back(std::move(Module));
        return 0;
    }
    catch (...)
    {
        // No exception may cross the loader's frames.
        Walk.bFailed = true;
        // A nonzero answer stops dl_iterate_phdr from visiting further modules.
        return 1;
    }
}
} // namespace

std::vector<uint8_t> BuildMinidumpImage(const MinidumpImageInput& Input)
{
    std::vector<StreamWriter> Streams = {{EMinidumpStream::MiscInfo, &PutMiscInfo},
                                         {EMinidumpStream::ThreadList, &PutThreadList},
                                         {EMinidumpStream::ModuleList, &PutModuleList}};
    if (Input.Exception != nullptr)
    {
        Streams.push_back({EMinidumpStream::Exception, &PutException});
    }

    ByteImage Image;
    Image.Put32(MinidumpSignature);
    Image.Put32(MinidumpVersion);
    Image.Put32(static_cast<uint32_t>(Streams.size()));
    Image.Put32(HeaderSize);
    Image.Put32(0); // checksum
    Image.Put32(Input.TimeDateStamp);
    Image.Put64(Input.DumpType);
    // The directory is reserved as zeros, and each entry is patched once its stream has been
    // written.
    Image.PutZeros(DirectoryEntrySize * static_cast<uint32_t>(Streams.size()));

    for (std::size_t Index = 0; Index < Streams.size(); ++Index)
    {
        Image.AlignTo4();
        const uint32_t Start = Image.Size();
        const uint32_t DataSize = Streams[Index].Put(Image, Input);
        // Entries start right after the header. With three streams the directory ends at 68, so
        // misc info lies at 68, the thread list at 92 and the module list at 144.
        const uint32_t Entry = HeaderSize + DirectoryEntrySize * static_cast<uint32_t>(Index);
        Image.Patch32(Entry, static_cast<uint32_t>(Streams[Index].Type));
        Image.Patch32(Entry + 4, DataSize);
        Image.Patch32(Entry + 8, Start);
    }
    return Image.Take();
}

std::vector<MinidumpModule> EnumerateLoadedModules()
{
    ModuleWalk Walk;
    dl_iterate_phdr(&VisitModule, &Walk);
    if (Walk.bFailed)
    {
        // The walk stopped inside the loader, where no exception may pass, and the list is
        // incomplete; the failure is raised here as bad_alloc instead.
        throw std::bad_alloc();
    }
    return std::move(Walk.Modules);
}
} // namespace Quorify
