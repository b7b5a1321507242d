/*
 * Checks Adler32OfBuffer and Adler32OfFile against zlib's adler32, over seeded pattern bytes and
 * runs of 0xFF, at sizes around the points where the sums are reduced. It also checks the zero
 * result for a missing path, a directory, a FIFO and a null path.
 */
#include "common/Checksum.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "PatternBytes.h"
#include "tests/common/TempDirectory.h"

namespace {

std::vector<unsigned char> Pattern(size_t size)
{
    // The fixed seed 12345 means every run checks the same bytes.
    const std::string bytes = PatternBytes(size, 12345);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

unsigned long ZlibAdler(const std::vector<unsigned char>& bytes)
{
    // Seeding with adler32(0, Z_NULL, 0) gives zlib's initial value 1, so an empty buffer checks
    // to 1 on both sides.
    return adler32(adler32(0, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The write is skipped for an empty buffer, which leaves a zero-length file.
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

} // namespace

TEST(Adler32OfBuffer, KnownValues)
{
    // A null pointer with zero length gives the empty checksum, 1.
    EXPECT_EQ(Adler32OfBuffer(nullptr, 0), 1u);
    const std::string wiki = "Wikipedia";
    EXPECT_EQ(Adler32OfBuffer(reinterpret_cast<const unsigned char*>(wiki.data()), wiki.size()),
              0x11E60398u);
}

// 5552 is the longest run zlib sums before reducing modulo 65521; all-0xFF
// bytes make the sums grow fastest.
TEST(Adler32OfBuffer, AgreesWithZlibAcrossReductionBoundaries)
{
    // 5551–5553 straddle one reduction run and 11104 is exactly two runs, while 70000 and 1000003
    // span many.
    for (size_t size : {0u, 1u, 7u, 16u, 5551u, 5552u, 5553u, 11104u, 70000u, 1000003u}) {
        SCOPED_TRACE(size);
        const auto bytes = Pattern(size);
        EXPECT_EQ(Adler32OfBuffer(bytes.data(), size), ZlibAdler(bytes));
        const std::vector<unsigned char> ones(size, 0xFF);
        EXPECT_EQ(Adler32OfBuffer(ones.data(), size), ZlibAdler(ones));
    }
}

TEST(Adler32OfFile, ChecksumOfContents)
{
    TempDirectory dir;
    for (size_t size : {0u, 100u, 65536u, 200001u}) {
        SCOPED_TRACE(size);
        const auto bytes = Pattern(size);
        // The same path is reused, and "wb" truncates it, so each size's file holds only that
        // size's bytes.
        const std::string path = dir.path("data.bin");
        WriteFile(path, bytes);
        EXPECT_EQ(Adler32OfFile(path.c_str()), ZlibAdler(bytes));
    }
}

TEST(Adler32OfFile, UnreadablePathsGiveZero)
{
    TempDirectory dir;
    const std::string fifo = dir.path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Adler32OfFile(dir.path("missing").c_str()), 0u);
    // A directory path also gives zero.
    EXPECT_EQ(Adler32OfFile(dir.path().c_str()), 0u);
    EXPECT_EQ(Adler32OfFile(fifo.c_str()), 0u); // must not block waiting for a writer
    EXPECT_EQ(Adler32OfFile(nullptr), 0u);
}
