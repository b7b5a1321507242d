/*
 * Sends one of each SCSI command class to a recording device and compares the first transfer the
 * device saw with an expected CDB, direction and length. Each table row builds its command through
 * a factory over one shared buffer. A fresh device per row keeps sent[0] that command's own first
 * send. The later tests cover cache flags, the sanitize pattern list, the mailbox revision read
 * and the block-size precondition of 16-byte transfers.
 */
#include "RecordingDevices.h"

#include "commands/ATADownloadMicrocode.h"
#include "commands/BlockCommands.h"
#include "commands/ControllerMaintenance.h"
#include "commands/EnclosureCommands.h"
#include "commands/EnclosureVersionCommands.h"
#include "commands/HostAttributeCommands.h"
#include "commands/InquiryCommands.h"
#include "commands/LogPageCommands.h"
#include "commands/LunReports.h"
#include "commands/ModeCommands.h"
#include "commands/ModeSense10.h"
#include "commands/ReadAutoRevNumber.h"
#include "commands/ReadSOB.h"
#include "commands/SCSIATAPassThrough.h"
#include "commands/SanitizeCommands.h"
#include "commands/WriteBuffer.h"
#include "common/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using TestSupport::RecordingScsiDevice;

namespace {

// These match RecordingScsiDevice: it fills the buffer only for 0 and 4, and records outgoing
// bytes for 2, 3 and 4.
const std::uint32_t IN = 0, OUT = 2, MESSAGE_WRITE = 3, NONE = 5;

// A pass-through whose CDB asks for IDENTIFY DEVICE, PIO data-in.
class IdentifyPassThrough : public SCSIATAPassThrough {
public:
    explicit IdentifyPassThrough(void* data) : SCSIATAPassThrough(data, 512, nullptr, 0) {}

protected:
    // Byte 1 is protocol 4 shifted left by one (PIO data-in). Byte 14 is the ATA command 0xEC.
    // Byte 2 takes the transfer length in sectors from the count field, device to host.
    void buildCommand(std::uint8_t* cdb, Interface::SysMod::Command::SCSIRequest& request) override
    {
        cdb[1] = 0x08;
        cdb[2] = 0x0E;
        cdb[14] = 0xEC;
        request.direction = 0;
    }
};

// name labels the failure message. make gets the shared buffer and returns a command that is not
// yet executed.
struct CdbCase {
    const char* name;
    std::function<std::unique_ptr<ScsiCommand>(std::uint8_t* buffer)> make;
    const char* cdb;
    std::uint32_t direction;
    std::uint32_t dataLength;
};

// The arguments are captured by value and the buffer is passed first. Each call of the factory
// constructs a new command.
template <typename Command, typename... Args>
std::function<std::unique_ptr<ScsiCommand>(std::uint8_t*)> build(Args... args)
{
    return [=](std::uint8_t* buffer) -> std::unique_ptr<ScsiCommand> {
        return std::unique_ptr<ScsiCommand>(new Command(buffer, args...));
    };
}

// For commands built with no arguments; the shared buffer goes unused.
template <typename Command>
std::function<std::unique_ptr<ScsiCommand>(std::uint8_t*)> buildBare()
{
    return [](std::uint8_t*) -> std::unique_ptr<ScsiCommand> { return std::unique_ptr<ScsiCommand>(new Command()); };
}

// These pin the deduced Args types to these widths instead of int, so the captured values keep the
// types the constructors take.
std::uint32_t u32(std::uint32_t value) { return value; }
std::uint8_t u8(std::uint8_t value) { return value; }

// Every SCSI command class: the CDB of its (first) transfer, the direction and the transfer
// length, as the device sees them.
const std::vector<CdbCase>& cdbCases()
{
    // Built once, on the first call. Lengths read from the CDBs can be traced. SCSIIdentify 96
    // puts 0x60 in byte 4. SCSIRead10 with 4096 bytes at block 16 gives LBA 0x10 and 08 blocks of
    // 512. SCSIWrite16 of 8192 bytes in 4096-byte blocks gives a count of 2.
    // SCSIReportSupportedOpCodes puts 0x48 in byte 3, 3 in byte 5 and 512 as 00 00 02 00 in bytes
    // 6-9. ModeSense10's 64512 appears as FC 00.
    static const std::vector<CdbCase> cases = {
        {"SCSIIdentify", build<SCSIIdentify>(u32(96)), "12 00 00 00 60 00", IN, 96},
        {"SCSIReadVPDPage", build<SCSIReadVPDPage>(u32(64), u8(0xB1)), "12 01 B1 00 40 00", IN, 64},
        {"ReportStandardInquiry", build<ReportStandardInquiry>(), "12 00 00 00 5F 00", IN, 95},
        {"VPDPage80", build<VPDPage80>(), "12 01 80 00 FF 00", IN, 255},
        {"VPDPage86", build<VPDPage86>(), "12 01 86 00 40 00", IN, 64},
        {"VPDPageD0", build<VPDPageD0>(), "12 01 D0 00 3C 00", IN, 60},
        {"VPDPage83", buildBare<VPDPage83>(), "12 01 83 00 9D 00", IN, 157},
        {"VolumeIdentification", build<VolumeIdentification>(), "12 01 83 00 9D 00", IN, 157},
        {"SCSIReadCapacity10",
         [](std::uint8_t* b) { return std::unique_ptr<ScsiCommand>(new SCSIReadCapacity10(0x01020304, b)); },
         "25 00 01 02 03 04 00 00 00 00", IN, 8},
        {"SCSIReadCapacity16",
         [](std::uint8_t* b) {
             // The 64-bit LBA fills CDB bytes 2-9 in big-endian order. The allocation length 32
             // sits in byte 13 as 0x20.
             return std::unique_ptr<ScsiCommand>(new SCSIReadCapacity16(0x0102030405060708ull, b));
         },
         "9E 10 01 02 03 04 05 06 07 08 00 00 00 20 00 00", IN, 32},
        {"ReadSupportedLogPages", build<ReadSupportedLogPages>(), "4D 00 00 00 00 00 00 01 00 00", IN, 260},
        {"ReadNVMESupportedLogPages", build<ReadNVMESupportedLogPages>(), "4D 00 40 00 00 00 00 02 00 00", IN, 512},
        {"ReadWLLPage", build<ReadWLLPage>(), "4D 00 76 00 00 00 00 10 00 00", IN, 260},
        {"ReadWLLSmartPageParam0", build<ReadWLLSmartPageParam0>(), "4D 00 6F 00 00 00 00 00 10 00", IN, 16},
        {"ReadWLLSmartPageParam4", build<ReadWLLSmartPageParam4>(), "4D 00 6F 00 00 00 04 01 00 00", IN, 12},
        {"SCSIModeSense", build<SCSIModeSense>(u32(32), u8(0x04), u8(0x00)), "5A 08 04 00 00 00 00 00 20 00", IN, 32},
        {"ModeSense10", buildBare<ModeSense10>(), "5A 00 3F 00 00 00 00 FC 00 00", IN, 64512},
        {"SCSIRead10",
         [](std::uint8_t* b) { return std::unique_ptr<ScsiCommand>(new SCSIRead10(16, b, 4096)); },
         "28 00 00 00 00 10 00 00 08 00", IN, 4096},
        {"SCSIRead16",
         [](std::uint8_t* b) { return std::unique_ptr<ScsiCommand>(new SCSIRead16(1ull << 32, b, 4096, 512)); },
         "88 00 00 00 00 01 00 00 00 00 00 00 00 08 00 00", IN, 4096},
        {"SCSIWrite10",
         [](std::uint8_t* b) { return std::unique_ptr<ScsiCommand>(new SCSIWrite10(16, b, 1024)); },
         "2A 00 00 00 00 10 00 00 02 00", OUT, 1024},
        {"SCSIWrite16",
         [](std::uint8_t* b) { return std::unique_ptr<ScsiCommand>(new SCSIWrite16(7, b, 8192, 4096)); },
         "8A 00 00 00 00 00 00 00 00 07 00 00 00 02 00 00", OUT, 8192},
        {"SCSISanitize crypto erase", build<SCSISanitize>(u32(2), u8(3), u8(0)), "48 83 00 00 00 00 00 00 00 00",
         NONE, 0},
        {"SCSISanitize block erase with AUSE", build<SCSISanitize>(u32(2), u8(2), u8(1)),
         "48 A2 00 00 00 00 00 00 00 00", NONE, 0},
        {"SCSISanitize exit failure mode", build<SCSISanitize>(u32(2), u8(0x1F), u8(0)),
         "48 9F 00 00 00 00 00 00 00 00", NONE, 0},
        {"SCSISanitize overwrite", build<SCSISanitize>(u32(2), u8(1), u8(1)), "48 A1 00 00 00 00 00 00 08 00", OUT,
         8},
        {"SCSIRequestSense", build<SCSIRequestSense>(u32(32)), "03 00 00 00 20 00", IN, 32},
        {"SCSIReportSupportedOpCodes", build<SCSIReportSupportedOpCodes>(u32(512), u8(0x48), u8(3), u8(2)),
         "A3 0C 02 48 00 03 00 00 02 00 00 00", IN, 512},
        {"TestUnitReady", buildBare<TestUnitReady>(), "00 00 00 00 00 00", NONE, 0},
        {"ModeSelect6", build<ModeSelect6>(u8(24)), "15 00 00 00 18 00", OUT, 24},
        {"SCSIModeSelect", build<SCSIModeSelect>(u32(40), u8(1), u8(1)), "55 11 00 00 00 00 00 00 28 00", OUT, 40},
        {"SCSILogSelect reset", build<SCSILogSelect>(u32(16), u8(0), u8(0), u8(1), u8(0), u8(3)),
         "4C 02 C0 00 00 00 00 00 10 00", OUT, 16},
        {"SCSILogSelect page", build<SCSILogSelect>(u32(16), u8(0x0D), u8(1), u8(0), u8(1), u8(1)),
         "4C 01 4D 01 00 00 00 00 00 00", OUT, 16},
        {"ReadEnclosureConfigurationDiagnosticPage", build<ReadEnclosureConfigurationDiagnosticPage>(),
         "1C 01 01 04 0C 00", IN, 1032},
        {"ReadEnclosureSubcomponentVersions2", build<ReadEnclosureSubcomponentVersions2>(), "1C 01 07 04 08 00", IN,
         1032},
        {"ReadEnclosureSubcomponentVersions", build<ReadEnclosureSubcomponentVersions>(),
         "3C 01 D0 00 00 00 00 00 A4 00", IN, 164},
        {"ReadExpanderAsicRevision", build<ReadExpanderAsicRevision>(), "3C 01 D0 00 00 00 00 00 18 00", IN, 24},
        {"ReadSEPSubComponentNVRAM",
         [](std::uint8_t* b) { return std::unique_ptr<ScsiCommand>(new ReadSEPSubComponentNVRAM(0x20, b, 0x012345)); },
         "3C 01 20 00 00 00 01 23 45 00", IN, 0x012345},
        {"ReadSEPZoning", build<ReadSEPZoning>(), "26 00 00 00 00 00 11 00 02 00", IN, 2},
        {"WriteSEPZoning on",
         [](std::uint8_t*) { return std::unique_ptr<ScsiCommand>(new WriteSEPZoning(7)); },
         "27 00 02 00 00 00 10 00 00 00", OUT, 0},
        {"WriteSEPZoning off",
         [](std::uint8_t*) { return std::unique_ptr<ScsiCommand>(new WriteSEPZoning(0)); },
         "27 00 00 00 00 00 10 00 00 00", OUT, 0},
        {"ReadSEPConfigurationMode", build<ReadSEPConfigurationMode>(), "26 00 00 00 00 00 11 00 04 00", IN, 4},
        {"WriteSEPConfigurationMode",
         [](std::uint8_t*) { return std::unique_ptr<ScsiCommand>(new WriteSEPConfigurationMode(0x05)); },
         "27 00 05 00 00 00 10 00 00 00", OUT, 0},
        {"ReadChassisSerialNumber", build<ReadChassisSerialNumber>(), "08 00 00 93 20 00", IN, 32},
        {"WriteChassisSerialNumber", build<WriteChassisSerialNumber>(), "0A E0 00 93 20 00", OUT, 32},
        {"ReadSwitchConfiguration", build<ReadSwitchConfiguration>(), "3C 01 01 00 00 00 00 01 60 00", IN, 352},
        {"WriteSwitchConfiguration", build<WriteSwitchConfiguration>(), "3B 01 01 00 00 00 00 01 60 00", OUT, 352},
        {"ReadAutoRevNumber", build<ReadAutoRevNumber>(), "0A E0 00 90 08 00", OUT, 512},
        {"SCSIWriteBuffer",
         [](std::uint8_t* b) { return std::unique_ptr<ScsiCommand>(new SCSIWriteBuffer(0x05, b, 0x1234, 0x02)); },
         "3B 05 02 00 00 00 00 12 34 00", OUT, 0x1234},
        {"SCSIWriteBuffer without data",
         [](std::uint8_t*) { return std::unique_ptr<ScsiCommand>(new SCSIWriteBuffer(0x0F, nullptr, 0, 0)); },
         "3B 0F 00 00 00 00 00 00 00 00", NONE, 0},
        {"FlashSESFirmware whole",
         [](std::uint8_t* b) { return std::unique_ptr<ScsiCommand>(new FlashSESFirmware(0x05, b, 600, 512, 0x03)); },
         "3B 05 03 00 00 00 00 02 58 00", OUT, 600},
        {"FlashPhysicalDriveFirmware whole",
         [](std::uint8_t* b) {
             // 600 bytes go out whole, as 02 58 in bytes 7-8, even though 512 is passed as a
             // second size.
             return std::unique_ptr<ScsiCommand>(new FlashPhysicalDriveFirmware(0x05, b, 600, 512, 0x00));
         },
         "3B 05 00 00 00 00 00 02 58 00", OUT, 600},
        {"SCSIATADownloadMicrocode",
         [](std::uint8_t* b) { return std::unique_ptr<ScsiCommand>(new SCSIATADownloadMicrocode(0x07, b, 1024)); },
         "85 0A 06 00 07 00 02 00 00 00 00 00 00 00 92 00", OUT, 1024},
        {"FlashATAPhysicalDriveFirmware whole",
         [](std::uint8_t* b) {
             // 65536 bytes are 128 sectors of 512, so byte 6 carries 0x80. The 1024-byte row above
             // carries 0x02 the same way.
             return std::unique_ptr<ScsiCommand>(new FlashATAPhysicalDriveFirmware(0x07, b, 65536, 4096));
         },
         "85 0A 06 00 07 00 80 00 00 00 00 00 00 00 92 00", OUT, 65536},
        {"CISSScan", buildBare<CISSScan>(), "02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", MESSAGE_WRITE, 0},
        {"ReportLogicalLuns", buildBare<ReportLogicalLuns>(), "C2 00 00 00 00 00 00 00 00 08 00 00", IN, 8},
        {"ReportLogicalLunsEx", buildBare<ReportLogicalLunsEx>(), "C2 01 00 00 00 00 00 00 00 08 00 00", IN, 8},
        {"ReportPhysicalLunsType2", buildBare<ReportPhysicalLunsType2>(), "C3 02 00 00 00 00 00 00 00 08 00 00", IN,
         8},
        {"ReadSOB", buildBare<ReadSOB>(), "3C 05 00 00 00 00 00 04 00 00", IN, 1024},
        {"SSP1ReportACL",
         [](std::uint8_t*) {
             // The ACL and host reports here are built without a buffer. Their transfer lengths
             // (0x0A08 = 2568, 0x13E0 = 5088, 0x0A1C = 2588) come from the command itself.
             return std::unique_ptr<ScsiCommand>(new SSP1ReportACL(nullptr, nullptr));
         },
         "86 00 00 00 00 00 00 00 00 00 00 00 0A 08 00 00", IN, 2568},
        {"ReportHostAttributes",
         [](std::uint8_t*) {
             ReportHostAttributes* command = new ReportHostAttributes(nullptr, nullptr);
             // Only the first eight characters, "HOSTNAME", reach CDB bytes 2-9. The shorter "AB"
             // below is padded there with zeros.
             command->setIdentifier("HOSTNAME-LONGER");
             return std::unique_ptr<ScsiCommand>(command);
         },
         "86 19 48 4F 53 54 4E 41 4D 45 00 00 13 E0 00 00", IN, 5088},
        {"ReportHostModes",
         [](std::uint8_t*) {
             ReportHostModes* command = new ReportHostModes(nullptr, nullptr);
             command->setIdentifier("AB");
             return std::unique_ptr<ScsiCommand>(command);
         },
         "86 18 41 42 00 00 00 00 00 00 00 00 0A 1C 00 00", IN, 2588},
        {"MaintainHostAttributes",
         [](std::uint8_t*) {
             // An empty name with a zero length still sends 28 bytes out, shown as 0x1C in byte
             // 13.
             return std::unique_ptr<ScsiCommand>(new MaintainHostAttributes(nullptr, "", 0));
         },
         "87 19 00 00 00 00 00 00 00 00 00 00 00 1C 00 00", OUT, 28},
        {"SCSIATAPassThrough", build<IdentifyPassThrough>(), "85 08 0E 00 00 00 00 00 00 00 00 00 00 00 EC 00", IN,
         512},
    };
    // The sanitize rows also trace. Byte 1 carries the service action with 0x80 set in all four
    // rows, and 0x20 added when the third argument is 1: 2 becomes A2, 1 becomes A1.
    return cases;
}

} // namespace

