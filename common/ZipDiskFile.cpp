/*
 * Serves minizip's read callbacks for an archive on disk from four cached 64 KiB blocks, each
 * starting at a multiple of kBlockBytes. OpenFile makes a DiskFile holding the stdio file, its own
 * read position and the blocks. ReadFile, TellFile and SeekFile work on that position, and blocks
 * are filled with pread at absolute offsets, so the stdio file position plays no part in reading.
 * A failed pread is remembered for ErrorFile, and CloseFile closes the file and frees the
 * DiskFile.
 */
#include "common/ZipDiskFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Common {
namespace Compression {

namespace {

const ZPOS64_T kBlockBytes = 64 * 1024;
// Two regions are read at once (the directory and a member's data), with room to spare.
const size_t kBlocks = 4;

// One cached region of the file: length is what pread returned, shorter at the file's end, and the
// smallest lastUse marks the block to evict.
struct Block {
    ZPOS64_T start = 0;
    size_t length = 0;
    unsigned long lastUse = 0;
    bool held = false;
    std::vector<unsigned char> bytes;
};

struct DiskFile {
    std::FILE* file = nullptr;
    // The offset minizip reads from next; a seek only sets it, so it costs nothing until the
    // following read.
    ZPOS64_T position = 0;
    unsigned long uses = 0;
    bool failed = false;
    Block blocks[kBlocks];
    // The block of the last read: minizip reads headers a byte or two at a time.
    Block* current = nullptr;

    // The block that holds start, read from the file when no cached block does; null on a
    // failed read.
    const Block* blockAt(ZPOS64_T start)
    {
        if (current != nullptr && current->held && current->start == start)
            return current;
        current = fetch(start);
        return current;
    }

    // Returns the held block for start when there is one, else refills an unheld or least recently
    // used block. A read error leaves that block unheld, so its old bytes are never served under
    // the new start.
    Block* fetch(ZPOS64_T start)
    {
        Block* oldest = &blocks[0];
        for (Block& block : blocks) {
            if (block.held && block.start == start) {
                block.lastUse = ++uses;
                return &block;
            }
            if (!block.held || block.lastUse < oldest->lastUse)
                oldest = &block;
        }
        oldest->bytes.resize(kBlockBytes);
        const ssize_t got = pread(fileno(file), oldest->bytes.data(), kBlockBytes, static_cast<off_t>(start));
        if (got < 0) {
            oldest->held = false;
            failed = true;
            return nullptr;
        }
        oldest->start = start;
        oldest->length = static_cast<size_t>(got);
        oldest->held = true;
        oldest->lastUse = ++uses;
        return oldest;
    }

    // Copies up to size bytes from position and advances position by the count copied; a shorter
    // count means the file ended or a read failed.
    uLong read(unsigned char* destination, uLong size)
    {
        // Most reads are a header field or two inside the block of the last one.
        if (current != nullptr && current->held && position >= current->start &&
            position - current->start + size <= current->length) {
            const unsigned char* from = current->bytes.data() + (position - current->start);
            if (size == 1)
                *destination = *from;
            else
                std::memcpy(destination, from, size);
            position += size;
            return size;
        }
        uLong done = 0;
        while (done < size) {
            // Position 70000 gives start 65536 and within 4464, so at most 61072 bytes come from
            // this block before the loop moves to the next one.
            const ZPOS64_T start = position - position % kBlockBytes;
            const Block* block = blockAt(start);
            const ZPOS64_T within = position - start;
            // A block ending at or before position is the file's end, including a block pread
            // filled with nothing: the loop stops with a short count.
            if (block == nullptr || within >= block->length)
                break;
            const uLong piece = static_cast<uLong>(std::min<ZPOS64_T>(block->length - within, size - done));
            std::memcpy(destination + done, block->bytes.data() + within, piece);
            done += piece;
            position += piece;
        }
        return done;
    }
};

voidpf ZCALLBACK OpenFile(voidpf, const void* filename, int mode)
{
    // Only read mode is accepted; a null return makes minizip's open fail.
    if (filename == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    std::FILE* file = std::fopen(static_cast<const char*>(filename), "rb");
    if (file == nullptr)
        return nullptr;
    DiskFile* disk = new DiskFile;
    disk->file = file;
    return disk;
}

uLong ZCALLBACK ReadFile(voidpf, voidpf stream, void* buffer, uLong size)
{
    return static_cast<DiskFile*>(stream)->read(static_cast<unsigned char*>(buffer), size);
}

uLong ZCALLBACK WriteFile(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK TellFile(voidpf, voidpf stream)
{
    return static_cast<DiskFile*>(stream)->position;
}

long ZCALLBACK SeekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    DiskFile* disk = static_cast<DiskFile*>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = disk->position;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        // The end is the file's size as stdio reports it.
        if (fseeko(disk->file, 0, SEEK_END) != 0 || ftello(disk->file) < 0)
            return -1;
        base = static_cast<ZPOS64_T>(ftello(disk->file));
    } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
        return -1;
    }
    // A seek past the end is allowed; a read there then returns nothing.
    disk->position = base + offset;
    return 0;
}

int ZCALLBACK CloseFile(voidpf, voidpf stream)
{
    DiskFile* disk = static_cast<DiskFile*>(stream);
    const int closed = std::fclose(disk->file);
    delete disk;
    return closed;
}

int ZCALLBACK ErrorFile(voidpf, voidpf stream)
{
    return static_cast<DiskFile*>(stream)->failed ? 1 : 0;
}

} // namespace

// Gives the table for minizip's 64-bit open; opaque stays null because each callback finds its
// DiskFile through the stream handle.
zlib_filefunc64_def ZipDiskFileFunctions()
{
    zlib_filefunc64_def functions;
    functions.zopen64_file = OpenFile;
    functions.zread_file = ReadFile;
    functions.zwrite_file = WriteFile;
    functions.ztell64_file = TellFile;
    functions.zseek64_file = SeekFile;
    functions.zclose_file = CloseFile;
    functions.zerror_file = ErrorFile;
    functions.opaque = nullptr;
    return functions;
}

} // namespace Compression
} // namespace Common
