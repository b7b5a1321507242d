/*
 * Checks that each flash operation reports a flash error when the emulator refuses one of its
 * commands. Each row names an operation, the device it runs on, its arguments, and the controller
 * opcode (with an optional target) or SCSI operation code to refuse. expectFlashErrors installs
 * one fault rule per row and builds a fresh operation. It then performs the operation through the
 * device's own PerformOperation and checks the returned status and the SCSI command status. The
 * rows come from two emulated machines: the built-in "demo" and a machine file from the test data.
 */
#include <gtest/gtest.h>

#include "FlashServer.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "emulator/devices/FlashImage.h"
#include "emulator/faults/FaultEngine.h"
#include "operations/flash/ReadNVRAM.h"
#include "operations/flash/SenseDeferredUpdate.h"
#include "operations/flash/WriteFlashArrayControllerFirmware.h"
#include "operations/flash/WriteFlashBackplanePIC.h"
#include "operations/flash/WriteFlashCacheModule.h"
#include "operations/flash/WriteFlashDriveDrazel.h"
#include "operations/flash/WriteFlashNVRAM.h"
#include "operations/flash/WriteFlashPhysicalDrive.h"
#include "operations/flash/WriteResetSEP.h"
#include "operations/flash/WriteToggleActiveRomImage.h"

#include <functional>
#include <optional>
#include <string>

// A refusal with command status 255, CHECK CONDITION, ILLEGAL REQUEST and a command sequence
// error reads as a flash error from whichever command of the module carries it.

using namespace FlashTest;

namespace {

namespace Flash = Interface::FlashMod;
namespace Return = Interface::ZOLTMod::OperationReturn;

// One command refusal to provoke. When bmic is set, the rule matches that opcode and, if given,
// that target. Otherwise it matches only the SCSI operation code in scsi.
struct Row {
    const char* what;
    std::string device;
    std::function<Common::shared_ptr<Core::DeviceOperation>()> operation;
    Arguments arguments;
    std::optional<std::uint8_t> bmic;    // the controller command refused, by opcode
    std::optional<std::uint32_t> target; // and target
    std::optional<std::uint8_t> scsi;    // or the SCSI command refused, by operation code
};

// Returns a factory rather than an instance, so each row gets a new operation with no arguments
// left over from an earlier row.
template <class Op>
std::function<Common::shared_ptr<Core::DeviceOperation>()> op()
{
    return [] { return Common::shared_ptr<Core::DeviceOperation>(new Op()); };
}

// Each operation built afresh and performed on its device, its filter aside, with one fault
// rule for its command.
void expectFlashErrors(FlashServer& server, const std::vector<Row>& rows)
{
    // Rows run one after another against the same server, so the only state carried between them
    // is the emulated devices and the fault engine, which is cleared below.
    for (const Row& row : rows) {
        Emu::Model::FaultMatch match;
        // A bmic opcode takes precedence: a row that sets it is never matched on its scsi field.
        if (row.bmic) {
            match.bmic = Emu::Model::FaultMatch::Bmic();
            match.bmic->opcode = row.bmic;
            match.bmic->target = row.target;
        } else {
            match.scsi = Emu::Model::FaultMatch::Scsi();
            match.scsi->cdb0 = row.scsi;
        }
        // Without this, an earlier row's rule would stay installed and could refuse a command of
        // this row first, hiding which refusal produced the error.
        server.server().faults().clear();
        // nth(1) refuses only the first matching command. Rows that share an operation, such as
        // "flash" and "collect", can therefore each fail a different command of the same
        // operation.
        server.server().faults().on(match).nth(1).then(flashError());
        // Arguments are applied with ACTION_APPLY, as a caller setting them would.
        Common::shared_ptr<Core::DeviceOperation> operation = row.operation();
        for (const auto& argument : row.arguments)
            operation->addArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_APPLY, Core::Attribute(argument.first, Core::AttributeValue(argument.second))));
        const Common::shared_ptr<Core::Device> device = server.find(row.device);
        // ASSERT ends the whole test on the first row whose device key is not found, so later rows
        // are not run.
        ASSERT_TRUE(device) << row.what;
        const Core::OperationReturn result = device->PerformOperation(operation);
        EXPECT_EQ(Flash::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR,
                  result.GetAttributeString(Return::ATTR_NAME_STATUS))
            << row.what << ": " << DiscoveryTest::failureText(result);
        // The SCSI command status must come back as the text "255" alongside the flash-error
        // status.
        EXPECT_EQ("255", result.GetAttributeString(Return::ATTR_NAME_SCSI_COMMAND_STATUS)) << row.what;
    }
}

