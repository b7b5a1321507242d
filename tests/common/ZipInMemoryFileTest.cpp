/*
 * Tests _ZipInMemoryFile, a growable byte buffer that minizip reads and writes through a
 * zlib_filefunc_def table the file builds for itself, with the file as opaque. The Io helper calls
 * that table's entries with the stream from its last open, as minizip would, while the tests watch
 * the file's getters for capacity, length, position and open state. The cases cover open modes,
 * buffer growth, reads, writes and seeks kept inside the written image, refused sizes and null
 * handles, the error flag, copying, and streaming the image out in one write.
 */
#include "common/ZipInMemoryFile.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "RecordingStream.h"

using Common::Compression::_ZipInMemoryFile;

namespace {

// Create mode starts a new, empty image; read-existing mode opens only an image that was already
// written.
const int kCreate = ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE;
const int kReadExisting = ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING;

// Drives a file through its I/O table, the way minizip does.
class Io
{
public:
    // Holds a reference to the file's table, so the file must outlive the Io.
    explicit Io(_ZipInMemoryFile& file) : m_table(*file.getFileFunctions()) {}

    // Keeps the returned stream so later calls pass it back; a failed open stores null, which
    // later calls then use.
    voidpf open(int mode)
    {
        m_stream = m_table.zopen_file(m_table.opaque, "ignored", mode);
        return m_stream;
    }
    uLong write(const std::string& bytes)
    {
        return m_table.zwrite_file(m_table.opaque, m_stream, bytes.data(), bytes.size());
    }
    uLong read(std::string& bytes, uLong size)
    {
        bytes.assign(size, '\0');
        return m_table.zread_file(m_table.opaque, m_stream, &bytes[0], size);
    }
    // For sizes no buffer could hold: a refused read never touches it.
    uLong readHuge(uLong size)
    {
        char byte = 0;
        return m_table.zread_file(m_table.opaque, m_stream, &byte, size);
    }
    int error() { return m_table.zerror_file(m_table.opaque, m_stream); }
    long seek(uLong offset, int origin) { return m_table.zseek_file(m_table.opaque, m_stream, offset, origin); }
    long tell() { return m_table.ztell_file(m_table.opaque, m_stream); }
    int close() { return m_table.zclose_file(m_table.opaque, m_stream); }

private:
    zlib_filefunc_def& m_table;
    voidpf m_stream = nullptr;
};

std::string Image(const _ZipInMemoryFile& file)
{
    std::string image;
    file.copyImage(image);
    return image;
}

} // namespace

TEST(ZipInMemoryFile, NewFileIsEmptyAndWritesNothing)
{
    _ZipInMemoryFile file;
    EXPECT_EQ(file.getData(), nullptr);
    EXPECT_EQ(file.getCapacity(), 0u);
    // A new file has no position yet and reports UINT32_MAX.
    EXPECT_EQ(file.getPosition(), UINT32_MAX);
    EXPECT_EQ(file.getLength(), 0u);
    EXPECT_FALSE(file.isOpen());

    RecordingStream out;
    // writeTo returns the stream for chaining and, with no image, records no write at all, not
    // even an empty one.
    EXPECT_EQ(&file.writeTo(out), &out);
    out << file;
    EXPECT_TRUE(out.m_writes.empty());
    EXPECT_EQ(Image(file), "");
}

TEST(ZipInMemoryFile, TableIsMadeOnceForThisFile)
{
    _ZipInMemoryFile file;
    zlib_filefunc_def* table = file.getFileFunctions();
    // The table is made once and handed out by pointer each time; its opaque field is the file
    // itself.
    EXPECT_EQ(file.getFileFunctions(), table);
    EXPECT_EQ(table->opaque, &file);
    EXPECT_EQ(table->zopen_file, &_ZipInMemoryFile::_ZIMF_open_file);
    EXPECT_EQ(table->zerror_file, &_ZipInMemoryFile::_ZIMF_error_file);
}

TEST(ZipInMemoryFile, OpenModes)
{
    _ZipInMemoryFile file;
    Io io(file);
    EXPECT_EQ(io.open(kReadExisting), nullptr); // nothing to read yet
    EXPECT_FALSE(file.isOpen());

    ASSERT_NE(io.open(kCreate), nullptr);
    EXPECT_TRUE(file.isOpen());
    // A create-mode open allocates the first 4096-byte step up front.
    EXPECT_EQ(file.getCapacity(), 4096u);
    EXPECT_EQ(file.getPosition(), 0u);
    EXPECT_EQ(file.getLength(), 0u);
    ASSERT_EQ(io.write("image"), 5u);

    EXPECT_EQ(io.close(), 0);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(Image(file), "image"); // closing keeps the image

    // An existing-mode open returns the image's own data pointer as the stream handle.
    EXPECT_EQ(io.open(kReadExisting), file.getData());
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(Image(file), "image");

    const int existingWrite = ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_EXISTING;
    EXPECT_EQ(io.open(existingWrite), file.getData());
    EXPECT_EQ(Image(file), "image");

    ASSERT_NE(io.open(kCreate), nullptr); // creation discards the old image
    EXPECT_EQ(file.getLength(), 0u);
    EXPECT_EQ(file.getPosition(), 0u);
}

