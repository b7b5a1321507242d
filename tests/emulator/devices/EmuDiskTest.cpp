/*
 * Drives an emulated disk with raw SCSI requests and checks the status and the data or sense bytes
 * it answers. The drive helper builds one fixed drive whose interface and media each case chooses,
 * and request wraps a CDB as a data-in transfer of a given length. Each case gets a fresh disk, so
 * no state carries from one case to the next. The region tests store images at block addresses
 * through storeRegion and read them back with READ(10), checking where stored bytes, per-disk
 * override bytes and unstored zeros fall in the reply.
 */
#include "replies/ReplyBytes.h"

#include "emulator/devices/EmuDisk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ReplyBytes::slice;

Emu::Model::Drive drive(const std::string& interface, const std::string& media)
{
    Emu::Model::Drive d;
    d.id = "d0";
    d.interface = interface;
    d.media = media;
    d.serial = "QVD0001";
    // With 1000000 blocks, LBA 0x000F4240 (1000000) in the past-the-end read is the first block
    // after the last one, and the ATA IDENTIFY case expects the same count little-endian as 0x40,
    // 0x42, 0x0F, 0.
    d.blocks = 1000000;
    // With 4096-byte physical blocks the capacity case expects a logical block length of 0x200
    // (512) and an exponent of 3, since 4096 / 512 = 8 = 2^3.
    d.physicalBlockSize = 4096;
    d.powerOnHours = 0x0102;
    d.wearPct = 7;
    d.wwn = 0x3A5E000000000010ull;
    d.sasAddress = d.wwn + 1;
    return d;
}

Emu::ScsiRequest request(const std::vector<uint8_t>& cdb, uint32_t length)
{
    Emu::ScsiRequest r;
    r.cdb = cdb;
    r.transfer = Emu::Transfer::In;
    r.dataInLength = length;
    return r;
}

