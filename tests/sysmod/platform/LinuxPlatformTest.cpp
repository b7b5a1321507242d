/*
 * Tests the Linux machine's device and library calls against a temporary tree that stands for "/".
 * Each test fills a TempDirectory, builds a LinuxPlatform on its path and takes DeviceIo or
 * SharedLibraries from platform(). Device calls report failure as a negative errno, and nodes are
 * opened only inside the tree. Reads by offset and copies through a mapping are compared with the
 * bytes written, and a library copied into the tree is loaded and its entry called.
 */
#include <gtest/gtest.h>

#include "sysmod/platform/LinuxPlatform.h"
#include "tests/common/TempDirectory.h"

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

// Gives bytes that differ from page to page. 7 times 4096 is a multiple of 256, so the i*7 term
// alone would repeat every 4096-byte page. The i/251 term shifts each page: byte 0 is 0 and byte
// 4096 is 16. A read from the wrong page therefore fails the comparison.
std::string pattern(size_t length)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

TEST(LinuxDeviceIoTest, NodesAreOpenedInsideTheRootAndErrorsComeBackNegative)
{
    TempDirectory root;
    root.file("/dev/mem", pattern(3 * 4096));
    root.link("/dev/outside", "../../etc/passwd");
    Platform::LinuxPlatform linux(root.path());
    Platform::DeviceIo& io = linux.platform().dev;

    EXPECT_EQ(-ENOENT, io.open("/dev/sg9", O_RDWR));
    // The link climbs two levels from /dev and so leaves the tree, and the open is refused with
    // -EACCES.
    EXPECT_EQ(-EACCES, io.open("/dev/outside", O_RDONLY));

    const int handle = io.open("/dev/mem", O_RDONLY);
    ASSERT_GE(handle, 0);
    unsigned char word[4];
    EXPECT_EQ(-ENOTTY, io.ioctl(handle, 0x2285, word));
    EXPECT_EQ(0, io.close(handle));
    // A handle once closed is no longer known, so closing it again gives -EBADF.
    EXPECT_EQ(-EBADF, io.close(handle));
}

// Reads at an offset and copies through a mapping give the same bytes, wherever the
// range starts within its page.
TEST(LinuxDeviceIoTest, SeekReadAndMapCopyReturnTheRangeAsked)
{
    TempDirectory root;
    const std::string image = pattern(3 * 4096);
    root.file("/dev/mem", image);
    Platform::LinuxPlatform linux(root.path());
    Platform::DeviceIo& io = linux.platform().dev;
    const int handle = io.open("/dev/mem", O_RDONLY);
    ASSERT_GE(handle, 0);

    // The rows start at a page, straddle a page boundary at 4095, cross a boundary from mid-page,
    // and cover the last whole page.
    const struct {
        uint64_t offset;
        size_t length;
    } rows[] = {{0, 16}, {4095, 2}, {4096 + 100, 4096}, {2 * 4096, 4096}};
    for (const auto& row : rows) {
        std::string read(row.length, '\0'), mapped(row.length, '\0');
        EXPECT_EQ(static_cast<long long>(row.length), io.seekRead(handle, row.offset, &read[0], row.length));
        EXPECT_EQ(0, io.mapCopy(handle, row.offset, &mapped[0], row.length));
        EXPECT_EQ(image.substr(row.offset, row.length), read) << row.offset;
        EXPECT_EQ(image.substr(row.offset, row.length), mapped) << row.offset;
    }
    std::string tail(16, '\0');
    // Only 8 bytes remain after the offset, so the read is short and returns 8, not 16.
    EXPECT_EQ(8, io.seekRead(handle, image.size() - 8, &tail[0], 16));
    EXPECT_EQ(-EINVAL, io.mapCopy(handle, 0, &tail[0], 0));
    io.close(handle);
}

TEST(LinuxSharedLibrariesTest, ALibraryInsideTheRootIsLoadedForReal)
{
    TempDirectory root;
    std::ifstream built(QV_SEAM_LIBRARY, std::ios::binary);
    std::stringstream bytes;
    bytes << built.rdbuf();
    root.file("/usr/lib/libqvseam.so.1.0", bytes.str());
    root.link("/usr/lib/libqvseam.so", "libqvseam.so.1.0");
    Platform::LinuxPlatform linux(root.path());
    Platform::SharedLibraries& libraries = linux.platform().libs;

    EXPECT_EQ(nullptr, libraries.open("/usr/lib/libmissing.so"));
    void* library = libraries.open("/usr/lib/libqvseam.so");
    ASSERT_NE(nullptr, library);
    EXPECT_EQ(nullptr, libraries.symbol(library, "qvNoSuchEntry"));
    EXPECT_EQ(nullptr, libraries.symbol(nullptr, "qvSeamAnswer"));
    auto answer = reinterpret_cast<int (*)(int)>(libraries.symbol(library, "qvSeamAnswer"));
    ASSERT_NE(nullptr, answer);
    // qvSeamAnswer returns value*2+1, so 3 gives 7.
    EXPECT_EQ(7, answer(3));
    libraries.close(library);
}

} // namespace
