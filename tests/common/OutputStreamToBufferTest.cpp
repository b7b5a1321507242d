/*
 * Tests OutputStreamToBuffer, which gathers writes in chunks of CHUNK_SIZE bytes and flushes them
 * into one text when getBuffer is called. Sizes just under, at and over chunk multiples, many
 * small writes, and writes after a flush must all come back in order with NULs kept. read copies
 * from any offset without flushing and pads with blanks. BufferPipe reads the written bytes back
 * through InputStreamFromBuffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/InputStreamFromBuffer.h"
#include "common/OutputStreamToBuffer.h"

namespace {

const unsigned kChunk = Common::OutputStreamToBuffer::CHUNK_SIZE;

std::string Pattern(unsigned length, unsigned seed = 0)
{
    // Byte i is (i * 7 + seed) % 251, so values repeat only every 251 bytes and NUL appears, as
    // for i = 0 with seed 0.
    std::string bytes(length, '\0');
    for (unsigned i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) % 251);
    return bytes;
}

void Write(Common::OutputStream& out, const std::string& bytes)
{
    out.write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

TEST(OutputStreamToBuffer, SizesAcrossChunkBoundaries)
{
    // kChunk - 1, kChunk and kChunk + 1 land on the edge where one chunk fills and the next
    // begins.
    for (unsigned length : {0u, 1u, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk, 3 * kChunk + 5}) {
        Common::OutputStreamToBuffer out;
        EXPECT_TRUE(out.empty());
        const std::string bytes = Pattern(length);
        Write(out, bytes);
        EXPECT_EQ(length, out.size()) << length;
        EXPECT_EQ(length == 0, out.empty());
        EXPECT_EQ(bytes, out.getBuffer()) << length;
        // size is unchanged after getBuffer, so flushing does not consume the data.
        EXPECT_EQ(length, out.size()) << length;
        EXPECT_EQ(bytes, std::string(out.getData(), out.size()));
    }
}

TEST(OutputStreamToBuffer, ManySmallWritesKeepOrderAndNuls)
{
    Common::OutputStreamToBuffer out;
    std::string expected;
    for (unsigned i = 0; i < 3000; ++i) {
        const std::string piece = Pattern(i % 13, i);
        Write(out, piece);
        expected += piece;
        // Checking mid-way flushes once, so the later writes also test appending after a flush.
        if (i == 1000) {
            EXPECT_EQ(expected, out.getBuffer());
        }
    }
    EXPECT_EQ(expected.size(), out.size());
    EXPECT_EQ(expected, out.getBuffer());
}

TEST(OutputStreamToBuffer, WritingAfterFlushAppends)
{
    Common::OutputStreamToBuffer out;
    Write(out, "abc");
    EXPECT_EQ("abc", out.getBuffer());
    Write(out, "de");
    EXPECT_EQ(5u, out.size());
    EXPECT_EQ("abcde", out.getBuffer());
    EXPECT_EQ(5u, out.size());

    out.clear();
    EXPECT_TRUE(out.empty());
    EXPECT_EQ("", out.getBuffer());
    Write(out, "x");
    EXPECT_EQ("x", out.getBuffer());
}

TEST(OutputStreamToBuffer, ReadCopiesWithoutFlushingAndPadsWithBlanks)
{
    Common::OutputStreamToBuffer out;
    Write(out, "abcdef");
    char destination[10];
    // From offset 4 of "abcdef" only 2 bytes remain. The other 8 of the 10 are filled with blanks,
    // and the call returns 2.
    EXPECT_EQ(2u, out.read(4, destination, 10));
    EXPECT_EQ("ef        ", std::string(destination, 10));
    EXPECT_EQ(0u, out.read(6, destination, 10));
    EXPECT_EQ(std::string(10, ' '), std::string(destination, 10));
    // An offset past the end, a null destination or a zero size each return 0.
    EXPECT_EQ(0u, out.read(7, destination, 3));
    EXPECT_EQ(0u, out.read(0, nullptr, 3));
    EXPECT_EQ(0u, out.read(0, destination, 0));

    // Content spread over the flushed data and two chunks.
    const std::string head = "abcdef";
    // This flushes "abcdef" so that the reads below cross from flushed data into the chunks of the
    // tail.
    out.getBuffer();
    const std::string tail = Pattern(kChunk + 10, 3);
    Write(out, tail);
    const std::string content = head + tail;
    // The content is kChunk + 16 bytes long, so offset kChunk + 15 copies one byte followed by 39
    // blanks. The smaller offsets copy a full 40.
    for (unsigned offset : {0u, 3u, 6u, kChunk, kChunk + 6, kChunk + 15}) {
        std::string part(40, '\0');
        const unsigned copied = out.read(offset, &part[0], 40);
        const std::string wanted = content.substr(offset, 40);
        EXPECT_EQ(wanted.size(), copied) << offset;
        EXPECT_EQ(wanted + std::string(40 - wanted.size(), ' '), part) << offset;
    }
    EXPECT_EQ(content, out.getBuffer());
}

TEST(OutputStreamToBuffer, WriteWithoutDataAddsNothing)
{
    Common::OutputStreamToBuffer out;
    out.write(nullptr, 10);
    out.write("ignored", 0);
    EXPECT_EQ(0u, out.size());
    EXPECT_EQ("", out.getBuffer());
}

// One object that is both buffer streams reads what it wrote.
class BufferPipe : public Common::OutputStreamToBuffer, public Common::InputStreamFromBuffer {
public:
    // The input base starts on an empty string, yet readLine below sees the writes, so both bases
    // use one shared buffer.
    BufferPipe() : Common::InputStreamFromBuffer(std::string()) {}
};

TEST(OutputStreamToBuffer, SharedBufferReadsWhatWasWritten)
{
    BufferPipe pipe;
    // An empty pipe is at its end before anything is written.
    EXPECT_TRUE(pipe.isEnd());
    Write(pipe, "line one\nline two");
    std::string text;
    pipe.readLine(text);
    EXPECT_EQ("line one", text);
    // A write after a partial read extends what readAll returns next.
    Write(pipe, " continued");
    pipe.readAll(text);
    EXPECT_EQ("line two continued", text);
    EXPECT_TRUE(pipe.isEnd());
}

} // namespace