TEST(EmuDisk, AnswersHealthCapacityAndAtaRequestsAsItsKindOfDrive)
{
    const struct {
        const char* what;
        const char* interface;
        const char* media;
        std::vector<uint8_t> cdb;
        uint32_t length;
        uint8_t status;
        bool inSense;                  // the expected bytes are sense bytes, else data bytes
        // Where in the chosen buffer the expected bytes begin; 12 in fixed-format sense is where
        // the additional sense code sits.
        size_t offset;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"informational exceptions from parameter 4: the power cycles", "SAS", "HDD",
         {0x4D, 0x00, 0x6F, 0, 0, 0x00, 0x04, 0x01, 0x00, 0}, 256, 0, false, 4, {0x00, 0x04, 0x03, 0x04, 0, 0, 0, 11}},
        {"workload record of a solid-state drive", "SAS", "SSD", {0x4D, 0x00, 0x76, 0, 0, 0, 0, 0x10, 0x00, 0}, 4096, 0, false,
         18, {0x01, 0x02, 0, 0, 0, 0, 0, 0, 0x02, 0xBC}},
        {"no workload record on a hard disk", "SAS", "HDD", {0x4D, 0x00, 0x76, 0, 0, 0, 0, 0x10, 0x00, 0}, 4096, 2, true, 12,
         {0x24, 0x00}},
        {"capacity with eight logical blocks a physical one", "SAS", "HDD", {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0},
         32, 0, false, 8, {0, 0, 2, 0, 0, 3}},
        {"a read past the end", "SAS", "HDD", {0x28, 0, 0x00, 0x0F, 0x42, 0x40, 0, 0, 1, 0}, 512, 2, true, 12, {0x21, 0x00}},
        {"ATA identify through a SATA drive returns the registers", "SATA", "SSD",
         {0x85, 0x09, 0x2E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512, 2, false, 200, {0x40, 0x42, 0x0F, 0}},
        {"and the descriptor sense with the ATA status return", "SATA", "SSD",
         {0x85, 0x09, 0x2E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512, 2, true, 0,
         {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 14, 0x09, 0x0C, 0x01, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x50}},
        {"ATA pass-through to a SAS drive is an invalid operation code", "SAS", "HDD",
         {0x85, 0x09, 0x2E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512, 2, true, 12, {0x20, 0x00}},
    };
    for (const auto& c : cases) {
        Emu::EmuDisk disk(drive(c.interface, c.media));
        Emu::ScsiReply reply;
        // ASSERT rather than EXPECT: a false return means the disk left the command unhandled, and
        // the reply fields then say nothing about it.
        ASSERT_TRUE(disk.scsi(request(c.cdb, c.length), reply)) << c.what;
        EXPECT_EQ(c.status, reply.status) << c.what;
        // slice takes c.expected.size() bytes at c.offset from the data or the sense buffer, so
        // each case checks only the bytes it names.
        EXPECT_EQ(c.expected, slice(c.inSense ? reply.sense : reply.data, c.offset, c.expected.size())) << c.what;
    }
}

TEST(EmuDisk, APageItDoesNotListIsLeftUnhandled)
{
    Emu::EmuDisk disk(drive("SAS", "HDD"));
    Emu::ScsiReply reply;
    // Page 0x89 is missing from the supported-pages list read below, so the disk returns false and
    // leaves the command unhandled rather than answering it with CHECK CONDITION.
    EXPECT_FALSE(disk.scsi(request({0x12, 0x01, 0x89, 0, 0xFF, 0}, 255), reply));
    EXPECT_TRUE(disk.scsi(request({0x12, 0x01, 0x00, 0, 0xFF, 0}, 255), reply));
    // The supported-pages list starts at byte 4, after the page header.
    EXPECT_EQ(std::vector<uint8_t>({0x00, 0x80, 0x83, 0xB1}), slice(reply.data, 4, 4));
}

// Two disks share one stored image; each reads its own byte laid over it, wherever a read
// starts or ends, and blocks around the region read as zeros.
TEST(EmuDisk, ASharedRegionReadsBackWithEachDisksOwnBytes)
{
    int built = 0;
    Emu::EmuDisk::SharedBytes image;
    // build counts its calls but makes the 1024-byte image only on the first, so both disks hold
    // the same shared vector; byte i is i % 251 + 1, which is never zero and so never mistaken for
    // an unstored block.
    const auto build = [&] {
        ++built;
        if (!image) {
            std::vector<uint8_t> bytes(1024);
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<uint8_t>(i % 251 + 1);
            image = std::make_shared<const std::vector<uint8_t>>(bytes);
        }
        return image;
    };
    Emu::EmuDisk first(drive("SAS", "HDD"));
    Emu::EmuDisk second(drive("SAS", "HDD"));
    // The 1024-byte image spans LBAs 100 and 101; first overrides region bytes 0 and 700 with 0xA0
    // and 0xA7, second only byte 0 with 0xB0.
    first.storeRegion(100, build, {{0, 0xA0}, {700, 0xA7}});
    second.storeRegion(100, build, {{0, 0xB0}});
    // Reading LBA 99 for two blocks, offset 510 gives the last two bytes of the unstored block 99
    // (0, 0), then region byte 0 overlaid as 0xA0, then region bytes 1 and 2 as 2 and 3; at LBA
    // 101, offset 187 is region byte 699, so 0xA7 follows at region byte 700.
    const struct {
        const char* what;
        Emu::EmuDisk& disk;
        uint8_t lba;
        uint8_t blocks;
        size_t offset;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"a read across the region's start", first, 99, 2, 510, {0, 0, 0xA0, 2, 3}},
        {"the other disk's own byte at the start", second, 100, 1, 0, {0xB0, 2, 3}},
        {"an own byte inside a later block", first, 101, 1, 187, {699 % 251 + 1, 0xA7, 701 % 251 + 1}},
        {"the same place on the disk without one", second, 101, 1, 188, {700 % 251 + 1}},
        {"past the region's end", first, 101, 2, 510, {1022 % 251 + 1, 1023 % 251 + 1, 0, 0}},
    };
    for (const auto& c : cases) {
        Emu::ScsiReply reply;
        // The LBA goes in CDB byte 5 and the block count in byte 8, enough for these small
        // numbers; the data-in length is 512 bytes a block.
        ASSERT_TRUE(c.disk.scsi(request({0x28, 0, 0, 0, 0, c.lba, 0, 0, c.blocks, 0}, 512u * c.blocks), reply)) << c.what;
        ASSERT_EQ(0, reply.status) << c.what;
        // A read that runs into the unstored block 102 must still return full blocks, filled with
        // zeros.
        ASSERT_EQ(512u * c.blocks, reply.data.size()) << c.what;
        EXPECT_EQ(c.expected, slice(reply.data, c.offset, c.expected.size())) << c.what;
    }
    // Once a disk, not once a read.
    EXPECT_EQ(2, built);
}

// Regions that overlap read as laid in block order: a later region covers an earlier one (its
// own bytes included) where they meet, the earlier one shows again past the later's end. The
// reply is one that held a read of other bytes before: none of them may show through.
TEST(EmuDisk, OverlappingRegionsReadInBlockOrderIntoAReusedReply)
{
    const auto filled = [](size_t length, uint8_t value) {
        // Each call makes a new vector of length bytes all equal to value, so a probed byte shows
        // which region it came from.
        return [length, value] { return std::make_shared<const std::vector<uint8_t>>(length, value); };
    };
    Emu::EmuDisk disk(drive("SAS", "HDD"));
    // The region at 10 spans LBAs 10 to 12, with own bytes at region offsets 600 and 1100, which
    // fall in LBAs 11 and 12; the region at 11 covers LBA 11 alone; the region at 20 lies outside
    // the second read.
    disk.storeRegion(10, filled(3 * 512, 0x11), {{600, 0xA6}, {1100, 0xAB}});
    disk.storeRegion(11, filled(512, 0x22));
    disk.storeRegion(20, filled(4 * 512, 0x33));
    Emu::ScsiReply reply;
    // This first read fills the reply with 0x33, so the second read over LBAs 9 to 13 must
    // overwrite every byte; LBAs 9 and 13 lie outside every region and must read as 0, not 0x33.
    ASSERT_TRUE(disk.scsi(request({0x28, 0, 0, 0, 0, 20, 0, 0, 4, 0}, 4 * 512), reply));
    ASSERT_EQ(std::vector<uint8_t>(4 * 512, 0x33), reply.data);
    ASSERT_TRUE(disk.scsi(request({0x28, 0, 0, 0, 0, 9, 0, 0, 5, 0}, 5 * 512), reply));
    ASSERT_EQ(5u * 512, reply.data.size());
    const struct {
        const char* what;
        size_t offset;
        uint8_t expected;
    } probes[] = {
        {"the gap before the regions", 0, 0},
        {"the gap's last byte", 511, 0},
        {"the first region", 512, 0x11},
        {"the later region over the earlier", 1024, 0x22},
        {"an own byte of the earlier under the later", 512 + 600, 0x22},
        {"the earlier past the later's end", 1536, 0x11},
        {"an own byte past the later's end", 512 + 1100, 0xAB},
        {"the gap after the regions", 2048, 0},
        {"the read's last byte", 5 * 512 - 1, 0},
    };
    // Offset 512 + 600 lies in LBA 11, where the later region covers the earlier one, so 0x22
    // hides own byte 0xA6; 512 + 1100 lies in LBA 12, past the later region, so own byte 0xAB
    // shows.
    for (const auto& p : probes)
        EXPECT_EQ(p.expected, reply.data[p.offset]) << p.what;
}

} // namespace
