/*
 * Drives the emulated server's fault rules and reads their effects where the operating-system
 * layer sees them: in the statuses, sense bytes, data buffer and virtual time of a controller
 * identify or an INQUIRY. Each case starts its own ScopedEmulatedServer on ServerSupport's demo
 * machine, whose scripted controller answers an identify with 512 counting bytes. So every change
 * a fault makes shows against a known pattern. Most cases use untimed options, so the clock counts
 * only the time the faults add. The CommandTimes tests keep the machine's own per-command times
 * and check them.
 */
#include <gtest/gtest.h>

#include "ServerSupport.h"
#include "sysmod/transport/SendEntryPoints.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace Emu;
using namespace ServerSupport;

// The SCSI status byte for a check condition.
const uint8_t CHECK_CONDITION = 2;
// Equals the 512 counting bytes the scripted controller returns for an identify.
const size_t IDENTIFY_SIZE = 512;

// The controller's identify (0x11) as the operating-system layer returns it.
struct Sent {
    bool reached = false;
    Interface::SysMod::Command::BMICRequest request{};
    // Filled with 0xEE beforehand, so bytes the reply doesn't write stay recognisable, as the
    // short-transfer and replace cases check.
    std::vector<uint8_t> data = std::vector<uint8_t>(IDENTIFY_SIZE, 0xEE);
    std::vector<uint8_t> sense = std::vector<uint8_t>(32, 0);
};

// Sends identify 0x11 through the controller's pass-through record. The statuses come back written
// into the request, and reached holds what SendBMICCommand returned.
Sent sendIdentify(const std::string& node = "/dev/sg0")
{
    Sent sent;
    sent.request.direction = 0;
    sent.request.timeout = 30;
    sent.request.opcode = 0x11;
    sent.request.data = sent.data.data();
    sent.request.dataLength = IDENTIFY_SIZE;
    sent.request.sense = sent.sense.data();
    sent.request.senseLength = static_cast<uint32_t>(sent.sense.size());
    sent.reached = Interface::SysMod::SendBMICCommand(controllerRecord(node), sent.request);
    return sent;
}

// An INQUIRY of 96 bytes through a plain SCSI generic record.
Interface::SysMod::Command::SCSIRequest sendInquiry(const std::string& node, uint32_t timeout = 1)
{
    // An INQUIRY CDB whose byte 4 asks for 96 bytes.
    static const uint8_t cdb[] = {0x12, 0, 0, 0, 96, 0};
    // Static, so the pointer held in the returned request stays valid after the call; every call
    // shares this buffer.
    static std::vector<uint8_t> data(96);
    Interface::SysMod::Command::SCSIRequest inquiry{};
    inquiry.cdb = cdb;
    inquiry.cdbLength = 6;
    inquiry.data = data.data();
    inquiry.dataLength = 96;
    // In seconds: the sg time-out test passes 7 and sees 7001 ms.
    inquiry.timeout = timeout;
    Interface::SysMod::SendSCSICommand(sgRecord(node), inquiry);
    return inquiry;
}

// The faults' own virtual time is what these tests count: the machine's commands take none.
ServerOptions untimed(const std::string& rule)
{
    ServerOptions o = options("demo", rule);
    // A command time of 0 removes the machine's per-command time, so elapsedMilliseconds counts
    // only delays, hangs and time-outs.
    o.commandMs = 0;
    return o;
}

std::string replacementFile()
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qvemu-replace.bin";
    // The four bytes RPLC, which the replace case expects at the start of the data.
    std::ofstream(path, std::ios::binary) << "RPLC";
    return path;
}

