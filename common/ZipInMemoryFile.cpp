/*
 * Keeps an archive image in one malloc'ed buffer that minizip opens, reads, writes and seeks
 * through the static callbacks of getFileFunctions. Each callback finds the object through the
 * table's opaque pointer and only requires the stream handle, which is the image pointer given on
 * open, to be non-null. Opening for a new archive discards any old image and starts an empty one;
 * other opens reuse the present image. Closing only clears the open flag, so the finished image
 * stays for writeTo, copyImage or another open for reading.
 */
#include "common/ZipInMemoryFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/OutputStream.h"

namespace Common {
namespace Compression {

namespace {

_ZipInMemoryFile* FileOf(voidpf opaque)
{
    return static_cast<_ZipInMemoryFile*>(opaque);
}

// Allocates the whole capacity but copies only the written length; read never reaches past the
// length. A null source or a failed allocation gives null, and the copy then has no image.
unsigned char* CopyOfImage(const unsigned char* data, uint32_t capacity, uint32_t length)
{
    if (!data)
        return nullptr;
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(capacity));
    if (copy)
        std::memcpy(copy, data, length);
    return copy;
}

} // namespace

_ZipInMemoryFile::_ZipInMemoryFile()
    : m_data(nullptr), m_capacity(0), m_position(kNoPosition), m_length(0),
      m_open(false), m_functions(nullptr), m_failed(false)
{
}

// A copy is a closed file with its own image and, on request, its own table.
_ZipInMemoryFile::_ZipInMemoryFile(const _ZipInMemoryFile& other)
    : m_data(CopyOfImage(other.m_data, other.m_capacity, other.m_length)),
      m_capacity(m_data ? other.m_capacity : 0),
      m_position(m_data ? other.m_position : kNoPosition),
      m_length(m_data ? other.m_length : 0),
      m_open(false), m_functions(nullptr), m_failed(false)
{
}

// The image is copied before the old one is released, yet a failed copy still leaves the target
// released and without an image. The table is kept, since its opaque pointer names this object.
_ZipInMemoryFile& _ZipInMemoryFile::operator=(const _ZipInMemoryFile& other)
{
    if (this == &other)
        return *this;
    unsigned char* copy = CopyOfImage(other.m_data, other.m_capacity, other.m_length);
    release();
    if (copy) {
        m_data = copy;
        m_capacity = other.m_capacity;
        m_position = other.m_position;
        m_length = other.m_length;
    }
    m_open = false;
    m_failed = false;
    return *this;
}

_ZipInMemoryFile::~_ZipInMemoryFile()
{
    release();
    delete m_functions;
}

void _ZipInMemoryFile::release()
{
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_position = kNoPosition;
    m_length = 0;
}

// Built on first use, so every later call returns the same table.
zlib_filefunc_def* _ZipInMemoryFile::getFileFunctions()
{
    if (!m_functions) {
        m_functions = new zlib_filefunc_def();
        m_functions->zopen_file = &_ZIMF_open_file;
        m_functions->zread_file = &_ZIMF_read_file;
        m_functions->zwrite_file = &_ZIMF_write_file;
        m_functions->ztell_file = &_ZIMF_tell_file;
        m_functions->zseek_file = &_ZIMF_seek_file;
        m_functions->zclose_file = &_ZIMF_close_file;
        m_functions->zerror_file = &_ZIMF_error_file;
        m_functions->opaque = this;
    }
    return m_functions;
}

OutputStream& _ZipInMemoryFile::writeTo(OutputStream& out) const
{
    if (m_length != 0) {
        const unsigned length = m_length;
        out.write(reinterpret_cast<const char*>(m_data), length);
    }
    return out;
}

void _ZipInMemoryFile::copyImage(std::string& image) const
{
    if (m_length == 0)
        image.clear();
    else
        image.assign(reinterpret_cast<const char*>(m_data), m_length);
}

// Starts a zero-filled image of one step with length 0 and clears any failure mark; null when
// calloc fails, which minizip takes for a failed open.
unsigned char* _ZipInMemoryFile::startFreshImage()
{
    release();
    m_data = static_cast<unsigned char*>(std::calloc(kGrowthStep, 1));
    if (!m_data)
        return nullptr;
    m_capacity = kGrowthStep;
    m_position = 0;
    m_open = true;
    m_failed = false;
    return m_data;
}

// Grows to at least twice the capacity, so that writing an archive copies each
// byte a bounded number of times, and always to 1..4096 bytes beyond the need in
// whole steps; when the doubled buffer cannot be had, the smaller one will do. The
// image lives in malloc'ed memory so that a large one grows by remapping its pages
// rather than by copying them. It is limited to what the 32-bit offsets can address.
bool _ZipInMemoryFile::reserve(uint64_t needed)
{
    if (needed <= m_capacity)
        return true;
    if (needed > UINT32_MAX)
        return false;
    // Capacity 8192 and need 30000: the 21808 missing bytes hold 5 whole steps, so least is 8192 +
    // 20480 + 4096 = 32768, which beats the doubled 16384.
    const uint64_t least = std::min<uint64_t>(
        m_capacity + (needed - m_capacity) / kGrowthStep * kGrowthStep + kGrowthStep, UINT32_MAX);
    uint64_t grown = std::min<uint64_t>(std::max<uint64_t>(least, uint64_t(m_capacity) * 2), UINT32_MAX);
    void* buffer = std::realloc(m_data, grown);
    // The smaller size is tried only when it differs; a failed realloc leaves m_data untouched.
    if (!buffer && grown > least) {
        grown = least;
        buffer = std::realloc(m_data, grown);
    }
    if (!buffer)
        return false; // the image stays as it was
    m_data = static_cast<unsigned char*>(buffer);
    m_capacity = static_cast<uint32_t>(grown);
    return true;
}

template <typename R>
R _ZipInMemoryFile::failed(R result)
{
    m_failed = true;
    return result;
}

uLong _ZipInMemoryFile::read(void* destination, uLong size)
{
    // Compared against length - size so nothing overflows: length 100, position 90, size 20 gives
    // 90 > 80, and the whole read is refused with nothing copied.
    if (!m_data || size > m_length || m_position > m_length - size)
        return failed<uLong>(0);
    if (size == 0)
        return 0;
    std::memcpy(destination, m_data + m_position, size);
    m_position += static_cast<uint32_t>(size);
    return size;
}

uLong _ZipInMemoryFile::write(const void* source, uLong size)
{
    // Writes may start only within the image or at its end. The end is summed in 64 bits, so
    // position plus size cannot wrap before reserve refuses anything past UINT32_MAX.
    if (!m_data || m_position > m_length)
        return failed<uLong>(0);
    const uint64_t end = uint64_t(m_position) + size;
    if (size > UINT32_MAX || !reserve(end))
        return failed<uLong>(0);
    if (size == 0)
        return 0;
    std::memcpy(m_data + m_position, source, size);
    m_position = static_cast<uint32_t>(end);
    // Overwriting bytes inside the image keeps the length; only writing past it extends it.
    if (m_position > m_length)
        m_length = m_position;
    return size;
}

// Only offsets inside the written image (its end included) are reachable.
long _ZipInMemoryFile::seek(uLong offset, int origin)
{
    if (!m_data)
        return failed(-1L);
    uint64_t target;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        target = offset;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        if (offset > UINT32_MAX)
            return failed(-1L);
        target = uint64_t(m_position) + offset;
        break;
    // The unsigned offset counts back from the end: length 1000 and offset 22 give 978. For the
    // same reason SEEK_CUR only moves forward.
    case ZLIB_FILEFUNC_SEEK_END:
        if (offset > m_length)
            return failed(-1L);
        target = m_length - offset;
        break;
    default:
        return failed(-1L);
    }
    if (target > m_length)
        return failed(-1L);
    m_position = static_cast<uint32_t>(target);
    return 0;
}

