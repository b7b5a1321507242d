#pragma once

#include <string>

#include "common/DataBuffer.h"
#include "common/List.h"
#include "common/OutputStream.h"

namespace Common {

// Collects what is written in fixed chunks, so that many small writes never
// move what was written before; the content is joined into one string only
// when an accessor asks for it.
class OutputStreamToBuffer : public virtual DataBuffer, public virtual OutputStream {
public:
    static constexpr unsigned CHUNK_SIZE = 8192;

    OutputStreamToBuffer();
    ~OutputStreamToBuffer() override;

    void write(const char* data, const unsigned& length) override;
    // Moves the chunks' content to the end of m_data and frees the chunks.
    void flush() override;

    unsigned size() const;
    bool empty() const;
    // The whole content, embedded NULs included.
    std::string& getBuffer();
    const char* getData();
    void clear();
    // Fills destination with blanks, then copies up to length bytes of the
    // content from offset on; returns how many were copied. Does not flush.
    unsigned read(unsigned offset, void* destination, unsigned length) const;

private:
    void freeChunks();

    // Content order: m_data, every chunk but the last in full, then the first
    // m_fill bytes of the last chunk.
    list<char*> m_chunks;
    unsigned m_fill;
};

} // namespace Common