// Each action as the faults text writes it, and what the controller's identify then looks like
// to the operating-system layer.
TEST(FaultActions, EachShowsAtTheOperatingSystemLayer)
{
    // The undisturbed identify payload, in which byte i holds i.
    const std::vector<uint8_t> counting = countingBytes(IDENTIFY_SIZE);
    // Each case gives the expected low-level, SCSI and command statuses, the leading sense bytes,
    // an optional check of the data buffer (null where no data is checked) and the virtual
    // milliseconds the fault adds.
    const struct {
        const char* name;
        std::string rule;
        uint32_t lowLevelStatus;
        uint8_t scsiStatus;
        uint16_t commandStatus;
        std::vector<uint8_t> sense;    // leading sense bytes, when a check condition comes back
        std::function<bool(const std::vector<uint8_t>&)> data;
        unsigned long long virtualMs;
    } cases[] = {
        {"no rule", "[]", 0, 0, 0, {}, [&](const std::vector<uint8_t>& d) { return d == counting; }, 0},
        {"errno on ioctl", R"({"bmic": {"opcode": "0x11"}, "errno": "EIO"})", EIO, 0, 0, {}, nullptr, 0},
        {"errno on open", R"({"node": "/dev/sg0", "op": "open", "errno": "ENODEV"})", ENODEV, 0, 0, {}, nullptr, 0},
        {"check, fixed sense", R"({"device": "c0", "check": {"key": 5, "asc": "0x24", "ascq": 0}})", 0,
         CHECK_CONDITION, 0, {0x70, 0, 5}, nullptr, 0},
        {"check, descriptor sense", R"({"device": "c0", "check": {"key": 3, "asc": 17, "ascq": 0, "format": "descriptor"}})",
         0, CHECK_CONDITION, 0, {0x72, 3, 0x11, 0}, nullptr, 0},
        {"unit attention", R"({"bmic": {"opcode": 17}, "unitAttention": true})", 0, CHECK_CONDITION, 0, {0x70, 0, 6},
         nullptr, 0},
        {"not ready, becoming ready", R"({"bmic": {"opcode": 17}, "notReady04": true})", 0, CHECK_CONDITION, 0,
         {0x70, 0, 2}, nullptr, 0},
        {"illegal request 04", R"({"bmic": {"opcode": 17}, "illegal04": true})", 0, CHECK_CONDITION, 0, {0x70, 0, 5},
         nullptr, 0},
        {"SCSI status busy", R"({"bmic": {"opcode": 17}, "scsiStatus": 8})", 0, 8, 0, {}, nullptr, 0},
        {"command status with data", R"({"bmic": {"opcode": 17}, "commandStatus": 2})", 0, 0, 2, {},
         [&](const std::vector<uint8_t>& d) { return d == counting; }, 0},
        {"command status with a check", R"({"bmic": {"opcode": 17}, "commandStatus": 4, "check": [5, "0x26", 0]})", 0,
         CHECK_CONDITION, 4, {0x70, 0, 5}, nullptr, 0},
        {"short transfer", R"({"bmic": {"opcode": 17}, "short": 100})", 0, 0, 0, {},
         [](const std::vector<uint8_t>& d) { return d[99] == 99 && d[100] == 0xEE; }, 0},
        {"set a structure member", R"({"bmic": {"opcode": 17}, "set": {"IDENTIFY_CONTROLLER.dwTotalStructureLength": "0xFFFFFFFF"}})",
         0, 0, 0, {},
         [](const std::vector<uint8_t>& d) { return d[195] == 195 && d[196] == 0xFF && d[199] == 0xFF && d[200] == 200; },
         0},
        {"patch", R"({"bmic": {"opcode": 17}, "patch": {"offset": 4, "hex": "DE AD BE EF"}})", 0, 0, 0, {},
         [](const std::vector<uint8_t>& d) { return d[3] == 3 && d[4] == 0xDE && d[7] == 0xEF && d[8] == 8; }, 0},
        {"replace", R"({"bmic": {"opcode": 17}, "replace": {"file": ")" + replacementFile() + R"("}})", 0, 0, 0, {},
         [](const std::vector<uint8_t>& d) { return d[0] == 'R' && d[3] == 'C' && d[4] == 0xEE; }, 0},
        {"timed hang", R"({"bmic": {"opcode": 17}, "hang": {"ms": 5000}})", 0, 0, 0, {},
         [&](const std::vector<uint8_t>& d) { return d == counting; }, 5000},
        {"delay", R"({"bmic": {"opcode": 17}, "delay": 250})", 0, 0, 0, {},
         [&](const std::vector<uint8_t>& d) { return d == counting; }, 250},
        {"time-out", R"({"bmic": {"opcode": 17}, "timeout": true})", ETIMEDOUT, 0, 0, {}, nullptr, 30000},
        {"not this opcode", R"({"bmic": {"opcode": 18}, "errno": "EIO"})", 0, 0, 0, {},
         [&](const std::vector<uint8_t>& d) { return d == counting; }, 0},
    };
    // Each case gets a fresh server, so rule counts and the clock start at zero. The time-out
    // case's 30000 ms is the identify's 30-second timeout, and the hang and the delay add the
    // milliseconds they state.
    for (const auto& c : cases) {
        ScopedEmulatedServer server(untimed(c.rule));
        ASSERT_TRUE(server.started()) << c.name << ": " << server.error();
        const Sent sent = sendIdentify();
        EXPECT_EQ(c.lowLevelStatus, sent.request.lowLevelStatus) << c.name;
        EXPECT_EQ(c.scsiStatus, sent.request.scsiStatus) << c.name;
        EXPECT_EQ(c.commandStatus, sent.request.commandStatus) << c.name;
        // Only as many leading sense bytes are compared as the case lists, so an empty list
        // compares nothing. Fixed sense carries the key in byte 2 (0x70, 0, 5); descriptor sense
        // carries it in byte 1, followed by ASC and ASCQ (0x72, 3, 0x11, 0).
        EXPECT_EQ(c.sense, std::vector<uint8_t>(sent.sense.begin(), sent.sense.begin() + c.sense.size())) << c.name;
        if (c.data) {
            // The set case writes 0xFFFFFFFF over bytes 196 to 199 and leaves 195 and 200
            // counting. Patch writes DE AD BE EF over bytes 4 to 7, replace puts RPLC over bytes 0
            // to 3, and a short transfer of 100 fills only bytes 0 to 99.
            EXPECT_TRUE(c.data(sent.data)) << c.name;
        }
        // The fault must add exactly the expected virtual time, and no more.
        EXPECT_EQ(c.virtualMs, server->clock().elapsedMilliseconds()) << c.name;
        // Every action, errors included, must leave no node handle open.
        EXPECT_EQ(0u, server->kernel().openHandles()) << c.name;
    }
}

