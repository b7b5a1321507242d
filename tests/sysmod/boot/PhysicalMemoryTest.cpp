/*
 * Checks ReadPhysicalMemory against an emulated /dev/mem whose target holds a 128 KiB BIOS image
 * at 0xE0000 and a 128 KiB option image at 0xC0000. The emulated kernel's log shows whether each
 * range was read at an offset or mapped, and the returned bytes are compared with the image at the
 * same offset. A second case passes malformed arguments and expects them refused before any kernel
 * call.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/OsNode.h"
#include "tests/sysmod/support/RootedMachine.h"

#include <cstdint>

namespace {

// Builds bytes that differ by position and by seed, so a copy from the wrong offset or the wrong
// image fails the comparison. The i / 256 term breaks the 256-byte period of i * 31: with seed 3,
// byte 0 is 3 and byte 256 is 7940 mod 256 = 4.
std::vector<uint8_t> pattern(size_t length, uint8_t seed)
{
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + seed + i / 256);
    return bytes;
}

// The BIOS area is read at an offset; any other range is copied through a mapping.
TEST(PhysicalMemoryTest, TheBiosAreaIsReadAndOtherRangesAreMapped)
{
    RootedMachine server;
    const std::vector<uint8_t> bios = pattern(0x20000, 3), option = pattern(0x20000, 9);
    server.node("/dev/mem", Emu::NodeKind::Memory)->memoryAt(0xE0000, bios).memoryAt(0xC0000, option);
    const struct {
        uint64_t address;
        uint64_t size;
        const char* op;
    } rows[] = {
        {0xF0000, 0x10000, "read"},
        {0xE0000, 16, "read"},
        {0xFFFFF, 1, "read"},
        {0xDFFFF, 2, "map"},
        {0xFFFFF, 2, "map"},
        {0xD0000, 16, "map"},
    };
    for (const auto& row : rows) {
        server.kernel().clearLog();
        std::vector<uint8_t> buffer(row.size, 0xEE);
        const bool inBios = row.address >= 0xE0000;
        const bool copied = ReadPhysicalMemory(row.address, buffer.data(), row.size);
        const std::vector<Emu::LogEntry> log = server.kernel().log();
        // Every row, whether the copy succeeds or fails, must open, make exactly one read or map,
        // and close.
        ASSERT_EQ(3u, log.size()) << std::hex << row.address;
        EXPECT_EQ("open", log[0].op);
        EXPECT_EQ(row.op, log[1].op) << std::hex << row.address;
        EXPECT_EQ("close", log[2].op);
        // 0xDFFFF + 2 crosses from the option image into the BIOS image, and 0xFFFFF + 2 ends at
        // 0x100001.
        if (row.address == 0xDFFFF || row.address + row.size > 0x100000) {
            EXPECT_FALSE(copied); // the range runs past the memory the target holds
            continue;
        }
        ASSERT_TRUE(copied) << std::hex << row.address;
        const std::vector<uint8_t>& image = inBios ? bios : option;
        // For the row 0xF0000 of 0x10000 bytes, start is 0x10000, so the buffer must equal the
        // second half of the BIOS image.
        const uint64_t start = row.address - (inBios ? 0xE0000 : 0xC0000);
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + start, image.begin() + start + row.size), buffer);
    }
    EXPECT_EQ(0u, server.kernel().openHandles());
}

// Zero length, a range whose end wraps past UINT64_MAX and a null buffer are refused without a
// kernel call, as the empty log shows.
TEST(PhysicalMemoryTest, EmptyWrappingOrUnreachableRangesAreRefused)
{
    RootedMachine server;
    uint8_t buffer[16];
    EXPECT_FALSE(ReadPhysicalMemory(0xF0000, buffer, 0));
    EXPECT_FALSE(ReadPhysicalMemory(UINT64_MAX - 4, buffer, 16));
    EXPECT_FALSE(ReadPhysicalMemory(0xF0000, nullptr, 16));
    EXPECT_TRUE(server.kernel().log().empty());
    EXPECT_FALSE(ReadPhysicalMemory(0xF0000, buffer, 16)); // no /dev/mem on this machine
}

} // namespace
