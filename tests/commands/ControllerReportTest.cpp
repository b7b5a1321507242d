/*
 * Exercises SCSI report, buffer-image and maintenance commands against a RecordingScsiDevice that
 * replays scripted fixture replies in order and gives its otherwise reply once they run out.
 * Assertions compare the CDBs sent, the entries iterated from a command, and what the command
 * copies into caller-owned lists, maps and words. The cases cover two-step list reads, bounded
 * rereads of a buffer image, record limits on host attributes, and writes that poll the device
 * under a fake clock, which keeps sleeps from taking real time.
 */
#include "FixtureReplies.h"

#include "commands/BigEndian.h"
#include "commands/ControllerMaintenance.h"
#include "commands/HostAttributeCommands.h"
#include "commands/LunReports.h"
#include "commands/ReadSOB.h"
#include "common/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::fixtureBytes;
using TestSupport::fixtureReply;
using TestSupport::hexOf;
using TestSupport::RecordingScsiDevice;

namespace {

// The width must match the entry type's size, because each entry's address is reinterpreted as raw
// bytes and dumped as hex.
template <typename Command>
std::vector<std::string> entriesOf(const Command& command, std::size_t width)
{
    std::vector<std::string> entries;
    for (auto it = command.begin(); it != command.end(); ++it)
        entries.push_back(hexOf(reinterpret_cast<const std::uint8_t*>(&*it), width));
    return entries;
}

struct LunCase {
    const char* name;
    // An empty vector means the first send already falls to the device's otherwise reply.
    std::vector<const char*> replies; // lun-reports fixtures, in order; none left: failed transfer
    bool result;
    std::vector<std::string> cdbs;
    std::vector<std::string> entries;
};

} // namespace

TEST(ControllerReportTest, LogicalLunListsAreReadInTwoStepsAndRecountedWithinTheBuffer)
{
    // CDB of the first read, shared by every case; the second read's CDB differs only in the bytes
    // that carry the allocation length.
    const std::string header = "C2 00 00 00 00 00 00 00 00 08 00 00";
    const LunCase cases[] = {
        {"two entries", {"logical-header", "logical-list"}, true,
         {header, "C2 00 00 00 00 00 00 00 00 18 00 00"},
         {"00 00 40 00 00 00 00 00", "01 00 40 00 00 00 00 00"}},
        {"second list grew", {"logical-header", "logical-list-overlong"}, true,
         {header, "C2 00 00 00 00 00 00 00 00 18 00 00"},
         {"00 00 40 00 00 00 00 00", "01 00 40 00 00 00 00 00"}},
        {"second list empty", {"logical-header", "logical-list-empty"}, true,
         {header, "C2 00 00 00 00 00 00 00 00 18 00 00"}, {}},
        {"wrong format", {"wrong-format"}, false, {header}, {}},
        {"second read fails", {"logical-header"}, true, {header, "C2 00 00 00 00 00 00 00 00 18 00 00"}, {}},
        // 0xFFFFFFF0 + 8 bytes are not allocated: the read asks for 65,536 entries at most.
        {"huge list", {"huge-header"}, true, {header, "C2 00 00 00 00 00 00 08 00 08 00 00"}, {}},
    };
    // Once a case's fixtures are used up, each further send gets a check condition with sense key
    // 4, so a case with one fixture sees its second read fail.
    for (const LunCase& c : cases) {
        RecordingScsiDevice device;
        TestSupport::scriptFixtures(device, "lun-reports", c.replies);
        device.otherwise = TestSupport::checkCondition({0x70, 0, 0x04});
        ReportLogicalLuns command;
        // Both send results are expected: false for the wrong format after a single read, and true
        // for a failed second read, which leaves no entries.
        EXPECT_EQ(c.result, command.send(device)) << c.name;
        EXPECT_EQ(c.cdbs, device.cdbs()) << c.name;
        // "second list grew" still yields two entries, since entries are counted only within the
        // buffer sized from the header read.
        EXPECT_EQ(c.entries, entriesOf(command, 8)) << c.name;
    }
}

TEST(ControllerReportTest, ASecondTransferThatFailsStillReachesTheStatus)
{
    RecordingScsiDevice device;
    device.script(fixtureReply("lun-reports", "logical-header"));
    device.otherwise = TestSupport::checkCondition({0x70, 0, 0x04});
    ReportLogicalLuns command;
    // send succeeds on a failed second read, yet execute reports false and the sense key from the
    // check condition, 4, is kept.
    EXPECT_FALSE(command.execute(device));
    EXPECT_EQ(4, command.getSenseKey());
}