TEST(FaultActions, TriggersCountOccurrences)
{
    const struct {
        const char* when;
        std::vector<bool> failures; // of six sends in a row
    } cases[] = {
        {R"("nth": 2)", {false, true, false, false, false, false}},
        {R"("from": 3)", {false, false, true, true, true, true}},
        {R"("from": 2, "count": 2)", {false, true, true, false, false, false}},
        {R"("count": 1)", {true, false, false, false, false, false}},
        {R"("always": true)", {true, true, true, true, true, true}},
        {R"("after": {"node": "/dev/sg1", "op": "open", "count": 2})", {false, false, true, true, true, true}},
    };
    // nth picks the single n-th match; from starts at the n-th match, and count limits how many
    // times the rule fires. So from 2 with count 2 fails only the second and third identifies.
    for (const auto& c : cases) {
        ScopedEmulatedServer server(options("demo", std::string(R"({"bmic": {"opcode": 17}, )") + c.when +
                                                        R"(, "errno": "EIO"})"));
        ASSERT_TRUE(server.started()) << c.when << ": " << server.error();
        std::vector<bool> failures;
        for (int i = 0; i < 6; ++i) {
            // The two INQUIRYs to /dev/sg1 come before the second and third identifies. An after
            // rule that waits for two opens of sg1 therefore first fires on the third identify.
            if (i == 1 || i == 2)
                sendInquiry("/dev/sg1");
            // An identify counts as failed when EIO reached its lowLevelStatus.
            failures.push_back(sendIdentify().request.lowLevelStatus == EIO);
        }
        EXPECT_EQ(c.failures, failures) << c.when;
    }
}

TEST(FaultActions, SgTimeOutsComeBackAsATransportFailure)
{
    // The rule matches INQUIRY (cdb0 18) on sg1, and untimed keeps the clock to the time-out
    // alone.
    ScopedEmulatedServer server(untimed(R"({"node": "/dev/sg1", "scsi": {"cdb0": 18}, "timeout": true})"));
    ASSERT_TRUE(server.started()) << server.error();
    // Sent with a timeout of 7 seconds.
    EXPECT_NE(0u, sendInquiry("/dev/sg1", 7).lowLevelStatus);
    // The SCSI generic time-out is the request's seconds in milliseconds, plus one.
    EXPECT_EQ(7001u, server->clock().elapsedMilliseconds());
}

