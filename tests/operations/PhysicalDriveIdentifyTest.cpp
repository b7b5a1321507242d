/*
 * Tests Operations::sendIdentifyPhysicalDrive against an emulated controller that answers BMIC
 * opcode 0x15. Each row sets the reply and the transfer size the controller device has learnt. It
 * then checks the status, the size and device type in the reply buffer, and the single CDB sent.
 */
#include <gtest/gtest.h>

#include "core/vocabulary/ZOLTMod.h"
#include "operations/PhysicalDriveIdentify.h"
#include "schema/HostBusAdapter.h"
#include "schema/PhysicalDrive.h"
#include "tests/commands/transports/CommandMachine.h"
#include "tests/schema/LogicalDriveTestSupport.h"

using namespace TransportTest;

namespace {

namespace Return = Interface::ZOLTMod::OperationReturn;

class PhysicalDriveIdentifyTest : public ::testing::Test {
protected:
    PhysicalDriveIdentifyTest()
        : controller(addController(tree.root)),
          drive(addPhysicalDrive(controller, 5))
    {
    }

    CommandMachine machine;
    SchemaTest::TestTree tree;
    SchemaTest::DevicePtr controller;
    SchemaTest::DevicePtr drive;
};

// The rejected row has an empty status, so it checks for failure and sense key 5 instead. In the
// CDBs, the bytes 0A00 and 1000 match the 2560 and 4096 bytes held.
TEST_F(PhysicalDriveIdentifyTest, TheReplyHolderAlwaysGetsTheCommandsBuffer)
{
    Emu::ScsiReply failed;
    failed.status = 0x02;
    failed.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x00};
    const struct {
        const char* what;
        unsigned short number;
        std::uint32_t learntSize;
        Emu::ScsiReply reply;
        std::string cdb;
        std::string status;
        std::uint32_t held;
        std::uint8_t deviceType;
    } rows[] = {
        {"drive 0x0102", 0x0102, 0, dataReply(Bytes(2560, 2)), "260002000000150A0001", Return::ATTR_VALUE_STATUS_SUCCESS,
         2560, 2},
        {"a controller that learnt 4096 bytes", 5, 4096, dataReply(Bytes(4096, 1)), "26000500000015100000",
         Return::ATTR_VALUE_STATUS_SUCCESS, 4096, 1},
        {"a rejected command", 5, 0, failed, "260005000000150A0000", "", 2560, 0},
    };
    for (const auto& row : rows) {
        // Each row gets a fresh controller with its own 0x15 reply, so sends() holds only this
        // row's command.
        machine.replaceController()->onBmic(0x15, row.reply);
        // A learnt size of 0 leaves the 2560-byte default in use.
        dynamic_cast<BMICDevice&>(*controller).setTransferSize(0x15, row.learntSize);
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reply;
        const Core::OperationReturn result =
            Operations::sendIdentifyPhysicalDrive(dynamic_cast<BMICDevice&>(*drive), row.number, reply);
        if (!row.status.empty()) {
            EXPECT_EQ(row.status, result.GetAttributeString(Return::ATTR_NAME_STATUS)) << row.what;
        } else {
            EXPECT_FALSE(result.IsSuccess()) << row.what;
            EXPECT_EQ("5", result.GetAttributeString(Return::ATTR_NAME_SCSI_SENSE_KEY)) << row.what;
        }
        // The buffer has the expected size even when the command fails, and the device type is 0
        // in that case.
        EXPECT_EQ(row.held, reply.byteSize()) << row.what;
        EXPECT_EQ(row.deviceType, reply->bDeviceType) << row.what;
        ASSERT_EQ(1u, machine.sends().size()) << row.what;
        // Keeps the text after the last space, which is the CDB in hex.
        EXPECT_EQ(row.cdb, machine.sends()[0].substr(machine.sends()[0].rfind(' ') + 1)) << row.what;
    }
}

// Below an adapter without controller commands nothing is sent, and the failure still says so.
TEST_F(PhysicalDriveIdentifyTest, NoControllerAboveTheDriveIsAFailure)
{
    // The adapter sits straight under the root, so no controller stands above the orphan drive.
    SchemaTest::DevicePtr adapter =
        SchemaTest::add(tree.root, SchemaTest::make(new Schema::HostBusAdapter(addressRecord({{3, "/hba"}}))));
    SchemaTest::DevicePtr orphan = addPhysicalDrive(adapter, 6);
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reply;
    const Core::OperationReturn result =
        Operations::sendIdentifyPhysicalDrive(dynamic_cast<BMICDevice&>(*orphan), 6, reply);
    EXPECT_EQ(Return::ATTR_VALUE_STATUS_FAILURE, result.GetAttributeString(Return::ATTR_NAME_STATUS));
    // Even though nothing is sent, the reply is still sized to 2560 bytes.
    EXPECT_EQ(2560u, reply.byteSize());
    EXPECT_TRUE(machine.sends().empty());
}

} // namespace