TEST(FlashErrorRowTest, EveryCommandOfTheDemoControllerAndItsDevices)
{
    // The "demo" machine supplies the controller key used below and its PD:1, PD:4 and S:6
    // devices.
    FlashServer server("demo");
    ASSERT_TRUE(server.started()) << server.error();
    // reenumerate must return empty text before any device key can be looked up.
    ASSERT_EQ("", server.reenumerate());
    const Bytes image = Emu::Flash::makeImage("X100", 2048);
    // The rows address devices under this controller by appending ",PD:n" or ",S:n" to its key.
    const std::string controller = "AC:1825904017";
    // The two NVRAM write rows differ only in the target of opcode 0x46, so each refuses a
    // different step of one write. 0x3B is the SCSI WRITE BUFFER code and 0x85 the ATA
    // PASS-THROUGH (16) code. The processor reset row is also refused through WRITE BUFFER.
    const std::vector<Row> rows = {
        {"toggle", controller, op<Operations::WriteToggleActiveRomImage>(), {}, 0xFC, {}, {}},
        {"flash", controller, op<Operations::WriteFlashArrayControllerFirmware>(), memoryImage(image), 0xF7, {}, {}},
        {"collect", controller, op<Operations::WriteFlashArrayControllerFirmware>(), memoryImage(image), 0xD2, {}, {}},
        {"NVRAM write", controller, op<Operations::WriteFlashNVRAM>(),
         memoryImage(image) + Arguments{{Flash::NVRAM::ATTR_NAME_BMIC_I2C_ID, "4"}}, 0x46, 0x04010000, {}},
        {"NVRAM read-back", controller, op<Operations::WriteFlashNVRAM>(),
         memoryImage(image) + Arguments{{Flash::NVRAM::ATTR_NAME_BMIC_I2C_ID, "4"}}, 0x46, 0x04000000, {}},
        {"NVRAM read", controller, op<Operations::ReadNVRAM>(),
         {{Flash::NVRAM::ATTR_NAME_BMIC_I2C_ID, "4"}, {Flash::NVRAM::ATTR_NAME_OUTPUT_FILE_NAME, "/nonexistent/nvram"}}, 0x46, {}, {}},
        {"deferred-update sense", "AC:1825904017,PD:1", op<Operations::SenseDeferredUpdate>(),
         memoryImage(Bytes(156)), 0x27, {}, {}},
        {"WRITE BUFFER", "AC:1825904017,PD:1", op<Operations::WriteFlashPhysicalDrive>(), memoryImage(image), {}, {}, 0x3B},
        {"DOWNLOAD MICROCODE", "AC:1825904017,PD:4", op<Operations::WriteFlashPhysicalDrive>(),
         memoryImage(image) + Arguments{{Flash::PhysicalDrive::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, "3"}}, {}, {}, 0x85},
        {"processor reset", "AC:1825904017,S:6", op<Operations::WriteResetSEP>(), {}, {}, {}, 0x3B},
    };
    expectFlashErrors(server, rows);
}

TEST(FlashErrorRowTest, TheImagesAControllerPassesOn)
{
    // A machine described in the test data instead of the built-in demo, carrying the cache
    // module, drive carrier and backplane these rows flash.
    FlashServer server(std::string(QV_TEST_DATA_DIR) + "/operations/flash/machines/prask.json");
    ASSERT_TRUE(server.started()) << server.error();
    ASSERT_EQ("", server.reenumerate());
    const Bytes image = Emu::Flash::makeImage("X200", 2048);
    // The controller's key is looked up by type, going down from the root, instead of being
    // written out. Appending to it later yields the drive and enclosure keys.
    Core::DeviceFinder finder(server.root());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
    const std::string controller = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN)->GetKey();
    // All three rows refuse opcode 0x6C and are told apart only by target: 0 for the cache module,
    // 0x00010000 for the carrier and 0x00020000 for the backplane.
    const std::vector<Row> rows = {
        {"cache module", controller, op<Operations::WriteFlashCacheModule>(), memoryImage(image), 0x6C, 0, {}},
        {"carrier", controller + ",PD:0", op<Operations::WriteFlashDriveDrazel>(), memoryImage(image), 0x6C, 0x00010000, {}},
        {"backplane", controller + ",SE:QVE0PRSK000100", op<Operations::WriteFlashBackplanePIC>(), memoryImage(image), 0x6C,
         0x00020000, {}},
    };
    expectFlashErrors(server, rows);
}

} // namespace
