#pragma once

#include <minizip/ioapi.h>

// minizip's reading of an archive on disk, through a small cache of file blocks. A reader of
// many members jumps between the central directory at the file's end and each member's data;
// stdio would pay a seek and a refill for every jump, this pays one read per block it misses.
namespace Common {
namespace Compression {

// The I/O table for unzOpen2_64: opens read-only; writing is refused.
zlib_filefunc64_def ZipDiskFileFunctions();

} // namespace Compression
} // namespace Common
