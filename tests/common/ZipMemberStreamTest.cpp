/*
 * Checks that ZipMemberStream, fed a member through write calls of any size, produces exactly the
 * archive that adding the whole member in one ZipAddMember call produces. It also checks that the
 * stream reports the whole member's length and Adler-32. Each archive is built in a
 * _ZipInMemoryFile and compared as one byte image. Further cases cover an empty member closed by
 * the stream's destructor, a stream with no writer that only counts, and a failed device write
 * that close() reports.
 */
#include "common/ZipMemberStream.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PatternBytes.h"
#include "common/Checksum.h"
#include "common/ZipArchive.h"

using Common::ZipMemberStream;
using Common::Compression::_ZipInMemoryFile;

namespace {

const time_t kWhen = 1000000001;

// Report-like text with stretches deflate cannot shrink, several times the stream's piece.
std::string MemberText()
{
    // Builds 30000 short lines and inserts a PatternBytes block when i is 0, 1000, …, 29000, so 30
    // blocks of 3000+i bytes each; the test asserts the total exceeds 1 MiB.
    std::string text;
    for (unsigned i = 0; i < 30000; ++i) {
        text += "<Device id=\"PD:1I:1:" + std::to_string(i % 97) + "\" status=\"OK\"/>\r\n";
        if (i % 1000 == 0)
            text += PatternBytes(3000 + i, i);
    }
    return text;
}

std::string ImageOf(_ZipInMemoryFile& file)
{
    std::string image;
    file.copyImage(image);
    return image;
}

std::string WholeMemberImage(const std::string& bytes)
{
    // Reference image, made by adding the member in one call; each streamed archive must match it
    // byte for byte.
    _ZipInMemoryFile file;
    zipFile writer = ZipOpenWriterInMemory(file);
    const Common::ByteRange range = {reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                                     static_cast<unsigned>(bytes.size())};
    EXPECT_EQ(ZIP_OK, ZipAddMember(writer, "KRUReport.xml", &kWhen, range));
    EXPECT_EQ(ZIP_OK, ZipCloseWriter(writer));
    return ImageOf(file);
}

// Writes the bytes in pieces whose sizes cycle through the given ones.
void WriteInPieces(Common::OutputStream& out, const std::string& bytes, const std::vector<unsigned>& sizes)
{
    // Piece sizes are taken from sizes in turn and the last piece is clipped to what is left: 10
    // bytes with {3, 5} are written as 3, 5, 2. The sizes vector must not be empty, or the modulo
    // divides by zero.
    size_t at = 0;
    for (size_t i = 0; at < bytes.size(); ++i) {
        const unsigned piece = static_cast<unsigned>(std::min<size_t>(sizes[i % sizes.size()], bytes.size() - at));
        out.write(bytes.data() + at, piece);
        at += piece;
    }
}

unsigned long AdlerOf(const std::string& bytes)
{
    return Adler32OfBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
}

} // namespace

// However the member is cut into writes, the archive is the one the whole member makes, and
// the length and checksum are the whole member's.
TEST(ZipMemberStreamTest, StreamedMemberMakesTheSameArchiveAsTheWholeMember)
{
    const std::string bytes = MemberText();
    ASSERT_GT(bytes.size(), 1u << 20);
    const std::string expected = WholeMemberImage(bytes);
    // Cuts range from single-byte writes through pieces just either side of 1<<16 to one write of
    // the whole member, and each must give the same image.
    const std::vector<std::vector<unsigned>> cuts = {
        {1, 7, 300}, {65535, 1, 65536}, {200000}, {1u << 16}, {65491}, {32768, 3, 40000}, {unsigned(bytes.size())}};
    for (const std::vector<unsigned>& sizes : cuts) {
        _ZipInMemoryFile file;
        zipFile writer = ZipOpenWriterInMemory(file);
        ZipMemberStream member(writer, "KRUReport.xml", &kWhen);
        WriteInPieces(member, bytes, sizes);
        EXPECT_EQ(ZIP_OK, member.close());
        EXPECT_EQ(ZIP_OK, ZipCloseWriter(writer));
        EXPECT_TRUE(ImageOf(file) == expected) << "first piece " << sizes[0];
        EXPECT_EQ(bytes.size(), member.length());
        EXPECT_EQ(AdlerOf(bytes), member.adler32());
    }
}

TEST(ZipMemberStreamTest, EmptyMemberAndMemberClosedByItsEnd)
{
    // The member is never written to or closed; the stream's destructor ends it, and the result
    // must equal an archive with an empty member. Adler-32 of no bytes is 1.
    EXPECT_EQ(WholeMemberImage(""), [] {
        _ZipInMemoryFile file;
        zipFile writer = ZipOpenWriterInMemory(file);
        {
            ZipMemberStream member(writer, "KRUReport.xml", &kWhen);
            EXPECT_EQ(0u, member.length());
            EXPECT_EQ(1u, member.adler32());
        }
        EXPECT_EQ(ZIP_OK, ZipCloseWriter(writer));
        return ImageOf(file);
    }());
}

TEST(ZipMemberStreamTest, WithoutWriterOnlyCountsAndSums)
{
    const std::string bytes = "controller status OK\r\n";
    // With a null writer, close() still returns ZIP_OK and the length and checksum still cover
    // every byte written.
    ZipMemberStream member(nullptr, "KRUReport.txt", &kWhen);
    WriteInPieces(member, bytes, {5});
    EXPECT_EQ(ZIP_OK, member.close());
    EXPECT_EQ(bytes.size(), member.length());
    EXPECT_EQ(AdlerOf(bytes), member.adler32());
}

// A device that takes no byte: the failed write is what close() reports, and the stream
// still counts everything it was given.
TEST(ZipMemberStreamTest, FailedWriteIsReportedByClose)
{
    // Writes to this device fail, so the failure must come back from close(); the test is skipped
    // where the device cannot be opened.
    zipFile writer = ZipOpenWriter("/dev/full");
    if (!writer)
        GTEST_SKIP() << "no /dev/full";
    const std::string bytes = PatternBytes(1u << 20, 3);
    ZipMemberStream member(writer, "KRUReport.bin", &kWhen);
    WriteInPieces(member, bytes, {4096});
    EXPECT_NE(ZIP_OK, member.close());
    EXPECT_EQ(bytes.size(), member.length());
    ZipCloseWriter(writer);
}
