#include "common/ZipMemberStream.h"

#include "common/Checksum.h"
#include "common/ZipArchive.h"

namespace Common {

namespace {

// The archive takes pieces of this size: large enough that the per-call work of the
// compressor and the CRC is lost in the copying, small enough to stay in the cache.
const unsigned kPiece = 1u << 16;
// A write of at least this much, with nothing gathered before it, goes on without a copy: a
// filter in front hands on pieces a little short of a whole one.
const unsigned kDirect = kPiece / 2;

} // namespace

ZipMemberStream::ZipMemberStream(zipFile writer, const char* name, const time_t* when)
    : m_writer(writer), m_open(false), m_status(ZIP_OK), m_length(0), m_adler(Adler32OfBuffer(nullptr, 0))
{
    if (m_writer) {
        m_status = ZipOpenMember(m_writer, name, when);
        m_open = m_status == ZIP_OK;
    }
    m_pending.reserve(kPiece);
}

ZipMemberStream::~ZipMemberStream()
{
    close();
}

void ZipMemberStream::write(const char* data, const unsigned& length)
{
    if (!data || length == 0)
        return;
    m_length += length;
    if (m_pending.empty() && length >= kDirect) {
        // A large write goes on as it is, without a copy.
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
        m_adler = Adler32Continue(m_adler, bytes, length);
        if (m_open && m_status == ZIP_OK)
            m_status = zipWriteInFileInZip(m_writer, bytes, length);
        return;
    }
    m_pending.insert(m_pending.end(), data, data + length);
    if (m_pending.size() >= kPiece)
        handOn();
}

void ZipMemberStream::handOn()
{
    if (m_pending.empty())
        return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_pending.data());
    const unsigned count = static_cast<unsigned>(m_pending.size());
    m_adler = Adler32Continue(m_adler, bytes, count);
    if (m_open && m_status == ZIP_OK)
        m_status = zipWriteInFileInZip(m_writer, bytes, count);
    m_pending.clear();
}

int ZipMemberStream::close()
{
    handOn();
    if (m_open) {
        m_open = false;
        const int closed = zipCloseFileInZip(m_writer);
        if (m_status == ZIP_OK)
            m_status = closed;
    }
    return m_status;
}

} // namespace Common