TEST(ControllerReportTest, ExtendedAndPhysicalListsKeepWholeEntries)
{
    RecordingScsiDevice device;
    TestSupport::scriptFixtures(device, "lun-reports", {"extended-header", "extended-list"});
    ReportLogicalLunsEx extended;
    EXPECT_TRUE(extended.execute(device));
    // 50 / 24: two entries, the two bytes left over ignored.
    EXPECT_EQ((std::vector<std::string>{
                  "00 00 40 00 00 00 00 00 60 AB 0C 00 00 00 00 05 00 00 00 00 00 00 00 00",
                  "01 00 40 00 00 00 00 00 60 AB 0C 00 00 00 00 06 00 00 00 00 00 00 00 00"}),
              entriesOf(extended, 24));
    // Seen through the base class, the extended command yields no 8-byte entries; its 24-byte
    // entries are reached only through its own iterators.
    EXPECT_TRUE(static_cast<const ReportLogicalLuns&>(extended).begin() ==
                static_cast<const ReportLogicalLuns&>(extended).end());

    TestSupport::scriptFixtures(device, "lun-reports", {"physical-header", "physical-list"});
    ReportPhysicalLunsType2 physical;
    EXPECT_TRUE(physical.execute(device));
    EXPECT_EQ((std::vector<std::string>{
                  "00 00 00 00 00 00 00 00 50 4C 55 4D 00 00 00 01 00 00 05 01 00 00 00 00"}),
              entriesOf(physical, 24));
    EXPECT_EQ("C3 02 00 00 00 00 00 00 00 20 00 00", device.sent.back().cdb);
}

// Each case fixes how many reads happen and the buffer length kept afterwards; any rejected size
// or failed read leaves the length at 0.
TEST(ControllerReportTest, BufferImageIsReadUntilItsSizeAgreesWithinBounds)
{
    struct Case {
        const char* name;
        std::vector<const char*> replies;
        bool result;
        std::size_t reads;
        std::uint32_t keptLength;
    };
    const Case cases[] = {
        {"same size twice", {"first", "whole"}, true, 2, 2048},
        {"big-endian image", {"marked-first", "marked-whole"}, true, 2, 2048},
        {"size below its own word", {"too-small"}, false, 1, 0},
        {"size beyond the CDB", {"too-large"}, false, 1, 0},
        {"second read fails", {"first"}, false, 2, 0},
    };
    for (const Case& c : cases) {
        RecordingScsiDevice device;
        TestSupport::scriptFixtures(device, "read-sob", c.replies);
        device.otherwise = TestSupport::checkCondition({0x70, 0, 0x04});
        ReadSOB command;
        EXPECT_EQ(c.result, command.send(device)) << c.name;
        EXPECT_EQ(c.reads, device.sent.size()) << c.name;
        EXPECT_EQ(c.keptLength, command.getBufferLength()) << c.name;
    }
}

TEST(ControllerReportTest, BufferImageConvertsAMarkedReplyToHostOrder)
{
    RecordingScsiDevice device;
    TestSupport::scriptFixtures(device, "read-sob", {"marked-first", "marked-whole"});
    ReadSOB command;
    ASSERT_TRUE(command.execute(device));
    // The second read asks for 00 08 00 in the length bytes, 0x0800 = 2048, the size stated by the
    // first reply.
    EXPECT_EQ("3C 05 00 00 00 00 00 08 00 00", device.sent[1].cdb);
    // The size word at offset 8 and the last word at 2044 read correctly in host order only if the
    // marked reply was converted.
    EXPECT_EQ(2048u, ByteOrder::readHost32(command.getBuffer() + 8));
    EXPECT_EQ(0x0102u, ByteOrder::readHost32(command.getBuffer() + 2044));
}

TEST(ControllerReportTest, BufferImageGivesUpOnAControllerThatNeverAgrees)
{
    RecordingScsiDevice device;
    // Each reply names a size 4 bytes larger than the one asked for.
    device.onSend = [&device]() {
        std::vector<std::uint8_t> reply(device.sent.back().dataLength, 0);
        std::uint32_t next = device.sent.back().dataLength + 4;
        std::memcpy(reply.data() + 8, &next, sizeof next);
        device.script(TestSupport::replyWithData(reply));
    };
    ReadSOB command;
    EXPECT_FALSE(command.send(device));
    // One first read plus MAX_SIZE_READS rereads, after which the command gives up and holds no
    // buffer.
    EXPECT_EQ(1u + ReadSOB::MAX_SIZE_READS, device.sent.size());
    EXPECT_EQ(nullptr, command.getBuffer());
}