TEST(ScsiCdbCatalogueTest, EveryCommandSendsItsCdbDirectionAndLength)
{
    // The fake clock stays installed for the whole loop, so no command in the table reads the real
    // clock.
    Common::FakeClock clock;
    Common::ScopedClock installed(clock);
    // 0x20000 bytes cover the largest transfer in the table, 0x012345 (74565) bytes, and the
    // 65536-byte download.
    std::vector<std::uint8_t> buffer(0x20000, 0);
    for (const CdbCase& row : cdbCases()) {
        RecordingScsiDevice device;
        std::unique_ptr<ScsiCommand> command = row.make(buffer.data());
        // The result is ignored. With no script, every send returns delivered with empty data, and
        // only the first send is compared.
        command->execute(device);
        ASSERT_FALSE(device.sent.empty()) << row.name;
        EXPECT_EQ(row.cdb, device.sent[0].cdb) << row.name;
        EXPECT_EQ(row.direction, device.sent[0].direction) << row.name;
        EXPECT_EQ(row.dataLength, device.sent[0].dataLength) << row.name;
    }
}

TEST(ScsiCdbCatalogueTest, SenseAndOpcodeReportsNeverUseTheCache)
{
    std::uint8_t buffer[512] = {};
    RecordingScsiDevice device;
    SCSIRequestSense sense(buffer, 32);
    SCSIReportSupportedOpCodes opcodes(buffer, 512, 0x48, 1, 2);
    SCSIIdentify identify(buffer, 96);
    // The order of execution fixes the indexes: sent[0] is the sense request, sent[1] the opcode
    // report, and sent[2] the identify that keeps both cache flags clear.
    sense.execute(device);
    opcodes.execute(device);
    identify.execute(device);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(device.sent[i].bypassCache) << i;
        EXPECT_TRUE(device.sent[i].noCacheUpdate) << i;
    }
    EXPECT_FALSE(device.sent[2].bypassCache);
    EXPECT_FALSE(device.sent[2].noCacheUpdate);
}

