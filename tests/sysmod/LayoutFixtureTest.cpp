/*
 * Checks the byte layouts the transports build and read against hand-written hex fixtures. Each
 * test roots an emulated machine, adds a node of the needed kind, drives one public entry point,
 * and takes the one ioctl the emulated kernel logged. Outgoing blocks are compared with a fixture,
 * either through its mask or as a prefix. For CSMI, the node serves the fixture's reply and the
 * program's CsmiLayout offsets then decode the filled buffer. Every test builds its own machine,
 * so no log or node state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/AacPassThrough.h"
#include "sysmod/transport/CsmiTransport.h"
#include "sysmod/transport/SendEntryPoints.h"
#include "tests/sysmod/AddressRecord.h"
#include "tests/sysmod/ByteFixture.h"
#include "tests/sysmod/support/RootedMachine.h"

#include <cstring>

using namespace Interface::SysMod::Command;

// The blocks the program hands the kernel, byte for byte against fixtures written by hand, and
// the replies it reads, decoded through its layout constants from fixtures written the same way.
namespace {

// Reads a 16-bit value stored low byte first, so the bytes 2A 00 at the offset give 42.
uint16_t little16(const uint8_t* bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Any count other than one is flagged. Returning an empty entry when nothing was logged makes the
// caller's comparison fail instead of indexing an empty vector.
Emu::LogEntry onlyIoctl(const RootedMachine& server)
{
    const std::vector<Emu::LogEntry> ioctls = server.ioctls();
    EXPECT_EQ(1u, ioctls.size());
    return ioctls.empty() ? Emu::LogEntry() : ioctls[0];
}

TEST(LayoutFixtureTest, LegacyPassThroughBlocks)
{
    const struct {
        const char* fixture;
        size_t length;
    } rows[] = {{"layouts/tciss-passthru.hex", 512}, {"layouts/tciss-big-passthru.hex", 128000}};
    for (const auto& row : rows) {
        // A new machine for each row keeps that row's log down to its own single ioctl.
        RootedMachine server;
        server.node("/dev/tciss/c0d0", Emu::NodeKind::LegacyController);
        std::vector<uint8_t> data(row.length);
        BMICRequest request = {};
        request.direction = DIRECTION_IN;
        request.opcode = 0x11;
        request.data = data.data();
        request.dataLength = static_cast<uint32_t>(row.length);
        // Only the 512-byte row sets target and index, and the large row leaves them zero, so each
        // fixture also pins which bytes those fields land in.
        if (row.length == 512) {
            request.target = 0x0A0B0C0D;
            request.index = 0x0102;
        }
        // Field 4 of the record carries the node path and field 20 the access code that selects
        // the legacy pass-through.
        Interface::SysMod::SendBMICCommand(addressRecord({{4, "/dev/tciss/c0d0"}, {20, "0"}}), request);
        const ByteFixture fixture = ByteFixture::load(row.fixture);
        const Emu::LogEntry entry = onlyIoctl(server);
        // The logged block goes through the fixture's mask before the byte-for-byte comparison
        // with the fixture's bytes.
        EXPECT_EQ(fixture.bytes, fixture.masked(entry.block)) << row.fixture;
    }
}

TEST(LayoutFixtureTest, AacraidRawSrb)
{
    RootedMachine server;
    server.node("/dev/aac0", Emu::NodeKind::Aacraid);
    // An INQUIRY whose allocation length 0x60 is 96, matching the data buffer below.
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 0x60, 0};
    std::vector<uint8_t> data(96), sense(32);
    SCSIRequest request = {};
    request.direction = DIRECTION_IN;
    request.cdb = inquiry;
    request.cdbLength = sizeof inquiry;
    request.data = data.data();
    request.dataLength = 96;
    request.sense = sense.data();
    request.senseLength = 32;
    Interface::SysMod::SendSCSICommand(addressRecord({{4, "/dev/aac0"}, {20, "1"}, {21, "SCSI:0:5:0"}}), request);
    const ByteFixture fixture = ByteFixture::load("layouts/aac-raw-srb.hex");
    EXPECT_EQ(fixture.bytes, fixture.masked(onlyIoctl(server).block));
}

TEST(LayoutFixtureTest, AdapterInformationFibHeader)
{
    RootedMachine server;
    server.node("/dev/aac0", Emu::NodeKind::Aacraid);
    DeviceAddressFields fields;
    fields[DeviceAddress::FIELD_NODE] = "/dev/aac0";
    ReadAacAdapterInfo(fields);
    const ByteFixture fixture = ByteFixture::load("layouts/fib-adapter-info.hex");
    const std::vector<uint8_t> block = onlyIoctl(server).block;
    // Only the fixture's length is compared, so bytes the block holds past it are not checked. The
    // size assertion keeps the prefix copy in bounds.
    ASSERT_GE(block.size(), fixture.bytes.size());
    EXPECT_EQ(fixture.bytes, std::vector<uint8_t>(block.begin(), block.begin() + fixture.bytes.size()));
}

// The adapter answers with the fixture's bytes after the header; the program's buffer must
// then hold the fixture exactly, and its layout constants must find each field.
template <typename Buffer>
Buffer csmiReply(const char* name, const char* fixtureName, bool (*request)(Buffer&, const OsNode&))
{
    RootedMachine server;
    const ByteFixture fixture = ByteFixture::load(fixtureName);
    Emu::ControlReply reply;
    // HEADER_SIZE bytes are cut from the front, so the node serves only the part after the header.
    // Matching the header half of the final comparison then rests on the buffer's own header
    // bytes.
    reply.output.assign(fixture.bytes.begin() + CsmiLayout::HEADER_SIZE, fixture.bytes.end());
    server.node("/dev/mpt2ctl", Emu::NodeKind::Csmi)->onControl(name, reply);
    OsNode node;
    // The ":CSMIDEVID:0" suffix is cut off at open time, so the node registered as /dev/mpt2ctl is
    // the one reached.
    node.Open(std::string("/dev/mpt2ctl:CSMIDEVID:0"), false);
    Buffer buffer;
    EXPECT_TRUE(request(buffer, node)) << fixtureName;
    // The whole fixed-size array is compared, so bytes after the reply's last field must match the
    // fixture too.
    EXPECT_EQ(fixture.bytes, std::vector<uint8_t>(buffer.bytes, buffer.bytes + sizeof buffer.bytes)) << fixtureName;
    return buffer;
}

TEST(LayoutFixtureTest, CsmiDriverInformation)
{
    namespace Info = CsmiLayout::DriverInfo;
    const CsmiDriverInfoBuffer info = csmiReply<CsmiDriverInfoBuffer>("CSMI_DRIVER_INFO", "layouts/csmi-driver-info.hex",
                                                                      CsmiGetDriverInfo);
    // Strings are read in place, so each must be NUL-terminated inside the buffer at its layout
    // offset.
    EXPECT_STREQ("qvsas", reinterpret_cast<const char*>(info.bytes + Info::NAME));
    EXPECT_STREQ("QV SAS", reinterpret_cast<const char*>(info.bytes + Info::DESCRIPTION));
    EXPECT_EQ(2, little16(info.bytes, Info::MAJOR_REVISION));
    EXPECT_EQ(7, little16(info.bytes, Info::MINOR_REVISION));
    EXPECT_EQ(42, little16(info.bytes, Info::BUILD_REVISION));
    EXPECT_EQ(1, little16(info.bytes, Info::RELEASE_REVISION));
    EXPECT_EQ(77, little16(info.bytes, Info::CSMI_MINOR_REVISION));
}

TEST(LayoutFixtureTest, CsmiControllerConfiguration)
{
    namespace Config = CsmiLayout::ControllerConfig;
    const CsmiControllerConfigBuffer config = csmiReply<CsmiControllerConfigBuffer>(
        "CSMI_CONFIG", "layouts/csmi-controller-config.hex", CsmiGetControllerConfig);
    EXPECT_EQ(3, little16(config.bytes, Config::SLOT_NUMBER));
    // Bus, device and function are single bytes read directly rather than through little16.
    EXPECT_EQ(0x0A, config.bytes[Config::PCI_BUS]);
    EXPECT_EQ(0x00, config.bytes[Config::PCI_DEVICE]);
    EXPECT_EQ(0x01, config.bytes[Config::PCI_FUNCTION]);
    EXPECT_STREQ("QVH00731", reinterpret_cast<const char*>(config.bytes + Config::SERIAL_NUMBER));
    EXPECT_EQ(14, little16(config.bytes, Config::MAJOR_REVISION));
    EXPECT_EQ(1, little16(config.bytes, Config::MINOR_REVISION));
    EXPECT_EQ(18, little16(config.bytes, Config::BUILD_REVISION));
    EXPECT_EQ(3, little16(config.bytes, Config::RELEASE_REVISION));
    EXPECT_EQ(8, little16(config.bytes, Config::BIOS_MAJOR_REVISION));
    EXPECT_EQ(16, little16(config.bytes, Config::BIOS_BUILD_REVISION));
    EXPECT_EQ(1, config.bytes[Config::CONTROLLER_FLAGS]);
}

TEST(LayoutFixtureTest, CsmiControllerStatus)
{
    namespace Status = CsmiLayout::ControllerStatus;
    const CsmiControllerStatusBuffer status = csmiReply<CsmiControllerStatusBuffer>(
        "CSMI_STATUS", "layouts/csmi-controller-status.hex", CsmiGetControllerStatus);
    // Status and offline reason are single bytes at their layout offsets.
    EXPECT_EQ(3, status.bytes[Status::STATUS]);
    EXPECT_EQ(2, status.bytes[Status::OFFLINE_REASON]);
}

} // namespace
