#pragma once

#include "Foundation/MinidumpPlatform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorify
{
// One module loaded into the process: where it lies and its file path (UTF-8).
struct MinidumpModule
{
    uint64_t BaseOfImage = 0;
    uint32_t SizeOfImage = 0;
    std::string Name;
};

// Everything a dump describes. Nothing of the process's memory or environment is among it.
struct MinidumpImageInput
{
    uint32_t ProcessId = 0;
    uint32_t ThreadId = 0;
    uint32_t DumpType = 0;
    uint32_t TimeDateStamp = 0;
    // The exception the dump is written for, or null.
    const MinidumpExceptionRecord* Exception = nullptr;
    std::vector<MinidumpModule> Modules;
};

// Stream types of the dump's directory, as minidump readers know them.
enum class EMinidumpStream : uint32_t
{
    ThreadList = 3,
    ModuleList = 4,
    Exception = 6,
    MiscInfo = 15
};

inline constexpr uint32_t MinidumpSignature = 0x504D444D; // "MDMP"
inline constexpr uint32_t MinidumpVersion = 0xA793;

// The dump file's bytes, little-endian in the minidump layout: a header with the dump type in
// its flags, the stream directory, then the process (misc info), thread list, module list with
// the module names in UTF-16, and the exception stream when there is an exception. Thread stacks
// and contexts are left empty.
std::vector<uint8_t> BuildMinidumpImage(const MinidumpImageInput& Input);

// The modules loaded into this process, in the loader's order, the program first.
std::vector<MinidumpModule> EnumerateLoadedModules();
} // namespace Quorify