TEST(ScsiCdbCatalogueTest, OverwriteSendsItsOwnOnePassPatternList)
{
    std::uint8_t callerBuffer[2] = {0xEE, 0xEE};
    RecordingScsiDevice device;
    // The caller's two 0xEE bytes never go out. The command sends an 8-byte pattern list of its
    // own, the same 8 bytes the catalogue row expects for an overwrite.
    SCSISanitize overwrite(callerBuffer, sizeof callerBuffer, SCSISanitize::OVERWRITE, 1);
    overwrite.execute(device);
    ASSERT_EQ(1u, device.sent.size());
    EXPECT_EQ("01 00 00 04 00 00 00 00", TestSupport::hexOf(device.sent[0].dataOut.data(), device.sent[0].dataOut.size()));
}

TEST(ScsiCdbCatalogueTest, MailboxRevisionReadWalksTheImageInWriteReadPairs)
{
    RecordingScsiDevice device;
    // Every read answers with its selector echoed and the four image bytes "s.xR" at step 8.
    device.onSend = [&device]() {
        const TestSupport::SentScsi& last = device.sent.back();
        if (last.direction != 0)
            return;
        TestSupport::ScriptedReply reply;
        // Reads are the even-numbered sends. After the 2nd send the step is 0, after the 4th it is
        // 4, and after the 6th it is 8, which carries the mark.
        std::uint8_t step = static_cast<std::uint8_t>((device.sent.size() / 2 - 1) * 4);
        reply.data = {0x90, 0x02, 0xAC, 0, 0, 0, 0, 0};
        if (step == 8)
            reply.data = {0x90, 0x02, 0xAC, 's', '.', 'x', 'R', 0};
        device.replies.push_back(reply);
    };
    std::uint8_t revision = 0;
    ReadAutoRevNumber command(&revision);
    EXPECT_TRUE(command.execute(device));
    // 128 sends are 64 write/read pairs. sent[1] is the first read, 8 bytes in, and sent[2] is the
    // second write, whose fourth byte selects the image offset.
    ASSERT_EQ(128u, device.sent.size());
    EXPECT_EQ("08 00 00 90 08 00", device.sent[1].cdb);
    EXPECT_EQ(8u, device.sent[1].dataLength);
    EXPECT_EQ(0x90, device.sent[2].dataOut[0]);
    EXPECT_EQ(4, device.sent[2].dataOut[3]); // the second step selects image bytes 4-7
    // The revision is the byte after "s.x" in the step-8 reply.
    EXPECT_EQ('R', revision);
}

TEST(ScsiCdbCatalogueTest, MailboxRevisionWithoutAMarkFailsAndKeepsTheRevision)
{
    // With no onSend and no script, each read gets empty data, so no mark is ever seen.
    RecordingScsiDevice device;
    std::uint8_t revision = 0x42;
    ReadAutoRevNumber command(&revision);
    EXPECT_FALSE(command.execute(device));
    // The failed read leaves the caller's byte as it was.
    EXPECT_EQ(0x42, revision);
}

TEST(ScsiCdbCatalogueTest, SixteenByteBlockTransfersNeedABlockSize)
{
    std::uint8_t buffer[512] = {};
    RecordingScsiDevice device;
    // A block size of 0 is rejected by both commands before anything is sent, so execute fails and
    // the device records no send.
    SCSIRead16 read(0, buffer, sizeof buffer, 0);
    SCSIWrite16 write(0, buffer, sizeof buffer, 0);
    EXPECT_FALSE(read.execute(device));
    EXPECT_FALSE(write.execute(device));
    EXPECT_TRUE(device.sent.empty());
}
