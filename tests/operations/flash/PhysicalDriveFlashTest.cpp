/*
 * Drives the physical-drive flash operation through FlashServer on the "demo" machine and checks
 * what reaches the wire, with each command compared as the hex text of its CDB. Each test performs
 * the operation with text arguments, reads back the CDBs and the flash log, and confirms the
 * outcome by reading the drive's INQUIRY revision after a fresh re-enumeration. SAS_DRIVE takes
 * the SCSI WRITE BUFFER path and SATA_DRIVE the ATA pass-through path. The fixture empties the
 * command record after discovery, and tests that perform more than once empty it again before each
 * later call, so each comparison sees only that call's commands.
 */
#include <gtest/gtest.h>

#include "FlashServer.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/DeviceFirmware.h"
#include "emulator/devices/FlashImage.h"
#include "emulator/faults/FaultEngine.h"

#include <string>
#include <vector>

using namespace FlashTest;

namespace {

namespace Flash = Interface::FlashMod::PhysicalDrive;
namespace Return = Interface::ZOLTMod::OperationReturn;

// Device keys as FlashServer::perform and inquiryRevision take them; the tests use the first for
// the SCSI path and the second for the ATA path.
const std::string SAS_DRIVE = "AC:1825904017,PD:0";
const std::string SATA_DRIVE = "AC:1825904017,PD:4";
const char* const FLASH = Flash::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE;

class PhysicalDriveFlashTest : public ::testing::Test {
protected:
    // Discovery must start and the first re-enumeration must report no failures; the command
    // record is then emptied so the discovery reads never show up in a test's cdbs().
    PhysicalDriveFlashTest() : server("demo")
    {
        EXPECT_TRUE(server.started()) << server.error();
        EXPECT_EQ("", server.reenumerate());
        server.clearCommands();
    }

    // What the drive reports after a re-enumeration.
    std::string revisionAfterReenumeration(const std::string& drive)
    {
        // Checking this re-enumeration too confirms that the flashed drive still enumerates
        // without failures before its revision is read.
        EXPECT_EQ("", server.reenumerate());
        return server.inquiryRevision(drive);
    }

    // Google Test builds the fixture anew for each test, so each test gets its own machine and
    // starting firmware.
    FlashServer server;
};

// No mode: WRITE BUFFER mode 7 in 32 KiB pieces at their offsets, a shorter last piece; the
// drive activates the image once it is whole.
TEST_F(PhysicalDriveFlashTest, TheDefaultModeSendsPiecesAtTheirOffsetsAndTheDriveTakesTheImage)
{
    const Bytes image = Emu::Flash::makeImage("B002", 100000);
    const Core::OperationReturn result = server.perform(SAS_DRIVE, FLASH, memoryImage(image));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result));
    EXPECT_EQ(SAS_DRIVE, result.GetAttributeString(Return::ATTR_NAME_UNIQUE_ID));
    // 100,000 bytes in 32,768-byte pieces: bytes 3 to 5 of each CDB hold the offset (0x0, 0x8000,
    // 0x10000, 0x18000) and bytes 6 to 8 the length, the last being 100,000 - 98,304 = 1,696 =
    // 0x6A0.
    EXPECT_EQ((std::vector<std::string>{"3B070000000000800000", "3B070000800000800000", "3B070001000000800000",
                                        "3B07000180000006A000"}),
              cdbs(server.commands()));
    EXPECT_EQ((std::vector<std::string>{"Flash started SCSI WRITE BUFFER - mode:0x07", "Flash succeeded"}),
              server.flashLog());
    EXPECT_EQ("B002", revisionAfterReenumeration(SAS_DRIVE));
}

// Mode 0xEF downloads for deferred activation, then activates without data; mode 5 sends the
// whole image in one command whatever the transfer size.
TEST_F(PhysicalDriveFlashTest, DeferredDownloadsActivateAfterTheWholeImage)
{
    const Bytes image = Emu::Flash::makeImage("B003", 70000);
    // Mode 239 (0xEF) goes out as mode 0x0E pieces and a closing mode 0x0F CDB with zero offset
    // and length: 70,000 bytes give 65,536 (0x10000) at offset 0, then 4,464 (0x1170) at offset
    // 0x10000.
    const Arguments deferred = memoryImage(image) + Arguments{{Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "239"},
                                                              {Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "65536"}};
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(SAS_DRIVE, FLASH, deferred)));
    EXPECT_EQ((std::vector<std::string>{"3B0E0000000001000000", "3B0E0001000000117000", "3B0F0000000000000000"}),
              cdbs(server.commands()));
    EXPECT_EQ("B003", revisionAfterReenumeration(SAS_DRIVE));

    server.clearCommands();
    const Bytes whole = Emu::Flash::makeImage("B004", 1000);
    // Mode 5 ignores the transfer size of 100: one CDB carries all 1,000 bytes (0x3E8).
    const Arguments mode5 =
        memoryImage(whole) + Arguments{{Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "5"}, {Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "100"}};
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(SAS_DRIVE, FLASH, mode5)));
    EXPECT_EQ((std::vector<std::string>{"3B05000000000003E800"}), cdbs(server.commands()));
    EXPECT_EQ("B004", revisionAfterReenumeration(SAS_DRIVE));
}

