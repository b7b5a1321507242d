/*
 * Flashes tape drives and SCSI enclosure processors on the bundled "mixed" and "demo" machines
 * with WRITE BUFFER downloads. It then compares the logged CDBs, the returned status and the
 * revision a fresh discovery reports. MachineFlash starts the named machine, expects a clean first
 * reenumeration and clears the command log; the fixtures differ only in the machine they pick. The
 * fault engine makes chosen WRITE BUFFER commands fail, and the enclosure tests read the server's
 * virtual clock to count the pauses between pieces.
 */
#include <gtest/gtest.h>

#include "FlashServer.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/FlashImage.h"
#include "emulator/faults/FaultEngine.h"
#include "schema/vocabulary/SEPNames.h"
#include "schema/vocabulary/TapeDriveNames.h"

#include <string>
#include <vector>

// Tape drives and enclosure processors: their WRITE BUFFER downloads, activations and resets on
// the bundled machines, and what the devices report afterwards.

using namespace FlashTest;

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Tape = Interface::FlashMod::TapeDrive;
namespace Sep = Interface::FlashMod::SEP;

// Keys of the devices under test; each must exist in the tree that the named machine's discovery
// builds.
const std::string TAPE = "AC:2799974499,TD:2";
const std::string CONTROLLER_SEP = "AC:1825904017,S:6";
const std::string ADAPTER_SEP = "HBA:0_10_0_0,S:0";

Emu::Model::FaultMatch writeBuffers()
{
    Emu::Model::FaultMatch match;
    match.scsi = Emu::Model::FaultMatch::Scsi();
    // 0x3B is the SCSI WRITE BUFFER opcode, so a fault on this match counts download pieces and
    // activations alike.
    match.scsi->cdb0 = 0x3B;
    return match;
}

class MachineFlash : public ::testing::Test {
protected:
    explicit MachineFlash(const char* machine) : server(machine)
    {
        // EXPECT rather than ASSERT: a machine that fails to start still lets the test body run.
        EXPECT_TRUE(server.started()) << server.error();
        EXPECT_EQ("", server.reenumerate());
        server.clearCommands();
    }

    std::string afterReenumeration(const std::string& key, const char* attribute)
    {
        // Discovery runs again first, so the attribute reflects what the device reports after the
        // flash rather than what the earlier discovery published.
        EXPECT_EQ("", server.reenumerate());
        return server.attribute(key, attribute);
    }

    FlashServer server;
};

class TapeFlashTest : public MachineFlash {
protected:
    // The mixed machine holds the tape drive under TAPE.
    TapeFlashTest() : MachineFlash("mixed") {}
};

class SepFlashTest : public MachineFlash {
protected:
    // The demo machine holds the processor behind the controller.
    SepFlashTest() : MachineFlash("demo") {}
};

// Mode 0xEF: pieces in mode 0x0E with the buffer id, then the activation with the same id and
// no data; the tape reports its new revision at the next discovery.
TEST_F(TapeFlashTest, ADeferredDownloadAndItsActivationGiveTheTapeItsNewFirmware)
{
    // 2 × 32768 + 100 = 65636 bytes, which splits into two whole pieces and a remainder.
    const Bytes image = Emu::Flash::makeImage("T200", 2 * 32768 + 100);
    const Arguments arguments =
        memoryImage(image) + Arguments{{Tape::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "239"}, {Tape::ATTR_NAME_SCSI_WRITE_BUFFER_ID, "2"}};
    const Core::OperationReturn result = server.perform(TAPE, Tape::OPERATION_WRITE_FLASH_TAPE_DRIVE, arguments);
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result));
    EXPECT_EQ(TAPE, result.GetAttributeString(Return::ATTR_NAME_UNIQUE_ID));
    // WRITE BUFFER carries the mode in byte 1, the buffer id in byte 2, the offset in bytes 3 to 5
    // and the length in bytes 6 to 8. Here the pieces are 0x8000 at 0, 0x8000 at 0x8000 and the
    // last 0x64 = 100 at 0x10000, followed by the activation with no offset or length.
    EXPECT_EQ((std::vector<std::string>{"3B0E0200000000800000", "3B0E0200800000800000", "3B0E0201000000006400",
                                        "3B0F0200000000000000"}),
              cdbs(server.commands()));
    EXPECT_EQ("T200", afterReenumeration(TAPE, "ATTR_NAME_REVISION_LEVEL"));
}

