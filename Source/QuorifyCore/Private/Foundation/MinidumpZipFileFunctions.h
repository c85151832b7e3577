#pragma once

#include <ioapi.h>

namespace Quorify
{
class MinidumpPlatform;

// minizip file functions that create, write, seek and close the archive through Platform's file
// operations, so the archive is created like every file of the reporter and its failures can be
// forced in tests. Only opening a new file for writing is supported.
zlib_filefunc64_def MakeMinidumpZipFileFunctions(MinidumpPlatform& Platform);
} // namespace Quorify
