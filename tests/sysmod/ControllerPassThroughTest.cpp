/*
 * Tests for the controller pass-through layer, run against an emulated rooted machine.
 * BuildBmicCdb is checked byte for byte, and the ioctl numbers are checked against the block
 * sizes. CissPassThrough and CissMessagePassThrough are driven through the fixture's send helper
 * or called directly. Each case opens an OsNode on the legacy controller node or the bsg node,
 * clears the kernel log, sends one request and reads back the logged ioctl, whose fields show what
 * the transport put in its block. Replies are scripted per opcode on the two emulated nodes before
 * sending.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/ControllerPassThrough.h"
#include "tests/common/RecordingStream.h"
#include "tests/sysmod/support/RootedMachine.h"
#include "tests/sysmod/SysmodTestSupport.h"

#include <cerrno>
#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

TEST(BmicCdbTest, FieldsLandWhereTheCdbSays)
{
    const struct {
        uint32_t direction;
        uint8_t opcode;
        uint32_t target;
        uint16_t index;
        uint32_t length;
        uint32_t blocks;
        const char* cdb;
    } rows[] = {
        {0, 0x11, 0x0A0B0C0D, 0x0102, 512, 0, "26020A0B0C0D11020001"},
        {2, 0x11, 0, 0, 1536, 3, "27000000000011000300"},
        {2, 0x11, 0, 0, 1536, 0, "27000000000011060000"},
        {0, 0x11, 0, 0, 0x12345, 0, "26000000000011234500"},
        {5, 0x16, 0x12345678, 0xFFFF, 0, 0x10002, "27FF12345678160002FF"},
    };
    // Going by the rows, direction 0 gives first byte 0x26, and 2 or 5 give 0x27. The index's low
    // byte goes to byte 1 and its high byte to byte 9. The target fills bytes 2 to 5 big-endian,
    // and the opcode goes to byte 6. Bytes 7 and 8 take the block count when it is nonzero, else
    // the data length, cut to 16 bits: 0x12345 leaves 2345.
    for (const auto& row : rows) {
        BMICRequest request = {};
        request.direction = row.direction;
        request.opcode = row.opcode;
        request.target = row.target;
        request.index = row.index;
        request.dataLength = row.length;
        request.blockCount = row.blocks;
        uint8_t cdb[BMIC_CDB_LENGTH];
        BuildBmicCdb(request, cdb);
        EXPECT_EQ(row.cdb, hexOf(cdb, sizeof cdb));
    }
}

// The request numbers follow from the blocks a 64-bit program lays out.
TEST(BmicCdbTest, RequestNumbersComeFromTheBlockSizes)
{
    // In the Linux _IOWR encoding the argument size sits in bits 16 to 29, so 88 (0x58) and 96
    // (0x60) show as the second byte of the two pass-through numbers; a change to either block's
    // layout breaks these together.
    EXPECT_EQ(88u, sizeof(TcissPassThroughBlock));
    EXPECT_EQ(96u, sizeof(TcissBigPassThroughBlock));
    EXPECT_EQ(0xC058420Bu, TCISS_PASSTHRU);
    EXPECT_EQ(0xC0604212u, TCISS_BIG_PASSTHRU);
    EXPECT_EQ(0x420Eu, TCISS_REGNEWD);
}

// Registers both emulated nodes the tests use. After each call, send leaves the decoded result in
// the fields below for the test to check.
class ControllerPassThroughTest : public ::testing::Test {
protected:
    ControllerPassThroughTest()
    {
        character = server.node("/dev/tciss/c0d0", Emu::NodeKind::LegacyController);
        bsg = server.node("/dev/bsg/c0", Emu::NodeKind::BlockScsiGeneric);
    }

    // One pass-through; the log entry of its ioctl.
    Emu::LogEntry send(const std::string& path, uint32_t direction, uint32_t timeout, std::vector<uint8_t>& data,
                       std::vector<uint8_t>& sense, bool& sent)
    {
        OsNode node;
        node.Open(path, false);
        // Clearing after Open keeps only the pass-through's own ioctls in the log, so back() is
        // the request under test.
        server.kernel().clearLog();
        const uint8_t lun[8] = {0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
        const uint8_t cdb[10] = {0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0};
        SCSIRequest request = scsiRequest(cdb, sizeof cdb, direction, data, sense);
        request.timeout = timeout;
        const PassThroughStatus result = CissPassThrough(node, lun, request);
        sent = result.delivered;
        // 0xEE and 0xEEEE mark an empty optional, so a test can tell a status that never came back
        // from a real zero.
        status = result.scsiStatus.value_or(0xEE);
        commandStatus = result.commandStatus.value_or(0xEEEE);
        lowLevel = result.lowLevel;
        senseLength = result.senseLength;
        const std::vector<Emu::LogEntry> ioctls = server.ioctls();
        // A default entry stands for no ioctl at all, as when the open failed.
        return ioctls.empty() ? Emu::LogEntry() : ioctls.back();
    }

    RootedMachine server;
    std::shared_ptr<Emu::ScriptedTarget> character, bsg;
    uint8_t status = 0;
    uint16_t commandStatus = 0;
    uint32_t lowLevel = 0;
    uint32_t senseLength = 0;
};

TEST_F(ControllerPassThroughTest, TimeoutsAreHeldBetween30And600SecondsOnTheCharacterNode)
{
    const struct {
        const char* path;
        uint32_t timeout;
        const char* sent;
    } rows[] = {
        {"/dev/tciss/c0d0", 0, "30000"},
        {"/dev/tciss/c0d0", 45, "45000"},
        {"/dev/tciss/c0d0", 1000, "600000"},
        {"/dev/bsg/c0", 0, "30000"},
        {"/dev/bsg/c0", 60, "60001"},
        {"/dev/bsg/c0", 1000, "1000001"},
        {"/dev/bsg/c0", 0xFFFFFFFF, "4294967295"},
    };
    // On the character node, seconds become milliseconds held to 30 to 600 s, with 0 meaning 30 s.
    // On the bsg node, 0 still gives 30000 ms, but other values become seconds × 1000 + 1 with no
    // upper cap: 60 gives 60001. 0xFFFFFFFF saturates at 4294967295 instead of wrapping.
    for (const auto& row : rows) {
        std::vector<uint8_t> data(512), sense(32);
        bool sent = false;
        const Emu::LogEntry entry = send(row.path, DIRECTION_IN, row.timeout, data, sense, sent);
        EXPECT_EQ(row.sent, entry.get("timeoutMs")) << row.path << " " << row.timeout;
    }
}

// The 16-bit buffer size of the standard block cannot carry 65,536 bytes or more: those go
// in the big block, whose malloc size is the length / 31 rounded up to whole kibibytes.
TEST_F(ControllerPassThroughTest, LongTransfersTakeTheBigBlock)
{
    const struct {
        size_t length;
        unsigned long request;
        const char* mallocSize;
    } rows[] = {
        {512, 0xC058420B, ""},
        {65535, 0xC058420B, ""},
        {65536, 0xC0604212, "3072"},
        {127999, 0xC0604212, "5120"},
        {128000, 0xC0604212, "5120"},
        {31744 * 31, 0xC0604212, "31744"},
    };
    // Worked numbers: 65536 / 31 ≈ 2114.1, which rounds up to 3 KiB, or 3072. 127999 and 128000
    // both give about 4129, hence 5120. 31744 × 31 divides back to 31744, already a multiple of
    // 1024. In every row lengthField carries the full length, and the standard block leaves
    // mallocSize empty.
    for (const auto& row : rows) {
        std::vector<uint8_t> data(row.length), sense(32);
        bool sent = false;
        const Emu::LogEntry entry = send("/dev/tciss/c0d0", DIRECTION_IN, 30, data, sense, sent);
        EXPECT_EQ(row.request, entry.request) << row.length;
        EXPECT_EQ(std::to_string(row.length), entry.get("lengthField")) << row.length;
        EXPECT_EQ(row.mallocSize, entry.get("mallocSize")) << row.length;
        EXPECT_EQ("lun:0000000004000000", entry.get("address"));
    }
}

TEST_F(ControllerPassThroughTest, TheTypeByteCarriesTheTransferDirection)
{
    const struct {
        uint32_t direction;
        size_t length;
        const char* type;
        const char* transfer;
    } rows[] = {
        {DIRECTION_IN, 512, "160", "in"},   // 0x20 + 64 × 2
        {DIRECTION_OUT, 512, "96", "out"},  // 0x20 + 64 × 1
        {DIRECTION_BOTH, 512, "96", "out"},
        {DIRECTION_NONE, 512, "32", "none"},
        {DIRECTION_OUT, 0, "32", "none"},
    };
    // The type byte is 0x20 plus 64 times a direction code: 2 for in, 1 for out, 0 for none. Both
    // directions count as out, and an out transfer with no data falls back to none.
    for (const auto& row : rows) {
        std::vector<uint8_t> data(row.length), sense(32);
        bool sent = false;
        const Emu::LogEntry entry = send("/dev/tciss/c0d0", row.direction, 30, data, sense, sent);
        EXPECT_EQ(row.type, entry.get("type")) << row.direction << " " << row.length;
        EXPECT_EQ(row.transfer, entry.get("transfer"));
    }
}

// The block holds 32 sense bytes: a larger buffer gets those 32 and no more.
TEST_F(ControllerPassThroughTest, StatusesAndSenseComeBackFromTheBlock)
{
    // The reply holds more data (600 bytes) and sense (40 bytes) than asked for. Data stops at the
    // caller's 512 bytes. Sense stops at 32 bytes on the character node but reaches all 40 on bsg,
    // and the rest of the 96-byte sense buffer keeps its 0xEE fill.
    Emu::ScsiReply reply;
    reply.status = 0x02;
    reply.commandStatus = 0x0001;
    reply.sense.assign(40, 0x71);
    reply.data.assign(600, 0x5A);
    character->onBmic(0x11, reply);
    bsg->onBmic(0x11, reply);
    for (const char* path : {"/dev/tciss/c0d0", "/dev/bsg/c0"}) {
        std::vector<uint8_t> data(512, 0), sense(96, 0xEE);
        bool sent = false;
        send(path, DIRECTION_IN, 30, data, sense, sent);
        EXPECT_TRUE(sent) << path;
        EXPECT_EQ(0x02, status) << path;
        EXPECT_EQ(0x0001, commandStatus) << path;
        EXPECT_EQ(0u, lowLevel);
        EXPECT_EQ(std::vector<uint8_t>(512, 0x5A), data) << path;
        const size_t written = std::string(path) == "/dev/bsg/c0" ? 40 : 32;
        EXPECT_EQ(written, senseLength) << path;
        EXPECT_EQ(std::vector<uint8_t>(written, 0x71), std::vector<uint8_t>(sense.begin(), sense.begin() + written));
        EXPECT_EQ(std::vector<uint8_t>(96 - written, 0xEE), std::vector<uint8_t>(sense.begin() + written, sense.end()));
    }
}

TEST_F(ControllerPassThroughTest, AFailedIoctlLeavesTheStatusesAndReportsItsError)
{
    // EIO from the ioctl reaches lowLevel while both optional statuses stay empty, so the helper's
    // sentinels show through.
    Emu::ScsiReply failing;
    failing.error = EIO;
    character->onBmic(0x11, failing);
    std::vector<uint8_t> data(512), sense(32);
    bool sent = true;
    {
        AttachedSink sink(0x20);
        send("/dev/tciss/c0d0", DIRECTION_IN, 30, data, sense, sent);
        // The result line names the ioctl's error, not the open node's (which is 0).
        EXPECT_NE(std::string::npos,
                  sink->text().find("SCSIPT(26000000000011020000) Status:Failed,LLCode:0x00000005,DBS:512"))
            << sink->text();
    }
    EXPECT_FALSE(sent);
    EXPECT_EQ(static_cast<uint32_t>(EIO), lowLevel);
    EXPECT_EQ(0xEE, status);
    EXPECT_EQ(0xEEEE, commandStatus);

    // An open that fails with ENODEV stops before any ioctl, and the open's own error is what
    // lowLevel reports.
    server.kernel().failOpens("/dev/tciss/c0d0", ENODEV);
    sent = true;
    const Emu::LogEntry none = send("/dev/tciss/c0d0", DIRECTION_IN, 30, data, sense, sent);
    EXPECT_FALSE(sent);
    EXPECT_EQ(static_cast<uint32_t>(ENODEV), lowLevel);
    EXPECT_TRUE(server.ioctls().empty());
}

// On the character node the message call sets type 0xA1 or 0x61, one above the matching in or out
// value. It flags the entry as a message with a one-byte length field and holds the 5000 s timeout
// at the 600 s cap.
TEST_F(ControllerPassThroughTest, MessagesGoAsMessageTypeWithAByteOfTheirOwn)
{
    Emu::ScsiReply reply;
    reply.commandStatus = 3;
    character->onScsi("", {0x0B}, reply);
    bsg->onScsi("", {0x0B}, reply);
    const struct {
        const char* path;
        uint32_t direction;
        const char* type;
    } rows[] = {
        {"/dev/tciss/c0d0", DIRECTION_MESSAGE_READ, "161"},  // 0xA1
        {"/dev/tciss/c0d0", DIRECTION_MESSAGE_WRITE, "97"},  // 0x61
        {"/dev/bsg/c0", DIRECTION_MESSAGE_READ, ""},
    };
    for (const auto& row : rows) {
        OsNode node;
        node.Open(std::string(row.path), false);
        server.kernel().clearLog();
        const uint8_t lun[8] = {};
        const uint8_t cdb[6] = {0x0B, 0, 0, 0, 0, 0};
        SCSIRequest request = {};
        request.direction = row.direction;
        request.timeout = 5000;
        request.cdb = cdb;
        request.cdbLength = sizeof cdb;
        const PassThroughStatus result = CissMessagePassThrough(node, lun, request);
        const bool sent = result.delivered;
        const std::vector<Emu::LogEntry> ioctls = server.ioctls();
        ASSERT_EQ(1u, ioctls.size());
        EXPECT_EQ(row.type, ioctls[0].get("type")) << row.path;
        if (std::string(row.path) == "/dev/bsg/c0") {
            // The legacy request is sent on any node; a bsg node does not know it.
            EXPECT_FALSE(sent);
            EXPECT_EQ(static_cast<uint32_t>(ENOTTY), result.lowLevel);
            continue;
        }
        EXPECT_TRUE(sent);
        EXPECT_EQ(3, result.commandStatus.value_or(0));
        EXPECT_EQ("600000", ioctls[0].get("timeoutMs"));
        EXPECT_EQ("yes", ioctls[0].get("message"));
        EXPECT_EQ("1", ioctls[0].get("lengthField"));
    }
}

} // namespace
