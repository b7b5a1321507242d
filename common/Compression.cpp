/*
 * Compresses or decompresses a whole input stream into an output stream through zlib, reading all
 * of the input into memory first. Deflation writes each 64 KiB window as it fills, feeding input
 * in pieces that fit zlib's 32-bit counters, then drains with Z_FINISH. Inflation decodes in one
 * call into a fixed 8 MiB buffer and writes only after the stream has ended.
 */
#include "common/Compression.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

const unsigned kDeflateChunk = 65536;
// The largest inflated result, 8 MiB; a stream that decodes to more never reaches Z_STREAM_END, so
// InflateStream fails.
const unsigned kInflateLimit = 8u << 20;
// zlib counts input in 32-bit units; larger inputs are fed in pieces.
const size_t kInputPiece = 1u << 30;

std::string ReadWhole(Common::InputStream& input)
{
    std::string bytes;
    Common::InputStream::readBuffer(input, bytes);
    return bytes;
}

// One deflate call into the whole chunk buffer; whatever it produced goes out.
int DeflateOnce(z_stream& z, int flush, unsigned char* chunk, Common::OutputStream& output)
{
    z.next_out = chunk;
    z.avail_out = kDeflateChunk;
    int rc = deflate(&z, flush);
    const unsigned produced = kDeflateChunk - z.avail_out;
    if (produced != 0)
        output.write(reinterpret_cast<const char*>(chunk), produced);
    return rc;
}

} // namespace

bool DeflateStream(Common::shared_ptr<Common::InputStream>& input,
                   Common::shared_ptr<Common::OutputStream>& output)
{
    if (!input.get() || !output.get())
        return false;
    // Value-initialised, so zalloc, zfree and opaque are null and zlib uses its default allocator.
    z_stream z = z_stream();
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
        deflateEnd(&z);
        return false;
    }
    std::vector<unsigned char> chunk(kDeflateChunk);
    const std::string bytes = ReadWhole(*input);
    size_t fed = 0;

    // Runs until every byte has been handed to zlib and zlib has consumed the current piece.
    while (fed < bytes.size() || z.avail_in != 0) {
        if (z.avail_in == 0) {
            // Example: a 2.5 GiB input goes in as 1 GiB, 1 GiB and 0.5 GiB, each fitting in a
            // uInt.
            const size_t piece = std::min(bytes.size() - fed, kInputPiece);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
            z.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        if (DeflateOnce(z, Z_NO_FLUSH, chunk.data(), *output) != Z_OK) {
            deflateEnd(&z);
            return false;
        }
    }
    // With Z_FINISH, Z_OK means the window filled and output is still pending, so the call repeats
    // until Z_STREAM_END or an error; an empty input still gets the zlib header and trailer here.
    int rc;
    do
        rc = DeflateOnce(z, Z_FINISH, chunk.data(), *output);
    while (rc == Z_OK);
    const bool finished = rc == Z_STREAM_END;
    return deflateEnd(&z) == Z_OK && finished;
}

bool InflateStream(Common::shared_ptr<Common::InputStream>& input,
                   Common::shared_ptr<Common::OutputStream>& output)
{
    if (!input.get() || !output.get())
        return false;
    std::vector<unsigned char> result(kInflateLimit);
    const std::string bytes = ReadWhole(*input);
    // avail_in is a uInt, so a larger input cannot be given to the single inflate call.
    if (bytes.size() > UINT_MAX)
        return false;
    z_stream z = z_stream();
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = result.data();
    z.avail_out = kInflateLimit;
    // A truncated stream, or one that decodes to more than 8 MiB, returns something other than
    // Z_STREAM_END, and nothing is written.
    const bool finished = inflate(&z, Z_FINISH) == Z_STREAM_END;
    if (finished) {
        // total_out is at most kInflateLimit here, so it fits in an unsigned.
        const unsigned produced = static_cast<unsigned>(z.total_out);
        output->write(reinterpret_cast<const char*>(result.data()), produced);
    }
    return inflateEnd(&z) == Z_OK && finished;
}
