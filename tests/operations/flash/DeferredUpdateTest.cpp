#include <gtest/gtest.h>

#include "FlashServer.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/FlashImage.h"
#include "emulator/faults/FaultEngine.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <string>
#include <vector>

// The deferred drive update on demo: the script in 32 KiB chunks, its queueing, the queued
// state read back, and the controller's reboot that gives the drive its new firmware.

using namespace FlashTest;

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Flash = Interface::FlashMod;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;

const std::string CONTROLLER = "AC:1825904017";
const std::string SAS_DRIVE = "AC:1825904017,PD:0";

class DeferredUpdateTest : public ::testing::Test {
protected:
    DeferredUpdateTest() : server("demo")
    {
        EXPECT_TRUE(server.started()) << server.error();
        EXPECT_EQ("", server.reenumerate());
        // The controller of demo names no script version of its own.
        server.find(CONTROLLER)->SetAttribute(
            Core::Attribute(Controller::ATTR_NAME_DDFF_VERSION, Core::AttributeValue(Controller::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA)));
        // Nor does discovery publish the drive's interface yet.
        const Common::shared_ptr<Core::Device> drive = server.find(SAS_DRIVE);
        drive->SetAttribute(Core::Attribute(Drive::ATTR_NAME_INTERFACE, Core::AttributeValue(Drive::ATTR_VALUE_INTERFACE_SAS)));
        if (!drive->HasAttribute(Drive::ATTR_NAME_DRIVE_TYPE))
            drive->SetAttribute(Core::Attribute(Drive::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(Drive::ATTR_VALUE_DRIVE_TYPE_DATA)));
        // The drive's operations are filtered again with them.
        drive->Refresh();
        drive->ResetWriteOperations();
        server.clearCommands();
    }

    Core::OperationReturn update(const Bytes& image, const Arguments& more = {})
    {
        return server.perform(SAS_DRIVE, Flash::PhysicalDrive::OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE,
                              memoryImage(image) + more);
    }

    FlashServer server;
};

// Three whole transfers and a remainder: nine instructions and the image make a script of four
// chunks (CDB bytes 3 and 4 the count and the index), then the queueing with the value 2. The
// sense reports the queued status record; the reboot runs the script and the drive reports the
// new revision.
TEST_F(DeferredUpdateTest, TheScriptIsQueuedAndTheRebootGivesTheDriveItsNewFirmware)
{
    const Bytes image = Emu::Flash::makeImage("D900", 3 * 32768 + 1000);
    const Core::OperationReturn result = update(image);
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS, status(result)) << DiscoveryTest::failureText(result);
    const std::vector<std::string> sent = cdbs(server.commands());
    std::vector<std::string> bmic;
    for (const std::string& cdb : sent)
        if (cdb.compare(0, 2, "27") == 0)
            bmic.push_back(cdb);
    EXPECT_EQ((std::vector<std::string>{"27000004010036800000", "27000004020036800000", "27000004030036800000",
                                        "27000004040036800000", "27000000000037000400"}),
              bmic);

    Bytes state(156, 0xEE);
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS,
              status(server.perform(SAS_DRIVE, Flash::PhysicalDrive::OPERATION_SENSE_DEFERRED_UPDATE_STATUS, memoryImage(state))));
    EXPECT_EQ(44, state[0]);
    EXPECT_EQ(1, state[8]);
    EXPECT_EQ(112, state[44]);

    EXPECT_NE("D900", server.inquiryRevision(SAS_DRIVE));
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_SUCCESS,
              status(server.perform(CONTROLLER, Flash::ArrayController::OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER)));
    server.wait(60000);
    EXPECT_EQ("", server.reenumerate());
    EXPECT_EQ("D900", server.inquiryRevision(SAS_DRIVE));
}

// A chunk the controller refuses ends the transfer: no later chunk, no queueing, and the
// reboot leaves the drive as it was.
TEST_F(DeferredUpdateTest, ARefusedChunkStopsTheTransferAndNothingIsQueued)
{
    Emu::Model::FaultMatch chunks;
    chunks.bmic = Emu::Model::FaultMatch::Bmic();
    chunks.bmic->opcode = 0x36;
    server.server().faults().on(chunks).nth(2).then(flashError());
    const std::string before = server.inquiryRevision(SAS_DRIVE);
    const Bytes image = Emu::Flash::makeImage("D901", 3 * 32768 + 1000);
    const Core::OperationReturn result = update(image);
    EXPECT_EQ(Flash::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR, status(result));
    unsigned bmic = 0;
    for (const std::string& cdb : cdbs(server.commands()))
        bmic += cdb.compare(0, 2, "27") == 0;
    EXPECT_EQ(2u, bmic);
    server.perform(CONTROLLER, Flash::ArrayController::OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER);
    server.wait(60000);
    EXPECT_EQ("", server.reenumerate());
    EXPECT_EQ(before, server.inquiryRevision(SAS_DRIVE));
}

TEST_F(DeferredUpdateTest, RefusedArgumentsSendNothing)
{
    const Bytes image = Emu::Flash::makeImage("D902", 1000);
    const char* const size = Flash::PhysicalDrive::ATTR_NAME_BUFFER_SIZE;
    const struct {
        Arguments arguments;
        const char* status;
        const char* argument;
    } rows[] = {
        {{}, Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, size},
        {{{Flash::PhysicalDrive::ATTR_NAME_BUFFER_ADDRESS, "0"}, {size, "1000"}}, Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Flash::PhysicalDrive::ATTR_NAME_BUFFER_ADDRESS},
        {memoryImage(image) + Arguments{{Flash::PhysicalDrive::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "0"}},
         Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Flash::PhysicalDrive::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE},
    };
    for (const auto& row : rows) {
        server.clearCommands();
        const Core::OperationReturn result =
            server.perform(SAS_DRIVE, Flash::PhysicalDrive::OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE, row.arguments);
        EXPECT_EQ(row.status, status(result)) << row.argument;
        EXPECT_EQ(row.argument, result.GetAttributeString(Return::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_TRUE(server.commands().empty()) << row.argument;
    }
    // More than 255 chunks: an image of 255 x 32 KiB no longer fits beside the script's records.
    server.clearCommands();
    const Bytes large(255 * 32768, 0);
    const Core::OperationReturn result = update(large);
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, status(result));
    EXPECT_TRUE(server.commands().empty());
}

} // namespace