// One write grows the buffer in whole 4096-byte steps to 1..4096 bytes beyond the need.
TEST(ZipInMemoryFile, GrowthSteps)
{
    struct Case { size_t write; uint32_t capacity; };
    // When a write does not fit, capacity becomes (need / 4096 + 1) * 4096: 4097 gives 2 * 4096 =
    // 8192 and 8192 gives 3 * 4096 = 12288, while 4096 fits the first step and leaves it at 4096.
    const Case cases[] = {{0, 4096}, {4096, 4096}, {4097, 8192}, {5000, 8192},
                          {8192, 12288}, {8193, 12288}, {20000, 20480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        _ZipInMemoryFile file;
        Io io(file);
        ASSERT_NE(io.open(kCreate), nullptr);
        const std::string bytes(c.write, 'q');
        EXPECT_EQ(io.write(bytes), c.write);
        EXPECT_EQ(file.getCapacity(), c.capacity);
        EXPECT_EQ(file.getLength(), c.write);
        EXPECT_EQ(Image(file), bytes);
    }
}

// Successive writes at least double the buffer whenever it grows, so writing an archive
// copies its image a bounded number of times, and never hold more than twice the image
// and a step.
TEST(ZipInMemoryFile, SuccessiveWritesGrowGeometrically)
{
    const uint32_t image = 2500000;
    // Piece sizes at, below and above the 4096 step, one not dividing it, exercise both the step
    // rule and the doubling.
    for (size_t pieceSize : {65536u, 4096u, 100000u, 999u}) {
        SCOPED_TRACE(pieceSize);
        _ZipInMemoryFile file;
        Io io(file);
        ASSERT_NE(io.open(kCreate), nullptr);
        const std::string piece(pieceSize, 'g');
        uint32_t capacity = file.getCapacity();
        while (file.getLength() < image) {
            ASSERT_EQ(io.write(piece), pieceSize);
            if (file.getCapacity() != capacity) {
                EXPECT_GE(file.getCapacity(), 2ull * capacity) << "at " << file.getLength();
            }
            capacity = file.getCapacity();
            // E.g. a 5000-byte image may be held in at most 2 * 5000 + 4096 = 14096 bytes of
            // capacity.
            EXPECT_LE(capacity, 2ull * file.getLength() + 4096) << "at " << file.getLength();
            // Stops at the first broken bound instead of repeating the failure for every later
            // piece.
            if (HasFailure())
                return;
        }
    }
}

TEST(ZipInMemoryFile, ManySmallWritesKeepEveryByte)
{
    _ZipInMemoryFile file;
    Io io(file);
    ASSERT_NE(io.open(kCreate), nullptr);
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string piece = std::to_string(i) + ",";
        ASSERT_EQ(io.write(piece), piece.size());
        expected += piece;
    }
    EXPECT_EQ(Image(file), expected);
    // Each write advances the position, so tell reports the end of all 3000 pieces.
    EXPECT_EQ(io.tell(), static_cast<long>(expected.size()));
}

TEST(ZipInMemoryFile, ReadsStayInsideTheWrittenImage)
{
    _ZipInMemoryFile file;
    Io io(file);
    ASSERT_NE(io.open(kCreate), nullptr);
    ASSERT_EQ(io.write("0123456789"), 10u);

    std::string got;
    // seek returns 0 on success and -1 on refusal.
    ASSERT_EQ(io.seek(4, ZLIB_FILEFUNC_SEEK_SET), 0);
    EXPECT_EQ(io.read(got, 6), 6u); // ends exactly at the end
    EXPECT_EQ(got, "456789");
    EXPECT_EQ(io.tell(), 10);

    ASSERT_EQ(io.seek(4, ZLIB_FILEFUNC_SEEK_SET), 0);
    EXPECT_EQ(io.read(got, 7), 0u); // one byte too far: nothing read, nothing moved
    EXPECT_EQ(io.tell(), 4);
    // Sizes beyond the image are refused before the buffer is used, so a one-byte buffer is
    // enough.
    EXPECT_EQ(io.readHuge(UINT64_MAX), 0u);
    EXPECT_EQ(io.readHuge(0x100000002ull), 0u); // would wrap to 2 in 32 bits
    EXPECT_EQ(io.tell(), 4);
}

