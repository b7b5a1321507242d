/*
 * Tests the public send, rescan and SMP entry points from end to end. Each call takes an address
 * record, opens the node named in field 4, and chooses a transport from the node kind, the access
 * code in field 20 and the address form in field 21. It then sends one command and writes statuses
 * back into the request. The fixture registers one emulated node of each reachable kind, all
 * answering with the same statuses. Every status field of each request is preset to a marker
 * value, so a field still holding its marker shows that path never wrote it. The carrier and
 * address logged with the ioctl show which transport was chosen, and each row checks that no
 * handle is left open.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/SendEntryPoints.h"
#include "tests/common/RecordingStream.h"
#include "tests/sysmod/AddressRecord.h"
#include "tests/sysmod/support/RootedMachine.h"

#include <cerrno>

using namespace Interface::SysMod::Command;

namespace {

// No reply in this fixture returns these values. 0xEE is 238, which shows up in the trace lines as
// an unwritten SCSI status.
const uint16_t UNTOUCHED16 = 0xEEEE;
const uint8_t UNTOUCHED8 = 0xEE;
const uint32_t UNTOUCHED32 = 0xEEEEEEEE;

// A machine with one node of each kind a request can reach, each answering every command
// with SCSI status 2 and command status 3 (a data underrun): whatever a path leaves in the
// request shows where it read its statuses from.
class SendEntryPointsTest : public ::testing::Test {
protected:
    SendEntryPointsTest()
    {
        Emu::ScsiReply reply;
        reply.status = 0x02;
        reply.commandStatus = 0x0003;
        reply.sense = {0x70, 0, 0x06, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x29, 0x00};
        // The 512 data bytes cover the largest request, the 512-byte BMIC one, and the sense is 14
        // bytes long.
        reply.data.assign(512, 0x5C);
        Emu::ScsiReply csmiReply = reply;
        csmiReply.commandStatus = 0; // the CSMI return code
        Emu::ScsiReply aacReply = reply;
        aacReply.commandStatus = 0;  // the firmware ran it
        // These three nodes differ only in kind. Each also answers the RESCAN control, which the
        // rescan test uses on the legacy node.
        for (const char* path : {"/dev/tciss/c0d0", "/dev/sg1", "/dev/bsg/c0"}) {
            const Emu::NodeKind kind = std::string(path) == "/dev/sg1"      ? Emu::NodeKind::ScsiGeneric
                                       : std::string(path) == "/dev/bsg/c0" ? Emu::NodeKind::BlockScsiGeneric
                                                                            : Emu::NodeKind::LegacyController;
            server.node(path, kind)->onScsi("", {}, reply).onControl("RESCAN", Emu::ControlReply());
        }
        server.node("/dev/mpt2ctl", Emu::NodeKind::Csmi)->onScsi("", {}, csmiReply);
        server.node("/dev/aac0", Emu::NodeKind::Aacraid)->onScsi("", {}, aacReply);
    }

    BMICRequest bmic()
    {
        BMICRequest request = {};
        request.direction = DIRECTION_IN;
        request.timeout = 30;
        request.opcode = 0x11;
        request.target = 0x0A0B0C0D;
        request.index = 0x0102;
        // The target 0A0B0C0D can be spotted in the logged cdb, which shows where the BMIC fields
        // go.
        return withBuffers(request, 512);
    }

    SCSIRequest scsi(uint32_t direction = DIRECTION_IN)
    {
        SCSIRequest request = {};
        request.direction = direction;
        request.timeout = 30;
        request.cdb = INQUIRY;
        request.cdbLength = sizeof INQUIRY;
        return withBuffers(request, 96);
    }

    // The fixture's buffers, and statuses no path writes by chance.
    template <typename Request>
    Request withBuffers(Request request, uint32_t dataLength)
    {
        request.data = data.data();
        request.dataLength = dataLength;
        request.sense = sense.data();
        request.senseLength = static_cast<uint32_t>(sense.size());
        request.lowLevelStatus = UNTOUCHED32;
        request.commandStatus = UNTOUCHED16;
        request.scsiStatus = UNTOUCHED8;
        return request;
    }

    // On an empty log this returns a default entry, whose carrier, address and request read as
    // empty or zero.
    Emu::LogEntry lastIoctl() const
    {
        const std::vector<Emu::LogEntry> ioctls = server.ioctls();
        return ioctls.empty() ? Emu::LogEntry() : ioctls.back();
    }

    static constexpr uint8_t INQUIRY[6] = {0x12, 0, 0, 0, 96, 0};
    RootedMachine server;
    std::vector<uint8_t> data = std::vector<uint8_t>(512);
    std::vector<uint8_t> sense = std::vector<uint8_t>(32);
};

// Passing INQUIRY as a pointer odr-uses the static constexpr array, which needs this out-of-class
// definition before C++17.
constexpr uint8_t SendEntryPointsTest::INQUIRY[6];

TEST_F(SendEntryPointsTest, BmicRequestsTakeTheTransportOfTheirAccessCode)
{
    // The controller pass-through and bsg paths copy command status 3 back, while the CSMI, sg and
    // aacraid paths leave the marker. Every delivered path reports SCSI status 2, and a missing
    // node writes only ENOENT.
    const struct {
        const char* name;
        std::string record;
        bool result;
        uint32_t lowLevel;
        uint16_t commandStatus;
        uint8_t scsiStatus;
        std::string carrier;
        std::string address;
    } rows[] = {
        {"controller pass-through", addressRecord({{4, "/dev/tciss/c0d0"}, {20, "0"}, {21, "CISS:0000000000000000"}}),
         true, 0, 0x0003, 0x02, "tciss", "lun:0000000000000000"},
        {"controller on bsg", addressRecord({{4, "/dev/bsg/c0"}, {20, "0"}}), true, 0, 0x0003, 0x02, "bsg", ""},
        {"CSMI SSP", addressRecord({{4, "/dev/mpt2ctl:CSMIDEVID:0"}, {20, "3"}}), true, 0, UNTOUCHED16, 0x02,
         "csmi-ssp", "sas:0000000000000000"},
        {"SCSI generic", addressRecord({{4, "/dev/sg1"}, {20, "6"}, {21, "CISS:"}}), true, 0, UNTOUCHED16, 0x02, "sg", ""},
        {"logical drive record", addressRecord({{4, "/dev/sg1"}, {20, "4"}, {21, "BMIC:3"}}), true, 0, UNTOUCHED16, 0x02,
         "sg", ""},
        {"aacraid", addressRecord({{4, "/dev/aac0"}, {20, "1"}, {21, "SCSI:0:5:0"}}), true, 0, UNTOUCHED16, 0x02,
         "aac-srb", "aac:0:5:0"},
        {"node missing", addressRecord({{4, "/dev/sg9"}, {20, "0"}}), false, ENOENT, UNTOUCHED16, UNTOUCHED8, "", ""},
    };
    for (const auto& row : rows) {
        server.kernel().clearLog();
        BMICRequest request = bmic();
        EXPECT_EQ(row.result, Interface::SysMod::SendBMICCommand(row.record, request)) << row.name;
        EXPECT_EQ(row.lowLevel, request.lowLevelStatus) << row.name;
        EXPECT_EQ(row.commandStatus, request.commandStatus) << row.name;
        EXPECT_EQ(row.scsiStatus, request.scsiStatus) << row.name;
        const Emu::LogEntry entry = lastIoctl();
        EXPECT_EQ(row.carrier, entry.get("carrier")) << row.name;
        EXPECT_EQ(row.address, entry.get("address")) << row.name;
        // Every carrier logs the same cdb, so the BMIC block is built the same way whatever
        // transport carries it. A row with no ioctl has no cdb to check.
        if (!row.carrier.empty()) {
            EXPECT_EQ("26020A0B0C0D11020001", entry.get("cdb")) << row.name;
        }
        // Each row's node must be closed before the call returns, not when the test ends.
        EXPECT_EQ(0u, server.kernel().openHandles()) << row.name;
    }
}

TEST_F(SendEntryPointsTest, AFailedIoctlBecomesTheLowLevelStatus)
{
    Emu::ScsiReply failing;
    failing.error = EBUSY;
    // Failing replies on two more nodes: code "0" goes to the legacy controller node, and code "5"
    // to the sg node.
    server.node("/dev/sg5", Emu::NodeKind::ScsiGeneric)->onScsi("", {}, failing);
    server.node("/dev/tciss/c5d0", Emu::NodeKind::LegacyController)->onScsi("", {}, failing);
    for (const char* code : {"0", "5"}) {
        BMICRequest request = bmic();
        const std::string node = std::string(code) == "0" ? "/dev/tciss/c5d0" : "/dev/sg5";
        EXPECT_FALSE(Interface::SysMod::SendBMICCommand(addressRecord({{4, node}, {20, code}}), request));
        // Both paths report the ioctl error as the low-level status and leave command status at
        // its marker.
        EXPECT_EQ(static_cast<uint32_t>(EBUSY), request.lowLevelStatus) << code;
        EXPECT_EQ(UNTOUCHED16, request.commandStatus) << code;
    }
}

TEST_F(SendEntryPointsTest, ScsiRequestsFollowTheAddressForm)
{
    const struct {
        const char* name;
        std::string record;
        uint32_t direction;
        bool result;
        uint32_t lowLevel;
        uint16_t commandStatus;
        uint8_t scsiStatus;
        std::string address;
    } rows[] = {
        {"SCSI generic", addressRecord({{4, "/dev/sg1"}, {20, "5"}}), DIRECTION_IN, true, 0, 0, 0x02, ""},
        {"aacraid", addressRecord({{4, "/dev/aac0"}, {20, "1"}, {21, "SCSI:0:5:0"}}), DIRECTION_IN, true, 0, 0, 0x02,
         "aac:0:5:0"},
        {"CISS LUN", addressRecord({{4, "/dev/tciss/c0d0"}, {20, "0"}, {21, "CISS:0000000000004005"}}), DIRECTION_IN,
         true, 0, 0x0003, 0x02, "lun:0000000000004005"},
        {"CISS LUN on bsg", addressRecord({{4, "/dev/bsg/c0"}, {20, "0"}, {21, "CISS:0000000000004005"}}),
         DIRECTION_IN, true, 0, 0x0003, 0x02, ""},
        {"logical drive 7", addressRecord({{4, "/dev/sg1"}, {20, "4"}, {21, "BMIC:7"}}), DIRECTION_IN, true, 0, 0x0003,
         0x02, "lun:0700004000000000"},
        {"logical drive 300", addressRecord({{4, "/dev/sg1"}, {20, "4"}, {21, "BMIC:300"}}), DIRECTION_IN, true, 0,
         0x0003, 0x02, "lun:2C01004000000000"},
        {"message", addressRecord({{4, "/dev/tciss/c0d0"}, {20, "0"}, {21, "CISS:0000000000000000"}}),
         DIRECTION_MESSAGE_READ, true, 0, 0x0003, 0, "lun:0000000000000000"},
        {"CSMI", addressRecord({{4, "/dev/mpt2ctl:CSMIDEVID:0"}, {20, "2"}, {21, "CSMI:3:5000C50012345678"}}),
         DIRECTION_IN, true, 0, 0, 0x02, "sas:5000C50012345678"},
        {"no node", addressRecord({{4, "/dev/sg9"}, {20, "5"}}), DIRECTION_IN, false, ENOENT, 0, UNTOUCHED8, ""},
        {"CSMI without SAS address", addressRecord({{4, "/dev/mpt2ctl"}, {20, "2"}, {21, "CSMI:3"}}), DIRECTION_IN,
         false, UNTOUCHED32, UNTOUCHED16, UNTOUCHED8, ""},
        {"other form", addressRecord({{4, "/dev/sg1"}, {20, "0"}, {21, "WWN:5000"}}), DIRECTION_IN, false, UNTOUCHED32,
         UNTOUCHED16, UNTOUCHED8, ""},
    };
    for (const auto& row : rows) {
        server.kernel().clearLog();
        SCSIRequest request = scsi(row.direction);
        EXPECT_EQ(row.result, Interface::SysMod::SendSCSICommand(row.record, request)) << row.name;
        EXPECT_EQ(row.lowLevel, request.lowLevelStatus) << row.name;
        EXPECT_EQ(row.commandStatus, request.commandStatus) << row.name;
        EXPECT_EQ(row.scsiStatus, request.scsiStatus) << row.name;
        // The bsg and sg carriers log no address, so an empty string here does not mean nothing
        // was sent.
        EXPECT_EQ(row.address, lastIoctl().get("address")) << row.name;
        EXPECT_EQ(0u, server.kernel().openHandles()) << row.name;
    }
}

// An address with nothing after its prefix is refused with the controller's own code for it.
TEST_F(SendEntryPointsTest, EmptyAddressesAreRefusedWithTheInvalidAddressStatus)
{
    const struct {
        std::string code;
        std::string address;
        std::string log;
    } rows[] = {
        {"6", "CISS:", "Invalid or empty CISS address. Command failed."},
        {"4", "BMIC:", "Invalid or empty CISS address. Command failed."},
        {"0", "CISS", "Invalid or empty CISS address. Command failed."},
        {"2", "CSMI::5000C50012345678", "Invalid or empty CSMI address. Command failed."},
    };
    for (const auto& row : rows) {
        server.kernel().clearLog();
        AttachedSink sink(0x20);
        SCSIRequest request = scsi();
        EXPECT_FALSE(Interface::SysMod::SendSCSICommand(
            addressRecord({{4, "/dev/sg1"}, {20, row.code}, {21, row.address}}), request))
            << row.address;
        // The command is refused before anything is sent. Command status takes the invalid-address
        // code, the low-level status stays at its marker, and no ioctl is logged. A "BMIC:"
        // address under code 4 reports the CISS message.
        EXPECT_EQ(COMMAND_STATUS_INVALID_ADDRESS, request.commandStatus) << row.address;
        EXPECT_EQ(UNTOUCHED32, request.lowLevelStatus) << row.address;
        EXPECT_NE(std::string::npos, sink->text().find(row.log)) << row.address;
        EXPECT_TRUE(server.ioctls().empty()) << row.address;
    }
}

// A controller command through the controller pass-through leaves four lines in this order.
TEST_F(SendEntryPointsTest, TraceLinesBracketEachLayer)
{
    // Both masks are combined, so the lines of both layers land in one sink.
    AttachedSink sink(0x10 | 0x20);
    BMICRequest request = bmic();
    ASSERT_TRUE(Interface::SysMod::SendBMICCommand(addressRecord({{4, "/dev/tciss/c0d0"}, {20, "0"}}), request));
    SCSIRequest refused = scsi();
    // The refused request adds its own three lines. Its last line shows the unwritten markers:
    // bStatus 238 is 0xEE, and LLCode is 0xEEEEEEEE.
    Interface::SysMod::SendSCSICommand(addressRecord({{4, "/dev/sg1"}, {20, "6"}, {21, "CISS:"}}), refused);
    std::vector<std::string> lines;
    for (const std::string& line : sink->lines())
        lines.push_back(line.substr(line.find("] ") + 2));
    EXPECT_EQ((std::vector<std::string>{
                  "BMIC(11,0A0B0C0D) Dir:In,DBS:512",
                  "SCSIPT(26020A0B0C0D11020001) Dir:In,DBS:512,SBS:32",
                  "SCSIPT(26020A0B0C0D11020001) Status:OK,DBS:512",
                  "BMIC(11) Status:OK",
                  "SCSI(120000006000)",
                  "Invalid or empty CISS address. Command failed.",
                  "SCSI(120000006000) Status:Failed,bStatus:238,LLCode:0xEEEEEEEE",
              }),
              lines);
}

TEST_F(SendEntryPointsTest, RescansGoByNodeKindAndAccessCode)
{
    // The rescan file starts at "0" and is never reset between rows. After the bsg row writes 1
    // into it, the later rows read the value that row left.
    server.tree().file("/sys/devices/pci0000:00/0000:05:00.0/rescan", "0");
    const struct {
        const char* name;
        std::string record;
        bool result;
        unsigned long request;
        std::string rescanFile;
    } rows[] = {
        {"legacy node", addressRecord({{4, "/dev/tciss/c0d0"}, {20, "0"}}), true, 0x420E, "0"},
        {"bsg node", addressRecord({{3, "/sys/devices/pci0000:00/0000:05:00.0"}, {4, "/dev/bsg/c0"}, {20, "0"}}), false, 0,
         "1"},
        {"SCSI generic", addressRecord({{4, "/dev/sg1"}, {20, "5"}}), false, 0, "1"},
        {"no node", addressRecord({{4, "/dev/sg9"}, {20, "0"}}), false, 0, "1"},
    };
    for (const auto& row : rows) {
        server.kernel().clearLog();
        EXPECT_EQ(row.result, Interface::SysMod::RescanDevice(row.record)) << row.name;
        // A request of 0 means no ioctl was logged, since the log was cleared at the start of the
        // row.
        EXPECT_EQ(row.request, lastIoctl().request) << row.name;
        std::string rescan;
        Platform::current().fs.readFile("/sys/devices/pci0000:00/0000:05:00.0/rescan", rescan, 16);
        EXPECT_EQ(row.rescanFile, rescan) << row.name;
    }
}

TEST_F(SendEntryPointsTest, SmpAndCsmiActionsOutsideTheirTransportsSendNothing)
{
    SMPRequest smp = {};
    smp.lowLevelStatus = UNTOUCHED32;
    // SMP to an existing node under code 0 fails with low-level status 0, and neither call sends
    // an ioctl.
    EXPECT_FALSE(Interface::SysMod::SendSMPCommand(addressRecord({{4, "/dev/sg1"}, {20, "0"}}), smp));
    EXPECT_EQ(0u, smp.lowLevelStatus);
    // The same request is reused, so this call's ENOENT overwrites the 0 left by the first call.
    EXPECT_FALSE(Interface::SysMod::SendSMPCommand(addressRecord({{4, "/dev/sg9"}, {20, "1"}}), smp));
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), smp.lowLevelStatus);
    EXPECT_TRUE(server.ioctls().empty());
    EXPECT_EQ(0u, server.kernel().openHandles());
}

} // namespace
