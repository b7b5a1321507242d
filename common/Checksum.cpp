#include "common/Checksum.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

unsigned long Adler32OfBuffer(const unsigned char* data, unsigned length)
{
    return adler32(adler32(0L, Z_NULL, 0), data, length);
}

unsigned long Adler32Continue(unsigned long sum, const unsigned char* data, unsigned length)
{
    return adler32(sum, data, length);
}

namespace {

// Opens only regular files: a FIFO would block the open and a directory or
// device has no meaningful size.
FILE* OpenRegularFile(const char* path)
{
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

unsigned long Adler32OfFile(const char* path)
{
    if (!path)
        return 0;
    FILE* file = OpenRegularFile(path);
    if (!file)
        return 0;

    // Read in pieces: the checksum is the same as over the whole file at once,
    // and a large file needs no buffer of its size.
    unsigned long sum = Adler32OfBuffer(nullptr, 0);
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        sum = Adler32Continue(sum, chunk, static_cast<unsigned>(got));
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? 0 : sum;
}
