/*
 * Drives SgioPassThrough directly against emulated sg and bsg nodes. It checks how the timeout is
 * converted, how the sense room is sized, and how host, driver and ioctl failures become the
 * returned PassThroughStatus. The inquiry helper opens the node, clears the kernel log and sends
 * one 96-byte INQUIRY. It then reduces the result and the last logged ioctl to an Outcome, so each
 * row sees only its own command.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/ScsiGenericPassThrough.h"
#include "sysmod/requests/Requests.h"
#include "tests/common/RecordingStream.h"
#include "tests/sysmod/support/RootedMachine.h"

#include <cerrno>

using namespace Interface::SysMod::Command;

namespace {

// The allocation length 96 matches the data buffer that inquiry allocates.
const uint8_t INQUIRY[6] = {0x12, 0, 0, 0, 96, 0};

// The fields of PassThroughStatus the tests compare, flattened, with the ioctl the kernel logged
// for the command.
struct Outcome {
    bool sent;
    uint32_t lowLevel;
    uint8_t status;
    uint32_t senseLength;
    Emu::LogEntry entry;
};

Outcome inquiry(RootedMachine& server, const std::string& path, uint32_t timeout, std::vector<uint8_t>& sense)
{
    OsNode node;
    // The result of Open is not checked, so a missing node still reaches SgioPassThrough, which
    // then reports the open error as its low-level status.
    node.Open(path, false);
    // Clearing after the open keeps the open out of the log, so the last entry is the
    // pass-through's ioctl.
    server.kernel().clearLog();
    std::vector<uint8_t> data(96);
    SCSIRequest request = {};
    request.direction = DIRECTION_IN;
    request.timeout = timeout;
    request.cdb = INQUIRY;
    request.cdbLength = sizeof INQUIRY;
    request.data = data.data();
    request.dataLength = static_cast<uint32_t>(data.size());
    request.sense = sense.data();
    request.senseLength = static_cast<uint32_t>(sense.size());
    const std::string none;
    const PassThroughStatus status = SgioPassThrough(node, PassThroughTarget{5, none, none}, request);
    Outcome outcome = {};
    outcome.sent = status.delivered;
    outcome.lowLevel = status.lowLevel;
    // A SCSI status the transport leaves unset reads back as 0xEE.
    outcome.status = status.scsiStatus.value_or(0xEE);
    outcome.senseLength = status.senseLength;
    const std::vector<Emu::LogEntry> ioctls = server.ioctls();
    // If nothing reached the kernel, the entry stays default and its fields read empty.
    if (!ioctls.empty())
        outcome.entry = ioctls.back();
    return outcome;
}

TEST(ScsiGenericTest, TimeoutsGoInMillisecondsPlusOne)
{
    RootedMachine server;
    server.node("/dev/sg1", Emu::NodeKind::ScsiGeneric);
    server.node("/dev/bsg/1:0:0:0", Emu::NodeKind::BlockScsiGeneric);
    // The timeout is seconds times 1000 plus 1, so 60 gives 60001 and 0 gives 1. 5000000 would
    // give 5000000001, past the 32-bit limit, and is held at 4294967295. The bsg carrier follows
    // the same rule.
    const struct {
        const char* path;
        uint32_t timeout;
        const char* milliseconds;
        const char* carrier;
    } rows[] = {
        {"/dev/sg1", 60, "60001", "sg"},
        {"/dev/sg1", 0, "1", "sg"},
        {"/dev/sg1", 5000000, "4294967295", "sg"},
        {"/dev/bsg/1:0:0:0", 0, "1", "bsg"},
        {"/dev/bsg/1:0:0:0", 1000, "1000001", "bsg"},
    };
    for (const auto& row : rows) {
        std::vector<uint8_t> sense(32);
        const Outcome outcome = inquiry(server, row.path, row.timeout, sense);
        EXPECT_EQ(row.milliseconds, outcome.entry.get("timeoutMs")) << row.path << " " << row.timeout;
        EXPECT_EQ(row.carrier, outcome.entry.get("carrier"));
        // The logged cdb is the INQUIRY bytes in hex, with 60 being the 96-byte allocation length.
        EXPECT_EQ("120000006000", outcome.entry.get("cdb"));
        EXPECT_EQ("96", outcome.entry.get("dataIn"));
    }
}

// Only a command the transport carried through counts: a host or driver failure (a time-out
// above all) is a failure with a non-zero low-level status, whatever the status byte says.
TEST(ScsiGenericTest, HostAndDriverFailuresAreTransportFailures)
{
    // A driver status of 0x08 with status 2 still counts as delivered, while host 0x07 with the
    // same driver and status byte fails with EIO. Host 0x03 and driver 0x06 map to ETIMEDOUT, and
    // driver 0x04 maps to EIO.
    const struct {
        const char* name;
        uint16_t host;
        uint16_t driver;
        uint8_t status;
        bool sent;
        uint32_t lowLevel;
        std::vector<std::string> lines;
    } rows[] = {
        {"good", 0, 0, 0, true, 0, {}},
        {"check condition with sense", 0, 0x08, 0x02, true, 0, {}},
        {"timed out", 0x03, 0, 0, false, ETIMEDOUT, {"SGIO host_status: 0x0003", "SGIO driver_status: 0x0000"}},
        {"driver timeout", 0, 0x06, 0, false, ETIMEDOUT, {"SGIO host_status: 0x0000", "SGIO driver_status: 0x0006"}},
        {"host error", 0x07, 0x08, 0x02, false, EIO, {"SGIO host_status: 0x0007", "SGIO driver_status: 0x0008"}},
        {"driver error", 0, 0x04, 0, false, EIO, {"SGIO host_status: 0x0000", "SGIO driver_status: 0x0004"}},
    };
    for (const auto& row : rows) {
        // A fresh machine for each row, because the node's reply changes from row to row.
        RootedMachine server;
        Emu::ScsiReply reply;
        reply.hostStatus = row.host;
        reply.driverStatus = row.driver;
        reply.status = row.status;
        // Sense goes only with a non-zero status, and its 14 bytes are the senseLength expected
        // below.
        if (row.status != 0)
            reply.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0};
        server.node("/dev/sg1", Emu::NodeKind::ScsiGeneric)->onScsi("", {0x12}, reply);
        // Successful rows expect no lines under this mask. Failed rows expect exactly the host and
        // driver status lines.
        AttachedSink sink(0x20);
        std::vector<uint8_t> sense(32);
        const Outcome outcome = inquiry(server, "/dev/sg1", 10, sense);
        EXPECT_EQ(row.sent, outcome.sent) << row.name;
        EXPECT_EQ(row.lowLevel, outcome.lowLevel) << row.name;
        EXPECT_EQ(row.status, outcome.status) << row.name;
        // The status tells how much sense the device left, whether or not the transport carried the command.
        EXPECT_EQ(row.status != 0 ? 14u : 0u, outcome.senseLength) << row.name;
        std::vector<std::string> lines;
        for (const std::string& line : sink->lines())
            lines.push_back(line.substr(line.find("] ") + 2));
        EXPECT_EQ(row.lines, lines) << row.name;
    }
}

TEST(ScsiGenericTest, VersionFourFailuresLogTheTransportWords)
{
    RootedMachine server;
    Emu::ScsiReply reply;
    reply.hostStatus = 0x03;
    server.node("/dev/bsg/1:0:0:0", Emu::NodeKind::BlockScsiGeneric)->onScsi("", {0x12}, reply);
    AttachedSink sink(0x20);
    std::vector<uint8_t> sense(32);
    const Outcome outcome = inquiry(server, "/dev/bsg/1:0:0:0", 10, sense);
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(static_cast<uint32_t>(ETIMEDOUT), outcome.lowLevel);
    ASSERT_EQ(2u, sink->lines().size());
    // The bsg carrier logs transport_status and driver_status as eight hex digits, where sg logs
    // four-digit host and driver statuses.
    EXPECT_NE(std::string::npos, sink->lines()[0].find("SGIO transport_status: 0x00000003"));
    EXPECT_NE(std::string::npos, sink->lines()[1].find("SGIO driver_status: 0x00000000"));
}

TEST(ScsiGenericTest, AFailedIoctlOrNodeReportsItsError)
{
    RootedMachine server;
    Emu::ScsiReply reply;
    // Here the ioctl call itself fails, which is a failure separate from a bad status in the
    // reply.
    reply.error = EIO;
    server.node("/dev/sg1", Emu::NodeKind::ScsiGeneric)->onScsi("", {0x12}, reply);
    std::vector<uint8_t> sense(32);
    Outcome outcome = inquiry(server, "/dev/sg1", 10, sense);
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(static_cast<uint32_t>(EIO), outcome.lowLevel);
    // /dev/sg7 was never registered, so the failed open's ENOENT becomes the low-level status.
    outcome = inquiry(server, "/dev/sg7", 10, sense);
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), outcome.lowLevel);
}

// The version-3 header's sense room is one byte: a larger buffer is offered as 255 bytes,
// not as its size cut to eight bits.
TEST(ScsiGenericTest, SenseRoomIsNeverCutToItsLowByte)
{
    RootedMachine server;
    server.node("/dev/sg1", Emu::NodeKind::ScsiGeneric);
    const struct {
        size_t size;
        const char* room;
    } rows[] = {{32, "32"}, {255, "255"}, {256, "255"}, {300, "255"}, {0, "0"}};
    for (const auto& row : rows) {
        std::vector<uint8_t> sense(row.size);
        const Outcome outcome = inquiry(server, "/dev/sg1", 10, sense);
        EXPECT_EQ(row.room, outcome.entry.get("senseRoom")) << row.size;
    }
}

} // namespace
