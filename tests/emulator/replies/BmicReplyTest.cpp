/*
 * Tests BmicReply, which lays out a named reply structure as bytes and writes members by path,
 * with dotted sub-members and [n] indices, least significant byte first. Texts, single bits, a
 * reply grown past its structure, and the process ending on unknown names are each checked against
 * byte runs read back through ReplyBytes.
 */
#include "emulator/replies/BmicReply.h"

#include "ReplyBytes.h"

#include <gtest/gtest.h>

namespace {

using Emu::BmicReply;

// Reads count bytes of the reply from offset, or returns an empty run if they would reach past the
// end.
std::vector<uint8_t> at(const BmicReply& r, size_t offset, size_t count)
{
    return ReplyBytes::slice(r.bytes(), offset, count);
}

TEST(BmicReply, MembersAreWrittenByPathLeastSignificantByteFirst)
{
    const struct {
        const char* structure;
        const char* path;
        uint64_t value;
        size_t offset;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"IDENTIFY_CONTROLLER", "dwTotalStructureLength", 0x00000260, 196, {0x60, 0x02, 0x00, 0x00}},
        {"IDENTIFY_CONTROLLER", "wMaximumPhysicalDevicesSupported", 0x0100, 156, {0x00, 0x01}},
        {"IDENTIFY_CONTROLLER", "pbBigDrivePresentMap[3]", 0x81, 57, {0x81}},
        {"PHYSICAL_DRIVE_STATUS", "wPHYToAttachedDeviceIndex[2]", 0xBEEF, 712, {0xEF, 0xBE}},
        {"PHYSICAL_DRIVE_STATUS", "qwRISStartingLBA", 0x0102030405060708ull, 130, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"SENSE_BUS_PARAMETERS", "alarmData.bValidAlarmBits", 0x0B, 109, {0x0B}},
        {"SUBSYSTEM_PARAMETERS", "additionalExternalPortInfo[1].bConnectionNumber", 5, 964 + 32 + 8, {5}},
        {"KEY_RECORDS", "record[7].wKeyStatus", 0x0010, 4 + 7 * 130 + 128, {0x10, 0x00}},
    };
    // Each case writes one value, compares the bytes at the expected offset, then reads the value
    // back through get. Offsets of indexed members are written as a base plus the index times a
    // record size plus a member offset.
    for (const auto& c : cases) {
        BmicReply r(c.structure);
        r.set(c.path, c.value);
        EXPECT_EQ(c.bytes, at(r, c.offset, c.bytes.size())) << c.path;
        EXPECT_EQ(c.value, r.get(c.path)) << c.path;
    }
}

TEST(BmicReply, TextsFillTheirFieldAndBitsCountFromTheFirstByte)
{
    BmicReply r("PHYSICAL_DRIVE_STATUS");
    r.setText("sDriveFirmwareRevision", "A1");
    r.setText("sPhysicalPort", "1I2E", '\0');
    r.setText("sMultiPathPort1", "", '\0');
    r.setBit("dwRPM", 9);
    // With no fill given, "A1" is padded with spaces to the field's 8 bytes.
    EXPECT_EQ(std::vector<uint8_t>({'A', '1', ' ', ' ', ' ', ' ', ' ', ' '}), at(r, 92, 8));
    // Only "1I" of "1I2E" lands, and the byte after it stays zero.
    EXPECT_EQ(std::vector<uint8_t>({'1', 'I', 0}), at(r, 112, 3));
    // Bits count from bit 0 of the first byte: 9/8 gives byte 1 and 9%8 gives bit 1, so 0x02
    // appears at offset 117.
    EXPECT_EQ(std::vector<uint8_t>({0x00, 0x02, 0x00, 0x00}), at(r, 116, 4));
}

TEST(BmicReply, AGrownReplyKeepsTheStructureAndHoldsBytesAtItsTail)
{
    // Asking for 1088 bytes keeps the structure at 1024 and adds 64 bytes of tail.
    BmicReply r("LOGICAL_DRIVE_CONFIG", 1024 + 64);
    EXPECT_EQ(1024u, r.fixedSize());
    ASSERT_EQ(1088u, r.size());
    r.set("wOffsetToExtendedDriveAssignmentMap", 1024).setAt(1024, {0xFF, 0x01});
    // The offset member set to 1024 reads 0x00, 0x04 at 250, least significant byte first. The
    // tail byte after the two that were written stays zero.
    EXPECT_EQ(std::vector<uint8_t>({0x00, 0x04}), at(r, 250, 2));
    EXPECT_EQ(std::vector<uint8_t>({0xFF, 0x01, 0x00}), at(r, 1024, 3));
    // Never smaller than the structure, and nothing is written past the end.
    EXPECT_EQ(512u, BmicReply("NOTIFY_ON_EVENT", 100).size());
    // A four-byte write starting two bytes before the end leaves the size at 1088.
    r.setAt(1086, {1, 2, 3, 4});
    EXPECT_EQ(1088u, r.size());
}

TEST(BmicReplyDeathTest, AnUnknownStructureOrPathEndsTheProcessNamingIt)
{
    // EXPECT_DEATH runs each statement in a child process and matches its error output against the
    // name. Each message must therefore contain the bad structure, member or indexed member. Index
    // 16 is refused, while index 3 is accepted in the first test.
    EXPECT_DEATH(BmicReply("NO_SUCH_REPLY"), "NO_SUCH_REPLY");
    EXPECT_DEATH(BmicReply("IDENTIFY_CONTROLLER").set("wNoSuchMember", 1), "wNoSuchMember");
    EXPECT_DEATH(BmicReply("IDENTIFY_CONTROLLER").set("pbBigDrivePresentMap[16]", 1), "pbBigDrivePresentMap");
    EXPECT_DEATH(BmicReply("IDENTIFY_CONTROLLER").set("sProductID", 1), "sProductID");
    EXPECT_DEATH(BmicReply("SENSE_BUS_PARAMETERS").set("alarmData.bNothing", 1), "bNothing");
}

} // namespace