TEST(ControllerReportTest, HostReportsTakeRecordsWithinTheirLimits)
{
    struct Case {
        const char* fixture;
        std::uint32_t headerWord;
        std::size_t records;
        std::string firstRecord;
    };
    // "many" is capped at 127 records, and for "length-2" the header word must still be written as
    // 0.
    const Case cases[] = {
        {"two-records", 0x12345678, 2,
         "01 80 48 4F 53 54 2D 30 30 31 70 6C 75 6D 65 78 2D 68 6F 73 74 2D 30 30 30 31 0A 0B 0C 0D 00"},
        {"length-4", 9, 0, ""},
        {"length-2", 0, 0, ""},
        {"many", 0, 127, ""},
    };
    for (const Case& c : cases) {
        RecordingScsiDevice device;
        device.script(fixtureReply("host-attributes", c.fixture));
        Common::list<HostAttributeRecord> records;
        records.push_back(HostAttributeRecord()); // cleared by the send
        // 0xFFFFFFFF is a sentinel, so a header word of 0 can be told apart from one that was
        // never written.
        std::uint32_t headerWord = 0xFFFFFFFF;
        ReportHostAttributes command(&records, &headerWord);
        EXPECT_TRUE(command.execute(device)) << c.fixture;
        EXPECT_EQ(c.headerWord, headerWord) << c.fixture;
        EXPECT_EQ(c.records, records.size()) << c.fixture;
        if (!c.firstRecord.empty()) {
            // Compares the whole raw struct, so every byte of the first record, padding included,
            // must match the fixture.
            EXPECT_EQ(c.firstRecord, hexOf(reinterpret_cast<const std::uint8_t*>(&*records.begin()),
                                           sizeof(HostAttributeRecord)))
                << c.fixture;
        }
    }
}

TEST(ControllerReportTest, HostModesAndAccessListStayWithinTheReply)
{
    RecordingScsiDevice device;
    device.script(fixtureReply("host-modes", "two-modes"));
    Common::map<unsigned char, std::string> modes;
    std::uint32_t headerWord = 0;
    ReportHostModes modeRead(&modes, &headerWord);
    EXPECT_TRUE(modeRead.execute(device));
    EXPECT_EQ(2u, headerWord);
    ASSERT_EQ(2u, modes.size());
    // Modes land in the map keyed by their mode byte, 5 and 7 here.
    EXPECT_EQ("LINUX-CLUSTER-01", modes[5]);
    EXPECT_EQ("VELTRA", modes[7]);

    device.script(fixtureReply("acl", "many"));
    std::uint8_t flag = 0;
    Common::list<AclEntry> entries;
    SSP1ReportACL aclRead(&flag, &entries);
    EXPECT_TRUE(aclRead.execute(device));
    EXPECT_EQ(1, flag);
    ASSERT_EQ(64u, entries.size());
    // Checks that the entry's two 8-byte fields come from different places in the reply and are
    // not swapped.
    EXPECT_EQ("11 12 13 14 15 16 17 18", hexOf(entries.begin()->entryBytes32to39, 8));
    EXPECT_EQ("01 02 03 04 05 06 07 08", hexOf(entries.begin()->entryBytes24to31, 8));
    Common::list<AclEntry>::iterator last = entries.end();
    --last;
    EXPECT_EQ("77 77 77 77 77 77 77 77", hexOf(last->entryBytes32to39, 8));
}

TEST(ControllerReportTest, MaintainedRecordsMatchTheParameterLength)
{
    struct Case {
        unsigned records;
        std::uint32_t parameterLength;
    };
    // More than 127 records: the list carries 127 and says so, with no empty records after them.
    const Case cases[] = {{0, 28}, {2, 108}, {130, 28 + 127 * 40}};
    for (const Case& c : cases) {
        Common::list<HostAttributeRecord> records;
        for (unsigned i = 0; i < c.records; ++i) {
            HostAttributeRecord record = {};
            record.recordByte0 = static_cast<std::uint8_t>(i + 1);
            record.recordByte1 = 0x55; // not sent
            record.recordFlag = true;
            record.recordBytes8to15[0] = 0xA0;
            record.recordBytes32to35[0] = 0xEE; // not sent
            records.push_back(record);
        }
        RecordingScsiDevice device;
        MaintainHostAttributes command(&records, "SECOND-ID-LONG", 0x01020304);
        command.setIdentifier("HOST1");
        EXPECT_TRUE(command.execute(device)) << c.records;
        const TestSupport::SentScsi& sent = device.sent[0];
        EXPECT_EQ(c.parameterLength, sent.dataLength) << c.records;
        std::uint8_t length[4];
        ByteOrder::writeBigEndian32(length, c.parameterLength);
        // The length in the CDB is big-endian, built here with writeBigEndian32 to match.
        EXPECT_EQ("87 19 00 00 00 00 00 00 00 00 " + hexOf(length, 4) + " 00 00", sent.cdb) << c.records;
        // Only the 28-byte header is compared; the identifier comes from setIdentifier, and the
        // second identifier argument is longer than the space it gets.
        EXPECT_EQ("00 00 00 00 48 4F 53 54 31 00 00 00 53 45 43 4F 4E 44 2D 49 00 00 00 00 01 02 03 04",
                  hexOf(sent.dataOut.data(), 28))
            << c.records;
        if (c.records > 0) {
            // In the first record, byte 0 is i + 1 and the second byte holds 0x80 rather than
            // recordByte1's 0x55; byte 32 of the record stays 0.
            EXPECT_EQ("01 80 00 00 00 00 00 00 A0", hexOf(sent.dataOut.data() + 28, 9)) << c.records;
            EXPECT_EQ(0, sent.dataOut[28 + 32]) << c.records;
        }
    }
}

