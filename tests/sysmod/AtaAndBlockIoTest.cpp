/*
 * Exercises the ATA pass-through, logical-drive I/O and NVMe admin send paths against an emulated
 * machine whose device nodes answer scripted SCSI or NVMe replies. Pure builders, such as CDB
 * encoding and sense parsing, are checked against expected hex strings. Each end-to-end case
 * builds a device address record, calls a Send entry point, then inspects the fields the request
 * got back and the ioctls the emulated kernel logged. Tests create a RootedMachine per scenario or
 * per row, and clearLog separates phases that share one machine.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/AtaPassThrough.h"
#include "sysmod/transport/ProtocolSteps.h"
#include "sysmod/transport/SendEntryPoints.h"
#include "tests/sysmod/AddressRecord.h"
#include "tests/sysmod/support/RootedMachine.h"
#include "tests/sysmod/SysmodTestSupport.h"

#include <cerrno>
#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

// Zeroes every field first, so rows differ only in direction, command and length. The one-unit
// timeout is fixed for every caller, and the data, sense and register fields stay null or zero
// unless a test sets them.
ATARequest ataRequest(uint32_t direction, uint8_t command, uint32_t length)
{
    ATARequest request = {};
    request.direction = direction;
    request.timeout = 1;
    request.command = command;
    request.dataLength = length;
    return request;
}

TEST(AtaPassThroughTest, CdbsFollowTheDirectionAndLength)
{
    // Rows vary direction and length, so the expected strings pin how each choice changes the
    // protocol and length bytes. BOTH is encoded like OUT in those bytes (850B26 in both rows).
    const struct {
        const char* name;
        ATARequest request;
        const char* cdb;
    } rows[] = {
        {"identify", ataRequest(DIRECTION_IN, 0xEC, 512), "85092E0000000100000000000000EC00"},
        {"non-data", ataRequest(DIRECTION_NONE, 0xE7, 0), "8507260000000000000000000000E700"},
        {"write", ataRequest(DIRECTION_OUT, 0x92, 0x40000), "850B2600000200000000000000009200"},
        {"both", ataRequest(DIRECTION_BOTH, 0x92, 1024), "850B2600000002000000000000009200"},
        {"registers", [] {
             ATARequest r = ataRequest(DIRECTION_IN, 0x2F, 512);
             // Each register gets a distinct value, 0x01 through 0x0A plus 0x40 for device. The
             // expected CDB then shows every field landing in order (featuresExt, features,
             // countExt, count, the three LBA pairs, device), followed by the command byte 0x2F.
             r.featuresExt = 0x01; r.features = 0x02; r.countExt = 0x03; r.count = 0x04; r.lbaLowExt = 0x05;
             r.lbaLow = 0x06; r.lbaMidExt = 0x07; r.lbaMid = 0x08; r.lbaHighExt = 0x09; r.lbaHigh = 0x0A; r.device = 0x40;
             return r;
         }(), "85092E0102030405060708090A402F00"},
    };
    for (const auto& row : rows) {
        uint8_t cdb[16];
        ASSERT_TRUE(BuildAtaPassThroughCdb(row.request, cdb, sizeof cdb));
        EXPECT_EQ(row.cdb, hexOf(cdb, 16)) << row.name;
    }
    // A 12-byte buffer is too small for the 16-byte CDB, so the builder must return false.
    uint8_t small[12];
    EXPECT_FALSE(BuildAtaPassThroughCdb(ataRequest(0, 0xEC, 512), small, sizeof small));
}

TEST(AtaPassThroughTest, StatusIsReadFromEitherSenseFormat)
{
    // Builds descriptor-format sense (0x72) whose only descriptor is ATA Status Return (code 0x09,
    // length 0x0C), starting at byte 8. Byte 7's 14 is the additional length, so the buffer is
    // meaningful up to byte 21, where the status register sits; the "cut short" row resizes to 21
    // to drop exactly that byte.
    auto descriptor = [](uint8_t status, uint8_t key = 0x00) {
        std::vector<uint8_t> sense(32, 0);
        sense[0] = 0x72;
        sense[1] = key;
        sense[7] = 14;
        sense[8] = 0x09;
        sense[9] = 0x0C;
        sense[21] = status;
        return sense;
    };
    // Fixed-format sense (0x70) with the sense key in byte 2, the ATA status in byte 4 and
    // additional length 10, making 18 bytes.
    auto fixed = [](uint8_t status, uint8_t key = 0x00) {
        std::vector<uint8_t> sense(18, 0);
        sense[0] = 0x70;
        sense[2] = key;
        sense[4] = status;
        sense[7] = 10;
        return sense;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> sense;
        bool ok;
    } rows[] = {
        {"descriptor 0x50", descriptor(0x50), true},
        {"descriptor 0x51", descriptor(0x51), false},
        {"descriptor without the ATA descriptor", [] { std::vector<uint8_t> s(32, 0); s[0] = 0x72; s[7] = 14; return s; }(), false},
        {"descriptor cut short", [&] { std::vector<uint8_t> s = descriptor(0x50); s.resize(21); return s; }(), false},
        {"descriptor 0x50, recovered error", descriptor(0x50, 0x01), true},
        {"descriptor 0x50, illegal request", descriptor(0x50, 0x05), false},
        {"descriptor 0x50, aborted command", descriptor(0x50, 0x0B), false},
        {"fixed 0x50", fixed(0x50), true},
        {"fixed 0x51", fixed(0x51), false},
        {"fixed 0x50, recovered error", fixed(0x50, 0x01), true},
        {"fixed 0x50, illegal request", fixed(0x50, 0x05), false},
        {"fixed 0x00, illegal request", fixed(0x00, 0x05), false},
        {"fixed 0x50, aborted command", fixed(0x50, 0x0B), false},
        {"fixed cut short", {0x70, 0, 0}, false},
        {"no sense", {0x00, 0x00}, true},
        {"other", {0x7F, 0x00}, false},
        {"empty", {}, false},
    };
    // Status 0x50 passes and 0x51, with the ERR bit set, fails. Recovered error (key 0x01) is
    // tolerated, but illegal request and aborted command fail even with good status. Truncated or
    // unknown formats fail, a buffer whose response code is 0 counts as no sense and passes, and
    // an empty buffer fails.
    for (const auto& row : rows)
        EXPECT_EQ(row.ok, AtaStatusOk(row.sense.data(), static_cast<uint32_t>(row.sense.size()))) << row.name;
}

// An ATA command to a CISS address: the device answers with a CHECK CONDITION that carries
// its registers; a good completion without one proves nothing.
TEST(AtaPassThroughTest, RegistersComeBackFromTheSense)
{
    // Descriptor sense whose bytes 11 to 21 become the eleven returned registers in order. The
    // loop fills them with 0xA0 upward, then byte 21, the status register, is overwritten with
    // 0x50 so the command reads as good.
    std::vector<uint8_t> descriptor(32, 0);
    descriptor[0] = 0x72;
    descriptor[1] = 0x01;
    descriptor[7] = 14;
    descriptor[8] = 0x09;
    descriptor[9] = 0x0C;
    for (unsigned i = 0; i < 11; ++i)
        descriptor[11 + i] = static_cast<uint8_t>(0xA0 + i);
    descriptor[21] = 0x50;
    // Recovered-error key but status 0x51 with ERR set, so the call fails. The expected row shows
    // sense bytes 3, 6, 11, 10, 8, 9, 5 and 4 landing in registers 0, 2, 4, 6, 7, 8, 9 and 10,
    // with slots 1, 3 and 5 left zero.
    std::vector<uint8_t> fixed = {0x70, 0, 0x01, 0x04, 0x51, 0x40, 0x01, 10, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0, 0};
    // ILLEGAL REQUEST, invalid field in CDB: no registers, so no ERR bit either.
    std::vector<uint8_t> refused = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        uint8_t status;
        std::vector<uint8_t> sense;
        bool result;
        std::vector<uint8_t> registers;
    } rows[] = {
        {"descriptor", 0x02, descriptor, true, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0x50}},
        {"fixed with error", 0x02, fixed, false, {0x04, 0, 0x01, 0, 0x44, 0, 0x33, 0x11, 0x22, 0x40, 0x51}},
        {"refused by the translation", 0x02, refused, false, std::vector<uint8_t>(11, 0)},
        {"good but no check condition", 0x00, {}, false, std::vector<uint8_t>(11, 0)},
    };
    for (const auto& row : rows) {
        RootedMachine server;
        Emu::ScsiReply reply;
        reply.status = row.status;
        reply.sense = row.sense;
        reply.data.assign(512, 0x11);
        // The sg node answers only for the LUN named by the CISS address in field 21. Every row
        // returns 512 bytes of 0x11, so success depends on the status and sense alone.
        server.node("/dev/sg1", Emu::NodeKind::ScsiGeneric)->onScsi("lun:0000000000004000", {0x85}, reply);
        // The caller's sense buffer holds only 8 bytes, prefilled with 0xEE, so the check below
        // shows the reply is copied up to senseLength.
        std::vector<uint8_t> data(512), sense(8, 0xEE);
        ATARequest request = ataRequest(DIRECTION_IN, 0xEC, 512);
        request.data = data.data();
        request.sense = sense.data();
        request.senseLength = static_cast<uint32_t>(sense.size());
        // Field 4 is the node path, 21 the address and 20 a number the send path checks; a 5 there
        // is refused in the logical-drive test.
        const std::string drive = addressRecord({{4, "/dev/sg1"}, {20, "0"}, {21, "CISS:0000000000004000"}});
        EXPECT_EQ(row.result, Interface::SysMod::SendATACommand(drive, request)) << row.name;
        // Registers are compared even on failure: a refused command, or GOOD status without sense,
        // must leave all eleven slots zero.
        EXPECT_EQ(row.registers, std::vector<uint8_t>(request.returnedRegisters, request.returnedRegisters + 11)) << row.name;
        EXPECT_EQ(row.status, request.scsiStatus);
        // senseResponseCode mirrors the reply's first sense byte, and is 0 when the reply had no
        // sense.
        EXPECT_EQ(row.sense.empty() ? 0 : row.sense[0], request.senseResponseCode);
        if (!row.sense.empty()) {
            EXPECT_EQ(std::vector<uint8_t>(row.sense.begin(), row.sense.begin() + 8), sense) << row.name;
        }
    }
}

// With the descriptor reporting STATUS 0x50 the command succeeds.
TEST(AtaPassThroughTest, AGoodDescriptorSucceeds)
{
    RootedMachine server;
    Emu::ScsiReply reply;
    reply.status = 0x02;
    // A 22-byte buffer holds exactly the header plus one ATA Status Return descriptor, with sense
    // key 0 rather than recovered error.
    reply.sense.assign(22, 0);
    reply.sense[0] = 0x72;
    reply.sense[7] = 14;
    reply.sense[8] = 0x09;
    reply.sense[9] = 0x0C;
    reply.sense[21] = 0x50;
    // This time the reply comes through a CSMI controller node instead of sg. Status 0x50 alone is
    // enough for success, and it comes back as the last returned register.
    server.node("/dev/mpt2ctl", Emu::NodeKind::Csmi)->onScsi("", {0x85}, reply);
    std::vector<uint8_t> data(512);
    ATARequest request = ataRequest(DIRECTION_IN, 0xEC, 512);
    request.data = data.data();
    const std::string drive = addressRecord({{4, "/dev/mpt2ctl:CSMIDEVID:0"}, {20, "2"}, {21, "CSMI:0:5000C50012345678"}});
    EXPECT_TRUE(Interface::SysMod::SendATACommand(drive, request));
    EXPECT_EQ(0x50, request.returnedRegisters[10]);
}

TEST(AtaPassThroughTest, AddresslessVolumesTakeTheScsiGenericPath)
{
    const struct {
        const char* bus;
        const char* address;
        bool sent;
    } rows[] = {
        {"SCSI", "", true},
        {"SCSIPT", "", true},
        {"ATA", "", false},
        {"SCSI", "BMIC:1", false},
    };
    for (const auto& row : rows) {
        RootedMachine server;
        // The block node answers any 0x85 with a default reply, so a logged ioctl shows whether
        // the command was sent.
        server.node("/dev/sdb", Emu::NodeKind::Block)->onScsi("", {0x85}, Emu::ScsiReply());
        std::vector<uint8_t> data(512);
        ATARequest request = ataRequest(DIRECTION_IN, 0xEC, 512);
        request.data = data.data();
        // Prefilled so the last check can see whether the call reset scsiStatus. It becomes 0
        // whenever the address is empty, even for the ATA bus that is not sent, and stays 0xEE
        // when an address is present.
        request.scsiStatus = 0xEE;
        // Field 22 is the bus. Only SCSI or SCSIPT with an empty address take the path through the
        // block node.
        const std::string volume = addressRecord({{4, "/dev/sdb"}, {20, "5"}, {21, row.address}, {22, row.bus}});
        EXPECT_EQ(row.sent, Interface::SysMod::SendATACommand(volume, request)) << row.bus << row.address;
        EXPECT_EQ(row.sent, !server.ioctls().empty()) << row.bus << row.address;
        EXPECT_EQ(std::string(row.address).empty() ? 0 : 0xEE, request.scsiStatus) << row.bus << row.address;
    }
    // No node exists for /dev/sdq, so the call fails and ENOENT lands in lowLevelStatus.
    RootedMachine server;
    ATARequest request = ataRequest(DIRECTION_IN, 0xEC, 512);
    EXPECT_FALSE(Interface::SysMod::SendATACommand(addressRecord({{4, "/dev/sdq"}, {22, "ATA"}}), request));
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), request.lowLevelStatus);
}

// Access code 0 gives CDBs starting 0x88 for direction 0 and 0x8A for direction 2, with an
// eight-byte LBA and a block count of length/512. For example, 4096 bytes at LBA 2^32 gives
// 00000001 00000000, then 00000008. Access code 1 uses a layout beginning 0x26 or 0x27 and also
// serves a SCSI: address.
TEST(LogicalDriveIoTest, CdbsByAccessCode)
{
    const struct {
        uint16_t access;
        std::string address;
        uint32_t direction;
        uint64_t lba;
        uint32_t length;
        const char* cdb;
    } rows[] = {
        {0, "CISS:0100004000000000", 0, 4294967296ULL, 4096, "88000000000100000000000000080000"},
        {0, "CISS:0100004000000000", 2, 0x0102030405060708ULL, 512 * 0x123456, "8A000102030405060708001234560000"},
        {1, "CISS:0201004000000000", 0, 0x0000000A0B0C0D0EULL, 4096, "26020B0C0D0E200008010000000A0000"},
        {1, "CISS:0201004000000000", 2, 5, 512 * 0x123456, "27020000000530345601000000000012"},
        {1, "SCSI:0:1:0", 0, 5, 512, "26000000000520000100000000000000"},
    };
    const std::string none;
    for (const auto& row : rows) {
        LogicalIORequest request = {};
        request.direction = row.direction;
        request.lba = row.lba;
        request.dataLength = row.length;
        uint8_t cdb[LOGICAL_IO_CDB_LENGTH];
        // The third target field is empty in every row.
        ASSERT_TRUE(BuildLogicalDriveCdb(PassThroughTarget{row.access, row.address, none}, request, cdb));
        EXPECT_EQ(row.cdb, hexOf(cdb, sizeof cdb)) << row.address;
    }
    LogicalIORequest request = {};
    request.dataLength = 512;
    uint8_t cdb[LOGICAL_IO_CDB_LENGTH];
    // Access code 5 has no layout and is refused.
    EXPECT_FALSE(BuildLogicalDriveCdb(PassThroughTarget{5, none, none}, request, cdb));
}

TEST(LogicalDriveIoTest, ReadsGoToTheLunOrThroughTheAacraidController)
{
    RootedMachine server;
    Emu::ScsiReply data;
    data.data.assign(4096, 0x42);
    // The sg node answers only the 0x88 read for the LUN in the CISS address, filling the buffer
    // with 0x42.
    server.node("/dev/sg2", Emu::NodeKind::ScsiGeneric)->onScsi("lun:0100004000000000", {0x88}, data);
    Emu::ScsiReply refused;
    refused.status = 0x02;
    // The aacraid node is reached through field 24's SCSI:0:5:0, logged as aac:0:5:0, and answers
    // with CHECK CONDITION.
    server.node("/dev/aac0", Emu::NodeKind::Aacraid)->onScsi("aac:0:5:0", {0x26}, refused);

    std::vector<uint8_t> buffer(4096);
    LogicalIORequest request = {};
    request.direction = DIRECTION_IN;
    request.lba = 4294967296ULL;
    request.data = buffer.data();
    request.dataLength = 4096;
    EXPECT_TRUE(Interface::SysMod::SendLogicalIOCommand(
        addressRecord({{4, "/dev/sg2"}, {20, "0"}, {21, "CISS:0100004000000000"}}), request));
    EXPECT_EQ(std::vector<uint8_t>(4096, 0x42), buffer);
    std::vector<Emu::LogEntry> ioctls = server.ioctls();
    ASSERT_EQ(1u, ioctls.size());
    EXPECT_EQ("88000000000100000000000000080000", ioctls[0].get("cdb"));
    // The logged ioctl carries a 60-second timeout.
    EXPECT_EQ("60000", ioctls[0].get("timeoutMs"));

    // On aacraid the controller's own SCSI status decides.
    server.kernel().clearLog();
    // Reuses the same request. Failure comes from the controller's SCSI status, while
    // lowLevelStatus stays 0.
    EXPECT_FALSE(Interface::SysMod::SendLogicalIOCommand(
        addressRecord({{4, "/dev/aac0"}, {20, "1"}, {21, "CISS:0100004000000000"}, {24, "SCSI:0:5:0"}}), request));
    ioctls = server.ioctls();
    ASSERT_EQ(1u, ioctls.size());
    EXPECT_EQ("aac:0:5:0", ioctls[0].get("address"));
    EXPECT_EQ(0u, request.lowLevelStatus);

    server.kernel().clearLog();
    // Field 20 of 5 is refused before any ioctl; a missing node reports ENOENT instead.
    EXPECT_FALSE(Interface::SysMod::SendLogicalIOCommand(addressRecord({{4, "/dev/sg2"}, {20, "5"}}), request));
    EXPECT_TRUE(server.ioctls().empty());
    EXPECT_FALSE(Interface::SysMod::SendLogicalIOCommand(addressRecord({{4, "/dev/sg9"}, {20, "0"}}), request));
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), request.lowLevelStatus);
}

TEST(NvmeAdminTest, OnlyACompletionOfZeroSucceeds)
{
    RootedMachine server;
    Emu::NvmeReply identify;
    identify.data.assign(4096, 0x4E);
    identify.result = 0x1234;
    Emu::NvmeReply failing;
    failing.status = 0x0002;
    auto target = server.node("/dev/nvme0", Emu::NodeKind::Nvme);
    // Opcode 0x06 returns 4096 bytes of 0x4E with completion result 0x1234. Opcode 0x02 completes
    // with status 2, and 0x7F has no reply registered, so it fails.
    target->onNvme(0x06, identify).onNvme(0x02, failing);
    const std::string record = addressRecord({{4, "/dev/nvme0"}, {20, "5"}});
    std::vector<uint8_t> data(4096);
    const struct {
        uint8_t opcode;
        bool result;
    } rows[] = {{0x06, true}, {0x02, false}, {0x7F, false}};
    for (const auto& row : rows) {
        NVMERequest request = {};
        // The request is a raw command buffer: byte 0 holds the opcode, bytes 24-31 the data
        // address, 36-39 the length and 40-43 the first command dword (CNS 1). Bytes 68-71 receive
        // the completion result.
        request.command[0] = row.opcode;
        const uint64_t address = reinterpret_cast<uintptr_t>(data.data());
        std::memcpy(&request.command[24], &address, 8);
        const uint32_t length = 4096, cns = 1;
        std::memcpy(&request.command[36], &length, 4);
        std::memcpy(&request.command[40], &cns, 4);
        EXPECT_EQ(row.result, Interface::SysMod::SendNVMeCommand(record, request)) << int(row.opcode);
        // Result and data are checked only when the command succeeded.
        if (row.result) {
            uint32_t result = 0;
            std::memcpy(&result, &request.command[68], 4);
            EXPECT_EQ(0x1234u, result);
            EXPECT_EQ(std::vector<uint8_t>(4096, 0x4E), data);
        }
    }
    // The first logged ioctl, for opcode 0x06, shows bytes 40-43 arriving as cdw10 = 1.
    EXPECT_EQ("1", server.ioctls()[0].get("nvme.cdw10"));
    NVMERequest request = {};
    // A record holding only a path to a missing node fails.
    EXPECT_FALSE(Interface::SysMod::SendNVMeCommand(addressRecord({{4, "/dev/nvme9"}}), request));
}

} // namespace
