/*
 * Tests DeflateStream and InflateStream, which read a whole InputStream and write zlib-format
 * output, or its inflated form, to an OutputStream, returning whether they succeeded. RunStream
 * wires a string through in-memory streams and returns the flag together with the written bytes.
 * ZlibCompress builds reference input with zlib's one-shot compress. The cases cover round trips,
 * the zlib header, damaged or oversized input that must fail without writing, and a null output
 * stream.
 */
#include "common/Compression.h"
#include "common/InputStreamFromBuffer.h"
#include "common/OutputStreamToBuffer.h"

#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "PatternBytes.h"

namespace {

struct StreamRun
{
    bool ok;
    std::string output;
};

// The OutputStreamToBuffer pointer is kept beside the base-typed shared_ptr so getBuffer can be
// read once the function returns.
StreamRun RunStream(bool (*function)(Common::shared_ptr<Common::InputStream>&,
                               Common::shared_ptr<Common::OutputStream>&),
              const std::string& input)
{
    Common::shared_ptr<Common::InputStream> in(new Common::InputStreamFromBuffer(input));
    Common::OutputStreamToBuffer* buffer = new Common::OutputStreamToBuffer();
    Common::shared_ptr<Common::OutputStream> out(buffer);
    const bool ok = function(in, out);
    return {ok, buffer->getBuffer()};
}

std::string ZlibCompress(const std::string& bytes)
{
    // compressBound gives the worst-case packed size, compress shrinks size to the real length,
    // and the resize trims the buffer to it.
    uLongf size = compressBound(bytes.size());
    std::string packed(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(&packed[0]), &size,
                       reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()),
              Z_OK);
    packed.resize(size);
    return packed;
}

} // namespace

TEST(DeflateStream, RoundTripsThroughInflate)
{
    // Each input is deflated, then inflated, and must come back byte for byte, embedded NULs
    // included. 8u << 20 is 8388608 bytes.
    const std::string cases[] = {
        "",
        "a",
        std::string("nul\0bytes\0", 10),
        std::string(300000, 'x'),
        PatternBytes(200000, 7),                // incompressible: several output chunks
        PatternBytes(8u << 20, 3),              // exactly the inflate limit
    };
    for (const std::string& input : cases) {
        SCOPED_TRACE(input.size());
        const StreamRun packed = RunStream(&DeflateStream, input);
        ASSERT_TRUE(packed.ok);
        const StreamRun unpacked = RunStream(&InflateStream, packed.output);
        ASSERT_TRUE(unpacked.ok);
        EXPECT_EQ(unpacked.output, input);
    }
}

TEST(DeflateStream, WritesZlibFormat)
{
    const std::string input = "zlib header, deflate data and an Adler-32 trailer";
    const StreamRun packed = RunStream(&DeflateStream, input);
    ASSERT_TRUE(packed.ok);
    ASSERT_GE(packed.output.size(), 6u);
    // 0x78 is the zlib CMF byte for deflate with a 32 KiB window. uncompress then checks the rest,
    // the Adler-32 trailer included.
    EXPECT_EQ(static_cast<unsigned char>(packed.output[0]), 0x78);

    std::string plain(input.size(), '\0');
    uLongf size = plain.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&plain[0]), &size,
                         reinterpret_cast<const Bytef*>(packed.output.data()), packed.output.size()),
              Z_OK);
    EXPECT_EQ(plain, input);
}

TEST(InflateStream, FailuresWriteNothing)
{
    const std::string valid = ZlibCompress("some text that is long enough to matter");
    const std::string tooLarge = ZlibCompress(std::string((8u << 20) + 1, 'z'));
    std::string flipped = valid;
    flipped[flipped.size() - 1] ^= 0x01; // Adler-32 trailer no longer matches

    // Each case must fail with nothing written: empty input, non-zlib bytes, a stream missing its
    // last trailer byte, a bad checksum, and data that inflates to one byte past 8388608.
    const std::string cases[] = {
        "",
        "not a zlib stream at all",
        valid.substr(0, valid.size() - 1),
        flipped,
        tooLarge,
    };
    for (const std::string& input : cases) {
        SCOPED_TRACE(input.size());
        const StreamRun run = RunStream(&InflateStream, input);
        EXPECT_FALSE(run.ok);
        EXPECT_TRUE(run.output.empty());
    }
}

// A null output stream makes both functions return false.
TEST(InflateStream, NullStreamsFail)
{
    Common::shared_ptr<Common::InputStream> in(new Common::InputStreamFromBuffer("x"));
    Common::shared_ptr<Common::OutputStream> none;
    EXPECT_FALSE(DeflateStream(in, none));
    EXPECT_FALSE(InflateStream(in, none));
}