TEST(FaultActions, AVanishedDeviceIsGoneFromTheTreeAndItsNodeFailsToOpen)
{
    // nth 1 makes the first INQUIRY that reaches logical drive c0/ld:0 the one that removes it.
    ScopedEmulatedServer server(options("demo", R"({"device": "c0/ld:0", "scsi": {"cdb0": 18}, "nth": 1, "vanish": true})"));
    ASSERT_TRUE(server.started()) << server.error();
    Platform::FileStatus status;
    // The drive's block entry has to exist before the fault fires.
    ASSERT_EQ(0, Platform::current().fs.lstat("/sys/block/sdb", status));
    EXPECT_EQ(0u, sendInquiry("/dev/sdb").lowLevelStatus) << "the call that made it vanish is still answered";
    EXPECT_FALSE(server->present("c0/ld:0"));
    // Once the drive has vanished, both its block and its SCSI device entries are gone, and both
    // of its nodes fail to open with ENOENT.
    EXPECT_NE(0, Platform::current().fs.lstat("/sys/block/sdb", status));
    EXPECT_NE(0, Platform::current().fs.lstat("/sys/bus/scsi/devices/0:0:0:0", status));
    EXPECT_EQ(-ENOENT, Platform::current().dev.open("/dev/sdb", 2));
    EXPECT_EQ(-ENOENT, Platform::current().dev.open("/dev/sg1", 2));
    // appear brings back the tree entry and a node that opens.
    server->appear("c0/ld:0");
    EXPECT_EQ(0, Platform::current().fs.lstat("/sys/block/sdb", status));
    const int handle = Platform::current().dev.open("/dev/sdb", 2);
    EXPECT_GE(handle, 0);
    // Closed so the test leaves no handle open.
    Platform::current().dev.close(handle);
}

TEST(FaultActions, TheCppFormBuildsTheSameRules)
{
    ScopedEmulatedServer server(options("demo"));
    ASSERT_TRUE(server.started()) << server.error();
    // Builds in code the same rule as a faults text that matches opcode 0x11, uses nth 2 and gives
    // errno EBUSY.
    Model::FaultMatch match;
    match.bmic = Model::FaultMatch::Bmic();
    match.bmic->opcode = 0x11;
    server->faults().on(match).nth(2).then(FaultActions::errnoValue(EBUSY));
    // Only the second identify fails; the first and the third pass.
    EXPECT_EQ(0u, sendIdentify().request.lowLevelStatus);
    EXPECT_EQ(static_cast<uint32_t>(EBUSY), sendIdentify().request.lowLevelStatus);
    EXPECT_EQ(0u, sendIdentify().request.lowLevelStatus);
}

TEST(FaultActions, ASetOfAnUnknownMemberStopsTheServer)
{
    // The unknown member is caught when the server starts. The message names the rule's index and
    // the member's full path.
    ScopedEmulatedServer server(options("demo", R"({"bmic": {"opcode": 17}, "set": {"IDENTIFY_CONTROLLER.wNoSuch": 1}})"));
    EXPECT_FALSE(server.started());
    EXPECT_EQ("QVYLM_EMU_FAULTS: faults[0].set.IDENTIFY_CONTROLLER.wNoSuch: no structure member of that name",
              server.error());
}

// The demo machine with the command times given, as a machine file of its own.
std::string timedDemo(const std::string& commandMs)
{
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/machines/demo.json", std::ios::binary);
    std::stringstream demo;
    demo << in.rdbuf();
    std::string text = demo.str();
    // Inserts the commandMs member just after the first opening brace, so it becomes the top
    // object's first member. For example, {"default": 3, "controller": 7} gives the controller
    // node 7 ms and every other node 3 ms.
    text.insert(text.find('{') + 1, "\"commandMs\": " + commandMs + ", ");
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qvemu-timed-demo.json";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Each command takes its node's time on the machine's clock: the controller's node a time of its
// own, the logical drive's node the machine's default. Opening and closing a node take none.
TEST(CommandTimes, EachCommandTakesItsNodesTime)
{
    const std::string machine = timedDemo(R"({"default": 3, "controller": 7})");
    ScopedEmulatedServer server(options(machine));
    ASSERT_TRUE(server.started()) << server.error();
    sendIdentify();
    sendIdentify();
    // Two identifies on the controller node take 7 ms each: 14.
    EXPECT_EQ(14u, server->clock().elapsedMilliseconds());
    sendInquiry("/dev/sg1");
    // The INQUIRY goes to the logical drive's node, which takes the default of 3: 17 in all.
    EXPECT_EQ(17u, server->clock().elapsedMilliseconds());
    // The generated machine file is removed once the test is done with it.
    std::remove(machine.c_str());
}

// A machine that gives no times takes a few milliseconds a command; a test may take none.
TEST(CommandTimes, TheDefaultIsAFewMillisecondsAndATestMayTakeNone)
{
    {
        ScopedEmulatedServer server(options("demo"));
        ASSERT_TRUE(server.started()) << server.error();
        sendIdentify();
        // The demo machine gives no times, so the default of 5 ms applies to the one command.
        EXPECT_EQ(5u, server->clock().elapsedMilliseconds());
    }
    ScopedEmulatedServer server(untimed("[]"));
    ASSERT_TRUE(server.started()) << server.error();
    sendIdentify();
    EXPECT_EQ(0u, server->clock().elapsedMilliseconds());
}

} // namespace