// Modes 4 and 5 send the whole image at once, mode 0x0F activates alone; a failed piece stops
// the download before its activation and the old revision stays.
TEST_F(TapeFlashTest, WholeImagesActivationsAndFailures)
{
    const Bytes image = Emu::Flash::makeImage("T300", 1000);
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS,
              status(server.perform(TAPE, Tape::OPERATION_WRITE_FLASH_TAPE_DRIVE,
                                    memoryImage(image) + Arguments{{Tape::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "5"},
                                                                   {Tape::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "10"}})));
    // Mode 5 ignores the transfer size of 10 and sends all 1000 bytes, 0x0003E8, in one command
    // with buffer id 0.
    EXPECT_EQ((std::vector<std::string>{"3B05000000000003E800"}), cdbs(server.commands()));
    EXPECT_EQ("T300", afterReenumeration(TAPE, "ATTR_NAME_REVISION_LEVEL"));

    server.clearCommands();
    const Core::OperationReturn alone = server.perform(TAPE, Tape::OPERATION_WRITE_FLASH_TAPE_DRIVE,
                                                       {{Tape::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "15"}});
    EXPECT_EQ(Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(alone))
        << "nothing was downloaded for activation";
    EXPECT_EQ((std::vector<std::string>{"3B0F0000000000000000"}), cdbs(server.commands()));

    server.clearCommands();
    // The second WRITE BUFFER fails, so the 96 KiB image stops after two pieces and no activation
    // is sent.
    server.server().faults().on(writeBuffers()).nth(2).then(flashError());
    const Bytes next = Emu::Flash::makeImage("T400", 3 * 32768);
    const Core::OperationReturn failed = server.perform(
        TAPE, Tape::OPERATION_WRITE_FLASH_TAPE_DRIVE, memoryImage(next) + Arguments{{Tape::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "239"}});
    EXPECT_EQ(Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(failed));
    EXPECT_EQ(2u, server.commands().size());
    // The revision from the mode 5 download remains.
    EXPECT_EQ("T300", afterReenumeration(TAPE, "ATTR_NAME_REVISION_LEVEL"));
}

// Every mode the tape takes, with a 2,560-byte image in 1 KiB pieces and buffer id 1.
TEST_F(TapeFlashTest, EveryModeSendsItsCommands)
{
    const struct {
        const char* mode;
        std::vector<std::string> sent;
    } rows[] = {
        {"4", {"3B0401000000000A0000"}},
        {"5", {"3B0501000000000A0000"}},
        {"6", {"3B060100000000040000", "3B060100040000040000", "3B060100080000020000"}},
        {"7", {"3B070100000000040000", "3B070100040000040000", "3B070100080000020000"}},
        {"14", {"3B0E0100000000040000", "3B0E0100040000040000", "3B0E0100080000020000"}},
        {"15", {"3B0F0100000000000000"}},
    };
    // The seed gives each row its own revision, V1 to V6 in row order, so the final check can tell
    // which image became active.
    unsigned seed = 0;
    for (const auto& row : rows) {
        server.clearCommands();
        const Bytes image = Emu::Flash::makeImage("V" + std::to_string(++seed), 2560);
        const Arguments arguments = memoryImage(image) + Arguments{{Tape::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, row.mode},
                                                                   {Tape::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "1024"},
                                                                   {Tape::ATTR_NAME_SCSI_WRITE_BUFFER_ID, "1"}};
        EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(TAPE, Tape::OPERATION_WRITE_FLASH_TAPE_DRIVE, arguments)))
            << row.mode;
        // 2560 bytes in 1024-byte pieces: 0x400 at 0, 0x400 at 0x400 and the remaining 0x200 = 512
        // at 0x800; modes 4 and 5 send all 0xA00 bytes at once.
        EXPECT_EQ(row.sent, cdbs(server.commands())) << row.mode;
    }
    // Mode 15 activated what mode 14 left.
    EXPECT_EQ("V5", afterReenumeration(TAPE, "ATTR_NAME_REVISION_LEVEL").substr(0, 2));
}