TEST(ZipInMemoryFile, SeeksOutsideTheImageFail)
{
    _ZipInMemoryFile file;
    Io io(file);
    ASSERT_NE(io.open(kCreate), nullptr);
    ASSERT_EQ(io.write(std::string(100, 'a')), 100u);

    // Cases run in order on one stream, each starting where the previous one left off. END counts
    // back from the length, CUR forward from the position, and a refused seek keeps the old
    // position; e.g. {30, END} moves to 100 - 30 = 70.
    struct Case { uLong offset; int origin; long result; long position; };
    const Case cases[] = {
        {0, ZLIB_FILEFUNC_SEEK_END, 0, 100},
        {30, ZLIB_FILEFUNC_SEEK_END, 0, 70},
        {100, ZLIB_FILEFUNC_SEEK_END, 0, 0},
        {101, ZLIB_FILEFUNC_SEEK_END, -1, 0},
        {10, ZLIB_FILEFUNC_SEEK_CUR, 0, 10},
        {90, ZLIB_FILEFUNC_SEEK_CUR, 0, 100},
        {10, ZLIB_FILEFUNC_SEEK_CUR, -1, 100},         // past the end
        {uLong(-1), ZLIB_FILEFUNC_SEEK_CUR, -1, 100},  // wraps in 64 bits
        {0x100000000ull, ZLIB_FILEFUNC_SEEK_SET, -1, 100}, // wraps to 0 in 32 bits
        {101, ZLIB_FILEFUNC_SEEK_SET, -1, 100},
        {50, ZLIB_FILEFUNC_SEEK_SET, 0, 50},
        {0, 3, -1, 50},                                // no such origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        EXPECT_EQ(io.seek(c.offset, c.origin), c.result);
        EXPECT_EQ(io.tell(), c.position);
    }
    EXPECT_EQ(file.getLength(), 100u);
}

TEST(ZipInMemoryFile, WriteInsideOverwritesWithoutChangingLength)
{
    _ZipInMemoryFile file;
    Io io(file);
    ASSERT_NE(io.open(kCreate), nullptr);
    ASSERT_EQ(io.write("abcdefgh"), 8u);
    ASSERT_EQ(io.seek(2, ZLIB_FILEFUNC_SEEK_SET), 0);
    ASSERT_EQ(io.write("XY"), 2u);
    EXPECT_EQ(file.getLength(), 8u);
    EXPECT_EQ(io.tell(), 4);
    EXPECT_EQ(Image(file), "abXYefgh");

    // From the end, offset 2 is position 8 - 2 = 6, so writing 4 bytes replaces "gh" and extends
    // the length to 10.
    ASSERT_EQ(io.seek(2, ZLIB_FILEFUNC_SEEK_END), 0);
    ASSERT_EQ(io.write("1234"), 4u); // runs past the end: length follows
    EXPECT_EQ(Image(file), "abXYef1234");
}

TEST(ZipInMemoryFile, OversizedWriteIsRefused)
{
    _ZipInMemoryFile file;
    Io io(file);
    ASSERT_NE(io.open(kCreate), nullptr);
    ASSERT_EQ(io.write("abc"), 3u);
    const char byte = 'z';
    zlib_filefunc_def* table = file.getFileFunctions();
    // Size checks come before the source is touched.
    EXPECT_EQ(table->zwrite_file(table->opaque, file.getFileFunctions(), &byte, 0x100000000ull), 0u);
    // Sizes of 2^32 and UINT32_MAX both write nothing, and capacity staying at 4096 shows no
    // buffer was grown for them.
    EXPECT_EQ(table->zwrite_file(table->opaque, file.getFileFunctions(), &byte, UINT32_MAX), 0u);
    EXPECT_EQ(file.getLength(), 3u);
    EXPECT_EQ(file.getCapacity(), 4096u);
    EXPECT_EQ(io.tell(), 3);
}

