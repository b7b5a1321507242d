/*
 * Tests how commands reach drives and controllers behind an aacraid node on an emulated rooted
 * machine, whose nodes answer scripted SCSI and control requests and log every ioctl. A drive with
 * a CISS address is reached by wrapping its command in a carrier sent as a raw SRB, while a
 * controller with a SCSI address gets a plain raw SRB. The tests read back the logged SRB bytes,
 * status, sense and data. Further cases cover SCSI address parsing, the carrier's length limit,
 * failure reporting, and filling a controller's address fields from adapter information FIBs.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/AacPassThrough.h"
#include "sysmod/transport/SendEntryPoints.h"
#include "tests/common/RecordingStream.h"
#include "tests/sysmod/AddressRecord.h"
#include "tests/sysmod/support/RootedMachine.h"
#include "tests/sysmod/SysmodTestSupport.h"

#include <cerrno>
#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const char* const NODE = "/dev/aac0";

// A drive behind an aacraid controller whose own address is SCSI:0:5:0.
std::string driveRecord()
{
    // Field 21 holds the drive's CISS address, whose digits reappear in the "lun:0000000000004000"
    // address the node is scripted on. Field 24 holds the controller's own address, which the SRB
    // is sent to.
    return addressRecord({{4, NODE}, {20, "1"}, {21, "CISS:0000000000004000"}, {23, "PHYSICAL_DRIVE"}, {24, "SCSI:0:5:0"}});
}

TEST(AacPassThroughTest, ScsiAddressesGiveBusTargetAndLun)
{
    // A leading "SCSI:" is optional. The rows pin that a two-part address keeps only its bus, a
    // one-part address gives all zeros, and a bus of 300 becomes 44, its value modulo 256.
    const struct {
        std::string address;
        int bus, target, lun; // a part the address does not spell stays 0
    } rows[] = {
        {"SCSI:0:5:0", 0, 5, 0},
        {"SCSI:2:15:7", 2, 15, 7},
        {"SCSI:3:4", 3, 0, 0},
        {"SCSI:3", 0, 0, 0},
        {"SCSI:300:1:2", 44, 1, 2},
        {"2:15:7", 2, 15, 7},
    };
    for (const auto& row : rows) {
        const ScsiBusAddress device = ParseScsiAddress(row.address);
        EXPECT_EQ(row.bus, device.bus) << row.address;
        EXPECT_EQ(row.target, device.target) << row.address;
        EXPECT_EQ(row.lun, device.lun) << row.address;
    }
}

// A CISS-addressed command to a drive behind the controller travels as a CSMI SSP block in a
// controller write of opcode 0x68; 512 data bytes make an 884-byte carrier.
TEST(AacPassThroughTest, CissCommandsTravelInACarrier)
{
    RootedMachine server;
    Emu::ScsiReply reply;
    reply.data.assign(512, 0x3C);
    server.node(NODE, Emu::NodeKind::Aacraid)->onScsi("lun:0000000000004000", {0x28}, reply);
    // READ(10) of one block at LBA 16, so the 512-byte data buffer matches the scripted reply.
    const uint8_t read10[10] = {0x28, 0, 0, 0, 0, 0x10, 0, 0, 1, 0};
    std::vector<uint8_t> data(512), sense(32);
    SCSIRequest request = scsiRequest(read10, sizeof read10, DIRECTION_IN, data, sense);
    ASSERT_TRUE(Interface::SysMod::SendSCSICommand(driveRecord(), request));
    EXPECT_EQ(std::vector<uint8_t>(512, 0x3C), data);
    EXPECT_EQ(0, request.scsiStatus);
    EXPECT_EQ(0u, request.lowLevelStatus);

    const std::vector<Emu::LogEntry> ioctls = server.ioctls();
    ASSERT_EQ(1u, ioctls.size());
    const Emu::LogEntry& srb = ioctls[0];
    EXPECT_EQ(0x4204Cu, srb.request);
    EXPECT_EQ("aac-csmi-ssp", srb.get("carrier"));
    // The SRB goes to the controller's address from field 24, not to the drive's own address.
    EXPECT_EQ("aac:0:5:0", srb.get("via"));
    EXPECT_EQ("2800000000100000010" "0", srb.get("cdb"));
    // 884 bytes are the 512 data bytes plus 372 bytes of fixed carrier overhead.
    EXPECT_EQ("884", srb.get("carrier.total"));
    EXPECT_EQ("24", srb.get("carrier.code"));
    // The SRB itself: channel 0, id 5, both directions, 72 bytes with one entry of 884.
    EXPECT_EQ(5u, little32(srb.block, 8));
    EXPECT_EQ(0xC0u, little32(srb.block, 20));
    EXPECT_EQ(72u, little32(srb.block, 24));
    EXPECT_EQ(16u, little32(srb.block, 32));
    EXPECT_EQ("27000000001868037400000000000000", hexOf(srb.block, 36, 16));
    EXPECT_EQ(1u, little32(srb.block, 52));
    EXPECT_EQ(884u, little32(srb.block, 64));
}

TEST(AacPassThroughTest, TheDevicesStatusAndSenseComeOutOfTheCarrier)
{
    RootedMachine server;
    Emu::ScsiReply reply;
    reply.status = 0x02;
    reply.sense.assign(300, 0x72);
    // The empty address scripts the reply for any target. Opcode 0x00 is TEST UNIT READY, which
    // moves no data.
    server.node(NODE, Emu::NodeKind::Aacraid)->onScsi("", {0x00}, reply);
    const uint8_t ready[6] = {};
    // Sense is copied up to the smaller of the caller's buffer and 256 bytes. Of 300 bytes
    // offered, 32 go into a 32-byte buffer and 256 into a 512-byte one, and bytes past that keep
    // their 0xEE fill.
    const struct {
        size_t senseSize;
        size_t written;
    } rows[] = {{32, 32}, {512, 256}};
    for (const auto& row : rows) {
        std::vector<uint8_t> data(0), sense(row.senseSize, 0xEE);
        SCSIRequest request = scsiRequest(ready, sizeof ready, DIRECTION_NONE, data, sense);
        ASSERT_TRUE(Interface::SysMod::SendSCSICommand(driveRecord(), request));
        EXPECT_EQ(0x02, request.scsiStatus);
        EXPECT_EQ(std::vector<uint8_t>(row.written, 0x72), std::vector<uint8_t>(sense.begin(), sense.begin() + row.written));
        EXPECT_EQ(std::vector<uint8_t>(row.senseSize - row.written, 0xEE),
                  std::vector<uint8_t>(sense.begin() + row.written, sense.end()));
    }
}

// The carrier's 16-bit length holds at most 65,535 bytes: longer data are refused, not cut.
TEST(AacPassThroughTest, DataTheCarrierCannotHoldAreRefused)
{
    RootedMachine server;
    server.node(NODE, Emu::NodeKind::Aacraid)->onScsi("", {0x28}, Emu::ScsiReply());
    const uint8_t read10[10] = {0x28};
    // With 372 bytes of overhead, 65163 data bytes make exactly 65535 bytes, the largest that
    // fits. One byte more is refused with EOVERFLOW, and no ioctl is logged.
    const struct {
        size_t length;
        bool sent;
        uint32_t lowLevel;
    } rows[] = {{65163, true, 0}, {65164, false, EOVERFLOW}, {1 << 20, false, EOVERFLOW}};
    for (const auto& row : rows) {
        // Clearing the log for each row means the ioctl check sees only that row's command.
        server.kernel().clearLog();
        std::vector<uint8_t> data(row.length), sense(32);
        SCSIRequest request = scsiRequest(read10, sizeof read10, DIRECTION_IN, data, sense);
        EXPECT_EQ(row.sent, Interface::SysMod::SendSCSICommand(driveRecord(), request)) << row.length;
        EXPECT_EQ(row.lowLevel, request.lowLevelStatus) << row.length;
        EXPECT_EQ(row.sent, !server.ioctls().empty()) << row.length;
    }
}

// A raw SRB that fails never reads as success: its low-level status is set.
TEST(AacPassThroughTest, RawSrbFailuresSetALowLevelStatus)
{
    // A non-zero firmware command status and a failing driver call both map to EIO, and each
    // leaves a log line naming its cause.
    const struct {
        const char* name;
        Emu::ScsiReply reply;
        bool scripted;
        uint32_t lowLevel;
        std::string log;
    } rows[] = {
        {"firmware refused", [] { Emu::ScsiReply r; r.commandStatus = 7; return r; }(), true, EIO,
         "SCSI command not sent, Firmware Status: 7"},
        {"driver failed", [] { Emu::ScsiReply r; r.error = EIO; return r; }(), true, EIO,
         "Failed ioctl:FSACTL_SEND_RAW_SRB, errno=5:Input/output error"},
    };
    for (const auto& row : rows) {
        RootedMachine server;
        server.node(NODE, Emu::NodeKind::Aacraid)->onScsi("aac:0:5:0", {0x12}, row.reply);
        AttachedSink sink(0x20);
        const uint8_t inquiry[6] = {0x12, 0, 0, 0, 96, 0};
        std::vector<uint8_t> data(96), sense(32);
        SCSIRequest request = scsiRequest(inquiry, sizeof inquiry, DIRECTION_IN, data, sense);
        // A controller record carrying a SCSI address gets a raw SRB aimed at aac:0:5:0, which the
        // scripted reply matches.
        const std::string controller = addressRecord({{4, NODE}, {20, "1"}, {21, "SCSI:0:5:0"}, {23, "ARRAY_CONTROLLER"}});
        EXPECT_FALSE(Interface::SysMod::SendSCSICommand(controller, request)) << row.name;
        EXPECT_EQ(row.lowLevel, request.lowLevelStatus) << row.name;
        EXPECT_NE(std::string::npos, sink->text().find(row.log)) << row.name << ": " << sink->text();
    }
}

TEST(AacPassThroughTest, RawSrbsCarryTheirCdbDataAndSenseWithinTheirAreas)
{
    RootedMachine server;
    Emu::ScsiReply reply;
    reply.status = 0x02;
    reply.sense.assign(60, 0x70);
    reply.data.assign(40, 0x44);
    server.node(NODE, Emu::NodeKind::Aacraid)->onScsi("aac:1:2:3", {0x12}, reply);
    OsNode node;
    ASSERT_TRUE(node.Open(std::string(NODE), false));
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    std::vector<uint8_t> data(36), sense(96, 0xEE);
    SCSIRequest request = scsiRequest(inquiry, sizeof inquiry, DIRECTION_IN, data, sense);
    ScsiBusAddress device;
    device.bus = 1;
    device.target = 2;
    device.lun = 3;
    // AacRawSrb is called directly on an opened node with an explicit bus, target and LUN, which
    // the scripted address aac:1:2:3 matches.
    PassThroughStatus status = AacRawSrb(node, device, request);
    ASSERT_TRUE(status.delivered);
    EXPECT_EQ(0u, status.lowLevel);
    EXPECT_EQ(0x02, status.scsiStatus.value_or(0));
    // Of 40 data bytes offered, only the 36 the buffer holds are taken. Of 60 sense bytes, only 32
    // are copied although 96 would fit, so sense[32] keeps its fill.
    EXPECT_EQ(36u, status.transferred);
    EXPECT_EQ(32u, status.senseLength);
    EXPECT_EQ(0xEE, sense[32]);
    EXPECT_EQ(std::vector<uint8_t>(36, 0x44), data);

    // Nothing is sent for a data direction without data, nor for a CDB over 16 bytes.
    server.kernel().clearLog();
    // Both malformed requests are refused before any ioctl is made; a data direction with a null
    // data pointer gives EINVAL.
    SCSIRequest noData = request;
    noData.data = nullptr;
    status = AacRawSrb(node, device, noData);
    EXPECT_FALSE(status.delivered);
    EXPECT_EQ(static_cast<uint32_t>(EINVAL), status.lowLevel);
    SCSIRequest longCdb = request;
    longCdb.cdbLength = 17;
    EXPECT_FALSE(AacRawSrb(node, device, longCdb).delivered);
    EXPECT_TRUE(server.ioctls().empty());
}

// The adapter information FIB says whether supplemental information exists; that one names
// the controller's own bus, target and LUN.
TEST(AacPassThroughTest, AdapterInformationCompletesTheControllersRecord)
{
    // Byte 82 of the adapter information reply says whether supplemental information exists.
    auto adapterInfo = [](bool supplemental) {
        Emu::ControlReply reply;
        reply.output.assign(480, 0);
        reply.output[82] = supplemental ? 0x01 : 0x00;
        return reply;
    };
    // The supplemental reply holds the bus, target and LUN as 16-bit values at bytes 200, 202 and
    // 204, copied in host byte order.
    auto supplementalInfo = [](uint16_t bus, uint16_t target, uint16_t lun) {
        Emu::ControlReply reply;
        reply.output.assign(480, 0);
        std::memcpy(&reply.output[200], &bus, 2);
        std::memcpy(&reply.output[202], &target, 2);
        std::memcpy(&reply.output[204], &lun, 2);
        return reply;
    };
    Emu::ControlReply revision;
    revision.output = {3, 0, 6, 1, 0x39, 0x30, 0, 0}; // dash 3, minor 6, major 1, build 12345
    // The version reads major.minor.dash.build, giving 1.6.3.12345. The rows pin these outcomes:
    // the address is filled whenever supplemental information answers, but the call returns false
    // when bus and LUN are both 0. A missing revision answer leaves the version empty yet still
    // succeeds, and a missing supplemental flag fills nothing.
    const struct {
        const char* name;
        bool supplemental;
        uint16_t bus, target, lun;
        bool revisionAnswered;
        bool result;
        std::string address;
        std::string version;
        std::string log;
    } rows[] = {
        {"bus 0, LUN 0", true, 0, 5, 0, true, false, "SCSI:0:5:0", "1.6.3.12345", ""},
        {"bus 1", true, 1, 2, 0, true, true, "SCSI:1:2:0", "1.6.3.12345", ""},
        {"no revision", true, 0, 0, 4, false, true, "SCSI:0:0:4", "", "Error calling Rev. Check IOCTL"},
        {"no supplemental", false, 1, 2, 0, true, false, "", "", "Supplemental adapter info flag not found"},
    };
    for (const auto& row : rows) {
        RootedMachine server;
        auto target = server.node(NODE, Emu::NodeKind::Aacraid);
        // Replies are scripted per FIB command code: 703 for adapter information and 706 for
        // supplemental information.
        target->onControl("FIB", adapterInfo(row.supplemental), 703);
        target->onControl("FIB", supplementalInfo(row.bus, row.target, row.lun), 706);
        if (row.revisionAnswered)
            target->onControl("REV_CHECK", revision);
        AttachedSink sink(0x08);
        DeviceAddressFields fields;
        fields[DeviceAddress::FIELD_NODE] = NODE;
        EXPECT_EQ(row.result, ReadAacAdapterInfo(fields)) << row.name;
        EXPECT_EQ(row.address, fields[DeviceAddress::FIELD_ADDRESS]) << row.name;
        // The controller's address is also written as its parent address.
        EXPECT_EQ(row.address, fields[DeviceAddress::FIELD_PARENT_ADDRESS]) << row.name;
        EXPECT_EQ(row.version, fields[DeviceAddress::FIELD_DRIVER_VERSION]) << row.name;
        if (!row.log.empty()) {
            EXPECT_NE(std::string::npos, sink->text().find(row.log)) << row.name;
        }
        // Every path must close the node it opened.
        EXPECT_EQ(0u, server.kernel().openHandles());
        const std::vector<Emu::LogEntry> ioctls = server.ioctls();
        ASSERT_FALSE(ioctls.empty());
        // FIB header: XferState 1, command 703, structure type 4, size 4, sender size 512.
        EXPECT_EQ("01000000BF0204000400000200000000", hexOf(ioctls[0].block, 0, 16)) << row.name;
    }
}

TEST(AacPassThroughTest, AdapterInformationFailsWithoutANodeOrAnAnswer)
{
    RootedMachine server;
    AttachedSink sink(0x08);
    DeviceAddressFields fields;
    fields[DeviceAddress::FIELD_NODE] = NODE;
    // With no node scripted, the open fails. Once the node exists but answers no FIB, the send
    // fails. Neither case fills the address.
    EXPECT_FALSE(ReadAacAdapterInfo(fields));
    EXPECT_NE(std::string::npos, sink->text().find("Could not open device node"));
    server.node(NODE, Emu::NodeKind::Aacraid);
    EXPECT_FALSE(ReadAacAdapterInfo(fields));
    EXPECT_NE(std::string::npos, sink->text().find("SendFIB Failed"));
    EXPECT_EQ("", fields[DeviceAddress::FIELD_ADDRESS]);
}

} // namespace