TEST(ControllerReportTest, ConfigurationWritesWaitForTheDeviceAndSendTheSameBytesTwice)
{
    Common::FakeClock clock;
    Common::ScopedClock installed(clock);
    std::uint8_t configuration[ReadSwitchConfiguration::CONFIGURATION_LENGTH] = {};
    configuration[2] = 0x34; // host order: 0x1234
    configuration[3] = 0x12;
    RecordingScsiDevice device;
    device.script(TestSupport::ScriptedReply());
    // Only the first send succeeds; every later one returns sense key 2, so the write keeps
    // polling.
    device.otherwise = TestSupport::checkCondition({0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x04, 0x01});
    WriteSwitchConfiguration write(configuration);
    EXPECT_TRUE(write.execute(device));
    // 121 sends and 240,000 ms of sleep under the fake clock, ending on a 6-byte all-zero CDB.
    EXPECT_EQ(121u, device.sent.size());
    EXPECT_EQ("00 00 00 00 00 00", device.sent.back().cdb);
    EXPECT_EQ(240000u, clock.sleptMilliseconds());
    // The host-order 0x1234 set above goes out as 12 34.
    EXPECT_EQ(0x12, device.sent[0].dataOut[2]);
    EXPECT_EQ(0x34, device.sent[0].dataOut[3]);

    device.sent.clear();
    device.otherwise = TestSupport::ScriptedReply();
    EXPECT_TRUE(write.execute(device));
    // With every reply good, one write and one poll are sent, and the bytes are still 12 34, so
    // converting for the send left the caller's array in host order.
    EXPECT_EQ(2u, device.sent.size());
    EXPECT_EQ(0x12, device.sent[0].dataOut[2]);

    std::uint8_t serial[ReadChassisSerialNumber::SERIAL_LENGTH] = {'C', 'H', '1'};
    WriteChassisSerialNumber serialWrite(serial);
    device.sent.clear();
    device.script(TestSupport::ScriptedReply());
    device.otherwise = TestSupport::checkCondition({0x70, 0, 0x02});
    unsigned long long before = clock.sleptMilliseconds();
    EXPECT_TRUE(serialWrite.execute(device));
    EXPECT_EQ(60u, device.sent.size());
    // 60 sends, and 61 pauses of 500 ms, measured from the clock's total before this write.
    EXPECT_EQ(61u * 500u, clock.sleptMilliseconds() - before);
    EXPECT_EQ('C', device.sent[0].dataOut[0]);
}

TEST(ControllerReportTest, SwitchConfigurationReadTurnsItsFieldsToHostOrder)
{
    RecordingScsiDevice device;
    std::vector<std::uint8_t> reply(ReadSwitchConfiguration::CONFIGURATION_LENGTH, 0);
    reply[2] = 0x12;
    reply[3] = 0x34;
    reply[16] = 0xAB;
    reply[17] = 0xCD;
    device.script(TestSupport::replyWithData(reply));
    std::uint8_t buffer[ReadSwitchConfiguration::CONFIGURATION_LENGTH] = {};
    ReadSwitchConfiguration read(buffer);
    EXPECT_TRUE(read.execute(device));
    // Both the 16-bit field at offset 2 and the one at offset 16 are converted, so each must read
    // back as the big-endian value placed in the reply.
    EXPECT_EQ(0x1234, ByteOrder::readHost16(buffer + 2));
    EXPECT_EQ(0xABCD, ByteOrder::readHost16(buffer + 16));
}