TEST(ZipInMemoryFile, NullHandlesAreAnsweredWithoutEffect)
{
    _ZipInMemoryFile file;
    Io io(file);
    ASSERT_NE(io.open(kCreate), nullptr);
    ASSERT_EQ(io.write("abc"), 3u);
    zlib_filefunc_def* t = file.getFileFunctions();
    char buf[4] = {};
    void* stream = file.getFileFunctions(); // any non-null value serves as a stream

    // A null opaque gives no file to open.
    EXPECT_EQ(t->zopen_file(nullptr, "", kCreate), nullptr);
    // First a null opaque with a non-null stream, then the real file with a null stream; every
    // call returns its failure value, and the error query answers 0 for both.
    for (voidpf opaque : {static_cast<voidpf>(nullptr), static_cast<voidpf>(&file)}) {
        voidpf s = opaque ? nullptr : stream;
        EXPECT_EQ(t->zread_file(opaque, s, buf, 1), 0u);
        EXPECT_EQ(t->zwrite_file(opaque, s, "x", 1), 0u);
        EXPECT_EQ(t->ztell_file(opaque, s), -1);
        EXPECT_EQ(t->zseek_file(opaque, s, 0, ZLIB_FILEFUNC_SEEK_SET), -1);
        EXPECT_EQ(t->zerror_file(opaque, s), 0);
    }
    // Those refused calls leave the real stream's error flag clear.
    EXPECT_EQ(io.error(), 0);
    EXPECT_EQ(t->zclose_file(nullptr, stream), 0);
    // A close with a null opaque does nothing, so the file stays open with its image and position.
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(Image(file), "abc");
    EXPECT_EQ(io.tell(), 3);
}

TEST(ZipInMemoryFile, WriteToSendsTheImageInOneWrite)
{
    _ZipInMemoryFile file;
    Io io(file);
    ASSERT_NE(io.open(kCreate), nullptr);
    // An embedded NUL and a length past two growth steps show the image goes out whole, not cut at
    // the NUL or at a step boundary.
    const std::string bytes = std::string("with\0nul", 8) + std::string(9000, 'n');
    ASSERT_EQ(io.write(bytes), bytes.size());

    RecordingStream out;
    out << file;
    ASSERT_EQ(out.m_writes.size(), 1u);
    EXPECT_EQ(out.m_writes[0], bytes);
}

TEST(ZipInMemoryFile, CopiesOwnTheirImage)
{
    _ZipInMemoryFile empty;
    // Copying a file without an image keeps it imageless, with no buffer and no position.
    _ZipInMemoryFile emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getData(), nullptr);
    EXPECT_EQ(emptyCopy.getPosition(), UINT32_MAX);

    _ZipInMemoryFile file;
    Io io(file);
    ASSERT_NE(io.open(kCreate), nullptr);
    ASSERT_EQ(io.write("original"), 8u);

    _ZipInMemoryFile copy(file);
    // A copy gets its own buffer with the same capacity and position, starts closed, and has its
    // own table pointing at itself.
    EXPECT_NE(copy.getData(), file.getData());
    EXPECT_EQ(copy.getCapacity(), file.getCapacity());
    EXPECT_EQ(copy.getPosition(), file.getPosition());
    EXPECT_EQ(Image(copy), "original");
    EXPECT_FALSE(copy.isOpen());
    EXPECT_EQ(copy.getFileFunctions()->opaque, &copy);

    ASSERT_EQ(io.seek(0, ZLIB_FILEFUNC_SEEK_SET), 0);
    ASSERT_EQ(io.write("O"), 1u);
    // Overwriting the original's first byte leaves the copy's bytes as they were.
    EXPECT_EQ(Image(copy), "original");

    _ZipInMemoryFile assigned;
    assigned = file;
    EXPECT_EQ(Image(assigned), "Original");
    // Assigning an imageless file drops the previous image and its buffer.
    assigned = empty;
    EXPECT_EQ(assigned.getData(), nullptr);
    EXPECT_EQ(Image(assigned), "");
}

// minizip tells a clean end of file from a failed read only by asking.
TEST(ZipInMemoryFile, RefusedOperationsAreReportedUntilTheNextOpen)
{
    _ZipInMemoryFile file;
    Io io(file);
    ASSERT_NE(io.open(kCreate), nullptr);
    ASSERT_EQ(io.write("abc"), 3u);
    // A zero-size read succeeds trivially and sets no error.
    EXPECT_EQ(io.readHuge(0), 0u);
    EXPECT_EQ(io.error(), 0); // an empty read is no failure
    std::string got;
    EXPECT_EQ(io.read(got, 1), 0u); // at the end
    EXPECT_EQ(io.error(), 1);
    // A successful seek does not clear the flag; only the next open does.
    EXPECT_EQ(io.seek(0, ZLIB_FILEFUNC_SEEK_SET), 0);
    EXPECT_EQ(io.error(), 1);

    ASSERT_NE(io.open(kReadExisting), nullptr);
    EXPECT_EQ(io.error(), 0);
    EXPECT_EQ(io.seek(4, ZLIB_FILEFUNC_SEEK_SET), -1);
    EXPECT_EQ(io.error(), 1);

    ASSERT_NE(io.open(kReadExisting), nullptr);
    // A read size of 2^32 is refused, and that refusal sets the flag like a failed read.
    EXPECT_EQ(io.readHuge(0x100000000ull), 0u);
    EXPECT_EQ(io.error(), 1);
}
