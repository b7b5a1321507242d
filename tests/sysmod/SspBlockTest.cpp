/*
 * Checks how SspBlock lays a SCSI request out in a raw byte block whose header length is given to
 * its constructor. It tests where the CDB length, CDB, flags, data length and outgoing data land,
 * how directions map to flag values, how far sense bytes are copied, and how the response length
 * is read. Each test builds a request with scsiRequest from the shared support header over local
 * vectors, then checks raw bytes through hexOf and little32.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/SspBlock.h"
#include "tests/sysmod/SysmodTestSupport.h"

#include <vector>

using namespace Interface::SysMod::Command;

namespace {

// The same request in a control node's block (20-byte header) and in an aacraid carrier
// (28-byte header): every field eight bytes further in the carrier.
TEST(SspBlockTest, TheRequestLandsAtTheOffsetsOfItsHeader)
{
    // Ten CDB bytes, but 16 are checked at cdbAt: the six bytes after the CDB must stay at the
    // block's zero fill.
    const uint8_t cdb[10] = {0x2A, 0, 0, 0, 0, 0x10, 0, 0, 1, 0};
    const struct {
        size_t header;
        size_t cdbLength, cdbAt, flags, dataLength, data;
    } rows[] = {
        {20, 40, 44, 60, 88, 360},
        {28, 48, 52, 68, 96, 368},
    };
    for (const auto& row : rows) {
        std::vector<uint8_t> data(4, 0x61), sense(32), block(400, 0);
        const SCSIRequest request = scsiRequest(cdb, sizeof cdb, DIRECTION_OUT, data, sense);
        // WRITE is expected to store the same flag value, 2, that flags(DIRECTION_OUT) gives
        // below.
        SspBlock(block.data(), row.header).putRequest(request, SspBlock::WRITE);
        EXPECT_EQ(10, block[row.cdbLength]) << row.header;
        EXPECT_EQ("2A000000001000000100000000000000", hexOf(block, row.cdbAt, 16)) << row.header;
        EXPECT_EQ(2u, little32(block, row.flags)) << row.header;
        EXPECT_EQ(4u, little32(block, row.dataLength)) << row.header;
        // Five bytes are read so the fifth proves the copy stops at the four-byte data length.
        EXPECT_EQ("6161616100", hexOf(block, row.data, 5)) << row.header;
    }
}

TEST(SspBlockTest, OnlyARequestThatSendsDataCopiesIt)
{
    const uint8_t cdb[6] = {0x12, 0, 0, 0, 4, 0};
    for (uint32_t direction : {DIRECTION_IN, DIRECTION_NONE, DIRECTION_OUT, DIRECTION_BOTH}) {
        std::vector<uint8_t> data(4, 0x61), sense(32), block(400, 0);
        const SCSIRequest request = scsiRequest(cdb, sizeof cdb, direction, data, sense);
        SspBlock(block.data(), 20).putRequest(request, SspBlock::flags(direction));
        const bool sends = direction == DIRECTION_OUT || direction == DIRECTION_BOTH;
        // Data that is not sent leaves the zero-filled block as it was at 360, the data offset for
        // a 20-byte header.
        EXPECT_EQ(sends ? "61616161" : "00000000", hexOf(block, 360, 4)) << direction;
    }
}

TEST(SspBlockTest, FlagsFollowTheDirection)
{
    const struct {
        uint32_t direction;
        uint32_t flags;
    } rows[] = {
        {DIRECTION_IN, 1}, {DIRECTION_OUT, 2}, {DIRECTION_BOTH, 3}, {DIRECTION_NONE, 4}, {0xEE, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.flags, SspBlock::flags(row.direction)) << row.direction;
}

// The sense comes out only when the block says it holds some, and never beyond the length
// asked, the request's room or the 256-byte response area.
TEST(SspBlockTest, SenseIsCopiedWithinEveryBound)
{
    const struct {
        const char* name;
        uint8_t present;
        uint32_t length;
        size_t room;
        uint32_t copied;
    } rows[] = {
        {"present, the length asked", 2, 18, 32, 18},
        {"present, the request's room", 2, 40, 32, 32},
        {"present, the response area", 2, 300, 400, 256},
        {"not present", 1, 18, 32, 0},
        {"no room", 2, 18, 0, 0},
    };
    for (const auto& row : rows) {
        std::vector<uint8_t> block(400, 0), data, sense(row.room, 0xEE);
        // With a 28-byte header, 104 is the byte that says whether sense is held (2 yes, 1 no),
        // and the sense area starts at 108.
        block[104] = row.present;
        // A repeating 0x70..0x77 pattern, so sense[0] == 0x70 shows the copy starts at the area's
        // first byte.
        for (size_t i = 0; i < 256; ++i)
            block[108 + i] = static_cast<uint8_t>(0x70 + i % 8);
        const uint8_t cdb[6] = {0x03, 0, 0, 0, 18, 0};
        const SCSIRequest request = scsiRequest(cdb, sizeof cdb, DIRECTION_NONE, data, sense);
        // Expected count is the smallest of the length asked, the request's room and 256, or 0
        // when absent: 300 asked with 400 room gives 256.
        EXPECT_EQ(row.copied, SspBlock(block.data(), 28).copySense(request, row.length)) << row.name;
        if (row.room > row.copied) {
            // The first byte past the copied count must keep its 0xEE fill, proving nothing is
            // written beyond it.
            EXPECT_EQ(0xEE, sense[row.copied]) << row.name;
        }
        if (row.copied != 0) {
            EXPECT_EQ(0x70, sense[0]) << row.name;
        }
    }
}

TEST(SspBlockTest, TheResponseLengthIsReadMostSignificantByteFirst)
{
    std::vector<uint8_t> block(400, 0);
    block[98] = 0x01;
    block[99] = 0x02;
    // Bytes 98 and 99 are read as 0x01 then 0x02, giving 0x0102 (258), not 0x0201.
    EXPECT_EQ(0x0102u, SspBlock(block.data(), 20).responseLength());
}

} // namespace