voidpf ZCALLBACK _ZipInMemoryFile::_ZIMF_open_file(voidpf opaque, const char*, int mode)
{
    _ZipInMemoryFile* file = FileOf(opaque);
    if (!file)
        return nullptr;
    // A write to an existing file with no image, or a create, starts a fresh image, and the create
    // discards any old one. Anything else reopens the present image at its current position.
    const bool readOnly = (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ;
    if (!readOnly && (mode & ZLIB_FILEFUNC_MODE_EXISTING) && !file->m_data)
        return file->startFreshImage();
    if (!readOnly && !(mode & ZLIB_FILEFUNC_MODE_EXISTING) && (mode & ZLIB_FILEFUNC_MODE_CREATE))
        return file->startFreshImage();
    // Without an image there is nothing to open.
    if (!file->m_data)
        return nullptr;
    file->m_open = true;
    file->m_failed = false;
    return file->m_data;
}

uLong ZCALLBACK _ZipInMemoryFile::_ZIMF_read_file(voidpf opaque, voidpf stream, void* buf, uLong size)
{
    if (!opaque || !stream)
        return 0;
    return FileOf(opaque)->read(buf, size);
}

uLong ZCALLBACK _ZipInMemoryFile::_ZIMF_write_file(voidpf opaque, voidpf stream, const void* buf, uLong size)
{
    if (!opaque || !stream)
        return 0;
    return FileOf(opaque)->write(buf, size);
}

long ZCALLBACK _ZipInMemoryFile::_ZIMF_tell_file(voidpf opaque, voidpf stream)
{
    if (!opaque || !stream)
        return -1;
    const _ZipInMemoryFile* file = FileOf(opaque);
    return file->m_data ? static_cast<long>(file->m_position) : -1L;
}

long ZCALLBACK _ZipInMemoryFile::_ZIMF_seek_file(voidpf opaque, voidpf stream, uLong offset, int origin)
{
    if (!opaque || !stream)
        return -1;
    return FileOf(opaque)->seek(offset, origin);
}

int ZCALLBACK _ZipInMemoryFile::_ZIMF_close_file(voidpf opaque, voidpf)
{
    // The image is kept, so the archive can still be written out after minizip closes it.
    if (opaque)
        FileOf(opaque)->m_open = false;
    return 0;
}

int ZCALLBACK _ZipInMemoryFile::_ZIMF_error_file(voidpf opaque, voidpf stream)
{
    if (!opaque || !stream)
        return 0;
    return FileOf(opaque)->m_failed ? 1 : 0;
}

OutputStream& operator<<(OutputStream& out, const _ZipInMemoryFile& file)
{
    return file.writeTo(out);
}

} // namespace Compression
} // namespace Common