TEST_F(TapeFlashTest, RefusedArgumentsSendNothing)
{
    const Bytes image = Emu::Flash::makeImage("T500", 100);
    const struct {
        Arguments arguments;
        const char* status;
        const char* argument;
    } rows[] = {
        {{}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Tape::ATTR_NAME_BUFFER_SIZE},
        {{{Tape::ATTR_NAME_BUFFER_SIZE, "100"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Tape::ATTR_NAME_BUFFER_ADDRESS},
        {memoryImage(image) + Arguments{{Tape::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "0x0E"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {memoryImage(image) + Arguments{{Tape::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "1"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {memoryImage(image) + Arguments{{Tape::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "0"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Tape::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE},
        {{{Tape::ATTR_NAME_BUFFER_ADDRESS, addressOf(image.data())}, {Tape::ATTR_NAME_BUFFER_SIZE, "0"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Tape::ATTR_NAME_BUFFER_SIZE},
        {{{Tape::ATTR_NAME_BUFFER_ADDRESS, addressOf(image.data())}, {Tape::ATTR_NAME_BUFFER_SIZE, "16777216"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Tape::ATTR_NAME_BUFFER_SIZE},
    };
    // A mode written in hex is refused while "14" is accepted, mode 1 is not a tape mode, and a
    // buffer size of 16777216 is one past the largest value the 3-byte length field holds; the
    // reply names an argument only where this table gives one.
    for (const auto& row : rows) {
        server.clearCommands();
        const Core::OperationReturn result = server.perform(TAPE, Tape::OPERATION_WRITE_FLASH_TAPE_DRIVE, row.arguments);
        EXPECT_EQ(row.status, status(result)) << row.argument;
        EXPECT_EQ(row.argument, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
        // Each refusal happens before any command is sent.
        EXPECT_TRUE(server.commands().empty()) << row.argument;
    }
}

// Mode 0xEF on the processor behind the controller: 4 KiB pieces in mode 0x0E, each whole piece
// followed by 50 ms of virtual time, then the activation with buffer id 0; the processor
// reports the new revision at the next discovery.
TEST_F(SepFlashTest, TheSesDownloadPausesBetweenPiecesAndTheActivationGivesTheNewFirmware)
{
    // 10000 bytes in 4 KiB pieces: 0x1000 at 0, 0x1000 at 0x1000 and the remaining 1808 = 0x710 at
    // 0x2000.
    const Bytes image = Emu::Flash::makeImage("0200", 10000);
    const unsigned long long before = server.virtualMilliseconds();
    const Core::OperationReturn result = server.perform(
        CONTROLLER_SEP, Sep::OPERATION_WRITE_FLASH_SES_FIRMWARE,
        memoryImage(image) + Arguments{{Sep::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "239"}, {Sep::ATTR_NAME_SCSI_WRITE_BUFFER_ID, "3"}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result));
    // The activation carries buffer id 0, although the pieces used id 3.
    EXPECT_EQ((std::vector<std::string>{"3B0E0300000000100000", "3B0E0300100000100000", "3B0E0300200000071000",
                                        "3B0F0000000000000000"}),
              cdbs(server.commands()));
    // Two whole pieces give two 50 ms pauses, 100 ms in all; the 1808-byte remainder is followed
    // by none.
    EXPECT_EQ(100u, server.virtualMilliseconds() - before);
    // Only the first four characters of the reported revision are compared.
    EXPECT_EQ("0200", afterReenumeration(CONTROLLER_SEP, Interface::StorageMod::SEP::ATTR_NAME_FIRMWARE_REVISION).substr(0, 4));
}

// A download refused as a flash error in mode 0xEF tells the sense INFORMATION (the offset the
// processor stopped at) and sends no activation. The reset activates what a mode-0x0E download
// left; with nothing downloaded the processor refuses it.
TEST_F(SepFlashTest, FlashErrorsCarryTheSenseInformationAndTheResetActivatesADeferredImage)
{
    // The second WRITE BUFFER fails as a flash error whose sense INFORMATION is 4096, the offset
    // of that piece.
    server.server().faults().on(writeBuffers()).nth(2).then(flashError(4096));
    const Bytes image = Emu::Flash::makeImage("0300", 3 * 4096);
    const Arguments deferred = memoryImage(image) + Arguments{{Sep::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "239"}};
    Core::OperationReturn result = server.perform(CONTROLLER_SEP, Sep::OPERATION_WRITE_FLASH_SES_FIRMWARE, deferred);
    EXPECT_EQ(Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(result));
    // The INFORMATION value comes back as the additional status.
    EXPECT_EQ("4096", result.GetAttributeString(Interface::FlashMod::OperationReturn::ATTR_NAME_ADDITIONAL_STATUS));
    // One good piece and the failed one were sent; no activation followed.
    EXPECT_EQ(2u, server.commands().size());
    // "0102" is the revision from before any flash, so the failed download changed nothing.
    EXPECT_EQ("0102", afterReenumeration(CONTROLLER_SEP, Interface::StorageMod::SEP::ATTR_NAME_FIRMWARE_REVISION).substr(0, 4));

    server.clearCommands();
    result = server.perform(CONTROLLER_SEP, Sep::OPERATION_WRITE_RESET_SEP);
    EXPECT_EQ(Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(result));
    // The reset sends a bare mode 0x0F activation; with nothing stored, the processor refuses it
    // as a flash error.
    EXPECT_EQ((std::vector<std::string>{"3B0F0000000000000000"}), cdbs(server.commands()));

    // Mode 14 stores the image without activating it, so the revision below is still 0102.
    const Arguments download = memoryImage(image) + Arguments{{Sep::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "14"}};
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS,
              status(server.perform(CONTROLLER_SEP, Sep::OPERATION_WRITE_FLASH_SES_FIRMWARE, download)));
    EXPECT_EQ("0102", afterReenumeration(CONTROLLER_SEP, Interface::StorageMod::SEP::ATTR_NAME_FIRMWARE_REVISION).substr(0, 4));
    // The reset now activates the stored image.
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(server.perform(CONTROLLER_SEP, Sep::OPERATION_WRITE_RESET_SEP)));
    EXPECT_EQ("0300", afterReenumeration(CONTROLLER_SEP, Interface::StorageMod::SEP::ATTR_NAME_FIRMWARE_REVISION).substr(0, 4));
}

// Every mode the processor's download takes, with a 2,560-byte image in 1 KiB pieces and
// buffer id 2 (which the activation does not carry); 50 ms follow each whole piece.
TEST_F(SepFlashTest, EveryModeSendsItsCommands)
{
    const struct {
        const char* mode;
        std::vector<std::string> sent;
        // The number of 50 ms pauses expected for the row.
        unsigned pauses;
    } rows[] = {
        {"1", {"3B010200000000040000", "3B010200040000040000", "3B010200080000020000"}, 2},
        {"5", {"3B0502000000000A0000"}, 0},
        {"7", {"3B070200000000040000", "3B070200040000040000", "3B070200080000020000"}, 2},
        {"14", {"3B0E0200000000040000", "3B0E0200040000040000", "3B0E0200080000020000"}, 2},
        {"15", {"3B0F0000000000000000"}, 0},
    };
    unsigned seed = 0;
    for (const auto& row : rows) {
        server.clearCommands();
        const unsigned long long before = server.virtualMilliseconds();
        const Bytes image = Emu::Flash::makeImage("W" + std::to_string(++seed), 2560);
        const Arguments arguments = memoryImage(image) + Arguments{{Sep::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, row.mode},
                                                                   {Sep::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "1024"},
                                                                   {Sep::ATTR_NAME_SCSI_WRITE_BUFFER_ID, "2"}};
        EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS,
                  status(server.perform(CONTROLLER_SEP, Sep::OPERATION_WRITE_FLASH_SES_FIRMWARE, arguments)))
            << row.mode;
        EXPECT_EQ(row.sent, cdbs(server.commands())) << row.mode;
        // Only the two whole 1024-byte pieces are followed by a pause, not the 512-byte remainder;
        // single-command modes 5 and 15 have none.
        EXPECT_EQ(50u * row.pauses, server.virtualMilliseconds() - before) << row.mode;
    }
    // W4 is the mode 14 row's image, activated by the mode 15 row that follows it.
    EXPECT_EQ("W4", afterReenumeration(CONTROLLER_SEP, Interface::StorageMod::SEP::ATTR_NAME_FIRMWARE_REVISION).substr(0, 2));
}

// Here the mode is a required argument, and modes 4 and 6, which the tape accepts, are refused.
TEST_F(SepFlashTest, RefusedArgumentsSendNothing)
{
    const Bytes image = Emu::Flash::makeImage("0400", 100);
    const char* const mode = Sep::ATTR_NAME_SCSI_WRITE_BUFFER_MODE;
    const struct {
        Arguments arguments;
        const char* status;
        const char* argument;
    } rows[] = {
        {{}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Sep::ATTR_NAME_BUFFER_SIZE},
        {{{mode, "7"}, {Sep::ATTR_NAME_BUFFER_SIZE, "100"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Sep::ATTR_NAME_BUFFER_ADDRESS},
        {memoryImage(image), Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, mode},
        {memoryImage(image) + Arguments{{mode, "4"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {memoryImage(image) + Arguments{{mode, "6"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {memoryImage(image) + Arguments{{mode, "7"}, {Sep::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "0"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Sep::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE},
        {{{mode, "7"}, {Sep::ATTR_NAME_BUFFER_ADDRESS, addressOf(image.data())}, {Sep::ATTR_NAME_BUFFER_SIZE, "0"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Sep::ATTR_NAME_BUFFER_SIZE},
    };
    for (const auto& row : rows) {
        server.clearCommands();
        const Core::OperationReturn result = server.perform(CONTROLLER_SEP, Sep::OPERATION_WRITE_FLASH_SES_FIRMWARE, row.arguments);
        EXPECT_EQ(row.status, status(result)) << row.argument;
        EXPECT_EQ(row.argument, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_TRUE(server.commands().empty()) << row.argument;
    }
}

class AdapterSepFlashTest : public MachineFlash {
protected:
    // The mixed machine holds the processor behind the CSMI adapter.
    AdapterSepFlashTest() : MachineFlash("mixed") {}
};

// Behind a CSMI adapter the processor takes its download through the adapter, and background
// activity is paused and resumed with the CSMI request; an unknown state sends nothing.
TEST_F(AdapterSepFlashTest, TheProcessorBehindTheAdapterTakesItsFirmwareAndItsActivityRequests)
{
    const Bytes image = Emu::Flash::makeImage("0500", 6000);
    const Core::OperationReturn result = server.perform(
        ADAPTER_SEP, Sep::OPERATION_WRITE_FLASH_SES_FIRMWARE, memoryImage(image) + Arguments{{Sep::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "7"}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    // 6000 bytes in 4 KiB pieces: 0x1000 at 0 and the remaining 0x770 = 1904 at 0x1000, with
    // buffer id 0 because none was given.
    EXPECT_EQ((std::vector<std::string>{"3B070000000000100000", "3B070000100000077000"}), cdbs(server.commands()));
    EXPECT_EQ("0500", afterReenumeration(ADAPTER_SEP, Interface::StorageMod::SEP::ATTR_NAME_FIRMWARE_REVISION).substr(0, 4));

    const char* const state = Sep::ATTR_NAME_BACKGROUND_ACTIVITY_STATE;
    const char* const operation = Interface::FlashMod::ArrayController::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE;
    server.clearCommands();
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS,
              status(server.perform(ADAPTER_SEP, operation, {{state, Sep::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE}})));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS,
              status(server.perform(ADAPTER_SEP, operation, {{state, Sep::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE}})));
    const Core::OperationReturn unknown = server.perform(ADAPTER_SEP, operation, {{state, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_OTHER"}});
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, status(unknown));
    // The unknown state is refused, and the reply names the state argument.
    EXPECT_EQ(state, unknown.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
    // CSMI requests are logged as the device node and request name rather than as CDBs; the
    // refused state added nothing.
    EXPECT_EQ((std::vector<std::string>{"/dev/mpt2ctl CSMI_PAUSE", "/dev/mpt2ctl CSMI_RESUME"}), server.commands());
}

} // namespace