// The ATA path counts lengths and offsets in 512-byte blocks: bytes 6 and 8 the block count,
// bytes 10 and 12 the offset; a given subcommand wins over a SCSI mode.
TEST_F(PhysicalDriveFlashTest, TheAtaPathDownloadsInBlocksAndActivates)
{
    // 9,216 bytes are 18 blocks and 4,096-byte pieces are 8 blocks, so the pieces carry 8, 8 and 2
    // blocks at block offsets 0, 8 and 16 (byte 10 of each CDB), then subcommand 0x0F activates
    // with no blocks.
    const Bytes image = Emu::Flash::makeImage("S200", 9216);
    const Arguments arguments =
        memoryImage(image) + Arguments{{Flash::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "239"},
                                       {Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "5"},
                                       {Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "4096"}};
    // Mode 5 is also given, yet the CDBs carry the ATA subcommand's 0x0E pieces, not a single
    // whole-image command.
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(SATA_DRIVE, FLASH, arguments)));
    EXPECT_EQ((std::vector<std::string>{"850A06000E0008000000000000009200", "850A06000E0008000000080000009200",
                                        "850A06000E0002000000100000009200", "850A06000F0000000000000000009200"}),
              cdbs(server.commands()));
    EXPECT_EQ((std::vector<std::string>{"Flash started ATA DOWNLOAD UCODE - mode:0xEF",
                                        "Activating firmware ATA DOWNLOAD UCODE", "Flash succeeded"}),
              server.flashLog());
    EXPECT_EQ("S200", revisionAfterReenumeration(SATA_DRIVE));
}

