#pragma once

#include <cstdint>
#include <string>

#include <minizip/ioapi.h>

namespace Common {

class OutputStream;

namespace Compression {

// A growable file in memory that minizip reads and writes through the I/O
// table of getFileFunctions(). Archives are built here and leave in one write.
// Every callback keeps position <= length <= capacity, so a damaged archive can
// never make minizip read or write outside the image. A refused read, write or
// seek is remembered until the next open and reported by the error callback:
// minizip takes a short read that no error explains for a clean end of file.
class _ZipInMemoryFile
{
public:
    _ZipInMemoryFile();
    _ZipInMemoryFile(const _ZipInMemoryFile& other);
    _ZipInMemoryFile& operator=(const _ZipInMemoryFile& other);
    virtual ~_ZipInMemoryFile();

    // Created once; its opaque pointer is this file.
    zlib_filefunc_def* getFileFunctions();

    OutputStream& writeTo(OutputStream& out) const;
    void copyImage(std::string& image) const;

    // True between minizip's open and close of the file.
    bool isOpen() const { return m_open; }
    const unsigned char* getData() const { return m_data; }
    uint32_t getCapacity() const { return m_capacity; }
    uint32_t getPosition() const { return m_position; }
    uint32_t getLength() const { return m_length; }

    static voidpf ZCALLBACK _ZIMF_open_file(voidpf opaque, const char* filename, int mode);
    static uLong ZCALLBACK _ZIMF_read_file(voidpf opaque, voidpf stream, void* buf, uLong size);
    static uLong ZCALLBACK _ZIMF_write_file(voidpf opaque, voidpf stream, const void* buf, uLong size);
    static long ZCALLBACK _ZIMF_tell_file(voidpf opaque, voidpf stream);
    static long ZCALLBACK _ZIMF_seek_file(voidpf opaque, voidpf stream, uLong offset, int origin);
    static int ZCALLBACK _ZIMF_close_file(voidpf opaque, voidpf stream);
    static int ZCALLBACK _ZIMF_error_file(voidpf opaque, voidpf stream);

private:
    static constexpr uint32_t kNoPosition = UINT32_MAX;
    static constexpr uint32_t kGrowthStep = 4096;

    void release();
    unsigned char* startFreshImage();
    bool reserve(uint64_t needed);
    template <typename R> R failed(R result);
    uLong read(void* destination, uLong size);
    uLong write(const void* source, uLong size);
    long seek(uLong offset, int origin);

    unsigned char* m_data;
    uint32_t m_capacity;
    uint32_t m_position;
    uint32_t m_length;
    bool m_open;
    zlib_filefunc_def* m_functions;
    bool m_failed;
};

OutputStream& operator<<(OutputStream& out, const _ZipInMemoryFile& file);

} // namespace Compression
} // namespace Common
