/*
 * Tests for the CSMI transport, driven mostly through the SendSCSICommand, SendCSMICommand and
 * SendSMPCommand entry points with records built by addressRecord. In those records, field 4 names
 * the control node and a CSMIDEVID controller number, field 20 the access kind, and field 21 the
 * CSMI:port:SAS address. The entry point opens that node, fills a CSMI block and issues an ioctl,
 * which the emulated kernel logs together with its raw block. Checks read block offsets, the
 * caller's buffers and the trace lines sent to an attached sink. A few cases call
 * CsmiSspPassThrough or the information helpers on an OsNode directly.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/CsmiTransport.h"
#include "sysmod/transport/SendEntryPoints.h"
#include "tests/common/RecordingStream.h"
#include "tests/sysmod/AddressRecord.h"
#include "tests/sysmod/support/RootedMachine.h"
#include "tests/sysmod/SysmodTestSupport.h"

#include <cerrno>
#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const char* const CONTROL_NODE = "/dev/mpt2ctl";

// The 2 after CSMIDEVID in field 4 shows up as the controller number at offset 0 of each block;
// field 20 is set to 2 as well.
std::string diskRecord(const std::string& address)
{
    return addressRecord({{4, std::string(CONTROL_NODE) + ":CSMIDEVID:2"}, {20, "2"}, {21, address}});
}

// The SSP block as it reached the control node, fields by their offsets.
TEST(CsmiTransportTest, SspBlocksCarryTheAddressCdbAndData)
{
    const uint8_t modeSense10[10] = {0x5A, 0x00, 0x3F, 0, 0, 0, 0, 0x01, 0x00, 0};
    const uint8_t write10[10] = {0x2A, 0, 0, 0, 0, 0x10, 0, 0, 1, 0};
    const struct {
        const char* name;
        const uint8_t* cdb;
        uint32_t direction;
        size_t length;
        size_t size;
        unsigned headerDirection;
        unsigned flags;
    } rows[] = {
        {"read", modeSense10, DIRECTION_IN, 256, 616, 0, 1},
        {"write", write10, DIRECTION_OUT, 512, 872, 1, 2},
        {"both", write10, DIRECTION_BOTH, 512, 872, 1, 2},
        {"none", modeSense10, DIRECTION_NONE, 0, 360, 0, 4},
    };
    // The block's total length is 360 plus the data length: 256 gives 616, 512 gives 872, and no
    // data gives 360. The header direction is 1 for out and both, else 0. The flags word is 1 for
    // in, 2 for out or both, and 4 for none. The port comes from CSMI:4 and the SAS bytes from the
    // hex after it.
    for (const auto& row : rows) {
        // A fresh machine per row keeps each row's log to its single ioctl.
        RootedMachine server;
        server.node(CONTROL_NODE, Emu::NodeKind::Csmi)->onScsi("", {row.cdb[0]}, Emu::ScsiReply());
        std::vector<uint8_t> data(row.length, 0x61), sense(32);
        SCSIRequest request = scsiRequest(row.cdb, 10, row.direction, data, sense);
        EXPECT_TRUE(Interface::SysMod::SendSCSICommand(diskRecord("CSMI:4:5000C50012345678"), request)) << row.name;
        const std::vector<Emu::LogEntry> ioctls = server.ioctls();
        ASSERT_EQ(1u, ioctls.size()) << row.name;
        const std::vector<uint8_t>& block = ioctls[0].block;
        EXPECT_EQ(0xCC770018u, ioctls[0].request);
        EXPECT_EQ(2u, little32(block, 0)) << row.name;               // controller number
        EXPECT_EQ(row.size, little32(block, 4)) << row.name;         // whole block
        EXPECT_EQ(60u, little32(block, 12)) << row.name;             // timeout
        EXPECT_EQ(row.headerDirection, block[16]) << row.name;
        EXPECT_EQ(4, block[20]) << row.name;                         // phy: the port
        EXPECT_EQ(0xFF, block[21]) << row.name;                      // any port
        EXPECT_EQ("5000C50012345678", hexOf(block, 24, 8)) << row.name;
        EXPECT_EQ(10, block[40]) << row.name;
        EXPECT_EQ(hexOf(std::vector<uint8_t>(row.cdb, row.cdb + 10), 0, 10) + "000000000000", hexOf(block, 44, 16));
        EXPECT_EQ(row.flags, little32(block, 60)) << row.name;
        EXPECT_EQ(row.length, little32(block, 88)) << row.name;
        EXPECT_EQ("sas:5000C50012345678", ioctls[0].get("address"));
        EXPECT_EQ(0, request.commandStatus);
    }
}

TEST(CsmiTransportTest, RepliesAreBelievedOnlyWithinTheCallersBuffers)
{
    RootedMachine server;
    Emu::ScsiReply reply;
    reply.status = 0x02;
    reply.data.assign(300, 0x77);
    reply.sense.assign(280, 0x70);
    server.node(CONTROL_NODE, Emu::NodeKind::Csmi)->onScsi("", {0x1A}, reply);
    const uint8_t modeSense[6] = {0x1A, 0, 0x3F, 0, 0xFF, 0};
    // The reply offers 300 data bytes and 280 sense bytes. Data is cut to the caller's 255, and
    // dataLength is rewritten to match. Sense stops at 256 although the caller gave 300, so the
    // last 44 bytes keep 0xEE.
    std::vector<uint8_t> data(255, 0), sense(300, 0xEE);
    SCSIRequest request = scsiRequest(modeSense, sizeof modeSense, DIRECTION_IN, data, sense);
    ASSERT_TRUE(Interface::SysMod::SendSCSICommand(diskRecord("CSMI:1:500A0B0C0D0E0F10"), request));
    EXPECT_EQ(255u, request.dataLength);
    EXPECT_EQ(std::vector<uint8_t>(255, 0x77), data);
    EXPECT_EQ(0x02, request.scsiStatus);
    EXPECT_EQ(std::vector<uint8_t>(256, 0x70), std::vector<uint8_t>(sense.begin(), sense.begin() + 256));
    EXPECT_EQ(std::vector<uint8_t>(44, 0xEE), std::vector<uint8_t>(sense.begin() + 256, sense.end()));
}

// A nonzero CSMI return code fails the call even though the ioctl succeeded. scsiStatus still
// takes the reply's 0x08 and lowLevelStatus stays 0. The trace shows the block size, the return
// code and the failed result line.
TEST(CsmiTransportTest, AReturnCodeFailsThePassThrough)
{
    RootedMachine server;
    Emu::ScsiReply reply;
    reply.commandStatus = 3; // the CSMI return code
    reply.status = 0x08;
    server.node(CONTROL_NODE, Emu::NodeKind::Csmi)->onScsi("", {0x00}, reply);
    AttachedSink sink(0x40);
    const uint8_t ready[6] = {};
    std::vector<uint8_t> data, sense(32);
    SCSIRequest request = scsiRequest(ready, sizeof ready, DIRECTION_NONE, data, sense);
    EXPECT_FALSE(Interface::SysMod::SendSCSICommand(diskRecord("CSMI:1:500A0B0C0D0E0F10"), request));
    EXPECT_EQ(0x08, request.scsiStatus);
    EXPECT_EQ(0u, request.lowLevelStatus);
    const std::string log = sink->text();
    EXPECT_NE(std::string::npos, log.find("CSMI(Opcode: 0xCC770018) BS:360"));
    EXPECT_NE(std::string::npos, log.find("CSMI(Opcode: 0xCC770018) Status: OK, ReturnCode: 0x00000003, LLError: 0x00000000"));
    EXPECT_NE(std::string::npos, log.find("CSMIPT Failed. Code 0x00000003"));
    EXPECT_NE(std::string::npos, log.find("CSMIPT(000000000000),Status:Failed,DBS:0,bStatus:8,LLCode:00000000"));
}

// A block whose length would not fit in 32 bits is refused before anything is allocated.
TEST(CsmiTransportTest, SizesThatWouldWrapAreRefused)
{
    RootedMachine server;
    server.node(CONTROL_NODE, Emu::NodeKind::Csmi);
    OsNode node;
    ASSERT_TRUE(node.Open(std::string(CONTROL_NODE) + ":CSMIDEVID:0", false));
    CsmiDestination destination;
    const uint8_t cdb[6] = {};
    uint8_t byte = 0;
    SCSIRequest request = {};
    request.direction = DIRECTION_IN;
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.data = &byte;
    // 0xFFFFFF00 plus the 360-byte header is 4294967400, past 4294967295, so the call reports
    // EOVERFLOW and the log stays empty.
    request.dataLength = 0xFFFFFF00u;
    const PassThroughStatus status = CsmiSspPassThrough(node, destination, request);
    EXPECT_FALSE(status.delivered);
    EXPECT_EQ(static_cast<uint32_t>(EOVERFLOW), status.lowLevel);
    EXPECT_TRUE(server.ioctls().empty());
}

// Each information helper sends the node's CSMIDEVID (7 here) as the controller, with a block of
// fixed length. The configuration block is 200 bytes, its reply output starting at offset 20, so
// output[16] lands at 36; status is 56 bytes and driver info 196. Return code 5 in the status
// reply still counts as success and is only stored. With no driver-info handler, that ioctl fails
// with ENOTTY, and a node that never opened gives ENOENT.
TEST(CsmiTransportTest, InformationRequestsNameTheirAdapter)
{
    RootedMachine server;
    Emu::ControlReply config;
    config.output.assign(180, 0);
    config.output[16] = 3; // slot 3, at 36 of the block
    config.returnCode = 0;
    auto target = server.node(CONTROL_NODE, Emu::NodeKind::Csmi);
    target->onControl("CSMI_CONFIG", config);
    Emu::ControlReply status;
    status.output = {1, 0, 0, 0};
    status.returnCode = 5;
    target->onControl("CSMI_STATUS", status);
    OsNode node;
    ASSERT_TRUE(node.Open(std::string(CONTROL_NODE) + ":CSMIDEVID:7", false));
    CsmiControllerConfigBuffer configuration;
    ASSERT_TRUE(CsmiGetControllerConfig(configuration, node));
    EXPECT_EQ(3, configuration.bytes[CsmiLayout::ControllerConfig::SLOT_NUMBER]);
    CsmiControllerStatusBuffer state;
    ASSERT_TRUE(CsmiGetControllerStatus(state, node));
    EXPECT_EQ(5u, state.status.returnCode);
    EXPECT_EQ(1, state.bytes[CsmiLayout::ControllerStatus::STATUS]);
    CsmiDriverInfoBuffer driver;
    EXPECT_FALSE(CsmiGetDriverInfo(driver, node));
    EXPECT_EQ(static_cast<uint32_t>(ENOTTY), driver.status.lowLevel);
    const std::vector<Emu::LogEntry> ioctls = server.ioctls();
    ASSERT_EQ(3u, ioctls.size());
    EXPECT_EQ("7", ioctls[0].get("controller"));
    EXPECT_EQ("200", ioctls[0].get("length"));
    EXPECT_EQ("56", ioctls[1].get("length"));
    EXPECT_EQ("196", ioctls[2].get("length"));

    OsNode closed;
    closed.Open(std::string("/dev/none:CSMIDEVID:1"), false);
    EXPECT_FALSE(CsmiGetDriverInfo(driver, closed));
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), driver.status.lowLevel);
}

// Action 1 sends 0xCC770031 and action 0 sends 0xCC770032. The emulated node answers only
// CSMI_PAUSE, so resume's ioctl goes out but the call returns false. Addresses with no SAS part,
// of another form, or empty send nothing. The 92-byte block carries the SAS address at offset 20,
// followed by sixteen zero bytes.
TEST(CsmiTransportTest, PauseAndResumeNameTheDeviceBySasAddress)
{
    RootedMachine server;
    server.node(CONTROL_NODE, Emu::NodeKind::Csmi)->onControl("CSMI_PAUSE", Emu::ControlReply());
    const struct {
        std::string address;
        unsigned char action;
        bool result;
        unsigned long request;
    } rows[] = {
        {"CSMI:3:5000C50012345678", 1, true, 0xCC770031},
        {"CSMI:3:5000C50012345678", 0, false, 0xCC770032},
        {"CSMI:3", 1, false, 0},
        {"CISS:0000000000004000", 1, false, 0},
        {"", 1, false, 0},
    };
    for (const auto& row : rows) {
        server.kernel().clearLog();
        EXPECT_EQ(row.result, Interface::SysMod::SendCSMICommand(diskRecord(row.address), row.action)) << row.address;
        const std::vector<Emu::LogEntry> ioctls = server.ioctls();
        if (row.request == 0) {
            EXPECT_TRUE(ioctls.empty()) << row.address;
            continue;
        }
        ASSERT_EQ(1u, ioctls.size());
        EXPECT_EQ(row.request, ioctls[0].request);
        EXPECT_EQ("92", ioctls[0].get("length"));
        EXPECT_EQ("5000C50012345678", hexOf(ioctls[0].block, 20, 8));
        EXPECT_EQ("00000000000000000000000000000000", hexOf(ioctls[0].block, 28, 16));
    }
}

// SMP frames reach expanders only behind an aacraid controller, in a carried block.
TEST(CsmiTransportTest, SmpTravelsToAacraidExpandersOnly)
{
    // The emulated aacraid node echoes the function byte, returns a 2000-byte frame, and succeeds
    // only for the expander's SAS address.
    RootedMachine server;
    server.node("/dev/aac0", Emu::NodeKind::Aacraid)->onSmp([](const Emu::SmpRequest& request, Emu::SmpReply& reply) {
        reply.frame.assign(2000, 0x5B);
        reply.frame[0] = 0x41;
        reply.frame[1] = request.frame[1];
        reply.frame[2] = 0x00;
        reply.frame[3] = 0x11;
        return request.address == "sas:500A0B0C0D0E0F10";
    });
    std::vector<uint8_t> frame(2000, 0x2F);
    SMPRequest request = {};
    request.phyIdentifier = 6;
    request.portIdentifier = 1;
    const uint8_t sas[8] = {0x50, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
    std::memcpy(request.destinationSasAddress, sas, 8);
    request.frameType = 0x40;
    request.function = 0x10;
    request.requestByte2 = 0xFF;
    request.requestByte3 = 0x02;
    request.requestLength = 2000;
    request.frame = frame.data();
    request.responseLength = 2000;
    // Access 1 with kind EXPANDER marks an expander, and field 24's SCSI:0:5:0 becomes the via
    // path aac:0:5:0.
    const std::string expander =
        addressRecord({{4, "/dev/aac0"}, {20, "1"}, {21, "CSMI:1:500A0B0C0D0E0F10"}, {23, "EXPANDER"}, {24, "SCSI:0:5:0"}});
    ASSERT_TRUE(Interface::SysMod::SendSMPCommand(expander, request));
    EXPECT_EQ(0x41, request.frameType);
    EXPECT_EQ(0x10, request.function);
    EXPECT_EQ(0x00, request.functionResult);
    EXPECT_EQ(0x11, request.responseByte3);
    // Both directions are held to 1016 frame bytes. The logged frame is 4 header bytes plus 1016
    // as hex, and byte 1016 of the caller's frame keeps its 0x2F.
    EXPECT_EQ(std::vector<uint8_t>(1016, 0x5B), std::vector<uint8_t>(frame.begin(), frame.begin() + 1016));
    EXPECT_EQ(0x2F, frame[1016]);
    EXPECT_EQ(0u, request.lowLevelStatus);
    const std::vector<Emu::LogEntry> ioctls = server.ioctls();
    ASSERT_EQ(1u, ioctls.size());
    EXPECT_EQ("aac:0:5:0", ioctls[0].get("via"));
    EXPECT_EQ("2000", ioctls[0].get("smp.requestLength"));
    EXPECT_EQ("6", ioctls[0].get("smp.phy"));
    EXPECT_EQ("4010FF022F", ioctls[0].get("smp.frame").substr(0, 10));
    EXPECT_EQ(2 * (4 + 1016), ioctls[0].get("smp.frame").size());
    EXPECT_EQ("27000000001768082C00000000000000", hexOf(ioctls[0].block, 36, 16));

    server.kernel().clearLog();
    // Access 2 makes the same record not an expander, so nothing is sent and lowLevelStatus stays
    // 0.
    const std::string csmiExpander = addressRecord({{4, "/dev/aac0"}, {20, "2"}, {21, "CSMI:1:500A0B0C0D0E0F10"}, {23, "EXPANDER"}});
    EXPECT_FALSE(Interface::SysMod::SendSMPCommand(csmiExpander, request));
    EXPECT_EQ(0u, request.lowLevelStatus);
    EXPECT_TRUE(server.ioctls().empty());
}

} // namespace

namespace {

// The trace shows a pass-through that never reached a node, with the node's error.
TEST(CsmiTransportTest, ANodeThatDidNotOpenStillLeavesBothTraceLines)
{
    // No node is registered, so opening /dev/mpt2ctl fails with ENOENT (2), yet the request line
    // and the result line are both written.
    RootedMachine server;
    AttachedSink sink(0x40);
    const uint8_t ready[6] = {};
    std::vector<uint8_t> data, sense(32);
    SCSIRequest request = scsiRequest(ready, sizeof ready, DIRECTION_NONE, data, sense);
    EXPECT_FALSE(Interface::SysMod::SendSCSICommand(diskRecord("CSMI:2:500A0B0C0D0E0F1A"), request));
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), request.lowLevelStatus);
    std::vector<std::string> lines;
    // Each sink line is cut after its first "] " so the text after that prefix can be compared
    // exactly.
    for (const std::string& line : sink->lines())
        lines.push_back(line.substr(line.find("] ") + 2));
    EXPECT_EQ((std::vector<std::string>{
                  "Error opening node (/dev/mpt2ctl). Code: 0x00000002",
                  "CSMIPT(000000000000) Address:02,500A0B0C0D0E0F1A,Dir:None,DBS:0,SBS:32",
                  "CSMIPT(000000000000),Status:Failed,DBS:0,bStatus:0,LLCode:00000002",
              }),
              lines);
}

} // namespace