// A flash error in the middle of a download ends it: no further piece, no activation, the old
// firmware stays. A short image never activates: the drive refuses the activation.
TEST_F(PhysicalDriveFlashTest, FailedOrShortDownloadsLeaveTheOldFirmware)
{
    Emu::Model::FaultMatch writeBuffer;
    writeBuffer.scsi = Emu::Model::FaultMatch::Scsi();
    writeBuffer.scsi->cdb0 = 0x3B;
    // Matches every command whose CDB starts with 0x3B; nth(2) answers the second WRITE BUFFER
    // with flashError(), so of the four 4,096-byte pieces and the activation only two commands are
    // recorded.
    server.server().faults().on(writeBuffer).nth(2).then(flashError());
    const Bytes image = Emu::Flash::makeImage("B009", 4 * 4096);
    const Arguments deferred = memoryImage(image) + Arguments{{Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "239"},
                                                              {Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "4096"}};
    Core::OperationReturn result = server.perform(SAS_DRIVE, FLASH, deferred);
    EXPECT_EQ(Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(result));
    EXPECT_EQ(SAS_DRIVE, result.GetAttributeString(Return::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ(2u, server.commands().size());
    EXPECT_EQ("A001", revisionAfterReenumeration(SAS_DRIVE));

    server.clearCommands();
    // The image less its last 4,096 bytes, sent with no transfer size; the drive refuses the
    // closing 0x0F activation, which is the last command recorded.
    const Bytes shortImage(image.begin(), image.end() - 4096);
    result = server.perform(SAS_DRIVE, FLASH, memoryImage(shortImage) + Arguments{{Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "239"}});
    EXPECT_EQ(Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(result));
    EXPECT_EQ("3B0F0000000000000000", cdbs(server.commands()).back());
    EXPECT_EQ("A001", revisionAfterReenumeration(SAS_DRIVE));
}

// What no command can carry, or no mode of the path means, is refused before anything is sent.
TEST_F(PhysicalDriveFlashTest, RefusedArgumentsSendNothing)
{
    const Bytes image = Emu::Flash::makeImage("B010", 2048);
    const std::string address = addressOf(image.data());
    // Builds the address and size arguments by hand, so a row can give a size that differs from
    // the buffer's real 2,048 bytes.
    const auto image_ = [&](const char* size) {
        return Arguments{{Flash::ATTR_NAME_BUFFER_ADDRESS, address}, {Flash::ATTR_NAME_BUFFER_SIZE, size}};
    };
    const char* const ata = Flash::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND;
    const char* const mode = Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE;
    const char* const transfer = Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE;
    // Each row holds the arguments, the expected status and the argument name the result must
    // carry ("" when it names none); that name also labels a failing row.
    const struct {
        Arguments arguments;
        const char* status;
        const char* argument;
    } rows[] = {
        {{}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Flash::ATTR_NAME_BUFFER_SIZE},
        {{{Flash::ATTR_NAME_BUFFER_SIZE, "2048"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Flash::ATTR_NAME_BUFFER_ADDRESS},
        {{{mode, "15"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {image_("2048") + Arguments{{mode, "3"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {image_("2048") + Arguments{{mode, "0x0E"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {image_("2048") + Arguments{{ata, "5"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {image_("2048") + Arguments{{transfer, "0"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, transfer},
        {image_("2048") + Arguments{{ata, "3"}, {transfer, "1000"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, transfer},
        {image_("2000") + Arguments{{ata, "3"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_SIZE},
        {image_("2000") + Arguments{{ata, "7"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_SIZE},
        // The last piece would start at block 65,536.
        {image_("33554944") + Arguments{{ata, "3"}, {transfer, "512"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Flash::ATTR_NAME_BUFFER_SIZE},
        {image_("33554432") + Arguments{{ata, "7"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_SIZE},
        {image_("16777216"), Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_SIZE},
        {image_("0"), Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_SIZE},
        {{{Flash::ATTR_NAME_BUFFER_ADDRESS, "0"}, {Flash::ATTR_NAME_BUFFER_SIZE, "2048"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::ATTR_NAME_BUFFER_ADDRESS},
    };
    // The rows show: mode 15 is refused even with no image arguments given, ahead of any
    // missing-argument status; "0x0E" is refused as text although 14 is a valid mode; ATA sizes
    // and transfer sizes must be whole 512-byte blocks; 33,554,432 bytes is 65,536 blocks in the
    // single mode 7 command; 16,777,216 bytes (2^24) is refused on the default SCSI path; a zero
    // size or address is refused.
    for (const auto& row : rows) {
        // Emptied per row, so the final check sees only that row's call.
        server.clearCommands();
        const Core::OperationReturn result = server.perform(SAS_DRIVE, FLASH, row.arguments);
        EXPECT_EQ(row.status, status(result)) << row.argument;
        EXPECT_EQ(row.argument, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_TRUE(server.commands().empty()) << row.argument;
    }
}

// Every mode of both paths, with what it puts on the wire: a 2,560-byte image, 1 KiB pieces.
TEST_F(PhysicalDriveFlashTest, EveryModeSendsItsCommands)
{
    const char* const ata = Flash::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND;
    const char* const mode = Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE;
    // A 2,560-byte image in 1,024-byte pieces: SCSI lengths 0x400, 0x400, 0x200; ATA counts of 2,
    // 2 and 1 blocks at block offsets 0, 2 and 4; SCSI mode 5 and ATA subcommand 7 send it whole,
    // 0xA00 bytes or 5 blocks, in one command.
    const struct {
        std::string drive;
        const char* argument;
        const char* value;
        std::vector<std::string> sent;
    } rows[] = {
        {SAS_DRIVE, mode, "5", {"3B0500000000000A0000"}},
        {SAS_DRIVE, mode, "7", {"3B070000000000040000", "3B070000040000040000", "3B070000080000020000"}},
        {SAS_DRIVE, mode, "14", {"3B0E0000000000040000", "3B0E0000040000040000", "3B0E0000080000020000"}},
        {SATA_DRIVE, ata, "3",
         {"850A0600030002000000000000009200", "850A0600030002000000020000009200", "850A0600030001000000040000009200"}},
        {SATA_DRIVE, ata, "7", {"850A0600070005000000000000009200"}},
        {SATA_DRIVE, ata, "14",
         {"850A06000E0002000000000000009200", "850A06000E0002000000020000009200", "850A06000E0001000000040000009200"}},
    };
    // Gives each row its own revision, M1 to M6 in row order, so the revisions read at the end
    // show which row's image each drive took.
    unsigned seed = 0;
    for (const auto& row : rows) {
        server.clearCommands();
        const Bytes image = Emu::Flash::makeImage("M" + std::to_string(++seed), 2560);
        const Arguments arguments =
            memoryImage(image) + Arguments{{row.argument, row.value}, {Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "1024"}};
        EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(row.drive, FLASH, arguments))) << row.value;
        EXPECT_EQ(row.sent, cdbs(server.commands())) << row.argument << " " << row.value;
    }
    // The immediate modes took their images; the deferred ones wait for an activation.
    EXPECT_EQ("M2", server.inquiryRevision(SAS_DRIVE).substr(0, 2));
    // On the ATA drive M4 (subcommand 3) and then M5 (7) were taken while M6 (14) waits; on the
    // SAS drive likewise M2 (mode 7) replaced M1 (mode 5) and M3 (mode 14) waits. Only the first
    // two characters are compared.
    EXPECT_EQ("M5", server.inquiryRevision(SATA_DRIVE).substr(0, 2));
}

} // namespace
