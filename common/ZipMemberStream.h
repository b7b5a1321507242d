#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include <minizip/zip.h>

#include "common/OutputStream.h"

namespace Common {

// One deflated archive member written as it is produced, so that no member is ever held
// whole. Writes are gathered and handed to the archive in large pieces; the deflated bytes
// and the CRC are the same as for the whole member added at once. The length and Adler-32
// of everything written are kept for the archive's checksum member. With no writer the
// stream only counts and sums.
class ZipMemberStream : public OutputStream {
public:
    // Opens the member dated with the local time of *when (now when null).
    ZipMemberStream(zipFile writer, const char* name, const time_t* when);
    // Closes the member when close() was not called.
    ~ZipMemberStream() override;

    void write(const char* data, const unsigned& length) override;

    // Hands on what is gathered and closes the member: ZIP_OK, or the first error of
    // opening, writing or closing it. Later writes are only counted.
    int close();

    // The length as a 32-bit count (the archive's checksum lines hold no more).
    uint32_t length() const { return m_length; }
    unsigned long adler32() const { return m_adler; }

private:
    void handOn();

    zipFile m_writer;
    bool m_open;
    int m_status;
    std::vector<char> m_pending;
    uint32_t m_length;
    unsigned long m_adler;
};

} // namespace Common
