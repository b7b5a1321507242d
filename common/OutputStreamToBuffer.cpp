/*
 * Collects written bytes in a list of fixed-size chunks placed behind a joined string. The content
 * is m_data followed by every chunk, all full except the last, which is filled to m_fill. write
 * appends into the chunks, flush joins them onto m_data and frees them, and size and read walk the
 * same order without joining. getBuffer and getData flush first; bytes written after that land in
 * new chunks until the next flush.
 */
#include "common/OutputStreamToBuffer.h"

#include <algorithm>
#include <cstring>

namespace Common {

namespace {

// Copies from one stretch of the content that starts at content position
// 'at', the part of [offset, offset + length) it holds.
void CopyOverlap(const char* stretch, unsigned stretchLength, unsigned at, unsigned offset,
                 char* destination, unsigned length)
{
    // 64-bit bounds keep at + stretchLength from wrapping. For example, at 100, stretch 50, offset
    // 120 and length 10 copy 10 bytes from stretch + 20 to the start of destination.
    const unsigned long long begin = std::max<unsigned long long>(at, offset);
    const unsigned long long end =
        std::min<unsigned long long>(at + static_cast<unsigned long long>(stretchLength),
                                     offset + static_cast<unsigned long long>(length));
    if (begin < end)
        std::memcpy(destination + (begin - offset), stretch + (begin - at), end - begin);
}

} // namespace

OutputStreamToBuffer::OutputStreamToBuffer() : m_fill(0) {}

OutputStreamToBuffer::~OutputStreamToBuffer()
{
    freeChunks();
}

void OutputStreamToBuffer::write(const char* data, const unsigned& length)
{
    // The first chunk is created even for a null or empty write, so flush and read then find a
    // last chunk.
    if (m_chunks.empty())
        m_chunks.push_back(new char[CHUNK_SIZE]);
    if (data == nullptr)
        return;
    unsigned remaining = length;
    while (remaining > 0) {
        const unsigned count = std::min(remaining, CHUNK_SIZE - m_fill);
        std::memcpy(*--m_chunks.end() + m_fill, data, count);
        m_fill += count;
        data += count;
        remaining -= count;
        // A new chunk is pushed as soon as one fills, so the last chunk always has room and is the
        // only partial one, which size and read rely on.
        if (m_fill == CHUNK_SIZE) {
            m_chunks.push_back(new char[CHUNK_SIZE]);
            m_fill = 0;
        }
    }
}

void OutputStreamToBuffer::flush()
{
    if (m_chunks.empty())
        return;
    std::string joined;
    joined.reserve(size());
    joined = m_data;
    // Every chunk before the last is full; the last holds m_fill bytes.
    list<char*>::const_iterator last = --m_chunks.end();
    for (list<char*>::const_iterator it = m_chunks.begin(); it != last; ++it)
        joined.append(*it, CHUNK_SIZE);
    joined.append(*last, m_fill);
    freeChunks();
    m_data.swap(joined);
}

unsigned OutputStreamToBuffer::size() const
{
    const unsigned chunks = m_chunks.size();
    // With no chunk or only one, nothing but m_fill counts beyond m_data, since m_fill is 0 when
    // there are no chunks.
    const unsigned fullChunks = chunks > 1 ? chunks - 1 : 0;
    return static_cast<unsigned>(m_data.size()) + CHUNK_SIZE * fullChunks + m_fill;
}

bool OutputStreamToBuffer::empty() const
{
    return size() == 0;
}

std::string& OutputStreamToBuffer::getBuffer()
{
    flush();
    return m_data;
}

const char* OutputStreamToBuffer::getData()
{
    flush();
    return m_data.c_str();
}

void OutputStreamToBuffer::clear()
{
    freeChunks();
    m_data.clear();
}

unsigned OutputStreamToBuffer::read(unsigned offset, void* destination, unsigned length) const
{
    if (destination == nullptr)
        return 0;
    char* out = static_cast<char*>(destination);
    // Blanks all length bytes first, so anything past the content reads as spaces; an offset
    // beyond the end returns 0 after the blanking.
    std::memset(out, ' ', length);
    const unsigned total = size();
    if (offset > total)
        return 0;
    const unsigned count = std::min(length, total - offset);

    unsigned at = 0;
    // Walks m_data and then each chunk in order, with at tracking where each starts in the
    // content; only the part inside [offset, offset + count) is copied.
    CopyOverlap(m_data.data(), static_cast<unsigned>(m_data.size()), at, offset, out, count);
    at += static_cast<unsigned>(m_data.size());
    if (!m_chunks.empty()) {
        list<char*>::const_iterator last = --m_chunks.end();
        for (list<char*>::const_iterator it = m_chunks.begin(); it != last; ++it) {
            CopyOverlap(*it, CHUNK_SIZE, at, offset, out, count);
            at += CHUNK_SIZE;
        }
        CopyOverlap(*last, m_fill, at, offset, out, count);
    }
    return count;
}

void OutputStreamToBuffer::freeChunks()
{
    for (char* chunk : m_chunks)
        delete[] chunk;
    m_chunks.clear();
    // Resets the fill so the next write starts at 0 in a fresh first chunk.
    m_fill = 0;
}

} // namespace Common
